#include <gtest/gtest.h>

#include <QStringList>
#include <random>
#include <vector>

#include "core/coincidence_grid.h"
#include "core/geometry_vectors.h"
#include "core/neighbours.h"
#include "core/quiet_services.h"
#include "model_builder.h"

using namespace kelta;
using kelta::test::ModelBuilder;

namespace {

// A monitor log that keeps its lines.
struct RecordingAnalysis : QuietAnalysis {
    QStringList lines;
    void MonitorAppend(const QString& line) override { lines << line; }
};

struct Fixture {
    RecordingAnalysis analysis;
    Neighbours nb = Neighbours::Defaults();
    Fixture() { nb.Install(analysis); }
};

// Exactly representable merge precision, so "exactly t apart" is exact.
constexpr float T = 1.0f / 1024;

int AddNode(ModelStore& s, const TPoint3D& p, SetofByte groups = SetofByte{0}) {
    const int i = ++s.Counters.NN;
    s.NewMesh(i, true);
    s.Mesh(i).Coordinates = p;
    s.Mesh(i).NodeGroups = groups;
    return i;
}

// The point search in its plain order: the own cell, then the whole 3 x 3 block.
int PlainPointSearch(const ModelStore& s, const XYGridIndex& g, const TPoint3D& p, int bez) {
    const int r = g.RowOf(p.Y), c = g.ColumnOf(p.X);
    auto ok = [&](const GridItem& it) {
        return it.Num != bez && s.Obj(it.Num).Kind == KindPoint && OdlRec(s.Obj(it.Num).Point, p) <= T;
    };
    for (const GridItem& it : g.Cell(r, c))
        if (ok(it)) return it.Num;
    for (int rr = std::max(0, r - 1); rr <= std::min(g.Rows - 1, r + 1); ++rr)
        for (int cc = std::max(0, c - 1); cc <= std::min(g.Columns - 1, c + 1); ++cc)
            for (const GridItem& it : g.Cell(rr, cc))
                if (ok(it)) return it.Num;
    return 0;
}

void FitExtent(ModelStore& s, const std::vector<TPoint3D>& pts) {
    ResetExtent(s.Header);
    for (const TPoint3D& p : pts)
        IfMinMaxData(s, p);
}

} // namespace

TEST(CoincidenceGrid, CellCountsOfLongAndFlatBoxes) {
    ModelStore s;
    s.Settings.SetMergePrecision(0.001f);
    s.Header.ExtentMin = {0, 0, 0};
    s.Header.ExtentMax = {100, 0.5f, 0};
    XYGridIndex g;
    g.InitXYMac(s);
    EXPECT_EQ(g.Columns, 502);
    EXPECT_EQ(g.Rows, 52);
    EXPECT_EQ(g.CellCount, 502 * 52);

    FitExtent(s, {{0, 3, 0}, {7, 3, 0}}); // all points at one Y
    g.InitXYMac(s);
    EXPECT_EQ(g.Rows, 2);
    EXPECT_NEAR(g.dy, 0.002f, 1e-7);
    g.FreeXYMac();
    EXPECT_EQ(g.CellCount, 0);
    EXPECT_EQ(g.Rows, 0);

    ResetExtent(s.Header); // an empty box still gives a usable grid
    g.InitXYMac(s);
    EXPECT_EQ(g.CellCount, 4);
    EXPECT_GT(g.dx, 0);
}

TEST(CoincidenceGrid, PositionsOutsideTheBoxFallIntoTheNearestEdgeCell) {
    ModelStore s;
    s.Settings.SetMergePrecision(0.001f);
    s.Header.ExtentMin = {0, 0, 0};
    s.Header.ExtentMax = {1, 1, 0};
    XYGridIndex g;
    g.InitXYMac(s);
    EXPECT_EQ(g.ColumnOf(5), g.Columns - 1);
    EXPECT_EQ(g.RowOf(0.5f), g.RowOf(0.5f)); // same row whatever the column
    EXPECT_EQ(g.ColumnOf(-3), 0);
    EXPECT_EQ(g.RowOf(1e30f), g.Rows - 1);
    // Many items in one cell.
    for (int i = 1; i <= 40000; ++i)
        g.Enter({0.5f, 0.5f, 0}, i);
    g.Enter({0.5f, 0.5f, 0}, 7); // not twice
    EXPECT_EQ(g.Cell(g.RowOf(0.5f), g.ColumnOf(0.5f)).size(), 40000u);
}

