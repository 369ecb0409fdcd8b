#pragma once
// Linear statics on the processes of an MPI launch, each holding its share
// of the model (distributed_model.h), solved by PETSc's solvers behind the
// one solver interface (`MakeSolver`, solvers/linear_solver.h, handed each
// process's rows; on one process the same solvers take the one global
// assembly, analyses/statics.cpp).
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
//   process's own elements (solvers/subdomain_matrix.h); GAMG stays the
//   choice.
// - Each process assembles the rows of its own nodes from its own elements
//   and the ghosts beside them into the one assembly target's store of
//   PETSc's rows, which holds the directions no element stiffens; no
//   process holds the whole matrix.

#include "analyses/stage_times.h"
#include "base/model.h"
#include "base/run_parameters.h"
#include "solvers/distributed_matrix.h"

#include <Eigen/Dense>
#include <functional>
#include <vector>

namespace modul {

class Log;
class ResultsWriter;

// The solve on a layout of the rows: the matrix of this process's rows from
// the elements of `ctx` (this rank's share of the model or the whole model),
// the preconditioner and one solution a load scheme, handed to take(scheme
// index, solution) on every rank; `cases` gets the schemes' load cases.
// `equations` and `allNodes` are the whole model's.
void SolveSchemes(const ElementContext& ctx, const FreedomMap& map, const Layout& l, const Adjacency& adj,
                  const RunParameters& p, const Log& say, StageTimes& times, long long equations,
                  int allNodes, std::vector<LoadCase>& cases, const std::function<void(int, Vec)>& take);

} // namespace modul
