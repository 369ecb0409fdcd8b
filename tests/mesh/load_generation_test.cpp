// The load generators against statics: for each load the nodal forces sum
// to the applied resultant, and their moments (with the nodal moments) to
// the applied moment about a point outside the model. The resultants are
// worked out here from the loads' definitions, apart from the code.

#include <cmath>
#include <map>
#include <random>
#include <set>

#include "core/geometry_vectors.h"
#include "core/model_file.h"
#include "core/undo_history.h"
#include "mesh/load_generation.h"
#include "mesh/nodal_entries.h"
#include "mesh/object_meshers.h"
#include "run_fixture.h"

using namespace kelta;
using namespace kelta::test;

namespace {

// Surfaces as split x split quadrilaterals ("QU-SHELL", bilinear between
// the corners; one unless told) or twice as many triangles; six-faced
// solids as one 8-node element.
struct SimpleMeshers : ObjectMeshers {
    std::set<int> triangles;
    std::map<int, int> split;
    void MeshSurface(MeshRun& run, int object, int32_t nw, int32_t sw, int32_t mw, int, int, int,
                     int) override {
        ModelStore& s = run.Store;
        const ModelObject& o = s.Obj(object);
        TPoint3D c[4];
        for (int k = 0; k < 4; ++k)
            c[k] = s.Obj(o.Ref(1, k + 1)).Point;
        const int m = split.count(object) ? split[object] : 1;
        std::vector<int> grid;
        for (int j = 0; j <= m; ++j)
            for (int i = 0; i <= m; ++i) {
                const float u = float(i) / float(m), v = float(j) / float(m);
                grid.push_back(run.NewNode(c[0] * ((1 - u) * (1 - v)) + c[1] * (u * (1 - v)) + c[2] * (u * v) +
                                           c[3] * ((1 - u) * v)));
            }
        auto add = [&](int type, std::initializer_list<int> nodes) {
            const int e = run.NewElement();
            MeshRecord& r = s.Mesh(e);
            r.Type = type;
            r.NonlinearWord = nw;
            r.BlockWord = sw;
            r.MaterialWord = mw;
            r.ElementGroups = o.Groups;
            int k = 0;
            TPoint3D centre;
            for (int n : nodes) {
                r.Nodes[size_t(k++)] = n;
                centre += s.Mesh(n).Coordinates;
            }
            if (k == 3) r.Nodes[3] = r.Nodes[2];
            r.Centre = r.DrawnCentre = centre / float(k);
        };
        for (int j = 0; j < m; ++j)
            for (int i = 0; i < m; ++i) {
                const int a = grid[size_t(j * (m + 1) + i)], b = grid[size_t(j * (m + 1) + i + 1)];
                const int d = grid[size_t((j + 1) * (m + 1) + i)], e = grid[size_t((j + 1) * (m + 1) + i + 1)];
                if (triangles.count(object)) {
                    add(5, {a, b, e});
                    add(5, {a, e, d});
                } else {
                    add(6, {a, b, e, d});
                }
            }
    }
    void MeshBody(MeshRun& run, int object, int, int, int, int, int32_t nw, int32_t sw, int32_t mw) override {
        ModelStore& s = run.Store;
        const ModelObject& o = s.Obj(object);
        int c[8];
        for (int k = 0; k < 8; ++k)
            c[k] = run.NewNode(s.Obj(o.Ref(1, k + 1)).Point);
        const int e = run.NewElement();
        MeshRecord& r = s.Mesh(e);
        r.Type = 10; // "BOD-8w"
        r.NonlinearWord = nw;
        r.BlockWord = sw;
        r.MaterialWord = mw;
        r.ElementGroups = o.Groups;
        for (int k = 0; k < 8; ++k)
            r.Nodes[size_t(k)] = c[k];
    }
};

struct Resultant {
    double F[3] = {0, 0, 0};
    double M[3] = {0, 0, 0};
};

struct Loads : RunFixture {
    SimpleMeshers meshers;
    int material = 0, section = 0, thickness = 0;
    const TPoint3D far{-7, -5, -3}; // the moment point, outside every model here
    Loads() {
        gen.Meshers = &meshers;
        material = Entry(1, 1, {"Iso1", "2,1e8", "0,3", "25", "2,5", "1e-5"});
        section = Entry(2, 2, {"AJ1", "0,02", "0", "0", "1", "1", "1"});
        thickness = Entry(2, 1, {"G1", "0,2", "0,2", "0,2", "0,2"});
    }
    // An empty model again, with the material, section and thickness entries.
    void Reset() {
        store.Inicjuj();
        ModelBuilder settings(store);
        editor.saveDown = false;
        log.lines.clear();
        meshers.triangles.clear();
        meshers.split.clear();
        material = Entry(1, 1, {"Iso1", "2,1e8", "0,3", "25", "2,5", "1e-5"});
        section = Entry(2, 2, {"AJ1", "0,02", "0", "0", "1", "1", "1"});
        thickness = Entry(2, 1, {"G1", "0,2", "0,2", "0,2", "0,2"});
    }
    int Bar(const TPoint3D& a, const TPoint3D& b, int divisions, const char* degree = nullptr) {
        const int p = build.Point(a.X, a.Y, a.Z), q = build.Point(b.X, b.Y, b.Z);
        const int l = build.Line({p, q}, divisions, 2);
        Attach(l, material);
        Attach(l, section);
        if (degree) Attach(l, Entry(2, 6, {"P", "2", degree}));
        return l;
    }
    int Plate(std::initializer_list<TPoint3D> corners, bool triangles = false) {
        std::vector<int> p;
        for (const TPoint3D& c : corners)
            p.push_back(build.Point(c.X, c.Y, c.Z));
        const int s = build.Surface({p[0], p[1], p[2], p[3]}, {});
        store.Obj(s).ElementType = 6;
        Attach(s, material);
        Attach(s, thickness);
        if (triangles) meshers.triangles.insert(s);
        return s;
    }
    // Sums of the nodal loads of a scheme: forces, and moments about `far`.
    Resultant Sum(int scheme) {
        Resultant r;
        for (int n = 1; n <= store.Counters.NN; ++n) {
            MeshRecord& node = store.Mesh(n);
            double f[6];
            for (int c = 1; c <= 6; ++c) {
                const float* v = NodeSchemeLoad(node, scheme, c);
                f[c - 1] = v ? *v : 0;
            }
            const TPoint3D d = node.Coordinates - far;
            for (int k = 0; k < 3; ++k)
                r.F[k] += f[k];
            r.M[0] += d.Y * f[2] - d.Z * f[1] + f[3];
            r.M[1] += d.Z * f[0] - d.X * f[2] + f[4];
            r.M[2] += d.X * f[1] - d.Y * f[0] + f[5];
        }
        return r;
    }
    // Expected: force F acting at point p, plus a couple m.
    void ExpectStatics(int scheme, const TPoint3D& F, const TPoint3D& p, const TPoint3D& m = {}) {
        const Resultant r = Sum(scheme);
        const TPoint3D d = p - far;
        const double M[3] = {d.Y * F.Z - d.Z * F.Y + m.X, d.Z * F.X - d.X * F.Z + m.Y, d.X * F.Y - d.Y * F.X + m.Z};
        const double f[3] = {F.X, F.Y, F.Z};
        double scale = 1e-9;
        for (int k = 0; k < 3; ++k)
            scale = std::max({scale, std::fabs(f[k]), std::fabs(M[k])});
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(r.F[k], f[k], 1e-6 * scale * 10) << "force " << k;
            EXPECT_NEAR(r.M[k], M[k], 1e-6 * scale * 10) << "moment " << k;
        }
    }
    // The full run as "Gen. MES" starts it, with the model's highest scheme
    // number as reading the model or closing the register leaves it.
    void Run() {
        store.Header.SchemeCount = std::max(1, LargestSchemeNumber(store));
        RunFull();
    }
    void Snapshot() {
        store.UndoEnabled = true;
        KopiaDanych(store, nb);
        editor.saveDown = false;
    }
    double Value(int node, int scheme, int c) {
        const float* v = NodeSchemeLoad(store.Mesh(node), scheme, c);
        return v ? *v : 0;
    }
    int NodeAt(const TPoint3D& p) {
        for (int n = 1; n <= store.Counters.NN; ++n)
            if (OdlRec(store.Mesh(n).Coordinates, p) <= 1e-4) return n;
        return 0;
    }
};

