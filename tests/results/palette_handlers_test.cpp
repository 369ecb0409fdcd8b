#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/model_store.h"
#include "core/modes.h"
#include "results/palette_handlers.h"
#include "results/palette_state.h"
#include "results/scheme_switch.h"

namespace kelta {
namespace {

// The model window and the results view as the palettes reach them.
struct PaletteFixture : ::testing::Test {
    ModelStore store;
    ResultViewState state;
    std::vector<std::string> calls;
    uint8_t mode = Zoom;
    bool meshPressed = false, supportsDown = true, solidView = false;
    int analysisKind = 0, schemes = 3, sectionGraph = -1, sectionAll = 0;
    PaletteHooks hooks;
    NodePaletteControls nodeControls;
    ElementPaletteControls elementControls;
    NodePaletteLogic node{store, state, nodeControls, hooks};
    ElementPaletteLogic element{store, state, elementControls, hooks};

    PaletteFixture() {
        auto note = [this](const char* what) { return [this, what] { calls.push_back(what); }; };
        hooks.SetMode = [this](uint8_t m) { mode = m; };
        hooks.Repaint = note("repaint");
        hooks.SrodkiElementow = note("centres");
        hooks.ZmianaSchematu = note("scheme");
        hooks.Tytuly_napisow = note("titles");
        hooks.PressMeshButton = [this] { meshPressed = true; };
        hooks.ShowSupportsDown = [this] { return supportsDown; };
        hooks.AnalysisKind = [this] { return analysisKind; };
        hooks.ResultSchemeCount = [this] { return schemes; };
        hooks.SectionGraph = [this](bool on) { sectionGraph = on; };
        hooks.DisableSectionCommands = [this] { ++sectionAll; };
        hooks.SetSolidView = [this](bool on) { solidView = on; };
        hooks.DeleteResultAnnotations = note("annotations");
        hooks.MaxMinSilyWewPrzemRysuj = [this](bool, int) { calls.push_back("extremes"); };
        hooks.ComponentCommand = [this](int c) { calls.push_back("component " + std::to_string(c)); };
        hooks.FillChooser = note("chooser");
        hooks.SlidePalettesOut = note("slide");
        hooks.StartAnimation = [this](int k) { calls.push_back("anim " + std::to_string(k)); };
        hooks.HideAnimationOptions = note("hideOptions");
        hooks.WheelUp = note("wheelUp");
        hooks.WheelDown = note("wheelDown");
        store.Counters.DeformationBase = 5;
    }
};

using NodePalette = PaletteFixture;
using ElementPalette = PaletteFixture;

TEST_F(NodePalette, ComponentBoxesAgainstTheFourStatesOfMapAndDiag) {
    struct Case {
        bool map, diag;
        float factorBefore;
        bool chosen;
        float factor, scale;
        int elementComponent;
    };
    // Element component 9 before each click; factor 0 means "not set yet".
    const Case cases[] = {
        {false, true, 0, true, 1, 5, 9},  // deformed shape: factor 1, scale base x 1
        {false, true, 3, true, 3, 15, 9}, // a factor the user set stays
        {true, false, 3, true, 0, -1, 0}, // a map alone: undeformed, element component dropped
        {true, true, 2, true, 2, 10, 0},  {false, false, 3, false, 3, -1, 9}, // neither: refused
    };
    for (const Case& c : cases) {
        for (int box = 0; box < 8; ++box) {
            SCOPED_TRACE(testing::Message() << "map " << c.map << " diag " << c.diag << " box " << box);
            state = ResultViewState();
            store.Counters.NodeComponent = 0;
            store.Counters.ElementComponent = 9;
            store.Counters.DeformationScale = -1;
            store.LoadArrowScale = 2;
            state.NodeMode = false;
            state.Palettes.Node.Map = c.map;
            state.Palettes.Node.Diag = c.diag;
            state.DeformationFactor = c.factorBefore;
            nodeControls.Checked.fill(true);
            calls.clear();
            meshPressed = false;
            mode = Zoom;
            node.CheckBoxMouseUp(box);
            EXPECT_TRUE(meshPressed);
            EXPECT_EQ(mode, Disp);
            EXPECT_FLOAT_EQ(state.DeformationFactor, c.factor);
            EXPECT_FLOAT_EQ(store.Counters.DeformationScale, c.scale);
            EXPECT_EQ(store.Counters.ElementComponent, c.elementComponent);
            for (int i = 0; i < 8; ++i)
                EXPECT_EQ(nodeControls.Checked[size_t(i)], c.chosen && i == box);
            if (c.chosen) {
                EXPECT_EQ(store.Counters.NodeComponent, NodeBoxComponent[size_t(box)]);
                EXPECT_TRUE(state.NodeMode);
                EXPECT_EQ(store.LoadArrowScale, 1.0f);
                EXPECT_EQ(calls, (std::vector<std::string>{"titles", "scheme"}));
            } else {
                EXPECT_EQ(store.Counters.NodeComponent, 0);
                EXPECT_FALSE(state.NodeMode);
                EXPECT_EQ(store.LoadArrowScale, 2.0f);
                EXPECT_TRUE(calls.empty());
            }
        }
    }
    // A second click on the chosen box keeps the choice and loads again.
    state.Palettes.Node.Diag = true;
    node.CheckBoxMouseUp(2);
    calls.clear();
    node.CheckBoxMouseUp(2);
    EXPECT_TRUE(nodeControls.Checked[2]);
    EXPECT_EQ(store.Counters.NodeComponent, 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"titles", "scheme"}));
}

