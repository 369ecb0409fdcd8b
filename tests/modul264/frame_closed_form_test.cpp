// Bars, springs and frames against closed forms of beam theory; every static
// case also balances its reactions against its loads.

#include "module_fixture.h"

#include <cmath>

using namespace testziv;

namespace {

constexpr std::array<int, 6> Fixed = {1, 1, 1, 1, 1, 1};
constexpr double E = 210e9, Nu = 0.3;

double Rel(double a, double b) {
    return std::fabs(a - b) / std::max(std::fabs(b), 1e-300);
}

// A straight beam along X from 0 to L in n elements; the orientation node at
// +Y makes local y = +Y and z = +Z.
struct Line {
    Model m;
    std::vector<int> nodes;
    std::vector<int> elements;
    int mat = 0;
};

Line BeamAlongX(double L, int n, double A, double Js, double Jy, double Jz, double rho = 0,
                double alpha = 0) {
    Line b;
    b.mat = b.m.AddMaterial(E, Nu, rho, alpha);
    for (int i = 0; i <= n; ++i)
        b.nodes.push_back(b.m.AddNode(L * i / n, 0, 0));
    const int orient = b.m.AddNode(0, 1, 0, Fixed);
    for (int i = 0; i < n; ++i)
        b.elements.push_back(b.m.Beam(b.nodes[static_cast<size_t>(i)], b.nodes[static_cast<size_t>(i) + 1],
                                      orient, b.mat, A, Js, Jy, Jz));
    return b;
}

// Sum of loads and spring reactions about the origin: forces and moments.
void ExpectEquilibrium(const Model& m, const testwyn::Results& r, int set) {
    double f[3] = {}, mo[3] = {}, scale = 0;
    auto add = [&](const double* at, const double* force, const double* moment) {
        for (int k = 0; k < 3; ++k)
            f[k] += force[k];
        mo[0] += at[1] * force[2] - at[2] * force[1] + moment[0];
        mo[1] += at[2] * force[0] - at[0] * force[2] + moment[1];
        mo[2] += at[0] * force[1] - at[1] * force[0] + moment[2];
        for (int k = 0; k < 3; ++k)
            scale = std::max({scale, std::fabs(force[k]), std::fabs(moment[k])});
    };
    const Scheme& s = m.schemes[static_cast<size_t>(set)];
    // A temperature scheme's node values are temperatures, not loads.
    for (auto& [node, v] : s.code == 6 ? std::map<int, std::array<double, 6>>() : s.loads) {
        const Node& n = m.nodes[static_cast<size_t>(node - 1)];
        const double at[3] = {n.x, n.y, n.z};
        add(at, &v[0], &v[3]);
    }
    for (size_t e = 0; e < m.elements.size(); ++e) {
        const Element& el = m.elements[e];
        if (el.type != modul::BRZEG3D) continue;
        const Node& a = m.nodes[static_cast<size_t>(el.nodes[0] - 1)];
        const Node& b = m.nodes[static_cast<size_t>(el.nodes[1] - 1)];
        double d[3] = {b.x - a.x, b.y - a.y, b.z - a.z};
        const double l = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        const double N = r.Value(set, static_cast<int>(e + 1), 1, 0);
        double vec[3], zero[3] = {0, 0, 0};
        for (int k = 0; k < 3; ++k)
            vec[k] = N * d[k] / l;
        const double at[3] = {a.x, a.y, a.z};
        if ((el.materialWord & 0xFF) == 1)
            add(at, zero, vec);
        else
            add(at, vec, zero);
    }
    scale = std::max(scale, 1.0); // newtons: round-off of a free body is no imbalance
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(f[k], 0, 1e-6 * scale) << "force " << k;
        EXPECT_NEAR(mo[k], 0, 1e-6 * scale * 10) << "moment " << k;
    }
}

// Supports a node by six stiff springs (three forces, three moments).
void SpringSupport(Model& m, int node, double k = 1e13) {
    m.BoundarySpring(node, {-1, 0, 0}, k);
    m.BoundarySpring(node, {0, -1, 0}, k);
    m.BoundarySpring(node, {0, 0, -1}, k);
    m.BoundarySpring(node, {-1, 0, 0}, k, true);
    m.BoundarySpring(node, {0, -1, 0}, k, true);
    m.BoundarySpring(node, {0, 0, -1}, k, true);
}

} // namespace

