#include "data/Formatos.h"

#include "data/LangDispatcher.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <vector>

QLocale brazilianLocale() { return QLocale(QLocale::Portuguese, QLocale::Brazil); }

QLocale moduleLocale()
{
    // Spanish keeps the comma: the users of the Spanish screens write numbers as in Brazil.
    if (LangDispatcher::installedLanguage() == 3)
        return QLocale(QLocale::English, QLocale::UnitedStates);
    return brazilianLocale();
}

QString FormatoDataCurta() { return QStringLiteral("dd/MM/yyyy"); }

QString DataParaTexto(const QDate &data)
{
    return data.isValid() ? data.toString(FormatoDataCurta()) : QString();
}

QString DataHoraParaTexto(const QDateTime &dataHora)
{
    if (!dataHora.isValid())
        return {};
    if (dataHora.time() == QTime(0, 0))
        return DataParaTexto(dataHora.date());
    return dataHora.toString(FormatoDataCurta() + QStringLiteral(" hh:mm:ss"));
}

namespace {

// Sections of a picture, split at ";" outside quotes.
QStringList secoes(const QString &formato)
{
    QStringList partes{QString()};
    QChar aspas;
    for (QChar c : formato) {
        if (!aspas.isNull()) {
            if (c == aspas)
                aspas = QChar();
        } else if (c == u'"' || c == u'\'') {
            aspas = c;
        } else if (c == u';') {
            partes << QString();
            continue;
        }
        partes.last() += c;
    }
    return partes;
}

QString semAspas(const QString &texto)
{
    QString r;
    QChar aspas;
    for (QChar c : texto) {
        if (!aspas.isNull()) {
            if (c == aspas)
                aspas = QChar();
            else
                r += c;
        } else if (c == u'"' || c == u'\'') {
            aspas = c;
        } else {
            r += c;
        }
    }
    return r;
}

// |valor| with `casas` decimals, half away from zero. The value is first written with six more
// decimals, so that 1.005 counts as the 1.005 a user typed and not as the binary 1.00499...
QString arredonda(double valor, int casas)
{
    const QString t = QString::number(std::fabs(valor), 'f', casas + 6);
    const qsizetype ponto = t.indexOf(u'.');
    QString digitos = t.left(ponto) + t.mid(ponto + 1, casas);
    if (t.at(ponto + 1 + casas) >= u'5') {
        qsizetype i = digitos.size() - 1;
        for (; i >= 0 && digitos.at(i) == u'9'; --i)
            digitos[i] = u'0';
        if (i < 0)
            digitos.prepend(u'1');
        else
            digitos[i] = QChar(digitos.at(i).unicode() + 1);
    }
    if (casas == 0)
        return digitos;
    return digitos.left(digitos.size() - casas) + u'.' + digitos.right(casas);
}

bool ehMarcador(QChar c) { return c == u'0' || c == u'#'; }

// `figura` with each quoted text, its quotes included, blanked out: the marks left ("0", "#",
// ".", ",") are the picture's own, at their places, whichever quote kind the literals use.
QString marcasDaFigura(const QString &figura)
{
    QString r = figura;
    QChar aspas;
    for (QChar &c : r) {
        if (!aspas.isNull()) {
            if (c == aspas)
                aspas = QChar();
            c = u' ';
        } else if (c == u'"' || c == u'\'') {
            aspas = c;
            c = u' ';
        }
    }
    return r;
}

// Formats |valor| through one section.
// A piece of the integer picture: a digit placeholder or a literal text.
struct Peca {
    QChar marcador; // '0' or '#'; null for a literal
    QString literal;
};

std::vector<Peca> pecasInteiras(const QString &figura)
{
    std::vector<Peca> pecas;
    for (qsizetype i = 0; i < figura.size(); ++i) {
        const QChar c = figura.at(i);
        if (c == u'"' || c == u'\'') {
            const qsizetype fim = figura.indexOf(c, i + 1);
            const qsizetype ate = fim < 0 ? figura.size() : fim;
            pecas.push_back({QChar(), figura.mid(i + 1, ate - i - 1)});
            i = ate;
        } else if (ehMarcador(c)) {
            pecas.push_back({c, QString()});
        } else if (c != u',') { // the thousands mark is no literal
            pecas.push_back({QChar(), QString(c)});
        }
    }
    return pecas;
}

bool temLiterais(const QString &figura)
{
    const std::vector<Peca> pecas = pecasInteiras(figura);
    return std::any_of(pecas.begin(), pecas.end(), [](const Peca &p) { return p.marcador.isNull(); });
}

// The digits laid into a picture with literals between its placeholders ("0000-0000"): from the
// right, a digit for each placeholder and each literal where it stands; digits beyond the
// placeholders go before the first one, literals with no digit to their left are left out.
QString comLiterais(const QString &figura, const QString &digitos)
{
    const std::vector<Peca> pecas = pecasInteiras(figura);
    qsizetype resta = digitos.size();
    QString r;
    bool literalPendente = false;
    QString pendente;
    for (auto it = pecas.rbegin(); it != pecas.rend(); ++it) {
        if (it->marcador.isNull()) {
            pendente.prepend(it->literal);
            literalPendente = true;
            continue;
        }
        if (resta == 0)
            continue;
        if (literalPendente) {
            r.prepend(pendente);
            pendente.clear();
            literalPendente = false;
        }
        r.prepend(digitos.at(--resta));
    }
    if (resta > 0) {
        if (literalPendente) {
            r.prepend(pendente);
            pendente.clear();
        }
        r.prepend(digitos.left(resta));
    }
    return r;
}

// The separators a section's text is written with.
struct Separadores {
    QString decimal;
    QString milhar;
};

QString aplicaSecao(const QString &secao, double valor, const Separadores &sep)
{
    // Prefix and suffix are what lies before the first and after the last digit placeholder,
    // quotes considered; a decimal point right before the first placeholder (".00") is the
    // number's.
    qsizetype primeiro = -1, ultimo = -1;
    QChar aspas;
    for (qsizetype i = 0; i < secao.size(); ++i) {
        const QChar c = secao.at(i);
        if (!aspas.isNull()) {
            if (c == aspas)
                aspas = QChar();
            continue;
        }
        if (c == u'"' || c == u'\'') {
            aspas = c;
            continue;
        }
        if (ehMarcador(c) || (c == u'.' && primeiro >= 0)) {
            if (primeiro < 0)
                primeiro = i > 0 && secao.at(i - 1) == u'.' ? i - 1 : i;
            ultimo = i;
        }
    }
    if (primeiro < 0)
        return semAspas(secao);
    const QString prefixo = semAspas(secao.left(primeiro));
    const QString sufixo = semAspas(secao.mid(ultimo + 1));
    const QString numero = secao.mid(primeiro, ultimo - primeiro + 1);

    const QString marcas = marcasDaFigura(numero);
    const qsizetype ponto = marcas.indexOf(u'.');
    const QString inteira = ponto < 0 ? numero : numero.left(ponto);
    const QString marcasInteira = ponto < 0 ? marcas : marcas.left(ponto);
    const QString marcasFracao = ponto < 0 ? QString() : marcas.mid(ponto + 1);
    const bool milhar = marcasInteira.contains(u',');
    const int minInteiros = int(marcasInteira.count(u'0'));
    int minDecimais = 0, maxDecimais = 0;
    for (QChar c : marcasFracao) {
        if (ehMarcador(c)) {
            ++maxDecimais;
            if (c == u'0')
                minDecimais = maxDecimais;
        }
    }

    const QString texto = arredonda(valor, maxDecimais);
    QString parteInteira = texto.section(u'.', 0, 0);
    QString parteFracao = maxDecimais > 0 ? texto.section(u'.', 1, 1) : QString();
    while (parteFracao.size() > minDecimais && parteFracao.endsWith(u'0'))
        parteFracao.chop(1);
    if (parteInteira == QStringLiteral("0") && minInteiros == 0)
        parteInteira.clear();
    while (parteInteira.size() < minInteiros)
        parteInteira.prepend(u'0');
    if (temLiterais(inteira)) {
        parteInteira = comLiterais(inteira, parteInteira);
    } else if (milhar) {
        for (qsizetype i = parteInteira.size() - 3; i > 0; i -= 3)
            parteInteira.insert(i, sep.milhar);
    }
    QString r = parteInteira;
    if (!parteFracao.isEmpty())
        r += sep.decimal + parteFracao;
    return prefixo + r + sufixo;
}

} // namespace

