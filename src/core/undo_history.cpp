#include "core/undo_history.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <new>
#include <unordered_map>

#include "core/model_store.h"
#include "core/neighbours.h"
#include "core/numbers.h"
#include "platform/memory_status.h"

namespace kelta {

namespace {
constexpr int MemoryLoadLimit = 95; // percent above which the depth is lowered

// The blocks full pieces are carved from (see PieceAllocator). One lock:
// a snapshot may be dropped on another thread than the one that took it.
class PiecePool {
  public:
    void* Take() {
        const std::lock_guard lock(mutex_);
        if (!free_.empty()) {
            void* p = free_.back();
            free_.pop_back();
            ++inUse_[BlockOf(p)];
            return p;
        }
        if (next_ == end_) {
            void* block = platform::AllocateLargeBlock(BlockBytes);
            if (!block) throw std::bad_alloc();
            next_ = static_cast<char*>(block);
            end_ = next_ + PiecesPerBlock * PieceBytes;
            inUse_[next_] = 0;
        }
        void* p = next_;
        next_ += PieceBytes;
        ++inUse_[BlockOf(p)];
        return p;
    }

    void Give(void* piece) noexcept {
        const std::lock_guard lock(mutex_);
        char* block = BlockOf(piece);
        const auto at = inUse_.find(block);
        if (at == inUse_.end()) return; // never ours: cannot happen
        // None of its pieces in use: the block goes back to the system, its
        // pieces off the free list. The block being carved stays.
        if (--at->second == 0 && !(next_ && BlockOf(next_ - 1) == block)) {
            std::erase_if(free_, [&](void* p) { return BlockOf(p) == block; });
            inUse_.erase(at);
            platform::FreeLargeBlock(block);
            return;
        }
        try {
            free_.push_back(piece);
        } catch (...) {
            // No room to list it: the piece stays unused until its block goes.
        }
    }

  private:
    static constexpr size_t BlockBytes = size_t(2) << 20;
    static constexpr size_t PieceBytes =
        (ObjectPieceRecords * sizeof(ModelObject) + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) *
        alignof(std::max_align_t);
    static constexpr size_t PiecesPerBlock = BlockBytes / PieceBytes;
    static_assert(PiecesPerBlock >= 1);
    // The blocks come on their own 2 MB alignment (AllocateLargeBlock).
    static char* BlockOf(void* p) {
        return reinterpret_cast<char*>(reinterpret_cast<std::uintptr_t>(p) & ~std::uintptr_t(BlockBytes - 1));
    }

