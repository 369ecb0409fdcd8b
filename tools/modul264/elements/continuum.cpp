/*
 * Supplies the geometry, data checks, interpolation, integration and elasticity that element
 * stiffness and mass routines are built from. The functions keep no state between calls, so they
 * need no set order; bad element data leaves through an exception instead of a return value. One
 * Shape value selects corner coordinates, shape functions and integration points, and these agree
 * only because they share the same node order and natural coordinates. Integration weights carry
 * the area of the reference shape, so a caller multiplies them by det J alone. Node masses are
 * formed per node first, then lumped if asked, and spread over the three directions last.
 */
#include "elements/continuum.h"

#include <cmath>

namespace modul::continuum {

// Never returns, so callers go straight on to use the value they have just checked. The same
// element number prefixes both language texts.
void Refuse(int code, int number, const std::string& pl, const std::string& en) {
    throw ModuleError(code, "Element nr " + std::to_string(number) + ": " + pl,
                      "Element no. " + std::to_string(number) + ": " + en);
}

M3 LocalAxes(const ElementContext& c, int number, int referenceCorner) {
    const Model& m = c.model;
    const int32_t* nodes = m.Nodes(m.Elem(number));
    const V3 p1 = Point(m, nodes[0]);
    const V3 x = Point(m, nodes[1]) - p1;
    const V3 w = Point(m, nodes[referenceCorner - 1]) - p1;
    // This is the perpendicular part of w scaled by |x|², which avoids a division before x is
    // known to be nonzero. With x = (2,0,0) and w = (1,3,0) it gives 4w - 2x = (0,12,0).
    const V3 y = x.squaredNorm() * w - x.dot(w) * x;
    const double scale = std::max(x.norm(), w.norm());
    // Both tests are relative: with coordinates near 1e6 the first two nodes must be more than
    // 1e-6 apart, and the reference node must lie off the x line by more than 1e-9 of the longer
    // side. Writing them as negated "greater than" also refuses NaN, which fails every comparison.
    if (!(x.norm() > 1e-12 * std::max(1.0, p1.cwiseAbs().maxCoeff())) ||
        !(y.norm() > 1e-9 * x.squaredNorm() * scale))
        Refuse(CodeModelData, number, "węzły narożne pokrywają się lub leżą na jednej prostej",
               "its corner nodes coincide or lie on one line");
    M3 r;
    r.row(0) = x.normalized();
    r.row(1) = y.normalized();
    r.row(2) = r.row(0).cross(r.row(1));
    return r;
}

const Material& IsotropicMaterial(const ElementContext& c, int number) {
    const ElementRecord& e = c.model.Elem(number);
    const Material& mat = c.model.materials[static_cast<size_t>(e.MaterialOrdinal() - 1)];
    if (mat.kind != 1)
        Refuse(CodeModelData, number, "materiał nie jest izotropowy", "its material is not isotropic");
    if (!(mat.E() > 0))
        Refuse(CodeModelData, number, "moduł E materiału nie jest dodatni",
               "the material's E is not positive");
    // The limit 0.5 itself is excluded because PlaneStrain and Isotropic divide by 1 - 2v.
    if (!(mat.Poisson() >= 0 && mat.Poisson() < 0.5))
        Refuse(CodeModelData, number, "liczba Poissona jest poza zakresem 0 do 0.5",
               "Poisson's ratio is outside 0 to 0.5");
    if (mat.MassDensity() < 0)
        Refuse(CodeModelData, number, "gęstość masy jest ujemna", "the mass density is negative");
    return mat;
}

void NodeFreedoms(const ElementContext& c, int number, int count, int dofs, FreedomNodes& fn) {
    const int32_t* nodes = c.model.Nodes(c.model.Elem(number));
    fn.dofs = dofs;
    fn.count = count;
    for (int i = 0; i < count; ++i)
        fn.node[i] = nodes[i];
}

double Thickness(const ElementContext& c, int number) {
    const double t = c.model.Elem(number).value[0];
    if (!(t > 0))
        Refuse(CodeModelData, number, "grubość (V1) nie jest dodatnia", "its thickness (V1) is not positive");
    return t;
}

int NodeCount(Shape s) {
    switch (s) {
    case Shape::T3:
        return 3;
    case Shape::T6:
        return 6;
    case Shape::Q4:
        return 4;
    default:
        return 8;
    }
}

bool Triangle(Shape s) {
    return s == Shape::T3 || s == Shape::T6;
}

void CornerCoordinates(Shape s, int corner, double& r, double& t) {
    if (Triangle(s)) {
        static const double rc[3] = {0, 1, 0}, tc[3] = {0, 0, 1};
        r = rc[corner], t = tc[corner];
        return;
    }
    static const double rq[4] = {-1, 1, 1, -1}, tq[4] = {-1, -1, 1, 1};
    r = rq[corner], t = tq[corner];
}

// Each function is 1 at its own node and 0 at the others, and the order of n must match the
// element's node list. The arrays need room for NodeCount(s) values. The second natural coordinate
// is called t here because s is the shape.
void ShapeFunctions(Shape s, double r, double t, double* n, double* dr, double* dt) {
    switch (s) {
    case Shape::T3:
        n[0] = 1 - r - t, n[1] = r, n[2] = t;
        dr[0] = -1, dr[1] = 1, dr[2] = 0;
        dt[0] = -1, dt[1] = 0, dt[2] = 1;
        return;
    case Shape::T6: {
        const double l[3] = {1 - r - t, r, t};
        const double lr[3] = {-1, 1, 0}, lt[3] = {-1, 0, 1};
        for (int i = 0; i < 3; ++i) {
            // At a corner l = 1 gives 1, and at a mid-side l = 0.5 gives 0. The derivatives below
            // follow by the chain rule from d/dl = 4l - 1.
            n[i] = l[i] * (2 * l[i] - 1);
            dr[i] = (4 * l[i] - 1) * lr[i];
            dt[i] = (4 * l[i] - 1) * lt[i];
        }
        // Node 4 between corners 3 and 1, 5 between 1 and 2, 6 between 2 and 3.
        const int a[3] = {2, 0, 1}, b[3] = {0, 1, 2};
        for (int k = 0; k < 3; ++k) {
            const int i = a[k], j = b[k];
            n[3 + k] = 4 * l[i] * l[j];
            dr[3 + k] = 4 * (lr[i] * l[j] + l[i] * lr[j]);
            dt[3 + k] = 4 * (lt[i] * l[j] + l[i] * lt[j]);
        }
        return;
    }
    case Shape::Q4: {
        static const double ri[4] = {-1, 1, 1, -1}, ti[4] = {-1, -1, 1, 1};
        for (int i = 0; i < 4; ++i) {
            n[i] = 0.25 * (1 + ri[i] * r) * (1 + ti[i] * t);
            dr[i] = 0.25 * ri[i] * (1 + ti[i] * t);
            dt[i] = 0.25 * ti[i] * (1 + ri[i] * r);
        }
        return;
    }
    case Shape::Q8: {
        static const double ri[4] = {-1, 1, 1, -1}, ti[4] = {-1, -1, 1, 1};
        for (int i = 0; i < 4; ++i) {
            const double a = ri[i] * r, b = ti[i] * t;
            // The last factor removes the bilinear function's value at the neighbouring mid-side
            // nodes: a = 0, b = 1 gives 0, while the corner a = b = 1 gives 1.
            n[i] = 0.25 * (1 + a) * (1 + b) * (a + b - 1);
            dr[i] = 0.25 * ri[i] * (1 + b) * (2 * a + b);
            dt[i] = 0.25 * ti[i] * (1 + a) * (a + 2 * b);
        }
        // Node 5 between corners 4 and 1 (r = -1), 6 between 1 and 2 (t = -1),
        // 7 between 2 and 3 (r = 1), 8 between 3 and 4 (t = 1).
        const double mr[4] = {-1, 0, 1, 0}, mt[4] = {0, -1, 0, 1};
        for (int k = 0; k < 4; ++k) {
            // A zero marks a node in the middle of an edge that runs along r, so its function is
            // quadratic in r and linear in t; the other branch swaps the roles.
            if (mr[k] == 0) {
                n[4 + k] = 0.5 * (1 - r * r) * (1 + mt[k] * t);
                dr[4 + k] = -r * (1 + mt[k] * t);
                dt[4 + k] = 0.5 * (1 - r * r) * mt[k];
            } else {
                n[4 + k] = 0.5 * (1 + mr[k] * r) * (1 - t * t);
                dr[4 + k] = 0.5 * mr[k] * (1 - t * t);
                dt[4 + k] = -(1 + mr[k] * r) * t;
            }
        }
        return;
    }
    }
}

// Weights sum to 1/2 for triangles and 4 for quadrilaterals, the areas of the reference shapes;
// the triangle's tabulated weights are halved for this.
std::vector<GaussPoint> SurfaceRule(Shape s, bool high) {
    if (Triangle(s)) {
        if (!high)
            return {{1.0 / 6, 1.0 / 6, 1.0 / 6}, {2.0 / 3, 1.0 / 6, 1.0 / 6}, {1.0 / 6, 2.0 / 3, 1.0 / 6}};
        const double a = 0.445948490915965, b = 0.091576213509771;
        const double wa = 0.223381589678011 / 2, wb = 0.109951743655322 / 2;
        return {{a, a, wa}, {1 - 2 * a, a, wa}, {a, 1 - 2 * a, wa},
                {b, b, wb}, {1 - 2 * b, b, wb}, {b, 1 - 2 * b, wb}};
    }
    std::vector<GaussPoint> g;
    if (!high) {
        const double a = 1 / std::sqrt(3.0);
        // r runs fastest, so the third point is (-a, a), whereas corner 3 is (1, 1). Values stored
        // by point therefore can't be read as values by corner.
        for (double t : {-a, a})
            for (double r : {-a, a})
                g.push_back({r, t, 1});
        return g;
    }
    const double a = std::sqrt(0.6);
    const double x[3] = {-a, 0, a}, w[3] = {5.0 / 9, 8.0 / 9, 5.0 / 9};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            g.push_back({x[i], x[j], w[i] * w[j]});
    return g;
}

Eigen::Matrix3d PlaneStress(double E, double v) {
    Eigen::Matrix3d d;
    const double f = E / (1 - v * v);
    // The shear term equals E / (2(1 + v)) and expects the engineering shear strain: E = 200, v =
    // 0.25 gives f = 213.33 and shear 80.
    d << f, f * v, 0, f * v, f, 0, 0, 0, f * (1 - v) / 2;
    return d;
}

Eigen::Matrix3d PlaneStrain(double E, double v) {
    Eigen::Matrix3d d;
    // Grows without bound as v nears 0.5, so v must stay below it. The shear term still reduces to
    // E / (2(1 + v)).
    const double f = E / ((1 + v) * (1 - 2 * v));
    d << f * (1 - v), f * v, 0, f * v, f * (1 - v), 0, 0, 0, f * (1 - 2 * v) / 2;
    return d;
}

Eigen::Matrix<double, 6, 6> Isotropic(double E, double v) {
    Eigen::Matrix<double, 6, 6> d = Eigen::Matrix<double, 6, 6>::Zero();
    const double f = E / ((1 + v) * (1 - 2 * v));
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            d(i, j) = f * (i == j ? 1 - v : v);
    for (int i = 3; i < 6; ++i)
        d(i, i) = E / (2 * (1 + v));
    return d;
}

// Averages the corners only, leaving out mid-side nodes; corners must be above 0, as it is the
// divisor.
double MeanTemperature(const ElementContext& c, int number, int corners, const LoadCase& lc) {
    if (!lc.thermal || !lc.scheme) return 0;
    const int32_t* nodes = c.model.Nodes(c.model.Elem(number));
    double t = 0;
    for (int k = 0; k < corners; ++k)
        t += NodeTemperature(*lc.scheme, nodes[k]);
    return t / corners;
}

void LumpByDiagonal(Mat& m) {
    // Translational and rotational entries are lumped apart by the caller
    // when they differ; here the whole matrix keeps its total per direction.
    const double total = m.sum();
    const double diag = m.diagonal().sum();
    Vec d = m.diagonal();
    // A matrix with rows (2, 1) and (1, 2) has total 6 and diagonal sum 4, so each entry becomes 2
    // · 1.5 = 3. The guard keeps a massless element at zero instead of dividing 0 by 0.
    if (diag > 0) d *= total / diag;
    m.setZero();
    m.diagonal() = d;
}

// Takes mn by value, so lumping leaves the caller's matrix as it was.
void TranslationMass(Mat mn, bool lumped, Mat& m) {
    if (lumped) LumpByDiagonal(mn);
    const Eigen::Index n = mn.rows();
    m.setZero(3 * n, 3 * n);
    // Node i, direction d sits at 3i + d, so the second node's y is row 4. Entries linking
    // different directions stay zero.
    for (Eigen::Index i = 0; i < n; ++i)
        for (Eigen::Index j = 0; j < n; ++j)
            for (Eigen::Index d = 0; d < 3; ++d)
                m(3 * i + d, 3 * j + d) = mn(i, j);
}

} // namespace modul::continuum
