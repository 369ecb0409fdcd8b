#pragma once
// The view transform of the model window: a parallel projection that turns a
// model point by the view rotation about the centre of the extent box, scales
// it to pixels and shifts it by the pan. The rotation's axis vectors, the eye
// offset, the scale, the pan and the view angles live in the model store
// (settings and header); ViewState keeps the rotation matrix built from the
// axes and the size of the drawing area, and maps between model space and
// the pixels of the off-screen bitmap.

#include <QPoint>
#include <QString>
#include <array>

#include "core/point3d.h"

namespace kelta {

class ModelStore;

// A 3 x 3 single-precision matrix with the 1-based access of the model's
// formulas (R(i, j), i and j in 1..3).
struct Matrix3 {
    std::array<std::array<float, 3>, 3> M{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    float& operator()(int i, int j) { return M[i - 1][j - 1]; }
    float operator()(int i, int j) const { return M[i - 1][j - 1]; }
    TPoint3D Apply(const TPoint3D& a) const;
};

class ViewState {
  public:
    explicit ViewState(ModelStore& store);

    ModelStore& Store() { return store_; }
    const ModelStore& Store() const { return store_; }

    // Size of the off-screen bitmap, which is always that of the drawing area.
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetSize(int w, int h);
    // The columns at the left of the area that the structure keeps clear of
    // (the results legend's): the middle of the picture, the fit and so the
    // zoom are those of the area beside them. 0 unless a legend is drawn.
    int LeftReserve() const { return reserve_; }
    void SetLeftReserve(int columns);
    // The pixel column shown at the middle of the picture (before the pan).
    int MiddleX() const { return reserve_ + (width_ - reserve_) / 2; }
    // The width of the area beside the reserved columns.
    int FreeWidth() const { return width_ - reserve_; }

    const Matrix3& R() const { return r_; }

    // Rebuilds R from the three axis vectors of the settings (columns 1..3).
    void MatrixRotate();
    // Turns the view about one screen axis (callers set exactly one flag) by
    // fi degrees, adds fi to that view angle (kept in (-360, 360)) and
    // rebuilds R: the new rotation is the elementary turn times the old one.
    void MatrixRotateWokolOsi(bool x, bool y, bool z, float fi);
    // Rotates p about the unit axis abc by fi degrees (right-hand rule);
    // touches no view state.
    static TPoint3D MatrixRotateWokolDowolnejOsi(const TPoint3D& abc, const TPoint3D& p, float fi);
    // Sets the axes to the global ones, R to the identity and the angles to 0.
    void ResetRotation();

    // R.a, the rotation step of every projection.
    TPoint3D MRotRec(const TPoint3D& a) const { return r_.Apply(a); }
    // Centre of the extent box, the point shown in the middle of the area.
    TPoint3D Centre() const;

    // Pixel of a model point. A point whose rotated offset from the centre
    // exceeds 1e6 model units on the screen axes, or whose pixel does not fit
    // an int, cannot be drawn: the call returns false and leaves pixel as it
    // was, and the caller skips the figure.
    bool XYZ(const TPoint3D& p, QPoint& pixel) const;
    // The same projection without rounding and without the guard; Z is 0.
    TPoint3D XYZ_Real(const TPoint3D& p) const;
    // The model point on the plane through the centre parallel to the screen
    // that shows at pixel (x, y) of the drawing area.
    void WSPzEkranunaRzeczywiste(int x, int y, TPoint3D& xx) const;
    // R.(punkt - centr) + centr.
    TPoint3D ObrocPunkt(const TPoint3D& punkt, const TPoint3D& centr) const;
    // dd := R.dd (the node rotation is not applied; the results display
    // wants dd in view axes).
    void ObrocPrzem(const TPoint3D& przem, TPoint3D& dd) const;

    // Distance of a model point from the eye: |R.P - (c + e)|, smaller is
    // nearer. The depth tests of the raster primitives use it.
    float EyeDistance(const TPoint3D& p) const;

    // " Fx=12,0", " Fy=..", " Fz=..": the text of the angle labels.
    QString AngleLabel(int axis) const;
    // The rounded angle of an axis (1..3) as the angle boxes show it.
    QString AngleBox(int axis) const;

  private:
    ModelStore& store_;
    Matrix3 r_;
    int width_ = 0;
    int height_ = 0;
    int reserve_ = 0;
};

} // namespace kelta
