// Times one point add and one line add, each a whole command (the merge and
// crossing offers answered Yes, the divisions, the cleaning, the undo
// snapshot), into a plane grid of lines of 100,000 objects and into its
// tenth. The mesh run is left out. Anchor: an undo snapshot of the same model
// in the same run. Goals: each add at most 3 times the snapshot, and the full
// model at most 12 times the tenth. Beside it, each add over a snapshot of a
// changed model: the copy the add's own undo step makes, where the anchor's
// repeated snapshot of an unchanged model only compares. The snapshot
// records only what changed, so it no longer measures the model: the fixed
// anchor is a whole copy of the model's records into memory already touched
// (what one snapshot cost at best when it copied the model).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <vector>

#include "command_line.h"
#include "copy_anchors.h"
#include "core/messages.h"
#include "core/model_store.h"
#include "core/neighbours.h"
#include "entry/line_entry.h"
#include "entry/point_entry.h"
#include "plane_grid.h"

namespace {

using Clock = std::chrono::steady_clock;
using Ms = std::chrono::duration<double, std::milli>;

struct YesToAll : kelta::SilentMessagePresenter {
    int32_t ShowMessage(kelta::MessageKind, const QString&, const QString&, kelta::MessageButtons, int) override {
        return kelta::mrYesToAll;
    }
};

struct Figures {
    double snapshot, changed, point, line, warm;
    int objects;
};

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

Figures Run(int n) {
    kelta::ModelStore s;
    YesToAll yes;
    kelta::Neighbours nb = kelta::Neighbours::Defaults();
    nb.Install(yes);
    kelta::bench::PlaneGrid(s, n, 5, 2);
    Figures f{};
    f.objects = s.Header.N;
    std::vector<double> snaps, changed, points, lines;
    for (int k = 0; k < 3; ++k) {
        auto t0 = Clock::now();
        s.Undo.Take(s, 0);
        snaps.push_back(Ms(Clock::now() - t0).count());
    }
    for (int k = 0; k < 3; ++k) {
        // A point in the middle of a grid line, merged into it.
        kelta::PointRequest rq;
        const double x = 3 + 4 * k + 0.5, y = 2 + k;
        rq.Fields = {QString::number(x).replace('.', ','), QString::number(y), QStringLiteral("0")};
        rq.Group = QStringLiteral("ALL");
        rq.FitView = false;
        auto t0 = Clock::now();
        kelta::DodajWezly(s, nb, rq);
        points.push_back(Ms(Clock::now() - t0).count());
    }
    for (int k = 0; k < 3; ++k) {
        // A short line across one grid line, which it divides.
        const float x = float(n / 2 + 3 * k) + 0.3f, y = float(n / 2) + 0.5f;
        const int a = kelta::bench::AddGridPoint(s, x, y), b = kelta::bench::AddGridPoint(s, x + 0.4f, y + 0.9f);
        kelta::LineRequest rq;
        rq.First = a;
        rq.Second = b;
        rq.Group = QStringLiteral("ALL");
        rq.ElementType = QStringLiteral("NONE");
        auto t0 = Clock::now();
        kelta::AddLine(s, nb, rq);
        lines.push_back(Ms(Clock::now() - t0).count());
    }
    for (int k = 0; k < 3; ++k) {
        // A snapshot after a change, as a command takes it: a model equal to
        // the last snapshot shares its copy, a changed one is copied again.
        // Taken after the adds, so that they run as they did without it.
        s.Obj(1 + k).Selected ^= 1;
        auto t0 = Clock::now();
        s.Undo.Take(s, 0);
        changed.push_back(Ms(Clock::now() - t0).count());
        s.Obj(1 + k).Selected ^= 1;
    }
    f.snapshot = Median(snaps);
    f.changed = Median(changed);
    f.point = Median(points);
    f.line = Median(lines);
    const std::vector<kelta::ModelObject> records = s.CopyObjects();
    f.warm = kelta::bench::TimeCopies(records.data(), records.size() * sizeof(kelta::ModelObject)).warmMs;
    return f;
}

} // namespace

int main(int argc, char** argv) {
    benchcli::Read(
        argc, argv,
        {"One point add and one line add into a grid of 100,000 objects and its tenth, against an undo "
         "snapshot of the same model.",
         {},
         {}});

    const Figures tenth = Run(58), full = Run(183);
    double load = 0;
    std::ifstream("/proc/loadavg") >> load;
    std::printf("load_average: %.2f\n", load);
    for (const auto& [name, f] : {std::pair{"tenth", tenth}, std::pair{"full", full}}) {
        std::printf("objects_%s: %d objects\n", name, f.objects);
        std::printf("snapshot_%s: %.2f ms\n", name, f.snapshot);
        std::printf("point_add_%s: %.2f ms\n", name, f.point);
        std::printf("line_add_%s: %.2f ms\n", name, f.line);
        std::printf("point_add_over_snapshot_%s: %.2f ratio\n", name, f.point / f.snapshot);
        std::printf("line_add_over_snapshot_%s: %.2f ratio\n", name, f.line / f.snapshot);
        std::printf("changed_snapshot_%s: %.2f ms\n", name, f.changed);
        std::printf("point_add_over_changed_snapshot_%s: %.2f ratio\n", name, f.point / f.changed);
        std::printf("line_add_over_changed_snapshot_%s: %.2f ratio\n", name, f.line / f.changed);
        std::printf("warm_copy_%s: %.2f ms\n", name, f.warm);
        std::printf("point_add_over_warm_copy_%s: %.2f ratio\n", name, f.point / f.warm);
        std::printf("line_add_over_warm_copy_%s: %.2f ratio\n", name, f.line / f.warm);
    }
    std::printf("point_add_growth: %.2f ratio\n", full.point / tenth.point);
    std::printf("line_add_growth: %.2f ratio\n", full.line / tenth.line);
    return 0;
}
