/*
 * Builds one process's rows of the stiffness matrix and lends them to PETSc. MakeLayout gives
 * nodes to ranks and numbers their rows rank after rank; Assemble uses that layout to fix the
 * pattern in NodeRows::Build, adds the element matrices through AddPart and wraps the filled
 * arrays in a PETSc matrix. Hold comes after Assemble, because it reads the filled blocks and the
 * addresses stored there, and it ends with PETSc's final assembly. RigidBodyModes needs the
 * created matrix for its vectors, and SetNearNullSpace changes those vectors before attaching
 * them. Several steps are collective, so all processes must make the same calls in the same order.
 */
#include "solvers/distributed_matrix.h"

#include "base/messages.h"
#include "base/text_format.h"
#include "base/threads.h"
#include "solvers/process_group.h"
#include "solvers/unstiffened.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <exception>
#include <string>
#include <type_traits>

namespace modul {

// Turns a non-zero PETSc code into a ModuleError with a Polish and an English text. Memory
// exhaustion keeps a code of its own, so a caller can tell it from an internal failure.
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
        // Collective over PETSC_COMM_WORLD: AssemblyThreads, and with it Assemble, has to be
        // entered by every process or the run waits here.
        MPI_Comm_split_type(PETSC_COMM_WORLD, MPI_COMM_TYPE_SHARED, 0, MPI_INFO_NULL, &machine);
        MPI_Comm_size(machine, &here);
        MPI_Comm_free(&machine);
    }
    const int cores = UsableProcessors();
    // The division rounds down: 16 cores for 3 processes give 5 threads, 4 cores for 8 processes
    // give 0, which is raised to 1, and 64 cores for one process are cut to 8.
    return std::clamp(cores / std::max(1, here), 1, 8);
}

} // namespace

