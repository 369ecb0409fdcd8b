// "Wyniki" of the model window, and "read the existing results" of the
// compute command, offer the model's results only while they belong to the
// model as it is and to its last run: a save that changed nothing keeps
// them, a change saved since does not, a run the user stopped leaves the
// results of the run before it unoffered, and an edit is never dropped to
// show results. The user is told why, and what to press next.

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "analysis/results_record.h"
#include "analysis/results_view_controls.h"
#include "analysis/run_parameters.h"
#include "core/quiet_services.h"
#include "windows_run_fixture.h"

using namespace kelta;
using namespace kelta::test;

namespace {

QToolButton* ResultsButton(Program& p) {
    return p.windows.Form2->RibbonControl<QToolButton>(Ribbon::SpeedButton45);
}

void SetTime(const QString& path, const QDateTime& when) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
}

// Answers each question from a script (Yes when it is spent) and keeps the
// texts.
struct Script : SilentMessagePresenter {
    QStringList texts;
    std::vector<int32_t> answers;
    int32_t ShowMessage(MessageKind, const QString&, const QString& text, MessageButtons b, int) override {
        texts << text;
        if (!(b & (mbYes | mbNo))) return mrOk;
        if (answers.empty()) return mrYes;
        const int32_t a = answers.front();
        answers.erase(answers.begin());
        return a;
    }
};

// The tip-loaded cantilever computed in linear statics, its results shown
// and the model window back.
testing::AssertionResult ComputedCantilever(Program& p) {
    TipLoadedCantilever(p);
    p.ComputeLinear();
    if (testing::AssertionResult r = p.AwaitResults(); !r) return r;
    return p.BackToModel();
}

// "Analiza" > "Obliczenia", the kind pressed in the analysis dialog and its
// "Oblicz", the questions answered from the script in turn; when results
// are to load, they are awaited.
testing::AssertionResult ComputeWithTheDialog(Program& p, Script& script, int kind,
                                              std::vector<int32_t> answers, bool loads) {
    script.texts.clear();
    script.answers = std::move(answers);
    p.windows.Links.Install(script);
    p.windows.Form1->Obliczenia->trigger();
    TForm19& d = *p.windows.Form19;
    if (!d.isVisible()) return testing::AssertionFailure() << "the analysis dialog did not open";
    QTest::mouseClick(d.KindButtons[size_t(kind)], Qt::LeftButton);
    if (d.Kind() != kind) return testing::AssertionFailure() << "the kind was not chosen";
    QTest::mouseClick(d.BitBtn1, Qt::LeftButton); // "Oblicz"
    testing::AssertionResult loaded = loads ? p.AwaitResults() : testing::AssertionSuccess();
    QTest::qWait(100);
    p.windows.Links.Install(p.answers);
    return loaded;
}

} // namespace

TEST(ResultsStanding, ResultsOfAnEarlierRunAreNotOfferedAfterAStoppedOne) {
    ASSERT_TRUE(Program::ModuleBuilt())
        << "the computation module is not built: the tests that run it depend on it";
    Program p("Wspornik");
    ModelStore& store = p.store;
    TForm2& f2 = *p.windows.Form2;
    TipLoadedCantilever(p);
    QToolButton* compute = f2.ModelCommands().Compute;
    QToolButton* results = ResultsButton(p);
    ASSERT_TRUE(results);

    // A run that completes: its results are offered again after a return.
    p.ComputeLinear();
    ASSERT_TRUE(p.AwaitResults());
    ASSERT_TRUE(p.BackToModel());
    p.answers.texts.clear();
    results->click();
    ASSERT_TRUE(p.AwaitResults());
    ASSERT_TRUE(p.BackToModel());

    // A second run stopped at once: the model comes back, and "Wyniki"
    // says why it shows nothing.
    QTest::mouseClick(f2.ModelCommands().Mesh, Qt::LeftButton); // "Gen. MES"
    ASSERT_TRUE(f2.ComputeButtonShown());
    compute->click();
    ASSERT_TRUE(p.windows.Run->Running()) << p.answers.texts.join('\n').toStdString();
    ASSERT_TRUE(p.windows.StopButton);
    QTest::mouseClick(p.windows.StopButton, Qt::LeftButton);
    ASSERT_TRUE(test::WaitFor([&] { return !p.windows.Run->Running(); }, 60000));
    ASSERT_TRUE(test::WaitFor([&] { return store.Header.N > 0 && f2.isVisible(); }));
    p.answers.texts.clear();
    results->click();
    QTest::qWait(100);
    EXPECT_EQ(store.ResultsLoaded, 0);
    EXPECT_GT(store.Header.N, 0); // the model stays open
    ASSERT_EQ(p.answers.texts.size(), 1);
    EXPECT_EQ(p.answers.texts[0], ResultsStandingText(ResultsStanding::RunNewer, ResultsFileFor(p.model),
                                                      f2.ComputeButtonShown(), store.Language));
}

