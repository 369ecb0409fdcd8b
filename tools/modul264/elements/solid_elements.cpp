// The 8-node brick BOD-8w with incompatible modes (Wilson's nine bubble
// modes with Taylor's correction: passes the patch test, does not lock in
// bending), and at order 2 the 20-node serendipity brick. Results at the corners in the element's local axes
// (x from node 1 to node 2, y towards node 4): sx sy sz txy tyz txz, extrapolated from the 2 x 2 x 2 Gauss
// points.

#include "elements/continuum_element.h"
#include "elements/continuum_points.h"
#include "elements/element_table.h"

#include <cmath>
#include <utility>

namespace modul {

namespace {

using namespace continuum;
using M6 = Eigen::Matrix<double, 6, 6>;
using V6 = Eigen::Matrix<double, 6, 1>;

// The table fixes more than the node signs: Gauss visits its points in this same order, so point g
// lies on the diagonal towards corner g. The extrapolation in SolidResults relies on that match,
// so reordering rows here breaks the stresses as well as the shape functions.
constexpr double Corner[8][3] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                                 {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};

struct SolidData {
    V3 x[8];
    double E = 0, v = 0, rho = 0, alpha = 0;
    double sign = 1; // -1 when the nodes run left-handed
    M6 d;
};

// The strain-displacement rows of a solid node from its shape function's
// global derivatives: normal strains x, y, z, then shears xy, yz, zx.
template <int N>
void FillStrainDisplacement(const Eigen::Matrix<double, 3, N>& dx, Eigen::Matrix<double, 6, 3 * N>& b) {
    // The matrix is cleared first because the loop writes only nine of the eighteen entries in
    // each node's three columns. The shear rows hold engineering strains, the full sum du/dy +
    // dv/dx, and the rest of the code keeps this row order.
    b.setZero();
    for (int i = 0; i < N; ++i) {
        const double x = dx(0, i), y = dx(1, i), z = dx(2, i);
        b(0, 3 * i) = x;
        b(1, 3 * i + 1) = y;
        b(2, 3 * i + 2) = z;
        b(3, 3 * i) = y, b(3, 3 * i + 1) = x;
        b(4, 3 * i + 1) = z, b(4, 3 * i + 2) = y;
        b(5, 3 * i) = z, b(5, 3 * i + 2) = x;
    }
}

// Everything the integrals need at one point of the 8-node brick. The strain rows of b and bubble
// are in global axes and in the same order, so their strains can be added directly.
struct Point8 {
    double n[8];
    Eigen::Matrix<double, 6, 24> b;
    Eigen::Matrix<double, 6, 9> bubble;
    double detJ = 0; // positive
};

// Trilinear shape functions n and their derivatives by r, s, t, one row per direction. The eight
// values add up to 1 everywhere; at corner i its own is 2 * 2 * 2 / 8 = 1 and the others vanish.
// SolidResults also calls this outside the cube, at coordinates of size sqrt(3), to extrapolate.
void Derivatives(double r, double s, double t, double* n, Eigen::Matrix<double, 3, 8>& dn) {
    for (int i = 0; i < 8; ++i) {
        const double a = 1 + Corner[i][0] * r, b = 1 + Corner[i][1] * s, c = 1 + Corner[i][2] * t;
        n[i] = a * b * c / 8;
        dn(0, i) = Corner[i][0] * b * c / 8;
        dn(1, i) = Corner[i][1] * a * c / 8;
        dn(2, i) = Corner[i][2] * a * b / 8;
    }
}

// Rows are the derivatives by r, s, t and columns are x, y, z, which is why j.inverse() * dn gives
// the global derivatives without a transpose.
M3 JacobianAt(const SolidData& d, const Eigen::Matrix<double, 3, 8>& dn) {
    M3 j = M3::Zero();
    for (int i = 0; i < 8; ++i)
        j += dn.col(i) * d.x[i].transpose();
    return j;
}

SolidData Solid(const ElementContext& c, int number) {
    const Model& m = c.model;
    const ElementRecord& e = m.Elem(number);
    SolidData d;
    const int32_t* nodes = m.Nodes(e);
    for (int i = 0; i < 8; ++i)
        d.x[i] = Point(m, nodes[i]);
    const Material& mat = IsotropicMaterial(c, number);
    d.E = mat.E(), d.v = mat.Poisson(), d.rho = mat.MassDensity(), d.alpha = mat.Alpha();
    d.d = Isotropic(d.E, d.v);
    // The Jacobian keeps one sign over the element, or it is folded.
    const double g = 1 / std::sqrt(3.0);
    // A determinant that is zero or not a number adds to neither count, so such an element is
    // refused too: seven positive points and one zero give 7 and 0.
    int positive = 0, negative = 0;
    for (int k = 0; k < 8; ++k) {
        double n[8];
        Eigen::Matrix<double, 3, 8> dn;
        Derivatives(Corner[k][0] * g, Corner[k][1] * g, Corner[k][2] * g, n, dn);
        const double det = JacobianAt(d, dn).determinant();
        positive += det > 0;
        negative += det < 0;
    }
    // Eight negative determinants are accepted: nodes numbered left-handed throughout describe a
    // sound brick, and At takes the absolute value for the volume.
    if (positive != 8 && negative != 8)
        Refuse(CodeModelData, number, "bryła jest zdegenerowana lub wywinięta (jakobian zmienia znak)",
               "the solid is degenerate or folded (its Jacobian changes sign)");
    d.sign = positive == 8 ? 1 : -1;
    return d;
}

Point8 At(const SolidData& d, double r, double s, double t) {
    Point8 p;
    Eigen::Matrix<double, 3, 8> dn;
    Derivatives(r, s, t, p.n, dn);
    const M3 j = JacobianAt(d, dn);
    const double det = j.determinant();
    // Only the volume weight loses its sign. The inverse below uses the signed Jacobian, since the
    // global derivatives come out right for either handedness.
    p.detJ = std::fabs(det);
    const Eigen::Matrix<double, 3, 8> dx = j.inverse() * dn;
    FillStrainDisplacement(dx, p.b);
    // Bubbles 1 - r^2, 1 - s^2, 1 - t^2 for each of u, v, w, through the
    // centre's Jacobian scaled by det J0 / det J.
    double n0[8];
    Eigen::Matrix<double, 3, 8> dn0;
    Derivatives(0, 0, 0, n0, dn0);
    const M3 j0 = JacobianAt(d, dn0);
    const M3 j0i = j0.inverse();
    // Both determinants are signed, so a left-handed numbering cancels out. Multiplied by the
    // point's detJ, the factor leaves the same value at all points, and the bubble strains, linear
    // in r, s or t, then sum to zero over the symmetric Gauss points. A constant stress therefore
    // does no work on the bubbles, which is what the patch test asks for.
    const double f = j0.determinant() / det;
    // Derivatives of the three bubbles by r, s, t; each bubble depends on one coordinate only.
    const V3 dp[3] = {V3(-2 * r, 0, 0), V3(0, -2 * s, 0), V3(0, 0, -2 * t)};
    p.bubble.setZero();
    for (int q = 0; q < 3; ++q) {
        const V3 g = f * (j0i * dp[q]);
        // amplitude q of u (col q), of v (col 3 + q), of w (col 6 + q)
        p.bubble(0, q) = g.x();
        p.bubble(3, q) = g.y();
        p.bubble(5, q) = g.z();
        p.bubble(1, 3 + q) = g.y();
        p.bubble(3, 3 + q) = g.x();
        p.bubble(4, 3 + q) = g.z();
        p.bubble(2, 6 + q) = g.z();
        p.bubble(4, 6 + q) = g.y();
        p.bubble(5, 6 + q) = g.x();
    }
    return p;
}

// The 2 x 2 x 2 rule has unit weights, so f receives the point's number and coordinates but no
// weight.
template <class F> void Gauss(F f) {
    const double g = 1 / std::sqrt(3.0);
    for (int k = 0; k < 8; ++k)
        f(k, Corner[k][0] * g, Corner[k][1] * g, Corner[k][2] * g);
}

// The stiffness after the bubbles are eliminated, and the matrix that gives their nine amplitudes
// back from the 24 nodal displacements.
struct Condensed {
    Eigen::Matrix<double, 24, 24> k;
    Eigen::Matrix<double, 9, 24> recover;
};

Condensed Stiffness24(const SolidData& d) {
    Condensed c;
    c.k.setZero();
    Eigen::Matrix<double, 24, 9> kua = Eigen::Matrix<double, 24, 9>::Zero();
    Eigen::Matrix<double, 9, 9> kaa = Eigen::Matrix<double, 9, 9>::Zero();
    Gauss([&](int, double r, double s, double t) {
        const Point8 p = At(d, r, s, t);
        c.k.noalias() += p.b.transpose() * d.d * p.b * p.detJ;
        kua.noalias() += p.b.transpose() * d.d * p.bubble * p.detJ;
        kaa.noalias() += p.bubble.transpose() * d.d * p.bubble * p.detJ;
    });
    // No outside force acts on the bubbles, so kua^T u + kaa a = 0 and a = -kaa^-1 kua^T u.
    // Putting this back into the nodal equations gives the term added to k below, which softens
    // the element.
    c.recover = -kaa.inverse() * kua.transpose();
    c.k.noalias() += kua * c.recover;
    return c;
}

// The 20-node serendipity brick (order 2). Its twelve mid-side nodes follow
// the corners ring by ring, as the surface elements take theirs (each ring's
// first node on the edge that ends at its first corner): 9-12 on the lower
// face's edges 4-1, 1-2, 2-3, 3-4; 13-16 on the upper face's edges 8-5, 5-6,
// 6-7, 7-8; 17-20 on the edges 1-5, 2-6, 3-7, 4-8. Integrated at 3 x 3 x 3
// points; stresses extrapolated to the corners from the 2 x 2 x 2 points.
constexpr int Edge20[12][2] = {{3, 0}, {0, 1}, {1, 2}, {2, 3}, {7, 4}, {4, 5},
                               {5, 6}, {6, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};

struct Solid20 {
    V3 x[20];
    double E = 0, v = 0, rho = 0, alpha = 0;
    M6 d;
};

// Shape functions and their derivatives by r, s, t.
void Derivatives20(const double* p, double* n, Eigen::Matrix<double, 3, 20>& dn) {
    // Corner functions. At its own corner the value is 8 * (3 - 2) / 8 = 1; at the middle of an
    // edge meeting there the sum is 2, so it vanishes.
    for (int i = 0; i < 8; ++i) {
        const double* c = Corner[i];
        const double f[3] = {1 + c[0] * p[0], 1 + c[1] * p[1], 1 + c[2] * p[2]};
        const double sum = c[0] * p[0] + c[1] * p[1] + c[2] * p[2];
        n[i] = f[0] * f[1] * f[2] * (sum - 2) / 8;
        for (int k = 0; k < 3; ++k) {
            const double others = f[(k + 1) % 3] * f[(k + 2) % 3];
            // The product rule on f[k] * (sum - 2): both factors change with p[k] at the rate
            // c[k], hence the extra f[k] in the bracket.
            dn(k, i) = c[k] * others * (sum - 2 + f[k]) / 8;
        }
    }
    for (int e = 0; e < 12; ++e) {
        const double* a = Corner[Edge20[e][0]];
        const double* b = Corner[Edge20[e][1]];
        double c[3];
        int along = 0;
        for (int k = 0; k < 3; ++k) {
            c[k] = (a[k] + b[k]) / 2;
            // The ends of an edge differ in one coordinate, so exactly one average is zero and
            // names the edge's direction. For the first edge, (-1, 1, -1) to (-1, -1, -1), c is
            // (-1, 0, -1) and along is 1.
            if (c[k] == 0) along = k;
        }
        const int j = (along + 1) % 3, l = (along + 2) % 3;
        const double q = 1 - p[along] * p[along], fj = 1 + c[j] * p[j], fl = 1 + c[l] * p[l];
        n[8 + e] = q * fj * fl / 4;
        dn(along, 8 + e) = -2 * p[along] * fj * fl / 4;
        dn(j, 8 + e) = q * c[j] * fl / 4;
        dn(l, 8 + e) = q * fj * c[l] / 4;
    }
}

struct Point20 {
    double n[20];
    Eigen::Matrix<double, 6, 60> b;
    double detJ = 0; // positive
    // Kept beside the absolute value so that SolidFreedoms can count the signs over the element.
    double signedDetJ = 0;
};

Point20 At20(const Solid20& d, int number, double r, double s, double t) {
    Point20 p;
    Eigen::Matrix<double, 3, 20> dn;
    const double at[3] = {r, s, t};
    Derivatives20(at, p.n, dn);
    M3 j = M3::Zero();
    for (int i = 0; i < 20; ++i)
        j += dn.col(i) * d.x[i].transpose();
    p.signedDetJ = j.determinant();
    p.detJ = std::fabs(p.signedDetJ);
    // The test is made at every point asked for, because SolidResults evaluates at the 2 x 2 x 2
    // points, which are not among the 27 that SolidFreedoms checks.
    if (!(p.detJ > 0)) // zero or not a number: no inverse
        Refuse(CodeModelData, number, "bryła jest zdegenerowana (jakobian jest zerowy)",
               "the solid is degenerate (its Jacobian is zero)");
    const Eigen::Matrix<double, 3, 20> dx = j.inverse() * dn;
    FillStrainDisplacement(dx, p.b);
    return p;
}

// The weights add up to 2 in each direction and so to 8 over the cube. Unlike Gauss, this hands f
// a weight, which the caller must multiply in; r runs fastest.
template <class F> void Gauss27(F f) {
    const double a = std::sqrt(0.6);
    const double x[3] = {-a, 0, a}, w[3] = {5.0 / 9, 8.0 / 9, 5.0 / 9};
    for (int k = 0; k < 3; ++k)
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i)
                f(x[i], x[j], x[k], w[i] * w[j] * w[k]);
}

// Gathers nodes and material without looking at the geometry: the fold check for order 2 is in
// SolidFreedoms, and At20 refuses only a zero determinant.
Solid20 Quadratic(const ElementContext& c, int number) {
    const Model& m = c.model;
    const int32_t* nodes = m.Nodes(m.Elem(number));
    Solid20 d;
    for (int i = 0; i < 20; ++i)
        d.x[i] = Point(m, nodes[i]);
    const Material& mat = IsotropicMaterial(c, number);
    d.E = mat.E(), d.v = mat.Poisson(), d.rho = mat.MassDensity(), d.alpha = mat.Alpha();
    d.d = Isotropic(d.E, d.v);
    return d;
}

// Callers compare the result with 2 and treat any lower order as the 8-node brick.
int OrderOf(const ElementContext& c, int number) {
    const int order = c.model.Elem(number).Order();
    if (order > 2)
        Refuse(CodeElementType, number,
               "rząd aproksymacji " + std::to_string(order) + " bryły nie jest obliczany",
               "the order " + std::to_string(order) + " of a solid is not computed");
    return order;
}

void SolidFreedoms(const ElementContext& c, int number, FreedomNodes& fn) {
    const int n = OrderOf(c, number) == 2 ? 20 : 8;
    if (n == 20) {
        // The Jacobian keeps one sign over the element, or it is folded.
        const Solid20 d = Quadratic(c, number);
        int positive = 0, negative = 0;
        Gauss27([&](double r, double s, double t, double) {
            const double det = At20(d, number, r, s, t).signedDetJ;
            positive += det > 0;
            negative += det < 0;
        });
        if (positive != 27 && negative != 27)
            Refuse(CodeModelData, number, "bryła jest zdegenerowana lub wywinięta (jakobian zmienia znak)",
                   "the solid is degenerate or folded (its Jacobian changes sign)");
    } else {
        // Called for its refusal of a bad shape alone; the data it returns is not needed here.
        Solid(c, number);
    }
    NodeFreedoms(c, number, n, 3, fn);
}

void SolidStiffness(const ElementContext& c, int number, Mat& k) {
    if (OrderOf(c, number) == 2) {
        const Solid20 d = Quadratic(c, number);
        // The quadratic brick has no incompatible modes, so nothing is condensed and the integral
        // is the final matrix.
        k.setZero(60, 60);
        Gauss27([&](double r, double s, double t, double w) {
            const Point20 p = At20(d, number, r, s, t);
            k.noalias() += p.b.transpose() * d.d * p.b * (p.detJ * w);
        });
        return;
    }
    k = Stiffness24(Solid(c, number)).k;
}

void SolidMass(const ElementContext& c, int number, bool lumped, Mat& m) {
    if (OrderOf(c, number) == 2) {
        const Solid20 d = Quadratic(c, number);
        // One mass matrix per scalar field, 20 x 20, as the three displacements share the same
        // shape functions. Its entries add up to the density times the integrated volume, because
        // the shape functions sum to 1.
        Mat mn = Mat::Zero(20, 20);
        Gauss27([&](double r, double s, double t, double w) {
            const Point20 p = At20(d, number, r, s, t);
            const Eigen::Map<const Eigen::VectorXd> n(p.n, 20);
            mn.noalias() += d.rho * p.detJ * w * n * n.transpose();
        });
        TranslationMass(std::move(mn), lumped, m);
        return;
    }
    const SolidData d = Solid(c, number);
    Mat mn = Mat::Zero(8, 8);
    Gauss([&](int, double r, double s, double t) {
        const Point8 p = At(d, r, s, t);
        const Eigen::Map<const Eigen::VectorXd> n(p.n, 8);
        mn.noalias() += d.rho * p.detJ * n * n.transpose();
    });
    TranslationMass(std::move(mn), lumped, m);
}

// The stress of a free thermal expansion alpha T held back.
V6 ThermalStress(const M6& d, double alpha, double temperature) {
    V6 e0;
    e0 << 1, 1, 1, 0, 0, 0;
    return d * (alpha * temperature * e0);
}

// A false return means no load, and f is then left untouched. One temperature from the eight
// corners serves the whole element, at order 2 as well, so the thermal stress s0 is the same at
// all points.
bool SolidLoads(const ElementContext& c, int number, const LoadCase& lc, Vec& f) {
    if (!lc.thermal) return false;
    const double temperature = MeanTemperature(c, number, 8, lc);
    if (OrderOf(c, number) == 2) {
        const Solid20 d = Quadratic(c, number);
        if (temperature == 0 || d.alpha == 0) return false;
        const V6 s0 = ThermalStress(d.d, d.alpha, temperature);
        f.setZero(60);
        Gauss27([&](double r, double s, double t, double w) {
            const Point20 p = At20(d, number, r, s, t);
            f.noalias() += p.b.transpose() * s0 * (p.detJ * w);
        });
        return true;
    }
    const SolidData d = Solid(c, number);
    if (temperature == 0 || d.alpha == 0) return false;
    const V6 s0 = ThermalStress(d.d, d.alpha, temperature);
    // The bubbles need no thermal term: s0 is constant and their strains integrate to zero against
    // it, so the condensation would add nothing to f.
    f.setZero(24);
    Gauss([&](int, double r, double s, double t) {
        const Point8 p = At(d, r, s, t);
        f.noalias() += p.b.transpose() * s0 * p.detJ;
    });
    return true;
}

void SolidResults(const ElementContext& c, int number, const LoadCase& lc, const Vec& u, PointResults& out) {
    const double temperature = MeanTemperature(c, number, 8, lc);
    V6 e0;
    e0 << 1, 1, 1, 0, 0, 0;
    // Stresses at the 2 x 2 x 2 points for both orders, though order 2 is integrated at 27, so
    // that one extrapolation serves both.
    V6 at[8];
    if (OrderOf(c, number) == 2) {
        const Solid20 d = Quadratic(c, number);
        e0 *= d.alpha * temperature;
        Gauss([&](int g, double r, double s, double t) {
            const Point20 p = At20(d, number, r, s, t);
            at[g] = d.d * (p.b * u - e0);
        });
    } else {
        const SolidData d = Solid(c, number);
        const Condensed k = Stiffness24(d);
        // The amplitudes are not part of the solution u, so they are recovered with the same
        // condensation that formed the stiffness. Without them the bending stresses would not
        // match that stiffness.
        const Eigen::Matrix<double, 9, 1> a = k.recover * u;
        e0 *= d.alpha * temperature;
        Gauss([&](int g, double r, double s, double t) {
            const Point8 p = At(d, r, s, t);
            // Only the strain beyond free expansion causes stress; a brick that expands freely
            // gives zero here.
            at[g] = d.d * (p.b * u + p.bubble * a - e0);
        });
    }
    const M3 axes = LocalAxes(c, number, 4);
    out.points = 8;
    out.values = 6;
    for (int corner = 0; corner < 8; ++corner) {
        double n[8];
        Eigen::Matrix<double, 3, 8> dn;
        // The Gauss points form a smaller cube of half side 1 / sqrt(3), in whose own coordinates
        // the element's corner lies at sqrt(3). A corner thus takes 2.549 of the nearest point's
        // stress, -0.683 of each of the three next to that one, 0.183 of the next three and -0.049
        // of the opposite one, which add up to 1.
        const double e = std::sqrt(3.0);
        Derivatives(Corner[corner][0] * e, Corner[corner][1] * e, Corner[corner][2] * e, n, dn);
        V6 s = V6::Zero();
        for (int g = 0; g < 8; ++g)
            s += n[g] * at[g];
        M3 sigma;
        // The six components are spread into the symmetric tensor, since rotating into the local
        // axes needs the full matrix; the order is read back unchanged below.
        sigma << s[0], s[3], s[5], s[3], s[1], s[4], s[5], s[4], s[2];
        const M3 l = axes * sigma * axes.transpose();
        const double vals[6] = {l(0, 0), l(1, 1), l(2, 2), l(0, 1), l(1, 2), l(0, 2)};
        for (int q = 0; q < 6; ++q)
            out.value[corner][q] = vals[q];
        // Displacements stay in global axes, unlike the stresses. The corners are the first eight
        // nodes at either order, so the same indexing works for 60 freedoms.
        for (int q = 0; q < 3; ++q)
            out.disp[corner][q] = u[3 * corner + q];
    }
}

} // namespace

void continuum::SolidShape(int nodes, const double* p, double* n,
                           Eigen::Matrix<double, 3, Eigen::Dynamic>& dn) {
    // Any count other than 20 is taken as the 8-node brick. The caller's n must have room for that
    // many values; dn is resized by the assignment.
    if (nodes == 20) {
        Eigen::Matrix<double, 3, 20> d;
        Derivatives20(p, n, d);
        dn = d;
        return;
    }
    Eigen::Matrix<double, 3, 8> d;
    Derivatives(p[0], p[1], p[2], n, d);
    dn = d;
}

// SolidFreedoms is where the order 2 geometry is checked for folding, so the other functions count
// on it having accepted the element.
const ContinuumFamily SolidFamily{SolidFreedoms, SolidStiffness, SolidMass, SolidLoads, SolidResults};

} // namespace modul

