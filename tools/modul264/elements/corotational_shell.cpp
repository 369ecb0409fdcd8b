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
//
// The core may be the layered plastic section in place of the linear shell
// (large displacements, small strains; the layers' history follows the
// deformational strains, which a rigid rotation leaves unchanged). Its
// forces reach the nodes through the same projector; its tangent is its
// consistent one carried through the derivative of the deformations by the
// nodes' motion, plus the derivative of the projector at the core's forces
// held, each by central differences of the history-free geometry (a
// difference of the whole force would hand the layers perturbed strains and
// lose the consistent tangent at a yield point).

#include "elements/continuum.h"
#include "elements/continuum_element.h"
#include "elements/element_table.h"
#include "elements/nonlinear_elements.h"
#include "elements/rotation.h"

#include <Eigen/SVD>

namespace modul {

namespace {

using V3 = Eigen::Vector3d;
using M3 = Eigen::Matrix3d;

// Its initial answers are the shells' (those of the undeformed, virgin
// element).
class CorotationalShell : public ContinuumElement {
  public:
    CorotationalShell(const ElementContext& c, int number, std::unique_ptr<ShellCore> core)
        : ContinuumElement(c, number, ShellFamily), core_(std::move(core)) {
        const int type = c.model.Elem(number).type;
        Eigen::MatrixXd k;
        InitialStiffness(k);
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
        if (core_) {
            CoreTrial(nodes, f, k);
            return;
        }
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
        if (core_) {
            core_->Values(out);
        } else {
            Eigen::VectorXd f, d;
            Force(nodes.data(), f, &d);
            Eigen::VectorXd u(d.size());
            for (int b = 0; b < 2 * freedoms_.count; ++b)
                u.segment<3>(3 * b) = axes_ * d.segment<3>(3 * b);
            LinearResults(lc, u, out);
        }
        for (int p = 0; p < out.points; ++p) {
            const NodeState& ns = nodes[static_cast<size_t>(p)];
            for (int j = 0; j < 3; ++j) {
                out.disp[p][j] = ns.u[j];
                out.disp[p][3 + j] = ns.theta[j];
            }
        }
    }

    void Commit() override {
        if (core_) core_->Commit();
    }
    void Revert() override {
        if (core_) core_->Revert();
    }
    void Reset() override {
        if (core_) core_->Reset();
    }
    double PlasticStrain() const override { return core_ ? core_->PlasticStrain() : 0; }
    bool UnsymmetricTangent() const override { return core_ && core_->UnsymmetricTangent(); }

  private:
    // The frame of a state of the nodes and the deformations it leaves.
    struct Deformed {
        M3 frame;               // the element's turned local axes (columns)
        std::vector<V3> al, th; // per node: position about the centroid and rotation, frame components
        Eigen::VectorXd d;      // the deformational displacements and rotations
    };

    void CoreTrial(const std::vector<NodeState>& nodes, Eigen::VectorXd& f, Eigen::MatrixXd* k) {
        const Deformed x = Deform(nodes.data());
        Eigen::VectorXd fd;
        Eigen::MatrixXd kd;
        core_->Forces(x.d, fd, k ? &kd : nullptr);
        Project(x, fd, f);
        if (!k) return;
        // Columns of d(deformations) and of d(projected forces at fd held)
        // by each freedom's motion, as DifferenceTangent moves the nodes.
        const int n = 6 * freedoms_.count;
        Eigen::MatrixXd g(n, n), kg(n, n);
        std::vector<NodeState> moved = nodes;
        const double step = 1e-7 * size_;
        Eigen::VectorXd fp, fm;
        for (int i = 0; i < freedoms_.count; ++i)
            for (int dof = 0; dof < 6; ++dof) {
                NodeState& ns = moved[static_cast<size_t>(i)];
                const NodeState keep = ns;
                const double h = dof < 3 ? step : step / size_;
                Eigen::VectorXd dp, dm;
                for (int sign : {1, -1}) {
                    if (dof < 3) {
                        ns.u[dof] += sign * h;
                    } else {
                        V3 w = V3::Zero();
                        w[dof - 3] = sign * h;
                        ns.rot = RotationOf(w) * keep.rot;
                    }
                    const Deformed y = Deform(moved.data());
                    Project(y, fd, sign > 0 ? fp : fm);
                    (sign > 0 ? dp : dm) = y.d;
                    ns = keep;
                }
                g.col(6 * i + dof) = (dp - dm) / (2 * h);
                kg.col(6 * i + dof) = (fp - fm) / (2 * h);
            }
        *k = g.transpose() * kd * g + kg;
        *k = 0.5 * (*k + k->transpose()).eval();
    }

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

