// What a nonlinear run says about its convergence: steps accepted without
// converging make a warning and marked sets, never a plain "Analysis OK";
// a stop names the test that failed and counts sets and steps apart; the
// last load level is always written; a body at rest under load converges;
// a tolerance double precision cannot reach is refused; a step whose
// iterations cycle stops iterating. Against the closed forms of a spring
// curve and of a mass hanging on a bar.

#include "module_fixture.h"

#include <cmath>
#include <regex>
#include <set>

using namespace testziv;

namespace {

constexpr std::array<int, 6> Fixed = {1, 1, 1, 1, 1, 1};

// Nonlinear statics: `steps` steps, every `every`-th written, at most
// `limit` iterations (negative: STOP), iteration scheme `scheme`.
Params Statics(int steps, int every, int limit, int scheme = 1, double tolerance = 1e-9) {
    Params p;
    p.i[2] = 1;
    p.i[3] = steps;
    p.i[4] = every;
    p.i[6] = limit;
    p.i[10] = 1;
    p.i[13] = scheme;
    p.r[6] = tolerance;
    return p;
}

// A SPRING along X from a fixed node to node 2 (free along X only), its
// curve the "Sprężystość sprężyny" entry of `cells`, loaded by P along X.
Model CurveSpring(std::array<double, 10> cells, double P) {
    Model m;
    const int mat = m.AddMaterial(210e9, 0.3);
    const int a = m.AddNode(0, 0, 0, Fixed), b = m.AddNode(1, 0, 0, {0, 1, 1, 1, 1, 1});
    Element s;
    s.type = modul::SPRING;
    s.attribute = NonlinearWord({1});
    s.materialWord = MaterialWord(mat);
    s.nodes = {a, b};
    s.value = {1e-4, 0, 0, 0, 0, 0};
    m.Add(s);
    m.nonlinear.push_back({EntryKind::SpringStiffness, cells});
    m.AddScheme(0, 0, "P").loads[b] = {P, 0, 0, 0, 0, 0};
    return m;
}

bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

} // namespace

// An elastic-perfectly plastic spring (Ko = 1000 N/m to 0.01 m, then flat at
// 10 N) under 16 N in five steps: steps 1 to 3 (3.2, 6.4, 9.6 N) stand at
// P / Ko; steps 4 and 5 (12.8 N, 16 N) have no equilibrium. Without STOP
// the run goes on, but its status line names the two steps, the first of
// them and the residual, its log lists them and their sets are marked.
// With STOP it ends with code 8 naming the failed test, and counts the sets
// it wrote apart from the steps it completed.
TEST(NonlinearConvergence, UnconvergedStepsAreAWarningNotASuccess) {
    const double Ko = 1000, e1 = 0.01, P = 16;
    const Model m = CurveSpring(Cells({Ko, 0, e1}), P);
    const LoggedRun r = RunLogged(m, Statics(5, 1, 20));
    ASSERT_EQ(r.run.outcome.code, 0) << r.run.outcome.message;
    const std::string& status = r.run.outcome.message;
    EXPECT_EQ(status.find("Analiza OK"), std::string::npos) << status;
    EXPECT_NE(
        status.find("Uwaga: kroków bez zbieżności przyjętych mimo to: 2 (pierwszy: schemat 1, krok 4, λ = "
                    "0,8: "),
        std::string::npos)
        << status;
    EXPECT_NE(status.find("; największe residuum "), std::string::npos) << status;
    EXPECT_EQ(r.times.stepIterations.size(), 5u);
    const auto& res = r.run.results;
    ASSERT_EQ(res.displacements.size(), 5u);
    for (int k = 0; k < 5; ++k) {
        const std::string& name = res.schemeNames[static_cast<size_t>(k)].second;
        const bool past = (k + 1) * P / 5 > Ko * e1;
        EXPECT_EQ(EndsWith(name, "NIEZBIEZNY / NOT CONVERGED"), past) << name;
        if (!past) {
            EXPECT_NEAR(res.Disp(k, 2, 0), (k + 1) * P / 5 / Ko, 1e-6 * (k + 1) * P / 5 / Ko) << k;
        }
    }
    // The log lists them: the parts of steps 4 and 5 accepted, none before.
    for (int step : {3, 4, 5}) {
        const std::regex line("krok " + std::to_string(step) +
                              R"( \(λ = [0-9,]+\): brak zbieżności, krok przyjęto)");
        EXPECT_EQ(std::regex_search(r.log, line), step > 3) << step;
    }

    // With STOP, every second step written: the set of step 2 of the three
    // steps completed before step 4. Step 4 is cut to pieces of 0,00625
    // before it stops: the message names the λ the spring reached, not the
    // step's end, and it lies at or below Ko e1 / P = 0,625, past the 0,6
    // of step 3.
    Params stop = Statics(5, 2, -20);
    stop.i[16] = 1;
    const LoggedRun s = RunLogged(m, stop);
    EXPECT_EQ(s.run.outcome.code, 8);
    const std::string& message = s.run.outcome.message;
    EXPECT_NE(message.find("step 4 (λ from 0,6 to 0,8) did not converge: the tangent matrix is not positive "
                           "definite"),
              std::string::npos)
        << message;
    std::smatch reached;
    ASSERT_TRUE(std::regex_search(message, reached, std::regex(R"(; λ = ([0-9]+),([0-9]+) was reached; )")))
        << message;
    const double lambda = std::stod(reached[1].str() + "." + reached[2].str());
    EXPECT_GE(lambda, 0.6);
    EXPECT_LE(lambda, Ko * e1 / P + 1e-9);
    EXPECT_NE(message.find("1 result sets of 3 converged steps completed before it were written"),
              std::string::npos)
        << message;
    EXPECT_NE(s.log.find("The 1 result sets of 3 converged steps were written"), std::string::npos) << s.log;
    ASSERT_TRUE(s.run.resultsWritten);
    EXPECT_EQ(s.run.results.displacements.size(), 1u);
}

