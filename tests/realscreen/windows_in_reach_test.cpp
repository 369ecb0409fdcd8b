// Windows within the user's reach on a real screen with a window manager:
// the main window and its analysis dialog, which lie under the model window
// that fills the screen, come to the front from the model window, and its
// status line tells a refused read whole; the hint window, which opens by
// itself while the user works in the model window, takes neither the focus
// nor the clicks meant for the ribbon or the drawing; and the units window,
// once closed, leaves the model window's ribbon in reach.

#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QWindow>

#include "analysis/ui/analysis_dialog.h"
#include "core/ui/hint_window.h"
#include "realscreen/real_screen.h"
#include "register/ui/units_window.h"

using namespace kelta;

namespace {

// The window a press at the global point goes to, as the window system
// finds it: the topmost window there that takes input.
QWindow* WindowAt(QPoint global) {
    return QGuiApplication::topLevelAt(global);
}

// A menu bar's menu dropped by a click on its title, an item of it clicked.
void ChooseFromMenuBar(QMenuBar* bar, QMenu* menu, QAction* item) {
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    ASSERT_TRUE(test::WaitFor([&] { return menu->isVisible(); }, test::EventDeadline));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu, test::EventDeadline));
    test::Settled();
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    ASSERT_TRUE(test::WaitFor([&] { return !menu->isVisible(); }, test::EventDeadline));
}

} // namespace

TEST(RealScreenWindowsInReach, TheMainWindowAndItsAnalysisDialogComeToTheFront) {
    KELTA_REAL_SCREEN_OR_SKIP();
    for (const uint8_t language : {uint8_t(0), uint8_t(1)}) {
        SCOPED_TRACE(language == 0 ? "Polish" : "English");
        test::RealProgram p;
        p.OpenIn(language);
        // The user works in the model window, which fills the screen.
        p.f2.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&p.f2, test::EventDeadline));
        test::Settled();
        ASSERT_TRUE(test::ScreenArea().contains(p.f1.frameGeometry()));

        // The quick-access bar, beside "Monitor": the main window comes up.
        QToolButton* item = p.f2.Frame().Bar->QuickAccess()->widgetForAction(p.f2.Frame().QuickMainWindow);
        ASSERT_TRUE(item && item->isVisible());
        EXPECT_EQ(test::Shown(item->text()),
                  language == 1 ? "Main window" : QString::fromUtf8("Okno główne"));
        QTest::mouseClick(item, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&p.f1, test::EventDeadline));
        test::Settled();
        test::Shot(QStringLiteral("main-window-in-front-") + (language ? "en" : "pl"));
        const QRect main = p.f1.frameGeometry();
        EXPECT_TRUE(test::ScreenArea().contains(main));
        for (const QPoint at : {main.center(), p.f1.menuBar()->mapToGlobal(p.f1.menuBar()->rect().center())})
            EXPECT_EQ(WindowAt(at), p.f1.windowHandle()) << "covered at " << at.x() << "," << at.y();

        // Its menu "Analiza" > "Obliczenia": the analysis dialog, in front.
        ChooseFromMenuBar(p.f1.menuBar(), p.f1.Analiza1, p.f1.Obliczenia);
        TForm19& dialog = *p.windows.Form19;
        ASSERT_TRUE(test::WaitFor([&] { return dialog.isVisible(); }, test::EventDeadline));
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog, test::EventDeadline));
        test::Settled();
        test::Shot(QStringLiteral("analysis-dialog-in-front-") + (language ? "en" : "pl"));
        EXPECT_TRUE(test::ScreenArea().contains(dialog.frameGeometry()));
        EXPECT_EQ(WindowAt(dialog.frameGeometry().center()), dialog.windowHandle());
        EXPECT_TRUE(test::WindowFaults(&dialog, language).isEmpty())
            << test::WindowFaults(&dialog, language).join('\n').toStdString();
        QTest::mouseClick(dialog.BitBtn5, Qt::LeftButton); // "Zamknij"
        EXPECT_TRUE(test::WaitFor([&] { return !dialog.isVisible(); }, test::EventDeadline));

        // "Plik" > "Otwórz..." on a file that is no model, from the main
        // window in front: its status line tells the refusal, whole, in one
        // line, and names the file.
        const QString damaged = p.dir.filePath(QStringLiteral("zepsuty.klt"));
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("to nie jest model");
        file.close();
        p.f1.AskModelFile = [damaged] { return damaged; };
        p.answers.texts.clear();
        ChooseFromMenuBar(p.f1.menuBar(), p.f1.File1, p.f1.Open1);
        ASSERT_TRUE(test::WaitFor([&] { return !p.answers.texts.isEmpty(); }, test::EventDeadline));
        test::Settled();
        test::Shot(QStringLiteral("refused-read-status-") + (language ? "en" : "pl"));
        QStatusBar* status = p.f1.statusBar();
        const QString told = status->currentMessage();
        EXPECT_TRUE(told.contains(QStringLiteral("zepsuty.klt"))) << told.toStdString();
        EXPECT_FALSE(told.contains(QLatin1Char('\n'))) << told.toStdString();
        EXPECT_LE(status->fontMetrics().horizontalAdvance(told), status->contentsRect().width() - 8)
            << told.toStdString() << " in a line of " << status->contentsRect().width() << " pixels";
        EXPECT_TRUE(test::ScreenArea().contains(p.f1.frameGeometry()));
    }
}

