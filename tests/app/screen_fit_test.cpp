// Every window of the running program opens within the screen's available
// area, wherever its place was before (a profile made on a larger screen, a
// default place below the task bar).

#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include "analysis/converted_results.h"
#include "analysis/ui/monitor_window.h"
#include "app_fixture.h"
#include "core/model_store.h"
#include "core/quiet_services.h"
#include "core/ui/hint_window.h"
#include "core/ui/main_window.h"
#include "core/ui/progress_tray.h"
#include "core/ui/screen_fit.h"
#include "editor/ui/model_window.h"
#include "entry/ui/tool_window.h"
#include "mesh/ui/mesh_tray.h"
#include "results/chart_data.h"
#include "results/result_windows.h"
#include "results/scheme_switch.h"
#include "results/ui/chart_window.h"
#include "results/ui/element_palette.h"
#include "results/ui/node_palette.h"
#include "results/ui/palette_windows.h"

#include <memory>

using namespace kelta;

namespace {

TEST(ScreenFit, FrameMovedAndShrunkIntoTheArea) {
    const QRect area(0, 0, 1280, 1000);
    EXPECT_EQ(FitFrameInto({100, 700, 600, 420}, area), QRect(100, 580, 600, 420));
    EXPECT_EQ(FitFrameInto({1000, -20, 600, 420}, area), QRect(680, 0, 600, 420));
    EXPECT_EQ(FitFrameInto({-50, 10, 1600, 1200}, area), QRect(0, 0, 1280, 1000));
    EXPECT_EQ(FitFrameInto({10, 10, 100, 100}, area), QRect(10, 10, 100, 100));
}

// A run of submenus (the steel check's three menus at 1280 pixels: 150, 315
// and 384 wide) opens where the whole run fits beside the menus, each menu
// clear of the menus it opens from; where no side has room, under its
// parent.
TEST(ScreenFit, SubmenusOpenClearOfTheMenusTheyOpenFrom) {
    const QRect screen(0, 0, 1280, 800);
    const QRect menu(721, 447, 150, 66);
    struct Case {
        const char* what;
        QRect parent;
        int width, chain;
        std::vector<QRect> opened;
        int side;      // the side the parent opened on
        QPoint placed; // expected
        int sideTaken;
    };
    // clang-format off
    const Case cases[] = {
        {"room on the right for the whole run", {100, 447, 150, 66}, 315, 699, {{100, 447, 150, 66}}, 0,
         {250, 447}, 1},
        {"the whole run fits on the left only", menu, 315, 699, {menu}, 0, {721 - 315, 447}, -1},
        {"the last menu goes on leftwards", {406, 491, 315, 22}, 384, 384, {{406, 491, 315, 22}, menu}, -1,
         {22, 491}, -1},
        {"the run fits on no side: the menu where it fits alone", {619, 447, 150, 66}, 315, 699,
         {{619, 447, 150, 66}}, 0, {769, 447}, 1},
        // Leftwards it would cover the first menu, rightwards leave the
        // screen: under its parent.
        {"no room beside the parent", {769, 491, 315, 22}, 384, 384, {{769, 491, 315, 22}, {619, 447, 150, 66}},
         1, {769, 513}, 1},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int side = c.side;
        // Where the menu put itself: at its parent's row, to the right.
        const QRect sub(c.parent.right() + 1, c.parent.top(), c.width, 22);
        EXPECT_EQ(SubmenuPlace(c.parent, sub, c.chain, c.opened, screen, side), c.placed);
        EXPECT_EQ(side, c.sideTaken);
    }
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

namespace {

QRect DrawingArea(TForm2& f2) {
    QWidget* area = f2.DrawingArea();
    return {area->mapToGlobal(QPoint(0, 0)), area->size()};
}

// The model window shown again at a size that leaves room below it for a
// window of the given height.
void ReopenShort(TForm2& f2, const QRect& screen, int room) {
    // The window opened a moment ago is maximized after the events now
    // pending: let that happen first, then make it the user's smaller one.
    QTest::qWait(50);
    f2.hide();
    // The model window opens maximized: a user's smaller window is a normal one.
    f2.setWindowState(Qt::WindowNoState);
    f2.showNormal();
    f2.setGeometry(screen.left(), screen.top(), screen.width(), screen.height() - room - 5);
    f2.hide();
    f2.show();
    // The layout settles the drawing area, and the main window is placed
    // after it, a few event rounds later.
    QTest::qWait(100);
}

} // namespace

TEST(ScreenFit, PlaceClearOfKeepsTheRectangleFree) {
    const QRect area(0, 0, 1280, 1000), clear(200, 150, 1080, 600);
    // Already clear: stays.
    EXPECT_EQ(PlaceClearOf({0, 800, 600, 160}, clear, area), QRect(0, 800, 600, 160));
    // Over it: below it, where there is room.
    EXPECT_EQ(PlaceClearOf({300, 300, 600, 160}, clear, area), QRect(300, 750, 600, 160));
    // No room anywhere: where it covers the least.
    const QRect most = PlaceClearOf({300, 300, 900, 300}, {0, 100, 1280, 800}, area);
    EXPECT_EQ(most.size(), QSize(900, 300));
    EXPECT_EQ(most.intersected({0, 100, 1280, 800}).height(), 200);
}

// The main window, the run tray and the result palettes open where they
// leave the model window's drawing area free (the tray, which the window
// places in it, within it); a main window the user moved stays there.
TEST(ScreenFit, WindowsOpenClearOfTheDrawingArea) {
    test::App();
    ToolWindow::SlideMs = 0;
    ModelStore store;
    ApplicationWindows windows{store, {}};
    windows.Form1->Timer2->stop();
    test::FakeMessages messages;
    windows.Links.Install(messages);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QTemporaryDir dir;
    ASSERT_TRUE(test::WriteModel(dir.filePath("rama.klt")));
    TForm1& f1 = *windows.Form1;
    TForm2& f2 = *windows.Form2;
    f1.show();
    f1.SetModelPath(dir.filePath("rama.klt"));
    ASSERT_TRUE(f1.SpeedButton2Click());
    ASSERT_TRUE(test::WaitFor([&] { return f2.isVisible(); }));
    ReopenShort(f2, screen, f1.frameGeometry().height());
    EXPECT_FALSE(f1.frameGeometry().intersects(DrawingArea(f2)))
        << f1.frameGeometry().y() << "+" << f1.frameGeometry().height() << " over "
        << DrawingArea(f2).bottom();
    EXPECT_TRUE(screen.contains(f1.frameGeometry()));

    // The run tray with a long description: within the drawing area.
    windows.Tray->Open(QStringLiteral("Czekaj..."), QStringLiteral("OBLICZ"),
                       QString(200, QLatin1Char('x')).repeated(30), QStringLiteral("Zamknij"));
    QWidget& tray = windows.Tray->Tray();
    ASSERT_TRUE(tray.isVisible());
    EXPECT_TRUE(DrawingArea(f2).contains(tray.frameGeometry())) << tray.frameGeometry().height();
    f2.resize(f2.width(), f2.height() - 100);
    QCoreApplication::processEvents();
    EXPECT_TRUE(DrawingArea(f2).contains(tray.frameGeometry()));
    windows.Tray->Hide();

    // Moved by the user over the drawing: it stays there.
    const QPoint chosen = DrawingArea(f2).center();
    f1.move(chosen);
    ReopenShort(f2, screen, f1.frameGeometry().height());
    EXPECT_EQ(f1.frameGeometry().topLeft(), chosen);
}

// The result palettes parked at the right edge of a short model window stand
// whole within it.
TEST(ScreenFit, ParkedPalettesStandWithinAShortModelWindow) {
    test::App();
    ModelStore store;
    ApplicationWindows windows{store, {}};
    windows.Form1->Timer2->stop();
    QTemporaryDir dir;
    ResultsFileInfo info;
    ASSERT_TRUE(test::ConvertAndOpen(test::SmallFrame(), dir, store, *windows.OpenResults, &info));
    TForm2& f2 = *windows.Form2;
    f2.show();
    f2.resize(900, 420);
    windows.Links.Get<ResultPaletteSwitches>().ResultsStateDisplay(info.OtherThanBars);
    windows.Palettes->ParkPalettes();
    for (QWidget* palette : {static_cast<QWidget*>(windows.Palettes->Form14.get()),
                             static_cast<QWidget*>(windows.Palettes->Form15.get())}) {
        SCOPED_TRACE(palette->objectName().toStdString());
        EXPECT_TRUE(f2.rect().contains(palette->geometry()))
            << palette->geometry().y() << "+" << palette->geometry().height();
    }
    windows.OpenResults->Close();
}

namespace {

// A window manager that frames a window only some while after it is shown,
// as openbox does on a busy machine: a title bar and borders of the given
// size around the frame the window has now (none before).
QMargins lateFrame;
QRect LateFrame(const QWidget* w) {
    // A window the window manager does not frame (the hint window) keeps none.
    if (w->windowType() == Qt::ToolTip) return w->frameGeometry();
    return w->frameGeometry().marginsAdded(lateFrame);
}

// A window shown unframed with its bottom on the screen's bottom edge, so
// on the screen until a frame comes, and the windows kept on the screen.
class LateFramedWindow : public testing::Test {
  protected:
    void SetUp() override {
        test::App();
        KeepWindowsOnScreen();
        area = QGuiApplication::primaryScreen()->availableGeometry();
        lateFrame = {};
        SetFrameReader(&LateFrame);
        w = std::make_unique<QWidget>();
        w->resize(300, 200);
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        w->move(area.left() + 40, area.bottom() + 1 - FrameOf(w.get()).height());
        QCoreApplication::processEvents();
        ASSERT_TRUE(area.contains(FrameOf(w.get())));
    }
    void TearDown() override { SetFrameReader(nullptr); }

    QRect area;
    std::unique_ptr<QWidget> w; // made once the application is
};

} // namespace

// Framed later than the first fits looked, then framed anew thicker: fitted
// onto the screen again each time.
TEST_F(LateFramedWindow, IsFittedOntoTheScreenAgain) {
    for (const QMargins& frame : {QMargins(4, 24, 4, 4), QMargins(6, 30, 6, 12)}) {
        QTest::qWait(400);
        lateFrame = frame;
        EXPECT_TRUE(test::WaitFor([&] { return area.contains(FrameOf(w.get())); }, 1000))
            << FrameOf(w.get()).bottom() << " below " << area.bottom();
    }
}

// Framed only once the watch's first seconds are over (a machine busy with
// other work): the window is still fitted when its frame comes.
TEST_F(LateFramedWindow, FramedAfterSecondsIsStillFittedOntoTheScreen) {
    QTest::qWait(LateFrameMs + 500);
    lateFrame = QMargins(4, 24, 4, 4);
    EXPECT_TRUE(test::WaitFor([&] { return area.contains(FrameOf(w.get())); }, 2000))
        << FrameOf(w.get()).bottom() << " below " << area.bottom();
}

// The hint window beside the window it describes (the units window): when
// that window is framed after the show and moved with its frame, the hint
// (which has no frame of its own) is placed beside that frame again, on the
// screen and over none of it.
TEST(ScreenFit, AHintWindowStaysBesideTheWindowItDescribesFramedLate) {
    test::App();
    KeepWindowsOnScreen();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    lateFrame = {};
    SetFrameReader(&LateFrame);
    QWidget described;
    described.setGeometry(area.left() + 60, area.top() + 60, 300, 200);
    described.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&described));
    ModelStore store;
    TFiszka hints(store);
    hints.Fill({QStringLiteral("Wpisz jednostki modelu"), {}, {}, {}});
    hints.MoveBeside(&described);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&hints));
    ASSERT_FALSE(FrameOf(&hints).intersects(FrameOf(&described)));
    QTest::qWait(200);
    lateFrame = QMargins(6, 30, 6, 6);
    described.move(described.pos() + QPoint(0, 30));
    EXPECT_TRUE(test::WaitFor(
        [&] { return !FrameOf(&hints).intersects(FrameOf(&described)) && area.contains(FrameOf(&hints)); },
        2000))
        << FrameOf(&hints).left() << " beside " << FrameOf(&described).right();
    EXPECT_EQ(FrameOf(&hints).top(), FrameOf(&described).top());
    SetFrameReader(nullptr);
}

