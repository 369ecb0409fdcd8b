#pragma once
// Every window of the program opens within the available area of its
// screen: one that would reach below the task bar or past an edge (a window
// whose stored or default place was made on a larger screen) is moved, and
// made smaller when it is larger than the area, as it is shown.

#include <QRect>
#include <functional>
#include <vector>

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
// A window manager may frame a window well after it is shown (seconds later
// on a busy machine): for FrameWatchMs after a show, each change of the
// window's frame margins fits the window again, up to MaxRefits times; the
// margins are looked at often for LateFrameMs after the show and after each
// change.
void KeepWindowsOnScreen();
inline constexpr int LateFrameMs = 2500;
inline constexpr int FrameWatchMs = 20000;
inline constexpr int MaxRefits = 4;

// How a window's frame is read: its frame geometry. A test puts a window
// manager of its own in place here.
using FrameReader = QRect (*)(const QWidget* window);
QRect SystemFrame(const QWidget* window);
void SetFrameReader(FrameReader reader); // nullptr: SystemFrame again
QRect FrameOf(const QWidget* window);

// A window's frame: before the window manager has framed it, the frame
// another shown window of the program has put around it.
QRect ExpectedFrame(const QWidget* window);

// The part of the screen windows keep off where they can: the model
// window's ribbon, whose commands stay within reach while a window is open.
// The function gives the part, in global coordinates, for the window about
// to be placed; an empty rectangle keeps nothing clear (the window that
// holds the ribbon, the main window). An empty function takes the keeping
// away.
void SetKeptClear(std::function<QRect(const QWidget* window)> part);

// The area a window with a frame of the given size is placed within: its
// screen's available area, less the part kept clear and all above it where
// the area below that part is tall enough for the frame (once the window
// manager has framed the window).
QRect PlacingArea(const QWidget* window, const QSize& frame);

// Moves one window into its placing area now.
void FitWindowOnScreen(QWidget* window);

// Where a submenu opens beside its parent menu (global rectangles; submenu
// is where the menu put itself): covering none of the menus it opens from
// (opened) and within the screen, at its row beside the parent on the side
// where it and the widest run of submenus it opens in turn (chain, its own
// width included) fit, the side its parent opened on first (side: 1 right,
// -1 left); else on the side where it alone fits; else below the parent,
// else above it. Its own place when none of these is free. side takes the
// side chosen (1 also below and above, 0 for its own place).
QPoint SubmenuPlace(const QRect& parent, const QRect& submenu, int chain, const std::vector<QRect>& opened,
                    const QRect& screen, int& side);

// A window that places itself (a chart beside the drawn structure) gives its
// placing here. The keeping
// calls it before it fits the window on the screen: when the window shows
// and each time its frame comes or changes later, so that the place is
// worked out with the frame the window manager has put around it, not with
// one guessed before. An empty function takes the placing away.
void SetOwnPlacement(QWidget* window, std::function<void()> place);

} // namespace kelta
