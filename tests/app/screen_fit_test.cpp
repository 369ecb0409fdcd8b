// Every window of the running program opens within the screen's available
// area, wherever its place was before (a profile made on a larger screen, a
// default place below the task bar).

#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QWidget>

#include "analysis/ui/monitor_window.h"
#include "app_fixture.h"
#include "core/model_store.h"
#include "core/ui/main_window.h"
#include "core/ui/screen_fit.h"

using namespace kelta;

namespace {

TEST(ScreenFit, FrameMovedAndShrunkIntoTheArea) {
    const QRect area(0, 0, 1280, 1000);
    EXPECT_EQ(FitFrameInto({100, 700, 600, 420}, area), QRect(100, 580, 600, 420));
    EXPECT_EQ(FitFrameInto({1000, -20, 600, 420}, area), QRect(680, 0, 600, 420));
    EXPECT_EQ(FitFrameInto({-50, 10, 1600, 1200}, area), QRect(0, 0, 1280, 1000));
    EXPECT_EQ(FitFrameInto({10, 10, 100, 100}, area), QRect(10, 10, 100, 100));
}

TEST(ScreenFit, EveryWindowOpensWithinTheAvailableArea) {
    test::App();
    ModelStore store;
    ApplicationWindows windows{store, {}};
    windows.Form1->Timer2->stop();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_TRUE(area.isValid());

    // The monitor window as the user opens it, from a place below the screen.
    windows.Info1->move(area.left() + 20, area.bottom() - 100);
    windows.Form1->Monitor();
    ASSERT_TRUE(windows.Info1->isVisible());
    EXPECT_TRUE(area.contains(windows.Info1->frameGeometry())) << windows.Info1->frameGeometry().y();
    windows.Form1->Monitor();

    int checked = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = w->windowType();
        if (w->isVisible() || (type != Qt::Window && type != Qt::Dialog && type != Qt::Tool)) continue;
        SCOPED_TRACE(w->objectName().toStdString() + " " + w->metaObject()->className());
        w->move(area.right() - 40, area.bottom() - 40);
        w->show();
        EXPECT_TRUE(area.contains(w->frameGeometry()));
        w->hide();
        ++checked;
    }
    EXPECT_GT(checked, 10);
}

} // namespace
