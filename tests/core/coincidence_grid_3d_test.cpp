#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "core/coincidence_grid_3d.h"
#include "core/geometry_vectors.h"
#include "core/model_store.h"

using namespace kelta;

namespace {

// Exactly representable merge precision, so "exactly t apart" is exact.
constexpr float T = 1.0f / 1024;

void FitExtent(ModelStore& s, const std::vector<TPoint3D>& pts) {
    ResetExtent(s.Header);
    for (const TPoint3D& p : pts)
        IfMinMaxData(s, p);
}

// The items entered, searched one by one in number order.
struct BruteForce {
    std::vector<GridItem> items;
    int32_t LowestNear(const TPoint3D& p, float t, int32_t below = INT32_MAX) const {
        int32_t best = 0;
        for (const GridItem& g : items)
            if (g.Num < below && (!best || g.Num < best) && OdlRec(g.P, p) <= t) best = g.Num;
        return best;
    }
    std::vector<int32_t> AllNear(const TPoint3D& p, float t) const {
        std::vector<int32_t> v;
        for (const GridItem& g : items)
            if (OdlRec(g.P, p) <= t) v.push_back(g.Num);
        std::sort(v.begin(), v.end());
        return v;
    }
};

std::vector<int32_t> AllNear(const XYZGridIndex& g, const TPoint3D& p, float t) {
    std::vector<int32_t> v;
    g.ForEachNear(p, double(t) * 1.00001, [&](const GridItem& it) {
        if (OdlRec(it.P, p) <= t) v.push_back(it.Num);
    });
    std::sort(v.begin(), v.end());
    return v;
}

// Random points in a box, tall columns of points exactly t, just over t and
// just under t apart along Z, partners exactly t and 1.0001 t away along
// each axis and across cell borders, and points outside the box.
std::vector<TPoint3D> Cloud(std::mt19937& rng, float sx, float sy, float sz, const XYZGridIndex& probe) {
    std::uniform_real_distribution<float> ux(0, sx), uy(0, sy), uz(0, sz);
    std::vector<TPoint3D> pts;
    for (int i = 0; i < 800; ++i)
        pts.push_back({ux(rng), uy(rng), uz(rng)});
    for (int col = 0; col < 6; ++col) {
        const float x = ux(rng), y = uy(rng);
        const float step = col % 3 == 0 ? T : (col % 3 == 1 ? T * 1.0001f : T * 0.9999f);
        for (int k = 0; k < 150; ++k)
            pts.push_back({x, y, std::min(sz, k * step)});
    }
    std::uniform_int_distribution<int> axis(0, 2);
    for (int k = 0; k < 400; ++k) {
        TPoint3D p{ux(rng), uy(rng), uz(rng)};
        const int a = axis(rng);
        if (k % 2) {
            // On a cell border of axis a.
            const float at = probe.Min[a] + (probe.CellOf(a, (&p.X)[a]) + 0.5f) * probe.Size[a];
            (&p.X)[a] = at;
        }
        pts.push_back(p);
        TPoint3D q = p;
        (&q.X)[a] += (k % 4 < 2) ? T : T * 1.0001f;
        pts.push_back(q);
        if (k % 5 == 0) pts.push_back(p + TPoint3D(T * 0.57735f, T * 0.57735f, T * 0.57735f));
    }
    pts.push_back({-3 * sx, 0, 0}); // outside the box: the edge cells
    pts.push_back({-3 * sx, T / 2, 0});
    pts.push_back({0, 2 * sy + 1, 5 * sz + 1});
    pts.push_back({0, 2 * sy + 1, 5 * sz + 1 + T});
    return pts;
}

} // namespace

TEST(CoincidenceGrid3D, CellsStayWithinTheLimitAndNeverBelowTwicePrecision) {
    struct Case {
        TPoint3D lo, hi;
        float t;
    };
    const Case cases[] = {
        {{0, 0, 0}, {100, 100, 100}, 0.001f}, // the 100^3 block: capped
        {{0, 0, 0}, {1000, 1000, 0}, 0.001f}, // a flat plate
        {{0, 0, 0}, {0.05f, 0.02f, 0.01f}, 0.001f},
        {{-1e6f, 0, 0}, {1e6f, 1, 1}, 1e-6f}, // long and thin, tiny precision
        {{0, 0, 0}, {0, 0, 0}, 0.001f},       // a single point
    };
    for (const Case& c : cases) {
        ModelStore s;
        s.Settings.SetMergePrecision(c.t);
        FitExtent(s, {c.lo, c.hi});
        XYZGridIndex g;
        g.Init(s);
        const int64_t cells = int64_t(g.Cells[0]) * g.Cells[1] * g.Cells[2];
        EXPECT_LE(cells, XYZGridIndex::MaxCells);
        EXPECT_GE(cells, 8);
        for (int a = 0; a < 3; ++a)
            EXPECT_GE(g.Size[a], 2 * c.t * 0.9999f) << a;
    }
    ModelStore s;
    s.Settings.SetMergePrecision(0.001f);
    FitExtent(s, {{0, 0, 0}, {100, 100, 100}});
    XYZGridIndex g;
    g.Init(s);
    EXPECT_GT(int64_t(g.Cells[0]) * g.Cells[1] * g.Cells[2], XYZGridIndex::MaxCells / 2);
    EXPECT_EQ(g.Cells[0], g.Cells[2]); // a cube gets as many cells along Z as along X
    g.Free();
    EXPECT_FALSE(g.Exists());
    EXPECT_EQ(g.LowestNear({0, 0, 0}, 1), 0);
}

