// Linear statics by the iterative solvers and on several processes: the
// same results file as the direct solver on one process (same lines, values
// within round-off), a run whose iteration limit is too small refused with
// code 8, a mechanism refused with code 7 on every path.

#include "element_axes.h"
#include "module_fixture.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numeric>
#include <random>
#include <set>
#include <sstream>

using namespace testziv;

namespace {

constexpr std::array<int, 6> Fixed = {1, 1, 1, 1, 1, 1};
constexpr int Cg = 3, Minres = 4;
constexpr double Printed = 1e-6;

// One model with every kind of freedom node: a plate of 6 x 6 QU-SHELL
// elements clamped along one edge with a BEAM-3D stiffener along its free
// edge, and beside it a block of 3 x 3 x 3 BOD-8w elements fixed at its base.
// Two schemes: loads across and along.
Model Mixed() {
    Model m;
    const int steel = m.AddMaterial(210e9, 0.3), concrete = m.AddMaterial(30e9, 0.2);
    const int n = 6;
    auto plate = [&](int i, int j) { return 1 + i + (n + 1) * j; };
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i)
            m.AddNode(0.5 * i, 0.5 * j, 0, i == 0 ? Fixed : std::array<int, 6>{});
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            AddElement(m, modul::QUSHELL,
                       {plate(i, j), plate(i + 1, j), plate(i + 1, j + 1), plate(i, j + 1)}, steel, 0.02);
    const int up = m.AddNode(0, 0, 100, Fixed);
    for (int j = 0; j < n; ++j)
        m.Beam(plate(n, j), plate(n, j + 1), up, steel, 4e-3, 1e-7, 2e-5, 8e-6);
    const int b = 3, first = static_cast<int>(m.nodes.size()) + 1;
    auto block = [&](int i, int j, int k) { return first + i + (b + 1) * (j + (b + 1) * k); };
    for (int k = 0; k <= b; ++k)
        for (int j = 0; j <= b; ++j)
            for (int i = 0; i <= b; ++i)
                m.AddNode(5 + 0.4 * i, 0.4 * j, 0.4 * k,
                          k == 0 ? Fixed : std::array<int, 6>{0, 0, 0, 1, 1, 1});
    for (int k = 0; k < b; ++k)
        for (int j = 0; j < b; ++j)
            for (int i = 0; i < b; ++i)
                AddElement(m, modul::BOD8W,
                           {block(i, j, k), block(i + 1, j, k), block(i + 1, j + 1, k), block(i, j + 1, k),
                            block(i, j, k + 1), block(i + 1, j, k + 1), block(i + 1, j + 1, k + 1),
                            block(i, j + 1, k + 1)},
                           concrete, 0);
    Scheme& across = m.AddScheme(0, 1, "Poprzecznie");
    for (int j = 0; j <= n; ++j)
        across.loads[plate(n, j)] = {0, 0, -2000, 0, 0, 0};
    for (int j = 0; j <= b; ++j)
        for (int i = 0; i <= b; ++i)
            across.loads[block(i, j, b)] = {0, 0, -50000, 0, 0, 0};
    Scheme& along = m.AddScheme(0, 2, "Wzdluz");
    along.loads[plate(n, n)] = {3000, 1000, 0, 0, 0, 200};
    along.loads[block(b, b, b)] = {20000, -10000, 0, 0, 0, 0};
    return m;
}

Params Solver(int solver, double residual = 1e-12, int iterations = 10000) {
    Params p = Params::Statics();
    p.i[7] = solver;
    p.i[5] = iterations;
    p.r[5] = residual;
    return p;
}

std::vector<std::string> Words(const std::string& line) {
    std::istringstream s(line);
    std::vector<std::string> w;
    for (std::string t; s >> t;)
        w.push_back(t);
    return w;
}

bool IsNumber(const std::string& t) {
    char* end = nullptr;
    std::strtod(t.c_str(), &end);
    return !t.empty() && end == t.c_str() + t.size();
}

// The same lines (every word that is no number equal), and every value
// within `tolerance` of the largest value of its kind (a displacement
// component of a set, an element value of one type, set and position) plus
// one unit of its last printed digit: the file holds seven digits.
void ExpectSameResults(const testwyn::Results& a, const testwyn::Results& b, const std::string& what,
                       double tolerance = 1e-8) {
    ASSERT_EQ(a.lines.size(), b.lines.size()) << what;
    for (size_t i = 0; i < a.lines.size(); ++i) {
        // The same columns: every number in its field.
        ASSERT_EQ(a.lines[i].size(), b.lines[i].size()) << what << ", line " << i + 1 << ": " << b.lines[i];
        const std::vector<std::string> x = Words(a.lines[i]), y = Words(b.lines[i]);
        ASSERT_EQ(x.size(), y.size()) << what << ", line " << i + 1 << ": " << b.lines[i];
        for (size_t k = 0; k < x.size(); ++k) {
            if (!IsNumber(x[k]) || !IsNumber(y[k])) {
                ASSERT_EQ(x[k], y[k]) << what << ", line " << i + 1;
            }
        }
    }
    ASSERT_EQ(a.displacements.size(), b.displacements.size()) << what;
    for (size_t s = 0; s < a.displacements.size(); ++s)
        for (size_t k = 0; k < 6; ++k) {
            double top = 0;
            for (const auto& d : a.displacements[s])
                top = std::max(top, std::fabs(d[k]));
            for (size_t n = 0; n < a.displacements[s].size(); ++n)
                ASSERT_NEAR(b.displacements[s][n][k], a.displacements[s][n][k],
                            tolerance * top + Printed * std::fabs(a.displacements[s][n][k]))
                    << what << ", set " << s + 1 << ", node " << n + 1 << ", direction " << k + 1;
        }
    ASSERT_EQ(a.element.size(), b.element.size()) << what;
    for (size_t s = 0; s < a.element.size(); ++s) {
        std::map<std::pair<int, size_t>, double> top;
        for (const auto& [e, points] : a.element[s])
            for (const auto& p : points)
                for (size_t k = 0; k < p.size(); ++k) {
                    double& t = top[{a.elementType.at(e), k}];
                    t = std::max(t, std::fabs(p[k]));
                }
        for (const auto& [e, points] : a.element[s]) {
            const auto& other = b.element[s].at(e);
            ASSERT_EQ(points.size(), other.size()) << what << ", element " << e;
            for (size_t q = 0; q < points.size(); ++q)
                for (size_t k = 0; k < points[q].size(); ++k)
                    ASSERT_NEAR(other[q][k], points[q][k],
                                tolerance * top[std::make_pair(a.elementType.at(e), k)] +
                                    Printed * std::fabs(points[q][k]))
                        << what << ", set " << s + 1 << ", element " << e << ", point " << q + 1 << ", value "
                        << k + 1;
        }
    }
}

} // namespace

