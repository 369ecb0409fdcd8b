// The bars of a physical entry.
//
// TRUS-3D and SPRING take the uniaxial point: the truss's strain is its
// elongation over its length and its force the stress times A; a spring's
// characteristic is read as force against elongation (its "stress" the
// force, its "strain" the elongation), its modulus the spring's stiffness.
// In large displacements the truss is corotational (engineering strain of
// the current length along the current line).
//
// BEAM-3D is a displacement-based fibre beam (Spacone, Filippou and
// Taucer, Fibre beam-column model, Earthquake Eng. Struct. Dyn. 25, 1996,
// in its displacement form): each part of the bar interpolates the axial
// displacement linearly and the deflections by cubic Hermite functions,
// and integrates the section's response at five Gauss-Lobatto points (the
// ends, where the moments of a frame are largest, among them); the section
// is the fibres of its shape, each a uniaxial point of the axial strain
// eps0 - y kz + z ky. Torsion stays elastic (G Js), and so does shear (the
// Euler-Bernoulli bar has no shear strain). The displacement form needs no
// iteration inside the element and its tangent is exact; its curvature is
// linear along a part, so a plastic hinge needs a few parts near it.

#include "plastic_bars.h"

#include "bar_section.h"
#include "element_table.h"
#include "nonlinear_model.h"
#include "section_fibres.h"

#include <algorithm>
#include <cmath>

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

// ---------------------------------------------------------------- axial

// A truss or spring of the uniaxial law: the point's strain is the
// elongation over `gauge` (the length of a truss, 1 for a spring), its force
// the stress times `area` (A of a truss, 1 for a spring).
class PlasticAxial : public PlasticElement {
  public:
    PlasticAxial(const ElementContext& c, int number, const PhysicalLaw& law, double modulus, double gauge,
                 double area, bool large)
        : PlasticElement(number), gauge_(gauge), area_(area), large_(large) {
        FormulationOf(c.model.Elem(number).type)->Freedoms(c, number, freedoms_);
        x1_ = Position(c.model, freedoms_.node[0]);
        x2_ = Position(c.model, freedoms_.node[1]);
        length_ = (x2_ - x1_).norm();
        point_ = MakeUniaxialPoint(law, modulus);
    }

