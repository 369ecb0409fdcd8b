// Crossings on entry, checked against a second, plain 2D segment
// intersection: after random lines are added with "Yes to all", every
// crossing is one shared point and every line's parts still add up to it.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <random>

#include "core/geometry_vectors.h"
#include "entry/line_crossings.h"
#include "entry/line_entry.h"
#include "entry_fixture.h"

using namespace kelta;
using namespace kelta::test;

namespace {

struct Segment {
    double ax, ay, bx, by;
    double Length() const { return std::hypot(bx - ax, by - ay); }
};

// The crossing of two segments by Cramer's rule, strictly inside both.
std::optional<std::pair<double, double>> Cross(const Segment& s, const Segment& t) {
    const double rx = s.bx - s.ax, ry = s.by - s.ay, qx = t.bx - t.ax, qy = t.by - t.ay;
    const double den = rx * qy - ry * qx;
    if (std::fabs(den) < 1e-12) return std::nullopt;
    const double u = ((t.ax - s.ax) * qy - (t.ay - s.ay) * qx) / den;
    const double v = ((t.ax - s.ax) * ry - (t.ay - s.ay) * rx) / den;
    if (u <= 0 || u >= 1 || v <= 0 || v >= 1) return std::nullopt;
    return std::pair{s.ax + u * rx, s.ay + u * ry};
}

double DistanceToSegment(const Segment& s, double x, double y) {
    const double rx = s.bx - s.ax, ry = s.by - s.ay;
    const double t = std::clamp(((x - s.ax) * rx + (y - s.ay) * ry) / (rx * rx + ry * ry), 0.0, 1.0);
    return std::hypot(s.ax + t * rx - x, s.ay + t * ry - y);
}

bool IsStraightPart(const ModelObject& o) {
    return o.Kind == KindLine && o.Len(1) == 2 && o.Len(2) == 1;
}

LineRequest Between(int a, int b) {
    LineRequest r;
    r.First = a;
    r.Second = b;
    r.Group = QStringLiteral("ALL");
    r.ElementType = QStringLiteral("NONE");
    return r;
}

} // namespace

TEST(LineCrossings, RandomLinesYesToAllAgreeWithAPlainIntersection) {
    EntryFixture f;
    f.messages.otherwise = mrYesToAll;
    std::mt19937 gen(1035);
    std::uniform_real_distribution<double> u(0, 10);
    std::vector<Segment> segments;
    for (int k = 0; k < 14; ++k) {
        const Segment s{u(gen), u(gen), u(gen), u(gen)};
        if (s.Length() < 1) continue;
        const int a = f.b.Point(float(s.ax), float(s.ay)), b = f.b.Point(float(s.bx), float(s.by));
        const LineResult r = AddLine(f.store, f.nb, Between(a, b));
        ASSERT_EQ(r.Outcome, LineOutcome::Made);
        segments.push_back(s);
    }
    ASSERT_GE(segments.size(), 10u);
    const float t = f.store.Settings.MergePrecision;

    // No two points within the merge precision.
    std::vector<int> points;
    for (int i = 1; i <= f.store.Header.N; ++i)
        if (f.Obj(i).Kind == KindPoint) points.push_back(i);
    for (size_t i = 0; i < points.size(); ++i)
        for (size_t j = i + 1; j < points.size(); ++j)
            EXPECT_GT(OdlRec(f.At(points[i]), f.At(points[j])), t) << points[i] << " " << points[j];

    // The straight parts that lie along a segment.
    auto partsOf = [&](const Segment& s) {
        std::vector<int> parts;
        for (int i = 1; i <= f.store.Header.N; ++i) {
            const ModelObject& o = f.Obj(i);
            if (!IsStraightPart(o)) continue;
            const TPoint3D A = f.At(o.Ref(1, 1)), B = f.At(o.Ref(1, 2));
            if (DistanceToSegment(s, A.X, A.Y) < 1e-3 && DistanceToSegment(s, B.X, B.Y) < 1e-3) parts.push_back(i);
        }
        return parts;
    };
    int crossings = 0;
    for (size_t i = 0; i < segments.size(); ++i) {
        const std::vector<int> parts = partsOf(segments[i]);
        double sum = 0;
        for (int p : parts)
            sum += OdlRec(f.At(f.Obj(p).Ref(1, 1)), f.At(f.Obj(p).Ref(1, 2)));
        EXPECT_NEAR(sum, segments[i].Length(), 1e-3) << "segment " << i;
        for (size_t j = i + 1; j < segments.size(); ++j) {
            const auto x = Cross(segments[i], segments[j]);
            if (!x) continue;
            ++crossings;
            // One point there, an end of a part of each of the two lines.
            int at = 0;
            for (int p : points)
                if (std::hypot(f.At(p).X - x->first, f.At(p).Y - x->second) < 2e-3) at = p;
            ASSERT_NE(at, 0) << "crossing of " << i << " and " << j;
            for (const Segment* s : {&segments[i], &segments[j]}) {
                bool ends = false;
                for (int p : partsOf(*s))
                    ends = ends || f.Obj(p).Ref(1, 1) == at || f.Obj(p).Ref(1, 2) == at;
                EXPECT_TRUE(ends) << "crossing of " << i << " and " << j;
            }
        }
    }
    EXPECT_GE(crossings, 10);
}

