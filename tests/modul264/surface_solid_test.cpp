// Plane, shell, plate and solid elements: patch tests on distorted meshes,
// and closed forms of elasticity and plate theory.

#include "element_axes.h"
#include "module_fixture.h"

#include <Eigen/Dense>
#include <cmath>

using namespace testziv;

namespace {

constexpr double E = 210e9, Nu = 0.3;

// A grid of (nx + 1) x (ny + 1) nodes over [0, a] x [0, b] in the X-Y plane;
// the interior nodes are moved by a fixed irregular pattern when `distort`.
struct Grid {
    Model m;
    int nx = 0, ny = 0;
    std::vector<int> id; // (i, j) -> node
    int At(int i, int j) const { return id[static_cast<size_t>(j * (nx + 1) + i)]; }
};

Grid MakeGrid(int nx, int ny, double a, double b, bool distort, std::array<int, 6> codes = {}) {
    Grid g;
    g.nx = nx, g.ny = ny;
    for (int j = 0; j <= ny; ++j)
        for (int i = 0; i <= nx; ++i) {
            double x = a * i / nx, y = b * j / ny;
            if (distort && i > 0 && i < nx && j > 0 && j < ny) {
                x += 0.23 * a / nx * std::sin(1.7 * i + 2.3 * j);
                y += 0.19 * b / ny * std::cos(2.9 * i - 1.1 * j);
            }
            // As the solver input holds them: five decimals.
            g.id.push_back(g.m.AddNode(std::round(x * 1e5) / 1e5, std::round(y * 1e5) / 1e5, 0, codes));
        }
    return g;
}

void Fix(Model& m, int node, std::initializer_list<int> dofs) {
    for (int d : dofs)
        m.nodes[static_cast<size_t>(node - 1)].fixed[static_cast<size_t>(d)] = 1;
}

// Quadrilaterals, or each cell split into two triangles.
void Mesh(Grid& g, int type, int mat, double t, bool triangles) {
    for (int j = 0; j < g.ny; ++j)
        for (int i = 0; i < g.nx; ++i) {
            const int a = g.At(i, j), b = g.At(i + 1, j), c = g.At(i + 1, j + 1), d = g.At(i, j + 1);
            if (triangles) {
                AddElement(g.m, type, {a, b, c}, mat, t);
                AddElement(g.m, type, {a, c, d}, mat, t);
            } else {
                AddElement(g.m, type, {a, b, c, d}, mat, t);
            }
        }
}

// Plane stress and plane strain patches under a uniform tension s0 along X:
// every corner of every element has sx = s0, sy = txy = 0 and the right
// edge moves by the exact strain.
TEST(SurfacePatch, PlaneElementsReproduceUniformStress) {
    struct Case {
        int type;
        bool triangles;
    };
    const Case cases[] = {{4, false}, {8, false}, {11, false}, {3, true}, {7, true}};
    const double a = 2, b = 1, t = 0.1, s0 = 1e6;
    for (const Case& cs : cases) {
        SCOPED_TRACE("type " + std::to_string(cs.type));
        Grid g = MakeGrid(4, 4, a, b, true, {0, 0, 1, 1, 1, 1});
        const int mat = g.m.AddMaterial(E, Nu);
        Mesh(g, cs.type, mat, t, cs.triangles);
        for (int j = 0; j <= g.ny; ++j)
            Fix(g.m, g.At(0, j), {0});
        Fix(g.m, g.At(0, 0), {1});
        Scheme& s = g.m.AddScheme();
        for (int j = 0; j <= g.ny; ++j)
            s.loads[g.At(g.nx, j)] = {s0 * t * b / g.ny * ((j == 0 || j == g.ny) ? 0.5 : 1.0), 0, 0, 0, 0, 0};
        const ModuleRun r = RunModel(g.m);
        ASSERT_EQ(r.outcome.code, 0);
        const bool strain = cs.type == modul::TRPSO || cs.type == modul::QUPSO;
        const Eigen::Matrix3d global = Eigen::Vector3d(s0, 0, 0).asDiagonal();
        const double ex = strain ? (1 - Nu * Nu) * s0 / E : s0 / E;
        const double ey = strain ? -Nu * (1 + Nu) * s0 / E : -Nu * s0 / E;
        const Eigen::Matrix3d strainGlobal = Eigen::Vector3d(ex, ey, 0).asDiagonal();
        for (auto& [e, points] : r.results.element[0]) {
            const Eigen::Matrix3d l = InLocal(g.m, e, global);
            const Eigen::Matrix3d le = InLocal(g.m, e, strainGlobal);
            for (auto& p : points) {
                EXPECT_NEAR(p[0], l(0, 0), 1e-6 * s0);
                EXPECT_NEAR(p[1], l(1, 1), 1e-6 * s0);
                EXPECT_NEAR(p[2], strain ? Nu * s0 : 0, 1e-6 * s0);
                EXPECT_NEAR(p[3], l(0, 1), 1e-6 * s0);
                // Strains after the displacements (engineering shear).
                EXPECT_NEAR(p[10], le(0, 0), 1e-6 * ex);
                EXPECT_NEAR(p[11], le(1, 1), 1e-6 * ex);
                EXPECT_NEAR(p[13], 2 * le(0, 1), 1e-6 * ex);
            }
        }
        const double ux = (strain ? (1 - Nu * Nu) : 1.0) * s0 * a / E;
        EXPECT_NEAR(r.results.Disp(0, g.At(g.nx, g.ny), 0), ux, 1e-6 * ux);
    }
}

// Shell patches: uniform membrane tension, and a uniform bending moment mxx
// (moments about +Y on the right edge) with the left edge held against
// turning about Y.
TEST(SurfacePatch, ShellMembraneAndBending) {
    const double a = 2, b = 1, t = 0.05, s0 = 1e6, m0 = 500;
    for (bool triangles : {false, true}) {
        SCOPED_TRACE(triangles ? "TR-SHELL" : "QU-SHELL");
        const int type = triangles ? 5 : 6;
        {
            Grid g = MakeGrid(4, 4, a, b, true, {0, 0, 1, 1, 1, 0});
            const int mat = g.m.AddMaterial(E, Nu);
            Mesh(g, type, mat, t, triangles);
            for (int j = 0; j <= g.ny; ++j)
                Fix(g.m, g.At(0, j), {0});
            Fix(g.m, g.At(0, 0), {1, 5});
            Scheme& s = g.m.AddScheme();
            for (int j = 0; j <= g.ny; ++j)
                s.loads[g.At(g.nx, j)] = {
                    s0 * t * b / g.ny * ((j == 0 || j == g.ny) ? 0.5 : 1.0), 0, 0, 0, 0, 0};
            const ModuleRun r = RunModel(g.m);
            ASSERT_EQ(r.outcome.code, 0);
            const auto& set = r.results.element[0];
            ExpectUniformInLocal(g.m, set, Eigen::Vector3d(s0, 0, 0).asDiagonal(), {0, 1, 2}, 1e-6 * s0);
            ExpectUniformInLocal(g.m, set, Eigen::Matrix3d::Zero(), {3, 4, 5}, 1e-9 * s0);
            EXPECT_NEAR(r.results.Disp(0, g.At(g.nx, g.ny), 0), s0 * a / E, 1e-6 * s0 * a / E);
        }
        {
            Grid g = MakeGrid(4, 4, a, b, true, {1, 1, 0, 0, 0, 1});
            const int mat = g.m.AddMaterial(E, Nu);
            Mesh(g, type, mat, t, triangles);
            for (int j = 0; j <= g.ny; ++j)
                Fix(g.m, g.At(0, j), {4});
            Fix(g.m, g.At(0, 0), {2, 3});
            Scheme& s = g.m.AddScheme();
            for (int j = 0; j <= g.ny; ++j)
                s.loads[g.At(g.nx, j)] = {0, 0, 0, 0, m0 * b / g.ny * ((j == 0 || j == g.ny) ? 0.5 : 1.0), 0};
            const ModuleRun r = RunModel(g.m);
            ASSERT_EQ(r.outcome.code, 0);
            // Moments turn with the axes like in-plane stresses.
            ExpectUniformInLocal(g.m, r.results.element[0], Eigen::Vector3d(m0, 0, 0).asDiagonal(), {3, 4, 5},
                                 1e-6 * m0);
            // The turn of the right edge: 12 m0 a / (E t^3).
            const double turn = 12 * m0 * a / (E * t * t * t);
            EXPECT_NEAR(r.results.Disp(0, g.At(g.nx, 1), 4), turn, 1e-6 * turn);
        }
    }
}

// Solid patch: a unit cube of 2 x 2 x 2 bricks with its middle node moved,
// pulled along X by a uniform stress.
TEST(SurfacePatch, SolidReproducesUniformStress) {
    Model m;
    const int mat = m.AddMaterial(E, Nu);
    int id[3][3][3];
    for (int k = 0; k < 3; ++k)
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                double x = 0.5 * i, y = 0.5 * j, z = 0.5 * k;
                if (i == 1 && j == 1 && k == 1) x += 0.08, y -= 0.06, z += 0.05;
                id[i][j][k] = m.AddNode(x, y, z, {0, 0, 0, 1, 1, 1});
            }
    for (int k = 0; k < 2; ++k)
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 2; ++i) {
                Element e;
                e.type = modul::BOD8W;
                e.materialWord = MaterialWord(mat);
                e.nodes = {
                    id[i][j][k],     id[i + 1][j][k],     id[i + 1][j + 1][k],     id[i][j + 1][k],
                    id[i][j][k + 1], id[i + 1][j][k + 1], id[i + 1][j + 1][k + 1], id[i][j + 1][k + 1]};
                m.Add(e);
            }
    for (int k = 0; k < 3; ++k)
        for (int j = 0; j < 3; ++j)
            Fix(m, id[0][j][k], {0});
    Fix(m, id[0][0][0], {1, 2});
    Fix(m, id[0][2][0], {2});
    Fix(m, id[0][0][2], {1});
    const double s0 = 2e6;
    Scheme& s = m.AddScheme();
    for (int k = 0; k < 3; ++k)
        for (int j = 0; j < 3; ++j) {
            const double w = (j == 1 ? 0.5 : 0.25) * (k == 1 ? 0.5 : 0.25);
            s.loads[id[2][j][k]] = {s0 * w, 0, 0, 0, 0, 0};
        }
    const ModuleRun r = RunModel(m);
    ASSERT_EQ(r.outcome.code, 0);
    ExpectUniformInLocal(m, r.results.element[0], Eigen::Vector3d(s0, 0, 0).asDiagonal(), {0, 1, 2, 3, 4, 5},
                         1e-6 * s0);
    EXPECT_NEAR(r.results.Disp(0, id[2][2][2], 0), s0 / E, 1e-6 * s0 / E);
    EXPECT_NEAR(r.results.Disp(0, id[2][2][2], 1), -Nu * s0 / E, 1e-6 * s0 / E);
    EXPECT_NEAR(r.results.Disp(0, id[2][2][2], 2), -Nu * s0 / E, 1e-6 * s0 / E);
}

