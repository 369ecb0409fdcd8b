#pragma once
// The computation module's text results (".WYN"): a reader that checks the
// whole layout before anything is taken from it. One pass over the text finds
// the section markers; the sections are then read from their places, so the
// order in which the module prints them does not matter.
//
// Every count, number, node and element reference is checked; anything that
// does not fit is refused with the line number and what was wrong, in Polish
// and in English. Nothing is written anywhere by this reader.

#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/point3d.h"
#include "core/set_of_byte.h"

namespace kelta {

constexpr int ResultPoints = 8;
constexpr int ResultComponents = 18;
constexpr int NodeValueRecordSize = 24;
constexpr int ElementResultRecordSize = 1344;
// Type 22 elements split into nine quadrilaterals of four nodes each.
constexpr int SubElementsPerType22 = 8;
constexpr int SubNodesPerType22 = 36;

// A callable handed down for the length of one call, without a copy or an
// allocation: the set readers call it once for every element of a set.
template <class Signature>
class CallbackRef;
template <class R, class... Args>
class CallbackRef<R(Args...)> {
  public:
    CallbackRef() = default;
    CallbackRef(std::nullptr_t) {}
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, CallbackRef> &&
                                                std::is_invocable_r_v<R, F&, Args...>>>
    CallbackRef(F&& f)
        : object_(const_cast<void*>(static_cast<const void*>(std::addressof(f)))),
          call_([](void* o, Args... a) -> R {
              return (*static_cast<std::remove_reference_t<F>*>(o))(std::forward<Args>(a)...);
          }) {}
    R operator()(Args... a) const { return call_(object_, std::forward<Args>(a)...); }
    explicit operator bool() const { return call_ != nullptr; }

  private:
    void* object_ = nullptr;
    R (*call_)(void*, Args...) = nullptr;
};

// One element's values of one result set, as the binary results file keeps
// them: displacements 8 x 6, stresses 8 x 18 and strains 8 x 18, point-major.
struct ElementResultRecord {
    std::array<float, ResultPoints * 6> Displacements{};
    std::array<float, ResultPoints * ResultComponents> Stresses{};
    std::array<float, ResultPoints * ResultComponents> Strains{};

    // Component k (1..18) at point p (1..8).
    float& Stress(int p, int k) { return Stresses[size_t((p - 1) * ResultComponents + k - 1)]; }
    float& Strain(int p, int k) { return Strains[size_t((p - 1) * ResultComponents + k - 1)]; }
    float& Displacement(int p, int d) { return Displacements[size_t((p - 1) * 6 + d - 1)]; }
    void Clear() { *this = ElementResultRecord(); }
};

// A refused text results file: the 1-based line (0 when the file as a whole
// is at fault) and what was wrong.
class TextResultsError : public std::runtime_error {
  public:
    TextResultsError(long long line, QString pl, QString en)
        : std::runtime_error(en.toStdString()), Line(line), WhatPl(std::move(pl)), WhatEn(std::move(en)) {}
    long long Line;
    QString WhatPl, WhatEn;
    // "wiersz 12: ..." / "line 12: ..." in the given language.
    QString Describe(int language) const;
};

struct TextNode {
    std::array<uint8_t, 6> Codes{}; // 0 support, 1 free; X, Y, Z, rotX, rotY, rotZ
    TPoint3D Position;
};

struct TextElement {
    int32_t Type = 0;
    int32_t Attribute = 0;
    int32_t MaterialWord = 0;
    int32_t BlockWord = 0;
    std::array<int32_t, 8> Nodes{};
    float Thickness = 0;
    SetofByte Groups; // from the "#" marks; group 0 included
};

struct TextResultsHead {
    int32_t Format = 0;
    std::array<int32_t, 11> Counts{}; // lines 18 to 28
    std::array<int32_t, 16> RunIntegers{};
    std::array<float, 7> RunReals{};

    int32_t NN() const { return Counts[0]; }
    int32_t UnusedNodes() const { return Counts[3]; }
    int32_t TypesPresent() const { return Counts[4]; }
    int32_t GroupCount() const { return Counts[5]; }
    int32_t NE() const { return Counts[6]; }
    int32_t MaterialCount() const { return Counts[7]; }
    int32_t NLS() const { return Counts[8]; }

    std::vector<TextNode> Nodes;       // nodes 1..NN at [0..NN-1]
    std::vector<QString> GroupNames;   // groups 1..group count at [0..]
    std::vector<TextElement> Elements; // elements 1..NE at [0..NE-1]
    std::vector<int> TypeOrder;        // the types in the order of their blocks