TEST(CoincidenceGrid, PointSearchMatchesBruteForceOnCellBordersAndAtThePrecision) {
    std::mt19937 rng(3);
    for (float side : {0.05f, 1.0f, 40.0f}) {
        ModelStore s;
        ModelBuilder b(s, T);
        std::uniform_int_distribution<int> u(0, int(side * 1024 * 64));
        std::vector<TPoint3D> pts;
        for (int i = 0; i < 1500; ++i)
            pts.push_back({u(rng) / 65536.0f, u(rng) / 65536.0f, 0});
        FitExtent(s, pts);
        XYGridIndex probe;
        probe.InitXYMac(s);
        // Points on cell borders, with partners exactly t and 1.0001 t away across the border.
        std::uniform_int_distribution<int> cr(0, probe.Rows - 2), cc(0, probe.Columns - 2);
        for (int k = 0; k < 300; ++k) {
            const float x = probe.xmin + (cc(rng) + 0.5f) * probe.dx;
            const float y = probe.ymin + (cr(rng) + 0.5f) * probe.dy;
            pts.push_back({x, y, 0});
            const float d = (k % 2) ? T : T * 1.0001f;
            switch (k % 3) {
            case 0:
                pts.push_back({x + d, y, 0});
                break;
            case 1:
                pts.push_back({x, y - d, 0});
                break;
            default:
                pts.push_back({x, y, d});
                break; // above each other: the grid ignores Z
            }
        }
        for (const TPoint3D& p : pts)
            b.Point(p.X, p.Y, p.Z);
        FitExtent(s, pts);
        XYGridIndex g;
        g.InitXYMac(s);
        for (int i = 1; i <= s.Header.N; ++i)
            g.XYMacData(s, i);
        int hits = 0;
        for (int i = 1; i <= s.Header.N; ++i) {
            const TPoint3D p = s.Obj(i).Point;
            const int found = SprawdzPunkt2(s, g, p, i);
            const int brute = SprawdzPunkt(s, p, i);
            ASSERT_EQ(found != 0, brute != 0) << side << " point " << i;
            ASSERT_EQ(found, PlainPointSearch(s, g, p, i)) << side << " point " << i;
            if (found) {
                EXPECT_LE(OdlRec(s.Obj(found).Point, p), T);
                ++hits;
            }
        }
        EXPECT_GT(hits, 250) << side; // the exact-t partners were found
    }
}

TEST(CoincidenceGrid, NodesExactlyThePrecisionApartMergeAndSlightlyMoreDoNot) {
    ModelStore s;
    s.Settings.SetMergePrecision(T);
    const int a = AddNode(s, {1, 1, 0});
    const int b = AddNode(s, {1 + T, 1, 0});
    const int c = AddNode(s, {0.25f, 3, 0});
    const int d = AddNode(s, {0.25f + T * 1.0001f, 3, 0});
    const int hidden = AddNode(s, {5, 5, 0}, SetofByte{});
    AddNode(s, {5, 5 + T / 2, 0});
    FitExtent(s, {{0, 0, 0}, {6, 6, 0}});
    XYGridIndex g;
    g.InitXYMac(s);
    for (int i = 1; i <= s.Counters.NN; ++i)
        g.XYMacMesh(s, i);
    EXPECT_EQ(SprawdzWezel(s, g, s.Mesh(a).Coordinates, a, false), b);
    EXPECT_EQ(SprawdzWezel(s, g, s.Mesh(c).Coordinates, c, false), 0);
    EXPECT_EQ(SprawdzWezel(s, g, s.Mesh(d).Coordinates, d, false), 0);
    EXPECT_EQ(SprawdzWezel(s, g, {5, 5 + T / 2, 0}, 6, false), 0);
    EXPECT_EQ(SprawdzWezel(s, g, {5, 5 + T / 2, 0}, 6, true), hidden);
    EXPECT_EQ(SprawdzWezelClassic(s, 1, 6, {1 + T, 1, 0}), a);
    EXPECT_EQ(SprawdzWezelClassic(s, 2, 6, {1 + T, 1, 0}), b);
}

