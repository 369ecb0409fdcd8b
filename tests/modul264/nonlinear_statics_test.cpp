// Nonlinear statics against closed forms and published solutions: second-
// order theory, the elastica, the two-bar truss, spring curves, contact and
// friction, and the refusals of entries the module cannot compute.

#include "module_fixture.h"

#include <cmath>
#include <functional>

using namespace testziv;

namespace {

constexpr std::array<int, 6> Fixed = {1, 1, 1, 1, 1, 1};
constexpr double E = 210e9, Nu = 0.3;
constexpr double Pi = 3.14159265358979323846;

double Rel(double a, double b) {
    return std::fabs(a - b) / std::max(std::fabs(b), 1e-300);
}

// Nonlinear statics: `steps` load steps, every `every`-th written, at most
// `limit` iterations a step (negative: STOP), iteration scheme `scheme`.
Params Nonlinear(int steps, int every, int limit, int scheme = 1, double tolerance = 1e-9) {
    Params p;
    p.i[1] = 0;
    p.i[2] = 1;
    p.i[3] = steps;
    p.i[4] = every;
    p.i[6] = limit;
    p.i[10] = 1;
    p.i[13] = scheme;
    p.r[6] = tolerance;
    return p;
}

// A cantilever along X from the fixed node 0 in n elements, local y = +Y.
struct Cantilever {
    Model m;
    std::vector<int> nodes, elements;
    int mat = 0;
};

// `planar` holds the nodes in the X-Y plane.
Cantilever MakeCantilever(double L, int n, double A, double J, int word, bool planar = false) {
    Cantilever c;
    c.mat = c.m.AddMaterial(E, Nu);
    const std::array<int, 6> free = planar ? std::array<int, 6>{0, 0, 1, 1, 1, 0} : std::array<int, 6>{};
    for (int i = 0; i <= n; ++i)
        c.nodes.push_back(c.m.AddNode(L * i / n, 0, 0, i == 0 ? Fixed : free));
    const int orient = c.m.AddNode(0, 1, 0, Fixed);
    for (int i = 0; i < n; ++i) {
        const int e = c.m.Beam(c.nodes[static_cast<size_t>(i)], c.nodes[static_cast<size_t>(i) + 1], orient,
                               c.mat, A, J, J, J);
        c.m.elements.back().attribute = word;
        c.elements.push_back(e);
    }
    return c;
}

// ---------------------------------------------------------------- P-Delta

// A column under P = 0.5 Pcr and a lateral tip load H: second-order theory
// gives the tip deflection H (tan kL - kL) / (P k), k = sqrt(P / EI). Every
// iteration scheme reaches it.
TEST(NonlinearStatics, PDeltaCantileverMatchesSecondOrderTheoryByEveryScheme) {
    const double L = 4, A = 0.01, J = 1e-5, EI = E * J;
    const double P = 0.5 * Pi * Pi * EI / (4 * L * L), H = 0.01 * P;
    Cantilever c = MakeCantilever(L, 10, A, J, 1);
    c.m.nonlinear.push_back({EntryKind::PDelta, {}});
    c.m.AddScheme().loads[c.nodes.back()] = {-P, H, 0, 0, 0, 0};
    const double k = std::sqrt(P / EI);
    const double expected = H * (std::tan(k * L) - k * L) / (P * k);
    for (int scheme : {1, 2, 3}) {
        ModuleRun r = RunModel(c.m, Nonlinear(4, 0, -200, scheme));
        ASSERT_EQ(r.outcome.code, 0) << scheme << ": " << r.outcome.message;
        EXPECT_LT(Rel(r.results.Disp(0, c.nodes.back(), 1), expected), 0.005) << "scheme " << scheme;
    }
    // Without the entry the same loads give the first-order deflection.
    Cantilever linear = MakeCantilever(L, 10, A, J, 0);
    linear.m.AddScheme().loads[linear.nodes.back()] = {-P, H, 0, 0, 0, 0};
    ModuleRun r = RunModel(linear.m, Nonlinear(1, 0, -200));
    EXPECT_LT(Rel(r.results.Disp(0, linear.nodes.back(), 1), H * L * L * L / (3 * EI)), 1e-4);
}

// A frame program's column is one bar: in large displacements the bar's own
// axial force must soften its bending (the shortening of its bent axis), not
// only the turning of its chord, or the column sways 15 % short of second-
// order theory at half its buckling load. Also with the chord along Z.
TEST(NonlinearStatics, OneBarColumnInLargeDisplacementsMatchesSecondOrderTheory) {
    const double L = 3.5, a = 0.12, A = a * a, J = a * a * a * a / 12, EI = E * J;
    const double P = 0.5 * Pi * Pi * EI / (4 * L * L), H = 2000;
    const double k = std::sqrt(P / EI);
    const double expected = H * (std::tan(k * L) - k * L) / (P * k);
    struct Case {
        int word; // 1: large displacements, 2: P-Delta
        bool vertical;
    };
    for (const Case& cs : {Case{1, false}, Case{1, true}, Case{2, true}}) {
        Model m;
        const int mat = m.AddMaterial(E, Nu);
        const int base = m.AddNode(0, 0, 0, Fixed);
        const int top = cs.vertical ? m.AddNode(0, 0, L) : m.AddNode(L, 0, 0);
        const int orient = cs.vertical ? m.AddNode(1e6, 0, 0, Fixed) : m.AddNode(0, 1, 0, Fixed);
        m.Beam(base, top, orient, mat, A, 0.1406 * a * a * a * a, J, J);
        m.elements.back().attribute = cs.word;
        m.nonlinear.push_back({EntryKind::Geometrical, {}});
        m.nonlinear.push_back({EntryKind::PDelta, {}});
        // Axial P and lateral H at the top, H along X on the column, Y on the bar along X.
        m.AddScheme().loads[top] =
            cs.vertical ? std::array<double, 6>{H, 0, -P, 0, 0, 0} : std::array<double, 6>{-P, H, 0, 0, 0, 0};
        ModuleRun r = RunModel(m, Nonlinear(10, 0, -50));
        ASSERT_EQ(r.outcome.code, 0) << r.outcome.message;
        EXPECT_LT(Rel(r.results.Disp(0, top, cs.vertical ? 0 : 1), expected), 0.005)
            << "word " << cs.word << (cs.vertical ? " vertical" : " horizontal");
    }
}

// The modified forms reuse their factor: one an increment (i13 = 2), one
// for the run (i13 = 3); Newton-Raphson factorises every iteration. The
// program's log counts them.
TEST(NonlinearStatics, ModifiedFormsFactoriseOncePerStepOrOnce) {
    const double L = 4, J = 1e-5, P = 0.5 * Pi * Pi * E * J / (4 * L * L);
    Cantilever c = MakeCantilever(L, 10, 0.01, J, 1);
    c.m.nonlinear.push_back({EntryKind::PDelta, {}});
    c.m.AddScheme().loads[c.nodes.back()] = {-P, 0.01 * P, 0, 0, 0, 0};
    auto factorisations = [&](int scheme) {
        TempFolder dir;
        const std::string in = dir / "model.ZIV", out = dir / "model.WYN", par = dir / "AST1.TMP";
        WriteFile(in, c.m.Text());
        Params p = Nonlinear(4, 0, -200, scheme);
        p.i[16] = 1;
        WriteFile(par, p.Text(in, out));
        const std::string log = dir / "log.txt";
        const std::string cmd = std::string("'") + MODUL_PROGRAM + "' '" + par + "' > '" + log + "' 2>&1";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
        const std::string text = ReadFile(log);
        const size_t at = text.find("Factorisations: ");
        return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + 16);
    };
    EXPECT_EQ(factorisations(2), 4);
    EXPECT_EQ(factorisations(3), 1);
    // Newton-Raphson: at least two an increment (its residual reaches
    // round-off at the second correction, which ends the increment).
    EXPECT_GE(factorisations(1), 8);
}

