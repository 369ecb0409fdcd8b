/*
 * Switches the store's interaction mode and works out what the window shows for it. UstawTryb
 * saves the old mode, then for a known value stores the new one and returns the status text, the
 * pressed button and the enabled controls. Texts are looked up by mode number, so the table rows
 * must stay in enum order. No window is touched here; the display state goes back in the
 * ModeChange.
 */
#include "core/modes.h"

#include <array>

#include "core/model_store.h"

namespace kelta {

namespace {

struct ModeRow {
    const char* Polish;
    const char* English; // nullptr: the same text in both languages
};

// Status bar texts of the 18 modes, in the order of TWykresTyp.
const std::array<ModeRow, ModeCount> kModeRows{{
    {" Zoom...[Alt,Middle,Ctrl]", nullptr},
    {" Select...[Shift,Ctrl,Alt,Middle]", nullptr},
    {" Move...", nullptr},
    {" Rotate...[Middle]", nullptr},
    {" Tryb wykresu w przekrojach...", " The mode of graph in sections..."},
    {" Def_line...", nullptr},
    {" Tryb wykresu po schematach...", " The mode of graph in schemes..."},
    {" Punkty... (Click,Middle,Alt)", " Points... (Click,Middle,Alt)"},
    {" Linie...(wskaż punkty,  Click,Middle,Alt)", " Lines...(pick points,  Click,Middle,Alt)"},
    {" Powierzchnie...(wskaż punkty lub linie,  Click,Middle,Alt)",
     " Surfaces...(pick points or lines,  Click,Middle,Alt)"},
    {" Bryły...(wskaż punkty lub linie.  Click,Middle,Alt)",
     " Bodies...(pick points or lines,  Click,Middle,Alt)"},
    {" Rotate...", nullptr},
    {" Pokaż odległość", " View of distance"},
    {" Parametry obiektu", " Object's parameters"},
    {" Pokaż przemieszczenia", " View of displacements"},
    {" Force...[Alt,Middle,Wheel]", nullptr},
    {" Disp...[Alt,Middle,Wheel]", nullptr},
    {" Copy of...", nullptr},
}};

} // namespace

QString ModeStatusText(uint8_t tryb, uint8_t language) {
    if (tryb >= ModeCount) return {};
    const ModeRow& row = kModeRows[tryb];
    // A language other than 1 gets the Polish text, as does a row without an English one.
    const char* text = (language == 1 && row.English) ? row.English : row.Polish;
    return QString::fromUtf8(text);
}

uint8_t StoredMode(uint8_t tryb) {
    return tryb == Def_line_screen ? uint8_t(Obrot) : tryb;
}

ModeChange UstawTryb(ModelStore& store, uint8_t tryb) {
    ModeChange change; // every button released, "Typ obiektów" disabled
    // Saved before the range check, so an unknown value still overwrites the previous mode: in
    // mode 1, a request for 40 leaves both fields at 1.
    store.PreviousMouseMode = store.MouseMode;
    if (tryb >= ModeCount) return change;
    change.Known = true;
    // Looked up from the requested value, not the stored one: 5 shows its own text although 11 is
    // stored.
    change.StatusText = ModeStatusText(tryb, store.Language);
    store.MouseMode = StoredMode(tryb);
    switch (tryb) {
    case Zoom:
        change.Pressed = ModeButton::Zoom;
        change.RibbonZoomPressed = true;
        break;
    case Select:
        change.Pressed = ModeButton::Select;
        change.ObjectTypeEnabled = true;
        break;
    case Move:
        change.Pressed = ModeButton::Move;
        break;
    case Rotate:
        change.Pressed = ModeButton::Rotate;
        break;
    default:
        break;
    }
    return change;
}

} // namespace kelta
