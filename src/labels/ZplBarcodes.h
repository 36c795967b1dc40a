#pragma once

#include <QChar>
#include <QImage>
#include <QString>
#include <QStringList>

namespace labels {

// One bar-code field of a ZPL label, as the renderer hands it over: the bar-code command, its
// parameters as written and the ^BY defaults in force.
struct ZplBarcodeInput {
    QChar tipo;              // the letter after "^B": 'C', 'E', '2', '3', 'Q', 'X', '7'
    QStringList parametros;  // the command's parameters as written, orientation first
    int larguraModulo = 2;   // ^BY module width, dots
    double razao = 3.0;      // ^BY wide-to-narrow ratio
    int alturaPadrao = 10;   // ^BY bar height, dots
    QString dados;           // the field data, decoded
    int dpi = 203;
};

// The symbol drawn upright (orientation N); the renderer turns and places it.
struct ZplBarcodeOutput {
    QImage imagem;           // Format_Grayscale8, white background; null when nothing was drawn
    int topoBarras = 0;      // row of the bars' top edge inside the image
    int alturaBarras = 0;    // height of the bars, dots (a line above or below is outside it)
    QChar orientacao;        // from the parameters (N, R, I, B); null when they give none
    QString dadosCodificados;// what a scanner reads from the symbol
    QString aviso;           // why the symbol differs from what was asked, or was not drawn
};

// Draws one bar code with libzint at ZPL's module width, ratio and height.
ZplBarcodeOutput drawBarcode(const ZplBarcodeInput &entrada);

} // namespace labels
