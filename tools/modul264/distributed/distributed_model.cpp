#include "distributed/distributed_model.h"

#include "analyses/case_loads.h"
#include "analyses/stage_times.h"
#include "base/file_text.h"
#include "base/messages.h"
#include "base/text_format.h"
#include "distributed/distributed_input.h"
#include "distributed/distributed_results.h"
#include "distributed/distributed_statics.h"
#include "io/input_reader.h"
#include "io/value_range.h"
#include "solvers/assembly.h"
#include "solvers/distributed_matrix.h"
#include "solvers/process_group.h"

#include <petscvec.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>

namespace modul {

namespace {

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Each process's elements and nodes, its own and the ghosts it holds beside
// them, gathered to rank 0 for the log.
void ReportShares(const ProcessModel& s, const Log& log) {
    const long long ownedNodes = s.ownedNodes;
    long long mine[4] = {s.ownedElements, s.model.elementCount - s.ownedElements, ownedNodes,
                         s.model.nodeCount - ownedNodes};
    std::vector<long long> all(4 * static_cast<size_t>(Size()));
    MPI_Gather(mine, 4, MPI_LONG_LONG, all.data(), 4, MPI_LONG_LONG, 0, PETSC_COMM_WORLD);
    std::string elements, nodes;
    for (size_t r = 0; r < all.size() / 4; ++r) {
        elements.append(" ")
            .append(std::to_string(all[4 * r]))
            .append("+")
            .append(std::to_string(all[4 * r + 1]));
        nodes.append(" ")
            .append(std::to_string(all[4 * r + 2]))
            .append("+")
            .append(std::to_string(all[4 * r + 3]));
    }
    log.Line("Części procesów: elementy (własne+obce)" + elements + "; węzły (własne+obce)" + nodes,
             "Process shares: elements (own+ghosts)" + elements + "; nodes (own+ghosts)" + nodes);
    const std::string border = std::to_string(s.borderNodes), time = Fixed(s.partitionSeconds, 3);
    const std::string scotch = Fixed(s.scotchSeconds, 3);
    const std::string timePl = CommaFixed(s.partitionSeconds, 3), scotchPl = CommaFixed(s.scotchSeconds, 3);
    if (s.partitioned)
        log.Line("Podział: PT-Scotch na grafie elementów, " + timePl + " s (sam PT-Scotch " + scotchPl +
                     " s); węzłów na granicach części " + border,
                 "Partition: PT-Scotch on the element graph, " + time + " s (PT-Scotch itself " + scotch +
                     " s); nodes on the parts' borders " + border);
    else
        log.Line("Podział: ciągłe bloki numerów węzłów, " + timePl + " s; węzłów na granicach części " +
                     border,
                 "Partition: contiguous blocks of node numbers, " + time +
                     " s; nodes on the parts' borders " + border);
}

// With MODUL_SHARES_FILE set, each process writes its own elements and nodes
// (by their numbers in the file) to that name followed by its rank: the
// partition, for checking it from outside.
// Written as every file of the module is, through a temporary and a
// rename: the name may lie in a folder others write, where a link planted
// under it would otherwise be followed.
void WriteShareList(const ProcessModel& s) {
    const char* name = std::getenv("MODUL_SHARES_FILE");
    if (!name) return;
    std::string text = "elements";
    for (size_t i = 0; i < s.elementGlobal.size(); ++i)
        if (s.OwnsElement(static_cast<int>(i) + 1)) text += " " + std::to_string(s.elementGlobal[i]);
    text += "\nnodes";
    for (size_t i = 0; i < s.nodeGlobal.size(); ++i)
        if (s.OwnsNode(static_cast<int>(i) + 1)) text += " " + std::to_string(s.nodeGlobal[i]);
    text += "\n";
    std::string reason;
    WriteWholeFile(std::string(name) + "." + std::to_string(Rank()), text, reason);
}

// Rank 0's peak resident memory once it has written the results.
void ReportPeak(const Log& log) {
    double kb = 0;
    if (std::FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f))
            if (std::sscanf(line, "VmHWM: %lf kB", &kb) == 1) break;
        std::fclose(f);
    }
    log.Line("Proces 0 po zapisie wyników: szczytowa pamięć " + CommaFixed(kb / 1024.0, 0) + " MB",
             "Process 0 after writing the results: peak resident memory " + Fixed(kb / 1024.0, 0) + " MB");
}

