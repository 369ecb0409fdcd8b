// The division commands: counts set directly and by size, lines split at a
// fraction and into equal parts, and the index that the splitting commands
// search through, which must answer as the plain scans do.

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "core/geometry_vectors.h"
#include "entry/command_scope.h"
#include "entry/line_division.h"
#include "entry/line_index.h"
#include "entry_fixture.h"

using namespace kelta;
using namespace kelta::test;

TEST(DivisionCommands, CountSetDirectlyOnTheLinesTakingPart) {
    EntryFixture f;
    const int a = f.b.Point(0, 0), b = f.b.Point(1, 0), c = f.b.Point(2, 0);
    const int l1 = f.b.Line({a, b}, 3), l2 = f.b.Line({b, c}, 3), l3 = f.b.Line({a, c}, 3);
    f.store.Counters.GroupCount = 1;
    f.store.Register.GroupName(1) = QStringLiteral("Rygle");
    for (int l : {l1, l2})
        f.store.Obj(l).Selected = 1;
    f.store.Obj(l2).Groups.Include(1);
    f.store.Obj(a).Selected = 1;
    // A one-character text names no group; "Rygle" does.
    EXPECT_EQ(PodzialLinii(f.store, f.nb, CommandScope::Of(f.store, "R", 0), 40000), 2);
    EXPECT_EQ(f.Obj(l1).Divisions, 32000);
    EXPECT_EQ(f.Obj(l3).Divisions, 3);
    EXPECT_EQ(PodzialLinii(f.store, f.nb, CommandScope::Of(f.store, "Rygle", 2), 7), 1);
    EXPECT_EQ(f.Obj(l1).Divisions, 32000);
    EXPECT_EQ(f.Obj(l2).Divisions, 7);
    // The filter on points leaves the lines alone.
    EXPECT_EQ(PodzialLinii(f.store, f.nb, CommandScope::Of(f.store, "ALL", 1), 9), 0);
}

TEST(DivisionCommands, CountFromTheElementSize) {
    EntryFixture f;
    f.store.Settings.MaxElementSize = 0.2f;
    const int a = f.b.Point(0, 0), b = f.b.Point(1.05f, 0), c = f.b.Point(2.05f, 0);
    const int l1 = f.b.Line({a, b}, 1, 1), l2 = f.b.Line({b, c}, 9);
    const int m = f.b.Multiline({l1, l2});
    f.store.Obj(m).Divisions = 3;
    const int s = f.b.Point(2, 2), e = f.b.Point(0, 4), centre = f.b.Point(0, 2);
    const int arc = f.b.Line({s, e, centre}, 2);
    for (int l : {l1, m, arc})
        f.store.Obj(l).Selected = 1;
    EXPECT_EQ(PodzialLiniiRozmiar(f.store, f.nb, CommandScope::Of(f.store, "ALL", 0)), 2);
    EXPECT_EQ(f.Obj(l1).Divisions, 5); // nearest(5.25), the size alone deciding
    EXPECT_EQ(f.Obj(m).Divisions, 3);
    EXPECT_EQ(f.Obj(l2).Divisions, 9);
    EXPECT_EQ(f.Obj(arc).Divisions, 16); // a quarter circle of radius 2
}

TEST(DivisionCommands, SplitAtAFraction) {
    EntryFixture f;
    const int a = f.b.Point(0, 0), b = f.b.Point(4, 0), c = f.b.Point(0, 2), d = f.b.Point(4, 2);
    const int l1 = f.b.Line({a, b}, 10), l2 = f.b.Line({c, d}, 10);
    f.store.Obj(l1).Selected = f.store.Obj(l2).Selected = 1;
    const CommandScope all = CommandScope::Of(f.store, "ALL", 2);
    EXPECT_EQ(DzielLinieWybrane(f.store, f.nb, all, "x"), 0);
    EXPECT_EQ(f.messages.texts.back(), "Błąd konwersji współczynnika podziału!");
    EXPECT_EQ(DzielLinieWybrane(f.store, f.nb, all, "1"), 0);
    EXPECT_EQ(f.mesh.runs, 0);
    EXPECT_EQ(DzielLinieWybrane(f.store, f.nb, all, "0,25"), 2);
    EXPECT_EQ(f.mesh.runs, 1);
    for (int l : {l1, l2}) {
        EXPECT_EQ(f.Obj(l).Len(2), 2);
        EXPECT_EQ(f.Obj(l).Selected, 0);
        EXPECT_NEAR(f.At(f.Obj(l).Ref(1, 2)).X, 1, 1e-6);
    }
    EXPECT_EQ(ComplementFraction(f.store, f.nb, "0,3"), "0,7");
    EXPECT_FALSE(ComplementFraction(f.store, f.nb, "1,5"));
}

