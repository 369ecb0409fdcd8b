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
// - distributed: the same models on each of --processes, with every
//   process's peak resident memory and processor time (from the module's
//   log), the load average, the largest process at N against the one at 1,
//   the speed-up and the speed-up of the work per process (the slowest
//   process's processor time against the single process's); the shares
//   come from PT-Scotch, or with MODUL_PARTITION=contiguous in the
//   environment from the contiguous split, for comparing the two.
// None of these runs unless named with --only.
//
// Nonlinear statics (P-Delta and large displacements) of the 3D frame of
// about 100,000 freedoms against its linear statics and against CalculiX
// (NLGEOM) on the same frame, whenever ccx is installed.
//
// Plasticity: a block of BOD-8w of about 100,000 freedoms, von Mises with
// linear hardening, pressed past first yield in 10 steps, against CalculiX's
// *PLASTIC (C3D8I and C3D8, small displacements) whenever ccx is installed:
// the times, their ratio and the load-displacement curves.
//
// Usage: solver [--small] [--ccx] [--surfaces] [--only NAME]... [--memory-mb N]
//        [--processes 1,2,4,8] [--plate N] [--block N] [--frame N]
//        [--petsc OPTIONS]... [--models plate,block,frame] [--ccx-limit S]
//        [--ccx-frame N] [--keep]
// (--small: models of a tenth the size; --surfaces: the plate and the block
// only; --only: the named cases only, e.g. --only frame2d_statics;
// --ccx-limit: the seconds CalculiX may take on the nonlinear frame and on
// the plastic block, 900 unless given (past it a smaller model of the same
// family is compared);
// --ccx-frame: CalculiX is first given the frame of N x N x (N - 1) nodes
// instead of the full one;
// --memory-mb: the memory budget, 8000 unless given: the 3D frame is made
// smaller, and its size printed, when its factor would not fit; a run of the
// module program whose processes together take more is stopped;
// --processes: the numbers of processes of iterative_full; --plate N,
// --block N: its sizes instead of the full ones, -1 leaving one out;
// --keep: the files of the module program's runs are kept and their folder
// printed)

#include "../tests/modul264/wyn_reader.h"
#include "../tests/modul264/ziv_builder.h"
#include "analyses/analysis.h"
#include "analyses/response_spectrum.h"
#include "calculix_input.h"
#include "io/run_environment.h"
#include "module_run.h"
#include "solvers/sparse_solver.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

double PeakResidentMB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

void Write(const std::string& path, const std::string& text) {
    std::ofstream f(path, std::ios::binary);
    f << text;
}

// The run: statics, the ten lowest modes, or Newmark over 1,000 steps of
// 1 ms with every 100th written.
enum class Run { Statics, Modes, Newmark, Nonlinear, NonlinearNewmark, NonlinearEveryStep };

// The parameter file's text: the two paths, integers 1..16, reals 1..7.
std::string ParameterText(const std::string& in, const std::string& out, const long (&i)[17],
                          const double (&r)[8]) {
    std::string t = in + "\r\n" + out + "\r\n";
    for (int k = 1; k <= 16; ++k)
        t += std::to_string(i[k]) + " ";
    for (int k = 1; k <= 7; ++k) {
        char b[64];
        std::snprintf(b, sizeof b, " %.14E", r[k]);
        t += std::string(b) + (k < 7 ? " " : "");
    }
    return t + "\r\n";
}

std::string Parameters(const std::string& in, const std::string& out, Run run) {
    long i[17] = {};
    double r[8] = {};
    if (run == Run::Modes) i[1] = 1, i[8] = 300, i[9] = 10, r[7] = 1e-8;
    if (run == Run::Newmark) i[1] = 1, i[2] = 2, i[3] = 1000, i[4] = 100, r[1] = 1e-3;
    // Nonlinear statics: 10 load steps, the last written, Newton-Raphson,
    // at most 50 iterations a step ("STOP"), error norm 1e-6.
    if (run == Run::Nonlinear) i[2] = 1, i[3] = 10, i[4] = 10, i[6] = -50, i[10] = 1, i[13] = 1, r[6] = 1e-6;
    // The same with every step written: a load-displacement curve.
    if (run == Run::NonlinearEveryStep)
        i[2] = 1, i[3] = 10, i[4] = 1, i[6] = -50, i[10] = 1, i[13] = 1, r[6] = 1e-6;
    // Nonlinear dynamics: 1,000 Newmark steps of 1 ms, every 100th written,
    // Newton-Raphson, error norm 1e-6, the log in English.
    if (run == Run::NonlinearNewmark)
        i[1] = 1, i[2] = 4, i[3] = 1000, i[4] = 100, i[6] = -50, i[10] = 1, i[13] = 1, i[16] = 1, r[1] = 1e-3,
        r[6] = 1e-6;
    return ParameterText(in, out, i, r);
}

// A rectangular grid frame of nx x ny x nz nodes, bars along every grid
// line, fixed at z = 0 (3D) or at y = 0 in the X-Y plane (2D, nz = 1).
testziv::Model GridFrame(int nx, int ny, int nz, bool plane) {
    testziv::Model m;
    const int mat = m.AddMaterial(210e9, 0.3, 7850);
    const std::array<int, 6> fixed = {1, 1, 1, 1, 1, 1};
    const std::array<int, 6> planeFree = {0, 0, 1, 1, 1, 0};
    auto id = [&](int i, int j, int k) { return 1 + i + nx * (j + ny * k); };
    m.nodes.reserve(static_cast<size_t>(nx) * ny * nz + 2);
    for (int k = 0; k < nz; ++k)
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i) {
                const bool base = plane ? j == 0 : k == 0;
                std::array<int, 6> code = base ? fixed : (plane ? planeFree : std::array<int, 6>{});
                m.AddNode(4.0 * i, 3.0 * j, 3.5 * k, code);
            }
    const int up = m.AddNode(0, 0, 1e6, fixed);   // orientation for horizontal bars
    const int side = m.AddNode(1e6, 0, 0, fixed); // and for vertical ones
    const double A = 5.4e-3, Js = 2.0e-7, Jy = 4.0e-5, Jz = 1.4e-5;
    for (int k = 0; k < nz; ++k)
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i) {
                if (i + 1 < nx) m.Beam(id(i, j, k), id(i + 1, j, k), up, mat, A, Js, Jy, Jz);
                if (j + 1 < ny) m.Beam(id(i, j, k), id(i, j + 1, k), up, mat, A, Js, Jy, Jz);
                if (k + 1 < nz) m.Beam(id(i, j, k), id(i, j, k + 1), side, mat, A, Js, Jy, Jz);
            }
    const int top = plane ? ny - 1 : nz - 1;
    for (int s = 0; s < 3; ++s) {
        testziv::Scheme& sc = m.AddScheme(0, s + 1, "Schemat " + std::to_string(s + 1));
        for (int b = 0; b < (plane ? nx : nx * ny); ++b) {
            const int i = b % nx, j = plane ? top : b / nx, k = plane ? 0 : top;
            std::array<double, 6> f{};
            if (s == 0) f[plane ? 1 : 2] = -10000;
            if (s == 1) f[0] = 2000;
            if (s == 2) f[1] = plane ? -5000 : 2000, f[5] = 300;
            sc.loads[id(i, j, k)] = f;
        }
    }
    return m;
}