    Deformed Deform(const NodeState* nodes) const {
        const int n = freedoms_.count;
        // Positions about the centroid: the initial offsets plus the
        // translations less their mean (no cancellation of the coordinates).
        std::vector<V3> a(static_cast<size_t>(n));
        V3 mean = V3::Zero();
        for (int i = 0; i < n; ++i)
            mean += nodes[i].u / n;
        for (int i = 0; i < n; ++i)
            a[static_cast<size_t>(i)] = offset_[static_cast<size_t>(i)] + (nodes[i].u - mean);
        Deformed x;
        x.frame = Frame(a);
        x.d.resize(6 * n);
        x.al.resize(static_cast<size_t>(n));
        x.th.resize(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            const size_t q = static_cast<size_t>(i);
            x.al[q] = x.frame.transpose() * a[q];
            x.th[q] = RotationVector(x.frame.transpose() * nodes[i].rot * axes_);
            x.d.segment<3>(6 * i) = x.al[q] - initial_[q];
            x.d.segment<3>(6 * i + 3) = x.th[q];
        }
        return x;
    }

    // The forces fd of the core on the deformations, carried to the
    // freedoms (global axes, conjugate to the translations and the spins
    // of the nodes).
    void Project(const Deformed& x, const Eigen::VectorXd& fd, Eigen::VectorXd& f) const {
        const int n = freedoms_.count;
        // Forces on the deformational translations, moments turned to be
        // conjugate to the relative spins, and what the frame's spin takes.
        Eigen::VectorXd fl(6 * n);
        V3 force0 = V3::Zero(), g = V3::Zero();
        M3 h = M3::Zero();
        for (int i = 0; i < n; ++i) {
            const size_t q = static_cast<size_t>(i);
            const V3 force = fd.segment<3>(6 * i);
            const V3 moment = SpinJacobian(x.th[q]).transpose().inverse() * fd.segment<3>(6 * i + 3);
            fl.segment<3>(6 * i + 3) = moment;
            force0 += force / n;
            g += force.cross(x.al[q]) - moment;
            h += x.al[q].dot(initial_[q]) * M3::Identity() - initial_[q] * x.al[q].transpose();
        }
        // The frame's spin w solves H w = sum X_i x dx_i: its work g . w
        // is the work of h x X_i on each dx_i, h = H^-T g.
        const V3 hg = h.transpose().partialPivLu().solve(g);
        for (int i = 0; i < n; ++i)
            fl.segment<3>(6 * i) = fd.segment<3>(6 * i) - force0 + hg.cross(initial_[static_cast<size_t>(i)]);
        f.resize(6 * n);
        for (int b = 0; b < 2 * n; ++b)
            f.segment<3>(3 * b) = x.frame * fl.segment<3>(3 * b);
    }

    // Internal forces of the linear core over the freedoms; `deformation`
    // receives the deformational displacements and rotations in the
    // frame's components.
    void Force(const NodeState* nodes, Eigen::VectorXd& f, Eigen::VectorXd* deformation) const {
        const Deformed x = Deform(nodes);
        if (deformation) *deformation = x.d;
        Project(x, local_ * x.d, f);
    }

    M3 axes_;                          // the initial local axes (columns)
    Eigen::MatrixXd local_;            // the core's stiffness in its local axes
    std::vector<V3> offset_, initial_; // initial positions about the centroid: global, local
    double size_ = 0;
    std::unique_ptr<ShellCore> core_; // null: the linear shell
};

} // namespace

std::unique_ptr<Element> MakeCorotationalShell(const ElementContext& c, int number,
                                               std::unique_ptr<ShellCore> core) {
    return std::make_unique<CorotationalShell>(c, number, std::move(core));
}

} // namespace modul