// ------------------------------------------------------ large displacements

// A tip moment 2 pi EI / L rolls the cantilever into a full circle: the tip
// returns to the root, turned by 2 pi. (Out of its plane a moment of fixed
// axis buckles the bar sideways long before: the plane is held.)
TEST(NonlinearStatics, TipMomentRollsCantileverIntoCircle) {
    const double L = 2, J = 1e-6, EI = E * J;
    Cantilever c = MakeCantilever(L, 20, 1e-3, J, 1, true);
    c.m.nonlinear.push_back({EntryKind::Geometrical, {}});
    c.m.AddScheme().loads[c.nodes.back()] = {0, 0, 0, 0, 0, 2 * Pi * EI / L};
    ModuleRun r = RunModel(c.m, Nonlinear(20, 10, -100));
    ASSERT_EQ(r.results.displacements.size(), 2u);
    const int tip = c.nodes.back();
    // Half way the bar is a half circle of radius L / pi: the tip above the
    // root at 2 L / pi.
    EXPECT_NEAR(L + r.results.Disp(0, tip, 0), 0, 1e-3 * L);
    EXPECT_NEAR(r.results.Disp(0, tip, 1), 2 * L / Pi, 2e-3 * L);
    EXPECT_NEAR(r.results.Disp(0, tip, 5), Pi, 1e-3);
    EXPECT_NEAR(L + r.results.Disp(1, tip, 0), 0, 1e-3 * L);
    EXPECT_NEAR(r.results.Disp(1, tip, 1), 0, 1e-3 * L);
    EXPECT_NEAR(r.results.Disp(1, tip, 5), 2 * Pi, 1e-3);
}

