// Plane and solid elements of a plastic material in small strain: a
// material point at each integration point (plane strain or plane stress
// for the plane elements, six components for the solids), the internal
// forces as the integral of B^T sigma and the tangent of the points'
// consistent tangents. The incompatible modes of the 4-node quadrilateral
// and of the 8-node brick stay: each trial condenses them by a local
// Newton iteration until their own forces vanish, so the forces belong to
// the equilibrium of the modes and the tangent is the condensed one.

#include "base/messages.h"
#include "base/nonlinear_entries.h"
#include "base/text_format.h"
#include "elements/continuum_element.h"
#include "elements/continuum_points.h"
#include "elements/element_table.h"
#include "elements/nonlinear_elements.h"
#include "materials/continuum_plasticity.h"

#include <Eigen/SVD>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace modul {

namespace {

using continuum::ElementPoints;
using continuum::Mat;
using continuum::Vec;

// Its initial answers are its family's (the plane elements or the solids):
// those of the virgin, elastic element.
class PlasticContinuum : public ContinuumElement {
  public:
    PlasticContinuum(const ElementContext& c, int number, const PhysicalLaw& law)
        : ContinuumElement(c, number, c.model.Elem(number).type == BOD8W ? SolidFamily : PlaneFamily),
          solid_(c.model.Elem(number).type == BOD8W) {
        pts_ = solid_ ? continuum::SolidElementPoints(c, number) : continuum::PlaneElementPoints(c, number);
        components_ = solid_ ? 6 : 3;
        modes_ = static_cast<int>(pts_.points.front().bubble.cols());
        // Order 2 in plane strain or solid: B-bar (below).
        const bool quadratic = freedoms_.count > pts_.corners && modes_ == 0;
        if (quadratic && (solid_ || pts_.planeStrain)) MeanDilatation();
        for (size_t i = 0; i < pts_.points.size(); ++i)
            points_.push_back(solid_ || !bbar_.empty()
                                  ? MakeContinuumPoint(law, pts_.E, pts_.nu)
                                  : (pts_.planeStrain ? MakePlaneStrainPoint(law, pts_.E, pts_.nu)
                                                      : MakePlaneStressPoint(law, pts_.E, pts_.nu)));
        unsymmetric_ = NonAssociated(law);
        Reset();
        if (modes_) {
            // The modes' elastic block, for the Newton matrix below.
            const int nu = static_cast<int>(pts_.points.front().b.cols());
            Vec fu(nu), fa(modes_);
            elasticModes_.resize(modes_, modes_);
            Evaluate(Vec::Zero(nu), fu, fa, elasticModes_);
            Reset();
        }
    }

    bool UnsymmetricTangent() const override { return unsymmetric_; }

