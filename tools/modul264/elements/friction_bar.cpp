// FRICT with a friction entry: a BEAM-3D whose transverse shear resultant
// V = sqrt(Ny² + Nz²) is limited to Vgr. A slip s across the bar at its end
// 2 (local y and z) takes what the limit does not carry: in the bar's basic
// system the slip turns its chord, and the bar is strained by its basic
// deformations less that turn. The slip grows by return mapping on the
// shear resultant (backward Euler, associated: the slip's increment points
// along the shear), and is kept as history within a load path. The bar
// takes the geometry of its entries (linear, P-Delta, corotational) as the
// other bars do, and its end releases are condensed in the basic system.
// Its elastic section (sections/elastic_section.h) gives the basic
// stiffness. The basic tangent is the central difference of the response
// from the committed slip; the geometry carries it to the nodes with its
// own stiffness.

#include "base/messages.h"
#include "elements/bar_elements.h"
#include "elements/element_table.h"
#include "elements/nonlinear_elements.h"

#include <cmath>

namespace modul {

namespace {

using V12 = Eigen::Matrix<double, 12, 1>;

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

class FrictionBar : public NonlinearElement {
  public:
    FrictionBar(const ElementContext& c, int number, double vgr, BarKinematics kind, const BarSection& b,
                const ElasticSection& section)
        : NonlinearElement(c, number), slip_(1, 1, vgr) {
        if (b.chain.size() != 2)
            throw ModuleError(CodeModelData,
                              "Element nr " + std::to_string(number) +
                                  ": element FRICT z tarciem musi być jednym prętem (rzędu 1)",
                              "Element no. " + std::to_string(number) +
                                  ": a FRICT element with friction must be one bar (of order 1)");
        freedoms_ = MakeLinearElement(c, number)->Freedoms();
        nodes_[0] = b.chain[0], nodes_[1] = b.chain[1];
        geometry_ = MakeBarGeometry(kind, b.axes, Position(c.model, nodes_[0]), Position(c.model, nodes_[1]),
                                    (b.Jy + b.Jz) / b.A, b.released);
        const double L = geometry_->Length();
        kb_ = CondenseBasic(PrismaticBasicStiffness(section, L), BasicReleasesOrRefuse(b, number, 0, 1));
        // A slip of end 2 across the bar along local y and z turns the chord.
        const Eigen::Matrix<double, 6, 12> g = BasicOfLocal(L);
        gs_.col(0) = g.col(7);
        gs_.col(1) = g.col(8);
        // Each direction's shear stiffness against the slip (12 E J / L³ of
        // a bar held at both ends, 3 E J / L³ with a hinge, none with two).
        double k[2];
        for (int d = 0; d < 2; ++d) {
            k[d] = gs_.col(d).dot(kb_ * gs_.col(d));
            if (!(k[d] > 0)) k[d] = 1; // the bar carries no shear that way
        }
        slip_ = ShearSlip(k[0], k[1], vgr);
    }

    // The basic forces of the basic deformations v, the slip returned from
    // the committed one.
    BasicVector Response(const BasicVector& v, ShearSlip& point) const {
        const Eigen::Vector2d s0(point.Slip()[0], point.Slip()[1]);
        const Eigen::Vector2d shear = gs_.transpose() * (kb_ * (v - gs_ * s0));
        double returned[2];
        point.Trial(shear.data(), returned, nullptr);
        return kb_ * (v - gs_ * Eigen::Vector2d(point.TrialSlip()[0], point.TrialSlip()[1]));
    }

    void Trial(const ModelState& s, Eigen::VectorXd& f, Eigen::MatrixXd* k, bool) override {
        const NodeState& a = s.Node(nodes_[0]);
        const NodeState& b = s.Node(nodes_[1]);
        const BasicVector v = geometry_->Deformations(a, b);
        const BasicVector q = Response(v, slip_);
        // The basic tangent by central differences of the response, each
        // from the committed slip.
        BasicMatrix kt = kb_;
        if (k) {
            for (int i = 0; i < 6; ++i) {
                const double h = 1e-7 * (i == 0 ? geometry_->Length() : 1.0);
                ShearSlip p = slip_;
                BasicVector vp = v, vm = v;
                vp[i] += h, vm[i] -= h;
                const BasicVector qp = Response(vp, p);
                p.Revert();
                kt.col(i) = (qp - Response(vm, p)) / (2 * h);
            }
            kt = 0.5 * (kt + kt.transpose()).eval();
        }
        EndVector fe;
        EndMatrix ke;
        geometry_->Forces(a, b, q, kt, fe, k ? &ke : nullptr);
        f = fe;
        if (k) *k = ke;
    }
    void Commit() override { slip_.Commit(); }
    void Revert() override { slip_.Revert(); }
    void Reset() override { slip_.Reset(); }

    // The basic deformations of the bar less the committed slip.
    BasicVector Elastic(const ModelState& s) const {
        const Eigen::Vector2d s0(slip_.Slip()[0], slip_.Slip()[1]);
        return geometry_->Deformations(s.Node(nodes_[0]), s.Node(nodes_[1])) - gs_ * s0;
    }
    bool Energy(const ModelState& s, double& elastic, double& dissipated) const override {
        const BasicVector v = Elastic(s);
        elastic = 0.5 * v.dot(kb_ * v);
        dissipated = slip_.DissipatedWork();
        return true;
    }

    void Results(const ModelState& s, const LoadCase&, PointResults& out) const override {
        const NodeState& a = s.Node(nodes_[0]);
        const NodeState& b = s.Node(nodes_[1]);
        const V12 fl = geometry_->LocalEndForces(a, b, kb_ * Elastic(s));
        out.points = 2;
        out.values = 6;
        for (int end = 0; end < 2; ++end) {
            const NodeState& n = end == 0 ? a : b;
            for (int k = 0; k < 6; ++k) {
                out.value[end][k] = -fl[6 * end + k];
                out.disp[end][k] = k < 3 ? n.u[k] : n.theta[k - 3];
            }
        }
    }

  private:
    int nodes_[2] = {0, 0};
    std::unique_ptr<BarGeometry> geometry_;
    BasicMatrix kb_;
    Eigen::Matrix<double, 6, 2> gs_;
    ShearSlip slip_;
};

} // namespace

std::unique_ptr<NonlinearElement> MakeFrictionBar(const ElementContext& c, int number, double vgr,
                                                  BarKinematics kind) {
    const BarSection b = BeamSectionOf(c, number);
    return std::make_unique<FrictionBar>(c, number, vgr, kind, b, ElasticSectionOf(b));
}

} // namespace modul
