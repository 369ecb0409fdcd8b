// The editing commands that act at once: the deletion of the object under
// the context menu, the merge of coincident objects or mesh nodes and the
// flip of the line under the menu, against recording stand-ins for the tool
// windows, the mesh generator and the view.

#include <gtest/gtest.h>

#include "core/model_builder.h"
#include "core/model_store.h"
#include "core/neighbours.h"
#include "core/quiet_services.h"
#include "editor/editor_commands.h"

using namespace kelta;

namespace {

using Log = QStringList;

// The group window's deletion as it behaves for a chosen answer: "Yes"
// deletes the selected objects of the kind and group asked for, "Cancel"
// stops before the first.
struct Entry : QuietEntryWindows {
    Log& log;
    bool cancel = false;
    bool support2D = true;
    explicit Entry(Log& l) : log(l) {}
    void UsunGrupe(ModelStore& s, int kindFilter, const QString& group) override {
        log << QStringLiteral("delete %1 %2").arg(kindFilter).arg(group);
        if (cancel) return;
        for (int i = 1; i <= s.Header.N; ++i) {
            ModelObject& o = s.Obj(i);
            const bool inGroup = group == "ALL" || o.Groups.Contains(1);
            if (o.Selected && (kindFilter == 0 || o.Kind == kindFilter) && inGroup) o.Kind = KindDeleted;
        }
    }
    bool Support2DVisible() const override { return support2D; }
    void CloseSupport2D() override { log << "2D closed"; }
    void Flip(ModelStore& s) override {
        for (int i = 1; i <= s.Header.N; ++i)
            if (s.Obj(i).Selected) log << QStringLiteral("flip %1").arg(i);
    }
};

struct Editor : QuietModelWindow {
    Log& log;
    explicit Editor(Log& l) : log(l) {}
    void Repaint() override { log << "repaint"; }
    void SetMergeEnabled(bool e) override { log << (e ? "merge on" : "merge off"); }
};

struct Mesh : QuietMesh {
    Log& log;
    explicit Mesh(Log& l) : log(l) {}
    void GenerujSiatke(ModelStore& s) override {
        log << QStringLiteral("mesh stale %1").arg(s.Settings.MeshStale);
    }
};

struct Solid : QuietSolidView {
    Log& log;
    explicit Solid(Log& l) : log(l) {}
    void UstawKolejnoscElementow(ModelStore&) override { log << "depth order"; }
};

struct Analysis : QuietAnalysis {
    Log& log;
    explicit Analysis(Log& l) : log(l) {}
    void Monitor() override { log << "monitor shown"; }
};

struct Rig {
    ModelStore store;
    Log log;
    Entry entry{log};
    Editor editor{log};
    Mesh mesh{log};
    Solid solid{log};
    Analysis analysis{log};
    Neighbours nb = Neighbours::Defaults();
    int filter = 3;
    DeleteHooks hooks;
    test::ModelBuilder b{store};

    Rig() {
        nb.Install(entry);
        nb.Install(editor);
        nb.Install(mesh);
        nb.Install(solid);
        nb.Install(analysis);
        hooks.ObjectFilter = [this] { return filter; };
        hooks.SetObjectFilter = [this](int f) {
            filter = f;
            log << QStringLiteral("filter %1").arg(f);
        };
        hooks.DeleteSetup = [this] { log << "delete set-up"; };
    }
    int Snapshots() const { return store.Undo.Position(); }
};

} // namespace

TEST(ImmediateDeletion, TheTargetAndWhatIsBuiltOnItGoWithOneSnapshot) {
    Rig r;
    // A frame of two lines on three points; the middle point goes.
    const int p1 = r.b.Point(0, 0), p2 = r.b.Point(1, 0), p3 = r.b.Point(2, 0);
    r.b.Line({p1, p2});
    r.b.Line({p2, p3});
    const int before = r.Snapshots();
    EXPECT_TRUE(Usu2Click(r.store, r.nb, p2, r.hooks));
    EXPECT_EQ(r.store.Header.N, 2); // the two end points stay
    for (int i = 1; i <= r.store.Header.N; ++i)
        EXPECT_EQ(r.store.Obj(i).Kind, KindPoint);
    EXPECT_EQ(r.Snapshots(), before + 1);
    EXPECT_EQ(r.filter, 3);
    // The deletion asks for every group ("ALL"), whatever group an earlier
    // command left in the group window's box.
    EXPECT_EQ(r.log, (Log{"2D closed", "filter 0", "delete 0 ALL", "filter 3", "mesh stale 1", "depth order",
                          "repaint"}));
}

TEST(ImmediateDeletion, CancelDeletesNothingYetTheLaterStepsRun) {
    Rig r;
    r.entry.cancel = true;
    const int p = r.b.Point(0, 0);
    const int before = r.Snapshots();
    Usu2Click(r.store, r.nb, p, r.hooks);
    EXPECT_EQ(r.store.Header.N, 1);
    EXPECT_EQ(r.Snapshots(), before + 1);
    EXPECT_TRUE(r.log.contains("mesh stale 1"));
    EXPECT_TRUE(r.log.contains("repaint"));
}

