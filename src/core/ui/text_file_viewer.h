#pragma once
// A text file shown in the desktop's viewer ("Wyniki" > "Tekst", the
// converter's own text of a refused batch file), or a message in the current
// language that says why it is not: no such file, no opener, or no program
// for its type. Nothing is ever left silent.

#include <QString>

#include "core/neighbours.h"
#include "platform/program_launch.h"

namespace kelta {

// The message of an outcome that was not Opened (empty for Opened).
QString TextViewerMessage(const platform::ViewerOutcome& outcome, const QString& path, int language);

// Opens the file in the viewer; otherwise shows the message as an error.
// True when the viewer was started.
bool ShowTextFile(Uses<MessagePresenter> nb, const QString& path, int language);

} // namespace kelta
