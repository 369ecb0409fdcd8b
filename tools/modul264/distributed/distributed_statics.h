#pragma once
// Linear statics through PETSc, on one process or on the processes of an
// MPI launch. Every rank calls it with the same model and parameters; rank 0
// alone passes the results writer.
//
// - Iterative (i7 = 3 conjugate gradients, i7 = 4 minimal residuals): PETSc's
//   Krylov solver with algebraic multigrid (GAMG, the nodes' rigid-body
//   modes as its near null space), relative residual r5, at most i5
//   iterations; a run that does not reach r5 is refused with code 8 giving
//   the residual reached and the iterations used.
// - Direct on several processes (i7 = 0, 1): Cholesky by MUMPS over the
//   processes, when MUMPS's analysis forecasts a factor that fits the
//   machines' free memory; else conjugate gradients (logged).
// - On several processes PETSC_OPTIONS' -pc_type bddc preconditions by
//   balancing domain decomposition on the unassembled matrix of each
//   process's own elements (subdomain_matrix.h); GAMG stays the choice.
// - The elements are shared among the processes by PT-Scotch on their graph
//   (elements that share a node are neighbours); each process assembles its
//   own into the distributed matrix, whose rows are its nodes'. No process
//   holds the whole matrix; here each holds the model (nodes, elements,
//   loads). On several processes the run goes through distributed_model.h
//   instead, where none does.
// - Element results are recovered by the process that owns the element and
//   gathered to rank 0 in element order: the results file has the same lines
//   for any number of processes, its values differ by round-off.

#include "analyses/analysis.h"
#include "distributed/distributed_matrix.h"

#include <functional>

namespace modul {

class ResultsWriter;

// Whether the statics of a run go through PETSc: an iterative solver, or
// several processes.
bool DistributedStatics(const RunParameters& p);

void SolveStaticsDistributed(const Model& m, const RunParameters& p, const Log& log, StageTimes& times,
                             ResultsWriter* out);

// The solve on a layout of the rows: the matrix of this process's rows from
// the elements of `ctx` (this rank's share of the model or the whole model),
// the preconditioner and one solution a load scheme, handed to take(scheme
// index, solution) on every rank; `cases` gets the schemes' load cases.
// `equations` and `allNodes` are the whole model's.
void SolveSchemes(const ElementContext& ctx, const FreedomMap& map, const Layout& l, const Adjacency& adj,
                  const RunParameters& p, const Log& say, StageTimes& times, long long equations,
                  int allNodes, std::vector<LoadCase>& cases, const std::function<void(int, Vec)>& take);

} // namespace modul
