// The displacement animation on a σx colour map of 100,000 QU-SHELL elements
// (16 colours, "Node" down, the legend on) at 1600 x 1200 with 20 result
// schemes read from a results file: one still picture (the anchor), a frame
// captured by the simple animation and by the animation by schemes (the
// latter with the scheme's load, also measured alone), a stored frame shown
// on the drawing area at delay 0, and the memory of the 20 frames.
// Usage: animation (run offscreen: QT_QPA_PLATFORM=offscreen). The results
// file (about 2.7 GB) is written into a temporary folder and removed.

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <new>
#include <vector>

#include "analysis/binary_results.h"
#include "command_line.h"
#include "core/model_store.h"
#include "core/neighbours.h"
#include "core/quiet_services.h"
#include "results/animation.h"
#include "results/result_extremes.h"
#include "results/result_picture.h"
#include "results/scheme_switch.h"
#include "view/result_canvas.h"
#include "view/scene_canvas.h"
#include "view/ui/drawing_area.h"
#include "view/view_state.h"

using namespace kelta;

// Every allocation through operator new is counted, to show that playing a
// frame allocates nothing.
namespace {
std::atomic<long> allocations{0};
}
void* operator new(std::size_t n) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr int W = 1600, H = 1200;
constexpr int Columns = 400, Rows = 250, Schemes = 20;

