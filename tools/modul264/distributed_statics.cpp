/*
 * Solves linear statics with PETSc, the model whole on every process but the matrix and vectors
 * spread over them. Elements get owners, nodes take theirs from the elements, and the node owners
 * fix the row layout that assembly, loads and the gathering of solutions share. Outside PETSc the
 * freedoms keep the module's equation numbers. The order of steps matters: assembly, holding of
 * unstiffened directions, the rigid-body check, one solver setup, then a solve per load scheme.
 * Solutions go to every rank; element results go from their owners to rank 0, which writes them.
 */
#include "distributed_statics.h"

#include "element_table.h"
#include "elements.h"
#include "messages.h"
#include "process_group.h"
#include "results_writer.h"
#include "unstiffened.h"

#include <petscksp.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <climits>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace modul {

namespace {

// Measured on the steady clock, so that a change of the system time during a run does not spoil
// the stage times.
double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// For messages: the default form keeps three significant digits, so 0.00012345 reads 0.000123.
// snprintf cuts a longer text to the buffer.
std::string Number(double v, const char* form = "%.3g") {
    char b[64];
    std::snprintf(b, sizeof b, form, v);
    return b;
}

// A PETSc call that failed: out of memory (code 10) or an internal failure.
void Check(PetscErrorCode e, const char* what) {
    // PETSc returns its errors as codes; turning them into ModuleError here lets the holders below
    // free their objects as the exception unwinds.
    if (e == 0) return;
    if (e == PETSC_ERR_MEM)
        throw ModuleError(CodeOutOfMemory, std::string("Brak pamięci (PETSc: ") + what + ")",
                          std::string("Out of memory (PETSc: ") + what + ")");
    // The PETSc code goes into the text, since `what` names the call but not the reason it failed.
    throw ModuleError(CodeInternal, std::string("Błąd PETSc (") + what + ", kod " + std::to_string(e) + ")",
                      std::string("PETSc failed (") + what + ", code " + std::to_string(e) + ")");
}

// Owners of PETSc objects, destroyed with the scope.
struct MatHolder {
    // Null means nothing to destroy, so a holder whose creating call failed or never ran is
    // harmless at the end of its scope.
    Mat m = nullptr;
    ~MatHolder() {
        if (m) MatDestroy(&m);
    }
};
// A copy would share the handle and destroy it a second time, so a filled holder must not be
// copied. The vector of modes is therefore made at its full size and handed over as a whole.
struct VecHolder {
    Vec v = nullptr;
    ~VecHolder() {
        if (v) VecDestroy(&v);
    }
};
// As with the other holders, its scope has to end before PetscFinalize, after which PETSc objects
// can no longer be destroyed.
struct KspHolder {
    KSP k = nullptr;
    ~KspHolder() {
        if (k) KSPDestroy(&k);
    }
};

// Elements by their freedom nodes, and each node's elements.
struct Adjacency {
    // Indexed by node number from 1; entry 0 belongs to no node.
    std::vector<int64_t> start; // node n's elements at [start[n], start[n + 1])
    // Element numbers from 1, ascending within a node because NodeElements fills them in element
    // order.
    std::vector<int32_t> element;
};

// A counting sort of the element-to-node lists into node-to-element lists. With element 1 on nodes
// 1, 2 and element 2 on nodes 2, 3, `start` becomes 0, 0, 1, 3, 4, so node 2 has the entries [1,
// 3), which hold elements 1 and 2.
Adjacency NodeElements(const Model& m, const FreedomMap& map) {
    Adjacency a;
    // Two more than the node count: one for the unused node 0, one so that start[n + 1] exists for
    // the last node.
    a.start.assign(static_cast<size_t>(m.nodeCount) + 2, 0);
    for (int32_t n : map.nodes)
        ++a.start[static_cast<size_t>(n) + 1];
    // Counts were put one place up, so the running sum turns start[n] into the number of entries
    // of the nodes before n.
    for (size_t i = 1; i < a.start.size(); ++i)
        a.start[i] += a.start[i - 1];
    a.element.resize(map.nodes.size());
    // A moving copy of the starts: each entry written advances its node's cursor, while `start`
    // itself stays as the readers need it.
    std::vector<int64_t> fill(a.start.begin(), a.start.end());
    for (int e = 1; e <= m.elementCount; ++e)
        for (uint32_t i = map.elementStart[static_cast<size_t>(e - 1)];
             i < map.elementStart[static_cast<size_t>(e)]; ++i)
            a.element[static_cast<size_t>(fill[static_cast<size_t>(map.nodes[i])]++)] = e;
    return a;
}

// The owner of every element: PT-Scotch on the element graph (elements that
// share a node are neighbours), each rank giving the rows of an even share.
std::vector<int> PartitionElements(const Model& m, const FreedomMap& map, const Adjacency& adj) {
    // Gives the same vector on every rank, indexed by element - 1. The calls are collective, so
    // all ranks must come here together.
    const int size = Size(), rank = Rank();
    const PetscInt ne = m.elementCount;
    // Elements first + 1 to last are this rank's rows of the graph. Ten elements on three ranks
    // give the bounds 0, 3, 6, 10. The product is taken in long long, since elements times ranks
    // may exceed a 32-bit PetscInt.
    const PetscInt first = static_cast<PetscInt>(static_cast<long long>(ne) * rank / size);
    const PetscInt last = static_cast<PetscInt>(static_cast<long long>(ne) * (rank + 1) / size);
    // Allocated by PetscMalloc1 and not freed here: MatCreateMPIAdj takes over both `ia` and `ja`
    // and frees them with the matrix.
    PetscInt* ia = nullptr;
    Check(PetscMalloc1(last - first + 1, &ia), "PetscMalloc1");
    std::vector<PetscInt> neighbours;
    // Holds the last element that listed this one as a neighbour. Marking with e instead of a flag
    // saves clearing the array for each row.
    std::vector<PetscInt> seen(static_cast<size_t>(ne) + 1, -1);
    ia[0] = 0;
    for (PetscInt e = first + 1; e <= last; ++e) {
        for (uint32_t i = map.elementStart[static_cast<size_t>(e - 1)];
             i < map.elementStart[static_cast<size_t>(e)]; ++i) {
            const int32_t n = map.nodes[i];
            for (int64_t k = adj.start[static_cast<size_t>(n)]; k < adj.start[static_cast<size_t>(n) + 1];
                 ++k) {
                const int32_t other = adj.element[static_cast<size_t>(k)];
                // Leaves out the element itself and a neighbour already met through another shared
                // node; two plates with a common edge share two nodes but make one graph edge.
                if (other == e || seen[static_cast<size_t>(other)] == e) continue;
                seen[static_cast<size_t>(other)] = e;
                neighbours.push_back(other - 1);
            }
        }
        // Sorts the tail that belongs to this row alone: ia[e - 1 - first] is where the row began,
        // and PETSc expects the columns of a row in ascending order.
        std::sort(neighbours.end() - (static_cast<long>(neighbours.size()) - ia[e - 1 - first]),
                  neighbours.end());
        // The end of this row and the start of the next one, counted from this rank's first row,
        // not from the first of the whole graph.
        ia[e - first] = static_cast<PetscInt>(neighbours.size());
    }
    PetscInt* ja = nullptr;
    // One more than needed, so that a share without neighbours still gets an array.
    Check(PetscMalloc1(neighbours.size() + 1, &ja), "PetscMalloc1");
    std::copy(neighbours.begin(), neighbours.end(), ja);
    neighbours = {};
    MatHolder graph;
    Check(MatCreateMPIAdj(PETSC_COMM_WORLD, last - first, ne, ia, ja, nullptr, &graph.m), "MatCreateMPIAdj");
    MatPartitioning part;
    Check(MatPartitioningCreate(PETSC_COMM_WORLD, &part), "MatPartitioningCreate");
    Check(MatPartitioningSetAdjacency(part, graph.m), "MatPartitioningSetAdjacency");
    Check(MatPartitioningSetType(part, MATPARTITIONINGPTSCOTCH), "MatPartitioningSetType");
    Check(MatPartitioningSetNParts(part, size), "MatPartitioningSetNParts");
    IS local = nullptr, all = nullptr;
    Check(MatPartitioningApply(part, &local), "MatPartitioningApply");
    MatPartitioningDestroy(&part);
    // `local` has the owners of this rank's rows. The shares are contiguous and in rank order, so
    // the gathered set is in element order and all ranks see the same owners.
    Check(ISAllGather(local, &all), "ISAllGather");
    const PetscInt* owner = nullptr;
    ISGetIndices(all, &owner);
    std::vector<int> out(owner, owner + ne);
    ISRestoreIndices(all, &owner);
    ISDestroy(&local);
    ISDestroy(&all);
    return out;
}

// Where every node's rows lie: nodes in the order of their owners (a node
// belongs to the lowest rank among its elements'), `bs` rows each.
struct Layout {
    // Rows a node: 6, or 3 when the model has no free rotation.
    int bs = 6;
    // Entry 0 is unused; a node without elements belongs to rank 0.
    std::vector<int> nodeOwner;    // by node
    std::vector<PetscInt> nodeRow; // first row of node n
    // The i-th node here has its first row at firstRow + i * bs; the loops over owned nodes use
    // this in place of nodeRow.
    std::vector<int> ownedNodes;   // this rank's, ascending
    // Fixed freedoms are counted too, so `rows` is bs times the node count and usually more than
    // the number of equations.
    PetscInt firstRow = 0, localRows = 0, rows = 0;
    std::vector<int> elementOwner; // by element - 1
};

// Numbers the rows rank by rank, and by node number within a rank. With three nodes owned by ranks
// 1, 0, 1 and bs 3, the running counts are 0, 1, 3; node 2 starts at row 0, node 1 at 3 and node 3
// at 6, and rank 1 has six rows from row 3.
Layout MakeLayout(const Model& m, const FreedomMap& map, const Adjacency& adj,
                  std::vector<int> elementOwner) {
    Layout l;
    const int size = Size(), rank = Rank();
    // map.owner holds 6 * (node - 1) + freedom for each equation, so a remainder of 3 or more is a
    // rotation. One free rotation anywhere gives every node six rows; with none, the rotation rows
    // would hold nothing but the identity and are left out.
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
        // INT_MAX is left where no element touches the node. Such a node still needs an owner, as
        // its rows exist in the matrix.
        l.nodeOwner[static_cast<size_t>(n)] = owner == INT_MAX ? 0 : owner;
    }
    // Shifted by one place like the starts in NodeElements: after the sum, count[r] is the number
    // of nodes owned by the ranks before r.
    std::vector<PetscInt> count(static_cast<size_t>(size) + 1, 0);
    for (int n = 1; n <= m.nodeCount; ++n)
        ++count[static_cast<size_t>(l.nodeOwner[static_cast<size_t>(n)]) + 1];
    for (size_t r = 1; r < count.size(); ++r)
        count[r] += count[r - 1];
    l.nodeRow.assign(static_cast<size_t>(m.nodeCount) + 1, 0);
    std::vector<PetscInt> next(count.begin(), count.end() - 1);
    // The ascending walk keeps nodeRow and ownedNodes in the same order. Changing one without the
    // other would put identity rows and rigid-body modes at the wrong nodes.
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

// The PETSc row of an equation.
PetscInt RowOf(const FreedomMap& map, const Layout& l, int64_t q) {
    // Owner entry 20 is freedom 2 of node 4 (20 / 6 + 1 and 20 % 6); if that node starts at row
    // 12, the equation has row 14. With bs 3 the remainder stays below 3, as MakeLayout chose 3
    // for lack of free rotations.
    const int64_t o = map.owner[static_cast<size_t>(q)];
    return l.nodeRow[static_cast<size_t>(o / 6 + 1)] + static_cast<PetscInt>(o % 6);
}

// Rows of an element's freedoms (-1, which PETSc skips, for fixed ones).
void ElementRows(const FreedomMap& map, const Layout& l, int e, std::vector<PetscInt>& rows) {
    // Node by node, then freedom by freedom; this has to be the order of the element's stiffness
    // matrix and load vector, which are added through these rows by position.
    rows.clear();
    // Freedoms a node for this element, which may be fewer than the layout's bs.
    const int dofs = map.dofs[static_cast<size_t>(e - 1)];
    for (uint32_t i = map.elementStart[static_cast<size_t>(e - 1)];
         i < map.elementStart[static_cast<size_t>(e)]; ++i)
        for (int d = 0; d < dofs; ++d) {
            const int64_t q = map.Equation(map.nodes[i], d);
            // Fixed freedoms keep their place as -1 instead of being dropped, or the later rows
            // would no longer match the element matrix.
            rows.push_back(q >= 0 ? RowOf(map, l, q) : -1);
        }
}

// The matrix with its rows preallocated from the node graph: a row block per
// owned node, its columns the blocks of the nodes it shares an element with.
void CreateMatrix(const Model& m, const FreedomMap& map, const Layout& l, const Adjacency& adj, Mat& a) {
    // Counts are in blocks of bs by bs. PETSc wants columns owned by this rank (`diag`) apart from
    // the others (`off`), since it stores the two parts separately.
    const int rank = Rank();
    std::vector<PetscInt> diag(l.ownedNodes.size()), off(l.ownedNodes.size());
    std::vector<int> seen(static_cast<size_t>(m.nodeCount) + 1, 0);
    for (size_t i = 0; i < l.ownedNodes.size(); ++i) {
        const int n = l.ownedNodes[i];
        // The node is marked first and counted once by hand, so a node without elements still has
        // room for its own block, where its fixed rows get their ones.
        seen[static_cast<size_t>(n)] = n;
        diag[i] = 1;
        for (int64_t k = adj.start[static_cast<size_t>(n)]; k < adj.start[static_cast<size_t>(n) + 1]; ++k) {
            const int e = adj.element[static_cast<size_t>(k)];
            for (uint32_t j = map.elementStart[static_cast<size_t>(e - 1)];
                 j < map.elementStart[static_cast<size_t>(e)]; ++j) {
                const int32_t o = map.nodes[j];
                // `seen` holds the last owned node that counted o, so nodes met through several
                // elements count once. Numbers start at 1, which makes 0 a free mark.
                if (seen[static_cast<size_t>(o)] == n) continue;
                seen[static_cast<size_t>(o)] = n;
                (l.nodeOwner[static_cast<size_t>(o)] == rank ? diag[i] : off[i]) += 1;
            }
        }
    }
    Check(MatCreate(PETSC_COMM_WORLD, &a), "MatCreate");
    Check(MatSetSizes(a, l.localRows, l.localRows, l.rows, l.rows), "MatSetSizes");
    Check(MatSetType(a, MATAIJ), "MatSetType");
    Check(MatSetBlockSize(a, l.bs), "MatSetBlockSize");
    // Takes the block counts and spreads them over the single rows of the AIJ format. Without room
    // set aside, insertion would reallocate again and again.
    Check(MatXAIJSetPreallocation(a, l.bs, diag.data(), off.data(), nullptr, nullptr),
          "MatXAIJSetPreallocation");
    // A promise about the values, not a change of storage: both triangles are still filled, as the
    // element matrices are added whole.
    Check(MatSetOption(a, MAT_SYMMETRIC, PETSC_TRUE), "MatSetOption");
    // An entry outside the counted blocks is then allocated at a cost instead of stopping the run.
    Check(MatSetOption(a, MAT_NEW_NONZERO_ALLOCATION_ERR, PETSC_FALSE), "MatSetOption");
}

// The nodes' rigid-body motions over the rows: three translations and the
// three rotations about the centre of the model, zero at fixed freedoms.
std::vector<VecHolder> RigidBodyModes(const Model& m, const FreedomMap& map, const Layout& l, Mat a) {
    // The mean of the node coordinates. About a far origin a rotation would look almost like a
    // translation; about the centre the modes stay well apart, and together they span the same
    // motions.
    double centre[3] = {0, 0, 0};
    for (int n = 1; n <= m.nodeCount; ++n)
        for (int k = 0; k < 3; ++k)
            centre[k] += m.Coord(n)[k] / m.nodeCount;
    std::vector<VecHolder> modes(6);
    for (int k = 0; k < 6; ++k) {
        Check(MatCreateVecs(a, &modes[static_cast<size_t>(k)].v, nullptr), "MatCreateVecs");
        PetscScalar* x = nullptr;
        VecGetArray(modes[static_cast<size_t>(k)].v, &x);
        // The values start at zero, which is what the entries of fixed freedoms keep.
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
                // For k = 5, a turn about Z, a1 is 0 and a2 is 1: the displacement is (-ry, rx,
                // 0), and u[5] = 1 turns the node along with it.
                u[a1] = -r[a2];
                u[a2] = r[a1];
                u[k] = 1;
            }
            // With bs 3 the rotation part of u is dropped. The index is local to this rank, which
            // relies on ownedNodes being in row order.
            for (int d = 0; d < l.bs; ++d)
                if (map.Equation(n, d) >= 0) x[static_cast<PetscInt>(i) * l.bs + d] = u[d];
        }
        VecRestoreArray(modes[static_cast<size_t>(k)].v, &x);
    }
    return modes;
}

