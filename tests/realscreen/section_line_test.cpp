// A section line drawn from a node on a real screen, as a user draws it:
// the results loaded, a colour map of a bar component chosen, "Zgrubny",
// then a press on a node, a drag and a release. The chart
// of the line opens and the section-line mode stays.

#include "core/modes.h"
#include "realscreen/real_screen.h"
#include "results/ui/chart_window.h"
#include "results/ui/element_palette.h"
#include "results/ui/palette_windows.h"

using namespace kelta;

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

    // From node 2 at (0, 0, 3) to beyond node 3 at (4, 0, 3).
    DrawingArea* area = p.windows.View->Area;
    QPoint from, to;
    ASSERT_TRUE(p.windows.View->View.XYZ({0, 0, 3}, from));
    ASSERT_TRUE(p.windows.View->View.XYZ({4, 0, 3}, to));
    to += QPoint(20, 0);
    test::DragOnDrawing(area, from, to);
    TForm3& chart = *p.windows.Form3;
    EXPECT_TRUE(test::WaitFor([&] { return chart.isVisible(); }, test::EventDeadline))
        << "no chart after a drag from " << from.x() << "," << from.y() << " to " << to.x() << "," << to.y();
    test::Settled();
    test::Shot(QStringLiteral("section-line"));
    EXPECT_EQ(p.store.MouseMode, Wykres);
    chart.close();
}
