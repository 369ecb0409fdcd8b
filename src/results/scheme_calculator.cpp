/*
 * Supplies the shared steps with which calculator runs build new result schemes out of stored
 * ones. ForEachElementBlock loads a stretch of elements for the schemes taking part, lets the
 * caller's fill compute the new records, copies them into the mesh and writes them past the old
 * end of the file. FinishRun then enters the schemes through AppendSchemes, or undoes the run
 * through FailedRun; both depend on the file size noted before the first write. The exclusion grid
 * becomes a sorted pair table, which SubsetWalk turns into bit masks so that forbidden subsets are
 * never visited. EnvelopeCombinations lists the category factors separately, without touching file
 * or store.
 */
#include "results/scheme_calculator.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

#include "core/element_types.h"
#include "core/model_store.h"
#include "results/global_axes.h"
#include "results/scheme_blocks.h"
#include "results/scheme_switch.h"

namespace kelta {

namespace {

// Case tells components apart: "Nx" is item 1 and "nx" item 13, so these names must be compared
// case-sensitively. The order is the component numbering itself, shifted by one.
const char* const ComponentNames[AllComponents] = {"Nx",    "Ny",    "Nz",    "Mx", "My", "Mz",  "SigX",
                                                   "SigY",  "SigZ",  "TauXY", "TauYZ", "TauXZ", "nx",
                                                   "ny",    "nz",    "mxx",   "myy", "mzz", "ALL"};

// About 32 MB of decoded records for all schemes of one block together.
constexpr int64_t BlockBudget = int64_t(32) << 20;

} // namespace

// Components count from 1 while the table counts from 0, so k = 1 gives "Nx" and k = 19 gives
// "ALL". A number outside 1..19 gives a null string.
QString ComponentName(int k) {
    return k >= 1 && k <= AllComponents ? QString::fromLatin1(ComponentNames[k - 1]) : QString();
}

QString ExtremeModeName(int mode) {
    static const char* const names[4] = {"MAX", "MIN", "Abs MAX", "Abs MIN"};
    return mode >= 0 && mode < 4 ? QString::fromLatin1(names[mode]) : QString();
}

QString CombinationModeName(int mode) {
    static const char* const names[3] = {"MAX +", "MAX --", "Abs MAX"};
    return mode >= 0 && mode < 3 ? QString::fromLatin1(names[mode]) : QString();
}

// The mode is searched for anywhere in the name, together with its two spaces on both sides and
// the opening bracket. "#KOMB  MAX +  (Nx)" is therefore recognised, while a scheme simply called
// "MAX +" is still ticked. Changing the spacing of appended names, or the texts of
// CombinationModeName, breaks this recognition.
bool EnvelopeTicksByItself(const QString& name, uint8_t category) {
    if (category == CategoryOther) return false;
    for (int mode = 0; mode < 3; ++mode)
        if (name.contains(QStringLiteral("  ") + CombinationModeName(mode) + QStringLiteral("  (")))
            return false;
    return true;
}

// The output is written only on success, so a caller's default survives a refused text. Blanks
// around the number are accepted.
bool ParseFactor(const QString& text, float& value) {
    // The program's windows take numbers with the decimal comma, whatever
    // the system's own settings.
    static const QLocale comma = [] {
        QLocale l(QLocale::Polish, QLocale::Poland);
        l.setNumberOptions(QLocale::RejectGroupSeparator);
        return l;
    }();
    bool ok = false;
    const float v = comma.toFloat(text.trimmed(), &ok);
    // An infinite or not-a-number factor would spread into every value it multiplies, so it is
    // refused like a misspelt one.
    if (!ok || !std::isfinite(v)) return false;
    value = v;
    return true;
}

namespace {

// The schemes without a category, on a line of their own after a text.
QString UncategorisedLine(const QStringList& schemes, int language) {
    // An empty list gives no line at all, so callers can append the result unconditionally.
    if (schemes.isEmpty()) return {};
    return (language == 1 ? QStringLiteral("\nSchemes of the type \"Other\": ")
                          : QStringLiteral("\nSchematy typu \"Inne\": ")) +
           schemes.join(QStringLiteral(", ")) + QLatin1Char('.');
}

} // namespace

// Language 1 is English and every other number gives Polish. Appended and Message have no text
// here and return an empty string.
QString CalculatorOutcome::Text(int language) const {
    switch (What) {
    case TooManySchemes:
        return language == 1 ? QStringLiteral("Too many schemes to combine: 16 at most.")
                             : QStringLiteral("Za dużo schematów do kombinacji: najwyżej 16.");
    case SchemeTableFull:
        return language == 1 ? QStringLiteral("Cannot add a scheme: 255 schemes reached.")
                             : QStringLiteral("Nie można dodać schematu: osiągnięto 255 schematów.");
    case FileFailed:
        return Problem.Text(language);
    case NoEnvelopeCategory:
        return (language == 1
                    ? QStringLiteral(
                          "No scheme chosen for the envelope: every ticked scheme is of the category "
                          "\"Other\", which the envelope leaves out. Give the schemes their categories "
                          "(Permanent, Wind, Snow, Variable, Temp) in the Type list of the scheme "
                          "bar, or on this page, and compute again.")
                    : QStringLiteral(
                          "Nie wybrano schematu do obwiedni: każdy zaznaczony schemat ma kategorię "
                          "\"Inne\", której obwiednia nie bierze. Nadaj schematom kategorie (Stałe, "
                          "Wiatr, Śnieg, Zmienne, Temp) na liście Typ paska schematów albo na tej "
                          "stronie i oblicz ponownie.")) +
               UncategorisedLine(Uncategorised, language);
    default:
        return {};
    }
}

QString CalculatorOutcome::ReasonText(int language) const {
    const bool en = language == 1;
    switch (Reason) {
    case NothingTicked:
        return en ? QStringLiteral("No row of the list is ticked: tick the schemes to take in the box before "
                                   "their numbers (or \"Select ALL\").")
                  : QStringLiteral("Żaden wiersz listy nie jest zaznaczony: zaznacz schematy do obliczenia w "
                                   "polu przed ich numerem (albo \"Wybierz wszystkie\").");
    case NoCategorisedScheme:
        return (en ? QStringLiteral("Every scheme is of the type \"Other\", which the envelope leaves out: give "
                                    "the schemes their types (Permanent, Wind, Snow, Variable, Temp) in the "
                                    "Type list of the scheme bar and compute again.")
                   : QStringLiteral("Każdy schemat ma typ \"Inne\", którego obwiednia nie bierze: nadaj "
                                    "schematom typy (Stałe, Wiatr, Śnieg, Zmienne, Temp) na liście Typ paska "
                                    "schematów i oblicz ponownie.")) +
               UncategorisedLine(Uncategorised, language);
    case NoCategorisedTicked:
        return en ? QStringLiteral("No scheme of the types Permanent, Wind, Snow, Variable or Temp is ticked: "
                                   "tick them in the list (or \"Select ALL\").")
                  : QStringLiteral("Nie zaznaczono żadnego schematu typu Stałe, Wiatr, Śnieg, Zmienne ani "
                                   "Temp: zaznacz je na liście (albo \"Wybierz wszystkie\").");
    default:
        return {};
    }
}

// --- blocks and records -----------------------------------------------------------

int ElementsPerBlock(int schemes) {
    // The sum is done in 64 bits, and an empty scheme list counts as one scheme to avoid dividing
    // by zero. The bounds win over the budget: with so many schemes that the quotient falls to 20,
    // a block still holds 64 elements and uses more memory than planned.
    const int64_t each = int64_t(ElementResultRecordSize) * 2 * std::max(schemes, 1);
    return int(std::clamp<int64_t>(BlockBudget / each, 64, 1024));
}

// Zero stands for both a missing mesh record and a type number outside the table, so callers need
// one test before looking anything up.
int ElementTypeOf(const ModelStore& store, int e) {
    if (!store.HasMeshRecord(e)) return 0;
    const int t = store.Mesh(e).Type;
    return IsElementType(t) ? t : 0;
}

// The clamp guarantees a count of 0..8 whatever the type table holds; an element without a usable
// type has no corners.
int ElementCorners(const ModelStore& store, int e) {
    const int t = ElementTypeOf(store, e);
    return t ? std::clamp(ElementType(t).Corners, 0, 8) : 0;
}

// The range test must come first, because it guards the table lookup after it.
bool BarType(int type) {
    return IsElementType(type) && ElementType(type).Family == 2;
}

// Values are stored by position in the scheme list, not by scheme number: with schemes {4, 9},
// index 1 holds scheme 9. After a failure some positions still hold the previous block, so the
// contents must not be used.
bool SchemeBlocks::Read(ResultsFile& file, const std::vector<int>& schemes, int first, int count) {
    values_.resize(schemes.size());
    for (size_t s = 0; s < schemes.size(); ++s) {
        if (!file.ReadElementBytes(schemes[s], first, count, bytes_)) return false;
        std::vector<float>& v = values_[s];
        v.resize(size_t(count) * RecordFloats);
        DecodeFloats(bytes_.data(), v.data(), v.size());
    }
    return true;
}

// k counts the run's new sets from 0 and first counts elements from 1. For k = 1 and first = 65
// the position is sizeBefore plus one whole element set plus 64 records. The sets thus lie end to
// end even when their blocks are written alternately.
bool NewRecords::Write(int k, int first, const std::vector<float>& records) {
    bytes_.resize(records.size() * sizeof(float));
    EncodeFloats(bytes_.data(), records.data(), records.size());
    const int64_t pos = sizeBefore_ + run_.File.Info().ElementSetBytes() * k +
                        int64_t(ElementResultRecordSize) * (first - 1);
    if (run_.WriteRecords) return run_.WriteRecords(pos, bytes_.data(), int64_t(bytes_.size()));
    return run_.File.WriteAt(pos, bytes_.data(), int64_t(bytes_.size()));
}

// Serves runs that make a single new scheme, since it writes to set 0 only. With NE = 2500 and
// 1024 elements per block, the blocks start at 1, 1025 and 2049, and the last holds 452. False
// means that part of the records may already be in the file and the mesh, so the caller has to
// undo the run.
bool ForEachElementBlock(CalculatorRun& run, const std::vector<int>& schemes, int64_t sizeBefore,
                         const BlockFill& fill) {
    const int NE = run.File.Info().NE;
    const int per = ElementsPerBlock(int(schemes.size()));
    SchemeBlocks blocks;
    NewRecords out(run, sizeBefore);
    std::vector<float> records;
    for (int first = 1; first <= NE; first += per) {
        const int count = std::min(per, NE - first + 1);
        if (!blocks.Read(run.File, schemes, first, count)) return false;
        // The buffer is reused, so it is zeroed for each block; fill may add into it, and elements
        // it skips are written as zeros.
        records.assign(size_t(count) * RecordFloats, 0.0f);
        fill(first, count, blocks, records);
        for (int i = 0; i < count; ++i) ShowNewRecord(run, first + i, records.data() + size_t(i) * RecordFloats);
        if (!out.Write(0, first, records)) return false;
    }
    return true;
}

// The larger of the two counts decides, so a store and file that disagree cannot push the new
// numbers past the limit. The number of schemes to add is passed in because one run may append
// several.
bool SchemeTableFull(const ModelStore& store, const ResultsFile& file, int added) {
    const int S = std::max<int>(file.Info().Sets, store.Counters.ResultSetCount);
    return S + added > MaxSchemeNumber;
}

// Nodes 1..NN lose both results and loads. Records NN + 1 and NN + 2 hold the minimum and maximum,
// so only their results are cleared.
void ZeroNodeValuesAndLoads(ModelStore& store, const ResultsFile& file) {
    const int NN = file.Info().NN;
    store.NodeValuesRead.clear(); // the shown vectors are set afresh
    for (int i = 1; i <= NN + 2; ++i) {
        if (!store.HasMeshRecord(i)) continue;
        store.Mesh(i).ShownResults.fill(0.0f);
        if (i <= NN) store.Mesh(i).ShownLoads.fill(0.0f);
    }
}

// Must run after the node values are final, since it derives the two extreme records from them. If
// either of those records is missing, nothing is changed.
void NodeMinimumMaximum(ModelStore& store, const ResultsFile& file) {
    const int NN = file.Info().NN;
    if (!store.HasMeshRecord(NN + 1) || !store.HasMeshRecord(NN + 2)) return;
    auto& lo = store.Mesh(NN + 1).ShownResults;
    auto& hi = store.Mesh(NN + 2).ShownResults;
    // Starting values beyond expected results let the first node replace both. Without any node
    // record they stay at 1e20 and -1e20. A not-a-number value fails both comparisons and is
    // passed over.
    lo.fill(1e20f);
    hi.fill(-1e20f);
    for (int i = 1; i <= NN; ++i) {
        if (!store.HasMeshRecord(i)) continue;
        const auto& v = store.Mesh(i).ShownResults;
        for (size_t d = 0; d < 6; ++d) {
            lo[d] = std::min(lo[d], v[d]);
            hi[d] = std::max(hi[d], v[d]);
        }
    }
}

// Keeps the mesh in step with the current view: the first 48 floats are displacements, and the 144
// taken next come from the strain or the stress part, as the view asks. The record itself is not
// altered, so the file receives the values as computed.
void ShowNewRecord(CalculatorRun& run, int e, const float* record) {
    ModelStore& store = run.Store;
    if (!store.HasMeshRecord(e)) return;
    MeshRecord& r = store.Mesh(e);
    std::copy_n(record, 48, r.PointDisplacements().begin());
    const bool strains = run.View.Palettes.Element.StrainBlock != 0;
    auto& block = r.ElementResults();
    std::copy_n(record + (strains ? StrainAt : StressAt), 144, block.begin());
    // The same block is source and target, so the axes are turned in place and only in the
    // displayed copy.
    if (run.View.Palettes.Element.Coor) SigmaToGlob(store, r.Type, e, block, block, &r.GlobalMomentShears());
}

ResultsProblem FileReadWriteProblem(const ResultsFile& file) {
    ResultsProblem p;
    p.What = ResultsProblem::File;
    const QString& path = file.Info().Path;
    p.Pl = QStringLiteral("Błąd odczytu lub zapisu zbioru wyników %1").arg(path);
    p.En = QStringLiteral("Cannot read or write the results file %1").arg(path);
    return p;
}

// The mesh may already show values of the abandoned scheme, so cutting the file is not enough: the
// scheme in the view is loaded again to overwrite them. The cut comes first, so that loading meets
// the file at its old length.
CalculatorOutcome FailedRun(CalculatorRun& run, int64_t sizeBefore, const ResultsProblem& problem) {
    run.File.Truncate(sizeBefore);
    ZmianaSchematuSilent(run.Store, run.File, run.View, run.View.Scheme, run.Links);
    CalculatorOutcome o = Refusal(CalculatorOutcome::FileFailed);
    o.Problem = problem;
    return o;
}

// Call it once all element records are written and node values and loads are in the mesh, because
// the append step stores what it finds there.
CalculatorOutcome FinishRun(CalculatorRun& run, const std::vector<NewScheme>& schemes, int64_t sizeBefore) {
    ResultsProblem problem;
    if (!AppendSchemes(run.Store, run.File, schemes, sizeBefore, problem)) return FailedRun(run, sizeBefore, problem);
    CalculatorOutcome o;
    for (const NewScheme& s : schemes) o.Names << s.Name;
    return o;
}

// --- the append step ------------------------------------------------------------

bool AppendSchemes(ModelStore& store, ResultsFile& file, const std::vector<NewScheme>& schemes, int64_t sizeBefore,
                   ResultsProblem& problem) {
    ResultsFileInfo& info = file.Info();
    const int n = int(schemes.size());
    const int S = info.Sets;
    // This refusal happens before anything is changed and leaves the problem argument untouched.
    if (n < 1 || S + n > MaxSchemeNumber) return false;
    // What the step changes, kept to put back after a failure.
    const std::vector<QString> names = info.SetNames;
    const std::vector<uint8_t> categories = info.SetCategories;
    const MeshCounters counters = store.Counters;
    const int32_t highest = store.Header.SchemeCount;
    std::vector<std::pair<QString, uint8_t>> positions;
    for (int k = 1; k <= n; ++k)
        positions.emplace_back(store.Settings.SchemeNameTable[size_t(S + k)], store.Settings.SchemeCategory[size_t(S + k)]);

    // The lists are brought to exactly S entries first; otherwise a shorter or longer list would
    // put the new names at the wrong scheme numbers.
    info.SetNames.resize(size_t(S), QStringLiteral("  "));
    info.SetCategories.resize(size_t(S), 0);
    for (int k = 1; k <= n; ++k) {
        const NewScheme& s = schemes[size_t(k - 1)];
        const QString name = s.Name.left(SchemeNameLength);
        store.Settings.SchemeNameTable[size_t(S + k)] = name;
        store.Settings.SchemeCategory[size_t(S + k)] = s.Category;
        info.SetNames.push_back(name);
        info.SetCategories.push_back(s.Category);
    }
    // The result-set count is set from the file's own number of sets, while the other two grow
    // from their present values, so neither has to equal S. All must be in place before the file
    // is rewritten from the store.
    store.Counters.ResultSetCount = S + n;
    store.Counters.NLS += n;
    store.Header.SchemeCount += n;
    if (DopiszSchematDoBin(store, file, n, problem)) return true;

    // The rewrite may fail with the file closed, and then there is nothing to cut back; the
    // store's tables are restored in either case.
    if (file.IsOpen()) {
        file.Info().SetNames = names;
        file.Info().SetCategories = categories;
        file.Truncate(sizeBefore);
    }
    store.Counters = counters;
    store.Header.SchemeCount = highest;
    for (int k = 1; k <= n; ++k) {
        store.Settings.SchemeNameTable[size_t(S + k)] = positions[size_t(k - 1)].first;
        store.Settings.SchemeCategory[size_t(S + k)] = positions[size_t(k - 1)].second;
    }
    return false;
}

// --- exclusions -------------------------------------------------------------------

bool ExcludedPairs::Excludes(int a, int b) const {
    // The pair is put in ascending order before the search, so (5, 2) finds (2, 5). The binary
    // search relies on the table being sorted, so anyone filling Pairs by hand must sort it too. A
    // scheme never excludes itself, as the grid reader stores only pairs with i < j.
    const std::pair<int, int> p = a < b ? std::pair{a, b} : std::pair{b, a};
    return std::binary_search(Pairs.begin(), Pairs.end(), p);
}

// A row "2", "-4", "7" marks 2, 3, 4 and 7 and yields six pairs. Rows are independent, so schemes
// 2 and 9 in different rows do not exclude each other. On false the output may hold pairs of
// earlier rows and must not be used.
bool ReadExclusionGrid(const ExclusionGrid& grid, int S, ExcludedPairs& out) {
    out.Pairs.clear();
    std::vector<uint8_t> in(size_t(std::max(S, 0)) + 1);
    for (const auto& row : grid) {
        std::fill(in.begin(), in.end(), 0);
        int left = 0; // the number of the cell to the left, 0 none
        for (size_t col = 0; col < row.size(); ++col) {
            const QString& text = row[col];
            if (text.isEmpty() || text == QLatin1String(" ") || text == QLatin1String("  ")) {
                // A blank cell breaks the chain: "2", blank, "-5" is refused, since the range has
                // no number directly on its left.
                left = 0;
                continue;
            }
            bool ok = false;
            const int n = text.trimmed().toInt(&ok);
            if (!ok || n == 0 || n > S) return false;
            if (n > 0) {
                in[size_t(n)] = 1;
                left = n;
                continue;
            }
            // A range from the number to its left: never in the first column,
            // never without that number.
            const int b = -n;
            if (col == 0 || b > S || left == 0) return false;
            // Ranges may run downwards, so "5", "-2" marks the same schemes as "2", "-5".
            for (int k = std::min(left, b); k <= std::max(left, b); ++k) in[size_t(k)] = 1;
            // The end of a range can start another one: "2", "-4", "-6" marks 2 to 6.
            left = b;
        }
        for (int i = 1; i <= S; ++i) {
            if (!in[size_t(i)]) continue;
            for (int j = i + 1; j <= S; ++j)
                if (in[size_t(j)]) out.Pairs.emplace_back(i, j);
        }
    }
    // Two rows can name the same pair; sorting brings the copies together for removal and gives
    // the order that Excludes needs.
    std::sort(out.Pairs.begin(), out.Pairs.end());
    out.Pairs.erase(std::unique(out.Pairs.begin(), out.Pairs.end()), out.Pairs.end());
    return true;
}

// --- subsets --------------------------------------------------------------------------

SubsetWalk::SubsetWalk(const std::vector<int>& fixed, const std::vector<int>& optional, const ExcludedPairs& pairs,
                       bool withEmpty)
    : optional_(optional), conflicts_(optional.size(), 0u), withEmpty_(withEmpty) {
    // Masks have 32 bits, and shifting by 32 or more is undefined; entries past the limit are
    // dropped.
    const size_t n = std::min<size_t>(optional.size(), 32);
    optional_.resize(n);
    conflicts_.resize(n);
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = i + 1; j < n; ++j)
            if (pairs.Excludes(optional[i], optional[j])) {
                conflicts_[i] |= 1u << j;
                conflicts_[j] |= 1u << i;
            }
        for (int f : fixed)
            if (pairs.Excludes(f, optional[i])) fixedConflicts_ |= 1u << i;
    }
    // Both loops stop at the first clash, as a later harmless pair would otherwise overwrite the
    // flag with false.
    for (size_t i = 0; i < fixed.size() && !fixedClash_; ++i)
        for (size_t j = i + 1; j < fixed.size() && !fixedClash_; ++j) fixedClash_ = pairs.Excludes(fixed[i], fixed[j]);
}