// Computed, saved again without a change, closed and opened again: the
// results are the model's, whatever the files' times say. A change saved
// since is told, with the way to the compute button that is hidden.
TEST(ResultsStanding, ASaveThatChangedNothingKeepsTheResults) {
    ASSERT_TRUE(Program::ModuleBuilt())
        << "the computation module is not built: the tests that run it depend on it";
    Program p("Wspornik");
    ModelStore& store = p.store;
    TForm2& f2 = *p.windows.Form2;
    TipLoadedCantilever(p);
    p.ComputeLinear();
    ASSERT_TRUE(p.AwaitResults());
    const int sets = store.Counters.ResultSetCount;
    const QString bit = ResultsFileFor(p.model);
    const qint64 bitSize = QFileInfo(bit).size();
    ASSERT_TRUE(p.BackToModel());

    // "Zapisz model", then the model closed and opened from the main window.
    QTest::mouseClick(f2.ModelCommands().Save, Qt::LeftButton);
    SetTime(bit, QDateTime::currentDateTime().addSecs(-3600)); // the model file is the newer
    p.windows.Form1->AskModelFile = [&] { return p.model; };
    p.windows.Form1->Open1->trigger();
    ASSERT_TRUE(test::WaitFor([&] { return store.Header.N > 0 && f2.isVisible(); }));
    p.answers.texts.clear();
    ResultsButton(p)->click();
    ASSERT_TRUE(p.AwaitResults());
    EXPECT_TRUE(p.answers.texts.isEmpty()) << p.answers.texts.join('\n').toStdString();
    EXPECT_EQ(store.Counters.ResultSetCount, sets);
    EXPECT_EQ(QFileInfo(bit).size(), bitSize);
    ASSERT_TRUE(p.BackToModel());

    // A point added and saved; the model file made older than the results:
    // the content decides.
    p.Points({{1.5, 1}});
    const int objects = store.Header.N;
    QTest::mouseClick(f2.ModelCommands().Save, Qt::LeftButton);
    ASSERT_FALSE(f2.SaveButtonDown());
    SetTime(p.model, QDateTime::currentDateTime().addSecs(-7200));
    p.answers.texts.clear();
    ResultsButton(p)->click();
    QTest::qWait(100);
    EXPECT_EQ(store.ResultsLoaded, 0);
    EXPECT_EQ(store.Header.N, objects);
    ASSERT_FALSE(f2.ComputeButtonShown());
    ASSERT_EQ(p.answers.texts.size(), 1);
    EXPECT_EQ(p.answers.texts[0], ResultsStandingText(ResultsStanding::ModelNewer, bit, false, store.Language));
    EXPECT_TRUE(p.answers.texts[0].contains(QString::fromUtf8("„Gen. MES”, a potem „Oblicz”")));
}

// A load changed and not saved, then the analysis dialog's "Oblicz" and No
// to "compute anew" (read the existing results): the results are not of the
// model as it is, so nothing is loaded and the edit stays, unsaved.
TEST(ResultsStanding, ReadingTheExistingResultsNeverDropsAnEdit) {
    ASSERT_TRUE(Program::ModuleBuilt())
        << "the computation module is not built: the tests that run it depend on it";
    Script script; // outlives the program that is pointed at it
    Program p("Wspornik");
    ModelStore& store = p.store;
    TForm2& f2 = *p.windows.Form2;
    ASSERT_TRUE(ComputedCantilever(p));

    p.Points({{1.5, 1}});
    const int objects = store.Header.N;
    ASSERT_TRUE(f2.SaveButtonDown());
    script.answers = {mrNo, mrNo}; // No to "compute anew", No to any save question
    p.windows.Links.Install(script);
    p.windows.Form1->Obliczenia->trigger();
    ASSERT_TRUE(p.windows.Form19->isVisible());
    QTest::mouseClick(p.windows.Form19->BitBtn1, Qt::LeftButton); // "Oblicz"
    QTest::qWait(100);
    p.windows.Links.Install(p.answers);
    EXPECT_EQ(store.ResultsLoaded, 0);
    EXPECT_EQ(store.Header.N, objects);
    EXPECT_TRUE(f2.SaveButtonDown());
    ASSERT_EQ(script.texts.size(), 2) << script.texts.join('\n').toStdString();
    EXPECT_EQ(script.texts[1], ResultsStandingText(ResultsStanding::Unsaved, ResultsFileFor(p.model),
                                                   f2.ComputeButtonShown(), store.Language));
}

