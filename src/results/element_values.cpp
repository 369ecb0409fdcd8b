#include "results/element_values.h"

#include <cmath>

#include "core/element_types.h"
#include "core/model_store.h"
#include "results/bar_sign.h"
#include "results/result_points.h"
#include "results/scheme_switch.h"

namespace kelta {

int SurfaceComponent(int c, int face) {
    if (c >= 7 && c <= 9 && face >= 0 && face <= 2) return c - 3 * face;
    return c;
}

void Podaj_wartosci_sil(const ModelStore& store, const ResultViewState& state, const NodeAverageBuffers& averages,
                        int F, int typ, std::span<float> vv, std::span<const int32_t> nodes) {
    if (!store.HasMeshRecord(F) || !IsElementType(store.Mesh(F).Type)) return;
    const MeshRecord& e = store.Mesh(F);
    const int corners = std::min<int>({ElementType(e.Type).Corners, int(vv.size()) - 1, int(nodes.size()) - 1, 8});
    if (state.NodeMode) {
        const int k = store.Counters.NodeComponent;
        for (int j = 1; j <= corners; ++j) {
            const int n = nodes[size_t(j)];
            if (!store.HasMeshRecord(n)) continue;
            const auto& u = store.Mesh(n).ShownResults;
            if (k >= 1 && k <= 6)
                vv[size_t(j)] = u[size_t(k - 1)];
            else if (k == 7)
                vv[size_t(j)] = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
            else if (k == 8)
                vv[size_t(j)] = std::sqrt(u[3] * u[3] + u[4] * u[4] + u[5] * u[5]);
        }
        return;
    }
    const int c = store.Counters.ElementComponent;
    if (c < 1 || c > 18) return;
    const auto& R = e.ElementResults();
    auto at = [&R](int j, int comp) { return R[size_t(18 * (j - 1) + comp - 1)]; };
    const bool node = state.Palettes.Element.Node;
    const bool ave = node && state.Palettes.Element.Ave;
    const int cs = typ == 3 ? SurfaceComponent(c, store.Options.ShellStressFace) : c;
    if (typ == 2) {
        if (!node) {
            const BarPair p = BarCentrePair(BarCentreValue(at(1, c), at(2, c)));
            vv[1] = p.V1;
            if (corners >= 2) vv[2] = p.V2;
        } else if (ave) {
            vv[1] = averages.Average(nodes[1]);
            if (corners >= 2) vv[2] = BarTrueValue(averages.Average(nodes[2]), 2);
        } else {
            for (int j = 1; j <= corners; ++j) vv[size_t(j)] = at(j, c);
        }
        return;
    }
    if (typ != 3 && typ != 4) return;
    if (!node) {
        double sum = 0;
        for (int j = 1; j <= corners; ++j) sum += at(j, cs);
        const float mean = corners > 0 ? float(sum / corners) : 0.0f;
        for (int j = 1; j <= corners; ++j) vv[size_t(j)] = mean;
    } else if (ave) {
        for (int j = 1; j <= corners; ++j) vv[size_t(j)] = averages.Average(nodes[size_t(j)]);
    } else {
        for (int j = 1; j <= corners; ++j) vv[size_t(j)] = at(j, cs);
    }
}

} // namespace kelta