// The direct solver on one process is the reference; the direct solver on
// two processes, conjugate gradients on three and minimal residuals on one
// write the same file.
TEST(DistributedStatics, SameResultsOnOneTwoAndThreeProcesses) {
    if (!MpiAvailable()) GTEST_SKIP() << "mpirun is not installed";
    const Model m = Mixed();
    const ModuleRun one = RunText(m.Text(), Solver(0), 1);
    ASSERT_EQ(one.outcome.code, 0) << one.outcome.message;
    // Minimal residuals watch the preconditioned residual (the solver offers
    // no other) and stagnate a little above the round-off that conjugate
    // gradients reach, so their smallest values agree a little less closely.
    struct Case {
        const char* what;
        int solver, processes;
        double tolerance;
    };
    for (const Case& c :
         {Case{"direct, 2 processes", 0, 2, 1e-8}, Case{"conjugate gradients, 3 processes", Cg, 3, 1e-8},
          Case{"minimal residuals, 1 process", Minres, 1, 1e-7}}) {
        // The residual asked of conjugate gradients is tighter than the
        // agreement held: the smallest components (the turns of the block's
        // nodes) carry the solver's error a thousand times magnified.
        const ModuleRun run =
            RunText(m.Text(), Solver(c.solver, c.solver == Cg ? 1e-14 : 1e-12), c.processes);
        ASSERT_EQ(run.outcome.code, 0) << c.what << ": " << run.outcome.message;
        ExpectSameResults(one.results, run.results, c.what, c.tolerance);
    }
}

// An iteration limit too small for the residual asked: code 8 with the
// residual reached and the iterations used, and no results file.
TEST(DistributedStatics, IterationLimitTooSmallIsRefused) {
    for (int solver : {Cg, Minres}) {
        const ModuleRun run = RunText(Mixed().Text(), Solver(solver, 1e-12, 3), 1);
        EXPECT_EQ(run.outcome.code, 8) << solver << ": " << run.outcome.message;
        EXPECT_NE(run.outcome.message.find("po 3 iteracjach"), std::string::npos) << run.outcome.message;
        EXPECT_NE(run.outcome.message.find("residuum"), std::string::npos) << run.outcome.message;
        EXPECT_FALSE(run.resultsWritten) << solver;
    }
}

// A mechanism is named, never solved: a model with no support, and a bar
// hinged to a cantilever that turns freely about the hinge under a load
// across it, by each solver and on two processes.
TEST(DistributedStatics, MechanismIsRefused) {
    Model floating;
    {
        const int mat = floating.AddMaterial(210e9, 0.3);
        const int a = floating.AddNode(0, 0, 0), b = floating.AddNode(2, 0, 0),
                  c = floating.AddNode(0, 1, 0, Fixed);
        floating.Beam(a, b, c, mat, 1e-3, 1e-7, 1e-6, 1e-6);
        floating.AddScheme(0, 1, "P").loads[b] = {0, 0, -1000, 0, 0, 0};
    }
    Model hinged;
    {
        const int mat = hinged.AddMaterial(210e9, 0.3);
        const int a = hinged.AddNode(0, 0, 0, Fixed), b = hinged.AddNode(2, 0, 0),
                  c = hinged.AddNode(4, 0, 0);
        const int o = hinged.AddNode(0, 1, 0, Fixed);
        hinged.Beam(a, b, o, mat, 1e-3, 1e-7, 1e-6, 1e-6);
        const int second = hinged.Beam(b, c, o, mat, 1e-3, 1e-7, 1e-6, 1e-6);
        // Every rotation released at the hinge end of the second bar.
        hinged.elements[static_cast<size_t>(second - 1)].release = {0x38, 0};
        hinged.AddScheme(0, 1, "P").loads[c] = {0, 0, -1000, 0, 0, 0};
    }
    struct Case {
        const char* what;
        const Model* model;
        int solver, processes;
    };
    std::vector<Case> cases = {{"floating, conjugate gradients", &floating, Cg, 1},
                               {"floating, minimal residuals", &floating, Minres, 1},
                               {"hinged, conjugate gradients", &hinged, Cg, 1},
                               {"hinged, minimal residuals", &hinged, Minres, 1}};
    if (MpiAvailable()) {
        cases.push_back({"floating, direct on 2 processes", &floating, 0, 2});
        cases.push_back({"hinged, direct on 2 processes", &hinged, 0, 2});
        cases.push_back({"hinged, conjugate gradients on 2 processes", &hinged, Cg, 2});
    }
    for (const Case& c : cases) {
        const ModuleRun run = RunText(c.model->Text(), Solver(c.solver), c.processes);
        EXPECT_EQ(run.outcome.code, 7) << c.what << ": " << run.outcome.message;
        EXPECT_FALSE(run.resultsWritten) << c.what;
    }
}

