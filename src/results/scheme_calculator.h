#pragma once
// The calculator of load schemes: superposition, extremes, combinations and
// envelopes of the result schemes held in the open results file. A page's run
// reads the schemes it needs block by block (one block of element records of
// every scheme taking part at a time), writes the new scheme's element
// records after the file's last set, leaves the new node values and loads in
// the mesh records, and ends with the append step, which rewrites the file
// with the new scheme and enters it in the store's tables.
//
// A refusal (a bad factor, nothing ticked, a bad exclusion cell, too many
// schemes) changes nothing. A failed read or write cuts the file back to its
// size before the run, loads the spin's scheme again and leaves the store's
// tables as they were.
//
// Bar results are compared and summed as true values (bar_sign.h): the
// stored value at point 2 is the negated true value.

#include <QString>
#include <QStringList>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "analysis/binary_results.h"
#include "core/neighbours.h"
#include "core/set_of_byte.h"

namespace kelta {

class ModelStore;
class ResultsFile;
struct ResultViewState;

constexpr int ResultComponentCount = 18;
// The combination page's component "ALL" (item 18 of its list, 19 as a component).
constexpr int AllComponents = 19;
// At most this many schemes enter the subsets of one search (2^16 subsets).
constexpr int MostSubsetSchemes = 16;

// "Nx", "Ny", ..., "mzz": component k (1..18) in ResultComponent order; "ALL" for 19.
QString ComponentName(int k);
// The mode items of the extremes page ("MAX", "MIN", "Abs MAX", "Abs MIN")
// and of the combination page ("MAX +", "MAX --", "Abs MAX").
QString ExtremeModeName(int mode);
QString CombinationModeName(int mode);

// Whether a scheme is ticked for the envelope when the page opens: a scheme
// of a category, unless it is a combination result appended by the
// combination page (its name ends in the mode and the component, as
// "#KOMB  MAX +  (Nx)"), which holds the loads of its own schemes again and
// enters an envelope only when the user ticks it.
bool EnvelopeTicksByItself(const QString& name, uint8_t category);

// A factor text of the calculator parsed as the program's windows take
// numbers: the decimal comma ("1,35"); a point, a group separator or anything
// else is refused.
bool ParseFactor(const QString& text, float& value);

// What a page's run ended with.
struct CalculatorOutcome {
    // NoEnvelopeCategory: schemes were ticked, but none is of a category the
    // envelope combines.
    enum Kind : uint8_t {
        Appended,
        Message,
        TooManySchemes,
        SchemeTableFull,
        FileFailed,
        NoEnvelopeCategory
    };
    Kind What = Appended;
    int Code = 0;   // Message: the catalogue's number (13, 14, 15 or 16)
    int Row = 0;    // the cell to select: its row (= scheme number), 0 none
    int Column = 0; // 0 the first factor editor (γ, the multipliers), 1 the second (ψ)
    // Message 13: why no scheme was chosen, said on a line below it.
    enum Why : uint8_t {
        NoReason,
        NothingTicked,       // no row of the page's list is ticked
        NoCategorisedScheme, // envelope: every scheme is of the category "Other"
        NoCategorisedTicked  // envelope: schemes of categories exist, none is ticked
    };
    Why Reason = NoReason;
    ResultsProblem Problem; // FileFailed: the file's problem
    QStringList Names;      // Appended: the new schemes' full names (stored cut to 80 characters)
    // NoEnvelopeCategory and NoCategorisedScheme: the schemes of the category
    // "Other" that were ticked (or, with none ticked, all of them), each as
    // its number and name; the texts name them.
    QStringList Uncategorised;
    bool Done() const { return What == Appended; }
    // The text of TooManySchemes, SchemeTableFull, FileFailed and
    // NoEnvelopeCategory.
    QString Text(int language) const;
    // The line below message 13 (empty without a reason).
    QString ReasonText(int language) const;
};

// What a run works on.
struct CalculatorRun {
    ModelStore& Store;
    ResultsFile& File;
    ResultViewState& View; // "s"/"e", "Coor" and the scheme spin
    Uses<SolidViewServices> Links;
    // Writes n bytes of new element records at pos of the open file; the
    // file's own write when empty (tests put a failing one in its place).
    std::function<bool(int64_t pos, const uint8_t* data, int64_t n)> WriteRecords;
};

// --- the pages ----------------------------------------------------------------
// Row i of every list (0-based) belongs to scheme i + 1; missing rows are
// unticked.

struct SuperpositionInput {
    QString Name = QStringLiteral("#SUPER");
    std::vector<uint8_t> Ticked;
    QStringList Gamma, Psi; // the factor texts as typed
};
// Node values, loads and element records: the sum of γ ψ times each ticked
// scheme. Refusals: a bad γ or ψ of a ticked row (message 15, that cell),
// nothing ticked (13).
CalculatorOutcome Superpose(CalculatorRun& run, const SuperpositionInput& in);

struct ExtremesInput {
    QString Name = QStringLiteral("#EXTR");
    std::vector<uint8_t> Ticked;
    QStringList Multipliers;
    int Mode = 0;      // 0 MAX, 1 MIN, 2 Abs MAX, 3 Abs MIN
    int Component = 1; // 1..18
};
// Node components searched one by one; element points copied whole from the
// scheme whose chosen component wins there. Refusals: a bad multiplier of a
// ticked row (16, that cell), nothing ticked (13).
CalculatorOutcome SearchExtremes(CalculatorRun& run, const ExtremesInput& in);

using ExclusionGrid = std::array<std::array<QString, 10>, 32>; // 32 rows of 10 cells

struct CombinationInput {
    QString Name = QStringLiteral("#KOMB");
    std::vector<uint8_t> Ticked, Fixed;
    int Mode = 0;                  // 0 "MAX +", 1 "MAX --", 2 "Abs MAX"
    int Component = AllComponents; // 1..18 or AllComponents
    ExclusionGrid Grid;
};
// The extreme over the admissible combinations F + A of the ticked schemes.
// Refusals: nothing ticked (13), a bad exclusion cell (14), more than 16
// unfixed schemes.
CalculatorOutcome CombineSchemes(CalculatorRun& run, const CombinationInput& in);

struct EnvelopeInput {
    std::vector<uint8_t> Ticked;
    ExclusionGrid Grid;
    int Component = 1;           // 1..18
    bool Serviceability = false; // "Użytkowania"
    QString AxesCaption;         // the model window's axes label (Label19)
};
// Two schemes, "Obwiednia MAX ..." and "Obwiednia MIN ...". Refusals: no
// ticked scheme of categories 1 to 5 (13), a bad exclusion cell (14), more
// than 16 ticked schemes in one category.
CalculatorOutcome EnvelopeSchemes(CalculatorRun& run, const EnvelopeInput& in);

// --- the append step ----------------------------------------------------------

struct NewScheme {
    QString Name;
    uint8_t Category = 0;
};
// The new schemes' element records end the open file already (set after
// set; sizeBefore is the file's size before the run) and their node values
// and loads are in the mesh records. Grows the result-set count, NLS and the
// highest scheme number, enters the names (cut to 80 characters) and the
// categories, and rewrites the file. On failure the file is cut back to
// sizeBefore, the store's tables stay as they were, and the file's problem
// is returned.
bool AppendSchemes(ModelStore& store, ResultsFile& file, const std::vector<NewScheme>& schemes, int64_t sizeBefore,
                   ResultsProblem& problem);

// --- exclusions and subsets ---------------------------------------------------

// Unordered pairs of schemes that never meet in one combination.
struct ExcludedPairs {
    std::vector<std::pair<int, int>> Pairs; // (smaller, larger)
    bool Excludes(int a, int b) const;
};
// Reads the exclusion grid: each row one group of mutually exclusive schemes
// (numbers 1..S, "-b" after a number the range between them, blank cells
// skipped). False on an invalid cell (message 14). Every scheme number forms
// pairs, and the table grows as needed.
bool ReadExclusionGrid(const ExclusionGrid& grid, int S, ExcludedPairs& out);

// The admissible subsets of a search in list order: the fixed schemes F
// always, the optional ones (ascending, at most 16; bit i of a mask = the
// i-th) in every combination that holds no excluded pair. Masks ascend, which
// is the order of the list built scheme by scheme (F, F+a, F+b, F+a+b, F+c,
// ...). The empty mask (F alone) comes first when withEmpty, and it is then
// in the list even when F itself holds an excluded pair (it is then alone).
class SubsetWalk {
  public:
    SubsetWalk(const std::vector<int>& fixed, const std::vector<int>& optional, const ExcludedPairs& pairs,
               bool withEmpty);
    // Visits the subsets: add(to, from, i) asks for the running sum at depth
    // `to` to become the one at depth `from` plus optional scheme i; then
    // leaf(mask, depth) finds the subset's sum at depth (0 holds F's). Each
    // subset's sum so takes one addition from an earlier one.
    template <class Add, class Leaf>
    void Walk(Add&& add, Leaf&& leaf) const {
        Step(int(optional_.size()) - 1, 0u, 0, add, leaf);
    }
    std::vector<uint32_t> Masks() const;
    int OptionalCount() const { return int(optional_.size()); }

