// Small-strain isotropic plasticity of the continuum: the elastic predictor
// on the elastic strain, then the return to the yield surface with its
// consistent tangent (Simo & Hughes, Computational Inelasticity; de Souza
// Neto, Peric & Owen, Computational Methods for Plasticity, ch. 7-8).
//
// VonMises (without a direction's cut-off) returns radially in six
// components. The single components limit that component alone by a
// one-dimensional return. Every other criterion returns in principal
// stresses: its yield surfaces there (Tresca's and Coulomb-Mohr's planes of
// the largest and smallest principal stresses and the two neighbouring
// planes that make their edges, Drucker-Prager's cone, Rankine's three
// planes, the direction's cut-offs) are solved by a closest-point return on
// an active set that grows by the most violated surface and drops a surface
// of negative multiplier; the apex of the frictional criteria is a return of
// its own. The principal tangent is turned to six components with the spin
// terms of an isotropic function of the strain.

#include "materials/continuum_plasticity.h"
#include "materials/material_law.h"

#include <Eigen/Eigenvalues>
#include <Eigen/SVD>
#include <algorithm>
#include <cmath>
#include <limits>

namespace modul {

namespace {

using V3 = Eigen::Vector3d;
using M3 = Eigen::Matrix3d;
using V6 = Eigen::Matrix<double, 6, 1>;
using M6 = Eigen::Matrix<double, 6, 6>;
constexpr double Pi = 3.14159265358979323846;
// The share of the elastic stiffness an edge lends its directions without
// stiffness: small enough that the Newton matrix stays the return's
// derivative (the iterations converge quadratically), large enough that a
// factorisation sees no mechanism. (The main plane's tangent lent in full
// made the iterations converge linearly at best, and it is itself singular
// along that plane's flow, which lies on the edge: a Coulomb-Mohr brick
// under triaxial compression stopped as a mechanism.)
constexpr double EdgeShare = 1e-7;
// The share a plane-stress corner without hardening lends (Tresca's and
// Coulomb-Mohr's uniaxial corners). Every nearby trial returns to the
// corner, so both in-plane principal strains of a layer of such points are
// left to its neighbours: the split of the flow between the corner's two
// planes is not the material's to decide. With EdgeShare there, any out-of-
// balance force along those strains came back ten million times longer, the
// points were thrown off the corner and answered elastically, and a
// cantilever's bending step stalled at some step counts and not at others.
// A share of 1e-4 bounds those corrections and still lets the corner's flow
// converge in a few iterations; measured on a plane-stress cantilever of
// 70 x 14 and 80 x 16 at 0.97 of its collapse load in 10 to 50 steps, every
// run carries its load at 5e-5 and 1e-4, while 1e-7 to 3e-5 and 2e-4 to 1e-2
// stop some or all of them.
constexpr double CornerShare = 1e-4;

struct Elastic {
    double lambda = 0, mu = 0, bulk = 0;
    M3 principal;
    M6 full;
    Elastic(double e, double nu) {
        lambda = e * nu / ((1 + nu) * (1 - 2 * nu));
        mu = e / (2 * (1 + nu));
        bulk = lambda + 2 * mu / 3;
        principal = M3::Constant(lambda) + 2 * mu * M3::Identity();
        full.setZero();
        full.topLeftCorner<3, 3>() = principal;
        for (int i = 3; i < 6; ++i)
            full(i, i) = mu;
    }
};

// The hardening stress of the law at kappa and its slope: the yield stress
// (or the cohesion of the frictional criteria) from the characteristic.
struct Hardening {
    const Characteristic* curve;
    double e;
    double At(double kappa, double* slope) const { return curve->YieldStress(kappa, e, slope); }
};

// One yield surface in principal stresses: phi(sigma) - m k(kappa) <= 0,
// flow along the gradient of its potential, kappa growing by w per unit of
// the multiplier.
struct Surface {
    enum Kind { Plane, Mises, Drucker } kind = Plane;
    V3 a = V3::Zero(), b = V3::Zero(); // a plane's normal and flow direction
    double eta = 0, etaFlow = 0;       // Drucker-Prager's pressure factors
    double m = 1, w = 1;

