#pragma once
// Display modes of the screen. The program asks for a screen about 1600
// pixels wide at start and puts the user's mode back at the end. Desktops
// where programs may not change the display mode (Linux, Wayland, remote
// sessions) report no service here, and start-up then skips the step.

#include <vector>

namespace kelta::platform {

struct DisplayMode {
    int Width = 0;
    int Height = 0;
    int BitsPerPixel = 0;
    int Frequency = 0;
};

// Result codes of a display-mode change.
enum class DisplayChangeResult {
    Successful,
    Restart,
    Failed,
    BadMode,
    NotUpdated,
    BadFlags,
    Unknown,
};

// True when this desktop lets the program read and change the display mode.
bool DisplayModeServiceAvailable();
// The current display mode; false without the service.
bool CurrentDisplayMode(DisplayMode& mode);
// Every mode the display offers, in the platform's order; empty without the service.
std::vector<DisplayMode> EnumerateDisplayModes();
// Applies width and height of mode (only those two fields change).
DisplayChangeResult ApplyDisplayMode(const DisplayMode& mode);

} // namespace kelta::platform