  private:
    template <class Add, class Leaf>
    void Step(int bit, uint32_t mask, int depth, Add& add, Leaf& leaf) const {
        if (bit < 0) {
            if (mask || withEmpty_) leaf(mask, depth);
            return;
        }
        Step(bit - 1, mask, depth, add, leaf);
        if (fixedClash_ || (fixedConflicts_ >> bit) & 1u || (conflicts_[size_t(bit)] & mask)) return;
        add(depth + 1, depth, bit);
        Step(bit - 1, mask | (1u << bit), depth + 1, add, leaf);
    }
    std::vector<int> optional_;
    std::vector<uint32_t> conflicts_; // optional i: the optional ones it excludes
    uint32_t fixedConflicts_ = 0;     // optional ones excluded with a fixed one
    bool fixedClash_ = false;         // F holds an excluded pair
    bool withEmpty_ = true;
};

// --- envelopes ----------------------------------------------------------------

// Scheme categories.
enum SchemeCategoryNumber : uint8_t {
    CategoryOther = 0,
    CategoryPermanent = 1,
    CategoryWind = 2,
    CategorySnow = 3,
    CategoryVariable = 4,
    CategoryTemperature = 5
};

// One combination of categories: the categories it holds (1 always) and the
// factor of each (category c at mnoz[c - 1], 0 outside the set). The
// permanent category takes mnoz[0] where its value is unfavourable and
// PermanentFavourable where it is favourable (below 0 in the maximum, above 0
// in the minimum).
struct Tkomb {
    SetofByte zbior;
    std::array<float, 5> mnoz{};
    float PermanentFavourable = 1.0f;
};

// The combinations of EN 1990 over the variable categories present (2 wind,
// 3 snow, 4 variable, 5 temperature): for every subset A one row of
// expression 6.10a (γG, and ψ0 γQ for each of A), and for every non-empty A
// and every leading L in A one row of 6.10b (ξ γG, γQ for L, ψ0 γQ for the
// others); ψ0 of Table A1.1 (wind 0.6, snow 0.5, imposed 0.7, temperature
// 0.6), ξ = 0.85. Ultimate: γG 1.35, γQ 1.5; serviceability: all partial
// factors and ξ 1. Rows of 6.10a first (subsets in ascending order), then
// those of 6.10b.
std::vector<Tkomb> EnvelopeCombinations(bool serviceability, const SetofByte& presentVariables);

// The point comparison of an envelope on the compared component: true when
// the candidate takes the running value's place (maximum, MaxMin 0: larger;
// minimum, 1: smaller or not comparable). Equal values keep the running one.
// The winning point is then taken whole (its 18 values).
inline bool MaxMinObw(float running, float candidate, int MaxMin) {
    return MaxMin == 0 ? running < candidate : (running > candidate || std::isunordered(running, candidate));
}

} // namespace kelta
