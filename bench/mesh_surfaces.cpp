// The surface and solid meshers against Gmsh's transfinite meshes: a flat
// 1,000 x 1,000 quadrilateral plate (QU-SHELL, 1,002,001 nodes) and a
// 100 x 100 x 100 block of 8-node solids (BOD-8w, 1,030,301 nodes).
//
// Our time is the whole mesh generation run ("Gen. MES") of a model holding
// that one object, taken twice: first on fresh memory (each mesh record is
// about 1.1 kB, so the first run is mostly the system handing out pages),
// then again on the memory the first run gave back. Gmsh's is the time of its "Done meshing 2D/3D" log line,
// so writing its mesh file is left out. Then, for the transition and
// triangle meshers, the smallest angle and the largest aspect ratio (longest
// over shortest edge) of the meshes of a few division cases.
//
// Usage: mesh_surfaces [plate divisions] [block divisions] (default 1000 100).

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <initializer_list>

#include "command_line.h"
#include "core/element_types.h"
#include "core/geometry_vectors.h"
#include "core/model_store.h"
#include "core/neighbours.h"
#include "core/quiet_services.h"
#include "mesh/mesh_generator.h"

using namespace kelta;

namespace {

using Clock = std::chrono::steady_clock;

// The window starts with its mesh button down and keeps the state last set, so a later query sees
// what the run wrote.
struct MeshDown : QuietModelWindow {
    bool down = true;
    bool MeshButtonDown() const override { return down; }
    void SetMeshButtonDown(bool d) override { down = d; }
};

// Builds a one-object model in its own store. The constructor adds register entries 1 and 2, and
// callers attach them by those numbers, so a new entry must go after them.
struct Model {
    ModelStore store;
    explicit Model() {
        store.Settings.SetMergePrecision(0.001f);
        store.Settings.ModelLoaded = 1;
        store.Settings.ModelView = 1;
        store.Settings.MeshStale = 1;
        store.Units.Model3D = 1;
        // The extent has to be reset before the first Point call, which widens it.
        ResetExtent(store.Header);
        Entry(1, 1, {"Iso1", "1"});
        Entry(2, 1, {"t1", "0,2", "0", "0", "0"});
    }
    // The number of an entry is the raised count, starting at 1. Cells fill from index 0.
    void Entry(int group, int kind, std::initializer_list<const char*> cells) {
        const int n = ++store.Register.Count;
        RegisterEntry& e = store.Register.Entry(n);
        e.Group = uint8_t(group);
        e.Kind = uint8_t(kind);
        int c = 0;
        for (const char* t : cells)
            e.Cells[size_t(c++)] = QString::fromUtf8(t);
    }
    int Add(uint8_t kind) {
        const int i = store.AddObject(kind);
        store.Obj(i).Groups = SetofByte{0};
        return i;
    }
    int Point(float x, float y, float z) {
        const int i = Add(KindPoint);
        store.Obj(i).Point = {x, y, z};
        IfMinMaxData(store, store.Obj(i).Point);
        return i;
    }
    // Positions in a list count from 1, and the length is written last from the number of
    // references stored. It is kept in one byte, so a list can hold at most 255.
    void List(int i, int l, std::initializer_list<int> refs) {
        int k = 0;
        for (int r : refs)
            store.Obj(i).Ref(l, ++k) = r;
        store.Obj(i).Len(l) = uint8_t(k);
    }
    // List 1 gets the end points in the order given, which sets the line's direction, and list 2
    // the line's own number. The divisions are stored in 16 bits, so they must not exceed 32,767.
    int Line(int a, int b, int div) {
        const int i = Add(KindLine);
        List(i, 1, {a, b});
        List(i, 2, {i});
        store.Obj(i).Divisions = int16_t(div);
        return i;
    }
    // Entries count from 1 but the set of registers from 0, so entry 1 is stored as 0.
    void Attach(int object, int entry) { store.Obj(object).Registers.Include(entry - 1); }
};

// Processor time of the calling thread, in seconds.
double ThreadCpu() {
    timespec t{};
    // This clock counts the calling thread alone; work done on other threads would not show in it.
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The run's wall time; cpu receives the meshing thread's processor time
// (steadier than wall time when other programs share the machine).
double Mesh(Model& m, double& cpu) {
    // The window is declared before the neighbours and the generator that use it, so it is
    // destroyed after them.
    MeshDown editor;
    Neighbours nb = Neighbours::Defaults();
    nb.Install(editor);
    MeshGenerator gen(nb);
    // Set-up is finished before either clock starts, so both times cover the generation call
    // alone.
    const double c0 = ThreadCpu();
    const auto start = Clock::now();
    gen.GenerujSiatke(m.store);
    cpu = ThreadCpu() - c0;
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// For callers that need the mesh but not the processor time.
double Mesh(Model& m) {
    double cpu = 0;
    return Mesh(m, cpu);
}

// Gmsh's meshing time from its log, -1 when it did not run, -2 when it is
// missing; its processor time goes to GmshCpu.
double GmshCpu = -1;
double Gmsh(const QString& geo, const QString& name, int dim) {
    // Cleared first, so a run that fails cannot leave the previous model's processor time for
    // Report to print.
    GmshCpu = -1;
    const QString gmsh = QStandardPaths::findExecutable(QStringLiteral("gmsh"));
    if (gmsh.isEmpty()) return -2;
    // The directory and the files in it are removed when the function returns, on the early
    // returns too.
    QTemporaryDir dir;
    QFile f(dir.filePath(name + QStringLiteral(".geo")));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text)) return -1;
    f.write(geo.toUtf8());
    // Closing writes out the buffered text, which must be on disk before the other process opens
    // the file.
    f.close();
    QProcess p;
    p.setWorkingDirectory(dir.path());
    // Both output streams are joined, so the timing line is found whichever of them it is written
    // to.
    p.setProcessChannelMode(QProcess::MergedChannels);
    // The option -nt 1 keeps Gmsh to one thread, which makes its wall and processor times
    // comparable.
    p.start(gmsh, {name + QStringLiteral(".geo"), QStringLiteral("-%1").arg(dim), QStringLiteral("-nt"),
                   QStringLiteral("1"), QStringLiteral("-o"), name + QStringLiteral(".msh")});
    // The wait has no time limit, as a large mesh can take long. It returns false when the program
    // could not be started.
    if (!p.waitForFinished(-1)) return -1;
    const QString out = QString::fromUtf8(p.readAll());
    // Matches a line such as "Done meshing 2D (Wall 0.5s, CPU 0.4s": the first group is the wall
    // time and the second the processor time. The character set also admits exponents such as
    // 1e-05.
    const QRegularExpression done(
        QStringLiteral("Done meshing %1D \\(Wall ([0-9.eE+-]+)s, CPU ([0-9.eE+-]+)s").arg(dim));
    const auto match = done.match(out);
    // The log line alone decides: without it the result is -1, whatever the exit code.
    if (!match.hasMatch()) return -1;
    GmshCpu = match.captured(2).toDouble();
    return match.captured(1).toDouble();
}

// ours: the first run, whose mesh records take fresh memory from the
// system; warm: the same run again on the memory the first one gave back.
// Beside each wall time, the meshing thread's processor time, and beside
// Gmsh's, its own processor time, with their ratio (steadier under load).
void Report(const char* name, const double wall[2], const double cpu[2], double theirs, int nodes,
            int elements) {
    const double ours = wall[0], warm = wall[1];
    std::printf("%s_nodes: %d count\n", name, nodes);
    std::printf("%s_elements: %d count\n", name, elements);
    std::printf("%s_ours: %.3f s\n", name, ours);
    std::printf("%s_ours_cpu: %.3f s\n", name, cpu[0]);
    std::printf("%s_ours_warm: %.3f s\n", name, warm);
    std::printf("%s_ours_warm_cpu: %.3f s\n", name, cpu[1]);
    // The missing program, -2, must be tested before the general negative case, which would
    // otherwise catch it.
    if (theirs == -2) {
        std::printf("%s_gmsh: gmsh not found, our time only\n", name);
    } else if (theirs < 0) {
        std::printf("%s_gmsh: gmsh gave no meshing time\n", name);
    } else {
        std::printf("%s_gmsh: %.3f s\n", name, theirs);
        // A meshing time logged as 0 gives a ratio of 0 in place of a division by zero.
        std::printf("%s_ratio: %.3f ours/gmsh\n", name, theirs > 0 ? ours / theirs : 0.0);
        std::printf("%s_ratio_warm: %.3f ours/gmsh\n", name, theirs > 0 ? warm / theirs : 0.0);
        // The value stays at -1 when no timing line was read, and then both processor lines are
        // left out.
        if (GmshCpu > 0) {
            std::printf("%s_gmsh_cpu: %.3f s\n", name, GmshCpu);
            std::printf("%s_ratio_cpu: %.3f ours/gmsh\n", name, cpu[0] / GmshCpu);
        }
    }
    std::fflush(stdout);
}

// The side equals the number of divisions, so every element is a unit square: n = 1000 gives
// 1,000,000 elements.
void Plate(int n) {
    const float L = float(n);
    double times[2] = {0, 0}, cpu[2] = {0, 0};
    int nodes = 0, elements = 0;
    for (int run = 0; run < 2; ++run) {
        // The model lives inside the loop body, so the first is destroyed before the second is
        // built. That is what gives its memory back for the warm run.
        Model m;
        const int a = m.Point(0, 0, 0), b = m.Point(L, 0, 0), c = m.Point(L, L, 0), d = m.Point(0, L, 0);
        const int s = m.Add(KindSurface);
        m.List(s, 1, {a, b, c, d});
        // Side k starts at corner k and the last returns to the first. A braced list is evaluated
        // left to right, so the lines are also numbered in this order.
        m.List(s, 2, {m.Line(a, b, n), m.Line(b, c, n), m.Line(c, d, n), m.Line(d, a, n)});
        m.List(s, 3, {s});
        m.store.Obj(s).ElementType = 6;
        m.Attach(s, 1);
        m.Attach(s, 2);
        times[run] = Mesh(m, cpu[run]);
        nodes = m.store.Counters.NN;
        elements = m.store.Counters.NE;
    }
    // Gmsh asks for points on a curve, not divisions, so n = 1000 becomes 1001. Recombine turns
    // the triangles into quadrilaterals, to match our element.
    const QString geo =
        QStringLiteral("Point(1) = {0, 0, 0};\nPoint(2) = {%1, 0, 0};\nPoint(3) = {%1, %1, 0};\n"
                       "Point(4) = {0, %1, 0};\nLine(1) = {1, 2};\nLine(2) = {2, 3};\n"
                       "Line(3) = {3, 4};\nLine(4) = {4, 1};\nCurve Loop(1) = {1, 2, 3, 4};\n"
                       "Plane Surface(1) = {1};\nTransfinite Curve{1, 2, 3, 4} = %2;\n"
                       "Transfinite Surface{1};\nRecombine Surface{1};\n")
            .arg(n)
            .arg(n + 1);
    const double theirs = Gmsh(geo, QStringLiteral("plate"), 2);
    Report("plate", times, cpu, theirs, nodes, elements);
}

void Block(int n) {
    const float L = float(n);
    double times[2] = {0, 0}, cpu[2] = {0, 0};
    int nodes = 0, elements = 0;
    for (int run = 0; run < 2; ++run) {
        Model m;
        // Slot 0 is unused here and in the edge array, so the indices match the numbers 1 to 8 and
        // 1 to 12 in the tables.
        int p[9] = {0};
        // Corners 1 to 4 go round the bottom, and 5 to 8 lie above them in the same order.
        const float xyz[8][3] = {{0, 0, 0}, {L, 0, 0}, {L, L, 0}, {0, L, 0},
                                 {0, 0, L}, {L, 0, L}, {L, L, L}, {0, L, L}};
        for (int k = 0; k < 8; ++k)
            p[k + 1] = m.Point(xyz[k][0], xyz[k][1], xyz[k][2]);
        // Edges 1 to 4 are the bottom, 5 to 8 the top and 9 to 12 the uprights. Each runs towards
        // the positive axis, so edge 3 goes from 4 to 3 and opposite edges point the same way.
        const int pairs[12][2] = {{1, 2}, {2, 3}, {4, 3}, {1, 4}, {5, 6}, {6, 7},
                                  {8, 7}, {5, 8}, {1, 5}, {2, 6}, {3, 7}, {4, 8}};
        int e[13] = {0};
        for (int k = 0; k < 12; ++k)
            e[k + 1] = m.Line(p[pairs[k][0]], p[pairs[k][1]], n);
        // Corners and sides must be given in matching order, side k joining corner k to the next.
        // List 3 holds the face's own number.
        auto face = [&](std::initializer_list<int> c, std::initializer_list<int> s) {
            const int f = m.Add(KindSurface);
            m.List(f, 1, c);
            m.List(f, 2, s);
            m.List(f, 3, {f});
            return f;
        };
        const int f1 = face({p[1], p[2], p[3], p[4]}, {e[1], e[2], e[3], e[4]});
        const int f2 = face({p[5], p[6], p[7], p[8]}, {e[5], e[6], e[7], e[8]});
        // Corners 1, 2, 6, 5 are joined by edges 1, 10, 5 and 9. Each edge of the block serves two
        // faces; edge 10 comes back in the next one.
        const int f3 = face({p[1], p[2], p[6], p[5]}, {e[1], e[10], e[5], e[9]});
        const int f4 = face({p[2], p[3], p[7], p[6]}, {e[2], e[11], e[6], e[10]});
        const int f5 = face({p[4], p[3], p[7], p[8]}, {e[3], e[11], e[7], e[12]});
        const int f6 = face({p[1], p[4], p[8], p[5]}, {e[4], e[12], e[8], e[9]});
        const int s = m.Add(KindSolid);
        m.List(s, 1, {p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8]});
        m.List(s, 2, {e[1], e[2], e[3], e[4], e[5], e[6], e[7], e[8], e[9], e[10], e[11], e[12]});
        m.List(s, 3, {f1, f2, f3, f4, f5, f6});
        // A solid keeps its own number in list 4, after corners, edges and faces; for surfaces it
        // is list 3 and for lines list 2.
        m.List(s, 4, {s});
        m.store.Obj(s).ElementType = 10;
        m.Attach(s, 1);
        times[run] = Mesh(m, cpu[run]);
        nodes = m.store.Counters.NN;
        elements = m.store.Counters.NE;
    }
    // Here edges 3 and 4 run round the bottom, 3 to 4 and 4 to 1, unlike in our table. In a loop a
    // minus sign reverses a curve: 1, 10, -5, -9 goes through points 1, 2, 6, 5 and back.
    const QString geo =
        QStringLiteral("L = %1;\nPoint(1) = {0, 0, 0};\nPoint(2) = {L, 0, 0};\nPoint(3) = {L, L, 0};\n"
                       "Point(4) = {0, L, 0};\nPoint(5) = {0, 0, L};\nPoint(6) = {L, 0, L};\n"
                       "Point(7) = {L, L, L};\nPoint(8) = {0, L, L};\n"
                       "Line(1) = {1, 2};\nLine(2) = {2, 3};\nLine(3) = {3, 4};\nLine(4) = {4, 1};\n"
                       "Line(5) = {5, 6};\nLine(6) = {6, 7};\nLine(7) = {7, 8};\nLine(8) = {8, 5};\n"
                       "Line(9) = {1, 5};\nLine(10) = {2, 6};\nLine(11) = {3, 7};\nLine(12) = {4, 8};\n"
                       "Curve Loop(1) = {1, 2, 3, 4};\nCurve Loop(2) = {5, 6, 7, 8};\n"
                       "Curve Loop(3) = {1, 10, -5, -9};\nCurve Loop(4) = {2, 11, -6, -10};\n"
                       "Curve Loop(5) = {3, 12, -7, -11};\nCurve Loop(6) = {4, 9, -8, -12};\n"
                       "Plane Surface(1) = {1};\nPlane Surface(2) = {2};\nPlane Surface(3) = {3};\n"
                       "Plane Surface(4) = {4};\nPlane Surface(5) = {5};\nPlane Surface(6) = {6};\n"
                       "Surface Loop(1) = {1, 2, 3, 4, 5, 6};\nVolume(1) = {1};\n"
                       "Transfinite Curve{1:12} = %2;\nTransfinite Surface{1:6};\nRecombine Surface{1:6};\n"
                       "Transfinite Volume{1};\nRecombine Volume{1};\n")
            .arg(n)
            .arg(n + 1);
    const double theirs = Gmsh(geo, QStringLiteral("block"), 3);
    Report("block", times, cpu, theirs, nodes, elements);
}

