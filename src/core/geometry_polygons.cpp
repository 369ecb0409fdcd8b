#include "core/geometry_polygons.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/element_types.h"
#include "core/geometry_lines.h"
#include "core/geometry_matrix.h"
#include "core/geometry_vectors.h"
#include "core/model_store.h"

namespace kelta {

namespace {

// Projected distances of a and b in the three planes, fan order.
TPoint3D FanDistances(const TPoint3D& a, const TPoint3D& b) {
    const double dx = double(a.X) - b.X, dy = double(a.Y) - b.Y, dz = double(a.Z) - b.Z;
    return {float(std::sqrt(dy * dy + dz * dz)), float(std::sqrt(dx * dx + dz * dz)),
            float(std::sqrt(dx * dx + dy * dy))};
}

// The corner nodes of a mesh element, or 0 corners when the element or one
// of its nodes is not in the mesh.
struct Corners {
    int count = 0;
    std::array<TPoint3D, MeshNodesPerElement> p{};
};

Corners ElementCorners(const ModelStore& store, int Num) {
    Corners c;
    if (Num < 1 || Num > store.Counters.NE || !store.HasMeshRecord(Num)) return c;
    const MeshRecord& e = store.Mesh(Num);
    if (!IsElementType(e.Type)) return c;
    const int n = std::min(ElementType(e.Type).Corners, MeshNodesPerElement);
    for (int k = 0; k < n; ++k) {
        const int node = e.Nodes[size_t(k)];
        if (node < 1 || node > store.Counters.NN || !store.HasMeshRecord(node)) return c;
        c.p[size_t(k)] = store.Mesh(node).Coordinates;
    }
    c.count = n;
    return c;
}

// Heron's area from three side lengths in double; a product that rounding
// makes negative counts as 0.
double Heron(double a, double b, double c) {
    const double s = (a + b + c) * 0.5;
    const double p = s * (s - a) * (s - b) * (s - c);
    return p > 0 ? std::sqrt(p) : 0.0;
}

// Magnitude of the fan area vector of the polygon around r, in double: the
// sum of the projected areas of the triangles (r, N(i), N(i+1)).
double FanArea(const Corners& c, const TPoint3D& r) {
    double ax = 0, ay = 0, az = 0;
    for (int i = 0; i < c.count; ++i) {
        const TPoint3D& a = c.p[size_t(i)];
        const TPoint3D& b = c.p[size_t((i + 1) % c.count)];
        const TPoint3D da = FanDistances(r, a), db = FanDistances(r, b), e = FanDistances(a, b);
        ax += Heron(e.X, da.X, db.X);
        ay += Heron(e.Y, da.Y, db.Y);
        az += Heron(e.Z, da.Z, db.Z);
    }
    return std::sqrt(ax * ax + ay * ay + az * az);
}

// Point i (1-based) of a list, scaled by k.
TPoint3D Scaled(const TPoint3R& P, int i, double k) {
    return Pnts3D_Get(P, i) * k;
}

// Triangle areas of one projection for ObliczPowierzchnie, each step kept in
// single precision as the stored results expect.
float HeronSingle(float a, float b, float c) {
    const float s = float(0.5 * (double(a) + b + c));
    float p = float(double(s) * (double(s) - a) * (double(s) - b) * (double(s) - c));
    return std::sqrt(std::fabs(p));
}

// Adds the projected areas of triangle (a, b, c) to WYN in surface order.
void AddTriangle(const TPoint3D& a, const TPoint3D& b, const TPoint3D& c, TPoint3D& WYN) {
    const TPoint3D ab = FanDistances(a, b), ac = FanDistances(a, c), bc = FanDistances(b, c);
    WYN.X = float(double(WYN.X) + HeronSingle(ab.Z, ac.Z, bc.Z)); // X-Y
    WYN.Y = float(double(WYN.Y) + HeronSingle(ab.Y, ac.Y, bc.Y)); // X-Z
    WYN.Z = float(double(WYN.Z) + HeronSingle(ab.X, ac.X, bc.X)); // Y-Z
}

float Tetrahedron(const TPoint3D& a, const TPoint3D& b, const TPoint3D& c, const TPoint3D& d) {
    Matrix m;
    const TPoint3D* rows[4] = {&a, &b, &c, &d};
    for (int i = 0; i < 4; ++i) {
        m(i + 1, 1) = rows[i]->X;
        m(i + 1, 2) = rows[i]->Y;
        m(i + 1, 3) = rows[i]->Z;
        m(i + 1, 4) = 1;
    }
    return float(std::fabs(double(Determinant(m, 4))) / 6.0);
}

} // namespace

bool If_wewnatrz_Wielokata_2D(const TPoint2R& P, int n, float x, float y, double t) {
    if (n < 3) return false;
    const TPoint2D p1 = Pnts2D_Get(P, 1), p2 = Pnts2D_Get(P, 2), p3 = Pnts2D_Get(P, 3);
    const double cross = (p1.X - p2.X) * (p2.Y - p3.Y) - (p1.Y - p2.Y) * (p2.X - p3.X);
    if (std::fabs(cross) < 1e-10) return false;
    for (int i = 1; i <= n - 2; ++i) {
        const TPoint2D b = Pnts2D_Get(P, i + 1), c = Pnts2D_Get(P, i + 2);
        if (PointInTriangle2D(x, y, p1.X, p1.Y, b.X, b.Y, c.X, c.Y, t)) return true;
    }
    return false;
}

bool If_wewnatrz_Wielokata_3D(const ModelSettings& s, const TPoint3R& P, int n, const TPoint3D& xy) {
    if (n < 3) return false;
    const double t = s.MergePrecision;
    // Working in units of a tenth of the merge precision keeps the triangle
    // test's degenerate-area threshold far below any real face.
    const double k = t >= 1 ? 1.0 : 10.0 / t;
    const TPoint3D p1 = Scaled(P, 1, k), p2 = Scaled(P, 2, k), p3 = Scaled(P, 3, k);
    const TPoint3D q = xy * k;
    const double ux = double(p1.X) - p2.X, uy = double(p1.Y) - p2.Y, uz = double(p1.Z) - p2.Z;
    const double vx = double(p2.X) - p3.X, vy = double(p2.Y) - p3.Y, vz = double(p2.Z) - p3.Z;
    const double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
    const double f = std::sqrt(nx * nx + ny * ny + nz * nz);
    if (f < 1e-10) return false;
    // Distance from the plane in scaled units, back in model units.
    const double dist =
        std::fabs((nx * (double(q.X) - p3.X) + ny * (double(q.Y) - p3.Y) + nz * (double(q.Z) - p3.Z)) / f) /
        k;
    if (dist > t) return false;
    bool inside = false;
    for (int i = 1; i <= n - 2 && !inside; ++i)
        inside = PointInTriangle3D(q, p1, Scaled(P, i + 1, k), Scaled(P, i + 2, k), t);
    return inside;
}

bool If_wewnatrz_Wielokata_3D_Mesh(const ModelStore& store, int Num, const TPoint3D& xy) {
    const Corners c = ElementCorners(store, Num);
    if (c.count < 3) return false;
    double longest = 0;
    for (int i = 0; i < c.count; ++i)
        longest = std::max<double>(longest, OdlRec(c.p[size_t(i)], c.p[size_t((i + 1) % c.count)]));
    const double Ac = FanArea(c, store.Mesh(Num).DrawnCentre);
    const double Ap = FanArea(c, xy);
    return std::fabs(Ac - Ap) <= double(store.Settings.MergePrecision) * longest;
}

TPoint3D ObliczPoleNaWezelMesh(const ModelStore& store, int Num, const TPoint3D& W, TPoint3R& xx) {
    const Corners cr = ElementCorners(store, Num);
    const int c = cr.count;
    if (c < 3) return {};
    if (PntsCapacity(xx) < 16 + c) Pnts3D_Create(xx);
    auto N = [&](int i) { return cr.p[size_t((i - 1) % c)]; }; // N(c + 1) = N(1)
    auto at = [&](int i) { return Pnts3D_Get(xx, i); };
    for (int i = c; i >= 1; --i) {
        Pnts3D_Add(xx, i + 4, FanDistances(W, N(i)));
        Pnts3D_Add(xx, i + 8, FanDistances(N(i), N(i + 1)));
    }
    auto tri = [](float e, float di, float dn) {
        const float s = float((double(e) + di) * 0.5 + double(dn) * 0.5);
        float p = float(double(s) * (double(s) - e));
        p = float(double(p) * (double(s) - di));
        p = float(double(p) * (double(s) - dn));
        return p < 0 ? 0.0f : std::sqrt(p);
    };
    for (int i = c; i >= 1; --i) {
        const TPoint3D e = at(i + 8), di = at(i + 4), dn = at(i == c ? 5 : i + 5);
        Pnts3D_Add(xx, i + 12, {tri(e.X, di.X, dn.X), tri(e.Y, di.Y, dn.Y), tri(e.Z, di.Z, dn.Z)});
    }
    for (int i = c; i >= 2; --i)
        Pnts3D_Add(xx, i, (at(i + 12) + at(i + 11)) * 0.5);
    Pnts3D_Add(xx, 1, (at(13) + at(c + 12)) * 0.5);
    TPoint3D sum;
    for (int i = c; i >= 1; --i)
        sum += at(i);
    return sum;
}

float ObliczPowierzchnie(int n, const TPoint3D& w1, const TPoint3D& w2, const TPoint3D& w3,
                         const TPoint3D& w4, TPoint3D& WYN) {
    WYN = {};
    AddTriangle(w1, w2, w3, WYN);
    if (n != 3) AddTriangle(w1, w3, w4, WYN);
    return float(std::sqrt(double(WYN.X) * WYN.X + double(WYN.Y) * WYN.Y + double(WYN.Z) * WYN.Z));
}

float ObliczObjetosc(int n, const TPoint3D& w1, const TPoint3D& w2, const TPoint3D& w3, const TPoint3D& w4,
                     const TPoint3D& w5, const TPoint3D& w6, const TPoint3D& w7, const TPoint3D& w8) {
    if (n == 4) return Tetrahedron(w1, w2, w3, w4);
    if (n != 8) return 0;
    float v = Tetrahedron(w5, w6, w8, w1);
    v = float(double(v) + Tetrahedron(w1, w2, w3, w6));
    v = float(double(v) + Tetrahedron(w1, w3, w8, w6));
    v = float(double(v) + Tetrahedron(w1, w3, w4, w8));
    v = float(double(v) + Tetrahedron(w6, w7, w8, w3));
    return v;
}

} // namespace kelta