// A square plate of n x n QU-SHELL elements, 10 m across, clamped around
// its edge, under a pressure given as nodal loads.
testziv::Model Plate(int n) {
    testziv::Model m;
    const int mat = m.AddMaterial(210e9, 0.3, 7850);
    const std::array<int, 6> fixed = {1, 1, 1, 1, 1, 1};
    auto id = [&](int i, int j) { return 1 + i + (n + 1) * j; };
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i)
            m.AddNode(10.0 * i / n, 10.0 * j / n, 0,
                      (i == 0 || j == 0 || i == n || j == n) ? fixed : std::array<int, 6>{});
    m.elements.reserve(static_cast<size_t>(n) * n);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            testziv::Element e;
            e.type = 6;
            e.materialWord = mat | (1 << 16) | (1 << 24);
            e.nodes = {id(i, j), id(i + 1, j), id(i + 1, j + 1), id(i, j + 1)};
            e.value = {0.2, 0, 0, 0, 0, 0};
            m.Add(e);
        }
    testziv::Scheme& s = m.AddScheme(0, 1, "Cisnienie");
    const double cell = 100.0 / (static_cast<double>(n) * n);
    for (int j = 1; j < n; ++j)
        for (int i = 1; i < n; ++i)
            s.loads[id(i, j)] = {0, 0, -5000 * cell, 0, 0, 0};
    return m;
}

// A block of n x n x n BOD-8w elements, 1 m across, fixed at its base, under
// a load on its top face.
testziv::Model Block(int n) {
    testziv::Model m;
    const int mat = m.AddMaterial(30e9, 0.2, 2500);
    const std::array<int, 6> fixed = {1, 1, 1, 1, 1, 1};
    const std::array<int, 6> solid = {0, 0, 0, 1, 1, 1};
    auto id = [&](int i, int j, int k) { return 1 + i + (n + 1) * (j + (n + 1) * k); };
    for (int k = 0; k <= n; ++k)
        for (int j = 0; j <= n; ++j)
            for (int i = 0; i <= n; ++i)
                m.AddNode(1.0 * i / n, 1.0 * j / n, 1.0 * k / n, k == 0 ? fixed : solid);
    m.elements.reserve(static_cast<size_t>(n) * n * n);
    for (int k = 0; k < n; ++k)
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                testziv::Element e;
                e.type = 10;
                e.materialWord = mat | (1 << 16) | (1 << 24);
                e.nodes = {
                    id(i, j, k),     id(i + 1, j, k),     id(i + 1, j + 1, k),     id(i, j + 1, k),
                    id(i, j, k + 1), id(i + 1, j, k + 1), id(i + 1, j + 1, k + 1), id(i, j + 1, k + 1)};
                m.Add(e);
            }
    testziv::Scheme& s = m.AddScheme(0, 1, "Nacisk");
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i)
            s.loads[id(i, j, n)] = {1000, 0, -10000, 0, 0, 0};
    return m;
}

std::vector<std::string> only;
// Further PETSc options measured by the case "preconditioners" (--petsc),
// each a choice of its own, and the models its cases take (--models).
std::vector<std::string> extraChoices;
std::string modelsWanted = "plate,block,frame";
// The memory all processes of one run of the module program may take together.
double memoryBudgetMB = 8000;
// --keep: the runs' input, parameter, results and log files are left in the
// run folder (printed), to profile the module program on its own.
bool keepFiles = false;

// The part of the memory budget the factor may take: the stiffness and mass
// matrices, the model and its text, and the eigenvectors take the rest.
constexpr double FactorShare = 0.55;

bool Named(const std::string& name) {
    return std::find(only.begin(), only.end(), name) != only.end();
}

bool Wanted(const std::string& name) {
    return only.empty() || Named(name);
}

// The largest size up to n whose factor, as the ordering forecasts it, fits
// the factor's share of the memory budget; the factor grows about as the
// given power of the size.
template <class Make> int Fitting(const char* name, int n, double power, double memoryMB, Make make) {
    for (int attempt = 0; attempt < 6; ++attempt) {
        const modul::FactorForecast f = modul::ForecastFactor(modul::ParseSolverInput(make(n).Text()));
        std::printf("%s.forecast: n = %d, %ld freedoms, factor %.0f MB, %.1f Gflop\n", name, n, f.equations,
                    f.bytes / 1048576.0, f.flops / 1e9);
        if (f.bytes <= FactorShare * memoryMB * 1048576.0) break;
        n = std::max(2, static_cast<int>(n * 0.97 *
                                         std::pow(FactorShare * memoryMB * 1048576.0 / f.bytes, 1 / power)));
    }
    return n;
}

// The 3D frame's factor grows as the fourth power of its width: when the
// full size does not fit the memory budget, the largest frame of the same
// proportions that does is taken, and its size printed.
testziv::Model FittedFrame3d(bool small, double memoryMB) {
    int nx = small ? 22 : 47, nz = small ? 21 : 46;
    testziv::Model frame3d = GridFrame(nx, nx, nz, false);
    for (int attempt = 0; attempt < 6; ++attempt) {
        const modul::FactorForecast f = modul::ForecastFactor(modul::ParseSolverInput(frame3d.Text()));
        std::printf("frame3d.forecast: %d x %d x %d nodes, %ld freedoms, factor %.0f MB, %.1f Gflop\n", nx,
                    nx, nz, f.equations, f.bytes / 1048576.0, f.flops / 1e9);
        if (f.bytes <= FactorShare * memoryMB * 1048576.0) break;
        const double shrink = std::pow(FactorShare * memoryMB * 1048576.0 / f.bytes, 0.25);
        nx = std::max(2, static_cast<int>(nx * shrink));
        nz = std::max(2, static_cast<int>(nz * shrink));
        frame3d = GridFrame(nx, nx, nz, false);
    }
    std::printf("frame3d.size: %d nodes (%d x %d x %d)\n", nx * nx * nz, nx, nx, nz);
    return frame3d;
}