TEST(CoincidenceGrid, ObjectSearchesCompareNumbersInAnyOrder) {
    ModelStore s;
    ModelBuilder b(s);
    for (int i = 0; i < 9; ++i)
        b.Point(float(i), 0);
    const int l1 = b.Line({7, 3});    // object 10
    const int l2 = b.Line({3, 7, 9}); // an arc on 3, 7, 9
    const int l3 = b.Line({3, 7});    // a duplicate of l1
    EXPECT_EQ(SprawdzLinie(s, 1, 0, QStringList{"3", "7"}), l1);
    EXPECT_EQ(SprawdzLinie(s, 1, l1, QStringList{"3", "7"}), l3);
    EXPECT_EQ(SprawdzLinie(s, l1 + 1, 0, QStringList{"7", "3", "9"}), l2);
    EXPECT_EQ(SprawdzLinie(s, 1, 0, QStringList{}), 0);
    EXPECT_EQ(SprawdzLinie(s, 1, 0, QStringList{"3", "x"}), 0);

    const int a = b.Line({1, 2}), c = b.Line({2, 5}), d = b.Line({5, 1});
    const int surf = b.Surface({1, 2, 5}, {a, c, d});
    const std::vector<int32_t> pts{5, 2, 1}, lines{d, a, c};
    EXPECT_EQ(SprawdzPowierzchnie(s, 1, 0, pts, lines), surf);
    EXPECT_EQ(SprawdzPowierzchnie(s, 1, surf, pts, lines), 0);
    s.Obj(surf).Point = {1, 0, 0};
    FitExtent(s, {{0, 0, 0}, {9, 1, 0}});
    XYGridIndex g;
    g.InitXYMac(s);
    for (int i = 1; i <= s.Header.N; ++i)
        g.XYMacData(s, i);
    const std::vector<int32_t> perLine{1, 2, 2, 5, 5, 1};
    EXPECT_EQ(SprawdzPowierzchnie2(s, g, {1, 0, 0}, 0, perLine), surf);
    EXPECT_EQ(SprawdzPowierzchnie2(s, g, {1, 0, 0}, 0, pts), 0);     // counted per line
    EXPECT_EQ(SprawdzPowierzchnie2(s, g, {8, 0, 0}, 0, perLine), 0); // far from its centre

    const int solid = b.Solid({1, 2, 5, 4}, {a, c, d}, {surf});
    s.MeshErrorFlag = 2;
    EXPECT_EQ(SprawdzBryly(s, 1, 0, std::vector<int32_t>{4, 5, 2, 1}), solid);
    EXPECT_EQ(s.MeshErrorFlag, 0);
}

