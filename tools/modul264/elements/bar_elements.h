#pragma once
// The bars as geometry × section or material: each part of a bar takes the
// geometry its entries ask for (linear, P-Delta, corotational) and carries
// its section's or material's basic forces through it. The elastic beam and
// the axial bars (elastic or of a uniaxial law) live here, the fibre beam
// in plastic_bars.cpp.

#include "elements/bar_geometry.h"
#include "elements/plastic_bars.h"

#include <memory>

namespace modul {

// The geometry the entries of an element ask for: large displacements
// (geometric, free motion), else P-Delta, else linear.
BarKinematics KinematicsOf(bool large, bool pdelta);

// TRUS-3D, BEAM-3D or FRICT (as BEAM-3D), elastic, in the given geometry
// (the linear one gives the linear element).
std::unique_ptr<NonlinearElement> MakeElasticBar(const ElementContext& c, int number, BarKinematics kind);

// A bar working along its line: a truss of a uniaxial point (strain the
// elongation over `gauge`, the length; force the stress times `area`, A),
// or a spring whose characteristic gives force against elongation (gauge
// and area 1, the point's modulus its stiffness).
std::unique_ptr<NonlinearElement> MakeAxialBar(const ElementContext& c, int number, BarKinematics kind,
                                               std::unique_ptr<MaterialPoint> point, double gauge,
                                               double area);

} // namespace modul
