// Every control of the model window's editing commands, shortcuts, display
// switches, openers and option buttons is in its place on the ribbon with
// its caption in both languages.

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolBar>

#include "editor_window_fixture.h"

using namespace kelta;

namespace {

// One row is one control and what is expected of it. Rows are keyed by object name because
// captions such as "Wartości" repeat. A page of 0 or more is an index into RibbonTabs; -1 stands
// for the toolbar on Panel9, where group is not read. group is the object name of the box that
// must be the control's direct parent.
struct Place {
    const char* name;
    int page; // 0 Model, 1 Edycja, 2 Parametry, 3 Widok, 4 Ustaw
    const char* group;
    // This field alone decides whether the caption is compared: when it is empty, english is not
    // read either, so a control with a caption in only one language can't be described by leaving
    // this one blank.
    const char* polish; // "" for an edit box
    const char* english;
};

// Captions are compared whole, including the & that marks the Alt key, so "W&ymiary" and
// "&Wymiary" count as different. A row with the same text twice checks that switching the language
// leaves that caption alone.
const Place Places[] = {
    {"GrupujEdycja", 1, "GroupGrupy", "&Grupuj", "&Group"},
    {"Odgrupuj", 1, "GroupGrupy", "&Odgrupuj", "&Ungroup"},
    {"EdytujGrupeEdycja", 1, "GroupGrupy", "&Edytuj grupę", "&Edit group"},
    {"SpeedButton69", 1, "GroupGrupy", "&Przydziel", "A&ttach"},
    {"GrupujWidok", 3, "GroupGrupyWidok", "&Grupuj", "&Group"},
    {"EdytujGrupeWidok", 3, "GroupGrupyWidok", "&Edytuj grupę", "&Edit group"},
    {"SpeedButton9", 1, "GroupModyfikuj", "&Usuń obiekty", "&Delete objects"},
    {"SpeedButton2", 1, "GroupModyfikuj", "&Kopiuj/Przesuń", "&Copy/Move"},
    {"FlipEdycja", 1, "GroupModyfikuj", "&Flip", "&Flip"},
    {"SpeedButton18", 1, "GroupModyfikuj", "&Szukaj", "&Find"},
    {"SpeedButton33", 1, "GroupModyfikuj", "W&ymiary", "&Dimensions"},
    {"ScalModel", 1, "GroupModyfikuj", "Scal &model", "&Merge model"},
    {"FlipWidok", 3, "GroupModyfikujWidok", "&Flip", "&Flip"},
    {"SzukajWidok", 3, "GroupModyfikujWidok", "&Szukaj", "&Find"},
    {"WymiaryWidok", 3, "GroupModyfikujWidok", "W&ymiary", "&Dimensions"},
    {"MonitorModel", 0, "GroupMonitor", "&Monitor", "&Monitor"},
    {"MonitorWidok", 3, "GroupMonitorWidok", "&Monitor", "&Monitor"},
    {"RejestrWidok", 3, "GroupMonitorWidok", "&Rejestr", "&Registry"},
    {"Edit1", 1, "GroupSiatka", "", ""},
    {"Edit4", 1, "GroupSiatka", "", ""},
    {"Edit2", 2, "GroupZagadnienieWlasne", "", ""},
    {"Edit3", 2, "GroupAnalizaSpektralna", "", ""},
    {"Edit5", 2, "GroupDynamikaLiniowa", "", ""},
    {"Edit8", 2, "GroupDynamikaLiniowa", "", ""},
    {"Edit12", 3, "GroupKaty", "", ""},
    {"Edit14", 3, "GroupKaty", "", ""},
    {"CheckBox12", 0, "GroupNumerowanie", "Orientacja", "Orientacja"},
    {"CheckBox21", 0, "GroupNumerowanie", "Węzły", "Węzły"},
    {"SpeedButton13", 0, "GroupNumerowanie", "Unselect", "Unselect"},
    {"CheckBox23", 3, "GroupWidokWynikow", "Elementy", "Elementy"},
    {"CheckBox24", 3, "GroupWidokWynikow", "Węzły", "Węzły"},
    {"SpeedButton50", 1, "GroupObciazeniaPodpory", "Pokaż obciążenia", "Pokaż obciążenia"},
    {"CheckBox8", 1, "GroupObciazeniaPodpory", "Wartości", "Wartości"},
    {"CheckBox5", 1, "GroupObciazeniaPodpory", "Wartości", "Wartości"},
    {"SpeedButton106", 3, "GroupObciazeniaPodporyWidok", "Pokaż obciążenia", "Pokaż obciążenia"},
    {"SpeedButton109", 3, "GroupObciazeniaPodporyWidok", "Pokaż podpory", "Pokaż podpory"},
    {"CheckBox19", 3, "GroupObciazeniaPodporyWidok", "Wartości", "Wartości"},
    {"CheckBox22", 3, "GroupObciazeniaPodporyWidok", "Wartości", "Wartości"},
    {"CheckBox17", 3, "GroupObciazeniaPodporyWidok", "View mode", "View mode"},
    {"CheckBox4", 1, "GroupWidokEdycja", "View CEN", "View CEN"},
    {"CheckBox2", 0, "GroupZdjecie", "Bez tła", "No background"},
    {"CheckBox18", 3, "GroupZdjecieWidok", "Bez tła", "No background"},
    {"DodajPunkt1", 1, "GroupDodaj", "Dodaj punkt", "Add point"},
    {"DodajLinie1", 1, "GroupDodaj", "Dodaj linię", "Add line"},
    {"DodajPowierzchnie1", 1, "GroupDodaj", "Dodaj powierzchnię", "Add surface"},
    {"DodajBryle1", 1, "GroupDodaj", "Dodaj bryłę", "Add body"},
    {"SpeedButton110", 4, "GroupWykresy", "&Zgrubny", "&Aproximate"},
    {"SpeedButton119", 4, "GroupWykresy", "Po &schematach", "by &Schemes"},
    {"SpeedButton118", 4, "GroupWykresy", "&Przekrój", "&Section"},
    {"SpeedButton61", 0, "GroupPlik", "Zamknij", "Close"},
    {"ZamknijWidok", 3, "GroupPlikWidok", "Zamknij", "Close"},
    {"Button2", 2, "GroupStatykaNieliniowa", "Parametry NL", "NL parameters"},
    {"Button2Dynamika", 2, "GroupDynamikaLiniowa", "Parametry NL", "NL parameters"},
    {"SpeedButton68", 2, "GroupDynamikaLiniowa", "RÓŻNIC CENTRALNYCH", "RÓŻNIC CENTRALNYCH"},
    {"SpeedButton71", 2, "GroupDynamikaLiniowa", "METODA NEWMARKA", "METODA NEWMARKA"},
    {"SpeedButton70", 2, "GroupDynamikaLiniowa", "ANALIZA MODALNA", "ANALIZA MODALNA"},
    {"SpeedButton73", 2, "GroupDynamikaLiniowa", "Diag", "Diag"},
    {"SpeedButton72", 2, "GroupDynamikaLiniowa", "Pełna", "Pełna"},
    {"SpeedButton67", 2, "GroupZagadnienieWlasne", "Diag", "Diag"},
    {"SpeedButton66", 2, "GroupZagadnienieWlasne", "Pełna", "Pełna"},
    // The scheme and group toolbar.
    {"SpeedButton38", -1, "", "GRUPUJ", "GROUP"},
    {"SpeedButton39", -1, "", "ODGRUPUJ", "UNGROUP"},
    {"SpeedButton41", -1, "", "ALL", "ALL"},
};

// A QAction is no widget and has no parent box or ribbon page to test, so -1 and "" merely fill
// the fields; the loop over this table reads the name and the two captions.
const Place Actions[] = {
    {"Ustawienia", -1, "", "Ustawienia", "Settings"},
    {"QuickMonitor", -1, "", "Monitor", "Monitor"},
    {"Scalaj", -1, "", "S&calaj", "M&erge"},
};

// An object of another type, such as a line edit, gives an empty string, so a row that expects a
// caption on it fails the comparison instead of crashing.
QString Caption(QObject* o) {
    if (auto* b = qobject_cast<QAbstractButton*>(o)) return b->text();
    if (auto* a = qobject_cast<QAction*>(o)) return a->text();
    return {};
}

struct EditorControls : test::EditorWindowFixture {};

} // namespace

