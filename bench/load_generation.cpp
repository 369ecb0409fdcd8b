// The load generators on large meshes written straight into the store (the
// meshing is not timed): a uniform pressure on an n x n mesh of
// quadrilaterals of one surface, and a uniform "z" load on lines of 1,000
// bars each. Each runs at full size and at a quarter, with the growth
// ratio and the statics sum of the nodal loads.

#include <chrono>
#include <cstdio>

#include "command_line.h"
#include "core/geometry_vectors.h"
#include "core/model_store.h"
#include "core/neighbours.h"
#include "mesh/mesh_run.h"
#include "mesh/nodal_entries.h"
#include "mesh/nodal_load_generators.h"

using namespace kelta;

namespace {

// The steady clock does not move when the system time is set, so the difference is true elapsed
// time.
double Seconds(std::chrono::steady_clock::time_point from) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

// Register entries count from 1: the count is raised first and its new value is the entry's
// number. Cells fill from index 0 in the order given.
int AddEntry(ModelStore& s, int group, int kind, std::initializer_list<const char*> cells) {
    const int n = ++s.Register.Count;
    RegisterEntry& e = s.Register.Entry(n);
    e.Group = uint8_t(group);
    e.Kind = uint8_t(kind);
    int c = 0;
    for (const char* t : cells)
        e.Cells[size_t(c++)] = QString::fromUtf8(t);
    return n;
}

// The returned number is what the reference lists of lines and surfaces hold. The extent grows
// with each point, so Prepare has to reset it beforehand.
int Point(ModelStore& s, float x, float y) {
    const int i = s.AddObject(KindPoint);
    s.Obj(i).Point = {x, y, 0};
    s.Obj(i).Groups = SetofByte{0};
    IfMinMaxData(s, s.Obj(i).Point);
    return i;
}

// Call this on a new store before adding points, because the reset at the end would drop the
// extent they built up.
void Prepare(ModelStore& s) {
    s.Settings.SetMergePrecision(0.001f);
    s.Settings.ModelView = 0;
    s.Settings.MeshView = 1;
    s.Units.Model3D = 1;
    s.Counters.NLS = 1;
    s.Header.SchemeCount = 1;
    ResetExtent(s.Header);
}

// The sum is the check on the generators: whatever the share of each node, it must equal load
// times area or length. A node whose lookup gives null adds nothing.
double SumFz(ModelStore& s) {
    double f = 0;
    for (int n = 1; n <= s.Counters.NN; ++n)
        if (const float* v = NodeSchemeLoad(s.Mesh(n), 1, 3)) f += *v;
    return f;
}

// n x n quadrilaterals of side 1 of surface 1, pressure -2 along Z.
double Plate(int n, double& fz) {
    ModelStore s;
    Prepare(s);
    const int surface = s.AddObject(KindSurface);
    const int c[4] = {Point(s, 0, 0), Point(s, float(n), 0), Point(s, float(n), float(n)), Point(s, 0, float(n))};
    // The reference is taken after the last AddObject, so no growth of the object table comes
    // between it and its use.
    ModelObject& o = s.Obj(surface);
    for (int k = 0; k < 4; ++k)
        o.Ref(1, k + 1) = c[k];
    o.Len(1) = 4;
    o.ElementType = 6; // "QU-SHELL"
    o.Groups = SetofByte{0};
    // The set of attached registers counts from 0 and the entries from 1, hence the minus one.
    o.Registers.Include(AddEntry(s, 3, 2, {"q", "1", "-2", "z"}) - 1);
    const int side = n + 1;
    for (int j = 0; j < side; ++j)
        for (int i = 0; i < side; ++i) {
            // Nodes are numbered from 1, row by row. With n = 500 a row has 501 nodes, so i = 2, j
            // = 1 gives node 504.
            const int node = j * side + i + 1;
            s.NewMesh(node, true);
            s.Mesh(node).Coordinates = {float(i), float(j), 0};
        }
    s.Counters.NN = side * side;
    int e = 0;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            ++e;
            // Elements and nodes are reached through the same numbered records: record 1 holds
            // both node 1 and element 1.
            s.NewMesh(e, false);
            MeshRecord& r = s.Mesh(e);
            r.Type = 6;
            r.SourceObject = surface;
            r.Order = 1;
            r.Mark = 4;
            // The corners go round the square in order. With n = 500 the first element has nodes
            // 1, 2, 503 and 502.
            r.Nodes[0] = j * side + i + 1;
            r.Nodes[1] = j * side + i + 2;
            r.Nodes[2] = (j + 1) * side + i + 2;
            r.Nodes[3] = (j + 1) * side + i + 1;
            r.Centre = r.DrawnCentre = {float(i) + 0.5f, float(j) + 0.5f, 0};
        }
    s.Counters.NE = e;
    Neighbours nb = Neighbours::Defaults();
    MeshRun run(s, nb, true);
    // The node data is built once coordinates and counters are in place, and before the clock
    // starts, so its cost stays out of the result.
    run.Nodes.Build();
    NodalLoadGenerators gen;
    const auto t0 = std::chrono::steady_clock::now();
    const int status = gen.SurfaceLoads(run);
    const double t = Seconds(t0);
    fz = SumFz(s);
    if (status) std::printf("plate_status: %d flag\n", status);
    return t;
}

