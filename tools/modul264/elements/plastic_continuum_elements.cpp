// Plane and solid elements of a plastic material in small strain: a
// material point at each integration point (plane strain or plane stress
// for the plane elements, six components for the solids), the internal
// forces as the integral of B^T sigma and the tangent of the points'
// consistent tangents. The incompatible modes of the 4-node quadrilateral
// and of the 8-node brick stay: each trial condenses them by a local
// Newton iteration until their own forces vanish, so the forces belong to
// the equilibrium of the modes and the tangent is the condensed one.

#include "elements/continuum_points.h"
#include "elements/element_table.h"
#include "elements/nonlinear_elements.h"
#include "io/messages.h"
#include "materials/continuum_plasticity.h"

#include <algorithm>
#include <cstdio>

namespace modul {

namespace {

using continuum::ElementPoints;
using continuum::Mat;
using continuum::Vec;

class PlasticContinuum : public NonlinearElement {
  public:
    PlasticContinuum(const ElementContext& c, int number, const PhysicalLaw& law)
        : NonlinearElement(number), solid_(c.model.Elem(number).type == BOD8W) {
        const Formulation* f = FormulationOf(c.model.Elem(number).type);
        f->Freedoms(c, number, freedoms_);
        pts_ = solid_ ? continuum::SolidElementPoints(c, number) : continuum::PlaneElementPoints(c, number);
        components_ = solid_ ? 6 : 3;
        for (size_t i = 0; i < pts_.points.size(); ++i)
            points_.push_back(solid_ ? MakeContinuumPoint(law, pts_.E, pts_.nu)
                                     : (pts_.planeStrain ? MakePlaneStrainPoint(law, pts_.E, pts_.nu)
                                                         : MakePlaneStressPoint(law, pts_.E, pts_.nu)));
        modes_ = static_cast<int>(pts_.points.front().bubble.cols());
        Reset();
    }

    void Trial(const ModelState& s, Vec& f, Mat* k, bool) override {
        const Vec global = Displacements(s);
        const Vec u = pts_.toLocal.size() ? Vec(pts_.toLocal * global) : global;
        const int nu = static_cast<int>(u.size()), na = modes_;
        Vec fu(nu), fa(na);
        Mat kuu(nu, nu), kua(nu, na), kaa(na, na);
        trialModes_ = modes_ ? committedModes_ : Vec();
        for (int it = 0;; ++it) {
            Evaluate(u, fu, fa, kuu, kua, kaa);
            if (na == 0 || fa.norm() <= 1e-10 * fu.norm() || fa.norm() == 0 || it == 30) break;
            trialModes_ -= kaa.ldlt().solve(fa);
        }
        Mat kl = kuu;
        if (na) kl -= kua * kaa.ldlt().solve(kua.transpose());
        kl = 0.5 * (kl + kl.transpose()).eval(); // a non-associated flow's tangent made symmetric
        if (pts_.toLocal.size()) {
            f = pts_.toLocal.transpose() * fu;
            if (k) *k = pts_.toLocal.transpose() * kl * pts_.toLocal;
        } else {
            f = fu;
            if (k) *k = kl;
        }
    }

    void Commit() override {
        for (auto& p : points_)
            p->Commit();
        committedStrain_ = trialStrain_;
        committedModes_ = trialModes_;
    }
    void Revert() override {
        for (auto& p : points_)
            p->Revert();
        trialStrain_ = committedStrain_;
        trialModes_ = committedModes_;
    }
    void Reset() override {
        for (auto& p : points_)
            p->Reset();
        committedStrain_.assign(points_.size(), Vec::Zero(components_));
        trialStrain_ = committedStrain_;
        committedModes_ = trialModes_ = Vec::Zero(modes_);
    }

    // The points' densities over their volumes.
    bool Energy(const ModelState&, double& elastic, double& dissipated) const override {
        elastic = dissipated = 0;
        for (size_t q = 0; q < points_.size(); ++q) {
            elastic += pts_.points[q].volume * points_[q]->StoredEnergy();
            dissipated += pts_.points[q].volume * points_[q]->DissipatedWork();
        }
        return true;
    }

