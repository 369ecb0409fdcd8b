#include "solidview/solid_switch.h"

#include <utility>

#include "core/model_store.h"

namespace kelta {

namespace {
bool Down(const std::function<bool()>& f) {
    return f && f();
}
void Run(const std::function<void()>& f) {
    if (f) f();
}
} // namespace

void UstawPrzeslanianie(ModelStore& store, const SolidSwitchHooks& h) {
    if (store.Header.N == 0 ||
        (store.ResultsLoaded && store.Counters.ElementComponent > 0 && Down(h.ElementMapDown)) ||
        (store.Counters.NodeComponent > 0 && Down(h.NodeMapDown))) {
        store.DepthOrderRefresh = 0;
        return;
    }
    const bool down = Down(h.ButtonDown);
    if (h.SetTwinDown) h.SetTwinDown(down);
    store.DepthOrderRefresh = down ? 1 : 0;
    if (store.Settings.ModelView && !down) {
        Run(h.ShowModel);
        return;
    }
    if (down) {
        for (int i = 1; i <= store.Header.N; ++i)
            if (store.HasObjectRecord(i)) store.Obj(i).Selected = 0;
        if (store.Settings.MeshStale && store.Settings.ModelView) Run(h.GenerateMesh);
        // Objects that make no element (none has an element type yet) leave
        // nothing to draw as solids: the view stays off and the picture the
        // model's, not an empty mesh that only "Przerysuj" would take away.
        if (store.Counters.NE < 1) {
            store.DepthOrderRefresh = 0;
            Run(h.Repaint);
            return;
        }
        store.Settings.MeshView = 1;
        Run(h.Order);
    }
    Run(h.Repaint);
}

} // namespace kelta
