#include "labels/ZplBarcodes.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <zint.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <vector>

// The notes below keep the translation context "ZplCodigoBarras", under which translations/*.ts
// hold them.

namespace labels {
namespace {

struct LiberaSimbolo {
    void operator()(zint_symbol *s) const { ZBarcode_Delete(s); }
};
using Simbolo = std::unique_ptr<zint_symbol, LiberaSimbolo>;

// How zint's modules become dots.
enum class Desenho {
    Linear,         // bars of 1..4 modules, each module larguraModulo dots
    DuasLarguras,   // narrow and wide elements: ^BY ratio for the wide ones
    Ean,            // Linear, with guard bars longer and the digits laid out around them
    Matriz,         // square modules of a given size (QR, Data Matrix)
    Empilhado,      // rows of a given height (PDF417)
};

// What zint is asked to draw and how the result is laid out.
struct Pedido {
    int simbologia = 0;
    int modoEntrada = DATA_MODE;
    int opcao1 = -1;
    int opcao2 = 0;
    int opcao3 = 0;
    QByteArray dados;
    Desenho desenho = Desenho::Linear;
    int modulo = 2;          // dots per module (width; and height for Matriz)
    int larguraLarga = 6;    // dots of a wide element (DuasLarguras)
    int altura = 10;         // bar height (linear) or row height (Empilhado), dots
    bool linha = false;      // interpretation line
    bool linhaAcima = false;
    QString texto;           // interpretation line; empty: zint's own text
    QString lido;            // what a scanner reads; empty: the data
    QStringList avisos;
};

QString parametro(const ZplBarcodeInput &e, int i)
{
    return i < e.parametros.size() ? e.parametros.at(i).trimmed() : QString();
}

// No label is longer than ZPL's 32000 dots; a symbol past that is refused, not allocated.
constexpr int kMaiorDimensao = 32000;

// A whole number; anything else gives `padrao`. A NUL is refused by hand: QString::toLongLong
// would end the number there and read "9\0x" as 9. Beyond ZPL's ±32000 the number stops just
// past it, so that a symbol built on it is refused as too large instead of wrapping an int.
int parametroInt(const ZplBarcodeInput &e, int i, int padrao)
{
    const QString p = parametro(e, i);
    if (p.contains(QChar(0)))
        return padrao;
    bool ok = false;
    const qlonglong v = p.toLongLong(&ok);
    return ok ? int(std::clamp<qlonglong>(v, -kMaiorDimensao - 1, kMaiorDimensao + 1)) : padrao;
}

bool parametroSN(const ZplBarcodeInput &e, int i, bool padrao)
{
    const QString p = parametro(e, i).toUpper();
    if (p.startsWith('Y'))
        return true;
    if (p.startsWith('N'))
        return false;
    return padrao;
}

int alturaDoComando(const ZplBarcodeInput &e, int i)
{
    const int h = parametroInt(e, i, 0);
    return h > 0 ? h : std::clamp(e.alturaPadrao, 1, kMaiorDimensao + 1);
}

bool soDigitos(const QString &s)
{
    return !s.isEmpty() &&
           std::all_of(s.begin(), s.end(), [](QChar c) { return c >= '0' && c <= '9'; });
}

// Mod 10 check digit of GS1 (weights 3 and 1 from the right), used by ^BC's UCC options.
QChar digitoMod10(const QString &digitos)
{
    int soma = 0;
    for (qsizetype i = 0; i < digitos.size(); ++i) {
        const int d = digitos.at(digitos.size() - 1 - i).digitValue();
        soma += (i % 2 == 0) ? 3 * d : d;
    }
    return QChar('0' + (10 - soma % 10) % 10);
}

// GS1 element strings split at their FNC1 separators, in zint's bracketed form. Only the first
// two digits of each piece go in brackets: zint decides the separators from those alone, and
// GS1NOCHECK_MODE lets the rest through as the printer would.
QByteArray emColchetes(const QStringList &pedacos)
{
    QByteArray r;
    for (const QString &p : pedacos) {
        if (p.isEmpty())
            continue;
        const QByteArray b = p.toLatin1();
        r += '[' + b.left(2) + ']' + b.mid(2);
    }
    return r;
}

// Pieces after which GS1 needs no separator; a FNC1 written there is not kept by zint.
bool comprimentoPredefinido(const QString &pedaco)
{
    static const QStringList prefixos = {"00", "01", "02", "03", "04", "11", "12", "13", "14",
                                         "15", "16", "17", "18", "19", "20", "31", "32", "33",
                                         "34", "35", "36", "41"};
    return prefixos.contains(pedaco.left(2));
}

void gs1(Pedido &p, const QStringList &pedacos, const QString &comando)
{
    p.simbologia = p.simbologia ? p.simbologia : BARCODE_GS1_128;
    p.modoEntrada = GS1_MODE | GS1NOCHECK_MODE;
    p.dados = emColchetes(pedacos);
    p.lido = pedacos.join(QChar(0x1d));
    for (qsizetype i = 0; i + 1 < pedacos.size(); ++i)
        if (comprimentoPredefinido(pedacos.at(i)))
            //: %1 is the bar code command; %2 the element string before the FNC1
            p.avisos << QCoreApplication::translate(
                            "ZplCodigoBarras",
                            "%1: FNC1 após \"%2\" não é necessário em GS1 e foi omitido")
                            .arg(comando, pedacos.at(i));
}

// ^BC's field data in mode N: the printer's invocation codes (">" and a character) start and
// switch subsets and insert function characters.
void code128ModoN(Pedido &p, const QString &dados, bool checkUcc)
{
    enum Subconjunto { A, B, C } sub = B;
    QString texto;
    QStringList pedacos;     // split at FNC1
    bool fnc1Inicio = false;
    bool fnc1Meio = false;
    bool subconjuntos = false;   // a subset chosen by the data, which zint 2.11 cannot follow
    QStringList ignorados;
    QString atual;

    auto caractere = [&](QChar c) {
        texto += c;
        atual += c;
    };
    for (qsizetype i = 0; i < dados.size(); ++i) {
        const QChar c = dados.at(i);
        if (c != '>' || i + 1 >= dados.size()) {
            caractere(c);
            continue;
        }
        const char cod = dados.at(++i).toLatin1();
        // ">0", ">=" and ">1" are values 30, 94 and 95: a character in A and B, digits in C.
        auto valor = [&](const QString &emC, QChar emA, QChar emB) {
            if (sub == C) {
                texto += emC;
                atual += emC;
            } else {
                caractere(sub == A ? emA : emB);
            }
        };
        switch (cod) {
        case '<': caractere('>'); break;
        case '0': valor(QStringLiteral("30"), '>', '>'); break;
        case '=': valor(QStringLiteral("94"), QChar(0x1e), '~'); break;
        case '1': valor(QStringLiteral("95"), QChar(0x1f), QChar(0x7f)); break;
        case '9': sub = A; subconjuntos = true; break;
        case ':':
            if (i > 1 || sub != B)
                subconjuntos = true;
            sub = B;
            break;
        case ';':
        case '5': sub = C; subconjuntos = true; break;
        case '6':
            if (sub == B) {
                ignorados << QStringLiteral("FNC4");
            } else {
                sub = B;
                subconjuntos = true;
            }
            break;
        case '7':
            if (sub == A) {
                ignorados << QStringLiteral("FNC4");
            } else {
                sub = A;
                subconjuntos = true;
            }
            break;
        case '8':
            if (texto.isEmpty() && pedacos.isEmpty()) {
                fnc1Inicio = true;
            } else {
                fnc1Meio = true;
                pedacos << atual;
                atual.clear();
            }
            break;
        case '2': ignorados << QStringLiteral("FNC3"); break;
        case '3': ignorados << QStringLiteral("FNC2"); break;
        case '4': ignorados << QStringLiteral("SHIFT"); break;
        default:  caractere('>'); caractere(QChar::fromLatin1(cod)); break;
        }
    }
    pedacos << atual;

    if (checkUcc) {
        const QString d = pedacos.join(QString());
        if (soDigitos(d)) {
            pedacos.last() += digitoMod10(d);
            texto += pedacos.last().back();
        } else {
            p.avisos << QCoreApplication::translate(
                "ZplCodigoBarras", "^BC: dígito de controle UCC só para dados numéricos");
        }
    }
    if (!ignorados.isEmpty())
        //: %1 lists function characters (FNC2, FNC3, FNC4, SHIFT)
        p.avisos << QCoreApplication::translate("ZplCodigoBarras", "^BC: %1 não reproduzido(s)")
                        .arg(ignorados.join(QStringLiteral(", ")));
    p.texto = texto;
    const QString avisoSubconjuntos =
        QCoreApplication::translate("ZplCodigoBarras",
                                    "^BC: subconjuntos escolhidos pelo libzint, não pelos "
                                    "códigos de invocação; os dados são os mesmos");
    if (fnc1Inicio) {
        // zint packs GS1-128 its own way: the printer's only when the data is all subset C
        gs1(p, pedacos, QStringLiteral("^BC"));
        if (!(dados.startsWith(QStringLiteral(">;")) && soDigitos(pedacos.join(QString()))))
            p.avisos << avisoSubconjuntos;
        return;
    }
    if (fnc1Meio)
        p.avisos << QCoreApplication::translate("ZplCodigoBarras",
                                                "^BC: FNC1 fora do início não reproduzido");
    const QString tudo = pedacos.join(QString());
    p.dados = tudo.toUtf8();
    p.modoEntrada = UNICODE_MODE;
    p.lido = tudo;
    // Without subset codes the printer stays in B, as BARCODE_CODE128B does; a lone start C on
    // an even run of digits is what zint's own choice gives too.
    const bool soC = dados.startsWith(QStringLiteral(">;")) && soDigitos(tudo) &&
                     tudo.size() % 2 == 0 && dados.count('>') == 1;
    if (!subconjuntos) {
        p.simbologia = BARCODE_CODE128B;
    } else {
        p.simbologia = BARCODE_CODE128;
        if (!soC)
            p.avisos << avisoSubconjuntos;
    }
}

// ^BC mode D: AIs in parentheses (or none), spaces and parentheses dropped from the symbol,
// the check digit of SSCC and GTIN added when left out.
void code128ModoD(Pedido &p, QString dados)
{
    dados.remove(QStringLiteral(">8"));
    QStringList pedacos;
    QString texto;
    if (dados.contains('(')) {
        const QStringList partes = dados.split('(', Qt::SkipEmptyParts);
        for (const QString &parte : partes) {
            const qsizetype fim = parte.indexOf(')');
            QString ai = parte.left(fim).remove(' ');
            QString escrito = parte.mid(fim + 1);
            QString valor = QString(escrito).remove(' ');
            if ((ai == QStringLiteral("00") && valor.size() == 17 && soDigitos(valor)) ||
                ((ai == QStringLiteral("01") || ai == QStringLiteral("02")) &&
                 valor.size() == 13 && soDigitos(valor))) {
                valor += digitoMod10(valor);
                escrito += valor.back();
            }
            texto += '(' + ai + ')' + escrito;
            if (pedacos.isEmpty() || !comprimentoPredefinido(pedacos.last()))
                pedacos << ai + valor;
            else
                pedacos.last() += ai + valor;
        }
    } else {
        texto = dados;
        pedacos << QString(dados).remove(' ');
    }
    p.texto = texto;
    gs1(p, pedacos, QStringLiteral("^BC"));
}

void code128(Pedido &p, const ZplBarcodeInput &e)
{
    p.altura = alturaDoComando(e, 1);
    p.linha = parametroSN(e, 2, true);
    p.linhaAcima = parametroSN(e, 3, false);
    const bool checkUcc = parametroSN(e, 4, false);
    const QString modo = parametro(e, 5).toUpper();
    if (modo.startsWith('U')) {
        QString d;
        for (QChar c : e.dados)
            if (c.isDigit())
                d += c;
        d = d.left(19).leftJustified(19, '0');
        d += digitoMod10(d);
        p.texto = d;
        gs1(p, {d}, QStringLiteral("^BC"));
    } else if (modo.startsWith('D')) {
        code128ModoD(p, e.dados);
    } else if (modo.startsWith('A')) {
        if (e.dados.startsWith(QStringLiteral(">8"))) {
            code128ModoN(p, e.dados, checkUcc);
            return;
        }
        QString d = e.dados;
        if (checkUcc && soDigitos(d))
            d += digitoMod10(d);
        p.simbologia = BARCODE_CODE128;
        p.modoEntrada = UNICODE_MODE;
        p.dados = d.toUtf8();
        p.texto = d;
        p.lido = d;
    } else {
        code128ModoN(p, e.dados, checkUcc);
    }
}

void ean13(Pedido &p, const ZplBarcodeInput &e)
{
    p.desenho = Desenho::Ean;
    p.altura = alturaDoComando(e, 1);
    p.linha = parametroSN(e, 2, true);
    p.linhaAcima = parametroSN(e, 3, false);
    // The printer takes exactly 12 digits, padding on the left, and adds the check digit.
    QString d = e.dados.trimmed();
    if (d.size() > 12) {
        p.avisos << QCoreApplication::translate(
            "ZplCodigoBarras", "^BE: dados com mais de 12 dígitos; usados os 12 primeiros");
        d = d.left(12);
    }
    d = d.rightJustified(12, '0');
    p.simbologia = BARCODE_EANX;
    p.dados = d.toLatin1();
}

void interleaved2de5(Pedido &p, const ZplBarcodeInput &e)
{
    p.desenho = Desenho::DuasLarguras;
    p.altura = alturaDoComando(e, 1);
    p.linha = parametroSN(e, 2, true);
    p.linhaAcima = parametroSN(e, 3, false);
    p.simbologia = BARCODE_C25INTER;
    p.opcao2 = parametroSN(e, 4, false) ? 1 : 0;
    p.dados = e.dados.toLatin1();
}

void code39(Pedido &p, const ZplBarcodeInput &e)
{
    p.desenho = Desenho::DuasLarguras;
    p.simbologia = BARCODE_CODE39;
    p.opcao2 = parametroSN(e, 1, false) ? 1 : 0;
    p.altura = alturaDoComando(e, 2);
    p.linha = parametroSN(e, 3, true);
    p.linhaAcima = parametroSN(e, 4, false);
    p.dados = e.dados.toLatin1();
}

void qrCode(Pedido &p, const ZplBarcodeInput &e)
{
    p.desenho = Desenho::Matriz;
    p.simbologia = BARCODE_QRCODE;
    if (parametroInt(e, 1, 2) == 1)
        p.avisos << QCoreApplication::translate("ZplCodigoBarras",
                                                "^BQ: modelo 1 desenhado como modelo 2");
    const int padrao = e.dpi >= 600 ? 6 : e.dpi >= 300 ? 3 : 2;
    p.modulo = std::clamp(parametroInt(e, 2, padrao), 1, 10);
    QString nivel = parametro(e, 3).toUpper().left(1);
    // "QA," or "HM,N..." before the data: error correction, then automatic or manual input.
    QString d = e.dados;
    if (d.size() >= 3 && QStringLiteral("HQML").contains(d.at(0).toUpper()) &&
        QStringLiteral("AM").contains(d.at(1).toUpper()) && d.at(2) == ',') {
        nivel = d.at(0).toUpper();
        const bool manual = d.at(1).toUpper() == 'M';
        d = d.mid(3);
        if (manual && !d.isEmpty()) {
            const QChar modo = d.at(0).toUpper();
            if (modo == 'B' && d.size() >= 5 && soDigitos(d.mid(1, 4)))
                d = d.mid(5).left(d.mid(1, 4).toInt());
            else if (modo == 'N' || modo == 'A' || modo == 'K')
                d = d.mid(1);
            p.avisos << QCoreApplication::translate(
                "ZplCodigoBarras", "^BQ: modo de entrada manual; modos escolhidos pelo libzint");
        }
    } else if (d.size() >= 1 && d.at(0).toUpper() == 'D') {
        p.avisos << QCoreApplication::translate("ZplCodigoBarras",
                                                "^BQ: modo misto (D) não reproduzido");
    } else {
        p.avisos << QCoreApplication::translate(
            "ZplCodigoBarras", "^BQ: dados sem o prefixo de correção e modo (ex.: \"QA,\")");
    }
    const QString niveis = QStringLiteral("LMQH");
    const qsizetype n = niveis.indexOf(nivel.isEmpty() ? QStringLiteral("Q") : nivel);
    p.opcao1 = n < 0 ? 3 : int(n) + 1;
    p.dados = d.toUtf8();
    p.lido = d;
}

// The ECC 200 size of zint's option_2 with these rows and columns (0 when there is none).
int tamanhoDataMatrix(int linhas, int colunas, bool exato)
{
    struct Tamanho { int indice, linhas, colunas; };
    static const std::vector<Tamanho> tamanhos = [] {
        std::vector<Tamanho> t;
        for (int i = 1; i <= 30; ++i) {
            Simbolo s(ZBarcode_Create());
            s->symbology = BARCODE_DATAMATRIX;
            s->option_2 = i;
            if (ZBarcode_Encode(s.get(), reinterpret_cast<const unsigned char *>("1"), 1) < ZINT_ERROR)
                t.push_back({i, s->rows, s->width});
        }
        std::sort(t.begin(), t.end(), [](const Tamanho &a, const Tamanho &b) {
            return a.linhas * a.colunas < b.linhas * b.colunas;
        });
        return t;
    }();
    for (const Tamanho &t : tamanhos)
        if (exato ? (t.linhas == linhas && t.colunas == colunas)
                  : (t.linhas >= linhas && t.colunas >= colunas))
            return t.indice;
    return 0;
}

void dataMatrix(Pedido &p, const ZplBarcodeInput &e)
{
    p.desenho = Desenho::Matriz;
    p.simbologia = BARCODE_DATAMATRIX;
    p.modulo = parametroInt(e, 1, 0);
    const int qualidade = parametroInt(e, 2, 0);
    if (qualidade != 200)
        p.avisos << QCoreApplication::translate("ZplCodigoBarras",
                                                "^BX: qualidade %1 desenhada como ECC 200")
                        .arg(qualidade);
    const int colunas = parametroInt(e, 3, 0);
    const int linhas = parametroInt(e, 4, 0);
    if (colunas > 0 || linhas > 0) {
        int t = tamanhoDataMatrix(linhas, colunas, true);
        if (t == 0) {
            t = tamanhoDataMatrix(linhas, colunas, false);
            p.avisos << QCoreApplication::translate(
                            "ZplCodigoBarras",
                            "^BX: %1 linhas x %2 colunas não é um tamanho ECC 200")
                            .arg(linhas)
                            .arg(colunas);
        }
        p.opcao2 = t;
    }
    p.opcao3 = parametroInt(e, 7, 1) == 2 ? 0 : DM_SQUARE;

    // Escape sequences of the field data: FNC1, a character by its decimal code.
    const QString g = parametro(e, 6);
    const QChar esc = g.isEmpty() ? QChar('~') : g.at(0);
    QStringList pedacos;
    QString atual;
    bool gs1Inicio = false;
    const QString &d = e.dados;
    for (qsizetype i = 0; i < d.size(); ++i) {
        if (d.at(i) != esc || i + 1 >= d.size()) {
            atual += d.at(i);
            continue;
        }
        const QChar c = d.at(++i);
        if (c == esc) {
            atual += esc;
        } else if (c == '1') {
            if (i == 1) {
                gs1Inicio = true;
            } else {
                pedacos << atual;
                atual.clear();
            }
        } else if ((c == 'd' || c == 'D') && i + 3 < d.size() && soDigitos(d.mid(i + 1, 3))) {
            atual += QChar(d.mid(i + 1, 3).toInt());
            i += 3;
        } else {
            //: %1 is an escape sequence of the field data, such as ~X
            p.avisos << QCoreApplication::translate("ZplCodigoBarras",
                                                    "^BX: sequência %1 não reproduzida")
                            .arg(QString(esc) + c);
        }
    }
    pedacos << atual;
    if (gs1Inicio) {
        p.simbologia = BARCODE_DATAMATRIX;
        gs1(p, pedacos, QStringLiteral("^BX"));
        return;
    }
    const QString tudo = pedacos.join(QChar(0x1d));
    p.dados = tudo.toUtf8();
    p.lido = tudo;
}

void pdf417(Pedido &p, const ZplBarcodeInput &e)
{
    p.desenho = Desenho::Empilhado;
    p.simbologia = parametroSN(e, 5, false) ? BARCODE_PDF417COMP : BARCODE_PDF417;
    p.altura = alturaDoComando(e, 1);
    p.opcao1 = std::clamp(parametroInt(e, 2, 0), 0, 8);
    p.opcao2 = std::clamp(parametroInt(e, 3, 0), 0, 30);
    const int linhas = parametroInt(e, 4, 0);
    p.opcao3 = linhas >= 3 ? std::min(linhas, 90) : 0;
    p.dados = e.dados.toUtf8();
    p.lido = e.dados;
}

// A zint rectangle in module units.
struct Retangulo {
    int x, y, largura, altura;
};

// The printer's interpretation line grows with the module width (the guide names OCR-B or font A
// by module size); DejaVu Sans Mono ten dots high per module is about that size.
QFont fonteDaLinha(int modulo)
{
    QFont f(QStringLiteral("DejaVu Sans Mono"));
    f.setStyleHint(QFont::Monospace);
    f.setPixelSize(std::max(10, 10 * modulo));
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

// A symbol no larger than ZPL's 32000 dots a side (above), nor than the largest label
// (4000 x 8000 dots) could hold.
constexpr qint64 kMaiorArea = qint64(4000) * 8000;

QImage imagemBranca(int largura, int altura)
{
    if (largura > kMaiorDimensao || altura > kMaiorDimensao ||
        qint64(std::max(1, largura)) * std::max(1, altura) > kMaiorArea)
        return {};
    QImage img(std::max(1, largura), std::max(1, altura), QImage::Format_Grayscale8);
    img.fill(255);
    return img;
}

// Lays out the bars of a linear symbol: element widths in dots, at x from 0.
std::vector<std::pair<int, int>> barrasEmPontos(const std::vector<Retangulo> &rets,
                                                const Pedido &p)
{
    auto pontos = [&](int modulos) {
        if (p.desenho == Desenho::DuasLarguras)
            return modulos > 1 ? p.larguraLarga : p.modulo;
        return modulos * p.modulo;
    };
    std::vector<std::pair<int, int>> barras;   // x, width in dots
    int x = 0;
    int fimAnterior = 0;
    for (const Retangulo &r : rets) {
        if (r.x > fimAnterior)
            x += pontos(r.x - fimAnterior);
        const int w = pontos(r.largura);
        barras.emplace_back(x, w);
        x += w;
        fimAnterior = r.x + r.largura;
    }
    return barras;
}

ZplBarcodeOutput desenhar(const Pedido &p, const std::vector<Retangulo> &rets,
                        const zint_symbol &s)
{
    ZplBarcodeOutput saida;
    const QString textoZint = QString::fromUtf8(reinterpret_cast<const char *>(s.text));
    const QString texto = p.texto.isEmpty() ? textoZint : p.texto;

    if (p.desenho == Desenho::Matriz || p.desenho == Desenho::Empilhado) {
        const int mx = p.modulo;
        int linhasZint = 1;
        int alturaZint = 1;
        for (const Retangulo &r : rets)
            alturaZint = std::max(alturaZint, r.y + r.altura);
        if (p.desenho == Desenho::Empilhado)
            linhasZint = std::max(1, alturaZint / std::max(1, s.rows));
        const int my = p.desenho == Desenho::Matriz ? mx : p.altura;
        const int larguraImg = s.width * mx;
        const int alturaImg = p.desenho == Desenho::Matriz ? alturaZint * my : s.rows * my;
        QImage img = imagemBranca(larguraImg, alturaImg);
        if (img.isNull())
            return saida;
        QPainter pintor(&img);
        for (const Retangulo &r : rets) {
            const int y0 = (r.y / linhasZint) * my;
            const int y1 = ((r.y + r.altura + linhasZint - 1) / linhasZint) * my;
            pintor.fillRect(r.x * mx, y0, r.largura * mx, y1 - y0, Qt::black);
        }
        pintor.end();
        saida.imagem = img;
        saida.topoBarras = 0;
        saida.alturaBarras = alturaImg;
        return saida;
    }

    const std::vector<std::pair<int, int>> barras = barrasEmPontos(rets, p);
    const int larguraBarras = barras.empty() ? 0 : barras.back().first + barras.back().second;
    int alturaMin = INT_MAX;
    for (const Retangulo &r : rets)
        alturaMin = std::min(alturaMin, r.altura);

    const QFont fonte = fonteDaLinha(p.modulo);
    const QFontMetrics fm(fonte);
    const int folga = std::max(1, p.modulo);
    const int alturaTexto = p.linha ? fm.ascent() + fm.descent() : 0;
    const bool ean = p.desenho == Desenho::Ean;
    // EAN-13: the first digit stands left of the bars, the others under the two halves.
    const int margemEsq = (ean && p.linha) ? fm.horizontalAdvance(QChar('0')) + folga : 0;
    const int descida = ean ? 5 * p.modulo : 0;
    const int larguraTexto = p.linha && !ean ? fm.horizontalAdvance(texto) : 0;
    const int larguraImg = std::max(margemEsq + larguraBarras, larguraTexto);
    const int topo = (p.linha && p.linhaAcima) ? alturaTexto + folga : 0;
    int alturaImg = topo + p.altura + descida;
    if (p.linha && !p.linhaAcima)
        alturaImg = std::max(alturaImg, topo + p.altura + folga + alturaTexto);

    QImage img = imagemBranca(larguraImg, alturaImg);
    if (img.isNull())
        return saida;
    QPainter pintor(&img);
    for (size_t i = 0; i < barras.size(); ++i) {
        const bool guarda = ean && rets[i].altura > alturaMin;
        pintor.fillRect(margemEsq + barras[i].first, topo, barras[i].second,
                        p.altura + (guarda ? descida : 0), Qt::black);
    }
    if (p.linha) {
        pintor.setFont(fonte);
        pintor.setPen(Qt::black);
        const int yBase = p.linhaAcima ? fm.ascent() : topo + p.altura + folga + fm.ascent();
        if (ean && texto.size() == 13) {
            auto centrado = [&](const QString &t, int modIni, int modFim) {
                const int cx = margemEsq + (modIni + modFim) * p.modulo / 2;
                pintor.drawText(cx - fm.horizontalAdvance(t) / 2, yBase, t);
            };
            pintor.drawText(0, yBase, texto.left(1));
            centrado(texto.mid(1, 6), 3, 45);
            centrado(texto.mid(7, 6), 50, 92);
        } else {
            const int x = std::max(0, (larguraBarras - larguraTexto) / 2);
            pintor.drawText(x, yBase, texto);
        }
    }
    pintor.end();
    saida.imagem = img;
    saida.topoBarras = topo;
    saida.alturaBarras = p.altura;
    return saida;
}

} // namespace

ZplBarcodeOutput drawBarcode(const ZplBarcodeInput &entrada)
{
    ZplBarcodeOutput saida;
    const QString orientacao = parametro(entrada, 0).toUpper();
    if (!orientacao.isEmpty() && QStringLiteral("NRIB").contains(orientacao.at(0)))
        saida.orientacao = orientacao.at(0);

    Pedido p;
    p.modulo = std::clamp(entrada.larguraModulo, 1, 10);
    const double razao = std::clamp(entrada.razao, 2.0, 3.0);
    p.larguraLarga = std::max(p.modulo + 1, int(std::lround(razao * p.modulo)));
    const QString comando = QStringLiteral("^B") + entrada.tipo;
    switch (entrada.tipo.toUpper().toLatin1()) {
    case 'C': code128(p, entrada); break;
    case 'E': ean13(p, entrada); break;
    case '2': interleaved2de5(p, entrada); break;
    case '3': code39(p, entrada); break;
    case 'Q': qrCode(p, entrada); break;
    case 'X': dataMatrix(p, entrada); break;
    case '7': pdf417(p, entrada); break;
    default:
        saida.aviso = QCoreApplication::translate("ZplCodigoBarras",
                                                  "%1: código de barras não suportado")
                          .arg(comando);
        return saida;
    }
    if (p.dados.isEmpty()) {
        p.avisos << QCoreApplication::translate("ZplCodigoBarras", "%1: sem dados").arg(comando);
        saida.aviso = p.avisos.join(QStringLiteral("; "));
        return saida;
    }

    Simbolo s(ZBarcode_Create());
    s->symbology = p.simbologia;
    s->input_mode = p.modoEntrada;
    s->option_1 = p.opcao1;
    s->option_2 = p.opcao2;
    s->option_3 = p.opcao3;
    s->show_hrt = 0;
    s->output_options = BARCODE_NO_QUIET_ZONES;
    s->scale = 0.5f;   // one vector unit per module
    const int rc = ZBarcode_Encode_and_Buffer_Vector(
        s.get(), reinterpret_cast<const unsigned char *>(p.dados.constData()),
        int(p.dados.size()), 0);
    if (rc != 0)
        p.avisos << comando + QStringLiteral(": ") + QString::fromLatin1(s->errtxt);
    if (rc >= ZINT_ERROR || !s->vector) {
        saida.aviso = p.avisos.join(QStringLiteral("; "));
        return saida;
    }

    std::vector<Retangulo> rets;
    for (const zint_vector_rect *r = s->vector->rectangles; r; r = r->next)
        rets.push_back({int(std::lround(r->x)), int(std::lround(r->y)),
                        int(std::lround(r->width)), int(std::lround(r->height))});
    std::sort(rets.begin(), rets.end(), [](const Retangulo &a, const Retangulo &b) {
        return a.y != b.y ? a.y < b.y : a.x < b.x;
    });

    if (p.desenho == Desenho::Matriz && p.modulo <= 0) {
        // ^BX with no element size: the ^BY height is the symbol's approximate height.
        p.modulo = std::max(1, entrada.alturaPadrao / std::max(1, s->rows));
    }

    ZplBarcodeOutput desenho = desenhar(p, rets, *s);
    desenho.orientacao = saida.orientacao;
    desenho.dadosCodificados = p.lido;
    if (desenho.dadosCodificados.isEmpty()) {
        // zint's text, less Code 39's start and stop characters that no scanner reports
        desenho.dadosCodificados = QString::fromUtf8(reinterpret_cast<const char *>(s->text));
        if (p.simbologia == BARCODE_CODE39)
            desenho.dadosCodificados.remove('*');
    }
    if (desenho.imagem.isNull())
        p.avisos << QCoreApplication::translate("ZplCodigoBarras",
                                                "%1: símbolo maior que %2 pontos")
                        .arg(comando, QString::number(kMaiorDimensao));
    desenho.aviso = p.avisos.join(QStringLiteral("; "));
    return desenho;
}

} // namespace labels