    std::mutex mutex_;
    std::vector<void*> free_;
    std::unordered_map<char*, size_t> inUse_;
    char* next_ = nullptr;
    char* end_ = nullptr;
};

PiecePool& Pool() {
    // Never destroyed: a snapshot held by a static store may go after the
    // static destructors have run.
    static PiecePool* const pool = new PiecePool;
    return *pool;
}

} // namespace

void* TakePieceMemory() {
    return Pool().Take();
}

void GivePieceMemory(void* piece) noexcept {
    Pool().Give(piece);
}

UndoHistory::UndoHistory() : slots_(SlotCount) {}

void UndoHistory::Clear() {
    for (auto& s : slots_)
        Retire(s);
    position_ = 0;
    redoTop_ = 0;
    syncSerial_ = 0;
}

void UndoHistory::Synced(const ModelStore& store) {
    syncSerial_ = store.Serial();
    syncPoint_ = store.ObjectSyncPoint();
}

bool UndoHistory::PieceChanged(const ModelStore& store, size_t p) const {
    return syncSerial_ != store.Serial() || store.ChangedSince(p, syncPoint_);
}

void UndoHistory::Retire(UndoSlot& slot) {
    if (slot.objects_ && slot.objects_.use_count() == 1)
        for (auto& piece : slot.objects_->pieces_)
            if (piece.use_count() == 1)
                (piece->capacity() >= ObjectCopies::PieceRecords ? spareFull_ : spare_).push_back(std::move(piece));
    slot.objects_.reset();
    slot.Used = false;
}

std::shared_ptr<ObjectCopies::Piece> UndoHistory::TakePiece(size_t count) {
    std::shared_ptr<ObjectCopies::Piece> piece;
    // A short piece takes the smallest short spare that holds it (there are
    // few: one a snapshot at most); a full one, or a short one none of those
    // holds, any spare of a full piece's room.
    size_t best = spare_.size();
    if (count < ObjectCopies::PieceRecords)
        for (size_t k = 0; k < spare_.size(); ++k)
            if (spare_[k]->capacity() >= count &&
                (best == spare_.size() || spare_[k]->capacity() < spare_[best]->capacity()))
                best = k;
    if (best < spare_.size()) {
        piece = std::move(spare_[best]);
        spare_[best] = std::move(spare_.back());
        spare_.pop_back();
    } else if (!spareFull_.empty()) {
        piece = std::move(spareFull_.back());
        spareFull_.pop_back();
    } else {
        // A short last piece has room for the model to grow a little.
        piece = std::make_shared<ObjectCopies::Piece>();
        piece->reserve(std::min(ObjectCopies::PieceRecords, count + count / 8 + 16));
    }
    piece->clear();
    return piece;
}

namespace {

// Records first + 1 .. first + piece.size() of the store equal the piece's
// copies, floats bit for bit.
bool SameRecords(const ModelStore& store, size_t first, const ObjectCopies::Piece& piece) {
    for (size_t k = 0; k < piece.size(); ++k) {
        const ModelObject& a = store.Obj(int(first + k + 1));
        const ModelObject& b = piece[k];
        if (!(a == b) || std::memcmp(&a.Point, &b.Point, sizeof(TPoint3D)) != 0) return false;
    }
    return true;
}

} // namespace

std::shared_ptr<ObjectCopies> UndoHistory::CopyOf(const ModelStore& store, const ObjectCopies* last) {
    const int n = std::max(0, store.Header.N);
    int records = 0;
    while (records < n && store.HasObjectRecord(records + 1))
        ++records;
    auto copies = std::make_shared<ObjectCopies>();
    copies->size_ = size_t(records);
    copies->pieces_.reserve((size_t(records) + ObjectCopies::PieceRecords - 1) / ObjectCopies::PieceRecords);
    for (size_t first = 0; first < size_t(records); first += ObjectCopies::PieceRecords) {
        const size_t count = std::min(ObjectCopies::PieceRecords, size_t(records) - first);
        const size_t p = first / ObjectCopies::PieceRecords;
        if (last && p < last->pieces_.size() && last->pieces_[p]->size() == count) {
            // A piece nothing reached for writing is the last copy's; a piece
            // reached may still hold what it held.
            const bool reached = PieceChanged(store, p);
            assert(reached || SameRecords(store, first, *last->pieces_[p]));
            if (!reached || SameRecords(store, first, *last->pieces_[p])) {
                copies->pieces_.push_back(last->pieces_[p]);
                continue;
            }
        }
        auto piece = TakePiece(count);
        for (size_t k = 0; k < count; ++k)
            piece->push_back(store.Obj(int(first + k + 1)));
        copies->pieces_.push_back(std::move(piece));
    }
    return copies;
}

void UndoHistory::Take(const ModelStore& store, int memoryLoadPercent) {
    int depth = depth_;
    if (memoryLoadPercent > MemoryLoadLimit) {
        // Memory is short: the blocks of snapshots gone are given back.
        spare_.clear();
        spareFull_.clear();
        // At least one slot, or the position would run past the table when
        // memory is short before the first snapshot.
        if (depth >= SlotCount) depth = std::max(position_, 1);
    }
    const bool full = position_ != 0 && position_ >= depth;

    // Copy first: should memory run out, the history stays as it was. Most
    // snapshots follow one of a model that has not changed since (a mesh run
    // after an edit): they share that copy whole; the others share the
    // pieces that did not change.
    const ObjectCopies* last = nullptr;
    if (position_ >= 1 && slots_[position_ - 1].Used) last = slots_[position_ - 1].objects_.get();
    std::shared_ptr<ObjectCopies> objects = CopyOf(store, last);
    if (last && store.Header.N == int(objects->size()) && objects->pieces_ == last->pieces_)
        objects = slots_[position_ - 1].objects_;

    depth_ = depth;
    if (full) {
        // Full: drop the oldest and reuse the slot at the position.
        Retire(slots_[0]);
        std::rotate(slots_.begin(), slots_.begin() + 1, slots_.begin() + position_);
    } else {
        ++position_;
    }
    UndoSlot& slot = slots_[position_ - 1];
    Retire(slot);
    slot.objects_ = std::move(objects);
    slot.Header = store.Header;
    slot.GroupCount = int16_t(store.Counters.GroupCount);
    slot.Register = store.Register;
    slot.RegisterCount = int16_t(store.Register.Count);
    slot.Description = store.Description;
    slot.MergePrecision = store.Settings.MergePrecision;
    slot.Used = true;

    for (int i = position_ + 1; i <= redoTop_; ++i)
        Retire(slots_[i - 1]);
    redoTop_ = position_;
    Synced(store);
}

void UndoHistory::Restore(ModelStore& store, const UndoSlot& slot, const UndoSlot* leaving,
                          bool keepSchemeCount) {
    const ModelHeader now = store.Header;
    // The description and the merge precision are changed without a snapshot
    // too (the description editor, the options dialog): they go back only
    // where the model still holds what the snapshot being left recorded, so
    // that a value set since is never lost.
    if (leaving && leaving->Used) {
        if (store.Description == leaving->Description) store.Description = slot.Description;
        if (store.Settings.MergePrecision == leaving->MergePrecision)
            store.Settings.SetMergePrecision(slot.MergePrecision);
    }
    // Only the pieces that differ are written: those the slot does not
    // share with the one the store holds, and those reached since.
    const UndoSlot& current = slots_[size_t(position_ - 1)];
    std::vector<std::span<const ModelObject>> pieces;
    std::vector<char> equal;
    for (size_t p = 0; p < slot.Objects().PieceCount(); ++p) {
        pieces.emplace_back(*slot.Objects().PieceAt(p));
        const bool same = current.Used && p < current.Objects().PieceCount() &&
                          current.Objects().PieceAt(p) == slot.Objects().PieceAt(p) && !PieceChanged(store, p);
        assert(!same || SameRecords(store, p * ObjectCopies::PieceRecords, *slot.Objects().PieceAt(p)));
        equal.push_back(same);
    }
    store.ReplaceObjects(pieces, equal);
    store.Header = slot.Header;
    // The view stays where the user has it.
    std::copy(std::begin(now.ViewAngles), std::end(now.ViewAngles), std::begin(store.Header.ViewAngles));
    store.Header.PanX = now.PanX;
    store.Header.PanY = now.PanY;
    store.Header.Scale = now.Scale;
    if (keepSchemeCount) store.Header.SchemeCount = now.SchemeCount;
    // The slot's objects are exactly the records in use.
    store.Header.N = int32_t(slot.Objects().size());
    store.Counters.GroupCount = slot.GroupCount;
    store.Register = slot.Register;
    store.Register.Count = slot.RegisterCount;
}

bool UndoHistory::Undo(ModelStore& store) {
    if (position_ <= 1) return false;
    Restore(store, slots_[position_ - 2], &slots_[position_ - 1], true);
    --position_;
    Synced(store);
    return true;
}

bool UndoHistory::Redo(ModelStore& store) {
    if (position_ >= redoTop_) return false;
    Restore(store, slots_[position_], &slots_[position_ - 1], false);
    ++position_;
    Synced(store);
    return true;
}

bool UndoHistory::RestoreCurrent(ModelStore& store) {
    if (position_ < 1 || !slots_[position_ - 1].Used) return false;
    Restore(store, slots_[position_ - 1], nullptr, true);
    Synced(store);
    return true;
}

void UndoHistory::LowerRedoTop() {
    if (redoTop_ <= position_) return;
    Retire(slots_[redoTop_ - 1]);
    --redoTop_;
}

// --- the model window's commands -------------------------------------------

namespace {

void ShowAngles(const ModelStore& store, Uses<ModelViewControls> nb) {
    const auto& a = store.Header.ViewAngles;
    nb.Get<ModelViewControls>().ShowViewAngles(QStringLiteral(" Fx=") + num::FormatFixedComma(a[0], 1),
                                               QStringLiteral(" Fy=") + num::FormatFixedComma(a[1], 1),
                                               QStringLiteral(" Fz=") + num::FormatFixedComma(a[2], 1));
}

// The scheme and group lists after a step: the scheme list rebuilt and its
// spin edit clamped, the group list rebuilt with "ALL", every group shown.
void RebuildLists(ModelStore& store, Uses<SchemeListControls> nb) {
    nb.Get<SchemeListControls>().OdtworzComboBox12();
    nb.Get<SchemeListControls>().ClampSchemeSpin();
    nb.Get<SchemeListControls>().UstawComboBox3();
    store.Settings.VisibleGroups = SetofByte{0};
}

void RegenerateMesh(ModelStore& store, Uses<SolidViewServices, MeshServices> nb) {
    store.Settings.MeshStale = 1;
    nb.Get<MeshServices>().GenerujSiatkeSilent(store);
    nb.Get<SolidViewServices>().UstawPrzeslanianie();
}

} // namespace

void KopiaDanych(ModelStore& store, Uses<ModelFileControls, UndoControls> nb) {
    if (!store.UndoEnabled) return;
    store.Undo.Take(store, platform::MemoryLoadPercent());
    nb.Get<UndoControls>().SetUndoButtons(store.Undo.CanUndo(), false);
    nb.Get<ModelFileControls>().SetSaveButtonDown(true);
}

bool Undelete(ModelStore& store, UndeleteUses nb) {
    if (!store.Undo.Undo(store)) return false;
    nb.Get<RegisterWindowLink>().RefreshRegisterWindow();
    ShowAngles(store, nb);
    nb.Get<UndoControls>().SetUndoButtons(store.Undo.CanUndo(), true);
    nb.Get<ModelFileControls>().SetSaveButtonDown(true);
    if (nb.Get<GroupWindowControls>().CloseGroupListWindow()) nb.Get<SchemeListControls>().PokazgrupeModelu();
    return true;
}

void Undelete2(ModelStore& store, Undelete2Uses nb) {
    const int toolWindow = nb.Get<ToolWindowControls>().OpenToolWindow();
    nb.Get<ToolWindowControls>().CollapseToolWindows();
    nb.Get<UndoControls>().CloseOtherWindows();

    const bool undone = Undelete(store, nb);

    RegenerateMesh(store, nb);
    nb.Get<UndoControls>().SetUndoButtons(store.Undo.CanUndo(), store.Undo.CanRedo());
    nb.Get<QuickSupportControls>().ResetSupport2DCounters(0);

    RebuildLists(store, nb);
    nb.Get<ModelViewControls>().Repaint();
    nb.Get<SchemeListControls>().ShowSchemeCategory();

    if (toolWindow == CopyMoveToolWindow && undone) {
        // The copy window works on the selection: carry the marks of the
        // undone state over so that the selection survives.
        const UndoSlot& undoneSlot = store.Undo.Slot(store.Undo.Position() + 1);
        const int n = std::min<int>(store.Header.N, int(undoneSlot.Objects().size()));
        for (int i = 1; i <= n; ++i)
            store.Obj(i).Selected = undoneSlot.Objects()[size_t(i - 1)].Selected;
    }
    if (toolWindow != 0) nb.Get<ToolWindowControls>().ReopenToolWindow(toolWindow);
}

void PonowUndelete(ModelStore& store, Undelete2Uses nb) {
    nb.Get<ToolWindowControls>().CollapseToolWindows();
    nb.Get<UndoControls>().CloseOtherWindows();
    nb.Get<QuickSupportControls>().ResetSupport2DCounters(0);

    const bool redone = store.Undo.Redo(store);
    if (redone) {
        nb.Get<RegisterWindowLink>().RefreshRegisterWindow();
        RebuildLists(store, nb);
        ShowAngles(store, nb);
        nb.Get<ModelFileControls>().SetSaveButtonDown(true);
    }
    nb.Get<UndoControls>().SetUndoButtons(store.Undo.CanUndo(), store.Undo.CanRedo());

    RegenerateMesh(store, nb);
    if (nb.Get<GroupWindowControls>().CloseGroupListWindow())
        nb.Get<SchemeListControls>().PokazgrupeModelu();
    else
        nb.Get<ModelViewControls>().Repaint();
}

} // namespace kelta
