// The model window's flip, search and group openers in the running program
// reach the command window itself: one click sets it up once, with the
// command, its caption and its field, and a second search click opens it
// again on the same command.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "app_fixture.h"
#include "core/model_store.h"
#include "core/ui/main_window.h"
#include "editor/ui/model_window.h"
#include "entry/command_setups.h"
#include "entry/ui/command_window.h"
#include "entry/ui/entry_windows.h"
#include "view/model_drawing.h"

using namespace kelta;

namespace {

struct AppFirst {
    AppFirst() { test::App(); }
};

struct CommandOpeners : ::testing::Test, AppFirst {
    CommandOpeners() {
        ToolWindow::SlideMs = 0;
        windows.Form1->Timer2->stop();
        store.Settings.ModelLoaded = 1;
        store.Settings.ModelView = 1;
        store.Register.GroupName(0) = QStringLiteral("ALL");
        windows.Form2->ShowModelWindow();
    }
    void Click(const char* name) {
        auto* b = windows.Form2->findChild<QToolButton*>(name);
        ASSERT_TRUE(b) << name;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    TForm7& Commands() { return *windows.Entry->Form7; }

    ModelStore store;
    ApplicationWindows windows{store, {}};
};

} // namespace

TEST_F(CommandOpeners, FlipAndSearchOpenTheCommandWindowOnce) {
    QCheckBox* orientation = windows.Form2->LabelCheckBoxes[size_t(LabelLayer::Orientation)];
    ASSERT_TRUE(orientation);
    int toggles = 0;
    QObject::connect(orientation, &QCheckBox::toggled, [&toggles] { ++toggles; });

    Click("Flip1");
    EXPECT_TRUE(Commands().IsOpen());
    EXPECT_EQ(Commands().Command(), FlipCommand);
    EXPECT_EQ(Commands().BitBtn1->text(), "&Flip");
    EXPECT_FALSE(Commands().SpinEdit1->isVisibleTo(&Commands()));
    EXPECT_TRUE(orientation->isChecked());
    EXPECT_EQ(toggles, 1);

    // The search replaces the flip; its number field keeps the number.
    Commands().SpinEdit1->setValue(17);
    Click("SpeedButton18Widok");
    EXPECT_TRUE(Commands().IsOpen());
    EXPECT_EQ(Commands().Command(), FindObjectCommand);
    EXPECT_EQ(Commands().BitBtn1->text(), "&Szukaj");
    EXPECT_TRUE(Commands().SpinEdit1->isVisibleTo(&Commands()));
    EXPECT_EQ(Commands().SpinEdit1->value(), 17);
    // Pressed again, the search window is set up again and stays open.
    Click("SpeedButton18");
    EXPECT_TRUE(Commands().IsOpen());
    EXPECT_EQ(Commands().Command(), FindObjectCommand);
}

TEST_F(CommandOpeners, GroupCommandSetsUpTheCommandWindowInEnglish) {
    store.Language = 1;
    Click("Grupuj2");
    EXPECT_TRUE(Commands().IsOpen());
    EXPECT_EQ(Commands().Command(), GroupCommand);
    EXPECT_EQ(Commands().BitBtn1->text(), "&Group in");
    EXPECT_EQ(windows.Entry->GroupWindowCommand(), GroupCommand);
    EXPECT_EQ(windows.Entry->ToolWindowTag(CommandToolWindow), Commands().Tag);
}
