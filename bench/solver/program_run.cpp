// Runs of the module program itself (through mpirun for several
// processes): its memory sampled while it runs, its figures read from its log.
#include "solver_bench.h"

namespace solverbench {

// Parameters of a statics run with the given solver choice (i7), residual
// r5 and iteration limit i5, its log in English.
std::string SolverParameters(const std::string& in, const std::string& out, int solver, double rtol) {
    long i[17] = {};
    double r[8] = {};
    i[7] = solver;
    i[16] = 1;
    if (solver == 3 || solver == 4) i[5] = 10000, r[5] = rtol;
    return ParameterText(in, out, i, r);
}

// Processor time (user and system) of the finished child processes and
// theirs: the launcher waits for its ranks, so a run's ranks count too.
double ChildrenCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           1e-6 * static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

// A small file of /proc, read whole; empty when its process has gone.
std::string ReadProc(const std::string& path) {
    std::string text;
    const int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0) return text;
    char buf[4096];
    ssize_t n;
    while ((n = read(fd, buf, sizeof buf)) > 0)
        text.append(buf, static_cast<size_t>(n));
    close(fd);
    return text;
}

// Resident memory of the running processes of the module program whose
// command line holds `key` (the run's parameter file), sampled until `done`.
// A run whose processes together pass `budgetMB` is stopped: on a machine
// that others share, running out of memory would stop their work too.
void SampleMemory(const std::string& key, double budgetMB, const std::atomic<bool>& done, ProgramRun& run) {
    while (!done.load()) {
        double sum = 0, largest = 0;
        std::vector<pid_t> pids;
        // Processes come and go while the folder is read: no error may stop it.
        DIR* proc = opendir("/proc");
        while (dirent* entry = proc ? readdir(proc) : nullptr) {
            const std::string pid = entry->d_name;
            if (!std::isdigit(static_cast<unsigned char>(pid[0]))) continue;
            const std::string cmd = ReadProc("/proc/" + pid + "/cmdline");
            const std::string exe = cmd.substr(0, cmd.find('\0'));
            if (cmd.find(key) == std::string::npos || exe.find("modul-2") == std::string::npos) continue;
            const std::string status = ReadProc("/proc/" + pid + "/status");
            const size_t at = status.find("VmRSS:");
            if (at == std::string::npos) continue;
            const double mb = std::atof(status.c_str() + at + 6) / 1024.0;
            sum += mb, largest = std::max(largest, mb);
            pids.push_back(static_cast<pid_t>(std::atol(pid.c_str())));
        }
        if (proc) closedir(proc);
        if (sum > budgetMB) {
            run.overBudget = true;
            for (pid_t p : pids)
                kill(p, SIGKILL);
        }
        run.peakMB = std::max(run.peakMB, sum);
        run.peakProcessMB = std::max(run.peakProcessMB, largest);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

// The number after `label` in `line`, or -1.
double After(const std::string& line, const std::string& label) {
    const size_t at = line.find(label);
    return at == std::string::npos ? -1 : std::atof(line.c_str() + at + label.size());
}

void ReadLog(const std::string& path, ProgramRun& run) {
    std::ifstream f(path);
    std::string line;
    while (std::getline(f, line)) {
        if (double v = After(line, "; read "); v >= 0) run.read = v;
        if (line.rfind("Ordering (", 0) == 0) run.order = After(line, ") ");
        if (line.rfind("Assembly ", 0) == 0) {
            run.assemble = After(line, "Assembly ");
            run.factorise = After(line, ", factor ");
            run.solve = After(line, ", solution ");
        }
        if (line.rfind("Results written in ", 0) == 0) run.write = After(line, "written in ");
        if (line.rfind("Equations: ", 0) == 0) run.equations = static_cast<long>(After(line, "Equations: "));
        if (line.rfind("Solver: ", 0) == 0) run.solver = line.substr(8);
        if (line.rfind("Matrix: pattern ", 0) == 0) {
            run.matrixElements = After(line, "elements and addition ");
            run.writeOnce = After(line, "writing the values once ");
        }
        if (line.rfind("Process shares: ", 0) == 0) run.shares = line.substr(16);
        if (line.rfind("Partition: ", 0) == 0) run.partition = line.substr(11);
        if (line.rfind("Factor forecast (MUMPS", 0) == 0) run.forecast = line.substr(16);
        // Rank 0 of a run on the processes' shares writes after the solve.
        if (line.rfind("Process 0 after writing the results: peak resident memory ", 0) == 0)
            run.writerMB = After(line, "peak resident memory ");
        if (line.rfind("Processes: peak resident memory [MB]", 0) == 0) {
            const size_t at = line.find("; processor time [s]");
            std::istringstream mem(line.substr(37, at - 37)), cpu(line.substr(at + 20));
            run.processMB.clear(), run.processCpu.clear();
            for (double v; mem >> v;)
                run.processMB.push_back(v);
            for (double v; cpu >> v;)
                run.processCpu.push_back(v);
        }
        if (line.rfind("Scheme ", 0) == 0 &&
            line.find(" iterations, relative residual ") != std::string::npos) {
            run.iterations += static_cast<long>(After(line, ": "));
            run.schemeIterations = std::max(run.schemeIterations, static_cast<long>(After(line, ": ")));
            run.residual = std::max(run.residual, After(line, "relative residual "));
        }
    }
}

ProgramRun RunProgram(const std::string& name, const std::string& modelText, int solver, int processes,
                      const std::string& dir, const std::string& petscOptions) {
    const std::string in = dir + "/" + name + ".ZIV", out = dir + "/" + name + ".WYN";
    const std::string par = dir + "/" + name + ".TMP", log = dir + "/" + name + ".log";
    Write(in, modelText);
    Write(par, SolverParameters(in, out, solver, 1e-8));
    // Variables an MPI singleton of this process would leave must not reach
    // the launcher's children; every rank one BLAS thread.
    std::string cmd = "env";
    for (char** e = environ; *e; ++e) {
        const std::string v = *e;
        for (const char* prefix : {"OMPI_", "PMIX_", "PMI_", "OPAL_", "HYDRA_", "PETSC_OPTIONS"})
            if (v.rfind(prefix, 0) == 0) cmd += " -u " + v.substr(0, v.find('='));
    }
    if (!petscOptions.empty()) cmd += " PETSC_OPTIONS='" + petscOptions + "'";
    if (processes > 1)
        // On a shared machine a rank that waits gives its core up rather
        // than poll, and no rank is pinned to a core another program keeps busy.
        cmd += " OMPI_ALLOW_RUN_AS_ROOT=1 OMPI_ALLOW_RUN_AS_ROOT_CONFIRM=1 OMPI_MCA_btl=self,vader"
               " OMPI_MCA_rmaps_base_oversubscribe=1 OMPI_MCA_mpi_yield_when_idle=1 OPENBLAS_NUM_THREADS=1"
               " mpirun --bind-to none -np " +
               std::to_string(processes);
    cmd += " '" MODUL_PROGRAM "' '" + par + "' > '" + log + "' 2>&1";
    std::filesystem::remove(dir + "/error.tmp");
    ProgramRun run;
    run.code = -1;
    std::atomic<bool> done{false};
    std::thread sampler(SampleMemory, par, memoryBudgetMB, std::cref(done), std::ref(run));
    run.load = std::strtod(LoadAverage().c_str(), nullptr);
    const double cpu0 = ChildrenCpuSeconds();
    const auto t0 = std::chrono::steady_clock::now();
    const int rc = std::system(cmd.c_str());
    run.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    run.cpu = ChildrenCpuSeconds() - cpu0;
    done = true;
    sampler.join();
    std::ifstream status(dir + "/error.tmp");
    std::string first;
    if (std::getline(status, first)) {
        run.code = std::atoi(first.c_str());
        std::getline(status, run.message);
    } else {
        run.message = "no status file, exit " + std::to_string(rc);
    }
    ReadLog(log, run);
    const char* n = name.c_str();
    std::printf("%s.code: %d\n", n, run.code);
    if (run.overBudget) std::printf("%s.stopped_over_memory_budget: %.0f MB\n", n, memoryBudgetMB);
    if (run.code != 0) std::printf("%s.message: %s\n", n, run.message.c_str());
    std::printf("%s.processes: %d\n", n, processes);
    if (!run.solver.empty()) std::printf("%s.solver: %s\n", n, run.solver.c_str());
    if (run.equations > 0) std::printf("%s.equations: %ld freedoms\n", n, run.equations);
    std::printf("%s.read: %.3f s\n", n, run.read);
    std::printf("%s.assemble: %.3f s\n", n, run.assemble);
    std::printf("%s.set_up: %.3f s\n", n, run.order + run.factorise);
    std::printf("%s.solve: %.3f s\n", n, run.solve);
    std::printf("%s.compute: %.3f s\n", n, run.Compute());
    std::printf("%s.recover_and_write: %.3f s\n", n, run.write);
    std::printf("%s.total: %.3f s\n", n, run.wall);
    std::printf("%s.total_cpu_all_processes: %.3f s\n", n, run.cpu);
    if (solver == 3 || solver == 4) {
        std::printf("%s.iterations: %ld\n", n, run.iterations);
        std::printf("%s.iterations_most_a_scheme: %ld\n", n, run.schemeIterations);
        std::printf("%s.relative_residual: %.3e\n", n, run.residual);
    }
    std::printf("%s.peak_resident_all_processes: %.1f MB\n", n, run.peakMB);
    std::printf("%s.peak_resident_largest_process: %.1f MB\n", n, run.peakProcessMB);
    std::printf("%s.load_average_at_start: %.2f\n", n, run.load);
    if (run.matrixElements >= 0)
        std::printf("%s.matrix_elements_and_addition: %.3f s, writing_values_once: %.3f s\n", n,
                    run.matrixElements, run.writeOnce);
    if (!run.shares.empty()) std::printf("%s.shares: %s\n", n, run.shares.c_str());
    if (!run.partition.empty()) std::printf("%s.partition: %s\n", n, run.partition.c_str());
    if (!run.forecast.empty()) std::printf("%s.factor_forecast: %s\n", n, run.forecast.c_str());
    if (run.writerMB >= 0 && !run.processMB.empty()) {
        std::printf("%s.process_0_after_writing: peak %.0f MB\n", n, run.writerMB);
        run.processMB[0] = std::max(run.processMB[0], run.writerMB);
    }
    for (size_t r = 0; r < run.processMB.size(); ++r)
        std::printf("%s.process_%zu: peak %.0f MB, processor %.2f s\n", n, r, run.processMB[r],
                    r < run.processCpu.size() ? run.processCpu[r] : 0.0);
    if (keepFiles) return run;
    std::filesystem::remove(out);
    std::filesystem::remove(in);
    return run;
}

void PrintRatio(const std::string& name, const ProgramRun& a, const ProgramRun& b) {
    if (a.code != 0 || b.code != 0) return;
    std::printf("%s_compute: %.3f\n", name.c_str(), a.Compute() / std::max(b.Compute(), 1e-9));
    std::printf("%s_total: %.3f\n", name.c_str(), a.wall / std::max(b.wall, 1e-9));
}

} // namespace solverbench
