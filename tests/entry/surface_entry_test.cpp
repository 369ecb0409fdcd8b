// Surfaces on points and on lines, their sides, the thickness entry, the
// centre rule, and the refusals and the rollback of a failed add.

#include <gtest/gtest.h>

#include "core/geometry_division.h"
#include "entry/surface_entry.h"
#include "entry_fixture.h"

using namespace kelta;
using namespace kelta::test;

namespace {

// Adds surfaces through AddSurface and checks the sides, groups, register entries and centre they
// end up with. On builds a plain request from point or line numbers, and Shell adds a type, a
// material and a thickness to it, which needs the register entry that Concrete writes. The answer
// to a question is set before the add that asks it, because the question comes up inside the call.
// Adds that are refused or cancelled are checked by comparing the whole store state before and
// after.
SurfaceRequest On(std::initializer_list<int> fields, bool lines = false) {
    SurfaceRequest r;
    r.OnLines = lines;
    r.Corners = int(fields.size());
    int k = 0;
    for (int f : fields)
        r.Fields[size_t(k++)] = f;
    r.Group = QStringLiteral("Plyty");
    r.ElementType = QStringLiteral("BRAK");
    return r;
}

// A plate's material.
void Concrete(ModelStore& s) {
    // Sets the count rather than raising it, so whatever the register held is no longer counted;
    // call this before any add that writes entries. The material becomes entry 1, the number Shell
    // puts in MaterialIndex.
    s.Register.Count = 1;
    s.Register.Entry(1).Group = 1;
    s.Register.Entry(1).Kind = 1;
    s.Register.Entry(1).Cells[0] = QStringLiteral("C30");
}

// A QU-SHELL plate of "C30", 0.2 thick, on the points.
SurfaceRequest Shell(std::initializer_list<int> fields) {
    SurfaceRequest rq = On(fields);
    rq.ElementType = QStringLiteral("QU-SHELL");
    rq.Material = QStringLiteral("C30");
    rq.MaterialIndex = 1;
    // Thickness is text with a decimal comma, and the register keeps it in that form: the tests
    // read "0,2" back from the entry's second cell.
    rq.Thickness = QStringLiteral("0,2");
    return rq;
}

} // namespace

TEST(SurfaceAdd, QuadrangleOnPointsMakesItsSidesAndJoinsTheGroup) {
    EntryFixture f;
    const int p1 = f.b.Point(0, 0), p2 = f.b.Point(2, 0), p3 = f.b.Point(2, 1), p4 = f.b.Point(0, 1);
    const SurfaceResult r = AddSurface(f.store, f.nb, On({p1, p2, p3, p4}));
    ASSERT_EQ(r.Outcome, SurfaceOutcome::Made);
    const ModelObject& s = f.Obj(r.Surface);
    EXPECT_EQ(s.Kind, KindSurface);
    EXPECT_EQ((std::array{s.Ref(1, 1), s.Ref(1, 2), s.Ref(1, 3), s.Ref(1, 4)}), (std::array{p1, p2, p3, p4}));
    EXPECT_EQ(s.Len(2), 4);
    EXPECT_EQ(s.Ref(3, 1), r.Surface);
    // Group 0 stays beside the typed group, which is the first in this store and so gets number 1.
    // The sides and corners must join it as well, as the loop checks.
    EXPECT_EQ(s.Groups, (SetofByte{0, 1}));
    for (int k = 1; k <= 4; ++k) {
        const ModelObject& side = f.Obj(s.Ref(2, k));
        EXPECT_EQ(side.Kind, KindLine);
        EXPECT_EQ(side.Len(1), 2);
        EXPECT_TRUE(side.Groups.Contains(1));
        EXPECT_TRUE(f.Obj(s.Ref(1, k)).Groups.Contains(1));
        // Side k joins corners k and k + 1.
        const std::vector<int> ends = LineEnds(f.store, s.Ref(2, k));
        // The modulo closes the ring: side 4 joins corner 4 to 4 % 4 + 1 = 1. Either direction
        // passes, since a side may be stored drawn the other way.
        const int a = s.Ref(1, k), b = s.Ref(1, k % 4 + 1);
        EXPECT_TRUE((ends.front() == a && ends.back() == b) || (ends.front() == b && ends.back() == a)) << k;
    }
    // The same add again finds the surface.
    const int count = f.store.Header.N;
    const SurfaceResult again = AddSurface(f.store, f.nb, On({p1, p2, p3, p4}));
    EXPECT_EQ(again.Outcome, SurfaceOutcome::Found);
    EXPECT_EQ(again.Surface, r.Surface);
    EXPECT_EQ(f.store.Header.N, count);
}