// The code-8 message names the test that failed: one correction of the
// initial elastic matrix leaves a stiffening spring's forces out of
// balance.
TEST(NonlinearConvergence, StopNamesTheForceTestWhenItFailed) {
    Params p = Statics(1, 1, -1, 3);
    p.i[16] = 1;
    const LoggedRun r = RunLogged(CurveSpring(Cells({1000, 5000, 0.01}), 30), p);
    EXPECT_EQ(r.run.outcome.code, 8);
    EXPECT_NE(r.run.outcome.message.find("did not converge: residual of the forces "), std::string::npos)
        << r.run.outcome.message;
}

// λ = 1 is written whatever the print interval: interval 3 over 5 steps
// writes steps 3 and 5, the last at P / k of the linear spring.
TEST(NonlinearConvergence, LastLoadLevelIsAlwaysWritten) {
    const double k = 2000, P = 10;
    const ModuleRun r = RunModel(CurveSpring(Cells({k}), P), Statics(5, 3, -20));
    const auto& res = r.results;
    ASSERT_EQ(res.displacements.size(), 2u);
    EXPECT_NE(res.schemeNames[0].second.find("lambda = 0,60"), std::string::npos)
        << res.schemeNames[0].second;
    EXPECT_NE(res.schemeNames[1].second.find("lambda = 1,00"), std::string::npos)
        << res.schemeNames[1].second;
    EXPECT_NEAR(res.Disp(0, 2, 0), 0.6 * P / k, 1e-6 * P / k);
    EXPECT_NEAR(res.Disp(1, 2, 0), P / k, 1e-6 * P / k);
}

// Every set's name tells its λ, in the run's language: 40 steps give
// λ = k / 40 and 40 names, none shared, none rounded to two decimals.
TEST(NonlinearConvergence, SetNamesTellEveryLoadLevel) {
    const double k = 2000, P = 10;
    for (const int language : {0, 1}) {
        Params p = Statics(40, 1, -20);
        p.i[16] = language;
        const ModuleRun r = RunModel(CurveSpring(Cells({k}), P), p);
        ASSERT_EQ(r.results.schemeNames.size(), 40u);
        std::set<std::string> seen;
        for (int s = 1; s <= 40; ++s) {
            const std::string& name = r.results.schemeNames[size_t(s - 1)].second;
            const size_t at = name.find(language ? "Scheme 1  lambda = " : "Schemat 1  lambda = ");
            ASSERT_NE(at, std::string::npos) << name;
            std::string value = name.substr(name.find("= ") + 2);
            std::replace(value.begin(), value.end(), ',', '.');
            EXPECT_NEAR(std::stod(value), s / 40.0, 1e-12) << name;
            EXPECT_TRUE(seen.insert(name).second) << name;
        }
    }
}

// i12 = 1 ("build the elastic matrix") with modified Newton-Raphson
// factorises the elastic matrix once for the whole run, as its log says,
// and still reaches the curve's closed form: 5000 N/m to 0.01 m, then
// 1000 N/m, under 70 N: u = 0.01 + 20 / 1000.
TEST(NonlinearConvergence, ElasticMatrixBuiltOnceIsFactorisedOnce) {
    Params p = Statics(4, 1, -200, 2, 1e-10);
    p.i[12] = 1;
    p.i[16] = 1;
    const LoggedRun r = RunLogged(CurveSpring(Cells({5000, 1000, 0.01}), 70), p);
    ASSERT_EQ(r.run.outcome.code, 0) << r.run.outcome.message;
    EXPECT_NE(r.log.find("The elastic matrix is built once"), std::string::npos);
    EXPECT_NE(r.log.find("Factorisations: 1\n"), std::string::npos) << r.log;
    EXPECT_NEAR(r.run.results.Disp(3, 2, 0), 0.01 + 20.0 / 1000, 1e-6 * 0.03);
}

