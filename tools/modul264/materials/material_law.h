#pragma once
// Material nonlinearity: the characteristic a physical entry names (a yield
// stress, or a stress-strain curve of points continued entry by entry), the
// law built from the entry (its direction and yield criterion), and the
// material points the elements integrate: uniaxial for bars, springs and
// fibres, three-dimensional for solids, plane strain and plane stress for
// plane elements and the layers of shells.

#include "base/model.h"
#include "materials/material_point.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace modul {

// A stress-strain curve through the origin and its points (eps ascending,
// both positive magnitudes). The code of a point says how the curve goes on
// after it: straight to the next point, perfectly plastic from the point, or
// rupture (the stress falls to 0 beyond the point's strain). After the last
// point the curve stays at its stress.
struct Characteristic {
    enum Code { Straight = 0, Plastic = 1, Rupture = 2 };
    std::vector<double> eps, sigma;
    std::vector<int> code;

    // An elastic-perfectly plastic curve of yield stress fy on modulus e.
    static Characteristic Perfect(double fy, double e) {
        Characteristic c;
        c.eps = {fy / e};
        c.sigma = {fy};
        c.code = {Plastic};
        return c;
    }
    // The slope of the first segment (the curve's own modulus).
    double Modulus() const { return eps.empty() ? 0.0 : sigma[0] / eps[0]; }
    // The stress at the strain magnitude e >= 0 and the slope there.
    double Stress(double e, double* slope) const {
        double e0 = 0, s0 = 0;
        for (size_t i = 0; i < eps.size(); ++i) {
            if (e <= eps[i]) {
                const double k = (sigma[i] - s0) / (eps[i] - e0);
                if (slope) *slope = k;
                return s0 + k * (e - e0);
            }
            if (code[i] == Rupture) break;
            if (code[i] == Plastic || i + 1 == eps.size()) {
                if (slope) *slope = 0;
                return sigma[i];
            }
            e0 = eps[i];
            s0 = sigma[i];
        }
        if (slope) *slope = 0;
        return 0; // ruptured
    }
    // The strain at which the curve ruptures, or a negative value.
    double RuptureStrain() const {
        for (size_t i = 0; i < eps.size(); ++i) {
            if (code[i] == Plastic) return -1;
            if (code[i] == Rupture) return eps[i];
        }
        return -1;
    }
    // As a hardening law of isotropic plasticity: the yield stress at the
    // equivalent plastic strain kappa >= 0 and its slope, on modulus e (the
    // curve's points past the first give kappa_i = eps_i - sigma_i / e).
    double YieldStress(double kappa, double e, double* slope) const {
        if (eps.empty()) {
            if (slope) *slope = 0;
            return 0;
        }
        double k0 = 0, s0 = sigma[0];
        for (size_t i = 0; i + 1 < eps.size() && code[i] == Straight; ++i) {
            const double k1 = std::max(eps[i + 1] - sigma[i + 1] / e, k0);
            if (kappa <= k1 && k1 > k0) {
                const double h = (sigma[i + 1] - s0) / (k1 - k0);
                if (slope) *slope = h;
                return s0 + h * (kappa - k0);
            }
            k0 = k1;
            s0 = sigma[i + 1];
        }
        if (slope) *slope = 0;
        return s0;
    }
};

// A physical entry's direction (cell 1) and yield criterion (cell 2), in
// the order of their pick lists.
enum class Direction { Compression, Extension, Symmetry };
enum class Criterion {
    SigmaX,
    SigmaY,
    SigmaZ,
    TauXY,
    TauYZ,
    TauXZ,
    VonMises,
    Tresca,
    DruckerPrager,
    CoulombMohr,
    Rankine
};

// The law of one physical entry, as the elements take it.
struct PhysicalLaw {
    int entry = 0; // the entry's 1-based ordinal in section 10
    Direction direction = Direction::Symmetry;
    Criterion criterion = Criterion::VonMises;
    // The characteristic: a yield stress (cell 3 a number: elastic-perfectly
    // plastic on the element's modulus) or the named curve; for the
    // frictional criteria it gives the cohesion.
    Characteristic curve;
    bool fromValue = false;  // cell 3 was a number
    int springCurve = 0;     // cell 3 named a spring characteristic: its ordinal
    double phi = 0, psi = 0; // friction and dilatancy angles, degrees
    double par[7] = {};      // cells 4 to 10
};

// The law of the physical entry `ordinal` for an element of modulus e,
// following the named characteristic's continuations; bad values (strains
// not increasing, a yield stress <= 0, a friction angle outside 0..89
// degrees, a name of an entry of another kind) are refused with code 6
// naming the entry.
PhysicalLaw PhysicalLawOf(const Model& m, int ordinal, double e);

// The state of a uniaxial point: its total and plastic strain, the
// accumulated plastic strain, the plastic work, whether it ruptured and
// whether its last return flowed (a yielded point loading on).
struct UniaxialState {
    double eps = 0, epsP = 0, kappa = 0, work = 0;
    bool broken = false, flowing = false;
};

