// Whole pictures of the model window's view, composed as the repaint composes
// them: the model with its numbers, loads and support symbols, the mesh with
// its numbers, nodal arrows and support strokes, and a 3D frame flat and in
// the solid view. Also: no repaint, of any scene with every layer on, changes
// the model.

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QWidget>

#include "analysis/binary_results.h"
#include "core/geometry_vectors.h"
#include "core/load_maxima.h"
#include "core/model_file.h"
#include "core/neighbours.h"
#include "core/quiet_services.h"
#include "golden.h"
#include "mesh/nodal_load_generators.h"
#include "mesh_fixture.h"
#include "model_fixture.h"
#include "results/scheme_switch.h"
#include "results/ui/results_display.h"
#include "view/load_painter.h"
#include "view/ui/drawing_area.h"
#include "view/ui/model_view.h"

using namespace kelta;
using namespace kelta::test;

namespace {

const QString Y = QStringLiteral("Yes"), N = QStringLiteral("No");

int AddEntry(ModelStore& s, uint8_t group, uint8_t kind, const QString& name, std::vector<QString> cells) {
    const int n = ++s.Register.Count;
    RegisterEntry& e = s.Register.Entry(n);
    e.Group = group;
    e.Kind = kind;
    e.Cells[0] = name;
    for (size_t k = 0; k < cells.size(); ++k)
        e.Cells[k + 1] = cells[k];
    return n;
}

void Attach(ModelStore& s, int object, int entry) {
    s.Obj(object).Registers.Include(entry - 1);
}

// A surface over four corner points through its four lines.
int AddSurface(ModelStore& s, std::array<int, 4> corners, std::array<int, 4> lines) {
    const int n = s.AddObject(KindSurface);
    ModelObject& o = s.Obj(n);
    TPoint3D sum;
    for (int k = 0; k < 4; ++k) {
        o.Ref(1, k + 1) = corners[size_t(k)];
        o.Ref(2, k + 1) = lines[size_t(k)];
        sum += s.Obj(corners[size_t(k)]).Point;
    }
    o.Len(1) = 4;
    o.Len(2) = 4;
    o.Groups.Include(0);
    o.Point = sum / 4.0;
    return n;
}

// The 2D frame of the pictures: two bays, a cantilever and a plate under it.
// Points A..G and I are objects 1..8; its supports are one of each 2D symbol
// and its loads one of each kind the model view describes.
struct Frame2D {
    int A, B, C, D, E, F, G, I;
    int DE, EF, plate;
    int hinge, fixed, roller, sliding, rotation, spring, displacement;
};

Frame2D BuildFrame2D(ModelStore& s) {
    Frame2D f{};
    s.Settings.VisibleGroups.Include(0);
    f.A = AddPoint(s, {0, 0, 0});
    f.B = AddPoint(s, {4, 0, 0});
    f.C = AddPoint(s, {8, 0, 0});
    f.D = AddPoint(s, {0, 3, 0});
    f.E = AddPoint(s, {4, 3, 0});
    f.F = AddPoint(s, {8, 3, 0});
    f.G = AddPoint(s, {11, 3, 0});
    f.I = AddPoint(s, {11, 0, 0});
    AddLine(s, {f.A, f.D});
    AddLine(s, {f.B, f.E});
    const int CF = AddLine(s, {f.C, f.F});
    f.DE = AddLine(s, {f.D, f.E}, 0, 2);
    f.EF = AddLine(s, {f.E, f.F});
    const int FG = AddLine(s, {f.F, f.G});
    const int CI = AddLine(s, {f.C, f.I}), IG = AddLine(s, {f.I, f.G});
    f.plate = AddSurface(s, {f.C, f.I, f.G, f.F}, {CI, IG, FG, CF});

    // Fixed supports: X, Y, Z, fiX, fiY, fiZ and the orientation code.
    f.hinge = AddEntry(s, 4, 1, "Pin", {Y, Y, N, N, N, N, "0"});
    f.fixed = AddEntry(s, 4, 1, "Fix", {Y, Y, N, N, N, Y, "3"});
    f.roller = AddEntry(s, 4, 1, "Rol", {N, Y, N, N, N, N, "0"});
    f.sliding = AddEntry(s, 4, 1, "Sld", {Y, N, N, N, N, Y, "2"});
    f.rotation = AddEntry(s, 4, 1, "Rot", {N, N, N, N, N, Y, "1"});
    f.spring = AddEntry(s, 4, 3, "K", {"-1", "0", "0", N, "2000"});
    f.displacement = AddEntry(s, 4, 4, "U", {"0,03", "-0,04", "0", N});
    Attach(s, f.A, f.hinge);
    Attach(s, f.B, f.fixed);
    Attach(s, f.C, f.roller);
    Attach(s, f.I, f.sliding);
    Attach(s, f.E, f.rotation);
    Attach(s, f.D, f.spring);
    Attach(s, f.G, f.displacement);

    // Loads of scheme 1 (value in cell 2, direction in cell 3, or cell 6 and
    // the second value in cell 4 for a trapezoid), and one of scheme 2.
    Attach(s, f.F, AddEntry(s, 3, 1, "P", {"1", "10", "x"}));
    Attach(s, f.E, AddEntry(s, 3, 1, "M", {"1", "5", "fiz"}));
    Attach(s, f.DE, AddEntry(s, 3, 2, "q", {"1", "4", "y"}));
    Attach(s, f.EF, AddEntry(s, 3, 3, "t", {"1", "2", QString::number(f.E), "6", QString::number(f.F), "y"}));
    Attach(s, f.plate, AddEntry(s, 3, 2, "p", {"1", "1,5", "z"}));
    Attach(s, f.F, AddEntry(s, 3, 1, "W", {"2", "3", "y"}));
    return f;
}

// The load generators' drawing mode, the mesh generator's part that the
// model scene calls.
struct GeneratorLoads : QuietMesh {
    int DrawSchemeLoads(ModelStore& s, LoadPainter& p) override {
        return DrawShownSchemeLoads(s, Neighbours::Defaults(), p);
    }
};

struct SceneEditor : QuietModelWindow {
    bool meshDown = false;
    bool ShowLoadsDown() const override { return true; }
    bool ShowSupportsDown() const override { return true; }
    bool MeshButtonDown() const override { return meshDown; }
};

// The model window's view at w x h, with "Pokaż obciążenia" and "Pokaż
// podpory" down and the layers and mesh numbers given.
struct AppFirst {
    AppFirst() { EnsureGuiApp(); }
};

struct ScenePictures : ::testing::Test, AppFirst {
    ModelStore store;
    SceneEditor editor;
    GeneratorLoads loads;
    Neighbours nb = Neighbours::Defaults();
    QWidget window;
    DrawingArea* area = nullptr;
    AxisBox* axes = nullptr;
    RepaintGate gate;
    std::unique_ptr<ModelViewPane> pane;
    ResultViewState resultView;
    ResultsFile resultsFile;
    std::unique_ptr<ResultsDisplay> display;
    std::vector<LabelLayer> layers;
    bool numbers = false;

