// FRICT with a friction entry: a BEAM-3D whose transverse shear resultant
// V = sqrt(Vy² + Vz²) across its chord is limited to Vgr. A slip s across
// the bar at its end 2 (local y and z) takes what the limit does not carry:
// in the bar's basic system the slip turns its chord, and the bar is
// strained by its basic deformations less that turn. It is the bar element
// (bar_elements.h) with this response, in the geometry of its entries
// (linear, P-Delta, corotational), its end releases condensed in the basic
// system as every bar's; its elastic section gives the basic stiffness.
//
// The bar's own bending under its axial force (the cubic shape's in
// P-Delta, the shallow arch's in large displacements) acts on its
// deformations less the slip, and is part of the shear the limit bounds:
// across its chord a slipping bar carries Vgr, and the axial force's turn
// with the chord (the geometry's) comes on top, so that a column pushed
// sideways by d under P carries H = Vgr - P d / L once it slips. (With the
// bending left to the geometry, on the deformations with the slip, the
// bar's chord shear fell to 38 % of Vgr in P-Delta and in large
// displacements.)
//
// The slip grows by return mapping on the shear resultant (backward Euler,
// associated: the slip's increment points along the shear), and is kept as
// history within a load path. The shear is linear in the slip in small
// displacements and P-Delta; in large displacements the arch makes it
// weakly nonlinear, and the return is repeated at the shear and slope of
// its last slip until the slip stays. The basic tangent is the central
// difference of the response from the committed slip; the geometry carries
// it to the nodes with its own stiffness.

#include "base/messages.h"
#include "elements/bar_elements.h"
#include "elements/element_table.h"
#include "elements/nonlinear_elements.h"

#include <cmath>

namespace modul {

namespace {

using V2 = Eigen::Vector2d;

class FrictionResponse : public BarResponse {
  public:
    FrictionResponse(const BasicMatrix& k, bool bends, double length, double limit)
        : k_(k), bends_(bends), limit_(limit), step_(1e-7 * length) {}

    bool Trial(const BarGeometry& g, const BasicVector& v, BasicVector& q, BasicMatrix* k, bool) override {
        q = Return(g, v, trial_, work_);
        if (!k) return true;
        // The basic tangent by central differences of the response, each
        // from the committed slip.
        for (int i = 0; i < 6; ++i) {
            const double h = i == 0 ? step_ : 1e-7;
            BasicVector vp = v, vm = v;
            vp[i] += h, vm[i] -= h;
            V2 s;
            double w;
            k->col(i) = (Return(g, vp, s, w) - Return(g, vm, s, w)) / (2 * h);
        }
        *k = 0.5 * (*k + k->transpose()).eval();
        return true;
    }
    BasicVector Committed(const BarGeometry& g, const BasicVector& v) const override {
        return Forces(g, v, committed_, nullptr);
    }
    void Commit() override {
        committed_ = trial_;
        committedWork_ = work_;
    }
    void Revert() override {
        trial_ = committed_;
        work_ = committedWork_;
    }
    void Reset() override {
        committed_ = trial_ = V2::Zero();
        committedWork_ = work_ = 0;
    }
    // The energy of its section's deformations (the bar's less the slip),
    // and the work of the limit shear on the slip.
    bool Energy(const BarGeometry& g, const BasicVector& v, double& elastic,
                double& dissipated) const override {
        const BasicVector e = v - Slip(g, v) * committed_;
        const BasicVector s = bends_ ? g.Bend(e) : e;
        elastic = 0.5 * s.dot(k_ * s);
        dissipated = committedWork_;
        return true;
    }

  private:
    // The basic deformations of a unit slip of end 2 across the chord along
    // local y and z: the chord's turn over its length.
    static Eigen::Matrix<double, 6, 2> Slip(const BarGeometry& g, const BasicVector& v) {
        const double l = g.ChordLength(v);
        Eigen::Matrix<double, 6, 2> s = Eigen::Matrix<double, 6, 2>::Zero();
        s(1, 0) = s(2, 0) = -1 / l;
        s(3, 1) = s(4, 1) = 1 / l;
        return s;
    }