// The closed Newton-Cotes weights of orders 1 to 6 (trapezoid, Simpson,
// three-eighths, Boole, and the five- and six-interval rules), as published:
// the integrals of the Lagrange shape functions of equally spaced nodes over
// a bar of unit length.
const std::vector<std::vector<double>> NewtonCotes = {
    {1 / 2., 1 / 2.},
    {1 / 6., 4 / 6., 1 / 6.},
    {1 / 8., 3 / 8., 3 / 8., 1 / 8.},
    {7 / 90., 32 / 90., 12 / 90., 32 / 90., 7 / 90.},
    {19 / 288., 75 / 288., 50 / 288., 50 / 288., 75 / 288., 19 / 288.},
    {41 / 840., 216 / 840., 27 / 840., 272 / 840., 27 / 840., 216 / 840., 41 / 840.}};

TEST(LoadShares, AreTheNewtonCotesWeights) {
    for (int P = 1; P <= 6; ++P) {
        SCOPED_TRACE(P);
        const std::vector<double> w = BarShares(P);
        const std::vector<double>& expected = NewtonCotes[size_t(P - 1)];
        ASSERT_EQ(w.size(), expected.size());
        for (size_t k = 0; k < w.size(); ++k)
            EXPECT_NEAR(w[k], expected[k], 1e-14);
    }
}

