#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "core/model_store.h"
#include "core/neighbours.h"
#include "core/quiet_services.h"
#include "core/undo_history.h"

using namespace kelta;

namespace {

// Records what the undo commands ask of the windows.
struct FakeEditor : QuietModelWindow {
    int meshRuns = 0, repaints = 0, schemeLists = 0, groupLists = 0, registerRefreshes = 0, groupDisplays = 0;
    bool canUndo = false, canRedo = false, saveDown = false;
    QString fx;
    void OdtworzComboBox12() override { ++schemeLists; }
    void UstawComboBox3() override { ++groupLists; }
    void PokazgrupeModelu() override { ++groupDisplays; }
    void SetSaveButtonDown(bool down) override { saveDown = down; }
    void Repaint() override { ++repaints; }
    void SetUndoButtons(bool u, bool r) override {
        canUndo = u;
        canRedo = r;
    }
    void ShowViewAngles(const QString& x, const QString&, const QString&) override { fx = x; }
    void RefreshRegisterWindow() override { ++registerRefreshes; }
};

struct FakeEntry : QuietEntryWindows {
    int open = 0, reopened = 0, collapses = 0;
    bool groupListOpen = false;
    int OpenToolWindow() const override { return open; }
    void CollapseToolWindows() override { ++collapses; }
    void ReopenToolWindow(int which) override { reopened = which; }
    bool CloseGroupListWindow() override {
        const bool was = groupListOpen;
        groupListOpen = false;
        return was;
    }
};

struct FakeMesh : QuietMesh {
    int runs = 0;
    void GenerujSiatkeSilent(ModelStore&) override { ++runs; }
};

struct UndoFixture : ::testing::Test {
    ModelStore store;
    FakeEditor editor;
    FakeEntry entry;
    FakeMesh mesh;
    Neighbours nb = Neighbours::Defaults();

    void SetUp() override {
        nb.Install(editor);
        nb.Install(entry);
        nb.Install(mesh);
    }
    // One change: a new point at x, then the snapshot.
    void AddPoint(float x) {
        const int i = store.AddObject(KindPoint);
        store.Obj(i).Point = TPoint3D{x, 0, 0};
        KopiaDanych(store, nb);
    }
};

} // namespace

TEST_F(UndoFixture, ThreeChangesThreeUndosAndAFourthDoesNothing) {
    store.Register.Entry(1).Cells[0] = "E1";
    store.Register.Count = 1;
    KopiaDanych(store, nb); // as after reading the model
    EXPECT_FALSE(editor.canUndo);
    AddPoint(1);
    store.Register.Entry(2).Cells[0] = "E2";
    store.Register.Count = 2;
    store.Register.GroupName(1) = "G1";
    store.Counters.GroupCount = 1;
    AddPoint(2);
    AddPoint(3);
    EXPECT_EQ(store.Undo.Position(), 4);
    EXPECT_TRUE(editor.canUndo);
    EXPECT_TRUE(editor.saveDown);

    for (int k = 0; k < 3; ++k)
        Undelete2(store, nb);
    EXPECT_EQ(store.Header.N, 0);
    EXPECT_EQ(store.Register.Count, 1);
    EXPECT_EQ(store.Register.Entry(1).Cells[0], "E1");
    EXPECT_TRUE(store.Register.Entry(2).Cells[0].isEmpty());
    EXPECT_TRUE(store.Register.GroupName(1).isEmpty());
    EXPECT_EQ(store.Counters.GroupCount, 0);
    EXPECT_FALSE(editor.canUndo);
    EXPECT_TRUE(editor.canRedo);
    EXPECT_EQ(mesh.runs, 3);

    Undelete2(store, nb);
    EXPECT_EQ(store.Undo.Position(), 1);
    EXPECT_EQ(store.Header.N, 0);
    EXPECT_EQ(store.Register.Count, 1);

    // Redo walks forward again up to the top, and no further.
    for (int k = 0; k < 4; ++k)
        PonowUndelete(store, nb);
    EXPECT_EQ(store.Header.N, 3);
    EXPECT_FLOAT_EQ(store.Obj(3).Point.X, 3);
    EXPECT_EQ(store.Register.Count, 2);
    EXPECT_EQ(store.Register.GroupName(1), "G1");
    EXPECT_EQ(store.Counters.GroupCount, 1);
    EXPECT_FALSE(editor.canRedo);
}

