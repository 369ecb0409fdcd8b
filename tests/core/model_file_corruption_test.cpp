// Thousands of cut and damaged variants of a valid model file: each is read or
// refused with a message, and a refused one leaves the model in memory as it
// was. A variant that is read must hold what its bytes say: it saves back to
// the same bytes (but for what the reader is known to set anew) and holds the
// original's counts, so no damage can turn into another model silently.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <random>

#include "core/binary_io.h"
#include "core/model_file.h"
#include "core/model_store.h"
#include "core/neighbours.h"
#include "model_file_fixture.h"

using namespace kelta;

namespace {

constexpr int RegisterBlock = ModelFileHeaderSize + 256 * RegisterRecordSize; // objects from here

struct Outcome {
    int read = 0, refused = 0;
};

// Zeros the bytes of a short string after its length (they mean nothing).
void ClearStringTail(QByteArray& b, int at, int slot) {
    const int length = std::min<int>(uint8_t(b[at]), slot);
    std::fill(b.begin() + at + 1 + length, b.begin() + at + 1 + slot, '\0');
}

// What the writer makes of a file that the reader took, laid out from the
// format's table: the version written as -20, the dimension as 0 or 1, a
// negative register count as 0, ignored fields as 0, the symbol scale as 1.0,
// a merge precision of (almost) nothing as 0.001, the selection cleared, the
// bytes after texts and the list links as 0, a description block without its
// 0 character ended by one, and a record cut short or a closing zero record
// dropped. The scheme count and the extent are left to the caller (reading
// takes them anew from the register and the points).
QByteArray Canonical(QByteArray b) {
    StoreI32(reinterpret_cast<uint8_t*>(b.data()), -20);
    auto u8 = [&](int at) { return reinterpret_cast<uint8_t*>(b.data()) + at; };
    if (LoadI32(u8(40)) != 0) StoreI32(u8(40), 1);
    if (LoadI32(u8(16)) < 0) StoreI32(u8(16), 0);
    std::fill(b.begin() + 44, b.begin() + 52, '\0');
    std::fill(b.begin() + 96, b.begin() + 108, '\0');
    StoreF32(u8(92), 1.0f);
    if (std::fabs(LoadF32(u8(80))) < 1e-6f) StoreF32(u8(80), 0.001f);
    for (int e = 0; e < 256; ++e) {
        const int at = ModelFileHeaderSize + e * RegisterRecordSize;
        for (int c = 0; c < 11; ++c)
            ClearStringTail(b, at + 3 + 81 * c, 80);
        ClearStringTail(b, at + 894, 20);
    }
    const int n = LoadI32(u8(12));
    for (int i = 0; i < n; ++i)
        b[RegisterBlock + i * ObjectRecordSize + 494] = 0;
    const int d = RegisterBlock + n * ObjectRecordSize;
    const int length = LoadI32(u8(d));
    bool ended = false;
    for (int k = 0; k + 1 < length && !ended; k += 2)
        ended = b[d + 4 + k] == 0 && b[d + 5 + k] == 0;
    int at = d + 4 + length;
    if (length > 0 && !ended) {
        b.insert(at, QByteArray(2, '\0'));
        StoreI32(u8(d), length + 2);
        at += 2;
    }
    for (; at + AnnotationRecordSize <= b.size(); at += AnnotationRecordSize) {
        if (LoadI32(u8(at)) == 0 && LoadI32(u8(at + 4)) == 0) break;
        std::fill(b.begin() + at + 148, b.begin() + at + 152, '\0');
        ClearStringTail(b, at + 66, AnnotationTextLength);
    }
    b.truncate(at);
    return b;
}

// A variant that was read: saved again it gives its own bytes, and it holds
// the counts of the original file.
void ExpectSavesBack(const QByteArray& variant, ModelStore& read, const ModelStore& original,
                     int originalSize) {
    EXPECT_EQ(read.Header.N, original.Header.N);
    if (variant.size() == originalSize) {
        EXPECT_EQ(read.Annotations.size(), original.Annotations.size());
    }
    // The store keeps the annotations in file order, so they save back as read.
    QByteArray saved = SerializeModel(read);
    QByteArray expected = Canonical(variant);
    ASSERT_EQ(saved.size(), expected.size());
    // Taken anew on reading: the scheme count from the register, the extent
    // from the points.
    std::copy(saved.begin() + 8, saved.begin() + 12, expected.begin() + 8);
    std::copy(saved.begin() + 52, saved.begin() + 76, expected.begin() + 52);
    EXPECT_EQ(saved, expected);
}

} // namespace

// The golden file read into a store, and the reading of one variant: every
// sixteenth the whole way through a file on disk and the reader, the others
// through the parser into a scratch store. The variants are split over a few
// tests so that each runs in under a minute under the sanitizers.
class ModelFileCorruption : public ::testing::Test {
protected:
    void SetUp() override {
        path = dir.filePath("variant.klt");
        golden = kelta::testing::GoldenModelFile();
        size = int(golden.size());
        ModelFileContents c;
        ASSERT_FALSE(ParseModelFile(golden, c));
        ApplyModelFile(store, std::move(c));
        before = SerializeModel(store);
    }

