#pragma once
// The compute command ("Oblicz" on the model window's ribbon, "OBLICZ" on
// the run tray): reuses results that exist when the user asks so, makes the
// mesh current, asks about a 2D model whose loads act in the directions it
// holds or whose structure leaves its plane (Yes makes it 3D), renumbers the
// nodes when that is switched on, saves a changed model, writes the
// computation module's input file, closes the model and hands over to the
// launch. Every failure before the launch ends in the
// model window's "Gen. MES", which brings the model back.

#include <QString>
#include <functional>

#include "analysis/solver_input.h"
#include "core/neighbours.h"

namespace kelta {

class ModelStore;

// What the command asks of the windows around it.
struct ComputeCommandHooks {
    // Results on screen: close the model window and open the model named in
    // the main window's caption again ("Geometria").
    std::function<void()> CloseModelWindow;
    std::function<void()> Geometria;
    // "Gen. MES" clicked: the failure road back to the model.
    std::function<void()> GenMes;
    // Loads a results file (".BIT", or a ".WYN" to convert) without a dialog.
    std::function<void(const QString& path)> LoadResults;
    // The model window's caption (the model file's path, "Noname1.klt" for a
    // model never saved).
    std::function<QString()> ModelCaption;
    std::function<void()> CloseMonitor;
    std::function<void()> ShowMainWindow;
    // The launch of the computation module; unset, the command ends after
    // closing the model.
    std::function<void()> Launch;
    SolverInputSettings Export;
};

// How the command ended, for the windows and the tests.
enum class ComputeOutcome {
    BackToModel,   // results were on screen: the model was opened again
    Cancelled,     // the results, 2D model or save question stopped it
    ResultsLoaded, // the existing results were loaded
    Failed,        // mesh, renumbering or export failed: "Gen. MES" ran
    Launched,      // the input is written and the model closed
};

using ComputeCommandUses = Uses<ModelFileControls, SchemeListControls, MeshDisplayControls, StatusControls,
                                MonitorLog, AnalysisWindows, MeshServices, MessagePresenter>;
// TForm2.Obliczenia19.
ComputeOutcome Obliczenia19(ModelStore& store, ComputeCommandUses nb, const ComputeCommandHooks& hooks);

// The run tray's buttons: whether "OBLICZ" / "RUN" starts the command, and
// whether the close button's caption asks to stop ("Przerwij" / "Break")
// rather than to hide the tray ("Zamknij" / "Close").
bool TrayRunsCompute(const QString& runCaption, int objectCount);
enum class TrayCloseAction { Nothing, Hide, Stop };
TrayCloseAction TrayCloseButton(const QString& caption);

} // namespace kelta
