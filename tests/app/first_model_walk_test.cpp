// The README's first model, walked as a new user walks it: a portal frame
// 4 m wide and 3 m high from its points to its moment diagram, by the point
// and line windows, the context menu's quick 2D window and the ribbon's
// "Gen. MES" and "Oblicz". Pinned at one foot and on a roller at the other,
// the frame is statically determinate: the columns carry no moment and the
// beam under q is a simply supported beam, q L² / 8 at its middle whatever
// the material and section.

#include <gtest/gtest.h>

#include <QMenu>
#include <QTimer>
#include <cmath>

#include "analysis/binary_results.h"
#include "register/ui/material_window.h"
#include "register/ui/section_window.h"
#include "register/ui/units_window.h"
#include "results/ui/element_palette.h"
#include "results/ui/palette_windows.h"
#include "view/ui/drawing_area.h"
#include "windows_run_fixture.h"

using namespace kelta;
using namespace kelta::test;

namespace {

constexpr double Span = 4, Height = 3, q = 10;

// A right click on the object, "Dodaj podporę/obc/przegub" of its menu.
void AddSupportLoadOrHinge(Program& p, int object) {
    p.windows.Form2->FitAndRepaint();
    QPoint at;
    ASSERT_TRUE(p.windows.View->View.XYZ(p.store.Obj(object).Point, at));
    p.Send(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    p.Send(QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
    p.Send(QEvent::MouseButtonRelease, at, Qt::RightButton, Qt::NoButton);
    QMenu* menu = nullptr;
    ASSERT_TRUE(test::WaitFor([&] { return (menu = test::OpenMenu()) != nullptr; }));
    QTest::mouseClick(menu, Qt::LeftButton, {},
                      menu->actionGeometry(p.windows.Form2->ContextAction("Dodaj3")).center());
    ASSERT_TRUE(test::WaitFor([&] { return p.windows.Entry->Annot->Support2D->isVisible(); }));
}

} // namespace

TEST(FirstModelWalk, APortalFrameFromItsPointsToItsMomentDiagram) {
    ASSERT_TRUE(Program::ModuleBuilt())
        << "the computation module is not built: the tests that run it depend on it";
    Program p("Rama");
    ModelStore& store = p.store;

    // 1. "Plik" > "Nowy model": the units window, "OK" on kN, m, s and
    // "Model 2D".
    TJednostki& units = *p.windows.Jednostki;
    QTimer::singleShot(0, &units, [&units] {
        ASSERT_TRUE(test::WaitFor([&units] { return units.isVisible(); }));
        QTest::mouseClick(units.findChild<QPushButton*>("OKBtn"), Qt::LeftButton);
    });
    p.windows.Form1->New1->trigger();
    ASSERT_EQ(store.ModelFileName, "Noname1.klt");
    EXPECT_EQ(store.Units.ForceUnit, 1);
    EXPECT_EQ(store.Units.LengthUnit, 2);
    EXPECT_EQ(store.Units.Model3D, 0);
    ASSERT_TRUE(test::WaitFor([&p] { return p.windows.Form2->isVisible(); }));
    p.Show();

    // 2. "Dodaj punkt": the four corners.
    p.Points({{0, 0}, {0, Height}, {Span, Height}, {Span, 0}});
    ASSERT_EQ(store.Header.N, 4);

    // 3. "Dodaj linię": BEAM-3D, a steel of the material window, the section
    // window's rectangle as it opens, 4 elements by hand, lines 1-2, 2-3, 3-4.
    QTest::mouseClick(p.windows.Form2->RibbonControl<QToolButton>(Ribbon::DodajLinie), Qt::LeftButton);
    TForm8& lines = *p.windows.Entry->Form8;
    const int beamType = lines.ComboBox2->findText("BEAM-3D");
    ASSERT_GT(beamType, 0);
    lines.ComboBox2->setCurrentIndex(beamType);
    QTimer::singleShot(0, p.windows.Beton.get(), [&p] {
        p.windows.Beton->ComboBox[8]->setCurrentIndex(4);
        p.windows.Beton->ComboBoxChange(8);
        QTest::mouseClick(p.windows.Beton->BitBtn2, Qt::LeftButton); // "&OK"
    });
    QTest::mouseClick(lines.SpeedButton3, Qt::LeftButton);
    QTimer::singleShot(0, p.windows.Przekroj.get(),
                       [&p] { QTest::mouseClick(p.windows.Przekroj->BitBtn1, Qt::LeftButton); }); // "OK"
    QTest::mouseClick(lines.SpeedButton4, Qt::LeftButton);
    ClickCentre(lines.Manual);
    Type(lines.SpinEdit3, QStringLiteral("4"));
    for (auto [a, b] : {std::pair{1, 2}, std::pair{2, 3}, std::pair{3, 4}}) {
        Type(lines.SpinEdit1, QString::number(a));
        Type(lines.SpinEdit2, QString::number(b));
        QTest::mouseClick(lines.BitBtn1, Qt::LeftButton);
    }
    QTest::mouseClick(lines.CloseLabel, Qt::LeftButton);
    ASSERT_EQ(store.Header.N, 7);
    const int beam = 6; // the line 2-3
    ASSERT_EQ(store.Obj(beam).Kind, KindLine);
    for (int line = 5; line <= 7; ++line) {
        ASSERT_GT(store.Obj(line).Material, 0) << line;
        ASSERT_GT(store.Obj(line).Section, 0) << line;
    }

    // 4. The quick 2D window from the context menu: a pin at point 1 (the
    // first scheme made on Yes), a roller at point 4, q down on the beam.
    TSupport2D& s2d = *p.windows.Entry->Annot->Support2D;
    ASSERT_NO_FATAL_FAILURE(AddSupportLoadOrHinge(p, 1));
    EXPECT_EQ(store.Header.SchemeCount, 1);
    QTest::mouseClick(s2d.BitBtn[1], Qt::LeftButton); // "▲"
    QTest::mouseClick(s2d.CloseButton, Qt::LeftButton);
    ASSERT_NO_FATAL_FAILURE(AddSupportLoadOrHinge(p, 4));
    QTest::mouseClick(s2d.BitBtn[2], Qt::LeftButton); // "△"
    QTest::mouseClick(s2d.CloseButton, Qt::LeftButton);
    ASSERT_NO_FATAL_FAILURE(AddSupportLoadOrHinge(p, beam));
    Type(s2d.Edit2, QStringLiteral("10,0"));
    QTest::mouseClick(s2d.BitBtn[13], Qt::LeftButton); // "q"
    QTest::mouseClick(s2d.CloseButton, Qt::LeftButton);

    // 5. "Zapisz jako...", "Gen. MES", "Oblicz"; the results come up when
    // the run ends.
    QTest::mouseClick(p.windows.Form2->RibbonControl<QToolButton>(Ribbon::SpeedButton46), Qt::LeftButton);
    ASSERT_EQ(store.ModelFileName, p.model);
    QTest::mouseClick(p.windows.Form2->ModelCommands().Mesh, Qt::LeftButton);
    ASSERT_EQ(store.MeshErrorFlag, 0);
    p.answers.texts.clear();
    QTest::mouseClick(p.windows.Form2->ModelCommands().Compute, Qt::LeftButton);
    ASSERT_TRUE(test::WaitFor([&p] { return !p.windows.Run->Running(); }, 240000));
    ASSERT_TRUE(p.AwaitResults());

    // 6. "M" beside "y" of the element results: the diagram of the moment
    // that bends the bars in the frame's plane (about their local y axis).
    QToolButton* my = p.windows.Palettes->Form15->Components[4];
    ASSERT_TRUE(my->isEnabled());
    EXPECT_EQ(my->text(), "M");
    EXPECT_EQ(p.windows.Palettes->Form15->AxisLabels[4]->text(), "y");
    QTest::mouseClick(my, Qt::LeftButton);
    EXPECT_EQ(store.Counters.ElementComponent, 5);

    // The moments at the bars' ends: none in the columns, q L² / 8 at the
    // beam's middle.
    double columns = 0, middle = 0;
    int ends = 0;
    for (int e = 1; e <= store.Counters.NE; ++e) {
        if (!store.HasMeshRecord(e) || store.Mesh(e).Type != 2) continue; // BEAM-3D
        std::array<float, 144> block{};
        ASSERT_TRUE(p.windows.OpenResults->ReadElementBlock(1, e, false, block));
        for (int end = 0; end < 2; ++end) {
            const TPoint3D& at = store.Mesh(store.Mesh(e).Nodes[size_t(end)]).Coordinates;
            const double m = std::fabs(block[size_t(18 * end + 4)]);
            if (std::fabs(at.Y - Height) > 1e-4)
                columns = std::max(columns, m);
            else if (std::fabs(at.X - Span / 2) < 1e-4)
                middle = m, ++ends;
        }
    }
    const double expected = q * Span * Span / 8;
    EXPECT_EQ(ends, 2);
    EXPECT_NEAR(middle, expected, 0.005 * expected);
    EXPECT_LT(columns, 1e-3 * expected);
}