// A tolerance below what double precision reaches is refused before any
// step (code 6 naming r6), in statics and in Newmark's dynamics alike.
TEST(NonlinearConvergence, ToleranceBelowRoundOffIsRefused) {
    const Model m = CurveSpring(Cells({1000}), 1);
    Params dynamics = Params::Dynamics(2, 0.01, 10, 1);
    dynamics.i[6] = -999999, dynamics.i[10] = 1, dynamics.i[13] = 1, dynamics.r[6] = 1e-20;
    Model massive = m;
    massive.AddScheme(1, 0, "Masa").loads[2] = {1, 1, 1, 0, 0, 0};
    for (const auto& [model, p] :
         {std::pair{m, Statics(3, 1, 999999, 1, 1e-20)}, std::pair{massive, dynamics}}) {
        const ModuleRun r = RunText(model.Text(), p);
        EXPECT_EQ(r.outcome.code, 6) << r.outcome.message;
        EXPECT_NE(r.outcome.message.find("r6 = 1e-20"), std::string::npos) << r.outcome.message;
    }
}

// Newton-Raphson on a soft-stiff-soft curve (1000 N/m to 0.01 m, 10000 N/m
// to 0.02 m, then 1000 N/m; the same in compression) under 60 N cycles
// between -0.03 and 0.15 m for ever. With 999,999 iterations allowed, the
// iterations that stop lowering the residual end the attempt, the step is
// cut and reaches u = 0.01 + 50 / 10000 in a few hundred iterations.
TEST(NonlinearConvergence, CyclingIterationsEndAndTheStepIsCut) {
    const LoggedRun r =
        RunLogged(CurveSpring(Cells({1000, 10000, 0.01, 1000, 0.02}), 60), Statics(1, 1, -999999));
    ASSERT_EQ(r.run.outcome.code, 0) << r.run.outcome.message;
    ASSERT_EQ(r.times.stepIterations.size(), 1u);
    EXPECT_LT(r.times.stepIterations[0], 1000);
    EXPECT_NEAR(r.run.results.Disp(0, 2, 0), 0.015, 1e-6 * 0.015);
}

// A mass m hanging on a corotational bar (EA, L) is in equilibrium at
// u = m g L / (E A) exactly (N = E A (l - L) / L). Newmark's steps converge
// there at rest: started at it (the residual is round-off at once), and
// released from the unstretched bar with critical damping, settled after
// ten periods (the increments round-off, the displacement not).
TEST(NonlinearConvergence, NewmarkConvergesAtRestUnderLoad) {
    const double L = 2, A = 1e-4, E = 210e9, mass = 1000, g = 9.81;
    const double u = mass * g * L / (E * A), omega = std::sqrt(E * A / L / mass);
    for (bool settled : {false, true}) {
        Model m;
        const int mat = m.AddMaterial(E, 0.3);
        const int a = m.AddNode(0, 0, 0, Fixed), b = m.AddNode(0, 0, -L, {1, 1, 0, 1, 1, 1});
        m.Truss(a, b, mat, A);
        m.elements.back().attribute = NonlinearWord({1});
        m.nonlinear.push_back({EntryKind::Geometrical, {}});
        m.AddScheme(1, 0, "Masa").loads[b] = {mass, mass, mass, 0, 0, 0};
        m.AddScheme(0, 0, "Ciezar").loads[b] = {0, 0, -mass * g, 0, 0, 0};
        if (!settled) m.initial[0][b] = {0, 0, -u, 0, 0, 0};
        const double dt = 2 * 3.14159265358979 / omega / 40;
        const int steps = settled ? 400 : 40;
        Params p = Params::NonlinearDynamics(2, dt, steps, steps);
        if (settled) p.r[3] = 2 * omega; // critical mass damping
        const ModuleRun r = RunText(m.Text(), p);
        ASSERT_EQ(r.outcome.code, 0) << settled << ": " << r.outcome.message;
        EXPECT_NEAR(r.results.Disp(static_cast<int>(r.results.displacements.size()) - 1, b, 2), -u, 1e-6 * u)
            << settled;
    }
}

// Large displacements on a SPRING: the spring along its current line, of
// its stiffness E A / L without a curve (u = P L / (E A)), of its curve with
// one (u = P / Ko on its first segment).
TEST(NonlinearConvergence, LargeDisplacementsOnASpring) {
    for (bool curve : {false, true}) {
        Model m = CurveSpring(Cells({1000}), 5);
        m.nonlinear.push_back({EntryKind::Geometrical, {}});
        m.elements[0].attribute = curve ? NonlinearWord({1, 2}) : NonlinearWord({2});
        Params p = Statics(2, 1, -20);
        p.i[16] = 1;
        const ModuleRun r = RunText(m.Text(), p);
        if (!curve) {
            ASSERT_EQ(r.outcome.code, 0) << r.outcome.message;
            const double u = 5.0 / (210e9 * 1e-4);
            EXPECT_NEAR(r.results.Disp(1, 2, 0), u, 1e-6 * u);
            continue;
        }
        ASSERT_EQ(r.outcome.code, 0) << r.outcome.message;
        EXPECT_NEAR(r.results.Disp(1, 2, 0), 5.0 / 1000, 1e-6 * 5.0 / 1000);
    }
}
