// Merging and cleaning on large models: a cloud of 1,000,000 point objects of
// which 10% duplicate others within the merge precision (merged, then the
// table packed), a 100,000-object model of points, lines and surfaces with
// deleted objects and register cells naming objects (cleaned), and a mesh of
// 1,000,000 nodes with 10% coincident (merged).

#include <chrono>
#include <cstdio>
#include <random>

#include "command_line.h"
#include "core/coincidence_grid.h"
#include "core/geometry_vectors.h"
#include "core/model_cleaning.h"
#include "core/model_store.h"
#include "core/neighbours.h"
#include "core/options.h"

using namespace kelta;

namespace {

double Seconds(std::chrono::steady_clock::time_point from) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

// X and Y each move by at most 0.4 t and Z stays, so the copy lies within about 0.57 t of its
// original. With t = 0.001 that is 0.00057, inside the merge precision.
TPoint3D Jitter(std::mt19937& rng, const TPoint3D& p, float t) {
    std::uniform_real_distribution<float> d(-0.4f * t, 0.4f * t);
    return {p.X + d(rng), p.Y + d(rng), p.Z};
}

void PointCloud() {
    ModelStore s;
    s.Settings.SetMergePrecision(0.001f);
    // A fixed seed repeats the same cloud from run to run, so times and counts can be compared.
    std::mt19937 rng(1);
    std::uniform_real_distribution<float> xy(0, 200), z(0, 30);
    const int total = 1000000, unique = 900000;
    std::vector<TPoint3D> pts;
    pts.reserve(total);
    for (int i = 0; i < unique; ++i)
        pts.push_back({xy(rng), xy(rng), z(rng)});
    // Only the first 900,000 points are picked from, so a copy is never made from another copy and
    // the offsets don't add up. Two copies of one original can still be up to about 0.00113 apart.
    std::uniform_int_distribution<int> pick(0, unique - 1);
    for (int i = unique; i < total; ++i)
        pts.push_back(Jitter(rng, pts[size_t(pick(rng))], 0.001f));
    // Shuffling spreads the copies through the table; otherwise they would all sit in its last
    // tenth.
    std::shuffle(pts.begin(), pts.end(), rng);
    ResetExtent(s.Header);
    for (const TPoint3D& p : pts) {
        const int i = s.AddObject(KindPoint);
        s.Obj(i).Point = p;
        s.Obj(i).Groups = SetofByte{0};
        IfMinMaxData(s, p);
    }
    OptionsSettings options;
    Neighbours nb = Neighbours::Defaults();
    auto t0 = std::chrono::steady_clock::now();
    const int merged = PorzadkujData(s, nb, options, 1, s.Header.N);
    const double tm = Seconds(t0);
    t0 = std::chrono::steady_clock::now();
    // The cleaning works on the table as the merge left it, so the order matters and each step has
    // its own clock.
    FullCleaning(s, nb);
    const double tc = Seconds(t0);
    std::printf("merge_1M_points_10pct_duplicates: %.3f s\n", tm);
    std::printf("clean_after_merge_1M_points: %.3f s\n", tc);
    std::printf("merged_points: %d count\n", merged);
    std::printf("points_left: %d count\n", s.Header.N);
}

void ObjectModel() {
    ModelStore s;
    s.Settings.SetMergePrecision(0.001f);
    // A grid of points with lines along X and Y and a surface in each cell,
    // about 100,000 objects; every tenth point deleted.
    const int n = 170;
    // This holds only because the points are the first objects of an empty store: row 1, column 2
    // is object 1 + 170 + 2 = 173.
    auto point = [&](int i, int j) { return 1 + i * n + j; };
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const int o = s.AddObject(KindPoint);
            s.Obj(o).Point = {float(j), float(i), 0};
            s.Obj(o).Groups = SetofByte{0};
        }
    std::vector<int> lines;
    for (int i = 0; i < n && s.Header.N < 100000; ++i)
        for (int j = 0; j + 1 < n && s.Header.N < 100000; ++j) {
            const int o = s.AddObject(KindLine);
            ModelObject& l = s.Obj(o);
            // List 1 holds the two end points and list 2 the line's own number.
            l.Ref(1, 1) = point(i, j), l.Ref(1, 2) = point(i, j + 1), l.Len(1) = 2;
            l.Ref(2, 1) = o, l.Len(2) = 1;
            l.Groups = SetofByte{0};
            lines.push_back(o);
        }
    for (int i = 0; i + 1 < n && s.Header.N < 100000; ++i)
        for (int j = 0; j < n && s.Header.N < 100000; ++j) {
            const int o = s.AddObject(KindLine);
            ModelObject& l = s.Obj(o);
            l.Ref(1, 1) = point(i, j), l.Ref(1, 2) = point(i + 1, j), l.Len(1) = 2;
            l.Ref(2, 1) = o, l.Len(2) = 1;
            l.Groups = SetofByte{0};
            lines.push_back(o);
        }
    // Each surface takes the next three lines of the list, so no line serves two surfaces. The
    // 28,900 points and 57,460 lines make 86,360 objects, and the limit then stops the loop after
    // 13,640 surfaces, at 100,000.
    for (size_t k = 0; k + 2 < lines.size() && s.Header.N < 100000; k += 3) {
        const int o = s.AddObject(KindSurface);
        ModelObject& f = s.Obj(o);
        for (int m = 0; m < 3; ++m)
            f.Ref(2, m + 1) = lines[k + size_t(m)];
        f.Len(2) = 3;
        f.Ref(1, 1) = s.Obj(lines[k]).Ref(1, 1), f.Len(1) = 1;
        f.Ref(3, 1) = o, f.Len(3) = 1;
        f.Groups = SetofByte{0};
    }
    // The step runs over the whole table, so points, lines and surfaces are all hit: objects 1,
    // 11, 21 up to 99,991, which is 10,000 in all. References to them stay in place for the
    // cleaning to deal with.
    for (int i = 1; i <= s.Header.N; i += 10)
        s.Obj(i).Kind = KindDeleted;
    for (int e = 1; e <= 200; ++e) {
        RegisterEntry& r = s.Register.Entry(e);
        r.Group = 3, r.Kind = 3;
        // The two cells name a kept and a deleted object: entry 1 names 400 and 401, and numbers
        // ending in 1 were marked deleted above.
        r.Cells[3] = QString::number(e * 400), r.Cells[5] = QString::number(e * 400 + 1);
        s.Register.Count = e;
    }
    Neighbours nb = Neighbours::Defaults();
    // Read before the cleaning, which may change the count.
    const int objects = s.Header.N;
    const auto t0 = std::chrono::steady_clock::now();
    const int removed = FullCleaning(s, nb);
    std::printf("clean_100k_objects: %.3f s\n", Seconds(t0));
    std::printf("objects_before_cleaning: %d count\n", objects);
    std::printf("objects_removed: %d count\n", removed);
}

