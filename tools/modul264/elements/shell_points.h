#pragma once
// The integration points of the flat shells and the plate, for the element
// that integrates layers of material points through the thickness at each
// of them (plasticity): the membrane strain and curvature rows of each point
// over the element's local freedoms and its incompatible membrane modes, and
// what stays elastic (the transverse shear and the drilling spring).

#include "elements/continuum_points.h"

#include <vector>

namespace modul::continuum {

struct ShellPoint {
    Mat membrane;    // strains xx yy xy of the middle surface (3 x 6n)
    Mat bending;     // curvatures xx yy xy, a positive one stretching +z (3 x 6n)
    Mat bubble;      // membrane strains over the incompatible modes (no columns when none)
    double area = 0; // the point's weight times det J
};

struct ShellPoints {
    std::vector<ShellPoint> points;
    Mat elastic;     // transverse shear and drilling over the local freedoms (6n x 6n)
    Mat toLocal;     // the local freedoms (u v w tx ty tz per node) from the global ones
    Mat extrapolate; // corner values from point values (corners x points)
    int corners = 0;
    bool plate = false;
    double t = 0, E = 0, nu = 0;
};

// TR-SHELL, QU-SHELL, SH-4wP, PL-4wP (3, 4, 6 or 8 nodes): 3 points on the
// triangles of either order, 2 x 2 on the 4-node quadrilateral, 3 x 3 on the
// 8-node one, whose elastic transverse shear is tied along its edges.
ShellPoints ShellElementPoints(const ElementContext& c, int number);

} // namespace modul::continuum