TEST_F(NodePalette, MapWithoutAComponentShowsTheTranslationOnTheUndeformedMesh) {
    // After an element component had been shown.
    state.NodeMode = false;
    store.Counters.ElementComponent = 4;
    state.DeformationFactor = 2;
    state.Palettes.Node.Map = true;
    node.SpeedButton10Click();
    EXPECT_EQ(mode, Disp);
    EXPECT_EQ(sectionGraph, 1);
    EXPECT_EQ(state.NodeColourMode, 16);
    EXPECT_EQ(store.Counters.NodeComponent, 7);
    EXPECT_TRUE(nodeControls.Checked[0]);
    EXPECT_EQ(state.DeformationFactor, 0.0f);
    EXPECT_EQ(store.Counters.DeformationScale, 0.0f);
    EXPECT_TRUE(state.NodeMode);
    EXPECT_EQ(store.Counters.ElementComponent, 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"titles", "scheme"}));

    // "Map" released with "Diag" up: nothing chosen any more.
    state.Palettes.Node.Map = false;
    state.Palettes.Node.Diag = false;
    node.SpeedButton10Click();
    EXPECT_EQ(sectionGraph, 0);
    EXPECT_EQ(state.NodeColourMode, 0);
    EXPECT_EQ(store.Counters.NodeComponent, 0);
    EXPECT_FALSE(nodeControls.Checked[0]);
}

TEST_F(NodePalette, DiagAndTrueScale) {
    state.Palettes.Node.Diag = true;
    node.SpeedButton2Click();
    EXPECT_EQ(store.Counters.NodeComponent, 7);
    EXPECT_FLOAT_EQ(state.DeformationFactor, 1);
    EXPECT_FLOAT_EQ(store.Counters.DeformationScale, 5);
    // "(1:1)": true length, the base ignored until the next scheme switch.
    state.DeformationFactor = 7;
    node.SpeedButton3Click();
    EXPECT_EQ(state.DeformationFactor, 1.0f);
    EXPECT_EQ(store.Counters.DeformationScale, 1.0f);
    EXPECT_EQ(store.Counters.NodeComponent, 7);
    // "Diag" up and "Map" up: no component.
    state.Palettes.Node.Diag = false;
    node.SpeedButton2Click();
    EXPECT_EQ(store.Counters.DeformationScale, 0.0f);
    EXPECT_EQ(store.Counters.NodeComponent, 0);
}

TEST_F(NodePalette, FamiliesFollowTheAnalysisKind) {
    // Items of "Statyka liniowa" .. "Analiza spektralna", and none chosen.
    const std::pair<int, bool> kinds[] = {{0, false}, {1, false}, {2, true}, {3, true},
                                          {4, false}, {5, false}, {-1, true}};
    for (auto [kind, dynamic] : kinds) {
        for (int family : {2, 3}) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << " family " << family);
            analysisKind = kind;
            state.Palettes.Node.Diag = false;
            calls.clear();
            node.RadioButtonClick(family);
            EXPECT_EQ(store.Counters.ResultFamily, dynamic ? family : 1);
            // Back to displacements loads only while "Diag" is down.
            EXPECT_EQ(calls.size(), dynamic ? 1u : 0u);
        }
    }
    state.Palettes.Node.Diag = true;
    calls.clear();
    node.RadioButtonClick(1);
    EXPECT_EQ(store.Counters.ResultFamily, 1);
    EXPECT_EQ(calls, std::vector<std::string>{"scheme"});
}