    void Trial(const ModelState& s, Vec& f, Mat* k, bool) override {
        const Vec global = Displacements(s);
        const Vec u = pts_.toLocal.size() ? Vec(pts_.toLocal * global) : global;
        const int nu = static_cast<int>(u.size()), na = modes_;
        Vec fu(nu), fa(na);
        Mat kuu(nu, nu), kua(nu, na), kau(na, nu), kaa(na, na);
        trialModes_ = modes_ ? committedModes_ : Vec();
        // A step that does not lower the modes' forces is halved: a point
        // that crosses from a face to an edge of its criterion changes its
        // tangent, and a full step may overshoot. Modes' forces within 1e-9
        // of the element's that no longer fall by a hundredth a step are
        // as near equilibrium as the state lets them come: far past
        // collapse, points on Tresca's edges leave the modes' matrix nearly
        // singular, and the iteration crept on to its limit of 60 by 0.07 %
        // a step (half of a plane-stress Tresca cantilever's evaluations
        // past collapse).
        //
        // A step that went past the point where the modes' energy stops
        // falling along it is searched on its line instead (SearchModes):
        // points held at a corner of their criterion without hardening
        // (plane-stress Tresca's uniaxial corner) have no stiffness but the
        // borrowed share in either principal stress, so the modes' matrix
        // is nearly singular and Newton's step along those directions is
        // millions of times too long. Eight halvings did not bring it back,
        // and the iteration went on from the worse state: a few outer-fibre
        // elements of a plane-stress cantilever ended with modes' forces
        // thousands of times their nodal forces, and the global iterations
        // stalled below the collapse load.
        Vec step, before;
        double last = std::numeric_limits<double>::infinity();
        int it = 0;
        Evaluate(u, fu, fa, kaa);
        for (int halved = 0;;) {
            double now = fa.norm();
            if (na == 0 || now <= 1e-10 * fu.norm() || now == 0 || it >= 60) break;
            if (now <= 1e-9 * fu.norm() && now >= 0.99 * last) break;
            if (now >= last) {
                if (halved == 0 && SearchModes(u, fu, fa, kaa, step, before.dot(step), it)) {
                    now = fa.norm();
                    if (now <= 1e-10 * fu.norm() || it >= 60) break;
                } else if (halved < 8) {
                    step *= 0.5;
                    trialModes_ += step;
                    ++halved;
                    Evaluate(u, fu, fa, kaa);
                    ++it;
                    continue;
                }
            }
            halved = 0;
            last = now;
            before = fa;
            step = kaa.completeOrthogonalDecomposition().solve(fa);
            trialModes_ -= step;
            Evaluate(u, fu, fa, kaa);
            ++it;
        }
        f = pts_.toLocal.size() ? Vec(pts_.toLocal.transpose() * fu) : fu;
        if (!k) return;
        // The iterations need the modes' block alone; the rest of the
        // tangent is formed once, from the points' tangents at the state
        // they end in.
        Blocks(kuu, kua, kau);
        Mat kl = kuu;
        // The modes' own tangent is not symmetric under a non-associated
        // flow: their condensation is kuu - kua kaa^-1 kau, kau the rows of
        // the modes' forces over the freedoms. Ruptured points leave modes
        // without stiffness (and without coupling): the least-squares
        // solution leaves them out.
        //
        // A point without stiffness along its flow (perfect plasticity on a
        // face or an edge) lets the modes, which need not be compatible,
        // make a strain along each point's own flow: the exact condensed
        // matrix then has zero-energy modes besides the rigid ones (three in
        // a plane-strain quadrilateral whose four points flow in its plane,
        // as Tresca's and Coulomb-Mohr's do). The forces resist them as soon
        // as a point leaves its face, but a Newton matrix without them
        // throws the structure far off (a thick cylinder stopped at the
        // first ring's yield, 0.6 of its limit). There the modes keep
        // `ModeShare` of the stiffness they lost for the Newton matrix
        // alone: the forces and so the equilibrium states are unchanged, and
        // the iterations converge in a few more steps.
        if (na) {
            const Mat kaaNewton = flowWithoutStiffness_ ? Mat(kaa + ModeShare * (elasticModes_ - kaa)) : kaa;
            modesOfU_ = kaaNewton.completeOrthogonalDecomposition().solve(kau);
            kl -= kua * modesOfU_;
        }
        // B-bar: once its points flow without stiffness along their flow,
        // the deviatoric strains follow each point's flow freely while the
        // mean holds the volume only as a whole, so a field whose
        // volumetric strain varies about a zero mean costs nothing to first
        // order (u = x (1 - x) along an 8-node quadrilateral or a 20-node
        // brick pulled past yield): the Newton matrix was singular at the
        // first step past yield, where order 1 went on. Its forces resist
        // such a field (the points it unstrains unload), so the states are
        // unique; the Newton matrix alone keeps `VolumeShare` of the
        // stiffness of the volumetric strain the mean leaves out. A flow
        // whose volumetric strain is uniform over the element is not
        // touched, and a collapse whose is not is slowed by that share only.
        if (!bbar_.empty() && flowWithoutStiffness_) kl += VolumeShare * volumeApart_;
        if (!unsymmetric_) kl = 0.5 * (kl + kl.transpose()).eval();
        *k = pts_.toLocal.size() ? Mat(pts_.toLocal.transpose() * kl * pts_.toLocal) : kl;
    }

