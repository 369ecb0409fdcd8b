// What the results view says belongs to what it shows: the legend's title
// names the values drawn under it, also after "Przerysuj" turns an element
// map back into node values, and the side panel's read-out of the element
// under the pointer follows the scheme shown, whichever control switched it
// (the spin box's arrow, its keys, the scheme list).

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QSpinBox>
#include <QStyleOptionSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "analysis/wyn_builder.h"
#include "app_fixture.h"
#include "core/model_store.h"
#include "core/quiet_services.h"
#include "core/ui/main_window.h"
#include "editor/hover_readouts.h"
#include "editor/ui/model_window.h"
#include "editor/ui/ribbon_names.h"
#include "results/scheme_switch.h"
#include "results/ui/element_palette.h"
#include "results/ui/node_palette.h"
#include "results/ui/palette_windows.h"
#include "results/ui/results_display.h"
#include "side_panel_lines.h"
#include "view/ui/drawing_area.h"
#include "view/ui/model_view.h"

using namespace kelta;

namespace {

struct ShownScheme : ::testing::Test {
    QTemporaryDir dir;
    ModelStore store;
    std::unique_ptr<ApplicationWindows> windows;
    test::FakeMessages messages;
    ShownScheme() {
        test::App();
        windows = std::make_unique<ApplicationWindows>(store, QStringList{});
        windows->Form1->Timer2->stop();
        windows->Links.Install(messages);
        messages.answer = mrYes;
    }
    ~ShownScheme() override {
        windows->Form2->hide();
        windows->Form1->hide();
    }
    // The small frame's results: two sets whose element values differ.
    void Load() {
        test::WynBuilder b = test::SmallFrame();
        {
            QFile f(dir.filePath("rama.WYN"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(b.Text());
        }
        ASSERT_TRUE(test::WriteModel(dir.filePath("rama.klt")));
        windows->LoadResults(store, 1, dir.filePath("rama.WYN"));
        ASSERT_EQ(store.ResultsLoaded, 1) << messages.texts.join("|").toStdString();
        ASSERT_TRUE(test::WaitFor([&] { return !windows->View->Area->ScreenImage().isNull(); }));
    }
    TForm2& f2() { return *windows->Form2; }
    QString Panel() const {
        QStringList lines;
        for (int n : ReadoutLabels)
            if (QLabel* l = test::SidePanelLine(windows->Form2->Side(), n)) lines << l->text();
        return lines.join(QLatin1Char('|'));
    }
    void Move(QPoint at) {
        DrawingArea* area = windows->View->Area;
        QMouseEvent e(QEvent::MouseMove, QPointF(at), area->mapToGlobal(QPointF(at)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(area, &e);
    }
    // The pixel a quarter along element e, away from its value labels.
    QPoint OnElement(int e) {
        const MeshRecord& el = store.Mesh(e);
        const TPoint3D a = store.Mesh(el.Nodes[0]).Coordinates, b = store.Mesh(el.Nodes[1]).Coordinates;
        QPoint at;
        EXPECT_TRUE(windows->View->View.XYZ(a + (b - a) * 0.25f, at));
        return at;
    }
    // Lets the picture of a switch reach the screen and what follows it run.
    void Settle() {
        for (int k = 0; k < 5; ++k)
            QCoreApplication::processEvents();
    }
    QToolButton* Redraw() {
        auto* edit = f2().RibbonControl<QToolButton>(Ribbon::SpeedButton15);
        auto* view = f2().RibbonControl<QToolButton>(Ribbon::SpeedButton86);
        return edit && edit->isVisible() ? edit : view;
    }
};

// The element map of a moment, then "Przerysuj": the picture shows the node
// values again, and the legend's title names them, not the moment.
TEST_F(ShownScheme, TheLegendTitleNamesTheValuesShownAfterRedraw) {
    Load();
    TForm14& nodes = *windows->Palettes->Form14;
    TForm15& elements = *windows->Palettes->Form15;
    const ResultPictureBuffers& shown = windows->Display->Buffers;
    QTest::mouseClick(nodes.Boxes[3], Qt::LeftButton); // the translation along y
    ASSERT_EQ(store.Counters.NodeComponent, 2);
    Settle();
    EXPECT_EQ(shown.LegendTitle, "Przemieszczenie Y ");
    windows->Palettes->Form15->Form15Rozwin();
    QTest::mouseClick(elements.Components[5], Qt::LeftButton); // Mz
    Settle();
    ASSERT_EQ(store.Counters.ElementComponent, 6);
    EXPECT_EQ(shown.LegendTitle, "Moment M z");
    QToolButton* redraw = Redraw();
    ASSERT_TRUE(redraw);
    redraw->click();
    Settle();
    // Node values under a node title.
    ASSERT_TRUE(windows->ResultView->NodeMode);
    EXPECT_EQ(shown.LegendTitle, "Przemieszczenie Y ");
    // In English as well, after the language is switched and drawn again.
    windows->Form1->English1Click();
    redraw->click();
    Settle();
    EXPECT_EQ(shown.LegendTitle, "Displacement Y ");
}

// Hovering a bar reads out its forces for the scheme shown; every road that
// switches the scheme leaves on the panel what a fresh hover of the same bar
// reads for the new scheme, never the last scheme's values.
TEST_F(ShownScheme, ASchemeSwitchByAnyControlReadsTheHoveredBarAgain) {
    Load();
    TForm15& elements = *windows->Palettes->Form15;
    windows->Palettes->Form15->Form15Rozwin();
    QTest::mouseClick(elements.Components[0], Qt::LeftButton); // Nx
    Settle();
    ASSERT_EQ(store.Counters.ElementComponent, 1);
    QSpinBox* spin = f2().Side().Scheme;
    QComboBox* list = f2().SchemeBar().Schemes;
    ASSERT_EQ(spin->value(), 1);
    const QPoint bar = OnElement(2);
    Move({2, 2});
    Move(bar);
    const QString first = Panel();
    ASSERT_TRUE(first.contains("Element")) << first.toStdString();

    auto spinArrow = [&](QStyle::SubControl part) {
        QStyleOptionSpinBox o;
        o.initFrom(spin);
        o.subControls = QStyle::SC_All;
        o.buttonSymbols = spin->buttonSymbols();
        o.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
        const QRect r = spin->style()->subControlRect(QStyle::CC_SpinBox, &o, part, spin);
        QTest::mouseClick(spin, Qt::LeftButton, Qt::NoModifier, r.center());
    };
    struct Road {
        const char* name;
        std::function<void()> run;
        int scheme;
    };
    const std::vector<Road> roads = {
        {"the spin box's up arrow", [&] { spinArrow(QStyle::SC_SpinBoxUp); }, 2},
        {"the Down key in the spin box",
         [&] {
             spin->setFocus();
             QTest::keyClick(spin, Qt::Key_Down);
         },
         1},
        {"the scheme list",
         [&] {
             list->setFocus();
             QTest::keyClick(list, Qt::Key_Down);
         },
         2},
        {"the spin box's down arrow", [&] { spinArrow(QStyle::SC_SpinBoxDown); }, 1},
    };
    QString before = first;
    for (const Road& r : roads) {
        SCOPED_TRACE(r.name);
        r.run();
        Settle();
        ASSERT_EQ(spin->value(), r.scheme);
        const QString after = Panel();
        EXPECT_NE(after, before) << "the last scheme's read-out stayed: " << after.toStdString();
        // What the pointer reads when it comes to the bar again.
        Move({2, 2});
        Move(bar);
        EXPECT_EQ(after, Panel());
        before = Panel();
    }
}

} // namespace
