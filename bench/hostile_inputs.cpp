// Inputs built to be slow: the hinge symbols of a hinge entry that names a
// group of 100,000 points (one drawing), and a time-function file of
// 5,000,000 lines, plain and with carriage-return line ends.

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <functional>

#include "command_line.h"
#include "core/model_store.h"
#include "register/register_ops.h"
#include "view/model_drawing.h"
#include "view/raster.h"
#include "view/view_state.h"

using namespace kelta;

namespace {

// Runs the callable exactly once, with no warm-up pass, and returns wall time from a clock that
// never steps back; results leave through the callable's captures.
double Ms(const std::function<void()>& f) {
    const auto a = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - a).count();
}

struct NoHost : ModelDrawingHost {};

void HingeOnALargeGroup() {
    ModelStore store;
    store.Settings.VisibleGroups.Include(0);
    store.Settings.VisibleGroups.Include(1);
    store.Counters.GroupCount = 1;
    store.Register.GroupName(1) = QStringLiteral("Wezly");
    constexpr int Points = 100000;
    int previous = 0;
    for (int i = 0; i < Points; ++i) {
        const int n = store.AddObject(KindPoint);
        // Rows of 400 points, 0.1 apart: the last, i = 99999, lands at (39.9, 24.9), just inside
        // the 40 x 25 extent set by hand below.
        store.Obj(n).Point = TPoint3D(float(i % 400) * 0.1f, float(i / 400) * 0.1f, 0);
        store.Obj(n).Groups.Include(1);
        // Every tenth point ends a line, so both symbol kinds are drawn.
        if (i % 10 == 9) {
            const int l = store.AddObject(KindLine);
            store.Obj(l).Ref(1, 1) = previous;
            store.Obj(l).Ref(1, 2) = n;
            store.Obj(l).Len(1) = 2;
            // The second list holds just the line itself, which marks a plain line; a multiline
            // lists several segments here.
            store.Obj(l).Ref(2, 1) = l;
            store.Obj(l).Len(2) = 1;
        }
        previous = n;
    }
    const int entry = ++store.Register.Count;
    RegisterEntry& e = store.Register.Entry(entry);
    e.Group = 2;
    e.Kind = 3;
    e.Cells[0] = QStringLiteral("Hinge1");
    // Must repeat the name given to group 1 above, since the entry refers to its points by that
    // text.
    e.Cells[1] = QStringLiteral("Wezly");
    e.Cells[7] = QStringLiteral("Yes");
    store.Header.ExtentMin = {0, 0, 0};
    store.Header.ExtentMax = {40, 25, 0};
    store.Header.Scale = 30;
    ViewState view(store);
    view.SetSize(1600, 1200);
    OffscreenBitmap bitmap;
    bitmap.Resize(1600, 1200, qRgb(255, 255, 255));
    NoHost host;
    // The painter is created and destroyed inside the timed call, so finishing the painting counts
    // too.
    const double ms = Ms([&] {
        QPainter p(&bitmap.Image());
        ModelDrawingTarget t(view, store.Appearance.Colours, p);
        RysujPrzeguby(t, host);
    });
    std::printf("hinge_group_100000_points_draw: %.1f ms\n", ms);
}

void TimeFunctionFile(const QTemporaryDir& dir, const char* name, const char* end) {
    const QString path = dir.filePath(QString::fromLatin1(name));
    {
        // The inner scope closes the file, flushing it to disk before the timed read opens it.
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly)) return;
        QByteArray chunk;
        for (int i = 0; i < 5000000; ++i) {
            // For i = 150 this appends "1.50 3" and the line end.
            chunk += QByteArray::number(i * 0.01, 'f', 2) + ' ' + QByteArray::number(i % 7) + end;
            // Writing out at about 1 MiB keeps memory small; the remainder follows after the loop.
            if (chunk.size() > (1 << 20)) {
                f.write(chunk);
                chunk.clear();
            }
        }
        f.write(chunk);
    }
    int pairs = 0;
    // A read that gives no value is printed as -1 pairs.
    const double ms = Ms([&] { pairs = ReadTimeFunctionFile(path).value_or(-1); });
    std::printf("time_function_5000000_lines_%s_pairs: %d count\n", name, pairs);
    std::printf("time_function_5000000_lines_%s_read: %.0f ms\n", name, ms);
}

} // namespace

int main(int argc, char** argv) {
    benchcli::Read(
        argc, argv,
        {"Inputs built to be slow: the hinge symbols of a hinge on a group of 100,000 points, and a "
         "time-function file of 5,000,000 lines.",
         {},
         {}});

    HingeOnALargeGroup();
    QTemporaryDir dir;
    // The name is both the file name and part of the printed labels, so each call needs its own.
    TimeFunctionFile(dir, "lf", "\n");
    TimeFunctionFile(dir, "cr", "\r");
    return 0;
}
