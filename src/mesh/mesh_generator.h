#pragma once
// The model window's mesh generator (GenerujSiatke) and the two operations
// that frame a mesh's life (ZerujMES, PokazModel).
//
// GenerujSiatke rebuilds the whole mesh from the model objects: every point
// becomes a node with a point element, every line a chain of bars, every
// surface and solid the mesh its mesher makes; after each object the new
// nodes are merged with the older ones. Its form follows "Gen. MES":
//  - down (the mesh is shown): the full run, with the progress tray and its
//    stop button, the undo snapshot that the return to the model restores,
//    the nodal loads and springs, the direct nodal entries, the removal of
//    temporary elements and unused nodes, the counts in the monitor log and
//    the final tray;
//  - up (the model is shown): a coarse mesh for drawing, silently.
// Windows are reached only through the neighbours' interfaces.

#include <QElapsedTimer>
#include <span>

#include "core/coincidence_grid_3d.h"
#include "core/model_records.h"
#include "core/neighbours.h"
#include "mesh/nodal_load_generators.h"
#include "mesh/node_elements.h"
#include "mesh/object_meshers.h"

namespace kelta {

class MeshRun;
class ModelStore;
struct ObjectRun;

class MeshGenerator : public MeshServices {
  public:
    // What it uses of the other windows.
    using Services =
        Uses<ModelFileControls, ModelViewControls, SchemeListControls, MeshDisplayControls, StatusControls,
             UndoControls, RegisterWindowLink, PointerState, GroupWindowControls, DimensionControls,
             MonitorLog, ComputeCommands, SolidViewServices, MessagePresenter, ProgressTrayServices>;

    explicit MeshGenerator(Services nb);

    // The surface and solid meshers and the load generators; the default
    // meshers stand in until the real ones are installed. Never null.
    ObjectMeshers* Meshers;
    LoadGenerators* Loads;

    // TForm2.GenerujSiatke. The outcome is the mesh, MeshErrorFlag and the
    // monitor log.
    void GenerujSiatke(ModelStore& store) override;
    // The silent run for drawing the model (after an edit, an undo or a
    // read), whatever state "Gen. MES" was left in: a read after a run
    // started from the mesh finds the button still down, and a full run
    // there would show the mesh under the model's controls.
    void GenerujSiatkeSilent(ModelStore& store) override { Generate(store, false); }
    // The load generators' drawing mode.
    int DrawSchemeLoads(ModelStore& store, LoadPainter& painter) override {
        return DrawShownSchemeLoads(store, nb_, painter);
    }

    // The mesh shown came from the last silent run and nothing the silent
    // run reads has changed since (objects, register, merge precision). A
    // command that removes objects asks before it changes anything.
    bool SilentMeshCurrent(const ModelStore& store) const;
    // After a removal from a model whose silent mesh was current, with the
    // renumbering of the cleaning (oldToNew[o], 0 for a removed object) and
    // the lowest object (from before) the cleaning changed otherwise (0 for
    // none): the elements and nodes of the objects before the first one
    // removed, renumbered or changed stay as they are (a run makes them the
    // same), the rest is meshed again; the outcome is GenerujSiatke's.
    // Whatever this path cannot vouch for gets the whole run.
    void RemeshAfterRemoval(ModelStore& store, std::span<const int32_t> oldToNew, int firstChanged);

    // Empties the mesh and releases its records.
    void ZerujMES(ModelStore& store);
    // Takes the editor back to the model display: undoes what the last full
    // run changed in the model, restores the model window's controls and the
    // view; with view true it also repaints and enables the window.
    void PokazModel(ModelStore& store, bool view);

  private:
    // The run: full while `down` ("Gen. MES" pressed), silent otherwise.
    void Generate(ModelStore& store, bool down);
    bool AskToSave(ModelStore& store);
    void PrepareFullRun(ModelStore& store, MeshRun& run, bool again);
    bool MeshObjects(ModelStore& store, MeshRun& run, int first = 1);
    bool RemeshTail(ModelStore& store, std::span<const int32_t> oldToNew, int firstChanged);
    // What a silent run that ended without an error, a temporary element or
    // an unused node leaves to compare the model with later.
    void RecordSilentRun(const ModelStore& store);
    // The mesh no longer the silent run's: its record and what it kept go.
    void ForgetSilentRun();
    void PrepareObject(MeshRun& run, ObjectRun& obj);
    bool MeshPoint(MeshRun& run, ObjectRun& obj);
    bool MeshSurfaceObject(MeshRun& run, ObjectRun& obj);
    void AddMidsideNodes(MeshRun& run, ObjectRun& obj);
    bool MeshSolidObject(MeshRun& run, ObjectRun& obj);
    bool GenerateLoads(ModelStore& store, MeshRun& run);
    void Finish(ModelStore& store, MeshRun& run);
    void Stop(ModelStore& store, MeshRun& run);
    // Lets the tray's stop button be pressed, at most every 100 ms; true
    // when a stop was asked for.
    bool StopAsked(MeshRun& run);

    Services nb_;
    ObjectMeshers defaultMeshers_;
    NodalLoadGenerators defaultLoads_;
    // The undo position of the snapshot the shown full run took (0: the
    // mesh shown, if any, came from no full run).
    int runSnapshot_ = 0;
    struct SilentRun {
        bool Valid = false;
        uint64_t Serial = 0, SyncPoint = 0;
        int N = 0, NN = 0, NE = 0;
        float MergePrecision = 0, MaxElementSize = 0;
        uint64_t MeshChanges = 0;
        PropertyRegister Register;
        // The run's node index and the elements of each node, kept so that
        // the partial run after a removal updates them by what it changes;
        // good only while Valid (the mesh then is the one they describe).
        XYZGridIndex Nodes;
        NodeElementLists Elements;
    };
    SilentRun silent_;
    QElapsedTimer clock_;
    int64_t lastEvents_ = 0;
};

} // namespace kelta
