#pragma once
// The ribbon group "Widok" of the model page and of the results page: zoom
// in and out, the six rotation steps, "   Home", "Perspektywa" and, on the
// results page, the fit. The model window's ribbon makes the buttons; this
// connects each to its view command.

class QWidget;

namespace kelta {

class ViewCommands;

// Connects the buttons of both pages found in window to their commands. An
// error of a command is not caught here: it reaches the application's error
// handler as from any other handler.
void ConnectViewButtons(QWidget* window, ViewCommands& commands);

} // namespace kelta