    void Results(const ModelState& s, const LoadCase&, PointResults& out) const override {
        const int np = static_cast<int>(points_.size());
        Mat stress(np, 6), strain(np, 6);
        for (int q = 0; q < np; ++q) {
            double sv[6], ev[6];
            points_[static_cast<size_t>(q)]->Committed(sv, ev);
            for (int j = 0; j < 6; ++j)
                stress(q, j) = sv[j], strain(q, j) = ev[j];
        }
        const Mat sc = pts_.extrapolate * stress, ec = pts_.extrapolate * strain;
        const Vec u = Displacements(s);
        out.points = pts_.corners;
        out.values = solid_ ? 6 : 4;
        out.valuesAfter = solid_ ? 0 : 4;
        for (int k = 0; k < pts_.corners; ++k) {
            if (solid_) {
                for (int j = 0; j < 6; ++j)
                    out.value[k][j] = sc(k, j);
            } else {
                const int pick[4] = {0, 1, 2, 3}; // sx sy sz txy, ex ey ez gxy
                for (int j = 0; j < 4; ++j)
                    out.value[k][j] = sc(k, pick[j]), out.after[k][j] = ec(k, pick[j]);
            }
            for (int d = 0; d < 3; ++d)
                out.disp[k][d] = u[3 * k + d];
        }
    }

    double PlasticStrain() const override {
        double m = 0;
        for (const auto& p : points_)
            m = std::max(m, p->PlasticStrain());
        return m;
    }

  private:
    Vec Displacements(const ModelState& s) const {
        Vec u(3 * freedoms_.count);
        for (int i = 0; i < freedoms_.count; ++i)
            u.segment<3>(3 * i) = s.Node(freedoms_.node[i]).u;
        return u;
    }

    // Forces and tangent blocks at the displacements u and the trial modes.
    void Evaluate(const Vec& u, Vec& fu, Vec& fa, Mat& kuu, Mat& kua, Mat& kaa) {
        fu.setZero(), fa.setZero(), kuu.setZero(), kua.setZero(), kaa.setZero();
        const int n = components_;
        Vec sigma(n), de(n);
        Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor> d(n, n);
        for (size_t q = 0; q < points_.size(); ++q) {
            const continuum::IntegrationPoint& p = pts_.points[q];
            Vec e = p.b * u;
            if (modes_) e.noalias() += p.bubble * trialModes_;
            trialStrain_[q] = e;
            de = e - committedStrain_[q];
            points_[q]->Trial(de.data(), sigma.data(), d.data());
            const Mat db = d * p.b * p.volume;
            fu.noalias() += p.b.transpose() * sigma * p.volume;
            kuu.noalias() += p.b.transpose() * db;
            if (modes_) {
                fa.noalias() += p.bubble.transpose() * sigma * p.volume;
                kua.noalias() += db.transpose() * p.bubble;
                kaa.noalias() += p.bubble.transpose() * d * p.bubble * p.volume;
            }
        }
    }

    bool solid_;
    int components_ = 3, modes_ = 0;
    ElementPoints pts_;
    std::vector<std::unique_ptr<MaterialPoint>> points_;
    std::vector<Vec> committedStrain_, trialStrain_;
    Vec committedModes_, trialModes_;
};

} // namespace

// The plane and solid elements: the same ones the total Lagrangian
// formulation takes in large displacements.
bool PlasticContinuumType(int type) {
    return TotalLagrangianType(type);
}

void LogContinuumPlasticStrains(const std::vector<std::unique_ptr<NonlinearElement>>& elements, int scheme,
                                const Log& log) {
    std::vector<std::pair<double, int>> largest;
    for (const auto& e : elements)
        if (const double k = e->PlasticStrain(); k > 0) largest.emplace_back(k, e->Number());
    if (largest.empty()) return;
    const size_t shown = std::min<size_t>(largest.size(), 10);
    std::partial_sort(largest.begin(), largest.begin() + static_cast<long>(shown), largest.end(),
                      [](const auto& a, const auto& b) { return a.first > b.first; });
    std::string list;
    for (size_t i = 0; i < shown; ++i) {
        char b[64];
        std::snprintf(b, sizeof b, "%s%d: %.4g", i ? ", " : "", largest[i].second, largest[i].first);
        list += b;
    }
    const std::string n = std::to_string(largest.size()), s = std::to_string(scheme);
    log.Line("Schemat " + s + ": odkształcenie plastyczne zastępcze w " + n +
                 " elementach, największe (element: wartość) " + list,
             "Scheme " + s + ": equivalent plastic strain in " + n +
                 " elements, the largest (element: value) " + list);
}

std::unique_ptr<NonlinearElement> MakePlasticContinuum(const ElementContext& c, int number,
                                                       const PhysicalLaw& law) {
    return std::make_unique<PlasticContinuum>(c, number, law);
}

} // namespace modul
