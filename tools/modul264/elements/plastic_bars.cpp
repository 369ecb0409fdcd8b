// The bars of a physical entry.
//
// TRUS-3D and SPRING take the uniaxial point (the axial bar of
// bar_elements.cpp): the truss's strain is its elongation over its length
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
// the beam, which keeps only its parts' state determination. Force-based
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
// releases are condensed in the basic system: a released end moment (axial
// force, torque) is held at zero in the state determination, and the
// hinge's turn is whatever the sections' compatibility leaves.

#include "elements/plastic_bars.h"

#include "base/text_format.h"
#include "elements/bar_elements.h"
#include "elements/bar_section.h"
#include "elements/element_table.h"
#include "elements/linear_element.h"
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
using V12 = Eigen::Matrix<double, 12, 1>;
using M12 = Eigen::Matrix<double, 12, 12>;

std::string Num(int v) {
    return std::to_string(v);
}

V3 Position(const Model& m, int node) {
    const double* p = m.Coord(node);
    return V3(p[0], p[1], p[2]);
}

[[noreturn]] void RefuseElement(int number, const std::string& pl, const std::string& en) {
    throw ModuleError(CodeModelData, "Element nr " + Num(number) + ": " + pl,
                      "Element no. " + Num(number) + ": " + en);
}

// ---------------------------------------------------------------- fibres

// The most integration points a part takes.
constexpr int MaxPoints = 10;

using V3d = Eigen::Vector3d;            // a section's deformations (eps0, kz, ky) or forces (N, Mz, My)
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

// One fibre section: its deformations, forces and flexibility, trial and
// committed.
struct SectionState {
    V3d e = V3d::Zero(), s = V3d::Zero();
    Eigen::Matrix3d f = Eigen::Matrix3d::Zero();
};

// One part of the bar in its basic system.
struct PartState {
    V5 q = V5::Zero(), v = V5::Zero();
    M5 k = M5::Zero();
    SectionState section[MaxPoints];
};

class FibreBeam : public PlasticElement {
  public:
    FibreBeam(const ElementContext& c, int number, BarKinematics kind, const PhysicalLaw& law,
              const SectionFibres& section, BeamIntegration integration)
        : PlasticElement(c, number), integration_(std::move(integration)) {
        freedoms_ = MakeLinearElement(c, number)->Freedoms();
        b_ = BeamSectionOf(c, number);
        // The parts' states hold at most MaxPoints sections.
        if (integration_.Points() > MaxPoints)
            throw ModuleError(CodeInternal, "Belka ma za dużo punktów całkowania",
                              "The beam has too many integration points");
        const size_t parts = b_.chain.size() - 1;
        for (size_t g = 0; g < parts; ++g) {
            geometry_.push_back(MakeBarGeometry(kind, b_.axes, Position(c.model, b_.chain[g]),
                                                Position(c.model, b_.chain[g + 1]), (b_.Jy + b_.Jz) / b_.A,
                                                true));
            length_.push_back(geometry_.back()->Length());
            released_.push_back(BasicReleasesOrRefuse(b_, number, g, parts));
        }
        committed_.resize(parts);
        trial_.resize(parts);
        // One fibre section at each point of each part, the fibres shared.
        const auto fibres = std::make_shared<const std::vector<Fibre>>(section.fibre);
        sections_.reserve(parts * static_cast<size_t>(integration_.Points()));
        for (size_t i = 0; i < parts * static_cast<size_t>(integration_.Points()); ++i)
            sections_.emplace_back(fibres, law, b_.E);
        Virgin();
    }

    // The section of part g, point i, at the deformations e: its forces and
    // flexibility.
    void Section(size_t g, int i, SectionState& st) {
        const SectionState& from = committed_[g].section[i];
        sections_[SectionIndex(g, i)].Trial(st.e - from.e, from.s, st.s, st.f);
    }
    size_t SectionIndex(size_t g, int i) const {
        return g * static_cast<size_t>(integration_.Points()) + static_cast<size_t>(i);
    }

