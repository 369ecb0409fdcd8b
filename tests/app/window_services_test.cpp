// The services the core, the register, the view and the mesher ask of the
// windows, in the running program: once the windows are made each one is
// given by a window (none is left to its do-nothing stand-in), and the
// actions the model window gives follow its own controls.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include "app_fixture.h"
#include "core/model_store.h"
#include "core/ui/main_window.h"
#include "core/ui/options_dialog.h"
#include "editor/ui/model_window.h"
#include "entry/ui/command_window.h"
#include "entry/ui/entry_windows.h"
#include "results/ui/report_window.h"
#include "view/model_drawing.h"

using namespace kelta;

namespace {

struct WindowServices : ::testing::Test {
    bool appReady = (test::App(), true);
    ModelStore store;
    ApplicationWindows windows{store, {}};
    void SetUp() override {
        ToolWindow::SlideMs = 0;
        windows.Form1->Timer2->stop();
        store.Settings.ModelLoaded = 1;
        store.Settings.ModelView = 1;
        store.Register.GroupName(0) = QStringLiteral("ALL");
    }
    void TearDown() override {
        windows.Form2->hide();
        windows.Form1->hide();
    }
};

} // namespace

TEST_F(WindowServices, EveryServiceIsGivenByAWindow) {
    EXPECT_EQ(windows.Links.SlotsSharedWith(Neighbours::Defaults()), 0);
}

// "Zmień" of the line division in the command window ticks "Podziału linii".
TEST_F(WindowServices, ALineDivisionShowsTheDivisionMarks) {
    windows.Form2->ShowModelWindow();
    for (float x : {0.f, 4.f}) {
        const int p = store.AddObject(KindPoint);
        store.Obj(p).Point = {x, 0, 0};
        store.Obj(p).Groups = SetofByte{0};
    }
    const int line = store.AddObject(KindLine);
    ModelObject& o = store.Obj(line);
    o.Ref(1, 1) = 1;
    o.Ref(1, 2) = 2;
    o.Len(1) = 2;
    o.Groups = SetofByte{0};
    o.Point = {2, 0, 0};
    o.Divisions = 4;
    o.Selected = 1;
    QCheckBox* marks = windows.Form2->LabelCheckBoxes[size_t(LabelLayer::LineDivisions)];
    ASSERT_FALSE(marks->isChecked());

    QTest::mouseClick(windows.Form2->findChild<QToolButton*>("PodzialLinii1"), Qt::LeftButton);
    TForm7& c = *windows.Entry->Form7;
    ASSERT_TRUE(c.IsOpen());
    c.SpinEdit1->selectAll();
    QTest::keyClicks(c.SpinEdit1, "7");
    QTest::mouseClick(c.BitBtn1, Qt::LeftButton);
    EXPECT_EQ(store.Obj(line).Divisions, 7);
    EXPECT_TRUE(marks->isChecked());
}

// The steel member check's report writes its numbers with the digits the
// options dialog sets.
TEST_F(WindowServices, TheReportTakesTheOptionsPrecision) {
    EXPECT_EQ(windows.Pdf->Hooks.Precision(), 3);
    TPagesDlg& options = *windows.PagesDlg;
    options.show();
    options.SpinEdit5->selectAll();
    QTest::keyClicks(options.SpinEdit5, "5");
    QTest::mouseClick(options.findChild<QPushButton*>("OKBtn"), Qt::LeftButton);
    ASSERT_EQ(store.Options.DigitsPrecision, 5);
    EXPECT_EQ(windows.Pdf->Hooks.Precision(), 5);
}
