// The services the core, the register, the view and the mesher ask of the
// windows, in the running program: once the windows are made each one is
// given by a window (none is left to its do-nothing stand-in), and what the
// model window answers follows the options.

#include <gtest/gtest.h>

#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "app/result_commands_wiring.h"
#include "app/wiring_charts.h"
#include "app_fixture.h"
#include "core/model_store.h"
#include "core/ui/main_window.h"
#include "core/ui/options_dialog.h"
#include "results/ui/report_window.h"
#include "results/ui/results_display.h"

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

// The results services of the charts, the scheme switch of the results
// scene, the calculator of load schemes, the pop-up's delete items and the
// steel member check run operations the wiring hands them; one left unset
// would make its command do nothing unseen.
TEST_F(WindowServices, EveryOperationBehindTheResultsServicesIsWired) {
    const ChartResultsServices& charts = *windows.ChartServices;
    const PaletteResultsServices& palettes = *windows.PaletteServices;
    const auto& c = palettes.Calculator;
    const std::pair<const char*, bool> wired[] = {
        {"DisableRepeat", bool(charts.DisableRepeat)},
        {"Reproject", bool(charts.Reproject)},
        {"RepeatEnabled", bool(charts.RepeatEnabled)},
        {"ActivateCharts", bool(charts.ActivateCharts)},
        {"ActivateSection", bool(charts.ActivateSection)},
        {"ShowSection", bool(charts.ShowSection)},
        {"ComponentFlags", bool(palettes.ComponentFlags)},
        {"SchemeSwitch", bool(windows.Display->SchemeSwitch)},
        {"ResultsScheme", bool(windows.Display->ResultsScheme)},
        {"Close", bool(c.Close)},
        {"Kasuj1Click", bool(c.Kasuj1Click)},
        {"Kasuj2Click", bool(c.Kasuj2Click)},
        {"Zestawienieschematow1Click", bool(c.Zestawienieschematow1Click)},
        {"Ekstremalne1Click", bool(c.Ekstremalne1Click)},
        {"Kombinacjaobcie1Click", bool(c.Kombinacjaobcie1Click)},
        {"Obwiednia1Click", bool(c.Obwiednia1Click)},
        {"Pret_stalowy", bool(c.Pret_stalowy)},
    };
    for (const auto& [name, set] : wired)
        EXPECT_TRUE(set) << name;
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
