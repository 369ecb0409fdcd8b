// Nonlinear dynamics against closed forms and integrations written here: a
// large-swing pendulum (its period by the complete elliptic integral, its
// energy), a bar rebounding from a contact zone (a mass on the penalty
// spring), central differences against Newmark on a frame with P-Delta,
// elastic and with yielding beam ends, the stable step of central
// differences as the structure stiffens, and an elastic-perfectly plastic
// oscillator under a sine load with the log's split of its internal work.

#include "module_fixture.h"

#include <algorithm>
#include <cmath>
#include <regex>

using namespace testziv;

namespace {

constexpr std::array<int, 6> Fixed = {1, 1, 1, 1, 1, 1};
constexpr double Pi = 3.14159265358979323846, G = 9.81;
constexpr int CentralDifferences = 1, Newmark = 4;

// A spring of stiffness k along X (element 18 naming nonlinear entry 1)
// from a fixed node to a node free only along X, added to p; the free
// node's number.
int OneSpring(Model& p, double k) {
    const int mat = p.AddMaterial(k, 0.3);
    const int a = p.AddNode(0, 0, 0, Fixed), b = p.AddNode(1, 0, 0, {0, 1, 1, 1, 1, 1});
    Element s;
    s.type = modul::SPRING;
    s.attribute = NonlinearWord({1});
    s.materialWord = MaterialWord(mat);
    s.nodes = {a, b};
    s.value = {1, 0, 0, 0, 0, 0};
    p.Add(s);
    return b;
}

// The complete elliptic integral of the first kind by the arithmetic-
// geometric mean.
double EllipticK(double k) {
    double a = 1, b = std::sqrt(1 - k * k);
    for (int i = 0; i < 40; ++i) {
        const double m = 0.5 * (a + b);
        b = std::sqrt(a * b);
        a = m;
    }
    return Pi / (2 * a);
}

// A rigid rod (TRUS-3D of the entries `word` names) of length L from the
// fixed node 1 to node 2, horizontal along X, a point mass m at node 2
// under gravity along -Z.
Model Pendulum(double L, double m, int word) {
    Model p;
    const int mat = p.AddMaterial(210e9, 0.3);
    const int a = p.AddNode(0, 0, 0, Fixed), b = p.AddNode(L, 0, 0);
    p.Truss(a, b, mat, 1e-4);
    p.elements.back().attribute = word;
    p.nonlinear.push_back({EntryKind::Geometrical, {}});
    p.nonlinear.push_back({EntryKind::FreeMoving, {}});
    p.AddScheme(1, 0, "Masa").loads[b] = {m, m, m, 0, 0, 0};
    p.AddScheme(0, 0, "Ciezar").loads[b] = {0, 0, -m * G, 0, 0, 0};
    return p;
}

} // namespace

// Released from 90 degrees the pendulum swings with the period
// 4 sqrt(L/g) K(sin 45 deg); Newmark keeps its energy m v^2 / 2 + m g z
// (0 at the start) within 0.1 % of m g L over ten swings.
TEST(NonlinearDynamics, LargeSwingPendulumPeriodAndEnergy) {
    const double L = 1, m = 2, dt = 0.005;
    const double period = 4 * std::sqrt(L / G) * EllipticK(std::sin(Pi / 4));
    const int steps = static_cast<int>(10.2 * period / dt);
    const ModuleRun run =
        RunModel(Pendulum(L, m, NonlinearWord({1, 2})), Params::NonlinearDynamics(Newmark, dt, steps, 1));
    const auto& r = run.results;
    ASSERT_EQ(r.displacements.size(), static_cast<size_t>(steps));
    std::vector<double> crossings; // the bob passing the bottom towards -X
    double worst = 0;
    for (int k = 0; k < steps; ++k) {
        const double x = L + r.Disp(k, 2, 0), z = r.Disp(k, 2, 2);
        const auto& v = r.velocities[static_cast<size_t>(k)][1];
        const double energy = 0.5 * m * (v[0] * v[0] + v[1] * v[1] + v[2] * v[2]) + m * G * z;
        worst = std::max(worst, std::fabs(energy) / (m * G * L));
        EXPECT_NEAR(std::hypot(x, z), L, 1e-4 * L) << k;
        if (k > 0) {
            const double x0 = L + r.Disp(k - 1, 2, 0);
            if (x0 > 0 && x <= 0) crossings.push_back(dt * (k + x0 / (x0 - x)));
        }
    }
    EXPECT_LT(worst, 1e-3);
    ASSERT_GE(crossings.size(), 10u);
    const double measured =
        (crossings.back() - crossings.front()) / static_cast<double>(crossings.size() - 1);
    EXPECT_NEAR(measured, period, 0.005 * period);
}