TEST(ImmediateDeletion, NoUsableTargetSetsUpTheDeleteWindow) {
    // No item, one beyond the objects, a deleted object, and a node of the
    // mesh view all count as no target.
    struct Case {
        const char* what;
        int target;
        bool meshShown;
    };
    for (const Case& c : {Case{"none", 0, false}, Case{"beyond", 9, false}, Case{"deleted", 2, false},
                          Case{"negative", -1, false}, Case{"mesh node", 1, true}}) {
        Rig r;
        r.entry.support2D = false;
        r.b.Point(0, 0);
        r.b.Point(1, 0);
        r.store.Obj(2).Kind = KindDeleted;
        if (c.meshShown) r.store.Settings.ModelView = 0;
        EXPECT_FALSE(Usu2Click(r.store, r.nb, c.target, r.hooks)) << c.what;
        EXPECT_EQ(r.log, Log{"delete set-up"}) << c.what;
        EXPECT_EQ(r.store.Obj(1).Selected, 0) << c.what;
    }
}

namespace {

// The distinct points (by position) and lines (by their end positions) of
// a model, counted by comparing every pair.
std::pair<int, int> DistinctPointsAndLines(const ModelStore& s) {
    std::vector<TPoint3D> points;
    std::vector<std::pair<TPoint3D, TPoint3D>> lines;
    auto near = [](const TPoint3D& a, const TPoint3D& b) {
        return std::abs(a.X - b.X) < 1e-4f && std::abs(a.Y - b.Y) < 1e-4f && std::abs(a.Z - b.Z) < 1e-4f;
    };
    for (int i = 1; i <= s.Header.N; ++i) {
        const ModelObject& o = s.Obj(i);
        if (o.Kind == KindPoint &&
            std::none_of(points.begin(), points.end(), [&](const TPoint3D& p) { return near(p, o.Point); }))
            points.push_back(o.Point);
        if (o.Kind == KindLine) {
            const TPoint3D a = s.Obj(o.Ref(1, 1)).Point, b = s.Obj(o.Ref(1, 2)).Point;
            if (std::none_of(lines.begin(), lines.end(), [&](const auto& l) {
                    return (near(l.first, a) && near(l.second, b)) || (near(l.first, b) && near(l.second, a));
                }))
                lines.emplace_back(a, b);
        }
    }
    return {int(points.size()), int(lines.size())};
}

} // namespace

TEST(Merge, TheModelViewMergesCoincidentPointsAndTheirLines) {
    Rig r;
    r.b.Line({r.b.Point(0, 0), r.b.Point(1, 0)});
    r.b.Line({r.b.Point(0, 0), r.b.Point(1, 0)});
    r.b.Line({r.b.Point(1, 0), r.b.Point(1, 1)});
    const auto distinct = DistinctPointsAndLines(r.store);
    EXPECT_EQ(distinct, std::make_pair(3, 2));
    const int before = r.Snapshots();
    Scalaj1Click(r.store, r.nb, {});
    int points = 0, lines = 0;
    for (int i = 1; i <= r.store.Header.N; ++i) {
        points += r.store.Obj(i).Kind == KindPoint;
        lines += r.store.Obj(i).Kind == KindLine;
    }
    EXPECT_EQ(std::make_pair(points, lines), distinct);
    EXPECT_EQ(DistinctPointsAndLines(r.store), distinct);
    EXPECT_EQ(r.Snapshots(), before + 1);
    EXPECT_EQ(r.log.last(), "repaint");
}

TEST(Merge, TheMeshViewMergesNodesAloneAndResultsStopIt) {
    Rig r;
    r.b.Point(0, 0);
    r.store.Settings.ModelView = 0;
    r.store.Settings.MeshView = 1;
    // Two nodes at one place and one apart.
    const TPoint3D at[] = {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}};
    for (int i = 1; i <= 3; ++i) {
        r.store.NewMesh(i, true);
        r.store.Mesh(i).Coordinates = at[i - 1];
        r.store.Mesh(i).NodeGroups = SetofByte{0};
    }
    r.store.Counters.NN = 3;
    r.store.Header.ExtentMax = {1, 1, 0};
    std::vector<int> marked;
    const int before = r.Snapshots();
    EXPECT_EQ(Scalaj1Click(r.store, r.nb, {[&](const std::vector<int>& m) { marked = m; }}), 1);
    EXPECT_EQ(r.store.Counters.NN, 2);
    EXPECT_EQ(marked, std::vector<int>{1});
    EXPECT_EQ(r.Snapshots(), before);
    EXPECT_TRUE(r.log.contains("merge off"));
    EXPECT_TRUE(r.log.contains("monitor shown"));

    r.log.clear();
    r.store.ResultsLoaded = 1;
    r.store.Mesh(2).Coordinates = {0, 0, 0};
    EXPECT_EQ(Scalaj1Click(r.store, r.nb, {}), 0);
    EXPECT_EQ(r.store.Counters.NN, 2);
    EXPECT_TRUE(r.log.isEmpty());
}

TEST(FlipLine, SelectsTheTargetFlipsShowsAndTakesASnapshot) {
    Rig r;
    const int l = r.b.Line({r.b.Point(0, 0), r.b.Point(1, 0)});
    const int before = r.Snapshots();
    int shown = 0;
    Flipline1Click(r.store, r.nb, l, [&] { ++shown; });
    EXPECT_EQ(r.log, Log{QStringLiteral("flip %1").arg(l)});
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(r.Snapshots(), before + 1);
}
