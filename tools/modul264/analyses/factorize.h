#pragma once
// Factorising a matrix of the assembled model's pattern, with the stage
// times it takes, and the forecast of a factor's size before it is computed.

#include "analyses/assembled_model.h"

#include <memory>

namespace modul {

class LinearSolver;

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

// The factor's size and cost as the ordering predicts them, without
// computing it (for choosing a model size that fits the memory).
struct FactorForecast {
    long equations = 0;
    double bytes = 0, flops = 0;
};
FactorForecast ForecastFactor(const Model& m);

} // namespace modul