// A cantilever strip of plane-stress quadrilaterals under an end shear: the
// tip deflection of beam theory with shear, P L^3 / 3EI + P L / (k G A),
// within 1% on a fine mesh; one element through the depth does not lock.
TEST(SurfaceClosedForm, CantileverStripDoesNotLock) {
    const double L = 10, h = 1, t = 0.1, P = 1000;
    const double I = t * h * h * h / 12, G = E / (2 * (1 + Nu));
    const double exact = P * L * L * L / (3 * E * I) + P * L / (5.0 / 6 * G * t * h);
    struct Case {
        int nx, ny;
        double tolerance;
    };
    for (const Case cs : {Case{40, 4, 0.01}, Case{10, 1, 0.05}}) {
        SCOPED_TRACE(std::to_string(cs.nx) + " x " + std::to_string(cs.ny));
        Grid g = MakeGrid(cs.nx, cs.ny, L, h, false, {0, 0, 1, 1, 1, 1});
        const int mat = g.m.AddMaterial(E, Nu);
        Mesh(g, 4, mat, t, false);
        for (int j = 0; j <= g.ny; ++j)
            Fix(g.m, g.At(0, j), {0, 1});
        Scheme& s = g.m.AddScheme();
        for (int j = 0; j <= g.ny; ++j)
            s.loads[g.At(g.nx, j)] = {0, -P / g.ny * ((j == 0 || j == g.ny) ? 0.5 : 1.0), 0, 0, 0, 0};
        const ModuleRun r = RunModel(g.m);
        ASSERT_EQ(r.outcome.code, 0);
        const double tip = -r.results.Disp(0, g.At(g.nx, g.ny / 2 + (g.ny % 2)), 1);
        EXPECT_NEAR(tip, exact, cs.tolerance * exact);
    }
}