TEST(DivisionCommands, TooDenseStopsTheRunButKeepsTheMeshOfEarlierSplits) {
    EntryFixture f;
    const int a = f.b.Point(0, 0), b = f.b.Point(4, 0), c = f.b.Point(0, 2), d = f.b.Point(0.001f, 2);
    const int l1 = f.b.Line({a, b}, 10), l2 = f.b.Line({c, d}, 10);
    f.store.Obj(l1).Selected = f.store.Obj(l2).Selected = 1;
    EXPECT_EQ(DzielLinieWybrane(f.store, f.nb, CommandScope::Of(f.store, "ALL", 0), "0,5"), 1);
    EXPECT_EQ(f.messages.texts.back(), "Podział jest zbyt gęsty. Podział pominięto");
    EXPECT_EQ(f.Obj(l1).Len(2), 2);
    EXPECT_EQ(f.mesh.runs, 1);
}

TEST(DivisionCommands, IntoEqualParts) {
    EntryFixture f;
    const int a = f.b.Point(0, 0), b = f.b.Point(8, 0);
    const int line = f.b.Line({a, b}, 8);
    f.store.Obj(line).Selected = 1;
    EXPECT_EQ(DzielLinieNaczesci(f.store, f.nb, 1), 0);
    EXPECT_EQ(DzielLinieNaczesci(f.store, f.nb, 4), 1);
    const ModelObject& m = f.Obj(line);
    ASSERT_EQ(m.Len(2), 4);
    ASSERT_EQ(m.Len(1), 5);
    for (int k = 1; k <= 5; ++k)
        EXPECT_NEAR(f.At(m.Ref(1, k)).X, 2 * (k - 1), 1e-5) << k;
    for (int k = 1; k <= 4; ++k)
        EXPECT_EQ(f.Obj(m.Ref(2, k)).Divisions, 2) << k;
}

TEST(DivisionCommands, PartsFollowTheHalvesEvenWhenOneExistedAlready) {
    // The half from 4 to 8 is a line of the model already: the splitter
    // reuses it instead of appending one, and the cutting goes on with it.
    EntryFixture f;
    const int a = f.b.Point(0, 0), b = f.b.Point(8, 0), c = f.b.Point(4, 0);
    const int existing = f.b.Line({c, b}, 6);
    const int line = f.b.Line({a, b}, 8);
    f.store.Obj(line).Selected = 1;
    ASSERT_EQ(DzielLinieNaczesci(f.store, f.nb, 4), 1);
    const ModelObject& m = f.Obj(line);
    ASSERT_EQ(m.Len(1), 5);
    for (int k = 1; k <= 5; ++k)
        EXPECT_NEAR(f.At(m.Ref(1, k)).X, 2 * (k - 1), 1e-5) << k;
    EXPECT_EQ(f.Obj(existing).Len(2), 2); // cut at 6 as the last part
}

TEST(DivisionCommands, ArcIntoPartsOfEqualArcLength) {
    EntryFixture f;
    // 120 degrees of radius 3 into 5 parts: each R theta / k long.
    const float R = 3;
    const int s = f.b.Point(R, 0), centre = f.b.Point(0, 0);
    const int e = f.b.Point(R * std::cos(2 * M_PI / 3), R * std::sin(2 * M_PI / 3));
    const int arc = f.b.Line({s, e, centre}, 20);
    f.store.Obj(arc).Selected = 1;
    ASSERT_EQ(DzielLinieNaczesci(f.store, f.nb, 5), 1);
    const ModelObject& m = f.Obj(arc);
    ASSERT_EQ(m.Len(1), 6);
    for (int k = 1; k <= 6; ++k) {
        const TPoint3D p = f.At(m.Ref(1, k));
        EXPECT_NEAR(OdlRec(p, TPoint3D()), R, 1e-5) << k;
        EXPECT_NEAR(std::atan2(p.Y, p.X), (k - 1) * (2 * M_PI / 3) / 5, 1e-5) << k;
    }
}