    void Trial(const ModelState& s, Eigen::VectorXd& f, Eigen::MatrixXd* k, bool) override {
        const V3 u1 = s.Node(freedoms_.node[0]).u, u2 = s.Node(freedoms_.node[1]).u;
        V3 e = (x2_ - x1_) / length_;
        double l = length_, elongation = e.dot(u2 - u1);
        if (large_) {
            const V3 d = x2_ + u2 - x1_ - u1;
            l = d.norm();
            e = d / l;
            elongation = l - length_;
        }
        const double strain = elongation / gauge_, increment = strain - committedStrain_;
        double sigma = 0, et = 0;
        point_->Trial(&increment, &sigma, &et);
        trialStrain_ = strain;
        trialForce_ = sigma * area_;
        f.resize(6);
        f.segment<3>(0) = -trialForce_ * e;
        f.segment<3>(3) = trialForce_ * e;
        if (!k) return;
        M3 kk = et * area_ / gauge_ * e * e.transpose();
        if (large_) kk += trialForce_ / l * (M3::Identity() - e * e.transpose());
        k->resize(6, 6);
        k->block<3, 3>(0, 0) = kk;
        k->block<3, 3>(3, 3) = kk;
        k->block<3, 3>(0, 3) = -kk;
        k->block<3, 3>(3, 0) = -kk;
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
    void Results(const ModelState& s, const LoadCase&, PointResults& out) const override {
        out.points = 2;
        out.values = 1;
        out.value[0][0] = committedForce_;
        out.value[1][0] = -committedForce_;
        for (int end = 0; end < 2; ++end)
            for (int k = 0; k < 6; ++k)
                out.disp[end][k] = k < 3 ? s.Node(freedoms_.node[end]).u[k] : 0.0;
    }
    double LargestPlasticStrain() const override { return point_->PlasticStrain(); }

  private:
    V3 x1_, x2_;
    double length_ = 0, gauge_ = 1, area_ = 1;
    bool large_ = false;
    std::unique_ptr<MaterialPoint> point_;
    double committedStrain_ = 0, trialStrain_ = 0, committedForce_ = 0, trialForce_ = 0;
};

// ---------------------------------------------------------------- fibres

constexpr int Points = 5;
// Gauss-Lobatto abscissae on [0, 1] and weights (summing to 1).
const double LobattoAt[Points] = {0, 0.5 - 0.5 * 0.6546536707079771, 0.5, 0.5 + 0.5 * 0.6546536707079771, 1};
const double LobattoWeight[Points] = {0.05, 49.0 / 180.0, 32.0 / 90.0, 49.0 / 180.0, 0.05};

using Deformation = Eigen::Vector3d; // eps0, kz = v'', ky = -w''

// The deformations of a part of length L at s = x / L from its local end
// displacements (u v w rx ry rz at each end).
Eigen::Matrix<double, 3, 12> PartB(double L, double s) {
    Eigen::Matrix<double, 3, 12> b = Eigen::Matrix<double, 3, 12>::Zero();
    b(0, 0) = -1 / L;
    b(0, 6) = 1 / L;
    const double a = (-6 + 12 * s) / (L * L), c1 = (-4 + 6 * s) / L, c2 = (-2 + 6 * s) / L;
    b(1, 1) = a;
    b(1, 5) = c1;
    b(1, 7) = -a;
    b(1, 11) = c2;
    b(2, 2) = -a;
    b(2, 4) = c1;
    b(2, 8) = a;
    b(2, 10) = c2;
    return b;
}

class FibreBeam : public PlasticElement {
  public:
    FibreBeam(const ElementContext& c, int number, const PhysicalLaw& law, const SectionFibres& section)
        : PlasticElement(number), fibres_(section.fibre) {
        FormulationOf(BEAM3D)->Freedoms(c, number, freedoms_);
        b_ = BeamSectionOf(c, number);
        if (b_.released)
            RefuseElement(number, "pręt z przegubami na końcach nie jest liczony z nieliniowością fizyczną",
                          "a bar with end releases is not computed with physical nonlinearity");
        t_.setZero();
        for (int k = 0; k < 4; ++k)
            t_.block<3, 3>(3 * k, 3 * k) = b_.axes;
        const size_t parts = b_.chain.size() - 1;
        for (size_t g = 0; g < parts; ++g)
            length_.push_back((Position(c.model, b_.chain[g + 1]) - Position(c.model, b_.chain[g])).norm());
        const size_t n = parts * Points;
        committed_.assign(n, Deformation::Zero());
        trial_ = committed_;
        endForces_.assign(parts, V12::Zero());
        committedEnd_ = endForces_;
        points_.reserve(n * fibres_.size());
        for (size_t i = 0; i < n * fibres_.size(); ++i)
            points_.push_back(MakeUniaxialPoint(law, b_.E));
    }

    static int Block(size_t g, size_t parts) {
        return g == 0 ? 0 : (g == parts ? 1 : static_cast<int>(g) + 1);
    }

