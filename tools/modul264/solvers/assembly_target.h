#pragma once
// The one assembly target: every element matrix of the module goes into a
// store through `AssemblyTarget::Add` (equations, matrix, forces) and the
// one scatter behind it (`Scatter`), and the store owns the directions held
// for want of stiffness at its nodes (found from its own blocks, held by
// the same scatter). The stores:
// - `EquationMatrix` (here): one process's matrix over the equations, its
//   upper triangle in compressed columns (the linear stiffness and mass,
//   the nonlinear engine's tangent with its forces), and both triangles
//   beside it for a tangent that is not symmetric;
// - `DistributedStiffness` (distributed_matrix.h): PETSc's rows of a
//   process's nodes on several processes;
// - `SubdomainMatrix` (subdomain_matrix.h): a process's own elements
//   unassembled over the nodes they touch, for balancing domain
//   decomposition.
// The one loop that computes the element matrices on threads and adds them
// is `ElementLoop` (assembly.h); `AssembleInto` runs it into a target.

#include "solvers/assembly.h"
#include "solvers/unstiffened.h"

#include <Eigen/Dense>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace modul {

class Log;

// An element's freedoms as the assembly takes them: its freedom nodes, the
// first `dofs` freedoms of each, and the equation of each freedom (-1:
// fixed), in the element's order (that of the rows and columns of its
// matrix).
struct ElementFreedoms {
    const int32_t* nodes = nullptr;
    int count = 0;
    int dofs = 0;
    const int64_t* equations = nullptr; // count * dofs
};

// Element e's freedoms in the map, its equations written into `eq`; or
// with its equations found before (`ElementEquations`).
ElementFreedoms FreedomsOf(const FreedomMap& map, int e, std::vector<int64_t>& eq);
ElementFreedoms FreedomsOf(const FreedomMap& map, int e, const int64_t* equations);

// Where a block of an element matrix lies in a store's values: the value
// of the row node's freedom d and the column node's freedom c is at
// column[c] + row[d]; a null column is none of this store's (or of the
// part being added).
struct BlockPlace {
    double* column[6];
    std::ptrdiff_t row[6];
};

// How a store keeps its values, for the one scatter.
class MatrixValues {
  public:
    virtual ~MatrixValues() = default;
    // The block of the element's nodes p (rows) and q (columns) within the
    // part `part` of `parts` (a range of columns or of row nodes, each
    // part's values its own, so that threads add one batch at once): false
    // when nothing of it lies there.
    virtual bool Place(const ElementFreedoms& f, int p, int q, int part, int parts, BlockPlace& b) = 0;
    // Only entries whose row equation is at most their column's (the upper
    // triangle of a symmetric matrix).
    bool upper = false;
    // Each entry the mean of itself and its mirror: the symmetric part of a
    // tangent that is not symmetric, in the upper triangle.
    bool symmetricPart = false;
};

// The one scatter of an element matrix: ke over the freedoms `f` added into
// the values of the part `part` of `parts` (fixed freedoms and entries of
// zero passed over). An empty ke adds nothing.
void Scatter(const ElementFreedoms& f, const Eigen::Ref<const Eigen::MatrixXd>& ke, MatrixValues& into,
             int part = 0, int parts = 1);

// The values of one process's matrix over the equations in compressed
// columns, of the pattern `Pattern` builds (its upper triangle) or
// `FullOfUpper` makes of it (both triangles): a node's equations follow
// one another in each column where they stand, so a block is found by one
// search a column.
class CompressedColumns final : public MatrixValues {
  public:
    explicit CompressedColumns(SparseMatrix& k, bool upperTriangle, bool symmetricPartOnly = false) : k_(k) {
        upper = upperTriangle;
        symmetricPart = symmetricPartOnly;
    }
    bool Place(const ElementFreedoms& f, int p, int q, int part, int parts, BlockPlace& b) override;

  private:
    SparseMatrix& k_;
};

// What decides the directions held at a store's nodes (beyond its blocks),
// each by node number.
struct HoldRules {
    // Only plane elements and springs work the node's translations (a
    // wall's normal is free within the rounding of its coordinates).
    const std::vector<char>* planeOnly = nullptr;
    // The node's translations move freely (held by their mass): not held.
    const std::vector<char>* freeNodes = nullptr;
    // The node's translations are held, a load along them judged on the
    // path (`UnstiffenedDirection::path`).
    const std::vector<char>* pathNodes = nullptr;
    // The stiffness of a group (translations or rotations) that nothing of
    // the store works at all, from its `count` free equations (0 or none:
    // 1, as FindAtNode takes it).
    std::function<double(int node, int count, const int64_t* equations)> emptyGroup;
};