// Nodes are sorted by owner with a counting sort, so a rank's nodes take consecutive rows and stay
// ascending among themselves. Nothing is communicated: the processes get matching layouts only if
// they pass the same model, freedoms and element owners.
Layout MakeLayout(const Model& m, const FreedomMap& map, const Adjacency& adj,
                  std::vector<int> elementOwner) {
    Layout l;
    const int size = Size(), rank = Rank();
    bool rotations = false;
    for (int64_t o : map.owner)
        rotations = rotations || o % 6 >= 3;
    // One rotational freedom anywhere gives all nodes six rows; the block size is uniform over the
    // matrix.
    l.bs = rotations ? 6 : 3;
    l.elementOwner = std::move(elementOwner);
    l.nodeOwner.assign(static_cast<size_t>(m.nodeCount) + 1, 0);
    for (int n = 1; n <= m.nodeCount; ++n) {
        int owner = INT_MAX;
        for (int64_t k = adj.start[static_cast<size_t>(n)]; k < adj.start[static_cast<size_t>(n) + 1]; ++k)
            owner =
                std::min(owner, l.elementOwner[static_cast<size_t>(adj.element[static_cast<size_t>(k)] - 1)]);
        // A node without elements has no lowest owner and goes to rank 0, so it still gets rows.
        l.nodeOwner[static_cast<size_t>(n)] = owner == INT_MAX ? 0 : owner;
    }
    // Counts are stored one place up, so that after the running sum count[r] is the number of
    // nodes of the ranks before r. With node owners 0, 1, 0 on two processes it goes from 0, 2, 1
    // to 0, 2, 3; at three rows a node, nodes 1, 2 and 3 then start at rows 0, 6 and 3.
    std::vector<PetscInt> count(static_cast<size_t>(size) + 1, 0);
    for (int n = 1; n <= m.nodeCount; ++n)
        ++count[static_cast<size_t>(l.nodeOwner[static_cast<size_t>(n)]) + 1];
    for (size_t r = 1; r < count.size(); ++r)
        count[r] += count[r - 1];
    l.nodeRow.assign(static_cast<size_t>(m.nodeCount) + 1, 0);
    // A copy to advance, because count itself is still needed for firstRow below.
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

// map.owner counts six directions a node whatever the block size: 14 is direction 2 of node 3,
// hence nodeRow[3] + 2. With three rows a node the remainder stays below 3, as MakeLayout picks 3
// only when no owner entry is a rotation.
PetscInt RowOf(const FreedomMap& map, const Layout& l, int64_t q) {
    const int64_t o = map.owner[static_cast<size_t>(q)];
    return l.nodeRow[static_cast<size_t>(o / 6 + 1)] + static_cast<PetscInt>(o % 6);
}

// Takes the index vectors over by move and lays out all arrays before any value is added. The
// column blocks of a row node must be ascending, since both the split below and the lookups in At
// and BlockAt use binary search.
void NodeRows::Build(const FreedomMap& map, const std::vector<int>& rows, std::vector<int32_t> local,
                     std::vector<int32_t> block, NodePattern pattern, int bs, PetscInt firstBlock,
                     PetscInt lastBlock) {
    bs_ = bs;
    firstBlock_ = firstBlock;
    lastBlock_ = lastBlock;
    local_ = std::move(local);
    block_ = std::move(block);
    blockStart_ = std::move(pattern.start);
    blocks_ = std::move(pattern.columns);
    // Each row node's column blocks split into the own ones and the others',
    // and the scalar rows PETSc takes: every row of a node has its node's
    // blocks.
    const size_t count = rows.size();
    diagBegin_.resize(count), diagCount_.resize(count);
    diagBefore_.assign(count + 1, 0), offBefore_.assign(count + 1, 0);
    for (size_t i = 0; i < count; ++i) {
        const int32_t* b = blocks_.data() + blockStart_[i];
        const int32_t* e = blocks_.data() + blockStart_[i + 1];
        // Being ascending, the own blocks form one unbroken run. For column blocks 2, 5, 6, 9 and
        // the own range [5, 8) the run begins at position 1 and holds 2 blocks, leaving 2 to the
        // other part.
        const int32_t* d0 = std::lower_bound(b, e, firstBlock_);
        const int32_t* d1 = std::lower_bound(d0, e, lastBlock_);
        diagBegin_[i] = d0 - b;
        diagCount_[i] = static_cast<int32_t>(d1 - d0);
        diagBefore_[i + 1] = diagBefore_[i] + (d1 - d0);
        offBefore_[i + 1] = offBefore_[i] + (e - b) - (d1 - d0);
    }
    const size_t s = static_cast<size_t>(bs), scalar = count * s;
    const PetscInt firstRow = firstBlock_ * bs;
    di.assign(scalar + 1, 0), oi.assign(scalar + 1, 0);
    // The spare element here and in the arrays below keeps data() pointing at storage even when a
    // part has no entries.
    dj.resize(static_cast<size_t>(diagBefore_[count]) * s * s + 1);
    oj.resize(static_cast<size_t>(offBefore_[count]) * s * s + 1);
    for (size_t i = 0; i < count; ++i) {
        const int32_t* b = blocks_.data() + blockStart_[i];
        const int64_t all = blockStart_[i + 1] - blockStart_[i];
        for (size_t d = 0; d < s; ++d) {
            const size_t row = i * s + d;
            PetscInt pd = di[row], po = oi[row];
            for (int64_t j = 0; j < all; ++j)
                for (size_t k = 0; k < s; ++k) {
                    // The two parts number columns differently: own columns count from this
                    // process's first row, the others keep their global number, which is how PETSc
                    // expects split arrays.
                    const PetscInt col = b[j] * bs + static_cast<PetscInt>(k);
                    if (j >= diagBegin_[i] && j < diagBegin_[i] + diagCount_[i])
                        dj[static_cast<size_t>(pd++)] = col - firstRow;
                    else
                        oj[static_cast<size_t>(po++)] = col;
                }
            di[row + 1] = pd, oi[row + 1] = po;
        }
    }
    dv.assign(static_cast<size_t>(di[scalar]) + 1, 0.0);
    ov.assign(static_cast<size_t>(oi[scalar]) + 1, 0.0);
    // Rows of fixed freedoms: the identity, apart from the rest.
    std::ptrdiff_t stride = 0;
    // The pointer is used unchecked, so a row node with a fixed freedom must have its own block in
    // its pattern. The values must be allocated by now, for At points into them; the stride it
    // reports is not needed here.
    ForFixedFreedoms(map, rows, bs, [&](size_t i, int d) {
        *At(i, block_[static_cast<size_t>(rows[i])], d, d, stride) = 1.0;
    });
}

// Finds a value's address by one search among the row node's blocks and sets `stride` to the
// distance to the same column one row further down. Outside the pattern it returns null and leaves
// `stride` alone.
PetscScalar* NodeRows::At(size_t i, int32_t col, int d, int c, std::ptrdiff_t& stride) {
    const int32_t* b = blocks_.data() + blockStart_[i];
    const int32_t* e = blocks_.data() + blockStart_[i + 1];
    const int32_t* at = std::lower_bound(b, e, col);
    if (at == e || *at != col) return nullptr;
    const int64_t j = at - b;
    const int64_t all = blockStart_[i + 1] - blockStart_[i];
    const int64_t nd = diagCount_[i], no = all - nd, begin = diagBegin_[i];
    const size_t s = static_cast<size_t>(bs_);
    if (j >= begin && j < begin + nd) {
        // All rows of a node hold the same blocks, so a row is nd * bs_ values long. With bs_ 3, 4
        // own blocks in earlier row nodes and nd 2, row 1, second own block, column 2 lies at 36 +
        // 6 + 3 + 2 = 47, and the value below it at 53.
        stride = static_cast<std::ptrdiff_t>(nd) * bs_;
        return dv.data() + static_cast<size_t>(diagBefore_[i]) * s * s + static_cast<size_t>(d * nd) * s +
               static_cast<size_t>(j - begin) * s + static_cast<size_t>(c);
    }
    // The position among the others' blocks leaves out the own run: with own blocks at positions 1
    // and 2, position 0 stays 0 and position 3 becomes 1.
    const int64_t k = j < begin ? j : j - nd;
    stride = static_cast<std::ptrdiff_t>(no) * bs_;
    return ov.data() + static_cast<size_t>(offBefore_[i]) * s * s + static_cast<size_t>(d * no) * s +
           static_cast<size_t>(k) * s + static_cast<size_t>(c);
}

void NodeRows::Free() {
    // Swapping with an empty vector releases the memory, which clear() would keep. No PETSc matrix
    // may still be using the arrays, and Entries must not be called afterwards, since it reads the
    // last elements of di and oi.
    const auto free = [](auto& v) { std::remove_reference_t<decltype(v)>().swap(v); };
    free(di), free(dj), free(oi), free(oj), free(dv), free(ov);
    free(local_), free(block_), free(blockStart_), free(blocks_), free(diagBegin_), free(diagCount_);
    free(diagBefore_), free(offBefore_);
}

int64_t NodeRows::BlockAt(size_t i, int32_t col) const {
    const int32_t* b = blocks_.data() + blockStart_[i];
    const int32_t* e = blocks_.data() + blockStart_[i + 1];
    const int32_t* at = std::lower_bound(b, e, col);
    return at != e && *at == col ? at - blocks_.data() : -1;
}

// Walks only the own part (di, dj, dv), so couplings to other processes' columns are left out.
// Columns keep their local numbers and their order.
void NodeRows::Compress(const std::function<bool(size_t i, int32_t col, int64_t block, int d, int c)>& keep,
                        std::vector<PetscInt>& ri, std::vector<PetscInt>& rj,
                        std::vector<PetscScalar>& rv) const {
    const size_t count = RowNodes(), s = static_cast<size_t>(bs_);
    ri.assign(count * s + 1, 0);
    rj.clear();
    rv.clear();
    for (size_t i = 0; i < count; ++i) {
        const int64_t first = blockStart_[i] + diagBegin_[i];
        for (size_t d = 0; d < s; ++d) {
            const size_t row = i * s + d;
            for (PetscInt at = di[row]; at < di[row + 1]; ++at) {
                // Rows consist of whole blocks, so the offset in the row gives both indices: with
                // s = 3, offset 7 is own block 2, column freedom 1.
                const size_t k = static_cast<size_t>(at - di[row]) / s;
                const int c = static_cast<int>(static_cast<size_t>(at - di[row]) % s);
                const int64_t block = first + static_cast<int64_t>(k);
                const int32_t col = blocks_[static_cast<size_t>(block)];
                const PetscScalar v = dv[static_cast<size_t>(at)];
                // Relies on row node i having column block firstBlock_ + i, that is, on the row
                // nodes being in the order of their blocks.
                const bool diagonal =
                    col == firstBlock_ + static_cast<PetscInt>(i) && c == static_cast<int>(d);
                // `keep` is asked only about zeros off the diagonal. A diagonal entry stays even
                // at zero, so no row comes out empty.
                if (!diagonal && v == 0 && !keep(i, col, block, static_cast<int>(d), c)) continue;
                rj.push_back(dj[static_cast<size_t>(at)]);
                rv.push_back(v);
            }
            ri[row + 1] = static_cast<PetscInt>(rj.size());
        }
    }
}

// Locates the block of element nodes p and q for one thread's share of the rows. False means there
// is nothing to write: the row node is not held here, belongs to another part, or lacks that
// column block.
bool NodeRows::Place(const ElementFreedoms& f, int p, int q, int part, int parts, BlockPlace& b) {
    const int32_t i = local_[static_cast<size_t>(f.nodes[p])];
    if (i < 0) return false;
    const size_t count = RowNodes();
    // Neighbouring parts compute the same bound, so a row node falls into exactly one. Ten row
    // nodes in four parts are cut at 0, 2, 5, 7 and 10.
    if (static_cast<size_t>(i) < count * static_cast<size_t>(part) / static_cast<size_t>(parts) ||
        static_cast<size_t>(i) >= count * static_cast<size_t>(part + 1) / static_cast<size_t>(parts))
        return false;
    std::ptrdiff_t stride = 0;
    PetscScalar* base = At(static_cast<size_t>(i), block_[static_cast<size_t>(f.nodes[q])], 0, 0, stride);
    if (!base) return false;
    // One search serves the whole block: the value of (d, c) lies at column[c] + row[d]. This
    // holds only while f.dofs does not exceed bs_; a larger c would run into the next block.
    for (int c = 0; c < f.dofs; ++c)
        b.column[c] = base + c;
    for (int d = 0; d < f.dofs; ++d)
        b.row[d] = d * stride;
    return true;
}

DistributedStiffness::DistributedStiffness() = default;

DistributedStiffness::~DistributedStiffness() {
    // The destructor's body runs before the members are destroyed, so PETSc lets go of the arrays
    // while values_ still holds them.
    if (a_) MatDestroy(&a_);
}

namespace {

// This process's elements and the others' that touch its nodes, ascending.
std::vector<int> ElementsOfOwnedNodes(const Model& m, const Layout& l, const Adjacency& adj) {
    // Marking by element number removes duplicates, as an element is met once for each of its
    // owned nodes, and the scan below gives the ascending order.
    std::vector<char> take(static_cast<size_t>(m.elementCount) + 1, 0);
    for (int n : l.ownedNodes)
        for (int64_t k = adj.start[static_cast<size_t>(n)]; k < adj.start[static_cast<size_t>(n) + 1]; ++k)
            take[static_cast<size_t>(adj.element[static_cast<size_t>(k)])] = 1;
    std::vector<int> elements;
    for (int e = 1; e <= m.elementCount; ++e)
        if (take[static_cast<size_t>(e)]) elements.push_back(e);
    return elements;
}

// A load along a direction no element stiffens, refused on every process
// (or on none) as one process refuses it: at the direction whose node comes
// first in the file over all processes (`dirs` name nodes by their numbers
// in the file).
void RefuseLoadsAlong(const Model& m, const FreedomMap& map, const std::vector<UnstiffenedDirection>& dirs) {
    int first = INT_MAX, code = 0;
    std::string text;
    for (const UnstiffenedDirection& u : dirs) {
        // INT_MAX stands for no refusal yet. After one, only a lower node can replace it, so of
        // several refused directions at one node the first in the list is reported.
        if (u.node >= first) continue;
        try {
            CheckLoadsAlong(m, map, {u});
        } catch (const ModuleError& e) {
            // Both texts travel in one string, split again at the zero character before the throw.
            first = u.node, code = e.Code(), text = e.Text(0) + '\0' + e.Text(1);
        }
    }
    if (Size() > 1) {
        int mine[2] = {first, Rank()}, lowest[2] = {0, 0};
        // MPI_MINLOC yields the lowest node and the rank that holds it, the lower rank on a tie.
        // All processes thus know the sender, and all throw or none does; a lone throw would leave
        // the others waiting in their next collective call.
        MPI_Allreduce(mine, lowest, 1, MPI_2INT, MPI_MINLOC, PETSC_COMM_WORLD);
        if (lowest[0] == INT_MAX) return;
        unsigned long long n = text.size();
        MPI_Bcast(&code, 1, MPI_INT, lowest[1], PETSC_COMM_WORLD);
        MPI_Bcast(&n, 1, MPI_UNSIGNED_LONG_LONG, lowest[1], PETSC_COMM_WORLD);
        // The receivers need the room before the text arrives; on the sender the size does not
        // change.
        text.resize(n);
        MPI_Bcast(text.data(), static_cast<int>(n), MPI_CHAR, lowest[1], PETSC_COMM_WORLD);
    }
    if (code == 0) return;
    const size_t cut = text.find('\0');
    throw ModuleError(code, text.substr(0, cut), text.substr(cut + 1));
}

} // namespace

void DistributedStiffness::Assemble(const ElementContext& c, const FreedomMap& map, const Layout& l,
                                    const Adjacency& adj) {
    // Only the addresses are kept: the context, map, layout and adjacency must outlive any later
    // call of Hold or of the accessors.
    ctx_ = &c, map_ = &map, layout_ = &l, adj_ = &adj;
    const Model& m = c.model;
    const int threads = AssemblyThreads();
    figures_.threads = threads;
    auto t0 = std::chrono::steady_clock::now();
    const size_t owned = l.ownedNodes.size();
    // The -1 left at other processes' nodes is what makes Place skip their rows when an element
    // lies across a border.
    std::vector<int32_t> local(static_cast<size_t>(m.nodeCount) + 1, -1);
    for (size_t i = 0; i < owned; ++i)
        local[static_cast<size_t>(l.ownedNodes[i])] = static_cast<int32_t>(i);
    // The column blocks of every owned node: the nodes of its elements.
    std::vector<int32_t> blockOf(static_cast<size_t>(m.nodeCount) + 1);
    // Exact, since row numbers are multiples of bs. Entry 0 belongs to no node and merely keeps
    // the index equal to the node number.
    for (size_t n = 0; n < blockOf.size(); ++n)
        blockOf[n] = static_cast<int32_t>(l.nodeRow[n] / l.bs);
    NodePattern g = NodeNeighbours(map, adj, l.ownedNodes, &blockOf, nullptr, threads);
    figures_.graph = Since(t0);
    // Writing every value once (the rows' arrays, zero): the measure of the
    // assembly's speed.
    t0 = std::chrono::steady_clock::now();
    const PetscInt firstBlock = l.firstRow / l.bs;
    // The index vectors are moved from and must not be used again below. The own blocks can be
    // given as a range because MakeLayout numbers a rank's nodes consecutively.
    values_.Build(map, l.ownedNodes, std::move(local), std::move(blockOf), std::move(g), l.bs, firstBlock,
                  firstBlock + static_cast<PetscInt>(owned));
    figures_.writeOnce = Since(t0);
    figures_.entries = values_.Entries();

    t0 = std::chrono::steady_clock::now();
    const std::vector<int> elements = ElementsOfOwnedNodes(m, l, adj);
    figures_.elements = static_cast<long long>(elements.size());
    // The element matrices computed on the threads, then added on the
    // threads, each the rows of a range of the owned nodes, so no two
    // threads write one value.
    AssembleInto(*this, map, elements, threads,
                 [&](int e, Eigen::MatrixXd& ke) { map.ElementObject(e).InitialStiffness(ke); });
    figures_.assemble = Since(t0);
    // From here on PETSc holds the addresses of the arrays in values_: their values may change,
    // but they must not be resized.
    CreateMatrix(l);
}

void DistributedStiffness::AddPart(const ElementFreedoms& f, const Eigen::Ref<const Eigen::MatrixXd>& ke,
                                   const double*, int part, int parts) {
    // The unnamed argument is not used, as this store takes stiffness only. Parts equals the
    // thread count, so the row ranges are as many as the threads.
    Scatter(f, ke, values_, part, parts);
}

void DistributedStiffness::Hold(const Log& log) {
    const Model& m = ctx_->model;
    const FreedomMap& map = *map_;
    const Layout& l = *layout_;
    const std::vector<char> planeOnly = PlaneOnlyNodes(m, map);
    HoldRules rules;
    rules.planeOnly = &planeOnly;
    // Has to read the blocks before HoldAlong adds to them, or the directions would already appear
    // stiffened.
    held_ = FindUnstiffened(values_, map, l.ownedNodes, rules);
    // Named by their nodes' numbers in the file.
    std::vector<UnstiffenedDirection> named = held_;
    if (!l.nodeNumber.empty())
        for (UnstiffenedDirection& u : named)
            u.node = l.nodeNumber[static_cast<size_t>(u.node - 1)];
    // Comes before HoldAlong, so a refused load ends the run before any holding stiffness is
    // added.
    RefuseLoadsAlong(m, map, named);
    // Into the rows PETSc's matrix holds in place.
    HoldAlong(held_, map, true, true, nullptr);
    long held = static_cast<long>(held_.size()), all = held;
    // Called even by a process that held nothing, because the sum needs all of them.
    if (Size() > 1) MPI_Allreduce(&held, &all, 1, MPI_LONG, MPI_SUM, PETSC_COMM_WORLD);
    // The values were written straight into the arrays and not through PETSc's setters; the final
    // assembly marks them as ready for use.
    CheckPetsc(MatAssemblyBegin(a_, MAT_FINAL_ASSEMBLY), "MatAssemblyBegin");
    CheckPetsc(MatAssemblyEnd(a_, MAT_FINAL_ASSEMBLY), "MatAssemblyEnd");
    if (all > 0)
        log.Line("Zablokowano " + PolishCount(all, "kierunek", "kierunki", "kierunków") + " bez sztywności",
                 "Held " + std::to_string(all) + " directions without stiffness");
}

void DistributedStiffness::CreateMatrix(const Layout& l) {
    NodeRows& r = values_;
    const PetscInt lr = static_cast<PetscInt>(l.ownedNodes.size()) * l.bs;
    // On one process firstRow is 0 and all blocks are own ones, so dj already holds global columns
    // and the others' arrays have no entries.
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
    // PETSc does not test this claim, so whatever is added to the values must be added
    // symmetrically.
    CheckPetsc(MatSetOption(a_, MAT_SYMMETRIC, PETSC_TRUE), "MatSetOption");
    // An entry outside the pattern becomes an error: the arrays are borrowed and have no room to
    // grow.
    CheckPetsc(MatSetOption(a_, MAT_NEW_NONZERO_LOCATION_ERR, PETSC_TRUE), "MatSetOption");
}

std::vector<VecHolder> RigidBodyModes(const Model& m, const FreedomMap& map, const Layout& l, Mat a,
                                      int allNodes) {
    // The centre of the nodes: each process sums its own.
    double centre[3] = {0, 0, 0};
    // Owned nodes only, so a node shared with other processes is counted once in the sum.
    for (int n : l.ownedNodes)
        for (int k = 0; k < 3; ++k)
            centre[k] += m.Coord(n)[k];
    if (Size() > 1) MPI_Allreduce(MPI_IN_PLACE, centre, 3, MPI_DOUBLE, MPI_SUM, PETSC_COMM_WORLD);
    // On a process's share m.nodeCount would be too small a divisor for the global sum, hence
    // allNodes. The lower limit of 1 avoids dividing by zero in an empty model.
    for (double& x : centre)
        x /= std::max(1, allNodes > 0 ? allNodes : m.nodeCount);
    std::vector<VecHolder> modes(6);
    for (int k = 0; k < 6; ++k) {
        // Created from the matrix, the vectors share its distribution of rows, so local index i *
        // bs + d is row d of owned node i.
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
            // With three rows a node the loop stops before the rotations, so a turn leaves only
            // the displacements it causes. A negative equation number marks a fixed freedom, which
            // stays zero.
            for (int d = 0; d < l.bs; ++d)
                if (map.Equation(n, d) >= 0) x[static_cast<PetscInt>(i) * l.bs + d] = u[d];
        }
        VecRestoreArray(modes[static_cast<size_t>(k)].v, &x);
    }
    return modes;
}

