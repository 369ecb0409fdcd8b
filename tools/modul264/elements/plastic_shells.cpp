// Shells (TR-SHELL, QU-SHELL, SH-4wP) and the plate PL-4wP of a plastic
// material in small displacements: at each integration point of the
// membrane and bending (3 points on the triangles, 2 x 2 on the 4-node
// quadrilateral, 3 x 3 on the 8-node one) a layered section of the law
// (sections/shell_section.h: its layers through the thickness, their
// points and weights and a plane-stress point at each), handed to the
// element, gives the resultants and their tangent for the middle surface's
// membrane strain and curvature. The transverse shear and the drilling
// spring stay elastic, those of the linear element, but for the 8-node
// quadrilateral's shear: once the bending has yielded, the elastic shear
// alone decides which motions are free, and its shear tied along the edges
// leaves the yield lines free where the linear element's 2 x 2 shear held
// them (it carried 1.08 of the collapse load on a 6 x 6 mesh). The incompatible
// membrane modes of the 4-node quadrilateral stay: each trial condenses
// them by a local Newton iteration, as the plastic plane elements do.

#include "elements/continuum_element.h"
#include "elements/element_table.h"
#include "elements/nonlinear_elements.h"
#include "elements/shell_points.h"
#include "materials/continuum_plasticity.h"
#include "sections/shell_section.h"

#include <algorithm>

namespace modul {

namespace {

using continuum::Mat;
using continuum::Vec;
using Mat6 = Eigen::Matrix<double, 6, 6>;
using Vec6 = Eigen::Matrix<double, 6, 1>;

using Sections = std::vector<std::unique_ptr<ShellSection>>;

// The layered sections of an element's integration points, each of the
// law.
Sections SectionsOf(const continuum::ShellPoints& pts, const PhysicalLaw& law) {
    Sections sections;
    sections.reserve(pts.points.size());
    for (size_t i = 0; i < pts.points.size(); ++i)
        sections.push_back(std::make_unique<LayeredShellSection>(pts.t, law, pts.E, pts.nu));
    return sections;
}

class LayeredCore : public ShellCore {
  public:
    // The element's points with a section at each, handed to it, and
    // whether the law's flow is non-associated.
    LayeredCore(continuum::ShellPoints pts, Sections sections, bool unsymmetric)
        : pts_(std::move(pts)), sections_(std::move(sections)), unsymmetric_(unsymmetric) {
        modes_ = static_cast<int>(pts_.points.front().bubble.cols());
        Reset();
    }

    const continuum::ShellPoints& Points() const { return pts_; }
    bool UnsymmetricTangent() const override { return unsymmetric_; }

    void Forces(const Vec& u, Vec& f, Mat* k) override {
        const int nu = static_cast<int>(u.size()), na = modes_;
        Vec fu(nu), fa(na);
        Mat kuu(nu, nu), kua(nu, na), kau(na, nu), kaa(na, na);
        trialModes_ = committedModes_;
        for (int it = 0;; ++it) {
            Evaluate(u, fu, fa, kuu, kua, kau, kaa);
            if (na == 0 || fa.norm() <= 1e-10 * fu.norm() || fa.norm() == 0 || it == 30) break;
            trialModes_ -= kaa.completeOrthogonalDecomposition().solve(fa);
        }
        f = fu + pts_.elastic * u;
        if (!k) return;
        Mat kl = kuu;
        // The modes' own tangent is not symmetric under a non-associated
        // flow: their condensation is kuu - kua kaa^-1 kau, kau the rows of
        // the modes' forces over the freedoms. Ruptured points leave modes
        // without stiffness (and without coupling): the least-squares
        // solution leaves them out.
        if (na) kl -= kua * kaa.completeOrthogonalDecomposition().solve(kau);
        if (!unsymmetric_) kl = 0.5 * (kl + kl.transpose()).eval();
        *k = kl + pts_.elastic;
    }

    void Commit() override {
        for (auto& p : sections_)
            p->Commit();
        committedStrain_ = trialStrain_;
        committedResultant_ = trialResultant_;
        committedModes_ = trialModes_;
    }
    void Revert() override {
        for (auto& p : sections_)
            p->Revert();
        trialStrain_ = committedStrain_;
        trialResultant_ = committedResultant_;
        trialModes_ = committedModes_;
    }
    void Reset() override {
        for (auto& p : sections_)
            p->Reset();
        committedStrain_.assign(pts_.points.size(), Vec6::Zero());
        committedResultant_ = trialStrain_ = trialResultant_ = committedStrain_;
        committedModes_ = trialModes_ = Vec::Zero(modes_);
    }

    // As the linear element writes them: per corner the middle surface's
    // stresses N / t and the moments (the plate: the moments alone), in the
    // element's local axes.
    void Values(PointResults& out) const override {
        const int np = static_cast<int>(pts_.points.size());
        Mat at(np, 6);
        for (int q = 0; q < np; ++q) {
            const Vec6& r = committedResultant_[static_cast<size_t>(q)];
            at.row(q).head<3>() = r.head<3>().transpose() / pts_.t;
            at.row(q).tail<3>() = r.tail<3>().transpose();
        }
        const Mat corner = pts_.extrapolate * at;
        out.points = pts_.corners;
        out.values = pts_.plate ? 3 : 6;
        for (int k = 0; k < pts_.corners; ++k)
            for (int j = 0; j < out.values; ++j)
                out.value[k][j] = corner(k, pts_.plate ? 3 + j : j);
    }

