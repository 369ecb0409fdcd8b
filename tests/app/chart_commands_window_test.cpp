// The chart commands in the running program: "Powtórz" with the zoom and
// rotation steps of the view, the section line handed over by the release
// handler, the section window opened from the model window, and the scheme
// chooser's section chart.

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <cmath>
#include <numbers>

#include "app/wiring_charts.h"
#include "app_fixture.h"
#include "core/model_store.h"
#include "core/modes.h"
#include "core/quiet_services.h"
#include "core/ui/main_window.h"
#include "editor/ui/model_window.h"
#include "results/scheme_switch.h"
#include "results/ui/chart_panels.h"
#include "results/ui/chart_window.h"
#include "results/ui/section_window.h"
#include "view/ui/drawing_area.h"
#include "view/ui/model_view.h"

using namespace kelta;

namespace {

struct ChartCommandsTest : ::testing::Test {
    bool appReady = (test::App(), true);
    ModelStore store;
    test::FakeMessages messages;
    ApplicationWindows windows{store, {}};
    ResultViewState& state = *windows.ResultView;
    QToolButton* repeat = windows.Form2->Charts().Repeat;

    ChartCommandsTest() {
        windows.Form1->Timer2->stop();
        windows.Links.Install(messages);
        store.Header.ExtentMin = {0, 0, 0};
        store.Header.ExtentMax = {10, 10, 0};
        store.Header.Scale = 20;
        windows.View->View.SetSize(400, 300);
        PaintMap();
        store.Counters.ElementMinimum = 0;
        store.Counters.ElementMaximum = 32;
        state.NodeMode = false;
        state.ElementColourMode = 16;
    }
    ~ChartCommandsTest() override { windows.Form3->hide(); }
    // A colour map painted over the middle of the area.
    void PaintMap() {
        DepthBuffer& b = windows.View->Area->Buffer();
        b.StressBufClear(400, 300);
        for (int y = 100; y <= 200; ++y)
            for (int x = 100; x <= 300; ++x)
                b.Level(x, y) = 8000;
    }
};

// Zooming keeps "Powtórz" and projects the stored line again; a rotation
// step disables it. "Powtórz" samples the map along the line.
TEST_F(ChartCommandsTest, RepeatWithZoomAndRotation) {
    state.ChartData.xx1 = {2, 5, 0};
    state.ChartData.xx2 = {8, 5, 0};
    windows.View->View.XYZ(state.ChartData.xx1, state.ChartData.x1);
    windows.View->View.XYZ(state.ChartData.xx2, state.ChartData.x2);
    state.ChartCopy = state.ChartData;
    repeat->setEnabled(true);
    windows.View->Commands.PowiekszRysujBudynek();
    EXPECT_TRUE(repeat->isEnabled());
    QPoint x1;
    windows.View->View.XYZ(state.ChartData.xx1, x1);
    EXPECT_EQ(state.ChartData.x1, x1);
    EXPECT_EQ(state.ChartCopy.x1, x1);

    PaintMap();
    QTest::mouseClick(repeat, Qt::LeftButton);
    ASSERT_TRUE(windows.Form3->isVisible());
    EXPECT_EQ(store.MouseMode, Wykres);
    const TDataWykres& t = state.ChartData;
    EXPECT_EQ(t.IlWykres, 1);
    EXPECT_FLOAT_EQ(t.MaxYF, 8000 * 32.0f / 32000);
    EXPECT_EQ(state.ChartCopy.IlWykres, 1);
    windows.Form3->close();

    windows.View->Commands.RotPlusXRysujBudynek();
    EXPECT_FALSE(repeat->isEnabled());
}

// The end of a section line dragged in the Wykres mode shows its chart.
TEST_F(ChartCommandsTest, SectionLineFromTheReleaseHandler) {
    PointerState::MouseState& m = windows.Form2->Mouse;
    m.PressPoint = QPoint(50, 150);
    m.LastPoint = QPoint(350, 150);
    windows.View->View.WSPzEkranunaRzeczywiste(50, 150, m.PressPoint3D);
    windows.View->View.WSPzEkranunaRzeczywiste(350, 150, m.CursorPoint3D);
    m.PickedItem = 12;
    ASSERT_TRUE(windows.Form2->SectionLineFinished);
    windows.Form2->SectionLineFinished();
    EXPECT_EQ(m.PickedItem, 0);
    ASSERT_TRUE(windows.Form3->isVisible());
    EXPECT_TRUE(windows.Links.Get<ResultCharts>().RepeatDiagramEnabled());
    // 300 pixels walked, the map between 100 and 300: the pixels outside it
    // are dropped from both ends.
    EXPECT_EQ(state.ChartData.IleData, 201);
}

// A section line dragged from one end of a 6 m beam to the other, across a
// map whose values are 0 near the supports: the chart keeps those zeros,
// and its distance axis runs along the drawn line from 0 to the beam's 6 m.
TEST_F(ChartCommandsTest, SectionChartDistanceIsTheLengthAlongTheLine) {
    const TPoint3D a{2, 5, 0}, b{8, 5, 0}; // the beam's ends
    QPoint pa, pb;
    ASSERT_TRUE(windows.View->View.XYZ(a, pa));
    ASSERT_TRUE(windows.View->View.XYZ(b, pb));
    ASSERT_EQ(pa.y(), pb.y());
    const int length = pb.x() - pa.x();
    ASSERT_GT(length, 50);
    DepthBuffer& buffer = windows.View->Area->Buffer();
    buffer.StressBufClear(400, 300);
    for (int x = pa.x(); x <= pb.x(); ++x) {
        // The moment of a span between two zero stretches of 0.39 m.
        const double u = double(x - pa.x()) / length, zero = 0.39 / 6;
        const double v = u < zero || u > 1 - zero ? 0 : std::sin(std::numbers::pi * (u - zero) / (1 - 2 * zero));
        for (int y = pa.y() - 3; y <= pa.y() + 3; ++y)
            buffer.Level(x, y) = int(std::lround(32000 * v));
    }
    PointerState::MouseState& m = windows.Form2->Mouse;
    m.PressPoint = pa;
    m.LastPoint = pb;
    m.PressPoint3D = a;
    m.CursorPoint3D = b;
    windows.Form2->SectionLineFinished();
    ASSERT_TRUE(windows.Form3->isVisible());
    const TDataWykres& t = state.ChartData;
    ASSERT_EQ(t.IleData, length + 1);
    EXPECT_NEAR(t.MinX, 0, 1e-4);
    EXPECT_NEAR(t.MaxX, 6, 1e-3);
    EXPECT_EQ(t.At(1, 2), 0.0f);
    EXPECT_EQ(t.At(1, t.IleData - 1), 0.0f);
    EXPECT_NEAR(t.MaxYF, 32, 0.01);
}

// "Przekrój" of the ribbon opens the section window over the model window.
TEST_F(ChartCommandsTest, SectionWindowOverTheModelWindow) {
    windows.Form2->show();
    QToolButton* section = windows.Form2->Charts().Section;
    section->setEnabled(true); // as a drawn result component leaves it
    QTest::mouseClick(section, Qt::LeftButton);
    TUnitWykres& w = *windows.UnitWykres;
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.parentWidget(), windows.Form2.get());
    store.Language = 1;
    windows.Links.Get<ResultCharts>().ActivateForm3();
    windows.Links.Get<ResultCharts>().ActivateUnitWykres();
    EXPECT_EQ(w.BitBtn1->text(), QStringLiteral("&Draw a graph"));
    EXPECT_EQ(windows.Form3->SpeedButton7->text(), QStringLiteral("F"));
    windows.Form2->hide();
}

