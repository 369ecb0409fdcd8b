// A text file sent to the desktop's viewer: what the viewer would be is asked
// before the opener is started, so a machine without one is told apart from
// a started viewer. The opener and the type query are stand-in scripts here.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/program_launch.h"

using namespace kelta::platform;

namespace {

struct PathOnly {
    QByteArray saved = qgetenv("PATH");
    explicit PathOnly(const QString& folder) { qputenv("PATH", folder.toLocal8Bit()); }
    ~PathOnly() { qputenv("PATH", saved); }
};

void Script(const QString& path, const QByteArray& body) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\n" + body);
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace

TEST(TextViewer, SaysWhatIsMissing) {
#if !defined(Q_OS_UNIX) || defined(Q_OS_MACOS)
    GTEST_SKIP() << "the desktop opener of Linux";
#endif
    QTemporaryDir dir;
    const QString text = dir.filePath("rama.WYN");
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("    1\n");
    }
    const QString bin = dir.filePath("bin");
    ASSERT_TRUE(QDir().mkpath(bin));
    PathOnly path(bin);
    // No such file, whatever is installed.
    EXPECT_EQ(OpenInTextViewer(dir.filePath("brak.WYN")).Result, ViewerOutcome::NoFile);
    EXPECT_EQ(OpenInTextViewer(QString()).Result, ViewerOutcome::NoFile);
    EXPECT_EQ(OpenInTextViewer(dir.path()).Result, ViewerOutcome::NoFile); // a folder
    // No opener.
    ViewerOutcome o = OpenInTextViewer(text);
    EXPECT_EQ(o.Result, ViewerOutcome::NoOpener);
    EXPECT_EQ(o.Opener, "xdg-open");
    // An opener, but no program for the file's type: it is never started.
    const QString started = dir.filePath("started");
    Script(bin + "/xdg-open", "echo \"$1\" > '" + started.toLocal8Bit() + "'\n");
    Script(bin + "/xdg-mime", "[ \"$2\" = filetype ] && echo text/plain\nexit 0\n");
    o = OpenInTextViewer(text);
    EXPECT_EQ(o.Result, ViewerOutcome::NoProgram);
    EXPECT_EQ(o.Type, "text/plain");
    EXPECT_FALSE(QFile::exists(started));
    // A type query that fails counts as plain text.
    Script(bin + "/xdg-mime", "exit 1\n");
    o = OpenInTextViewer(text);
    EXPECT_EQ(o.Result, ViewerOutcome::NoProgram);
    EXPECT_EQ(o.Type, "text/plain");
}
