#pragma once
// Every window of the program opens within the available area of its
// screen: one that would reach below the task bar or past an edge (a window
// whose stored or default place was made on a larger screen) is moved, and
// made smaller when it is larger than the area, as it is shown.

#include <QRect>

class QWidget;

namespace kelta {

// The geometry of a window's frame moved (and shrunk where it must be) into
// area; the frame's margins are kept around the client part.
QRect FitFrameInto(const QRect& frame, const QRect& area);

// A place for a window's frame within area that leaves keepClear free: the
// frame where it is when it does not meet keepClear, else beside, below or
// above keepClear (the first that fits), else where it covers the least of
// it.
QRect PlaceClearOf(const QRect& frame, const QRect& keepClear, const QRect& area);

// A place for a window's frame within area clear of keepClear, made smaller
// (not below least) where the room beside keepClear is smaller than the
// frame: the side that leaves the window largest. Without such room, the
// place PlaceClearOf gives.
QRect FitBeside(const QRect& frame, const QRect& keepClear, const QRect& area, const QSize& least);

// Installs the keeping on the application, once; later calls do nothing.
void KeepWindowsOnScreen();

// A window's frame: before the window manager has framed it, the frame
// another shown window of the program has put around it.
QRect ExpectedFrame(const QWidget* window);

// Moves one window into its screen's available area now.
void FitWindowOnScreen(QWidget* window);

} // namespace kelta
