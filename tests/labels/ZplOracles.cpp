/*
 * Gives tests two outside checks on label images and one plain measurement: symbols decoded by
 * zbar, reference images drawn by a Node script, and the box of the dark pixels. The zbar reading
 * and the ink box share one threshold, so a pixel counts as ink in both or in neither. Drawing
 * goes through a temporary folder: the texts are written as numbered files, one Node process
 * handles the whole batch, and the images are loaded back by the same numbers. Nothing is kept
 * between calls, and each one repeats its own setup.
 */
#include "ZplOracles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <zbar.h>

#include <memory>

namespace zploracles {

// zbar.h puts its C API in namespace zbar when compiled as C++.
using namespace zbar;

namespace {

// In pixels, on each side. It is added to the size handed to zbar and taken off the coordinates
// that come back, so both uses must share this constant.
constexpr int kMargem = 40;

// zbar's C objects are released by their own destroy functions, so the default deleter of
// unique_ptr would not do.
struct LiberaScanner {
    void operator()(zbar_image_scanner_t *s) const { zbar_image_scanner_destroy(s); }
};
struct LiberaImagem {
    void operator()(zbar_image_t *i) const { zbar_image_destroy(i); }
};

} // namespace

QList<Leitura> LerCodigos(const QImage &imagem)
{
    QList<Leitura> leituras;
    if (imagem.isNull())
        return leituras;
    // One byte per pixel, which lets the loops index a row directly by x.
    const QImage cinza = imagem.convertToFormat(QImage::Format_Grayscale8);
    const int w = cinza.width() + 2 * kMargem;
    const int h = cinza.height() + 2 * kMargem;
    // Filling with white first makes the margin, so the loop writes only the image's own pixels.
    // The buffer has no row padding, unlike a QImage, hence the row by row copy.
    QByteArray y800(qsizetype(w) * h, char(255));
    for (int y = 0; y < cinza.height(); ++y) {
        const uchar *linha = cinza.constScanLine(y);
        // For an image 100 wide, w is 180 and the first pixel lands at 40 * 180 + 40 = 7240.
        char *destino = y800.data() + qsizetype(y + kMargem) * w + kMargem;
        for (int x = 0; x < cinza.width(); ++x)
            destino[x] = linha[x] < 128 ? char(0) : char(255);
    }

    std::unique_ptr<zbar_image_scanner_t, LiberaScanner> scanner(zbar_image_scanner_create());
    // ZBAR_NONE addresses all symbologies at once, so this must come before the calls that switch
    // single ones off.
    zbar_image_scanner_set_config(scanner.get(), ZBAR_NONE, ZBAR_CFG_ENABLE, 1);
    // ^BE is EAN-13 even when it starts with 0, which zbar would report as UPC-A.
    zbar_image_scanner_set_config(scanner.get(), ZBAR_UPCA, ZBAR_CFG_ENABLE, 0);
    zbar_image_scanner_set_config(scanner.get(), ZBAR_UPCE, ZBAR_CFG_ENABLE, 0);
    std::unique_ptr<zbar_image_t, LiberaImagem> img(zbar_image_create());
    zbar_image_set_format(img.get(), zbar_fourcc('Y', '8', '0', '0'));
    zbar_image_set_size(img.get(), unsigned(w), unsigned(h));
    // The null handler leaves the buffer to y800, which is declared before img and so outlives it.
    zbar_image_set_data(img.get(), y800.constData(), unsigned(y800.size()), nullptr);
    // A failed scan gives the same empty list as an image without codes.
    if (zbar_scan_image(scanner.get(), img.get()) < 0)
        return leituras;
    for (const zbar_symbol_t *s = zbar_image_first_symbol(img.get()); s; s = zbar_symbol_next(s)) {
        Leitura l;
        l.tipo = QString::fromLatin1(zbar_get_symbol_name(zbar_symbol_get_type(s)));
        l.dados = QString::fromUtf8(zbar_symbol_get_data(s),
                                    int(zbar_symbol_get_data_length(s)));
        // Starts null, so uniting it with the first 1 x 1 point gives just that point; a symbol
        // without points keeps a null area.
        QRect area;
        for (unsigned i = 0; i < zbar_symbol_get_loc_size(s); ++i)
            area |= QRect(zbar_symbol_get_loc_x(s, i) - kMargem,
                          zbar_symbol_get_loc_y(s, i) - kMargem, 1, 1);
        l.area = area;
        leituras << l;
    }
    return leituras;
}

QRect CaixaDeTinta(const QImage &imagem)
{
    if (imagem.isNull())
        return {};
    const QImage cinza = imagem.convertToFormat(QImage::Format_Grayscale8);
    int x0 = cinza.width(), y0 = cinza.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < cinza.height(); ++y) {
        const uchar *linha = cinza.constScanLine(y);
        for (int x = 0; x < cinza.width(); ++x) {
            if (linha[x] < 128) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
        }
    }
    // x1 is still -1 when no pixel was dark. Both corners belong to the rectangle, so a single dot
    // gives 1 x 1.
    return x1 < 0 ? QRect() : QRect(QPoint(x0, y0), QPoint(x1, y1));
}

