/*
 * Holds the quiet deletion of view annotations and builds the shared Neighbours object from one
 * quiet object per group of services.
 */
#include "core/quiet_services.h"

#include "core/model_store.h"

namespace kelta {

void QuietDimensionControls::Kasuj2Typ(ModelStore& store, const SetofByte& kinds) {
    // An empty set still removes the annotations whose ModelView is 0.
    std::erase_if(store.Annotations,
                  [&](const ViewAnnotation& a) { return kinds.Contains(a.Kind) || a.ModelView == 0; });
}

Neighbours& Neighbours::Defaults() {
    // Static, so these objects outlive the call; n comes last because its initializer installs
    // them.
    static QuietModelWindow editor;
    static QuietEntryWindows entry;
    static QuietResultWindows results;
    static QuietAnalysis analysis;
    static QuietSolidView solid;
    static QuietMesh mesh;
    static SilentMessagePresenter messages;
    static QuietTray tray;
    static Neighbours n = [] {
        Neighbours quiet;
        quiet.Install(editor);
        quiet.Install(entry);
        quiet.Install(results);
        quiet.Install(analysis);
        quiet.Install(solid);
        quiet.Install(mesh);
        quiet.Install(messages);
        quiet.Install(tray);
        return quiet;
    }();
    return n;
}

} // namespace kelta
