#pragma once
// Small matrices: the 7 x 7 matrix of the view rotation and the bar axes
// (rows and columns 1..n used, n at most 6), the row-pointer matrix that is
// inverted in place, the determinant, polynomial fitting through equally
// spaced samples and the three-point quadratic interpolation.

#include <array>
#include <vector>

#include "core/point3d.h"

namespace kelta {

class ModelStore;

struct Matrix {
    std::array<std::array<float, 7>, 7> a{};
    float& operator()(int i, int j) { return a[size_t(i)][size_t(j)]; }
    float operator()(int i, int j) const { return a[size_t(i)][size_t(j)]; }
};

// A square matrix reached through its rows, rows and columns numbered from 1
// (order at most 255). Rows can be handed over or swapped without copying.
class TMacierz {
  public:
    TMacierz() = default;
    explicit TMacierz(int n) { Resize(n); }
    // Makes n zero rows of n columns.
    void Resize(int n);
    int Order() const { return int(rows_.size()); }
    float& operator()(int i, int j) { return rows_[size_t(i) - 1][size_t(j) - 1]; }
    float operator()(int i, int j) const { return rows_[size_t(i) - 1][size_t(j) - 1]; }
    std::vector<float>& Row(int i) { return rows_[size_t(i) - 1]; }

  private:
    std::vector<std::vector<float>> rows_;
};

// R.A with rows and columns 1..3 of R: the rotation step of every projection.
TPoint3D MRotRec(const Matrix& R, const TPoint3D& A);

// Rows 1..3 of T become the unit local axes of a bar from ni to nj oriented
// by the point nk (an orientation point at the origin means none). Other
// cells are not touched. Where the axes are undefined the matrix still holds
// a right-handed unit frame: a bar of zero length gets the global axes, a bar
// without a usable orientation point gets its local y from the global axis
// least parallel to it.
void MacierzTransformacji(const TPoint3D& ni, const TPoint3D& nj, const TPoint3D& nk, Matrix& T);
// Components of the global vector v in the local axes of mesh element Num
// (its first three nodes give ni, nj, nk). An element number outside the
// mesh gives v unchanged.
TPoint3D Przem2Loc(const ModelStore& store, int Num, const TPoint3D& v);

// Determinant of rows and columns 1..n of x by expansion along row 1; 0 for n = 0.
float Determinant(const Matrix& x, int n);

// Inverts the matrix of order Stopien in place. False when a pivot below
// 1e-7 is met in any of the three passes; the matrix is then partly
// transformed and must not be used.
bool OdwracanieMacierzy(TMacierz& Macierz, int Stopien);

// Coefficient vectors of the polynomial of degree n (n >= 1) through the n + 1
// samples val[1..n+1] taken at t = -1 + (i - 1) * 2 / n: abc[1] multiplies t^n,
// abc[n+1] is the constant. abc is left as it was when the fit fails.
using TPnts = std::array<TPoint3D, 257>; // positions 1..256 used
void Znajdz_wielomian(const TPnts& val, int n, TPnts& abc);

// Quadratic through the values X, Y, Z of v at 0.5, 1.5 and 2.5, at x.
float Interpolacja3Punkty(const TPoint3D& v, float x);

} // namespace kelta
