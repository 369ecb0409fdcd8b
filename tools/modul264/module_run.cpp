#include "module_run.h"

#include "analyses/analysis.h"
#include "analyses/response_spectrum.h"
#include "base/file_text.h"
#include "base/line_text.h"
#include "base/messages.h"
#include "base/model.h"
#include "base/run_parameters.h"
#include "base/signal_guard.h"
#include "base/text_format.h"
#include "distributed/distributed_model.h"
#include "elements/element_table.h"
#include "io/results_writer.h"
#include "io/run_environment.h"
#include "io/value_range.h"
#include "solvers/process_group.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <memory>
#include <new>
#include <sys/resource.h>
#include <sys/stat.h>

namespace modul {

namespace {
double Since(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           1e-6 * static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

// The log line that names the results' temporary file; the program looks
// for it to remove the file after a run it had to kill.
const std::string TemporaryResultsPl = "Zbiór tymczasowy wyników: ";
const std::string TemporaryResultsEn = "Temporary results file: ";

// The results are renamed over the output path and the status file is
// written beside it: a path that names something other than a regular file
// (a device, a folder, a pipe, or a link to one) would be replaced by an
// ordinary file, and the status file itself as output would overwrite the
// results (code 1).
void CheckOutputPath(const std::string& output, const std::string& status) {
    struct stat st {};
    if (::stat(output.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        throw ModuleError(CodeParameters,
                          "Zbiór wyników " + output +
                              " nie jest zwykłym plikiem (folder, potok lub urządzenie): podaj inną nazwę",
                          "The results file " + output +
                              " is not a regular file (a folder, a pipe or a device): give another name");
    const size_t slash = output.find_last_of("/\\");
    const std::string name = output.substr(slash == std::string::npos ? 0 : slash + 1);
    const bool statusName =
        name.size() == 9 && std::equal(name.begin(), name.end(), "error.tmp", [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) == b;
        });
    if (statusName || SameFile(output, status))
        throw ModuleError(CodeParameters,
                          "Zbiór wyników " + output +
                              " jest zbiorem stanu obliczeń error.tmp: podaj inną nazwę",
                          "The results file " + output + " is the status file error.tmp: give another name");
}

void LogDiagnostics(const Diagnostics& d, const Log& log) {
    for (const auto& e : d.Entries()) {
        std::string list;
        for (int n : e.first)
            list += (list.empty() ? "" : ", ") + std::to_string(n);
        if (e.key == "orientation")
            log.Line(
                "Węzeł kierunkowy brak lub na osi pręta: przyjęto kierunek domyślny (-X albo -Y) dla " +
                    PolishCount(e.count, "pręta", "prętów", "prętów") + " (" + list + ")",
                "Orientation node missing or on the bar's axis: the default direction (-X or -Y) taken for " +
                    std::to_string(e.count) + " bars (" + list + ")");
    }
}
// The results (and the status file beside them) replace what their name
// holds: never the run's own input or parameter file. `statusClash` tells
// whether the status file would land on one of them.
void CheckOwnFiles(const RunParameters& params, const std::string& parameterPath, bool& statusClash) {
    const std::string status = JoinPath(FolderOf(params.outputPath), "error.tmp");
    CheckOutputPath(params.outputPath, status);
    for (const std::string& mine : {params.inputPath, parameterPath}) {
        statusClash = SameFile(status, mine);
        if (statusClash || SameFile(params.outputPath, mine)) {
            const std::string& what = statusClash ? status : params.outputPath;
            const bool input = mine == params.inputPath;
            throw ModuleError(CodeParameters,
                              std::string(statusClash ? "Zbiór stanu " : "Zbiór wyników ") + what +
                                  " zastąpiłby " + (input ? "zbiór danych " : "zbiór parametrów ") + mine +
                                  ": podaj inną nazwę zbioru wyników",
                              std::string(statusClash ? "The status file " : "The results file ") + what +
                                  " would replace the " + (input ? "input file " : "parameter file ") + mine +
                                  ": give the results another name");
        }
    }
}

void LogTemporaryResults(const std::string& temporary, const Log& log) {
    log.Line(TemporaryResultsPl + temporary, TemporaryResultsEn + temporary);
}

// Several processes: no process reads the whole model to compute it.
// Gives the computation's wall time.
double ComputeShared(RunParameters& params, const Log& log, StageTimes& st, RunTimes& t) {
    ReleaseWorkers(Order::SharedStatics, &params);
    const auto t0 = std::chrono::steady_clock::now();
    const double c0 = CpuSeconds();
    RunSharedStatics(params, log, st, t.read,
                     [&](const std::string& temporary) { LogTemporaryResults(temporary, log); });
    const double wall = Since(t0) - t.read;
    t.computeCpu = CpuSeconds() - c0;
    return wall;
}

// The model read whole, checked, computed and written. Gives the
// computation's wall time.
double ComputeWhole(const RunParameters& params, AnalysisKind kind, const Log& log, StageTimes& st,
                    RunTimes& t) {
    const bool spectrum = kind == AnalysisKind::Spectrum;
    auto t0 = std::chrono::steady_clock::now();
    double c0 = CpuSeconds();
    Model model = spectrum ? ReadSpectralInput(params.inputPath) : ReadSolverInput(params.inputPath);
    t.read = Since(t0);
    t.readCpu = CpuSeconds() - c0;
    log.Line("Węzłów " + std::to_string(model.nodeCount) + ", elementów " +
                 std::to_string(model.elementCount) + ", schematów obciążeń " +
                 std::to_string(model.schemeCount) + ", grup " + std::to_string(model.groupCount) +
                 "; odczyt " + CommaFixed(t.read, 2) + " s",
             "Nodes " + std::to_string(model.nodeCount) + ", elements " + std::to_string(model.elementCount) +
                 ", load schemes " + std::to_string(model.schemeCount) + ", groups " +
                 std::to_string(model.groupCount) + "; read " + Fixed(t.read, 2) + " s");
    CheckGroupNames(model);
    CheckValueRanges(model);
    ResultsWriter results(params.outputPath, model, params);
    // Named before anything is written: whoever ends the module without
    // letting it clean up (SIGKILL) removes it by this name.
    LogTemporaryResults(results.TemporaryPath(), log);
    Diagnostics diag;
    t0 = std::chrono::steady_clock::now();
    c0 = CpuSeconds();
    if (spectrum)
        SolveSpectrum(model, params, log, st, results);
    else
        Solve(model, params, kind, diag, log, st, results);
    results.Finish();
    const double wall = Since(t0);
    t.computeCpu = CpuSeconds() - c0;
    LogDiagnostics(diag, log);
    return wall;
}

// The stages' times into the run's, and their log lines.
void LogStageTimes(const StageTimes& st, bool spectrum, double computeWall, RunTimes& t, const Log& log) {
    t.assemble = st.assemble;
    t.order = st.order;
    t.factorize = st.factorize;
    t.ordering = st.ordering;
    t.flops = st.flops;
    t.solve = st.solve;
    t.factorBytes = st.factorBytes;
    t.equations = st.equations;
    t.steps = st.steps;
    t.stepIterations = st.stepIterations;
    // The results are written as they are computed: writing is what the
    // stages leave of the whole.
    t.write = std::max(0.0, computeWall - (st.assemble + st.order + st.factorize + st.solve));
    if (!spectrum) {
        log.Line("Uporządkowanie (" + st.ordering + ") " + CommaFixed(st.order, 2) + " s, " +
                     CommaFixed(st.flops / 1e9, 1) + " Gflop rozkładu",
                 "Ordering (" + st.ordering + ") " + Fixed(st.order, 2) + " s, " + Fixed(st.flops / 1e9, 1) +
                     " Gflop to factorise");
        log.Line("Składanie " + CommaFixed(st.assemble, 2) + " s, rozkład " + CommaFixed(st.factorize, 2) +
                     " s (" + CommaFixed(st.factorBytes / 1048576.0, 1) + " MB), rozwiązanie " +
                     CommaFixed(st.solve, 2) + " s",
                 "Assembly " + Fixed(st.assemble, 2) + " s, factor " + Fixed(st.factorize, 2) + " s (" +
                     Fixed(st.factorBytes / 1048576.0, 1) + " MB), solution " + Fixed(st.solve, 2) + " s");
    }
    if (st.steps > 0 && !spectrum)
        log.Line("Kroków czasu " + std::to_string(st.steps) + ", krok " +
                     CommaFixed(1000 * st.solve / st.steps, 3) + " ms",
                 "Time steps " + std::to_string(st.steps) + ", a step " +
                     Fixed(1000 * st.solve / st.steps, 3) + " ms");
    log.Line("Zapis wyników " + CommaFixed(t.write, 2) + " s",
             "Results written in " + Fixed(t.write, 2) + " s");
}

// Results that hold steps out of equilibrium, or whatever else the
// analysis warns of, are no plain success. Each warning is logged and
// returned in the run's language; the caller puts them into the status
// line, after "Analysis OK"'s place or after the message of the failure
// that ended the run: a run that stops (code 8 after writing the sets of
// the steps before) keeps the warnings its written sets carry, and the
// program shows them with the failure.
std::string Warnings(const StageTimes& st, const RunParameters& params, const Log& log) {
    std::string line;
    const auto add = [&](const std::string& pl, const std::string& en) {
        log.Line(pl, en);
        line += (line.empty() ? "" : ". ") + (params.Language() == 1 ? en : pl);
    };
    const UnconvergedSteps& u = st.unconverged;
    if (u.count > 0) {
        const std::string r = Number(u.largest, "%.3g");
        const std::string n = std::to_string(u.count);
        const std::string pl = "Uwaga: kroków bez zbieżności przyjętych mimo to: " + n +
                               " (pierwszy: " + u.firstPl + "; największe residuum " +
                               CommaNumber(u.largest, "%.3g") +
                               "); ich zestawy wyników oznaczono NIEZBIEZNY: nie są stanem równowagi";
        const std::string en = "Warning: " + n +
                               " steps did not converge and were accepted (the first: " + u.firstEn +
                               "; largest residual " + r +
                               "); their result sets are marked NOT CONVERGED: they are no equilibrium";
        add(pl, en);
    }
    for (const auto& w : st.warnings)
        add(w[0], w[1]);
    return line;
}

// The status file goes beside the results file; without a results path,
// into the working folder. Without it (a results folder that is missing or
// cannot be written) the outcome goes to standard error as one line, the
// last the module writes there: the program shows it.
void WriteStatus(const RunParameters& params, bool haveParams, bool statusClash, RunOutcome& out) {
    const std::string folder = haveParams ? FolderOf(params.outputPath) : ".";
    out.statusPath = JoinPath(folder, "error.tmp");
    if (statusClash) {
        out.statusPath.clear();
        return;
    }
    std::string reason;
    if (WriteWholeFile(out.statusPath, std::to_string(out.code) + "\r\n" + out.message + "\r\n", reason))
        return;
    const bool english = haveParams && params.Language() == 1;
    if (out.code == CodeOk) {
        out.code = CodeWriteFailed;
        out.message = english ? "The results were written, but not the status file"
                              : "Wyniki zapisano, ale nie zbiór stanu";
    }
    const std::string line = "modul-264: " + out.message +
                             (english ? " (the status file " : " (zbioru stanu ") +
                             LineControlsShown(out.statusPath) +
                             (english ? " cannot be written: " : " nie można zapisać: ") + reason + ")";
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}
} // namespace

RunOutcome RunModule(const std::string& parameterPath, RunTimes* times, bool quiet) {
    RunOutcome out;
    Log log;
    log.Silence(quiet);
    RunParameters params;
    bool haveParams = false;
    bool statusClash = false; // "error.tmp" would land on the input or the parameter file
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = CpuSeconds();
    RunTimes t;
    // Kept outside the run's try: the warnings it gathers outlast a failure.
    StageTimes st;
    // Where a processor-time limit's status goes: as any refusal's.
    PrepareLimitStatus(JoinPath(".", "error.tmp"), -1);
    try {
        params = ReadRunParameters(parameterPath);
        haveParams = true;
        CheckOwnFiles(params, parameterPath, statusClash);
        log.SetLanguage(params.Language());
        PrepareLimitStatus(JoinPath(FolderOf(params.outputPath), "error.tmp"), params.Language());
        log.Line("modul-264: dane " + params.inputPath, "modul-264: input " + params.inputPath);
        log.Line("modul-264: wyniki " + params.outputPath, "modul-264: output " + params.outputPath);
        log.Line("Wątki BLAS: " + BlasThreadSetting(), "BLAS threads: " + BlasThreadSetting());
        const AnalysisKind kind = KindOf(params, log);
        const double computeWall = kind == AnalysisKind::Statics && SharedModelStatics(params)
                                       ? ComputeShared(params, log, st, t)
                                       : ComputeWhole(params, kind, log, st, t);
        LogStageTimes(st, kind == AnalysisKind::Spectrum, computeWall, t, log);
        out.code = CodeOk;
        out.message = params.Language() == 1 ? "Analysis OK" : "Analiza OK";
    } catch (const ModuleError& e) {
        out.code = e.Code();
        out.message = e.Text(haveParams ? params.Language() : 0);
        if (!haveParams) out.message += " / " + e.Text(1);
    } catch (const std::bad_alloc&) {
        out.code = CodeOutOfMemory;
        out.message = haveParams && params.Language() == 1 ? "Out of memory" : "Brak pamięci";
    } catch (const std::exception& e) {
        out.code = CodeInternal;
        out.message =
            std::string(haveParams && params.Language() == 1 ? "Internal failure: " : "Błąd wewnętrzny: ") +
            e.what();
    }
    // Whatever the ending, every warning the run gave stays in its status
    // line and its log.
    if (haveParams) try {
            if (const std::string w = Warnings(st, params, log); !w.empty())
                out.message = out.code == CodeOk ? w : out.message + ". " + w;
        } catch (const std::bad_alloc&) {
            // No room left for them: the ending's own message stands.
        }
    // The message is one line of the log and line 2 of the status file: a
    // name in it (a path, a group's) keeps to its line.
    out.message = LineControlsShown(out.message);
    t.total = Since(start);
    t.totalCpu = CpuSeconds() - cpuStart;
    if (out.code != CodeOk)
        log.Line("BŁĄD " + std::to_string(out.code) + ": " + out.message,
                 "ERROR " + std::to_string(out.code) + ": " + out.message);
    if (times) *times = t;
    // The other processes of an MPI launch end with the same code.
    FinishWorkers(out.code);
    WriteStatus(params, haveParams, statusClash, out);
    return out;
}

} // namespace modul