TEST_F(NodePalette, ColoursMultiMeshAnimationAndTheUpDown) {
    node.ColourGroupClick(false, 2);
    EXPECT_EQ(state.NodeColourMode, -256);
    EXPECT_EQ(nodeControls.RgbItem, -1);
    EXPECT_TRUE(state.Palettes.Node.Map);
    node.ColourGroupClick(true, 1);
    EXPECT_EQ(state.NodeColourMode, 64);
    EXPECT_EQ(nodeControls.BwItem, -1);

    // One scheme: "Multi" springs back and the options keep their switch.
    schemes = 1;
    state.Palettes.Node.Multi = true;
    node.SpeedButton8Click();
    EXPECT_FALSE(state.Palettes.Node.Multi);
    EXPECT_FALSE(store.Options.Multigraph);
    schemes = 4;
    state.Palettes.Node.Multi = true;
    node.SpeedButton8Click();
    EXPECT_TRUE(store.Options.Multigraph);
    EXPECT_TRUE(state.Palettes.Element.Multi);

    state.Palettes.Node.Mesh = false;
    node.SpeedButton1Click();
    EXPECT_FALSE(state.Palettes.Element.Mesh);
    EXPECT_FALSE(store.Options.MeshOnMaps);
    state.Palettes.Node.Mesh = true;
    node.SpeedButton1Click();
    EXPECT_TRUE(state.Palettes.Element.Mesh);
    EXPECT_TRUE(store.Options.MeshOnMaps);
    // "Anim" releases "Mesh" of this palette only.
    calls.clear();
    node.AnimationClick(1);
    EXPECT_FALSE(state.Palettes.Node.Mesh);
    EXPECT_TRUE(state.Palettes.Element.Mesh);
    EXPECT_TRUE(store.Options.MeshOnMaps);
    EXPECT_EQ(calls, (std::vector<std::string>{"slide", "anim 1"}));

    calls.clear();
    EXPECT_EQ(node.UpDown1MouseUp(2), 1);
    EXPECT_EQ(node.UpDown1MouseUp(0), 1);
    EXPECT_EQ(node.UpDown1MouseUp(1), 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"wheelUp", "wheelDown"}));
    EXPECT_EQ(mode, Disp);
}

TEST_F(NodePalette, ClearAndCloseReset) {
    state.Palettes.Node.Map = true;
    state.Palettes.Node.Diag = false;
    nodeControls.Checked[3] = true;
    store.Counters.NodeComponent = 2;
    state.NodeColourMode = 64;
    state.DeformationFactor = 3;
    store.Counters.DeformationScale = 15;
    // An element map on show keeps the section commands.
    store.Counters.ElementComponent = 7;
    state.Palettes.Element.Map = true;
    node.BitBtn2Click();
    EXPECT_EQ(sectionAll, 0);
    EXPECT_FALSE(state.Palettes.Node.Map);
    EXPECT_TRUE(state.Palettes.Node.Diag);
    EXPECT_FALSE(nodeControls.Checked[3]);
    EXPECT_EQ(store.Counters.NodeComponent, 0);
    EXPECT_EQ(state.NodeColourMode, 0);
    EXPECT_EQ(state.DeformationFactor, 0.0f);
    EXPECT_EQ(store.Counters.DeformationScale, 0.0f);
    state.Palettes.Element.Map = false;
    node.BitBtn2Click();
    EXPECT_EQ(sectionAll, 1);

    state.Palettes.Node = {true, false, true, true, false};
    nodeControls.AnimS = true;
    store.Counters.ResultFamily = 3;
    node.FormClose();
    const NodePaletteState& p = state.Palettes.Node;
    EXPECT_TRUE(p.Mesh && p.Diag && !p.Value && !p.Map && p.Multi); // "Multi" keeps its state
    EXPECT_FALSE(nodeControls.AnimS);
    EXPECT_EQ(store.Counters.ResultFamily, 1);
}

