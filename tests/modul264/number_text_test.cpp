// The scientific number form of the results file: the digits are the
// correctly rounded ones, whichever way the writer finds them.

#include "base/text_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>

namespace {

// The same form built from the C library's correctly rounded "%.*e".
std::string Reference(double v, int w) {
    if (!std::isfinite(v)) return modul::FormatE(v, w); // covered by the table
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", w - 9, std::fabs(v));
    std::string s(buf);
    const size_t e = s.find('e');
    const int exp = std::stoi(s.substr(e + 1));
    char tail[16];
    std::snprintf(tail, sizeof tail, "E%c%04d", exp < 0 ? '-' : '+', exp < 0 ? -exp : exp);
    return std::string(v < 0 ? "-" : " ") + s.substr(0, e) + tail;
}

TEST(NumberText, ScientificFormTable) {
    struct Case {
        double v;
        int w;
        const char* text;
    } cases[] = {
        {0.0, 15, " 0.000000E+0000"},
        {-0.0, 15, " 0.000000E+0000"},
        {1.0, 15, " 1.000000E+0000"},
        {-12345.678, 15, "-1.234568E+0004"},
        {9.9999996, 15, " 1.000000E+0001"}, // rounds up into the next power of ten
        {0.000123456749, 15, " 1.234567E-0004"},
        {2.5e-310, 15, " 2.500000E-0310"}, // subnormal
        {1.7976931348623157e308, 15, " 1.797693E+0308"},
        {1e22, 15, " 1.000000E+0022"},
        {1e23, 15, " 1.000000E+0023"},
        {0.125, 10, " 1.2E-0001"}, // a tie: to even
        {0.375, 10, " 3.8E-0001"},
        {-3.14159, 11, "-3.14E+0000"},
        {1234.5678901234, 20, " 1.23456789012E+0003"},
        {NAN, 15, "            Nan"},
        {-INFINITY, 10, "      -Inf"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(modul::FormatE(c.v, c.w), c.text) << c.v << " in " << c.w;
}

// Values of every magnitude, exact halves and numbers a hair from a
// rounding tie, in the widths the results use.
TEST(NumberText, DigitsAreCorrectlyRounded) {
    std::mt19937_64 gen(7);
    std::uniform_real_distribution<double> unit(-1, 1);
    std::uniform_int_distribution<int> power(-320, 305);
    long checked = 0;
    for (int w : {10, 11, 13, 15, 16, 17}) {
        const double tieScale = std::pow(10.0, w - 9 + 1);
        for (int i = 0; i < 20000; ++i) {
            double v = unit(gen) * std::pow(10.0, power(gen));
            if (i % 3 == 1) {
                // exactly or nearly half a unit of the last written digit
                const double whole = std::round(unit(gen) * tieScale);
                v = (whole + 0.5) / tieScale * std::pow(10.0, i % 13 - 6);
                if (i % 2) v = std::nextafter(v, i % 4 == 1 ? 0.0 : 1e300);
            }
            if (i % 17 == 0) v = std::ldexp(1.0, power(gen) * 3);
            ASSERT_EQ(modul::FormatE(v, w), Reference(v, w)) << std::hexfloat << v << " in " << w;
            ++checked;
        }
    }
    EXPECT_EQ(checked, 120000);
}

} // namespace

// A value naming a result set: exact where a few decimals hold it, and
// otherwise to twelve significant digits, which a chart over the sets reads
// back for its time axis.
TEST(NumberText, SetValueTable) {
    struct Case {
        double v, spacing;
        int minDecimals;
        char point;
        const char* text;
    } cases[] = {
        {0.025, 0.025, 2, ',', "0,025"}, // 40 steps: not "0,03"
        {0.05, 0.025, 2, ',', "0,05"},
        {1.0, 0.025, 2, ',', "1,00"},
        {0.005, 0.005, 2, ',', "0,005"}, // 200 steps: not "0,01" twice
        {0.01, 0.005, 2, ',', "0,01"},
        {1.0 / 3, 1.0 / 3, 2, ',', "0,333333333333"}, // no finite form: twelve significant digits
        {1.0 / 300, 1.0 / 300, 2, ',', "0,00333333333333"},
        {0.0015625, 0.0015625, 0, '.', "0.0015625"}, // "0.0016" was 2.4 % of a step off
        {0.0015625 * 7, 0.0015625, 0, '.', "0.0109375"},
        {0.4 + 0.05 / 32 * 29, 0.05 / 32, 2, ',', "0,4453125"},
        {0.1 * 3, 0.1, 2, ',', "0,30"}, // round-off on the decimal grid
        {0.02, 0.002, 0, '.', "0.02"},
        {10.000005, 5e-6, 0, '.', "10.000005"}, // "%.6g" read "10" for every step here
        {12, 0.5, 0, '.', "12"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(modul::SetValueText(c.v, c.spacing, c.minDecimals, c.point), c.text) << c.v;
}

// Counts in the module's Polish messages take the noun's form the count asks
// for; whole phrases, so the adjective agrees.
TEST(NumberText, PolishCountTable) {
    const struct {
        long long n;
        const char* text;
    } cases[] = {
        {0, "0 kroków zbieżnych"},     {1, "1 krok zbieżny"},        {3, "3 kroki zbieżne"},
        {5, "5 kroków zbieżnych"},     {13, "13 kroków zbieżnych"},  {23, "23 kroki zbieżne"},
        {111, "111 kroków zbieżnych"}, {1002, "1002 kroki zbieżne"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(modul::PolishCount(c.n, "krok zbieżny", "kroki zbieżne", "kroków zbieżnych"), c.text)
            << c.n;
}

// Numbers in the messages: each form with the point, and its twin with the
// decimal comma of the Polish texts, from the same digits; integers,
// infinities and not-a-number read alike in both.
TEST(NumberText, CommaFormsTable) {
    const struct {
        const char* form;
        double v;
        const char* point;
        const char* comma;
    } numbers[] = {
        {"%.6g", 0.25, "0.25", "0,25"},
        {"%.6g", -0.25, "-0.25", "-0,25"},
        {"%.6g", 1.5e-07, "1.5e-07", "1,5e-07"},
        {"%.6g", -2.5e+21, "-2.5e+21", "-2,5e+21"},
        {"%.6g", 123456789, "1.23457e+08", "1,23457e+08"},
        {"%.6g", 12, "12", "12"},
        {"%.6g", 1e+21, "1e+21", "1e+21"},
        {"%.6g", INFINITY, "inf", "inf"},
        {"%.6g", -INFINITY, "-inf", "-inf"},
        {"%.6g", NAN, "nan", "nan"},
        {"%.9g", 0.0015625, "0.0015625", "0,0015625"},
        {"%.3g", 1.23456e-5, "1.23e-05", "1,23e-05"},
        {"%.0f", 2047.6, "2048", "2048"},
        {"%.2f", -0.004, "-0.00", "-0,00"},
    };
    for (const auto& c : numbers) {
        EXPECT_EQ(modul::Number(c.v, c.form), c.point) << c.form << " " << c.v;
        EXPECT_EQ(modul::CommaNumber(c.v, c.form), c.comma) << c.form << " " << c.v;
    }
    // The default forms: six significant digits, three in the solvers' lines.
    EXPECT_EQ(modul::CommaNumber(3.14159265), "3,14159");
    EXPECT_EQ(modul::CommaLogNumber(3.14159265), "3,14");
    EXPECT_EQ(modul::LogNumber(3.14159265), "3.14");
    EXPECT_EQ(modul::Fixed(0.125, 2), "0.12");
    EXPECT_EQ(modul::CommaFixed(0.125, 2), "0,12");
    EXPECT_EQ(modul::CommaFixed(-1234.5, 1), "-1234,5");
    EXPECT_EQ(modul::CommaFixed(7, 0), "7");
    // A value quoted in the solver input's scientific form.
    EXPECT_EQ(modul::FormatE(-1e40, 12), "-1.000E+0040");
    EXPECT_EQ(modul::CommaE(-1e40, 12), "-1,000E+0040");
    EXPECT_EQ(modul::CommaE(INFINITY, 12), "        +Inf");
    EXPECT_EQ(modul::DecimalComma("12"), "12");

    // Sizes: the digits that tell two sizes apart, with either mark.
    const struct {
        double a, b;
        const char *aPoint, *bPoint, *aComma, *bComma;
    } sizes[] = {
        {1.3 * 1048576, 1.2 * 1048576, "1.3 MB", "1.2 MB", "1,3 MB", "1,2 MB"},
        {100 * 1024, 98 * 1024, "100 kB", "98 kB", "100 kB", "98 kB"},
        {1.24 * 1073741824, 1.3 * 1073741824, "1.2 GB", "1.3 GB", "1,2 GB", "1,3 GB"},
    };
    for (const auto& c : sizes) {
        std::string a, b;
        modul::FormatSizes(c.a, c.b, a, b);
        EXPECT_EQ(a + " / " + b, std::string(c.aPoint) + " / " + c.bPoint);
        modul::CommaSizes(c.a, c.b, a, b);
        EXPECT_EQ(a + " / " + b, std::string(c.aComma) + " / " + c.bComma);
    }
}
