// Surfaces and solids in the result picture: colour maps, values at corners
// and centres, the raised surface diagram, the plain element and the solid
// view's calls.

#include <gtest/gtest.h>

#include <QPainter>

#include "picture_fixture.h"
#include "view/raster.h"
#include "view/result_canvas.h"

using namespace kelta;
using namespace kelta::test;

namespace {

constexpr int QuShell = 6; // QU-SHELL: sigma x is component 7
constexpr int QuPsn = 4;   // QU-PSN: offers components 7, 8 and 10 only
constexpr int Brick = 10;  // BOD-8w
constexpr int Sx = 7;

// A 10 x 10 shell in the XY plane, element 5 over nodes 1..4. On the
// 800 x 600 view at 20 pixels a unit, (x, y) shows at (300 + 20x, 400 - 20y):
// corners (300, 400), (500, 400), (500, 200), (300, 200), centre (400, 300).
struct ShellFixture : PictureFixture {
    explicit ShellFixture(int type = QuShell) {
        MeshNode(store, 1, {0, 0, 0});
        MeshNode(store, 2, {10, 0, 0});
        MeshNode(store, 3, {10, 10, 0});
        MeshNode(store, 4, {0, 10, 0});
        MeshElement(store, 5, type, {1, 2, 3, 4});
        state.Palettes.Element.Legend = false;
    }
    ElementPaletteState& Palette() { return state.Palettes.Element; }
    void Buttons(bool node, bool map, bool diag, bool value, bool mesh) {
        ElementPaletteState& p = Palette();
        p.Node = node;
        p.Ave = false;
        p.Map = map;
        p.Diag = diag;
        p.Value = value;
        p.Mesh = mesh;
    }
};

TEST(SurfacePicture, CentreValueModeShowsOneValueAndOneColour) {
    ShellFixture f;
    f.ShowElement(Sx, 16, 0, 16);
    f.Buttons(false, false, false, true, false); // "Node" up, "Value" down; "Map" up does not matter
    const float corner[] = {1, 2, 3, 6};
    for (int k = 1; k <= 4; ++k)
        f.R(5, k, Sx) = corner[k - 1];
    f.Draw();
    const auto faces = f.canvas.Of(CanvasCall::ValueFace);
    ASSERT_EQ(faces.size(), 1u);
    EXPECT_EQ(faces[0]->Values, std::vector<float>(4, 3.0f));
    EXPECT_EQ(faces[0]->Element, 5);
    EXPECT_EQ(faces[0]->Mode, 16);
    EXPECT_EQ(faces[0]->Max, 16);
    EXPECT_EQ(faces[0]->Min, 0);
    const auto texts = f.canvas.Of(CanvasCall::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->Str, "  3");
    EXPECT_EQ(texts[0]->Points[0], QPoint(400, 300));
}

TEST(SurfacePicture, CentreColourIsTheRulesColourOfTheCentreValue) {
    ShellFixture f;
    f.ShowElement(Sx, 16, 0, 16);
    f.Buttons(false, true, false, false, false);
    for (int k = 1; k <= 4; ++k)
        f.R(5, k, Sx) = float(k == 4 ? 6 : k); // mean 3
    // The real canvas on the fixture's bitmap.
    RasterTarget raster{f.bitmap, f.buffer, f.view};
    raster.MeshOnMaps = false;
    QPainter painter(&f.bitmap.Image());
    BitmapResultCanvas canvas(raster, painter, QFont());
    PictureContext pc(f.store, f.view, f.state, canvas, f.buffers, f.solid);
    f.store.Settings.ShownElementCount = f.store.Counters.NE;
    GrafikaWynikow(pc);
    painter.end();
    // 3 in 0..16 on 16 colours: level 6000 of 32000, entry 6000 / 2001 = 2.
    EXPECT_EQ(f.bitmap.Pixel(400, 300), qRgb(255, 0, 0));
    EXPECT_EQ(f.bitmap.Pixel(350, 250), qRgb(255, 0, 0));
}

TEST(SurfacePicture, CornerValuesRunTowardsTheElement) {
    ShellFixture f;
    f.ShowElement(Sx, 16, 0, 40);
    f.Buttons(true, false, false, true, false);
    for (int k = 1; k <= 4; ++k)
        f.R(5, k, Sx) = float(10 * k);
    f.Draw();
    // 15 pixels towards the centre; a text whose centre lies to its left
    // starts 30 pixels further left, one whose centre lies above it 8 higher.
    struct Want {
        QString text;
        QPoint at;
    };
    const Want want[] = {{"  10", {311, 381}}, {"  20", {459, 381}}, {"  30", {459, 211}}, {"  40", {311, 211}}};
    const auto texts = f.canvas.Of(CanvasCall::Text);
    ASSERT_EQ(texts.size(), 4u);
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(texts[k]->Str, want[k].text);
        EXPECT_EQ(texts[k]->Points[0], want[k].at) << k;
    }
    EXPECT_TRUE(f.canvas.Of(CanvasCall::ValueFace).empty()); // "Map" up
}

