#pragma once
// What the cases of the solver benchmark share: the module's parameter
// files, the models they run (grid frames, plates, blocks), the choice of
// cases and the memory budget from the command line, and the runs of the
// module program with their figures read from its log. Each case is a file
// of its own beside main.cpp.

#include "../../tests/modul264/wyn_reader.h"
#include "../../tests/modul264/ziv_builder.h"
#include "../calculix_input.h"
#include "analyses/analysis.h"
#include "analyses/factorize.h"
#include "analyses/response_spectrum.h"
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

namespace solverbench {

double PeakResidentMB();
void Write(const std::string& path, const std::string& text);

// The run: statics, the ten lowest modes, or Newmark over 1,000 steps of
// 1 ms with every 100th written.
enum class Run { Statics, Modes, Newmark, Nonlinear, NonlinearNewmark, NonlinearEveryStep };

// The parameter file's text: the two paths, integers 1..16, reals 1..7.
std::string ParameterText(const std::string& in, const std::string& out, const long (&i)[17],
                          const double (&r)[8]);
std::string Parameters(const std::string& in, const std::string& out, Run run);

// A rectangular grid frame of nx x ny x nz nodes, bars along every grid
// line, fixed at z = 0 (3D) or at y = 0 in the X-Y plane (2D, nz = 1).
testziv::Model GridFrame(int nx, int ny, int nz, bool plane);
// A square plate of n x n QU-SHELL elements, 10 m across, clamped around
// its edge, under a pressure given as nodal loads.
testziv::Model Plate(int n);
// A block of n x n x n BOD-8w elements, 1 m across, fixed at its base, under
// a load on its top face.
testziv::Model Block(int n);

// The cases named with --only (all of the default ones when none is).
extern std::vector<std::string> only;
// Further PETSc options measured by the case "preconditioners" (--petsc),
// each a choice of its own, and the models its cases take (--models).
extern std::vector<std::string> extraChoices;
extern std::string modelsWanted;
// The memory all processes of one run of the module program may take together.
extern double memoryBudgetMB;
// --keep: the runs' input, parameter, results and log files are left in the
// run folder (printed), to profile the module program on its own.
extern bool keepFiles;

// The part of the memory budget the factor may take: the stiffness and mass
// matrices, the model and its text, and the eigenvectors take the rest.
constexpr double FactorShare = 0.55;

bool Named(const std::string& name);
bool Wanted(const std::string& name);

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
testziv::Model FittedFrame3d(bool small, double memoryMB);

// A grid frame's top corner opposite the origin: of the nodes not held in
// every direction, the one farthest along (1, 1, 1). Nodes added after the
// grid (the orientation nodes, the far ends of support springs) are held,
// and so never taken.
int TipNode(const testziv::Model& model);

// The load average of the machine (1, 5 and 15 minutes).
std::string LoadAverage();

// Linear statics or the ten lowest modes of a model by the module's library,
// with CalculiX beside it when asked: prints each stage's time.
modul::RunTimes RunCase(const std::string& name, const testziv::Model& model, Run run, bool ccx,
                        const std::string& dir, std::array<double, 3>* tipOut = nullptr,
                        testwyn::Results* resultsOut = nullptr);
void NewmarkCase(const testziv::Model& frame, bool ccx, const std::string& dir);

// CalculiX's beams a bar of the nonlinear frame. CalculiX expands each B31
// into one brick across the section, whose bending converges slowly along
// the bar: on a frame of this family (columns and beams in double
// curvature) 4 B31 a bar sway 10.7 % short of the slender-beam answer, 8
// 3.6 %, 16 1.3 %, 32 0.5 %; a single column under a tip load, 4 B31 1.7 %,
// 16 0.04 %. Only with 32 is the comparison within its 1 %.
constexpr int CalculixBarParts = 32;
ccxref::Options CalculixFrameSections(const testziv::Model& m, double side);
void NonlinearCase(bool small, int ccxLimit, int ccxFrame, const std::string& dir);
void PushoverCase(bool small, const std::string& dir);
void PortalCase(const std::string& dir);
// The one-process assemblies of the plate of n x n shells.
void AssemblyCase(int n);
void NonlinearDynamicsCase(bool small, bool ccx, const std::string& dir);
void PlasticCase(bool small, int ccxLimit, const std::string& dir);
// The plane-stress cantilever of nx x ny QU-PSN, then of 2 nx x 2 ny, by
// von Mises, Tresca and Coulomb-Mohr: processor times and their ratios to
// von Mises on each mesh.
void PlasticCriteriaCase(int nx, int ny, const std::string& dir);
// The cantilever of 70 x 14 and of 80 x 16 QU-PSN at 0.97 of its collapse
// load in 10 to 50 steps, by Tresca and von Mises: each run's code and
// processor time, and their ratio.
void PlasticStepsCase(const std::string& dir);
void SpectrumCase(bool small);

// What one run of the program did, from its log and its status file.
struct ProgramRun {
    int code = -1;
    std::string message, solver;
    double wall = 0, read = 0, assemble = 0, order = 0, factorise = 0, solve = 0, write = 0;
    long equations = 0, iterations = 0; // iterations: of all the load schemes together
    long schemeIterations = 0;          // of the load scheme that took the most
    double residual = 0;
    double cpu = 0;           // processor time of all its processes
    double peakMB = 0;        // resident memory of all its processes together, at its highest
    double peakProcessMB = 0; // of its largest process
    std::string shares;       // each process's elements and nodes, own+ghosts (its share of the model)
    std::string partition;    // how the shares were chosen, its time and the nodes on the parts' borders
    std::string forecast;     // MUMPS's forecast of the factor's memory (and disk, out of core)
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

// Runs the module program on the model with the solver choice, on
// `processes` processes (through mpirun when more than one), with
// `petscOptions` in PETSC_OPTIONS; prints its figures under `name`.
ProgramRun RunProgram(const std::string& name, const std::string& modelText, int solver, int processes,
                      const std::string& dir, const std::string& petscOptions = "");
void PrintRatio(const std::string& name, const ProgramRun& a, const ProgramRun& b);

void IterativeCompare(const std::string& name, const std::string& text, const std::string& dir);
void IterativeFull(const std::string& name, const std::string& text, const std::vector<int>& processes,
                   const std::string& dir);
void PreconditionerCompare(const std::string& name, const std::string& text, int processes,
                           const std::string& dir);
void FrameMillion(const std::string& name, const std::string& text, int solver, const std::string& petsc,
                  const std::vector<int>& processes, const std::string& dir);
void DistributedScaling(const std::string& name, const std::string& text, const std::vector<int>& processes,
                        const std::string& dir, const std::string& petsc);

} // namespace solverbench
