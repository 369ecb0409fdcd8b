// "Zapisz model" down marks a model whose file a save would change: every
// command that changes what the model file holds presses it, whatever the
// window shows (the steel check's label pinned beside a bar of the results
// among them), and opening another model then asks to save; a command that
// only changes what is shown (the zoom, the language, the mesh, the solid
// view, the results) leaves it up and the file as it was.

#include <gtest/gtest.h>

#include <QTest>

#include "core/model_file.h"
#include "editor/ui/ribbon_bar.h"
#include "results/ui/report_window.h"
#include "windows_run_fixture.h"

using namespace kelta;
using namespace kelta::test;

namespace {

// Two steel bars of S355 from the supports (0, 0) and (4, 0), both pinned,
// to the apex (2, 1,5) loaded by 10 kN down, computed in linear statics.
void ComputeTruss(Program& p) {
    Entry(p.store, 1, 1,
          {"Stal", "210000000", "0,3", "78,5", "7,85", "0,000012", "auto", "S355", "", " 8x 4"});
    Entry(p.store, 2, 2, {"Pret", "0,001", "0", "0", "0,000002", "0,000001", "0,000001"});
    Entry(p.store, 3, 1, {"F", "1", "-10", "y"});
    p.Show();
    p.Points({{0, 0}, {2, 1.5}, {4, 0}});
    p.Lines({{1, 2}, {2, 3}}, true, 1, "Stal", "Pret");
    p.OpenAndCloseRegister();
    p.PickScheme(1);
    for (int point : {1, 3})
        p.QuickSupport(point, 1);
    p.OpenAttachCommand();
    p.SelectPoint(2);
    p.Attach(p.windows.Entry->Form7->BitBtn6, "F");
    p.ComputeLinear();
    ASSERT_TRUE(p.AwaitResults());
    ASSERT_TRUE(p.BackToModel());
}

void Results(Program& p) {
    p.windows.Form2->RibbonControl<QToolButton>(Ribbon::SpeedButton45)->click(); // "Wyniki"
    ASSERT_TRUE(p.AwaitResults());
}

// The steel check of the first bar from its pop-up menu ("Projektowanie" >
// "EC3" > the axially loaded truss bar): the page shows and its label is
// pinned beside the bar.
void SteelCheck(Program& p) {
    Results(p);
    const size_t labels = p.store.Annotations.size();
    TForm2& f2 = *p.windows.Form2;
    f2.Mouse.ContextItem = -1;
    f2.ContextAction(QStringLiteral("Prtkratownicyklasycznejciskanyrozciganyosiowo1"))->trigger();
    ASSERT_TRUE(p.windows.Pdf->isVisible()) << p.answers.texts.join('\n').toStdString();
    ASSERT_EQ(p.store.Annotations.size(), labels + 1) << p.answers.texts.join("\n").toStdString();
    EXPECT_TRUE(p.store.Annotations[0].Text.startsWith("n = ")) << p.store.Annotations[0].Text.toStdString();
}

struct Command {
    const char* name;
    std::function<void(Program&)> run;
    bool changesFile;
};

TEST(ModifiedMark, FollowsWhatASaveWouldWrite) {
    ASSERT_TRUE(Program::ModuleBuilt())
        << "the computation module is not built: the tests that run it depend on it";
    Program p("Kratownica");
    ComputeTruss(p);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(p.windows.Form2->SaveModel());
    const QByteArray built = FileBytes(p.model);
    const QString other = p.dir.filePath("Inny.klt");
    TForm2& f2 = *p.windows.Form2;
    auto click = [&](RibbonName name) {
        QTest::mouseClick(f2.RibbonControl<QToolButton>(name), Qt::LeftButton);
    };

    const Command commands[] = {
        {"a register entry added",
         [](Program& p) { p.RegisterEntryOfKind(QString::fromUtf8("Nieliniowość"), "Geometryczna"); }, true},
        {"the steel check's label pinned", SteelCheck, true},
        {"the steel check's label pinned, its page closed",
         [](Program& p) {
             SteelCheck(p);
             p.windows.Pdf->Plik1->trigger(); // "Zakoncz"
         },
         true},
        {"\"Zoom\"", [&](Program&) { click(Ribbon::SpeedButton26); }, false},
        {"English, then Polish",
         [](Program& p) {
             p.windows.Form1->English1->trigger();
             p.windows.Form1->Polish1->trigger();
         },
         false},
        {"\"Widok 3D\"", [&](Program&) { click(Ribbon::SpeedButton29); }, false},
        {"\"Gen. MES\"", [&](Program&) { QTest::mouseClick(f2.ModelCommands().Mesh, Qt::LeftButton); },
         false},
        {"\"Wyniki\"", Results, false},
    };
    for (const Command& c : commands) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(PutFileBytes(p.model, built));
        ASSERT_TRUE(PutFileBytes(other, built));
        ASSERT_TRUE(p.OpenFromMenu(p.model));
        ASSERT_FALSE(f2.ModelCommands().Save->isChecked());
        c.run(p);
        if (HasFatalFailure()) return;
        QCoreApplication::processEvents();
        EXPECT_EQ(f2.ModelCommands().Save->isChecked(), c.changesFile) << "the mark";
        p.answers.texts.clear();
        if (c.changesFile) {
            // Opening another model asks, and "Tak" writes the change.
            ASSERT_TRUE(p.OpenFromMenu(other));
            EXPECT_EQ(p.answers.texts.size(), 1) << p.answers.texts.join('\n').toStdString();
        } else {
            // Saved all the same: the file holds the model as it was.
            f2.RibbonControl<QAction>(Ribbon::Zapisz1)->trigger();
            if (p.windows.Pdf->isVisible()) p.windows.Pdf->Plik1->trigger();
        }
        EXPECT_NE(SavedModelPart(FileBytes(p.model)) == SavedModelPart(built), c.changesFile) << "the file";
        if (p.windows.Pdf->isVisible()) p.windows.Pdf->Plik1->trigger();
    }
}

} // namespace