// k follows the order of RigidBodyModes: 0 to 2 translations, 3 to 5 rotations.
const char* ModeName(int k, bool polish) {
    static const char* pl[6] = {"przesunięcie X", "przesunięcie Y", "przesunięcie Z",
                                "obrót wokół X",  "obrót wokół Y",  "obrót wokół Z"};
    static const char* en[6] = {"translation in X", "translation in Y", "translation in Z",
                                "rotation about X", "rotation about Y", "rotation about Z"};
    return polish ? pl[k] : en[k];
}

// A model that moves as a rigid body without straining: a mechanism the
// iterative solver would not name.
void RefuseRigidMotion(const std::vector<VecHolder>& modes, Mat a) {
    // Multiplies the matrix by each mode in turn: a free rigid motion gives no forces. Where a
    // support fixes a freedom, the mode is zero there, the elements beside it strain and the
    // product is not small. The modes must still be the plain ones, so that the message names the
    // motion.
    VecHolder diag, y;
    Check(MatCreateVecs(a, &diag.v, &y.v), "MatCreateVecs");
    Check(MatGetDiagonal(a, diag.v), "MatGetDiagonal");
    // The largest diagonal entry gives the scale of stiffness, which makes the test independent of
    // units.
    PetscReal top = 0;
    VecNorm(diag.v, NORM_INFINITY, &top);
    for (size_t k = 0; k < modes.size(); ++k) {
        PetscReal size = 0, strain = 0;
        VecNorm(modes[k].v, NORM_2, &size);
        if (size == 0) continue;
        Check(MatMult(a, modes[k].v, y.v), "MatMult");
        VecNorm(y.v, NORM_2, &strain);
        // Relative to stiffness and length of the mode: with a largest diagonal of 1e6 and a mode
        // of norm 100, a product up to 0.1 counts as round-off.
        if (strain <= 1e-9 * top * size)
            throw ModuleError(
                CodeMechanism,
                std::string("Macierz sztywności osobliwa - mechanizm: model nie jest podparty (") +
                    ModeName(static_cast<int>(k), true) + " bez odkształcenia)",
                std::string("Singular stiffness matrix - a mechanism: the model is not supported (") +
                    ModeName(static_cast<int>(k), false) + " without strain)");
    }
}

