#pragma once
// A block of one plastic element strained uniformly: a unit square of plane
// elements (one QU-PSN or two TR-PSN, thickness 1) or a unit cube of one
// BOD-8w, held on the faces x = 0, y = 0 (and z = 0) only across them. Each
// far face (x, y, z) is moved across by its entry of `moved` (stiff support
// springs of code 3) or, where that is 0, loaded by the pressure `confine`
// (compression positive), the same on every such face or one for each
// direction.

#include "ziv_builder.h"

#include <array>
#include <vector>

namespace testziv {

struct Block {
    Model m;
    int id[2][2][2] = {}; // [z][y][x]
    // The far faces' nodes (x = 1, y = 1, z = 1).
    std::vector<int> Face(int d) const {
        std::vector<int> out;
        for (int k = 0; k < 2; ++k)
            for (int j = 0; j < 2; ++j)
                for (int i = 0; i < 2; ++i) {
                    const int far[3] = {i, j, k};
                    if (id[k][j][i] && far[d]) out.push_back(id[k][j][i]);
                }
        return out;
    }
};

inline Block MakeBlock(int type, const std::array<double, 10>& law, std::array<double, 3> moved,
                       std::array<double, 3> confine, double E, double nu) {
    Block b;
    Model& m = b.m;
    const int mat = m.AddMaterial(E, nu);
    m.nonlinear.push_back({EntryKind::Physical, law});
    const bool solid = type == 10;
    const int nz = solid ? 2 : 1;
    for (int k = 0; k < nz; ++k)
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 2; ++i) {
                const std::array<int, 6> fixed = {i == 0, j == 0, !solid || k == 0, 1, 1, 1};
                b.id[k][j][i] = m.AddNode(i, j, k, fixed);
            }
    const auto& id = b.id;
    Element e;
    e.attribute = NonlinearWord({1});
    e.materialWord = MaterialWord(mat);
    e.value[0] = 1;
    e.type = type;
    if (solid) {
        e.nodes = {id[0][0][0], id[0][0][1], id[0][1][1], id[0][1][0],
                   id[1][0][0], id[1][0][1], id[1][1][1], id[1][1][0]};
        m.Add(e);
    } else if (type == 4) {
        e.nodes = {id[0][0][0], id[0][0][1], id[0][1][1], id[0][1][0]};
        m.Add(e);
    } else {
        e.nodes = {id[0][0][0], id[0][0][1], id[0][1][1]};
        m.Add(e);
        e.nodes = {id[0][0][0], id[0][1][1], id[0][1][0]};
        m.Add(e);
    }
    Scheme& s = m.AddScheme();
    const double k = 1e4 * E;
    for (int d = 0; d < (solid ? 3 : 2); ++d)
        for (int n : b.Face(d)) {
            const double v = moved[static_cast<size_t>(d)];
            if (v != 0) {
                std::array<double, 3> off = {0, 0, 0}, f = {0, 0, 0};
                off[static_cast<size_t>(d)] = 1;
                f[static_cast<size_t>(d)] = k * v;
                m.BoundarySpring(n, off, k, false, 3, f);
            } else if (confine[static_cast<size_t>(d)] != 0) {
                s.loads[n][d] -= confine[static_cast<size_t>(d)] * (solid ? 0.25 : 0.5);
            }
        }
    return b;
}

inline Block MakeBlock(int type, const std::array<double, 10>& law, std::array<double, 3> moved,
                       double confine, double E, double nu) {
    return MakeBlock(type, law, moved, {confine, confine, confine}, E, nu);
}

} // namespace testziv