TEST_F(UndoFixture, NewChangeAfterUndoDropsRedo) {
    AddPoint(1);
    AddPoint(2);
    AddPoint(3);
    Undelete2(store, nb);
    Undelete2(store, nb);
    EXPECT_TRUE(store.Undo.CanRedo());
    AddPoint(9);
    EXPECT_FALSE(store.Undo.CanRedo());
    EXPECT_FALSE(editor.canRedo);
    EXPECT_EQ(store.Undo.RedoTop(), 2);
    EXPECT_FALSE(store.Undo.Slot(3).Used);
    PonowUndelete(store, nb);
    EXPECT_EQ(store.Header.N, 2);
    EXPECT_FLOAT_EQ(store.Obj(2).Point.X, 9);
}

TEST_F(UndoFixture, FullHistoryDropsTheOldest) {
    for (int k = 1; k <= 31; ++k)
        AddPoint(float(k));
    EXPECT_EQ(store.Undo.Position(), 30);
    // Slot 1 now holds the state after the second change.
    EXPECT_EQ(store.Undo.Slot(1).Header.N, 2);
    EXPECT_EQ(store.Undo.Slot(30).Header.N, 31);
    for (int k = 0; k < 40; ++k)
        Undelete2(store, nb);
    EXPECT_EQ(store.Header.N, 2);
}

TEST_F(UndoFixture, UndoKeepsViewAndSchemeCountRedoTakesTheSnapshotsCount) {
    store.Header.SchemeCount = 1;
    AddPoint(1);
    store.Header.SchemeCount = 4;
    AddPoint(2);
    store.Header.ViewAngles[0] = 30;
    store.Header.ViewAngles[2] = -12.25f;
    store.Header.PanX = 17;
    store.Header.PanY = -5;
    store.Header.Scale = 2.5f;
    store.Header.SchemeCount = 7;

    Undelete2(store, nb);
    EXPECT_EQ(store.Header.N, 1);
    EXPECT_EQ(store.Header.SchemeCount, 7);
    EXPECT_FLOAT_EQ(store.Header.ViewAngles[0], 30);
    EXPECT_FLOAT_EQ(store.Header.ViewAngles[2], -12.25f);
    EXPECT_EQ(store.Header.PanX, 17);
    EXPECT_EQ(store.Header.PanY, -5);
    EXPECT_FLOAT_EQ(store.Header.Scale, 2.5f);
    EXPECT_EQ(editor.fx, " Fx=30,0");

    PonowUndelete(store, nb);
    EXPECT_EQ(store.Header.N, 2);
    EXPECT_EQ(store.Header.SchemeCount, 4);
    EXPECT_FLOAT_EQ(store.Header.Scale, 2.5f);
}

