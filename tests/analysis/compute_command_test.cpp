#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>
#include <utility>

#include "analysis/compute_command.h"
#include "analysis/results_record.h"
#include "analysis/run_parameters.h"
#include "analysis_fixture.h"
#include "core/binary_io.h"
#include "core/file_names.h"
#include "pipe_watchdog.h"
#include "platform/file_access.h"
#include "wyn_builder.h"

using namespace kelta;
using namespace kelta::test;

namespace {

// A saved, meshed model in the mesh view: one spring of two nodes.
struct Computed : AnalysisModel {
    QStringList calls;
    ComputeCommandHooks hooks;
    Computed() {
        Material();
        Schemes(0);
        Node(0, 0, 0);
        Node(1, 0, 0);
        Element(Spring, {1, 2});
        s.Header.N = 0;
        s.AddObject(KindPoint);
        hooks.CloseModelWindow = [this] { calls << "close window"; };
        hooks.Geometria = [this] { calls << "Geometria"; };
        hooks.GenMes = [this] { calls << "Gen. MES"; };
        hooks.LoadResults = [this](const QString& path) { calls << "load " + QFileInfo(path).fileName(); };
        hooks.ShowMainWindow = [this] { calls << "main window"; };
        hooks.Launch = [this] { calls << "launch"; };
    }
    void Touch(const QString& name) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ComputeOutcome Run() { return Obliczenia19(s, nb, hooks); }
};

} // namespace

TEST(ComputeCommand, ResultsOnScreenReturnToTheModel) {
    Computed m;
    m.s.ResultsLoaded = 1;
    EXPECT_EQ(m.Run(), ComputeOutcome::BackToModel);
    EXPECT_EQ(m.calls, (QStringList{"close window", "Geometria"}));
    EXPECT_FALSE(QFile::exists(m.ZivPath()));
}

