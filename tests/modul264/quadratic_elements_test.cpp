// The quadratic forms of the shells (6-node triangles, 8-node
// quadrilaterals) and of the brick (20 nodes): patch tests on distorted
// meshes, a thin plate against Navier's series, a cantilever against beam
// theory with shear, and the rank of a single free element.

#include "element_axes.h"
#include "module_fixture.h"

#include "elements/continuum.h"
#include "elements/linear_element.h"

#include <Eigen/Dense>
#include <cmath>
#include <map>

using namespace testziv;

namespace {

constexpr double E = 210e9, Nu = 0.3;

// A grid of half steps over [0, a] x [0, b]: corner nodes at even (i, j),
// mid-side nodes halfway along the straight edges between them (as the
// mesher places them); the interior corners are moved by a fixed irregular
// pattern when `distort`.
struct QuadGrid {
    Model m;
    int nx = 0, ny = 0;
    std::array<int, 6> codes{};
    std::map<std::pair<int, int>, int> id;
    int At(int i, int j) const { return id.at({i, j}); }
};

QuadGrid MakeQuadGrid(int nx, int ny, double a, double b, bool distort, std::array<int, 6> codes,
                      double skew = 0) {
    QuadGrid g;
    g.nx = nx, g.ny = ny;
    g.codes = codes;
    auto corner = [&](int i, int j) {
        double x = a * i / nx, y = b * j / ny;
        if (distort && i > 0 && i < nx && j > 0 && j < ny) {
            x += 0.23 * a / nx * std::sin(1.7 * i + 2.3 * j);
            y += 0.19 * b / ny * std::cos(2.9 * i - 1.1 * j);
        }
        x += skew * y;
        return std::pair<double, double>(x, y);
    };
    auto round5 = [](double v) { return std::round(v * 1e5) / 1e5; };
    for (int j = 0; j <= 2 * ny; ++j)
        for (int i = 0; i <= 2 * nx; ++i) {
            if (i % 2 && j % 2) continue;
            std::pair<double, double> p;
            if (i % 2 == 0 && j % 2 == 0) {
                p = corner(i / 2, j / 2);
            } else {
                const auto c1 = corner(i / 2, j / 2), c2 = corner((i + 1) / 2, (j + 1) / 2);
                p = {(c1.first + c2.first) / 2, (c1.second + c2.second) / 2};
            }
            g.id[{i, j}] = g.m.AddNode(round5(p.first), round5(p.second), 0, codes);
        }
    return g;
}

// 8-node quadrilaterals, or each cell cut into two 6-node triangles; the
// mid-side nodes follow the corners, node L + h on the edge that ends at
// corner h.
void MeshQuadratic(QuadGrid& g, int quadType, int triType, int mat, double t, bool triangles) {
    for (int j = 0; j < g.ny; ++j)
        for (int i = 0; i < g.nx; ++i) {
            const std::pair<int, int> c1{2 * i, 2 * j}, c2{2 * i + 2, 2 * j}, c3{2 * i + 2, 2 * j + 2},
                c4{2 * i, 2 * j + 2};
            auto n = [&](std::pair<int, int> p) { return g.At(p.first, p.second); };
            auto mid = [&](std::pair<int, int> p, std::pair<int, int> q) {
                return g.At((p.first + q.first) / 2, (p.second + q.second) / 2);
            };
            if (triangles) {
                // Cut along c1-c3, with a node of its own halfway along it.
                const Node a = g.m.nodes[static_cast<size_t>(n(c1) - 1)];
                const Node b = g.m.nodes[static_cast<size_t>(n(c3) - 1)];
                const int d = g.m.AddNode((a.x + b.x) / 2, (a.y + b.y) / 2, 0, g.codes);
                AddElement(g.m, triType, {n(c1), n(c2), n(c3), d, mid(c1, c2), mid(c2, c3)}, mat, t, 2);
                AddElement(g.m, triType, {n(c1), n(c3), n(c4), mid(c4, c1), d, mid(c3, c4)}, mat, t, 2);
            } else {
                AddElement(g.m, quadType,
                           {n(c1), n(c2), n(c3), n(c4), mid(c4, c1), mid(c1, c2), mid(c2, c3), mid(c3, c4)},
                           mat, t, 2);
            }
        }
}

void Fix(Model& m, int node, std::initializer_list<int> dofs) {
    for (int d : dofs)
        m.nodes[static_cast<size_t>(node - 1)].fixed[static_cast<size_t>(d)] = 1;
}

} // namespace

