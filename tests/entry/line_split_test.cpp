// The line splitter: counts of the halves, reused points and halves, arcs,
// the multilines that hold a split line, and its refusals.

#include <gtest/gtest.h>

#include "core/geometry_vectors.h"
#include "entry/line_splitter.h"
#include "entry_fixture.h"

using namespace kelta;
using namespace kelta::test;

TEST(LineSplit, HalvesAndTheirCounts) {
    struct Case {
        int count;
        double rr;
        int first, second;
    };
    // nearest(2.5) is 2: halves go to the even neighbour.
    for (const Case& c : {Case{10, 0.5, 5, 5}, Case{1, 0.3, 1, 1}, Case{5, 0.5, 2, 3}, Case{5, 0.7, 4, 1},
                          Case{32000, 0.25, 8000, 24000}}) {
        EntryFixture f;
        const int a = f.b.Point(0, 0), b = f.b.Point(10, 0);
        const int line = f.b.Line({a, b}, c.count);
        f.store.Obj(line).Selected = 1;
        f.store.Obj(line).Groups = SetofByte{0, 4};
        const LineSplit s = DzielLinie(f.store, f.nb, line, c.rr, true);
        ASSERT_TRUE(s) << c.count << " " << c.rr;
        EXPECT_EQ(f.Obj(s.FirstHalf).Divisions, c.first) << c.count << " " << c.rr;
        EXPECT_EQ(f.Obj(s.SecondHalf).Divisions, c.second) << c.count << " " << c.rr;
        EXPECT_NEAR(f.At(s.Point).X, 10 * c.rr, 1e-5);
        // The split line: a multiline of its halves, deselected, its groups kept.
        const ModelObject& m = f.Obj(line);
        EXPECT_EQ(m.Len(1), 3);
        EXPECT_EQ(m.Len(2), 2);
        EXPECT_EQ(m.Ref(1, 2), s.Point);
        EXPECT_EQ(m.Ref(2, 1), s.FirstHalf);
        EXPECT_EQ(m.Ref(2, 2), s.SecondHalf);
        EXPECT_EQ(m.Selected, 0);
        EXPECT_EQ(f.Obj(s.FirstHalf).Groups, (SetofByte{0, 4}));
        EXPECT_EQ(f.Obj(s.Point).Groups, (SetofByte{0, 4}));
        EXPECT_EQ(f.mesh.runs, 1);
    }
}

TEST(LineSplit, TrussHalvesAreOneElementEach) {
    EntryFixture f;
    const int a = f.b.Point(0, 0), b = f.b.Point(10, 0);
    const int line = f.b.Line({a, b}, 1, 1);
    const LineSplit s = DzielLinie(f.store, f.nb, line, 0.5, false);
    EXPECT_EQ(f.Obj(s.FirstHalf).Divisions, 1);
    EXPECT_EQ(f.Obj(s.SecondHalf).Divisions, 1);
    EXPECT_EQ(f.Obj(s.FirstHalf).ElementType, 1);
    EXPECT_EQ(f.Obj(line).Kind, KindDeleted); // without mulin the line goes
}

TEST(LineSplit, ReusesAPointAndAHalf) {
    EntryFixture f;
    const int a = f.b.Point(0, 0), b = f.b.Point(10, 0), mid = f.b.Point(5.0004f, 0);
    const int half = f.b.Line({mid, a}, 7);
    const int line = f.b.Line({a, b}, 10);
    f.store.Obj(line).Groups = SetofByte{0, 2};
    const int before = f.store.Header.N;
    const LineSplit s = DzielLinie(f.store, f.nb, line, 0.5, true);
    EXPECT_EQ(s.Point, mid);
    EXPECT_EQ(s.FirstHalf, half);
    EXPECT_EQ(f.Obj(half).Groups, (SetofByte{0, 2})); // replaced by the split line's
    EXPECT_EQ(f.Obj(half).Divisions, 7);
    EXPECT_EQ(f.Obj(s.SecondHalf).Divisions, 3); // what is left of 10
    EXPECT_EQ(f.store.Header.N, before + 1);     // only the second half is new
}

TEST(LineSplit, MultilinesHoldingTheLineTakeThePointAndBothHalves) {
    EntryFixture f;
    const int p1 = f.b.Point(0, 0), p2 = f.b.Point(4, 0), p3 = f.b.Point(4, 4);
    const int l1 = f.b.Line({p1, p2}, 4), l2 = f.b.Line({p2, p3}, 4);
    const int forwards = f.b.Multiline({l1, l2});
    f.b.SetList(forwards, 1, {p1, p2, p3});
    const int backwards = f.b.Multiline({l2, l1});
    f.b.SetList(backwards, 1, {p3, p2, p1});
    const LineSplit s = DzielLinie(f.store, f.nb, l1, 0.25, true);
    ASSERT_TRUE(s);
    const ModelObject& fw = f.Obj(forwards);
    EXPECT_EQ(fw.Len(1), 4);
    EXPECT_EQ(fw.Len(2), 3);
    EXPECT_EQ((std::array{fw.Ref(1, 1), fw.Ref(1, 2), fw.Ref(1, 3), fw.Ref(1, 4)}),
              (std::array{p1, s.Point, p2, p3}));
    EXPECT_EQ((std::array{fw.Ref(2, 1), fw.Ref(2, 2), fw.Ref(2, 3)}), (std::array{s.FirstHalf, s.SecondHalf, l2}));
    // Running through the line from its end: the halves the other way round.
    const ModelObject& bw = f.Obj(backwards);
    EXPECT_EQ((std::array{bw.Ref(1, 1), bw.Ref(1, 2), bw.Ref(1, 3), bw.Ref(1, 4)}),
              (std::array{p3, p2, s.Point, p1}));
    EXPECT_EQ((std::array{bw.Ref(2, 1), bw.Ref(2, 2), bw.Ref(2, 3)}), (std::array{l2, s.SecondHalf, s.FirstHalf}));
}