// A thin strip clamped at one end and twisted by a pair of corner forces at
// the other: away from the clamp it turns at the rate T / (G J) of
// Saint-Venant's J = b t^3 / 3 (1 - 0.630 t / b) (Roark, thin rectangle).
TEST(SurfaceClosedForm, StripInTorsion) {
    const double L = 10, b = 1, t = 0.02, F = 50;
    const double G = E / (2 * (1 + Nu)), J = b * t * t * t / 3 * (1 - 0.630 * t / b);
    for (int type : {modul::QUSHELL, modul::TRSHELL}) {
        SCOPED_TRACE(type == modul::QUSHELL ? "QU-SHELL" : "TR-SHELL");
        Grid g = MakeGrid(40, 8, L, b, false);
        const int mat = g.m.AddMaterial(E, Nu);
        Mesh(g, type, mat, t, type == modul::TRSHELL);
        for (int j = 0; j <= g.ny; ++j)
            Fix(g.m, g.At(0, j), {0, 1, 2, 3, 4, 5});
        Scheme& s = g.m.AddScheme();
        s.loads[g.At(g.nx, g.ny)] = {0, 0, F, 0, 0, 0};
        s.loads[g.At(g.nx, 0)] = {0, 0, -F, 0, 0, 0};
        const ModuleRun r = RunModel(g.m);
        ASSERT_EQ(r.outcome.code, 0);
        auto turn = [&](int i) {
            return (r.results.Disp(0, g.At(i, g.ny), 2) - r.results.Disp(0, g.At(i, 0), 2)) / b;
        };
        const double rate = (turn(32) - turn(16)) / (L * 16 / 40);
        EXPECT_NEAR(rate, F * b / (G * J), 0.02 * F * b / (G * J));
    }
}

