#include "core/geometry_matrix.h"

#include <cmath>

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
// pivot below 1e-7.
bool InversionPass(TMacierz& M, int n, std::vector<std::vector<float>>& scratch) {
    std::vector<int> perm(size_t(n) + 1, 0);
    std::vector<bool> used(size_t(n) + 1, false);
    for (int k = 1; k <= n; ++k) {
        double best = 0;
        int q = 0;
        for (int j = 1; j <= n; ++j)
            if (!used[size_t(j)] && std::fabs(M(k, j)) > best) {
                best = std::fabs(M(k, j));
                q = j;
            }
        if (q == 0 || best < 1e-7) return false;
        const int p = k;
        const double piv = M(p, q);
        for (int i = 1; i <= n; ++i) {
            if (i == p) continue;
            const double f = M(i, q) / piv;
            for (int j = 1; j <= n; ++j)
                if (j != q) M(i, j) = float(M(i, j) - M(p, j) * f);
        }
        for (int i = 1; i <= n; ++i)
            if (i != p) M(i, q) = float(-M(i, q) / piv);
        for (int j = 1; j <= n; ++j)
            if (j != q) M(p, j) = float(M(p, j) / piv);
        M(p, q) = float(1.0 / piv);
        perm[size_t(k)] = q;
        used[size_t(q)] = true;
    }
    // Undo the column choice: rows move to their pivot columns, then columns.
    for (int i = 1; i <= n; ++i)
        scratch[size_t(i) - 1] = M.Row(i);
    for (int i = 1; i <= n; ++i)
        M.Row(perm[size_t(i)]) = scratch[size_t(i) - 1];
    for (int i = 1; i <= n; ++i)
        scratch[size_t(i) - 1] = M.Row(i);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            M(i, j) = scratch[size_t(i) - 1][size_t(perm[size_t(j)]) - 1];
    return true;
}

} // namespace

bool OdwracanieMacierzy(TMacierz& Macierz, int Stopien) {
    const int n = Stopien;
    if (n < 1 || n > Macierz.Order()) return false;
    std::vector<std::vector<float>> scratch(size_t(n), std::vector<float>(size_t(n), 0.0f));
    // Three passes: the inverse of the inverse of the inverse. The pivot test
    // of the later passes also refuses a matrix whose inverse has a row of
    // entries all below 1e-7.
    for (int pass = 0; pass < 3; ++pass)
        if (!InversionPass(Macierz, n, scratch)) return false;
    return true;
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