// The strip forces of a chart by elements take each element's thickness
// from text cell 1 of its section entry in the register: two segments of
// lengths 1 and 2 under a constant stress s in a wall 0.2 thick give
// N = 3 s t.
TEST_F(ChartCommandsTest, StripForcesByElementsReadTheThicknessFromTheRegister) {
    const int entry = ++store.Register.Count;
    store.Register.Entry(entry).Group = 2;
    store.Register.Entry(entry).Kind = 2;
    store.Register.Entry(entry).Cells[0] = QStringLiteral("t1");
    store.Register.Entry(entry).Cells[1] = QStringLiteral("0,2");
    store.Counters.NE = 2;
    for (int e = 1; e <= 2; ++e) {
        store.NewMesh(e, false);
        store.Mesh(e).Section = uint8_t(entry);
    }
    store.Counters.ElementComponent = 7; // sigma x
    TDataWykres& t = state.ChartData;
    t.IlWykres = 1;
    t.IleData = 4;
    t.Data[0] = {0, 1, 1, 3};
    t.Data[1] = {50, 50, 50, 50};
    t.NumEl = {0, 1, 1, 2, 2};
    t.beg = 1;
    t.ende = 4;
    state.ChartCopy = t;
    windows.Form3->ElementPairs = true;
    windows.Form3->UstawWykres(false);
    ASSERT_TRUE(windows.Form3->isVisible());
    windows.Form3->Silywpasmie1->trigger(); // "Oblicz" > "Siły w pasmie"
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join('|').toStdString();
    ASSERT_TRUE(windows.Form3->Strip->isVisible());
    EXPECT_TRUE(windows.Form3->Strip->Label5->text().startsWith(QStringLiteral("N = 30k")))
        << windows.Form3->Strip->Label5->text().toStdString();
}

} // namespace
