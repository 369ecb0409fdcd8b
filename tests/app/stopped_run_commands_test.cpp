// After a nonlinear run stopped at a step that did not converge, the model
// comes back as a model: the mesh button, "Oblicz" and the display state
// agree, "Rejestr" and "Dodaj punkt" open, and over the mesh either says
// why it does not run instead of doing nothing.

#include <gtest/gtest.h>

#include <QTest>

#include "windows_run_fixture.h"

using namespace kelta;
using namespace kelta::test;

TEST(StoppedRunCommands, TheModelComesBackAsAModelAndItsCommandsRunOrSayWhy) {
    ASSERT_TRUE(Program::ModuleBuilt())
        << "the computation module is not built: the tests that run it depend on it";
    Program p("Kratka");
    ModelStore& store = p.store;
    TForm2& f2 = *p.windows.Form2;
    // The shallow two-bar truss loaded beyond its snap-through, with STOP.
    SnapThroughTruss(p, 1, 0.1);
    p.ComputeNonlinear(10, 1, true);
    ASSERT_TRUE(test::WaitFor([&] {
        for (const QString& t : p.answers.texts)
            if (t.startsWith("ERROR: ")) return true;
        return false;
    }, 60000)) << p.answers.texts.join('\n').toStdString();
    ASSERT_TRUE(test::WaitFor([&] { return f2.isVisible() && store.Header.N == 5; })) << "back to the model";
    QTest::qWait(200);
    auto state = [&] {
        return QStringLiteral("ModelView %1 MeshView %2 button %3 \"%4\" compute %5 results %6")
            .arg(store.Settings.ModelView)
            .arg(store.Settings.MeshView)
            .arg(f2.ModelCommands().Mesh->isChecked())
            .arg(f2.ModelCommands().Mesh->text())
            .arg(f2.ComputeButtonShown())
            .arg(store.ResultsLoaded)
            .toStdString();
    };
    EXPECT_EQ(store.Settings.ModelView, 1) << state();
    EXPECT_FALSE(f2.ModelCommands().Mesh->isChecked()) << state();
    EXPECT_EQ(f2.ModelCommands().Mesh->text(), "Gen. MES") << state();
    EXPECT_FALSE(f2.ComputeButtonShown()) << state();

    // "Rejestr" opens and closes.
    p.answers.texts.clear();
    p.OpenAndCloseRegister();
    EXPECT_TRUE(p.answers.texts.isEmpty()) << p.answers.texts.join('\n').toStdString();
    // "Gen. MES": the mesh; now "Rejestr" and "Dodaj punkt" say why they do
    // not run, naming the button that goes back.
    QTest::mouseClick(f2.ModelCommands().Mesh, Qt::LeftButton);
    ASSERT_EQ(store.Settings.MeshView, 1) << state();
    for (RibbonName command : {Ribbon::SpeedButton14, Ribbon::DodajPunkt}) {
        SCOPED_TRACE(command);
        p.answers.texts.clear();
        auto* b = f2.RibbonControl<QToolButton>(command);
        ASSERT_TRUE(b);
        QTest::mouseClick(b, Qt::LeftButton);
        EXPECT_FALSE(p.windows.Form12->isVisible());
        ASSERT_EQ(p.answers.texts.size(), 1);
        EXPECT_TRUE(
            p.answers.texts[0].contains(QString::fromUtf8("„%1”").arg(f2.ModelCommands().Mesh->text())))
            << p.answers.texts[0].toStdString();
    }
    // The button named goes back, and both run.
    QTest::mouseClick(f2.ModelCommands().Mesh, Qt::LeftButton);
    ASSERT_EQ(store.Settings.ModelView, 1) << state();
    p.answers.texts.clear();
    p.OpenAndCloseRegister();
    QTest::mouseClick(f2.RibbonControl<QToolButton>(Ribbon::DodajPunkt), Qt::LeftButton);
    EXPECT_NE(p.windows.Entry->ToolWindowTag(4), 0);
    EXPECT_TRUE(p.answers.texts.isEmpty()) << p.answers.texts.join('\n').toStdString();
}