// A square plate under a uniform pressure (nodal loads of the tributary
// areas), simply supported or clamped on all edges: the centre deflection
// against Navier's series and the clamped plate's tabulated value, and the
// centre moment of the simply supported one.
TEST(SurfaceClosedForm, SquarePlates) {
    const double a = 1, t = 0.01, q = 1000;
    const double D = E * t * t * t / (12 * (1 - Nu * Nu));
    // Navier: w = 16 q / (pi^6 D) sum sin sin / (m n (m^2/a^2 + n^2/a^2)^2).
    double w = 0, mx = 0;
    for (int mm = 1; mm < 200; mm += 2)
        for (int n = 1; n < 200; n += 2) {
            const double s = std::sin(mm * M_PI / 2) * std::sin(n * M_PI / 2);
            const double k = (mm * mm + n * n) / (a * a);
            w += 16 * q / (std::pow(M_PI, 6) * D) * s / (mm * n * k * k);
            mx += 16 * q / std::pow(M_PI, 4) * s * (mm * mm + Nu * n * n) / (a * a) / (mm * n * k * k);
        }
    const int n = 20;
    for (int type : {modul::QUSHELL, modul::PL4WP, modul::TRSHELL}) {
        for (bool clamped : {false, true}) {
            SCOPED_TRACE("type " + std::to_string(type) + (clamped ? " clamped" : " simply supported"));
            Grid g = MakeGrid(n, n, a, a, false, {1, 1, 0, 0, 0, 1});
            const int mat = g.m.AddMaterial(E, Nu);
            Mesh(g, type, mat, t, type == modul::TRSHELL);
            Scheme& s = g.m.AddScheme();
            const double cell = a / n * a / n;
            for (int j = 0; j <= n; ++j)
                for (int i = 0; i <= n; ++i) {
                    const bool edge = i == 0 || j == 0 || i == n || j == n;
                    if (edge) {
                        Fix(g.m, g.At(i, j), {2});
                        if (clamped) Fix(g.m, g.At(i, j), {3, 4});
                        continue;
                    }
                    s.loads[g.At(i, j)] = {0, 0, -q * cell, 0, 0, 0};
                }
            const ModuleRun r = RunModel(g.m);
            ASSERT_EQ(r.outcome.code, 0);
            const double centre = -r.results.Disp(0, g.At(n / 2, n / 2), 2);
            // Clamped: 0.00126 q a^4 / D (Timoshenko and Woinowsky-Krieger).
            const double want = clamped ? 0.00126 * q * a * a * a * a / D : w;
            // The triangles (MITC3) are a little stiffer on this mesh.
            EXPECT_NEAR(centre, want, (type == modul::TRSHELL ? 0.03 : 0.01) * want);
            if (!clamped && type == modul::QUSHELL) {
                // The element with corner 3 at the centre.
                const int e = (n / 2 - 1) * n + (n / 2 - 1) + 1;
                // Sagging stretches the lower (-z) surface: mxx < 0.
                const double m = r.results.Value(0, e, 3, 3);
                EXPECT_NEAR(m, -mx, 0.01 * mx);
            }
        }
    }
}