    bool Check(const QByteArray& bytes) {
        const bool viaDisk = index++ % 16 == 0;
        ModelFileContents c;
        const ModelFileProblem p = ParseModelFile(bytes, c);
        if (viaDisk) ReadFromDisk(bytes, p, c.CutAnnotation);
        if (p) {
            ++outcome.refused;
            EXPECT_FALSE(ModelFileMessage(p, path, index % 2).isEmpty());
            return false;
        }
        ++outcome.read;
        ApplyModelFile(scratch, std::move(c));
        RefreshSchemeTables(scratch);
        ExpectSavesBack(bytes, scratch, store, size);
        return true;
    }

    void ReadFromDisk(const QByteArray& bytes, ModelFileProblem p, bool cutAnnotation) {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        const OpenResult r = OtworzZbiorKelta(store, path, Neighbours::Defaults());
        EXPECT_EQ(r.Ok(), !p);
        if (!r.Ok()) {
            EXPECT_EQ(r.Status, OpenStatus::Refused);
            EXPECT_FALSE(r.Message.isEmpty());
            EXPECT_EQ(SerializeModel(store), before) << "variant " << index;
        } else {
            EXPECT_EQ(r.Notice.isEmpty(), !cutAnnotation);
            // Put the baseline back for the next refusal check.
            ModelFileContents back;
            EXPECT_FALSE(ParseModelFile(golden, back));
            ApplyModelFile(store, std::move(back));
        }
    }

    // Damaged: one to four bytes changed, mostly where the counts, objects,
    // description and annotations are.
    void Damaged(uint32_t seed, int count) {
        std::mt19937 random(seed);
        for (int k = 0; k < count; ++k) {
            QByteArray bytes = golden;
            const int flips = 1 + int(random() % 4);
            for (int f = 0; f < flips; ++f) {
                const bool focused = random() % 10 < 7;
                const int at =
                    focused ? (random() % 2 ? int(random() % ModelFileHeaderSize)
                                            : RegisterBlock + int(random() % uint32_t(size - RegisterBlock)))
                            : int(random() % uint32_t(size));
                bytes[at] = char(random() % 4 == 0 ? 0xFF : random() & 0xFF);
            }
            Check(bytes);
            if (::testing::Test::HasFailure()) return;
        }
        // Both outcomes occur; the exact split depends only on the fixed seed.
        EXPECT_GT(outcome.read, 50);
        EXPECT_GT(outcome.refused, 50);
    }

    QTemporaryDir dir;
    QString path;
    QByteArray golden, before;
    int size = 0;
    ModelStore store, scratch;
    Outcome outcome;
    int index = 0;
};

// Cut: every length in the header and from the objects on, and a sample of
// lengths inside the register. Nothing short of the description's end is
// ever read.
TEST_F(ModelFileCorruption, CutFilesAreReadOrRefused) {
    const int objectsEnd = RegisterBlock + 4 * ObjectRecordSize;
    std::mt19937 random(20240611);
    std::vector<int> lengths;
    for (int n = 0; n < 300; ++n)
        lengths.push_back(n);
    for (int n = RegisterBlock - 20; n < size; ++n) {
        // The last object is a point as the first one is: its cuts read as
        // those of the first, which are all taken.
        if (n > objectsEnd - ObjectRecordSize && n < objectsEnd) continue;
        lengths.push_back(n);
    }
    for (int k = 0; k < 400; ++k)
        lengths.push_back(int(random() % uint32_t(size)));
    for (int n : lengths) {
        const bool read = Check(golden.left(n));
        if (n < objectsEnd + 4 + 8) {
            EXPECT_FALSE(read) << "cut at " << n;
        }
        if (::testing::Test::HasFailure()) return;
    }
    EXPECT_GT(outcome.read, 50);
    EXPECT_GT(outcome.refused, 50);
}

// Every count of the header and the description's size one up and one down:
// read only where the file still holds what its bytes say.
TEST_F(ModelFileCorruption, MiscountedFilesAreReadOrRefused) {
    const int descriptionSize = RegisterBlock + 4 * ObjectRecordSize;
    for (int at : {4, 8, 12, 16, 20, 24, 28, 32, 36, 40, descriptionSize})
        for (int step : {-1, 1}) {
            QByteArray bytes = golden;
            uint8_t* field = reinterpret_cast<uint8_t*>(bytes.data()) + at;
            StoreI32(field, LoadI32(field) + step);
            Check(bytes);
            if (::testing::Test::HasFailure()) return;
        }
    EXPECT_GT(outcome.read, 0);
    EXPECT_GT(outcome.refused, 0);
}

// Four thousand damaged variants in four sets of a thousand.
TEST_F(ModelFileCorruption, DamagedFilesAreReadOrRefused1) {
    Damaged(20240611, 1000);
}

TEST_F(ModelFileCorruption, DamagedFilesAreReadOrRefused2) {
    Damaged(20240612, 1000);
}

TEST_F(ModelFileCorruption, DamagedFilesAreReadOrRefused3) {
    Damaged(20240613, 1000);
}

TEST_F(ModelFileCorruption, DamagedFilesAreReadOrRefused4) {
    Damaged(20240614, 1000);
}
