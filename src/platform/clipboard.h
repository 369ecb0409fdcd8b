#pragma once
// The system clipboard, for the user's own copy commands.

#include <QImage>
#include <QString>

namespace kelta::platform {

// Puts the image on the clipboard in place of what it held; false when there
// is no clipboard (no application running) or the image is empty.
bool CopyImageToClipboard(const QImage& image);
// Puts the text on the clipboard in place of what it held; false when there
// is no clipboard.
bool CopyTextToClipboard(const QString& text);

} // namespace kelta::platform
