// Springs. A force-deformation curve is a uniaxial material point of a
// spring's elongation, nonlinear elastic: unloading follows the curve back;
// its secant stiffness serves the secant iterations. A SPRING of a curve is
// the bar element with the curve as its response, in the geometry of its
// entries as the other bars (linear, P-Delta with the string stiffness of
// its force, corotational: its elongation and its force along its current
// line).
//
// BRZEG-3D is a support spring of stiffness V1 along the line from node 1
// to node 2 (about that line when byte 0 of the material word is 1); with
// spring code 3 its values V2..V4 are the forces of a prescribed
// displacement (penalty method), acting in every static load scheme
// except mass schemes. Its result N is the force on node 1 along the line
// towards node 2: the reaction. Where its stiffness names a curve it
// follows the curve along (or about) its fixed line, in small
// displacements.

#include "base/messages.h"
#include "elements/bar_elements.h"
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

using V3 = Eigen::Vector3d;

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

// The curve as a point of the spring's deformation (its total, not an
// increment: the curve is elastic).
class CurvePoint {
  public:
    explicit CurvePoint(const SpringCurve& c) : curve_(c) {}
    // The force and the slope (the secant where asked) at the deformation d.
    double Trial(double d, double* tangent, bool secant) {
        trial_ = d;
        force_ = curve_.Force(d, tangent);
        if (secant) *tangent = std::fabs(d) > 0 ? force_ / d : *tangent;
        return force_;
    }
    double Force(double d) const {
        double t;
        return curve_.Force(d, &t);
    }
    double StoredEnergy() const { return CurveArea(curve_, committed_); }
    void Commit() { committed_ = trial_; }
    void Revert() { trial_ = committed_; }
    void Reset() { committed_ = trial_ = force_ = 0; }

  private:
    SpringCurve curve_;
    double committed_ = 0, trial_ = 0, force_ = 0;
};

// A SPRING's curve as its bar's response: its axial force of its
// elongation.
class CurveResponse : public BarResponse {
  public:
    explicit CurveResponse(const SpringCurve& c) : point_(c) {}
    bool Trial(const BarGeometry&, const BasicVector& v, BasicVector& q, BasicMatrix* k,
               bool secant) override {
        double tangent = 0;
        q.setZero();
        q[0] = point_.Trial(v[0], &tangent, secant);
        if (k) {
            k->setZero();
            (*k)(0, 0) = tangent;
        }
        return true;
    }
    BasicVector Committed(const BarGeometry&, const BasicVector& v) const override {
        BasicVector q = BasicVector::Zero();
        q[0] = point_.Force(v[0]);
        return q;
    }
    void Commit() override { point_.Commit(); }
    void Revert() override { point_.Revert(); }
    void Reset() override { point_.Reset(); }
    bool Energy(const BarGeometry&, const BasicVector&, double& elastic, double& dissipated) const override {
        elastic = point_.StoredEnergy();
        dissipated = 0;
        return true;
    }

  private:
    CurvePoint point_;
};

// BRZEG-3D, its stiffness V1 or its curve.
class SupportSpring final : public Element {
  public:
    SupportSpring(const ElementContext& c, int number, const SpringCurve* curve) : Element(c, number) {
        const Model& m = c.model;
        const ElementRecord& e = m.Elem(number);
        const int32_t* nodes = m.Nodes(e);
        const V3 p1 = Position(m, nodes[0]), p2 = Position(m, nodes[1]);
        const double l = (p2 - p1).norm();
        if (!(l > 1e-9 * std::max({1.0, p1.cwiseAbs().maxCoeff(), p2.cwiseAbs().maxCoeff()})))
            throw ModuleError(CodeModelData,
                              "Element nr " + std::to_string(number) +
                                  ": węzły sprężyny BRZEG-3D się pokrywają: sprężyna nie ma kierunku",
                              "Element no. " + std::to_string(number) +
                                  ": the nodes of the BRZEG-3D spring coincide: the spring has no direction");
        d_ = (p2 - p1) / l;
        k_ = e.value[0];
        if (!(k_ >= 0))
            throw ModuleError(CodeModelData,
                              "Element nr " + std::to_string(number) + ": sztywność sprężyny jest ujemna",
                              "Element no. " + std::to_string(number) + ": the spring stiffness is negative");
        offset_ = (e.materialWord & 0xFF) == 1 ? 3 : 0;
        if (((e.materialWord >> 8) & 0xFF) == 3) force_ = V3(e.value[1], e.value[2], e.value[3]);
        if (curve) curve_ = std::make_unique<CurvePoint>(*curve);
        freedoms_.dofs = 6;
        freedoms_.count = 2;
        freedoms_.node[0] = nodes[0];
        freedoms_.node[1] = nodes[1];
    }

