#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <sys/stat.h>

#include "analysis/module_run.h"
#include "pipe_watchdog.h"

namespace kelta {
namespace {

void EnsureCoreApp() {
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "test_analysis";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    (void)app;
}

// A fake module: checks its one argument and its working folder, prints to
// both channels, then behaves as FAKE_MODE says.
const char* FakeModule = R"SH(#!/bin/sh
if [ "$#" != 1 ] || [ "$(basename "$1")" != "AST1.TMP" ]; then echo "bad arguments" >&2; exit 9; fi
if [ "$(pwd -P)" != "$EXPECT_CWD" ]; then echo "bad folder $(pwd -P)" >&2; exit 8; fi
echo "wiersz 1"
echo "blad 1" >&2
echo "wiersz 2"
case "$FAKE_MODE" in
  ok) printf 'wyniki' > "$EXPECT_CWD/out.WYN"; printf '0\nOK\n' > error.tmp; exit 0 ;;
  code3) printf '3\nZa mało pamięci\n' > error.tmp; exit 3 ;;
  nostatus) exit 0 ;;
  nostatus9) echo "modul-264: Cannot write the results file: Permission denied (the status file cannot be written)" >&2
    echo "wiersz 3"; exit 9 ;;
  nostatuscrash) echo "==1==ERROR: AddressSanitizer" >&2; kill -SEGV $$ ;;
  crash) printf '0\nOK\n' > error.tmp; kill -SEGV $$ ;;
  exit1) printf '0\nOK\n' > error.tmp; exit 1 ;;
  damaged) printf 'x\n' > error.tmp; exit 0 ;;
  hangafter) printf '0\nOK\n' > error.tmp; exec sleep 60 ;;
  hangbefore) exec sleep 60 ;;
  late) (sleep 1; printf '0\nOK\n' > "$EXPECT_CWD/error.tmp") > /dev/null 2>&1 & exit 0 ;;
  partial) out=$(sed -n 2p "$1" | tr -d '\r'); printf 'kept' > "$EXPECT_CWD/keep.txt"
    part="$(dirname "$out")/.modul264-$FAKE_TAG-89abcdef-$$-0123456789abcdef.part"
    echo "Zbiór tymczasowy wyników: $part"; printf 'partial' > "$part"
    other="$(dirname "$out")/.modul264-$FAKE_TAG-89abcdef-$$-fedcba9876543210.part"; printf 'x' > "$other"
    echo "Temporary results file: $other" >&2
    echo "Temporary results file: $EXPECT_CWD/keep.txt"; echo "Temporary results file: $OTHER_RUN"
    echo "Temporary results file: $OTHER_NAME"; exec sleep 60 ;;
  slow) sleep 2; printf 'wyniki' > "$EXPECT_CWD/out.WYN"; exit 0 ;;
  slowstatus) sleep 4; printf 'wyniki' > "$EXPECT_CWD/out.WYN"; printf '0\nOK\n' > status.new
    mv -f status.new error.tmp; exit 0 ;;
esac
)SH";

class ModuleRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        EnsureCoreApp();
        program = QDir(programDir.path()).absoluteFilePath("modul-264");
        QFile f(program);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(FakeModule);
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        output = QDir(outDir.path()).absoluteFilePath("out.WYN");
        input = QDir(outDir.path()).absoluteFilePath("dane ziv.ZIV");
        QFile in(input);
        ASSERT_TRUE(in.open(QIODevice::WriteOnly));
        in.write("1\r\n");
        qputenv("EXPECT_CWD", QDir(outDir.path()).canonicalPath().toUtf8());
        run.StatusPauseMs = 100;
        run.OnLog = [this](const QString& l) { log << l; };
        run.OnFinished = [this](const ModuleRun::Outcome& o) {
            outcome = o;
            finished = true;
        };
    }
    ModuleRun::Request Request() const {
        ModuleRun::Request r;
        r.ModulePath = program;
        r.ParameterFile = QDir(configDir.path()).absoluteFilePath("AST1.TMP");
        r.InputPath = input;
        r.OutputPath = output;
        return r;
    }
    // Runs the event loop until the run has finished (or the limit).
    bool RunMode(const char* mode, int limitMs = 20000) {
        qputenv("FAKE_MODE", mode);
        QString refusal;
        if (!run.Start(Request(), refusal)) {
            ADD_FAILURE() << refusal.toStdString();
            return false;
        }
        return Wait(limitMs);
    }
    bool Wait(int limitMs) {
        QEventLoop loop;
        QTimer poll, limit;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (finished) loop.quit();
        });
        QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
        poll.start(10);
        limit.start(limitMs);
        loop.exec();
        return finished;
    }

    QTemporaryDir programDir, outDir, configDir;
    QString program, output, input;
    ModuleRun run;
    ModuleRun::Outcome outcome;
    bool finished = false;
    QStringList log;
};

TEST_F(ModuleRunTest, SuccessNeedsExitZeroAndStatusZero) {
    ASSERT_TRUE(RunMode("ok"));
    EXPECT_TRUE(outcome.Success) << outcome.Text.toStdString();
    EXPECT_TRUE(QFile::exists(output));
    // The status and parameter files are gone after the run.
    EXPECT_FALSE(QFile::exists(ModuleRun::StatusFilePath(output)));
    EXPECT_FALSE(QFile::exists(Request().ParameterFile));
    // Both channels reach the log, each in its order.
    EXPECT_EQ(log.filter("wiersz"), (QStringList{"wiersz 1", "wiersz 2"}));
    EXPECT_TRUE(log.contains("blad 1"));
}

TEST_F(ModuleRunTest, EveryOtherEndIsAFailureSayingWhy) {
    struct Case {
        const char* Mode;
        const char* Text;
    };
    const Case cases[] = {
        {"code3", "ERROR: Za mało pamięci"},
        {"nostatus", "ERROR: Niespodziewane przerwanie !!!"},
        // Without a status file the module's own last word on standard
        // error, when it ended with a failure code of its own; not after a
        // crash.
        {"nostatus9",
         "ERROR: modul-264: Cannot write the results file: Permission denied (the status file cannot "
         "be written)"},
        {"nostatuscrash", "ERROR: Niespodziewane przerwanie !!!"},
        {"crash", "Moduł obliczeniowy uległ awarii"},
        {"exit1", "Moduł obliczeniowy zakończył pracę ze stanem 1"},
        {"damaged", "Zbiór stanu obliczeń jest uszkodzony"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Mode);
        finished = false;
        ASSERT_TRUE(RunMode(c.Mode));
        EXPECT_FALSE(outcome.Success);
        EXPECT_TRUE(outcome.Text.startsWith(QString::fromUtf8(c.Text))) << outcome.Text.toStdString();
    }
    EXPECT_EQ(outcome.StatusMessage, QString());
}

TEST_F(ModuleRunTest, ALateStatusFileIsReadAtALaterTry) {
    run.StatusPauseMs = 300; // ten tries over three seconds, as a real run has
    ASSERT_TRUE(RunMode("late"));
    EXPECT_TRUE(outcome.Success) << outcome.Text.toStdString();
}

TEST_F(ModuleRunTest, HangsAreEndedAndOnlyOurChildIsStopped) {
    run.GraceMs = 500;
    ASSERT_TRUE(RunMode("hangafter"));
    EXPECT_FALSE(outcome.Success);
    EXPECT_TRUE(outcome.Overran);

    // Another "modul-264" that the test started itself keeps running.
    QProcess other;
    qputenv("FAKE_MODE", "hangbefore");
    other.setWorkingDirectory(outDir.path());
    other.start(program, {QDir(configDir.path()).absoluteFilePath("AST1.TMP")});
    ASSERT_TRUE(other.waitForStarted());
    finished = false;
    QString refusal;
    ASSERT_TRUE(run.Start(Request(), refusal));
    QString second;
    EXPECT_FALSE(run.Start(Request(), second));
    EXPECT_EQ(second, "Moduł obliczeniowy już pracuje.");
    QTimer::singleShot(300, [this] { run.Break(); });
    ASSERT_TRUE(Wait(20000));
    EXPECT_TRUE(outcome.Stopped);
    EXPECT_EQ(outcome.Text, "Obliczenia przerwano");
    EXPECT_EQ(other.state(), QProcess::Running);
    other.kill();
    other.waitForFinished();
}

