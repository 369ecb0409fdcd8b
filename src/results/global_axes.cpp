#include "results/global_axes.h"

#include <cmath>

#include "core/element_types.h"
#include "core/model_store.h"

namespace kelta {

namespace {

using V3 = std::array<double, 3>;

V3 Sub(const TPoint3D& a, const TPoint3D& b) {
    return {double(a.X) - b.X, double(a.Y) - b.Y, double(a.Z) - b.Z};
}
double Dot(const V3& a, const V3& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
V3 Cross(const V3& a, const V3& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
bool Unit(V3& v) {
    const double l = std::sqrt(Dot(v, v));
    if (!(l > 0) || !std::isfinite(l)) return false;
    for (double& c : v) c /= l;
    return true;
}

// Node k (1-based) of element n, when it names a node of the mesh.
bool NodeAt(const ModelStore& s, int n, int k, TPoint3D& p) {
    const int node = s.Mesh(n).Nodes[size_t(k - 1)];
    if (node < 1 || node > s.Counters.NN || !s.HasMeshRecord(node)) return false;
    p = s.Mesh(node).Coordinates;
    return true;
}

} // namespace

bool Trans(const ModelStore& store, int typ, int n, Matrix6& T, AxesRotation3& TT) {
    T = {};
    TT = {};
    if (!store.HasMeshRecord(n)) return false;
    int from = 1, to = 2, ref = 0, refFrom = 1;
    switch (typ) {
    case 1: case 18: case 19: ref = 0; break;
    case 2: case 3: case 5: case 7: case 11: case 12: case 13: case 14: case 15: case 17: case 20: case 22: ref = 3; break;
    case 4: case 6: case 8: case 10: ref = 4; break;
    case 16: from = 3; to = 1; ref = 2; refFrom = 3; break;
    default: return false;
    }
    TPoint3D a, b;
    if (!NodeAt(store, n, from, a) || !NodeAt(store, n, to, b)) return false;
    V3 x = Sub(b, a);
    V3 xu = x;
    if (!Unit(xu)) return false;
    V3 y{0, 0, 0}, z{0, 0, 0};
    if (ref) {
        TPoint3D r, rf;
        if (!NodeAt(store, n, ref, r) || !NodeAt(store, n, refFrom, rf)) return false;
        const V3 w = Sub(r, rf);
        const double xx = Dot(x, x), xw = Dot(x, w);
        y = {xx * w[0] - xw * x[0], xx * w[1] - xw * x[1], xx * w[2] - xw * x[2]};
        // A reference in line with x leaves no plane to turn in.
        if (std::sqrt(Dot(y, y)) <= 1e-9 * xx * std::sqrt(Dot(w, w)) || !Unit(y)) return false;
        z = Cross(xu, y);
    }
    const V3 rows[3] = {xu, y, z};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) TT[size_t(i)][size_t(j)] = rows[i][size_t(j)];
    auto X = [&](int i) { return rows[i - 1][0]; };
    auto Y = [&](int i) { return rows[i - 1][1]; };
    auto Z = [&](int i) { return rows[i - 1][2]; };
    for (int i = 1; i <= 3; ++i)
        T[size_t(i - 1)] = {X(i) * X(i), Y(i) * Y(i), Z(i) * Z(i), X(i) * Y(i), Y(i) * Z(i), X(i) * Z(i)};
    const int pairs[3][2] = {{1, 2}, {2, 3}, {1, 3}};
    for (int r = 0; r < 3; ++r) {
        const int a1 = pairs[r][0], a2 = pairs[r][1];
        T[size_t(3 + r)] = {2 * X(a1) * X(a2), 2 * Y(a1) * Y(a2), 2 * Z(a1) * Z(a2), X(a1) * Y(a2) + X(a2) * Y(a1),
                            Y(a1) * Z(a2) + Y(a2) * Z(a1), X(a1) * Z(a2) + X(a2) * Z(a1)};
    }
    return true;
}

void SigmaToGlob(const ModelStore& store, int typ, int num, const ResultBlock& local, ResultBlock& global,
                 MomentShears* momentShears) {
    const ResultBlock s = local; // the two may be the same block
    global.fill(0.0f);
    if (momentShears) momentShears->fill(0.0f);
    if (!IsElementType(typ) || typ == EmptyElementType || typ == 21) return;
    Matrix6 M;
    AxesRotation3 R;
    if (!Trans(store, typ, num, M, R)) return;
    const int corners = ElementType(typ).Corners;
    auto at = [](int p, int k) { return size_t((p - 1) * 18 + k - 1); };
    // g[first..first+2] = R^T s[first..first+2]
    auto vec = [&](int p, int first) {
        for (int j = 0; j < 3; ++j) {
            double v = 0;
            for (int i = 0; i < 3; ++i) v += R[size_t(i)][size_t(j)] * s[at(p, first + i)];
            global[at(p, first + j)] = float(v);
        }
    };
    // g[first..first+2] = M3^T s[first..first+2]
    auto m3 = [&](int p, int first) {
        for (int j = 0; j < 3; ++j) {
            double v = 0;
            for (int i = 0; i < 3; ++i) v += M[size_t(i)][size_t(j)] * s[at(p, first + i)];
            global[at(p, first + j)] = float(v);
        }
    };
    auto m6 = [&](int p) {
        for (int j = 0; j < 6; ++j) {
            double v = 0;
            for (int i = 0; i < 6; ++i) v += M[size_t(i)][size_t(j)] * s[at(p, 7 + i)];
            global[at(p, 7 + j)] = float(v);
        }
    };
    // A plane tensor of the element's surface (xx, yy, zz and the in-plane
    // shear xy) turned whole; its normal components go to
    // g[first..first+2] of point p, its shears to shears[0..2] when given.
    auto plane = [&](int p, int first, double xx, double yy, double zz, double xy, float* shears = nullptr) {
        const double t[6] = {xx, yy, zz, xy, 0, 0};
        for (int j = 0; j < 6; ++j) {
            double v = 0;
            for (int i = 0; i < 6; ++i)
                v += M[size_t(i)][size_t(j)] * t[i];
            if (j < 3)
                global[at(p, first + j)] = float(v);
            else if (shears)
                shears[j - 3] = float(v);
        }
    };
    // Shells and plates: the upper and the lower surface carry the shear of
    // the middle surface plus or minus 6 mxy / t^2, as their normal stresses
    // carry 6 mxx / t^2 and 6 myy / t^2; mxy is kept in the slot of mzz,
    // which a shell has not. Without a thickness the surfaces take the
    // middle surface's shear alone.
    const float thickness = store.Mesh(num).SpringStiffness[0];
    const double bendingShear =
        thickness > 0 && std::isfinite(thickness) ? 6.0 / (double(thickness) * thickness) : 0;
    auto surfaces = [&](int p) {
        const double mxy = s[at(p, 18)], middle = s[at(p, 10)];
        plane(p, 1, s[at(p, 1)], s[at(p, 2)], s[at(p, 3)], middle + bendingShear * mxy);
        plane(p, 4, s[at(p, 4)], s[at(p, 5)], s[at(p, 6)], middle - bendingShear * mxy);
        m3(p, 13);
        plane(p, 16, s[at(p, 16)], s[at(p, 17)], 0, mxy,
              momentShears ? momentShears->data() + size_t(p - 1) * 3 : nullptr);
    };
    for (int p = 1; p <= corners; ++p) {
        switch (typ) {
        case 1: case 18: case 19: vec(p, 1); break;
        case 2: case 20: vec(p, 1); vec(p, 4); break;
        case 17:
            vec(p, 1);
            vec(p, 4);
            if (p >= 3)
                for (int k = 3; k <= 6; ++k) global[at(p, k)] = -global[at(p, k)];
            break;
        case 3: case 4: case 7: case 8: case 11: case 12: case 22:
            m6(p);
            for (int k = 0; k < 3; ++k) global[at(p, 1 + k)] = global[at(p, 4 + k)] = global[at(p, 7 + k)];
            break;
        case 5: case 6: case 14:
            m6(p);
            surfaces(p);
            break;
        case 13:
            surfaces(p);
            break;
        case 10: case 15: case 16: m6(p); break;
        default: break;
        }
    }
}

} // namespace kelta
