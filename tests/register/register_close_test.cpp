// Closing the register: schemes created for the load entries, the purge
// report, the mesh run, the solid view and the repaint, with fake neighbours.

#include <gtest/gtest.h>

#include <map>

#include "core/messages.h"
#include "core/model_store.h"
#include "core/neighbours.h"
#include "core/quiet_services.h"
#include "register/register_close.h"
#include "register/register_ops.h"

using namespace kelta;

namespace {

// Every call goes into one list, and Close() adds "closed" to the same list, so a test can check
// the order of list refresh, closing and repaint. The spin fields start at -1, a value closing
// does not set in these tests, so a missing call shows up.
struct FakeEditor : QuietModelWindow {
    ModelStore* store = nullptr;
    QStringList calls;
    int spinMin = -1, spinMax = -1, spinValue = -1;
    void OdtworzComboBox12() override { calls << "list"; }
    void SetSchemeSpinRange(int lo, int hi) override {
        spinMin = lo;
        spinMax = hi;
    }
    void SetSchemeSpinValue(int v) override { spinValue = v; }
    void Repaint() override { calls << "repaint"; }
};
struct FakeMesh : QuietMesh {
    int runs = 0;
    uint8_t staleSeen = 0;
    ModelStore* store = nullptr;
    // The stale flag is copied while the run is going on. Read after closing, it would only show
    // what the later steps left there, not what the mesh generator was given.
    void GenerujSiatke(ModelStore& s) override {
        ++runs;
        staleSeen = s.Settings.MeshStale;
    }
};
struct FakeSolid : QuietSolidView {
    int refreshes = 0;
    void UstawPrzeslanianie() override { ++refreshes; }
};
struct Recorder : SilentMessagePresenter {
    QStringList texts;
    std::vector<MessageKind> kinds;
    std::vector<MessageButtons> buttons;
    int32_t ShowMessage(MessageKind kind, const QString&, const QString& text, MessageButtons b,
                        int) override {
        texts << text;
        kinds.push_back(kind);
        buttons.push_back(b);
        return mrOk;
    }
};

struct CloseFixture : ::testing::Test {
    ModelStore store;
    FakeEditor editor;
    FakeMesh mesh;
    FakeSolid solid;
    Recorder messages;
    Neighbours nb = Neighbours::Defaults();
    QStringList order;

    void SetUp() override {
        nb.Install(editor);
        nb.Install(mesh);
        nb.Install(solid);
        nb.Install(messages);
        store.AddObject(KindLine);
    }
    // Appends a record and returns its number counted from 1. Object sets count from 0, so a test
    // that attaches entry n includes n - 1. For group 3 the second cell carries the scheme number
    // that closing looks at. The register's capacity is not checked here.
    int Add(int group, int kind, const QString& name, const QString& cell1 = {}) {
        PropertyRegister& r = store.Register;
        RegisterEntry& e = r.Entry(++r.Count);
        e.ClearEntry();
        e.Group = uint8_t(group);
        e.Kind = uint8_t(kind);
        e.Cells[0] = name;
        e.Cells[1] = cell1;
        return r.Count;
    }
    // The callback stands for the window closing itself, and writes into the editor's list so that
    // its place among the editor's calls is visible.
    void Close() {
        ZamknijMaterial(store, nb, OpenedFromModel, [this] { editor.calls << "closed"; });
    }
};

} // namespace

