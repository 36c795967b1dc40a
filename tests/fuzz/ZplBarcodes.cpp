// The bar codes of the ZPL preview on any data and parameters in the ranges the renderer hands
// over: a symbol within the largest label's area, or no image and a note saying why.
#include "Fuzz.h"
#include "FuzzGraphics.h"

#include "labels/ZplBarcodes.h"

#include <algorithm>

namespace
{

using fuzz::exige;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::aplicacaoGrafica("fuzz_ZplBarcodes");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dados, size_t tamanho)
{
    fuzz::Entrada e(dados, tamanho);
    static const char tipos[] = {'C', 'E', '2', '3', 'Q', 'X', '7', 'c', 'Z'};
    labels::ZplBarcodeInput b;
    b.tipo = QLatin1Char(tipos[e.byte() % sizeof tipos]);
    // ^BY as the renderer keeps it: module 1..10 dots, ratio 2.0..3.0; heights up to 1000 dots
    // (taller bars only repeat rows, and would fill megabytes on every run)
    b.larguraModulo = 1 + e.byte() % 10;
    b.razao = 2.0 + e.byte() % 11 / 10.0;
    b.alturaPadrao = 1 + (e.byte() << 8 | e.byte()) % 1000;
    const uint8_t d = e.byte();
    b.dpi = d % 3 == 0 ? 203 : d % 3 == 1 ? 300 : 600;
    // parameters as written, numbers within ±1000 (the renderer clamps to ZPL's ±32000 first);
    // a NUL stays, as the renderer hands it over: Qt's number parsing would stop at it
    for (const QByteArray &p : e.bytes().split(',')) {
        bool ok = false;
        const qlonglong v = p.trimmed().toLongLong(&ok);
        b.parametros << (ok && !p.contains('\0') ? QString::number(std::clamp<qlonglong>(v, -1000, 1000))
                                                  : QString::fromLatin1(p));
    }
    b.dados = e.texto().left(3072);

    const labels::ZplBarcodeOutput s = labels::drawBarcode(b);
    if (s.imagem.isNull()) {
        exige(!s.aviso.isEmpty(), "sem símbolo, um aviso diz por quê");
        return 0;
    }
    exige(s.imagem.format() == QImage::Format_Grayscale8, "uma imagem em tons de cinza");
    exige(qint64(s.imagem.width()) * s.imagem.height() <= qint64(4000) * 8000 &&
              s.imagem.width() <= 32000 && s.imagem.height() <= 32000,
          "no máximo a área da maior etiqueta",
          QStringLiteral("%1 x %2").arg(s.imagem.width()).arg(s.imagem.height()));
    exige(s.topoBarras >= 0 && s.alturaBarras >= 0 &&
              s.topoBarras + s.alturaBarras <= s.imagem.height(),
          "as barras estão na imagem");
    return 0;
}
