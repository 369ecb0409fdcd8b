#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <map>
#include <set>
#include <vector>

#include "analysis/converted_results.h"
#include "core/model_store.h"
#include "core/modes.h"
#include "core/neighbours.h"
#include "results/palette_rules.h"
#include "results/result_commands.h"
#include "results/scheme_switch.h"

namespace kelta {
namespace {

// What the commands handed over to, in order.
struct Recorder {
    std::vector<std::string> calls;
    ChartTitles titles;
    int chooserTag = -1;
    int language = 0;
    QString unit = QStringLiteral("m ");
    ResultCommandHooks Hooks() {
        ResultCommandHooks h;
        h.SetTitles = [this](const ChartTitles& t) {
            titles = t;
            calls.push_back("titles");
        };
        h.NodeTitles = [this] { calls.push_back("nodeTitles"); };
        h.LoadSchemeElementResults = [this] {
            calls.push_back("load");
            return true;
        };
        h.SilyWewRysuj = [this] { calls.push_back("draw"); };
        h.ZmianaSchematu = [this] { calls.push_back("scheme"); };
        h.SetChooserOkTag = [this](int tag) { chooserTag = tag; };
        h.ShowChooser = [this] { calls.push_back("chooser"); };
        h.Focus = [this] { calls.push_back("focus"); };
        h.Language = [this] { return language; };
        h.LengthUnit = [this] { return unit; };
        return h;
    }
};

TEST(ComponentTitles, FollowTheComponentTheBlockAndTheLanguage) {
    struct Case {
        int component;
        bool strains;
        int language;
        const char *tytul, *y1, *y2, *y3;
    };
    const Case cases[] = {
        {1, false, 0, "WYKRES SIŁ", "Siła N ", "", "x"},
        {3, true, 1, "GRAPH OF FORCES", "Force N ", "", "z"}, // the strain block leaves forces alone
        {4, false, 1, "GRAPH OF BENDING MOMENTS", "Moment M ", "", "x"},
        {7, false, 0, "WYKRES NAPRĘŻEŃ", "Naprężenie ", "s", "x"},
        {9, true, 0, "WYKRES ODKSZTAŁCEŃ", "Odkształcenie ", "e", "z"},
        {8, true, 1, "GRAPH OF STRAINS", "Strain ", "e", "y"},
        {10, false, 1, "GRAPH OF SHEAR STRESSES", "Stress ", "t", "xy"},
        {11, true, 0, "WYKRES ODKSZTAŁCEŃ POSTACIOWYCH", "Odkształcenie ", "g", "yz"},
        {12, true, 0, "WYKRES ODKSZTAŁCEŃ POSTACIOWYCH", "Odkształcenie ", "g", "xz"},
        {12, true, 1, "GRAPH OF SHEAR STRAINS", "Strain ", "g", "xz"},
        {13, false, 0, "WYKRES SIŁ PRZEKROJOWYCH", "Siła n", "", "xx"},
        {15, true, 1, "GRAPH OF FORCES", "Force n", "", "zz"},
        {16, false, 1, "GRAPH OF BENDING MOMENTS", "Moment m", "", "xx"},
        {18, false, 0, "WYKRES MOMENTÓW ZGINAJĄCYCH", "Moment m", "", "zz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        const ChartTitles t = ComponentTitles(c.component, c.strains, c.language, QStringLiteral("m "));
        EXPECT_EQ(t.Tytul, QString::fromUtf8(c.tytul));
        EXPECT_EQ(t.TytulY1, QString::fromUtf8(c.y1));
        EXPECT_EQ(t.TytulY2, QString::fromUtf8(c.y2));
        EXPECT_EQ(t.TytulY3, QString::fromUtf8(c.y3));
        EXPECT_EQ(t.TytulX1,
                  c.language == 0 ? QStringLiteral("Odległość [m ]") : QStringLiteral("Distance [m ]"));
        EXPECT_TRUE(t.TytulX2.isEmpty() && t.TytulX3.isEmpty());
    }
    // Outside 1..18 nothing is titled.
    EXPECT_EQ(ComponentTitles(19, false, 0, "mm"), ChartTitles());
}

TEST(ComponentCommands, ChooseLoadAndDrawEachComponentOrAskForTheChooser) {
    for (bool multi : {false, true}) {
        for (int c = 1; c <= 18; ++c) {
            SCOPED_TRACE(testing::Message() << "component " << c << " multi " << multi);
            ModelStore store;
            ResultViewState state;
            state.MultiDiagram = multi;
            state.Palettes.Element.StrainBlock = 1;
            store.Counters.NodeComponent = 7;
            Recorder r;
            r.language = 1;
            ComponentCommands[size_t(c - 1)](store, state, r.Hooks());
            EXPECT_FALSE(state.NodeMode);
            EXPECT_EQ(store.Counters.ElementComponent, c);
            EXPECT_EQ(r.titles, ComponentTitles(c, true, 1, "m "));
            const bool asks = multi && c <= 6;
            EXPECT_EQ(r.calls, (std::vector<std::string>{"titles", "load", asks ? "chooser" : "draw"}));
            EXPECT_EQ(r.chooserTag, c <= 6 ? 0 : -1);
        }
    }
}

TEST(DisplacementCommands, SetFamilyComponentAndNodeModeAndRewriteTitlesOnlyForTheTranslation) {
    // The menus' commands and what each one chooses.
    const std::map<std::string, std::pair<int, int>> expected = {
        {"translacyjne1", {1, 7}},
        {"Rotacyjne2", {1, 8}},
        {"X1", {1, 1}},
        {"Y1", {1, 2}},
        {"Z1", {1, 3}},
        {"RotX2", {1, 4}},
        {"RotY2", {1, 5}},
        {"RotZ2", {1, 6}},
        {"translacyjne2", {2, 7}},
        {"Rotacyjne1", {2, 8}},
        {"X6", {2, 1}},
        {"Y6", {2, 2}},
        {"Z6", {2, 3}},
        {"RotX4", {2, 4}},
        {"RotY4", {2, 5}},
        {"RotZ4", {2, 6}},
        {"translacyjne5", {3, 7}},
        {"Rotacyjne5", {3, 8}},
        {"X7", {3, 1}},
        {"Y7", {3, 2}},
        {"Z7", {3, 3}},
        {"RotX5", {3, 4}},
        {"RotY5", {3, 5}},
        {"RotZ5", {3, 6}},
    };
    ASSERT_EQ(DisplacementCommands.size(), expected.size());
    for (const DisplacementCommand& d : DisplacementCommands) {
        SCOPED_TRACE(d.Name);
        ASSERT_EQ(expected.count(d.Name), 1u);
        EXPECT_EQ(expected.at(d.Name), std::make_pair(d.Family, d.Component));
        ModelStore store;
        ResultViewState state;
        state.NodeMode = false;
        state.DeformationFactor = 3;
        store.Counters.ElementComponent = 5;
        Recorder r;
        RunDisplacementCommand(store, state, r.Hooks(), d.Family, d.Component);
        EXPECT_EQ(store.Counters.ResultFamily, d.Family);
        EXPECT_EQ(store.Counters.NodeComponent, d.Component);
        EXPECT_EQ(store.Counters.ElementComponent, 0);
        EXPECT_TRUE(state.NodeMode);
        EXPECT_EQ(state.DeformationFactor, 3.0f);
        std::vector<std::string> calls{"scheme", "focus"};
        if (d.Component == 7) calls.insert(calls.begin(), "nodeTitles");
        EXPECT_EQ(r.calls, calls);
    }
}

TEST(DisplacementCommands, MenuCaptionsAreThePalettesWords) {
    EXPECT_EQ(NodeFamilyCaption(2, 0), QStringLiteral("Prędkości"));
    EXPECT_EQ(NodeFamilyCaption(3, 1), QStringLiteral("Accelerations"));
    EXPECT_EQ(DisplacementCommandCaption(7, 1), QStringLiteral("Translation"));
    EXPECT_EQ(DisplacementCommandCaption(8, 0), QStringLiteral("Rotacyjne"));
    EXPECT_EQ(DisplacementCommandCaption(5, 0), QStringLiteral("φy"));
}

// A static analysis holds no velocities: the velocity command still loads
// that family, whose values then read as zeros.
TEST(DisplacementCommands, VelocitiesAfterAStaticAnalysisAreZeros) {
    QTemporaryDir dir;
    ModelStore store;
    ResultsFile file;
    ResultsFileInfo info;
    ASSERT_TRUE(test::ConvertAndOpen(test::SmallFrame(), dir, store, file, &info));
    ASSERT_EQ(info.VelocitySets, 0);
    ResultViewState state;
    state.SchemeMax = info.Sets;
    ASSERT_TRUE(ZmianaSchematuSilent(store, file, state, 1, Neighbours::Defaults(), true));
    ASSERT_NE(store.Mesh(2).ShownResults[0], 0.0f);

    Recorder r;
    ResultCommandHooks h = r.Hooks();
    int drawnNodes = 0;
    h.ZmianaSchematu = [&] {
        SchemeDrawing drawing;
        drawing.NodeComponent = [&] { ++drawnNodes; };
        ZmianaSchematu(store, file, state, Neighbours::Defaults(), drawing);
    };
    const DisplacementCommand& x6 = DisplacementCommands[10];
    ASSERT_STREQ(x6.Name, "X6");
    RunDisplacementCommand(store, state, h, x6.Family, x6.Component);
    EXPECT_EQ(drawnNodes, 1);
    EXPECT_EQ(store.Counters.ResultFamily, 2);
    for (int n = 1; n <= store.Counters.NN; ++n)
        EXPECT_EQ(store.Mesh(n).ShownResults, (std::array<float, 6>{}));
}

TEST(ComponentAvailability, IsTheUnionOfThePresentTypesComponentSets) {
    using Set = std::set<int>;
    const Set stresses2D{7, 8, 10}, stresses2DGlobal{7, 8, 9, 10, 11, 12};
    struct Case {
        std::vector<int> types;
        Set local, global;
    };
    const Case cases[] = {
        {{1}, {1}, {1, 2, 3}},                                        // TRUS-3D
        {{2, 2}, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}},             // BEAM-3D
        {{4}, stresses2D, stresses2DGlobal},                          // QU-PSN
        {{6}, {7, 8, 10, 16, 17}, {7, 8, 9, 10, 11, 12, 16, 17, 18}}, // QU-SHELL
        {{13}, {16, 17}, {13, 14, 15, 16, 17, 18}},                   // PL-4wP: bit 19 names nothing
        {{10}, {7, 8, 9, 10, 11, 12}, {7, 8, 9, 10, 11, 12}},         // BOD-8w
        {{19, 21}, {1}, {1}},                                         // BRZEG-3D and CONTACT
        {{1, 13, 3}, {1, 7, 8, 10, 16, 17}, {1, 2, 3, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}},
        {{}, {}, {}},
    };
    for (const Case& c : cases) {
        ModelStore store;
        for (size_t i = 0; i < c.types.size(); ++i) {
            store.NewMesh(int(i) + 1, false);
            store.Mesh(int(i) + 1).Type = c.types[i];
        }
        store.Counters.NE = int(c.types.size());
        for (bool global : {false, true}) {
            SCOPED_TRACE(testing::Message() << "types " << c.types.size() << " global " << global);
            const auto flags = ComponentAvailability(store, global);
            const auto enabled = EnabledComponentButtons(flags);
            const Set& want = global ? c.global : c.local;
            for (int k = 1; k <= 18; ++k) {
                EXPECT_EQ(flags[size_t(k - 1)], want.count(k) ? 1 : 0) << k;
                EXPECT_EQ(enabled[size_t(k - 1)], want.count(k) == 1) << k;
            }
        }
    }
}

TEST(SupportDisplayDefault, FollowsShowSupportsAndResetsTheArrowScale) {
    ModelStore store;
    store.LoadArrowScale = 3.5f;
    store.Counters.SupportFilter = SetofByte{2, 3};
    SetSupportDisplayDefault(store, true);
    EXPECT_TRUE(store.Counters.SupportFilter == SetofByte{0});
    EXPECT_EQ(store.LoadArrowScale, 1.0f);
    SetSupportDisplayDefault(store, false);
    EXPECT_TRUE(store.Counters.SupportFilter.Empty());
}

TEST(ResultsWheel, ScalesTheDeformedShapeOrTheDiagramByItsMode) {
    ModelStore store;
    ResultViewState state;
    store.Counters.DeformationBase = 10;
    store.Counters.NodeComponent = 7;
    ResultWheelInputs in{1, Disp, true, false};

    state.DeformationFactor = -1; // "1:1"
    ASSERT_TRUE(ResultsWheel(store, state, in, true));
    EXPECT_FLOAT_EQ(state.DeformationFactor, 1.2f);
    EXPECT_FLOAT_EQ(store.Counters.DeformationScale, 12.0f);
    state.DeformationFactor = -1;
    ASSERT_TRUE(ResultsWheel(store, state, in, false));
    EXPECT_NEAR(state.DeformationFactor, 0.8333f, 1e-4);
    // Grows only while below 1000.
    state.DeformationFactor = 999;
    ResultsWheel(store, state, in, true);
    EXPECT_FLOAT_EQ(state.DeformationFactor, 999 * 1.2f);
    ResultsWheel(store, state, in, true);
    EXPECT_FLOAT_EQ(state.DeformationFactor, 999 * 1.2f);

    // Nothing with a node map, without "Diag", without a component, or with
    // another wheel target.
    const float kept = state.DeformationFactor;
    state.NodeColourMode = 16;
    EXPECT_FALSE(ResultsWheel(store, state, in, true));
    state.NodeColourMode = 0;
    EXPECT_FALSE(ResultsWheel(store, state, {1, Disp, false, true}, true));
    EXPECT_FALSE(ResultsWheel(store, state, {2, Disp, true, true}, true));
    EXPECT_FALSE(ResultsWheel(store, state, {1, Wykres, true, true}, true));
    store.Counters.NodeComponent = 0;
    EXPECT_FALSE(ResultsWheel(store, state, in, true));
    EXPECT_EQ(state.DeformationFactor, kept);

    // Diagrams: in the Force mode with the element palette open.
    store.Counters.ElementComponent = 4;
    state.DiagramScale = 1;
    EXPECT_FALSE(ResultsWheel(store, state, {1, Force, false, false}, true));
    ASSERT_TRUE(ResultsWheel(store, state, {1, Force, false, true}, true));
    EXPECT_FLOAT_EQ(state.DiagramScale, 1.2f);
    ASSERT_TRUE(ResultsWheel(store, state, {1, Force, false, true}, false));
    ASSERT_TRUE(ResultsWheel(store, state, {1, Force, false, true}, false));
    EXPECT_FLOAT_EQ(state.DiagramScale, 1 / 1.2f);
    state.DiagramScale = 1001;
    ResultsWheel(store, state, {1, Force, false, true}, true);
    EXPECT_FLOAT_EQ(state.DiagramScale, 1001);
}

} // namespace
} // namespace kelta