// The near null space for the multigrid: the rigid-body modes, orthonormal.
void SetNearNullSpace(std::vector<VecHolder>& modes, Mat a) {
    // Gram-Schmidt in place: each mode loses its parts along the ones kept before it and is then
    // normalised, as MatNullSpaceCreate requires orthonormal vectors. `basis` borrows the handles,
    // which `modes` still owns. The modes are no longer single motions afterwards.
    std::vector<Vec> basis;
    for (VecHolder& v : modes) {
        for (Vec b : basis) {
            PetscScalar dot = 0;
            VecDot(v.v, b, &dot);
            VecAXPY(v.v, -dot, b);
        }
        PetscReal norm = 0;
        VecNormalize(v.v, &norm);
        // VecNormalize reports the norm before scaling. A mode that is zero, such as one with its
        // freedoms all fixed, adds no vector.
        if (norm > 1e-12) basis.push_back(v.v);
    }
    MatNullSpace space;
    // PETSC_FALSE: the constant vector is not claimed, as it is no rigid motion where rotations or
    // fixed freedoms have rows.
    Check(MatNullSpaceCreate(PETSC_COMM_WORLD, PETSC_FALSE, static_cast<PetscInt>(basis.size()), basis.data(),
                             &space),
          "MatNullSpaceCreate");
    Check(MatSetNearNullSpace(a, space), "MatSetNearNullSpace");
    // Gives up this function's reference; the matrix keeps its own.
    MatNullSpaceDestroy(&space);
}