    double PlasticStrain() const override {
        double m = 0;
        for (const auto& p : sections_)
            m = std::max(m, p->PlasticStrain());
        return m;
    }

  private:
    // Forces and tangent blocks of membrane and bending at the local
    // displacements u and the trial modes.
    void Evaluate(const Vec& u, Vec& fu, Vec& fa, Mat& kuu, Mat& kua, Mat& kau, Mat& kaa) {
        fu.setZero(), fa.setZero(), kuu.setZero(), kua.setZero(), kau.setZero(), kaa.setZero();
        Mat6 c;
        Mat b(6, u.size());
        for (size_t q = 0; q < pts_.points.size(); ++q) {
            const continuum::ShellPoint& p = pts_.points[q];
            b.topRows<3>() = p.membrane;
            b.bottomRows<3>() = p.bending;
            Vec6 strain = b * u;
            if (modes_) strain.head<3>() += p.bubble * trialModes_;
            trialStrain_[q] = strain;
            trialResultant_[q] = sections_[q]->Trial(strain - committedStrain_[q], c);
            fu.noalias() += b.transpose() * trialResultant_[q] * p.area;
            const Mat cb = c * b * p.area;
            kuu.noalias() += b.transpose() * cb;
            if (modes_) {
                fa.noalias() += p.bubble.transpose() * trialResultant_[q].head<3>() * p.area;
                kau.noalias() += p.bubble.transpose() * cb.topRows<3>();
                kua.noalias() += b.transpose() * c.leftCols<3>() * p.bubble * p.area;
                kaa.noalias() += p.bubble.transpose() * c.topLeftCorner<3, 3>() * p.bubble * p.area;
            }
        }
    }

    continuum::ShellPoints pts_;
    Sections sections_; // one at each point
    bool unsymmetric_ = false;
    int modes_ = 0;
    std::vector<Vec6> committedStrain_, trialStrain_, committedResultant_, trialResultant_;
    Vec committedModes_, trialModes_;
};

// The core of a shell of the law: a layered section at each of its points,
// handed to it.
std::unique_ptr<LayeredCore> Layered(const ElementContext& c, int number, const PhysicalLaw& law) {
    continuum::ShellPoints pts = continuum::ShellElementPoints(c, number);
    Sections sections = SectionsOf(pts, law);
    return std::make_unique<LayeredCore>(std::move(pts), std::move(sections), NonAssociated(law));
}

// The layered section in small displacements: the core on the local
// freedoms the shell's axes give; its initial answers the shells' (those of
// the virgin, elastic element).
class LayeredShell : public ContinuumElement {
  public:
    LayeredShell(const ElementContext& c, int number, const PhysicalLaw& law)
        : ContinuumElement(c, number, ShellFamily), core_(Layered(c, number, law)) {}

    void Trial(const ModelState& s, Vec& f, Mat* k, bool) override {
        const Mat& t = core_->Points().toLocal;
        Vec fl;
        Mat kl;
        core_->Forces(t * GatherState(s, freedoms_), fl, k ? &kl : nullptr);
        f = t.transpose() * fl;
        if (k) *k = t.transpose() * kl * t;
    }
    void Commit() override { core_->Commit(); }
    void Revert() override { core_->Revert(); }
    void Reset() override { core_->Reset(); }
    void Results(const ModelState& s, const LoadCase&, PointResults& out) const override {
        core_->Values(out);
        const Vec u = GatherState(s, freedoms_);
        for (int k = 0; k < out.points; ++k)
            for (int d = 0; d < 6; ++d)
                out.disp[k][d] = u[6 * k + d];
    }
    double PlasticStrain() const override { return core_->PlasticStrain(); }
    bool UnsymmetricTangent() const override { return core_->UnsymmetricTangent(); }

  private:
    std::unique_ptr<LayeredCore> core_;
};

} // namespace

namespace {

void CheckShellLaw(const PhysicalLaw& law, int number) {
    if (law.criterion == Criterion::TauYZ || law.criterion == Criterion::TauXZ)
        throw ModuleError(
            CodeAnalysisKind,
            "Wpis nieliniowy nr " + std::to_string(law.entry) + ", element nr " + std::to_string(number) +
                ": ścinanie poprzeczne powłok i płyt jest sprężyste, kryterium TauYZ i TauXZ "
                "nie jest na nich liczone",
            "Nonlinear entry no. " + std::to_string(law.entry) + ", element no. " + std::to_string(number) +
                ": the transverse shear of shells and plates is elastic, the criteria TauYZ and "
                "TauXZ are not computed on them");
}

} // namespace

std::unique_ptr<Element> MakeLayeredShell(const ElementContext& c, int number, const PhysicalLaw& law) {
    CheckShellLaw(law, number);
    return std::make_unique<LayeredShell>(c, number, law);
}

std::unique_ptr<ShellCore> MakeLayeredCore(const ElementContext& c, int number, const PhysicalLaw& law) {
    CheckShellLaw(law, number);
    return Layered(c, number, law);
}

} // namespace modul
