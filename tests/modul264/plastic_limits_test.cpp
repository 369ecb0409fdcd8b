// Limit loads of plastic plane elements against closed forms: the
// thick-walled cylinder in plane strain under internal pressure (Hill, The
// Mathematical Theory of Plasticity, ch. V; its Coulomb-Mohr form below)
// in Tresca and frictional laws, also with a non-associated flow, under
// the default Newton-Raphson, and with
// the order-2 elements, which must not lock.

#include "module_fixture.h"

#include <cmath>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

using namespace testziv;

namespace {

constexpr double Pi = 3.14159265358979323846;

// A quarter of a thick-walled cylinder (radii a = 1, b = 2) in plane strain
// (QU-PSO of order 1, or of order 2 with the mid-side nodes on the arcs),
// nr rings by nt sectors of elements; the bore under the pressure p as
// nodal forces: on each element's edge p times its chord turned outwards
// (the resultant of a pressure on an arc), split 1/2 1/2 (order 1) or 1/6
// 2/3 1/6 (order 2). The physical entry's cells `law`, `typed` its cells
// typed as numbers.
Model Cylinder(int order, int nr, int nt, double p, std::array<double, 10> law, std::set<size_t> typed = {}) {
    Model m;
    const double a = 1, b = 2;
    const int mat = m.AddMaterial(210000, 0.3);
    m.nonlinear.push_back({EntryKind::Physical, law});
    for (size_t k : typed)
        m.numberCells.insert({0, k});
    const int gr = order * nr, gt = order * nt; // node grid
    std::vector<std::vector<int>> id(static_cast<size_t>(gr + 1),
                                     std::vector<int>(static_cast<size_t>(gt + 1)));
    for (int i = 0; i <= gr; ++i)
        for (int j = 0; j <= gt; ++j) {
            if (order == 2 && i % 2 && j % 2) continue;
            // Rings closer at the bore, where the plastic zone starts.
            const double f = static_cast<double>(i) / gr, r = a + (b - a) * f * (0.6 + 0.4 * f);
            const double t = 0.5 * Pi * j / gt;
            std::array<int, 6> fixed = {0, 0, 1, 1, 1, 1};
            if (j == 0) fixed[1] = 1;
            if (j == gt) fixed[0] = 1;
            id[static_cast<size_t>(i)][static_cast<size_t>(j)] =
                m.AddNode(r * std::cos(t), r * std::sin(t), 0, fixed);
        }
    auto at = [&](int i, int j) { return id[static_cast<size_t>(i)][static_cast<size_t>(j)]; };
    for (int i = 0; i < nr; ++i)
        for (int j = 0; j < nt; ++j) {
            Element e;
            e.type = 8;
            e.attribute = NonlinearWord({1});
            e.materialWord = MaterialWord(mat, order);
            e.value[0] = 1;
            const int I = order * i, J = order * j, s = order;
            e.nodes = {at(I, J), at(I + s, J), at(I + s, J + s), at(I, J + s)};
            if (order == 2) // mid-side node h on the edge from corner h - 1 (4 for h = 1) to corner h
                for (int n : {at(I, J + 1), at(I + 1, J), at(I + 2, J + 1), at(I + 1, J + 2)})
                    e.nodes.push_back(n);
            m.Add(e);
        }
    Scheme& s = m.AddScheme();
    for (int j = 0; j < nt; ++j) {
        const double t0 = 0.5 * Pi * j / nt, t1 = 0.5 * Pi * (j + 1) / nt;
        const double fx = a * (std::sin(t1) - std::sin(t0)) * p, fy = a * (std::cos(t0) - std::cos(t1)) * p;
        const std::vector<std::pair<int, double>> share =
            order == 1 ? std::vector<std::pair<int, double>>{{at(0, j), 0.5}, {at(0, j + 1), 0.5}}
                       : std::vector<std::pair<int, double>>{{at(0, 2 * j), 1.0 / 6},
                                                             {at(0, 2 * j + 1), 2.0 / 3},
                                                             {at(0, 2 * j + 2), 1.0 / 6}};
        for (const auto& [n, w] : share) {
            s.loads[n][0] += w * fx;
            s.loads[n][1] += w * fy;
        }
    }
    return m;
}

// i13 and r6 at their defaults (Newton-Raphson, 1e-5), STOP at `limit`
// iterations.
Params Defaults(int steps, int limit) {
    Params p;
    p.i[2] = 1;
    p.i[3] = steps;
    p.i[6] = -limit;
    return p;
}

// The limit pressure of a Coulomb-Mohr wall (cohesion c, friction phi,
// tension positive): sigma_theta - sigma_r = (2 c cos phi - 2 sin phi
// sigma_r) / (1 + sin phi) in d sigma_r / dr = (sigma_theta - sigma_r) / r
// gives sigma_r - H ~ r^(-2 sin phi / (1 + sin phi)), H = c cot phi, so
// p = H ((b/a)^(2 sin phi / (1 + sin phi)) - 1); the flow rule leaves it
// unchanged (the axial stress stays the intermediate one).
double CoulombMohrLimit(double c, double sinPhi, double ratio) {
    const double cosPhi = std::sqrt(1 - sinPhi * sinPhi);
    return c * cosPhi / sinPhi * (std::pow(ratio, 2 * sinPhi / (1 + sinPhi)) - 1);
}

// Tresca, Coulomb-Mohr with phi = 30° and psi = 10°, 25° or 30°
// (associated), and
// Drucker-Prager's outer cone of phi = 30° with psi = 0 (typed 0). With
// psi = 0 a plane-strain flow keeps the axial deviator at 0, sigma_z the
// mean of sigma_r and sigma_theta, and the cone sqrt J2 + eta p = xi c
// becomes Coulomb-Mohr's with sin phi' = eta, c' cos phi' = xi c. Each
// reaches 0.95 of its limit under the default Newton-Raphson (and the
// first stops before 1.05 of it). (Tresca and Coulomb-Mohr stopped at the bore ring's first yield,
// about 0.6 of the limit, whatever psi: its quadrilaterals' incompatible
// modes gave the Newton matrix zero-energy modes once all four points
// flowed in the plane without stiffness.)
// One wall and its limit pressure; each runs as a test of its own, as the
// runs are long.
struct FrictionalWall {
    const char* name;
    std::array<double, 10> law;
    double limit;
};

const double WallCohesion = 50, WallSinPhi = 0.5;
const double WallEta = 6 * WallSinPhi / (std::sqrt(3.0) * (3 - WallSinPhi)),
             WallXi = 6 * std::sqrt(0.75) / (std::sqrt(3.0) * (3 - WallSinPhi));
const FrictionalWall FrictionalWalls[] = {
    {"CoulombMohrPsi10",
     {-3, -10, WallCohesion, 30, 10, 0, 0, 0, 0, 0},
     CoulombMohrLimit(WallCohesion, WallSinPhi, 2)},
    {"CoulombMohrPsi25",
     {-3, -10, WallCohesion, 30, 25, 0, 0, 0, 0, 0},
     CoulombMohrLimit(WallCohesion, WallSinPhi, 2)},
    {"CoulombMohrAssociated",
     {-3, -10, WallCohesion, 30, 30, 0, 0, 0, 0, 0},
     CoulombMohrLimit(WallCohesion, WallSinPhi, 2)},
    // Tresca (fy = c): sigma_theta - sigma_r = fy, p = fy ln(b/a).
    {"Tresca", {-3, -8, WallCohesion, 0, 0, 0, 0, 0, 0, 0}, WallCohesion* std::log(2.0)},
    {"DruckerPragerPsi0",
     {-3, -9, WallCohesion, 30, 0, 0, 0, 0, 0, 0},
     CoulombMohrLimit(WallXi* WallCohesion / std::sqrt(1 - WallEta * WallEta), WallEta, 2)},
};

// Names the wall in test listings.
void PrintTo(const FrictionalWall& w, std::ostream* os) {
    *os << w.name;
}

class FrictionalFlow : public ::testing::TestWithParam<FrictionalWall> {};

TEST_P(FrictionalFlow, ReachesTheLimitUnderNewtonRaphson) {
    const FrictionalWall& row = GetParam();
    const ModuleRun r = RunText(Cylinder(1, 16, 6, 0.95 * row.limit, row.law, {4}).Text(), Defaults(10, 30));
    EXPECT_EQ(r.outcome.code, 0) << row.name << ": " << r.outcome.message;
}

INSTANTIATE_TEST_SUITE_P(PlasticLimits, FrictionalFlow, ::testing::ValuesIn(FrictionalWalls),
                         [](const ::testing::TestParamInfo<FrictionalWall>& i) {
                             return std::string(i.param.name);
                         });

// The limit itself, non-associated: the run stops before 1.05 of it.
TEST(PlasticLimits, NonAssociatedFlowStopsBeforeItsLimitIsPassed) {
    const FrictionalWall& row = FrictionalWalls[0];
    EXPECT_EQ(
        RunText(Cylinder(1, 16, 6, 1.05 * row.limit, row.law, {4}).Text(), Defaults(10, 30)).outcome.code, 8);
}

// A run that stops keeps the steps it converged. A Coulomb-Mohr wall with
// psi = 0 pushed past its limit comes to states whose forces are no numbers;
// without STOP such a state was accepted like any step that did not
// converge, and the run ended with code 11 and no results file at all.
// Now it stops as with STOP: code 8 naming the step and the element, the
// sets of the steps before it written and counted in the message. The run
// without STOP (iterations 30) and with it (-30) are tests of their own, so
// that they run side by side.
class StateWithoutNumbers : public ::testing::TestWithParam<int> {};

TEST_P(StateWithoutNumbers, StopsTheRunAndKeepsTheStepsBefore) {
    const int iterations = GetParam();
    const std::array<double, 10> law = {-3, -10, WallCohesion, 30, 0, 0, 0, 0, 0, 0};
    const double limit = CoulombMohrLimit(WallCohesion, WallSinPhi, 2);
    Params p = Defaults(20, 30);
    p.i[4] = 1;
    p.i[6] = iterations;
    p.i[16] = 1;
    TempFolder dir;
    const std::string in = dir / "model.ZIV", out = dir / "model.WYN", par = dir / "AST1.TMP";
    WriteFile(in, Cylinder(1, 16, 6, 1.2 * limit, law, {4}).Text());
    WriteFile(par, p.Text(in, out));
    const modul::RunOutcome o = modul::RunModule(par, nullptr, true);
    EXPECT_EQ(o.code, 8) << o.message;
    if (iterations > 0) {
        EXPECT_NE(o.message.find("no longer numbers"), std::string::npos) << o.message;
    }
    ASSERT_TRUE(std::filesystem::exists(out));
    const testwyn::Results r = testwyn::Read(ReadFile(out));
    const size_t written = r.displacements.size();
    EXPECT_GE(written, 15u) << o.message;
    EXPECT_NE(o.message.find(std::to_string(written) + " result sets"), std::string::npos) << o.message;
    // Every step is written: the steps the message counts as converged and
    // as accepted without converging are the sets without and with the
    // mark "NIEZBIEZNY / NOT CONVERGED".
    size_t marked = 0;
    for (const auto& name : r.schemeNames)
        marked += name.second.find("NIEZBIEZNY / NOT CONVERGED") != std::string::npos;
    std::string counted = std::to_string(written - marked) + " converged steps";
    if (marked) counted += " and " + std::to_string(marked) + " steps accepted without converging";
    EXPECT_NE(o.message.find(" result sets of " + counted + " completed before it"), std::string::npos)
        << o.message;
}

INSTANTIATE_TEST_SUITE_P(PlasticLimits, StateWithoutNumbers, ::testing::Values(30, -30),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return std::string(i.param > 0 ? "WithoutStop" : "WithStop");
                         });