// Without its free-motion entry the rod's free end is a direction no
// element stiffens under a load: a mechanism, as in every analysis.
TEST(NonlinearDynamics, PendulumWithoutFreeMotionEntryIsMechanism) {
    const ModuleRun run = RunText(Pendulum(1, 2, 1).Text(), Params::NonlinearDynamics(Newmark, 0.005, 10, 1));
    EXPECT_EQ(run.outcome.code, 7) << run.outcome.message;
}

// A vertical rod (masses m/2 at its ends) falling at v0 onto a fixed plate,
// its lower end a CONTACT node of penalty k: a mass m on a spring k, in
// contact for pi sqrt(m / k) and leaving at v0. By both methods.
TEST(NonlinearDynamics, FallingRodReboundsFromContactZone) {
    const double m = 2, k = 2e5, v0 = 1, gap = 0.01, dt = 2e-5;
    const double contact = Pi * std::sqrt(m / k), start = gap / v0;
    for (int method : {Newmark, CentralDifferences}) {
        Model p;
        const int mat = p.AddMaterial(210e9, 0.3);
        const int a = p.AddNode(0, 0, gap), b = p.AddNode(0, 0, gap + 1);
        p.Truss(a, b, mat, 1e-3); // E A / L = 1000 k
        p.elements.back().attribute = NonlinearWord({1, 2});
        p.nonlinear.push_back({EntryKind::Geometrical, {}});
        p.nonlinear.push_back({EntryKind::FreeMoving, {}});
        p.nonlinear.push_back({EntryKind::Contact, Cells({1, k})});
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
        c.nodes = {a};
        c.attribute = NonlinearWord({3});
        p.Add(c);
        p.AddScheme(1, 0, "Masa").loads[a] = {m / 2, m / 2, m / 2, 0, 0, 0};
        p.schemes.back().loads[b] = {m / 2, m / 2, m / 2, 0, 0, 0};
        for (int node : {a, b})
            p.initial[1][node] = {0, 0, -v0, 0, 0, 0};
        const int steps = static_cast<int>((start + contact + 0.01) / dt);
        const ModuleRun run = RunModel(p, Params::NonlinearDynamics(method, dt, steps, 1));
        const auto& r = run.results;
        ASSERT_EQ(r.displacements.size(), static_cast<size_t>(steps)) << method;
        // Contact: the lower end below the plate.
        double first = -1, last = -1;
        for (int s = 0; s < steps; ++s)
            if (gap + r.Disp(s, a, 2) < 0) {
                if (first < 0) first = dt * (s + 1);
                last = dt * (s + 1);
            }
        EXPECT_NEAR(last - first + dt, contact, 0.02 * contact) << method;
        EXPECT_NEAR(first, start, 2 * dt) << method;
        // Leaving: the centre of mass moves up at v0.
        const auto& v = r.velocities.back();
        EXPECT_NEAR(0.5 * (v[static_cast<size_t>(a - 1)][2] + v[static_cast<size_t>(b - 1)][2]), v0,
                    0.02 * v0)
            << method;
    }
}

