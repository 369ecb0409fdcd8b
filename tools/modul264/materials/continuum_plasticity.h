#pragma once
// What the plastic plane, solid and layered elements read from the
// multiaxial material points beyond the interface every point has (the
// elements themselves are built in elements/nonlinear_elements.h).

#include "materials/material_law.h"
#include "materials/material_point.h"

namespace modul {

// The committed stress and total strain of a point in six components (xx
// yy zz xy yz xz, engineering shears), as `MaterialPoint::Committed` gives
// them.
inline bool ContinuumState(const MaterialPoint& p, double* stress6, double* strain6) {
    return p.Committed(stress6, strain6);
}

// Whether the law's flow is not associated (Drucker-Prager or Coulomb-Mohr
// with a dilatancy angle other than the friction angle): its tangent is
// not symmetric.
bool NonAssociated(const PhysicalLaw& law);

} // namespace modul
