#include "core/neighbours.h"

#include "core/geometry_division.h"
#include "core/load_maxima.h"
#include "core/messages.h"
#include "core/model_store.h"

namespace kelta {

TPoint3D ObjectCentres::SrodekMultiPowierzchni(const ModelStore& store, int num) {
    return SurfaceCentre(store, num);
}

TPoint3D ObjectCentres::SrodekMultiBryly(const ModelStore& store, int num) {
    return SolidCentre(store, num);
}

void DimensionControls::Kasuj2Typ(ModelStore& store, const SetofByte& kinds) {
    std::erase_if(store.Annotations,
                  [&](const ViewAnnotation& a) { return kinds.Contains(a.Kind) || a.ModelView == 0; });
}

void AnalysisServices::UstawMaxMinForce(ModelStore& store) {
    kelta::UstawMaxMinForce(store);
}

void SolidViewServices::ReleaseSolidView(ModelStore& store) {
    store.DepthOrderRefresh = 0;
}

void SolidViewServices::SetSolidViewOn(ModelStore& store, bool on) {
    store.DepthOrderRefresh = on ? 1 : 0;
}

MessagePresenter* Neighbours::SilentMessages() {
    static SilentMessagePresenter silent;
    return &silent;
}

ProgressTrayServices* Neighbours::NoTray() {
    static ProgressTrayServices none;
    return &none;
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
