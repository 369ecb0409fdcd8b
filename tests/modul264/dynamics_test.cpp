// Linear dynamics against closed forms: one mass on one spring in free
// vibration, under a load applied suddenly and at resonance, for each of the
// three methods (each against its own exact discrete solution where it has
// one); the energy of a released cantilever under Newmark; a cantilever
// under a sudden tip load by all three methods and by CalculiX; the stable
// step of central differences; and what a dynamics run refuses.

#include "../../bench/calculix_input.h"
#include "analyses/assembled_model.h"
#include "analyses/dynamics.h"
#include "analyses/mass.h"
#include "analyses/stage_times.h"
#include "base/messages.h"
#include "io/results_writer.h"
#include "module_fixture.h"

#include <cmath>

using namespace testziv;

namespace {

constexpr std::array<int, 6> Fixed = {1, 1, 1, 1, 1, 1};
constexpr int CentralDifferences = 1, Newmark = 2, Modal = 5;

// A mass m on a SPRING of stiffness k along X (omega = 10 rad/s).
constexpr double K = 1000, Mass = 10, Omega = 10;

Model MassOnSpring() {
    Model m;
    const int mat = m.AddMaterial(K, 0.3); // E A / L = k with A = 1, L = 1
    const int a = m.AddNode(0, 0, 0, Fixed), b = m.AddNode(1, 0, 0, {0, 1, 1, 1, 1, 1});
    Element e;
    e.type = modul::SPRING;
    e.materialWord = MaterialWord(mat);
    e.nodes = {a, b};
    e.value = {1, 0, 0, 0, 0, 0};
    m.Add(e);
    m.AddScheme(1, 0, "Masa").loads[b] = {Mass, Mass, Mass, 0, 0, 0};
    return m;
}

double Tip(const testwyn::Results& r, int set, int node = 2, int dof = 0) {
    return r.Disp(set, node, dof);
}

} // namespace

// Free vibration from u0: the modal run is u0 cos(omega t) to round-off,
// Newmark's average acceleration and central differences their own exact
// discrete solutions u0 cos(w t) with w dt = 2 atan(omega dt / 2) and
// 2 asin(omega dt / 2).
TEST(Dynamics, MassOnSpringFreeVibration) {
    const double u0 = 0.01, dt = 0.002;
    Model m = MassOnSpring();
    m.initial[0][2] = {u0, 0, 0, 0, 0, 0};
    struct Case {
        int method;
        double w;
    };
    const Case cases[] = {{Modal, Omega},
                          {Newmark, 2 / dt * std::atan(Omega * dt / 2)},
                          {CentralDifferences, 2 / dt * std::asin(Omega * dt / 2)}};
    for (const Case& c : cases) {
        const ModuleRun run = RunModel(m, Params::Dynamics(c.method, dt, 400, 5));
        const auto& r = run.results;
        ASSERT_EQ(r.displacements.size(), 80u) << c.method;
        ASSERT_EQ(r.velocities.size(), 80u);
        ASSERT_EQ(r.accelerations.size(), 80u);
        ASSERT_EQ(r.schemeNames.size(), 80u);
        EXPECT_EQ(r.schemeNames[1].second, " t = 0.02 s");
        for (size_t k = 0; k < r.displacements.size(); ++k) {
            const double t = dt * 5 * static_cast<double>(k + 1);
            EXPECT_NEAR(Tip(r, static_cast<int>(k)), u0 * std::cos(c.w * t), 2e-8) << c.method << " t " << t;
            if (c.method == Modal) {
                EXPECT_NEAR(r.velocities[k][1][0], -u0 * Omega * std::sin(Omega * t), 2e-7);
                EXPECT_NEAR(r.accelerations[k][1][0], -u0 * Omega * Omega * std::cos(Omega * t), 2e-6);
            }
        }
        // The spring's force follows its stretch.
        EXPECT_NEAR(r.Value(3, 1, 1, 0), K * Tip(r, 3), 1e-4);
    }
}

