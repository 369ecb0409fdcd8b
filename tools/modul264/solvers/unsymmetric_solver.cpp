#include "solvers/unsymmetric_solver.h"

#include <Eigen/UmfPackSupport>

namespace modul {

struct UnsymmetricFactor::Impl {
    // UMFPACK's solve refines each solution against the matrix itself, and
    // Eigen's UmfPackLU keeps only a reference to the matrix it factorised:
    // the factor keeps its own copy, so a solve never reads a matrix its
    // caller has since freed or changed.
    SparseMatrix k;
    Eigen::UmfPackLU<SparseMatrix> lu;
    Index rows = -1, nonZeros = -1;
};

UnsymmetricFactor::UnsymmetricFactor() : impl_(std::make_unique<Impl>()) {}
UnsymmetricFactor::~UnsymmetricFactor() = default;

bool UnsymmetricFactor::Factorize(const SparseMatrix& matrix) {
    Impl& m = *impl_;
    m.k = matrix;
    m.k.makeCompressed();
    const SparseMatrix& k = m.k;
    if (m.rows != k.rows() || m.nonZeros != k.nonZeros()) {
        m.lu.analyzePattern(k);
        if (m.lu.info() != Eigen::Success) return false;
        m.rows = k.rows();
        m.nonZeros = k.nonZeros();
    }
    m.lu.factorize(k);
    if (m.lu.info() != Eigen::Success) {
        m.rows = -1; // analyse again next time
        return false;
    }
    // UMFPACK's warning of a singular matrix is not a success either.
    return true;
}

void UnsymmetricFactor::Solve(const double* b, double* x) const {
    const Eigen::Index n = impl_->rows;
    const Eigen::Map<const Eigen::VectorXd> in(b, n);
    Eigen::Map<Eigen::VectorXd> out(x, n);
    out = impl_->lu.solve(in);
}

} // namespace modul