// Smallest corner angle (degrees) and largest ratio of longest to shortest
// edge over the surface elements of a model.
void Quality(const char* name, ModelStore& s) {
    // The starting values are also what is printed when no surface element is found.
    double smallest = 180, largest = 1;
    int bad = 0;
    for (int e = 1; e <= s.Counters.NE; ++e) {
        const MeshRecord& r = s.Mesh(e);
        // The type is checked first, so the table is not asked about a type it does not have.
        if (!IsElementType(r.Type) || ElementType(r.Type).Family != 3) continue;
        const int n = ElementType(r.Type).Corners;
        double shortest = 1e300, longest = 0;
        for (int i = 0; i < n; ++i) {
            // The indices wrap round: in a quadrilateral, corner 0 has corner 3 before it and
            // corner 1 after it.
            const TPoint3D a = s.Mesh(r.Nodes[size_t((i + n - 1) % n)]).Coordinates,
                           b = s.Mesh(r.Nodes[size_t(i)]).Coordinates,
                           c = s.Mesh(r.Nodes[size_t((i + 1) % n)]).Coordinates;
            const double ab = OdlRec(a, b), bc = OdlRec(b, c);
            // Only the edge leaving the corner is compared, which covers each edge once over the
            // loop.
            shortest = std::min(shortest, bc);
            longest = std::max(longest, bc);
            // An edge of zero length has no direction, so the angle is skipped. It is met at both
            // its ends, so one such edge adds 2 to the count.
            if (ab <= 0 || bc <= 0) {
                ++bad;
                continue;
            }
            // Rounding can push the cosine just past 1, where acos gives no number, hence the
            // clamp. The factor after it is 180 / pi: a cosine of 0 gives 90 degrees.
            const double cosine = Dot(a - b, c - b) / (ab * bc);
            smallest = std::min(smallest, std::acos(std::clamp(cosine, -1.0, 1.0)) * 57.29577951308232);
        }
        // An element with a zero edge has no finite ratio and is left out of the maximum.
        if (shortest > 0) largest = std::max(largest, longest / shortest);
    }
    std::printf("%s_min_angle: %.1f deg\n", name, smallest);
    std::printf("%s_max_aspect: %.2f ratio\n", name, largest);
    if (bad) std::printf("%s_degenerate: %d count\n", name, bad);
}

