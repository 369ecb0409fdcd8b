#pragma once
// Names and texts in the program's line-based files (the parameter file of a
// run, the solver input, the appearance profile, the monitor log, the
// status files): a name is carried there whole on one line or not at all.
// A line break inside one would end its line and start a line of the
// name's choosing (a planted model named "x\nvictim.klt\n..." made the
// parameter file name another input and output); the other control
// characters have no place in a name either.

#include <QString>

namespace kelta {

// Whether text holds a character that breaks or controls a line: the
// control characters (U+0000 to U+001F, U+007F, U+0080 to U+009F) and
// Unicode's line and paragraph separators.
bool HoldsLineControl(const QString& text);

// text as one line for a message or a log: each control character shown by
// its picture (U+2400 to U+241F, "␡" for U+007F; the others and the
// separators by "�"), so that the name stays on its line and shows where it
// held what.
QString LineControlsShown(const QString& text);

// text with each such character replaced by a blank: for a name that only
// describes (a group's or a load scheme's in the solver input).
QString LineControlsBlanked(const QString& text);

} // namespace kelta
