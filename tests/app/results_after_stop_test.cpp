// "Wyniki" of the model window offers the model's results only while they
// belong to the model as it is and to its last run: after a run the user
// stopped, the results of the run before it are not shown as current, and
// the user is told why.

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "editor/model_commands.h"
#include "windows_run_fixture.h"

using namespace kelta;
using namespace kelta::test;

TEST(ResultsAfterStop, ResultsOfAnEarlierRunAreNotOfferedAfterAStoppedOne) {
    ASSERT_TRUE(Program::ModuleBuilt())
        << "the computation module is not built: the tests that run it depend on it";
    Program p("Wspornik");
    ModelStore& store = p.store;
    TForm2& f2 = *p.windows.Form2;
    Entry(store, 1, 1, {"Stal", "210000000", "0,3", "78,5", "7,85", "0,000012", "auto"});
    Entry(store, 2, 2, {"Rura", "0,01", "0", "0", "0,00002", "0,00001", "0,00001"});
    Entry(store, 3, 1, {"H", "1", "10", "y"});
    p.Show();
    p.Points({{0, 0}, {3, 0}});
    p.Lines({{1, 2}}, false, 4, "Stal", "Rura");
    p.OpenAndCloseRegister();
    p.PickScheme(1);
    p.QuickSupport(1, 3);
    p.OpenAttachCommand();
    p.SelectPoint(2);
    p.Attach(p.windows.Entry->Form7->BitBtn6, "H");

    QToolButton* compute = f2.SpeedButton11;
    auto* results = f2.RibbonControl<QToolButton>("SpeedButton45");
    ASSERT_TRUE(results);
    auto backToModel = [&] {
        compute->click(); // with results on screen: back to the model
        ASSERT_TRUE(
            test::WaitFor([&] { return !store.ResultsLoaded && store.Header.N > 0 && f2.isVisible(); }));
    };

    // A run that completes: its results are offered again after a return.
    p.ComputeLinear();
    ASSERT_TRUE(test::WaitFor([&] { return store.ResultsLoaded != 0; }, 60000))
        << p.answers.texts.join('\n').toStdString();
    backToModel();
    p.answers.texts.clear();
    results->click();
    ASSERT_TRUE(test::WaitFor([&] { return store.ResultsLoaded != 0; }, 60000))
        << p.answers.texts.join('\n').toStdString();
    backToModel();

    // A second run stopped at once: the model comes back, and "Wyniki"
    // says why it shows nothing.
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
    EXPECT_EQ(p.answers.texts[0],
              ResultsStandingText(ResultsStanding::RunNewer, ResultsFileFor(p.model), store.Language));
}
