#pragma once
// The mass matrix of the assembled model.

#include "analyses/assembled_model.h"

namespace modul {

// The mass matrix of K's pattern: the elements' lumped (diagonal) or
// consistent mass plus the point masses of the mass schemes, none along the
// held directions. Refuses a negative point mass and a model without mass
// (code 6). The element objects are those the numbering built unless
// others are given (a nonlinear run's).
SparseMatrix AssembleMassMatrix(const AssembledModel& a, bool lumped, const ElementList* elements = nullptr);

} // namespace modul