// The checks one process makes before it solves, in its order.
FreedomMap CheckModel(const Model& m, const ElementContext& ctx, const Log& log) {
    CheckGroupNames(m);
    CheckValueRanges(m);
    CheckStaticSchemes(m);
    return NumberFreedoms(ctx, log);
}

// Rank 0: the refusal the whole model gives, which names nodes and elements
// by their numbers in the file; `share` when the whole model passes.
[[noreturn]] void RefuseAsOneProcess(const RunParameters& p, const ModuleError& share) {
    const Model whole = ReadSolverInput(p.inputPath);
    Diagnostics diag;
    const ElementContext ctx{whole, &diag};
    Log quiet;
    quiet.Silence(true);
    CheckModel(whole, ctx, quiet);
    throw share;
}

// Where the rows of the shares lie: bs rows a node, at its block row.
Layout ShareLayout(const ProcessModel& s, const FreedomMap& map) {
    Layout l;
    int rotations = 0;
    for (const int64_t o : map.owner)
        if (o % 6 >= 3) rotations = 1;
    MPI_Allreduce(MPI_IN_PLACE, &rotations, 1, MPI_INT, MPI_MAX, PETSC_COMM_WORLD);
    l.bs = rotations ? 6 : 3;
    l.elementOwner = s.elementOwner;
    l.nodeNumber = s.nodeGlobal;
    const size_t nodes = s.nodeGlobal.size();
    l.nodeOwner.assign(nodes + 1, 0);
    l.nodeRow.assign(nodes + 1, 0);
    for (size_t i = 0; i < nodes; ++i) {
        l.nodeOwner[i + 1] = s.nodeOwner[i];
        l.nodeRow[i + 1] = static_cast<PetscInt>(l.bs) * s.nodeBlock[i];
        if (s.OwnsNode(static_cast<int>(i) + 1)) l.ownedNodes.push_back(static_cast<int>(i) + 1);
    }
    l.firstRow = static_cast<PetscInt>(l.bs) * s.firstBlock;
    l.localRows = static_cast<PetscInt>(l.bs) * s.ownedNodes;
    l.rows = static_cast<PetscInt>(l.bs) * s.nodes;
    return l;
}

// The equations of the whole model: each process counts its own nodes'.
long long AllEquations(const FreedomMap& map, const Layout& l) {
    long long mine = 0, all = 0;
    for (const int n : l.ownedNodes)
        for (int d = 0; d < 6; ++d)
            if (map.Equation(n, d) >= 0) ++mine;
    MPI_Allreduce(&mine, &all, 1, MPI_LONG_LONG, MPI_SUM, PETSC_COMM_WORLD);
    return all;
}

// The node and element lines each process parsed, gathered to rank 0 for
// the log: each its share, none the whole model.
void ReportParsed(const Log& log) {
    long long mine[2] = {LinesParsed().nodes.load(), LinesParsed().elements.load()};
    std::vector<long long> all(2 * static_cast<size_t>(Size()));
    MPI_Gather(mine, 2, MPI_LONG_LONG, all.data(), 2, MPI_LONG_LONG, 0, PETSC_COMM_WORLD);
    std::string nodes, elements;
    for (size_t r = 0; r < all.size() / 2; ++r) {
        nodes.append(" ").append(std::to_string(all[2 * r]));
        elements.append(" ").append(std::to_string(all[2 * r + 1]));
    }
    log.Line("Wiersze przeczytane przez procesy: węzłów" + nodes + "; elementów" + elements,
             "Lines parsed by the processes: nodes" + nodes + "; elements" + elements);
}

} // namespace

bool SharedModelStatics(const RunParameters&) {
    return Size() > 1;
}

