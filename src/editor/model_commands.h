#pragma once
// The model window's road from a model to its results: "Gen. MES" switches
// between the model and its mesh (or, with results loaded, between the model
// and the results on the mesh), "Oblicz" starts a computation, "Wyniki" loads
// the results of the current model. What they decide (the display state, the
// buttons, the texts reported, the order of the calls) lives here; the model
// window supplies the few controls that are not services of the editor.

#include <QString>
#include <functional>

namespace kelta {

class ModelStore;
class RepaintGate;
struct Neighbours;

// What "Gen. MES" needs of the windows around it.
struct MeshCommandHooks {
    std::function<void()> ZoomMode;            // the interaction mode becomes Zoom
    std::function<void()> CollapseToolWindows; // the open tool windows slide shut
    // The button's caption: "Model" while the mesh is shown, else "Gen. MES".
    std::function<void(bool meshShown)> ShowCaption;
    // The mesh generation; full while "Gen. MES" is down, the silent run for
    // drawing the model otherwise. It may throw.
    std::function<void()> Generate;
    // The display switched from the mesh to the model objects.
    std::function<void()> ShowModel;
    std::function<bool()> UndoButtonEnabled; // "Cofnij" enabled now
    std::function<void()> ReleaseShowLoads;  // "Pokaż obciążenia" released, nothing run
    std::function<void(bool)> EnableExport;  // the solver-input export action
};

// "Gen. MES" (SpeedButton6Click); the button has already changed its state.
// Every way out of a generation leaves the normal cursor, the repaint gate
// lowered, the window enabled and the error flag cleared, also when the
// generation throws (which is reported as a failed generation).
void SpeedButton6Click(ModelStore& store, Neighbours& nb, RepaintGate& gate, const MeshCommandHooks& hooks);

// "Oblicz" (SpeedButton11MouseUp): with at least one object, the selection
// and the numbering switches are cleared, then the compute command runs.
void SpeedButton11MouseUp(ModelStore& store, Neighbours& nb);

// The results file "Wyniki" opens for a model: the model's path with its
// extension replaced by ".BIT", the folder and name kept in their letter
// case; a file beside it whose extension differs only in case is taken.
QString ResultsFileFor(const QString& modelPath);

struct ResultsCommandHooks {
    std::function<void(int milliseconds)> Wait;           // without processing events
    std::function<void(const QString& path)> LoadResults; // the results import, no dialog
};

// Whether the model's results file holds the results of the model as it is
// and of its last run. A run writes the model's solver input (".ZIV") when
// it starts, after the model was saved, and the results file only when it
// completes: results older than the input are of an earlier run (the last
// one was stopped or failed), results older than the model file are of the
// model before a change, and a model with changes not saved is not the
// model the results were computed for.
enum class ResultsStanding { Current, Missing, Unsaved, ModelNewer, RunNewer };
ResultsStanding ResultsStandingFor(const QString& modelPath, bool unsavedChanges);
// What the user is told when the results are not offered; empty for
// Current and Missing (the results road reports a missing file itself).
QString ResultsStandingText(ResultsStanding standing, const QString& resultsPath, int language);

// "Wyniki" (SpeedButton45Click): with a model open, results that do not
// belong to it as it is or to its last run are not loaded and the user is
// told why (false). Otherwise closes the model (false, and nothing loaded,
// when the user cancels the close), waits 300 ms and loads the model's
// results file without a dialog.
bool SpeedButton45Click(ModelStore& store, Neighbours& nb, const ResultsCommandHooks& hooks);

} // namespace kelta
