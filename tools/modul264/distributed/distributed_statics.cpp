#include "distributed/distributed_statics.h"

#include "analyses/assembled_model.h"
#include "analyses/stage_times.h"
#include "base/messages.h"
#include "base/text_format.h"
#include "distributed/subdomain_matrix.h"
#include "elements/element_table.h"
#include "elements/elements.h"
#include "io/results_writer.h"
#include "solvers/distributed_matrix.h"
#include "solvers/petsc_solver.h"
#include "solvers/process_group.h"
#include "solvers/unstiffened.h"

#include <petscksp.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <sys/resource.h>

namespace modul {

namespace {

constexpr auto Check = CheckPetsc;

// A load along a direction no element stiffens, refused on every process
// (or on none) as one process refuses it: at the direction whose node comes
// first in the file over all processes (`dirs` name nodes by their numbers
// in the file).
void RefuseLoadsAlong(const Model& m, const FreedomMap& map, const std::vector<UnstiffenedDirection>& dirs) {
    int first = INT_MAX, code = 0;
    std::string text;
    for (const UnstiffenedDirection& u : dirs) {
        if (u.node >= first) continue;
        try {
            CheckLoadsAlong(m, map, {u});
        } catch (const ModuleError& e) {
            first = u.node, code = e.Code(), text = e.Text(0) + '\0' + e.Text(1);
        }
    }
    if (Size() > 1) {
        int mine[2] = {first, Rank()}, lowest[2] = {0, 0};
        MPI_Allreduce(mine, lowest, 1, MPI_2INT, MPI_MINLOC, PETSC_COMM_WORLD);
        if (lowest[0] == INT_MAX) return;
        unsigned long long n = text.size();
        MPI_Bcast(&code, 1, MPI_INT, lowest[1], PETSC_COMM_WORLD);
        MPI_Bcast(&n, 1, MPI_UNSIGNED_LONG_LONG, lowest[1], PETSC_COMM_WORLD);
        text.resize(n);
        MPI_Bcast(text.data(), static_cast<int>(n), MPI_CHAR, lowest[1], PETSC_COMM_WORLD);
    }
    if (code == 0) return;
    const size_t cut = text.find('\0');
    throw ModuleError(code, text.substr(0, cut), text.substr(cut + 1));
}

// The directions no element stiffens at this rank's nodes, found from their
// blocks of the assembled matrix, held by a stiffness along each.
void HoldDirections(const Model& m, const FreedomMap& map, const Layout& l, Mat a, const Log& log) {
    const std::vector<char> planeOnly = PlaneOnlyNodes(m, map);
    std::vector<UnstiffenedDirection> dirs;
    std::vector<double> scale;
    for (int n : l.ownedNodes)
        for (int group = 0; group < 2; ++group) {
            int64_t eq[3];
            PetscInt rows[3];
            int c = 0;
            for (int d = 3 * group; d < 3 * group + 3; ++d)
                if (const int64_t q = map.Equation(n, d); q >= 0) eq[c] = q, rows[c++] = RowOf(map, l, q);
            if (c == 0) continue;
            PetscScalar v[9];
            Check(MatGetValues(a, c, rows, c, rows, v), "MatGetValues");
            Eigen::Matrix3d block = Eigen::Matrix3d::Zero();
            for (int i = 0; i < c; ++i)
                for (int j = 0; j < c; ++j)
                    block(i, j) = v[i * c + j];
            FindAtNode(n, c, eq, block, group == 0 && planeOnly[static_cast<size_t>(n)], dirs, scale);
        }
    if (!l.nodeNumber.empty())
        for (UnstiffenedDirection& u : dirs)
            u.node = l.nodeNumber[static_cast<size_t>(u.node - 1)];
    RefuseLoadsAlong(m, map, dirs);
    for (size_t i = 0; i < dirs.size(); ++i) {
        const UnstiffenedDirection& u = dirs[i];
        PetscInt rows[3];
        PetscScalar v[9];
        for (int j = 0; j < u.count; ++j)
            rows[j] = RowOf(map, l, u.equation[j]);
        for (int x = 0; x < u.count; ++x)
            for (int y = 0; y < u.count; ++y)
                v[x * u.count + y] = scale[i] * u.v[x] * u.v[y];
        Check(MatSetValues(a, u.count, rows, u.count, rows, v, ADD_VALUES), "MatSetValues");
    }
    long held = static_cast<long>(dirs.size()), all = held;
    if (Size() > 1) MPI_Allreduce(&held, &all, 1, MPI_LONG, MPI_SUM, PETSC_COMM_WORLD);
    Check(MatAssemblyBegin(a, MAT_FINAL_ASSEMBLY), "MatAssemblyBegin");
    Check(MatAssemblyEnd(a, MAT_FINAL_ASSEMBLY), "MatAssemblyEnd");
    if (all > 0)
        log.Line("Zablokowano " + std::to_string(all) + " kierunków bez sztywności",
                 "Held " + std::to_string(all) + " directions without stiffness");
}

// The assembly's times against writing the matrix's values once (its
// speed limit), the largest over the processes.
void ReportAssembly(const AssemblyFigures& f, const Log& log) {
    double t[4] = {f.graph, f.writeOnce, f.assemble, static_cast<double>(f.elements)};
    if (Size() > 1) MPI_Allreduce(MPI_IN_PLACE, t, 4, MPI_DOUBLE, MPI_MAX, PETSC_COMM_WORLD);
    log.Line("Macierz: wzór " + LogNumber(t[0]) + " s, elementy i dodawanie " + LogNumber(t[2]) +
                 " s (wątków " + std::to_string(f.threads) + ", elementów procesu do " +
                 LogNumber(t[3], "%.0f") + "), jednokrotny zapis wartości " + LogNumber(t[1]) + " s",
             "Matrix: pattern " + LogNumber(t[0]) + " s, elements and addition " + LogNumber(t[2]) + " s (" +
                 std::to_string(f.threads) + " threads, up to " + LogNumber(t[3], "%.0f") +
                 " elements a process), writing the values once " + LogNumber(t[1]) + " s");
}

// This process's processor time so far (all its threads).
double ProcessorSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           1e-6 * static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

// Every process's peak resident memory (from /proc/self/status) and its
// processor time so far, gathered to rank 0 for the log.
void ReportProcesses(const Log& log) {
    double mine[2] = {0, 0};
    if (std::FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f))
            if (std::sscanf(line, "VmHWM: %lf kB", &mine[0]) == 1) break;
        std::fclose(f);
    }
    mine[0] /= 1024.0;
    mine[1] = ProcessorSeconds();
    std::vector<double> all(2 * static_cast<size_t>(Size()));
    if (Size() > 1)
        MPI_Gather(mine, 2, MPI_DOUBLE, all.data(), 2, MPI_DOUBLE, 0, PETSC_COMM_WORLD);
    else
        all.assign(mine, mine + 2);
    std::string memory, cpu;
    for (size_t r = 0; r < all.size() / 2; ++r) {
        memory.append(" ").append(LogNumber(all[2 * r], "%.0f"));
        cpu.append(" ").append(LogNumber(all[2 * r + 1], "%.2f"));
    }
    log.Line("Procesy: szczytowa pamięć [MB]" + memory + "; czas procesora [s]" + cpu,
             "Processes: peak resident memory [MB]" + memory + "; processor time [s]" + cpu);
}

