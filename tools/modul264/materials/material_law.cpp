// The physical entries of section 10 read into laws, and the uniaxial
// material point of bars, springs and fibres: the characteristic as the
// envelope of isotropic hardening (Simo and Hughes, Computational
// Inelasticity, 1998, ch. 1: the one-dimensional return mapping), elastic
// unloading on the curve's initial modulus, and rupture.

#include "materials/material_law.h"

#include "base/messages.h"
#include "base/nonlinear_entries.h"

#include <cmath>

namespace modul {

namespace {

std::string Num(int v) {
    return std::to_string(v);
}

[[noreturn]] void Refuse(int entry, const std::string& pl, const std::string& en) {
    throw ModuleError(CodeModelData, "Wpis nieliniowy nr " + Num(entry) + ": " + pl,
                      "Nonlinear entry no. " + Num(entry) + ": " + en);
}

// The ordinal a cell names (a name is written as its negative ordinal), or
// 0 when the cell holds a number.
int NamedOrdinal(const Model& m, int entry, double cell) {
    if (!(cell < 0) || cell != std::floor(cell)) return 0;
    const double o = -cell;
    if (o > static_cast<double>(m.nonlinear.size()))
        Refuse(entry, "wskazuje wpis, którego nie ma w danych", "names an entry the input lacks");
    return static_cast<int>(o);
}

// A characteristic entry and its continuations: up to three points (sigma,
// eps, code) each; a point of zero strain and stress ends the curve, as
// does a point of code 1 (plastic) or 2 (rupture).
Characteristic CurveOf(const Model& m, int physical, int first) {
    Characteristic c;
    std::vector<char> seen(m.nonlinear.size() + 1, 0);
    bool ended = false;
    for (int o = first; o != 0 && !ended;) {
        if (seen[static_cast<size_t>(o)])
            Refuse(o, "kontynuacja charakterystyki tworzy pętlę", "the characteristic's continuation loops");
        seen[static_cast<size_t>(o)] = 1;
        const NonlinearEntry& e = m.nonlinear[static_cast<size_t>(o - 1)];
        if (e.kind != KindCharacteristic)
            Refuse(physical, "charakterystyka wskazuje wpis innego rodzaju niż „Charakterystyka”",
                   "the characteristic names an entry of a kind other than \"Characteristic\"");
        for (int i = 0; i < 3 && !ended; ++i) {
            const double sigma = e.cell[static_cast<size_t>(3 * i)],
                         eps = e.cell[static_cast<size_t>(3 * i + 1)],
                         code = e.cell[static_cast<size_t>(3 * i + 2)];
            if (eps == 0 && sigma == 0) {
                ended = true;
                break;
            }
            if (!(eps > (c.eps.empty() ? 0.0 : c.eps.back())))
                Refuse(o, "odkształcenia charakterystyki nie rosną",
                       "the characteristic's strains do not increase");
            if (!(sigma > 0) || !std::isfinite(sigma))
                Refuse(o, "naprężenie charakterystyki nie jest dodatnie",
                       "a stress of the characteristic is not positive");
            if (code != 0 && code != 1 && code != 2)
                Refuse(o, "kod punktu charakterystyki nie jest 0, 1 ani 2",
                       "a point's code in the characteristic is not 0, 1 or 2");
            c.eps.push_back(eps);
            c.sigma.push_back(sigma);
            c.code.push_back(static_cast<int>(code));
            ended = code != 0;
        }
        const int next = ContinuationOf(m, o, e.cell[9]);
        o = ended ? 0 : next;
    }
    if (c.eps.empty()) Refuse(physical, "charakterystyka nie ma punktów", "the characteristic has no points");
    return c;
}

} // namespace

PhysicalLaw PhysicalLawOf(const Model& m, int ordinal, double e) {
    const NonlinearEntry& entry = m.nonlinear[static_cast<size_t>(ordinal - 1)];
    PhysicalLaw law;
    law.entry = ordinal;
    for (size_t k = 0; k < 7; ++k)
        law.par[k] = entry.cell[3 + k];
    const double d = entry.cell[0], k = entry.cell[1];
    if (d != -1 && d != -2 && d != -3)
        Refuse(ordinal, "kierunek nie jest żadnym z „Compression”, „Extension”, „Symmetry”",
               "the direction is none of \"Compression\", \"Extension\", \"Symmetry\"");
    law.direction = static_cast<Direction>(static_cast<int>(-d) - 1);
    if (!(k <= -1 && k >= -11 && k == std::floor(k)))
        Refuse(ordinal, "kryterium nie jest żadnym z listy (SigmaX … Rankine)",
               "the criterion is none of the list (SigmaX … Rankine)");
    law.criterion = static_cast<Criterion>(static_cast<int>(-k) - 1);
    if (law.criterion == Criterion::DruckerPrager || law.criterion == Criterion::CoulombMohr) {
        law.phi = law.par[0];
        // An empty Par2 (written as the integer 0) is associated flow; a
        // typed 0 is zero dilatancy.
        law.psi = law.par[1] == 0 && !entry.number[4] ? law.phi : law.par[1];
        for (double a : {law.phi, law.psi})
            if (!(a >= 0 && a <= 89))
                Refuse(ordinal, "kąt tarcia lub dylatancji spoza 0..89°",
                       "a friction or dilatancy angle outside 0..89°");
    }
    // Cell 3 names a characteristic only when written as an integer, as
    // names are; a typed number is a yield stress, which must be positive.
    const double value = entry.cell[2];
    const int named = entry.number[2] ? 0 : NamedOrdinal(m, ordinal, value);
    if (named == 0) {
        if (!(value > 0) || !std::isfinite(value))
            Refuse(ordinal, "granica plastyczności nie jest dodatnia", "the yield stress is not positive");
        if (!(e > 0))
            Refuse(ordinal, "moduł sprężystości elementu nie jest dodatni",
                   "the element's modulus of elasticity is not positive");
        law.curve = Characteristic::Perfect(value, e);
        law.fromValue = true;
        return law;
    }
    const int kind = m.nonlinear[static_cast<size_t>(named - 1)].kind;
    if (kind == KindSpring) {
        law.springCurve = named;
        return law;
    }
    if (kind != KindCharacteristic)
        Refuse(ordinal,
               "komórka 3 wskazuje wpis innego rodzaju niż „Charakterystyka” lub „Sprężystość sprężyny”",
               "cell 3 names an entry of a kind other than \"Characteristic\" or \"Spring stiffness\"");
    law.curve = CurveOf(m, ordinal, named);
    return law;
}

// The uniaxial law: stress E (eps - eps_p) returned onto the yield stress
// of the accumulated plastic strain; in the sense the direction does not
// let act the point carries nothing (a gap opens beyond eps_p).
UniaxialLaw::UniaxialLaw(const PhysicalLaw& law, double e)
    : curve_(law.curve), direction_(law.direction), e_(law.curve.eps.empty() ? e : law.curve.Modulus()),
      rupture_(law.curve.RuptureStrain()) {
    // The hardening segments as Characteristic::YieldStress walks them: a
    // plastic strain past the last segment's end falls through all of
    // them to the stress of the curve's last hardening point. At that end
    // itself the segment answers, with its own rounding, so the plateau
    // starts strictly past it.
    const Characteristic& c = curve_;
    if (direction_ != Direction::Symmetry || rupture_ > 0 || c.eps.empty() || !(e_ > 0) || !std::isfinite(e_))
        return;
    double k0 = 0, s0 = c.sigma[0];
    bool segments = false;
    for (size_t i = 0; i + 1 < c.eps.size() && c.code[i] == Characteristic::Straight; ++i) {
        k0 = std::max(c.eps[i + 1] - c.sigma[i + 1] / e_, k0);
        s0 = c.sigma[i + 1];
        segments = true;
    }
    if (!(s0 > 0)) return;
    plateau_ = true;
    plateauFrom_ = segments ? k0 : -INFINITY;
    plateauStress_ = s0;
}

void UniaxialLaw::Trial(const UniaxialState& committed, double increment, UniaxialState& trial,
                        double* stress, double* tangent) const {
    trial = committed;
    UniaxialState& s = trial;
    s.eps += increment;
    double sigma = 0, k = 0;
    if (!s.broken && rupture_ > 0 && Acting(s.eps) && std::fabs(s.eps) > rupture_) {
        // Rupture releases what the point stored.
        s.broken = true;
        s.work += Stored(committed);
    }
    s.flowing = false;
    if (!s.broken) {
        const double t = e_ * (s.eps - s.epsP);
        // At zero stress the point is elastic in the sense it acts: the
        // tangent of a closed gap, so that a load path can start.
        if (t == 0) k = e_;
        if (Acting(t)) {
            sigma = t;
            k = e_;
            double h = 0;
            double fy = curve_.YieldStress(s.kappa, e_, &h);
            const double fy0 = fy;
            // At the committed state itself (no increment) a point that
            // flowed into it answers the tangent of its flow, the way its
            // path went on: the next step's first correction then follows
            // the yielded point instead of its elastic slope. A yielded
            // spring that holds a column's load gave that first correction
            // its elastic stiffness, pulled the column down by the whole
            // step's drive and every step was cut three times.
            if (increment == 0 && committed.flowing) {
                s.flowing = true;
                k = e_ * h / (e_ + h);
            }
            if (std::fabs(t) > fy) {
                // Newton on the piecewise linear hardening: ends on the
                // segment the plastic strain reaches.
                double dg = 0;
                for (int it = 0; it < 50; ++it) {
                    const double r = std::fabs(t) - e_ * dg - fy;
                    if (std::fabs(r) <= 1e-13 * std::fabs(t)) break;
                    dg += r / (e_ + h);
                    if (dg < 0) dg = 0;
                    fy = curve_.YieldStress(s.kappa + dg, e_, &h);
                }
                const double sign = t > 0 ? 1.0 : -1.0;
                s.epsP += sign * dg;
                s.kappa += dg;
                // The stress climbs the hardening segment from fy0 to fy
                // while the plastic strain grows by dg.
                s.work += 0.5 * (fy0 + fy) * dg;
                sigma = sign * fy;
                k = e_ * h / (e_ + h);
                s.flowing = dg > 0;
            }
        }
    }
    *stress = sigma;
    if (tangent) *tangent = k;
}

namespace {

// A uniaxial point of its own: the law with its committed and trial states.
class UniaxialPoint : public MaterialPoint {
  public:
    UniaxialPoint(const PhysicalLaw& law, double e) : law_(law, e) {}

    int Components() const override { return 1; }
    void Trial(const double* increment, double* stress, double* tangent) override {
        law_.Trial(committed_, increment[0], trial_, stress, tangent);
    }
    double PlasticStrain() const override { return committed_.kappa; }
    double StoredEnergy() const override { return law_.Stored(committed_); }
    double DissipatedWork() const override { return committed_.work; }
    bool Committed(double* stress6, double* strain6) const override {
        for (int i = 0; i < 6; ++i)
            stress6[i] = strain6[i] = 0;
        stress6[0] = law_.Stress(committed_);
        strain6[0] = committed_.eps;
        return true;
    }
    bool LinearRange(double& lo, double& hi, double& modulus) const override {
        return law_.LinearRange(committed_, lo, hi, modulus);
    }
    void Commit() override { committed_ = trial_; }
    void Revert() override { trial_ = committed_; }
    void Reset() override { committed_ = trial_ = UniaxialState(); }

  private:
    UniaxialLaw law_;
    UniaxialState committed_, trial_;
};

} // namespace

std::unique_ptr<MaterialPoint> MakeUniaxialPoint(const PhysicalLaw& law, double e) {
    return std::make_unique<UniaxialPoint>(law, e);
}

} // namespace modul
