#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>

#include "bandwidth_fixture.h"
#include "bandwidth_reference.h"
#include "mesh/bandwidth.h"
#include "mesh/bandwidth_figures.h"

using namespace kelta;
using namespace kelta::test;

namespace {

// A random mesh of n nodes whose elements name nodes from a random pool, so
// that some nodes are named by no element: bars with orientation nodes (some
// of order 2), springs, triangles (some with a repeated corner), quadrangles
// and point elements.
void RandomMesh(BandwidthMesh& f, std::mt19937& rng, int n, int elements, bool pointsOnly = false) {
    f.Nodes(n);
    std::vector<int> pool(static_cast<size_t>(n));
    std::iota(pool.begin(), pool.end(), 1);
    std::shuffle(pool.begin(), pool.end(), rng);
    pool.resize(size_t(std::max(1, n * 4 / 5)));
    auto any = [&] { return pool[std::uniform_int_distribution<size_t>(0, pool.size() - 1)(rng)]; };
    for (int e = 0; e < elements; ++e) {
        switch (pointsOnly ? 5 : std::uniform_int_distribution<int>(0, 5)(rng)) {
        case 0:
            f.Element(Truss, {any(), any(), any()});
            break;
        case 1:
            f.Element(Beam, {any(), any(), any(), any()}, 2);
            break;
        case 2:
            f.Element(Spring, {any(), any()});
            break;
        case 3: {
            const int a = any();
            f.Element(Triangle, {a, any(), e % 3 ? any() : a});
            break;
        }
        case 4:
            f.Element(Quad, {any(), any(), any(), any()});
            break;
        default:
            f.Element(Contact, {any()});
            break;
        }
    }
}

Graph Rows(const NodeAdjacency& g) {
    Graph rows(size_t(g.NodeCount) + 1);
    for (int v = 1; v <= g.NodeCount; ++v) {
        const auto row = g.Row(v);
        rows[size_t(v)].assign(row.begin(), row.end());
    }
    return rows;
}

// The old number of each node, read from its x coordinate (Nodes() puts
// node i at x = i).
int OldNumber(const ModelStore& s, int i) {
    return int(s.Mesh(i).Coordinates.X);
}

} // namespace

TEST(Bandwidth, RealNodePositionsLeaveOutOnlyTheOrientationNodeOfBars) {
    struct Case {
        int type, order;
        std::vector<int> positions;
    };
    const Case cases[] = {
        {Truss, 1, {0, 1}},
        {Beam, 3, {0, 1, 3, 4}}, // internal nodes after the orientation node
        {20, 1, {0, 1}},         // "FRICT"
        {Spring, 1, {0, 1}},
        {Triangle, 2, {0, 1, 2, 3, 4, 5}},
        {Quad, 1, {0, 1, 2, 3}},
        {Brick, 1, {0, 1, 2, 3, 4, 5, 6, 7}},
        {Contact, 1, {0}},
        {9, 1, {}}, // "----"
        {0, 1, {}},
        {23, 1, {}},
    };
    for (const Case& c : cases) {
        std::array<int, MeshNodesPerElement> pos{};
        const int n = RealNodePositions(c.type, c.order, pos);
        EXPECT_EQ(std::vector<int>(pos.begin(), pos.begin() + n), c.positions) << "type " << c.type;
    }
}

TEST(Bandwidth, HalfBandwidthCountsFromEachElementsOwnNodes) {
    BandwidthMesh f;
    f.Nodes(4);
    f.Element(Spring, {1, 3});
    f.Element(Truss, {2, 4, 1}); // same width 3; its orientation node does not count
    const HalfBandwidthResult plain = HalfBandwidth(f.s);
    EXPECT_EQ(plain.Width, 3);
    EXPECT_EQ(plain.Largest, 4); // an equal width replaces the recorded numbers
    EXPECT_EQ(plain.Smallest, 2);
    // Numbers above ten million measure like any others.
    const std::vector<int32_t> big{0, 20'000'000, 20'000'001, 20'000'002, 20'000'003};
    const HalfBandwidthResult mapped = HalfBandwidth(f.s, big);
    EXPECT_EQ(mapped.Width, 3);
    EXPECT_EQ(mapped.Smallest, 20'000'001);
}

TEST(Bandwidth, AdjacencyHoldsTheRowsOfSlotBySlotFilling) {
    std::mt19937 rng(16);
    for (int trial = 0; trial < 200; ++trial) {
        BandwidthMesh f;
        RandomMesh(f, rng, 1 + trial % 40, trial % 50);
        NodeAdjacency g;
        const int64_t entries = BudujSasiedztwoWezlow(f.s, f.nb, g);
        const Graph reference = ReferenceAdjacency(f.s);
        ASSERT_EQ(Rows(g), reference) << "trial " << trial;
        EXPECT_EQ(entries, int64_t(g.List.size()));
    }
}

