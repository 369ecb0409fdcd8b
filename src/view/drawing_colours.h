#pragma once
// The colour and label-font commands of the model window: which drawing
// colour each command changes and its caption in both languages, and the
// conversion between a font setting and the QFont the view draws with.

#include <QFont>
#include <QString>
#include <span>

#include "core/drawing_colours.h"

namespace kelta {

// One colour command of the model window's action list.
struct ColourCommand {
    const char* Operation; // UstawKolorTla, ...
    const char* Action;    // KolorTla, ... (empty: no control invokes it)
    ColourSlot Slot;
    const char* CaptionPl;
    const char* CaptionEn;
};

// The thirteen colour commands, in the order of the action list.
std::span<const ColourCommand> ColourCommands();
// The command that changes a slot.
const ColourCommand& ColourCommandFor(ColourSlot slot);
// Its caption in the language (0 Polish, 1 English).
QString ColourCommandCaption(const ColourCommand& c, int language);

// The font the view draws labels with, from a font setting: family, point
// size and the four style flags; no hinting differences between machines.
QFont FontOf(const FontSetting& f);
// A font setting from a chosen QFont, keeping the setting's colour.
FontSetting SettingOf(const QFont& font, int32_t colour);

// Texts of the commands of this module in both languages.
enum class DrawingText {
    FontCommand,   // "Ustaw font kanwy rysunku"
    SavePicture,   // "    Zapisz"
    SaveSeries,    // "Zrzuć serię obrazów"
    PrintSetup,    // "Ustaw drukarkę"
    PrintPicture,  // "Drukuj Obraz"
    NoAnimation,   // "Najpierw wykonaj animację na ekranie !"
    PictureFilter, // the save dialog's filter
    SaveFailed,    // a picture file could not be written
    PrintFailed,   // the printer could not start a page
};
QString DrawingTextOf(DrawingText t, int language);

} // namespace kelta