TEST_F(EditorControls, EveryCommandControlIsInItsPlaceWithItsCaptions) {
    // Both passes run on the same window, so the second also shows that ApplyCaptions replaces
    // texts already set. The language goes into the store first because ApplyCaptions takes no
    // argument. English stays in force after the loop.
    for (int language : {0, 1}) {
        store.Language = uint8_t(language);
        f2->ApplyCaptions();
        for (const Place& p : Places) {
            // The checks below don't print the control's name themselves; the trace adds it to
            // each failure in this iteration.
            SCOPED_TRACE(p.name);
            QWidget* w = Find(p.name);
            // A missing control ends the whole test here, the remaining rows and the actions
            // included, because the pointer is used right below.
            ASSERT_NE(w, nullptr);
            if (p.page >= 0) {
                // The page may hold the control at any depth, whereas the group box must be its
                // immediate parent: a control wrapped in a further plain widget passes here and
                // stops at the null check below.
                EXPECT_TRUE(f2->RibbonTabs->widget(p.page)->isAncestorOf(w));
                auto* group = qobject_cast<QGroupBox*>(w->parentWidget());
                ASSERT_NE(group, nullptr);
                EXPECT_EQ(group->objectName(), QString::fromLatin1(p.group));
                // Only the presence of a title is checked, in both languages; the table holds no
                // wording for it.
                EXPECT_FALSE(group->title().isEmpty());
            } else {
                EXPECT_TRUE(f2->Panel9->isAncestorOf(w));
            }
            // Tests the first character, which is the terminating zero for an edit box's "".
            if (*p.polish) {
                // For "SpeedButton2" this expects "&Kopiuj/Przesuń" in pass 0 and "&Copy/Move" in
                // pass 1. The table's captions are UTF-8, so fromLatin1, enough for the plain
                // object names, would garble the Polish letters.
                EXPECT_EQ(Caption(w), QString::fromUtf8(language ? p.english : p.polish));
            }
        }
        for (const Place& p : Actions) {
            auto* a = f2->findChild<QAction*>(QString::fromLatin1(p.name));
            ASSERT_NE(a, nullptr) << p.name;
            EXPECT_EQ(a->text(), QString::fromUtf8(language ? p.english : p.polish)) << p.name;
        }
    }
    // The recent models of the application menu, and the six submenus.
    for (const char* f : {"F1", "F2", "F3", "F4"})
        EXPECT_NE(f2->findChild<QAction*>(QString::fromLatin1(f)), nullptr) << f;
    // The submenus are asked for by their Polish titles although the English captions were applied
    // last, so the lookup has to work whatever language is shown.
    for (const char* m : {"Model", "Import/Export", "Drukuj", "Zaawansowane", "Ustaw pulpit", "Pomoc"})
        EXPECT_NE(f2->ApplicationSubmenu(QString::fromUtf8(m)), nullptr) << m;
}
