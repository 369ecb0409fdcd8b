// Repaint timings of the model view at 1600 x 1200: a 3D frame of 100,000
// bars drawn as model lines and as value-coloured bars, a colour map of
// 20,000 quadrilaterals, the clear of the bitmap and the depth buffer, and
// the mesh scene of a 1,000 x 1,000 quadrilateral mesh with its node numbers
// (the mesh drawing alone, and the whole picture the mesh view paints before
// results are loaded).

#include <QGuiApplication>
#include <QImage>
#include <QLine>
#include <QPainter>
#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <functional>
#include <vector>

#include "command_line.h"
#include "core/model_store.h"
#include "core/neighbours.h"
#include "core/quiet_services.h"
#include "median_time.h"
#include "quad_mesh.h"
#include "results/result_picture.h"
#include "results/scheme_switch.h"
#include "view/mesh_drawing.h"
#include "view/raster.h"
#include "view/result_canvas.h"
#include "view/scene_canvas.h"
#include "view/view_state.h"

using namespace kelta;

namespace {

constexpr int W = 1600, H = 1200;

struct Bar {
    TPoint3D a, b;
};

// A space frame of n x n x m nodes joined along the three axes.
std::vector<Bar> Frame(int target) {
    std::vector<Bar> bars;
    const int n = 26, m = 52;
    for (int k = 0; k < m && int(bars.size()) < target; ++k)
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                const TPoint3D p(float(i), float(j), float(k) * 0.5f);
                if (i + 1 < n) bars.push_back({p, {p.X + 1, p.Y, p.Z}});
                if (j + 1 < n) bars.push_back({p, {p.X, p.Y + 1, p.Z}});
                if (k + 1 < m) bars.push_back({p, {p.X, p.Y, p.Z + 0.5f}});
            }
    bars.resize(std::min<std::size_t>(bars.size(), target));
    return bars;
}

double ResultPictureMs(ModelStore& store, ViewState& view, ResultViewState& state, int runs, double& cpuMs);

// The mesh scene: a full repaint of an n x n quadrilateral mesh filling the
// view (clear, every element through RysujSiatke one call at a time as the
// results scene draws them, copy to the screen image), and the node numbers
// of the first 100,000 nodes in view.
void MeshScene() {
    const int n = 1000;
    ModelStore store;
    ViewState view(store);
    view.SetSize(W, H);
    bench::QuadMesh(store, n, 1.0f, 0.75f, 4); // QU-PSN
    store.Header.Scale = float(W - 2) / n;

    OffscreenBitmap bitmap;
    bitmap.Resize(W, H, qRgb(255, 255, 255));
    QImage screen;
    const QFont font = LabelFontOf(store.Appearance.LabelFont());
    std::printf("mesh_elements: %d count\n", n * n);
    std::printf("repaint_mesh_1m_quads: %.2f ms\n", MedianMs(5, [&] {
                    bitmap.WyczyscImage1(qRgb(255, 255, 255), false);
                    QPainter p(&bitmap.Image());
                    SceneCanvas c(view, store.Appearance.Colours, bitmap, p, font);
                    MeshDrawing mesh(c, false);
                    for (int e = 1; e <= n * n; ++e)
                        mesh.RysujSiatke(e, e, 0);
                    p.end();
                    screen = bitmap.Image().copy();
                }));

    // The same mesh before any results are loaded, as the model window shows
    // it: the whole result picture in its start state (node mode, no
    // component) drawing outlines and centre dots.
    store.Settings.ShownElementCount = n * n;
    ResultViewState start;
    double cpu = 0;
    std::printf("mesh_picture_1m_quads: %.2f ms\n", ResultPictureMs(store, view, start, 5, cpu));
    std::printf("mesh_picture_1m_quads_cpu: %.2f ms\n", cpu);

    // 100,000 visible nodes: the mesh's first 100 rows, zoomed so that their
    // numbers do not overlap much; the rest lie off the bitmap.
    store.Counters.NN = 100 * (n + 1);
    std::printf("mesh_numbers_nodes: %d count\n", store.Counters.NN);
    std::printf("mesh_numbers_100k_nodes: %.2f ms\n", MedianMs(5, [&] {
                    QPainter p(&bitmap.Image());
                    SceneCanvas c(view, store.Appearance.Colours, bitmap, p, font);
                    DrawMeshNumbers(c, 1);
                }));
}

