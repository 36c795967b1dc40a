/*
 * Checks how numbers turn into the text that labels and messages carry, with a comma for decimals
 * and a point for thousands. One table of picture, value and expected text drives a single
 * parameterized test of FormatFloat, and a separate test covers FloatToStr, which takes no
 * picture. Neither needs a database or a printer.
 */
#include "QtPrinters.h"
#include "data/Formatos.h"
#include "labels/LabelBinds.h"

#include <gtest/gtest.h>

// The pictures the label code formats numbers with (box numbers, factory codes, messages).
using labels::FloatToStr;

struct PictureCase {
    const char *picture;
    double value;
    const char *expected;
};

// GoogleTest finds this by its name and prints the picture instead of the struct's raw bytes.
inline void PrintTo(const PictureCase &c, std::ostream *os) { *os << c.picture; }

class FormatFloatTest : public ::testing::TestWithParam<PictureCase> {};

TEST_P(FormatFloatTest, LaysOutTheNumber)
{
    const auto &c = GetParam();
    EXPECT_EQ(FormatFloat(QString::fromUtf8(c.picture), c.value), QString::fromUtf8(c.expected))
        << c.picture << " " << c.value;
}

// Zeros set a least width, not a limit: 123456789 keeps its nine digits under eight zeros. Extra
// decimals are rounded, so 12.0005 gives 12,001.
INSTANTIATE_TEST_SUITE_P(
    Pictures, FormatFloatTest,
    ::testing::Values(
        // box numbers and factory codes
        PictureCase{"00000000", 1234, "00001234"}, PictureCase{"00000000", 123456789, "123456789"},
        PictureCase{"000", 7, "007"}, PictureCase{"00", 3, "03"},
        PictureCase{"CX-000000", 42, "CX-000042"},
        PictureCase{"###0", 0, "0"},
        // weights in messages
        PictureCase{"0.000 Kg", 12, "12,000 Kg"}, PictureCase{"0.000 Kg", 12.0005, "12,001 Kg"},
        PictureCase{"0.000 Kg", 0.25, "0,250 Kg"}, PictureCase{"#####0.00", 1234.5, "1234,50"},
        PictureCase{"#####0.00", 0, "0,00"}, PictureCase{"#####0.00", 1234567.891, "1234567,89"},
        PictureCase{"#,##0.000", 1234567.891, "1.234.567,891"},
        PictureCase{"#,##0.000", 0.5, "0,500"}, PictureCase{"#,##0.000", 999, "999,000"},
        PictureCase{"#,##0.000", -1234.5, "-1.234,500"}, PictureCase{"0.##", 1.5, "1,5"},
        PictureCase{"0.##", 2, "2"}));

TEST(FloatToStr, ShortestGeneralFormWithDecimalComma)
{
    EXPECT_EQ(FloatToStr(12500), "12500");
    EXPECT_EQ(FloatToStr(12.5), "12,5");
    EXPECT_EQ(FloatToStr(-3), "-3");
    EXPECT_EQ(FloatToStr(12.5 * 1000), "12500");
}
