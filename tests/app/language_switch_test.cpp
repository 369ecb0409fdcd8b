#include <gtest/gtest.h>

#include <QDialog>

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include "app_fixture.h"
#include "core/model_store.h"
#include "core/ui/captions.h"
#include "core/ui/main_window.h"
#include "core/ui/main_window_texts.h"
#include "editor/ui/model_window.h"
#include "editor/ui/model_window_texts.h"

using namespace kelta;

namespace {

// The texts as the program's design tables them, typed here independently of
// the windows' own tables.
struct Row {
    const char* Control;
    const char* Polish;
    const char* English;
};

const Row kMainWindow[] = {
    {"File1", "&Plik", "&File"},
    {"New1", "&Nowy model", "&New model"},
    {"Open1", "&Otwórz...", "&Open..."},
    {"Import1", "&Import...", "&Import..."},
    {"Exit1", "&Koniec", "&Close"},
    {"Analiza1", "&Analiza", "&Analysis"},
    {"Obliczenia", "Oblic&zenia", "&Calculations"},
    {"Opcje1", "&Opcje", "&Options"},
    {"Wyniki1", "&Wyniki", "&Results"},
    {"Zbirwynikw1", "&Tekst", "&Text"},
    {"Pobierz2", "&Pobierz", "&Open"},
    {"Grafika1", "&Grafika", "&Graphics"},
    {"Pobierz1", "&Pobierz", "&Open"},
    {"Pomoc2", "P&omoc", "&Help"},
    {"HelpOnLine1", "&Help OnLine", "&Help OnLine"},
    {"Oprogramie1", "&O programie...", "&About..."},
    {"SpeedButton2", "Geometria", "Geometry"},
    {"SpeedButton1", "&Zakończ program", "&Close program"},
    {"Label10", "Free", "Free"},
};
const Row kModelCaptions[] = {
    {"SpeedButton19", "Z&apisz model", "&Save model"},
    {"SpeedButton46", "Zapisz &jako...", "Save &as..."},
    {"SpeedButton12", "Opis &projektu", "File &history"},
    {"SpeedButton20", "&Jednostki", "&Units"},
    {"SpeedButton14", "&Rejestr", "&Registry"},
    {"SpeedButton2", "&Kopiuj/Przesuń", "&Copy/Move"},
    {"SpeedButton69", "&Przydziel", "A&ttach"},
    {"RedukujPolpasmo", "&Redukuj półpasmo macierzy", "&Halfband matrix reduction"},
    {"Scalaj", "S&calaj", "M&erge"},
    {"SpeedButton18", "&Szukaj", "&Find"},
    {"SpeedButton33", "W&ymiary", "&Dimensions"},
    {"SpeedButton45", "Wyniki", "Results"},
    {"SpeedButton110", "&Zgrubny", "&Approximate"},
    {"SpeedButton120", "Po&wierzchniowy", "O&n surfaces  "},
    {"SpeedButton118", "&Przekrój", "&Section"},
    {"SpeedButton113", "P&owtórz", "&Repeat"},
    {"SpeedButton119", "Po &schematach", "by &Schemes"},
    {"SpeedButton121", "&Superpozycja", "&Superposition"},
    {"SpeedButton112", "&Ekstremalne", "&Extremes"},
    {"SpeedButton123", "&Kombinacje", "&Combination"},
    {"SpeedButton122", "&Obwiednia", "&Envelope"},
    {"SpeedButton131", "&Główne 2-D", "&Principal 2-D"},
    {"Help", "&Help OnLine", "&Help OnLine"},
    {"OProgramie", "&O programie...", "&About..."},
    {"Podpowiedzi", "&Podpowiedzi", "&Tips"},
    {"Label15", "Schemat", "Scheme"},
    {"Label26", "Schemat", "Scheme"},
    {"Label17", "Układ", "Model"},
    {"Label19", "w ukł. lokalnym", "in local coords"},
    {"Label34", "Siły wewnętrzne", "Internal forces"},
    {"SpeedButton6", "Gen. MES", "Gen. FEM"},
    {"SpeedButton11", "Oblicz", "Run"},
    {"SpeedButton15", "Przerysuj", "Redraw"},
    {"Label27", "Typ", "Type"},
    {"Label28", "Grupa", "Group"},
    {"SpeedButton30", "DODAJ", "ADD"},
    {"SpeedButton31", "USUŃ", "DEL"},
    {"SpeedButton1", "AKCEPTUJ", "ACCEPT"},
    {"SpeedButton38", "GRUPUJ", "GROUP"},
    {"SpeedButton39", "ODGRUPUJ", "UNGROUP"},
};
const Row kModelHints[] = {
    {"SpeedButton19", "Zapisz dane", "Save"},
    {"SpeedButton65", "Centruj - ten przycisk wyświetla model w rozmiarze dopasowanym do ekranu",
     "Centre - this button shows model in optimal scale"},
    {"SpeedButton64", "Pokaż model w widoku początkowym", "View model in initial viewing"},
    {"SpeedButton6",
     "Sprawdź model / wróć do edycji modelu\rJeżeli model będzie poprawny aktywuje się klawisz OBLICZ",
     "Check model / back to edit mode\rIf the model is correct, the RUN button becomes active"},
    {"SpeedButton14",
     "REJESTR - tablica materiałów\rTo jest serce modelu, tu definiujesz i edytujesz calą bazę danych "
     "modelu\rJeżeli zmienisz wartości w REJESTRZE są one automatycznie aktualizowane w modelu\rWszystko co "
     "robisz jest zapisywane w rejestrze. Wpisy te możesz edytować\rMożesz wpisy tworzyć bezpośrednio w "
     "REJESTRZE a potem przydzielać obiektom\rTo jest najszybsza metoda budowy modelu, oczywiście dla "
     "zaawansowanych",
     "Table of materials"},
    {"SpeedButton15", "Przerysuj siatkę", "Redraw the Mesh"},
    {"SpeedButton24", "Odśwież", "Refresh"},
    {"SpeedButton16", "Cofnij", "Back"},
    {"SpeedButton23", "Ponów", "Next"},
    {"SpeedButton45", "Wczytaj zbiór z wynikami już istniejącymi", "Loads completed results"},
    {"Label19", "Układ współrzędnych dla sił wewnętrznych - Podwójny klik aby zmienić",
     "Coordinate system for internal forces - Double click to change"},
    {"Label34", "Układ współrzędnych dla sił wewnętrznych - Podwójny klik aby zmienić",
     "Coordinate system for internal forces - Double click to change"},
    {"PaintBox3", "Lokalny układ współrzędnych związany z elementem", "Local coordinate system"},
    {"PaintBox2", "Globalny układ współrzędnych", "Global coordinate system"},
    {"SpeedButton26",
     "Tryb ZOOM - Patrz lewy dolny róg ekranu, gdzie jest wyświetlany aktualny status\rMożesz powiększyć "
     "wybrany fragment modelu\rKliknij i przytrzymaj lewy klawisz myszy w obszarze roboczym "
     "programu\rPrzytrzymaj klawisz i przeciągnij mysz\rPuść klawisz a obszar zaznaczonego prostokąta "
     "zostanie powiększony\r \rPokreć kółkiem w obszarze modelu to go powiększysz/pomniejszysz\rŚrodkowy "
     "klawisz (kółko) wciśnij i przesuń to przesuniesz model na ekranie\rALT wciśnij, wciśnij lewy klawisz "
     "myszy i przesuń mysz to obrócisz model\rCTRL wyłącza wyszukiwanie obiektów - można swobodnie przesuwać "
     "mysz",
     "ZoomIn a part of model - click, hold, move"},
    {"SpeedButton25",
     "Tryb SELECT - Patrz lewy dolny róg ekranu, gdzie jest wyświetlany aktualny status\rZaznaczanie "
     "obiektów w obszarze roboczym\rKliknij i przytrzymaj lewy klawisz myszy w obszarze roboczym "
     "programu\rPrzytrzymaj klawisz i przeciągnij mysz\rPuść klawisz a obiekty z zaznaczonego prostokąta "
     "zostaną podświetlone\rPrzytrzymaj SHIFT aby podświetlic więcej obiektów\rAby poświetlic/zaznaczyć "
     "obiekt możesz też kliknąć w jego środek\r \rPokręć kółkiem w obszarze modelu to go "
     "powiekszysz/pomniejszysz\rŚrodkowy klawisz (kółko) wciśnij i przesuń to przesuniesz model na "
     "ekranie\rALT wciśnij, wciśnij lewy klawisz myszy i przesuń mysz to obrócisz model\rCTRL wciśniej, "
     "wciśnij lewy klawisz myszy i przesuń to wykonasz ZOOM",
     "Select objects - click, hold, move"},
    {"SpeedButton27", "Przesuwanie modelu - kliknij, przytrzymaj, przeciągnij",
     "Moving of model - click, hold, move"},
    {"SpeedButton28", "Obracanie modelu - kliknij, przytrzymaj, przeciągnij",
     "Rotation of model - click, hold, move"},
    {"SpeedButton50", "Pokaż obciążenia - więcej opcji szukaj w poleceniach WIDOK lub NUMEROWANIE",
     "Show loads - for more options look VIEW or NUMBERING commands"},
    {"SpeedButton51", "Pokaż warunki brzegowe - więcej opcji szukaj w poleceniach WIDOK lub NUMEROWANIE",
     "Show boundary conditions - for more options look VIEW or NUMBERING commands"},
    {"CheckBox8", "Pokaż wartości obciążeń", "Values of loads"},
    {"SpeedButton30",
     "Dodaj nowy schemat obciążeń\rW tym celu uaktywni się okienko SCHEMAT\rgdzie wpisz nazwę dla nowego "
     "obciążenia\rW okienku TYP wybierz rodzaj obciążenia i użyj klawisza AKCEPTUJ\rNowy schemat zostanie "
     "utworzony",
     "Add new scheme of loads"},
    {"SpeedButton31",
     "Kasuj schemat obciążeń\rUwaga: zostaną również skasowane rekordy\rdla konkretnych wpisów w rejestrze, "
     "czyli obciążeń z tego schematu",
     "Delete scheme of loads"},
    {"SpeedButton32",
     "Edytuj schemat obciążeń tzn. jego nazwę i rodzaj\rW tym celu uaktywni się okienko SCHEMAT i "
     "TYP\rOznacza to, że w okienku SCHEMAT możesz wstawić nową nazwę\ra okienku TYP zmienić rodzaj "
     "obciążenia. Na koniec użyj klawisza AKCEPTUJ\rSchemat zostanie zmodyfikowany",
     "Write new name & kind of load. CLICK to accept"},
    {"SpeedButton35",
     "To jest najprostszy sposób uwzględnienia obciążeń ciężarem wlasnym\rJeżeli wciśniesz ten klawisz to "
     "grawitacja zostanie automatycznie\rdodana do danego schematu, pod warunkiem, że jest to obciążenie "
     "typu STAŁE\rUwaga: grawitacja jest uwzględniana dla całego modelu\rOczywiście są inne bardziej "
     "zaawansowane opcje, o których później",
     "Gravitation/dead weight"},
    {"SpeedButton37", "Rozwiń/zwiń", "Roll up/down"},
    {"SpeedButton40", "Więcej opcji grupowania", "more grouping options"},
    {"ComboBox1", "Wybierz schemat obciążenia lub wpisz nową nazwę",
     "Choose scheme of load or write new name of load"},
    {"ComboBox2", "Wybierz typ obciążenia", "Choose kind of load"},
    {"ComboBox3", "Wybierz grupę", "Choose the group"},
    {"SpeedButton4", "Przeskaluj obciążania poprzez CLICK lub zakręć kółkiem",
     "Overscale the loads by CLICK or round the mouse wheel"},
    {"SpeedButton5", "Przeskaluj obciążania poprzez CLICK lub zakręć kółkiem",
     "Overscale the loads by CLICK or round the mouse wheel"},
    {"SpeedButton38",
     "Utwórz nową grupę obiektów\rGrupy to coś podobnego do warstw w innych programach\rBardzo użyteczna "
     "funkcja szczególnie przy dużych modelach\rPojawi się okienko obslugi grupowania w trybie "
     "SELECT\rObiekty zaznaczone utworzą grupę która zostanie wyświetlona",
     "Make new group"},
    {"SpeedButton39", "Przeciwieństwo grupowania", "Grouping reverse"},
    {"SpeedButton41", "Pokaż wszystkie grupy", "View all groups"},
    {"CheckBox4", "Szybkie opcje GRAFIKA\rPokazuje punkty i środki obiektów na widoku 3D",
     "Quick options GRAPHIC\rThis option shows points and center of objects in 3D viewing"},
    {"Edit1",
     "Zmień gęstość siatki dyskretyzacji\rUżyj DBLClick aby siatkę zaktualizować dla całego modelu\rDo "
     "zmiany dyskretyzacji wybranych obiektów użyj polecenia LINIA->Dyskretyzacja",
     "Change a density of mesh discretization\rUse DBLClick for model mesh redefinition\rUse "
     "LINE->Discretization command for redefinition mesh of a single object"},
    {"SpinEdit5", "Tu możesz zmienić liczbę cyfr pokazywanych po przecinku",
     "Here, You can change a number of value digits after comma"},
};

QString CaptionOf(QObject* o) {
    if (auto* a = qobject_cast<QAction*>(o)) return a->text();
    if (auto* m = qobject_cast<QMenu*>(o)) return m->title();
    if (auto* b = qobject_cast<QAbstractButton*>(o)) return b->text();
    if (auto* l = qobject_cast<QLabel*>(o)) return l->text();
    return {};
}

QString HintOf(QObject* o) {
    if (auto* a = qobject_cast<QAction*>(o)) return a->toolTip();
    if (auto* w = qobject_cast<QWidget*>(o)) return w->toolTip();
    return {};
}

QString In(const Row& r, uint8_t language) {
    return QString::fromUtf8(language == 1 ? r.English : r.Polish);
}

// Every row of the design's table is in the window's table with the same
// texts.
template <size_t N> void TableHoldsEveryRow(const Row (&expected)[N], std::span<const CaptionText> table) {
    for (const Row& r : expected) {
        bool found = false;
        for (const CaptionText& t : table) {
            if (QString::fromLatin1(t.Control) != QString::fromLatin1(r.Control)) continue;
            found = true;
            EXPECT_EQ(QString::fromUtf8(t.Polish), In(r, 0)) << r.Control;
            EXPECT_EQ(QString::fromUtf8(t.English), In(r, 1)) << r.Control;
        }
        EXPECT_TRUE(found) << r.Control;
    }
}

// The controls of the window that exist show the texts of the language;
// returns how many rows had a control.
template <size_t N> int WindowShows(QWidget* w, const Row (&rows)[N], uint8_t language, bool hints) {
    int shown = 0;
    for (const Row& r : rows) {
        QString want = In(r, language);
        if (hints) want.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        for (QObject* o : w->findChildren<QObject*>(QString::fromLatin1(r.Control))) {
            if (!qobject_cast<QAction*>(o) && !qobject_cast<QWidget*>(o)) continue;
            // Windows owned by this one (the analysis dialog) and placed in it
            // (the result palettes) have tables of their own.
            if (auto* wd = qobject_cast<QWidget*>(o); wd && qobject_cast<QDialog*>(wd->window()) && wd->window() != w) continue;
            if (!BelongsToWindow(o, w)) continue;
            ++shown;
            EXPECT_EQ(hints ? HintOf(o) : CaptionOf(o), want) << r.Control << " language " << int(language);
        }
    }
    return shown;
}

struct LanguageSwitchTest : ::testing::Test {
    bool appReady = (test::App(), true);
    ModelStore store;
    ApplicationWindows windows{store, {}};
    LanguageSwitchTest() { windows.Form1->Timer2->stop(); }
};

} // namespace

