#pragma once
// The integration points of the plane and solid elements, for the elements
// that integrate a material point at each of them (plasticity): the strain
// rows of each point over the element's local freedoms and incompatible
// modes, its volume, and the extrapolation of point values to the corners.

#include "elements/continuum.h"

#include <vector>

namespace modul::continuum {

struct IntegrationPoint {
    Mat b;             // strains over the element's local freedoms
    Mat bubble;        // strains over the incompatible modes (no columns when none)
    double volume = 0; // the point's weight times det J (times the thickness)
};

struct ElementPoints {
    std::vector<IntegrationPoint> points;
    Mat toLocal;     // the local freedoms from the global translations (empty: the same)
    Mat extrapolate; // corner values from point values (corners x points)
    int corners = 0;
    bool planeStrain = false; // plane elements: plane strain, else plane stress
    double E = 0, nu = 0;
};

// Plane elements: strains xx yy xy in the element's local axes, over the
// in-plane freedoms (u, v per node).
ElementPoints PlaneElementPoints(const ElementContext& c, int number);
// BOD-8w (8 and 20 nodes): strains xx yy zz xy yz xz in the element's local
// axes, over the global translations.
ElementPoints SolidElementPoints(const ElementContext& c, int number);

// The corner values of point values by the least-squares fit of a field of
// the corner shape functions (exact for the 2 x 2 and 2 x 2 x 2 rules).
Mat CornerFit(const Mat& cornerBasis, const Mat& pointBasis);
// The same fit for a surface element whose points are `rule`, with the
// corner shape functions of `corner` (T3 or Q4) over `corners` corners.
Mat SurfaceCornerFit(Shape corner, int corners, const std::vector<GaussPoint>& rule);

} // namespace modul::continuum
