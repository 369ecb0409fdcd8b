#pragma once
// Which process owns which elements and nodes of a model no process holds
// whole, decided by the processes together from the element lines each has
// read (a contiguous block of their numbers).
//
// - An element counts at the nodes whose freedoms it works: a bar's
//   orientation node, which every bar of a frame may name, makes it no
//   neighbour, no ghost and no owner of anything (its coordinates reach the
//   processes holding the bar with the bar's nodes).
// - The element graph (elements that share such a node are neighbours) is
//   built over the processes: each sends its elements' nodes to the readers
//   of those nodes (process r reads an even block of the node numbers),
//   which send every element the others at its nodes. A node with more than
//   64 elements links them in a chain instead, so that a node that many
//   elements share costs no more than its elements. PT-Scotch (PETSc's
//   MatPartitioning) shares the graph out.
// - A node belongs to the lowest part among its elements' (a node without
//   elements to its reader). A process holds its elements, the others' that
//   touch its nodes (ghosts) and their nodes.
// - The block rows of the matrix (one a node) are numbered part by part:
//   the nodes of process r follow those of r - 1, in the order of their
//   numbers.
// - The contiguous split, a node to its reader and an element to the lowest
//   owner of its nodes, stands when asked, when the model has fewer than 4
//   elements a process, and when PT-Scotch fails.

#include <cstdint>
#include <vector>

namespace modul {

// The element lines a process has read: elements first.. in order.
struct ElementBlock {
    int first = 1;
    std::vector<int64_t> start{0}; // nodes of element first + i at [start[i], start[i + 1])
    std::vector<int> nodes;        // global numbers, > 0: those whose freedoms the element works
};

struct SharePlan {
    struct Item {
        int number; // global
        int value;  // an element's owner; a node's block row
    };
    std::vector<Item> elements;   // held here (own and ghosts), ascending, with their owners
    std::vector<Item> ownedNodes; // owned here, ascending, with their block rows
    int firstBlock = 0;           // this process's first block row
    bool partitioned = false;     // by PT-Scotch
    double seconds = 0;           // the graph and its partition (or the split)
    double scotchSeconds = 0;     // of which PT-Scotch's own
    long long borderNodes = 0;    // of the whole model: nodes whose elements lie in several parts
    // For the nodes this process read (firstNode..lastNode): owner and block row.
    int firstNode = 1, nodeCount = 0;
    std::vector<int> readOwner, readBlock;
};

// Whether the environment asks for the contiguous split
// (MODUL_PARTITION=contiguous).
bool ContiguousSplitAsked();

// Called by every process together. `nodes` and `elements` are the whole
// model's; this process read nodes firstNode..lastNode and `block`.
SharePlan PlanShares(const ElementBlock& block, int nodes, int elements, int firstNode, int lastNode,
                     bool contiguous);

// The owner and block row of each of `wanted` (global node numbers), asked
// of their readers. Called by every process together.
void LookUpNodes(const SharePlan& plan, int nodes, const std::vector<int>& wanted, std::vector<int>& owner,
                 std::vector<int>& block);

} // namespace modul
