#pragma once
// The system cursor's position, which the pointer handlers move onto a
// snapped grid point or onto a window they open under the pointer.

#include <QPoint>

namespace kelta::platform {

// Moves the system cursor to a point of the screen. Where the windowing
// system refuses (some desktops do not let a program move the cursor, and
// there is none without a display) the cursor stays where it is; nothing
// depends on the move having happened.
void MoveCursor(QPoint global);

} // namespace kelta::platform
