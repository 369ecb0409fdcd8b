// Plane elements in plane stress (TR-PSN, QU-PSN, PSN-4wP) and plane strain
// (TR-PSO, QU-PSO, PSO-4wP) of thickness V1, in the plane of their corners:
// the constant-strain triangle, the quadrilateral with incompatible modes
// (Wilson's bubble modes with Taylor's correction: passes the patch test and
// does not lock in bending), and at order 2 the 6-node triangle and the
// 8-node serendipity quadrilateral. Results at the corners in the element's
// local axes: sx sy sz txy, the six displacements, ex ey ez gxy.

#include "elements/continuum_element.h"
#include "elements/continuum_points.h"
#include "elements/element_table.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace modul {

namespace {

using namespace continuum;

// What each entry point below needs about one element, gathered afresh by Plane on every call. n
// counts all nodes and corners only the corner ones, so a 6-node triangle has n = 6 and corners =
// 3. The x and y entries past n stay zero.
struct PlaneData {
    Shape shape = Shape::Q4;
    int n = 4;
    int corners = 4;
    bool strain = false;
    bool bubbles = false;
    M3 r;
    double x[8] = {}, y[8] = {};
    double t = 0, E = 0, v = 0, rho = 0, alpha = 0;
    Eigen::Matrix3d d;
};

PlaneData Plane(const ElementContext& c, int number) {
    const Model& m = c.model;
    const ElementRecord& e = m.Elem(number);
    PlaneData p;
    const int type = e.type;
    const bool tri = TypeRowOf(type)->corners == 3;
    p.strain = KindOfType(type) == AsPlaneStrain;
    const int order = e.Order();
    // Order 2 is accepted only for types other than PSN4WP and PSO4WP. The refusal also keeps n
    // within the eight entries of x and y.
    if (order > 2 || (order == 2 && (type == PSN4WP || type == PSO4WP)))
        Refuse(CodeElementType, number, "rząd aproksymacji " + std::to_string(order) + " nie jest obliczany",
               "the order " + std::to_string(order) + " is not computed");
    p.shape = tri ? (order == 2 ? Shape::T6 : Shape::T3) : (order == 2 ? Shape::Q8 : Shape::Q4);
    p.n = NodeCount(p.shape);
    p.corners = tri ? 3 : 4;
    // Only the 4-node shape takes bubble modes. The functions below test this flag before using
    // bubble matrices, which are zero for the other shapes.
    p.bubbles = p.shape == Shape::Q4;
    p.r = LocalAxes(c, number, tri ? 3 : 4);
    const int32_t* nodes = m.Nodes(e);
    // Coordinates are measured from the first node along the first two local axes. Any offset of a
    // node along the third axis is dropped, so the element is treated as flat.
    const V3 o = Point(m, nodes[0]);
    for (int i = 0; i < p.n; ++i) {
        const V3 d = Point(m, nodes[i]) - o;
        p.x[i] = p.r.row(0).dot(d);
        p.y[i] = p.r.row(1).dot(d);
    }
    p.t = Thickness(c, number);
    const Material& mat = IsotropicMaterial(c, number);
    p.E = mat.E(), p.v = mat.Poisson(), p.rho = mat.MassDensity(), p.alpha = mat.Alpha();
    p.d = p.strain ? PlaneStrain(p.E, p.v) : PlaneStress(p.E, p.v);
    return p;
}

// Strain matrices at one point. Rows are ex, ey and gxy, the order of d; columns of b alternate u
// and v, so node i owns columns 2i and 2i + 1.
struct PointB {
    Eigen::Matrix<double, 3, Eigen::Dynamic> b; // over the 2n in-plane freedoms
    Eigen::Matrix<double, 3, 4> bubble;         // over the four bubble amplitudes
    double n[8] = {};
    double detJ = 0;
};

// Row 0 holds the derivatives of x and y by r, row 1 those by s. With this layout the inverse
// times (dr, dt) gives the derivatives by x and y, as StrainAt uses it.
void Jacobian(const PlaneData& p, const double* dr, const double* dt, Eigen::Matrix2d& j) {
    j.setZero();
    for (int i = 0; i < p.n; ++i) {
        j(0, 0) += dr[i] * p.x[i], j(0, 1) += dr[i] * p.y[i];
        j(1, 0) += dt[i] * p.x[i], j(1, 1) += dt[i] * p.y[i];
    }
}

PointB StrainAt(const PlaneData& p, int number, double r, double s) {
    PointB out;
    double dr[8], dt[8];
    ShapeFunctions(p.shape, r, s, out.n, dr, dt);
    Eigen::Matrix2d j;
    Jacobian(p, dr, dt, j);
    out.detJ = j.determinant();
    // Written as a negated comparison so that a determinant that is not a number is refused too.
    // It must come before the inverse and the division by detJ below.
    if (!(out.detJ > 0))
        Refuse(CodeModelData, number, "element jest zdegenerowany lub wklęsły (jakobian nie jest dodatni)",
               "the element is degenerate or concave (its Jacobian is not positive)");
    const Eigen::Matrix2d ji = j.inverse();
    out.b.setZero(3, 2 * p.n);
    for (int i = 0; i < p.n; ++i) {
        const double nx = ji(0, 0) * dr[i] + ji(0, 1) * dt[i];
        const double ny = ji(1, 0) * dr[i] + ji(1, 1) * dt[i];
        out.b(0, 2 * i) = nx;
        out.b(1, 2 * i + 1) = ny;
        out.b(2, 2 * i) = ny;
        out.b(2, 2 * i + 1) = nx;
    }
    out.bubble.setZero();
    if (p.bubbles) {
        // Derivatives of 1 - r^2 and 1 - s^2 through the Jacobian at the
        // centre, scaled by det J0 / det J, so that they integrate to zero.
        double c[4], cr[4], ct[4];
        ShapeFunctions(p.shape, 0, 0, c, cr, ct);
        Eigen::Matrix2d j0;
        Jacobian(p, cr, ct, j0);
        const Eigen::Matrix2d j0i = j0.inverse();
        // The factor cancels the detJ that the integration multiplies in: with det J0 = 1 and detJ
        // = 1.25, f is 0.8 and the product is 1 again. What remains is proportional to -2r or -2s,
        // which sums to zero over points placed symmetrically about the centre.
        const double f = j0.determinant() / out.detJ;
        const double pr[2] = {-2 * r, 0}, ps[2] = {0, -2 * s};
        // Mode k = 0 varies with r and k = 1 with s. Amplitudes 0 and 1 displace along local x, 2
        // and 3 along local y, hence the column offset of 2.
        for (int k = 0; k < 2; ++k) {
            const double px = f * (j0i(0, 0) * pr[k] + j0i(0, 1) * ps[k]);
            const double py = f * (j0i(1, 0) * pr[k] + j0i(1, 1) * ps[k]);
            out.bubble(0, k) = px;
            out.bubble(1, 2 + k) = py;
            out.bubble(2, k) = py;
            out.bubble(2, 2 + k) = px;
        }
    }
    return out;
}

// In-plane freedoms (u, v per node) from the global translations.
Mat ToLocal(const PlaneData& p) {
    // A 2n by 3n matrix. Its transpose carries local forces back to global ones, so the element
    // gives no stiffness or load along its normal.
    Mat t = Mat::Zero(2 * p.n, 3 * p.n);
    for (int i = 0; i < p.n; ++i) {
        t.block<1, 3>(2 * i, 3 * i) = p.r.row(0);
        t.block<1, 3>(2 * i + 1, 3 * i) = p.r.row(1);
    }
    return t;
}

// In plane strain the blocked thickness expansion pushes back into the plane, which the factor 1 +
// v accounts for: alpha = 1e-5, 10 degrees and v = 0.3 give 1.3e-4 instead of 1e-4. Shear has no
// thermal part.
Eigen::Vector3d InitialStrain(const PlaneData& p, double temperature) {
    const double e0 = p.alpha * temperature * (p.strain ? 1 + p.v : 1);
    return Eigen::Vector3d(e0, e0, 0);
}

// Stiffness over the in-plane freedoms with the bubbles condensed, and what
// recovers the bubble amplitudes from them: a = recover * u.
void LocalStiffness(const PlaneData& p, int number, Mat& k, Mat& recover) {
    const int nd = 2 * p.n;
    k.setZero(nd, nd);
    Mat kua = Mat::Zero(nd, 4), kaa = Mat::Zero(4, 4);
    // PlaneLoads and PlaneElementPoints choose their rule by the same expression. Change them
    // together, or thermal loads and point data will no longer match this stiffness.
    for (const GaussPoint& g : SurfaceRule(p.shape, p.shape == Shape::Q8 || p.shape == Shape::T6)) {
        const PointB b = StrainAt(p, number, g.r, g.s);
        const double dv = p.t * b.detJ * g.w;
        k.noalias() += b.b.transpose() * p.d * b.b * dv;
        if (p.bubbles) {
            kua.noalias() += b.b.transpose() * p.d * b.bubble * dv;
            kaa.noalias() += b.bubble.transpose() * p.d * b.bubble * dv;
        }
    }
    // Sized and zeroed for every shape; without bubbles kaa is zero and cannot be inverted, so the
    // condensation must stay inside the test.
    recover.setZero(4, nd);
    if (p.bubbles) {
        const Eigen::Matrix4d inv = Eigen::Matrix4d(kaa).inverse();
        // No load acts on the bubbles, so their equations read kua^T u + kaa a = 0. Solving for a
        // gives recover, and putting it back lowers the stiffness by kua kaa^-1 kua^T.
        recover = -inv * kua.transpose();
        k.noalias() += kua * recover;
    }
}

// Three translations per node, matching the 3n columns of ToLocal.
void PlaneFreedoms(const ElementContext& c, int number, FreedomNodes& fn) {
    NodeFreedoms(c, number, Plane(c, number).n, 3, fn);
}

void PlaneStiffness(const ElementContext& c, int number, Mat& k) {
    const PlaneData p = Plane(c, number);
    Mat kl, recover;
    LocalStiffness(p, number, kl, recover);
    const Mat t = ToLocal(p);
    k = t.transpose() * kl * t;
}

void PlaneMass(const ElementContext& c, int number, bool lumped, Mat& m) {
    const PlaneData p = Plane(c, number);
    // Density times thickness is the mass per unit area. The callback supplies the shape functions
    // and detJ at each point; the bubbles carry no mass.
    Mat mn = SurfaceNodeMass(p.shape, p.rho * p.t, [&](double r, double s, double* n) {
        const PointB b = StrainAt(p, number, r, s);
        std::copy(b.n, b.n + p.n, n);
        return b.detJ;
    });
    TranslationMass(std::move(mn), lumped, m);
}

bool PlaneLoads(const ElementContext& c, int number, const LoadCase& lc, Vec& f) {
    // False means no load from this element, and f is then left untouched.
    if (!lc.thermal) return false;
    const PlaneData p = Plane(c, number);
    const double temperature = MeanTemperature(c, number, p.corners, lc);
    if (temperature == 0 || p.alpha == 0) return false;
    // The nodal forces are those that would produce the free thermal strain. PlaneResults
    // subtracts the same strain before computing stress, so both must use InitialStrain and the
    // same mean temperature.
    const Eigen::Vector3d s0 = p.d * InitialStrain(p, temperature);
    Vec fl = Vec::Zero(2 * p.n);
    // The bubbles take no share of a constant initial strain: their
    // corrected derivatives integrate to zero.
    for (const GaussPoint& g : SurfaceRule(p.shape, p.shape == Shape::Q8 || p.shape == Shape::T6)) {
        const PointB b = StrainAt(p, number, g.r, g.s);
        fl.noalias() += b.b.transpose() * s0 * (p.t * b.detJ * g.w);
    }
    f = ToLocal(p).transpose() * fl;
    return true;
}

void PlaneResults(const ElementContext& c, int number, const LoadCase& lc, const Vec& u, PointResults& out) {
    const PlaneData p = Plane(c, number);
    Mat kl, recover;
    // The amplitudes were condensed out of the solved system, so the stiffness is formed again
    // here just to get recover.
    LocalStiffness(p, number, kl, recover);
    const Vec ul = ToLocal(p) * u;
    const Vec a = p.bubbles ? Vec(recover * ul) : Vec::Zero(4);
    const double temperature = MeanTemperature(c, number, p.corners, lc);
    const Eigen::Vector3d e0 = InitialStrain(p, temperature);
    auto strainAt = [&](double r, double s) {
        const PointB b = StrainAt(p, number, r, s);
        Eigen::Vector3d e = b.b * ul;
        if (p.bubbles) e += b.bubble * a;
        return e;
    };
    Eigen::Vector3d corner[4];
    // With bubbles the strain is sampled at Gauss points and extrapolated; the other shapes are
    // evaluated directly at their corners.
    if (p.bubbles) {
        // From the 2 x 2 Gauss points to the corners.
        GaussToCorners(p.shape, strainAt, corner);
    } else {
        for (int k = 0; k < p.corners; ++k) {
            double cr, cs;
            CornerCoordinates(p.shape, k, cr, cs);
            corner[k] = strainAt(cr, cs);
        }
    }
    out.points = p.corners;
    out.values = 4;
    out.valuesAfter = 4;
    for (int k = 0; k < p.corners; ++k) {
        // The reported strain is the total one, thermal part included; only the stress uses e -
        // e0.
        const Eigen::Vector3d e = corner[k];
        const Eigen::Vector3d s = p.d * (e - e0);
        // One of the two stays zero: ez in plane strain, sz in plane stress. Check with plane
        // strain, v = 0.25 and all strains held at zero: sx = sy = -2 E alpha T, so sz = 0.25 *
        // (-4) - 1 = -2 in the same units, equal in all directions as it should be.
        double sz = 0, ez = 0;
        if (p.strain)
            sz = p.v * (s[0] + s[1]) - p.E * p.alpha * temperature;
        else
            ez = -p.v / p.E * (s[0] + s[1]) + p.alpha * temperature;
        // Shear is entry 2 in e and s but entry 3 in the output, after the thickness component.
        const double vals[4] = {s[0], s[1], sz, s[2]};
        const double strains[4] = {e[0], e[1], ez, e[2]};
        for (int j = 0; j < 4; ++j) {
            out.value[k][j] = vals[j];
            out.after[k][j] = strains[j];
        }
        // Translations are copied from u as they stand, without ToLocal.
        for (int d = 0; d < 3; ++d)
            out.disp[k][d] = u[3 * k + d];
    }
}

} // namespace

