/*
 * Pairs fixed Polish texts with their English counterparts and leaves the choice of language to
 * the caller. The texts are built anew at each call, so nothing is kept between calls.
 */
#include "editor/ui/model_window_messages.h"

namespace kelta {

namespace {

// Polish comes first, English second; the literals are read as UTF-8, which the Polish letters
// need.
Bilingual Bi(const char* polish, const char* english) {
    return {QString::fromUtf8(polish), QString::fromUtf8(english)};
}

} // namespace

// Quotes the toolbar captions DODAJ and AKCEPTUJ, so it has to change with them.
Bilingual NoSchemeYetMessage() {
    return Bi(
        "Model nie ma jeszcze schematu obciążeń.\rNa pasku nad rysunkiem naciśnij DODAJ, wpisz nazwę w polu "
        "Schemat, wybierz Typ i naciśnij AKCEPTUJ.",
        "The model has no load scheme yet.\rOn the bar over the drawing press ADD, type a name in the "
        "Scheme box, choose the Type and press ACCEPT.");
}

Bilingual FirstSchemeQuestion() {
    return Bi(
        "Podpory, obciążenia i przeguby należą do schematu obciążeń, a model nie ma jeszcze żadnego.\r"
        "Utworzyć teraz schemat 1? (Schematy dodaje się na pasku nad rysunkiem: DODAJ, nazwa, AKCEPTUJ.)",
        "Supports, loads and hinges belong to a load scheme, and the model has none yet.\r"
        "Create scheme 1 now? (Schemes are added on the bar over the drawing: ADD, a name, ACCEPT.)");
}

Bilingual FirstSchemeName() {
    return Bi("Schemat 1", "Scheme 1");
}

} // namespace kelta