// A mass on a spring that stiffens tenfold past its first strain, under a
// load applied suddenly: central differences refuse a step above 2 / omega
// of the initial stiffness (code 6), stop with code 8 naming the time when
// the stretched spring makes the step unstable, and below the stiff limit
// reach the peak the energy balance gives: P u = the curve's work to u.
TEST(NonlinearDynamics, CentralDifferencesStopWhenStructureStiffens) {
    const double k0 = 1000, k1 = 1e5, e1 = 0.01, m = 10, P = 200;
    Model p;
    const int b = OneSpring(p, k0);
    p.nonlinear.push_back({EntryKind::SpringStiffness, Cells({k0, k1, e1})});
    p.AddScheme(1, 0, "Masa").loads[b] = {m, m, m, 0, 0, 0};
    p.AddScheme(0, 0, "Nagle").loads[b] = {P, 0, 0, 0, 0, 0};
    struct Case {
        double dt;
        int code;
    };
    // Stable limits: 2 / sqrt(k0 / m) = 0.2 s, 2 / sqrt(k1 / m) = 0.02 s.
    for (const Case& c : {Case{0.25, 6}, Case{0.05, 8}, Case{0.002, 0}}) {
        const ModuleRun run = RunText(p.Text(), Params::NonlinearDynamics(CentralDifferences, c.dt, 250, 1));
        EXPECT_EQ(run.outcome.code, c.code) << c.dt << ": " << run.outcome.message;
        if (c.code == 8) {
            EXPECT_NE(run.outcome.message.find("t = "), std::string::npos) << run.outcome.message;
        }
        if (c.code != 0) continue;
        // P u = k0 e1^2 / 2 + k0 e1 (u - e1) + k1 (u - e1)^2 / 2.
        const double x =
            (P - k0 * e1 + std::sqrt(std::pow(P - k0 * e1, 2) + 2 * k1 * (P * e1 - k0 * e1 * e1 / 2))) / k1;
        double top = 0;
        for (size_t k = 0; k < run.results.displacements.size(); ++k)
            top = std::max(top, run.results.Disp(static_cast<int>(k), b, 0));
        EXPECT_NEAR(top, e1 + x, 0.01 * (e1 + x));
    }
}

// The energies of a written step as the log gives them.
struct EnergyLine {
    double t, kinetic, internal, elastic, dissipated, damping, external, balance;
};

std::vector<EnergyLine> EnergyLines(const std::string& log) {
    std::vector<EnergyLine> lines;
    std::istringstream in(log);
    // A Polish log writes the decimal comma.
    const std::regex number(R"([-+]?[0-9]+([.,][0-9]+)?([eE][-+]?[0-9]+)?)");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("t = ", 0) != 0) continue;
        std::vector<double> v;
        for (auto it = std::sregex_iterator(line.begin(), line.end(), number); it != std::sregex_iterator();
             ++it) {
            std::string n = it->str();
            std::replace(n.begin(), n.end(), ',', '.');
            v.push_back(std::stod(n));
        }
        if (v.size() >= 8) lines.push_back({v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]});
    }
    return lines;
}

// The portal of the P-Delta tests: columns 3 m high with P-Delta, a beam
// 4 m long of a square section 0.1 m across, the tops held in the frame's
// plane and given 1 t each; gravity 200 kN a top raised over 0.2 s, then a
// lateral pulse of 50 kN on the left top between 0.3 and 0.33 s. With fy
// above 0 the beam is a fibre beam yielding at fy (von Mises, both senses).
struct PulsedPortal {
    Model m;
    int t1 = 0;
};

PulsedPortal MakePulsedPortal(double fy) {
    const double H = 3, B = 4, A = 0.01, J = 1e-5, side = 0.1;
    PulsedPortal portal;
    Model& p = portal.m;
    const int mat = p.AddMaterial(210e9, 0.3);
    const std::array<int, 6> planar = {0, 1, 0, 1, 0, 1};
    const int f1 = p.AddNode(0, 0, 0, Fixed), f2 = p.AddNode(B, 0, 0, Fixed);
    const int t1 = p.AddNode(0, 0, H, planar), t2 = p.AddNode(B, 0, H, planar);
    const int orient = p.AddNode(0, 1, 0, Fixed);
    p.Beam(f1, t1, orient, mat, A, J, J, J);
    p.elements.back().attribute = NonlinearWord({1});
    p.Beam(f2, t2, orient, mat, A, J, J, J);
    p.elements.back().attribute = NonlinearWord({1});
    const double Ib = side * side * side * side / 12;
    const int beam = p.Beam(t1, t2, orient, mat, side * side, 0.1406 * side * side * side * side, Ib, Ib);
    p.nonlinear.push_back({EntryKind::PDelta, {}});
    if (fy > 0) {
        p.elements.back().attribute = NonlinearWord({2});
        p.nonlinear.push_back({EntryKind::Physical, Cells({-3, -7, fy})}); // both senses, von Mises
        p.after = "    1\r\n    3  1.000000E-03  Rectangular 0,1x0,1\r\n    1\r\n" + I(beam, 5) + "    3\r\n";
    }
    p.AddScheme(1, 0, "Masa").loads[t1] = {1000, 1000, 1000, 0, 0, 0};
    p.schemes.back().loads[t2] = {1000, 1000, 1000, 0, 0, 0};
    Scheme& vertical = p.AddScheme(0, 0, "Pion");
    vertical.loads[t1] = vertical.loads[t2] = {0, 0, -2e5, 0, 0, 0};
    vertical.rows = {{0, 0}, {0.2, 1}, {10, 1}};
    Scheme& pulse = p.AddScheme(0, 0, "Impuls");
    pulse.loads[t1] = {5e4, 0, 0, 0, 0, 0};
    pulse.rows = {{0, 0}, {0.3, 0}, {0.315, 1}, {0.33, 0}};
    portal.t1 = t1;
    return portal;
}

