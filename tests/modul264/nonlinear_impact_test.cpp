// Nonlinear dynamics at an impact: central differences stop in the step a
// stiff contact closes when the step is above its limit, and go on below
// it; a freedom with neither mass nor stiffness is a mechanism by either
// method; the energy balance of a coarse Newmark impact is the error of the
// state it reaches, worked out here from the written displacements and
// velocities (not the work the elements' forces summed).

#include "module_fixture.h"

#include <cmath>
#include <regex>

using namespace testziv;

namespace {

constexpr std::array<int, 6> Fixed = {1, 1, 1, 1, 1, 1};
constexpr int CentralDifferences = 1, Newmark = 4;

Params Dynamics(int method, double dt, int steps, int every) {
    Params p = Params::NonlinearDynamics(method, dt, steps, every);
    p.i[16] = 1;
    return p;
}

// A vertical rod (corotational truss moving freely, axial stiffness
// `rod`, masses m/2 at its ends) falling at v0 onto a fixed plate at z = 0,
// its lower end `a` a CONTACT node of penalty k, `gap` above it.
struct Drop {
    Model m;
    int a = 0, b = 0;
};

Drop FallingRod(double rod, double k, double mass, double v0, double gap) {
    Drop d;
    Model& p = d.m;
    const int mat = p.AddMaterial(rod * 1e4, 0.3); // A = 1e-4, L = 1
    d.a = p.AddNode(0, 0, gap);
    d.b = p.AddNode(0, 0, gap + 1);
    p.Truss(d.a, d.b, mat, 1e-4);
    p.elements.back().attribute = NonlinearWord({1, 2});
    p.nonlinear.push_back({EntryKind::Geometrical, {}});
    p.nonlinear.push_back({EntryKind::FreeMoving, {}});
    std::array<double, 10> contact{};
    contact[0] = 1, contact[1] = k;
    p.nonlinear.push_back({EntryKind::Contact, contact});
    p.groupNames = {"plyta"};
    int corner[4];
    const double xy[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int i = 0; i < 4; ++i)
        corner[i] = p.AddNode(xy[i][0], xy[i][1], 0, Fixed);
    Element plate;
    plate.type = modul::QUSHELL;
    plate.materialWord = MaterialWord(mat);
    plate.nodes = {corner[0], corner[1], corner[2], corner[3]};
    plate.value = {0.1, 0, 0, 0, 0, 0};
    plate.groups = "##" + std::string(254, '-');
    p.Add(plate);
    Element c;
    c.type = modul::CONTACT;
    c.nodes = {d.a};
    c.attribute = NonlinearWord({3});
    p.Add(c);
    p.AddScheme(1, 0, "Masa").loads[d.a] = {mass / 2, mass / 2, mass / 2, 0, 0, 0};
    p.schemes.back().loads[d.b] = {mass / 2, mass / 2, mass / 2, 0, 0, 0};
    for (int node : {d.a, d.b})
        p.initial[1][node] = {0, 0, -v0, 0, 0, 0};
    return d;
}

// The numbers of the last energy line of the log ("t = ... balance ... J").
std::vector<double> LastEnergyLine(const std::string& log) {
    std::vector<double> v;
    std::istringstream in(log);
    const std::regex number(R"([-+]?[0-9]+(\.[0-9]*)?([eE][-+]?[0-9]+)?)");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("t = ", 0) != 0) continue;
        v.clear();
        for (auto it = std::sregex_iterator(line.begin(), line.end(), number); it != std::sregex_iterator();
             ++it)
            v.push_back(std::stod(it->str()));
    }
    return v;
}