    void Open(int w, int h, TPoint3D min, TPoint3D max, float scale) {
        EnsureGuiApp();
        store.Header.ExtentMin = min;
        store.Header.ExtentMax = max;
        store.Header.Scale = store.Header.FittedScale = scale;
        nb.Install(editor);
        nb.Install(loads);
        area = new DrawingArea(&window);
        area->resize(w, h);
        axes = new AxisBox(&window);
        pane = std::make_unique<ModelViewPane>(store, nb, area, gate, axes);
        // The result picture draws the mesh scene, results or none.
        display = std::make_unique<ResultsDisplay>(*pane, resultView, resultsFile);
        display->Switches = [this] {
            PictureSwitches w;
            w.ShowLoads = pane->ShowLoadsDown();
            w.ShowSupports = pane->ShowSupportsDown();
            return w;
        };
        nb.Install(*display);
        pane->LayerChecked = [this](LabelLayer l) {
            return std::find(layers.begin(), layers.end(), l) != layers.end();
        };
        pane->MeshNumbersChecked = [this](int) { return numbers; };
        pane->View.SetSize(w, h);
        area->ResizeBitmap();
        gate.Tag = 0;
    }
    QImage Repaint() {
        pane->SpeedButton24OK();
        return pane->ScreenPicture();
    }
};

// The frame's mesh: one bar a line (the left beam in two), the plate in two
// quadrilaterals, and a support spring at D; nodal loads of scheme 1 and
// supports at the foot nodes.
void MeshFrame2D(ModelStore& s, const Frame2D& f) {
    const TPoint3D at[] = {{0, 0, 0},  {4, 0, 0},  {8, 0, 0}, {0, 3, 0},    {4, 3, 0},    {8, 3, 0},
                           {11, 3, 0}, {11, 0, 0}, {2, 3, 0}, {9.5f, 0, 0}, {9.5f, 3, 0}, {-0.6f, 3, 0}};
    for (int i = 0; i < 12; ++i)
        MeshNode(s, i + 1, at[i]);
    int e = 0;
    for (auto [a, b] : {std::pair{1, 4}, {2, 5}, {3, 6}, {4, 9}, {9, 5}, {5, 6}, {6, 7}})
        MeshElement(s, ++e, 2, {a, b});
    MeshElement(s, ++e, 4, {3, 10, 11, 6});
    MeshElement(s, ++e, 4, {10, 8, 7, 11});
    MeshElement(s, ++e, 19, {4, 12});
    s.Mesh(e).MaterialWord = 1 << 8; // spring code 1
    s.Mesh(1).ShownLoads = {0, 0, 0, 0, 0, 0};
    s.Mesh(4).ShownLoads = {10, -2, 0, 0, 0, 0};
    s.Mesh(9).ShownLoads = {0, -8, 0, 0, 0, 0};
    s.Mesh(5).ShownLoads = {0, -6, 0, 0, 0, 5};
    s.Mesh(6).ShownLoads = {0, -6, 0, 0, 0, 0};
    for (auto [node, entry] :
         {std::pair{1, f.hinge}, {2, f.fixed}, {3, f.roller}, {8, f.sliding}, {5, f.rotation}})
        s.Mesh(node).NodeRegisters.Include(entry - 1);
    s.Counters.SupportFilter = SetofByte{0};
    s.Settings.ShownElementCount = s.Counters.NE;
    UstawMaxMinForce(s);
}

TEST_F(ScenePictures, GoldenFrameModel) {
    Open(520, 300, {-1, -1, 0}, {12, 4, 0}, 36);
    BuildFrame2D(store);
    layers = {LabelLayer::Points, LabelLayer::Lines, LabelLayer::Surfaces};
    ExpectGolden(Repaint(), QStringLiteral("scene_frame_model.png"));
}

TEST_F(ScenePictures, GoldenFrameMesh) {
    Open(520, 300, {-1, -1, 0}, {12, 4, 0}, 36);
    const Frame2D f = BuildFrame2D(store);
    MeshFrame2D(store, f);
    store.Settings.ModelView = 0;
    store.Settings.MeshView = 1;
    editor.meshDown = true;
    numbers = true;
    const QImage picture = Repaint();
    ExpectGolden(picture, QStringLiteral("scene_frame_mesh.png"));

    // Before results the result picture draws the mesh: a bar's ends are dots
    // of radius 2 (node 7, where only bars and the plate's edge meet) ...
    const QRgb mesh = store.Appearance.Colours[ColourSlot::Mesh];
    const QRgb background = store.Appearance.Colours[ColourSlot::Background];
    QPoint n7, n4, n12;
    ASSERT_TRUE(pane->View.XYZ(store.Mesh(7).Coordinates, n7));
    EXPECT_EQ(picture.pixel(n7 + QPoint(0, -2)), mesh);
    EXPECT_EQ(picture.pixel(n7 + QPoint(0, -3)), background);
    // ... a plate has its dot of radius 1 (the box from the centre less 1 to
    // the centre) at the mean of its corners' pixels, truncated ...
    QPoint sum;
    for (int n : {10, 8, 7, 11}) {
        QPoint p;
        ASSERT_TRUE(pane->View.XYZ(store.Mesh(n).Coordinates, p));
        sum += p;
    }
    EXPECT_EQ(picture.pixel(sum.x() / 4 - 1, sum.y() / 4 - 1), mesh);
    // ... and a support spring without a reaction draws nothing of its own:
    // no glyph in the supports colour beside its line.
    ASSERT_TRUE(pane->View.XYZ(store.Mesh(4).Coordinates, n4));
    ASSERT_TRUE(pane->View.XYZ(store.Mesh(12).Coordinates, n12));
    const QRgb supports = store.Appearance.Colours[ColourSlot::Supports];
    for (int x = n12.x() - 2; x < n4.x() - 3; ++x)
        for (int y = n4.y() - 6; y <= n4.y() + 6; ++y)
            EXPECT_NE(picture.pixel(x, y), supports) << x << ", " << y;
}

// A 3D frame on two fixed and two pinned feet, seen turned.
void BuildFrame3D(ModelStore& s) {
    s.Units.Model3D = 1;
    s.Settings.VisibleGroups.Include(0);
    int foot[4], top[4];
    const float xy[4][2] = {{0, 0}, {4, 0}, {4, 3}, {0, 3}};
    for (int k = 0; k < 4; ++k) {
        foot[k] = AddPoint(s, {xy[k][0], xy[k][1], 0});
        top[k] = AddPoint(s, {xy[k][0], xy[k][1], 3});
    }
    for (int k = 0; k < 4; ++k) {
        AddLine(s, {foot[k], top[k]});
        AddLine(s, {top[k], top[(k + 1) % 4]});
    }
    const int fixed = AddEntry(s, 4, 1, "F", {Y, Y, Y, Y, Y, Y});
    const int pinned = AddEntry(s, 4, 1, "P", {Y, Y, Y, N, N, N});
    for (int k = 0; k < 4; ++k)
        Attach(s, foot[k], k % 2 ? pinned : fixed);
}

TEST_F(ScenePictures, GoldenFrame3D) {
    Open(360, 300, {0, 0, 0}, {4, 3, 3}, 40);
    BuildFrame3D(store);
    pane->View.MatrixRotateWokolOsi(false, false, true, 30);
    pane->View.MatrixRotateWokolOsi(true, false, false, -60);
    ExpectGolden(Repaint(), QStringLiteral("scene_frame_3d.png"));
    store.DepthOrderRefresh = 1;
    ExpectGolden(Repaint(), QStringLiteral("scene_frame_3d_solid.png"));
}

// Everything a repaint may not touch: the model as its file holds it, with
// the annotations' label positions (which the drawing stores) left out, and
// every field of the mesh records.
QByteArray Fingerprint(ModelStore& s) {
    std::vector<std::pair<int, int>> labels;
    for (ViewAnnotation& a : s.Annotations) {
        labels.emplace_back(a.LabelX, a.LabelY);
        a.LabelX = a.LabelY = 0;
    }
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(SerializeModel(s));
    for (size_t k = 0; k < labels.size(); ++k)
        std::tie(s.Annotations[k].LabelX, s.Annotations[k].LabelY) = labels[k];
    auto add = [&](const auto& v) { h.addData(QByteArrayView(reinterpret_cast<const char*>(&v), sizeof v)); };
    for (int i = 1; i <= std::max(s.Counters.NN, s.Counters.NE) + 2; ++i) {
        if (!s.HasMeshRecord(i)) continue;
        const MeshRecord& r = s.Mesh(i);
        for (const auto& v : {r.Coordinates, r.Centre, r.DrawnCentre})
            add(v);
        add(r.ShownLoads);
        add(r.ShownResults);
        add(r.PointDisplacements());
        add(r.ElementResults());
        add(r.Nodes);
        add(r.Type);
        add(r.MaterialWord);
        add(r.DrawOrder);
        for (const SetofByte& set : {r.NodeRegisters, r.ElementRegisters, r.ElementGroups, r.NodeGroups})
            add(set);
    }
    add(s.Counters);
    add(s.NodeValueMaxima);
    return h.result();
}

// Every scene with every layer on, with a support spring drawn at a
// deformation and annotations naming nodes, elements and objects that are
// gone, leaves the model as it was.
TEST_F(ScenePictures, RepaintsLeaveTheModelUnchanged) {
    Open(520, 300, {-1, -1, 0}, {12, 4, 0}, 36);
    const Frame2D f = BuildFrame2D(store);
    MeshFrame2D(store, f);
    for (int i = 1; i <= store.Counters.NN; ++i)
        store.Mesh(i).ShownResults = {0.1f * float(i % 3), -0.05f * float(i % 2), 0, 0, 0, 0.01f};
    store.Counters.DeformationScale = 3;
    store.Counters.LoadFilter = SetofByte{7, 8};
    for (auto [kind, i1, i2] : {std::tuple{0, 500, 0},
                                {5, 0, 4000},
                                {5, 0, -4000},
                                {7, 4000, 1},
                                {7, -4000, 0},
                                {5, 0, 1},
                                {2, 0, 0}}) {
        ViewAnnotation a;
        a.Kind = uint8_t(kind);
        a.Item1 = i1;
        a.Item2 = i2;
        a.LabelX = 100;
        a.LabelY = 50;
        a.A = {0, 0, 0};
        a.B = {4, 0, 0};
        a.C = {0, -0.5f, 0};
        a.D = {4, -0.5f, 0};
        a.Text = QStringLiteral("L");
        a.FontHeight = -11;
        store.Annotations.push_back(a);
    }
    for (const LabelLayerInfo& l : LabelLayers())
        layers.push_back(l.Layer);
    numbers = true;
    const QByteArray before = Fingerprint(store);
    struct Scene {
        uint8_t modelView, meshView, solid, model3D;
        bool meshDown;
    };
    for (const Scene& sc : {Scene{1, 0, 0, 0, false}, Scene{0, 1, 0, 0, true}, Scene{1, 0, 1, 1, false},
                            Scene{0, 1, 1, 1, true}, Scene{1, 1, 1, 0, false}}) {
        SCOPED_TRACE(int(sc.modelView) * 1000 + sc.meshView * 100 + sc.solid * 10 + sc.model3D);
        store.Settings.ModelView = sc.modelView;
        store.Settings.MeshView = sc.meshView;
        store.DepthOrderRefresh = sc.solid;
        store.Units.Model3D = sc.model3D;
        editor.meshDown = sc.meshDown;
        for (int k = 0; k < 2; ++k) {
            Repaint();
            pane->DrawMeshNumbersOnScreen(1);
            pane->DrawNewestAnnotation();
        }
        store.Settings.ModelView = 1;
        store.Settings.MeshView = 0;
        store.DepthOrderRefresh = 0;
        store.Units.Model3D = 0;
        store.MeshErrorFlag = 0;
        EXPECT_EQ(Fingerprint(store), before);
    }
}

} // namespace
