// Reals the module computes compared up to their round-off: a step taken as
// the difference of two times on a grid (start + k dt) is the grid's step,
// however far the grid has gone (up to 1e5 s), and a step halved or off by
// a part in a million is another.

#include "base/round_off.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

TEST(RoundOff, GridDifferencesAreTheGridsStep) {
    const struct {
        double dt, start;
        int steps;
    } grids[] = {{0.005, 0, 600},
                 {0.003, 1234.5, 5000},
                 {1e-4, 0, 100000},
                 {std::ldexp(1.0, -7), 0, 600},
                 {0.01, 1e5, 2000}};
    for (const auto& g : grids) {
        SCOPED_TRACE("dt " + std::to_string(g.dt) + " from " + std::to_string(g.start));
        int inexact = 0, same = 0;
        for (int k = 1; k <= g.steps; ++k) {
            const double at = g.start + (k - 1) * g.dt, to = g.start + k * g.dt, length = to - at;
            inexact += length != g.dt;
            same += modul::SameUpToRoundOff(length, g.dt, to);
            EXPECT_FALSE(modul::SameUpToRoundOff(length / 2, g.dt, to));
            EXPECT_FALSE(modul::SameUpToRoundOff(g.dt * (1 + 1e-6), g.dt, to));
        }
        EXPECT_EQ(same, g.steps);
        // The steps an exact comparison took for others: none on a grid of
        // binary fractions from 0, many elsewhere.
        if (g.dt == std::ldexp(1.0, -7)) {
            EXPECT_EQ(inexact, 0);
        } else {
            EXPECT_GT(inexact, 0);
        }
    }
}
