// A section line drawn from a node on a real screen, as a user draws it:
// the results loaded, a colour map of a bar component chosen, "Zgrubny",
// then a press on a node, a drag and a release. The chart
// of the line opens and the section-line mode stays, also when "Zgrubny"
// was pressed with the element palette still open.

#include <QCursor>

#include "core/modes.h"
#include "realscreen/real_screen.h"
#include "results/ui/chart_window.h"
#include "results/ui/element_palette.h"
#include "results/ui/palette_windows.h"

using namespace kelta;

namespace {

// A mouse drag over the drawing from node 2 at (0, 0, 3) to 20 pixels
// beyond node 3 at (4, 0, 3); false when either node is off the view.
bool DragAlongTheBeam(test::RealProgram& p) {
    QPoint from, to;
    if (!p.windows.View->View.XYZ({0, 0, 3}, from) || !p.windows.View->View.XYZ({4, 0, 3}, to)) return false;
    test::DragOnDrawing(p.windows.View->Area, from, to + QPoint(20, 0));
    return true;
}

} // namespace

TEST(RealScreenSectionLine, ADragFromANodeDrawsItsChart) {
    KELTA_REAL_SCREEN_OR_SKIP();
    test::RealProgram p;
    ASSERT_TRUE(test::WriteSchemeFrame(p.model));
    p.Open(p.model);
    p.LoadResults();
    // A colour map of the bars' My from the element palette (the point of
    // this test is the drag, not the palette's own folding).
    TForm15& palette = *p.windows.Palettes->Form15;
    palette.SpeedButton10->click();
    palette.Components[4]->click();
    test::Settled();
    ASSERT_EQ(p.store.Counters.ElementComponent, 5);
    ASSERT_TRUE(p.f2.Charts().Coarse->isEnabled());
    p.Click(Ribbon::SpeedButton110); // "Zgrubny"
    ASSERT_EQ(p.store.MouseMode, Wykres);

    ASSERT_TRUE(DragAlongTheBeam(p));
    TForm3& chart = *p.windows.Form3;
    EXPECT_TRUE(test::WaitFor([&] { return chart.isVisible(); }, test::EventDeadline)) << "no chart after the drag";
    test::Settled();
    test::Shot(QStringLiteral("section-line"));
    EXPECT_EQ(p.store.MouseMode, Wykres);
    chart.close();
}

// "Zgrubny" pressed while the element palette is still open: the pointer
// goes from the palette up to the ribbon without crossing the drawing. The
// first move over the drawing slides the palette out, and the drag still
// draws the section line's chart, not a zoom box.
TEST(RealScreenSectionLine, ZgrubnyPressedWithThePaletteOpenStillDrawsTheChart) {
    KELTA_REAL_SCREEN_OR_SKIP();
    test::RealProgram p;
    ASSERT_TRUE(test::WriteSchemeFrame(p.model));
    p.Open(p.model);
    p.LoadResults();
    TForm15& palette = *p.windows.Palettes->Form15;
    ASSERT_TRUE(test::SlidePaletteIn(palette, p.f2.DrawingArea()));
    if (!palette.SpeedButton10->isChecked())
        QTest::mouseClick(palette.SpeedButton10, Qt::LeftButton); // "Map"
    QTest::mouseClick(palette.Components[4], Qt::LeftButton);     // My
    test::Settled();
    ASSERT_EQ(p.store.Counters.ElementComponent, 5);
    // The screen's pointer goes with the hand: from the palette onto the
    // button, never over the drawing.
    QToolButton* coarse = p.f2.Charts().Coarse;
    p.BringUp(coarse);
    QCursor::setPos(coarse->mapToGlobal(coarse->rect().center()));
    test::Settled();
    ASSERT_EQ(palette.Tag, 1) << "the palette slid out on the way to the ribbon";
    p.Click(coarse); // "Zgrubny"
    ASSERT_EQ(p.store.MouseMode, Wykres);
    ASSERT_EQ(palette.Tag, 1) << "the palette slid out before the drag";

    ASSERT_TRUE(DragAlongTheBeam(p));
    TForm3& chart = *p.windows.Form3;
    EXPECT_TRUE(test::WaitFor([&] { return chart.isVisible(); }, test::EventDeadline))
        << "no chart after the drag; the mode is " << int(p.store.MouseMode);
    EXPECT_EQ(palette.Tag, 0);
    EXPECT_EQ(p.store.MouseMode, Wykres);
    chart.close();
}
