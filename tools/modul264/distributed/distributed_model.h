#pragma once
// The linear statics of a model no process holds whole: on several processes
// with any solver (the direct one: MUMPS over the processes). Each process reads its share of the solver
// input (distributed_input.h), checks it, assembles the rows of its own nodes from its elements and the
// ghosts beside them, and takes part in the solve; each keeps the solutions over its share's freedoms and,
// the matrix and the preconditioner given back, formats the results of its own nodes and elements, which rank
// 0 gathers in bounded blocks and writes as one process writes them (distributed_results.h). Other analyses
// and runs on one process keep the model whole on rank 0 (process_group.h).

#include "analyses/stage_times.h"
#include "base/model.h"
#include "base/run_parameters.h"

#include <functional>

namespace modul {

class Log;

// Whether the linear statics of a run go through the processes' shares.
bool SharedModelStatics(const RunParameters& p);

// Called by every process; rank 0 passes `opening`, called with the results
// file's temporary name before the file is opened (it logs the name). A refusal of
// the model's values, elements or freedoms (codes 5, 6, 7 before the solve)
// is the one the whole model gives: rank 0 checks the whole model for it,
// so that it names the node or element by its number in the file.
void RunSharedStatics(const RunParameters& p, const Log& log, StageTimes& times, double& read,
                      const std::function<void(const std::string&)>& opening);

// Ranks above 0: waits for rank 0's order, takes part in the statics, and
// returns the final code.
int RunWorker();

} // namespace modul
