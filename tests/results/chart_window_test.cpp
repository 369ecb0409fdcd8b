// The chart window, the value read-out and the section window used as a
// user uses them: mouse and key events on the widgets offscreen, then the
// chart record, the files written and the pictures.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "core/model_store.h"
#include "core/modes.h"
#include "core/numbers.h"
#include "results/chart_markers.h"
#include "results/scheme_switch.h"
#include "results/ui/chart_panels.h"
#include "results/ui/chart_readout.h"
#include "results/ui/chart_window.h"
#include "results/ui/section_window.h"
#include "view/gui_app.h"
#include "view/golden.h"

namespace kelta {
namespace {

// Fixture for the window tests: a chart record, a form working on it and hooks that note their
// calls as text in calls. Members are built in the order written, so store and state exist before
// form takes them, and they outlive it because destruction runs backwards.
struct ChartWindow : ::testing::Test {
    // The comma expression runs EnsureGuiApp while the first member is initialised; Qt needs an
    // application object before form, a widget, is constructed. Keep this member ahead of form.
    bool app = (test::EnsureGuiApp(), true);
    ModelStore store;
    ResultViewState state;
    TForm3 form{store, state};
    QStringList calls;
    bool modelEnabled = true;

    ChartWindow() {
        form.Hooks.ModelWindowEnabled = [this](bool on) { modelEnabled = on; };
        form.Hooks.SetMode = [this](uint8_t m) { calls << QStringLiteral("mode %1").arg(m); };
        form.Hooks.Message = [this](int code) { calls << QStringLiteral("message %1").arg(code); };
        // The same thickness for every element, so the strip forces never fail for lack of one.
        form.Hooks.Thickness = [](int) { return std::optional<double>(0.2); };
        // The marker and title tests work at this size; the golden tests set their own, because
        // their pictures depend on it.
        form.resize(900, 650);
    }
    ~ChartWindow() override { form.hide(); }

