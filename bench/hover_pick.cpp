// The hover search of the model view: the pick through the hover index
// against a plain linear scan of every item, written here from the search
// rules, on two models:
//  - mesh: a 1,000 x 1,000 QU-SHELL mesh with sigma x results drawn as the
//    results view draws its colour map at 1600 x 1200 (the mesh covers the
//    middle of the view, empty space around it);
//  - objects: 100,000 points and lines of a 3D lattice in the model view, in
//    the Select and DodajLL modes.
// Each model is picked at 10,000 positions, half on an item and half on
// empty space; the answers of the index and the scan must agree everywhere.
// The scan's time per pick is taken on every tenth position (single
// threaded), the agreement is checked at all of them (on several threads).
// Also: building the index, and one whole move handler on the mesh (search,
// marker and read-out) on an offscreen drawing area.

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <thread>
#include <vector>

#include "command_line.h"
#include "core/element_types.h"
#include "core/geometry_vectors.h"
#include "core/model_store.h"
#include "core/modes.h"
#include "core/neighbours.h"
#include "core/quiet_services.h"
#include "editor/hover_index.h"
#include "editor/pointer.h"
#include "platform/processor_set.h"
#include "quad_mesh.h"
#include "results/result_picture.h"
#include "results/scheme_switch.h"
#include "view/raster.h"
#include "view/result_canvas.h"
#include "view/scene_canvas.h"
#include "view/selection.h"
#include "view/ui/drawing_area.h"
#include "view/view_state.h"

using namespace kelta;