    void InitialStiffness(Eigen::MatrixXd& k) const override {
        const Eigen::Matrix3d dd = k_ * d_ * d_.transpose();
        k.setZero(12, 12);
        k.block<3, 3>(offset_, offset_) = dd;
        k.block<3, 3>(6 + offset_, 6 + offset_) = dd;
        k.block<3, 3>(offset_, 6 + offset_) = -dd;
        k.block<3, 3>(6 + offset_, offset_) = -dd;
    }
    void Mass(bool, Eigen::MatrixXd& m) const override { m.setZero(12, 12); }

    // The penalty forces of a prescribed displacement act at the supported node.
    bool Loads(const LoadCase& lc, Eigen::VectorXd& f) const override {
        if (!lc.penalty || force_.isZero()) return false;
        f.setZero(12);
        f.segment<3>(offset_) = force_;
        return true;
    }

    void LinearResults(const LoadCase& lc, const Eigen::VectorXd& u, PointResults& out) const override {
        Write(lc, k_ * Deformation(u), u, out);
    }

    void Trial(const ModelState& s, Eigen::VectorXd& f, Eigen::MatrixXd* k, bool secant) override {
        const double d = Deformation(GatherState(s, freedoms_));
        double force = k_ * d, tangent = k_;
        if (curve_) force = curve_->Trial(d, &tangent, secant);
        f.setZero(12);
        f.segment<3>(offset_) = -force * d_;
        f.segment<3>(6 + offset_) = force * d_;
        if (!k) return;
        const Eigen::Matrix3d kk = tangent * d_ * d_.transpose();
        k->setZero(12, 12);
        k->block<3, 3>(offset_, offset_) = kk;
        k->block<3, 3>(6 + offset_, 6 + offset_) = kk;
        k->block<3, 3>(offset_, 6 + offset_) = -kk;
        k->block<3, 3>(6 + offset_, offset_) = -kk;
    }
    void Commit() override {
        if (curve_) curve_->Commit();
    }
    void Revert() override {
        if (curve_) curve_->Revert();
    }
    void Reset() override {
        if (curve_) curve_->Reset();
    }
    void Results(const ModelState& s, const LoadCase& lc, PointResults& out) const override {
        const Eigen::VectorXd u = GatherState(s, freedoms_);
        const double d = Deformation(u);
        Write(lc, curve_ ? curve_->Force(d) : k_ * d, u, out);
    }
    // A curve stores the area under it; a linear spring's work the engine
    // counts.
    bool Energy(const ModelState&, double& elastic, double& dissipated) const override {
        if (!curve_) return false;
        elastic = curve_->StoredEnergy();
        dissipated = 0;
        return true;
    }

  private:
    // Its elongation along its line (its turn about it) from the nodes'
    // displacements u.
    double Deformation(const Eigen::VectorXd& u) const {
        return d_.dot(u.segment<3>(6 + offset_) - u.segment<3>(offset_));
    }
    // N: the force the spring and its penalty load exert on the supported
    // node along the spring's line (towards node 2 positive): the reaction.
    void Write(const LoadCase& lc, double n, const Eigen::VectorXd& u, PointResults& out) const {
        if (lc.penalty) n += lc.factor * force_.dot(d_);
        out.points = 2;
        out.values = 1;
        out.value[0][0] = n;
        out.value[1][0] = -n;
        for (int end = 0; end < 2; ++end)
            for (int k = 0; k < 6; ++k)
                out.disp[end][k] = u[6 * end + k];
    }

    V3 d_ = V3::Zero(), force_ = V3::Zero();
    double k_ = 0;
    int offset_ = 0;
    std::unique_ptr<CurvePoint> curve_;
};

} // namespace

std::unique_ptr<Element> MakeSupportSpring(const ElementContext& c, int number, const SpringCurve* curve) {
    return std::make_unique<SupportSpring>(c, number, curve);
}

std::unique_ptr<Element> MakeCurveSpring(const ElementContext& c, int number, const SpringCurve& curve,
                                         BarKinematics kind) {
    if (c.model.Elem(number).type == BRZEG3D) return MakeSupportSpring(c, number, &curve);
    return MakeBar(c, number, BarDataOf(c, number), kind,
                   [&curve](const BarPart&) { return std::make_unique<CurveResponse>(curve); });
}

} // namespace modul