double Ms(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

// The processor time of the program so far: unlike the clock, it does not
// grow while other programs of a loaded machine hold the processor.
double CpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double MedianMs(int runs, const std::function<void()>& f) {
    std::vector<double> t;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer c;
        c.start();
        f();
        t.push_back(Ms(c));
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

// σx of scheme s at the corner point p of element (i, j): a field that moves
// with the scheme, so every frame differs.
float Sigma(int s, int i, int j, int p) {
    const int x = i + (p == 1 || p == 2), y = j + (p >= 2);
    return float((x * (s + 3) + y * (Schemes - s + 1)) % 400) - 150.0f;
}

// The mesh filling the view, and the results file of its 20 schemes: the
// node displacements, then the element records (stresses in their second
// block).
bool BuildModel(ModelStore& store, const QString& path, ResultsFileInfo& info) {
    const int n1 = Columns + 1;
    const float dx = 1.0f, dy = 1.0f;
    store.Settings.VisibleGroups.Include(0);
    store.Header.ExtentMin = {0, 0, 0};
    store.Header.ExtentMax = {Columns * dx, Rows * dy, 0};
    store.Header.Scale = std::min(float(W - 12) / (Columns * dx), float(H - 12) / (Rows * dy));
    const int NN = n1 * (Rows + 1);
    for (int j = 0; j <= Rows; ++j)
        for (int i = 0; i <= Columns; ++i) {
            const int k = j * n1 + i + 1;
            store.NewMesh(k, true);
            store.Mesh(k).Coordinates = {i * dx, j * dy, 0};
            store.Mesh(k).NodeGroups.Include(0);
        }
    // Records NN + 1 and NN + 2 hold the extremes of the node values.
    store.NewMesh(NN + 1, true);
    store.NewMesh(NN + 2, true);
    store.Counters.NN = NN;
    const int NE = Columns * Rows;
    for (int j = 0; j < Rows; ++j)
        for (int i = 0; i < Columns; ++i) {
            const int e = j * Columns + i + 1;
            MeshRecord& r = store.Mesh(e);
            r.Type = 6; // QU-SHELL
            r.Order = 1;
            const int a = j * n1 + i + 1;
            r.Nodes[0] = a;
            r.Nodes[1] = a + 1;
            r.Nodes[2] = a + n1 + 1;
            r.Nodes[3] = a + n1;
            r.DrawnCentre = r.Centre = {(i + 0.5f) * dx, (j + 0.5f) * dy, 0};
            r.ElementGroups.Include(0);
        }
    store.Counters.NE = NE;
    store.Settings.ShownElementCount = NE;

    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    std::vector<float> nodes(size_t(NN + 2) * 6, 0.0f);
    for (int s = 1; s <= Schemes; ++s) {
        for (int k = 0; k < NN; ++k) {
            nodes[size_t(k) * 6] = 0.001f * float((k % n1) * s % 97);
            nodes[size_t(k) * 6 + 1] = 0.001f * float((k / n1) * (Schemes - s + 1) % 89);
        }
        nodes[size_t(NN + 1) * 6] = 0.097f;
        nodes[size_t(NN + 1) * 6 + 1] = 0.089f;
        f.write(reinterpret_cast<const char*>(nodes.data()), qint64(nodes.size() * 4));
    }
    const qint64 elements = f.pos();
    constexpr int RecordFloats = ElementResultRecordSize / 4;
    std::vector<float> set(size_t(NE) * RecordFloats, 0.0f);
    for (int s = 1; s <= Schemes; ++s) {
        for (int j = 0; j < Rows; ++j)
            for (int i = 0; i < Columns; ++i) {
                float* rec = set.data() + size_t(j * Columns + i) * RecordFloats;
                for (int p = 0; p < 4; ++p) rec[48 + 18 * p + 6] = Sigma(s, i, j, p);
            }
        if (f.write(reinterpret_cast<const char*>(set.data()), qint64(set.size() * 4)) != qint64(set.size() * 4))
            return false;
    }
    f.close();
    info.Path = path;
    info.NN = NN;
    info.NE = NE;
    info.Sets = Schemes;
    info.Offsets.Displacement = 0;
    info.Offsets.Element = elements;
    return true;
}

// The model window as the animation sees it, drawing into a drawing area's
// off-screen bitmap; the clock is stepped by the benchmark.
struct Host : AnimationHost {
    ModelStore& store;
    ResultViewState& state;
    ResultsFile& file;
    ViewState view;
    DrawingArea area;
    ResultPictureBuffers buffers;
    QuietSolidView solid;
    QFont font;
    AnimationSettings settings;
    bool pending = false;

    Host(ModelStore& s, ResultViewState& st, ResultsFile& f) : store(s), state(st), file(f), view(s) {
        view.SetSize(W, H);
        area.resize(W, H);
        area.ResizeBitmap();
        area.Buffer().StressBufClear(W, H);
        font = LabelFontOf(store.Appearance.LabelFont());
    }

    void RaisePaletteButtons() override {}
    int SchemeCount() override { return Schemes; }
    void EnableWindows(bool) override {}
    void HideOptions() override {}
    bool Extremes(bool all, int scheme) override {
        return MaxMinSilyWewPrzemRysuj(store, state, &file, buffers.Averages, all, scheme);
    }
    bool ExtremesBySchemes(int scheme, SchemeExtremesTable& perScheme) override {
        return MaxMinSilyWewPrzemRysuj(store, state, &file, buffers.Averages, true, scheme, &perScheme);
    }
    bool LoadScheme(int n) override { return ZmianaSchematuSilent(store, file, state, n, Neighbours::Defaults()); }
    void ReloadShownScheme() override {
        LoadScheme(state.Scheme);
        Repaint();
    }
    void Repaint() override {
        OffscreenBitmap& bitmap = area.Bitmap();
        bitmap.WyczyscImage1(store.Appearance.Colours[ColourSlot::Background], false);
        RasterTarget raster{bitmap, area.Buffer(), view};
        QPainter p(&bitmap.Image());
        BitmapResultCanvas canvas(raster, p, font);
        PictureContext pc(store, view, state, canvas, buffers, solid);
        GrafikaWynikow(pc);
    }
    QImage& Bitmap() override { return area.Bitmap().Image(); }
    void ShowFrame(int, const QImage& frame) override { area.ShowPicture(frame); }
    void PresentBitmap() override { area.PresentBitmap(); }
    void ShowTray(bool) override {}
    AnimationSettings Settings() override { return settings; }
    void UntickCommonScale() override { settings.CommonScale = false; }
    int64_t AvailableMemory() override { return int64_t(1) << 40; }
    void Message(const QString&) override {}
    void Schedule(int) override { pending = true; }
    void Cancel() override { pending = false; }
};

struct Capture {
    double frameMs = 0;
    int frames = 0;
};

// Plays n frames at delay 0; returns the mean time per frame and counts the
// allocations made meanwhile.
double PlayFrames(Host& host, DisplacementAnimation& run, int n, long& allocated) {
    // The first frame sizes the screen image; it is not counted.
    host.pending = false;
    run.Step();
    const long a0 = allocations.load();
    QElapsedTimer clock;
    clock.start();
    int shown = 0;
    while (shown < n && run.Running()) {
        host.pending = false;
        run.Step();
        ++shown;
    }
    const double ms = Ms(clock);
    allocated = allocations.load() - a0;
    return shown > 0 ? ms / shown : 0;
}

double LoadAverage() {
    double l = -1;
    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf", &l) != 1) l = -1;
        std::fclose(f);
    }
    return l;
}

} // namespace