    double Phi(const V3& s) const {
        if (kind == Plane) return a.dot(s);
        const V3 dev = s - V3::Constant(s.mean());
        if (kind == Mises) return std::sqrt(1.5) * dev.norm();
        return dev.norm() / std::sqrt(2.0) + eta * s.mean();
    }
    V3 Normal(const V3& s, bool flow) const {
        if (kind == Plane) return flow ? b : a;
        const V3 dev = s - V3::Constant(s.mean());
        const double n = dev.norm();
        const V3 unit = n > 0 ? V3(dev / n) : V3::Zero();
        if (kind == Mises) return std::sqrt(1.5) * unit;
        return unit / std::sqrt(2.0) + V3::Constant((flow ? etaFlow : eta) / 3);
    }
    M3 Hessian(const V3& s) const {
        if (kind == Plane) return M3::Zero();
        const V3 dev = s - V3::Constant(s.mean());
        const double n = dev.norm();
        if (n <= 0) return M3::Zero();
        const V3 unit = dev / n;
        const M3 p = M3::Identity() - M3::Constant(1.0 / 3) - unit * unit.transpose();
        return (kind == Mises ? std::sqrt(1.5) : 1 / std::sqrt(2.0)) * p / n;
    }
};

V3 Unit(int i) {
    return V3::Unit(i);
}

// Builds the surfaces of a law for a trial state of principal stresses
// sorted descending (indices 0 major, 2 minor).
struct Surfaces {
    std::vector<Surface> list;
    bool apex = false;
    double apexPressure = 0; // p at the apex per unit of k
    double apexShare = 0;    // kappa per unit of plastic volume strain
};

Surfaces SurfacesOf(const PhysicalLaw& law) {
    Surfaces out;
    const double sphi = std::sin(law.phi * Pi / 180), cphi = std::cos(law.phi * Pi / 180);
    const double spsi = std::sin(law.psi * Pi / 180);
    // Every ordered pair of principal stresses, the major-minor pair first:
    // a return that reorders the stresses meets the pair that limits it.
    const int pairs[6][2] = {{0, 2}, {0, 1}, {1, 2}, {2, 0}, {1, 0}, {2, 1}};
    switch (law.criterion) {
    case Criterion::VonMises: {
        Surface s;
        s.kind = Surface::Mises;
        out.list.push_back(s);
        break;
    }
    case Criterion::Tresca:
        for (const auto& p : pairs) {
            Surface s;
            s.a = s.b = Unit(p[0]) - Unit(p[1]);
            out.list.push_back(s);
        }
        break;
    case Criterion::CoulombMohr:
        for (const auto& p : pairs) {
            Surface s;
            s.a = (1 + sphi) * Unit(p[0]) - (1 - sphi) * Unit(p[1]);
            s.b = (1 + spsi) * Unit(p[0]) - (1 - spsi) * Unit(p[1]);
            s.m = s.w = 2 * cphi;
            out.list.push_back(s);
        }
        if (sphi > 0 && spsi > 0) {
            out.apex = true;
            out.apexPressure = cphi / sphi;
            out.apexShare = cphi / spsi;
        }
        break;
    case Criterion::DruckerPrager: {
        // Through the compression meridian of Coulomb-Mohr (the outer cone).
        Surface s;
        s.kind = Surface::Drucker;
        const double r3 = std::sqrt(3.0);
        s.eta = 6 * sphi / (r3 * (3 - sphi));
        s.etaFlow = 6 * spsi / (r3 * (3 - spsi));
        s.m = s.w = 6 * cphi / (r3 * (3 - sphi));
        out.list.push_back(s);
        if (s.eta > 0 && s.etaFlow > 0) {
            out.apex = true;
            out.apexPressure = s.m / s.eta;
            out.apexShare = s.m / s.etaFlow;
        }
        break;
    }
    case Criterion::Rankine:
        for (int i = 0; i < 3; ++i) {
            Surface s;
            s.a = s.b = Unit(i);
            out.list.push_back(s);
        }
        break;
    default:
        break;
    }
    // The direction's cut-offs: no tension, or no compression.
    if (law.direction != Direction::Symmetry)
        for (int i = 0; i < 3; ++i) {
            Surface s;
            s.a = s.b = law.direction == Direction::Compression ? Unit(i) : V3(-Unit(i));
            s.m = s.w = 0;
            out.list.push_back(s);
        }
    return out;
}

// At most nine surfaces at once (six planes and three cut-offs): the
// return's matrices live on the stack.
using SmallMat = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, 0, 12, 12>;
using SmallVec = Eigen::Matrix<double, Eigen::Dynamic, 1, 0, 12, 1>;

struct PrincipalReturn {
    V3 stress;
    M3 tangent; // d stress / d principal elastic trial strain
    double dkappa = 0;
    // Onto an edge or a corner with two equal principal stresses: with
    // perfect plasticity the return maps every nearby trial onto the edge,
    // so its tangent has no stiffness across the edge and two equal
    // principal stresses stay equal (no shear between their directions).
    // That is the material's response, but a block pressed uniaxially
    // (Tresca, Coulomb-Mohr, also with a lateral pressure) or in Rankine's
    // equal biaxial tension then leaves the lateral split of the plastic
    // flow undetermined and the structure's matrix singular: those
    // directions borrow a small share of the elastic stiffness (EdgeShare).
    bool edge = false;
    // The plastic strain increment in the principal frame (the active
    // surfaces' flow directions times their multipliers).
    V3 flow = V3::Zero();
    // The active surfaces' multipliers and their rates over the principal
    // elastic trial strain (a row each): how far the trial may move before
    // a multiplier falls to zero and the return leaves its edge.
    SmallVec gamma;
    Eigen::Matrix<double, Eigen::Dynamic, 3, 0, 12, 3> gammaRate;
};

// The surfaces of a return, at most one of each: a list on the stack (the
// return runs for every trial of every point).
class ActiveSet {
  public:
    size_t size() const { return static_cast<size_t>(n_); }
    bool empty() const { return n_ == 0; }
    int operator[](size_t q) const { return at_[q]; }
    const int* begin() const { return at_; }
    const int* end() const { return at_ + n_; }
    bool Has(int i) const { return std::find(begin(), end(), i) != end(); }
    void push_back(int i) { at_[n_++] = i; }
    void Erase(int q) {
        std::copy(at_ + q + 1, at_ + n_, at_ + q);
        --n_;
    }
    void clear() { n_ = 0; }

