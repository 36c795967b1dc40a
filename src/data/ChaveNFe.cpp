#include "data/ChaveNFe.h"

#include <QCoreApplication>

#include <algorithm>
#include <stdexcept>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

bool ehDigito(QChar c) { return c >= u'0' && c <= u'9'; }
bool ehLetra(QChar c) { return c >= u'A' && c <= u'Z'; }

// Position (1-based) of the first character a key may not hold there, or 0. Since July 2026
// the issuer's CNPJ (positions 7 to 20) may carry upper-case letters in its first twelve
// characters (positions 7 to 18); everything else is a digit.
qsizetype caractereInvalido(QStringView chave)
{
    for (qsizetype i = 0; i < chave.size(); ++i) {
        const QChar c = chave.at(i);
        if (!ehDigito(c) && !(ehLetra(c) && i >= 6 && i <= 17))
            return i + 1;
    }
    return 0;
}

// A numeric field of the key; the key's first 43 characters are digits once the check digit
// has passed, so this only fails for a field read out of a malformed caller value.
qint64 number(QStringView s)
{
    bool ok = false;
    const qint64 v = s.toLongLong(&ok);
    if (!ok)
        throw std::invalid_argument("'" + s.toString().toStdString() + "' não é um número válido");
    return v;
}

} // namespace

QString Modulo11(const QString &Digitos, int PesoMaximo, bool Resto)
{
    long long soma = 0;
    int peso = 2;
    for (qsizetype i = Digitos.size() - 1; i >= 0; --i) {
        const QChar c = Digitos.at(i);
        if (!ehDigito(c) && !ehLetra(c))
            throw std::invalid_argument("'" + QString(c).toStdString() +
                                        "' não é um dígito nem uma letra maiúscula");
        // A character weighs its code minus 48: digits their value, 'A' 17 ... 'Z' 42.
        soma += static_cast<long long>(peso) * (c.unicode() - u'0');
        peso = peso >= PesoMaximo ? 2 : peso + 1;
    }
    const long long r = soma % 11;
    if (Resto)
        return QString::number(r);
    return (r == 0 || r == 1) ? QStringLiteral("0") : QString::number(11 - r);
}

QString StrZero(const QString &Texto, int Largura)
{
    const QString t = Texto.trimmed();
    const qsizetype zeros = Largura - t.size(); // the blanks trimmed off are not characters
    return zeros > 0 ? QString(zeros, u'0') + t : t;
}

QString ValidaChaveNFe(const QString &ChaveDigitada, int UF, const QString &CNPJ,
                       const QDateTime &Data, int Modelo, int Serie, int Numero, const QString &CPF)
{
    const QString Chave = ChaveDigitada.toUpper(); // a letter typed in lower case counts as upper
    if (Chave.size() != 44)
        return QCoreApplication::translate("ChaveNFe", "Chave de Acesso deve possuir 44 dígitos") + kCrLf;
    // A character the key may not hold there is a finding, never a conversion failure.
    if (const qsizetype pos = caractereInvalido(QStringView(Chave)))
        return QCoreApplication::translate("ChaveNFe", "Chave de Acesso possui caractere inválido na posição %1")
                   .arg(pos) +
               kCrLf;
    if (Modulo11(Chave.left(43), 9, false) != Chave.mid(43, 1))
        return QCoreApplication::translate("ChaveNFe", "Chave de Acesso Inválida!") + kCrLf;
    if (CNPJ.isEmpty())
        return {};

    const QStringView k(Chave);
    QString msgs;
    // One finding a line, indented under the heading.
    auto falha = [&](const QString &m) { msgs += QStringLiteral("   ") + m + kCrLf; };

    if (number(k.mid(0, 2)) != UF)
        falha(QCoreApplication::translate("ChaveNFe", "Estado inválido"));
    if (k.mid(4, 2) != Data.toString(QStringLiteral("MM")))
        falha(QCoreApplication::translate("ChaveNFe", "Mês Inválido"));
    if (k.mid(2, 2) != Data.toString(QStringLiteral("yy")))
        falha(QCoreApplication::translate("ChaveNFe", "Ano Inválido"));
    const QStringView doc = k.mid(6, 14);
    if (doc != StrZero(CNPJ.toUpper(), 14) && !CPF.isEmpty() && doc != CPF) {
        bool ok = false;
        const int serie = k.mid(22, 3).toInt(&ok);
        if (!ok || serie < 890 || serie > 899)
            falha(QCoreApplication::translate("ChaveNFe", "CNPJ/CPF inválido"));
    }
    if (number(k.mid(20, 2)) != Modelo)
        falha(QCoreApplication::translate("ChaveNFe", "Modelo inválido"));
    if (number(k.mid(22, 3)) != Serie)
        falha(QCoreApplication::translate("ChaveNFe", "Série inválida"));
    if (number(k.mid(25, 9)) != Numero)
        falha(QCoreApplication::translate("ChaveNFe", "Número inválido"));

    if (msgs.isEmpty())
        return {};
    return QCoreApplication::translate("ChaveNFe", "Divergencia entre Chave de Acesso e Informação Digitada na Nota: ") +
           kCrLf + msgs + QCoreApplication::translate("ChaveNFe", "Por Favor Corrija a Informação e Tente Novamente!");
}

void FormataCNPJ(QString &Texto, QString &Formatado)
{
    // Digits and (for alphanumeric CNPJs) letters; punctuation goes.
    QString digitos;
    for (QChar c : Texto.toUpper())
        if (ehDigito(c) || ehLetra(c))
            digitos += c;
    if (digitos.isEmpty() || !std::any_of(digitos.begin(), digitos.end(), ehDigito))
        throw std::invalid_argument("'" + Texto.toStdString() + "' não contém um CNPJ");
    // The check digits stay digits; letters may stand only in the first twelve positions.
    if (!ehDigito(digitos.back()) || (digitos.size() > 1 && !ehDigito(digitos.at(digitos.size() - 2))))
        throw std::invalid_argument("'" + Texto.toStdString() + "' não é um CNPJ válido");
    // Padded as a number: leading zeros of the input do not count, excess characters are kept.
    while (digitos.size() > 1 && digitos.front() == u'0')
        digitos.remove(0, 1);
    const QString d = StrZero(digitos, 14);
    Formatado = d.mid(0, 2) + '.' + d.mid(2, 3) + '.' + d.mid(5, 3) + '/' + d.mid(8, 4) + '-' +
                d.mid(12);
    Texto = Formatado;
}