TEST(CoincidenceGrid, NewBatchMergesIntoOlderNodesAndElementsFollow) {
    ModelStore s;
    s.Settings.SetMergePrecision(0.001f);
    const int old1 = AddNode(s, {0, 0, 0});
    AddNode(s, {1, 0, 0});
    const int w1 = AddNode(s, {0.0005f, 0, 0}); // 3: into old1
    AddNode(s, {2, 0, 0});                      // 4: survives, becomes 3
    AddNode(s, {0, 0.0009f, 0});                // 5: into old1
    AddNode(s, {3, 0, 0});                      // 6: survives, becomes 4
    s.Mesh(w1).NodeRegisters = SetofByte{4};
    FitExtent(s, {{0, 0, 0}, {3, 0, 0}});
    XYGridIndex g;
    g.InitXYMac(s);
    g.XYMacMesh(s, 1);
    g.XYMacMesh(s, 2);
    // Elements 1..2 of the batch: bars 3-4 and 5-6.
    s.Mesh(1).Type = 2, s.Mesh(1).Order = 1, s.Mesh(1).Nodes = {3, 4};
    s.Mesh(2).Type = 2, s.Mesh(2).Order = 1, s.Mesh(2).Nodes = {5, 6};
    s.Counters.NE = 2;
    EXPECT_EQ(ScalXYMacGen(s, g, 3, 6, 1, 2), 2);
    EXPECT_EQ(s.Counters.NN, 4);
    EXPECT_EQ(s.Mesh(1).Nodes[0], old1);
    EXPECT_EQ(s.Mesh(1).Nodes[1], 3);
    EXPECT_EQ(s.Mesh(2).Nodes[0], old1);
    EXPECT_EQ(s.Mesh(2).Nodes[1], 4);
    EXPECT_EQ(s.Mesh(3).Coordinates, TPoint3D(2, 0, 0));
    EXPECT_EQ(s.Mesh(4).Coordinates, TPoint3D(3, 0, 0));
    EXPECT_TRUE(s.Mesh(old1).NodeRegisters.Contains(4));
}

TEST(CoincidenceGrid, NewNodesOfOneBatchMergeWithEachOtherIntoTheLowestNumber) {
    ModelStore s;
    s.Settings.SetMergePrecision(0.001f);
    const int old1 = AddNode(s, {0, 0, 0});      // 1
    const int old2 = AddNode(s, {0.0015f, 0, 0}); // 2: within t of node 4 only
    AddNode(s, {5, 0, 0});                        // 3: new, survives as 3
    AddNode(s, {0.0008f, 0, 0});                  // 4: within t of 1 and 2: the lower wins
    AddNode(s, {5.0005f, 0, 0});                  // 5: into 3, a node of the same batch
    AddNode(s, {7, 0, 0});                        // 6: survives as 4
    s.Mesh(5).NodeRegisters = SetofByte{9};
    FitExtent(s, {{0, 0, 0}, {7, 0, 0}});
    XYGridIndex g;
    g.InitXYMac(s);
    g.XYMacMesh(s, old1);
    g.XYMacMesh(s, old2);
    g.XYMacMesh(s, 3); // a new node may already be listed
    // Element 1 is older than the batch but names one of its nodes.
    s.Mesh(1).Type = 2, s.Mesh(1).Order = 1, s.Mesh(1).Nodes = {1, 6};
    s.Mesh(2).Type = 2, s.Mesh(2).Order = 1, s.Mesh(2).Nodes = {4, 5};
    s.Counters.NE = 2;
    const std::vector<int32_t> older{1};
    EXPECT_EQ(ScalXYMacGen(s, g, 3, 6, 2, 2, older), 2);
    EXPECT_EQ(s.Counters.NN, 4);
    EXPECT_EQ(s.Mesh(2).Nodes[0], old1);
    EXPECT_EQ(s.Mesh(2).Nodes[1], 3);
    EXPECT_EQ(s.Mesh(1).Nodes[1], 4);
    EXPECT_TRUE(s.Mesh(3).NodeRegisters.Contains(9));
    EXPECT_EQ(s.Mesh(4).Coordinates, TPoint3D(7, 0, 0));
    // The grid lists every survivor under its final number, once.
    EXPECT_EQ(g.LowestNear({7, 0, 0}, 0.001f), 4);
    EXPECT_EQ(g.LowestNear({5, 0, 0}, 0.001f), 3);
    EXPECT_EQ(g.LowestNear({0.0008f, 0, 0}, 0.001f), old1);
    EXPECT_EQ(g.LowestNear({5.0005f, 0, 0}, 0.0001f), 0);
}

