// Fills a model store with 100,000 objects and 1,000,000 mesh records and
// prints the time taken and the resident memory of the process: before the
// model is made, with the model, and after it is closed (emptied), which
// should come back to within 50 MiB of the first.

#include <QFile>
#include <chrono>
#include <cstdio>

#include "command_line.h"
#include "core/model_store.h"

namespace {

double ResidentMiB() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    // Files under /proc report no size: read them whole.
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    benchcli::Read(argc, argv,
                   {"A model store filled with 100,000 objects and 1,000,000 mesh records: its time and the "
                    "process's memory before, with and after the model.",
                    {},
                    {}});

    using Clock = std::chrono::steady_clock;
    const double before = ResidentMiB();
    kelta::ModelStore store;

    auto t0 = Clock::now();
    store.NewData(1);
    std::printf("first_object_memory: %.1f MiB\n", ResidentMiB() - before);
    for (int i = 1; i <= 100000; ++i) {
        const int n = store.AddObject(kelta::KindPoint);
        store.Obj(n).Point = {float(i), 0, 0};
    }
    auto t1 = Clock::now();
    store.Counters.NLS = 2;
    for (int i = 1; i <= 1000000; ++i) {
        store.Counters.NN = i;
        store.NewMesh(i, true);
        store.Mesh(i).Coordinates = {float(i), 1, 0};
    }
    auto t2 = Clock::now();
    const double ms = [](auto a, auto b) {
        return std::chrono::duration<double, std::milli>(b - a).count();
    }(t0, t1);
    std::printf("objects_100k_time: %.1f ms\n", ms);
    std::printf("mesh_1m_time: %.1f ms\n", std::chrono::duration<double, std::milli>(t2 - t1).count());
    const double open = ResidentMiB();
    std::printf("store_resident_memory: %.1f MiB\n", open - before);
    auto t3 = Clock::now();
    store.Inicjuj();
    std::printf("reset_time: %.1f ms\n",
                std::chrono::duration<double, std::milli>(Clock::now() - t3).count());
    std::printf("resident_before_open: %.1f MiB\n", before);
    std::printf("resident_after_open: %.1f MiB\n", open);
    const double closed = ResidentMiB();
    std::printf("resident_after_close: %.1f MiB\n", closed);
    std::printf("resident_kept_after_close: %.1f MiB (goal 50)\n", closed - before);
    return 0;
}
