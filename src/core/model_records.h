#pragma once
// The records of the model store: the header, the geometric objects, the
// mesh records (node i and element i share record i), the mesh counters, the
// model settings and the property register. Files read and write them field
// by field; nothing copies their memory.

#include <QString>
#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "core/point3d.h"
#include "core/set_of_byte.h"

namespace kelta {

constexpr int ObjectListSize = 25;       // references per list of an object
constexpr int ObjectCapacityStep = 50000; // object capacity grows by this
constexpr int MeshCapacityStep = 100000;  // mesh pointer array grows by this
constexpr int RegisterSize = 256;         // entries of the property register
constexpr int RegisterCells = 11;         // text cells of one entry
constexpr int RegisterCellLength = 80;    // characters of one cell
constexpr int GroupNameLength = 20;       // characters of a group-name slot
constexpr int MeshNodesPerElement = 8;
// Records of one piece of the object table: the unit in which the undo
// history shares, compares and copies records. Small, so that a command that
// changes a few records copies little more than those (a piece is about
// 125 KB); the copies of a whole model still sit on large pages.
constexpr size_t ObjectPieceRecords = 256;
// Load schemes are numbered 1..255, the slots of the scheme name and
// category tables.
constexpr int MaxSchemeNumber = 255;

// Kinds of a ModelObject.
enum ObjectKind : uint8_t { KindDeleted = 0, KindPoint = 1, KindLine = 2, KindSurface = 3, KindSolid = 4 };

struct ModelHeader {
    TPoint3D ExtentMin;
    TPoint3D ExtentMax;
    float Scale = 0;        // pixels per model unit
    float FittedScale = 0;  // scale of the fitted view; the one the model file keeps
    int32_t Spare[2] = {0, 0};
    int32_t PanX = 0, PanY = 0;
    float ViewAngles[3] = {0, 0, 0}; // degrees
    int32_t SpareCounter = 0;        // item 2 of the model file
    int32_t SchemeCount = 0;         // highest load-scheme number
    int32_t N = 0;                   // objects in use, records 1..N
    int32_t ObjectCapacity = 0;      // a multiple of 50,000
    uint8_t PickFieldIndexLine = 0;
    uint8_t PickFieldIndexSurface = 0;
    uint8_t PickFieldIndexSolid = 0;
    uint8_t ModelReadMark = 0;
};

struct ModelObject {
    std::array<std::array<int32_t, ObjectListSize>, 4> Lists{}; // lists 1..4 at [0..3]
    TPoint3D Point;        // a point's position, or the centre of a line, surface or solid
    SetofByte Groups;      // bit g: member of group g
    SetofByte Registers;   // bit n-1: register entry n attached
    uint8_t Kind = 0;      // ObjectKind
    std::array<uint8_t, 4> ListLength{}; // entries in use of lists 1..4
    uint8_t ElementType = 0;             // row of the element type table, 0 none
    int32_t SpareWord = 0;
    int32_t ElementCount = 0;            // mesh elements made from this object
    int16_t Divisions = 0;               // division count of a line
    uint8_t Section = 0;                 // register index of the section or thickness entry
    uint8_t Material = 0;                // register index of the material entry
    uint8_t Selected = 0;

    // 1-based access to list l (1..4), entry k (1..25), as the model names them.
    int32_t& Ref(int l, int k) { return Lists[l - 1][k - 1]; }
    int32_t Ref(int l, int k) const { return Lists[l - 1][k - 1]; }
    uint8_t& Len(int l) { return ListLength[l - 1]; }
    uint8_t Len(int l) const { return ListLength[l - 1]; }

    bool operator==(const ModelObject&) const = default;

    // Records made one at a time come from blocks of large pages shared by
    // all stores: a command that adds a hundred thousand objects then takes
    // a few page faults instead of one for every eight records. Records given
    // back are reused by the next ones made; the blocks stay with the program.
    static void* operator new(std::size_t bytes);
    static void operator delete(void* record, std::size_t bytes) noexcept;
};

// The results of one record: the element's values at its points and the
// points' displacements. Meshing never fills them, so a record holds them
// only once something writes them (results loaded).
struct MeshResultBlock {
    std::array<float, 144> ElementResults{};   // 8 points x 18 components
    std::array<float, 48> PointDisplacements{}; // 8 points x 6
    // A plate's or shell's twisting and transverse moments mxy, myz, mxz of
    // each point in global axes, written when the block is turned to them:
    // the block's components 16 to 18 then hold the normal moments only.
    std::array<float, 24> GlobalMomentShears{};
};

// The loads of one node by load scheme, 6 values per scheme (Fx, Fy, Fz,
// Mx, My, Mz), held inside the node's record: one scheme fits in place,
// more take one heap block. It may be absent (false), as it is while results
// are loaded; * and -> reach the values as they would through a pointer.
class SchemeLoadStore {
  public:
    using value_type = float;
    using iterator = float*;
    using const_iterator = const float*;