int main(int argc, char** argv) {
    benchcli::Read(
        argc, argv,
        {"The displacement animation on a colour map of 100,000 shells at 1600 x 1200: a still picture, "
         "a frame of each animation, a stored frame shown, the memory of 20 frames.",
         {},
         {}});

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::printf("load_average: %.2f\n", LoadAverage());
    QTemporaryDir dir;
    ModelStore store;
    ResultsFileInfo info;
    QElapsedTimer written;
    written.start();
    if (!BuildModel(store, dir.filePath(QStringLiteral("anim.BIT")), info)) {
        std::fprintf(stderr, "the results file could not be written\n");
        return 1;
    }
    std::printf("results_file_write_ms: %.0f ms\n", Ms(written));
    ResultsFile file;
    QString reason;
    if (!file.Open(info, reason)) {
        std::fprintf(stderr, "%s\n", qPrintable(reason));
        return 1;
    }
    store.ResultsLoaded = 1;
    store.Counters.ResultSetCount = Schemes;
    store.Settings.ModelView = 0;
    store.Options.MeshOnMaps = false;
    store.Counters.ElementComponent = 7; // σx
    ResultViewState state;
    state.NodeMode = false;
    state.Scheme = 1;
    state.SchemeMin = 1;
    state.SchemeMax = Schemes;
    state.DeformationFactor = 1;
    state.ElementColourMode = 16;
    state.Palettes.Element.Node = true;
    state.Palettes.Element.Map = true;
    state.Palettes.Element.Legend = true;
    Host host(store, state, file);
    host.settings.Repeats = 1000;
    host.settings.DelayMs = 0;
    host.settings.BackAndForth = true;
    host.LoadScheme(1);
    host.Extremes(false, 1);
    std::printf("elements: %d count\n", store.Counters.NE);

    const double still = MedianMs(5, [&] { host.Repaint(); });
    std::printf("still_picture_ms: %.2f ms\n", still);
    int s = 0;
    const double load = MedianMs(5, [&] { host.LoadScheme(1 + (s++ % Schemes)); });
    std::printf("scheme_load_ms: %.2f ms\n", load);
    // The still picture of every scheme, each after its load and with its
    // own extremes, as the frames by schemes show them: the anchor of their
    // capture (the schemes' pictures differ in cost from the first one's).
    double stillLoads = 0, stillLoadsCpu = 0;
    {
        SchemeExtremesTable perScheme;
        host.ExtremesBySchemes(1, perScheme);
        QElapsedTimer clock;
        clock.start();
        const double cpu0 = CpuMs();
        for (int k = 1; k <= Schemes; ++k) {
            host.LoadScheme(k);
            if (size_t(k - 1) < perScheme.size() && perScheme[size_t(k - 1)])
                TakeElementExtremes(store, state, *perScheme[size_t(k - 1)]);
            host.Repaint();
        }
        stillLoads = Ms(clock) / Schemes;
        stillLoadsCpu = (CpuMs() - cpu0) / Schemes;
    }
    std::printf("still_plus_load_by_schemes_ms: %.2f ms\n", stillLoads);
    host.LoadScheme(1);
    host.Extremes(false, 1);

    DisplacementAnimation run(store, state, host);
    // The simple animation: five frames, then playback.
    run.SpeedButton45Click();
    Capture simple;
    {
        QElapsedTimer clock;
        clock.start();
        while (run.Running() && run.CapturedFrames() < 5) {
            host.pending = false;
            run.Step();
        }
        simple.frames = run.CapturedFrames();
        simple.frameMs = simple.frames ? Ms(clock) / simple.frames : 0;
    }
    std::printf("capture_frame_ms: %.2f ms (simple, %d frames)\n", simple.frameMs, simple.frames);
    long allocated = 0;
    const int played = 400;
    const double frame = PlayFrames(host, run, played, allocated);
    run.Stop();
    std::printf("playback_frame_ms: %.3f ms\n", frame);
    std::printf("playback_fps: %.0f fps\n", frame > 0 ? 1000.0 / frame : 0);
    std::printf("playback_allocations: %ld count (over %d frames)\n", allocated, played);

    // By schemes: twenty frames, each with its scheme's load.
    run.SpeedButton46Click();
    Capture bySchemes;
    double bySchemesCpu = 0;
    {
        QElapsedTimer clock;
        clock.start();
        const double cpu0 = CpuMs();
        while (run.Running() && run.CapturedFrames() < Schemes) {
            host.pending = false;
            run.Step();
        }
        bySchemes.frames = run.CapturedFrames();
        bySchemes.frameMs = bySchemes.frames ? Ms(clock) / bySchemes.frames : 0;
        bySchemesCpu = bySchemes.frames ? (CpuMs() - cpu0) / bySchemes.frames : 0;
    }
    std::printf("capture_frame_by_schemes_ms: %.2f ms (%d frames, with the scheme's load)\n", bySchemes.frameMs,
                bySchemes.frames);
    qint64 bytes = 0;
    for (const QByteArray& f : store.AnimationFrames) bytes += f.size();
    std::printf("frames_mb: %.1f MB (%d frames)\n", double(bytes) / (1024.0 * 1024.0), int(store.AnimationFrames.size()));
    const double frame2 = PlayFrames(host, run, played, allocated);
    run.Stop();
    std::printf("playback_frame_by_schemes_ms: %.3f ms\n", frame2);
    std::printf("playback_allocations_by_schemes: %ld count (over %d frames)\n", allocated, played);

    std::printf("capture_to_still_ratio: %.2f\n", simple.frameMs / still);
    std::printf("capture_by_schemes_to_still_plus_load_ratio: %.2f\n", bySchemes.frameMs / (still + load));
    std::printf("capture_by_schemes_to_their_stills_ratio: %.2f\n", bySchemes.frameMs / stillLoads);
    std::printf("capture_by_schemes_to_their_stills_cpu_ratio: %.2f\n", bySchemesCpu / stillLoadsCpu);
    std::printf("still_to_playback_ratio: %.1f\n", frame > 0 ? still / frame : 0);
    std::printf("load_average: %.2f\n", LoadAverage());
    return 0;
}
