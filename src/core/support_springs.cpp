#include "core/support_springs.h"

#include <algorithm>

#include "core/element_types.h"
#include "core/model_store.h"

namespace kelta {

std::vector<bool> SupportSpringHelperNodes(const ModelStore& s) {
    const int NN = std::max(s.Counters.NN, 0);
    std::vector<bool> helper(size_t(NN) + 1, false);
    std::vector<bool> structural(size_t(NN) + 1, false);
    auto valid = [NN](int n) { return n >= 1 && n <= NN; };
    for (int i = 1; i <= s.Counters.NE; ++i) {
        if (!s.HasMeshRecord(i)) continue;
        const MeshRecord& e = s.Mesh(i);
        if (!IsElementType(e.Type) || e.Type == BoundarySpringType) continue;
        const int listed = std::min(ElementType(e.Type).ListLength, int(e.Nodes.size()));
        for (int k = 0; k < listed; ++k)
            if (valid(e.Nodes[size_t(k)])) structural[size_t(e.Nodes[size_t(k)])] = true;
    }
    // The end of a spring that no other element uses is its helper node,
    // whichever of the two ends it is; a spring standing alone is left as
    // it is, having no structure to tell it from.
    for (int i = 1; i <= s.Counters.NE; ++i) {
        if (!s.HasMeshRecord(i) || s.Mesh(i).Type != BoundarySpringType) continue;
        const int a = s.Mesh(i).Nodes[0], b = s.Mesh(i).Nodes[1];
        if (!valid(a) || !valid(b)) continue;
        if (structural[size_t(a)] && !structural[size_t(b)]) helper[size_t(b)] = true;
        if (structural[size_t(b)] && !structural[size_t(a)]) helper[size_t(a)] = true;
    }
    return helper;
}

} // namespace kelta
