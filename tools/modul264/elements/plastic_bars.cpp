// The bars of a physical entry.
//
// Each is the bar element (bar_elements.h) with the law as the response of
// its parts.
//
// TRUS-3D and SPRING take the uniaxial point: the truss's strain is its
// elongation over its length
// and its force the stress times A; a spring's characteristic is read as
// force against elongation (its "stress" the force, its "strain" the
// elongation), its modulus the spring's stiffness. In large displacements
// the elongation is that of the current length along the current line.
//
// BEAM-3D is a force-based fibre beam (Spacone, Filippou and Taucer, Fibre
// beam-column model for non-linear analysis of R/C frames, Earthquake Eng.
// Struct. Dyn. 25, 1996; the state determination of Neuenhofer and
// Filippou, J. Struct. Eng. 123, 1997, iterated to convergence inside the
// element): each part of the bar (its order's sub-bars) carries an axial
// force and end moments interpolated linearly along it, which is exact
// equilibrium for the nodal loads of the solver input, and integrates the
// sections' flexibility at five Gauss-Lobatto points, the two ends among
// them, where a frame's moments peak. Each section is the fibres of its
// shape, each a uniaxial point of the strain eps0 - y kz + z ky. The
// sections (sections/fibre_section.h, with their linear-range cache) and
// the points with their weights (sections/beam_integration.h) are handed to
// each part, which keeps only its state determination. Force-based
// rather than displacement-based: a displacement-based part's end forces
// are a weighted sum of its sections' moments, which exceeds the plastic
// moment where a hinge forms at its end, so its collapse loads come out high
// unless the mesh is very fine; the force-based part reaches the plastic
// moment at its end section exactly. Torsion (G Js) and shear stay elastic.
//
// Each part takes its geometry (bar_geometry.h): the state determination
// works on the part's basic deformations in its own frame (the corotated
// one in large displacements, with the shallow arch's elongation), and the
// geometry carries the basic forces and tangent to the nodes with its own
// stiffness (P-Delta's of the fibres' axial force, or the corotational
// frame's), as OpenSees's force-based element does through its coordinate
// transformation. The geometry is the chord's alone: the end sections
// carry the end moments, so a hinge at an end holds its plastic moment
// under the axial force exactly; the bar's own bending's P-delta comes
// from its division into parts (its order, or several elements). End
// releases are condensed in the basic system by the bar's one routine: the
// part's stiffness in the state determination is the condensed one, so the
// basic forces work nothing on a released deformation (a released end
// moment, axial force or torque is held at zero), and the hinge's turn is
// whatever the sections' compatibility leaves.

#include "elements/plastic_bars.h"

#include "base/text_format.h"
#include "elements/bar_elements.h"
#include "elements/element_table.h"
#include "elements/nonlinear_model.h"
#include "sections/beam_integration.h"
#include "sections/fibre_section.h"
#include "sections/section_fibres.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace modul {

namespace {

using V3 = Eigen::Vector3d;
using M3 = Eigen::Matrix3d;

std::string Num(int v) {
    return std::to_string(v);
}

[[noreturn]] void RefuseElement(int number, const std::string& pl, const std::string& en) {
    throw ModuleError(CodeModelData, "Element nr " + Num(number) + ": " + pl,
                      "Element no. " + Num(number) + ": " + en);
}

// ---------------------------------------------------------------- fibres

// The most integration points a part takes.
constexpr int MaxPoints = 10;

using V5 = Eigen::Matrix<double, 5, 1>; // basic forces N, Mz1, Mz2, My1, My2 (or deformations)
using M5 = Eigen::Matrix<double, 5, 5>;
using B35 = Eigen::Matrix<double, 3, 5>; // section forces from the basic forces

// The section forces at s = x / L from the basic forces: N constant, the
// end moments interpolated linearly (equilibrium without loads along the
// part), with the signs of the local end rotations.
B35 SectionOfBasic(double s) {
    B35 b = B35::Zero();
    b(0, 0) = 1;
    b(1, 1) = -(1 - s);
    b(1, 2) = s;
    b(2, 3) = -(1 - s);
    b(2, 4) = s;
    return b;
}

// One section: its deformations, forces and flexibility, trial and
// committed.
struct SectionState {
    V3 e = V3::Zero(), s = V3::Zero();
    M3 f = M3::Zero();
};

// The part in its basic system: its basic forces and deformations (the
// torque and twist last), its basic stiffness, its sections.
struct PartState {
    BasicVector q = BasicVector::Zero(), v = BasicVector::Zero();
    BasicMatrix k = BasicMatrix::Zero();
    SectionState section[MaxPoints];
};

// A force-based part of the sections handed to it at the points of its
// integration; its torsion elastic (G Js / L).
class FibreResponse : public BarResponse {
  public:
    FibreResponse(std::vector<std::unique_ptr<BeamSection>> sections,
                  std::shared_ptr<const BeamIntegration> integration, double length, double torsion,
                  const BarReleases& releases)
        : sections_(std::move(sections)), integration_(std::move(integration)), length_(length),
          torsion_(torsion), releases_(releases) {
        Virgin();
    }

