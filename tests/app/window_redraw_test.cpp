// The model window redrawn by a resize and by a look chosen on the ribbon:
// each draws the picture once, and the picture is the one a plain fit and
// repaint at that size gives. An angle typed into its box turns the view; a
// move of the window with the chart window shown keeps the zoom.

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>
#include <cmath>

#include "editor/ui/model_window.h"
#include "frame_model.h"
#include "model_view_fixture.h"
#include "results/ui/chart_window.h"
#include "view/view_state.h"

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

// An angle typed into an angle box and confirmed turns the view about that
// screen axis until its angle reads the number: the rotation is the one of
// the angle about X, worked out here, and the picture is drawn anew. The
// box on the other page shows the same; a text that is no number, or the
// angle shown already, turns nothing; whole turns beyond 360 degrees drop.
TEST_F(WindowRedraw, AnAngleTypedIntoItsBoxTurnsTheView) {
    TForm2& f2 = *windows->Form2;
    f2.activateWindow();
    const ViewState& view = windows->View->View;
    QLineEdit* fx = f2.ViewGroup().Angles[0].ModelPage;
    QLineEdit* fxResults = f2.ViewGroup().Angles[0].ResultsPage;
    ASSERT_TRUE(fx && fxResults);
    auto type = [&](QLineEdit* box, const QString& text) {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
        Settle();
    };
    auto expectTurnedAboutX = [&](double degrees) {
        const double c = std::cos(degrees * M_PI / 180), s = std::sin(degrees * M_PI / 180);
        const double expected[3][3] = {{1, 0, 0}, {0, c, -s}, {0, s, c}};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                EXPECT_NEAR(view.R().M[size_t(i)][size_t(j)], expected[i][j], 1e-5) << i << j;
    };
    const quint64 serial = area->PictureSerial();
    type(fx, QStringLiteral("30"));
    EXPECT_FLOAT_EQ(store.Header.ViewAngles[0], 30);
    expectTurnedAboutX(30);
    EXPECT_GT(area->PictureSerial(), serial);
    EXPECT_EQ(fxResults->text(), QStringLiteral("30"));

    // The results page's box turns the view as well, and the model page's
    // box follows it.
    type(fxResults, QStringLiteral("-45"));
    EXPECT_FLOAT_EQ(store.Header.ViewAngles[0], -45);
    expectTurnedAboutX(-45);
    EXPECT_EQ(fx->text(), QStringLiteral("-45"));

    type(fx, QStringLiteral("405"));
    EXPECT_NEAR(store.Header.ViewAngles[0], 45, 1e-4);
    expectTurnedAboutX(45);
    EXPECT_EQ(fx->text(), QStringLiteral("45"));

    // A lone "-" stays in the box and turns nothing; the box left with the
    // angle it shows turns nothing either.
    const quint64 before = area->PictureSerial();
    type(fx, QStringLiteral("-"));
    EXPECT_EQ(fx->text(), QStringLiteral("-"));
    type(fx, QStringLiteral("45"));
    EXPECT_NEAR(store.Header.ViewAngles[0], 45, 1e-4);
    EXPECT_EQ(area->PictureSerial(), before);
}

// A move of the model window while the chart window is shown leaves the
// view as the user zoomed it; without the chart a move fits it anew.
TEST_F(WindowRedraw, AMoveWithTheChartWindowShownKeepsTheZoom) {
    TForm2& f2 = *windows->Form2;
    f2.showNormal();
    f2.resize(900, 700);
    f2.move(40, 40);
    Settle();
    QTest::mouseClick(f2.ViewGroup().ZoomIn.ModelPage, Qt::LeftButton);
    const float zoomed = store.Header.Scale;
    ASSERT_GT(zoomed, store.Header.FittedScale * 1.05f);
    windows->Form3->show();
    f2.move(80, 60);
    Settle();
    EXPECT_EQ(store.Header.Scale, zoomed);
    windows->Form3->hide();
    f2.move(120, 80);
    Settle();
    EXPECT_FLOAT_EQ(store.Header.Scale, store.Header.FittedScale);
}

} // namespace
