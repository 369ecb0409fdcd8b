// The computation module on large frames: a 3D frame of about 100,000 nodes
// (600,000 freedoms) and a 2D frame of about 1,000,000 freedoms in linear
// statics with three load schemes, and the ten lowest modes of the 3D frame.
// Prints the time of each stage, the factor's size and the peak resident
// memory; with "--ccx" also CalculiX's total time on the same model and the
// ratio (CalculiX expands every beam into bricks, so this takes long).
//
// Also a square plate of 1,000 x 1,000 QU-SHELL elements and a block of
// 100 x 100 x 100 BOD-8w elements in statics (CalculiX: S4 and C3D8I).
//
// Linear dynamics: Newmark's method on the 2D frame of about 100,000
// freedoms, 1,000 steps, every 100th written: the time of a step against
// the factorisation (the factor is reused) and against one static solve;
// with "--ccx" CalculiX's direct integration of the same model over a few
// increments, scaled to the run's 1,000. Response spectra of a 20,000-sample
// accelerogram at 2,000 periods, and the same oscillators integrated by a
// plain Newmark loop with the same step, on one thread each.
//
// The iterative and distributed statics, each run by the module program
// itself (through mpirun for several processes), its stages read from its
// log and its peak memory summed over its processes:
// - iterative_compare: the largest plate and block the direct path fits
//   (398 x 398 shells, 39^3 bricks): CHOLMOD against conjugate gradients and
//   minimal residuals with GAMG, and conjugate gradients with hypre's
//   BoomerAMG (PETSC_OPTIONS), in the same run;
// - iterative_full: the full plate and block (1,000 x 1,000, 100^3) by
//   conjugate gradients with GAMG on each of --processes (1,2,4,8 unless
//   given), the speed-up from 1 to 4 processes;
// - frame_mumps: the 3D frame by CHOLMOD on one process against MUMPS on 4;
// - preconditioners: the plate of 500 x 500 shells (1.5 M freedoms), the
//   block of 66^3 bricks (0.9 M) and the 3D frame of 55^3 nodes (1 M) by
//   conjugate gradients with GAMG as the module sets it, GAMG with other
//   thresholds and smoothers, BoomerAMG with nodal coarsening, on several
//   processes additive Schwarz with MUMPS subdomain factors, GAMG and BDDC
//   asked for, and the direct solver (CHOLMOD on one process, MUMPS on
//   several), on each of --processes; --petsc OPTIONS measures those options instead of the
//   other choices (repeatable), --models plate,block,frame picks models,
//   --frame N the frame's nodes along each side;
// - frame_million: the 3D frame of --frame N nodes a side (55: 1 M
//   freedoms), its factor as the ordering forecasts it, then the direct
//   solver and conjugate gradients with GAMG on each of --processes, each
//   against its goals (10 minutes, 16 GB, 40 iterations a scheme);
//   --frame-solver 0 or 3 runs one of the two, --petsc OPTIONS sets
//   PETSC_OPTIONS for its runs;
// - distributed: the same models on each of --processes, with every
//   process's peak resident memory and processor time (from the module's
//   log), the load average, the largest process and all processes together
//   at N against the one at 1,
//   the speed-up and the speed-up of the work per process (the slowest
//   process's processor time against the single process's); the shares
//   come from PT-Scotch, or with MODUL_PARTITION=contiguous in the
//   environment from the contiguous split, for comparing the two; the
//   first --petsc OPTIONS sets PETSC_OPTIONS for its runs.
// - assembly: the plate of --plate N shells (500 unless given) assembled
//   on one process by the one global assembly on its threads, by the same
//   scatter on one thread, and by the shares' row assembly.
// - plastic_steps: the plane-stress cantilever of 70 x 14 and 80 x 16
//   QU-PSN at 0.97 of its collapse load in 10, 20, 25, 33, 40 and 50
//   steps, by Tresca and von Mises: each run's code and processor time and
//   Tresca's over von Mises'.
// None of these runs unless named with --only.
//
// Nonlinear statics (P-Delta and large displacements) of the 3D frame of
// about 100,000 freedoms against its linear statics and against CalculiX
// (NLGEOM) on the same frame, whenever ccx is installed.
//
// Push-over: the same frame (12 x 12 x 12 nodes; --small 6 x 6 x 5) with
// fibre sections and P-Delta against its elastic large-displacement run: the
// time per Newton iteration of each and their ratio.
//
// Plasticity: a block of BOD-8w of about 100,000 freedoms, von Mises with
// linear hardening, pressed past first yield in 10 steps, against CalculiX's
// *PLASTIC (C3D8I and C3D8, small displacements) whenever ccx is installed:
// the times, their ratio and the load-displacement curves.
//
// Usage: solver --help lists the options and the cases --only names.