// The energy of the drop's state in written set `set`, worked out from its
// displacements and velocities: the kinetic energy of the two masses m/2,
// the rod's ½ EA (l - L)² / L and the contact's ½ k g² of its penetration.
double StateEnergy(const Drop& d, const testwyn::Results& res, int set, double rod, double k, double mass,
                   double gap) {
    double kinetic = 0, chord[3];
    for (int node : {d.a, d.b})
        for (int c = 0; c < 3; ++c)
            kinetic += 0.25 * mass *
                       std::pow(res.velocities[static_cast<size_t>(set)][static_cast<size_t>(node - 1)]
                                              [static_cast<size_t>(c)],
                                2);
    for (int c = 0; c < 3; ++c)
        chord[c] = (c == 2 ? 1.0 : 0.0) + res.Disp(set, d.b, c) - res.Disp(set, d.a, c);
    const double l = std::sqrt(chord[0] * chord[0] + chord[1] * chord[1] + chord[2] * chord[2]);
    const double depth = std::max(0.0, -(gap + res.Disp(set, d.a, 2)));
    return kinetic + 0.5 * rod * (l - 1) * (l - 1) + 0.5 * k * depth * depth;
}

} // namespace

// The rod (m = 2 kg, rod 2000 N/m, so its own limit step is 2 / sqrt(4000)
// = 31.6 ms) falls at 1 m/s from 0.1 m onto a contact of 2e5 N/m: the
// contact node (1 kg) limits the step to 2 / sqrt(2e5) = 4.47 ms. At 6 ms
// the run stops with code 8 in the step the contact closes (t = 0.1 s
// within two steps), naming the time and the element, and writes the sets
// of the steps before it; at 3 ms it goes on,
// and the rod leaves with about the energy it had.
TEST(NonlinearImpact, CentralDifferencesStopWhenAStiffContactCloses) {
    const double mass = 2, v0 = 1, gap = 0.1, k = 2e5;
    const Drop d = FallingRod(2000, k, mass, v0, gap);
    for (double dt : {0.006, 0.003}) {
        const int steps = static_cast<int>(0.3 / dt);
        const ModuleRun r = RunText(d.m.Text(), Dynamics(CentralDifferences, dt, steps, 1));
        if (dt > 2 / std::sqrt(k / (mass / 2))) {
            ASSERT_EQ(r.outcome.code, 8) << r.outcome.message;
            std::smatch t;
            ASSERT_TRUE(std::regex_search(r.outcome.message, t, std::regex(R"(at t = ([0-9.eE+-]+) s)")))
                << r.outcome.message;
            EXPECT_GE(std::stod(t[1]), gap / v0 - dt) << r.outcome.message;
            EXPECT_LE(std::stod(t[1]), gap / v0 + 2 * dt) << r.outcome.message;
            EXPECT_NE(r.outcome.message.find("element 3"), std::string::npos) << r.outcome.message;
            // The steps before the contact closed are written (they were
            // dropped back to the last periodic check of the tangent, here
            // the start: no set at all).
            EXPECT_TRUE(r.resultsWritten);
            std::smatch n;
            ASSERT_TRUE(std::regex_search(r.outcome.message, n, std::regex(R"(; ([0-9]+) result sets)")))
                << r.outcome.message;
            EXPECT_GE(std::stoi(n[1]), static_cast<int>((gap / v0 - dt) / dt) - 1) << r.outcome.message;
            continue;
        }
        ASSERT_EQ(r.outcome.code, 0) << r.outcome.message;
        const auto& v = r.results.velocities.back();
        double kinetic = 0;
        for (int node : {d.a, d.b})
            for (int c = 0; c < 3; ++c)
                kinetic +=
                    0.25 * mass * std::pow(v[static_cast<size_t>(node - 1)][static_cast<size_t>(c)], 2);
        // At 2/3 of the contact's limit the penalty contact gains some 12 %
        // (an unstable step multiplies the energy many times over).
        EXPECT_LT(kinetic, 1.25 * 0.5 * mass * v0 * v0);
        EXPECT_GT(r.results.Disp(steps - 1, d.b, 2), -gap); // it has risen again
    }
}

