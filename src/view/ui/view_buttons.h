#pragma once
// The ribbon group "Widok" of the model page and of the results page: zoom
// in and out, the six rotation steps, "   Home", "Perspektywa" and, on the
// results page, the fit. The model window's ribbon makes the buttons and
// hands them over as ViewGroupButtons; this connects each to its view
// command.

#include <array>

class QAbstractButton;
class QLineEdit;

namespace kelta {

class ViewCommands;

// One command's button on the model page and its twin on the results page
// (either may be missing: the fit has no button on the model page).
struct ViewButtonPair {
    QAbstractButton* ModelPage = nullptr;
    QAbstractButton* ResultsPage = nullptr;
};

// The angle box of one axis on the model page and its twin on the results
// page.
struct ViewAngleBoxPair {
    QLineEdit* ModelPage = nullptr;
    QLineEdit* ResultsPage = nullptr;
};

// The group's buttons by purpose.
struct ViewGroupButtons {
    ViewButtonPair ZoomIn, ZoomOut, Fit;
    // +X, -X, +Y, -Y, +Z, -Z
    std::array<ViewButtonPair, 6> Rotations{};
    ViewButtonPair Home, Perspective;
    // X, Y, Z
    std::array<ViewAngleBoxPair, 3> Angles{};
};

// Connects the buttons of both pages to their commands, and the angle
// boxes: an angle typed and confirmed (Enter, or the box left) turns the
// view to it. An error of a command is not caught here: it reaches the
// application's error handler as from any other handler.
void ConnectViewButtons(const ViewGroupButtons& buttons, ViewCommands& commands);

} // namespace kelta