    // The basic deformations of part g that its sections answer for: a
    // released end's turn (or the elongation or twist of a released axial
    // force or torque) is the hinge's own, and its force stays zero.
    V5 Kept(size_t g, V5 v) const {
        for (int i = 0; i < 5; ++i)
            if (released_[g][static_cast<size_t>(i)]) v[i] = 0;
        return v;
    }
    // The part's basic stiffness from its flexibility, the released forces
    // condensed out: the inverse of the flexibility of the forces it keeps.
    M5 KeptStiffness(size_t g, const M5& flex) const {
        std::vector<int> kept;
        for (int i = 0; i < 5; ++i)
            if (!released_[g][static_cast<size_t>(i)]) kept.push_back(i);
        if (kept.size() == 5) return flex.inverse();
        const Eigen::Index n = static_cast<Eigen::Index>(kept.size());
        Eigen::MatrixXd fk(n, n);
        for (Eigen::Index i = 0; i < n; ++i)
            for (Eigen::Index j = 0; j < n; ++j)
                fk(i, j) = flex(kept[static_cast<size_t>(i)], kept[static_cast<size_t>(j)]);
        const Eigen::MatrixXd kk = fk.inverse();
        M5 k = M5::Zero();
        for (Eigen::Index i = 0; i < n; ++i)
            for (Eigen::Index j = 0; j < n; ++j)
                k(kept[static_cast<size_t>(i)], kept[static_cast<size_t>(j)]) = kk(i, j);
        return k;
    }
    // The part's torsional stiffness: none where the torque is released.
    double Torsion(size_t g) const { return released_[g][5] ? 0.0 : b_.G * b_.Js / length_[g]; }

    // One solution of part g at the basic deformations v from the state
    // `from` (the committed state, or a converged state on the way to v):
    // the basic forces are iterated until the sections' forces follow them
    // and the sections' deformations add up to v (Neuenhofer and
    // Filippou's state determination, iterated to convergence inside the
    // element). False when it does not converge: near a fully yielded
    // section the Newton step of its deformations is huge, and a step that
    // asks a section for more than it carries strains its fibres without
    // bound.
    bool PartSolve(size_t g, const PartState& from, const V5& v, PartState& p) {
        const double L = length_[g];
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
            V5 reached = V5::Zero();
            double unbalanced = 0, carried = 0;
            for (int i = 0; i < integration_.Points(); ++i) {
                SectionState& st = p.section[i];
                const B35 b = SectionOfBasic(integration_.at[static_cast<size_t>(i)]);
                st.e += st.f * (b * p.q - st.s);
                Section(g, i, st);
                const V3d r = b * p.q - st.s;
                unbalanced = std::max(unbalanced, r.norm());
                carried = std::max(carried, st.s.norm());
                const double w = integration_.weight[static_cast<size_t>(i)] * L;
                flex += w * b.transpose() * st.f * b;
                reached += w * b.transpose() * (st.e + st.f * r);
            }
            p.k = KeptStiffness(g, flex);
            const V5 dv = Kept(g, v - reached), dq = p.k * dv;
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
        // The fibres' trial states back to that state.
        p = best;
        for (int i = 0; i < integration_.Points(); ++i)
            Section(g, i, p.section[i]);
        return true;
    }

    // The state of part g at the basic deformations v. When the iteration
    // from the committed state does not converge, the increment is divided
    // into 4, 16, 64 and 256 equal pieces, each solved from the converged
    // state of the one before (the subdivision of the element's state
    // determination of Spacone, Filippou and Taucer, 1996, and of the
    // force-based element of OpenSees): every piece starts the sections'
    // Newton near its answer. The fibres' stresses always come from their
    // committed state and their whole strain increment, so the pieces only
    // guide the iteration, never the material's path. False when no
    // division converges: the caller then returns forces that are not
    // numbers, and the analysis cuts its step rather than accept the state.
    bool PartTrial(size_t g, const V5& v) {
        const PartState& c = committed_[g];
        PartState at;
        for (int pieces = 1; pieces <= 256; pieces *= 4) {
            bool converged = true;
            at = c;
            for (int j = 1; j <= pieces && converged; ++j) {
                const V5 vj = j == pieces ? v : V5(c.v + (v - c.v) * (static_cast<double>(j) / pieces));
                converged = PartSolve(g, at, vj, trial_[g]);
                at = trial_[g];
            }
            if (converged) return true;
        }
        return false;
    }

