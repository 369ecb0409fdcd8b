#pragma once
// The command window's dispatcher (BitBtn1Click): the command of its number
// run on the objects taking part, then the undo snapshot and the repaint the
// command needs.

#include <QString>
#include <functional>
#include <vector>

#include "core/neighbours.h"
#include "core/point3d.h"
#include "entry/object_search.h"

namespace kelta {

class ModelStore;

struct CommandInput {
    int Command = 0;
    QString GroupText;    // the group list's text
    int Filter = 0;       // the object-type filter
    int Spin = 4;         // the count or number field
    QString Edit;         // the fraction or size field
    bool Elements = false; // the search's nodes (false) or elements (true)
};

struct CommandHooks {
    // The search's mark at a model point (three circles straight on the
    // drawing area, gone with the next repaint).
    std::function<void(const TPoint3D& where)> Mark;
    // The results file rewritten with the records of the flipped elements
    // turned the same way; false when it failed (the file is as it was).
    std::function<bool(const std::vector<int>& elements)> RewriteFlippedResults;
    // The results of the shown scheme loaded again and drawn.
    std::function<void()> ReloadScheme;
    // The orientation marks of the elements drawn.
    std::function<void()> ShowOrientation;
};

using RunCommandUses = Uses<ModelFileControls, ModelViewControls, SchemeListControls, LabelSwitches,
                            StatusControls, UndoControls, RegisterWindowLink, MonitorLog, ResultsFileCommands,
                            SolidViewServices, MeshServices, MessagePresenter>;
// Runs the command and what follows it. Returns the search's outcome for the
// searches (what was found or why nothing), Found for the others.
SearchOutcome RunCommand(ModelStore& store, RunCommandUses nb, const CommandInput& input,
                         const CommandHooks& hooks = {});

using FlipUses = Uses<ModelViewControls, SolidViewServices, MeshServices>;
// TForm7.Flip: in the model the selected objects (and the mesh when the
// solid view is on), in the mesh the selected elements with their stored
// results.
void Flip(ModelStore& store, FlipUses nb, const CommandHooks& hooks);

} // namespace kelta