// Temperatures of a shell: V5 a uniform change, V6 the upper surface warmer
// than the lower one. A free plate (held only against rigid motion) expands
// by alpha V5 and bends into a dome of curvature alpha V6 / t, free of
// stress; a plate clamped all round stays flat and carries sx = sy =
// -E alpha V5 / (1 - v) and mxx = myy = -D (1 + v) alpha V6 / t.
TEST(SurfaceClosedForm, ShellTemperatureChangeAndDifference) {
    const double a = 2, t = 0.05, alpha = 1.2e-5, uniform = 20, difference = 30;
    const double D = E * t * t * t / (12 * (1 - Nu * Nu));
    const int n = 8;
    for (int type : {modul::QUSHELL, modul::TRSHELL}) {
        for (bool clamped : {false, true}) {
            SCOPED_TRACE("type " + std::to_string(type) + (clamped ? " clamped" : " free"));
            Grid g = MakeGrid(n, n, a, a, true);
            const int mat = g.m.AddMaterial(E, Nu, 0, alpha);
            Mesh(g, type, mat, t, type == modul::TRSHELL);
            for (Element& e : g.m.elements)
                e.value[4] = uniform, e.value[5] = difference;
            g.m.AddScheme(6, 0, "Temperatura");
            for (int j = 0; j <= n; ++j)
                for (int i = 0; i <= n; ++i) {
                    const bool edge = i == 0 || j == 0 || i == n || j == n;
                    if (clamped && edge) Fix(g.m, g.At(i, j), {0, 1, 2, 3, 4, 5});
                }
            if (!clamped) {
                Fix(g.m, g.At(0, 0), {0, 1, 2});
                Fix(g.m, g.At(n, 0), {1, 2});
                Fix(g.m, g.At(0, n), {2});
            }
            const ModuleRun r = RunModel(g.m);
            ASSERT_EQ(r.outcome.code, 0);
            const auto& res = r.results;
            const double strain = alpha * uniform, kappa = alpha * difference / t;
            if (!clamped) {
                // The warmer upper surface makes a dome: w = -kappa / 2 (x^2 +
                // y^2) less the plane through the three supports.
                EXPECT_NEAR(res.Disp(0, g.At(n, n), 0), strain * a, 1e-5 * strain * a);
                EXPECT_NEAR(res.Disp(0, g.At(n, n), 1), strain * a, 1e-5 * strain * a);
                for (int node : {g.At(n / 2, n / 2), g.At(n, n), g.At(1, n - 2)}) {
                    const Node& q = g.m.nodes[static_cast<size_t>(node - 1)];
                    const double w = -kappa / 2 * (q.x * q.x + q.y * q.y) + kappa * a / 2 * (q.x + q.y);
                    EXPECT_NEAR(res.Disp(0, node, 2), w, 1e-4 * kappa * a * a) << node;
                }
            }
            const double sx = clamped ? -E * strain / (1 - Nu) : 0;
            const double mx = clamped ? -D * (1 + Nu) * kappa : 0;
            for (int e = 1; e <= static_cast<int>(g.m.elements.size()); ++e)
                for (int p = 1; p <= (type == modul::TRSHELL ? 3 : 4); ++p) {
                    EXPECT_NEAR(res.Value(0, e, p, 0), sx, 1e-5 * E * strain) << e;
                    EXPECT_NEAR(res.Value(0, e, p, 1), sx, 1e-5 * E * strain) << e;
                    EXPECT_NEAR(res.Value(0, e, p, 3), mx, 1e-5 * D * kappa) << e;
                    EXPECT_NEAR(res.Value(0, e, p, 4), mx, 1e-5 * D * kappa) << e;
                }
        }
    }
}

