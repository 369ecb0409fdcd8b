// Shells and plates in large displacements: a shell strip rolled into a full
// circle by an end moment, the same strip bent by a tip load against the
// elastica, and the element's forces under rigid-body motion.

#include "analyses/assembled_model.h"
#include "analyses/stage_times.h"
#include "base/messages.h"
#include "element_axes.h"
#include "elements/nonlinear_elements.h"
#include "elements/nonlinear_model.h"
#include "elements/rotation.h"
#include "module_fixture.h"

#include <cmath>

using namespace testziv;

namespace {

constexpr std::array<int, 6> Fixed = {1, 1, 1, 1, 1, 1};
constexpr double E = 210e9;
constexpr double Pi = 3.14159265358979323846;
constexpr int QuShell = modul::QUSHELL, TrShell = modul::TRSHELL, Pl4wP = modul::PL4WP, Sh4wP = modul::SH4WP;

double Rel(double a, double b) {
    return std::fabs(a - b) / std::max(std::fabs(b), 1e-300);
}

Params Nonlinear(int steps, int every) {
    Params p;
    p.i[1] = 0;
    p.i[2] = 1;
    p.i[3] = steps;
    p.i[4] = every;
    p.i[6] = -100;
    p.i[10] = 1;
    p.i[13] = 1;
    p.r[6] = 1e-7;
    return p;
}

// A strip of length L along X, width b along Y and thickness t, in n cells
// along its length (one across), fixed at x = 0, Poisson's ratio 0, every
// element naming the large-displacement entry. Triangles split each cell
// along its diagonal; at order 2 the cells are 8-node quadrilaterals.
struct Strip {
    Model m;
    double L = 1, b = 0.1, t = 0.01;
    std::vector<std::pair<int, double>> tip; // the end's nodes and their shares of an end load
    double EI() const { return E * b * t * t * t / 12; }
};

// `planar` holds the nodes in their X-Z plane (no Y translation, no turn
// about X or Z).
Strip MakeStrip(int type, int n, bool planar = false, int order = 1) {
    Strip s;
    const int mat = s.m.AddMaterial(E, 0);
    const std::array<int, 6> free = planar ? std::array<int, 6>{0, 1, 0, 1, 0, 1} : std::array<int, 6>{};
    // Nodes at x = L j / (order n) and y = b k / order (no middle node
    // inside a quadratic cell).
    const int nx = order * n;
    std::vector<std::array<int, 3>> id(static_cast<size_t>(nx + 1));
    for (int j = 0; j <= nx; ++j)
        for (int k = 0; k <= order; ++k)
            if (!(order == 2 && j % 2 == 1 && k == 1))
                id[static_cast<size_t>(j)][static_cast<size_t>(k)] =
                    s.m.AddNode(s.L * j / nx, s.b * k / order, 0, j == 0 ? Fixed : free);
    auto at = [&](int j, int k) { return id[static_cast<size_t>(j)][static_cast<size_t>(k)]; };
    s.m.nonlinear.push_back({EntryKind::Geometrical, {}});
    for (int i = 0; i < n; ++i) {
        const int j = order * i, o = order;
        const int a = at(j, 0), b = at(j + o, 0), c = at(j + o, o), d = at(j, o);
        if (order == 2) {
            AddElement(s.m, type, {a, b, c, d, at(j, 1), at(j + 1, 0), at(j + 2, 1), at(j + 1, 2)}, mat, s.t,
                       2);
        } else if (type == TrShell) {
            AddElement(s.m, type, {a, b, c}, mat, s.t);
            s.m.elements.back().attribute = NonlinearWord({1});
            AddElement(s.m, type, {a, c, d}, mat, s.t);
        } else {
            AddElement(s.m, type, {a, b, c, d}, mat, s.t);
        }
        s.m.elements.back().attribute = NonlinearWord({1});
    }
    if (order == 2)
        s.tip = {{at(nx, 0), 1.0 / 6}, {at(nx, 1), 4.0 / 6}, {at(nx, 2), 1.0 / 6}};
    else
        s.tip = {{at(nx, 0), 0.5}, {at(nx, 1), 0.5}};
    return s;
}

// The end moment M = 2 pi EI / L about Y rolls the strip into a full
// circle in 20 steps: half way the tip stands 2 L / pi above or below the
// root, turned by pi; at the end it is back at the root, turned by 2 pi.
// The plate (PL-4wP) carries its membrane as the shells do. (The plane is
// held, as for the bar: a moment of fixed axis on the free thin strip
// couples its soft twist and drilling turns unsymmetrically, which the
// symmetric tangent leaves out, and the iterations stop converging at
// about two thirds of the load.)
// Each kind is a test of its own, so that CTest runs them side by side.
struct StripRoll : ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(StripRoll, EndMomentRollsStripIntoCircle) {
    {
        const auto [type, order] = GetParam();
        Strip s = MakeStrip(type, order == 2 ? 10 : 20, true, order);
        const double m = 2 * Pi * s.EI() / s.L;
        Scheme& sc = s.m.AddScheme();
        for (auto [node, share] : s.tip)
            sc.loads[node] = {0, 0, 0, 0, share * m, 0};
        ModuleRun r = RunModel(s.m, Nonlinear(20, 10));
        ASSERT_EQ(r.results.displacements.size(), 2u) << type;
        for (auto [tip, share] : s.tip) {
            EXPECT_NEAR(s.L + r.results.Disp(0, tip, 0), 0, 2e-3 * s.L) << type << " " << order;
            // Ten flat 8-node cells carry the half circle's curvature in
            // their core's bending: the tip stands 0.4 % too high.
            const double mesh = order == 2 ? 5e-3 : 2e-3;
            EXPECT_NEAR(r.results.Disp(0, tip, 2), -2 * s.L / Pi, mesh * s.L) << type << " " << order;
            EXPECT_NEAR(r.results.Disp(0, tip, 4), Pi, 1e-3) << type << " " << order;
            EXPECT_NEAR(s.L + r.results.Disp(1, tip, 0), 0, 2e-3 * s.L) << type << " " << order;
            EXPECT_NEAR(r.results.Disp(1, tip, 2), 0, 2e-3 * s.L) << type << " " << order;
            EXPECT_NEAR(r.results.Disp(1, tip, 4), 2 * Pi, 1e-3) << type << " " << order;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(NonlinearShells, StripRoll,
                         ::testing::Values(std::pair{QuShell, 1}, std::pair{TrShell, 1}, std::pair{Sh4wP, 1},
                                           std::pair{Pl4wP, 1}, std::pair{QuShell, 2}),
                         [](const ::testing::TestParamInfo<std::pair<int, int>>& info) {
                             return "Type" + std::to_string(info.param.first) + "Order" +
                                    std::to_string(info.param.second);
                         });

// A tip load across the strip, P L^2 / EI = 1, 2, 5 (each its own load
// path, the load keeping its direction): the elastica's tip displacements
// (Mattiasson 1981) within 1 %.
// Each shell is a test of its own, so that CTest runs them side by side.
struct StripElastica : ::testing::TestWithParam<int> {};

TEST_P(StripElastica, TipLoadBendsStripAsTheElastica) {
    const double load[3] = {1, 2, 5};
    const double along[3] = {0.05643, 0.16064, 0.38763};
    const double across[3] = {0.30172, 0.49346, 0.71379};
    {
        const int type = GetParam();
        Strip s = MakeStrip(type, 20);
        for (double f : load) {
            Scheme& sc = s.m.AddScheme();
            const double p = f * s.EI() / (s.L * s.L);
            for (auto [node, share] : s.tip)
                sc.loads[node] = {0, 0, -share * p, 0, 0, 0};
        }
        ModuleRun r = RunModel(s.m, Nonlinear(10, 0));
        ASSERT_EQ(r.results.displacements.size(), 3u) << type;
        for (int k = 0; k < 3; ++k)
            for (auto [tip, share] : s.tip) {
                EXPECT_LT(Rel(-r.results.Disp(k, tip, 0) / s.L, along[k]), 0.01) << type << " " << load[k];
                EXPECT_LT(Rel(-r.results.Disp(k, tip, 2) / s.L, across[k]), 0.01) << type << " " << load[k];
            }
    }
}

INSTANTIATE_TEST_SUITE_P(NonlinearShells, StripElastica, ::testing::Values(QuShell, TrShell),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Type" + std::to_string(info.param);
                         });

// Free elements of each kind and order, flat but tilted in space and
// distorted, with the large-displacement entry or the free-motion one. A
// rigid-body motion (a turn of 1.2 rad and a shift) leaves them without
// internal forces; a deformed element turned rigidly carries its forces
// turned with it; in the unloaded state the tangent is the linear element's
// stiffness; the forces do no work around a closed path.
TEST(NonlinearShells, FreeElementForcesAreObjectiveAndConservative) {
    using V3 = Eigen::Vector3d;
    Model m;
    const int mat = m.AddMaterial(E, 0.3);
    m.nonlinear.push_back({EntryKind::Geometrical, {}});
    // On the plane z = 0.5 x + 0.25 y, coordinates the input holds exactly.
    auto node = [&](double x, double y) { return m.AddNode(1 + x, 2 + y, 3 + 0.5 * x + 0.25 * y); };
    const int a = node(0, 0), b = node(1.2, 0.1), c = node(1.0, 0.9), d = node(-0.1, 0.8);
    AddElement(m, QuShell, {a, b, c, d}, mat, 0.05);
    AddElement(m, TrShell, {a, b, c}, mat, 0.05);
    AddElement(m, Pl4wP, {a, b, c, d}, mat, 0.05);
    const int ab = node(0.6, 0.05), bc = node(1.1, 0.5), cd = node(0.45, 0.85), da = node(-0.05, 0.4);
    // (The 6-node triangle is refused in large displacements.)
    AddElement(m, QuShell, {a, b, c, d, da, ab, bc, cd}, mat, 0.05, 2);
    for (Element& e : m.elements)
        e.attribute = NonlinearWord({1});
    // Free motion (kind 8) is computed as large displacements.
    m.nonlinear.push_back({EntryKind::FreeMoving, {}});
    AddElement(m, Sh4wP, {a, b, c, d}, mat, 0.05);
    m.elements.back().attribute = NonlinearWord({2});
    m.AddScheme();
    const modul::Model parsed = modul::ParseSolverInput(m.Text());
    modul::Diagnostics diag;
    modul::Log quiet;
    quiet.Silence(true);
    modul::StageTimes times;
    const modul::AssembledModel am = modul::Assemble(parsed, diag, quiet, times);
    const auto elements = modul::BuildNonlinearElements(am.ctx, quiet);

    const Eigen::Matrix3d q = modul::RotationOf(V3(0.9, -0.6, 0.5));
    const V3 shift(0.3, -0.2, 0.7), o(1.5, 2.4, 3.35);
    auto position = [&](int n) { return V3(parsed.Coord(n)[0], parsed.Coord(n)[1], parsed.Coord(n)[2]); };
    modul::ModelState deformed, turned, rigid, start;
    for (modul::ModelState* s : {&deformed, &turned, &rigid, &start})
        s->node.resize(static_cast<size_t>(parsed.nodeCount));
    for (int n = 1; n <= parsed.nodeCount; ++n) {
        const V3 x = position(n);
        const V3 du(1e-3 * std::sin(3.1 * n), 1e-3 * std::cos(1.7 * n), 1e-3 * std::sin(2.3 * n + 1));
        const V3 dr(1e-3 * std::cos(2.9 * n), 1e-3 * std::sin(0.7 * n + 2), 1e-3 * std::cos(1.3 * n + 1));
        deformed.Node(n).u = du;
        deformed.Node(n).rot = modul::RotationOf(dr);
        turned.Node(n).u = q * (x + du - o) + o + shift - x;
        turned.Node(n).rot = q * deformed.Node(n).rot;
        rigid.Node(n).u = q * (x - o) + o + shift - x;
        rigid.Node(n).rot = q;
    }
    for (const auto& el : elements) {
        const int e = el->Number();
        Eigen::VectorXd fd, ft, fr, f0;
        Eigen::MatrixXd k0, linear;
        el->Trial(deformed, fd, nullptr, false);
        el->Trial(turned, ft, nullptr, false);
        el->Trial(rigid, fr, nullptr, false);
        el->Trial(start, f0, &k0, false);
        modul::MakeLinearElement(am.ctx, e)->Trial(start, f0, &linear, false);
        ASSERT_GT(fd.norm(), 0) << e;
        EXPECT_LT(fr.norm(), 1e-9 * fd.norm()) << e;
        Eigen::VectorXd expected(fd.size());
        for (Eigen::Index k = 0; k < fd.size() / 3; ++k)
            expected.segment<3>(3 * k) = q * fd.segment<3>(3 * k);
        EXPECT_LT((ft - expected).norm(), 1e-6 * fd.norm()) << e;
        EXPECT_LT((k0 - linear).norm(), 1e-6 * linear.norm()) << e;

        // The forces derive from an energy: their work around a closed path
        // of the nodes (translations of 5 % of the element's size, turns
        // of 0.3 rad about fixed axes, out of phase) is zero.
        const modul::FreedomNodes& fn = el->Freedoms();
        modul::ModelState path;
        path.node.resize(static_cast<size_t>(parsed.nodeCount));
        const int steps = 256;
        double work = 0, scale = 0;
        for (int k = 0; k < steps; ++k) {
            const double t = 2 * Pi * k / steps;
            std::vector<V3> du(static_cast<size_t>(fn.count)), spin(static_cast<size_t>(fn.count));
            for (int i = 0; i < fn.count; ++i) {
                const double n = fn.node[i];
                const V3 a(std::sin(1.3 * n), std::cos(2.1 * n), std::sin(0.9 * n + 1));
                const V3 b(std::cos(1.1 * n + 2), std::sin(2.7 * n), std::cos(0.4 * n));
                const V3 axis = V3(std::sin(n), std::cos(3 * n), 1).normalized();
                path.Node(fn.node[i]).u = 0.05 * (std::cos(t) * a + std::sin(t) * b);
                path.Node(fn.node[i]).rot = modul::RotationOf(0.3 * std::sin(t + 1) * axis);
                du[static_cast<size_t>(i)] = 0.05 * (-std::sin(t) * a + std::cos(t) * b);
                spin[static_cast<size_t>(i)] = 0.3 * std::cos(t + 1) * axis;
            }
            Eigen::VectorXd f;
            el->Trial(path, f, nullptr, false);
            for (int i = 0; i < fn.count; ++i) {
                const double p = f.segment<3>(6 * i).dot(du[static_cast<size_t>(i)]) +
                                 f.segment<3>(6 * i + 3).dot(spin[static_cast<size_t>(i)]);
                work += p * 2 * Pi / steps;
                scale += std::fabs(p) * 2 * Pi / steps;
            }
        }
        EXPECT_LT(std::fabs(work), 1e-8 * scale) << e;
    }
}

} // namespace
