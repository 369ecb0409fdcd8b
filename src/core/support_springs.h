#pragma once
// The helper nodes that the solver input adds for supports: each support
// spring joins a structural node (its first) to a node of its own (its
// second), placed beside the support. Such a node belongs to no structural
// element; the result picture leaves it out of extremes, markers and node
// drawings, while the spring's reaction keeps its own symbol.

#include <vector>

namespace kelta {

class ModelStore;

// One flag per node, indexed by node number (index 0 unused): true for the
// end of a support spring that no other element uses.
std::vector<bool> SupportSpringHelperNodes(const ModelStore& store);

} // namespace kelta