// The frames' bars for CalculiX: rectangles of the same area (bending and
// torsion differ), one CalculiX beam a bar.
ccxref::Options FrameForCalculix(const testziv::Model& model) {
    ccxref::Options o;
    for (int e = 1; e <= static_cast<int>(model.elements.size()); ++e) {
        o.sections[e] = {ccxref::Section::Rect, 0.15, 0.036};
        const auto& n = model.elements[static_cast<size_t>(e - 1)].nodes;
        const auto& a = model.nodes[static_cast<size_t>(n[0] - 1)];
        const auto& b = model.nodes[static_cast<size_t>(n[1] - 1)];
        o.yAxis[e] =
            std::fabs(a.z - b.z) > 1e-9 ? std::array<double, 3>{1, 0, 0} : std::array<double, 3>{0, 0, 1};
    }
    o.subdivide = 1;
    o.printNodes = {1};
    return o;
}

modul::RunTimes RunCase(const std::string& name, const testziv::Model& model, Run run, bool ccx,
                        const std::string& dir, std::array<double, 3>* tipOut = nullptr,
                        testwyn::Results* resultsOut = nullptr) {
    const bool eigen = run == Run::Modes;
    const std::string in = dir + "/" + name + ".ZIV", out = dir + "/" + name + ".WYN";
    const std::string par = dir + "/AST1.TMP";
    const std::string text = model.Text();
    Write(in, text);
    Write(par, Parameters(in, out, run));
    modul::RunTimes t;
    // A nonlinear run prints its log: the iterations of every step.
    const bool nonlinear =
        run == Run::Nonlinear || run == Run::NonlinearNewmark || run == Run::NonlinearEveryStep;
    const modul::RunOutcome r = modul::RunModule(par, &t, !nonlinear);
    std::printf("%s.code: %d\n", name.c_str(), r.code);
    if (r.code != 0) std::printf("%s.message: %s\n", name.c_str(), r.message.c_str());
    std::printf("%s.equations: %ld freedoms\n", name.c_str(), t.equations);
    std::printf("%s.read: %.3f s\n", name.c_str(), t.read);
    std::printf("%s.assemble: %.3f s\n", name.c_str(), t.assemble);
    std::printf("%s.order: %.3f s\n", name.c_str(), t.order);
    std::printf("%s.ordering_%s: 1 chosen\n", name.c_str(), t.ordering.c_str());
    std::printf("%s.factorise: %.3f s\n", name.c_str(), t.factorize);
    std::printf("%s.factor_flops: %.2f Gflop\n", name.c_str(), t.flops / 1e9);
    std::printf("%s.solve: %.3f s\n", name.c_str(), t.solve);
    std::printf("%s.recover_and_write: %.3f s\n", name.c_str(), t.write);
    std::printf("%s.total: %.3f s\n", name.c_str(), t.total);
    std::printf("%s.read_cpu: %.3f s\n", name.c_str(), t.readCpu);
    std::printf("%s.compute_cpu: %.3f s\n", name.c_str(), t.computeCpu);
    std::printf("%s.recover_and_write_cpu: %.3f s\n", name.c_str(), t.writeCpu);
    std::printf("%s.total_cpu: %.3f s\n", name.c_str(), t.totalCpu);
    std::printf("%s.factor: %.1f MB\n", name.c_str(), t.factorBytes / 1048576.0);
    std::printf("%s.peak_resident: %.1f MB\n", name.c_str(), PeakResidentMB());
    if (t.steps > 0) std::printf("%s.step: %.3f ms\n", name.c_str(), 1000 * t.solve / t.steps);
    if (!t.stepIterations.empty()) {
        std::string each;
        long sum = 0;
        for (int k : t.stepIterations) {
            if (!each.empty()) each += ' ';
            each += std::to_string(k);
            sum += k;
        }
        std::printf("%s.iterations_per_step: %.1f (%s)\n", name.c_str(),
                    static_cast<double>(sum) / static_cast<double>(t.stepIterations.size()), each.c_str());
    }
    if (r.code == 0 && (run == Run::Nonlinear || name == "nonlinear_linear_anchor" || tipOut)) {
        // The top corner opposite the origin: the grid's last node.
        std::ifstream f(out, std::ios::binary);
        const std::string results((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        const testwyn::Results w = testwyn::Read(results);
        const int tip = static_cast<int>(model.nodes.size()) - 2;
        std::printf("%s.tip: %.6g %.6g %.6g m\n", name.c_str(), w.Disp(0, tip, 0), w.Disp(0, tip, 1),
                    w.Disp(0, tip, 2));
        if (tipOut) *tipOut = {w.Disp(0, tip, 0), w.Disp(0, tip, 1), w.Disp(0, tip, 2)};
    }
    if (r.code == 0 && resultsOut) {
        std::ifstream f(out, std::ios::binary);
        *resultsOut =
            testwyn::Read(std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>()));
    }
    std::filesystem::remove(out);
    if (!ccx || run == Run::Newmark || nonlinear) return t;
    ccxref::Options o;
    if (model.elements.front().type == 2) o = FrameForCalculix(model);
    o.frequencies = eigen ? 10 : 0;
    o.printNodes = {1};
    const ccxref::Printed p = ccxref::Run(dir, ccxref::Input(modul::ParseSolverInput(text), o), 2);
    std::printf("%s.calculix_total: %.3f s%s\n", name.c_str(), p.seconds, p.ok ? "" : " (failed)");
    if (p.ok && p.seconds > 0) std::printf("%s.ratio_to_calculix: %.3f\n", name.c_str(), t.total / p.seconds);
    return t;
}

// Newmark on the 2D frame: the step against the factorisation of the same
// run and against a static solve of the same model; with CalculiX, its
// direct integration over `increments` increments scaled to 1,000.
void NewmarkCase(const testziv::Model& frame, bool ccx, const std::string& dir) {
    const modul::RunTimes statics = RunCase("frame2d_statics_anchor", frame, Run::Statics, false, dir);
    const modul::RunTimes t = RunCase("frame2d_newmark", frame, Run::Newmark, false, dir);
    if (t.steps > 0) {
        const double step = t.solve / t.steps;
        std::printf("frame2d_newmark.step_over_factorisation: %.4f\n", step / std::max(t.factorize, 1e-9));
        std::printf("frame2d_newmark.step_over_static_solve: %.4f\n", step / std::max(statics.solve, 1e-9));
    }
    if (!ccx) return;
    const int increments = 5;
    ccxref::Options o = FrameForCalculix(frame);
    o.dynamic = {1e-3, increments * 1e-3, increments, {}};
    const ccxref::Printed p = ccxref::Run(dir, ccxref::Input(modul::ParseSolverInput(frame.Text()), o), 2);
    const double scaled = p.seconds * 1000.0 / increments;
    std::printf("frame2d_newmark.calculix_%d_increments: %.3f s%s\n", increments, p.seconds,
                p.ok ? "" : " (failed)");
    std::printf("frame2d_newmark.calculix_scaled_to_1000: %.3f s\n", scaled);
    if (p.ok) std::printf("frame2d_newmark.ratio_to_calculix: %.4f\n", t.total / scaled);
}

// The frame of the nonlinear case: the 3D grid frame of nx x nx x nz nodes
// with square bars 0.12 m across (the section CalculiX is given), its
// columns with P-Delta, its beams in large displacements, one scheme of
// gravity and a lateral load at the top.
constexpr double NonlinearBar = 0.12;

testziv::Model NonlinearFrame(int nx, int nz) {
    testziv::Model m = GridFrame(nx, nx, nz, false);
    m.schemes.resize(1);
    for (auto& [node, f] : m.schemes[0].loads)
        f = {2000, 0, -10000, 0, 0, 0};
    m.nonlinear.push_back({2, {}});
    m.nonlinear.push_back({4, {}});
    const double a = NonlinearBar, J = a * a * a * a / 12;
    const double Js = 0.1406 * a * a * a * a; // Saint-Venant torsion of a square
    for (auto& e : m.elements) {
        const auto& p = m.nodes[static_cast<size_t>(e.nodes[0] - 1)];
        const auto& q = m.nodes[static_cast<size_t>(e.nodes[1] - 1)];
        e.attribute = std::fabs(p.z - q.z) > 1e-9 ? 2 : 1;
        e.value = {a * a, Js, J, J, 0, 0};
    }
    return m;
}

// The load average of the machine (1, 5 and 15 minutes).
std::string LoadAverage() {
    std::ifstream f("/proc/loadavg");
    double a = 0, b = 0, c = 0;
    f >> a >> b >> c;
    char t[64];
    std::snprintf(t, sizeof t, "%.2f %.2f %.2f", a, b, c);
    return t;
}

// CalculiX's beams a bar of the nonlinear frame. CalculiX expands each B31
// into one brick across the section, whose bending converges slowly along
// the bar: on a frame of this family (columns and beams in double
// curvature) 4 B31 a bar sway 10.7 % short of the slender-beam answer, 8
// 3.6 %, 16 1.3 %, 32 0.5 %; a single column under a tip load, 4 B31 1.7 %,
// 16 0.04 %. Only with 32 is the comparison within its 1 %.
constexpr int CalculixBarParts = 32;

// CalculiX's sections of a frame whose bars are all squares `side` across,
// each bar CalculixBarParts B31: a column's (a bar along Z) y axis along
// X, a beam's along Z.
ccxref::Options CalculixFrameSections(const testziv::Model& m, double side) {
    ccxref::Options o;
    for (int e = 1; e <= static_cast<int>(m.elements.size()); ++e) {
        o.sections[e] = {ccxref::Section::Rect, side, side};
        const auto& n = m.elements[static_cast<size_t>(e - 1)].nodes;
        const auto& a = m.nodes[static_cast<size_t>(n[0] - 1)];
        const auto& b = m.nodes[static_cast<size_t>(n[1] - 1)];
        o.yAxis[e] =
            std::fabs(a.z - b.z) > 1e-9 ? std::array<double, 3>{1, 0, 0} : std::array<double, 3>{0, 0, 1};
    }
    o.subdivide = CalculixBarParts;
    return o;
}

// CalculiX on a frame of NonlinearFrame: *STATIC with NLGEOM in 10 equal
// increments, each bar CalculixBarParts B31, SPOOLES on every thread of the
// machine, stopped after limit seconds. Prints its time and tip beside
// ours; false when stopped.
bool CalculixOnFrame(const std::string& name, const testziv::Model& m, int tip, const modul::RunTimes& ours,
                     const std::array<double, 3>& ourTip, int limit, const std::string& dir) {
    ccxref::Options o = CalculixFrameSections(m, NonlinearBar);
    o.nlgeomIncrements = 10;
    o.solver = "SPOOLES";
    o.printNodes = {tip};
    const int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::printf("%s.calculix_threads: %d (SPOOLES)\n", name.c_str(), threads);
    std::printf("%s.calculix_beams_per_bar: %d B31\n", name.c_str(), CalculixBarParts);
    std::printf("%s.load_average_before_calculix: %s\n", name.c_str(), LoadAverage().c_str());
    const ccxref::Printed p =
        ccxref::Run(dir, ccxref::Input(modul::ParseSolverInput(m.Text()), o), threads, limit);
    std::printf("%s.load_average_after_calculix: %s\n", name.c_str(), LoadAverage().c_str());
    if (p.stopped) {
        std::printf("%s.calculix_total: stopped after %d s, unfinished\n", name.c_str(), limit);
        return false;
    }
    std::printf("%s.calculix_total: %.3f s%s\n", name.c_str(), p.seconds, p.ok ? "" : " (failed)");
    if (!p.ok) return true;
    std::printf("%s.ratio_to_calculix: %.3f (ours %.3f s)\n", name.c_str(), ours.total / p.seconds,
                ours.total);
    if (p.displacements.empty() || !p.displacements.back().count(tip)) return true;
    const auto& u = p.displacements.back().at(tip);
    std::printf("%s.calculix_tip: %.6g %.6g %.6g m\n", name.c_str(), u[0], u[1], u[2]);
    double diff = 0, size = 0;
    for (size_t k = 0; k < 3; ++k) {
        diff += (ourTip[k] - u[k]) * (ourTip[k] - u[k]);
        size += u[k] * u[k];
    }
    std::printf("%s.tip_difference: %.3f %% of CalculiX's\n", name.c_str(), 100 * std::sqrt(diff / size));
    return true;
}

// The 3D frame of about 100,000 freedoms (26 x 26 x 25 nodes; --small
// 12 x 12 x 12) in nonlinear statics in 10 steps, against the linear statics
// of the same model in the same run, and against CalculiX on the same
// frame. When CalculiX does not finish within ccxLimit seconds, the frame
// is made smaller (the same family, 2/3 the nodes across each time) until
// it does, and both programs' times and tips are printed on that frame.
// ccxFrame > 0 starts the comparison at that many nodes across (and one
// storey fewer), skipping the sizes CalculiX is known not to finish.
void NonlinearCase(bool small, int ccxLimit, int ccxFrame, const std::string& dir) {
    int n = small ? 12 : 26, nz = small ? 12 : 25;
    const testziv::Model m = NonlinearFrame(n, nz);
    std::array<double, 3> tip{};
    const modul::RunTimes linear = RunCase("nonlinear_linear_anchor", m, Run::Statics, false, dir);
    const modul::RunTimes t = RunCase("nonlinear", m, Run::Nonlinear, false, dir, &tip);
    std::printf("nonlinear.over_linear_total: %.2f\n", t.total / std::max(linear.total, 1e-9));
    std::printf("nonlinear.over_linear_factorisation: %.2f\n",
                t.factorize / std::max(linear.factorize, 1e-9));
    if (!ccxref::Available()) {
        std::printf("nonlinear.calculix: ccx is not installed\n");
        return;
    }
    const bool full = ccxFrame <= 0 || ccxFrame >= n;
    if (full && CalculixOnFrame("nonlinear", m, n * n * nz, t, tip, ccxLimit, dir)) return;
    bool first = !full;
    while (n > 4) {
        if (first)
            n = ccxFrame, nz = std::max(2, ccxFrame - 1), first = false;
        else
            n = n * 2 / 3, nz = nz * 2 / 3;
        const testziv::Model smaller = NonlinearFrame(n, nz);
        const std::string name =
            "nonlinear_" + std::to_string(n) + "x" + std::to_string(n) + "x" + std::to_string(nz);
        std::printf("%s.size: %d nodes, a smaller frame of the same family\n", name.c_str(), n * n * nz);
        const modul::RunTimes ts = RunCase(name, smaller, Run::Nonlinear, false, dir, &tip);
        if (CalculixOnFrame(name, smaller, n * n * nz, ts, tip, ccxLimit, dir)) return;
    }
}

// The frame of the nonlinear dynamics: the grid frame of nx x ny x nz nodes
// with square bars `side` across (A, I and Saint-Venant torsion of the
// square, as CalculiX is given), its columns with P-Delta and its beams in
// large displacements, one scheme of a lateral and a vertical load at the
// top raised and lowered again over 0.5 s.
const std::vector<std::array<double, 2>> DynamicRows = {{0, 0}, {0.25, 1}, {0.5, 0}};

testziv::Model NonlinearDynamicsFrame(int nx, int ny, int nz, double side) {
    testziv::Model m = GridFrame(nx, ny, nz, false);
    m.schemes.resize(1);
    for (auto& [node, f] : m.schemes[0].loads)
        f = {2000, 0, -10000, 0, 0, 0};
    m.schemes[0].rows = DynamicRows;
    m.nonlinear.push_back({2, {}});
    m.nonlinear.push_back({4, {}});
    const double J = side * side * side * side / 12, Js = 0.1406 * side * side * side * side;
    for (auto& e : m.elements) {
        const auto& a = m.nodes[static_cast<size_t>(e.nodes[0] - 1)];
        const auto& b = m.nodes[static_cast<size_t>(e.nodes[1] - 1)];
        e.attribute = std::fabs(a.z - b.z) > 1e-9 ? 2 : 1;
        e.value = {side * side, Js, J, J, 0, 0};
    }
    return m;
}

// A tip's displacement history: the time and x, y, z of each printed step.
using TipHistory = std::vector<std::pair<double, std::array<double, 3>>>;

// The module's Newmark run (linear, or nonlinear with Newton-Raphson to
// 1e-8) of 1,000 steps of 1 ms on the consistent mass, every `every`th step
// written: the tip's history.
TipHistory ModuleTipHistory(const std::string& name, const testziv::Model& m, bool nonlinear, int every,
                            int tip, const std::string& dir, modul::RunTimes& t) {
    long i[17] = {};
    double r[8] = {};
    i[1] = 1, i[2] = nonlinear ? 4 : 2, i[3] = 1000, i[4] = every, i[11] = 1, r[1] = 1e-3;
    if (nonlinear) i[6] = -50, i[10] = 1, i[13] = 1, r[6] = 1e-8;
    const std::string in = dir + "/" + name + ".ZIV", out = dir + "/" + name + ".WYN";
    Write(in, m.Text());
    Write(dir + "/AST1.TMP", ParameterText(in, out, i, r));
    const modul::RunOutcome o = modul::RunModule(dir + "/AST1.TMP", &t, true);
    std::printf("%s.code: %d\n", name.c_str(), o.code);
    TipHistory h;
    if (o.code != 0) {
        std::printf("%s.message: %s\n", name.c_str(), o.message.c_str());
        return h;
    }
    std::printf("%s.total: %.3f s\n", name.c_str(), t.total);
    std::ifstream f(out, std::ios::binary);
    const testwyn::Results w =
        testwyn::Read(std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>()));
    for (size_t k = 0; k < w.displacements.size(); ++k)
        h.push_back({1e-3 * every * static_cast<double>(k + 1),
                     {w.Disp(static_cast<int>(k), tip, 0), w.Disp(static_cast<int>(k), tip, 1),
                      w.Disp(static_cast<int>(k), tip, 2)}});
    std::filesystem::remove(out);
    return h;
}

