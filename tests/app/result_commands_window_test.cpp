// The model window's result commands as the running program wires them: the
// object-type choice, the node result menus and the wheel.

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QWheelEvent>

#include "app_fixture.h"
#include "core/model_store.h"
#include "core/modes.h"
#include "core/quiet_services.h"
#include "core/ui/main_window.h"
#include "editor/ui/model_window.h"
#include "results/result_commands.h"
#include "results/scheme_switch.h"
#include "view/ui/drawing_area.h"
#include "view/ui/model_view.h"

using namespace kelta;

namespace {

// The group and copy windows as the object-type choice reaches them: each
// takes the item only when it shows another, and mirrors it back as its own
// radio group would.
struct FakeEntry : QuietEntryWindows {
    // Null until the fixture's constructor sets it. SetObjectTypeChoice dereferences it unchecked,
    // so it must be set before a choice can arrive.
    TForm2* form2 = nullptr;
    int groupChoice = 0, copyChoice = 0, groupRuns = 0, copyRuns = 0;
    bool searching = false;
    void SetObjectTypeChoice(int item) override {
        // The new item is stored before the combo box is written, so a nested call with the same
        // item finds nothing to do and the two cannot call each other for ever.
        if (groupChoice != item) {
            groupChoice = item;
            ++groupRuns;
            form2->EditCommands().ObjectType->setCurrentIndex(item);
        }
        if (copyChoice != item) {
            copyChoice = item;
            ++copyRuns;
            form2->EditCommands().ObjectType->setCurrentIndex(item);
        }
    }
    bool GroupWindowSearching() const override { return searching; }
};

struct ResultCommandsWindow : ::testing::Test {
    // Members are built in declaration order, so the comma expression runs test::App() before the
    // windows below are constructed; Qt widgets need an application object first.
    bool appReady = (test::App(), true);
    ModelStore store;
    ApplicationWindows windows{store, {}};
    FakeEntry entry;
    ResultCommandsWindow() {
        windows.Form1->Timer2->stop();
        entry.form2 = windows.Form2.get();
        windows.Links.Install(entry);
    }
};

TEST_F(ResultCommandsWindow, ObjectTypeChoiceEndsEqualEverywhereAndEntersSelectUnlessSearching) {
    TForm2& f2 = *windows.Form2;
    ASSERT_EQ(f2.EditCommands().ObjectType->count(), 5);
    EXPECT_EQ(f2.EditCommands().ObjectType->itemText(3), QStringLiteral("Powierzchnie"));
    // Starting from Zoom makes the later check for Select prove a change of mode.
    windows.Form1->UstawTryb(Zoom);
    f2.EditCommands().ObjectType->setCurrentIndex(2);
    EXPECT_EQ(entry.groupChoice, 2);
    EXPECT_EQ(entry.copyChoice, 2);
    // One run each shows that writing the item back to the combo box did not start a second round.
    EXPECT_EQ(entry.groupRuns, 1);
    EXPECT_EQ(entry.copyRuns, 1);
    EXPECT_EQ(store.MouseMode, Select);

    // A node search waits in the group window: the choice goes on, the mode stays.
    windows.Form1->UstawTryb(Zoom);
    entry.searching = true;
    // Item 4 is the last of the five and differs from the current 2; setting the same index again
    // would emit no change signal.
    f2.EditCommands().ObjectType->setCurrentIndex(4);
    EXPECT_EQ(entry.groupChoice, 4);
    EXPECT_EQ(entry.copyChoice, 4);
    EXPECT_EQ(store.MouseMode, Zoom);
}

TEST_F(ResultCommandsWindow, NodeResultMenusHoldTheTwentyFourCommandsInBothLanguages) {
    TForm2& f2 = *windows.Form2;
    std::vector<std::pair<int, int>> run;
    // Records each command's pair in the order of triggering, so run[i] belongs to entry i of
    // DisplacementCommands.
    f2.NodeResultCommandHook = [&](int family, int component) { run.push_back({family, component}); };
    for (const DisplacementCommand& d : DisplacementCommands) {
        auto* a = f2.findChild<QAction*>(QString::fromLatin1(d.Name));
        ASSERT_NE(a, nullptr) << d.Name;
        EXPECT_TRUE(f2.NodeResultMenu(d.Family)->actions().contains(a));
        a->trigger();
    }
    // An assertion that ends the test here, since run[10] below needs that many entries.
    ASSERT_EQ(run.size(), 24u);
    EXPECT_EQ(run[10], std::make_pair(2, 1)); // X6: velocities, X
    EXPECT_EQ(f2.NodeResultMenu(2)->title(), QStringLiteral("Prędkości"));
    EXPECT_EQ(f2.findChild<QAction*>("RotZ5")->text(), QStringLiteral("φz"));
    store.Language = 1;
    // The language is set straight in the store, so the captions are renewed by this explicit call
    // before they are read.
    f2.ApplyCaptions();
    EXPECT_EQ(f2.NodeResultMenu(3)->title(), QStringLiteral("Accelerations"));
    EXPECT_EQ(f2.findChild<QAction*>("translacyjne2")->text(), QStringLiteral("Translation"));
}

TEST_F(ResultCommandsWindow, WheelOverTheDrawingAreaScalesTheDeformedShape) {
    TForm2& f2 = *windows.Form2;
    ResultViewState& state = *windows.ResultView;
    state.DeformationFactor = 1;
    store.Counters.NodeComponent = 7;
    // With a base of 2 the scale differs from the factor: a factor of 1.2 must give 2 * 1.2 = 2.4.
    store.Counters.DeformationBase = 2;
    windows.Form1->UstawTryb(Disp);
    // A dy of 120 is one notch of a common wheel. sendEvent delivers synchronously, so the state
    // can be checked as soon as turn returns.
    auto turn = [&](int dy) {
        QWheelEvent e(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, dy), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(windows.View->Area, &e);
    };
    // WheelTarget 0: the wheel does nothing.
    windows.Form1->WheelTarget = 0;
    turn(120);
    EXPECT_EQ(state.DeformationFactor, 1.0f);
    windows.Form1->WheelTarget = 1;
    turn(120);
    EXPECT_FLOAT_EQ(state.DeformationFactor, 1.2f);
    EXPECT_FLOAT_EQ(store.Counters.DeformationScale, 2.4f);
    turn(-120);
    // One notch back undoes one notch forward, 1.2 to 1.0, compared with a tolerance for float
    // rounding.
    EXPECT_FLOAT_EQ(state.DeformationFactor, 1.0f);
    EXPECT_TRUE(f2.SchemeBar().Schemes->isEnabled());
}

} // namespace
