#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/numbers.h"

using namespace kelta;

TEST(Numbers, RoundGoesToTheEvenNeighbourOnHalves) {
    const struct {
        double v;
        int64_t r;
    } cases[] = {{2.5, 2},
                 {3.5, 4},
                 {-2.5, -2},
                 {-3.5, -4},
                 {0.5, 0},
                 {1.5, 2},
                 {2.4999, 2},
                 {2.5001, 3},
                 {0.0, 0},
                 {-0.4, 0},
                 {1e15 + 0.5, 1000000000000000}};
    for (const auto& c : cases)
        EXPECT_EQ(num::Round(c.v), c.r) << c.v;
    EXPECT_EQ(num::Round(std::nan("")), 0);
    EXPECT_EQ(num::Round(1e30), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(num::Round(-1e30), std::numeric_limits<int64_t>::min());
}

TEST(Numbers, FourSignificantDigitsOfComputedCells) {
    const struct {
        double v;
        const char* text;
    } cases[] = {
        {0, "0"},
        {0.1, "0,1"},
        {0.002083, "0,002083"},
        {0.0003333, "0,0003333"},
        {0.0001, "0,0001"},
        {0.000099999, "0,0001"}, // rounds up into the fixed range
        {0.00009999, "9,999E-05"},
        {7.158e-5, "7,158E-05"},
        {5.78e-8, "5,78E-08"},
        {1e-5, "1E-05"},
        {123456, "1,235E05"},
        {27000, "2,7E04"},
        {2.7e7, "2,7E07"},
        {9999, "9999"},
        {9999.7, "1E04"}, // rounds up out of the fixed range
        {2.5, "2,5"},
        {0.16, "0,16"},
        {-1234.56, "-1235"},
        {-0.5, "-0,5"},
        {1e300, "1E300"},
        {1e-300, "1E-300"},
        {-2.5e-7, "-2,5E-07"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(num::Format4(c.v), QString::fromUtf8(c.text)) << c.v;
}

TEST(Numbers, GeneralFormWithSixDigitsAndOwnThreshold) {
    EXPECT_EQ(num::FormatGeneralComma(1.0 / 3.0, 6), "0,333333");
    EXPECT_EQ(num::FormatGeneralComma(123456.4, 6), "123456");
    EXPECT_EQ(num::FormatGeneralComma(1234567, 6), "1,23457E06");
    EXPECT_EQ(num::FormatGeneralComma(0.00001, 6, -5), "0,00001");
    EXPECT_EQ(num::FormatGeneralComma(0.00001, 6), "1E-05");
}

TEST(Numbers, ExponentFormOfRangeCorrections) {
    const struct {
        double v;
        int precision, expDigits;
        const char* text;
    } cases[] = {
        {0.001, 3, 2, "1,00E-03"},   {0, 3, 2, "0,00E+00"},     {1e20, 3, 2, "1,00E+20"},
        {-12345, 3, 2, "-1,23E+04"}, {9.996, 3, 2, "1,00E+01"}, {1.5e-100, 2, 2, "1,5E-100"},
        {2.5, 4, 3, "2,500E+000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(num::FormatExpComma(c.v, c.precision, c.expDigits), QString::fromUtf8(c.text)) << c.v;
}

TEST(Numbers, FixedFormRoundsToPrecisionThenPads) {
    const struct {
        double v;
        int decimals, precision;
        const char* text;
    } cases[] = {
        {1.23456789, 8, 6, "1,23457000"}, // six significant digits, zeros after
        {0, 3, 15, "0,000"},
        {-2.5, 1, 15, "-2,5"},
        {123.456, 0, 15, "123"},
        {0.006, 2, 6, "0,01"},
        {0.015, 2, 15, "0,01"}, // 0.015 is a little below the half in binary
        {1.005, 2, 15, "1,00"},
        {-0.0049, 2, 15, "0,00"},       // never "-0,00"
        {1234567, 3, 6, "1,23457E+06"}, // more integer digits than the precision
        {999999.6, 0, 6, "1,00000E+06"},
        {0.2, 4, 14, "0,2000"},
        {-1e-9, 4, 14, "0,0000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(num::FormatFixedComma(c.v, c.decimals, c.precision), QString::fromUtf8(c.text)) << c.v;
}

TEST(Numbers, TextFileIntegersAndFixedReals) {
    EXPECT_EQ(num::IntW(42, 5), "   42");
    EXPECT_EQ(num::IntW(-7, 3), " -7");
    EXPECT_EQ(num::IntW(123456, 3), "123456"); // wider than the field: written whole
    EXPECT_EQ(num::IntW(0, 1), "0");
    EXPECT_EQ(num::IntPlain(-5), "-5");
    EXPECT_EQ(num::RealWD(3.14159, 10, 3), "     3.142");
    EXPECT_EQ(num::RealWD(-0.5, 6, 2), " -0.50");
    EXPECT_EQ(num::RealWD(1e6, 4, 1), "1000000.0");
    EXPECT_EQ(num::RealWD(0, 5, 2), " 0.00");
    EXPECT_EQ(num::RealWD(1e300, 10, 2).size(), 304);
}

TEST(Numbers, TextFileScientificForm) {
    const struct {
        double v;
        int w;
        const char* text;
    } cases[] = {
        {1.0, 10, " 1.0E+0000"},
        {5.0, 8, " 5.0E+0000"}, // never narrower than 10 columns
        {0.0, 10, " 0.0E+0000"},
        {9.96, 10, " 1.0E+0001"},
        {-1234.5678, 17, "-1.23456780E+0003"},
        {1e-300, 12, " 1.000E-0300"},
        {2.5e10, 23, " 2.50000000000000E+0010"},
        {1.0, 30, "     1.00000000000000000E+0000"},
        {HUGE_VAL, 10, "      +Inf"},
        {-HUGE_VAL, 10, "      -Inf"},
        {std::nan(""), 12, "         Nan"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(num::RealW(c.v, c.w), QString::fromUtf8(c.text)) << c.v;
    EXPECT_EQ(num::RealPlain(1.0), " 1.00000000000000E+0000");
    EXPECT_EQ(num::RealPlain(-0.25).size(), 23);
}

TEST(Numbers, ParsingWindowTextsAndFileNumbers) {
    const struct {
        const char* text;
        std::optional<double> comma, point;
    } cases[] = {
        {"0,001", 0.001, std::nullopt},
        {"  -2,5 ", -2.5, std::nullopt},
        {"1.5", 1.5, 1.5},
        {"1,5E-3", 0.0015, std::nullopt},
        {"-3.25E+02", -325, -325},
        {"+7", 7, 7},
        {"12", 12, 12},
        {",5", 0.5, std::nullopt},
        {"1e", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"abc", std::nullopt, std::nullopt},
        {"1,2,3", std::nullopt, std::nullopt},
        {",", std::nullopt, std::nullopt},
        {"-", std::nullopt, std::nullopt},
        {"1e400", std::nullopt, std::nullopt},
        {"1 000", std::nullopt, std::nullopt},
        {"1'000", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(num::ParseComma(QString::fromUtf8(c.text)), c.comma) << c.text;
        EXPECT_EQ(num::ParsePoint(QString::fromUtf8(c.text)), c.point) << c.text;
    }
    EXPECT_EQ(num::ParseInt(" -3 "), -3);
    EXPECT_EQ(num::ParseInt("12"), 12);
    EXPECT_EQ(num::ParseInt("1,5"), std::nullopt);
    EXPECT_EQ(num::ParseInt(""), std::nullopt);
}

TEST(Numbers, WindowFormsReadBackUnchanged) {
    for (double v : {0.001, -2.5, 1e20, 123.25, 0.0003333}) {
        EXPECT_DOUBLE_EQ(*num::ParseComma(num::FormatExpComma(v, 15, 2)), v);
        EXPECT_DOUBLE_EQ(*num::ParseComma(num::FormatGeneralComma(v, 15)), v);
    }
    const QString range = num::FormatExpComma(1e20, 3, 2);
    EXPECT_EQ(num::FormatExpComma(*num::ParseComma(range), 3, 2), range);
}