    void Trial(const ModelState& s, Eigen::VectorXd& f, Eigen::MatrixXd* k, bool) override {
        const size_t parts = length_.size();
        f.setZero(6 * static_cast<Eigen::Index>(parts + 1));
        if (k) k->setZero(f.size(), f.size());
        twist_.resize(parts);
        EndVector fg;
        EndMatrix kg;
        for (size_t g = 0; g < parts; ++g) {
            const NodeState& a = s.Node(b_.chain[g]);
            const NodeState& b = s.Node(b_.chain[g + 1]);
            const BasicVector vb = geometry_[g]->Deformations(a, b);
            if (!PartTrial(g, vb.head<5>())) {
                f.setConstant(std::numeric_limits<double>::quiet_NaN());
                if (k) k->setConstant(std::numeric_limits<double>::quiet_NaN());
                return;
            }
            twist_[g] = vb[5];
            BasicMatrix kb = BasicMatrix::Zero();
            kb.topLeftCorner<5, 5>() = trial_[g].k;
            kb(5, 5) = Torsion(g);
            geometry_[g]->Forces(a, b, Basic(g, vb[5], trial_[g]), kb, fg, k ? &kg : nullptr);
            const int gi = static_cast<int>(g), n = static_cast<int>(parts);
            const int bi[2] = {6 * ChainNodeBlock(gi, n), 6 * ChainNodeBlock(gi + 1, n)};
            for (int i = 0; i < 2; ++i)
                f.segment<6>(bi[i]) += fg.segment<6>(6 * i);
            if (!k) continue;
            for (int i = 0; i < 2; ++i)
                for (int j = 0; j < 2; ++j)
                    k->block<6, 6>(bi[i], bi[j]) += kg.block<6, 6>(6 * i, 6 * j);
        }
    }
    // The six basic forces: the part's five and its elastic torque.
    Eigen::Matrix<double, 6, 1> Basic(size_t g, double twist, const PartState& p) const {
        Eigen::Matrix<double, 6, 1> q;
        q << p.q, Torsion(g) * twist;
        return q;
    }
    void Commit() override {
        for (size_t g = 0; g < trial_.size(); ++g)
            for (int i = 0; i < integration_.Points(); ++i)
                sections_[SectionIndex(g, i)].Commit(trial_[g].section[i].e - committed_[g].section[i].e);
        committed_ = trial_;
        committedTwist_ = twist_;
    }
    void Revert() override {
        for (FibreSection& s : sections_)
            s.Revert();
        trial_ = committed_;
    }
    void Reset() override {
        for (FibreSection& s : sections_)
            s.Reset();
        Virgin();
    }
    void Virgin() {
        for (size_t g = 0; g < length_.size(); ++g) {
            PartState& p = committed_[g];
            p = PartState();
            M5 flex = M5::Zero();
            for (int i = 0; i < integration_.Points(); ++i) {
                const Eigen::Matrix3d f0 = sections_[SectionIndex(g, i)].ElasticStiffness().inverse();
                p.section[i].f = f0;
                const B35 b = SectionOfBasic(integration_.at[static_cast<size_t>(i)]);
                flex += integration_.weight[static_cast<size_t>(i)] * length_[g] * b.transpose() * f0 * b;
            }
            p.k = KeptStiffness(g, flex);
        }
        trial_ = committed_;
        committedTwist_.assign(length_.size(), 0.0);
        twist_ = committedTwist_;
    }
    // As the linear bar: point 1 the internal forces at end 1 (minus its end
    // forces), point 2 minus the end forces at end 2; N and the moments
    // from the fibres, carried by the part's geometry (its current frame in
    // large displacements, the axial force's end forces in P-Delta).
    void Results(const ModelState& s, const LoadCase&, PointResults& out) const override {
        out.points = 2;
        out.values = 6;
        const int ends[2] = {b_.chain.front(), b_.chain.back()};
        for (int end = 0; end < 2; ++end) {
            const size_t g = end == 0 ? 0 : length_.size() - 1;
            const V12 fl = geometry_[g]->LocalEndForces(s.Node(b_.chain[g]), s.Node(b_.chain[g + 1]),
                                                        Basic(g, committedTwist_[g], committed_[g]));
            const NodeState& n = s.Node(ends[end]);
            for (int k = 0; k < 6; ++k) {
                out.value[end][k] = -fl[6 * end + k];
                out.disp[end][k] = k < 3 ? n.u[k] : n.theta[k - 3];
            }
        }
    }
    // The fibres' densities over their share of each part (area times the
    // section's weight times the part's length), and the elastic torsion.
    bool Energy(const ModelState&, double& elastic, double& dissipated) const override {
        elastic = dissipated = 0;
        for (size_t g = 0; g < length_.size(); ++g) {
            elastic += 0.5 * Torsion(g) * committedTwist_[g] * committedTwist_[g];
            for (int i = 0; i < integration_.Points(); ++i)
                sections_[SectionIndex(g, i)].AddEnergy(integration_.weight[static_cast<size_t>(i)],
                                                        length_[g], elastic, dissipated);
        }
        return true;
    }
    double LargestPlasticStrain() const override {
        double top = 0;
        for (const FibreSection& s : sections_)
            top = std::max(top, s.PlasticStrain());
        return top;
    }

