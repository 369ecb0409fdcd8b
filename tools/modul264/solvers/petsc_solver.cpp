#include "solvers/petsc_solver.h"

#include "base/messages.h"
#include "base/text_format.h"
#include "solvers/memory_room.h"
#include "solvers/petsc_preconditioner.h"
#include "solvers/process_group.h"
#include "solvers/subdomain_matrix.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <malloc.h>
#include <memory>
#include <string>

namespace modul {

double SecondsSince(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

namespace {

constexpr auto Check = CheckPetsc;

struct KspHolder {
    KSP k = nullptr;
    ~KspHolder() {
        if (k) KSPDestroy(&k);
    }
};

const char* ModeName(int k, bool polish) {
    static const char* pl[6] = {"przesunięcie X", "przesunięcie Y", "przesunięcie Z",
                                "obrót wokół X",  "obrót wokół Y",  "obrót wokół Z"};
    static const char* en[6] = {"translation in X", "translation in Y", "translation in Z",
                                "rotation about X", "rotation about Y", "rotation about Z"};
    return polish ? pl[k] : en[k];
}

} // namespace

// A model that moves as a rigid body without straining: a mechanism the
// iterative solver would not name.
void RefuseRigidMotion(const std::vector<VecHolder>& modes, Mat a) {
    VecHolder diag, y;
    Check(MatCreateVecs(a, &diag.v, &y.v), "MatCreateVecs");
    Check(MatGetDiagonal(a, diag.v), "MatGetDiagonal");
    PetscReal top = 0;
    VecNorm(diag.v, NORM_INFINITY, &top);
    for (size_t k = 0; k < modes.size(); ++k) {
        PetscReal size = 0, strain = 0;
        VecNorm(modes[k].v, NORM_2, &size);
        if (size == 0) continue;
        Check(MatMult(a, modes[k].v, y.v), "MatMult");
        VecNorm(y.v, NORM_2, &strain);
        if (strain <= 1e-9 * top * size)
            throw ModuleError(
                CodeMechanism,
                std::string("Macierz sztywności osobliwa - mechanizm: model nie jest podparty (") +
                    ModeName(static_cast<int>(k), true) + " bez odkształcenia)",
                std::string("Singular stiffness matrix - a mechanism: the model is not supported (") +
                    ModeName(static_cast<int>(k), false) + " without strain)");
    }
}

// The matrix and the preconditioner of the processes of this machine
// against the memory it has free: the multigrid's levels, its smoothers and
// the solver's vectors take about one and a half times the matrix again.
// GAMG's coarse operators formed by the scalable product in place of all at
// once hold about the matrix once more (the 400 x 400 shell plate: the
// largest of four processes 567 MB against 411 MB, its share of the matrix
// 155 MB; of two 1,076 MB against 770 MB) for a set-up a third as long:
// they are formed so wherever that forecast takes at most half the free
// memory of every machine, the half leaving room for the forecast's error
// and the machine's other work.
void ForecastMemory(Mat a, const Layout& l, PetscSetting& s) {
    MatInfo info;
    MatGetInfo(a, MAT_LOCAL, &info);
    const double matrix = info.nz_allocated * (sizeof(PetscScalar) + sizeof(PetscInt)) + l.localRows * 16.0;
    const double lean = s.iterative ? matrix * 1.5 + l.localRows * 8.0 * 12 : 0;
    // With the products all at once, with the scalable product.
    double mine[2] = {lean, lean + matrix}, here[2] = {mine[0], mine[1]};
    if (Size() > 1) {
        MPI_Comm machine;
        MPI_Comm_split_type(PETSC_COMM_WORLD, MPI_COMM_TYPE_SHARED, 0, MPI_INFO_NULL, &machine);
        MPI_Allreduce(mine, here, 2, MPI_DOUBLE, MPI_SUM, machine);
        MPI_Comm_free(&machine);
    }
    const Room room = AvailableRoom();
    const double available = room.bytes;
    if (available > 0 && here[0] > available)
        throw MemoryRefusal("wielosiatkowe uwarunkowanie", "the multigrid preconditioner", here[0], room);
    int roomy = available > 0 && here[1] <= 0.5 * available ? 1 : 0;
    if (Size() > 1) MPI_Allreduce(MPI_IN_PLACE, &roomy, 1, MPI_INT, MPI_MIN, PETSC_COMM_WORLD);
    s.productsAtOnce = roomy == 0;
}

namespace {

struct SolverChoice {
    std::string pl, en;
};

SolverChoice Configure(KSP ksp, const PetscSetting& s) {
    PC pc;
    KSPGetPC(ksp, &pc);
    SolverChoice c;
    if (s.iterative) {
        Check(KSPSetType(ksp, s.cg ? KSPCG : KSPMINRES), "KSPSetType");
        ChoosePreconditioner(pc, s);
        Check(KSPSetTolerances(ksp, s.rtol, 1e-300, PETSC_DEFAULT, s.maxit), "KSPSetTolerances");
        // The relative residual of the equations themselves, as r5 asks.
        if (s.cg) Check(KSPSetNormType(ksp, KSP_NORM_UNPRECONDITIONED), "KSPSetNormType");
        c.pl = s.cg ? "gradienty sprzężone" : "minimalne residua";
        c.en = s.cg ? "conjugate gradients" : "minimal residuals";
    } else {
        Check(KSPSetType(ksp, KSPPREONLY), "KSPSetType");
        c.pl = "rozkład Cholesky'ego (MUMPS)";
        c.en = "Cholesky factor (MUMPS)";
    }
    // PETSC_OPTIONS may still change the solver (for measuring the choices).
    Check(KSPSetFromOptions(ksp), "KSPSetFromOptions");
    if (s.iterative) {
        const std::string name = FinishPreconditioner(pc, s);
        c.pl += ", uwarunkowanie " + name;
        c.en += ", preconditioner " + name;
        // How GAMG forms its coarse operators over the processes.
        char via[32] = "";
        PetscBool set = PETSC_FALSE;
        PetscOptionsGetString(nullptr, nullptr, "-matptap_via", via, sizeof via, &set);
        if (name == PCGAMG && Size() > 1 && set) {
            c.pl += std::string(", iloczyny Galerkina ") + via;
            c.en += std::string(", Galerkin products ") + via;
        }
    }
    return c;
}

// The Cholesky factor by MUMPS over the processes (the matrix's rows stay
// where they are), applied as the preconditioner of a single step.
struct MumpsFactor {
    Mat f = nullptr;
    double largestMB = 0, allMB = 0; // MUMPS's forecast: the largest process's, all processes'
    bool outOfCore = false;          // the factor written to disk (-mat_mumps_icntl_22 1)
    double factorMB = 0;             // the factor's own forecast size (what goes to disk out of core)
    ~MumpsFactor() {
        if (f) MatDestroy(&f);
    }
};

PetscErrorCode ApplyFactor(PC pc, Vec b, Vec x) {
    Mat f = nullptr;
    PetscErrorCode e = PCShellGetContext(pc, &f);
    return e ? e : MatSolve(f, b, x);
}

// A failure of MUMPS other than a zero pivot (a mechanism): out of memory
// (code 10), or its error code (INFOG(1)). MUMPS's errors are the same on
// every process.
void RefuseMumpsFailure(Mat f, MatFactorError failed) {
    if (failed == MAT_FACTOR_OUTMEMORY)
        throw ModuleError(CodeOutOfMemory, "Brak pamięci na rozkład macierzy sztywności (MUMPS)",
                          "Out of memory for the stiffness factor (MUMPS)");
    if (failed == MAT_FACTOR_NOERROR || failed == MAT_FACTOR_NUMERIC_ZEROPIVOT) return;
    PetscInt code = 0;
    MatMumpsGetInfog(f, 1, &code);
    throw ModuleError(CodeInternal, "Błąd rozkładu MUMPS (INFOG(1) = " + std::to_string(code) + ")",
                      "The MUMPS factor failed (INFOG(1) = " + std::to_string(code) + ")");
}

// The analysis: MUMPS's forecast of the factor's memory on each process,
// summed over the processes of each machine against the memory it has
// free. False when it does not fit on every machine. In core the whole
// factor is held (INFO(15)); out of core (PETSC_OPTIONS with
// -mat_mumps_icntl_22 1) only the fronts being worked and their
// contributions are, the factor going to disk as it is made (INFO(17)).
bool AnalyseFactor(Mat a, MumpsFactor& m) {
    // The ordering runs on rank 0, on the pattern of the whole matrix (no
    // values): this MUMPS has no parallel ordering (ICNTL(28) = 2 is
    // refused with INFOG(1) = -38).
    Check(MatGetFactor(a, MATSOLVERMUMPS, MAT_FACTOR_CHOLESKY, &m.f), "MatGetFactor");
    MatFactorInfo info;
    MatFactorInfoInitialize(&info);
    Check(MatCholeskyFactorSymbolic(m.f, a, nullptr, &info), "MatCholeskyFactorSymbolic");
    // MUMPS's errors are the same on every process (its global INFOG(1)).
    MatFactorError failed = MAT_FACTOR_NOERROR;
    MatFactorGetError(m.f, &failed);
    RefuseMumpsFailure(m.f, failed);
    PetscInt ooc = 0, mb = 0, entries = 0;
    Check(MatMumpsGetIcntl(m.f, 22, &ooc), "MatMumpsGetIcntl");
    m.outOfCore = ooc == 1;
    Check(MatMumpsGetInfo(m.f, m.outOfCore ? 17 : 15, &mb), "MatMumpsGetInfo");
    // INFOG(20): the factor's entries, or minus millions of them when large.
    Check(MatMumpsGetInfog(m.f, 20, &entries), "MatMumpsGetInfog");
    m.factorMB =
        (entries < 0 ? -1e6 * static_cast<double>(entries) : static_cast<double>(entries)) * 8.0 / 1048576.0;
    double mine = static_cast<double>(mb) * 1048576.0, here = mine;
    m.largestMB = m.allMB = static_cast<double>(mb);
    if (Size() > 1) {
        MPI_Comm machine;
        MPI_Comm_split_type(PETSC_COMM_WORLD, MPI_COMM_TYPE_SHARED, 0, MPI_INFO_NULL, &machine);
        MPI_Allreduce(&mine, &here, 1, MPI_DOUBLE, MPI_SUM, machine);
        MPI_Comm_free(&machine);
        MPI_Allreduce(MPI_IN_PLACE, &m.largestMB, 1, MPI_DOUBLE, MPI_MAX, PETSC_COMM_WORLD);
        MPI_Allreduce(MPI_IN_PLACE, &m.allMB, 1, MPI_DOUBLE, MPI_SUM, PETSC_COMM_WORLD);
    }
    const double available = AvailableMemory();
    int fits = available <= 0 || here <= available ? 1 : 0;
    if (Size() > 1) MPI_Allreduce(MPI_IN_PLACE, &fits, 1, MPI_INT, MPI_MIN, PETSC_COMM_WORLD);
    return fits != 0;
}

void FactorNumeric(Mat a, MumpsFactor& m) {
    MatFactorInfo info;
    MatFactorInfoInitialize(&info);
    Check(MatCholeskyFactorNumeric(m.f, a, &info), "MatCholeskyFactorNumeric");
    NoteBlasUsed();
    MatFactorError failed = MAT_FACTOR_NOERROR;
    MatFactorGetError(m.f, &failed);
    RefuseMumpsFailure(m.f, failed);
    if (failed != MAT_FACTOR_NOERROR)
        throw ModuleError(CodeMechanism,
                          "Macierz sztywności osobliwa lub nieokreślona - mechanizm (rozkład MUMPS: zerowy "
                          "element główny)",
                          "Singular or indefinite stiffness matrix - a mechanism (the MUMPS factor: a zero "
                          "pivot)");
}

// The direct solver on several processes, chosen by MUMPS's forecast of
// its factor: a factor that fits the free memory of every machine is
// computed; one that does not is not attempted, and conjugate gradients
// solve instead, to a relative residual of 1e-10 (the direct solver's
// accuracy the user asked for, within the round-off of the results' seven
// digits).
void ChooseDirect(Mat a, MumpsFactor& factor, PetscSetting& s, const Log& say) {
    bool fits = true;
    Together([&] { fits = AnalyseFactor(a, factor); });
    const std::string largest = LogNumber(factor.largestMB, "%.0f"), all = LogNumber(factor.allMB, "%.0f");
    if (factor.outOfCore) {
        const std::string disk = LogNumber(factor.factorMB, "%.0f");
        say.Line("Prognoza rozkładu (MUMPS, rozkład na dysku): największy proces " + largest +
                     " MB, wszystkie " + all + " MB, na dysku " + disk + " MB",
                 "Factor forecast (MUMPS, out of core): largest process " + largest + " MB, all processes " +
                     all + " MB, on disk " + disk + " MB");
    } else {
        say.Line("Prognoza rozkładu (MUMPS): największy proces " + largest + " MB, wszystkie " + all + " MB",
                 "Factor forecast (MUMPS): largest process " + largest + " MB, all processes " + all + " MB");
    }
    if (fits) {
        Together([&] { FactorNumeric(a, factor); });
        return;
    }
    MatDestroy(&factor.f);
    s.iterative = true;
    s.cg = true;
    s.rtol = 1e-10;
    s.maxit = 10000;
    say.Line("Rozkład nie mieści się w wolnej pamięci maszyn: rozwiązanie iteracyjne (gradienty sprzężone, "
             "residuum względne 1e-10)",
             "The factor does not fit the machines' free memory: solved iteratively instead (conjugate "
             "gradients, relative residual 1e-10)");
}

// What a solve that failed means.
[[noreturn]] void RefuseSolve(KSP ksp, KSPConvergedReason reason, int its, double residual, bool iterative) {
    const std::string reached = LogNumber(residual), reachedPl = CommaLogNumber(residual),
                      iterations = std::to_string(its);
    // At the iteration limit the solver was on its way and more iterations
    // would do, unless after a hundred iterations or more the residual is
    // still not below the load's: no headway at all, as on a singular matrix
    // whose load a mechanism takes.
    if (reason == KSP_DIVERGED_ITS && (residual < 1 || its < 100))
        throw ModuleError(CodeEigensolver,
                          "Rozwiązanie iteracyjne nie zbiegło się: po " +
                              PolishCount(its, "iteracji", "iteracjach", "iteracjach") +
                              " (ograniczenie liczby iteracji) residuum względne " + reachedPl +
                              "; zwiększ liczbę iteracji",
                          "The iterative solution did not converge: after " + iterations +
                              " iterations (the iteration limit) the relative residual is " + reached +
                              "; raise the number of iterations");
    PC pc;
    KSPGetPC(ksp, &pc);
    PCFailedReason failed = PC_NOERROR;
    PCGetFailedReason(pc, &failed);
    if (!iterative && failed == PC_FACTOR_OUTMEMORY)
        throw ModuleError(CodeOutOfMemory, "Brak pamięci na rozkład macierzy sztywności (MUMPS)",
                          "Out of memory for the stiffness factor (MUMPS)");
    const char* why = nullptr;
    KSPGetConvergedReasonString(ksp, &why);
    throw ModuleError(
        CodeMechanism,
        std::string("Macierz sztywności osobliwa lub nieokreślona - mechanizm (rozwiązywacz: ") +
            (why ? why : "?") + ", iteracji " + iterations + ")",
        std::string("Singular or indefinite stiffness matrix - a mechanism (the solver: ") +
            (why ? why : "?") + ", " + iterations + " iterations)");
}

} // namespace

namespace {

// The rows of a model held whole by one process: every node's `bs` rows in
// the order of the nodes (6 a node, or 3 when no free freedom turns), as
// the shares' layout is on one process.
Layout OneProcessLayout(const FreedomMap& map) {
    Layout l;
    const int nodes = static_cast<int>(map.equation.size() / 6);
    bool rotations = false;
    for (int64_t o : map.owner)
        rotations = rotations || o % 6 >= 3;
    l.bs = rotations ? 6 : 3;
    l.nodeOwner.assign(static_cast<size_t>(nodes) + 1, 0);
    l.nodeRow.assign(static_cast<size_t>(nodes) + 1, 0);
    for (int n = 1; n <= nodes; ++n) {
        l.nodeRow[static_cast<size_t>(n)] = l.bs * static_cast<PetscInt>(n - 1);
        l.ownedNodes.push_back(n);
    }
    l.localRows = l.rows = l.bs * static_cast<PetscInt>(nodes);
    return l;
}

// A matrix in compressed rows: each row's first entry, the entries' columns
// and values. The arrays are left untouched as they are allocated, so that
// pages not yet written take no memory.
struct Rows {
    std::vector<PetscInt> start;
    std::unique_ptr<PetscInt[]> column;
    std::unique_ptr<PetscScalar[]> value;
};

// The rows over the layout of a symmetric matrix over the equations held by
// its upper triangle: both triangles, each row's columns ascending, 1 on the
// diagonal of a fixed freedom's row. `release` (`k` itself, or none) is
// swapped out, its storage given back, half-way: first each equation's column of `k`
// (its row's entries up to the diagonal) is copied into the row, packed
// one row after another at the front of the arrays; then `k` goes, and the
// rows are moved to their places from the last and given the entries after
// the diagonal, mirrored from the rows before them. The rows' arrays and
// the matrix are thus never held whole side by side (the 400 x 400 shell
// plate: 419 MB of the matrix and 617 MB of rows at once before).
Rows LaidOut(const SparseMatrix& k, const FreedomMap& map, const Layout& l, SparseMatrix* release = nullptr) {
    const PetscInt rows = l.rows;
    const Index n = k.cols();
    std::vector<PetscInt> rowOf(static_cast<size_t>(n));
    // By row: its entries from its own column of k (1 for a fixed freedom's
    // row), and its mirrored ones; then where each row is filled next.
    std::vector<PetscInt> own(static_cast<size_t>(rows), 0), fill(static_cast<size_t>(rows), 0);
    std::vector<char> free(static_cast<size_t>(rows), 0);
    for (Index q = 0; q < n; ++q) {
        rowOf[static_cast<size_t>(q)] = RowOf(map, l, q);
        free[static_cast<size_t>(rowOf[static_cast<size_t>(q)])] = 1;
    }
    const Index* outer = k.outerIndexPtr();
    const Index* inner = k.innerIndexPtr();
    Rows out;
    out.start.assign(static_cast<size_t>(rows) + 1, 0);
    std::vector<PetscInt>& start = out.start;
    for (Index j = 0; j < n; ++j) {
        const PetscInt r = rowOf[static_cast<size_t>(j)];
        own[static_cast<size_t>(r)] = static_cast<PetscInt>(outer[j + 1] - outer[j]);
        for (Index p = outer[j]; p < outer[j + 1]; ++p)
            if (inner[p] != j) ++start[static_cast<size_t>(rowOf[static_cast<size_t>(inner[p])]) + 1];
    }
    for (PetscInt r = 0; r < rows; ++r) {
        if (!free[static_cast<size_t>(r)]) own[static_cast<size_t>(r)] = 1;
        start[static_cast<size_t>(r) + 1] += own[static_cast<size_t>(r)];
    }
    for (size_t r = 1; r < start.size(); ++r)
        start[r] += start[r - 1];
    const size_t entries = static_cast<size_t>(start.back());
    out.column.reset(new PetscInt[entries]);
    out.value.reset(new PetscScalar[entries]);
    PetscInt* column = out.column.get();
    PetscScalar* value = out.value.get();
    // Each row's own entries, packed in the order of the rows.
    {
        std::vector<PetscInt> packed(static_cast<size_t>(rows) + 1, 0);
        for (PetscInt r = 0; r < rows; ++r)
            packed[static_cast<size_t>(r) + 1] = packed[static_cast<size_t>(r)] + own[static_cast<size_t>(r)];
        const double* v = k.valuePtr();
        for (Index j = 0; j < n; ++j) {
            size_t at = static_cast<size_t>(packed[static_cast<size_t>(rowOf[static_cast<size_t>(j)])]);
            for (Index p = outer[j]; p < outer[j + 1]; ++p, ++at)
                column[at] = rowOf[static_cast<size_t>(inner[p])], value[at] = v[p];
        }
        for (PetscInt r = 0; r < rows; ++r)
            if (!free[static_cast<size_t>(r)]) {
                const size_t at = static_cast<size_t>(packed[static_cast<size_t>(r)]);
                column[at] = r, value[at] = 1.0;
            }
        if (release) {
            // Swapped out, not assigned: Eigen 3.4's matrix has no move
            // assignment, and a copy of an empty one keeps its storage.
            SparseMatrix().swap(*release);
            malloc_trim(0);
        }
        // Moved to their places, the last row first: a row never moves to
        // the left, so none overwrites one not yet moved.
        for (PetscInt r = rows - 1; r >= 0; --r) {
            const size_t from = static_cast<size_t>(packed[static_cast<size_t>(r)]),
                         to = static_cast<size_t>(start[static_cast<size_t>(r)]),
                         count = static_cast<size_t>(own[static_cast<size_t>(r)]);
            std::memmove(column + to, column + from, count * sizeof(PetscInt));
            std::memmove(value + to, value + from, count * sizeof(PetscScalar));
        }
    }
    // The mirrored entries: (c, r) of each entry (r, c) off the diagonal.
    for (PetscInt r = 0; r < rows; ++r)
        fill[static_cast<size_t>(r)] = start[static_cast<size_t>(r)] + own[static_cast<size_t>(r)];
    for (PetscInt r = 0; r < rows; ++r) {
        const size_t b = static_cast<size_t>(start[static_cast<size_t>(r)]);
        for (size_t i = b; i < b + static_cast<size_t>(own[static_cast<size_t>(r)]); ++i) {
            const PetscInt c = column[i];
            if (c == r) continue;
            const size_t at = static_cast<size_t>(fill[static_cast<size_t>(c)]++);
            column[at] = r, value[at] = value[i];
        }
    }
    // Each row's columns ascending, as PETSc keeps them (already so where
    // the rows follow the equations' order).
    std::vector<std::pair<PetscInt, PetscScalar>> row;
    for (PetscInt r = 0; r < rows; ++r) {
        const size_t b = static_cast<size_t>(start[static_cast<size_t>(r)]),
                     e = static_cast<size_t>(start[static_cast<size_t>(r) + 1]);
        if (std::is_sorted(column + b, column + e)) continue;
        row.clear();
        for (size_t i = b; i < e; ++i)
            row.emplace_back(column[i], value[i]);
        std::sort(row.begin(), row.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
        for (size_t i = b; i < e; ++i)
            column[i] = row[i - b].first, value[i] = row[i - b].second;
    }
    return out;
}

// PETSc's matrix over the rows, which it uses in place (no copy): they are
// kept unchanged while the matrix lives.
Mat OverRows(Rows& r, const Layout& l) {
    MatHolder a;
    Check(MatCreateSeqAIJWithArrays(PETSC_COMM_SELF, l.rows, l.rows, r.start.data(), r.column.get(),
                                    r.value.get(), &a.m),
          "MatCreateSeqAIJWithArrays");
    Check(MatSetBlockSize(a.m, l.bs), "MatSetBlockSize");
    Check(MatSetOption(a.m, MAT_SYMMETRIC, PETSC_TRUE), "MatSetOption");
    Mat out = a.m;
    a.m = nullptr;
    return out;
}

// The preconditioner of an iterative solve on several processes: GAMG,
// unless PETSC_OPTIONS ask for BDDC (-pc_type bddc). BDDC was measured on
// frames of bars, shells and bricks and is slower than GAMG on each
// (README): on a frame every interface node becomes a primal vertex, so it
// takes three iterations but its set-up solves each subdomain once per
// interface freedom.
bool ChooseBddc() {
    if (Size() < 2) return false;
    char type[64] = "";
    PetscBool given = PETSC_FALSE;
    PetscOptionsGetString(nullptr, nullptr, "-pc_type", type, sizeof type, &given);
    return given && std::string(type) == PCBDDC;
}

// The subdomains of BDDC: the largest over the processes.
void ReportSubdomains(const SubdomainFigures& f, const Log& log) {
    double t[4] = {static_cast<double>(f.elements), static_cast<double>(f.nodes), static_cast<double>(f.held),
                   f.seconds};
    MPI_Allreduce(MPI_IN_PLACE, t, 4, MPI_DOUBLE, MPI_MAX, PETSC_COMM_WORLD);
    log.Line("Podobszary BDDC: do " + CommaLogNumber(t[0], "%.0f") + " elementów i " +
                 CommaLogNumber(t[1], "%.0f") + " węzłów na proces, zablokowanych kierunków do " +
                 CommaLogNumber(t[2], "%.0f") + ", macierze " + CommaLogNumber(t[3]) + " s",
             "BDDC subdomains: up to " + LogNumber(t[0], "%.0f") + " elements and " +
                 LogNumber(t[1], "%.0f") + " nodes a process, held directions up to " +
                 LogNumber(t[2], "%.0f") + ", matrices " + LogNumber(t[3]) + " s");
}

// A silent log, for a request that names none.
const Log& Silent() {
    static const Log silent = [] {
        Log s;
        s.Silence(true);
        return s;
    }();
    return silent;
}

} // namespace

struct PetscEquations::Impl {
    // One process: the equations' rows (the matrix's own storage, which
    // outlives the matrix over it) and the rigid-body modes.
    Rows rows;
    MatHolder own;
    std::vector<VecHolder> modes;
    // The matrix solved (`own`, or the processes' rows), and on several
    // processes the vectors over this process's rows that the solutions'
    // arrays are placed in.
    Mat a = nullptr;
    bool shared = false;
    VecHolder b, x;
    // The solver: MUMPS's factor, BDDC's own matrix, the Krylov solver
    // (destroyed first: it holds the matrices).
    MumpsFactor factor;
    std::unique_ptr<SubdomainMatrix> subdomains;
    KspHolder ksp;
    PetscSetting s;
    bool dropped = false; // the multigrid set up again without its weak edges
};

PetscEquations::PetscEquations(const FreedomMap& map, const SolverRequest& r)
    : map_(map), model_(r.model), log_(r.log ? r.log : &Silent()), impl_(std::make_unique<Impl>()) {
    StartProcessGroup(nullptr, nullptr);
    setting_.iterative = r.method != SolverMethod::Mumps && r.method != SolverMethod::Cholesky;
    setting_.cg = r.method != SolverMethod::MinimalResiduals;
    if (r.residual > 0) setting_.rtol = r.residual;
    if (r.iterations > 0) setting_.maxit = r.iterations;
    iterative_ = setting_.iterative;
}

PetscEquations::~PetscEquations() = default;

void PetscEquations::Release() {
    impl_.reset();
    impl_ = std::make_unique<Impl>();
}

void PetscEquations::Factorize(const SparseMatrix& k) {
    const auto t0 = std::chrono::steady_clock::now();
    Release();
    if (layout_.rows == 0) layout_ = OneProcessLayout(map_);
    impl_->rows = LaidOut(k, map_, layout_);
    SetUpOneProcess(t0);
}

void PetscEquations::FactorizeTaking(SparseMatrix&& k) {
    const auto t0 = std::chrono::steady_clock::now();
    Release();
    if (layout_.rows == 0) layout_ = OneProcessLayout(map_);
    impl_->rows = LaidOut(k, map_, layout_, &k);
    SetUpOneProcess(t0);
}

void PetscEquations::SetUpOneProcess(std::chrono::steady_clock::time_point t0) {
    Impl& d = *impl_;
    d.own.m = OverRows(d.rows, layout_);
    d.a = d.own.m;
    if (model_) {
        d.modes = RigidBodyModes(*model_, map_, layout_, d.a);
        RefuseRigidMotion(d.modes, d.a);
    }
    PetscSetting s = setting_;
    s.bs = layout_.bs;
    ForecastMemory(d.a, layout_, s);
    SetUp(d.a, s, [&d](PetscSetting&) -> Mat {
        if (!d.modes.empty()) SetNearNullSpace(d.modes, d.a);
        return nullptr;
    });
    // Conjugate gradients never set the multigrid up again (minimal
    // residuals may, without the weak edges): its near null space, six
    // vectors over the rows, is given back before the solutions, whose
    // work vectors would otherwise stand beside it (the 400 x 400 shell
    // plate's peak, in the solution, 1,243 MB before, 1,216 MB after).
    if (s.iterative && s.cg) {
        Check(MatSetNearNullSpace(d.a, nullptr), "MatSetNearNullSpace");
        d.modes.clear();
    }
    Finish(s, t0);
}

void PetscEquations::FactorizeRows(const DistributedStiffness& rows) {
    const auto t0 = std::chrono::steady_clock::now();
    Release();
    Impl& d = *impl_;
    d.a = rows.Matrix();
    d.shared = true;
    const Layout& l = rows.RowLayout();
    PetscSetting s = setting_;
    s.bs = l.bs;
    Together([&] { ForecastMemory(d.a, l, s); });
    SetUp(d.a, s, [&](PetscSetting& chosen) -> Mat {
        Together([&] {
            chosen.bddc = ChooseBddc();
            if (!chosen.bddc) return;
            d.subdomains = std::make_unique<SubdomainMatrix>(rows);
            MatNullSpace space = nullptr;
            Check(MatGetNearNullSpace(d.a, &space), "MatGetNearNullSpace");
            Check(MatSetNearNullSpace(d.subdomains->Matrix(), space), "MatSetNearNullSpace");
        });
        if (!chosen.bddc) return nullptr;
        ReportSubdomains(d.subdomains->Figures(), *log_);
        return d.subdomains->Matrix();
    });
    Together([&] { Check(MatCreateVecs(d.a, &d.x.v, &d.b.v), "MatCreateVecs"); });
    Finish(s, t0);
}

void PetscEquations::Finish(const PetscSetting& s, std::chrono::steady_clock::time_point t0) {
    iterative_ = s.iterative;
    info_.ordering = !s.iterative ? "MUMPS" : s.bddc ? "BDDC" : "GAMG";
    info_.numericSeconds = SecondsSince(t0);
    ++factorisations_;
}

void PetscEquations::SetUp(Mat a, PetscSetting& s, const std::function<Mat(PetscSetting&)>& prepare) {
    Impl& d = *impl_;
    if (!s.iterative) ChooseDirect(a, d.factor, s, *log_);
    const Mat pre = s.iterative && prepare ? prepare(s) : nullptr;
    SolverChoice choice;
    Together([&] {
        Check(KSPCreate(PETSC_COMM_WORLD, &d.ksp.k), "KSPCreate");
        Check(KSPSetOperators(d.ksp.k, a, pre ? pre : a), "KSPSetOperators");
        if (!s.iterative) {
            PC pc;
            KSPGetPC(d.ksp.k, &pc);
            Check(PCSetType(pc, PCSHELL), "PCSetType");
            Check(PCShellSetContext(pc, d.factor.f), "PCShellSetContext");
            Check(PCShellSetApply(pc, ApplyFactor), "PCShellSetApply");
        }
        choice = Configure(d.ksp.k, s);
        Check(KSPSetUp(d.ksp.k), "KSPSetUp");
    });
    d.s = s;
    log_->Line("Rozwiązywacz: " + choice.pl + ", procesów " + std::to_string(Size()),
               "Solver: " + choice.en + ", processes " + std::to_string(Size()));
}

void PetscEquations::Solve(const double* b, double* x) const {
    Impl& d = *impl_;
    if (d.shared) {
        // This process's rows: the arrays placed in the solver's vectors
        // while it solves.
        struct Placed {
            Vec v;
            Placed(Vec to, const PetscScalar* values) : v(to) {
                Check(VecPlaceArray(v, values), "VecPlaceArray");
            }
            ~Placed() { VecResetArray(v); }
        };
        const Placed load(d.b.v, b), solution(d.x.v, x);
        last_ = SolveVectors(d.b.v, d.x.v);
        return;
    }
    VecHolder vb, vx;
    Check(MatCreateVecs(d.a, &vx.v, &vb.v), "MatCreateVecs");
    PetscScalar* p = nullptr;
    Check(VecSet(vb.v, 0.0), "VecSet");
    VecGetArray(vb.v, &p);
    for (int q = 0; q < map_.equations; ++q)
        p[RowOf(map_, layout_, q)] = b[q];
    VecRestoreArray(vb.v, &p);
    last_ = SolveVectors(vb.v, vx.v);
    const PetscScalar* s = nullptr;
    VecGetArrayRead(vx.v, &s);
    for (int q = 0; q < map_.equations; ++q)
        x[q] = s[RowOf(map_, layout_, q)];
    VecRestoreArrayRead(vx.v, &s);
}

SolveFigures PetscEquations::SolveVectors(Vec b, Vec x) const {
    Impl& d = *impl_;
    const PetscSetting& s = d.s;
    KSP ksp = d.ksp.k;
    KSPConvergedReason reason = KSP_CONVERGED_ITERATING;
    PetscInt its = 0;
    double residual = 0;
    // One solve from the solution vector as it stands (zero at first); its
    // iterations added to its, the equations' relative residual computed
    // whatever norm the solver watched.
    const auto solve = [&] {
        Together([&] {
            Check(KSPSolve(ksp, b, x), "KSPSolve");
            KSPGetConvergedReason(ksp, &reason);
            PetscInt more = 0;
            KSPGetIterationNumber(ksp, &more);
            its += more;
            VecHolder r;
            Check(VecDuplicate(b, &r.v), "VecDuplicate");
            Check(MatMult(d.a, x, r.v), "MatMult");
            VecAYPX(r.v, -1.0, b);
            PetscReal rn = 0, bn = 0;
            VecNorm(r.v, NORM_2, &rn);
            VecNorm(b, NORM_2, &bn);
            residual = bn > 0 ? rn / bn : 0;
        });
    };
    solve();
    // Minimal residuals keep every edge of the multigrid's graph
    // (SetMultigrid). Where stiffnesses many orders apart meet (a truss on
    // supports ten million times stiffer than its bars) the aggregates then
    // span both, the multigrid all but ignores the softer part, and the
    // Lanczos process breaks down (PETSc calls the matrix indefinite) with
    // the equations' residual where it started. The multigrid is then set up
    // again dropping the weak edges, as for conjugate gradients, and the
    // scheme solved again from zero (the next schemes keep that multigrid).
    if (s.iterative && !s.cg && reason == KSP_DIVERGED_INDEFINITE_MAT && !d.dropped && WeakEdgesKept(ksp)) {
        d.dropped = true;
        Together([&] {
            DropWeakEdges(ksp, s);
            Check(VecSet(x, 0.0), "VecSet");
        });
        log_->Line("Minimalne residua załamały się przy wielosiatkowym uwarunkowaniu z każdą krawędzią: "
                   "uwarunkowanie zbudowane ponownie bez krawędzi słabszych niż 0.05",
                   "Minimal residuals broke down on the multigrid keeping every edge: the multigrid is set "
                   "up again without the edges weaker than 0.05");
        solve();
    }
    // Minimal residuals can only watch the preconditioned residual, which
    // may fall below r5 while the equations' own stays above it: the solver
    // goes on from where it stopped, asked to lower its residual by what was
    // missed and a half more (measured from where it starts; with a zero
    // start, as for the next scheme, that is the load as before), for as
    // many iterations as the limit leaves, and while each round at least
    // halves the residual (below that the solver has met the round-off of
    // the equations, and the log gives what it reached).
    if (s.iterative && reason > 0) {
        PetscReal rtol = 0, atol = 0, dtol = 0;
        PetscInt maxit = 0;
        KSPGetTolerances(ksp, &rtol, &atol, &dtol, &maxit);
        double before = HUGE_VAL;
        VecHolder kept; // the solution before a round, kept when the round does no better
        Together([&] { Check(VecDuplicate(x, &kept.v), "VecDuplicate"); });
        for (int round = 0; round < 8 && reason > 0 && residual > rtol && residual < 0.5 * before; ++round) {
            if (its >= maxit) {
                reason = KSP_DIVERGED_ITS;
                break;
            }
            const double goal = 0.5 * rtol / residual;
            before = residual;
            Together([&] {
                Check(VecCopy(x, kept.v), "VecCopy");
                Check(KSPSetInitialGuessNonzero(ksp, PETSC_TRUE), "KSPSetInitialGuessNonzero");
                Check(KSPConvergedDefaultSetUIRNorm(ksp), "KSPConvergedDefaultSetUIRNorm");
                Check(KSPSetTolerances(ksp, goal, atol, dtol, maxit - its), "KSPSetTolerances");
            });
            solve();
            if (reason > 0 && residual > before) {
                Together([&] { Check(VecCopy(kept.v, x), "VecCopy"); });
                residual = before;
            }
        }
        Together([&] {
            Check(KSPSetInitialGuessNonzero(ksp, PETSC_FALSE), "KSPSetInitialGuessNonzero");
            Check(KSPSetTolerances(ksp, rtol, atol, dtol, maxit), "KSPSetTolerances");
        });
    }
    if (reason < 0) RefuseSolve(ksp, reason, static_cast<int>(its), residual, s.iterative);
    return {static_cast<int>(its), residual};
}

} // namespace modul