// A load along a direction no element stiffens names its node by the node's
// number in the file on any number of processes: a cantilever whose tip
// bar is hinged (every rotation released) at a node loaded by a moment.
// The orientation node comes first, so that the process owning the tip
// holds fewer nodes than the file and numbers them apart from it.
TEST(DistributedStatics, MechanismAtANodeIsNamedAsByOneProcess) {
    if (!MpiAvailable()) GTEST_SKIP() << "mpirun is not installed";
    Model m;
    const int mat = m.AddMaterial(210e9, 0.3);
    const int up = m.AddNode(0, 1, 0, Fixed);
    int previous = m.AddNode(0, 0, 0, Fixed);
    for (int i = 1; i <= 10; ++i) {
        const int next = m.AddNode(0.5 * i, 0, 0);
        m.Beam(previous, next, up, mat, 1e-3, 1e-7, 1e-6, 1e-6);
        previous = next;
    }
    const int tip = m.AddNode(5.5, 0, 0);
    ASSERT_EQ(tip, 13);
    const int hinged = m.Beam(tip, previous, up, mat, 1e-3, 1e-7, 1e-6, 1e-6);
    m.elements[static_cast<size_t>(hinged - 1)].release = {0x38, 0};
    m.AddScheme(0, 1, "P").loads[tip] = {0, 0, -1000, 0, 500, 0};
    const ModuleRun one = RunText(m.Text(), Solver(0), 1);
    ASSERT_EQ(one.outcome.code, 7) << one.outcome.message;
    EXPECT_NE(one.outcome.message.find("węzeł 13 "), std::string::npos) << one.outcome.message;
    for (int processes : {2, 3}) {
        const ModuleRun run = RunText(m.Text(), Solver(Cg), processes);
        EXPECT_EQ(run.outcome.code, 7) << processes << ": " << run.outcome.message;
        EXPECT_EQ(run.outcome.message, one.outcome.message) << processes;
        EXPECT_FALSE(run.resultsWritten) << processes;
    }
}

// Damaged input under mpirun is refused as one process refuses it: the same
// code and the same message naming the first damaged line, on sections long
// enough to be read in several runs of lines at once.
// Two and three processes, and the damages of the coordinates and elements
// and those of the loads and initial values, are tests of their own, so that
// CTest runs them side by side.
struct DamagedInput : ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(DamagedInput, IsRefusedAsByOneProcess) {
    if (!MpiAvailable()) GTEST_SKIP() << "mpirun is not installed";
    // 70 x 70 shells: 5,041 nodes and 4,900 elements.
    const int n = 70;
    Model plate;
    const int steel = plate.AddMaterial(210e9, 0.3);
    auto at = [&](int i, int j) { return 1 + i + (n + 1) * j; };
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i)
            plate.AddNode(0.1 * i, 0.1 * j, 0, i == 0 ? Fixed : std::array<int, 6>{});
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            AddElement(plate, modul::QUSHELL, {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)}, steel,
                       0.02);
    plate.AddScheme(0, 1, "P").loads[at(n, n)] = {0, 0, -1000, 0, 0, 0};
    const auto badNode = [](Model& m) { m.nodes[4000].y = std::nan(""); };
    const auto badElement = [](Model& m) { m.elements[4500].nodes[2] = 999999; };
    const auto badLoad = [](Model& m) { m.schemes[0].loads[3000] = {0, std::nan(""), 0, 0, 0, 0}; };
    const auto badInitial = [](Model& m) { m.initial[1][2500] = {0, 0, std::nan(""), 0, 0, 0}; };
    // A case of two damages is refused as the case of its earlier one alone
    // (`first`, the index of that case).
    struct Case {
        const char* what;
        std::vector<std::function<void(Model&)>> damage;
        int first = -1;
        int group = 0;
    };
    const Case cases[] = {{"a coordinate that is no number", {badNode}},
                          {"an element naming no node", {badElement}},
                          {"both: the node comes first", {badElement, badNode}, 0},
                          {"a load that is no number", {badLoad}, -1, 1},
                          {"an initial value that is no number", {badInitial}, -1, 1},
                          {"load and initial value: the load comes first", {badInitial, badLoad}, 3, 1},
                          {"element and load: the element comes first", {badLoad, badElement}, 1, 1}};
    const auto [processes, group] = GetParam();
    // One process's refusal of a case, each computed once.
    std::map<const Case*, modul::RunOutcome> alone;
    const auto refusal = [&](const Case& c) -> const modul::RunOutcome& {
        auto it = alone.find(&c);
        if (it != alone.end()) return it->second;
        Model m = plate;
        for (const auto& d : c.damage)
            d(m);
        return alone[&c] = RunText(m.Text(), Solver(Cg), 1).outcome;
    };
    for (const Case& c : cases) {
        if (c.group != group) continue;
        Model m = plate;
        for (const auto& d : c.damage)
            d(m);
        const std::string text = m.Text();
        const modul::RunOutcome& one = refusal(c);
        EXPECT_EQ(one.code, 3) << c.what << ": " << one.message;
        EXPECT_NE(one.message.find("wiersz"), std::string::npos) << one.message;
        if (c.first >= 0) {
            EXPECT_EQ(one.message, refusal(cases[c.first]).message) << c.what;
        }
        const ModuleRun run = RunText(text, Solver(Cg), processes);
        EXPECT_EQ(run.outcome.code, one.code) << c.what << ", " << processes;
        EXPECT_EQ(run.outcome.message, one.message) << c.what << ", " << processes;
        EXPECT_FALSE(run.resultsWritten) << c.what << ", " << processes;
    }
}

