#pragma once
// The undo history: up to 30 snapshots of the model (its header, the object
// records in use, the whole property register, the group count and the
// register count), taken after every change. The mesh is never kept; it is
// regenerated after each step.

#include <memory>
#include <QString>
#include <vector>

#include "core/model_records.h"
#include "platform/memory_status.h"

namespace kelta {

class ModelStore;
struct Neighbours;

// The copies of a snapshot's records, in one block that the system may back
// with large pages (a large model's first snapshot then costs far fewer page
// faults).
using ObjectCopies = std::vector<ModelObject, platform::LargeBlockAllocator<ModelObject>>;

// One snapshot.
struct UndoSlot {
    ModelHeader Header;               // its N and capacity describe Objects()
    PropertyRegister Register;        // the whole register
    int16_t GroupCount = 0;
    int16_t RegisterCount = 0;
    // The model's description and merge precision, which a paste changes
    // with the objects.
    QString Description;
    float MergePrecision = 0.001f;
    bool Used = false;

    // Copies of records 1..Header.N. Snapshots whose records are equal share
    // one copy (a snapshot is never changed once taken).
    const ObjectCopies& Objects() const { return objects_ ? *objects_ : NoObjects(); }
    std::shared_ptr<const ObjectCopies> SharedObjects() const { return objects_; }

  private:
    friend class UndoHistory;
    static const ObjectCopies& NoObjects() {
        static const ObjectCopies none;
        return none;
    }
    std::shared_ptr<ObjectCopies> objects_;
};

class UndoHistory {
  public:
    static constexpr int SlotCount = 30;

    UndoHistory();

    // Frees every snapshot; position and redo top become 0, the depth stays
    // as the run has lowered it. The copies' memory is kept for the snapshots
    // that follow.
    void Clear();

    // Takes a snapshot of the model after a change. memoryLoadPercent is the
    // system's memory load; above 95% the depth is lowered once to the
    // current position so that the history stops growing.
    void Take(const ModelStore& store, int memoryLoadPercent);

    // Restores the snapshot before the current one into the store; keeps
    // the view (angles, pan, scale) and the load-scheme count. False when
    // there is nothing to undo (nothing changed then).
    bool Undo(ModelStore& store);

    // Restores the snapshot after the current one, its whole header
    // included, but keeps the view. False at the redo top.
    bool Redo(ModelStore& store);

    // Puts the snapshot at the current position back into the store without
    // moving (what an interactive mesh run took before it changed the model);
    // keeps the view and the load-scheme count. False when there is none.
    bool RestoreCurrent(ModelStore& store);
    // Lowers the redo top by one, never below the position, and frees the
    // slot that leaves the history.
    void LowerRedoTop();

    int Position() const { return position_; }
    int RedoTop() const { return redoTop_; }
    int Depth() const { return depth_; }
    bool CanUndo() const { return position_ > 1; }
    bool CanRedo() const { return position_ < redoTop_; }
    // Slot i, 1..30.
    const UndoSlot& Slot(int i) const { return slots_.at(i - 1); }

  private:
    void Restore(ModelStore& store, const UndoSlot& slot, const UndoSlot* leaving, bool keepSchemeCount);
    // Empties a slot; its copies' memory, unless another snapshot shares it,
    // waits in spare_ for the next snapshot.
    void Retire(UndoSlot& slot);
    // A block for count copies: the smallest spare one that holds them (the
    // oldest slot's too when it is about to leave the history), else a new
    // one with room to grow. Nothing changes when memory runs out.
    std::shared_ptr<ObjectCopies> TakeBuffer(size_t count, UndoSlot* leaving);

    std::vector<UndoSlot> slots_;
    // Blocks of snapshots that have left the history. Copying into memory
    // already touched is many times faster than into fresh memory, so every
    // snapshot after the first few reuses one of these.
    std::vector<std::shared_ptr<ObjectCopies>> spare_;
    int depth_ = SlotCount;
    int position_ = 0;
    int redoTop_ = 0;
};

// The model window's commands around the history. Each also does what the
// windows need afterwards through the neighbours' interfaces.

// Takes a snapshot unless snapshots are switched off (UndoEnabled), enables
// "Cofnij", disables "Ponów" and marks the model as changed.
void KopiaDanych(ModelStore& store, Neighbours& nb);

// Steps back one snapshot without regenerating the mesh; refreshes the
// register window, shows the kept view angles and reopens the group display
// when the group list window was open. False when nothing was undone.
bool Undelete(ModelStore& store, Neighbours& nb);

// The undo command ("Cofnij"): closes the tool windows, steps back,
// regenerates the mesh, rebuilds the scheme and group lists, repaints and
// reopens the tool window that was open.
void Undelete2(ModelStore& store, Neighbours& nb);

// The redo command ("Ponów").
void PonowUndelete(ModelStore& store, Neighbours& nb);

} // namespace kelta
