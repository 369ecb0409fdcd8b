#pragma once
// Captions and hints of a window in both languages, kept as tables beside the
// window. Each row names a control by its object name; applying a table sets
// the text of every control of that name (actions, menus, buttons, labels)
// that belongs to the window, in the current language. An empty control name
// stands for the window itself. A window placed inside another (a tool
// window, a palette, a bar over the model window) is marked as a window of
// its own, in its constructor: the outer window's tables do not reach its
// controls, which may share their names. Applying tables to a window marks it
// too, so every window with tables of its own is its own captioning scope.

#include <cstdint>
#include <span>

class QWidget;
class QObject;

namespace kelta {

struct CaptionText {
    const char* Control;
    const char* Polish;
    const char* English;
};

// The text of a row in language (0 Polish, 1 English), as UTF-8.
const char* CaptionIn(const CaptionText& row, uint8_t language);

// Marks a widget placed inside another window as a window of its own.
void MarkAsWindow(QWidget* window);
// Marks a popup that shows part of its window's controls (a collapsed
// ribbon group's panel): the window's tables reach into it.
void MarkAsPartOfWindow(QWidget* popup);
// Whether a widget is a window of its own (marked, or a top-level window).
bool IsOwnWindow(const QWidget* widget);
// Whether a control under window is the window's own: not inside another
// window placed in it (a marked one, a dialog).
bool BelongsToWindow(const QObject* control, const QWidget* window);

// Sets captions: QAction text, QMenu title, button, label and group-box text,
// the window title for the empty name. Controls not found are skipped.
void ApplyCaptions(QWidget* window, std::span<const CaptionText> rows, uint8_t language);
// Sets tool tips; a "\r" in a text is a line break of the hint.
void ApplyHints(QWidget* window, std::span<const CaptionText> rows, uint8_t language);

} // namespace kelta
