// Our own child processes: found by file name or full path, ended on request;
// programs started by others are never seen.

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QSysInfo>
#include <QThread>

#include "platform/child_processes.h"

using namespace kelta::platform;

namespace {

// Checks how ChildProcesses tracks the programs it started: a test starts a short system program,
// asks for it by name, then ends it or lets it finish. A running child is matched by name, and
// WaitUntilGone polls until that match disappears. Tests that need a missing system program are
// skipped.
QString SleepProgram() {
    return QStandardPaths::findExecutable("sleep");
}

bool WaitUntilGone(ChildProcesses& c, const QString& name) {
    // At most 100 polls 20 ms apart, about 2 s; no event loop runs between them, so ProcessExists
    // alone must reveal the end.
    for (int i = 0; i < 100; ++i) {
        if (!c.ProcessExists(name)) return true;
        QThread::msleep(20);
    }
    return false;
}

} // namespace

TEST(ChildProcesses, FindsAndEndsOwnChildren) {
    const QString sleep = SleepProgram();
    if (sleep.isEmpty()) GTEST_SKIP() << "no sleep program";
    ChildProcesses children;
    EXPECT_FALSE(children.ProcessExists("sleep"));
    EXPECT_EQ(children.KillTask("sleep"), 0);

    QString error;
    // Sleeping 30 s far outlasts the 2 s wait below, so a disappearance there comes from KillTask.
    ASSERT_TRUE(children.Start(sleep, {"30"}, QDir::tempPath(), &error)) << error.toStdString();
    EXPECT_TRUE(children.ProcessExists(sleep));
    // Case is ignored, but the whole name must match: "sleeper" finds nothing.
    EXPECT_TRUE(children.ProcessExists("SLEEP"));
    EXPECT_FALSE(children.ProcessExists("sleeper"));
    EXPECT_EQ(children.KillTask("no-such-program.exe"), 0);
    EXPECT_EQ(children.RunningCount(), 1);

    EXPECT_NE(children.KillTask("Sleep"), 0);
    EXPECT_TRUE(WaitUntilGone(children, "sleep"));
    EXPECT_EQ(children.KillTask("sleep"), 0);
}

TEST(ChildProcesses, OthersProgramsAreNotSeen) {
    const QString sleep = SleepProgram();
    if (sleep.isEmpty()) GTEST_SKIP() << "no sleep program";
    QProcess foreign;
    foreign.start(sleep, {"30"});
    // Without a foreign process really running, the checks below would pass trivially.
    ASSERT_TRUE(foreign.waitForStarted());
    ChildProcesses children;
    EXPECT_FALSE(children.ProcessExists("sleep"));
    EXPECT_EQ(children.KillTask("sleep"), 0);
    EXPECT_EQ(foreign.state(), QProcess::Running);
    foreign.kill();
    foreign.waitForFinished();
}

TEST(ChildProcesses, ChildThatEndsByItselfIsForgotten) {
    const QString truePath = QStandardPaths::findExecutable("true");
    if (truePath.isEmpty()) GTEST_SKIP() << "no true program";
    ChildProcesses children;
    ASSERT_TRUE(children.Start(truePath, {}, QDir::tempPath()));
    // The child may already have ended before the first poll, which passes too.
    EXPECT_TRUE(WaitUntilGone(children, "true"));
    QString error;
    EXPECT_FALSE(children.Start("/no/such/program", {}, QDir::tempPath(), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(ChildProcesses, Wow64OnlyForA32BitBuildOnA64BitHost) {
    // Where the architectures differ, nothing is checked.
    if (QSysInfo::buildCpuArchitecture() == QSysInfo::currentCpuArchitecture()) {
        EXPECT_FALSE(IsWOW64());
    }
}