// A portal frame whose columns have P-Delta, under a vertical load raised
// over 0.2 s and a short lateral pulse: central differences and Newmark
// give the same sway within 2 % of its peak. In the second case the beam is
// a fibre beam of a square section yielding at fy: the pulse yields its
// ends and the frame swings on about a permanent sway (the middle of its
// free swing), which both methods give within 0.2 % of the peak, as they
// give the peak within 2 % and the work the hinges dissipated within 2 %;
// the elastic frame swings about 0 and dissipates nothing. The two frames
// are tests of their own, so that CTest runs them side by side.
struct PDeltaFrame : ::testing::TestWithParam<bool> {};

TEST_P(PDeltaFrame, CentralDifferencesAndNewmarkAgree) {
    const bool hinge = GetParam();
    const double dt = 2e-4;
    const PulsedPortal portal = MakePulsedPortal(hinge ? 40e6 : 0);
    const Model& p = portal.m;
    const int t1 = portal.t1;
    const int steps = 5000, written = steps / 10;
    const LoggedRun loggedNm = RunLogged(p, Params::NonlinearDynamics(Newmark, dt, steps, 10));
    const LoggedRun loggedCd = RunLogged(p, Params::NonlinearDynamics(CentralDifferences, dt, steps, 10));
    const ModuleRun &nm = loggedNm.run, &cd = loggedCd.run;
    const std::string &logNm = loggedNm.log, &logCd = loggedCd.log;
    ASSERT_EQ(nm.outcome.code, 0) << nm.outcome.message;
    ASSERT_EQ(cd.outcome.code, 0) << cd.outcome.message;
    ASSERT_EQ(nm.results.displacements.size(), static_cast<size_t>(written));
    ASSERT_EQ(cd.results.displacements.size(), static_cast<size_t>(written));
    double peak = 0, worst = 0, peakCd = 0;
    for (int k = 0; k < written; ++k) {
        peak = std::max(peak, std::fabs(nm.results.Disp(k, t1, 0)));
        peakCd = std::max(peakCd, std::fabs(cd.results.Disp(k, t1, 0)));
        worst = std::max(worst, std::fabs(nm.results.Disp(k, t1, 0) - cd.results.Disp(k, t1, 0)));
    }
    EXPECT_GT(peak, 1e-3);
    EXPECT_LT(worst, 0.02 * peak);
    EXPECT_NEAR(peakCd, peak, 0.02 * peak);
    // The permanent sway: the middle of the free swing over the last
    // 0.5 s (undamped, it swings about it between equal extremes).
    auto permanent = [&](const ModuleRun& r) {
        double low = INFINITY, high = -INFINITY;
        for (int k = written - static_cast<int>(0.5 / (10 * dt)); k < written; ++k) {
            low = std::min(low, r.results.Disp(k, t1, 0));
            high = std::max(high, r.results.Disp(k, t1, 0));
        }
        return 0.5 * (low + high);
    };
    const double setNm = permanent(nm), setCd = permanent(cd);
    EXPECT_NEAR(setCd, setNm, 0.002 * peak);
    // The work the hinges dissipated, by both methods.
    const std::vector<EnergyLine> energyNm = EnergyLines(logNm), energyCd = EnergyLines(logCd);
    ASSERT_EQ(energyNm.size(), static_cast<size_t>(written));
    ASSERT_EQ(energyCd.size(), static_cast<size_t>(written));
    // In the model's force and length units, which the module does not
    // know (kN·m here): never called joules.
    EXPECT_NE(logNm.find("[siła × długość modelu]"), std::string::npos);
    EXPECT_EQ(logNm.find(" J,"), std::string::npos);
    const double dissipated = energyNm.back().dissipated;
    if (hinge) {
        EXPECT_GT(dissipated, 0.1 * energyNm.back().external);
        EXPECT_NEAR(energyCd.back().dissipated, dissipated, 0.02 * dissipated);
    } else {
        EXPECT_EQ(dissipated, 0);
        EXPECT_EQ(energyCd.back().dissipated, 0);
        EXPECT_LT(std::fabs(setNm), 0.001 * peak);
    }
}

