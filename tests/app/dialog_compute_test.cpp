// "Oblicz" of the analysis dialog ("Analiza" > "Obliczenia") on the model
// open in the model window computes the model as it is on screen, as the
// ribbon's "Oblicz" does: a changed model is saved first, the mesh and its
// loads are made anew and the input written again. An input the user picked
// is run as it stands.

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <cmath>

#include "analysis/results_record.h"
#include "entry/ui/type_window.h"
#include "windows_run_fixture.h"

using namespace kelta;
using namespace kelta::test;

namespace {

constexpr double L = 3, I = 1e-5;

} // namespace

TEST(DialogCompute, OutdatedInputIsMadeAnewFromTheModelOnScreen) {
    ASSERT_TRUE(Program::ModuleBuilt())
        << "the computation module is not built: the tests that run it depend on it";
    Program p("Wspornik");
    ModelStore& store = p.store;
    TipLoadedCantilever(p, {{"H2", "1", "5", "y"}}); // "H2" (5 kN along Y, scheme 1) waits
    // The input written for the tip load of 10 kN: "Gen. MES", "Export do
    // KELTa" of the application menu, back to the model.
    TForm2& f2 = *p.windows.Form2;
    QTest::mouseClick(f2.ModelCommands().Mesh, Qt::LeftButton);
    ASSERT_EQ(store.Settings.ModelView, 0);
    QAction* exportAction = f2.Exports().Kelta;
    ASSERT_TRUE(exportAction);
    emit f2.Frame().ApplicationMenu->aboutToShow();
    exportAction->trigger();
    const QString input = p.windows.Analysis->InputName();
    ASSERT_TRUE(QFile::exists(input));
    QTest::mouseClick(f2.ModelCommands().Mesh, Qt::LeftButton);
    ASSERT_EQ(store.Settings.ModelView, 1);

    // The model changes: "H2" at the tip too, not saved.
    p.OpenAttachCommand();
    p.SelectPoint(2);
    p.Attach(p.windows.Entry->Form7->BitBtn6, "H2");
    const QByteArray savedBefore = FileBytes(p.model);

    // "Analiza" > "Obliczenia": the dialog names the old input; "Oblicz".
    p.answers.texts.clear();
    p.windows.Form1->Obliczenia->trigger();
    TForm19& d = *p.windows.Form19;
    ASSERT_TRUE(d.isVisible());
    EXPECT_TRUE(SameFilePath(d.Edit1->text(), input));
    QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
    EXPECT_FALSE(d.isVisible());
    ASSERT_TRUE(test::WaitFor([&] { return !p.windows.Run->Running(); }, 240000));
    ASSERT_TRUE(p.AwaitResults());

    // The changed model was saved before its input was written, and the run
    // is of 15 kN at the tip: F L³ / (3 EI).
    EXPECT_NE(FileBytes(p.model), savedBefore);
    EXPECT_FALSE(FileBytes(p.model).isEmpty());
    const int tip = p.MeshNodeAt(L, 0);
    ASSERT_GT(tip, 0);
    const double expected = 15 * L * L * L / (3 * E * I);
    EXPECT_NEAR(store.Mesh(tip).ShownResults[1], expected, 1e-3 * expected);
}

TEST(DialogCompute, AnInputTheUserPickedIsRunAsItStands) {
    Program p("Wspornik");
    ModelStore& store = p.store;
    TipLoadedCantilever(p, {{"H2", "1", "5", "y"}}); // "H2" (5 kN along Y, scheme 1) waits
    const int objects = store.Header.N;
    const QString other = p.dir.filePath("inny.ZIV");
    {
        QFile f(other);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("1\r\n");
    }
    TForm19& d = *p.windows.Form19;
    QString launched;
    d.Launch = [&launched](const QString& in, const QString&, const RunParameters&) {
        launched = in;
        return true;
    };
    p.windows.Form1->Obliczenia->trigger();
    ASSERT_TRUE(d.isVisible());
    d.AskInputFile = [other] { return other; };
    QTest::mouseClick(d.BitBtn2, Qt::LeftButton); // "Zbiór danych"
    QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
    EXPECT_EQ(launched, other);
    // Nothing of the model was computed: it stays open, no input of its own.
    EXPECT_EQ(store.Header.N, objects);
    EXPECT_TRUE(p.windows.Analysis->InputName().isEmpty());
}

