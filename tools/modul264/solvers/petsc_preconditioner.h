#pragma once
// The preconditioners of PETSc's iterative statics, chosen by the module
// from the model, each only where PETSC_OPTIONS do not name it (for
// measuring the choices):
//
// - shells and solids: GAMG, smoothed aggregation over the nodes'
//   rigid-body modes;
// - frames of bars (every element a bar, a spring or a support, the nodes
//   turning): hypre's BoomerAMG with nodal coarsening, whose interpolation
//   is built from the matrix and so follows the bars' bending between the
//   joints, which the rigid-body modes of an aggregate do not represent;
// - BDDC on several processes when PETSC_OPTIONS ask for it.

#include "solvers/petsc_solver.h"

#include <petscksp.h>

#include <string>

namespace modul {

struct Model;

// Whether `m` (a process's share, or the whole model) is a frame of bars:
// no element a surface or a solid, and its nodes turn (`bs` 6). On several
// processes each process answers for its share: the caller combines them.
bool FrameOfBars(const Model& m, int bs);

// Sets the preconditioner's type that `s` chooses and the settings it reads
// from the options as it is set from them (before KSPSetFromOptions).
void ChoosePreconditioner(PC pc, const PetscSetting& s);

// The settings set once PETSC_OPTIONS are read (after KSPSetFromOptions);
// gives the preconditioner's name for the log: PETSc's type, and for hypre
// hypre's own ("hypre boomeramg").
std::string FinishPreconditioner(PC pc, const PetscSetting& s);

// Whether the solver's multigrid keeps every edge of its graph: GAMG, its
// threshold not named in PETSC_OPTIONS and not yet raised.
bool WeakEdgesKept(KSP ksp);

// Sets the multigrid up anew as conjugate gradients have it, without the
// edges below their threshold (0.05).
void DropWeakEdges(KSP ksp, const PetscSetting& s);

} // namespace modul
