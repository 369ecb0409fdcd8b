#pragma once
// Rules of start-up and of the main window's model commands, kept apart from
// the windows so they can be checked alone: the command-line argument, the
// four recent-file entries, the display-mode choice and the texts these
// commands show.

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/display_mode.h"

namespace kelta {

// The main window's caption while no model file is named.
inline constexpr const char* ProgramCaption = "Kelta Free - v.0.29";
// Name of a new model.
inline constexpr const char* NewModelName = "Noname1.klt";

// The model file named on the command line: only exactly one argument (the
// program's own name not counted) names a model; none or more are ignored.
std::optional<QString> ModelArgument(const QStringList& arguments);

// The four recent-file entries, entry 1 first. A menu item's caption is
// "&k. " + path; an entry's path is its caption without those four characters.
using RecentEntries = std::array<QString, 4>;
QString RecentCaption(int k, const QString& path);
QString RecentPath(const QString& caption);
// Recent-files rule: a path that differs from all four entries becomes entry 1
// and the others move down one place (entry 4 drops out); a path already
// among them leaves the list as it is. True when the list changed.
bool AddRecentEntry(RecentEntries& entries, const QString& path);
// Opening entry k (1..4) moves it to the top; entries 1..k-1 move down one place.
void MoveRecentEntryToTop(RecentEntries& entries, int k);

// Display mode chosen at start: the first mode within 1% of 1600 pixels wide,
// else the first within 8% of the requested width, else the requested mode.
platform::DisplayMode ChooseDisplayMode(const std::vector<platform::DisplayMode>& modes,
                                        const platform::DisplayMode& requested);
// Report of a display-mode change: the result always in Polish, the prefix in
// the current language.
QString DisplayModeReport(platform::DisplayChangeResult result, uint8_t language);
// The saved mode is put back at the end unless it was already 1600 wide.
inline bool DisplayRestoreNeeded(int savedWidth) {
    return savedWidth != 1600;
}

// The question shown for an error that reached the application.
QString UndoQuestion(const QString& message, uint8_t language);
// Message of a recent entry whose file is missing.
QString MissingFileMessage(const QString& path, uint8_t language);
// Why files of folder are missing from the open dialog: their names are not
// UTF-8 (a model named on a system with the Windows-1250 code page), which
// Qt's listings leave out and the program cannot carry. The notice names
// them as Windows-1250 reads them; empty when the folder holds none.
QString NamesOutsideUtf8Notice(const QString& folder, int language);
// The four lines of the hint window after a new model.
std::array<QString, 4> NewModelHints(uint8_t language);

// Fitted scale of a new model: 0.8 x the drawing area's diagonal in pixels
// over the diagonal of the extent box; 1 when that diagonal is at most 1e-6.
float NewModelFittedScale(int areaWidth, int areaHeight, float extentDiagonal);

} // namespace kelta