    // The local end forces of part g and, when asked, its local tangent.
    V12 PartForces(const ModelState& s, size_t g, M12* kl) {
        const NodeState& a = s.Node(b_.chain[g]);
        const NodeState& b = s.Node(b_.chain[g + 1]);
        V12 ug;
        ug << a.u, a.theta, b.u, b.theta;
        const V12 ul = t_ * ug;
        const double L = length_[g];
        V12 fl = V12::Zero();
        if (kl) kl->setZero();
        for (int i = 0; i < Points; ++i) {
            const Eigen::Matrix<double, 3, 12> bm = PartB(L, LobattoAt[i]);
            const size_t at = g * Points + static_cast<size_t>(i);
            const Deformation d = bm * ul, dd = d - committed_[at];
            trial_[at] = d;
            Eigen::Vector3d sf = Eigen::Vector3d::Zero();
            Eigen::Matrix3d ks = Eigen::Matrix3d::Zero();
            for (size_t j = 0; j < fibres_.size(); ++j) {
                const Fibre& fb = fibres_[j];
                const Eigen::Vector3d r(1, -fb.y, fb.z);
                const double de = r.dot(dd);
                double sigma = 0, et = 0;
                points_[at * fibres_.size() + j]->Trial(&de, &sigma, &et);
                sf += sigma * fb.area * r;
                if (kl) ks += et * fb.area * r * r.transpose();
            }
            const double w = LobattoWeight[i] * L;
            fl += w * bm.transpose() * sf;
            if (kl) *kl += w * bm.transpose() * ks * bm;
        }
        const double gj = b_.G * b_.Js / L, twist = ul[9] - ul[3];
        fl[3] -= gj * twist;
        fl[9] += gj * twist;
        if (kl) {
            (*kl)(3, 3) += gj;
            (*kl)(9, 9) += gj;
            (*kl)(3, 9) -= gj;
            (*kl)(9, 3) -= gj;
        }
        endForces_[g] = fl;
        return fl;
    }

    void Trial(const ModelState& s, Eigen::VectorXd& f, Eigen::MatrixXd* k, bool) override {
        const size_t parts = length_.size();
        f.setZero(6 * static_cast<Eigen::Index>(parts + 1));
        if (k) k->setZero(f.size(), f.size());
        M12 kl;
        for (size_t g = 0; g < parts; ++g) {
            const V12 fg = t_.transpose() * PartForces(s, g, k ? &kl : nullptr);
            const int bi[2] = {6 * Block(g, parts), 6 * Block(g + 1, parts)};
            for (int i = 0; i < 2; ++i)
                f.segment<6>(bi[i]) += fg.segment<6>(6 * i);
            if (!k) continue;
            const M12 kg = t_.transpose() * kl * t_;
            for (int i = 0; i < 2; ++i)
                for (int j = 0; j < 2; ++j)
                    k->block<6, 6>(bi[i], bi[j]) += kg.block<6, 6>(6 * i, 6 * j);
        }
    }
    void Commit() override {
        for (auto& p : points_)
            p->Commit();
        committed_ = trial_;
        committedEnd_ = endForces_;
    }
    void Revert() override {
        for (auto& p : points_)
            p->Revert();
        trial_ = committed_;
    }
    void Reset() override {
        for (auto& p : points_)
            p->Reset();
        std::fill(committed_.begin(), committed_.end(), Deformation::Zero());
        trial_ = committed_;
        std::fill(committedEnd_.begin(), committedEnd_.end(), V12::Zero());
        endForces_ = committedEnd_;
    }
    // As the linear bar: point 1 the internal forces at end 1 (minus its end
    // forces), point 2 minus the end forces at end 2; N and the moments
    // from the fibres.
    void Results(const ModelState& s, const LoadCase&, PointResults& out) const override {
        out.points = 2;
        out.values = 6;
        const int ends[2] = {b_.chain.front(), b_.chain.back()};
        for (int end = 0; end < 2; ++end) {
            const V12& fl = committedEnd_[end == 0 ? 0 : committedEnd_.size() - 1];
            const NodeState& n = s.Node(ends[end]);
            for (int k = 0; k < 6; ++k) {
                out.value[end][k] = -fl[6 * end + k];
                out.disp[end][k] = k < 3 ? n.u[k] : n.theta[k - 3];
            }
        }
    }
    double LargestPlasticStrain() const override {
        double top = 0;
        for (const auto& p : points_)
            top = std::max(top, p->PlasticStrain());
        return top;
    }

