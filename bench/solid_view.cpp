// The solid 3D view at 1600 x 1200: a 3D steel frame of 100,000 BEAM-3D bars
// drawn with their real sections ("Widok 3D" down) against the same picture
// as a wire frame (the anchor), and the painter's ordering of 100,000 and
// 1,000,000 elements. Five section entries: HE 300 B columns, IPE 400 beams,
// box girders, UPN 200 pairs and pipe bracing.

#include <QGuiApplication>
#include <QPainter>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <random>
#include <vector>

#include "command_line.h"
#include "core/model_store.h"
#include "median_time.h"
#include "results/result_picture.h"
#include "results/scheme_switch.h"
#include "solidview/solid_view.h"
#include "view/raster.h"
#include "view/result_canvas.h"
#include "view/scene_canvas.h"
#include "view/view_state.h"

using namespace kelta;

namespace {

constexpr int W = 1600, H = 1200;
constexpr int Runs = 7;

// The processor time of this thread, in ms: on a machine shared with other
// work it leaves out the time the step waited for a processor.
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The median wall time of the step, and in cpuMs its median processor time.
double Measure(const std::function<void()>& f, double& cpuMs) {
    std::vector<double> cpu;
    const double wall = MedianMs(Runs, [&] {
        const double c0 = ThreadCpuMs();
        f();
        cpu.push_back(ThreadCpuMs() - c0);
    });
    std::sort(cpu.begin(), cpu.end());
    cpuMs = cpu[cpu.size() / 2];
    return wall;
}

// A frame of n x n x m nodes 6 m apart (4 m storeys) joined along the
// three axes; each bar has an orientation node of its own.
void Frame(ModelStore& s, int target) {
    const char* sections[] = {
        "Profil  8-0xh = 300 mmxs = 300 mmxt = 19 mmxg = 11 mm",            // HE 300 B
        "Profil  7-0xh = 400 mmxs = 180 mmxt = 13,5 mmxg = 8,6 mm",         // IPE 400
        "Skrzynkowy 0,3x0,5x0,02x0,02x0,015",                               // box girder
        "Profil  2-0xh = 200 mmxs = 75 mmxt = 11,5 mmxg = 8,5 mmxd1 = 0,1", // UPN 200 pair
        "Rurowy 0,2x0,18",                                                  // pipe
    };
    s.Register.Count = 5;
    for (int k = 0; k < 5; ++k)
        s.Register.Entry(k + 1).Cells[9] = QString::fromUtf8(sections[k]);
    s.Units.LengthUnit = 2;
    const int n = 26, m = 52;
    const float dx = 6, dz = 4;
    auto node = [&](int i, int j, int k) { return (k * n + j) * n + i + 1; };
    int nodes = n * n * m;
    for (int k = 0; k < m; ++k)
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                const int id = node(i, j, k);
                s.NewMesh(id, true);
                s.Mesh(id).Coordinates = {i * dx, j * dx, k * dz};
                s.Mesh(id).NodeGroups.Include(0);
            }
    int e = 0;
    std::vector<std::array<int, 4>> bars; // a, b, orientation axis (0 x, 1 z), section
    for (int k = 0; k < m && int(bars.size()) < target; ++k)
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                if (i + 1 < n) bars.push_back({node(i, j, k), node(i + 1, j, k), 1, (j % 4 == 0) ? 3 : 2});
                if (j + 1 < n) bars.push_back({node(i, j, k), node(i, j + 1, k), 1, (i % 3 == 0) ? 5 : 4});
                if (k + 1 < m) bars.push_back({node(i, j, k), node(i, j, k + 1), 0, 1});
            }
    bars.resize(std::min<size_t>(bars.size(), size_t(target)));
    // Elements take the records after the nodes; records are shared as the
    // model's are (node part and element part of one record).
    for (const auto& b : bars) {
        ++e;
        const TPoint3D pa = s.Mesh(b[0]).Coordinates, pb = s.Mesh(b[1]).Coordinates;
        const int o = ++nodes;
        if (!s.HasMeshRecord(o)) s.NewMesh(o, true);
        s.Mesh(o).Coordinates = pa + (b[2] == 1 ? TPoint3D{0, 0, 1} : TPoint3D{1, 0, 0});
        if (!s.HasMeshRecord(e)) s.NewMesh(e, false);
        MeshRecord& r = s.Mesh(e);
        r.Type = 2; // BEAM-3D
        r.Order = 1;
        r.Nodes[0] = b[0];
        r.Nodes[1] = b[1];
        r.Nodes[2] = o;
        r.Section = uint8_t(b[3]);
        r.Material = 1;
        r.Centre = r.DrawnCentre = (pa + pb) * 0.5;
        r.ElementGroups.Include(0);
    }
    s.Counters.NN = nodes;
    s.Counters.NE = e;
    s.Settings.ShownElementCount = e;
    s.Settings.VisibleGroups.Include(0);
    s.Header.ExtentMin = {0, 0, 0};
    s.Header.ExtentMax = {(n - 1) * dx, (n - 1) * dx, (m - 1) * dz};
}

