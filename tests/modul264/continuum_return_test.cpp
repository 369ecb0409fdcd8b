// The return mappings of the continuum material points: the stress returned
// lies on the yield surface of its criterion (written here from the
// criterion's textbook formula in principal stresses), the expected corner
// or apex is reached, and the tangent of a face, an edge, a corner or an
// apex agrees with central differences of the stress.

#include "materials/continuum_plasticity.h"
#include "materials/material_law.h"

#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <array>
#include <cmath>
#include <functional>
#include <string>

using namespace modul;

namespace {

constexpr double E = 200000, Nu = 0.3, Fy = 250;
constexpr double Pi = 3.14159265358979323846;

// Linear hardening from fy at eps = fy / E to 450 at 5 %, then flat.
Characteristic Hardening() {
    Characteristic c;
    c.eps = {Fy / E, 0.05};
    c.sigma = {Fy, 450};
    c.code = {Characteristic::Straight, Characteristic::Plastic};
    return c;
}

PhysicalLaw Law(Criterion cr, Direction d = Direction::Symmetry, bool hardening = false, double phi = 0,
                double psi = -1) {
    PhysicalLaw l;
    l.criterion = cr;
    l.direction = d;
    l.curve = hardening ? Hardening() : Characteristic::Perfect(Fy, E);
    l.phi = phi;
    l.psi = psi < 0 ? phi : psi;
    return l;
}

Eigen::Vector3d Principal(const double* s) {
    Eigen::Matrix3d t;
    t << s[0], s[3], s[5], s[3], s[1], s[4], s[5], s[4], s[2];
    const Eigen::Vector3d v = Eigen::SelfAdjointEigenSolver<Eigen::Matrix3d>(t).eigenvalues();
    return Eigen::Vector3d(v[2], v[1], v[0]); // descending
}

// The criterion's yield function at the stress, k the hardening stress.
double Yield(const PhysicalLaw& l, const double* s, double k) {
    const Eigen::Vector3d p = Principal(s);
    const double mean = p.mean();
    const double j2 = ((p.array() - mean).square().sum()) / 2;
    const double sp = std::sin(l.phi * Pi / 180), cp = std::cos(l.phi * Pi / 180);
    switch (l.criterion) {
    case Criterion::VonMises:
        return std::sqrt(3 * j2) - k;
    case Criterion::Tresca:
        return p[0] - p[2] - k;
    case Criterion::CoulombMohr:
        return p[0] - p[2] + (p[0] + p[2]) * sp - 2 * k * cp;
    case Criterion::DruckerPrager: {
        const double eta = 6 * sp / (std::sqrt(3.0) * (3 - sp)), xi = 6 * cp / (std::sqrt(3.0) * (3 - sp));
        return std::sqrt(j2) + eta * mean - xi * k;
    }
    case Criterion::Rankine:
        return p[0] - k;
    default:
        return std::fabs(s[static_cast<int>(l.criterion)]) - k;
    }
}

enum class Kind { Solid, PlaneStrain, PlaneStress };

std::unique_ptr<MaterialPoint> Make(Kind k, const PhysicalLaw& l) {
    if (k == Kind::Solid) return MakeContinuumPoint(l, E, Nu);
    if (k == Kind::PlaneStrain) return MakePlaneStrainPoint(l, E, Nu);
    return MakePlaneStressPoint(l, E, Nu);
}

struct Case {
    std::string name;
    PhysicalLaw law;
    Kind kind;
    std::vector<double> pre, strain; // a committed strain, then the tested increment
    // What the returned principal stresses show (a corner, an apex), or
    // nothing to check.
    std::function<void(const Eigen::Vector3d&, const std::string&)> shape;
};

void Equal2(const Eigen::Vector3d& p, const std::string& n) {
    EXPECT_NEAR(p[0], p[1], 1e-6 * Fy) << n << ": expected the corner sigma1 = sigma2";
}
void Equal23(const Eigen::Vector3d& p, const std::string& n) {
    EXPECT_NEAR(p[1], p[2], 1e-6 * Fy) << n << ": expected the corner sigma2 = sigma3";
}
void Apex(const Eigen::Vector3d& p, const std::string& n) {
    EXPECT_NEAR(p[0], p[2], 1e-6 * Fy) << n << ": expected the apex";
}

std::vector<Case> Cases() {
    const Kind S = Kind::Solid;
    const double a = 0.004;
    const std::vector<double> shear3 = {a, -0.3 * a, 0.1 * a, 0.7 * a, 0.2 * a, -0.4 * a};
    const double c30 = Fy / std::sqrt(3.0);
    auto frictional = [&](Criterion cr, double phi, double psi = -1) {
        PhysicalLaw l = Law(cr, Direction::Symmetry, false, phi, psi);
        l.curve = Characteristic::Perfect(c30, E);
        return l;
    };
    return {
        {"VonMises general", Law(Criterion::VonMises), S, {}, shear3, nullptr},
        {"VonMises hardening after preload",
         Law(Criterion::VonMises, Direction::Symmetry, true),
         S,
         {0.003, -0.001, 0, 0.002, 0, 0},
         shear3,
         nullptr},
        {"VonMises plane strain",
         Law(Criterion::VonMises, Direction::Symmetry, true),
         Kind::PlaneStrain,
         {},
         {a, -0.5 * a, 0.8 * a},
         nullptr},
        {"VonMises plane stress",
         Law(Criterion::VonMises, Direction::Symmetry, true),
         Kind::PlaneStress,
         {},
         {a, 0.2 * a, 0.6 * a},
         nullptr},
        {"VonMises tension cut-off",
         Law(Criterion::VonMises, Direction::Compression),
         S,
         {},
         {0.3 * a, -a, -0.6 * a, 0.1 * a, 0, 0.05 * a},
         nullptr},
        {"Tresca face", Law(Criterion::Tresca), S, {}, {a, 0.1 * a, -0.9 * a, 0.1 * a, 0, 0}, nullptr},
        {"Tresca corner s1 = s2",
         Law(Criterion::Tresca, Direction::Symmetry, true),
         S,
         {},
         {a, 0.95 * a, -a, 0.02 * a, 0.01 * a, 0},
         Equal2},
        {"Tresca corner s2 = s3",
         Law(Criterion::Tresca),
         S,
         {},
         {a, -0.9 * a, -a, 0, 0.03 * a, 0.01 * a},
         Equal23},
        {"Tresca uniaxial, equal lateral strains",
         Law(Criterion::Tresca),
         S,
         {},
         {0.3 * a, 0.3 * a, -a, 0, 0, 0},
         Equal2},
        {"Tresca plane stress uniaxial", Law(Criterion::Tresca), Kind::PlaneStress, {}, {-a, 0.3 * a, 0}, nullptr},
        {"Tresca plane stress",
         Law(Criterion::Tresca),
         Kind::PlaneStress,
         {},
         {a, -0.4 * a, 0.3 * a},
         nullptr},
        {"Drucker-Prager cone",
         frictional(Criterion::DruckerPrager, 30),
         S,
         {},
         {a, -0.5 * a, -0.2 * a, 0.4 * a, 0, 0.1 * a},
         nullptr},
        {"Drucker-Prager non-associated",
         frictional(Criterion::DruckerPrager, 30, 10),
         S,
         {},
         {-a, 0.5 * a, 0.1 * a, 0.4 * a, 0.2 * a, 0},
         nullptr},
        {"Drucker-Prager apex",
         frictional(Criterion::DruckerPrager, 30),
         S,
         {},
         {a, 1.1 * a, 0.9 * a, 0.01 * a, 0, 0},
         Apex},
        {"Coulomb-Mohr face",
         frictional(Criterion::CoulombMohr, 30),
         S,
         {},
         {a, -0.2 * a, -a, 0.2 * a, 0, 0},
         nullptr},
        {"Coulomb-Mohr edge s1 = s2",
         frictional(Criterion::CoulombMohr, 30),
         S,
         {},
         {a, 0.97 * a, -a, 0, 0.02 * a, 0},
         Equal2},
        {"Coulomb-Mohr edge s2 = s3",
         frictional(Criterion::CoulombMohr, 30, 15),
         S,
         {},
         {a, -0.95 * a, -a, 0, 0, 0.02 * a},
         Equal23},
        {"Coulomb-Mohr apex",
         frictional(Criterion::CoulombMohr, 30),
         S,
         {},
         {a, 0.9 * a, 0.95 * a, 0.01 * a, 0, 0},
         Apex},
        {"Coulomb-Mohr plane strain",
         frictional(Criterion::CoulombMohr, 20),
         Kind::PlaneStrain,
         {},
         {-a, 0.3 * a, 1.5 * a},
         nullptr},
        // Non-associated flow (psi < phi): the tangent is not symmetric.
        {"Coulomb-Mohr face non-associated",
         frictional(Criterion::CoulombMohr, 30, 10),
         S,
         {},
         {a, -0.2 * a, -a, 0.2 * a, 0, 0.1 * a},
         nullptr},
        {"Coulomb-Mohr edge s1 = s2 non-associated",
         frictional(Criterion::CoulombMohr, 30, 10),
         S,
         {},
         {a, 0.97 * a, -a, 0, 0.02 * a, 0},
         Equal2},
        {"Coulomb-Mohr apex non-associated",
         frictional(Criterion::CoulombMohr, 30, 10),
         S,
         {},
         {a, 0.9 * a, 0.95 * a, 0.01 * a, 0, 0},
         Apex},
        {"Drucker-Prager apex non-associated",
         frictional(Criterion::DruckerPrager, 30, 10),
         S,
         {},
         {a, 1.1 * a, 0.9 * a, 0.01 * a, 0, 0},
         Apex},
        {"Coulomb-Mohr plane strain non-associated",
         frictional(Criterion::CoulombMohr, 30, 10),
         Kind::PlaneStrain,
         {-0.2 * a, 0.1 * a, 0},
         {-a, 0.3 * a, 1.5 * a},
         nullptr},
        {"Coulomb-Mohr plane stress non-associated",
         frictional(Criterion::CoulombMohr, 30, 10),
         Kind::PlaneStress,
         {},
         {a, -0.6 * a, 0.4 * a},
         nullptr},
        // The plane-stress hexagon's corners with hardening: the tangent is
        // the return's own derivative there (no borrowed share).
        {"Tresca plane stress equal biaxial, hardening",
         Law(Criterion::Tresca, Direction::Symmetry, true),
         Kind::PlaneStress,
         {},
         {a, 1.02 * a, 0.01 * a},
         nullptr},
        {"Tresca plane stress uniaxial, hardening",
         Law(Criterion::Tresca, Direction::Symmetry, true),
         Kind::PlaneStress,
         {0.2 * a, -0.05 * a, 0},
         {a, -0.3 * a, 0.05 * a},
         nullptr},
        {"Coulomb-Mohr plane stress uniaxial compression",
         frictional(Criterion::CoulombMohr, 30, 10),
         Kind::PlaneStress,
         {},
         {-a, 0.2 * a, 0.02 * a},
         nullptr},
        {"Rankine one", Law(Criterion::Rankine), S, {}, {a, -0.2 * a, 0, 0.3 * a, 0, 0}, nullptr},
        {"Rankine two",
         Law(Criterion::Rankine, Direction::Symmetry, true),
         S,
         {},
         {a, 0.9 * a, -0.2 * a, 0.05 * a, 0, 0},
         Equal2},
        {"Rankine plane stress",
         Law(Criterion::Rankine),
         Kind::PlaneStress,
         {},
         {a, 0.5 * a, 0.2 * a},
         nullptr},
        {"SigmaY",
         Law(Criterion::SigmaY, Direction::Symmetry, true),
         S,
         {},
         {0.1 * a, -a, 0.2 * a, 0.4 * a, 0.1 * a, 0},
         nullptr},
        {"TauXY", Law(Criterion::TauXY), S, {}, {0.001, 0, 0, 3 * a, 0.001, 0}, nullptr},
    };
}

// Central differences of the stress by the tested increment.
Eigen::MatrixXd DifferenceTangent(const Case& c, const std::vector<double>& strain) {
    const int n = static_cast<int>(strain.size());
    Eigen::MatrixXd k(n, n);
    std::vector<double> sp(static_cast<size_t>(n)), sm(static_cast<size_t>(n)), t(static_cast<size_t>(n * n));
    const double h = 1e-9;
    for (int j = 0; j < n; ++j) {
        std::vector<double> e = strain;
        auto point = Make(c.kind, c.law);
        if (!c.pre.empty()) {
            point->Trial(c.pre.data(), sp.data(), t.data());
            point->Commit();
        }
        e[static_cast<size_t>(j)] += h;
        point->Trial(e.data(), sp.data(), t.data());
        e[static_cast<size_t>(j)] -= 2 * h;
        point->Trial(e.data(), sm.data(), t.data());
        for (int i = 0; i < n; ++i)
            k(i, j) = (sp[static_cast<size_t>(i)] - sm[static_cast<size_t>(i)]) / (2 * h);
    }
    return k;
}

TEST(ContinuumReturn, LandsOnTheSurfaceWithTheConsistentTangent) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        auto point = Make(c.kind, c.law);
        const int n = point->Components();
        ASSERT_EQ(static_cast<int>(c.strain.size()), n);
        std::vector<double> s(static_cast<size_t>(n)), t(static_cast<size_t>(n * n));
        if (!c.pre.empty()) {
            point->Trial(c.pre.data(), s.data(), t.data());
            point->Commit();
        }
        point->Trial(c.strain.data(), s.data(), t.data());
        point->Commit();
        double full[6], strain[6];
        ASSERT_TRUE(ContinuumState(*point, full, strain));
        if (c.kind == Kind::PlaneStress) {
            EXPECT_NEAR(full[2], 0, 1e-9 * Fy);
        }
        const double kappa = point->PlasticStrain();
        EXPECT_GT(kappa, 0) << "the case must yield";
        const double k = c.law.curve.YieldStress(kappa, E, nullptr);
        if (c.law.direction == Direction::Symmetry) {
            EXPECT_NEAR(Yield(c.law, full, k), 0, 1e-8 * Fy);
        } else {
            EXPECT_LE(Principal(full)[0], 1e-8 * Fy) << "the tension cut-off holds";
        }
        if (c.shape) c.shape(Principal(full), c.name);
        // An edge or a corner (two equal principal stresses) keeps its own
        // derivative too: the tangent lends the directions without
        // stiffness only a share of 1e-7 of the elastic matrix. A
        // plane-stress corner of Tresca or Coulomb-Mohr without hardening
        // (no stiffness in either principal stress) lends 1e-4 of the
        // plane-stress elastic matrix, whose largest term is E / (1 - nu²).
        const Eigen::MatrixXd fd = DifferenceTangent(c, c.strain);
        const Eigen::Map<const Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>>
            tangent(t.data(), n, n);
        const bool perfect = c.law.curve.YieldStress(0.01, E, nullptr) == c.law.curve.YieldStress(0, E, nullptr);
        const bool polygon = c.law.criterion == Criterion::Tresca || c.law.criterion == Criterion::CoulombMohr;
        const double lent = c.kind == Kind::PlaneStress && polygon && perfect ? 1e-4 * E / (1 - Nu * Nu) : 0;
        EXPECT_LE((tangent - fd).cwiseAbs().maxCoeff(), 1e-6 * E + 1.01 * lent) << "tangent\n"
                                                                  << tangent << "\ndifferences\n"
                                                                  << fd;
    }
}