TEST(ComputeCommand, ExistingResultsAreOfferedBeforeComputing) {
    enum Record { NoRecord, OfThisModel, OfAnotherState };
    struct Case {
        const char* name;
        std::vector<QString> files;
        Record record;
        bool unsaved;
        int32_t answer;
        ComputeOutcome outcome;
        QStringList calls;
        int messages;
    };
    const Case cases[] = {
        {"no results files: no question",
         {},
         NoRecord,
         false,
         mrYes,
         ComputeOutcome::Launched,
         {"main window", "launch"},
         0},
        {"only the text results, No",
         {"Rama.wyn"},
         NoRecord,
         false,
         mrNo,
         ComputeOutcome::ResultsLoaded,
         {"load Rama.wyn"},
         1},
        {"both, No",
         {"Rama.WYN", "Rama.BIT"},
         OfThisModel,
         false,
         mrNo,
         ComputeOutcome::ResultsLoaded,
         {"load Rama.BIT"},
         1},
        // Results that are not the model's as it is are not loaded, and the
        // model is not closed: nothing unsaved is dropped.
        {"No, results of another state",
         {"Rama.BIT"},
         OfAnotherState,
         false,
         mrNo,
         ComputeOutcome::Cancelled,
         {},
         2},
        {"No, results of no known state",
         {"Rama.BIT"},
         NoRecord,
         false,
         mrNo,
         ComputeOutcome::Cancelled,
         {},
         2},
        {"No, changes not saved", {"Rama.BIT"}, OfThisModel, true, mrNo, ComputeOutcome::Cancelled, {}, 2},
        {"Cancel", {"Rama.BIT"}, OfThisModel, false, mrCancel, ComputeOutcome::Cancelled, {}, 1},
        {"Yes computes anew",
         {"Rama.BIT"},
         OfThisModel,
         false,
         mrYes,
         ComputeOutcome::Launched,
         {"main window", "launch"},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Computed m;
        for (const QString& f : c.files)
            m.Touch(f);
        if (c.record != NoRecord) {
            ASSERT_TRUE(
                RecordRunStarted(m.s.ModelFileName,
                                 c.record == OfThisModel ? ModelContentDigest(m.s) : QByteArray(64, 'a'), 0));
            ASSERT_TRUE(RecordOutputWritten(m.s.ModelFileName) && RecordResultsWritten(m.s.ModelFileName));
        }
        m.s.Settings.ModelModifiedMark = c.unsaved ? 1 : 0;
        m.messages.answers = {c.answer};
        EXPECT_EQ(m.Run(), c.outcome);
        EXPECT_EQ(m.calls, c.calls);
        ASSERT_EQ(m.messages.texts.size(), c.messages);
        if (c.messages == 2) {
            const ResultsStanding standing = c.unsaved              ? ResultsStanding::Unsaved
                                             : c.record == NoRecord ? ResultsStanding::Unrecorded
                                                                    : ResultsStanding::ModelNewer;
            EXPECT_EQ(m.messages.texts[1],
                      ResultsStandingText(standing, m.dir.filePath("Rama.BIT"), false, m.s.Language));
        }
        EXPECT_EQ(QFile::exists(m.ZivPath()), c.outcome == ComputeOutcome::Launched);
        EXPECT_EQ(m.editor.closes, c.outcome == ComputeOutcome::Cancelled ? 0 : 1);
        // The input written names a run of the model as it is.
        if (c.outcome == ComputeOutcome::Launched) {
            EXPECT_EQ(ReadResultsRecord(m.s.ModelFileName).RunDigest, ModelContentDigest(m.s));
        }
    }
}

// "No - read existing files" with another kind chosen than the results'
// own: the user is told which kind the results are and loads them only by
// asking for them. The kind named is that of the file that loads: the
// head of the ".BIT" (its run integers) or of the ".WYN" (lines 29 to 44);
// beside an older ".BIT" the last run's text results when they were never
// converted (a run stopped after the steps it completed leaves them).
TEST(ComputeCommand, ExistingResultsOfAnotherKindAreNamedBeforeTheyLoad) {
    struct File {
        const char* name;
        int runKind, runSteps; // integers 1 and 2 of the results
    };
    const File statics{"Rama.BIT", 0, 0}, eigenBit{"Rama.BIT", 1, 0}, eigenText{"Rama.WYN", 1, 0};
    struct Case {
        const char* name;
        std::vector<File> files;
        bool converted;        // the last run's text results were converted
        int chosen;            // the analysis kind list
        int32_t second;        // the answer to the kind's question
        ComputeOutcome outcome;
        const char* kindShown; // "" no question
        const char* loaded;    // the file loaded, "" none
    };
    const Case cases[] = {
        {"statics results, eigenproblem chosen, No",
         {statics},
         true,
         Eigenproblem,
         mrNo,
         ComputeOutcome::Cancelled,
         "Statyka liniowa",
         ""},
        {"statics results, eigenproblem chosen, Yes",
         {statics},
         true,
         Eigenproblem,
         mrYes,
         ComputeOutcome::ResultsLoaded,
         "Statyka liniowa",
         "Rama.BIT"},
        {"eigenproblem text results, statics chosen",
         {eigenText},
         true,
         LinearStatics,
         mrNo,
         ComputeOutcome::Cancelled,
         "Zagadnienie własne",
         ""},
        {"the same kind: no question",
         {eigenBit},
         true,
         Eigenproblem,
         mrYes,
         ComputeOutcome::ResultsLoaded,
         "",
         "Rama.BIT"},
        // An older statics ".BIT" and the last run's eigenproblem ".WYN":
        // the ".WYN" loads, and its kind is the one named.
        {"older statics .BIT, last .WYN eigenproblem, statics chosen",
         {statics, eigenText},
         false,
         LinearStatics,
         mrNo,
         ComputeOutcome::Cancelled,
         "Zagadnienie własne",
         ""},
        {"older statics .BIT, last .WYN eigenproblem, statics chosen, Yes",
         {statics, eigenText},
         false,
         LinearStatics,
         mrYes,
         ComputeOutcome::ResultsLoaded,
         "Zagadnienie własne",
         "Rama.WYN"},
        {"older statics .BIT, last .WYN eigenproblem, eigenproblem chosen",
         {statics, eigenText},
         false,
         Eigenproblem,
         mrYes,
         ComputeOutcome::ResultsLoaded,
         "",
         "Rama.WYN"},
        // Once converted, the ".BIT" is the last run's.
        {"converted: the .BIT loads",
         {statics, eigenText},
         true,
         Eigenproblem,
         mrNo,
         ComputeOutcome::Cancelled,
         "Statyka liniowa",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Computed m;
        for (const File& file : c.files) {
            QFile f(m.dir.filePath(file.name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            if (QByteArray(file.name).endsWith("BIT")) {
                QByteArray head(92, '\0');
                StoreI32(reinterpret_cast<uint8_t*>(head.data()), file.runKind);
                StoreI32(reinterpret_cast<uint8_t*>(head.data()) + 4, file.runSteps);
                f.write(head);
            } else {
                WynBuilder b;
                b.RunKind = file.runKind;
                b.RunSteps = file.runSteps;
                f.write(b.Text());
            }
        }
        ASSERT_TRUE(RecordRunStarted(m.s.ModelFileName, ModelContentDigest(m.s), c.chosen));
        ASSERT_TRUE(RecordOutputWritten(m.s.ModelFileName));
        if (c.converted) {
            ASSERT_TRUE(RecordResultsWritten(m.s.ModelFileName));
        }
        m.hooks.Export.AnalysisKind = c.chosen;
        m.messages.answers = {mrNo, c.second};
        EXPECT_EQ(m.Run(), c.outcome);
        const bool asked = *c.kindShown != 0;
        ASSERT_EQ(m.messages.texts.size(), asked ? 2 : 1);
        if (asked) {
            const QString chosen = c.chosen == Eigenproblem ? QStringLiteral("Zagadnienie własne")
                                                            : QStringLiteral("Statyka liniowa");
            EXPECT_EQ(m.messages.texts[1],
                      QString::fromUtf8("Istniejące wyniki są wynikami analizy „%1”, a nie wybranej „%2”.\r\r"
                                        "[TAK] - wczytaj wyniki analizy „%1”,\r[NIE] - nie wczytuj niczego.")
                          .arg(QString::fromUtf8(c.kindShown), chosen));
        }
        EXPECT_EQ(m.calls, *c.loaded ? QStringList{QStringLiteral("load ") + c.loaded} : QStringList{});
        EXPECT_EQ(m.editor.closes, c.outcome == ComputeOutcome::ResultsLoaded ? 1 : 0);
    }
}

// A pipe put in place of the results file while "compute anew?" is open
// (the results' folder may be shared): "No" (read the existing results)
// does not wait on it. The file is named with the reason, nothing loads,
// and the model stays open as it was.
TEST(ComputeCommand, APipePlantedAtTheResultsWhileTheQuestionIsOpenIsNamedNotWaitedOn) {
    struct Planting : ScriptedMessages {
        std::function<void()> atFirst;
        int32_t ShowMessage(MessageKind k, const QString& t, const QString& text, MessageButtons b,
                            int lang) override {
            if (atFirst) std::exchange(atFirst, nullptr)();
            return ScriptedMessages::ShowMessage(k, t, text, b, lang);
        }
    };
    Computed m;
    Planting planting;
    m.nb.Install(planting);
    const QString bit = m.dir.filePath("Rama.BIT");
    {
        QFile f(bit);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(92, '\0'));
    }
    ASSERT_TRUE(RecordRunStarted(m.s.ModelFileName, ModelContentDigest(m.s), LinearStatics));
    ASSERT_TRUE(RecordOutputWritten(m.s.ModelFileName) && RecordResultsWritten(m.s.ModelFileName));
    planting.atFirst = [&] {
        ASSERT_TRUE(QFile::remove(bit));
        ASSERT_EQ(::mkfifo(QFile::encodeName(bit).constData(), 0600), 0);
    };
    planting.answers = {mrNo};
    kelta::testing::PipeWatchdog watchdog(bit);
    EXPECT_EQ(m.Run(), ComputeOutcome::Cancelled);
    EXPECT_FALSE(watchdog.Stop()) << "waited on the pipe";
    ASSERT_EQ(planting.texts.size(), 2);
    EXPECT_EQ(planting.texts[1], platform::ReadFaultMessage(platform::FileFault::NotRegularFile, bit, 0));
    EXPECT_TRUE(planting.texts[1].contains(bit));
    EXPECT_TRUE(m.calls.isEmpty());
    EXPECT_EQ(m.editor.closes, 0);
}

TEST(ComputeCommand, AModelNeverSavedIsNotComputed) {
    Computed m;
    m.s.ModelFileName = m.dir.filePath("Noname1.klt");
    EXPECT_EQ(m.Run(), ComputeOutcome::Failed);
    EXPECT_EQ(m.calls, QStringList{"Gen. MES"});
    EXPECT_FALSE(QFile::exists(m.dir.filePath("Noname1.ZIV")));
}

// A model planted as "x\nvictim.klt\n<23 numbers>\nz.klt": its name goes
// into the parameter file's lines. "Oblicz" refuses it before the mesh,
// the input, the results record or anything else is written, naming it;
// the user's victim.klt beside it stays as it was.
TEST(ComputeCommand, AModelNamedWithALineBreakIsRefusedBeforeAnythingIsWritten) {
    Computed m;
    QFile victim(m.dir.filePath("victim.klt"));
    ASSERT_TRUE(victim.open(QIODevice::WriteOnly));
    victim.write("own");
    victim.close();
    const QString name = "x\nvictim.klt\n0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\nz.klt";
    m.s.ModelFileName = m.dir.filePath(name);
    const QStringList before = QDir(m.dir.path()).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(m.Run(), ComputeOutcome::Cancelled);
    EXPECT_TRUE(m.calls.isEmpty());
    ASSERT_EQ(m.messages.texts.size(), 1);
    EXPECT_TRUE(m.messages.texts[0].contains(m.dir.filePath(QString(name).replace('\n', QChar(0x240A)))))
        << m.messages.texts[0].toStdString();
    EXPECT_EQ(QDir(m.dir.path()).entryList(QDir::Files | QDir::Hidden), before);
    ASSERT_TRUE(victim.open(QIODevice::ReadOnly));
    EXPECT_EQ(victim.readAll(), "own");
}

TEST(ComputeCommand, AChangedModelIsSavedBeforeItsInputIsWritten) {
    for (int32_t answer : {mrYes, mrNo, mrCancel}) {
        SCOPED_TRACE(answer);
        Computed m;
        m.s.Settings.ModelModifiedMark = 1; // declined at the mesh generator's question
        m.messages.answers = {answer};
        const ComputeOutcome outcome = m.Run();
        EXPECT_EQ(m.messages.texts, QStringList{QString::fromUtf8("Dane nie zapisane. Czy zapisać?")});
        EXPECT_EQ(m.editor.saves, answer == mrYes ? 1 : 0);
        EXPECT_EQ(outcome, answer == mrYes ? ComputeOutcome::Launched : ComputeOutcome::Cancelled);
        EXPECT_EQ(QFile::exists(m.ZivPath()), answer == mrYes);
    }
}

TEST(ComputeCommand, RenumbersWhenTheActionIsOnAndFailsThroughGenMes) {
    Computed m;
    m.editor.bandwidthEnabled = true;
    EXPECT_EQ(m.Run(), ComputeOutcome::Launched);
    EXPECT_TRUE(m.monitor.lines.contains(QString::fromUtf8("Szerokość początkowa półpasma = 2 węzły")));
    EXPECT_FALSE(m.editor.bandwidthEnabled);

    // A refused export shows its reason before "Gen. MES" brings the model back.
    Computed bad;
    bad.s.Mesh(1).MaterialWord = -1;
    bad.hooks.GenMes = [&] { bad.calls << "Gen. MES after " + QString::number(bad.monitor.lines.size()); };
    EXPECT_EQ(bad.Run(), ComputeOutcome::Failed);
    EXPECT_TRUE(bad.monitor.lines.contains(QString::fromUtf8("Nie podano materiału dla elementu nr 1")));
    EXPECT_EQ(bad.calls, QStringList{"Gen. MES after " + QString::number(bad.monitor.lines.size())});
    EXPECT_EQ(bad.editor.closes, 0);
}

TEST(ComputeCommand, TrayButtonsByTheirCaptions) {
    EXPECT_TRUE(TrayRunsCompute("OBLICZ", 1));
    EXPECT_TRUE(TrayRunsCompute("RUN", 3));
    EXPECT_FALSE(TrayRunsCompute("OBLICZ", 0));
    EXPECT_FALSE(TrayRunsCompute("Zamknij", 1));
    EXPECT_FALSE(TrayRunsCompute("", 1));
    EXPECT_EQ(TrayCloseButton("Zamknij"), TrayCloseAction::Hide);
    EXPECT_EQ(TrayCloseButton("Close"), TrayCloseAction::Hide);
    EXPECT_EQ(TrayCloseButton("Przerwij"), TrayCloseAction::Stop);
    EXPECT_EQ(TrayCloseButton("Break"), TrayCloseAction::Stop);
    EXPECT_EQ(TrayCloseButton("OBLICZ"), TrayCloseAction::Nothing);
}

TEST(FileNames, ExtensionsAreReplacedAndFoundInAnyCase) {
    EXPECT_EQ(ReplaceExtension("/d/Moje.Modele/Rama.klt", ".ZIV"), "/d/Moje.Modele/Rama.ZIV");
    EXPECT_EQ(ReplaceExtension("/d/Moje.Modele/Rama", ".BIT"), "/d/Moje.Modele/Rama.BIT");
    EXPECT_EQ(ReplaceExtension("Rama.v2.klt", ".WYN"), "Rama.v2.WYN");
    QTemporaryDir dir;
    QFile f(dir.filePath("Rama.wyn"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_EQ(FindWithExtensionCase(dir.filePath("Rama.WYN")), dir.filePath("Rama.wyn"));
    EXPECT_EQ(FindWithExtensionCase(dir.filePath("Rama.wyn")), dir.filePath("Rama.wyn"));
    EXPECT_EQ(FindWithExtensionCase(dir.filePath("rama.WYN")), QString()); // the name's case counts
    EXPECT_EQ(FindWithExtensionCase(dir.filePath("Rama.BIT")), QString());
}
