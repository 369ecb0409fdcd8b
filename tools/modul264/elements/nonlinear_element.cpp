/*
 * Answers a nonlinear element's initial stiffness, mass, rotary inertia, loads and linear results
 * from the linear formulation of its type, looked up at each call. Two helpers serve the element's
 * state: one gathers nodal values into a vector, the other differentiates a force routine
 * numerically. Both order the freedoms node by node, translations before rotations.
 */
#include "elements/nonlinear_element.h"

#include "elements/rotation.h"

namespace modul {

namespace {
const Formulation& LinearOf(const ElementContext& c, int number) {
    return *FormulationOf(c.model.Elem(number).type);
}
} // namespace

void NonlinearElement::InitialStiffness(Eigen::MatrixXd& k) const {
    LinearOf(ctx_, number_).Stiffness(ctx_, number_, k);
}

void NonlinearElement::Mass(bool lumped, Eigen::MatrixXd& m) const {
    LinearOf(ctx_, number_).Mass(ctx_, number_, lumped, m);
}

bool NonlinearElement::RotaryInertia(Eigen::VectorXd& m) const {
    return LinearOf(ctx_, number_).RotaryInertia(ctx_, number_, m);
}

bool NonlinearElement::Loads(const LoadCase& lc, Eigen::VectorXd& f) const {
    return LinearOf(ctx_, number_).Loads(ctx_, number_, lc, f);
}

void NonlinearElement::LinearResults(const LoadCase& lc, const Eigen::VectorXd& u, PointResults& out) const {
    LinearOf(ctx_, number_).Results(ctx_, number_, lc, u, out);
}

Eigen::VectorXd GatherState(const ModelState& s, const FreedomNodes& fn) {
    Eigen::VectorXd u(fn.count * fn.dofs);
    for (int i = 0; i < fn.count; ++i) {
        const NodeState& n = s.Node(fn.node[i]);
        // With 6 freedoms per node, theta[0] of the second node (i = 1, d = 3) lands at u[9].
        for (int d = 0; d < fn.dofs; ++d)
            u[fn.dofs * i + d] = d < 3 ? n.u[d] : n.theta[d - 3];
    }
    return u;
}

void DifferenceTangent(const ModelState& s, const FreedomNodes& fn, double step, double length,
                       const ForceRoutine& force, Eigen::MatrixXd& k) {
    const int n = fn.count * fn.dofs;
    // The routine is given perturbed copies in the order of `fn`, so the state `s` itself stays
    // unchanged.
    std::vector<NodeState> nodes(static_cast<size_t>(fn.count));
    for (int i = 0; i < fn.count; ++i)
        nodes[static_cast<size_t>(i)] = s.Node(fn.node[i]);
    k.setZero(n, n);
    Eigen::VectorXd fp, fm;
    for (int i = 0; i < fn.count; ++i)
        for (int d = 0; d < fn.dofs; ++d) {
            NodeState& ns = nodes[static_cast<size_t>(i)];
            const NodeState keep = ns;
            // An angle of step / length moves a point at distance `length` by about `step`,
            // keeping both kinds of perturbation comparable.
            const double h = d < 3 ? step : step / length;
            for (int sign : {1, -1}) {
                if (d < 3) {
                    ns.u[d] += sign * h;
                } else {
                    Eigen::Vector3d w = Eigen::Vector3d::Zero();
                    w[d - 3] = sign * h;
                    // The small turn multiplies from the left, about the global axes; `theta`
                    // moves along with `rot`.
                    ns.rot = RotationOf(w) * keep.rot;
                    ns.theta[d - 3] += sign * h;
                }
                force(nodes.data(), sign > 0 ? fp : fm);
                ns = keep;
            }
            k.col(fn.dofs * i + d) = (fp - fm) / (2 * h);
        }
    // Averaging drops any unsymmetric part; eval() is needed since k is read transposed while
    // being overwritten.
    k = 0.5 * (k + k.transpose()).eval();
}

} // namespace modul
