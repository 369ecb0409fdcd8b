#pragma once
// A plane-stress cantilever of QU-PSN elements, 10 long, 1 deep and 1
// thick, in nx x ny elements, clamped at x = 0 and loaded at its tip by a
// force down Y spread over the end's nodes; its one nonlinear entry is the
// plastic law `law`. Beam theory's collapse load is M_p / L = fy h² / (4 L).

#include "ziv_builder.h"

#include <array>
#include <vector>

namespace testziv {

constexpr double PlasticCantileverLength = 10, PlasticCantileverDepth = 1;

inline double PlasticCantileverCollapse(double fy) {
    return fy * PlasticCantileverDepth * PlasticCantileverDepth / (4 * PlasticCantileverLength);
}

inline Model PlasticCantilever(int nx, int ny, const std::array<double, 10>& law, double tipLoad, double E,
                               double nu) {
    const double L = PlasticCantileverLength, h = PlasticCantileverDepth;
    Model m;
    const int mat = m.AddMaterial(E, nu);
    m.nonlinear.push_back({EntryKind::Physical, law});
    std::vector<std::vector<int>> id(static_cast<size_t>(nx + 1),
                                     std::vector<int>(static_cast<size_t>(ny + 1)));
    for (int i = 0; i <= nx; ++i)
        for (int j = 0; j <= ny; ++j)
            id[static_cast<size_t>(i)][static_cast<size_t>(j)] =
                m.AddNode(L * i / nx, h * j / ny, 0, {i == 0, i == 0, 1, 1, 1, 1});
    auto at = [&](int i, int j) { return id[static_cast<size_t>(i)][static_cast<size_t>(j)]; };
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < ny; ++j) {
            Element e;
            e.type = 4; // QU-PSN
            e.attribute = NonlinearWord({1});
            e.materialWord = MaterialWord(mat);
            e.value[0] = 1;
            e.nodes = {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)};
            m.Add(e);
        }
    Scheme& s = m.AddScheme();
    for (int j = 0; j <= ny; ++j)
        s.loads[at(nx, j)][1] -= tipLoad * (j == 0 || j == ny ? 0.5 : 1.0) / ny;
    return m;
}

} // namespace testziv