// A shell standing in the XZ plane: its normal (corners 1, 2, 3 turning
// right-handed) is -Y, so a raised corner moves down the screen.
TEST(SurfacePicture, RaisedDiagramAloneWithItsTipsInTheCache) {
    PictureFixture f;
    MeshNode(f.store, 1, {0, 0, 0});
    MeshNode(f.store, 2, {10, 0, 0});
    MeshNode(f.store, 3, {10, 0, 5});
    MeshNode(f.store, 4, {0, 0, 5});
    MeshElement(f.store, 5, QuShell, {1, 2, 3, 4});
    f.ShowElement(Sx, 16, 0, 100); // factor 1: a value v lifts v / 100 units
    ElementPaletteState& p = f.state.Palettes.Element;
    p.Legend = false;
    p.Node = true;
    p.Ave = false;
    p.Diag = true;
    p.Map = p.Value = p.Mesh = false;
    for (int k = 1; k <= 4; ++k)
        f.R(5, k, Sx) = float(10 * k);
    f.Draw();
    ASSERT_EQ(f.canvas.Calls.size(), 2u); // the depth cleared, then the one polygon
    const auto polys = f.canvas.Of(CanvasCall::Polygon);
    ASSERT_EQ(polys.size(), 1u);
    EXPECT_EQ(polys[0]->Fill, FillStyle::Solid);
    EXPECT_EQ(polys[0]->Brush, qRgb(0, 255, 255));
    const std::vector<QPoint> tips{{300, 402}, {500, 404}, {500, 406}, {300, 408}};
    EXPECT_EQ(polys[0]->Points, tips);
    ASSERT_EQ(f.buffers.Cache.Count(), 4);
    for (int k = 1; k <= 4; ++k) {
        const ResultPoint& r = f.buffers.Cache.Record(k);
        EXPECT_EQ(QPoint(r.X, r.Y), tips[size_t(k - 1)]);
        EXPECT_EQ(r.Value, float(10 * k));
        EXPECT_EQ(r.Node, k);
        EXPECT_EQ(r.Scheme, f.state.Scheme);
    }

    // "Mesh" down first outlines the element on the background.
    f.canvas.Calls.clear();
    p.Mesh = true;
    f.Draw();
    const auto both = f.canvas.Of(CanvasCall::Polygon);
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[0]->Brush, f.Colour(ColourSlot::Background));
    EXPECT_EQ(both[0]->Points, std::vector<QPoint>({{300, 400}, {500, 400}, {500, 400}, {300, 400}}));
}

TEST(SurfacePicture, CollinearCornersRaiseNoDiagram) {
    PictureFixture f;
    MeshNode(f.store, 1, {0, 0, 0});
    MeshNode(f.store, 2, {5, 0, 0});
    MeshNode(f.store, 3, {10, 0, 0});
    MeshNode(f.store, 4, {0, 5, 0});
    MeshElement(f.store, 5, QuShell, {1, 2, 3, 4});
    f.ShowElement(Sx, 16, 0, 100);
    ElementPaletteState& p = f.state.Palettes.Element;
    p.Legend = false;
    p.Node = p.Diag = true;
    p.Ave = p.Map = p.Value = p.Mesh = false;
    f.R(5, 1, Sx) = 50;
    f.Draw();
    EXPECT_TRUE(f.canvas.Of(CanvasCall::Polygon).empty());
    EXPECT_EQ(f.buffers.Cache.Count(), 0);
}

