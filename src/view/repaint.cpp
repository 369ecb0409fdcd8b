/*
 * Decides whether the model window is repainted and which of two pictures it gets, then runs the
 * paint steps in a fixed order. SpeedButton24OK gathers the inputs from the store, the gate and
 * the host, ChooseScene turns them into a scene without changing any state, and the host does the
 * drawing.
 */
#include "view/repaint.h"

#include "core/model_store.h"
#include "core/neighbours.h"

namespace kelta {

// The gate is tested first, so a raised Tag wins over every other input. Tag -1 without results
// goes on to the choice.
RepaintScene ChooseScene(const RepaintInputs& in) {
    if (in.Tag > 0) return RepaintScene::None;
    if (in.Tag == -1 && in.ResultsLoaded) return RepaintScene::None;
    const bool meshScene = (in.ModelView && in.MeshView && in.DepthOrderRefresh) ||
                           (in.GenMesDown && in.MeshView) || (in.ResultsLoaded && in.ElementComponent > 0) ||
                           (in.ResultsLoaded && in.ModelView && in.DepthOrderRefresh);
    return meshScene ? RepaintScene::MeshOrResults : RepaintScene::Model;
}

RepaintScene SpeedButton24OK(ModelStore& store, RepaintGate& gate, Uses<ResultScene> neighbours,
                             RepaintHost& host) {
    if (!host.WindowEnabled()) host.EnableWindow();
    RepaintInputs in;
    in.Tag = gate.Tag;
    in.ResultsLoaded = store.ResultsLoaded != 0;
    in.ModelView = store.Settings.ModelView != 0;
    in.MeshView = store.Settings.MeshView != 0;
    in.DepthOrderRefresh = store.DepthOrderRefresh != 0;
    in.ElementComponent = store.Counters.ElementComponent;
    in.GenMesDown = host.GenMesDown();
    const RepaintScene scene = ChooseScene(in);
    if (scene == RepaintScene::None) return scene;

    host.ClearBitmap();
    // The labels wait for the last figure: a symbol or an arrow drawn later
    // would otherwise lie over a label written before it.
    struct Held {
        RepaintHost& host;
        bool written = false;
        // The flag is set before the call, so a throw from the labels is not followed by a second
        // try in the destructor.
        void Write() {
            written = true;
            host.WriteHeldLabels();
        }
        // Reached with the flag unset only when painting was left early. Exceptions are swallowed
        // because one leaving a destructor ends the program.
        ~Held() {
            if (!written) {
                try {
                    host.WriteHeldLabels();
                } catch (...) {
                }
            }
        }
    } held{host};
    host.HoldLabels();
    if (scene == RepaintScene::MeshOrResults) {
        if (store.Counters.ResultPointCount > 0) host.ClearHoverMark();
        neighbours.Get<ResultScene>().GrafikaWynikow();
        if (in.ResultsLoaded) host.ShowResultWindows();
    } else {
        host.PaintModel();
        if (host.ShowLoadsDown()) host.PaintLoadLabels();
        if (host.ShowSupportsDown()) host.PaintSupportLabels(0, 1, store.Header.N);
    }
    held.Write();
    // From here on a repaint passes the gate also with results loaded.
    if (gate.Tag == -1) gate.Tag = 0;
    host.FormPaint();
    host.DrawSelection();
    return scene;
}

} // namespace kelta
