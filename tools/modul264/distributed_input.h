#pragma once
// A process's share of the solver input, for the linear statics on the
// processes of an MPI launch. No process reads or holds the whole model:
//
// - The file's bytes are cut into one even range a process; each finds the
//   line starts in its range and marks every 1024th, and the marks of all
//   are shared, so any process finds any line by reading at most 1024 lines
//   from a mark.
// - The nodes are shared out in contiguous blocks of their numbers (process
//   r owns nodes firstNode..lastNode: their rows of the matrix, their loads);
//   the element lines in contiguous blocks too, which each process checks
//   and sends on to the owners of the elements' nodes. A process keeps the
//   elements that touch its nodes (its own and, where they touch another's
//   nodes too, ghosts held by both) and their nodes.
// - Every line of the file is checked by one process at least: the section
//   heads and small sections by all, the node, element, load and initial
//   value lines by the owner of their block. A damaged file is refused with
//   the refusal of its first damaged line over all processes, the one the
//   whole file's reader gives.
//
// The share is a model of its own, numbered 1.. in the order of the global
// numbers; nodeGlobal and elementGlobal give those back.

#include "model.h"

#include <string>
#include <vector>

namespace modul {

struct ProcessModel {
    Model model;                     // this process's elements and their nodes, numbered locally
    std::vector<int> nodeGlobal;     // by local node - 1, ascending
    std::vector<int> elementGlobal;  // by local element - 1, ascending
    std::vector<int> elementOwner;   // by local element - 1: the lowest owner of its nodes
    int firstNode = 1, lastNode = 0; // the global nodes this process owns
    int nodes = 0, elements = 0;     // of the whole model
    int ownedElements = 0;           // local elements whose owner is this process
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