// A node left to move freely (its bar's entry is "Ruch swobodny") with no
// mass: its directions across the bar have neither mass nor stiffness.
// Newmark's factor refuses it as a mechanism, and so do central
// differences, naming the node.
TEST(NonlinearImpact, FreedomWithoutMassOrStiffnessIsAMechanism) {
    Model p;
    const int mat = p.AddMaterial(210e9, 0.3);
    const int a = p.AddNode(0, 0, 0, Fixed), b = p.AddNode(1, 0, 0);
    p.Truss(a, b, mat, 1e-4);
    p.elements.back().attribute = NonlinearWord({1, 2});
    p.nonlinear.push_back({EntryKind::Geometrical, {}});
    p.nonlinear.push_back({EntryKind::FreeMoving, {}});
    // A mass elsewhere, on a spring: the model has mass, node 2 none.
    const int c = p.AddNode(0, 1, 0, {1, 0, 1, 1, 1, 1});
    Element spring;
    spring.type = modul::SPRING;
    spring.materialWord = MaterialWord(mat);
    spring.nodes = {a, c};
    spring.value = {1e-4, 0, 0, 0, 0, 0};
    p.Add(spring);
    p.AddScheme(1, 0, "Masa").loads[c] = {1, 1, 1, 0, 0, 0};
    p.AddScheme(0, 0, "Ciezar").loads[b] = {0, 0, -10, 0, 0, 0};
    for (int method : {Newmark, CentralDifferences}) {
        const ModuleRun r = RunText(p.Text(), Dynamics(method, 1e-4, 10, 1));
        EXPECT_EQ(r.outcome.code, 7) << method << ": " << r.outcome.message;
        EXPECT_NE(r.outcome.message.find("a mechanism: node 2 in direction"), std::string::npos)
            << method << ": " << r.outcome.message;
    }
}

// Newmark with a coarse step (contact time pi sqrt(1 kg / 2e5) = 7 ms,
// step 5 ms) on the same drop with a stiff rod: the log's balance at the
// end is the energy the integration created, T + E - T0, T from the
// written velocities and E = ½ EA (l - L)² / L of the rod and ½ k g² of
// the contact from the written displacements.
TEST(NonlinearImpact, NewmarkBalanceIsTheErrorOfTheStateReached) {
    const double mass = 2, v0 = 1, gap = 0.01, k = 2e5, rod = 2e7;
    const Drop d = FallingRod(rod, k, mass, v0, gap);
    const double dt = 0.005;
    const int steps = 12;
    const LoggedRun r = RunLogged(d.m, Dynamics(Newmark, dt, steps, 1));
    ASSERT_EQ(r.run.outcome.code, 0) << r.run.outcome.message;
    const auto& res = r.run.results;
    const int last = steps - 1;
    const double kinetic = StateEnergy(d, res, last, 0, 0, mass, gap);
    const double stored = StateEnergy(d, res, last, rod, k, mass, gap) - kinetic;
    const double created = kinetic + stored - 0.5 * mass * v0 * v0;
    const std::vector<double> line = LastEnergyLine(r.log);
    ASSERT_GE(line.size(), 8u);
    EXPECT_NEAR(line[3], stored, 1e-4 + 1e-3 * stored);              // the elastic energy
    EXPECT_NEAR(line[7], created, 1e-3 + 1e-3 * std::fabs(created)); // the balance
}

