#pragma once
// The LU factor of a non-symmetric sparse matrix (UMFPACK through Eigen's
// UmfPackSupport): the tangent of a non-associated plastic flow, factorised
// as it is so that Newton-Raphson keeps its quadratic convergence.

#include "solvers/assembly.h"

#include <memory>

namespace modul {

class UnsymmetricFactor {
  public:
    UnsymmetricFactor();
    ~UnsymmetricFactor();
    // Factorises K (both triangles stored); the ordering and symbolic
    // analysis are kept for the next matrix of the same pattern. False when
    // K is singular or its factorisation fails. K is copied: the caller may
    // free or change it before solving.
    bool Factorize(const SparseMatrix& k);
    // Solves K x = b (n values each).
    void Solve(const double* b, double* x) const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace modul