INSTANTIATE_TEST_SUITE_P(NonlinearDynamics, PDeltaFrame, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "PlasticHinges" : "Elastic");
                         });

// The same frame with hinges of a low yield stress (the pulse drives them
// far past yield and back) by Newmark, up to just past the pulse's peak
// sway: every step converges, and the work the hinges dissipate never
// exceeds the work the loads did and the log's energies balance, which a
// fibre state blown up by a section iteration that did not converge breaks.
TEST(NonlinearDynamics, FibreHingesFarPastYieldKeepEnergyBalance) {
    const Model p = MakePulsedPortal(15e6).m;
    const LoggedRun logged = RunLogged(p, Params::NonlinearDynamics(Newmark, 2e-4, 3100, 50));
    const ModuleRun& run = logged.run;
    const std::string& log = logged.log;
    ASSERT_EQ(run.outcome.code, 0) << run.outcome.message;
    const std::vector<EnergyLine> energy = EnergyLines(log);
    ASSERT_FALSE(energy.empty());
    double top = 0;
    for (const EnergyLine& e : energy) {
        top = std::max(top, e.external);
        EXPECT_LE(e.dissipated, 1.001 * top) << e.t;
        EXPECT_LE(std::fabs(e.balance), 0.01 * top) << e.t;
    }
    EXPECT_GT(energy.back().dissipated, 0.1 * energy.back().external);
}

