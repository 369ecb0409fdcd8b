#include "solvers/petsc_preconditioner.h"

#include "solvers/process_group.h"

namespace modul {

namespace {

constexpr auto Check = CheckPetsc;

// Whether PETSC_OPTIONS name the option.
bool Given(const char* name) {
    PetscBool has = PETSC_FALSE;
    PetscOptionsHasName(nullptr, nullptr, name, &has);
    return has == PETSC_TRUE;
}

// An option set where PETSC_OPTIONS do not name it.
void Default(const char* name, const char* value) {
    if (!Given(name)) Check(PetscOptionsSetValue(nullptr, name, value), "PetscOptionsSetValue");
}

// The multigrid threshold of the graph's edges as conjugate gradients use
// it (SetMultigrid).
constexpr PetscReal WeakEdge = 0.05;

// The multigrid's coarsest level on several processes (SetMultigrid).
constexpr PetscInt CoarseEquations = 2000;

// The multigrid's settings for shells and solids. Smoothed aggregation: with the rigid-body modes, the
// multigrid of elasticity. Dropping the graph's edges below 0.05 of their nodes' diagonal made the aggregates
// follow the stiff directions: on the shell plate a quarter fewer iterations of conjugate gradients than
// keeping every edge, on the brick block the same (measured, README). Minimal residuals, which watch the
// preconditioned residual only, then stagnate a little higher above the round-off, so they keep every edge.
// Nodes of three freedoms (solids alone) are coarsened aggressively on two levels, not one: the bricks'
// second level, coarsened gently, made a Galerkin product that took most of the set-up (the block 50^3:
// set-up 40 % shorter, 17 iterations in place of 15); on the shell plate it doubled the iterations. Set once
// PETSC_OPTIONS are read (which would reset the coarsening), each only where they do not name it (for
// measuring the choices).
void SetMultigrid(PC pc, const PetscSetting& s, bool cg) {
    const int bs = s.bs;
    if (!Given("-pc_gamg_agg_nsmooths")) Check(PCGAMGSetNSmooths(pc, 1), "PCGAMGSetNSmooths");
    PetscReal threshold[] = {WeakEdge};
    if (cg && !Given("-pc_gamg_threshold")) Check(PCGAMGSetThreshold(pc, threshold, 1), "PCGAMGSetThreshold");
    if (!Given("-pc_gamg_aggressive_coarsening") && !Given("-pc_gamg_square_graph"))
        Check(PCGAMGSetAggressiveLevels(pc, bs == 3 ? 2 : 1), "PCGAMGSetAggressiveLevels");
    // Nodes of six freedoms (shells): three Chebyshev steps on every level
    // in place of two. The shell plate's iterations grew with its mesh (20
    // at 300 x 300, 28 at 600 x 600, 50 at 1000 x 1000) because two steps
    // smooth too little at the finest level, where an element is far
    // smaller across than the plate is thick; a W-cycle, squaring no graph
    // and a second prolongator smoothing did not help. The third step cut
    // the 600 x 600 plate's iterations from 28 to 23 for the same processor
    // time of the solution (docs/measurements.md).
    if (bs == 6) Default("-mg_levels_ksp_max_it", "3");
    // On several processes the coarse operators (the Galerkin products of
    // the interpolation and the matrix) are formed all at once where memory
    // is short, without the product of the matrix and the interpolation
    // held whole beside them: the scalable product kept a third of each
    // process's peak in that product and its workspace (the plate of
    // 400 x 400 shells on four processes: the largest process 571 MB, 415
    // MB all at once) and takes a third of the time (ForecastMemory
    // chooses). One process, whose product is sequential, is not changed
    // by either.
    if (Size() > 1) Default("-matptap_via", s.productsAtOnce ? "allatonce" : "scalable");
    // On several processes the coarsening stops at 2,000 equations, solved
    // by one process's factor, in place of PETSc's 50: the levels of a few
    // dozen to a few hundred equations spread over the processes, each
    // smoothed by Chebyshev steps, made the iterations depend on the shares
    // (the 400 x 400 shell plate on four processes: 19 to 31 iterations by
    // PT-Scotch's parts, 30 on contiguous ones, 19 on one process; the
    // 1,000 x 1,000 plate 40 to 67 against 39). With the limit, 18 to 19 on
    // either parts at 400 x 400 and 40 at 1,000 x 1,000, the largest
    // process's memory the same (docs/measurements.md). One process keeps
    // PETSc's limit: its iterations did not change.
    if (Size() > 1 && !Given("-pc_gamg_coarse_eq_limit"))
        Check(PCGAMGSetCoarseEqLim(pc, CoarseEquations), "PCGAMGSetCoarseEqLim");
}

} // namespace

void ChoosePreconditioner(PC pc, const PetscSetting& s) {
    if (s.bddc) {
        // Each subdomain's matrix is factored whole (its interior and, with
        // the interface's primal constraints, its Neumann problem); the
        // rigid-body modes join the constraints.
        Check(PCSetType(pc, PCBDDC), "PCSetType");
        // Constraints on the faces too, applied by a change of basis: a
        // subdomain of solids that meets its neighbour in a face without
        // corners floats without them (its preconditioner came out
        // indefinite on the brick block split in two).
        Default("-pc_bddc_use_faces", "1");
        Default("-pc_bddc_use_change_of_basis", "1");
    } else {
        // GAMG for every model, frames of bars too. A frame's low-energy
        // modes are its bars bending between the joints, which no
        // aggregate's rigid motion interpolates: GAMG takes about 100
        // iterations a scheme on the grid frames, but as many at 40^3 as at
        // 25^3. hypre's BoomerAMG with nodal coarsening (a node's six
        // freedoms together, threshold 0.5, four interpolation entries a
        // row) builds its interpolation from the matrix and halves the
        // iterations, but at twice the processor time and three to four
        // times the memory, and its iterations grow with the frame (35 a
        // scheme at 25^3, 49 at 40^3; docs/measurements.md).
        Check(PCSetType(pc, PCGAMG), "PCSetType"); // set up by SetMultigrid
    }
}

std::string FinishPreconditioner(PC pc, const PetscSetting& s) {
    PCType type = nullptr;
    PCGetType(pc, &type);
    const std::string name = type ? type : "?";
    if (name == PCGAMG) SetMultigrid(pc, s, s.cg);
    return name;
}

bool WeakEdgesKept(KSP ksp) {
    PC pc;
    KSPGetPC(ksp, &pc);
    PCType type = nullptr;
    PCGetType(pc, &type);
    return type && std::string(type) == PCGAMG && !Given("-pc_gamg_threshold");
}

void DropWeakEdges(KSP ksp, const PetscSetting& s) {
    PC pc;
    KSPGetPC(ksp, &pc);
    Check(PCSetType(pc, PCNONE), "PCSetType");
    Check(PCSetType(pc, PCGAMG), "PCSetType");
    Check(PCSetFromOptions(pc), "PCSetFromOptions");
    SetMultigrid(pc, s, true);
    Check(KSPSetUp(ksp), "KSPSetUp");
}

} // namespace modul
