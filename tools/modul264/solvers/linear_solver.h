#pragma once
// The one interface through which every analysis on one process solves its
// equations: a matrix over the free equations is factorised, then solved
// with as often as needed; the next matrix of the same pattern (a tangent
// of the next iteration, the effective matrix of a shorter time step)
// keeps the first one's ordering and symbolic analysis.
//
// Where the solver is chosen, and the only place one is built:
// `MakeSolver` below. A symmetric matrix (its upper triangle stored) goes
// to CHOLMOD's Cholesky factor (sparse_solver.h) unless the request names
// one of PETSc's solvers (`PetscEquations`, petsc_solver.h: conjugate
// gradients or minimal residuals with algebraic multigrid, which the linear
// statics take for i7 = 3 and 4, or MUMPS's factor); a general one (both
// triangles: the non-symmetric tangent of a non-associated flow) goes to
// UMFPACK's LU (unsymmetric_solver.h). The statics on several processes
// hand the same PETSc solvers each process's rows (`FactorizeRows`,
// distributed/distributed_statics.h); the nonlinear engine is handed its
// solvers (analyses/nonlinear_engine.h).

#include "base/run_parameters.h"
#include "solvers/assembly.h"
#include "solvers/sparse_solver.h"

#include <Eigen/Dense>
#include <memory>

namespace modul {

class DistributedStiffness;
class Log;

// How a matrix is stored: its upper triangle (symmetric) or both triangles.
enum class MatrixKind { Symmetric, General };

// The solvers of a symmetric matrix.
enum class SolverMethod { Cholesky, ConjugateGradients, MinimalResiduals, Mumps };

struct SolverRequest {
    SolverMethod method = SolverMethod::Cholesky;
    double residual = 0; // the iterative solvers' relative residual (0: 1e-8)
    int iterations = 0;  // their iteration limit (0: 10,000)
    // The nodes' coordinates give the multigrid the rigid-body modes (and a
    // model that moves as a rigid body is refused); without them it works
    // from the matrix alone.
    const Model* model = nullptr;
    const Log* log = nullptr; // PETSc's solvers name themselves there
};

// One solve of an iterative solver: its iterations and the relative
// residual of the equations reached.
struct SolveFigures {
    int iterations = 0;
    double residual = 0;
};

class LinearSolver {
  public:
    virtual ~LinearSolver() = default;
    virtual MatrixKind Kind() const = 0;
    // Factorises K (of the kind's storage). A singular or indefinite matrix
    // is refused with code 7 (naming a node and a direction where the
    // backend can tell), one whose factor exceeds the memory with code 10.
    virtual void Factorize(const SparseMatrix& k) = 0;
    // The same with K handed over: a solver that holds the matrix in its
    // own storage frees K as soon as it has taken it (before its
    // preconditioner's set-up); the others factorise it as above and leave
    // it as it was.
    virtual void FactorizeTaking(SparseMatrix&& k) { Factorize(static_cast<const SparseMatrix&>(k)); }
    // The matrix as PETSc's rows of the processes hold it (the statics on
    // several processes; kept by the caller while this solves). Only
    // PETSc's solvers take it (the others refuse it, code 11); they then
    // solve over each process's rows, every process calling.
    virtual void FactorizeRows(const DistributedStiffness& rows);
    // Solves K x = b (the matrix's size each: the equations, or this
    // process's rows of the processes' matrix).
    virtual void Solve(const double* b, double* x) const = 0;
    // Solves K X = B for every column of B in place.
    virtual void Solve(Eigen::MatrixXd& b) const;
    // The factor's size and the times of its last factorisation (the
    // ordering and analysis of the first).
    virtual FactorInfo Info() const { return {}; }
    // The factor's size and cost as the ordering and the symbolic analysis
    // of K predict them, without computing it (a direct factor's; the
    // others forecast nothing).
    virtual FactorInfo Forecast(const SparseMatrix&) { return {}; }
    // The factorisations done.
    int Factorisations() const { return factorisations_; }
    // Whether the solutions come from an iterative solver (then each one's
    // figures after it).
    virtual bool Iterative() const { return false; }
    virtual SolveFigures LastSolve() const { return {}; }

  protected:
    int factorisations_ = 0;
};

// What a run asks of the solver of its linear statics: i7 (3 conjugate
// gradients, 4 minimal residuals, else `direct`: CHOLMOD's factor on one
// process, MUMPS's over several), r5 and i5, with the model (the
// multigrid's rigid-body modes on one process) and the log.
SolverRequest StaticsRequest(const RunParameters& p, SolverMethod direct, const Model* model, const Log& log);

// The solver of a matrix of the kind over the equations of `map`: each
// node's equations are ordered together, and a refusal names the node and
// the direction of the equation that failed. A symmetric matrix takes the
// request's method. Every solver of the module's equations is built here:
// stiffness, tangent, effective and mass matrices alike (the dense
// eigensolver's triangular factor is part of its eigen decomposition, not
// a solver of equations, README).
std::unique_ptr<LinearSolver> MakeSolver(MatrixKind kind, const FreedomMap& map,
                                         const SolverRequest& request = {});

} // namespace modul
