// "Info": the report's lines, the memory in 64 bits, the start of the
// system-information program with its failures and its bound, and the
// program "modul-5" itself against what the system says.

#include <gtest/gtest.h>

#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <optional>

#include "core/model_store.h"
#include "editor/system_info.h"
#include "pointer_fixture.h"

using namespace kelta;

namespace {

TEST(SystemInfo, MemoryLinesCountWholeMegabytesIn64Bits) {
    const int64_t MB = int64_t(1) << 20;
    EXPECT_EQ(MemoryLine("Total PM x32 = ", 2048 * MB), "Total PM x32 = 2048 MB");
    // 6 GB does not fit 32 bits: the count must not wrap.
    EXPECT_EQ(MemoryLine("Avail PM x32 = ", 6144 * MB), "Avail PM x32 = 6144 MB");
    EXPECT_EQ(MemoryLine("Total PM x32 = ", -1), "Total PM x32 = 0 MB");
    EXPECT_EQ(MemoryLines(2048 * MB, 6144 * MB),
              (QStringList{"=>", "Memory status", "Total PM x32 = 2048 MB", "Avail PM x32 = 6144 MB", ""}));
}

TEST(SystemInfo, ArchitectureLineAndSystemLines) {
    const struct {
        const char* cpu;
        bool program32On64;
        const char* line;
    } rows[] = {
        {"x86_64", false, "AMD x64"}, {"x86_64", true, "Intel x64"}, {"i386", false, "Intel x86"},
        {"arm", false, "ARM"},        {"arm64", false, "ARM"},       {"ia64", false, "Intel Itanium"},
        {"riscv64", false, "unknown"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(ArchitectureLine(QString::fromLatin1(r.cpu), r.program32On64), QString::fromLatin1(r.line))
            << r.cpu;
    EXPECT_EQ(SystemLines("linux", "6.1.0", "x86_64", false, 8),
              (QStringList{"=>", "System information", "LINUX 6.1.0", "AMD x64", "CPU 8", "=>"}));
}

TEST(SystemInfo, CountLinesInBothLanguagesWithNodesOnlyWhileTheMeshIsShown) {
    ModelStore store;
    store.AddObject(KindPoint);
    store.AddObject(KindPoint);
    store.AddObject(KindLine);
    store.AddObject(KindSurface);
    store.Counters.NN = 12;
    store.Counters.NE = 7;
    const QStringList polish = ModelCountLines(store, 0);
    ASSERT_EQ(polish.size(), 9);
    EXPECT_EQ(polish[2], QString::fromUtf8("Informacja o pliku danych"));
    EXPECT_EQ(polish[4], QString::fromUtf8("Liczba obiektów    = 4"));
    EXPECT_EQ(polish[5], QString::fromUtf8("Liczba punktów     = 2"));
    EXPECT_EQ(polish[8], QString::fromUtf8("Liczba brył        = 0"));

    store.Settings.MeshView = 1;
    const QStringList english = ModelCountLines(store, 1);
    ASSERT_EQ(english.size(), 11);
    EXPECT_EQ(english[2], "Data File's information");
    EXPECT_EQ(english[6], "Number of lines      = 1");
    EXPECT_EQ(english[9], "Number of nodes      = 12");
    EXPECT_EQ(english[10], "Number of elements   = 7");
}

// A stand-in for "modul-5" in a folder of its own.
QString FakeProgram(const QTemporaryDir& dir, const QByteArray& script) {
    const QString path = dir.filePath(QStringLiteral("modul-5"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return {};
    f.write("#!/bin/sh\n" + script + "\n");
    f.close();
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    return path;
}

TEST(SystemInfo, StartFailuresAreToldApart) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_EQ(RunSystemProgram(dir.path()).Start, ProgramStart::FileMissing);
    EXPECT_EQ(RunSystemProgram(dir.filePath("no such folder")).Start, ProgramStart::FolderMissing);
    QFile plain(dir.filePath("modul-5"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.write("not a program");
    plain.close();
    plain.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(RunSystemProgram(dir.path()).Start, ProgramStart::NotAProgram);
    EXPECT_EQ(ProgramStartText(ProgramStart::FileMissing), "The specified file was not found.");
    EXPECT_EQ(ProgramStartText(ProgramStart::FolderMissing), "The specified path was not found.");
    EXPECT_EQ(ProgramStartText(ProgramStart::NotAProgram), "The .exe file is invalid.");
    EXPECT_EQ(ProgramStartText(ProgramStart::NoResources), "The system is out of memory or resources.");
}

TEST(SystemInfo, AProgramThatNeverEndsIsStoppedAndBadBytesAreRead) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_FALSE(FakeProgram(dir, "echo first; exec sleep 600").isEmpty());
    const SystemProgramRun hung = RunSystemProgram(dir.path(), 500);
    EXPECT_EQ(hung.Start, ProgramStart::Started);
    EXPECT_TRUE(hung.Stopped);
    EXPECT_EQ(hung.Lines, QStringList{"first"});

    ASSERT_FALSE(FakeProgram(dir, "read line; printf 'a\\377b\\r\\nsecond \\342\\200\\223\\n'").isEmpty());
    const SystemProgramRun odd = RunSystemProgram(dir.path());
    EXPECT_FALSE(odd.Stopped); // its input is the null device: the read ends at once
    ASSERT_EQ(odd.Lines.size(), 2);
    EXPECT_TRUE(odd.Lines[0].startsWith('a') && odd.Lines[0].endsWith('b'));
    EXPECT_EQ(odd.Lines[1], QString::fromUtf8("second –"));
}

TEST(SystemInfo, ReportGoesToTheMonitorAndStopsAfterAFailedStart) {
    ModelStore store;
    store.AddObject(KindPoint);
    QStringList monitor, dialogs;
    bool shown = false;
    SystemInfoHooks h;
    h.MonitorVisible = [&] { return shown; };
    h.ShowMonitor = [&] { shown = true; };
    h.Append = [&](const QString& l) { monitor << l; };
    h.StartFailed = [&](const QString& t) { dialogs << t; };
    h.TotalMemory = [] { return int64_t(6144) << 20; };
    h.AvailableMemory = [] { return int64_t(2048) << 20; };
    h.RunProgram = [] { return SystemProgramRun{ProgramStart::FileMissing, {}, false}; };
    Info1Click(store, h);
    EXPECT_TRUE(shown);
    EXPECT_EQ(dialogs, QStringList{"The specified file was not found."});
    ASSERT_FALSE(monitor.isEmpty());
    EXPECT_EQ(monitor.last(), QString()); // the memory block's empty line ends it
    EXPECT_TRUE(monitor.contains("Total PM x32 = 6144 MB"));

    // Two runs give two whole reports, the program's lines among them.
    monitor.clear();
    dialogs.clear();
    h.RunProgram = [] { return SystemProgramRun{ProgramStart::Started, {"System: Test"}, false}; };
    Info1Click(store, h);
    Info1Click(store, h);
    EXPECT_TRUE(dialogs.isEmpty());
    EXPECT_EQ(monitor.count("System: Test"), 2);
    EXPECT_EQ(monitor.count("System information"), 2);
    EXPECT_TRUE(monitor.last() == "=>");
}

// Runs the event loop until the condition holds or the time has passed.
bool EventsUntil(const std::function<bool()>& condition, int ms = 20000) {
    QDeadlineTimer deadline(ms);
    while (!condition() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return condition();
}

// A slow program does not hold the window: the report returns after the
// memory block, "…" shows while the program runs, and its lines and the
// system lines come when it ends, the same as the waiting report's.
TEST(SystemInfo, ASlowProgramReportsWhenReadyWithoutBlocking) {
    kelta::test::EnsureApp();
    QTemporaryDir dir;
    ASSERT_FALSE(FakeProgram(dir, "sleep 1; echo late").isEmpty());
    ModelStore store;
    QStringList waited, monitor;
    SystemInfoHooks h;
    h.Append = [&](const QString& l) { waited << l; };
    h.RunProgram = [&] { return RunSystemProgram(dir.path()); };
    Info1Click(store, h);
    ASSERT_TRUE(waited.contains("late"));

    QObject owner;
    h.Append = [&](const QString& l) { monitor << l; };
    h.StartProgram = [&](SystemProgramDone done, std::function<void()> pending) {
        StartSystemProgram(&owner, dir.path(), std::move(done), std::move(pending));
    };
    Info1Click(store, h);
    EXPECT_FALSE(monitor.contains("late"));
    EXPECT_EQ(monitor.last(), QString()); // the memory block's empty line
    ASSERT_TRUE(EventsUntil([&] { return !monitor.isEmpty() && monitor.last() == "=>"; }));
    EXPECT_EQ(monitor.count(QStringLiteral("…")), 1);
    EXPECT_LT(monitor.indexOf(QStringLiteral("…")), monitor.indexOf("late"));
    monitor.removeAll(QStringLiteral("…"));
    EXPECT_EQ(monitor, waited);
}

// Started without waiting: a program past the bound is stopped with what it
// wrote, a file that cannot run is told apart, and a program whose window
// closes first calls nothing.
TEST(SystemInfo, AStartedProgramIsStoppedRefusedOrForgotten) {
    kelta::test::EnsureApp();
    QTemporaryDir dir;
    ASSERT_FALSE(FakeProgram(dir, "echo first; exec sleep 600").isEmpty());
    QObject owner;
    std::optional<SystemProgramRun> run;
    StartSystemProgram(&owner, dir.path(), [&](const SystemProgramRun& r) { run = r; }, {}, 100, 500);
    ASSERT_TRUE(EventsUntil([&] { return run.has_value(); }));
    EXPECT_EQ(run->Start, ProgramStart::Started);
    EXPECT_TRUE(run->Stopped);
    EXPECT_EQ(run->Lines, QStringList{"first"});

    run.reset();
    StartSystemProgram(&owner, dir.filePath("no such folder"), [&](const SystemProgramRun& r) { run = r; }, {});
    ASSERT_TRUE(run.has_value());
    EXPECT_EQ(run->Start, ProgramStart::FolderMissing);

    bool called = false;
    {
        QObject window;
        StartSystemProgram(&window, dir.path(), [&](const SystemProgramRun&) { called = true; },
                           [&] { called = true; }, 100, 500);
    }
    EventsUntil([] { return false; }, 1000); // past both timers: nothing comes from the closed window
    EXPECT_FALSE(called);
}

// The program itself: its cores and total memory agree with what the test
// reads from the system.
TEST(SystemInfo, Modul5ReportsTheHost) {
    QProcess p;
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(QStringLiteral(KELTA_BINARY_DIR "/modul-5"), {});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0);
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 5);
    EXPECT_TRUE(lines[0].startsWith("System: "));
    EXPECT_TRUE(lines[1].startsWith("Kernel: "));
    EXPECT_TRUE(lines[2].startsWith("Processor: "));
    EXPECT_EQ(lines[3], QStringLiteral("Cores: %1").arg(sysconf(_SC_NPROCESSORS_ONLN)));

    QFile meminfo(QStringLiteral("/proc/meminfo"));
    ASSERT_TRUE(meminfo.open(QIODevice::ReadOnly));
    qint64 totalKb = -1;
    for (const QByteArray& line : meminfo.readAll().split('\n'))
        if (line.startsWith("MemTotal:")) totalKb = line.simplified().split(' ').value(1).toLongLong();
    ASSERT_GT(totalKb, 0);
    EXPECT_TRUE(lines[4].startsWith(QStringLiteral("Memory: %1 MB total, ").arg(totalKb / 1024))) << lines[4].toStdString();
    EXPECT_TRUE(lines[4].endsWith(" MB available"));
}

} // namespace
