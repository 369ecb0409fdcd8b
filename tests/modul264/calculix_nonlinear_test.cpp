// Large displacements of a space cantilever and second-order sway of a
// space frame computed by the module and by CalculiX (*STATIC with NLGEOM,
// B31) on the same model.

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
        m.elements.back().attribute = NonlinearWord({1});
        o.sections[e] = {ccxref::Section::Rect, a, a};
        o.yAxis[e] = {0, 1, 0};
    }
    m.nonlinear.push_back({EntryKind::Geometrical, {}});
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

// A space frame of one bay each way and two storeys (4 m x 3 m x 3.5 m),
// square bars 0.12 m across, fixed at its feet, each bar one element, under
// heavy gravity and a sidesway load at its top: second-order sway of about
// a third more than the first-order one. The benchmark's frame in small:
// its columns with P-Delta and its beams in large displacements, and once
// more all of it in large displacements. CalculiX takes each bar as 32 B31
// (its beams expand into one brick across the section and bend too stiffly
// on fewer: 4 a bar sway 11 % short).
TEST(CalculixNonlinear, SwayingSpaceFrameMatchesCalculix) {
    if (!ccxref::Available()) GTEST_SKIP() << "ccx is not installed";
    const double a = 0.12, A = a * a, J = a * a * a * a / 12, Js = 0.1406 * a * a * a * a;
    const int nx = 2, nz = 3;
    auto id = [&](int i, int j, int k) { return 1 + i + nx * (j + nx * k); };
    auto build = [&](int columnWord, ccxref::Options& o) {
        Model m;
        const int mat = m.AddMaterial(E, Nu);
        for (int k = 0; k < nz; ++k)
            for (int j = 0; j < nx; ++j)
                for (int i = 0; i < nx; ++i)
                    m.AddNode(4.0 * i, 3.0 * j, 3.5 * k, k == 0 ? Fixed : std::array<int, 6>{});
        const int up = m.AddNode(0, 0, 1e6, Fixed), side = m.AddNode(1e6, 0, 0, Fixed);
        auto bar = [&](int p, int q, bool column) {
            const int e = m.Beam(p, q, column ? side : up, mat, A, Js, J, J);
            m.elements.back().attribute = column ? columnWord : NonlinearWord({1});
            o.sections[e] = {ccxref::Section::Rect, a, a};
            o.yAxis[e] = column ? std::array<double, 3>{1, 0, 0} : std::array<double, 3>{0, 0, 1};
        };
        for (int k = 0; k < nz; ++k)
            for (int j = 0; j < nx; ++j)
                for (int i = 0; i < nx; ++i) {
                    if (k > 0 && i + 1 < nx) bar(id(i, j, k), id(i + 1, j, k), false);
                    if (k > 0 && j + 1 < nx) bar(id(i, j, k), id(i, j + 1, k), false);
                    if (k + 1 < nz) bar(id(i, j, k), id(i, j, k + 1), true);
                }
        m.nonlinear.push_back({EntryKind::Geometrical, {}});
        m.nonlinear.push_back({EntryKind::PDelta, {}});
        Scheme& s = m.AddScheme();
        for (int j = 0; j < nx; ++j)
            for (int i = 0; i < nx; ++i)
                s.loads[id(i, j, nz - 1)] = {5000, 0, -400000, 0, 0, 0};
        return m;
    };
    const int tip = id(nx - 1, nx - 1, nz - 1);
    ccxref::Options o;
    const Model frame = build(NonlinearWord({2}), o);
    o.subdivide = 32;
    o.nlgeomIncrements = 10;
    o.printNodes = {tip};
    TempFolder dir;
    const ccxref::Printed ref =
        ccxref::Run(dir.Path(), ccxref::Input(modul::ParseSolverInput(frame.Text()), o));
    ASSERT_TRUE(ref.ok) << ReadFile(dir / "ref.log");
    const auto& v = ref.displacements.back().at(tip);
    // The sway alone would be first order; second order adds about a third.
    ModuleRun linear = RunModel(frame);
    ASSERT_EQ(linear.outcome.code, 0) << linear.outcome.message;
    EXPECT_GT(v[0], 1.25 * linear.results.Disp(0, tip, 0));
    for (int columnWord : {NonlinearWord({2}), NonlinearWord({1})}) {
        ccxref::Options unused;
        const ModuleRun run = RunModel(build(columnWord, unused), [] {
            Params p;
            p.i[2] = 1, p.i[3] = 10, p.i[6] = -50, p.i[10] = 1, p.i[13] = 1, p.r[6] = 1e-8;
            return p;
        }());
        ASSERT_EQ(run.outcome.code, 0) << run.outcome.message;
        EXPECT_NEAR(run.results.Disp(0, tip, 0), v[0], 0.01 * v[0]) << "columns' word " << columnWord;
        // Second-order theory leaves out the shortening of the bent columns.
        if (columnWord == 1) {
            EXPECT_NEAR(run.results.Disp(0, tip, 2), v[2], 0.05 * std::fabs(v[2])) << "large displacements";
        }
    }
}

} // namespace