  private:
    int at_[12] = {};
    int n_ = 0;
};

// The closest-point return onto the surfaces in `active`; false when its
// Newton iteration fails or the multipliers' system is singular.
bool ReturnOnto(const Surfaces& sf, const ActiveSet& active, const Elastic& el, const Hardening& h,
                const V3& trial, double kappa, double tol, PrincipalReturn& out, SmallVec& gamma) {
    const int n = static_cast<int>(active.size());
    V3 s = trial;
    gamma.setZero(n);
    SmallMat j(3 + n, 3 + n), factored;
    SmallVec r(3 + n);
    // Planes without hardening give every iteration the same Newton
    // matrix: its factors are kept while it does not change.
    Eigen::FullPivLU<SmallMat> lu(3 + n, 3 + n);
    bool have = false;
    for (int it = 0; it < 60; ++it) {
        double dk = 0;
        for (int q = 0; q < n; ++q)
            dk += sf.list[static_cast<size_t>(active[static_cast<size_t>(q)])].w * gamma[q];
        double slope = 0;
        const double k = h.At(kappa + dk, &slope);
        V3 flow = V3::Zero();
        M3 hess = M3::Zero();
        j.setZero();
        for (int q = 0; q < n; ++q) {
            const Surface& f = sf.list[static_cast<size_t>(active[static_cast<size_t>(q)])];
            const V3 g = f.Normal(s, true);
            flow += gamma[q] * g;
            hess += gamma[q] * f.Hessian(s);
            j.block(0, 3 + q, 3, 1) = el.principal * g;
            j.block(3 + q, 0, 1, 3) = f.Normal(s, false).transpose();
            r[3 + q] = f.Phi(s) - f.m * k;
            for (int p = 0; p < n; ++p)
                j(3 + q, 3 + p) =
                    -f.m * slope * sf.list[static_cast<size_t>(active[static_cast<size_t>(p)])].w;
        }
        r.head<3>() = s - trial + el.principal * flow;
        j.topLeftCorner<3, 3>() = M3::Identity() + el.principal * hess;
        if (!have || j != factored) {
            lu.compute(j);
            factored = j;
            have = true;
        }
        if (!lu.isInvertible()) return false;
        const bool done = r.norm() <= tol;
        if (done) {
            // The tangent: the stress block of J^-1 on the elastic matrix
            // (J^-1's first three columns only).
            const SmallMat inv = lu.solve(SmallMat::Identity(3 + n, 3));
            out.tangent = inv.topLeftCorner<3, 3>() * el.principal;
            out.stress = s;
            out.dkappa = dk;
            out.flow = flow;
            out.gamma = gamma;
            out.gammaRate = inv.bottomRows(n) * el.principal;
            return true;
        }
        const SmallVec dx = lu.solve(r);
        s -= dx.head<3>();
        gamma -= dx.tail(n);
    }
    return false;
}

// The return to the apex of a frictional cone: p = apexPressure k(kappa),
// all stresses equal.
bool ApexReturn(const Surfaces& sf, const Elastic& el, const Hardening& h, const V3& trial, double kappa,
                double tol, PrincipalReturn& out) {
    const double pt = trial.mean();
    double dv = 0;
    for (int it = 0; it < 60; ++it) {
        double slope = 0;
        const double k = h.At(kappa + sf.apexShare * dv, &slope);
        const double r = sf.apexPressure * k - pt + el.bulk * dv;
        const double d = sf.apexPressure * slope * sf.apexShare + el.bulk;
        if (std::fabs(r) <= tol) {
            if (dv < 0) return false;
            const double p = pt - el.bulk * dv;
            out.stress = V3::Constant(p);
            const double c = sf.apexPressure * slope * sf.apexShare;
            out.tangent = M3::Constant(c * el.bulk / (c + el.bulk));
            out.dkappa = sf.apexShare * dv;
            out.flow = V3::Constant(dv / 3);
            return true;
        }
        dv -= r / d;
    }
    return false;
}

// The admissible return of a trial state (principal stresses sorted
// descending) by the active-set strategy.
PrincipalReturn ReturnPrincipal(const Surfaces& sf, const Elastic& el, const Hardening& h, const V3& trial,
                                double kappa, double scale) {
    const double tol = 1e-12 * scale;
    const int count = static_cast<int>(sf.list.size());
    ActiveSet active;
    PrincipalReturn out;
    out.stress = trial;
    out.tangent = el.principal;
    V3 s = trial;
    double dk = 0;
    SmallVec gamma;
    for (int pass = 0; pass < 12; ++pass) {
        int worst = -1;
        double most = 1e-10 * scale;
        const double k = h.At(kappa + dk, nullptr);
        for (int i = 0; i < count; ++i) {
            if (active.Has(i)) continue;
            const Surface& f = sf.list[static_cast<size_t>(i)];
            const double v = f.Phi(s) - f.m * k;
            if (v > most) most = v, worst = i;
        }
        if (worst < 0) {
            bool cone = true;
            for (int i : active)
                if (sf.list[static_cast<size_t>(i)].kind == Surface::Drucker) {
                    const V3 d0 = trial - V3::Constant(trial.mean()), d1 = s - V3::Constant(s.mean());
                    cone = d0.dot(d1) > 0;
                }
            if (cone) {
                const V3& r = out.stress;
                const bool d01 = std::fabs(r[0] - r[1]) <= 1e-9 * scale,
                           d12 = std::fabs(r[1] - r[2]) <= 1e-9 * scale;
                out.edge = active.size() >= 2 && (d01 || d12) && !(d01 && d12);
                return out;
            }
            break;
        }
        active.push_back(worst);
        for (;;) {
            if (!ReturnOnto(sf, active, el, h, trial, kappa, tol, out, gamma)) {
                active.clear();
                break;
            }
            int negative = -1;
            for (int q = 0; q < gamma.size(); ++q)
                if (gamma[q] < -1e-14 && (negative < 0 || gamma[q] < gamma[negative])) negative = q;
            if (negative < 0 || active.size() == 1) break;
            active.Erase(negative);
        }
        if (active.empty()) break;
        s = out.stress;
        dk = out.dkappa;
        if (active.size() == 1 && gamma[0] < 0) break;
    }
    if (sf.apex && ApexReturn(sf, el, h, trial, kappa, tol, out)) return out;
    // No admissible return: a state the load step cannot take (its residual
    // is not finite, and the step is cut or stops).
    out.stress.setConstant(std::numeric_limits<double>::quiet_NaN());
    return out;
}

// The engineering-strain transformation into the frame whose rows are q.
M6 StrainRotation(const M3& q) {
    M6 t;
    for (int k = 0; k < 6; ++k) {
        M3 e = M3::Zero();
        if (k < 3)
            e(k, k) = 1;
        else {
            const int i = k == 3 ? 0 : (k == 4 ? 1 : 0), j = k == 3 ? 1 : 2;
            e(i, j) = e(j, i) = 0.5;
        }
        const M3 r = q * e * q.transpose();
        t.col(k) << r(0, 0), r(1, 1), r(2, 2), 2 * r(0, 1), 2 * r(1, 2), 2 * r(0, 2);
    }
    return t;
}

M3 Tensor(const V6& v, bool engineering) {
    const double f = engineering ? 0.5 : 1;
    M3 t;
    t << v[0], f * v[3], f * v[5], f * v[3], v[1], f * v[4], f * v[5], f * v[4], v[2];
    return t;
}

class ContinuumPoint : public MaterialPoint {
  public:
    ContinuumPoint(const PhysicalLaw& law, double e, double nu)
        : law_(law), el_(e, nu), elPlane_(e, nu), hard_{&law_.curve, e}, surfaces_(SurfacesOf(law_)) {
        compliance_ = el_.full.inverse();
        scale_ = std::max(
            std::fabs(law_.curve.Stress(law_.curve.eps.empty() ? 0 : law_.curve.eps[0], nullptr)), 1e-6 * e);
        component_ = law_.criterion < Criterion::VonMises ? static_cast<int>(law_.criterion) : -1;
        radial_ = law_.criterion == Criterion::VonMises && law_.direction == Direction::Symmetry;
        // A curve that ruptures: the equivalent plastic strain of its rupture
        // point (the bar's rupture strain in uniaxial stress).
        if (const double r = law_.curve.RuptureStrain(); r > 0) {
            const size_t i = static_cast<size_t>(
                std::find(law_.curve.code.begin(), law_.curve.code.end(), int(Characteristic::Rupture)) -
                law_.curve.code.begin());
            ruptureKappa_ = std::max(0.0, r - law_.curve.sigma[i] / e);
        }
    }
    int Components() const override { return 6; }
    // Whether the criterion's plane-stress yield set is a polygon of planes
    // in the two in-plane principal stresses (Tresca's and Coulomb-Mohr's
    // hexagons), which the point can return on in the plane.
    bool PolygonInPlane() const {
        return component_ < 0 &&
               (law_.criterion == Criterion::Tresca || law_.criterion == Criterion::CoulombMohr);
    }
    // Plane stress from here on: sigma zz = 0 by construction, the strain
    // zz (the given one ignored) from the elastic law and the plastic flow.
    void HoldPlaneStress() {
        planeStress_ = true;
        const double e = el_.mu * (3 * el_.lambda + 2 * el_.mu) / (el_.lambda + el_.mu);
        const double nu = el_.lambda / (2 * (el_.lambda + el_.mu));
        elPlane_.principal.setZero();
        elPlane_.principal.topLeftCorner<2, 2>() << 1, nu, nu, 1;
        elPlane_.principal *= e / (1 - nu * nu);
        planeSurfaces_ = surfaces_;
        // The apex of the frictional criteria (all three principal stresses
        // equal, in tension) lies off the plane sigma3 = 0.
        planeSurfaces_.apex = false;
    }
    void Trial(const double* de, double* stress, double* tangent) override {
        V6 d = Eigen::Map<const V6>(de);
        trial_.total = committed_.total + d;
        if (committed_.broken) {
            // A ruptured point carries nothing for the rest of the load path.
            trial_ = committed_;
            trial_.total = committed_.total + d;
            Eigen::Map<V6>(stress).setZero();
            Eigen::Map<M6>(tangent).setZero();
            return;
        }
        const V6 elastic = committed_.elastic + d;
        V6 s;
        M6 c;
        double dk = 0, flowZz = 0;
        edge_.on = false;
        if (planeStress_)
            PlaneStressReturn(elastic, s, c, dk, flowZz);
        else if (component_ >= 0)
            ComponentReturn(elastic, s, c, dk);
        else if (radial_)
            RadialReturn(elastic, s, c, dk);
        else
            PrincipalSpace(elastic, s, c, dk);
        trial_.stress = s;
        trial_.kappa = committed_.kappa + dk;
        trial_.elastic = Solve(s);
        if (planeStress_) {
            d[2] = trial_.elastic[2] - committed_.elastic[2] + flowZz;
            trial_.total = committed_.total + d;
        }
        // The plastic work: the mean stress over the plastic strain
        // increment (the total less the elastic strain's change).
        const V6 plastic = d - (trial_.elastic - committed_.elastic);
        trial_.work = committed_.work + 0.5 * (committed_.stress + s).dot(plastic);
        trial_.broken = false;
        if (ruptureKappa_ >= 0 && dk > 0 && trial_.kappa > ruptureKappa_) {
            // Rupture: the stress and the stiffness are lost, and what the
            // point stored is dissipated, as a ruptured bar fibre's.
            trial_.broken = true;
            trial_.work =
                committed_.work + 0.5 * (committed_.stress + s).dot(plastic) + 0.5 * s.dot(trial_.elastic);
            trial_.stress.setZero();
            trial_.elastic.setZero();
            s.setZero();
            c.setZero();
        }
        Eigen::Map<V6> out(stress);
        out = s;
        Eigen::Map<Eigen::Matrix<double, 6, 6, Eigen::RowMajor>> k(tangent);
        k = c;
    }
    double PlasticStrain() const override { return committed_.kappa; }
    // The edge's bound on a change of the strain from the last trial: the
    // share of it at which the first of the edge's multipliers, linear in
    // the trial strain, falls to zero (where the return leaves the edge for
    // a face). Principal strains that are equal leave the frame's change
    // undetermined to first order: no bound there.
    bool OnEdge() const override { return edge_.on; }
    double Reach(const double* change) const override {
        if (!edge_.on) return INFINITY;
        const M3 d = Tensor(Eigen::Map<const V6>(change), true);
        V3 de;
        for (int i = 0; i < 3; ++i)
            de[i] = edge_.q.row(i) * d * edge_.q.row(i).transpose();
        const SmallVec rate = edge_.gammaRate * de;
        double share = INFINITY;
        for (int k = 0; k < rate.size(); ++k)
            if (rate[k] < 0 && edge_.gamma[k] > 0) share = std::min(share, edge_.gamma[k] / -rate[k]);
        return share;
    }
    // sigma : C^-1 : sigma / 2 (engineering shears in both vectors).
    double StoredEnergy() const override { return 0.5 * committed_.stress.dot(committed_.elastic); }
    double DissipatedWork() const override { return committed_.work; }
    void Commit() override { committed_ = trial_; }
    void Revert() override { trial_ = committed_; }
    void Reset() override { committed_ = trial_ = State(); }
    bool Committed(double* stress6, double* strain6) const override {
        Eigen::Map<V6> s(stress6), e(strain6);
        s = committed_.stress;
        e = committed_.total;
        return true;
    }

