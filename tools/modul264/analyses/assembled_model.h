#pragma once
// The model as every analysis on one process starts from it: its freedoms
// numbered and its stiffness assembled, and the product with a matrix of
// that pattern.

#include "analyses/stage_times.h"
#include "base/model.h"
#include "solvers/assembly.h"
#include "solvers/unstiffened.h"

#include <vector>

namespace modul {

class Log;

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

// y = A x for a symmetric matrix held as its upper triangle.
void SymmetricProduct(const SparseMatrix& a, const double* x, double* y);

} // namespace modul
