#include "labels/VisualizacaoEtiqueta.h"

#include "labels/LabelBinds.h"
#include "labels/ZplRenderer.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QStringConverter>

#include <algorithm>

namespace labels {

namespace {

QString tituloDe(const LabelJob::TextoImpressao &texto)
{
    //: %1 is the layout's id; %2 "principal" or "secundário"
    return QCoreApplication::translate("VisualizacaoEtiqueta", "Layout %1 (%2)")
        .arg(FloatToStr(texto.idLayout),
             texto.secundario ? QCoreApplication::translate("VisualizacaoEtiqueta", "secundário")
                              : QCoreApplication::translate("VisualizacaoEtiqueta", "principal"));
}

} // namespace

ZplOptions OpcoesVisualizacao(int dpi)
{
    ZplOptions opcoes;
    opcoes.dpi = dpi;
    const QStringList medidas =
        qEnvironmentVariable("CONFERENCIA_ETIQUETA_MM").toLower().split(u'x');
    if (medidas.size() == 2) {
        bool okL = false, okA = false;
        const double largura = medidas[0].trimmed().replace(u',', u'.').toDouble(&okL);
        const double altura = medidas[1].trimmed().replace(u',', u'.').toDouble(&okA);
        // A setting out of any label's range is ignored rather than drawn.
        if (okL && okA && largura >= 10 && largura <= 300 && altura >= 10 && altura <= 1000) {
            opcoes.larguraMm = largura;
            opcoes.alturaMm = altura;
        }
    }
    return opcoes;
}

QString TextoDosBytes(const QByteArray &bytes)
{
    auto utf8 = QStringDecoder(QStringDecoder::Utf8);
    const QString texto = utf8.decode(bytes);
    if (!utf8.hasError())
        return texto;
    return QString::fromLatin1(bytes);
}

QImage ImagemDeTexto(const QString &texto, int dpi)
{
    // A 10-point monospaced line at the printer's resolution, as a text printer would print it.
    QFont fonte(QStringLiteral("DejaVu Sans Mono"));
    fonte.setStyleHint(QFont::Monospace);
    fonte.setPixelSize(std::max(8, dpi * 10 / 72));
    const QFontMetrics medidas(fonte);
    QStringList linhas = QString(texto).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                             .split(u'\n');
    while (!linhas.isEmpty() && linhas.constLast().trimmed().isEmpty())
        linhas.removeLast();
    int largura = 1;
    for (const QString &linha : std::as_const(linhas))
        largura = std::max(largura, medidas.horizontalAdvance(linha));
    const int margem = dpi / 10;
    const int alturaLinha = medidas.lineSpacing();
    // Bounded so a runaway text cannot ask for an absurd image.
    const int w = std::min(largura + 2 * margem, 8000);
    const int h = std::min(int(std::max<qsizetype>(linhas.size(), 1)) * alturaLinha + 2 * margem, 16000);
    QImage imagem(w, h, QImage::Format_Grayscale8);
    imagem.fill(Qt::white);
    QPainter p(&imagem);
    p.setFont(fonte);
    p.setPen(Qt::black);
    int y = margem + medidas.ascent();
    for (const QString &linha : std::as_const(linhas)) {
        if (y - medidas.ascent() > h)
            break;
        p.drawText(margem, y, linha);
        y += alturaLinha;
    }
    return imagem;
}

VisualizacaoEtiqueta MontarVisualizacao(const std::vector<LabelJob::TextoImpressao> &textos,
                                        int textosNaoVisualizados, const LimitesVisualizacao &limites)
{
    VisualizacaoEtiqueta v;
    qint64 pontos = 0;
    int deixadas = textosNaoVisualizados; // labels left out
    const auto cabe = [&](const QImage &imagem) {
        const qint64 area = qint64(imagem.width()) * imagem.height();
        if (int(v.paginas.size()) >= limites.paginas || pontos + area > limites.pontos)
            return false;
        pontos += area;
        return true;
    };
    for (const LabelJob::TextoImpressao &texto : textos) {
        if (int(v.paginas.size()) >= limites.paginas || pontos >= limites.pontos) {
            ++deixadas;
            continue;
        }
        const int dpi = dpiFromResolution(texto.codigoResolucao);
        const QString titulo = tituloDe(texto);
        if (!isZpl(texto.bytes)) {
            QImage imagem = ImagemDeTexto(TextoDosBytes(texto.bytes), dpi);
            if (cabe(imagem))
                v.paginas.push_back({std::move(imagem), dpi, titulo});
            else
                ++deixadas;
            continue;
        }
        ZplOptions opcoes = OpcoesVisualizacao(dpi);
        // What is left of the budget: later labels of this text are not even drawn.
        opcoes.limites.pontosTexto = std::min(opcoes.limites.pontosTexto, limites.pontos - pontos);
        const ZplResult r = renderZpl(texto.bytes, opcoes);
        for (const ZplLabel &e : r.etiquetas) {
            if (cabe(e.imagem))
                v.paginas.push_back({e.imagem, dpi, titulo});
            else
                ++deixadas;
        }
        if (!r.naoSuportados.isEmpty())
            //: %1 is the page's title; %2 the ZPL commands
            v.observacoes << QCoreApplication::translate("VisualizacaoEtiqueta",
                                                         "%1: comandos não suportados na visualização: %2")
                                 .arg(titulo, r.naoSuportados.join(QStringLiteral(", ")));
        for (const QString &aviso : r.avisos)
            v.observacoes << titulo + QStringLiteral(": ") + aviso;
    }
    if (deixadas > 0)
        //: %1 is the number of labels; %2 the most pages; %3 the most dots, in millions
        v.observacoes << QCoreApplication::translate("VisualizacaoEtiqueta",
                                                     "%1 etiquetas não foram mostradas: a visualização "
                                                     "mostra no máximo %2 páginas e %3 milhões de pontos.")
                             .arg(deixadas)
                             .arg(limites.paginas)
                             .arg(limites.pontos / 1'000'000);
    return v;
}

} // namespace labels