// A load applied suddenly (a scheme without time-function rows) swings the
// mass to twice its static displacement; at resonance with mass-proportional
// Rayleigh damping (zeta = r3 / (2 omega)) the steady amplitude is the
// static one over 2 zeta.
TEST(Dynamics, MassOnSpringSuddenLoadAndResonance) {
    const double P = 10, still = P / K;
    for (int method : {CentralDifferences, Newmark, Modal}) {
        Model m = MassOnSpring();
        m.AddScheme(0, 1, "Nagle").loads[2] = {P, 0, 0, 0, 0, 0};
        const ModuleRun run = RunModel(m, Params::Dynamics(method, 0.001, 700, 1));
        double top = 0;
        for (size_t k = 0; k < run.results.displacements.size(); ++k)
            top = std::max(top, Tip(run.results, static_cast<int>(k)));
        EXPECT_NEAR(top, 2 * still, 1e-3 * still) << method;
    }
    const double zeta = 0.05;
    for (int method : {CentralDifferences, Newmark}) {
        Model m = MassOnSpring();
        Scheme& s = m.AddScheme(0, 1, "Rezonans");
        s.loads[2] = {P, 0, 0, 0, 0, 0};
        for (int i = 0; i <= 4000; ++i)
            s.rows.push_back({0.005 * i, std::sin(Omega * 0.005 * i)});
        Params p = Params::Dynamics(method, 0.001, 20000, 10);
        p.r[3] = 2 * zeta * Omega;
        const ModuleRun run = RunModel(m, p);
        double top = 0;
        const auto& d = run.results.displacements;
        for (size_t k = d.size() - 200; k < d.size(); ++k) // the last 2 s, after 9 decay times
            top = std::max(top, std::fabs(Tip(run.results, static_cast<int>(k))));
        EXPECT_NEAR(top, still / (2 * zeta), 0.01 * still / (2 * zeta)) << method;
    }
}

// Central differences refuse a step just above the stable limit 2 / omega
// (code 6, naming the largest stable step) and run just below it.
TEST(Dynamics, CentralDifferencesStableStep) {
    Model m = MassOnSpring();
    m.initial[0][2] = {0.01, 0, 0, 0, 0, 0};
    const double limit = 2 / Omega;
    const ModuleRun above = RunText(m.Text(), Params::Dynamics(CentralDifferences, 1.001 * limit, 50, 1));
    EXPECT_EQ(above.outcome.code, 6) << above.outcome.message;
    EXPECT_NE(above.outcome.message.find("największy stateczny krok metody różnic centralnych 0,2 s"),
              std::string::npos)
        << above.outcome.message;
    EXPECT_FALSE(above.resultsWritten);
    const ModuleRun below = RunModel(m, Params::Dynamics(CentralDifferences, 0.999 * limit, 50, 1));
    // Just below the limit the motion stays bounded.
    for (const auto& set : below.results.displacements)
        EXPECT_LE(std::fabs(set[1][0]), 0.0100001);
}

namespace {

// A steel cantilever along X, 2 m in 20 BEAM-3D of 50 x 50 mm, fixed at x = 0.
constexpr double L = 2, Side = 0.05, Steel = 210e9, Rho = 7850;

Model Cantilever(int parts = 20) {
    Model m;
    const int mat = m.AddMaterial(Steel, 0.3, Rho);
    std::vector<int> nodes;
    for (int i = 0; i <= parts; ++i)
        nodes.push_back(m.AddNode(L * i / parts, 0, 0, i == 0 ? Fixed : std::array<int, 6>{}));
    const int o = m.AddNode(0, 1, 0, Fixed);
    const double A = Side * Side, J = Side * Side * Side * Side / 12;
    for (int i = 0; i < parts; ++i)
        m.Beam(nodes[static_cast<size_t>(i)], nodes[static_cast<size_t>(i) + 1], o, mat, A,
               0.1406 * Side * Side * Side * Side, J, J);
    return m;
}

} // namespace

