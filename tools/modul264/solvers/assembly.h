#pragma once
// Numbering of the free freedoms, and assembly of the stiffness and mass
// matrices (upper triangle, compressed columns) from the element objects.

#include "base/model.h"
#include "elements/element.h"

#include <Eigen/SparseCore>
#include <SuiteSparse_config.h>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace modul {

using Index = SuiteSparse_long;
using SparseMatrix = Eigen::SparseMatrix<double, Eigen::ColMajor, Index>;

class Log;

// The freedoms of the model and where each element's freedoms go, with
// the element objects whose freedoms were numbered (shared by the copies).
struct FreedomMap {
    int equations = 0;
    std::vector<int64_t> equation; // 6 per node: equation number, -1 when fixed
    std::vector<int64_t> owner;    // per equation: 6 (node - 1) + freedom
    // Per element: its freedom nodes (offsets into nodes) and freedoms per node.
    std::vector<uint32_t> elementStart; // elementCount + 1
    std::vector<int32_t> nodes;
    std::vector<uint8_t> dofs;
    std::shared_ptr<const ElementList> elements;

    const Element& ElementObject(int e) const { return *(*elements)[static_cast<size_t>(e - 1)]; }
    int64_t Equation(int node, int dof) const { return equation[6 * static_cast<size_t>(node - 1) + dof]; }
};

// Builds the linear object of every element (throws ModuleError for an
// unsupported type or bad data), numbers the free freedoms that an element works and reports the
// free ones that none works (fixed, and named in the log; refused when a
// load acts there).
FreedomMap NumberFreedoms(const ElementContext& c, const Log& log);

// Each node's elements (those that have it among their freedom nodes).
struct Adjacency {
    std::vector<int64_t> start; // node n's elements at [start[n], start[n + 1])
    std::vector<int32_t> element;
};
Adjacency NodeElements(const Model& m, const FreedomMap& map);

// The block pattern of a matrix over nodes, built by `NodeNeighbours` for
// every matrix of the module: the upper triangle on one process
// (`Pattern`), the rows of a process's nodes over several (with the other
// processes' nodes as columns: the ghosts) and a subdomain's own matrix.
struct NodePattern {
    std::vector<int64_t> start;   // the i-th row node's columns at [start[i], start[i + 1])
    std::vector<int32_t> columns; // ascending in each row
};

// For each node n of `rows`, in their order: the distinct columns
// `column[b]` of the nodes b that n shares an element with, n itself
// included (the diagonal block of a node no element works, which a row of
// fixed freedoms needs). `column` null: the node numbers themselves.
// `take` (by element - 1; null: all) keeps only the elements it marks. The
// rows are shared out over `threads` threads by ranges.
NodePattern NodeNeighbours(const FreedomMap& map, const Adjacency& adj, const std::vector<int>& rows,
                           const std::vector<int32_t>* column, const std::vector<char>* take, int threads);

// Calls fixed(i, d) for each fixed freedom d < bs of node nodes[i]: the rows
// a matrix over nodes holds as the identity (1 on the diagonal, nothing
// else), so that a node's block keeps its size.
template <class F>
void ForFixedFreedoms(const FreedomMap& map, const std::vector<int>& nodes, int bs, F fixed) {
    for (size_t i = 0; i < nodes.size(); ++i)
        for (int d = 0; d < bs; ++d)
            if (map.Equation(nodes[i], d) < 0) fixed(i, d);
}

// The upper-triangle pattern of the coupled freedoms.
SparseMatrix Pattern(const Model& m, const FreedomMap& map);

// Adds v at row i, column j of a matrix of its pattern (a pair outside the
// pattern is left out): a matrix added to another of the same pattern.
inline void AddEntry(SparseMatrix& k, Index i, Index j, double v) {
    const Index* inner = k.innerIndexPtr();
    const Index* b = inner + k.outerIndexPtr()[j];
    const Index* en = inner + k.outerIndexPtr()[j + 1];
    const Index* p = std::lower_bound(b, en, i);
    if (p != en && *p == i) k.valuePtr()[p - inner] += v;
}

// The equations of element e's freedoms in the element's order (-1: fixed).
void ElementEquations(const FreedomMap& map, int e, std::vector<int64_t>& eq);

// The loads of a load case at the equations: the one load vector of the
// module, on one process and on the shares. The scheme's nodal loads at the
// nodes `nodes` (null: every node) unless the case is thermal, then the
// elements' equivalent loads (temperatures in a thermal case, the
// prescribed displacements of support springs in any) of the elements
// `take` marks (by element - 1; null: all). Each value not zero goes to
// add(equation, value), in that order.
void CaseLoads(const ElementContext& c, const FreedomMap& map, const LoadCase& lc,
               const std::vector<int>* nodes, const std::vector<char>* take,
               const std::function<void(int64_t, double)>& add);

// The one assembly loop of the module, over the elements a process owns:
// compute(k) for each k < count (the caller's k-th element, its answers
// kept where the caller keeps them) on `threads` threads, in batches of
// `batch` (chunks of `chunk` taken in turn: on a busy machine a thread that
// waits for its core leaves its share to the others); after each batch
// add(from, n) puts the answers of [from, from + n) into the caller's
// target (assembly_target.h: one process's upper matrix and forces,
// PETSc's rows of a process, a subdomain's matrix), on this thread or on
// threads of its own.
// A failure is thrown as in order: that of the lowest k.
void ElementLoop(size_t count, int threads, const std::function<void(size_t k)>& compute,
                 const std::function<void(size_t from, size_t n)>& add, size_t batch = 4096,
                 size_t chunk = 64);

// An element's matrix, computed into ke (the one loop's answers for the
// assembly into a target, assembly_target.h).
using ElementMatrix = std::function<void(int element, Eigen::MatrixXd& ke)>;

// The full matrix (both triangles) of a symmetric matrix stored by its upper
// triangle: the pattern a non-symmetric tangent is assembled into.
SparseMatrix FullOfUpper(const SparseMatrix& upper);

// Adds the initial stiffness (or the mass) of the element objects into a
// matrix of that pattern (the upper triangle, `Pattern`) through the one
// target (`EquationMatrix`, assembly_target.h): the element matrices on
// threads, added by ranges of columns, each entry summed in the order of
// the elements (the same sums as one thread's).
void AssembleStiffness(const ElementList& elements, const FreedomMap& map, SparseMatrix& k);
void AssembleMass(const ElementList& elements, const FreedomMap& map, bool lumped, SparseMatrix& m);

// "node n in direction d" for an equation, in Polish and English.
std::pair<std::string, std::string> Describe(const FreedomMap& map, int64_t eq);

// The equations are numbered node by node: the start of each node's run of
// equations, ending with their count (the blocks of the fill-reducing
// ordering).
std::vector<Index> NodeBlocks(const FreedomMap& map);

// Element results need the element's displacements gathered from the
// solution (fixed freedoms 0).
void GatherElement(const FreedomMap& map, int element, const double* solution, Eigen::VectorXd& u);

} // namespace modul
