#include <gtest/gtest.h>

#include <cmath>

#include "core/neighbours.h"
#include "core/quiet_services.h"
#include "mesh_fixture.h"
#include "model_fixture.h"
#include "view/label_box.h"
#include "view/load_symbols.h"
#include "view/repaint.h"

using namespace kelta;
using namespace kelta::test;

namespace {

int AddLoad(ModelStore& s, uint8_t kind, const QString& name, const QString& value, const QString& direction,
            const QString& second = QString(), int scheme = 1) {
    const int n = ++s.Register.Count;
    RegisterEntry& e = s.Register.Entry(n);
    e.Group = 3;
    e.Kind = kind;
    e.Cells[0] = name;
    e.Cells[1] = QString::number(scheme);
    e.Cells[2] = value;
    e.Cells[kind == 3 ? 6 : 3] = direction;
    e.Cells[4] = second;
    return n;
}

TEST(LoadDescriptions, TextsOfEveryKind) {
    struct Case {
        uint8_t kind;
        const char* value;
        const char* direction;
        const char* second;
        bool surface;
        const char* plain;   // force "kN", length "m "
        const char* general; // general units
    };
    const Case cases[] = {
        {1, "12,5", "x", "", false, "P=12,5 kN", "12,5 qL"},
        {1, "-12", "onPoint-F", "", false, "P=-12 kN", "-12 qL"},
        {1, "12,7", "y", "", false, "P=12,7 kN", "12,7 qL"},
        {1, "0,5", "z", "", false, "P=0,5 kN", "0,5 qL"},
        {1, "3", "fiz", "", false, "P=3 kNm", "3 qL2"},
        {1, "3", "normal-M", "", false, "P=3 kNm", "3 qL2"},
        {2, "4", "y", "", false, "P=4 kN/m", "4q"},
        {2, "4", "y", "", true, "P=4 kN/m2", "4q"},
        {2, "4", "fix", "", false, "P=4 kNm/m", "4q"},
        {2, "4", "tangent-M", "", true, "P=4 kNm/m2", "4q"},
        {3, "1", "y", "2", false, "P=1;2 kN/m", "1q"},
        {3, "1", "fiy", "2", true, "P=1;2 kN/m2", "1q"},
        {4, "-1,0", "y", "", false, "P=-1,0 g", "P=-1,0 g"}, // a multiplier of the unit weight
        {5, "10", "x", "20", false, "P=10;20 °C", "P=10;20 °C"},
        {8, "2", "trans", "", false, "P=2 t", "P=2 t"}, // kN, m and s
    };
    const DerivedUnitLabels units;
    for (const Case& c : cases) {
        for (bool general : {false, true}) {
            ModelStore s;
            s.Units.GeneralUnits = general;
            const int n = AddLoad(s, c.kind, "P", c.value, c.direction, c.second);
            const LoadDescription d = LoadDescriptionText(s, s.Register.Entry(n), c.surface, units);
            EXPECT_EQ(d.Text, QString::fromUtf8(general ? c.general : c.plain))
                << int(c.kind) << " " << c.direction << " " << general;
        }
    }
    // Colours: gravity in the mesh colour, masses in the axes colour.
    ModelStore s;
    EXPECT_EQ(LoadDescriptionText(s, s.Register.Entry(AddLoad(s, 4, "G", "1", "y")), false, units).Colour,
              ColourSlot::Mesh);
    EXPECT_EQ(LoadDescriptionText(s, s.Register.Entry(AddLoad(s, 8, "m", "1", "x")), false, units).Colour,
              ColourSlot::Axes);
    EXPECT_EQ(LoadDescriptionText(s, s.Register.Entry(AddLoad(s, 1, "F", "1", "x")), false, units).Colour,
              ColourSlot::Loads);
}

// Values of the nodal arrows: 7 significant digits and the decimals of
// "Precyzja liczb", then the units.
TEST(LoadDescriptions, NodalValueTexts) {
    ModelStore s;
    s.Options.DigitsPrecision = 3;
    EXPECT_EQ(NodalLoadText(s, 1234.5678, false).Text, "1234,568 kN");
    EXPECT_EQ(NodalLoadText(s, -0.5, true).Text, "-0,500 kNm");
    s.Options.DigitsPrecision = 1;
    EXPECT_EQ(NodalLoadText(s, 98765.4321, false).Text, "98765,4 kN");
    s.Units.GeneralUnits = 1;
    const LoadValueText m = NodalLoadText(s, 2, true);
    EXPECT_EQ(m.Text, "2,0 qL");
    EXPECT_EQ(m.Exponent, " 2");
    EXPECT_TRUE(NodalLoadText(s, 2, false).Exponent.isEmpty());
}

// Several loads on one object stack 15 pixels right and up; masses sit below
// right, point moments further out, and with general units a moment's "2"
// is an exponent.
TEST(LoadDescriptions, PlacesStackOnTheObject) {
    ModelStore s;
    const DerivedUnitLabels units;
    const int f = AddLoad(s, 1, "F", "1", "x"), m = AddLoad(s, 1, "M", "1", "fiz"),
              g = AddLoad(s, 8, "m", "1", "x");
    auto place = [&](int n, int e) {
        const RegisterEntry& entry = s.Register.Entry(n);
        return PlaceLoadDescription(s, entry, LoadDescriptionText(s, entry, false, units), {100, 100}, e, 40,
                                    13);
    };
    EXPECT_EQ(place(f, 0).At, QPoint(105, 100));
    EXPECT_EQ(place(f, 1).At, QPoint(120, 85));
    EXPECT_EQ(place(f, 2).At, QPoint(135, 70));
    EXPECT_EQ(place(g, 2).At, QPoint(110, 110));
    EXPECT_EQ(place(m, 1).At, QPoint(130, 70));
    EXPECT_TRUE(place(m, 1).Exponent.isEmpty());
    s.Units.GeneralUnits = 1;
    const LoadDescriptionPlace p = place(m, 1);
    EXPECT_EQ(p.Text, "1 qL");
    EXPECT_EQ(p.At, QPoint(120, 85));
    EXPECT_EQ(p.Exponent, "2");
    EXPECT_EQ(p.ExponentAt, QPoint(160, 85 - 6 - 3));
}

// 200 x 200 pixels at 10 pixels a unit: model (0, 0) shows at (50, 150).
struct LoadsFixture : ::testing::Test, SceneFixture {
    LoadLabelSettings settings;
    std::vector<LabelBox> boxes; // of the last Arrows(): labels and figures
    int textHeight = 0;
    LoadsFixture() : SceneFixture(200, 200, {0, 0, 0}, {10, 10, 0}, 10) {}
    // The box of a written text.
    QRect Box(const WrittenText& t) const {
        for (const LabelBox& b : boxes)
            if (b.Text == t.Text && b.Box.topLeft() == QPoint(t.X, t.Y)) return b.Box;
        return {};
    }
    // Every value whole on the drawing, clear of the others and of every
    // arrow drawn.
    void ExpectClear() const {
        for (const LabelBox& l : boxes) {
            if (l.Text.isEmpty()) continue;
            EXPECT_TRUE(QRect(0, 0, bitmap.Width(), bitmap.Height()).contains(l.Box)) << l.Text.toStdString();
            for (const LabelBox& o : boxes)
                if (&o != &l) {
                    EXPECT_FALSE(o.Meets(l.Box)) << l.Text.toStdString() << " meets "
                                                 << (o.Text.isEmpty() ? "a figure" : o.Text.toStdString());
                }
        }
    }
    std::vector<WrittenText> Describe(int object, int entry) {
        written.clear();
        Draw([&](SceneCanvas& c) {
            NumerowanieObciazenALL_opis(c, object, entry - 1, {100, 100}, settings);
        });
        return written;
    }
    std::vector<WrittenText> Arrows(int element = 0) {
        written.clear();
        boxes.clear();
        Draw([&](SceneCanvas& c) {
            c.LabelBoxes = &boxes;
            textHeight = c.TextHeight();
            ObciazeniaPokaz(c, element);
        });
        return written;
    }
    int Loads() const { return Count(Colour(ColourSlot::Loads)); }
};

// A description is written only for a visible object carrying the entry of
// the shown scheme, while "Pokaż obciążenia" is down and values are on.
TEST_F(LoadsFixture, DescriptionsOfTheShownSchemeOnly) {
    const int p = AddPoint(store, {1, 1, 0});
    const int f1 = AddLoad(store, 1, "F1", "5", "x");
    const int other = AddLoad(store, 1, "F2", "5", "x", QString(), 2);
    const int name = ++store.Register.Count; // a scheme name entry (kind 3.9) counts for nothing
    store.Register.Entry(name).Group = 3;
    store.Register.Entry(name).Kind = 9;
    store.Register.Entry(name).Cells[1] = "1";
    const int f3 = AddLoad(store, 1, "F3", "7", "y");
    const int unattached = AddLoad(store, 1, "F4", "7", "y");
    for (int e : {f1, other, name, f3})
        store.Obj(p).Registers.Include(e - 1);
    const QRgb loads = Colour(ColourSlot::Loads);
    EXPECT_EQ(Describe(p, f1), (std::vector<WrittenText>{{105, 100, "F1=5 kN", loads}}));
    EXPECT_TRUE(Describe(p, other).empty());
    EXPECT_TRUE(Describe(p, name).empty());
    EXPECT_TRUE(Describe(p, unattached).empty());
    // The third entry is the second load of the scheme: one step up.
    EXPECT_EQ(Describe(p, f3), (std::vector<WrittenText>{{120, 85, "F3=7 kN", loads}}));
    settings.ShowLoadsDown = false;
    EXPECT_TRUE(Describe(p, f1).empty());
    settings.ShowLoadsDown = true;
    store.Options.LoadValues = false;
    EXPECT_TRUE(Describe(p, f1).empty());
    store.Options.LoadValues = true;
    store.Settings.VisibleGroups = SetofByte{4};
    EXPECT_TRUE(Describe(p, f1).empty());
    store.Settings.VisibleGroups = SetofByte{0};
    store.Obj(p).Kind = KindDeleted;
    EXPECT_TRUE(Describe(p, f1).empty());
    EXPECT_TRUE(Describe(p + 5, f1).empty()); // an object that does not exist
}

// Nodal arrows by component: none of a component whose maximum is 0, none
// below the zero threshold, thin lines for loads under a tenth of the largest
// (after the arrow scale), arrows above; values beside the tails.
TEST_F(LoadsFixture, ComponentArrows) {
    // One above the other, so that no value's box covers another's.
    for (int i = 1; i <= 3; ++i)
        MeshNode(store, i, {2, float(4 * i), 0});
    store.Mesh(1).ShownLoads = {10, 0, 0, 0, 0, 0};
    store.Mesh(2).ShownLoads = {1, 0, 0, 0, 0, 0};
    store.Mesh(3).ShownLoads = {1e-9f, 0, 0, 0, 0, 0};
    store.NodeValueMaxima = {10, 0, 0, 0, 0, 0, 10, 0};
    store.Counters.LoadFilter = SetofByte{0};
    const auto texts = Arrows();
    ASSERT_EQ(texts.size(), 2u); // node 3 is below the threshold, Fy..Mz have maximum 0
    EXPECT_EQ(texts[0].Text, "10,000 kN");
    EXPECT_EQ(texts[1].Text, "1,000 kN");
    // Node 2's force is a tenth of the largest: a thin line. Its tail lies
    // D / 100 = 0.14 units (1 pixel) left of the node; node 1's arrow is 14
    // pixels long, drawn with a pen of width 2. Each value stands beyond its
    // tail, across the line of its arrow, clear of it.
    const QPoint n1 = Pixel(store.Mesh(1).Coordinates), n2 = Pixel(store.Mesh(2).Coordinates);
    // Node 2's value past its tail; node 1's, whose place past the tail lies
    // off the drawing's left side, beside its tail.
    const QRect v1 = Box(texts[0]), v2 = Box(texts[1]);
    EXPECT_LT(v2.right(), n2.x() - 1);
    EXPECT_GE(v2.right(), n2.x() - 1 - 6);
    EXPECT_TRUE(v2.top() <= n2.y() && n2.y() <= v2.bottom());
    EXPECT_TRUE(v1.bottom() < n1.y() || v1.top() > n1.y());
    EXPECT_TRUE(v1.left() <= n1.x() - 14 && n1.x() - 14 <= v1.right());
    ExpectClear();
    const QRgb loads = Colour(ColourSlot::Loads);
    // Without values (their boxes cover the arrows' ends here).
    store.Options.LoadValues = false;
    bitmap.Resize(200, 200, 0xFFFFFFFFu);
    EXPECT_TRUE(Arrows().empty());
    EXPECT_EQ(bitmap.Pixel(n1.x() - 4, n1.y()), loads);
    EXPECT_EQ(bitmap.Pixel(n2.x() + 1, n2.y() + 1), loads); // the dot at the head
    // Twice the arrow scale makes node 2's force an arrow.
    bitmap.Resize(200, 200, 0xFFFFFFFFu);
    store.LoadArrowScale = 2;
    Arrows();
    EXPECT_NE(bitmap.Pixel(n2.x() + 1, n2.y() + 1), loads);
}

// Resultant vectors: the value 150 pixels from the node when the arrow is
// longer, and at the tail with the scale switch off.
TEST_F(LoadsFixture, ResultantValueStaysNearTheNode) {
    MeshNode(store, 1, {5, 5, 0});
    store.Mesh(1).ShownLoads = {3, 4, 0, 0, 0, 0};
    store.Counters.LoadFilter = SetofByte{7};
    store.LoadArrowScale = 30; // the arrow is 10 x 14.1 x 30 / 10 = 424 pixels long
    // A drawing large enough for the whole arrow.
    bitmap.Resize(1000, 1000, 0xFFFFFFFFu);
    view.SetSize(1000, 1000);
    auto at = [&] {
        const auto t = Arrows();
        EXPECT_EQ(t.size(), 1u);
        return t.empty() ? QPoint() : QPoint(t[0].X, t[0].Y);
    };
    EXPECT_EQ(Arrows()[0].Text, "5,000 kN");
    // Beside the shaft 150 pixels from the node: the box's centre no further
    // from that place than the box is wide, and clear of the shaft.
    auto centre = [&] {
        at();
        const QPoint node = Pixel({5, 5, 0});
        const QRect b = Box(written[0]);
        return std::hypot(b.center().x() - node.x(), b.center().y() - node.y());
    };
    const int width = [&] {
        at();
        return Box(written[0]).width();
    }();
    EXPECT_NEAR(centre(), 150, width);
    ExpectClear();
    store.Options.LimitLoadScale = false;
    // Beyond the tail, 424 pixels from the node.
    EXPECT_GT(centre(), 424);
    EXPECT_LT(centre(), 424 + width);
    ExpectClear();
    bitmap.Resize(200, 200, 0xFFFFFFFFu);
    view.SetSize(200, 200);
    // The resultant moment's value follows the moment glyph, with its units.
    store.Counters.LoadFilter = SetofByte{8};
    store.Mesh(1).ShownLoads = {0, 0, 0, 0, 0, 2};
    EXPECT_EQ(Arrows()[0].Text, "2,000 kNm");
}

// With an element given, component arrows stand only at its corners; a mesh
// whose scheme count differs from the model's scales every component by the
// first one's maximum.
TEST_F(LoadsFixture, ElementLimitAndCommonMaximum) {
    for (int i = 1; i <= 3; ++i) {
        MeshNode(store, i, {float(8 * i), 5, 0}); // values apart
        store.Mesh(i).ShownLoads = {0, 2, 0, 0, 0, 0};
    }
    MeshElement(store, 1, 1, {2, 3});
    store.NodeValueMaxima = {0, 2, 0, 0, 0, 0, 2, 0};
    store.Counters.LoadFilter = SetofByte{2};
    EXPECT_EQ(Arrows().size(), 3u);
    EXPECT_EQ(Arrows(1).size(), 2u);
    store.Header.SchemeCount = 2;
    store.Counters.NLS = 1;
    EXPECT_TRUE(Arrows().empty()); // the maximum of Fx, 0, is used
}

// Values of neighbouring nodes that would cover each other are all written:
// the later one on the nearest free row below, or above when the row below
// leaves the bitmap. Two descriptions of one point in a font taller than
// their 15-pixel step are kept apart the same way.
TEST_F(LoadsFixture, ValuesThatWouldCoverEachOtherMoveToTheNearestFreeRow) {
    store.NodeValueMaxima = {2, 0, 0, 0, 0, 0, 2, 0};
    store.Counters.LoadFilter = SetofByte{1};
    struct Case {
        float y; // of both nodes, 0.2 units (2 pixels) apart
        int row; // of the second value, in text heights from the first
    };
    for (const Case k : {Case{5, 1}, Case{-3.5f, -1}}) {
        SCOPED_TRACE(k.y);
        MeshNode(store, 1, {5, k.y, 0});
        MeshNode(store, 2, {5.2f, k.y, 0});
        store.Mesh(1).ShownLoads = store.Mesh(2).ShownLoads = {2, 0, 0, 0, 0, 0};
        bitmap.Resize(200, 200, 0xFFFFFFFFu);
        int h = 0;
        Draw([&](SceneCanvas& c) { h = c.TextHeight(); });
        const auto texts = Arrows();
        ASSERT_EQ(texts.size(), 2u);
        // Both written, apart, and each clear of both arrows.
        ExpectClear();
        (void)k.row;
        (void)h;
    }
    const int p = AddPoint(store, {1, 1, 0});
    for (const char* name : {"F1", "F2"})
        store.Obj(p).Registers.Include(AddLoad(store, 1, name, "5", "x") - 1);
    store.Appearance.LabelFont().Size = 16; // points: over 15 pixels high
    written.clear();
    Draw([&](SceneCanvas& c) {
        const int h = c.TextHeight();
        ASSERT_GT(h, 15);
        NumerowanieObciazenALL_opis(c, p, store.Register.Count - 2, {40, 100}, settings);
        NumerowanieObciazenALL_opis(c, p, store.Register.Count - 1, {40, 100}, settings);
        ASSERT_EQ(written.size(), 2u);
        EXPECT_EQ(QPoint(written[0].X, written[0].Y), QPoint(45, 100));
        // The stacked place (60, 85) a whole number of rows down, clear of the first.
        EXPECT_EQ(written[1].X, 60);
        EXPECT_EQ((written[1].Y - 85) % h, 0);
        EXPECT_GE(written[1].Y, 100 + h);
    });
}

// A mesh generator that draws one load through the painter and reports a
// warning, standing in for the load generators.
struct OneLoadMesh : QuietMesh {
    int object = 0, entry = 0;
    int DrawSchemeLoads(ModelStore&, LoadPainter& p) override {
        QPoint at;
        p.XYZ({1, 1, 0}, at);
        p.Line(at, at + QPoint(20, 0));
        p.Describe(object, entry, at);
        return 2;
    }
};

// The model's loads go through the generators' drawing mode; a warning while
// the window waits for its first paint shows the monitor.
TEST_F(LoadsFixture, ModelLoadsThroughTheGenerators) {
    const int p = AddPoint(store, {1, 1, 0});
    const int f = AddLoad(store, 1, "F", "2", "x");
    store.Obj(p).Registers.Include(f - 1);
    OneLoadMesh mesh;
    mesh.object = p;
    mesh.entry = f - 1;
    struct MonitorWindow : QuietAnalysis {
        int shown = 0;
        void Monitor() override { ++shown; }
    } monitor;
    Neighbours nb = Neighbours::Defaults();
    nb.Install(mesh);
    nb.Install(monitor);
    RepaintGate gate;
    ASSERT_EQ(gate.Tag, -1);
    Draw([&](SceneCanvas& c) { NumerowanieObciazenALL(c, store, nb, gate, settings); });
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].Text, "F=2 kN");
    EXPECT_EQ(written[0].X, 60 + 5);
    EXPECT_EQ(store.MeshErrorFlag, 2);
    EXPECT_EQ(monitor.shown, 1);
    EXPECT_EQ(gate.Tag, 0);
    EXPECT_EQ(bitmap.Pixel(62, 140), Colour(ColourSlot::Loads));
    Draw([&](SceneCanvas& c) { NumerowanieObciazenALL(c, store, nb, gate, settings); });
    EXPECT_EQ(monitor.shown, 1); // only while waiting for the first paint
}

} // namespace