// Runs the walk with an add step that does nothing, for callers needing only the subsets. With
// optional schemes {3, 5, 8}, the pair (3, 5) excluded and the empty mask wanted, the result is 0,
// 1, 2, 4, 5, 6: masks 3 and 7 hold both bits 0 and 1.
std::vector<uint32_t> SubsetWalk::Masks() const {
    std::vector<uint32_t> masks;
    Walk([](int, int, int) {}, [&](uint32_t mask, int) { masks.push_back(mask); });
    return masks;
}

// --- envelopes ------------------------------------------------------------------------

std::vector<Tkomb> EnvelopeCombinations(bool serviceability, const SetofByte& presentVariables) {
    // ψ0 γQ of wind, snow, imposed and temperature, γQ, γG and ξ γG.
    const std::array<float, 6> psiGammaQ = serviceability ? std::array<float, 6>{0, 0, 0.6f, 0.5f, 0.7f, 0.6f}
                                                          : std::array<float, 6>{0, 0, 0.9f, 0.75f, 1.05f, 0.9f};
    const float gammaQ = serviceability ? 1.0f : 1.5f;
    const float gammaG = serviceability ? 1.0f : 1.35f;
    const float xiGammaG = serviceability ? 1.0f : 1.1475f;
    std::vector<int> present;
    for (int c = CategoryWind; c <= CategoryTemperature; ++c)
        if (presentVariables.Contains(c)) present.push_back(c);
    // At most four categories can be present, so there are at most 16 subsets. Bit i means
    // present[i], not category i.
    const uint32_t subsets = 1u << present.size();
    auto row = [&](uint32_t mask, float permanent) {
        Tkomb t;
        t.zbior.Include(CategoryPermanent);
        t.mnoz[0] = permanent;
        for (size_t i = 0; i < present.size(); ++i)
            if (mask >> i & 1u) {
                t.zbior.Include(present[i]);
                t.mnoz[size_t(present[i] - 1)] = psiGammaQ[size_t(present[i])];
            }
        return t;
    };
    std::vector<Tkomb> rows;
    for (uint32_t mask = 0; mask < subsets; ++mask) rows.push_back(row(mask, gammaG));
    // Starts at 1 because a leading load needs a non-empty subset. With wind and snow present,
    // subsets 1, 2 and 3 give 1, 1 and 2 rows, which makes 8 rows together with the four above.
    for (uint32_t mask = 1; mask < subsets; ++mask)
        for (size_t lead = 0; lead < present.size(); ++lead) {
            if (!(mask >> lead & 1u)) continue;
            Tkomb t = row(mask, xiGammaG);
            // Replaces the reduced factor that row has just set. In the ultimate case, wind
            // leading with snow gives 1.1475, 1.5, 0.75, 0, 0.
            t.mnoz[size_t(present[lead] - 1)] = gammaQ;
            rows.push_back(t);
        }
    return rows;
}

} // namespace kelta
