/*
 * Keeps the view rotation and maps points between model space and pixels. The three axis vectors
 * in the store's settings are the master copy and r_ is derived from them, so every change of the
 * axes has to be followed by MatrixRotate before anything is projected. Projection subtracts the
 * extent centre, rotates, scales and adds the pan; the way back from a pixel undoes these steps in
 * reverse. Scale, pan and extent are read from the store's header at each call, so a fit or zoom
 * takes effect without telling this class.
 */
#include "view/view_state.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "core/model_store.h"
#include "core/numbers.h"

namespace kelta {

namespace {
constexpr double DegPerRad = 57.29577951;
constexpr double ProjectionGuard = 1e6;
} // namespace

// Sums in double and narrows to float once per component, which keeps rounding small when large
// coordinates cancel.
TPoint3D Matrix3::Apply(const TPoint3D& a) const {
    const double x = a.X, y = a.Y, z = a.Z;
    return {float(double(M[0][0]) * x + double(M[0][1]) * y + double(M[0][2]) * z),
            float(double(M[1][0]) * x + double(M[1][1]) * y + double(M[1][2]) * z),
            float(double(M[2][0]) * x + double(M[2][1]) * y + double(M[2][2]) * z)};
}

ViewState::ViewState(ModelStore& store) : store_(store) {
    MatrixRotate();
}

void ViewState::SetSize(int w, int h) {
    width_ = w > 0 ? w : 0;
    height_ = h > 0 ? h : 0;
    // A narrower area can leave the old reserve too wide: a reserve of 300 in a width cut to 400
    // becomes 200. It does not grow back when the area widens; SetLeftReserve has to be called
    // again.
    reserve_ = std::clamp(reserve_, 0, width_ / 2);
}

void ViewState::SetLeftReserve(int columns) {
    // Half the area at most stays for the structure, however wide the legend.
    reserve_ = std::clamp(columns, 0, width_ / 2);
}

void ViewState::MatrixRotate() {
    const TPoint3D ax[3] = {store_.Settings.ViewAxis1, store_.Settings.ViewAxis2, store_.Settings.ViewAxis3};
    for (int j = 0; j < 3; ++j) {
        r_.M[0][j] = ax[j].X;
        r_.M[1][j] = ax[j].Y;
        r_.M[2][j] = ax[j].Z;
    }
}

// R holds the axis vectors as columns, so turning each vector by e gives e times R. The angles are
// running sums of the turns about the screen axes, and R cannot be rebuilt from them. Only one
// flag may be set: e keeps the last matrix assigned, while each flagged angle would be increased.
void ViewState::MatrixRotateWokolOsi(bool x, bool y, bool z, float fi) {
    const float c = float(std::cos(fi / DegPerRad));
    const float s = float(std::sin(fi / DegPerRad));
    float* angles = store_.Header.ViewAngles;
    Matrix3 e;
    if (x) {
        e.M = {{{1, 0, 0}, {0, c, -s}, {0, s, c}}};
        angles[0] += fi;
    }
    if (y) {
        e.M = {{{c, 0, s}, {0, 1, 0}, {-s, 0, c}}};
        angles[1] += fi;
    }
    if (z) {
        e.M = {{{c, -s, 0}, {s, c, 0}, {0, 0, 1}}};
        angles[2] += fi;
    }
    // One correction is enough only while fi stays below 360 degrees in size: 350 + 15 = 365
    // becomes 5, and -350 - 15 becomes -5.
    for (int i = 0; i < 3; ++i) {
        if (angles[i] >= 360) angles[i] -= 360;
        if (angles[i] <= -360) angles[i] += 360;
    }
    ModelSettings& st = store_.Settings;
    st.ViewAxis1 = e.Apply(st.ViewAxis1);
    st.ViewAxis2 = e.Apply(st.ViewAxis2);
    st.ViewAxis3 = e.Apply(st.ViewAxis3);
    MatrixRotate();
}

// Rodrigues' rotation formula written out as a matrix. The axis must have length 1, or the result
// is distorted as well as turned. Example: the axis (0, 0, 1), 90 degrees and p = (1, 0, 0) give
// (0, 1, 0) up to rounding.
TPoint3D ViewState::MatrixRotateWokolDowolnejOsi(const TPoint3D& abc, const TPoint3D& p, float fi) {
    const double c = std::cos(fi / DegPerRad), s = std::sin(fi / DegPerRad);
    const double x = abc.X, y = abc.Y, z = abc.Z, t = 1 - c;
    Matrix3 m;
    m.M = {{{float(c + x * x * t), float(x * y * t - z * s), float(x * z * t + y * s)},
            {float(x * y * t + z * s), float(c + y * y * t), float(y * z * t - x * s)},
            {float(x * z * t - y * s), float(y * z * t + x * s), float(c + z * z * t)}}};
    return m.Apply(p);
}

void ViewState::ResetRotation() {
    ModelSettings& st = store_.Settings;
    st.ViewAxis1 = {1, 0, 0};
    st.ViewAxis2 = {0, 1, 0};
    st.ViewAxis3 = {0, 0, 1};
    MatrixRotate();
    for (float& a : store_.Header.ViewAngles)
        a = 0;
}

TPoint3D ViewState::Centre() const {
    const ModelHeader& h = store_.Header;
    return (h.ExtentMin + h.ExtentMax) * 0.5;
}

bool ViewState::XYZ(const TPoint3D& p, QPoint& pixel) const {
    const TPoint3D q = MRotRec(p - Centre());
    // Written as a negated <= so that NaN, which fails every comparison, is rejected too.
    if (!(std::fabs(q.X) <= ProjectionGuard) || !(std::fabs(q.Y) <= ProjectionGuard)) return false;
    const ModelHeader& h = store_.Header;
    const double x = double(MiddleX()) + h.PanX + std::nearbyint(double(q.X) * h.Scale);
    // Pixel rows grow downwards, hence the minus. With height 600, no pan and scale 10, a rotated
    // Y of 1.5 lands on row 300 - 15 = 285.
    const double y = double(height_ / 2) + h.PanY - std::nearbyint(double(q.Y) * h.Scale);
    // Tested before the cast, because converting a double outside int's range is undefined
    // behaviour.
    if (!(std::fabs(x) <= INT_MAX) || !(std::fabs(y) <= INT_MAX)) return false;
    pixel = QPoint(int(x), int(y));
    return true;
}

TPoint3D ViewState::XYZ_Real(const TPoint3D& p) const {
    const TPoint3D q = MRotRec(p - Centre());
    const ModelHeader& h = store_.Header;
    return {float(double(MiddleX()) + h.PanX + double(q.X) * h.Scale),
            float(double(height_ / 2) + h.PanY - double(q.Y) * h.Scale), 0.0f};
}

// Inverts XYZ up to its rounding and needs a nonzero scale. With the middle at column 400, no pan
// and scale 10, column 420 gives u = 2, though a point at 2.04 was drawn there as well.
void ViewState::WSPzEkranunaRzeczywiste(int x, int y, TPoint3D& xx) const {
    const ModelHeader& h = store_.Header;
    const double scale = h.Scale;
    const double u = (double(x) - MiddleX() - h.PanX) / scale;
    const double v = (double(height_ / 2) + h.PanY - y) / scale;
    // Inverse of R as its adjugate over its determinant.
    auto r = [this](int i, int j) { return double(r_(i, j)); };
    // A full inverse rather than the transpose, so it still holds when the rounding of many turns
    // has left R slightly off orthogonal.
    double adj[3][3];
    adj[0][0] = r(2, 2) * r(3, 3) - r(2, 3) * r(3, 2);
    adj[0][1] = r(1, 3) * r(3, 2) - r(1, 2) * r(3, 3);
    adj[0][2] = r(1, 2) * r(2, 3) - r(1, 3) * r(2, 2);
    adj[1][0] = r(2, 3) * r(3, 1) - r(2, 1) * r(3, 3);
    adj[1][1] = r(1, 1) * r(3, 3) - r(1, 3) * r(3, 1);
    adj[1][2] = r(1, 3) * r(2, 1) - r(1, 1) * r(2, 3);
    adj[2][0] = r(2, 1) * r(3, 2) - r(2, 2) * r(3, 1);
    adj[2][1] = r(1, 2) * r(3, 1) - r(1, 1) * r(3, 2);
    adj[2][2] = r(1, 1) * r(2, 2) - r(1, 2) * r(2, 1);
    double det = r(1, 1) * adj[0][0] + r(1, 2) * adj[1][0] + r(1, 3) * adj[2][0];
    // A singular R would divide by zero; with 1 the result stays finite but is no true inverse.
    if (det == 0) det = 1;
    const TPoint3D c = Centre();
    // The third rotated coordinate is 0 on the plane through the centre, so the third column of
    // adj drops out of the product.
    xx = {float((adj[0][0] * u + adj[0][1] * v) / det + c.X),
          float((adj[1][0] * u + adj[1][1] * v) / det + c.Y),
          float((adj[2][0] * u + adj[2][1] * v) / det + c.Z)};
}

TPoint3D ViewState::ObrocPunkt(const TPoint3D& punkt, const TPoint3D& centr) const {
    return MRotRec(punkt - centr) + centr;
}

void ViewState::ObrocPrzem(const TPoint3D& /*przem*/, TPoint3D& dd) const {
    dd = MRotRec(dd);
}

float ViewState::EyeDistance(const TPoint3D& p) const {
    const TPoint3D d = MRotRec(p) - (Centre() + store_.Settings.EyeOffset);
    return float(std::sqrt(double(d.X) * d.X + double(d.Y) * d.Y + double(d.Z) * d.Z));
}

QString ViewState::AngleLabel(int axis) const {
    static const char* const names[3] = {" Fx=", " Fy=", " Fz="};
    if (axis < 1 || axis > 3) return {};
    return QString::fromLatin1(names[axis - 1]) +
           num::FormatFixedComma(store_.Header.ViewAngles[axis - 1], 1, 4);
}

// TypedAngle compares the typed text with this string. At 12.4 degrees the box shows 12, and
// confirming it unchanged does not turn the view by -0.4.
QString ViewState::AngleBox(int axis) const {
    if (axis < 1 || axis > 3) return {};
    return QString::number(num::Round(store_.Header.ViewAngles[axis - 1]));
}

} // namespace kelta