TEST(LineCrossings, CrossingNearTheEndOfALongLineIsOfferedByDistance) {
    EntryFixture f;
    // 0.05 m from the end of a 100 m line: a fraction of 0.0005 would never
    // pass a test against the 0.001 m merge precision.
    const int a = f.b.Point(0, 0), b = f.b.Point(100, 0);
    const int existing = f.b.Line({a, b}, 10);
    const int c = f.b.Point(99.95f, -1), d = f.b.Point(99.95f, 1);
    f.Answer({mrYes});
    const LineResult r = AddLine(f.store, f.nb, Between(c, d));
    ASSERT_EQ(f.messages.texts.size(), 1);
    EXPECT_EQ(f.messages.texts[0], QStringLiteral("Linia 6 przecina linię nr %1. Czy je podzielić?").arg(existing));
    EXPECT_EQ(f.Obj(existing).Len(2), 2);
    EXPECT_NEAR(f.At(f.Obj(existing).Ref(1, 2)).X, 99.95f, 1e-4);
    EXPECT_EQ(r.Outcome, LineOutcome::Made);
}

TEST(LineCrossings, CrossingAtAnEndIsNotOffered) {
    EntryFixture f;
    const int a = f.b.Point(0, 0), b = f.b.Point(2, 0), c = f.b.Point(1, 0), d = f.b.Point(1, 2);
    f.b.Line({a, b});
    AddLine(f.store, f.nb, Between(c, d)); // its end c lies on the first line
    EXPECT_TRUE(f.messages.texts.isEmpty());
}

TEST(LineCrossings, PointsOnTheNewLineJoinItsGroup) {
    EntryFixture f;
    const int a = f.b.Point(0, 0), b = f.b.Point(4, 0), on = f.b.Point(1, 0);
    f.Answer({mrYes});
    LineRequest rq = Between(a, b);
    rq.Group = QStringLiteral("Rygle");
    AddLine(f.store, f.nb, rq);
    ASSERT_EQ(f.messages.texts.size(), 1);
    EXPECT_EQ(f.messages.texts[0], QStringLiteral("Linia przechodzi przez punkt nr %1. Czy scalić punkt z linią?").arg(on));
    EXPECT_TRUE(f.Obj(on).Groups.Contains(1));
    // The new line was cut at the point into two straight parts.
    int parts = 0;
    for (int i = 1; i <= f.store.Header.N; ++i)
        if (IsStraightPart(f.Obj(i))) ++parts;
    EXPECT_EQ(parts, 2);
}

TEST(LineCrossings, SurfaceSideStaysOneObject) {
    EntryFixture f;
    const int a = f.b.Point(0, 1), b = f.b.Point(4, 1);
    const int existing = f.b.Line({a, b});
    const int c = f.b.Point(2, 0), d = f.b.Point(2, 2);
    f.Answer({mrYes});
    OfferMemory memory = 0;
    LineConstruction side;
    side.First = c;
    side.Second = d;
    side.SurfaceSide = true;
    const LineBuilt built = OKDodajLinie(f.store, f.nb, side, memory);
    ASSERT_EQ(built.Outcome, LineOutcome::Made);
    ASSERT_NE(built.Line, 0);
    const ModelObject& s = f.Obj(built.Line);
    EXPECT_EQ(s.Kind, KindLine);
    EXPECT_EQ(s.Len(2), 2); // one object of two parts, through the crossing
    EXPECT_EQ(s.Ref(1, 1), c);
    EXPECT_EQ(s.Ref(1, 3), d);
    EXPECT_EQ(s.Ref(1, 2), f.Obj(existing).Ref(1, 2));
    // The lines the add made are the side and its two parts.
    EXPECT_EQ(built.Added.Lines().size(), 3u);
}

TEST(LineCrossings, CancelUndoesTheWholeAdd) {
    EntryFixture f;
    const int a = f.b.Point(0, 1), b = f.b.Point(4, 1), c = f.b.Point(0, 3), d = f.b.Point(4, 3);
    f.b.Line({a, b});
    f.b.Line({c, d});
    const int e = f.b.Point(2, 0), g = f.b.Point(2, 4);
    f.store.Undo.Take(f.store, 0);
    const StoreState before = StateOf(f.store);
    f.Answer({mrYes, mrCancel}); // the first crossing divided, then Cancel
    const LineResult r = AddLine(f.store, f.nb, Between(e, g));
    EXPECT_EQ(r.Outcome, LineOutcome::Cancelled);
    EXPECT_EQ(StateOf(f.store), before);
    EXPECT_FALSE(f.store.Undo.CanRedo());
}

TEST(LineCrossings, LinePiercingAnArcInSpaceDividesBoth) {
    EntryFixture f;
    // A quarter arc in the plane z = 0 and a line along z through its middle.
    const int s = f.b.Point(2, 0), e = f.b.Point(0, 2), c = f.b.Point(0, 0);
    const int arc = f.b.Line({s, e, c}, 8);
    const float r = 2 / std::sqrt(2.0f);
    const int p = f.b.Point(r, r, -1), q = f.b.Point(r, r, 1);
    f.Answer({mrYes});
    AddLine(f.store, f.nb, Between(p, q));
    ASSERT_EQ(f.messages.texts.size(), 1);
    EXPECT_EQ(f.Obj(arc).Len(2), 2);
    const TPoint3D x = f.At(f.Obj(arc).Ref(1, 2));
    EXPECT_NEAR(x.X, r, 1e-4);
    EXPECT_NEAR(x.Y, r, 1e-4);
    EXPECT_NEAR(x.Z, 0, 1e-4);
    // The new line was cut through the same point.
    int through = 0;
    for (int i = 1; i <= f.store.Header.N; ++i)
        if (IsStraightPart(f.Obj(i)) && (f.Obj(i).Ref(1, 1) == f.Obj(arc).Ref(1, 2) ||
                                        f.Obj(i).Ref(1, 2) == f.Obj(arc).Ref(1, 2)))
            ++through;
    EXPECT_EQ(through, 2);
}
