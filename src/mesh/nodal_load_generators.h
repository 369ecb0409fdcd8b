#pragma once
// The load generators in their generation mode: the loads of the register
// attached to solids, surfaces, lines and points become nodal loads of their
// schemes, the boundary conditions reach the mesh nodes, and elastic
// supports become springs. Every number a register cell gives is checked
// before it is used; an entry that cannot be applied is logged (once per
// entry and object) and makes the generator return 2. Nothing is written
// into the register or the object table.

#include <memory>

#include "core/neighbours.h"
#include "core/point3d.h"
#include "mesh/object_meshers.h"

namespace kelta {

class LoadPainter;
class LoadRun;
class ModelStore;

class NodalLoadGenerators : public LoadGenerators {
  public:
    NodalLoadGenerators();
    ~NodalLoadGenerators() override;

    // GenerujObciazeniaNaBrylach: gravity on the solid elements.
    int BodyLoads(MeshRun& run) override;
    // GenerujObciazeniaNaPowierzchniach: loads of surfaces and of load
    // surfaces on the plane elements, supports on their nodes.
    int SurfaceLoads(MeshRun& run) override;
    // GenerujObciazeniaNaLiniach: loads of lines on their bars, or on the
    // elements under them, supports on their nodes.
    int LineLoads(MeshRun& run) override;
    // GenerujObciazeniaWezlowe: loads and supports of point objects.
    int PointLoads(MeshRun& run, int first, int last) override;

  private:
    LoadRun& For(MeshRun& run);
    std::unique_ptr<LoadRun> load_;
    uint64_t runId_ = 0;
};

using NodalLoadGeneratorsUses = Uses<DimensionControls, MonitorLog, MessagePresenter>;
// The drawing mode of the surface, line and point load generators, in this
// order: the loads of the painter's shown scheme are drawn at their objects
// and described, each arrow scaled by the largest value its generator finds
// (nothing is drawn when that is below 1e-6). The store is left as it was.
// Returns the generators' results or-ed: 0, or 2 when a load could not be
// drawn as the generation would apply it (logged once per entry and object).
int DrawShownSchemeLoads(ModelStore& store, NodalLoadGeneratorsUses nb, LoadPainter& painter);

// The third point of the plane a load normal to a bar acts in (the bar from
// a to b of line `line`): from the line's section entry (its direction point
// and rotation) or, without one, by the model's axes. False when the
// section names a direction point that is not a usable point object.
bool NormalThirdPoint(LoadRun& lr, int line, const TPoint3D& a, const TPoint3D& b, TPoint3D& T);

} // namespace kelta
