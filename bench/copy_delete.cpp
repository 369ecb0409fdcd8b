// Copying and deleting on a 3D frame of about 100,000 objects and on its
// tenth (a tenth of its storeys), each beside its anchor in the same run:
// one undo snapshot of the same model.
//  - copy_all: every object copied once by dX, the command's snapshot
//    included, no mesh run;
//  - copy_tenth_10x: a tenth of the objects copied 10 times;
//  - delete_bays: every other bay deleted through its points, so that the
//    lines on them follow: the whole command with the cleaning, the extent
//    and the snapshot;
//  - delete_groups: 100 of 200 groups deleted as the group window deletes
//    them, with its snapshot.
// Each figure is the median of five runs on a fresh model; the ratios to
// the snapshot, and of the full frame to its tenth, follow.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "command_line.h"
#include "core/model_store.h"
#include "core/neighbours.h"
#include "core/tool_window_setups.h"
#include "core/undo_history.h"
#include "entry/command_run.h"
#include "entry/copy_move.h"
#include "entry/group_list.h"
#include "lattice_frame.h"
#include "median_time.h"

using namespace kelta;

namespace {

constexpr int Lattice = 25; // points along X and Y
constexpr int Groups = 200;

void Frame(ModelStore& s, int storeys) {
    bench::BuildFrame(s, Lattice, storeys, 0);
    s.Counters.GroupCount = Groups;
    for (int g = 1; g <= Groups; ++g)
        s.Register.GroupName(g) = QStringLiteral("G%1").arg(g);
    for (int i = 1; i <= s.Header.N; ++i)
        s.Obj(i).Groups.Include(1 + i % Groups);
    // The model as opened: the history holds it.
    s.Undo.Take(s, 0);
}

struct Figures {
    int objects = 0;
    double snapshot = 0, copyAll = 0, copyTenth = 0, deleteBays = 0, deleteGroups = 0;
};

// The median time of step over five runs, each on a fresh frame prepared
// by ready and dropped after it, following one untimed run. On a virtual
// machine the first write to memory the system has never handed out costs
// some microseconds a page, ten times the copying of it; the warm-up run and
// the dropping leave every timed run memory the process has used before, as
// a program that has been running a while has, the anchor's runs too.
double Timed(int storeys, const std::function<void(ModelStore&)>& ready,
             const std::function<void(ModelStore&, Neighbours&)>& step) {
    Neighbours nb = Neighbours::Defaults();
    std::vector<double> times;
    // Five: now and then the system stalls a run while it gathers large
    // pages for a fresh block, and two such runs in three are not rare.
    for (int run = 0; run <= 5; ++run) {
        auto s = std::make_unique<ModelStore>();
        Frame(*s, storeys);
        ready(*s);
        const double ms = MedianMs(1, [&] { step(*s, nb); });
        if (run > 0) times.push_back(ms);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

Figures Measure(int storeys) {
    Figures f;
    auto nothing = [](ModelStore&) {};
    {
        ModelStore s;
        Frame(s, storeys);
        f.objects = s.Header.N;
    }
    f.snapshot = Timed(storeys, nothing, [](ModelStore& s, Neighbours&) {
        UndoHistory h;
        h.Take(s, 0);
    });
    CopyRequest rq;
    rq.Increments = {QStringLiteral("100"), QStringLiteral("0,0"), QStringLiteral("0,0")};
    f.copyAll = Timed(
        storeys,
        [](ModelStore& s) {
            for (int i = 1; i <= s.Header.N; ++i)
                s.Obj(i).Selected = 1;
        },
        [&](ModelStore& s, Neighbours& nb) { CopyCommand(s, nb, rq); });
    CopyRequest ten = rq;
    ten.Repetitions = 10;
    f.copyTenth = Timed(
        storeys,
        [](ModelStore& s) {
            for (int i = 1; i <= s.Header.N / 10; ++i)
                s.Obj(i).Selected = 1;
        },
        [&](ModelStore& s, Neighbours& nb) { CopyCommand(s, nb, ten); });
    f.deleteBays = Timed(
        storeys,
        [](ModelStore& s) {
            // The points of every other row of columns along X.
            for (int i = 1; i <= s.Header.N; ++i) {
                ModelObject& o = s.Obj(i);
                if (o.Kind == KindPoint && int(o.Point.X) % 2 == 1) o.Selected = 1;
            }
        },
        [](ModelStore& s, Neighbours& nb) {
            CommandInput in;
            in.Command = DeleteObjects;
            in.GroupText = QStringLiteral("ALL");
            RunCommand(s, nb, in);
        });
    f.deleteGroups = Timed(storeys, nothing, [](ModelStore& s, Neighbours& nb) {
        std::vector<int> groups;
        for (int g = 1; g < Groups; g += 2)
            groups.push_back(g);
        DeleteGroups(s, groups);
        KopiaDanych(s, nb);
    });
    return f;
}

double LoadAverage() {
    double load[1] = {0};
    return getloadavg(load, 1) == 1 ? load[0] : -1;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args =
        benchcli::Read(argc, argv,
                       {"Copying and deleting on a 3D frame of about 100,000 objects and on its tenth, "
                        "against an undo snapshot.",
                        {{"STOREYS", "the frame's storeys (40 unless given)"}},
                        {}});

    const int storeys = args.empty() ? 40 : static_cast<int>(benchcli::Integer(args[0], "STOREYS"));
    const Figures full = Measure(storeys);
    const Figures tenth = Measure(std::max(1, storeys / 10));
    std::printf("objects: %d count\n", full.objects);
    std::printf("tenth_objects: %d count\n", tenth.objects);
    std::printf("snapshot_anchor_ms: %.2f ms\n", full.snapshot);
    std::printf("snapshot_anchor_tenth_ms: %.2f ms\n", tenth.snapshot);
    // The anchor's own growth from the tenth to the full frame: a pass over
    // the whole model that leaves the cache grows faster than the model.
    std::printf("snapshot_full_to_tenth_ratio: %.2f x\n", full.snapshot / tenth.snapshot);
    const struct {
        const char* name;
        double Figures::*value;
        double goal;
    } cases[] = {
        {"copy_all", &Figures::copyAll, 10},
        {"copy_tenth_10x", &Figures::copyTenth, 10},
        {"delete_bays", &Figures::deleteBays, 5},
        {"delete_groups", &Figures::deleteGroups, 5},
    };
    for (const auto& c : cases) {
        std::printf("%s_ms: %.2f ms\n", c.name, full.*c.value);
        std::printf("%s_snapshot_ratio: %.2f x (goal %.0f)\n", c.name, full.*c.value / full.snapshot, c.goal);
        std::printf("%s_tenth_ms: %.2f ms\n", c.name, tenth.*c.value);
        std::printf("%s_full_to_tenth_ratio: %.2f x (goal 12)\n", c.name, full.*c.value / tenth.*c.value);
    }
    std::printf("load_average: %.2f\n", LoadAverage());
    return 0;
}
