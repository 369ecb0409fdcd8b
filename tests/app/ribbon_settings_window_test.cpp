// The model window's settings shortcuts and openers as the user reaches
// them: the numeric edits typed into and pasted into, the register and
// option toggles, the label font, the add-object openers, the chart modes
// and the analysis option buttons.

#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "analysis/ui/analysis_dialog.h"
#include "core/modes.h"
#include "core/ui/options_dialog.h"
#include "core/ui/text_editor_window.h"
#include "editor_window_fixture.h"
#include "register/ui/register_window.h"
#include "register/ui/units_window.h"

using namespace kelta;

namespace {

// Drives the ribbon through its controls and reads the effect in the places that must agree with
// it: the dialogs' own boxes, the model store, the repaint count and the log of window calls. The
// fixture adds short ways to reach a ribbon edit by number, an options edit by object name and a
// button by its ribbon name. Most checks are tables of rows run on one living window, so what a
// row leaves behind is still there for the next. Where that would blur a result, the test clears
// the text, log or count first.
struct RibbonSettings : test::EditorWindowFixture {
    QLineEdit* Edit(int n) const { return f2->RibbonEdit(n); }
    // An unknown name gives null and the callers use the result at once, so the names passed here
    // must match the object names in the options dialog.
    QLineEdit* OptionsEdit(const char* name) const {
        return windows->PagesDlg->findChild<QLineEdit*>(QString::fromLatin1(name));
    }
    void Click(RibbonName name) { test::ClickButton(Find<QAbstractButton>(name)); }
};

} // namespace

