// conferencia-zpl-png [--dpi N] ARQUIVO...: draws each printer file as the label printer would
// print it, into ARQUIVO.png beside it (ARQUIVO-2.png and on for further labels of one file).
// Text that is not ZPL is drawn as plain lines. What the drawing could not honour is printed.
#include "labels/VisualizacaoEtiqueta.h"
#include "labels/ZplRenderer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QStringList>

#include <cstdio>

// Each file is read whole, turned into a list of images by the ZPL renderer or the plain-text one,
// and written as PNGs. A file that can't be opened or a PNG that can't be saved is counted and the
// loop goes on, so one bad file doesn't stop the rest.
int main(int argc, char **argv)
{
    // Must come before the QGuiApplication is built, since that is when Qt loads its platform
    // plugin; offscreen needs no display. A value the user has set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = QGuiApplication::arguments();
    args.removeFirst();
    int dpi = 203;
    if (args.size() >= 2 && args.constFirst() == u"--dpi") {
        // toInt gives 0 for text that is not a number, and the check below then turns it away with
        // the usage message.
        dpi = args.at(1).toInt();
        args.remove(0, 2);
    }
    if (args.isEmpty() || (dpi != 203 && dpi != 300 && dpi != 600)) {
        std::fputs("uso: conferencia-zpl-png [--dpi 203|300|600] ARQUIVO...\n", stderr);
        return 2;
    }
    int falhas = 0;
    for (const QString &arquivo : std::as_const(args)) {
        QFile f(arquivo);
        if (!f.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(arquivo), qPrintable(f.errorString()));
            ++falhas;
            continue;
        }
        const QByteArray bytes = f.readAll();
        QList<QImage> imagens;
        if (labels::isZpl(bytes)) {
            const labels::ZplResult r =
                labels::renderZpl(bytes, labels::OpcoesVisualizacao(dpi));
            for (const labels::ZplLabel &e : r.etiquetas)
                imagens << e.imagem;
            for (const QString &c : r.naoSuportados)
                std::fprintf(stderr, "%s: comando não suportado %s\n", qPrintable(arquivo), qPrintable(c));
            for (const QString &a : r.avisos)
                std::fprintf(stderr, "%s: %s\n", qPrintable(arquivo), qPrintable(a));
        } else {
            imagens << labels::ImagemDeTexto(labels::TextoDosBytes(bytes), dpi);
        }
        const QFileInfo info(arquivo);
        const QString base = info.dir().filePath(info.completeBaseName());
        for (qsizetype i = 0; i < imagens.size(); ++i) {
            // The first label takes the bare name and later ones count from 2: i = 1 gives
            // base-2.png.
            const QString png =
                i == 0 ? base + QStringLiteral(".png") : QStringLiteral("%1-%2.png").arg(base).arg(i + 1);
            QImage imagem = imagens.at(i);
            // PNG stores its resolution per metre, so dots per inch are divided by 0.0254 and
            // rounded: 203 becomes 7992.
            imagem.setDotsPerMeterX(int(dpi / 0.0254 + 0.5));
            imagem.setDotsPerMeterY(int(dpi / 0.0254 + 0.5));
            if (!imagem.save(png, "PNG")) {
                std::fprintf(stderr, "%s: não foi possível gravar\n", qPrintable(png));
                ++falhas;
            } else {
                std::printf("%s\n", qPrintable(png));
            }
        }
    }
    // Unsupported commands and warnings go to stderr but leave the exit code alone.
    return falhas == 0 ? 0 : 1;
}
