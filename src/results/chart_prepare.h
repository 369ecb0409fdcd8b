#pragma once
// The preparation of a chart for drawing (UstawWykres): leading and
// trailing points without a value dropped, a lone zero of the first series
// filled, the pairs of a chart by elements put in order of x, then the
// ranges, the rounded value range and the grid's value levels.

#include "results/chart_data.h"

namespace kelta {

struct ChartPreparationMode {
    bool PoSchematach = false; // the mouse mode is "charts over schemes"
    bool Przytnij = false;     // trim all the same (the cut and its undo)
    bool ElementPairs = false; // points 2k - 1 and 2k form one element's segment
};

enum class ChartPreparation {
    Draw,   // ready to be drawn
    NoDraw, // fewer than two points left: nothing is drawn
    Close,  // no point with a value: the chart window closes
};

// Prepares the chart in place. Points are physically dropped, so IleData
// and ende are the count left and beg is 1.
ChartPreparation PrepareChart(TDataWykres& chart, const ChartPreparationMode& mode);

// The value step of the grid: 10 to the power of the decimal exponent of F
// (345.6 gives 100, 0.045 gives 0.01, 0 gives 1).
double ChartStep(double F);

} // namespace kelta
