// TR-SHELL, QU-SHELL, SH-4wP and PL-4wP in large displacements with small
// strains: the element-independent corotational formulation (Rankin and
// Nour-Omid, 1988; Nour-Omid and Rankin, 1991; in the form of Felippa and
// Haugen, 2005, with their best-fit frame). The linear shell is the
// small-strain core, unchanged: its stiffness in its own local axes takes
// the deformational displacements and rotations, which a frame following
// the element leaves after the rigid-body motion is taken out.
//
// The frame is the rotation that best fits the element's nodes, initial to
// current (least squares over the nodes about their centroids, by the
// singular value decomposition of their cross-covariance), applied to the
// initial local axes: it depends on no node numbering and turns exactly
// with a rigid motion. Per node, in the frame's components: the
// deformational translation is the current position relative to the
// centroid less the initial one; the deformational rotation is the rotation
// vector of R_frame^T R_node R_axes. The core's forces reach the nodes
// through the variation of those deformations (the projector): the frame's
// spin follows from the variation of the best-fit condition, the rotations'
// moments are made conjugate to the nodes' spins by the inverse transpose of
// the rotation's Jacobian. The tangent is the central difference of these
// forces, made symmetric, as for the corotational bars.

#include "elements/continuum.h"
#include "elements/element_table.h"
#include "elements/nonlinear_elements.h"
#include "elements/rotation.h"

#include <Eigen/SVD>

namespace modul {

namespace {

using V3 = Eigen::Vector3d;
using M3 = Eigen::Matrix3d;

class CorotationalShell : public NonlinearElement {
  public:
    CorotationalShell(const ElementContext& c, int number) : NonlinearElement(number), ctx_(c) {
        const int type = c.model.Elem(number).type;
        const Formulation* f = FormulationOf(type);
        f->Freedoms(c, number, freedoms_);
        Eigen::MatrixXd k;
        f->Stiffness(c, number, k);
        // The core's stiffness in its own axes: K = T^T K_local T.
        const M3 r = continuum::LocalAxes(c, number, type == TRSHELL ? 3 : 4);
        axes_ = r.transpose();
        const int n = freedoms_.count;
        Eigen::MatrixXd t = Eigen::MatrixXd::Zero(6 * n, 6 * n);
        for (int b = 0; b < 2 * n; ++b)
            t.block<3, 3>(3 * b, 3 * b) = r;
        local_ = t * k * t.transpose();
        V3 centre = V3::Zero();
        for (int i = 0; i < n; ++i)
            centre += continuum::Point(c.model, freedoms_.node[i]) / n;
        for (int i = 0; i < n; ++i) {
            offset_.push_back(continuum::Point(c.model, freedoms_.node[i]) - centre);
            initial_.push_back(r * offset_.back());
            size_ = std::max(size_, initial_.back().norm());
        }
    }

    void Trial(const ModelState& s, Eigen::VectorXd& f, Eigen::MatrixXd* k, bool) override {
        std::vector<NodeState> nodes = NodesOf(s);
        Force(nodes.data(), f, nullptr);
        if (!k) return;
        DifferenceTangent(
            s, freedoms_, 1e-7 * size_, size_,
            [this](const NodeState* n, Eigen::VectorXd& out) { Force(n, out, nullptr); }, *k);
    }

    // The core's results from the deformational displacements (stresses and
    // moments in the element's turned local axes), with the nodes' own
    // displacements.
    void Results(const ModelState& s, const LoadCase& lc, PointResults& out) const override {
        std::vector<NodeState> nodes = NodesOf(s);
        Eigen::VectorXd f, d;
        Force(nodes.data(), f, &d);
        Eigen::VectorXd u(d.size());
        for (int b = 0; b < 2 * freedoms_.count; ++b)
            u.segment<3>(3 * b) = axes_ * d.segment<3>(3 * b);
        FormulationOf(ctx_.model.Elem(number_).type)->Results(ctx_, number_, lc, u, out);
        for (int p = 0; p < out.points; ++p) {
            const NodeState& ns = nodes[static_cast<size_t>(p)];
            for (int j = 0; j < 3; ++j) {
                out.disp[p][j] = ns.u[j];
                out.disp[p][3 + j] = ns.theta[j];
            }
        }
    }