void MeshNodes() {
    ModelStore s;
    s.Settings.SetMergePrecision(0.001f);
    s.ResultsLoaded = 1; // no per-scheme load storage for this run
    std::mt19937 rng(2);
    std::uniform_real_distribution<float> xy(0, 200), z(0, 30);
    const int total = 1000000, unique = 900000;
    ResetExtent(s.Header);
    for (int i = 1; i <= total; ++i) {
        s.NewMesh(i, true);
        // The copies are not shuffled here: nodes 900,001 to 1,000,000 each repeat one of the
        // first 900,000, whose coordinates are already stored.
        const TPoint3D p = i <= unique ? TPoint3D(xy(rng), xy(rng), z(rng))
                                       : Jitter(rng, s.Mesh(1 + int(rng() % unique)).Coordinates, 0.001f);
        s.Mesh(i).Coordinates = p;
        s.Mesh(i).NodeGroups = SetofByte{0};
        IfMinMaxData(s, p);
    }
    s.Counters.NN = total;
    Neighbours nb = Neighbours::Defaults();
    const auto t0 = std::chrono::steady_clock::now();
    const MeshMergeResult r = ScalMesh(s, nb);
    std::printf("merge_mesh_1M_nodes_10pct_coincident: %.3f s\n", Seconds(t0));
    std::printf("merged_nodes: %d count\n", r.Merged);
}

} // namespace

int main(int argc, char** argv) {
    benchcli::Read(
        argc, argv,
        {"Merging and cleaning: a cloud of 1,000,000 points, a model of 100,000 objects, a mesh of "
         "1,000,000 nodes.",
         {},
         {}});

    // Each part builds and drops its own store, so the large models are not in memory together.
    PointCloud();
    ObjectModel();
    MeshNodes();
    return 0;
}
