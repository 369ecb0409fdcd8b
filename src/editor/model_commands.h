#pragma once
// The model window's road from a model to its results: "Gen. MES" switches
// between the model and its mesh (or, with results loaded, between the model
// and the results on the mesh), "Oblicz" starts a computation, "Wyniki" loads
// the results of the current model. What they decide (the display state, the
// buttons, the texts reported, the order of the calls) lives here; the model
// window supplies the few controls that are not services of the editor.

#include <QString>
#include <functional>

#include "analysis/results_record.h"
#include "core/neighbours.h"

namespace kelta {

class ModelStore;
class RepaintGate;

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
    // Back on the model: "Pokaż obciążenia" down again when the mesh display
    // released it, nothing run (the model's repaint draws the loads).
    std::function<void()> RestoreShowLoads;
    std::function<void(bool)> EnableExport;  // the solver-input export action
};

using SpeedButton6ClickUses =
    Uses<ModelFileControls, ModelViewControls, MeshDisplayControls, LabelSwitches, StatusControls,
         UndoControls, DimensionControls, ResultScene, ResultPaletteSwitches, MonitorLog, SolidViewServices,
         MessagePresenter, ProgressTrayServices>;
// "Gen. MES" (SpeedButton6Click); the button has already changed its state.
// Every way out of a generation leaves the normal cursor, the repaint gate
// lowered, the window enabled and the error flag cleared, also when the
// generation throws (which is reported as a failed generation).
void SpeedButton6Click(ModelStore& store, SpeedButton6ClickUses nb, RepaintGate& gate,
                       const MeshCommandHooks& hooks);

// "Oblicz" (SpeedButton11MouseUp): with at least one object, the selection
// and the numbering switches are cleared, then the compute command runs.
void SpeedButton11MouseUp(ModelStore& store, Uses<LabelSwitches, ComputeCommands> nb);

struct ResultsCommandHooks {
    std::function<void(int milliseconds)> Wait;           // without processing events
    std::function<void(const QString& path)> LoadResults; // the results import, no dialog
};

using SpeedButton45ClickUses = Uses<ModelFileControls, MeshDisplayControls, MessagePresenter>;
// "Wyniki" (SpeedButton45Click): with a model open, results that do not
// belong to it as it is or to its last run are not loaded and the user is
// told why (false). Otherwise closes the model (false, and nothing loaded,
// when the user cancels the close), waits 300 ms and loads the model's
// results file without a dialog.
bool SpeedButton45Click(ModelStore& store, SpeedButton45ClickUses nb, const ResultsCommandHooks& hooks);

} // namespace kelta
