#include <gtest/gtest.h>

#include "core/geometry_lines.h"
#include "core/geometry_vectors.h"
#include "core/model_records.h"

using namespace kelta;

namespace {

void ExpectNear(const TPoint3D& a, const TPoint3D& b, float tol = 1e-5f) {
    EXPECT_NEAR(a.X, b.X, tol);
    EXPECT_NEAR(a.Y, b.Y, tol);
    EXPECT_NEAR(a.Z, b.Z, tol);
}

ModelSettings Settings() {
    ModelSettings s;
    s.SetMergePrecision(0.001f);
    return s;
}

} // namespace

TEST(GeometryLines, DirectionAndLength) {
    TPoint3D abc;
    EXPECT_FLOAT_EQ(Prosta({1, 1, 1}, {1, 4, 5}, abc), 5);
    ExpectNear(abc, {0, 0.6f, 0.8f});
    EXPECT_FLOAT_EQ(Prosta({1, 1, 1}, {1, 1, 1}, abc), 0);
    EXPECT_EQ(abc, TPoint3D());
}

TEST(GeometryLines, ProjectionOnLine) {
    const ModelSettings st = Settings();
    struct Case {
        TPoint3D r;
        TPoint3D foot;
        float offset, dist;
    };
    const Case cases[] = {{{5, 3, 0}, {5, 0, 0}, 5, 3},
                          {{-2, 1, 0}, {-2, 0, 0}, -2, 1},
                          {{12, 0, 0}, {12, 0, 0}, 12, 0},
                          {{0, 0, 0}, {0, 0, 0}, 0, 0}};
    for (const Case& c : cases) {
        float x, y, z, off;
        const float d = Rzut_Punktu_na_Prosta(st, {0, 0, 0}, {10, 0, 0}, c.r, x, y, z, off);
        ExpectNear({x, y, z}, c.foot);
        EXPECT_NEAR(off, c.offset, 1e-5);
        EXPECT_NEAR(d, c.dist, 1e-5);
    }
    // a degenerate line: the foot is P1
    float x, y, z, off;
    const float d = Rzut_Punktu_na_Prosta(st, {1, 1, 1}, {1, 1, 1}, {4, 5, 1}, x, y, z, off);
    ExpectNear({x, y, z}, {1, 1, 1});
    EXPECT_FLOAT_EQ(d, 5);
}

