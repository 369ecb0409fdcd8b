// The painter's order: buckets of eye distance drawn far to near, element
// numbers ascending within a bucket.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "core/model_store.h"
#include "solidview/depth_order.h"
#include "view/raster.h"
#include "view/view_state.h"

namespace kelta {
namespace {

// Elements 1..n with their drawn centres on the z axis at the given heights:
// the eye sits at z = 1000 above the box centre (the origin), so a centre at
// height z lies 1000 - z from the eye.
void Elements(ModelStore& s, const std::vector<float>& heights) {
    for (size_t i = 0; i < heights.size(); ++i) {
        const int e = int(i) + 1;
        if (!s.HasMeshRecord(e)) s.NewMesh(e, false);
        s.Mesh(e).DrawnCentre = {0, 0, heights[i]};
    }
    s.Counters.NE = int(heights.size());
    s.Settings.ShownElementCount = int(heights.size());
}

std::vector<int> Order(ModelStore& s) {
    std::vector<int> o;
    for (int k = 1; k <= s.Counters.NE; ++k)
        o.push_back(s.Mesh(k).DrawOrder);
    return o;
}

TEST(DepthOrder, Cases) {
    struct Row {
        const char* name;
        std::vector<float> heights;
        float precision;
        std::vector<int> order;
    };
    const Row rows[] = {
        // Far (low) to near (high).
        {"plain", {0, 10, -10, 5}, 0.001f, {3, 1, 4, 2}},
        // Equal distances: one bucket of the precision's width, number order.
        {"all equal", {5, 5, 5}, 0.001f, {1, 2, 3}},
        // Equal distances and precision 0: one bucket, not 0 / 0.
        {"all equal, precision 0", {5, 5, 5}, 0, {1, 2, 3}},
        // 1, 2 and 3 share the far bucket of width 10 / 4 (distances 1000,
        // 999 and 999.8): ascending numbers though 3 is farther than 2.
        {"same bucket", {0, 1, 0.2f, 10}, 0.001f, {1, 2, 3, 4}},
        // A wide precision puts everything in one bucket.
        {"wide precision", {0, 10, -10, 5}, 100, {1, 2, 3, 4}},
        // The farthest lands in the last bucket (drawn first), the nearest in
        // the first (drawn last).
        {"extremes", {3, -7, 8, 0}, 0, {2, 4, 1, 3}},
    };
    for (const Row& r : rows) {
        ModelStore s;
        Elements(s, r.heights);
        s.Settings.SetMergePrecision(r.precision);
        ViewState view(s);
        DepthOrderScratch scratch;
        UstawKolejnoscElementow(s, view, scratch);
        EXPECT_EQ(Order(s), r.order) << r.name;
        const auto [lo, hi] = std::minmax_element(r.heights.begin(), r.heights.end());
        EXPECT_FLOAT_EQ(s.Counters.DepthNear, 1000 - *hi) << r.name;
        EXPECT_FLOAT_EQ(s.Counters.DepthFar, 1000 - *lo) << r.name;
        EXPECT_FLOAT_EQ(s.Mesh(1).EyeDistance, 1000 - r.heights[0]) << r.name;
    }
}

TEST(DepthOrder, NothingChangesWithoutShownElements) {
    ModelStore s;
    Elements(s, {1, 2, 3});
    s.Settings.ShownElementCount = 0;
    for (int e = 1; e <= 3; ++e) {
        s.Mesh(e).DrawOrder = 7;
        s.Mesh(e).EyeDistance = 9;
    }
    s.Counters.DepthNear = 4;
    s.Counters.DepthFar = 5;
    ViewState view(s);
    DepthOrderScratch scratch;
    UstawKolejnoscElementow(s, view, scratch);
    for (int e = 1; e <= 3; ++e) {
        EXPECT_EQ(s.Mesh(e).DrawOrder, 7);
        EXPECT_EQ(s.Mesh(e).EyeDistance, 9);
    }
    EXPECT_EQ(s.Counters.DepthNear, 4);
    EXPECT_EQ(s.Counters.DepthFar, 5);
}

// 10,000 elements scattered in a turned view: every element is drawn once,
// and the order runs far to near: an element drawn later is never farther
// from the eye than one drawn earlier by more than the sorting's resolution
// (the finer of the depth range over the element count and the merge
// precision), and near and far are the extreme eye distances.
TEST(DepthOrder, RandomElementsAreDrawnFarToNear) {
    ModelStore s;
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> coord(-50, 50);
    const int NE = 10000;
    for (int e = 1; e <= NE; ++e) {
        s.NewMesh(e, false);
        s.Mesh(e).DrawnCentre = {coord(rng), coord(rng), coord(rng)};
    }
    s.Counters.NE = s.Settings.ShownElementCount = NE;
    s.Settings.SetMergePrecision(0.001f);
    s.Settings.ViewAxis1 = {0.8f, 0.6f, 0};
    s.Settings.ViewAxis2 = {-0.6f, 0.8f, 0};
    s.Settings.EyeOffset = {3, -2, 400};
    ViewState view(s);
    DepthOrderScratch scratch;
    UstawKolejnoscElementow(s, view, scratch);

    // The eye sits at the box centre moved by the eye offset, in the turned
    // frame; each element's distance is that of its turned centre.
    std::vector<double> d(NE + 1);
    double lo = 1e300, hi = 0;
    for (int e = 1; e <= NE; ++e) {
        const TPoint3D q = view.MRotRec(s.Mesh(e).DrawnCentre);
        const TPoint3D c = (s.Header.ExtentMin + s.Header.ExtentMax) * 0.5 + s.Settings.EyeOffset;
        const TPoint3D v = c - q;
        d[size_t(e)] = std::sqrt(double(v.X) * v.X + double(v.Y) * v.Y + double(v.Z) * v.Z);
        lo = std::min(lo, d[size_t(e)]);
        hi = std::max(hi, d[size_t(e)]);
    }
    const std::vector<int> order = Order(s);
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    for (int e = 1; e <= NE; ++e)
        ASSERT_EQ(sorted[size_t(e - 1)], e) << "each element drawn once";
    const double resolution = std::max((hi - lo) / NE, double(s.Settings.MergePrecision));
    double nearestSoFar = 1e300;
    int inversions = 0;
    for (int e : order) {
        if (d[size_t(e)] > nearestSoFar + resolution * 1.001) ++inversions;
        nearestSoFar = std::min(nearestSoFar, d[size_t(e)]);
    }
    EXPECT_EQ(inversions, 0);
    // Far first: the first drawn lies within the resolution of the farthest.
    EXPECT_GE(d[size_t(order.front())], hi - resolution * 1.001);
    EXPECT_LE(d[size_t(order.back())], lo + resolution * 1.001);
    EXPECT_NEAR(s.Counters.DepthNear, lo, 1e-3);
    EXPECT_NEAR(s.Counters.DepthFar, hi, 1e-3);
}

} // namespace
} // namespace kelta