// The stand-in window manager's keeping of a framed window, as an X window
// manager keeps it: the frame comes around the window where it stands, and a
// later move of the window by the program places the frame's corner (the
// client part lands inside the borders).
class FrameCornerMoves : public QObject {
  public:
    explicit FrameCornerMoves(QWidget* w) : w_(w) { w->installEventFilter(this); }
    // The frame put around the window.
    void Frame(const QMargins& m) {
        lateFrame = m;
        Shift();
    }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Move && !lateFrame.isNull() && !shifting_ && w_->pos() != shifted_) Shift();
        return false;
    }

  private:
    void Shift() {
        shifting_ = true;
        shifted_ = w_->pos() + QPoint(lateFrame.left(), lateFrame.top());
        w_->move(shifted_);
        shifting_ = false;
    }
    QWidget* w_;
    bool shifting_ = false;
    QPoint shifted_;
};

// The chart window framed only seconds after it shows, as a window manager
// frames it on a busy machine: placed beside the drawn structure as it
// shows, it is placed beside it again once the frame comes, made smaller by
// the frame's borders, its frame wholly on the screen.
TEST(ScreenFit, AChartFramedSecondsLateStaysBesideTheStructureOnTheScreen) {
    test::App();
    KeepWindowsOnScreen();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    lateFrame = {};
    SetFrameReader(&LateFrame);
    ModelStore store;
    ResultViewState state;
    TForm3 chart(store, state);
    // The structure drawn over the left two fifths of the screen, top to
    // foot; the chart as large as the screen, so made smaller beside it.
    const QRect structure(area.left(), area.top(), area.width() * 2 / 5, area.height());
    chart.Hooks.DrawnStructure = [&] { return structure; };
    chart.resize(area.size());
    TDataWykres& t = state.ChartData;
    t.IleData = 11;
    t.IlWykres = 1;
    for (int i = 0; i < t.IleData; ++i) {
        t.Data[0].push_back(float(i));
        t.Data[1].push_back(float(i % 4) + 1);
    }
    KopiujWykres(state.ChartData, state.ChartCopy, false);
    chart.UstawWykres(false);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
    FrameCornerMoves manager(&chart);
    auto placed = [&] {
        const QRect frame = FrameOf(&chart);
        return area.contains(frame) && frame.left() == structure.right() + 1;
    };
    ASSERT_TRUE(placed());
    QTest::qWait(LateFrameMs + 500);
    manager.Frame(QMargins(5, 28, 5, 5));
    EXPECT_TRUE(test::WaitFor(placed, 2000))
        << FrameOf(&chart).left() << "," << FrameOf(&chart).top() << " " << FrameOf(&chart).width() << "×"
        << FrameOf(&chart).height() << " beside " << structure.right() << " on " << area.width() << "×"
        << area.height();
    chart.hide();
    SetFrameReader(nullptr);
}

// A band kept clear (the model window's ribbon): a framed window shown over
// it moves below it when the area below is tall enough for its frame, and
// keeps the whole area when it is not.
TEST(ScreenFit, FramedWindowsKeepOffTheBandKeptClearWhereTheyFitBelowIt) {
    test::App();
    KeepWindowsOnScreen();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect band(area.left(), area.top() + 20, area.width(), 120);
    SetKeptClear([&](const QWidget*) { return band; });
    lateFrame = QMargins(5, 28, 5, 5);
    SetFrameReader(&LateFrame);
    struct Case {
        int height; // the client's
        bool below; // its frame below the band
    } cases[] = {{area.height() - band.bottom() - 60, true}, {area.height() - 100, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        QWidget w;
        FrameCornerMoves manager(&w);
        w.resize(300, c.height);
        w.move(area.topLeft() + QPoint(40, 10));
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        EXPECT_TRUE(test::WaitFor([&] { return area.contains(FrameOf(&w)); }, 2000));
        EXPECT_EQ(FrameOf(&w).top() > band.bottom(), c.below) << FrameOf(&w).top();
    }
    lateFrame = {};
    SetFrameReader(nullptr);
    SetKeptClear(nullptr);
}
