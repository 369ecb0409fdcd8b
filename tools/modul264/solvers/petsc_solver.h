#pragma once
// PETSc's solvers of the linear statics: conjugate gradients or minimal
// residuals with algebraic multigrid (GAMG; on several processes BDDC when
// PETSC_OPTIONS ask for it), and MUMPS's Cholesky factor.
//
// `PetscEquations` stands behind the module's one solver interface
// (`LinearSolver`; `MakeSolver`, linear_solver.h, builds it) and takes its
// matrix two ways:
// - on one process, the matrix of the one global assembly: its upper
//   triangle is laid out in PETSc's rows, a node's freedoms side by side (6
//   a node, or 3 when no node turns; a fixed freedom's row holds 1 on the
//   diagonal), which the multigrid aggregates by node; it then solves over
//   the equations;
// - on the processes of a run, the rows each process assembled itself
//   (`DistributedStiffness`, `FactorizeRows`: the shares' statics,
//   distributed_statics.h); it then solves over each process's rows, every
//   process calling. BDDC's own matrix is assembled from the same
//   (subdomain_matrix.h) when PETSC_OPTIONS ask for it.
//
// The iterative solvers stop at the relative residual r5 of the equations
// themselves, in at most i5 iterations; a solve that does not reach it is
// refused with code 8 (the residual reached and the iterations used), a
// breakdown on a singular matrix with code 7, a model that moves as a rigid
// body without straining with code 7 before solving.

#include "solvers/distributed_matrix.h"
#include "solvers/linear_solver.h"

#include <petscksp.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace modul {

class Log;

// How the equations are solved: a Cholesky factor by MUMPS, or a Krylov
// solver (conjugate gradients, or minimal residuals) with algebraic
// multigrid (GAMG, solvers/petsc_preconditioner.h) or, on several
// processes, balancing domain decomposition.
struct PetscSetting {
    bool iterative = false, cg = true, bddc = false;
    // GAMG's coarse operators on several processes formed all at once
    // (-matptap_via allatonce: the least memory) rather than by the
    // scalable product (a third of the set-up's time); ForecastMemory
    // chooses.
    bool productsAtOnce = true;
    int bs = 6; // freedoms a node
    double rtol = 1e-8;
    int maxit = 10000;
};

// A model that moves as a rigid body (one of `modes` strains nothing in
// `a`): refused as a mechanism (code 7).
// Seconds since a moment.
double SecondsSince(std::chrono::steady_clock::time_point since);

void RefuseRigidMotion(const std::vector<VecHolder>& modes, Mat a);

// The matrix and the preconditioner of the processes of this machine
// against the memory it has free (code 10); chooses how GAMG forms its
// coarse operators on several processes (`s.productsAtOnce`).
void ForecastMemory(Mat a, const Layout& l, PetscSetting& s);

class PetscEquations final : public LinearSolver {
  public:
    // Solves as the request asks: MUMPS's factor (`SolverMethod::Mumps`, or
    // conjugate gradients to 1e-10 when its forecast does not fit the
    // machines' free memory, the log saying so), else the Krylov solver with
    // its residual and iteration limit. The request's model gives the
    // multigrid the rigid-body modes on one process (a model that moves as a
    // rigid body is refused); the log names the solver and the processes.
    PetscEquations(const FreedomMap& map, const SolverRequest& request);
    PetscEquations(const PetscEquations&) = delete;
    PetscEquations& operator=(const PetscEquations&) = delete;
    ~PetscEquations() override;

    MatrixKind Kind() const override { return MatrixKind::Symmetric; }
    void Factorize(const SparseMatrix& k) override;
    // The assembled matrix is freed while it is laid out in the rows PETSc
    // uses: neither the laying out nor the set-up of the multigrid holds it
    // beside the rows whole.
    void FactorizeTaking(SparseMatrix&& k) override;
    // The rows of the processes, kept by the caller while this solves (their
    // near null space set on the matrix before, where the multigrid is to
    // have one).
    void FactorizeRows(const DistributedStiffness& rows) override;
    // Solves from zero; a solve that failed is refused.
    void Solve(const double* b, double* x) const override;
    FactorInfo Info() const override { return info_; }
    bool Iterative() const override { return iterative_; }
    SolveFigures LastSolve() const override { return last_; }

  private:
    struct Impl;
    // The solver, the matrix and then its rows, in that order.
    void Release();
    // Sets up the solver of `a`: a direct one (MUMPS's factor, when its
    // forecast fits; else conjugate gradients) or an iterative one, for
    // which `prepare` runs first on every process (the near null space; it
    // may choose BDDC) and gives the preconditioner's own matrix or null.
    void SetUp(Mat a, PetscSetting& s, const std::function<Mat(PetscSetting&)>& prepare);
    // One process's matrix, laid out in its rows: the solver's set-up.
    void SetUpOneProcess(std::chrono::steady_clock::time_point t0);
    void Finish(const PetscSetting& s, std::chrono::steady_clock::time_point t0);
    SolveFigures SolveVectors(Vec b, Vec x) const;

    const FreedomMap& map_;
    const Model* model_;
    const Log* log_;
    PetscSetting setting_;
    Layout layout_; // one process's rows of the equations
    bool iterative_ = true;
    std::unique_ptr<Impl> impl_;
    FactorInfo info_;
    mutable SolveFigures last_;
};

} // namespace modul
