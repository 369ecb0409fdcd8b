#pragma once
// Writer of the text results (".WYN"), set by set as an analysis computes
// them, so that a long dynamics run holds one step in memory, not all: the
// head (counts, run parameters, nodes, groups, element definitions, the node
// loads of every load block, the frequencies of an eigenproblem), then per
// result set its accelerations ("$3") and velocities ("$2") when the run has
// them, its displacements ("$1") and its element results, then "%%%%". The
// file is written under a temporary name and renamed into place only when
// complete and every value in it is one the program can hold.

#include "base/model.h"
#include "base/run_parameters.h"
#include "elements/elements.h"
#include "io/value_range.h"
#include "solvers/assembly.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace modul {

// The results of one element, when the caller has them already (the
// committed states of a nonlinear analysis).
using ElementResultsSource = std::function<void(int element, PointResults& r)>;

// The results of element `e` (through the element object the map holds)
// from the solution `x` over map's equations: what one process and each
// process of a shared run write for it. `u` is working room.
void LinearElementResults(const FreedomMap& map, int e, const double* x, const LoadCase& lc,
                          Eigen::VectorXd& u, PointResults& r);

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

// A load block's node loads: scheme s's own times factor, or the sum of
// several schemes' each times its factor (zeros when none acts). The
// schemes must outlive the head.
std::function<void(int node, double* v)> SchemeLoads(const LoadScheme& s, double factor = 1.0);
std::function<void(int node, double* v)>
SchemeLoads(std::vector<std::pair<const LoadScheme*, double>> acting);

class ResultsWriter {
  public:
    ResultsWriter(std::string path, const Model& m, const RunParameters& p);
    ~ResultsWriter();
    // Refuses (code 9) results of this many sets and load blocks that the
    // free disk space cannot hold; called before the computation starts.
    void CheckDiskSpace(long long sets, long long loadBlocks, bool motion) const;
    // The name the results are written under until Finish.
    const std::string& TemporaryPath() const;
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
// The same from the counts: `elementBytes` the sum of ForecastElementBytes
// over the elements.
double ForecastElementBytes(int type);
double ForecastResultsBytes(long long nodes, long long elements, long long groups, double elementBytes,
                            long long sets, long long loadBlocks, bool motion);
// Refuses (code 9) results of `need` bytes the free disk space at `path`
// cannot hold.
void CheckResultsSpace(const std::string& path, double need);

// The free disk space the writer takes as given, in bytes; 0 (the start)
// takes what the file system of the results reports.
void SetDiskSpaceLimit(double bytes);

// The pieces of the file as the writer above writes them, for the writer of
// results that no process holds whole (distributed_results.h). The Append
// functions add whole lines ("\r\n" ended) to a text; the Write functions
// write one item's lines at p, which has the room given, and return their
// end. A value the program cannot hold is noted in `bad` at its place in
// the file: the section (counted in the order written) and the item in it.
struct ResultsCounts {
    long long nodes = 0, equations = 0, sets = 0, unusedNodes = 0, typesPresent = 0, groups = 0, elements = 0,
              materials = 0, loadBlocks = 0;
};
// Lines 1 to 51 (the title, the counts, the run parameters) and the head of
// the nodes.
void AppendResultsTop(std::string& b, const char* title, const ResultsCounts& c, const RunParameters& p);
constexpr size_t NodeLineRoom = 128;
// A node's line of the head: its number, codes 0 (fixed) or 1 (free) from
// its six freedom codes (1 fixed), its coordinates.
char* WriteNodeLine(char* p, int n, const uint8_t* dofCode, const double* xyz);
void AppendGroups(std::string& b, const std::vector<std::string>& names);
// The head of the elements of a type, `count` of them.
void AppendElementsHead(std::string& b, int type, long long count);
size_t ElementLineRoom(int listLength, size_t groupsLength);
// An element's definition: `nodes` its first listLength node numbers.
char* WriteElementLine(char* p, int e, const ElementRecord& el, const int32_t* nodes, int listLength,
                       const std::string& groups);
void AppendLoadsHead(std::string& b);
void AppendLoadBlockHead(std::string& b, const ResultsHead::LoadBlock& block);
constexpr size_t NodeValuesRoom = 160;
// A node's six values (loads, displacements...), item 6 (n - 1) + k of
// the section; `what` names them in a refusal.
char* WriteNodeValues(char* p, int n, const double* v, BadValue& bad, int section, const std::string& whatPl,
                      const std::string& whatEn);
enum class NodeSet { Accelerations, Velocities, Displacements };
// The head of a set's node values (set 0-based).
void AppendNodeSetHead(std::string& b, NodeSet kind, long long set);
// The head of the element results of a type, `count` of them.
void AppendResultsHead(std::string& b, int type, long long count);
size_t ElementResultsRoom(const PointResults& r);
// Element e's results in set `set` (0-based), items 1024 `item` + 64 point +
// column of the section: `item` orders the elements of the section.
char* WriteElementResults(char* p, int e, const PointResults& r, long long set, BadValue& bad, int section,
                          size_t item);
void AppendResultsEnd(std::string& b);

} // namespace modul
