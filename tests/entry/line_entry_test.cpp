// The line construction and the line add: the division rule, the shapes,
// the refusals, the type, material and section given to a new line, and the
// edit of a line.

#include <gtest/gtest.h>

#include <cmath>

#include "core/geometry_division.h"
#include "core/geometry_vectors.h"
#include "entry/line_entry.h"
#include "entry_fixture.h"

using namespace kelta;
using namespace kelta::test;

namespace {

LineRequest Between(int a, int b) {
    LineRequest r;
    r.First = a;
    r.Second = b;
    r.Group = QStringLiteral("ALL");
    r.ElementType = QStringLiteral("NONE");
    return r;
}

// A material and a section entry the lists can name.
void MaterialAndSection(ModelStore& s, const QString& rotation = QStringLiteral("0")) {
    s.Register.Count = 2;
    RegisterEntry& m = s.Register.Entry(1);
    m.Group = 1;
    m.Kind = 1;
    m.Cells[0] = QStringLiteral("Stal");
    m.Cells[1] = QStringLiteral("210000000");
    m.Cells[9] = QStringLiteral("3x12");
    RegisterEntry& p = s.Register.Entry(2);
    p.Group = 2;
    p.Kind = 2;
    p.Cells[0] = QStringLiteral("Prz1");
    p.Cells[1] = QStringLiteral("0,01");
    p.Cells[2] = rotation;
    p.Cells[9] = QStringLiteral("Prostokąt : 0,1x0,1");
}

} // namespace

TEST(LineDivision, CountRule) {
    struct Case {
        double L, size;
        int count;
    };
    for (const Case& c : {Case{1.0, 0.2, 5}, Case{1.0, 0.3, 3}, Case{0.05, 0.2, 1}, Case{10000, 0.2, 32000},
                          Case{0.5, 0.2, 2}, Case{1.1, 0.2, 6}})
        EXPECT_EQ(AutomaticDivisions(c.L, c.size), c.count) << c.L << " / " << c.size;

    EntryFixture f;
    f.store.Settings.MaxElementSize = 0.2f;
    const int a = f.b.Point(0, 0), b = f.b.Point(1, 0);
    const int line = f.b.Line({a, b}, 1, 2);
    EXPECT_EQ(LineDivisionCount(f.store, line, {}), 5);
    EXPECT_EQ(LineDivisionCount(f.store, line, {false, true, 7}), 7);
    for (int type : {1, 18, 19, 20}) {
        f.store.Obj(line).ElementType = uint8_t(type);
        EXPECT_EQ(LineDivisionCount(f.store, line, {}), 1) << type;
        EXPECT_EQ(LineDivisionCount(f.store, line, {false, true, 7}), 1) << type;
    }
}

TEST(LineAdd, StraightLineWithTypeAndCount) {
    EntryFixture f;
    f.store.Settings.MaxElementSize = 0.2f;
    const int a = f.b.Point(0, 0), b = f.b.Point(1, 0);
    LineRequest rq = Between(a, b);
    rq.Group = QStringLiteral("Belki");
    const LineResult r = AddLine(f.store, f.nb, rq);
    ASSERT_EQ(r.Outcome, LineOutcome::Made);
    const ModelObject& l = f.Obj(r.Line);
    EXPECT_EQ(l.Kind, KindLine);
    EXPECT_EQ(l.Len(1), 2);
    EXPECT_EQ(l.Len(2), 1);
    EXPECT_EQ(l.Ref(2, 1), r.Line);
    EXPECT_EQ(l.Divisions, 5);
    EXPECT_EQ(l.Groups, (SetofByte{0, 1}));
    EXPECT_EQ(l.Point, TPoint3D(0.5f, 0, 0));
    // Its points join the group too.
    EXPECT_TRUE(f.Obj(a).Groups.Contains(1));
    EXPECT_EQ(f.mesh.runs, 1);
    EXPECT_EQ(f.store.Settings.MeshStale, 1);
}

