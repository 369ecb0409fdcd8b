#pragma once
// Writer of the text results (".WYN"), set by set as an analysis computes
// them, so that a long dynamics run holds one step in memory, not all: the
// head (counts, run parameters, nodes, groups, element definitions, the node
// loads of every load block, the frequencies of an eigenproblem), then per
// result set its accelerations ("$3") and velocities ("$2") when the run has
// them, its displacements ("$1") and its element results, then "%%%%". The
// file is written under a temporary name and renamed into place only when
// complete and every value in it is one the program can hold.

#include "assembly.h"
#include "elements.h"
#include "model.h"
#include "run_parameters.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace modul {

// The results of one element, when the caller has them already (computed by
// the process that owns the element).
using ElementResultsSource = std::function<void(int element, PointResults& r)>;

// What stands before the result sets.
struct ResultsHead {
    const char* title = ""; // line 2: the analysis, in both languages
    long long sets = 0;     // the result sets to come
    // The "$4" blocks, one per load scheme (or, in dynamics, per written
    // step): number, category, name and the six loads of a node.
    struct LoadBlock {
        int number = 0;
        int category = 0;
        std::string name;
        std::function<void(int node, double* v)> loads;
    };
    std::vector<LoadBlock> loads;
    std::vector<double> frequencies; // Hz, an eigenproblem's table
    bool motion = false;             // every set has velocities and accelerations
};

class ResultsWriter {
  public:
    ResultsWriter(std::string path, const Model& m, const RunParameters& p);
    ~ResultsWriter();
    // Refuses (code 9) results of this many sets and load blocks that the
    // free disk space cannot hold; called before the computation starts.
    void CheckDiskSpace(long long sets, long long loadBlocks, bool motion) const;
    // Writes the head. `map` gives the node values of the sets (none for a
    // run without sets).
    void Begin(const ResultsHead& head, const FreedomMap* map);
    // One set: the displacements over the equations, the velocities and
    // accelerations when the head says so, the element results of the
    // displacements under the load case.
    void Set(const double* x, const double* v, const double* a, const LoadCase& lc,
             const ElementResultsSource* source = nullptr);
    // Plain lines after the sets (the spectrum table).
    void Lines(const std::vector<std::string>& lines);
    // "%%%%", the check of the values (code 11 names the first the program
    // cannot hold) and the rename into place (code 9 when it fails).
    void Finish();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The size the results of `sets` sets will take, from the node and element
// counts, for the check against the free disk space.
double ForecastResultsBytes(const Model& m, long long sets, long long loadBlocks, bool motion);

// The free disk space the writer takes as given, in bytes; 0 (the start)
// takes what the file system of the results reports.
void SetDiskSpaceLimit(double bytes);

} // namespace modul
