#pragma once
// The stiffness matrix of the linear statics over the processes of a run.
//
// - The elements are shared out among the processes (share_partition.h); a
//   node's rows belong to the lowest process among its elements', `bs` rows
//   a node (6, or 3 when no node turns). On one process the layout holds
//   the whole model.
// - Each process builds the compressed rows of its own nodes itself: the
//   pattern from its nodes' elements (its own and those of the others that
//   touch its nodes: one layer of ghosts) by the one pattern builder
//   (`NodeNeighbours`, solvers/assembly.h), the element matrices computed on
//   threads by the one assembly into the one target (assembly_target.h:
//   this is its store of PETSc's rows) and added by block position into
//   PETSc's split rows (its own columns and the others'), never by a
//   search per entry. PETSc takes the arrays in place, without a copy and
//   without communication.
// - The store holds the directions no element stiffens at its nodes
//   (`DistributedStiffness::Hold`).
// - The nodes' rigid-body motions (three translations and three rotations
//   about the centre of the model) are the multigrid's near null space.

#include "elements/elements.h"
#include "solvers/assembly.h"
#include "solvers/assembly_target.h"

#include <petscmat.h>

#include <functional>
#include <memory>
#include <vector>

namespace modul {

// A PETSc call that failed: out of memory (code 10) or an internal failure.
void CheckPetsc(PetscErrorCode e, const char* what);

// Owners of PETSc objects, destroyed with the scope.
struct VecHolder {
    Vec v = nullptr;
    VecHolder() = default;
    VecHolder(VecHolder&& o) noexcept : v(o.v) { o.v = nullptr; }
    VecHolder& operator=(VecHolder&& o) noexcept {
        std::swap(v, o.v);
        return *this;
    }
    ~VecHolder() {
        if (v) VecDestroy(&v);
    }
};
struct MatHolder {
    Mat m = nullptr;
    MatHolder() = default;
    MatHolder(const MatHolder&) = delete;
    MatHolder& operator=(const MatHolder&) = delete;
    ~MatHolder() {
        if (m) MatDestroy(&m);
    }
};

// Where every node's rows lie: nodes in the order of their owners (a node
// belongs to the lowest rank among its elements'), `bs` rows each.
struct Layout {
    int bs = 6;
    std::vector<int> nodeOwner;    // by node
    std::vector<PetscInt> nodeRow; // first row of node n
    std::vector<int> ownedNodes;   // this rank's, ascending
    PetscInt firstRow = 0, localRows = 0, rows = 0;
    std::vector<int> elementOwner; // by element - 1
    // By node - 1: its number in the file, where the model is a process's
    // share numbered locally (empty: the model is whole).
    std::vector<int> nodeNumber;
};
// The layout of a model this process holds whole (on one process every
// element's owner is 0).
Layout MakeLayout(const Model& m, const FreedomMap& map, const Adjacency& adj, std::vector<int> elementOwner);

// The PETSc row of an equation.
PetscInt RowOf(const FreedomMap& map, const Layout& l, int64_t q);

struct AssemblyFigures {
    int threads = 1;
    long long elements = 0; // computed by this process, ghosts included
    long long entries = 0;  // stored values of this process's rows
    double graph = 0;       // seconds: the pattern
    double writeOnce = 0;   // seconds: writing every value once
    double assemble = 0;    // seconds: element matrices and their addition
};

// Compressed rows of node blocks, `bs` rows a node, split as PETSc keeps
// them: the columns of the blocks [firstBlock, lastBlock) (local numbers)
// and the others' (global numbers). A node's rows form a block row: its
// column blocks are those of the nodes it shares an element with,
// ascending, so the value of (row d of node a, column c of node b) lies at
// a position known from b's place among a's column blocks. The values of
// PETSc's rows of a process (`DistributedStiffness`) and of a subdomain's
// own matrix (`SubdomainMatrix`, subdomain_matrix.h).
class NodeRows final : public MatrixValues {
  public:
    // The rows of the nodes `rows` (in their order; `local` gives each
    // node's index among them, -1 for the others), the column block of
    // every node `block`, each row node's blocks `pattern` (its i-th row
    // node's at [start[i], start[i + 1]): NodeNeighbours with `block` as its
    // columns), all values 0 and the rows of fixed freedoms 1 on the
    // diagonal.
    void Build(const FreedomMap& map, const std::vector<int>& rows, std::vector<int32_t> local,
               std::vector<int32_t> block, NodePattern pattern, int bs, PetscInt firstBlock,
               PetscInt lastBlock);
    bool Place(const ElementFreedoms& f, int p, int q, int part, int parts, BlockPlace& b) override;
    size_t RowNodes() const { return blockStart_.empty() ? 0 : blockStart_.size() - 1; }
    // The column blocks of all row nodes, and where that of column block
    // `col` of row node i stands among them (-1: none).
    size_t Blocks() const { return blocks_.size(); }
    int64_t BlockAt(size_t i, int32_t col) const;
    // The own blocks' rows holding only the diagonal, the entries not zero
    // and those `keep` marks (row node i, its column block `col` standing
    // at `block` among all, the row's and the column's freedoms d and c):
    // compressed rows of their own.
    void Compress(const std::function<bool(size_t i, int32_t col, int64_t block, int d, int c)>& keep,
                  std::vector<PetscInt>& ri, std::vector<PetscInt>& rj, std::vector<PetscScalar>& rv) const;
    long long Entries() const { return static_cast<long long>(di.back() + oi.back()); }

