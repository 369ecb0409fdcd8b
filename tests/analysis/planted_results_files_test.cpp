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
#include "pipe_watchdog.h"
#include "register/entry_acceptance.h"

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

} // namespace
} // namespace kelta
