// FRICT with a friction entry: a BEAM-3D (small displacements) whose
// transverse shear resultant V = sqrt(Ny² + Nz²) is limited to Vgr. A slip
// s across the bar at its end 2 (local y and z) takes what the limit does
// not carry: the bar is strained by its displacements less the slip. The
// slip grows by return mapping on the shear resultant (backward Euler,
// associated: the slip's increment points along the shear), and is kept as
// history within a load path. The tangent is the central difference of the
// forces with the history of the last committed state.

#include "elements/element_table.h"
#include "elements/nonlinear_elements.h"
#include "io/messages.h"

#include <cmath>

namespace modul {

namespace {

using V12 = Eigen::Matrix<double, 12, 1>;
using M12 = Eigen::Matrix<double, 12, 12>;

// The slip across the bar: a two-component material point of the shear
// forces, the elastic shear stiffness of each direction given.
class ShearSlip : public MaterialPoint {
  public:
    ShearSlip(double ky, double kz, double limit) : k_{ky, kz}, limit_(limit) {}
    int Components() const override { return 2; }
    // In: the trial shear with the committed slip (the elastic predictor's
    // "strain" is the shear divided by the stiffness); out: the shear after
    // the return and the slip increment's tangent (unused: the element
    // differences its forces).
    void Trial(const double* trialShear, double* shear, double* tangent) override {
        const double vy = trialShear[0], vz = trialShear[1];
        const double norm = std::hypot(vy, vz);
        slipTrial_[0] = slip_[0], slipTrial_[1] = slip_[1];
        workTrial_ = work_;
        shear[0] = vy, shear[1] = vz;
        if (tangent) tangent[0] = tangent[3] = 1, tangent[1] = tangent[2] = 0;
        if (norm <= limit_) return;
        // |V| = limit with V_i = Vtr_i / (1 + g k_i / limit): solve for g.
        auto size = [&](double g) {
            if (limit_ <= 0) return 0.0;
            return std::hypot(vy / (1 + g * k_[0] / limit_), vz / (1 + g * k_[1] / limit_));
        };
        double lo = 0, hi = norm / std::min(k_[0], k_[1]) + 1e-300;
        for (int it = 0; it < 200 && limit_ > 0; ++it) {
            const double mid = 0.5 * (lo + hi);
            (size(mid) > limit_ ? lo : hi) = mid;
        }
        const double g = limit_ > 0 ? 0.5 * (lo + hi) : 0;
        for (int d = 0; d < 2; ++d) {
            const double v = limit_ > 0 ? trialShear[d] / (1 + g * k_[d] / limit_) : 0.0;
            slipTrial_[d] = slip_[d] + (trialShear[d] - v) / k_[d];
            shear[d] = v;
            // The shear at the limit works on the slip.
            workTrial_ += v * (slipTrial_[d] - slip_[d]);
        }
    }
    double DissipatedWork() const override { return work_; }
    void Commit() override { slip_[0] = slipTrial_[0], slip_[1] = slipTrial_[1], work_ = workTrial_; }
    void Revert() override { slipTrial_[0] = slip_[0], slipTrial_[1] = slip_[1], workTrial_ = work_; }
    void Reset() override { slip_[0] = slip_[1] = slipTrial_[0] = slipTrial_[1] = work_ = workTrial_ = 0; }
    const double* Slip() const { return slip_; }
    const double* TrialSlip() const { return slipTrial_; }