TEST(Bandwidth, NumberingTakesTheSameNodesAsALinearScanOfTheQueue) {
    std::mt19937 rng(1989);
    for (int trial = 0; trial < 300; ++trial) {
        BandwidthMesh f;
        const int n = 1 + trial % 120;
        RandomMesh(f, rng, n, n * (1 + trial % 3) / 2);
        NodeAdjacency g;
        BudujSasiedztwoWezlow(f.s, f.nb, g);
        const std::vector<int32_t> map = OptymalizujNumeracje(g);
        ASSERT_EQ(map, ReferenceSloan(Rows(g))) << "trial " << trial;
    }
}

TEST(Bandwidth, FiguresMatchTheirDefinitions) {
    std::mt19937 rng(7);
    for (int trial = 0; trial < 60; ++trial) {
        BandwidthMesh f;
        const int n = 2 + trial % 30;
        RandomMesh(f, rng, n, n);
        for (int v = 1; v <= n; ++v) // every node real in some element
            f.Element(Contact, {v});
        NodeAdjacency g;
        BudujSasiedztwoWezlow(f.s, f.nb, g);
        std::vector<int32_t> map(size_t(n) + 1, 0);
        std::iota(map.begin() + 1, map.end(), 1);
        std::shuffle(map.begin() + 1, map.end(), rng);
        const NumberingFigures fig = MeasureNumbering(g, map);
        const Graph rows = Rows(g);
        EXPECT_EQ(fig.HalfBandwidth, HalfBandwidth(f.s, map).Width) << "trial " << trial;
        EXPECT_EQ(fig.Profile, ReferenceProfile(rows, map)) << "trial " << trial;
        EXPECT_EQ(fig.MaxWavefront, ReferenceMaxWavefront(rows, map)) << "trial " << trial;
    }
}

TEST(Bandwidth, UsedNodesComeFirstAndTheWidthNeverGrows) {
    std::mt19937 rng(4106);
    for (int trial = 0; trial < 80; ++trial) {
        SCOPED_TRACE(testing::Message() << "trial " << trial);
        BandwidthMesh f;
        const int n = 3 + trial % 40;
        RandomMesh(f, rng, n, n / 2 + trial % 7);
        std::vector<bool> used(size_t(n) + 1, false);
        for (int e = 1; e <= f.s.Counters.NE; ++e)
            for (int v : f.ElementNodes(e))
                if (v >= 1) used[size_t(v)] = true;
        const int unused = int(std::count(used.begin() + 1, used.end(), false));

        const BandwidthOutcome out = Optymalizujpolpasmo2(f.s, f.nb);

        EXPECT_EQ(f.s.Counters.NN, n);
        EXPECT_EQ(f.s.Counters.UnusedNodeCount, unused);
        std::vector<int> old;
        for (int i = 1; i <= n; ++i)
            old.push_back(OldNumber(f.s, i));
        std::vector<int> sorted = old;
        std::sort(sorted.begin(), sorted.end());
        std::vector<int> all(static_cast<size_t>(n));
        std::iota(all.begin(), all.end(), 1);
        ASSERT_EQ(sorted, all); // a permutation
        for (int i = 1; i <= n; ++i)
            EXPECT_EQ(used[size_t(old[size_t(i - 1)])], i <= n - unused) << "node " << i;
        EXPECT_TRUE(std::is_sorted(old.end() - unused, old.end())); // the unused keep their order
        if (!out.Renumbered) { // the used ones too, unless Sloan's numbering was adopted
            EXPECT_TRUE(std::is_sorted(old.begin(), old.end() - unused));
        }
        for (int e = 1; e <= f.s.Counters.NE; ++e)
            for (int v : f.ElementNodes(e))
                EXPECT_LE(v, n - unused);
        EXPECT_LE(out.Final, out.Initial);
        if (out.Ok) {
            EXPECT_EQ(out.Final, HalfBandwidth(f.s).Width);
        }
        EXPECT_EQ(out.Renumbered, out.Final < out.Initial);
    }
}

