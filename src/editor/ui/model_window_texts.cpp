/*
 * Holds the fixed Polish and English texts of the model window and hands them out as read-only
 * rows. Each row names a control and gives its Polish text, then its English one. Captions come
 * from two sources, the table below and the ribbon's command table, which are joined once on first
 * use; hints come straight from their own table. The second caption of Label19 stands apart as a
 * single row, to be asked for when the label has to name global axes. Nothing here touches a
 * widget: callers find the controls by name and write the texts.
 */
#include "editor/ui/model_window_texts.h"

#include <vector>

#include "editor/ui/ribbon_commands.h"

namespace kelta {

namespace {
// The captions of the window's own controls outside the ribbon; the
// ribbon's controls have theirs in the command table.
const CaptionText kCaptions[] = {
    {"Label15", "Schemat", "Scheme"},
    {"Label26", "Schemat", "Scheme"},
    {"Label17", "Układ", "Model"},
    {"Label19", "w ukł. lokalnym", "in local coords"},
    {"Label34", "Siły wewnętrzne", "Internal forces"},
    {"Label27", "Typ", "Type"},
    {"Label28", "Grupa", "Group"},
    {"SpeedButton30", "DODAJ", "ADD"},
    {"SpeedButton31", "USUŃ", "DEL"},
    {"SpeedButton1", "AKCEPTUJ", "ACCEPT"},
    {"SpeedButton38", "GRUPUJ", "GROUP"},
    {"SpeedButton39", "ODGRUPUJ", "UNGROUP"},
    {"Poprostej1", "Przekrój zgrubny", "By straight"},
};

// A control may have a row here and another in kCaptions, as SpeedButton30 and Label19 do, because
// the two tables are handed out separately. Within this table each name stands once. Buttons that
// do the same job under different names, such as SpeedButton43 and SpeedButton45, need a row each,
// so a change of wording has to be made in all of them. A \r parts the lines of a hint, and "\r
// \r" leaves a line holding one space between two paragraphs. Long texts are split into adjacent
// literals that join without a gap, so the space before a break must stay.
const CaptionText kHints[] = {
    // hints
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
    {"SpeedButton43", "Wczytaj zbiór z wynikami już istniejącymi", "Loads completed results"},
    {"SpeedButton75", "Wczytaj zbiór z wynikami już istniejącymi", "Loads completed results"},
    {"SpeedButton74", "Wczytaj zbiór z wynikami już istniejącymi", "Loads completed results"},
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

// Kept out of kCaptions because that table already has a Label19 row with the local-axes text, and
// a second row of the same name would make the result depend on which one is met first. Whoever
// writes the whole table while global axes are shown has to write this row after it.
const CaptionText kGlobalAxesLabel = {"Label19", "w ukł. globalnym", "in global coords"};
} // namespace

// The joined list is built on the first call and kept until the program ends, so the span may be
// held and later calls cost nothing. The window's own 13 rows come first and the ribbon's follow,
// so ribbon row 0 stands at index 13. Rows are copied, not linked: whatever the ribbon's table
// gives after the first call does not show here. Names are not checked for duplicates, so a
// control captioned in both places would have two rows.
std::span<const CaptionText> ModelWindowCaptions() {
    static const std::vector<CaptionText> rows = [] {
        std::vector<CaptionText> r(std::begin(kCaptions), std::end(kCaptions));
        // Held in a local so that begin and end below come from one and the same result; two
        // separate calls could give iterators of different ranges.
        const auto ribbon = RibbonCaptionRows();
        // Appending at the end keeps the window's own rows ahead of the ribbon's. An empty ribbon
        // range adds nothing and leaves just those rows.
        r.insert(r.end(), ribbon.begin(), ribbon.end());
        return r;
    }();
    // The span points into the vector's storage. That holds because the vector is const and
    // static: it can neither grow, which would move the rows, nor die with this call.
    return rows;
}
// Unlike the captions, these rows are not joined with any of the ribbon's; the hints of the
// editing commands have CommandHints for that.
std::span<const CaptionText> ModelWindowHints() {
    // The span takes its length from the array itself, so a row added to kHints needs no count
    // changed anywhere.
    return kHints;
}
// Gives a reference to a constant of static lifetime, so it can be kept. It only supplies the
// text; choosing between local and global axes is up to the caller.
const CaptionText& GlobalAxesCaption() {
    return kGlobalAxesLabel;
}

} // namespace kelta