// An elastic-perfectly plastic spring (yield force Fy) with a mass under a
// sine load of amplitude 1.5 Fy for two periods, then swinging freely about
// its permanent set: the displacement history against Newmark's average
// acceleration of the same oscillator at a step forty times finer, the
// spring's force clipped at Fy (return mapping), the load linear between the
// same rows as the module's. The log's energies against the same
// integration: the dissipated work is Fy times the accumulated plastic slip,
// the stored energy k (u - up)^2 / 2, never above Fy^2 / (2 k) and equal to
// it while the spring yields. With a yield force out of reach the spring
// stays elastic and dissipates nothing.
TEST(NonlinearDynamics, ElasticPlasticOscillatorUnderSineLoad) {
    const double k = 1000, m = 10, f0 = 7.5, w = 6, dt = 1e-3;
    const int steps = 4000;
    for (const double fy : {5.0, 1e4}) {
        SCOPED_TRACE(fy);
        const bool yields = fy < f0;
        Model p;
        const int b = OneSpring(p, k);
        p.nonlinear.push_back({EntryKind::Physical, Cells({-3, -1, fy})}); // both senses, sigma x, yield Fy
        p.AddScheme(1, 0, "Masa").loads[b] = {m, m, m, 0, 0, 0};
        Scheme& load = p.AddScheme(0, 0, "Sinus");
        load.loads[b] = {f0, 0, 0, 0, 0, 0};
        const double end = 2 * 2 * Pi / w;
        for (int i = 0; i <= 400; ++i)
            load.rows.push_back({end * i / 400, std::sin(w * end * i / 400)});
        load.rows.push_back({end + 0.001, 0});
        const LoggedRun logged = RunLogged(p, Params::NonlinearDynamics(Newmark, dt, steps, 10));
        const ModuleRun& run = logged.run;
        const std::string& log = logged.log;
        ASSERT_EQ(run.outcome.code, 0) << run.outcome.message;

        auto force = [&](double t) {
            const auto& r = load.rows;
            if (t >= r.back()[0]) return 0.0;
            size_t i = 1;
            while (r[i][0] < t)
                ++i;
            return f0 * (r[i - 1][1] + (r[i][1] - r[i - 1][1]) * (t - r[i - 1][0]) / (r[i][0] - r[i - 1][0]));
        };
        const double h = dt / 40;
        double u = 0, v = 0, acc = 0, up = 0, slip = 0; // up: the plastic displacement
        struct Written {
            double u, slip, stored;
            bool yielding;
        };
        std::vector<Written> reference;
        for (int i = 1; i <= steps * 40; ++i) {
            const double t = h * i;
            // Newton on u: m a(u) + r(u) = f(t), r(u) = k (u - up) clipped.
            double x = u, r = 0, tangent = k, upTrial = up;
            for (int it = 0; it < 50; ++it) {
                r = k * (x - up);
                upTrial = up;
                tangent = k;
                if (std::fabs(r) > fy) {
                    upTrial = x - std::copysign(fy, r) / k;
                    r = std::copysign(fy, r);
                    tangent = 0;
                }
                const double a1 = 4 / (h * h) * (x - u) - 4 / h * v - acc;
                const double res = force(t) - m * a1 - r;
                if (std::fabs(res) < 1e-12 * f0) break;
                x += res / (m * 4 / (h * h) + tangent);
            }
            const double a1 = 4 / (h * h) * (x - u) - 4 / h * v - acc;
            v += h / 2 * (acc + a1);
            slip += std::fabs(upTrial - up);
            const bool yielding = upTrial != up;
            acc = a1, u = x, up = upTrial;
            if (i % 400 == 0) reference.push_back({u, slip, 0.5 * k * (u - up) * (u - up), yielding});
        }
        ASSERT_EQ(run.results.displacements.size(), reference.size());
        double peak = 0, worst = 0;
        for (size_t i = 0; i < reference.size(); ++i) {
            peak = std::max(peak, std::fabs(reference[i].u));
            worst = std::max(worst, std::fabs(run.results.Disp(static_cast<int>(i), b, 0) - reference[i].u));
        }
        EXPECT_LT(worst, 0.01 * peak);

        // The energies at every written step.
        const std::vector<EnergyLine> lines = EnergyLines(log);
        ASSERT_EQ(lines.size(), reference.size());
        const double cap = fy * fy / (2 * k), scale = yields ? cap : 0.5 * k * peak * peak;
        int yieldingSteps = 0;
        for (size_t i = 0; i < lines.size(); ++i) {
            const EnergyLine& e = lines[i];
            const Written& r = reference[i];
            const double x = run.results.Disp(static_cast<int>(i), b, 0);
            EXPECT_NEAR(e.internal, e.elastic + e.dissipated, 1e-5 * std::max(scale, e.internal)) << e.t;
            EXPECT_NEAR(e.dissipated, fy * r.slip, 0.02 * fy * std::max(slip, peak)) << e.t;
            EXPECT_NEAR(e.elastic, r.stored, 0.02 * scale) << e.t;
            EXPECT_LE(e.elastic, yields ? cap * (1 + 1e-6) : 0.5 * k * x * x * (1 + 1e-5)) << e.t;
            if (!yields) {
                EXPECT_NEAR(e.elastic, 0.5 * k * x * x, 1e-5 * scale) << e.t;
            }
            if (r.yielding) {
                ++yieldingSteps;
                EXPECT_NEAR(e.elastic, cap, 0.02 * cap) << e.t;
            }
            EXPECT_EQ(e.damping, 0);
            // Kinetic + elastic + dissipated = the external work.
            EXPECT_NEAR(e.balance, 0, 0.01 * std::max(scale, std::fabs(e.external))) << e.t;
        }
        if (!yields) {
            EXPECT_EQ(slip, 0);
            EXPECT_EQ(lines.back().dissipated, 0);
            continue;
        }
        EXPECT_GT(yieldingSteps, 5);
        EXPECT_GT(std::fabs(up), 0.2 * fy / k); // the load did yield the spring
        EXPECT_GT(lines.back().dissipated, 2 * cap);
        // The permanent set: the mean of the free swing over its last period.
        const int period = static_cast<int>(2 * Pi / std::sqrt(k / m) / (10 * dt));
        double mean = 0;
        for (int i = 0; i < period; ++i)
            mean += run.results.Disp(static_cast<int>(reference.size()) - 1 - i, b, 0) / period;
        EXPECT_NEAR(mean, up, 0.01 * peak);
    }
}