// Undamped Newmark keeps the energy of a released cantilever: from its
// static deflection under a tip load, at rest, the sum of kinetic and strain
// energy stays that of the start, 1/2 P w, in every written step.
TEST(Dynamics, NewmarkKeepsTheEnergyOfAReleasedCantilever) {
    const double P = 1000;
    Model statics = Cantilever();
    statics.AddScheme().loads[21] = {0, 0, -P, 0, 0, 0};
    const ModuleRun deflected = RunModel(statics);
    Model m = Cantilever();
    for (int n = 1; n <= 21; ++n)
        m.initial[0][n] = deflected.results.displacements[0][static_cast<size_t>(n - 1)];
    Params p = Params::Dynamics(Newmark, 5e-4, 400, 10);
    p.i[11] = 1;
    const ModuleRun run = RunModel(m, p);

    // K and M of the same model, to weigh the results by.
    const modul::Model parsed = modul::ParseSolverInput(m.Text());
    modul::Diagnostics diag;
    modul::Log quiet;
    quiet.Silence(true);
    modul::StageTimes times;
    const modul::AssembledModel a = modul::Assemble(parsed, diag, quiet, times);
    const modul::SparseMatrix mass = modul::AssembleMassMatrix(a, false);
    const double start = 0.5 * P * -deflected.results.Disp(0, 21, 2);
    const auto& r = run.results;
    ASSERT_EQ(r.displacements.size(), 40u);
    const Eigen::Index n = a.map.equations;
    Eigen::VectorXd u(n), v(n), ku(n), mv(n);
    for (size_t k = 0; k < r.displacements.size(); ++k) {
        for (int node = 1; node <= parsed.nodeCount; ++node)
            for (int d = 0; d < 6; ++d)
                if (const int64_t q = a.map.Equation(node, d); q >= 0) {
                    u[q] = r.displacements[k][static_cast<size_t>(node - 1)][static_cast<size_t>(d)];
                    v[q] = r.velocities[k][static_cast<size_t>(node - 1)][static_cast<size_t>(d)];
                }
        modul::SymmetricProduct(a.k, u.data(), ku.data());
        modul::SymmetricProduct(mass, v.data(), mv.data());
        const double energy = 0.5 * u.dot(ku) + 0.5 * v.dot(mv);
        EXPECT_NEAR(energy, start, 2e-6 * start) << "set " << k + 1;
    }
}

// A sudden tip load on the cantilever: central differences, Newmark with a
// small step and the superposition of all modes agree, and the tip's history
// agrees with CalculiX's direct integration of the same model within 2 %.
TEST(Dynamics, CantileverUnderASuddenTipLoad) {
    const double P = 500;
    Model m = Cantilever();
    m.AddScheme(0, 1, "Uderzenie").loads[21] = {0, 0, -P, 0, 0, 0};
    // 0.2 s, about two periods, written every millisecond; central
    // differences at a step within their stable limit (about 1.5e-5 s).
    struct Case {
        int method;
        bool lumped;
        double dt;
    };
    const Case cases[] = {{Newmark, false, 1e-4},
                          {Modal, false, 1e-4},
                          {CentralDifferences, true, 1e-5},
                          {Newmark, true, 1e-4}};
    std::vector<std::vector<double>> tip;
    for (const Case& c : cases) {
        const int every = static_cast<int>(std::lround(1e-3 / c.dt));
        Params p = Params::Dynamics(c.method, c.dt, 200 * every, every);
        p.i[11] = c.lumped ? 0 : 1;
        const ModuleRun run = RunModel(m, p);
        std::vector<double> w;
        for (size_t k = 0; k < run.results.displacements.size(); ++k)
            w.push_back(run.results.Disp(static_cast<int>(k), 21, 2));
        ASSERT_EQ(w.size(), 200u) << c.method;
        tip.push_back(w);
    }
    const double J = Side * Side * Side * Side / 12, still = P * L * L * L / (3 * Steel * J);
    for (size_t k = 0; k < tip[0].size(); ++k) {
        EXPECT_NEAR(tip[1][k], tip[0][k], 0.005 * still) << "modal, set " << k + 1;
        // The same lumped mass, but the bars' ends turn with the inertia of
        // their half bars in central differences only.
        EXPECT_NEAR(tip[2][k], tip[3][k], 0.02 * still) << "central differences, set " << k + 1;
    }
    // The swing reaches twice the static deflection.
    EXPECT_NEAR(*std::min_element(tip[0].begin(), tip[0].end()), -2 * still, 0.02 * still);

    if (!ccxref::Available()) GTEST_SKIP() << "ccx is not installed";
    TempFolder dir;
    const modul::Model parsed = modul::ParseSolverInput(m.Text());
    ccxref::Options o;
    for (int e = 1; e <= 20; ++e) {
        o.sections[e] = {ccxref::Section::Rect, Side, Side};
        o.yAxis[e] = {0, 1, 0};
    }
    o.printNodes = {21};
    // CalculiX integrates the beams expanded into bricks with two
    // iterations an increment: a millisecond step over the first period
    // (its first mode's period elongation is 0.04 %).
    o.dynamic = {1e-3, 0.1, 1, {}};
    const ccxref::Printed ref = ccxref::Run(dir.Path(), ccxref::Input(parsed, o), 2);
    ASSERT_TRUE(ref.ok) << ReadFile(dir / "ref.log");
    ASSERT_EQ(ref.displacements.size(), 100u);
    // CalculiX prints every millisecond; the module wrote every millisecond.
    for (size_t k = 0; k < ref.displacements.size(); ++k)
        EXPECT_NEAR(tip[0][k], ref.displacements[k].at(21)[2], 0.02 * 2 * still) << "t = " << 0.001 * (k + 1);
}

