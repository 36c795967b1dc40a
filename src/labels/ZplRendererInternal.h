#pragma once

// The ZPL renderer's interpreter, shared by its three parts: the commands (ZplRenderer.cpp), the
// fonts and text fields (ZplRendererText.cpp), and the graphics, bar codes and label image
// (ZplRendererGraphics.cpp). Not for use outside the renderer.

#include "labels/ZplRenderer.h"

#include <QCoreApplication>
#include <QHash>
#include <QPainterPath>
#include <QRawFont>
#include <QSet>
#include <QTransform>

#include <algorithm>
#include <optional>
#include <vector>

namespace labels::zpl {

// Limits that keep any input, however wrong, within a preview's time and memory.
inline constexpr int kLarguraMaxima = 4000;                 // dots, ^PW and the default size
inline constexpr int kAlturaMaxima = 8000;                  // dots, ^LL and the default size
inline constexpr qint64 kPontosMaximosTexto = 128'000'000;  // all label images of one text
inline constexpr qint64 kAreaMaximaCampos = 512'000'000;    // dots drawn by all fields of one text
inline constexpr qint64 kPontosGuardados = 64'000'000;      // bar-code dots a label holds until drawn
inline constexpr int kLetrasMaximas = 20'000;               // letters of all text fields of a label
inline constexpr int kDadosMaximos = 3072;                  // bytes of one ^FD, as on the printer
inline constexpr int kCoordenadaMaxima = 32000;             // ZPL's range for positions and sizes
inline constexpr int kAvisosMaximos = 200;

enum class Orientacao { N, R, I, B };

std::optional<Orientacao> orientacaoDe(QChar c);
// Rotation about the origin, in label coordinates (y down): R turns a quarter clockwise.
QTransform rotacao(Orientacao o);
int graus(Orientacao o);

// ---------------------------------------------------------------------------------------------
// Fonts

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

Parametros separar(const QByteArray &s, char delimitador);
// A whole number, or nothing when the text is not one; huge values saturate.
std::optional<qint64> inteiro(const QByteArray &bruto);
std::optional<double> decimal(const QByteArray &bruto);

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
    Interpretador(const QByteArray &texto, const ZplOptions &opcoes) : m_opcoes(opcoes)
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

    ZplResult executar();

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
    ZplOptions m_opcoes;
    int m_dpi = 203;
    bool m_dentro = false;
    Campo m_campo;
    ZplResult m_res;
    qint64 m_pontos = 0;
    qint64 m_area = 0;
    const qint64 m_pontosTexto = std::min(m_opcoes.limites.pontosTexto, kPontosMaximosTexto);
    const qint64 m_areaCampos = std::min(m_opcoes.limites.areaCampos, kAreaMaximaCampos);
    const qint64 m_pontosGuardados = std::min(m_opcoes.limites.pontosGuardados, kPontosGuardados);
    bool m_avisoLimite = false;
    QSet<QString> m_naoSuportados; // naoSuportados of m_res, to look up
};

} // namespace labels::zpl
