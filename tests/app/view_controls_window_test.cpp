// The model window's rotation buttons, wheel and idle hint used with the
// mouse: a double click turns the view on every tick until any release, the
// wheel acts by mode and by where the pointer is.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMouseEvent>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include "model_window_fixture.h"
#include "core/model_file.h"
#include "core/model_store.h"
#include "core/modes.h"
#include "core/ui/main_window.h"
#include "editor/ui/model_window.h"
#include "editor/ui/ribbon_bar.h"

using namespace kelta;

namespace {

struct ViewControls : test::ModelWindowTest {
    QList<int> rotations;
    QList<bool> zooms;

    void SetUp() override {
        OpenModel();
        f2.RotateHook = [this](int d) { rotations << d; };
        f2.ZoomHook = [this](bool in) { zooms << in; };
    }
    void Wheel(int delta) {
        const QPointF at(f2.width() / 2.0, f2.height() / 2.0);
        QWheelEvent e(at, f2.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&f2, &e);
    }
};

TEST_F(ViewControls, DoubleClickTurnsTenStepsATickUntilAnyRelease) {
    auto* plusY = f2.RibbonControl<QToolButton>(Ribbon::SpeedButton59);
    ASSERT_TRUE(plusY);
    const QPoint centre = plusY->rect().center();
    QTest::mousePress(plusY, Qt::LeftButton, {}, centre);
    QTest::mouseRelease(plusY, Qt::LeftButton, {}, centre);
    QTest::mousePress(plusY, Qt::LeftButton, {}, centre);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, centre, plusY->mapToGlobal(centre), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(plusY, &dbl);
    EXPECT_TRUE(f2.RotationRunning());
    rotations.clear();
    f2.Timer1Timer(); // one tick, driven by hand
    EXPECT_EQ(rotations, QList<int>(10, 3));
    // Released beside the button: the turning stops all the same.
    QTest::mouseRelease(plusY, Qt::LeftButton, {}, QPoint(-50, -50));
    EXPECT_FALSE(f2.RotationRunning());
    rotations.clear();
    f2.Timer1Timer();
    EXPECT_TRUE(rotations.isEmpty());
}

TEST_F(ViewControls, WheelByModeAndTarget) {
    const struct {
        uint8_t mode;
        uint8_t target;
        int zooms;
    } rows[] = {
        {Zoom, 0, 0},  {Zoom, 1, 1},          {Select, 1, 1},   {Wykres, 1, 0},
        {Obrot, 1, 0}, {Po_schematach, 1, 0}, {PokazDispl, 1, 0}, {Kopiuj_z, 1, 0},
    };
    for (const auto& r : rows) {
        zooms.clear();
        store.MouseMode = r.mode;
        f1.WheelTarget = r.target;
        Wheel(120);
        EXPECT_EQ(zooms.size(), r.zooms) << int(r.mode) << " target " << int(r.target);
        if (r.zooms) {
            EXPECT_TRUE(zooms.first());
        }
    }

    // Over the panels the wheel scales the load arrows and presses "Pokaż
    // obciążenia" without its handler: its twin on "Widok" stays up.
    zooms.clear();
    f2.Numbering().ShowLoads->setChecked(false);
    f2.Numbering().ShowLoadsView->setChecked(false);
    store.LoadArrowScale = 1;
    f1.WheelTarget = 2;
    Wheel(-120);
    EXPECT_FLOAT_EQ(store.LoadArrowScale, 1 / 1.2f);
    EXPECT_TRUE(f2.Numbering().ShowLoads->isChecked());
    EXPECT_FALSE(f2.Numbering().ShowLoadsView->isChecked());
    EXPECT_TRUE(zooms.isEmpty());
}

// Wheel turns that queued up while the picture was drawn are dropped after
// the first step, not run one after another.
TEST_F(ViewControls, WheelTurnsQueuedDuringARepaintAreDropped) {
    store.MouseMode = Zoom;
    f1.WheelTarget = 1;
    const QPointF at(f2.width() / 2.0, f2.height() / 2.0);
    for (int i = 0; i < 10; ++i)
        QCoreApplication::postEvent(&f2, new QWheelEvent(at, f2.mapToGlobal(at), QPoint(), QPoint(0, 120),
                                                         Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false));
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_GE(zooms.size(), 1);
    EXPECT_LE(zooms.size(), 2);
}

// "Model" of the results page: "Zapisz model" released, the window closed,
// the edition caption, the model's pages, the default cursor, the model
// opened again and drawn, in this order.
TEST_F(ViewControls, ModelGoesBackToTheModelStepByStep) {
    QStringList steps;
    f2.SetSaveButtonDown(true);
    QObject::connect(f2.ModelCommands().Save, &QToolButton::toggled, &f2, [&](bool down) {
        if (!down && steps.isEmpty()) steps << "released";
    });
    const auto hide = f2.CloseHooks.HideModelWindows;
    f2.CloseHooks.HideModelWindows = [&] {
        steps << "closed";
        if (hide) hide();
    };
    struct ShowWatch : QObject {
        std::function<void()> shown;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Show) shown();
            return false;
        }
    } watch;
    watch.shown = [&] {
        // Caption and pages are set before the model is opened.
        EXPECT_EQ(f2.Frame().Caption->text(), EditionCaption(f1.ModelPath(), store.Language));
        EXPECT_EQ(f2.Frame().Bar->ActivePage(), "Edycja");
        EXPECT_FALSE(f2.Frame().Bar->PageVisible("Widok"));
        steps << "opened";
    };
    f2.installEventFilter(&watch);
    f2.RepaintHook = [&] {
        if (steps.endsWith("opened")) steps << "drawn";
    };
    f2.setCursor(Qt::WaitCursor);
    f2.Frame().Bar->SetPageVisible("Widok", true);
    f2.Frame().Bar->SetActivePage("Widok");
    auto* model = f2.RibbonControl<QToolButton>(Ribbon::SpeedButton100);
    ASSERT_TRUE(model);
    model->click();
    f2.removeEventFilter(&watch);
    EXPECT_EQ(steps, (QStringList{"released", "closed", "opened", "drawn"}));
    EXPECT_TRUE(f2.isVisible());
    EXPECT_EQ(f2.cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(store.Header.N, 1); // the model is back
}

