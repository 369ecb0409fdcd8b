#pragma once
// The binary results file (".BIT"): written from the text results, read back
// to reopen the results view, rewritten with an appended scheme, and read at
// computed positions while the results are shown.
//
// Layout (little-endian, no magic number): 16 run integers and 7 run reals,
// six int64 section offsets (accelerations, velocities, displacements, loads,
// scheme table, element results); the settings block (21,341 bytes); the mesh
// counters (196); max(NE, NN + 2) mesh records of 1074 bytes; the model
// header (84); the model objects (495 bytes each) when a model was loaded; the
// merge precision; three unit choices; the register (256 x 915); 18 component
// flags; then the sections. Node value sets hold NN + 2 records of six floats
// (the last two the set's minimum and maximum), load sets NN records, the
// scheme table 82 bytes a set and the element results 1344 bytes a record.
//
// Files are replaced whole: a new or rewritten file is made under a
// temporary name in the same folder and renamed over the old one only when
// complete. Reading builds everything in fresh structures; the store is
// changed only by ApplyLoadedResults.

#include <QFile>
#include <QString>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <span>
#include <memory>
#include <vector>

#include "analysis/results_records.h"
#include "analysis/text_results.h"
#include "core/binary_io.h"
#include "core/model_records.h"

namespace kelta {

class ModelStore;

constexpr int64_t BitHeaderSize = 140;
constexpr int ComponentFlagCount = 18;

struct BitOffsets {
    int64_t Acceleration = 0, Velocity = 0, Displacement = 0, Load = 0, Scheme = 0, Element = 0;
};

// What describes the open results file.
struct ResultsFileInfo {
    QString Path;
    std::array<int32_t, 16> RunIntegers{};
    std::array<float, 7> RunReals{};
    BitOffsets Offsets;
    int32_t NN = 0, NE = 0; // stored counts, type 22 sub-nodes and sub-elements included
    int32_t Sets = 0;       // result sets S
    int32_t LoadSets = 0;   // load sets the load section holds
    int32_t VelocitySets = 0, AccelerationSets = 0;
    std::vector<QString> SetNames;      // set s at [s - 1], all S of them
    std::vector<uint8_t> SetCategories; // the same
    std::array<int32_t, ComponentFlagCount> ComponentFlags{};
    bool OtherThanBars = false;

    int64_t NodeSetBytes() const { return int64_t(NodeValueRecordSize) * (int64_t(NN) + 2); }
    int64_t LoadSetBytes() const { return int64_t(NodeValueRecordSize) * int64_t(NN); }
    int64_t ElementSetBytes() const { return int64_t(ElementResultRecordSize) * int64_t(NE); }
    bool Spectral() const { return RunIntegers[0] == 2; }
};

// A read or conversion that failed: what to tell the user, and for the text
// results the line.
struct ResultsProblem {
    enum Kind { None, UnsupportedFormat, DamagedText, DamagedBinary, File } What = None;
    QString Pl, En;
    explicit operator bool() const { return What != None; }
    QString Text(int language) const { return language == 1 ? En : Pl; }
};

// Everything a conversion or a read of a binary file builds, to replace the
// store's state in one step.
struct LoadedResults {
    ResultsFileInfo Info;
    MeshCounters Counters;
    std::vector<std::unique_ptr<MeshRecord>> Mesh;
    TPoint3D ExtentMin, ExtentMax;
    std::vector<QString> GroupNames; // groups 1.. (conversion)
    int32_t TextFormat = 1;
    // Only the binary road brings the model's own state back.
    bool FromBinary = false;
    bool HasObjects = false;
    ModelHeader Header;
    std::vector<std::unique_ptr<ModelObject>> Objects;
    std::unique_ptr<PropertyRegister> Register;
    float MergePrecision = 0.001f;
    std::array<int32_t, 3> Units{};
};

// n little-endian f32 fields from p into out, and back. On a little-endian
// host the stored bytes are the values' own bytes and go across in one copy.
inline void DecodeFloats(const uint8_t* p, float* out, size_t n) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(out, p, n * sizeof(float));
    } else {
        for (size_t i = 0; i < n; ++i) out[i] = LoadF32(p + 4 * i);
    }
}
inline void EncodeFloats(uint8_t* p, const float* v, size_t n) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(p, v, n * sizeof(float));
    } else {
        for (size_t i = 0; i < n; ++i) StoreF32(p + 4 * i, v[i]);
    }
}

// The one open results file. Reads go to computed positions; a family, load
// or set the file does not hold reads as zeros.
class ResultsFile {
  public:
    bool IsOpen() const { return file_.isOpen(); }
    const ResultsFileInfo& Info() const { return info_; }
    ResultsFileInfo& Info() { return info_; }
    // Opens path for reading and makes it the open file (its changes are
    // written beside it, and the file replaced whole).
    bool Open(const ResultsFileInfo& info, QString& reason);
    void Close();

