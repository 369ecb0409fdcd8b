// The iterative and distributed statics: the direct path against conjugate
// gradients, the full plate and block, the preconditioners, and the scaling
// over processes.
#include "solver_bench.h"

namespace solverbench {

// The largest plate or block the direct path fits: CHOLMOD against the
// iterative choices on one process, in the same run.
void IterativeCompare(const std::string& name, const std::string& text, const std::string& dir) {
    const ProgramRun direct = RunProgram(name + "_cholmod", text, 0, 1, dir);
    const ProgramRun cg = RunProgram(name + "_cg_gamg", text, 3, 1, dir);
    const ProgramRun minres = RunProgram(name + "_minres_gamg", text, 4, 1, dir);
    const ProgramRun boomer =
        RunProgram(name + "_cg_boomeramg", text, 3, 1, dir, "-pc_type hypre -pc_hypre_type boomeramg");
    PrintRatio(name + ".cg_gamg_over_cholmod", cg, direct);
    PrintRatio(name + ".minres_gamg_over_cholmod", minres, direct);
    PrintRatio(name + ".cg_boomeramg_over_cholmod", boomer, direct);
    PrintRatio(name + ".cg_boomeramg_over_cg_gamg", boomer, cg);
}

// The full-size model by conjugate gradients with GAMG on each number of
// processes; the speed-up against one process.
void IterativeFull(const std::string& name, const std::string& text, const std::vector<int>& processes,
                   const std::string& dir) {
    ProgramRun one;
    for (int n : processes) {
        const ProgramRun r = RunProgram(name + "_cg_gamg_np" + std::to_string(n), text, 3, n, dir);
        if (n == 1) one = r;
        // The full plate's goals: end to end in 120 s on one process and
        // 60 s on four, within 30 iterations (ratios above 1 miss them).
        if (r.code == 0 && (n == 1 || n == 4)) {
            std::printf("%s.np%d_total_over_goal: %.3f (goal %d s, load average %.2f)\n", name.c_str(), n,
                        r.wall / (n == 1 ? 120.0 : 60.0), n == 1 ? 120 : 60, r.load);
            std::printf("%s.np%d_iterations_over_goal: %.3f (goal 30)\n", name.c_str(), n,
                        static_cast<double>(r.iterations) / 30.0);
        }
        if (n > 1 && one.code == 0 && r.code == 0) {
            std::printf("%s.speedup_1_to_%d_compute: %.3f\n", name.c_str(), n,
                        one.Compute() / std::max(r.Compute(), 1e-9));
            std::printf("%s.speedup_1_to_%d_total: %.3f\n", name.c_str(), n,
                        one.wall / std::max(r.wall, 1e-9));
        }
    }
}

// Preconditioner settings on the same model and processes, in the same run:
// GAMG as the module sets it, GAMG with other thresholds and smoothers,
// hypre's BoomerAMG with nodal coarsening, and on several processes the
// additive Schwarz of one subdomain a process with direct subdomain solves.
void PreconditionerCompare(const std::string& name, const std::string& text, int processes,
                           const std::string& dir) {
    struct Choice {
        std::string name;
        std::string options;
    };
    std::vector<Choice> choices = {
        {"gamg", ""},
        {"gamg_threshold_0.02", "-pc_gamg_threshold 0.02"},
        {"gamg_threshold_0.05", "-pc_gamg_threshold 0.05"},
        {"gamg_no_square_graph", "-pc_gamg_square_graph 0"},
        {"gamg_pbjacobi", "-mg_levels_pc_type pbjacobi"},
        {"gamg_sor", "-mg_levels_pc_type sor"},
        {"gamg_unsmoothed", "-pc_gamg_agg_nsmooths 0"},
        {"boomeramg_nodal", "-pc_type hypre -pc_hypre_type boomeramg -pc_hypre_boomeramg_nodal_coarsen 6 "
                            "-pc_hypre_boomeramg_strong_threshold 0.5"},
    };
    for (size_t k = 0; k < extraChoices.size(); ++k)
        choices.push_back({extraChoices.size() == 1 ? std::string("given") : "given" + std::to_string(k + 1),
                           extraChoices[k]});
    if (!extraChoices.empty())
        choices.erase(choices.begin() + 1, choices.end() - static_cast<long>(extraChoices.size()));
    if (processes > 1 && extraChoices.empty()) {
        choices.push_back({"gasm_mumps", "-pc_type gasm -pc_gasm_overlap 1 -sub_pc_type cholesky "
                                         "-sub_pc_factor_mat_solver_type mumps"});
        // GAMG and BDDC asked for, whichever the module chooses.
        choices.push_back({"gamg_asked", "-pc_type gamg"});
        choices.push_back({"bddc", "-pc_type bddc"});
    }
    for (const Choice& c : choices)
        RunProgram(name + "_" + c.name + "_np" + std::to_string(processes), text, 3, processes, dir,
                   c.options);
    // The direct solver beside them: CHOLMOD on one process, MUMPS over several.
    RunProgram(name + "_direct_np" + std::to_string(processes), text, 0, processes, dir);
}

// The distributed statics on each number of processes: per-process memory,
// the stages, and the ratios the scaling goals name; `petsc` in
// PETSC_OPTIONS.
void DistributedScaling(const std::string& name, const std::string& text, const std::vector<int>& processes,
                        const std::string& dir, const std::string& petsc) {
    ProgramRun one;
    for (int n : processes) {
        const ProgramRun r = RunProgram(name + "_np" + std::to_string(n), text, 3, n, dir, petsc);
        if (n == 1) one = r;
        if (n == 1 || one.code != 0 || r.code != 0) continue;
        const double largest = *std::max_element(r.processMB.begin(), r.processMB.end());
        const double slowest = *std::max_element(r.processCpu.begin(), r.processCpu.end());
        const char* m = name.c_str();
        // One process solves on the sequential path, whose log lists no
        // process figures: its peak as sampled and its processor time.
        const double oneMB = std::max(one.processMB.empty() ? one.peakProcessMB : one.processMB[0], 1e-9);
        const double oneCpu = one.processCpu.empty() ? one.cpu : one.processCpu[0];
        double all = 0;
        for (const double mb : r.processMB)
            all += mb;
        std::printf("%s.memory_largest_process_np%d_over_np1: %.3f (load average %.2f)\n", m, n,
                    largest / oneMB, r.load);
        std::printf("%s.memory_all_processes_np%d_over_np1: %.3f\n", m, n, all / oneMB);
        std::printf("%s.speedup_1_to_%d_compute: %.3f (load average %.2f)\n", m, n,
                    one.Compute() / std::max(r.Compute(), 1e-9), r.load);
        std::printf("%s.speedup_1_to_%d_work_per_process: %.3f\n", m, n, oneCpu / std::max(slowest, 1e-9));
        // The strong-scaling goals: the slowest process's processor time at
        // most 0.6 of one process's on two, 0.35 on four.
        std::printf("%s.processor_time_slowest_np%d_over_np1: %.3f\n", m, n,
                    slowest / std::max(oneCpu, 1e-9));
    }
}

// The million-freedom 3D frame (--frame N, 55 unless given: 998,250
// freedoms) by the solver choice i7 on each number of processes: the direct
// solver (CHOLMOD on one process, MUMPS over several, conjugate gradients
// when MUMPS's forecast factor does not fit) or, with i7 = 3, conjugate
// gradients with GAMG; `petsc` in PETSC_OPTIONS. The goals: within 10
// minutes and 16 GB, and for an iterative solve within 40 iterations a load
// scheme (the frame has three); ratios above 1 miss them.
void FrameMillion(const std::string& name, const std::string& text, int solver, const std::string& petsc,
                  const std::vector<int>& processes, const std::string& dir) {
    for (int n : processes) {
        const ProgramRun r = RunProgram(name + "_i7_" + std::to_string(solver) + "_np" + std::to_string(n),
                                        text, solver, n, dir, petsc);
        if (r.code != 0) continue;
        const char* m = name.c_str();
        std::printf("%s.np%d_total_over_goal: %.3f (goal 600 s, load average %.2f)\n", m, n, r.wall / 600.0,
                    r.load);
        std::printf("%s.np%d_memory_over_goal: %.3f (goal 16384 MB)\n", m, n, r.peakMB / 16384.0);
        if (r.iterations > 0)
            std::printf("%s.np%d_iterations_over_goal: %.3f (goal 40 a scheme; the most %ld, all %ld)\n", m,
                        n, static_cast<double>(r.schemeIterations) / 40.0, r.schemeIterations, r.iterations);
    }
}

} // namespace solverbench