// "Nowy model" over a model: the hint window opens by itself beside the
// units window and, once that closes, in the drawing's corner. The window
// the user works in stays active, and a press on the ribbon or the drawing
// where the hint stands goes to the model window.
TEST(RealScreenWindowsInReach, TheHintWindowTakesNoInputMeantForAnother) {
    KELTA_REAL_SCREEN_OR_SKIP();
    for (const uint8_t language : {uint8_t(0), uint8_t(1)}) {
        SCOPED_TRACE(language == 0 ? "Polish" : "English");
        test::RealProgram p;
        p.OpenIn(language);
        TFiszka& hint = *p.windows.Fiszka;
        TJednostki& units = *p.windows.Jednostki;
        // The units window of a new model waits for the user's choice in a
        // loop of its own: the steps while it is open run from there.
        bool chosen = false;
        QTimer step;
        step.setInterval(100);
        QObject::connect(&step, &QTimer::timeout, [&] {
            if (chosen || !units.isVisible() || !hint.isVisible() || !units.isActiveWindow()) return;
            chosen = true;
            step.stop();
            test::Settled();
            test::Shot(QStringLiteral("hint-beside-units-") + (language ? "en" : "pl"));
            EXPECT_EQ(QApplication::activeWindow(), &units) << "the hint took the focus";
            EXPECT_FALSE(hint.frameGeometry().intersects(units.frameGeometry()));
            QTest::mouseClick(units.findChild<QPushButton*>(QStringLiteral("OKBtn")), Qt::LeftButton);
        });
        step.start();
        QTimer::singleShot(0, &p.f1, [&] { p.f1.New1->trigger(); }); // "&Nowy model"
        ASSERT_TRUE(test::WaitFor([&] { return chosen && !units.isVisible(); }, test::EventDeadline));
        p.f2.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&p.f2, test::EventDeadline));
        test::Settled();
        test::Shot(QStringLiteral("hint-in-corner-") + (language ? "en" : "pl"));
        ASSERT_TRUE(hint.isVisible());
        EXPECT_EQ(QApplication::activeWindow(), &p.f2) << "the hint took the focus";
        // Off the ribbon and the side panel, within the drawing.
        const QRect ribbon(p.f2.Frame().Bar->mapToGlobal(QPoint(0, 0)), p.f2.Frame().Bar->size());
        EXPECT_FALSE(hint.frameGeometry().intersects(ribbon));
        EXPECT_TRUE(test::DrawingRect(p.f2).contains(hint.frameGeometry()));
        // A press on its text reaches the drawing under it.
        const QRect text(hint.mapToGlobal(QPoint(0, 0)), hint.size());
        EXPECT_EQ(WindowAt(text.center()), p.f2.windowHandle());
        EXPECT_EQ(QApplication::widgetAt(text.center()), p.f2.DrawingArea());
    }
}

// The units window opened from the model window's ribbon and closed with
// "OK", then with the cancel button: the model window stays the active one
// and on top, and every point of its ribbon takes the user's clicks (the
// main window, the units window's owner, does not come up over it).
TEST(RealScreenWindowsInReach, TheRibbonStaysInReachAfterTheUnitsWindow) {
    KELTA_REAL_SCREEN_OR_SKIP();
    for (const uint8_t language : {uint8_t(0), uint8_t(1)}) {
        SCOPED_TRACE(language == 0 ? "Polish" : "English");
        test::RealProgram p;
        p.OpenIn(language);
        p.f2.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&p.f2, test::EventDeadline));
        TJednostki& units = *p.windows.Jednostki;
        for (const char* button : {"OKBtn", "CancelBtn"}) {
            SCOPED_TRACE(button);
            p.Click(Ribbon::SpeedButton20); // "Jednostki"
            ASSERT_TRUE(test::WaitFor([&] { return units.isVisible(); }, test::EventDeadline));
            units.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&units, test::EventDeadline));
            test::Settled();
            QTest::mouseClick(units.findChild<QPushButton*>(QString::fromLatin1(button)), Qt::LeftButton);
            ASSERT_TRUE(test::WaitFor([&] { return !units.isVisible(); }, test::EventDeadline));
            test::Settled();
            test::Shot(QStringLiteral("after-units-%1-%2").arg(QString::fromLatin1(button)).arg(language));
            EXPECT_TRUE(test::WaitFor([&] { return QApplication::activeWindow() == &p.f2; }, 5000))
                << (QApplication::activeWindow() ? QApplication::activeWindow()->objectName().toStdString()
                                                 : std::string("none"));
            const QWidget* ribbon = p.f2.Frame().Bar;
            QStringList covered;
            for (int x = 4; x < ribbon->width(); x += 40)
                for (int y : {4, ribbon->height() / 2, ribbon->height() - 4}) {
                    const QPoint at = ribbon->mapToGlobal(QPoint(x, y));
                    if (WindowAt(at) != p.f2.windowHandle())
                        covered << QStringLiteral("%1,%2").arg(at.x()).arg(at.y());
                }
            EXPECT_TRUE(covered.isEmpty()) << covered.join(' ').toStdString();
        }
    }
}
