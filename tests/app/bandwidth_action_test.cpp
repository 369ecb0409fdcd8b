// "Redukuj półpasmo macierzy" on the model window: it renumbers the mesh,
// logs both widths in the current language and leaves itself and "Scalaj"
// disabled.

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QSpinBox>

#include "app_fixture.h"
#include "core/model_store.h"
#include "core/quiet_services.h"
#include "core/ui/main_window.h"
#include "editor/ui/model_window.h"
#include "mesh/bandwidth.h"

using namespace kelta;

namespace {

struct Monitor : QuietAnalysis {
    QStringList lines;
    void MonitorAppend(const QString& line) override { lines << line; }
};

struct BandwidthAction : ::testing::Test {
    bool appReady = (test::App(), true);
    ModelStore store;
    ApplicationWindows windows{store, {}};
    TForm2& w = *windows.Form2;
    Monitor monitor;

    BandwidthAction() {
        windows.Form1->Timer2->stop();
        windows.Links.Install(monitor);
        // A chain of four springs numbered 1, 5, 2, 4, 3 along its length,
        // with loads in two schemes.
        store.Counters.NLS = 2;
        const int chain[] = {1, 5, 2, 4, 3};
        for (int i = 1; i <= 5; ++i) {
            store.Counters.NN = i;
            store.NewMesh(i, true);
            store.Mesh(i).Coordinates = {float(i), 0, 0};
            (*store.Mesh(i).SchemeLoads)[6] = float(10 * i); // Fx of scheme 2
        }
        for (int e = 1; e <= 4; ++e) {
            store.Counters.NE = e;
            store.NewMesh(e, false);
            store.Mesh(e).Type = 18; // "SPRING"
            store.Mesh(e).Nodes = {chain[e - 1], chain[e]};
        }
        w.Side().Scheme->setRange(1, 2);
        w.Side().Scheme->setValue(2);
        w.Frame().BandwidthReduction->setEnabled(true);
        w.Frame().Merge->setEnabled(true);
    }
};

} // namespace

TEST_F(BandwidthAction, RenumbersLogsAndDisablesItselfAndMerging) {
    for (uint8_t language : {0, 1}) {
        SCOPED_TRACE(int(language));
        store.Language = language;
        w.Frame().BandwidthReduction->setEnabled(true);
        w.Frame().Merge->setEnabled(true);
        monitor.lines.clear();
        ASSERT_TRUE(w.BandwidthReductionEnabled());
        w.Frame().BandwidthReduction->trigger();
        if (language == 0)
            EXPECT_EQ(monitor.lines, (QStringList{"Szerokość początkowa półpasma = 5 węzłów",
                                                  "Szerokość końcowa półpasma = 2 węzły", "=>"}));
        else // the second run finds the chain numbered well already
            EXPECT_EQ(monitor.lines,
                      (QStringList{"Initial bandwidth = 2 nodes", "Calculated bandwidth = 2 nodes", "=>"}));
        EXPECT_EQ(w.Status().Text->text(), "OK");
        EXPECT_FALSE(w.Frame().BandwidthReduction->isEnabled());
        EXPECT_FALSE(w.Frame().Merge->isEnabled());
        EXPECT_FALSE(w.BandwidthReductionEnabled());
    }
    EXPECT_EQ(HalfBandwidth(store).Width, 2);
    for (int i = 1; i <= 5; ++i) // the shown loads are those of the scheme in the spin edit
        EXPECT_EQ(store.Mesh(i).ShownLoads[0], 10 * store.Mesh(i).Coordinates.X);
}