  private:
    struct State {
        V6 elastic = V6::Zero(), total = V6::Zero(), stress = V6::Zero();
        double kappa = 0, work = 0; // work: the plastic work
        bool broken = false;        // ruptured
    };
    V6 Solve(const V6& s) const { return compliance_ * s; }

    // The last trial's return onto an edge (two principal stresses held
    // equal, the principal strains apart): its frame and multipliers.
    struct EdgeTrial {
        bool on = false;
        M3 q;
        SmallVec gamma;
        Eigen::Matrix<double, Eigen::Dynamic, 3, 0, 12, 3> gammaRate;
    };

    // One component limited: at most its upper limit, at least minus its
    // lower one (the direction drops one side to 0).
    void ComponentReturn(const V6& elastic, V6& s, M6& c, double& dk) const {
        const V6 trial = el_.full * elastic;
        s = trial;
        c = el_.full;
        dk = 0;
        const int k = component_;
        const double tk = trial[k];
        const bool up = tk > 0;
        const bool zeroSide = (up && law_.direction == Direction::Compression) ||
                              (!up && law_.direction == Direction::Extension);
        auto limit = [&](double kappa, double* slope) {
            if (zeroSide) {
                *slope = 0;
                return 0.0;
            }
            return hard_.At(kappa, slope);
        };
        double slope = 0;
        if (std::fabs(tk) <= limit(committed_.kappa, &slope)) return;
        const double ckk = el_.full(k, k);
        double g = 0;
        for (int it = 0; it < 60; ++it) {
            const double r = std::fabs(tk) - ckk * g - limit(committed_.kappa + g, &slope);
            if (std::fabs(r) <= 1e-13 * scale_) break;
            g += r / (ckk + slope);
        }
        const V6 ck = el_.full.col(k);
        s = trial - (up ? 1 : -1) * g * ck;
        c = el_.full - ck * ck.transpose() / (ckk + slope);
        dk = g;
    }

