#include "labels/ZplRenderer.h"

#include "labels/ZplCodigoBarras.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QSet>
#include <QStringDecoder>
#include <QTransform>

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace labels {

namespace {

// Limits that keep any input, however wrong, within a preview's time and memory.
constexpr int kLarguraMaxima = 4000;                 // dots, ^PW and the default size
constexpr int kAlturaMaxima = 8000;                  // dots, ^LL and the default size
constexpr qint64 kPontosMaximosTexto = 128'000'000;  // all label images of one text
constexpr qint64 kAreaMaximaCampos = 512'000'000;    // dots drawn by all fields of one text
constexpr qint64 kPontosGuardados = 64'000'000;      // bar-code dots a label holds until drawn
constexpr int kLetrasMaximas = 20'000;               // letters of all text fields of a label
constexpr int kDadosMaximos = 3072;                  // bytes of one ^FD, as on the printer
constexpr int kCoordenadaMaxima = 32000;             // ZPL's range for positions and sizes
constexpr int kAvisosMaximos = 200;

enum class Orientacao { N, R, I, B };

std::optional<Orientacao> orientacaoDe(QChar c)
{
    switch (c.toUpper().unicode()) {
    case 'N': return Orientacao::N;
    case 'R': return Orientacao::R;
    case 'I': return Orientacao::I;
    case 'B': return Orientacao::B;
    default: return std::nullopt;
    }
}

// Rotation about the origin, in label coordinates (y down): R turns a quarter clockwise.
QTransform rotacao(Orientacao o)
{
    switch (o) {
    case Orientacao::N: return {};
    case Orientacao::R: return QTransform(0, 1, -1, 0, 0, 0);
    case Orientacao::I: return QTransform(-1, 0, 0, -1, 0, 0);
    case Orientacao::B: return QTransform(0, -1, 1, 0, 0, 0);
    }
    return {};
}

int graus(Orientacao o)
{
    switch (o) {
    case Orientacao::N: return 0;
    case Orientacao::R: return 90;
    case Orientacao::I: return 180;
    case Orientacao::B: return 270;
    }
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Fonts

constexpr const char *kArquivoProporcional =
    "/usr/share/fonts/truetype/liberation/LiberationSansNarrow-Bold.ttf";
constexpr const char *kArquivoMonoespacada = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf";
constexpr const char *kArquivoReserva = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// One font face in font units (pixel size = units per em), outlines without hinting.
struct Face {
    QRawFont raw;
    double unidades = 2048;
    double capitular = 1409;   // cap height, units
    double avancoMono = 1233;  // advance of 'H', units (the cell of a monospaced face)
    QString ausente;           // the installed file that could not be used
    QString usada;             // the family drawn instead of it (empty: none)
    QHash<quint32, QPainterPath> caminhos;

    bool valida() const { return raw.isValid(); }

    QPainterPath caminho(quint32 glifo)
    {
        auto it = caminhos.constFind(glifo);
        if (it != caminhos.constEnd())
            return *it;
        QPainterPath p = raw.pathForGlyph(glifo);
        p.setFillRule(Qt::WindingFill);
        return *caminhos.insert(glifo, p);
    }

    double avanco(quint32 glifo) const
    {
        const QList<QPointF> a = raw.advancesForGlyphIndexes(QList<quint32>{glifo});
        return a.isEmpty() ? 0.0 : a.first().x();
    }

    quint32 glifo(char32_t c) const
    {
        const QString s = QString::fromUcs4(&c, 1);
        quint32 indices[2] = {0, 0};
        int n = 2;
        if (!raw.glyphIndexesForChars(s.constData(), int(s.size()), indices, &n) || n < 1)
            return 0;
        return indices[0];
    }
};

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
    if (!f.raw.isValid())
        return;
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
    char nome;
    int altura, largura, espaco, base;
    bool soMaiusculas;
};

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

// A font resolved for one field: how font units become dots.
struct FonteCampo {
    Face *face = nullptr;
    double sx = 0, sy = 0;      // dots per font unit
    double altura = 0;          // cell height, dots
    double base = 0;            // baseline below the cell's top, dots
    double avancoFixo = 0;      // the cell advance of a monospaced font; 0 when proportional
    bool soMaiusculas = false;
};

// ---------------------------------------------------------------------------------------------
// Parameters

struct Parametros {
    QList<QByteArray> itens;

    bool tem(int i) const { return i < itens.size() && !itens[i].trimmed().isEmpty(); }
    QByteArray texto(int i) const { return i < itens.size() ? itens[i].trimmed() : QByteArray(); }
};

Parametros separar(const QByteArray &s, char delimitador)
{
    Parametros p;
    if (!s.isEmpty())
        p.itens = s.split(delimitador);
    return p;
}

// A whole number, or nothing when the text is not one; huge values saturate.
std::optional<qint64> inteiro(const QByteArray &bruto)
{
    const QByteArray s = bruto.trimmed();
    if (s.isEmpty())
        return std::nullopt;
    int i = 0;
    bool negativo = false;
    if (s[0] == '-' || s[0] == '+') {
        negativo = s[0] == '-';
        i = 1;
    }
    if (i >= s.size())
        return std::nullopt;
    qint64 v = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9')
            return std::nullopt;
        v = std::min<qint64>(v * 10 + (s[i] - '0'), 1'000'000'000'000LL);
    }
    return negativo ? -v : v;
}

std::optional<double> decimal(const QByteArray &bruto)
{
    bool ok = false;
    const double v = bruto.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// ---------------------------------------------------------------------------------------------
// What one field draws, before the label's size is known (^PW and ^LL may come last).

enum class Tinta { Preta, Branca, Inversa };

// A ^GD bar, drawn row by row when the label is: a path of one rectangle per row would hold
// 32000 rectangles for a single field.
struct Diagonal {
    int largura = 0, altura = 0, espessura = 1;
    bool esquerda = false;      // the top row at the left
};

struct Desenho {
    QString comando;
    QString dados;
    Tinta tinta = Tinta::Preta;
    QPainterPath caminho;       // upright shape (text, graphics)
    std::optional<Diagonal> diagonal; // instead of caminho
    QTransform transformacao;   // upright to label coordinates
    QImage imagem;              // a bar code, already turned; placed at posicaoImagem
    QPoint posicaoImagem;
};

struct Fonte {
    QChar nome = QLatin1Char('A');
    int altura = 9;   // 0 = not given
    int largura = 5;  // 0 = not given
};

struct BlocoTexto {
    int largura = 0, linhas = 1, espacamento = 0, recuo = 0;
    char justificacao = 'L';
};

struct Campo {
    bool origemDada = false;
    bool tipografica = false;  // ^FT: the origin is the baseline (text) or the bars' bottom
    QPointF origem;            // label coordinates
    std::optional<Orientacao> orientacao;
    std::optional<Fonte> fonte;
    std::optional<BlocoTexto> bloco;
    bool reverso = false;
    std::optional<char> hexa;  // ^FH indicator
    std::optional<QByteArray> dados;
    QString graficoComando;    // "^GB", "^GC", "^GD"
    Parametros graficoParametros;
    QChar barrasTipo;          // the letter of a ^B command
    Parametros barrasParametros;
};

class Interpretador {
    Q_DECLARE_TR_FUNCTIONS(ZplRenderer)

public:
    Interpretador(const QByteArray &texto, const ZplOpcoes &opcoes) : m_opcoes(opcoes)
    {
        m_texto.reserve(texto.size());
        for (char c : texto)
            if (c != '\r' && c != '\n') // printers drop line breaks wherever they are
                m_texto.append(c);
        m_dpi = opcoes.dpi;
        if (m_dpi != 203 && m_dpi != 300 && m_dpi != 600) {
            aviso(tr("resolução %1 dpi desconhecida; usada 203").arg(opcoes.dpi));
            m_dpi = 203;
        }
    }

    ZplResultado executar();

private:
    // state of the printer, kept from label to label
    struct Impressora {
        char prefixo = '^', til = '~', delimitador = ',';
        int codigo = 0; // ^CI
        std::optional<int> largura, comprimento;
        QPointF home;
        int deslocamento = 0; // ^LS
    } m_imp;
    // state of the label being read
    struct Formato {
        Orientacao orientacao = Orientacao::N;
        Fonte fonte;
        int modulo = 2;
        double razao = 3.0;
        int alturaBarras = 10;
        int copias = 1;
        std::vector<Desenho> desenhos;
        qint64 pontosGuardados = 0; // of the bar-code images in desenhos
        int letras = 0;
        QPointF proxima; // where a ^FT without a position starts
    } m_fmt;

    void comando(const QByteArray &nome, bool til, const QByteArray &params);
    void comandoFormato(const QByteArray &nome, const QByteArray &params);
    void abrirEtiqueta();
    void fecharEtiqueta();
    void fecharCampo();
    void desenharTexto(const QString &texto);
    void desenharGrafico();
    void desenharBarras(const QString &texto);
    void desenharEtiqueta();
    QString decodificar(QByteArray bytes);
    std::optional<FonteCampo> resolverFonte(const Fonte &f);
    QTransform posicionar(Orientacao o, const QRectF &caixa, const QPointF &ancora) const;

    int numero(const QByteArray &cmd, const Parametros &p, int i, int padrao, int minimo, int maximo);
    void aviso(const QString &texto);
    void naoSuportado(const QByteArray &nome, bool til);

    QByteArray m_texto;
    ZplOpcoes m_opcoes;
    int m_dpi = 203;
    bool m_dentro = false;
    Campo m_campo;
    ZplResultado m_res;
    qint64 m_pontos = 0;
    qint64 m_area = 0;
    const qint64 m_pontosTexto = std::min(m_opcoes.limites.pontosTexto, kPontosMaximosTexto);
    const qint64 m_areaCampos = std::min(m_opcoes.limites.areaCampos, kAreaMaximaCampos);
    const qint64 m_pontosGuardados = std::min(m_opcoes.limites.pontosGuardados, kPontosGuardados);
    bool m_avisoLimite = false;
    QSet<QString> m_naoSuportados; // naoSuportados of m_res, to look up
};

void Interpretador::aviso(const QString &texto)
{
    if (m_res.avisos.contains(texto))
        return;
    if (m_res.avisos.size() == kAvisosMaximos)
        m_res.avisos.append(tr("outros avisos omitidos"));
    if (m_res.avisos.size() > kAvisosMaximos)
        return;
    m_res.avisos.append(texto);
}

void Interpretador::naoSuportado(const QByteArray &nome, bool til)
{
    const QString s = QLatin1Char(til ? '~' : '^') + QString::fromLatin1(nome);
    if (!m_naoSuportados.contains(s)) {
        m_naoSuportados.insert(s);
        m_res.naoSuportados.append(s);
    }
}

int Interpretador::numero(const QByteArray &cmd, const Parametros &p, int i, int padrao, int minimo,
                          int maximo)
{
    if (!p.tem(i))
        return padrao;
    const auto v = inteiro(p.texto(i));
    if (!v) {
        aviso(tr("^%1: parâmetro %2 \"%3\" não é um número; usado %4")
                  .arg(QString::fromLatin1(cmd)).arg(i + 1)
                  .arg(QString::fromLatin1(p.texto(i).left(20))).arg(padrao));
        return padrao;
    }
    if (*v < minimo || *v > maximo) {
        const int c = int(std::clamp<qint64>(*v, minimo, maximo));
        aviso(tr("^%1: parâmetro %2 = %3 fora de %4..%5; usado %6")
                  .arg(QString::fromLatin1(cmd)).arg(i + 1).arg(*v).arg(minimo).arg(maximo).arg(c));
        return c;
    }
    return int(*v);
}

ZplResultado Interpretador::executar()
{
    const QByteArray &t = m_texto;
    const qsizetype n = t.size();
    qsizetype pos = 0;
    while (pos < n) {
        const char c = t[pos];
        if (c != m_imp.prefixo && c != m_imp.til) {
            ++pos; // text between commands is not printed
            continue;
        }
        const bool til = c == m_imp.til;
        const char prefixo = c;
        ++pos;
        auto ehPrefixo = [&](char x) { return x == m_imp.prefixo || x == m_imp.til; };
        if (pos >= n || ehPrefixo(t[pos])) {
            aviso(tr("\"%1\" sem comando").arg(QLatin1Char(prefixo)));
            continue;
        }
        QByteArray nome;
        const char c1 = char(QChar::fromLatin1(t[pos]).toUpper().toLatin1());
        if (!til && c1 == 'A') {
            nome = "A"; // ^A takes the font name right after it: ^A0N,30,30
            ++pos;
        } else {
            if (pos + 1 >= n || ehPrefixo(t[pos + 1])) {
                aviso(tr("comando incompleto \"%1%2\"")
                          .arg(QString(QLatin1Char(prefixo)), QString::fromLatin1(QByteArray(1, t[pos]))));
                ++pos;
                continue;
            }
            nome = QByteArray(1, c1) + char(QChar::fromLatin1(t[pos + 1]).toUpper().toLatin1());
            pos += 2;
        }
        QByteArray params;
        if (nome == "CC" || nome == "CT" || nome == "CD") {
            if (pos < n)
                params = t.mid(pos, 1);
            pos += params.size();
        } else if (!til && (nome == "FD" || nome == "FX")) {
            // field data and comments run to the next caret: commas and tildes are text
            qsizetype fim = t.indexOf(m_imp.prefixo, pos);
            if (fim < 0)
                fim = n;
            params = t.mid(pos, fim - pos);
            pos = fim;
        } else {
            qsizetype fim = pos;
            while (fim < n && !ehPrefixo(t[fim]))
                ++fim;
            params = t.mid(pos, fim - pos);
            pos = fim;
        }
        comando(nome, til, params);
    }
    if (m_dentro) {
        aviso(tr("etiqueta sem ^XZ no fim do texto"));
        fecharEtiqueta();
    }
    return std::move(m_res);
}

void Interpretador::comando(const QByteArray &nome, bool til, const QByteArray &params)
{
    if (nome == "CC" || nome == "CT" || nome == "CD") {
        if (params.isEmpty()) {
            aviso(tr("%1%2 sem caractere").arg(QLatin1Char(til ? '~' : '^'))
                      .arg(QString::fromLatin1(nome)));
            return;
        }
        const char novo = params[0];
        if (nome == "CC")
            m_imp.prefixo = novo;
        else if (nome == "CT")
            m_imp.til = novo;
        else
            m_imp.delimitador = novo;
        return;
    }
    if (til) {
        naoSuportado(nome, true);
        return;
    }
    if (nome == "XA") {
        if (m_dentro) {
            aviso(tr("^XA antes do ^XZ da etiqueta anterior"));
            fecharEtiqueta();
        }
        abrirEtiqueta();
        return;
    }
    if (nome == "XZ") {
        if (!m_dentro) {
            aviso(tr("^XZ sem ^XA"));
            return;
        }
        fecharEtiqueta();
        return;
    }
    if (nome == "CI") {
        const Parametros p = separar(params, m_imp.delimitador);
        const int ci = numero(nome, p, 0, 0, 0, 36);
        if (ci == 29 || ci == 30 || (ci > 13 && ci < 27) || ci > 28)
            aviso(tr("^CI%1: tabela de caracteres não suportada; usada a 850").arg(ci));
        m_imp.codigo = ci;
        return;
    }
    static const QList<QByteArray> formato = {
        "FO", "FT", "LH", "LS", "PW", "LL", "FW", "A", "CF", "FD", "FS", "FH", "FB", "FR",
        "FX", "GB", "GC", "GD", "BY", "BC", "BE", "B2", "B3", "BQ", "BX", "B7", "PQ"};
    if (!formato.contains(nome)) {
        naoSuportado(nome, false);
        return;
    }
    if (!m_dentro) {
        if (nome != "FX")
            aviso(tr("^%1 fora de ^XA..^XZ: ignorado").arg(QString::fromLatin1(nome)));
        return;
    }
    comandoFormato(nome, params);
}

void Interpretador::abrirEtiqueta()
{
    m_dentro = true;
    m_fmt = Formato{};
    m_campo = Campo{};
}

void Interpretador::comandoFormato(const QByteArray &nome, const QByteArray &params)
{
    const char d = m_imp.delimitador;
    if (nome == "FX")
        return;
    if (nome == "FD") {
        QByteArray dados = params;
        if (dados.size() > kDadosMaximos) {
            aviso(tr("^FD com mais de %1 bytes: cortado").arg(kDadosMaximos));
            dados.truncate(kDadosMaximos);
        }
        m_campo.dados = dados;
        return;
    }
    if (nome == "FS") {
        fecharCampo();
        return;
    }
    const Parametros p = separar(params, d);
    if (nome == "FO" || nome == "FT") {
        const bool ft = nome == "FT";
        QPointF o;
        o.setX(m_imp.home.x() - m_imp.deslocamento);
        o.setY(m_imp.home.y());
        if (ft && !p.tem(0))
            o.setX(m_fmt.proxima.x());
        else
            o.rx() += numero(nome, p, 0, 0, 0, kCoordenadaMaxima);
        if (ft && !p.tem(1))
            o.setY(m_fmt.proxima.y());
        else
            o.ry() += numero(nome, p, 1, 0, 0, kCoordenadaMaxima);
        if (p.texto(2) == "1")
            aviso(tr("^%1: justificação à direita não suportada; campo à esquerda")
                      .arg(QString::fromLatin1(nome)));
        m_campo.origemDada = true;
        m_campo.tipografica = ft;
        m_campo.origem = o;
        return;
    }
    if (nome == "LH") {
        m_imp.home = QPointF(numero(nome, p, 0, 0, 0, kCoordenadaMaxima),
                             numero(nome, p, 1, 0, 0, kCoordenadaMaxima));
        return;
    }
    if (nome == "LS") {
        m_imp.deslocamento = numero(nome, p, 0, 0, -9999, 9999);
        return;
    }
    if (nome == "PW") {
        if (p.tem(0))
            m_imp.largura = numero(nome, p, 0, kLarguraMaxima, 2, kLarguraMaxima);
        return;
    }
    if (nome == "LL") {
        if (p.tem(0))
            m_imp.comprimento = numero(nome, p, 0, kAlturaMaxima, 1, kAlturaMaxima);
        return;
    }
    if (nome == "FW") {
        if (p.tem(0)) {
            const auto o = orientacaoDe(QChar::fromLatin1(p.texto(0)[0]));
            if (o)
                m_fmt.orientacao = *o;
            else
                aviso(tr("^FW: orientação \"%1\" inválida")
                          .arg(QString::fromLatin1(p.texto(0))));
        }
        return;
    }
    if (nome == "A") {
        // ^Afo,h,w / ^A@o,h,w,d:name.ext
        if (params.isEmpty()) {
            aviso(tr("^A sem fonte"));
            return;
        }
        Fonte f;
        f.nome = QChar::fromLatin1(params[0]).toUpper();
        qsizetype i = 1;
        if (i < params.size() && params[i] != d) {
            const auto o = orientacaoDe(QChar::fromLatin1(params[i]));
            if (o)
                m_campo.orientacao = *o;
            else
                aviso(tr("^A: orientação \"%1\" inválida")
                          .arg(QString::fromLatin1(params.mid(i, 1))));
            ++i;
        }
        QByteArray resto = params.mid(i);
        if (resto.startsWith(d))
            resto.remove(0, 1);
        const Parametros q = separar(resto, d);
        f.altura = q.tem(0) ? numero("A", q, 0, 0, 1, kCoordenadaMaxima) : 0;
        f.largura = q.tem(1) ? numero("A", q, 1, 0, 1, kCoordenadaMaxima) : 0;
        if (f.altura == 0 && f.largura == 0) {
            f.altura = m_fmt.fonte.altura;
            f.largura = m_fmt.fonte.largura;
        }
        m_campo.fonte = f;
        return;
    }
    if (nome == "CF") {
        if (p.tem(0))
            m_fmt.fonte.nome = QChar::fromLatin1(p.texto(0)[0]).toUpper();
        if (p.tem(1) || p.tem(2)) {
            m_fmt.fonte.altura = p.tem(1) ? numero(nome, p, 1, 0, 1, kCoordenadaMaxima) : 0;
            m_fmt.fonte.largura = p.tem(2) ? numero(nome, p, 2, 0, 1, kCoordenadaMaxima) : 0;
        }
        return;
    }
    if (nome == "FH") {
        m_campo.hexa = params.isEmpty() ? '_' : params[0];
        return;
    }
    if (nome == "FB") {
        BlocoTexto b;
        b.largura = numero(nome, p, 0, 0, 0, kCoordenadaMaxima);
        b.linhas = numero(nome, p, 1, 1, 1, 9999);
        b.espacamento = numero(nome, p, 2, 0, -9999, 9999);
        if (p.tem(3)) {
            const char j = char(QChar::fromLatin1(p.texto(3)[0]).toUpper().toLatin1());
            if (j == 'L' || j == 'C' || j == 'R' || j == 'J')
                b.justificacao = j;
            else
                aviso(tr("^FB: justificação \"%1\" inválida")
                          .arg(QString::fromLatin1(p.texto(3))));
        }
        b.recuo = numero(nome, p, 4, 0, 0, 9999);
        m_campo.bloco = b;
        return;
    }
    if (nome == "FR") {
        m_campo.reverso = true;
        return;
    }
    if (nome == "GB" || nome == "GC" || nome == "GD") {
        m_campo.graficoComando = QLatin1Char('^') + QString::fromLatin1(nome);
        m_campo.graficoParametros = p;
        m_campo.barrasTipo = QChar();
        return;
    }
    if (nome == "BY") {
        m_fmt.modulo = numero(nome, p, 0, m_fmt.modulo, 1, 10);
        if (p.tem(1)) {
            const auto r = decimal(p.texto(1));
            if (r && *r >= 2.0 && *r <= 3.0)
                m_fmt.razao = *r;
            else
                aviso(tr("^BY: razão \"%1\" fora de 2.0..3.0")
                          .arg(QString::fromLatin1(p.texto(1))));
        }
        m_fmt.alturaBarras = numero(nome, p, 2, m_fmt.alturaBarras, 1, kCoordenadaMaxima);
        return;
    }
    if (nome.startsWith('B')) {
        m_campo.barrasTipo = QChar::fromLatin1(nome[1]);
        m_campo.barrasParametros = p;
        m_campo.graficoComando.clear();
        return;
    }
    if (nome == "PQ") {
        m_fmt.copias = numero(nome, p, 0, 1, 1, 99'999'999);
        return;
    }
}

QString Interpretador::decodificar(QByteArray bytes)
{
    if (m_campo.hexa) {
        const char ind = *m_campo.hexa;
        QByteArray saida;
        saida.reserve(bytes.size());
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            if (bytes[i] == ind) {
                auto hex = [](char c) {
                    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
                };
                if (i + 2 < bytes.size() && hex(bytes[i + 1]) && hex(bytes[i + 2])) {
                    saida.append(char(QByteArray::fromHex(bytes.mid(i + 1, 2)).at(0)));
                    i += 2;
                    continue;
                }
                aviso(tr("^FH: \"%1\" sem dois dígitos hexadecimais").arg(QLatin1Char(ind)));
            }
            saida.append(bytes[i]);
        }
        bytes = saida;
    }
    const char *tabela = m_imp.codigo == 28 ? "UTF-8" : m_imp.codigo == 27 ? "windows-1252" : "IBM850";
    QStringDecoder decodificador(tabela);
    if (!decodificador.isValid())
        return QString::fromLatin1(bytes);
    return decodificador.decode(bytes);
}

QTransform Interpretador::posicionar(Orientacao o, const QRectF &caixa, const QPointF &ancora) const
{
    const QTransform r = rotacao(o);
    QPointF desloc;
    if (m_campo.tipografica)
        desloc = m_campo.origem - r.map(ancora);
    else
        desloc = m_campo.origem - r.mapRect(caixa).topLeft();
    return r * QTransform::fromTranslate(desloc.x(), desloc.y());
}

void Interpretador::fecharCampo()
{
    if (!m_campo.graficoComando.isEmpty()) {
        desenharGrafico();
    } else if (!m_campo.barrasTipo.isNull()) {
        if (!m_campo.dados)
            aviso(tr("^B%1 sem ^FD").arg(m_campo.barrasTipo));
        else
            desenharBarras(decodificar(*m_campo.dados));
    } else if (m_campo.dados) {
        desenharTexto(decodificar(*m_campo.dados));
    }
    m_campo = Campo{};
}

void Interpretador::fecharEtiqueta()
{
    if (m_campo.dados || !m_campo.graficoComando.isEmpty() || !m_campo.barrasTipo.isNull()) {
        aviso(tr("campo sem ^FS no fim da etiqueta"));
        fecharCampo();
    }
    m_dentro = false;
    desenharEtiqueta();
}

// --- fonts of a field -------------------------------------------------------------------------

std::optional<FonteCampo> Interpretador::resolverFonte(const Fonte &f)
{
    Fontes *todas = fontes();
    FonteCampo r;
    const char nome = f.nome.toLatin1();
    const MatrizBitmap m = matrizBitmap(nome, m_dpi);
    int alturaPredef = 0, larguraPredef = 0;
    if (m.nome) {
        // bitmap fonts grow by whole multiples of their matrix; one size given sets both
        auto multiplo = [](int valor, int baseTam) {
            return std::clamp(int(std::lround(double(valor) / baseTam)), 1, 10);
        };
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
        r.sx = r.avancoFixo / r.face->avancoMono;
        r.sy = r.base / r.face->capitular; // capitals fill the cell above the baseline
        r.soMaiusculas = m.soMaiusculas;
        return r;
    }
    double h = f.altura, w = f.largura;
    if (matrizPredefinida(nome, alturaPredef, larguraPredef)) {
        const int my = h > 0 ? std::clamp(int(std::lround(h / alturaPredef)), 1, 10) : 0;
        const int mx = w > 0 ? std::clamp(int(std::lround(w / larguraPredef)), 1, 10) : 0;
        h = alturaPredef * (my ? my : (mx ? mx : 1));
        w = larguraPredef * (mx ? mx : (my ? my : 1));
    } else {
        if (nome != '0' && nome != '@')
            aviso(tr("fonte %1 não residente; desenhada como a fonte 0").arg(f.nome));
        if (h <= 0)
            h = w;
        if (w <= 0)
            w = h;
    }
    r.face = &todas->proporcional;
    if (!r.face->valida())
        return std::nullopt;
    r.altura = h;
    r.base = 0.75 * h;                      // the guide puts scalable baselines 3/4 down the cell
    r.sy = 0.73 * h / r.face->capitular;    // capitals leave a hair of the cell above them
    r.sx = w / r.face->unidades;            // width w: one em of the substitute font
    return r;
}

// --- text -------------------------------------------------------------------------------------

struct Letra {
    Face *face = nullptr;
    quint32 glifo = 0;
    double avanco = 0;
    bool espaco = false;
};

void Interpretador::desenharTexto(const QString &texto)
{
    Fonte pedida = m_campo.fonte.value_or(m_fmt.fonte);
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

    const QList<uint> cps = texto.toUcs4();
    const auto letras =
        std::count_if(cps.begin(), cps.end(), [](uint c) { return c >= 0x20 && c != 0x7f; });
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
        bool ultimaDoParagrafo = false;
    };
    std::vector<Linha> linhas;
    const BlocoTexto bloco = m_campo.bloco.value_or(BlocoTexto{});
    if (!m_campo.bloco || bloco.largura <= 0) {
        for (const auto &p : paragrafos)
            linhas.push_back({p, true});
    } else {
        for (const auto &p : paragrafos) {
            // greedy word wrap; a word wider than the line is broken between letters
            QList<Letra> atual;
            double larguraAtual = 0;
            auto disponivel = [&] { return bloco.largura - (linhas.empty() ? 0 : bloco.recuo); };
            auto quebrar = [&] {
                while (!atual.isEmpty() && atual.last().espaco)
                    atual.removeLast();
                linhas.push_back({atual, false});
                atual.clear();
                larguraAtual = 0;
            };
            qsizetype i = 0;
            while (i < p.size()) {
                if (p[i].espaco) {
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
                    quebrar();
                    continue;
                }
                atual.clear();
                larguraAtual = 0;
                // the word alone does not fit: as many letters as fit, at least one
                while (i < j) {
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
            linhas.push_back({atual, true});
        }
    }

    const double alturaLinha = fonte->altura + bloco.espacamento;
    const int maxLinhas = m_campo.bloco ? bloco.linhas : 1;
    const int visiveis = std::clamp<int>(int(linhas.size()), 1, maxLinhas);
    double larguraCaixa = 0;
    for (const Linha &l : linhas)
        larguraCaixa = std::max(larguraCaixa, largura(l.letras));
    if (m_campo.bloco && bloco.largura > 0)
        larguraCaixa = bloco.largura;

    QPainterPath caminho;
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
            const double sobra = larguraCaixa - w;
            x += bloco.justificacao == 'C' ? sobra / 2 : sobra;
        }
        for (const Letra &le : l.letras) {
            if (!le.espaco) {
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
    m_fmt.proxima = d.transformacao.map(fimDaLinha);
    m_fmt.desenhos.push_back(std::move(d));
}

// --- graphics ---------------------------------------------------------------------------------

void Interpretador::desenharGrafico()
{
    const QByteArray cmd = m_campo.graficoComando.mid(1).toLatin1();
    const Parametros &p = m_campo.graficoParametros;
    Desenho d;
    d.comando = m_campo.graficoComando;
    QPainterPath c;
    c.setFillRule(Qt::OddEvenFill);
    QByteArray cor;
    QRectF caixa;
    if (cmd == "GB") {
        const int t = numero(cmd, p, 2, 1, 1, kCoordenadaMaxima);
        const int w = std::max(t, numero(cmd, p, 0, t, 0, kCoordenadaMaxima));
        const int h = std::max(t, numero(cmd, p, 1, t, 0, kCoordenadaMaxima));
        const int r = numero(cmd, p, 4, 0, 0, 8);
        cor = p.texto(3);
        caixa = QRectF(0, 0, w, h);
        const QRectF dentro = caixa.adjusted(t, t, -t, -t);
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
        d.diagonal = Diagonal{w, h, t, esquerda};
    }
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
    if (m_area >= m_areaCampos) {
        aviso(tr("campos além do limite de área não foram desenhados"));
        return;
    }
    ZplBarrasEntrada e;
    e.tipo = m_campo.barrasTipo;
    const QString cmd = QStringLiteral("^B") + e.tipo;
    for (const QByteArray &s : m_campo.barrasParametros.itens) {
        // ZPL's sizes stop at 32000 dots: a larger number would only build a giant symbol
        const auto v = inteiro(s);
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
    const ZplBarrasSaida s = DesenharCodigoBarras(e);
    if (!s.aviso.isEmpty())
        aviso(cmd + QStringLiteral(": ") + s.aviso);
    if (s.imagem.isNull())
        return;
    if (qint64(s.imagem.width()) * s.imagem.height() > qint64(kLarguraMaxima) * kAlturaMaxima) {
        aviso(tr("%1: símbolo maior que a etiqueta máxima; não desenhado").arg(cmd));
        return;
    }
    Orientacao o = m_fmt.orientacao;
    if (!s.orientacao.isNull()) {
        if (const auto x = orientacaoDe(s.orientacao))
            o = *x;
    }
    QImage img = s.imagem.convertToFormat(QImage::Format_Grayscale8);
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
    const QPointF canto = m_campo.tipografica ? m_campo.origem - ancora : m_campo.origem;
    const QPoint posicao(int(std::lround(canto.x())), int(std::lround(canto.y())));
    // Only what the largest label can show is kept, within the label's and the text's budget.
    const QRect visivel =
        QRect(posicao, img.size()).intersected(QRect(0, 0, kLarguraMaxima, kAlturaMaxima));
    if (visivel.isEmpty())
        return;
    const qint64 pontos = qint64(visivel.width()) * visivel.height();
    if (m_fmt.pontosGuardados + pontos > m_pontosGuardados || m_area + pontos > m_areaCampos) {
        aviso(tr("campos além do limite de área não foram desenhados"));
        return;
    }
    m_fmt.pontosGuardados += pontos;
    m_area += pontos;
    Desenho d;
    d.comando = cmd;
    d.dados = texto;
    d.tinta = m_campo.reverso ? Tinta::Inversa : Tinta::Preta;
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
        return std::clamp(int(std::lround(std::min(mm, 1e6) * pontosPorMm)), 1, maximo);
    };
    const int largura = m_imp.largura.value_or(doOpcional(m_opcoes.larguraMm, kLarguraMaxima));
    const int altura = m_imp.comprimento.value_or(doOpcional(m_opcoes.alturaMm, kAlturaMaxima));
    std::vector<Desenho> desenhos = std::move(m_fmt.desenhos);
    m_fmt.desenhos.clear();
    if (m_pontos + qint64(largura) * altura > m_pontosTexto) {
        if (!m_avisoLimite)
            aviso(tr("etiquetas além de %1 milhões de pontos não foram desenhadas")
                      .arg(m_pontosTexto / 1'000'000));
        m_avisoLimite = true;
        return;
    }
    m_pontos += qint64(largura) * altura;

    ZplEtiqueta etq;
    etq.copias = m_fmt.copias;
    etq.imagem = QImage(largura, altura, QImage::Format_Grayscale8);
    etq.imagem.fill(255);
    const QRect etiqueta(0, 0, largura, altura);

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
            area = limites.toAlignedRect().adjusted(-1, -1, 1, 1).intersected(etiqueta);
            if (area.isEmpty() || (!d.diagonal && d.caminho.isEmpty()))
                continue;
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
                    const int passo =
                        g.altura > 1 ? int(std::lround(double(y) * folga / (g.altura - 1))) : 0;
                    const int x = origem.x() + (g.esquerda ? passo : folga - passo);
                    const int x0 = std::max(x, area.left());
                    const int x1 = std::min(x + g.espessura, area.right() + 1);
                    uchar *linha = mascara.scanLine(origem.y() + y - area.y());
                    if (x0 < x1)
                        std::fill_n(linha + (x0 - area.x()), x1 - x0, uchar(0));
                }
            } else {
                QPainter p(&mascara);
                p.setRenderHint(QPainter::Antialiasing, false); // a printer dot is on or off
                p.setTransform(d.transformacao * QTransform::fromTranslate(-area.x(), -area.y()));
                p.fillPath(d.caminho, Qt::black);
            }
        }
        int x0 = INT_MAX, y0 = INT_MAX, x1 = -1, y1 = -1;
        for (int y = 0; y < area.height(); ++y) {
            const uchar *m = mascara.constScanLine(y);
            uchar *l = etq.imagem.scanLine(area.y() + y) + area.x();
            for (int x = 0; x < area.width(); ++x) {
                if (m[x] >= 128)
                    continue;
                l[x] = d.tinta == Tinta::Preta ? 0 : d.tinta == Tinta::Branca ? 255 : uchar(l[x] < 128 ? 255 : 0);
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = y;
            }
        }
        ZplCampo c;
        c.comando = d.comando;
        c.dados = d.dados;
        if (x1 >= 0)
            c.tinta = QRect(area.x() + x0, area.y() + y0, x1 - x0 + 1, y1 - y0 + 1);
        etq.campos.append(c);
    }
    m_res.etiquetas.append(etq);
}

} // namespace

ZplResultado RenderizarZpl(const QByteArray &texto, const ZplOpcoes &opcoes)
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        ZplResultado r;
        r.avisos.append(QCoreApplication::translate("ZplRenderer",
                                                    "desenho de ZPL requer uma QGuiApplication"));
        return r;
    }
    return Interpretador(texto, opcoes).executar();
}

int DpiDaResolucao(const QString &codigo)
{
    const QString c = codigo.trimmed();
    if (c == QLatin1String("2"))
        return 300;
    if (c == QLatin1String("3"))
        return 600;
    return 203;
}

bool EhZpl(const QByteArray &texto)
{
    return texto.contains("^XA") || texto.contains("^xa");
}

} // namespace labels