TEST(CoincidenceGrid3D, FindsExactlyWhatBruteForceFinds) {
    std::mt19937 rng(11);
    struct Box {
        float x, y, z;
    };
    // A cube, a tall thin column, a flat plate, a box far larger than its cells allow.
    for (const Box box : {Box{1, 1, 1}, Box{0.02f, 0.02f, 0.5f}, Box{3, 2, 0}, Box{3000, 50, 2000}}) {
        ModelStore s;
        s.Settings.SetMergePrecision(T);
        FitExtent(s, {{0, 0, 0}, {box.x, box.y, box.z}});
        XYZGridIndex probe;
        probe.Init(s);
        const std::vector<TPoint3D> pts = Cloud(rng, box.x, box.y, box.z, probe);
        XYZGridIndex g;
        g.Init(s);
        BruteForce brute;
        // Half entered one by one, in a shuffled order; half at once.
        std::vector<GridItem> many;
        for (size_t k = 0; k < pts.size(); ++k) {
            const GridItem it{int32_t(k + 1), pts[k]};
            brute.items.push_back(it);
            if (k % 2) many.push_back(it);
        }
        g.EnterMany(many);
        std::vector<GridItem> single;
        for (const GridItem& it : brute.items)
            if (it.Num % 2) single.push_back(it);
        std::shuffle(single.begin(), single.end(), rng);
        for (const GridItem& it : single)
            g.Enter(it.P, it.Num);

        int pairs = 0;
        std::uniform_int_distribution<int32_t> below(1, int32_t(pts.size()));
        for (const TPoint3D& p : pts) {
            const std::vector<int32_t> expected = brute.AllNear(p, T);
            ASSERT_EQ(AllNear(g, p, T), expected) << box.x << " " << p.X << " " << p.Y << " " << p.Z;
            ASSERT_EQ(g.LowestNear(p, T), brute.LowestNear(p, T));
            const int32_t b = below(rng);
            ASSERT_EQ(g.LowestNear(p, T, b), brute.LowestNear(p, T, b));
            // A smaller precision, so that cells hold points beyond reach.
            ASSERT_EQ(g.LowestNear(p, T / 3), brute.LowestNear(p, T / 3));
            pairs += expected.size() > 1;
        }
        EXPECT_GT(pairs, 700) << box.x; // the exact-t partners and the columns were found
    }
}