// A paste appends to the description and may lower the merge precision with
// its objects: one undo takes all three back. A value set since the last
// snapshot (the description editor, the options dialog take none) stays.
TEST_F(UndoFixture, UndoTakesBackTheDescriptionAndPrecisionAChangeMadeWithIt) {
    store.Description = QStringLiteral("Rama");
    store.Settings.SetMergePrecision(0.001f);
    AddPoint(1);
    store.Description = QStringLiteral("Rama\n\nWklejona");
    store.Settings.SetMergePrecision(0.0005f);
    AddPoint(2);

    Undelete2(store, nb);
    EXPECT_EQ(store.Header.N, 1);
    EXPECT_EQ(store.Description, QStringLiteral("Rama"));
    EXPECT_FLOAT_EQ(store.Settings.MergePrecision, 0.001f);
    EXPECT_FLOAT_EQ(store.Settings.MergePrecision2, 0.001f * 0.001f);

    PonowUndelete(store, nb);
    EXPECT_EQ(store.Description, QStringLiteral("Rama\n\nWklejona"));
    EXPECT_FLOAT_EQ(store.Settings.MergePrecision, 0.0005f);

    // Typed after the last snapshot: an undo of the objects keeps it.
    store.Description = QStringLiteral("Opis nowy");
    store.Settings.SetMergePrecision(0.01f);
    Undelete2(store, nb);
    EXPECT_EQ(store.Header.N, 1);
    EXPECT_EQ(store.Description, QStringLiteral("Opis nowy"));
    EXPECT_FLOAT_EQ(store.Settings.MergePrecision, 0.01f);
}

TEST_F(UndoFixture, MemoryShortageLowersTheDepthOnce) {
    UndoHistory h;
    for (int k = 0; k < 5; ++k)
        h.Take(store, 50);
    h.Take(store, 97);
    EXPECT_EQ(h.Depth(), 5);
    EXPECT_EQ(h.Position(), 5);
    for (int k = 0; k < 3; ++k)
        h.Take(store, 50);
    EXPECT_EQ(h.Position(), 5);
    h.Clear();
    h.Take(store, 99); // the depth is lowered once per run only
    EXPECT_EQ(h.Depth(), 5);

    // Short of memory before the first snapshot: one slot, never past the table.
    UndoHistory first;
    for (int k = 0; k < 3; ++k)
        first.Take(store, 99);
    EXPECT_EQ(first.Depth(), 1);
    EXPECT_EQ(first.Position(), 1);
}

TEST_F(UndoFixture, SnapshotsOffWhileUndoDisabledAndResetClears) {
    store.UndoEnabled = false;
    AddPoint(1);
    EXPECT_EQ(store.Undo.Position(), 0);
    store.UndoEnabled = true;
    AddPoint(2);
    AddPoint(3);
    EXPECT_EQ(store.Undo.Position(), 2);
    store.Inicjuj();
    EXPECT_EQ(store.Undo.Position(), 0);
    EXPECT_EQ(store.Undo.RedoTop(), 0);
    EXPECT_FALSE(store.Undo.Slot(1).Used);
}

TEST_F(UndoFixture, SnapshotCopiesOnlyRecordsInUse) {
    AddPoint(1);
    AddPoint(2);
    EXPECT_EQ(store.Header.ObjectCapacity, ObjectCapacityStep);
    EXPECT_EQ(store.Undo.Slot(2).Objects().size(), 2u);
    Undelete2(store, nb);
    EXPECT_EQ(store.Header.ObjectCapacity, ObjectCapacityStep);
    EXPECT_TRUE(store.HasObjectRecord(1));
    EXPECT_FALSE(store.HasObjectRecord(2));
    // A new object after undo gets a fresh record.
    AddPoint(5);
    EXPECT_EQ(store.Header.N, 2);
    EXPECT_FLOAT_EQ(store.Obj(2).Point.X, 5);
}

TEST_F(UndoFixture, UndoReopensToolWindowAndKeepsCopySelection) {
    AddPoint(1);
    store.Obj(1).Selected = 0;
    AddPoint(2);
    store.Obj(1).Selected = 1; // marked by the copy window, then copied
    KopiaDanych(store, nb);
    entry.open = 6;
    entry.groupListOpen = true;
    Undelete2(store, nb);
    EXPECT_EQ(store.Header.N, 2);
    EXPECT_EQ(store.Obj(1).Selected, 1);
    EXPECT_EQ(entry.reopened, 6);
    EXPECT_EQ(entry.collapses, 1);
    EXPECT_EQ(editor.groupDisplays, 1);
    EXPECT_EQ(editor.schemeLists, 1);
    EXPECT_EQ(editor.groupLists, 1);
    EXPECT_EQ(editor.registerRefreshes, 1);
    EXPECT_EQ(store.Settings.MeshStale, 1);
    EXPECT_TRUE(store.Settings.VisibleGroups.Contains(0));

    entry.open = 8; // lines: reopened, no selection carried over
    store.Obj(1).Selected = 0;
    Undelete2(store, nb);
    EXPECT_EQ(entry.reopened, 8);
    EXPECT_EQ(store.Obj(1).Selected, 0);
}

