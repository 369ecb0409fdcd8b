#include <gtest/gtest.h>

#include <random>

#include "core/geometry_matrix.h"
#include "core/geometry_vectors.h"
#include "core/model_store.h"

using namespace kelta;

namespace {

void ExpectNear(const TPoint3D& a, const TPoint3D& b, float tol = 1e-5f) {
    EXPECT_NEAR(a.X, b.X, tol);
    EXPECT_NEAR(a.Y, b.Y, tol);
    EXPECT_NEAR(a.Z, b.Z, tol);
}

} // namespace

TEST(GeometryVectors, ScalarsSignThresholdAndSafeLength) {
    EXPECT_EQ(Znak(0), 1);
    EXPECT_EQ(Znak(-0.0001f), -1);
    EXPECT_EQ(Znak(3), 1);
    EXPECT_EQ(Limit(0.0000009f), 0.0f);
    EXPECT_EQ(Limit(0.000001f), 0.000001f);
    EXPECT_EQ(Limit(-0.5f), -0.5f);
    EXPECT_EQ(VectorLengthSafe({0, 0, 0}), 1e-6f);
    EXPECT_EQ(VectorLengthSafe({3, 4, 0}), 5.0f);
    EXPECT_FLOAT_EQ(OdlRec({1, 2, 3}, {4, 6, 3}), 5.0f);
    EXPECT_FLOAT_EQ(OdlRecShort({0, 0}, {3, 4}), 5.0f);
}

TEST(GeometryVectors, NormalizeLeavesZeroVectorAndDivisionByZeroKeepsPoint) {
    TPoint3D z;
    NormalizeVector(z);
    EXPECT_EQ(z, TPoint3D());
    TPoint3D v(0, 3, 4);
    NormalizeVector(v);
    ExpectNear(v, {0, 0.6f, 0.8f});
    EXPECT_EQ(TPoint3D(1, 2, 3) / 0.0, TPoint3D(1, 2, 3));
}

TEST(GeometryVectors, ExtentBoxGrowsWithMarginOnly) {
    ModelStore s;
    s.Settings.SetMergePrecision(0.001f);
    ResetExtent(s.Header);
    IfMinMaxData(s, {1, 2, 3});
    ExpectNear(s.Header.ExtentMin, {0.999f, 1.999f, 2.999f}, 1e-6f);
    ExpectNear(s.Header.ExtentMax, {1.001f, 2.001f, 3.001f}, 1e-6f);
    const ModelHeader before = s.Header;
    IfMinMaxData(s, {1.0005f, 2, 3});
    EXPECT_EQ(s.Header.ExtentMin, before.ExtentMin);
    EXPECT_EQ(s.Header.ExtentMax, before.ExtentMax);
}

TEST(GeometryVectors, InAnyFindsCommonMember) {
    EXPECT_TRUE(InAny(SetofByte{0, 7}, SetofByte{7}));
    EXPECT_TRUE(InAny(SetofByte{255}, SetofByte{3, 255}));
    EXPECT_FALSE(InAny(SetofByte{1, 2}, SetofByte{3}));
    EXPECT_FALSE(InAny(SetofByte{}, SetofByte{}));
}

TEST(GeometryVectors, PointListsGrowByStepsAndZeroNewPoints) {
    TPoint3R l;
    Pnts3D_Create(l);
    EXPECT_EQ(PntsCapacity(l), 256);
    Pnts3D_Add(l, 300, {1, 2, 3});
    EXPECT_EQ(PntsCapacity(l), 512);
    for (int i = 257; i <= 512; ++i) {
        EXPECT_EQ(Pnts3D_Get(l, i), i == 300 ? TPoint3D(1, 2, 3) : TPoint3D()) << i;
    }
    EXPECT_EQ(Pnts3D_Get(l, 300), TPoint3D(1, 2, 3));
    Pnts3D_Add(l, 256, {4, 4, 4});
    EXPECT_EQ(PntsCapacity(l), 512);

    Pnts3D_Free(l);
    Pnts3D_Free(l); // twice is harmless
    EXPECT_EQ(PntsCapacity(l), 0);
    Pnts3D_Add(l, 1, {1, 1, 1}); // no storage: nothing stored
    EXPECT_EQ(PntsCapacity(l), 0);
    EXPECT_EQ(Pnts3D_Get(l, 1), TPoint3D());

    TPoint2R q;
    Pnts2D_Create(q);
    const TPoint2D p = Pnts2D_Add(q, 700, {5, 6});
    EXPECT_EQ(p.X, 5);
    EXPECT_EQ(q.Points.size(), 768u);
    Pnts2D_Free(q);
    EXPECT_EQ(Pnts2D_Add(q, 1, {1, 1}).X, 0);
}

