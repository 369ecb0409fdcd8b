// The command window's delete: what goes with a deleted object, the
// question for objects the register names, and what stays.

#include <gtest/gtest.h>

#include "entry/command_run.h"
#include "core/tool_window_setups.h"
#include "entry/object_delete.h"
#include "entry_fixture.h"

using namespace kelta;
using namespace kelta::test;

namespace {

// A triangle: points 1..3, lines 4 (1-2), 5 (2-3), 6 (3-1) and surface 7 on
// them, all in "ALL".
struct Triangle : EntryFixture {
    Triangle() {
        b.Point(0, 0);
        b.Point(1, 0);
        b.Point(1, 1);
        b.Line({1, 2});
        b.Line({2, 3});
        b.Line({3, 1});
        b.Surface({1, 2, 3}, {4, 5, 6});
        for (int i = 1; i <= 7; ++i)
            store.Obj(i).Groups = SetofByte{0};
    }
    // A point force (register 3.1) on object i.
    int Name(int i) {
        const int n = ++store.Register.Count;
        RegisterEntry& e = store.Register.Entry(n);
        e.Group = 3;
        e.Kind = 1;
        e.Cells[4] = QString::number(i);
        return n;
    }
    void Delete(std::initializer_list<int> selected, int filter = 0) {
        for (int i : selected)
            store.Obj(i).Selected = 1;
        CommandInput in;
        in.Command = DeleteObjects;
        in.GroupText = "ALL";
        in.Filter = filter;
        RunCommand(store, nb, in);
    }
    // The points of the objects left, by kind, as coordinates: numbers change.
    int Count(int kind) const {
        int n = 0;
        for (int i = 1; i <= store.Header.N; ++i)
            n += store.Obj(i).Kind == kind;
        return n;
    }
};

TEST(ObjectDelete, WhatIsBuiltOnADeletedPointGoesWithoutAQuestion) {
    Triangle f;
    f.Delete({1});
    EXPECT_TRUE(f.messages.texts.isEmpty());
    EXPECT_EQ(f.store.Header.N, 3); // points 2, 3 and the line between them
    EXPECT_EQ(f.Count(KindPoint), 2);
    EXPECT_EQ(f.Count(KindLine), 1);
    EXPECT_EQ(f.Count(KindSurface), 0);
}

TEST(ObjectDelete, NoKeepsANamedLineWithItsPointsAndTheNamesFollowTheNumbers) {
    Triangle f;
    const int entry = f.Name(4);
    const int load = f.Name(3);
    f.Answer({mrNo});
    f.Delete({1});
    ASSERT_EQ(f.messages.texts.size(), 1);
    EXPECT_EQ(f.messages.texts[0], "Obiekt nr 4 występuje w parametrach. Czy skasować?");
    // Line 4 stays with point 1, deleted first in the run; line 6 and the
    // surface, which nobody names, go.
    EXPECT_EQ(f.Count(KindPoint), 3);
    EXPECT_EQ(f.Count(KindLine), 2);
    EXPECT_EQ(f.Count(KindSurface), 0);
    // The entries still name the same objects after the renumbering.
    const int line = f.store.Register.Entry(entry).Cells[4].toInt();
    ASSERT_GE(line, 1);
    EXPECT_EQ(f.Obj(line).Kind, KindLine);
    EXPECT_EQ(f.At(f.Obj(line).Ref(1, 1)), (TPoint3D{0, 0, 0}));
    const int point = f.store.Register.Entry(load).Cells[4].toInt();
    EXPECT_EQ(f.At(point), (TPoint3D{1, 1, 0}));
}

TEST(ObjectDelete, AnswersToAllAndCancel) {
    struct Case {
        int32_t answer;
        int questions;
        int left; // objects after the cleaning
    } cases[] = {
        {mrYesToAll, 1, 0}, // one question; everything selected goes
        {mrNoToAll, 1, 5},  // the named lines stay with their points; the rest nobody names goes
        {mrCancel, 1, 7},   // nothing from the question on goes; the lines keep their points
    };
    for (const Case& c : cases) {
        Triangle f;
        f.Name(4);
        f.Name(5);
        f.Answer({c.answer});
        f.Delete({1, 2, 3, 4, 5, 6, 7});
        EXPECT_EQ(f.messages.texts.size(), c.questions) << c.answer;
        EXPECT_EQ(f.store.Header.N, c.left) << c.answer;
    }
}

TEST(ObjectDelete, AHingeOnAGroupProtectsItsMembersAndTheFilterChoosesKinds) {
    Triangle f;
    f.store.Counters.GroupCount = 1;
    f.store.Register.GroupName(1) = "Rygiel";
    f.store.Obj(5).Groups.Include(1);
    const int n = ++f.store.Register.Count;
    f.store.Register.Entry(n).Group = 2;
    f.store.Register.Entry(n).Kind = 3;
    f.store.Register.Entry(n).Cells[1] = "Rygiel";
    f.Answer({mrNo});
    // Lines only: the selected points are no candidates and stay.
    f.Delete({1, 2, 3, 4, 5, 6}, 2);
    ASSERT_EQ(f.messages.texts.size(), 1);
    EXPECT_TRUE(f.messages.texts[0].contains("nr 5 "));
    EXPECT_EQ(f.Count(KindPoint), 3);
    EXPECT_EQ(f.Count(KindLine), 1); // line 5, asked about and kept
    EXPECT_EQ(f.Count(KindSurface), 0);
}

TEST(ObjectDelete, AnEmptiedModelHasTheExtentOfANewOne) {
    Triangle f;
    f.Delete({1, 2, 3, 4, 5, 6, 7});
    EXPECT_EQ(f.store.Header.N, 0);
    const ModelHeader fresh;
    EXPECT_EQ(f.store.Header.ExtentMin, fresh.ExtentMin);
    EXPECT_EQ(f.store.Header.ExtentMax, fresh.ExtentMax);
    // With points left the extent holds them.
    Triangle g;
    g.Delete({1});
    EXPECT_LE(g.store.Header.ExtentMin.X, 1.0f);
    EXPECT_GE(g.store.Header.ExtentMax.Y, 1.0f);
    EXPECT_GT(g.store.Header.ExtentMin.X, 0.5f);
}

} // namespace