TEST_F(CloseFixture, CreatesTheNamedSchemesAndRegenerates) {
    for (int language : {0, 1}) {
        SCOPED_TRACE(language);
        // Both languages run on the same store, so the count and the recorders are reset first.
        // The object keeps its set from the first round, which does no harm because the same
        // numbers are included again.
        store.Register.Count = 0;
        store.Language = uint8_t(language);
        store.Header.SchemeCount = 2;
        editor.calls.clear();
        mesh.runs = 0;
        solid.refreshes = 0;
        Add(3, 9, "Schem1", "1");
        Add(3, 9, "Schem2", "2");
        // The highest scheme number in use is 5 and schemes 1 and 2 have names, so closing has to
        // add schemes 3, 4 and 5. Four entries plus these three give the count of 7 checked below.
        const int force = Add(3, 1, "P1", "5");
        Add(3, 7, "Quake"); // no scheme number: skipped
        for (int n = 1; n <= store.Register.Count; ++n) store.Obj(1).Registers.Include(n - 1);
        Close();
        ASSERT_EQ(store.Register.Count, 7);
        const QString other = language == 1 ? "Other" : "Inne";
        for (int i = 3; i <= 5; ++i) {
            // P1 is entry 3 and Quake entry 4, so scheme 3 is expected at 3 + 3 - 1 = 5, scheme 4
            // at 6 and scheme 5 at 7: new names are appended in scheme order.
            const RegisterEntry& e = store.Register.Entry(force + i - 1);
            EXPECT_EQ(e.Group, 3);
            EXPECT_EQ(e.Kind, 9);
            EXPECT_EQ(e.Cells[0], QString("Schem%1").arg(i));
            EXPECT_EQ(e.Cells[1], QString::number(i));
            EXPECT_EQ(e.Cells[2], other);
            EXPECT_EQ(store.Settings.SchemeNameTable[size_t(i)], e.Cells[0]);
            EXPECT_EQ(store.Settings.SchemeCategory[size_t(i)], 0);
        }
        EXPECT_EQ(store.Header.SchemeCount, 5);
        EXPECT_EQ(store.Counters.NLS, 5);
        EXPECT_EQ(editor.spinMin, 0);
        EXPECT_EQ(editor.spinMax, 5);
        EXPECT_EQ(editor.spinValue, 5);
        EXPECT_EQ(mesh.runs, 1);
        // The mesh has to be marked stale before the generator is called, not after it.
        EXPECT_EQ(mesh.staleSeen, 1);
        EXPECT_EQ(solid.refreshes, 1);
        // The window closes before the view is repainted.
        ASSERT_GE(editor.calls.size(), 2);
        EXPECT_EQ(editor.calls.mid(editor.calls.size() - 2), (QStringList{"closed", "repaint"}));
        EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join("|").toStdString();
    }
}

TEST_F(CloseFixture, UnusedEntriesAreReportedOnceAfterAMeshRun) {
    Add(1, 1, "Iso1");
    Add(1, 1, "Iso2");
    Add(0, 0, "damaged");
    Add(2, 2, "AJ1");
    store.Obj(1).Registers.Include(3); // AJ1
    // Entries just made, to be attached next, are no leftovers yet.
    Close();
    EXPECT_TRUE(messages.texts.isEmpty());
    // The same entries now count as leftovers. Iso1 and Iso2 are both unused, yet they share one
    // message, and both stay in the register.
    store.FullMeshRunMade = true;
    Close();
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_EQ(messages.texts[0], MessageText(43, 0));
    EXPECT_EQ(messages.kinds[0], MessageKind::Information);
    EXPECT_EQ(messages.buttons[0], MessageButtons(mbOK));
    // Only the damaged record went.
    ASSERT_EQ(store.Register.Count, 3);
    EXPECT_EQ(store.Register.Entry(3).Cells[0], "AJ1");
    // AJ1 moved from entry 4 to entry 3 when the damaged record before it was deleted, so the
    // object's member 3 has to become 2.
    EXPECT_TRUE(store.Obj(1).Registers.Contains(2));
    // Not while the mesh is shown.
    messages.texts.clear();
    store.Settings.MeshView = 1;
    Close();
    EXPECT_TRUE(messages.texts.isEmpty());
}

