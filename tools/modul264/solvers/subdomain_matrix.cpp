/*
 * Builds the stiffness as a PETSc MATIS matrix: each process assembles only its own elements into
 * a local matrix, and a mapping to global blocks joins the nodes that processes share. The
 * constructor finds the subdomain's nodes, fetches the assembled matrix's diagonal for them,
 * assembles and holds unstiffened freedoms, compresses the values to rows and hands them to PETSc.
 * Many of its PETSc calls are collective, so all processes must construct it together and in the
 * same order. The compressed arrays are members because PETSc goes on using them in place.
 */
#include "solvers/subdomain_matrix.h"

#include "base/threads.h"
#include "elements/element_table.h"
#include "solvers/process_group.h"
#include "solvers/unstiffened.h"

#include <algorithm>
#include <chrono>

namespace modul {

namespace {

// This process's nodes of its own elements (ascending by their rows), and
// each one's neighbours among them (itself included), by local index.
struct Subdomain {
    std::vector<int> nodes;     // model nodes
    std::vector<int32_t> local; // by model node: its index, or -1
    NodePattern neighbours;     // by index
    std::vector<int> elements;
    std::vector<char> planeOnly; // by model node: only plane elements and springs of its own work it
};

// Elements are numbered from 1 while the arrays by element start at 0, hence the e - 1 throughout.
Subdomain MakeSubdomain(const Model& m, const FreedomMap& map, const Layout& l, const Adjacency& adj) {
    Subdomain s;
    const int rank = Rank();
    // One slot more than there are nodes, so that a model node's number is the index itself.
    s.local.assign(static_cast<size_t>(m.nodeCount) + 1, -1);
    std::vector<char> own(static_cast<size_t>(m.elementCount), 0);
    for (int e = 1; e <= m.elementCount; ++e) {
        if (l.elementOwner[static_cast<size_t>(e - 1)] != rank) continue;
        own[static_cast<size_t>(e - 1)] = 1;
        s.elements.push_back(e);
        for (uint32_t i = map.elementStart[static_cast<size_t>(e - 1)];
             i < map.elementStart[static_cast<size_t>(e)]; ++i)
            if (int32_t& k = s.local[static_cast<size_t>(map.nodes[i])]; k < 0) {
                // Only a mark that the node is already listed; its real index is set after the
                // sort.
                k = 0;
                s.nodes.push_back(map.nodes[i]);
            }
    }
    // Local order follows the global rows: if node 3 has row 18 and node 7 row 6, node 7 gets
    // index 0 and node 3 index 1.
    std::sort(s.nodes.begin(), s.nodes.end(), [&](int a, int b) {
        return l.nodeRow[static_cast<size_t>(a)] < l.nodeRow[static_cast<size_t>(b)];
    });
    for (size_t k = 0; k < s.nodes.size(); ++k)
        s.local[static_cast<size_t>(s.nodes[k])] = static_cast<int32_t>(k);
    // Needs the final indices in s.local, so it must follow the renumbering.
    s.neighbours = NodeNeighbours(map, adj, s.nodes, &s.local, &own, WorkThreads());
    // Two marks, because plane and other elements may meet at one node. Springs set neither: a
    // plane element with a spring leaves the node plane-only, while springs alone do not make it
    // so.
    std::vector<char> plane(s.local.size(), 0), other(s.local.size(), 0);
    for (int e : s.elements) {
        const int type = m.Elem(e).type;
        for (uint32_t i = map.elementStart[static_cast<size_t>(e - 1)];
             i < map.elementStart[static_cast<size_t>(e)]; ++i) {
            const size_t n = static_cast<size_t>(map.nodes[i]);
            if (PlaneType(type))
                plane[n] = 1;
            else if (!SpringType(type))
                other[n] = 1;
        }
    }
    s.planeOnly.resize(s.local.size());
    for (size_t n = 0; n < s.local.size(); ++n)
        s.planeOnly[n] = plane[n] && !other[n];
    return s;
}

// The assembled matrix's diagonal at the subdomain's rows.
std::vector<double> AssembledDiagonal(Mat assembled, const Subdomain& s, const Layout& l) {
    // `diag` is spread over the processes as the matrix is, `here` is a private copy with bs
    // entries a node in local order. The work on `diag` is collective, so a process without
    // elements must take part too.
    VecHolder diag, here;
    CheckPetsc(MatCreateVecs(assembled, &diag.v, nullptr), "MatCreateVecs");
    CheckPetsc(MatGetDiagonal(assembled, diag.v), "MatGetDiagonal");
    const PetscInt rows = l.bs * static_cast<PetscInt>(s.nodes.size());
    CheckPetsc(VecCreateSeq(PETSC_COMM_SELF, rows, &here.v), "VecCreateSeq");
    // ISCreateBlock wants block numbers, not rows: with bs = 6, row 18 is block 3 and stands for
    // rows 18 to 23.
    std::vector<PetscInt> blocks(s.nodes.size());
    for (size_t k = 0; k < s.nodes.size(); ++k)
        blocks[k] = l.nodeRow[static_cast<size_t>(s.nodes[k])] / l.bs;
    IS where = nullptr;
    CheckPetsc(ISCreateBlock(PETSC_COMM_SELF, l.bs, static_cast<PetscInt>(blocks.size()), blocks.data(),
                             PETSC_COPY_VALUES, &where),
               "ISCreateBlock");
    // The null target index set means that `here` is filled from its start, in the order of
    // `where`.
    VecScatter scatter = nullptr;
    // The error is carried along, so that the scatter and the index set are destroyed before it is
    // checked.
    PetscErrorCode e = VecScatterCreate(diag.v, where, here.v, nullptr, &scatter);
    if (!e) e = VecScatterBegin(scatter, diag.v, here.v, INSERT_VALUES, SCATTER_FORWARD);
    if (!e) e = VecScatterEnd(scatter, diag.v, here.v, INSERT_VALUES, SCATTER_FORWARD);
    VecScatterDestroy(&scatter);
    ISDestroy(&where);
    CheckPetsc(e, "VecScatter");
    std::vector<double> out(static_cast<size_t>(rows));
    const PetscScalar* v = nullptr;
    VecGetArrayRead(here.v, &v);
    std::copy(v, v + rows, out.begin());
    VecRestoreArrayRead(here.v, &v);
    return out;
}

} // namespace

SubdomainMatrix::SubdomainMatrix(const DistributedStiffness& assembled) {
    const auto t0 = std::chrono::steady_clock::now();
    const ElementContext& c = assembled.Context();
    const FreedomMap& map = assembled.Map();
    const Layout& l = assembled.RowLayout();
    const Subdomain s = MakeSubdomain(c.model, map, l, assembled.NodeAdjacency());
    // Fetched before the guarded step because it is collective: inside, a process that had already
    // thrown would never join it.
    const std::vector<double> diagonal = AssembledDiagonal(assembled.Matrix(), s, l);
    // The subdomain's own matrix, agreed on by every process before the
    // collective calls below: a process that failed alone would leave the
    // others waiting in them.
    Together([&] {
        const PetscInt count = static_cast<PetscInt>(s.nodes.size());
        values_.Build(map, s.nodes, s.local, s.local, s.neighbours, l.bs, 0, count);
        // The element matrices by the one assembly's threads, each thread
        // the rows of a range of the subdomain's nodes.
        AssembleInto(*this, map, s.elements, WorkThreads(),
                     [&](int e, Eigen::MatrixXd& ke) { map.ElementObject(e).InitialStiffness(ke); });
        // The search below reads the assembled values, so it can only follow the assembly.
        HoldRules rules;
        rules.planeOnly = &s.planeOnly;
        // A group no element of this subdomain works at all takes the
        // assembled matrix's stiffness, not 1.
        rules.emptyGroup = [&](int node, int n, const int64_t* eq) {
            // Takes the largest assembled diagonal among the group's freedoms. The owner's
            // remainder by 6 is the place within the node: local index 2, bs = 6 and owner 22 give
            // row 12 + 4 = 16.
            double top = 0;
            for (int i = 0; i < n; ++i) {
                const size_t row =
                    static_cast<size_t>(s.local[static_cast<size_t>(node)]) * static_cast<size_t>(l.bs) +
                    static_cast<size_t>(map.owner[static_cast<size_t>(eq[i])] % 6);
                top = std::max(top, diagonal[row]);
            }
            return top;
        };
        held_ = FindUnstiffened(values_, map, s.nodes, rules);
        HoldAlong(held_, map, true, true, nullptr);
        // The freedoms a node pair's elements couple: the most of their
        // elements' freedoms a node.
        std::vector<uint8_t> coupled(values_.Blocks(), 0);
        // Where elements with 3 and with 6 freedoms a node share a node pair, the pair gets 6.
        // Pairs start at 0, so one that no element touches couples nothing.
        for (int e : s.elements) {
            const uint32_t b = map.elementStart[static_cast<size_t>(e - 1)],
                           en = map.elementStart[static_cast<size_t>(e)];
            const uint8_t dofs = map.dofs[static_cast<size_t>(e - 1)];
            for (uint32_t p = b; p < en; ++p)
                for (uint32_t q = b; q < en; ++q) {
                    // A negative position means that the pair has no stored block.
                    const int64_t at =
                        values_.BlockAt(static_cast<size_t>(s.local[static_cast<size_t>(map.nodes[p])]),
                                        s.local[static_cast<size_t>(map.nodes[q])]);
                    if (at >= 0)
                        coupled[static_cast<size_t>(at)] = std::max(coupled[static_cast<size_t>(at)], dofs);
                }
        }
        // The test accepts an entry when both its directions are below the pair's count and both
        // have an equation. With a count of 3 and bs = 6, at most 9 of a block's 36 entries pass.
        // It treats row and column alike, so the pattern stays symmetric.
        values_.Compress(
            [&](size_t i, int32_t col, int64_t block, int d, int c) {
                return d < coupled[static_cast<size_t>(block)] && c < coupled[static_cast<size_t>(block)] &&
                       map.Equation(s.nodes[i], d) >= 0 &&
                       map.Equation(s.nodes[static_cast<size_t>(col)], c) >= 0;
            },
            ri_, rj_, rv_);
        // The values now stand in the compressed arrays, so the blocks are released before PETSc
        // needs memory of its own.
        values_.Free();
        const PetscInt rows = l.bs * count;
        // PETSc does not copy these arrays: they must stay unmoved and outlive local_.
        CheckPetsc(MatCreateSeqAIJWithArrays(PETSC_COMM_SELF, rows, rows, ri_.data(), rj_.data(), rv_.data(),
                                             &local_.m),
                   "MatCreateSeqAIJWithArrays");
        // A promise to PETSc, which does not verify it here.
        CheckPetsc(MatSetOption(local_.m, MAT_SYMMETRIC, PETSC_TRUE), "MatSetOption");
    });
    figures_.held = static_cast<long long>(held_.size());
    figures_.elements = static_cast<long long>(s.elements.size());
    figures_.nodes = static_cast<long long>(s.nodes.size());

    // Entry k is the global block of local node k. A node shared by several processes appears in
    // each one's list, and that is how their parts add up.
    std::vector<PetscInt> blocks(s.nodes.size());
    for (size_t k = 0; k < s.nodes.size(); ++k)
        blocks[k] = l.nodeRow[static_cast<size_t>(s.nodes[k])] / l.bs;
    ISLocalToGlobalMapping toGlobal = nullptr;
    CheckPetsc(ISLocalToGlobalMappingCreate(PETSC_COMM_WORLD, l.bs, static_cast<PetscInt>(blocks.size()),
                                            blocks.data(), PETSC_COPY_VALUES, &toGlobal),
               "ISLocalToGlobalMappingCreate");
    // The mapping is released before the error is checked; the matrix keeps its own reference to
    // it.
    const PetscErrorCode e = MatCreateIS(PETSC_COMM_WORLD, l.bs, l.localRows, l.localRows, l.rows, l.rows,
                                         toGlobal, toGlobal, &a_.m);
    ISLocalToGlobalMappingDestroy(&toGlobal);
    CheckPetsc(e, "MatCreateIS");
    // The local matrix must have the size of the mapping, bs rows for each listed node, and be set
    // before the assembly calls.
    CheckPetsc(MatISSetLocalMat(a_.m, local_.m), "MatISSetLocalMat");
    // Needed although all values are already in place: PETSc accepts a matrix for use only once
    // assembled.
    CheckPetsc(MatAssemblyBegin(a_.m, MAT_FINAL_ASSEMBLY), "MatAssemblyBegin");
    CheckPetsc(MatAssemblyEnd(a_.m, MAT_FINAL_ASSEMBLY), "MatAssemblyEnd");
    CheckPetsc(MatSetOption(a_.m, MAT_SYMMETRIC, PETSC_TRUE), "MatSetOption");
    // Includes the time spent waiting for the other processes in the collective calls.
    figures_.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Called from the threads of AssembleInto; part and parts select the rows this call may write, so
// that threads do not write to the same row. The unnamed vector is ignored, since only the matrix
// is built here.
void SubdomainMatrix::AddPart(const ElementFreedoms& f, const Eigen::Ref<const Eigen::MatrixXd>& ke,
                              const double*, int part, int parts) {
    Scatter(f, ke, values_, part, parts);
}

} // namespace modul