    // Radial return of VonMises on six components.
    void RadialReturn(const V6& elastic, V6& s, M6& c, double& dk) const {
        const V6 trial = el_.full * elastic;
        s = trial;
        c = el_.full;
        dk = 0;
        const double p = trial.head<3>().mean();
        V6 dev = trial;
        dev.head<3>().array() -= p;
        const double norm = std::sqrt(dev.head<3>().squaredNorm() + 2 * dev.tail<3>().squaredNorm());
        const double q = std::sqrt(1.5) * norm;
        double slope = 0;
        if (q - hard_.At(committed_.kappa, &slope) <= 1e-10 * scale_) return;
        const double g3 = 3 * el_.mu;
        double g = 0;
        for (int it = 0; it < 60; ++it) {
            const double r = q - g3 * g - hard_.At(committed_.kappa + g, &slope);
            if (std::fabs(r) <= 1e-13 * scale_) break;
            g += r / (g3 + slope);
        }
        const V6 unit = dev / norm;
        s = trial - 2 * el_.mu * std::sqrt(1.5) * g * unit;
        M6 id = M6::Zero();
        id.topLeftCorner<3, 3>() = M3::Identity() - M3::Constant(1.0 / 3);
        for (int i = 3; i < 6; ++i)
            id(i, i) = 0.5;
        const double g6 = 6 * el_.mu * el_.mu;
        c = el_.full - g * g6 / q * id + g6 * (g / q - 1 / (g3 + slope)) * unit * unit.transpose();
        dk = g;
    }