TEST_F(UndoFixture, LargeModelRestoredWhole) {
    const int n = 70000; // beyond what a 16-bit count could hold
    for (int i = 1; i <= n; ++i)
        store.Obj(store.AddObject(KindPoint)).Point.X = float(i);
    KopiaDanych(store, nb);
    store.AddObject(KindLine);
    KopiaDanych(store, nb);
    Undelete2(store, nb);
    ASSERT_EQ(store.Header.N, n);
    EXPECT_EQ(store.Header.ObjectCapacity, 2 * ObjectCapacityStep);
    EXPECT_FLOAT_EQ(store.Obj(n).Point.X, float(n));
    EXPECT_EQ(store.Obj(n).Kind, KindPoint);
}

// A snapshot of a model unchanged since the last one shares that copy; any
// difference in any field (a sign of zero included) makes a copy of its own,
// and stepping back through shared snapshots gives each state exactly.
TEST_F(UndoFixture, UnchangedModelSharesTheLastSnapshot) {
    AddPoint(1);
    AddPoint(2);
    KopiaDanych(store, nb); // nothing changed (a mesh run after an edit)
    ASSERT_EQ(store.Undo.Position(), 3);
    EXPECT_EQ(store.Undo.Slot(3).SharedObjects(), store.Undo.Slot(2).SharedObjects());

    struct Change {
        const char* what;
        void (*apply)(ModelObject&);
    };
    const Change changes[] = {
        {"selection", [](ModelObject& o) { o.Selected = 1; }},
        {"list entry", [](ModelObject& o) { o.Ref(4, 25) = 7; }},
        {"group", [](ModelObject& o) { o.Groups.Include(200); }},
        {"negative zero", [](ModelObject& o) { o.Point.Y = -0.0f; }},
    };
    for (const Change& c : changes) {
        const ModelObject before = store.Obj(2);
        c.apply(store.Obj(2));
        KopiaDanych(store, nb);
        const int p = store.Undo.Position();
        EXPECT_NE(store.Undo.Slot(p).SharedObjects(), store.Undo.Slot(p - 1).SharedObjects()) << c.what;
        EXPECT_EQ(store.Undo.Slot(p - 1).Objects()[1], before) << c.what; // the older copy untouched
        store.Obj(2) = before;
        KopiaDanych(store, nb);
    }
    ASSERT_EQ(store.Undo.Position(), 11);
    ASSERT_TRUE(std::signbit(store.Undo.Slot(10).Objects()[1].Point.Y));
    EXPECT_FALSE(std::signbit(store.Undo.Slot(11).Objects()[1].Point.Y));

    // Back to the third snapshot: every step restores its own state.
    Undelete(store, nb); // slot 10: negative zero
    EXPECT_TRUE(std::signbit(store.Obj(2).Point.Y));
    for (int k = 0; k < 7; ++k) Undelete(store, nb);
    EXPECT_EQ(store.Undo.Position(), 3);
    EXPECT_EQ(store.Header.N, 2);
    EXPECT_EQ(store.Obj(2).Selected, 0);
    Undelete(store, nb);
    Undelete(store, nb);
    EXPECT_EQ(store.Header.N, 1);
    EXPECT_FLOAT_EQ(store.Obj(1).Point.X, 1);
}