// The end of a results load, after a strain block, a component and a
// diagram or map were left from the file before.
TEST_F(ElementPalette, ResultsStateDisplayShowsMapsOrForBarsAloneDiagrams) {
    struct Case {
        bool otherThanBars;
        bool diagBefore;
        int rgb, bw, modeBefore;
        int mode; // the element colour mode after
    };
    const Case cases[] = {
        {false, false, 0, -1, 64, 0},     // bars alone: a diagram
        {true, true, 0, -1, 0, 16},       // a diagram left from bars: the map takes "RGB"
        {true, true, -1, 1, 0, -64},      // "B-W" chosen
        {true, false, -1, -1, 256, 256},  // a map, neither group: the mode stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "other " << c.otherThanBars << " rgb " << c.rgb << " bw " << c.bw);
        ElementPaletteState& p = state.Palettes.Element;
        p.StrainBlock = 1;
        p.Map = !c.diagBefore;
        p.Diag = c.diagBefore;
        p.ComponentTags = {};
        p.ComponentTags[6] = 1;
        elementControls.Down.fill(false);
        elementControls.Down[3] = true;
        elementControls.Enabled.fill(true);
        elementControls.RgbItem = c.rgb;
        elementControls.BwItem = c.bw;
        state.ElementColourMode = c.modeBefore;
        state.DiagramScale = 4;
        sectionGraph = -1;
        calls.clear();
        element.ResultsStateDisplay(c.otherThanBars);
        EXPECT_EQ(p.StrainBlock, 0);
        EXPECT_EQ(calls, std::vector<std::string>{"scheme"}); // the set read again with stresses
        EXPECT_EQ(p.Map, c.otherThanBars);
        EXPECT_EQ(p.Diag, !c.otherThanBars);
        EXPECT_EQ(sectionGraph, c.otherThanBars ? 1 : 0);
        EXPECT_EQ(state.DiagramScale, 1.0f);
        EXPECT_EQ(state.ElementColourMode, c.mode);
        for (int k = 1; k <= 18; ++k) {
            EXPECT_FALSE(elementControls.Down[size_t(k - 1)]) << k;
            EXPECT_EQ(elementControls.Enabled[size_t(k - 1)], k == 7) << k;
        }
    }
    // With the stress block already chosen the set is not read again.
    calls.clear();
    element.ResultsStateDisplay(true);
    EXPECT_TRUE(calls.empty());
}

TEST_F(NodePalette, ResultsStateDisplayStartsOnDisplacementsWithNothingChosen) {
    nodeControls.Checked[5] = true;
    store.Counters.ResultFamily = 3;
    store.Options.Multigraph = true;
    node.ResultsStateDisplay();
    EXPECT_EQ(nodeControls.Checked, (std::array<bool, 8>{}));
    EXPECT_EQ(store.Counters.ResultFamily, 1);
    EXPECT_TRUE(state.Palettes.Node.Multi);
    EXPECT_TRUE(calls.empty());
}

TEST_F(ElementPalette, ComponentChoiceDeletesResultAnnotationsAndRunsItsCommand) {
    state.Palettes.Element.ComponentTags[4] = 1;
    element.FormActivate();
    element.ComponentClick(3); // not offered
    EXPECT_TRUE(calls.empty());
    elementControls.Down[0] = true;
    element.ComponentClick(5);
    EXPECT_EQ(mode, Force);
    for (int c = 1; c <= 18; ++c)
        EXPECT_EQ(elementControls.Down[size_t(c - 1)], c == 5);
    EXPECT_EQ(calls, (std::vector<std::string>{"annotations", "component 5"}));
    // Again on the button that is down: it stays down, the command runs again.
    element.ComponentClick(5);
    EXPECT_TRUE(elementControls.Down[4]);
    EXPECT_EQ(calls.size(), 4u);
}

TEST_F(ElementPalette, MapAndDiagAndTheirColours) {
    element.SpeedButton2Click();
    EXPECT_TRUE(state.Palettes.Element.Diag);
    EXPECT_FALSE(state.Palettes.Element.Map);
    EXPECT_EQ(state.ElementColourMode, 0);
    EXPECT_TRUE(solidView);
    EXPECT_EQ(sectionGraph, 0);
    // "B-W" item 1 gives 64 grey levels whatever "RGB" held.
    elementControls.RgbItem = 2;
    element.ColourGroupClick(false, 1);
    EXPECT_EQ(state.ElementColourMode, -64);
    EXPECT_EQ(elementControls.RgbItem, -1);
    EXPECT_TRUE(state.Palettes.Element.Diag); // a map with "Diag" still down
    state.DiagramScale = 3;
    state.Palettes.Node.Map = true;
    element.SpeedButton10Click();
    EXPECT_TRUE(state.Palettes.Element.Map);
    EXPECT_FALSE(state.Palettes.Element.Diag);
    EXPECT_FALSE(state.Palettes.Node.Map);
    EXPECT_EQ(state.ElementColourMode, -64);
    EXPECT_EQ(state.DiagramScale, 1.0f);
    EXPECT_EQ(sectionGraph, 1);
    // With no item in either group the colour mode stays.
    elementControls.BwItem = -1;
    state.ElementColourMode = 256;
    element.SpeedButton10Click();
    EXPECT_EQ(state.ElementColourMode, 256);
    EXPECT_EQ(ColourMapModeOf(0, 1), -64);
}