    // The six-component tangent in the principal frame of the trial strain
    // e (descending) from a principal tangent: the spin terms of an
    // isotropic function on the shears. Two principal stresses that an edge
    // holds equal stay equal for every nearby trial (no shear stiffness
    // between them), unless their strains are equal too, where the limit
    // is the principal tangent's difference.
    static M6 PrincipalFrameTangent(const PrincipalReturn& r, const M3& principal, const V3& e, double scale) {
        M6 local = M6::Zero();
        local.topLeftCorner<3, 3>() = principal;
        const int pair[3][2] = {{0, 1}, {1, 2}, {0, 2}};
        const double range = std::max(e.cwiseAbs().maxCoeff(), 1e-300);
        for (int k = 0; k < 3; ++k) {
            const int i = pair[k][0], j = pair[k][1];
            const double de = e[i] - e[j];
            const bool apart = std::fabs(de) > 1e-9 * range;
            const bool held = r.edge && std::fabs(r.stress[i] - r.stress[j]) <= 1e-9 * scale;
            const double theta = !apart ? principal(i, i) - principal(i, j)
                                        : (held ? 0.0 : (r.stress[i] - r.stress[j]) / de);
            local(3 + k, 3 + k) = theta / 2;
        }
        return local;
    }

    // Plane stress in the plane: the two in-plane principal stresses return
    // on the criterion's planes with the third held at 0 (the plane-stress
    // hexagon, whose uniaxial corners are ordinary corners of two planes)
    // under the plane-stress elastic matrix; no iteration on sigma zz. The
    // out-of-plane plastic strain is the flow's third component. The tangent
    // in the in-plane components: the principal one and the spin term
    // (s1 - s2) / (e1 - e2) / 2 on the shear. A corner has no stiffness
    // across it (with hardening, both planes follow the one kappa) and,
    // without hardening, none in either principal stress: those directions
    // borrow a share of the elastic stiffness (CornerShare), so that a
    // layer of points held at the corner leaves the structure's matrix
    // regular and its corrections bounded.
    void PlaneStressReturn(const V6& elastic, V6& s, M6& c, double& dk, double& flowZz) const {
        Eigen::Matrix2d t;
        t << elastic[0], 0.5 * elastic[3], 0.5 * elastic[3], elastic[1];
        const Eigen::SelfAdjointEigenSolver<Eigen::Matrix2d> eig(t);
        const V3 e(eig.eigenvalues()[1], eig.eigenvalues()[0], 0);
        M3 q = M3::Zero(); // rows: the principal directions, major first
        q.block<1, 2>(0, 0) = eig.eigenvectors().col(1).transpose();
        q.block<1, 2>(1, 0) = eig.eigenvectors().col(0).transpose();
        q(2, 2) = 1;
        const V3 trial = elPlane_.principal * e;
        const double scale = std::max(scale_, trial.cwiseAbs().maxCoeff());
        const PrincipalReturn r =
            ReturnPrincipal(planeSurfaces_, elPlane_, hard_, trial, committed_.kappa, scale);
        dk = r.dkappa;
        flowZz = r.flow[2];
        M3 sigma = M3::Zero();
        for (int i = 0; i < 2; ++i)
            sigma += r.stress[i] * q.row(i).transpose() * q.row(i);
        s << sigma(0, 0), sigma(1, 1), 0, sigma(0, 1), 0, 0;
        M6 local = M6::Zero();
        const Eigen::Matrix2d p = r.tangent.topLeftCorner<2, 2>();
        local.topLeftCorner<2, 2>() = p;
        const double range = std::max(std::max(std::fabs(e[0]), std::fabs(e[1])), 1e-300);
        const double de = e[0] - e[1];
        local(3, 3) =
            (std::fabs(de) > 1e-9 * range ? (r.stress[0] - r.stress[1]) / de : p(0, 0) - p(0, 1)) / 2;
        const Eigen::Matrix2d elastic2 = elPlane_.principal.topLeftCorner<2, 2>();
        if (r.gamma.size() >= 2) {
            const Eigen::JacobiSVD<Eigen::Matrix2d> svd(p, Eigen::ComputeFullU | Eigen::ComputeFullV);
            Eigen::Matrix2d left = Eigen::Matrix2d::Zero(), right = Eigen::Matrix2d::Zero();
            int free = 0;
            for (int k = 0; k < 2; ++k)
                if (svd.singularValues()[k] <= 1e-8 * elastic2.norm()) {
                    left += svd.matrixU().col(k) * svd.matrixU().col(k).transpose();
                    right += svd.matrixV().col(k) * svd.matrixV().col(k).transpose();
                    ++free;
                }
            // Hardening leaves one direction free (across the corner), and
            // the edges' share keeps the tangent the return's derivative.
            local.topLeftCorner<2, 2>() += (free == 2 ? CornerShare : EdgeShare) * left * elastic2 * right;
        }
        const M6 rot = StrainRotation(q);
        c = rot.transpose() * local * rot;
    }