void RunSharedStatics(const RunParameters& p, const Log& log, StageTimes& times, double& read,
                      const std::function<void(const std::string&)>& opening) {
    const int rank = Rank();
    Log quiet;
    quiet.Silence(true);
    const Log& say = rank == 0 ? log : quiet;
    const auto t0 = std::chrono::steady_clock::now();
    ProcessModel share;
    Together([&] { share = ReadProcessModel(p.inputPath); });
    read = Seconds(t0);
    const Model& m = share.model;
    say.Line("Węzłów " + std::to_string(share.nodes) + ", elementów " + std::to_string(share.elements) +
                 ", schematów obciążeń " + std::to_string(m.schemeCount) + ", grup " +
                 std::to_string(m.groupCount) + "; odczyt " + CommaFixed(read, 2) +
                 " s (każdy proces swoją część)",
             "Nodes " + std::to_string(share.nodes) + ", elements " + std::to_string(share.elements) +
                 ", load schemes " + std::to_string(m.schemeCount) + ", groups " +
                 std::to_string(m.groupCount) + "; read " + Fixed(read, 2) + " s (each process its share)");
    ReportShares(share, say);
    WriteShareList(share);
    const auto t1 = std::chrono::steady_clock::now();
    Diagnostics diag;
    const ElementContext ctx{m, &diag};
    FreedomMap map;
    try {
        Together([&] { map = CheckModel(m, ctx, quiet); });
    } catch (const ModuleError& e) {
        if (rank == 0 &&
            (e.Code() == CodeModelData || e.Code() == CodeElementType || e.Code() == CodeMechanism))
            RefuseAsOneProcess(p, e);
        throw;
    }
    const Layout l = ShareLayout(share, map);
    const long long equations = AllEquations(map, l);
    if (equations == 0)
        throw ModuleError(CodeMechanism, "Model nie ma swobodnych stopni swobody",
                          "The model has no free freedoms");
    SharedResultsWriter out(p.outputPath, share, map, p, equations);
    out.CheckDiskSpace(m.schemeCount);
    // Each solution over the share's equations (its own nodes' and the
    // ghosts'), which its element results need: a set after another.
    std::vector<std::vector<double>> x(static_cast<size_t>(m.schemeCount));
    std::vector<LoadCase> cases;
    {
        const Adjacency adj = NodeElements(m, map);
        times.assemble = Seconds(t1);
        VecHolder local;
        VecScatter toShare = nullptr;
        const auto take = [&](int s, Vec solution) {
            Together([&] {
                if (!toShare) {
                    std::vector<PetscInt> rows(static_cast<size_t>(map.equations));
                    for (size_t q = 0; q < rows.size(); ++q)
                        rows[q] = RowOf(map, l, static_cast<int64_t>(q));
                    IS from = nullptr;
                    CheckPetsc(ISCreateGeneral(PETSC_COMM_SELF, static_cast<PetscInt>(rows.size()),
                                               rows.data(), PETSC_COPY_VALUES, &from),
                               "ISCreateGeneral");
                    CheckPetsc(VecCreateSeq(PETSC_COMM_SELF, static_cast<PetscInt>(rows.size()), &local.v),
                               "VecCreateSeq");
                    const PetscErrorCode e = VecScatterCreate(solution, from, local.v, nullptr, &toShare);
                    ISDestroy(&from);
                    CheckPetsc(e, "VecScatterCreate");
                }
                CheckPetsc(VecScatterBegin(toShare, solution, local.v, INSERT_VALUES, SCATTER_FORWARD),
                           "VecScatterBegin");
                CheckPetsc(VecScatterEnd(toShare, solution, local.v, INSERT_VALUES, SCATTER_FORWARD),
                           "VecScatterEnd");
                const PetscScalar* v = nullptr;
                VecGetArrayRead(local.v, &v);
                x[static_cast<size_t>(s)].assign(v, v + map.equations);
                VecRestoreArrayRead(local.v, &v);
            });
        };
        try {
            SolveSchemes(ctx, map, l, adj, p, say, times, equations, share.nodes, cases, take);
        } catch (...) {
            VecScatterDestroy(&toShare);
            throw;
        }
        VecScatterDestroy(&toShare);
    }
    // The matrix and the preconditioner given back to the system (not only
    // to the allocator) before the results are written.
    malloc_trim(0);
    if (opening) opening(out.TemporaryPath());
    out.Begin("STATYKA LINIOWA / LINEAR STATICS", m.schemeCount);
    for (int s = 0; s < m.schemeCount; ++s) {
        // A scheme of masses has no solution: its results are zero.
        std::vector<double>& set = x[static_cast<size_t>(s)];
        set.resize(static_cast<size_t>(map.equations), 0.0);
        out.Set(set.data(), cases[static_cast<size_t>(s)]);
        set = {};
    }
    out.Finish();
    ReportParsed(say);
    if (rank == 0) ReportPeak(log);
}

int RunWorker() {
    RunParameters p;
    if (ReceiveOrder(p) == Order::SharedStatics) {
        Log quiet;
        quiet.Silence(true);
        StageTimes times;
        double read = 0;
        try {
            RunSharedStatics(p, quiet, times, read, nullptr);
        } catch (const ModuleError&) {
            // Rank 0 holds the same refusal and reports it.
        }
    }
    return ReceiveFinalCode();
}

} // namespace modul
