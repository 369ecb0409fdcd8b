#include "editor/editor_commands.h"

#include <utility>
#include <vector>

#include "core/coincidence_grid.h"
#include "core/model_cleaning.h"
#include "core/model_store.h"
#include "core/neighbours.h"
#include "core/undo_history.h"
#include "mesh/mesh_generator.h"

namespace kelta {

int ObjectTarget(const ModelStore& store, int target) {
    // While the mesh is shown a positive item is a node, never an object.
    if (!store.Settings.ModelView || target < 1 || target > store.Header.N) return 0;
    return std::as_const(store).Obj(target).Kind == KindDeleted ? 0 : target;
}

bool Usu2Click(ModelStore& store, Usu2ClickUses nb, int target, const DeleteHooks& hooks) {
    const int filter = hooks.ObjectFilter ? hooks.ObjectFilter() : 0;
    if (nb.Get<QuickSupportControls>().Support2DVisible()) nb.Get<QuickSupportControls>().CloseSupport2D();
    target = ObjectTarget(store, target);
    if (!target) {
        if (hooks.DeleteSetup) hooks.DeleteSetup();
        return false;
    }
    // Asked before anything changes: a silent mesh that was current need
    // only be made again from the first object the deletion renumbers.
    auto* generator = dynamic_cast<MeshGenerator*>(&nb.Get<MeshServices>());
    const bool meshCurrent = generator && generator->SilentMeshCurrent(store);
    store.Obj(target).Selected = 1;
    if (hooks.SetObjectFilter) hooks.SetObjectFilter(0);
    // The object under the menu goes whatever group the group window's box
    // names: that box may still hold the group of an earlier command.
    nb.Get<GroupWindowControls>().UsunGrupe(store, 0, QStringLiteral("ALL"));
    std::vector<int32_t> oldToNew;
    int firstRepaired = 0;
    FullCleaning(store, nb, &oldToNew, &firstRepaired);
    nb.Get<PointerState>().Mouse.HoverMarkShown = 0;
    if (hooks.SetObjectFilter) hooks.SetObjectFilter(filter);
    KopiaDanych(store, nb);
    store.Settings.MeshStale = 1;
    if (meshCurrent)
        generator->RemeshAfterRemoval(store, oldToNew, firstRepaired);
    else
        nb.Get<MeshServices>().GenerujSiatke(store);
    nb.Get<SolidViewServices>().UstawKolejnoscElementow(store);
    nb.Get<ModelViewControls>().Repaint();
    return true;
}

int Scalaj1Click(ModelStore& store, Scalaj1ClickUses nb, const MergeHooks& hooks) {
    // The open results file describes the mesh as it is: merging its nodes
    // would put results on nodes they do not belong to.
    if (store.ResultsLoaded) return 0;
    if (store.Settings.ModelView) {
        const int merged = PorzadkujData(store, nb, store.Options, 1, store.Header.N);
        FullCleaning(store, nb);
        // The snapshot holds the merged model, as every command's does after
        // its change: undoing the next command keeps the merge.
        KopiaDanych(store, nb);
        store.Settings.MeshStale = 1;
        nb.Get<ModelViewControls>().Repaint();
        return merged;
    }
    const MeshMergeResult r = ScalMesh(store, nb);
    std::vector<int> marked;
    for (int s : r.Survivors)
        if (s >= 1 && s < int(r.NewNumber.size())) marked.push_back(r.NewNumber[size_t(s)]);
    if (hooks.MarkNodes) hooks.MarkNodes(marked);
    nb.Get<StatusControls>().SetStatusText(QStringLiteral(" OK."));
    nb.Get<MeshDisplayControls>().SetMergeEnabled(false);
    if (!nb.Get<MonitorLog>().MonitorVisible()) nb.Get<MonitorLog>().Monitor();
    return r.Merged;
}

void Flipline1Click(ModelStore& store, Flipline1ClickUses nb, int target,
                    const std::function<void()>& formPaint) {
    target = ObjectTarget(store, target);
    if (target) store.Obj(target).Selected = 1;
    nb.Get<GroupWindowControls>().Flip(store);
    if (formPaint) formPaint();
    KopiaDanych(store, nb);
}

} // namespace kelta
