#pragma once
// Charts picked on the model view: the end of a section line dragged across
// a colour map in the Wykres mode, sampled along the line into a chart, and
// the chart over result sets of the Po_schematach mode, where each release
// on a node or an element adds the chosen component of that item in every
// result set (every load scheme, or every stored step of a time history).

#include <QPoint>
#include <functional>

#include "core/point3d.h"
#include "results/chart_commands.h"

namespace kelta {

class ModelStore;
class ResultsFile;
class ResultPointCache;
struct ResultViewState;

// Where the dragged section line begins and ends, on the screen and in the
// model.
struct SectionLineEnds {
    QPoint PressPoint, LastPoint;
    TPoint3D PressPoint3D, CursorPoint3D;
};

// The end of a section line: the line kept in the chart record and, with a
// colour map shown, sampled into a chart (or the scheme chooser opened in
// multi-graph mode). The caller has erased its rubber line.
void SectionLineFinished(ResultViewState& state, const SectionLineEnds& ends, const SectionChartHooks& hooks);

// What the Po_schematach step reads and asks for.
struct SchemeChartContext {
    ModelStore& Store;
    ResultViewState& State;
    ResultsFile& File;
    const ResultPointCache& Cache;
};
struct SchemeChartHooks {
    std::function<void(uint8_t mode)> SetMode; // UstawTryb
    std::function<void()> ShowChart;           // UstawWykres(false)
    // With Shift held the series waits: a small circle marks the item at
    // this model point.
    std::function<void(const TPoint3D& at)> MarkItem;
};

enum class SchemeChartOutcome {
    Nothing,   // fewer than two sets, or nothing added
    Full,      // 16 series already: the mode went back
    Collected, // Shift held: series added, the chart not shown
    Shown,     // series added and the chart shown
};

// The Po_schematach step of a release on item pickedItem (a node when
// positive, NN + k a result-point label, minus an element).
SchemeChartOutcome PoSchematachStep(SchemeChartContext& c, int pickedItem, bool shift, const SchemeChartHooks& hooks);

} // namespace kelta
