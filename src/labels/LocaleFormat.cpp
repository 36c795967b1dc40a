/*
 * Turns numbers and dates into text with fixed separators. FormatFloat works in passes: parse
 * splits the picture into tokens, a count of the placeholders sets the decimals and the minimum
 * digits, the value is rounded to that many decimals, and a last walk over the tokens writes
 * digits and literals in picture order. A picture without tokens hands the number to FloatToStr.
 */
#include "labels/LocaleFormat.h"

#include <QList>
#include <cmath>

namespace labels {
namespace {

struct Token {
    enum Kind { Zero, Hash, Point, Literal } kind;
    QString text;
};

// The first section of a picture (up to ";"), split into placeholders and literal text.
QList<Token> parse(const QString &formato, bool &milhar)
{
    QList<Token> tokens;
    milhar = false;
    bool ponto = false;
    for (qsizetype i = 0; i < formato.size(); ++i) {
        const QChar c = formato.at(i);
        if (c == u';')
            break;
        if (c == u'\'' || c == u'"') {
            // Quoted text is taken whole, so a ";" or "0" inside it is literal; an unclosed quote
            // runs to the end of the picture.
            const qsizetype fim = formato.indexOf(c, i + 1);
            const qsizetype ate = fim < 0 ? formato.size() : fim;
            tokens.append(Token{Token::Literal, formato.mid(i + 1, ate - i - 1)});
            i = ate;
        } else if (c == u'0') {
            tokens.append(Token{Token::Zero, {}});
        } else if (c == u'#') {
            tokens.append(Token{Token::Hash, {}});
        } else if (c == u'.' && !ponto) {
            ponto = true;
            tokens.append(Token{Token::Point, {}});
        } else if (c == u',' && !ponto) {
            // The comma leaves no token: its exact place in the integer part does not matter,
            // since grouping counts digits from the right.
            milhar = true;
        } else {
            tokens.append(Token{Token::Literal, QString(c)});
        }
    }
    return tokens;
}

} // namespace

QString FormatFloat(const QString &formato, double valor)
{
    bool milhar = false;
    const QList<Token> tokens = parse(formato, milhar);
    if (tokens.isEmpty())
        return FloatToStr(valor);

    int inteiros = 0, minInteiros = 0, decimais = 0, minDecimais = 0;
    bool aposPonto = false;
    for (const Token &t : tokens) {
        if (t.kind == Token::Point) {
            aposPonto = true;
        } else if (t.kind == Token::Zero || t.kind == Token::Hash) {
            if (aposPonto) {
                ++decimais;
                if (t.kind == Token::Zero)
                    minDecimais = decimais;
            } else {
                ++inteiros;
                if (t.kind == Token::Zero && minInteiros == 0)
                    minInteiros = -inteiros; // position of the first "0", resolved below
            }
        }
    }
    // Digits from the first "0" up to the point are compulsory: "#####0" stores -6 and gives 6 - 6
    // + 1 = 1, while "00000000" stores -1 and gives 8.
    if (minInteiros < 0)
        minInteiros = inteiros + minInteiros + 1;

    const QString fixo = QString::number(std::fabs(valor), 'f', decimais);
    const qsizetype p = fixo.indexOf(u'.');
    QString parteInteira = p < 0 ? fixo : fixo.left(p);
    QString parteDecimal = p < 0 ? QString() : fixo.mid(p + 1);
    // Zeros past the last "0" placeholder are dropped: 1.5 under "0.0##" starts as "500" and ends
    // as "5".
    while (parteDecimal.size() > minDecimais && parteDecimal.endsWith(u'0'))
        parteDecimal.chop(1);
    if (parteInteira == u"0" && minInteiros == 0)
        parteInteira.clear();
    while (parteInteira.size() < minInteiros)
        parteInteira.prepend(u'0');

    // A value that rounds to zero loses its sign: -0.001 with two decimals is "0.00", nothing but
    // zeros and the point, so no minus is written.
    const bool negativo = valor < 0 && (fixo.count(u'0') + fixo.count(u'.')) != fixo.size();

    QString saida;
    if (negativo)
        saida += u'-';
    qsizetype proximo = 0; // next digit of the integer part to write
    int marcador = 0;      // integer placeholders passed
    int decimal = 0;       // decimal placeholders passed
    aposPonto = false;
    auto escreveDigito = [&] {
        saida += parteInteira.at(proximo++);
        const qsizetype restantes = parteInteira.size() - proximo;
        if (milhar && restantes > 0 && restantes % 3 == 0)
            saida += u'.';
    };
    for (const Token &t : tokens) {
        switch (t.kind) {
        case Token::Literal:
            saida += t.text;
            break;
        case Token::Point:
            aposPonto = true;
            // With no decimals left the comma goes too: 2 under "0.##" is "2".
            if (!parteDecimal.isEmpty())
                saida += u',';
            break;
        case Token::Zero:
        case Token::Hash:
            if (aposPonto) {
                if (decimal < parteDecimal.size())
                    saida += parteDecimal.at(decimal);
                ++decimal;
            } else {
                ++marcador;
                // Digits beyond the placeholders all go out at the first one.
                const qsizetype posicaoDaDireita = inteiros - marcador;
                // With "#,##0" and 1234567, the first of four placeholders has three to its right,
                // so it writes 1234 and the others one digit each, giving 1.234.567. When the
                // number is shorter than the picture, the leading placeholders write nothing.
                while (proximo < parteInteira.size() &&
                       parteInteira.size() - proximo > posicaoDaDireita)
                    escreveDigito();
            }
            break;
        }
    }
    return saida;
}

QString FloatToStr(double valor)
{
    QString s = QString::number(valor, 'g', 15);
    s.replace(u'.', u',');
    const qsizetype e = s.indexOf(u'e');
    if (e >= 0) {
        QString expoente = s.mid(e + 1);
        if (expoente.startsWith(u'+'))
            expoente.remove(0, 1);
        const bool menos = expoente.startsWith(u'-');
        if (menos)
            expoente.remove(0, 1);
        // Exponent padding is cut but one digit stays: 1e-07 ends as 1E-7 and 1e+20 as 1E20.
        while (expoente.size() > 1 && expoente.startsWith(u'0'))
            expoente.remove(0, 1);
        s = s.left(e) + u'E' + (menos ? QStringLiteral("-") : QString()) + expoente;
    }
    return s;
}

QString DateToStr(const QDate &data) { return data.toString(QStringLiteral("dd/MM/yyyy")); }

QString DateTimeToStr(const QDateTime &data)
{
    if (data.time() == QTime(0, 0))
        return DateToStr(data.date());
    return data.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

} // namespace labels
