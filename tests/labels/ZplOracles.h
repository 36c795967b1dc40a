#pragma once

#include <QImage>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

// Independent judges of ZPL output: zbar reads the bar codes, zpl-renderer-js draws the labels.
namespace zploracles {

struct Leitura {
    QString tipo;    // zbar's symbology name: "CODE-128", "EAN-13", "I2/5", "CODE-39", "QR-Code"...
    QString dados;   // as zbar reports them (UTF-8 text)
    QRect area;      // the points zbar located the symbol by, in image coordinates
};

// Every bar code zbar finds in the image (dark ink below 50% gray), read in memory. A white
// margin is added around it first, as scanners need a quiet zone.
QList<Leitura> LerCodigos(const QImage &imagem);

// The smallest rectangle holding every pixel darker than 50% gray; null when there is none.
QRect CaixaDeTinta(const QImage &imagem);

// The folder holding node_modules/zpl-renderer-js: $ZPL_ORACLE_DIR, else the build's zpl-oracle
// (scripts/bootstrap installs it there). Empty when it is not installed.
QString PastaDoOraculo();

// Draws each ZPL text with zpl-renderer-js through tests/labels/zpl/renderizar.cjs, one image
// per text (its first label). Fills `erro` and returns an empty list when it could not run.
QList<QImage> RenderizarNoOraculo(const QList<QByteArray> &textos, double larguraMm,
                                  double alturaMm, int dpmm, QString *erro);

} // namespace zploracles
