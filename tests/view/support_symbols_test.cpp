#include <gtest/gtest.h>

#include <cmath>

#include "core/neighbours.h"
#include "core/quiet_services.h"
#include "mesh_fixture.h"
#include "model_fixture.h"
#include "view/support_symbols.h"

using namespace kelta;
using namespace kelta::test;

namespace {

int AddSupport(ModelStore& s, uint8_t kind, const QString& name, std::initializer_list<QString> cells) {
    const int n = ++s.Register.Count;
    RegisterEntry& e = s.Register.Entry(n);
    e.Group = 4;
    e.Kind = kind;
    e.Cells[0] = name;
    int k = 1;
    for (const QString& c : cells)
        e.Cells[size_t(k++)] = c;
    return n;
}

const QString Y = QStringLiteral("Yes"), N = QStringLiteral("No");

using F = SupportFigure;

TEST(SupportSymbols, TwoDimensionalSymbolsByOrientation) {
    struct Case {
        bool x, y, fiz;
        int o;
        std::vector<SupportFigure> figures;
    };
    const int x = 100, yy = 100;
    const Case cases[] = {
        // A hinge support stands below the node with code 0, left of it with 1.
        {true, true, false, 0, {{F::Triangle, {{x, yy}, {x - 8, yy + 20}, {x + 8, yy + 20}}}}},
        {true, true, false, 1, {{F::Triangle, {{x, yy}, {x - 20, yy - 8}, {x - 20, yy + 8}}}}},
        {true, true, false, 5, {}}, // no triangle for code 5
        // A roller free in X rolls on a line below the triangle; with code 1 it has no symbol.
        {false,
         true,
         false,
         0,
         {{F::Triangle, {{x, yy}, {x - 8, yy + 20}, {x + 8, yy + 20}}},
          {F::Line, {{x - 11, yy + 26}, {x + 11, yy + 26}}}}},
        {false, true, false, 1, {}},
        {true,
         false,
         false,
         3,
         {{F::Triangle, {{x, yy}, {x + 20, yy - 8}, {x + 20, yy + 8}}},
          {F::Line, {{x + 26, yy - 11}, {x + 26, yy + 11}}}}},
        // A fixed end with code 0 has its wall on the left of the node.
        {true,
         true,
         true,
         0,
         {{F::Rectangle, {{x - 4, yy - 10}, {x, yy + 10}}},
          {F::Line, {{x - 4, yy + 8}, {x - 10, yy + 5}}},
          {F::Line, {{x - 4, yy}, {x - 10, yy - 3}}},
          {F::Line, {{x - 4, yy - 8}, {x - 10, yy - 11}}}}},
        {true,
         true,
         true,
         3,
         {{F::Rectangle, {{x - 10, yy}, {x + 10, yy + 4}}},
          {F::Line, {{x + 8, yy + 4}, {x + 5, yy + 10}}},
          {F::Line, {{x, yy + 4}, {x - 3, yy + 10}}},
          {F::Line, {{x - 8, yy + 4}, {x - 11, yy + 10}}}}},
        // Sliding fixed ends: a guide line 8 pixels off the node, hatches beyond.
        {true,
         false,
         true,
         2,
         {{F::Rectangle, {{x, yy - 10}, {x + 4, yy + 10}}},
          {F::Line, {{x + 8, yy + 10}, {x + 8, yy - 10}}},
          {F::Line, {{x + 8, yy + 8}, {x + 14, yy + 5}}},
          {F::Line, {{x + 8, yy}, {x + 14, yy - 3}}},
          {F::Line, {{x + 8, yy - 8}, {x + 14, yy - 11}}}}},
        {true, false, true, 1, {}},
        {false,
         true,
         true,
         1,
         {{F::Rectangle, {{x - 10, yy - 4}, {x + 10, yy}}},
          {F::Line, {{x - 10, yy - 8}, {x + 10, yy - 8}}},
          {F::Line, {{x + 8, yy - 8}, {x + 5, yy - 14}}},
          {F::Line, {{x, yy - 8}, {x - 3, yy - 14}}},
          {F::Line, {{x - 8, yy - 8}, {x - 11, yy - 14}}}}},
        // A rotation restraint: a thin wedge.
        {false, false, true, 1, {{F::Triangle, {{x, yy}, {x + 40, yy}, {x + 40, yy + 5}}}}},
        {false, false, false, 0, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Support2DSymbol(c.x, c.y, c.fiz, c.o, x, yy), c.figures)
            << c.x << c.y << c.fiz << " code " << c.o;
}

TEST(SupportSymbols, LabelTexts) {
    ModelStore s;
    s.Options.DigitsPrecision = 3;
    const int fixed = AddSupport(s, 1, "S1", {Y, Y, N, N, N, Y});
    EXPECT_EQ(FixedSupportLabel(s.Register.Entry(fixed), false), "S1(x,y,fz");
    EXPECT_EQ(FixedSupportLabel(s.Register.Entry(fixed), true), "S1(x,y,fz");
    const int fixed3 = AddSupport(s, 1, "S2", {N, Y, Y, Y, N, N});
    EXPECT_EQ(FixedSupportLabel(s.Register.Entry(fixed3), false), "S2(,y");
    EXPECT_EQ(FixedSupportLabel(s.Register.Entry(fixed3), true), "S2(,y,z,fx");
    const int spring = AddSupport(s, 3, "K", {"0", "-1", "0", N, "2000"});
    // The stiffness is taken whole at a point, per length along a line and
    // per area over a surface (the mesh's springs: cell 5 times 1, times
    // half a bar's length, times a node's tributary area).
    const std::pair<uint8_t, const char*> springs[] = {
        {KindPoint, "K= 2000 kN/m"}, {KindLine, "K= 2000 kN/m2"}, {KindSurface, "K= 2000 kN/m3"}};
    for (const auto& [kind, text] : springs)
        EXPECT_EQ(SpringSupportLabel(s, s.Register.Entry(spring), kind), text);
    const int disp = AddSupport(s, 4, "U", {"0,03", "0,04", "0", N});
    EXPECT_EQ(DisplacementSupportLabel(s, s.Register.Entry(disp)), "U=0,050 m");
    // Along one axis the sign stays: a settlement is no lift.
    EXPECT_EQ(DisplacementSupportLabel(s, s.Register.Entry(AddSupport(s, 4, "d2", {"0", "0", "-0,1", N}))),
              "d2=-0,100 m");
    EXPECT_EQ(DisplacementSupportLabel(s, s.Register.Entry(AddSupport(s, 4, "d3", {"0", "-0,02", "0", N}))),
              "d3=-0,020 m");
    EXPECT_EQ(DisplacementSupportLabel(s, s.Register.Entry(AddSupport(s, 4, "d4", {"0,004", "0", "0", Y}))),
              "d4=0,004 m");
    s.Units.ForceUnit = 0;
    s.Units.LengthUnit = 0;
    EXPECT_EQ(SpringSupportLabel(s, s.Register.Entry(spring), KindSurface), "K= 2000 N/mm3");
    EXPECT_EQ(SpringSupportLabel(s, s.Register.Entry(spring), KindPoint), "K= 2000 N/mm");
}

// 200 x 200 pixels at 10 pixels a unit: model (0, 0) shows at (50, 150).
struct SupportsFixture : ::testing::Test, SceneFixture {
    SupportsFixture() : SceneFixture(200, 200, {0, 0, 0}, {10, 10, 0}, 10) {}
    void Symbols(bool values = true, int typ = 0) {
        written.clear();
        Draw([&](SceneCanvas& c) { NumerowanieWarunkowBrzegowych(c, typ, 1, store.Header.N, values); });
    }
    int Supports() const { return Count(Colour(ColourSlot::Supports)); }
};

// Two entries on one point label one and two font heights down and right;
// a hinge with an unknown code draws no triangle but its label.
TEST_F(SupportsFixture, LabelsStepDownTheObject) {
    const int p = AddPoint(store, {5, 5, 0});
    const int a = AddSupport(store, 1, "A", {Y, Y, N, N, N, N, "5"});
    const int b = AddSupport(store, 5, "B", {});
    const int c = AddSupport(store, 1, "C", {N, N, N, N, N, Y, "0"});
    for (int e : {a, b, c})
        store.Obj(p).Registers.Include(e - 1);
    Symbols();
    int h = 0;
    Draw([&](SceneCanvas& cv) { h = cv.LabelHeight(); });
    const QRgb supports = Colour(ColourSlot::Supports);
    EXPECT_EQ(written, (std::vector<WrittenText>{{100 + h, 100 + h, "A(x,y)", supports},
                                                 {103, 102, "B", supports},
                                                 {100 + 3 * h, 100 + 3 * h, "C(,fz)", supports}}));
    // Only C's wedge was drawn: above the node.
    EXPECT_EQ(bitmap.Pixel(101, 80), supports);
    EXPECT_NE(bitmap.Pixel(100, 115), supports);
    // Without "Wartości" no label; with Typ 5 only kind 4.5 (a label alone).
    bitmap.Resize(200, 200, 0xFFFFFFFFu);
    Symbols(false);
    EXPECT_TRUE(written.empty());
    bitmap.Resize(200, 200, 0xFFFFFFFFu);
    Symbols(true, 5);
    EXPECT_EQ(written.size(), 1u);
    EXPECT_EQ(Supports() > 0, true); // the label's text
    EXPECT_NE(bitmap.Pixel(101, 80), supports);
}

// With the results of a 2D model shown, its support entries stay in the
// register but are left out of the drawing; a label of another kind keeps
// its first place.
TEST_F(SupportsFixture, SupportEntriesHiddenWhileResultsOfA2DModelAreShown) {
    const int p = AddPoint(store, {5, 5, 0});
    const int a = AddSupport(store, 1, "A", {Y, Y, N, N, N, N, "0"});
    const int b = AddSupport(store, 5, "B", {});
    store.Obj(p).Registers.Include(a - 1);
    store.Obj(p).Registers.Include(b - 1);
    const QRgb supports = Colour(ColourSlot::Supports);
    store.ResultsLoaded = 1;
    store.SupportEntriesHidden = 1;
    Symbols();
    EXPECT_EQ(written, (std::vector<WrittenText>{{103, 102, "B", supports}}));
    EXPECT_NE(bitmap.Pixel(100, 115), supports); // no triangle
    EXPECT_EQ(store.Register.Count, 2);
    // A stale flag without results hides nothing.
    store.ResultsLoaded = 0;
    bitmap.Resize(200, 200, 0xFFFFFFFFu);
    Symbols();
    EXPECT_EQ(written.size(), 2u);
    EXPECT_EQ(bitmap.Pixel(100, 115), supports);
}

// A spring whose vector projects to 300 pixels has its circle and label 150
// pixels from the point, while the arrow spans the whole vector.
TEST_F(SupportsFixture, LongSpringKeepsItsCircleNearThePoint) {
    store.Header.Scale = 100; // 30 units... the vector of 3 units is 300 pixels
    const int p = AddPoint(store, {5, 5, 0});
    const int k = AddSupport(store, 3, "K", {"3", "0", "0", Y, "10"});
    store.Obj(p).Registers.Include(k - 1);
    bitmap.Resize(400, 200, 0xFFFFFFFFu);
    Symbols();
    ASSERT_EQ(written.size(), 1u);
    // The far end pulled to 150 pixels right of the point: the label at that
    // end, beside the spring's line, which runs on to the whole vector.
    int h = 0, w = 0;
    Draw([&](SceneCanvas& c) {
        h = c.TextHeight();
        w = c.TextWidth(written[0].Text);
    });
    EXPECT_NEAR(written[0].X + w / 2.0, 100 + 150, w / 2.0 + 4);
    EXPECT_TRUE(written[0].Y > 100 || written[0].Y + h <= 100) << written[0].Y;
    // On a drawing whose side it would run past, it is moved in, whole,
    // clear of the line.
    bitmap.Resize(200, 200, 0xFFFFFFFFu);
    Symbols();
    ASSERT_EQ(written.size(), 1u);
    EXPECT_LE(written[0].X + w, 200);
    EXPECT_GT(written[0].X, 100);
    EXPECT_TRUE(written[0].Y > 100 || written[0].Y + h <= 100) << written[0].Y;
}

// A 3D model draws one block for every combination of translations: a cube
// where the rotation about Z is restrained, a pyramid otherwise; with the
// solid view on, patches with depth in their colours.
TEST_F(SupportsFixture, BlocksInThreeDimensions) {
    store.Units.Model3D = 1;
    const int p = AddPoint(store, {5, 5, 0});
    const int cube = AddSupport(store, 1, "C", {Y, N, Y, Y, Y, Y});
    store.Obj(p).Registers.Include(cube - 1);
    Symbols(false);
    const QRgb supports = Colour(ColourSlot::Supports);
    EXPECT_EQ(bitmap.Pixel(90, 90), supports); // the 24-pixel square
    store.Register.Entry(cube).Cells[6] = N;
    bitmap.Resize(200, 200, 0xFFFFFFFFu);
    Symbols(false);
    EXPECT_NE(bitmap.Pixel(90, 90), supports);
    EXPECT_EQ(bitmap.Pixel(100, 115), supports); // the triangle below the point
    store.DepthOrderRefresh = 1;
    store.Header.ExtentMax = {10, 10, 10};
    bitmap.Resize(200, 200, 0xFFFFFFFFu);
    Symbols(false);
    EXPECT_GT(Count(qRgb(160, 150, 180)) + Count(qRgb(160, 150, 120)) + Count(supports), 0);
}

// Mesh strokes: one per restrained direction, of the same pixel length at
// every zoom, a square at a translation's end and a dot at a rotation's.
TEST_F(SupportsFixture, MeshStrokesKeepTheirLengthOnTheScreen) {
    MeshNode(store, 1, {5, 5, 0});
    const int s = AddSupport(store, 1, "S", {Y, N, N, N, N, Y});
    store.Mesh(1).NodeRegisters.Include(s - 1);
    store.Counters.SupportFilter = SetofByte{0};
    store.Header.FittedScale = 10;
    const QRgb supports = Colour(ColourSlot::Supports);
    for (float scale : {10.0f, 20.0f}) {
        store.Header.Scale = scale;
        bitmap.Resize(200, 200, 0xFFFFFFFFu);
        Draw([&](SceneCanvas& c) { WarBrzegPokaz(c, 1, 1); });
        // L = f.g/k with g = 0.03 x 14.14: on the screen f.g = 4.2 pixels.
        EXPECT_EQ(bitmap.Pixel(100 + 4, 100 - 5), supports) << scale; // the square's edge
        EXPECT_EQ(bitmap.Pixel(100 + 4 + 4, 100), supports) << scale;
        EXPECT_EQ(bitmap.Pixel(100, 100), supports) << scale; // the rotation about Z: a dot
    }
    // Only the filtered direction, and with results the node's own set.
    store.Counters.SupportFilter = SetofByte{2};
    bitmap.Resize(200, 200, 0xFFFFFFFFu);
    Draw([&](SceneCanvas& c) { WarBrzegPokaz(c, 1, 1); });
    EXPECT_EQ(Supports(), 0);
    store.ResultsLoaded = 1;
    store.Mesh(1).NodeRegisters = SetofByte{2};
    Draw([&](SceneCanvas& c) { WarBrzegPokaz(c, 1, 1); });
    EXPECT_GT(Supports(), 0);
}

TEST(Support2DWindow, PlacementAtTheWindowsEdges) {
    const QSize window(100, 80), client(800, 600);
    const QPoint area(10, 40);
    EXPECT_EQ(Support2DPosition({200, 200}, area, window, client), QPoint(234, 260));
    // Beyond the right edge it moves to the left of the object.
    EXPECT_EQ(Support2DPosition({700, 200}, area, window, client), QPoint(734 - 108, 260));
    EXPECT_EQ(Support2DPosition({656, 200}, area, window, client), QPoint(690, 260)); // just fits
    EXPECT_EQ(Support2DPosition({657, 200}, area, window, client), QPoint(691 - 108, 260));
    // Beyond the bottom edge it moves up.
    EXPECT_EQ(Support2DPosition({200, 500}, area, window, client), QPoint(234, 560 - 84));
    EXPECT_EQ(Support2DPosition({200, 450}, area, window, client), QPoint(234, 510));
}

struct Support2DFake : QuietEntryWindows {
    int tag = 0;
    QPoint placed{-1, -1};
    std::vector<std::pair<QString, bool>> buttons;
    QStringList log;
    int Support2DTag() const override { return tag; }
    void SetSupport2DTag(int t) override { tag = t; }
    QSize Support2DSize() const override { return {100, 80}; }
    void PlaceSupport2D(const QPoint& p) override { placed = p; }
    void EnableSupport2DButton(const QString& n, bool on) override { buttons.emplace_back(n, on); }
    void ResetSupport2DCounters(int b) override { log << QStringLiteral("reset %1").arg(b); }
    void Support2DBitBtn10Click() override { log << QStringLiteral("supports %1").arg(tag); }
    void Support2DBitBtn11Click() override { log << QStringLiteral("hinges %1").arg(tag); }
    void Support2DBitBtn12Click() override { log << QStringLiteral("loads %1").arg(tag); }
};

TEST(Support2DWindow, PlacedBesideTheObjectWithItsButtons) {
    ModelStore s;
    ViewState view(s);
    s.Header.ExtentMax = {10, 10, 0};
    s.Header.Scale = 10;
    view.SetSize(200, 200);
    s.Settings.VisibleGroups.Include(0);
    const int a = AddPoint(s, {5, 5, 0}), b = AddPoint(s, {6, 5, 0});
    const int line = AddLine(s, {a, b});
    Support2DFake entry;
    entry.tag = a;
    PodporyPrzegubySily2D(s, view, entry, {0, 30}, {800, 600});
    EXPECT_EQ(entry.placed, QPoint(124, 150));
    EXPECT_EQ(entry.log, QStringList{"reset 0"});
    const auto pointButtons = entry.buttons;
    EXPECT_EQ(pointButtons.size(), 7u);
    EXPECT_EQ(pointButtons.back(), (std::pair<QString, bool>{"BitBtn13", false}));
    entry.buttons.clear();
    entry.tag = line;
    PodporyPrzegubySily2D(s, view, entry, {0, 30}, {800, 600});
    EXPECT_EQ(entry.buttons, Support2DButtonStates(KindLine));
    EXPECT_TRUE(Support2DButtonStates(KindDeleted).empty());
    // No object: the window stays where it is.
    entry.placed = {-1, -1};
    entry.tag = 0;
    PodporyPrzegubySily2D(s, view, entry, {0, 30}, {800, 600});
    EXPECT_EQ(entry.placed, QPoint(-1, -1));
    // The popup's delete commands go through the window's buttons.
    entry.log.clear();
    Podpory2Click(entry, 4);
    Obciazenia3Click(entry, 5);
    Przegub2Click(entry, 6);
    EXPECT_EQ(entry.log, (QStringList{"supports 4", "loads 5", "hinges 6"}));
}

} // namespace
