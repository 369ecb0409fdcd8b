// The one solver interface: each backend (CHOLMOD, UMFPACK, and PETSc's
// conjugate gradients, minimal residuals and MUMPS) solves against a dense
// reference,
// keeps solving when a second matrix of the same pattern is factorised (and
// handed over, which PETSc's solvers free), and
// refuses a singular matrix with code 7 (naming the node and direction where
// it can tell).

#include "base/messages.h"
#include "solvers/assembly.h"
#include "solvers/linear_solver.h"

#include <Eigen/Dense>
#include <gtest/gtest.h>

#include <utility>

namespace {

// Three equations: node 1 directions X and Y, node 2 direction X.
modul::FreedomMap ThreeEquations() {
    modul::FreedomMap map;
    map.equations = 3;
    map.equation.assign(12, -1);
    map.equation[0] = 0;
    map.equation[1] = 1;
    map.equation[6] = 2;
    map.owner = {0, 1, 6};
    return map;
}

modul::SparseMatrix Sparse(const Eigen::Matrix3d& d) {
    modul::SparseMatrix k(3, 3);
    k = d.sparseView();
    k.makeCompressed();
    return k;
}

TEST(LinearSolver, EachKindSolvesAndRefactorisesAgainstADenseSolve) {
    const modul::FreedomMap map = ThreeEquations();
    Eigen::Matrix3d sym;
    sym << 4, -1, 0, -1, 4, -1, 0, -1, 3;
    Eigen::Matrix3d gen;
    gen << 4, -2, 0, -1, 5, -1, 1, -1, 3; // a non-associated flow's kind of tangent
    const Eigen::Vector3d b(1, -2, 0.5);
    struct Case {
        modul::MatrixKind kind;
        Eigen::Matrix3d first, second;
        bool upper;
    };
    using modul::SolverMethod;
    const Case cases[] = {{modul::MatrixKind::Symmetric, sym, 2 * sym, true},
                          {modul::MatrixKind::General, gen, gen + Eigen::Matrix3d::Identity(), false}};
    for (const SolverMethod method : {SolverMethod::Cholesky, SolverMethod::ConjugateGradients,
                                      SolverMethod::MinimalResiduals, SolverMethod::Mumps})
        for (const Case& c : cases) {
            if (method != SolverMethod::Cholesky && c.kind == modul::MatrixKind::General) continue;
            SCOPED_TRACE(static_cast<int>(method));
            modul::SolverRequest request;
            request.method = method;
            request.residual = 1e-15;
            auto solver = modul::MakeSolver(c.kind, map, request);
            EXPECT_EQ(solver->Iterative(),
                      method == SolverMethod::ConjugateGradients || method == SolverMethod::MinimalResiduals);
            EXPECT_EQ(solver->Kind(), c.kind);
            for (const Eigen::Matrix3d* d : {&c.first, &c.second}) {
                const Eigen::Matrix3d stored =
                    c.upper ? Eigen::Matrix3d(d->triangularView<Eigen::Upper>()) : *d;
                if (d == &c.first) {
                    solver->Factorize(Sparse(stored));
                } else {
                    // Handed over: PETSc's solvers free it once laid out in
                    // their own rows (its storage given back, not only
                    // emptied); the others leave it.
                    modul::SparseMatrix handed = Sparse(stored);
                    solver->FactorizeTaking(std::move(handed));
                    EXPECT_EQ(handed.nonZeros() == 0, method != SolverMethod::Cholesky);
                    EXPECT_EQ(handed.data().allocatedSize() == 0, method != SolverMethod::Cholesky);
                }
                Eigen::Vector3d x;
                solver->Solve(b.data(), x.data());
                const Eigen::Vector3d reference = d->fullPivLu().solve(b);
                EXPECT_LT((x - reference).norm(), 1e-12 * reference.norm());
                Eigen::MatrixXd columns(3, 2);
                columns << b, 2 * b;
                solver->Solve(columns);
                EXPECT_LT((columns.col(1) - 2 * reference).norm(), 1e-12 * reference.norm());
            }
            EXPECT_EQ(solver->Factorisations(), 2);
        }
}

TEST(LinearSolver, ASingularMatrixIsRefusedAsAMechanism) {
    const modul::FreedomMap map = ThreeEquations();
    Eigen::Matrix3d d;
    d << 1, 0, 0, 0, 1, 1, 0, 1, 1; // node 1 Y and node 2 X move together freely
    for (const auto kind : {modul::MatrixKind::Symmetric, modul::MatrixKind::General}) {
        auto solver = modul::MakeSolver(kind, map);
        const Eigen::Matrix3d stored =
            kind == modul::MatrixKind::Symmetric ? Eigen::Matrix3d(d.triangularView<Eigen::Upper>()) : d;
        try {
            solver->Factorize(Sparse(stored));
            ADD_FAILURE() << "a singular matrix was factorised";
        } catch (const modul::ModuleError& e) {
            EXPECT_EQ(e.Code(), modul::CodeMechanism);
            if (kind == modul::MatrixKind::Symmetric) {
                const std::string en = e.Text(1);
                EXPECT_TRUE(en.find("node 1 in direction Y") != std::string::npos ||
                            en.find("node 2 in direction X") != std::string::npos)
                    << en;
            }
        }
    }
}

// A factor solves after the matrix it was given is freed (UMFPACK refines
// each solution against the matrix: it read the freed one, which crashed
// once PETSc had run in the same process and changed what the heap held).
TEST(LinearSolver, DirectSolversSolveAfterTheirMatrixIsFreedOncePetscHasRun) {
    const modul::FreedomMap map = ThreeEquations();
    Eigen::Matrix3d sym;
    sym << 4, -1, 0, -1, 4, -1, 0, -1, 3;
    Eigen::Matrix3d gen;
    gen << 4, -2, 0, -1, 5, -1, 1, -1, 3;
    const Eigen::Vector3d b(1, -2, 0.5);
    using modul::SolverMethod;
    for (const SolverMethod method : {SolverMethod::ConjugateGradients, SolverMethod::Mumps}) {
        modul::SolverRequest request;
        request.method = method;
        auto petsc = modul::MakeSolver(modul::MatrixKind::Symmetric, map, request);
        petsc->Factorize(Sparse(Eigen::Matrix3d(sym.triangularView<Eigen::Upper>())));
        Eigen::Vector3d x;
        petsc->Solve(b.data(), x.data());
    }
    struct Case {
        modul::MatrixKind kind;
        Eigen::Matrix3d stored, whole;
    };
    const Case cases[] = {
        {modul::MatrixKind::General, gen, gen},
        {modul::MatrixKind::Symmetric, Eigen::Matrix3d(sym.triangularView<Eigen::Upper>()), sym}};
    for (const Case& c : cases) {
        auto solver = modul::MakeSolver(c.kind, map);
        solver->Factorize(Sparse(c.stored));
        Eigen::Vector3d x;
        solver->Solve(b.data(), x.data());
        const Eigen::Vector3d reference = c.whole.fullPivLu().solve(b);
        EXPECT_LT((x - reference).norm(), 1e-12 * reference.norm());
    }
}

} // namespace
