#pragma once
// The linear statics of a model no process holds whole: on several processes
// with any solver (the direct one: MUMPS over the processes). Each process reads its share of the solver input
// (distributed_input.h), checks it, assembles the rows of its own nodes from
// its elements and the ghosts beside them, and takes part in the solve; the
// solutions are gathered to rank 0, which then, the matrix and the
// preconditioner given back, writes the results file as one process does
// (reading the model for it: the results hold every node and element).
// Other analyses and runs on one process keep the model whole on rank 0
// (process_group.h).

#include "analysis.h"
#include "results_writer.h"

#include <functional>
#include <memory>

namespace modul {

// Whether the linear statics of a run go through the processes' shares.
bool SharedModelStatics(const RunParameters& p);

// Opens the results writer for the whole model (rank 0; logs its temporary
// name).
using OpenResults = std::function<std::unique_ptr<ResultsWriter>(const Model& whole)>;

// Called by every process; rank 0 passes `open` and writes the results.
// `read` gets the seconds of reading the shares. A refusal of the model's
// values, elements or freedoms (codes 5, 6, 7 before the solve) is the one
// the whole model gives: rank 0 checks the whole model for it, so that it
// names the node or element by its number in the file.
void RunSharedStatics(const RunParameters& p, const Log& log, StageTimes& times, double& read,
                      const OpenResults& open);

} // namespace modul
