// The surface meshers (mapped, transition, triangle, fallback split) and the
// solid mesher, checked against the exact areas and volumes, the surfaces'
// normals, closed node counts and the conformity of meshes around shared
// lines and faces.

#include <map>
#include <memory>
#include <set>

#include "core/geometry_division.h"
#include "mesh/mesh_run.h"
#include "mesh/surface_meshing.h"
#include "mesh_check.h"
#include "run_fixture.h"

using namespace kelta;
using namespace kelta::test;

namespace {

const QString Error39 = QStringLiteral("Błąd w generacji powierzchni !!!");

struct Meshers : RunFixture {
    int material = 0, thickness = 0;
    Meshers() {
        material = Entry(1, 1, {"Iso1", "1"});
        thickness = Entry(2, 1, {"t1", "0,2", "0", "0", "0"});
    }
    // Starts a new model with the same register, and a generator that has
    // shown no mesh yet.
    void Fresh() {
        store.Inicjuj();
        store.Register.Count = 0;
        material = Entry(1, 1, {"Iso1", "1"});
        thickness = Entry(2, 1, {"t1", "0,2", "0", "0", "0"});
        log.lines.clear();
        messages.texts.clear();
        editor.saveDown = false; // the last run's snapshot pressed "Zapisz model"
        generator = std::make_unique<MeshGenerator>(nb);
    }
    std::unique_ptr<MeshGenerator> generator;
    void Run() {
        if (!generator) generator = std::make_unique<MeshGenerator>(nb);
        FitExtent();
        editor.meshDown = true;
        generator->GenerujSiatke(store);
    }
    int P(float x, float y, float z = 0) { return build.Point(x, y, z); }
    int L(int a, int b, int div) { return build.Line({a, b}, div, 0); }
    int Arc(int a, int b, int centre, int div) { return build.Line({a, b, centre}, div, 0); }
    int Plate(std::initializer_list<int> corners, std::initializer_list<int> sides, int type = 6) {
        const int s = build.Surface(corners, sides);
        store.Obj(s).ElementType = uint8_t(type);
        Attach(s, material);
        Attach(s, thickness);
        return s;
    }
    // A quadrilateral on four corners with straight sides of the given divisions.
    int Quad(const std::array<TPoint3D, 4>& c, std::array<int, 4> div, int type = 6) {
        int p[4];
        for (int i = 0; i < 4; ++i)
            p[i] = P(c[size_t(i)].X, c[size_t(i)].Y, c[size_t(i)].Z);
        return Plate(
            {p[0], p[1], p[2], p[3]},
            {L(p[0], p[1], div[0]), L(p[1], p[2], div[1]), L(p[2], p[3], div[2]), L(p[3], p[0], div[3])},
            type);
    }
    int Triangle(const std::array<TPoint3D, 3>& c, std::array<int, 3> div, int type = 5) {
        int p[3];
        for (int i = 0; i < 3; ++i)
            p[i] = P(c[size_t(i)].X, c[size_t(i)].Y, c[size_t(i)].Z);
        return Plate({p[0], p[1], p[2]},
                     {L(p[0], p[1], div[0]), L(p[1], p[2], div[1]), L(p[2], p[0], div[2])}, type);
    }
    std::vector<int> ElementsOf(int object) const {
        std::vector<int> out;
        for (int e = 1; e <= store.Counters.NE; ++e)
            if (store.Mesh(e).SourceObject == object) out.push_back(e);
        return out;
    }
    std::vector<int> AllElements() const {
        std::vector<int> out;
        for (int e = 1; e <= store.Counters.NE; ++e)
            if (store.Mesh(e).SourceObject > 0) out.push_back(e);
        return out;
    }
    // A run of one mesher outside the driver, as the full run would call it.
    std::unique_ptr<MeshRun> Direct() {
        FitExtent();
        store.Settings.ModelView = 0;
        auto run = std::make_unique<MeshRun>(store, nb, true);
        run->Nodes.Build();
        return run;
    }
    TPoint3D SurfaceNormal(int surface) const {
        const ModelObject& o = store.Obj(surface);
        const TPoint3D a = store.Obj(o.Ref(1, 1)).Point, b = store.Obj(o.Ref(1, 2)).Point,
                       c = store.Obj(o.Ref(1, 3)).Point;
        return Cross(b - a, c - a);
    }
    // Every element of the surface: not degenerate, turning like the surface,
    // and with the surface's area between them.
    void ExpectSound(int surface, double area, double tolerance = 1e-5) {
        const std::vector<int> elements = ElementsOf(surface);
        ASSERT_FALSE(elements.empty());
        const TPoint3D n = SurfaceNormal(surface);
        double sum = 0;
        for (int e : elements) {
            SCOPED_TRACE(e);
            const double a = ElementArea(store, e);
            EXPECT_GT(a, 1e-6 * area);
            EXPECT_GT(Dot(ElementNormal(store, e), n), 0);
            sum += a;
        }
        EXPECT_NEAR(sum, area, tolerance * area);
    }
};

// Shoelace area of a plane polygon in XY.
double PolygonArea(const std::vector<TPoint3D>& p) {
    double a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const TPoint3D& u = p[i];
        const TPoint3D& v = p[(i + 1) % p.size()];
        a += double(u.X) * v.Y - double(v.X) * u.Y;
    }
    return std::fabs(a) / 2;
}