INSTANTIATE_TEST_SUITE_P(DistributedStatics, DamagedInput,
                         ::testing::Combine(::testing::Values(2, 3), ::testing::Values(0, 1)),
                         [](const ::testing::TestParamInfo<std::tuple<int, int>>& info) {
                             return std::to_string(std::get<0>(info.param)) + "Processes" +
                                    (std::get<1>(info.param) == 0 ? "NodesAndElements" : "LoadsAndInitialValues");
                         });

namespace {

// The plates' load: down along the free edge x = 0.25 n, and a push, a pull
// and a twist at its corner; `at(i, j)` numbers the plate's nodes.
template <class At>
void LoadFreeEdge(Model& m, int n, At at) {
    Scheme& s = m.AddScheme(0, 1, "P");
    for (int j = 0; j <= n; ++j)
        s.loads[at(n, j)] = {0, 0, -1000, 0, 0, 0};
    s.loads[at(n, n)] = {500, 200, -1000, 0, 0, 50};
}

// A plate of n x n QU-SHELL elements clamped along one edge, loaded across
// along the opposite edge and in its plane at a corner.
Model ShellPlate(int n) {
    Model m;
    const int steel = m.AddMaterial(210e9, 0.3);
    auto at = [&](int i, int j) { return 1 + i + (n + 1) * j; };
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i)
            m.AddNode(0.25 * i, 0.25 * j, 0, i == 0 ? Fixed : std::array<int, 6>{});
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            AddElement(m, modul::QUSHELL, {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)}, steel,
                       0.02);
    LoadFreeEdge(m, n, at);
    return m;
}

// A block of b^3 BOD-8w elements on a fixed base, pressed and pushed aside
// at its top.
Model BrickBlock(int b) {
    Model m;
    const int concrete = m.AddMaterial(30e9, 0.2);
    auto at = [&](int i, int j, int k) { return 1 + i + (b + 1) * (j + (b + 1) * k); };
    for (int k = 0; k <= b; ++k)
        for (int j = 0; j <= b; ++j)
            for (int i = 0; i <= b; ++i)
                m.AddNode(0.5 * i, 0.5 * j, 0.5 * k, k == 0 ? Fixed : std::array<int, 6>{0, 0, 0, 1, 1, 1});
    for (int k = 0; k < b; ++k)
        for (int j = 0; j < b; ++j)
            for (int i = 0; i < b; ++i)
                AddElement(m, modul::BOD8W,
                           {at(i, j, k), at(i + 1, j, k), at(i + 1, j + 1, k), at(i, j + 1, k),
                            at(i, j, k + 1), at(i + 1, j, k + 1), at(i + 1, j + 1, k + 1),
                            at(i, j + 1, k + 1)},
                           concrete, 0);
    Scheme& s = m.AddScheme(0, 1, "P");
    for (int j = 0; j <= b; ++j)
        for (int i = 0; i <= b; ++i)
            s.loads[at(i, j, b)] = {i == b ? 20000.0 : 0.0, 0, -50000, 0, 0, 0};
    return m;
}

// A space frame of bays x bays x storeys: columns pinned or on support
// springs, beams hinged at one end on every other bay, braced by trusses.
Model HingedSpringFrame(int bays, int storeys) {
    Model m;
    const int steel = m.AddMaterial(210e9, 0.3);
    auto at = [&](int i, int j, int k) { return 1 + i + (bays + 1) * (j + (bays + 1) * k); };
    for (int k = 0; k <= storeys; ++k)
        for (int j = 0; j <= bays; ++j)
            for (int i = 0; i <= bays; ++i)
                m.AddNode(4.0 * i, 5.0 * j, 3.0 * k,
                          k == 0 && (i + j) % 2 == 0 ? Fixed : std::array<int, 6>{});
    const int up = m.AddNode(-10, -10, 100, Fixed), aside = m.AddNode(-10, 100, 0, Fixed);
    const double A = 5e-3, Js = 1e-6, Jy = 4e-5, Jz = 2e-5;
    int count = 0;
    for (int k = 0; k < storeys; ++k)
        for (int j = 0; j <= bays; ++j)
            for (int i = 0; i <= bays; ++i) {
                m.Beam(at(i, j, k), at(i, j, k + 1), aside, steel, A, Js, Jy, Jz);
                if (i < bays) {
                    const int b = m.Beam(at(i, j, k + 1), at(i + 1, j, k + 1), up, steel, A, Js, Jy, Jz);
                    if (++count % 2 == 0) m.elements[static_cast<size_t>(b - 1)].release = {0x30, 0};
                }
                if (j < bays) {
                    const int b = m.Beam(at(i, j, k + 1), at(i, j + 1, k + 1), up, steel, A, Js, Jy, Jz);
                    if (++count % 3 == 0) m.elements[static_cast<size_t>(b - 1)].release = {0, 0x30};
                }
                if (i < bays && j < bays) m.Truss(at(i, j, k), at(i + 1, j + 1, k + 1), steel, 1e-4);
            }
    // The columns' feet between the pinned ones stand on springs.
    for (int j = 0; j <= bays; ++j)
        for (int i = 0; i <= bays; ++i)
            if ((i + j) % 2 == 1) {
                m.BoundarySpring(at(i, j, 0), {0, 0, -1}, 1e8, false, 2);
                m.BoundarySpring(at(i, j, 0), {1, 0, 0}, 1e7, false, 2);
                m.BoundarySpring(at(i, j, 0), {0, 1, 0}, 1e7, false, 2);
                for (const std::array<double, 3>& d : {std::array<double, 3>{1, 0, 0}, {0, 1, 0}, {0, 0, 1}})
                    m.BoundarySpring(at(i, j, 0), d, 1e6, true, 2);
            }
    Scheme& s = m.AddScheme(0, 1, "W");
    for (int j = 0; j <= bays; ++j)
        for (int i = 0; i <= bays; ++i)
            s.loads[at(i, j, storeys)] = {3000, 1000.0 * j, -20000, 0, 0, 0};
    Scheme& t = m.AddScheme(0, 2, "G");
    for (int k = 1; k <= storeys; ++k)
        t.loads[at(bays, bays, k)] = {0, -5000, -10000, 100, 0, 0};
    return m;
}

