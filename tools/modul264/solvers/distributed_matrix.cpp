#include "solvers/distributed_matrix.h"

#include "base/messages.h"
#include "base/threads.h"
#include "solvers/process_group.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <exception>

namespace modul {

void CheckPetsc(PetscErrorCode e, const char* what) {
    if (e == 0) return;
    if (e == PETSC_ERR_MEM)
        throw ModuleError(CodeOutOfMemory, std::string("Brak pamięci (PETSc: ") + what + ")",
                          std::string("Out of memory (PETSc: ") + what + ")");
    throw ModuleError(CodeInternal, std::string("Błąd PETSc (") + what + ", kod " + std::to_string(e) + ")",
                      std::string("PETSc failed (") + what + ", code " + std::to_string(e) + ")");
}

namespace {

double Since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Threads for the element matrices: the cores of this machine shared by the
// processes of the run on it.
int AssemblyThreads() {
    int here = 1;
    if (Size() > 1) {
        MPI_Comm machine;
        MPI_Comm_split_type(PETSC_COMM_WORLD, MPI_COMM_TYPE_SHARED, 0, MPI_INFO_NULL, &machine);
        MPI_Comm_size(machine, &here);
        MPI_Comm_free(&machine);
    }
    const int cores = UsableProcessors();
    return std::clamp(cores / std::max(1, here), 1, 8);
}

} // namespace

Layout MakeLayout(const Model& m, const FreedomMap& map, const Adjacency& adj,
                  std::vector<int> elementOwner) {
    Layout l;
    const int size = Size(), rank = Rank();
    bool rotations = false;
    for (int64_t o : map.owner)
        rotations = rotations || o % 6 >= 3;
    l.bs = rotations ? 6 : 3;
    l.elementOwner = std::move(elementOwner);
    l.nodeOwner.assign(static_cast<size_t>(m.nodeCount) + 1, 0);
    for (int n = 1; n <= m.nodeCount; ++n) {
        int owner = INT_MAX;
        for (int64_t k = adj.start[static_cast<size_t>(n)]; k < adj.start[static_cast<size_t>(n) + 1]; ++k)
            owner =
                std::min(owner, l.elementOwner[static_cast<size_t>(adj.element[static_cast<size_t>(k)] - 1)]);
        l.nodeOwner[static_cast<size_t>(n)] = owner == INT_MAX ? 0 : owner;
    }
    std::vector<PetscInt> count(static_cast<size_t>(size) + 1, 0);
    for (int n = 1; n <= m.nodeCount; ++n)
        ++count[static_cast<size_t>(l.nodeOwner[static_cast<size_t>(n)]) + 1];
    for (size_t r = 1; r < count.size(); ++r)
        count[r] += count[r - 1];
    l.nodeRow.assign(static_cast<size_t>(m.nodeCount) + 1, 0);
    std::vector<PetscInt> next(count.begin(), count.end() - 1);
    for (int n = 1; n <= m.nodeCount; ++n) {
        const int r = l.nodeOwner[static_cast<size_t>(n)];
        l.nodeRow[static_cast<size_t>(n)] = l.bs * next[static_cast<size_t>(r)]++;
        if (r == rank) l.ownedNodes.push_back(n);
    }
    l.firstRow = l.bs * count[static_cast<size_t>(rank)];
    l.localRows = l.bs * static_cast<PetscInt>(l.ownedNodes.size());
    l.rows = l.bs * static_cast<PetscInt>(m.nodeCount);
    return l;
}

PetscInt RowOf(const FreedomMap& map, const Layout& l, int64_t q) {
    const int64_t o = map.owner[static_cast<size_t>(q)];
    return l.nodeRow[static_cast<size_t>(o / 6 + 1)] + static_cast<PetscInt>(o % 6);
}

void ElementRows(const FreedomMap& map, const Layout& l, int e, std::vector<PetscInt>& rows) {
    rows.clear();
    const int dofs = map.dofs[static_cast<size_t>(e - 1)];
    for (uint32_t i = map.elementStart[static_cast<size_t>(e - 1)];
         i < map.elementStart[static_cast<size_t>(e)]; ++i)
        for (int d = 0; d < dofs; ++d) {
            const int64_t q = map.Equation(map.nodes[i], d);
            rows.push_back(q >= 0 ? RowOf(map, l, q) : -1);
        }
}

// The compressed rows of this process's nodes, split as PETSc keeps them:
// the columns of its own nodes (local numbers) and those of the others'
// (global numbers). A node's rows form a block row: its column blocks are
// the nodes it shares an element with, in ascending order of their rows, so
// the value of (node a's row d, node b's column c) lies at a position known
// from b's place among a's column blocks.
struct DistributedStiffness::Rows {
    int bs = 6;
    PetscInt firstBlock = 0;
    std::vector<int64_t> blockStart; // per owned node, into blocks
    std::vector<int32_t> blocks;     // global block columns, ascending per node
    std::vector<int64_t> diagBegin;  // per owned node: its first own-process block
    std::vector<int32_t> diagCount;
    std::vector<int64_t> diagBefore, offBefore; // blocks of the earlier nodes
    std::vector<PetscInt> di, dj, oi, oj;
    std::vector<PetscScalar> dv, ov;