// In bytes, from the kernel's estimate, which counts reclaimable caches as available. Gives 0
// where the file or the entry is missing, and ForecastMemory takes that as unknown.
double AvailableMemory() {
    double kb = 0;
    if (std::FILE* f = std::fopen("/proc/meminfo", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f))
            if (std::sscanf(line, "MemAvailable: %lf kB", &kb) == 1) break;
        std::fclose(f);
    }
    return kb * 1024.0;
}

// Rounded up: 1,500,000 bytes are 1.43 MB and read as 2.
std::string Megabytes(double bytes) {
    return std::to_string(static_cast<long long>(std::ceil(bytes / 1048576.0)));
}

// The matrix and the preconditioner of the processes of this machine
// against the memory it has free: the multigrid's levels, its smoothers and
// the solver's vectors take about one and a half times the matrix again.
void ForecastMemory(Mat a, const Layout& l, bool iterative) {
    // MAT_LOCAL gives this rank's part; the sum over the machine follows below.
    MatInfo info;
    MatGetInfo(a, MAT_LOCAL, &info);
    const double matrix = info.nz_allocated * (sizeof(PetscScalar) + sizeof(PetscInt)) + l.localRows * 16.0;
    // What is still to be allocated, as the matrix itself is already in memory. A local matrix of
    // 1e9 bytes with 1e6 rows asks for 1.5e9 + 96e6 bytes, or 1523 MB. For the direct solver the
    // need is set to 0, so this check does not refuse it.
    double mine = iterative ? matrix * 1.5 + l.localRows * 8.0 * 12 : 0, here = mine;
    if (Size() > 1) {
        MPI_Comm machine;
        // Groups the ranks that share memory, hence one machine: those ranks draw on the same free
        // memory, so their needs have to be added before the comparison.
        MPI_Comm_split_type(PETSC_COMM_WORLD, MPI_COMM_TYPE_SHARED, 0, MPI_INFO_NULL, &machine);
        MPI_Allreduce(&mine, &here, 1, MPI_DOUBLE, MPI_SUM, machine);
        MPI_Comm_free(&machine);
    }
    const double available = AvailableMemory();
    // A forecast is refused here because running out later might end in the system killing a
    // process, with no message to the user.
    if (available > 0 && here > available)
        throw ModuleError(CodeOutOfMemory,
                          "Za mało pamięci na wielosiatkowe uwarunkowanie: potrzeba " + Megabytes(here) +
                              " MB, dostępne " + Megabytes(available) + " MB",
                          "Not enough memory for the multigrid preconditioner: it needs " + Megabytes(here) +
                              " MB, " + Megabytes(available) + " MB are available");
}

// The directions no element stiffens at this rank's nodes, found from their
// blocks of the assembled matrix, held by a stiffness along each.
void HoldDirections(const Model& m, const FreedomMap& map, const Layout& l, Mat a, const Log& log) {
    // Needs the assembled matrix and leaves it assembled again. It comes before RefuseRigidMotion,
    // which multiplies by the matrix with the held directions in it.
    const std::vector<char> planeOnly = PlaneOnlyNodes(m, map);
    std::vector<UnstiffenedDirection> dirs;
    std::vector<double> scale;
    // Translations (group 0) and rotations (group 1) are looked at apart, since their stiffnesses
    // have different units and cannot be compared.
    for (int n : l.ownedNodes)
        for (int group = 0; group < 2; ++group) {
            int64_t eq[3];
            PetscInt rows[3];
            int c = 0;
            // Packs the free freedoms of the group to the front; `eq` and `rows` advance together,
            // so position j means the same freedom in both.
            for (int d = 3 * group; d < 3 * group + 3; ++d)
                if (const int64_t q = map.Equation(n, d); q >= 0) eq[c] = q, rows[c++] = RowOf(map, l, q);
            // Fully fixed in this group, so there is no direction to hold.
            if (c == 0) continue;
            PetscScalar v[9];
            // PETSc returns values of locally owned rows only, which is why the loop goes over
            // ownedNodes. The elements of other ranks are already included, as assembly has summed
            // them.
            Check(MatGetValues(a, c, rows, c, rows, v), "MatGetValues");
            // With fewer than three free freedoms the rest of the block stays zero; `c` says how
            // much of it counts.
            Eigen::Matrix3d block = Eigen::Matrix3d::Zero();
            for (int i = 0; i < c; ++i)
                for (int j = 0; j < c; ++j)
                    block(i, j) = v[i * c + j];
            // Directions found are appended to `dirs` and their stiffnesses to `scale`; the two
            // are read by the same index below.
            FindAtNode(n, c, eq, block, group == 0 && planeOnly[static_cast<size_t>(n)], dirs, scale);
        }
    CheckLoadsAlong(m, map, dirs);
    for (size_t i = 0; i < dirs.size(); ++i) {
        const UnstiffenedDirection& u = dirs[i];
        PetscInt rows[3];
        PetscScalar v[9];
        for (int j = 0; j < u.count; ++j)
            rows[j] = RowOf(map, l, u.equation[j]);
        // Adds scale * v * v^T, which stiffens along v and leaves the directions across it alone.
        // For v = (0.6, 0.8) and scale 100 the block is 36, 48, 48, 64; times (-0.8, 0.6) it gives
        // zero.
        for (int x = 0; x < u.count; ++x)
            for (int y = 0; y < u.count; ++y)
                v[x * u.count + y] = scale[i] * u.v[x] * u.v[y];
        // Additions start after the last block has been read, because MatGetValues does not work
        // on a matrix with values waiting for assembly.
        Check(MatSetValues(a, u.count, rows, u.count, rows, v, ADD_VALUES), "MatSetValues");
    }
    long held = static_cast<long>(dirs.size()), all = held;
    if (Size() > 1) MPI_Allreduce(&held, &all, 1, MPI_LONG, MPI_SUM, PETSC_COMM_WORLD);
    // Called on ranks that hold nothing as well: assembly is collective, and a rank leaving it out
    // would block the others.
    Check(MatAssemblyBegin(a, MAT_FINAL_ASSEMBLY), "MatAssemblyBegin");
    Check(MatAssemblyEnd(a, MAT_FINAL_ASSEMBLY), "MatAssemblyEnd");
    if (all > 0)
        log.Line("Zablokowano " + std::to_string(all) + " kierunków bez sztywności",
                 "Held " + std::to_string(all) + " directions without stiffness");
}