// A cantilever under a tip load across it: the elastica's tip displacements
// (Mattiasson 1981) for P L^2 / EI = 1, 2, 5, 10, each its own load path.
TEST(NonlinearStatics, CantileverReachesElasticaTipDisplacements) {
    const double L = 1, J = 1e-6, EI = E * J;
    Cantilever c = MakeCantilever(L, 20, 1e-2, J, 1);
    c.m.nonlinear.push_back({EntryKind::Geometrical, {}});
    const double load[4] = {1, 2, 5, 10};
    const double across[4] = {0.30172, 0.49346, 0.71379, 0.81061};
    const double along[4] = {0.05643, 0.16064, 0.38763, 0.55500};
    for (double f : load)
        c.m.AddScheme().loads[c.nodes.back()] = {0, -f * EI / (L * L), 0, 0, 0, 0};
    ModuleRun r = RunModel(c.m, Nonlinear(10, 0, -100));
    ASSERT_EQ(r.results.displacements.size(), 4u);
    for (int s = 0; s < 4; ++s) {
        EXPECT_LT(Rel(-r.results.Disp(s, c.nodes.back(), 0) / L, along[s]), 0.005) << load[s];
        EXPECT_LT(Rel(-r.results.Disp(s, c.nodes.back(), 1) / L, across[s]), 0.005) << load[s];
    }
    EXPECT_NE(r.results.schemeNames[3].second.find("lambda = 1,00"), std::string::npos)
        << r.results.schemeNames[3].second;
}

// ------------------------------------------------------- two-bar truss

struct TwoBar {
    Model m;
    int apex = 0;
    double a = 1, h = 0.1, ea = 0;
    // The closed form of the corotational truss: the apex load (downwards)
    // at the apex deflection w.
    double Load(double w) const {
        const double L = std::hypot(a, h), l = std::hypot(a, h - w);
        return -2 * ea * (l - L) / L * (h - w) / l;
    }
    double Limit() const {
        double best = 0;
        for (int i = 0; i <= 20000; ++i)
            best = std::max(best, Load(h * i / 20000.0));
        return best;
    }
    // The deflection on the rising branch at load p.
    double Deflection(double p) const {
        double lo = 0, hi = h * (1 - 1 / std::sqrt(3.0));
        for (int i = 0; i < 200; ++i) {
            const double mid = 0.5 * (lo + hi);
            (Load(mid) < p ? lo : hi) = mid;
        }
        return 0.5 * (lo + hi);
    }
};

