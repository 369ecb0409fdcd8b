#pragma once
// The pointer handlers on a real drawing area (offscreen), with recording
// stand-ins for the entry windows, the editor and the results palettes, and
// small model builders.

#include <QApplication>
#include <QPainter>
#include <map>
#include <vector>

#include "core/coincidence_grid.h"
#include "core/model_store.h"
#include "core/neighbours.h"
#include "core/numbers.h"
#include "core/quiet_services.h"
#include "editor/pointer.h"
#include "view/scene_canvas.h"
#include "view/ui/drawing_area.h"
#include "view/view_state.h"

namespace kelta::test {

inline void EnsureApp() {
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "test_editor";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    (void)app;
}

inline int AddPoint(ModelStore& s, TPoint3D p, int group = 0) {
    const int n = s.AddObject(KindPoint);
    s.Obj(n).Point = p;
    // Every item belongs to group 0 ("ALL") besides its own.
    s.Obj(n).Groups.Include(0);
    s.Obj(n).Groups.Include(uint8_t(group));
    return n;
}

// A straight line, or a multiline of the given member lines.
inline int AddLine(ModelStore& s, int a, int b, int group = 0) {
    const int n = s.AddObject(KindLine);
    ModelObject& o = s.Obj(n);
    o.Ref(1, 1) = a;
    o.Ref(1, 2) = b;
    o.Len(1) = 2;
    o.Ref(2, 1) = n;
    o.Len(2) = 1;
    o.Groups.Include(0);
    o.Groups.Include(uint8_t(group));
    o.Point = (s.Obj(a).Point + s.Obj(b).Point) * 0.5;
    return n;
}

inline int AddMultiline(ModelStore& s, std::vector<int> lines, TPoint3D centre) {
    const int n = s.AddObject(KindLine);
    ModelObject& o = s.Obj(n);
    for (size_t k = 0; k < lines.size(); ++k)
        o.Ref(2, int(k) + 1) = lines[k];
    o.Len(2) = uint8_t(lines.size());
    o.Ref(1, 1) = s.Obj(lines.front()).Ref(1, 1);
    o.Ref(1, 2) = s.Obj(lines.back()).Ref(1, 2);
    o.Len(1) = 2;
    o.Groups.Include(0);
    o.Point = centre;
    return n;
}

inline MeshRecord& MeshAt(ModelStore& s, int i) {
    if (!s.HasMeshRecord(i)) s.NewMesh(i, true);
    return s.Mesh(i);
}

inline int MeshNode(ModelStore& s, int i, TPoint3D c, int group = 0) {
    MeshRecord& r = MeshAt(s, i);
    r.Coordinates = c;
    r.NodeGroups.Include(0);
    r.NodeGroups.Include(uint8_t(group));
    s.Counters.NN = std::max(s.Counters.NN, i);
    return i;
}

inline int MeshElement(ModelStore& s, int i, int type, std::vector<int> nodes, int group = 0) {
    MeshRecord& r = MeshAt(s, i);
    r.Type = type;
    r.Order = 1;
    TPoint3D sum;
    for (size_t k = 0; k < nodes.size(); ++k) {
        r.Nodes[k] = nodes[k];
        sum += MeshAt(s, nodes[k]).Coordinates;
    }
    r.Centre = r.DrawnCentre = sum / double(nodes.size());
    r.ElementGroups.Include(0);
    r.ElementGroups.Include(uint8_t(group));
    s.Counters.NE = std::max(s.Counters.NE, i);
    return i;
}

using PickWindow = DrawingAreaPicks::PickWindow;

struct RecordingEntry : QuietEntryWindows {
    // The value-labels window.
    QString tipTitle;
    std::array<QString, 7> tipLines; // [1..6]
    int tipTag = 0, tipShownLines = 0, tipShows = 0;
    QPoint tipAt;
    void SetValueLabelsTitle(const QString& t) override { tipTitle = t; }
    void SetValueLabelsLine(int line, const QString& t) override {
        if (line >= 1 && line <= 6) tipLines[size_t(line)] = t;
    }
    QRect ShowValueLabels(const QPoint& at, int lines) override {
        tipTag = 1;
        tipShownLines = lines;
        tipAt = at;
        ++tipShows;
        return QRect(at, QSize(90, 70));
    }
    void HideValueLabels() override {
        tipTag = 0;
        tipTitle.clear();
        for (QString& l : tipLines)
            l.clear();
    }
    int ValueLabelsTag() const override { return tipTag; }
    // The floating label.
    bool floating = false;
    FloatingLabel label;
    QRect ShowFloatingLabel(const FloatingLabel& l) override {
        floating = true;
        label = l;
        return QRect(l.TopLeft, QSize(40, 14));
    }
    void HideFloatingLabel() override { floating = false; }
    bool FloatingLabelVisible() const override { return floating; }
    // Pick fields: the text of each field, the filled marks, the resets and
    // the Shift lists.
    std::map<std::pair<int, int>, QString> fields;
    std::map<std::pair<int, int>, int> resets;
    std::map<std::pair<int, int>, std::vector<int>> shiftLists;
    std::map<std::pair<int, int>, int> choices;
    void SetPickField(PickWindow w, int field, const QString& text) override { fields[{int(w), field}] = text; }
    void ResetPickField(PickWindow w, int field) override {
        fields.erase({int(w), field});
        ++resets[{int(w), field}];
    }
    void AddShiftListItem(PickWindow w, int field, int number) override {
        shiftLists[{int(w), field}].push_back(number);
    }
    int PickWindowChoice(PickWindow w, int group) const override {
        const auto it = choices.find({int(w), group});
        return it == choices.end() ? 0 : it->second;
    }
    QString field(PickWindow w, int f) const {
        const auto it = fields.find({int(w), f});
        return it == fields.end() ? QString() : it->second;
    }
    // The points window: texts, and its add, which refuses a duplicate
    // within the merge precision as the window does.
    QString x, y, z;
    int dodajWezly = 0, addLine = 0;
    std::vector<std::pair<QString, QString>> linesAdded;
    void SetPointTexts(const QString& a, const QString& b, const QString& c) override {
        x = a;
        y = b;
        z = c;
    }
    void DodajWezly(ModelStore& s) override {
        ++dodajWezly;
        const TPoint3D p(float(num::ParseComma(x).value_or(0)), float(num::ParseComma(y).value_or(0)),
                         float(num::ParseComma(z).value_or(0)));
        if (SprawdzPunkt(s, p, 0) != 0) return;
        AddPoint(s, p);
    }
    void AddLineFromFields(ModelStore&) override {
        ++addLine;
        linesAdded.push_back({field(PickWindow::Lines, 1), field(PickWindow::Lines, 2)});
    }
    // The snap tray.
    bool snap = false;
    QString stepX = QStringLiteral("1,0"), stepY = QStringLiteral("1,0");
    bool SnapToGrid() const override { return snap; }
    QString GridStepX() const override { return stepX; }
    QString GridStepY() const override { return stepY; }
    // The quick 2D window and the group window.
    bool support2D = false;
    int support2DTag = 0, groupCommand = 0;
    bool Support2DVisible() const override { return support2D; }
    int Support2DTag() const override { return support2DTag; }
    void SetSupport2DTag(int t) override { support2DTag = t; }
    int GroupWindowCommand() const override { return groupCommand; }
};

struct RecordingEditor : QuietModelWindow {
    bool idle = false;
    int idleStops = 0;
    QString fx, fy, fz;
    bool IdleHintRunning() const override { return idle; }
    void StopIdleHint() override {
        idle = false;
        ++idleStops;
    }
    void ShowViewAngles(const QString& a, const QString& b, const QString& c) override {
        fx = a;
        fy = b;
        fz = c;
    }
};

struct RecordingResults : QuietResultWindows {
    int repeatCleared = 0;
    bool form14 = false, form15 = false;
    void Czysc_PowtorzWykres() override { ++repeatCleared; }
    bool Form14Expanded() const override { return form14; }
    bool Form15Expanded() const override { return form15; }
    void Form14Zwin() override { form14 = false; }
    void Form15Zwin() override { form15 = false; }
};

// The host over a real drawing area. Its pictures fill the bitmap with the
// background and put a 3 x 3 dot of ink at every visible node and object
// point, so that the background tests find them.
struct TestHost : PointerHost {
    DrawingArea area;
    ModelStore& store;
    ViewState& view;
    int repaints = 0, modelScenes = 0;
    std::vector<int> modes, highlights;
    std::map<int, QString> panel;
    PreviewSketch preview;
    int objectType = 0, wheelTarget = 0, supportPlacements = 0;
    std::vector<QPoint> cursorMoves;
    QSize textBox{30, 12};
    QRgb ink = qRgb(0, 0, 255);