// The tip's history as ccx printed it in ref.dat: each block of
// displacements names its time.
TipHistory CalculixTipHistory(const std::string& dir, int tip) {
    TipHistory h;
    std::ifstream f(dir + "/ref.dat");
    double time = -1;
    for (std::string line; std::getline(f, line);) {
        const size_t at = line.find("displacements (vx,vy,vz)");
        if (at != std::string::npos) {
            const size_t t = line.find("time");
            time = t == std::string::npos ? -1 : std::atof(line.c_str() + t + 4);
            continue;
        }
        std::istringstream in(line);
        int node = 0;
        std::array<double, 3> u{};
        if (time >= 0 && in >> node >> u[0] >> u[1] >> u[2] && node == tip) h.push_back({time, u});
    }
    return h;
}

// The largest difference of the x histories at the module's times (ccx's
// printed times matched to 1e-6 s), in % of the module's peak; prints both
// peaks and the samples compared.
void CompareHistories(const std::string& name, const TipHistory& ours, const TipHistory& ccx) {
    double peak = 0, peakCcx = 0, worst = 0, at = 0;
    int matched = 0;
    for (const auto& [t, u] : ours) {
        peak = std::max(peak, std::fabs(u[0]));
        for (const auto& [tc, uc] : ccx)
            if (std::fabs(tc - t) < 1e-6) {
                ++matched;
                peakCcx = std::max(peakCcx, std::fabs(uc[0]));
                if (std::fabs(u[0] - uc[0]) > worst) worst = std::fabs(u[0] - uc[0]), at = t;
            }
    }
    std::printf("%s.samples: %d of %zu (ccx printed %zu)\n", name.c_str(), matched, ours.size(), ccx.size());
    std::printf("%s.peak_tip_x: %.6g m (CalculiX %.6g m)\n", name.c_str(), peak, peakCcx);
    std::printf("%s.largest_difference: %.2f %% of the peak (at t = %.3f s)\n", name.c_str(),
                100 * worst / std::max(peak, 1e-300), at);
}

