#pragma once
// The one sign rule of bar results: the computation module writes a bar's
// end-2 value with the opposite sign of its true value, so that a constant
// force gives the pair (N, -N). Every drawing, search and average of bar
// results goes through these two helpers.

namespace kelta {

// The true value of a bar's result at point p (1 or 2) from the stored one;
// the same call turns a true value back into the stored one.
inline float BarTrueValue(float stored, int point) {
    return point == 2 ? -stored : stored;
}

// The bar's centre value: the mean of the true values at its two ends,
// from the stored values of points 1 and 2.
inline float BarCentreValue(float stored1, float stored2) {
    return (BarTrueValue(stored1, 1) + BarTrueValue(stored2, 2)) / 2;
}

// The pair (V1, V2) a bar's drawing takes for one value c along the whole
// bar (its centre value): true value c at both ends.
struct BarPair {
    float V1 = 0, V2 = 0;
};
inline BarPair BarCentrePair(float c) {
    return {c, -c};
}

} // namespace kelta
