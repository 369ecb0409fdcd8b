// Tresca's and Coulomb-Mohr's edges and Rankine's corners in nonlinear
// statics: states where two principal stresses are equal (uniaxial
// compression, equal biaxial tension) reach the criterion's closed-form
// stress exactly.

#include "module_fixture.h"
#include "plastic_block.h"
#include "plastic_cantilever.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace testziv;

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr double E = 200000, Nu = 0.3, Fy = 250;
constexpr int Tresca = 8, CoulombMohr = 10, Rankine = 11;
constexpr int TRPSN = 3, QUPSN = 4, BOD8W = 10;

Params Nonlinear(int steps, int limit) {
    Params p;
    p.i[2] = 1;
    p.i[3] = steps;
    p.i[6] = limit;
    p.i[10] = 1;
    p.i[13] = 1;
    p.r[6] = 1e-8;
    return p;
}

std::array<double, 10> Physical(int criterion, double k, double phi = 0) {
    return {-3, static_cast<double>(-criterion), k, phi, 0, 0, 0, 0, 0, 0};
}

// The block's stresses (x y z) at the last set.
std::array<double, 3> BlockStress(int type, std::array<double, 10> law, std::array<double, 3> moved,
                                  double confine, int steps) {
    const Block b = MakeBlock(type, law, moved, confine, E, Nu);
    ModuleRun r = RunModel(b.m, Nonlinear(steps, -30));
    if (r.outcome.code != 0) return {NAN, NAN, NAN};
    const int set = static_cast<int>(r.results.displacements.size()) - 1;
    return {r.results.Value(set, 1, 1, 0), r.results.Value(set, 1, 1, 1), r.results.Value(set, 1, 1, 2)};
}

// Uniaxial compression and Rankine's equal biaxial tension, moved to three
// times the yield strain: the stress stays at the yield stress of the
// criterion, the free directions at 0. Coulomb-Mohr (phi = 30°) with the
// cohesion of the uniaxial compressive strength fy: 2 c cos phi / (1 - sin
// phi) = fy. Triaxial compression of a Coulomb-Mohr brick under the
// lateral pressure p (both growing with the load factor): the axial stress
// peaks at sigma_3 = -(p (1 + sin phi) + 2 c cos phi) / (1 - sin phi), from
// (sigma_1 - sigma_3) + (sigma_1 + sigma_3) sin phi = 2 c cos phi with
// sigma_1 = -p.
TEST(PlasticEdges, UniaxialAndEqualBiaxialStatesReachTheYieldStress) {
    const double phi = 30 * Pi / 180;
    const double cm = Fy * (1 - std::sin(phi)) / (2 * std::cos(phi));
    const double d = 3 * Fy / E;
    const double p = 100, c = 50, sp = std::sin(phi);
    const double peak = -(p * (1 + sp) + 2 * c * std::cos(phi)) / (1 - sp);
    struct Row {
        const char* name;
        int type;
        std::array<double, 10> law;
        std::array<double, 3> moved, expected;
        double confine = 0;
    } rows[] = {
        {"TR-PSN Tresca", TRPSN, Physical(Tresca, Fy), {-d, 0, 0}, {-Fy, 0, 0}},
        {"QU-PSN Tresca", QUPSN, Physical(Tresca, Fy), {-d, 0, 0}, {-Fy, 0, 0}},
        {"BOD-8w Tresca", BOD8W, Physical(Tresca, Fy), {0, 0, -d}, {0, 0, -Fy}},
        {"QU-PSN Coulomb-Mohr", QUPSN, Physical(CoulombMohr, cm, 30), {-d, 0, 0}, {-Fy, 0, 0}},
        {"QU-PSN Rankine biaxial", QUPSN, Physical(Rankine, Fy), {d, d, 0}, {Fy, Fy, 0}},
        {"BOD-8w Rankine biaxial", BOD8W, Physical(Rankine, Fy), {d, d, 0}, {Fy, Fy, 0}},
        {"BOD-8w Coulomb-Mohr triaxial",
         BOD8W,
         Physical(CoulombMohr, c, 30),
         {0, 0, 3 * peak / E},
         {-p, -p, peak},
         p},
    };
    for (const Row& row : rows) {
        const std::array<double, 3> s = BlockStress(row.type, row.law, row.moved, row.confine, 6);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(s[static_cast<size_t>(k)], row.expected[static_cast<size_t>(k)], 1e-6 * Fy)
                << row.name << ", stress " << k;
    }
}

