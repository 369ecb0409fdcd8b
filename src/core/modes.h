#pragma once
// Interaction modes of the model window's drawing area: the mode table and
// the one operation that changes the mode, keeping the one before it.

#include <QString>
#include <cstdint>

namespace kelta {

class ModelStore;

enum TWykresTyp : uint8_t {
    Zoom = 0,
    Select = 1,
    Move = 2,
    Rotate = 3,
    Wykres = 4,
    Def_line_screen = 5,
    Po_schematach = 6,
    DodajPP = 7,
    DodajLL = 8,
    DodajSS = 9,
    DodajBB = 10,
    Obrot = 11,
    PokazOdl = 12,
    PokazVol = 13,
    PokazDispl = 14,
    Force = 15,
    Disp = 16,
    Kopiuj_z = 17,
};
constexpr int ModeCount = 18;

// The model window's four mode buttons; None when no button is pressed.
enum class ModeButton { None, Zoom, Select, Move, Rotate };

// What the model window shows after a mode change.
struct ModeChange {
    bool Known = false; // the requested value is one of the 18 modes
    QString StatusText; // status bar text in the current language
    ModeButton Pressed = ModeButton::None;
    bool ObjectTypeEnabled = false; // the choice "Typ obiektów"
    bool RibbonZoomPressed = false; // "Zoom" of the ribbon group "Tryby edycji"
};

// Status text of a mode in the given language (0 Polish, 1 English); empty
// for a value outside the table.
QString ModeStatusText(uint8_t tryb, uint8_t language);

// The mode stored for a requested value: Def_line_screen is kept as Obrot.
uint8_t StoredMode(uint8_t tryb);

// Copies the current mode to the previous one and stores the requested mode
// (a value above 17 changes nothing more); returns what the window shows.
ModeChange UstawTryb(ModelStore& store, uint8_t tryb);

} // namespace kelta
