// The hover search and what it leaves on screen: the order of the search
// against a scan written here from the rules, the read-outs, and the marks.

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "core/element_types.h"
#include "core/geometry_vectors.h"
#include "core/modes.h"
#include "editor/hover_index.h"
#include "pointer_fixture.h"
#include "results/result_points.h"
#include "results/scheme_switch.h"
#include "results/stress_commands.h"
#include "view/selection.h"

using namespace kelta;
using namespace kelta::test;

namespace {

bool SameBytes(const QImage& a, const QImage& b) {
    return a.size() == b.size() && a.sizeInBytes() == b.sizeInBytes() &&
           std::memcmp(a.constBits(), b.constBits(), size_t(a.sizeInBytes())) == 0;
}

struct Hover : ::testing::Test, PointerFixture {
    ResultViewState state;
    ResultPointCache cache;
    Hover() : PointerFixture(400, 300, {0, 0, 0}, {10, 10, 0}, 20) {
        pointer.Results = &state;
        pointer.Points = &cache;
    }
    int Found(TPoint3D at, bool ctrl = false) { return pointer.HoverSearch(Pixel(at), ctrl); }
    void MeshView() {
        store.Settings.ModelView = 0;
        store.Settings.MeshView = 1;
    }
    // Results with an element component and labels shown at the elements.
    void ResultsWithLabels() {
        MeshView();
        store.ResultsLoaded = 1;
        store.Counters.ElementComponent = 7;
        state.NodeMode = false;
    }
    void Label(TPoint3D at, float value) {
        ResultPoint r;
        const QPoint p = Pixel(at);
        r.X = p.x();
        r.Y = p.y();
        r.Value = value;
        r.Groups = SetofByte{0};
        cache.Append(store, r);
    }
};

TEST_F(Hover, ObjectsInNumberOrderWithPointsFirstWhileAdding) {
    const int a = AddPoint(store, {2, 4, 0}), b = AddPoint(store, {6, 4, 0});
    const int line = AddLine(store, a, b);
    const int mid = AddPoint(store, {4, 4, 0});
    Mode(Select);
    EXPECT_EQ(Found({4, 4, 0}), line);
    Mode(DodajLL);
    EXPECT_EQ(Found({4, 4, 0}), mid);
    // Without a point there, a later line, surface or solid replaces an
    // earlier one while adding; the lowest number wins otherwise.
    store.Obj(mid).Kind = KindDeleted;
    const int surface = store.AddObject(KindSurface);
    store.Obj(surface).Point = {4, 4, 0};
    store.Obj(surface).Groups = SetofByte{0};
    EXPECT_EQ(Found({4, 4, 0}), surface);
    Mode(Select);
    EXPECT_EQ(Found({4, 4, 0}), line);
    // A multiline is never found at its centre; Ctrl finds nothing.
    const int multi = AddMultiline(store, {line, line}, {8, 8, 0});
    EXPECT_EQ(Found({8, 8, 0}), 0);
    EXPECT_EQ(store.Obj(multi).Kind, KindLine);
    EXPECT_EQ(Found({2, 4, 0}, true), 0);
    // Away from its centre and its points a line is found along its body.
    EXPECT_EQ(Found({5, 4, 0}), line);
    // The reach, on a point clear of the line: 4 pixels along an axis, a
    // rounded distance below 5.
    const int lone = AddPoint(store, {2, 8, 0});
    const QPoint p = Pixel({2, 8, 0});
    EXPECT_EQ(pointer.HoverSearch(p + QPoint(4, 2), false), lone);
    EXPECT_EQ(pointer.HoverSearch(p + QPoint(3, 4), false), 0);
    EXPECT_EQ(pointer.HoverSearch(p + QPoint(5, 0), false), 0);
    // Hidden groups are never found, neither a point nor a line's body.
    store.Obj(lone).Groups = SetofByte{5};
    EXPECT_EQ(Found({2, 8, 0}), 0);
    store.Obj(line).Groups = SetofByte{5};
    EXPECT_EQ(Found({5, 4, 0}), 0);
}

TEST_F(Hover, ObjectReadoutHighlightAndLeaving) {
    host.Paint();
    const QImage before = host.area.ScreenImage().copy();
    const int a = AddPoint(store, {5, 5, 0}), b = AddPoint(store, {5.5f, 5, 0});
    const int c = AddPoint(store, {5.5f, 8, 0});
    const int line = AddLine(store, a, c);
    Mode(Select);
    Move(Pixel({5, 5, 0}));
    EXPECT_EQ(mouse.PickedItem, a);
    EXPECT_EQ(mouse.HoverMarkShown, 1);
    EXPECT_EQ(host.panel[7], "Punkt");
    EXPECT_EQ(host.panel[8], "1");
    EXPECT_FALSE(SameBytes(host.area.ScreenImage(), before));
    // Straight onto the next object: only its highlight is left, as a
    // fresh hover of it alone draws it.
    Move(Pixel({5.5f, 5, 0}));
    EXPECT_EQ(mouse.PickedItem, b);
    const QImage moved = host.area.ScreenImage().copy();
    Move({390, 290});
    EXPECT_TRUE(SameBytes(host.area.ScreenImage(), before));
    EXPECT_EQ(mouse.PickedItem, 0);
    EXPECT_EQ(host.panel[7], "");
    Move(Pixel({5.5f, 5, 0}));
    EXPECT_TRUE(SameBytes(host.area.ScreenImage(), moved));
    // Ctrl erases the highlight and empties the panel as empty space does.
    Move(Pixel({5.5f, 5, 0}), false, true);
    EXPECT_TRUE(SameBytes(host.area.ScreenImage(), before));
    EXPECT_EQ(host.panel[8], "");
    // A line: its highlight and its preview; leaving it leaves no trace.
    Move(Pixel(store.Obj(line).Point));
    EXPECT_EQ(host.panel[7], "Linia");
    EXPECT_EQ(host.preview.Texts.size(), 2u);
    Move({390, 290});
    EXPECT_TRUE(SameBytes(host.area.ScreenImage(), before));
    // A new picture takes the marks with it: the item is read out again.
    Move(Pixel({5, 5, 0}));
    host.Paint();
    const QImage fresh = host.area.ScreenImage().copy();
    Move(Pixel({5, 5, 0}));
    EXPECT_EQ(mouse.HoverMarkShown, 1);
    Move({390, 290});
    EXPECT_TRUE(SameBytes(host.area.ScreenImage(), fresh));
}

TEST_F(Hover, MeshNodesAndElements) {
    MeshView();
    MeshNode(store, 1, {5, 5, 0});
    MeshNode(store, 2, {5.5f, 5, 0});
    MeshNode(store, 3, {8, 5, 0});
    MeshNode(store, 4, {2, 2, 0});
    const int e = MeshElement(store, 1, 2, {1, 3, 4});
    store.Counters.ResultFamily = 1;
    host.Paint();
    const QImage before = host.area.ScreenImage().copy();
    Move(Pixel({5, 5, 0}));
    EXPECT_EQ(mouse.PickedItem, 1);
    EXPECT_EQ(host.panel[7], "Węzeł");
    EXPECT_EQ(host.panel[9], "Przemieszczenia");
    // Straight onto a neighbouring node: the first read-out stays.
    Move(Pixel({5.5f, 5, 0}));
    EXPECT_EQ(mouse.PickedItem, 1);
    EXPECT_EQ(host.panel[8], "1");
    Move({390, 290});
    EXPECT_TRUE(SameBytes(host.area.ScreenImage(), before));
    Move(Pixel({5.5f, 5, 0}));
    EXPECT_EQ(host.panel[8], "2");
    Move({390, 290});
    // The element at its drawn centre, with its marker and preview.
    Move(Pixel(store.Mesh(e).DrawnCentre));
    EXPECT_EQ(mouse.PickedItem, -e);
    EXPECT_EQ(host.panel[7], "Element (NODE)");
    EXPECT_TRUE(host.preview.Drawn);
    EXPECT_FALSE(SameBytes(host.area.ScreenImage(), before));
    Move({390, 290});
    EXPECT_TRUE(SameBytes(host.area.ScreenImage(), before));
    // A node whose pixel shows the background is not found: the bar it
    // ends is, there.
    host.area.Bitmap().Image().setPixel(Pixel({8, 5, 0}), host.Background());
    EXPECT_EQ(Found({8, 5, 0}), -e);
}

// An element is picked anywhere on what is drawn of it, not only at its
// centre dot: along a bar (within the reach of 5 pixels), inside a shell's
// outline, over a solid's projection; the centre of another element still
// wins, then the lower number; nothing just outside.
TEST_F(Hover, ElementsAlongTheirBodies) {
    MeshView();
    // A bar from (1, 1) to (9, 1); a shell (1, 3)-(5, 3)-(5, 7)-(1, 7); an
    // eight-corner solid over (6, 3)-(9, 6) seen from above; 20 px a unit.
    const std::vector<TPoint3D> at = {{1, 1, 0}, {9, 1, 0}, {1, 3, 0}, {5, 3, 0}, {5, 7, 0},
                                      {1, 7, 0}, {6, 3, 0}, {9, 3, 0}, {9, 6, 0}, {6, 6, 0},
                                      {6, 3, 1}, {9, 3, 1}, {9, 6, 1}, {6, 6, 1}};
    for (size_t k = 0; k < at.size(); ++k)
        MeshNode(store, int(k + 1), at[k]);
    const int bar = MeshElement(store, 1, 2, {1, 2});
    const int shell = MeshElement(store, 2, 6, {3, 4, 5, 6});
    const int solid = MeshElement(store, 3, 10, {7, 8, 9, 10, 11, 12, 13, 14});
    host.Paint();
    struct Case {
        TPoint3D at;
        int found;
    } cases[] = {
        {{2, 1, 0}, -bar},       // 20 px from the bar's centre dot
        {{8.5f, 1.2f, 0}, -bar}, // 4 px beside the bar
        {{8.5f, 1.3f, 0}, 0},    // 6 px beside it
        {{1.5f, 6.5f, 0}, -shell}, {{4.8f, 3.3f, 0}, -shell},
        {{5.4f, 5, 0}, 0}, // 8 px right of the shell's edge
        {{6.5f, 5.5f, 0}, -solid}, {{9.5f, 4.5f, 0}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Found(c.at), c.found) << c.at.X << ", " << c.at.Y;
    // Over the shell, the bar's centre dot is the bar's.
    MeshElement(store, 4, 6, {3, 4, 5, 6});
    store.Mesh(4).DrawnCentre = {2, 5, 0};
    EXPECT_EQ(Found({2, 5, 0}), -4);
    EXPECT_EQ(Found({4, 6, 0}), -shell);
    // A hidden group's element is never picked along its body.
    store.Mesh(shell).ElementGroups = SetofByte{5};
    store.Mesh(4).ElementGroups = SetofByte{5};
    EXPECT_EQ(Found({1.5f, 6.5f, 0}), 0);
    // The hover marks and reads it out as at its centre.
    Move(Pixel({2, 1, 0}));
    EXPECT_EQ(mouse.PickedItem, -bar);
    EXPECT_EQ(host.panel[8], "1");
}

// The side panel of a plate shows the twisting moment its own point holds
// (the results keep mxy in the slot of mzz), not component 1 of the next
// point, in local axes and, after the axes switch, in global ones, where it
// stands beside the turned block.
TEST_F(Hover, APlatesTwistingMomentIsItsOwnInBothAxes) {
    ResultsWithLabels();
    const std::vector<TPoint3D> at = {{1, 3, 0}, {5, 3, 0}, {5, 7, 0}, {1, 7, 0}};
    for (size_t k = 0; k < at.size(); ++k)
        MeshNode(store, int(k + 1), at[k]);
    const int plate = MeshElement(store, 1, 13, {1, 2, 3, 4}); // PL-4wP, its axes the global ones
    auto& block = store.Mesh(plate).ElementResults();
    for (int p = 1; p <= 4; ++p) {
        block[size_t(18 * (p - 1) + 15)] = float(10 * p + 1); // mxx
        block[size_t(18 * (p - 1) + 16)] = float(10 * p + 2); // myy
        block[size_t(18 * (p - 1) + 17)] = float(10 * p + 3); // mxy
        if (p < 4) block[size_t(18 * p)] = 999;               // the next point's component 1
    }
    store.Options.InternalForcesPoint = 0; // the mean of the corners
    host.Paint();
    Move(Pixel({3, 5, 0}));
    EXPECT_EQ(host.panel[9], "mxx= 26");
    EXPECT_EQ(host.panel[11], "mxy= 28");
    // "Coor": the block turned in place (no results file), the panel read
    // again when the pointer comes back.
    state.Palettes.Element.Coor = true;
    NodeAverageBuffers averages;
    Ukladlokalny1Click(store, state, nullptr, averages, {});
    Move(Pixel({9, 9, 0}));
    Move(Pixel({3, 5, 0}));
    const QStringList global = {"mxx= 26", "myy= 27", "mzz= 0", "mxy= 28", "myz= 0", "mxz= 0"};
    for (int l = 9; l <= 14; ++l)
        EXPECT_EQ(host.panel[l], global[l - 9]) << l;
}

TEST_F(Hover, ResultLabelsAndTextAnnotations) {
    ResultsWithLabels();
    MeshNode(store, 1, {1, 1, 0});
    MeshNode(store, 2, {1.5f, 1, 0}); // a short bar, clear of the labels
    MeshElement(store, 1, 1, {1, 2});
    Label({3, 3, 0}, -2.5f);
    Label({7, 3, 0}, 4);
    host.Paint();
    const QImage before = host.area.ScreenImage().copy();
    const int NN = store.Counters.NN;
    Move(Pixel({3, 3, 0}));
    EXPECT_EQ(mouse.PickedItem, NN + 1);
    EXPECT_TRUE(entry.floating);
    EXPECT_EQ(entry.label.Text, "2,500 kPa");
    EXPECT_EQ(entry.label.WindowColour, store.Appearance.Colours[ColourSlot::Panel]);
    // A label that is the picked item is not found again (and the floating
    // label over it stops the search meanwhile).
    entry.floating = false;
    EXPECT_EQ(Found({3, 3, 0}), 0);
    Move({390, 290});
    EXPECT_FALSE(entry.floating);
    EXPECT_TRUE(SameBytes(host.area.ScreenImage(), before));
    // Labels are not searched while results show at the nodes, nor in the
    // distance mode, nor while a section line is drawn.
    state.NodeMode = true;
    EXPECT_EQ(Found({7, 3, 0}), 0);
    state.NodeMode = false;
    for (uint8_t mode : {PokazOdl, Wykres}) {
        Mode(mode);
        EXPECT_EQ(Found({7, 3, 0}), 0) << int(mode);
    }
    Mode(Zoom);
    EXPECT_EQ(Found({7, 3, 0}), NN + 2);

    // A text annotation: "$1" gives the symbol letter in the results view.
    ViewAnnotation a;
    a.LabelX = 100;
    a.LabelY = 100;
    a.Text = QStringLiteral("$1 x");
    a.FontHeight = 14;
    store.Annotations.insert(store.Annotations.begin(), a);
    entry.floating = false;
    EXPECT_EQ(pointer.HoverSearch({110, 105}, false), -store.Counters.NE - 1);
    EXPECT_EQ(entry.label.Text, "σx");
    EXPECT_EQ(entry.label.FontHeight, 14);
    // Strictly inside its text box only (30 x 12 here).
    EXPECT_EQ(pointer.HoverSearch({100, 105}, false), 0);
    EXPECT_FALSE(entry.floating);
    store.ResultsLoaded = 0;
    store.Settings.ModelView = 1;
    store.Settings.MeshView = 0;
    EXPECT_EQ(pointer.HoverSearch({129, 111}, false), -store.Counters.NE - 1);
    EXPECT_EQ(entry.label.Text, "$1 x");
    // Picked, then forgotten by a right press.
    Move({129, 111});
    EXPECT_EQ(mouse.PickedItem, -store.Counters.NE - 1);
    Press({129, 111}, PointerEvent::Right);
    EXPECT_EQ(mouse.PickedItem, 0);
}

TEST_F(Hover, DistanceTipsInTheMeshView) {
    MeshView();
    MeshNode(store, 1, {2, 2, 0});
    MeshNode(store, 2, {5, 6, 0});
    MeshNode(store, 3, {8, 2, 0});
    const int e = MeshElement(store, 1, 1, {1, 3});
    store.Mesh(2).ShownResults = {0.1f, 0.2f, 0, 0, 0, 0};
    store.Counters.DeformationScale = 10;
    host.Paint();
    Mode(PokazOdl);
    // An element anchor, no node component: from the element's centre to
    // the node's undeformed point.
    Click(Pixel(store.Mesh(e).DrawnCentre));
    ASSERT_EQ(mouse.AnchorItem, -e);
    Move(Pixel(NodePosition(store, 2)));
    EXPECT_EQ(mouse.PickedItem, 2);
    EXPECT_EQ(entry.tipLines[1], " L  = " + num::FormatFixedComma(std::hypot(0.0, 4.0), 3, 6) + " m ");
    // With a node component the deformed positions at true scale.
    store.Counters.NodeComponent = 1;
    Move({390, 290});
    Move(Pixel(NodePosition(store, 2)));
    EXPECT_EQ(entry.tipLines[3], " Ly = 4,200 m ");
    EXPECT_EQ(entry.tipLines[2], " Lx = 0,100 m ");
    // Hovering the anchor element itself: L = 0.
    Move({390, 290});
    Move(Pixel(store.Mesh(e).DrawnCentre));
    EXPECT_EQ(entry.tipLines[1], " L  = 0,000 m ");
}

// The search written here from the rules, item by item in number order.
struct Scan {
    const ModelStore& s;
    const ViewState& v;
    const QImage& bitmap;
    QRgb background;
    const ResultPointCache& labels;
    bool nodeMode;
    QSize area;

    bool Inside(QPoint p) const {
        return p.x() >= 0 && p.y() >= 0 && p.x() < area.width() && p.y() < area.height();
    }
    bool Hit(const TPoint3D& at, QPoint c, QPoint& p) const {
        if (!v.XYZ(at, p) || !Inside(p)) return false;
        const double d =
            std::sqrt(double((c.x() - p.x()) * (c.x() - p.x()) + (c.y() - p.y()) * (c.y() - p.y())));
        return std::nearbyint(d) < 5;
    }
    bool Ink(QPoint p) const { return (bitmap.pixel(p) & 0xFFFFFFu) != (background & 0xFFFFFFu); }
    int Find(QPoint c, uint8_t mode, int picked) const {
        const SetofByte& vis = s.Settings.VisibleGroups;
        const bool mesh = (s.Settings.MeshView && !s.Settings.ModelView) ||
                          (s.ResultsLoaded && s.Counters.ElementComponent != 0);
        QPoint p;
        if (mesh) {
            const int NN = s.Counters.NN;
            if (mode != PokazOdl && mode != Po_schematach && mode != Wykres &&
                s.Counters.ElementComponent != 0 && !nodeMode)
                for (int k = 1; k <= labels.Count(); ++k) {
                    const ResultPoint& r = labels.Record(k);
                    const QPoint q(r.X, r.Y);
                    const double d2 =
                        double(c.x() - q.x()) * (c.x() - q.x()) + double(c.y() - q.y()) * (c.y() - q.y());
                    if (Inside(q) && InAny(r.Groups, vis) && std::nearbyint(d2) < 25 && NN + k != picked)
                        return NN + k;
                }
            for (int n = 1; n <= NN - s.Counters.UnusedNodeCount; ++n)
                if (InAny(s.Mesh(n).NodeGroups, vis) && Hit(NodePosition(s, n), c, p) && Ink(p)) return n;
            for (int e = 1; e <= s.Counters.NE; ++e) {
                const MeshRecord& el = s.Mesh(e);
                if (InAny(el.ElementGroups, vis) && Hit(el.DrawnCentre, c, p) &&
                    !(el.Type >= 18 && el.Type <= 21 && !Ink(p)))
                    return -e;
            }
            // No centre there: the first element whose drawn body is.
            std::vector<QPoint> corners;
            for (int e = 1; e <= s.Counters.NE && Inside(c); ++e) {
                const MeshRecord& el = s.Mesh(e);
                if (!InAny(el.ElementGroups, vis) || (el.Type >= 18 && el.Type <= 21 && !Ink(c))) continue;
                if (ElementCornerPixels(s, v, el, corners) &&
                    ElementBodyHit(ElementType(el.Type).Family, corners, c, 20))
                    return -e;
            }
            return 0;
        }
        int found = 0;
        const bool adding = mode >= DodajPP && mode <= DodajBB;
        for (int i = 1; i <= s.Header.N; ++i) {
            const ModelObject& o = s.Obj(i);
            if (o.Kind == KindDeleted || (o.Kind == KindLine && o.Len(2) > 1) || !InAny(o.Groups, vis))
                continue;
            if (!Hit(o.Point, c, p)) continue;
            found = i;
            if (!adding || o.Kind == KindPoint) break;
        }
        return found;
    }
};

TEST_F(Hover, IndexFindsWhatTheScanFinds) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> coord(-2, 12);
    std::uniform_int_distribution<int> pick(0, 9);
    // Objects: points, lines, surfaces with coincident centres, hidden
    // groups, items off the area and one whose projection fails.
    for (int i = 0; i < 250; ++i) {
        const int kind = 1 + pick(rng) % 3;
        const int n = store.AddObject(uint8_t(kind));
        ModelObject& o = store.Obj(n);
        o.Point = i % 7 == 0 && n > 1 ? store.Obj(n - 1).Point : TPoint3D(coord(rng), coord(rng), 0);
        o.Groups = pick(rng) == 0 ? SetofByte{3} : SetofByte{0};
        if (kind == KindLine) o.Len(2) = pick(rng) == 0 ? 2 : 1;
    }
    store.Obj(5).Point = {1e9f, 0, 0};
    store.Settings.VisibleGroups = SetofByte{0};
    // A mesh with displaced nodes, hidden groups, springs and labels.
    std::uniform_int_distribution<int> type(1, 22);
    for (int i = 1; i <= 200; ++i) {
        MeshNode(store, i, {coord(rng), coord(rng), 0}, pick(rng) == 0 ? 4 : 0);
        store.Mesh(i).ShownResults = {coord(rng) / 20, coord(rng) / 20, 0, 0, 0, 0};
    }
    for (int e = 1; e <= 200; ++e) {
        int t = type(rng);
        if (t == 9) t = 18;
        MeshElement(store, e, t, {1 + pick(rng) * 20 + e % 20, 1 + e % 200}, pick(rng) == 0 ? 4 : 0);
    }
    store.Mesh(7).DrawnCentre = {1e9f, 0, 0};
    store.Counters.UnusedNodeCount = 20;
    store.Counters.DeformationScale = 2;
    for (int k = 0; k < 40; ++k)
        Label({coord(rng), coord(rng), 0}, 1);
    host.Paint();
    // Some node dots and spring centres lost to the background.
    QImage& bitmap = host.area.Bitmap().Image();
    for (int n = 1; n <= 200; n += 9) {
        QPoint p;
        if (view.XYZ(NodePosition(store, n), p) && bitmap.valid(p)) bitmap.setPixel(p, host.Background());
    }
    const Scan scan{store, view, bitmap, host.Background(), cache, false, host.AreaSize()};
    // Positions: a coarse grid, and around every item's pixel where the
    // reach of the hit test is decided.
    std::vector<QPoint> at;
    for (int y = 0; y < 300; y += 9)
        for (int x = 0; x < 400; x += 9)
            at.push_back({x, y});
    auto around = [&](const TPoint3D& p) {
        QPoint q;
        if (!view.XYZ(p, q)) return;
        for (QPoint d : {QPoint(0, 0), QPoint(4, 2), QPoint(-3, 4)})
            at.push_back(q + d);
    };
    for (int i = 1; i <= store.Header.N; ++i)
        around(store.Obj(i).Point);
    for (int i = 1; i <= 200; ++i) {
        around(NodePosition(store, i));
        around(store.Mesh(i).DrawnCentre);
    }
    int hits = 0;
    auto compare = [&](const char* what, std::initializer_list<uint8_t> modes) {
        for (uint8_t mode : modes) {
            Mode(mode);
            for (const QPoint& p : at) {
                mouse.PickedItem = store.Counters.NN + 3;
                const int expected = scan.Find(p, mode, mouse.PickedItem);
                ASSERT_EQ(pointer.HoverSearch(p, false), expected)
                    << what << " mode " << int(mode) << " at " << p.x() << "," << p.y();
                hits += expected != 0;
            }
        }
    };
    compare("objects", {Select, DodajSS, PokazOdl});
    ResultsWithLabels();
    compare("mesh with labels", {Zoom, PokazOdl});
    store.Settings.VisibleGroups = SetofByte{4};
    compare("mesh, group 4 only", {Disp});
    EXPECT_GT(hits, 2000);
}

TEST_F(Hover, ItemsThatDoNotProjectIntoTheAreaAreNeverHit) {
    const int near = AddPoint(store, {5, 5, 0});
    const int far = AddPoint(store, {3e6f, 5, 0});
    const int off = AddPoint(store, {-20, 5, 0}); // far left of the area
    Mode(Select);
    // Over the picked point the far one, whose pixel cannot be made, never
    // takes its place.
    EXPECT_EQ(Found({5, 5, 0}), near);
    for (int x = 0; x < 400; x += 2)
        EXPECT_NE(pointer.HoverSearch({x, 150}, false), far);
    // A rubber box reaching beyond the area takes neither.
    Drag({-600, 0}, {399, 299});
    EXPECT_EQ(store.Obj(near).Selected, 1);
    EXPECT_EQ(store.Obj(far).Selected, 0);
    EXPECT_EQ(store.Obj(off).Selected, 0);
}

} // namespace