namespace modul::continuum {

namespace {

// The engineering-strain transformation into the frame whose rows are q.
Eigen::Matrix<double, 6, 6> StrainRotation(const M3& q) {
    Eigen::Matrix<double, 6, 6> t;
    // Column k is found by rotating a unit strain of component k and reading off its six
    // components. With q the identity, the result is the identity.
    for (int k = 0; k < 6; ++k) {
        M3 e = M3::Zero();
        if (k < 3) {
            e(k, k) = 1;
        } else {
            // Gives the index pairs (0, 1), (1, 2), (0, 2) for k = 3, 4, 5, the shear order xy,
            // yz, zx used throughout.
            const int i = k == 4 ? 1 : 0, j = k == 3 ? 1 : 2;
            // An engineering shear of 1 is 0.5 in each of the two tensor entries; the factor 2 on
            // reading back undoes this.
            e(i, j) = e(j, i) = 0.5;
        }
        const M3 r = q * e * q.transpose();
        t.col(k) << r(0, 0), r(1, 1), r(2, 2), 2 * r(0, 1), 2 * r(1, 2), 2 * r(0, 2);
    }
    return t;
}

} // namespace

ElementPoints SolidElementPoints(const ElementContext& c, int number) {
    ElementPoints out;
    const Eigen::Matrix<double, 6, 6> rotate = StrainRotation(LocalAxes(c, number, 4));
    out.corners = 8;
    // Trilinear functions at the corners (which give the identity) and at the integration points,
    // one row per point: 8 rows or 27. CornerFit builds the extrapolation from the two.
    Mat cornerBasis(8, 8), pointBasis;
    double n[8];
    Eigen::Matrix<double, 3, 8> dn;
    for (int k = 0; k < 8; ++k) {
        Derivatives(Corner[k][0], Corner[k][1], Corner[k][2], n, dn);
        for (int j = 0; j < 8; ++j)
            cornerBasis(k, j) = n[j];
    }
    auto basisRow = [&](double r, double s, double t) {
        Derivatives(r, s, t, n, dn);
        // The conservative resize keeps the rows already filled. Each call must follow its own
        // push_back, so that row i belongs to out.points[i].
        pointBasis.conservativeResize(pointBasis.rows() + 1, 8);
        for (int j = 0; j < 8; ++j)
            pointBasis(pointBasis.rows() - 1, j) = n[j];
    };
    if (OrderOf(c, number) == 2) {
        const Solid20 d = Quadratic(c, number);
        out.E = d.E, out.nu = d.v;
        Gauss27([&](double r, double s, double t, double w) {
            const Point20 p = At20(d, number, r, s, t);
            // The empty matrix keeps six rows, so its strains still match in size while adding no
            // modes.
            out.points.push_back({rotate * p.b, Mat(6, 0), p.detJ * w});
            basisRow(r, s, t);
        });
    } else {
        const SolidData d = Solid(c, number);
        out.E = d.E, out.nu = d.v;
        Gauss([&](int, double r, double s, double t) {
            const Point8 p = At(d, r, s, t);
            out.points.push_back({rotate * p.b, rotate * p.bubble, p.detJ});
            basisRow(r, s, t);
        });
    }
    out.extrapolate = CornerFit(cornerBasis, pointBasis);
    return out;
}

} // namespace modul::continuum
