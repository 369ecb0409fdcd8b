#include "results/stress_commands.h"

#include <algorithm>

#include "analysis/binary_results.h"
#include "core/element_types.h"
#include "core/model_store.h"
#include "results/derived_stresses.h"
#include "results/global_axes.h"
#include "results/scheme_switch.h"

namespace kelta {

void Ukladlokalny1Click(ModelStore& s, ResultViewState& state, ResultsFile* file, NodeAverageBuffers& averages,
                        const AxesSwitchHooks& h) {
    if (!s.ResultsLoaded) return;
    ElementPaletteState& ep = state.Palettes.Element;
    ep.ComponentTags.fill(0);
    const bool global = ep.Coor;
    const int lang = s.Language == 1 ? 1 : 0;
    if (h.AxesLabel)
        h.AxesLabel(global ? (lang ? QStringLiteral("in global coords") : QStringLiteral("w ukł. globalnym"))
                           : (lang ? QStringLiteral("in local coords") : QStringLiteral("w ukł. lokalnym")));
    if (file && file->IsOpen()) {
        // The file holds local values; the loader turns them when "Coor" is down.
        LoadSchemeElementBlocks(s, *file, state, state.Scheme);
        state.PrincipalValuesFlag = 0;
    } else if (global) {
        for (int e = 1; e <= s.Counters.NE; ++e) {
            if (!s.HasMeshRecord(e) || !IsElementType(s.Mesh(e).Type)) continue;
            MeshRecord& r = s.Mesh(e);
            SigmaToGlob(s, r.Type, e, r.ElementResults(), r.ElementResults(), &r.GlobalMomentShears());
        }
    }
    for (int e = 1; e <= s.Counters.NE; ++e) {
        if (!s.HasMeshRecord(e) || !IsElementType(s.Mesh(e).Type)) continue;
        for (int k = 1; k <= 18; ++k)
            if (global ? HasGlobalComponent(s.Mesh(e).Type, k) : HasLocalComponent(s.Mesh(e).Type, k))
                ep.ComponentTags[size_t(k - 1)] = 1;
    }
    if (h.PaletteActivate) h.PaletteActivate();
    if (s.Counters.ElementComponent > 0)
        MaxMinSilyWewPrzemRysuj(s, state, file, averages, s.Options.CommonScale, state.Scheme);
    if (h.Repaint) h.Repaint();
}

namespace {

// The start both commands share: local axes, no common scale, and the stored
// values again when derived ones replaced them.
void CommonStart(ModelStore& s, ResultViewState& state, ResultsFile* file, NodeAverageBuffers& averages,
                 const StressCommandHooks& h) {
    if (state.Palettes.Element.Coor) {
        state.Palettes.Element.Coor = false;
        Ukladlokalny1Click(s, state, file, averages, h.Axes);
    }
    if (s.Options.CommonScale) {
        s.Options.CommonScale = false;
        if (h.CommonScaleUnchecked) h.CommonScaleUnchecked();
    }
    if (state.PrincipalValuesFlag) {
        if (h.ReloadElementBlocks)
            h.ReloadElementBlocks();
        else if (file && file->IsOpen())
            LoadSchemeElementResults(s, *file, state);
        state.PrincipalValuesFlag = 0;
    }
}

template <typename F> void EachCorner(ModelStore& s, F&& f) {
    for (int e = 1; e <= s.Counters.NE; ++e) {
        if (!s.HasMeshRecord(e)) continue;
        MeshRecord& r = s.Mesh(e);
        if (!IsElementType(r.Type) || !TakesDerivedStresses(r.Type)) continue;
        const ElementTypeRow& row = ElementType(r.Type);
        auto& block = r.ElementResults();
        for (int p = 1; p <= std::min(row.Corners, 8); ++p) {
            CornerComponents v;
            std::copy_n(block.begin() + 18 * (p - 1), 18, v.begin());
            f(row.Family, v);
            std::copy_n(v.begin(), 18, block.begin() + 18 * (p - 1));
        }
    }
}

void Titles(ModelStore& s, ResultViewState& state, const char* pl, const char* en, const QString& y3,
            const QString& unit) {
    TDataWykres& t = state.ChartData;
    const bool english = s.Language == 1;
    t.Tytul = QString::fromUtf8(english ? en : pl);
    t.TytulY1 = english ? QStringLiteral("Stress ") : QStringLiteral("Naprężenie ");
    t.TytulY2 = QStringLiteral("s");
    t.TytulY3 = y3;
    t.TytulX1 = (english ? QStringLiteral("Distance [") : QStringLiteral("Odległość [")) + unit + QStringLiteral("]");
    t.TytulX2.clear();
    t.TytulX3.clear();
    KeepHeading(state);
}

void ShowComponent7(ModelStore& s, ResultViewState& state, ResultsFile* file, NodeAverageBuffers& averages,
                    const StressCommandHooks& h) {
    state.NodeMode = false;
    s.Counters.ElementComponent = 7;
    SilyWewRysuj(s, state, file, averages, h.Show);
}

} // namespace

void Naprezeniaglowne2D1Click(ModelStore& s, ResultViewState& state, ResultsFile* file,
                              NodeAverageBuffers& averages, const StressCommandHooks& h) {
    CommonStart(s, state, file, averages, h);
    EachCorner(s, [](int family, CornerComponents& v) {
        if (family == 3) PrincipalAtCorner(v);
    });
    state.PrincipalValuesFlag = 1;
    NaprglowneSig11Click(s, state, file, averages, h);
}

void NaprglowneSig11Click(ModelStore& s, ResultViewState& state, ResultsFile* file, NodeAverageBuffers& averages,
                          const StressCommandHooks& h) {
    Titles(s, state, "WYKRES NAPRĘŻEŃ", "GRAPH OF STRESSES", QStringLiteral("1"), h.Show.LengthUnit);
    ShowComponent7(s, state, file, averages, h);
}

void VonMises2Click(ModelStore& s, ResultViewState& state, ResultsFile* file, NodeAverageBuffers& averages,
                    const StressCommandHooks& h) {
    CommonStart(s, state, file, averages, h);
    EachCorner(s, [](int family, CornerComponents& v) { VonMisesAtCorner(v, family); });
    state.PrincipalValuesFlag = 1;
    VonMises1Click(s, state, file, averages, h);
}

void VonMises1Click(ModelStore& s, ResultViewState& state, ResultsFile* file, NodeAverageBuffers& averages,
                    const StressCommandHooks& h) {
    Titles(s, state, "NAPRĘŻENIA ZREDUKOWANE (Mises)", "REDUCED STRESSES (Mises)", QStringLiteral("red"),
           h.Show.LengthUnit);
    ShowComponent7(s, state, file, averages, h);
}

} // namespace kelta