    bool Trial(const BarGeometry&, const BasicVector& v, BasicVector& q, BasicMatrix* k, bool) override {
        if (!PartTrial(v)) return false;
        q = trial_.q;
        if (k) *k = trial_.k;
        return true;
    }
    BasicVector Committed(const BarGeometry&, const BasicVector&) const override { return committed_.q; }
    void Commit() override {
        for (int i = 0; i < Points(); ++i)
            sections_[static_cast<size_t>(i)]->Commit(trial_.section[i].e - committed_.section[i].e);
        committed_ = trial_;
    }
    void Revert() override {
        for (auto& s : sections_)
            s->Revert();
        trial_ = committed_;
    }
    void Reset() override {
        for (auto& s : sections_)
            s->Reset();
        Virgin();
    }
    // The sections' densities over their share of the part (the section's
    // weight times the part's length), and the elastic torsion's.
    bool Energy(const BarGeometry&, const BasicVector&, double& elastic, double& dissipated) const override {
        const double t = committed_.q[5];
        elastic = torsion_ > 0 ? 0.5 * t * t / torsion_ : 0;
        dissipated = 0;
        for (int i = 0; i < Points(); ++i)
            sections_[static_cast<size_t>(i)]->AddEnergy(integration_->weight[static_cast<size_t>(i)],
                                                         length_, elastic, dissipated);
        return true;
    }
    double PlasticStrain() const override {
        double top = 0;
        for (const auto& s : sections_)
            top = std::max(top, s->PlasticStrain());
        return top;
    }

  private:
    int Points() const { return integration_->Points(); }

    // The section at point i at the deformations of st: its forces and
    // flexibility.
    void Section(int i, SectionState& st) {
        const SectionState& from = committed_.section[i];
        sections_[static_cast<size_t>(i)]->Trial(st.e - from.e, from.s, st.s, st.f);
    }

    // The part's basic stiffness from its sections' flexibility and its
    // torsion, the released deformations condensed out.
    BasicMatrix Stiffness(const M5& flexibility) const {
        BasicMatrix k = BasicMatrix::Zero();
        k.topLeftCorner<5, 5>() = flexibility.inverse();
        k(5, 5) = torsion_;
        return releases_.Condense(k);
    }

