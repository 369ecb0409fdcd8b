// Thousands of cut and damaged variants of a valid model file: each is read or
// refused with a message, and a refused one leaves the model in memory as it was.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <random>

#include "core/model_file.h"
#include "core/model_store.h"
#include "core/neighbours.h"
#include "model_file_fixture.h"

using namespace kelta;

namespace {

struct Outcome {
    int read = 0, refused = 0;
};

// Reads one variant. Every sixteenth goes the whole way through a file on disk
// and the reader; the others through the parser and, when they parse, into a
// scratch store.
void Check(const QByteArray& bytes, int index, ModelStore& store, const QByteArray& baselineFile,
           const QByteArray& storeBefore, const QString& path, Outcome& outcome) {
    if (index % 16 == 0) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        const OpenResult r = OtworzZbiorKelta(store, path, Neighbours::Defaults());
        if (r.Ok()) {
            ++outcome.read;
            // Put the baseline back for the next refusal check.
            ModelFileContents c;
            ASSERT_FALSE(ParseModelFile(baselineFile, c));
            ApplyModelFile(store, std::move(c));
        } else {
            ++outcome.refused;
            ASSERT_EQ(r.Status, OpenStatus::Refused);
            ASSERT_FALSE(r.Message.isEmpty());
            ASSERT_EQ(SerializeModel(store), storeBefore) << "variant " << index;
        }
        return;
    }
    ModelFileContents c;
    const ModelFileProblem p = ParseModelFile(bytes, c);
    if (p) {
        ++outcome.refused;
        ASSERT_FALSE(ModelFileMessage(p, path, index % 2).isEmpty());
        return;
    }
    ++outcome.read;
    static ModelStore scratch;
    ApplyModelFile(scratch, std::move(c));
    RefreshSchemeTables(scratch);
    SerializeModel(scratch);
}

} // namespace

TEST(ModelFileCorruption, CutAndFlippedFilesAreReadOrRefused) {
    QTemporaryDir dir;
    const QString path = dir.filePath("variant.klt");
    const QByteArray golden = kelta::testing::GoldenModelFile();
    const int size = int(golden.size());
    const int tail = ModelFileHeaderSize + 256 * RegisterRecordSize; // objects onwards

    ModelStore store;
    {
        ModelFileContents c;
        ASSERT_FALSE(ParseModelFile(golden, c));
        ApplyModelFile(store, std::move(c));
    }
    const QByteArray before = SerializeModel(store);
    Outcome outcome;
    int index = 0;
    std::mt19937 random(20240611);

    // Cut: every length in the header and from the objects on, and a sample
    // of lengths inside the register.
    std::vector<int> lengths;
    for (int n = 0; n < 300; ++n)
        lengths.push_back(n);
    for (int n = tail - 20; n < size; ++n)
        lengths.push_back(n);
    for (int k = 0; k < 400; ++k)
        lengths.push_back(int(random() % uint32_t(size)));
    for (int n : lengths) {
        Check(golden.left(n), index++, store, golden, before, path, outcome);
        if (::testing::Test::HasFatalFailure()) return;
    }

    // Damaged: one to four bytes changed, mostly where the counts, objects,
    // description and annotations are.
    for (int k = 0; k < 4000; ++k) {
        QByteArray bytes = golden;
        const int flips = 1 + int(random() % 4);
        for (int f = 0; f < flips; ++f) {
            const bool focused = random() % 10 < 7;
            const int at = focused ? (random() % 2 ? int(random() % ModelFileHeaderSize)
                                                   : tail + int(random() % uint32_t(size - tail)))
                                   : int(random() % uint32_t(size));
            bytes[at] = char(random() % 4 == 0 ? 0xFF : random() & 0xFF);
        }
        Check(bytes, index++, store, golden, before, path, outcome);
        if (::testing::Test::HasFatalFailure()) return;
    }
    // Both outcomes occur; the exact split depends only on the fixed seed.
    EXPECT_GT(outcome.read, 100);
    EXPECT_GT(outcome.refused, 100);
}
