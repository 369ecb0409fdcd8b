/*
 * Default bodies for service methods that need only the store.
 */
#include "core/neighbours.h"

#include "core/load_maxima.h"
#include "core/model_store.h"

namespace kelta {

void ComputeCommands::UstawMaxMinForce(ModelStore& store) {
    // Without kelta:: the name would find this member and recurse.
    kelta::UstawMaxMinForce(store);
}

void SolidViewServices::ReleaseSolidView(ModelStore& store) {
    store.DepthOrderRefresh = 0;
}

void SolidViewServices::SetSolidViewOn(ModelStore& store, bool on) {
    store.DepthOrderRefresh = on ? 1 : 0;
}

} // namespace kelta