void QualityTable() {
    struct Case {
        const char* name;
        int corners;
        int d[4];
        float w, h;
    };
    // The first two names count the nodes on the sides, one more than the divisions beside them: 7
    // nodes are 6 divisions. The other names give the divisions themselves. A triangle's fourth
    // division is not read.
    const Case cases[] = {
        {"transition_7_3_3_3", 4, {6, 2, 2, 2}, 6, 2},      {"transition_6_3_3_3", 4, {5, 2, 2, 2}, 5, 2},
        {"transition_20_8_10_8", 4, {20, 8, 10, 8}, 10, 4}, {"transition_12_6_8_4", 4, {12, 6, 8, 4}, 6, 3},
        {"triangle_8_8_8", 3, {8, 8, 8, 0}, 8, 7},          {"triangle_4_8_8", 3, {4, 8, 8, 0}, 4, 8},
        {"triangle_3_7_9", 3, {3, 7, 9, 0}, 3, 8},
    };
    for (const Case& c : cases) {
        Model m;
        int p[4];
        if (c.corners == 4) {
            p[0] = m.Point(0, 0, 0), p[1] = m.Point(c.w, 0, 0), p[2] = m.Point(c.w, c.h, 0),
            p[3] = m.Point(0, c.h, 0);
        } else {
            // The third corner is above the middle of the base, so the other two sides are equal
            // in length. The fourth slot stays unset, and the loops below stop at the corner
            // count.
            p[0] = m.Point(0, 0, 0), p[1] = m.Point(c.w, 0, 0), p[2] = m.Point(c.w / 2, c.h, 0);
        }
        const int s = m.Add(KindSurface);
        std::vector<int> sides;
        // The modulo closes the outline: the last side of a triangle goes from corner 2 back to
        // corner 0.
        for (int i = 0; i < c.corners; ++i)
            sides.push_back(m.Line(p[i], p[(i + 1) % c.corners], c.d[i]));
        for (int i = 0; i < c.corners; ++i) {
            m.store.Obj(s).Ref(1, i + 1) = p[i];
            m.store.Obj(s).Ref(2, i + 1) = sides[size_t(i)];
        }
        m.store.Obj(s).Len(1) = m.store.Obj(s).Len(2) = uint8_t(c.corners);
        m.List(s, 3, {s});
        m.store.Obj(s).ElementType = 6;
        m.Attach(s, 1);
        m.Attach(s, 2);
        // Only the mesh matters here, so the time is dropped.
        Mesh(m);
        Quality(c.name, m.store);
    }
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args = benchcli::Read(
        argc, argv,
        {"The surface and solid meshers against Gmsh's transfinite meshes: a quadrilateral plate and a block "
         "of 8-node solids.",
         {{"PLATE", "the plate's divisions (1000 unless given; 0 leaves it out)"},
          {"BLOCK", "the block's divisions (100 unless given; 0 leaves it out)"}},
         {}});

    // The Qt application object is created before Gmsh is run as a QProcess.
    QCoreApplication app(argc, argv);
    const int plate = args.size() > 0 ? static_cast<int>(benchcli::Integer(args[0], "PLATE")) : 1000;
    const int block = args.size() > 1 ? static_cast<int>(benchcli::Integer(args[1], "BLOCK")) : 100;
    // A negative number leaves the part out just as 0 does. The quality table below runs in either
    // case.
    if (plate > 0) Plate(plate);
    if (block > 0) Block(block);
    QualityTable();
    return 0;
}