TEST(SurfacePicture, WhatEachModeDrawsOfAPlainOrUnmappedElement) {
    struct Case {
        const char* name;
        int type;
        bool nodeMode;
        int elementMode;
        bool diag;
        bool modelView;
        std::vector<CanvasCall::Kind> calls; // after the depth clear
    };
    using K = CanvasCall::Kind;
    const Case cases[] = {
        // The type lacks the component: nothing, not even the outline.
        {"no component", QuPsn, false, 16, true, false, {}},
        // A diagram chosen but "Diag" up: surfaces draw nothing.
        {"diagram, Diag up", QuShell, false, 0, false, false, {}},
        // Node mode without a node component: outline and centre dot ...
        {"node mode", QuShell, true, 16, false, false, {K::Polyline, K::Dot}},
        // ... without the dot in the model view.
        {"node mode, model view", QuShell, true, 16, false, true, {K::Polyline}},
    };
    for (const Case& c : cases) {
        ShellFixture f(c.type);
        f.ShowElement(12, c.elementMode, 0, 10);
        f.state.NodeMode = c.nodeMode;
        f.store.Counters.NodeComponent = 0;
        f.Buttons(true, true, c.diag, true, true);
        f.store.Settings.ModelView = c.modelView ? 1 : 0;
        f.Draw();
        std::vector<K> got;
        for (const CanvasCall& call : f.canvas.Calls)
            if (call.What != K::ClearDepth) got.push_back(call.What);
        EXPECT_EQ(got, c.calls) << c.name;
        if (c.name == std::string("node mode")) {
            const auto line = f.canvas.Of(K::Polyline);
            EXPECT_EQ(line[0]->Points,
                      std::vector<QPoint>({{300, 400}, {500, 400}, {500, 200}, {300, 200}, {300, 400}}));
            EXPECT_EQ(line[0]->Colour, f.Colour(ColourSlot::Mesh));
            const auto dot = f.canvas.Of(K::Dot);
            EXPECT_EQ(dot[0]->Points[0], QPoint(400, 300));
            EXPECT_EQ(dot[0]->Width, 1);
        }
    }
}

TEST(SurfacePicture, NodeMapWritesEachCornersValueBesideIt) {
    ShellFixture f;
    f.state.NodeMode = true;
    f.store.Counters.NodeComponent = 3; // Z
    f.state.NodeColourMode = 64;
    f.store.Counters.NodeMinimum = -1;
    f.store.Counters.NodeMaximum = 4;
    f.state.Palettes.Node.Value = true;
    for (int n = 1; n <= 4; ++n)
        f.store.Mesh(n).ShownResults[2] = float(n);
    f.Draw();
    const auto faces = f.canvas.Of(CanvasCall::ValueFace);
    ASSERT_EQ(faces.size(), 1u);
    EXPECT_EQ(faces[0]->Values, std::vector<float>({1, 2, 3, 4}));
    EXPECT_EQ(faces[0]->Mode, 64);
    EXPECT_EQ(faces[0]->Max, 4);
    EXPECT_EQ(faces[0]->Min, -1);
    const auto texts = f.canvas.Of(CanvasCall::Text);
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[1]->Str, "2");
    EXPECT_EQ(texts[1]->Points[0], QPoint(505, 400));
}

// An 8-node brick, element 9 over nodes 1..8.
struct BrickFixture : PictureFixture {
    BrickFixture() {
        const TPoint3D c[] = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {0, 0, 4}, {4, 0, 4}, {4, 4, 4}, {0, 4, 4}};
        for (int n = 1; n <= 8; ++n)
            MeshNode(store, n, c[n - 1]);
        MeshElement(store, 9, Brick, {1, 2, 3, 4, 5, 6, 7, 8});
        state.Palettes.Element.Legend = false;
    }
};