    void PrincipalSpace(const V6& elastic, V6& s, M6& c, double& dk) {
        const Eigen::SelfAdjointEigenSolver<M3> eig(Tensor(elastic, true));
        // Sorted descending: major first.
        V3 e;
        M3 q; // rows: the principal directions
        for (int i = 0; i < 3; ++i) {
            e[i] = eig.eigenvalues()[2 - i];
            q.row(i) = eig.eigenvectors().col(2 - i).transpose();
        }
        const V3 trial = el_.principal * e;
        const double scale = std::max(scale_, trial.cwiseAbs().maxCoeff());
        const PrincipalReturn r = ReturnPrincipal(surfaces_, el_, hard_, trial, committed_.kappa, scale);
        dk = r.dkappa;
        M3 sigma = M3::Zero();
        for (int i = 0; i < 3; ++i)
            sigma += r.stress[i] * q.row(i).transpose() * q.row(i);
        s << sigma(0, 0), sigma(1, 1), sigma(2, 2), sigma(0, 1), sigma(1, 2), sigma(0, 2);
        // In the principal frame: the principal tangent on the normal
        // strains, the spin terms (s_i - s_j) / (e_i - e_j) / 2 on the shears.
        M6 local = PrincipalFrameTangent(r, r.tangent, e, scale);
        if (r.edge) {
            const double range = std::max(e.cwiseAbs().maxCoeff(), 1e-300);
            edge_.on = std::fabs(e[0] - e[1]) > 1e-9 * range && std::fabs(e[1] - e[2]) > 1e-9 * range;
            if (edge_.on) {
                edge_.q = q;
                edge_.gamma = r.gamma;
                edge_.gammaRate = r.gammaRate;
            }
            // The directions in which the edge has no stiffness borrow a
            // small share of the elastic stiffness: the Newton matrix stays
            // the derivative of the return (to that share) and regular.
            const Eigen::JacobiSVD<M6> svd(local, Eigen::ComputeFullU | Eigen::ComputeFullV);
            const double top = el_.full.norm();
            M6 left = M6::Zero(), right = M6::Zero();
            for (int k = 0; k < 6; ++k)
                if (svd.singularValues()[k] <= 1e-8 * top) {
                    left += svd.matrixU().col(k) * svd.matrixU().col(k).transpose();
                    right += svd.matrixV().col(k) * svd.matrixV().col(k).transpose();
                }
            local += EdgeShare * left * el_.full * right;
        }
        const M6 t = StrainRotation(q);
        c = t.transpose() * local * t;
    }