QString FormatFloat(const QString &formato, double valor)
{
    return FormatFloat(formato, valor, brazilianLocale());
}

QString FormatFloat(const QString &formato, double valor, const QLocale &separadores)
{
    const Separadores sep{separadores.decimalPoint(), separadores.groupSeparator()};
    if (std::isnan(valor))
        return QStringLiteral("NAN");
    if (std::isinf(valor))
        return valor > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    // The shortest text of the number, without thousands points.
    auto geral = [valor, &separadores] {
        QLocale semMilhar = separadores;
        semMilhar.setNumberOptions(QLocale::OmitGroupSeparator);
        return semMilhar.toString(valor, 'g', 15);
    };
    if (formato.isEmpty())
        return geral();
    const QStringList s = secoes(formato);
    if (valor == 0 && s.size() >= 3 && !s.at(2).isEmpty())
        return aplicaSecao(s.at(2), 0, sep);
    if (valor < 0 && s.size() >= 2 && !s.at(1).isEmpty())
        return aplicaSecao(s.at(1), -valor, sep);
    if (s.at(0).isEmpty())
        return geral(); // an empty positive section stands for an empty picture
    if (valor < 0) {
        const QString r = aplicaSecao(s.at(0), -valor, sep);
        // A value that rounds to zero shows no sign.
        const bool naoZero =
            std::any_of(r.begin(), r.end(), [](QChar c) { return c >= u'1' && c <= u'9'; });
        return naoZero ? u'-' + r : r;
    }
    return aplicaSecao(s.at(0), valor, sep);
}

double TextoParaNumero(const QString &texto, bool *ok)
{
    const QLocale locale = moduleLocale();
    QString t = texto.trimmed();
    t.remove(locale.groupSeparator());
    t.replace(locale.decimalPoint(), QStringLiteral("."));
    bool conv = false;
    const double v = t.toDouble(&conv);
    if (ok)
        *ok = conv;
    return conv ? v : 0;
}