    // Gives the rows' memory back.
    void Free();

    // PETSc's arrays: the own blocks' rows (di, dj local columns, dv) and
    // the others' (oi, oj global columns, ov).
    std::vector<PetscInt> di, dj, oi, oj;
    std::vector<PetscScalar> dv, ov;

  private:
    // Where (row d of row node i, column c of column block `col`) is stored.
    PetscScalar* At(size_t i, int32_t col, int d, int c, std::ptrdiff_t& stride);
    int bs_ = 6;
    PetscInt firstBlock_ = 0, lastBlock_ = 0;
    std::vector<int32_t> local_, block_;
    std::vector<int64_t> blockStart_; // per row node, into blocks_
    std::vector<int32_t> blocks_;     // column blocks, ascending per row node
    std::vector<int64_t> diagBegin_;  // per row node: its first own block
    std::vector<int32_t> diagCount_;
    std::vector<int64_t> diagBefore_, offBefore_; // blocks of the earlier row nodes
};

// This process's rows of the stiffness matrix: arrays it owns, which the
// PETSc matrix uses in place (so the matrix is destroyed first). Rows of
// fixed freedoms hold 1 on the diagonal and nothing else. The store of
// PETSc's rows of the one assembly target, added by ranges of the owned
// nodes on threads.
class DistributedStiffness final : public AssemblyTarget {
  public:
    DistributedStiffness();
    DistributedStiffness(const DistributedStiffness&) = delete;
    DistributedStiffness& operator=(const DistributedStiffness&) = delete;
    ~DistributedStiffness() override;

    // Assembles the rows from the elements of `c` (kept by the caller while
    // this lives: BDDC's subdomains are assembled from the same).
    void Assemble(const ElementContext& c, const FreedomMap& map, const Layout& l, const Adjacency& adj);
    // Finds the directions no element stiffens in this process's rows (at
    // its own nodes, from their blocks), refuses a load along one on every
    // process as one process refuses it (the direction whose node comes
    // first in the file over all processes, code 7), holds each by a
    // stiffness along it and logs how many the processes held. Called by
    // every process.
    void Hold(const Log& log);
    Mat Matrix() const { return a_; }
    const AssemblyFigures& Figures() const { return figures_; }
    void AddPart(const ElementFreedoms& f, const Eigen::Ref<const Eigen::MatrixXd>& ke, const double* fe,
                 int part, int parts) override;
    int Parts(size_t, int threads) const override { return threads; }

    // What the rows were assembled from.
    const ElementContext& Context() const { return *ctx_; }
    const FreedomMap& Map() const { return *map_; }
    const Layout& RowLayout() const { return *layout_; }
    const Adjacency& NodeAdjacency() const { return *adj_; }

  private:
    void CreateMatrix(const Layout& l);
    Mat a_ = nullptr;
    NodeRows values_;
    AssemblyFigures figures_;
    const ElementContext* ctx_ = nullptr;
    const FreedomMap* map_ = nullptr;
    const Layout* layout_ = nullptr;
    const Adjacency* adj_ = nullptr;
};

// The six rigid-body motions over this process's rows: translations along
// X, Y, Z and rotations about X, Y, Z through the centre of the model's
// nodes; zero at fixed freedoms. For nodes of three rows only their
// translations appear. `allNodes` is the whole model's node count when `m`
// is a process's share of it (0: m holds them all).
std::vector<VecHolder> RigidBodyModes(const Model& m, const FreedomMap& map, const Layout& l, Mat a,
                                      int allNodes = 0);

// The modes made orthonormal (twice-applied Gram-Schmidt; a mode that
// vanishes on the free freedoms is left out) and set as the matrix's near
// null space.
void SetNearNullSpace(std::vector<VecHolder>& modes, Mat a);

} // namespace modul
