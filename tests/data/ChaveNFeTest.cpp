/*
 * Pins down the exact text ValidaChaveNFe returns for a 44-character access key, and the helpers
 * that compute check digits, pad numbers and format a CNPJ. A finding on length, characters or
 * check digit comes back alone; mismatched fields are gathered into one message, and a key that
 * passes gives an empty string. Many rows build on two valid keys, one with a numeric and one with
 * an alphanumeric CNPJ, so changing either constant shifts many expectations.
 */
#include "data/ChaveNFe.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// State 35, May 2026, CNPJ 12345678000195, model 55, series 1, number 604.
const QString kChave = QStringLiteral("35260512345678000195550010000006041448679011");
// Issued by an alphanumeric CNPJ (0X0J92JY000196), valid since July 2026.
const QString kChaveAlfa = QStringLiteral("3526050X0J92JY000196570010000006041448679011");
// The key holds 2605 in positions 3 to 6, so only the year and month of this date have a
// counterpart there.
const QDateTime kMaio2026(QDate(2026, 5, 20), QTime(10, 0));
const QString kDivergencia =
    QStringLiteral("Divergencia entre Chave de Acesso e Informação Digitada na Nota: \r\n");
const QString kCorrija = QStringLiteral("Por Favor Corrija a Informação e Tente Novamente!");

// What the conference screens pass: only length and check digit are checked.
QString validaComoTela(const QString &chave)
{
    // The empty CNPJ turns the field comparison off, so the zeros and the current date cause no
    // mismatch: kChaveAlfa holds model 57 and still passes with 55 here.
    return ValidaChaveNFe(chave, 0, QString(), QDateTime::currentDateTime(), 55, 0, 0, QString());
}

} // namespace