    // Set k (1-based) of a node family: NN + 2 records of six values (the
    // set's minimum and maximum last). False, and zeros, when the family has
    // no set k.
    bool ReadNodeSet(NodeFamily family, int k, std::vector<float>& out);
    // Load scheme k (1-based): NN records; zeros beyond the load sets.
    bool ReadLoadSet(int k, std::vector<float>& out);
    // Records of elements first..first + count - 1 of set k (1-based), read in
    // large pieces.
    bool ReadElementRecords(int k, int first, int count, std::vector<ElementResultRecord>& out);
    // The stored bytes of the same records (1344 each) into bytes, for a
    // caller that decodes only the blocks it needs.
    bool ReadElementBytes(int k, int first, int count, std::vector<uint8_t>& bytes);
    // One node's six values of set k (1-based) of a family, and the stress
    // (or strain) block of one element of set k: 8 points x 18 components.
    // False, and zeros, when the file does not hold them.
    bool ReadNodeRecord(NodeFamily family, int k, int node, std::array<float, 6>& out);
    bool ReadElementBlock(int k, int element, bool strains, std::array<float, 144>& out);

    // The open file's size with the records waiting to be appended, and the
    // writes of a scheme being appended: its element records go after the
    // last set (pos at or beyond the file's own size). They wait in a
    // scratch file beside the results file, never in it, until the rewrite
    // puts them into the new file; a run that fails drops them again
    // (Truncate to the size before the run), so the file stays byte for
    // byte as it was. A write into the file's own bytes is refused.
    int64_t Size() const { return file_.isOpen() ? ownSize_ + PendingBytes() : -1; }
    bool WriteAt(int64_t pos, const uint8_t* data, int64_t n);
    bool Truncate(int64_t size);
    // The records waiting (their bytes follow the file's own), for the
    // rewrite; nullptr when none.
    QFile* Pending() { return pending_.get(); }
    int64_t PendingBytes() const { return pending_ ? pending_->size() : 0; }
    // Whether fd (a file opened again under the open file's name) is the
    // open file itself, and not one put in its place since.
    bool IsTheOpenFile(int fd) const;

    // Buffers the scheme switch reads a set's node values and element
    // records into. They outlive the sets and the files of one mesh, so that
    // switching sets fills memory already touched instead of fresh memory.
    std::vector<float>& SetValues() { return setValues_; }
    std::vector<uint8_t>& ElementBytes() { return elementBytes_; }

  private:
    bool ReadAt(int64_t pos, char* data, int64_t n);
    // out.size() stored f32 values at pos into out; zeros and false when the
    // file does not hold them.
    bool ReadFloats(int64_t pos, std::vector<float>& out);
    QFile file_;
    int64_t ownSize_ = 0; // the file's size when opened; it is never written in place
    std::unique_ptr<QFile> pending_;
    ResultsFileInfo info_;
    std::vector<float> setValues_;
    std::vector<uint8_t> elementBytes_;
};

// Converts the text results at wynPath into the ".BIT" beside it (the same
// name with extension ".BIT" in the case of the text file's extension) and
// builds the results state. The model's objects give each element's section
// and material entries. A refused file leaves an existing ".BIT" untouched.
bool KonwertujWynDoBit(const QString& wynPath, const QString& bitPath, const ModelStore& model, LoadedResults& out,
                       ResultsProblem& problem);

// Reads a ".BIT" into fresh structures, checking every count and offset
// against the file's size.
bool ReadBinaryResults(const QString& bitPath, LoadedResults& out, ResultsProblem& problem);

// Replaces the store's mesh, counters and result tables (and on the binary
// road its header, objects and register) by the loaded ones, and marks the
// results loaded. The first set is loaded by the scheme switch afterwards.
void ApplyLoadedResults(ModelStore& store, LoadedResults&& loaded);

// A change made to the records of some elements as they are copied: record
// of element e (1-based) as its 336 values (8 points x 6 displacements, then
// 8 x 18 stresses, then 8 x 18 strains), in every result set.
struct ElementRecordChange {
    std::vector<int> Elements; // in increasing order
    std::function<void(int element, std::span<float> values)> Change;
};

// Rewrites the open file from the store through a temporary file: the head
// from memory, the node sections, loads and element records copied (the
// records of change.Elements passed through change.Change on the way), and
// `appended` new schemes added (0 none, 1 one, 2 the two envelopes), each with
// the node values and loads held in memory; their element records already
// end the open file, set after set, and their names and categories end the
// file's scheme table. On failure the old file stays open and whole.
bool DopiszSchematDoBin(const ModelStore& store, ResultsFile& file, int appended, ResultsProblem& problem,
                        const ElementRecordChange& change = {});

// The messages of the results road.
QString UnsupportedFormatMessage(int format, int language);

} // namespace kelta