TEST_F(ElementPalette, AveragingNeedsNodeValues) {
    ElementPaletteState& p = state.Palettes.Element;
    p.Node = false;
    p.Ave = true;
    element.SpeedButton6Click();
    EXPECT_TRUE(p.Node);
    p.Node = false; // "Node" released while "Ave" is down
    element.SpeedButton5Click();
    EXPECT_FALSE(p.Ave);
    // The model window's two commands keep the same rule.
    p.Ave = true;
    p.Node = false;
    element.Dowezlow1Click();
    EXPECT_FALSE(p.Ave);
    EXPECT_FALSE(p.Node);
    p.Ave = true;
    element.U1Click();
    EXPECT_TRUE(p.Ave && p.Node);
    // With a component shown the extremes are found again.
    calls.clear();
    store.Counters.ElementComponent = 2;
    element.SpeedButton6Click();
    EXPECT_EQ(calls, (std::vector<std::string>{"extremes", "annotations", "repaint"}));
}

TEST_F(ElementPalette, MultiFillsTheChooserInSchemeOrder) {
    std::vector<QString> names = {QStringLiteral("Stałe"), QStringLiteral("Wiatr"), QStringLiteral("Śnieg")};
    hooks.FillChooser = [&] { FillSchemeChooser(state.Chooser, names); };
    state.Palettes.Element.Multi = true;
    element.SpeedButton8Click();
    ASSERT_EQ(state.Chooser.Count(), 3);
    EXPECT_EQ(state.Chooser.Rows[0].Text(), QStringLiteral("1   Stałe"));
    EXPECT_EQ(state.Chooser.Rows[2].Text(), QStringLiteral("3   Śnieg"));
    EXPECT_TRUE(store.Options.Multigraph && state.MultiDiagram && state.Palettes.Node.Multi);
    schemes = 1;
    state.Palettes.Element.Multi = true;
    element.SpeedButton8Click();
    EXPECT_FALSE(state.Palettes.Element.Multi);
}

TEST_F(ElementPalette, BlocksClearAndClose) {
    element.BlockClick(true);
    EXPECT_EQ(state.Palettes.Element.StrainBlock, 1);
    EXPECT_EQ(ComponentButtonCaption(10, true), QStringLiteral("γ"));
    EXPECT_EQ(ComponentButtonCaption(1, true), QStringLiteral("-"));
    EXPECT_EQ(ComponentButtonCaption(7, false), QStringLiteral("σ"));
    element.BlockClick(false);
    EXPECT_EQ(state.Palettes.Element.StrainBlock, 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"scheme", "scheme"}));

    // "&Wyczyść" keeps the section commands only under a node map.
    elementControls.Down[6] = true;
    store.Counters.ElementComponent = 7;
    state.NodeMode = false;
    store.Counters.NodeComponent = 1;
    state.Palettes.Node.Map = true;
    element.BitBtn2Click();
    EXPECT_EQ(sectionAll, 0);
    EXPECT_FALSE(elementControls.Down[6]);
    EXPECT_EQ(store.Counters.ElementComponent, 0);
    EXPECT_TRUE(state.NodeMode);
    state.Palettes.Node.Map = false;
    element.BitBtn2Click();
    EXPECT_EQ(sectionAll, 1);

    state.Palettes.Element = {false, true, true, true, true, false, true, false, true, true, 3, 1};
    element.FormClose();
    const ElementPaletteState& p = state.Palettes.Element;
    EXPECT_TRUE(p.Mesh && !p.Diag && !p.Value && !p.Coor && !p.Multi && p.Map);
}

} // namespace
} // namespace kelta
