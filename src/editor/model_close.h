#pragma once
// Closing the model in the model window (CloseModel): the save question, the
// windows of the model hidden, the view and every display switch reset, the
// temporary files of the last computation and animation deleted, the results
// file released, the store emptied and the window hidden. The steps that
// belong to windows come in as hooks, so the order can be followed with
// fakes.

#include <QString>
#include <cstdint>
#include <functional>

namespace kelta {

class ModelStore;
class RepaintGate;

struct CloseModelHooks {
    // "Zapisz model" is down (unsaved changes in the model view).
    std::function<bool()> SaveButtonDown;
    // Message 10; returns mrYes, mrNo or mrCancel.
    std::function<int32_t()> AskSave;
    // Saves (Save As for a model without a name); false when nothing was saved.
    std::function<bool()> Save;

    std::function<void()> ReleaseSaveButton; // "Zapisz model" up, the quick-access "Zapisz" hidden
    std::function<void()> HideModelWindows;  // the quick 2D window, run tray, dialogs, palettes, charts
    std::function<void()> ResetView;         // view axes and matrix, the angle boxes "0"
    std::function<void()> ClearMesh;         // ZerujMES
    std::function<void()> ClearPicture;      // WyczyscImage1
    // Leaving the results view: the report page and palettes closed, the
    // scheme chooser emptied, an animation stopped, the result display
    // reset, "Zoom" clicked, the scheme labels and spin edit reset.
    std::function<void()> LeaveResults;
    // Reads the current model file again without asking (its reader reports
    // a failure itself); the close goes on either way.
    std::function<bool()> ReReadModel;
    std::function<void()> ShowModel; // PokazModel with view 0
    // The parameter file the launch writes, and whether a computation
    // module runs now (the file then stays: the module reads it).
    QString ParameterFile;
    std::function<bool()> ModuleRunning;
    std::function<void()> ResetResultControls; // palettes, "Typ obiektów" "All", "Widok 3D" up, labels
    std::function<void()> DisableUndo;         // "Cofnij" and "Ponów" off, quick-access "Cofnij" hidden
    std::function<void()> ReleaseResultsFile;  // the open results file and the averaging buffers freed
    std::function<void()> CloseOtherWindows;   // ZamknijInneOkna
    std::function<void()> Finish;              // quick-access bar rebuilt, the window hidden
};

// Closes the model. False when the user cancelled the save question or the
// save did not happen: nothing is changed then and the model stays open.
bool CloseModel(ModelStore& store, RepaintGate& gate, const CloseModelHooks& hooks);

// The animation frame files "AnimPrzemStress" + n + ".tmp" for n = 1 up to
// resultSets in folder, each deleted where it exists (a gap does not stop
// the deletion); returns how many went.
int DeleteAnimationFiles(const QString& folder, int resultSets);

} // namespace kelta
