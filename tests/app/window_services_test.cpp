// The services the core, the register, the view and the mesher ask of the
// windows, in the running program: once the windows are made each one is
// given by a window (none is left to its do-nothing stand-in), and what the
// model window answers follows the options.

#include <gtest/gtest.h>

#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "app_fixture.h"
#include "core/model_store.h"
#include "core/ui/main_window.h"
#include "core/ui/options_dialog.h"
#include "results/ui/report_window.h"

using namespace kelta;

namespace {

struct WindowServices : ::testing::Test {
    bool appReady = (test::App(), true);
    ModelStore store;
    ApplicationWindows windows{store, {}};
    void SetUp() override { windows.Form1->Timer2->stop(); }
};

} // namespace

TEST_F(WindowServices, EveryServiceIsGivenByAWindow) {
    EXPECT_EQ(windows.Links.SlotsSharedWith(Neighbours::Defaults()), 0);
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
