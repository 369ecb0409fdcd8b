#include "core/neighbours.h"

#include "core/messages.h"
#include "core/model_store.h"

namespace kelta {

void SolidViewServices::ReleaseSolidView(ModelStore& store) {
    store.DepthOrderRefresh = 0;
}

MessagePresenter* Neighbours::SilentMessages() {
    static SilentMessagePresenter silent;
    return &silent;
}

Neighbours& Neighbours::Defaults() {
    static AnalysisServices analysis;
    static ResultsServices results;
    static EntryServices entry;
    static EditorServices editor;
    static SolidViewServices solid;
    static MeshServices mesh;
    static Neighbours n{&analysis, &results, &entry, &editor, &solid, &mesh};
    return n;
}

} // namespace kelta
