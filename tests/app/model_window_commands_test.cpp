// The hint window, the units button and "Rebuild ALL" as the running program
// wires them.

#include <gtest/gtest.h>

#include <QAction>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include "app_fixture.h"
#include "core/messages.h"
#include "core/model_store.h"
#include "core/ui/hint_window.h"
#include "core/ui/main_window.h"
#include "core/ui/options_dialog.h"
#include "core/ui/text_editor_window.h"
#include "core/undo_history.h"
#include "editor/ui/model_window.h"
#include "register/ui/units_window.h"
#include "view/ui/model_view.h"

using namespace kelta;

namespace {

// Drives the hint window, the units window, the options dialog and the undo buttons through the
// running program's own wiring, on an empty model. The fixture builds the windows without calling
// Start, so each test sets the store fields it needs, clicks a button or calls the window's
// method, then reads the outcome from the store and from which windows are visible. Members
// initialise in declaration order: the application first, since widgets need it, then the store
// the windows refer to, then the windows, and last the reference to one of them. The last test
// needs none of this and checks the placement arithmetic alone.
struct ModelWindowCommands : ::testing::Test {
    bool appReady = (test::App(), true);
    ModelStore store;
    ApplicationWindows windows{store, {}};
    TFiszka& hints = *windows.Fiszka;

    // Stopped before the test body runs, so a timeout cannot change the windows while a test
    // processes events.
    ModelWindowCommands() { windows.Form1->Timer2->stop(); }
    // The body of a destructor runs before the members are destroyed, so the windows behind these
    // calls still exist.
    ~ModelWindowCommands() override {
        hints.hide();
        windows.Jednostki->hide();
        windows.PagesDlg->hide();
    }
    // One entry per label, in order. A hidden label gives "-", which tells it from a visible label
    // with empty text; while the hint window itself is hidden, every entry is "-".
    QStringList ShownLines() const {
        QStringList shown;
        for (QLabel* l : hints.Lines)
            shown << (l->isVisible() ? l->text() : QStringLiteral("-"));
        return shown;
    }
};

} // namespace

TEST_F(ModelWindowCommands, CodeFiftyFillsTheHintWindowOnlyWhileHintsAreOn) {
    windows.Form2->Frame().Hints->setChecked(false);
    // The result is 0 here and again with hints on, so only the window's visibility tells the two
    // cases apart.
    EXPECT_EQ(MessageOut(store, windows.Links, HintMessageCode), 0);
    EXPECT_FALSE(hints.isVisible());

    windows.Form2->Frame().Hints->setChecked(true);
    store.Language = 1;
    EXPECT_EQ(MessageOut(store, windows.Links, HintMessageCode), 0);
    ASSERT_TRUE(hints.isVisible());
    EXPECT_EQ(ShownLines(), (QStringList{"You were automatically turned to 3D view.",
                                         "If you want to back to standard view, click button 3D or/and "
                                         "button SHADE (on side).",
                                         "-", "-"}));
    EXPECT_EQ(hints.windowTitle(), TFiszka::Caption(1));

    // The window is still open in English. The next message refills it in Polish, and its third
    // line, hidden until now, has to appear.
    store.Language = 0;
    MessageOut(store, windows.Links, HintMessageCode);
    EXPECT_EQ(ShownLines().value(2),
              QString::fromUtf8("na pasku narzędzi i/lub klawisz PRZESŁANIANIE (obok)."));
    EXPECT_EQ(hints.windowTitle(), QString::fromUtf8("Podpowiedzi    (możesz wyłączyć poleceniem POMOC)"));

    // Switching hints off takes the window away.
    windows.Form2->Frame().Hints->setChecked(false);
    EXPECT_FALSE(hints.isVisible());
}

TEST_F(ModelWindowCommands, UnitsButtonOpensAndClosesTheUnitsWindow) {
    QToolButton* units = windows.Form2->ModelCommands().Units;
    ASSERT_NE(units, nullptr);
    EXPECT_EQ(units->text(), "&Jednostki");
    windows.Form1->SwitchLanguage(1);
    EXPECT_EQ(units->text(), "&Units");
    windows.Form1->SwitchLanguage(0);

    windows.Form2->Frame().Hints->setChecked(true);
    // Puts the hint window up so that its disappearance after the second click can be observed.
    windows.Form1->UstawFiszka("a");
    ASSERT_TRUE(hints.isVisible());

    units->click();
    ASSERT_TRUE(windows.Jednostki->isVisible());
    windows.Jednostki->ComboBoxChange();
    EXPECT_TRUE(windows.Jednostki->Changed());
    // Pressed while it is shown, it closes with the other windows (its
    // change dropped, the hints hidden) and shows again.
    units->click();
    // Visibility alone would not tell a reopened window from one that never closed; the hidden
    // hints and the cleared mark do.
    EXPECT_TRUE(windows.Jednostki->isVisible());
    EXPECT_FALSE(hints.isVisible());
    EXPECT_FALSE(windows.Jednostki->Changed()); // the changed mark starts clear

    // Closing the other windows closes the units window too.
    windows.Form1->ZamknijInneOkna();
    EXPECT_FALSE(windows.Jednostki->isVisible());
}