// The processor time of this thread, in ms: on a machine shared with other
// work it leaves out the time the picture waited for a processor.
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// A whole result picture at W x H through the bitmap canvas, values off;
// the median wall time, and in cpuMs the median processor time.
double ResultPictureMs(ModelStore& store, ViewState& view, ResultViewState& state, int runs, double& cpuMs) {
    OffscreenBitmap bitmap;
    bitmap.Resize(W, H, qRgb(255, 255, 255));
    DepthBuffer buffer;
    buffer.StressBufClear(W, H);
    ResultPictureBuffers buffers;
    QuietSolidView solid;
    const QFont font = LabelFontOf(store.Appearance.LabelFont());
    std::vector<double> cpu;
    const double wall = MedianMs(runs, [&] {
        const double c0 = ThreadCpuMs();
        bitmap.WyczyscImage1(qRgb(255, 255, 255), false);
        RasterTarget raster{bitmap, buffer, view};
        QPainter p(&bitmap.Image());
        BitmapResultCanvas canvas(raster, p, font);
        PictureContext pc(store, view, state, canvas, buffers, solid);
        GrafikaWynikow(pc);
        cpu.push_back(ThreadCpuMs() - c0);
    });
    std::sort(cpu.begin(), cpu.end());
    cpuMs = cpu[cpu.size() / 2];
    return wall;
}

// An element colour map of sigma x on an n x n QU-SHELL mesh that fills the
// view: 16 colours, "Node" down, the legend on.
void ResultMap() {
    const int n = 1000;
    ModelStore store;
    ViewState view(store);
    view.SetSize(W, H);
    bench::QuadMesh(store, n, 1.0f, 0.75f, 6, [](MeshRecord& r, int i, int) { // QU-SHELL
        auto& R = r.ElementResults();
        for (int p = 0; p < 4; ++p) R[size_t(18 * p + 6)] = float((i + (p == 1 || p == 2)) % 400);
    });
    store.Header.Scale = float(W - 12) / n;
    store.Settings.ShownElementCount = n * n;
    store.ResultsLoaded = 1;
    store.Settings.ModelView = 0;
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
    double cpu = 0;
    std::printf("result_map_1m_quads: %.2f ms\n", ResultPictureMs(store, view, state, 5, cpu));
    std::printf("result_map_1m_quads_cpu: %.2f ms\n", cpu);
}