namespace {

constexpr int W = 1600, H = 1200;
constexpr int Positions = 10000;

using Clock = std::chrono::steady_clock;
double Ms(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The host of the handlers: an offscreen drawing area and the side panel's
// labels, as the model window gives them.
struct BenchHost : PointerHost {
    DrawingArea area;
    std::array<QLabel, 31> labels;
    QSize AreaSize() const override { return area.size(); }
    const QImage& Bitmap() const override { return const_cast<DrawingArea&>(area).Bitmap().Image(); }
    QRgb Background() const override { return area.Background(); }
    quint64 PictureSerial() const override { return area.PictureSerial(); }
    void DrawInverted(std::span<const OverlayFigure> figures) override {
        area.DrawInverted([&](QPainter& p) { PaintOverlay(p, figures); }, FiguresBounds(figures));
    }
    void SetPanelText(int label, const QString& text) override { labels[size_t(label)].setText(text); }
};

// The search as the rules give it: every item in number order, projected
// and tested, the first hit wins (while adding, the first point, else the
// last other object hit).
struct Scan {
    const ModelStore& s;
    const ViewState& v;
    const QImage& bitmap;
    QRgb background;
    const ResultPointCache* labels;
    bool Inside(QPoint p) const { return p.x() >= 0 && p.y() >= 0 && p.x() < W && p.y() < H; }
    bool Hit(const TPoint3D& at, QPoint c, QPoint& p) const {
        if (!v.XYZ(at, p) || !Inside(p)) return false;
        const int dx = c.x() - p.x(), dy = c.y() - p.y();
        return std::nearbyint(std::sqrt(double(dx * dx + dy * dy))) < 5;
    }
    bool Ink(QPoint p) const { return (bitmap.pixel(p) & 0xFFFFFFu) != (background & 0xFFFFFFu); }
    int Find(QPoint c, uint8_t mode) const {
        const SetofByte& vis = s.Settings.VisibleGroups;
        QPoint p;
        if (s.ResultsLoaded && s.Counters.ElementComponent != 0) {
            const int NN = s.Counters.NN;
            if (labels)
                for (int k = 1; k <= labels->Count(); ++k) {
                    const ResultPoint& r = labels->Record(k);
                    const int dx = c.x() - r.X, dy = c.y() - r.Y;
                    if (Inside({r.X, r.Y}) && InAny(r.Groups, vis) && dx * dx + dy * dy < 25) return NN + k;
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
            if (o.Kind == KindDeleted || (o.Kind == KindLine && o.Len(2) > 1) || !InAny(o.Groups, vis)) continue;
            if (!Hit(o.Point, c, p)) continue;
            found = i;
            if (!adding || o.Kind == KindPoint) break;
        }
        return found;
    }
};

// Picks every position through the handlers' search (index) and the scan;
// false when they differ anywhere.
bool Compare(const char* name, PointerHandlers& pointer, const Scan& scan, const std::vector<QPoint>& at,
             uint8_t mode) {
    std::vector<int> indexed(at.size());
    std::vector<double> pick;
    pick.reserve(at.size());
    for (size_t k = 0; k < at.size(); ++k) {
        const auto a = Clock::now();
        indexed[k] = pointer.HoverSearch(at[k], false);
        pick.push_back(Ms(a, Clock::now()) * 1000);
    }
    // The scan's time per pick on every tenth position, one thread.
    std::vector<double> scanned;
    for (size_t k = 0; k < at.size(); k += 10) {
        const auto a = Clock::now();
        const int found = scan.Find(at[k], mode);
        scanned.push_back(Ms(a, Clock::now()));
        if (found != indexed[k]) {
            std::fprintf(stderr, "%s: at (%d, %d) the index finds %d, the scan %d\n", name, at[k].x(), at[k].y(),
                         indexed[k], found);
            return false;
        }
    }
    // The agreement at every position, on several threads.
    const int threads = std::clamp(platform::UsableProcessors(), 2, 6);
    std::vector<int> bad(size_t(threads), -1);
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t)
        pool.emplace_back([&, t] {
            for (size_t k = size_t(t); k < at.size(); k += size_t(threads))
                if (scan.Find(at[k], mode) != indexed[k]) {
                    bad[size_t(t)] = int(k);
                    return;
                }
        });
    for (std::thread& t : pool)
        t.join();
    for (int k : bad)
        if (k >= 0) {
            std::fprintf(stderr, "%s: at (%d, %d) the index and the scan differ\n", name, at[size_t(k)].x(),
                         at[size_t(k)].y());
            return false;
        }
    int hits = 0;
    for (int f : indexed)
        hits += f != 0;
    std::printf("%s_positions: %zu count\n", name, at.size());
    std::printf("%s_positions_on_items: %d count\n", name, hits);
    std::printf("%s_scan_ms: %.3f ms\n", name, Median(scanned));
    std::printf("%s_pick_us: %.2f us\n", name, Median(pick));
    std::printf("%s_pick_slowest_us: %.2f us\n", name, *std::max_element(pick.begin(), pick.end()));
    return true;
}

// Positions half on items (an item's pixel, moved within the reach) and
// half on empty space (where the index finds nothing).
std::vector<QPoint> Positions_(PointerHandlers& pointer, const std::vector<QPoint>& items, std::mt19937& rng) {
    std::vector<QPoint> at;
    std::uniform_int_distribution<size_t> item(0, items.size() - 1);
    std::uniform_int_distribution<int> off(-3, 3), x(0, W - 1), y(0, H - 1);
    while (int(at.size()) < Positions / 2)
        at.push_back(items[item(rng)] + QPoint(off(rng), off(rng)));
    int empty = 0;
    while (empty < Positions / 2) {
        const QPoint p(x(rng), y(rng));
        if (pointer.HoverSearch(p, false) != 0) continue;
        at.push_back(p);
        ++empty;
    }
    std::shuffle(at.begin(), at.end(), rng);
    return at;
}

bool MeshModel(BenchHost& host) {
    const int n = 1000;
    ModelStore store;
    ViewState view(store);
    view.SetSize(W, H);
    store.Settings.VisibleGroups = SetofByte{0};
    const float dx = 1.0f, dy = 0.75f;
    store.Header.Scale = 0.6f * W / (n * dx);
    // sigma x of each element's four corners: 0..399 across the columns.
    bench::QuadMesh(store, n, dx, dy, 6 /* QU-SHELL */, [](MeshRecord& r, int i, int) {
        auto& R = r.ElementResults();
        for (int p = 0; p < 4; ++p)
            R[size_t(18 * p + 6)] = float((i + (p == 1 || p == 2)) % 400);
    });
    store.Settings.ShownElementCount = n * n;
    store.ResultsLoaded = 1;
    store.Settings.ModelView = 0;
    store.Settings.MeshView = 1;
    store.Options.MeshOnMaps = false;
    store.Counters.ElementComponent = 7;
    store.Counters.ElementMinimum = 0;
    store.Counters.ElementMaximum = 400;
    ResultViewState state;
    state.NodeMode = false;
    state.ElementColourMode = 16;
    state.Palettes.Element.Node = true;
    state.Palettes.Element.Map = true;
    state.Palettes.Element.Legend = true;

    // The sigma x colour map, drawn as the results view draws it.
    host.area.resize(W, H);
    host.area.ResizeBitmap();
    ResultPictureBuffers buffers;
    {
        QuietSolidView solid;
        RasterTarget raster{host.area.Bitmap(), host.area.Buffer(), view};
        QPainter p(&host.area.Bitmap().Image());
        BitmapResultCanvas canvas(raster, p, LabelFontOf(store.Appearance.LabelFont()));
        PictureContext pc(store, view, state, canvas, buffers, solid);
        GrafikaWynikow(pc);
    }
    host.area.PresentBitmap();

    Neighbours nb = Neighbours::Defaults();
    QuietModelWindow editor;
    nb.Install(editor);
    PointerHandlers pointer(store, nb, view, host);
    pointer.Results = &state;
    pointer.Points = &buffers.Cache;

    // The index of the picture, built once.
    std::vector<double> build;
    for (int k = 0; k < 3; ++k) {
        HoverIndex index;
        const auto a = Clock::now();
        index.SetPicture(store, view, &buffers.Cache, host.PictureSerial());
        index.BuildAll();
        build.push_back(Ms(a, Clock::now()));
    }
    std::printf("mesh_index_build_ms: %.2f ms\n", Median(build));

    std::mt19937 rng(11);
    std::vector<QPoint> items;
    for (int k = 1; k <= store.Counters.NN; k += 97) {
        QPoint p;
        if (view.XYZ(NodePosition(store, k), p)) items.push_back(p);
    }
    const std::vector<QPoint> at = Positions_(pointer, items, rng);
    const Scan scan{store, view, host.area.Bitmap().Image(), host.Background(), &buffers.Cache};
    if (!Compare("mesh", pointer, scan, at, Zoom)) return false;

    // Whole moves: onto an item after empty space, so that each one
    // searches, draws the marker and reads the item out.
    std::vector<QPoint> onItems, empty;
    for (const QPoint& p : at)
        (pointer.HoverSearch(p, false) != 0 ? onItems : empty).push_back(p);
    std::vector<double> moves;
    PointerEvent e;
    for (size_t k = 0; k < 300 && k < onItems.size() && k < empty.size(); ++k) {
        e.At = empty[k];
        pointer.PaintBox1MouseMove(e);
        e.At = onItems[k];
        const auto a = Clock::now();
        pointer.PaintBox1MouseMove(e);
        moves.push_back(Ms(a, Clock::now()));
        if (editor.Mouse.HoverMarkShown != 1) {
            std::fprintf(stderr, "mesh: the move onto (%d, %d) read nothing out\n", e.At.x(), e.At.y());
            return false;
        }
    }
    std::printf("hover_move_1m_moves: %zu count\n", moves.size());
    std::printf("hover_move_1m_ms: %.3f ms\n", Median(moves));
    std::printf("hover_move_1m_slowest_ms: %.3f ms\n", *std::max_element(moves.begin(), moves.end()));
    return true;
}

bool ObjectModel(BenchHost& host) {
    ModelStore store;
    ViewState view(store);
    view.SetSize(W, H);
    store.Settings.VisibleGroups = SetofByte{0};
    // A lattice of 30 x 30 x 30 points joined along the axes, cut at
    // 100,000 objects, seen from a turned view.
    const int m = 30;
    auto id = [&](int i, int j, int k) { return 1 + i + m * (j + m * k); };
    for (int k = 0; k < m; ++k)
        for (int j = 0; j < m; ++j)
            for (int i = 0; i < m; ++i) {
                const int p = store.AddObject(KindPoint);
                store.Obj(p).Point = {float(i), float(j), float(k)};
                store.Obj(p).Groups = SetofByte{0};
            }
    for (int k = 0; k < m && store.Header.N < 100000; ++k)
        for (int j = 0; j < m && store.Header.N < 100000; ++j)
            for (int i = 0; i < m && store.Header.N < 100000; ++i)
                for (int d = 0; d < 3 && store.Header.N < 100000; ++d) {
                    const int a = id(i, j, k);
                    const int b = d == 0 ? (i + 1 < m ? id(i + 1, j, k) : 0)
                                : d == 1 ? (j + 1 < m ? id(i, j + 1, k) : 0)
                                         : (k + 1 < m ? id(i, j, k + 1) : 0);
                    if (!b) continue;
                    const int l = store.AddObject(KindLine);
                    ModelObject& o = store.Obj(l);
                    o.Ref(1, 1) = a;
                    o.Ref(1, 2) = b;
                    o.Len(1) = 2;
                    o.Ref(2, 1) = l;
                    o.Len(2) = 1;
                    o.Groups = SetofByte{0};
                    o.Point = (store.Obj(a).Point + store.Obj(b).Point) * 0.5;
                }
    store.Header.ExtentMin = {0, 0, 0};
    store.Header.ExtentMax = {float(m - 1), float(m - 1), float(m - 1)};
    store.Header.Scale = 0.4f * std::sqrt(float(W * W + H * H)) / (std::sqrt(3.0f) * (m - 1));
    view.MatrixRotateWokolOsi(false, false, true, 15);
    view.MatrixRotateWokolOsi(true, false, false, -75);
    host.area.Bitmap().Image().fill(host.Background());
    host.area.PresentBitmap();

    Neighbours nb = Neighbours::Defaults();
    QuietModelWindow editor;
    nb.Install(editor);
    PointerHandlers pointer(store, nb, view, host);
    std::printf("objects_count: %d count\n", store.Header.N);
    std::vector<double> build;
    for (int k = 0; k < 3; ++k) {
        HoverIndex index;
        const auto a = Clock::now();
        index.SetPicture(store, view, nullptr, host.PictureSerial());
        index.BuildAll();
        build.push_back(Ms(a, Clock::now()));
    }
    std::printf("objects_index_build_ms: %.2f ms\n", Median(build));
    std::mt19937 rng(5);
    std::vector<QPoint> items;
    for (int k = 1; k <= store.Header.N; k += 7) {
        QPoint p;
        if (view.XYZ(store.Obj(k).Point, p)) items.push_back(p);
    }
    const Scan scan{store, view, host.area.Bitmap().Image(), host.Background(), nullptr};
    for (auto [mode, name] : {std::pair{uint8_t(Select), "objects_select"}, std::pair{uint8_t(DodajLL), "objects_dodajll"}}) {
        store.MouseMode = mode;
        const std::vector<QPoint> at = Positions_(pointer, items, rng);
        if (!Compare(name, pointer, scan, at, mode)) return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    benchcli::Read(argc, argv,
                   {"The hover search of the model view against a plain scan of every item, on a 1000 x 1000 "
                    "shell mesh and on 100,000 points and lines.",
                    {},
                    {}});

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BenchHost host;
    host.area.resize(W, H);
    host.area.ResizeBitmap();
    if (!MeshModel(host)) return 1;
    if (!ObjectModel(host)) return 1;
    return 0;
}
