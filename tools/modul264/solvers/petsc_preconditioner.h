#pragma once
// The preconditioners of PETSc's iterative statics, each setting only
// where PETSC_OPTIONS do not name it (for measuring the choices): GAMG,
// smoothed aggregation over the nodes' rigid-body modes, for every model;
// BDDC on several processes when PETSC_OPTIONS ask for it.

#include "solvers/petsc_solver.h"

#include <petscksp.h>

#include <string>

namespace modul {

// Sets the preconditioner's type that `s` chooses and the settings it reads
// from the options as it is set from them (before KSPSetFromOptions).
void ChoosePreconditioner(PC pc, const PetscSetting& s);

// The settings set once PETSC_OPTIONS are read (after KSPSetFromOptions);
// gives the preconditioner's name for the log (PETSc's type).
std::string FinishPreconditioner(PC pc, const PetscSetting& s);

// Whether the solver's multigrid keeps every edge of its graph: GAMG, its
// threshold not named in PETSC_OPTIONS and not yet raised.
bool WeakEdgesKept(KSP ksp);

// Sets the multigrid up anew as conjugate gradients have it, without the
// edges below their threshold (0.05).
void DropWeakEdges(KSP ksp, const PetscSetting& s);

} // namespace modul
