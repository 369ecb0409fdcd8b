// Whether the results file beside a model holds the results of the model as
// it is and of its last run, told by the times the model file, the solver
// input and the results were written.

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include "editor/model_commands.h"

using namespace kelta;

namespace {

void WriteAt(const QString& path, const QDateTime& when) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.flush(); // written before the time is set, not when the file closes
    ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
}

} // namespace

TEST(ResultsStanding, ByTheTimesTheFilesWereWritten) {
    const QDateTime t0 = QDateTime::currentDateTime().addSecs(-3600);
    // Seconds after t0 at which the model, the input and the results were
    // written; -1 not there.
    struct Case {
        int model, input, results;
        bool unsaved;
        ResultsStanding expected;
    };
    const Case cases[] = {
        {0, 1, 2, false, ResultsStanding::Current},    // saved, written, computed
        {0, -1, 2, false, ResultsStanding::Current},   // no input kept
        {0, 1, 1, false, ResultsStanding::Current},    // within the same second
        {0, 1, 2, true, ResultsStanding::Unsaved},     // changed since, not saved
        {3, 1, 2, false, ResultsStanding::ModelNewer}, // saved after the run
        {0, 3, 2, false, ResultsStanding::RunNewer},   // a later run wrote no results
        {0, 1, -1, false, ResultsStanding::Missing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.expected));
        QTemporaryDir dir;
        const QString model = dir.filePath("Rama.klt");
        WriteAt(model, t0.addSecs(c.model));
        if (c.input >= 0) WriteAt(dir.filePath("Rama.ZIV"), t0.addSecs(c.input));
        if (c.results >= 0) WriteAt(dir.filePath("Rama.BIT"), t0.addSecs(c.results));
        EXPECT_EQ(ResultsStandingFor(model, c.unsaved), c.expected);
    }
    // Told in both languages, naming the file; nothing to tell otherwise.
    for (int language : {0, 1}) {
        const QString text = ResultsStandingText(ResultsStanding::RunNewer, "/m/Rama.BIT", language);
        EXPECT_TRUE(text.contains("/m/Rama.BIT"));
        EXPECT_TRUE(text.contains(language == 1 ? "stopped" : "przerwane")) << text.toStdString();
        EXPECT_TRUE(ResultsStandingText(ResultsStanding::Current, "/m/Rama.BIT", language).isEmpty());
    }
}