// A plane-stress point driven far past yield onto the faces and corners
// of its criterion's hexagon in the in-plane principal stresses (sigma zz =
// 0): with c the cohesion of Coulomb-Mohr (s = sin phi, associated) its
// planes (1 + s) s_i - (1 - s) s_j <= 2 c cos phi meet s3 = 0 in the
// corners of uniaxial tension ft = 2 c cos phi / (1 + s) and compression
// fc = 2 c cos phi / (1 - s); Tresca's (s = 0, 2 c cos phi = fy) in fy and
// in pure shear tau = fy / 2 on the face s1 - s2 = fy. Equal biaxial
// tension reaches ft in both, equal biaxial compression fc. (Coulomb-Mohr's
// face s1 - s2 is not met by a pure shear strain: its flow moves the mean
// stress, and the point runs along the face to the compression corner.) The
// strain zz from Hooke's law and the flow where the flow is unique: zero
// plastic strain zz in pure shear (Tresca), and in equal biaxial tension
// the two planes s_i - s3 <= fy give eps_zz = -(eps_p,x + eps_p,y). With
// linear hardening a uniaxial path follows the bar's curve in the total
// strain, whichever lateral strain it is given within the corner.
TEST(ContinuumReturn, PlaneStressHexagonFacesAndCorners) {
    const double c = 100, phi = 30, sp = 0.5, cp = std::sqrt(3.0) / 2;
    const double ft = 2 * c * cp / (1 + sp), fc = 2 * c * cp / (1 - sp);
    PhysicalLaw mohr = Law(Criterion::CoulombMohr, Direction::Symmetry, false, phi);
    mohr.curve = Characteristic::Perfect(c, E);
    const PhysicalLaw tresca = Law(Criterion::Tresca),
                      hard = Law(Criterion::Tresca, Direction::Symmetry, true);
    const double big = 20 * Fy / E;
    // Bar closed form of the hardening curve at the total strain 0.01.
    const double eh = 0.01, slope = (450 - Fy) / (0.05 - Fy / E);
    const double hardStress = Fy + slope * (eh - Fy / E);
    const double bi = 2 * big; // equal biaxial strain, each way
    const double biZz = -2 * Nu * Fy / E - 2 * (bi - (1 - Nu) * Fy / E);
    const double nan = std::nan("");
    struct Row {
        const char* name;
        PhysicalLaw law;
        std::array<double, 3> strain, stress;
        double zz; // the strain zz, or nan where the flow leaves it open
    } rows[] = {
        {"Tresca uniaxial tension", tresca, {big, -Nu * big, 0}, {Fy, 0, 0}, nan},
        {"Tresca uniaxial compression", tresca, {Nu * big, -big, 0}, {0, -Fy, 0}, nan},
        {"Tresca pure shear", tresca, {0, 0, big}, {0, 0, Fy / 2}, 0},
        {"Tresca equal biaxial tension", tresca, {bi, bi, 0}, {Fy, Fy, 0}, biZz},
        {"Tresca equal biaxial compression", tresca, {-bi, -bi, 0}, {-Fy, -Fy, 0}, -biZz},
        {"Tresca uniaxial, hardening",
         hard,
         {eh, -0.3 * eh, 0},
         {hardStress, 0, 0},
         -Nu * hardStress / E - 0.7 * (eh - hardStress / E)},
        {"Coulomb-Mohr uniaxial tension", mohr, {big, -Nu * big, 0}, {ft, 0, 0}, nan},
        {"Coulomb-Mohr uniaxial compression", mohr, {Nu * big, -big, 0}, {0, -fc, 0}, nan},
        {"Coulomb-Mohr equal biaxial tension", mohr, {bi, bi, 0}, {ft, ft, 0}, nan},
        {"Coulomb-Mohr equal biaxial compression", mohr, {-bi, -bi, 0}, {-fc, -fc, 0}, nan},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        auto p = MakePlaneStressPoint(r.law, E, Nu);
        double s[3], t[9];
        p->Trial(r.strain.data(), s, t);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(s[i], r.stress[static_cast<size_t>(i)], 1e-9 * Fy) << "stress " << i;
        p->Commit();
        double full[6], strain[6];
        ASSERT_TRUE(ContinuumState(*p, full, strain));
        EXPECT_NEAR(full[2], 0, 1e-12 * Fy);
        if (!std::isnan(r.zz)) {
            EXPECT_NEAR(strain[2], r.zz, 1e-12);
        }
    }
}

