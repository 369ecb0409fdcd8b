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
//   threads by the one assembly's batches (solvers/assembly.h) and added by
//   block position into PETSc's split rows (its own columns and the
//   others'), never by a search per entry. PETSc takes the arrays in place,
//   without a copy and without communication.
// - The nodes' rigid-body motions (three translations and three rotations
//   about the centre of the model) are the multigrid's near null space.

#include "elements/elements.h"
#include "solvers/assembly.h"

#include <petscmat.h>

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
// Rows of an element's freedoms (-1, which PETSc skips, for fixed ones).
void ElementRows(const FreedomMap& map, const Layout& l, int e, std::vector<PetscInt>& rows);

struct AssemblyFigures {
    int threads = 1;
    long long elements = 0; // computed by this process, ghosts included
    long long entries = 0;  // stored values of this process's rows
    double graph = 0;       // seconds: the pattern
    double writeOnce = 0;   // seconds: writing every value once
    double assemble = 0;    // seconds: element matrices and their addition
};

// This process's rows of the stiffness matrix: arrays it owns, which the
// PETSc matrix uses in place (so the matrix is destroyed first). Rows of
// fixed freedoms hold 1 on the diagonal and nothing else.
class DistributedStiffness {
  public:
    DistributedStiffness();
    DistributedStiffness(const DistributedStiffness&) = delete;
    DistributedStiffness& operator=(const DistributedStiffness&) = delete;
    ~DistributedStiffness();

    void Assemble(const ElementContext& c, const FreedomMap& map, const Layout& l, const Adjacency& adj);
    Mat Matrix() const { return a_; }
    const AssemblyFigures& Figures() const { return figures_; }

  private:
    struct Rows;
    static void ScalarRows(const Layout& l, Rows& r);
    void AddElement(const FreedomMap& map, const Layout& l, const std::vector<int>& local, int e,
                    const Eigen::MatrixXd& ke, int lo, int hi);
    void CreateMatrix(const Layout& l);
    Mat a_ = nullptr;
    std::unique_ptr<Rows> rows_;
    AssemblyFigures figures_;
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
