#include "elements/element.h"

#include "elements/rotation.h"

namespace modul {

Eigen::VectorXd GatherState(const ModelState& s, const FreedomNodes& fn) {
    Eigen::VectorXd u(fn.count * fn.dofs);
    for (int i = 0; i < fn.count; ++i) {
        const NodeState& n = s.Node(fn.node[i]);
        for (int d = 0; d < fn.dofs; ++d)
            u[fn.dofs * i + d] = d < 3 ? n.u[d] : n.theta[d - 3];
    }
    return u;
}

void DifferenceTangent(const ModelState& s, const FreedomNodes& fn, double step, double length,
                       const ForceRoutine& force, Eigen::MatrixXd& k) {
    const int n = fn.count * fn.dofs;
    std::vector<NodeState> nodes(static_cast<size_t>(fn.count));
    for (int i = 0; i < fn.count; ++i)
        nodes[static_cast<size_t>(i)] = s.Node(fn.node[i]);
    k.setZero(n, n);
    Eigen::VectorXd fp, fm;
    for (int i = 0; i < fn.count; ++i)
        for (int d = 0; d < fn.dofs; ++d) {
            NodeState& ns = nodes[static_cast<size_t>(i)];
            const NodeState keep = ns;
            const double h = d < 3 ? step : step / length;
            for (int sign : {1, -1}) {
                if (d < 3) {
                    ns.u[d] += sign * h;
                } else {
                    Eigen::Vector3d w = Eigen::Vector3d::Zero();
                    w[d - 3] = sign * h;
                    ns.rot = RotationOf(w) * keep.rot;
                    ns.theta[d - 3] += sign * h;
                }
                force(nodes.data(), sign > 0 ? fp : fm);
                ns = keep;
            }
            k.col(fn.dofs * i + d) = (fp - fm) / (2 * h);
        }
    k = 0.5 * (k + k.transpose()).eval();
}

} // namespace modul
