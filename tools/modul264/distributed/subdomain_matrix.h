#pragma once
// The stiffness matrix unassembled, for balancing domain decomposition by
// constraints (PETSc's PCBDDC) on several processes.
//
// - Each process sums its own elements only (the ghosts are left to their
//   owners) in a matrix over the nodes they touch: its subdomain's matrix,
//   with `bs` rows a node as the assembled matrix has, its pattern by the
//   one pattern builder (`NodeNeighbours`, solvers/assembly.h). PETSc adds the
//   subdomains' matrices through the map of those nodes to the assembled
//   matrix's rows (MATIS); the interface nodes are those of several
//   subdomains.
// - Rows of fixed freedoms hold 1 on the diagonal and nothing else.
// - A direction that none of the subdomain's elements stiffens at one of
//   its nodes (a hinge, a node of springs or trusses only, the normal of a
//   plane wall, or a node whose stiffening elements lie in the other
//   subdomains) would leave the subdomain's own factor singular: it is held
//   by a stiffness along it, the largest of that node's group in the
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

// Called by every process; `assembled` is the matrix of the same rows (its
// diagonal gives the held directions their stiffness). The caller destroys
// the matrix returned.
Mat SubdomainStiffness(const ElementContext& c, const FreedomMap& map, const Layout& l, const Adjacency& adj,
                       Mat assembled, SubdomainFigures& figures);

} // namespace modul