    PhysicalLaw law_;
    Elastic el_;
    Elastic elPlane_; // plane stress: the in-plane principal elastic matrix
    Surfaces planeSurfaces_;
    bool planeStress_ = false;
    M6 compliance_;
    Hardening hard_;
    Surfaces surfaces_;
    double scale_ = 1;
    double ruptureKappa_ = -1; // no rupture
    int component_ = -1;
    bool radial_ = false;
    State committed_, trial_;
    EdgeTrial edge_;
};

// A plane point: three strains in (xx, yy, xy) on the six-component point
// with the out-of-plane strain held at 0 (plane strain) or found so that
// the out-of-plane stress vanishes (plane stress).
class PlanePoint : public MaterialPoint {
  public:
    PlanePoint(const PhysicalLaw& law, double e, double nu, bool stress)
        : point_(law, e, nu), stress_(stress), nu_(nu), e_(e) {
        // Tresca and Coulomb-Mohr return in the plane (their plane-stress
        // hexagon); the other criteria iterate on the strain zz.
        inPlane_ = stress && point_.PolygonInPlane();
        if (inPlane_) point_.HoldPlaneStress();
    }
    int Components() const override { return 3; }
    void Trial(const double* de, double* stress, double* tangent) override {
        double d[6] = {de[0], de[1], 0, de[2], 0, 0};
        double s[6], c[36];
        if (inPlane_) {
            point_.Trial(d, s, c);
        } else if (stress_) {
            ZeroNormalStress(de, d, s, c);
        } else {
            point_.Trial(d, s, c);
        }
        const int idx[3] = {0, 1, 3};
        for (int i = 0; i < 3; ++i) {
            stress[i] = s[idx[i]];
            for (int j = 0; j < 3; ++j) {
                double v = c[6 * idx[i] + idx[j]];
                if (stress_ && !inPlane_ && c[14] > 1e-12 * e_)
                    v -= c[6 * idx[i] + 2] * c[12 + idx[j]] / c[14];
                tangent[3 * i + j] = v;
            }
        }
    }
    double PlasticStrain() const override { return point_.PlasticStrain(); }
    double StoredEnergy() const override { return point_.StoredEnergy(); }
    double DissipatedWork() const override { return point_.DissipatedWork(); }
    void Commit() override { point_.Commit(); }
    void Revert() override { point_.Revert(); }
    void Reset() override { point_.Reset(); }
    bool Committed(double* stress6, double* strain6) const override {
        return point_.Committed(stress6, strain6);
    }

  private:
    // The out-of-plane strain d[2] for sigma zz = 0 (s, c: the point's
    // stress and tangent there). sigma zz does not fall as the strain grows
    // (the return is monotone), so the root is bracketed as soon as both
    // signs are seen, and a Newton step that leaves the bracket or does not
    // halve the stress gives way to regula falsi (Illinois). Newton alone
    // cycled where a point on an edge of Tresca's or Coulomb-Mohr's prism
    // holds sigma zz equal to an in-plane stress: its slope there belongs
    // to the edge, and the root to a face beyond it.
    void ZeroNormalStress(const double* de, double* d, double* s, double* c) {
        const double elastic = e_ * (1 - nu_) / ((1 + nu_) * (1 - 2 * nu_)); // d sigma zz / d eps zz
        d[2] = -nu_ / (1 - nu_) * (de[0] + de[1]);
        double lo = -INFINITY, hi = INFINITY, flo = 0, fhi = 0, last = INFINITY;
        int side = 0; // the bracket's end kept twice in a row (Illinois)
        for (int it = 0;; ++it) {
            point_.Trial(d, s, c);
            const double size = std::fabs(s[0]) + std::fabs(s[1]) + std::fabs(s[3]);
            const double f = s[2];
            if (std::fabs(f) <= 1e-13 * size || f == 0 || it == 60) break;
            if (f < 0) {
                lo = d[2], flo = f;
                if (side == -1) fhi *= 0.5;
                side = -1;
            } else {
                hi = d[2], fhi = f;
                if (side == 1) flo *= 0.5;
                side = 1;
            }
            const bool bracketed = std::isfinite(lo) && std::isfinite(hi);
            // A bracket of neighbouring numbers: the stress's round-off at
            // this strain (a strain far past yield) is the root's precision.
            if (bracketed && hi - lo <= 4 * std::numeric_limits<double>::epsilon() * std::fabs(d[2])) break;
            double next = c[14] > 1e-12 * e_ ? d[2] - f / c[14] : NAN;
            const bool newton =
                std::isfinite(next) && std::fabs(f) <= 0.5 * last && (!bracketed || (next > lo && next < hi));
            last = std::fabs(f);
            if (newton) {
                side = 0;
            } else if (bracketed) {
                next = (lo * fhi - hi * flo) / (fhi - flo);
            } else {
                // No bracket yet and no Newton step to trust: a step by
                // the smaller of the last slope and the elastic one.
                const double k = std::isfinite(next) ? std::fabs(f / (next - d[2])) : elastic;
                next = d[2] - f / std::min(k, elastic);
            }
            d[2] = next;
        }
    }

    ContinuumPoint point_;
    bool stress_, inPlane_ = false;
    double nu_, e_;
};

} // namespace

std::unique_ptr<MaterialPoint> MakeContinuumPoint(const PhysicalLaw& law, double e, double nu) {
    return std::make_unique<ContinuumPoint>(law, e, nu);
}

std::unique_ptr<MaterialPoint> MakePlaneStrainPoint(const PhysicalLaw& law, double e, double nu) {
    return std::make_unique<PlanePoint>(law, e, nu, false);
}

std::unique_ptr<MaterialPoint> MakePlaneStressPoint(const PhysicalLaw& law, double e, double nu) {
    return std::make_unique<PlanePoint>(law, e, nu, true);
}

bool NonAssociated(const PhysicalLaw& law) {
    return (law.criterion == Criterion::DruckerPrager || law.criterion == Criterion::CoulombMohr) &&
           law.psi != law.phi;
}

} // namespace modul