// The preconditioner of an iterative solve: GAMG, unless PETSC_OPTIONS ask
// for BDDC (-pc_type bddc) on several processes. BDDC was measured on frames
// of bars, shells and bricks and is slower than GAMG on each (README): on a
// frame every interface node becomes a primal vertex, so it takes three
// iterations but its set-up solves each subdomain once per interface
// freedom.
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
    log.Line("Podobszary BDDC: do " + LogNumber(t[0], "%.0f") + " elementów i " + LogNumber(t[1], "%.0f") +
                 " węzłów na proces, zablokowanych kierunków do " + LogNumber(t[2], "%.0f") + ", macierze " +
                 LogNumber(t[3]) + " s",
             "BDDC subdomains: up to " + LogNumber(t[0], "%.0f") + " elements and " +
                 LogNumber(t[1], "%.0f") + " nodes a process, held directions up to " +
                 LogNumber(t[2], "%.0f") + ", matrices " + LogNumber(t[3]) + " s");
}

// The load vector of a load case over this process's rows, on one process
// and on the shares alike: the nodal loads of the nodes it owns and the
// element loads (of every element in a thermal case, of BRZEG3D elements
// otherwise) of the elements it owns, so that each is added once over the
// processes (`CaseLoads`, which the one-process analyses take whole).
void LoadVector(const ElementContext& ctx, const FreedomMap& map, const Layout& l, const LoadCase& lc,
                Vec b) {
    const int rank = Rank();
    std::vector<char> own(static_cast<size_t>(ctx.model.elementCount));
    for (size_t e = 0; e < own.size(); ++e)
        own[e] = l.elementOwner[e] == rank;
    std::vector<PetscInt> rows;
    std::vector<PetscScalar> values;
    CaseLoads(ctx, map, lc, &l.ownedNodes, &own, [&](int64_t q, double v) {
        rows.push_back(RowOf(map, l, q));
        values.push_back(v);
    });
    Check(VecSet(b, 0.0), "VecSet");
    Check(VecSetValues(b, static_cast<PetscInt>(rows.size()), rows.data(), values.data(), ADD_VALUES),
          "VecSetValues");
    Check(VecAssemblyBegin(b), "VecAssemblyBegin");
    Check(VecAssemblyEnd(b), "VecAssemblyEnd");
}

} // namespace