// The solver's name for the log, in Polish and in English.
struct SolverChoice {
    std::string pl, en;
};

// Sets the defaults first and reads PETSC_OPTIONS last, so the options win. For the multigrid, the
// near null space has to be on the matrix before the solver is set up.
SolverChoice Configure(KSP ksp, const RunParameters& p, bool iterative) {
    PC pc;
    KSPGetPC(ksp, &pc);
    SolverChoice c;
    if (iterative) {
        // Conjugate gradients need a positive definite matrix; minimal residuals need symmetry
        // alone, though their preconditioner must still be positive definite.
        const bool cg = p.Solver() == 3;
        Check(KSPSetType(ksp, cg ? KSPCG : KSPMINRES), "KSPSetType");
        Check(PCSetType(pc, PCGAMG), "PCSetType");
        // Smoothed aggregation: with the rigid-body modes, the multigrid
        // of elasticity.
        Check(PCGAMGSetNSmooths(pc, 1), "PCGAMGSetNSmooths");
        // Zero or less in the run parameters means not given. The absolute tolerance of 1e-300 in
        // effect leaves the relative one to decide.
        const double rtol = p.SolverNorm() > 0 ? p.SolverNorm() : 1e-8;
        const int maxit = p.SolverIterations() > 0 ? p.SolverIterations() : 10000;
        Check(KSPSetTolerances(ksp, rtol, 1e-300, PETSC_DEFAULT, maxit), "KSPSetTolerances");
        // The relative residual of the equations themselves, as r5 asks.
        if (cg) Check(KSPSetNormType(ksp, KSP_NORM_UNPRECONDITIONED), "KSPSetNormType");
        c.pl = cg ? "gradienty sprzężone" : "minimalne residua";
        c.en = cg ? "conjugate gradients" : "minimal residuals";
    } else {
        // PREONLY applies the preconditioner once without iterating; with a complete factor as the
        // preconditioner, that is the direct solve.
        Check(KSPSetType(ksp, KSPPREONLY), "KSPSetType");
        Check(PCSetType(pc, PCCHOLESKY), "PCSetType");
        Check(PCFactorSetMatSolverType(pc, MATSOLVERMUMPS), "PCFactorSetMatSolverType");
        c.pl = "rozkład Cholesky'ego (MUMPS)";
        c.en = "Cholesky factor (MUMPS)";
    }
    // PETSC_OPTIONS may still change the solver (for measuring the choices).
    Check(KSPSetFromOptions(ksp), "KSPSetFromOptions");
    // Asked back from PETSc, so that the log names the preconditioner in use even when the options
    // replaced it.
    PCType type;
    PCGetType(pc, &type);
    const std::string name = type ? type : "?";
    if (iterative) {
        c.pl += ", uwarunkowanie " + name;
        c.en += ", preconditioner " + name;
    }
    return c;
}

// What a solve that failed means.
[[noreturn]] void RefuseSolve(KSP ksp, KSPConvergedReason reason, int its, double residual, bool iterative) {
    // At the limit of 10000 iterations, a relative residual of 3e-5 asks for more iterations,
    // while one of 1.2 is reported as a mechanism. With a limit of 50 even 1.2 asks for more, as
    // fifty iterations prove little.
    const std::string reached = Number(residual), iterations = std::to_string(its);
    // At the iteration limit the solver was on its way and more iterations
    // would do, unless after a hundred iterations or more the residual is
    // still not below the load's: no headway at all, as on a singular matrix
    // whose load a mechanism takes.
    if (reason == KSP_DIVERGED_ITS && (residual < 1 || its < 100))
        throw ModuleError(CodeEigensolver,
                          "Rozwiązanie iteracyjne nie zbiegło się: po " + iterations +
                              " iteracjach (ograniczenie liczby iteracji) residuum względne " + reached +
                              "; zwiększ liczbę iteracji",
                          "The iterative solution did not converge: after " + iterations +
                              " iterations (the iteration limit) the relative residual is " + reached +
                              "; raise the number of iterations");
    PC pc;
    KSPGetPC(ksp, &pc);
    // A factor that ran out of memory also ends as a failed solve; it is told apart here, or the
    // user would look for a mechanism that is not there.
    PCFailedReason failed = PC_NOERROR;
    PCGetFailedReason(pc, &failed);
    if (!iterative && failed == PC_FACTOR_OUTMEMORY)
        throw ModuleError(CodeOutOfMemory, "Brak pamięci na rozkład macierzy sztywności (MUMPS)",
                          "Out of memory for the stiffness factor (MUMPS)");
    // PETSc's own name of the reason; the question mark stands in if none is given.
    const char* why = nullptr;
    KSPGetConvergedReasonString(ksp, &why);
    throw ModuleError(
        CodeMechanism,
        std::string("Macierz sztywności osobliwa lub nieokreślona - mechanizm (rozwiązywacz: ") +
            (why ? why : "?") + ", iteracji " + iterations + ")",
        std::string("Singular or indefinite stiffness matrix - a mechanism (the solver: ") +
            (why ? why : "?") + ", " + iterations + " iterations)");
}

// The element results of this rank's elements, packed: per element its
// point count, value counts, then per point its values, displacements and
// values after.
void PackResults(const ElementContext& ctx, const FreedomMap& map, const Layout& l, const double* x,
                 const LoadCase& lc, std::vector<double>& out) {
    // Clearing keeps the capacity, so the buffer is reused from scheme to scheme.
    out.clear();
    Eigen::VectorXd u;
    PointResults r;
    const int rank = Rank();
    for (int e = 1; e <= ctx.model.elementCount; ++e) {
        // Elements are packed in ascending order, which rank 0 relies on to find them again from
        // the owners alone, without element numbers in the data.
        if (l.elementOwner[static_cast<size_t>(e - 1)] != rank) continue;
        // x is the whole solution in the module's numbering, so nodes owned by other ranks need no
        // exchange.
        GatherElement(map, e, x, u);
        // A fresh record, so that nothing of the previous element stays in it.
        r = PointResults();
        FormulationOf(ctx.model.Elem(e).type)->Results(ctx, e, lc, u, r);
        // The counts travel as doubles in the same buffer. With 2 points, 3 values and 1 value
        // after, the element takes 3 + 2 * (3 + 6 + 1) = 23 numbers; the reader in
        // SolveStaticsDistributed steps by the same formula.
        out.push_back(r.points), out.push_back(r.values), out.push_back(r.valuesAfter);
        for (int k = 0; k < r.points; ++k) {
            out.insert(out.end(), r.value[k], r.value[k] + r.values);
            out.insert(out.end(), r.disp[k], r.disp[k] + 6);
            out.insert(out.end(), r.after[k], r.after[k] + r.valuesAfter);
        }
    }
}

} // namespace

