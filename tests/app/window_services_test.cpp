// The services the core, the register, the view and the mesher ask of the
// windows, in the running program: once the windows are made each one is
// given by a window (none is left to its do-nothing stand-in), and what the
// model window answers follows the options.

#include <gtest/gtest.h>

#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTest>
#include <map>

#include "app/result_commands_wiring.h"
#include "app/wiring_charts.h"
#include "app_fixture.h"
#include "core/model_store.h"
#include "core/ui/main_window.h"
#include "core/ui/options_dialog.h"
#include "editor/model_close.h"
#include "editor/ui/model_window.h"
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

// Every hook the model window offers is given once the program is built: one
// left empty would make its command do nothing, unseen. The hooks are read
// from the window's declaration, so a hook added there is checked too (and
// fails here until it is wired and listed). The steps of the model's close
// that the window does not fill itself are the wiring's as well.
TEST_F(WindowServices, EveryHookOfTheModelWindowIsWired) {
    const TForm2& w = *windows.Form2;
#define KELTA_HOOK(name) std::pair<QString, bool>(QStringLiteral(#name), bool(w.name))
    const std::map<QString, bool> wired = {
        KELTA_HOOK(LoadLookHook),
        KELTA_HOOK(SaveProfileHook),
        KELTA_HOOK(LoadProfileHook),
        KELTA_HOOK(AskFont),
        KELTA_HOOK(ApplySettingsHook),
        KELTA_HOOK(AskSaveName),
        KELTA_HOOK(ShownView),
        KELTA_HOOK(ShownBitmap),
        KELTA_HOOK(MeshNumbersHook),
        KELTA_HOOK(SupportValuesHook),
        KELTA_HOOK(LoadArrowsHook),
        KELTA_HOOK(SupportStrokesHook),
        KELTA_HOOK(LoadValuesHook),
        KELTA_HOOK(LoadResultsHook),
        KELTA_HOOK(SnapshotRepaint),
        KELTA_HOOK(SnapshotScreen),
        KELTA_HOOK(SnapshotAxes),
        KELTA_HOOK(PrincipalStressHook),
        KELTA_HOOK(VonMisesHook),
        KELTA_HOOK(SectionLineFinished),
        KELTA_HOOK(SchemeChartRelease),
        KELTA_HOOK(SchemeHook),
        KELTA_HOOK(UncheckMultipleHook),
        KELTA_HOOK(SchemeCategoryHook),
        KELTA_HOOK(SchemeCategoryChangeHook),
        KELTA_HOOK(Support2DVisibleHook),
        KELTA_HOOK(AnalysisKindHook),
        KELTA_HOOK(AnalysisMethodsHook),
        KELTA_HOOK(AxesSwitchHook),
        KELTA_HOOK(NodeResultCommandHook),
        KELTA_HOOK(Dowezlow1Hook),
        KELTA_HOOK(U1Hook),
        KELTA_HOOK(ResultsWheelHook),
        KELTA_HOOK(DivisionCountsHook),
        KELTA_HOOK(FormPaintHook),
        KELTA_HOOK(MarkNodesHook),
        KELTA_HOOK(AskLabelFont),
        KELTA_HOOK(HighlightHook),
        KELTA_HOOK(PlaceSupport2DHook),
        KELTA_HOOK(SelectionHook),
        KELTA_HOOK(ContextMenuPrepareHook),
        KELTA_HOOK(ParameterFileHook),
        KELTA_HOOK(ElementResultsHook),
        KELTA_HOOK(MirrorSpinHook),
        KELTA_HOOK(AskPasteFileName),
        KELTA_HOOK(AskNodeFileName),
        KELTA_HOOK(RepaintHook),
        KELTA_HOOK(FitHook),
        KELTA_HOOK(ClearDrawingHook),
        KELTA_HOOK(UnitsHook),
        KELTA_HOOK(DescriptionHook),
        KELTA_HOOK(RegisterHook),
        KELTA_HOOK(RegisterRefreshHook),
        KELTA_HOOK(RegisterResetHook),
        KELTA_HOOK(RegisterClearHook),
        KELTA_HOOK(CaptionsHook),
        KELTA_HOOK(ChartWindowVisibleHook),
        KELTA_HOOK(PlaceRunTrayHook),
        KELTA_HOOK(RotateHook),
        KELTA_HOOK(ZoomHook),
        KELTA_HOOK(SelectionOverlayHook),
    };
#undef KELTA_HOOK
    QFile header(QStringLiteral(KELTA_SOURCE_DIR "/src/editor/ui/model_window.h"));
    ASSERT_TRUE(header.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString text = QString::fromUtf8(header.readAll());
    // The public part of the class: from its first "public:" to the next
    // other access.
    const qsizetype start =
        text.indexOf(QStringLiteral("\n  public:"), text.indexOf(QStringLiteral("class TForm2")));
    ASSERT_GE(start, 0);
    const QRegularExpression other(QStringLiteral("\\n  (protected|private):"));
    const qsizetype end = text.indexOf(other, start);
    const QRegularExpression hook(QStringLiteral("std::function<.*>\\s+(\\w+)\\s*(=[^;]*)?;"));
    QStringList declared;
    for (const QString& line : text.mid(start, end - start).split(QLatin1Char('\n')))
        if (const QRegularExpressionMatch m = hook.match(line); m.hasMatch()) declared << m.captured(1);
    EXPECT_EQ(qsizetype(wired.size()), declared.size());
    for (const QString& name : declared) {
        const auto it = wired.find(name);
        ASSERT_NE(it, wired.end()) << name.toStdString() << " is declared but not checked here";
        EXPECT_TRUE(it->second) << name.toStdString();
    }

    const CloseModelHooks& close = w.CloseHooks;
    const std::pair<const char*, bool> closeSteps[] = {
        {"HideModelWindows", bool(close.HideModelWindows)},
        {"ClearMesh", bool(close.ClearMesh)},
        {"ClearPicture", bool(close.ClearPicture)},
        {"ShowModel", bool(close.ShowModel)},
        {"ModuleRunning", bool(close.ModuleRunning)},
        {"LeaveResults", bool(close.LeaveResults)},
        {"ReleaseResultsFile", bool(close.ReleaseResultsFile)},
    };
    for (const auto& [name, set] : closeSteps)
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