const ContinuumFamily PlaneFamily{PlaneFreedoms, PlaneStiffness, PlaneMass, PlaneLoads, PlaneResults};

} // namespace modul

namespace modul::continuum {

// Hands out the element's kinematics point by point, with the bubble matrices left uncondensed, so
// the caller has to eliminate the amplitudes itself.
ElementPoints PlaneElementPoints(const ElementContext& c, int number) {
    const PlaneData p = Plane(c, number);
    ElementPoints out;
    out.toLocal = ToLocal(p);
    out.corners = p.corners;
    out.planeStrain = p.strain;
    out.E = p.E, out.nu = p.v;
    // The fit uses the corner shape functions even at order 2, so extrapolated values vary
    // linearly or bilinearly.
    const Shape corner = Triangle(p.shape) ? Shape::T3 : Shape::Q4;
    const std::vector<GaussPoint> rule = SurfaceRule(p.shape, p.shape == Shape::Q8 || p.shape == Shape::T6);
    for (size_t q = 0; q < rule.size(); ++q) {
        const PointB b = StrainAt(p, number, rule[q].r, rule[q].s);
        IntegrationPoint ip;
        ip.b = b.b;
        // Three rows and no columns when there are no bubbles, so the number of amplitudes can be
        // read from the matrix.
        ip.bubble = p.bubbles ? Mat(b.bubble) : Mat(3, 0);
        // For a unit square of thickness 0.2 under the 2 x 2 rule, detJ = 0.25 and each weight is
        // 1, so each point holds 0.05 and the four add up to 0.2.
        ip.volume = p.t * b.detJ * rule[q].w;
        out.points.push_back(std::move(ip));
    }
    out.extrapolate = SurfaceCornerFit(corner, p.corners, rule);
    return out;
}

// Least-squares fit: the solve turns point values into basis coefficients, and cornerBasis
// evaluates them at the corners. The result has a row per corner and a column per point. The
// points must determine every coefficient, or the normal matrix is singular.
Mat CornerFit(const Mat& cornerBasis, const Mat& pointBasis) {
    return cornerBasis * (pointBasis.transpose() * pointBasis).ldlt().solve(pointBasis.transpose());
}

// With four 2 x 2 Gauss points and four corners the fit is exact interpolation: a corner weighs
// its nearest point by 1.866, the two adjacent ones by -0.5 and the farthest by 0.134, which add
// up to 1.
Mat SurfaceCornerFit(Shape corner, int corners, const std::vector<GaussPoint>& rule) {
    Mat cornerBasis(corners, corners), pointBasis(static_cast<Eigen::Index>(rule.size()), corners);
    double n[8], dr[8], dt[8];
    for (int k = 0; k < corners; ++k) {
        double r, s;
        CornerCoordinates(corner, k, r, s);
        ShapeFunctions(corner, r, s, n, dr, dt);
        for (int j = 0; j < corners; ++j)
            cornerBasis(k, j) = n[j];
    }
    for (size_t q = 0; q < rule.size(); ++q) {
        ShapeFunctions(corner, rule[q].r, rule[q].s, n, dr, dt);
        for (int j = 0; j < corners; ++j)
            pointBasis(static_cast<Eigen::Index>(q), j) = n[j];
    }
    return CornerFit(cornerBasis, pointBasis);
}

} // namespace modul::continuum
