/*
 * Finds the smallest and largest value of the chosen node or element component over the visible
 * mesh and turns them into the range and diagram factor that drawing uses. Both show commands
 * first set the view state, then call MaxMinSilyWewPrzemRysuj, which searches either the loaded
 * scheme or several schemes read one after another from the results file. Results pass through the
 * shared counters in the store and the view state, so the search has to finish before the repaint.
 * A search over several schemes overwrites the loaded values and therefore ends by loading scheme
 * Num again.
 */
#include "results/result_extremes.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "analysis/binary_results.h"
#include "core/element_types.h"
#include "core/model_store.h"
#include "core/support_springs.h"
#include "results/bar_sign.h"
#include "results/chart_data.h"
#include "results/element_values.h"
#include "results/node_values.h"
#include "results/result_points.h"
#include "results/scheme_switch.h"

namespace kelta {

namespace {

// An item is visible when it shares at least one group with the visible set, so an item that
// belongs to no group is never searched.
bool Visible(const ModelStore& s, const SetofByte& groups) {
    return !(groups * s.Settings.VisibleGroups).Empty();
}

// A support spring holds its reaction in the slot of the axial force: it is
// drawn as a reaction of its own and never counted as a member force.
bool ReactionOnly(int type) {
    return type == BoundarySpringType;
}

// Components 1 to 6 are read directly, 7 is the length of the first three values and any other k
// gives the length of the last three. For u = {3, 4, 0, ...} and k = 7 the result is 5.
float NodeValue(const std::array<float, 6>& u, int k) {
    if (k >= 1 && k <= 6) return u[size_t(k - 1)];
    if (k == 7) return std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
    return std::sqrt(u[3] * u[3] + u[4] * u[4] + u[5] * u[5]);
}

// The search over the visible nodes; k = 8 first clears the translations.
// The nodes that only hold a support spring's far end are not the
// structure's: they move as the spring lets them and never give an extreme.
void NodeSearch(ModelStore& s, int k, ExtremesFound& x, bool items, const std::vector<bool>& helpers) {
    const int NN = s.Counters.NN;
    if (k == 8) KeepNodeValues(s);
    for (int i = 1; i <= NN; ++i) {
        if (!s.HasMeshRecord(i)) continue;
        MeshRecord& n = s.Mesh(i);
        if (!Visible(s, n.NodeGroups)) continue;
        // This clearing comes before the helper test, so helper nodes lose their translations too
        // even though they give no extreme. The value for k = 8 uses slots 3 to 5 and is not
        // affected.
        if (k == 8) n.ShownResults[0] = n.ShownResults[1] = n.ShownResults[2] = 0;
        if (size_t(i) < helpers.size() && helpers[size_t(i)]) continue;
        x.Take(NodeValue(n.ShownResults, k), items ? i : 0);
    }
}

// The other components of the given records cleared, so that the deformed
// shape moves the nodes along the chosen component only.
void ReduceNodeVectors(ModelStore& s, int k, int last, bool visibleOnly) {
    KeepNodeValues(s);
    for (int i = 1; i <= last; ++i) {
        if (!s.HasMeshRecord(i)) continue;
        MeshRecord& n = s.Mesh(i);
        if (visibleOnly && !Visible(s, n.NodeGroups)) continue;
        n.ShownResults = ReducedForComponent(n.ShownResults, k);
    }
}

// Searches in one of three ways: node averages, single corner values, or one value for each
// element. Items are recorded as a positive node number or a negated element number, and as 0 when
// the caller wants values only.
void ElementSearch(const ModelStore& s, const ResultViewState& state, NodeAverageBuffers& averages,
                   ExtremesFound& x, bool items) {
    const int c = s.Counters.ElementComponent;
    if (c < 1 || c > 18) return;
    const ElementPaletteState& ep = state.Palettes.Element;
    // Averages are built from the global set whatever Coor says. Nodes that received no
    // contribution are passed over, otherwise they would bring a false value into the range.
    if (ep.Node && ep.Ave) {
        AverageElementComponent(s, averages, c);
        for (int n = 1; n <= s.Counters.NN; ++n)
            if (averages.Count(n) > 0) x.Take(averages.Average(n), items ? n : 0);
        return;
    }
    const int face = s.Options.ShellStressFace;
    for (int F = 1; F <= s.Counters.NE; ++F) {
        if (!s.HasMeshRecord(F)) continue;
        const MeshRecord& e = s.Mesh(F);
        if (!IsElementType(e.Type) || !Visible(s, e.ElementGroups) || ReactionOnly(e.Type)) continue;
        // An element whose type lacks the component in the chosen axes is left out rather than
        // counted as 0, which would pull the range towards zero.
        if (!(ep.Coor ? HasGlobalComponent(e.Type, c) : HasLocalComponent(e.Type, c))) continue;
        const ElementTypeRow& row = ElementType(e.Type);
        const auto& R = e.ElementResults();
        // Results lie in blocks of 18 values for each corner, with corner and component both
        // counted from 1: corner 2, component 7 is at index 18 + 7 - 1 = 24.
        auto at = [&R](int j, int comp) { return R[size_t(18 * (j - 1) + comp - 1)]; };
        const int corners = std::min(row.Corners, 8);
        // Bars are handled apart because the value at their second end needs its sign converted
        // before it can be compared; BarCentreValue is given both raw end values.
        if (row.Family == 2) {
            if (ep.Node) {
                x.Take(at(1, c), items ? e.Nodes[0] : 0);
                x.Take(BarTrueValue(at(2, c), 2), items ? e.Nodes[1] : 0);
            } else {
                x.Take(BarCentreValue(at(1, c), at(2, c)), items ? -F : 0);
            }
            continue;
        }
        // For family 3 the component read depends on the chosen shell surface, so the presence
        // test above uses c while the values are read at cs.
        const int cs = row.Family == 3 ? SurfaceComponent(c, face) : c;
        if (ep.Node) {
            for (int j = 1; j <= corners; ++j) x.Take(at(j, cs), items ? e.Nodes[size_t(j - 1)] : 0);
        } else if (corners > 0) {
            double sum = 0;
            for (int j = 1; j <= corners; ++j) sum += at(j, cs);
            x.Take(float(sum / corners), items ? -F : 0);
        }
    }
}

} // namespace

// Make sizes the buffers for NN nodes, every corner value is then added to its node, and Finish
// closes the sums. The averages are to be read only after that.
void AverageElementComponent(const ModelStore& s, NodeAverageBuffers& avg, int c) {
    avg.Make(s.Counters.NN);
    const int face = s.Options.ShellStressFace;
    for (int i = 1; i <= s.Counters.NE; ++i) {
        if (!s.HasMeshRecord(i)) continue;
        const MeshRecord& e = s.Mesh(i);
        if (!IsElementType(e.Type) || !Visible(s, e.ElementGroups) || ReactionOnly(e.Type) ||
            !HasGlobalComponent(e.Type, c))
            continue;
        const ElementTypeRow& row = ElementType(e.Type);
        const auto& R = e.ElementResults();
        const int cs = row.Family == 3 ? SurfaceComponent(c, face) : c;
        for (int k = 1; k <= std::min(row.Corners, 8); ++k) {
            const float v = R[size_t(18 * (k - 1) + cs - 1)];
            avg.Add(e.Nodes[size_t(k - 1)], row.Family == 2 ? BarTrueValue(v, k == 1 ? 1 : 2) : v);
        }
    }
    avg.Finish();
}

ExtremesFound ShownElementExtremes(const ModelStore& s, const ResultViewState& state,
                                   NodeAverageBuffers& averages) {
    ExtremesFound x;
    ElementSearch(s, state, averages, x, false);
    return x;
}

// Works on f = (max - min) / 100 and returns 1 / f. A range of 2 to 6 lies on one side of zero, so
// it becomes 0 to 6, f is 0.06 and the factor about 16.7. Equal values of -5 take the other
// branch, become -5 to 0 and give 20. The products are formed in double so that small floats do
// not underflow to 0.
float ElementRangeAndFactor(float& minimum, float& maximum) {
    auto widen = [&] {
        if (minimum > 0)
            minimum = 0;
        else
            maximum = 0;
    };
    double f = std::fabs(double(maximum) - minimum) / 100;
    if (f > 1e-20) {
        if (double(minimum) * maximum > 0) {
            widen();
            f = std::fabs(double(maximum) - minimum) / 100;
        }
    } else {
        // With both extremes 0 there is nothing to widen, and returning f, here 0, avoids a
        // division by zero.
        if (double(minimum) * maximum == 0) return float(f);
        widen();
        f = std::fabs(double(maximum) - minimum) / 100;
    }
    return float(1 / f);
}

// Unlike the element range, a range such as 3 to 5 stays as it is; only equal extremes change, so
// 3 to 3 becomes 0 to 3.
void WidenNodeRange(float& minimum, float& maximum) {
    if (minimum == maximum && double(minimum) * maximum != 0) {
        if (minimum > 0)
            minimum = 0;
        else
            maximum = 0;
    }
}

void TakeElementExtremes(ModelStore& s, ResultViewState& state, ExtremesFound x) {
    s.Counters.MinimumItem = x.MinimumItem;
    s.Counters.MaximumItem = x.MaximumItem;
    // The found values are stored before ElementRangeAndFactor runs, because that call widens x in
    // place.
    state.ElementFoundMinimum = x.Minimum;
    state.ElementFoundMaximum = x.Maximum;
    s.Counters.DiagramRangeFactor = ElementRangeAndFactor(x.Minimum, x.Maximum);
    s.Counters.ElementMinimum = x.Minimum;
    s.Counters.ElementMaximum = x.Maximum;
}

bool MaxMinSilyWewPrzemRysuj(ModelStore& s, ResultViewState& state, ResultsFile* file, NodeAverageBuffers& averages,
                             bool Wszystkie, int Num, SchemeExtremesTable* perScheme) {
    const bool multigraph = s.Options.Multigraph;
    // Without an open results file the search falls back to the loaded scheme, even when all
    // schemes were asked for.
    const bool several = (Wszystkie || multigraph) && file && file->IsOpen();
    const SchemeChooserList& chooser = state.Chooser;
    const int sets = several ? file->Info().Sets : 0;
    // The chooser's check marks count only in multigraph mode, and there they also limit a search
    // asked for with Wszystkie. An empty chooser skips nothing.
    auto skipped = [&](int i) { return multigraph && !chooser.Empty() && !chooser.Checked(i); };
    ExtremesFound x;
    if (state.NodeMode) {
        const int k = s.Counters.NodeComponent;
        if (k < 1 || k > 8) return true;
        const std::vector<bool> helpers = SupportSpringHelperNodes(s);
        if (!several) {
            NodeSearch(s, k, x, true, helpers);
            // The reduction has to follow the search, which needs the full vectors. The magnitudes
            // 7 and 8 are not reduced here; for 8 the search has already cleared the translations.
            if (k >= 1 && k <= 6) ReduceNodeVectors(s, k, s.Counters.NN, true);
            s.Counters.MinimumItem = x.MinimumItem;
            s.Counters.MaximumItem = x.MaximumItem;
        } else {
            const NodeFamily family = NodeFamily(std::clamp(s.Counters.ResultFamily, 1, 3));
            std::vector<float> values;
            const int NN = s.Counters.NN;
            const int stored = file->Info().NN;
            auto read = [&](int scheme) {
                file->ReadNodeSet(family, scheme, values);
                s.NodeValuesRead.clear(); // the shown vectors are set afresh
                for (int i = 1; i <= NN + 2; ++i) {
                    // The two records after the model's nodes are taken from behind the file's own
                    // node count, which may differ from NN. With NN = 10 and 12 stored nodes,
                    // record 11 reads slot 13, values 72 to 77.
                    const int from = i <= NN ? i : stored + (i - NN);
                    // A slot that reaches past the values read is skipped, and the record keeps
                    // what it had.
                    if (!s.HasMeshRecord(i) || size_t(from) * 6 > values.size()) continue;
                    std::copy_n(values.begin() + (from - 1) * 6, 6, s.Mesh(i).ShownResults.begin());
                }
            };
            for (int i = 1; i <= sets; ++i) {
                if (skipped(i)) continue;
                read(i);
                NodeSearch(s, k, x, false, helpers);
            }
            // The loop leaves the last searched scheme in the records, so Num is read again;
            // reducing before this read would be undone by it.
            read(Num);
            ReduceNodeVectors(s, k, NN + 2, false);
        }
        WidenNodeRange(x.Minimum, x.Maximum);
        s.Counters.NodeMinimum = x.Minimum;
        s.Counters.NodeMaximum = x.Maximum;
        return true;
    }
    if (!several) {
        ElementSearch(s, state, averages, x, true);
        TakeElementExtremes(s, state, x);
        return true;
    }
    // Old entries are dropped and every scheme starts as empty, so a scheme that is skipped below
    // stays without a value.
    if (perScheme) perScheme->assign(size_t(sets), std::nullopt);
    for (int i = 1; i <= sets; ++i) {
        if (skipped(i)) continue;
        LoadSchemeElementBlocks(s, *file, state, i);
        // The scheme's own search, with its items; the extremes over all
        // take its values (ties keep the earlier scheme's as before).
        ExtremesFound own;
        ElementSearch(s, state, averages, own, true);
        // A scheme with no visible carrier still holds 1e20 and -1e20. Taking those would set the
        // common maximum to 1e20 and spoil the range.
        if (own.Minimum <= own.Maximum) {
            x.Take(own.Minimum, 0);
            x.Take(own.Maximum, 0);
        }
        if (perScheme) (*perScheme)[size_t(i - 1)] = own;
    }
    LoadSchemeElementBlocks(s, *file, state, Num);
    state.ElementFoundMinimum = x.Minimum;
    state.ElementFoundMaximum = x.Maximum;
    s.Counters.DiagramRangeFactor = ElementRangeAndFactor(x.Minimum, x.Maximum);
    s.Counters.ElementMinimum = x.Minimum;
    s.Counters.ElementMaximum = x.Maximum;
    return true;
}

void SilyWewRysuj(ModelStore& s, ResultViewState& state, ResultsFile* file, NodeAverageBuffers& averages,
                  const ShowCommandHooks& h) {
    if (h.HideHint) h.HideHint();
    if (h.ShowMesh) h.ShowMesh();
    s.Settings.MeshView = 1;
    s.Settings.ModelView = 0;
    const bool map = state.Palettes.Element.Map;
    if (map && h.ReleaseSolidView) h.ReleaseSolidView();
    // The search chooses between nodes and elements by this flag, so it must be set before the
    // call.
    state.NodeMode = false;
    MaxMinSilyWewPrzemRysuj(s, state, file, averages, s.Options.CommonScale, state.Scheme);
    if (h.SrodkiElementow) h.SrodkiElementow();
    if (h.Repaint) h.Repaint();
    if (h.EnableSectionTools) h.EnableSectionTools(map);
    if (h.ForceMode) h.ForceMode();
}

void XPrzem(ModelStore& s, ResultViewState& state, ResultsFile* file, NodeAverageBuffers& averages,
            const ShowCommandHooks& h) {
    state.NodeMode = true;
    s.Counters.ElementComponent = 0;
    // The mesh button is clicked only when it is reported as up, since a click on a pressed button
    // could release it.
    if (h.MeshButtonDown && !h.MeshButtonDown() && h.ClickMeshButton) h.ClickMeshButton();
    Tytuly_napisow(state.ChartData, s.Counters.ResultFamily, s.Counters.NodeComponent, s.Language, h.LengthUnit);
    KeepHeading(state);
    MaxMinSilyWewPrzemRysuj(s, state, file, averages, s.Options.CommonScale, state.Scheme);
    if (h.SrodkiElementow) h.SrodkiElementow();
    // With several graphs and no common scale the command ends at the scheme chooser and does not
    // repaint here.
    if (s.Options.Multigraph && !s.Options.CommonScale) {
        if (h.ShowSchemeChooser) h.ShowSchemeChooser();
        return;
    }
    if (h.Repaint) h.Repaint();
}

// Family is clamped to 1..3, any language but 1 gives Polish, and a component outside 1..8 adds no
// suffix. Family 2, component 7 in English gives "Velocity Trans ".
void Tytuly_napisow(TDataWykres& chart, int family, int component, int language, const QString& lengthUnit) {
    static const char* const Families[2][3] = {{"Przemieszczenie", "Prędkość", "Przyspieszenie"},
                                               {"Displacement", "Velocity", "Acceleration"}};
    static const char* const Titles[2][3] = {{"WYKRES PRZEMIESZCZEŃ", "WYKRES PRĘDKOŚCI", "WYKRES PRZYSPIESZEŃ"},
                                             {"GRAPH OF DISPLACEMENTS", "GRAPH OF VELOCITIES",
                                              "GRAPH OF ACCELERATIONS"}};
    static const char* const Components[8] = {" X ", " Y ", " Z ", " fiX ", " fiY ", " fiZ ", " Trans ", " Rot "};
    const int l = language == 1 ? 1 : 0;
    const int f = std::clamp(family, 1, 3) - 1;
    chart.TytulY1 = QString::fromUtf8(Families[l][f]);
    if (component >= 1 && component <= 8) chart.TytulY1 += QString::fromUtf8(Components[component - 1]);
    chart.Tytul = QString::fromUtf8(Titles[l][f]);
    chart.TytulX1 = (l ? QStringLiteral("Distance [") : QStringLiteral("Odległość [")) + lengthUnit + QStringLiteral("]");
    // The legend joins TytulY1, TytulY2 and TytulY3, so pieces left from an element component
    // would otherwise appear after the node title.
    chart.TytulY2.clear();
    chart.TytulY3.clear();
    chart.TytulX2.clear();
    chart.TytulX3.clear();
}

} // namespace kelta