TEST(Bandwidth, LineOfBarsEndsWithWidthTwoAndItsOrientationNodesFirst) {
    BandwidthMesh f;
    const std::vector<int> chain{4, 9, 1, 6, 2, 8};
    const std::vector<int> orientation{3, 5, 7, 10, 11};
    for (int i = 1; i <= 11; ++i)
        f.Node();
    for (size_t k = 0; k < chain.size(); ++k)
        f.s.Mesh(chain[k]).Coordinates = {float(k), 0, 0};
    for (int v : orientation)
        f.s.Mesh(v).Coordinates = {0, 1, 0};
    for (size_t k = 0; k + 1 < chain.size(); ++k)
        f.Element(Truss, {chain[k], chain[k + 1], orientation[k]});

    const BandwidthOutcome out = Optymalizujpolpasmo2(f.s, f.nb);
    EXPECT_EQ(out.Initial, 9);
    EXPECT_EQ(out.Final, 2);
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(f.s.Mesh(i).Coordinates.Y, 1) << "node " << i;
    std::vector<float> xs;
    for (int i = 6; i <= 11; ++i)
        xs.push_back(f.s.Mesh(i).Coordinates.X);
    EXPECT_TRUE(std::is_sorted(xs.begin(), xs.end()) || std::is_sorted(xs.rbegin(), xs.rend()));
}

TEST(Bandwidth, StarNarrowsWithItsCentreFirstAndStaysWithItsCentreInTheMiddle) {
    struct Case {
        int centre;
        int initial;
        bool narrower;
    };
    for (const Case& c : {Case{1, 9, true}, Case{5, 5, false}}) {
        BandwidthMesh f;
        f.Nodes(17); // 1..9 the star, 10..17 orientation nodes
        for (int leaf = 1, k = 0; leaf <= 9; ++leaf)
            if (leaf != c.centre) f.Element(Beam, {c.centre, leaf, 10 + k++});
        std::vector<std::vector<int>> before;
        for (int e = 1; e <= 8; ++e)
            before.push_back(f.ElementNodes(e));

        const BandwidthOutcome out = Optymalizujpolpasmo2(f.s, f.nb);
        EXPECT_EQ(out.Initial, c.initial);
        EXPECT_EQ(out.Renumbered, c.narrower);
        if (c.narrower) {
            EXPECT_LT(out.Final, out.Initial);
        } else {
            EXPECT_EQ(out.Final, out.Initial);
            for (int e = 1; e <= 8; ++e)
                EXPECT_EQ(f.ElementNodes(e), before[size_t(e - 1)]);
        }
    }
}

TEST(Bandwidth, TwoComponentsAreNumberedOneAfterTheOther) {
    BandwidthMesh f;
    f.Nodes(8);
    for (int v : {1, 3, 5})
        f.Element(Spring, {v, v + 2}); // odd chain
    for (int v : {2, 4, 6})
        f.Element(Spring, {v, v + 2}); // even chain
    const BandwidthOutcome out = Optymalizujpolpasmo2(f.s, f.nb);
    EXPECT_EQ(out.Initial, 3);
    EXPECT_EQ(out.Final, 2);
    std::vector<int> parity;
    for (int i = 1; i <= 8; ++i)
        parity.push_back(OldNumber(f.s, i) % 2);
    EXPECT_TRUE(std::is_sorted(parity.begin(), parity.end()) ||
                std::is_sorted(parity.rbegin(), parity.rend()));
}

TEST(Bandwidth, WellNumberedMeshKeepsItsNumberingAndLogsEqualWidths) {
    BandwidthMesh f;
    f.Nodes(6);
    for (int v = 1; v < 6; ++v)
        f.Element(Spring, {v, v + 1});
    const BandwidthOutcome out = Optymalizujpolpasmo2(f.s, f.nb);
    EXPECT_TRUE(out.Ok);
    EXPECT_FALSE(out.Renumbered);
    for (int e = 1; e <= 5; ++e)
        EXPECT_EQ(f.ElementNodes(e)[0], e);
    EXPECT_EQ(f.monitor.lines, (QStringList{"Szerokość początkowa półpasma = 2 węzły",
                                            "Szerokość końcowa półpasma = 2 węzły", "=>"}));
    EXPECT_EQ(f.editor.status, (QStringList{"Optymalizacja półpasma...", "OK"}));
    EXPECT_FALSE(f.editor.mergeEnabled);
    EXPECT_FALSE(f.editor.bandwidthEnabled);
}

TEST(Bandwidth, PointElementsOnlyFailWithoutAnErrorBox) {
    for (uint8_t language : {0, 1}) {
        BandwidthMesh f;
        f.s.Language = language;
        std::mt19937 rng(3);
        RandomMesh(f, rng, 5, 4, true);
        const BandwidthOutcome out = Optymalizujpolpasmo2(f.s, f.nb);
        EXPECT_FALSE(out.Ok);
        EXPECT_EQ(f.s.Counters.NN, 5);
        EXPECT_EQ(f.s.MeshErrorFlag, 0);
        EXPECT_TRUE(f.messages.texts.isEmpty());
        const QStringList expected =
            language == 0
                ? QStringList{"Szerokość początkowa półpasma = 1 węzeł",
                              "Optymalizacja półpasma nie powiodła się!", "=>"}
                : QStringList{"Initial bandwidth = 1 nodes", "Optimization of bandwidth interrupted!", "=>"};
        EXPECT_EQ(f.monitor.lines, expected);
        EXPECT_FALSE(f.editor.mergeEnabled);
        EXPECT_FALSE(f.editor.bandwidthEnabled);
    }
}