// Two groups over the elements, a heated scheme whose temperatures differ
// from node to node (an element beside another process's nodes needs
// theirs) and a scheme of masses (zero results in statics).
Model WithGroupsHeatAndMasses(Model m) {
    for (auto& mat : m.materials)
        mat.alpha = 1.2e-5;
    m.groupNames = {"Pierwsza", "Druga"};
    for (size_t e = 0; e < m.elements.size(); ++e)
        m.elements[e].groups = (e % 3 == 0 ? "##-" : "#-#") + std::string(253, '-');
    const int nodes = static_cast<int>(m.nodes.size());
    Scheme& heat = m.AddScheme(6, 5, "Cieplo");
    for (int n = 1; n <= nodes; ++n)
        heat.loads[n] = {5.0 + n % 7, 0, 0, 0, 0, 0};
    Scheme& masses = m.AddScheme(1, 0, "Masy");
    for (int n = 5; n <= nodes; n += 5)
        masses.loads[n] = {100, 100, 100, 0, 0, 0};
    return m;
}

// The numbers after `label` on the log line that starts with `head`, each
// "own+ghosts".
std::vector<std::pair<long, long>> Shares(const std::string& log, const std::string& label) {
    std::vector<std::pair<long, long>> out;
    const size_t at = log.find(label);
    if (at == std::string::npos) return out;
    std::istringstream s(log.substr(at + label.size(), log.find_first_of(";\r\n", at) - at - label.size()));
    for (std::string w; s >> w;)
        out.push_back({std::atol(w.c_str()), std::atol(w.c_str() + w.find('+') + 1)});
    return out;
}

// Runs the module on `processes` processes (through mpirun when more than
// one) with `petsc` in PETSC_OPTIONS, keeping the log of mpirun's runs.
LoggedRun RunLogged(const std::string& text, const Params& p, int processes, const std::string& petsc = "") {
    TempFolder dir;
    const std::string in = dir / "model.ZIV", out = dir / "model.WYN", par = dir / "AST1.TMP";
    WriteFile(in, text);
    WriteFile(par, p.Text(in, out));
    LoggedRun r;
    if (!petsc.empty()) setenv("PETSC_OPTIONS", petsc.c_str(), 1);
    r.run.outcome =
        processes > 1 ? RunUnderMpi(par, processes, dir / "error.tmp") : modul::RunModule(par, nullptr, true);
    if (!petsc.empty()) unsetenv("PETSC_OPTIONS");
    r.run.resultsWritten = std::filesystem::exists(out);
    if (r.run.resultsWritten && r.run.outcome.code == 0) r.run.results = testwyn::Read(ReadFile(out));
    if (processes > 1) r.log = ReadFile(par + ".log");
    return r;
}

// The numbers after `label` on the log, to the end of its line or a ";".
std::vector<long> Numbers(const std::string& log, const std::string& label) {
    std::vector<long> out;
    const size_t at = log.find(label);
    if (at == std::string::npos) return out;
    const size_t from = at + label.size();
    std::istringstream s(log.substr(from, log.find_first_of(";\r\n", from) - from));
    for (long v; s >> v;)
        out.push_back(v);
    return out;
}

} // namespace

// On several processes each process reads and computes its share of the
// model, with any solver: conjugate gradients with GAMG, with BDDC asked for
// (on the unassembled matrix of each process's own elements), and the direct
// solver (MUMPS over the processes) write the results the direct
// solver writes on one process (the same lines, each number in its
// columns: the file is written from the shares), on shells, bricks and a
// hinged frame on springs, with groups, a heated scheme and a scheme of
// masses.
// One test a model, so that CTest runs them side by side.
struct SameResults : ::testing::TestWithParam<const char*> {};

