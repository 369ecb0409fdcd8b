#include <gtest/gtest.h>

#include "core/model_store.h"
#include "view/view_state.h"

using namespace kelta;

namespace {

// Identity view, centre (0,0,0), scale 10, no pan, an 800 x 600 bitmap.
struct ViewFixture : ::testing::Test {
    ModelStore store;
    ViewState view{store};
    void SetUp() override {
        store.Header.ExtentMin = {-1, -1, -1};
        store.Header.ExtentMax = {1, 1, 1};
        store.Header.Scale = 10;
        view.SetSize(800, 600);
    }
};

} // namespace

TEST_F(ViewFixture, ProjectsPointsToPixels) {
    struct Case {
        TPoint3D p;
        int x, y;
    } cases[] = {
        {{0, 0, 0}, 400, 300},      {{1, 0, 0}, 410, 300},      {{0, 1, 0}, 400, 290},
        {{0, 0, 5}, 400, 300},      {{0.25f, 0, 0}, 402, 300}, // 2.5 rounds to even 2
        {{0.375f, 0, 0}, 404, 300}, {{-0.25f, 0, 0}, 398, 300},
    };
    for (const Case& c : cases) {
        QPoint px;
        ASSERT_TRUE(view.XYZ(c.p, px));
        EXPECT_EQ(px, QPoint(c.x, c.y)) << c.p.X << " " << c.p.Y << " " << c.p.Z;
    }
    // Halves go to the even neighbour: 2.5 -> 2, 3.5 -> 4, -2.5 -> -2.
    store.Header.Scale = 2;
    QPoint half;
    ASSERT_TRUE(view.XYZ({1.75f, 1.25f, 0}, half));
    EXPECT_EQ(half, QPoint(404, 298));
    ASSERT_TRUE(view.XYZ({-1.25f, -1.75f, 0}, half));
    EXPECT_EQ(half, QPoint(398, 304));
    store.Header.Scale = 10;
    store.Header.PanX = 7;
    store.Header.PanY = -3;
    QPoint px;
    ASSERT_TRUE(view.XYZ({1, 1, 0}, px));
    EXPECT_EQ(px, QPoint(417, 287));
}

TEST_F(ViewFixture, PointBeyondTheGuardIsReportedAndLeavesPixelAlone) {
    QPoint px(-5, -6);
    EXPECT_FALSE(view.XYZ({1000001, 0, 0}, px));
    EXPECT_EQ(px, QPoint(-5, -6));
    EXPECT_FLOAT_EQ(view.XYZ_Real({1000001, 0, 0}).X, 400 + 10000010.0f);
    // A pixel that does not fit an int is refused too.
    store.Header.Scale = 1e6f;
    EXPECT_FALSE(view.XYZ({900000, 0, 0}, px));
    EXPECT_EQ(px, QPoint(-5, -6));
}

TEST_F(ViewFixture, ScreenToModelInvertsTheProjection) {
    view.MatrixRotateWokolOsi(false, false, true, 30);
    view.MatrixRotateWokolOsi(true, false, false, -75);
    // A point on the central plane: the view z of (p - centre) is 0.
    const Matrix3& r = view.R();
    // Build p = R^T (u, v, 0) so that it lies on the plane.
    const float u = 1.3f, v = -0.7f;
    const TPoint3D p{r(1, 1) * u + r(2, 1) * v, r(1, 2) * u + r(2, 2) * v, r(1, 3) * u + r(2, 3) * v};
    QPoint px;
    ASSERT_TRUE(view.XYZ(p, px));
    TPoint3D back;
    view.WSPzEkranunaRzeczywiste(px.x(), px.y(), back);
    const float halfPixel = 0.5f / store.Header.Scale;
    EXPECT_NEAR(back.X, p.X, 1.5f * halfPixel);
    EXPECT_NEAR(back.Y, p.Y, 1.5f * halfPixel);
    EXPECT_NEAR(back.Z, p.Z, 1.5f * halfPixel);
}

TEST_F(ViewFixture, AnglesWrapIntoTheOpenInterval) {
    struct Case {
        float start, turn, expected;
    } cases[] = {{350, 15, 5}, {-350, -15, -5}, {345, 15, 0}, {-345, -15, 0}, {10, 15, 25}};
    for (const Case& c : cases) {
        store.Header.ViewAngles[0] = c.start;
        view.MatrixRotateWokolOsi(true, false, false, c.turn);
        EXPECT_FLOAT_EQ(store.Header.ViewAngles[0], c.expected) << c.start << " " << c.turn;
    }
}

TEST_F(ViewFixture, TurnAboutZMakesGlobalXPointUp) {
    view.MatrixRotateWokolOsi(false, false, true, 90);
    EXPECT_NEAR(store.Settings.ViewAxis1.X, 0, 1e-6);
    EXPECT_NEAR(store.Settings.ViewAxis1.Y, 1, 1e-6);
    EXPECT_NEAR(view.R()(2, 1), 1, 1e-6);
    EXPECT_EQ(view.AngleLabel(3), " Fz=90,0");
    EXPECT_EQ(view.AngleLabel(1), " Fx=0,0");
    QPoint px;
    ASSERT_TRUE(view.XYZ({1, 0, 0}, px));
    EXPECT_EQ(px, QPoint(400, 290));
}

TEST_F(ViewFixture, TurnsComposeAboutScreenAxes) {
    // Turning about X then Z is E_z . E_x: the second turn is about the screen.
    view.MatrixRotateWokolOsi(true, false, false, 90);
    view.MatrixRotateWokolOsi(false, false, true, 90);
    // Global Z: after X by 90 it points down the screen (0,-1,0); Z by 90 turns
    // that to (1,0,0).
    EXPECT_NEAR(store.Settings.ViewAxis3.X, 1, 1e-6);
    EXPECT_NEAR(store.Settings.ViewAxis3.Y, 0, 1e-6);
    view.ResetRotation();
    EXPECT_EQ(view.R()(1, 1), 1);
    EXPECT_EQ(store.Header.ViewAngles[0], 0);
}

TEST(ViewState, RotationAboutAnyAxis) {
    const TPoint3D r = ViewState::MatrixRotateWokolDowolnejOsi({0, 0, 1}, {1, 0, 0}, 90);
    EXPECT_NEAR(r.X, 0, 1e-6);
    EXPECT_NEAR(r.Y, 1, 1e-6);
    EXPECT_NEAR(r.Z, 0, 1e-6);
}

TEST_F(ViewFixture, EyeDistanceUsesTheEyeOffset) {
    // Centre (0,0,0), eye (0,0,1000): a point nearer the viewer is nearer.
    EXPECT_FLOAT_EQ(view.EyeDistance({0, 0, 0}), 1000);
    EXPECT_FLOAT_EQ(view.EyeDistance({0, 0, 10}), 990);
    TPoint3D dd{1, 0, 0};
    view.MatrixRotateWokolOsi(false, false, true, 90);
    view.ObrocPrzem({}, dd);
    EXPECT_NEAR(dd.Y, 1, 1e-6);
}
