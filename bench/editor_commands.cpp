// The model window's commands that change a large model at once: "Scal
// model" in the model view and "Usuń obiekty" of the context menu over one
// line, on a 3D frame of about 1,000,000 line objects (1 % of them doubled)
// with a material and a section, each beside its anchor in the same run:
//  - merge_model_ms against merge_clean_anchor_ms, the merge and the
//    cleaning alone on a fresh copy of the same model;
//  - delete_one_object_ms against silent_mesh_ms, the silent mesh run of
//    the same model (the deletion follows the cleaning and the snapshot
//    that reading the model makes, as in the program); delete_snapshot_part_ms is a first
//    snapshot of that model into a history of its own (a copy of the whole
//    model), beside plain_copy_anchor_ms, the same bytes copied into fresh
//    memory.
// A third argument "delete" runs the deletion case alone, and a fourth the
// number of deletions after the first (each of the last line left; their
// mean is delete_next_ms). With KELTA_PERF_CTL naming the control fifo of
// `perf record --control=fifo:...`, the profiler records the deletions only.
// The group window's deletion stands in as a scan that deletes the selected
// objects, which is the least the real one does; the repaint is left out
// (no window).

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

#include "command_line.h"
#include "copy_anchors.h"
#include "core/geometry_vectors.h"
#include "core/model_cleaning.h"
#include "core/model_store.h"
#include "core/neighbours.h"
#include "core/quiet_services.h"
#include "core/undo_history.h"
#include "editor/editor_commands.h"
#include "lattice_frame.h"
#include "mesh/mesh_generator.h"

using namespace kelta;
using kelta::bench::BuildFrame;

namespace {

// Switches a waiting `perf record -D -1 --control=fifo:<path>` on and off.
void Profiler(const char* command) {
    static FILE* ctl = [] {
        const char* path = std::getenv("KELTA_PERF_CTL");
        return path ? std::fopen(path, "w") : nullptr;
    }();
    if (!ctl) return;
    std::fprintf(ctl, "%s\n", command);
    std::fflush(ctl);
}

double Ms(std::chrono::steady_clock::time_point from) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from).count();
}

struct DeleteSelected : QuietEntryWindows {
    void UsunGrupe(ModelStore& s, int, const QString&) override {
        // Read through the const store, as the real one does: a read is
        // not a change of the record.
        for (int i = 1; i <= s.Header.N; ++i)
            if (std::as_const(s).Obj(i).Selected) s.Obj(i).Kind = KindDeleted;
    }
};

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args =
        benchcli::Read(argc, argv,
                       {"\"Scal model\" and \"Usuń obiekty\" on a 3D frame of about 1,000,000 lines, each "
                        "against its anchor.",
                        {{"N", "the lattice's points along each side (60 unless given)"},
                         {"H", "its points up (93 unless given)"},
                         {"MODE", "delete: the deletion case alone"},
                         {"DELETES", "with delete, the deletions after the first (0 unless given)"}},
                        {}});

    // About 1,000,000 lines: 3 lines per point of a 60 x 60 x 93 lattice.
    const int n = args.size() > 0 ? static_cast<int>(benchcli::Integer(args[0], "N")) : 60;
    const int h = args.size() > 1 ? static_cast<int>(benchcli::Integer(args[1], "H")) : 93;
    const bool deleteOnly = args.size() > 2 && benchcli::Word(args[2], {"delete"}, "MODE") == "delete";
    const int moreDeletes =
        deleteOnly && args.size() > 3 ? static_cast<int>(benchcli::Integer(args[3], "DELETES")) : 0;

    double mergeMs = 0, anchorMs = 0;
    int lines = 0;
    if (!deleteOnly) {
        ModelStore s;
        BuildFrame(s, n, h);
        for (int i = 1; i <= s.Header.N; ++i)
            lines += s.Obj(i).Kind == KindLine;
        Neighbours nb = Neighbours::Defaults();
        const auto t0 = std::chrono::steady_clock::now();
        Scalaj1Click(s, nb, {});
        mergeMs = Ms(t0);
    }
    if (!deleteOnly) {
        ModelStore s;
        BuildFrame(s, n, h);
        Neighbours nb = Neighbours::Defaults();
        const auto t0 = std::chrono::steady_clock::now();
        PorzadkujData(s, nb, s.Options, 1, s.Header.N);
        FullCleaning(s, nb);
        anchorMs = Ms(t0);
    }
    double deleteMs = 0, nextMs = 0, meshMs = 0, snapshotMs = 0, copyMs = 0;
    {
        ModelStore s;
        BuildFrame(s, n, h);
        Neighbours nb = Neighbours::Defaults();
        DeleteSelected entry;
        MeshGenerator mesh(nb);
        nb.Install(entry);
        nb.Install(mesh);
        FullCleaning(s, nb);   // as reading the model cleans it
        mesh.GenerujSiatke(s); // the mesh the model shows before the deletion
        // The snapshot that reading the model takes: the deletion's own
        // snapshot follows it, as in the program.
        KopiaDanych(s, nb);
        auto lastLine = [&] {
            int target = s.Header.N;
            while (target > 0 && std::as_const(s).Obj(target).Kind != KindLine)
                --target;
            return target;
        };
        Profiler("enable");
        auto t0 = std::chrono::steady_clock::now();
        Usu2Click(s, nb, lastLine(), {});
        deleteMs = Ms(t0);
        for (int k = 0; k < moreDeletes; ++k) {
            const int target = lastLine();
            t0 = std::chrono::steady_clock::now();
            Usu2Click(s, nb, target, {});
            nextMs += Ms(t0) / moreDeletes;
        }
        Profiler("disable");
        s.Settings.MeshStale = 1;
        t0 = std::chrono::steady_clock::now();
        mesh.GenerujSiatke(s);
        meshMs = Ms(t0);
        // The part of the deletion that is the undo snapshot: one snapshot
        // of the same model into a history of its own.
        UndoHistory history;
        t0 = std::chrono::steady_clock::now();
        history.Take(s, 0);
        snapshotMs = Ms(t0);
        // What any copy of the records costs on this machine: the same bytes
        // copied once into fresh memory.
        std::vector<ModelObject> records;
        records.reserve(size_t(s.Header.N));
        for (int i = 1; i <= s.Header.N; ++i)
            records.push_back(s.Obj(i));
        copyMs = bench::TimeCopies(records.data(), records.size() * sizeof(ModelObject)).freshMs;
    }
    std::printf("line_objects: %d count\n", lines);
    std::printf("merge_model_ms: %.1f ms\n", mergeMs);
    std::printf("merge_clean_anchor_ms: %.1f ms\n", anchorMs);
    std::printf("merge_ratio: %.2f x\n", mergeMs / anchorMs);
    std::printf("delete_one_object_ms: %.1f ms\n", deleteMs);
    if (moreDeletes > 0) std::printf("delete_next_ms: %.1f ms\n", nextMs);
    std::printf("silent_mesh_ms: %.1f ms\n", meshMs);
    std::printf("delete_ratio: %.2f x\n", deleteMs / meshMs);
    std::printf("delete_snapshot_part_ms: %.1f ms\n", snapshotMs);
    std::printf("plain_copy_anchor_ms: %.1f ms\n", copyMs);
    std::printf("snapshot_ratio: %.2f x\n", snapshotMs / copyMs);
    std::printf("delete_without_snapshot_ratio: %.2f x\n", (deleteMs - snapshotMs) / meshMs);
    return 0;
}
