#include "results/scheme_switch.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "analysis/binary_results.h"
#include "core/geometry_division.h"
#include "core/load_maxima.h"
#include "core/model_store.h"
#include "core/neighbours.h"
#include "results/result_commands.h"
#include "core/unit_names.h"
#include "results/global_axes.h"
#include "results/node_values.h"

namespace kelta {

namespace {

// Records read at a time: about 1.4 MB, so the piece stays in the cache
// while its blocks are decoded into the element records.
constexpr int ElementPiece = 1024;

bool LoadElementBlocks(ModelStore& store, ResultsFile& file, const ResultViewState& state, int32_t Num,
                       bool withDisplacements) {
    const int NE = std::min<int>(store.Counters.NE, file.Info().NE);
    // Only the chosen block (stresses or strains) and, when asked, the
    // displacements are decoded; the rest of each record is skipped.
    const size_t block = state.Palettes.Element.StrainBlock ? 768 : 192;
    std::vector<uint8_t>& bytes = file.ElementBytes();
    bool ok = true;
    for (int first = 1; first <= NE; first += ElementPiece) {
        const int count = std::min(ElementPiece, NE - first + 1);
        // A set the file does not hold reads as zeros.
        const bool read = file.ReadElementBytes(Num, first, count, bytes);
        if (!read) {
            if (Num >= 1 && Num <= file.Info().Sets) ok = false;
            bytes.assign(size_t(count) * ElementResultRecordSize, 0);
        }
        for (int i = 0; i < count; ++i) {
            const int e = first + i;
            if (!store.HasMeshRecord(e)) continue;
            MeshRecord& r = store.Mesh(e);
            const uint8_t* rec = bytes.data() + size_t(i) * ElementResultRecordSize;
            auto& results = r.ElementResults();
            DecodeFloats(rec + block, results.data(), results.size());
            if (withDisplacements) {
                auto& d = r.PointDisplacements();
                DecodeFloats(rec, d.data(), d.size());
            }
            if (state.Palettes.Element.Coor)
                SigmaToGlob(store, r.Type, e, results, results, &r.GlobalMomentShears());
        }
    }
    return ok;
}

} // namespace

void ResetResultViewState(ResultViewState& state, ModelStore& store) {
    const ResultViewState kept = state;
    state = ResultViewState();
    state.CommonScale = kept.CommonScale;
    state.MultiDiagram = kept.MultiDiagram;
    state.Trace = kept.Trace;
    state.Palettes.Element.Coor = kept.Palettes.Element.Coor;
    state.ElementColourMode = kept.ElementColourMode;
    store.Counters.DeformationScale = 0;
    store.Counters.NodeComponent = 0;
    store.Counters.ElementComponent = 0;
    store.Counters.ResultFamily = 1;
}

void KeepHeading(ResultViewState& state) {
    state.Heading = state.ChartData.Titles();
}

void RestoreHeading(ResultViewState& state) {
    state.ChartData.SetTitles(state.Heading);
    state.ChartData.ComponentUnit = true;
}

float DeformationBase(const ModelStore& store, float limit) {
    const int NN = store.Counters.NN;
    const TPoint3D d = store.Header.ExtentMax - store.Header.ExtentMin;
    const double diagonal = std::sqrt(double(d.X) * d.X + double(d.Y) * d.Y + double(d.Z) * d.Z);
    if (!store.HasMeshRecord(NN + 2)) return 1;
    const auto& lo = store.Mesh(NN + 1).ShownResults;
    const auto& hi = store.Mesh(NN + 2).ShownResults;
    const double dx = double(hi[0]) - lo[0], dy = double(hi[1]) - lo[1], dz = double(hi[2]) - lo[2];
    const double spread = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (!(diagonal > 0) || !(spread / diagonal > limit) || !std::isfinite(spread)) return 1;
    return float(0.2 * diagonal / spread);
}

bool ZmianaSchematuSilent(ModelStore& store, ResultsFile& file, ResultViewState& state, int32_t Num, Neighbours& nb,
                          bool withDisplacements) {
    if (store.Settings.ModelView && !store.ResultsLoaded) return true;
    const int NN = store.Counters.NN;
    bool ok = true;
    std::vector<float>& values = file.SetValues();
    // Loads of the scheme; none beyond the load sets, and none for an
    // eigenmode: the load section of an eigenproblem holds the model's
    // static schemes, which no mode carries.
    const int loadSets = store.ResultsLoaded ? file.Info().LoadSets : store.Counters.NLS;
    const auto& run = file.Info().RunIntegers;
    const bool modes = store.ResultsLoaded && run[0] == 1 && run[1] == 0;
    if (Num < 1 || Num > loadSets || modes) {
        for (int i = 1; i <= NN; ++i)
            if (store.HasMeshRecord(i)) store.Mesh(i).ShownLoads.fill(0.0f);
        // The set keeps the name the results give it (a mode's frequency).
        const auto& names = file.Info().SetNames;
        if (store.ResultsLoaded && Num >= 1 && size_t(Num) <= names.size() &&
            !names[size_t(Num - 1)].trimmed().isEmpty())
            state.SchemeLabel = names[size_t(Num - 1)];
        else
            state.SchemeLabel.clear();
    } else {
        if (store.ResultsLoaded) {
            ok = file.ReadLoadSet(Num, values) && ok;
            for (int i = 1; i <= NN && size_t(i) * 6 <= values.size(); ++i)
                if (store.HasMeshRecord(i))
                    std::copy_n(values.begin() + (i - 1) * 6, 6, store.Mesh(i).ShownLoads.begin());
        } else {
            for (int i = 1; i <= NN; ++i) {
                if (!store.HasMeshRecord(i)) continue;
                MeshRecord& r = store.Mesh(i);
                const size_t at = size_t(Num - 1) * 6;
                if (r.SchemeLoads && r.SchemeLoads->size() >= at + 6)
                    std::copy_n(r.SchemeLoads->begin() + qsizetype(at), 6, r.ShownLoads.begin());
                else
                    r.ShownLoads.fill(0.0f);
            }
        }
        const auto& names = file.Info().SetNames;
        state.SchemeLabel = size_t(Num) <= names.size() ? names[size_t(Num - 1)]
                                                         : store.Settings.SchemeNameTable[size_t(std::min(Num, 255))];
    }
    if (!store.ResultsLoaded) {
        SrodkiElementow(store, nb, false);
        return ok;
    }
    if (state.Palettes.Element.Vector) {
        const NodeFamily f = NodeFamily(std::clamp(store.Counters.ResultFamily, 1, 3));
        file.ReadNodeSet(f, state.Scheme, values);
        for (int i = 1; i <= NN && size_t(i) * 6 <= values.size(); ++i)
            if (store.HasMeshRecord(i)) std::copy_n(values.begin() + (i - 1) * 6, 6, store.Mesh(i).ShownLoads.begin());
    }
    // Node values of the family: a family without set Num gives zeros.
    const NodeFamily family =
        state.Palettes.Element.Vector ? NodeFamily::Displacements : NodeFamily(std::clamp(store.Counters.ResultFamily, 1, 3));
    file.ReadNodeSet(family, Num, values);
    const int component = store.Counters.NodeComponent;
    const int stored = file.Info().NN;
    for (int i = 1; i <= NN + 2; ++i) {
        // Records NN + 1 and NN + 2 take the set's minimum and maximum.
        const int from = i <= NN ? i : stored + (i - NN);
        if (!store.HasMeshRecord(i) || size_t(from) * 6 > values.size()) continue;
        std::copy_n(values.begin() + (from - 1) * 6, 6, store.Mesh(i).ShownResults.begin());
    }
    // The set's own values are kept for the read-outs before the picture
    // keeps only the chosen component.
    store.NodeValuesRead.clear();
    KeepNodeValues(store);
    for (int i = 1; i <= NN + 2; ++i)
        if (store.HasMeshRecord(i))
            store.Mesh(i).ShownResults = ReducedForComponent(store.Mesh(i).ShownResults, component);
    if (!state.CommonScale && !state.MultiDiagram) {
        store.Counters.DeformationBase = DeformationBase(store, 0);
        store.Counters.DeformationScale = store.Counters.DeformationBase * state.DeformationFactor;
    }
    ok = LoadElementBlocks(store, file, state, Num, withDisplacements) && ok;
    state.PrincipalValuesFlag = 0;
    SrodkiElementow(store, nb, false);
    return ok;
}

bool ZmianaSchematu(ModelStore& store, ResultsFile& file, ResultViewState& state, Neighbours& nb,
                    const SchemeDrawing& drawing) {
    // A value outside the spin box's range moves to the nearer end; setting
    // it loads the scheme once.
    state.Scheme = std::clamp(state.Scheme, state.SchemeMin, std::max(state.SchemeMin, state.SchemeMax));
    if (!state.Trace && drawing.DeleteAnnotations) drawing.DeleteAnnotations();
    if (drawing.RepaintUnderWay && drawing.RepaintUnderWay()) return false;
    if (store.Settings.ModelView && !store.ResultsLoaded) return false;
    const bool ok = ZmianaSchematuSilent(store, file, state, state.Scheme, nb);
    state.ElementDiagramBase = 0;
    UstawMaxMinForce(store);
    const int element = store.Counters.ElementComponent;
    if (state.EnvelopeScheme > 0 && state.Scheme != state.EnvelopeScheme && state.Scheme != state.EnvelopeScheme + 1) {
        // Past the envelope's two schemes the heading names the component
        // again, not the envelope.
        state.EnvelopeScheme = 0;
        if (!state.NodeMode && element >= 1 && element <= 18) {
            const QString unit =
                QString::fromLatin1(LengthUnitNames[size_t(std::clamp(store.Units.LengthUnit, 0, 3))]).trimmed();
            state.ChartData.SetTitles(
                ComponentTitles(element, state.Palettes.Element.StrainBlock > 0, store.Language, unit));
            KeepHeading(state);
        }
    }
    if (!state.NodeMode && element >= 1 && element <= 18) {
        if (drawing.ElementComponent) drawing.ElementComponent(element);
    } else if (state.NodeMode && store.Counters.NodeComponent > 0 && !state.Palettes.Element.Vector) {
        if (drawing.NodeComponent) drawing.NodeComponent();
    } else if (drawing.Repaint) {
        drawing.Repaint();
    }
    return ok;
}

bool LoadSchemeElementBlocks(ModelStore& store, ResultsFile& file, const ResultViewState& state, int32_t Num) {
    return LoadElementBlocks(store, file, state, Num, false);
}

bool LoadSchemeElementResults(ModelStore& store, ResultsFile& file, ResultViewState& state) {
    if (!state.PrincipalValuesFlag && !state.Palettes.Element.Coor) return true;
    const bool ok = LoadElementBlocks(store, file, state, state.Scheme, false);
    state.PrincipalValuesFlag = 0;
    return ok;
}

} // namespace kelta