TEST(LineAdd, LineDrawnRightToLeftIsStoredTheOtherWay) {
    EntryFixture f;
    const int a = f.b.Point(0, 0), b = f.b.Point(1, 0);
    f.editor.rightToLeft = true;
    const LineResult r = AddLine(f.store, f.nb, Between(a, b));
    EXPECT_EQ(f.Obj(r.Line).Ref(1, 1), b);
    EXPECT_EQ(f.Obj(r.Line).Ref(1, 2), a);
}

TEST(LineAdd, ExistingLineIsFoundAndMultilineReusesASegment) {
    EntryFixture f;
    const int p1 = f.b.Point(0, 0), p3 = f.b.Point(3, 0), p5 = f.b.Point(1, 1), p7 = f.b.Point(2, 1);
    const int existing = f.b.Line({p7, p5}, 3);
    // The same two points again: the line is found, only its group changes.
    LineRequest again = Between(p5, p7);
    again.Group = QStringLiteral("G");
    const LineResult found = AddLine(f.store, f.nb, again);
    EXPECT_EQ(found.Outcome, LineOutcome::Found);
    EXPECT_EQ(found.Line, existing);
    EXPECT_EQ(f.store.Header.N, 5);
    EXPECT_TRUE(f.Obj(existing).Groups.Contains(1));

    LineRequest multi = Between(p1, p3);
    multi.Inner = {p5, p7};
    const LineResult r = AddLine(f.store, f.nb, multi);
    ASSERT_EQ(r.Outcome, LineOutcome::Made);
    const ModelObject& m = f.Obj(r.Line);
    EXPECT_EQ(m.Len(1), 4);
    EXPECT_EQ(m.Len(2), 3);
    EXPECT_EQ(m.Ref(1, 2), p5);
    EXPECT_EQ(m.Ref(1, 3), p7);
    EXPECT_EQ(m.Ref(2, 2), existing);
    EXPECT_EQ(f.store.Header.N, 8); // the multiline and two new segments
    for (int k : {1, 3}) {
        const ModelObject& seg = f.Obj(m.Ref(2, k));
        EXPECT_EQ(seg.Len(1), 2);
        EXPECT_EQ(seg.Ref(2, 1), m.Ref(2, k));
    }
    // The same end points with a centre make a new arc.
    LineRequest arc = Between(p1, p3);
    arc.Shape.Arc = true;
    const int centre = f.b.Point(1.5f, -2);
    arc.Centre = centre;
    const LineResult made = AddLine(f.store, f.nb, arc);
    EXPECT_EQ(made.Outcome, LineOutcome::Made);
    EXPECT_EQ(f.Obj(made.Line).Len(1), 3);
}

TEST(LineAdd, ArcPointsLieOnTheCircle) {
    EntryFixture f;
    f.store.Settings.MaxElementSize = 0.2f;
    const int s = f.b.Point(2, 0), e = f.b.Point(0, 2), c = f.b.Point(0, 0);
    LineRequest rq = Between(s, e);
    rq.Shape.Arc = true;
    rq.Centre = c;
    const LineResult r = AddLine(f.store, f.nb, rq);
    ASSERT_EQ(r.Outcome, LineOutcome::Made);
    // A quarter circle of radius 2: pi, so 16 parts of about 0.2.
    EXPECT_EQ(f.Obj(r.Line).Divisions, 16);
    int n = 0;
    TPoint3R pts;
    Punkty_Wielolinia_podzial(f.store, r.Line, n, pts);
    ASSERT_EQ(n, 17);
    for (int k = 1; k <= n; ++k)
        EXPECT_NEAR(OdlRec(Pnts3D_Get(pts, k), TPoint3D()), 2.0, 1e-5);
    EXPECT_NEAR(OdlRec(f.Obj(r.Line).Point, TPoint3D()), 2.0, 1e-3);
}

