#pragma once
// The program's file dialogs: a title in the current language, the working
// folder as the starting place, and on saving the extension of the chosen
// filter added to a name typed without one (so a model saved as "frame" is
// "frame.klt", which the open dialog's filter then shows).

#include <QString>

class QWidget;

namespace kelta {

// Titles of the program's file dialogs, in the current language.
enum class DialogTitle {
    OpenModel,
    SaveModelAs,
    SavePicture,
    SaveProfile,
    LoadProfile,
    OpenText,
    SaveTextAs
};
QString DialogTitleText(DialogTitle title, int language);

// The extension of a filter's first pattern ("klt" for "*.klt (*.klt)");
// empty for a filter of any extension ("*.*", "*").
QString FilterExtension(const QString& filter);
// name with the extension of filter ("*.klt (*.klt)", "*.klt", "Bitmaps
// (*.bmp)") added when name has none; a filter of any extension ("*.*", "*")
// adds nothing, nor does an empty name.
QString AddFilterExtension(const QString& name, const QString& filter);

// A save dialog; the chosen name, with the chosen filter's extension added
// when none was typed, or an empty text when cancelled. confirmOverwrite
// false leaves the question about an existing file to the caller.
QString AskSaveFileName(QWidget* parent, const QString& title, const QString& folder, const QString& filters,
                        bool confirmOverwrite = true);
// An open dialog for an existing file; empty when cancelled. lastFolder,
// when given, receives the folder the dialog showed last.
QString AskOpenFileName(QWidget* parent, const QString& title, const QString& folder, const QString& filters,
                        QString* lastFolder = nullptr);

// An open dialog with an "open as read-only" box; the name (empty when
// cancelled) and whether the box was ticked.
struct OpenChoice {
    QString Path;
    bool ReadOnly = false;
};
OpenChoice AskOpenFileNameReadOnly(QWidget* parent, const QString& title, const QString& folder,
                                   const QString& filters, int language);

} // namespace kelta
