#include "solidview/depth_order.h"

#include <cmath>

#include "core/model_store.h"
#include "view/raster.h"
#include "view/view_state.h"

namespace kelta {

void UstawKolejnoscElementow(ModelStore& store, const ViewState& view, DepthOrderScratch& scratch) {
    if (store.Settings.ShownElementCount == 0) return;
    const int NE = store.Counters.NE;
    // The distances are kept beside the records as well, so that the
    // bucket pass reads one small array rather than every record again.
    scratch.Distance.resize(size_t(std::max(NE, 0)) + 1);
    float far = 0, near = 1.0e20f;
    for (int i = 1; i <= NE; ++i) {
        if (!store.HasMeshRecord(i)) continue;
        MeshRecord& r = store.Mesh(i);
        const float d = view.EyeDistance(r.DrawnCentre);
        r.EyeDistance = d;
        scratch.Distance[size_t(i)] = d;
        if (d > far) far = d;
        if (d < near) near = d;
    }
    store.Counters.DepthFar = far;
    store.Counters.DepthNear = near;
    if (NE < 1) return;

    // One bucket when every distance is the same and the merge precision is
    // 0: the width is then 1 rather than 0 / 0.
    float w = (far - near) / float(NE);
    if (store.Settings.MergePrecision >= w) w = store.Settings.MergePrecision;
    if (!(w > 0)) w = 1;
    const double nb = RoundHalfEven(double((far - near) / w)) + 1;
    const int n = std::isfinite(nb) && nb >= 1 ? int(std::min<double>(nb, double(NE) + 1)) : 1;

    scratch.Bucket.resize(size_t(NE) + 1);
    scratch.Start.assign(size_t(n) + 2, 0);
    for (int i = 1; i <= NE; ++i) {
        int b = 1;
        if (store.HasMeshRecord(i)) {
            const double x = RoundHalfEven(double((scratch.Distance[size_t(i)] - near) / w)) + 1;
            b = std::isfinite(x) ? int(std::clamp<double>(x, 1, n)) : 1;
        }
        scratch.Bucket[size_t(i)] = b;
        ++scratch.Start[size_t(b)];
    }
    // The far buckets come first: bucket b starts after the buckets above it.
    int32_t at = 1;
    for (int b = n; b >= 1; --b) {
        const int32_t c = scratch.Start[size_t(b)];
        scratch.Start[size_t(b)] = at;
        at += c;
    }
    for (int i = 1; i <= NE; ++i) {
        const int32_t k = scratch.Start[size_t(scratch.Bucket[size_t(i)])]++;
        if (store.HasMeshRecord(k)) store.Mesh(k).DrawOrder = i;
    }
}

} // namespace kelta
