#include "data/Formatos.h"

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