    int32_t Sets = 0;         // displacement sets, the result-set count S
    int32_t VelocitySets = 0;
    int32_t AccelerationSets = 0;
    int32_t LoadSets = 0;     // NLS, or 0 without a load section
    // Names and categories of every result set (S entries, never capped).
    std::vector<QString> SetNames;
    std::vector<uint8_t> SetCategories;

    int32_t Type22Elements = 0;
    // Counts with the sub-nodes and sub-elements of type 22.
    int32_t NNs() const { return NN() + SubNodesPerType22 * Type22Elements; }
    int32_t NEs() const { return NE() + SubElementsPerType22 * Type22Elements; }

    bool Eigenproblem() const { return RunIntegers[0] == 1 && RunIntegers[1] == 0; }
    bool Spectral() const { return RunIntegers[0] == 2; }
    bool BarsOnly() const; // every element of types 1, 2, 18 and 19
};

// The values of one type 22 sub-node in a set.
struct SubNodeValues {
    TPoint3D Position;
    std::array<float, 6> Values{}; // Ux, Uy, Uz, 0, 0, 0
};

// Node families of the node value sets.
enum class NodeFamily { Displacements = 1, Velocities = 2, Accelerations = 3 };

// What the reader tells the memory that holds the text while it goes
// through it in windows: [from, from + n) is read next, or has been read and
// may go. Either may be left empty (a text held in memory whole).
struct TextPaging {
    std::function<void(size_t from, size_t n)> Ahead, Behind;
};

// Reader over the whole text of a ".WYN" (kept by the caller while in use).
// No line of the text may be longer than MaxResultsLineLength and no token
// longer than MaxResultsTokenLength, so that a damaged file is refused
// after a bounded read whatever its size.
constexpr size_t MaxResultsLineLength = size_t(1) << 20;
constexpr size_t MaxResultsTokenLength = 4096;
class TextResultsReader {
  public:
    TextResultsReader(const char* data, size_t size, TextPaging paging = {});
    ~TextResultsReader();

    // The format number at the start of line 1; throws when there is none.
    static int32_t FormatNumber(const char* data, size_t size);

    // Finds every section and reads and checks the head; throws
    // TextResultsError. Must run before the set readers.
    const TextResultsHead& ReadHead();

    // Set k (0-based) of a node family: NN x 6 values into out.
    void ReadNodeSet(NodeFamily family, int k, float* out) const;
    // Load scheme k (0-based): NN x 6 values into out.
    void ReadLoadSet(int k, float* out) const;
    // Element results of set k (0-based): element(e, record) for each element
    // 1..NE in the order the file gives them and for each sub-element
    // NE + 1..NE'; subNode(n, values) for each sub-node NN + 1..NN'.
    void ReadElementSet(int k, CallbackRef<void(int, const ElementResultRecord&)> element,
                        CallbackRef<void(int, const SubNodeValues&)> subNode) const;

    // The model's time unit ("ms", "s", "min"), in which the module's
    // periods and frequencies are counted: the eigenproblem's set names say
    // "Hz" and "s" in seconds, "1/ms" and "ms" in milliseconds. Seconds
    // until it is set.
    void SetTimeUnit(const QString& unit) { timeUnit_ = unit; }

    // Lines 1 to 51 alone: the format number, the counts and the run's
    // integers and reals; throws TextResultsError. Enough to tell the kind
    // of analysis without reading the rest of the file.
    const TextResultsHead& ReadRunHead();

    // Scans the whole file (one pass) for what the checks need; ReadHead does it.
    struct Markers;

  private:
    // The steps of ReadHead, in the order it takes them.
    size_t ReadCountsAndRunValues();
    void FindMarkers(size_t bodyStart, int groupCount);
    void CheckCounts();
    void ReadNodes();
    void ReadGroupNames(int groupCount);
    void ReadElementDefinitions(int groupCount);
    void CountSets();
    void ReadSchemeNames();
    void CheckResultBlocks() const;

    const char* data_;
    size_t size_;
    TextPaging paging_;
    TextResultsHead head_;
    std::unique_ptr<Markers> markers_;
    QString timeUnit_ = QStringLiteral("s");
};

// A real as the computation module prints it ("-1.2345678E+0003", "0.5",
// "3", a leading "+" allowed): false for anything else, for infinities and
// not-a-number, and for values beyond single precision.
bool ParseResultReal(std::string_view text, float& out);
// An integer of the text results (a leading "+" allowed).
bool ParseResultInt(std::string_view text, long long& out);

// How many values follow the point number in a point entry of the type, and
// where they go (the shared table of the element families).
int PointValueCount(int type);
// Stores the values of one point entry (after its number) at point p.
void StorePointEntry(int type, int p, const float* values, float shellModulus, ElementResultRecord& r);

} // namespace kelta
