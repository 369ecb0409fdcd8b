// The preparation of a chart for drawing: trimming, ranges, the value step
// and the grid's levels, checked against values worked out by hand.

#include <gtest/gtest.h>

#include "results/chart_prepare.h"

namespace kelta {
namespace {

TDataWykres Chart(std::vector<float> x, std::vector<std::vector<float>> series) {
    TDataWykres t;
    t.Data[0] = std::move(x);
    t.IleData = int(t.Data[0].size());
    t.IlWykres = int(series.size());
    for (size_t k = 0; k < series.size(); ++k)
        t.Data[k + 1] = std::move(series[k]);
    return t;
}

TEST(ChartPreparation, StepOfTheLargestMagnitude) {
    struct Row {
        double F, step;
    };
    for (const Row r : {Row{345.6, 100}, Row{0.045, 0.01}, Row{0, 1}, Row{1000, 1000}, Row{999.99, 100},
                        Row{-2.7, 1}, Row{1e-12, 1e-12}})
        EXPECT_DOUBLE_EQ(ChartStep(r.F), r.step) << r.F;
}

// The rounded range, the extremes shown in the corners and the levels of
// the grid for the three sign cases.
TEST(ChartPreparation, RangeAndGridLevels) {
    struct Row {
        float lo, hi;
        float minY, maxY;
        int levels;
    };
    for (const Row r : {Row{-12, 345, -100, 400, 6}, Row{0.5f, 3.2f, 0, 4, 9}, Row{-0.3f, -2.7f, -3, 0, 7}}) {
        TDataWykres t = Chart({0, 1, 2, 3}, {{r.lo, 1.0f * r.lo, r.hi, r.hi}});
        ASSERT_EQ(PrepareChart(t, {}), ChartPreparation::Draw);
        EXPECT_FLOAT_EQ(t.MinY, r.minY) << r.lo;
        EXPECT_FLOAT_EQ(t.MaxY, r.maxY) << r.lo;
        EXPECT_EQ(t.YPodzial, r.levels) << r.lo;
        EXPECT_FLOAT_EQ(t.MinYF, std::min(r.lo, r.hi));
        EXPECT_FLOAT_EQ(t.MaxYF, std::max(r.lo, r.hi));
        EXPECT_FLOAT_EQ(t.MinX, 0);
        EXPECT_FLOAT_EQ(t.MaxX, 3);
    }
}

// Leading points without a value go; a section chart then starts again at
// x = 0, while a spectrum keeps its periods.
TEST(ChartPreparation, LeadingZerosDroppedAbscissaByKind) {
    for (ChartAbscissa kind : {ChartAbscissa::Distance, ChartAbscissa::Kept}) {
        TDataWykres t = Chart({0.05f, 0.1f, 0.15f, 0.2f, 0.25f, 0.3f, 0.35f, 0.4f},
                              {{0, 0, 0, 0, 0, 2, 3, 4}, {0, 0, 0, 0, 0, 1, 1, 1}});
        t.XKind = kind;
        ASSERT_EQ(PrepareChart(t, {}), ChartPreparation::Draw);
        EXPECT_EQ(t.IleData, 3);
        EXPECT_EQ(t.ende, 3);
        ASSERT_EQ(t.Data[2].size(), 3u);
        EXPECT_FLOAT_EQ(t.At(1, 1), 2);
        if (kind == ChartAbscissa::Distance) {
            EXPECT_FLOAT_EQ(t.At(0, 1), 0);
            EXPECT_NEAR(t.MaxX, 0.1f, 1e-6);
        } else {
            EXPECT_FLOAT_EQ(t.At(0, 1), 0.3f);
            EXPECT_FLOAT_EQ(t.MinX, 0.3f);
            EXPECT_FLOAT_EQ(t.MaxX, 0.4f);
        }
    }
}

TEST(ChartPreparation, TrailingZerosAndLoneGapOfTheFirstSeries) {
    TDataWykres t = Chart({0, 1, 2, 3, 4, 5, 6}, {{1, 0, 3, 0, 0, 5, 0}, {9, 0, 9, 0, 0, 9, 0}});
    ASSERT_EQ(PrepareChart(t, {}), ChartPreparation::Draw);
    EXPECT_EQ(t.IleData, 6); // the last point has no value in any series
    EXPECT_FLOAT_EQ(t.At(1, 2), 2); // a lone gap takes its neighbours' mean
    EXPECT_FLOAT_EQ(t.At(1, 4), 0); // two zeros in a row stay
    EXPECT_FLOAT_EQ(t.At(2, 2), 0); // other series stay as they are
}

TEST(ChartPreparation, NothingToShow) {
    TDataWykres zeros = Chart({0, 1, 2}, {{0, 0, 0}});
    EXPECT_EQ(PrepareChart(zeros, {}), ChartPreparation::Close);
    // Only the last point has a value: nothing before it, the window closes.
    TDataWykres last = Chart({0, 1, 2}, {{0, 0, 5}});
    EXPECT_EQ(PrepareChart(last, {}), ChartPreparation::Close);
    // One point left after the trailing zeros: nothing is drawn.
    TDataWykres one = Chart({0, 1, 2}, {{5, 0, 0}});
    EXPECT_EQ(PrepareChart(one, {}), ChartPreparation::NoDraw);
    // Charts over schemes are not trimmed: a zero scheme stays in place.
    TDataWykres schemes = Chart({0, 0.5f, 1}, {{0, 0, 0}});
    ChartPreparationMode m;
    m.PoSchematach = true;
    EXPECT_EQ(PrepareChart(schemes, m), ChartPreparation::Draw);
    EXPECT_EQ(schemes.IleData, 3);
    EXPECT_GT(schemes.MaxY, schemes.MinY);
}

// A chart by elements keeps its pairs, starts at 0 and runs left to right.
TEST(ChartPreparation, ElementPairsReversedAndRebased) {
    TDataWykres t = Chart({5, 4, 4, 3, 3, 2}, {{1, 2, 2, 3, 3, 4}});
    t.NumEl = {0, 7, 7, 8, 8, 9, 9};
    ChartPreparationMode m;
    m.ElementPairs = true;
    ASSERT_EQ(PrepareChart(t, m), ChartPreparation::Draw);
    EXPECT_EQ(t.Data[0], (std::vector<float>{0, 1, 1, 2, 2, 3}));
    EXPECT_EQ(t.Data[1], (std::vector<float>{4, 3, 3, 2, 2, 1}));
    EXPECT_EQ(t.NumEl, (std::vector<int32_t>{0, 9, 9, 8, 8, 7, 7}));
}

} // namespace
} // namespace kelta
