// The "Widok 3D" switch with fake window hooks that log what they are asked.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/model_store.h"
#include "solidview/solid_switch.h"

namespace kelta {
namespace {

struct FakeWindow {
    bool down = true, twin = false, elementMap = false, nodeMap = false;
    std::vector<std::string> log;
    // The mesh run makes this many elements in the store, when given one.
    ModelStore* store = nullptr;
    int elements = 4;
    SolidSwitchHooks Hooks() {
        SolidSwitchHooks h;
        h.ButtonDown = [this] { return down; };
        h.SetTwinDown = [this](bool d) { twin = d; };
        h.ElementMapDown = [this] { return elementMap; };
        h.NodeMapDown = [this] { return nodeMap; };
        h.ShowModel = [this] { log.push_back("show model"); };
        h.GenerateMesh = [this] {
            log.push_back("mesh");
            if (store) store->Counters.NE = elements;
        };
        h.Order = [this] { log.push_back("order"); };
        h.Repaint = [this] { log.push_back("repaint"); };
        return h;
    }
};

void Objects(ModelStore& s, int n) {
    for (int i = 1; i <= n; ++i) {
        s.AddObject(KindPoint);
        s.Obj(i).Selected = 1;
    }
}

TEST(SolidSwitch, Refusals) {
    struct Row {
        const char* name;
        int objects;
        bool results, elementMap, nodeMap;
        int elementComponent, nodeComponent;
    };
    const Row rows[] = {
        {"no objects", 0, false, false, false, 0, 0},
        {"element map of a component", 2, true, true, false, 3, 0},
        {"node map of a component", 2, true, false, true, 0, 2},
        {"node map without results", 2, false, false, true, 0, 2},
    };
    for (const Row& r : rows) {
        ModelStore s;
        Objects(s, r.objects);
        s.ResultsLoaded = r.results;
        s.Counters.ElementComponent = r.elementComponent;
        s.Counters.NodeComponent = r.nodeComponent;
        s.DepthOrderRefresh = 1;
        FakeWindow w;
        w.elementMap = r.elementMap;
        w.nodeMap = r.nodeMap;
        UstawPrzeslanianie(s, w.Hooks());
        EXPECT_EQ(s.DepthOrderRefresh, 0) << r.name;
        EXPECT_TRUE(w.down) << r.name;  // the button stays as the user left it
        EXPECT_FALSE(w.twin) << r.name; // its twin is not touched
        EXPECT_TRUE(w.log.empty()) << r.name;
    }
    // The element map alone does not refuse without results.
    ModelStore s;
    Objects(s, 1);
    s.Counters.ElementComponent = 3;
    s.Settings.ModelView = 0;
    s.Counters.NE = 1; // the mesh shown
    FakeWindow w;
    w.elementMap = true;
    UstawPrzeslanianie(s, w.Hooks());
    EXPECT_EQ(s.DepthOrderRefresh, 1);
}

TEST(SolidSwitch, ReleasedOverTheModelReturnsToTheModelOnly) {
    ModelStore s;
    Objects(s, 2);
    s.Settings.ModelView = 1;
    s.DepthOrderRefresh = 1;
    FakeWindow w;
    w.down = false;
    w.twin = true;
    UstawPrzeslanianie(s, w.Hooks());
    EXPECT_EQ(s.DepthOrderRefresh, 0);
    EXPECT_FALSE(w.twin);
    EXPECT_EQ(w.log, std::vector<std::string>{"show model"});
}

TEST(SolidSwitch, PressedOverAStaleModelMeshesThenOrders) {
    ModelStore s;
    Objects(s, 3);
    s.Settings.ModelView = 1;
    s.Settings.MeshStale = 1;
    s.Settings.MeshView = 0;
    FakeWindow w;
    w.store = &s;
    UstawPrzeslanianie(s, w.Hooks());
    EXPECT_EQ(s.DepthOrderRefresh, 1);
    EXPECT_TRUE(w.twin);
    EXPECT_EQ(s.Settings.MeshView, 1);
    EXPECT_EQ(w.log, (std::vector<std::string>{"mesh", "order", "repaint"}));
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(s.Obj(i).Selected, 0) << i;

    // Over the mesh already shown: no mesh run, and released, only a repaint.
    s.Settings.ModelView = 0;
    w.log.clear();
    UstawPrzeslanianie(s, w.Hooks());
    EXPECT_EQ(w.log, (std::vector<std::string>{"order", "repaint"}));
    w.down = false;
    w.log.clear();
    UstawPrzeslanianie(s, w.Hooks());
    EXPECT_EQ(s.DepthOrderRefresh, 0);
    EXPECT_EQ(w.log, std::vector<std::string>{"repaint"});
}

// Objects that make no element (a model read from a batch file before its
// lines have an element type): the view stays off and the model is drawn
// again, not an empty mesh; the button stays as the user left it, and a
// later run of the switch (the register closed) refuses the same way.
TEST(SolidSwitch, NothingToDrawAsSolidsKeepsTheModelDrawn) {
    ModelStore s;
    Objects(s, 3);
    s.Settings.ModelView = 1;
    s.Settings.MeshStale = 1;
    FakeWindow w;
    w.store = &s;
    w.elements = 0;
    for (int run = 0; run < 2; ++run) {
        w.log.clear();
        UstawPrzeslanianie(s, w.Hooks());
        EXPECT_EQ(s.DepthOrderRefresh, 0) << run;
        EXPECT_EQ(s.Settings.MeshView, 0) << run;
        EXPECT_TRUE(w.down) << run;
        EXPECT_EQ(w.log.back(), "repaint") << run;
        EXPECT_EQ(std::count(w.log.begin(), w.log.end(), "order"), 0) << run;
        s.Settings.MeshStale = 1;
    }
}

} // namespace
} // namespace kelta
