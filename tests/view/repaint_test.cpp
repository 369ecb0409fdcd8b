#include <gtest/gtest.h>

#include <string>

#include "core/model_store.h"
#include "core/neighbours.h"
#include "core/quiet_services.h"
#include "view/repaint.h"

using namespace kelta;

TEST(Repaint, SceneChoiceTable) {
    using S = RepaintScene;
    struct Case {
        int tag;
        bool results, modelView, meshView, depthOrder;
        int component;
        bool genMes;
        S scene;
    } cases[] = {
        {1, false, true, false, false, 0, false, S::None},         // suspended
        {-1, true, true, false, false, 0, false, S::None},         // first paint waits while results shown
        {-1, false, true, false, false, 0, false, S::Model},       // first paint after start
        {0, false, true, true, true, 0, false, S::MeshOrResults},  // (a) solid view over the mesh
        {0, false, true, false, false, 0, true, S::Model},         // "Gen. MES" down without the mesh view
        {0, false, false, true, false, 0, true, S::MeshOrResults}, // (b)
        {0, true, false, true, false, 3, false, S::MeshOrResults}, // (c) a component chosen
        {0, true, true, false, true, 0, false, S::MeshOrResults},  // (d) results in the solid view
        {0, true, true, false, false, 0, false, S::Model},         // results, nothing chosen, solid view off
        {0, false, true, false, true, 0, false, S::Model},         // solid view without mesh or results
    };
    for (const Case& c : cases) {
        RepaintInputs in{c.tag, c.results, c.modelView, c.meshView, c.depthOrder, c.component, c.genMes};
        EXPECT_EQ(ChooseScene(in), c.scene)
            << c.tag << c.results << c.modelView << c.meshView << c.depthOrder << c.component << c.genMes;
    }
}

namespace {

struct Recorder : RepaintHost, QuietResultScene {
    std::string log;
    bool enabled = false, loads = false, supports = false;
    bool WindowEnabled() const override { return enabled; }
    void EnableWindow() override { log += "enable "; }
    bool ShowLoadsDown() const override { return loads; }
    bool ShowSupportsDown() const override { return supports; }
    void ClearBitmap() override { log += "clear "; }
    void PaintModel() override { log += "model "; }
    void PaintLoadLabels() override { log += "loads "; }
    void PaintSupportLabels(int typ, int n1, int n2) override {
        log += "supports" + std::to_string(typ) + std::to_string(n1) + std::to_string(n2) + " ";
    }
    void ClearHoverMark() override { log += "hover "; }
    void ShowResultWindows() override { log += "palettes "; }
    void FormPaint() override { log += "copy "; }
    void DrawSelection() override { log += "selection"; }
    void GrafikaWynikow() override { log += "results "; }
};

} // namespace

TEST(Repaint, StepsInOrder) {
    ModelStore store;
    RepaintGate gate;
    Recorder r;
    Neighbours n = Neighbours::Defaults();
    n.Install(r);
    r.loads = r.supports = true;
    store.Header.N = 7;
    EXPECT_EQ(SpeedButton24OK(store, gate, n, r), RepaintScene::Model);
    EXPECT_EQ(r.log, "enable clear model loads supports017 copy selection");
    EXPECT_EQ(gate.Tag, 0);

    r.log.clear();
    r.enabled = true;
    store.ResultsLoaded = 1;
    store.Counters.ElementComponent = 2;
    store.Counters.ResultPointCount = 5;
    SpeedButton24OK(store, gate, n, r);
    EXPECT_EQ(r.log, "clear hover results palettes copy selection");

    r.log.clear();
    gate.Tag = 1;
    EXPECT_EQ(SpeedButton24OK(store, gate, n, r), RepaintScene::None);
    EXPECT_EQ(r.log, "");
}

TEST(Repaint, SuspensionLowersTheGateEvenWhenTheCommandFails) {
    RepaintGate gate;
    gate.Tag = 0;
    try {
        RepaintSuspension hold(gate);
        { RepaintSuspension inner(gate); }
        EXPECT_GT(gate.Tag, 0); // the outer one still holds
        throw std::runtime_error("edit failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(gate.Tag, 0);
}