TEST(CoincidenceGrid3D, EntersRemovesAndRenamesAsTheXYGridDoes) {
    // The same random operations on both grids and on a plain list; every
    // answer agrees, including an item entered twice out of order.
    std::mt19937 rng(5);
    ModelStore s;
    s.Settings.SetMergePrecision(T);
    FitExtent(s, {{0, 0, 0}, {0.2f, 0.2f, 0.2f}});
    XYGridIndex xy;
    xy.InitXYMac(s);
    XYZGridIndex xyz;
    xyz.Init(s);
    std::vector<GridItem> listed;
    std::uniform_real_distribution<float> u(0, 0.2f);
    std::uniform_int_distribution<int> op(0, 9);
    // A few spots reused, and partners within and just beyond t of them, so
    // that cells fill up and searches find several items.
    std::vector<TPoint3D> spots;
    for (int k = 0; k < 40; ++k) {
        spots.push_back({u(rng), u(rng), u(rng)});
        spots.push_back(spots.back() + TPoint3D(k % 2 ? T : T * 1.0001f, 0, 0));
        spots.push_back(spots.back() + TPoint3D(0, 0, T / 2));
    }
    std::uniform_int_distribution<size_t> spot(0, spots.size() - 1);
    int32_t next = 1;
    auto pick = [&] { return std::uniform_int_distribution<size_t>(0, listed.size() - 1)(rng); };
    for (int step = 0; step < 6000; ++step) {
        const int what = op(rng);
        if (what < 5 || listed.empty()) {
            const TPoint3D p = what == 0 ? TPoint3D{u(rng), u(rng), u(rng)} : spots[spot(rng)];
            // Now and then an older number again, perhaps already listed there.
            const int32_t n =
                (what == 1 && next > 1) ? std::uniform_int_distribution<int32_t>(1, next - 1)(rng) : next++;
            xy.Enter(p, n);
            xyz.Enter(p, n);
            listed.push_back({n, p});
        } else if (what < 8) {
            const size_t k = pick();
            ASSERT_EQ(xy.Remove(listed[k].P, listed[k].Num), xyz.Remove(listed[k].P, listed[k].Num)) << step;
            listed.erase(listed.begin() + std::ptrdiff_t(k));
        } else {
            const size_t k = pick();
            const int32_t to = next++;
            const bool renamed = xy.Rename(listed[k].P, listed[k].Num, to);
            ASSERT_EQ(xyz.Rename(listed[k].P, listed[k].Num, to), renamed) << step;
            listed[k].Num = to;
        }
        const TPoint3D q = op(rng) < 5 ? spots[spot(rng)] : TPoint3D{u(rng), u(rng), u(rng)};
        const int32_t below = std::uniform_int_distribution<int32_t>(1, next)(rng);
        ASSERT_EQ(xyz.LowestNear(q, T, below), xy.LowestNear(q, T, below)) << step;
        ASSERT_EQ(xyz.LowestNear(q, T / 3), xy.LowestNear(q, T / 3)) << step;
    }
    // Removing what is not listed, or from another cell, fails alike.
    EXPECT_FALSE(xyz.Remove({0.1f, 0.1f, 0.1f}, next + 7));
    EXPECT_FALSE(xyz.Rename({0.1f, 0.1f, 0.1f}, next + 7, 1));
}

TEST(CoincidenceGrid3D, MergeGivesTheSameNodesAndNumbersAsThroughTheXYGrid) {
    // Columns of nodes above each other (one X-Y cell of the old grid), some
    // within the precision of older nodes or of each other, merged through
    // both grids: the same survivors, positions, numbers and element nodes.
    auto build = [](ModelStore& s) {
        s.Settings.SetMergePrecision(0.001f);
        std::mt19937 rng(9);
        std::uniform_int_distribution<int> jitter(-3, 3);
        int n = 0;
        for (int pass = 0; pass < 2; ++pass) // the second pass repeats the first, jittered
            for (int c = 0; c < 4; ++c)
                for (int k = 0; k <= 60; ++k) {
                    const int i = ++n;
                    s.Counters.NN = i;
                    s.NewMesh(i, true);
                    const float d = pass ? jitter(rng) * 0.0004f : 0.0f;
                    s.Mesh(i).Coordinates = {0.5f + c * 0.002f, 0.5f, k * 0.05f + d};
                    s.Mesh(i).NodeRegisters = SetofByte{i % 7};
                }
        for (int e = 1; e <= n - 1; ++e) {
            s.Mesh(e).Type = 2, s.Mesh(e).Order = 1, s.Mesh(e).Nodes = {e, e + 1};
        }
        s.Counters.NE = n - 1;
        FitExtent(s, {{0, 0, 0}, {1, 1, 3}});
        return n;
    };
    ModelStore a, b;
    const int n = build(a);
    build(b);
    const int w1 = n / 2 + 1;
    XYGridIndex xy;
    xy.InitXYMac(a);
    for (int i = 1; i < w1; ++i)
        xy.XYMacMesh(a, i);
    XYZGridIndex xyz;
    xyz.Init(b);
    for (int i = 1; i < w1; ++i)
        xyz.Enter(b.Mesh(i).Coordinates, i);
    const int merged = ScalXYMacGen(a, xy, w1, n, 1, a.Counters.NE);
    EXPECT_GT(merged, 20);
    EXPECT_LT(merged, n / 2);
    EXPECT_EQ(ScalXYMacGen(b, xyz, w1, n, 1, b.Counters.NE), merged);
    ASSERT_EQ(a.Counters.NN, b.Counters.NN);
    for (int i = 1; i <= a.Counters.NN; ++i) {
        EXPECT_EQ(a.Mesh(i).Coordinates, b.Mesh(i).Coordinates) << i;
        EXPECT_EQ(a.Mesh(i).NodeRegisters, b.Mesh(i).NodeRegisters) << i;
        EXPECT_EQ(xy.LowestNear(a.Mesh(i).Coordinates, 0.001f),
                  xyz.LowestNear(b.Mesh(i).Coordinates, 0.001f));
    }
    for (int e = 1; e <= a.Counters.NE; ++e)
        EXPECT_EQ(a.Mesh(e).Nodes, b.Mesh(e).Nodes) << e;
}