// Snapshots reuse the memory of those that left the history (the oldest, the
// ones a new change drops from redo, those of a cleared history). Across a
// long run of changes that grow, shrink and alter the model, with undo and
// redo between them, every step must give back exactly the model it saved.
TEST_F(UndoFixture, ReusedSnapshotMemoryRestoresEveryStateExactly) {
    struct State {
        std::vector<ModelObject> objects;
        int registerCount = 0;
    };
    std::vector<State> saved; // what positions 1..n of the history hold
    auto take = [&] {
        const int before = store.Undo.Position();
        KopiaDanych(store, nb);
        const int p = store.Undo.Position();
        if (p == before) saved.erase(saved.begin()); // full: the oldest left
        saved.resize(size_t(p - 1));                  // and redo is dropped
        saved.push_back({store.CopyObjects(), store.Register.Count});
    };
    auto expectState = [&](const char* step, int k) {
        const State& s = saved.at(size_t(store.Undo.Position() - 1));
        ASSERT_EQ(store.Header.N, int(s.objects.size())) << step << " " << k;
        EXPECT_EQ(store.Register.Count, s.registerCount) << step << " " << k;
        for (int i = 1; i <= store.Header.N; ++i) {
            ASSERT_EQ(store.Obj(i), s.objects[size_t(i - 1)]) << step << " " << k << " object " << i;
            ASSERT_EQ(std::memcmp(&store.Obj(i).Point, &s.objects[size_t(i - 1)].Point, sizeof(TPoint3D)), 0);
        }
    };

    uint32_t seed = 12345;
    auto next = [&](uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    for (int k = 0; k < 90; ++k) {
        if (k == 60) {
            // A cleared history (a model read): its memory serves what follows.
            store.Undo.Clear();
            saved.clear();
        }
        switch (next(3)) {
        case 0: // grow, at times beyond what a reused copy has room for
            for (uint32_t a = 0, n = 1 + next(k % 4 == 0 ? 60 : 5); a < n; ++a) {
                const int i = store.AddObject(next(2) ? KindPoint : KindLine);
                store.Obj(i).Point = TPoint3D{float(k), float(a), -0.0f};
                store.Obj(i).Ref(1, 1) = int(next(1000));
            }
            break;
        case 1: // shrink
            store.Header.N = std::max(0, store.Header.N - int(1 + next(8)));
            store.TruncateObjects(store.Header.N);
            break;
        default: // change fields of some objects
            for (int i = 1; i <= store.Header.N; i += 1 + int(next(4))) {
                store.Obj(i).Groups.Include(uint8_t(next(256)));
                store.Obj(i).Point.Z = float(k) * 0.5f;
                store.Obj(i).Selected = uint8_t(next(2));
            }
            break;
        }
        store.Register.Count = int(next(200));
        take();
        expectState("snapshot", k);
        if (next(4) == 0) {
            // A few steps back, sometimes a step forward, then carry on: the
            // new change drops what redo held.
            for (uint32_t u = 0, n = 1 + next(3); u < n && store.Undo.CanUndo(); ++u) {
                ASSERT_TRUE(Undelete(store, nb));
                expectState("undo", k);
            }
            if (next(2) && store.Undo.CanRedo()) {
                PonowUndelete(store, nb);
                expectState("redo", k);
            }
        }
    }
    // The whole history back and forth.
    ASSERT_EQ(store.Undo.Position(), int(saved.size()));
    while (store.Undo.CanUndo()) {
        ASSERT_TRUE(Undelete(store, nb));
        expectState("final undo", 0);
    }
    while (store.Undo.CanRedo()) {
        PonowUndelete(store, nb);
        expectState("final redo", 0);
    }
    EXPECT_EQ(store.Undo.Position(), int(saved.size()));
}

// A change copies only the pieces of the snapshot that hold changed records
// (a sign of zero included); the other pieces are shared with the snapshot
// before. Growing past a piece's end, shrinking to a piece boundary, and
// every step back and forth give each state exactly.
TEST_F(UndoFixture, AChangeCopiesOnlyThePiecesThatHoldIt) {
    const int piece = int(ObjectCopies::PieceRecords);
    for (int i = 1; i <= 2 * piece + 100; ++i)
        store.Obj(store.AddObject(i % 3 ? KindPoint : KindLine)).Point.X = float(i);
    std::vector<std::vector<ModelObject>> saved;
    auto take = [&] {
        KopiaDanych(store, nb);
        saved.push_back(store.CopyObjects());
    };
    auto shared = [&](int slot, int p) {
        return store.Undo.Slot(slot).Objects().PieceAt(size_t(p)) ==
               store.Undo.Slot(slot - 1).Objects().PieceAt(size_t(p));
    };
    take();
    store.Obj(piece + 5).Point.Y = -0.0f;
    take();
    EXPECT_TRUE(shared(2, 0));
    EXPECT_FALSE(shared(2, 1));
    EXPECT_TRUE(shared(2, 2));
    EXPECT_EQ(store.Undo.Slot(1).Objects()[size_t(piece + 4)].Point.Y, 0.0f); // the older copy untouched
    EXPECT_FALSE(std::signbit(store.Undo.Slot(1).Objects()[size_t(piece + 4)].Point.Y));
    store.AddObject(KindPoint);
    take();
    EXPECT_TRUE(shared(3, 0));
    EXPECT_TRUE(shared(3, 1));
    EXPECT_FALSE(shared(3, 2));
    EXPECT_EQ(store.Undo.Slot(3).Objects().size(), size_t(2 * piece + 101));
    store.Header.N = 2 * piece;
    store.TruncateObjects(store.Header.N);
    take();
    EXPECT_EQ(store.Undo.Slot(4).Objects().PieceCount(), 2u);
    EXPECT_TRUE(shared(4, 0));
    EXPECT_TRUE(shared(4, 1));
    auto expectState = [&](const char* step) {
        const std::vector<ModelObject>& s = saved.at(size_t(store.Undo.Position() - 1));
        ASSERT_EQ(store.Header.N, int(s.size())) << step;
        for (int i = 1; i <= store.Header.N; ++i) {
            ASSERT_EQ(store.Obj(i), s[size_t(i - 1)]) << step << " object " << i;
            ASSERT_EQ(std::memcmp(&store.Obj(i).Point, &s[size_t(i - 1)].Point, sizeof(TPoint3D)), 0) << step;
        }
    };
    while (store.Undo.CanUndo()) {
        ASSERT_TRUE(Undelete(store, nb));
        expectState("undo");
    }
    while (store.Undo.CanRedo()) {
        PonowUndelete(store, nb);
        expectState("redo");
    }
}

// Pieces the store did not reach for writing since the last snapshot are
// shared unread, and an undo writes only the pieces that differ. Both must
// still see a change made after the last snapshot and never snapshotted:
// undo puts it back too, whatever the two snapshots share.
TEST_F(UndoFixture, UndoWritesBackAChangeMadeSinceTheLastSnapshot) {
    const int piece = int(ObjectCopies::PieceRecords);
    for (int i = 1; i <= 3 * piece; ++i)
        store.Obj(store.AddObject(KindPoint)).Point.X = float(i);
    KopiaDanych(store, nb);
    const std::vector<ModelObject> first = store.CopyObjects();
    store.Obj(1).Point.Y = 5;
    KopiaDanych(store, nb);
    const std::vector<ModelObject> second = store.CopyObjects();
    // Not snapshotted: pieces 1 and 2, which both snapshots share.
    store.Obj(piece + 1).Point.Z = 7;
    store.Obj(2 * piece + 3).Selected = 1;
    ASSERT_TRUE(Undelete(store, nb));
    EXPECT_EQ(store.CopyObjects(), first);
    ASSERT_TRUE(store.Undo.Redo(store));
    EXPECT_EQ(store.CopyObjects(), second);
    // A change read back to what it was is shared, not copied.
    store.Obj(2).Point.X = 2;
    KopiaDanych(store, nb);
    EXPECT_EQ(store.Undo.Slot(3).SharedObjects(), store.Undo.Slot(2).SharedObjects());
}

// A history knows what changed only for the store it took its last
// snapshot of: a snapshot of another store of the same size holds that
// store's records, and records made again after a cut hold what they hold
// now, not what the same numbers held before.
TEST_F(UndoFixture, SnapshotOfAnotherStoreOrOfRecordsMadeAgainHoldsTheirRecords) {
    ModelStore other;
    for (int i = 1; i <= 100; ++i) {
        store.Obj(store.AddObject(KindPoint)).Point.X = float(i);
        other.Obj(other.AddObject(KindLine)).Point.X = float(-i);
    }
    UndoHistory history;
    history.Take(store, 0);
    history.Take(other, 0);
    EXPECT_EQ(history.Slot(2).Objects()[99].Kind, KindLine);
    EXPECT_EQ(history.Slot(2).Objects()[0].Point.X, -1.0f);

    KopiaDanych(store, nb);
    store.Header.N = 10;
    store.TruncateObjects(10);
    for (int i = 11; i <= 100; ++i)
        store.AddObject(KindSolid);
    KopiaDanych(store, nb);
    EXPECT_EQ(store.Undo.Slot(2).Objects()[50].Kind, KindSolid);
    ASSERT_TRUE(Undelete(store, nb));
    EXPECT_EQ(store.Obj(51).Kind, KindPoint);
    EXPECT_EQ(store.Obj(51).Point.X, 51.0f);
}

// Full pieces share blocks of memory with pieces of other snapshots. When
// memory runs short the spare pieces are given up, which hands whole blocks
// back to the system while pieces carved from them may still be held: every
// snapshot left must still give back its model exactly, and new snapshots
// must take memory that no held piece uses.
TEST_F(UndoFixture, PiecesGivenUpWhenMemoryIsShortLeaveTheHeldSnapshotsWhole) {
    const int piece = int(ObjectCopies::PieceRecords);
    const int n = 40 * piece + 7; // pieces of more than two blocks
    for (int i = 1; i <= n; ++i)
        store.Obj(store.AddObject(KindPoint)).Point.X = float(i);
    std::vector<std::vector<ModelObject>> saved;
    auto take = [&](int load) {
        const int before = store.Undo.Position();
        store.Undo.Take(store, load);
        if (store.Undo.Position() == before) saved.erase(saved.begin()); // full: the oldest left
        saved.resize(size_t(store.Undo.Position() - 1));
        saved.push_back(store.CopyObjects());
    };
    auto expectState = [&](const char* step) {
        ASSERT_EQ(store.CopyObjects(), saved.at(size_t(store.Undo.Position() - 1))) << step;
    };
    take(0);
    // Changes in every third piece, then undone and replaced: the dropped
    // redo snapshots leave their pieces spare, scattered over the blocks.
    for (int k = 1; k <= 6; ++k) {
        for (int i = 1 + k % 3 * piece; i <= n; i += 3 * piece)
            store.Obj(i).Point.Y = float(k);
        take(0);
        if (k % 2 == 0) {
            ASSERT_TRUE(store.Undo.Undo(store));
            expectState("undo");
        }
    }
    // Short of memory: the spares go, and the blocks none of whose pieces is
    // held with them; then changes everywhere take new memory.
    store.Obj(n).Point.Z = 1;
    take(97);
    for (int k = 0; k < 3; ++k) {
        for (int i = 1 + k; i <= n; i += piece / 2)
            store.Obj(i).Point.Z = float(10 + k);
        take(0);
    }
    while (store.Undo.CanUndo()) {
        ASSERT_TRUE(store.Undo.Undo(store));
        expectState("undo back");
    }
    while (store.Undo.CanRedo()) {
        ASSERT_TRUE(store.Undo.Redo(store));
        expectState("redo");
    }
}