// ---- the mapped meshers ----

TEST_F(Meshers, StraightMappedRectangleHasItsClosedFormGrid) {
    const int s = Quad({TPoint3D{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {0, 2, 0}}, {4, 2, 4, 2});
    auto run = Direct();
    EXPECT_EQ(MeshQuadSurfaceStraight(*run, s, 4, 2, {1, 2, 3}), MesherDone);
    ASSERT_EQ(store.Counters.NN, 15);
    ASSERT_EQ(store.Counters.NE, 8);
    for (int r = 0; r <= 2; ++r)
        for (int c = 0; c <= 4; ++c)
            ExpectNear(Node(r * 5 + c + 1).Coordinates, TPoint3D(float(c), float(r), 0));
    EXPECT_EQ(Element(1).Nodes, (std::array<int32_t, 8>{1, 2, 7, 6, 0, 0, 0, 0}));
    EXPECT_EQ(Element(1).NonlinearWord, 1);
    EXPECT_EQ(Element(1).BlockWord, 2);
    EXPECT_EQ(Element(1).MaterialWord, 3);

    // A triangle type: each square cell cut along K1-K3.
    store.Counters.NN = store.Counters.NE = 0;
    store.Obj(s).ElementType = 5;
    auto again = Direct();
    MeshQuadSurfaceStraight(*again, s, 4, 2, {});
    ASSERT_EQ(store.Counters.NE, 16);
    EXPECT_EQ(Element(1).Nodes, (std::array<int32_t, 8>{1, 2, 7, 7, 0, 0, 0, 0}));
    EXPECT_EQ(Element(2).Nodes, (std::array<int32_t, 8>{1, 7, 6, 6, 0, 0, 0, 0}));
    EXPECT_EQ(Element(2).Type, 5);
}

TEST_F(Meshers, WarpedSquareBecomesTwoTrianglesWithTheWarning) {
    const int s = Quad({TPoint3D{0, 0, 0}, {1, 0, 0}, {1, 1, 0.1f}, {0, 1, 0}}, {1, 1, 1, 1});
    auto run = Direct();
    EXPECT_EQ(MeshQuadSurfaceStraight(*run, s, 1, 1, {}), MesherWarned);
    ASSERT_EQ(store.Counters.NE, 2);
    EXPECT_EQ(Element(1).Type, 5);
    EXPECT_EQ(Element(2).Type, 5);
    EXPECT_TRUE(
        log.Has(QStringLiteral("1Niektóre elementy powierzchni nr %1 nie są płaskie. Zamieniono je na "
                               "trójkąty")
                    .arg(s)));
}

TEST_F(Meshers, CurvedMapperPutsBoundaryNodesOnTheArcAndReversesSideLists) {
    // Side 3 bulges in the plane; side 4 runs from corner 1 to corner 4, against the surface.
    const int a = P(0, 0), b = P(2, 0), c = P(2, -1), d = P(0, -1), centre = P(1, 0);
    const int s = Plate({b, a, d, c}, {L(a, b, 4), L(d, a, 2), Arc(c, d, centre, 4), L(b, c, 2)});
    auto run = Direct();
    EXPECT_EQ(MeshQuadSurfaceCurved(*run, s, 4, 2, {}), MesherDone);
    ASSERT_EQ(store.Counters.NN, 15);
    // Station c = 4 ... 0 of side 3 lies on the arc of radius sqrt 2 about (1, 0).
    for (int k = 0; k <= 4; ++k) {
        const TPoint3D p = Node(k * 3 + 3).Coordinates;
        EXPECT_NEAR(OdlRec(p, {1, 0, 0}), std::sqrt(2.0), 1e-5);
    }
    // Arc points from the division routine, in either order.
    TPoint3R pts;
    Pnts3D_Create(pts);
    int n = 4;
    Punkty_Wielolinia_podzial(store, store.Obj(s).Ref(2, 3), n, pts);
    std::vector<TPoint3D> boundary = {store.Obj(a).Point, store.Obj(b).Point};
    for (int k = 1; k <= n; ++k)
        boundary.push_back(Pnts3D_Get(pts, k));
    ASSERT_NEAR(OdlRec(boundary[2], store.Obj(c).Point), 0, 1e-5);
    run.reset();
    store.Counters.NN = store.Counters.NE = 0;
    Run();
    ExpectSound(s, PolygonArea(boundary));
}

TEST_F(Meshers, MultilineSideTakesTheCountItsMembersGive) {
    const int a = P(0, 0), b = P(3, 0), m = P(1, 0), c = P(3, 1), d = P(0, 1);
    const int side = build.Multiline({L(a, m, 2), L(m, b, 4)});
    const int s = Plate({a, b, c, d}, {side, L(b, c, 1), L(c, d, 6), L(d, a, 1)});
    auto run = Direct();
    EXPECT_EQ(MeshQuadSurfaceCurved(*run, s, 6, 1, {}), MesherDone);
    EXPECT_EQ(store.Obj(side).Divisions, 6);
    // Side 1 keeps its members' own points: 0, 0.5, 1, 1.5, 2, 2.5, 3.
    for (int k = 0; k <= 6; ++k)
        EXPECT_NEAR(Node(k * 2 + 1).Coordinates.X, k <= 2 ? 0.5 * k : 1 + 0.5 * (k - 2), 1e-6);
    // Asked for a count the side cannot give, the mapper appends nothing.
    const int nn = store.Counters.NN, ne = store.Counters.NE;
    EXPECT_EQ(MeshQuadSurfaceCurved(*run, s, 5, 1, {}), MesherRefused);
    EXPECT_EQ(store.Counters.NN, nn);
    EXPECT_EQ(store.Counters.NE, ne);
}

// ---- every mesher on flat surfaces: area, normals, no degenerate element ----

struct FlatCase {
    const char* name;
    std::vector<TPoint3D> corners;
    std::vector<int> divisions;
    int type;
    size_t elements; // 0: not checked
};

TEST_F(Meshers, FlatSurfacesAreCoveredExactlyByElementsTurningLikeThem) {
    const std::vector<FlatCase> cases = {
        {"mapped rectangle", {{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {0, 2, 0}}, {4, 2, 4, 2}, 6, 8},
        {"mapped trapezoid, clockwise", {{0, 0, 0}, {1, 2, 0}, {4, 3, 0}, {5, 0, 0}}, {3, 6, 3, 6}, 5, 36},
        {"transition 7,3,3,3", {{0, 0, 0}, {6, 0, 0}, {6, 2, 0}, {0, 2, 0}}, {6, 2, 2, 2}, 6, 0},
        {"transition 6,3,3,3 triangles", {{0, 0, 0}, {5, 0, 0}, {5, 2, 0}, {0, 2, 0}}, {5, 2, 2, 2}, 5, 0},
        {"transition 7,2,3,2", {{0, 0, 0}, {7, 0, 0}, {7, 2, 0}, {0, 2, 0}}, {7, 2, 3, 2}, 6, 0},
        {"transition both pairs", {{0, 0, 0}, {6, 0, 0}, {6, 3, 0}, {0, 3, 0}}, {6, 3, 4, 2}, 6, 0},
        {"transition both pairs, other way",
         {{0, 0, 0}, {6, 0, 0}, {6, 4, 0}, {0, 4, 0}},
         {2, 8, 6, 4},
         6,
         0},
        {"triangle 4,4,4 TR-SHELL", {{0, 0, 0}, {4, 0, 0}, {1, 3, 0}}, {4, 4, 4}, 5, 16},
        {"triangle 4,4,4 QU-SHELL", {{0, 0, 0}, {4, 0, 0}, {1, 3, 0}}, {4, 4, 4}, 6, 10},
        {"triangle 2,4,4", {{0, 0, 0}, {2, 0, 0}, {1, 4, 0}}, {2, 4, 4}, 6, 0},
        {"triangle 3,5,6", {{0, 0, 0}, {3, 0, 0}, {1, 5, 0}}, {3, 5, 6}, 5, 0},
        {"triangle 6,1,3 (base side 2)", {{0, 0, 0}, {6, 0, 0}, {5, 2, 0}}, {6, 1, 3}, 6, 0},
        {"triangle 1,4,7", {{0, 0, 0}, {1, 0, 0}, {0, 6, 0}}, {1, 4, 7}, 6, 0},
    };
    for (const FlatCase& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        const int s = c.corners.size() == 4
                          ? Quad({c.corners[0], c.corners[1], c.corners[2], c.corners[3]},
                                 {c.divisions[0], c.divisions[1], c.divisions[2], c.divisions[3]}, c.type)
                          : Triangle({c.corners[0], c.corners[1], c.corners[2]},
                                     {c.divisions[0], c.divisions[1], c.divisions[2]}, c.type);
        Run();
        EXPECT_NE(store.MeshErrorFlag, 1) << log.lines.join('|').toStdString();
        ExpectSound(s, PolygonArea(c.corners));
        if (c.elements) {
            EXPECT_EQ(ElementsOf(s).size(), c.elements);
        }
        // The mesh of one surface hangs together: no doubled or hanging node.
        const Conformity k = CheckConformity(store, ElementsOf(s));
        EXPECT_EQ(k.Doubled, 0);
        EXPECT_EQ(k.Hanging, 0);
        EXPECT_EQ(k.Overshared, 0);
        int boundary = 0;
        for (int d : c.divisions)
            boundary += d;
        EXPECT_EQ(k.Free, boundary);
    }
}

// ---- the choice of a mesher ----

TEST_F(Meshers, DivisionsOfOppositeSidesChooseTheMesherOrTheRefusal) {
    struct Case {
        std::array<int, 4> div;
        bool refused;
        int elements;
    };
    // 8 against 2 is mapped; 8 div 2 = 4 is refused; 7 div 2 = 3 goes to the
    // transition mesher.
    for (const Case& c :
         {Case{{8, 2, 8, 2}, false, 16}, Case{{8, 2, 2, 2}, true, 0}, Case{{7, 2, 3, 2}, false, -1}}) {
        SCOPED_TRACE(c.div[0] * 1000 + c.div[1] * 100 + c.div[2] * 10 + c.div[3]);
        Fresh();
        messages.texts.clear();
        const int s = Quad({TPoint3D{0, 0, 0}, {8, 0, 0}, {8, 2, 0}, {0, 2, 0}}, c.div);
        Run();
        EXPECT_EQ(store.MeshErrorFlag, c.refused ? 1 : 0);
        EXPECT_EQ(messages.texts.size(), c.refused ? 1u : 0u);
        EXPECT_EQ(log.Has(Error39) && log.Has(QStringLiteral("no. %1").arg(s)), c.refused);
        if (c.elements >= 0) {
            EXPECT_EQ(int(ElementsOf(s).size()), c.elements);
        }
        if (!c.refused) ExpectSound(s, 16);
    }
}

TEST_F(Meshers, TransitionRowsFollowTheCountsOfTheSides) {
    // Counts 7, 3, 3, 3: side 1 and one interior row of 7 nodes, the short
    // row of 3, two units and no triangle.
    const int s = Quad({TPoint3D{0, 0, 0}, {6, 0, 0}, {6, 2, 0}, {0, 2, 0}}, {6, 2, 2, 2});
    auto run = Direct();
    EXPECT_EQ(MeshQuadSurfaceTransition(*run, s, {}), MesherDone);
    EXPECT_EQ(store.Counters.NN, 7 + 7 + 3);
    EXPECT_EQ(store.Counters.NE, 6 + 4);
    // A unit's middle node: 0.3 of a row spacing back from the interior row
    // (y = 1), towards side 1 (the grid's first row, y = 0).
    int moved = 0;
    for (int n = 8; n <= 14; ++n)
        if (std::fabs(Node(n).Coordinates.Y - 0.7f) < 1e-5) ++moved;
    EXPECT_EQ(moved, 2);
    EXPECT_TRUE(log.lines.isEmpty());

    // Counts 6, 3, 3, 3: one unit, one join and the closing triangle, typed
    // as the triangle twin, with the "3" line.
    store.Counters.NN = store.Counters.NE = 0;
    const int t = Quad({TPoint3D{0, 5, 0}, {5, 5, 0}, {5, 7, 0}, {0, 7, 0}}, {5, 2, 2, 2});
    auto again = Direct();
    EXPECT_EQ(MeshQuadSurfaceTransition(*again, t, {}), MesherWarned);
    EXPECT_EQ(store.Counters.NE, 5 + 2 + 1 + 1);
    EXPECT_EQ(Element(store.Counters.NE).Type, 5);
    EXPECT_TRUE(
        log.Has(QStringLiteral("3Niektóre elementy powierzchni nr %1 zamieniono na trójkąty").arg(t)));
    EXPECT_EQ(log.lines.size(), 1);
}

TEST_F(Meshers, TransitionsThatCannotFitAreRefusedAndAppendNothing) {
    // 5, 5, 1, 5: two units against a side of one segment; 3, 1, 1, 1: one
    // grid row, whose unit would move a node of side 3.
    for (const std::array<int, 4>& div : {std::array<int, 4>{5, 5, 1, 5}, std::array<int, 4>{3, 1, 1, 1}}) {
        SCOPED_TRACE(div[0] * 1000 + div[1] * 100 + div[2] * 10 + div[3]);
        store.Inicjuj();
        log.lines.clear();
        messages.texts.clear();
        const int s = Quad({TPoint3D{0, 0, 0}, {5, 0, 0}, {5, 5, 0}, {0, 5, 0}}, div);
        auto run = Direct();
        EXPECT_EQ(MeshSurface(*run, s, {}, div[0], div[1], div[2], div[3]), MesherRefused);
        EXPECT_EQ(store.Counters.NN, 0);
        EXPECT_EQ(store.Counters.NE, 0);
        EXPECT_EQ(store.MeshErrorFlag, 1);
        EXPECT_EQ(messages.texts.size(), 1u);
        EXPECT_EQ(log.lines, (QStringList{Error39, QStringLiteral("no. %1").arg(s)}));
        // The helper point at the surface's centre is there all the same.
        EXPECT_EQ(store.Header.N, s + 1);
        EXPECT_EQ(store.Obj(s + 1).Kind, KindPoint);
        EXPECT_EQ(store.Obj(s + 1).Ref(1, 1), s + 1);
    }
}

TEST_F(Meshers, MeshesBeyondTheMemoryAreRefusedBeforeAnythingIsAppended) {
    const int s = Quad({TPoint3D{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}, {0, 1000, 0}}, {32000, 32000, 32000, 32000});
    auto run = Direct();
    EXPECT_EQ(MeshSurface(*run, s, {}, 32000, 32000, 32000, 32000), MesherRefused);
    EXPECT_EQ(store.Counters.NN, 0);
    EXPECT_EQ(store.Counters.NE, 0);
    EXPECT_EQ(store.MeshErrorFlag, 1);
    EXPECT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(log.lines, (QStringList{Error39, QStringLiteral("no. %1").arg(s)}));
}

// ---- the triangle mesher ----

TEST_F(Meshers, RegularTrianglePatternByType) {
    struct Case {
        int type;
        int quads, triangles, triangleType, warnings;
    };
    for (const Case& c : {Case{5, 0, 16, 5, 0}, Case{6, 6, 4, 5, 0}, Case{11, 6, 4, 11, 4}}) {
        SCOPED_TRACE(c.type);
        store.Inicjuj();
        log.lines.clear();
        const int s = Triangle({TPoint3D{0, 0, 0}, {4, 0, 0}, {2, 3, 0}}, {4, 4, 4}, c.type);
        auto run = Direct();
        EXPECT_EQ(MeshTriangleSurface(*run, s, 4, 4, 4, {}), c.warnings ? MesherWarned : MesherDone);
        EXPECT_EQ(store.Counters.NN, 15);
        int quads = 0, triangles = 0;
        for (int e = 1; e <= store.Counters.NE; ++e) {
            const auto& k = Element(e).Nodes;
            if (k[2] == k[3]) {
                ++triangles;
                EXPECT_EQ(Element(e).Type, c.triangleType);
            } else {
                ++quads;
            }
        }
        EXPECT_EQ(quads, c.quads);
        EXPECT_EQ(triangles, c.triangles);
        EXPECT_EQ(log.lines.count(QStringLiteral("Ostrzeżenie przy generacji powierzchni nr %1").arg(s)),
                  c.warnings);
    }
    // One division on every side: the three corners and one element.
    store.Inicjuj();
    const int one = Triangle({TPoint3D{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {1, 1, 1}, 6);
    auto run = Direct();
    MeshTriangleSurface(*run, one, 1, 1, 1, {});
    EXPECT_EQ(store.Counters.NN, 3);
    ASSERT_EQ(store.Counters.NE, 1);
    EXPECT_EQ(Element(1).Nodes, (std::array<int32_t, 8>{1, 2, 3, 3, 0, 0, 0, 0}));
    EXPECT_EQ(Element(1).Type, 5);
}

TEST_F(Meshers, SurfacesThatCannotBeMeshedSayWhyOnceAndSetTheErrorFlag) {
    // Three arcs bulging out of the plane: no straight side.
    {
        const int a = P(0, 0), b = P(2, 0), c = P(1, 2);
        const int ca = P(1, 0, -1), cb = P(1.5f, 1, -1), cc = P(0.5f, 1, -1);
        const int s = Plate({a, b, c}, {Arc(a, b, ca, 4), Arc(b, c, cb, 4), Arc(c, a, cc, 4)});
        auto run = Direct();
        EXPECT_EQ(MeshSurface(*run, s, {}, 4, 4, 4, 0), MesherFailed);
        EXPECT_EQ(log.lines, (QStringList{QStringLiteral("Jeden z boków musi być linią prostą"),
                                          QStringLiteral("no. %1").arg(s)}));
        EXPECT_EQ(store.Counters.NE, 0);
        EXPECT_EQ(store.MeshErrorFlag, 1);
    }
    // The only straight side has 6 divisions, the in-plane arcs 3 and 3.
    {
        store.Inicjuj();
        store.MeshErrorFlag = 0;
        log.lines.clear();
        const int a = P(0, 0), b = P(2, 0), c = P(1, 1), o = P(1, 0);
        const int s = Plate({a, b, c}, {L(a, b, 6), Arc(b, c, o, 3), Arc(c, a, o, 3)});
        auto run = Direct();
        EXPECT_EQ(MeshSurface(*run, s, {}, 6, 3, 3, 0), MesherFailed);
        EXPECT_EQ(log.lines, (QStringList{QStringLiteral("Linia łamana - zmień podział na większy"),
                                          QStringLiteral("no. %1").arg(s)}));
        EXPECT_EQ(store.Counters.NE, 0);
        EXPECT_EQ(store.MeshErrorFlag, 1);
    }
    // Two arcs out of the plane and one straight side are meshed.
    {
        store.Inicjuj();
        store.MeshErrorFlag = 0;
        log.lines.clear();
        const int a = P(0, 0), b = P(2, 0), c = P(1, 2);
        const int cb = P(1.5f, 1, -1), cc = P(0.5f, 1, -1);
        const int s = Plate({a, b, c}, {L(a, b, 2), Arc(b, c, cb, 4), Arc(c, a, cc, 4)});
        auto run = Direct();
        MeshSurface(*run, s, {}, 2, 4, 4, 0);
        EXPECT_GT(store.Counters.NE, 0);
        EXPECT_EQ(store.MeshErrorFlag, 0);
        EXPECT_TRUE(log.lines.isEmpty());
    }
}

// ---- the fallback split ----

TEST_F(Meshers, FallbackSplitsAroundTheCentreAndTurnsLikeTheSurface) {
    // Corners given clockwise: the fan triangles must follow the surface.
    const int s = Quad({TPoint3D{0, 0, 0}, {0, 2, 0}, {2, 2, 0}, {2, 0, 0}}, {2, 2, 2, 2});
    auto run = Direct();
    const int objects = store.Header.N;
    const int D[4] = {2, 2, 2, 2};
    EXPECT_EQ(MeshSurfaceFallbackSplit(*run, s, {}, D), MesherDone);
    EXPECT_EQ(store.Header.N, objects + 13);
    EXPECT_EQ(store.Settings.FallbackMeshMark, 1);
    // Four fan triangles of counts (2, 2, 2): one quadrilateral and two
    // triangles each.
    EXPECT_EQ(store.Counters.NE, 12);
    const TPoint3D n = SurfaceNormal(s);
    double area = 0;
    for (int e = 1; e <= store.Counters.NE; ++e) {
        EXPECT_GT(Dot(ElementNormal(store, e), n), 0) << e;
        area += ElementArea(store, e);
    }
    EXPECT_NEAR(area, 4, 4e-5);
}

TEST_F(Meshers, FallbackDividesEachSegmentOfAMultilineByItsOwnCount) {
    // Side 1 is a multiline of 1 + 3 divisions; its out-of-plane arc side and
    // odd total send the surface to the fallback with the warning.
    const int a = P(0, 0), m = P(1, 0), b = P(3, 0), c = P(3, 2), d = P(0, 2), centre = P(1.5f, 2, -1);
    const int side = build.Multiline({L(a, m, 1), L(m, b, 3)});
    const int s = Plate({a, b, c, d}, {side, L(b, c, 2), Arc(c, d, centre, 3), L(d, a, 2)});
    Run();
    EXPECT_EQ(store.MeshErrorFlag, 2);
    EXPECT_TRUE(log.Has(QStringLiteral("Ostrzeżenie przy generacji powierzchni nr %1").arg(s)));
    EXPECT_TRUE(log.Has(QStringLiteral("Zamieniono na trójkątne elementy")));
    int onSide = 0;
    for (int n = 1; n <= store.Counters.NN; ++n)
        if (std::fabs(Node(n).Coordinates.Y) < 1e-6 && std::fabs(Node(n).Coordinates.Z) < 1e-6) ++onSide;
    EXPECT_EQ(onSide, 5);
    const Conformity k = CheckConformity(store, ElementsOf(s));
    EXPECT_EQ(k.Doubled, 0);
    EXPECT_EQ(k.Hanging, 0);
    EXPECT_EQ(k.Overshared, 0);
}

// ---- conformity across surfaces meshed by different meshers ----

TEST_F(Meshers, SurfacesAroundSharedLinesShareEveryNode) {
    // Mapped straight, transition, regular and unequal triangles, a curved
    // mapped quadrilateral with an arc side, and a fallback surface, each
    // sharing lines with its neighbours.
    const int p00 = P(0, 0), p20 = P(2, 0), p40 = P(4, 0), p60 = P(6, 0);
    const int p02 = P(0, 2), p22 = P(2, 2), p42 = P(4, 2), p62 = P(6, 2);
    const int p13 = P(1, 3), p33 = P(3, 3), p2m = P(2, -1), p0m = P(0, -1), arcCentre = P(1, 0);
    const int arcOut = P(6, 1, -0.5f);
    const int bottom1 = L(p00, p20, 4), mid = L(p20, p22, 4), top1 = L(p22, p02, 4), left1 = L(p02, p00, 4);
    const int bottom2 = L(p20, p40, 3), right2 = L(p40, p42, 2), top2 = L(p42, p22, 3);
    const int bottom3 = L(p40, p60, 3), right3 = Arc(p60, p62, arcOut, 2), top3 = L(p62, p42, 2);
    std::vector<int> surfaces = {
        Plate({p00, p20, p22, p02}, {bottom1, mid, top1, left1}),
        Plate({p20, p40, p42, p22}, {bottom2, right2, top2, mid}),
        Plate({p02, p22, p13}, {top1, L(p22, p13, 4), L(p13, p02, 4)}, 5),
        Plate({p22, p42, p33}, {top2, L(p42, p33, 4), L(p33, p22, 5)}, 6),
        Plate({p00, p20, p2m, p0m}, {bottom1, L(p20, p2m, 2), Arc(p2m, p0m, arcCentre, 4), L(p0m, p00, 2)}),
        Plate({p40, p60, p62, p42}, {bottom3, right3, top3, right2}),
    };
    Run();
    EXPECT_EQ(store.MeshErrorFlag, 2) << log.lines.join('|').toStdString();
    for (int s : surfaces)
        EXPECT_FALSE(ElementsOf(s).empty()) << s;
    const Conformity k = CheckConformity(store, AllElements());
    EXPECT_EQ(k.Doubled, 0);
    EXPECT_EQ(k.Hanging, 0);
    EXPECT_EQ(k.Overshared, 0);
    // The free boundary: the lines that belong to one surface only.
    const int free = 4 /*left1*/ + 3 /*bottom2*/ + 4 + 4 + 4 + 5 + 2 + 4 + 2 + 3 + 2 + 2;
    EXPECT_EQ(k.Free, free);
}

// ---- solids ----

struct Solids : Meshers {
    std::map<std::array<int, 3>, int> points;
    std::map<std::pair<int, int>, int> lines;
    std::map<std::array<int, 4>, int> faces;
    TPoint3D shear{0, 0, 0}; // added per unit of height
    int Pt(int i, int j, int k) {
        auto [it, fresh] = points.try_emplace({i, j, k}, 0);
        if (fresh) it->second = P(float(i) * 2 + shear.X * k, float(j) * 2 + shear.Y * k, float(k) * 2);
        return it->second;
    }
    int Edge(int a, int b, int div) {
        auto [it, fresh] = lines.try_emplace({std::min(a, b), std::max(a, b)}, 0);
        if (fresh) it->second = L(a, b, div);
        return it->second;
    }
    int Face(std::array<int, 4> c, std::array<int, 4> e) {
        std::array<int, 4> key = c;
        std::sort(key.begin(), key.end());
        auto [it, fresh] = faces.try_emplace(key, 0);
        if (fresh) it->second = build.Surface({c[0], c[1], c[2], c[3]}, {e[0], e[1], e[2], e[3]});
        return it->second;
    }
    // The solid of lattice cell (i, j, k), edge lengths 2, divided d1, d2, d3;
    // flipped gives its corners with the upper face first.
    int Cell(int i, int j, int k, int d1, int d2, int d3, bool flipped = false) {
        const int lo = flipped ? k + 1 : k, hi = flipped ? k : k + 1;
        int p[9] = {0,
                    Pt(i, j, lo),
                    Pt(i + 1, j, lo),
                    Pt(i + 1, j + 1, lo),
                    Pt(i, j + 1, lo),
                    Pt(i, j, hi),
                    Pt(i + 1, j, hi),
                    Pt(i + 1, j + 1, hi),
                    Pt(i, j + 1, hi)};
        int e[13] = {0,
                     Edge(p[1], p[2], d1),
                     Edge(p[2], p[3], d2),
                     Edge(p[4], p[3], d1),
                     Edge(p[1], p[4], d2),
                     Edge(p[5], p[6], d1),
                     Edge(p[6], p[7], d2),
                     Edge(p[8], p[7], d1),
                     Edge(p[5], p[8], d2),
                     Edge(p[1], p[5], d3),
                     Edge(p[2], p[6], d3),
                     Edge(p[3], p[7], d3),
                     Edge(p[4], p[8], d3)};
        const int f1 = Face({p[1], p[2], p[3], p[4]}, {e[1], e[2], e[3], e[4]});
        const int f2 = Face({p[5], p[6], p[7], p[8]}, {e[5], e[6], e[7], e[8]});
        const int f3 = Face({p[1], p[2], p[6], p[5]}, {e[1], e[10], e[5], e[9]});
        const int f4 = Face({p[2], p[3], p[7], p[6]}, {e[2], e[11], e[6], e[10]});
        const int f5 = Face({p[4], p[3], p[7], p[8]}, {e[3], e[11], e[7], e[12]});
        const int f6 = Face({p[1], p[4], p[8], p[5]}, {e[4], e[12], e[8], e[9]});
        const int s = build.Solid({p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8]},
                                  {e[1], e[2], e[3], e[4], e[5], e[6], e[7], e[8], e[9], e[10], e[11], e[12]},
                                  {f1, f2, f3, f4, f5, f6});
        store.Obj(s).ElementType = 10;
        Attach(s, material);
        return s;
    }
    void ExpectPositiveHexahedra(double volume) {
        double sum = 0;
        for (int e : AllElements()) {
            ASSERT_EQ(Element(e).Type, 10);
            for (double j : CornerJacobians(store, e))
                EXPECT_GT(j, 0) << e;
            sum += HexVolume(store, e);
        }
        EXPECT_NEAR(sum, volume, 1e-5 * volume);
    }
};

TEST_F(Solids, CubesOfOneAndTwoDivisions) {
    Cell(0, 0, 0, 1, 1, 1);
    Run();
    EXPECT_EQ(store.MeshErrorFlag, 0) << log.lines.join('|').toStdString();
    ASSERT_EQ(store.Counters.NN, 8);
    ASSERT_EQ(store.Counters.NE, 1);
    const TPoint3D corner[8] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0},
                                {0, 0, 2}, {2, 0, 2}, {2, 2, 2}, {0, 2, 2}};
    for (int k = 0; k < 8; ++k)
        ExpectNear(At(1, k), corner[k]);

    Fresh();
    points.clear(), lines.clear(), faces.clear();
    Cell(0, 0, 0, 2, 2, 2);
    Run();
    EXPECT_EQ(store.Counters.NN, 27);
    EXPECT_EQ(store.Counters.NE, 8);
    int centre = 0;
    for (int n = 1; n <= store.Counters.NN; ++n)
        if (OdlRec(Node(n).Coordinates, {1, 1, 1}) < 1e-5) ++centre;
    EXPECT_EQ(centre, 1);
    ExpectPositiveHexahedra(8);
}

TEST_F(Solids, VolumesAndJacobiansOfShearedAndReversedBlocks) {
    shear = {0.5f, 0.25f, 0};
    Cell(0, 0, 0, 3, 2, 4);
    Run();
    EXPECT_EQ(store.Counters.NE, 24);
    ExpectPositiveHexahedra(8);

    Fresh();
    points.clear(), lines.clear(), faces.clear();
    shear = {};
    Cell(0, 0, 0, 2, 3, 2, true);
    Run();
    EXPECT_EQ(store.Counters.NE, 12);
    ExpectPositiveHexahedra(8);
}

TEST_F(Solids, NeighbouringSolidsShareTheirFacesNodes) {
    struct Case {
        const char* name;
        std::vector<std::array<int, 3>> cells;
        int d;
        int outside; // hexahedron faces on the outside
    };
    for (const Case& c :
         {Case{"two cubes", {{0, 0, 0}, {1, 0, 0}}, 2, 2 * 4 + 4 * 8},
          Case{"block of 2 x 2 x 2",
               {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}},
               1,
               6 * 4}}) {
        SCOPED_TRACE(c.name);
        Fresh();
        points.clear(), lines.clear(), faces.clear();
        for (const auto& cell : c.cells)
            Cell(cell[0], cell[1], cell[2], c.d, c.d, c.d);
        Run();
        EXPECT_EQ(store.MeshErrorFlag, 0);
        EXPECT_EQ(store.Counters.NE, int(c.cells.size()) * c.d * c.d * c.d);
        const Conformity k = CheckConformity(store, AllElements());
        EXPECT_EQ(k.Doubled, 0);
        EXPECT_EQ(k.Hanging, 0);
        EXPECT_EQ(k.Overshared, 0);
        EXPECT_EQ(k.Free, c.outside);
    }
}

TEST_F(Solids, AFaceSharedByTwoSolidsKeepsOneSetOfFaceElements) {
    const int a = Cell(0, 0, 0, 2, 2, 2), b = Cell(1, 0, 0, 2, 2, 2);
    auto run = Direct();
    MeshBody(*run, a, 2, 2, 2, {});
    MeshBody(*run, b, 2, 2, 2, {});
    int temporary = 0;
    std::set<int> auxiliary;
    for (int e = 1; e <= store.Counters.NE; ++e)
        if (Element(e).SourceObject < 0) {
            ++temporary;
            auxiliary.insert(-Element(e).SourceObject);
            for (int k = 0; k < 4; ++k)
                EXPECT_LE(Element(e).Nodes[size_t(k)], store.Counters.NN);
        }
    EXPECT_EQ(auxiliary.size(), 11u);
    EXPECT_EQ(temporary, 11 * 4);
    EXPECT_EQ(store.Counters.NN, 45);
}

} // namespace