// A cantilever with an end force and with an end moment: tip deflection,
// rotation and the fixed-end moment; end 2 carries its moment negated.
TEST(FrameClosedForm, CantileverEndForceAndMoment) {
    const double L = 3, A = 0.01, Jy = 2e-5, Jz = 5e-5, Js = 3e-5, P = 1000, M = 2000;
    Line b = BeamAlongX(L, 6, A, Js, Jy, Jz);
    SpringSupport(b.m, b.nodes.front());
    const int tip = b.nodes.back();
    b.m.AddScheme(0, 1, "force").loads[tip] = {0, 0, -P, 0, 0, 0};
    b.m.AddScheme(0, 4, "moment").loads[tip] = {0, 0, 0, 0, M, 0};
    const ModuleRun run = RunModel(b.m);
    const auto& r = run.results;
    const double EI = E * Jy;
    EXPECT_LT(Rel(r.Disp(0, tip, 2), -P * L * L * L / (3 * EI)), 1e-6);
    EXPECT_LT(Rel(r.Disp(0, tip, 4), P * L * L / (2 * EI)), 1e-6);
    EXPECT_LT(Rel(r.Value(0, b.elements.front(), 1, 4), P * L), 1e-6); // My at the fixed end
    EXPECT_LT(Rel(r.Value(0, b.elements.front(), 1, 2), -P), 1e-6);    // Nz there
    EXPECT_NEAR(r.Value(0, b.elements.back(), 2, 4), 0, 1e-6 * P * L); // free end
    EXPECT_LT(Rel(r.Disp(1, tip, 4), M * L / EI), 1e-6);
    EXPECT_LT(Rel(r.Disp(1, tip, 2), -M * L * L / (2 * EI)), 1e-6);
    for (int e : b.elements) {
        EXPECT_LT(Rel(r.Value(1, e, 1, 4), M), 1e-6);
        EXPECT_LT(Rel(r.Value(1, e, 2, 4), -M), 1e-6); // stored negated at end 2
    }
    ExpectEquilibrium(b.m, r, 0);
    ExpectEquilibrium(b.m, r, 1);
}

// A simply supported beam under a uniform load given as nodal loads: the
// moment at midspan is qL^2/8 exactly at the nodes.
TEST(FrameClosedForm, SimplySupportedUniformLoad) {
    const double L = 8, q = 5000, Jy = 4e-5;
    const int n = 8;
    Line b = BeamAlongX(L, n, 0.01, 3e-5, Jy, 6e-5);
    Model& m = b.m;
    m.BoundarySpring(b.nodes.front(), {0, 0, -1}, 1e14);
    m.BoundarySpring(b.nodes.back(), {0, 0, -1}, 1e14);
    m.BoundarySpring(b.nodes.front(), {-1, 0, 0}, 1e14);
    m.BoundarySpring(b.nodes.front(), {0, -1, 0}, 1e14);
    m.BoundarySpring(b.nodes.back(), {0, -1, 0}, 1e14);
    m.BoundarySpring(b.nodes.front(), {-1, 0, 0}, 1e14, true);
    Scheme& s = m.AddScheme(0, 2, "snow");
    for (int i = 0; i <= n; ++i)
        s.loads[b.nodes[static_cast<size_t>(i)]] = {0, 0, -q * L / n * ((i == 0 || i == n) ? 0.5 : 1),
                                                    0, 0, 0};
    const auto& r = RunModel(m).results;
    const int left = b.elements[n / 2 - 1], right = b.elements[n / 2];
    EXPECT_LT(Rel(r.Value(0, left, 2, 4), q * L * L / 8), 1e-6);
    EXPECT_LT(Rel(r.Value(0, right, 1, 4), -q * L * L / 8), 1e-6);
    // Midspan deflection under the nodal loads: P a (3L^2 - 4a^2) / 48EI per
    // load, by symmetry.
    double w = 0;
    for (int i = 1; i < n; ++i) {
        const double a = std::min(i, n - i) * L / n;
        w += q * L / n * a * (3 * L * L - 4 * a * a) / (48 * E * Jy);
    }
    EXPECT_LT(Rel(r.Disp(0, b.nodes[n / 2], 2), -w), 1e-6);
    EXPECT_EQ(r.schemeNames[0].first, 2);
    ExpectEquilibrium(m, r, 0);
}

