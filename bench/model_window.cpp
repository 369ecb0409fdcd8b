// The model window at 1600 x 1200, offscreen, with a mesh of 1,000,000
// quadrilaterals shown: building a model window with its full ribbon, the
// language switched to English and back, a look chosen, one resize of the
// window (buffers remade, one fit and one picture) against a plain repaint of
// the same mesh in the same run, and "Info" with the real "modul-5".
// Usage: model_window [n] (an n x n mesh, default 1000).

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "app/application.h"
#include "core/model_store.h"
#include "core/ui/main_window.h"
#include "editor/ui/model_window.h"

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

// An n x n mesh of QU-PSN quadrilaterals in the xy plane, shown as the mesh
// view shows it before results are loaded.
void FillMesh(ModelStore& store, int n) {
    store.Settings.VisibleGroups.Include(0);
    const float dx = 1.0f, dy = 0.75f;
    store.Header.ExtentMin = {0, 0, 0};
    store.Header.ExtentMax = {n * dx, n * dy, 0};
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            const int k = j * (n + 1) + i + 1;
            store.NewMesh(k, true);
            store.Mesh(k).Coordinates = {i * dx, j * dy, 0};
            store.Mesh(k).NodeGroups.Include(0);
        }
    store.Counters.NN = (n + 1) * (n + 1);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const int e = j * n + i + 1;
            MeshRecord& r = store.Mesh(e);
            r.Type = 4;
            r.Order = 1;
            const int a = j * (n + 1) + i + 1;
            r.Nodes[0] = a;
            r.Nodes[1] = a + 1;
            r.Nodes[2] = a + n + 2;
            r.Nodes[3] = a + n + 1;
            r.DrawnCentre = r.Centre = {(i + 0.5f) * dx, (j + 0.5f) * dy, 0};
            r.ElementGroups.Include(0);
        }
    store.Counters.NE = n * n;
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
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int n = argc > 1 ? std::max(2, std::atoi(argv[1])) : 1000;

    ModelStore store;
    store.ProgramFolder = QCoreApplication::applicationDirPath() + QStringLiteral("/../tools/modul5");
    if (!QFile::exists(store.ProgramFolder + QStringLiteral("/modul-5")))
        store.ProgramFolder = QCoreApplication::applicationDirPath() + QStringLiteral("/..");
    ApplicationWindows windows(store, {});
    TForm1& f1 = *windows.Form1;
    TForm2& f2 = *windows.Form2;
    f1.Timer2->stop();

    // A second model window of the same program: its frame, side panel,
    // scheme toolbar and every control of the ribbon's command table.
    std::printf("window_build_ms: %.2f ms\n", MedianMs(5, [&] {
                    auto extra = std::make_unique<TForm2>(store, f1);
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