    // A line chart of 21 points from 0 to 10 with one series.
    void Fill(int n = 21) {
        // n must be at least 2, since the spacing divides by n - 1. The old points are cleared
        // first, so a second call does not append.
        TDataWykres& t = state.ChartData;
        t.IleData = n;
        t.IlWykres = 1;
        t.Data[0].clear();
        t.Data[1].clear();
        for (int i = 0; i < n; ++i) {
            // With n = 21 the spacing is 10 / 20 = 0.5; with n = 3 the points are 0, 5 and 10.
            t.Data[0].push_back(10.0f * i / (n - 1));
            // The values run 1, 2, 3, 4, 5 and start again. None is zero, so the preparation has
            // no leading or trailing points to trim and the point counts in the tests hold.
            t.Data[1].push_back(float(i % 5) + 1);
        }
        t.Numer[1] = QStringLiteral("Schemat 1: stałe");
        // Taken once the record is complete: this is the chart as first made. A test that changes
        // ChartData afterwards leaves the copy with the values from here.
        KopiujWykres(state.ChartData, state.ChartCopy, false);
    }
    ChartArea& Area() { return *form.PaintBox1; }
    // Drags a grip by dx pixels with the mouse.
    void Drag(QToolButton* grip, int dx) {
        // Positions are relative to the grip. The press at (5, 5) fixes the start, so only the
        // difference dx counts as the drag.
        QTest::mousePress(grip, Qt::LeftButton, {}, QPoint(5, 5));
        // Built by hand so that the event says the left button is held down (the second button
        // argument) while no button changes (the first), which is what a real drag sends.
        QMouseEvent move(QEvent::MouseMove, QPointF(5 + dx, 5), grip->mapToGlobal(QPointF(5 + dx, 5)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grip, &move);
        QTest::mouseRelease(grip, Qt::LeftButton, {}, QPoint(5 + dx, 5));
    }
};

TEST_F(ChartWindow, ShowsTheChartAndDisablesTheModelWindow) {
    Fill();
    form.UstawWykres(false);
    ASSERT_TRUE(form.isVisible());
    EXPECT_FALSE(modelEnabled);
    // The picture is painted at exactly the area's size, so its pixels and the area's pixels
    // coincide.
    EXPECT_EQ(Area().Picture.size(), Area().size());
    // A chart of zeros closes the window: the model window comes back.
    state.ChartData.Data[1].assign(21, 0.0f);
    // Showing again runs the preparation, which answers Close for a chart whose values are all
    // zero.
    form.UstawWykres(false);
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(modelEnabled);
    // A series count of 0 marks the record as holding no chart.
    EXPECT_EQ(state.ChartData.IlWykres, 0);
}

// The markers dragged and typed, the cut between them, the initial chart
// back, and closing the window.
TEST_F(ChartWindow, MarkersCutAndInitialChart) {
    Fill();
    form.UstawWykres(false);
    const int W = Area().width();
    EXPECT_EQ(form.LeftMarker->x(), MarkerLeftmost);
    EXPECT_EQ(form.RightMarker->x(), MarkerRightmost(W));
    EXPECT_EQ(form.LeftMarker->Field->text(), QStringLiteral("0"));
    EXPECT_EQ(form.RightMarker->Field->text(), QStringLiteral("10"));
    // With both markers at the ends there is nothing to cut, so the button stays off until one of
    // them moves.
    EXPECT_FALSE(form.BitBtn3->isEnabled());
    Drag(form.LeftMarker->Grip, 120);
    EXPECT_EQ(form.LeftMarker->x(), MarkerLeftmost + 120);
    EXPECT_TRUE(Area().MarkerShown[0]);
    // MarkerX is 5 pixels less than the x of the marker's widget: 120 - 5 = 115 beyond
    // MarkerLeftmost.
    EXPECT_EQ(Area().MarkerX[0], MarkerLeftmost + 115);
    EXPECT_TRUE(form.BitBtn3->isEnabled());
    // The right value typed and accepted by a double click.
    form.RightMarker->Field->setText(QStringLiteral("7,5"));
    QTest::mouseDClick(form.RightMarker->Field, Qt::LeftButton);
    // The expected place comes from the same conversion from value to pixel, with the same width
    // W, so the check does not depend on the window's size.
    EXPECT_EQ(form.RightMarker->x(), MarkerLeftOf(state.ChartData, 7.5, W));
    form.LeftMarker->Field->setText(QStringLiteral("2,0"));
    QTest::mouseDClick(form.LeftMarker->Field, Qt::LeftButton);
    // Not a number: message 16 and the marker stays.
    const int before = form.LeftMarker->x();
    form.LeftMarker->Field->setText(QStringLiteral("x1"));
    QTest::mouseDClick(form.LeftMarker->Field, Qt::LeftButton);
    // The whole list is compared, so this also proves that the drag and the two accepted values
    // sent no message.
    EXPECT_EQ(calls, QStringList{"message 16"});
    EXPECT_EQ(form.LeftMarker->x(), before);
    // A number goes back into the field before the cut; it agrees with the place the marker kept.
    form.LeftMarker->Field->setText(QStringLiteral("2,0"));

    QTest::mouseClick(form.BitBtn3, Qt::LeftButton);
    // Points 1.5 .. 8.0 of the 0.5 grid stay, x from 0 again.
    EXPECT_EQ(state.ChartData.IleData, 14);
    // The cut keeps one point beyond each marker: 2.0 reaches back to 1.5 and 7.5 on to 8.0, which
    // gives (8.0 - 1.5) / 0.5 + 1 = 14 points. Points count from 1, so At(0, 1) is the first x.
    EXPECT_FLOAT_EQ(state.ChartData.At(0, 1), 0);
    EXPECT_FALSE(form.BitBtn3->isEnabled());
    EXPECT_FALSE(Area().MarkerShown[0] || Area().MarkerShown[1]);
    QTest::mouseClick(form.BitBtn2, Qt::LeftButton);
    // All 21 points of Fill are back, not only those the cut had kept.
    EXPECT_EQ(state.ChartData.IleData, 21);

    // Set before closing, because closing hands the previous mouse mode to the SetMode hook. Only
    // the last call is checked below, as message 16 is still in the list.
    store.PreviousMouseMode = Select;
    QTest::mouseClick(form.SpeedButton2, Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(modelEnabled);
    EXPECT_EQ(state.ChartData.IlWykres, 0);
    EXPECT_EQ(calls.last(), QStringLiteral("mode 1"));
}

// Long titles in the window of its default size keep clear of the extremes
// and of the y-axis title with its unit, and stay inside the area.
TEST_F(ChartWindow, LongTitlesKeepClearOfTheOtherTexts) {
    Fill();
    form.UstawWykres(false);
    ASSERT_TRUE(form.isVisible());
    const int W = Area().width(), H = Area().height();
    const ChartFonts& fonts = form.Fonts;
    // Texts are measured with the form's own fonts, so the layout worked out here matches the one
    // the window paints.
    const ChartTextWidth width = [&fonts](const QString& s, ChartFont f) { return ChartTextWidthOf(fonts, s, f); };
    const ChartTextHeight height = [&fonts](ChartFont f) { return ChartTextHeightOf(fonts, f); };
    struct Case {
        const char *Title, *Y1, *Y2, *Y3, *Unit;
    };
    const Case cases[] = {
        {"UNORMOWANE BEZWZGLĘDNE SPEKTRUM PRZYŚPIESZENIOWE", "Wsp. ", "b", "", ""},
        {"SPEKTRUM PRZYŚPIESZENIOW0 - PRĘDKOŚCIOWE", "a + v", "", "i", ""},
        {"WYKRES MOMENTÓW ZGINAJĄCYCH", "Moment m", "", "xx", "[kNm/m]"},
        {"WYKRES NAPRĘŻEŃ ŚCINAJĄCYCH", "Naprężenie ", "t", "xy", "[kPa]"},
    };
    TDataWykres& t = state.ChartData;
    for (const Case& c : cases) {
        t.Tytul = QString::fromUtf8(c.Title);
        t.TytulY1 = QString::fromUtf8(c.Y1);
        t.TytulY2 = QString::fromUtf8(c.Y2);
        t.TytulY3 = QString::fromUtf8(c.Y3);
        ChartStyle st;
        st.Unit = QString::fromUtf8(c.Unit);
        // The figures are laid out directly instead of being read from the picture, so each text's
        // place can be checked. The record was already prepared by UstawWykres; only titles and
        // unit change between the cases.
        const ChartPicture p = ChartFigures(t, W, H, st, width, height);
        QRect title;
        std::vector<QRect> others;
        QString shown;
        for (const ChartFigure& f : p.Figures) {
            // Rotated texts and the values at points are left out; the check concerns only the
            // level titles and the extremes.
            if (f.What != ChartFigure::Kind::Text || f.Rotation != 0 || f.Font == ChartFont::Values) continue;
            const QFontMetrics metrics(ChartFigureFont(fonts, f)); // as the window paints it
            // A is taken as the text's top left corner; the box spans its advance width and the
            // full font height.
            const QRect box(f.A, QSize(metrics.horizontalAdvance(f.Text), metrics.height()));
            if (f.Font == ChartFont::MainTitle) {
                title = box;
                shown = f.Text;
            } else if (f.Font == ChartFont::AxisTitles || f.Text.startsWith(QStringLiteral("Max")) ||
                     f.Text.startsWith(QStringLiteral("Min")))
                others.push_back(box);
        }
        // Without this stop a missing title would leave an empty rectangle, which intersects
        // nothing, and the overlap checks below would pass for no reason.
        ASSERT_FALSE(title.isEmpty()) << c.Title;
        EXPECT_EQ(shown, QString::fromUtf8(c.Title)); // smaller, but whole
        EXPECT_GE(title.left(), 0) << c.Title;
        // QRect::right() is left + width - 1, so the last column inside the area is W - 1.
        EXPECT_LE(title.right(), W - 1) << c.Title;
        for (const QRect& o : others) EXPECT_FALSE(title.intersects(o)) << c.Title;
    }
}

TEST_F(ChartWindow, StripForcesPanel) {
    Fill();
    state.ChartData.Data[1].assign(21, 100.0f);
    // The component decides the wording of the report: the marker tests get N for 7 and T for 11.
    store.Counters.ElementComponent = 7;
    form.Hooks.Units = [] { return ChartUnits{}; };
    form.UstawWykres(false);
    form.Silywpasmie1->trigger();
    ASSERT_TRUE(form.Strip->isVisible());
    // 20 intervals of 0.5 under a constant 100 give 100 x 10 = 1000. The 0.2 of the Thickness hook
    // does not enter, as this chart is not by elements. A constant stress has no moment about the
    // middle, hence M = 0.
    EXPECT_EQ(form.Strip->Label5->text(), QStringLiteral("N = 1E03kN/m"));
    EXPECT_EQ(form.Strip->Label4->text(), QStringLiteral("M = 0kNm/m"));
    QTest::mouseClick(form.Strip->BitBtn5, Qt::LeftButton);
    EXPECT_FALSE(form.Strip->isVisible());
    // Markers beyond every point: message 16, nothing computed.
    form.LeftMarker->Field->setText(QStringLiteral("20"));
    form.RightMarker->Field->setText(QStringLiteral("30"));
    // The fields were only filled, not accepted by a double click, so the command must take the
    // typed values itself. The chart ends at 10, so no point lies between 20 and 30.
    form.Silywpasmie1->trigger();
    EXPECT_EQ(calls, QStringList{"message 16"});
    EXPECT_FALSE(form.Strip->isVisible());
}

// Over a point the read-out shows its two lines; it takes no clicks.
TEST_F(ChartWindow, ValueReadOut) {
    Fill();
    form.UstawWykres(false);
    const TDataWykres& t = state.ChartData;
    // Point 5 has i = 4: x = 10 x 4 / 20 = 2 and value 4 % 5 + 1 = 5, the numbers expected in the
    // two labels.
    const QPoint at(ChartPixelX(t, t.At(0, 5), Area().width()), ChartPixelY(t, t.At(1, 5), Area().height()));
    QTest::mouseMove(&Area(), at);
    QMouseEvent move(QEvent::MouseMove, QPointF(at), Area().mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    // Sent straight to the area, so its handler runs even where the offscreen platform delivers no
    // move of its own.
    QApplication::sendEvent(&Area(), &move);
    ASSERT_TRUE(form.ReadOut->isVisible());
    EXPECT_EQ(form.ReadOut->Label26->text(), QStringLiteral("X= 2 m"));
    EXPECT_EQ(form.ReadOut->Label27->text(), QStringLiteral("Y= 5,000E+00"));
    EXPECT_EQ(form.ReadOut->width(), std::max(form.ReadOut->Label26->width(), form.ReadOut->Label27->width()) + 2);
    EXPECT_FALSE(form.ReadOut->isEnabled());
    // The read-out appears near the pointer; letting mouse events through keeps the area receiving
    // the moves that update or hide it.
    EXPECT_TRUE(form.ReadOut->testAttribute(Qt::WA_TransparentForMouseEvents));
    QMouseEvent away(QEvent::MouseMove, QPointF(3, 3), Area().mapToGlobal(QPointF(3, 3)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&Area(), &away);
    EXPECT_FALSE(form.ReadOut->isVisible());
}

TEST_F(ChartWindow, TextExportAndCopyWithoutBackground) {
    QTemporaryDir dir;
    Fill(3);
    form.UstawWykres(false);
    const QString path = dir.filePath(QStringLiteral("wykres.txt"));
    form.Hooks.AskSaveName = [&](const QString&, const QString&) { return path; };
    QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file must match the export byte for byte, line ends included.
    EXPECT_EQ(f.readAll(), ChartText(state.ChartData));
    // A name of one character writes nothing.
    const QString one = dir.filePath(QStringLiteral("z"));
    form.Hooks.AskSaveName = [](const QString&, const QString&) { return QStringLiteral("z"); };
    QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
    // The hook returns a relative name, so a file written by mistake would appear in the working
    // directory, not in the temporary one.
    EXPECT_FALSE(QFile::exists(QStringLiteral("z")));

    store.Appearance.Colours[ColourSlot::Background] = qRgb(0, 0, 80);
    // The colour changed after the chart was painted, so the picture is redrawn before anything is
    // copied.
    form.RysujWykres(true);
    bool noBackground = true;
    form.Hooks.NoBackground = [&] { return noBackground; };
    QTest::mouseClick(form.SpeedButton6, Qt::LeftButton);
    const QImage copied = QApplication::clipboard()->image();
    // A platform may give back no image from its clipboard; the pixels are then not compared.
    if (!copied.isNull()) {
        // The OR sets the alpha byte on both sides, so only the colours count. The copy is white
        // in the corner while the window's own picture keeps its background.
        EXPECT_EQ(copied.pixel(2, 2) | 0xFF000000u, 0xFFFFFFFFu);
        EXPECT_EQ(form.Picture().pixel(2, 2) | 0xFF000000u, qRgb(0, 0, 80));
    }
}

// Golden pictures: a line chart with its legend, values and hatching; a bar
// chart of three series; a chart by elements.
struct GoldenCharts : ChartWindow {
    // The legend is a widget of its own and not part of the picture, so it is painted on at its
    // position. QImage copies on write, so the form's picture stays unchanged.
    QImage WithLegend() {
        QImage picture = form.Picture();
        if (!form.Legend->isVisible()) return picture;
        QPainter p(&picture);
        p.translate(form.Legend->pos());
        PaintChartFigures(p, form.Legend->Figures, form.Legend->Fonts);
        return picture;
    }
};

TEST_F(GoldenCharts, LineChartWithLegendValuesAndHatching) {
    form.resize(800, 600);
    Fill();
    state.ChartData.Tytul = QStringLiteral("Mx");
    state.ChartData.TytulY1 = QStringLiteral("Mx");
    state.ChartData.TytulX1 = QStringLiteral("x [m]");
    form.UstawWykres(false);
    // The three buttons switch on the legend, the values and the hatching. They come after
    // UstawWykres and before WithLegend, which adds the legend only if it is visible.
    form.SpeedButton5->click();
    form.SpeedButton7->click();
    form.SpeedButton4->click();
    test::ExpectGolden(WithLegend(), QStringLiteral("chart_line.png"), QStringLiteral("results"));
}

TEST_F(GoldenCharts, BarChartOfThreeSeries) {
    form.resize(800, 600);
    Fill(8);
    for (int k = 2; k <= 3; ++k) {
        state.ChartData.Data[size_t(k)].clear();
        // Series 2 runs from -6 to 8 and series 3 from -9 to 12, both zero at i = 3, so bars stand
        // on both sides of the axis. Each needs as many values as the 8 points of Fill.
        for (int i = 0; i < 8; ++i)
            state.ChartData.Data[size_t(k)].push_back(float(k) * (i - 3));
    }
    state.ChartData.IlWykres = 3;
    form.UstawWykres(false);
    form.Supkowy1->trigger();
    test::ExpectGolden(form.Picture(), QStringLiteral("chart_bars.png"), QStringLiteral("results"));
}

TEST_F(GoldenCharts, ChartByElements) {
    form.resize(800, 600);
    TDataWykres& t = state.ChartData;
    t.Data[0] = {0, 1, 1, 2.5f, 2.5f, 3};
    t.Data[1] = {-100, -40, -40, 60, 60, 100};
    // Entry 0 is a filler, as points count from 1; then both points of a pair carry their
    // element's number. Elements 3, 4 and 5 have lengths 1, 1.5 and 0.5.
    t.NumEl = {0, 3, 3, 4, 4, 5, 5};
    t.IleData = 6;
    t.IlWykres = 1;
    // Set before UstawWykres, so that the points are treated as pairs from the first preparation
    // on.
    form.ElementPairs = true;
    form.UstawWykres(false);
    form.SpeedButton7->click();
    test::ExpectGolden(form.Picture(), QStringLiteral("chart_elements.png"), QStringLiteral("results"));
}

TEST(SectionWindow, FieldsLineAndChart) {
    test::EnsureGuiApp();
    ModelStore store;
    ResultViewState state;
    TUnitWykres w(store, state, nullptr);
    QStringList calls;
    // A stand-alone projection: 10 pixels per unit, Z ignored, fractions cut off. An X of 1.5
    // lands on pixel 15.
    w.Project = [](const TPoint3D& p, QPoint& at) {
        at = QPoint(int(p.X * 10), int(p.Y * 10));
        return true;
    };
    w.DrawSectionLine = [&](QPoint a, QPoint b, const QString& symbol) {
        calls << QStringLiteral("line %1 %2 %3").arg(a.x()).arg(b.x()).arg(symbol);
    };
    w.DrawChart = [&] {
        calls << QStringLiteral("chart");
        return SectionChartOutcome::Shown;
    };
    w.Message = [&](int code) { calls << QStringLiteral("message %1").arg(code); };
    w.show();
    for (QLineEdit* e : {w.Edit1, w.Edit4}) {
        // Selecting the text first makes the typed keys replace the field's content instead of
        // adding to it.
        e->selectAll();
        QTest::keyClicks(e, e == w.Edit1 ? QStringLiteral("1,5") : QStringLiteral("9"));
    }
    QTest::mouseClick(w.BitBtn2, Qt::LeftButton);
    EXPECT_EQ(calls, QStringList{"line 15 90 I"});
    EXPECT_FLOAT_EQ(state.ChartData.xx1.X, 1.5f);
    // The projected end is kept in the record as well: 9 x 10 = 90, and 0 for the Y that was not
    // typed.
    EXPECT_EQ(state.ChartData.x2, QPoint(90, 0));
    QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
    EXPECT_EQ(calls.last(), QStringLiteral("chart"));
    // Both ends on one pixel: no line.
    calls.clear();
    w.Edit4->setText(QStringLiteral("1,5"));
    // Both X fields now hold 1.5 and project to pixel 15, and the Y fields are equal too.
    QTest::mouseClick(w.BitBtn2, Qt::LeftButton);
    EXPECT_TRUE(calls.isEmpty());
    // A field beyond 1e20 goes back to the limit; one that is no number stops.
    w.Edit2->setText(QStringLiteral("5000000000000000000000"));
    // The cursor goes to the end without a selection, so the key adds a digit to 5E21. The limit
    // is checked on typing, and the key press sets it off.
    w.Edit2->end(false);
    QTest::keyClicks(w.Edit2, QStringLiteral("0"));
    EXPECT_EQ(w.Edit2->text(), QStringLiteral("1,00E+20"));
    w.Edit3->setText(QStringLiteral("abc"));
    QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
    // The list was cleared above, so this also shows that no chart was drawn after the message.
    EXPECT_EQ(calls, QStringList{"message 16"});
    // With results an element's centre fills its end point.
    store.ResultsLoaded = 1;
    store.NewMesh(1, true);
    store.NewMesh(2, true);
    store.Mesh(2).DrawnCentre = {4, 5, 6};
    store.Counters.NE = 2;
    store.Counters.NN = 2;
    w.Edit8->selectAll();
    QTest::keyClicks(w.Edit8, QStringLiteral("7"));
    // 7 is beyond the two elements, so the field falls back to the last one, 2. Its centre is (4,
    // 5, 6), and Edit6 shows the Z of 6.
    EXPECT_EQ(w.Edit8->text(), QStringLiteral("2"));
    EXPECT_EQ(w.Edit6->text(), QStringLiteral("6"));
}

} // namespace
} // namespace kelta
