#pragma once
// The set-up the linear and the nonlinear dynamics runs through the analysis
// dialog share: the frame session, Newmark's method picked in the dialog as
// a user picks it, and the chart over time opened on a node of the result
// view.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include "analysis/ui/analysis_bridge.h"
#include "analysis/ui/analysis_dialog.h"
#include "app_session.h"
#include "core/modes.h"
#include "core/ui/main_window.h"
#include "results/scheme_switch.h"
#include "results/ui/chart_window.h"
#include "view/ui/drawing_area.h"
#include "view/ui/model_view.h"

namespace kelta::test {

struct DynamicsSession : ::testing::Test, FrameRunSession {
    static bool ModuleBuilt() { return test::ModuleBuilt(); }

    // Presses the kind's button and picks "Metoda Newmarka": `steps` steps
    // of `dt` (typed as the user types it), every `every`-th written.
    void ChooseNewmark(int kindButton, int steps, int every, const char* dt) {
        TForm19& d = *windows.Form19;
        QTest::mouseClick(d.KindButtons[size_t(kindButton)], Qt::LeftButton);
        for (QRadioButton* b : d.RadioGroup2->findChildren<QRadioButton*>())
            if (b->text() == QString::fromUtf8("Metoda Newmarka")) QTest::mouseClick(b, Qt::LeftButton);
        EXPECT_EQ(d.RadioGroup2->ItemIndex(), 1);
        d.SpinEdit8->setValue(steps);
        d.SpinEdit9->setValue(every);
        d.LabeledEdit1->setText(dt);
    }

    // The X displacement of `node` picked in the chart-over-schemes mode of
    // the result view (the release handler hands the node under the pointer
    // over); true once the chart window shows.
    bool ChartNodeOverTime(int node) {
        store.Counters.NodeComponent = 1;
        windows.ResultView->NodeMode = true;
        windows.Form2->show();
        windows.Form2->FitAndRepaint();
        windows.Form1->UstawTryb(Po_schematach);
        QPoint at;
        if (!windows.View->View.XYZ(store.Mesh(node).Coordinates, at)) return false;
        windows.Form2->Mouse.PickedItem = node;
        if (!windows.Form2->SchemeChartRelease) return false;
        windows.Form2->SchemeChartRelease(at.x(), at.y(), false);
        return WaitFor([this] { return windows.Form3->isVisible(); });
    }
};

} // namespace kelta::test