// A fixed-base portal frame in the XY plane under a horizontal load at the
// beam: sway and corner moments by the slope-deflection equations (axial
// strains made negligible).
TEST(FrameClosedForm, PortalFrameSway) {
    const double h = 4, L = 6, Ic = 8e-5, Ib = 1.2e-4, H = 10000, A = 10;
    Model m;
    const int mat = m.AddMaterial(E, Nu);
    const std::array<int, 6> plane = {0, 0, 1, 1, 1, 0};
    const int a = m.AddNode(0, 0, 0), b = m.AddNode(0, h, 0, plane), c = m.AddNode(L, h, 0, plane),
              d = m.AddNode(L, 0, 0);
    const int oa = m.AddNode(0, 0, 1, Fixed), ob = m.AddNode(0, h, 1, Fixed), od = m.AddNode(L, 0, 1, Fixed);
    const int c1 = m.Beam(a, b, oa, mat, A, 1e-4, Ic, 1e-4);
    const int bm = m.Beam(b, c, ob, mat, A, 1e-4, Ib, 1e-4);
    const int c2 = m.Beam(d, c, od, mat, A, 1e-4, Ic, 1e-4);
    for (int n : {a, d}) {
        m.nodes[static_cast<size_t>(n - 1)].fixed = {0, 0, 1, 1, 1, 0};
        m.BoundarySpring(n, {-1, 0, 0}, 1e15);
        m.BoundarySpring(n, {0, -1, 0}, 1e15);
        m.BoundarySpring(n, {0, 0, 1}, 1e15, true);
    }
    m.AddScheme(0, 2, "wind").loads[b] = {H, 0, 0, 0, 0, 0};
    const auto& r = RunModel(m).results;
    // Unknowns theta (both joints, antisymmetric) and sway D:
    //   (2EIc/h)(2t - 3D/h) + 6EIb t/L = 0;   (2EIc/h)(3t - 6D/h) = -H h/2
    const double kc = 2 * E * Ic / h, kb = 6 * E * Ib / L;
    const double a11 = 2 * kc + kb, a12 = -3 * kc / h, a21 = 3 * kc, a22 = -6 * kc / h, b2 = -H * h / 2;
    const double det = a11 * a22 - a12 * a21;
    const double t = (0 * a22 - a12 * b2) / det, D = (a11 * b2 - a21 * 0) / det;
    EXPECT_LT(Rel(r.Disp(0, b, 0), D), 2e-4);
    EXPECT_LT(Rel(r.Disp(0, b, 5), -t), 2e-3);
    const double mBase = kc * (t - 3 * D / h), mTop = kc * (2 * t - 3 * D / h);
    EXPECT_LT(Rel(std::fabs(r.Value(0, c1, 1, 4)), std::fabs(mBase)), 2e-3);
    EXPECT_LT(Rel(std::fabs(r.Value(0, c1, 2, 4)), std::fabs(mTop)), 2e-3);
    EXPECT_LT(Rel(std::fabs(r.Value(0, bm, 1, 4)), std::fabs(mTop)), 2e-3);
    EXPECT_LT(Rel(std::fabs(r.Value(0, c2, 1, 4)), std::fabs(mBase)), 2e-3);
    ExpectEquilibrium(m, r, 0);
}

