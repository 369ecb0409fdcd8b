/*
 * Holds the solver interface's shared defaults, two file-local direct solvers over CHOLMOD and
 * UMFPACK, and the factory that picks between them and PETSc's. A caller builds a request, gets a
 * solver for its kind of matrix, factorises, then solves as often as needed. The success counter
 * in the base class also tells the Cholesky solver whether an analysis already exists to be
 * reused.
 */
#include "solvers/linear_solver.h"

#include "base/messages.h"
#include "solvers/petsc_solver.h"
#include "solvers/unsymmetric_solver.h"

#include <chrono>

namespace modul {

void LinearSolver::FactorizeRows(const DistributedStiffness&) {
    throw ModuleError(CodeInternal, "Ten rozwiązywacz nie przyjmuje wierszy macierzy procesów",
                      "This solver does not take the processes' rows of a matrix");
}

// Solves column by column through the virtual two-pointer Solve, so a backend without a block
// solve of its own still works. The result goes through x because that call takes separate input
// and output arrays.
void LinearSolver::Solve(Eigen::MatrixXd& b) const {
    Eigen::VectorXd x(b.rows());
    for (Eigen::Index c = 0; c < b.cols(); ++c) {
        Solve(b.col(c).data(), x.data());
        b.col(c) = x;
    }
}

namespace {

// CHOLMOD's supernodal Cholesky factor of the upper triangle.
class CholeskySolver final : public LinearSolver {
  public:
    explicit CholeskySolver(const FreedomMap& map) : map_(map) {}
    MatrixKind Kind() const override { return MatrixKind::Symmetric; }
    void Factorize(const SparseMatrix& k) override {
        const auto describe = [this](int64_t eq) { return Describe(map_, eq); };
        // The count rises only after success, so a first factorisation that throws is followed by
        // another full one, ordering included.
        if (factorisations_ == 0)
            factor_.Factorize(k, describe, NodeBlocks(map_));
        else
            factor_.Refactorize(k, describe);
        ++factorisations_;
    }
    void Solve(const double* b, double* x) const override { factor_.Solve(b, x); }
    void Solve(Eigen::MatrixXd& b) const override { factor_.Solve(b); }
    FactorInfo Info() const override { return factor_.Info(); }
    // The ordering and the analysis alone: the factorisation that may
    // follow orders the matrix it is given again.
    FactorInfo Forecast(const SparseMatrix& k) override {
        // The count stays as it was, so a Factorize after a forecast on a new solver still takes
        // the full path.
        factor_.Analyse(k, NodeBlocks(map_));
        return factor_.Info();
    }

  private:
    // Held by reference: the map must outlive the solver.
    const FreedomMap& map_;
    StiffnessFactor factor_;
};

// UMFPACK's LU factor of both triangles.
class LuSolver final : public LinearSolver {
  public:
    MatrixKind Kind() const override { return MatrixKind::General; }
    void Factorize(const SparseMatrix& k) override {
        const auto t0 = std::chrono::steady_clock::now();
        // A refusal leaves the earlier time and count unchanged.
        if (!factor_.Factorize(k))
            throw ModuleError(CodeMechanism, "Macierz styczna jest osobliwa (rozkład LU)",
                              "The tangent matrix is singular (LU factorisation)");
        info_.numericSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ++factorisations_;
    }
    void Solve(const double* b, double* x) const override { factor_.Solve(b, x); }
    FactorInfo Info() const override { return info_; }

  private:
    UnsymmetricFactor factor_;
    FactorInfo info_;
};

} // namespace

SolverRequest StaticsRequest(const RunParameters& p, SolverMethod direct, const Model* model,
                             const Log& log) {
    SolverRequest r;
    r.method = p.Solver() == 3   ? SolverMethod::ConjugateGradients
               : p.Solver() == 4 ? SolverMethod::MinimalResiduals
                                 : direct;
    r.residual = p.SolverNorm();
    r.iterations = p.SolverIterations();
    r.model = model;
    // Only addresses are kept, so the log and the model must outlive the request and a PETSc
    // solver made from it.
    r.log = &log;
    return r;
}

std::unique_ptr<LinearSolver> MakeSolver(MatrixKind kind, const FreedomMap& map,
                                         const SolverRequest& request) {
    // Tested first, so a general matrix gets LU even when the request names conjugate gradients.
    if (kind == MatrixKind::General) return std::make_unique<LuSolver>();
    if (request.method != SolverMethod::Cholesky) return std::make_unique<PetscEquations>(map, request);
    return std::make_unique<CholeskySolver>(map);
}

} // namespace modul