    // One solution of the part at the basic deformations v from the state
    // `from` (the committed state, or a converged state on the way to v):
    // the basic forces are iterated until the sections' forces follow them
    // and the sections' deformations, with the twist and the released
    // deformations, add up to v (Neuenhofer and Filippou's state
    // determination, iterated to convergence inside the element). False
    // when it does not converge: near a fully yielded section the Newton
    // step of its deformations is huge, and a step that asks a section for
    // more than it carries strains its fibres without bound.
    bool PartSolve(const PartState& from, const BasicVector& v, PartState& p) {
        const double L = length_;
        p = from;
        p.v = v;
        p.q = from.q + from.k * (v - from.v);
        const double vRef = std::max(v.norm(), from.v.norm());
        // The closest iterate within the looser test below, and its forces'
        // miss.
        PartState best;
        double bestMiss = 1e-8;
        bool near = false;
        for (int it = 0; it < 30; ++it) {
            M5 flex = M5::Zero();
            BasicVector reached = BasicVector::Zero();
            double unbalanced = 0, carried = 0;
            const V5 q5 = p.q.head<5>();
            for (int i = 0; i < Points(); ++i) {
                SectionState& st = p.section[i];
                const B35 b = SectionOfBasic(integration_->at[static_cast<size_t>(i)]);
                st.e += st.f * (b * q5 - st.s);
                Section(i, st);
                const V3 r = b * q5 - st.s;
                unbalanced = std::max(unbalanced, r.norm());
                carried = std::max(carried, st.s.norm());
                const double w = integration_->weight[static_cast<size_t>(i)] * L;
                flex += w * b.transpose() * st.f * b;
                reached.head<5>() += w * b.transpose() * (st.e + st.f * r);
            }
            reached[5] = torsion_ > 0 ? p.q[5] / torsion_ : v[5];
            p.k = Stiffness(flex);
            const BasicVector dv = releases_.Kept(v - reached), dq = p.k * dv;
            p.q += dq;
            if (!p.q.allFinite() || !p.k.allFinite()) return false;
            // Converged when the sections carry the basic forces and the last
            // correction of the forces is negligible; the deformations' own
            // test is looser, since a yielded section's large flexibility
            // turns the round-off of its forces into deformation.
            const double qRef = std::max({p.q.norm(), from.q.norm(), carried});
            if (unbalanced <= 1e-10 * qRef && dq.norm() <= 1e-10 * qRef && dv.norm() <= 1e-6 * vRef)
                return true;
            // On a plastic plateau the fibre at a fully yielded section's
            // neutral axis turns elastic and plastic in turn from one
            // iteration to the next, and the iteration cycles through a few
            // states with forces that agree to some 1e-9 (a push-over past
            // collapse stopped there with forces that were not numbers). Of
            // such a cycle the state whose forces agree best is taken, when
            // they agree to 1e-8 and the deformations to 1e-6.
            const double miss = std::max(unbalanced, dq.norm()) / qRef;
            if (miss <= bestMiss && dv.norm() <= 1e-6 * vRef) {
                best = p;
                bestMiss = miss;
                near = true;
            }
        }
        if (!near) return false;
        // The sections' trial states back to that state.
        p = best;
        for (int i = 0; i < Points(); ++i)
            Section(i, p.section[i]);
        return true;
    }

    // The state at the basic deformations v. When the iteration from the
    // committed state does not converge, the increment is divided into 4,
    // 16, 64 and 256 equal pieces, each solved from the converged state of
    // the one before (the subdivision of the element's state determination
    // of Spacone, Filippou and Taucer, 1996, and of the force-based element
    // of OpenSees): every piece starts the sections' Newton near its
    // answer. The fibres' stresses always come from their committed state
    // and their whole strain increment, so the pieces only guide the
    // iteration, never the material's path. False when no division
    // converges: the element then returns forces that are not numbers, and
    // the analysis cuts its step rather than accept the state.
    bool PartTrial(const BasicVector& v) {
        const PartState& c = committed_;
        PartState at;
        for (int pieces = 1; pieces <= 256; pieces *= 4) {
            bool converged = true;
            at = c;
            for (int j = 1; j <= pieces && converged; ++j) {
                const BasicVector vj =
                    j == pieces ? v : BasicVector(c.v + (v - c.v) * (static_cast<double>(j) / pieces));
                converged = PartSolve(at, vj, trial_);
                at = trial_;
            }
            if (converged) return true;
        }
        return false;
    }

    void Virgin() {
        PartState& p = committed_;
        p = PartState();
        M5 flex = M5::Zero();
        for (int i = 0; i < Points(); ++i) {
            const M3 f0 = sections_[static_cast<size_t>(i)]->ElasticStiffness().inverse();
            p.section[i].f = f0;
            const B35 b = SectionOfBasic(integration_->at[static_cast<size_t>(i)]);
            flex += integration_->weight[static_cast<size_t>(i)] * length_ * b.transpose() * f0 * b;
        }
        p.k = Stiffness(flex);
        trial_ = committed_;
    }

