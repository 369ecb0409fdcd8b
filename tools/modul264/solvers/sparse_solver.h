#pragma once
// The sparse Cholesky factor of the stiffness matrix (CHOLMOD through
// Eigen's CholmodSupport), with the checks that turn a singular or
// indefinite matrix into a refusal naming a node and a direction.

#include "solvers/assembly.h"

#include <Eigen/Dense>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace modul {

struct FactorInfo {
    double factorNonzeros = 0; // entries of L
    double factorBytes = 0;
    double flops = 0;          // of the numeric factorisation
    double analyseSeconds = 0; // fill-reducing ordering and symbolic analysis
    double numericSeconds = 0;
    double predictedBytes = 0; // the factor and its workspace, known after the analysis
    std::string ordering;      // the ordering chosen, for the log
};

// The memory the factor may take, in bytes; 0 (the start) takes the room
// the system and the process's limits leave (AvailableMemory). A factor predicted larger is refused (code 10)
// before it is computed.
void SetFactorMemoryLimit(double bytes);

class StiffnessFactor {
  public:
    StiffnessFactor();
    ~StiffnessFactor();
    // Factorises K (upper triangle). `describe` turns an equation number into
    // "node n, direction d" texts (Polish, English) for the refusal.
    // `blockStart` (optional, ascending, ending with K's size) groups the
    // equations of one node: the fill-reducing ordering is then found on the
    // graph of nodes, several times smaller than that of the equations, and
    // keeps each node's equations together.
    void Factorize(const SparseMatrix& k,
                   const std::function<std::pair<std::string, std::string>(int64_t)>& describe,
                   const std::vector<Index>& blockStart = {});
    // Factorises a matrix of the pattern factorised before, keeping its
    // ordering and symbolic analysis (the tangents of a Newton iteration).
    void Refactorize(const SparseMatrix& k,
                     const std::function<std::pair<std::string, std::string>(int64_t)>& describe);
    // The ordering and symbolic analysis alone (Factorize does it first):
    // fills the ordering, its time, the operations and the predicted memory.
    void Analyse(const SparseMatrix& k, const std::vector<Index>& blockStart = {});
    // Solves K X = B for every column of B in place.
    void Solve(Eigen::MatrixXd& b) const;
    void Solve(const double* in, double* out) const;
    FactorInfo Info() const { return info_; }

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    FactorInfo info_;
};

} // namespace modul
