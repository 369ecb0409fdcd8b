// Flat shells TR-SHELL, QU-SHELL, SH-4wP and the plate PL-4wP, of thickness
// V1: a membrane (constant-strain triangle, or the quadrilateral with
// incompatible modes) plus a Reissner-Mindlin plate whose transverse shear
// is interpolated from tying points so that thin plates do not lock (MITC3,
// MITC4), plus a small drilling stiffness tying each node's turn about the
// normal to the membrane's own turn, so that flat assemblies are not
// singular. At order 2 (TR-SHELL with 6 nodes, QU-SHELL with 8, the mid-side
// nodes after the corners as the plane elements take them) membrane and
// bending are integrated fully; the quadrilateral's transverse shear at the
// reduced 2 x 2 rule, the triangle's projected on a linear-plus-rotation
// field tied along its edges (as MITC elements do), which keeps thin plates
// from locking and leaves no mode without stiffness. The layered plastic
// 8-node quadrilateral ties its transverse shear along its edges instead
// (`QuadraticTiedShear`). Results at the corners in the element's local axes: sx
// sy txy of the middle surface, mxx myy, and mxy. A moment mxx > 0
// stretches the upper (+z) surface. In a temperature scheme the element's own V5 adds to the mean of its
// corners' temperatures as a uniform change, and V6 is the difference between the upper and the lower
// surface, bending the element as alpha V6 / t in both directions.

#include "elements/continuum.h"
#include "elements/continuum_element.h"
#include "elements/element_table.h"
#include "elements/shell_points.h"

#include <algorithm>
#include <cmath>