// A model planted in a shared folder under a name that breaks the parameter
// file's lines ("x\nvictim.klt\n<23 numbers>\nz.klt" made the module
// compute a planted input and write its results over the user's
// victim.klt). "Oblicz" of the ribbon says why it cannot compute it, naming
// it, before anything is written: no input, no parameter file, no module
// started, victim.klt as it was; the model stays on screen and can be
// worked on.
TEST(DialogCompute, AModelNamedWithALineBreakIsNotComputed) {
    Program p("x\nvictim.klt\n0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\nz");
    ModelStore& store = p.store;
    QFile victim(p.dir.filePath("victim.klt"));
    ASSERT_TRUE(victim.open(QIODevice::WriteOnly));
    victim.write("own");
    victim.close();
    TipLoadedCantilever(p);
    const QStringList before = QDir(p.dir.path()).entryList(QDir::Files | QDir::Hidden);
    p.answers.texts.clear();
    p.windows.Form2->ModelCommands().Compute->click(); // "Oblicz"
    EXPECT_FALSE(p.windows.Run->Running());
    ASSERT_EQ(p.answers.texts.size(), 1) << p.answers.texts.join('\n').toStdString();
    EXPECT_TRUE(p.answers.texts[0].contains(QString(p.model).replace('\n', QChar(0x240A))))
        << p.answers.texts[0].toStdString();
    EXPECT_EQ(QDir(p.dir.path()).entryList(QDir::Files | QDir::Hidden), before);
    EXPECT_FALSE(QFile::exists(ParameterFilePath()));
    ASSERT_TRUE(victim.open(QIODevice::ReadOnly));
    EXPECT_EQ(victim.readAll(), "own");
    // The model is there and the window answers: a point goes in.
    EXPECT_TRUE(p.windows.Form2->isVisible());
    EXPECT_EQ(store.Settings.ModelView, 1);
    EXPECT_EQ(store.Header.N, 3);
    p.Points({{0, 2}});
    EXPECT_EQ(store.Header.N, 4);
}

