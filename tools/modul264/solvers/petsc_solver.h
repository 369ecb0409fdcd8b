#pragma once
// PETSc's solvers of the linear statics: conjugate gradients or minimal
// residuals with algebraic multigrid (GAMG; on several processes BDDC when
// PETSC_OPTIONS ask for it), and MUMPS's Cholesky factor.
//
// - `PetscEquations` solves over a matrix PETSc holds by rows on the
//   processes of a run: the shares' statics (distributed_statics.h) use it
//   over the rows each process assembled itself.
// - On one process the same solvers stand behind the module's one solver
//   interface (`MakeSolver`, linear_solver.h) and take the matrix of the one
//   global assembly: its upper triangle is laid out in PETSc's rows, a node's
//   freedoms side by side (6 a node, or 3 when no node turns; a fixed
//   freedom's row holds 1 on the diagonal), which the multigrid aggregates
//   by node.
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

// Owners of PETSc objects, destroyed with the scope.
struct MatHolder {
    Mat m = nullptr;
    MatHolder() = default;
    MatHolder(const MatHolder&) = delete;
    MatHolder& operator=(const MatHolder&) = delete;
    ~MatHolder() {
        if (m) MatDestroy(&m);
    }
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

class PetscEquations {
  public:
    PetscEquations();
    PetscEquations(const PetscEquations&) = delete;
    PetscEquations& operator=(const PetscEquations&) = delete;
    ~PetscEquations();

    // Sets up the solver of `a` (kept by the caller while this solves): a
    // direct one (MUMPS's factor, when its forecast fits the machines' free
    // memory; else conjugate gradients to 1e-10, `s` and the log saying so)
    // or an iterative one, for which `prepare` runs first on every process
    // (the near null space; it may choose BDDC) and gives the
    // preconditioner's own matrix (BDDC's, taken over) or null. The log
    // names the solver and the processes.
    void SetUp(Mat a, PetscSetting& s, const Log& say, const std::function<Mat(PetscSetting&)>& prepare = {});
    // Solves a x = b from zero; a solve that failed is refused.
    SolveFigures Solve(Vec b, Vec x);
    // "MUMPS", "GAMG", "BDDC" or the preconditioner PETSC_OPTIONS chose.
    const std::string& Method() const { return method_; }

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string method_;
};

// The same solvers on one process behind the one solver interface
// (`MakeSolver` gives them).
std::unique_ptr<LinearSolver> MakePetscSolver(const FreedomMap& map, const SolverRequest& request);

} // namespace modul
