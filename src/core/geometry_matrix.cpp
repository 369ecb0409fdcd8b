#include "core/geometry_matrix.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <type_traits>
#include <vector>

#include "core/geometry_vectors.h"
#include "core/model_store.h"

namespace kelta {

void TMacierz::Resize(int n) {
    rows_.assign(size_t(n < 0 ? 0 : n), std::vector<float>(size_t(n < 0 ? 0 : n)));
}

TPoint3D MRotRec(const Matrix& R, const TPoint3D& A) {
    auto row = [&](int i) {
        return float(double(R(i, 1)) * A.X + double(R(i, 2)) * A.Y + double(R(i, 3)) * A.Z);
    };
    return {row(1), row(2), row(3)};
}

namespace {

void SetRow(Matrix& T, int i, const TPoint3D& v) {
    T(i, 1) = v.X;
    T(i, 2) = v.Y;
    T(i, 3) = v.Z;
}

TPoint3D Row(const Matrix& T, int i) {
    return {T(i, 1), T(i, 2), T(i, 3)};
}

// c * s - d * r for vectors c, d and scalars s, r, in double.
TPoint3D Combine(const TPoint3D& c, double s, const TPoint3D& d, double r) {
    return {float(c.X * s - d.X * r), float(c.Y * s - d.Y * r), float(c.Z * s - d.Z * r)};
}

} // namespace

void MacierzTransformacji(const TPoint3D& ni, const TPoint3D& nj, const TPoint3D& nk, Matrix& T) {
    const TPoint3D c = nj - ni;
    const double L = OdlRec(c, TPoint3D());
    if (!(L > 0)) {
        // No direction at all: the local axes are the global ones.
        SetRow(T, 1, {1, 0, 0});
        SetRow(T, 2, {0, 1, 0});
        SetRow(T, 3, {0, 0, 1});
        return;
    }
    TPoint3D d = OdlRec(nk, TPoint3D()) == 0 ? TPoint3D() : nk - ni;
    const double cc = Dot(c, c);
    TPoint3D y = Combine(d, cc, c, Dot(c, d));
    double F = OdlRec(y, TPoint3D());
    if (!(F > 0)) {
        // No orientation point, or one on the bar's line: orient by the
        // global axis least parallel to the bar, so the frame stays a unit one.
        const double ax = std::fabs(c.X), ay = std::fabs(c.Y), az = std::fabs(c.Z);
        d = (az <= ax && az <= ay) ? TPoint3D(0, 0, 1) : (ay <= ax ? TPoint3D(0, 1, 0) : TPoint3D(1, 0, 0));
        y = Combine(d, cc, c, Dot(c, d));
        F = OdlRec(y, TPoint3D());
    }
    SetRow(T, 1, c / L);
    SetRow(T, 2, y / F);
    SetRow(T, 3, Cross(Row(T, 1), Row(T, 2)));
}

TPoint3D Przem2Loc(const ModelStore& store, int Num, const TPoint3D& v) {
    if (Num < 1 || Num > store.Counters.NE || !store.HasMeshRecord(Num)) return v;
    const MeshRecord& e = store.Mesh(Num);
    TPoint3D n[3];
    for (int k = 0; k < 3; ++k) {
        const int node = e.Nodes[size_t(k)];
        n[k] = (node >= 1 && node <= store.Counters.NN && store.HasMeshRecord(node))
                   ? store.Mesh(node).Coordinates
                   : TPoint3D();
    }
    Matrix T;
    MacierzTransformacji(n[0], n[1], n[2], T);
    return {float(Dot(Row(T, 1), v)), float(Dot(Row(T, 2), v)), float(Dot(Row(T, 3), v))};
}

float Determinant(const Matrix& x, int n) {
    if (n <= 0) return 0;
    if (n == 1) return x(1, 1);
    double sum = 0;
    for (int c = 1; c <= n; ++c) {
        Matrix minor;
        for (int i = 2; i <= n; ++i) {
            int mj = 1;
            for (int j = 1; j <= n; ++j)
                if (j != c) minor(i - 1, mj++) = x(i, j);
        }
        const double sign = (c % 2 == 1) ? 1.0 : -1.0;
        sum += sign * x(1, c) * Determinant(minor, n - 1);
    }
    return float(sum);
}

namespace {

// One Gauss-Jordan exchange pass with pivots along the rows; false on a
// pivot below 1e-7. M is reached through M(i, j), 1-based; rows 1..n move
// whole, columns 1..cols (a matrix may be wider than the order inverted).
// The working arrays hold n * cols values (scratch) and n + 1 entries
// (perm, used). n and cols are an int or, for the small orders, a
// compile-time constant (Fixed<N>): the same operations in the same order,
// with the loops laid out by the compiler.
template <typename Mat, typename Order>
bool InversionPass(Mat& M, Order n, Order cols, float* scratch, int* perm, bool* used) {
    std::fill(perm, perm + n + 1, 0);
    std::fill(used, used + n + 1, false);
    for (int k = 1; k <= n; ++k) {
        double best = 0;
        int q = 0;
        for (int j = 1; j <= n; ++j)
            if (!used[j] && std::fabs(M(k, j)) > best) {
                best = std::fabs(M(k, j));
                q = j;
            }
        if (q == 0 || best < 1e-7) return false;
        const int p = k;
        const double piv = M(p, q);
        for (int i = 1; i <= n; ++i) {
            if (i == p) continue;
            // Column q is not changed by the row's update, so its new entry,
            // -M(i, q) / piv, is -f exactly (rounding is symmetric in sign).
            const double f = M(i, q) / piv;
            for (int j = 1; j <= n; ++j)
                if (j != q) M(i, j) = float(M(i, j) - M(p, j) * f);
            M(i, q) = float(-f);
        }
        for (int j = 1; j <= n; ++j)
            if (j != q) M(p, j) = float(M(p, j) / piv);
        M(p, q) = float(1.0 / piv);
        perm[k] = q;
        used[q] = true;
    }
    // Undo the column choice: rows move to their pivot columns, then columns.
    auto cell = [&](int i, int j) -> float& { return scratch[size_t(i - 1) * size_t(cols) + size_t(j - 1)]; };
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= cols; ++j)
            cell(i, j) = M(i, j);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= cols; ++j)
            M(perm[i], j) = cell(i, j);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= cols; ++j)
            cell(i, j) = M(i, j);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            M(i, j) = cell(i, perm[j]);
    return true;
}

