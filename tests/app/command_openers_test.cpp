// The model window's openers in the running program reach the command
// window itself: one click sets it up once, with the command, its captions,
// its strip and its field, a second search click opens it again on the same
// command, and the window's main button runs the command.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "app_fixture.h"
#include "core/model_store.h"
#include "core/tool_window_setups.h"
#include "core/ui/main_window.h"
#include "editor/ui/model_window.h"
#include "entry/ui/command_window.h"
#include "entry/ui/entry_windows.h"
#include "entry/ui/type_window.h"
#include "view/model_drawing.h"

using namespace kelta;

namespace {

// A base class that starts the application before the members of the fixture exist. C++ builds the
// bases first and the members after them, so the widgets made by windows find a running
// application. The same call in the body of the fixture's constructor would come too late for
// them.
struct AppFirst {
    AppFirst() { test::App(); }
};

// Sets up the model window over an empty model for each test. The tests click ribbon buttons
// through Click and read the command window through Commands, and those that need an object to
// work on call Line first.
struct CommandOpeners : ::testing::Test, AppFirst {
    CommandOpeners() {
        // The tests read sizes and visibility straight after a click, without waiting for an
        // animation. SlideMs is static, so the zero also holds for tests that run later in the
        // same process.
        ToolWindow::SlideMs = 0;
        windows.Form1->Timer2->stop();
        store.Settings.ModelLoaded = 1;
        store.Settings.ModelView = 1;
        store.Register.GroupName(0) = QStringLiteral("ALL");
        windows.Form2->ShowModelWindow();
    }
    // The ASSERT inside needs a void function and leaves only this helper. When the button is
    // missing the test records a failure but goes on with its next step.
    void Click(RibbonName name) {
        auto* b = windows.Form2->RibbonControl<QToolButton>(name);
        ASSERT_TRUE(b) << name;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    TForm7& Commands() { return *windows.Entry->Form7; }
    // A selected straight line from (0, 0) to (4, 0) of 4 divisions.
    int Line(int type = 0) {
        // The points go in first, so the line can name its ends by counting back from its own
        // number. In an empty model the points are 1 and 2 and the line is 3, which refers to 3 -
        // 2 and 3 - 1.
        for (float x : {0.f, 4.f}) {
            const int p = store.AddObject(KindPoint);
            store.Obj(p).Point = {x, 0, 0};
            store.Obj(p).Groups = SetofByte{0};
        }
        const int line = store.AddObject(KindLine);
        // The reference is taken after the last AddObject of this helper, so no later addition
        // here can leave it pointing at old storage.
        ModelObject& o = store.Obj(line);
        o.Ref(1, 1) = line - 2;
        o.Ref(1, 2) = line - 1;
        o.Len(1) = 2;
        o.Groups = SetofByte{0};
        // The middle of the line, halfway between x = 0 and x = 4.
        o.Point = {2, 0, 0};
        o.Divisions = 4;
        o.ElementType = uint8_t(type);
        o.Selected = 1;
        return line;
    }

    // The store stands before the windows because they are built on it. Members are destroyed in
    // reverse order, so it also outlives them.
    ModelStore store;
    ApplicationWindows windows{store, {}};
};

} // namespace

TEST_F(CommandOpeners, FlipAndSearchOpenTheCommandWindowOnce) {
    QCheckBox* orientation = windows.Form2->Numbering().Labels[size_t(LabelLayer::Orientation)];
    ASSERT_TRUE(orientation);
    // Counts changes of state, which the final tick alone would not show: a box going on, off and
    // on again would end ticked with a count of 3.
    int toggles = 0;
    QObject::connect(orientation, &QCheckBox::toggled, [&toggles] { ++toggles; });

    Click(Ribbon::Flip1);
    EXPECT_TRUE(Commands().IsOpen());
    EXPECT_EQ(Commands().Command(), FlipObjects);
    EXPECT_EQ(Commands().BitBtn1->text(), "&Flip");
    // isVisibleTo asks whether the field itself is hidden within the window, whatever the state of
    // the window on the screen.
    EXPECT_FALSE(Commands().SpinEdit1->isVisibleTo(&Commands()));
    EXPECT_TRUE(orientation->isChecked());
    EXPECT_EQ(toggles, 1);

    // The search replaces the flip; its number field keeps the number.
    Commands().SpinEdit1->setValue(17);
    Click(Ribbon::SpeedButton18Widok);
    EXPECT_TRUE(Commands().IsOpen());
    EXPECT_EQ(Commands().Command(), SearchObject);
    EXPECT_EQ(Commands().BitBtn1->text(), "&Szukaj");
    EXPECT_TRUE(Commands().SpinEdit1->isVisibleTo(&Commands()));
    EXPECT_EQ(Commands().SpinEdit1->value(), 17);
    // Pressed again, the search window is set up again and stays open.
    Click(Ribbon::SpeedButton18);
    EXPECT_TRUE(Commands().IsOpen());
    EXPECT_EQ(Commands().Command(), SearchObject);
}

TEST_F(CommandOpeners, GroupCommandSetsUpTheCommandWindowInEnglish) {
    // The language is set directly in the store, without the menu, so the English caption has to
    // be chosen when the command opens.
    store.Language = 1;
    Click(Ribbon::Grupuj2);
    EXPECT_TRUE(Commands().IsOpen());
    EXPECT_EQ(Commands().Command(), GroupObjects);
    EXPECT_EQ(Commands().BitBtn1->text(), "&Group in");
    EXPECT_EQ(windows.Entry->GroupWindowCommand(), GroupObjects);
    EXPECT_EQ(windows.Entry->ToolWindowTag(CommandToolWindow), Commands().Tag);
}

TEST_F(CommandOpeners, DivisionOpenerSlidesInWithItsSetUpAndItsButtonDivides) {
    const int line = Line();
    Click(Ribbon::PodzialLinii1);
    TForm7& c = Commands();
    ASSERT_TRUE(c.IsOpen());
    EXPECT_EQ(c.Command(), DivideByCount);
    EXPECT_EQ(c.width(), 230);
    EXPECT_EQ(c.height(), 168);
    EXPECT_EQ(c.BitBtn1->text(), "Z&mień");
    EXPECT_TRUE(c.SpinEdit1->isVisible());
    EXPECT_EQ(c.Label6->text(), "PODZIAŁ");
    EXPECT_EQ(c.SpinEdit1->maximum(), 32000);
    EXPECT_FALSE(c.Edit1->isVisible());
    QStringList strip;
    // The labels are found by object name and come in the order of the children, so the check
    // covers their sequence as well as their letters.
    for (QLabel* l : c.Panel3->findChildren<QLabel*>(QStringLiteral("StripLetter")))
        strip << l->text();
    EXPECT_EQ(strip, (QStringList{"DI", "VI", "SI", "O", "N", "·"}));
    EXPECT_EQ(windows.Form2->EditCommands().ObjectType->currentIndex(), 2); // lines

    // The old number is selected first, so the typed 7 replaces it instead of joining its digits.
    c.SpinEdit1->selectAll();
    QTest::keyClicks(c.SpinEdit1, "7");
    QTest::mouseClick(c.BitBtn1, Qt::LeftButton);
    EXPECT_EQ(store.Obj(line).Divisions, 7);
}

// "Dziel linię współczynnikiem" asks for the fraction with the decimal mark
// of the language: the comma in Polish, the point in English, also after
// the language is switched by the main window's menu while it is open.
TEST_F(CommandOpeners, DivisionByACoefficientAsksForTheFractionInTheLanguagesDecimalMark) {
    Line();
    windows.Form1->Polish1->trigger();
    Click(Ribbon::Dziellinie1);
    TForm7& w = Commands();
    ASSERT_TRUE(w.IsOpen());
    EXPECT_EQ(w.Command(), DivideByCoefficient);
    EXPECT_TRUE(w.Edit1->isVisible());
    const struct {
        QAction* Choice;
        const char* Caption;
        const char* Hint;
    } cases[] = {
        {windows.Form1->Polish1, "Współczynnik", "Podaj współczynnik podziału linii od 0,0 do 1,0"},
        {windows.Form1->English1, "Coefficient", "Set up divide coefficient of line from 0.0 to 1.0"},
        {windows.Form1->Polish1, "Współczynnik", "Podaj współczynnik podziału linii od 0,0 do 1,0"},
    };
    // The window stays open through all three cases. The last one returns to Polish, which shows
    // that the English words and decimal point are replaced again.
    for (const auto& c : cases) {
        c.Choice->trigger();
        EXPECT_EQ(w.Label7->text(), QString::fromUtf8(c.Caption));
        EXPECT_EQ(w.Edit1->toolTip(), QString::fromUtf8(c.Hint));
    }
}

// The division ticks "Podziału linii": the marks of the new division show.
TEST_F(CommandOpeners, DivisionShowsTheDivisionMarks) {
    const int line = Line();
    QCheckBox* marks = windows.Form2->Numbering().Labels[size_t(LabelLayer::LineDivisions)];
    // The box must start clear, otherwise the tick checked at the end would prove nothing.
    ASSERT_FALSE(marks->isChecked());
    Click(Ribbon::PodzialLinii1);
    TForm7& c = Commands();
    c.SpinEdit1->selectAll();
    QTest::keyClicks(c.SpinEdit1, "7");
    QTest::mouseClick(c.BitBtn1, Qt::LeftButton);
    EXPECT_EQ(store.Obj(line).Divisions, 7);
    EXPECT_TRUE(marks->isChecked());
}

TEST_F(CommandOpeners, AttachWindowAttachesAMaterialToTheSelectedLine) {
    // Entries are numbered from 1, so the raised count is also the number of the new entry.
    const int steel = ++store.Register.Count;
    store.Register.Entry(steel).Group = 1;
    store.Register.Entry(steel).Kind = 1;
    store.Register.Entry(steel).Cells[0] = "Stal";
    const int line = Line(2);

    Click(Ribbon::SpeedButton69); // "Przydziel"
    TForm7& c = Commands();
    ASSERT_TRUE(c.IsOpen());
    EXPECT_EQ(c.Command(), AttachEntries);
    EXPECT_EQ(c.width(), 300);
    EXPECT_EQ(c.height(), 168);
    EXPECT_FALSE(c.BitBtn1->isEnabled());
    EXPECT_EQ(c.BitBtn3->text(), "&Materiały");
    EXPECT_TRUE(c.BitBtn3->isVisible());

    QTest::mouseClick(c.BitBtn3, Qt::LeftButton);
    EXPECT_EQ(c.height(), 238);
    EXPECT_TRUE(c.EntryList->isVisible());
    EXPECT_EQ(c.Label8->text(), "MATERIAŁ");
    EXPECT_EQ(c.BitBtn2->text(), "&Przydziel");
    // The list has one item ahead of the register's entries, so the only material stands at index
    // 1 and a single Down key reaches it from the top.
    ASSERT_EQ(c.EntryList->count(), 2);
    EXPECT_EQ(c.EntryList->itemText(1), "Stal");
    EXPECT_TRUE(windows.Form2->Numbering().Labels[size_t(LabelLayer::Materials)]->isChecked());

    QTest::keyClick(c.EntryList, Qt::Key_Down);
    ASSERT_EQ(c.EntryList->currentIndex(), 1);
    QTest::mouseClick(c.BitBtn2, Qt::LeftButton);
    EXPECT_EQ(store.Obj(line).Material, steel);
    // The line keeps the entry in two ways: Material holds its number, while the Registers set
    // counts from zero. Entry 1 gives Material 1 and set member 0.
    EXPECT_TRUE(store.Obj(line).Registers.Contains(steel - 1));
    EXPECT_EQ(c.height(), 168);
    EXPECT_FALSE(c.EntryList->isVisible());
}

TEST_F(CommandOpeners, AttachTypesButtonGivesTheSelectedLineAType) {
    const int line = Line(0);
    Click(Ribbon::SpeedButton69);
    TForm7& c = Commands();
    ASSERT_EQ(c.Command(), AttachEntries);
    QTest::mouseClick(c.BitBtn3, Qt::LeftButton); // the panel unfolded
    TForm10& types = *windows.Entry->Form10;
    bool shown = false;
    // Queued before the click because the types window runs its own event loop inside that click.
    // The lambda works the window from within the loop, and shown stays false if it never runs.
    QTimer::singleShot(0, &types, [&] {
        shown = types.isVisible();
        EXPECT_EQ(types.BitBtn1->text(), "&Przydziel");
        EXPECT_EQ(types.BitBtn2->text(), "&Zamknij");
        // The panel's index is not the type number: panel 3 gives the line ElementType 2.
        QTest::mouseClick(types.Panel[3], Qt::LeftButton); // beam
        QTest::mouseClick(types.BitBtn1, Qt::LeftButton);
    });
    QTest::mouseClick(c.BitBtn4, Qt::LeftButton);
    EXPECT_TRUE(shown);
    EXPECT_EQ(c.height(), 168);
    EXPECT_EQ(store.Obj(line).ElementType, 2); // BEAM-3D
    EXPECT_TRUE(windows.Form2->Numbering().Labels[size_t(LabelLayer::ObjectTypes)]->isChecked());
}

TEST_F(CommandOpeners, ContextMenuDeleteRemovesTheObjectUnderIt) {
    const int line = Line(2);
    // Nothing is left selected, so the deletion can find its object only through ContextItem, set
    // here in place of a right click.
    store.Obj(line).Selected = 0;
    store.Obj(1).Selected = 0;
    windows.Form2->Mouse.ContextItem = line;
    auto* remove = windows.Form2->findChild<QAction*>(QStringLiteral("Usu2"));
    ASSERT_TRUE(remove);
    remove->trigger();
    // The line goes, its points stay; no window opens.
    ASSERT_EQ(store.Header.N, 2);
    // The line was the last of the three objects, so the points keep their numbers 1 and 2 after
    // it goes.
    EXPECT_EQ(store.Obj(1).Kind, KindPoint);
    EXPECT_EQ(store.Obj(2).Kind, KindPoint);
    EXPECT_FALSE(Commands().IsOpen());
}