TwoBar MakeTwoBar() {
    TwoBar t;
    const double A = 1e-4;
    t.ea = E * A;
    const int mat = t.m.AddMaterial(E, Nu);
    const int left = t.m.AddNode(-t.a, 0, 0, Fixed), right = t.m.AddNode(t.a, 0, 0, Fixed);
    t.apex = t.m.AddNode(0, t.h, 0, {0, 0, 1, 1, 1, 1});
    for (int end : {left, right}) {
        t.m.Truss(end, t.apex, mat, A);
        t.m.elements.back().attribute = NonlinearWord({1});
    }
    t.m.nonlinear.push_back({EntryKind::Geometrical, {}});
    return t;
}

TEST(NonlinearStatics, TwoBarTrussFollowsClosedFormBelowItsLimit) {
    TwoBar t = MakeTwoBar();
    const double p = 0.9 * t.Limit();
    t.m.AddScheme().loads[t.apex] = {0, -p, 0, 0, 0, 0};
    ModuleRun r = RunModel(t.m, Nonlinear(6, 1, -50));
    ASSERT_EQ(r.results.displacements.size(), 6u);
    for (int k = 1; k <= 6; ++k) {
        const double w = t.Deflection(p * k / 6);
        EXPECT_LT(Rel(-r.results.Disp(k - 1, t.apex, 1), w), 1e-3) << "step " << k;
        const double L = std::hypot(t.a, t.h), l = std::hypot(t.a, t.h - w);
        EXPECT_LT(Rel(r.results.Value(k - 1, 1, 1, 0), t.ea * (l - L) / L), 2e-3) << "step " << k;
    }
}

// Beyond the snap-through load, load control cannot follow: with "STOP"
// the run ends with code 8 naming the step, and the converged steps' sets
// are written.
TEST(NonlinearStatics, TwoBarTrussBeyondItsLimitStopsWithCompletedSets) {
    TwoBar t = MakeTwoBar();
    t.m.AddScheme().loads[t.apex] = {0, -1.5 * t.Limit(), 0, 0, 0, 0};
    ModuleRun r = RunLogged(t.m, Nonlinear(10, 1, -30)).run;
    EXPECT_EQ(r.outcome.code, 8) << r.outcome.message;
    EXPECT_NE(r.outcome.message.find("krok 7"), std::string::npos) << r.outcome.message;
    EXPECT_NE(r.outcome.message.find("0,7"), std::string::npos) << r.outcome.message;
    ASSERT_TRUE(r.resultsWritten);
    ASSERT_EQ(r.results.displacements.size(), 6u);
    EXPECT_LT(Rel(-r.results.Disp(5, t.apex, 1), t.Deflection(0.6 * 1.5 * t.Limit())), 1e-3);
}

// --------------------------------------------------------------- springs

// The force of a curve: Ko to eps1, then k_i from eps_i on.
double CurveForce(const std::vector<double>& slope, const std::vector<double>& eps, double d) {
    double f = 0, from = 0;
    size_t i = 0;
    for (; i < eps.size() && d > eps[i]; ++i) {
        f += slope[i] * (eps[i] - from);
        from = eps[i];
    }
    return f + slope[i] * (d - from);
}

