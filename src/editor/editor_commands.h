#pragma once
// The model window's editing commands that act at once, without a tool
// window: the deletion of the object under the context menu, the merge of
// coincident objects or mesh nodes, and the flip of the line under the
// context menu. The model window supplies its few controls through hooks.

#include <functional>
#include <vector>

#include "core/neighbours.h"

namespace kelta {

class ModelStore;

// The context menu's item as an object of the model: the number itself when
// the model is shown and it names an object that is not deleted, else 0
// (no target). Every command reached from the menu checks it so.
int ObjectTarget(const ModelStore& store, int target);

// What the immediate deletion needs of the model window.
struct DeleteHooks {
    std::function<int()> ObjectFilter;             // "Typ obiektów" now
    std::function<void(int item)> SetObjectFilter; // and set (its own handler runs)
    std::function<void()> DeleteSetup;             // Usu1Click, when there is no target
};

using Usu2ClickUses =
    Uses<ModelFileControls, ModelViewControls, StatusControls, UndoControls, RegisterWindowLink, PointerState,
         GroupWindowControls, QuickSupportControls, MonitorLog, SolidViewServices, MeshServices>;
// Usu2Click: with a target, selects it and deletes every selected object of
// any kind and group (asking about objects the register names), removes
// what was built on them, takes one undo snapshot, regenerates the mesh and
// the depth order and repaints; the object filter shows afterwards what it
// showed before. Without a target the delete set-up runs. The quick 2D
// window closes first in both cases. Returns true when it deleted.
bool Usu2Click(ModelStore& store, Usu2ClickUses nb, int target, const DeleteHooks& hooks);

// What the merge needs of the model window: the merged mesh nodes marked on
// the screen (their numbers after the merge).
struct MergeHooks {
    std::function<void(const std::vector<int>& nodes)> MarkNodes;
};

using Scalaj1ClickUses = Uses<ModelFileControls, ModelViewControls, SchemeListControls, MeshDisplayControls,
                              StatusControls, UndoControls, RegisterWindowLink, MonitorLog>;
// Scalaj1Click: in the model view a snapshot, the merge of coincident
// objects 1..N and the cleaning, then a repaint; in the mesh view the merge
// of coincident mesh nodes alone (marked, the merge command disabled, the
// monitor shown). Nothing while results are loaded: the results file
// describes the mesh as it is. Returns the number of items merged.
int Scalaj1Click(ModelStore& store, Scalaj1ClickUses nb, const MergeHooks& hooks);

using Flipline1ClickUses = Uses<ModelFileControls, UndoControls, GroupWindowControls>;
// Flipline1Click: the target line selected, the selected lines and surfaces
// reversed by the group window's flip, the view shown, a snapshot taken.
void Flipline1Click(ModelStore& store, Flipline1ClickUses nb, int target,
                    const std::function<void()>& formPaint);

} // namespace kelta