TEST_F(RibbonSettings, EditsCheckTheirNumbersAndMirrorThem) {
    TForm19& dialog = *windows->Form19;
    struct Row {
        const char* what;
        int edit;
        const char* input;
        bool typed; // typed key by key, else pasted at once
        const char* shown;
        bool selected;
        // A callable, because the twin has to be read after the input and sits in a different
        // window or box from row to row.
        std::function<QString()> mirrored;
    };
    // Out-of-range numbers are replaced by the nearest limit and left selected: 5e21 becomes
    // 1,00E+20 and -5 becomes zero. A refused key is simply dropped, so "2,5x" keeps 2,5 with
    // nothing selected. A lone minus stays in edit 9 but is refused in edit 5.
    const Row rows[] = {
        {"negative size", 1, "-5", false, "0,00E+00", true, [&] { return OptionsEdit("Edit1")->text(); }},
        {"multiplier above 1e20", 3, "5e21", false, "1,00E+20", true, [&] { return dialog.Edit3->text(); }},
        {"letter after 2,5", 3, "2,5x", true, "2,5", false, [&] { return dialog.Edit3->text(); }},
        {"lone minus of an angle", 9, "-", true, "-", false, [&] { return Edit(12)->text(); }},
        {"minus of the step", 5, "-", true, "", false, [&] { return dialog.LabeledEdit1->text(); }},
        {"merge precision", 4, "0,002", false, "0,002", false, [&] { return OptionsEdit("Edit4")->text(); }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        QLineEdit* e = Edit(r.edit);
        // Edit 3 serves two rows, so the text of the earlier one must not mix with the new keys.
        e->clear();
        if (r.typed) {
            QTest::keyClicks(e, QString::fromUtf8(r.input));
        } else {
            // Inserting over the selection changes the text once, so the check meets the whole
            // number. Typed keys would show it each prefix, such as "5e", on the way.
            e->selectAll();
            e->insert(QString::fromUtf8(r.input));
        }
        EXPECT_EQ(e->text(), QString::fromUtf8(r.shown));
        if (r.selected) {
            EXPECT_EQ(e->selectedText(), e->text());
        }
        EXPECT_EQ(r.mirrored(), QString::fromUtf8(r.shown));
    }
    // The row for edit 4 reaches the settings as a number too: "0,002" with its decimal comma is
    // stored as 0.002.
    EXPECT_FLOAT_EQ(store.Settings.MergePrecision, 0.002f);
    // Text typed into the twin of an angle edit (on "Widok") stays there and
    // shows in the edit too: either page's box turns the view.
    Edit(9)->setText("30");
    // Setting the text from code is carried over as well, so the mirroring does not hang on
    // keystrokes.
    EXPECT_EQ(Edit(12)->text(), "30");
    Edit(12)->clear();
    // The keys come one at a time and each is copied to the other box. Were the copy to come back
    // and disturb this box, the 4 would be lost or misplaced before the 5.
    QTest::keyClicks(Edit(12), "45");
    EXPECT_EQ(Edit(12)->text(), "45");
    EXPECT_EQ(Edit(9)->text(), "45");
}

TEST_F(RibbonSettings, RegisterTagFollowsTheOpenToolWindows) {
    TForm12& reg = *windows->Form12;
    struct Row {
        std::map<int, int> open;
        int tag;
    };
    // The last open one in the order 4, 6, 7, 8, 9, 11 wins; with none open
    // the tag keeps what it held.
    const Row rows[] = {
        {{{8, 1}}, 8}, {{}, 8}, {{{4, 1}, {9, 3}}, 9}, {{{6, 1}, {7, 1}}, 7}, {{{11, 5}, {4, 1}}, 11}};
    // The order of the rows matters: the second has nothing open and expects the 8 left by the
    // first. The tag is the window's number, not its map value, so {11: 5, 4: 1} gives 11.
    for (const Row& r : rows) {
        entry.tags = r.open;
        f2->DodajMaterial();
        EXPECT_EQ(reg.ToolWindowTag, r.tag);
        EXPECT_TRUE(reg.isVisible());
        // Closed after each row, so that the next visibility check, and the last one that expects
        // no window, tell of that call alone.
        reg.ZamknijMaterial();
    }
    // The mesh shown without results: nothing opens.
    store.Settings.ModelView = 0;
    store.Settings.MeshView = 1;
    f2->DodajMaterial();
    EXPECT_FALSE(reg.isVisible());
}

TEST_F(RibbonSettings, LabelFontAndOptionsToggle) {
    int asked = 0;
    // Stands in for the font dialog: it counts the questions and answers as if the user had
    // cancelled.
    f2->AskLabelFont = [&](const QFont&) -> std::optional<QFont> {
        ++asked;
        return std::nullopt;
    };
    // No label: nothing, not even a repaint.
    f2->EditFont1Click(-1);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(repaints, 0);
    // Labels go by negative numbers, -1 being the first entry, so two entries must exist before -2
    // is asked for.
    store.Annotations.resize(2);
    store.Counters.NE = 0;
    f2->EditFont1Click(-2);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(repaints, 1); // a cancelled dialog still repaints
    QFont bold;
    bold.setBold(true);
    bold.setPixelSize(17);
    f2->AskLabelFont = [&](const QFont&) { return std::optional<QFont>(bold); };
    f2->EditFont1Click(-1);
    EXPECT_EQ(store.Annotations[0].FontStyle, 1);
    // A pixel size is stored negated, 17 as -17, and bold as style 1. The second label stays
    // plain, which shows that -1 touched the first one alone.
    EXPECT_EQ(store.Annotations[0].FontHeight, -17);
    EXPECT_EQ(store.Annotations[1].FontStyle, 0);
    EXPECT_TRUE(entry.log.contains("label hidden"));

    // "Ustawienia" of the quick-access bar is the application menu's item.
    QAction* quick = nullptr;
    for (QAction* a : f2->Frame().QuickAccess->actions())
        if (a->objectName() == "Ustawienia") quick = a;
    // Compares pointers: the bar must hold the very same action, not a second one with an equal
    // name.
    ASSERT_EQ(quick, f2->Frame().Settings);
    EXPECT_EQ(quick->toolTip(), "Opcje");
    quick->trigger();
    EXPECT_TRUE(windows->PagesDlg->isVisible());
    quick->trigger();
    EXPECT_FALSE(windows->PagesDlg->isVisible());
}

TEST_F(RibbonSettings, AddWindowOpenersAndTheIdleHint) {
    struct Row {
        const char* what;
        RibbonName button;
        int form;
        bool modelShown;
        int tag;
        QStringList log;
    };
    const Row rows[] = {
        {"points in the model", Ribbon::DodajPunkt, 4, true, 0, {"toggle 4", "front 4"}},
        {"lines in the model", Ribbon::DodajLinie, 8, true, 0, {"activate 8", "toggle 8", "front 8"}},
        {"solids in the model", Ribbon::DodajBryle, 11, true, 0, {"activate 11", "toggle 11", "front 11"}},
        {"points on the mesh", Ribbon::DodajPunkt, 4, false, 0, {}},
        {"points open already", Ribbon::DodajPunkt, 4, true, 1, {}},
        {"surfaces editing", Ribbon::DodajPowierzchnie, 9, true, 6, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        entry.log.clear();
        // The tag tells the opener what its window is doing: 0 lets it open, while 1 (open) and 6
        // (editing) leave it alone.
        entry.tags = {{r.form, r.tag}};
        store.Settings.ModelView = r.modelShown;
        // Started anew for each row, since an opener that does its work stops the hint. It must
        // still run exactly where the log stays empty.
        f2->StartIdleHint();
        Click(r.button);
        EXPECT_EQ(entry.log, r.log);
        EXPECT_EQ(f2->IdleHintRunning(), r.log.isEmpty());
    }
}

TEST_F(RibbonSettings, ChartModesQuickSupportsAndWindows) {
    // "Po schematach" without a component: the hints, no mode.
    store.MouseMode = Zoom;
    Click(Ribbon::SpeedButton119);
    EXPECT_EQ(Hints()[0], "Kliknij na węzeł lub środek elementu aby uzyskać wykres.");
    EXPECT_EQ(store.MouseMode, Zoom);
    // "Zgrubny" without a component: no hint, no mode.
    windows->Form1->HideHints();
    // A disabled button ignores clicks, so it is enabled by hand to let the click get as far as
    // the missing component.
    f2->Charts().Coarse->setEnabled(true);
    Click(Ribbon::SpeedButton110);
    EXPECT_FALSE(windows->Fiszka->isVisible());
    EXPECT_EQ(store.MouseMode, Zoom);
    store.Counters.ElementComponent = 3;
    Click(Ribbon::SpeedButton110);
    EXPECT_EQ(store.MouseMode, Wykres);
    EXPECT_EQ(Hints()[2], "");
    Click(Ribbon::SpeedButton119);
    EXPECT_EQ(store.MouseMode, Po_schematach);

    // The quick 2D window needs a load scheme, also for supports.
    store.AddObject(KindPoint);
    store.Obj(1).Groups = SetofByte{0};
    f2->Dodaj3Click(1);
    EXPECT_TRUE(entry.log.filter("2D").isEmpty());
    store.Header.SchemeCount = 1;
    // Switched off, and the repaints zeroed, so that the checks below can only be met by the
    // second call.
    f2->Numbering().ShowSupports->setChecked(false);
    repaints = 0;
    f2->Dodaj3Click(1);
    // The order counts: the window gets its tag before it is shown, and the focus last.
    EXPECT_EQ(entry.log.filter("2D"), (QStringList{"2D tag 1", "2D shown", "2D focus"}));
    EXPECT_EQ(store.Obj(1).Selected, 1);
    EXPECT_TRUE(f2->Numbering().ShowSupports->isChecked());
    EXPECT_EQ(repaints, 1);
    EXPECT_EQ(Hints()[3], "Jeżeli chcesz zmienić obiekt kliknij go na ekranie (lub DblClick)");

    // "Opis projektu" twice hides what the first showed; "Jednostki" pressed
    // while shown leaves the units window shown.
    Click(Ribbon::SpeedButton12);
    EXPECT_TRUE(windows->Opis->isVisible());
    Click(Ribbon::SpeedButton12);
    EXPECT_FALSE(windows->Opis->isVisible());
    Click(Ribbon::SpeedButton20);
    ASSERT_TRUE(windows->Jednostki->isVisible());
    Click(Ribbon::SpeedButton20);
    EXPECT_TRUE(windows->Jednostki->isVisible());
    windows->Jednostki->close();

    Click(Ribbon::Button2Dynamika);
    EXPECT_TRUE(windows->PagesDlg->isVisible());
    windows->PagesDlg->close();
}

TEST_F(RibbonSettings, AnalysisOptionButtons) {
    TForm19& dialog = *windows->Form19;
    // This button stays hidden until the program shows it, so the test brings it out before
    // clicking.
    Find<QToolButton>(Ribbon::SpeedButton70)->setVisible(true);
    Click(Ribbon::SpeedButton70);
    EXPECT_EQ(Edit(7)->text(), "0,00001");
    EXPECT_EQ(dialog.Edit6->text(), "0,00001");
    EXPECT_EQ(dialog.Edit5->text(), "0,0");
    EXPECT_EQ(dialog.RadioGroup2->ItemIndex(), dialog.RadioGroup2->Items().size() - 1);
    EXPECT_EQ(f2->AnalysisParameters().DampingCaption->text(), "Dekrement       Precyzja");
    // Asks for the control's own hidden flag, which holds even when its page is not the active
    // one; isVisible would also depend on the parents.
    EXPECT_FALSE(f2->AnalysisParameters().IterationLimit->isHidden());
    // The first pass must undo all that the button above set; the second starts from values
    // already reset and must leave them so.
    for (RibbonName other : {Ribbon::SpeedButton71, Ribbon::SpeedButton68}) {
        Click(other);
        EXPECT_EQ(Edit(6)->text(), "0,0");
        EXPECT_EQ(Edit(7)->text(), "0,0");
        EXPECT_EQ(dialog.Edit6->text(), "0,0");
        EXPECT_TRUE(f2->AnalysisParameters().IterationLimit->isHidden());
        EXPECT_EQ(f2->AnalysisParameters().DampingCaption->text(), "Tłumienie masa-sztywność");
    }
    // Checked after the loop, so it speaks for the last button clicked, SpeedButton68.
    EXPECT_EQ(dialog.RadioGroup2->ItemIndex(), 0);
    Click(Ribbon::SpeedButton72);
    EXPECT_EQ(dialog.RadioGroup3->ItemIndex(), 1);
    EXPECT_TRUE(Find<QToolButton>(Ribbon::SpeedButton72)->isChecked());
    EXPECT_FALSE(Find<QToolButton>(Ribbon::SpeedButton73)->isChecked());
    Click(Ribbon::SpeedButton66);
    EXPECT_EQ(dialog.RadioGroup4->ItemIndex(), 1);
}