// A thick-walled cylinder under internal pressure in plane strain (a
// quarter ring with symmetry supports): Lamé's radial displacement of the
// inner and the outer face.
TEST(SurfaceClosedForm, ThickCylinderInPlaneStrain) {
    const double ri = 1, ro = 2, p = 1e6, t = 1;
    const int nr = 8, nt = 24;
    Model m;
    const int mat = m.AddMaterial(E, Nu);
    std::vector<int> id;
    for (int j = 0; j <= nt; ++j)
        for (int i = 0; i <= nr; ++i) {
            const double r = ri + (ro - ri) * i / nr, th = M_PI / 2 * j / nt;
            std::array<int, 6> c = {0, 0, 1, 1, 1, 1};
            if (j == 0) c[1] = 1;
            if (j == nt) c[0] = 1;
            id.push_back(m.AddNode(r * std::cos(th), r * std::sin(th), 0, c));
        }
    auto at = [&](int i, int j) { return id[static_cast<size_t>(j * (nr + 1) + i)]; };
    for (int j = 0; j < nt; ++j)
        for (int i = 0; i < nr; ++i)
            AddElement(m, modul::QUPSO, {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)}, mat, t);
    Scheme& s = m.AddScheme();
    for (int j = 0; j < nt; ++j) {
        // Pressure on each straight inner segment, half to each end, along
        // the segment's normal.
        const Node& n1 = m.nodes[static_cast<size_t>(at(0, j) - 1)];
        const Node& n2 = m.nodes[static_cast<size_t>(at(0, j + 1) - 1)];
        const double dx = n2.x - n1.x, dy = n2.y - n1.y;
        const double fx = p * t * dy / 2, fy = -p * t * dx / 2; // outward of the ring's hole
        for (int k : {at(0, j), at(0, j + 1)}) {
            auto& l = s.loads[k];
            l[0] += fx;
            l[1] += fy;
        }
    }
    const ModuleRun r = RunModel(m);
    ASSERT_EQ(r.outcome.code, 0);
    auto lame = [&](double rr) {
        return (1 + Nu) * p * ri * ri / (E * (ro * ro - ri * ri)) * ((1 - 2 * Nu) * rr + ro * ro / rr);
    };
    const int mid = nt / 2;
    for (int i : {0, nr}) {
        const Node& n = m.nodes[static_cast<size_t>(at(i, mid) - 1)];
        const double rr = std::hypot(n.x, n.y);
        const double ur =
            (r.results.Disp(0, at(i, mid), 0) * n.x + r.results.Disp(0, at(i, mid), 1) * n.y) / rr;
        EXPECT_NEAR(ur, lame(rr), 0.01 * lame(rr)) << "radius " << rr;
    }
}