    std::vector<std::unique_ptr<BeamSection>> sections_; // one at each point
    std::shared_ptr<const BeamIntegration> integration_;
    double length_, torsion_;
    BarReleases releases_;
    PartState committed_, trial_;
};

// ------------------------------------------------------- uniaxial point

// A truss or spring of a uniaxial point: its strain the elongation over
// `gauge` (the length; 1 for a spring), its force the stress times `area`
// (A; 1 for a spring).
class PointResponse : public BarResponse {
  public:
    PointResponse(std::unique_ptr<MaterialPoint> point, double gauge, double area)
        : point_(std::move(point)), gauge_(gauge), area_(area) {}
    bool Trial(const BarGeometry&, const BasicVector& v, BasicVector& q, BasicMatrix* k, bool) override {
        const double strain = v[0] / gauge_, increment = strain - committedStrain_;
        double sigma = 0, et = 0;
        point_->Trial(&increment, &sigma, &et);
        trialStrain_ = strain;
        trialForce_ = sigma * area_;
        q.setZero();
        q[0] = trialForce_;
        if (k) {
            k->setZero();
            (*k)(0, 0) = et * area_ / gauge_;
        }
        return true;
    }
    BasicVector Committed(const BarGeometry&, const BasicVector&) const override {
        BasicVector q = BasicVector::Zero();
        q[0] = committedForce_;
        return q;
    }
    void Commit() override {
        point_->Commit();
        committedStrain_ = trialStrain_;
        committedForce_ = trialForce_;
    }
    void Revert() override { point_->Revert(); }
    void Reset() override {
        point_->Reset();
        committedStrain_ = trialStrain_ = committedForce_ = trialForce_ = 0;
    }
    // The point's densities over the bar's volume (A L; 1 for a spring).
    bool Energy(const BarGeometry&, const BasicVector&, double& elastic, double& dissipated) const override {
        elastic = point_->StoredEnergy() * area_ * gauge_;
        dissipated = point_->DissipatedWork() * area_ * gauge_;
        return true;
    }
    double PlasticStrain() const override { return point_->PlasticStrain(); }

  private:
    std::unique_ptr<MaterialPoint> point_;
    double gauge_ = 1, area_ = 1;
    double committedStrain_ = 0, trialStrain_ = 0, committedForce_ = 0, trialForce_ = 0;
};

// The fibres of a beam's section from section 11; refused when the bar's
// section has no shape the module reads.
SectionFibres BeamFibres(const ElementContext& c, int number) {
    const Model& m = c.model;
    const size_t i = static_cast<size_t>(number - 1);
    const int shape = i < m.elementShape.size() ? m.elementShape[i] : 0;
    if (shape == 0)
        RefuseElement(
            number,
            "pręt z nieliniowością fizyczną nie ma kształtu przekroju (zdefiniuj przekrój w oknie "
            "przekroju)",
            "a bar with physical nonlinearity has no section shape (define its section in the section "
            "window)");
    const SectionShape& s = m.shapes[static_cast<size_t>(shape - 1)];
    SectionFlaw flaw;
    const auto fibres = FibresOfDefinition(s.text, s.lengthPerMm, m.Elem(number).value[0], &flaw);
    if (!fibres && !flaw.en.empty())
        RefuseElement(number,
                      "przekrój nr " + Num(s.ordinal) + " („" + s.text + "”) nie istnieje: " + flaw.pl,
                      "section no. " + Num(s.ordinal) + " (\"" + s.text + "\") cannot exist: " + flaw.en);
    if (!fibres)
        RefuseElement(number,
                      "kształtu przekroju nr " + Num(s.ordinal) + " („" + s.text +
                          "”) moduł nie rozkłada na włókna",
                      "the shape of section no. " + Num(s.ordinal) + " (\"" + s.text +
                          "\") is not one the module divides into fibres");
    return *fibres;
}

} // namespace

int SpringCurveNamed(const Model& m, int physical) {
    const double v = m.nonlinear[static_cast<size_t>(physical - 1)].cell[2];
    if (m.nonlinear[static_cast<size_t>(physical - 1)].number[2] || !(v < 0) || v != std::floor(v) ||
        -v > static_cast<double>(m.nonlinear.size()))
        return 0;
    const int o = static_cast<int>(-v);
    return m.nonlinear[static_cast<size_t>(o - 1)].kind == KindSpring ? o : 0;
}