// Order 2 (8-node QU-PSO, B-bar) in VonMises: the whole wall is plastic at
// Hill's p = (2 / sqrt 3) fy ln(b/a); the elements carry the limit and stop
// below 1.05 of it (fully integrated they locked and carried twice it).
TEST(PlasticLimits, OrderTwoCylinderStopsAtHillsLimit) {
    const double fy = 240, limit = 2 / std::sqrt(3.0) * fy * std::log(2.0);
    const std::array<double, 10> law = {-3, -7, fy, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(RunText(Cylinder(2, 8, 3, 1.00 * limit, law).Text(), Defaults(10, 30)).outcome.code, 0);
    EXPECT_EQ(RunText(Cylinder(2, 8, 3, 1.05 * limit, law).Text(), Defaults(10, 30)).outcome.code, 8);
}

// A coarse quarter wall (a = 1, b = 3, 4 rings by 8 sectors, equal rings)
// of Tresca (fy = c = 50, limit fy ln 3) in plane strain, each cell of
// QU-PSO or split along a diagonal into two constant-strain triangles
// (TR-PSO of order 1), the bore under `factor` times the limit in 20
// steps; the run in English.
Model CoarseWallModel(bool triangles, double factor) {
    const int nr = 4, nt = 8;
    const double a = 1, b = 3, p = factor * WallCohesion * std::log(b / a);
    Model m;
    const int mat = m.AddMaterial(210000, 0.3);
    m.nonlinear.push_back({EntryKind::Physical, {-3, -8, WallCohesion, 0, 0, 0, 0, 0, 0, 0}});
    std::vector<std::vector<int>> id(nr + 1, std::vector<int>(nt + 1));
    for (int i = 0; i <= nr; ++i)
        for (int j = 0; j <= nt; ++j) {
            const double r = a + (b - a) * i / nr, t = 0.5 * Pi * j / nt;
            id[static_cast<size_t>(i)][static_cast<size_t>(j)] =
                m.AddNode(r * std::cos(t), r * std::sin(t), 0, {j == nt, j == 0, 1, 1, 1, 1});
        }
    auto at = [&](int i, int j) { return id[static_cast<size_t>(i)][static_cast<size_t>(j)]; };
    for (int i = 0; i < nr; ++i)
        for (int j = 0; j < nt; ++j) {
            const int A = at(i, j), B = at(i + 1, j), C = at(i + 1, j + 1), D = at(i, j + 1);
            const std::vector<std::vector<int>> cells =
                triangles ? std::vector<std::vector<int>>{{A, B, C}, {A, C, D}}
                          : std::vector<std::vector<int>>{{A, B, C, D}};
            for (const auto& nodes : cells) {
                Element e;
                e.type = triangles ? modul::TRPSO : modul::QUPSO;
                e.attribute = NonlinearWord({1});
                e.materialWord = MaterialWord(mat);
                e.value[0] = 1;
                e.nodes = nodes;
                m.Add(e);
            }
        }
    Scheme& s = m.AddScheme();
    for (int j = 0; j < nt; ++j) {
        const double t0 = 0.5 * Pi * j / nt, t1 = 0.5 * Pi * (j + 1) / nt;
        for (int n : {at(0, j), at(0, j + 1)}) {
            s.loads[n][0] += a * (std::sin(t1) - std::sin(t0)) * p / 2;
            s.loads[n][1] += a * (std::cos(t0) - std::cos(t1)) * p / 2;
        }
    }
    return m;
}

Params CoarseWallParams() {
    Params params = Defaults(20, 30);
    params.i[16] = 1;
    return params;
}

ModuleRun CoarseWall(bool triangles, double factor) {
    return RunText(CoarseWallModel(triangles, factor).Text(), CoarseWallParams());
}

// Constant-strain triangles in plane strain lock in plastic flow (a
// triangle's one strain cannot flow without a change of volume, and a mesh
// of them has about as many such constraints as freedoms): the coarse
// wall of them carried 1.025 and 1.05 of its Tresca limit as converged
// steps, "Analysis OK", where its quadrilaterals stop before 1.025. A run
// in which such triangles yielded ends with a warning naming their count
// and the locking; one whose triangles stay elastic (0.3 of the limit,
// below the bore's first yield at fy (1 - a²/b²) / 2 = 0.40 of it) and a
// wall of quadrilaterals are "Analysis OK".
TEST(PlasticLimits, YieldedConstantStrainTrianglesInPlaneStrainAreAWarning) {
    const struct {
        bool triangles;
        double factor;
        const char* status; // the status line's start
    } runs[] = {{true, 1.025, "Warning: "}, {true, 0.3, "Analysis OK"}, {false, 0.95, "Analysis OK"}};
    for (const auto& run : runs) {
        SCOPED_TRACE(std::string(run.triangles ? "triangles at " : "quadrilaterals at ") +
                     std::to_string(run.factor));
        const ModuleRun r = CoarseWall(run.triangles, run.factor);
        ASSERT_EQ(r.outcome.code, 0) << r.outcome.message;
        EXPECT_EQ(r.outcome.message.rfind(run.status, 0), 0u) << r.outcome.message;
        if (std::string(run.status) == "Analysis OK") continue;
        EXPECT_NE(
            r.outcome.message.find("constant-strain triangles (TR-PSO of order 1) in plane strain yielded"),
            std::string::npos)
            << r.outcome.message;
        EXPECT_NE(r.outcome.message.find("volumetric locking"), std::string::npos) << r.outcome.message;
    }
}

// A run that stops keeps the warnings of the steps before. The triangles
// pushed to 1.1 of the limit carry its 1.045 as a converged step (they
// yield and lock), then step 20 does not converge with STOP ticked: code 8,
// the 19 converged sets written, and the warning that their triangles lock
// stays in the status line, after the failure, and in the log (it was
// dropped: the run warned only when it ended with code 0).
TEST(PlasticLimits, LockingWarningOutlastsAStop) {
    Params params = CoarseWallParams();
    params.i[4] = 1;
    const LoggedRun logged = RunLogged(CoarseWallModel(true, 1.1), params);
    const modul::RunOutcome& o = logged.run.outcome;
    ASSERT_EQ(o.code, 8) << o.message;
    ASSERT_TRUE(logged.run.resultsWritten);
    EXPECT_EQ(logged.run.results.displacements.size(), 19u) << o.message;
    const std::string warning = "constant-strain triangles (TR-PSO of order 1) in plane strain yielded";
    const size_t failure = o.message.find("did not converge"), warned = o.message.find(warning);
    ASSERT_NE(failure, std::string::npos) << o.message;
    ASSERT_NE(warned, std::string::npos) << o.message;
    EXPECT_LT(failure, warned) << o.message;
    // The log names it on a line of its own and in the line of the ending.
    const std::string ending = LogLineWith(logged.log, "ERROR 8: ");
    EXPECT_NE(ending.find(warning), std::string::npos) << logged.log;
    EXPECT_NE(LogLineWith(logged.log, "Warning: ").find(warning), std::string::npos) << logged.log;
}

// A simply supported square plate (a = 1, t = 0.02, fy = 250e6, n x n
// 8-node QU-SHELL: w = 0 along the edges) under a pressure p as the
// consistent nodal forces of the 8-node element (corners -1/12, mid-sides
// 1/3 of the element's area). Its von Mises layers collapse at
// 25.02 m_p / a², m_p = fy t² / 4 (Capsoni and Corradi's bounds for the
// square plate of the von Mises criterion; Johansen's yield lines, 24 m_p /
// a², are the collapse load of the square criterion, 4 % lower). The run
// to `factor` times that load in `steps` equal steps.
ModuleRun PlateRun(double factor, int n, int steps) {
    const int g = 2 * n;
    const double a = 1, t = 0.02, fy = 250e6, p = factor * 25.02 * fy * t * t / 4 / (a * a);
    Model m;
    const int mat = m.AddMaterial(210e9, 0.3);
    m.nonlinear.push_back({EntryKind::Physical, {-3, -7, fy, 0, 0, 0, 0, 0, 0, 0}});
    std::map<int, int> node;
    for (int j = 0; j <= g; ++j)
        for (int i = 0; i <= g; ++i) {
            if (i % 2 && j % 2) continue;
            std::array<int, 6> fixed = {0, 0, 0, 0, 0, 1};
            if (i == 0 || j == 0 || i == g || j == g) fixed[2] = 1;
            if (j == 0 && (i == 0 || i == g)) fixed[1] = 1;
            if (j == 0 && i == 0) fixed[0] = 1;
            node[j * (g + 1) + i] = m.AddNode(a * i / g, a * j / g, 0, fixed);
        }
    auto at = [&](int i, int j) { return node.at(j * (g + 1) + i); };
    Scheme& s = m.AddScheme();
    const double area = a * a / (n * n);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const int I = 2 * i, J = 2 * j;
            Element e;
            e.type = 6;
            e.attribute = NonlinearWord({1});
            e.materialWord = MaterialWord(mat, 2);
            e.value[0] = t;
            // Mid-side node h on the edge from corner h - 1 (4 for h = 1).
            e.nodes = {at(I, J),     at(I + 2, J), at(I + 2, J + 2), at(I, J + 2),
                       at(I, J + 1), at(I + 1, J), at(I + 2, J + 1), at(I + 1, J + 2)};
            m.Add(e);
            for (size_t k = 0; k < 8; ++k)
                s.loads[e.nodes[k]][2] -= (k < 4 ? -1.0 / 12 : 1.0 / 3) * area * p;
        }
    return RunText(m.Text(), Defaults(steps, 30));
}