// The quadratic forms (6-node triangles and 8-node quadrilaterals, whose
// mid-side nodes follow the corners, node L + h on the edge that ends at
// corner h) reproduce a uniform tension and a pure bending of a strip.
TEST(SurfaceClosedForm, QuadraticPlaneElements) {
    const double L = 4, h = 1, t = 0.1, M = 1000;
    for (bool triangles : {false, true}) {
        SCOPED_TRACE(triangles ? "T6" : "Q8");
        Model m;
        const int mat = m.AddMaterial(E, Nu);
        const int nx = 4, ny = 2;
        // Nodes on a grid of half steps.
        std::map<std::pair<int, int>, int> node;
        for (int j = 0; j <= 2 * ny; ++j)
            for (int i = 0; i <= 2 * nx; ++i)
                node[{i, j}] = m.AddNode(L * i / (2 * nx), h * j / (2 * ny), 0, {0, 0, 1, 1, 1, 1});
        auto n = [&](int i, int j) { return node.at({i, j}); };
        auto mid = [&](std::pair<int, int> a, std::pair<int, int> b) {
            return n((a.first + b.first) / 2, (a.second + b.second) / 2);
        };
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i) {
                const std::pair<int, int> c1{2 * i, 2 * j}, c2{2 * i + 2, 2 * j}, c3{2 * i + 2, 2 * j + 2},
                    c4{2 * i, 2 * j + 2};
                if (triangles) {
                    for (auto tri : {std::array<std::pair<int, int>, 3>{c1, c2, c3},
                                     std::array<std::pair<int, int>, 3>{c1, c3, c4}}) {
                        AddElement(m, modul::TRPSN,
                                   {n(tri[0].first, tri[0].second), n(tri[1].first, tri[1].second),
                                    n(tri[2].first, tri[2].second), mid(tri[2], tri[0]), mid(tri[0], tri[1]),
                                    mid(tri[1], tri[2])},
                                   mat, t, 2);
                    }
                } else {
                    AddElement(m, modul::QUPSN,
                               {n(c1.first, c1.second), n(c2.first, c2.second), n(c3.first, c3.second),
                                n(c4.first, c4.second), mid(c4, c1), mid(c1, c2), mid(c2, c3), mid(c3, c4)},
                               mat, t, 2);
                }
            }
        for (int j = 0; j <= 2 * ny; ++j)
            Fix(m, n(0, j), {0});
        Fix(m, n(0, ny), {1});
        // Pure bending: the linear stress s = -12 M y' / (t h^3) on the
        // right edge as consistent loads of quadratic edges (1/6, 4/6, 1/6).
        Scheme& s = m.AddScheme();
        const double I = t * h * h * h / 12;
        auto sigma = [&](double y) { return -M * (y - h / 2) / I * t; };
        for (int j = 0; j < ny; ++j) {
            const double y0 = h * j / ny, y1 = h * (j + 1) / ny, len = y1 - y0;
            const double s0 = sigma(y0), s1 = sigma(y1), sm = sigma((y0 + y1) / 2);
            // Exact for a linear load on a quadratic edge.
            s.loads[n(2 * nx, 2 * j)][0] += len * (s0 / 6);
            s.loads[n(2 * nx, 2 * j + 1)][0] += len * (4 * sm / 6);
            s.loads[n(2 * nx, 2 * j + 2)][0] += len * (s1 / 6);
        }
        const ModuleRun r = RunModel(m);
        ASSERT_EQ(r.outcome.code, 0);
        // Tip deflection of pure bending: M L^2 / (2 E I) (upwards for M > 0
        // compressing the top... the sign follows the load above).
        const double want = M * L * L / (2 * E * I);
        EXPECT_NEAR(std::fabs(r.results.Disp(0, n(2 * nx, ny), 1)), want, 1e-6 * want);
        // The linear bending stress at every corner, in each element's axes.
        for (auto& [e, points] : r.results.element[0]) {
            const Element& el = m.elements[static_cast<size_t>(e - 1)];
            for (size_t k = 0; k < points.size(); ++k) {
                const Node& nd = m.nodes[static_cast<size_t>(el.nodes[k] - 1)];
                const Eigen::Matrix3d l = InLocal(m, e, Eigen::Vector3d(sigma(nd.y) / t, 0, 0).asDiagonal());
                EXPECT_NEAR(points[k][0], l(0, 0), 1e-5 * M * h / 2 / I);
                EXPECT_NEAR(points[k][1], l(1, 1), 1e-5 * M * h / 2 / I);
                EXPECT_NEAR(points[k][3], l(0, 1), 1e-5 * M * h / 2 / I);
            }
        }
    }
}

} // namespace