// The comparison frame (a plane frame of 4 x 4 nodes in the X-Z plane, its
// slender square bars 0.1 m across, so that CalculiX's beams, which shear,
// bend as ours, and no bar twists: CalculiX's expanded beams are much
// stiffer in torsion, and a 3D frame's sway twists its beams) against CalculiX
// on the same model: *DYNAMIC, ALPHA=0 (its HHT becomes Newmark's average
// acceleration), the same 1 ms step, the same time function, its beams B31
// (CalculixBarParts a bar: with four, its expanded beams bent the frame
// 11 % too stiffly) with the consistent mass of their bricks against our
// consistent mass. The linear history first (no NLGEOM against our linear
// Newmark), then the nonlinear (NLGEOM against our P-Delta columns and
// corotational beams); the largest difference of the tip's x history over
// the run in % of its peak, and the times.
void NonlinearDynamicsCalculix(const std::string& dir) {
    const int n = 4, tip = n * n, every = 10;
    const double side = 0.1;
    const testziv::Model m = NonlinearDynamicsFrame(n, 1, n, side);
    std::printf("nonlinear_dynamics_ccx.size: %d x 1 x %d nodes, bars %.2f m square\n", n, n, side);
    ccxref::Options o = CalculixFrameSections(m, side);
    o.printNodes = {tip};
    o.dynamic = {1e-3, 1.0, every, DynamicRows};
    for (const bool nonlinear : {false, true}) {
        const std::string name = nonlinear ? "nonlinear_dynamics_ccx" : "nonlinear_dynamics_ccx_linear";
        modul::RunTimes t;
        const TipHistory ours = ModuleTipHistory(name, m, nonlinear, every, tip, dir, t);
        o.nlgeomIncrements = nonlinear ? 1 : 0;
        std::printf("%s.load_average_before_calculix: %s\n", name.c_str(), LoadAverage().c_str());
        const ccxref::Printed p = ccxref::Run(dir, ccxref::Input(modul::ParseSolverInput(m.Text()), o), 2);
        std::printf("%s.load_average_after_calculix: %s\n", name.c_str(), LoadAverage().c_str());
        std::printf("%s.calculix_total: %.3f s%s\n", name.c_str(), p.seconds, p.ok ? "" : " (failed)");
        if (!p.ok) continue;
        if (p.seconds > 0) std::printf("%s.ratio_to_calculix: %.3f\n", name.c_str(), t.total / p.seconds);
        CompareHistories(name, ours, CalculixTipHistory(dir, tip));
    }
}

