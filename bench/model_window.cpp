// The model window at 1600 x 1200, offscreen, with a mesh of 1,000,000
// quadrilaterals shown: building a model window with its full ribbon, the
// language switched to English and back, a look chosen, one resize of the
// window (buffers remade, one fit and one picture) against a plain repaint of
// the same mesh in the same run, and "Info" with the real "modul-5".
// Usage: model_window [n] (an n x n mesh, default 1000).

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "app/application.h"
#include "command_line.h"
#include "core/model_store.h"
#include "core/ui/main_window.h"
#include "editor/ui/model_window.h"
#include "quad_mesh.h"

using namespace kelta;

namespace {

constexpr int W = 1600, H = 1200;

double Ms(const std::function<void()>& f) {
    const auto a = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - a).count();
}

double MedianMs(int runs, const std::function<void()>& f) {
    std::vector<double> t;
    for (int i = 0; i < runs; ++i)
        t.push_back(Ms(f));
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

// An n x n mesh of QU-PSN quadrilaterals, shown as the mesh view shows it
// before results are loaded.
void FillMesh(ModelStore& store, int n) {
    bench::QuadMesh(store, n, 1.0f, 0.75f, 4);
    store.Settings.ShownElementCount = n * n;
    store.Settings.ModelView = 0;
    store.Settings.MeshView = 1;
}

void Settle() {
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args = benchcli::Read(
        argc, argv,
        {"The model window at 1600 x 1200 with a mesh shown: building it, the language switched, a look "
         "chosen, a resize against a repaint, \"Info\".",
         {{"N", "an N x N mesh (1000 unless given, at least 2)"}},
         {}});

    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const int n = args.empty() ? 1000 : std::max(2, static_cast<int>(benchcli::Integer(args[0], "N")));

    ModelStore store;
    ApplicationWindows windows(store, {});
    // "modul-5" is built beside the program, one folder above the benchmarks.
    store.ProgramFolder = QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/..")).absolutePath();
    TForm1& f1 = *windows.Form1;
    TForm2& f2 = *windows.Form2;
    f1.Timer2->stop();

    // A second model window of the same program: its frame, side panel,
    // scheme toolbar and every control of the ribbon's command table.
    std::printf("window_build_ms: %.2f ms\n", MedianMs(5, [&] {
                    auto extra = std::make_unique<TForm2>(store, f1, windows.Links);
                }));

    FillMesh(store, n);
    std::printf("mesh_elements: %d count\n", n * n);
    f2.setWindowState(Qt::WindowNoState);
    f2.resize(W, H);
    f2.show();
    Settle();
    f2.Gate.Tag = 0;
    if (f2.FitHook) f2.FitHook();
    Settle();

    std::printf("repaint_ms: %.2f ms\n", MedianMs(5, [&] { f2.Repaint(); }));
    // One resize and back, each a new size of the drawing area: the median
    // of the single resizes.
    std::vector<double> resizes;
    for (int i = 0; i < 6; ++i) {
        const int w = i % 2 ? W : W - 40, h = i % 2 ? H : H - 30;
        resizes.push_back(Ms([&] {
            f2.resize(w, h);
            Settle();
        }));
    }
    std::sort(resizes.begin(), resizes.end());
    std::printf("resize_ms: %.2f ms\n", resizes[resizes.size() / 2]);

    std::printf("language_switch_ms: %.2f ms\n", MedianMs(5, [&] {
                    f1.SwitchLanguage(1);
                    f1.SwitchLanguage(0);
                }));
    int look = 0;
    std::printf("look_switch_ms: %.2f ms\n", MedianMs(5, [&] {
                    look = (look + 1) % 3;
                    f2.ChooseLook(look);
                }));
    std::printf("info_report_ms: %.2f ms\n", MedianMs(5, [&] { f2.Info1Click(); }));
    return 0;
}