TEST(CoincidenceGrid, MeshMergeKeepsSurvivorPositionAndRenumbersEverything) {
    Fixture f;
    ModelStore s;
    s.Settings.SetMergePrecision(0.001f);
    s.Counters.NLS = 2;
    AddNode(s, {0, 0, 0});                     // 1
    AddNode(s, {1, 0, 0});                     // 2
    AddNode(s, {0.0004f, 0, 0}, SetofByte{3}); // 3: into 1
    AddNode(s, {5, 5, 0}, SetofByte{});        // 4: unused, kept
    AddNode(s, {1.0008f, 0, 0});               // 5: into 2
    for (int i = 1; i <= 5; ++i)
        s.Mesh(i).SchemeLoads->assign(12, float(i));
    FitExtent(s, {{0, 0, 0}, {5, 5, 0}});
    s.Mesh(1).Type = 2, s.Mesh(1).Order = 1, s.Mesh(1).Nodes = {3, 5};
    s.Mesh(2).Type = 2, s.Mesh(2).Order = 1, s.Mesh(2).Nodes = {4, 2};
    s.Counters.NE = 2;

    const MeshMergeResult r = ScalMesh(s, f.nb);
    EXPECT_EQ(r.Merged, 2);
    EXPECT_EQ(s.Counters.NN, 3);
    EXPECT_EQ(s.Mesh(1).Coordinates, TPoint3D(0, 0, 0)); // the survivor's own position
    EXPECT_EQ(s.Mesh(2).Coordinates, TPoint3D(1, 0, 0));
    EXPECT_EQ(s.Mesh(3).Coordinates, TPoint3D(5, 5, 0));
    EXPECT_TRUE(s.Mesh(1).NodeGroups.Contains(3));
    EXPECT_EQ((*s.Mesh(1).SchemeLoads)[0], 1 + 3);
    EXPECT_EQ((*s.Mesh(2).SchemeLoads)[6], 2 + 5);
    EXPECT_EQ(s.Mesh(2).ShownLoads[0], 7); // scheme 1 shown
    EXPECT_EQ(s.Mesh(1).Nodes[0], 1);
    EXPECT_EQ(s.Mesh(1).Nodes[1], 2);
    EXPECT_EQ(s.Mesh(2).Nodes[0], 3);
    EXPECT_EQ(s.Mesh(2).Nodes[1], 2);
    EXPECT_TRUE(f.analysis.lines.contains("Scalono węzły z dokładnością 0,0010. Węzły 1 i 3"));
    EXPECT_TRUE(f.analysis.lines.contains("Scalono 2 węzły z dokładnością 0,0010"));
    EXPECT_TRUE(f.analysis.lines.contains("Liczba węzłów = 3. Liczba elementów = 2."));
}

TEST(CoincidenceGrid, MeshMergeWithoutCoincidentNodesChangesNothing) {
    Fixture f;
    ModelStore s;
    s.Language = 1;
    s.Settings.SetMergePrecision(0.001f);
    AddNode(s, {0, 0, 0});
    AddNode(s, {1, 0, 0});
    FitExtent(s, {{0, 0, 0}, {1, 0, 0}});
    const MeshMergeResult r = ScalMesh(s, f.nb);
    EXPECT_EQ(r.Merged, 0);
    EXPECT_EQ(s.Counters.NN, 2);
    EXPECT_EQ(f.analysis.lines, (QStringList{"Merging mesh... ", "Merged 0 nodes with precision 0,0010",
                                             "Merged nodes are showing on the model.",
                                             "Number of nodes = 2. Number of elements = 0.", "=>"}));
}