// The frame of the case "nonlinear" (12 x 12 x 12 nodes, --small 6 x 6 x 6:
// 1,000 Newmark steps at its full size would take hours) with its columns'
// P-Delta and its beams in large displacements, under its loads raised and
// lowered again over 0.5 s, in 1,000 Newmark steps of 1 ms with equilibrium
// iterations, against the linear Newmark run of the same model; the module's
// log gives the iterations a step. With CalculiX, the comparison frame.
void NonlinearDynamicsCase(bool small, bool ccx, const std::string& dir) {
    const int n = small ? 6 : 12;
    testziv::Model m = GridFrame(n, n, n, false);
    m.schemes.resize(1);
    for (auto& [node, f] : m.schemes[0].loads)
        f = {2000, 0, -10000, 0, 0, 0};
    m.schemes[0].rows = DynamicRows;
    m.nonlinear.push_back({2, {}});
    m.nonlinear.push_back({4, {}});
    for (auto& e : m.elements) {
        const auto& a = m.nodes[static_cast<size_t>(e.nodes[0] - 1)];
        const auto& b = m.nodes[static_cast<size_t>(e.nodes[1] - 1)];
        e.attribute = std::fabs(a.z - b.z) > 1e-9 ? 2 : 1;
    }
    std::printf("nonlinear_dynamics.size: %d x %d x %d nodes\n", n, n, n);
    std::printf("nonlinear_dynamics.load_average: %s\n", LoadAverage().c_str());
    const modul::RunTimes linear = RunCase("nonlinear_dynamics_linear_anchor", m, Run::Newmark, false, dir);
    const modul::RunTimes t = RunCase("nonlinear_dynamics", m, Run::NonlinearNewmark, false, dir);
    std::printf("nonlinear_dynamics.over_linear_total: %.2f\n", t.total / std::max(linear.total, 1e-9));
    if (ccx) NonlinearDynamicsCalculix(dir);
}

// The plastic block: BOD-8w of a unit cube in n x n x n elements, fixed at
// its base, under a uniform pressure p on its top (nodal loads of the
// pressure: a quarter at the corners, a half along the edges). A von Mises
// material (E = 30 GPa, v = 0.2) hardens linearly from fy = p / 1.6 at
// first yield to 2 fy at 2 % strain and is perfectly plastic beyond: the
// block's bulk is elastic up to step 6 of 10 (only the corners of its base
// yield) and flows from step 7, to about 1 % plastic strain at step 10.
constexpr double PlasticPressure = 1e6, PlasticE = 30e9;
constexpr double PlasticFy = PlasticPressure / 1.6, PlasticF2 = 2 * PlasticFy, PlasticE2 = 0.02;

testziv::Model PlasticBlock(int n) {
    testziv::Model m = Block(n);
    const double fy = PlasticFy, f2 = PlasticF2, e2 = PlasticE2, E = PlasticE;
    m.nonlinear.push_back({1, {-3, -7, -2, 0, 0, 0, 0, 0, 0, 0}});
    m.nonlinear.push_back({6, {fy, fy / E, 0, f2, e2, 1, 0, 0, 0, 0}});
    for (auto& e : m.elements)
        e.attribute = 1;
    for (auto& [node, f] : m.schemes[0].loads) {
        const int i = (node - 1) % (n + 1), j = (node - 1) / (n + 1) % (n + 1);
        const double share = (i == 0 || i == n ? 0.5 : 1) * (j == 0 || j == n ? 0.5 : 1) / (n * n);
        f = {0, 0, -PlasticPressure * share, 0, 0, 0};
    }
    return m;
}

// The top's nodes of PlasticBlock(n).
std::vector<int> TopNodes(int n) {
    std::vector<int> top;
    for (int k = 0; k < (n + 1) * (n + 1); ++k)
        top.push_back(1 + n * (n + 1) * (n + 1) + k);
    return top;
}

// The mean settlement of the top, per load step (ours: per written set).
std::vector<double> MeanSettlement(const testwyn::Results& w, const std::vector<int>& top) {
    std::vector<double> curve;
    for (size_t set = 0; set < w.displacements.size(); ++set) {
        double sum = 0;
        for (int node : top)
            sum -= w.Disp(static_cast<int>(set), node, 2);
        curve.push_back(sum / static_cast<double>(top.size()));
    }
    return curve;
}

std::vector<double> MeanSettlement(const ccxref::Printed& p, const std::vector<int>& top) {
    std::vector<double> curve;
    for (const auto& level : p.displacements) {
        double sum = 0;
        for (int node : top)
            sum -= level.count(node) ? level.at(node)[2] : 0;
        curve.push_back(sum / static_cast<double>(top.size()));
    }
    return curve;
}