  private:
    double k_[2];
    double limit_;
    double slip_[2] = {}, slipTrial_[2] = {};
    double work_ = 0, workTrial_ = 0; // the work of the shear on the slip
};

M12 Transform(const Eigen::Matrix3d& r) {
    M12 t = M12::Zero();
    for (int k = 0; k < 4; ++k)
        t.block<3, 3>(3 * k, 3 * k) = r;
    return t;
}

class FrictionBar : public NonlinearElement {
  public:
    FrictionBar(const ElementContext& c, int number, double vgr)
        : NonlinearElement(number), slip_(1, 1, vgr) {
        b_ = BeamSectionOf(c, number);
        if (b_.chain.size() != 2 || b_.released)
            throw ModuleError(CodeModelData,
                              "Element nr " + std::to_string(number) +
                                  ": element FRICT z tarciem musi być jednym prętem bez przegubów",
                              "Element no. " + std::to_string(number) +
                                  ": a FRICT element with friction must be one bar without end releases");
        FormulationOf(BEAM3D)->Freedoms(c, number, freedoms_);
        const double* p1 = c.model.Coord(b_.chain[0]);
        const double* p2 = c.model.Coord(b_.chain[1]);
        const double L = std::hypot(std::hypot(p2[0] - p1[0], p2[1] - p1[1]), p2[2] - p1[2]);
        kl_ = BeamPartStiffness(b_, L);
        t_ = Transform(b_.axes);
        slip_ = ShearSlip(kl_(7, 7), kl_(8, 8), vgr);
    }

    // Local end forces for local displacements, the slip returned from the
    // committed one.
    V12 Local(const V12& ul, ShearSlip& point) const {
        V12 u = ul;
        u[7] -= point.Slip()[0];
        u[8] -= point.Slip()[1];
        V12 fl = kl_ * u;
        const double trial[2] = {fl[7], fl[8]};
        double shear[2];
        point.Trial(trial, shear, nullptr);
        u = ul;
        u[7] -= point.TrialSlip()[0];
        u[8] -= point.TrialSlip()[1];
        return kl_ * u;
    }

    V12 Global(const NodeState& a, const NodeState& b, ShearSlip& point) const {
        V12 ug;
        ug << a.u, a.theta, b.u, b.theta;
        return t_.transpose() * Local(t_ * ug, point);
    }

    void Trial(const ModelState& s, Eigen::VectorXd& f, Eigen::MatrixXd* k, bool) override {
        f = Global(s.Node(b_.chain[0]), s.Node(b_.chain[1]), slip_);
        if (!k) return;
        ShearSlip probe = slip_;
        FreedomNodes fn = freedoms_;
        fn.count = 2;
        DifferenceTangent(
            s, fn, 1e-7, 1.0,
            [&](const NodeState* n, Eigen::VectorXd& out) {
                ShearSlip p = probe;
                p.Revert();
                out = Global(n[0], n[1], p);
            },
            *k);
    }
    void Commit() override { slip_.Commit(); }
    void Revert() override { slip_.Revert(); }
    void Reset() override { slip_.Reset(); }

    // The bar's local displacements less the slip.
    V12 Elastic(const ModelState& s) const {
        const NodeState& a = s.Node(b_.chain[0]);
        const NodeState& b = s.Node(b_.chain[1]);
        V12 ug;
        ug << a.u, a.theta, b.u, b.theta;
        V12 ul = t_ * ug;
        ul[7] -= slip_.Slip()[0];
        ul[8] -= slip_.Slip()[1];
        return ul;
    }
    bool Energy(const ModelState& s, double& elastic, double& dissipated) const override {
        const V12 ul = Elastic(s);
        elastic = 0.5 * ul.dot(kl_ * ul);
        dissipated = slip_.DissipatedWork();
        return true;
    }

    void Results(const ModelState& s, const LoadCase&, PointResults& out) const override {
        const NodeState& a = s.Node(b_.chain[0]);
        const NodeState& b = s.Node(b_.chain[1]);
        V12 ug;
        ug << a.u, a.theta, b.u, b.theta;
        const V12 fl = kl_ * Elastic(s);
        out.points = 2;
        out.values = 6;
        for (int end = 0; end < 2; ++end)
            for (int k = 0; k < 6; ++k) {
                out.value[end][k] = -fl[6 * end + k];
                out.disp[end][k] = ug[6 * end + k];
            }
    }

  private:
    BarSection b_;
    M12 kl_, t_;
    ShearSlip slip_;
};

} // namespace

std::unique_ptr<NonlinearElement> MakeFrictionBar(const ElementContext& c, int number, double vgr) {
    return std::make_unique<FrictionBar>(c, number, vgr);
}

} // namespace modul