// Works on the vectors in place. `basis` only borrows their handles; the holders in `modes` remain
// the owners.
void SetNearNullSpace(std::vector<VecHolder>& modes, Mat a) {
    std::vector<Vec> basis;
    for (VecHolder& v : modes) {
        PetscReal before = 0, norm = 0;
        VecNorm(v.v, NORM_2, &before);
        // A mode that is zero at all free freedoms has no direction to normalise. The norm is
        // global, so all processes skip the same modes.
        if (before == 0) continue;
        // Twice: one pass leaves round-off of the size of the coordinates
        // against the unit translations.
        for (int pass = 0; pass < 2; ++pass)
            for (Vec b : basis) {
                // The product is taken with the vector as already reduced by the earlier basis
                // vectors, not with the original mode.
                PetscScalar dot = 0;
                VecDot(v.v, b, &dot);
                VecAXPY(v.v, -dot, b);
            }
        VecNormalize(v.v, &norm);
        // `norm` is the length left before normalising. A mode that depends on earlier ones leaves
        // only round-off: from a length of 1000 it must keep more than 1e-7 to count.
        if (norm > 1e-10 * before) basis.push_back(v.v);
    }
    MatNullSpace space;
    // PETSC_FALSE: the constant vector is not added, since equal values in displacements and
    // rotations are no rigid motion. The basis must be orthonormal, as the loop above leaves it.
    CheckPetsc(MatNullSpaceCreate(PETSC_COMM_WORLD, PETSC_FALSE, static_cast<PetscInt>(basis.size()),
                                  basis.data(), &space),
               "MatNullSpaceCreate");
    CheckPetsc(MatSetNearNullSpace(a, space), "MatSetNearNullSpace");
    // Drops only this function's reference; the matrix keeps its own.
    MatNullSpaceDestroy(&space);
}

} // namespace modul