// Three passes: the inverse of the inverse of the inverse. The pivot test
// of the later passes also refuses a matrix whose inverse has a row of
// entries all below 1e-7.
template <typename Mat, typename Order>
bool InvertThrice(Mat& M, Order n, Order cols, float* scratch, int* perm, bool* used) {
    for (int pass = 0; pass < 3; ++pass)
        if (!InversionPass(M, n, cols, scratch, perm, used)) return false;
    return true;
}

// A matrix of a small order held in place, so that the solid mesher's
// inversion at every inner node allocates nothing.
constexpr int SmallOrder = 4;
struct SmallMatrix {
    float a[SmallOrder][SmallOrder];
    float& operator()(int i, int j) { return a[i - 1][j - 1]; }
};

template <int N> using Fixed = std::integral_constant<int, N>;

bool InvertSmall(SmallMatrix& m, int n, float* scratch, int* perm, bool* used) {
    switch (n) {
    case 1:
        return InvertThrice(m, Fixed<1>{}, Fixed<1>{}, scratch, perm, used);
    case 2:
        return InvertThrice(m, Fixed<2>{}, Fixed<2>{}, scratch, perm, used);
    case 3:
        return InvertThrice(m, Fixed<3>{}, Fixed<3>{}, scratch, perm, used);
    default:
        return InvertThrice(m, Fixed<4>{}, Fixed<4>{}, scratch, perm, used);
    }
}

} // namespace

bool OdwracanieMacierzy(TMacierz& Macierz, int Stopien) {
    const int n = Stopien;
    if (n < 1 || n > Macierz.Order()) return false;
    if (n <= SmallOrder && n == Macierz.Order()) {
        // The same passes on a copy; the matrix gets the copy back whatever
        // the outcome, as when the passes work on it directly.
        SmallMatrix m{};
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j)
                m(i, j) = Macierz(i, j);
        float scratch[SmallOrder * SmallOrder];
        int perm[SmallOrder + 1];
        bool used[SmallOrder + 1];
        const bool done = InvertSmall(m, n, scratch, perm, used);
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j)
                Macierz(i, j) = m(i, j);
        return done;
    }
    const int cols = Macierz.Order();
    std::vector<float> scratch(size_t(n) * size_t(cols), 0.0f);
    std::vector<int> perm(size_t(n) + 1, 0);
    std::unique_ptr<bool[]> used(new bool[size_t(n) + 1]);
    return InvertThrice(Macierz, n, cols, scratch.data(), perm.data(), used.get());
}

void Znajdz_wielomian(const TPnts& val, int n, TPnts& abc) {
    if (n < 1 || n + 1 > 255) return;
    const int m = n + 1;
    TMacierz V(m);
    for (int i = 1; i <= m; ++i) {
        const double t = -1.0 + (i - 1) * (2.0 / n);
        for (int j = 1; j <= m; ++j)
            V(i, j) = float(std::pow(t, m - j));
    }
    if (!OdwracanieMacierzy(V, m)) return;
    for (int i = 1; i <= m; ++i) {
        double x = 0, y = 0, z = 0;
        for (int j = 1; j <= m; ++j) {
            x += double(V(i, j)) * val[size_t(j)].X;
            y += double(V(i, j)) * val[size_t(j)].Y;
            z += double(V(i, j)) * val[size_t(j)].Z;
        }
        abc[size_t(i)] = TPoint3D(float(x), float(y), float(z));
    }
}

float Interpolacja3Punkty(const TPoint3D& v, float x) {
    const double a = v.X, b = v.Y, c = v.Z, xx = x;
    return float(xx * xx * (0.5 * c - b + 0.5 * a) + xx * (3 * b - c - 2 * a) +
                 (0.375 * c - 1.25 * b + 1.875 * a));
}

} // namespace kelta