namespace {

// Consistent loads of a uniform edge traction on the right edge (x = a) of a
// quadratic grid: 1/6, 4/6, 1/6 of each segment's share; component k.
void RightEdgeLoad(QuadGrid& g, Scheme& s, double perLength, double b, int k) {
    for (int j = 0; j < g.ny; ++j) {
        const double share = perLength * b / g.ny;
        s.loads[g.At(2 * g.nx, 2 * j)][static_cast<size_t>(k)] += share / 6;
        s.loads[g.At(2 * g.nx, 2 * j + 1)][static_cast<size_t>(k)] += 4 * share / 6;
        s.loads[g.At(2 * g.nx, 2 * j + 2)][static_cast<size_t>(k)] += share / 6;
    }
}

// Shell patches of distorted quadratic meshes: a uniform membrane tension
// and a uniform bending moment mxx are reproduced at every corner, and the
// right edge moves and turns by the exact amounts.
TEST(QuadraticShell, PatchMembraneAndBending) {
    const double a = 2, b = 1, t = 0.05, s0 = 1e6, m0 = 500;
    for (bool triangles : {false, true}) {
        SCOPED_TRACE(triangles ? "TR-SHELL 6 nodes" : "QU-SHELL 8 nodes");
        {
            QuadGrid g = MakeQuadGrid(4, 2, a, b, true, {0, 0, 1, 1, 1, 0});
            const int mat = g.m.AddMaterial(E, Nu);
            MeshQuadratic(g, 6, 5, mat, t, triangles);
            for (int j = 0; j <= 2 * g.ny; ++j)
                Fix(g.m, g.At(0, j), {0});
            Fix(g.m, g.At(0, 0), {1, 5});
            Scheme& s = g.m.AddScheme();
            RightEdgeLoad(g, s, s0 * t, b, 0);
            const ModuleRun r = RunModel(g.m);
            ASSERT_EQ(r.outcome.code, 0);
            const auto& set = r.results.element[0];
            const size_t corners = triangles ? 3 : 4;
            ExpectUniformInLocal(g.m, set, Eigen::Vector3d(s0, 0, 0).asDiagonal(), {0, 1, 2}, 1e-6 * s0,
                                 corners);
            ExpectUniformInLocal(g.m, set, Eigen::Matrix3d::Zero(), {3, 4, 5}, 1e-9 * s0);
            EXPECT_NEAR(r.results.Disp(0, g.At(2 * g.nx, 2 * g.ny), 0), s0 * a / E, 1e-6 * s0 * a / E);
        }
        {
            // An 8-node quadrilateral holds every quadratic deflection only
            // when it is a parallelogram: the quadrilaterals are skewed, the
            // triangles distorted. Equal and opposite moments on both ends,
            // one node held against the rigid motions.
            QuadGrid g = MakeQuadGrid(4, 2, a, b, triangles, {1, 1, 0, 0, 0, 1}, triangles ? 0 : 0.25);
            const int mat = g.m.AddMaterial(E, Nu);
            MeshQuadratic(g, 6, 5, mat, t, triangles);
            Fix(g.m, g.At(0, 0), {2, 3, 4});
            Scheme& s = g.m.AddScheme();
            RightEdgeLoad(g, s, m0, b, 4);
            for (int j = 0; j <= 2 * g.ny; ++j)
                s.loads[g.At(0, j)][4] = -s.loads[g.At(2 * g.nx, j)][4];
            const ModuleRun r = RunModel(g.m);
            ASSERT_EQ(r.outcome.code, 0);
            ExpectUniformInLocal(g.m, r.results.element[0], Eigen::Vector3d(m0, 0, 0).asDiagonal(), {3, 4, 5},
                                 1e-6 * m0);
            const double turn = 12 * m0 * a / (E * t * t * t);
            EXPECT_NEAR(r.results.Disp(0, g.At(2 * g.nx, 3), 4) - r.results.Disp(0, g.At(0, 3), 4), turn,
                        1e-6 * turn);
        }
    }
}

// A thin (a / t = 100) simply supported or clamped square plate under a
// uniform pressure, given as the consistent nodal loads of quadratic
// elements: the centre deflection against Navier's series and the clamped
// plate's tabulated 0.00126 q a^4 / D (Timoshenko and Woinowsky-Krieger),
// the centre moment of the simply supported plate against Navier's, and the
// lowest frequency of the simply supported plate, 2 pi^2 / a^2 sqrt(D / rho t)
// (rad/s; the results give it in Hz), with consistent and lumped masses.
void ThinSquarePlate(bool triangles) {
    const double a = 1, t = 0.01, q = 1000, rho = 7850;
    const double D = E * t * t * t / (12 * (1 - Nu * Nu));
    // Navier's deflection and moment mxx at (x, y).
    auto navier = [&](double x, double y, bool moment) {
        double sum = 0;
        for (int mm = 1; mm < 200; mm += 2)
            for (int n = 1; n < 200; n += 2) {
                const double s = std::sin(mm * M_PI * x / a) * std::sin(n * M_PI * y / a);
                const double k = (mm * mm + n * n) / (a * a);
                sum += moment ? 16 * q / std::pow(M_PI, 4) * s * (mm * mm + Nu * n * n) / (a * a) /
                                    (mm * n * k * k)
                              : 16 * q / (std::pow(M_PI, 6) * D) * s / (mm * n * k * k);
            }
        return sum;
    };
    const double w = navier(a / 2, a / 2, false);
    const double f1 = 2 * M_PI * M_PI / (a * a) * std::sqrt(D / (rho * t)) / (2 * M_PI);
    const int n = 8;
    {
        for (bool clamped : {false, true}) {
            SCOPED_TRACE(std::string(triangles ? "TR-SHELL 6 nodes" : "QU-SHELL 8 nodes") +
                         (clamped ? " clamped" : " simply supported"));
            QuadGrid g = MakeQuadGrid(n, n, a, a, false, {1, 1, 0, 0, 0, 1});
            const int mat = g.m.AddMaterial(E, Nu, rho);
            MeshQuadratic(g, 6, 5, mat, t, triangles);
            for (auto& [ij, node] : g.id) {
                // Simple supports hold the edge's own line straight (the
                // turn about the edge stays free), as Navier's plate has it.
                const bool alongX = ij.second == 0 || ij.second == 2 * n,
                           alongY = ij.first == 0 || ij.first == 2 * n;
                if (alongX || alongY) Fix(g.m, node, {2});
                if (alongX || (clamped && alongY)) Fix(g.m, node, {4});
                if (alongY || (clamped && alongX)) Fix(g.m, node, {3});
            }
            // Consistent loads: an 8-node quadrilateral takes -1/12 of its
            // load at each corner and 1/3 at each mid-side node; a 6-node
            // triangle nothing at its corners and 1/3 at each mid-side node.
            Scheme& s = g.m.AddScheme();
            const double cell = (a / n) * (a / n);
            for (const Element& e : g.m.elements) {
                const double area = triangles ? cell / 2 : cell;
                const int corners = triangles ? 3 : 4;
                for (size_t k = 0; k < e.nodes.size(); ++k) {
                    const double share =
                        static_cast<int>(k) < corners ? (triangles ? 0.0 : -1.0 / 12) : 1.0 / 3;
                    s.loads[e.nodes[k]][2] -= q * area * share;
                }
            }
            const ModuleRun r = RunModel(g.m);
            ASSERT_EQ(r.outcome.code, 0);
            const double centre = -r.results.Disp(0, g.At(n, n), 2);
            const double want = clamped ? 0.00126 * q * a * a * a * a / D : w;
            EXPECT_NEAR(centre, want, 0.01 * want);
            if (clamped) continue;
            // The moment at the middle of the element (cell) with its corner
            // 3 at the plate's centre, the mean of its corners' values.
            const int cellIndex = (n / 2 - 1) * n + (n / 2 - 1);
            const int e = triangles ? 2 * cellIndex + 1 : cellIndex + 1;
            const int corners = triangles ? 3 : 4;
            double x = 0, y = 0, m = 0;
            for (int k = 0; k < corners; ++k) {
                const Node& nd =
                    g.m.nodes[static_cast<size_t>(g.m.elements[static_cast<size_t>(e - 1)].nodes[k] - 1)];
                x += nd.x / corners, y += nd.y / corners;
                m += r.results.Value(0, e, k + 1, 3) / corners;
            }
            // Sagging stretches the lower (-z) surface: mxx < 0.
            const double mx = navier(x, y, true);
            EXPECT_NEAR(m, -mx, 0.01 * mx);
            // Consistent masses for the quadrilaterals, lumped for the triangles.
            const ModuleRun modes = RunModel(g.m, Params::Eigen(1, !triangles));
            ASSERT_EQ(modes.results.frequencyColumns.size(), 1u);
            EXPECT_NEAR(std::atof(modes.results.frequencyColumns[0].first.c_str()), f1, 0.01 * f1);
        }
    }
}

TEST(QuadraticShell, ThinSquarePlateOfQuadrilaterals) {
    ThinSquarePlate(false);
}

TEST(QuadraticShell, ThinSquarePlateOfTriangles) {
    ThinSquarePlate(true);
}

// A single free element has exactly the six rigid motions without
// stiffness: reduced shear integration leaves no spurious mode while
// bending is integrated fully.
TEST(QuadraticElements, SingleElementHasOnlyRigidModes) {
    struct Case {
        int type;
        std::vector<std::array<double, 3>> at;
    };
    const std::vector<std::array<double, 3>> quad = {{0, 0, 0},     {2, 0.1, 0},     {2.2, 1.3, 0},
                                                     {-0.1, 1, 0},  {-0.05, 0.5, 0}, {1, 0.05, 0},
                                                     {2.1, 0.7, 0}, {1.05, 1.15, 0}};
    const std::vector<std::array<double, 3>> tri = {{0, 0, 0},      {2, 0.2, 0}, {0.4, 1.5, 0},
                                                    {0.2, 0.75, 0}, {1, 0.1, 0}, {1.2, 0.85, 0}};
    std::vector<std::array<double, 3>> brick;
    const double c[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                            {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    for (auto& p : c)
        brick.push_back({p[0] * 1.2 + 0.1 * p[1] * p[2], p[1] * 0.9, p[2] + 0.05 * p[0]});
    const int edges[12][2] = {{3, 0}, {0, 1}, {1, 2}, {2, 3}, {7, 4}, {4, 5},
                              {5, 6}, {6, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    for (auto& e : edges)
        brick.push_back({(brick[static_cast<size_t>(e[0])][0] + brick[static_cast<size_t>(e[1])][0]) / 2,
                         (brick[static_cast<size_t>(e[0])][1] + brick[static_cast<size_t>(e[1])][1]) / 2,
                         (brick[static_cast<size_t>(e[0])][2] + brick[static_cast<size_t>(e[1])][2]) / 2});
    for (const Case& cs : {Case{6, quad}, Case{5, tri}, Case{10, brick}}) {
        SCOPED_TRACE("type " + std::to_string(cs.type));
        Model m;
        const int mat = m.AddMaterial(E, Nu, 7850);
        std::vector<int> nodes;
        for (auto& p : cs.at)
            nodes.push_back(m.AddNode(p[0], p[1], p[2]));
        AddElement(m, cs.type, nodes, mat, 0.02, 2);
        const modul::Model parsed = modul::ParseSolverInput(m.Text());
        const modul::ElementContext context{parsed, nullptr};
        Eigen::MatrixXd k;
        modul::MakeLinearElement(context, 1)->InitialStiffness(k);
        ASSERT_EQ(k.rows(), static_cast<long>(cs.at.size() * (cs.type == modul::BOD8W ? 3 : 6)));
        EXPECT_LT((k - k.transpose()).norm(), 1e-9 * k.norm());
        const Eigen::VectorXd ev = Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd>(k).eigenvalues();
        int zero = 0;
        for (long i = 0; i < ev.size(); ++i)
            zero += std::fabs(ev[i]) < 1e-10 * ev.maxCoeff();
        EXPECT_EQ(zero, 6) << ev.head(8).transpose();
        EXPECT_GT(ev.minCoeff(), -1e-10 * ev.maxCoeff());
    }
}

} // namespace

namespace {

// A block of nx x ny x nz 20-node bricks over [0, a] x [0, b] x [0, c]:
// corners on the grid (the interior ones moved when `distort`), mid-side
// nodes halfway along the straight edges.
struct BrickGrid {
    Model m;
    int nx = 0, ny = 0, nz = 0;
    std::map<std::array<int, 3>, int> id; // on the grid of half steps
    int At(int i, int j, int k) const { return id.at({i, j, k}); }
};

BrickGrid MakeBricks(int nx, int ny, int nz, double a, double b, double c, bool distort, int mat,
                     Model&& start = Model()) {
    BrickGrid g;
    g.m = std::move(start);
    g.nx = nx, g.ny = ny, g.nz = nz;
    auto corner = [&](int i, int j, int k) {
        Eigen::Vector3d p(a * i / nx, b * j / ny, c * k / nz);
        if (distort && i > 0 && i < nx && j > 0 && j < ny && k > 0 && k < nz)
            p += Eigen::Vector3d(0.08, -0.06, 0.05) * (a / nx);
        return p;
    };
    for (int k = 0; k <= 2 * nz; ++k)
        for (int j = 0; j <= 2 * ny; ++j)
            for (int i = 0; i <= 2 * nx; ++i) {
                const int odd = i % 2 + j % 2 + k % 2;
                if (odd > 1) continue;
                const Eigen::Vector3d p =
                    (corner(i / 2, j / 2, k / 2) + corner((i + 1) / 2, (j + 1) / 2, (k + 1) / 2)) / 2;
                g.id[{i, j, k}] = g.m.AddNode(std::round(p.x() * 1e5) / 1e5, std::round(p.y() * 1e5) / 1e5,
                                              std::round(p.z() * 1e5) / 1e5, {0, 0, 0, 1, 1, 1});
            }
    const int cx[8] = {0, 2, 2, 0, 0, 2, 2, 0}, cy[8] = {0, 0, 2, 2, 0, 0, 2, 2},
              cz[8] = {0, 0, 0, 0, 2, 2, 2, 2};
    const int edges[12][2] = {{3, 0}, {0, 1}, {1, 2}, {2, 3}, {7, 4}, {4, 5},
                              {5, 6}, {6, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    for (int k = 0; k < nz; ++k)
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i) {
                std::vector<int> nodes;
                for (int q = 0; q < 8; ++q)
                    nodes.push_back(g.At(2 * i + cx[q], 2 * j + cy[q], 2 * k + cz[q]));
                for (auto& e : edges)
                    nodes.push_back(g.At(2 * i + (cx[e[0]] + cx[e[1]]) / 2, 2 * j + (cy[e[0]] + cy[e[1]]) / 2,
                                         2 * k + (cz[e[0]] + cz[e[1]]) / 2));
                AddElement(g.m, 10, nodes, mat, 0, 2);
            }
    return g;
}

// Consistent loads of a uniform traction on the face x = a (the 8-node
// faces take -1/12 at each corner and 1/3 at each mid-side node).
void EndFaceLoad(BrickGrid& g, Scheme& s, double traction, double faceArea, int component) {
    const double area = faceArea / (g.ny * g.nz);
    for (int k = 0; k < g.nz; ++k)
        for (int j = 0; j < g.ny; ++j)
            for (int dj = 0; dj <= 2; ++dj)
                for (int dk = 0; dk <= 2; ++dk) {
                    if (dj == 1 && dk == 1) continue;
                    const bool mid = dj == 1 || dk == 1;
                    s.loads[g.At(2 * g.nx, 2 * j + dj, 2 * k + dk)][static_cast<size_t>(component)] +=
                        traction * area * (mid ? 1.0 / 3 : -1.0 / 12);
                }
}

// A cube of 2 x 2 x 2 bricks with its middle corner moved, pulled along X
// by a uniform stress: every corner of every brick carries exactly that
// stress, and the far face moves by the exact strain.
TEST(QuadraticBrick, CubeInUniaxialTension) {
    Model start;
    const int mat = start.AddMaterial(E, Nu);
    BrickGrid g = MakeBricks(2, 2, 2, 1, 1, 1, true, mat, std::move(start));
    for (auto& [ijk, node] : g.id) {
        if (ijk[0] == 0) Fix(g.m, node, {0});
        if (ijk[0] == 0 && ijk[1] == 0) Fix(g.m, node, {1});
        if (ijk[0] == 0 && ijk[2] == 0) Fix(g.m, node, {2});
    }
    const double s0 = 2e6;
    Scheme& s = g.m.AddScheme();
    EndFaceLoad(g, s, s0, 1.0, 0);
    const ModuleRun r = RunModel(g.m);
    ASSERT_EQ(r.outcome.code, 0);
    ASSERT_EQ(r.results.element[0].size(), 8u);
    ExpectUniformInLocal(g.m, r.results.element[0], Eigen::Vector3d(s0, 0, 0).asDiagonal(),
                         {0, 1, 2, 3, 4, 5}, 1e-6 * s0, 8);
    EXPECT_NEAR(r.results.Disp(0, g.At(4, 4, 4), 0), s0 / E, 1e-6 * s0 / E);
    EXPECT_NEAR(r.results.Disp(0, g.At(4, 4, 4), 1), -Nu * s0 / E, 1e-6 * s0 / E);
    EXPECT_NEAR(r.results.Disp(0, g.At(4, 4, 4), 2), -Nu * s0 / E, 1e-6 * s0 / E);
}

// A square cantilever of 10 bricks with one brick through the depth, clamped
// at x = 0, under an end shear: the tip deflection of beam theory with shear
// (Poisson's ratio 0, so the clamp adds no restraint and k = 5/6) within 1%.
TEST(QuadraticBrick, CantileverWithOneBrickThroughTheDepth) {
    const double L = 10, h = 1, P = 1000, E0 = 30e9;
    Model start;
    const int mat = start.AddMaterial(E0, 0);
    BrickGrid g = MakeBricks(10, 1, 1, L, h, h, false, mat, std::move(start));
    for (auto& [ijk, node] : g.id)
        if (ijk[0] == 0) Fix(g.m, node, {0, 1, 2});
    Scheme& s = g.m.AddScheme();
    EndFaceLoad(g, s, -P / (h * h), h * h, 2);
    const ModuleRun r = RunModel(g.m);
    ASSERT_EQ(r.outcome.code, 0);
    const double I = h * h * h * h / 12, G = E0 / 2;
    const double exact = P * L * L * L / (3 * E0 * I) + P * L / (5.0 / 6 * G * h * h);
    const double tip = -(r.results.Disp(0, g.At(20, 0, 1), 2) + r.results.Disp(0, g.At(20, 2, 1), 2)) / 2;
    EXPECT_NEAR(tip, exact, 0.01 * exact);
}

} // namespace