    // Where (row d of owned node i, column c of the node of block column
    // `col`) is stored.
    PetscScalar& At(size_t i, PetscInt col, int d, int c) {
        const int32_t* b = blocks.data() + blockStart[i];
        const int32_t* e = blocks.data() + blockStart[i + 1];
        const int64_t j = std::lower_bound(b, e, col) - b;
        const int64_t all = blockStart[i + 1] - blockStart[i];
        const int64_t nd = diagCount[i], no = all - nd, begin = diagBegin[i];
        const size_t s = static_cast<size_t>(bs);
        if (j >= begin && j < begin + nd)
            return dv[static_cast<size_t>(diagBefore[i]) * s * s + static_cast<size_t>(d * nd) * s +
                      static_cast<size_t>(j - begin) * s + static_cast<size_t>(c)];
        const int64_t k = j < begin ? j : j - nd;
        return ov[static_cast<size_t>(offBefore[i]) * s * s + static_cast<size_t>(d * no) * s +
                  static_cast<size_t>(k) * s + static_cast<size_t>(c)];
    }
};

DistributedStiffness::DistributedStiffness() = default;

DistributedStiffness::~DistributedStiffness() {
    if (a_) MatDestroy(&a_);
}

namespace {

// This process's elements and the others' that touch its nodes, ascending.
std::vector<int> ElementsOfOwnedNodes(const Model& m, const Layout& l, const Adjacency& adj) {
    std::vector<char> take(static_cast<size_t>(m.elementCount) + 1, 0);
    for (int n : l.ownedNodes)
        for (int64_t k = adj.start[static_cast<size_t>(n)]; k < adj.start[static_cast<size_t>(n) + 1]; ++k)
            take[static_cast<size_t>(adj.element[static_cast<size_t>(k)])] = 1;
    std::vector<int> elements;
    for (int e = 1; e <= m.elementCount; ++e)
        if (take[static_cast<size_t>(e)]) elements.push_back(e);
    return elements;
}

} // namespace

// The block columns of each owned node split into this process's and the
// others', and the scalar rows PETSc takes: every row of a node has its
// node's blocks.
void DistributedStiffness::ScalarRows(const Layout& l, Rows& r) {
    const size_t owned = l.ownedNodes.size();
    const PetscInt lastBlock = r.firstBlock + static_cast<PetscInt>(owned);
    r.diagBegin.resize(owned), r.diagCount.resize(owned);
    r.diagBefore.assign(owned + 1, 0), r.offBefore.assign(owned + 1, 0);
    for (size_t i = 0; i < owned; ++i) {
        const int32_t* b = r.blocks.data() + r.blockStart[i];
        const int32_t* e = r.blocks.data() + r.blockStart[i + 1];
        const int32_t* d0 = std::lower_bound(b, e, r.firstBlock);
        const int32_t* d1 = std::lower_bound(d0, e, lastBlock);
        r.diagBegin[i] = d0 - b;
        r.diagCount[i] = static_cast<int32_t>(d1 - d0);
        r.diagBefore[i + 1] = r.diagBefore[i] + (d1 - d0);
        r.offBefore[i + 1] = r.offBefore[i] + (e - b) - (d1 - d0);
    }
    const size_t bs = static_cast<size_t>(l.bs), rows = owned * bs;
    r.di.assign(rows + 1, 0), r.oi.assign(rows + 1, 0);
    r.dj.resize(static_cast<size_t>(r.diagBefore[owned]) * bs * bs + 1);
    r.oj.resize(static_cast<size_t>(r.offBefore[owned]) * bs * bs + 1);
    for (size_t i = 0; i < owned; ++i) {
        const int32_t* b = r.blocks.data() + r.blockStart[i];
        const int64_t all = r.blockStart[i + 1] - r.blockStart[i];
        for (size_t d = 0; d < bs; ++d) {
            const size_t row = i * bs + d;
            PetscInt pd = r.di[row], po = r.oi[row];
            for (int64_t j = 0; j < all; ++j)
                for (size_t k = 0; k < bs; ++k) {
                    const PetscInt col = b[j] * l.bs + static_cast<PetscInt>(k);
                    if (j >= r.diagBegin[i] && j < r.diagBegin[i] + r.diagCount[i])
                        r.dj[static_cast<size_t>(pd++)] = col - l.firstRow;
                    else
                        r.oj[static_cast<size_t>(po++)] = col;
                }
            r.di[row + 1] = pd, r.oi[row + 1] = po;
        }
    }
}

// Adds element e's matrix ke to the rows of the owned nodes local[..] in
// [lo, hi), by block position.
void DistributedStiffness::AddElement(const FreedomMap& map, const Layout& l, const std::vector<int>& local,
                                      int e, const Eigen::MatrixXd& ke, int lo, int hi) {
    Rows& r = *rows_;
    const uint32_t b = map.elementStart[static_cast<size_t>(e - 1)],
                   en = map.elementStart[static_cast<size_t>(e)];
    const int dofs = map.dofs[static_cast<size_t>(e - 1)];
    for (uint32_t p = b; p < en; ++p) {
        const int na = map.nodes[p], i = local[static_cast<size_t>(na)];
        if (i < lo || i >= hi) continue;
        for (uint32_t q = b; q < en; ++q) {
            const int nb = map.nodes[q];
            const PetscInt col = l.nodeRow[static_cast<size_t>(nb)] / l.bs;
            for (int d = 0; d < dofs; ++d) {
                if (map.Equation(na, d) < 0) continue;
                PetscScalar* v = &r.At(static_cast<size_t>(i), col, d, 0);
                const Eigen::Index row = static_cast<Eigen::Index>(p - b) * dofs + d;
                for (int cc = 0; cc < dofs; ++cc)
                    if (map.Equation(nb, cc) >= 0)
                        v[cc] += ke(row, static_cast<Eigen::Index>(q - b) * dofs + cc);
            }
        }
    }
}

void DistributedStiffness::Assemble(const ElementContext& c, const FreedomMap& map, const Layout& l,
                                    const Adjacency& adj) {
    const Model& m = c.model;
    const int threads = AssemblyThreads();
    figures_.threads = threads;
    auto t0 = std::chrono::steady_clock::now();
    rows_ = std::make_unique<Rows>();
    Rows& r = *rows_;
    r.bs = l.bs;
    r.firstBlock = l.firstRow / l.bs;
    {
        // The column blocks of every owned node: the nodes of its elements.
        std::vector<int32_t> blockOf(static_cast<size_t>(m.nodeCount) + 1);
        for (size_t n = 0; n < blockOf.size(); ++n)
            blockOf[n] = static_cast<int32_t>(l.nodeRow[n] / l.bs);
        NodePattern g = NodeNeighbours(map, adj, l.ownedNodes, &blockOf, nullptr, threads);
        r.blockStart = std::move(g.start);
        r.blocks = std::move(g.columns);
    }
    ScalarRows(l, r);
    const size_t owned = l.ownedNodes.size(), rows = owned * static_cast<size_t>(l.bs);
    figures_.graph = Since(t0);
    figures_.entries = static_cast<long long>(r.di[rows] + r.oi[rows]);

    // Writing every value once: the measure of the assembly's speed.
    t0 = std::chrono::steady_clock::now();
    r.dv.assign(static_cast<size_t>(r.di[rows]) + 1, 0.0);
    r.ov.assign(static_cast<size_t>(r.oi[rows]) + 1, 0.0);
    figures_.writeOnce = Since(t0);

    t0 = std::chrono::steady_clock::now();
    std::vector<int> local(static_cast<size_t>(m.nodeCount) + 1, -1);
    for (size_t i = 0; i < owned; ++i)
        local[static_cast<size_t>(l.ownedNodes[i])] = static_cast<int>(i);
    const std::vector<int> elements = ElementsOfOwnedNodes(m, l, adj);
    figures_.elements = static_cast<long long>(elements.size());
    // The element matrices computed on the threads, then added on the
    // threads, each the rows of a range of the owned nodes, so no two
    // threads write one value.
    ElementBatches(
        elements, threads, [&](int e, Eigen::MatrixXd& ke) { map.ElementObject(e).InitialStiffness(ke); },
        [&](size_t from, size_t count, const std::vector<Eigen::MatrixXd>& ke) {
            RunOnThreads(threads, [&](int t) {
                const int lo =
                              static_cast<int>(owned * static_cast<size_t>(t) / static_cast<size_t>(threads)),
                          hi = static_cast<int>(owned * static_cast<size_t>(t + 1) /
                                                static_cast<size_t>(threads));
                for (size_t k = 0; k < count; ++k)
                    AddElement(map, l, local, elements[from + k], ke[k], lo, hi);
            });
        });
    // Rows of fixed freedoms: the identity, apart from the rest.
    ForFixedFreedoms(map, l.ownedNodes, l.bs, [&](size_t i, int d) {
        r.At(i, l.nodeRow[static_cast<size_t>(l.ownedNodes[i])] / l.bs, d, d) = 1.0;
    });
    figures_.assemble = Since(t0);
    CreateMatrix(l);
}

void DistributedStiffness::CreateMatrix(const Layout& l) {
    Rows& r = *rows_;
    const PetscInt lr = static_cast<PetscInt>(l.ownedNodes.size()) * l.bs;
    if (Size() == 1)
        // One process: the sequential matrix, whose products (the
        // multigrid's set-up) take PETSc's sequential kernels directly.
        CheckPetsc(
            MatCreateSeqAIJWithArrays(PETSC_COMM_WORLD, lr, lr, r.di.data(), r.dj.data(), r.dv.data(), &a_),
            "MatCreateSeqAIJWithArrays");
    else
        CheckPetsc(MatCreateMPIAIJWithSplitArrays(PETSC_COMM_WORLD, lr, lr, l.rows, l.rows, r.di.data(),
                                                  r.dj.data(), r.dv.data(), r.oi.data(), r.oj.data(),
                                                  r.ov.data(), &a_),
                   "MatCreateMPIAIJWithSplitArrays");
    CheckPetsc(MatSetBlockSize(a_, l.bs), "MatSetBlockSize");
    CheckPetsc(MatSetOption(a_, MAT_SYMMETRIC, PETSC_TRUE), "MatSetOption");
    CheckPetsc(MatSetOption(a_, MAT_NEW_NONZERO_LOCATION_ERR, PETSC_TRUE), "MatSetOption");
}

std::vector<VecHolder> RigidBodyModes(const Model& m, const FreedomMap& map, const Layout& l, Mat a,
                                      int allNodes) {
    // The centre of the nodes: each process sums its own.
    double centre[3] = {0, 0, 0};
    for (int n : l.ownedNodes)
        for (int k = 0; k < 3; ++k)
            centre[k] += m.Coord(n)[k];
    if (Size() > 1) MPI_Allreduce(MPI_IN_PLACE, centre, 3, MPI_DOUBLE, MPI_SUM, PETSC_COMM_WORLD);
    for (double& x : centre)
        x /= std::max(1, allNodes > 0 ? allNodes : m.nodeCount);
    std::vector<VecHolder> modes(6);
    for (int k = 0; k < 6; ++k) {
        CheckPetsc(MatCreateVecs(a, &modes[static_cast<size_t>(k)].v, nullptr), "MatCreateVecs");
        PetscScalar* x = nullptr;
        VecGetArray(modes[static_cast<size_t>(k)].v, &x);
        std::fill(x, x + l.localRows, 0.0);
        for (size_t i = 0; i < l.ownedNodes.size(); ++i) {
            const int n = l.ownedNodes[i];
            const double* c = m.Coord(n);
            const double r[3] = {c[0] - centre[0], c[1] - centre[1], c[2] - centre[2]};
            double u[6] = {0, 0, 0, 0, 0, 0};
            if (k < 3) {
                u[k] = 1;
            } else {
                // omega = e_(k-3): u = omega x r, turn omega.
                const int a1 = (k - 3 + 1) % 3, a2 = (k - 3 + 2) % 3;
                u[a1] = -r[a2];
                u[a2] = r[a1];
                u[k] = 1;
            }
            for (int d = 0; d < l.bs; ++d)
                if (map.Equation(n, d) >= 0) x[static_cast<PetscInt>(i) * l.bs + d] = u[d];
        }
        VecRestoreArray(modes[static_cast<size_t>(k)].v, &x);
    }
    return modes;
}

void SetNearNullSpace(std::vector<VecHolder>& modes, Mat a) {
    std::vector<Vec> basis;
    for (VecHolder& v : modes) {
        PetscReal before = 0, norm = 0;
        VecNorm(v.v, NORM_2, &before);
        if (before == 0) continue;
        // Twice: one pass leaves round-off of the size of the coordinates
        // against the unit translations.
        for (int pass = 0; pass < 2; ++pass)
            for (Vec b : basis) {
                PetscScalar dot = 0;
                VecDot(v.v, b, &dot);
                VecAXPY(v.v, -dot, b);
            }
        VecNormalize(v.v, &norm);
        if (norm > 1e-10 * before) basis.push_back(v.v);
    }
    MatNullSpace space;
    CheckPetsc(MatNullSpaceCreate(PETSC_COMM_WORLD, PETSC_FALSE, static_cast<PetscInt>(basis.size()),
                                  basis.data(), &space),
               "MatNullSpaceCreate");
    CheckPetsc(MatSetNearNullSpace(a, space), "MatSetNearNullSpace");
    MatNullSpaceDestroy(&space);
}

} // namespace modul