// Positions in the messages count from 1: the "A" after the first 40 characters is reported at 41.
// A bad character is reported instead of a wrong check digit, not along with it.
TEST(ValidaChaveNFe, LengthAndCheckDigitAsTheScreensCallIt)
{
    struct Caso {
        QString chave;
        QString esperado;
    } casos[] = {
        {kChave, ""},
        {kChave.left(43), "Chave de Acesso deve possuir 44 dígitos\r\n"},
        {kChave + "1", "Chave de Acesso deve possuir 44 dígitos\r\n"},
        {"", "Chave de Acesso deve possuir 44 dígitos\r\n"},
        {kChave.left(43) + "2", "Chave de Acesso Inválida!\r\n"},
        // Weighted sum a multiple of 11, and one leaving remainder 1: the digit is 0.
        {"35260512345678000195550010000006041448670030", ""},
        {"35260512345678000195550010000006041448670090", ""},
        {"35260512345678000195550010000006041448670091", "Chave de Acesso Inválida!\r\n"},
        // A character the key may not hold is a finding, never a conversion failure.
        {"3526051234567800019555001000000604144867A011",
         "Chave de Acesso possui caractere inválido na posição 41\r\n"},
        {"35260512345678000195550010000006041448679 11",
         "Chave de Acesso possui caractere inválido na posição 42\r\n"},
        // Alphanumeric CNPJ: letters count in positions 7 to 18 only, as their code minus 48.
        {kChaveAlfa, ""},
        {kChaveAlfa.toLower(), ""},
        {kChaveAlfa.left(43) + "2", "Chave de Acesso Inválida!\r\n"},
        {"35X6050X0J92JY000196570010000006041448679011",
         "Chave de Acesso possui caractere inválido na posição 3\r\n"},
        {"3526050X0J92JY000196570010X00006041448679011",
         "Chave de Acesso possui caractere inválido na posição 27\r\n"},
        {"3526050X0J92JY000196570A10000006041448679011",
         "Chave de Acesso possui caractere inválido na posição 24\r\n"},
        {"3526050X0J92JY0001965700B0000006041448679011",
         "Chave de Acesso possui caractere inválido na posição 25\r\n"},
        {"3526050X0J92JY0001X6570010000006041448679011",
         "Chave de Acesso possui caractere inválido na posição 19\r\n"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(validaComoTela(c.chave), c.esperado) << c.chave.toStdString();
}

TEST(ValidaChaveNFe, WrongCheckDigitStopsBeforeTheFieldComparison)
{
    // State, CNPJ, model, series and number all differ from the key, yet only the check digit
    // message returns, without the kDivergencia heading.
    EXPECT_EQ(ValidaChaveNFe(kChave.left(43) + "0", 99, "1", kMaio2026, 1, 2, 3, "4"),
              "Chave de Acesso Inválida!\r\n");
}

TEST(ValidaChaveNFe, FieldComparisonWhenACnpjIsGiven)
{
    // Rows change one thing at a time against the key's own fields. The four series rows probe
    // both edges of a range: 890 and 899 accept a foreign document, 889 and 900 do not. Each of
    // those keys ends in its own check digit, because a changed series changes the weighted sum.
    struct Caso {
        const char *nome;
        QString chave;
        int uf;
        QString cnpj;
        QDateTime data;
        int modelo, serie, numero;
        // Second document the key may match when cnpj differs; left empty, a differing cnpj gives
        // no message.
        QString cpf;
        QString mensagens; // empty: the key passes
    } casos[] = {
        {"all match", kChave, 35, "12345678000195", kMaio2026, 55, 1, 604, "", ""},
        {"state", kChave, 41, "12345678000195", kMaio2026, 55, 1, 604, "",
         "   Estado inválido\r\n"},
        {"month and year", kChave, 35, "12345678000195",
         QDateTime(QDate(2025, 6, 1), QTime(0, 0)), 55, 1, 604, "",
         "   Mês Inválido\r\n   Ano Inválido\r\n"},
        {"other cnpj, no cpf: no message", kChave, 35, "99999999000191", kMaio2026, 55, 1, 604,
         "", ""},
        {"other cnpj, other cpf", kChave, 35, "99999999000191", kMaio2026, 55, 1, 604,
         "00012345678909", "   CNPJ/CPF inválido\r\n"},
        {"other cnpj, key holds the cpf", kChave, 35, "99999999000191", kMaio2026, 55, 1, 604,
         "12345678000195", ""},
        {"series 890 lets any document pass",
         "35260512345678000195558900000006041448679010", 35, "99999999000191", kMaio2026, 55,
         890, 604, "00012345678909", ""},
        {"series 899 too", "35260512345678000195558990000006041448679018", 35, "99999999000191",
         kMaio2026, 55, 899, 604, "00012345678909", ""},
        {"series 889 does not", "35260512345678000195558890000006041448679012", 35,
         "99999999000191", kMaio2026, 55, 889, 604, "00012345678909",
         "   CNPJ/CPF inválido\r\n"},
        {"series 900 does not", "35260512345678000195559000000006041448679016", 35,
         "99999999000191", kMaio2026, 55, 900, 604, "00012345678909",
         "   CNPJ/CPF inválido\r\n"},
        {"alphanumeric cnpj matches", kChaveAlfa, 35, "0x0j92jy000196", kMaio2026, 57, 1, 604,
         "", ""},
        {"alphanumeric cnpj differs", kChaveAlfa, 35, "0X0J92JY000277", kMaio2026, 57, 1, 604,
         "00012345678909", "   CNPJ/CPF inválido\r\n"},
        {"model, series and number in order", kChave, 35, "12345678000195", kMaio2026, 65, 2, 605,
         "", "   Modelo inválido\r\n   Série inválida\r\n   Número inválido\r\n"},
    };
    for (const auto &c : casos) {
        const QString r =
            ValidaChaveNFe(c.chave, c.uf, c.cnpj, c.data, c.modelo, c.serie, c.numero, c.cpf);
        // The heading and closing line appear once around all mismatches, so the month and year
        // row expects two lines between them.
        const QString esperado = c.mensagens.isEmpty() ? QString()
                                                       : kDivergencia + c.mensagens + kCorrija;
        EXPECT_EQ(r, esperado) << c.nome;
    }
}

TEST(Modulo11, WeightsFromTheRight)
{
    // From the right, 4*2 + 3*3 + 2*4 + 1*5 = 30, remainder 8. The flag true returns that
    // remainder, false returns the digit 11 - 8 = 3.
    EXPECT_EQ(Modulo11("1234", 9, false), "3");
    EXPECT_EQ(Modulo11("1234", 9, true), "8");
    // Weights wrap back to 2 after the maximum: 9 ones with max 4 weigh 2+3+4+2+3+4+2+3+4 = 27.
    EXPECT_EQ(Modulo11("111111111", 4, true), "5");
    // The sum is 0 and 11 - 0 would not fit in one digit, so the result is 0.
    EXPECT_EQ(Modulo11("0", 9, false), "0");
    // Lower case is refused here, although ValidaChaveNFe accepts a key in lower case.
    EXPECT_THROW(Modulo11("12a4", 9, false), std::invalid_argument);
    EXPECT_THROW(Modulo11("12-4", 9, false), std::invalid_argument);
    // Letters weigh their code minus 48: "A" is 17, so "1A" = 17*2 + 1*3 = 37, remainder 4.
    EXPECT_EQ(Modulo11("1A", 9, true), "4");
    EXPECT_EQ(Modulo11("1A", 9, false), "7");
}

TEST(StrZero, PadsOrKeeps)
{
    EXPECT_EQ(StrZero("123", 5), "00123");
    // The width is a minimum: longer text comes back whole, never cut.
    EXPECT_EQ(StrZero("123456", 5), "123456");
    EXPECT_EQ(StrZero("12345", 5), "12345");
    EXPECT_EQ(StrZero("", 3), "000");
}

TEST(FormataCNPJ, DigitsAmongPunctuation)
{
    // Its 12 digits, 123456700018, are padded on the left to 14 and then punctuated afresh,
    // wherever the old marks stood.
    QString texto = QStringLiteral("12.345-67/0001.8");
    QString formatado;
    FormataCNPJ(texto, formatado);
    EXPECT_EQ(formatado, "00.123.456/7000-18");
    // The first argument is rewritten too, so callers lose the text they passed in.
    EXPECT_EQ(texto, formatado);

    texto = QStringLiteral("12345678000195");
    FormataCNPJ(texto, formatado);
    EXPECT_EQ(formatado, "12.345.678/0001-95");
}

TEST(FormataCNPJ, AlphanumericKeepsItsLetters)
{
    // Letters come out in upper case, and short text is padded as digits are: AB345000196 has 11
    // characters and gains three zeros.
    struct Caso {
        QString texto, esperado;
    } casos[] = {
        {"12.ABC.345/01DE-35", "12.ABC.345/01DE-35"},
        {"0x0j92jy000196", "0X.0J9.2JY/0001-96"},
        {"AB.345/0001-96", "00.0AB.345/0001-96"},
    };
    for (const auto &c : casos) {
        QString texto = c.texto, formatado;
        FormataCNPJ(texto, formatado);
        EXPECT_EQ(formatado, c.esperado) << c.texto.toStdString();
    }
    // The check digits stay digits.
    QString texto = QStringLiteral("12.ABC.345/01DE-3X"), formatado;
    EXPECT_THROW(FormataCNPJ(texto, formatado), std::invalid_argument);
}

TEST(FormataCNPJ, NoDigitIsAnError)
{
    QString texto = QStringLiteral("ab.-/");
    QString formatado = QStringLiteral("antes");
    EXPECT_THROW(FormataCNPJ(texto, formatado), std::invalid_argument);
    // The output keeps its former value when the call throws.
    EXPECT_EQ(formatado, "antes");
}