// Every refusal once: its message, and the model as before (a snapshot is
// still taken, of the unchanged model).
TEST(LineAdd, Refusals) {
    struct Case {
        const char* message;
        std::function<void(EntryFixture&, LineRequest&)> setup;
    };
    const Case cases[] = {
        {"Nie ma punktu o tym numerze!", [](EntryFixture&, LineRequest& r) { r.Second = 99; }},
        {"Nie ma punktu o tym numerze!", [](EntryFixture&, LineRequest& r) { r.Second = 3; }}, // a line
        {"Nie ma punktu o tym numerze!", [](EntryFixture&, LineRequest& r) { r.Inner = {3}; }},
        {"Odległość pomiędzy punktami jest mniejsza od wartości mnimalnej!",
         [](EntryFixture&, LineRequest& r) { r.Second = r.First; }},
        {"Błąd w definicji multilinii. Uprość obiekt",
         [](EntryFixture& f, LineRequest& r) {
             for (int k = 0; k < 24; ++k)
                 r.Inner.push_back(f.b.Point(float(k) + 0.5f, 5));
         }},
        {"Błąd w definicji łuku! Sprawdź punkt początkowy i końcowy łuku",
         [](EntryFixture& f, LineRequest& r) {
             r.Shape.Arc = true;
             r.Centre = f.b.Point(0, 3);
         }},
        {"Błąd w definicji łuku! Punkty leżą na jednej linii",
         [](EntryFixture& f, LineRequest& r) {
             r.Shape.Arc = true;
             r.Centre = f.b.Point(5, 1); // exactly between the ends: a half circle
         }},
    };
    for (const Case& c : cases) {
        EntryFixture f;
        const int a = f.b.Point(0, 0), b = f.b.Point(10, 0);
        f.b.Line({a, b});
        const int p = f.b.Point(0, 1), q = f.b.Point(10, 1);
        LineRequest rq = Between(p, q);
        c.setup(f, rq);
        const StoreState before = StateOf(f.store);
        const LineResult r = AddLine(f.store, f.nb, rq);
        EXPECT_EQ(r.Outcome, LineOutcome::Refused) << c.message;
        ASSERT_FALSE(f.messages.texts.isEmpty()) << c.message;
        EXPECT_EQ(f.messages.texts.back(), QString::fromUtf8(c.message));
        EXPECT_EQ(StateOf(f.store), before) << c.message;
    }
}

TEST(LineAdd, TypeMaterialAndSectionOfANewLine) {
    EntryFixture f;
    MaterialAndSection(f.store);
    const int a = f.b.Point(0, 0), b = f.b.Point(0, 3);
    LineRequest rq = Between(a, b);
    rq.ElementType = QStringLiteral("BEAM-3D");
    rq.Material = QStringLiteral("Stal");
    rq.MaterialIndex = 1;
    rq.Section = QStringLiteral("Prz1");
    rq.SectionIndex = 1;
    const LineResult r = AddLine(f.store, f.nb, rq);
    const ModelObject& l = f.Obj(r.Line);
    EXPECT_EQ(l.ElementType, 2);
    EXPECT_EQ(l.Selected, 1);
    // Both indexes are register positions: "3x12" in the material's
    // definition names a catalogue class, not an entry.
    EXPECT_EQ(l.Material, 1);
    EXPECT_EQ(l.Section, 2);
    EXPECT_EQ(l.Registers, (SetofByte{0, 1}));
}

