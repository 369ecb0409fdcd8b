// The model window redrawn by a resize and by a look chosen on the ribbon:
// each draws the picture once, and the picture is the one a plain fit and
// repaint at that size gives.

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QTest>

#include "editor/ui/model_window.h"
#include "frame_model.h"
#include "model_view_fixture.h"

using namespace kelta;

namespace {

struct WindowRedraw : test::ModelViewWindow {
    void SetUp() override {
        Open([](const QString& path) { return test::WriteFrame(path); }, 7);
    }
    void Settle() {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    // The picture a plain fit and repaint draws at the area's present size.
    QImage Fresh() {
        windows->Form2->FitAndRepaint();
        Settle();
        return area->ScreenImage().copy();
    }
};

TEST_F(WindowRedraw, AResizeDrawsOnceThePictureOfItsSize) {
    TForm2& f2 = *windows->Form2;
    f2.resize(900, 700);
    Settle();
    // Larger, smaller and back: the later sizes reuse the earlier memory.
    for (QSize size : {QSize(1000, 760), QSize(860, 640), QSize(940, 700)}) {
        SCOPED_TRACE(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height()).toStdString());
        const QImage before = area->ScreenImage();
        const QImage kept = before.copy();
        const quint64 serial = area->PictureSerial();
        f2.resize(size);
        Settle();
        EXPECT_EQ(area->PictureSerial() - serial, 1u);
        const QImage resized = area->ScreenImage().copy();
        ASSERT_EQ(resized.size(), area->size());
        EXPECT_EQ(resized, Fresh());
        // A copy of the earlier picture, taken before, keeps its pixels.
        EXPECT_EQ(before, kept);
    }
}

TEST_F(WindowRedraw, ALookChosenOnTheRibbonDrawsOnce) {
    TForm2& f2 = *windows->Form2;
    f2.resize(1000, 760);
    Settle();
    for (RibbonName look : {Ribbon::Wyglad2, Ribbon::Wyglad3, Ribbon::Wyglad1}) {
        SCOPED_TRACE(look);
        auto* action = f2.RibbonControl<QAction>(look);
        ASSERT_NE(action, nullptr);
        const quint64 serial = area->PictureSerial();
        action->trigger();
        Settle();
        EXPECT_EQ(area->PictureSerial() - serial, 1u);
        EXPECT_EQ(area->ScreenImage(), Fresh());
    }
}

} // namespace
