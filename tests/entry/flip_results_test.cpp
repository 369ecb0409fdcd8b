// The flip of mesh elements while results are shown: the node lists turn and
// the results file is rewritten with every set's records of those elements
// turned the same way; when the file cannot be written, neither changes.

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "analysis/converted_results.h"
#include "analysis/results_view_controls.h"
#include "entry/command_run.h"
#include "entry/flip.h"
#include "results/scheme_blocks.h"
#include "entry_fixture.h"

using namespace kelta;
using namespace kelta::test;

namespace {

QByteArray Bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A bar and a plane triangle, two result sets.
WynBuilder BarAndTriangle() {
    WynBuilder b;
    b.Nodes = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {0, 0, 1}};
    b.Elements = {{1, 2, 0, 0x01000201, 1 << 8, {1, 2, 4}, 0.1, {0}},
                  {2, 3, 0, 0x01000201, 1 << 8, {1, 2, 3}, 0.1, {0}}};
    b.Schemes = {{1, "A", [](int n, int d) { return n + 0.1 * d; }}, {1, "B", [](int n, int d) { return -n - 0.1 * d; }}};
    b.Sets = 2;
    return b;
}

} // namespace

TEST(FlipWithResults, FileAndMeshStayInStep) {
    QTemporaryDir dir;
    EntryFixture f;
    ResultsFile file;
    ASSERT_TRUE(ConvertAndOpen(BarAndTriangle(), dir, f.store, file));
    f.store.Settings.ModelView = 0;
    f.store.Settings.MeshView = 1;
    const QString bit = dir.filePath("r.BIT");
    std::vector<std::vector<ElementResultRecord>> before(2);
    for (int k = 1; k <= 2; ++k)
        ASSERT_TRUE(file.ReadElementRecords(k, 1, 2, before[size_t(k - 1)]));
    const auto nodes = f.store.Mesh(2).Nodes;

    CommandHooks hooks;
    int reloads = 0;
    hooks.RewriteFlippedResults = [&](const std::vector<int>& elements) {
        ElementRecordChange change;
        change.Elements = elements;
        change.Change = [&](int e, std::span<float> v) { FlipElementResults(v, ElementCorners(f.store, e)); };
        return RewriteResults(f.store, file, false, f.messages, change);
    };
    hooks.ReloadScheme = [&] { ++reloads; };
    f.store.Mesh(2).Selected = 1;
    Flip(f.store, f.nb, hooks);
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ((std::array{f.store.Mesh(2).Nodes[0], f.store.Mesh(2).Nodes[1], f.store.Mesh(2).Nodes[2]}),
              (std::array{nodes[2], nodes[1], nodes[0]}));

    // Closed and read again: the stored mesh and the records agree.
    file.Close();
    LoadedResults read;
    ResultsProblem problem;
    ASSERT_TRUE(ReadBinaryResults(bit, read, problem)) << problem.En.toStdString();
    EXPECT_EQ(read.Mesh[1]->Nodes, f.store.Mesh(2).Nodes);
    QString reason;
    ASSERT_TRUE(file.Open(read.Info, reason)) << reason.toStdString();
    for (int k = 1; k <= 2; ++k) {
        std::vector<ElementResultRecord> now;
        ASSERT_TRUE(file.ReadElementRecords(k, 1, 2, now));
        const ElementResultRecord& was = before[size_t(k - 1)][1];
        const ElementResultRecord& is = now[1];
        for (int v = 0; v < 18; ++v) {
            EXPECT_EQ(is.Stresses[size_t(0 * 18 + v)], was.Stresses[size_t(2 * 18 + v)]) << k;
            EXPECT_EQ(is.Stresses[size_t(2 * 18 + v)], was.Stresses[size_t(0 * 18 + v)]) << k;
            EXPECT_EQ(is.Stresses[size_t(1 * 18 + v)], was.Stresses[size_t(1 * 18 + v)]) << k;
            EXPECT_EQ(is.Strains[size_t(0 * 18 + v)], was.Strains[size_t(2 * 18 + v)]) << k;
        }
        for (int v = 0; v < 6; ++v)
            EXPECT_EQ(is.Displacements[size_t(v)], was.Displacements[size_t(2 * 6 + v)]) << k;
        EXPECT_EQ(now[0].Stresses, before[size_t(k - 1)][0].Stresses) << k; // the bar was not selected
    }

    // A folder that cannot be written: the node lists turn back, the file stays.
    const QByteArray bytes = Bytes(bit);
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    if (!QFile(dir.filePath("probe")).open(QIODevice::WriteOnly)) {
        const auto flipped = f.store.Mesh(2).Nodes;
        Flip(f.store, f.nb, hooks);
        EXPECT_EQ(f.store.Mesh(2).Nodes, flipped);
        EXPECT_FALSE(f.messages.texts.isEmpty());
        EXPECT_TRUE(file.IsOpen());
    }
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(Bytes(bit), bytes);
}