namespace modul {

namespace {

using namespace continuum;

struct ShellData {
    Shape shape = Shape::Q4;
    int n = 4;       // nodes
    int corners = 4; // corner nodes, the first in the node list
    bool plate = false;
    M3 r;
    double x[8] = {}, y[8] = {};
    double t = 0, E = 0, v = 0, G = 0, rho = 0, alpha = 0, area = 0;
};

ShellData Shell(const ElementContext& c, int number) {
    const Model& m = c.model;
    const ElementRecord& e = m.Elem(number);
    ShellData p;
    const bool tri = e.type == TRSHELL;
    p.plate = e.type == PL4WP;
    if (e.Order() > 2)
        Refuse(CodeElementType, number,
               "rząd aproksymacji " + std::to_string(e.Order()) + " powłoki nie jest obliczany",
               "the order " + std::to_string(e.Order()) + " of a shell is not computed");
    const bool quadratic = e.Order() == 2;
    p.shape = tri ? (quadratic ? Shape::T6 : Shape::T3) : (quadratic ? Shape::Q8 : Shape::Q4);
    p.n = NodeCount(p.shape);
    p.corners = tri ? 3 : 4;
    p.r = LocalAxes(c, number, tri ? 3 : 4);
    const int32_t* nodes = m.Nodes(e);
    const V3 o = Point(m, nodes[0]);
    for (int i = 0; i < p.n; ++i) {
        const V3 d = Point(m, nodes[i]) - o;
        p.x[i] = p.r.row(0).dot(d);
        p.y[i] = p.r.row(1).dot(d);
    }
    p.t = Thickness(c, number);
    const Material& mat = IsotropicMaterial(c, number);
    p.E = mat.E(), p.v = mat.Poisson(), p.rho = mat.MassDensity(), p.alpha = mat.Alpha();
    p.G = p.E / (2 * (1 + p.v));
    // Area of the corner polygon (shoelace) for the drilling stiffness.
    for (int i = 0; i < p.corners; ++i) {
        const int j = (i + 1) % p.corners;
        p.area += 0.5 * (p.x[i] * p.y[j] - p.x[j] * p.y[i]);
    }
    if (!(p.area > 0))
        Refuse(CodeModelData, number, "element jest zdegenerowany (pole nie jest dodatnie)",
               "the element is degenerate (its area is not positive)");
    return p;
}

struct Geometry {
    double n[8], dr[8], ds[8];
    Eigen::Matrix2d j;
    double detJ = 0;
    double nx[8], ny[8];
};

bool Quadratic(const ShellData& p) {
    return p.shape == Shape::T6 || p.shape == Shape::Q8;
}

Geometry At(const ShellData& p, int number, double r, double s) {
    Geometry g;
    ShapeFunctions(p.shape, r, s, g.n, g.dr, g.ds);
    g.j.setZero();
    for (int i = 0; i < p.n; ++i) {
        g.j(0, 0) += g.dr[i] * p.x[i], g.j(0, 1) += g.dr[i] * p.y[i];
        g.j(1, 0) += g.ds[i] * p.x[i], g.j(1, 1) += g.ds[i] * p.y[i];
    }
    g.detJ = g.j.determinant();
    if (!(g.detJ > 0))
        Refuse(CodeModelData, number, "element jest zdegenerowany lub wklęsły (jakobian nie jest dodatni)",
               "the element is degenerate or concave (its Jacobian is not positive)");
    const Eigen::Matrix2d ji = g.j.inverse();
    for (int i = 0; i < p.n; ++i) {
        g.nx[i] = ji(0, 0) * g.dr[i] + ji(0, 1) * g.ds[i];
        g.ny[i] = ji(1, 0) * g.dr[i] + ji(1, 1) * g.ds[i];
    }
    return g;
}

// Local freedoms per node: u v w tx ty tz. The plate's rotations of the
// normal are bx = ty, by = -tx.
constexpr int U = 0, V = 1, W = 2, TX = 3, TY = 4, TZ = 5;

using RowVec = Eigen::RowVectorXd;

// Covariant transverse shear along r (dir 0) or s (dir 1) at a point, as a
// row over the local freedoms.
RowVec CovariantShear(const ShellData& p, int number, double r, double s, int dir) {
    const Geometry g = At(p, number, r, s);
    const double* dn = dir == 0 ? g.dr : g.ds;
    const double xr = g.j(dir, 0), yr = g.j(dir, 1);
    RowVec row = RowVec::Zero(6 * p.n);
    for (int i = 0; i < p.n; ++i) {
        row[6 * i + W] = dn[i];
        row[6 * i + TY] = xr * g.n[i];
        row[6 * i + TX] = -yr * g.n[i];
    }
    return row;
}

// The assumed covariant shear of the 6-node triangle at (r, s): rows
// (e_r, e_s) over its eight coefficients, the linear fields plus
// (s, -r) (d1 r + d2 s).
Eigen::Matrix<double, 2, 8> TriangleShearBasis(double r, double s) {
    Eigen::Matrix<double, 2, 8> b = Eigen::Matrix<double, 2, 8>::Zero();
    b(0, 0) = 1, b(0, 1) = r, b(0, 2) = s, b(0, 6) = s * r, b(0, 7) = s * s;
    b(1, 3) = 1, b(1, 4) = r, b(1, 5) = s, b(1, 6) = -r * r, b(1, 7) = -r * s;
    return b;
}

// The 6-node triangle's shear projected on that field: the tangential shear
// at the two Gauss points of each edge and the mean of both components over
// the element match the displacements' own. Returns the coefficients over
// the local freedoms. A linear shear field is kept as it is, so the patch
// tests pass, and the thin plate does not lock.
Mat TriangleShearCoefficients(const ShellData& p, int number) {
    Eigen::Matrix<double, 8, 8> a;
    Mat rhs = Mat::Zero(8, 6 * p.n);
    const double g[2] = {0.5 - 0.5 / std::sqrt(3.0), 0.5 + 0.5 / std::sqrt(3.0)};
    // Edges from corner 1 to 2, 2 to 3, 3 to 1: start, direction, tangent.
    const double start[3][2] = {{0, 0}, {1, 0}, {0, 1}}, dir[3][2] = {{1, 0}, {-1, 1}, {0, -1}};
    int row = 0;
    for (int edge = 0; edge < 3; ++edge)
        for (double t : g) {
            const double r = start[edge][0] + t * dir[edge][0], s = start[edge][1] + t * dir[edge][1];
            const Eigen::Matrix<double, 2, 8> b = TriangleShearBasis(r, s);
            a.row(row) = dir[edge][0] * b.row(0) + dir[edge][1] * b.row(1);
            rhs.row(row) = dir[edge][0] * CovariantShear(p, number, r, s, 0) +
                           dir[edge][1] * CovariantShear(p, number, r, s, 1);
            ++row;
        }
    a.row(6).setZero(), a.row(7).setZero();
    for (const GaussPoint& q : SurfaceRule(Shape::T6, true)) {
        const Eigen::Matrix<double, 2, 8> b = TriangleShearBasis(q.r, q.s);
        a.row(6) += q.w * b.row(0);
        a.row(7) += q.w * b.row(1);
        rhs.row(6) += q.w * CovariantShear(p, number, q.r, q.s, 0);
        rhs.row(7) += q.w * CovariantShear(p, number, q.r, q.s, 1);
    }
    return a.inverse() * rhs;
}

// Cartesian transverse shears (gxz, gyz) at a point from the tying points.
Eigen::Matrix<double, 2, Eigen::Dynamic> ShearStrain(const ShellData& p, int number, double r, double s) {
    Eigen::Matrix<double, 2, Eigen::Dynamic> e(2, 6 * p.n);
    if (p.shape == Shape::T6) {
        e = TriangleShearBasis(r, s) * TriangleShearCoefficients(p, number);
        return At(p, number, r, s).j.inverse() * e;
    }
    if (p.shape == Shape::Q8) {
        // Displacement-based shear, taken at the reduced rule's points.
        const Geometry g = At(p, number, r, s);
        e.setZero();
        for (int i = 0; i < p.n; ++i) {
            e(0, 6 * i + W) = g.nx[i];
            e(0, 6 * i + TY) = g.n[i];
            e(1, 6 * i + W) = g.ny[i];
            e(1, 6 * i + TX) = -g.n[i];
        }
        return e;
    }
    if (p.shape == Shape::Q4) {
        e.row(0) = 0.5 * (1 + s) * CovariantShear(p, number, 0, 1, 0) +
                   0.5 * (1 - s) * CovariantShear(p, number, 0, -1, 0);
        e.row(1) = 0.5 * (1 + r) * CovariantShear(p, number, 1, 0, 1) +
                   0.5 * (1 - r) * CovariantShear(p, number, -1, 0, 1);
    } else {
        const RowVec er1 = CovariantShear(p, number, 0.5, 0, 0);
        const RowVec es2 = CovariantShear(p, number, 0, 0.5, 1);
        const RowVec er3 = CovariantShear(p, number, 0.5, 0.5, 0);
        const RowVec es3 = CovariantShear(p, number, 0.5, 0.5, 1);
        const RowVec c = er3 - er1 - es3 + es2;
        e.row(0) = er1 + s * c;
        e.row(1) = es2 - r * c;
    }
    const Geometry g = At(p, number, r, s);
    return g.j.inverse() * e;
}

// The layered 8-node quadrilateral's assumed transverse shear at (r, s),
// Cartesian (gxz, gyz): the covariant shear along r tied at the two Gauss
// points of the edges s = -1 and s = 1 and at the centre, interpolated
// linearly in r and quadratically in s (along s the same with r and s
// swapped). An edge's tangential shear depends on that edge's nodes alone,
// so neighbours share it: five ties per component, six constraints per
// element in a mesh for its nine freedoms. The displacement-based shear at
// the 2 x 2 points puts eight there, too many for a collapse mechanism:
// once the bending has yielded, the elastic shear alone decides which
// motions are free, and the 2 x 2 shear held the plate's yield lines (it
// carried 1.08 of its collapse load on a 6 x 6 mesh, 1.10 on 8 x 8).
Eigen::Matrix<double, 2, Eigen::Dynamic> QuadraticTiedShear(const ShellData& p, int number, double r,
                                                            double s) {
    const double g = 1 / std::sqrt(3.0);
    Eigen::Matrix<double, 2, Eigen::Dynamic> e(2, 6 * p.n);
    // dir 0: along r, across s (a = r, b = s); dir 1 the other way round.
    for (int dir = 0; dir < 2; ++dir) {
        const double a = dir == 0 ? r : s, b = dir == 0 ? s : r;
        auto tie = [&](double along, double across) {
            return dir == 0 ? CovariantShear(p, number, along, across, 0)
                            : CovariantShear(p, number, across, along, 1);
        };
        const RowVec hiP = tie(g, 1), hiM = tie(-g, 1), loP = tie(g, -1), loM = tie(-g, -1);
        const RowVec mid = tie(0, 0);
        const RowVec meanHi = 0.5 * (hiP + hiM), meanLo = 0.5 * (loP + loM);
        const RowVec slopeHi = (hiP - hiM) / (2 * g), slopeLo = (loP - loM) / (2 * g);
        e.row(dir) = (1 - b * b) * mid + 0.5 * (b * b + b) * meanHi + 0.5 * (b * b - b) * meanLo +
                     a * (0.5 * (1 + b) * slopeHi + 0.5 * (1 - b) * slopeLo);
    }
    return At(p, number, r, s).j.inverse() * e;
}

struct Rows {
    Eigen::Matrix<double, 3, Eigen::Dynamic> membrane, bending;
    Eigen::Matrix<double, 2, Eigen::Dynamic> shear;
    Eigen::Matrix<double, 3, 4> bubble;
    double detJ = 0;
};

Rows RowsAt(const ShellData& p, int number, double r, double s, bool withShear = false) {
    const Geometry g = At(p, number, r, s);
    Rows k;
    k.detJ = g.detJ;
    k.membrane.setZero(3, 6 * p.n);
    k.bending.setZero(3, 6 * p.n);
    for (int i = 0; i < p.n; ++i) {
        k.membrane(0, 6 * i + U) = g.nx[i];
        k.membrane(1, 6 * i + V) = g.ny[i];
        k.membrane(2, 6 * i + U) = g.ny[i];
        k.membrane(2, 6 * i + V) = g.nx[i];
        k.bending(0, 6 * i + TY) = g.nx[i];
        k.bending(1, 6 * i + TX) = -g.ny[i];
        k.bending(2, 6 * i + TY) = g.ny[i];
        k.bending(2, 6 * i + TX) = -g.nx[i];
    }
    if (withShear) k.shear = ShearStrain(p, number, r, s);
    k.bubble.setZero();
    if (p.shape == Shape::Q4) {
        const Geometry g0 = At(p, number, 0, 0);
        const Eigen::Matrix2d j0i = g0.j.inverse();
        const double f = g0.detJ / g.detJ;
        const double pr[2] = {-2 * r, 0}, ps[2] = {0, -2 * s};
        for (int q = 0; q < 2; ++q) {
            const double px = f * (j0i(0, 0) * pr[q] + j0i(0, 1) * ps[q]);
            const double py = f * (j0i(1, 0) * pr[q] + j0i(1, 1) * ps[q]);
            k.bubble(0, q) = px;
            k.bubble(1, 2 + q) = py;
            k.bubble(2, q) = py;
            k.bubble(2, 2 + q) = px;
        }
    }
    return k;
}

struct Local {
    Mat k;       // 6n x 6n, bubbles condensed
    Mat recover; // bubble amplitudes from the local freedoms
};

// With `membraneBending` false, only the transverse shear and the drilling
// spring (what the layered plastic element keeps elastic).
Local LocalStiffness(const ShellData& p, int number, bool membraneBending = true) {
    const int nd = 6 * p.n;
    Local l;
    l.k.setZero(nd, nd);
    const Eigen::Matrix3d dm = p.t * PlaneStress(p.E, p.v);
    const Eigen::Matrix3d db = p.t * p.t * p.t / 12 * PlaneStress(p.E, p.v);
    const double ds = 5.0 / 6.0 * p.G * p.t;
    Mat kua = Mat::Zero(nd, 4), kaa = Mat::Zero(4, 4);
    const bool quadratic = Quadratic(p);
    for (const GaussPoint& g : SurfaceRule(p.shape, quadratic)) {
        const Rows k = RowsAt(p, number, g.r, g.s, !quadratic);
        const double da = k.detJ * g.w;
        if (membraneBending)
            l.k.noalias() +=
                (k.membrane.transpose() * dm * k.membrane + k.bending.transpose() * db * k.bending) * da;
        if (!quadratic) l.k.noalias() += ds * k.shear.transpose() * k.shear * da;
        if (p.shape == Shape::Q4 && membraneBending) {
            kua.noalias() += k.membrane.transpose() * dm * k.bubble * da;
            kaa.noalias() += k.bubble.transpose() * dm * k.bubble * da;
        }
    }
    if (p.shape == Shape::Q8 && !membraneBending) {
        for (const GaussPoint& g : SurfaceRule(p.shape, true)) {
            const Eigen::Matrix<double, 2, Eigen::Dynamic> shear = QuadraticTiedShear(p, number, g.r, g.s);
            l.k.noalias() += ds * shear.transpose() * shear * (At(p, number, g.r, g.s).detJ * g.w);
        }
    } else if (p.shape == Shape::Q8) {
        for (const GaussPoint& g : SurfaceRule(p.shape, false)) {
            const Eigen::Matrix<double, 2, Eigen::Dynamic> shear = ShearStrain(p, number, g.r, g.s);
            l.k.noalias() += ds * shear.transpose() * shear * (At(p, number, g.r, g.s).detJ * g.w);
        }
    } else if (p.shape == Shape::T6) {
        const Mat c = TriangleShearCoefficients(p, number);
        for (const GaussPoint& g : SurfaceRule(p.shape, true)) {
            const Geometry q = At(p, number, g.r, g.s);
            const Eigen::Matrix<double, 2, Eigen::Dynamic> shear =
                q.j.inverse() * (TriangleShearBasis(g.r, g.s) * c);
            l.k.noalias() += ds * shear.transpose() * shear * (q.detJ * g.w);
        }
    }
    l.recover.setZero(4, nd);
    if (p.shape == Shape::Q4 && membraneBending) {
        l.recover = -Eigen::Matrix4d(kaa).inverse() * kua.transpose();
        l.k.noalias() += kua * l.recover;
    }
    // Drilling: each node's turn about the normal held to the membrane's
    // turn at the centre by a spring far softer than the element.
    const double centre = Triangle(p.shape) ? 1.0 / 3 : 0;
    const Geometry g0 = At(p, number, centre, centre);
    RowVec omega = RowVec::Zero(nd);
    for (int i = 0; i < p.n; ++i) {
        omega[6 * i + V] = 0.5 * g0.nx[i];
        omega[6 * i + U] = -0.5 * g0.ny[i];
    }
    const double kd = 1e-3 * p.G * p.t * p.area;
    for (int i = 0; i < p.n; ++i) {
        RowVec gvec = -omega;
        gvec[6 * i + TZ] += 1;
        l.k.noalias() += kd * gvec.transpose() * gvec;
    }
    return l;
}

// The thermal strain of the middle surface and the thermal curvature of a
// temperature scheme (zero in other schemes).
struct ThermalStrain {
    double membrane = 0;  // alpha dT, along x and along y
    double curvature = 0; // alpha dT' / t, about both axes, upper surface stretched
};

ThermalStrain Thermal(const ElementContext& c, int number, const ShellData& p, const LoadCase& lc) {
    ThermalStrain s;
    if (!lc.thermal || !lc.scheme) return s;
    const ElementRecord& e = c.model.Elem(number);
    s.membrane = p.alpha * (MeanTemperature(c, number, p.corners, lc) + e.value[4]);
    s.curvature = p.alpha * e.value[5] / p.t;
    return s;
}

Mat ToLocal(const ShellData& p) {
    Mat t = Mat::Zero(6 * p.n, 6 * p.n);
    for (int i = 0; i < 2 * p.n; ++i)
        t.block<3, 3>(3 * i, 3 * i) = p.r;
    return t;
}

// t^T kl t for t = ToLocal(p): the local axes turn each node's three
// translations and three rotations alike, so each 3 x 3 block of kl turns
// on its own (64 small products in place of two of 24 x 24).
Mat ToGlobal(const ShellData& p, const Mat& kl) {
    const Eigen::Index blocks = kl.rows() / 3;
    Mat k(kl.rows(), kl.cols());
    for (Eigen::Index i = 0; i < blocks; ++i)
        for (Eigen::Index j = 0; j < blocks; ++j)
            k.block<3, 3>(3 * i, 3 * j).noalias() =
                p.r.transpose() * (kl.block<3, 3>(3 * i, 3 * j) * p.r).eval();
    return k;
}

void ShellFreedoms(const ElementContext& c, int number, FreedomNodes& fn) {
    NodeFreedoms(c, number, Shell(c, number).n, 6, fn);
}

void ShellStiffness(const ElementContext& c, int number, Mat& k) {
    const ShellData p = Shell(c, number);
    k = ToGlobal(p, LocalStiffness(p, number).k);
}

void ShellMass(const ElementContext& c, int number, bool lumped, Mat& m) {
    const ShellData p = Shell(c, number);
    Mat mn = SurfaceNodeMass(p.shape, p.rho * p.t, [&](double r, double s, double* n) {
        const Geometry q = At(p, number, r, s);
        std::copy(q.n, q.n + p.n, n);
        return q.detJ;
    });
    if (lumped) LumpByDiagonal(mn);
    const double rotary = p.t * p.t / 12;
    Mat ml = Mat::Zero(6 * p.n, 6 * p.n);
    for (int i = 0; i < p.n; ++i)
        for (int j = 0; j < p.n; ++j) {
            for (int d = 0; d < 3; ++d)
                ml(6 * i + d, 6 * j + d) = mn(i, j);
            ml(6 * i + TX, 6 * j + TX) = ml(6 * i + TY, 6 * j + TY) = rotary * mn(i, j);
        }
    const Mat t = ToLocal(p);
    m = t.transpose() * ml * t;
}

bool ShellLoads(const ElementContext& c, int number, const LoadCase& lc, Vec& f) {
    if (!lc.thermal) return false;
    const ShellData p = Shell(c, number);
    const ThermalStrain th = Thermal(c, number, p, lc);
    if (th.membrane == 0 && th.curvature == 0) return false;
    const Eigen::Matrix3d d = PlaneStress(p.E, p.v);
    const Eigen::Vector3d n0 = p.t * d * Eigen::Vector3d(th.membrane, th.membrane, 0);
    const Eigen::Vector3d m0 = p.t * p.t * p.t / 12 * d * Eigen::Vector3d(th.curvature, th.curvature, 0);
    Vec fl = Vec::Zero(6 * p.n);
    for (const GaussPoint& g : SurfaceRule(p.shape, Quadratic(p))) {
        const Rows k = RowsAt(p, number, g.r, g.s);
        fl.noalias() += (k.membrane.transpose() * n0 + k.bending.transpose() * m0) * (k.detJ * g.w);
    }
    f = ToLocal(p).transpose() * fl;
    return true;
}

void ShellResults(const ElementContext& c, int number, const LoadCase& lc, const Vec& u, PointResults& out) {
    const ShellData p = Shell(c, number);
    const Local l = LocalStiffness(p, number);
    const Vec ul = ToLocal(p) * u;
    const Vec a = p.shape == Shape::Q4 ? Vec(l.recover * ul) : Vec::Zero(4);
    const ThermalStrain th = Thermal(c, number, p, lc);
    const Eigen::Matrix3d dm = PlaneStress(p.E, p.v);
    const Eigen::Matrix3d db = p.t * p.t * p.t / 12 * dm;
    const Eigen::Vector3d e0(th.membrane, th.membrane, 0);
    const Eigen::Vector3d k0(th.curvature, th.curvature, 0);
    // Per point: sx sy txy mxx myy mxy.
    auto valuesAt = [&](double r, double s) {
        const Rows k = RowsAt(p, number, r, s);
        Eigen::Matrix<double, 6, 1> v;
        Eigen::Vector3d e = k.membrane * ul;
        if (p.shape == Shape::Q4) e += k.bubble * a;
        v.head<3>() = dm * (e - e0);
        v.tail<3>() = db * (k.bending * ul - k0);
        return v;
    };
    Eigen::Matrix<double, 6, 1> corner[4];
    if (p.shape == Shape::Q4 || p.shape == Shape::Q8) {
        GaussToCorners(p.shape, valuesAt, corner);
    } else if (p.shape == Shape::T6) {
        // The linear field through the three points of the rule, at the corners.
        const Eigen::Matrix<double, 6, 1> v1 = valuesAt(1.0 / 6, 1.0 / 6), v2 = valuesAt(2.0 / 3, 1.0 / 6),
                                          v3 = valuesAt(1.0 / 6, 2.0 / 3);
        const double cr[3] = {0, 1, 0}, cs[3] = {0, 0, 1};
        for (int k = 0; k < 3; ++k)
            corner[k] = v1 + (v2 - v1) * (2 * (cr[k] - 1.0 / 6)) + (v3 - v1) * (2 * (cs[k] - 1.0 / 6));
    } else {
        const Eigen::Matrix<double, 6, 1> v = valuesAt(1.0 / 3, 1.0 / 3);
        for (int k = 0; k < 3; ++k)
            corner[k] = v;
    }
    out.points = p.corners;
    out.values = p.plate ? 3 : 6;
    for (int k = 0; k < p.corners; ++k) {
        const Eigen::Matrix<double, 6, 1>& v = corner[k];
        if (p.plate) {
            out.value[k][0] = v[3], out.value[k][1] = v[4], out.value[k][2] = v[5];
        } else {
            for (int j = 0; j < 6; ++j)
                out.value[k][j] = v[j];
        }
        for (int d = 0; d < 6; ++d)
            out.disp[k][d] = u[6 * k + d];
    }
}

} // namespace

const ContinuumFamily ShellFamily{ShellFreedoms, ShellStiffness, ShellMass, ShellLoads, ShellResults};

namespace continuum {

ShellPoints ShellElementPoints(const ElementContext& c, int number) {
    const ShellData p = Shell(c, number);
    ShellPoints out;
    out.toLocal = ToLocal(p);
    out.elastic = LocalStiffness(p, number, false).k;
    out.corners = p.corners;
    out.plate = p.plate;
    out.t = p.t, out.E = p.E, out.nu = p.v;
    const Shape corner = Triangle(p.shape) ? Shape::T3 : Shape::Q4;
    // The layered element integrates its membrane and bending by the rule
    // of the linear element: 3 x 3 points on the 8-node quadrilateral, 3 on
    // the triangles and 2 x 2 on the 4-node quadrilateral. With the 8-node
    // quadrilateral's tied shear (above) it has no motion without stiffness
    // but the rigid ones; at 2 x 2 points it would keep a bending mode
    // without stiffness, along which a collapse mechanism forms too early.
    const std::vector<GaussPoint> rule = SurfaceRule(p.shape, p.shape == Shape::Q8);
    for (size_t q = 0; q < rule.size(); ++q) {
        const Rows k = RowsAt(p, number, rule[q].r, rule[q].s);
        ShellPoint sp;
        sp.membrane = k.membrane;
        sp.bending = k.bending;
        sp.bubble = p.shape == Shape::Q4 ? Mat(k.bubble) : Mat(3, 0);
        sp.area = k.detJ * rule[q].w;
        out.points.push_back(std::move(sp));
    }
    out.extrapolate = SurfaceCornerFit(corner, p.corners, rule);
    return out;
}

} // namespace continuum

} // namespace modul
