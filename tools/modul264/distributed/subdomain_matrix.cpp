/*
 * Builds one process's part of an unassembled global stiffness matrix and wraps the parts of all
 * processes into a PETSc MATIS. A `Subdomain` fixes the local numbering that the later steps
 * share: index k in `nodes` is block k of the local matrix and entry k of the local-to-global map.
 * Control runs from that numbering to the assembled matrix's diagonal, then to the local matrix,
 * then to the extra stiffness that keeps it from being singular, and last to the wrapping. The
 * diagonal fetch and the wrapping are collective, while the local matrix and its holds live on
 * PETSC_COMM_SELF.
 */
#include "distributed/subdomain_matrix.h"

#include "base/threads.h"
#include "elements/element_table.h"
#include "elements/elements.h"
#include "solvers/process_group.h"
#include "solvers/unstiffened.h"

#include <algorithm>
#include <chrono>

namespace modul {

namespace {

// Owners of PETSc objects, destroyed with the scope.
struct MatOwner {
    // Null means nothing to destroy, so a function hands its matrix out by copying the handle and
    // setting this to null first.
    Mat m = nullptr;
    ~MatOwner() {
        if (m) MatDestroy(&m);
    }
};

// This process's nodes of its own elements (ascending by their rows), and
// each one's neighbours among them (itself included), by local index.
struct Subdomain {
    std::vector<int> nodes; // model nodes
    // Sized nodeCount + 1 because model nodes count from 1; -1 marks a node that none of this
    // process's own elements touches.
    std::vector<int> local; // by model node: its index, or -1
    NodePattern neighbours; // by index
    std::vector<int> elements;
    std::vector<char> planeOnly; // by index: only plane elements and springs of its own work it
};

// Collects the own elements and their nodes, numbers the nodes by their rows in the assembled
// matrix, then takes the neighbour pattern and the plane-only flags in that numbering. A process
// without elements gets empty lists, with which it can still take part in the collective calls.
Subdomain MakeSubdomain(const Model& m, const FreedomMap& map, const Layout& l, const Adjacency& adj) {
    Subdomain s;
    const int rank = Rank();
    s.local.assign(static_cast<size_t>(m.nodeCount) + 1, -1);
    std::vector<char> own(static_cast<size_t>(m.elementCount), 0);
    for (int e = 1; e <= m.elementCount; ++e) {
        // Ghosts are left out because MATIS sums the subdomains: an element added by two processes
        // would count twice.
        if (l.elementOwner[static_cast<size_t>(e - 1)] != rank) continue;
        own[static_cast<size_t>(e - 1)] = 1;
        s.elements.push_back(e);
        for (uint32_t i = map.elementStart[static_cast<size_t>(e - 1)];
             i < map.elementStart[static_cast<size_t>(e)]; ++i)
            if (int& k = s.local[static_cast<size_t>(map.nodes[i])]; k < 0) {
                // The 0 only marks the node as seen, so that it enters the list once; its real
                // index is known after the sort.
                k = 0;
                s.nodes.push_back(map.nodes[i]);
            }
    }
    std::sort(s.nodes.begin(), s.nodes.end(), [&](int a, int b) {
        return l.nodeRow[static_cast<size_t>(a)] < l.nodeRow[static_cast<size_t>(b)];
    });
    // Must come after the sort and before `NodeNeighbours`, which is given these indices.
    for (size_t k = 0; k < s.nodes.size(); ++k)
        s.local[static_cast<size_t>(s.nodes[k])] = static_cast<int>(k);
    s.neighbours = NodeNeighbours(map, adj, s.nodes, &s.local, &own, WorkThreads());
    std::vector<char> plane(s.nodes.size(), 0), other(s.nodes.size(), 0);
    for (int e : s.elements) {
        const uint32_t b = map.elementStart[static_cast<size_t>(e - 1)],
                       en = map.elementStart[static_cast<size_t>(e)];
        const int type = m.Elem(e).type;
        // Springs set neither flag, so a node of walls and springs stays plane only, a node of
        // springs alone does not become so, and one bar among the walls clears it.
        for (uint32_t i = b; i < en; ++i) {
            const size_t a = static_cast<size_t>(s.local[static_cast<size_t>(map.nodes[i])]);
            if (PlaneType(type))
                plane[a] = 1;
            else if (!SpringType(type))
                other[a] = 1;
        }
    }
    s.planeOnly.resize(s.nodes.size());
    for (size_t a = 0; a < s.nodes.size(); ++a)
        s.planeOnly[a] = plane[a] && !other[a];
    return s;
}

// The assembled matrix's diagonal at the subdomain's rows.
std::vector<double> AssembledDiagonal(Mat assembled, const Subdomain& s, const Layout& l) {
    // Collective on the assembled matrix, so every process must get here. The result has bs values
    // a node in the order of `s.nodes`, including rows that other processes own.
    VecHolder diag, here;
    CheckPetsc(MatCreateVecs(assembled, &diag.v, nullptr), "MatCreateVecs");
    CheckPetsc(MatGetDiagonal(assembled, diag.v), "MatGetDiagonal");
    const PetscInt rows = l.bs * static_cast<PetscInt>(s.nodes.size());
    CheckPetsc(VecCreateSeq(PETSC_COMM_SELF, rows, &here.v), "VecCreateSeq");
    std::vector<PetscInt> blocks(s.nodes.size());
    // `nodeRow` is a scalar row, while ISCreateBlock wants block numbers: with bs = 6, row 18
    // gives block 3, which stands for rows 18 to 23.
    for (size_t k = 0; k < s.nodes.size(); ++k)
        blocks[k] = l.nodeRow[static_cast<size_t>(s.nodes[k])] / l.bs;
    IS where = nullptr;
    CheckPetsc(ISCreateBlock(PETSC_COMM_SELF, l.bs, static_cast<PetscInt>(blocks.size()), blocks.data(),
                             PETSC_COPY_VALUES, &where),
               "ISCreateBlock");
    VecScatter scatter = nullptr;
    // The null target set means all of `here` in order. The error code is kept until the scatter
    // and the index set are destroyed, so that a failure does not leak them.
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

// Holds the directions none of the subdomain's elements stiffens at its
// nodes (the matrix assembled; added, then assembled again).
long long HoldInSubdomain(Mat k, const Subdomain& s, const FreedomMap& map, const Layout& l,
                          const std::vector<double>& diagonal) {
    // Directions are gathered over all nodes before the first is added: MatGetValues needs an
    // assembled matrix, and MatSetValues ends that state until the next assembly.
    std::vector<UnstiffenedDirection> dirs;
    std::vector<double> scale;
    // The freedoms are examined in threes, 0 to 2 and 3 to 5; with bs = 3 the second group does
    // not exist.
    for (size_t a = 0; a < s.nodes.size(); ++a)
        for (int group = 0; group < 2 && 3 * group < l.bs; ++group) {
            int64_t rows[3];
            PetscInt at[3];
            int c = 0;
            // Fixed freedoms are skipped, as their rows already hold 1, so c may be 1 or 2. Rows
            // are the subdomain's: node index 4, bs = 6 and d = 4 give row 28.
            for (int d = 3 * group; d < 3 * group + 3; ++d)
                if (map.Equation(s.nodes[a], d) >= 0)
                    rows[c] = static_cast<int64_t>(a) * l.bs + d, at[c] = static_cast<PetscInt>(rows[c]), ++c;
            if (c == 0) continue;
            PetscScalar v[9];
            CheckPetsc(MatGetValues(k, c, at, c, at, v), "MatGetValues");
            Eigen::Matrix3d block = Eigen::Matrix3d::Zero();
            double top = 0;
            for (int i = 0; i < c; ++i) {
                for (int j = 0; j < c; ++j)
                    block(i, j) = v[i * c + j];
                // The largest assembled diagonal entry over the group's free rows, which includes
                // what the neighbouring subdomains' elements contribute.
                top = std::max(top, diagonal[static_cast<size_t>(rows[i])]);
            }
            // Marks where this group's directions begin, so that the loop below rescales no other
            // node's.
            const size_t before = dirs.size();
            FindAtNode(s.nodes[a], c, rows, block, group == 0 && s.planeOnly[a], dirs, scale);
            // A group no element of this subdomain works at all takes the
            // assembled matrix's stiffness, not 1.
            for (size_t i = before; i < dirs.size(); ++i)
                if (block.topLeftCorner(c, c).cwiseAbs().maxCoeff() == 0 && top > 0) scale[i] = top;
        }
    // A held direction may couple freedoms of a node no element of this
    // subdomain joins (a node of a spring, or a bar's node whose bars lie in
    // the neighbours' parts): its entries were never preallocated.
    CheckPetsc(MatSetOption(k, MAT_NEW_NONZERO_ALLOCATION_ERR, PETSC_FALSE), "MatSetOption");
    for (size_t i = 0; i < dirs.size(); ++i) {
        const UnstiffenedDirection& u = dirs[i];
        PetscInt rows[3];
        PetscScalar v[9];
        for (int j = 0; j < u.count; ++j)
            rows[j] = static_cast<PetscInt>(u.equation[j]);
        // Adds scale times u times u transposed, which stiffens along u and leaves the directions
        // at right angles to it alone. With scale 100 and u = (0.6, 0.8) the entries are 36, 48,
        // 48 and 64. The block is symmetric, so the matrix's column-oriented setting does not
        // matter here.
        for (int x = 0; x < u.count; ++x)
            for (int y = 0; y < u.count; ++y)
                v[x * u.count + y] = scale[i] * u.v[x] * u.v[y];
        CheckPetsc(MatSetValues(k, u.count, rows, u.count, rows, v, ADD_VALUES), "MatSetValues");
    }
    CheckPetsc(MatAssemblyBegin(k, MAT_FINAL_ASSEMBLY), "MatAssemblyBegin");
    CheckPetsc(MatAssemblyEnd(k, MAT_FINAL_ASSEMBLY), "MatAssemblyEnd");
    return static_cast<long long>(dirs.size());
}

// The subdomain's own matrix: its elements, 1 at fixed freedoms.
Mat LocalMatrix(const FreedomMap& map, const Layout& l, const Subdomain& s) {
    const PetscInt bs = l.bs, rows = bs * static_cast<PetscInt>(s.nodes.size());
    MatOwner k;
    CheckPetsc(MatCreate(PETSC_COMM_SELF, &k.m), "MatCreate");
    CheckPetsc(MatSetSizes(k.m, rows, rows, rows, rows), "MatSetSizes");
    CheckPetsc(MatSetType(k.m, MATSEQAIJ), "MatSetType");
    // A row gets room for bs entries for each neighbour, the node itself included: 5 neighbours at
    // bs = 6 reserve 30 in each of the node's rows.
    std::vector<PetscInt> nnz(static_cast<size_t>(rows));
    for (size_t a = 0; a < s.nodes.size(); ++a)
        for (PetscInt d = 0; d < bs; ++d)
            nnz[a * static_cast<size_t>(bs) + static_cast<size_t>(d)] =
                bs * static_cast<PetscInt>(s.neighbours.start[a + 1] - s.neighbours.start[a]);
    CheckPetsc(MatSeqAIJSetPreallocation(k.m, 0, nnz.data()), "MatSeqAIJSetPreallocation");
    CheckPetsc(MatSetOption(k.m, MAT_ROW_ORIENTED, PETSC_FALSE), "MatSetOption"); // Eigen's order
    // ADD_VALUES here as for the elements below, since PETSc refuses to mix adding and inserting
    // without an assembly between. The 1 stays exact because the elements add nothing to these
    // rows.
    ForFixedFreedoms(map, s.nodes, l.bs, [&](size_t a, int d) {
        const PetscInt r = static_cast<PetscInt>(a) * bs + d;
        const PetscScalar one = 1;
        CheckPetsc(MatSetValues(k.m, 1, &r, 1, &r, &one, ADD_VALUES), "MatSetValues");
    });
    // The element matrices by the one assembly's threads, added in the
    // elements' order.
    std::vector<PetscInt> at;
    // The second function fills the shared `at` and writes to the matrix, so it must not run on
    // two threads at once; the first one only computes an element's matrix.
    ElementBatches(
        s.elements, WorkThreads(),
        [&](int e, Eigen::MatrixXd& ke) { map.ElementObject(e).InitialStiffness(ke); },
        [&](size_t from, size_t count, const std::vector<Eigen::MatrixXd>& ke) {
            for (size_t q = 0; q < count; ++q) {
                const int e = s.elements[from + q];
                at.clear();
                const int dofs = map.dofs[static_cast<size_t>(e - 1)];
                for (uint32_t i = map.elementStart[static_cast<size_t>(e - 1)];
                     i < map.elementStart[static_cast<size_t>(e)]; ++i) {
                    const int n = map.nodes[i], a = s.local[static_cast<size_t>(n)];
                    // The order, node by node and freedom by freedom, must match the element
                    // matrix's rows. MatSetValues ignores negative indices, which drops fixed rows
                    // and columns: index 2, bs = 6, dofs = 3 with freedom 1 fixed gives 12, -1,
                    // 14.
                    for (int d = 0; d < dofs; ++d)
                        at.push_back(map.Equation(n, d) >= 0 ? static_cast<PetscInt>(a) * bs + d : -1);
                }
                const PetscInt width = static_cast<PetscInt>(at.size());
                CheckPetsc(MatSetValues(k.m, width, at.data(), width, at.data(), ke[q].data(), ADD_VALUES),
                           "MatSetValues");
            }
        });
    CheckPetsc(MatAssemblyBegin(k.m, MAT_FINAL_ASSEMBLY), "MatAssemblyBegin");
    CheckPetsc(MatAssemblyEnd(k.m, MAT_FINAL_ASSEMBLY), "MatAssemblyEnd");
    CheckPetsc(MatSetOption(k.m, MAT_SYMMETRIC, PETSC_TRUE), "MatSetOption");
    Mat out = k.m;
    k.m = nullptr;
    return out;
}

} // namespace

// The diagonal is fetched before the local matrix is built because it is collective, whereas the
// step inside `Together` makes no collective PETSc call.
Mat SubdomainStiffness(const ElementContext& c, const FreedomMap& map, const Layout& l, const Adjacency& adj,
                       Mat assembled, SubdomainFigures& figures) {
    const auto t0 = std::chrono::steady_clock::now();
    const Subdomain s = MakeSubdomain(c.model, map, l, adj);
    const std::vector<double> diagonal = AssembledDiagonal(assembled, s, l);
    MatOwner local;
    // The subdomain's own matrix, agreed on by every process before the
    // collective calls below: a process that failed alone would leave the
    // others waiting in them.
    Together([&] {
        local.m = LocalMatrix(map, l, s);
        figures.held = HoldInSubdomain(local.m, s, map, l, diagonal);
    });
    figures.elements = static_cast<long long>(s.elements.size());
    figures.nodes = static_cast<long long>(s.nodes.size());

    // Same order as the local matrix's block rows; a different order would add the stiffness to
    // the wrong nodes.
    std::vector<PetscInt> blocks(s.nodes.size());
    for (size_t k = 0; k < s.nodes.size(); ++k)
        blocks[k] = l.nodeRow[static_cast<size_t>(s.nodes[k])] / l.bs;
    ISLocalToGlobalMapping toGlobal = nullptr;
    CheckPetsc(ISLocalToGlobalMappingCreate(PETSC_COMM_WORLD, l.bs, static_cast<PetscInt>(blocks.size()),
                                            blocks.data(), PETSC_COPY_VALUES, &toGlobal),
               "ISLocalToGlobalMappingCreate");
    Mat a = nullptr;
    // The sizes are those of the assembled matrix's row split, not of the subdomain, whose
    // interface nodes occur on several processes. The matrix keeps its own reference to the map,
    // so the map can go before the error is checked.
    PetscErrorCode e =
        MatCreateIS(PETSC_COMM_WORLD, l.bs, l.localRows, l.localRows, l.rows, l.rows, toGlobal, toGlobal, &a);
    ISLocalToGlobalMappingDestroy(&toGlobal);
    CheckPetsc(e, "MatCreateIS");
    // Destroys the new matrix if one of the checks below throws; cleared once it is ready to
    // return.
    MatOwner owner;
    owner.m = a;
    // PETSc takes a reference to the local matrix, so it outlives `local`, which drops its own at
    // the end of the scope.
    CheckPetsc(MatISSetLocalMat(a, local.m), "MatISSetLocalMat");
    CheckPetsc(MatAssemblyBegin(a, MAT_FINAL_ASSEMBLY), "MatAssemblyBegin");
    CheckPetsc(MatAssemblyEnd(a, MAT_FINAL_ASSEMBLY), "MatAssemblyEnd");
    CheckPetsc(MatSetOption(a, MAT_SYMMETRIC, PETSC_TRUE), "MatSetOption");
    owner.m = nullptr;
    // Wall time of this process for the whole build, including its waits for the others in the
    // collective calls.
    figures.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    return a;
}

} // namespace modul