TEST(GeometryVectors, TransposeReversesOnlyTheFirstN) {
    TPoint3R l;
    Pnts3D_Create(l);
    for (int i = 1; i <= 6; ++i)
        Pnts3D_Add(l, i, {float(i), 0, 0});
    TransposeVector(l, 5);
    const float want[] = {5, 4, 3, 2, 1, 6};
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(Pnts3D_Get(l, i).X, want[i - 1]);
}

TEST(GeometryMatrix, RotationProductUsesRowsOneToThree) {
    Matrix R;
    R(1, 2) = 1;
    R(2, 1) = -1;
    R(3, 3) = 1;
    ExpectNear(MRotRec(R, {1, 2, 3}), {2, -1, 3});
}

TEST(GeometryMatrix, DeterminantOfIdentityAndRepeatedRows) {
    Matrix m;
    for (int i = 1; i <= 4; ++i)
        m(i, i) = 1;
    EXPECT_FLOAT_EQ(Determinant(m, 4), 1);
    Matrix r;
    const float rows[4][4] = {{1, 2, 3, 4}, {2, 0, 1, 5}, {1, 2, 3, 4}, {7, 1, 1, 2}};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r(i + 1, j + 1) = rows[i][j];
    EXPECT_FLOAT_EQ(Determinant(r, 4), 0);
    EXPECT_FLOAT_EQ(Determinant(r, 0), 0);
    Matrix t;
    t(1, 1) = 2, t(1, 2) = 1, t(2, 1) = 1, t(2, 2) = 3;
    EXPECT_FLOAT_EQ(Determinant(t, 2), 5);
}

TEST(GeometryMatrix, InversionCases) {
    TMacierz a(2);
    a(1, 1) = 2, a(2, 2) = 4;
    ASSERT_TRUE(OdwracanieMacierzy(a, 2));
    EXPECT_FLOAT_EQ(a(1, 1), 0.5f);
    EXPECT_FLOAT_EQ(a(2, 2), 0.25f);
    EXPECT_FLOAT_EQ(a(1, 2), 0);
    EXPECT_FLOAT_EQ(a(2, 1), 0);

    TMacierz sing(2);
    sing(1, 1) = 1, sing(1, 2) = 2, sing(2, 1) = 2, sing(2, 2) = 4;
    EXPECT_FALSE(OdwracanieMacierzy(sing, 2));

    TMacierz big(3);
    for (int i = 1; i <= 3; ++i)
        big(i, i) = 1e8f;
    EXPECT_FALSE(OdwracanieMacierzy(big, 3)); // the inverse's 1e-8 fails the pivot test
}

TEST(GeometryMatrix, InversionOfRandomMatricesNeedingPivoting) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> d(-5, 5);
    for (int n = 2; n <= 6; ++n) {
        TMacierz a(n), inv(n);
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j)
                a(i, j) = d(rng);
        a(1, 1) = 0; // the first row must pivot off the diagonal
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j)
                inv(i, j) = a(i, j);
        ASSERT_TRUE(OdwracanieMacierzy(inv, n));
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j) {
                double s = 0;
                for (int k = 1; k <= n; ++k)
                    s += double(a(i, k)) * inv(k, j);
                EXPECT_NEAR(s, i == j ? 1.0 : 0.0, 1e-3) << n << " " << i << " " << j;
            }
    }
}