TEST(Bandwidth, EnglishLogLines) {
    BandwidthMesh f;
    f.s.Language = 1;
    f.Nodes(3);
    f.Element(Spring, {1, 3});
    f.Element(Spring, {3, 2});
    Optymalizujpolpasmo2(f.s, f.nb);
    EXPECT_EQ(f.monitor.lines,
              (QStringList{"Initial bandwidth = 3 nodes", "Calculated bandwidth = 2 nodes", "=>"}));
    EXPECT_EQ(f.editor.status, (QStringList{"Optymalizacja półpasma...", "OK"}));
}

TEST(Bandwidth, OrientationNodesChangeNeitherWidth) {
    auto widths = [](bool orientationNodes) {
        BandwidthMesh f;
        f.Nodes(11);
        const int chain[] = {3, 1, 6, 2, 5, 4};
        for (int k = 0; k + 1 < 6; ++k)
            if (orientationNodes)
                f.Element(Truss, {chain[k], chain[k + 1], 7 + k}); // nodes far behind
            else
                f.Element(Spring, {chain[k], chain[k + 1]});
        const BandwidthOutcome out = Optymalizujpolpasmo2(f.s, f.nb);
        return std::pair(out.Initial, out.Final);
    };
    EXPECT_EQ(widths(true), widths(false));
    EXPECT_EQ(widths(false), std::pair(6, 2));
}

TEST(Bandwidth, NodeDataFollowTheirNodes) {
    // A 4 x 3 grid of quadrangles, numbered at random, two loose nodes among
    // them, supports on the left edge and loads in two schemes.
    BandwidthMesh f;
    f.s.Counters.NLS = 2;
    const int cols = 5, rows = 4, nodes = cols * rows + 2;
    f.Nodes(nodes);
    std::vector<int> at(static_cast<size_t>(nodes));
    std::iota(at.begin(), at.end(), 1);
    std::mt19937 rng(5);
    std::shuffle(at.begin(), at.end(), rng);
    auto grid = [&](int c, int r) { return at[size_t(r * cols + c)]; };
    for (int i = 1; i <= nodes; ++i) {
        MeshRecord& m = f.s.Mesh(i);
        m.Coordinates = {float(i), float(i % 3), 0};
        m.NodeRegisters = SetofByte{uint8_t(i % 4)};
        m.NodeGroups = SetofByte{0, uint8_t(1 + i % 2)};
        for (size_t k = 0; k < 12; ++k)
            (*m.SchemeLoads)[k] = float(100 * i + int(k));
        m.ShownResults = {float(-i), 0, 0, 0, 0, float(i)};
    }
    for (int r = 0; r + 1 < rows; ++r)
        for (int c = 0; c + 1 < cols; ++c)
            f.Element(Quad, {grid(c, r), grid(c + 1, r), grid(c + 1, r + 1), grid(c, r + 1)});
    for (int r = 0; r < rows; ++r)
        f.s.Mesh(grid(0, r)).NodeRegisters = SetofByte{7}; // supports
    f.editor.scheme = 2;

    auto snapshot = [&] {
        std::vector<std::tuple<TPoint3D, SetofByte, SetofByte, std::vector<float>, std::array<float, 6>>>
            data;
        for (int e = 1; e <= f.s.Counters.NE; ++e)
            for (int k = 0; k < 4; ++k) {
                const MeshRecord& m = f.s.Mesh(f.ElementNodes(e)[size_t(k)]);
                data.emplace_back(m.Coordinates, m.NodeRegisters, m.NodeGroups, *m.SchemeLoads,
                                  m.ShownResults);
            }
        return data;
    };
    const auto before = snapshot();
    const BandwidthOutcome out = Optymalizujpolpasmo2(f.s, f.nb);
    ASSERT_TRUE(out.Renumbered);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(f.s.Counters.UnusedNodeCount, 2);
    for (int i = 1; i <= nodes; ++i) {
        const MeshRecord& m = f.s.Mesh(i);
        for (size_t k = 0; k < 6; ++k)
            EXPECT_EQ(m.ShownLoads[k], (*m.SchemeLoads)[6 + k]) << "node " << i;
    }
}