TEST(LanguageTables, WindowTablesHoldTheDesignTexts) {
    TableHoldsEveryRow(kMainWindow, MainWindowCaptions());
    TableHoldsEveryRow(kModelCaptions, ModelWindowCaptions());
    TableHoldsEveryRow(kModelHints, ModelWindowHints());
    EXPECT_EQ(QString::fromUtf8(GlobalAxesCaption().Polish), QStringLiteral("w ukł. globalnym"));
    EXPECT_EQ(QString::fromUtf8(GlobalAxesCaption().English), QStringLiteral("in global coords"));
}

TEST_F(LanguageSwitchTest, EnglishAndBackReCaptionsBothWindows) {
    TForm1& f1 = *windows.Form1;
    TForm2& f2 = *windows.Form2;
    for (uint8_t language : {uint8_t(1), uint8_t(0), uint8_t(1)}) {
        SCOPED_TRACE(int(language));
        if (language == 1)
            f1.English1->trigger();
        else
            f1.Polish1->trigger();
        EXPECT_EQ(store.Language, language);
        // The language menu marks the language that is on, and only it.
        EXPECT_EQ(f1.English1->isChecked(), language == 1);
        EXPECT_EQ(f1.Polish1->isChecked(), language == 0);
        // Every main window control of the table exists.
        EXPECT_EQ(WindowShows(&f1, kMainWindow, language, false), int(std::size(kMainWindow)));
        EXPECT_GE(WindowShows(&f2, kModelCaptions, language, false), 10);
        EXPECT_GE(WindowShows(&f2, kModelHints, language, true), 10);
    }
    f1.Polish1->trigger();
    EXPECT_EQ(f2.SchemeBar().Add->text(), QStringLiteral("DODAJ"));
    EXPECT_EQ(f2.ModelCommands().Save->toolTip(), QStringLiteral("Zapisz dane"));
}

