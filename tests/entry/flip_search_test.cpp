// Flip in the model and in the mesh, the search by number, and the element
// type given to the selected objects at once.

#include <gtest/gtest.h>

#include <numeric>

#include "entry/command_scope.h"
#include "entry/flip.h"
#include "entry/object_search.h"
#include "entry/type_assignment.h"
#include "entry_fixture.h"

using namespace kelta;
using namespace kelta::test;

namespace {

// Twice the signed area of a polygon in the XY plane (the shoelace).
double SignedArea(const ModelStore& s, const ModelObject& o) {
    double a = 0;
    // The loop closes the polygon by wrapping the next index: with four points, k = 4 gives 4 % 4
    // + 1 = 1, so the last point pairs with the first.
    for (int k = 1; k <= o.Len(1); ++k) {
        const TPoint3D p = s.Obj(o.Ref(1, k)).Point, q = s.Obj(o.Ref(1, k % o.Len(1) + 1)).Point;
        // The coordinates are widened to double before multiplying, so that the area and its
        // negative compare exactly in the flip test.
        a += double(p.X) * q.Y - double(q.X) * p.Y;
    }
    return a;
}

} // namespace

TEST(Flip, LinesAndSurfaces) {
    EntryFixture f;
    const int p1 = f.b.Point(0, 0), p2 = f.b.Point(2, 0), p3 = f.b.Point(2, 2), p4 = f.b.Point(0, 2),
              c = f.b.Point(1, 1);
    const int L1 = f.b.Line({p1, p2}), L2 = f.b.Line({p2, p3}), L3 = f.b.Line({p3, p4}), L4 = f.b.Line({p4, p1});
    const int arc = f.b.Line({p1, p3, c});
    const int multi = f.b.Multiline({L1, L2});
    f.b.SetList(multi, 1, {p1, p2, p3});
    const int quad = f.b.Surface({p1, p2, p3, p4}, {L1, L2, L3, L4});
    const int tri = f.b.Surface({p1, p2, p3}, {L1, L2, arc});
    // The square runs counterclockwise, so the sum is positive: the edges add 0 + 4 + 4 + 0 = 8,
    // twice its area of 4. After the flip it must be -8.
    const double area = SignedArea(f.store, f.Obj(quad));
    std::vector<ModelObject> before;
    for (int i = 1; i <= f.store.Header.N; ++i) {
        // The copy is taken before the object is selected, so the later comparison has to clear
        // Selected first.
        before.push_back(f.Obj(i));
        f.store.Obj(i).Selected = 1;
    }
    // The count covers every selected object, points included, although a point has no direction
    // to turn.
    EXPECT_EQ(FlipSelectedObjects(f.store), f.store.Header.N);
    const ModelObject& q = f.Obj(quad);
    EXPECT_EQ((std::array{q.Ref(1, 1), q.Ref(1, 2), q.Ref(1, 3), q.Ref(1, 4)}), (std::array{p4, p3, p2, p1}));
    // Side k joins points k and k + 1, so the sides are not simply reversed. With the points now
    // p4, p3, p2, p1, the first three sides are L3, L2, L1, and L4, which closes the outline from
    // p1 to p4, stays last.
    EXPECT_EQ((std::array{q.Ref(2, 1), q.Ref(2, 2), q.Ref(2, 3), q.Ref(2, 4)}), (std::array{L3, L2, L1, L4}));
    EXPECT_EQ(SignedArea(f.store, q), -area);
    const ModelObject& t = f.Obj(tri);
    // The same rule with three sides: the first two exchange and the closing arc keeps its place.
    EXPECT_EQ((std::array{t.Ref(2, 1), t.Ref(2, 2), t.Ref(2, 3)}), (std::array{L2, L1, arc}));
    EXPECT_EQ(f.Obj(arc).Ref(1, 1), p3);
    EXPECT_EQ(f.Obj(arc).Ref(1, 3), c); // the centre stays third
    // A multiline is open and has no closing side, so both its lists are reversed whole.
    EXPECT_EQ((std::array{f.Obj(multi).Ref(2, 1), f.Obj(multi).Ref(2, 2)}), (std::array{L2, L1}));
    EXPECT_EQ(f.Obj(multi).Ref(1, 1), p3);
    EXPECT_EQ(f.Obj(L1).Selected, 1);
    // The objects are still selected, so a second flip acts on the same set and must restore every
    // list exactly.
    FlipSelectedObjects(f.store);
    for (int i = 1; i <= f.store.Header.N; ++i) {
        ModelObject o = f.Obj(i);
        o.Selected = 0;
        EXPECT_EQ(o, before[size_t(i - 1)]) << i;
    }
    // With results on screen the model does not change.
    f.store.ResultsLoaded = 1;
    // Everything is still selected here, so the zero comes from the loaded results and not from an
    // empty selection.
    EXPECT_EQ(FlipSelectedObjects(f.store), 0);
}

