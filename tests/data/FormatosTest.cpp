#include "data/Formatos.h"
#include "data/LangDispatcher.h"

#include <gtest/gtest.h>

#include <limits>

TEST(FormatFloat, Pictures)
{
    struct Caso {
        const char *formato;
        double valor;
        const char *esperado;
    } casos[] = {
        {"00000000", 1234, "00001234"},
        {"00000000", 123456789, "123456789"},
        {"0.000 Kg", 12.3456, "12,346 Kg"},
        {"0.000 Kg", 0.5, "0,500 Kg"},
        {"0.00", 1.005, "1,01"},
        {"0.00", 2.675, "2,68"},
        {"0.00", -1.005, "-1,01"},
        {"0.00", -0.001, "0,00"},
        {"#,##0.00", 1234567.891, "1.234.567,89"},
        {"#,##0.00", 12.5, "12,50"},
        {"#,##0.####", 1234.5, "1.234,5"},
        {"#.##", 0.5, ",5"},
        {".00", 0.5, ",50"}, // a decimal point before the first placeholder is still the point
        {"'R$ '.##", 12.345, "R$ 12,35"},
        {"0", 2.5, "3"},
        {"0", 99.5, "100"},
        {"'Peso: '0.0' kg'", 3.25, "Peso: 3,3 kg"},
        {"0.00;(0.00);zero", -4.5, "(4,50)"},
        {"0.00;(0.00);zero", 0, "zero"},
        {"0.0000", 1.23456789, "1,2346"},
        {"", 1.5, "1,5"},
        // an empty section for the positive values is an empty picture
        {";", 1.5, "1,5"},
        {";(0)", -1.5, "(2)"},
        {";;zero", -1.5, "-1,5"},
        // Literals between the digit placeholders stay where they stand, quoted or not.
        {"0000-0000", 1234, "0000-1234"},
        {"'CX'000'-'000", 1234, "CX001-234"},
        {"00-00", 123456, "1234-56"},
        {"##-##", 5, "5"},
        {"##-##", 123, "1-23"},
        {"0'/'000", 12.4, "0/012"},
        // Literals in either quote kind are text, also a "." or "," or a "0" in them.
        {"00\".\"000", 12345, "12.345"},
        {"00'.'000", 12345, "12.345"},
        {"00\".\"000", 7, "00.007"},
        {"000\",\"00", 12345, "123,45"},
        {"0\".\"0\".\"0", 123, "1.2.3"},
        {"\"Nº 0\" 000", 42, "Nº 0 042"},
        {"'n.'0.00", 1.5, "n.1,50"},
        {"0.00\" un.\"", 1.5, "1,50 un."},
    };
    for (const auto &c : casos)
        EXPECT_EQ(FormatFloat(c.formato, c.valor), c.esperado) << c.formato << " " << c.valor;
}

TEST(FormatFloat, InfinitiesAndNotANumberAreNamedWhateverThePicture)
{
    const double inf = std::numeric_limits<double>::infinity();
    for (const char *formato : {"0.00000", "#,##0.000", "0;(0);zero", ""}) {
        EXPECT_EQ(FormatFloat(formato, inf), "INF") << formato;
        EXPECT_EQ(FormatFloat(formato, -inf), "-INF") << formato;
        EXPECT_EQ(FormatFloat(formato, std::numeric_limits<double>::quiet_NaN()), "NAN") << formato;
    }
}

TEST(Formatos, DatesAndTypedNumbers)
{
    EXPECT_EQ(DataParaTexto(QDate(2026, 3, 7)), "07/03/2026");
    EXPECT_EQ(DataHoraParaTexto(QDateTime(QDate(2026, 3, 7), QTime(0, 0))), "07/03/2026");
    EXPECT_EQ(DataHoraParaTexto(QDateTime(QDate(2026, 3, 7), QTime(9, 5, 1))),
              "07/03/2026 09:05:01");
    EXPECT_EQ(DataParaTexto(QDate()), "");

    bool ok = false;
    EXPECT_DOUBLE_EQ(TextoParaNumero("1.234,5", &ok), 1234.5);
    EXPECT_TRUE(ok);
    EXPECT_DOUBLE_EQ(TextoParaNumero(" -0,25 ", &ok), -0.25);
    EXPECT_TRUE(ok);
    TextoParaNumero("12a", &ok);
    EXPECT_FALSE(ok);
}

// The screens' language for a test's length, Portuguese again at its end.
class Idioma : public ::testing::Test {
protected:
    void TearDown() override { m_idioma.setActiveLanguage(1); }
    void muda(int numero)
    {
        m_idioma.setActiveLanguage(numero);
        ASSERT_EQ(LangDispatcher::installedLanguage(), numero);
    }

private:
    LangDispatcher m_idioma;
};

// In English a number reads with the decimal point and thousands commas; Spanish and Portuguese
// keep the comma. What the module keeps (FormatFloat without separators, dates) never changes.
TEST_F(Idioma, NumbersShownFollowTheLanguageWhatIsKeptDoesNot)
{
    struct Caso {
        int idioma;
        const char *formato;
        double valor;
        const char *mostrado;
    } casos[] = {
        {1, "0.0000", 118, "118,0000"},
        {2, "0.0000", 118, "118,0000"},
        {3, "0.0000", 118, "118.0000"},
        {3, "#,##0.00", 1234567.891, "1,234,567.89"},
        {2, "#,##0.00", 1234567.891, "1.234.567,89"},
        {3, "0.000 Kg", 0.5, "0.500 Kg"},
        {3, "0.00;(0.00);zero", -4.5, "(4.50)"},
        {3, "", 1.5, "1.5"},
        {3, "0000-0000", 1234, "0000-1234"}, // a literal "-" is no separator
    };
    for (const auto &c : casos) {
        muda(c.idioma);
        EXPECT_EQ(FormatFloat(c.formato, c.valor, moduleLocale()), c.mostrado)
            << c.idioma << " " << c.formato << " " << c.valor;
        EXPECT_EQ(FormatFloat(c.formato, c.valor), FormatFloat(c.formato, c.valor, brazilianLocale()))
            << c.idioma << " " << c.formato;
    }
    muda(3);
    EXPECT_EQ(FormatFloat("0.0000", 118), "118,0000");
    EXPECT_EQ(DataParaTexto(QDate(2026, 3, 7)), "07/03/2026");
}

// A typed number is read with the language's separators: the same keys mean another number in
// Portuguese, where "." marks thousands, and in English, where "," does.
TEST_F(Idioma, TypedNumbersFollowTheLanguage)
{
    struct Caso {
        int idioma;
        const char *texto;
        double valor;
        bool ok;
    } casos[] = {
        {3, "118.5", 118.5, true},   {3, "1,234.5", 1234.5, true}, {3, " -0.25 ", -0.25, true},
        {3, "118,5", 1185, true},    {3, "1.2.3", 0, false},       {1, "118.5", 1185, true},
        {1, "118,5", 118.5, true},   {2, "118,5", 118.5, true},    {2, "1.234,5", 1234.5, true},
        {1, "1,2,3", 0, false},
    };
    for (const auto &c : casos) {
        muda(c.idioma);
        bool ok = !c.ok;
        EXPECT_DOUBLE_EQ(TextoParaNumero(c.texto, &ok), c.valor) << c.idioma << " \"" << c.texto << "\"";
        EXPECT_EQ(ok, c.ok) << c.idioma << " \"" << c.texto << "\"";
    }
}