TEST_F(ModelWindowCommands, RebuildAllDividesTheLinesByTheMaximumElementSize) {
    store.Settings.ModelLoaded = 1;
    store.Settings.ModelView = 1;
    store.Settings.SetMergePrecision(0.001f);
    store.Settings.MaxElementSize = 0.2f;
    // The points end up 1 apart along X. With a maximum element size of 0.2 the line needs 1 / 0.2
    // = 5 divisions; it starts with 1, so the 5 can only come from the rebuild.
    const int a = store.AddObject(KindPoint), b = store.AddObject(KindPoint);
    store.Obj(b).Point = {1, 0, 0};
    const int line = store.AddObject(KindLine);
    ModelObject& o = store.Obj(line);
    o.Ref(1, 1) = a;
    o.Ref(1, 2) = b;
    o.Len(1) = 2;
    o.Ref(2, 1) = line;
    o.Len(2) = 1;
    o.ElementType = 2;
    o.Divisions = 1;

    windows.PagesDlg->ShowAtPage(TPagesDlg::ModelPage);
    auto* rebuild = windows.PagesDlg->findChild<QPushButton*>("Button3");
    ASSERT_NE(rebuild, nullptr);
    rebuild->click();
    EXPECT_EQ(store.Obj(line).Divisions, 5);
    EXPECT_FALSE(windows.PagesDlg->isVisible());
    // The test never calls KopiaDanych itself, so this step in the history was recorded by the
    // rebuild.
    EXPECT_EQ(store.Undo.Position(), 1);
}

// The buttons of the history and what a step closes first.
TEST_F(ModelWindowCommands, UndoAndRedoButtonsFollowTheHistory) {
    TForm2& w = *windows.Form2;
    store.Settings.ModelLoaded = 1;
    store.Settings.ModelView = 1;
    // The first copy is only the state to return to: with nothing before it, undo stays disabled.
    // The second copy, with two objects, enables it.
    store.AddObject(KindPoint);
    KopiaDanych(store, windows.Links); // the state read from the file
    EXPECT_FALSE(w.ModelCommands().Undo->isEnabled());
    EXPECT_FALSE(w.Frame().QuickUndo->isVisible());

    store.Obj(store.AddObject(KindPoint)).Point = {1, 0, 0};
    KopiaDanych(store, windows.Links);
    EXPECT_TRUE(w.ModelCommands().Undo->isEnabled()); // "Cofnij"
    EXPECT_TRUE(w.Frame().QuickUndo->isVisible());
    EXPECT_FALSE(w.ModelCommands().Redo->isEnabled()); // "Ponów"

    windows.Opis->show(); // other windows close before a step
    windows.Jednostki->show();
    w.ModelCommands().Undo->click();
    EXPECT_FALSE(windows.Opis->isVisible());
    EXPECT_FALSE(windows.Jednostki->isVisible());
    // Back at the first copy, with one object: nothing is left to undo and one step can be redone.
    EXPECT_EQ(store.Header.N, 1);
    EXPECT_FALSE(w.ModelCommands().Undo->isEnabled());
    EXPECT_FALSE(w.Frame().QuickUndo->isVisible());
    ASSERT_TRUE(w.ModelCommands().Redo->isEnabled());

    windows.Opis->show();
    w.ModelCommands().Redo->click();
    EXPECT_FALSE(windows.Opis->isVisible());
    EXPECT_EQ(store.Header.N, 2);
    EXPECT_TRUE(w.ModelCommands().Undo->isEnabled());
    EXPECT_FALSE(w.ModelCommands().Redo->isEnabled());
}

