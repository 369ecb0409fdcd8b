#pragma once
// The analyses of the module, each in its own file over one assembled model:
// linear statics (statics.cpp, with the iterative solvers over PETSc's rows), the eigenproblem
// (eigenproblem.cpp), linear dynamics by central differences, by Newmark's average acceleration or by modal
// superposition (central_differences.cpp, newmark.cpp, modal_dynamics.cpp, on what dynamics.cpp shares), and
// the response spectra of an accelerogram (response_spectrum.cpp, which needs no model). Here: the kind of a
// run, the assembly they share and the driver.

#include "base/model.h"
#include "base/run_parameters.h"
#include "solvers/assembly.h"
#include "solvers/unstiffened.h"

#include <Eigen/Dense>
#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace modul {

class Log;
class ResultsWriter;
class LinearSolver;

enum class AnalysisKind { Statics, Eigenproblem, Dynamics, Spectrum, NonlinearStatics, NonlinearDynamics };

// The kind the run parameters ask for, refusing (code 4) what this module
// does not compute: a modal superposition with nonlinear iterations.
AnalysisKind KindOf(const RunParameters& p, const Log& log);

// The steps of a nonlinear run that did not converge and were accepted
// (i6 > 0): how many, the first (its scheme, step and λ, or its step and
// time, in both languages) and the largest residual among them. A run that
// has any ends with code 0 but with a warning naming them, never "Analysis
// OK".
struct UnconvergedSteps {
    long count = 0;
    std::string firstPl, firstEn;
    double largest = 0;
    void Add(const std::string& pl, const std::string& en, double residual) {
        if (count++ == 0) firstPl = pl, firstEn = en;
        if (!(residual <= largest)) largest = residual; // a residual that is no number is the largest
    }
};

// Added to the name of a result set whose state holds a step accepted
// without converging (the results file is in Windows-1250: plain letters).
inline constexpr const char* UnconvergedMark = "  NIEZBIEZNY / NOT CONVERGED";

// Stage times in seconds, for the log and the benchmark.
struct StageTimes {
    double assemble = 0, order = 0, factorize = 0, solve = 0;
    std::string ordering; // the fill-reducing ordering chosen
    double flops = 0;     // of the factorisation
    double factorBytes = 0;
    long equations = 0;
    long steps = 0;                  // time steps of a dynamics run; solve is their time
    std::vector<int> stepIterations; // equilibrium iterations of each load or Newmark step
    UnconvergedSteps unconverged;
    // Other reasons a run that wrote its results is no plain success (an
    // energy balance far off), each its status line's text in Polish and
    // English: the run ends with code 0 and these instead of "Analysis OK".
    std::vector<std::array<std::string, 2>> warnings;
};

// The model with its freedoms numbered and its stiffness assembled (upper
// triangle), the directions no element stiffens held.
struct AssembledModel {
    const Model& model;
    ElementContext ctx;
    FreedomMap map;
    SparseMatrix k;
    std::vector<UnstiffenedDirection> unstiffened;
};

// Numbers the freedoms and assembles K; refuses a model without free
// freedoms (code 7) and, through the elements, bad element data. The
// translations of the nodes `freeNodes` marks (by node number) are left
// unheld: they move freely, held by their mass; those `pathNodes` marks
// are held with a load along them left to the path (`PathStiffenedNodes`).
AssembledModel Assemble(const Model& m, Diagnostics& diag, const Log& log, StageTimes& times,
                        const std::vector<char>* freeNodes = nullptr,
                        const std::vector<char>* pathNodes = nullptr);

// Factorises a matrix of K's pattern (K itself, or K plus mass and damping
// terms), ordering each node's equations together; a singular one is
// refused naming a node and a direction (code 7), one larger than the memory
// with code 10.
std::unique_ptr<LinearSolver> Factorize(const AssembledModel& a, const SparseMatrix& matrix,
                                        StageTimes& times);
// The same with a solver of one's own (its first factorisation: the times
// of the ordering and the factor are the stage times).
void Factorize(LinearSolver& factor, const SparseMatrix& matrix, StageTimes& times);
// The same handing the matrix over (LinearSolver::FactorizeTaking): it may
// be empty afterwards.
void FactorizeTaking(LinearSolver& factor, SparseMatrix&& matrix, StageTimes& times);

// The mass matrix of K's pattern: the elements' lumped (diagonal) or
// consistent mass plus the point masses of the mass schemes, none along the
// held directions. Refuses a negative point mass and a model without mass
// (code 6). The element objects are those the numbering built unless
// others are given (a nonlinear run's).
SparseMatrix AssembleMassMatrix(const AssembledModel& a, bool lumped, const ElementList* elements = nullptr);

// Adds to f (over the equations) the loads of a scheme as a load case takes
// them: the scheme's nodal loads unless the case is thermal, and the
// elements' equivalent loads (temperatures, prescribed displacements).
void AddCaseLoads(const AssembledModel& a, const LoadCase& lc, double* f);

// y = A x for a symmetric matrix held as its upper triangle.
void SymmetricProduct(const SparseMatrix& a, const double* x, double* y);

// The statics need a load scheme and compute no kinematic one (code 6).
void CheckStaticSchemes(const Model& m);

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

// The factor's size and cost as the ordering predicts them, without
// computing it (for choosing a model size that fits the memory).
struct FactorForecast {
    long equations = 0;
    double bytes = 0, flops = 0;
};
FactorForecast ForecastFactor(const Model& m);

} // namespace modul