    TestHost(ModelStore& s, ViewState& v) : store(s), view(v) {}
    QSize AreaSize() const override { return area.size(); }
    const QImage& Bitmap() const override { return const_cast<DrawingArea&>(area).Bitmap().Image(); }
    QRgb Background() const override { return area.Background(); }
    quint64 PictureSerial() const override { return area.PictureSerial(); }
    void DrawInverted(std::span<const OverlayFigure> figures) override {
        area.DrawInverted([&](QPainter& p) { PaintOverlay(p, figures); }, FiguresBounds(figures));
    }
    QSize TextExtent(const QString&) const override { return textBox; }
    void Paint() {
        QImage& img = area.Bitmap().Image();
        img.fill(area.Background());
        auto dot = [&](const TPoint3D& at) {
            QPoint p;
            if (!view.XYZ(at, p)) return;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (img.valid(p.x() + dx, p.y() + dy)) img.setPixel(p.x() + dx, p.y() + dy, ink);
        };
        for (int i = 1; i <= store.Counters.NN; ++i)
            if (store.HasMeshRecord(i)) dot(NodePosition(store, i));
        for (int i = 1; i <= store.Header.N; ++i)
            dot(store.Obj(i).Point);
        area.PresentBitmap();
    }
    void Repaint() override {
        ++repaints;
        Paint();
    }
    void RepaintModelScene() override {
        ++modelScenes;
        Paint();
    }
    void Podswietl(int item) override { highlights.push_back(item); }
    void PodporyPrzegubySily2D() override { ++supportPlacements; }
    void UstawTryb(uint8_t mode) override {
        modes.push_back(mode);
        store.PreviousMouseMode = store.MouseMode;
        store.MouseMode = mode;
    }
    int ObjectTypeIndex() const override { return objectType; }
    void SetObjectTypeIndex(int i) override { objectType = i; }
    void SetWheelTarget(int t) override { wheelTarget = t; }
    void SetPanelText(int label, const QString& text) override { panel[label] = text; }
    void ShowPreview(const PreviewSketch& s) override { preview = s; }
    void MoveCursor(QPoint global) override { cursorMoves.push_back(global); }
};

// A view of w x h pixels, the extent box and scale given.
struct PointerFixture {
    // The application exists before the drawing area.
    struct AppFirst {
        AppFirst() { EnsureApp(); }
    } appFirst;
    ModelStore store;
    RecordingEntry entry;
    RecordingEditor editor;
    RecordingResults results;
    Neighbours nb = Neighbours::Defaults();
    ViewState view{store};
    TestHost host{store, view};
    PointerHandlers pointer{store, nb, view, host};
    PointerState::MouseState& mouse = editor.Mouse;