TEST(LineAdd, TurnedSectionIsACopyAndTheUnusedOriginalGoes) {
    EntryFixture f;
    MaterialAndSection(f.store);
    const int a = f.b.Point(0, 0), b = f.b.Point(0, 3);
    LineRequest rq = Between(a, b);
    rq.ElementType = QStringLiteral("BEAM-3D");
    rq.Section = QStringLiteral("Prz1");
    rq.SectionIndex = 1;
    rq.Rotation = 30;
    const LineResult r = AddLine(f.store, f.nb, rq);
    EXPECT_EQ(r.NewSection, "Prz1@30");
    ASSERT_EQ(f.store.Register.Count, 2);
    const RegisterEntry& copy = f.store.Register.Entry(2);
    EXPECT_EQ(copy.Cells[0], "Prz1@30");
    EXPECT_EQ(copy.Cells[2], "30");
    EXPECT_EQ(copy.Cells[1], "0,01");
    EXPECT_EQ(copy.Cells[9], "Prostokąt : 0,1x0,1");
    EXPECT_EQ(f.Obj(r.Line).Section, 2);
    EXPECT_TRUE(f.Obj(r.Line).Registers.Contains(1));

    // Used by a line, the original stays when another rotation is asked for.
    const int c = f.b.Point(4, 0);
    LineRequest second = Between(b, c);
    second.ElementType = QStringLiteral("BEAM-3D");
    second.Section = QStringLiteral("Prz1@30");
    second.SectionIndex = 1;
    second.Rotation = 45;
    const LineResult r2 = AddLine(f.store, f.nb, second);
    EXPECT_EQ(r2.NewSection, "Prz1@45");
    EXPECT_EQ(f.store.Register.Count, 3);
    EXPECT_EQ(f.Obj(r.Line).Section, 2);
}

TEST(LineAdd, FullRegisterRefusesTheTurnedCopyBeforeAnythingIsMade) {
    EntryFixture f;
    MaterialAndSection(f.store);
    for (int n = 3; n <= RegisterSize; ++n) {
        f.store.Register.Entry(n).Group = 3;
        f.store.Register.Entry(n).Kind = 1;
    }
    f.store.Register.Count = RegisterSize;
    const int a = f.b.Point(0, 0), b = f.b.Point(0, 3);
    const StoreState before = StateOf(f.store);
    LineRequest rq = Between(a, b);
    rq.ElementType = QStringLiteral("BEAM-3D");
    rq.Section = QStringLiteral("Prz1");
    rq.SectionIndex = 1;
    rq.Rotation = 30;
    EXPECT_EQ(AddLine(f.store, f.nb, rq).Outcome, LineOutcome::Refused);
    EXPECT_TRUE(f.messages.texts.back().startsWith("Rejestr jest pełny"));
    EXPECT_EQ(StateOf(f.store), before);
}

TEST(LineAdd, EditingWithNoneStripsTypeMaterialAndSection) {
    EntryFixture f;
    MaterialAndSection(f.store);
    f.store.Register.Count = 3;
    f.store.Register.Entry(3).Group = 3; // a load stays
    f.store.Register.Entry(3).Kind = 2;
    const int a = f.b.Point(0, 0), b = f.b.Point(0, 3);
    const int line = f.b.Line({a, b}, 4, 2);
    ModelObject& l = f.store.Obj(line);
    l.Material = 1;
    l.Section = 2;
    l.Registers = SetofByte{0, 1, 2};
    LineRequest rq = Between(a, b);
    rq.EditedLine = line;
    const LineResult r = AddLine(f.store, f.nb, rq);
    EXPECT_TRUE(r.CloseWindow);
    EXPECT_EQ(l.ElementType, 0);
    EXPECT_EQ(l.Material, 0);
    EXPECT_EQ(l.Section, 0);
    EXPECT_EQ(l.Registers, (SetofByte{2}));
}

TEST(LineAdd, EditedArcKeepsTheArcLengthRule) {
    EntryFixture f;
    f.store.Settings.MaxElementSize = 0.2f;
    // A quarter circle of radius 2 is pi long: 16 parts, not the 14 of its chord.
    const int s = f.b.Point(2, 0), e = f.b.Point(0, 2), c = f.b.Point(0, 0);
    const int arc = f.b.Line({s, e, c}, 3, 2);
    LineRequest rq = Between(s, e);
    rq.ElementType = QStringLiteral("BEAM-3D");
    rq.EditedLine = arc;
    AddLine(f.store, f.nb, rq);
    EXPECT_EQ(f.Obj(arc).Divisions, 16);
}
