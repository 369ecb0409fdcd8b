#pragma once
// A process's share of the solver input, for the linear statics on the
// processes of an MPI launch. No process reads or holds the whole model:
//
// - The file's bytes are cut into one even range a process; each finds the
//   line starts in its range and marks every 1024th, and the marks of all
//   are shared, so any process finds any line by reading at most 1024 lines
//   from a mark.
// - The node lines and the element lines are read and checked in contiguous
//   blocks of their numbers (process r reads nodes firstNode..lastNode).
// - The elements are then partitioned on their graph (elements that share a
//   node whose freedoms both work are neighbours; a bar's orientation node
//   makes none) by PT-Scotch, the graph built over the processes:
//   each sends its elements' nodes to the readers of those nodes, which send
//   each element the others at its nodes. A node belongs to the lowest part
//   among its elements'. The contiguous split (a node to the reader of its
//   block, an element to the lowest owner of its nodes) remains for a model
//   too small to partition, when PT-Scotch fails, and when the environment
//   asks for it (MODUL_PARTITION=contiguous, for comparison).
// - A process keeps its elements, the others' that work freedoms of its
//   nodes (ghosts) and all their nodes (orientation nodes too). The
//   matrix's block rows are numbered part by part: the nodes of process r
//   follow those of r - 1, in the order of their numbers.
// - Every line of the file is checked by one process at least: the section
//   heads and small sections by all, the node, element, load and initial
//   value lines by the owner of their block. A damaged file is refused with
//   the refusal of its first damaged line over all processes, the one the
//   whole file's reader gives.
//
// The share is a model of its own, numbered 1.. in the order of the global
// numbers; nodeGlobal and elementGlobal give those back.

#include "base/model.h"

#include <string>
#include <vector>

namespace modul {

struct ProcessModel {
    Model model;                     // this process's elements and their nodes, numbered locally
    std::vector<int> nodeGlobal;     // by local node - 1, ascending
    std::vector<int> elementGlobal;  // by local element - 1, ascending
    std::vector<int> elementOwner;   // by local element - 1: the process owning it
    std::vector<int> nodeOwner;      // by local node - 1: the process owning its rows
    std::vector<int> nodeBlock;      // by local node - 1: its block row of the matrix (rows bs × block..)
    int firstNode = 1, lastNode = 0; // the global nodes whose lines this process read and checked
    int nodes = 0, elements = 0;     // of the whole model
    int ownedElements = 0;           // local elements whose owner is this process
    int ownedNodes = 0;              // local nodes whose owner is this process
    int firstBlock = 0;              // the first block row of this process's nodes
    bool partitioned = false;        // by PT-Scotch (false: the contiguous split)
    double partitionSeconds = 0;     // building the graph and partitioning it
    double scotchSeconds = 0;        // of which PT-Scotch's own
    long long borderNodes = 0;       // of the whole model: nodes whose elements lie in several parts
    int owner = 0;                   // this process's rank

    // Whether this process owns local node or element `local` (1-based).
    bool OwnsNode(int local) const { return nodeOwner[static_cast<size_t>(local - 1)] == owner; }
    bool OwnsElement(int local) const { return elementOwner[static_cast<size_t>(local - 1)] == owner; }
};

// The owner of global node n (1-based) of `nodes` among `processes`.
int NodeOwner(long long n, long long nodes, int processes);

// The local numbers of the nodes and of the elements this process owns (it
// writes their results), in the order of their numbers in the file.
std::vector<int> OwnedNodes(const ProcessModel& s);
std::vector<int> OwnedElements(const ProcessModel& s);

// Called by every process of the run together; throws the same ModuleError
// on every process when the file is refused.
ProcessModel ReadProcessModel(const std::string& path);

} // namespace modul