  private:
    BarSection b_;
    M12 t_;
    std::vector<Fibre> fibres_;
    std::vector<double> length_;
    std::vector<Deformation> committed_, trial_;
    std::vector<V12> endForces_, committedEnd_;
    std::vector<std::unique_ptr<MaterialPoint>> points_; // part, point, fibre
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
    const auto fibres = FibresOfDefinition(s.text, s.lengthPerMm, m.Elem(number).value[0]);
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
    if (!(v < 0) || v != std::floor(v) || -v > static_cast<double>(m.nonlinear.size())) return 0;
    const int o = static_cast<int>(-v);
    return m.nonlinear[static_cast<size_t>(o - 1)].kind == KindSpring ? o : 0;
}

std::unique_ptr<NonlinearElement> MakePhysicalBar(const ElementContext& c, int number, int physical,
                                                  bool large, std::map<std::string, int>& notes) {
    const Model& m = c.model;
    const int type = m.Elem(number).type;
    if (type != TRUS3D && type != SPRING && type != BEAM3D) return nullptr;
    if (type == BEAM3D) {
        const BarSection b = BeamSectionOf(c, number);
        const PhysicalLaw law = PhysicalLawOf(m, physical, b.E);
        if (law.springCurve)
            RefuseElement(number, "charakterystyka sprężyny działa tylko na sprężyny",
                          "a spring characteristic acts on springs only");
        if (large) ++notes["plastic-small"];
        return std::make_unique<FibreBeam>(c, number, law, BeamFibres(c, number));
    }
    FreedomNodes fn;
    const Formulation* f = FormulationOf(type);
    f->Freedoms(c, number, fn); // checks the element's data
    Eigen::MatrixXd k;
    f->Stiffness(c, number, k);
    const double axial = k.block<3, 3>(0, 0).trace(); // E A / L, or a spring's stiffness
    if (type == SPRING) {
        const PhysicalLaw law = PhysicalLawOf(m, physical, axial);
        return std::make_unique<PlasticAxial>(c, number, law, axial, 1.0, 1.0, large);
    }
    const double e = MaterialOf(c, number).E(), area = m.Elem(number).value[0];
    const PhysicalLaw law = PhysicalLawOf(m, physical, e);
    if (law.springCurve)
        RefuseElement(number, "charakterystyka sprężyny działa tylko na sprężyny",
                      "a spring characteristic acts on springs only");
    const double length = (Position(m, fn.node[1]) - Position(m, fn.node[0])).norm();
    return std::make_unique<PlasticAxial>(c, number, law, e, length, area, large);
}

void LogPlasticStrains(const std::vector<std::unique_ptr<NonlinearElement>>& elements, int scheme,
                       const Log& log) {
    std::vector<std::pair<double, int>> yielded;
    for (const auto& e : elements)
        if (const auto* p = dynamic_cast<const PlasticElement*>(e.get()))
            if (const double v = p->LargestPlasticStrain(); v > 0) yielded.push_back({v, p->Number()});
    if (yielded.empty()) {
        bool any = false;
        for (const auto& e : elements)
            any = any || dynamic_cast<const PlasticElement*>(e.get());
        if (any)
            log.Line("Schemat " + Num(scheme) + ": żaden element nie uplastycznił się",
                     "Scheme " + Num(scheme) + ": no element yielded");
        return;
    }
    std::sort(yielded.begin(), yielded.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::string list;
    char buf[64];
    for (size_t i = 0; i < yielded.size() && i < 20; ++i) {
        std::snprintf(buf, sizeof buf, "%s%d: %.4g", i ? ", " : "", yielded[i].second, yielded[i].first);
        list += buf;
    }
    log.Line("Schemat " + Num(scheme) + ": uplastycznione elementy " + Num(static_cast<int>(yielded.size())) +
                 ", największe zastępcze odkształcenia plastyczne (element: wartość) " + list,
             "Scheme " + Num(scheme) + ": yielded elements " + Num(static_cast<int>(yielded.size())) +
                 ", largest equivalent plastic strains (element: value) " + list);
}

} // namespace modul