// Unloading after yield is elastic on the initial stiffness and keeps the
// plastic strain; the direction's cut-offs let no tension (Compression) or
// no compression (Extension) through.
TEST(ContinuumReturn, UnloadsElasticallyAndHonoursTheDirection) {
    auto p = MakeContinuumPoint(Law(Criterion::VonMises), E, Nu);
    double s[6], t[36], s2[6];
    const double load[6] = {0.004, 0, 0, 0, 0, 0}, back[6] = {-0.001, 0, 0, 0, 0, 0};
    p->Trial(load, s, t);
    p->Commit();
    const double kappa = p->PlasticStrain();
    ASSERT_GT(kappa, 0);
    p->Trial(back, s2, t);
    p->Commit();
    const double lambda = E * Nu / ((1 + Nu) * (1 - 2 * Nu)), mu = E / (2 * (1 + Nu));
    EXPECT_NEAR(s2[0] - s[0], -0.001 * (lambda + 2 * mu), 1e-9 * Fy);
    EXPECT_NEAR(s2[1] - s[1], -0.001 * lambda, 1e-9 * Fy);
    EXPECT_DOUBLE_EQ(p->PlasticStrain(), kappa);

    const double pull[6] = {0.01, 0, 0, 0, 0, 0}, push[6] = {-0.01, 0, 0, 0, 0, 0};
    auto strut = MakeContinuumPoint(Law(Criterion::VonMises, Direction::Compression), E, Nu);
    strut->Trial(pull, s, t);
    EXPECT_LE(Principal(s)[0], 1e-9 * Fy);
    strut->Trial(push, s, t);
    EXPECT_LT(s[0], -Fy); // confined compression passes the uniaxial yield stress
    auto tie = MakePlaneStressPoint(Law(Criterion::Rankine, Direction::Extension), E, Nu);
    const double squeeze[3] = {-0.01, 0, 0}, stretch[3] = {0.01, 0, 0};
    tie->Trial(squeeze, s, t);
    EXPECT_NEAR(s[0], 0, 1e-9 * Fy);
    tie->Trial(stretch, s, t);
    EXPECT_NEAR(s[0], Fy, 1e-9 * Fy); // Rankine: the largest principal stress at fy
}

} // namespace