// CalculiX on PlasticBlock(n): *PLASTIC with the same curve (its plastic
// strain from 0 at fy), NLGEOM off, printed at the same 10 load levels; on
// every thread of the machine, stopped after limit seconds. Prints its time,
// our time over it, and both load-displacement curves with their largest
// difference. False when stopped.
bool CalculixOnPlasticBlock(const std::string& name, const testziv::Model& m, int n, const std::string& brick,
                            const modul::RunTimes& ours, const std::vector<double>& ourCurve, int limit,
                            const std::string& dir) {
    ccxref::Options o;
    o.loadLevels = 10;
    o.brick = brick;
    o.solver = "SPOOLES";
    o.printNodes = TopNodes(n);
    o.plastic = {{PlasticFy, 0}, {PlasticF2, PlasticE2 - PlasticF2 / PlasticE}};
    const int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const std::string tag = name + ".calculix_" + brick;
    std::printf("%s_threads: %d (SPOOLES)\n", tag.c_str(), threads);
    std::printf("%s_load_average_before: %s\n", tag.c_str(), LoadAverage().c_str());
    const ccxref::Printed p =
        ccxref::Run(dir, ccxref::Input(modul::ParseSolverInput(m.Text()), o), threads, limit);
    std::printf("%s_load_average_after: %s\n", tag.c_str(), LoadAverage().c_str());
    if (p.stopped) {
        std::printf("%s_total: stopped after %d s, unfinished\n", tag.c_str(), limit);
        return false;
    }
    std::printf("%s_total: %.3f s%s\n", tag.c_str(), p.seconds, p.ok ? "" : " (failed)");
    if (!p.ok) {
        std::ifstream f(dir + "/ref.log");
        std::string line, last;
        while (std::getline(f, line))
            if (line.find("ERROR") != std::string::npos) last = line;
        std::printf("%s_error: %s\n", tag.c_str(), last.c_str());
        return true;
    }
    std::printf("%s_ratio: %.3f (ours %.3f s)\n", tag.c_str(), ours.total / p.seconds, ours.total);
    const std::vector<double> theirs = MeanSettlement(p, TopNodes(n));
    if (theirs.size() != ourCurve.size()) {
        std::printf("%s_curve: %zu levels against our %zu\n", tag.c_str(), theirs.size(), ourCurve.size());
        return true;
    }
    double worst = 0;
    for (size_t k = 0; k < theirs.size(); ++k) {
        const double diff = 100 * (ourCurve[k] - theirs[k]) / std::fabs(theirs[k]);
        std::printf("%s_level_%zu: load %.0f %%, settlement ours %.6g m, CalculiX %.6g m, %+.2f %%\n",
                    tag.c_str(), k + 1, 10.0 * static_cast<double>(k + 1), ourCurve[k], theirs[k], diff);
        worst = std::max(worst, std::fabs(diff));
    }
    std::printf("%s_curve_difference: %.2f %% at most\n", tag.c_str(), worst);
    return true;
}

// The block of BOD-8w (32 x 32 x 32 elements, about 100,000 freedoms;
// --small 12) of PlasticBlock in 10 Newton-Raphson steps, every step
// written; against CalculiX whenever ccx is installed: C3D8I (the
// incompatible modes of our brick) and C3D8 (full integration: stiffer
// once the flow is plastic, isochoric). When CalculiX does not finish within
// ccxLimit seconds, both programs run on a smaller block (2/3 the elements
// along each side each time) and that block's size is printed.
void PlasticCase(bool small, int ccxLimit, const std::string& dir) {
    for (int n = small ? 12 : 32; n >= 4; n = n * 2 / 3) {
        const std::string name =
            "plastic" + (n == (small ? 12 : 32) ? std::string() : "_" + std::to_string(n));
        std::printf("%s.size: %d x %d x %d elements\n", name.c_str(), n, n, n);
        const testziv::Model m = PlasticBlock(n);
        std::printf("%s.load_average_before: %s\n", name.c_str(), LoadAverage().c_str());
        testwyn::Results w;
        const modul::RunTimes t = RunCase(name, m, Run::NonlinearEveryStep, false, dir, nullptr, &w);
        const std::vector<double> curve = MeanSettlement(w, TopNodes(n));
        for (size_t k = 0; k < curve.size(); ++k)
            std::printf("%s.level_%zu: load %.0f %%, settlement %.6g m\n", name.c_str(), k + 1,
                        10.0 * static_cast<double>(k + 1), curve[k]);
        if (!ccxref::Available()) {
            std::printf("%s.calculix: ccx is not installed\n", name.c_str());
            return;
        }
        if (!CalculixOnPlasticBlock(name, m, n, "C3D8I", t, curve, ccxLimit, dir)) continue;
        CalculixOnPlasticBlock(name, m, n, "C3D8", t, curve, ccxLimit, dir);
        return;
    }
}

// Response spectra of a 20,000-sample record at 2,000 periods: the module's
// exact recurrence (on the threads it takes, and on one), against Newmark's
// average acceleration on the same oscillators with the same step.
void SpectrumCase(bool small) {
    const int samples = small ? 2000 : 20000, periods = small ? 200 : 2000;
    std::vector<double> t(static_cast<size_t>(samples)), ag(t.size()), T(static_cast<size_t>(periods));
    for (size_t i = 0; i < t.size(); ++i) {
        t[i] = 0.005 * static_cast<double>(i);
        ag[i] = 3 * std::sin(8.2 * t[i]) + 2 * std::sin(23.1 * t[i] + 0.4) + std::sin(2.9 * t[i] + 1);
    }
    for (size_t k = 0; k < T.size(); ++k)
        T[k] = 0.01 + 0.002 * static_cast<double>(k);
    auto time = [](auto&& f) {
        const auto t0 = std::chrono::steady_clock::now();
        f();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    };
    std::vector<modul::SpectrumRow> rows;
    const double threaded = time([&] { rows = modul::ResponseSpectrum(t, ag, T, 0.05); });
    const double single = time([&] { rows = modul::ResponseSpectrum(t, ag, T, 0.05, 1); });
    double sink = 0;
    const double newmark = time([&] {
        for (double period : T) {
            const double w = 2 * M_PI / period, z = 0.05, h = t[1] - t[0];
            const double keff = 4 / (h * h) + 4 * z * w / h + w * w;
            double u = 0, v = 0, a = -ag[0], top = 0;
            for (size_t i = 1; i < t.size(); ++i) {
                const double u1 =
                    (-ag[i] + 4 / (h * h) * u + 4 / h * v + a + 2 * z * w * (2 / h * u + v)) / keff;
                const double a1 = 4 / (h * h) * (u1 - u) - 4 / h * v - a;
                v += h / 2 * (a + a1);
                u = u1;
                a = a1;
                top = std::max(top, std::fabs(u));
            }
            sink += top;
        }
    });
    std::printf("spectrum.samples: %d\nspectrum.periods: %d\n", samples, periods);
    std::printf("spectrum.time: %.3f s\n", threaded);
    std::printf("spectrum.time_one_thread: %.3f s\n", single);
    std::printf("spectrum.newmark_one_thread: %.3f s\n", newmark);
    std::printf("spectrum.ratio_to_newmark: %.3f\n", single / newmark);
    if (sink < 0) std::printf("%f\n", sink);
}