TEST(LineSplit, FullHoldingMultilineRefusesBeforeAnythingChanges) {
    EntryFixture f;
    std::vector<int> points, lines;
    for (int k = 0; k <= 24; ++k)
        points.push_back(f.b.Point(float(k), 0));
    for (int k = 0; k < 24; ++k)
        lines.push_back(f.b.Line({points[size_t(k)], points[size_t(k) + 1]}, 2));
    const int m = f.b.Multiline({});
    for (int k = 0; k < 24; ++k)
        f.store.Obj(m).Ref(2, k + 1) = lines[size_t(k)];
    f.store.Obj(m).Len(2) = 24;
    for (int k = 0; k <= 24; ++k)
        f.store.Obj(m).Ref(1, k + 1) = points[size_t(k)];
    f.store.Obj(m).Len(1) = 25;
    const StoreState before = StateOf(f.store);
    SplitRefusal why;
    EXPECT_FALSE(DzielLinie(f.store, f.nb, lines[3], 0.5, true, {}, &why));
    EXPECT_EQ(why, SplitRefusal::NoRoom);
    EXPECT_EQ(f.messages.texts.back(), "Błąd rozmiaru. Wprowadź mniejszy obiekt lub spróbuj inaczej!");
    EXPECT_EQ(StateOf(f.store), before);
    EXPECT_EQ(f.mesh.runs, 0);
}

TEST(LineSplit, RefusalsChangeNothing) {
    struct Case {
        double rr;
        SplitRefusal why;
        const char* message;
    };
    for (const Case& c : {Case{0.0005, SplitRefusal::TooDense, "Podział jest zbyt gęsty. Podział pominięto"},
                          Case{0.9996, SplitRefusal::TooDense, "Podział jest zbyt gęsty. Podział pominięto"},
                          Case{0, SplitRefusal::Fraction, "Błąd konwersji współczynnika podziału!"},
                          Case{1.5, SplitRefusal::Fraction, "Błąd konwersji współczynnika podziału!"}}) {
        EntryFixture f;
        const int a = f.b.Point(0, 0), b = f.b.Point(1, 0);
        const int line = f.b.Line({a, b}, 4);
        const StoreState before = StateOf(f.store);
        SplitRefusal why;
        EXPECT_FALSE(DzielLinie(f.store, f.nb, line, c.rr, true, {}, &why)) << c.rr;
        EXPECT_EQ(why, c.why) << c.rr;
        EXPECT_EQ(f.messages.texts.back(), QString::fromUtf8(c.message));
        EXPECT_EQ(StateOf(f.store), before);
    }
}

TEST(LineSplit, OtherSelectedLinesStayWhole) {
    EntryFixture f;
    const int a = f.b.Point(0, 0), b = f.b.Point(2, 0), c = f.b.Point(0, 1), d = f.b.Point(2, 1);
    const int earlier = f.b.Line({c, d}, 2);
    const int line = f.b.Line({a, b}, 2);
    f.store.Obj(earlier).Selected = 1;
    f.store.Obj(line).Selected = 1;
    ASSERT_TRUE(DzielLinie(f.store, f.nb, line, 0.5, true));
    EXPECT_EQ(f.Obj(earlier).Len(2), 1);
    EXPECT_EQ(f.Obj(earlier).Selected, 1);
}

TEST(LineSplit, ArcHalvesAreArcsOnTheSameCircle) {
    EntryFixture f;
    const int s = f.b.Point(2, 0), e = f.b.Point(0, 2), c = f.b.Point(0, 0);
    const int arc = f.b.Line({s, e, c}, 12);
    const LineSplit cut = DzielLinie(f.store, f.nb, arc, 1.0 / 3, true);
    ASSERT_TRUE(cut);
    const TPoint3D p = f.At(cut.Point);
    EXPECT_NEAR(OdlRec(p, TPoint3D()), 2.0, 1e-5);
    // A third of a quarter turn: 30 degrees.
    EXPECT_NEAR(std::atan2(p.Y, p.X) * 180 / M_PI, 30.0, 1e-3);
    for (int h : {cut.FirstHalf, cut.SecondHalf}) {
        EXPECT_EQ(f.Obj(h).Len(1), 3);
        EXPECT_EQ(f.Obj(h).Ref(1, 3), c);
        EXPECT_NEAR(OdlRec(f.At(h), TPoint3D()), 2.0, 1e-3);
    }
    EXPECT_EQ(f.Obj(cut.FirstHalf).Divisions, 4);
    EXPECT_EQ(f.Obj(cut.SecondHalf).Divisions, 8);
}