// Mz diagrams of 100,000 BEAM-3D bars in local axes.
void ResultDiagrams() {
    ModelStore store;
    ViewState view(store);
    view.SetSize(W, H);
    store.Settings.VisibleGroups.Include(0);
    store.Header.ExtentMin = {0, 0, 0};
    store.Header.ExtentMax = {25, 25, 25};
    store.Header.Scale = 0.4f * std::sqrt(float(W * W + H * H)) / 43.3f;
    view.MatrixRotateWokolOsi(false, false, true, 15);
    view.MatrixRotateWokolOsi(true, false, false, -75);
    const std::vector<Bar> bars = Frame(100000);
    const int nb = int(bars.size());
    // Nodes: two per bar and one orientation node per bar, off the bar's axis.
    int node = 0;
    for (const Bar& b : bars) {
        const TPoint3D d = b.b - b.a;
        const TPoint3D o = std::fabs(d.Z) > 0 ? TPoint3D(b.a.X + 1, b.a.Y, b.a.Z) : TPoint3D(b.a.X, b.a.Y, b.a.Z + 1);
        for (const TPoint3D& p : {b.a, b.b, o}) {
            store.NewMesh(++node, true);
            store.Mesh(node).Coordinates = p;
            store.Mesh(node).NodeGroups.Include(0);
        }
    }
    store.Counters.NN = node;
    for (int e = 1; e <= nb; ++e) {
        MeshRecord& r = store.Mesh(e);
        r.Type = 2; // BEAM-3D
        r.Order = 1;
        r.Nodes[0] = 3 * e - 2;
        r.Nodes[1] = 3 * e - 1;
        r.Nodes[2] = 3 * e;
        r.ElementGroups.Include(0);
        auto& R = r.ElementResults();
        R[5] = float(e % 97) - 40;
        R[18 + 5] = float((e * 7) % 89) - 30;
    }
    store.Counters.NE = nb;
    store.Settings.ShownElementCount = nb;
    store.ResultsLoaded = 1;
    store.Settings.ModelView = 0;
    store.Options.MeshOnMaps = false;
    store.Counters.ElementComponent = 6;
    store.Counters.ElementMinimum = -60;
    store.Counters.ElementMaximum = 60;
    store.Counters.DiagramRangeFactor = 100.0f / 120;
    ResultViewState state;
    state.NodeMode = false;
    state.ElementColourMode = 0;
    state.Palettes.Element.Map = false;
    state.Palettes.Element.Diag = true;
    state.Palettes.Element.Legend = true;
    double cpu = 0;
    std::printf("result_diagrams_100k_bars: %.2f ms\n", ResultPictureMs(store, view, state, 5, cpu));
    std::printf("result_diagrams_100k_bars_cpu: %.2f ms\n", cpu);
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args = benchcli::Read(
        argc, argv,
        {"Repaints of the model view at 1600 x 1200: a frame of 100,000 bars, a colour map, the clears, "
         "a 1000 x 1000 mesh scene.",
         {{"ONLY", "picture: the two whole result pictures alone"}},
         {}});

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // "repaint picture" runs only the two whole result pictures.
    if (!args.empty() && benchcli::Word(args[0], {"picture"}, "ONLY") == "picture") {
        ResultMap();
        ResultDiagrams();
        return 0;
    }
    MeshScene();
    ResultMap();
    ResultDiagrams();
    ModelStore store;
    ViewState view(store);
    view.SetSize(W, H);
    store.Header.ExtentMin = {0, 0, 0};
    store.Header.ExtentMax = {25, 25, 25};
    store.Header.Scale = 0.4f * std::sqrt(float(W * W + H * H)) / 43.3f;
    view.MatrixRotateWokolOsi(false, false, true, 15);
    view.MatrixRotateWokolOsi(true, false, false, -75);

    OffscreenBitmap bitmap;
    bitmap.Resize(W, H, qRgb(255, 255, 255));
    DepthBuffer buffer;
    buffer.StressBufClear(W, H);
    QImage screen;
    RasterTarget target{bitmap, buffer, view};

    const std::vector<Bar> bars = Frame(100000);
    std::printf("bars: %zu count\n", bars.size());

    std::vector<QLine> lines;
    lines.reserve(bars.size());
    const double modelLines = MedianMs(15, [&] {
        bitmap.WyczyscImage1(qRgb(255, 255, 255), false);
        lines.clear();
        for (const Bar& b : bars) {
            QPoint pa, pb;
            if (view.XYZ(b.a, pa) && view.XYZ(b.b, pb)) lines.emplace_back(pa, pb);
        }
        for (const QLine& l : lines)
            bitmap.Line(l.p1(), l.p2(), qRgb(0, 128, 0));
        screen = bitmap.Image().copy();
    });
    std::printf("repaint_frame_100k_bars: %.2f ms\n", modelLines);
    std::printf("repaint_frame_100k_bars_qpainter: %.2f ms\n", MedianMs(15, [&] {
                    bitmap.WyczyscImage1(qRgb(255, 255, 255), false);
                    QPainter p(&bitmap.Image());
                    p.setPen(QColor(0, 128, 0));
                    p.drawLines(lines.data(), int(lines.size()));
                }));
    std::printf("project_200k_points: %.2f ms\n", MedianMs(15, [&] {
                    lines.clear();
                    for (const Bar& b : bars) {
                        QPoint pa, pb;
                        if (view.XYZ(b.a, pa) && view.XYZ(b.b, pb)) lines.emplace_back(pa, pb);
                    }
                }));

    const double valueBars = MedianMs(9, [&] {
        bitmap.WyczyscImage1(qRgb(255, 255, 255), false);
        buffer.StressBufClear(W, H);
        int i = 0;
        for (const Bar& b : bars) {
            const TPoint3D sa = view.XYZ_Real(b.a), sb = view.XYZ_Real(b.b);
            DrawDepthTestedLine(target, {sa.X, sa.Y}, {sb.X, sb.Y}, float(i % 97), float((i + 13) % 97), 64,
                                0, 96);
            ++i;
        }
        screen = bitmap.Image().copy();
    });
    std::printf("repaint_frame_100k_value_bars: %.2f ms\n", valueBars);

    // Colour map: a 200 x 100 grid of quadrilaterals over most of the screen.
    const int nx = 200, ny = 100;
    store.NewMesh(1, false);
    store.Mesh(1).Type = 4;
    store.Mesh(1).Order = 1;
    view.ResetRotation();
    store.Header.ExtentMin = {0, 0, 0};
    store.Header.ExtentMax = {float(nx), float(ny), 0};
    store.Header.Scale = 7.5f;
    const double map = MedianMs(9, [&] {
        bitmap.WyczyscImage1(qRgb(255, 255, 255), false);
        buffer.StressBufClear(W, H);
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i) {
                const TPoint3D m[4] = {{float(i), float(j), 0},
                                       {float(i + 1), float(j), 0},
                                       {float(i + 1), float(j + 1), 0},
                                       {float(i), float(j + 1), 0}};
                TPoint2D s[4];
                for (int c = 0; c < 4; ++c) {
                    const TPoint3D r = view.XYZ_Real(m[c]);
                    s[c] = {r.X, r.Y};
                }
                const float v[4] = {float(i), float(i + 1), float(i + 1), float(i)};
                FillPolygonWithDepth(target, 4, s, m, 10, 64, 0, nx, v);
            }
        screen = bitmap.Image().copy();
    });
    std::printf("repaint_colour_map_20k_quads: %.2f ms\n", map);

    std::printf("clear_bitmap: %.3f ms\n",
                MedianMs(31, [&] { bitmap.WyczyscImage1(qRgb(255, 255, 255), false); }));
    std::printf("clear_depth_buffer: %.3f ms\n", MedianMs(31, [&] { buffer.StressBufClear(W, H); }));
    return 0;
}