TEST(SurfaceAdd, TriangleOnLinesAndACollinearPairAsOneSide) {
    EntryFixture f;
    const int a = f.b.Point(0, 0), b = f.b.Point(4, 0), c = f.b.Point(0, 3), m = f.b.Point(2, 0);
    const int l1 = f.b.Line({a, m}), l2 = f.b.Line({m, b}), l3 = f.b.Line({b, c}), l4 = f.b.Line({c, a});
    SurfaceRequest rq = On({l1, l3, l4}, true);
    // Inner[0] holds further lines of the first side, so side 1 runs from a over m to b as l1 and
    // l2 together. It becomes one multiline of 3 points and 2 parts, and m does not turn up among
    // the surface's three corners.
    rq.Inner[0] = {l2};
    const SurfaceResult r = AddSurface(f.store, f.nb, rq);
    ASSERT_EQ(r.Outcome, SurfaceOutcome::Made);
    const ModelObject& s = f.Obj(r.Surface);
    const int side = s.Ref(2, 1);
    EXPECT_EQ(f.Obj(side).Len(1), 3);
    EXPECT_EQ(f.Obj(side).Len(2), 2);
    EXPECT_EQ((std::array{s.Ref(1, 1), s.Ref(1, 2), s.Ref(1, 3)}), (std::array{a, b, c}));
    // The two lines again give the same multiline side.
    const int count = f.store.Header.N;
    // The lines are given in the opposite order on purpose: the existing multiline has to be
    // recognised by its parts, not by their sequence. The unchanged count shows that no second one
    // was made.
    EXPECT_EQ(TworzMultilinieLinie(f.store, {l2, l1}, 4), side);
    EXPECT_EQ(f.store.Header.N, count);
    // Lines that do not close give message 9 and nothing.
    const int d = f.b.Point(9, 9), e = f.b.Point(9, 8);
    const int far = f.b.Line({d, e});
    f.store.Undo.Take(f.store, 0);
    const StoreState before = StateOf(f.store);
    EXPECT_EQ(AddSurface(f.store, f.nb, On({l1, l3, far}, true)).Outcome, SurfaceOutcome::Refused);
    EXPECT_EQ(f.messages.texts.back(), "Błąd we wprowadzonych danych !!!");
    EXPECT_EQ(StateOf(f.store), before);
}

TEST(SurfaceAdd, RefusalsAsATable) {
    struct Case {
        const char* name;
        SurfaceRequest rq;
    };
    EntryFixture f;
    const int p1 = f.b.Point(0, 0), p2 = f.b.Point(1, 0), p3 = f.b.Point(1, 1);
    const int line = f.b.Line({p1, p2});
    const Case cases[] = {
        {"corner above the count", On({p1, p2, p3, 99})},
        {"a line among the points", On({p1, p2, line})},
        {"a point among the lines", On({line, p1, p2}, true)},
    };
    // Each case is copied because the table is const and the group has to be changed. The state is
    // read anew for each one, so a refusal is compared with the store just before its own add.
    for (Case c : cases) {
        c.rq.Group = QStringLiteral("ALL"); // a new group would stay, as it does after any refusal
        const StoreState before = StateOf(f.store);
        EXPECT_EQ(AddSurface(f.store, f.nb, c.rq).Outcome, SurfaceOutcome::Refused) << c.name;
        EXPECT_EQ(f.messages.texts.back(), "Błąd we wprowadzonych danych !!!") << c.name;
        EXPECT_EQ(StateOf(f.store), before) << c.name;
    }
}