TEST(Flip, MeshElementsAndTheirResults) {
    ModelStore s;
    struct Case {
        int type;
        std::array<int32_t, 8> nodes, flipped;
    };
    const Case cases[] = {
        {2, {1, 2, 3, 0, 0, 0, 0, 0}, {2, 1, 3, 0, 0, 0, 0, 0}},  // a bar keeps its orientation node
        {4, {1, 2, 3, 4, 5, 6, 7, 8}, {4, 3, 2, 1, 5, 6, 7, 8}},  // a quadrilateral
        {3, {1, 2, 3, 9, 0, 0, 0, 0}, {3, 2, 1, 9, 0, 0, 0, 0}},  // a triangle
    };
    s.Counters.NE = 3;
    for (int e = 1; e <= 3; ++e) {
        s.NewMesh(e, false);
        s.Mesh(e).Type = cases[e - 1].type;
        s.Mesh(e).Nodes = cases[e - 1].nodes;
        s.Mesh(e).Selected = 1;
    }
    EXPECT_EQ(FlipSelectedElements(s), (std::vector<int>{1, 2, 3}));
    for (int e = 1; e <= 3; ++e)
        EXPECT_EQ(s.Mesh(e).Nodes, cases[e - 1].flipped) << e;
    // A triangle's results: points 1 and 3 exchange in all three blocks.
    std::vector<float> record(336);
    // Each slot holds its own index, so a value moved to the wrong place shows. The record is
    // three blocks of eight points with 6, 18 and 18 values a point: 8 * 6 = 48, 48 + 8 * 18 =
    // 192, 192 + 8 * 18 = 336.
    std::iota(record.begin(), record.end(), 0.0f);
    const std::vector<float> stored = record;
    FlipElementResults(record, 3);
    for (auto [offset, per] : {std::pair{0, 6}, std::pair{48, 18}, std::pair{192, 18}})
        for (int v = 0; v < per; ++v) {
            // Point 3 starts two strides into its block, for instance at 48 + 2 * 18 = 84 in the
            // second one.
            EXPECT_EQ(record[size_t(offset + v)], stored[size_t(offset + 2 * per + v)]);
            EXPECT_EQ(record[size_t(offset + 2 * per + v)], stored[size_t(offset + v)]);
            EXPECT_EQ(record[size_t(offset + per + v)], stored[size_t(offset + per + v)]);
            // The slots of points 4 to 8 must not move when a triangle is flipped.
            for (int point = 4; point <= 8; ++point)
                EXPECT_EQ(record[size_t(offset + (point - 1) * per + v)],
                          stored[size_t(offset + (point - 1) * per + v)]);
        }
}

TEST(Search, NumbersGroupsAndFilters) {
    EntryFixture f;
    const int p = f.b.Point(1, 2, 3), q = f.b.Point(4, 5, 6);
    const int line = f.b.Line({p, q});
    // The search reports an object's own Point as its place, so the line is given one here,
    // halfway between its ends.
    f.store.Obj(line).Point = TPoint3D(2.5f, 3.5f, 4.5f);
    f.store.Counters.GroupCount = 1;
    f.store.Register.GroupName(1) = QStringLiteral("Sl");
    f.store.Obj(q).Groups.Include(1);
    EXPECT_EQ(WyszukajObiekt(f.store, 4, "ALL", 0).Outcome, SearchOutcome::OutOfRange);
    EXPECT_EQ(WyszukajObiekt(f.store, 0, "ALL", 0).Outcome, SearchOutcome::OutOfRange);
    const SearchMark m = WyszukajObiekt(f.store, line, "A", 0);
    EXPECT_EQ(m.Outcome, SearchOutcome::Found);
    EXPECT_EQ(m.Where, TPoint3D(2.5f, 3.5f, 4.5f));
    // Filter 1 admits points only, so the line exists but is hidden.
    EXPECT_EQ(WyszukajObiekt(f.store, line, "ALL", 1).Outcome, SearchOutcome::Hidden);
    EXPECT_EQ(WyszukajObiekt(f.store, p, "Sl", 0).Outcome, SearchOutcome::Hidden);
    EXPECT_EQ(WyszukajObiekt(f.store, q, "Sl", 0).Outcome, SearchOutcome::Found);
    // A deleted object keeps its number, so the search answers Hidden and not OutOfRange.
    f.store.Obj(p).Kind = KindDeleted;
    EXPECT_EQ(WyszukajObiekt(f.store, p, "ALL", 0).Outcome, SearchOutcome::Hidden);
    // Nodes and elements of the mesh.
    f.store.Counters.NN = f.store.Counters.NE = 1;
    f.store.NewMesh(1, true);
    f.store.Mesh(1).Coordinates = {7, 8, 9};
    // Node 1 and element 1 share one mesh record but have separate group sets. Only the element is
    // in group 1, so "Sl" hides the node and finds the element.
    f.store.Mesh(1).NodeGroups = SetofByte{0};
    f.store.Mesh(1).ElementGroups = SetofByte{0, 1};
    f.store.Mesh(1).DrawnCentre = {1, 1, 1};
    EXPECT_EQ(WyszukajElementy(f.store, 1, "ALL", false).Where, TPoint3D(7, 8, 9));
    EXPECT_EQ(WyszukajElementy(f.store, 1, "Sl", false).Outcome, SearchOutcome::Hidden);
    EXPECT_EQ(WyszukajElementy(f.store, 1, "Sl", true).Where, TPoint3D(1, 1, 1));
    EXPECT_EQ(WyszukajElementy(f.store, 2, "ALL", true).Outcome, SearchOutcome::OutOfRange);
    EXPECT_EQ(SearchRangeMessage(0), "Błędny numer obiektu!");
}

