// Linear statics, whatever the solver: the model assembled once, its matrix
// factorised (or, for an iterative solver, its preconditioner set up) by the
// solver the run asks for (`MakeSolver`), one solution a load scheme
// (masses give zero results; temperatures act through the elements),
// written as one result set each. On several processes each process
// computes its share instead (distributed/distributed_model.h).

#include "analyses/analysis.h"
#include "analyses/case_loads.h"
#include "analyses/factorize.h"
#include "base/messages.h"
#include "base/text_format.h"
#include "elements/nonlinear_model.h"
#include "io/results_writer.h"
#include "solvers/linear_solver.h"

#include <chrono>
#include <cstdio>
#include <malloc.h>
#include <utility>

namespace modul {

namespace {

// The schemes' solutions: the direct factor solves them all at once, an
// iterative solver one by one (the log giving each one's iterations and
// the relative residual reached).
void Solutions(const AssembledModel& a, const LinearSolver& solver, const Log& log, StageTimes& times,
               Eigen::MatrixXd& x, std::vector<LoadCase>& cases) {
    const Model& m = a.model;
    const auto t0 = std::chrono::steady_clock::now();
    const Eigen::Index neq = a.map.equations;
    const int sets = m.schemeCount;
    x = Eigen::MatrixXd::Zero(neq, sets);
    for (int s = 0; s < sets; ++s) {
        const LoadScheme& sc = m.schemes[static_cast<size_t>(s)];
        LoadCase lc;
        lc.scheme = &sc;
        if (sc.code == SchemeMasses) {
            log.Line("Schemat " + std::to_string(sc.number) + " to masy: jego wyniki w statyce są zerowe",
                     "Scheme " + std::to_string(sc.number) + " holds masses: its statics results are zero");
            cases.push_back(lc);
            continue;
        }
        lc.thermal = sc.code == SchemeTemperature;
        lc.penalty = true;
        cases.push_back(lc);
        AddCaseLoads(a, lc, x.col(s).data());
    }
    if (!solver.Iterative()) {
        solver.Solve(x);
    } else {
        Eigen::VectorXd column(neq);
        for (int s = 0; s < sets; ++s) {
            const LoadScheme& sc = m.schemes[static_cast<size_t>(s)];
            if (sc.code == SchemeMasses) continue;
            solver.Solve(x.col(s).data(), column.data());
            x.col(s) = column;
            const SolveFigures f = solver.LastSolve();
            log.Line("Schemat " + std::to_string(sc.number) + ": iteracji " + std::to_string(f.iterations) +
                         ", residuum względne " + CommaNumber(f.residual, "%.3g"),
                     "Scheme " + std::to_string(sc.number) + ": " + std::to_string(f.iterations) +
                         " iterations, relative residual " + Number(f.residual, "%.3g"));
        }
    }
    for (int s = 0; s < sets; ++s)
        if (m.schemes[static_cast<size_t>(s)].code == SchemeMasses) x.col(s).setZero();
    times.solve = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void Write(const Model& m, const FreedomMap& map, const Eigen::MatrixXd& x,
           const std::vector<LoadCase>& cases, ResultsWriter& out) {
    const int sets = m.schemeCount;
    ResultsHead head;
    head.title = "STATYKA LINIOWA / LINEAR STATICS";
    head.sets = sets;
    for (const LoadScheme& sc : m.schemes)
        head.loads.push_back({sc.number, sc.category, sc.name, SchemeLoads(sc)});
    out.Begin(head, &map);
    for (int s = 0; s < sets; ++s)
        out.Set(x.col(s).data(), nullptr, nullptr, cases[static_cast<size_t>(s)]);
}

} // namespace

void SolveStatics(const Model& m, const RunParameters& p, Diagnostics& diag, const Log& log,
                  StageTimes& times, ResultsWriter& out) {
    OnOneProcess(log);
    LogLinearStandIns(m, log);
    AssembledModel a = Assemble(m, diag, log, times);
    std::unique_ptr<LinearSolver> solver =
        MakeSolver(MatrixKind::Symmetric, a.map, StaticsRequest(p, SolverMethod::Cholesky, &m, log));
    // An iterative solver holds the matrix in its own rows: the assembled
    // one is handed over, and freed once laid out there, before the
    // preconditioner's set-up (which takes the run's peak memory).
    if (solver->Iterative())
        FactorizeTaking(*solver, std::move(a.k), times);
    else
        Factorize(*solver, a.k, times);
    if (solver->Iterative()) SparseMatrix().swap(a.k); // a direct solve that fell back to iterations
    Eigen::MatrixXd x;
    std::vector<LoadCase> cases;
    Solutions(a, *solver, log, times, x, cases);
    // The writing needs the solutions alone: the matrix, the factor or the
    // multigrid are given back (to the system, not only to the allocator)
    // first, so that the element results computed on threads do not stand
    // on top of them (the 200 x 200 shell plate with conjugate gradients:
    // 452 MB at the writing before, above the set-up's 410 MB).
    solver.reset();
    SparseMatrix().swap(a.k);
    malloc_trim(0);
    Write(m, a.map, x, cases, out);
}

} // namespace modul