    SchemeLoadStore() = default;
    SchemeLoadStore(const SchemeLoadStore& o) { CopyFrom(o); }
    SchemeLoadStore(SchemeLoadStore&& o) noexcept { MoveFrom(o); }
    SchemeLoadStore& operator=(const SchemeLoadStore& o) {
        if (this != &o) {
            Release();
            CopyFrom(o);
        }
        return *this;
    }
    SchemeLoadStore& operator=(SchemeLoadStore&& o) noexcept {
        if (this != &o) {
            Release();
            MoveFrom(o);
        }
        return *this;
    }
    SchemeLoadStore& operator=(std::initializer_list<float> values) {
        Emplace(values.size());
        std::copy(values.begin(), values.end(), data());
        return *this;
    }
    // Takes the values of a list made apart (null: absent), the form code
    // written for a heap-held list assigns.
    SchemeLoadStore& operator=(std::unique_ptr<std::vector<float>> values) {
        if (!values) {
            Release();
            return *this;
        }
        Emplace(values->size());
        std::copy(values->begin(), values->end(), data());
        return *this;
    }
    ~SchemeLoadStore() { Release(); }

    // Present (with n zeros) or absent.
    void Emplace(size_t n) {
        Release();
        present_ = true;
        Resize(n);
    }
    void reset() { Release(); }
    explicit operator bool() const { return present_; }
    SchemeLoadStore& operator*() { return *this; }
    const SchemeLoadStore& operator*() const { return *this; }
    SchemeLoadStore* operator->() { return this; }
    const SchemeLoadStore* operator->() const { return this; }

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    float* data() { return size_ > InPlace ? heap_ : local_; }
    const float* data() const { return size_ > InPlace ? heap_ : local_; }
    float* begin() { return data(); }
    float* end() { return data() + size_; }
    const float* begin() const { return data(); }
    const float* end() const { return data() + size_; }
    float& operator[](size_t k) { return data()[k]; }
    float operator[](size_t k) const { return data()[k]; }
    // n values of v; makes the store present.
    void assign(size_t n, float v) {
        Emplace(n);
        std::fill(begin(), end(), v);
    }
    // Keeps the first values, new ones are v; makes the store present.
    void resize(size_t n, float v = 0.0f) {
        const size_t old = present_ ? size_ : 0;
        present_ = true;
        Resize(n);
        if (n > old) std::fill(data() + old, data() + n, v);
    }
    explicit operator std::vector<float>() const { return std::vector<float>(begin(), end()); }
    bool operator==(const SchemeLoadStore& o) const {
        return present_ == o.present_ && std::equal(begin(), end(), o.begin(), o.end());
    }
    bool operator==(const std::vector<float>& v) const { return std::equal(begin(), end(), v.begin(), v.end()); }

  private:
    static constexpr size_t InPlace = 6;
    // n values, the first ones kept, new ones zero.
    void Resize(size_t n) {
        if (n == size_t(size_)) return;
        if (n <= InPlace) {
            if (size_ > InPlace) {
                float* h = heap_;
                std::copy(h, h + n, local_);
                delete[] h;
            }
            std::fill(local_ + std::min<size_t>(n, size_), local_ + InPlace, 0.0f);
        } else {
            float* h = new float[n]();
            std::copy(data(), data() + std::min<size_t>(n, size_), h);
            if (size_ > InPlace) delete[] heap_;
            heap_ = h;
        }
        size_ = uint32_t(n);
    }
    void Release() {
        if (size_ > InPlace) delete[] heap_;
        std::fill(local_, local_ + InPlace, 0.0f);
        size_ = 0;
        present_ = false;
    }
    void CopyFrom(const SchemeLoadStore& o) {
        if (!o.present_) return;
        Emplace(o.size_);
        std::copy(o.begin(), o.end(), data());
    }
    void MoveFrom(SchemeLoadStore& o) {
        present_ = o.present_;
        size_ = o.size_;
        if (o.size_ > InPlace) heap_ = o.heap_;
        else std::copy(o.local_, o.local_ + InPlace, local_);
        o.size_ = 0;
        o.present_ = false;
        std::fill(o.local_, o.local_ + InPlace, 0.0f);
    }