// The uniaxial law on its own, without a state: the curve in the sense the
// direction lets act, elastic unloading on the initial modulus, plastic
// strain kept. Its points keep only their states, so that the many fibres
// of a section share one law and each keeps a few numbers.
class UniaxialLaw {
  public:
    UniaxialLaw(const PhysicalLaw& law, double e);

    // The state `trial` from `committed` under the strain increment, its
    // stress and tangent (tangent may be null).
    void Trial(const UniaxialState& committed, double increment, UniaxialState& trial, double* stress,
               double* tangent) const;
    // The stress of a state: E (eps - eps_p) where it acts, 0 where it
    // does not or has ruptured (the return leaves E (eps - eps_p) on the
    // yield stress).
    double Stress(const UniaxialState& s) const {
        const double t = e_ * (s.eps - s.epsP);
        return s.broken || !Acting(t) ? 0.0 : t;
    }
    // sigma² / (2 E) of a state's stress.
    double Stored(const UniaxialState& s) const {
        const double t = e_ * (s.eps - s.epsP);
        return s.broken || !Acting(t) ? 0.0 : 0.5 * t * t / e_;
    }
    // Both senses acting, not broken: the strain increments lo to hi from
    // the state over which the point answers linearly with the modulus
    // (elastic while |E (eps - eps_p)| stays within the yield stress of its
    // hardening, and, on a curve that ruptures, |eps| within the rupture
    // strain); false where it cannot say. Inline: a section asks it of
    // each of its fibres in every trial that leaves its margin.
    bool LinearRange(const UniaxialState& s, double& lo, double& hi, double& modulus) const {
        if (direction_ != Direction::Symmetry || s.broken || !(e_ > 0)) return false;
        double h = 0;
        const double t = e_ * (s.eps - s.epsP), fy = curve_.YieldStress(s.kappa, e_, &h);
        if (!(std::fabs(t) <= fy)) return false;
        lo = (-fy - t) / e_;
        hi = (fy - t) / e_;
        if (rupture_ > 0) {
            lo = std::max(lo, -rupture_ - s.eps);
            hi = std::min(hi, rupture_ - s.eps);
        }
        modulus = e_;
        return lo <= 0 && hi >= 0;
    }
    // The stress of a point that loads on past its yield stress where its
    // hardening has ended (its accumulated plastic strain past the curve's
    // last hardening segment, the whole curve for a yield stress): there the
    // return mapping ends on the plateau's stress whatever plastic strain it
    // adds, with a tangent of 0, so the stress is that of Trial without its
    // iteration or a new state. False where the point does otherwise (it
    // stays within the yield stress, may rupture, acts in one sense only, or
    // still hardens); Trial answers it then. Inline: a section asks it of
    // each yielded fibre in every trial that leaves its margin.
    bool PlateauStress(const UniaxialState& s, double increment, double& stress) const {
        if (!plateau_ || s.broken || !(s.kappa > plateauFrom_)) return false;
        const double t = e_ * ((s.eps + increment) - s.epsP);
        if (!(std::fabs(t) > plateauStress_)) return false;
        stress = t > 0 ? plateauStress_ : -plateauStress_;
        return true;
    }

  private:
    // Whether a stress (or strain) of this sign is carried.
    bool Acting(double v) const {
        if (direction_ == Direction::Compression) return v < 0;
        if (direction_ == Direction::Extension) return v > 0;
        return v != 0;
    }

    Characteristic curve_;
    Direction direction_;
    double e_;
    double rupture_;
    // The plateau the hardening ends on: its stress, and the accumulated
    // plastic strain past which it holds (-inf for a curve that has no
    // hardening segment); plateau_ false where PlateauStress never answers.
    bool plateau_ = false;
    double plateauFrom_ = 0, plateauStress_ = 0;
};

// One strain component in, one stress out (bars, springs): the law above
// with its committed and trial states.
std::unique_ptr<MaterialPoint> MakeUniaxialPoint(const PhysicalLaw& law, double e);
// Six components (xx, yy, zz and the engineering shears xy, yz, xz) with
// isotropic elasticity and the law's criterion by return mapping.
std::unique_ptr<MaterialPoint> MakeContinuumPoint(const PhysicalLaw& law, double e, double nu);
// Plane strain: xx, yy, xy (the out-of-plane strain held at 0; the point
// keeps sigma zz as history).
std::unique_ptr<MaterialPoint> MakePlaneStrainPoint(const PhysicalLaw& law, double e, double nu);
// Plane stress: xx, yy, xy with sigma zz = 0 (plane elements in plane
// stress and the layers of shells and plates).
std::unique_ptr<MaterialPoint> MakePlaneStressPoint(const PhysicalLaw& law, double e, double nu);

} // namespace modul
