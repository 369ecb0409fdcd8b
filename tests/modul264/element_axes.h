#pragma once
// Element local axes as the computation module builds them, for tests that
// compare its local stresses with a global closed form.

#include "ziv_builder.h"

#include <Eigen/Dense>

namespace testziv {

// x from node 1 to node 2, y towards node 4 (quadrilaterals, bricks) or
// node 3 (triangles).
inline Eigen::Matrix3d Axes(const Model& m, int e) {
    const Element& el = m.elements[static_cast<size_t>(e - 1)];
    auto p = [&](int k) {
        const Node& n = m.nodes[static_cast<size_t>(el.nodes[static_cast<size_t>(k)] - 1)];
        return Eigen::Vector3d(n.x, n.y, n.z);
    };
    const bool tri = el.type == 3 || el.type == 5 || el.type == 7;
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

} // namespace testziv
