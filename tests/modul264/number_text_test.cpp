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