    union {
        float local_[InPlace] = {};
        float* heap_;
    };
    uint32_t size_ = 0;
    bool present_ = false;
};

struct MeshRecord {
    // node part
    std::array<float, 6> ShownLoads{};            // Fx, Fy, Fz, Mx, My, Mz of the shown scheme
    SchemeLoadStore SchemeLoads;                  // 6 per load scheme; absent while results are loaded
    // element part
    float EyeDistance = 0;
    int32_t DrawOrder = 0;
    int32_t SourceObject = 0;
    uint8_t Section = 0;
    uint8_t Material = 0;
    uint8_t Order = 0;       // interpolation order
    uint8_t SpareByte = 0;
    uint8_t Mark = 0;
    SetofByte NodeRegisters;
    SetofByte ElementRegisters;
    SetofByte ElementGroups;
    SetofByte NodeGroups;
    TPoint3D Centre;
    TPoint3D DrawnCentre;
    TPoint3D Coordinates;                    // node position
    std::array<float, 6> ShownResults{};     // Ux, Uy, Uz, Rx, Ry, Rz
    std::array<float, 6> SpringStiffness{};
    int32_t Type = 0;
    int32_t NonlinearWord = 0;
    int32_t MaterialWord = 0;
    int32_t BlockWord = 0;
    std::array<int32_t, MeshNodesPerElement> Nodes{};
    uint8_t Selected = 0;
    // node part: 1 for a midside node of a quadratic surface element (made
    // by the mesh generator, read by the line-load generator).
    uint8_t MidsideNode = 0;

    // The result block's fields: reading a record without one gives zeros,
    // writing makes it.
    std::array<float, 144>& ElementResults() { return Results().ElementResults; }
    const std::array<float, 144>& ElementResults() const {
        return results_ ? results_->ElementResults : NoResults().ElementResults;
    }
    std::array<float, 48>& PointDisplacements() { return Results().PointDisplacements; }
    const std::array<float, 48>& PointDisplacements() const {
        return results_ ? results_->PointDisplacements : NoResults().PointDisplacements;
    }
    std::array<float, 24>& GlobalMomentShears() { return Results().GlobalMomentShears; }
    const std::array<float, 24>& GlobalMomentShears() const {
        return results_ ? results_->GlobalMomentShears : NoResults().GlobalMomentShears;
    }
    bool HasResults() const { return bool(results_); }
    // Moves the result block of other into this record (other has none after).
    void TakeResults(MeshRecord& other) { results_ = std::move(other.results_); }

    void ClearNodePart();
    void ClearElementPart();
    // The whole element part of other (its results moved, not copied) taken
    // over by this record, as when elements move down after some were
    // removed; other keeps the rest, and the selection flag stays put.
    void TakeElementPart(MeshRecord& other);
    // Exchanges the node parts of two records (what ClearNodePart clears,
    // with the scheme loads); their element parts stay where they are.
    void SwapNodePart(MeshRecord& other);