namespace {
// Split from PastaDoOraculo so that the error message can name the folder that was searched. A
// variable set to nothing counts as unset.
QString PastaProcurada()
{
    const QString pasta = qEnvironmentVariable("ZPL_ORACLE_DIR");
    return pasta.isEmpty() ? QStringLiteral(ZPL_ORACLE_DIR) : pasta;
}
} // namespace

QString PastaDoOraculo()
{
    const QString pasta = PastaProcurada();
    return QFileInfo::exists(pasta + QStringLiteral("/node_modules/zpl-renderer-js/package.json"))
               ? pasta
               : QString();
}

QList<QImage> RenderizarNoOraculo(const QList<QByteArray> &textos, double larguraMm,
                                  double alturaMm, int dpmm, QString *erro)
{
    // `erro` must point to a string; it is written only on failure.
    QList<QImage> imagens;
    const QString pasta = PastaDoOraculo();
    if (pasta.isEmpty()) {
        *erro = QStringLiteral("zpl-renderer-js not installed in %1 (run scripts/bootstrap with "
                               "the same BUILD_DIR, or set ZPL_ORACLE_DIR)")
                    .arg(PastaProcurada());
        return imagens;
    }
    QTemporaryDir dir;
    QStringList argumentos{QStringLiteral(ZPL_FIXTURES "/renderizar.cjs"), pasta,
                           QString::number(larguraMm), QString::number(alturaMm),
                           QString::number(dpmm)};
    for (qsizetype i = 0; i < textos.size(); ++i) {
        const QString arquivo = dir.filePath(QStringLiteral("campo%1.zpl").arg(i));
        QFile f(arquivo);
        // A short write counts as a failure too. The file closes at the end of each turn, so its
        // bytes are on disk before node starts.
        if (!f.open(QIODevice::WriteOnly) || f.write(textos.at(i)) != textos.at(i).size()) {
            *erro = QStringLiteral("cannot write ") + arquivo;
            return imagens;
        }
        argumentos << arquivo;
    }
    QProcess node;
    node.start(QStringLiteral(NODE_EXECUTABLE), argumentos);
    // Waits up to ten minutes for the whole batch. A process that never started also ends up here.
    if (!node.waitForFinished(600000) || node.exitStatus() != QProcess::NormalExit ||
        node.exitCode() != 0) {
        *erro = QStringLiteral("renderizar.cjs failed: ") + node.errorString() + ' ' +
                QString::fromUtf8(node.readAllStandardError());
        return imagens;
    }
    for (qsizetype i = 0; i < textos.size(); ++i) {
        QImage img(dir.filePath(QStringLiteral("campo%1.png").arg(i)));
        if (img.isNull()) {
            *erro = QStringLiteral("no image from zpl-renderer-js for text %1").arg(i);
            // Drops the images already loaded, so a caller gets one image per text or none.
            return {};
        }
        imagens << img.convertToFormat(QImage::Format_Grayscale8);
    }
    return imagens;
}

} // namespace zploracles