// The 8-node layered plate on a 6 x 6 mesh converges at every step to 0.98
// of the collapse load and stops at the next, 1.05 (its own collapse lies
// between 0.99 and 1.00; CalculiX's S8R with ten layers on the same mesh
// between 1.00 and 1.025). With the 2 x 2 transverse shear of the linear
// element, which held the yield lines once the bending had yielded, it
// carried 1.04, 1.08 and 1.10 of the collapse load on 4 x 4, 6 x 6 and
// 8 x 8 meshes.
TEST(PlasticLimits, OrderTwoLayeredPlateStopsAtTheVonMisesLimit) {
    const ModuleRun r = PlateRun(1.05, 6, 15); // step 14 at 0.98
    EXPECT_EQ(r.outcome.code, 8) << r.outcome.message;
    EXPECT_NE(r.outcome.message.find(" do 1) nie osiągnął zbieżności"), std::string::npos)
        << r.outcome.message;
}

} // namespace

// A coarse order-2 wall (8 rings by 12 sectors) of Coulomb-Mohr, psi = 20°,
// loaded to 1.05 of its limit pressure (the closed form above) in 21
// steps: it carried 1.0125 to 1.0375 of the limit as converged steps, its
// bore flowing out by 0.1 to 1.4 of its radius (the elastic bore moves
// 4e-4). Past the limit its steps run away, so they are no equilibrium:
// with STOP the run ends with code 8 naming the runaway and keeps the sets
// up to the limit; without it the steps past the limit are marked and the
// status line is a warning naming the first and its runaway.
// The run with STOP (iterations -30) and without it are tests of their
// own, so that they run side by side. Without STOP the steps up to the
// limit converge in fewer than ten iterations, so ten a try are allowed:
// the step past the limit then spends a third of the thirty-a-try work on
// its cuts before it is accepted and marked, to the same sets and status.
class CoarseWallPastItsLimit : public ::testing::TestWithParam<int> {};

