#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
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
    EXPECT_EQ(windows.Form2->RepaintTag(), -1);
    ASSERT_TRUE(test::WaitFor([&] { return windows.Form2->isVisible(); }));
    EXPECT_EQ(store.Header.N, 1);
    EXPECT_EQ(store.MouseMode, Zoom);
    EXPECT_TRUE(windows.Form2->windowTitle().contains(path));
    EXPECT_EQ(windows.Form1->windowTitle(), path);
    EXPECT_EQ(windows.Form1->Recent()[0], path);
    EXPECT_EQ(windows.Form2->RepaintTag(), 0);
    EXPECT_TRUE(windows.Form2->SpeedButton30->isVisible());
    windows.Form2->hide();
    windows.Form1->hide();
}

TEST(Startup, TwoArgumentsOpenNoModel) {
    test::App();
    ModelStore store;
    ApplicationWindows windows(store, {"/a.klt", "/b.klt"});
    windows.Start();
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
    windows.Form1->Timer2->stop();
    windows.Form1->UstawTryb(Zoom);
    EXPECT_TRUE(windows.Form2->SpeedButton26->isChecked());
    EXPECT_TRUE(windows.Form2->RibbonZoom->isChecked());
    windows.Form1->UstawTryb(Select);
    EXPECT_TRUE(windows.Form2->SpeedButton25->isChecked());
    EXPECT_FALSE(windows.Form2->SpeedButton26->isChecked());
    EXPECT_TRUE(windows.Form2->RibbonZoom->isChecked()); // no other mode releases it
    EXPECT_TRUE(windows.Form2->ObjectTypeChoice->isEnabled());
    windows.Form1->UstawTryb(PokazOdl);
    EXPECT_FALSE(windows.Form2->ObjectTypeChoice->isEnabled());
    EXPECT_EQ(windows.Form2->StatusText->text(), QString::fromUtf8(" Pokaż odległość"));
}
