// The open binary results file: reads at computed positions, and the
// records of a scheme being appended waiting beside it.
#include "analysis/binary_results.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <algorithm>
#include <sys/stat.h>

#include "analysis/binary_results_format.h"
#include "platform/file_access.h"

namespace kelta {

using bitfile::DecodeElementRecord;

bool ResultsFile::Open(const ResultsFileInfo& info, QString& reason) {
    Close();
    file_.setFileName(info.Path);
    // Read only: the file is never written in place (appended records wait in
    // a scratch file and the rewrite replaces the file whole), and opened for
    // writing a missing file would be made anew, where a link planted at its
    // name points. A regular file only: a pipe put in its place in the
    // results' folder would hold the window at the opening.
    platform::InputFile checked;
    platform::FileFault fault = checked.Open(info.Path);
    if (fault == platform::FileFault::None) fault = checked.HandTo(file_);
    if (fault != platform::FileFault::None) {
        reason = platform::FileFaultText(fault, 1);
        return false;
    }
    ownSize_ = file_.size();
    info_ = info;
    return true;
}

bool ResultsFile::IsTheOpenFile(int fd) const {
    struct stat open {
    }, other{};
    return file_.isOpen() && ::fstat(file_.handle(), &open) == 0 && ::fstat(fd, &other) == 0 &&
           open.st_dev == other.st_dev && open.st_ino == other.st_ino;
}

void ResultsFile::Close() {
    pending_.reset(); // a scratch file is removed with its object
    ownSize_ = 0;
    if (file_.isOpen()) file_.close();
    info_ = ResultsFileInfo();
}

bool ResultsFile::ReadAt(int64_t pos, char* data, int64_t n) {
    if (!file_.isOpen() || pos < 0 || n < 0 || pos + n > file_.size()) return false;
    return file_.seek(pos) && file_.read(data, n) == n;
}

bool ResultsFile::ReadNodeSet(NodeFamily family, int k, std::vector<float>& out) {
    const int64_t records = int64_t(info_.NN) + 2;
    out.assign(size_t(records) * 6, 0.0f);
    int64_t start = 0;
    int count = 0;
    switch (family) {
    case NodeFamily::Displacements:
        start = info_.Offsets.Displacement;
        count = info_.Sets;
        break;
    case NodeFamily::Velocities:
        start = info_.Offsets.Velocity;
        count = info_.VelocitySets;
        break;
    case NodeFamily::Accelerations:
        start = info_.Offsets.Acceleration;
        count = info_.AccelerationSets;
        break;
    }
    if (k < 1 || k > count) return false;
    return ReadFloats(start + info_.NodeSetBytes() * (k - 1), out);
}

bool ResultsFile::ReadFloats(int64_t pos, std::vector<float>& out) {
    // The stored bytes land in out's own storage and are decoded in place.
    char* bytes = reinterpret_cast<char*>(out.data());
    if (!ReadAt(pos, bytes, int64_t(out.size() * sizeof(float)))) {
        std::fill(out.begin(), out.end(), 0.0f);
        return false;
    }
    if constexpr (std::endian::native != std::endian::little)
        for (size_t i = 0; i < out.size(); ++i)
            out[i] = LoadF32(reinterpret_cast<const uint8_t*>(bytes) + 4 * i);
    return true;
}

bool ResultsFile::ReadLoadSet(int k, std::vector<float>& out) {
    out.assign(size_t(info_.NN) * 6, 0.0f);
    if (k < 1 || k > info_.LoadSets) return false;
    return ReadFloats(info_.Offsets.Load + info_.LoadSetBytes() * (k - 1), out);
}

bool ResultsFile::ReadElementBytes(int k, int first, int count, std::vector<uint8_t>& bytes) {
    if (k < 1 || k > info_.Sets || first < 1 || count < 0 || int64_t(first) + count - 1 > info_.NE)
        return false;
    bytes.resize(size_t(count) * ElementResultRecordSize);
    const int64_t pos = info_.Offsets.Element + info_.ElementSetBytes() * (k - 1) +
                        int64_t(ElementResultRecordSize) * (first - 1);
    return ReadAt(pos, reinterpret_cast<char*>(bytes.data()), int64_t(bytes.size()));
}

bool ResultsFile::ReadNodeRecord(NodeFamily family, int k, int node, std::array<float, 6>& out) {
    out.fill(0.0f);
    int64_t start = 0;
    int count = 0;
    switch (family) {
    case NodeFamily::Displacements:
        start = info_.Offsets.Displacement;
        count = info_.Sets;
        break;
    case NodeFamily::Velocities:
        start = info_.Offsets.Velocity;
        count = info_.VelocitySets;
        break;
    case NodeFamily::Accelerations:
        start = info_.Offsets.Acceleration;
        count = info_.AccelerationSets;
        break;
    }
    if (k < 1 || k > count || node < 1 || node > info_.NN + 2) return false;
    uint8_t bytes[NodeValueRecordSize];
    if (!ReadAt(start + info_.NodeSetBytes() * (k - 1) + int64_t(NodeValueRecordSize) * (node - 1),
                reinterpret_cast<char*>(bytes), NodeValueRecordSize))
        return false;
    DecodeFloats(bytes, out.data(), 6);
    return true;
}

bool ResultsFile::ReadElementBlock(int k, int element, bool strains, std::array<float, 144>& out) {
    out.fill(0.0f);
    if (k < 1 || k > info_.Sets || element < 1 || element > info_.NE) return false;
    // A record holds 8 x 6 displacements, then the stresses, then the strains.
    constexpr int64_t Block = 144 * 4;
    const int64_t pos = info_.Offsets.Element + info_.ElementSetBytes() * (k - 1) +
                        int64_t(ElementResultRecordSize) * (element - 1) + 48 * 4 + (strains ? Block : 0);
    uint8_t bytes[Block];
    if (!ReadAt(pos, reinterpret_cast<char*>(bytes), Block)) return false;
    DecodeFloats(bytes, out.data(), 144);
    return true;
}

bool ResultsFile::WriteAt(int64_t pos, const uint8_t* data, int64_t n) {
    if (!file_.isOpen() || pos < ownSize_ || n < 0) return false;
    if (!pending_) {
        // Beside the file, on its file system: a disk too full for the
        // records fails here, and the file itself is never touched. Made
        // new (never through a link) and removed with its object; its name
        // is short, so a results name at the system's length limit has one.
        auto scratch = std::make_unique<QTemporaryFile>(
            QFileInfo(info_.Path).absoluteDir().filePath(QStringLiteral(".kelta-XXXXXX.tmp")));
        if (!scratch->open()) return false;
        pending_ = std::move(scratch);
    }
    // Flushed at once, so a failure is known here and nothing is left
    // waiting in a buffer.
    return pending_->seek(pos - ownSize_) && pending_->write(reinterpret_cast<const char*>(data), n) == n &&
           pending_->flush();
}

bool ResultsFile::Truncate(int64_t size) {
    if (!file_.isOpen() || size < ownSize_) return false;
    if (!pending_) return size == ownSize_;
    if (size == ownSize_) {
        pending_.reset();
        return true;
    }
    return pending_->resize(size - ownSize_);
}

bool ResultsFile::ReadElementRecords(int k, int first, int count, std::vector<ElementResultRecord>& out) {
    out.assign(size_t(std::max(count, 0)), ElementResultRecord());
    if (k < 1 || k > info_.Sets || first < 1 || count < 0 || int64_t(first) + count - 1 > info_.NE)
        return false;
    const int piece = 4096;
    std::vector<uint8_t> bytes;
    for (int i = 0; i < count; i += piece) {
        const int n = std::min(piece, count - i);
        if (!ReadElementBytes(k, first + i, n, bytes)) {
            std::fill(out.begin(), out.end(), ElementResultRecord());
            return false;
        }
        for (int j = 0; j < n; ++j)
            DecodeElementRecord(bytes.data() + size_t(j) * ElementResultRecordSize, out[size_t(i + j)]);
    }
    return true;
}

} // namespace kelta
