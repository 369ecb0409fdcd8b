// Solids on points and on lines, checked by a checker of their own: every
// edge joins the points the table names, every face holds the table's points
// and lines; the orientation by the test's own determinant; duplicates,
// refusals and the centre.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "core/geometry_vectors.h"
#include "entry/flip.h"
#include "entry/solid_entry.h"
#include "entry/surface_entry.h"
#include "entry_fixture.h"

using namespace kelta;
using namespace kelta::test;

namespace {

// Adds tetrahedra and hexahedra through AddSolid and checks what lands in the store. Points are
// made first in an EntryFixture, since a request carries object numbers; Request packs them, or
// lines drawn between them, and the number that comes back is followed through the solid's own
// lists. CheckTables compares those lists with the edge and face tables, and Handedness works out
// the orientation from the stored corner order. Refused and repeated adds are judged by the
// store's state or object count before and after the call.
SolidRequest Request(bool hexahedron, bool lines, const std::vector<int>& fields) {
    SolidRequest r;
    r.Hexahedron = hexahedron;
    r.OnLines = lines;
    for (size_t k = 0; k < fields.size(); ++k)
        r.Fields[k] = fields[k];
    r.Group = QStringLiteral("Bryly");
    r.ElementType = QStringLiteral("BOD-8w");
    return r;
}

// The eight corners of a cube of side 2, as points of the model.
std::vector<int> CubePoints(EntryFixture& f) {
    std::vector<int> pts;
    // The order matters: four corners round the bottom, then the four above them in the same turn,
    // so corner 5 stands over corner 1. The determinant is then positive: (2,0,0) x (2,2,0) =
    // (0,0,4), times (0,0,2) gives 8.
    for (auto [x, y, z] : std::vector<std::array<float, 3>>{
             {0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {0, 0, 2}, {2, 0, 2}, {2, 2, 2}, {0, 2, 2}})
        pts.push_back(f.b.Point(x, y, z));
    return pts;
}

// The edge and face tables hold for solid s.
void CheckTables(const ModelStore& store, int s) {
    const ModelObject& o = store.Obj(s);
    // List 1 of a solid holds its corners, list 2 its edge lines and list 3 its faces; the corner
    // count alone picks the table. An ASSERT that fails in this helper ends the helper, not the
    // test that called it.
    const bool hexa = o.Len(1) == 8;
    const SolidTables& t = hexa ? HexahedronTables() : TetrahedronTables();
    ASSERT_EQ(o.Len(2), t.Edges);
    ASSERT_EQ(o.Len(3), t.Faces);
    for (int e = 0; e < t.Edges; ++e) {
        // Ends are compared as sets because a line may be stored in either direction. The table
        // counts corners from 1, as Ref does, so its entries go in unchanged, while e counts from
        // 0 and needs the + 1. The check for empty must come before front() and back().
        const std::vector<int> ends = LineEnds(store, o.Ref(2, e + 1));
        ASSERT_FALSE(ends.empty());
        const std::set<int> got{ends.front(), ends.back()};
        const std::set<int> want{o.Ref(1, t.Edge[size_t(e)][0]), o.Ref(1, t.Edge[size_t(e)][1])};
        EXPECT_EQ(got, want) << "edge " << e + 1;
    }
    for (int f = 0; f < t.Faces; ++f) {
        const ModelObject& face = store.Obj(o.Ref(3, f + 1));
        // The tables name places within the solid, so both sides are turned into object numbers
        // first. Sets then ignore which corner a face starts from and which way round it runs.
        std::set<int> points, lines, wantPoints, wantLines;
        for (int k = 1; k <= face.Len(1); ++k)
            points.insert(face.Ref(1, k));
        for (int k = 1; k <= face.Len(2); ++k)
            lines.insert(face.Ref(2, k));
        for (int p : t.FacePoints[size_t(f)])
            wantPoints.insert(o.Ref(1, p));
        for (int l : t.FaceLines[size_t(f)])
            wantLines.insert(o.Ref(2, l));
        EXPECT_EQ(points, wantPoints) << "face " << f + 1;
        EXPECT_EQ(lines, wantLines) << "face " << f + 1;
    }
}

// det(p2 - p1, p3 - p1, pFar - p1) of the stored order.
double Handedness(const ModelStore& store, int s) {
    const ModelObject& o = store.Obj(s);
    auto p = [&](int k) { return store.Obj(o.Ref(1, k)).Point; };
    // Corner 5 of a hexahedron and corner 4 of a tetrahedron lie off the base. The result is
    // positive when that corner is on the side from which p1, p2, p3 turn counter-clockwise, and
    // zero when the four points share a plane.
    const TPoint3D a = p(2) - p(1), b = p(3) - p(1), c = p(o.Len(1) == 8 ? 5 : 4) - p(1);
    return Dot(Cross(a, b), c);
}

std::vector<int> Corners(EntryFixture& f, bool hexa, std::mt19937& gen) {
    std::uniform_real_distribution<float> jitter(-0.2f, 0.2f);
    static const float cube[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                     {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    static const float tet[4][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    std::vector<int> pts;
    const int n = hexa ? 8 : 4;
    // Drawn once per solid, so the whole shape is mirrored in z. Without jitter a hexahedron gives
    // (0,0,9) times (0,0,3) = 27 upright and -27 mirrored, and AddSolid has to bring both to a
    // positive order.
    const bool upsideDown = gen() % 2; // half of them start with the far corners below
    for (int k = 0; k < n; ++k) {
        const float* c = hexa ? cube[k] : tet[k];
        const float z = upsideDown ? -c[2] : c[2];
        pts.push_back(f.b.Point(3 * c[0] + jitter(gen), 3 * c[1] + jitter(gen), 3 * z + jitter(gen)));
    }
    return pts;
}

} // namespace

TEST(SolidAdd, RandomSolidsOnPointsAndLinesKeepTheirTablesThroughFlips) {
    std::mt19937 gen(1109);
    for (int round = 0; round < 12; ++round) {
        // Four kinds take turns, three rounds each: round 0 is a hexahedron on points, 1 a
        // tetrahedron on points, 2 a hexahedron on lines, 3 a tetrahedron on lines. The generator
        // lives outside the loop, so the shapes differ from round to round.
        const bool hexa = round % 2 == 0, lines = round % 4 >= 2;
        EntryFixture f;
        std::vector<int> pts = Corners(f, hexa, gen);
        std::vector<int> fields = pts;
        if (lines) {
            // The edge lines first, in the table's order, some of them drawn backwards.
            const SolidTables& t = hexa ? HexahedronTables() : TetrahedronTables();
            fields.clear();
            for (int e = 0; e < t.Edges; ++e) {
                // The table counts corners from 1 and pts from 0, hence the - 1. Swapped ends make
                // sure the corners are found from shared points, not from the direction of a line.
                int a = pts[size_t(t.Edge[size_t(e)][0] - 1)], b = pts[size_t(t.Edge[size_t(e)][1] - 1)];
                if (gen() % 2) std::swap(a, b);
                fields.push_back(f.b.Line({a, b}));
            }
        }
        const SolidResult r = AddSolid(f.store, f.nb, Request(hexa, lines, fields));
        ASSERT_EQ(r.Outcome, SolidOutcome::Made) << round;
        CheckTables(f.store, r.Solid);
        EXPECT_GT(Handedness(f.store, r.Solid), 0) << round;
        // This has to be a copy: the flips change the stored object itself, and a reference would
        // end up compared with itself. One flip must keep the tables true, and the second must
        // bring the first state back.
        const ModelObject before = f.Obj(r.Solid);
        for (int flips = 0; flips < 2; ++flips) {
            FlipObject(f.store, r.Solid);
            CheckTables(f.store, r.Solid);
        }
        EXPECT_EQ(f.Obj(r.Solid), before) << round;
        EXPECT_TRUE(f.Obj(r.Solid).Groups.Contains(1));
        for (int k = 1; k <= f.Obj(r.Solid).Len(3); ++k)
            EXPECT_TRUE(f.Obj(f.Obj(r.Solid).Ref(3, k)).Groups.Contains(1));
    }
}

TEST(SolidAdd, CubeCentreAndTheDuplicate) {
    EntryFixture f;
    const std::vector<int> pts = CubePoints(f);
    const SolidResult r = AddSolid(f.store, f.nb, Request(true, false, pts));
    ASSERT_EQ(r.Outcome, SolidOutcome::Made);
    // 8 corners, 12 edges, 6 faces and the solid make 27 objects. The same sum after the second
    // add shows that finding the solid leaves no extra edge or face behind.
    EXPECT_EQ(f.store.Header.N, 8 + 12 + 6 + 1);
    EXPECT_EQ(f.Obj(r.Solid).Point, TPoint3D(1, 1, 1));
    EXPECT_EQ(f.Obj(r.Solid).ElementType, 10);
    const SolidResult again = AddSolid(f.store, f.nb, Request(true, false, pts));
    EXPECT_EQ(again.Outcome, SolidOutcome::Found);
    EXPECT_EQ(again.Solid, r.Solid);
    EXPECT_EQ(f.store.Header.N, 8 + 12 + 6 + 1);
}

// A solid's type changed by the window keeps every register entry, the
// material typed and not attached too.
TEST(SolidAdd, ChangingTheTypeKeepsTheRegister) {
    EntryFixture f;
    const std::vector<int> pts = CubePoints(f);
    const SolidResult r = AddSolid(f.store, f.nb, Request(true, false, pts));
    ASSERT_EQ(r.Outcome, SolidOutcome::Made);
    // Raising the count first gives the new entry its number, 1 here. No object refers to it, so a
    // clean-up that dropped whatever is unused would take it, and the last two checks would fail.
    RegisterEntry& e = f.store.Register.Entry(++f.store.Register.Count);
    e.Group = 1;
    e.Kind = 1;
    e.Cells[0] = QStringLiteral("C30");
    SolidRequest edit = Request(true, false, pts);
    edit.EditedSolid = r.Solid;
    ASSERT_EQ(AddSolid(f.store, f.nb, edit).Outcome, SolidOutcome::Found);
    EXPECT_EQ(f.store.Register.Count, 1);
    EXPECT_EQ(f.store.Register.Entry(1).Cells[0], "C30");
}

TEST(SolidAdd, RefusalsAndTheTypeQuestion) {
    EntryFixture f;
    std::vector<int> pts;
    // Gives (0,0,0), (1,0,0), (0,1,0) and (1,1,1): whole-number division makes y, and the last
    // corner is lifted off the plane of the others. They are objects 1 to 4 and the line below is
    // object 5.
    for (int k = 0; k < 4; ++k)
        pts.push_back(f.b.Point(float(k % 2), float(k / 2), float(k == 3)));
    const int line = f.b.Line({pts[0], pts[1]});
    // Five objects, and a hexahedron on points asks for eight.
    EXPECT_EQ(AddSolid(f.store, f.nb, Request(true, false, {1, 2, 3, 4, 5, 1, 2, 3})).Outcome,
              SolidOutcome::Refused);
    EXPECT_EQ(f.messages.texts.back(), "Błędny numer linii we wprowadzonych danych!");
    EXPECT_EQ(AddSolid(f.store, f.nb, Request(false, false, {pts[0], pts[1], pts[2], line})).Outcome,
              SolidOutcome::Refused);
    EXPECT_EQ(f.messages.texts.back(), "Błąd. Podano numer punktu zamiast linii!");
    // No type: Yes changes nothing, No adds the solid without a type.
    SolidRequest untyped = Request(false, false, pts);
    untyped.ElementType = QStringLiteral("BRAK");
    const StoreState before = StateOf(f.store);
    // The answer is set before the call because the question comes up inside it. Yes ends the add
    // with the store untouched, so the same request can go in again with No.
    f.Answer({mrYes});
    EXPECT_EQ(AddSolid(f.store, f.nb, untyped).Outcome, SolidOutcome::AskedForType);
    EXPECT_EQ(f.messages.texts.back(), "Nie podano typu bryły.\rCzy chcesz wybrać typ bryły?");
    EXPECT_EQ(StateOf(f.store), before);
    f.Answer({mrNo});
    const SolidResult r = AddSolid(f.store, f.nb, untyped);
    ASSERT_EQ(r.Outcome, SolidOutcome::Made);
    EXPECT_EQ(f.Obj(r.Solid).ElementType, 0);
}

TEST(SolidAdd, LinesThatDoNotMeetLeaveNoTrace) {
    EntryFixture f;
    std::vector<int> pts;
    for (int k = 0; k < 5; ++k)
        pts.push_back(f.b.Point(float(k), float(k * k % 3), float(k % 2)));
    // Five of these lines are edges of a tetrahedron on pts 0, 1, 2 and 4. The edge between 1 and
    // 2 is missing: the second line runs from 2 to 3 instead, and no other line reaches 3.
    std::vector<int> lines{f.b.Line({pts[0], pts[1]}), f.b.Line({pts[2], pts[3]}), f.b.Line({pts[2], pts[0]}),
                           f.b.Line({pts[0], pts[4]}), f.b.Line({pts[1], pts[4]}), f.b.Line({pts[2], pts[4]})};
    // Taken before the state is read, so whatever the undo step changes in the store is in both
    // states compared.
    f.store.Undo.Take(f.store, 0);
    const StoreState before = StateOf(f.store);
    EXPECT_EQ(AddSolid(f.store, f.nb, Request(false, true, lines)).Outcome, SolidOutcome::Refused);
    EXPECT_EQ(f.messages.texts.back(), "Błąd we wprowadzonych danych !!!");
    EXPECT_EQ(StateOf(f.store), before);
}

TEST(SolidAdd, DegenerateBaseIsRenumberedAndCentreOfCloserSideFaces) {
    EntryFixture f;
    // p1, p2, p3 on one line: renumbered as for a negative side.
    const int a = f.b.Point(0, 0, 0), b = f.b.Point(1, 0, 0), c = f.b.Point(2, 0, 0), d = f.b.Point(0, 1, 1);
    SolidRequest rq = Request(false, false, {a, b, c, d});
    rq.ElementType = QStringLiteral("BRAK");
    f.Answer({mrNo});
    const SolidResult r = AddSolid(f.store, f.nb, rq);
    ASSERT_EQ(r.Outcome, SolidOutcome::Made);
    EXPECT_EQ((std::array{f.Obj(r.Solid).Ref(1, 1), f.Obj(r.Solid).Ref(1, 2), f.Obj(r.Solid).Ref(1, 3)}),
              (std::array{a, c, b}));
    // A flat box whose side faces F3 and F5 are the closest pair.
    EntryFixture g;
    std::vector<int> pts;
    for (auto [x, y, z] : std::vector<std::array<float, 3>>{
             {0, 0, 0}, {4, 0, 0}, {4, 1, 0}, {0, 1, 0}, {0, 0, 3}, {4, 0, 3}, {4, 1, 3}, {0, 1, 3}})
        pts.push_back(g.b.Point(x, y, z));
    // The box measures 4 by 1 by 3, so its closest side faces are those at y = 0 and y = 1. Their
    // centres (2,0,1.5) and (2,1,1.5) have (2,0.5,1.5) halfway between them.
    const SolidResult box = AddSolid(g.store, g.nb, Request(true, false, pts));
    const ModelObject& o = g.Obj(box.Solid);
    EXPECT_EQ(o.Point, (g.At(o.Ref(3, 3)) + g.At(o.Ref(3, 5))) * TPoint3D(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(o.Point, TPoint3D(2, 0.5f, 1.5f));
}