namespace {

// A chain of bars: nodes 1..n+1 along X (a load Fy = node number on each),
// bar e from node e to node e + 1, made from object 10 + e, with a result.
struct Chain : EntryFixture {
    explicit Chain(int bars) {
        store.Settings.ModelView = 0;
        store.Settings.MeshView = 1;
        store.Counters.NN = bars + 1;
        store.Counters.NE = bars;
        for (int n = 1; n <= bars + 1; ++n) {
            store.NewMesh(n, true);
            MeshRecord& r = store.Mesh(n);
            r.Coordinates = TPoint3D(float(n), 0, 0);
            r.NodeGroups = SetofByte{0};
            r.SchemeLoads = {0.0f, float(n), 0.0f, 0.0f, 0.0f, 0.0f};
        }
        for (int e = 1; e <= bars; ++e) {
            MeshRecord& r = store.Mesh(e);
            r.Type = 2;
            r.Nodes = {e, e + 1};
            r.SourceObject = 10 + e;
            r.ElementGroups = SetofByte{0};
            r.ElementResults()[0] = float(100 * e);
        }
    }
    // Each element as (source object, result, x of its first and last node).
    std::vector<std::array<float, 4>> Elements() const {
        std::vector<std::array<float, 4>> out;
        for (int e = 1; e <= store.Counters.NE; ++e) {
            const MeshRecord& r = store.Mesh(e);
            out.push_back({float(r.SourceObject), r.ElementResults()[0], store.Mesh(r.Nodes[0]).Coordinates.X,
                           store.Mesh(r.Nodes[1]).Coordinates.X});
        }
        return out;
    }
};

} // namespace

TEST(MeshElementDelete, SurvivorsMoveDownWithTheirNodesLoadsAndResults) {
    struct Case {
        std::vector<int> selected;
        int nodesLeft;
    } cases[] = {{{2}, 4}, {{3}, 3}, {{1, 3}, 2}, {{}, 4}};
    for (const Case& c : cases) {
        Chain f(3);
        // The survivors worked out here: every bar not selected, in order.
        std::vector<std::array<float, 4>> expected;
        for (int e = 1; e <= 3; ++e)
            if (std::find(c.selected.begin(), c.selected.end(), e) == c.selected.end())
                expected.push_back({float(10 + e), float(100 * e), float(e), float(e + 1)});
        for (int e : c.selected)
            f.store.Mesh(e).Selected = 1;
        CommandInput in;
        in.Command = DeleteElements;
        RunCommand(f.store, f.nb, in);
        EXPECT_EQ(f.Elements(), expected) << c.selected.size();
        ASSERT_EQ(f.store.Counters.NN, c.nodesLeft);
        for (int n = 1; n <= f.store.Counters.NN; ++n) {
            const MeshRecord& r = f.store.Mesh(n);
            // A node keeps its load: Fy was its first number, its x.
            EXPECT_EQ(r.SchemeLoads[1], r.Coordinates.X) << n;
            EXPECT_FALSE(r.NodeGroups.Empty()) << n;
        }
        EXPECT_EQ(f.mesh.runs, 0);
    }
}
