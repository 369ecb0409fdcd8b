// The colour rule of the maps and the legend of the result picture.

#include <gtest/gtest.h>

#include "core/numbers.h"
#include "picture_fixture.h"
#include "results/bar_sign.h"
#include "results/result_extremes.h"
#include "results/result_legend.h"
#include "view/raster.h"

using namespace kelta;
using namespace kelta::test;

namespace {

std::vector<const CanvasCall*> Bars(const RecordingCanvas& c) {
    std::vector<const CanvasCall*> out;
    for (const CanvasCall* l : c.Of(CanvasCall::Line))
        if (l->Width == 10) out.push_back(l);
    return out;
}

bool HasText(const RecordingCanvas& c, const QString& t) {
    const auto texts = c.Texts();
    return std::find(texts.begin(), texts.end(), t) != texts.end();
}

TEST(ColourRule, EdgesOfTheTables) {
    EXPECT_EQ(ValueColour(0.5, 0, 16, 16), ResultColours16[0]);
    EXPECT_EQ(ValueColour(15.5, 0, 16, 16), ResultColours16[15]);
    EXPECT_EQ(ValueColour(7, -3, 7, -256), qRgb(253, 253, 253));
    // A range of zero width gives the lowest colour, never a division.
    EXPECT_EQ(ValueColour(4, 4, 4, 64), ResultColours64[0]);
    EXPECT_EQ(ValueColour(0, 0, 0, -16), qRgb(15, 15, 15));
    // A positive mode outside the table gives no colour.
    EXPECT_FALSE(ValueColour(1, 0, 2, 32).has_value());
}

struct LegendFixture : PictureFixture {
    LegendFixture() {
        state.NodeMode = false;
        store.Counters.ElementComponent = 7;
        state.ElementColourMode = 16;
        state.Scheme = 3;
        state.SchemeLabel = QStringLiteral("Wiatr");
    }
};

TEST(Legend, BarValuesAndSchemeLine) {
    LegendFixture f;
    DrawResultsLegend(f.pc, 16, 16, 0);
    const auto bars = Bars(f.canvas);
    ASSERT_EQ(bars.size(), 16u);
    EXPECT_EQ(bars.front()->Colour, ResultColours16[0]);
    EXPECT_EQ(bars.back()->Colour, ResultColours16[15]);
    EXPECT_EQ(bars.front()->Points[0], QPoint(20, 120));
    EXPECT_EQ(bars.front()->Points[1], QPoint(50, 120));
    // The 17 values, min + i (max - min) / 16.
    for (int i = 0; i <= 16; ++i)
        EXPECT_TRUE(HasText(f.canvas, num::FormatExpComma(i, 3, 2))) << i;
    EXPECT_TRUE(HasText(f.canvas, QStringLiteral("0,00E+00")));
    EXPECT_TRUE(HasText(f.canvas, QStringLiteral("1,60E+01")));
    EXPECT_TRUE(HasText(f.canvas, QStringLiteral("Schemat 3: Wiatr")));
    EXPECT_TRUE(HasText(f.canvas, QStringLiteral("Układ lokalny")));
}

TEST(Legend, ZeroRangeOnlyWhileAnAnimationRuns) {
    LegendFixture f;
    DrawResultsLegend(f.pc, 16, 0, 0);
    EXPECT_TRUE(f.canvas.Calls.empty());
    f.pc.Switches.AnimationRunning = true;
    DrawResultsLegend(f.pc, 16, 0, 0);
    const auto bars = Bars(f.canvas);
    ASSERT_EQ(bars.size(), 16u);
    for (const CanvasCall* b : bars)
        EXPECT_EQ(b->Colour, ResultColours16[0]);
}

TEST(Legend, MultiSchemeLinesMoveTheBarsDown) {
    LegendFixture f;
    f.store.Options.Multigraph = true;
    for (int s = 1; s <= 6; ++s)
        f.state.Chooser.Rows.push_back({s, QStringLiteral("S%1").arg(s), s == 2 || s == 5});
    DrawResultsLegend(f.pc, 16, 16, 0);
    EXPECT_TRUE(HasText(f.canvas, QStringLiteral("Schematy: 2, 5, ")));
    EXPECT_TRUE(HasText(f.canvas, QStringLiteral("Sch.2 S2")));
    const auto bars = Bars(f.canvas);
    ASSERT_EQ(bars.size(), 16u);
    EXPECT_EQ(bars.front()->Points[0].y(), 150); // 30 pixels lower
    // The scheme lines in entries 0 and 1 of the 16-colour table.
    std::vector<QRgb> lines;
    for (const CanvasCall* l : f.canvas.Of(CanvasCall::Line))
        if (l->Width == 1) lines.push_back(l->Colour);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], ResultColours16[0]);
    EXPECT_EQ(lines[1], ResultColours16[1]);
}