// A plane-stress cantilever (L = 10, h = 1, thickness 1, 20 x 4 QU-PSN,
// clamped at x = 0) under a tip load: its bending fibres sit on Tresca's
// edge (uniaxial stress, sigma_y = sigma_z = 0). Beam theory's collapse
// load is M_p / L = fy h² / (4 L) (1.5 times first yield); the shear at
// the root (5 % of the section's plastic shear) lowers it by well under
// 1 %, and the clamp's lateral stress, of the sign of sigma_x, leaves
// Tresca's limit at |sigma_x| <= fy. The edge's tangent used to give up at
// 1.05 to 1.19 times first yield; the cantilever must carry 0.97 of the
// collapse load. (Whether it stops before 1.05 is not checked here: past
// collapse the run halves its steps for many minutes in a debug build.)
int CantileverCode(int criterion, double factor) {
    const Model m =
        PlasticCantilever(20, 4, Physical(criterion, Fy), factor * PlasticCantileverCollapse(Fy), E, Nu);
    return RunText(m.Text(), Nonlinear(10, -30)).outcome.code;
}

TEST(PlasticEdges, PlaneStressTrescaCantileverReachesItsCollapseLoad) {
    EXPECT_EQ(CantileverCode(Tresca, 0.97), 0);
}

// Triaxial compression of a brick under unequal lateral pressures p_x =
// 200 and p_y = 150, then nearly equal ones (p_y = 199.9, 199.999, 200 (1 -
// 1e-9)) and equal ones: the axial stress follows the face of the major and
// minor principal stresses, sigma_1 = -p_y, and a return that hesitates
// between that face and the edge where sigma_1 = sigma_2 must not stall the
// iterations (199.9 stopped, 150 took 30 to 63 corrections and cuts in most
// of its steps: at most 20 a step). With perfect
// plasticity and with linear hardening (k from k0 at k0 / E to 1.8 k0 at
// 5 %, slope H against the plastic strain), the criterion in the form
// (1 + s) sigma_1 - (1 - s) sigma_3 = m k(kappa), kappa = w gamma, with
// the associated flow's axial plastic strain -(1 - s) gamma and Hooke's
// law for the rest, gives the axial stress at the measured axial strain:
// Tresca s = 0, m = w = 1, k0 = fy; Coulomb-Mohr s = sin phi, m = w = 2
// cos phi, k0 the cohesion.
TEST(PlasticEdges, TriaxialCompressionUnderUnequalLateralPressures) {
    const double phi = 30 * Pi / 180, s30 = std::sin(phi), c = 50, px = 200;
    struct Criterion {
        const char* name;
        int code;
        double k0, phiDeg, s, m;
    } criteria[] = {{"Tresca", Tresca, Fy, 0, 0, 1},
                    {"Coulomb-Mohr", CoulombMohr, c, 30, s30, 2 * std::cos(phi)}};
    for (const Criterion& cr : criteria)
        for (const double py : {150.0, 199.9, 199.999, 200 * (1 - 1e-9), 200.0})
            for (const bool hardening : {false, true}) {
                SCOPED_TRACE(std::string(cr.name) + ", p_y " + std::to_string(py) +
                             (hardening ? ", hardening" : ", perfect"));
                const double s = cr.s, m = cr.m, w = cr.m;
                const double a = (-(1 + s) * py - m * cr.k0) / (1 - s); // sigma_3 at first yield
                std::array<double, 10> law = Physical(cr.code, cr.k0, cr.phiDeg);
                if (hardening) law[2] = -2;
                Block b = MakeBlock(BOD8W, law, {0, 0, 3 * a / E}, {px, py, 0}, E, Nu);
                b.m.nonlinear.push_back(
                    {EntryKind::Characteristic, {cr.k0, cr.k0 / E, 0, 1.8 * cr.k0, 0.05, 1, 0, 0, 0, 0}});
                const LoggedRun logged = RunLogged(b.m, Nonlinear(10, -30));
                const ModuleRun& r = logged.run;
                ASSERT_EQ(r.outcome.code, 0) << r.outcome.message;
                std::string steps;
                int most = 0;
                for (const int n : logged.times.stepIterations) {
                    steps += " " + std::to_string(n);
                    most = std::max(most, n);
                }
                EXPECT_LE(most, 20) << "corrections a step:" << steps;
                const int set = static_cast<int>(r.results.displacements.size()) - 1;
                const double strain = r.results.Disp(set, b.id[1][1][1], 2);
                const double h = hardening ? 0.8 * cr.k0 / (0.05 - 1.8 * cr.k0 / E) : 0;
                const double slope = m * h * w / (1 - s); // d sigma_3 / d gamma, negated
                const double gamma = ((a + Nu * (px + py)) / E - strain) / (slope / E + (1 - s));
                ASSERT_GT(gamma, 0) << "the brick must yield";
                EXPECT_NEAR(r.results.Value(set, 1, 1, 0), -px, 1e-6 * Fy);
                EXPECT_NEAR(r.results.Value(set, 1, 1, 1), -py, 1e-6 * Fy);
                EXPECT_NEAR(r.results.Value(set, 1, 1, 2), a - slope * gamma, 1e-5 * std::fabs(a));
            }
}

} // namespace