// A plane truss of two bars: bar forces by statics, the deflection by
// virtual work (sum of N n L / EA), both exact.
TEST(FrameClosedForm, TrussIsExact) {
    const double A = 2e-3, Fx = 3000, Fz = -8000;
    Model m;
    const int mat = m.AddMaterial(E, Nu);
    const int a = m.AddNode(0, 0, 0), b = m.AddNode(4, 0, 0), c = m.AddNode(1, 0, 3, {0, 1, 0, 1, 1, 1});
    for (int n : {a, b}) {
        m.nodes[static_cast<size_t>(n - 1)].fixed = {0, 1, 0, 1, 1, 1};
        m.BoundarySpring(n, {-1, 0, 0}, 1e15);
        m.BoundarySpring(n, {0, 0, -1}, 1e15);
    }
    const int e1 = m.Truss(a, c, mat, A), e2 = m.Truss(b, c, mat, A);
    m.AddScheme().loads[c] = {Fx, 0, Fz, 0, 0, 0};
    const auto& r = RunModel(m).results;
    // Unit vectors from C towards A and B: N1 u1 + N2 u2 = -F (N tension).
    const double l1 = std::sqrt(1 + 9.0), l2 = std::sqrt(9 + 9.0);
    const double u1[2] = {-1 / l1, -3 / l1}, u2[2] = {3 / l2, -3 / l2};
    auto forces = [&](double fx, double fz, double& n1, double& n2) {
        const double det = u1[0] * u2[1] - u2[0] * u1[1];
        n1 = (-fx * u2[1] + fz * u2[0]) / det;
        n2 = (-fz * u1[0] + fx * u1[1]) / det;
    };
    double n1, n2, x1, x2, z1, z2;
    forces(Fx, Fz, n1, n2);
    forces(1, 0, x1, x2);
    forces(0, 1, z1, z2);
    // Exact to the seven digits the results carry.
    EXPECT_LT(Rel(r.Value(0, e1, 1, 0), n1), 1e-6);
    EXPECT_LT(Rel(r.Value(0, e2, 1, 0), n2), 1e-6);
    EXPECT_LT(Rel(r.Value(0, e1, 2, 0), -n1), 1e-6);
    const double ux = (n1 * x1 * l1 + n2 * x2 * l2) / (E * A), uz = (n1 * z1 * l1 + n2 * z2 * l2) / (E * A);
    EXPECT_LT(Rel(r.Disp(0, c, 0), ux), 1e-4);
    EXPECT_LT(Rel(r.Disp(0, c, 2), uz), 1e-4);
    ExpectEquilibrium(m, r, 0);
}

// A space tripod built of BEAM-3D bars whose ends release all three rotations
// (in global or in local axes) carries its load as the TRUS-3D tripod does:
// the same axial forces, by statics, no shear or moment, the same
// displacements. The joints' rotations, which no bar stiffens, are held.
TEST(FrameClosedForm, ReleasedBeamEqualsTruss) {
    const double A = 3e-3, h = 4;
    const std::array<double, 3> F = {2000, -1500, -9000};
    const std::array<std::array<double, 3>, 3> feet = {{{3, 0, 0}, {-1.5, 2.5, 0}, {-1.5, -2.5, 0}}};
    // Bar forces by statics: the unit vectors from the apex to the feet,
    // sum N_i u_i = -F (N positive in tension).
    double u[3][3], Nstat[3];
    {
        for (int i = 0; i < 3; ++i) {
            const double d[3] = {feet[static_cast<size_t>(i)][0], feet[static_cast<size_t>(i)][1], -h};
            const double l = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
            for (int k = 0; k < 3; ++k)
                u[i][k] = d[k] / l;
        }
        auto det3 = [](double a[3][3]) {
            return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
                   a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
                   a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
        };
        double m[3][3];
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                m[r][c] = u[c][r];
        const double d = det3(m);
        for (int i = 0; i < 3; ++i) { // Cramer's rule
            double mi[3][3];
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 3; ++c)
                    mi[r][c] = c == i ? -F[static_cast<size_t>(r)] : m[r][c];
            Nstat[i] = det3(mi) / d;
        }
    }
    struct Variant {
        const char* name;
        bool beams;
        long long release;
    };
    // Bits 6(k - 1) + c - 1 for corners k = 1, 2 and directions c = 4, 5, 6.
    const long long allRotations = (7LL << 3) | (7LL << 9);
    const Variant variants[] = {{"truss", false, 0},
                                {"beams released in global axes", true, allRotations},
                                {"beams released in local axes", true, -allRotations}};
    std::array<double, 3> trussDisp{};
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.name);
        Model m;
        const int mat = m.AddMaterial(E, Nu);
        const int apex = m.AddNode(0, 0, h);
        const int orient = m.AddNode(10, 7, 3, Fixed);
        std::vector<int> bars;
        for (const auto& f : feet) {
            const int foot = m.AddNode(f[0], f[1], f[2]);
            for (int d = 0; d < 3; ++d) {
                std::array<double, 3> dir{};
                dir[static_cast<size_t>(d)] = -1;
                m.BoundarySpring(foot, dir, 1e15);
            }
            if (v.beams) {
                bars.push_back(m.Beam(foot, apex, orient, mat, A, 2e-6, 1e-6, 3e-6));
                m.elements[static_cast<size_t>(bars.back() - 1)].release = {v.release, 0};
            } else {
                bars.push_back(m.Truss(foot, apex, mat, A));
                m.nodes[static_cast<size_t>(foot - 1)].fixed = {0, 0, 0, 1, 1, 1};
            }
        }
        if (!v.beams) m.nodes[static_cast<size_t>(apex - 1)].fixed = {0, 0, 0, 1, 1, 1};
        m.AddScheme().loads[apex] = {F[0], F[1], F[2], 0, 0, 0};
        const ModuleRun run = RunModel(m);
        const auto& r = run.results;
        for (int i = 0; i < 3; ++i) {
            const int e = bars[static_cast<size_t>(i)];
            EXPECT_LT(Rel(r.Value(0, e, 1, 0), Nstat[i]), 1e-6) << "bar " << i;
            EXPECT_LT(Rel(r.Value(0, e, 2, 0), -Nstat[i]), 1e-6) << "bar " << i;
            if (!v.beams) continue;
            for (int p = 1; p <= 2; ++p)
                for (int c = 1; c < 6; ++c)
                    EXPECT_NEAR(r.Value(0, e, p, c), 0, 1e-6 * std::fabs(F[2])) << "bar " << i << " " << c;
        }
        for (int k = 0; k < 3; ++k) {
            if (!v.beams)
                trussDisp[static_cast<size_t>(k)] = r.Disp(0, apex, k);
            else
                EXPECT_LT(Rel(r.Disp(0, apex, k), trussDisp[static_cast<size_t>(k)]), 1e-5) << k;
        }
        ExpectEquilibrium(m, r, 0);
    }
}

