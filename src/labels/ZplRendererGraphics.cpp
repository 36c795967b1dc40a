// The graphics and bar codes of the ZPL renderer, and the label image they are drawn on.
#include "labels/ZplRendererInternal.h"

#include "labels/ZplBarcodes.h"

#include <QPainter>

#include <climits>
#include <cmath>

namespace labels::zpl {

// --- graphics ---------------------------------------------------------------------------------

void Interpretador::desenharGrafico()
{
    // Dropping the prefix leaves "GB" or "GC"; any other command takes the last branch, the ^GD
    // one.
    const QByteArray cmd = m_campo.graficoComando.mid(1).toLatin1();
    const Parametros &p = m_campo.graficoParametros;
    Desenho d;
    d.comando = m_campo.graficoComando;
    QPainterPath c;
    // With the odd-even rule an inner contour cuts a hole in the outer one, so box and circle
    // outlines need no second drawing in white.
    c.setFillRule(Qt::OddEvenFill);
    QByteArray cor;
    QRectF caixa;
    if (cmd == "GB") {
        // The thickness is read first because it is both the default and the lower bound of the
        // two sides. With a width of 0, a height of 100 and a thickness of 3, the box becomes 3 x
        // 100; its inside would be -3 wide, so no hole is cut and a solid vertical line results.
        const int t = numero(cmd, p, 2, 1, 1, kCoordenadaMaxima);
        const int w = std::max(t, numero(cmd, p, 0, t, 0, kCoordenadaMaxima));
        const int h = std::max(t, numero(cmd, p, 1, t, 0, kCoordenadaMaxima));
        const int r = numero(cmd, p, 4, 0, 0, 8);
        cor = p.texto(3);
        caixa = QRectF(0, 0, w, h);
        const QRectF dentro = caixa.adjusted(t, t, -t, -t);
        // Rounding 8 gives half the shorter side: a 200 x 100 box gets a radius of 50. The inner
        // contour uses that radius less the thickness, not below 0, which keeps the border even
        // around the corners.
        const double raio = r * std::min(w, h) / 16.0;
        if (raio > 0) {
            c.addRoundedRect(caixa, raio, raio);
            if (dentro.width() > 0 && dentro.height() > 0)
                c.addRoundedRect(dentro, std::max(0.0, raio - t), std::max(0.0, raio - t));
        } else {
            c.addRect(caixa);
            if (dentro.width() > 0 && dentro.height() > 0)
                c.addRect(dentro);
        }
    } else if (cmd == "GC") {
        // A diameter of 100 with thickness 10 leaves an inner circle of 80; once twice the
        // thickness reaches the diameter there is no inner circle and the disc is solid.
        const int diam = numero(cmd, p, 0, 3, 3, 4095);
        const int t = numero(cmd, p, 1, 1, 1, 4095);
        cor = p.texto(2);
        caixa = QRectF(0, 0, diam, diam);
        c.addEllipse(caixa);
        const QRectF dentro = caixa.adjusted(t, t, -t, -t);
        if (dentro.width() > 0)
            c.addEllipse(dentro);
    } else { // GD: a slanted bar whose thickness is measured across, like the printer's
        const int t = numero(cmd, p, 2, 1, 1, kCoordenadaMaxima);
        const int w = std::max(t, numero(cmd, p, 0, t, 0, kCoordenadaMaxima));
        const int h = std::max(t, numero(cmd, p, 1, t, 0, kCoordenadaMaxima));
        cor = p.texto(3);
        const QByteArray o = p.texto(4).toUpper();
        bool esquerda = false;
        if (o == "L" || o == "\\")
            esquerda = true;
        else if (!o.isEmpty() && o != "R" && o != "/")
            aviso(tr("^GD: inclinação \"%1\" inválida").arg(QString::fromLatin1(o)));
        caixa = QRectF(0, 0, w, h);
        // The path stays empty for this command. desenharEtiqueta tests diagonal first and fills
        // the bar from these numbers.
        d.diagonal = Diagonal{w, h, t, esquerda};
    }
    // An unknown colour is reported but still prints in black, and ^FR takes precedence over the
    // colour given.
    const QByteArray corMaiuscula = cor.toUpper();
    if (!corMaiuscula.isEmpty() && corMaiuscula != "B" && corMaiuscula != "W")
        aviso(tr("%1: cor \"%2\" inválida").arg(d.comando, QString::fromLatin1(cor)));
    d.tinta = m_campo.reverso ? Tinta::Inversa : corMaiuscula == "W" ? Tinta::Branca : Tinta::Preta;
    // graphics do not turn; ^FT puts their bottom-left corner on the origin
    d.transformacao = posicionar(Orientacao::N, caixa, QPointF(0, caixa.height()));
    d.caminho = c;
    m_fmt.desenhos.push_back(std::move(d));
}

// --- bar codes --------------------------------------------------------------------------------

void Interpretador::desenharBarras(const QString &texto)
{
    // Tested before drawBarcode so that a text whose area budget is already spent does not pay for
    // building more symbols.
    if (m_area >= m_areaCampos) {
        aviso(tr("campos além do limite de área não foram desenhados"));
        return;
    }
    ZplBarcodeInput e;
    e.tipo = m_campo.barrasTipo;
    const QString cmd = QStringLiteral("^B") + e.tipo;
    for (const QByteArray &s : m_campo.barrasParametros.itens) {
        // ZPL's sizes stop at 32000 dots: a larger number would only build a giant symbol
        const auto v = inteiro(s);
        // Only whole numbers out of range are rewritten, e.g. "50000" becomes "32000". Everything
        // else, letters and empty items included, goes on as text, and one entry is appended per
        // item so that each keeps its position.
        if (v && std::abs(*v) > kCoordenadaMaxima) {
            aviso(tr("%1: parâmetro %2 fora de -%3..%3").arg(cmd, QString::fromLatin1(s.left(20)))
                      .arg(kCoordenadaMaxima));
            e.parametros.append(QString::number(std::clamp<qint64>(*v, -kCoordenadaMaxima, kCoordenadaMaxima)));
        } else {
            e.parametros.append(QString::fromLatin1(s));
        }
    }
    e.larguraModulo = m_fmt.modulo;
    e.razao = m_fmt.razao;
    e.alturaPadrao = m_fmt.alturaBarras;
    e.dados = texto;
    e.dpi = m_dpi;
    const ZplBarcodeOutput s = drawBarcode(e);
    // A warning alone does not stop the field; only a null image does.
    if (!s.aviso.isEmpty())
        aviso(cmd + QStringLiteral(": ") + s.aviso);
    if (s.imagem.isNull())
        return;
    // The product is taken in 64 bits and compared by area (4000 x 8000 = 32 million dots), not
    // side by side, so a long thin symbol passes here and is clipped further down.
    if (qint64(s.imagem.width()) * s.imagem.height() > qint64(kLarguraMaxima) * kAlturaMaxima) {
        aviso(tr("%1: símbolo maior que a etiqueta máxima; não desenhado").arg(cmd));
        return;
    }
    // The label's ^FW orientation is the fallback; one returned with the symbol replaces it if
    // orientacaoDe can read it.
    Orientacao o = m_fmt.orientacao;
    if (!s.orientacao.isNull()) {
        if (const auto x = orientacaoDe(s.orientacao))
            o = *x;
    }
    QImage img = s.imagem.convertToFormat(QImage::Format_Grayscale8);
    // Both sizes are taken before the turn, and the anchors below are expressed in these unturned
    // measures.
    const int w = img.width(), h = img.height();
    const double fundo = s.topoBarras + s.alturaBarras;
    if (o != Orientacao::N)
        img = img.transformed(QTransform().rotate(graus(o))); // quarter turns move whole pixels
    // where the bars' bottom-left corner lands inside the turned image
    QPointF ancora;
    switch (o) {
    case Orientacao::N: ancora = QPointF(0, fundo); break;
    case Orientacao::R: ancora = QPointF(h - fundo, 0); break;
    case Orientacao::I: ancora = QPointF(w, h - fundo); break;
    case Orientacao::B: ancora = QPointF(fundo, w); break;
    }
    // For ^FT the anchor is subtracted so that the bars' corner falls on the origin; otherwise the
    // origin is the top-left corner of the turned image.
    const QPointF canto = m_campo.tipografica ? m_campo.origem - ancora : m_campo.origem;
    const QPoint posicao(int(std::lround(canto.x())), int(std::lround(canto.y())));
    // Only what the largest label can show is kept, within the label's and the text's budget.
    const QRect visivel =
        QRect(posicao, img.size()).intersected(QRect(0, 0, kLarguraMaxima, kAlturaMaxima));
    if (visivel.isEmpty())
        return;
    const qint64 pontos = qint64(visivel.width()) * visivel.height();
    // Two budgets apply: dots held by this label, and m_area, which runs over the whole text. Both
    // are checked before either is increased, so a refused symbol uses up nothing.
    if (m_fmt.pontosGuardados + pontos > m_pontosGuardados || m_area + pontos > m_areaCampos) {
        aviso(tr("campos além do limite de área não foram desenhados"));
        return;
    }
    m_fmt.pontosGuardados += pontos;
    // Bar codes are charged here, once; desenharEtiqueta adds to m_area only for paths and
    // diagonals.
    m_area += pontos;
    Desenho d;
    d.comando = cmd;
    d.dados = texto;
    d.tinta = m_campo.reverso ? Tinta::Inversa : Tinta::Preta;
    // Translating back gives the visible part in image coordinates: a symbol placed at x = -10 is
    // copied from its column 10.
    d.imagem = visivel.size() == img.size() ? img : img.copy(visivel.translated(-posicao));
    d.posicaoImagem = visivel.topLeft();
    m_fmt.desenhos.push_back(std::move(d));
}

// --- the label image --------------------------------------------------------------------------

void Interpretador::desenharEtiqueta()
{
    const double pontosPorMm = m_dpi == 600 ? 24 : m_dpi == 300 ? 12 : 8;
    auto doOpcional = [&](double mm, int maximo) {
        if (!std::isfinite(mm) || mm <= 0)
            mm = 1;
        // The cap at 1e6 mm keeps the product within what int can hold before the clamp. At 203
        // dpi, 100 mm gives 800 dots.
        return std::clamp(int(std::lround(std::min(mm, 1e6) * pontosPorMm)), 1, maximo);
    };
    const int largura = m_imp.largura.value_or(doOpcional(m_opcoes.larguraMm, kLarguraMaxima));
    const int altura = m_imp.comprimento.value_or(doOpcional(m_opcoes.alturaMm, kAlturaMaxima));
    // Taken out before the limit test, so that a label refused there also gives up its drawings.
    std::vector<Desenho> desenhos = std::move(m_fmt.desenhos);
    m_fmt.desenhos.clear();
    // A refused label adds nothing to m_pontos, so a smaller one after it may still fit. The flag
    // keeps the warning to one per text.
    if (m_pontos + qint64(largura) * altura > m_pontosTexto) {
        if (!m_avisoLimite)
            aviso(tr("etiquetas além de %1 milhões de pontos não foram desenhadas")
                      .arg(m_pontosTexto / 1'000'000));
        m_avisoLimite = true;
        return;
    }
    m_pontos += qint64(largura) * altura;

    ZplLabel etq;
    etq.copias = m_fmt.copias;
    etq.imagem = QImage(largura, altura, QImage::Format_Grayscale8);
    etq.imagem.fill(255);
    const QRect etiqueta(0, 0, largura, altura);

    // Order matters: white ink erases and inverse ink flips what earlier drawings left on the
    // label.
    for (Desenho &d : desenhos) {
        QImage mascara;
        QRect area;
        if (!d.imagem.isNull()) {
            area = QRect(d.posicaoImagem, d.imagem.size()).intersected(etiqueta);
            if (area.isEmpty())
                continue;
            mascara = d.imagem.copy(area.translated(-d.posicaoImagem));
        } else {
            const QRectF forma = d.diagonal ? QRectF(0, 0, d.diagonal->largura, d.diagonal->altura)
                                            : d.caminho.boundingRect();
            const QRectF limites = d.transformacao.mapRect(forma);
            // The margin of one dot leaves room for rounding when the path is filled; the
            // intersection then keeps the mask inside the label.
            area = limites.toAlignedRect().adjusted(-1, -1, 1, 1).intersected(etiqueta);
            if (area.isEmpty() || (!d.diagonal && d.caminho.isEmpty()))
                continue;
            // The charge is the clipped bounding box, not the ink. Running out ends the loop, so
            // the remaining drawings are dropped, bar codes too, but the label is still returned
            // with what it has.
            if (m_area + qint64(area.width()) * area.height() > m_areaCampos) {
                aviso(tr("campos além do limite de área não foram desenhados"));
                break;
            }
            m_area += qint64(area.width()) * area.height();
            mascara = QImage(area.size(), QImage::Format_Grayscale8);
            mascara.fill(255);
            if (d.diagonal) {
                // row by row, so the bar fills its box from corner to corner at every thickness;
                // graphics do not turn, so the transformation only moves them
                const Diagonal &g = *d.diagonal;
                const QPoint origem = d.transformacao.map(QPointF(0, 0)).toPoint();
                for (int y = std::max(0, area.top() - origem.y());
                     y < g.altura && origem.y() + y <= area.bottom(); ++y) {
                    const int folga = g.largura - g.espessura;
                    // For a bar 100 wide, 51 high and 10 thick, folga is 90 and row 25 shifts by
                    // 45. The first row shifts by 0 and the last by 90, touching both corners; a
                    // height of 1 would divide by zero, hence the test.
                    const int passo =
                        g.altura > 1 ? int(std::lround(double(y) * folga / (g.altura - 1))) : 0;
                    const int x = origem.x() + (g.esquerda ? passo : folga - passo);
                    const int x0 = std::max(x, area.left());
                    // x1 is exclusive while right() is the last column inside, hence the + 1.
                    const int x1 = std::min(x + g.espessura, area.right() + 1);
                    uchar *linha = mascara.scanLine(origem.y() + y - area.y());
                    if (x0 < x1)
                        std::fill_n(linha + (x0 - area.x()), x1 - x0, uchar(0));
                }
            } else {
                QPainter p(&mascara);
                p.setRenderHint(QPainter::Antialiasing, false); // a printer dot is on or off
                // Qt applies the left factor first: upright shape to label, then label to mask.
                p.setTransform(d.transformacao * QTransform::fromTranslate(-area.x(), -area.y()));
                p.fillPath(d.caminho, Qt::black);
            }
        }
        // x1 stays at -1 when no dot is inked, which is tested after the loop.
        int x0 = INT_MAX, y0 = INT_MAX, x1 = -1, y1 = -1;
        for (int y = 0; y < area.height(); ++y) {
            const uchar *m = mascara.constScanLine(y);
            uchar *l = etq.imagem.scanLine(area.y() + y) + area.x();
            for (int x = 0; x < area.width(); ++x) {
                if (m[x] >= 128)
                    continue;
                // Inverse ink depends on the dot already there. White dots laid down also count
                // towards the inked rectangle.
                l[x] = d.tinta == Tinta::Preta ? 0 : d.tinta == Tinta::Branca ? 255 : uchar(l[x] < 128 ? 255 : 0);
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = y;
            }
        }
        ZplField c;
        c.comando = d.comando;
        c.dados = d.dados;
        // The bounds are inclusive, so the size needs + 1: columns 1 to 20 make a width of 20. A
        // field without ink is still listed, with a null rectangle.
        if (x1 >= 0)
            c.tinta = QRect(area.x() + x0, area.y() + y0, x1 - x0 + 1, y1 - y0 + 1);
        etq.campos.append(c);
    }
    m_res.etiquetas.append(etq);
}

} // namespace labels::zpl
