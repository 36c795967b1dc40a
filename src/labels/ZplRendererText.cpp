// The fonts of the ZPL renderer and its text fields.
#include "labels/ZplRendererInternal.h"

#include <QFile>
#include <QPainter>

#include <cmath>
#include <memory>

namespace labels::zpl {

namespace {

constexpr const char *kArquivoProporcional =
    "/usr/share/fonts/truetype/liberation/LiberationSansNarrow-Bold.ttf";
constexpr const char *kArquivoMonoespacada = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf";
constexpr const char *kArquivoReserva = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Sets the pixel size equal to the units per em, so the metrics read from f.raw come in font units
// and callers apply their own scale. When the file is missing or does not load, a system font of
// the given family stands in, and ausente and usada record the swap for the warning in
// desenharTexto.
void carregar(Face &f, const char *arquivo, const QString &familiaReserva)
{
    const QString caminho = QString::fromLatin1(arquivo);
    if (QFile::exists(caminho))
        f.raw = QRawFont(caminho, 2048, QFont::PreferNoHinting);
    if (!f.raw.isValid()) {
        QFont q(familiaReserva);
        q.setHintingPreference(QFont::PreferNoHinting);
        f.raw = QRawFont::fromFont(q);
        f.ausente = caminho;
        f.usada = f.raw.isValid() ? f.raw.familyName() : QString();
    }
    // With no usable font at all the metrics below are left unset, so a Face has to pass valida()
    // before its numbers are used.
    if (!f.raw.isValid())
        return;
    // The order matters: the pixel size needs unidades, and capHeight() and the advance of H are
    // read in pixels of the size just set. The fallbacks keep capitular and avancoMono above zero,
    // because resolverFonte divides by both.
    f.unidades = f.raw.unitsPerEm() > 0 ? f.raw.unitsPerEm() : 2048;
    f.raw.setPixelSize(f.unidades);
    f.capitular = f.raw.capHeight() > 0 ? f.raw.capHeight() : 0.7 * f.unidades;
    const quint32 h = f.glifo(U'H');
    f.avancoMono = h ? f.avanco(h) : 0.6 * f.unidades;
    if (f.avancoMono <= 0)
        f.avancoMono = 0.6 * f.unidades;
}

struct Fontes {
    Face proporcional;
    Face monoespacada;
    Face reserva;
};

// QRawFont belongs to the thread that made it.
Fontes *fontes()
{
    // Built on a thread's first call and kept until the thread ends, so the Face pointers held by
    // FonteCampo and Letra stay good for the whole drawing. A font that failed to load is not
    // tried again.
    thread_local std::unique_ptr<Fontes> f;
    if (!f) {
        f = std::make_unique<Fontes>();
        carregar(f->proporcional, kArquivoProporcional, QStringLiteral("Liberation Sans Narrow"));
        carregar(f->monoespacada, kArquivoMonoespacada, QStringLiteral("DejaVu Sans Mono"));
        carregar(f->reserva, kArquivoReserva, QStringLiteral("DejaVu Sans"));
    }
    return f.get();
}

// The resident bitmap fonts as the programming guide's font matrix gives them: character height
// and width, gap between characters and baseline, in dots of one magnification.
struct MatrizBitmap {
    // 0 means the name is not a bitmap font; resolverFonte tests this before using the sizes.
    char nome;
    int altura, largura, espaco, base;
    bool soMaiusculas;
};

// The resolution matters just for E and H: E is 28 dots high below 300 dpi and 42 from there on. A
// name outside A..H gets the all-zero matrix.
MatrizBitmap matrizBitmap(char nome, int dpi)
{
    const bool fina = dpi >= 300; // the OCR fonts have their own 12 dots/mm matrices
    switch (nome) {
    case 'A': return {'A', 9, 5, 1, 7, false};
    case 'B': return {'B', 11, 7, 2, 11, true};
    case 'C':
    case 'D': return {nome, 18, 10, 2, 14, false};
    case 'E': return fina ? MatrizBitmap{'E', 42, 20, 8, 35, false} : MatrizBitmap{'E', 28, 15, 5, 23, false};
    case 'F': return {'F', 26, 13, 3, 21, false};
    case 'G': return {'G', 60, 40, 8, 48, false};
    case 'H': return fina ? MatrizBitmap{'H', 34, 22, 8, 34, true} : MatrizBitmap{'H', 21, 13, 6, 21, true};
    default: return {0, 0, 0, 0, 0, false};
    }
}

// The preset-size fonts P..V: proportional like font 0, magnified by whole multiples.
bool matrizPredefinida(char nome, int &altura, int &largura)
{
    static const struct { char n; int h, w; } tabela[] = {
        {'P', 20, 18}, {'Q', 28, 24}, {'R', 35, 31}, {'S', 40, 35},
        {'T', 48, 42}, {'U', 59, 53}, {'V', 80, 71}};
    for (const auto &t : tabela)
        if (t.n == nome) {
            altura = t.h;
            largura = t.w;
            return true;
        }
    return false;
}

} // namespace

// --- fonts of a field -------------------------------------------------------------------------

std::optional<FonteCampo> Interpretador::resolverFonte(const Fonte &f)
{
    Fontes *todas = fontes();
    FonteCampo r;
    // A name outside Latin-1 becomes 0 here, matches neither table and ends up drawn as font 0
    // with a warning.
    const char nome = f.nome.toLatin1();
    const MatrizBitmap m = matrizBitmap(nome, m_dpi);
    int alturaPredef = 0, larguraPredef = 0;
    if (m.nome) {
        // bitmap fonts grow by whole multiples of their matrix; one size given sets both
        auto multiplo = [](int valor, int baseTam) {
            return std::clamp(int(std::lround(double(valor) / baseTam)), 1, 10);
        };
        // 0 marks a size that was not given, so the other direction's multiple can replace it.
        // Font A asked for with height 20 and no width: 20 / 9 rounds to 2, the width takes 2 as
        // well, and the cell is 18 dots high with its baseline at 14 and an advance of (5 + 1) * 2
        // = 12.
        int my = f.altura > 0 ? multiplo(f.altura, m.altura) : 0;
        int mx = f.largura > 0 ? multiplo(f.largura, m.largura) : 0;
        if (!my)
            my = mx ? mx : 1;
        if (!mx)
            mx = my;
        r.face = &todas->monoespacada;
        if (!r.face->valida())
            return std::nullopt;
        r.altura = m.altura * my;
        r.base = m.base * my;
        r.avancoFixo = (m.largura + m.espaco) * mx;
        // Stretches the substitute's own advance to the matrix pitch, so the letters keep the
        // bitmap font's spacing whatever the proportions of the face.
        r.sx = r.avancoFixo / r.face->avancoMono;
        r.sy = r.base / r.face->capitular; // capitals fill the cell above the baseline
        r.soMaiusculas = m.soMaiusculas;
        return r;
    }
    double h = f.altura, w = f.largura;
    // Height and width are magnified separately, each borrowing the other's multiple when missing.
    // Font Q with height 60 alone: 60 / 28 rounds to 2, giving 56 by 48.
    if (matrizPredefinida(nome, alturaPredef, larguraPredef)) {
        const int my = h > 0 ? std::clamp(int(std::lround(h / alturaPredef)), 1, 10) : 0;
        const int mx = w > 0 ? std::clamp(int(std::lround(w / larguraPredef)), 1, 10) : 0;
        h = alturaPredef * (my ? my : (mx ? mx : 1));
        w = larguraPredef * (mx ? mx : (my ? my : 1));
    } else {
        if (nome != '0' && nome != '@')
            aviso(tr("fonte %1 não residente; desenhada como a fonte 0").arg(f.nome));
        // One size given serves for both directions.
        if (h <= 0)
            h = w;
        if (w <= 0)
            w = h;
    }
    r.face = &todas->proporcional;
    if (!r.face->valida())
        return std::nullopt;
    r.altura = h;
    // With h = 40 the baseline lies 30 dots down and capitals are 29.2 dots tall, which leaves 0.8
    // of a dot above them. Unlike the bitmap branch, this one sets no avancoFixo, so letra takes
    // each letter's own advance.
    r.base = 0.75 * h;                      // the guide puts scalable baselines 3/4 down the cell
    r.sy = 0.73 * h / r.face->capitular;    // capitals leave a hair of the cell above them
    r.sx = w / r.face->unidades;            // width w: one em of the substitute font
    return r;
}

// --- text -------------------------------------------------------------------------------------

struct Letra {
    Face *face = nullptr;
    quint32 glifo = 0;
    // In dots, already scaled; wrapping, alignment and drawing add it up without further
    // conversion.
    double avanco = 0;
    bool espaco = false;
};

// Lays out one field: characters become Letra values grouped in paragraphs, paragraphs become
// lines, and the lines become a single path in the field's own coordinates, with the origin at the
// top left of the first line. Rotation and position come last, through the transformation from
// posicionar, so nothing before it depends on the orientation.
void Interpretador::desenharTexto(const QString &texto)
{
    Fonte pedida = m_campo.fonte.value_or(m_fmt.fonte);
    // Applies only when the field names no font and the format's default has no size. A font named
    // by the field without sizes goes to resolverFonte as it is.
    if (!m_campo.fonte && pedida.altura == 0 && pedida.largura == 0) {
        pedida.altura = 9;
        pedida.largura = 5;
    }
    const std::optional<FonteCampo> fonte = resolverFonte(pedida);
    if (!fonte) {
        aviso(tr("nenhuma fonte disponível: texto não desenhado"));
        return;
    }
    for (Face *f : {&fontes()->proporcional, &fontes()->monoespacada})
        if (!f->ausente.isEmpty())
            //: %1 is a font file; %2 the font family drawn instead
            aviso(tr("fonte %1 ausente; usada %2")
                      .arg(f->ausente, f->usada.isEmpty() ? tr("nenhuma") : f->usada));
    Face *reserva = &fontes()->reserva;
    const Orientacao orient = m_campo.orientacao.value_or(m_fmt.orientacao);

    // Upper-casing comes before the glyph lookup, so the glyph belongs to the letter really drawn.
    // The reserve face steps in only where the main one has no glyph; if both lack it, glyph 0 of
    // the main face stays.
    auto letra = [&](char32_t c) {
        Letra l;
        if (fonte->soMaiusculas)
            c = QChar::toUpper(c);
        l.espaco = c == U' ';
        l.face = fonte->face;
        l.glifo = fonte->face->glifo(c);
        if (!l.glifo && reserva->valida() && reserva->glifo(c)) {
            l.face = reserva;
            l.glifo = reserva->glifo(c);
        }
        if (fonte->avancoFixo > 0)
            l.avanco = fonte->avancoFixo;
        else
            l.avanco = l.face->avanco(l.glifo) * fonte->sx * (fonte->face->unidades / l.face->unidades);
        return l;
    };

    // Whole code points, so a character outside the basic plane is one letter and not two
    // surrogates.
    const QList<uint> cps = texto.toUcs4();
    const auto letras =
        std::count_if(cps.begin(), cps.end(), [](uint c) { return c >= 0x20 && c != 0x7f; });
    // The limit is for the whole label and a field is drawn entirely or not at all. A refused
    // field adds nothing to the count, so a shorter one after it may still fit. The count is taken
    // before escapes are resolved, so a line break in a block counts as two.
    if (m_fmt.letras + letras > kLetrasMaximas) {
        aviso(tr("campos além de %1 letras numa etiqueta não foram desenhados")
                  .arg(kLetrasMaximas));
        return;
    }
    m_fmt.letras += int(letras);

    // paragraphs: "\&" breaks a line inside a ^FB block, "\\" is a backslash
    QList<QList<Letra>> paragrafos(1);
    for (qsizetype i = 0; i < cps.size(); ++i) {
        const char32_t c = cps[i];
        // Outside a block a backslash is an ordinary letter. Inside one, a pair is consumed
        // together, so the second backslash cannot start another escape; a backslash before any
        // other character, or at the very end, is drawn.
        if (m_campo.bloco && c == U'\\' && i + 1 < cps.size()) {
            if (cps[i + 1] == U'&') {
                paragrafos.append(QList<Letra>());
                ++i;
                continue;
            }
            if (cps[i + 1] == U'\\')
                ++i;
        }
        if (c < 0x20 || c == 0x7f)
            continue; // control characters print nothing
        paragrafos.last().append(letra(c));
    }

    auto largura = [](const QList<Letra> &ls) {
        double w = 0;
        for (const Letra &l : ls)
            w += l.avanco;
        return w;
    };

    struct Linha {
        QList<Letra> letras;
        // Set on the line that closes a paragraph, which justification 'J' leaves unstretched.
        bool ultimaDoParagrafo = false;
    };
    std::vector<Linha> linhas;
    const BlocoTexto bloco = m_campo.bloco.value_or(BlocoTexto{});
    // Without a width there is nothing to wrap against, so each paragraph is one line. Either way
    // every paragraph adds at least one line, and linhas is never empty below.
    if (!m_campo.bloco || bloco.largura <= 0) {
        for (const auto &p : paragrafos)
            linhas.push_back({p, true});
    } else {
        for (const auto &p : paragrafos) {
            // greedy word wrap; a word wider than the line is broken between letters
            QList<Letra> atual;
            double larguraAtual = 0;
            // The indent spares only the first line of the whole block, not the first of each
            // paragraph. The drawing loop uses the same rule (n > 0), and the two must agree or
            // lines would overrun the block.
            auto disponivel = [&] { return bloco.largura - (linhas.empty() ? 0 : bloco.recuo); };
            auto quebrar = [&] {
                // Trailing spaces go before the line is stored, since they would shift centred and
                // right-aligned text and take a share of the justified space.
                while (!atual.isEmpty() && atual.last().espaco)
                    atual.removeLast();
                linhas.push_back({atual, false});
                atual.clear();
                larguraAtual = 0;
            };
            qsizetype i = 0;
            while (i < p.size()) {
                if (p[i].espaco) {
                    // Spaces at the start of a line are dropped. Elsewhere they are added without
                    // checking the width, as quebrar removes them if the line ends there.
                    if (!atual.isEmpty()) {
                        atual.append(p[i]);
                        larguraAtual += p[i].avanco;
                    }
                    ++i;
                    continue;
                }
                qsizetype j = i;
                double lp = 0;
                while (j < p.size() && !p[j].espaco)
                    lp += p[j++].avanco;
                // The small tolerance keeps a word that fills the line exactly from wrapping
                // because of rounding in the summed advances.
                if (larguraAtual + lp <= disponivel() + 1e-6) {
                    atual.append(p.mid(i, j - i));
                    larguraAtual += lp;
                    i = j;
                    continue;
                }
                bool vazia = true;
                for (const Letra &l : atual)
                    vazia = vazia && l.espaco;
                if (!vazia) {
                    // i stays put, so the same word is measured again against the fresh line,
                    // which may have a different width available.
                    quebrar();
                    continue;
                }
                atual.clear();
                larguraAtual = 0;
                // the word alone does not fit: as many letters as fit, at least one
                while (i < j) {
                    // Taking the first letter unconditionally is what makes the loop end, even
                    // when one letter is wider than the line. With a width of 100 and letters of
                    // 12 dots, a word of 10 letters leaves 8 here (96 dots) and the other 2 start
                    // the next line.
                    if (!atual.isEmpty() && larguraAtual + p[i].avanco > disponivel() + 1e-6)
                        break;
                    atual.append(p[i]);
                    larguraAtual += p[i].avanco;
                    ++i;
                }
                if (i < j)
                    quebrar();
            }
            while (!atual.isEmpty() && atual.last().espaco)
                atual.removeLast();
            // An empty paragraph is stored too, so two breaks in a row leave a blank line.
            linhas.push_back({atual, true});
        }
    }

    const double alturaLinha = fonte->altura + bloco.espacamento;
    const int maxLinhas = m_campo.bloco ? bloco.linhas : 1;
    // Needs bloco.linhas to be 1 or more: std::clamp is undefined when its upper bound lies below
    // the lower one.
    const int visiveis = std::clamp<int>(int(linhas.size()), 1, maxLinhas);
    double larguraCaixa = 0;
    for (const Linha &l : linhas)
        larguraCaixa = std::max(larguraCaixa, largura(l.letras));
    if (m_campo.bloco && bloco.largura > 0)
        larguraCaixa = bloco.largura;

    QPainterPath caminho;
    // Lines that overprint each other share this path; with the odd-even rule their overlaps would
    // turn into holes.
    caminho.setFillRule(Qt::WindingFill);
    QPointF fimDaLinha;
    for (size_t n = 0; n < linhas.size(); ++n) {
        const Linha &l = linhas[n];
        // lines past the block's last overprint it, as on the printer
        const int pos = std::min<int>(int(n), maxLinhas - 1);
        const double yBase = pos * alturaLinha + fonte->base;
        const double w = largura(l.letras);
        const double recuo = (n > 0 && m_campo.bloco) ? bloco.recuo : 0;
        double x = recuo;
        double extra = 0;
        if (m_campo.bloco && bloco.largura > 0) {
            // For a width of 200, no indent and a line of 140, 60 dots are left over: 'C' starts
            // at 30, 'R' at 60, and 'J' with three spaces widens each by 20.
            const double sobra = bloco.largura - recuo - w;
            if (bloco.justificacao == 'C')
                x += sobra / 2;
            else if (bloco.justificacao == 'R')
                x += sobra;
            else if (bloco.justificacao == 'J' && !l.ultimaDoParagrafo && sobra > 0) {
                int espacos = 0;
                for (const Letra &le : l.letras)
                    espacos += le.espaco;
                if (espacos > 0)
                    extra = sobra / espacos;
            }
        } else if (m_campo.bloco && bloco.justificacao != 'L' && bloco.justificacao != 'J') {
            // A block with no width aligns its lines against the widest of them.
            const double sobra = larguraCaixa - w;
            x += bloco.justificacao == 'C' ? sobra / 2 : sobra;
        }
        for (const Letra &le : l.letras) {
            if (!le.espaco) {
                // The same unit correction as in letra, here for the outline, so a reserve glyph
                // matches its neighbours in size. The matrix scales first and then moves the
                // glyph's origin to the pen position on the baseline.
                const double esc = fonte->face->unidades / le.face->unidades;
                QTransform g(fonte->sx * esc, 0, 0, fonte->sy * esc, x, yBase);
                caminho.addPath(g.map(le.face->caminho(le.glifo)));
            }
            x += le.avanco + (le.espaco ? extra : 0);
        }
        fimDaLinha = QPointF(x, yBase);
    }

    const QRectF caixa(0, 0, larguraCaixa, (visiveis - 1) * alturaLinha + fonte->altura);
    const QPointF ancora(0, (maxLinhas - 1) * alturaLinha + fonte->base);
    Desenho d;
    d.comando = QStringLiteral("^FD");
    d.dados = texto;
    d.tinta = m_campo.reverso ? Tinta::Inversa : Tinta::Preta;
    d.transformacao = posicionar(orient, caixa, ancora);
    d.caminho = caminho;
    // Where the pen stopped on the last line, in label coordinates. It has to be read before d is
    // moved into the list.
    m_fmt.proxima = d.transformacao.map(fimDaLinha);
    m_fmt.desenhos.push_back(std::move(d));
}

} // namespace labels::zpl
