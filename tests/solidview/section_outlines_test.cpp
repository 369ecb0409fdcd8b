// Outlines of the bar sections against closed forms of their areas, their
// side faces against their caps, and the worked values of the section texts.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "solidview/section_outlines.h"

namespace kelta {
namespace {

using K = OutlineKind;

SectionOutline Outline(K kind, std::vector<float> dims) {
    auto o = EvaluateOutline(kind, dims.data(), int(dims.size()));
    EXPECT_TRUE(o.has_value());
    return o.value_or(SectionOutline{});
}

double QuadArea(const SectionOutline& o, const std::array<uint8_t, 4>& q) {
    double a = 0;
    for (int k = 0; k < 4; ++k) {
        const OutlinePoint p = o.Corners[q[size_t(k)]], r = o.Corners[q[size_t((k + 1) % 4)]];
        a += double(p.U) * r.N - double(r.U) * p.N;
    }
    return std::fabs(a) / 2;
}

double CapArea(const SectionOutline& o) {
    double a = 0;
    for (int q = 0; q < o.CapCount; ++q)
        a += QuadArea(o, o.Caps[size_t(q)]);
    return a;
}

// The sixteen-gon: four steps per quarter turn at 0, atan(1/3), 45 and
// 90 - atan(1/3) degrees.
double SixteenGon(double r) {
    const double a = std::atan(1.0 / 3.0), q = std::numbers::pi / 4;
    return r * r / 2 * 4 * (2 * std::sin(a) + 2 * std::sin(q - a));
}

TEST(SectionOutlines, CapAreasMatchTheSectionsClosedForms) {
    const double b = 0.2, h = 0.5, ta = 0.05, tb = 0.04, ts = 0.02;
    const double b1 = 0.2, t1 = 0.08, t2 = 0.07, s = 0.05, b2 = 0.3;
    const double D = 0.5, d = 0.4;
    const double H = 400, S = 180, T = 13.5; // profile fields, mm
    struct Row {
        const char* name;
        K kind;
        std::vector<float> dims;
        double area;
    };
    const Row rows[] = {
        {"rectangle", K::Rectangle, {float(b), float(h)}, b * h},
        {"box",
         K::Box,
         {float(b), float(h), float(ta), float(tb), float(ts)},
         b * h - (b - 2 * ts) * (h - ta - tb)},
        {"flanged",
         K::Flanged,
         {float(b1), float(h), float(t1), float(t2), float(s), float(b2)},
         b1 * t1 + b2 * t2 + s * (h - t1 - t2)},
        {"circle", K::Circle, {float(D)}, SixteenGon(D / 2)},
        {"pipe", K::Pipe, {float(D), float(d)}, SixteenGon(D / 2) * (1 - (d / D) * (d / D))},
        // Flanges 1.5t thick over the full width, a web t thick between them
        // and four root chamfers of size t.
        {"I section", K::ISection, {float(H), float(S), float(T)}, 3 * S * T + T * (H - 3 * T) + 2 * T * T},
        // Flange h wide and t thick with both tips chamfered by t; a root
        // zone from 3t down to 1.3t over 0.5t; a stem from 1.3t to 0.7t over
        // the rest of the depth s.
        {"T section",
         K::TSection,
         {float(H), float(S), float(T)},
         T * (H - T) + 0.5 * T * (3 * T + 1.3 * T) / 2 + (S - 1.5 * T) * (1.3 * T + 0.7 * T) / 2},
        // Ring between the outer sixteen-gon and the inner one of D/2 - g.
        {"tube", K::Tube, {float(H), float(T)}, SixteenGon(H / 2) - SixteenGon(H / 2 - T)},
    };
    for (const Row& r : rows) {
        const SectionOutline o = Outline(r.kind, r.dims);
        EXPECT_NEAR(CapArea(o), r.area, 1e-5 * r.area) << r.name;
    }
}

// The outlines whose shape is told by their corners in walking order: the
// caps must tile the polygon walked round the outline, without gaps or
// overlaps.
TEST(SectionOutlines, CapsTileTheWalkedOutline) {
    struct Row {
        const char* name;
        K kind;
        std::vector<float> dims;
        std::vector<int> walk; // corner numbers C1.. in walking order
    };
    const Row rows[] = {
        {"angle", K::Angle, {60, 40, 6}, {1, 2, 5, 4, 6, 7, 3}},
        {"channel", K::Channel, {200, 75, 11.5f, 8.5f}, {1, 3, 8, 7, 5, 6, 9, 10, 4, 2}},
        {"UPE channel", K::ChannelUpe, {200, 80, 11, 6}, {1, 3, 8, 7, 5, 6, 9, 10, 4, 2}},
        {"Z section", K::ZSection, {160, 70, 9}, {1, 2, 10, 9, 6, 4, 3, 7, 8, 5}},
        {"IPN", K::Ipn, {200, 90, 11.3f}, {1, 13, 15, 9, 10, 16, 14, 3, 4, 8, 7, 12, 11, 5, 6, 2}},
    };
    for (const Row& r : rows) {
        const SectionOutline o = Outline(r.kind, r.dims);
        double a = 0;
        for (size_t k = 0; k < r.walk.size(); ++k) {
            const OutlinePoint p = o.Corners[size_t(r.walk[k] - 1)];
            const OutlinePoint q = o.Corners[size_t(r.walk[(k + 1) % r.walk.size()] - 1)];
            a += double(p.U) * q.N - double(q.U) * p.N;
        }
        EXPECT_NEAR(CapArea(o), std::fabs(a) / 2, 1e-4 * std::fabs(a)) << r.name;
    }
}

// A point lies on a segment of the list (within a small tolerance).
bool Covered(OutlinePoint p, const std::vector<std::pair<OutlinePoint, OutlinePoint>>& segments) {
    for (const auto& [a, b] : segments) {
        const double dx = b.U - a.U, dy = b.N - a.N, l2 = dx * dx + dy * dy;
        if (l2 == 0) continue;
        const double t = ((p.U - a.U) * dx + (p.N - a.N) * dy) / l2;
        if (t < -1e-6 || t > 1 + 1e-6) continue;
        const double ex = a.U + t * dx - p.U, ey = a.N + t * dy - p.N;
        if (std::sqrt(ex * ex + ey * ey) < 1e-5 * std::sqrt(l2) + 1e-7) return true;
    }
    return false;
}

// Every edge of the caps' outline (an edge no two caps share) is swept by a
// side face, and every side face runs along cap edges: the solid is closed.
TEST(SectionOutlines, SideFacesRunAlongTheCapsOutline) {
    struct Row {
        K kind;
        std::vector<float> dims;
    };
    const Row rows[] = {{K::Rectangle, {0.2f, 0.5f}},
                        {K::Box, {0.2f, 0.5f, 0.05f, 0.04f, 0.02f}},
                        {K::Flanged, {0.2f, 0.5f, 0.08f, 0.07f, 0.05f, 0.3f}},
                        {K::Circle, {0.5f}},
                        {K::Pipe, {0.5f, 0.4f}},
                        {K::Angle, {60, 40, 6}},
                        {K::Channel, {200, 75, 11.5f, 8.5f}},
                        {K::ChannelUpe, {200, 80, 11, 6}},
                        {K::TSection, {80, 80, 9}},
                        {K::ZSection, {160, 70, 9}},
                        {K::Ipn, {200, 90, 11.3f}},
                        {K::ISection, {400, 180, 13.5f}},
                        {K::Tube, {100, 10}}};
    for (const Row& r : rows) {
        const SectionOutline o = Outline(r.kind, r.dims);
        std::vector<std::pair<int, int>> edges;
        for (int q = 0; q < o.CapCount; ++q)
            for (int k = 0; k < 4; ++k) {
                const int a = o.Caps[size_t(q)][size_t(k)], b = o.Caps[size_t(q)][size_t((k + 1) % 4)];
                if (a != b) edges.push_back({a, b});
            }
        std::vector<std::pair<OutlinePoint, OutlinePoint>> boundary, all, faces;
        for (const auto& [a, b] : edges) {
            int uses = 0;
            for (const auto& [c, d] : edges)
                uses += (a == c && b == d) || (a == d && b == c);
            all.push_back({o.Corners[size_t(a)], o.Corners[size_t(b)]});
            if (uses == 1) boundary.push_back(all.back());
        }
        for (int f = 0; f < o.FaceCount; ++f)
            faces.push_back({o.Corners[o.Faces[size_t(f)].From], o.Corners[o.Faces[size_t(f)].To]});
        auto along = [](const std::pair<OutlinePoint, OutlinePoint>& s, double t) {
            return OutlinePoint{float(s.first.U + t * (s.second.U - s.first.U)),
                                float(s.first.N + t * (s.second.N - s.first.N))};
        };
        for (const auto& s : boundary)
            for (double t : {0.05, 0.5, 0.95})
                EXPECT_TRUE(Covered(along(s, t), faces)) << int(r.kind);
        for (const auto& s : faces)
            for (double t : {0.05, 0.5, 0.95})
                EXPECT_TRUE(Covered(along(s, t), all)) << int(r.kind);
    }
}

TEST(SectionOutlines, FaceAndCapCountsOfEveryFamily) {
    // Family, text's dimensions, faces, caps.
    struct Row {
        const char* text;
        int faces, caps;
    };
    const Row rows[] = {
        {"Profil  0-0xa = 20 mmxa = 20 mmxg = 3 mm", 7, 3},
        {"Profil  1-0xb = 30 mmxa = 20 mmxg = 3 mm", 7, 3},
        {"Profil  2-0xh = 200 mmxs = 75 mmxt = 11,5 mmxg = 8,5 mmxd0 = ", 10, 5},
        {"Profil  3-0xh = 200 mmxs = 80 mmxt = 11 mmxg = 6 mmxd0 = ", 10, 5},
        {"Profil  4-0xh = 80 mmxs = 80 mmxt = 9 mmxg = 9 mm", 10, 4},
        {"Profil  5-0xh = 160 mmxs = 70 mmxt = 9 mmxg = 9 mm", 10, 5},
        {"Profil  6-0xh = 200 mmxs = 90 mmxt = 11,3 mmxg = 7,5 mm", 16, 7},
        {"Profile 8-0xh = 300 mmxs = 300 mmxt = 19 mmxg = 11 mm", 14, 5},
        {"Profil  11-0xD = 100 mmxg = 10 mm", 32, 16},
        {"Prostokątny 0,2x0,5", 4, 1},
        {"Box        0,2x0,5x0,05x0,05x0,02", 8, 4},
        {"Teowy   0,2x0,5x0,08x0,07x0,05x0,2", 10, 3},
        {"Circle 0,5", 16, 16},
        {"Rurowy 0,5x0,4", 32, 16},
    };
    for (const Row& r : rows) {
        const auto o = OutlineOfSection(QString::fromUtf8(r.text), 0);
        ASSERT_TRUE(o) << r.text;
        EXPECT_EQ(o->FaceCount, r.faces) << r.text;
        EXPECT_EQ(o->CapCount, r.caps) << r.text;
    }
}

// Nothing is drawn for a text that is no definition or an outline that would
// divide by a diameter of 0.
TEST(SectionOutlines, RefusedTexts) {
    for (const char* text :
         {"DEF", "", "Prostokątny 0,2", "Prostokątny 0,2xabc", "Profil  12-0xh = 80 mmxs = 46 mmxt = 5,2 mm",
          "Profil  2-0xh = 200 mmxs = 75 mmxt = 11,5 mmxg = 8,5 mmxd7 = ", "Kwadrat 0,2x0,5", "Rurowy 0x0",
          "Kołowy 0", "Profil  11-0xD = 0 mmxg = 0 mm"})
        EXPECT_FALSE(OutlineOfSection(QString::fromUtf8(text), 2)) << text;
    // The general length unit has no millimetre factor for a profile.
    EXPECT_FALSE(
        OutlineOfSection(QStringLiteral("Profil  7-0xh = 80 mmxs = 46 mmxt = 5,2 mmxg = 3,8 mm"), 3));
}

float Near(float v) {
    return std::round(v * 1e4f) / 1e4f;
}

TEST(SectionOutlines, WorkedValues) {
    // IPE 80 in metres: the first flange face from (0.023, -0.04) to
    // (-0.023, -0.04), the web faces 0.0026 either side of the axis.
    auto ipe = OutlineOfSection(QStringLiteral("Profil  7-0xh = 80 mmxs = 46 mmxt = 5,2 mmxg = 3,8 mm"), 2);
    ASSERT_TRUE(ipe);
    const auto corner = [](const SectionOutline& o, int c) { return o.Corners[size_t(c - 1)]; };
    EXPECT_FLOAT_EQ(ipe->Corners[ipe->Faces[0].From].U, 0.023f);
    EXPECT_FLOAT_EQ(ipe->Corners[ipe->Faces[0].From].N, -0.04f);
    EXPECT_FLOAT_EQ(ipe->Corners[ipe->Faces[0].To].U, -0.023f);
    EXPECT_FLOAT_EQ(ipe->Corners[ipe->Faces[4].From].U, 0.0026f);
    EXPECT_FLOAT_EQ(ipe->Corners[ipe->Faces[5].From].U, -0.0026f);

    // A pair of channels 0,1 apart, in millimetres: flanges inward put the
    // member from -45.05 to -0.05, backs to back from 0.05 to 45.05.
    const QString channel = QStringLiteral("Profil  2-0xh = 200 mmxs = 45 mmxt = 11,5 mmxg = 6 mmx");
    struct Pair {
        const char* suffix;
        float offset, from, to;
    };
    for (const Pair& p : {Pair{"d1 = 0,1", -39.05f, -45.05f, -0.05f}, Pair{"d2 = 0,1", 6.05f, 0.05f, 45.05f},
                          Pair{"d0 = ", 0, -6, 39}}) {
        const auto o = OutlineOfSection(channel + QString::fromLatin1(p.suffix), 0);
        ASSERT_TRUE(o) << p.suffix;
        EXPECT_FLOAT_EQ(o->PairOffset, p.offset) << p.suffix;
        float lo = 1e9f, hi = -1e9f;
        for (int k = 0; k < o->CornerCount; ++k) {
            lo = std::min(lo, o->Corners[size_t(k)].U);
            hi = std::max(hi, o->Corners[size_t(k)].U);
        }
        EXPECT_FLOAT_EQ(Near(lo), p.from) << p.suffix;
        EXPECT_FLOAT_EQ(Near(hi), p.to) << p.suffix;
    }
    // Without the pair suffix the channel is one channel.
    const auto single =
        OutlineOfSection(QStringLiteral("Profil  2-0xh = 200 mmxs = 45 mmxt = 11,5 mmxg = 6 mm"), 0);
    ASSERT_TRUE(single);
    EXPECT_EQ(single->PairOffset, 0);

    // An I section drawn from h, s and t alone is the one with g after them.
    const auto three = OutlineOfSection(QStringLiteral("Profil  7-0xh = 80 mmxs = 46 mmxt = 5,2 mm"), 2);
    ASSERT_TRUE(three);
    for (int k = 0; k < ipe->CornerCount; ++k) {
        EXPECT_EQ(three->Corners[size_t(k)].U, ipe->Corners[size_t(k)].U);
        EXPECT_EQ(three->Corners[size_t(k)].N, ipe->Corners[size_t(k)].N);
    }

    // L20x20x3: the heel at (-6.667, 6.667), the tips at n = -13.333 and u = 13.333.
    const auto angle = OutlineOfSection(QStringLiteral("Profil  0-0xa = 20 mmxa = 20 mmxg = 3 mm"), 0);
    ASSERT_TRUE(angle);
    EXPECT_NEAR(corner(*angle, 1).U, -6.667, 1e-3);
    EXPECT_NEAR(corner(*angle, 1).N, 6.667, 1e-3);
    EXPECT_NEAR(corner(*angle, 2).N, -13.333, 1e-3);
    EXPECT_NEAR(corner(*angle, 3).U, 13.333, 1e-3);

    // A tube of D 100, g 10: outer corners at radius 50, inner at 40, the
    // corner in direction (3, 1) at (47.434, 15.811).
    const auto tube = OutlineOfSection(QStringLiteral("Profil  11-0xD = 100 mmxg = 10 mm"), 0);
    ASSERT_TRUE(tube);
    bool found = false;
    for (int k = 0; k < tube->CornerCount; ++k) {
        const OutlinePoint p = tube->Corners[size_t(k)];
        const double r = std::hypot(p.U, p.N);
        EXPECT_TRUE(std::fabs(r - 50) < 1e-3 || std::fabs(r - 40) < 1e-3) << r;
        found |= std::fabs(p.U - 47.434) < 1e-3 && std::fabs(p.N - 15.811) < 1e-3;
    }
    EXPECT_TRUE(found);

    // The box's inner faces 0,16 apart and 0,2 from the axis; the flanged
    // section's web from -0,17 to +0,18 along the height axis (-n).
    const auto box = OutlineOfSection(QStringLiteral("Skrzynkowy 0,2x0,5x0,05x0,05x0,02"), 2);
    ASSERT_TRUE(box);
    const OutlinePoint e = box->Corners[box->Faces[4].From], g = box->Corners[box->Faces[5].From];
    EXPECT_FLOAT_EQ(g.U - e.U, 0.16f);
    EXPECT_FLOAT_EQ(std::fabs(e.N), 0.2f);
    const auto flanged = OutlineOfSection(QStringLiteral("Teowy   0,2x0,5x0,08x0,07x0,05x0,2"), 2);
    ASSERT_TRUE(flanged);
    const OutlineFace web = flanged->Faces[4];
    EXPECT_FLOAT_EQ(-flanged->Corners[web.From].N, -0.17f);
    EXPECT_FLOAT_EQ(-flanged->Corners[web.To].N, 0.18f);
}

TEST(SectionOutlines, ProfileDimensionsFollowTheLengthUnit) {
    // A 100 mm flange: 100 model units in "mm", 10 in "cm", 0.1 in "m ".
    const QString text = QStringLiteral("Profil  8-0xh = 200 mmxs = 100 mmxt = 10 mmxg = 6 mm");
    for (auto [unit, width] : {std::pair{0, 100.f}, {1, 10.f}, {2, 0.1f}}) {
        const auto o = OutlineOfSection(text, unit);
        ASSERT_TRUE(o);
        EXPECT_FLOAT_EQ(o->Corners[0].U - o->Corners[1].U, width) << unit;
    }
}

} // namespace
} // namespace kelta
