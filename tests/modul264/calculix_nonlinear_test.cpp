// Large displacements of a space cantilever computed by the module and by
// CalculiX (*STATIC with NLGEOM, B31) on the same model.

#include "../../bench/calculix_input.h"
#include "module_fixture.h"

#include <cmath>

using namespace testziv;

namespace {

constexpr std::array<int, 6> Fixed = {1, 1, 1, 1, 1, 1};
constexpr double E = 210e9, Nu = 0.3;

// A square bar along X, 2 m, 0.05 m × 0.05 m, in 20 bars with large
// displacements, under a tip load across it and along Z (P L² / EI = 2 in
// all): it bends out of both planes at once.
TEST(CalculixNonlinear, CantileverUnderSkewTipLoadMatchesCalculix) {
    if (!ccxref::Available()) GTEST_SKIP() << "ccx is not installed";
    const double L = 2, a = 0.05, A = a * a, J = a * a * a * a / 12;
    const double Js = 0.1406 * a * a * a * a; // Saint-Venant torsion of a square
    Model m;
    const int mat = m.AddMaterial(E, Nu);
    const int n = 20;
    std::vector<int> nodes;
    for (int i = 0; i <= n; ++i)
        nodes.push_back(m.AddNode(L * i / n, 0, 0, i == 0 ? Fixed : std::array<int, 6>{}));
    const int orient = m.AddNode(0, 1, 0, Fixed);
    ccxref::Options o;
    for (int i = 0; i < n; ++i) {
        const int e = m.Beam(nodes[static_cast<size_t>(i)], nodes[static_cast<size_t>(i) + 1], orient, mat, A,
                             Js, J, J);
        m.elements.back().attribute = 1;
        o.sections[e] = {ccxref::Section::Rect, a, a};
        o.yAxis[e] = {0, 1, 0};
    }
    m.nonlinear.push_back({2, {}});
    const double P = 2 * E * J / (L * L);
    m.AddScheme().loads[nodes.back()] = {0, -0.8 * P, 0.6 * P, 0, 0, 0};
    const ModuleRun run = RunModel(m, [] {
        Params p;
        p.i[2] = 1, p.i[3] = 10, p.i[6] = -50, p.i[10] = 1, p.i[13] = 1, p.r[6] = 1e-8;
        return p;
    }());
    ASSERT_EQ(run.outcome.code, 0) << run.outcome.message;
    o.nlgeomIncrements = 10;
    o.printNodes = {nodes.back()};
    TempFolder dir;
    const ccxref::Printed ref = ccxref::Run(dir.Path(), ccxref::Input(modul::ParseSolverInput(m.Text()), o));
    ASSERT_TRUE(ref.ok) << ReadFile(dir / "ref.log");
    const auto& v = ref.displacements.back().at(nodes.back());
    const double size = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    ASSERT_GT(size, 0.3 * L);
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(run.results.Disp(0, nodes.back(), k), v[static_cast<size_t>(k)], 0.01 * size) << k;
}

} // namespace
