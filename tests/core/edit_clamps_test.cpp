// Edit boxes kept within numeric limits.

#include <gtest/gtest.h>

#include "core/edit_clamps.h"

using namespace kelta;

TEST(EditClamps, Integers) {
    struct {
        const char* in;
        const char* out;
    } cases[] = {{"25", "10"}, {"0", "1"}, {"-3", "1"}, {"1a", "1"},  {"7", "7"},
                 {"10", "10"}, {"", ""},   {"x", ""},   {"1,5", "1,"}};
    for (const auto& c : cases) {
        const EditClamp r = ClampIntText(c.in, 1, 10);
        EXPECT_EQ(r.Text, QString(c.out)) << c.in;
        EXPECT_EQ(r.Changed, QString(c.in) != QString(c.out)) << c.in;
        EXPECT_FALSE(r.Select);
    }
}

TEST(EditClamps, Reals) {
    struct {
        const char* in;
        float l1, l2;
        const char* out;
        bool select;
    } cases[] = {
        {"0,0001", 0.001f, 1000, "1,00E-03", true},
        {"5000", 0.001f, 1000, "1,00E+03", true},
        {"2,5", 0.001f, 1000, "2,5", false},
        {"2,5x", 0.001f, 1000, "2,5", true},
        {"-", -10, 10, "-", false},
        {"-", 0, 10, "", true},
        {"-20", -10, 10, "-1,00E+01", true},
    };
    for (const auto& c : cases) {
        const EditClamp r = ClampFloatText(c.in, c.l1, c.l2);
        EXPECT_EQ(r.Text, QString(c.out)) << c.in;
        EXPECT_EQ(r.Select, c.select) << c.in;
    }
}
