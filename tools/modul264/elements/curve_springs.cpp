// Springs of a force-deformation curve (SPRING, and BRZEG-3D supports whose
// stiffness names a curve): the curve is a uniaxial material point of the
// spring's elongation, nonlinear elastic: unloading follows the curve back.
// Its secant stiffness serves the secant iterations. A SPRING takes the
// geometry of its entries as the other bars do (linear, P-Delta with the
// string stiffness of its force, corotational: its elongation and its force
// along its current line); a support spring works along (or about) its
// fixed line in small displacements.

#include "base/messages.h"
#include "elements/bar_geometry.h"
#include "elements/element_table.h"
#include "elements/nonlinear_elements.h"

#include <cmath>

namespace modul {

double SpringCurve::Force(double d, double* tangent) const {
    const bool off = (sense == CompressionOnly && d > 0) || (sense == TensionOnly && d < 0);
    if (off) {
        *tangent = 0;
        return 0;
    }
    const double a = std::fabs(d);
    double f = 0, from = 0;
    size_t i = 0;
    for (; i < eps.size() && a > eps[i]; ++i) {
        f += slope[i] * (eps[i] - from);
        from = eps[i];
    }
    *tangent = scale * slope[i];
    f += slope[i] * (a - from);
    return scale * (d < 0 ? -f : f);
}

namespace {

// The area under the curve from 0 to the deformation d: the energy the
// spring stores (it unloads along the curve).
double CurveArea(const SpringCurve& c, double d) {
    double tangent = 0;
    if (c.Force(d, &tangent) == 0) return 0;
    const double a = std::fabs(d);
    double f = 0, from = 0, area = 0;
    size_t i = 0;
    for (; i < c.eps.size() && a > c.eps[i]; ++i) {
        const double next = f + c.slope[i] * (c.eps[i] - from);
        area += 0.5 * (f + next) * (c.eps[i] - from);
        f = next;
        from = c.eps[i];
    }
    area += (f + 0.5 * c.slope[i] * (a - from)) * (a - from);
    return c.scale * area;
}

class CurvePoint : public MaterialPoint {
  public:
    explicit CurvePoint(const SpringCurve& c) : curve_(c) {}
    int Components() const override { return 1; }
    void Trial(const double* increment, double* stress, double* tangent) override {
        trial_ = committed_ + *increment;
        force_ = curve_.Force(trial_, tangent);
        *stress = force_;
    }
    bool Secant(double* secant) const override {
        double t;
        *secant = std::fabs(trial_) > 0 ? force_ / trial_ : (curve_.Force(0, &t), t);
        return true;
    }
    double StoredEnergy() const override { return CurveArea(curve_, committed_); }
    void Commit() override { committed_ = trial_; }
    void Revert() override { trial_ = committed_; }
    void Reset() override { committed_ = trial_ = force_ = 0; }

  private:
    SpringCurve curve_;
    double committed_ = 0, trial_ = 0, force_ = 0;
};

class CurveSpring : public NonlinearElement {
  public:
    CurveSpring(const ElementContext& c, int number, const SpringCurve& curve, BarKinematics kind)
        : NonlinearElement(c, number), point_(curve) {
        const Element& e = c.model.Elem(number);
        freedoms_ = MakeLinearElement(c, number)->Freedoms();
        const Eigen::Vector3d x1 = Position(c.model, freedoms_.node[0]),
                              x2 = Position(c.model, freedoms_.node[1]);
        axis_ = (x2 - x1).normalized();
        boundary_ = e.type == BRZEG3D;
        geometry_ = MakeBarGeometry(boundary_ ? BarKinematics::Linear : kind, AxesAlong(x1, x2), x1, x2);
        if (boundary_) {
            offset_ = (e.materialWord & 0xFF) == 1 ? 3 : 0;
            if (((e.materialWord >> 8) & 0xFF) == 3)
                penalty_ = Eigen::Vector3d(e.value[1], e.value[2], e.value[3]);
        }
    }

    double Deformation(const ModelState& s) const {
        const NodeState& a = s.Node(freedoms_.node[0]);
        const NodeState& b = s.Node(freedoms_.node[1]);
        return offset_ == 0 ? geometry_->Elongation(a, b) : axis_.dot(b.theta - a.theta);
    }

    void Trial(const ModelState& s, Eigen::VectorXd& f, Eigen::MatrixXd* k, bool secant) override {
        double force, tangent;
        const double d = Deformation(s) - committedDeformation_;
        trialDeformation_ = d + committedDeformation_;
        point_.Trial(&d, &force, &tangent);
        if (secant) point_.Secant(&tangent);
        const int n = freedoms_.dofs;
        f.setZero(2 * n);
        if (k) k->setZero(2 * n, 2 * n);
        Eigen::Matrix<double, 6, 1> fa;
        Eigen::Matrix<double, 6, 6> ka;
        if (offset_ == 0) {
            geometry_->AxialForces(s.Node(freedoms_.node[0]), s.Node(freedoms_.node[1]), force, tangent, fa,
                                   k ? &ka : nullptr);
        } else {
            fa << -force * axis_, force * axis_;
            const Eigen::Matrix3d kk = tangent * axis_ * axis_.transpose();
            ka << kk, -kk, -kk, kk;
        }
        f.segment<3>(offset_) = fa.head<3>();
        f.segment<3>(n + offset_) = fa.tail<3>();
        if (!k) return;
        k->block<3, 3>(offset_, offset_) = ka.block<3, 3>(0, 0);
        k->block<3, 3>(n + offset_, n + offset_) = ka.block<3, 3>(3, 3);
        k->block<3, 3>(offset_, n + offset_) = ka.block<3, 3>(0, 3);
        k->block<3, 3>(n + offset_, offset_) = ka.block<3, 3>(3, 0);
    }
    void Commit() override {
        point_.Commit();
        committedDeformation_ = trialDeformation_;
    }
    void Revert() override { point_.Revert(); }
    void Reset() override {
        point_.Reset();
        committedDeformation_ = trialDeformation_ = 0;
    }

    bool Energy(const ModelState&, double& elastic, double& dissipated) const override {
        elastic = point_.StoredEnergy();
        dissipated = 0;
        return true;
    }

    void Results(const ModelState& s, const LoadCase& lc, PointResults& out) const override {
        double tangent;
        const double deformation = Deformation(s);
        CurvePoint probe = point_;
        double n;
        const double d = deformation - committedDeformation_;
        probe.Trial(&d, &n, &tangent);
        if (boundary_ && lc.penalty) n += lc.factor * penalty_.dot(axis_);
        out.points = 2;
        out.values = 1;
        out.value[0][0] = n;
        out.value[1][0] = -n;
        for (int end = 0; end < 2; ++end) {
            const NodeState& ns = s.Node(freedoms_.node[end]);
            for (int k = 0; k < 6; ++k)
                out.disp[end][k] = k < 3 ? ns.u[k] : (boundary_ ? ns.theta[k - 3] : 0.0);
        }
    }

  private:
    CurvePoint point_;
    std::unique_ptr<BarGeometry> geometry_;
    Eigen::Vector3d axis_;
    Eigen::Vector3d penalty_ = Eigen::Vector3d::Zero();
    bool boundary_ = false;
    int offset_ = 0;
    double committedDeformation_ = 0, trialDeformation_ = 0;
};

} // namespace

std::unique_ptr<NonlinearElement> MakeCurveSpring(const ElementContext& c, int number,
                                                  const SpringCurve& curve, BarKinematics kind) {
    return std::make_unique<CurveSpring>(c, number, curve, kind);
}

} // namespace modul
