#pragma once
// A node's own result values beside what the picture keeps of them. For the
// deformed shape the display leaves only the chosen node component in the
// node's shown vector (components 1 to 6: that one alone; 8, the rotation
// magnitude: the translations cleared). The read-outs must still show every
// value of the node, so each clearing keeps the full vector first.

#include <array>

namespace kelta {

class ModelStore;

// The shown vector reduced as the display reduces it for component k
// (unchanged for 0, 7 and anything else).
std::array<float, 6> ReducedForComponent(const std::array<float, 6>& values, int component);

// Keeps the shown vectors of nodes 1..NN as their full values, unless they
// are kept already: called before the display clears components of them.
// Whoever sets the shown vectors afresh empties the kept ones first
// (store.NodeValuesRead.clear()).
void KeepNodeValues(ModelStore& store);

// Node n's own six values: the kept full vector while the shown one is that
// vector reduced for the chosen component, otherwise the shown vector (it was
// set afresh since, or nothing was cleared).
std::array<float, 6> NodeValuesOf(const ModelStore& store, int n);

} // namespace kelta