  private:
    std::vector<NodeState> NodesOf(const ModelState& s) const {
        std::vector<NodeState> nodes;
        for (int i = 0; i < freedoms_.count; ++i)
            nodes.push_back(s.Node(freedoms_.node[i]));
        return nodes;
    }

    // The rotation that best carries the initial local coordinates onto the
    // current positions `a` (about their centroid): R maximising
    // sum a_i . R X_i, a proper rotation; its columns are the element's
    // turned local axes (the initial axes in the initial state).
    M3 Frame(const std::vector<V3>& a) const {
        M3 cov = M3::Zero();
        for (size_t i = 0; i < a.size(); ++i)
            cov += a[i] * initial_[i].transpose();
        const Eigen::JacobiSVD<M3> svd(cov, Eigen::ComputeFullU | Eigen::ComputeFullV);
        M3 u = svd.matrixU();
        if ((u * svd.matrixV().transpose()).determinant() < 0) u.col(2) = -u.col(2);
        return u * svd.matrixV().transpose();
    }

    // Internal forces over the freedoms (global axes, conjugate to the
    // translations and the spins of the nodes); `deformation` receives the
    // deformational displacements and rotations in the frame's components.
    void Force(const NodeState* nodes, Eigen::VectorXd& f, Eigen::VectorXd* deformation) const {
        const int n = freedoms_.count;
        // Positions about the centroid: the initial offsets plus the
        // translations less their mean (no cancellation of the coordinates).
        std::vector<V3> a(static_cast<size_t>(n));
        V3 mean = V3::Zero();
        for (int i = 0; i < n; ++i)
            mean += nodes[i].u / n;
        for (int i = 0; i < n; ++i)
            a[static_cast<size_t>(i)] = offset_[static_cast<size_t>(i)] + (nodes[i].u - mean);
        const M3 frame = Frame(a); // the element's turned local axes (columns)
        Eigen::VectorXd d(6 * n);
        std::vector<V3> al(static_cast<size_t>(n)), th(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            const size_t q = static_cast<size_t>(i);
            al[q] = frame.transpose() * a[q];
            th[q] = RotationVector(frame.transpose() * nodes[i].rot * axes_);
            d.segment<3>(6 * i) = al[q] - initial_[q];
            d.segment<3>(6 * i + 3) = th[q];
        }
        if (deformation) *deformation = d;
        const Eigen::VectorXd fd = local_ * d;
        // Forces on the deformational translations, moments turned to be
        // conjugate to the relative spins, and what the frame's spin takes.
        Eigen::VectorXd fl(6 * n);
        V3 force0 = V3::Zero(), g = V3::Zero();
        M3 h = M3::Zero();
        for (int i = 0; i < n; ++i) {
            const size_t q = static_cast<size_t>(i);
            const V3 force = fd.segment<3>(6 * i);
            const V3 moment = SpinJacobian(th[q]).transpose().inverse() * fd.segment<3>(6 * i + 3);
            fl.segment<3>(6 * i + 3) = moment;
            force0 += force / n;
            g += force.cross(al[q]) - moment;
            h += al[q].dot(initial_[q]) * M3::Identity() - initial_[q] * al[q].transpose();
        }
        // The frame's spin w solves H w = sum X_i x dx_i: its work g . w
        // is the work of h x X_i on each dx_i, h = H^-T g.
        const V3 hg = h.transpose().partialPivLu().solve(g);
        for (int i = 0; i < n; ++i)
            fl.segment<3>(6 * i) = fd.segment<3>(6 * i) - force0 + hg.cross(initial_[static_cast<size_t>(i)]);
        f.resize(6 * n);
        for (int b = 0; b < 2 * n; ++b)
            f.segment<3>(3 * b) = frame * fl.segment<3>(3 * b);
    }

    ElementContext ctx_;
    M3 axes_;                          // the initial local axes (columns)
    Eigen::MatrixXd local_;            // the core's stiffness in its local axes
    std::vector<V3> offset_, initial_; // initial positions about the centroid: global, local
    double size_ = 0;
};

} // namespace

std::unique_ptr<NonlinearElement> MakeCorotationalShell(const ElementContext& c, int number) {
    return std::make_unique<CorotationalShell>(c, number);
}

} // namespace modul
