#include "core/undo_history.h"

#include <algorithm>
#include <cstring>

#include "core/model_store.h"
#include "core/neighbours.h"
#include "core/numbers.h"
#include "platform/memory_status.h"

namespace kelta {

namespace {
constexpr int MemoryLoadLimit = 95; // percent above which the depth is lowered
} // namespace

UndoHistory::UndoHistory() : slots_(SlotCount) {}

void UndoHistory::Clear() {
    for (auto& s : slots_)
        Retire(s);
    position_ = 0;
    redoTop_ = 0;
}

void UndoHistory::Retire(UndoSlot& slot) {
    if (slot.objects_ && slot.objects_.use_count() == 1) spare_.push_back(std::move(slot.objects_));
    slot.objects_.reset();
    slot.Used = false;
}

std::shared_ptr<ObjectCopies> UndoHistory::TakeBuffer(size_t count, UndoSlot* leaving) {
    std::shared_ptr<ObjectCopies>* best = nullptr;
    auto consider = [&](std::shared_ptr<ObjectCopies>& b) {
        if (b && b.use_count() == 1 && b->capacity() >= count && (!best || b->capacity() < (*best)->capacity()))
            best = &b;
    };
    for (auto& b : spare_)
        consider(b);
    if (leaving && leaving->Used) consider(leaving->objects_);
    std::shared_ptr<ObjectCopies> buffer;
    if (best) {
        buffer = std::move(*best);
    } else {
        // Room for the model to grow a little before the block must be made
        // again. A spare block too small for the model is given up for it.
        buffer = std::make_shared<ObjectCopies>();
        buffer->reserve(count + count / 8);
        if (!spare_.empty()) spare_.pop_back();
    }
    std::erase(spare_, nullptr);
    buffer->clear();
    return buffer;
}

namespace {

// The store's records in use equal the given copies, floats bit for bit.
bool SameObjects(const ModelStore& store, const ObjectCopies& copies) {
    if (store.Header.N != int(copies.size())) return false;
    for (int i = 1; i <= store.Header.N; ++i) {
        if (!store.HasObjectRecord(i)) return false;
        const ModelObject& a = store.Obj(i);
        const ModelObject& b = copies[size_t(i - 1)];
        if (!(a == b) || std::memcmp(&a.Point, &b.Point, sizeof(TPoint3D)) != 0) return false;
    }
    return true;
}

} // namespace

void UndoHistory::Take(const ModelStore& store, int memoryLoadPercent) {
    int depth = depth_;
    if (memoryLoadPercent > MemoryLoadLimit) {
        // Memory is short: the blocks of snapshots gone are given back.
        spare_.clear();
        // At least one slot, or the position would run past the table when
        // memory is short before the first snapshot.
        if (depth >= SlotCount) depth = std::max(position_, 1);
    }
    const bool full = position_ != 0 && position_ >= depth;
    UndoSlot* leaving = full ? &slots_[0] : &slots_[size_t(position_)];

    // Copy first: should memory run out, the history stays as it was. Most
    // snapshots follow one of a model that has not changed since (a mesh run
    // after an edit): they share that copy.
    std::shared_ptr<ObjectCopies> objects;
    if (position_ >= 1) {
        const UndoSlot& last = slots_[position_ - 1];
        if (last.Used && last.objects_ && SameObjects(store, *last.objects_)) objects = last.objects_;
    }
    if (!objects) {
        const int n = std::max(0, store.Header.N);
        int records = 0;
        while (records < n && store.HasObjectRecord(records + 1)) ++records;
        objects = TakeBuffer(size_t(records), leaving);
        for (int i = 1; i <= records; ++i)
            objects->push_back(store.Obj(i));
    }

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
    store.ReplaceObjects(slot.Objects());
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
    return true;
}

bool UndoHistory::Redo(ModelStore& store) {
    if (position_ >= redoTop_) return false;
    Restore(store, slots_[position_], &slots_[position_ - 1], false);
    ++position_;
    return true;
}

bool UndoHistory::RestoreCurrent(ModelStore& store) {
    if (position_ < 1 || !slots_[position_ - 1].Used) return false;
    Restore(store, slots_[position_ - 1], nullptr, true);
    return true;
}

void UndoHistory::LowerRedoTop() {
    if (redoTop_ <= position_) return;
    Retire(slots_[redoTop_ - 1]);
    --redoTop_;
}

// --- the model window's commands -------------------------------------------

namespace {

void ShowAngles(const ModelStore& store, Neighbours& nb) {
    const auto& a = store.Header.ViewAngles;
    nb.Editor->ShowViewAngles(QStringLiteral(" Fx=") + num::FormatFixedComma(a[0], 1),
                              QStringLiteral(" Fy=") + num::FormatFixedComma(a[1], 1),
                              QStringLiteral(" Fz=") + num::FormatFixedComma(a[2], 1));
}

// The scheme and group lists after a step: the scheme list rebuilt and its
// spin edit clamped, the group list rebuilt with "ALL", every group shown.
void RebuildLists(ModelStore& store, Neighbours& nb) {
    nb.Editor->OdtworzComboBox12();
    nb.Editor->ClampSchemeSpin();
    nb.Editor->UstawComboBox3();
    store.Settings.VisibleGroups = SetofByte{0};
}

void RegenerateMesh(ModelStore& store, Neighbours& nb) {
    store.Settings.MeshStale = 1;
    nb.Mesh->GenerujSiatkeSilent(store);
    nb.SolidView->UstawPrzeslanianie();
}

} // namespace

void KopiaDanych(ModelStore& store, Neighbours& nb) {
    if (!store.UndoEnabled) return;
    store.Undo.Take(store, platform::MemoryLoadPercent());
    nb.Editor->SetUndoButtons(store.Undo.CanUndo(), false);
    nb.Editor->SetSaveButtonDown(true);
}

bool Undelete(ModelStore& store, Neighbours& nb) {
    if (!store.Undo.Undo(store)) return false;
    nb.Editor->RefreshRegisterWindow();
    ShowAngles(store, nb);
    nb.Editor->SetUndoButtons(store.Undo.CanUndo(), true);
    nb.Editor->SetSaveButtonDown(true);
    if (nb.Entry->CloseGroupListWindow()) nb.Editor->PokazgrupeModelu();
    return true;
}

void Undelete2(ModelStore& store, Neighbours& nb) {
    const int toolWindow = nb.Entry->OpenToolWindow();
    nb.Entry->CollapseToolWindows();
    nb.Editor->CloseOtherWindows();

    const bool undone = Undelete(store, nb);

    RegenerateMesh(store, nb);
    nb.Editor->SetUndoButtons(store.Undo.CanUndo(), store.Undo.CanRedo());
    nb.Entry->ResetSupport2DCounters(0);

    RebuildLists(store, nb);
    nb.Editor->Repaint();
    nb.Editor->ShowSchemeCategory();

    if (toolWindow == CopyMoveToolWindow && undone) {
        // The copy window works on the selection: carry the marks of the
        // undone state over so that the selection survives.
        const UndoSlot& undoneSlot = store.Undo.Slot(store.Undo.Position() + 1);
        const int n = std::min<int>(store.Header.N, int(undoneSlot.Objects().size()));
        for (int i = 1; i <= n; ++i)
            store.Obj(i).Selected = undoneSlot.Objects()[size_t(i - 1)].Selected;
    }
    if (toolWindow != 0) nb.Entry->ReopenToolWindow(toolWindow);
}

void PonowUndelete(ModelStore& store, Neighbours& nb) {
    nb.Entry->CollapseToolWindows();
    nb.Editor->CloseOtherWindows();
    nb.Entry->ResetSupport2DCounters(0);

    const bool redone = store.Undo.Redo(store);
    if (redone) {
        nb.Editor->RefreshRegisterWindow();
        RebuildLists(store, nb);
        ShowAngles(store, nb);
        nb.Editor->SetSaveButtonDown(true);
    }
    nb.Editor->SetUndoButtons(store.Undo.CanUndo(), store.Undo.CanRedo());

    RegenerateMesh(store, nb);
    if (nb.Entry->CloseGroupListWindow())
        nb.Editor->PokazgrupeModelu();
    else
        nb.Editor->Repaint();
}

} // namespace kelta