// Solvers 3 and 4, the iterative ones, come this way even on one process; another solver does so
// only on several.
bool DistributedStatics(const RunParameters& p) {
    return p.Solver() == 3 || p.Solver() == 4 || Size() > 1;
}

// To be called by every process with the same model, since each rank walks all nodes and elements
// and the PETSc calls are collective. `out` is used on rank 0 alone. Failures come out as
// ModuleError.
void SolveStaticsDistributed(const Model& m, const RunParameters& p, const Log& log, StageTimes& times,
                             ResultsWriter* out) {
    StartProcessGroup(nullptr, nullptr);
    const int rank = Rank(), size = Size();
    const bool iterative = p.Solver() == 3 || p.Solver() == 4;
    // The other ranks run the same log lines into a silenced log, so each message appears once.
    // `quiet` must outlive `say`, which may refer to it.
    Log quiet;
    quiet.Silence(true);
    const Log& say = rank == 0 ? log : quiet;
    auto t0 = std::chrono::steady_clock::now();
    Diagnostics diag;
    const ElementContext ctx{m, &diag};
    FreedomMap map;
    Together([&] {
        map = NumberFreedoms(ctx, say);
        // With nothing free the matrix would be the identity of fixed rows alone and the solve
        // would say nothing about the model.
        if (map.equations == 0)
            throw ModuleError(CodeMechanism, "Model nie ma swobodnych stopni swobody",
                              "The model has no free freedoms");
    });
    const Adjacency adj = NodeElements(m, map);
    // Owner 0 for each element is already the answer on one process, so no partitioner is called
    // there.
    std::vector<int> owners(static_cast<size_t>(m.elementCount), 0);
    if (size > 1) Together([&] { owners = PartitionElements(m, map, adj); });
    const Layout l = MakeLayout(m, map, adj, std::move(owners));

    MatHolder a;
    Together([&] {
        CreateMatrix(m, map, l, adj, a.m);
        Eigen::MatrixXd ke;
        std::vector<PetscInt> rows;
        for (int e = 1; e <= m.elementCount; ++e) {
            // Each element is added by its owner alone, or its stiffness would count once per
            // rank. Parts that fall in rows of other ranks are sent to them at assembly.
            if (l.elementOwner[static_cast<size_t>(e - 1)] != rank) continue;
            FormulationOf(m.Elem(e).type)->Stiffness(ctx, e, ke);
            ElementRows(map, l, e, rows);
            if (rows.empty()) continue;
            // K_e is symmetric: its column-major array is its row-major one.
            Check(MatSetValues(a.m, static_cast<PetscInt>(rows.size()), rows.data(),
                               static_cast<PetscInt>(rows.size()), rows.data(), ke.data(), ADD_VALUES),
                  "MatSetValues");
        }
        // Rows of fixed freedoms: the identity, apart from the rest.
        for (size_t i = 0; i < l.ownedNodes.size(); ++i)
            for (int d = 0; d < l.bs; ++d)
                if (map.Equation(l.ownedNodes[i], d) < 0) {
                    // Without these ones the rows of fixed freedoms would be empty and the matrix
                    // singular. As their loads are zero and nothing couples to them, their
                    // solution is zero and the other equations are unchanged.
                    const PetscInt row = l.firstRow + static_cast<PetscInt>(i) * l.bs + d;
                    Check(MatSetValue(a.m, row, row, 1.0, ADD_VALUES), "MatSetValue");
                }
        // Sums the contributions of all ranks; before it the entries cannot be read, as
        // HoldDirections does next.
        Check(MatAssemblyBegin(a.m, MAT_FINAL_ASSEMBLY), "MatAssemblyBegin");
        Check(MatAssemblyEnd(a.m, MAT_FINAL_ASSEMBLY), "MatAssemblyEnd");
    });
    Together([&] { HoldDirections(m, map, l, a.m, say); });
    std::vector<VecHolder> modes;
    Together([&] {
        // The check must use the modes before SetNearNullSpace, which mixes and scales them in
        // place. The memory forecast comes before the solver is set up, which is when the
        // multigrid would take that memory.
        modes = RigidBodyModes(m, map, l, a.m);
        RefuseRigidMotion(modes, a.m);
        if (iterative) SetNearNullSpace(modes, a.m);
        ForecastMemory(a.m, l, iterative);
    });
    times.assemble = Seconds(t0);
    times.equations = map.equations;
    say.Line("Liczba równań: " + std::to_string(map.equations) + ", procesów " + std::to_string(size) +
                 ", wierszy macierzy rozproszonej " + std::to_string(l.rows) + " (" + std::to_string(l.bs) +
                 " na węzeł)",
             "Equations: " + std::to_string(map.equations) + ", processes " + std::to_string(size) +
                 ", rows of the distributed matrix " + std::to_string(l.rows) + " (" + std::to_string(l.bs) +
                 " a node)");

    KspHolder ksp;
    SolverChoice choice;
    t0 = std::chrono::steady_clock::now();
    Together([&] {
        Check(KSPCreate(PETSC_COMM_WORLD, &ksp.k), "KSPCreate");
        // The same matrix serves as the operator and as the source of the preconditioner.
        Check(KSPSetOperators(ksp.k, a.m, a.m), "KSPSetOperators");
        choice = Configure(ksp.k, p, iterative);
        // Builds the factor or the multigrid now, so that its time counts as factorization and not
        // as part of the first solve; the schemes then share it.
        Check(KSPSetUp(ksp.k), "KSPSetUp");
    });
    times.factorize = Seconds(t0);
    times.ordering = iterative ? "GAMG" : "MUMPS";
    say.Line("Rozwiązywacz: " + choice.pl + ", procesów " + std::to_string(size),
             "Solver: " + choice.en + ", processes " + std::to_string(size));

    // One solution a scheme, each on every rank in the module's numbering.
    t0 = std::chrono::steady_clock::now();
    const int sets = m.schemeCount;
    const Eigen::Index neq = map.equations;
    // One column a scheme, held whole on each rank: a million equations and five schemes take 40
    // MB a process. A column that is not solved stays zero.
    Eigen::MatrixXd x = Eigen::MatrixXd::Zero(neq, sets);
    std::vector<LoadCase> cases;
    VecHolder b, solution, all;
    VecScatter toAll = nullptr;
    Together([&] {
        Check(MatCreateVecs(a.m, &solution.v, &b.v), "MatCreateVecs");
        // Makes all.v a sequential vector as long as the distributed one, and a scatter used again
        // for each scheme.
        Check(VecScatterCreateToAll(solution.v, &toAll, &all.v), "VecScatterCreateToAll");
    });
    for (int s = 0; s < sets; ++s) {
        const LoadScheme& sc = m.schemes[static_cast<size_t>(s)];
        LoadCase lc;
        // Points into the model's schemes, so the cases are valid as long as the model is.
        lc.scheme = &sc;
        lc.thermal = sc.code == SchemeTemperature;
        lc.penalty = sc.code != SchemeMasses;
        // Stored before masses are skipped, so that cases[s] matches scheme s and column s.
        cases.push_back(lc);
        if (sc.code == SchemeMasses) {
            cases.back().penalty = false;
            say.Line("Schemat " + std::to_string(sc.number) + " to masy: jego wyniki w statyce są zerowe",
                     "Scheme " + std::to_string(sc.number) + " holds masses: its statics results are zero");
            continue;
        }
        Together([&] {
            // The vector is shared by the schemes, and the loads below are added to it.
            VecSet(b.v, 0.0);
            std::vector<PetscInt> rows;
            std::vector<PetscScalar> values;
            // A node's load is entered by its owner alone, so it counts once however many ranks
            // have elements there. A temperature scheme takes its loads from the elements instead.
            if (!lc.thermal)
                for (int n : l.ownedNodes)
                    for (int d = 0; d < 6; ++d)
                        if (const int64_t q = map.Equation(n, d); q >= 0) {
                            // Six values a node from node 1: freedom 1 of node 3 is at index 13.
                            const double f =
                                sc.loads[6 * static_cast<size_t>(n - 1) + static_cast<size_t>(d)];
                            if (f != 0) rows.push_back(RowOf(map, l, q)), values.push_back(f);
                        }
            Eigen::VectorXd fe;
            std::vector<PetscInt> er;
            for (int e = 1; e <= m.elementCount; ++e) {
                const Element& el = m.Elem(e);
                // In a temperature scheme each element type may give loads; in the others just the
                // BRZEG3D elements are asked.
                if (l.elementOwner[static_cast<size_t>(e - 1)] != rank || (!lc.thermal && el.type != BRZEG3D))
                    continue;
                if (!FormulationOf(el.type)->Loads(ctx, e, lc, fe)) continue;
                ElementRows(map, l, e, er);
                // Positions in `fe` and `er` agree, both following the element's own order of
                // freedoms; loads on fixed freedoms are left out.
                for (size_t i = 0; i < er.size(); ++i)
                    if (er[i] >= 0 && fe[static_cast<Eigen::Index>(i)] != 0)
                        rows.push_back(er[i]), values.push_back(fe[static_cast<Eigen::Index>(i)]);
            }
            // Runs on ranks with no loads too, as the assembly after it is collective. Entries for
            // rows of other ranks are sent there and added.
            Check(
                VecSetValues(b.v, static_cast<PetscInt>(rows.size()), rows.data(), values.data(), ADD_VALUES),
                "VecSetValues");
            Check(VecAssemblyBegin(b.v), "VecAssemblyBegin");
            Check(VecAssemblyEnd(b.v), "VecAssemblyEnd");
        });
        KSPConvergedReason reason = KSP_CONVERGED_ITERATING;
        PetscInt its = 0;
        double residual = 0;
        // One solve from the solution vector as it stands (zero at first);
        // its iterations added to its, the equations' relative residual
        // computed whatever norm the solver watched.
        const auto solve = [&] {
            Together([&] {
                Check(KSPSolve(ksp.k, b.v, solution.v), "KSPSolve");
                KSPGetConvergedReason(ksp.k, &reason);
                PetscInt more = 0;
                KSPGetIterationNumber(ksp.k, &more);
                its += more;
                VecHolder r;
                Check(VecDuplicate(b.v, &r.v), "VecDuplicate");
                Check(MatMult(a.m, solution.v, r.v), "MatMult");
                // Turns r = A x into b - A x, the residual of the equations without the
                // preconditioner.
                VecAYPX(r.v, -1.0, b.v);
                PetscReal rn = 0, bn = 0;
                VecNorm(r.v, NORM_2, &rn);
                VecNorm(b.v, NORM_2, &bn);
                // A scheme with no loads has the zero solution; its residual is set to 0 instead
                // of dividing by zero.
                residual = bn > 0 ? rn / bn : 0;
            });
        };
        solve();
        // Minimal residuals can only watch the preconditioned residual,
        // which may fall below r5 while the equations' own stays above it:
        // the solver goes on from where it stopped, asked to lower its
        // residual by what was missed and a half more (measured from where
        // it starts; with a zero start, as for the next scheme, that is the
        // load as before), for as many iterations as the limit leaves, and while
        // each round at least halves the residual (below that the solver
        // has met the round-off of the equations, and the log gives what
        // it reached).
        if (iterative && reason > 0) {
            // Read back from the solver and not from the run parameters, as the options may have
            // changed them. They are put back after the rounds.
            PetscReal rtol = 0, atol = 0, dtol = 0;
            PetscInt maxit = 0;
            KSPGetTolerances(ksp.k, &rtol, &atol, &dtol, &maxit);
            // Larger than twice whatever residual comes first, so the halving test lets the first
            // round through.
            double before = HUGE_VAL;
            VecHolder kept; // the solution before a round, kept when the round does no better
            Together([&] { Check(VecDuplicate(solution.v, &kept.v), "VecDuplicate"); });
            for (int round = 0; round < 8 && reason > 0 && residual > rtol && residual < 0.5 * before; ++round) {
                if (its >= maxit) {
                    // Counts as the iteration limit: the reason is negative, so the loop is left
                    // and RefuseSolve reports it.
                    reason = KSP_DIVERGED_ITS;
                    break;
                }
                // With a tolerance of 1e-8 and a residual of 1e-6 reached, the goal is 0.005: the
                // next round should end near 5e-9, half the tolerance.
                const double goal = 0.5 * rtol / residual;
                before = residual;
                Together([&] {
                    Check(VecCopy(solution.v, kept.v), "VecCopy");
                    Check(KSPSetInitialGuessNonzero(ksp.k, PETSC_TRUE), "KSPSetInitialGuessNonzero");
                    // Makes the goal relative to the residual at the start of the round. Measured
                    // against the load, a goal of 0.005 would be met before the first iteration.
                    Check(KSPConvergedDefaultSetUIRNorm(ksp.k), "KSPConvergedDefaultSetUIRNorm");
                    Check(KSPSetTolerances(ksp.k, goal, atol, dtol, maxit - its), "KSPSetTolerances");
                });
                solve();
                // The round made things worse, so the kept solution and its residual come back.
                // The iterations stay counted, since they were spent.
                if (reason > 0 && residual > before) {
                    Together([&] { Check(VecCopy(kept.v, solution.v), "VecCopy"); });
                    residual = before;
                }
            }
            Together([&] {
                // The next scheme starts from zero with the full tolerance and the full number of
                // iterations.
                Check(KSPSetInitialGuessNonzero(ksp.k, PETSC_FALSE), "KSPSetInitialGuessNonzero");
                Check(KSPSetTolerances(ksp.k, rtol, atol, dtol, maxit), "KSPSetTolerances");
            });
        }
        // Negative reasons are PETSc's failures; RefuseSolve throws, so the scheme's solution is
        // not used.
        if (reason < 0) RefuseSolve(ksp.k, reason, static_cast<int>(its), residual, iterative);
        say.Line("Schemat " + std::to_string(sc.number) + ": iteracji " + std::to_string(its) +
                     ", residuum względne " + Number(residual),
                 "Scheme " + std::to_string(sc.number) + ": " + std::to_string(its) +
                     " iterations, relative residual " + Number(residual));
        Together([&] {
            Check(VecScatterBegin(toAll, solution.v, all.v, INSERT_VALUES, SCATTER_FORWARD),
                  "VecScatterBegin");
            Check(VecScatterEnd(toAll, solution.v, all.v, INSERT_VALUES, SCATTER_FORWARD), "VecScatterEnd");
            const PetscScalar* v = nullptr;
            VecGetArrayRead(all.v, &v);
            // Back from PETSc's rows to the module's equations; rows of fixed freedoms have no
            // equation and are passed over.
            for (Eigen::Index q = 0; q < neq; ++q)
                x(q, s) = v[RowOf(map, l, q)];
            VecRestoreArrayRead(all.v, &v);
        });
    }
    // The scatter has no holder, so it is released by hand once the last scheme is solved.
    VecScatterDestroy(&toAll);
    times.solve = Seconds(t0);

    ResultsHead head;
    head.title = "STATYKA LINIOWA / LINEAR STATICS";
    head.sets = sets;
    for (const LoadScheme& sc : m.schemes)
        head.loads.push_back({sc.number, sc.category, sc.name, [&sc](int n, double* v) {
                                  for (size_t k = 0; k < 6; ++k)
                                      v[k] = sc.loads[6 * static_cast<size_t>(n - 1) + k];
                              }});
    // One process has the elements all to itself, so no source of gathered results is passed and
    // the packing is skipped.
    if (size == 1) {
        out->Begin(head, &map);
        for (int s = 0; s < sets; ++s)
            out->Set(x.col(s).data(), nullptr, nullptr, cases[static_cast<size_t>(s)]);
        return;
    }
    // Element results from the ranks that own the elements, gathered to
    // rank 0 in element order.
    if (rank == 0) out->Begin(head, &map);
    std::vector<double> mine, gathered;
    std::vector<int> counts(static_cast<size_t>(size)), offsets(static_cast<size_t>(size));
    for (int s = 0; s < sets; ++s) {
        Together([&] { PackResults(ctx, map, l, x.col(s).data(), cases[static_cast<size_t>(s)], mine); });
        const int count = static_cast<int>(mine.size());
        // The lengths go first: rank 0 needs them to size its buffer and place each rank's part
        // before the results themselves are gathered.
        MPI_Gather(&count, 1, MPI_INT, counts.data(), 1, MPI_INT, 0, PETSC_COMM_WORLD);
        if (rank == 0) {
            // Counts of 46, 23 and 69 give the offsets 0, 46 and 69 and a total of 138.
            long long total = 0;
            for (int r = 0; r < size; ++r)
                offsets[static_cast<size_t>(r)] = static_cast<int>(total),
                total += counts[static_cast<size_t>(r)];
            gathered.resize(static_cast<size_t>(total));
        }
        // The receiving arguments matter on rank 0 alone; the empty buffers of the other ranks are
        // not touched.
        MPI_Gatherv(mine.data(), count, MPI_DOUBLE, gathered.data(), counts.data(), offsets.data(),
                    MPI_DOUBLE, 0, PETSC_COMM_WORLD);
        // The writing below is rank 0's work; the others go on to pack the next scheme.
        if (rank != 0) continue;
        // Where each element's results begin: the ranks packed theirs in
        // element order.
        std::vector<size_t> at(static_cast<size_t>(m.elementCount) + 1, 0);
        // A reading position for each rank's part, starting at its offset.
        std::vector<size_t> next(offsets.begin(), offsets.end());
        for (int e = 1; e <= m.elementCount; ++e) {
            // The cursor of the owning rank, taken by reference so that it moves on. With owners
            // 0, 1, 0, records of 23 numbers and offsets 0 and 46, the elements begin at 0, 46 and
            // 23.
            size_t& p = next[static_cast<size_t>(l.elementOwner[static_cast<size_t>(e - 1)])];
            at[static_cast<size_t>(e)] = p;
            const int points = static_cast<int>(gathered[p]);
            const int values = static_cast<int>(gathered[p + 1]), after = static_cast<int>(gathered[p + 2]);
            // Skips the three counts and the points, which has to match what PackResults wrote.
            p += 3 + static_cast<size_t>(points) * static_cast<size_t>(values + 6 + after);
        }
        // Unpacks one element straight from its position, so elements may be asked for in whatever
        // order. It reads `gathered`, which the next scheme overwrites, so it is of use for this
        // scheme only.
        const ElementResultsSource source = [&](int e, PointResults& r) {
            const double* g = gathered.data() + at[static_cast<size_t>(e)];
            r.points = static_cast<int>(g[0]), r.values = static_cast<int>(g[1]),
            r.valuesAfter = static_cast<int>(g[2]);
            g += 3;
            // The same order as in PackResults: values, six displacements, values after.
            for (int k = 0; k < r.points; ++k) {
                std::copy(g, g + r.values, r.value[k]), g += r.values;
                std::copy(g, g + 6, r.disp[k]), g += 6;
                std::copy(g, g + r.valuesAfter, r.after[k]), g += r.valuesAfter;
            }
        };
        out->Set(x.col(s).data(), nullptr, nullptr, cases[static_cast<size_t>(s)], &source);
    }
}

} // namespace modul
