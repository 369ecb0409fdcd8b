// The chart's figures from the pure layout function, against positions
// computed here from the drawing rules, and the column merging of long
// series against the unmerged picture.

#include <gtest/gtest.h>

#include <QPainter>
#include <functional>
#include <limits>
#include <map>
#include <random>

#include "core/numbers.h"
#include "results/chart_figures.h"
#include "results/chart_prepare.h"
#include "results/ui/chart_panels.h"
#include "view/gui_app.h"
#include "view/mesh_fixture.h"

namespace kelta {
namespace {

// Every character 6 pixels wide.
int FixedWidth(const QString& s, ChartFont) {
    return 6 * int(s.size());
}

TDataWykres Prepared(int n, const std::function<float(int)>& value, int series = 1) {
    TDataWykres t;
    t.IleData = n;
    t.IlWykres = series;
    for (int i = 1; i <= n; ++i) {
        t.Data[0].push_back(float(i - 1));
        for (int k = 1; k <= series; ++k)
            t.Data[size_t(k)].push_back(value(i) * float(k));
    }
    ChartPreparationMode m;
    m.PoSchematach = true; // keep every point as given
    EXPECT_EQ(PrepareChart(t, m), ChartPreparation::Draw);
    return t;
}

std::vector<const ChartFigure*> Of(const ChartPicture& p, ChartFigure::Kind kind, QRgb pen) {
    std::vector<const ChartFigure*> out;
    for (const ChartFigure& f : p.Figures)
        if (f.What == kind && f.Pen == pen) out.push_back(&f);
    return out;
}

const ChartFigure* TextStarting(const ChartPicture& p, const QString& start) {
    for (const ChartFigure& f : p.Figures)
        if (f.What == ChartFigure::Kind::Text && f.Text.startsWith(start)) return &f;
    return nullptr;
}

TEST(ChartFigures, GridAxisLabelsAndExtremes) {
    const int W = 800, H = 600;
    TDataWykres t = Prepared(11, [](int i) { return float(i * i) - 30; }); // -29 .. 91
    ASSERT_EQ(t.YPodzial, 14); // -30 .. 100 in steps of 10
    ChartStyle st;
    st.Grid = 0xFF123456u;
    st.Axes = 0xFF000001u;
    const ChartPicture p = ChartFigures(t, W, H, st, FixedWidth);
    // Dashed grid: YPodzial - 1 horizontal lines and 10 vertical ones.
    const auto grid = Of(p, ChartFigure::Kind::Line, st.Grid);
    ASSERT_EQ(grid.size(), size_t(t.YPodzial - 1 + 10));
    for (int j = 1; j <= t.YPodzial - 1; ++j) {
        const ChartFigure& g = *grid[size_t(j - 1)];
        const int y = H - j * (H - 200) / (t.YPodzial - 1) - 100;
        EXPECT_EQ(g.A, QPoint(95, y));
        EXPECT_EQ(g.B, QPoint(W - 100, y));
        EXPECT_TRUE(g.Dashed);
    }
    for (int i = 1; i <= 10; ++i) {
        const ChartFigure& g = *grid[size_t(t.YPodzial - 2 + i)];
        const int x = int(num::Round(i * 0.1 * (W - 200))) + 100;
        EXPECT_EQ(g.A, QPoint(x, H - 95));
        EXPECT_EQ(g.B, QPoint(x, 100));
    }
    // Value labels right-aligned at x = 93, 10 pixels above their level.
    for (int j = 1; j <= t.YPodzial; ++j) {
        const double v = t.MinY + (j - 1) * double(t.MaxY - t.MinY) / (t.YPodzial - 1);
        const QString s = num::FormatExpComma(std::fabs(v) < 1e-7 ? 0.0 : v, 3, 2);
        const int y = H - (j - 1) * (H - 200) / (t.YPodzial - 1) - 110;
        bool found = false;
        for (const ChartFigure& f : p.Figures)
            found |= f.What == ChartFigure::Kind::Text && f.Text == s && f.A == QPoint(93 - 6 * int(s.size()), y);
        EXPECT_TRUE(found) << s.toStdString();
    }
    // Abscissa labels every tenth of the plot width.
    for (int i = 0; i <= 10; ++i) {
        const QString s = num::FormatGeneralComma(i * 0.1 * 10, 3);
        bool found = false;
        for (const ChartFigure& f : p.Figures)
            found |= f.What == ChartFigure::Kind::Text && f.Text == s &&
                     f.A == QPoint(int(num::Round(i * 0.1 * 600)) + 100, H - 80);
        EXPECT_TRUE(found) << s.toStdString();
    }
    const ChartFigure* max = TextStarting(p, QStringLiteral("Max = "));
    const ChartFigure* min = TextStarting(p, QStringLiteral("Min = "));
    ASSERT_TRUE(max && min);
    EXPECT_EQ(max->Text, QStringLiteral("Max = 91"));
    EXPECT_EQ(min->Text, QStringLiteral("Min = -29"));
    EXPECT_EQ(max->A, QPoint(W - 150, 20));
    EXPECT_EQ(min->A, QPoint(W - 150, 40));
}

// Points 4, 8, ..., 60 of 60 get a hatching line; with 50 points every
// point from the second on.
TEST(ChartFigures, HatchingEveryFourthPointOfLongCharts) {
    const int W = 800, H = 600;
    for (const auto& [n, expected] : {std::pair{60, 15}, std::pair{50, 49}}) {
        TDataWykres t = Prepared(n, [](int i) { return float(i % 7) + 1; });
        ChartStyle st;
        st.Hatching = true;
        st.Series = 0xFFAA0000u;
        const ChartPicture p = ChartFigures(t, W, H, st, FixedWidth);
        const auto lines = Of(p, ChartFigure::Kind::Line, st.Series);
        ASSERT_EQ(int(lines.size()), expected) << n;
        std::vector<int> xs;
        for (int i = 2; i <= n; ++i)
            if (n < 51 || i % 4 == 0) xs.push_back((i - 1) * (W - 200) / (n - 1) + 100);
        for (size_t k = 0; k < lines.size(); ++k) {
            EXPECT_EQ(lines[k]->A.x(), xs[k]);
            EXPECT_EQ(lines[k]->B.x(), xs[k]);
        }
    }
}

TEST(ChartFigures, BarsOfThreeSeriesSideBySide) {
    const int W = 800, H = 600, n = 5;
    TDataWykres t = Prepared(n, [](int i) { return float(i); }, 3);
    t.WykresTypu = Slupkowy;
    const ChartPicture p = ChartFigures(t, W, H, {}, FixedWidth);
    const int b = std::min((W - 200) / (n - 1), 10);
    const int y0 = ChartPixelY(t, 0, H);
    int bars = 0;
    for (const ChartFigure& f : p.Figures) {
        if (f.What != ChartFigure::Kind::Rectangle) continue;
        const int k = bars / (n - 1) + 1, i = bars % (n - 1) + 1;
        const int x = (i - 1) * (W - 200) / (n - 1) + (k - 1) * (b + 5) + 100;
        EXPECT_EQ(f.A, QPoint(x, y0));
        EXPECT_EQ(f.B, QPoint(x + b, ChartPixelY(t, float(i * k), H)));
        EXPECT_EQ(f.Pen, ChartSeriesColour(k, 3, 0));
        ++bars;
    }
    EXPECT_EQ(bars, 3 * (n - 1));
}

// A window narrower than twice the values font writes every value; charts
// without an x or a value range draw their axes and texts only.
TEST(ChartFigures, DegenerateWindowsAndRanges) {
    TDataWykres t = Prepared(30, [](int i) { return float(i); });
    ChartStyle st;
    st.Values = true;
    st.ValuesFontSize = 100;
    int values = 0;
    for (const ChartFigure& f : ChartFigures(t, 150, 150, st, FixedWidth).Figures)
        values += f.What == ChartFigure::Kind::Text && f.Rotation != 0;
    EXPECT_EQ(values, 30);
    st.ValuesFontSize = 0; // counts as 10: 400 / 10 values fit, every point
    values = 0;
    for (const ChartFigure& f : ChartFigures(t, 800, 600, st, FixedWidth).Figures)
        values += f.What == ChartFigure::Kind::Text && f.Rotation != 0;
    EXPECT_EQ(values, 30);

    TDataWykres flat = t;
    flat.MaxX = flat.MinX = 3;
    const ChartPicture p = ChartFigures(flat, 800, 600, st, FixedWidth);
    for (const ChartFigure& f : p.Figures)
        EXPECT_NE(f.What, ChartFigure::Kind::Polyline);
    EXPECT_TRUE(TextStarting(p, QStringLiteral("Max = ")));
}

// The pixel of a value rounds as num::Round does (halves to the even
// neighbour, a value that is not a number to 0, one far off the chart as
// far off), though the chart maps a long series without its library call.
TEST(ChartFigures, PixelsRoundLikeTheNumberRounding) {
    TDataWykres t;
    t.MinX = 0;
    t.MaxX = 600;
    t.MinY = -200;
    t.MaxY = 200;
    const int W = 800, H = 600; // one pixel a unit on both axes
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (double v : {0.0, 0.5, 1.5, 2.5, -0.5, -1.5, -2.5, 199.5, 200.5, 0.49999999999999994, 1e-300, 3e9, -3e9,
                     1e300, -1e300, nan}) {
        SCOPED_TRACE(v);
        EXPECT_EQ(ChartPixelX(t, v, W), int(num::Round((v - 0.0) / 600.0 * 600)) + 100);
        EXPECT_EQ(ChartPixelY(t, v, H), H - int(num::Round((v + 200.0) * (400.0 / 400.0))) - 100);
    }
    EXPECT_EQ(ChartPixelX(t, 2.5, W), 102);
    EXPECT_EQ(ChartPixelX(t, 3.5, W), 104);
    EXPECT_EQ(ChartPixelY(t, -197.5, H), 600 - 2 - 100);
    // A flat axis puts every point on the margin.
    t.MaxY = t.MinY;
    EXPECT_EQ(ChartPixelY(t, 5, H), H - 100);
}

// A series of far more points than pixels is drawn through one span a
// column: the picture is the same as through every point.
TEST(ChartFigures, MergedColumnsPaintTheSamePixels) {
    test::EnsureGuiApp();
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> d(-1, 1);
    std::vector<float> values(20000);
    for (float& v : values)
        v = d(rng);
    TDataWykres t = Prepared(int(values.size()), [&values](int i) { return values[size_t(i - 1)]; });
    const int W = 700, H = 400;
    const ChartPicture merged = ChartFigures(t, W, H, {}, FixedWidth);
    ChartPicture full = merged;
    for (ChartFigure& f : full.Figures)
        if (f.What == ChartFigure::Kind::Polyline) {
            f.Points.clear();
            for (int i = 1; i <= t.IleData; ++i)
                f.Points.push_back(QPoint(ChartPixelX(t, t.At(0, i), W), ChartPixelY(t, t.At(1, i), H)));
            EXPECT_LT(size_t(5 * (W - 200 + 1)), f.Points.size());
        }
    size_t mergedPoints = 0;
    for (const ChartFigure& f : merged.Figures)
        if (f.What == ChartFigure::Kind::Polyline) mergedPoints = f.Points.size();
    EXPECT_LE(mergedPoints, size_t(5 * (W - 200 + 1)));
    auto paint = [&](const ChartPicture& p) {
        QImage img(W, H, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter painter(&img);
        PaintChartFigures(painter, p.Figures, DefaultChartFonts());
        return img;
    };
    EXPECT_EQ(paint(merged), paint(full));
    // And the same as every segment of the whole series drawn plainly, one
    // figure after the other.
    QImage plain(W, H, QImage::Format_RGB32);
    plain.fill(Qt::white);
    {
        QPainter painter(&plain);
        for (const ChartFigure& f : full.Figures) {
            if (f.What != ChartFigure::Kind::Polyline) {
                PaintChartFigures(painter, {f}, DefaultChartFonts());
                continue;
            }
            QPen pen{QColor::fromRgb(f.Pen)};
            pen.setWidth(f.Width);
            painter.setPen(pen);
            for (size_t i = 1; i < f.Points.size(); ++i) painter.drawLine(f.Points[i - 1], f.Points[i]);
        }
    }
    EXPECT_EQ(paint(merged), plain);
}

// Each series is decimated as it is built: every pixel column keeps the
// least and greatest y of all the series' points on it, the series starts and
// ends at its own first and last point, and a column of few points keeps
// them all. Series of many points a column, of a few, and of steps.
TEST(ChartFigures, DecimatedSeriesKeepEachColumnsExtremes) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> d(-1, 1);
    const std::function<float(int)> shapes[] = {
        [&](int) { return d(rng); },                                  // noise, ~30 points a column
        [](int i) { return float(std::sin(i * 0.01) * 50 + i % 3); }, // a wave with ripples
        [](int i) { return float((i / 700) % 2); },                   // steps
    };
    const int counts[] = {15000, 15000, 1200};
    const int W = 700, H = 400;
    for (int c = 0; c < 3; ++c) {
        SCOPED_TRACE(c);
        TDataWykres t = Prepared(counts[c], shapes[c], 2);
        const ChartPicture pic = ChartFigures(t, W, H, {}, FixedWidth);
        int k = 0;
        for (const ChartFigure& f : pic.Figures) {
            if (f.What != ChartFigure::Kind::Polyline) continue;
            ++k;
            std::map<int, std::pair<int, int>> full, kept;
            auto add = [](std::map<int, std::pair<int, int>>& m, QPoint p) {
                auto [it, fresh] = m.try_emplace(p.x(), p.y(), p.y());
                it->second.first = std::min(it->second.first, p.y());
                it->second.second = std::max(it->second.second, p.y());
            };
            std::vector<QPoint> points;
            for (int i = 1; i <= t.IleData; ++i)
                points.push_back(QPoint(ChartPixelX(t, t.At(0, i), W), ChartPixelY(t, t.At(k, i), H)));
            for (QPoint p : points)
                add(full, p);
            for (QPoint p : f.Points)
                add(kept, p);
            EXPECT_EQ(kept, full);
            ASSERT_FALSE(f.Points.empty());
            EXPECT_EQ(f.Points.front(), points.front());
            EXPECT_EQ(f.Points.back(), points.back());
            EXPECT_LE(f.Points.size(), 4 * full.size());
            if (c == 2) { // under five points a column: all kept
                EXPECT_EQ(f.Points, points);
            }
        }
        EXPECT_EQ(k, 2);
    }
}

// A main title that fits beside the y-axis title and the extremes keeps its
// font and stays centred; a longer one is drawn smaller; one too long even
// at 60 % of its font ends in an ellipsis, always clear of the extremes.
TEST(ChartFigures, MainTitleShrinksThenIsCut) {
    TDataWykres t = Prepared(11, [](int i) { return float(i); });
    t.TytulY1 = QStringLiteral("Moment M ");
    const int W = 900, H = 600;
    auto title = [&](int length) {
        t.Tytul = QString(length, QLatin1Char('W'));
        for (const ChartFigure& f : ChartFigures(t, W, H, {}, FixedWidth).Figures)
            if (f.What == ChartFigure::Kind::Text && f.Font == ChartFont::MainTitle) return f;
        return ChartFigure();
    };
    const ChartFigure short_ = title(20);
    EXPECT_EQ(short_.Scale, 1);
    EXPECT_EQ(short_.A, QPoint((W - 120) / 2, 10));
    const ChartFigure longer = title(110);
    EXPECT_LT(longer.Scale, 1);
    EXPECT_GE(longer.Scale, 0.6);
    EXPECT_EQ(longer.Text.size(), 110);
    EXPECT_LE(longer.A.x() + 6 * 110 * longer.Scale, W - 150);
    const ChartFigure cut = title(400);
    EXPECT_NEAR(cut.Scale, 0.6, 1e-9);
    EXPECT_TRUE(cut.Text.endsWith(QStringLiteral("…")));
    EXPECT_LE(cut.A.x() + 6 * cut.Text.size() * cut.Scale, W - 150);
}

TEST(ChartFigures, LegendSizeAndEntries) {
    TDataWykres t;
    t.IlWykres = 3;
    t.Numer[1] = QStringLiteral("Węzeł 1");
    t.Numer[2] = QString(40, QLatin1Char('x'));
    t.Numer[3] = QStringLiteral("E");
    const ChartLegend legend = LegendFigures(t, 0xFFFF0000u, 0xFF000000u, FixedWidth);
    EXPECT_EQ(legend.Size, QSize(240 + 100, 3 * 15 + 60));
    ASSERT_EQ(legend.Figures.size(), 6u);
    EXPECT_EQ(legend.Figures[2].A, QPoint(10, 32));
    EXPECT_EQ(legend.Figures[2].B, QPoint(75, 32));
    EXPECT_EQ(legend.Figures[3].A, QPoint(80, 25));
    t.IlWykres = 1;
    t.Numer[1] = QStringLiteral("a");
    EXPECT_EQ(LegendFigures(t, 1, 2, FixedWidth).Size, QSize(150, 75));
}

// The read-out's two lines with their units: a static run gives the length
// unit of a section chart, a time history the time unit.
TEST(ChartFigures, ValueTipLines) {
    ChartUnits u;
    u.Force = QStringLiteral("kN");
    u.Length = QStringLiteral("m ");
    u.Stress = QStringLiteral("kPa");
    u.Time = QStringLiteral("s");
    ChartQuantity sigma;
    sigma.ElementComponent = 7;
    sigma.ElementType = 6;
    const ValueTip statics = ChartValueTip(2.5, 1234.6, 0, 0, sigma, u);
    EXPECT_EQ(statics.X, QStringLiteral("X= 2,5 m"));
    EXPECT_EQ(statics.Y, QStringLiteral("Y= 1,235E+03 kPa"));
    ChartQuantity ux;
    ux.NodeComponent = 1;
    const ValueTip history = ChartValueTip(0.02, -0.001, 1, 2, ux, u);
    EXPECT_EQ(history.X, QStringLiteral("X= 0,02 s"));
    EXPECT_EQ(history.Y, QStringLiteral("Y= -1,000E-03 m"));
    EXPECT_EQ(ChartValueTip(3, 1, 1, 0, ChartQuantity(), u).X, QStringLiteral("X= 3"));
}

// Each component's unit from the results layout of the charted elements'
// type, and a node component's from its family (displacement, velocity,
// acceleration), in every analysis kind: the run's first two integers
// (statics 0 0, dynamics 1 2, eigenproblem 1 0, spectral 2 0).
TEST(ChartFigures, EveryComponentTakesTheUnitOfItsLayoutFamilyAndKind) {
    ChartUnits u;
    u.Force = QStringLiteral("kN");
    u.Length = QStringLiteral("m ");
    u.Stress = QStringLiteral("kPa");
    u.Time = QStringLiteral("s");
    enum {
        Truss = 1,
        Beam = 2,
        Plane = 4,
        Shell = 6,
        Brick = 10,
        Plate = 13,
        WallBeam = 17,
        Spring = 18,
        Boundary = 19,
        Friction = 20,
        Contact = 21
    };
    struct Element {
        int type, component;
        bool strains;
        const char* unit;
    };
    const Element elements[] = {
        {Truss, 1, false, "[kN]"},     {Spring, 1, false, "[kN]"},    {Boundary, 1, false, "[kN]"},
        {Contact, 1, false, "[kN]"},   {Beam, 2, false, "[kN]"},      {Beam, 5, false, "[kNm]"},
        {Friction, 4, false, "[kNm]"}, {WallBeam, 2, false, "[kN]"},  {WallBeam, 6, false, "[kNm]"},
        {0, 3, false, "[kN]"},         {Plane, 1, false, "[kPa]"},    {Plane, 10, false, "[kPa]"},
        {Plane, 7, true, ""},          {Shell, 1, false, "[kPa]"},    {Shell, 5, false, "[kPa]"},
        {Shell, 8, false, "[kPa]"},    {Shell, 4, true, ""},          {Shell, 13, false, "[kN/m]"},
        {Shell, 16, false, "[kNm/m]"}, {Plate, 17, false, "[kNm/m]"}, {Plate, 2, false, "[kPa]"},
        {Brick, 7, false, "[kPa]"},    {Brick, 12, false, "[kPa]"},   {Brick, 11, true, ""},
    };
    struct Node {
        int component, family;
        const char* unit;
    };
    const Node nodes[] = {{1, 1, "[m]"},    {3, 1, "[m]"},    {7, 1, "[m]"}, {2, 2, "[m/s]"}, {7, 2, "[m/s]"},
                          {3, 3, "[m/s2]"}, {7, 3, "[m/s2]"}, {4, 1, ""},    {8, 2, ""},      {6, 3, ""}};
    struct Kind {
        int run, method;
        bool modes;
    };
    for (const Kind& k : {Kind{0, 0, false}, Kind{1, 2, false}, Kind{1, 0, true}, Kind{2, 0, false}}) {
        SCOPED_TRACE(testing::Message() << "run " << k.run << " " << k.method);
        EXPECT_EQ(ModeShapeRun(k.run, k.method), k.modes);
        for (const Element& e : elements) {
            ChartQuantity q;
            q.ElementComponent = e.component;
            q.ElementType = e.type;
            q.Strains = e.strains;
            q.ModeShapes = ModeShapeRun(k.run, k.method);
            EXPECT_EQ(ComponentUnit(q, u, true), k.modes ? QString() : QString::fromLatin1(e.unit))
                << "type " << e.type << " component " << e.component;
        }
        for (const Node& n : nodes) {
            ChartQuantity q;
            q.NodeComponent = n.component;
            q.NodeFamily = n.family;
            q.ElementComponent = 5; // the element palette's last choice is not the chart's
            q.ModeShapes = ModeShapeRun(k.run, k.method);
            EXPECT_EQ(ComponentUnit(q, u, true), k.modes ? QString() : QString::fromLatin1(n.unit))
                << "node " << n.component << " family " << n.family;
        }
    }
    // The units window's texts: millimetres and milliseconds.
    u.Length = QStringLiteral("mm");
    u.Time = QStringLiteral("ms");
    ChartQuantity a;
    a.NodeComponent = 2;
    a.NodeFamily = 3;
    EXPECT_EQ(ComponentUnit(a, u, false), QStringLiteral("mm/ms2"));
}

// The charted elements' type: the first element the chart was built from,
// else a visible surface holding the component before a bar.
TEST(ChartFigures, TheChartedElementsTypeComesFromItsElements) {
    ModelStore s;
    s.Settings.VisibleGroups = SetofByte{0};
    for (int n = 1; n <= 4; ++n)
        MeshNode(s, n, TPoint3D(float(n), 0, 0));
    MeshElement(s, 5, 2, {1, 2, 3});       // BEAM-3D
    MeshElement(s, 6, 6, {1, 2, 3, 4}, 1); // QU-SHELL in group 1
    TDataWykres t;
    EXPECT_EQ(ChartElementType(s, t, 7), 0); // the shell's group is hidden, the beam holds no stress
    EXPECT_EQ(ChartElementType(s, t, 1), 2);
    s.Settings.VisibleGroups.Include(1);
    EXPECT_EQ(ChartElementType(s, t, 7), 6);
    EXPECT_EQ(ChartElementType(s, t, 16), 6);
    t.NumEl = {0, 5, 5};
    EXPECT_EQ(ChartElementType(s, t, 7), 2);
}

} // namespace
} // namespace kelta