TEST(GeometryLines, PerpendicularAndPlane) {
    TPoint3D abc;
    Wektor_Prostopadly_do_Prostej({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, abc);
    ExpectNear(abc, {0, 1, 0});
    Wektor_Prostopadly_do_Prostej({0, 0, 0}, {1, 0, 0}, {5, -2, 0}, abc);
    ExpectNear(abc, {0, -1, 0});
    Wektor_Prostopadly_do_Prostej({0, 0, 0}, {1, 0, 0}, {3, 0, 0}, abc);
    EXPECT_EQ(abc, TPoint3D());

    float D = 7;
    Plaszczyzna({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, abc, D);
    ExpectNear(abc, {0, 0, 1});
    EXPECT_EQ(D, 0);
    Plaszczyzna({0, 0, 0}, {1, 1, 1}, {2, 2, 2}, abc, D);
    EXPECT_EQ(abc, TPoint3D());
    EXPECT_EQ(D, 0);
    Plaszczyzna({0, 0, 2}, {1, 0, 2}, {0, 1, 2}, abc, D);
    EXPECT_FLOAT_EQ(D, -2);
}

TEST(GeometryLines, ProjectionOnPlaneAndLineThroughPlane) {
    const ModelSettings st = Settings();
    float dist;
    ExpectNear(Rzut_Punktu_na_Plaszczyzne(st, {0, 0, 1}, -2, {3, 4, 7}, dist), {3, 4, 2});
    EXPECT_FLOAT_EQ(dist, 5);
    ExpectNear(Rzut_Punktu_na_Plaszczyzne(st, {0, 0, 0}, 0, {3, 4, 7}, dist), {3, 4, 7});
    EXPECT_EQ(dist, 0);

    TPoint3D p(9, 9, 9);
    EXPECT_TRUE(Przeciecie_Prostej_z_Plaszczyzna({0, 0, 1}, {0, 0, 2}, {0, 0, 1}, 0, p));
    ExpectNear(p, {0, 0, 0});
    p = {9, 9, 9};
    EXPECT_FALSE(Przeciecie_Prostej_z_Plaszczyzna({0, 0, 1}, {5, 0, 1}, {0, 0, 1}, 0, p));
    EXPECT_EQ(p, TPoint3D(9, 9, 9));
    // nearly parallel: a far point, but one within the range of the numbers
    EXPECT_TRUE(Przeciecie_Prostej_z_Plaszczyzna({0, 0, 1}, {1, 0, 0.999f}, {0, 0, 1}, 0, p));
}

TEST(GeometryLines, CrossingOfLinesAndSegments) {
    const ModelSettings st = Settings();
    TPoint3D w;
    for (bool klucz : {false, true}) {
        EXPECT_TRUE(
            Przeciecie_Prostych_3D_w_przedziale(st, {0, 0, 0}, {2, 0, 0}, {1, -1, 0}, {1, 1, 0}, klucz, w));
        ExpectNear(w, {1, 0, 0});
        EXPECT_FALSE(
            Przeciecie_Prostych_3D_w_przedziale(st, {0, 0, 0}, {2, 0, 0}, {1, 0.5f, 0}, {1, 1, 0}, klucz, w));
    }
    // parallel at a distance, skew, and a short line
    EXPECT_FALSE(
        Przeciecie_Prostych_3D_w_przedziale(st, {0, 0, 0}, {2, 0, 0}, {0, 1, 0}, {2, 1, 0}, false, w));
    EXPECT_FALSE(Przeciecie_Prostych_3D(st, {0, 0, 0}, {2, 0, 0}, {1, -1, 1}, {1, 1, 2}, w));
    EXPECT_FALSE(Przeciecie_Prostych_3D(st, {0, 0, 0}, {0.0005f, 0, 0}, {1, -1, 0}, {1, 1, 0}, w));
    // an oblique crossing away from the origin, large coordinates, touching at an end
    EXPECT_TRUE(Przeciecie_Prostych_3D_w_przedziale(st, {100, 200, 5}, {104, 204, 5}, {100, 204, 5},
                                                    {104, 200, 5}, false, w));
    ExpectNear(w, {102, 202, 5}, 1e-4f);
    EXPECT_TRUE(
        Przeciecie_Prostych_3D_w_przedziale(st, {0, 0, 0}, {2, 0, 0}, {2, 0, 0}, {2, 3, 0}, false, w));
    ExpectNear(w, {2, 0, 0});
    // the segment on the other line is crossed beyond P's end: only Klucz accepts it
    EXPECT_TRUE(
        Przeciecie_Prostych_3D_w_przedziale(st, {0, 0, 0}, {2, 0, 0}, {3, -1, 0}, {3, 1, 0}, true, w));
    EXPECT_FALSE(
        Przeciecie_Prostych_3D_w_przedziale(st, {0, 0, 0}, {2, 0, 0}, {3, -1, 0}, {3, 1, 0}, false, w));
}

TEST(GeometryLines, PointInTriangles) {
    const double t = 0.001;
    EXPECT_TRUE(PointInTriangle2D(0, 0, 0, 0, 4, 0, 0, 4, t)); // a corner
    EXPECT_TRUE(PointInTriangle2D(2, 2, 0, 0, 4, 0, 0, 4, t)); // on the long edge
    EXPECT_TRUE(PointInTriangle2D(1, 1, 0, 0, 4, 0, 0, 4, t));
    EXPECT_FALSE(PointInTriangle2D(2.01, 2, 0, 0, 4, 0, 0, 4, t)); // just outside
    EXPECT_FALSE(PointInTriangle2D(1, 0, 0, 0, 1, 0, 2, 0, t));    // collinear corners
    EXPECT_FALSE(PointInTriangle2D(-0.01, 1, 0, 0, 4, 0, 0, 4, t));

    EXPECT_TRUE(PointInTriangle3D({3, 2, 0.2f}, {0, 2, 0}, {4, 2, 0}, {0, 2, 1}, t));
    EXPECT_FALSE(PointInTriangle3D({0.2f, 2, 3}, {0, 2, 0}, {4, 2, 0}, {0, 2, 1}, t));
    // a triangle in the plane X = 5
    EXPECT_TRUE(PointInTriangle3D({5, 1, 1}, {5, 0, 0}, {5, 3, 0}, {5, 0, 3}, t));
}
