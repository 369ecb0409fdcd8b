#pragma once
// The loads of a load case over the assembled model's equations, and the
// check of the schemes a statics run takes.

#include "analyses/assembled_model.h"

namespace modul {

// Adds to f (over the equations) the loads of a scheme as a load case takes
// them: the scheme's nodal loads unless the case is thermal, and the
// elements' equivalent loads (temperatures, prescribed displacements).
void AddCaseLoads(const AssembledModel& a, const LoadCase& lc, double* f);

// The statics need a load scheme and compute no kinematic one (code 6).
void CheckStaticSchemes(const Model& m);

} // namespace modul