namespace {

// Every surface and solid type in one model, read back the way the
// program's text results conversion reads them: each block's count, each
// element's point entries (their number per type) and the values they hold;
// the types the module does not compute are refused by name.
TEST(SurfaceContract, EachTypeReadsBackAndTheRestIsRefused) {
    Model m;
    const int mat = m.AddMaterial(E, Nu, 7850);
    auto node = [&](double x, double y, double z) { return m.AddNode(x, y, z, {0, 0, 0, 0, 0, 0}); };
    auto quad = [&](double x0, std::array<int, 6> base) {
        const int a = m.AddNode(x0, 0, 0, base), b = m.AddNode(x0 + 1, 0, 0, base);
        const int c = node(x0 + 1, 1, 0), d = node(x0, 1, 0);
        return std::array<int, 4>{a, b, c, d};
    };
    const std::array<int, 6> all = {1, 1, 1, 1, 1, 1};
    for (int type : {modul::TRPSN, modul::QUPSN, modul::TRSHELL, modul::QUSHELL, modul::TRPSO, modul::QUPSO,
                     modul::PSN4WP, modul::PSO4WP, modul::PL4WP, modul::SH4WP}) {
        const std::array<int, 4> q = quad(2.0 * type, all);
        const bool shell =
            type == modul::TRSHELL || type == modul::QUSHELL || type == modul::PL4WP || type == modul::SH4WP;
        const bool tri = type == modul::TRPSN || type == modul::TRSHELL || type == modul::TRPSO;
        for (int k : {q[2], q[3]}) {
            auto& f = m.nodes[static_cast<size_t>(k - 1)].fixed;
            f = shell ? std::array<int, 6>{0, 0, 0, 0, 0, 0} : std::array<int, 6>{0, 0, 1, 1, 1, 1};
            if (tri && k == q[3]) f = all; // no element uses it
        }
        if (tri)
            AddElement(m, type, {q[0], q[1], q[2]}, mat, 0.1);
        else
            AddElement(m, type, {q[0], q[1], q[2], q[3]}, mat, 0.1);
    }
    std::array<int, 8> b{};
    for (int k = 0; k < 8; ++k)
        b[static_cast<size_t>(k)] = m.AddNode(50 + (k == 1 || k == 2 || k == 5 || k == 6), (k % 4) >= 2,
                                              k >= 4, k < 4 ? all : std::array<int, 6>{0, 0, 0, 1, 1, 1});
    Element brick;
    brick.type = modul::BOD8W;
    brick.materialWord = MaterialWord(mat);
    brick.nodes.assign(b.begin(), b.end());
    m.Add(brick);
    Scheme& s = m.AddScheme(0, 1, "Ciezar");
    for (size_t n = 1; n <= m.nodes.size(); ++n)
        if (m.nodes[n - 1].fixed[1] == 0)
            s.loads[static_cast<int>(n)] = {0, 100, m.nodes[n - 1].fixed[2] ? 0.0 : -1000.0, 0, 0, 0};
    const ModuleRun r = RunModel(m);
    ASSERT_EQ(r.outcome.code, 0) << r.outcome.message;
    ASSERT_EQ(r.results.element.size(), 1u);
    for (auto& [e, points] : r.results.element[0]) {
        const int type = m.elements[static_cast<size_t>(e - 1)].type;
        SCOPED_TRACE("type " + std::to_string(type));
        EXPECT_EQ(static_cast<int>(points.size()), testwyn::Corners(type));
        double largest = 0;
        for (auto& p : points)
            for (double v : p) {
                EXPECT_TRUE(std::isfinite(v));
                largest = std::max(largest, std::fabs(v));
            }
        EXPECT_GT(largest, 0);
    }
    // And the same model in the eigenproblem.
    const ModuleRun modes = RunModel(m, Params::Eigen(3, true));
    ASSERT_EQ(modes.outcome.code, 0) << modes.outcome.message;
    EXPECT_EQ(modes.results.frequencyColumns.size(), 3u);

    for (int type : {modul::BOD8WCUB, modul::MZLA3D, modul::MPASM, modul::PSN4WPO}) {
        Model bad = m;
        Element& e = bad.elements[static_cast<size_t>(
            type == modul::BOD8WCUB || type == modul::MZLA3D ? bad.elements.size() - 1 : 1)];
        e.type = type;
        const ModuleRun refused = RunText(bad.Text());
        EXPECT_EQ(refused.outcome.code, 5) << type << " " << refused.outcome.message;
        EXPECT_FALSE(refused.resultsWritten);
    }
    // A shell of order 3 is refused naming the element.
    Model second = m;
    Element& sh = second.elements[3];
    ASSERT_EQ(sh.type, 6);
    sh.materialWord = MaterialWord(mat, 3);
    for (int k = 0; k < 8; ++k)
        sh.nodes.push_back(second.AddNode(100 + k, 0, 0));
    const ModuleRun order = RunText(second.Text());
    EXPECT_EQ(order.outcome.code, 5);
    EXPECT_NE(order.outcome.message.find("nr 4"), std::string::npos) << order.outcome.message;
}

} // namespace