// A small matrix is inverted in place of its own, a wider one in its rows:
// both give the same values, bit for bit, also when the inversion fails
// half way (the matrix is left as the passes left it).
TEST(GeometryMatrix, InversionTheSameWhateverTheMatrixWidth) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> d(-5, 5);
    for (int trial = 0; trial < 200; ++trial) {
        const int n = 2 + trial % 3;
        TMacierz small(n), wide(n + 2);
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j)
                small(i, j) = wide(i, j) = trial % 10 == 9 && i == n ? small(1, j) * 2 : d(rng);
        const bool a = OdwracanieMacierzy(small, n), b = OdwracanieMacierzy(wide, n);
        ASSERT_EQ(a, b) << trial;
        EXPECT_EQ(a, trial % 10 != 9) << trial;
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j)
                ASSERT_EQ(small(i, j), wide(i, j)) << trial << " " << i << " " << j;
    }
}

TEST(GeometryMatrix, PolynomialThroughSamplesAndThreePointInterpolation) {
    // p(t) = 2t^2 - t + 3 in X, 5 in Y, t in Z, sampled at -1, 0, 1.
    TPnts val{}, abc{};
    const float ts[3] = {-1, 0, 1};
    for (int i = 1; i <= 3; ++i) {
        const float t = ts[i - 1];
        val[size_t(i)] = {2 * t * t - t + 3, 5, t};
    }
    Znajdz_wielomian(val, 2, abc);
    ExpectNear(abc[1], {2, 0, 0}, 1e-4f);
    ExpectNear(abc[2], {-1, 0, 1}, 1e-4f);
    ExpectNear(abc[3], {3, 5, 0}, 1e-4f);

    EXPECT_FLOAT_EQ(Interpolacja3Punkty({1, 2, 3}, 2), 2.5f);
    EXPECT_FLOAT_EQ(Interpolacja3Punkty({4, 1, 4}, 1.5f), 1.0f);
}

TEST(GeometryMatrix, BarAxesIncludingDegenerateCases) {
    Matrix T;
    T(0, 0) = 42; // cells outside rows and columns 1..3 are left alone
    MacierzTransformacji({0, 0, 0}, {2, 0, 0}, {1, 5, 0}, T);
    ExpectNear({T(1, 1), T(1, 2), T(1, 3)}, {1, 0, 0});
    ExpectNear({T(2, 1), T(2, 2), T(2, 3)}, {0, 1, 0});
    ExpectNear({T(3, 1), T(3, 2), T(3, 3)}, {0, 0, 1});
    EXPECT_EQ(T(0, 0), 42);

    struct Case {
        TPoint3D ni, nj, nk;
    };
    // orientation point at the origin, on the bar's line, a vertical bar, a bar of no length
    const Case cases[] = {{{1, 1, 0}, {3, 1, 0}, {0, 0, 0}},
                          {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}},
                          {{0, 0, 0}, {0, 0, 3}, {0, 0, 0}},
                          {{1, 1, 1}, {1, 1, 1}, {5, 0, 0}}};
    for (const Case& c : cases) {
        Matrix M;
        MacierzTransformacji(c.ni, c.nj, c.nk, M);
        for (int i = 1; i <= 3; ++i) {
            const TPoint3D r(M(i, 1), M(i, 2), M(i, 3));
            EXPECT_NEAR(OdlRec(r, {}), 1.0f, 1e-5f);
            for (int j = i + 1; j <= 3; ++j)
                EXPECT_NEAR(Dot(r, TPoint3D(M(j, 1), M(j, 2), M(j, 3))), 0.0, 1e-5);
        }
    }
}

TEST(GeometryMatrix, GlobalVectorInElementAxes) {
    ModelStore s;
    const TPoint3D pts[3] = {{0, 0, 0}, {0, 2, 0}, {1, 0, 0}};
    for (int i = 1; i <= 3; ++i) {
        s.NewMesh(i, true);
        s.Mesh(i).Coordinates = pts[i - 1];
    }
    s.Counters.NN = 3;
    s.Mesh(1).Nodes = {1, 2, 3};
    s.Counters.NE = 1;
    // local x along global Y, local y along global X, local z = -Z
    ExpectNear(Przem2Loc(s, 1, {1, 2, 3}), {2, 1, -3});
    ExpectNear(Przem2Loc(s, 5, {1, 2, 3}), {1, 2, 3});
}
