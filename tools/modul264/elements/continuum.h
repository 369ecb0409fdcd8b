#pragma once
// What the surface and solid elements share: the element's local axes (the
// same rule the program uses to turn local results to global axes), the
// shape functions of the plane families, Gauss rules, the elasticity
// matrices, and the checks of thickness and material.

#include "base/messages.h"
#include "elements/elements.h"

#include <Eigen/Dense>
#include <array>
#include <cmath>
#include <string>

namespace modul::continuum {

using Mat = Eigen::MatrixXd;
using Vec = Eigen::VectorXd;
using M3 = Eigen::Matrix3d;
using V3 = Eigen::Vector3d;

[[noreturn]] void Refuse(int code, int number, const std::string& pl, const std::string& en);

inline V3 Point(const Model& m, int node) {
    const double* p = m.Coord(node);
    return V3(p[0], p[1], p[2]);
}

// Rows: local x, y, z. x runs from node 1 to node 2; y is the part of
// (reference node - node 1) perpendicular to x; z = x × y. The reference is
// node 4 for quadrilaterals and bricks, node 3 for triangles. Refused when
// the nodes give no plane (coincident or collinear corners).
M3 LocalAxes(const ElementContext& c, int number, int referenceCorner);

const Material& IsotropicMaterial(const ElementContext& c, int number);
// The element's first `count` nodes, of `dofs` freedoms each.
void NodeFreedoms(const ElementContext& c, int number, int count, int dofs, FreedomNodes& fn);
double Thickness(const ElementContext& c, int number);

// The plane shape families by node list: T3, T6, Q4, Q8. The extra nodes
// of order 2 follow the corners, node L + h on the edge from corner h - 1
// (the last corner for h = 1) to corner h.
enum class Shape { T3, T6, Q4, Q8 };
int NodeCount(Shape s);
bool Triangle(Shape s);
// N and its derivatives by the natural coordinates (r, s) at a point.
void ShapeFunctions(Shape s, double r, double t, double* n, double* dr, double* dt);
// Natural coordinates of the corners.
void CornerCoordinates(Shape s, int corner, double& r, double& t);

// The values at the corners of a quadrilateral (`shape` Q4 or Q8) of the
// bilinear field through its values at the 2 x 2 Gauss points, valueAt(r,
// s) giving those.
template <class V, class F> void GaussToCorners(Shape shape, const F& valueAt, V* corner) {
    const double g = 1 / std::sqrt(3.0);
    const double gr[4] = {-g, g, g, -g}, gs[4] = {-g, -g, g, g};
    V at[4];
    for (int k = 0; k < 4; ++k)
        at[k] = valueAt(gr[k], gs[k]);
    for (int k = 0; k < 4; ++k) {
        double cr, cs, n[4], dr[4], ds[4];
        CornerCoordinates(shape, k, cr, cs);
        ShapeFunctions(Shape::Q4, cr * std::sqrt(3.0), cs * std::sqrt(3.0), n, dr, ds);
        corner[k].setZero();
        for (int j = 0; j < 4; ++j)
            corner[k] += n[j] * at[j];
    }
}

struct GaussPoint {
    double r, s, w;
};
// 2 x 2 (quadrilateral) or 3-point (triangle) rule; `high` gives 3 x 3 and
// the 6-point triangle rule for the quadratic shapes.
std::vector<GaussPoint> SurfaceRule(Shape s, bool high);

// The consistent mass of a surface element's nodes (the same along each
// direction) for its mass per area, by the high rule of its shape; at(r,
// s, n) fills the shape functions n at a point and gives det J there.
template <class F> Mat SurfaceNodeMass(Shape shape, double perArea, const F& at) {
    const int nodes = NodeCount(shape);
    Mat mn = Mat::Zero(nodes, nodes);
    double n[8];
    for (const GaussPoint& g : SurfaceRule(shape, true)) {
        const double detJ = at(g.r, g.s, n);
        const Eigen::Map<const Eigen::VectorXd> v(n, nodes);
        mn.noalias() += perArea * detJ * g.w * v * v.transpose();
    }
    return mn;
}

// The shape functions of the 8- and 20-node bricks at the natural point p
// (r, s, t) and their derivatives by r, s, t (3 x nodes).
void SolidShape(int nodes, const double* p, double* n, Eigen::Matrix<double, 3, Eigen::Dynamic>& dn);

// Plane stress (3 x 3, rows xx yy xy) and plane strain; the full 6 x 6
// isotropic matrix (xx yy zz xy yz xz).
Eigen::Matrix3d PlaneStress(double E, double v);
Eigen::Matrix3d PlaneStrain(double E, double v);
Eigen::Matrix<double, 6, 6> Isotropic(double E, double v);

// The mean of the corner nodes' temperatures in a temperature scheme, 0
// otherwise.
double MeanTemperature(const ElementContext& c, int number, int corners, const LoadCase& lc);

// Diagonal mass of the same total as the consistent one, each entry in
// proportion to the consistent diagonal (no negative masses at the corners of
// quadratic elements).
void LumpByDiagonal(Mat& m);
// The mass over the nodes' translations (three per node, in order) of the
// nodes' mass mn, the same along each direction; lumped by the diagonal
// when `lumped`.
void TranslationMass(Mat mn, bool lumped, Mat& m);

} // namespace modul::continuum
