#pragma once
// The main window's "Plik wsadowy" command (menu "&Import..."): asks for a
// batch file, has the converter make a model of it and shows that model.

#include <QString>
#include <functional>

#include "core/neighbours.h"

namespace kelta {

class ModelStore;

struct BatchImportCommandContext {
    QString ProgramFolder;         // where "Modul-1" lives
    double DrawingDiagonal = 1000; // pixels of the model window's drawing area
    // The batch file to convert, asked with the open dialog; empty when
    // cancelled.
    std::function<QString()> AskFile;
    // The main window's status bar and caption.
    std::function<void(const QString&)> SetStatus;
    std::function<void(const QString&)> SetCaption;
    // The model made has no file yet: the save name is forgotten, so the
    // first save asks for one instead of writing over the model open before.
    std::function<void()> ForgetSaveName;
    // Shows the model window (the import then repaints through the editor).
    std::function<void()> ShowModelWindow;
    // Closes what the results shown before leave in the windows (the open
    // results file, the palettes, the results ribbon, the run tray, the
    // result scheme list) once a model was made; the register stays.
    std::function<void()> CloseResults;
};

// The title of the batch file's open dialog, in the language.
QString BatchFileDialogTitle(int language);

using BatchImportCommandUses = Uses<ModelFileControls, ModelViewControls, StatusControls, AnalysisWindows,
                                    UndoControls, MessagePresenter, SchemeListControls>;
// Runs the command; returns the new model's name ("Noname1.klt") when a model
// was made, an empty text otherwise. The model made is snapshotted, so that
// undoing the next command brings it back (and undoing once more the model
// before the import). Never throws: every failure is shown
// through the message presenter in the current language.
QString ImportujPlikTekstowy(ModelStore& store, BatchImportCommandUses neighbours,
                             const BatchImportCommandContext& context);

} // namespace kelta