  private:
    BarSection b_;
    BeamIntegration integration_;
    std::vector<std::unique_ptr<BarGeometry>> geometry_;
    std::vector<double> length_;
    std::vector<BasicMask> released_; // per part: the basic forces its end releases hold at zero
    std::vector<PartState> committed_, trial_;
    std::vector<double> twist_, committedTwist_;
    std::vector<FibreSection> sections_; // part, point
};

const Material& MaterialOf(const ElementContext& c, int number) {
    const Element& e = c.model.Elem(number);
    return c.model.materials[static_cast<size_t>(e.MaterialOrdinal() - 1)];
}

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

std::unique_ptr<NonlinearElement> MakePhysicalBar(const ElementContext& c, int number, int physical,
                                                  BarKinematics kind) {
    const Model& m = c.model;
    const int type = m.Elem(number).type;
    if (type != TRUS3D && type != SPRING && type != BEAM3D) return nullptr;
    if (type == BEAM3D) {
        const BarSection b = BeamSectionOf(c, number);
        const PhysicalLaw law = PhysicalLawOf(m, physical, b.E);
        if (law.springCurve)
            RefuseElement(number, "charakterystyka sprężyny działa tylko na sprężyny",
                          "a spring characteristic acts on springs only");
        return std::make_unique<FibreBeam>(c, number, kind, law, BeamFibres(c, number), LobattoIntegration());
    }
    const auto linear = MakeLinearElement(c, number); // checks the element's data
    const FreedomNodes& fn = linear->Freedoms();
    Eigen::MatrixXd k;
    linear->InitialStiffness(k);
    const double axial = k.block<3, 3>(0, 0).trace(); // E A / L, or a spring's stiffness
    if (type == SPRING) {
        const PhysicalLaw law = PhysicalLawOf(m, physical, axial);
        return MakeAxialBar(c, number, kind, MakeUniaxialPoint(law, axial), 1.0, 1.0);
    }
    const double e = MaterialOf(c, number).E(), area = m.Elem(number).value[0];
    const PhysicalLaw law = PhysicalLawOf(m, physical, e);
    if (law.springCurve)
        RefuseElement(number, "charakterystyka sprężyny działa tylko na sprężyny",
                      "a spring characteristic acts on springs only");
    const double length = (Position(m, fn.node[1]) - Position(m, fn.node[0])).norm();
    return MakeAxialBar(c, number, kind, MakeUniaxialPoint(law, e), length, area);
}

std::unique_ptr<NonlinearElement> MakePhysicalBar(const ElementContext& c, int number, int physical,
                                                  bool large, std::map<std::string, int>& notes) {
    (void)notes;
    return MakePhysicalBar(c, number, physical, KinematicsOf(large, false));
}

void LogPlasticStrains(const std::vector<std::unique_ptr<NonlinearElement>>& elements, int scheme,
                       const Log& log) {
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
    std::string list;
    for (size_t i = 0; i < yielded.size() && i < 20; ++i)
        list += (i ? ", " : "") + std::to_string(yielded[i].second) + ": " + Number(yielded[i].first, "%.4g");
    log.Line("Schemat " + Num(scheme) + ": uplastycznione elementy " + Num(static_cast<int>(yielded.size())) +
                 ", największe zastępcze odkształcenia plastyczne (element: wartość) " + list,
             "Scheme " + Num(scheme) + ": yielded elements " + Num(static_cast<int>(yielded.size())) +
                 ", largest equivalent plastic strains (element: value) " + list);
}

} // namespace modul