// ---- The module program, on one process or through mpirun ----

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

// What one run of the program did, from its log and its status file.
struct ProgramRun {
    int code = -1;
    std::string message, solver;
    double wall = 0, read = 0, assemble = 0, order = 0, factorise = 0, solve = 0, write = 0;
    long equations = 0, iterations = 0;
    double residual = 0;
    double cpu = 0;           // processor time of all its processes
    double peakMB = 0;        // resident memory of all its processes together, at its highest
    double peakProcessMB = 0; // of its largest process
    std::string shares;       // each process's elements and nodes, own+ghosts (its share of the model)
    std::string partition;    // how the shares were chosen, its time and the nodes on the parts' borders
    double writerMB = -1;     // rank 0's peak once it has written the results
    // The module's own figures: its matrix's element matrices and addition
    // against writing its values once, and per process its peak resident
    // memory and processor time up to the solution.
    double matrixElements = -1, writeOnce = -1;
    std::vector<double> processMB, processCpu;
    double load = 0;         // one-minute load average as the run started
    bool overBudget = false; // stopped: its processes together passed the memory budget
    // Assembly, set-up (ordering and factor, or the preconditioner) and the
    // solutions: the work the solver choice and the processes change.
    double Compute() const { return assemble + order + factorise + solve; }
};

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
            run.residual = std::max(run.residual, After(line, "relative residual "));
        }
    }
}

// Runs the module program on the model with the solver choice, on
// `processes` processes (through mpirun when more than one), with
// `petscOptions` in PETSC_OPTIONS; prints its figures under `name`.
ProgramRun RunProgram(const std::string& name, const std::string& modelText, int solver, int processes,
                      const std::string& dir, const std::string& petscOptions = "") {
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
// the stages, and the ratios the scaling goals name.
void DistributedScaling(const std::string& name, const std::string& text, const std::vector<int>& processes,
                        const std::string& dir) {
    ProgramRun one;
    for (int n : processes) {
        const ProgramRun r = RunProgram(name + "_np" + std::to_string(n), text, 3, n, dir);
        if (n == 1) one = r;
        if (n == 1 || one.code != 0 || r.code != 0) continue;
        const double largest = *std::max_element(r.processMB.begin(), r.processMB.end());
        const double slowest = *std::max_element(r.processCpu.begin(), r.processCpu.end());
        const char* m = name.c_str();
        std::printf("%s.memory_largest_process_np%d_over_np1: %.3f\n", m, n,
                    largest / std::max(one.processMB.empty() ? 0.0 : one.processMB[0], 1e-9));
        std::printf("%s.speedup_1_to_%d_compute: %.3f (load average %.2f)\n", m, n,
                    one.Compute() / std::max(r.Compute(), 1e-9), r.load);
        std::printf("%s.speedup_1_to_%d_work_per_process: %.3f\n", m, n,
                    (one.processCpu.empty() ? 0.0 : one.processCpu[0]) / std::max(slowest, 1e-9));
    }
}

} // namespace

int main(int argc, char** argv) {
    // As the module does: BLAS threads for the idle cores, passive OpenMP waiting.
    modul::RestartWithRunEnvironment(argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    bool small = false, ccx = false, frames = true;
    double memoryMB = 8000;
    int ccxLimit = 900; // seconds CalculiX may take on the nonlinear frame
    int ccxFrame = 0;   // > 0: nodes across of the first frame CalculiX is given
    std::vector<int> processes = {1, 2, 4, 8};
    int plateSize = 0, blockSize = 0; // of iterative_full; -1 leaves one out
    int frameSize = 0;
    for (int k = 1; k < argc; ++k) {
        if (!std::strcmp(argv[k], "--small")) small = true;
        if (!std::strcmp(argv[k], "--ccx")) ccx = ccxref::Available();
        if (!std::strcmp(argv[k], "--surfaces")) frames = false;
        if (!std::strcmp(argv[k], "--only") && k + 1 < argc) only.emplace_back(argv[++k]);
        if (!std::strcmp(argv[k], "--memory-mb") && k + 1 < argc) memoryMB = std::atof(argv[++k]);
        if (!std::strcmp(argv[k], "--ccx-limit") && k + 1 < argc) ccxLimit = std::atoi(argv[++k]);
        if (!std::strcmp(argv[k], "--ccx-frame") && k + 1 < argc) ccxFrame = std::atoi(argv[++k]);
        if (!std::strcmp(argv[k], "--plate") && k + 1 < argc) plateSize = std::atoi(argv[++k]);
        if (!std::strcmp(argv[k], "--block") && k + 1 < argc) blockSize = std::atoi(argv[++k]);
        if (!std::strcmp(argv[k], "--frame") && k + 1 < argc) frameSize = std::atoi(argv[++k]);
        if (!std::strcmp(argv[k], "--keep")) keepFiles = true;
        if (!std::strcmp(argv[k], "--petsc") && k + 1 < argc) extraChoices.emplace_back(argv[++k]);
        if (!std::strcmp(argv[k], "--models") && k + 1 < argc) modelsWanted = argv[++k];
        if (!std::strcmp(argv[k], "--processes") && k + 1 < argc) {
            processes.clear();
            for (const char* p = argv[++k]; *p;) {
                processes.push_back(std::max(1, std::atoi(p)));
                while (*p && *p != ',')
                    ++p;
                if (*p == ',') ++p;
            }
        }
    }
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
            if (Named("distributed")) DistributedScaling(name, text, processes, dir);
        }
    }
    if (frames && Wanted("frame2d_statics")) {
        const testziv::Model frame2d = small ? GridFrame(183, 183, 1, true) : GridFrame(578, 577, 1, true);
        RunCase("frame2d_statics", frame2d, Run::Statics, ccx, dir);
    }
    // 183 x 183 nodes x 3 freedoms: about 100,000 freedoms.
    if (frames && Wanted("frame2d_newmark"))
        NewmarkCase(small ? GridFrame(58, 58, 1, true) : GridFrame(183, 183, 1, true), ccx, dir);
    if (Wanted("spectrum")) SpectrumCase(small);
    if (frames && Wanted("nonlinear")) NonlinearCase(small, ccxLimit, ccxFrame, dir);
    if (frames && Wanted("nonlinear_dynamics")) NonlinearDynamicsCase(small, ccx, dir);
    if (frames && Wanted("plastic")) PlasticCase(small, ccxLimit, dir);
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
