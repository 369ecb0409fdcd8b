// The group list's logic (which groups are drawn, the deletion of groups
// with the renumbering of the later ones everywhere they are held) and the
// command window's group and ungroup commands.

#include <gtest/gtest.h>

#include "core/quiet_services.h"
#include "core/tool_window_setups.h"
#include "entry/command_run.h"
#include "entry/group_list.h"
#include "entry_fixture.h"

using namespace kelta;
using namespace kelta::test;

namespace {

// Groups A, B, C; point 1 in A, point 2 in B, point 3 in C, point 4 in A
// and C, point 5 in no named group.
struct ThreeGroups : EntryFixture {
    ThreeGroups() {
        store.Counters.GroupCount = 3;
        store.Register.GroupName(1) = "A";
        store.Register.GroupName(2) = "B";
        store.Register.GroupName(3) = "C";
        for (SetofByte g : {SetofByte{0, 1}, SetofByte{0, 2}, SetofByte{0, 3}, SetofByte{0, 1, 3}, SetofByte{0}}) {
            const int p = b.Point(float(store.Header.N), 0);
            store.Obj(p).Groups = g;
        }
    }
    // Elements 1..n of the mesh with the given group sets.
    void Elements(std::initializer_list<SetofByte> groups) {
        store.Counters.NE = int(groups.size());
        int e = 0;
        for (const SetofByte& g : groups) {
            store.NewMesh(++e, false);
            store.Mesh(e).Type = 2;
            store.Mesh(e).ElementGroups = g;
        }
    }
};

TEST(GroupList, DeletingAAndCLeavesBAsGroupOne) {
    ThreeGroups f;
    f.store.Settings.VisibleGroups = SetofByte{1, 3};
    f.store.Settings.RememberedGroupIndex[0] = 3; // a deleted group: back to "ALL"
    f.store.Settings.RememberedGroupIndex[1] = 2; // after a deleted one: moves down
    // Groups above the count, up to the last bit, are left as they were.
    f.store.Obj(4).Groups.Include(7);
    f.store.Obj(4).Groups.Include(255);
    ASSERT_TRUE(DeleteGroups(f.store, {3, 1}));
    EXPECT_EQ(f.store.Counters.GroupCount, 1);
    EXPECT_EQ(f.store.Register.GroupName(1), "B");
    EXPECT_TRUE(f.store.Register.GroupName(2).isEmpty());
    EXPECT_EQ(GroupListNames(f.store), QStringList{"B"});
    const SetofByte expected[] = {{0}, {0, 1}, {0}, {0, 7, 255}, {0}};
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(f.Obj(i).Groups, expected[i - 1]) << i;
    EXPECT_EQ(f.store.Settings.VisibleGroups, SetofByte{0});
    EXPECT_EQ(f.store.Settings.RememberedGroupIndex[0], 0);
    EXPECT_EQ(f.store.Settings.RememberedGroupIndex[1], 1);
}

TEST(GroupList, DeletingNothingOnlyShowsEverything) {
    EntryFixture f;
    f.store.Settings.VisibleGroups = SetofByte{};
    EXPECT_FALSE(DeleteGroups(f.store, {}));
    EXPECT_FALSE(DeleteGroups(f.store, {1})); // no such group
    EXPECT_EQ(f.store.Settings.VisibleGroups, SetofByte{0});
    EXPECT_TRUE(GroupListNames(f.store).isEmpty());
}

TEST(GroupList, WithResultsTheElementsAreRenumberedAndTheObjectsKept) {
    ThreeGroups f;
    f.Elements({SetofByte{0, 1}, SetofByte{0, 2, 3}, SetofByte{0, 3}});
    f.store.ResultsLoaded = 1;
    f.store.Settings.RememberedGroupIndex[0] = 2;
    ASSERT_TRUE(DeleteGroups(f.store, {1}));
    EXPECT_EQ(f.store.Mesh(1).ElementGroups, SetofByte{0});
    EXPECT_EQ((f.store.Mesh(2).ElementGroups), (SetofByte{0, 1, 2}));
    EXPECT_EQ((f.store.Mesh(3).ElementGroups), (SetofByte{0, 2}));
    EXPECT_EQ((f.Obj(1).Groups), (SetofByte{0, 1})); // the objects stay as they were
    EXPECT_EQ(f.store.Settings.RememberedGroupIndex[0], 2);
    EXPECT_EQ(f.store.Register.GroupName(1), "B");
    EXPECT_EQ(f.store.Register.GroupName(2), "C");
}

TEST(GroupList, TicksChooseTheGroupsDrawn) {
    ThreeGroups f;
    // "Wybierz wszystko": every named group but not group 0, so point 5,
    // which is in no named group, is not drawn.
    TickAllGroups(f.store);
    EXPECT_EQ((f.store.Settings.VisibleGroups), (SetofByte{1, 2, 3}));
    EXPECT_TRUE((f.Obj(5).Groups * f.store.Settings.VisibleGroups).Empty());
    // Unticking them one by one ends with nothing drawn.
    for (int g : {1, 2, 3})
        TickGroup(f.store, g, false);
    EXPECT_TRUE(f.store.Settings.VisibleGroups.Empty());
    // A double click shows one group alone; "Wszystkie" everything again.
    ShowGroupAlone(f.store, 3);
    EXPECT_EQ(f.store.Settings.VisibleGroups, SetofByte{3});
    f.store.Settings.RememberedGroupIndex[1] = 2;
    f.store.Counters.ElementComponent = 4;
    ShowAllGroups(f.store);
    EXPECT_EQ(f.store.Settings.VisibleGroups, SetofByte{0});
    EXPECT_EQ(f.store.Settings.RememberedGroupIndex[1], 0);
    EXPECT_EQ(f.store.Counters.ElementComponent, 0);
    UntickAllGroups(f.store);
    EXPECT_TRUE(f.store.Settings.VisibleGroups.Empty());
}

TEST(GroupList, ATickCountsTheElementsOfEveryVisibleGroup) {
    // Group B holds no element: ticking it besides A keeps A's elements
    // counted, so the result picture does not go blank.
    ThreeGroups f;
    f.Elements({SetofByte{0, 1}, SetofByte{0, 1}, SetofByte{0, 3}});
    f.store.Settings.MeshView = 1;
    TickGroup(f.store, 1, true);
    EXPECT_EQ(f.store.Settings.ShownElementCount, 2);
    TickGroup(f.store, 2, true);
    EXPECT_EQ(f.store.Settings.ShownElementCount, 2);
    TickGroup(f.store, 3, true);
    EXPECT_EQ(f.store.Settings.ShownElementCount, 3);
}

TEST(GroupList, TheResetAt256GroupsLeavesOnlyAll) {
    ThreeGroups f;
    ResetGroups(f.store);
    EXPECT_EQ(f.store.Counters.GroupCount, 0);
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(f.Obj(i).Groups, SetofByte{0}) << i;
}

// A frame of two points and a line, and a triangle surface on three more
// points; the line and the surface selected.
struct Grouping : EntryFixture {
    int p1, p2, line, q1, q2, q3, surface;
    Grouping() {
        p1 = b.Point(0, 0);
        p2 = b.Point(1, 0);
        line = b.Line({p1, p2});
        q1 = b.Point(0, 2);
        q2 = b.Point(1, 2);
        q3 = b.Point(0, 3);
        surface = b.Surface({q1, q2, q3}, {});
        for (int i = 1; i <= store.Header.N; ++i)
            store.Obj(i).Groups = SetofByte{0};
        store.Obj(line).Selected = store.Obj(surface).Selected = 1;
    }
    void Run(int command, const QString& text, int filter = 0) {
        CommandInput in;
        in.Command = command;
        in.GroupText = text;
        in.Filter = filter;
        RunCommand(store, nb, in);
    }
};

TEST(GroupCommand, TheSelectedObjectsJoinANewGroupShownAlone) {
    Grouping f;
    f.Run(GroupObjects, "Slupy", 2); // the filter on lines
    ASSERT_EQ(f.store.Counters.GroupCount, 1);
    EXPECT_EQ(f.store.Register.GroupName(1), "Slupy");
    for (int i : {f.p1, f.p2, f.line, f.q1, f.q2, f.q3})
        EXPECT_TRUE(f.Obj(i).Groups.Contains(1)) << i;
    // The surface passes the points on, but the filter keeps it out.
    EXPECT_FALSE(f.Obj(f.surface).Groups.Contains(1));
    EXPECT_EQ(f.store.Settings.VisibleGroups, SetofByte{1});
    EXPECT_EQ(f.mesh.runs, 1);
    // The same name again finds the group; all kinds now.
    f.Run(GroupObjects, "Slupy");
    EXPECT_EQ(f.store.Counters.GroupCount, 1);
    EXPECT_TRUE(f.Obj(f.surface).Groups.Contains(1));
}

TEST(GroupCommand, NamesThatAreNoGroupAreRefused) {
    struct Case {
        const char* text;
        int groups;   // groups before
        bool message; // the group name message (else the 255 groups one)
    } cases[] = {{"ALL", 0, true}, {"all", 0, true}, {"X", 0, true}, {"", 0, true}, {"Nowa", 255, false}};
    for (const Case& c : cases) {
        Grouping f;
        f.store.Counters.GroupCount = c.groups;
        const StoreState before = StateOf(f.store);
        f.Run(GroupObjects, QString::fromUtf8(c.text));
        EXPECT_EQ(StateOf(f.store).objects, before.objects) << c.text;
        EXPECT_EQ(f.store.Counters.GroupCount, c.groups) << c.text;
        ASSERT_EQ(f.messages.texts.size(), 1) << c.text;
        EXPECT_EQ(f.messages.texts[0].startsWith("Podaj nazwę grupy"), c.message) << c.text;
        EXPECT_EQ(f.mesh.runs, 0) << c.text;
    }
}

TEST(GroupCommand, InTheMeshViewTheElementsJoinAndTheMeshStays) {
    struct Rewrites : QuietAnalysis {
        int calls = 0;
        bool DopiszSchematDoBin(ModelStore&, int dopisz) override {
            calls += dopisz == 0;
            return true;
        }
    } analysis;
    Grouping f;
    f.nb.Install(analysis);
    f.store.Settings.ModelView = 0;
    f.store.Settings.MeshView = 1;
    f.store.ResultsLoaded = 1;
    f.store.Counters.NN = 4;
    f.store.Counters.NE = 2;
    for (int n = 1; n <= 4; ++n) {
        f.store.NewMesh(n, true);
        f.store.Mesh(n).NodeGroups = SetofByte{0};
    }
    // Element records share the numbers of node records (1 and 2 here).
    f.store.Mesh(1).Type = 2;
    f.store.Mesh(1).Nodes = {3, 4};
    f.store.Mesh(1).Selected = 1;
    f.store.Mesh(2).Type = 2;
    f.store.Mesh(2).Nodes = {1, 2};
    f.store.Mesh(1).ElementGroups = f.store.Mesh(2).ElementGroups = SetofByte{0};
    f.Run(GroupObjects, "Belki");
    EXPECT_TRUE(f.store.Mesh(1).ElementGroups.Contains(1));
    EXPECT_FALSE(f.store.Mesh(2).ElementGroups.Contains(1));
    EXPECT_TRUE(f.store.Mesh(3).NodeGroups.Contains(1));
    EXPECT_TRUE(f.store.Mesh(4).NodeGroups.Contains(1));
    EXPECT_EQ(f.store.Mesh(1).Selected, 0);
    EXPECT_EQ(f.mesh.runs, 0); // the mesh with its new groups is kept
    EXPECT_EQ(analysis.calls, 1);
    EXPECT_FALSE(f.Obj(f.line).Groups.Contains(1));
}

TEST(UngroupCommand, LeavingAGroupOrAll) {
    Grouping f;
    f.Run(GroupObjects, "Rama");
    f.Run(GroupObjects, "Inna");
    f.store.Obj(f.line).Selected = 1;
    f.store.Obj(f.surface).Selected = 0;
    f.Run(UngroupObjects, "Rama");
    for (int i : {f.p1, f.p2, f.line}) {
        EXPECT_FALSE(f.Obj(i).Groups.Contains(1)) << i;
        EXPECT_TRUE(f.Obj(i).Groups.Contains(2)) << i;
    }
    EXPECT_TRUE(f.Obj(f.q1).Groups.Contains(1));
    EXPECT_EQ(f.Obj(f.line).Selected, 0);
    // From "ALL" the selected surface and its points are left in "ALL" alone.
    f.store.Obj(f.surface).Selected = 1;
    f.Run(UngroupObjects, "ALL");
    for (int i : {f.q1, f.q2, f.q3, f.surface})
        EXPECT_EQ(f.Obj(i).Groups, SetofByte{0}) << i;
    EXPECT_TRUE(f.Obj(f.line).Groups.Contains(2));
    // A name that is no group.
    f.store.Obj(f.line).Selected = 1;
    f.Run(UngroupObjects, "Brak");
    EXPECT_TRUE(f.messages.texts.last().startsWith("Podaj nazwę grupy, z której"));
    EXPECT_TRUE(f.Obj(f.line).Groups.Contains(2));
}

} // namespace
