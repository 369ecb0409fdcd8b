#pragma once
// The stiffness matrix unassembled, for balancing domain decomposition by
// constraints (PETSc's PCBDDC) on several processes: the store of a
// subdomain's matrix of the one assembly target (assembly_target.h).
//
// - Each process sums its own elements only (the ghosts are left to their
//   owners) in a matrix over the nodes they touch: its subdomain's matrix,
//   with `bs` rows a node as the assembled matrix has, in node-block rows
//   (`NodeRows`, distributed_matrix.h) of the pattern of the one pattern
//   builder (`NodeNeighbours`, solvers/assembly.h). PETSc's local matrix
//   holds of them the entries the elements couple (each element's free
//   freedoms of its node pairs, zeros included), the diagonal and the held
//   directions: BDDC reads the subdomain's graph from it, and a fixed
//   freedom joined to its neighbours by stored zeros left it no solution
//   (a plate's preconditioner gave no numbers). PETSc adds the subdomains'
//   matrices through the map of those nodes to the assembled matrix's rows
//   (MATIS); the interface nodes are those of several subdomains.
// - Rows of fixed freedoms hold 1 on the diagonal and nothing else.
// - A direction that none of the subdomain's elements stiffens at one of
//   its nodes (a hinge, a node of springs or trusses only, the normal of a
//   plane wall, or a node whose stiffening elements lie in the other
//   subdomains) would leave the subdomain's own factor singular: the store
//   holds it by a stiffness along it, the largest of that node's group in
//   the subdomain or, where none of its elements works the group, in the
//   assembled matrix. The matrix is then the preconditioner's only, never
//   the operator: the Krylov solver multiplies by the assembled matrix.

#include "solvers/distributed_matrix.h"

namespace modul {

struct SubdomainFigures {
    long long elements = 0; // this process's own
    long long nodes = 0;    // of its subdomain
    long long held = 0;     // directions held in its subdomain
    double seconds = 0;
};

class SubdomainMatrix final : public AssemblyTarget {
  public:
    // Called by every process, from what `assembled` (the matrix of the same
    // rows, its held directions added) was assembled from.
    explicit SubdomainMatrix(const DistributedStiffness& assembled);
    SubdomainMatrix(const SubdomainMatrix&) = delete;
    SubdomainMatrix& operator=(const SubdomainMatrix&) = delete;

    // The unassembled matrix (MATIS), using this store's rows in place.
    Mat Matrix() const { return a_.m; }
    const SubdomainFigures& Figures() const { return figures_; }
    void AddPart(const ElementFreedoms& f, const Eigen::Ref<const Eigen::MatrixXd>& ke, const double* fe,
                 int part, int parts) override;
    int Parts(size_t, int threads) const override { return threads; }

  private:
    NodeRows values_;
    // The local matrix's own rows: the entries the elements couple.
    std::vector<PetscInt> ri_, rj_;
    std::vector<PetscScalar> rv_;
    // Destroyed before the rows they use in place.
    MatHolder local_, a_;
    SubdomainFigures figures_;
};

} // namespace modul
