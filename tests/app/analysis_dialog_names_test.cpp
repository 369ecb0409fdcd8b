// The analysis dialog after a run, driven by clicks: it opens on the kind of
// the results shown, never computes the model's input as a kind it was not
// written for (another kind computes the model anew), names the current
// model's files after "Zapisz jako" and "Nowy", keeps the accelerogram field
// for accelerograms, and leaves no "in progress" in the status bar once a run
// is refused. A new model starts
// with the kind the program started with, and has no "Oblicz" before
// "Gen. MES".

#include <gtest/gtest.h>

#include <QStatusBar>
#include <QTest>

#include "analysis/results_view_controls.h"
#include "analysis/run_parameters.h"
#include "core/file_names.h"
#include "windows_run_fixture.h"

using namespace kelta;
using namespace kelta::test;

namespace {

TForm19& OpenDialog(Program& p) {
    p.windows.Form1->Obliczenia->trigger(); // "Analiza" > "Obliczenia"
    return *p.windows.Form19;
}

} // namespace

TEST(AnalysisDialogNames, AfterANonlinearRunTheDialogShowsItsKindAndComputesNoOther) {
    ASSERT_TRUE(Program::ModuleBuilt())
        << "the computation module is not built: the tests that run it depend on it";
    Program p("Wspornik");
    ModelStore& store = p.store;
    TForm2& f2 = *p.windows.Form2;
    TipLoadedCantilever(p);
    p.ComputeNonlinear(2, 1, false);
    ASSERT_TRUE(p.AwaitResults());
    EXPECT_EQ(AnalysisKindItem(p.windows.OpenResults->Info().RunIntegers), NonlinearStatics);

    TForm19& d = OpenDialog(p);
    ASSERT_TRUE(d.isVisible());
    EXPECT_EQ(d.Kind(), NonlinearStatics);
    EXPECT_EQ(f2.AnalysisParameters().Kind->currentIndex(), NonlinearStatics);
    const QString input = ReplaceExtension(p.model, ".ZIV");
    EXPECT_TRUE(SameFilePath(d.Edit1->text(), input)) << d.Edit1->text().toStdString();

    // Linear statics chosen over the nonlinear results: the nonlinear input
    // is never run as linear statics; the model is computed anew in the
    // kind chosen, and the status bar does not stay on "in progress".
    QTest::mouseClick(d.KindButtons[LinearStatics], Qt::LeftButton);
    p.answers.texts.clear();
    QTest::mouseClick(d.BitBtn1, Qt::LeftButton); // "Oblicz"
    ASSERT_TRUE(test::WaitFor([&p] { return !p.windows.Run->Running(); }, 240000));
    ASSERT_TRUE(p.AwaitResults());
    EXPECT_EQ(AnalysisKindItem(p.windows.OpenResults->Info().RunIntegers), LinearStatics);
    EXPECT_TRUE(test::WaitFor([&p, &store] {
        return p.windows.Form1->statusBar()->currentMessage() !=
               AnalysisDialogText("inProgress", store.Language);
    }));

    // Back to the model, "Zapisz jako": the dialog names the new model's files.
    ASSERT_TRUE(p.BackToModel());
    const QString renamed = p.dir.filePath("Wspornik2.klt");
    f2.AskSaveName = [&] { return renamed; };
    auto* saveAs = f2.RibbonControl<QToolButton>(Ribbon::SpeedButton46);
    ASSERT_TRUE(saveAs);
    saveAs->click();
    ASSERT_EQ(store.ModelFileName, renamed);
    OpenDialog(p);
    EXPECT_EQ(d.Edit1->text(), p.dir.filePath("Wspornik2.ZIV"));
    EXPECT_EQ(d.Edit2->text(), p.dir.filePath("Wspornik2.WYN"));
    QTest::mouseClick(d.BitBtn5, Qt::LeftButton); // "Anuluj"

    // "Nowy": the kind the program started with (no kept settings: linear
    // statics), no "Oblicz", the new model's input name.
    p.windows.Form1->ShowUnitsForNewModel = [] {};
    p.windows.Form1->New1->trigger();
    ASSERT_TRUE(test::WaitFor([&] { return f2.isVisible() && store.Header.N == 0; }));
    EXPECT_EQ(f2.AnalysisParameters().Kind->currentIndex(), LinearStatics);
    EXPECT_FALSE(f2.ComputeButtonShown());
    OpenDialog(p);
    EXPECT_EQ(d.Kind(), LinearStatics);
    EXPECT_EQ(QFileInfo(d.Edit1->text()).fileName(), "Noname1.ZIV");
    QTest::mouseClick(d.BitBtn5, Qt::LeftButton);
}

// The spectral kind chosen after the model was computed: the accelerogram
// field holds no solver input; a file that is no accelerogram is refused
// with its reason and the status bar cleared; the model's own kinds get the
// model's input back.
TEST(AnalysisDialogNames, TheAccelerogramFieldHoldsAccelerogramsOnly) {
    ASSERT_TRUE(Program::ModuleBuilt())
        << "the computation module is not built: the tests that run it depend on it";
    Program p("Wspornik");
    ModelStore& store = p.store;
    TipLoadedCantilever(p);
    QTest::mouseClick(p.windows.Form2->ModelCommands().Mesh, Qt::LeftButton); // "Gen. MES"
    p.ComputeLinear();
    ASSERT_TRUE(p.AwaitResults());

    TForm19& d = OpenDialog(p);
    const QString input = ReplaceExtension(p.model, ".ZIV");
    ASSERT_TRUE(SameFilePath(d.Edit1->text(), input));
    QTest::mouseClick(d.KindButtons[Spectral], Qt::LeftButton);
    EXPECT_TRUE(d.Edit1->text().isEmpty()) << d.Edit1->text().toStdString();

    // Typed in: the model's input, which is no accelerogram.
    d.Edit1->setFocus();
    QTest::keyClicks(d.Edit1, input);
    d.Edit2->setFocus();
    QTest::keyClicks(d.Edit2, p.dir.filePath("spektrum.WYN"));
    p.answers.texts.clear();
    QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
    EXPECT_FALSE(p.windows.Run->Running());
    ASSERT_EQ(p.answers.texts.size(), 1);
    EXPECT_NE(p.windows.Form1->statusBar()->currentMessage(), AnalysisDialogText("inProgress", store.Language));

    // A good accelerogram picked: the field keeps it across kinds.
    const QString accelerogram = p.dir.filePath("akcelerogram.txt");
    {
        QFile f(accelerogram);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        for (int i = 0; i <= 200; ++i)
            f.write(QByteArray::number(0.01 * i, 'f', 2) + " 0.1\n");
    }
    OpenDialog(p);
    d.AskInputFile = [&] { return accelerogram; };
    QTest::mouseClick(d.BitBtn2, Qt::LeftButton); // "Zbiór danych"
    EXPECT_EQ(d.Edit1->text(), accelerogram);
    QTest::mouseClick(d.KindButtons[LinearStatics], Qt::LeftButton);
    EXPECT_TRUE(SameFilePath(d.Edit1->text(), input)) << d.Edit1->text().toStdString();
    QTest::mouseClick(d.KindButtons[Spectral], Qt::LeftButton);
    EXPECT_EQ(d.Edit1->text(), accelerogram);
    QTest::mouseClick(d.BitBtn5, Qt::LeftButton);
}
