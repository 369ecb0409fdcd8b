#pragma once
// Comparing reals the module computed: two values that differ by round-off
// alone are the same value. A length taken as the difference of two times
// (a step's end less where it stands) is off the step by the times'
// round-off, which grows with the times, not with the step: an exact
// comparison of such values takes a step for another at random.

#include <algorithm>
#include <cmath>
#include <limits>

namespace modul {

// Whether `a` and `b` differ by no more than the round-off of numbers of
// their size, or of `scale` when larger (the size of the operands they were
// computed from).
inline bool SameUpToRoundOff(double a, double b, double scale = 0) {
    constexpr double Ulps = 64 * std::numeric_limits<double>::epsilon();
    const double size = std::max({std::fabs(a), std::fabs(b), std::fabs(scale)});
    return std::fabs(a - b) <= Ulps * size;
}

} // namespace modul
