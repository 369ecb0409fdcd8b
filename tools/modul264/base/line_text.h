#pragma once
// Names in the module's line-based files (the parameter file it reads, the
// results and the status file it writes, its log): a name is carried there
// whole on its line or not at all. A line control is a control byte (0x00
// to 0x1F, 0x7F), a control character U+0080 to U+009F, or the line or
// paragraph separator U+2028, U+2029 (in UTF-8).

#include <string>
#include <string_view>

namespace modul {

// Whether text holds a line control.
bool HoldsLineControl(std::string_view text);
// text for a message or the log: each line control shown by its picture
// (U+2400 to U+241F, "␡" for 0x7F; "�" for the others), so the name keeps
// to its line and shows what it held where.
std::string LineControlsShown(std::string_view text);
// text with each line control replaced by one blank: for a name that only
// describes (a group's, a load scheme's).
std::string LineControlsBlanked(std::string_view text);

} // namespace modul