  private:
    MeshResultBlock& Results() {
        if (!results_) results_ = std::make_unique<MeshResultBlock>();
        return *results_;
    }
    static const MeshResultBlock& NoResults() {
        static const MeshResultBlock none{};
        return none;
    }
    std::unique_ptr<MeshResultBlock> results_;
};

struct MeshCounters {
    int32_t NN = 0;                 // nodes in records 1..NN
    int32_t ResultWords[2] = {0, 0};
    int32_t TypeCount = 0;
    int32_t NE = 0;                 // elements in records 1..NE
    int32_t MaterialCount = 0;
    int32_t NLS = 0;                // load schemes in the mesh
    int32_t DofPerNode = 6;
    int32_t ResultWord = 0;
    int32_t ResultPointCount = 0;
    int32_t MeshCapacity = 0;       // a multiple of 100,000
    // Where the extremes of the shown result lie: a node when positive,
    // minus an element when negative, 0 none.
    int32_t MinimumItem = 0, MaximumItem = 0;
    int32_t ElementComponent = 0;   // 1..18, 0 none
    int32_t NodeComponent = 0;      // 1..8, 0 none
    int32_t ResultFamily = 1;
    int32_t ResultSetCount = 0;
    int32_t GroupCount = 0;         // named groups besides group 0
    int32_t SpareCount = 0;
    int32_t UnusedNodeCount = 0;
    int32_t SpareWord = 0;
    float DeformationScale = 0, DeformationBase = 0;
    // 100 / (element maximum - element minimum): the diagram size factor.
    float DiagramRangeFactor = 0;
    // DiagramViewFactor: multiplies every diagram offset (1 after a fit).
    float DiagramZoom = 1.0f;
    // The extremes of the shown node and element components.
    float NodeMinimum = 0, NodeMaximum = 0;
    float ElementMinimum = 0, ElementMaximum = 0;
    SetofByte LoadFilter{0};
    SetofByte SupportFilter{0};
    float DepthNear = 0, DepthFar = 0;
};

struct ModelSettings {
    float MergePrecision = 0.001f;
    float MergePrecision2 = 1e-6f;  // kept equal to MergePrecision squared
    float MaxElementSize = 0.2f;
    TPoint3D EyeOffset{0, 0, 1000};
    TPoint3D ViewAxis1{1, 0, 0};
    TPoint3D ViewAxis2{0, 1, 0};
    TPoint3D ViewAxis3{0, 0, 1};
    uint8_t SolverFormatFlag = 1;
    uint8_t ArgumentCount = 0;
    int32_t RememberedGroupIndex[2] = {0, 0};
    int32_t ShownElementCount = 0;
    bool ProfileCatalogueLoaded = false; // the catalogue's working data, cleared by the reset
    uint8_t PrincipalStressMark = 0;
    uint8_t SavedButtonStates[2] = {0, 0};
    uint8_t ModelLoaded = 0;
    uint8_t MeshView = 0;
    uint8_t ModelView = 1;
    uint8_t MeshStale = 1;
    uint8_t FallbackMeshMark = 0;
    // The state of "Zapisz model" to restore when the editor returns from
    // the mesh to the model: 0 saved (or nothing to save), 1 the user
    // declined to save at the mesh generator's question.
    uint8_t ModelModifiedMark = 0;
    SetofByte VisibleGroups{0};
    float ResultValues[2] = {0, 0};
    std::array<QString, 256> SchemeNameTable; // slot s names scheme s; slot 0 unused
    int32_t ExtremeSearchWords[3] = {0, 0, 0};
    std::array<uint8_t, 256> SchemeCategory{}; // 0 other .. 5 temperature
    std::array<QString, 6> CategoryNames;

    void SetMergePrecision(float p) {
        MergePrecision = p;
        MergePrecision2 = p * p;
    }
};

// One entry of the property register: group 1..5, kind, eleven text cells and
// the group-name slot (the slot of record g + 1 names object group g and never
// moves with the entries).
struct RegisterEntry {
    uint8_t Group = 0;
    uint8_t Kind = 0;
    uint8_t Reserved = 0;
    std::array<QString, RegisterCells> Cells;
    QString GroupName;

    void ClearEntry() {
        Group = Kind = Reserved = 0;
        for (auto& c : Cells) c.clear();
    }
};

class PropertyRegister {
public:
    // Entry n, 1..256.
    RegisterEntry& Entry(int n) { return entries_.at(n - 1); }
    const RegisterEntry& Entry(int n) const { return entries_.at(n - 1); }
    // Name of object group g (0..255), kept in the slot of record g + 1.
    QString& GroupName(int g) { return entries_.at(g).GroupName; }
    const QString& GroupName(int g) const { return entries_.at(g).GroupName; }

    int Count = 0; // entries in use, 1..Count

private:
    std::array<RegisterEntry, RegisterSize> entries_;
};

// The units the model's numbers are understood in (list indexes of the units
// window) and the 2D or 3D switch; the model file keeps them. Values are never
// converted when they change.
struct UnitSettings {
    int32_t ForceUnit = 1;    // 0 "N", 1 "kN", 2 "MN", 3 "GN", 4 "qL"
    int32_t LengthUnit = 2;   // 0 "mm", 1 "cm", 2 "m ", 3 "L"
    int32_t TimeUnit = 1;     // 0 "ms", 1 "s", 2 "min"
    uint8_t Model3D = 0;      // 0 two-dimensional, 1 three-dimensional
    uint8_t GeneralUnits = 0; // the general units of displacement-method exercises
};

// The block of header values of the binary results file that the reset clears.
struct ResultsHeader {
    std::array<int32_t, 16> RunIntegers{};
    std::array<float, 7> RunReals{};
    std::array<int64_t, 17> SectionOffsets{};
    float SymbolScale = 1.0f;
};

} // namespace kelta
