#include "distributed/distributed_statics.h"

#include "analyses/assembled_model.h"
#include "analyses/stage_times.h"
#include "base/messages.h"
#include "base/text_format.h"
#include "elements/element_table.h"
#include "elements/elements.h"
#include "io/results_writer.h"
#include "solvers/distributed_matrix.h"
#include "solvers/linear_solver.h"
#include "solvers/petsc_solver.h"
#include "solvers/process_group.h"

#include <petscksp.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <sys/resource.h>

namespace modul {

namespace {

constexpr auto Check = CheckPetsc;

// The assembly's times against writing the matrix's values once (its
// speed limit), the largest over the processes.
void ReportAssembly(const AssemblyFigures& f, const Log& log) {
    double t[4] = {f.graph, f.writeOnce, f.assemble, static_cast<double>(f.elements)};
    if (Size() > 1) MPI_Allreduce(MPI_IN_PLACE, t, 4, MPI_DOUBLE, MPI_MAX, PETSC_COMM_WORLD);
    log.Line("Macierz: wzór " + CommaLogNumber(t[0]) + " s, elementy i dodawanie " + CommaLogNumber(t[2]) +
                 " s (wątków " + std::to_string(f.threads) + ", elementów procesu do " +
                 CommaLogNumber(t[3], "%.0f") + "), jednokrotny zapis wartości " + CommaLogNumber(t[1]) +
                 " s",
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
    std::string memory, cpu, cpuPl;
    for (size_t r = 0; r < all.size() / 2; ++r) {
        memory.append(" ").append(LogNumber(all[2 * r], "%.0f"));
        cpu.append(" ").append(LogNumber(all[2 * r + 1], "%.2f"));
        cpuPl.append(" ").append(CommaLogNumber(all[2 * r + 1], "%.2f"));
    }
    log.Line("Procesy: szczytowa pamięć [MB]" + memory + "; czas procesora [s]" + cpuPl,
             "Processes: peak resident memory [MB]" + memory + "; processor time [s]" + cpu);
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
    auto t0 = std::chrono::steady_clock::now();
    double cpu[4] = {ProcessorSeconds(), 0, 0, 0};
    DistributedStiffness stiffness;
    Together([&] { stiffness.Assemble(ctx, map, l, adj); });
    ReportAssembly(stiffness.Figures(), say);
    Together([&] { stiffness.Hold(say); });
    const Mat a = stiffness.Matrix();
    // The nodes' rigid-body motions: a model that moves as one is refused,
    // and the multigrid takes them as its near null space.
    std::vector<VecHolder> modes;
    Together([&] {
        modes = RigidBodyModes(m, map, l, a, allNodes);
        RefuseRigidMotion(modes, a);
        SetNearNullSpace(modes, a);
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
    const std::unique_ptr<LinearSolver> solver =
        MakeSolver(MatrixKind::Symmetric, map, StaticsRequest(p, SolverMethod::Mumps, nullptr, say));
    solver->FactorizeRows(stiffness);
    times.factorize = SecondsSince(t0);
    cpu[2] = ProcessorSeconds();
    times.ordering = solver->Info().ordering;

    // One solution a scheme, over this process's rows, handed to `take`.
    t0 = std::chrono::steady_clock::now();
    const int sets = m.schemeCount;
    VecHolder b, solution;
    Together([&] { CheckPetsc(MatCreateVecs(a, &solution.v, &b.v), "MatCreateVecs"); });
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
        const PetscScalar* load = nullptr;
        PetscScalar* x = nullptr;
        Together([&] {
            CheckPetsc(VecGetArrayRead(b.v, &load), "VecGetArrayRead");
            CheckPetsc(VecGetArray(solution.v, &x), "VecGetArray");
        });
        try {
            solver->Solve(load, x);
        } catch (...) {
            VecRestoreArrayRead(b.v, &load);
            VecRestoreArray(solution.v, &x);
            throw;
        }
        VecRestoreArrayRead(b.v, &load);
        VecRestoreArray(solution.v, &x);
        const SolveFigures f = solver->LastSolve();
        say.Line("Schemat " + std::to_string(sc.number) + ": iteracji " + std::to_string(f.iterations) +
                     ", residuum względne " + CommaLogNumber(f.residual),
                 "Scheme " + std::to_string(sc.number) + ": " + std::to_string(f.iterations) +
                     " iterations, relative residual " + LogNumber(f.residual));
        take(s, solution.v);
    }
    times.solve = SecondsSince(t0);
    cpu[3] = ProcessorSeconds();
    // On a busy machine the wall times above are those of a process that got
    // a share of a core: its processor time in each stage beside them.
    say.Line("Czas procesora (proces 0): składanie " + CommaLogNumber(cpu[1] - cpu[0]) +
                 " s, uwarunkowanie " + CommaLogNumber(cpu[2] - cpu[1]) + " s, rozwiązanie " +
                 CommaLogNumber(cpu[3] - cpu[2]) + " s",
             "Processor time (process 0): assembly " + LogNumber(cpu[1] - cpu[0]) + " s, preconditioner " +
                 LogNumber(cpu[2] - cpu[1]) + " s, solution " + LogNumber(cpu[3] - cpu[2]) + " s");
    ReportProcesses(say);
}

} // namespace modul
