/*
 * Wraps the linear solver for matrices of K's pattern. Each factorisation goes through a solver
 * made for the model's freedom map or handed in, then its figures are copied into the stage times.
 * The forecast numbers the freedoms itself, so it needs only the model, not an assembled one.
 */
#include "analyses/factorize.h"

#include "base/messages.h"
#include "solvers/linear_solver.h"

#include <utility>

namespace modul {

FactorForecast ForecastFactor(const Model& m) {
    Diagnostics diag;
    Log log;
    log.Silence(true);
    const ElementContext ctx{m, &diag};
    const FreedomMap map = NumberFreedoms(ctx, log);
    FactorForecast f;
    f.equations = map.equations;
    if (map.equations == 0) return f;
    // Only the pattern is built, no stiffness; a model without equations has already returned
    // zeros.
    const SparseMatrix k = Pattern(m, map);
    const FactorInfo forecast = MakeSolver(MatrixKind::Symmetric, map)->Forecast(k);
    f.bytes = forecast.predictedBytes;
    f.flops = forecast.flops;
    return f;
}

std::unique_ptr<LinearSolver> Factorize(const AssembledModel& a, const SparseMatrix& matrix,
                                        StageTimes& times) {
    std::unique_ptr<LinearSolver> factor = MakeSolver(MatrixKind::Symmetric, a.map);
    Factorize(*factor, matrix, times);
    return factor;
}

namespace {

void KeepFactorTimes(const LinearSolver& factor, StageTimes& times) {
    // Assigned, not added: a second factorisation with the same times replaces the first one's
    // figures.
    times.order = factor.Info().analyseSeconds;
    times.factorize = factor.Info().numericSeconds;
    times.ordering = factor.Info().ordering;
    times.flops = factor.Info().flops;
    times.factorBytes = factor.Info().factorBytes;
}

} // namespace

void Factorize(LinearSolver& factor, const SparseMatrix& matrix, StageTimes& times) {
    factor.Factorize(matrix);
    KeepFactorTimes(factor, times);
}

void FactorizeTaking(LinearSolver& factor, SparseMatrix&& matrix, StageTimes& times) {
    factor.FactorizeTaking(std::move(matrix));
    KeepFactorTimes(factor, times);
}

} // namespace modul