std::unique_ptr<Element> MakePhysicalBar(const ElementContext& c, int number, int physical,
                                         BarKinematics kind) {
    const Model& m = c.model;
    const int type = m.Elem(number).type;
    if (type != TRUS3D && type != SPRING && type != BEAM3D) return nullptr;
    BarData data = BarDataOf(c, number);
    if (type == SPRING) {
        // Its characteristic's force against its elongation, on its
        // stiffness.
        const double k = data.stiffness;
        const PhysicalLaw law = PhysicalLawOf(m, physical, k);
        return MakeBar(c, number, std::move(data), kind, [&](const BarPart&) {
            return std::make_unique<PointResponse>(MakeUniaxialPoint(law, k), 1.0, 1.0);
        });
    }
    const PhysicalLaw law = PhysicalLawOf(m, physical, data.E);
    if (law.springCurve)
        RefuseElement(number, "charakterystyka sprężyny działa tylko na sprężyny",
                      "a spring characteristic acts on springs only");
    if (type == TRUS3D) {
        const double e = data.E, area = data.A;
        return MakeBar(c, number, std::move(data), kind, [&](const BarPart& p) {
            return std::make_unique<PointResponse>(MakeUniaxialPoint(law, e), p.length, area);
        });
    }
    // A fibre section at each point of each part, the fibres shared.
    const auto fibres = SharedFibres(BeamFibres(c, number).fibre);
    const auto integration = std::make_shared<const BeamIntegration>(LobattoIntegration());
    const double e = data.E, gj = data.G * data.Js;
    return MakeBar(c, number, std::move(data), kind, [&](const BarPart& p) {
        std::vector<std::unique_ptr<BeamSection>> sections;
        for (int i = 0; i < integration->Points(); ++i)
            sections.push_back(std::make_unique<FibreSection>(fibres, law, e));
        return MakeForceBasedPart(std::move(sections), integration, p, gj);
    });
}

std::unique_ptr<BarResponse> MakeForceBasedPart(std::vector<std::unique_ptr<BeamSection>> sections,
                                                std::shared_ptr<const BeamIntegration> integration,
                                                const BarPart& part, double gj) {
    // The part's states hold at most MaxPoints sections.
    if (integration->Points() > MaxPoints || sections.size() != static_cast<size_t>(integration->Points()))
        throw ModuleError(CodeInternal, "Belka ma za dużo punktów całkowania",
                          "The beam has too many integration points");
    return std::make_unique<FibreResponse>(std::move(sections), std::move(integration), part.length,
                                           gj / part.length, part.releases);
}

std::unique_ptr<Element> MakePhysicalBar(const ElementContext& c, int number, int physical, bool large,
                                         std::map<std::string, int>& notes) {
    (void)notes;
    return MakePhysicalBar(c, number, physical, KinematicsOf(large, false));
}

void LogPlasticStrains(const std::vector<std::unique_ptr<Element>>& elements, int scheme, const Log& log) {
    std::vector<std::pair<double, int>> yielded;
    bool any = false; // a bar that can yield
    for (const auto& e : elements) {
        const double v = e->BarPlasticStrain();
        any = any || v >= 0;
        if (v > 0) yielded.push_back({v, e->Number()});
    }
    if (yielded.empty()) {
        if (any)
            log.Line("Schemat " + Num(scheme) + ": żaden element nie uplastycznił się",
                     "Scheme " + Num(scheme) + ": no element yielded");
        return;
    }
    std::sort(yielded.begin(), yielded.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    // The Polish list parts its items with semicolons: its values hold the
    // decimal comma.
    std::string list, listPl;
    for (size_t i = 0; i < yielded.size() && i < 20; ++i) {
        const std::string e = std::to_string(yielded[i].second);
        list += (i ? ", " : "") + e + ": " + Number(yielded[i].first, "%.4g");
        listPl += (i ? "; " : "") + e + ": " + CommaNumber(yielded[i].first, "%.4g");
    }
    log.Line("Schemat " + Num(scheme) + ": uplastycznione elementy " + Num(static_cast<int>(yielded.size())) +
                 ", największe zastępcze odkształcenia plastyczne (element: wartość) " + listPl,
             "Scheme " + Num(scheme) + ": yielded elements " + Num(static_cast<int>(yielded.size())) +
                 ", largest equivalent plastic strains (element: value) " + list);
}

} // namespace modul