TEST_P(SameResults, AsTheDirectSolveOnOneProcess) {
    if (!MpiAvailable()) GTEST_SKIP() << "mpirun is not installed";
    const std::string kind = GetParam();
    const Model model = WithGroupsHeatAndMasses(kind == "plate"   ? ShellPlate(12)
                                                : kind == "block" ? BrickBlock(4)
                                                                  : HingedSpringFrame(3, 2));
    struct Case {
        const char* what;
        int solver;
        std::vector<int> processes;
        const char* petsc; // PETSC_OPTIONS: "" leaves the module's choice
    };
    const Case cases[] = {{"conjugate gradients", Cg, {1, 2, 3}, ""},
                          {"conjugate gradients, BDDC asked for", Cg, {2, 3}, "-pc_type bddc"},
                          {"direct", 0, {2, 3}, ""},
                          // The factor written to disk as it is made: its
                          // working memory is what the forecast weighs.
                          {"direct, out of core", 0, {2}, "-mat_mumps_icntl_22 1"}};
    const ModuleRun direct = RunText(model.Text(), Solver(0), 1);
    ASSERT_EQ(direct.outcome.code, 0) << kind << ": " << direct.outcome.message;
    for (const Case& c : cases) {
        for (int processes : c.processes) {
            const LoggedRun r = RunLogged(model.Text(), Solver(c.solver, 1e-14), processes, c.petsc);
            const std::string what = kind + ", " + c.what + ", " + std::to_string(processes) + " processes";
            ASSERT_EQ(r.run.outcome.code, 0) << what << ": " << r.run.outcome.message;
            ExpectSameResults(direct.results, r.run.results, what);
            if (processes == 1) continue;
            const std::string solver = c.solver == 0 ? "rozkład Cholesky'ego (MUMPS)"
                                       : *c.petsc    ? "gradienty sprzężone, uwarunkowanie bddc"
                                                     : "gradienty sprzężone, uwarunkowanie gamg";
            EXPECT_NE(r.log.find("Rozwiązywacz: " + solver), std::string::npos) << what << ":\n" << r.log;
            if (c.solver == 0) {
                EXPECT_EQ(r.log.find("Prognoza rozkładu (MUMPS, rozkład na dysku)") != std::string::npos,
                          *c.petsc != 0)
                    << what << ":\n"
                    << r.log;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(DistributedModel, SameResults, ::testing::Values("plate", "block", "frame"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

namespace {

// A plate of n x n QU-SHELL elements as ShellPlate, its nodes and elements
// numbered in a shuffled order: blocks of numbers are scattered over it.
Model ShuffledPlate(int n, unsigned seed) {
    const int count = (n + 1) * (n + 1);
    std::vector<int> number(static_cast<size_t>(count)), point(static_cast<size_t>(count));
    std::iota(number.begin(), number.end(), 1);
    std::mt19937 random(seed);
    std::shuffle(number.begin(), number.end(), random);
    for (int k = 0; k < count; ++k)
        point[static_cast<size_t>(number[static_cast<size_t>(k)] - 1)] = k;
    auto at = [&](int i, int j) { return number[static_cast<size_t>(i + (n + 1) * j)]; };
    Model m;
    const int steel = m.AddMaterial(210e9, 0.3);
    for (const int k : point)
        m.AddNode(0.25 * (k % (n + 1)), 0.25 * (k / (n + 1)), 0,
                  k % (n + 1) == 0 ? Fixed : std::array<int, 6>{});
    std::vector<std::pair<int, int>> cells;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            cells.push_back({i, j});
    std::shuffle(cells.begin(), cells.end(), random);
    for (const auto& [i, j] : cells)
        AddElement(m, modul::QUSHELL, {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)}, steel, 0.02);
    LoadFreeEdge(m, n, at);
    return m;
}

// Each process's own elements and nodes, as the module lists them with
// MODUL_SHARES_FILE: the owner of each element and node (by number - 1),
// -1 where none or more than one process claims it.
struct Partition {
    std::vector<int> element, node;
};

Partition ReadPartition(const std::string& prefix, int processes, const Model& m) {
    Partition p;
    p.element.assign(m.elements.size(), -2);
    p.node.assign(m.nodes.size(), -2);
    for (int r = 0; r < processes; ++r) {
        std::istringstream lines(ReadFile(prefix + "." + std::to_string(r)));
        for (std::string line; std::getline(lines, line);) {
            std::istringstream s(line);
            std::string what;
            s >> what;
            std::vector<int>& owner = what == "elements" ? p.element : p.node;
            for (size_t k; s >> k;)
                if (k >= 1 && k <= owner.size()) owner[k - 1] = owner[k - 1] == -2 ? r : -1;
        }
    }
    return p;
}

// Edges of the element graph (elements that share a node) between parts.
long EdgeCut(const Model& m, const std::vector<int>& part) {
    std::vector<std::set<size_t>> at(m.nodes.size());
    for (size_t e = 0; e < m.elements.size(); ++e)
        for (int n : m.elements[e].nodes)
            at[static_cast<size_t>(n - 1)].insert(e);
    std::set<std::pair<size_t, size_t>> cut;
    for (const std::set<size_t>& elements : at)
        for (size_t a : elements)
            for (size_t b : elements)
                if (a < b && part[a] != part[b]) cut.insert({a, b});
    return static_cast<long>(cut.size());
}

// The nodes whose freedoms an element works: all it names but a bar's
// orientation node (the third of a truss, a beam or a friction bar).
std::vector<int> FreedomNodesOf(const Element& e) {
    std::vector<int> out;
    const bool oriented = e.type == modul::TRUS3D || e.type == modul::BEAM3D || e.type == modul::FRICT;
    for (size_t k = 0; k < e.nodes.size(); ++k)
        if (e.nodes[k] > 0 && !(oriented && k == 2)) out.push_back(e.nodes[k]);
    return out;
}

struct ShareRun {
    modul::RunOutcome outcome;
    std::string log;
    Partition partition;
};

// Runs conjugate gradients (or the direct solver) on `processes` processes with the partition the
// environment asks for ("" for PT-Scotch), the shares listed. The shares are
// what is checked: a loose residual keeps the solve short.
ShareRun RunShares(const Model& m, int processes, const char* split, bool direct = false) {
    TempFolder dir;
    const std::string in = dir / "model.ZIV", out = dir / "model.WYN", par = dir / "AST1.TMP";
    WriteFile(in, m.Text());
    WriteFile(par, (direct ? Solver(0) : Solver(Cg, 1e-6)).Text(in, out));
    setenv("MODUL_SHARES_FILE", (dir / "shares").c_str(), 1);
    if (*split) setenv("MODUL_PARTITION", split, 1);
    ShareRun run;
    run.outcome = RunUnderMpi(par, processes, dir / "error.tmp");
    unsetenv("MODUL_SHARES_FILE");
    unsetenv("MODUL_PARTITION");
    run.log = ReadFile(par + ".log");
    run.partition = ReadPartition(dir / "shares", processes, m);
    return run;
}

} // namespace

// Every element and every node is owned by one process; each process holds
// its own and exactly one layer of ghosts: the others' elements that work
// freedoms of its nodes, and all the nodes of the elements it holds. A node
// belongs to the lowest part among the elements working its freedoms
// (PT-Scotch) or to the reader of its block of numbers (the contiguous
// split); a bar's orientation node, which every bar of the frame names,
// makes no element a neighbour or a ghost, so the ghosts stay a border
// layer on every process.
TEST(DistributedModel, EachProcessHoldsItsShareAndOneLayerOfGhosts) {
    if (!MpiAvailable()) GTEST_SKIP() << "mpirun is not installed";
    const int processes = 3;
    const Model plate = ShellPlate(12), block = BrickBlock(5), frame = HingedSpringFrame(4, 3);
    struct Case {
        const char* what;
        const Model& m;
        const char* split;
        bool direct;
    };
    // The direct solver too holds no more than the shares.
    for (const Case& c : {Case{"plate, PT-Scotch", plate, "", false}, Case{"block, PT-Scotch", block, "", false},
                          Case{"frame with shared orientation nodes, PT-Scotch", frame, "", false},
                          Case{"plate, contiguous", plate, "contiguous", false},
                          Case{"plate, PT-Scotch, direct solver", plate, "", true}}) {
        const Model& m = c.m;
        const ShareRun run = RunShares(m, processes, c.split, c.direct);
        ASSERT_EQ(run.outcome.code, 0) << c.what << ": " << run.outcome.message;
        const bool contiguous = *c.split != 0;
        EXPECT_EQ(run.log.find("PT-Scotch") == std::string::npos, contiguous) << c.what << ": " << run.log;
        const Partition& p = run.partition;
        std::vector<std::pair<long, long>> elements = Shares(run.log, "elementy (własne+obce)"),
                                           nodes = Shares(run.log, "węzły (własne+obce)");
        if (elements.empty())
            elements = Shares(run.log, "elements (own+ghosts)"),
            nodes = Shares(run.log, "nodes (own+ghosts)");
        ASSERT_EQ(elements.size(), size_t(processes)) << c.what << ": " << run.log;
        ASSERT_EQ(nodes.size(), size_t(processes)) << c.what << ": " << run.log;
        // One owner each; a node's owner by the rule of the split.
        std::vector<std::set<size_t>> own(processes), held(processes), heldNodes(processes);
        for (size_t e = 0; e < m.elements.size(); ++e) {
            ASSERT_GE(p.element[e], 0) << c.what << ", element " << e + 1;
            own[static_cast<size_t>(p.element[e])].insert(e);
            held[static_cast<size_t>(p.element[e])].insert(e);
        }
        const size_t count = m.nodes.size();
        std::vector<int> lowest(count, processes);
        for (size_t e = 0; e < m.elements.size(); ++e)
            for (int n : FreedomNodesOf(m.elements[e]))
                lowest[static_cast<size_t>(n - 1)] =
                    std::min(lowest[static_cast<size_t>(n - 1)], p.element[e]);
        for (size_t n = 0; n < count; ++n) {
            ASSERT_GE(p.node[n], 0) << c.what << ", node " << n + 1;
            int block = 0; // the reader of node n + 1: n in [count r / processes, count (r + 1) / processes)
            while (block + 1 < processes && count * static_cast<size_t>(block + 1) / processes <= n)
                ++block;
            const int expected = contiguous || lowest[n] == processes ? block : lowest[n];
            EXPECT_EQ(p.node[n], expected) << c.what << ", node " << n + 1;
        }
        // The ghosts, from the whole model.
        for (size_t e = 0; e < m.elements.size(); ++e)
            for (int n : FreedomNodesOf(m.elements[e]))
                held[static_cast<size_t>(p.node[static_cast<size_t>(n - 1)])].insert(e);
        for (int r = 0; r < processes; ++r)
            for (size_t e : held[static_cast<size_t>(r)])
                for (int n : m.elements[e].nodes)
                    if (n > 0) heldNodes[static_cast<size_t>(r)].insert(static_cast<size_t>(n - 1));
        long ownSum = 0, ownNodeSum = 0;
        for (int r = 0; r < processes; ++r) {
            const size_t k = static_cast<size_t>(r);
            const long ownNodes = std::count(p.node.begin(), p.node.end(), r);
            long ghostNodes = 0;
            for (size_t n : heldNodes[k])
                ghostNodes += p.node[n] != r;
            EXPECT_EQ(elements[k].first, static_cast<long>(own[k].size())) << c.what << ", process " << r;
            EXPECT_EQ(elements[k].second, static_cast<long>(held[k].size() - own[k].size()))
                << c.what << ", process " << r;
            EXPECT_EQ(nodes[k].first, ownNodes) << c.what << ", process " << r;
            EXPECT_EQ(nodes[k].second, ghostNodes) << c.what << ", process " << r;
            EXPECT_GT(ghostNodes, 0) << c.what << ", process " << r;
            // A border layer, on the frame as on the plate (the small
            // block's border is as large as a part).
            if (&c.m != &block) {
                EXPECT_LE(elements[k].second, static_cast<long>(m.elements.size()) / processes / 2)
                    << c.what << ", process " << r;
            }
            // PT-Scotch's parts: about a third each.
            if (!contiguous) {
                EXPECT_NEAR(static_cast<double>(own[k].size()), m.elements.size() / 3.0,
                            0.2 * m.elements.size() / 3.0)
                    << c.what << ", process " << r;
            }
            ownSum += elements[k].first;
            ownNodeSum += nodes[k].first;
        }
        EXPECT_EQ(ownSum, static_cast<long>(m.elements.size())) << c.what;
        EXPECT_EQ(ownNodeSum, static_cast<long>(count)) << c.what;
        // No process parsed the whole model, for the solve or for writing the
        // results: each parsed its block of node lines (checked once) and the
        // node lines of its share, and the element lines of its share besides
        // one even block of them.
        std::string parsed = LogLineWith(run.log, "Wiersze przeczytane przez procesy:");
        std::vector<long> parsedNodes = Numbers(parsed, "węzłów"), parsedElements = Numbers(parsed, "elementów");
        if (parsed.empty()) {
            parsed = LogLineWith(run.log, "Lines parsed by the processes:");
            parsedNodes = Numbers(parsed, "nodes"), parsedElements = Numbers(parsed, "elements");
        }
        ASSERT_EQ(parsedNodes.size(), size_t(processes)) << c.what << ": " << run.log;
        ASSERT_EQ(parsedElements.size(), size_t(processes)) << c.what << ": " << run.log;
        long heldElements = 0, parsedSum = 0;
        for (int r = 0; r < processes; ++r) {
            const size_t k = static_cast<size_t>(r);
            const long block = static_cast<long>(count * (k + 1) / processes - count * k / processes);
            EXPECT_EQ(parsedNodes[k], block + nodes[k].first + nodes[k].second) << c.what << ", process " << r;
            EXPECT_LT(parsedElements[k], static_cast<long>(m.elements.size())) << c.what << ", process " << r;
            heldElements += elements[k].first + elements[k].second;
            parsedSum += parsedElements[k];
        }
        EXPECT_EQ(parsedSum, static_cast<long>(m.elements.size()) + heldElements) << c.what;
    }
}

// On a plate numbered in a shuffled order the contiguous blocks of numbers
// are scattered over it: PT-Scotch's parts cut far fewer of the element
// graph's edges, and the results are those of the direct solve.
TEST(DistributedModel, PartitionFollowsTheMeshNotItsNumbering) {
    if (!MpiAvailable()) GTEST_SKIP() << "mpirun is not installed";
    const int processes = 3;
    const Model m = ShuffledPlate(12, 264);
    const ShareRun scotch = RunShares(m, processes, ""), contiguous = RunShares(m, processes, "contiguous");
    ASSERT_EQ(scotch.outcome.code, 0) << scotch.outcome.message;
    ASSERT_EQ(contiguous.outcome.code, 0) << contiguous.outcome.message;
    for (const ShareRun* run : {&scotch, &contiguous})
        for (int owner : run->partition.element)
            ASSERT_GE(owner, 0);
    const long cut = EdgeCut(m, scotch.partition.element), blocks = EdgeCut(m, contiguous.partition.element);
    // Three parts of a 12 x 12 plate: borders of about 24 elements, each
    // element there with 3 neighbours across.
    EXPECT_LT(cut, 120) << "contiguous " << blocks;
    EXPECT_LT(2 * cut, blocks) << "PT-Scotch " << cut;
    const ModuleRun direct = RunText(m.Text(), Solver(0), 1);
    ASSERT_EQ(direct.outcome.code, 0) << direct.outcome.message;
    const ModuleRun run = RunText(m.Text(), Solver(Cg, 1e-14), processes);
    ASSERT_EQ(run.outcome.code, 0) << run.outcome.message;
    ExpectSameResults(direct.results, run.results, "shuffled plate, 3 processes");
}

// A plate of more elements than one block of the results file gathers
// (8,192), numbered in a shuffled order so that every block takes lines
// from every process: each process formats its lines ahead of the blocks
// on its threads, and rank 0 still puts every line in its place. MUMPS's
// factor on three processes against CHOLMOD's on one: on this plate of 25
// m by 0.02 m the two direct solutions agree to about 1e-7 of the largest
// value, a line out of place by far more.
TEST(DistributedModel, ResultsOfManyBlocksInTheirPlaces) {
    if (!MpiAvailable()) GTEST_SKIP() << "mpirun is not installed";
    const Model m = ShuffledPlate(100, 90);
    const ModuleRun one = RunText(m.Text(), Solver(0), 1);
    ASSERT_EQ(one.outcome.code, 0) << one.outcome.message;
    const ModuleRun three = RunText(m.Text(), Solver(0), 3);
    ASSERT_EQ(three.outcome.code, 0) << three.outcome.message;
    ExpectSameResults(one.results, three.results, "shuffled plate of 10,000 shells, 3 processes", 1e-6);
    // Every line in its place: the node or element number that leads it.
    const auto whole = [](const std::string& w) {
        return !w.empty() && std::all_of(w.begin(), w.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    for (size_t i = 0; i < one.results.lines.size(); ++i) {
        const std::vector<std::string> x = Words(one.results.lines[i]), y = Words(three.results.lines[i]);
        if (!x.empty() && whole(x[0])) {
            ASSERT_EQ(x[0], y[0]) << "line " << i + 1;
        }
    }
}

// A result the program's single precision cannot hold is refused (code 11)
// on several processes as on one, naming the first such value in the file
// whichever process formatted it, and no results file is left: a chain of
// six soft bars (E A / L = 1e-6 N/m) pulled by 1e35 N at its end moves
// every free node along it by more than 3.4e38 (node k + 1 by k 1e41;
// node 1 orients the bars).
TEST(DistributedStatics, ResultBeyondSinglePrecisionIsRefusedAsByOneProcess) {
    Model chain;
    const int mat = chain.AddMaterial(1e-3, 0.3);
    const int up = chain.AddNode(0, 1, 0, Fixed);
    int previous = chain.AddNode(0, 0, 0, Fixed);
    for (int k = 1; k <= 6; ++k) {
        const int next = chain.AddNode(k, 0, 0);
        chain.Beam(previous, next, up, mat, 1e-3, 1e-4, 1e-4, 1e-4);
        previous = next;
    }
    chain.AddScheme().loads[previous] = {1e35, 0, 0, 0, 0, 0};
    std::vector<int> processes = {1};
    if (MpiAvailable()) processes.push_back(3);
    for (int n : processes) {
        const ModuleRun run = RunText(chain.Text(), Solver(0), n);
        EXPECT_EQ(run.outcome.code, 11) << n << " processes: " << run.outcome.message;
        EXPECT_NE(run.outcome.message.find("węzeł nr 3, kierunek X"), std::string::npos)
            << n << " processes: " << run.outcome.message;
        EXPECT_FALSE(run.resultsWritten) << n << " processes";
    }
}
