// Times an undo snapshot and an undo on a model of 100,000 objects, and the
// memory one snapshot takes; beside them, a copy of the snapshot's bytes into
// memory already touched and into fresh memory, in the same run.

#include <chrono>
#include <cstdio>
#include <vector>

#include "command_line.h"
#include "copy_anchors.h"
#include "core/model_store.h"
#include "core/neighbours.h"
#include "core/undo_history.h"

int main(int argc, char** argv) {
    benchcli::Read(
        argc, argv,
        {"An undo snapshot and an undo on 100,000 objects, against copies of the snapshot's bytes.", {}, {}});

    using Clock = std::chrono::steady_clock;
    using Ms = std::chrono::duration<double, std::milli>;
    kelta::ModelStore store;
    kelta::Neighbours& nb = kelta::Neighbours::Defaults();
    for (int i = 1; i <= 100000; ++i) {
        const int n = store.AddObject(i % 2 ? kelta::KindPoint : kelta::KindLine);
        store.Obj(n).Point = {float(i), 0, 0};
    }
    for (int e = 1; e <= 100; ++e)
        store.Register.Entry(e).Cells[0] = QStringLiteral("E%1").arg(e);
    store.Register.Count = 100;

    auto t0 = Clock::now();
    kelta::KopiaDanych(store, nb);
    auto t1 = Clock::now();
    store.AddObject(kelta::KindPoint);
    kelta::KopiaDanych(store, nb);
    auto t2 = Clock::now();
    kelta::Undelete(store, nb);
    auto t3 = Clock::now();
    kelta::PonowUndelete(store, nb);
    auto t4 = Clock::now();

    // A full history: every further snapshot takes the place of the oldest.
    for (int k = 3; k <= kelta::UndoHistory::SlotCount; ++k) {
        store.Obj(1).Point.Y = float(k);
        kelta::KopiaDanych(store, nb);
    }
    double reused = 1e300;
    for (int k = 0; k < 5; ++k) {
        store.Obj(1).Point.Z = float(k + 1);
        const auto a = Clock::now();
        kelta::KopiaDanych(store, nb);
        reused = std::min(reused, Ms(Clock::now() - a).count());
    }

    // The anchors: the snapshot's bytes copied into fresh and into reused memory.
    const std::vector<kelta::ModelObject> copies = store.CopyObjects(); // the snapshot's records in one block
    const size_t bytes = copies.size() * sizeof(kelta::ModelObject);
    const kelta::bench::CopyAnchors anchors = kelta::bench::TimeCopies(copies.data(), bytes);
    const double fresh = anchors.freshMs, warm = anchors.warmMs;

    std::printf("snapshot_100k_objects: %.2f ms\n", Ms(t1 - t0).count());
    std::printf("snapshot_100k_objects_second: %.2f ms\n", Ms(t2 - t1).count());
    std::printf("snapshot_100k_objects_reused: %.2f ms\n", reused);
    std::printf("undo_100k_objects: %.2f ms\n", Ms(t3 - t2).count());
    std::printf("redo_100k_objects: %.2f ms\n", Ms(t4 - t3).count());
    std::printf("snapshot_warm_copy_ms: %.2f ms\n", warm);
    std::printf("snapshot_fresh_copy_ms: %.2f ms\n", fresh);
    std::printf("snapshot_second_vs_warm_copy: %.2f ratio\n", Ms(t2 - t1).count() / warm);
    std::printf("snapshot_reused_vs_warm_copy: %.2f ratio\n", reused / warm);
    std::printf("snapshot_size: %.1f MiB\n", double(bytes) / (1024.0 * 1024.0));
    return store.Header.N == 100001 ? 0 : 1;
}
