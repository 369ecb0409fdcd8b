#pragma once
// The bars as geometry × section or material: each part of a bar takes the
// geometry its entries ask for (linear, P-Delta, corotational) and carries
// its section's or material's basic forces through it. The elastic beam and
// the axial bars (elastic or of a uniaxial law) live here, the fibre beam
// in plastic_bars.cpp.

#include "elements/bar_geometry.h"
#include "elements/bar_section.h"
#include "elements/plastic_bars.h"

#include <array>
#include <memory>

namespace modul {

// The geometry the entries of an element ask for: large displacements
// (geometric, free motion), else P-Delta, else linear.
BarKinematics KinematicsOf(bool large, bool pdelta);

// The basic forces that the end releases of part g (of `parts`) hold at
// zero. A release of the translation along the bar or of a turn about one
// of its local axes (in local axes, or in global axes that coincide with
// them) is one basic force: the axial force, an end moment or the torque.
// False for a release the basic system cannot hold (a translation across
// the bar, a turn about a global axis that is none of the bar's); the
// mask then holds the releases it could read.
using BasicMask = std::array<bool, 6>;
bool BasicReleases(const BarSection& b, size_t g, size_t parts, BasicMask& released);
// The same, refusing such a release (code 6) for a bar computed in its
// basic system.
BasicMask BasicReleasesOrRefuse(const BarSection& b, int number, size_t g, size_t parts);
// A basic stiffness with its released forces condensed out (static
// condensation: the released deformations take the values that leave
// their forces zero); their rows and columns are zero.
BasicMatrix CondenseBasic(const BasicMatrix& k, const BasicMask& released);

// TRUS-3D, SPRING, BEAM-3D or FRICT (as BEAM-3D), elastic, in the given
// geometry (the linear one gives the linear element); a beam is handed the
// elastic section of its material and section values.
std::unique_ptr<NonlinearElement> MakeElasticBar(const ElementContext& c, int number, BarKinematics kind);

// A bar working along its line: a truss of a uniaxial point (strain the
// elongation over `gauge`, the length; force the stress times `area`, A),
// or a spring whose characteristic gives force against elongation (gauge
// and area 1, the point's modulus its stiffness).
std::unique_ptr<NonlinearElement> MakeAxialBar(const ElementContext& c, int number, BarKinematics kind,
                                               std::unique_ptr<MaterialPoint> point, double gauge,
                                               double area);

} // namespace modul