void SolveSchemes(const ElementContext& ctx, const FreedomMap& map, const Layout& l, const Adjacency& adj,
                  const RunParameters& p, const Log& say, StageTimes& times, long long equations,
                  int allNodes, std::vector<LoadCase>& cases, const std::function<void(int, Vec)>& take) {
    const Model& m = ctx.model;
    const int size = Size();
    PetscSetting setting;
    setting.iterative = p.Solver() == 3 || p.Solver() == 4;
    setting.cg = p.Solver() != 4;
    setting.bs = l.bs;
    if (p.SolverNorm() > 0) setting.rtol = p.SolverNorm();
    if (p.SolverIterations() > 0) setting.maxit = p.SolverIterations();
    auto t0 = std::chrono::steady_clock::now();
    double cpu[4] = {ProcessorSeconds(), 0, 0, 0};
    DistributedStiffness stiffness;
    struct {
        Mat m = nullptr; // owned by `stiffness`
    } a;
    Together([&] {
        stiffness.Assemble(ctx, map, l, adj);
        a.m = stiffness.Matrix();
    });
    ReportAssembly(stiffness.Figures(), say);
    Together([&] { HoldDirections(m, map, l, a.m, say); });
    std::vector<VecHolder> modes;
    Together([&] {
        modes = RigidBodyModes(m, map, l, a.m, allNodes);
        RefuseRigidMotion(modes, a.m);
        ForecastMemory(a.m, l, setting);
    });
    times.assemble += SecondsSince(t0);
    cpu[1] = ProcessorSeconds();
    times.equations = equations;
    say.Line("Liczba równań: " + std::to_string(equations) + ", procesów " + std::to_string(size) +
                 ", wierszy macierzy rozproszonej " + std::to_string(l.rows) + " (" + std::to_string(l.bs) +
                 " na węzeł)",
             "Equations: " + std::to_string(equations) + ", processes " + std::to_string(size) +
                 ", rows of the distributed matrix " + std::to_string(l.rows) + " (" + std::to_string(l.bs) +
                 " a node)");

    t0 = std::chrono::steady_clock::now();
    PetscEquations solver;
    solver.SetUp(a.m, setting, say, [&](PetscSetting& s) -> Mat {
        MatHolder subdomains; // the preconditioner's matrix of BDDC
        SubdomainFigures f;
        Together([&] {
            s.bddc = ChooseBddc();
            SetNearNullSpace(modes, a.m);
            if (!s.bddc) return;
            subdomains.m = SubdomainStiffness(ctx, map, l, adj, a.m, f);
            MatNullSpace space = nullptr;
            Check(MatGetNearNullSpace(a.m, &space), "MatGetNearNullSpace");
            Check(MatSetNearNullSpace(subdomains.m, space), "MatSetNearNullSpace");
        });
        if (s.bddc) ReportSubdomains(f, say);
        Mat out = subdomains.m;
        subdomains.m = nullptr;
        return out;
    });
    times.factorize = SecondsSince(t0);
    cpu[2] = ProcessorSeconds();
    times.ordering = solver.Method();

    // One solution a scheme, handed to `take`.
    t0 = std::chrono::steady_clock::now();
    const int sets = m.schemeCount;
    VecHolder b, solution;
    Together([&] { Check(MatCreateVecs(a.m, &solution.v, &b.v), "MatCreateVecs"); });
    for (int s = 0; s < sets; ++s) {
        const LoadScheme& sc = m.schemes[static_cast<size_t>(s)];
        LoadCase lc;
        lc.scheme = &sc;
        lc.thermal = sc.code == SchemeTemperature;
        lc.penalty = sc.code != SchemeMasses;
        cases.push_back(lc);
        if (sc.code == SchemeMasses) {
            cases.back().penalty = false;
            say.Line("Schemat " + std::to_string(sc.number) + " to masy: jego wyniki w statyce są zerowe",
                     "Scheme " + std::to_string(sc.number) + " holds masses: its statics results are zero");
            continue;
        }
        Together([&] { LoadVector(ctx, map, l, lc, b.v); });
        const SolveFigures f = solver.Solve(b.v, solution.v);
        say.Line("Schemat " + std::to_string(sc.number) + ": iteracji " + std::to_string(f.iterations) +
                     ", residuum względne " + LogNumber(f.residual),
                 "Scheme " + std::to_string(sc.number) + ": " + std::to_string(f.iterations) +
                     " iterations, relative residual " + LogNumber(f.residual));
        take(s, solution.v);
    }
    times.solve = SecondsSince(t0);
    cpu[3] = ProcessorSeconds();
    // On a busy machine the wall times above are those of a process that got
    // a share of a core: its processor time in each stage beside them.
    say.Line("Czas procesora (proces 0): składanie " + LogNumber(cpu[1] - cpu[0]) + " s, uwarunkowanie " +
                 LogNumber(cpu[2] - cpu[1]) + " s, rozwiązanie " + LogNumber(cpu[3] - cpu[2]) + " s",
             "Processor time (process 0): assembly " + LogNumber(cpu[1] - cpu[0]) + " s, preconditioner " +
                 LogNumber(cpu[2] - cpu[1]) + " s, solution " + LogNumber(cpu[3] - cpu[2]) + " s");
    ReportProcesses(say);
}

} // namespace modul