TEST(Legend, EnglishSurfaceLineBeginsWithABlank) {
    LegendFixture f;
    const int shell = [] {
        for (int t = 1; t <= ElementTypeCount; ++t)
            if (IsElementType(t) && ElementType(t).Family == 3 && HasGlobalComponent(t, 7)) return t;
        return 0;
    }();
    ASSERT_NE(shell, 0);
    MeshNode(f.store, 1, {0, 0, 0});
    MeshNode(f.store, 2, {1, 0, 0});
    MeshNode(f.store, 3, {0, 1, 0});
    MeshNode(f.store, 4, {1, 1, 0});
    MeshElement(f.store, 5, shell, {1, 2, 4, 3});
    f.store.Language = 1;
    f.store.Options.ShellStressFace = 2;
    DrawResultsLegend(f.pc, 16, 16, 0);
    EXPECT_TRUE(HasText(f.canvas, QStringLiteral(" surface Top")));
    EXPECT_TRUE(HasText(f.canvas, QStringLiteral("Local system")));
}

TEST(Legend, EmptySearchShowsNoValuesAndNoMarks) {
    LegendFixture f;
    MeshNode(f.store, 1, {0, 0, 0});
    f.store.Counters.MinimumItem = 1;
    f.store.Counters.MaximumItem = 1;
    f.state.ChartData.TytulY1 = QStringLiteral("Naprężenie ");
    f.state.ChartData.TytulY2 = QStringLiteral("s");
    DrawResultsLegend(f.pc, 16, -1e20f, 1e20f);
    EXPECT_TRUE(Bars(f.canvas).empty());
    EXPECT_TRUE(f.canvas.Of(CanvasCall::Dot).empty());
    EXPECT_TRUE(HasText(f.canvas, QStringLiteral("Naprężenie ")));
    EXPECT_TRUE(HasText(f.canvas, QString(QChar(0x03C3))));
    EXPECT_TRUE(HasText(f.canvas, QStringLiteral("Schemat 3: Wiatr")));
    for (const QString& t : f.canvas.Texts())
        EXPECT_FALSE(t.contains(QStringLiteral("E+20"))) << t.toStdString();
}

TEST(Legend, MarksAtTheExtremeItems) {
    LegendFixture f;
    MeshNode(f.store, 1, {0, 0, 0});
    MeshNode(f.store, 2, {10, 0, 0});
    f.store.Counters.MinimumItem = 1;
    f.store.Counters.MaximumItem = 2;
    DrawResultsLegend(f.pc, 16, 5, -5);
    const auto dots = f.canvas.Of(CanvasCall::Dot);
    ASSERT_EQ(dots.size(), 2u);
    EXPECT_EQ(dots[0]->Points[0], f.Pixel({0, 0, 0}));
    EXPECT_EQ(dots[0]->Colour, f.Colour(ColourSlot::DiagramMinus));
    EXPECT_EQ(dots[1]->Points[0], f.Pixel({10, 0, 0}));
    EXPECT_EQ(dots[1]->Colour, f.Colour(ColourSlot::DiagramPlus));
    // The white text box while a picture of the view is taken.
    f.canvas.Calls.clear();
    f.pc.Switches.Snapshot = true;
    f.store.Appearance.Colours[ColourSlot::Background] = qRgb(0, 0, 0);
    DrawResultsLegend(f.pc, 16, 5, -5);
    for (const CanvasCall* t : f.canvas.Of(CanvasCall::Text))
        if (t->Str == QStringLiteral("Schemat 3: Wiatr")) {
            EXPECT_EQ(t->Background, qRgb(255, 255, 255));
        }
}