    PointerFixture(int w, int h, TPoint3D min, TPoint3D max, float scale) {
        EnsureApp();
        nb.Install(entry);
        nb.Install(editor);
        nb.Install(results);
        store.Header.ExtentMin = min;
        store.Header.ExtentMax = max;
        store.Header.Scale = store.Header.FittedScale = scale;
        store.Settings.VisibleGroups = SetofByte{0};
        host.area.resize(w, h);
        host.area.ResizeBitmap();
        view.SetSize(w, h);
    }
    QPoint Pixel(TPoint3D p) const {
        QPoint q;
        view.XYZ(p, q);
        return q;
    }
    void Mode(uint8_t m) { store.MouseMode = m; }
    static PointerEvent Event(QPoint at, PointerEvent::Button b = PointerEvent::None, bool shift = false,
                              bool ctrl = false, bool alt = false) {
        PointerEvent e;
        e.At = at;
        e.Pressed = b;
        e.MiddleHeld = b == PointerEvent::Middle;
        e.Shift = shift;
        e.Ctrl = ctrl;
        e.Alt = alt;
        return e;
    }
    void Move(QPoint at, bool shift = false, bool ctrl = false) { pointer.PaintBox1MouseMove(Event(at, PointerEvent::None, shift, ctrl)); }
    void Press(QPoint at, PointerEvent::Button b = PointerEvent::Left, bool shift = false, bool ctrl = false,
               bool alt = false) {
        pointer.PaintBox1MouseDown(Event(at, b, shift, ctrl, alt));
    }
    void Release(QPoint at, PointerEvent::Button b = PointerEvent::Left, bool shift = false, bool ctrl = false) {
        pointer.PaintBox1MouseUp(Event(at, b, shift, ctrl));
    }
    // A hover then a click at a pixel.
    void Click(QPoint at, bool shift = false) {
        Move(at, shift);
        Press(at, PointerEvent::Left, shift);
        Release(at, PointerEvent::Left, shift);
    }
    // A drag with the left button from a to b in a few steps.
    void Drag(QPoint a, QPoint b, bool shift = false, bool ctrl = false, bool alt = false,
              PointerEvent::Button button = PointerEvent::Left) {
        Move(a, shift, ctrl);
        pointer.PaintBox1MouseDown(Event(a, button, shift, ctrl, alt));
        for (int k = 1; k <= 4; ++k) {
            PointerEvent e = Event(a + (b - a) * k / 4, PointerEvent::None, shift, ctrl, alt);
            e.MiddleHeld = button == PointerEvent::Middle;
            pointer.PaintBox1MouseMove(e);
        }
        pointer.PaintBox1MouseUp(Event(b, button, shift, ctrl, alt));
    }
};

} // namespace kelta::test
