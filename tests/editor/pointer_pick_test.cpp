// Clicks by mode: picks into the entry windows, selections, the distance
// mode and the hand-over hooks.

#include <gtest/gtest.h>

#include "core/modes.h"
#include "pointer_fixture.h"

using namespace kelta;
using namespace kelta::test;

namespace {

struct Picks : ::testing::Test, PointerFixture {
    Picks() : PointerFixture(400, 300, {0, 0, 0}, {10, 10, 0}, 20) { host.Paint(); }
    int Point(float x, float y) { return AddPoint(store, {x, y, 0}); }
    void ClickOn(int object, bool shift = false) { Click(Pixel(store.Obj(object).Point), shift); }
};

TEST_F(Picks, LinesWindowFieldsShiftListsAndWrap) {
    const int p1 = Point(1, 1), p2 = Point(3, 1), p3 = Point(5, 1), p4 = Point(7, 1);
    Mode(DodajLL);
    ClickOn(p1);
    EXPECT_EQ(entry.field(PickWindow::Lines, 1), "1");
    // Shift-clicks after the first point collect intermediate points under
    // the end point field; they do not advance.
    ClickOn(p2, true);
    ClickOn(p3, true);
    EXPECT_EQ((entry.shiftLists[{8, 2}]), (std::vector<int>{p2, p3}));
    EXPECT_EQ(store.Header.PickFieldIndexLine, 1);
    ClickOn(p4);
    EXPECT_EQ(entry.field(PickWindow::Lines, 2), "4");
    // The third pick of a straight line starts again at field 1.
    ClickOn(p2);
    EXPECT_EQ(entry.field(PickWindow::Lines, 1), "2");
    EXPECT_EQ(entry.field(PickWindow::Lines, 2), "");
    EXPECT_EQ((entry.resets[{8, 1}]), 1);
    EXPECT_EQ(entry.addLine, 0); // no snapping: the window adds the line itself
    // An arc takes a third point into SpinEdit4, then wraps.
    entry.choices[{8, 1}] = 1;
    store.Header.PickFieldIndexLine = 0;
    for (int p : {p1, p2, p3})
        ClickOn(p);
    EXPECT_EQ(entry.field(PickWindow::Lines, 4), "3");
    ClickOn(p4);
    EXPECT_EQ(entry.field(PickWindow::Lines, 1), "4");
    EXPECT_EQ(entry.field(PickWindow::Lines, 4), "");
    // Anything but a point is ignored, and each pick leaves its highlight.
    const int line = AddLine(store, p1, p4);
    const size_t highlights = host.highlights.size();
    ClickOn(line);
    EXPECT_EQ(store.Header.PickFieldIndexLine, 1);
    EXPECT_EQ(host.highlights.size(), highlights + 1);
}

TEST_F(Picks, SurfaceAndSolidShiftListsFollowTheFieldFilledLast) {
    const int p[5] = {Point(1, 1), Point(3, 1), Point(3, 3), Point(1, 3), Point(5, 5)};
    Mode(DodajSS); // "Na punktach", "Trójkątna"
    ClickOn(p[0]);
    ClickOn(p[4], true);
    EXPECT_EQ((entry.shiftLists[{9, 1}]), std::vector<int>{p[4]});
    ClickOn(p[1]);
    ClickOn(p[2]);
    ClickOn(p[3], true);
    EXPECT_EQ((entry.shiftLists[{9, 3}]), std::vector<int>{p[3]});
    EXPECT_EQ(entry.field(PickWindow::Surfaces, 3), "3");
    ClickOn(p[3]);
    EXPECT_EQ(entry.field(PickWindow::Surfaces, 1), "4");
    EXPECT_EQ(entry.field(PickWindow::Surfaces, 2), "");
    // A line is no pick while the surface spans points.
    const int line = AddLine(store, p[0], p[2]);
    ClickOn(line);
    EXPECT_EQ(store.Header.PickFieldIndexSurface, 1);

    // Solids on lines, a hexahedron: twelve fields; after all twelve the
    // Shift list is that of field 12, beyond the window's own four.
    Mode(DodajBB);
    entry.choices[{11, 1}] = 1;
    entry.choices[{11, 2}] = 1;
    for (int k = 0; k < 12; ++k)
        ClickOn(line);
    EXPECT_EQ(entry.field(PickWindow::Solids, 12), QString::number(line));
    ClickOn(line, true);
    EXPECT_EQ((entry.shiftLists[{11, 12}]), std::vector<int>{line});
    // A release with nothing picked does nothing in this mode.
    Click({390, 290});
    EXPECT_EQ(store.Header.PickFieldIndexSolid, 12);
}

TEST_F(Picks, PointsWindowTakesTheCursorOrThePickedPoint) {
    const int p = AddPoint(store, {1.23456f, 2, 0});
    Mode(DodajPP);
    Click(Pixel({7, 8, 0}));
    EXPECT_EQ(entry.x, "7,0000");
    EXPECT_EQ(entry.y, "8,0000");
    EXPECT_EQ(entry.z, "0,0000");
    EXPECT_EQ(entry.dodajWezly, 0);
    store.Options.DigitsPrecision = 2;
    ClickOn(p);
    EXPECT_EQ(entry.x, "1,23");
    // A long thin drag is a click.
    Drag(Pixel({4, 4, 0}), Pixel({4, 4, 0}) + QPoint(30, 4));
    EXPECT_EQ(entry.x, "5,5000");
    // Snapped 2D entry adds the point at once.
    entry.snap = true;
    Click(Pixel({2, 2, 0}));
    EXPECT_EQ(entry.dodajWezly, 1);
    EXPECT_EQ(store.Header.N, 2);
}

TEST_F(Picks, SnappedLinesOfTwoClicks) {
    entry.snap = true;
    Mode(DodajLL);
    Click(Pixel({2.1f, 2.1f, 0}));
    Click(Pixel({6, 4.2f, 0}));
    ASSERT_EQ(store.Header.N, 2);
    EXPECT_EQ(store.Obj(1).Point, TPoint3D(2, 2, 0));
    EXPECT_EQ(store.Obj(2).Point, TPoint3D(6, 4, 0));
    ASSERT_EQ(entry.linesAdded.size(), 1u);
    EXPECT_EQ(entry.linesAdded[0], (std::pair<QString, QString>{"1", "2"}));
    EXPECT_EQ(store.MouseMode, DodajLL);
    // The next click starts a new line in the first field.
    Click(Pixel({8, 8, 0}));
    EXPECT_EQ(entry.field(PickWindow::Lines, 1), "3");
    // A click that snaps onto a point already there (too far from its pixel
    // to pick it): the window refuses the duplicate and the line ends on
    // that point, not on the model's last object.
    const int other = AddPoint(store, {9, 1, 0});
    Click(Pixel({2.3f, 2.3f, 0}));
    EXPECT_EQ(store.Header.N, other);
    ASSERT_EQ(entry.linesAdded.size(), 2u);
    EXPECT_EQ(entry.linesAdded[1], (std::pair<QString, QString>{"3", "1"}));
}

TEST_F(Picks, SelectionByClickAndByRubberBox) {
    const int a = Point(2, 2), b = Point(4, 2), c = Point(6, 6);
    const int l = AddLine(store, a, b);
    const int m = AddMultiline(store, {l}, {8, 8, 0});
    store.Obj(m).Ref(2, 2) = l;
    store.Obj(m).Len(2) = 2;
    Mode(Select);
    // A click selects the object alone; a click on empty space keeps it.
    ClickOn(c);
    EXPECT_EQ(store.Obj(c).Selected, 1);
    EXPECT_EQ(entry.support2DTag, c);
    EXPECT_EQ(host.supportPlacements, 1);
    Click({390, 10});
    EXPECT_EQ(store.Obj(c).Selected, 1);
    ClickOn(a);
    EXPECT_EQ(store.Obj(c).Selected, 0);
    // Shift without a current object of the quick 2D window takes the
    // object as a plain click does, keeping the selection.
    entry.support2DTag = 0;
    ClickOn(b, true);
    EXPECT_EQ(store.Obj(a).Selected + store.Obj(b).Selected, 2);
    // Shift on a line while a point is the current object changes nothing.
    ClickOn(l, true);
    EXPECT_EQ(store.Obj(l).Selected, 0);
    // A box over everything: the points and the line, never the multiline.
    store.Obj(m).Selected = 1;
    Drag({1, 1}, {399, 299});
    EXPECT_EQ(store.Obj(l).Selected, 1);
    EXPECT_EQ(store.Obj(c).Selected, 1);
    EXPECT_EQ(store.Obj(m).Selected, 0);
    // A box over c alone, with Shift, keeps the others.
    Drag(Pixel({5.5f, 5.5f, 0}), Pixel({6.5f, 6.5f, 0}), true);
    EXPECT_EQ(store.Obj(a).Selected, 1);
    // Without Shift it deselects them.
    Drag(Pixel({5.5f, 5.5f, 0}), Pixel({6.5f, 6.5f, 0}));
    EXPECT_EQ(store.Obj(a).Selected, 0);
    EXPECT_EQ(store.Obj(c).Selected, 1);
    // The kind filter: lines only.
    host.objectType = 2;
    Drag({1, 1}, {399, 299});
    EXPECT_EQ(store.Obj(l).Selected, 1);
    EXPECT_EQ(store.Obj(c).Selected, 0);
    host.objectType = 0;
    // Copying attributes takes only the anchor's kind.
    Mode(Kopiuj_z);
    mouse.AnchorItem = a;
    Drag({1, 1}, {399, 299});
    EXPECT_EQ(store.Obj(b).Selected, 1);
    EXPECT_EQ(store.Obj(l).Selected, 0);
    int clicks = 0;
    pointer.Hooks.KopiujZClick = [&](const PointerEvent&) { ++clicks; };
    ClickOn(b);
    EXPECT_EQ(clicks, 1);
}

TEST_F(Picks, GroupRuleOfTheRubberBox) {
    const int a = AddPoint(store, {2, 2, 0}, 3), b = AddPoint(store, {3, 3, 0}, 4);
    store.Settings.RememberedGroupIndex[0] = 3;
    Mode(Select);
    Drag({1, 1}, {399, 299});
    EXPECT_EQ(store.Obj(a).Selected, 1);
    EXPECT_EQ(store.Obj(b).Selected, 0);
    entry.groupCommand = 2; // the group window's "group" command takes any group
    Drag({1, 1}, {399, 299});
    EXPECT_EQ(store.Obj(b).Selected, 1);
    // Hidden groups are never taken.
    store.Settings.VisibleGroups = SetofByte{3};
    Drag({1, 1}, {399, 299});
    EXPECT_EQ(store.Obj(b).Selected, 0);
}

TEST_F(Picks, MeshElementsSelectedByFamily) {
    store.Settings.ModelView = 0;
    store.Settings.MeshView = 1;
    MeshNode(store, 1, {2, 2, 0});
    MeshNode(store, 2, {4, 2, 0});
    MeshNode(store, 3, {4, 4, 0});
    MeshElement(store, 1, 2, {1, 2, 3});
    MeshElement(store, 2, 3, {1, 2, 3});
    host.Paint();
    Mode(Select);
    host.objectType = 3;
    Drag({1, 1}, {399, 299});
    EXPECT_EQ(store.Mesh(1).Selected, 0);
    EXPECT_EQ(store.Mesh(2).Selected, 1);
    // A click on an element selects it alone.
    host.objectType = 0;
    Click(Pixel(store.Mesh(1).DrawnCentre));
    EXPECT_EQ(store.Mesh(1).Selected, 1);
    EXPECT_EQ(store.Mesh(2).Selected, 0);
}

TEST_F(Picks, DistanceModeOfTwoClicks) {
    const int a = Point(2, 2), b = Point(5, 6);
    Mode(PokazOdl);
    ClickOn(a);
    EXPECT_EQ(store.Header.PickFieldIndexLine, 1);
    EXPECT_EQ(mouse.AnchorItem, a);
    // Over B the tip shows the distance and takes the cursor.
    Move(Pixel({5, 6, 0}));
    EXPECT_EQ(mouse.ContextItem, b);
    EXPECT_EQ(entry.tipTag, 1);
    EXPECT_EQ(entry.tipShownLines, 4);
    EXPECT_EQ(entry.tipTitle, "Odległość");
    EXPECT_EQ(entry.tipLines[1], " L  = 5,000 m ");
    EXPECT_EQ(entry.tipLines[3], " Ly = 4,000 m ");
    EXPECT_FALSE(host.cursorMoves.empty());
    // Over empty space the tip closes; over A no tip is shown.
    Move({390, 290});
    EXPECT_EQ(entry.tipTag, 0);
    const int shows = entry.tipShows;
    Move(Pixel({2, 2, 0}));
    EXPECT_EQ(entry.tipShows, shows);
    // The second click closes the tip, whatever is under the cursor.
    Move(Pixel({5, 6, 0}));
    Click({390, 290});
    EXPECT_EQ(store.Header.PickFieldIndexLine, 0);
    EXPECT_EQ(entry.tipTag, 0);
}

TEST_F(Picks, RotationPointOfTheCopyWindow) {
    const int a = Point(2, 2);
    Mode(Obrot);
    ClickOn(a);
    EXPECT_EQ(entry.field(PickWindow::Copy, 2), QString::number(a));
    EXPECT_EQ(store.MouseMode, Select);
}

} // namespace