TEST_P(CoarseWallPastItsLimit, RunsAwayAndIsNoEquilibrium) {
    const double limit = CoulombMohrLimit(WallCohesion, WallSinPhi, 2);
    const std::array<double, 10> law = {-3, -10, WallCohesion, 30, 20, 0, 0, 0, 0, 0};
    const int steps = 21;
    const int iterations = GetParam();
    Params p = Defaults(steps, 30);
    p.i[4] = 1;
    p.i[6] = iterations;
    TempFolder dir;
    const std::string in = dir / "model.ZIV", out = dir / "model.WYN", par = dir / "AST1.TMP";
    WriteFile(in, Cylinder(2, 8, 12, 1.05 * limit, law, {4}).Text());
    WriteFile(par, p.Text(in, out));
    const modul::RunOutcome o = modul::RunModule(par, nullptr, true);
    EXPECT_NE(o.message.find("przemieszczenie uciekło"), std::string::npos) << o.message;
    ASSERT_TRUE(std::filesystem::exists(out));
    const testwyn::Results r = testwyn::Read(ReadFile(out));
    // Sets 1 to 20 reach 1.0 of the limit; set 21 is past it.
    if (iterations < 0) {
        EXPECT_EQ(o.code, 8) << o.message;
        EXPECT_GE(r.displacements.size(), 19u);
        EXPECT_LE(r.displacements.size(), 20u);
        return;
    }
    EXPECT_EQ(o.code, 0) << o.message;
    EXPECT_EQ(o.message.rfind("Uwaga: kroków bez zbieżności przyjętych mimo to: ", 0), 0u) << o.message;
    ASSERT_EQ(r.displacements.size(), static_cast<size_t>(steps));
    const auto marked = [&](size_t set) {
        return r.schemeNames[set].second.find("NIEZBIEZNY / NOT CONVERGED") != std::string::npos;
    };
    EXPECT_TRUE(marked(static_cast<size_t>(steps) - 1));
    EXPECT_FALSE(marked(static_cast<size_t>(steps) - 3));
}

INSTANTIATE_TEST_SUITE_P(PlasticLimits, CoarseWallPastItsLimit, ::testing::Values(-30, 10),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return std::string(i.param > 0 ? "WithoutStop" : "WithStop");
                         });
