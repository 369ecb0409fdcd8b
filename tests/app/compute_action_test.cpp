// "Oblicz" on the ribbon and "Export do KELTa" in the application menu reach
// the solver input writer through the analysis bridge.

#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QToolButton>

#include "analysis/ui/analysis_bridge.h"
#include "app_fixture.h"
#include "core/model_store.h"
#include "core/ui/main_window.h"
#include "editor/ui/model_window.h"

using namespace kelta;

TEST(ComputeAction, RibbonButtonAndExportActionWriteTheInput) {
    test::App();
    ModelStore store;
    ApplicationWindows windows{store, {}};
    windows.Form1->Timer2->stop();
    ASSERT_EQ(&windows.Links.Get<ComputeCommands>(), static_cast<ComputeCommands*>(windows.Analysis.get()));
    QTemporaryDir dir;
    const QString model = dir.filePath("Rama.klt");
    store.ModelFileName = model;
    windows.Form2->SetModelCaption(model);
    // A saved model shown as its mesh: one spring with its material.
    auto makeModel = [&store, model] {
        store.ModelFileName = model;
        store.AddObject(KindPoint);
        store.Register.Count = 1;
        store.Register.Entry(1).Group = 1;
        store.Register.Entry(1).Kind = 1;
        store.Register.Entry(1).Cells[0] = "Stal";
        for (int i = 1; i <= 2; ++i) {
            store.Counters.NN = i;
            store.NewMesh(i, true);
            store.Mesh(i).Coordinates = {float(i), 0, 0};
        }
        store.Counters.NE = 1;
        store.NewMesh(1, false);
        store.Mesh(1).Type = 18;
        store.Mesh(1).Order = 1;
        store.Mesh(1).MaterialWord = 0;
        store.Mesh(1).Nodes = {1, 2};
        store.Settings.ModelView = 0;
        store.Settings.MeshView = 1;
    };
    makeModel();

    // Only the writing of the input here: the launch has tests of its own.
    windows.Analysis->Hooks.Launch = {};
    windows.Form2->ModelCommands().Compute->click();
    const QString ziv = dir.filePath("Rama.ZIV");
    EXPECT_TRUE(QFile::exists(ziv));
    EXPECT_TRUE(windows.Analysis->Log().contains("Zapisano w formacie KELTa w zbiorze " + ziv));
    EXPECT_EQ(windows.Analysis->InputName(), ziv);

    // The model is closed before the module starts; the export works on the
    // mesh shown, so it is made again.
    EXPECT_EQ(store.Header.N, 0);
    EXPECT_FALSE(windows.Form2->isVisible());
    makeModel();
    QFile::remove(ziv);
    QAction* exportAction = windows.Form2->Exports().Kelta;
    ASSERT_TRUE(exportAction);
    emit windows.Form2->Frame().ApplicationMenu->aboutToShow();
    EXPECT_TRUE(exportAction->isEnabled());
    exportAction->trigger();
    EXPECT_TRUE(QFile::exists(ziv));
}
