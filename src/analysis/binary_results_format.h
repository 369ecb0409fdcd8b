#pragma once
// What the writers and readers of the binary results file share: the sizes
// of its parts, the buffered positioned writer, the encoding of records and
// scheme entries, the head written from its pieces, and the final rename.
// For the analysis library's own files only; the public interface is
// binary_results.h.

#include <algorithm>
#include <cstring>
#include <memory>

#include "analysis/binary_results.h"
#include "core/model_file.h"
#include "platform/file_access.h"

namespace kelta::bitfile {

constexpr int64_t RegisterBlockSize = int64_t(RegisterSize) * RegisterRecordSize;
constexpr int64_t SchemeEntrySize = 1 + 1 + SchemeNameLength;
constexpr int64_t CopyPiece = 4 << 20;

ResultsProblem Problem(ResultsProblem::Kind k, const QString& pl, const QString& en);
ResultsProblem FileProblem(const QString& path, const QString& reason);
ResultsProblem FileProblem(const QString& path, platform::FileFault fault);

inline int64_t HeadSize(int64_t records, int64_t objects) {
    return BitHeaderSize + SettingsBlockSize + CountersBlockSize + records * MeshRecordSize +
           ModelHeaderBlockSize + objects * ObjectRecordSize + 4 + 12 + RegisterBlockSize +
           4 * ComponentFlagCount;
}

inline int64_t RecordCount(int64_t NN, int64_t NE) {
    return std::max(NE, NN + 2);
}

// Writes at given positions of a file being written through one buffer;
// consecutive writes are gathered into large ones.
class PositionedOut {
  public:
    // The buffer is not zeroed: every byte handed out is written before the
    // flush (the element records alone are 1,344 bytes per element and set).
    explicit PositionedOut(platform::OutputFile& f) : f_(f), buf_(new char[size_t(CopyPiece)]) {}
    void Write(int64_t pos, const void* data, size_t n) {
        if (n > size_t(CopyPiece)) {
            Flush();
            if (Ok()) fault_ = f_.WriteAt(pos, data, int64_t(n));
            return;
        }
        std::memcpy(Place(pos, n), data, n);
    }
    // Room for n bytes (at most a piece) at pos, to be filled whole in place
    // before the next call.
    uint8_t* Place(int64_t pos, size_t n) {
        if (used_ && (pos != start_ + int64_t(used_) || used_ + n > size_t(CopyPiece))) Flush();
        if (!used_) start_ = pos;
        char* at = buf_.get() + used_;
        used_ += n;
        return reinterpret_cast<uint8_t*>(at);
    }
    void Flush() {
        if (used_ && Ok()) fault_ = f_.WriteAt(start_, buf_.get(), int64_t(used_));
        used_ = 0;
    }
    bool Ok() const { return fault_ == platform::FileFault::None; }
    // The first failure of a write (the file is then dropped).
    platform::FileFault Fault() const { return fault_; }

  private:
    platform::OutputFile& f_;
    std::unique_ptr<char[]> buf_;
    size_t used_ = 0;
    int64_t start_ = 0;
    platform::FileFault fault_ = platform::FileFault::None;
};

inline void PutRecord6(uint8_t* p, const float* v) {
    EncodeFloats(p, v, 6);
}

void EncodeElementRecord(uint8_t* p, const ElementResultRecord& r);
void DecodeElementRecord(const uint8_t* p, ElementResultRecord& r);
void EncodeSchemeEntry(uint8_t* p, uint8_t category, const QString& name);

// The head of the file after the header and before the sections, from the
// pieces given; written to out at position BitHeaderSize.
struct HeadParts {
    const SettingsImage* Settings;
    const MeshCounters* Counters;
    const MeshRecord* (*RecordAt)(const void*, int) = nullptr;
    const void* RecordSource = nullptr;
    int64_t Records = 0;
    const ModelHeader* Header;
    const ModelStore* Objects = nullptr; // objects 1..N written when set
    float MergePrecision = 0.001f;
    std::array<int32_t, 3> Units{};
    const PropertyRegister* Register;
    std::array<int32_t, ComponentFlagCount> Flags{};
};

// Writes the file's header and the head from h.
bool WriteHead(PositionedOut& out, const ResultsFileInfo& info, const HeadParts& h);

// A head's parts: the settings, counters, header and register given, the
// run's component flags, and from the model its objects (when the file keeps
// them), its merge precision and its units. The records are the caller's to
// name.
HeadParts ModelHeadParts(const ModelStore& model, bool objects, const ResultsFileInfo& info,
                         const SettingsImage& settings, const MeshCounters& counters,
                         const ModelHeader& header, const PropertyRegister& reg);

} // namespace kelta::bitfile