    // The basic forces at the chord's deformations v with the slip s, and
    // their tangent over the deformations less the slip.
    BasicVector Forces(const BarGeometry& g, const BasicVector& v, const V2& s, BasicMatrix* k) const {
        const BasicVector e = v - Slip(g, v) * s;
        if (k) *k = k_;
        if (!bends_) return k_ * e;
        BasicVector q = k_ * g.Bend(e);
        g.Unbend(e, q, k);
        return q;
    }

    // The basic forces at v, the slip returned from the committed one onto
    // the limit where the shear across the chord exceeds it: s and the work
    // of the limit on its increment.
    BasicVector Return(const BarGeometry& g, const BasicVector& v, V2& s, double& work) const {
        s = committed_;
        work = committedWork_;
        BasicMatrix k;
        BasicVector q = Forces(g, v, s, &k);
        // The shear across the chord (the basic forces' work on the slip).
        const Eigen::Matrix<double, 6, 2> slip = Slip(g, v);
        V2 shear = slip.transpose() * q;
        if (shear.norm() <= limit_) return q;
        for (int it = 0; it < 50; ++it) {
            // Each direction's shear stiffness against the slip (12 E J / L³
            // of a bar held at both ends, 3 E J / L³ with a hinge, with the
            // axial force's bending), where it has one.
            V2 ks;
            for (int d = 0; d < 2; ++d) {
                const double elastic = slip.col(d).dot(k_ * slip.col(d));
                ks[d] = std::max(slip.col(d).dot(k * slip.col(d)), 1e-3 * elastic);
                if (!(ks[d] > 0)) ks[d] = 1; // the bar carries no shear that way
            }
            // The trial shear of the committed slip, linear about s: the
            // shear V_i = Vtr_i / (1 + g k_i) at the limit, the slip's
            // increment g V.
            const V2 trial = shear + ks.cwiseProduct(s - committed_);
            V2 returned = V2::Zero();
            if (limit_ > 0) {
                auto size = [&](double gamma) {
                    return std::hypot(trial[0] / (1 + gamma * ks[0]), trial[1] / (1 + gamma * ks[1]));
                };
                double lo = 0, hi = trial.norm() / (limit_ * std::min(ks[0], ks[1])) + 1e-300;
                for (int b = 0; b < 200; ++b) {
                    const double mid = 0.5 * (lo + hi);
                    (size(mid) > limit_ ? lo : hi) = mid;
                }
                const double gamma = 0.5 * (lo + hi);
                returned = V2(trial[0] / (1 + gamma * ks[0]), trial[1] / (1 + gamma * ks[1]));
            }
            const V2 next = committed_ + (trial - returned).cwiseQuotient(ks);
            const bool stays = (next - s).norm() <= 1e-12 * std::max(next.norm(), 1e-300) || next == s;
            s = next;
            // The shear at the limit works on the slip.
            work = committedWork_ + returned.dot(s - committed_);
            q = Forces(g, v, s, &k);
            shear = slip.transpose() * q;
            if (stays) break;
        }
        return q;
    }

    BasicMatrix k_;
    bool bends_;
    double limit_;
    double step_; // the difference step of the elongation
    V2 committed_ = V2::Zero(), trial_ = V2::Zero();
    double committedWork_ = 0, work_ = 0;
};

} // namespace

std::unique_ptr<Element> MakeFrictionBar(const ElementContext& c, int number, double vgr,
                                         BarKinematics kind) {
    BarData data = BarDataOf(c, number);
    if (data.Parts() != 1)
        throw ModuleError(CodeModelData,
                          "Element nr " + std::to_string(number) +
                              ": element FRICT z tarciem musi być jednym prętem (rzędu 1)",
                          "Element no. " + std::to_string(number) +
                              ": a FRICT element with friction must be one bar (of order 1)");
    return MakeBar(c, number, std::move(data), kind, [vgr](const BarPart& p) {
        return std::make_unique<FrictionResponse>(ElasticBasicStiffness(p), !p.releases.Any(), p.length, vgr);
    });
}

} // namespace modul