// Qt's own dialogs and the captions the design gives only in Polish follow
// the language.
TEST_F(LanguageSwitchTest, QtDialogsAndOurOwnCaptionsFollowTheLanguage) {
    TForm1& f1 = *windows.Form1;
    TForm2& f2 = *windows.Form2;
    auto cancel = [] {
        QDialogButtonBox box(QDialogButtonBox::Cancel);
        return box.button(QDialogButtonBox::Cancel)->text();
    };
    auto action = [&](RibbonName name) {
        auto* b = f2.RibbonControl<QAbstractButton>(name);
        return b ? b->text() : QString();
    };
    f1.Polish1->trigger();
    EXPECT_EQ(cancel(), "Anuluj");
    EXPECT_EQ(action(Ribbon::SpeedButton54), "Perspektywa");
    f1.English1->trigger();
    EXPECT_EQ(cancel(), "Cancel");
    EXPECT_EQ(action(Ribbon::SpeedButton54), "Perspective");
    EXPECT_EQ(action(Ribbon::SpeedButton89), "Fit");
    auto* axes = f2.findChild<QLabel*>("Label_Uklad");
    ASSERT_NE(axes, nullptr);
    EXPECT_EQ(axes->text(), "Axes");
    f1.Polish1->trigger();
    EXPECT_EQ(axes->text(), "Uklad");
}