// A cantilever resting on an elastic BRZEG-3D spring at its tip, and a
// propped cantilever whose prop is pushed down by a prescribed displacement.
TEST(FrameClosedForm, ElasticSupportAndPrescribedDisplacement) {
    const double L = 2, Jy = 1e-5, P = 4000, k = 2e6, v = -0.01;
    const double EI = E * Jy;
    {
        Line b = BeamAlongX(L, 4, 0.01, 2e-5, Jy, 3e-5);
        SpringSupport(b.m, b.nodes.front());
        const int spring = b.m.BoundarySpring(b.nodes.back(), {0, 0, -1}, k, false, 2);
        b.m.AddScheme().loads[b.nodes.back()] = {0, 0, -P, 0, 0, 0};
        const auto& r = RunModel(b.m).results;
        const double w = -P / (k + 3 * EI / (L * L * L));
        EXPECT_LT(Rel(r.Disp(0, b.nodes.back(), 2), w), 1e-6);
        EXPECT_LT(Rel(r.Value(0, spring, 1, 0), k * w), 1e-6); // pushes the tip up
        ExpectEquilibrium(b.m, r, 0);
    }
    {
        Line b = BeamAlongX(L, 4, 0.01, 2e-5, Jy, 3e-5);
        SpringSupport(b.m, b.nodes.front());
        const int prop = b.m.BoundarySpring(b.nodes.back(), {0, 0, v}, 1e10, false, 3, {0, 0, v * 1e10});
        b.m.AddScheme();
        const auto& r = RunModel(b.m).results;
        EXPECT_LT(Rel(r.Disp(0, b.nodes.back(), 2), v), 1e-4);
        EXPECT_LT(Rel(r.Value(0, prop, 1, 0), 3 * EI * std::fabs(v) / (L * L * L)), 1e-3);
        ExpectEquilibrium(b.m, r, 0);
    }
}

