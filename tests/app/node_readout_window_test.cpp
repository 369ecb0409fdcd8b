// The node read-out of the results view shows the node's own six values,
// whichever node component the picture shows: the deformed shape moves along
// the chosen component alone, the side panel and the "Przemieszczenia"
// window still read every value the results file holds for the node.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "analysis/wyn_builder.h"
#include "app_fixture.h"
#include "core/model_store.h"
#include "core/quiet_services.h"
#include "core/ui/main_window.h"
#include "editor/inspection.h"
#include "editor/ui/model_window.h"
#include "results/node_values.h"
#include "results/ui/node_palette.h"
#include "results/ui/palette_windows.h"
#include "side_panel_lines.h"
#include "view/ui/drawing_area.h"
#include "view/ui/model_view.h"

using namespace kelta;

namespace {

struct NodeReadoutWindow : ::testing::Test {
    QTemporaryDir dir;
    ModelStore store;
    std::unique_ptr<ApplicationWindows> windows;
    test::FakeMessages messages;
    NodeReadoutWindow() {
        test::App();
        windows = std::make_unique<ApplicationWindows>(store, QStringList{});
        windows->Form1->Timer2->stop();
        windows->Links.Install(messages);
        messages.answer = mrYes;
    }
    ~NodeReadoutWindow() override {
        windows->Form2->hide();
        windows->Form1->hide();
    }
    QString Panel(int n) const {
        QLabel* l = test::SidePanelLine(windows->Form2->Side(), n);
        return l ? l->text() : QString();
    }
    void Move(QPoint at) {
        DrawingArea* area = windows->View->Area;
        QMouseEvent e(QEvent::MouseMove, QPointF(at), area->mapToGlobal(QPointF(at)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(area, &e);
    }
};

TEST_F(NodeReadoutWindow, EverySixValuesAreTheNodesWhicheverComponentIsShown) {
    // Node 3 of set 1 holds 0,0021 m, -0,0022 m, 0,0023 m and 0,0024,
    // 0,0025, 0,0026 rad: the values the panel has to show.
    test::WynBuilder b = test::SmallFrame();
    b.NodeValue = [](int k, int n, int d) {
        return k == 0 && n == 3 ? (d == 1 ? -1 : 1) * 0.0001 * (21 + d) : 0.0;
    };
    {
        QFile f(dir.filePath("rama.WYN"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b.Text());
    }
    ASSERT_TRUE(test::WriteModel(dir.filePath("rama.klt")));
    windows->LoadResults(store, 1, dir.filePath("rama.WYN"));
    ASSERT_EQ(store.ResultsLoaded, 1) << messages.texts.join("|").toStdString();
    ASSERT_TRUE(test::WaitFor([&] { return !windows->View->Area->ScreenImage().isNull(); }));

    const QStringList expected{"δx=0,0021 m",  "δy=-0,0022 m", "δz=0,0023 m",
                               "φx=0,0024 tg", "φy=0,0025 tg", "φz=0,0026 tg"};
    const int labels[6] = {10, 11, 12, 13, 14, 20};
    TForm14& f14 = *windows->Palettes->Form14;
    // "y" (the second translation), then "j" about z, then the magnitude.
    for (int box : {3, 7, 0}) {
        SCOPED_TRACE(box);
        QTest::mouseClick(f14.Boxes[size_t(box)], Qt::LeftButton);
        ASSERT_TRUE(f14.Boxes[size_t(box)]->isChecked());
        // The picture moves node 3 along the chosen component only ...
        const auto& shown = store.Mesh(3).ShownResults;
        if (box == 3) {
            EXPECT_EQ(shown[0], 0.0f);
        }
        // ... the pointer over the node reads out all six of its values.
        Move({2, 2});
        QPoint at;
        const float s = store.Counters.DeformationScale;
        windows->View->View.XYZ(store.Mesh(3).Coordinates + TPoint3D(shown[0], shown[1], shown[2]) * s, at);
        Move(at);
        ASSERT_EQ(Panel(7), "Węzeł");
        ASSERT_EQ(Panel(8), "3");
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(Panel(labels[k]).trimmed(), expected[k]) << k;
        const std::array<float, 6> own = NodeValuesOf(store, 3);
        EXPECT_FLOAT_EQ(own[1], -0.0022f);
        EXPECT_FLOAT_EQ(own[5], 0.0026f);
    }
}

} // namespace