// What a dynamics run refuses, with nothing written: the step, the steps and
// the start out of range (by every method alike), a time function whose
// times do not increase, the schemes it does not compute, nonlinear
// dynamics, results larger than the free disk space.
TEST(Dynamics, Refusals) {
    struct Case {
        const char* what;
        Model model;
        Params params;
        int code;
        const char* named;
    };
    std::vector<Case> cases;
    const Params ok = Params::Dynamics(Newmark, 0.001, 10, 1);
    {
        Params p = ok;
        p.r[1] = 0;
        cases.push_back({"no step", MassOnSpring(), p, 6, "r1 = 0"});
    }
    {
        Params p = ok;
        p.i[3] = 0;
        cases.push_back({"no steps", MassOnSpring(), p, 6, "i3 = 0"});
    }
    {
        Params p = ok;
        p.r[2] = -1;
        cases.push_back({"start before 0", MassOnSpring(), p, 6, "r2 = -1"});
    }
    {
        Model m = MassOnSpring();
        Scheme& s = m.AddScheme(0, 1, "Cofa");
        s.loads[2] = {1, 0, 0, 0, 0, 0};
        s.rows = {{0, 0}, {0.5, 1}, {0.5, 2}};
        cases.push_back({"times do not increase", m, ok, 6, "wierszu 3"});
    }
    {
        Model m = MassOnSpring();
        m.AddScheme(4, 0, "Grunt").loads[1] = {1, 0, 0, 0, 0, 0};
        cases.push_back({"kinematic", m, ok, 6, "Schemat 2 (Grunt)"});
    }
    {
        Model m = MassOnSpring();
        m.AddScheme(6, 0, "Cieplo").loads[2] = {20, 0, 0, 0, 0, 0};
        cases.push_back({"temperature", m, ok, 6, "Schemat 2 (Cieplo)"});
    }
    {
        Params p = ok;
        p.i[2] = Modal;
        p.i[13] = 1;
        cases.push_back(
            {"modal superposition with iterations", MassOnSpring(), p, 4, "superpozycja modalna"});
    }
    // A step of 3e38 s: ten of them end beyond single precision, whatever
    // the method; a single one is beyond the stable step of central
    // differences and beyond the modal recurrence's digits (omega dt of
    // 3e39), which gave no numbers (code 11) before.
    for (int method : {CentralDifferences, Newmark, Modal})
        cases.push_back(
            {"ten steps of 3e38 s", MassOnSpring(), Params::Dynamics(method, 3e38, 10, 1), 6, "r1 = 3e+38"});
    for (int method : {CentralDifferences, Modal})
        cases.push_back(
            {"one step of 3e38 s", MassOnSpring(), Params::Dynamics(method, 3e38, 1, 1), 6, "3e+38"});
    {
        Params p = Params::Dynamics(Modal, 3e38, 1, 1);
        p.r[4] = 0.3; // damped modes
        cases.push_back({"one damped step of 3e38 s", MassOnSpring(), p, 6, "r1 = 3e+38"});
    }
    for (const Case& c : cases) {
        const ModuleRun run = RunText(c.model.Text(), c.params);
        EXPECT_EQ(run.outcome.code, c.code) << c.what << ": " << run.outcome.message;
        EXPECT_NE(run.outcome.message.find(c.named), std::string::npos)
            << c.what << ": " << run.outcome.message;
        EXPECT_FALSE(run.resultsWritten) << c.what;
    }
    // 100,000 written steps of the cantilever take some 2 GB; say 1 GB is free.
    modul::SetDiskSpaceLimit(1e9);
    const ModuleRun full = RunText(Cantilever().Text(), Params::Dynamics(Newmark, 1e-4, 100000, 1));
    modul::SetDiskSpaceLimit(0);
    EXPECT_EQ(full.outcome.code, 9) << full.outcome.message;
    EXPECT_NE(full.outcome.message.find("Za mało miejsca na dysku"), std::string::npos)
        << full.outcome.message;
    EXPECT_FALSE(full.resultsWritten);
}