TEST_F(ViewControls, IdleHintComesOnceAndAnEditStopsIt) {
    // Left alone, the hint comes after four seconds, once.
    QElapsedTimer clock;
    clock.start();
    f2.StartIdleHint();
    EXPECT_TRUE(f2.IdleHintRunning());
    QTRY_VERIFY_WITH_TIMEOUT(!f2.IdleHintRunning(), 15000);
    EXPECT_GE(clock.elapsed(), 3800); // a coarse timer may come 5 % early
    QTest::qWait(50);
    EXPECT_FALSE(f2.IdleHintRunning());
    f2.StartIdleHint();
    f2.StopIdleHint();
    EXPECT_FALSE(f2.IdleHintRunning());
    // "DODAJ" of the scheme toolbar is one of the actions that stop it.
    f2.StartIdleHint();
    QTest::mouseClick(f2.SchemeBar().Add, Qt::LeftButton);
    EXPECT_FALSE(f2.IdleHintRunning());
    QTest::mouseClick(f2.SchemeBar().Accept, Qt::LeftButton);
}

} // namespace

namespace {

// The font commands of "Ustaw pulpit": a cancelled dialog changes nothing; a
// chosen font is kept and applied.
TEST_F(ViewControls, FontDialogsCancelOrApply) {
    auto* wymiar = f2.RibbonControl<QAction>(Ribbon::FontWymiar);
    auto* panel = f2.RibbonControl<QAction>(Ribbon::Panelboczny1);
    ASSERT_TRUE(wymiar && panel);
    int applied = 0;
    const auto apply = f2.ApplySettingsHook;
    f2.ApplySettingsHook = [&] {
        ++applied;
        apply();
    };
    const FontSetting before = store.Appearance.Fonts[3];
    f2.AskFont = [](FontSetting&) { return false; };
    wymiar->trigger();
    panel->trigger();
    EXPECT_EQ(applied, 0);
    EXPECT_EQ(store.Appearance.Fonts[3], before);

    f2.AskFont = [](FontSetting& f) {
        f.Size = 17;
        return true;
    };
    wymiar->trigger();
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(store.Appearance.Fonts[3].Size, 17);
    panel->trigger();
    EXPECT_EQ(store.Appearance.Fonts[1].Size, 17);
    EXPECT_EQ(f2.Side().ReadoutLabels[0]->font().pointSize(), 17); // the side panel's lines follow
}

} // namespace

namespace {

// "Help OnLine" and "Historia" of "Pomoc" open nothing and change nothing.
TEST_F(ViewControls, HelpOnLineAndHistoriaChangeNothing) {
    const auto shown = [] {
        QSet<QWidget*> windows;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) windows.insert(w);
        return windows;
    };
    const QSet<QWidget*> before = shown();
    const int objects = store.Header.N;
    for (RibbonName name : {Ribbon::Help, Ribbon::Historia}) {
        auto* action = f2.RibbonControl<QAction>(name);
        ASSERT_TRUE(action) << name;
        action->trigger();
        EXPECT_TRUE(action->isVisible()) << name;
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(shown(), before);
    EXPECT_EQ(store.Header.N, objects);
}

} // namespace