class AssemblyTarget {
  public:
    virtual ~AssemblyTarget() = default;
    // Adds an element's matrix ke over its freedoms `f` (rows and columns
    // in the element's order; an empty ke adds none) and, where the store
    // keeps forces, its forces fe (null: none).
    void Add(const ElementFreedoms& f, const Eigen::Ref<const Eigen::MatrixXd>& ke,
             const double* fe = nullptr) {
        AddPart(f, ke, fe, 0, 1);
    }
    // The same into the part `part` of `parts` of the store only: threads
    // that add one batch each into their part write no value twice, and
    // every value sums the elements in their order.
    virtual void AddPart(const ElementFreedoms& f, const Eigen::Ref<const Eigen::MatrixXd>& ke,
                         const double* fe, int part, int parts) = 0;
    // The parts a batch of `count` element matrices is added in on
    // `threads` threads.
    virtual int Parts(size_t count, int threads) const = 0;
    // The directions held for want of stiffness (after `Hold`), each with
    // the stiffness that holds it.
    const std::vector<UnstiffenedDirection>& Held() const { return held_; }

  protected:
    // The directions at `nodes` that the store's values stiffen not at all
    // (each group of a node's free freedoms, from its diagonal block:
    // FindAtNode), with the stiffness that holds each.
    static std::vector<UnstiffenedDirection> FindUnstiffened(MatrixValues& values, const FreedomMap& map,
                                                             const std::vector<int>& nodes,
                                                             const HoldRules& rules);
    // Adds each direction's stiffness along it (of the path too, or not),
    // and, when x (over the equations) is given, its forces at x: the held
    // directions through the one scatter, as a node's matrix.
    void HoldAlong(const std::vector<UnstiffenedDirection>& dirs, const FreedomMap& map, bool path,
                   bool matrices, const double* x);

    std::vector<UnstiffenedDirection> held_;
};

// One process's matrix over the equations: the upper triangle `upper`
// (compressed columns, the pattern `Pattern` builds; with `symmetricPart`
// each entry the mean of itself and its mirror, as a tangent is factorised)
// and, for a tangent that is not symmetric, both triangles `full` beside
// it; with the forces the nonlinear engine adds (`Forces`). Added by
// ranges of columns on threads.
class EquationMatrix final : public AssemblyTarget {
  public:
    EquationMatrix(const FreedomMap& map, SparseMatrix& upper, bool symmetricPart = false,
                   SparseMatrix* full = nullptr);
    void AddPart(const ElementFreedoms& f, const Eigen::Ref<const Eigen::MatrixXd>& ke, const double* fe,
                 int part, int parts) override;
    int Parts(size_t count, int threads) const override { return count > 64 ? threads : 1; }
    // Where the forces go (over the equations), and the sum of their sizes
    // by equation (the scale of their round-off); null: nowhere.
    void Forces(Eigen::VectorXd* forces, Eigen::VectorXd* sizes) {
        forces_ = forces;
        sizes_ = sizes;
    }
    // Finds the directions no element stiffens in the assembled matrix,
    // refuses the run (code 7) when a load of a static or kinematic scheme
    // acts along one, holds each by a stiffness along it (the largest of
    // its node's group, or 1 where the group has none at all) and logs how
    // many were held. The translations of the nodes `freeNodes` marks are
    // left as they are (they move freely); those of the nodes `pathNodes`
    // marks are held but marked `path`, and a load along them is not
    // refused here.
    const std::vector<UnstiffenedDirection>& Hold(const Model& m, const Log& log,
                                                  const std::vector<char>* freeNodes = nullptr,
                                                  const std::vector<char>* pathNodes = nullptr);
    // Holds the directions `dirs` found before (a tangent assembled anew),
    // those of the path when `path`: their stiffness when `matrices`, and
    // their forces at the displacements x over the equations.
    void HoldAgain(const std::vector<UnstiffenedDirection>& dirs, bool path, bool matrices,
                   const Eigen::VectorXd& x);

  private:
    const FreedomMap& map_;
    CompressedColumns upper_;
    std::unique_ptr<CompressedColumns> full_;
    Eigen::VectorXd* forces_ = nullptr;
    Eigen::VectorXd* sizes_ = nullptr;
};

// The one assembly of the elements' matrices `compute` gives (the initial
// stiffness, the mass) of `elements` (ascending) into a target by the one
// loop: computed on `threads` threads in batches, each batch added in the
// target's parts on threads of their own.
void AssembleInto(AssemblyTarget& target, const FreedomMap& map, const std::vector<int>& elements,
                  int threads, const ElementMatrix& compute);

} // namespace modul