// A module stopped while it writes cannot remove its temporary results
// file: the run removes the one its log named, and only that: a name of the
// module's own form for this output, written by this child, beside the
// output. A line naming another file, another results name's temporary or
// another process's (live runs writing beside it) removed them after a run;
// and lines of standard error, which its libraries write to as well, are
// not the module's log.
TEST_F(ModuleRunTest, AStoppedRunLeavesNoPartialResults) {
    // The module's tag of "out.WYN" (64-bit FNV-1a of the name, its low 32
    // bits, worked out apart; the module's own tests hold it to the same).
    qputenv("FAKE_TAG", "d2217c03");
    const QDir folder(outDir.path());
    const QString otherRun = folder.absoluteFilePath(".modul264-d2217c03-89abcdef-1-0123456789abcdef.part");
    const QString otherName =
        folder.absoluteFilePath(".modul264-211b3ca6-89abcdef-4711-0123456789abcdef.part");
    for (const QString& live : {otherRun, otherName}) {
        QFile f(live);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("live");
    }
    qputenv("OTHER_RUN", otherRun.toUtf8());
    qputenv("OTHER_NAME", otherName.toUtf8());
    qputenv("FAKE_MODE", "partial");
    QString refusal;
    ASSERT_TRUE(run.Start(Request(), refusal)) << refusal.toStdString();
    auto partial = [&] {
        return folder.entryList({QStringLiteral(".modul264-*.part")}, QDir::Files | QDir::Hidden);
    };
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (partial().size() == 4 && log.size() >= 8) loop.quit();
    });
    poll.start(10);
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    loop.exec();
    ASSERT_EQ(partial().size(), 4);
    run.Break();
    ASSERT_TRUE(Wait(20000));
    EXPECT_TRUE(outcome.Stopped);
    // This child's own temporary went; the other runs' stayed, and so did
    // the one only standard error named.
    const QStringList left = partial();
    EXPECT_EQ(left.size(), 3) << left.join(' ').toStdString();
    EXPECT_TRUE(left.contains(QFileInfo(otherRun).fileName()));
    EXPECT_TRUE(left.contains(QFileInfo(otherName).fileName()));
    EXPECT_EQ(left.filter(QStringLiteral("-fedcba9876543210.part")).size(), 1);
    EXPECT_TRUE(folder.exists(QStringLiteral("keep.txt")));
    for (const QString& live : {otherRun, otherName}) {
        QFile f(live);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << live.toStdString();
        EXPECT_EQ(f.readAll(), "live");
    }

    struct Case {
        const char* Line;
        bool Named;
    };
    const QString out = QStringLiteral("/dane/rama.WYN"); // tagged 211b3ca6
    const Case cases[] = {
        {"Temporary results file: /dane/.modul264-211b3ca6-89abcdef-4711-0123456789abcdef.part", true},
        {"Zbiór tymczasowy wyników: /dane/.modul264-211b3ca6-01234567-4711-fedcba9876543210.part", true},
        {"Temporary results file: /dane/.modul264-2012e1cf-89abcdef-4711-0123456789abcdef.part", false},
        {"Temporary results file: /dane/.modul264-211b3ca6-89abcdef-4712-0123456789abcdef.part", false},
        {"Temporary results file: /dane/.modul264-211b3ca6-89abcdef-04711-0123456789abcdef.part", false},
        {"Temporary results file: /dane/.modul264-211b3ca6-89abcdef-47110-0123456789abcdef.part", false},
        {"Temporary results file: /inne/.modul264-211b3ca6-89abcdef-4711-0123456789abcdef.part", false},
        {"Temporary results file: /dane/x/../.modul264-211b3ca6-89abcdef-4711-0123456789abcdef.part", false},
        {"Temporary results file: /dane/.modul264-211b3ca6-89abcdef--0123456789abcdef.part", false},
        {"Temporary results file: /dane/.modul264-211b3ca6-89abcdef-4711-0123456789abcde.part", false},
        {"Temporary results file: /dane/.modul264-211b3ca6-89abcdef-4711-0123456789abcdef.part2", false},
        {"Temporary results file: /dane/rama.WYN.part4711", false},
        {"Temporary results file: /dane/rama.WYN", false},
        {"temporary results file: /dane/.modul264-211b3ca6-89abcdef-4711-0123456789abcdef.part", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ModuleRun::TemporaryNamed(QString::fromUtf8(c.Line), out, 4711).isEmpty(), !c.Named)
            << c.Line;
}

