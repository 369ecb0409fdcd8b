#pragma once
// The analyses of the module, each in its own file over one assembled model:
// linear statics (statics.cpp, with the iterative solvers over PETSc's rows), the eigenproblem
// (eigenproblem.cpp), linear dynamics by central differences, by Newmark's average acceleration or by modal
// superposition (central_differences.cpp, newmark.cpp, modal_dynamics.cpp, on what dynamics.cpp shares), and
// the response spectra of an accelerogram (response_spectrum.cpp, which needs no model). Here: the entry
// points. What they share has a header each: the kind of a run (analysis_kind.h), the stage times
// (stage_times.h), the assembled model (assembled_model.h), factorising (factorize.h), the mass (mass.h) and
// the loads of a case (case_loads.h).

#include "analyses/analysis_kind.h"
#include "analyses/assembled_model.h"
#include "analyses/stage_times.h"
#include "base/model.h"
#include "base/run_parameters.h"

#include <Eigen/Dense>
#include <vector>

namespace modul {

class Log;
class ResultsWriter;
class LinearSolver;

// Runs the analysis of the kind on the model and hands every result set to
// the writer as it is computed.
void Solve(const Model& m, const RunParameters& p, AnalysisKind kind, Diagnostics& diag, const Log& log,
           StageTimes& times, ResultsWriter& out);

// Linear statics (statics.cpp), by the solver the parameters choose.
void SolveStatics(const Model& m, const RunParameters& p, Diagnostics& diag, const Log& log,
                  StageTimes& times, ResultsWriter& out);
// An analysis computed on one process of several started: the others are
// released (the log says so).
void OnOneProcess(const Log& log);
void SolveEigenproblem(const AssembledModel& a, const RunParameters& p, const Log& log, StageTimes& times,
                       ResultsWriter& out);
void SolveDynamics(const AssembledModel& a, const RunParameters& p, const Log& log, StageTimes& times,
                   ResultsWriter& out);
// Nonlinear statics (nonlinear_statics.cpp), and the number of its sets.
void SolveNonlinearStatics(const AssembledModel& a, const RunParameters& p, const Log& log, StageTimes& times,
                           ResultsWriter& out);
long long NonlinearSetCount(const Model& m, const RunParameters& p);
// Nonlinear dynamics (nonlinear_dynamics.cpp), and the nodes of the elements
// that move freely in it (by node number).
void SolveNonlinearDynamics(const AssembledModel& a, const RunParameters& p, const Log& log,
                            StageTimes& times, ResultsWriter& out);
std::vector<char> FreeMotionNodes(const Model& m);

// The lowest modes of K x = lambda M x, the vectors normalised to unit mass
// (x' M x = 1), ascending; fewer than asked when the model has fewer of
// finite frequency (the log says so). Refuses non-convergence (code 8).
struct Modes {
    Eigen::VectorXd lambda; // omega^2
    Eigen::MatrixXd vectors;
};
Modes LowestModes(const AssembledModel& a, const LinearSolver& factor, const SparseMatrix& mass, int count,
                  int iterationLimit, double precision, const Log& log);

} // namespace modul