TEST(SolidPicture, SolidViewGetsTheValuesModeAndRangeMinimumFirst) {
    BrickFixture f;
    f.ShowElement(Sx, 16, -2, 9);
    ElementPaletteState& p = f.state.Palettes.Element;
    p.Node = true;
    p.Ave = false;
    for (int k = 1; k <= 8; ++k)
        f.R(9, k, Sx) = float(k);
    f.Draw();
    ASSERT_EQ(f.solid.Calls.size(), 1u);
    const RecordingSolidView::Call& c = f.solid.Calls[0];
    EXPECT_EQ(c.Element, 9);
    EXPECT_EQ(c.Values, std::vector<float>({1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(c.Mode, 16);
    EXPECT_EQ(c.Min, -2);
    EXPECT_EQ(c.Max, 9);
    EXPECT_FALSE(c.Pair);

    // Node results: the node values with the node map's mode and range.
    BrickFixture g;
    g.state.NodeMode = true;
    g.store.Counters.NodeComponent = 1;
    g.state.NodeColourMode = -256;
    g.store.Counters.NodeMinimum = 0;
    g.store.Counters.NodeMaximum = 0.5f;
    for (int n = 1; n <= 8; ++n)
        g.store.Mesh(n).ShownResults[0] = 0.05f * n;
    g.Draw();
    ASSERT_EQ(g.solid.Calls.size(), 1u);
    EXPECT_EQ(g.solid.Calls[0].Mode, -256);
    EXPECT_EQ(g.solid.Calls[0].Min, 0);
    EXPECT_EQ(g.solid.Calls[0].Max, 0.5f);
    ASSERT_EQ(g.solid.Calls[0].Values.size(), 8u);
    EXPECT_FLOAT_EQ(g.solid.Calls[0].Values[7], 0.4f);
}

TEST(SolidPicture, UnmappedSolidsAreOutlinedOrDrawnPlain) {
    struct Case {
        const char* name;
        int component;
        int mode;
        bool solidView;
        int outlines;
        int plainCalls;
    };
    const Case cases[] = {
        {"diagram mode", Sx, 0, false, 1, 0},
        {"diagram mode, solid view", Sx, 0, true, 0, 1},
        {"map without the component", 14, 16, false, 0, 0},
        {"map without the component, solid view", 14, 16, true, 0, 1},
    };
    for (const Case& c : cases) {
        BrickFixture f;
        f.ShowElement(c.component, c.mode, 0, 1);
        f.pc.Switches.SolidView = c.solidView;
        if (c.solidView) f.store.Mesh(9).DrawOrder = 9;
        f.Draw();
        EXPECT_EQ(int(f.canvas.Of(CanvasCall::MeshOutline).size()), c.outlines) << c.name;
        EXPECT_EQ(int(f.solid.Calls.size()), c.plainCalls) << c.name;
        for (const auto& call : f.solid.Calls)
            EXPECT_TRUE(call.Values.empty()) << c.name;
    }
}

} // namespace

namespace {

// The brush and pen of plain elements reach the solid view: bars shaded from
// (p, p, 0) with the line colour, shells from (0, p, p) with the mesh colour,
// solids from (p, 0, p) with the pen the drawing state names. The element
// halfway between the nearest and farthest depth has p = 100 + 24.
TEST(SolidPicture, PlainElementsReachTheSolidViewWithTheirBrushAndPen) {
    struct Case {
        const char* name;
        int family;      // 2 bar, 3 shell, 4 solid
        bool nodeMode;   // else element mode with a diagram
        bool widok3D;    // "Widok 3D" down
        bool modelView;
        ColourSlot pen;  // or Background for (p, 0, p)
    };
    const Case cases[] = {
        {"bar", 2, true, true, false, ColourSlot::Lines},
        {"shell", 3, true, true, false, ColourSlot::Mesh},
        {"solid, node results", 4, true, true, false, ColourSlot::Solids},
        {"solid, node results, Widok 3D up", 4, true, false, false, ColourSlot::Background},
        {"solid, diagram", 4, false, true, false, ColourSlot::Surfaces},
        {"solid, diagram, model view", 4, false, true, true, ColourSlot::Background},
        {"solid, diagram, Widok 3D up", 4, false, false, false, ColourSlot::Background},
    };
    const int p = 124;
    for (const Case& c : cases) {
        PictureFixture f;
        int element = 0;
        if (c.family == 2) {
            MeshNode(f.store, 1, {0, 0, 0});
            MeshNode(f.store, 2, {4, 0, 0});
            MeshNode(f.store, 3, {0, 1, 0});
            element = MeshElement(f.store, 4, 2, {1, 2, 3});
        } else if (c.family == 3) {
            for (int n = 1; n <= 4; ++n) MeshNode(f.store, n, {float(n == 2 || n == 3), float(n >= 3), 0});
            element = MeshElement(f.store, 5, QuShell, {1, 2, 3, 4});
        } else {
            const TPoint3D b[] = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {0, 0, 4}, {4, 0, 4}, {4, 4, 4}, {0, 4, 4}};
            for (int n = 1; n <= 8; ++n) MeshNode(f.store, n, b[n - 1]);
            element = MeshElement(f.store, 9, Brick, {1, 2, 3, 4, 5, 6, 7, 8});
        }
        f.state.Palettes.Element.Legend = false;
        if (c.nodeMode) {
            f.state.NodeMode = true;
            f.store.Counters.NodeComponent = 0;
        } else {
            f.ShowElement(Sx, 0, 0, 1);
        }
        f.pc.Switches.SolidView = true;
        f.pc.Switches.Widok3D = c.widok3D;
        f.store.Settings.ModelView = c.modelView;
        f.store.Counters.DepthNear = 0;
        f.store.Counters.DepthFar = 10;
        f.store.Mesh(element).EyeDistance = 5;
        f.store.Mesh(element).DrawOrder = element;
        f.Draw();
        ASSERT_FALSE(f.solid.Calls.empty()) << c.name;
        const SolidPlainColours got = f.solid.Calls[0].Plain;
        EXPECT_TRUE(f.solid.Calls[0].Values.empty()) << c.name;
        const QRgb brush = c.family == 2 ? qRgb(p, p, 0) : c.family == 3 ? qRgb(0, p, p) : qRgb(p, 0, p);
        EXPECT_EQ(got.Brush, brush) << c.name;
        EXPECT_EQ(got.Pen, c.pen == ColourSlot::Background ? qRgb(p, 0, p) : f.Colour(c.pen)) << c.name;
    }
}

} // namespace