// A hinge over the middle support of a two-span beam (fiY released at the end
// of the left span's last bar) makes two simple spans.
TEST(FrameClosedForm, HingeMakesTwoSimpleSpans) {
    const double L = 5, q = 2000;
    const int n = 8; // four bars a span
    Line b = BeamAlongX(2 * L, n, 0.01, 3e-5, 4e-5, 6e-5);
    Model& m = b.m;
    b.m.elements[static_cast<size_t>(b.elements[n / 2 - 1] - 1)].release = {1024, 0};
    for (int i : {0, n / 2, n})
        m.BoundarySpring(b.nodes[static_cast<size_t>(i)], {0, 0, -1}, 1e14);
    m.BoundarySpring(b.nodes.front(), {-1, 0, 0}, 1e14);
    m.BoundarySpring(b.nodes.front(), {0, -1, 0}, 1e14);
    m.BoundarySpring(b.nodes.back(), {0, -1, 0}, 1e14);
    m.BoundarySpring(b.nodes.front(), {-1, 0, 0}, 1e14, true);
    Scheme& s = m.AddScheme();
    const double h = 2 * L / n;
    for (int i = 0; i <= n; ++i)
        s.loads[b.nodes[static_cast<size_t>(i)]] = {0, 0, -q * h * ((i == 0 || i == n) ? 0.5 : 1), 0, 0, 0};
    const auto& r = RunModel(m).results;
    EXPECT_NEAR(r.Value(0, b.elements[n / 2 - 1], 2, 4), 0, 1e-6 * q * L * L);
    EXPECT_NEAR(r.Value(0, b.elements[n / 2], 1, 4), 0, 1e-6 * q * L * L);
    EXPECT_LT(Rel(r.Value(0, b.elements[n / 4 - 1], 2, 4), q * L * L / 8), 1e-6);
    EXPECT_LT(Rel(r.Value(0, b.elements[3 * n / 4 - 1], 2, 4), q * L * L / 8), 1e-6);
    // The hinge turns: the bars meeting at it rotate differently.
    const double left = r.Value(0, b.elements[n / 2 - 1], 2, 10),
                 right = r.Value(0, b.elements[n / 2], 1, 10);
    EXPECT_GT(std::fabs(left - right), 1e-6);
    ExpectEquilibrium(m, r, 0);
}

// Temperatures: a restrained bar heated by dT carries N = -E A alpha dT; a
// free cantilever lengthens by alpha dT L and bends by alpha dT' L / h under
// a difference dT' across its depth (h of the rectangle with its A and Jy).
TEST(FrameClosedForm, ThermalLoads) {
    const double L = 3, A = 0.02, alpha = 1.2e-5, dT = 40, dTz = 10;
    const double Jy = 6e-5; // h = sqrt(12 Jy / A) = 0.19 m
    {
        Model m;
        const int mat = m.AddMaterial(E, Nu, 0, alpha);
        const int a = m.AddNode(0, 0, 0), b = m.AddNode(L, 0, 0, {0, 1, 1, 1, 1, 1});
        const int bar = m.Truss(a, b, mat, A);
        m.nodes[static_cast<size_t>(a - 1)].fixed = {0, 1, 1, 1, 1, 1};
        m.BoundarySpring(a, {-1, 0, 0}, 1e16);
        m.BoundarySpring(b, {1, 0, 0}, 1e16);
        Scheme& s = m.AddScheme(6, 5, "temperatura");
        s.loads[a] = {dT, 0, 0, 0, 0, 0};
        s.loads[b] = {dT, 0, 0, 0, 0, 0};
        const auto& r = RunModel(m).results;
        EXPECT_LT(Rel(r.Value(0, bar, 1, 0), -E * A * alpha * dT), 1e-4);
        EXPECT_EQ(r.schemeNames[0].first, 5);
    }
    {
        Line b = BeamAlongX(L, 3, A, 5e-5, Jy, 7e-5, 0, alpha);
        SpringSupport(b.m, b.nodes.front());
        for (int e : b.elements)
            b.m.elements[static_cast<size_t>(e - 1)].value[5] = dTz;
        Scheme& s = b.m.AddScheme(6, 5, "temperatura");
        for (int n : b.nodes)
            s.loads[n] = {dT, 0, 0, 0, 0, 0};
        const auto& r = RunModel(b.m).results;
        const double h = std::sqrt(12 * Jy / A);
        EXPECT_LT(Rel(r.Disp(0, b.nodes.back(), 0), alpha * dT * L), 1e-6);
        EXPECT_LT(Rel(r.Disp(0, b.nodes.back(), 4), alpha * dTz * L / h), 1e-6);
        EXPECT_NEAR(r.Value(0, b.elements.front(), 1, 4), 0, 1e-3); // free: no moment
        ExpectEquilibrium(b.m, r, 0);
    }
}

