#pragma once
// The mesh the drawing benchmarks show: n x n quadrilaterals of dx by dy in
// the plane z = 0, nodes and elements in group 0, element e at column i and
// row j numbered j * n + i + 1.

#include <functional>

#include "core/model_store.h"

namespace kelta::bench {

// made(record, i, j) is told of every element after its nodes are set.
inline void QuadMesh(ModelStore& store, int n, float dx, float dy, uint8_t type,
                     const std::function<void(MeshRecord&, int i, int j)>& made = {}) {
    store.Settings.VisibleGroups.Include(0);
    store.Header.ExtentMin = {0, 0, 0};
    store.Header.ExtentMax = {n * dx, n * dy, 0};
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            const int k = j * (n + 1) + i + 1;
            store.NewMesh(k, true);
            store.Mesh(k).Coordinates = {i * dx, j * dy, 0};
            store.Mesh(k).NodeGroups.Include(0);
        }
    store.Counters.NN = (n + 1) * (n + 1);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            MeshRecord& r = store.Mesh(j * n + i + 1);
            r.Type = type;
            r.Order = 1;
            const int a = j * (n + 1) + i + 1;
            r.Nodes[0] = a;
            r.Nodes[1] = a + 1;
            r.Nodes[2] = a + n + 2;
            r.Nodes[3] = a + n + 1;
            r.DrawnCentre = r.Centre = {(i + 0.5f) * dx, (j + 0.5f) * dy, 0};
            r.ElementGroups.Include(0);
            if (made) made(r, i, j);
        }
    store.Counters.NE = n * n;
}

} // namespace kelta::bench
