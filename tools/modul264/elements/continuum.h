#pragma once
// What the surface and solid elements share: the element's local axes (the
// same rule the program uses to turn local results to global axes), the
// shape functions of the plane families, Gauss rules, the elasticity
// matrices, and the checks of thickness and material.

#include "base/messages.h"
#include "elements/elements.h"

#include <Eigen/Dense>
#include <array>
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

struct GaussPoint {
    double r, s, w;
};
// 2 x 2 (quadrilateral) or 3-point (triangle) rule; `high` gives 3 x 3 and
// the 6-point triangle rule for the quadratic shapes.
std::vector<GaussPoint> SurfaceRule(Shape s, bool high);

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

} // namespace modul::continuum