TEST_F(Loads, PointForcesAndMomentsOnNodesAndOffMesh) {
    // A bar from (0,0,0) to (4,0,0) and a unit square plate at x = 10.
    Bar({0, 0, 0}, {4, 0, 0}, 1);
    Plate({{10, 0, 0}, {11, 0, 0}, {11, 1, 0}, {10, 1, 0}});
    const int onNode = build.Point(4, 0, 0);
    const int quarter = build.Point(1, 0, 0);
    const int centre = build.Point(10.5f, 0.5f, 0);
    const int offCentre = build.Point(10.25f, 0.5f, 0);
    Attach(onNode, Entry(3, 1, {"P1", "1", "10", "z"}));
    Attach(onNode, Entry(3, 1, {"M1", "2", "3", "fiz"}));
    Attach(quarter, Entry(3, 1, {"P2", "3", "10", "z"}));
    Attach(centre, Entry(3, 1, {"P3", "4", "8", "z"}));
    Attach(offCentre, Entry(3, 1, {"P4", "5", "8", "z"}));
    Run();
    ASSERT_NE(store.MeshErrorFlag, 1) << log.lines.join('\n').toStdString();

    const int n0 = NodeAt({0, 0, 0}), n4 = NodeAt({4, 0, 0});
    EXPECT_FLOAT_EQ(Value(n4, 1, 3), 10);
    EXPECT_FLOAT_EQ(Value(n4, 2, 6), 3);
    // The lever rule the right way round: the near node takes more.
    EXPECT_FLOAT_EQ(Value(n0, 3, 3), 7.5);
    EXPECT_FLOAT_EQ(Value(n4, 3, 3), 2.5);
    for (const TPoint3D& c : {TPoint3D(10, 0, 0), TPoint3D(11, 0, 0), TPoint3D(11, 1, 0), TPoint3D(10, 1, 0)})
        EXPECT_FLOAT_EQ(Value(NodeAt(c), 4, 3), 2);
    ExpectStatics(1, {0, 0, 10}, {4, 0, 0});
    ExpectStatics(2, {}, {}, {0, 0, 3});
    ExpectStatics(3, {0, 0, 10}, {1, 0, 0});
    ExpectStatics(4, {0, 0, 8}, {10.5f, 0.5f, 0});
    ExpectStatics(5, {0, 0, 8}, {10.25f, 0.5f, 0}); // the load keeps its place
    EXPECT_EQ(log.lines.filter(QStringLiteral("P2 rozłożono na węzły elementowe")).size(), 1);
}

TEST_F(Loads, MovingLoadStepsThroughItsSchemes) {
    Bar({0, 0, 0}, {4, 0, 0}, 4);
    const int p = build.Point(0, 0, 0);
    Attach(p, Entry(3, 1, {"P", "2", "-5", "z"}));
    Entry(3, 11, {"F", "2", "3", "1", "0", "0"});
    Run();
    ASSERT_NE(store.MeshErrorFlag, 1) << log.lines.join('\n').toStdString();
    for (int step = 0; step < 3; ++step) {
        SCOPED_TRACE(step);
        ExpectStatics(2 + step, {0, 0, -5}, {float(step), 0, 0});
    }
    ExpectStatics(1, {}, {});
}

TEST_F(Loads, UniformGravityAndTrapezoidalLoadsOnBarsOfEveryOrder) {
    for (int P = 1; P <= 6; ++P) {
        SCOPED_TRACE(P);
        Reset();
        const std::string degree = std::to_string(P);
        const int l = Bar({1, 2, 0}, {4, 2, 0}, 1, degree.c_str());
        const int A = build.Point(1, 2, 0), B = build.Point(4, 2, 0);
        Attach(l, Entry(3, 2, {"q", "1", "10", "z"}));
        Attach(l, Entry(3, 4, {"G", "2", "-1", "z"}));
        Attach(l, Entry(3, 3,
                        {"qt", "3", "0", std::to_string(A).c_str(), "12", std::to_string(B).c_str(), "z"}));
        Attach(l, Entry(3, 2, {"m", "4", "2", "fiy"}));
        Run();
        ASSERT_NE(store.MeshErrorFlag, 1) << log.lines.join('\n').toStdString();
        // Consistent shares of equally spaced nodes: 5, 20, 5 for order 2.
        const std::vector<double>& w = NewtonCotes[size_t(P - 1)];
        const int bar = 1;
        ASSERT_GE(store.Counters.NE, 1);
        ASSERT_EQ(Element(bar).Order, P);
        EXPECT_NEAR(Value(Element(bar).Nodes[0], 1, 3), 30 * w.front(), 1e-5);
        EXPECT_NEAR(Value(Element(bar).Nodes[1], 1, 3), 30 * w.back(), 1e-5);
        for (int g = 1; g < P; ++g)
            EXPECT_NEAR(Value(Element(bar).Nodes[size_t(2 + g)], 1, 3), 30 * w[size_t(g)], 1e-5);
        ExpectStatics(1, {0, 0, 30}, {2.5f, 2, 0});
        ExpectStatics(2, {0, 0, float(-25 * 0.02 * 3)}, {2.5f, 2, 0});
        // The trapezoid 0 -> 12 over 3: 18 at two thirds of the way.
        ExpectStatics(3, {0, 0, 18}, {3, 2, 0});
        ExpectStatics(4, {}, {}, {0, 6, 0});
        // No fixed-end moments from force loads.
        for (int n = 1; n <= store.Counters.NN; ++n)
            for (int c = 4; c <= 6; ++c)
                for (int s = 1; s <= 3; ++s)
                    EXPECT_EQ(Value(n, s, c), 0);
    }
}

