// Names in a folder others may write, under which the program reads: the
// results record beside the model, the binary results, the spectrum's text
// results, a time function's data file and the head of the results whose
// kind is asked before they load. A pipe there held the window in
// open() and a link to a device fed a reader without end; each is now
// refused unread. The record written over a planted link replaces the link,
// and the file the link named stays as it was.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <array>
#include <functional>
#include <sys/stat.h>

#include "analysis/binary_results.h"
#include "analysis/results_loading.h"
#include "analysis/results_record.h"
#include "core/model_store.h"
#include "pipe_watchdog.h"
#include "register/entry_acceptance.h"
#include "support/cut_when_mapped.h"
#include "wyn_builder.h"

namespace kelta {
namespace {

TEST(PlantedResultsFiles, PipesAndDevicesAreRefusedUnread) {
    QTemporaryDir dir;
    const QString model = dir.filePath("rama.klt");
    struct Reader {
        const char* What;
        QString Path;
        std::function<bool()> Reads; // true when it read something
    };
    const std::array<float, 7> spectrum = {0.1f, 1.0f, 0.1f, 0, 0.05f, 0, 0};
    const Reader readers[] = {
        {"results record", ResultsRecordPath(model),
         [&] { return !ReadResultsRecord(model).RunId.isEmpty(); }},
        {"binary results", dir.filePath("rama.BIT"),
         [&] {
             ResultsFile file;
             ResultsFileInfo info;
             info.Path = dir.filePath("rama.BIT");
             QString reason;
             return file.Open(info, reason);
         }},
        {"spectrum", dir.filePath("widmo.WYN"),
         [&] { return !SpektrumPokazGrafike(dir.filePath("widmo.WYN"), spectrum, 1).empty(); }},
        {"time function", dir.filePath("funkcja.txt"),
         [&] { return TimeFunctionHasPairs(dir.filePath("funkcja.txt"), 1); }},
        // The kind of the existing results, asked before they load.
        {"kind of the binary results", dir.filePath("rama.BIT"),
         [&] { return ResultsRunIntegers(dir.filePath("rama.BIT")).has_value(); }},
        {"kind of the text results", dir.filePath("rama.WYN"),
         [&] { return ResultsRunIntegers(dir.filePath("rama.WYN")).has_value(); }},
    };
    for (const Reader& r : readers) {
        SCOPED_TRACE(r.What);
        for (const char* planted : {"pipe", "link to /dev/zero"}) {
            SCOPED_TRACE(planted);
            QFile::remove(r.Path);
            if (*planted == 'p')
                ASSERT_EQ(::mkfifo(QFile::encodeName(r.Path).constData(), 0600), 0);
            else
                ASSERT_TRUE(QFile::link("/dev/zero", r.Path));
            testing::PipeWatchdog watchdog(r.Path);
            EXPECT_FALSE(r.Reads());
            EXPECT_FALSE(watchdog.Stop()) << "waited on the pipe";
        }
        QFile::remove(r.Path);
    }
    // The record is written over a link planted under its name, not through
    // it: the file the link names stays as it was.
    const QString victim = dir.filePath("victim.txt");
    {
        QFile v(victim);
        ASSERT_TRUE(v.open(QIODevice::WriteOnly));
        v.write("own");
    }
    ASSERT_TRUE(QFile::link(victim, ResultsRecordPath(model)));
    ASSERT_TRUE(RecordRunStarted(model, "0123456789abcdef", 0));
    EXPECT_EQ(ReadResultsRecord(model).RunDigest, "0123456789abcdef");
    QFile v(victim);
    ASSERT_TRUE(v.open(QIODevice::ReadOnly));
    EXPECT_EQ(v.readAll(), "own");

    // A time function that is a regular file is still read.
    QFile f(readers[3].Path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("0 0\n0.5 1.5\n");
    f.close();
    EXPECT_TRUE(TimeFunctionHasPairs(readers[3].Path, 2));
    EXPECT_FALSE(TimeFunctionHasPairs(readers[3].Path, 3));
}

// A text results file cut to a tenth while "Wyniki > Grafika > Pobierz"
// converts it: a 77 MB one ended the program by SIGBUS half a second in,
// and the unsaved model with it. Cut here from a second thread as soon as
// the conversion has mapped it: the road refuses the file, naming it as
// cut short and damaged, goes back to the model, which stays as it was in
// the store, and leaves no partial results file; the results file of an
// earlier run stays as it was.
TEST(PlantedResultsFiles, ATextCutWhileItIsConvertedIsNamedAsDamaged) {
    QTemporaryDir dir;
    const QString wyn = dir.filePath("rama.WYN"), bit = dir.filePath("rama.BIT");
    const QByteArray text = test::BarChain(6000, 3).Text(); // some megabytes
    for (const auto& [path, bytes] : {std::pair{wyn, text}, std::pair{bit, QByteArray("earlier results")}}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // The model open: two points.
    ModelStore store;
    for (int i = 0; i < 2; ++i)
        store.Obj(store.AddObject(KindPoint)).Point = TPoint3D(float(i), 0, 0);
    store.Settings.ModelLoaded = 1;
    QStringList errors, monitor;
    int back = 0, shown = 0;
    ResultsRoadHooks hooks;
    hooks.ReadModel = [](const QString&) { return true; };
    hooks.ContinueWithoutModel = [](const QString&) { return true; };
    hooks.Error = [&](const QString& t) { errors << t; };
    hooks.Monitor = [&](const QString& t) { monitor << t; };
    hooks.BackToModel = [&] { ++back; };
    hooks.ShowResultsView = [&] { ++shown; };

    test::CutWhenMapped cutter(wyn, text.size() / 10);
    ResultsFile file;
    ResultsRoadNames names;
    const ResultsRoadOutcome outcome = GrafikaWynikowPobierz(store, file, names, 1, wyn, hooks);
    ASSERT_TRUE(cutter.Finish()) << "the conversion ended before the text was cut: make the text larger";
    EXPECT_EQ(outcome, ResultsRoadOutcome::Refused);
    EXPECT_EQ(errors, QStringList{QString::fromUtf8("Nie można odczytać pliku \"%1\": plik został skrócony w "
                                                    "trakcie odczytu i jest uszkodzony.")
                                      .arg(wyn)});
    EXPECT_EQ(back, 1);
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(store.ResultsLoaded, 0);
    EXPECT_EQ(store.Header.N, 2);
    EXPECT_EQ(store.Obj(2).Point, TPoint3D(1, 0, 0));
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"rama.BIT", "rama.WYN"}));
    QFile earlier(bit);
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), "earlier results");
}

} // namespace
} // namespace kelta