// A status file planted while the module computes (by whoever else writes
// the results' folder): a pipe blocked the program in open() (a frozen
// window), a link to /dev/zero read about 1 GB and ended in bad_alloc
// (unsaved edits lost). The status file is read as every outside file is:
// a regular file of its own only, not through a link, within its bound,
// never waiting; anything else is a failure saying so. The watch does not
// take a pipe or a link for the module's status (it would stop the module
// after its grace time), and the file a link names stays as it was.
TEST_F(ModuleRunTest, AStatusFilePlantedDuringTheRunIsRefusedWithoutWaiting) {
    const QString status = ModuleRun::StatusFilePath(output);
    const QByteArray statusName = QFile::encodeName(status);
    const QString victim = QDir(configDir.path()).absoluteFilePath("victim.txt");
    {
        QFile v(victim);
        ASSERT_TRUE(v.open(QIODevice::WriteOnly));
        v.write("0\nOK\n");
    }
    const QString large = QDir(configDir.path()).absoluteFilePath("large");
    {
        QFile l(large);
        ASSERT_TRUE(l.open(QIODevice::WriteOnly));
        ASSERT_TRUE(l.resize(ModuleRun::StatusBytesMax + 1));
    }
    const auto pipe = [&] { return ::mkfifo(statusName.constData(), 0600) == 0; };
    struct Case {
        const char* What;
        const char* Mode;
        std::function<bool()> Plant;
        // The bound after a status appeared: short where the watch must not
        // take the planted name for one (it would stop the module).
        int GraceMs;
        const char* Text; // the outcome's text; empty: success
    };
    const Case cases[] = {
        {"pipe", "slow", pipe, 800, "to nie jest zwykły plik (lecz folder, potok lub urządzenie)."},
        {"link to /dev/zero", "slow", [&] { return QFile::link("/dev/zero", status); }, 800,
         "to dowiązanie, a nie zwykły plik."},
        {"link to a file", "slow", [&] { return QFile::link(victim, status); }, 800,
         "to dowiązanie, a nie zwykły plik."},
        {"too large", "slow", [&] { return QFile::copy(large, status); }, 10000,
         "plik jest większy, niż pozwala jego format."},
        // The module's own status, written over the pipe at its end.
        {"pipe, then the status", "slowstatus", pipe, 800, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        finished = false;
        run.GraceMs = c.GraceMs;
        // Were the program to wait on the pipe, the test fails rather than hangs.
        testing::PipeWatchdog watchdog(status);
        // The longest the event loop went without running a timer.
        QElapsedTimer sinceTick;
        sinceTick.start();
        qint64 longestPause = 0;
        QTimer clock;
        QObject::connect(&clock, &QTimer::timeout,
                         [&] { longestPause = std::max(longestPause, sinceTick.restart()); });
        clock.start(50);
        bool planted = false;
        QTimer::singleShot(1000, [&] { planted = c.Plant(); });
        const bool ended = RunMode(c.Mode);
        EXPECT_FALSE(watchdog.Stop()) << "the program waited on the pipe";
        ASSERT_TRUE(ended);
        EXPECT_TRUE(planted);
        // The event loop ran all along (a wait on the pipe would have held
        // it until the watchdog opened its other end).
        EXPECT_LT(longestPause, 5000);
        EXPECT_FALSE(outcome.Overran);
        if (*c.Text == 0) {
            EXPECT_TRUE(outcome.Success) << outcome.Text.toStdString();
        } else {
            EXPECT_FALSE(outcome.Success);
            EXPECT_EQ(outcome.Text, QStringLiteral("Nie można odczytać pliku \"%1\": ").arg(status) +
                                        QString::fromUtf8(c.Text));
        }
        QFile v(victim);
        ASSERT_TRUE(v.open(QIODevice::ReadOnly));
        EXPECT_EQ(v.readAll(), "0\nOK\n");
        EXPECT_FALSE(QFileInfo(status).exists() || QFileInfo(status).isSymLink());
    }
}

TEST_F(ModuleRunTest, RefusedBeforeAnythingStarts) {
    QString refusal;
    ModuleRun::Request r = Request();
    r.ModulePath = QDir(programDir.path()).absoluteFilePath("brak");
    EXPECT_FALSE(run.Start(r, refusal));
    EXPECT_TRUE(refusal.startsWith("Nie można uruchomić bloku obliczeniowego !"));
    EXPECT_TRUE(refusal.contains(r.ModulePath));
    EXPECT_FALSE(QFile::exists(r.ParameterFile));
    // An output folder that cannot be written, holding a stale status file.
    QFile stale(ModuleRun::StatusFilePath(output));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("0\nOK\n");
    stale.close();
    QFile::setPermissions(outDir.path(), QFile::ReadOwner | QFile::ExeOwner);
    if (!QFile(QDir(outDir.path()).absoluteFilePath("probe")).open(QIODevice::WriteOnly)) {
        EXPECT_FALSE(run.Start(Request(), refusal));
        EXPECT_TRUE(QFile::exists(ModuleRun::StatusFilePath(output)));
        EXPECT_FALSE(run.Running());
    }
    QFile::setPermissions(outDir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// A name the parameter file cannot carry on its line: a model planted as
// "x\nvictim.klt\n<23 numbers>\nz.klt" gave the file the lines of its
// choosing. Refused before anything is written or deleted (the parameter
// file, the stale status file) and before the module starts, naming the
// path with what it held shown, in the language of the run.
TEST_F(ModuleRunTest, ANameThatBreaksALineIsRefusedBeforeAnythingIsWritten) {
    QFile stale(ModuleRun::StatusFilePath(output));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("0\nOK\n");
    stale.close();
    const QString folder = QDir(outDir.path()).absolutePath();
    const struct {
        QString name, shown;
    } names[] = {
        {"x\nvictim.klt\n0 0 0\nz.WYN", QString::fromUtf8("x␊victim.klt␊0 0 0␊z.WYN")},
        {"x\rv.WYN", QString::fromUtf8("x␍v.WYN")},
        {"x\tv.WYN", QString::fromUtf8("x␉v.WYN")},
        {"x\x1b[2Jv.WYN", QString::fromUtf8("x␛[2Jv.WYN")},
        {QString::fromUtf8("x\u0085v\u2028.WYN"), QString::fromUtf8("x\uFFFDv\uFFFD.WYN")},
    };
    for (bool asInput : {false, true})
        for (const auto& n : names) {
            SCOPED_TRACE(n.name.toStdString());
            ModuleRun::Request r = Request();
            r.Language = asInput ? 1 : 0;
            (asInput ? r.InputPath : r.OutputPath) = folder + '/' + n.name;
            QString refusal;
            EXPECT_FALSE(run.Start(r, refusal));
            EXPECT_FALSE(run.Running());
            EXPECT_EQ(refusal, ParameterFileNameRefusal(folder + '/' + n.name, r.Language));
            EXPECT_TRUE(refusal.contains(folder + '/' + n.shown)) << refusal.toStdString();
            EXPECT_TRUE(refusal.contains(asInput ? "AST1.TMP writes each name on one line: rename the file"
                                                 : "AST1.TMP zapisuje każdą nazwę w jednym wierszu"))
                << refusal.toStdString();
            EXPECT_FALSE(QFile::exists(r.ParameterFile));
            EXPECT_TRUE(QFile::exists(ModuleRun::StatusFilePath(output)));
        }
    EXPECT_TRUE(ParameterFileNameRefusal(folder + QString::fromUtf8("/żółw rama.WYN"), 0).isEmpty());
    EXPECT_TRUE(log.isEmpty());
}

TEST(ParameterFile, WholeTextWithBlanksAndPolishLetters) {
    RunParameters p;
    p.I[0] = 1;
    p.I[9] = -200;
    p.I[15] = 1;
    p.R[0] = 0.01f;
    const QByteArray text = ParameterFileText("/dane/żółw rama.ZIV", "/wyniki/ćma 1.WYN", p);
    const QByteArray expected =
        QString("/dane/żółw rama.ZIV\r\n/wyniki/ćma 1.WYN\r\n"
                "1 0 0 0 0 0 0 0 0 -200 0 0 0 0 0 1 "
                " 1.00000000000000E-0002  0.00000000000000E+0000  0.00000000000000E+0000"
                "  0.00000000000000E+0000  0.00000000000000E+0000  0.00000000000000E+0000"
                "  0.00000000000000E+0000\r\n")
            .toUtf8();
    EXPECT_EQ(text, expected);
    EXPECT_TRUE(ModuleProgramPath("/prog").endsWith("/prog/modul-264"));
}

// The energy lines of a nonlinear dynamics log, as the module writes them,
// name the model's force and length units in the monitor: kN·m for the
// default units, N·mm and MN·cm for others; a line without the module's
// unit words, and units outside the lists, stay as written.
TEST(ModuleLog, WorkIsNamedInTheModelsUnits) {
    const QString pl =
        QString::fromUtf8("t = 0,1 s: energia kinetyczna 1,5, bilans 0,001 [siła × długość modelu]");
    const QString en = QStringLiteral("t = 0.1 s: kinetic energy 1.5, balance 0.001 [model force × length], "
                                      "iterations 3");
    struct Case {
        int force, length;
        const char* unit;
    };
    for (const Case& c : {Case{1, 2, "[kN·m]"}, Case{0, 0, "[N·mm]"}, Case{2, 1, "[MN·cm]"}}) {
        SCOPED_TRACE(c.unit);
        UnitSettings u;
        u.ForceUnit = c.force;
        u.LengthUnit = c.length;
        const QString unit = QString::fromUtf8(c.unit);
        EXPECT_EQ(LogLineInModelUnits(pl, u),
                  QString::fromUtf8("t = 0,1 s: energia kinetyczna 1,5, bilans 0,001 ") + unit);
        EXPECT_EQ(LogLineInModelUnits(en, u),
                  QStringLiteral("t = 0.1 s: kinetic energy 1.5, balance 0.001 ") + unit +
                      QStringLiteral(", iterations 3"));
        EXPECT_EQ(LogLineInModelUnits(QStringLiteral("Factorisations: 4"), u),
                  QStringLiteral("Factorisations: 4"));
    }
    UnitSettings damaged;
    damaged.ForceUnit = 9;
    EXPECT_EQ(LogLineInModelUnits(en, damaged), en);
}

} // namespace
} // namespace kelta