// The diagram's legend names the extremes of the bars drawn. Two columns
// compressed (true -4 .. -8 and -6) and a beam in group 1 in tension (+3):
// with the beam hidden after the search, the legend names the columns'
// -4 and -8, not the beam's 3 nor the range's 0; the same with a search
// never run (a file's counters, widened to 0), and nothing when no bar
// drawn holds the component.
TEST(Legend, ADiagramNamesTheExtremesOfWhatIsDrawn) {
    PictureFixture f;
    constexpr int Beam = 2;
    for (int n = 1; n <= 5; ++n)
        MeshNode(f.store, n, {float(2 * n), float(n % 2), 0});
    MeshElement(f.store, 6, Beam, {1, 2, 5});
    MeshElement(f.store, 7, Beam, {3, 4, 5});
    MeshElement(f.store, 8, Beam, {2, 3, 5}, 1);
    f.store.Settings.VisibleGroups = SetofByte{0, 1};
    const float ends[3][2] = {{-4, -8}, {-6, -6}, {3, 3}};
    for (int e = 6; e <= 8; ++e) {
        f.R(e, 1, 1) = BarTrueValue(ends[e - 6][0], 1);
        f.R(e, 2, 1) = BarTrueValue(ends[e - 6][1], 2);
    }
    f.ShowElement(1, 0, 0, 0);
    f.state.Palettes.Element.Node = true;
    auto legend = [&f] {
        QStringList out;
        for (const QString& t : f.canvas.Texts())
            if (t.startsWith(QStringLiteral("Max = ")) || t.startsWith(QStringLiteral("Min = "))) out << t;
        return out;
    };
    MaxMinSilyWewPrzemRysuj(f.store, f.state, nullptr, f.buffers.Averages, false, 1);
    f.Draw();
    EXPECT_EQ(legend(), QStringList({"Max = 3,00E+00", "Min = -8,00E+00"}));

    f.store.Settings.VisibleGroups = SetofByte{0};
    f.canvas.Calls.clear();
    f.Draw();
    EXPECT_EQ(legend(), QStringList({"Max = -4,00E+00", "Min = -8,00E+00"}));

    f.state = ResultViewState();
    f.state.NodeMode = false;
    f.state.ElementColourMode = 0;
    f.state.Palettes.Element.Node = true;
    f.store.Counters.ElementMinimum = -8;
    f.store.Counters.ElementMaximum = 0;
    f.canvas.Calls.clear();
    f.Draw();
    EXPECT_EQ(legend(), QStringList({"Max = -4,00E+00", "Min = -8,00E+00"}));

    f.store.Settings.VisibleGroups = SetofByte{2};
    f.canvas.Calls.clear();
    f.Draw();
    EXPECT_TRUE(legend().isEmpty()) << legend().join("|").toStdString();
}

// MIN and MAX at one element (the two ends of a bar) or at items a few
// pixels apart: both words are written and neither lies over the other.
TEST(Legend, MinAndMaxWordsNeverOverlap) {
    struct Case {
        const char* what;
        int minItem, maxItem;
    } cases[] = {{"one element", -3, -3}, {"nodes apart", 1, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LegendFixture f;
        MeshNode(f.store, 1, {0, 0, 0});
        MeshNode(f.store, 2, {0.05f, 0.05f, 0});
        MeshElement(f.store, 3, 2, {1, 2});
        f.store.Counters.MinimumItem = c.minItem;
        f.store.Counters.MaximumItem = c.maxItem;
        DrawResultsLegend(f.pc, 16, 5, -5);
        QRect min, max;
        for (const CanvasCall* t : f.canvas.Of(CanvasCall::Text)) {
            const QRect box(t->Points[0], f.canvas.TextSize(t->Str, t->Font));
            if (t->Str == QStringLiteral("MIN")) min = box;
            if (t->Str == QStringLiteral("MAX")) max = box;
        }
        ASSERT_FALSE(min.isNull());
        ASSERT_FALSE(max.isNull());
        EXPECT_FALSE(min.intersects(max))
            << min.x() << "," << min.y() << " and " << max.x() << "," << max.y();
    }
}

// The values written at a node before the legend (the node palette's
// "Value" over the deformed shape): MIN and MAX at that node and its
// neighbour find places clear of every value and of each other, where the
// values take the corners the marks would first take.
TEST(Legend, MarksKeepClearOfTheValuesWritten) {
    LegendFixture f;
    MeshNode(f.store, 1, {2, 2, 0});
    MeshNode(f.store, 2, {2.1f, 2, 0});
    MeshElement(f.store, 3, 2, {1, 2});
    QPoint q;
    ASSERT_TRUE(f.view.XYZ(TPoint3D{2, 2, 0}, q));
    const QString value = QStringLiteral("0,00676");
    for (const QPoint at : {q + QPoint(10, -10), q + QPoint(10, 6), q + QPoint(5, 0), q + QPoint(-40, -10)})
        f.buffers.Labels.Add(at, value, 0, 1);
    f.buffers.Labels.Write(f.canvas, 0, 0);
    std::vector<QRect> values;
    for (const LabelBox& b : f.canvas.TakenBoxes())
        values.push_back(b.Box);
    ASSERT_GE(values.size(), 2u);
    f.store.Counters.MinimumItem = 1;
    f.store.Counters.MaximumItem = 2;
    DrawResultsLegend(f.pc, 0, 5, -5);
    std::vector<QRect> marks;
    for (const CanvasCall* t : f.canvas.Of(CanvasCall::Text))
        if (t->Str == QStringLiteral("MIN") || t->Str == QStringLiteral("MAX"))
            marks.push_back(QRect(t->Points[0], f.canvas.TextSize(t->Str, t->Font)));
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_FALSE(marks[0].intersects(marks[1]));
    for (const QRect& m : marks)
        for (const QRect& v : values)
            EXPECT_FALSE(m.intersects(v))
                << m.x() << "," << m.y() << " over the value at " << v.x() << "," << v.y();
}

} // namespace