namespace {

// Nodes 1..n, each with data that name it: coordinates (i, 0, 0), register
// entry i, group i, loads i and 10 i in two schemes, shown values, selection
// mark; element part of record i: type 2, nodes (i, i).
void NumberedNodes(ModelStore& s, int n) {
    s.Counters.NLS = 2;
    for (int i = 1; i <= n; ++i) {
        AddNode(s, {float(i), 0, 0}, SetofByte{uint8_t(i)});
        MeshRecord& r = s.Mesh(i);
        r.NodeRegisters = SetofByte{uint8_t(i)};
        *r.SchemeLoads = {float(i), 0, 0, 0, 0, 0, float(10 * i), 0, 0, 0, 0, 0};
        r.ShownLoads[2] = float(i);
        r.ShownResults[5] = float(-i);
        r.Selected = uint8_t(i);
        r.Type = 2;
        r.Nodes = {i, i};
    }
    s.Counters.NE = n;
}

// Record `at` holds the node part of old node i, and its own element part.
void ExpectNodeOf(const ModelStore& s, int at, int i) {
    SCOPED_TRACE(testing::Message() << "record " << at << " holds node " << i);
    const MeshRecord& r = s.Mesh(at);
    EXPECT_EQ(r.Coordinates, TPoint3D(float(i), 0, 0));
    EXPECT_TRUE(r.NodeRegisters == SetofByte{uint8_t(i)});
    EXPECT_TRUE(r.NodeGroups == SetofByte{uint8_t(i)});
    ASSERT_TRUE(r.SchemeLoads);
    EXPECT_EQ((*r.SchemeLoads)[0], float(i));
    EXPECT_EQ((*r.SchemeLoads)[6], float(10 * i));
    EXPECT_EQ(r.ShownLoads[2], float(i));
    EXPECT_EQ(r.ShownResults[5], float(-i));
    EXPECT_EQ(r.Selected, i);
    EXPECT_EQ(r.Nodes[0], at); // the element part never moves
}

} // namespace

TEST(MoveNodes, PermutationsAndCompactionsCarryEveryNodeField) {
    struct Case {
        const char* name;
        std::vector<int> map; // old -> new, index 0 unused
        int first;
    };
    const Case cases[] = {
        {"identity", {0, 1, 2, 3, 4, 5, 6}, 1},
        {"one cycle", {0, 2, 3, 4, 5, 6, 1}, 1},
        {"two cycles and a fixed node", {0, 3, 5, 1, 4, 6, 2}, 1},
        {"reversal", {0, 6, 5, 4, 3, 2, 1}, 1},
        {"compaction", {0, 1, 0, 2, 0, 3, 4}, 1},
        {"compaction that also reorders", {0, 0, 4, 1, 0, 2, 3}, 1},
        {"range above node 2", {0, 0, 0, 4, 3, 6, 5}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModelStore s;
        NumberedNodes(s, 6);
        ASSERT_TRUE(MoveNodes(s, c.map, c.first));
        std::vector<bool> received(7, false);
        for (int i = 1; i <= 6; ++i) {
            const int to = i < c.first ? i : c.map[size_t(i)];
            if (!to) continue;
            ExpectNodeOf(s, to, i);
            received[size_t(to)] = true;
        }
        for (int i = c.first; i <= 6; ++i) {
            if (received[size_t(i)]) continue;
            const MeshRecord& r = s.Mesh(i);
            EXPECT_FALSE(r.SchemeLoads) << "freed record " << i;
            EXPECT_EQ(r.Coordinates, TPoint3D(0, 0, 0));
            EXPECT_TRUE(r.NodeRegisters.Empty());
            EXPECT_EQ(r.Nodes[0], i);
        }
    }
}

TEST(MoveNodes, RefusesABrokenMapAndMovesNothing) {
    const std::vector<int> maps[] = {
        {0, 2, 2, 3},    // two nodes to one record
        {0, 1, 2, 4},    // beyond the range
        {0, 0, 1, 2},    // below first (first = 2)
        {0, 1, 2, 3, 4}, // a record never made
    };
    for (const auto& map : maps) {
        ModelStore s;
        NumberedNodes(s, 3);
        EXPECT_FALSE(MoveNodes(s, map, map[1] == 0 ? 2 : 1));
        for (int i = 1; i <= 3; ++i)
            ExpectNodeOf(s, i, i);
    }
}