double CurveDeformation(const std::vector<double>& slope, const std::vector<double>& eps, double force) {
    double lo = 0, hi = 10;
    for (int i = 0; i < 200; ++i) {
        const double mid = 0.5 * (lo + hi);
        (CurveForce(slope, eps, mid) < force ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi);
}

// A SPRING of four segments and a bilinear support spring follow their
// curves point by point, by the tangent (i10 = 1) and, on a softening curve
// (where the secant iteration converges), by the secant stiffness (i10 = 2).
TEST(NonlinearStatics, SpringAndSupportSpringFollowTheirCurves) {
    for (int stiffness : {1, 2}) {
        SCOPED_TRACE(stiffness == 1 ? "tangent" : "secant");
        const std::vector<double> slope = {1000, 500, 250, stiffness == 1 ? 2000.0 : 200.0, 100},
                                  eps = {0.01, 0.02, 0.03, 0.04};
        Model m;
        const int mat = m.AddMaterial(E, Nu);
        const int base = m.AddNode(0, 0, 0, Fixed), end = m.AddNode(1, 0, 0, {0, 1, 1, 1, 1, 1});
        Element s;
        s.type = modul::SPRING;
        s.materialWord = MaterialWord(mat);
        s.nodes = {base, end};
        s.attribute = NonlinearWord({1});
        const int spring = m.Add(s);
        m.nonlinear.push_back(
            {EntryKind::SpringStiffness,
             Cells({slope[0], slope[1], eps[0], slope[2], eps[1], slope[3], eps[2], slope[4], eps[3]})});
        // A node on a bilinear support spring (factor 2: V1 = 2 × cell 2).
        const int held = m.AddNode(5, 0, 0, {0, 1, 1, 1, 1, 1});
        const int support = m.BoundarySpring(held, {1, 0, 0}, 2 * 300);
        m.elements.back().attribute = NonlinearWord({2});
        const std::vector<double> slope2 = {900, 300}, eps2 = {0.02};
        m.nonlinear.push_back({EntryKind::SpringStiffness, Cells({900, 300, 0.02})});
        const double pull = CurveForce(slope, eps, 0.05), push = 2 * CurveForce(slope2, eps2, 0.06);
        auto& sc = m.AddScheme();
        sc.loads[end] = {pull, 0, 0, 0, 0, 0};
        sc.loads[held] = {push, 0, 0, 0, 0, 0};
        Params p = Nonlinear(10, 1, -200);
        p.i[10] = stiffness;
        ModuleRun r = RunModel(m, p);
        ASSERT_EQ(r.results.displacements.size(), 10u);
        for (int k = 1; k <= 10; ++k) {
            const double f = pull * k / 10, g = push * k / 10;
            EXPECT_LT(Rel(r.results.Disp(k - 1, end, 0), CurveDeformation(slope, eps, f)), 1e-4) << k;
            EXPECT_LT(Rel(r.results.Value(k - 1, spring, 1, 0), f), 1e-4) << k;
            EXPECT_LT(Rel(r.results.Disp(k - 1, held, 0), CurveDeformation(slope2, eps2, g / 2)), 1e-4) << k;
            EXPECT_LT(Rel(std::fabs(r.results.Value(k - 1, support, 1, 0)), g), 1e-4) << k;
        }
    }
}

// A pinned frame braced by two "Extension" diagonals: under a lateral load
// the stretched diagonal carries H / cos(alpha), the other nothing.
TEST(NonlinearStatics, TensionOnlyBracesCarryNoCompression) {
    Model m;
    const int mat = m.AddMaterial(E, Nu);
    const double a = 4, h = 3, H = 1e4;
    const std::array<int, 6> pinned = {1, 1, 1, 1, 1, 1}, plane = {0, 0, 1, 1, 1, 1};
    const int A = m.AddNode(0, 0, 0, pinned), B = m.AddNode(a, 0, 0, pinned);
    const int C = m.AddNode(0, h, 0, plane), D = m.AddNode(a, h, 0, plane);
    m.Truss(A, C, mat, 1e-2);
    m.Truss(B, D, mat, 1e-2);
    m.Truss(C, D, mat, 1e-2);
    int brace[2];
    const int ends[2][2] = {{A, D}, {B, C}};
    for (int k = 0; k < 2; ++k) {
        Element s;
        s.type = modul::SPRING;
        s.materialWord = MaterialWord(mat);
        s.nodes = {ends[k][0], ends[k][1]};
        s.attribute = NonlinearWord({1, 2});
        brace[k] = m.Add(s);
    }
    m.nonlinear.push_back({EntryKind::SpringStiffness, Cells({1e8})});
    m.nonlinear.push_back({EntryKind::Physical, Cells({-2, -7, 1})});
    m.AddScheme().loads[C] = {H, 0, 0, 0, 0, 0};
    ModuleRun r = RunModel(m, Nonlinear(2, 0, -50));
    EXPECT_LT(Rel(r.results.Value(0, brace[0], 1, 0), H * std::hypot(a, h) / a), 1e-4);
    EXPECT_EQ(r.results.Value(0, brace[1], 1, 0), 0);
}

// ---------------------------------------------------------------- contact

// A cantilever tip a gap g above a fixed plate: past the load that closes
// the gap the contact takes the rest, k (P - kb g) / (kb + k); reversed,
// the contact opens and carries nothing.
TEST(NonlinearStatics, CantileverTipStopsOnContactZone) {
    const double L = 2, J = 1e-6, kb = 3 * E * J / (L * L * L), g = 0.01, k = 1e9;
    Cantilever c = MakeCantilever(L, 4, 1e-3, J, 0);
    const int tip = c.nodes.back();
    c.m.groupNames = {"blok"};
    int corner[4];
    const double xy[4][2] = {{L - 0.5, -0.5}, {L + 0.5, -0.5}, {L + 0.5, 0.5}, {L - 0.5, 0.5}};
    for (int i = 0; i < 4; ++i)
        corner[i] = c.m.AddNode(xy[i][0], -g, xy[i][1], Fixed);
    Element plate;
    plate.type = modul::QUSHELL;
    plate.materialWord = MaterialWord(c.mat);
    plate.nodes = {corner[0], corner[1], corner[2], corner[3]};
    plate.value = {0.1, 0, 0, 0, 0, 0};
    plate.groups = "##" + std::string(254, '-');
    c.m.Add(plate);
    Element contact;
    contact.type = modul::CONTACT;
    contact.nodes = {tip};
    contact.attribute = NonlinearWord({1});
    const int ce = c.m.Add(contact);
    c.m.nonlinear.push_back({EntryKind::Contact, Cells({1, k})});
    const double P = 3 * kb * g;
    c.m.AddScheme().loads[tip] = {0, -P, 0, 0, 0, 0};
    c.m.AddScheme().loads[tip] = {0, P, 0, 0, 0, 0};
    ModuleRun r = RunModel(c.m, Nonlinear(6, 0, -50));
    const double force = k * (P - kb * g) / (kb + k);
    EXPECT_LT(Rel(-r.results.Disp(0, tip, 1), g + force / k), 1e-4);
    EXPECT_LT(Rel(-r.results.Value(0, ce, 1, 0), force), 1e-4);
    EXPECT_LT(Rel(r.results.Disp(1, tip, 1), P / kb), 1e-3);
    EXPECT_EQ(r.results.Value(1, ce, 1, 0), 0);
}

// --------------------------------------------------------------- friction

// A FRICT connector pushed across by a stiff support spring of prescribed
// displacement: elastic until its shear reaches Vgr, then it slides
// carrying Vgr.
TEST(NonlinearStatics, FrictionConnectorSlipsAtItsLimit) {
    Model m;
    const int mat = m.AddMaterial(E, Nu);
    const double L = 0.5, J = 1e-8, vgr = 2000, kp = 1e7, d = 0.02;
    const int a = m.AddNode(0, 0, 0, Fixed), b = m.AddNode(L, 0, 0, {1, 0, 1, 1, 1, 1});
    const int orient = m.AddNode(0, 1, 0, Fixed);
    Element f;
    f.type = modul::FRICT;
    f.materialWord = MaterialWord(mat);
    f.nodes = {a, b, orient};
    f.value = {1e-3, J, J, J, 0, 0};
    f.attribute = NonlinearWord({1});
    const int fe = m.Add(f);
    m.nonlinear.push_back({EntryKind::Friction, Cells({vgr})});
    m.BoundarySpring(b, {0, 1, 0}, kp, false, 3, {0, kp * d, 0});
    m.AddScheme();
    ModuleRun r = RunModel(m, Nonlinear(10, 1, -50));
    ASSERT_EQ(r.results.displacements.size(), 10u);
    const double k12 = 12 * E * J / (L * L * L), keff = kp * k12 / (kp + k12);
    for (int s = 1; s <= 10; ++s) {
        const double elastic = keff * d * s / 10;
        EXPECT_LT(Rel(std::fabs(r.results.Value(s - 1, fe, 1, 1)), std::min(elastic, vgr)), 1e-4) << s;
    }
}

// ---------------------------------------------------------------- refusals

TEST(NonlinearStatics, RefusesWhatItCannotCompute) {
    struct Case {
        const char* what;
        std::function<void(Model&)> change;
        int code;
    };
    const std::vector<Case> cases = {
        {"physical entry on a bar without a section shape",
         [](Model& m) {
             m.nonlinear[0] = {EntryKind::Physical, Cells({-3, -7, 1})};
         },
         6},
        {"characteristic",
         [](Model& m) {
             m.nonlinear[0] = {EntryKind::Characteristic, {}};
         },
         4},
        {"entry beyond section 10", [](Model& m) { m.elements[0].attribute = NonlinearWord({5}); }, 3},
        {"large displacements of a support spring without a curve",
         [](Model& m) {
             Element s;
             s.type = modul::BRZEG3D;
             s.materialWord = SupportWord(false, 2);
             s.nodes = {1, 2};
             s.value = {1e3, 0, 0, 0, 0, 0};
             s.attribute = NonlinearWord({1});
             m.Add(s);
         },
         5},
        {"contact without an entry",
         [](Model& m) {
             Element c;
             c.type = modul::CONTACT;
             c.nodes = {2};
             m.Add(c);
         },
         6},
        {"strains that do not increase",
         [](Model& m) {
             m.nonlinear[0] = {EntryKind::SpringStiffness, Cells({100, 50, 0.02, 20, 0.01})};
             Element s;
             s.type = modul::SPRING;
             s.materialWord = MaterialWord(1);
             s.nodes = {1, 2};
             s.attribute = NonlinearWord({1});
             m.Add(s);
         },
         6},
        {"negative Vgr",
         [](Model& m) {
             m.nonlinear[0] = {EntryKind::Friction, Cells({-1})};
             m.elements[0].type = modul::FRICT;
         },
         6},
    };
    for (const Case& c : cases) {
        Cantilever base = MakeCantilever(1, 2, 1e-3, 1e-6, 1);
        base.m.nonlinear.push_back({EntryKind::Geometrical, {}});
        base.m.AddScheme().loads[base.nodes.back()] = {0, -100, 0, 0, 0, 0};
        c.change(base.m);
        ModuleRun r = RunText(base.m.Text(), Nonlinear(2, 0, -20));
        EXPECT_EQ(r.outcome.code, c.code) << c.what << ": " << r.outcome.message;
        EXPECT_FALSE(r.resultsWritten) << c.what;
    }
    // A modal superposition is linear: with nonlinear iterations it is refused.
    Cantilever dyn = MakeCantilever(1, 2, 1e-3, 1e-6, 0);
    dyn.m.AddScheme().loads[dyn.nodes.back()] = {0, -100, 0, 0, 0, 0};
    Params p = Nonlinear(2, 0, -20);
    p.i[1] = 1;
    p.i[2] = 5;
    p.r[1] = 0.01;
    EXPECT_EQ(RunText(dyn.m.Text(), p).outcome.code, 4);
}

// Linear statics computes FRICT as BEAM-3D and CONTACT as inert.
TEST(NonlinearStatics, LinearStaticsTakesFrictAsBeamAndContactAsInert) {
    const double L = 2, J = 1e-6, P = 1000;
    Cantilever c = MakeCantilever(L, 2, 1e-3, J, 0);
    for (auto& e : c.m.elements)
        e.type = modul::FRICT;
    Element contact;
    contact.type = modul::CONTACT;
    contact.nodes = {c.nodes.back()};
    c.m.Add(contact);
    c.m.AddScheme().loads[c.nodes.back()] = {0, -P, 0, 0, 0, 0};
    ModuleRun r = RunModel(c.m);
    EXPECT_LT(Rel(-r.results.Disp(0, c.nodes.back(), 1), P * L * L * L / (3 * E * J)), 1e-6);
}

} // namespace
