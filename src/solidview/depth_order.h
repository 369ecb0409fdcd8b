#pragma once
// The painter's order of the solid view: every element's eye distance, the
// range of them, and the order in which the results scene draws the
// elements, farthest first, so that nearer elements paint over farther ones.

#include <cstdint>
#include <vector>

namespace kelta {

class ModelStore;
class ViewState;

// Scratch memory of the ordering, kept between calls so that the ordering
// after every edit allocates nothing once it has run on a mesh of the size.
struct DepthOrderScratch {
    std::vector<float> Distance; // per element
    std::vector<int32_t> Bucket; // per element
    std::vector<int32_t> Start;  // per bucket, then running positions
};

// Fills EyeDistance and DrawOrder of mesh records 1..NE and the depth range
// of the counters. Does nothing while ShownElementCount is 0. The elements
// fall into buckets of width (far - near) / NE, or the merge precision when
// that is wider, and are drawn from the farthest bucket to the nearest, in
// ascending element number within a bucket (a counting sort).
void UstawKolejnoscElementow(ModelStore& store, const ViewState& view, DepthOrderScratch& scratch);

} // namespace kelta
