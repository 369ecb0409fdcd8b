/*
 * Supplies the main window's caption table, in which each row ties a control's name to its Polish
 * and then its English text. The accessor hands out a view of one constant array, so nothing is
 * copied or built at run time.
 */
#include "core/ui/main_window_texts.h"

#include <array>

namespace kelta {

namespace {
// An ampersand marks the letter that follows it as the keyboard shortcut.
const CaptionText kCaptions[] = {
    {"Language1", "&Language", "&Language"},
    {"Polish1", "&Polish", "&Polish"},
    {"English1", "&English", "&English"},
    {"SpeedButton18", "Monitor", "Monitor"},
    {"File1", "&Plik", "&File"},
    {"New1", "&Nowy model", "&New model"},
    {"Open1", "&Otwórz...", "&Open..."},
    {"Import1", "&Import...", "&Import..."},
    {"PlikWsadowy", "Plik wsadowy", "Batch file"},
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
} // namespace

// The span points at static storage, so callers may keep it.
std::span<const CaptionText> MainWindowCaptions() {
    return kCaptions;
}

} // namespace kelta