// Sets of a run far from t = 0 with a fine step keep names of their own:
// six significant digits read "10" for every one of them. A set's name and
// the run's reals carry a time to its digits: a step of 0.0015625 s (a
// 640th of a second) names set k "t = " k x 0.0015625 whole, where four
// decimals read "0.0016", 2.4 % of a step off, and the head's r1 reads back
// 0.0015625, not the three digits 0.00156.
TEST(Dynamics, SetNamesTellFineStepsApart) {
    struct Case {
        double start, dt;
        int steps;
        const char* first; // the first set's name
    };
    const Case cases[] = {{10, 5e-6, 4, "t = 10.000005 s"}, {0, 0.0015625, 7, "t = 0.0015625 s"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        Params p = Params::Dynamics(Newmark, c.dt, c.steps, 1);
        p.r[2] = c.start;
        const ModuleRun run = RunModel(MassOnSpring(), p);
        ASSERT_EQ(run.outcome.code, 0) << run.outcome.message;
        const auto& names = run.results.schemeNames;
        ASSERT_EQ(names.size(), size_t(c.steps));
        for (size_t k = 0; k < names.size(); ++k) {
            const std::string& name = names[k].second;
            const size_t at = name.find("t = ");
            ASSERT_NE(at, std::string::npos) << name;
            EXPECT_NEAR(std::stod(name.substr(at + 4)), c.start + c.dt * double(k + 1), 1e-12) << name;
        }
        EXPECT_NE(names[0].second.find(c.first), std::string::npos) << names[0].second;
        EXPECT_EQ(run.results.realParams[0], c.dt);
    }
}

// The initial accelerations of a consistent mass, M a = r, by the run's
// symmetric solver: a bar's consistent mass [2 1; 1 2] on two freedoms gives
// a = M^-1 r in closed form, and a freedom without mass, loaded or not, gets
// none. A lumped mass divides each load by its own mass.
TEST(Dynamics, InitialAccelerationsOfAConsistentMass) {
    modul::FreedomMap map;
    map.equations = 3;
    map.equation = {0, 1, 2, -1, -1, -1};
    map.owner = {0, 1, 2};
    // Upper triangle in compressed columns, the diagonal last in each.
    std::vector<Eigen::Triplet<double>> t = {{0, 0, 2}, {0, 1, 1}, {1, 1, 2}, {2, 2, 0}};
    modul::SparseMatrix mass(3, 3);
    mass.setFromTriplets(t.begin(), t.end());
    const Eigen::VectorXd r = Eigen::Vector3d(3, 0, 7);
    // [2 1; 1 2]^-1 = [2 -1; -1 2] / 3.
    const Eigen::VectorXd a = modul::InitialAccelerations(mass, map, r, false);
    EXPECT_NEAR(a[0], 2, 1e-14);
    EXPECT_NEAR(a[1], -1, 1e-14);
    EXPECT_EQ(a[2], 0);

    std::vector<Eigen::Triplet<double>> d = {{0, 0, 4}, {1, 1, 0.5}, {2, 2, 0}};
    modul::SparseMatrix lumped(3, 3);
    lumped.setFromTriplets(d.begin(), d.end());
    const Eigen::VectorXd b = modul::InitialAccelerations(lumped, map, r, true);
    EXPECT_EQ(b, Eigen::Vector3d(0.75, 0, 0));

    // A mass singular although no diagonal term is zero ([1 1; 1 1]) is
    // refused, never answered with accelerations that do not balance.
    std::vector<Eigen::Triplet<double>> s = {{0, 0, 1}, {0, 1, 1}, {1, 1, 1}, {2, 2, 0}};
    modul::SparseMatrix singular(3, 3);
    singular.setFromTriplets(s.begin(), s.end());
    try {
        modul::InitialAccelerations(singular, map, r, false);
        ADD_FAILURE() << "a singular mass gave accelerations";
    } catch (const modul::ModuleError& e) {
        EXPECT_EQ(e.Code(), modul::CodeMechanism);
    }
}