TEST_F(Loads, DirectionsOfLoadKindsOnBars) {
    // Along X in a 3D model without section rotation: "normal-F" acts along
    // the bar's normal in the plane of the third point (0, 1, 0) offset.
    const int l = Bar({0, 0, 0}, {2, 0, 0}, 2);
    Attach(l, Entry(3, 2, {"n", "1", "3", "normal-F", ""}));
    Attach(l, Entry(3, 2, {"t", "2", "3", "tangent-F", ""}));
    const int inclined = Bar({0, 5, 0}, {2, 5, 2}, 1);
    Attach(inclined, Entry(3, 2, {"z", "3", "10", "z"}));
    Run();
    ASSERT_NE(store.MeshErrorFlag, 1) << log.lines.join('\n').toStdString();
    ExpectStatics(1, {0, 0, 6}, {1, 0, 0});
    ExpectStatics(2, {6, 0, 0}, {1, 0, 0});
    // The projected length 2 of the inclined bar carries the load.
    ExpectStatics(3, {0, 0, 20}, {1, 5, 1});
}

TEST_F(Loads, PressureAndGravityOnTrianglesAndParallelograms) {
    const int a = Plate({{0, 0, 0}, {2, 0, 0}, {3, 1, 0}, {1, 1, 0}});
    const int b = Plate({{2, 0, 0}, {4, 0, 0}, {4, 1, 0}, {3, 1, 0}}, true);
    const int q = Entry(3, 2, {"q", "1", "-4", "z"}), g = Entry(3, 4, {"G", "2", "-1", "z"});
    for (int s : {a, b}) {
        Attach(s, q);
        Attach(s, g);
    }
    Run();
    ASSERT_NE(store.MeshErrorFlag, 1) << log.lines.join('\n').toStdString();
    // Areas and centroids by the shoelace formula over the mesh nodes.
    auto shoelace = [](std::vector<std::pair<double, double>> p) {
        double A = 0, X = 0, Y = 0;
        for (size_t i = 0; i < p.size(); ++i) {
            const auto [x0, y0] = p[i];
            const auto [x1, y1] = p[(i + 1) % p.size()];
            const double c = x0 * y1 - x1 * y0;
            A += c, X += (x0 + x1) * c, Y += (y0 + y1) * c;
        }
        return std::array<double, 3>{A / 2, X / (3 * A), Y / (3 * A)};
    };
    const auto pa = shoelace({{0, 0}, {2, 0}, {3, 1}, {1, 1}});
    const auto pb = shoelace({{2, 0}, {4, 0}, {4, 1}, {3, 1}});
    const double A = pa[0] + pb[0];
    const TPoint3D c{float((pa[0] * pa[1] + pb[0] * pb[1]) / A), float((pa[0] * pa[2] + pb[0] * pb[2]) / A), 0};
    ExpectStatics(1, {0, 0, float(-4 * A)}, c);
    ExpectStatics(2, {0, 0, float(-25 * 0.2 * A)}, c);
}