TEST(TypeAssignment, SelectedObjectsOfTheMatchingKind) {
    EntryFixture f;
    f.store.Settings.MaxElementSize = 0.2f;
    const int a = f.b.Point(0, 0), b = f.b.Point(2.5f, 0), c = f.b.Point(10000, 0);
    const int l1 = f.b.Line({a, b}, 1, 0), l2 = f.b.Line({a, c}, 1, 0);
    f.store.Register.Count = 2;
    f.store.Register.Entry(1).Group = 1;
    f.store.Register.Entry(2).Group = 3; // a load stays
    for (int i : {a, l1, l2})
        f.store.Obj(i).Selected = 1;
    const CommandScope all = CommandScope::Of(f.store, "ALL", 0);
    EXPECT_EQ(AssignElementType(f.store, f.nb, all, 2), 2); // the point is of another family
    EXPECT_EQ(f.Obj(l1).ElementType, 2);
    EXPECT_EQ(f.Obj(l1).Divisions, 13); // Trunc(12.5) + 1
    // 10000 / 0.2 is about 50000 divisions, which is cut to the limit of 32000.
    EXPECT_EQ(f.Obj(l2).Divisions, 32000);
    EXPECT_EQ(f.Obj(a).ElementType, 0);
    AssignElementType(f.store, f.nb, all, 1);
    EXPECT_EQ(f.Obj(l1).Divisions, 1);
    // The set counts register entries from zero: 0 stands for entry 1 and 1 for entry 2. Taking
    // the type away drops the first together with the material, and the load remains.
    f.store.Obj(l1).Registers = SetofByte{0, 1};
    f.store.Obj(l1).Material = 1;
    AssignElementType(f.store, f.nb, all, 0);
    EXPECT_EQ(f.Obj(l1).ElementType, 0);
    EXPECT_EQ(f.Obj(l1).Material, 0);
    EXPECT_EQ(f.Obj(l1).Registers, (SetofByte{1}));
    EXPECT_TRUE(f.store.UndoEnabled);
    // A one-character group text restricts nothing; a group's name does.
    f.store.Counters.GroupCount = 1;
    f.store.Register.GroupName(1) = QStringLiteral("G");
    EXPECT_EQ(AssignElementType(f.store, f.nb, CommandScope::Of(f.store, "G", 2), 2), 2);
    f.store.Register.GroupName(1) = QStringLiteral("Gr");
    // Neither line was put in group 1, so once the name is long enough to count, no object takes
    // part.
    EXPECT_EQ(AssignElementType(f.store, f.nb, CommandScope::Of(f.store, "Gr", 2), 2), 0);
    EXPECT_TRUE(TypeFitsRequester(2, TypeRequester::Lines, 0));
    EXPECT_FALSE(TypeFitsRequester(4, TypeRequester::Surfaces, 3)); // "QU-PSN" on a triangle
    EXPECT_TRUE(TypeFitsRequester(3, TypeRequester::Surfaces, 3));
    EXPECT_EQ(PanelType({4, false, true, 0}), 4);
    EXPECT_EQ(PanelType({4, true, false, 0}), 7);
    EXPECT_EQ(PanelType({6, false, true, 7}), 18);
}