// Modified Newton-Raphson 2 (i13 = 3) keeps one matrix for the run: the
// initial stiffness with Newmark's M / (beta h^2). Each step's length is
// the difference of two times, which is off the step by their round-off
// (0.005 is no binary fraction): compared exactly with the step of the
// factorised matrix, about half the steps factorised it again (328 in 600).
// A yielding oscillator under a sine load, from t = 0 and from a later
// start (larger times, larger round-off), factorises once, and its motion
// is the same Newmark integration written here (the spring clipped at Fy)
// at the same step.
TEST(NonlinearDynamics, ModifiedNewtonRaphson2FactorisesOnce) {
    const double k = 1000, m = 10, f0 = 7.5, w = 6, fy = 5;
    const struct {
        double dt;
        int steps;
        double start;
    } runs[] = {{0.005, 600, 0}, {0.003, 700, 1234.5}};
    for (const auto& run : runs) {
        SCOPED_TRACE("dt " + std::to_string(run.dt) + " from " + std::to_string(run.start));
        Model p;
        const int b = OneSpring(p, k);
        p.nonlinear.push_back({EntryKind::Physical, Cells({-3, -1, fy})});
        p.AddScheme(1, 0, "Masa").loads[b] = {m, m, m, 0, 0, 0};
        Scheme& load = p.AddScheme(0, 0, "Sinus");
        load.loads[b] = {f0, 0, 0, 0, 0, 0};
        const double end = run.dt * run.steps;
        for (int i = 0; i <= 400; ++i)
            load.rows.push_back({run.start + end * i / 400, std::sin(w * end * i / 400)});
        Params params = Params::NonlinearDynamics(Newmark, run.dt, run.steps, 10);
        params.r[2] = run.start;
        params.i[13] = 3;
        params.i[16] = 1;
        const LoggedRun logged = RunLogged(p, params);
        ASSERT_EQ(logged.run.outcome.code, 0) << logged.run.outcome.message;
        std::smatch found;
        ASSERT_TRUE(std::regex_search(logged.log, found, std::regex("factorisations ([0-9]+)")))
            << logged.log;
        EXPECT_EQ(found[1].str(), "1");

        const auto force = [&](double t) {
            const auto& r = load.rows;
            if (t >= r.back()[0]) return f0 * r.back()[1];
            size_t i = 1;
            while (r[i][0] < t)
                ++i;
            return f0 * (r[i - 1][1] + (r[i][1] - r[i - 1][1]) * (t - r[i - 1][0]) / (r[i][0] - r[i - 1][0]));
        };
        const double h = run.dt;
        double u = 0, v = 0, acc = force(run.start) / m, up = 0, peak = 0, worst = 0;
        size_t set = 0;
        for (int i = 1; i <= run.steps; ++i) {
            double x = u, r = 0, upTrial = up;
            for (int it = 0; it < 50; ++it) {
                r = k * (x - up);
                upTrial = up;
                double tangent = k;
                if (std::fabs(r) > fy) {
                    upTrial = x - std::copysign(fy, r) / k;
                    r = std::copysign(fy, r);
                    tangent = 0;
                }
                const double a1 = 4 / (h * h) * (x - u) - 4 / h * v - acc;
                const double res = force(run.start + h * i) - m * a1 - r;
                if (std::fabs(res) < 1e-12 * f0) break;
                x += res / (m * 4 / (h * h) + tangent);
            }
            const double a1 = 4 / (h * h) * (x - u) - 4 / h * v - acc;
            v += h / 2 * (acc + a1);
            acc = a1, u = x, up = upTrial;
            peak = std::max(peak, std::fabs(u));
            if (i % 10 == 0) {
                ASSERT_LT(set, logged.run.results.displacements.size());
                worst =
                    std::max(worst, std::fabs(logged.run.results.Disp(static_cast<int>(set++), b, 0) - u));
            }
        }
        EXPECT_EQ(set, logged.run.results.displacements.size());
        EXPECT_GT(std::fabs(up), 0.2 * fy / k); // the spring did yield
        EXPECT_LT(worst, 1e-6 * peak);
    }
}
