#include "solvers/petsc_preconditioner.h"

#include "distributed/process_group.h"
#include "elements/element_table.h"
#include "model.h"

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
}

// The nodal multigrid of a frame of bars (hypre's BoomerAMG). Smoothed
// aggregation over the rigid-body modes (GAMG) leaves a frame a dense band
// of small eigenvalues: its low-energy modes are the bars bending between
// the joints, the joints' rotations not following their translations as a
// rigid body's do, and an aggregate's rigid motions interpolate them poorly
// on every aggregate (on the 25^3 frame 68 to 98 iterations a scheme, the
// condition number about 86, whatever GAMG's threshold, smoother or
// coarsening). BoomerAMG builds its interpolation from the matrix itself;
// coarsening a node's six freedoms together (nodal coarsening 6: the
// strength of two nodes by the Frobenius norm of their block) with the
// strength threshold 0.5 leaves three isolated small eigenvalues, which
// conjugate gradients absorb in a few steps, above a bulk of condition about
// 8: 26 to 35 iterations a scheme on the 25^3 frame. At most four entries
// a row of the interpolation keep the coarse levels sparse: a third less
// memory and the same iterations (34 a scheme at most). The threshold 0.7
// (42) and HMIS coarsening with extended interpolation (48) missed 40 a
// scheme (docs/measurements.md, with the iterations by the frame's size).
void SetNodalMultigrid(PC pc) {
    Check(PCHYPRESetType(pc, "boomeramg"), "PCHYPRESetType");
    Default("-pc_hypre_boomeramg_nodal_coarsen", "6");
    Default("-pc_hypre_boomeramg_strong_threshold", "0.5");
    Default("-pc_hypre_boomeramg_P_max", "4");
}

} // namespace

bool FrameOfBars(const Model& m, int bs) {
    if (bs != 6) return false;
    for (int e = 1; e <= m.elementCount; ++e) {
        const ElementFamily f = FamilyOf(m.Elem(e).type);
        if (f == FamilySurface || f == FamilySolid) return false;
    }
    return true;
}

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
    } else if (s.frame) {
        Check(PCSetType(pc, PCHYPRE), "PCSetType");
        SetNodalMultigrid(pc);
    } else {
        Check(PCSetType(pc, PCGAMG), "PCSetType"); // set up by SetMultigrid
    }
}

std::string FinishPreconditioner(PC pc, const PetscSetting& s) {
    PCType type = nullptr;
    PCGetType(pc, &type);
    const std::string name = type ? type : "?";
    if (name == PCGAMG) SetMultigrid(pc, s, s.cg);
    if (name == PCHYPRE) {
        const char* hypre = nullptr;
        PCHYPREGetType(pc, &hypre);
        return name + " " + (hypre ? hypre : "?");
    }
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