#include "../command_line.h"
#include "solver_bench.h"

using namespace solverbench;

namespace {

// The cases --only names: the default ones, then those run only when named.
const std::vector<std::string>& CaseNames() {
    static const std::vector<std::string> names = {
        "frame3d_statics",   "frame3d_modes10", "frame2d_statics", "frame2d_newmark",    "spectrum",
        "nonlinear",         "pushover",        "portal",          "nonlinear_dynamics", "plastic",
        "plastic_criteria",  "plate_statics",   "block_statics",   "frame_mumps",        "frame_million",
        "iterative_compare", "iterative_full",  "preconditioners", "distributed",        "assembly",
        "plastic_steps"};
    return names;
}

std::string CaseList() {
    std::string list;
    for (const std::string& name : CaseNames())
        list += (list.empty() ? "" : ", ") + name;
    return list;
}

// "1,2,4,8": each a count of processes of at least one.
std::vector<int> ProcessCounts(const std::string& text) {
    std::vector<int> counts;
    std::stringstream items(text);
    for (std::string item; std::getline(items, item, ',');) {
        const long n = benchcli::Integer(item, "--processes");
        if (n < 1) benchcli::Refuse("--processes takes counts of at least 1, not '" + item + "'");
        counts.push_back(static_cast<int>(n));
    }
    if (counts.empty()) benchcli::Refuse("--processes needs at least one count");
    return counts;
}

// "plate,block": each one of the models the several-process cases know.
std::string ModelNames(const std::string& text) {
    std::stringstream items(text);
    for (std::string item; std::getline(items, item, ',');)
        benchcli::Word(item, {"plate", "block", "frame"}, "the model");
    return text;
}

} // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    bool small = false, ccx = false, frames = true;
    double memoryMB = 8000;
    int ccxLimit = 900; // seconds CalculiX may take on the nonlinear frame
    int ccxFrame = 0;   // > 0: nodes across of the first frame CalculiX is given
    std::vector<int> processes = {1, 2, 4, 8};
    int plateSize = 0, blockSize = 0; // of iterative_full; -1 leaves one out
    int frameSize = 0;
    int frameSolver = -1; // frame_million: both solver choices
    using benchcli::Integer;
    auto count = [](const std::string& v, const char* what) { return static_cast<int>(Integer(v, what)); };
    const benchcli::Usage usage{
        "The computation module on large models: frames, plates and blocks in statics and modes, dynamics,\n"
        "response spectra, nonlinear statics and dynamics, push-over, plasticity; named with --only, the\n"
        "iterative and distributed cases. Prints \"name: value unit\" lines.",
        {},
        {
            {"small", nullptr, "models of a tenth the size", [&](const std::string&) { small = true; }},
            {"ccx", nullptr,
             "CalculiX on the same models (the nonlinear and plastic cases use it whenever installed)",
             [&](const std::string&) { ccx = ccxref::Available(); }},
            {"surfaces", nullptr, "the plate and the block only",
             [&](const std::string&) { frames = false; }},
            {"only", "NAME", "the named case only (repeatable): " + CaseList(),
             [&](const std::string& v) { only.push_back(benchcli::Word(v, CaseNames(), "the case")); }},
            {"memory-mb", "N",
             "the memory budget, 8000 unless given: larger models are made smaller to fit, and a "
             "run of the module program whose processes together take more is stopped",
             [&](const std::string& v) { memoryMB = benchcli::Real(v, "--memory-mb"); }},
            {"ccx-limit", "S",
             "the seconds CalculiX may take on the nonlinear frame and the plastic block, 900 "
             "unless given (past it a smaller model of the same family is compared)",
             [&](const std::string& v) { ccxLimit = count(v, "--ccx-limit"); }},
            {"ccx-frame", "N", "CalculiX first given the frame of N x N x (N - 1) nodes, not the full one",
             [&](const std::string& v) { ccxFrame = count(v, "--ccx-frame"); }},
            {"processes", "N,N,...",
             "the numbers of processes of the several-process cases, 1,2,4,8 unless given",
             [&](const std::string& v) { processes = ProcessCounts(v); }},
            {"plate", "N",
             "the plate's shells a side in iterative_full, preconditioners, distributed and "
             "assembly instead of their own (-1 leaves it out of iterative_full)",
             [&](const std::string& v) { plateSize = count(v, "--plate"); }},
            {"block", "N",
             "the block's bricks a side in iterative_full, preconditioners and distributed "
             "likewise",
             [&](const std::string& v) { blockSize = count(v, "--block"); }},
            {"frame", "N",
             "the 3D frame's nodes along each side in frame_million, preconditioners, distributed",
             [&](const std::string& v) { frameSize = count(v, "--frame"); }},
            {"frame-solver", "0|3", "frame_million by the direct solver (0) or conjugate gradients (3) alone",
             [&](const std::string& v) {
                 frameSolver = std::stoi(benchcli::Word(v, {"0", "3"}, "--frame-solver"));
             }},
            {"models", "plate,block,frame", "the models of preconditioners and distributed",
             [&](const std::string& v) { modelsWanted = ModelNames(v); }},
            {"petsc", "OPTIONS",
             "PETSc options measured by preconditioners as a choice of their own (repeatable); "
             "the first sets PETSC_OPTIONS for frame_million and distributed",
             [&](const std::string& v) { extraChoices.push_back(v); }},
            {"keep", nullptr, "the files of the module program's runs kept, their folder printed",
             [&](const std::string&) { keepFiles = true; }},
        }};
    benchcli::Read(argc, argv, usage);
    // As the module does: BLAS threads for the idle cores, passive OpenMP
    // waiting (the program starts again with them, its options read anew).
    modul::RestartWithRunEnvironment(argv);
    memoryBudgetMB = memoryMB;
    // The module refuses a factor beyond the budget rather than exhaust the machine.
    modul::SetFactorMemoryLimit(FactorShare * memoryMB * 1048576.0 * 1.25);
    char tmpl[] = "/tmp/solver-bench-XXXXXX";
    const std::string dir = mkdtemp(tmpl);
    // 47 x 47 x 46 = 101,614 nodes; 578 x 577 x 1 = 333,506 nodes x 3 freedoms.
    if (frames && (Wanted("frame3d_statics") || Wanted("frame3d_modes10"))) {
        const testziv::Model frame3d = FittedFrame3d(small, memoryMB);
        if (Wanted("frame3d_statics")) RunCase("frame3d_statics", frame3d, Run::Statics, ccx, dir);
        if (Wanted("frame3d_modes10")) RunCase("frame3d_modes10", frame3d, Run::Modes, ccx, dir);
    }
    if (Named("frame_mumps")) {
        // The anchor for choosing the direct path on several processes.
        const std::string text = FittedFrame3d(small, memoryMB).Text();
        const ProgramRun cholmod = RunProgram("frame3d_cholmod_np1", text, 0, 1, dir);
        const ProgramRun mumps = RunProgram("frame3d_mumps_np4", text, 0, 4, dir);
        PrintRatio("frame3d.mumps_np4_over_cholmod", mumps, cholmod);
    }
    // The million-freedom frame by the direct solver, and by conjugate
    // gradients with GAMG, on each of --processes; --frame N its size.
    if (Named("frame_million")) {
        const int n = frameSize > 0 ? frameSize : small ? 26 : 55;
        const std::string text = GridFrame(n, n, n, false).Text();
        const modul::FactorForecast f = modul::ForecastFactor(modul::ParseSolverInput(text));
        std::printf("frame3d_%d.forecast_one_process: %ld freedoms, factor %.0f MB, %.1f Gflop\n", n,
                    f.equations, f.bytes / 1048576.0, f.flops / 1e9);
        const std::string petsc = extraChoices.empty() ? "" : extraChoices.front();
        for (const int solver : {0, 3})
            if (frameSolver < 0 || frameSolver == solver)
                FrameMillion("frame3d_" + std::to_string(n), text, solver, petsc, processes, dir);
    }
    // The plate and the block that the direct path fits, and their full
    // sizes; --small takes 100 x 100 and 20^3, then 200 x 200 and 40^3.
    if (Named("iterative_compare")) {
        IterativeCompare("plate" + std::to_string(small ? 100 : 398), Plate(small ? 100 : 398).Text(), dir);
        IterativeCompare("block" + std::to_string(small ? 20 : 39), Block(small ? 20 : 39).Text(), dir);
    }
    if (Named("iterative_full")) {
        if (plateSize == 0) plateSize = small ? 200 : 1000;
        if (blockSize == 0) blockSize = small ? 40 : 100;
        if (plateSize > 0)
            IterativeFull("plate" + std::to_string(plateSize), Plate(plateSize).Text(), processes, dir);
        if (blockSize > 0)
            IterativeFull("block" + std::to_string(blockSize), Block(blockSize).Text(), processes, dir);
    }
    // Models for the preconditioners and the scaling: the plate, the block
    // and the 3D frame, by default of about 1.5 M, 0.9 M and 1 M freedoms
    // (--plate, --block and --frame give other sizes; --small a tenth).
    if (Named("preconditioners") || Named("distributed")) {
        const int plate = plateSize > 0 ? plateSize : small ? 160 : 500;
        const int block = blockSize > 0 ? blockSize : small ? 30 : 66;
        const int frame = frameSize > 0 ? frameSize : small ? 26 : 55;
        const std::vector<std::pair<std::string, std::string>> models = {
            {"plate" + std::to_string(plate), Plate(plate).Text()},
            {"block" + std::to_string(block), Block(block).Text()},
            {"frame3d_" + std::to_string(frame), GridFrame(frame, frame, frame, false).Text()}};
        for (const auto& [name, text] : models) {
            if (modelsWanted.find(name.substr(0, 5)) == std::string::npos) continue;
            if (Named("preconditioners"))
                for (int n : processes)
                    PreconditionerCompare(name, text, n, dir);
            if (Named("distributed"))
                DistributedScaling(name, text, processes, dir,
                                   extraChoices.empty() ? "" : extraChoices.front());
        }
    }
    if (Named("assembly")) AssemblyCase(plateSize > 0 ? plateSize : small ? 160 : 500);
    if (Named("plastic_steps")) PlasticStepsCase(dir);
    if (frames && Wanted("frame2d_statics")) {
        const testziv::Model frame2d = small ? GridFrame(183, 183, 1, true) : GridFrame(578, 577, 1, true);
        RunCase("frame2d_statics", frame2d, Run::Statics, ccx, dir);
    }
    // 183 x 183 nodes x 3 freedoms: about 100,000 freedoms.
    if (frames && Wanted("frame2d_newmark"))
        NewmarkCase(small ? GridFrame(58, 58, 1, true) : GridFrame(183, 183, 1, true), ccx, dir);
    if (Wanted("spectrum")) SpectrumCase(small);
    if (frames && Wanted("nonlinear")) NonlinearCase(small, ccxLimit, ccxFrame, dir);
    if (frames && Wanted("pushover")) PushoverCase(small, dir);
    if (frames && Wanted("portal")) PortalCase(dir);
    if (frames && Wanted("nonlinear_dynamics")) NonlinearDynamicsCase(small, ccx, dir);
    if (frames && Wanted("plastic")) PlasticCase(small, ccxLimit, dir);
    if (Wanted("plastic_criteria")) PlasticCriteriaCase(small ? 20 : 40, small ? 4 : 8, dir);
    // 1,000 x 1,000 shells are about 6,000,000 freedoms; --small takes 100 x 100.
    // Each is made smaller, and its size printed, when its factor would not
    // fit the memory budget: the plate's factor grows about as n^2 log n,
    // the block's as n^4.
    if (Wanted("plate_statics")) {
        const int plate = Fitting("plate", small ? 100 : 1000, 2.2, memoryMB, Plate);
        std::printf("plate.size: %d x %d elements\n", plate, plate);
        RunCase("plate_statics", Plate(plate), Run::Statics, ccx, dir);
    }
    if (Wanted("block_statics")) {
        const int block = Fitting("block", small ? 20 : 100, 4, memoryMB, Block);
        std::printf("block.size: %d x %d x %d elements\n", block, block, block);
        RunCase("block_statics", Block(block), Run::Statics, ccx, dir);
    }
    if (keepFiles)
        std::printf("files_kept_in: %s\n", dir.c_str());
    else
        std::filesystem::remove_all(dir);
    return 0;
}