// `lines` lines along X, each of 1,000 bars of length 1, load "z" 3.
double Lines(int lines, double& fz) {
    ModelStore s;
    Prepare(s);
    const int bars = 1000;
    // One register entry serves all the lines; each line only includes its number.
    const int load = AddEntry(s, 3, 2, {"q", "1", "3", "z"});
    std::vector<int> lineObjects;
    for (int j = 0; j < lines; ++j) {
        const int a = Point(s, 0, float(j)), b = Point(s, float(bars), float(j));
        const int l = s.AddObject(KindLine);
        ModelObject& o = s.Obj(l);
        o.Ref(1, 1) = a, o.Ref(1, 2) = b, o.Len(1) = 2;
        o.Ref(2, 1) = l, o.Len(2) = 1;
        o.Divisions = bars;
        o.ElementType = 2;
        o.Groups = SetofByte{0};
        o.Registers.Include(load - 1);
        lineObjects.push_back(l);
    }
    int node = 0, e = 0;
    for (int j = 0; j < lines; ++j) {
        // Lines share no nodes, so each takes 1,001 of its own. The second line starts at node
        // 1002, while its first bar is element 1001.
        const int first = node + 1;
        for (int i = 0; i <= bars; ++i) {
            ++node;
            s.NewMesh(node, true);
            s.Mesh(node).Coordinates = {float(i), float(j), 0};
        }
        for (int i = 0; i < bars; ++i) {
            ++e;
            s.NewMesh(e, false);
            MeshRecord& r = s.Mesh(e);
            r.Type = 2;
            r.SourceObject = lineObjects[size_t(j)];
            r.Order = 1;
            r.Mark = 2;
            // Bar i joins consecutive nodes, and the last, i = 999, ends at first + 1000, the
            // line's end node.
            r.Nodes[0] = first + i;
            r.Nodes[1] = first + i + 1;
        }
    }
    s.Counters.NN = node;
    s.Counters.NE = e;
    Neighbours nb = Neighbours::Defaults();
    MeshRun run(s, nb, true);
    run.Nodes.Build();
    NodalLoadGenerators gen;
    const auto t0 = std::chrono::steady_clock::now();
    const int status = gen.LineLoads(run);
    const double t = Seconds(t0);
    // The sum is taken after the time is read, so its pass over the nodes is not measured.
    fz = SumFz(s);
    if (status) std::printf("lines_status: %d flag\n", status);
    return t;
}

} // namespace

int main(int argc, char** argv) {
    benchcli::Read(
        argc, argv,
        {"The load generators on large meshes: a pressure on a quadrilateral mesh and a line load on "
         "bars, each at full size and a quarter, with the statics sums.",
         {},
         {}});

    double fq, ff;
    const double pq = Plate(500, fq);
    // Halving both directions gives a quarter of the elements, 250,000 against 1,000,000, so a
    // growth near 4 means time in proportion to size.
    std::printf("pressure_quarter_time: %.3f s\n", pq);
    std::printf("pressure_quarter_sum: %.6g force (expected %.6g)\n", fq, -2.0 * 500 * 500);
    const double pf = Plate(1000, ff);
    std::printf("pressure_full_time: %.3f s\n", pf);
    std::printf("pressure_full_sum: %.6g force (expected %.6g)\n", ff, -2.0 * 1000 * 1000);
    std::printf("pressure_growth: %.2f ratio\n", pf / pq);
    // Flushed here so the pressure results are visible while the line models run.
    std::fflush(stdout);
    const double lq = Lines(250, fq);
    std::printf("line_load_quarter_time: %.3f s\n", lq);
    std::printf("line_load_quarter_sum: %.6g force (expected %.6g)\n", fq, 3.0 * 250 * 1000);
    const double lf = Lines(1000, ff);
    std::printf("line_load_full_time: %.3f s\n", lf);
    std::printf("line_load_full_sum: %.6g force (expected %.6g)\n", ff, 3.0 * 1000 * 1000);
    std::printf("line_load_growth: %.2f ratio\n", lf / lq);
    return 0;
}
