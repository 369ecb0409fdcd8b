// Plane elements and solids in large displacements (St Venant-Kirchhoff,
// total Lagrangian) against closed forms: uniaxial stretch, a heated bar, a
// rigid turn of 90 degrees, and slender cantilevers against the elastica.

#include "module_fixture.h"

#include <cmath>
#include <functional>
#include <map>

using namespace testziv;

namespace {

constexpr std::array<int, 6> Fixed = {1, 1, 1, 1, 1, 1};

double Rel(double a, double b) {
    return std::fabs(a - b) / std::max(std::fabs(b), 1e-300);
}

Params Nonlinear(int steps, int limit) {
    Params p;
    p.i[2] = 1;
    p.i[3] = steps;
    p.i[6] = limit;
    p.i[10] = 1;
    p.i[13] = 1;
    p.r[6] = 1e-9;
    return p;
}

// Element types and the node order of the quadratic forms: the mid-side
// nodes follow the corners, each on an edge given by its two corners.
enum Type {
    TrPsn = modul::TRPSN,
    QuPsn = modul::QUPSN,
    TrPso = modul::TRPSO,
    QuPso = modul::QUPSO,
    Brick = modul::BOD8W
};
constexpr int QuadEdges[4][2] = {{3, 0}, {0, 1}, {1, 2}, {2, 3}};
constexpr int TriEdges[3][2] = {{2, 0}, {0, 1}, {1, 2}};
constexpr int BrickEdges[12][2] = {{3, 0}, {0, 1}, {1, 2}, {2, 3}, {7, 4}, {4, 5},
                                   {5, 6}, {6, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};

using P3 = std::array<double, 3>;

// A mesh whose nodes are shared by their places; every element carries the
// model's first nonlinear entry ("Geometryczna").
struct Mesh {
    Model m;
    int mat = 0;
    std::map<std::array<long long, 3>, int> ids;

    explicit Mesh(double E, double nu = 0) {
        mat = m.AddMaterial(E, nu);
        m.nonlinear.push_back({EntryKind::Geometrical, {}});
    }
    int NodeAt(const P3& p) {
        const std::array<long long, 3> key = {std::llround(p[0] * 1e5), std::llround(p[1] * 1e5),
                                              std::llround(p[2] * 1e5)};
        auto it = ids.find(key);
        if (it != ids.end()) return it->second;
        const int n = m.AddNode(key[0] / 1e5, key[1] / 1e5, key[2] / 1e5, {0, 0, 0, 1, 1, 1});
        ids[key] = n;
        return n;
    }
    // Corners, then the mid-side nodes of `edges` at order 2.
    template <size_t N>
    int Add(int type, const std::vector<P3>& corners, const int (&edges)[N][2], int order, double t) {
        Element e;
        e.type = type;
        e.materialWord = MaterialWord(mat, order);
        e.attribute = NonlinearWord({1});
        e.value = {t, 0, 0, 0, 0, 0};
        for (const P3& c : corners)
            e.nodes.push_back(NodeAt(c));
        if (order == 2)
            for (const auto& edge : edges) {
                const P3& a = corners[static_cast<size_t>(edge[0])];
                const P3& b = corners[static_cast<size_t>(edge[1])];
                e.nodes.push_back(NodeAt({(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2}));
            }
        return m.Add(e);
    }
    void Codes(const std::function<bool(const Node&)>& where, std::array<int, 6> codes) {
        for (Node& n : m.nodes)
            if (where(n))
                for (size_t k = 0; k < 6; ++k)
                    n.fixed[k] = n.fixed[k] || codes[k];
    }
};

// A strip [0, a] × [0, b] of `n` cells along x in the X-Y plane.
void PlaneStrip(Mesh& mesh, int type, int order, int n, double a, double b, double t) {
    for (int i = 0; i < n; ++i) {
        const double x0 = a * i / n, x1 = a * (i + 1) / n;
        const P3 c[4] = {{x0, 0, 0}, {x1, 0, 0}, {x1, b, 0}, {x0, b, 0}};
        if (type == TrPsn || type == TrPso) {
            mesh.Add(type, {c[0], c[1], c[2]}, TriEdges, order, t);
            // Its first edge along the strip too: the local axes are X and Y
            // turned by 180 degrees, so the stresses read as in global axes.
            mesh.Add(type, {c[2], c[3], c[0]}, TriEdges, order, t);
        } else {
            mesh.Add(type, {c[0], c[1], c[2], c[3]}, QuadEdges, order, t);
        }
    }
    mesh.Codes([](const Node&) { return true; }, {0, 0, 1, 1, 1, 1});
}

// A bar [0, a] × [0, b] × [0, c] of `n` bricks along x.
void BrickBar(Mesh& mesh, int order, int n, double a, double b, double c) {
    for (int i = 0; i < n; ++i) {
        const double x0 = a * i / n, x1 = a * (i + 1) / n;
        mesh.Add(
            Brick,
            {{x0, 0, 0}, {x1, 0, 0}, {x1, b, 0}, {x0, b, 0}, {x0, 0, c}, {x1, 0, c}, {x1, b, c}, {x0, b, c}},
            BrickEdges, order, 0);
    }
}

// The consistent shares of a uniform traction on the end face x = a: equal
// on the corners of a straight edge or a 4-node face, 1/6 and 2/3 along a
// curved-order edge, -1/12 and 1/3 on a 20-node face.
void EndLoad(Mesh& mesh, double a, const P3& total) {
    Scheme& s = mesh.m.AddScheme();
    for (const Element& e : mesh.m.elements) {
        std::vector<std::pair<int, bool>> on; // node, corner
        const size_t corners = e.type == Brick ? 8 : (e.type == TrPsn || e.type == TrPso ? 3 : 4);
        for (size_t k = 0; k < e.nodes.size(); ++k)
            if (std::fabs(mesh.m.nodes[static_cast<size_t>(e.nodes[k] - 1)].x - a) < 1e-9)
                on.push_back({e.nodes[k], k < corners});
        const bool solid = e.type == Brick;
        if (on.size() != (solid ? 4u : 2u) && on.size() != (solid ? 8u : 3u)) continue;
        const bool quadratic = on.size() > (solid ? 4u : 2u);
        for (auto [node, corner] : on) {
            const double share =
                !quadratic ? 1.0 / on.size()
                           : (solid ? (corner ? -1.0 / 12 : 1.0 / 3) : (corner ? 1.0 / 6 : 2.0 / 3));
            auto& l = s.loads[node];
            for (size_t k = 0; k < 3; ++k)
                l[k] += share * total[k];
        }
    }
}

// ------------------------------------------------------ uniaxial stretch

// A bar stretched to lambda by a dead end load of nominal stress
// P = E (lambda² - 1) lambda / 2 (St Venant-Kirchhoff in uniaxial stress:
// S11 = E E11 whatever nu). Its sides shrink by mu = sqrt(1 - nu (lambda² - 1))
// (E22 = E33 = -nu E11), so the true stress is P / mu² and the true strains
// ln lambda across and ln mu along the sides; with nu = 0 the section keeps
// its size and the true stress equals P.
TEST(LargeContinuum, UniaxialStretchFollowsStVenantKirchhoff) {
    struct Case {
        const char* what;
        int type, order;
        double nu;
    };
    const Case cases[] = {{"QU-PSN", QuPsn, 1, 0},           {"TR-PSO", TrPso, 1, 0},
                          {"QU-PSN order 2", QuPsn, 2, 0},   {"TR-PSN order 2", TrPsn, 2, 0},
                          {"BOD-8w", Brick, 1, 0},           {"BOD-8w order 2", Brick, 2, 0},
                          {"QU-PSN, nu 0.3", QuPsn, 1, 0.3}, {"BOD-8w, nu 0.3", Brick, 1, 0.3}};
    const double E = 1e6, a = 2, b = 0.5, t = 0.1, lambda = 1.5;
    const double nominal = E * (lambda * lambda - 1) * lambda / 2;
    for (const Case& c : cases) {
        const double mu = std::sqrt(1 - c.nu * (lambda * lambda - 1));
        Mesh mesh(E, c.nu);
        const bool solid = c.type == Brick;
        if (solid)
            BrickBar(mesh, c.order, 2, a, b, b);
        else
            PlaneStrip(mesh, c.type, c.order, 2, a, b, t);
        // The sides are free to shrink towards the held origin.
        mesh.Codes([](const Node& n) { return n.x == 0; }, {1, 0, 0, 1, 1, 1});
        mesh.Codes([](const Node& n) { return n.x == 0 && n.y == 0 && n.z == 0; }, Fixed);
        if (solid) mesh.Codes([](const Node& n) { return n.x == 0 && n.y == 0; }, {0, 1, 0, 1, 1, 1});
        EndLoad(mesh, a, {nominal * b * (solid ? b : t), 0, 0});
        ModuleRun r = RunModel(mesh.m, Nonlinear(10, -30));
        ASSERT_EQ(r.outcome.code, 0) << c.what << ": " << r.outcome.message;
        for (size_t n = 0; n < mesh.m.nodes.size(); ++n) {
            const Node& node = mesh.m.nodes[n];
            const double expected[3] = {(lambda - 1) * node.x, (mu - 1) * node.y,
                                        solid ? (mu - 1) * node.z : 0};
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(r.results.Disp(0, static_cast<int>(n) + 1, k), expected[k], 1e-6 * a)
                    << c.what << " node " << n + 1 << " direction " << k;
        }
        for (int e = 1; e <= static_cast<int>(mesh.m.elements.size()); ++e) {
            const int points = solid ? 8 : (c.type == TrPsn || c.type == TrPso ? 3 : 4);
            for (int p = 1; p <= points; ++p) {
                EXPECT_LT(Rel(r.results.Value(0, e, p, 0), nominal / (mu * mu)), 1e-5)
                    << c.what << " element " << e;
                for (int k = 1; k < (solid ? 6 : 4); ++k)
                    EXPECT_NEAR(r.results.Value(0, e, p, k), 0, 1e-6 * nominal) << c.what << " value " << k;
                if (!solid) {
                    // ex, ey, ez (the thickness shrinks as the width in plane
                    // stress), gxy
                    const double strains[4] = {std::log(lambda), std::log(mu), std::log(mu), 0};
                    for (int k = 0; k < 4; ++k)
                        EXPECT_NEAR(r.results.Value(0, e, p, 10 + k), strains[k], 1e-6)
                            << c.what << " strain " << k;
                }
            }
        }
    }
}

// ----------------------------------------------------------- temperature

// A heated bar (nu = 0, alpha T = 1e-3): held at both ends it carries
// -E alpha T; free at one end it lengthens by alpha T and stays nearly
// stress-free (the temperature acts as dead equivalent loads, which leave
// a stress of the order of E (alpha T)² in large displacements).
TEST(LargeContinuum, HeatedBarHeldOrFree) {
    const double E = 1e6, a = 2, b = 0.5, alpha = 1e-5, T = 100;
    for (const bool held : {true, false}) {
        Mesh mesh(E);
        mesh.m.materials[0].alpha = alpha;
        BrickBar(mesh, 1, 2, a, b, b);
        mesh.Codes([](const Node& n) { return n.x == 0; }, {1, 0, 0, 1, 1, 1});
        if (held) mesh.Codes([a](const Node& n) { return n.x == a; }, {1, 0, 0, 1, 1, 1});
        mesh.Codes([](const Node& n) { return n.x == 0 && n.y == 0 && n.z == 0; }, Fixed);
        mesh.Codes([](const Node& n) { return n.x == 0 && n.y == 0; }, {0, 1, 0, 1, 1, 1});
        Scheme& heat = mesh.m.AddScheme(6, 5, "temperatura");
        for (int n = 1; n <= static_cast<int>(mesh.m.nodes.size()); ++n)
            heat.loads[n] = {T, 0, 0, 0, 0, 0};
        ModuleRun r = RunModel(mesh.m, Nonlinear(2, -30));
        ASSERT_EQ(r.outcome.code, 0) << r.outcome.message;
        const double free = alpha * T;
        for (size_t n = 0; n < mesh.m.nodes.size(); ++n)
            EXPECT_NEAR(r.results.Disp(0, static_cast<int>(n) + 1, 0), held ? 0 : free * mesh.m.nodes[n].x,
                        2e-3 * free * a)
                << "node " << n + 1;
        for (int e = 1; e <= 2; ++e)
            for (int p = 1; p <= 8; ++p)
                EXPECT_NEAR(r.results.Value(0, e, p, 0), held ? -E * free : 0, 2e-3 * E * free)
                    << (held ? "held" : "free");
    }
}

// -------------------------------------------------------- rigid rotation

// One face of a block is turned by 90 degrees about the z axis through the
// origin (two of its nodes held, the other two pushed by stiff springs of
// prescribed displacement), the rest left free: the block follows as a rigid
// body, stress-free. A linear strain would read the turn as -100 % strain.
TEST(LargeContinuum, RigidTurnOfNinetyDegreesLeavesNoStress) {
    const double E = 1e6, s = 1, k = 1e4 * E * s;
    for (const bool solid : {true, false}) {
        Mesh mesh(E);
        if (solid)
            BrickBar(mesh, 1, 1, s, s, s);
        else
            PlaneStrip(mesh, QuPsn, 1, 1, s, s, 0.1);
        mesh.Codes([](const Node& n) { return n.x == 0 && n.y == 0; }, Fixed);
        mesh.Codes([](const Node& n) { return n.x == 0; }, {0, 0, 1, 1, 1, 1});
        mesh.m.AddScheme();
        const size_t count = mesh.m.nodes.size();
        for (size_t n = 0; n < count; ++n) {
            if (mesh.m.nodes[n].x != 0 || mesh.m.nodes[n].y == 0) continue;
            // (0, s) goes to (-s, 0).
            mesh.m.BoundarySpring(static_cast<int>(n) + 1, {-3, 0, 0}, k, false, 3, {-k * s, 0, 0});
            mesh.m.BoundarySpring(static_cast<int>(n) + 1, {0, 3, 0}, k, false, 3, {0, -k * s, 0});
        }
        ModuleRun r = RunModel(mesh.m, Nonlinear(10, -30));
        ASSERT_EQ(r.outcome.code, 0) << r.outcome.message;
        for (size_t n = 0; n < count; ++n) {
            const Node& p = mesh.m.nodes[n];
            const int id = static_cast<int>(n) + 1;
            EXPECT_NEAR(r.results.Disp(0, id, 0), -p.y - p.x, 1e-6 * s) << "node " << id;
            EXPECT_NEAR(r.results.Disp(0, id, 1), p.x - p.y, 1e-6 * s) << "node " << id;
            EXPECT_NEAR(r.results.Disp(0, id, 2), 0, 1e-6 * s) << "node " << id;
        }
        const int points = solid ? 8 : 4;
        for (int q = 1; q <= points; ++q)
            for (int v = 0; v < (solid ? 6 : 4); ++v) {
                EXPECT_NEAR(r.results.Value(0, 1, q, v), 0, 1e-6 * E) << (solid ? "solid" : "plane");
                if (!solid) {
                    EXPECT_NEAR(r.results.Value(0, 1, q, 10 + v), 0, 1e-6);
                }
            }
    }
}

// ------------------------------------------------------------ elastica

// A slender cantilever (L / h = 50) of bricks, and of plane-stress
// quadrilaterals, under a dead tip load across it with P L² / EI = 1 and 2:
// the tip reaches the elastica's displacements (Mattiasson 1981:
// along/L 0.05643, 0.16064; across/L 0.30172, 0.49346).
TEST(LargeContinuum, SlenderCantileverReachesElastica) {
    const double E = 1e6, L = 1, h = 0.02, EI = E * h * h * h * h / 12;
    const double load[2] = {1, 2}, along[2] = {0.05643, 0.16064}, across[2] = {0.30172, 0.49346};
    for (const bool solid : {true, false}) {
        Mesh mesh(E);
        if (solid)
            BrickBar(mesh, 1, 25, L, h, h);
        else
            PlaneStrip(mesh, QuPsn, 1, 25, L, h, h);
        mesh.Codes([](const Node& n) { return n.x == 0; }, Fixed);
        for (double f : load)
            EndLoad(mesh, L, {0, -f * EI / (L * L), 0});
        ModuleRun r = RunModel(mesh.m, Nonlinear(10, -30));
        ASSERT_EQ(r.outcome.code, 0) << r.outcome.message;
        ASSERT_EQ(r.results.displacements.size(), 2u);
        std::vector<int> tip;
        for (size_t n = 0; n < mesh.m.nodes.size(); ++n)
            if (mesh.m.nodes[n].x == L) tip.push_back(static_cast<int>(n) + 1);
        for (int s = 0; s < 2; ++s) {
            double u = 0, v = 0;
            for (int n : tip)
                u += r.results.Disp(s, n, 0) / tip.size(), v += r.results.Disp(s, n, 1) / tip.size();
            EXPECT_LT(Rel(-u / L, along[s]), 0.02) << (solid ? "bricks " : "plane ") << load[s];
            EXPECT_LT(Rel(-v / L, across[s]), 0.02) << (solid ? "bricks " : "plane ") << load[s];
        }
    }
}

} // namespace
