/*
 * Builds charts from picks on the model view, either along a dragged line or over the result sets.
 * For a line, the ends go into the chart record and the hooks do the sampling. For an item,
 * PoSchematachStep sets the titles, NewSeries opens a column and its x values, the results file is
 * read set by set into that column, and Finish shows the chart or leaves it collecting. Picks add
 * to the same ChartData of the view state, so its series count carries over between calls. Sets,
 * points and components are numbered from 1 and shifted to zero-based storage on access.
 */
#include "editor/charts_picked.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include <QRegularExpression>

#include "analysis/binary_results.h"
#include "core/element_types.h"
#include "core/model_store.h"
#include "core/modes.h"
#include "core/numbers.h"
#include "core/unit_names.h"
#include "results/bar_sign.h"
#include "results/global_axes.h"
#include "results/result_points.h"
#include "results/scheme_switch.h"

namespace kelta {

void SectionLineFinished(ResultViewState& state, const SectionLineEnds& ends, const SectionChartHooks& h) {
    TDataWykres& t = state.ChartData;
    t.x1 = ends.PressPoint;
    t.x2 = ends.LastPoint;
    t.xx1 = ends.PressPoint3D;
    t.xx2 = ends.CursorPoint3D;
    // The ends are stored before this test, so the line is kept even when neither nodes nor
    // elements are coloured and no chart follows.
    if (state.NodeColourMode == 0 && state.ElementColourMode == 0) return;
    // In multi-graph mode the chooser takes over, so nothing is sampled or shown on this path.
    if (h.Multigraph && h.Multigraph()) {
        if (h.OpenChooser) h.OpenChooser();
        if (h.EnableRepeat) h.EnableRepeat(true);
        return;
    }
    if (h.ElementPairs) h.ElementPairs(false);
    if (h.Sample) h.Sample(1);
    ShowSampledChart(state, h);
}

namespace {

// Decides whether x holds times or evenly spaced scheme positions, and which title the x axis
// gets.
bool TimeHistory(const ResultsFileInfo& info) {
    return info.RunIntegers[0] == 1 && info.RunIntegers[1] > 0;
}

// The time of set i of a time history: the module names each set it
// writes by its time ("t = 0.05 s"); a name without one falls back on the
// run's parameters, the module writing steps i4, 2 i4, ... from the start.
float SetTime(const ResultsFileInfo& info, int i) {
    // Set i is numbered from 1, its name stored at i - 1. The word boundary in the pattern keeps
    // the last letter of a word from passing as the time: "set = 3" does not match, while "t =
    // 0.05 s" yields 0.05. A point or a comma may separate the decimals.
    if (size_t(i) <= info.SetNames.size()) {
        static const QRegularExpression time(QStringLiteral("\\bt\\s*=\\s*([-+]?[0-9]*[.,]?[0-9]+(?:[eE][-+]?[0-9]+)?)"));
        const QRegularExpressionMatch m = time.match(info.SetNames[size_t(i - 1)]);
        if (m.hasMatch())
            if (const std::optional<double> t = num::ParseComma(m.captured(1))) return float(*t);
    }
    // With a step of 0.01, every 5th step written and a start of 0, set 3 gets 3 * 0.01 * 5 =
    // 0.15.
    return float(i * double(info.RunReals[0]) * info.RunIntegers[3] + info.RunReals[1]);
}

float Length3(float a, float b, float c) {
    return float(std::sqrt(double(a) * a + double(b) * b + double(c) * c));
}

// The element's stress or strain block of set i, in global axes when "Coor"
// is down.
void ElementBlock(SchemeChartContext& c, int e, int set, std::array<float, 144>& block) {
    // The block is both input and output of the turn to global axes, so callers find the final
    // values in the same array.
    c.File.ReadElementBlock(set, e, c.State.Palettes.Element.StrainBlock == 1, block);
    if (c.State.Palettes.Element.Coor) SigmaToGlob(c.Store, c.Store.Mesh(e).Type, e, block, block);
}

// The 144 floats are 8 points of 18 components each. Point 2, component 3 is at 18 * 1 + 3 - 1 =
// 20. Both p and comp must start at 1.
float At(const std::array<float, 144>& b, int p, int comp) {
    return b[size_t(18 * (p - 1) + comp - 1)];
}

// Starts series IlWykres + 1 with its title and the x of every set; false
// when the chart holds 16 series already.
bool NewSeries(SchemeChartContext& c, const QString& title) {
    // The limit is tested before anything changes, so a refused series leaves the chart as it was.
    TDataWykres& t = c.State.ChartData;
    if (t.IlWykres >= MaxChartSeries) return false;
    const int S = c.Store.Counters.ResultSetCount;
    const ResultsFileInfo& info = c.File.Info();
    // Counting up first makes the series number its column too, because column 0 holds the x
    // values shared by the series.
    const int k = ++t.IlWykres;
    t.Numer[size_t(k)] = title;
    t.IleData = S;
    std::vector<float>& x = t.Data[0];
    x.resize(size_t(S));
    // Schemes are spread evenly from 0 to 1: five sets give 0, 0.25, 0.5, 0.75 and 1. This needs S
    // above 1, which PoSchematachStep has checked.
    for (int i = 1; i <= S; ++i)
        x[size_t(i - 1)] = TimeHistory(info) ? SetTime(info, i) : float(double(i - 1) / (S - 1));
    t.Data[size_t(k)].assign(size_t(S), 0.0f);
    return true;
}

// Shift held: the series waits, its item marked; otherwise the chart is
// shown with every series collected.
SchemeChartOutcome Finish(SchemeChartContext& c, bool shift, const TPoint3D& at, const SchemeChartHooks& h) {
    TDataWykres& t = c.State.ChartData;
    if (shift) {
        if (h.MarkItem) h.MarkItem(at);
        return SchemeChartOutcome::Collected;
    }
    // The shown range is reset to the whole series, from point 1 to the last set.
    t.beg = 1;
    t.ende = t.IleData;
    KopiujWykres(c.State.ChartData, c.State.ChartCopy, false);
    if (h.ShowChart) h.ShowChart();
    return SchemeChartOutcome::Shown;
}

// Leaves the charting mode once no series fits. The previous mouse mode is taken up again only if
// its number lies below Wykres; otherwise Zoom is set.
SchemeChartOutcome ChartFull(SchemeChartContext& c, const SchemeChartHooks& h) {
    const uint8_t previous = c.Store.PreviousMouseMode;
    if (h.SetMode) h.SetMode(previous < Wykres ? previous : uint8_t(Zoom));
    return SchemeChartOutcome::Full;
}

} // namespace

SchemeChartOutcome PoSchematachStep(SchemeChartContext& c, int picked, bool shift, const SchemeChartHooks& h) {
    ModelStore& s = c.Store;
    TDataWykres& t = c.State.ChartData;
    const int S = s.Counters.ResultSetCount;
    // One set gives no curve, and the scheme positions in NewSeries divide by S - 1.
    if (S <= 1) return SchemeChartOutcome::Nothing;
    const bool english = s.Language == 1;
    // The shown component's titles over schemes or time.
    RestoreHeading(c.State);
    t.TytulX2.clear();
    t.TytulX3.clear();
    // The times are the module's, counted in the model's time unit.
    QString time = UnitName(TimeUnitNames, s.Units.TimeUnit);
    // A time unit index outside the list yields an empty text, so seconds are named instead.
    if (time.isEmpty()) time = QStringLiteral("s");
    t.TytulX1 = TimeHistory(c.File.Info()) ? (english ? QStringLiteral("Time [") : QStringLiteral("Czas [")) +
                                                 time + QLatin1Char(']')
                                           : (english ? QStringLiteral("Scheme") : QStringLiteral("Schemat"));
    t.XKind = ChartAbscissa::Kept;
    const int NN = s.Counters.NN, NE = s.Counters.NE;
    if (t.IlWykres >= MaxChartSeries) return ChartFull(c, h);
    SchemeChartOutcome outcome = SchemeChartOutcome::Nothing;
    const QString node = english ? QStringLiteral("Node ") : QStringLiteral("Węzeł ");

    // The node's own series.
    const int nc = s.Counters.NodeComponent;
    // Result-point labels lie above NN and so skip this block. Component 0 or one beyond 8 means
    // no node series.
    if (picked >= 1 && picked <= NN && nc >= 1 && nc <= 8) {
        if (!NewSeries(c, node + QString::number(picked))) return ChartFull(c, h);
        std::vector<float>& y = t.Data[size_t(t.IlWykres)];
        const auto family = NodeFamily(std::clamp(s.Counters.ResultFamily, 1, 3));
        std::array<float, 6> v;
        for (int i = 1; i <= S; ++i) {
            c.File.ReadNodeRecord(family, i, picked, v);
            // Components 1 to 6 are read directly; 7 is the length of the first three values and 8
            // that of the last three. With 3, 4, 0 in front, component 7 is 5.
            y[size_t(i - 1)] = nc <= 6 ? v[size_t(nc - 1)] : nc == 7 ? Length3(v[0], v[1], v[2]) : Length3(v[3], v[4], v[5]);
        }
        // The mark goes where the node is drawn in the deformed view: its coordinates plus the
        // shown results times the deformation scale.
        const MeshRecord& r = s.Mesh(picked);
        const TPoint3D shown(r.ShownResults[0], r.ShownResults[1], r.ShownResults[2]);
        outcome = Finish(c, shift, r.Coordinates + shown * double(s.Counters.DeformationScale), h);
        // With Shift held a node adds this one series. Without it the step goes on, and a chosen
        // element component adds a second series for the same pick.
        if (outcome == SchemeChartOutcome::Collected) return outcome;
    }

    const int ec = s.Counters.ElementComponent;
    // The element value at a picked node (or at the node of a result-point
    // label), from the highest-numbered element with the node as a corner.
    if (picked > 0 && ec >= 1 && ec <= 18) {
        // Labels are numbered after the nodes: with NN = 100, picked 103 is label 3, and the cache
        // tells which node it belongs to. A label beyond the cache adds nothing.
        int n = picked;
        if (picked > NN) {
            const int label = picked - NN;
            if (label > c.Cache.Count()) return outcome;
            n = c.Cache.Record(label).Node;
        }
        int element = 0, corner = 0;
        // Counting down makes the highest number win, and a hit ends both loops. Corners stop at
        // 8, the number of points a block can hold.
        for (int e = NE; e >= 1 && element == 0; --e) {
            if (!s.HasMeshRecord(e) || !IsElementType(s.Mesh(e).Type)) continue;
            const int corners = std::min(ElementType(s.Mesh(e).Type).Corners, 8);
            for (int k = 1; k <= corners; ++k)
                if (s.Mesh(e).Nodes[size_t(k - 1)] == n) {
                    element = e;
                    corner = k;
                    break;
                }
        }
        // The outcome is returned rather than Nothing, since a node series may already have been
        // shown above.
        if (element == 0) return outcome;
        if (!NewSeries(c, node + QString::number(n))) return ChartFull(c, h);
        std::vector<float>& y = t.Data[size_t(t.IlWykres)];
        const int family = ElementType(s.Mesh(element).Type).Family;
        std::array<float, 144> block;
        for (int i = 1; i <= S; ++i) {
            float v = 0;
            if (family == 1 || family == 2) {
                ElementBlock(c, element, i, block);
                // Family 1 is read at point 1 whatever the corner; a bar is read at the matching
                // end, which BarTrueValue also needs to know.
                v = family == 1 ? At(block, 1, ec) : BarTrueValue(At(block, corner, ec), corner);
            }
            y[size_t(i - 1)] = v;
        }
        const TPoint3D at = s.HasMeshRecord(n) ? s.Mesh(n).Coordinates : TPoint3D();
        return Finish(c, shift, at, h);
    }

    // An element's series.
    if (picked < 0 && picked >= -NE && s.HasMeshRecord(-picked) && IsElementType(s.Mesh(-picked).Type)) {
        const int e = -picked;
        const MeshRecord& r = s.Mesh(e);
        // The change is made in the store, so component 1 stays chosen after this pick. It has to
        // come before the component is read and checked below.
        if (r.Type == BoundarySpringType) s.Counters.ElementComponent = 1;
        const int comp = s.Counters.ElementComponent;
        if (comp < 1 || comp > 18) return outcome;
        if (!NewSeries(c, QStringLiteral("Element ") + QString::number(e))) return ChartFull(c, h);
        std::vector<float>& y = t.Data[size_t(t.IlWykres)];
        const ElementTypeRow& row = ElementType(r.Type);
        const int corners = std::clamp(row.Corners, 1, 8);
        // Point 0 asks for the centre or the mean, 1 to 8 for a corner. A point beyond the
        // element's corners is lowered and written back: point 7 on a four-corner element becomes
        // 4 and stays 4 for later picks.
        int p = std::clamp(s.Options.InternalForcesPoint, 0, 8);
        if (p > corners) p = s.Options.InternalForcesPoint = corners;
        std::array<float, 144> block;
        for (int i = 1; i <= S; ++i) {
            ElementBlock(c, e, i, block);
            float v = 0;
            if (row.Family == 1)
                v = At(block, 1, comp);
            else if (row.Family == 2)
                v = p == 0 ? BarCentreValue(At(block, 1, comp), At(block, 2, comp)) : BarTrueValue(At(block, p, comp), p);
            else if (p > 0)
                v = At(block, p, comp);
            else {
                // Point 0 takes the mean over the corners: 2, 4, 6 and 8 give 5. The clamp of
                // corners to at least 1 keeps the division valid.
                double sum = 0;
                for (int k = 1; k <= corners; ++k)
                    sum += At(block, k, comp);
                v = float(sum / corners);
            }
            y[size_t(i - 1)] = v;
        }
        return Finish(c, shift, r.DrawnCentre, h);
    }
    // Reached when no element branch applied, perhaps after a node series was shown, so the
    // outcome so far is passed on.
    return outcome;
}

} // namespace kelta
