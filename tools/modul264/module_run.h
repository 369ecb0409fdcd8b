#pragma once
// One run of the module: reads the parameter file and the solver input,
// computes, writes the text results, and as its last act the status file
// "error.tmp" (code and message) in the results file's folder.

#include <string>
#include <vector>

namespace modul {

struct RunOutcome {
    int code = 0;
    std::string message;
    std::string statusPath; // where "error.tmp" was written
};

// Stage times of the last run, for the benchmark.
struct RunTimes {
    double read = 0, assemble = 0, order = 0, factorize = 0, solve = 0, write = 0, total = 0;
    // Processor time (all threads, user and system) of reading, of
    // everything from assembly to the solution, of writing, and in all: on
    // a busy machine these show the work better than the clock does.
    double readCpu = 0, computeCpu = 0, writeCpu = 0, totalCpu = 0;
    double flops = 0;
    long steps = 0;                  // time steps of a dynamics run (solve is their time)
    std::vector<int> stepIterations; // equilibrium iterations of each load or Newmark step
    std::string ordering;
    double factorBytes = 0;
    long equations = 0;
};

RunOutcome RunModule(const std::string& parameterPath, RunTimes* times = nullptr, bool quiet = false);

} // namespace modul