// A bar of order 3 is three exact sub-elements along its internal nodes; its
// results are given at its two ends.
TEST(FrameClosedForm, BarOfHigherOrder) {
    const double L = 3, P = 1000, Jy = 2e-5;
    Model m;
    const int mat = m.AddMaterial(E, Nu);
    const int a = m.AddNode(0, 0, 0, Fixed), b = m.AddNode(L, 0, 0), o = m.AddNode(0, 1, 0, Fixed);
    const int i1 = m.AddNode(1, 0, 0), i2 = m.AddNode(2, 0, 0);
    const int bar = m.Beam(a, b, o, mat, 0.01, 3e-5, Jy, 5e-5, 3, {i1, i2});
    m.AddScheme().loads[b] = {0, 0, -P, 0, 0, 0};
    m.schemes.back().loads[i1] = {0, 0, -P, 0, 0, 0};
    const auto& r = RunModel(m).results;
    const double EI = E * Jy;
    // Tip deflection of a cantilever with loads P at 1 and at 3.
    const double w = P * L * L * L / (3 * EI) + P * 1 * 1 / (6 * EI) * (3 * L - 1);
    EXPECT_LT(Rel(r.Disp(0, b, 2), -w), 1e-6);
    EXPECT_LT(Rel(r.Value(0, bar, 1, 4), P * L + P * 1), 1e-6);
    EXPECT_NEAR(r.Value(0, bar, 2, 4), 0, 1e-6);
    EXPECT_EQ(r.elementInts.at(bar).size(), 6u); // three words and the three listed nodes
}

// The first frequencies of a cantilever and of a simply supported beam of 20
// elements against Euler-Bernoulli, with the consistent and the lumped mass.
TEST(FrameClosedForm, FirstFrequencies) {
    const double L = 4, A = 0.01, Jy = 2e-5, Jz = 8e-5, rho = 7850;
    const double base = std::sqrt(E * Jy / (rho * A)) / (2 * M_PI * L * L);
    struct Case {
        bool cantilever;
        bool consistent;
        double tolerance;
    };
    for (Case c : {Case{true, true, 0.005}, Case{true, false, 0.01}, Case{false, true, 0.005},
                   Case{false, false, 0.01}}) {
        Line b = BeamAlongX(L, 20, A, 5e-5, Jy, Jz, rho);
        auto& nodes = b.m.nodes;
        if (c.cantilever) {
            nodes[static_cast<size_t>(b.nodes.front() - 1)].fixed = Fixed;
        } else {
            nodes[static_cast<size_t>(b.nodes.front() - 1)].fixed = {1, 1, 1, 1, 0, 0};
            nodes[static_cast<size_t>(b.nodes.back() - 1)].fixed = {0, 1, 1, 0, 0, 0};
        }
        const ModuleRun run = RunModel(b.m, Params::Eigen(3, c.consistent));
        const auto& r = run.results;
        ASSERT_EQ(r.displacements.size(), 3u);
        const double expected = c.cantilever ? 1.875104 * 1.875104 * base : M_PI * M_PI * base;
        const double f1 = std::stod(r.frequencyColumns[0].first);
        EXPECT_LT(Rel(f1, expected), c.tolerance) << c.cantilever << c.consistent;
        const double T1 = std::stod(r.frequencyColumns[0].second);
        EXPECT_LT(Rel(T1, 1 / expected), c.tolerance);
        // The module is not told the time unit t: its table counts 1/t and
        // t (Hz and s only when t is the second; the program names them).
        std::string head;
        for (size_t k = 0; k + 1 < r.lines.size(); ++k)
            if (r.lines[k].find("Czestosc") != std::string::npos) head = r.lines[k + 1];
        EXPECT_NE(head.find("f [1/t]"), std::string::npos) << head;
        EXPECT_NE(head.find("T [t]"), std::string::npos) << head;
        EXPECT_EQ(head.find("Hz"), std::string::npos) << head;
    }
}