TEST(SurfaceAdd, SameThicknessTwiceAsksAndOkKeepsOneEntry) {
    EntryFixture f;
    Concrete(f.store);
    const int p1 = f.b.Point(0, 0), p2 = f.b.Point(2, 0), p3 = f.b.Point(2, 2), p4 = f.b.Point(0, 2),
              p5 = f.b.Point(4, 0), p6 = f.b.Point(4, 2);
    SurfaceRequest rq = Shell({p1, p2, p3, p4});
    const SurfaceResult first = AddSurface(f.store, f.nb, rq);
    // Entry 1 is the material, so the thickness becomes entry 2 and is named "t1" by the add. The
    // surface refers to both by number: Material is 1 and Section is 2.
    ASSERT_EQ(f.store.Register.Count, 2);
    EXPECT_EQ(f.store.Register.Entry(2).Cells[0], "t1");
    EXPECT_EQ(f.store.Register.Entry(2).Cells[1], "0,2");
    const ModelObject& s = f.Obj(first.Surface);
    EXPECT_EQ(s.ElementType, 6);
    EXPECT_EQ(s.Material, 1);
    EXPECT_EQ(s.Section, 2);
    EXPECT_EQ(s.Registers, (SetofByte{0, 1}));
    f.Answer({mrOk});
    // The second plate lies to the right of the first and shares its side between p2 and p3. Its
    // thickness is the same, so after OK both plates point to entry 2 and the register does not
    // grow.
    rq.Fields = {p2, p5, p6, p3};
    const SurfaceResult second = AddSurface(f.store, f.nb, rq);
    EXPECT_TRUE(f.messages.texts.back().startsWith("Parametr się powtarza"));
    EXPECT_EQ(f.store.Register.Count, 2);
    EXPECT_EQ(f.Obj(second.Surface).Section, 2);
}

// Applying the window to a surface it edits replaces its thickness with a
// new entry: the replaced one goes once nothing uses it, while entries the
// user typed and has not attached stay.
TEST(SurfaceAdd, AnEditClearsAwayOnlyWhatItReplaced) {
    EntryFixture f;
    Concrete(f.store);
    const int p1 = f.b.Point(0, 0), p2 = f.b.Point(2, 0), p3 = f.b.Point(2, 2), p4 = f.b.Point(0, 2);
    SurfaceRequest rq = Shell({p1, p2, p3, p4});
    const SurfaceResult made = AddSurface(f.store, f.nb, rq);
    ASSERT_EQ(f.store.Register.Entry(2).Cells[0], "t1");
    // Adds a material and a thickness that no surface uses. The register now reads C30, t1, C25,
    // t9, with the plate on entries 1 and 2.
    for (const char* name : {"C25", "t9"}) {
        RegisterEntry& e = f.store.Register.Entry(++f.store.Register.Count);
        e.Group = name[0] == 'C' ? 1 : 2;
        e.Kind = 1;
        e.Cells[0] = QString::fromLatin1(name);
        e.Cells[1] = QStringLiteral("0,5");
    }
    rq.EditedSurface = made.Surface;
    rq.Thickness = QStringLiteral("0,25");
    ASSERT_EQ(AddSurface(f.store, f.nb, rq).Outcome, SurfaceOutcome::Found);
    QStringList names;
    for (int n = 1; n <= f.store.Register.Count; ++n)
        names << f.store.Register.Entry(n).Cells[0];
    // The old "t1" is gone and the entries after it have moved up, while C25 and t9 stay although
    // unused. The new thickness is called "t2", not "t1" again and not a name after "t9". Entry
    // numbers shift in this way, so the next check goes through the surface's Section instead of a
    // fixed number.
    EXPECT_EQ(names, (QStringList{"C30", "C25", "t9", "t2"}));
    EXPECT_EQ(f.store.Register.Entry(f.Obj(made.Surface).Section).Cells[1], "0,25");
}

