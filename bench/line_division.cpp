// Times the division commands of the command window, each a whole press of
// its button (the command, the undo snapshot): 13 into 10 parts, 5 at
// "0,50" and 10 by element size, on a plane grid of lines of 100,000
// objects (some segments held by multilines) with 10,000 straight lines
// selected, and on its tenth. The mesh run is left out. Anchor: an undo
// snapshot of the model after the command, in the same run. Goals: each
// command at most 10 times the snapshot, and the full size at most 12 times
// the tenth. Beside it, the command over a snapshot of the changed model
// (a copy, where the anchor repeated after the command's own only compares).
// The snapshot records only what changed, so it no longer measures the
// model: the fixed anchor is a whole copy of the changed model's records
// into memory already touched (what one snapshot cost at best when it
// copied the model), printed as *_over_warm_copy_full.

#include <chrono>
#include <cstdio>
#include <fstream>
#include <vector>

#include "command_line.h"
#include "copy_anchors.h"
#include "core/model_store.h"
#include "core/neighbours.h"
#include "core/tool_window_setups.h"
#include "entry/command_run.h"
#include "plane_grid.h"

namespace {

using Clock = std::chrono::steady_clock;
using Ms = std::chrono::duration<double, std::milli>;

// The plane grid with every tenth pair of horizontal segments held by a
// multiline, and `selected` horizontal lines selected.
void Grid(kelta::ModelStore& s, int n, int selected) {
    s.Settings.MaxElementSize = 0.25f;
    int chosen = 0;
    int previous = 0;
    kelta::bench::PlaneGrid(s, n, 10, 0, [&](int line, int i, int j, bool horizontal) {
        if (!horizontal) return;
        if (chosen < selected && (i + j) % 2 == 0) {
            s.Obj(line).Selected = 1;
            ++chosen;
        }
        if (j % 10 == 1) {
            const int m = s.AddObject(kelta::KindLine);
            kelta::ModelObject& o = s.Obj(m);
            o.Ref(2, 1) = previous;
            o.Ref(2, 2) = line;
            o.Len(2) = 2;
            o.Ref(1, 1) = 1 + i * n + j - 1;
            o.Ref(1, 2) = 1 + i * n + j;
            o.Ref(1, 3) = 1 + i * n + j + 1;
            o.Len(1) = 3;
            o.Groups = kelta::SetofByte{0};
        }
        previous = line;
    });
}

struct Figures {
    double command, snapshot, changed, warm;
    int objects;
};

Figures Run(int n, int selected, const kelta::CommandInput& in) {
    kelta::ModelStore s;
    kelta::Neighbours nb = kelta::Neighbours::Defaults();
    Grid(s, n, selected);
    Figures f{};
    f.objects = s.Header.N;
    s.Undo.Take(s, 0);
    auto t0 = Clock::now();
    kelta::RunCommand(s, nb, in);
    f.command = Ms(Clock::now() - t0).count();
    auto t1 = Clock::now();
    s.Undo.Take(s, 0);
    f.snapshot = Ms(Clock::now() - t1).count();
    // The copy a changed model's snapshot makes (the command's own).
    s.Obj(1).Selected ^= 1;
    auto t2 = Clock::now();
    s.Undo.Take(s, 0);
    f.changed = Ms(Clock::now() - t2).count();
    // What a whole copy of the changed model's records costs into memory
    // already touched: the snapshot of a model changed throughout.
    const std::vector<kelta::ModelObject> records = s.CopyObjects();
    f.warm = kelta::bench::TimeCopies(records.data(), records.size() * sizeof(kelta::ModelObject)).warmMs;
    return f;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args = benchcli::Read(
        argc, argv,
        {"The division commands on a grid of 100,000 objects and its tenth, against an undo snapshot.",
         {{"COMMAND", "one command alone, for a profile: parts_13, split_5 or size_10"}},
         {}});

    // A command's name as the argument runs that command alone (for a profile).
    const QString only =
        args.empty()
            ? QString()
            : QString::fromStdString(benchcli::Word(args[0], {"parts_13", "split_5", "size_10"}, "COMMAND"));
    double load = 0;
    std::ifstream("/proc/loadavg") >> load;
    std::printf("load_average: %.2f\n", load);
    struct Command {
        const char* name;
        kelta::CommandInput in;
    };
    const Command commands[] = {
        {"parts_13", {kelta::DivideIntoParts, QStringLiteral("ALL"), 0, 10, QString(), false}},
        {"split_5", {kelta::DivideByCoefficient, QStringLiteral("ALL"), 0, 4, QStringLiteral("0,50"), false}},
        {"size_10", {kelta::DivideBySize, QStringLiteral("ALL"), 0, 4, QStringLiteral("0,25"), false}},
    };
    for (const Command& c : commands) {
        if (!only.isEmpty() && only != QLatin1String(c.name)) continue;
        // About 100,000 objects: 181 x 181 points, their lines, the multilines.
        const Figures tenth = Run(57, 1000, c.in), full = Run(181, 10000, c.in);
        std::printf("objects_tenth: %d objects\n", tenth.objects);
        std::printf("objects_full: %d objects\n", full.objects);
        std::printf("%s_tenth: %.2f ms\n", c.name, tenth.command);
        std::printf("%s_full: %.2f ms\n", c.name, full.command);
        std::printf("%s_snapshot_full: %.2f ms\n", c.name, full.snapshot);
        std::printf("%s_over_snapshot_full: %.2f ratio\n", c.name, full.command / full.snapshot);
        std::printf("%s_over_snapshot_tenth: %.2f ratio\n", c.name, tenth.command / tenth.snapshot);
        std::printf("%s_growth: %.2f ratio\n", c.name, full.command / tenth.command);
        std::printf("%s_changed_snapshot_full: %.2f ms\n", c.name, full.changed);
        std::printf("%s_over_changed_snapshot_full: %.2f ratio\n", c.name, full.command / full.changed);
        std::printf("%s_warm_copy_full: %.2f ms\n", c.name, full.warm);
        std::printf("%s_over_warm_copy_full: %.2f ratio\n", c.name, full.command / full.warm);
    }
    return 0;
}