// A scheme named already gets no second name, and a created name is one
// that no entry holds: closing after an import that kept the register, and
// closing twice, leave one name per scheme.
TEST_F(CloseFixture, NoSecondNameForAScheme) {
    // P1 uses scheme 4, so names are needed for schemes 1 to 4 even though the header says 0.
    // Schemes 1 and 4 have one; only 2 and 3 are missing.
    store.Header.SchemeCount = 0; // as an imported model leaves it
    Add(3, 9, "Schem1", "1");
    Add(3, 9, "Schem3", "4"); // a name the third scheme would take
    Add(3, 1, "P1", "4");
    for (int n = 1; n <= store.Register.Count; ++n)
        store.Obj(1).Registers.Include(n - 1);
    Close();
    Close();
    QStringList names;
    std::map<int, int> perScheme;
    for (int n = 1; n <= store.Register.Count; ++n) {
        const RegisterEntry& e = store.Register.Entry(n);
        if (e.Group != 3 || e.Kind != 9) continue;
        EXPECT_FALSE(names.contains(e.Cells[0])) << e.Cells[0].toStdString();
        names << e.Cells[0];
        ++perScheme[e.Cells[1].toInt()];
    }
    EXPECT_EQ(perScheme, (std::map<int, int>{{1, 1}, {2, 1}, {3, 1}, {4, 1}}));
    // Names are listed by register position, so the two existing ones come first. Scheme 3 would
    // be "Schem3", but the entry for scheme 4 holds that name, so it gets the suffix "_2". The
    // second closing adds nothing.
    EXPECT_EQ(names, (QStringList{"Schem1", "Schem3", "Schem2", "Schem3_2"}));
    EXPECT_EQ(store.Header.SchemeCount, 4);
}

TEST_F(CloseFixture, WithResultsOnlyCloses) {
    store.ResultsLoaded = 1;
    store.Header.SchemeCount = 0;
    // Without results this load would call for scheme names up to 3. With results loaded the
    // register stays as it is, and not even the repaint follows the closing.
    Add(3, 1, "P1", "3");
    Add(1, 1, "unused");
    Close();
    EXPECT_EQ(editor.calls, QStringList{"closed"});
    EXPECT_EQ(store.Register.Count, 2);
    EXPECT_EQ(mesh.runs, 0);
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST_F(CloseFixture, FullRegisterCreatesWhatFits) {
    store.Header.SchemeCount = 0;
    while (store.Register.Count < 250) Add(3, 7, QString("Q%1").arg(store.Register.Count));
    // P1 becomes entry 251 and asks for nine schemes, but only five places are left before 256.
    // Schem1 to Schem5 are made, the header counts 5 rather than 9, and the full register is
    // reported once.
    Add(3, 1, "P1", "9");
    for (int n = 1; n <= store.Register.Count; ++n) store.Obj(1).Registers.Include(n - 1);
    EXPECT_EQ(CreateNamedSchemes(store, nb), 5);
    EXPECT_EQ(store.Register.Count, 256);
    EXPECT_EQ(store.Register.Entry(256).Cells[0], "Schem5");
    EXPECT_EQ(store.Header.SchemeCount, 5);
    EXPECT_EQ(messages.texts, QStringList{RegisterFullMessage(0)});
}

namespace {
// The three choices are different numbers, so a swapped material and section, or a surface choice
// sent to the line window, would change the recorded text.
struct FakeEntry : QuietEntryWindows {
    QStringList calls;
    int LineWindowMaterial() const override { return 3; }
    int LineWindowSection() const override { return 4; }
    int SurfaceWindowMaterial() const override { return 2; }
    void Form8Panel3Click() override { calls << "lines"; }
    void Form9Panel3Click() override { calls << "surfaces"; }
    void SetLineWindowLists(int m, int s) override { calls << QString("lists %1 %2").arg(m).arg(s); }
    void SetSurfaceWindowMaterial(int m) override { calls << QString("material %1").arg(m); }
};
} // namespace

TEST_F(CloseFixture, ToolWindowThatOpenedTheRegisterOpensAgainWithItsChoices) {
    FakeEntry entry;
    nb.Install(entry);
    ZamknijMaterial(store, nb, OpenedFromLineSections, {});
    ZamknijMaterial(store, nb, OpenedFromSurfaceMaterials, {});
    ZamknijMaterial(store, nb, OpenedFromModel, {});
    // The window is opened first and its choices are set afterwards. Closing a register that was
    // opened from the model adds no call, and an empty closing callback is accepted in all three
    // cases.
    EXPECT_EQ(entry.calls, (QStringList{"lines", "lists 3 4", "surfaces", "material 2"}));
}