TEST(SurfaceAdd, SideCrossingALineStaysOneObject) {
    EntryFixture f;
    const int a = f.b.Point(1, -1), b = f.b.Point(1, 1);
    f.b.Line({a, b}); // across the bottom side
    const int p1 = f.b.Point(0, 0), p2 = f.b.Point(2, 0), p3 = f.b.Point(2, 2), p4 = f.b.Point(0, 2);
    // The bottom side from (0,0) to (2,0) meets the line x = 1 at (1,0), and the add asks about
    // it. After Yes the side gets a middle point there; its position is calculated, so it is
    // compared with a tolerance.
    f.Answer({mrYes});
    const SurfaceResult r = AddSurface(f.store, f.nb, On({p1, p2, p3, p4}));
    ASSERT_EQ(r.Outcome, SurfaceOutcome::Made);
    const ModelObject& bottom = f.Obj(f.Obj(r.Surface).Ref(2, 1));
    EXPECT_EQ(bottom.Kind, KindLine);
    EXPECT_EQ(bottom.Len(2), 2); // one object of two parts through the crossing
    EXPECT_NEAR(f.At(bottom.Ref(1, 2)).X, 1, 1e-6);
}

TEST(SurfaceAdd, CancelLeavesTheModelAsItWas) {
    EntryFixture f;
    const int a = f.b.Point(1, -1), b = f.b.Point(1, 1);
    f.b.Line({a, b});
    const int p1 = f.b.Point(0, 0), p2 = f.b.Point(2, 0), p3 = f.b.Point(2, 2), p4 = f.b.Point(0, 2);
    f.store.Undo.Take(f.store, 0);
    const StoreState before = StateOf(f.store);
    // Same layout as in the crossing test, but the question is answered with Cancel. Sides or
    // points made before the question must not remain, and the undo data must match too as far as
    // the state covers it.
    f.Answer({mrCancel});
    EXPECT_EQ(AddSurface(f.store, f.nb, On({p1, p2, p3, p4})).Outcome, SurfaceOutcome::Cancelled);
    EXPECT_EQ(StateOf(f.store), before);
}

TEST(SurfaceCentre, RanksOfTheOppositeSides) {
    // A trapezoid whose bottom side bends through (1, -1): the pair 1-3 (a
    // multiline, rank 2) outranks the straight pair 2-4 (rank 1), so the
    // centre lies between the centres of sides 1 and 3.
    EntryFixture f;
    const int p1 = f.b.Point(0, 0), p2 = f.b.Point(4, 0), p3 = f.b.Point(3, 2), p4 = f.b.Point(1, 2);
    const int m1 = f.b.Point(1, -1);
    const int a = f.b.Line({p1, m1}), b = f.b.Line({m1, p2});
    const int side1 = TworzMultilinieLinie(f.store, {a, b}, 1);
    const int side2 = f.b.Line({p2, p3}), side3 = f.b.Line({p3, p4}), side4 = f.b.Line({p4, p1});
    // The centres of the sides have to be in place before SurfaceCentre is called, as the expected
    // values are read from the same side objects through At.
    SrodkiObjektow(f.store, f.nb);
    const int s = f.b.Surface({p1, p2, p3, p4}, {side1, side2, side3, side4});
    const TPoint3D centre = SurfaceCentre(f.store, s);
    EXPECT_EQ(centre, (f.At(side1) + f.At(side3)) * 0.5);
    // Guards the check above: if both pairs had the same middle, the test could not tell which one
    // was taken. Sides 2 and 4 have their midpoints at (3.5,1) and (0.5,1), which gives (2,1).
    EXPECT_NE(centre, (f.At(side2) + f.At(side4)) * 0.5);
    // Straight sides all round: the pair 2-4 is taken on a tie.
    const int q = f.b.Surface({p1, p2, p3, p4}, {a, side2, side3, side4});
    EXPECT_EQ(SurfaceCentre(f.store, q), (f.At(side2) + f.At(side4)) * 0.5);
    // A triangle has no opposite sides to rank, so its centre is the plain mean of the three side
    // centres, the multiline counting as one side.
    const int t = f.b.Surface({p1, p2, p3}, {side1, side2, side4});
    EXPECT_EQ(SurfaceCentre(f.store, t), (f.At(side1) + f.At(side2) + f.At(side4)) / 3.0);
}
