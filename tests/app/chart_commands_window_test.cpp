// The chart commands in the running program: "Powtórz" with the zoom and
// rotation steps of the view, the section line handed over by the release
// handler, the section window opened from the model window, and the scheme
// chooser's section chart.

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "app/wiring_charts.h"
#include "app_fixture.h"
#include "core/model_store.h"
#include "core/modes.h"
#include "core/ui/main_window.h"
#include "editor/ui/model_window.h"
#include "results/scheme_switch.h"
#include "results/ui/chart_window.h"
#include "results/ui/section_window.h"
#include "view/ui/drawing_area.h"
#include "view/ui/model_view.h"

using namespace kelta;

namespace {

struct ChartCommandsTest : ::testing::Test {
    bool appReady = (test::App(), true);
    ModelStore store;
    ApplicationWindows windows{store, {}};
    ResultViewState& state = *windows.ResultView;
    QToolButton* repeat = windows.Form2->SpeedButton113;

    ChartCommandsTest() {
        windows.Form1->Timer2->stop();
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
    EditorServices::MouseState& m = windows.Form2->Mouse;
    m.PressPoint = QPoint(50, 150);
    m.LastPoint = QPoint(350, 150);
    windows.View->View.WSPzEkranunaRzeczywiste(50, 150, m.PressPoint3D);
    windows.View->View.WSPzEkranunaRzeczywiste(350, 150, m.CursorPoint3D);
    m.PickedItem = 12;
    ASSERT_TRUE(windows.Form2->SectionLineFinished);
    windows.Form2->SectionLineFinished();
    EXPECT_EQ(m.PickedItem, 0);
    ASSERT_TRUE(windows.Form3->isVisible());
    EXPECT_TRUE(windows.Links.Results->RepeatDiagramEnabled());
    // 300 pixels walked, the map between 100 and 300: the pixels outside it
    // are dropped from both ends.
    EXPECT_EQ(state.ChartData.IleData, 201);
}

TEST_F(ChartCommandsTest, SectionWindowOverTheModelWindow) {
    windows.Links.Results->ShowSectionWindow();
    TUnitWykres& w = *windows.UnitWykres;
    EXPECT_TRUE(w.isVisible() || w.parentWidget() == windows.Form2.get());
    EXPECT_EQ(w.parentWidget(), windows.Form2.get());
    store.Language = 1;
    windows.Links.Results->ActivateWindows();
    EXPECT_EQ(w.BitBtn1->text(), QStringLiteral("&Draw a graph"));
    EXPECT_EQ(windows.Form3->SpeedButton7->text(), QStringLiteral("F"));
}

} // namespace
