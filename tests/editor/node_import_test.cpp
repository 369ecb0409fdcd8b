// "Dodaj punkty" as the editor's service runs it on a file: all or nothing,
// and a file whose points cannot fit the free memory refused at once,
// before any table is made.

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/model_file.h"
#include "core/model_store.h"
#include "editor/model_paste.h"
#include "platform/memory_status.h"
#include "pointer_fixture.h"

using namespace kelta;
using namespace kelta::test;

namespace {

// The open model: a line on two points in group 1.
void OpenModel(ModelStore& s) {
    s.Register.GroupName(0) = QStringLiteral("ALL");
    s.Register.GroupName(1) = QStringLiteral("Slupy");
    s.Counters.GroupCount = 1;
    const int a = AddPoint(s, {0, 0, 0}, 1), b = AddPoint(s, {0, 3, 0}, 1);
    AddLine(s, a, b, 1);
}

QString WriteNodeFile(const QTemporaryDir& dir, const QByteArray& text) {
    const QString path = dir.filePath(QStringLiteral("punkty.ast"));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    return path;
}

// n point lines under their count.
QByteArray Points(int n) {
    QByteArray t = QByteArray::number(n) + "\n";
    for (int i = 1; i <= n; ++i)
        t += QByteArray::number(i) + " " + QByteArray::number(i % 100) + " 1.5 -2\n";
    return t;
}

} // namespace

// Importing 10^7 points ran out of memory after the group "New Nodes" + k
// had been made and the counter raised: an empty group stayed. A refused
// import now changes nothing, and what cannot fit the free memory is
// refused from the file's count before anything is allocated.
TEST(NodeImport, ARefusedImportChangesNothing) {
    QTemporaryDir dir;
    const int n = 50000;
    struct Case {
        const char* what;
        QByteArray text;
        int64_t available;
        const char* names; // what the message names
    };
    const int64_t need = NodeImportBytes(n);
    const QByteArray good = Points(n);
    QByteArray damaged = good, early = good;
    damaged.replace("50000 0 1.5 -2", "50000 0 x -2");
    early.replace(0, 5, "50002");
    // A count of 10 over all 50,000 lines: the lines past the count were
    // once left out without a word.
    QByteArray late = good;
    late.replace(0, 5, "10");
    const Case cases[] = {
        {"more points than the free memory holds", good, need + good.size() - 1, "50000 points need about"},
        {"a damaged last line", damaged, -1, "line 50001"},
        {"the file ends early", early, -1,
         "line 50002: points are missing (line 1 gives the number of points as 50002, but the file holds "
         "50000 point lines)"},
        {"point lines past the count", late, -1,
         "line 1 gives the number of points as 10, but the file holds 50000 point lines"},
        {"one point line past the count", Points(3) + "4 0 0 0\n", -1,
         "line 1 gives the number of points as 3, but the file holds 4 point lines"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ModelStore s;
        OpenModel(s);
        s.Language = 1;
        int counter = 2;
        const QByteArray before = SerializeModel(s);
        const QString refused = ImportNodeFile(s, WriteNodeFile(dir, c.text), counter, c.available);
        ASSERT_FALSE(refused.isEmpty());
        EXPECT_TRUE(refused.contains(QString::fromUtf8(c.names))) << refused.toStdString();
        EXPECT_EQ(counter, 2);
        EXPECT_EQ(s.Counters.GroupCount, 1);
        EXPECT_EQ(s.Header.N, 3);
        EXPECT_EQ(SerializeModel(s), before);
    }
    // The forecast's two figures read differently.
    ModelStore s;
    OpenModel(s);
    s.Language = 1;
    int counter = 0;
    const QString refused = ImportNodeFile(s, WriteNodeFile(dir, good), counter, need * 9 / 10);
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("need about ([0-9.,]+) MB of memory, ([0-9.,]+) MB are free"))
            .match(refused);
    ASSERT_TRUE(m.hasMatch()) << refused.toStdString();
    EXPECT_NE(m.captured(1), m.captured(2));
    // With the memory it needs beside its text, the same file is imported
    // whole; blank lines after the points are no points.
    const QByteArray trailed = good + "\n \r\n\t\n";
    ASSERT_TRUE(ImportNodeFile(s, WriteNodeFile(dir, trailed), counter, need + trailed.size()).isEmpty());
    EXPECT_EQ(counter, 1);
    EXPECT_EQ(s.Counters.GroupCount, 2);
    EXPECT_EQ(s.Register.GroupName(2), QStringLiteral("New Nodes1"));
    EXPECT_EQ(s.Header.N, 3 + n);
    EXPECT_EQ(s.Obj(3 + n).Point, TPoint3D(0, 1.5f, -2));
    EXPECT_EQ(s.Obj(3 + n).Groups, (SetofByte{0, 2}));
}

namespace {

// The address space the process has mapped, from the kernel's own table.
int64_t MappedBytes() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmSize:"))
            return line.mid(7).simplified().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

} // namespace

// Under an address-space limit (ulimit -v) far below what the machine has
// free, an import whose points cannot fit under the limit is refused from
// its count at once, with the forecast's message, and changes nothing; it
// once ran until an allocation failed.
TEST(NodeImport, AnImportBeyondTheProcessLimitIsRefusedFromItsCount) {
    QTemporaryDir dir;
    const int n = 300000; // some 300 MB with its undo snapshot
    const QString path = WriteNodeFile(dir, Points(n));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        rlimit l{};
        getrlimit(RLIMIT_AS, &l);
        l.rlim_cur = rlim_t(MappedBytes() + (int64_t(64) << 20));
        if (setrlimit(RLIMIT_AS, &l) != 0) _exit(3);
        ModelStore s;
        OpenModel(s);
        s.Language = 1;
        int counter = 0;
        const QString refused = ImportNodeFile(s, path, counter, platform::AvailableMemoryBytes());
        _exit(refused.contains(QStringLiteral("300000 points need about")) && s.Header.N == 3 && counter == 0
                  ? 0
                  : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the import died under the limit (signal " << WTERMSIG(status) << ")";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
