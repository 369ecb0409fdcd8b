#pragma once
// Element local axes as the computation module builds them, for tests that
// compare its local stresses with a global closed form, and the check that a
// uniform state shows at every corner of a result set.

#include "ziv_builder.h"

#include <Eigen/Dense>
#include <gtest/gtest.h>
#include <map>
#include <utility>
#include <vector>

namespace testziv {

// Adds a plane, shell or solid element of thickness (or first value) t and
// the given order; returns its number.
inline int AddElement(Model& m, int type, std::vector<int> nodes, int mat, double t, int order = 1) {
    Element e;
    e.type = type;
    e.materialWord = MaterialWord(mat, order);
    e.nodes = std::move(nodes);
    e.value = {t, 0, 0, 0, 0, 0};
    return m.Add(e);
}

// x from node 1 to node 2, y towards node 4 (quadrilaterals, bricks) or
// node 3 (triangles).
inline Eigen::Matrix3d Axes(const Model& m, int e) {
    const Element& el = m.elements[static_cast<size_t>(e - 1)];
    auto p = [&](int k) {
        const Node& n = m.nodes[static_cast<size_t>(el.nodes[static_cast<size_t>(k)] - 1)];
        return Eigen::Vector3d(n.x, n.y, n.z);
    };
    const bool tri = el.type == modul::TRPSN || el.type == modul::TRSHELL || el.type == modul::TRPSO;
    const Eigen::Vector3d x = p(1) - p(0), w = p(tri ? 2 : 3) - p(0);
    Eigen::Matrix3d r;
    r.row(0) = x.normalized();
    r.row(1) = (x.squaredNorm() * w - x.dot(w) * x).normalized();
    r.row(2) = r.row(0).cross(r.row(1));
    return r;
}

// A global stress tensor in an element's local axes.
inline Eigen::Matrix3d InLocal(const Model& m, int e, const Eigen::Matrix3d& global) {
    const Eigen::Matrix3d r = Axes(m, e);
    return r * global * r.transpose();
}

// Every corner of every element of one result set (element -> points ->
// values) holds a uniform global tensor turned into the element's local
// axes: the value at position at[k] is the local component k of (xx, yy, xy)
// when three positions are given, of (xx, yy, zz, xy, yz, xz) when six.
// With corners > 0 each element must also have that many points.
inline void ExpectUniformInLocal(const Model& m, const std::map<int, std::vector<std::vector<double>>>& set,
                                 const Eigen::Matrix3d& global, const std::vector<int>& at, double tolerance,
                                 size_t corners = 0) {
    static const int plane[3][2] = {{0, 0}, {1, 1}, {0, 1}};
    static const int solid[6][2] = {{0, 0}, {1, 1}, {2, 2}, {0, 1}, {1, 2}, {0, 2}};
    ASSERT_TRUE(at.size() == 3 || at.size() == 6);
    ASSERT_FALSE(set.empty());
    for (const auto& [e, points] : set) {
        if (corners) {
            ASSERT_EQ(points.size(), corners) << "element " << e;
        }
        const Eigen::Matrix3d l = InLocal(m, e, global);
        for (size_t c = 0; c < points.size(); ++c)
            for (size_t k = 0; k < at.size(); ++k) {
                const int* ij = at.size() == 3 ? plane[k] : solid[k];
                EXPECT_NEAR(points[c][static_cast<size_t>(at[k])], l(ij[0], ij[1]), tolerance)
                    << "element " << e << " corner " << c + 1 << " value " << at[k];
            }
    }
}

} // namespace testziv
