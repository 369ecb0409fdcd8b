// The incompatible modes of QU-PSN where a layer of points sits at a corner
// of its criterion without hardening: plane-stress Tresca's uniaxial corner
// has no stiffness in either principal stress, the modes' matrix is nearly
// singular, and the modes' own Newton iteration must still bring their
// forces to zero.

#include "module_fixture.h"
#include "plastic_cantilever.h"

#include <cmath>
#include <string>

using namespace testziv;

namespace {

constexpr double E = 200000, Nu = 0.3, Fy = 250;
constexpr int VonMises = 7, Tresca = 8;

// Beam theory's tip deflection of an elastic-perfectly plastic cantilever
// of a rectangular section (b = 1) under a tip load P between first yield
// and collapse: the curvature is M / EI up to a = M_y / P from the tip,
// and kappa_y / sqrt(3 - 2 M / M_y) beyond, where M = P x; the deflection
// is the integral of kappa x over the length. With s = 3 - c x, c = 2 P /
// M_y, the plastic part is kappa_y / c² [6 sqrt(s) - 2/3 s^(3/2)] from
// s(L) to s(a) = 1. The elastic shear adds P L / (5/6 G A).
double BeamTheoryTip(double p, double length, double depth) {
    const double inertia = depth * depth * depth / 12, my = Fy * depth * depth / 6;
    const double kappaY = 2 * Fy / (E * depth), a = my / p, c = 2 * p / my;
    auto primitive = [](double s) { return 6 * std::sqrt(s) - 2.0 / 3 * s * std::sqrt(s); };
    const double elastic = p * a * a * a / (3 * E * inertia);
    const double plastic = kappaY / (c * c) * (primitive(1) - primitive(3 - c * length));
    const double shear = p * length / (5.0 / 6 * E / (2 * (1 + Nu)) * depth);
    return elastic + plastic + shear;
}

// The mean down-Y deflection of the tip's nodes at the last set.
double TipDeflection(const ModuleRun& r, int nx, int ny) {
    const int set = static_cast<int>(r.results.displacements.size()) - 1;
    double sum = 0;
    for (int j = 0; j <= ny; ++j)
        sum -= r.results.Disp(set, nx * (ny + 1) + j + 1, 1);
    return sum / (ny + 1);
}

// The plane-stress cantilever (L = 10, h = 1) at 0.97 of beam theory's
// collapse load fy h² / (4 L), 70 x 14 elements: its outer fibres near the
// clamp sit at Tresca's uniaxial corner. The modes' Newton step there was
// millions of times too long; eight halvings did not bring it back, the
// iteration went on from the worse state, a few elements ended with modes'
// forces thousands of times their nodal forces, and the run stopped below
// the collapse load (at 0.967 of it; on 40 x 16 likewise, and on 80 x 16
// at 0.946); 70 x 14 shows it in the least time under the sanitizers. A
// load below the collapse load must be carried, and in uniaxial bending Tresca and von
// Mises agree: the tip deflection is beam theory's elastic-plastic one
// (0.1452 with the elastic shear; the mesh, the shear's share of the
// yield and the clamp's lateral stress move it by a few per cent) and
// von Mises' on the same mesh. In 33 load steps: with the modes' Newton
// matrix 1 % stiffer than their derivative the iterations stalled at the
// outer fibres' corner and the run stopped at 0.922 of the collapse load,
// where 10 steps carried it.
TEST(PlasticModes, PlaneStressTrescaCantileverOnAFinerMeshCarriesItsLoad) {
    const int nx = 70, ny = 14;
    const double load = 0.97 * PlasticCantileverCollapse(Fy);
    const double expected = BeamTheoryTip(load, PlasticCantileverLength, PlasticCantileverDepth);
    double tip[2] = {};
    for (const int criterion : {VonMises, Tresca}) {
        SCOPED_TRACE(criterion == Tresca ? "Tresca" : "von Mises");
        const ModuleRun r =
            RunModel(PlasticCantilever(nx, ny, {-3, static_cast<double>(-criterion), Fy, 0, 0, 0, 0, 0, 0, 0},
                                       load, E, Nu),
                     Params::NonlinearStatics(33, 1e-6, 33));
        ASSERT_EQ(r.outcome.code, 0) << r.outcome.message;
        tip[criterion == Tresca] = TipDeflection(r, nx, ny);
        EXPECT_NEAR(tip[criterion == Tresca], expected, 0.04 * expected);
    }
    EXPECT_NEAR(tip[1], tip[0], 0.04 * tip[0]);
}

// The step counts on 80 x 16 at which Tresca used to stop: at 0.97 of the
// collapse load in 25 and in 50 steps the runs stopped in their last step
// with code 8 (λ = 0.99 and 0.985), where 10, 20 and 33 steps carried the
// load. The points at the uniaxial corner lent the structure's matrix
// 1e-7 of their elastic stiffness in the directions the corner leaves free;
// the corrections along them came out so long that the points were thrown
// off the corner. Both counts must carry the load, each set written, and
// the last has beam theory's elastic-plastic tip deflection. The runs are
// the module program's own, launched as the program runs it (inside the
// test process they take several times longer on the test's allocator), on
// one thread: whether a step this close to its limit converges may turn on
// the order of the sums, which the number of threads sets.
TEST(PlasticModes, PlaneStressTrescaCantileverOnEightyBySixteenCarriesItsLoadInTwentyFiveAndFiftySteps) {
    if (!MpiAvailable()) GTEST_SKIP() << "mpirun is not installed";
    // The module the sanitizers check takes most of an hour for these runs:
    // they run with the unchecked module, as the heavy runs do in CTest.
    if (LaunchedProgram().find("unchecked") == std::string::npos)
        GTEST_SKIP() << "run by the test program of the unchecked module";
    const int nx = 80, ny = 16;
    const double load = 0.97 * PlasticCantileverCollapse(Fy);
    const double expected = BeamTheoryTip(load, PlasticCantileverLength, PlasticCantileverDepth);
    const testziv::Model m =
        PlasticCantilever(nx, ny, {-3, static_cast<double>(-Tresca), Fy, 0, 0, 0, 0, 0, 0, 0}, load, E, Nu);
    for (const int steps : {25, 50}) {
        SCOPED_TRACE(std::to_string(steps) + " steps");
        TempFolder dir;
        const std::string in = dir / "model.ZIV", out = dir / "model.WYN", par = dir / "AST1.TMP";
        WriteFile(in, m.Text());
        WriteFile(par, Params::NonlinearStatics(steps, 1e-6, 1).Text(in, out));
        const modul::RunOutcome o = RunUnderMpi(par, 1, dir / "error.tmp", "OMP_NUM_THREADS=1");
        ASSERT_EQ(o.code, 0) << o.message;
        const ModuleRun r{o, ReadFile(dir / "error.tmp"), true, testwyn::Read(ReadFile(out))};
        ASSERT_EQ(static_cast<int>(r.results.displacements.size()), steps);
        EXPECT_NEAR(TipDeflection(r, nx, ny), expected, 0.04 * expected);
    }
}

} // namespace
