#pragma once
// What the plastic plane, solid and layered elements read from the
// multiaxial material points beyond the interface every point has.

#include "nonlinear_element.h"

namespace modul {

// The committed stress and total strain of a continuum, plane strain or
// plane stress point in six components (xx yy zz xy yz xz, engineering
// shears): a plane point's out-of-plane stress and strain included. False
// for any other point.
bool ContinuumState(const MaterialPoint& p, double* stress6, double* strain6);

} // namespace modul
