// The markers, the cut and the strip forces of the chart window, and the
// chart's text export. Strip forces are checked against integrals worked out
// by hand.

#include <gtest/gtest.h>

#include "results/chart_markers.h"
#include "results/chart_prepare.h"

namespace kelta {
namespace {

TDataWykres Line(std::vector<float> x, std::vector<float> v) {
    TDataWykres t;
    t.Data[0] = std::move(x);
    t.Data[1] = std::move(v);
    t.IleData = int(t.Data[0].size());
    t.IlWykres = 1;
    t.MinX = *std::min_element(t.Data[0].begin(), t.Data[0].end());
    t.MaxX = *std::max_element(t.Data[0].begin(), t.Data[0].end());
    return t;
}

TEST(ChartMarkers, DragReleaseAndTypedValues) {
    const int W = 800;
    TDataWykres t = Line({0, 1, 2, 3, 4, 5, 6}, {1, 1, 1, 1, 1, 1, 1});
    EXPECT_DOUBLE_EQ(MarkerValue(t, MarkerLeftmost, W), 0);
    EXPECT_DOUBLE_EQ(MarkerValue(t, MarkerRightmost(W), W), 6);
    EXPECT_EQ(MarkerLeftOf(t, 3, W), 405);
    // The left marker dragged against the right one stops 1 pixel left of it.
    MarkerPlaces m{MarkerLeftmost, 300};
    DragMarker(m, false, 150, W);
    DragMarker(m, false, 150, W);
    DragMarker(m, false, 150, W); // not moved: it is no longer left of the right one
    EXPECT_EQ(m.Left, 405);
    ReleaseMarker(m, false, W);
    EXPECT_EQ(m.Left, 299);
    // Both stay within the limits.
    MarkerPlaces r{200, 650};
    DragMarker(r, true, 400, W);
    ReleaseMarker(r, true, W);
    EXPECT_EQ(r.Right, MarkerRightmost(W));
    // A right value typed below the left one goes to the left one; values
    // beyond the chart go to its ends.
    EXPECT_DOUBLE_EQ(TypedMarkerValue(t, true, 1.5, 2.5), 2.5);
    EXPECT_DOUBLE_EQ(TypedMarkerValue(t, true, 9, 2.5), 6);
    EXPECT_DOUBLE_EQ(TypedMarkerValue(t, false, -3, 4), 0);
    EXPECT_DOUBLE_EQ(TypedMarkerValue(t, false, 5, 4), 4);
    // A chart without an x range puts a typed marker at the left end.
    TDataWykres flat = Line({2, 2}, {1, 1});
    EXPECT_EQ(MarkerLeftOf(flat, 2, W), MarkerLeftmost);
}

TEST(ChartMarkers, RangeOfTheMarkers) {
    TDataWykres t = Line({0, 1, 2, 3, 4, 5, 6, 7}, {1, 2, 3, 4, 5, 6, 7, 8});
    struct Row {
        double left, right;
        bool pairs;
        int p, q;
    };
    for (const Row r : {Row{0, 7, false, 1, 8}, Row{2, 5, false, 2, 7}, Row{2.5, 4.5, false, 3, 6},
                        Row{0, 7, true, 1, 8}, Row{2, 5, true, 3, 6}, Row{2.5, 4.5, true, 3, 6},
                        Row{3.5, 3.6, true, 5, 4}, Row{8, 9, false, 0, 0}, Row{-2, -1, false, 0, 0}}) {
        const MarkerRange m = RangeOfMarkers(t, r.left, r.right, r.pairs);
        EXPECT_EQ(m.P, r.p) << r.left << " " << r.right << " " << r.pairs;
        EXPECT_EQ(m.Q, r.q) << r.left << " " << r.right << " " << r.pairs;
        if (r.pairs && !m.Empty()) {
            EXPECT_EQ(m.P % 2, 1); // a pair's first point
            EXPECT_EQ(m.Q % 2, 0); // a pair's second point
        }
    }
}

// The cut keeps whole pairs, markers at the ends change nothing, and the
// chart as first made comes back after two cuts.
TEST(ChartMarkers, CutAndInitialChart) {
    TDataWykres data = Line({0, 1, 1, 2, 2, 3, 3, 4}, {1, 2, 2, 3, 3, 4, 4, 5});
    data.NumEl = {0, 11, 11, 12, 12, 13, 13, 14, 14};
    TDataWykres copy;
    KopiujWykres(data, copy, false);
    TDataWykres same = data;
    ASSERT_TRUE(CutChart(same, 0, 4, true));
    EXPECT_EQ(same.Data[0], data.Data[0]);

    ASSERT_TRUE(CutChart(data, 1.5, 4, true));
    EXPECT_EQ(data.Data[0], (std::vector<float>{1, 2, 2, 3, 3, 4}));
    EXPECT_EQ(data.NumEl, (std::vector<int32_t>{0, 12, 12, 13, 13, 14, 14}));
    ASSERT_TRUE(CutChart(data, 0, 2.2, true));
    EXPECT_EQ(data.Data[0], (std::vector<float>{1, 2, 2, 3}));
    EXPECT_EQ(data.IleData, 4);
    EXPECT_FALSE(CutChart(data, 9, 10, true)); // no point there: nothing changes
    EXPECT_EQ(data.IleData, 4);

    KopiujWykres(data, copy, true);
    EXPECT_EQ(data.Data[0], (std::vector<float>{0, 1, 1, 2, 2, 3, 3, 4}));
    EXPECT_EQ(data.Data[1], (std::vector<float>{1, 2, 2, 3, 3, 4, 4, 5}));
    EXPECT_EQ(data.IleData, 8);
    EXPECT_NE(data.Data[1].data(), copy.Data[1].data());
}

std::optional<double> Thickness(int element) {
    return element == 2 ? 0.3 : 0.2;
}

TEST(ChartMarkers, StripForcesAgainstHandIntegrals) {
    const double s = 150, h = 2.0, t = 0.25;
    // A constant stress between markers 2 m apart: N = 2 s, M = 0.
    {
        std::vector<float> x, v;
        for (int i = 0; i <= 40; ++i) {
            x.push_back(float(i) * 0.1f);
            v.push_back(float(s));
        }
        const StripForces f = StripForcesOf(Line(x, v), 1.0, 3.0, false, nullptr);
        ASSERT_TRUE(f.Computed);
        EXPECT_NEAR(f.N, (3.1 - 0.9) * s, 1e-3); // one point beyond each marker
        EXPECT_NEAR(f.M, 0, 1e-3);
        EXPECT_NEAR(StripForcesOf(Line({0, 1, 2}, {float(s), float(s), float(s)}), 0, 2, false, nullptr).N, 2 * s,
                    1e-9);
    }
    // A stress linear from -s to +s over the height h: N = 0 and
    // M = -s h^2 / 6 per unit thickness (lever c - x), within 1e-5 with
    // 1,001 points.
    {
        std::vector<float> x, v;
        for (int i = 0; i <= 1000; ++i) {
            const double xi = h * i / 1000;
            x.push_back(float(xi));
            v.push_back(float(-s + 2 * s * xi / h));
        }
        const StripForces f = StripForcesOf(Line(x, v), 0, h, false, nullptr);
        ASSERT_TRUE(f.Computed);
        EXPECT_NEAR(f.N, 0, 1e-3);
        EXPECT_NEAR(f.M, -s * h * h / 6, 1e-5 * s * h * h / 6);
    }
    // The same in two elements of thickness t, whatever the order of each
    // pair's points: M = -s t h^2 / 6.
    {
        TDataWykres e = Line({0, float(h / 2), float(h), float(h / 2)}, {float(-s), 0, float(s), 0});
        e.NumEl = {0, 1, 1, 3, 3};
        const StripForces f = StripForcesOf(e, 0, h, true, [t](int) { return std::optional<double>(t); });
        ASSERT_TRUE(f.Computed);
        EXPECT_NEAR(f.N, 0, 1e-9);
        EXPECT_NEAR(f.M, -s * t * h * h / 6, 1e-6);
        EXPECT_NEAR(f.Centroid, h / 2, 1e-9);
    }
    // Two pairs of lengths 1 and 2 under a constant stress: N = 3 s t, also
    // with one pair reversed, whatever the markers' places.
    for (bool reversed : {false, true}) {
        TDataWykres e = reversed ? Line({0, 1, 3, 1}, {float(s), float(s), float(s), float(s)})
                                 : Line({0, 1, 1, 3}, {float(s), float(s), float(s), float(s)});
        e.NumEl = {0, 1, 1, 3, 3};
        const StripForces f = StripForcesOf(e, 0.5, 2.5, true, [t](int) { return std::optional<double>(t); });
        ASSERT_TRUE(f.Computed);
        EXPECT_NEAR(f.N, 3 * s * t, 1e-6) << reversed;
        EXPECT_NEAR(f.M, 0, 1e-6) << reversed;
    }
    // The centroid of two segments of unequal thickness: (1 x 0.2 x 0.5 +
    // 2 x 0.3 x 2) / (1 x 0.2 + 2 x 0.3) = 1.625.
    {
        TDataWykres e = Line({0, 1, 1, 3}, {1, 1, 1, 1});
        e.NumEl = {0, 1, 1, 2, 2};
        const StripForces f = StripForcesOf(e, 0, 3, true, Thickness);
        EXPECT_NEAR(f.Centroid, 1.625, 1e-9);
        EXPECT_NEAR(f.N, 0.2 + 0.6, 1e-6);
    }
    // A thickness that does not parse computes nothing.
    TDataWykres e = Line({0, 1}, {1, 1});
    e.NumEl = {0, 5, 5};
    EXPECT_FALSE(StripForcesOf(e, 0, 1, true, [](int) { return std::optional<double>(); }).Computed);
}

TEST(ChartMarkers, StripForceTexts) {
    StripForces f;
    f.N = 12.5;
    f.M = -3.25;
    const StripForceTexts sigma = StripForceReport(f, 7, QStringLiteral("kN"), QStringLiteral("m "), false, 0);
    EXPECT_EQ(sigma.M, QStringLiteral("M = -3,25kNm/m"));
    EXPECT_EQ(sigma.N, QStringLiteral("N = 12,5kN/m"));
    const StripForceTexts tau = StripForceReport(f, 11, QStringLiteral("kN"), QStringLiteral("m "), true, 1);
    EXPECT_EQ(tau.M, QStringLiteral("M = 0.0"));
    EXPECT_EQ(tau.N, QStringLiteral("T = 12,5kN/m"));
    EXPECT_EQ(tau.Note, QStringLiteral("You have calculated resultant forces in string of a wall, of the whole graph."));
}

TEST(ChartMarkers, TextExportBytes) {
    TDataWykres t = Line({0, 0.5f}, {1.5f, -0.001953125f});
    t.Data[2] = {100, 0};
    t.IlWykres = 2;
    const QByteArray expected = "     0.00000    1.50000000E+0000    1.00000000E+0002   \r\n"
                                "     0.50000   -1.95312500E-0003    0.00000000E+0000   \r\n";
    EXPECT_EQ(ChartText(t), expected);
    // An x that F(12,5) cannot give back is written with its digits: a time
    // of 0.0015625 s, and a distance of 1E+12 beyond the 12 columns.
    t = Line({0.0015625f, 1e12f}, {1, 2});
    const QList<QByteArray> lines = ChartText(t).split('\n');
    EXPECT_EQ(float(lines[0].simplified().split(' ')[0].toDouble()), 0.0015625f) << lines[0].constData();
    EXPECT_EQ(float(lines[1].simplified().split(' ')[0].toDouble()), 1e12f) << lines[1].constData();
}

} // namespace
} // namespace kelta