// The eigenproblem chosen in the analysis dialog, "Oblicz", and No to
// "compute anew" (read the existing results), which are linear statics: the
// user is told which kind they are; No loads nothing, Yes loads them.
TEST(ResultsStanding, ExistingResultsOfAnotherKindAreNamedAndLoadedOnlyWhenAskedFor) {
    ASSERT_TRUE(Program::ModuleBuilt())
        << "the computation module is not built: the tests that run it depend on it";
    Script script; // outlives the program that is pointed at it
    Program p("Wspornik");
    ModelStore& store = p.store;
    ASSERT_TRUE(ComputedCantilever(p));
    const QString asked = QString::fromUtf8("Istniejące wyniki są wynikami analizy „Statyka liniowa”, a nie "
                                            "wybranej „Zagadnienie własne”.");
    for (int32_t answer : {mrNo, mrYes}) {
        SCOPED_TRACE(answer == mrYes ? "Yes" : "No");
        // "compute anew", then the kind
        ASSERT_TRUE(ComputeWithTheDialog(p, script, Eigenproblem, {mrNo, answer}, answer == mrYes));
        ASSERT_EQ(script.texts.size(), 2) << script.texts.join('\n').toStdString();
        EXPECT_TRUE(script.texts[1].startsWith(asked)) << script.texts[1].toStdString();
        EXPECT_EQ(store.ResultsLoaded, answer == mrYes ? 1 : 0);
    }
}

// A nonlinear run stopped at a step that did not converge leaves the text
// results of the steps it completed beside the linear statics results file
// of the run before it. "Oblicz" of the analysis dialog and No to "compute
// anew" load the text results, the last run's: the kind named before they
// load is theirs, not the older results file's.
TEST(ResultsStanding, TheKindNamedIsThatOfTheResultsThatLoad) {
    ASSERT_TRUE(Program::ModuleBuilt())
        << "the computation module is not built: the tests that run it depend on it";
    Script script; // outlives the program that is pointed at it
    Program p("Kratka");
    ModelStore& store = p.store;
    TForm2& f2 = *p.windows.Form2;
    SnapThroughTruss(p, 1, 0.1);
    // Saved, opened again and meshed, as the nonlinear run below does.
    ASSERT_TRUE(f2.SaveModel());
    p.windows.Form1->AskModelFile = [&] { return p.model; };
    p.windows.Form1->Open1->trigger();
    ASSERT_TRUE(test::WaitFor([&] { return store.Header.N > 0 && f2.isVisible(); }));
    QTest::mouseClick(f2.ModelCommands().Mesh, Qt::LeftButton); // "Gen. MES"
    ASSERT_EQ(store.MeshErrorFlag, 0);
    p.ComputeLinear();
    ASSERT_TRUE(p.AwaitResults());
    ASSERT_TRUE(p.BackToModel());
    // The nonlinear run beyond the snap-through, with STOP: it ends with
    // code 8 having written the sets of the steps before.
    p.ComputeNonlinear(10, 1, true);
    ASSERT_TRUE(test::WaitFor(
        [&] {
            for (const QString& t : p.answers.texts)
                if (t.startsWith("ERROR: ")) return true;
            return false;
        },
        60000))
        << p.answers.texts.join('\n').toStdString();
    ASSERT_TRUE(test::WaitFor([&] { return f2.isVisible() && store.Header.N == 5; })) << "back to the model";
    ASSERT_TRUE(QFileInfo(ResultsFileFor(p.model)).isFile());
    ASSERT_TRUE(ResultsFileToLoad(p.model).endsWith(".WYN")) << ResultsFileToLoad(p.model).toStdString();

    struct Try {
        int chosen;
        std::vector<int32_t> answers; // "compute anew", then the kind's question when asked
        const char* named;            // the kind the question names, "" none asked
    };
    const Try tries[] = {
        {LinearStatics, {mrNo, mrNo}, "Statyka nieliniowa"},
        {NonlinearStatics, {mrNo}, ""},
    };
    for (const Try& t : tries) {
        SCOPED_TRACE(t.chosen);
        const bool loads = !*t.named;
        ASSERT_TRUE(ComputeWithTheDialog(p, script, t.chosen, t.answers, loads));
        ASSERT_EQ(script.texts.size(), loads ? 1 : 2) << script.texts.join('\n').toStdString();
        if (!loads) {
            EXPECT_TRUE(script.texts[1].startsWith(
                QString::fromUtf8(
                    "Istniejące wyniki są wynikami analizy „%1”, a nie wybranej „Statyka liniowa”.")
                    .arg(QString::fromUtf8(t.named))))
                << script.texts[1].toStdString();
            EXPECT_EQ(store.ResultsLoaded, 0);
            continue;
        }
        // What loaded is the nonlinear run's: its kind and its steps.
        ASSERT_TRUE(p.windows.OpenResults->IsOpen());
        EXPECT_EQ(AnalysisKindItem(p.windows.OpenResults->Info().RunIntegers), NonlinearStatics);
    }
}
