#pragma once
// The messages of the entry windows' logic, each in Polish and English, and
// the one way they are shown: through the installed message presenter in the
// store's current language.

#include <QString>
#include <cstdint>

#include "core/language.h"
#include "core/messages.h"
#include "core/neighbours.h"

namespace kelta {

class ModelStore;

struct EntryText {
    const char* Polish;
    const char* English;
};

namespace entry_text {
// Point entry.
inline constexpr EntryText PointConversion{"Błąd konwersji współrzędnych punktu!",
                                           "Error of point coordinates conversion!"};
inline constexpr EntryText PointExists{"Punkt o tych współrzędnych już istnieje.", "Point already exists."};
// Line construction.
inline constexpr EntryText NoSuchPoint{"Nie ma punktu o tym numerze!", "There isn't such point!"};
inline constexpr EntryText PointsTooClose{"Odległość pomiędzy punktami jest mniejsza od wartości mnimalnej!",
                                          "Distance point to point is less then minimum value!"};
inline constexpr EntryText ArcEnds{"Błąd w definicji łuku! Sprawdź punkt początkowy i końcowy łuku",
                                   "Error in circle definition! Check start and end points of circle"};
inline constexpr EntryText ArcCollinear{"Błąd w definicji łuku! Punkty leżą na jednej linii",
                                        "Error in circle definition! Points are on one line"};
inline constexpr EntryText MultilineTooLong{"Błąd w definicji multilinii. Uprość obiekt",
                                            "Error in multiline definition. Simplify object"};
inline constexpr EntryText NoMaterial{
    "Nie podano materialu dla definiowanego elementu. Czy chcesz wybrać material z bazy danych",
    "A material did not given for defined material. Do you want to define it from database?"};
inline constexpr EntryText NoSection{
    "Nie podano przekroju dla definiowanego elementu. Czy chcesz wybrać przekrój z bazy danych",
    "A cross section did not given for defined material. Do you want to define it from database?"};
// Line division.
inline constexpr EntryText FractionError{"Błąd konwersji współczynnika podziału!",
                                         "Error of the partition coefficient conversion!"};
inline constexpr EntryText TooDense{"Podział jest zbyt gęsty. Podział pominięto",
                                    "Division is too small - division cancelled"};
inline constexpr EntryText SizeError{"Błąd rozmiaru. Wprowadź mniejszy obiekt lub spróbuj inaczej!",
                                     "Error of size. Input smaller object or tray another!"};
// Groups.
inline constexpr EntryText GroupsFull{"Nie można utworzyć nowej grupy: model ma już 255 grup.",
                                      "A new group cannot be made: the model already has 255 groups."};
// Attaching or detaching with no object that takes part.
inline constexpr EntryText NothingToAttach{
    "Nie zaznaczono żadnego obiektu, który bierze udział w poleceniu: nic nie przydzielono ani nie "
    "skasowano.\r"
    "Zaznacz obiekty na rysunku (sprawdź też pole grupy i Typ obiektów), a potem użyj Przydziel lub "
    "Kasuj.",
    "No selected object takes part in the command: nothing was attached or deleted.\r"
    "Select objects on the drawing (check the group field and the Type of objects too), then use Attach or "
    "Delete."};
} // namespace entry_text

// The text in the language (0 Polish, 1 English).
QString Tr(int language, const EntryText& text);
QString Tr(const ModelStore& store, const EntryText& text);

// Shows a message box of the kind with the buttons in the store's language
// and returns the pressed button (a ModalResult).
int32_t ShowEntryMessage(const ModelStore& store, Uses<MessagePresenter> nb, MessageKind kind,
                         const QString& text, MessageButtons buttons = mbOK);
inline int32_t ShowEntryError(const ModelStore& store, Uses<MessagePresenter> nb, const EntryText& text) {
    return ShowEntryMessage(store, nb, MessageKind::Error, Tr(store, text));
}

} // namespace kelta