namespace {

// The cantilever of 3 m along X typed as a batch file and read with
// "Plik wsadowy" in a program just started (no model read yet): its line
// made a BEAM-3D of "Stal" and "Rura", clamped at point 1, "H" (10 along Y,
// scheme 1) at its tip, then "Zapisz jako" under the test's name.
void ImportedCantilever(Program& p) {
    ModelStore& store = p.store;
    store.Settings.ModelLoaded = 0;
    p.Show();
    const QString batch = p.dir.filePath("wspornik.dan");
    {
        QFile f(batch);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("POINT 1 0 0 0\nPOINT 2 3 0 0\nLINE 1 1 2\n");
    }
    p.windows.Form1->AskBatchFile = [batch] { return batch; };
    p.windows.Form1->PlikWsadowy->trigger();
    ASSERT_EQ(store.Header.N, 3) << p.answers.texts.join('|').toStdString();
    ASSERT_EQ(store.Settings.ModelLoaded, 0);
    Entry(store, 1, 1, {"Stal", "210000000", "0,3", "78,5", "7,85", "0,000012", "auto"});
    Entry(store, 2, 2, {"Rura", "0,01", "0", "0", "0,00002", "0,00001", "0,00001"});
    Entry(store, 3, 1, {"H", "1", "10", "y"});
    p.OpenAndCloseRegister();
    p.PickScheme(1);
    p.OpenAttachCommand();
    TForm7& c = *p.windows.Entry->Form7;
    p.SelectAll(2);
    TForm10& types = *p.windows.Entry->Form10;
    QTimer::singleShot(0, &types, [&] {
        QTest::mouseClick(types.Panel[3], Qt::LeftButton); // beam
        QTest::mouseClick(types.BitBtn1, Qt::LeftButton);
    });
    QTest::mouseClick(c.BitBtn4, Qt::LeftButton);
    ASSERT_EQ(store.Obj(3).ElementType, 2); // BEAM-3D
    p.Attach(c.BitBtn3, "Stal");
    p.Attach(c.BitBtn7, "Rura");
    p.QuickSupport(1, 3);
    p.OpenAttachCommand();
    p.SelectPoint(2);
    p.Attach(c.BitBtn6, "H");
    ASSERT_TRUE(p.windows.Form2->SaveModelAs());
    ASSERT_EQ(store.ModelFileName, p.model);
}

// The cantilever drawn in the entry windows, saved, and opened again with
// "Plik" > "Otwórz".
void OpenedCantilever(Program& p) {
    TipLoadedCantilever(p);
    ASSERT_TRUE(p.windows.Form2->SaveModel());
    p.windows.Form1->AskModelFile = [&p] { return p.model; };
    p.windows.Form1->Open1->trigger();
    ASSERT_TRUE(test::WaitFor([&p] { return p.store.Header.N == 3 && p.windows.Form2->isVisible(); }));
}

// "Analiza" > "Obliczenia", the kind button, "Oblicz" of the dialog; the run
// awaited. Nonlinear statics in one step with its only set printed.
testing::AssertionResult ComputeFromDialog(Program& p, int kind) {
    p.windows.Form1->Obliczenia->trigger();
    TForm19& d = *p.windows.Form19;
    if (!d.isVisible()) return testing::AssertionFailure() << "the dialog is not shown";
    QTest::mouseClick(d.KindButtons[size_t(kind)], Qt::LeftButton);
    if (d.Kind() != kind) return testing::AssertionFailure() << "kind " << d.Kind();
    if (kind == NonlinearStatics) {
        Type(d.SpinEdit11, QStringLiteral("1"));
        Type(d.SpinEdit6, QStringLiteral("1"));
    }
    p.answers.texts.clear();
    QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
    if (!test::WaitFor([&p] { return !p.windows.Run->Running(); }, 240000))
        return testing::AssertionFailure() << "the run did not end";
    return p.AwaitResults();
}

} // namespace

// "Oblicz" of the analysis dialog computes the model on screen whatever
// road made it, and again with another kind chosen while the results of the
// first run are shown: the tip of the cantilever moves F L³ / (3 EI) in
// linear statics and in nonlinear statics alike (no entry makes it
// nonlinear), and the results are of the kind chosen.
TEST(DialogCompute, EveryRoadsModelComputesFromTheDialogInEitherKind) {
    ASSERT_TRUE(Program::ModuleBuilt())
        << "the computation module is not built: the tests that run it depend on it";
    const struct {
        const char* name;
        void (*make)(Program&);
    } roads[] = {
        {"batch import and \"Zapisz jako\"", ImportedCantilever},
        {"built in the windows, never saved", [](Program& p) { TipLoadedCantilever(p); }},
        {"opened from its file", OpenedCantilever},
    };
    const double expected = 10 * L * L * L / (3 * E * I);
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        Program p("Wspornik");
        ASSERT_NO_FATAL_FAILURE(road.make(p));
        for (int kind : {int(LinearStatics), int(NonlinearStatics)}) {
            SCOPED_TRACE(kind);
            ASSERT_TRUE(ComputeFromDialog(p, kind));
            EXPECT_EQ(ReadResultsRecord(p.model).RunKind, kind);
            const int tip = p.MeshNodeAt(L, 0);
            ASSERT_GT(tip, 0);
            EXPECT_NEAR(p.store.Mesh(tip).ShownResults[1], expected, 1e-3 * expected);
        }
    }
}