TEST_F(ModelWindowCommands, NewModelStartsWithTheViewUnturned) {
    ViewState& view = windows.View->View;
    windows.View->Commands.RotPlusXRysujBudynek();
    // Makes sure the view really is turned; otherwise the identity check below would pass even if
    // the new model reset nothing.
    ASSERT_NE(view.R().M[1][1], 1.0f);

    // Replaced by an empty function so that the units window does not open and wait for an answer
    // in this test.
    windows.Form1->ShowUnitsForNewModel = [] {};
    windows.Form1->NowyModelOgolny();
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(view.R().M[size_t(i)][size_t(j)], i == j ? 1.0f : 0.0f) << i << j;
    EXPECT_EQ(store.Header.ViewAngles[0], 0.0f);
    windows.Form2->hide();
}

// Every caption of the model window's buttons can be drawn: each character
// is in a font the program installs, none shows as an empty box.
TEST_F(ModelWindowCommands, ButtonCaptionsUseGlyphsOfInstalledFonts) {
    const QStringList families = QFontDatabase::families();
    ASSERT_FALSE(families.isEmpty());
    // One installed family with the character is enough, whichever font the button uses, because
    // Qt falls back to other fonts for missing glyphs.
    auto drawable = [&](char32_t c) {
        for (const QString& family : families)
            if (QFontMetrics(QFont(family)).inFontUcs4(c)) return true;
        return false;
    };
    for (uint8_t language : {uint8_t(0), uint8_t(1)}) {
        store.Language = language;
        windows.Form2->ApplyCaptions();
        for (QToolButton* b : windows.Form2->findChildren<QToolButton*>()) {
            // Whole code points are compared, so a character stored as a surrogate pair is looked
            // up once, not as two halves.
            for (char32_t c : b->text().toUcs4()) {
                if (c <= 0x7F) continue;
                EXPECT_TRUE(drawable(c)) << b->objectName().toStdString() << " U+" << std::hex << uint32_t(c);
            }
        }
    }
    // The loop ends with language 1, so this is the caption for that language.
    EXPECT_EQ(windows.Form2->ModelCommands().Centre->text(), QStringLiteral("Fit"));
}

// The new-model hints describe the units window: they are up while it is,
// beside it, and its OK takes them away.
TEST_F(ModelWindowCommands, NewModelHintsComeAndGoWithTheUnitsWindow) {
    // Both start at the value that fails, so the test cannot pass if the timer's function never
    // runs or gives up early.
    bool shownWithUnits = false, overUnits = true;
    // Set before the call below, which has to process events while the units window is up: the
    // flags are read as soon as it returns. The hints are examined before OK is pressed, since OK
    // hides them.
    QTimer::singleShot(50, [&] {
        ASSERT_TRUE(test::WaitFor([&] { return windows.Jednostki->isVisible(); }));
        shownWithUnits = hints.isVisible() && ShownLines().value(0).contains("MODEL2D");
        overUnits = hints.frameGeometry().intersects(windows.Jednostki->frameGeometry());
        windows.Jednostki->OKBtnClick();
    });
    windows.Form1->NowyModelOgolny();
    EXPECT_TRUE(shownWithUnits);
    EXPECT_FALSE(overUnits);
    EXPECT_FALSE(hints.isVisible());
    windows.Form2->hide();
}

TEST(HintWindowPlace, BesideTheWindowItDescribesAndOnTheScreen) {
    const QRect screen(0, 0, 1600, 1200);
    const QSize size(400, 100);
    // The expected places leave a gap of 8. In the first case the right edge is 500 + 400 = 900,
    // so x is 908. In the second the right side would need 1500 + 8 + 400 = 1908, beyond 1600, so
    // x is 1100 - 8 - 400 = 692. Below gives y = 300 + 300 + 8 = 608, above 1000 - 8 - 100 = 892.
    // In the last, y = 1150 would end at 1250, so it is moved up to 1200 - 100 = 1100.
    const struct {
        QRect anchor;
        QPoint at;
    } cases[] = {
        {{500, 300, 400, 300}, {908, 300}},   // right of it
        {{1100, 300, 400, 300}, {692, 300}},  // no room on the right: left
        {{100, 300, 1400, 300}, {100, 608}},  // none on either side: below
        {{100, 1000, 1400, 150}, {100, 892}}, // nor below: above
        {{500, 1150, 400, 40}, {908, 1100}},  // kept on the screen
    };
    for (const auto& c : cases) {
        const QPoint at = TFiszka::PlaceBeside(c.anchor, size, screen);
        EXPECT_EQ(at, c.at) << c.anchor.x() << "," << c.anchor.y();
        // Moving the window back onto the screen must not push it over the one it describes.
        EXPECT_FALSE(QRect(at, size).intersects(c.anchor));
    }
}
