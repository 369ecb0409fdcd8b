#pragma once
// The undo history: up to 30 snapshots of the model (its header, the object
// records in use, the whole property register, the group count and the
// register count), taken after every change. The mesh is never kept; it is
// regenerated after each step.

#include <memory>
#include <QString>
#include <vector>

#include "core/model_records.h"
#include "core/neighbours.h"
#include "platform/memory_status.h"

namespace kelta {

class ModelStore;

// The copies of a snapshot's records, in pieces of PieceRecords records (the
// last one shorter). A piece whose records equal the same piece of the last
// snapshot is shared with it instead of copied: a snapshot keeps the pieces
// its command changed, and a command that changes a few objects copies only
// the pieces that hold them. Which pieces to look at the store tells (the
// pieces reached for writing since the last snapshot); only those are
// compared, and copied when they differ. A piece is never changed once
// taken. Full pieces are carved from blocks the system may back with large
// pages (PieceAllocator).
//
// The memory of full pieces: carved from 2 MB blocks advised for large pages,
// and handed back to the block they came from. A snapshot that copies a few
// pieces then touches a few of their pages instead of a fresh large page
// each, and one that copies a whole model still has it on large pages. A
// block goes back to the system once none of its pieces is in use. Other
// sizes are the large-block allocator's.
void* TakePieceMemory();
void GivePieceMemory(void* piece) noexcept;

template <class T> struct PieceAllocator {
    using value_type = T;
    PieceAllocator() = default;
    template <class U> PieceAllocator(const PieceAllocator<U>&) {}
    static constexpr bool Full(size_t n) { return n == ObjectPieceRecords && sizeof(T) == sizeof(ModelObject); }
    T* allocate(size_t n) {
        if (Full(n)) return static_cast<T*>(TakePieceMemory());
        return platform::LargeBlockAllocator<T>().allocate(n);
    }
    void deallocate(T* p, size_t n) {
        if (Full(n))
            GivePieceMemory(p);
        else
            platform::LargeBlockAllocator<T>().deallocate(p, n);
    }
    template <class U> bool operator==(const PieceAllocator<U>&) const { return true; }
};

class ObjectCopies {
  public:
    static constexpr size_t PieceRecords = ObjectPieceRecords;
    using Piece = std::vector<ModelObject, PieceAllocator<ModelObject>>;

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // Copy i, 0-based (object i + 1).
    const ModelObject& operator[](size_t i) const { return (*pieces_[i / PieceRecords])[i % PieceRecords]; }
    size_t PieceCount() const { return pieces_.size(); }
    const std::shared_ptr<Piece>& PieceAt(size_t p) const { return pieces_[p]; }

  private:
    friend class UndoHistory;
    std::vector<std::shared_ptr<Piece>> pieces_;
    size_t size_ = 0;
};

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
    // one copy, and pieces of equal records are shared (a snapshot is never
    // changed once taken).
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
    // The store now holds exactly the records of the slot at the position.
    void Synced(const ModelStore& store);
    // Whether piece p of the store may differ from the slot at the position.
    bool PieceChanged(const ModelStore& store, size_t p) const;
    // Empties a slot; the memory of its pieces that no other snapshot
    // shares waits in spare_ or spareFull_ for the next snapshots.
    void Retire(UndoSlot& slot);
    // A piece for count copies: the smallest spare one that holds them, else
    // a new one (a short last piece with room to grow). Throws when memory
    // runs out.
    std::shared_ptr<ObjectCopies::Piece> TakePiece(size_t count);
    // The store's records in use as copies: each piece shared with `last`
    // where its records are equal, else copied.
    std::shared_ptr<ObjectCopies> CopyOf(const ModelStore& store, const ObjectCopies* last);

    std::vector<UndoSlot> slots_;
    // Pieces of snapshots that have left the history. Copying into memory
    // already touched is many times faster than into fresh memory, so the
    // snapshots after the first few reuse these. Those with room for a full
    // piece apart: any of them serves, without a search (a model of a
    // million objects leaves thousands).
    std::vector<std::shared_ptr<ObjectCopies::Piece>> spare_;
    std::vector<std::shared_ptr<ObjectCopies::Piece>> spareFull_;
    // The store (by serial) whose records equalled those of the slot at the
    // position at its sync point; serial 0: no such store, every piece is
    // compared.
    uint64_t syncSerial_ = 0;
    uint64_t syncPoint_ = 0;
    int depth_ = SlotCount;
    int position_ = 0;
    int redoTop_ = 0;
};

// The model window's commands around the history. Each also does what the
// windows need afterwards through the neighbours' interfaces.

// Takes a snapshot unless snapshots are switched off (UndoEnabled), enables
// "Cofnij", disables "Ponów" and marks the model as changed.
void KopiaDanych(ModelStore& store, Uses<ModelFileControls, UndoControls> nb);

using UndeleteUses = Uses<ModelFileControls, ModelViewControls, SchemeListControls, UndoControls,
                          RegisterWindowLink, GroupWindowControls>;
// Steps back one snapshot without regenerating the mesh; refreshes the
// register window, shows the kept view angles and reopens the group display
// when the group list window was open. False when nothing was undone.
bool Undelete(ModelStore& store, UndeleteUses nb);

using Undelete2Uses =
    Uses<ModelFileControls, ModelViewControls, SchemeListControls, UndoControls, RegisterWindowLink,
         ToolWindowControls, GroupWindowControls, QuickSupportControls, SolidViewServices, MeshServices>;
// The undo command ("Cofnij"): closes the tool windows, steps back,
// regenerates the mesh, rebuilds the scheme and group lists, repaints and
// reopens the tool window that was open.
void Undelete2(ModelStore& store, Undelete2Uses nb);

// The redo command ("Ponów").
void PonowUndelete(ModelStore& store, Undelete2Uses nb);

} // namespace kelta
