// A section chart sampled along a drawn line keeps the whole line on its
// axis: the ends that fell a few pixels off the painted map (a node's mark,
// the mesh's outline) cut the curve, never the line's length.

#include <gtest/gtest.h>

#include "results/chart_prepare.h"

namespace kelta {
namespace {

TEST(SectionAxis, TheAxisSpansTheDrawnLineWhenItsEndsFallOffTheMap) {
    // 5.78 m drawn over 289 pixels: one sample every 0.02 m; the first two
    // and the last three samples lie off the map.
    TDataWykres t;
    const int n = 290;
    for (int i = 1; i <= n; ++i) {
        t.Data[0].push_back(float((i - 1) * 0.02));
        t.Data[1].push_back(i <= 2 || i > n - 3 ? 0.0f : 10.0f + float(i) * 0.1f);
    }
    t.IleData = n;
    t.IlWykres = 1;
    t.XKind = ChartAbscissa::Distance;
    t.MapFirst = 3;
    t.MapLast = n - 3;
    ASSERT_EQ(PrepareChart(t, {}), ChartPreparation::Draw);
    EXPECT_EQ(t.IleData, n - 5);            // the curve: the points on the map
    EXPECT_FLOAT_EQ(t.At(0, 1), 0.04f);     // at their distance from the start
    EXPECT_FLOAT_EQ(t.MinX, 0.0f);          // the axis: the whole line
    EXPECT_NEAR(t.MaxX, 5.78f, 1e-5);
}

} // namespace
} // namespace kelta