    // The points' strain changes under du, the modes following it as the
    // Newton matrix's condensation does (-kaa^-1 kau du).
    double Reach(const Vec& du) const override {
        if (std::none_of(points_.begin(), points_.end(), [](const auto& p) { return p->OnEdge(); }))
            return INFINITY;
        const Vec u = pts_.toLocal.size() ? Vec(pts_.toLocal * du) : du;
        if (modes_ && modesOfU_.cols() != u.size()) return INFINITY;
        const Vec modes = modes_ ? Vec(-(modesOfU_ * u)) : Vec();
        double share = INFINITY;
        Eigen::Matrix<double, 6, 1> d6;
        for (size_t q = 0; q < points_.size(); ++q) {
            if (!points_[q]->OnEdge()) continue;
            const continuum::IntegrationPoint& p = pts_.points[q];
            Vec e = (bbar_.empty() ? p.b : bbar_[q]) * u;
            if (modes_) e.noalias() += p.bubble * modes;
            if (!solid_ && !bbar_.empty()) {
                d6 << e[0], e[1], e[2], e[3], 0, 0;
                share = std::min(share, points_[q]->Reach(d6.data()));
            } else {
                share = std::min(share, points_[q]->Reach(e.data()));
            }
        }
        return share;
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
                if (!bbar_.empty()) out.after[k][2] = 0; // plane strain: B-bar's zz is no strain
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

    // B-bar (mean dilatation) of the order-2 elements in plane strain and
    // of the 20-node brick: at every point the volumetric strain is the
    // element's mean (the dilatation's rows averaged over its volume), the
    // deviatoric strain the point's own. Fully integrated, these elements
    // hold an isochoric plastic flow at every point and lock: they carried
    // loads far past collapse. A plane strain point takes four strains
    // (xx yy zz xy): zz is 0 plus the B-bar's change of the volumetric part.
    void MeanDilatation() {
        const int rows = solid_ ? 6 : 4, normal = solid_ ? 3 : 2;
        Mat mean = Mat::Zero(1, pts_.points.front().b.cols());
        double volume = 0;
        for (const continuum::IntegrationPoint& p : pts_.points) {
            mean += p.b.topRows(normal).colwise().sum() * p.volume;
            volume += p.volume;
        }
        mean /= volume;
        volumeApart_ = Mat::Zero(mean.cols(), mean.cols());
        for (const continuum::IntegrationPoint& p : pts_.points) {
            const Mat apart = p.b.topRows(normal).colwise().sum() - mean;
            volumeApart_.noalias() += pts_.E * p.volume * apart.transpose() * apart;
        }
        for (const continuum::IntegrationPoint& p : pts_.points) {
            Mat b = Mat::Zero(rows, p.b.cols());
            if (solid_) {
                b = p.b;
            } else {
                b.row(0) = p.b.row(0), b.row(1) = p.b.row(1), b.row(3) = p.b.row(2);
            }
            const Mat change = (mean - p.b.topRows(normal).colwise().sum()) / 3;
            for (int r = 0; r < 3; ++r)
                b.row(r) += change;
            bbar_.push_back(b);
        }
        components_ = rows;
    }

    // The forces at the displacements u and the trial modes, and the
    // modes' block of the tangent; each point's tangent is kept for Blocks.
    void Evaluate(const Vec& u, Vec& fu, Vec& fa, Mat& kaa) {
        fu.setZero(), fa.setZero(), kaa.setZero();
        const int n = components_;
        Vec sigma(n), de(n);
        const bool planeBar = !solid_ && !bbar_.empty();
        Eigen::Matrix<double, 6, 1> d6, s6;
        Eigen::Matrix<double, 6, 6, Eigen::RowMajor> t6;
        Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor> d(n, n);
        pointTangent_.resize(points_.size());
        for (size_t q = 0; q < points_.size(); ++q) {
            const continuum::IntegrationPoint& p = pts_.points[q];
            const Mat& b = bbar_.empty() ? p.b : bbar_[q];
            Vec e = b * u;
            if (modes_) e.noalias() += p.bubble * trialModes_;
            trialStrain_[q] = e;
            de = e - committedStrain_[q];
            if (planeBar) {
                d6 << de[0], de[1], de[2], de[3], 0, 0;
                points_[q]->Trial(d6.data(), s6.data(), t6.data());
                sigma = s6.head<4>();
                d = t6.topLeftCorner<4, 4>();
            } else {
                points_[q]->Trial(de.data(), sigma.data(), d.data());
            }
            pointTangent_[q] = d;
            fu.noalias() += b.transpose() * sigma * p.volume;
            if (modes_) {
                fa.noalias() += p.bubble.transpose() * sigma * p.volume;
                kaa.noalias() += p.bubble.transpose() * d * p.bubble * p.volume;
            }
        }
    }

    // The modes' Newton step `step` (taken from trialModes_ + step, where
    // the modes' forces were `before`, slope = before . step > 0) went past
    // the point where the modes' energy stops falling along it: its slope
    // along the step, -fa . step, is positive at the step's end. Searches
    // the line for where fa . step vanishes and leaves the modes there,
    // evaluated: the secant through the last two trials past that point
    // (beyond the point where a corner's points unload, the energy rises
    // with the elastic stiffness, linearly in the slope), else regula falsi
    // between the bracket's ends; a trial outside the bracket, or the third
    // in a row short of the root (the energy falling at the same rate all
    // the way to the kink), takes the bracket's middle, its geometric mean
    // where it spans more than a decade, since a step millions of times
    // too long needs a search over decades. False (nothing changed) where
    // the step is no descent of the energy (a non-associated flow's
    // unsymmetric matrix may give one) or the energy still falls at its
    // end: the halvings take over. `evaluations` counts the element's
    // evaluations.
    bool SearchModes(const Vec& u, Vec& fu, Vec& fa, Mat& kaa, const Vec& step, double slope,
                     int& evaluations) {
        double a = 0, ga = slope, b = 1, gb = fa.dot(step);
        if (!(slope > 0) || !(gb < 0)) return false;
        const Vec start = trialModes_ + step;
        double before = 0, gBefore = 0; // the point past the root before b
        for (int rising = 0, t = 0; t < SearchTrials && evaluations < 60; ++t) {
            double eta = before > b && gBefore < gb ? b - gb * (before - b) / (gBefore - gb)
                                                    : (a * gb - b * ga) / (gb - ga);
            if (!(eta > a && eta < b) || rising >= 2)
                eta = a > 0 && b > 10 * a ? std::sqrt(a * b) : 0.5 * (a + b);
            trialModes_ = start - eta * step;
            Evaluate(u, fu, fa, kaa);
            ++evaluations;
            const double g = fa.dot(step);
            if (std::fabs(g) <= 0.1 * slope) break;
            if (g > 0) {
                a = eta, ga = g;
                ++rising;
            } else {
                before = b, gBefore = gb;
                b = eta, gb = g;
                rising = 0;
            }
        }
        return true;
    }

    // The other blocks of the tangent from the points' tangents of the
    // last Evaluate, and whether a point there has no stiffness along its
    // flow.
    void Blocks(Mat& kuu, Mat& kua, Mat& kau) {
        kuu.setZero(), kua.setZero(), kau.setZero();
        flowWithoutStiffness_ = false;
        const int n = components_;
        for (size_t q = 0; q < points_.size(); ++q) {
            const continuum::IntegrationPoint& p = pts_.points[q];
            const Mat& b = bbar_.empty() ? p.b : bbar_[q];
            const Mat& d = pointTangent_[q];
            if ((modes_ || !bbar_.empty()) && !flowWithoutStiffness_) {
                const Eigen::JacobiSVD<Mat> svd(d);
                flowWithoutStiffness_ = svd.singularValues()[n - 1] <= 1e-8 * pts_.E;
            }
            const Mat db = d * b * p.volume;
            kuu.noalias() += b.transpose() * db;
            if (modes_) {
                kau.noalias() += p.bubble.transpose() * db;
                kua.noalias() += p.b.transpose() * d * p.bubble * p.volume;
            }
        }
    }

    // The share of their lost stiffness the modes keep in the Newton
    // matrix where a point has no stiffness along its flow. The share makes
    // the Newton matrix stiffer than the derivative of the forces, and the
    // iterations converge linearly at a rate near 1 - the true stiffness
    // over the borrowed one: points at plane-stress Tresca's uniaxial
    // corner lose the stiffness of both principal stresses, so 1 % of it
    // outweighed what the outer fibres of a yielded cantilever still have;
    // its last corrections shrank by a fraction of a per cent and stalled
    // at 2e-6 to 3e-3 (r6 = 1e-6) below the collapse load (loaded to 0.97
    // of it in 33 steps, 70 x 14 stopped at 0.922 of it). 1e-4 keeps the
    // thick cylinder's zero-energy modes resisted and carries that load in
    // 10 to 50 steps on 70 x 14; 0, 1e-6, 1e-5 and 1e-3 each stopped a run
    // that 1e-4 carries.
    static constexpr double ModeShare = 1e-4;
    // The most force evaluations a search of the modes' step takes.
    static constexpr int SearchTrials = 20;
    // The share of the stiffness of the volumetric strain apart from the
    // element's mean that B-bar's Newton matrix keeps where a point has no
    // stiffness along its flow: enough to keep the factor regular, and so
    // little that Newton's corrections along a real collapse keep their
    // length (with 0.01 a uniform pull's last corrections shrank by only 1.4 %
    // an iteration and stalled at r6 = 1e-8; with 1e-6 they converged in
    // seven).
    static constexpr double VolumeShare = 1e-6;
    bool solid_, unsymmetric_ = false;
    bool flowWithoutStiffness_ = false; // set by Blocks
    std::vector<Mat> pointTangent_;     // each point's tangent at the last Evaluate
    Mat elasticModes_;                  // the modes' block at rest
    Mat modesOfU_;                      // kaa^-1 kau of the last tangent (the Newton matrix's)
    int components_ = 3, modes_ = 0;
    ElementPoints pts_;
    std::vector<Mat> bbar_; // B-bar's strain rows by point (none: the points' own)
    Mat volumeApart_;       // E times the squares of the points' volumetric strains apart from the mean
    std::vector<std::unique_ptr<MaterialPoint>> points_;
    std::vector<Vec> committedStrain_, trialStrain_;
    Vec committedModes_, trialModes_;
};

} // namespace

int LockingTriangles(const Model& m, const std::vector<std::unique_ptr<Element>>& elements) {
    int count = 0;
    for (const auto& e : elements) {
        const ElementRecord& el = m.Elem(e->Number());
        if (KindOfType(el.type) != AsPlaneStrain || TypeRowOf(el.type)->corners != 3 || el.Order() != 1 ||
            !(e->PlasticStrain() > 0))
            continue;
        const int physical = NonlinearEntryOfKind(m, el, KindPhysical);
        if (!physical) continue;
        // A flow that keeps the volume (von Mises, Tresca) or ties its
        // change to the shear (the frictional criteria); Rankine's and a
        // single component's flows strain the volume freely.
        const double criterion = m.nonlinear[static_cast<size_t>(physical - 1)].cell[1];
        if (criterion >= -10 && criterion <= -7) ++count;
    }
    return count;
}

std::array<std::string, 2> LockingTrianglesWarning(int count) {
    const std::string n = std::to_string(count);
    return {
        "Uwaga: uplastyczniło się " + n +
            " trójkątów stałego odkształcenia (TR-PSO rzędu 1) w płaskim stanie odkształcenia; przy "
            "płynięciu plastycznym taka siatka sztywnieje (blokada objętościowa: jej trójkąty nie płyną "
            "bez zmiany objętości) i może przenieść obciążenie ponad nośność graniczną konstrukcji: "
            "wyniki bliskie tej nośności mogą być zawyżone; podziel obszar na QU-PSO lub elementy rzędu 2",
        "Warning: " + n +
            " constant-strain triangles (TR-PSO of order 1) in plane strain yielded; in plastic flow such "
            "a mesh stiffens (volumetric locking: its triangles cannot flow without a change of volume) "
            "and may carry loads above the structure's limit load: results near that limit may be too "
            "high; mesh the region with QU-PSO or elements of order 2"};
}

// The plane and solid elements: the same ones the total Lagrangian
// formulation takes in large displacements.
bool PlasticContinuumType(int type) {
    return TotalLagrangianType(type);
}

void LogContinuumPlasticStrains(const std::vector<std::unique_ptr<Element>>& elements, int scheme,
                                const Log& log) {
    std::vector<std::pair<double, int>> largest;
    for (const auto& e : elements)
        if (const double k = e->PlasticStrain(); k > 0) largest.emplace_back(k, e->Number());
    if (largest.empty()) return;
    const size_t shown = std::min<size_t>(largest.size(), 10);
    std::partial_sort(largest.begin(), largest.begin() + static_cast<long>(shown), largest.end(),
                      [](const auto& a, const auto& b) { return a.first > b.first; });
    // The Polish list parts its items with semicolons: its values hold the
    // decimal comma.
    std::string list, listPl;
    for (size_t i = 0; i < shown; ++i) {
        const std::string e = std::to_string(largest[i].second);
        list += (i ? ", " : "") + e + ": " + Number(largest[i].first, "%.4g");
        listPl += (i ? "; " : "") + e + ": " + CommaNumber(largest[i].first, "%.4g");
    }
    const std::string n = std::to_string(largest.size()), s = std::to_string(scheme);
    log.Line(
        "Schemat " + s + ": odkształcenie plastyczne zastępcze w " +
            PolishCount(static_cast<long long>(largest.size()), "elemencie", "elementach", "elementach") +
            ", największe (element: wartość) " + listPl,
        "Scheme " + s + ": equivalent plastic strain in " + n + " elements, the largest (element: value) " +
            list);
}

std::unique_ptr<Element> MakePlasticContinuum(const ElementContext& c, int number, const PhysicalLaw& law) {
    return std::make_unique<PlasticContinuum>(c, number, law);
}

} // namespace modul
