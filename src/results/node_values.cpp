#include "results/node_values.h"

#include <algorithm>

#include "core/model_store.h"

namespace kelta {

std::array<float, 6> ReducedForComponent(const std::array<float, 6>& values, int component) {
    std::array<float, 6> u = values;
    if (component >= 1 && component <= 6) {
        for (int d = 1; d <= 6; ++d)
            if (d != component) u[size_t(d - 1)] = 0;
    } else if (component == 8) {
        u[0] = u[1] = u[2] = 0;
    }
    return u;
}

void KeepNodeValues(ModelStore& store) {
    auto& kept = store.NodeValuesRead;
    if (!kept.empty()) return;
    const int NN = store.Counters.NN;
    kept.assign(size_t(std::max(NN, 0)) + 1, std::array<float, 6>{});
    for (int n = 1; n <= NN; ++n)
        if (store.HasMeshRecord(n)) kept[size_t(n)] = store.Mesh(n).ShownResults;
}

std::array<float, 6> NodeValuesOf(const ModelStore& store, int n) {
    if (n < 1 || !store.HasMeshRecord(n)) return {};
    const std::array<float, 6>& shown = store.Mesh(n).ShownResults;
    const int k = store.Counters.NodeComponent;
    if (size_t(n) >= store.NodeValuesRead.size() || k < 1 || k > 8 || k == 7) return shown;
    const std::array<float, 6>& full = store.NodeValuesRead[size_t(n)];
    // A shown vector that is not the kept one reduced was set since: it is
    // the node's own.
    return ReducedForComponent(full, k) == shown ? full : shown;
}

} // namespace kelta