// A corotational cantilever (BEAM-3D with "Geometryczna") under a tip load
// P, released from rest with critical damping, settles at the deflection
// P L³ / 3EI (small: 1/1300 of L); the elastic energy the log gives then is
// the energy its deformation stores, ½ P² L³ / 3EI.
TEST(NonlinearImpact, CorotationalBeamStoresTheEnergyOfItsDeformation) {
    const double L = 2, a = 0.1, E = 210e9, I = a * a * a * a / 12, P = 1000, mass = 100;
    const double k = 3 * E * I / (L * L * L), omega = std::sqrt(k / mass);
    Model m;
    const int mat = m.AddMaterial(E, 0.3);
    const int n1 = m.AddNode(0, 0, 0, Fixed), n2 = m.AddNode(L, 0, 0), n3 = m.AddNode(0, 1, 0, Fixed);
    m.Beam(n1, n2, n3, mat, a * a, 0.1406 * a * a * a * a, I, I);
    m.elements.back().attribute = NonlinearWord({1});
    m.nonlinear.push_back({EntryKind::Geometrical, {}});
    m.AddScheme(1, 0, "Masa").loads[n2] = {mass, mass, mass, 0, 0, 0};
    m.AddScheme(0, 0, "P").loads[n2] = {0, 0, -P, 0, 0, 0};
    const double dt = 2 * 3.14159265358979 / omega / 40;
    Params p = Dynamics(Newmark, dt, 400, 400);
    p.r[3] = 2 * omega;
    const LoggedRun r = RunLogged(m, p);
    ASSERT_EQ(r.run.outcome.code, 0) << r.run.outcome.message;
    EXPECT_NEAR(r.run.results.Disp(0, n2, 2), -P / k, 2e-3 * P / k);
    const std::vector<double> line = LastEnergyLine(r.log);
    ASSERT_GE(line.size(), 8u);
    EXPECT_NEAR(line[3], 0.5 * P * P / k, 2e-3 * 0.5 * P * P / k);
}

// The soft rod of the first test dropped from 0.01 m at 1 m/s onto the
// contact of 2e5 N/m, to t = 0.2 s: an elastic impact keeps its energy, ½ m
// v0² = 1 J. At a fine step either method ends with that energy within 5 %
// (the state's energy worked out from the results) and "Analysis OK".
// Central differences at 0.95 of the contact's stable step and Newmark at
// 5 ms (the contact lasts 7 ms) end far from it: the run still writes its
// results, but the status line warns that the energy balance is off,
// naming it (the rebound was at 0.51 and 1.11 of the entry speed, and the
// status said "Analysis OK").
TEST(NonlinearImpact, CoarseStepThatSpoilsTheImpactIsAWarning) {
    const double mass = 2, v0 = 1, gap = 0.01, k = 2e5, rod = 2000;
    const double energy = 0.5 * mass * v0 * v0, contactLimit = 2 / std::sqrt(k / (mass / 2));
    const Drop d = FallingRod(rod, k, mass, v0, gap);
    struct Case {
        int method;
        double dt;
        bool spoilt;
    };
    for (const Case c : {Case{CentralDifferences, 0.05 * contactLimit, false},
                         Case{CentralDifferences, 0.95 * contactLimit, true}, Case{Newmark, 2e-4, false},
                         Case{Newmark, 5e-3, true}}) {
        SCOPED_TRACE(std::string(c.method == Newmark ? "Newmark" : "central differences") + " at " +
                     std::to_string(c.dt) + " s");
        const int steps = static_cast<int>(0.2 / c.dt);
        Params p = Dynamics(c.method, c.dt, steps, steps);
        const ModuleRun r = RunText(d.m.Text(), p);
        ASSERT_EQ(r.outcome.code, 0) << r.outcome.message;
        ASSERT_EQ(r.results.displacements.size(), 1u);
        EXPECT_GT(r.results.Disp(0, d.a, 2), -gap); // it has risen again
        const double error = StateEnergy(d, r.results, 0, rod, k, mass, gap) / energy - 1;
        if (!c.spoilt) {
            EXPECT_LT(std::fabs(error), 0.05);
            EXPECT_EQ(r.outcome.message, "Analysis OK");
            continue;
        }
        EXPECT_GT(std::fabs(error), 0.05);
        EXPECT_EQ(r.outcome.message.rfind("Warning: the energy balance is off by ", 0), 0u)
            << r.outcome.message;
        EXPECT_NE(r.outcome.message.find("the time step r1 = "), std::string::npos) << r.outcome.message;
        // In Polish too.
        p.i[16] = 0;
        const ModuleRun pl = RunText(d.m.Text(), p);
        EXPECT_EQ(pl.outcome.message.rfind("Uwaga: bilans energii odbiega o ", 0), 0u) << pl.outcome.message;
    }
}