TEST(LineIndex, AnswersAsThePlainScans) {
    EntryFixture f;
    std::mt19937 gen(36);
    std::uniform_int_distribution<int> coord(0, 9);
    std::vector<int> points;
    for (int k = 0; k < 60; ++k)
        points.push_back(f.b.Point(float(coord(gen)), float(coord(gen)), 0.0005f * float(k % 3)));
    std::uniform_int_distribution<int> pick(0, int(points.size()) - 1);
    std::vector<int> lines;
    for (int k = 0; k < 80; ++k) {
        const int p = points[size_t(pick(gen))], q = points[size_t(pick(gen))];
        if (p != q) lines.push_back(f.b.Line({p, q}));
    }
    for (int k = 0; k + 2 < int(lines.size()); k += 3)
        f.b.Multiline({lines[size_t(k)], lines[size_t(k) + 1], lines[size_t(k) + 2]});
    LineIndex index(f.store);
    SplitLookup plain;
    std::uniform_real_distribution<float> u(-0.5f, 9.5f);
    for (int k = 0; k < 300; ++k) {
        const TPoint3D p(std::round(u(gen)), std::round(u(gen)), 0.0004f);
        EXPECT_EQ(index.PointAt(f.store, p), plain.PointAt(f.store, p));
        // A split asks for the two distinct ends of a half.
        const int32_t pair[2] = {points[size_t(pick(gen))], points[size_t(pick(gen))]};
        if (pair[0] == pair[1]) continue;
        EXPECT_EQ(index.LineWithPoints(f.store, pair), plain.LineWithPoints(f.store, pair));
    }
    std::vector<int> a, b;
    for (int l : lines) {
        index.Holders(f.store, l, f.store.Header.N, a);
        plain.Holders(f.store, l, f.store.Header.N, b);
        EXPECT_EQ(a, b);
    }

    // Points added after the index was built, as a copy adds them: enough
    // to make every table grow, scattered off the round coordinates so that
    // some fall on the edges of the index's cells, and some within the
    // merge precision of each other.
    const float t = f.store.Settings.MergePrecision;
    std::uniform_real_distribution<float> anywhere(-3.0f, 3.0f), near(-1.5f, 1.5f);
    std::vector<TPoint3D> placed;
    for (int k = 0; k < 3000; ++k) {
        TPoint3D q(anywhere(gen), anywhere(gen), anywhere(gen));
        if (k % 4 == 3 && !placed.empty())
            q = placed[size_t(k) % placed.size()] + TPoint3D(near(gen) * t, near(gen) * t, near(gen) * t);
        placed.push_back(q);
        const int i = f.store.AddObject(KindPoint);
        f.store.Obj(i).Point = q;
        f.store.Obj(i).Ref(1, 1) = i;
        f.store.Obj(i).Len(1) = 1;
        index.Changed(f.store, i);
    }
    for (int k = 0; k < 2000; ++k) {
        const TPoint3D base = placed[size_t(k) % placed.size()];
        const TPoint3D q = k % 2 ? base : base + TPoint3D(near(gen) * t, near(gen) * t, near(gen) * t);
        EXPECT_EQ(index.PointAt(f.store, q), plain.PointAt(f.store, q)) << k;
    }
}

TEST(LineIndex, MultilinesExtendedBySplitsAreFoundUnderTheirNewPoints) {
    // A multiline of three lines, two of them cut twice through the index:
    // asked for lines on its new points (more than a split asks for), the
    // index answers as the plain scan, and nothing under its old points.
    EntryFixture f;
    const int a = f.b.Point(0, 0), b = f.b.Point(2, 0), c = f.b.Point(4, 0), d = f.b.Point(6, 0);
    const int ab = f.b.Line({a, b}, 4), bc = f.b.Line({b, c}, 4), cd = f.b.Line({c, d}, 4);
    const int m = f.b.Multiline({ab, bc, cd});
    f.b.SetList(m, 1, {a, b, c, d});
    LineIndex index(f.store);
    SplitLookup plain;
    SplitOptions o;
    o.Remesh = false;
    o.Lookup = &index;
    const int32_t before[4] = {a, b, c, d};
    for (int line : {ab, cd}) {
        const LineSplit first = DzielLinie(f.store, f.nb, line, 0.5, true, o);
        ASSERT_TRUE(first);
        ASSERT_TRUE(DzielLinie(f.store, f.nb, first.SecondHalf, 0.5, true, o));
    }
    const ModelObject& mo = f.store.Obj(m);
    ASSERT_EQ(mo.Len(1), 8);
    const std::vector<int32_t> now(mo.Lists[0].begin(), mo.Lists[0].begin() + mo.Len(1));
    EXPECT_EQ(plain.LineWithPoints(f.store, now), m);
    EXPECT_EQ(index.LineWithPoints(f.store, now), m);
    EXPECT_EQ(index.LineWithPoints(f.store, before), 0);
    EXPECT_EQ(plain.LineWithPoints(f.store, before), 0);
    // A half cut again: a multiline of three points, found at once.
    const int32_t half[3] = {mo.Ref(1, 2), mo.Ref(1, 3), b};
    EXPECT_NE(plain.LineWithPoints(f.store, half), 0);
    EXPECT_EQ(index.LineWithPoints(f.store, half), plain.LineWithPoints(f.store, half));
}
