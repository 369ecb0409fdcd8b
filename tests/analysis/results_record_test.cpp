// Whether the results beside a model are those of the model as it is and of
// its last run, told by the record a run leaves beside the model (a digest
// of the content computed), never by the times the files were written.

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "analysis/results_record.h"
#include "core/model_store.h"

using namespace kelta;

namespace {

// A beam of two points and a line with a material entry.
void Beam(ModelStore& s) {
    s.Inicjuj();
    RegisterEntry& e = s.Register.Entry(++s.Register.Count);
    e.Group = 1;
    e.Kind = 1;
    e.Cells[0] = QStringLiteral("Stal");
    e.Cells[1] = QStringLiteral("210000000");
    for (int k = 0; k < 2; ++k)
        s.Obj(s.AddObject(KindPoint)).Point = TPoint3D(3.0f * k, 0, 0);
    ModelObject& line = s.Obj(s.AddObject(KindLine));
    line.Len(1) = 2;
    line.Ref(1, 1) = 1;
    line.Ref(1, 2) = 2;
    line.Material = 1;
}

void Touch(const QString& path, const QDateTime& when) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.flush();
    ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
}

} // namespace

// What leaves the numbers alone leaves the digest alone; what changes them
// changes it.
TEST(ResultsRecord, TheDigestFollowsWhatTheComputationReads) {
    ModelStore a, b;
    Beam(a);
    const QByteArray digest = ModelContentDigest(a);
    struct Case {
        const char* what;
        void (*change)(ModelStore&);
        bool same;
    };
    const Case cases[] = {
        {"nothing", [](ModelStore&) {}, true},
        {"the language", [](ModelStore& s) { s.Language = 1 - s.Language; }, true},
        {"the selection", [](ModelStore& s) { s.Obj(3).Selected = 1; }, true},
        {"the description", [](ModelStore& s) { s.Description = QStringLiteral("Rama"); }, true},
        {"a group", [](ModelStore& s) { s.Obj(3).Groups.Include(2); }, true},
        {"the elements counted", [](ModelStore& s) { s.Obj(3).ElementCount = 7; }, true},
        {"an unused reference slot", [](ModelStore& s) { s.Obj(3).Ref(1, 3) = 9; }, true},
        {"a point moved", [](ModelStore& s) { s.Obj(2).Point.X = 3.5f; }, false},
        {"a register value",
         [](ModelStore& s) { s.Register.Entry(1).Cells[1] = QStringLiteral("200000000"); }, false},
        {"the divisions", [](ModelStore& s) { s.Obj(3).Divisions = 4; }, false},
        {"the element size", [](ModelStore& s) { s.Settings.MaxElementSize = 0.5f; }, false},
        {"the force unit", [](ModelStore& s) { s.Units.ForceUnit = 0; }, false},
        {"an entry attached", [](ModelStore& s) { s.Obj(2).Registers.Include(0); }, false},
        {"an object deleted", [](ModelStore& s) { s.Obj(3).Kind = 0; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Beam(b);
        c.change(b);
        EXPECT_EQ(ModelContentDigest(b) == digest, c.same);
    }
}

// The standing by the record; the files' times are set against it each way
// and never decide.
TEST(ResultsRecord, TheStandingIsToldByTheRecordAlone) {
    ModelStore s;
    Beam(s);
    const QByteArray now = ModelContentDigest(s);
    const QByteArray other = QByteArray(64, 'a');
    const QDateTime t0 = QDateTime::currentDateTime().addSecs(-3600);
    enum Steps { None, RunOnly, RunAndResults, RunResultsRun };
    struct Case {
        const char* what;
        bool results;   // the results file is there
        Steps steps;    // what the record holds
        QByteArray ran; // the content the runs computed
        bool unsaved;
        int modelAfter; // seconds the model file was written after the results
        ResultsStanding expected;
    };
    const Case cases[] = {
        {"computed, then saved unchanged", true, RunAndResults, now, false, 60, ResultsStanding::Current},
        {"computed, file older", true, RunAndResults, now, false, -60, ResultsStanding::Current},
        {"changed since, not saved", true, RunAndResults, now, true, -60, ResultsStanding::Unsaved},
        {"changed and saved after the run", true, RunAndResults, other, false, 60,
         ResultsStanding::ModelNewer},
        {"changed, the file kept older", true, RunAndResults, other, false, -60, ResultsStanding::ModelNewer},
        {"a later run wrote no results", true, RunResultsRun, now, false, -60, ResultsStanding::RunNewer},
        {"results of an earlier program", true, None, now, false, -60, ResultsStanding::Unrecorded},
        {"a run that never completed", true, RunOnly, now, false, -60, ResultsStanding::Unrecorded},
        {"no results", false, RunAndResults, now, false, 0, ResultsStanding::Missing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString model = dir.filePath("Rama.klt");
        if (c.steps != None) {
            ASSERT_TRUE(RecordRunStarted(model, c.ran, 0));
        }
        if (c.steps >= RunAndResults) {
            ASSERT_TRUE(RecordOutputWritten(model) && RecordResultsWritten(model));
        }
        if (c.steps == RunResultsRun) {
            ASSERT_TRUE(RecordRunStarted(model, c.ran, 0));
        }
        if (c.results) Touch(dir.filePath("Rama.BIT"), t0);
        Touch(model, t0.addSecs(c.modelAfter));
        EXPECT_EQ(ResultsStandingFor(model, c.unsaved, now), c.expected);
    }
    // Text results an earlier run left, converted again after a run that
    // wrote none: they are named as the earlier run's, not the last one's.
    QTemporaryDir dir;
    const QString model = dir.filePath("Rama.klt");
    Touch(dir.filePath("Rama.BIT"), t0);
    ASSERT_TRUE(RecordRunStarted(model, now, 0) && RecordOutputWritten(model) && RecordResultsWritten(model));
    const ResultsRecord first = ReadResultsRecord(model);
    ASSERT_TRUE(RecordRunStarted(model, now, 0));
    ASSERT_TRUE(RecordResultsWritten(model));
    EXPECT_EQ(ReadResultsRecord(model).ResultsId, first.ResultsId);
    EXPECT_EQ(ResultsStandingFor(model, false, now), ResultsStanding::RunNewer);
}

// A nonlinear run stopped after the steps it completed writes its text
// results and no results file: those are the model's last results, loaded
// through the text results road, until they are converted.
TEST(ResultsRecord, AStoppedRunsTextResultsAreTheLastResults) {
    ModelStore s;
    Beam(s);
    const QByteArray now = ModelContentDigest(s);
    struct Case {
        const char* what;
        bool earlierResults; // a results file of a run before
        bool text;           // the stopped run's ".WYN" is there
        QByteArray ran;      // what the stopped run computed
        bool unsaved;
        ResultsStanding expected;
        const char* loaded; // the file's extension, as ResultsFileToLoad names it
    };
    const Case cases[] = {
        {"the first run stopped", false, true, now, false, ResultsStanding::Current, "WYN"},
        {"a run after an earlier one stopped", true, true, now, false, ResultsStanding::Current, "WYN"},
        {"stopped, then the model changed", true, true, QByteArray(64, 'c'), false,
         ResultsStanding::ModelNewer, "WYN"},
        {"stopped, changes not saved", false, true, now, true, ResultsStanding::Unsaved, "WYN"},
        {"its text results deleted", true, false, now, false, ResultsStanding::RunNewer, "BIT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString model = dir.filePath("Rama.klt");
        Touch(model, QDateTime::currentDateTime());
        if (c.earlierResults) {
            ASSERT_TRUE(RecordRunStarted(model, now, 1) && RecordOutputWritten(model) &&
                        RecordResultsWritten(model));
            Touch(dir.filePath("Rama.BIT"), QDateTime::currentDateTime());
        }
        ASSERT_TRUE(RecordRunStarted(model, c.ran, 1) && RecordOutputWritten(model));
        if (c.text) Touch(dir.filePath("Rama.wyn"), QDateTime::currentDateTime());
        EXPECT_EQ(ResultsStandingFor(model, c.unsaved, now), c.expected);
        EXPECT_EQ(QFileInfo(ResultsFileToLoad(model)).suffix().toUpper(), QString::fromLatin1(c.loaded));
        // Converted, they are the results file's.
        ASSERT_TRUE(RecordResultsWritten(model));
        EXPECT_EQ(QFileInfo(ResultsFileToLoad(model)).fileName(), QStringLiteral("Rama.BIT"));
    }
}

// A record that is not ours names nothing; the texts name the file and the
// way to the compute button in both languages.
TEST(ResultsRecord, DamagedRecordsAndTheTextsTold) {
    QTemporaryDir dir;
    const QString model = dir.filePath("Rama.klt");
    for (const QByteArray& junk : {QByteArray("results"), QByteArray("results a b c\n"),
                                   QByteArray("results ../x y\n"), QByteArray(8192, 'r')}) {
        QFile f(ResultsRecordPath(model));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(junk);
        f.close();
        EXPECT_TRUE(ReadResultsRecord(model).ResultsId.isEmpty()) << junk.left(20).toStdString();
        EXPECT_FALSE(RecordOutputWritten(model)); // no run to name
        EXPECT_FALSE(RecordResultsWritten(model));
    }
    // The kind the input was written for is kept; one out of range is none.
    ASSERT_TRUE(RecordRunStarted(model, QByteArray(64, 'b'), 3));
    EXPECT_EQ(ReadResultsRecord(model).RunKind, 3);
    ASSERT_TRUE(RecordRunStarted(model, QByteArray(64, 'b'), 9));
    EXPECT_EQ(ReadResultsRecord(model).RunKind, -1);
    struct Case {
        bool computeShown;
        int language;
        const char* next;
    };
    const Case cases[] = {
        {true, 0, "(„Oblicz”)"},
        {false, 0, "naciśnij „Gen. MES”, a potem „Oblicz”"},
        {true, 1, "(\"Run\")"},
        {false, 1, "press \"Gen. FEM\", then \"Run\""},
    };
    for (const Case& c : cases) {
        for (ResultsStanding st : {ResultsStanding::Unsaved, ResultsStanding::ModelNewer,
                                   ResultsStanding::RunNewer, ResultsStanding::Unrecorded}) {
            const QString text = ResultsStandingText(st, "/m/Rama.BIT", c.computeShown, c.language);
            EXPECT_TRUE(text.contains("/m/Rama.BIT")) << text.toStdString();
            EXPECT_TRUE(text.contains(QString::fromUtf8(c.next))) << text.toStdString();
        }
        EXPECT_TRUE(ResultsStandingText(ResultsStanding::Current, "/m/Rama.BIT", c.computeShown, c.language)
                        .isEmpty());
        EXPECT_TRUE(ResultsStandingText(ResultsStanding::Missing, "/m/Rama.BIT", c.computeShown, c.language)
                        .isEmpty());
    }
}
