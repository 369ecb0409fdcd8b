#include "platform/display_mode.h"

namespace kelta::platform {

// The program never changes the display mode on this platform: the desktop
// owns the screen, and a program that switches it would disturb every other
// window of the user.
bool DisplayModeServiceAvailable() {
    return false;
}

bool CurrentDisplayMode(DisplayMode&) {
    return false;
}

std::vector<DisplayMode> EnumerateDisplayModes() {
    return {};
}

DisplayChangeResult ApplyDisplayMode(const DisplayMode&) {
    return DisplayChangeResult::BadMode;
}

} // namespace kelta::platform