TEST_F(LanguageSwitchTest, CategoryListFollowsAndKeepsTheChosenSchemesCategory) {
    TForm2& f2 = *windows.Form2;
    EXPECT_EQ(f2.SchemeBar().Categories->count(), 6);
    EXPECT_EQ(f2.SchemeBar().Categories->itemText(1), QStringLiteral("Stałe"));

    // Scheme 2 "Wiatr z lewej" of category wind is chosen in the scheme list.
    store.Header.SchemeCount = 2;
    store.Settings.SchemeNameTable[1] = QStringLiteral("Ciężar");
    store.Settings.SchemeNameTable[2] = QStringLiteral("Wiatr z lewej");
    store.Settings.SchemeCategory[1] = 1;
    store.Settings.SchemeCategory[2] = 2;
    f2.SchemeBar().Schemes->clear();
    f2.SchemeBar().Schemes->addItems(
        {QStringLiteral("NONE"), QStringLiteral("Ciężar"), QStringLiteral("Wiatr z lewej")});
    f2.SchemeBar().Schemes->setCurrentIndex(2);

    store.Register.GroupName(0) = QStringLiteral("x");
    windows.Form1->English1->trigger();
    QStringList items;
    for (int i = 0; i < f2.SchemeBar().Categories->count(); ++i)
        items << f2.SchemeBar().Categories->itemText(i);
    EXPECT_EQ(items, (QStringList{"Other", "Permanent", "Wind", "Snow", "Variable", "Temp"}));
    EXPECT_EQ(f2.SchemeBar().Categories->currentIndex(), 2);
    EXPECT_EQ(store.Settings.CategoryNames[5], QStringLiteral("Temp"));
    EXPECT_EQ(store.Register.GroupName(0), QStringLiteral("ALL"));

    windows.Form1->Polish1->trigger();
    EXPECT_EQ(f2.SchemeBar().Categories->itemText(2), QStringLiteral("Wiatr"));
    EXPECT_EQ(f2.SchemeBar().Categories->currentIndex(), 2);
    EXPECT_EQ(store.Register.GroupName(0), QStringLiteral("ALL"));
}

// The picture, print and colour commands of the model window follow the
// language at once, not only after the next repaint.
TEST_F(LanguageSwitchTest, PictureAndColourCommandsFollowTheLanguage) {
    TForm2& f2 = *windows.Form2;
    struct Case {
        const char* Action;
        const char* Polish;
        const char* English;
    } cases[] = {
        {"SpeedButton42", "    Zapisz", "    Save"},
        {"Drukuj_obraz", "Drukuj Obraz", "Print picture"},
        {"KolorTla", "Ustaw kolor tła", "Set background colour"},
    };
    for (uint8_t language : {uint8_t(1), uint8_t(0)}) {
        if (language == 1)
            windows.Form1->English1->trigger();
        else
            windows.Form1->Polish1->trigger();
        for (const Case& c : cases) {
            auto* a = f2.findChild<QAction*>(QString::fromLatin1(c.Action));
            ASSERT_NE(a, nullptr) << c.Action;
            EXPECT_EQ(a->text(), QString::fromUtf8(language == 1 ? c.English : c.Polish)) << c.Action;
        }
    }
}
