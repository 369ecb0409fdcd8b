/*
 * Builds the application windows over a fresh store, starting them with different argument lists,
 * and checks the state they reach. Start leaves work to the event loop, so the tests that call it
 * pump events with WaitFor before they look at the result. The mode test skips Start and drives
 * the two windows directly: a mode set through Form1 shows on the ribbon of Form2, and a click
 * there changes the mode in the store.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "app_fixture.h"
#include "core/model_store.h"
#include "core/ui/main_window.h"
#include "editor/ui/model_window.h"

using namespace kelta;

TEST(Startup, ModelNamedOnTheCommandLineOpensInTheModelWindow) {
    test::App();
    QTemporaryDir dir;
    const QString path = dir.filePath("frame.klt");
    ASSERT_TRUE(test::WriteModel(path));
    ModelStore store;
    ApplicationWindows windows(store, {path});
    windows.Start();
    // Must be read before WaitFor lets events run: the tag is still -1 here and is 0 once the
    // window has opened.
    EXPECT_EQ(windows.Form2->RepaintTag(), -1);
    ASSERT_TRUE(test::WaitFor([&] { return windows.Form2->isVisible(); }));
    EXPECT_EQ(store.Header.N, 1);
    EXPECT_EQ(store.MouseMode, Zoom);
    EXPECT_TRUE(windows.Form2->windowTitle().contains(path));
    EXPECT_EQ(windows.Form1->windowTitle(), path);
    EXPECT_EQ(windows.Form1->Recent()[0], path);
    EXPECT_EQ(windows.Form2->RepaintTag(), 0);
    EXPECT_TRUE(windows.Form2->SchemeBar().Add->isVisible());
    windows.Form2->hide();
    windows.Form1->hide();
}

TEST(Startup, TwoArgumentsOpenNoModel) {
    test::App();
    ModelStore store;
    ApplicationWindows windows(store, {"/a.klt", "/b.klt"});
    windows.Start();
    // Without this wait the checks below could pass merely because the timer had not fired yet.
    test::WaitFor([&] { return !windows.Form1->Timer2->isActive(); });
    EXPECT_EQ(store.ModelFileName, "");
    EXPECT_FALSE(windows.Form2->isVisible());
    EXPECT_EQ(store.Settings.ArgumentCount, 2);
    windows.Form1->hide();
}

TEST(Startup, ModelWindowModeButtonsFollowTheMode) {
    test::App();
    ModelStore store;
    ApplicationWindows windows(store, {});
    // Stopped by hand, so that the timer cannot fire while the modes are checked.
    windows.Form1->Timer2->stop();
    windows.Form1->UstawTryb(Zoom);
    TForm2& f2 = *windows.Form2;
    // The four mode buttons of each page are one group: the mode set is the
    // one pressed, on both pages.
    auto pressed = [&] {
        QString down;
        const std::pair<RibbonName, RibbonName> modes[] = {
            {Ribbon::SpeedButton25, Ribbon::SpeedButton25Widok},
            {Ribbon::SpeedButton26, Ribbon::SpeedButton26Widok},
            {Ribbon::SpeedButton27, Ribbon::SpeedButton27Widok},
            {Ribbon::SpeedButton28, Ribbon::SpeedButton28Widok}};
        for (auto [name, twin] : modes) {
            auto* edit = f2.RibbonControl<QToolButton>(name);
            auto* view = f2.RibbonControl<QToolButton>(twin);
            EXPECT_EQ(edit->isChecked(), view->isChecked()) << name;
            // Names are joined, so two pressed pairs would give "SpeedButton25SpeedButton26" and
            // none an empty string; either fails the comparison with a single name.
            if (edit->isChecked()) down += name.Name();
        }
        return down;
    };
    EXPECT_EQ(pressed(), "SpeedButton26");
    windows.Form1->UstawTryb(Select);
    EXPECT_EQ(pressed(), "SpeedButton25");
    EXPECT_TRUE(f2.EditCommands().ObjectType->isEnabled());
    // A mode without a button leaves the one pressed before.
    windows.Form1->UstawTryb(PokazOdl);
    EXPECT_EQ(pressed(), "SpeedButton25");
    // The same button is pressed as under Select, yet the list is disabled: it follows the mode,
    // not the button.
    EXPECT_FALSE(f2.EditCommands().ObjectType->isEnabled());
    EXPECT_EQ(windows.Form2->Status().Text->text(), QString::fromUtf8(" Pokaż odległość"));
    // A click on a button of either page sets its mode.
    QTest::mouseClick(f2.RibbonControl<QToolButton>(Ribbon::SpeedButton27Widok), Qt::LeftButton);
    EXPECT_EQ(store.MouseMode, Move);
    EXPECT_EQ(pressed(), "SpeedButton27");
}
