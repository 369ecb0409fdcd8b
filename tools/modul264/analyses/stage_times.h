#pragma once
// What a run records of its stages for the log, the status file and the
// benchmarks: the times of its stages and the steps it accepted without
// converging.

#include <array>
#include <string>
#include <vector>

namespace modul {

// The steps of a nonlinear run that did not converge and were accepted
// (i6 > 0): how many, the first (its scheme, step and λ, or its step and
// time, in both languages) and the largest residual among them. A run that
// has any ends with code 0 but with a warning naming them, never "Analysis
// OK".
struct UnconvergedSteps {
    long count = 0;
    std::string firstPl, firstEn;
    double largest = 0;
    void Add(const std::string& pl, const std::string& en, double residual) {
        if (count++ == 0) firstPl = pl, firstEn = en;
        if (!(residual <= largest)) largest = residual; // a residual that is no number is the largest
    }
};

// Added to the name of a result set whose state holds a step accepted
// without converging (the results file is in Windows-1250: plain letters).
inline constexpr const char* UnconvergedMark = "  NIEZBIEZNY / NOT CONVERGED";

// Stage times in seconds, for the log and the benchmark.
struct StageTimes {
    double assemble = 0, order = 0, factorize = 0, solve = 0;
    std::string ordering; // the fill-reducing ordering chosen
    double flops = 0;     // of the factorisation
    double factorBytes = 0;
    long equations = 0;
    long steps = 0;                  // time steps of a dynamics run; solve is their time
    std::vector<int> stepIterations; // equilibrium iterations of each load or Newmark step
    UnconvergedSteps unconverged;
    // Other reasons a run that wrote its results is no plain success (an
    // energy balance far off), each its status line's text in Polish and
    // English: the run ends with code 0 and these instead of "Analysis OK".
    std::vector<std::array<std::string, 2>> warnings;
};

} // namespace modul