double PictureMs(ModelStore& store, ViewState& view, bool solidOn, double& cpuMs) {
    OffscreenBitmap bitmap;
    bitmap.Resize(W, H, qRgb(255, 255, 255));
    DepthBuffer buffer;
    ResultPictureBuffers buffers;
    ResultViewState state;
    SolidView solid(store);
    const QFont font = LabelFontOf(store.Appearance.LabelFont());
    store.DepthOrderRefresh = solidOn ? 1 : 0;
    return Measure(
        [&] {
            bitmap.WyczyscImage1(qRgb(255, 255, 255), false);
            buffer.StressBufClear(W, H);
            RasterTarget raster{bitmap, buffer, view};
            QPainter p(&bitmap.Image());
            solid.Raster = [&] { return &raster; };
            solid.Painter = [&] { return &p; };
            BitmapResultCanvas canvas(raster, p, font);
            PictureContext pc(store, view, state, canvas, buffers, solid);
            pc.Switches.SolidView = solidOn;
            pc.Switches.Widok3D = solidOn;
            GrafikaWynikow(pc);
        },
        cpuMs);
}

double OrderMs(int count, double& cpuMs) {
    ModelStore s;
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> c(-100, 100);
    for (int e = 1; e <= count; ++e) {
        s.NewMesh(e, false);
        s.Mesh(e).DrawnCentre = {c(rng), c(rng), c(rng)};
    }
    s.Counters.NE = s.Settings.ShownElementCount = count;
    s.Settings.ViewAxis1 = {0.8f, 0.6f, 0};
    s.Settings.ViewAxis2 = {-0.6f, 0.8f, 0};
    ViewState view(s);
    DepthOrderScratch scratch;
    return Measure([&] { UstawKolejnoscElementow(s, view, scratch); }, cpuMs);
}

} // namespace

int main(int argc, char** argv) {
    benchcli::Read(argc, argv,
                   {"The solid 3D view of a frame of 100,000 bars against its wire frame, and the painter's "
                    "ordering of 100,000 and 1,000,000 elements.",
                    {},
                    {}});

    QGuiApplication app(argc, argv);
    ModelStore store;
    Frame(store, 100000);
    ViewState view(store);
    view.SetSize(W, H);
    view.MatrixRotateWokolOsi(true, false, false, -60);
    view.MatrixRotateWokolOsi(false, true, false, 30);
    const TPoint3D d = store.Header.ExtentMax - store.Header.ExtentMin;
    const double diag = std::sqrt(double(d.X) * d.X + double(d.Y) * d.Y + double(d.Z) * d.Z);
    store.Header.Scale = float(std::min(W, H) / diag);
    DepthOrderScratch scratch;
    UstawKolejnoscElementow(store, view, scratch);
    std::printf("solid_frame_bars: %d count\n", store.Counters.NE);
    double solidCpu = 0, wireCpu = 0, o100kCpu = 0, o1mCpu = 0;
    const double solid = PictureMs(store, view, true, solidCpu);
    const double wire = PictureMs(store, view, false, wireCpu);
    std::printf("solid_frame_100k_bars_ms: %.2f ms\n", solid);
    std::printf("wire_frame_100k_bars_ms: %.2f ms\n", wire);
    std::printf("solid_to_wire_ratio: %.2f x\n", solid / wire);
    std::printf("solid_frame_100k_bars_cpu_ms: %.2f ms\n", solidCpu);
    std::printf("wire_frame_100k_bars_cpu_ms: %.2f ms\n", wireCpu);
    std::printf("solid_to_wire_cpu_ratio: %.2f x\n", solidCpu / wireCpu);
    const double o100k = OrderMs(100000, o100kCpu), o1m = OrderMs(1000000, o1mCpu);
    std::printf("depth_order_100k_ms: %.2f ms\n", o100k);
    std::printf("depth_order_1m_ms: %.2f ms\n", o1m);
    std::printf("depth_order_1m_to_100k_ratio: %.2f x\n", o1m / o100k);
    std::printf("depth_order_100k_cpu_ms: %.2f ms\n", o100kCpu);
    std::printf("depth_order_1m_cpu_ms: %.2f ms\n", o1mCpu);
    std::printf("depth_order_1m_to_100k_cpu_ratio: %.2f x\n", o1mCpu / o100kCpu);
    return 0;
}