TEST_F(Loads, LoadSurfaceReachesOnlyElementsInsideItAndChangesNoSource) {
    const int left = Plate({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    const int right = Plate({{1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}});
    Attach(left, Entry(3, 2, {"own", "1", "-1", "z"}));
    // A load surface over the right plate and part of the left one's
    // neighbour, and one on another storey.
    const int p[4] = {build.Point(0.9f, -1, 0), build.Point(3, -1, 0), build.Point(3, 2, 0), build.Point(0.9f, 2, 0)};
    const int over = build.Surface({p[0], p[1], p[2], p[3]}, {});
    Attach(over, Entry(3, 2, {"ls", "2", "-3", "z"}));
    Attach(left, Entry(3, 2, {"own2", "2", "-1", "z"})); // the plate's own, same scheme
    Run();
    ASSERT_NE(store.MeshErrorFlag, 1) << log.lines.join('\n').toStdString();
    ExpectStatics(1, {0, 0, -1}, {0.5f, 0.5f, 0});
    // Scheme 2: the load surface on the right plate, the left plate's own.
    const double fz = Sum(2).F[2];
    EXPECT_NEAR(fz, -3 - 1, 1e-5);
    for (int e = 1; e <= store.Counters.NE; ++e)
        EXPECT_TRUE(Element(e).SourceObject == left || Element(e).SourceObject == right);
}

TEST_F(Loads, BodyGravityOnAParallelepiped) {
    std::vector<int> p;
    for (TPoint3D c : {TPoint3D(0, 0, 0), TPoint3D(2, 0, 0), TPoint3D(2, 1, 0), TPoint3D(0, 1, 0),
                       TPoint3D(0, 0, 3), TPoint3D(2, 0, 3), TPoint3D(2, 1, 3), TPoint3D(0, 1, 3)})
        p.push_back(build.Point(c.X, c.Y, c.Z));
    std::vector<int> edges;
    const int pairs[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6}, {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    for (auto& e : pairs)
        edges.push_back(build.Line({p[size_t(e[0])], p[size_t(e[1])]}, 1, 0));
    const int solid = build.Solid({p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]}, {}, {});
    store.Obj(solid).ElementType = 10;
    for (int k = 0; k < 12; ++k)
        store.Obj(solid).Ref(2, k + 1) = edges[size_t(k)];
    store.Obj(solid).Len(2) = 12;
    Attach(solid, material);
    Attach(solid, Entry(3, 4, {"G", "1", "-1", "z"}));
    Attach(solid, Entry(3, 1, {"P", "1", "5", "x"}));
    Run();
    ASSERT_NE(store.MeshErrorFlag, 1) << log.lines.join('\n').toStdString();
    ExpectStatics(1, {0, 0, -25 * 6}, {1, 0.5f, 1.5f});
    EXPECT_TRUE(log.Has(QStringLiteral("OSTRZEŻENIE: Obciążenie P nie przydzielone dla bryły %1").arg(solid)));
}

// "Grawitacja dla całej konstrukcji" gives its gravity to the objects that
// carry elements: an edge line and a load surface without an element type
// take none and raise no warning, while a meshed surface whose material has
// no unit weight is still reported.
TEST_F(Loads, WholeStructureGravityOnlyOnObjectsWithElements) {
    ASSERT_TRUE(store.Options.GravityWholeStructure);
    Plate({{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}});
    build.Line({build.Point(0, 3, 0), build.Point(2, 3, 0)}, 1, 0);
    build.Surface({build.Point(5, 5, 0), build.Point(6, 5, 0), build.Point(6, 6, 0), build.Point(5, 6, 0)},
                  {});
    Entry(3, 4, {"G", "1", "-1", "z"});
    Run();
    EXPECT_EQ(store.MeshErrorFlag, 0) << log.lines.join('\n').toStdString();
    for (const QString& line : log.lines)
        EXPECT_FALSE(line.contains(QStringLiteral("nie przydzielone"))) << line.toStdString();
    ExpectStatics(1, {0, 0, -25 * 0.2f * 2}, {1, 0.5f, 0});

    Reset();
    const int bare = Plate({{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}});
    store.Obj(bare).Registers.Exclude(material - 1);
    Attach(bare, Entry(1, 1, {"Iso2", "2,1e8", "0,3"}));
    Entry(3, 4, {"G", "1", "-1", "z"});
    Run();
    EXPECT_TRUE(
        log.Has(QStringLiteral("OSTRZEŻENIE: Obciążenie G nie przydzielone dla powierzchni %1").arg(bare)))
        << log.lines.join('\n').toStdString();
}

// The attach command gives every object it attaches a load of another
// scheme to a copy of its own, all alike in name and cells. Every copy of
// the gravity entry reaches every object under "Grawitacja dla całej
// konstrukcji", and "ALL" hands one point every copy of a force: each load
// still acts once. The weight of each part is its unit weight x its volume
// x the entry's value, worked out here: plates of 2 and 6 m2 and 0.2 thick,
// a bar of 4 m and 0.02 m2, all of unit weight 25.
TEST_F(Loads, CopiesOfALoadActOnceWhateverCarriesThem) {
    ASSERT_TRUE(store.Options.GravityWholeStructure);
    const int a = Plate({{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}});
    const int b = Plate({{0, 2, 0}, {3, 2, 0}, {3, 4, 0}, {0, 4, 0}});
    const int bar = Bar({0, -1, 0}, {4, -1, 0}, 2);
    Entry(3, 4, {"G", "1", "-1", "z"});
    for (int o : {a, b, bar})
        Attach(o, Entry(3, 4, {"G.2", "2", "-1", "z"}));
    const int p = build.Point(4, -1, 0);
    for (int k = 0; k < 3; ++k)
        Attach(p, Entry(3, 1, {"P.3", "3", "10", "z"}));
    // An entry alike in its values but of a name of its own is a load of
    // its own.
    Attach(p, Entry(3, 1, {"P2", "3", "10", "z"}));
    Run();
    ASSERT_EQ(store.MeshErrorFlag, 0) << log.lines.join('\n').toStdString();

    const double wa = 25 * 0.2 * 2, wb = 25 * 0.2 * 6, wbar = 25 * 0.02 * 4, w = wa + wb + wbar;
    const TPoint3D centre(float((wa * 1 + wb * 1.5 + wbar * 2) / w), float((wa * 0.5 + wb * 3 - wbar) / w),
                          0);
    for (int scheme : {1, 2}) {
        SCOPED_TRACE(scheme);
        ExpectStatics(scheme, {0, 0, float(-w)}, centre);
    }
    ExpectStatics(3, {0, 0, 20}, {4, -1, 0});
}

TEST_F(Loads, DamagedReferencesAreRefusedAndTheModelIsUnchanged) {
    const int l = Bar({0, 0, 0}, {2, 0, 0}, 2);
    const int deleted = build.Point(5, 5, 5);
    store.Obj(deleted).Kind = KindDeleted;
    const int pt = build.Point(1, 0, 0);
    struct Case {
        int kind;
        std::vector<std::string> cells;
    };
    const std::string N1 = std::to_string(store.Header.N + 1), D = std::to_string(deleted),
                      P = std::to_string(pt);
    const Case cases[] = {
        {2, {"r0", "1", "1", "tangent-F", "0"}},
        {2, {"r1", "1", "1", "tangent-F", "-1"}},
        {2, {"r2", "1", "1", "tangent-F", N1}},
        {2, {"r3", "1", "1", "onPoint-F", D}},
        {2, {"r4", "1", "1", "tangent-F", P}}, // a point where a line is needed
        {3, {"r5", "1", "1", P, "2", P, "z"}},  // A = B
    };
    std::vector<int> entries;
    for (const Case& c : cases) {
        const int n = ++store.Register.Count;
        RegisterEntry& e = store.Register.Entry(n);
        e.Group = 3;
        e.Kind = uint8_t(c.kind);
        for (size_t k = 0; k < c.cells.size(); ++k)
            e.Cells[k] = QString::fromStdString(c.cells[k]);
        Attach(l, n);
        entries.push_back(n);
    }
    Entry(3, 2, {"ok", "2", "1", "z"}); // a second scheme exists
    Snapshot();
    const std::vector<ModelObject> objects = store.CopyObjects();
    PropertyRegister reg = store.Register;
    Run();
    EXPECT_EQ(store.MeshErrorFlag, 2);
    ExpectStatics(1, {}, {});
    for (int n : entries)
        EXPECT_TRUE(log.Has(QStringLiteral("OSTRZEŻENIE: Obciążenie %1 nie przydzielone dla linii %2")
                                .arg(store.Register.Entry(n).Cells[0])
                                .arg(l)))
            << n;
    gen.PokazModel(store, false);
    ExpectSameModel(store, objects, reg);
}

} // namespace

namespace {

// Random bars, triangles and quadrilaterals in a small box, overlapping
// each other, and points on their corners and edges and anywhere.
TEST(ElementGrid, FindsWhatTheScanFinds) {
    std::mt19937 rng(7);
    for (int trial = 0; trial < 5; ++trial) {
        ModelStore s;
        s.Settings.SetMergePrecision(0.001f);
        std::uniform_real_distribution<float> xy(0, 10), z(0, 0.002f);
        const int nodes = 300;
        for (int n = 1; n <= nodes; ++n) {
            s.NewMesh(n, true);
            s.Mesh(n).Coordinates = {xy(rng), xy(rng), trial % 2 ? z(rng) : 0};
        }
        s.Counters.NN = nodes;
        std::uniform_int_distribution<int> pick(1, nodes), shape(0, 2);
        const int elements = 200;
        for (int e = 1; e <= elements; ++e) {
            s.NewMesh(e, false);
            MeshRecord& r = s.Mesh(e);
            const int k = shape(rng);
            r.Type = k == 0 ? 2 : k == 1 ? 5 : 6;
            // Quadrilaterals as parallelograms, so that they are flat.
            const int a = pick(rng), b = pick(rng), c = pick(rng);
            r.Nodes[0] = a, r.Nodes[1] = b, r.Nodes[2] = c, r.Nodes[3] = c;
            if (k == 2) {
                const int d = nodes + e;
                s.NewMesh(d, true);
                s.Mesh(d).Coordinates = s.Mesh(a).Coordinates + s.Mesh(c).Coordinates - s.Mesh(b).Coordinates;
                s.Counters.NN = std::max(s.Counters.NN, d);
                r.Nodes[3] = d;
            }
            TPoint3D centre;
            const int corners = k == 0 ? 2 : k == 1 ? 3 : 4;
            for (int j = 0; j < corners; ++j)
                centre += s.Mesh(r.Nodes[size_t(j)]).Coordinates;
            r.Centre = r.DrawnCentre = centre / float(corners);
        }
        s.Counters.NE = elements;
        ElementLocator grid;
        grid.Build(s);
        std::vector<TPoint3D> points;
        for (int i = 0; i < 400; ++i)
            points.push_back({xy(rng), xy(rng), 0});
        for (int e = 1; e <= elements; ++e) {
            const MeshRecord& r = s.Mesh(e);
            const TPoint3D a = s.Mesh(r.Nodes[0]).Coordinates, b = s.Mesh(r.Nodes[1]).Coordinates;
            points.push_back(a);
            points.push_back((a + b) * 0.5f);
            points.push_back(r.DrawnCentre);
        }
        int found = 0;
        for (const TPoint3D& p : points)
            for (int excluded : {0, 1, 7}) {
                float o1 = -1, o2 = -1;
                const int e1 = grid.Find(p, excluded, o1);
                const int e2 = ElementLocator::FindByScan(s, p, excluded, o2);
                ASSERT_EQ(e1, e2) << p.X << " " << p.Y;
                if (e1) {
                    EXPECT_EQ(o1, o2);
                }
                found += e1 != 0;
            }
        EXPECT_GT(found, 100);
    }
}

} // namespace

namespace {

// Springs of elastic supports: their factors (first section value over the
// stiffness) sum to the line's length or the surface's area.
TEST_F(Loads, ElasticSupportSpringFactorsSumToLengthAndArea) {
    const int support = Entry(4, 3, {"S", "0", "0", "-1", "No", "1000"});
    const int l = Bar({0, 0, 0}, {6, 0, 0}, 3);
    Attach(l, support);
    const int plate = Plate({{0, 5, 0}, {2, 5, 0}, {3, 6, 0}, {1, 6, 0}}, true);
    Attach(plate, support);
    Attach(l, Entry(3, 2, {"q", "1", "1", "z"})); // a scheme, so that loads are generated
    Run();
    ASSERT_NE(store.MeshErrorFlag, 1) << log.lines.join('\n').toStdString();
    double line = 0, surface = 0;
    int springs = 0;
    for (int e = 1; e <= store.Counters.NE; ++e) {
        if (Element(e).Type != BoundarySpringType) continue;
        ++springs;
        const double factor = Element(e).SpringStiffness[0] / 1000.0;
        (At(e, 0).Y < 1 ? line : surface) += factor;
        ExpectNear(At(e, 1), At(e, 0) + TPoint3D(0, 0, -1));
    }
    EXPECT_EQ(springs, 6 + 6); // two per bar, one per corner of the two triangles
    EXPECT_NEAR(line, 6, 1e-5);
    EXPECT_NEAR(surface, 2, 1e-5);
}

// The Part's edge cases of loads on bars that add nothing, each logged once
// in the current language.
TEST_F(Loads, LoadsThatAddNothingAreLoggedOnceInTheCurrentLanguage) {
    struct Case {
        int language;
        const char* keyword;
        QString line;
    };
    for (const Case& c : {Case{0, "x", QStringLiteral("OSTRZEŻENIE: Obciążenie q nie przydzielone dla linii 3")},
                          Case{1, "x", QStringLiteral("WARNING: Load q not attached for line 3")}}) {
        Reset();
        store.Language = c.language;
        const int l = Bar({0, 0, 0}, {2, 0, 0}, 2); // along X: "x" has no projected length
        Attach(l, Entry(3, 2, {"q", "1", "10", c.keyword}));
        Run();
        EXPECT_EQ(store.MeshErrorFlag, 2);
        EXPECT_EQ(log.lines.count(c.line), 1) << log.lines.join('\n').toStdString();
        ExpectStatics(1, {}, {});
    }
}

// Temperatures in points set (not add) the interpolated values, so the last
// segment touching a node decides it.
TEST_F(Loads, TemperaturesInPointsAreSetAtTheNodes) {
    const int l = Bar({0, 0, 0}, {4, 0, 0}, 4);
    const int A = build.Point(0, 0, 0), B = build.Point(4, 0, 0);
    Attach(l, Entry(3, 5, {"T", "1", "10", std::to_string(A).c_str(), "30", std::to_string(B).c_str(), "x"}));
    Run();
    ASSERT_NE(store.MeshErrorFlag, 1) << log.lines.join('\n').toStdString();
    for (int k = 0; k <= 4; ++k)
        EXPECT_NEAR(Value(NodeAt({float(k), 0, 0}), 1, 1), 10 + 5 * k, 1e-5) << k;
}

} // namespace

namespace {

// The integral of a function quadratic in x and y over the polygon, exact by
// the edge-midpoint rule on the triangles of a fan.
template <typename F> double Integral(const std::vector<TPoint3D>& poly, F f) {
    double sum = 0;
    for (size_t k = 2; k < poly.size(); ++k) {
        const TPoint3D a = poly[0], b = poly[k - 1], c = poly[k];
        const double area = std::fabs(double(b.X - a.X) * (c.Y - a.Y) - double(c.X - a.X) * (b.Y - a.Y)) / 2;
        sum += area / 3 * (f((a + b) * 0.5f) + f((b + c) * 0.5f) + f((c + a) * 0.5f));
    }
    return sum;
}

// A trapezoidal pressure on a surface: its force is exact on parallelograms
// and triangles, and the error of its moment (the corners' sampling) falls
// by four when the mesh is halved.
TEST_F(Loads, TrapezoidalPressureOnSurfacesConvergesWhenHalved) {
    struct Case {
        std::vector<TPoint3D> Corners;
        bool Triangles;
    };
    const std::vector<TPoint3D> rectangle = {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}};
    const std::vector<TPoint3D> parallelogram = {{0, 0, 0}, {2, 0, 0}, {2.5f, 1, 0}, {0.5f, 1, 0}};
    for (const Case& c : {Case{rectangle, false}, Case{rectangle, true}, Case{parallelogram, false},
                          Case{parallelogram, true}}) {
        SCOPED_TRACE(c.Triangles);
        // q from 2 at A (0, 0) to 8 at B (2, 0), acting along Z.
        auto q = [](const TPoint3D& p) { return 2 + 6 * double(p.X) / 2; };
        const double F = Integral(c.Corners, q);
        const double Mx = Integral(c.Corners, [&](const TPoint3D& p) { return (p.Y - far.Y) * q(p); });
        const double My = Integral(c.Corners, [&](const TPoint3D& p) { return -(p.X - far.X) * q(p); });
        std::vector<double> error;
        for (int split : {2, 4, 8}) {
            Reset();
            const int s = Plate({c.Corners[0], c.Corners[1], c.Corners[2], c.Corners[3]}, c.Triangles);
            meshers.split[s] = split;
            const int A = build.Point(0, 0, 0), B = build.Point(2, 0, 0);
            Attach(s, Entry(3, 3, {"qt", "1", "2", std::to_string(A).c_str(), "8", std::to_string(B).c_str(), "z"}));
            Run();
            ASSERT_NE(store.MeshErrorFlag, 1) << log.lines.join('\n').toStdString();
            const Resultant r = Sum(1);
            EXPECT_NEAR(r.F[2], F, 1e-6 * F * 10);
            EXPECT_NEAR(r.F[0], 0, 1e-9);
            EXPECT_NEAR(r.F[1], 0, 1e-9);
            error.push_back(std::hypot(r.M[0] - Mx, r.M[1] - My) + 1e-12);
        }
        for (size_t k = 1; k < error.size(); ++k)
            EXPECT_NEAR(error[k - 1] / error[k], 4, 0.5) << error[k - 1] << " " << error[k];
    }
}

// A trapezoidal load on a line across a plate, whose division points are no
// nodes: the trapezoid's resultant at its centroid, and no X force.
TEST_F(Loads, RelocatedTrapezoidalLineLoadKeepsItsResultant) {
    const int plate = Plate({{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}});
    meshers.split[plate] = 4;
    const TPoint3D a{0.3f, 0.1f, 0}, b{1.7f, 0.9f, 0};
    const int A = build.Point(a.X, a.Y, a.Z), B = build.Point(b.X, b.Y, b.Z);
    const int line = build.Line({A, B}, 3, 0); // a load line: no bars of its own
    Attach(line, Entry(3, 3, {"qt", "1", "3", std::to_string(A).c_str(), "9", std::to_string(B).c_str(), "z"}));
    Run();
    ASSERT_NE(store.MeshErrorFlag, 1) << log.lines.join('\n').toStdString();
    const double L = OdlRec(a, b);
    const double t = (3 + 2 * 9) / (3.0 * (3 + 9)); // the centroid's fraction of the way from A
    ExpectStatics(1, {0, 0, float((3 + 9) / 2.0 * L)}, a + (b - a) * float(t));
    EXPECT_TRUE(log.Has(QStringLiteral("OSTRZEŻENIE: Obciążenie ciągłe qt rozłożono na węzły elementowe")))
        << log.lines.join('\n').toStdString();
}

// Two storeys of the same outline: a load surface reaches only the plate
// in its own plane.
TEST_F(Loads, LoadSurfaceReachesOnlyItsOwnStorey) {
    Plate({{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}});
    Plate({{0, 0, 3}, {2, 0, 3}, {2, 1, 3}, {0, 1, 3}});
    const int p[4] = {build.Point(-0.5f, -0.5f, 3), build.Point(2.5f, -0.5f, 3), build.Point(2.5f, 1.5f, 3),
                      build.Point(-0.5f, 1.5f, 3)};
    const int over = build.Surface({p[0], p[1], p[2], p[3]}, {});
    Attach(over, Entry(3, 2, {"ls", "1", "-2", "z"}));
    Run();
    ASSERT_NE(store.MeshErrorFlag, 1) << log.lines.join('\n').toStdString();
    ExpectStatics(1, {0, 0, -4}, {1, 0.5f, 3});
    for (int n = 1; n <= store.Counters.NN; ++n) {
        if (Node(n).Coordinates.Z < 1) {
            EXPECT_EQ(Value(n, 1, 3), 0) << n;
        }
    }
}

// A load surface over a solid's top face: the load reaches the solid's
// nodes through the face's temporary elements, which are gone after the run.
TEST_F(Loads, SolidFaceUnderALoadSurfaceIsRemovedAfterTheRun) {
    ObjectMeshers real;
    gen.Meshers = &real;
    std::vector<int> p;
    for (TPoint3D c : {TPoint3D(0, 0, 0), TPoint3D(2, 0, 0), TPoint3D(2, 1, 0), TPoint3D(0, 1, 0),
                       TPoint3D(0, 0, 3), TPoint3D(2, 0, 3), TPoint3D(2, 1, 3), TPoint3D(0, 1, 3)})
        p.push_back(build.Point(c.X, c.Y, c.Z));
    std::vector<int> edges;
    const int pairs[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6}, {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    for (auto& e : pairs)
        edges.push_back(build.Line({p[size_t(e[0])], p[size_t(e[1])]}, 2, 0));
    const int solid = build.Solid({p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]}, {}, {});
    store.Obj(solid).ElementType = 10;
    for (int k = 0; k < 12; ++k)
        store.Obj(solid).Ref(2, k + 1) = edges[size_t(k)];
    store.Obj(solid).Len(2) = 12;
    Attach(solid, material);
    const int q[4] = {build.Point(-0.5f, -0.5f, 3), build.Point(2.5f, -0.5f, 3), build.Point(2.5f, 1.5f, 3),
                      build.Point(-0.5f, 1.5f, 3)};
    const int over = build.Surface({q[0], q[1], q[2], q[3]}, {});
    Attach(over, Entry(3, 2, {"ls", "1", "-4", "z"}));
    Run();
    ASSERT_NE(store.MeshErrorFlag, 1) << log.lines.join('\n').toStdString();
    ExpectStatics(1, {0, 0, -8}, {1, 0.5f, 3});
    int solids = 0;
    for (int e = 1; e <= store.Counters.NE; ++e) {
        const MeshRecord& r = Element(e);
        ASSERT_TRUE(IsElementType(r.Type));
        EXPECT_NE(ElementType(r.Type).Family, 3) << e; // no face element is left
        EXPECT_GE(r.SourceObject, 0) << e;
        solids += ElementType(r.Type).Family == 4;
    }
    EXPECT_EQ(solids, 8);
}

} // namespace
