// The full mesh run of "Gen. MES" (undo snapshot, object loop, merges,
// removal of unused nodes, counts) on models made of lines only, through the
// logic with windows that do nothing. Every line is a "BEAM-3D" with a
// material and a section; there are no loads.
//  - a 3D lattice of beams and columns, each line divided into 10 bars;
//  - a 2D plane grid of squares whose sides are one-bar lines.
// Each model also runs at a tenth of its size, for the growth ratio.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "command_line.h"
#include "core/geometry_vectors.h"
#include "core/model_store.h"
#include "core/neighbours.h"
#include "core/quiet_services.h"
#include "core/undo_history.h"
#include "mesh/mesh_generator.h"

#include "copy_anchors.h"

using namespace kelta;

namespace {

struct MeshShown : QuietModelWindow {
    bool MeshButtonDown() const override { return true; }
};

double Seconds(std::chrono::steady_clock::time_point from) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

class Model {
  public:
    explicit Model(ModelStore& s) : s_(s) {
        s_.Settings.SetMergePrecision(0.001f);
        s_.Settings.ModelView = 1;
        s_.Settings.ModelLoaded = 1;
        s_.Units.LengthUnit = 2; // "m "
        material_ = AddEntry(1, 1, {"Stal", "210000000"});
        section_ = AddEntry(2, 2, {"IPE", "0,01", "0", "0", "1e-6", "1e-5", "1e-5"});
        ResetExtent(s_.Header);
    }
    int Point(float x, float y, float z) {
        const int i = s_.AddObject(KindPoint);
        s_.Obj(i).Point = {x, y, z};
        s_.Obj(i).Groups = SetofByte{0};
        IfMinMaxData(s_, s_.Obj(i).Point);
        return i;
    }
    void Line(int a, int b, int divisions) {
        const int i = s_.AddObject(KindLine);
        ModelObject& o = s_.Obj(i);
        o.Groups = SetofByte{0};
        o.Ref(1, 1) = a;
        o.Ref(1, 2) = b;
        o.Len(1) = 2;
        o.Ref(2, 1) = i;
        o.Len(2) = 1;
        o.Divisions = int16_t(divisions);
        o.ElementType = 2; // "BEAM-3D"
        o.Registers.Include(material_ - 1);
        o.Registers.Include(section_ - 1);
        o.Material = uint8_t(material_);
        o.Section = uint8_t(section_);
    }

  private:
    int AddEntry(int group, int kind, std::initializer_list<const char*> cells) {
        const int n = ++s_.Register.Count;
        RegisterEntry& e = s_.Register.Entry(n);
        e.Group = uint8_t(group);
        e.Kind = uint8_t(kind);
        int c = 0;
        for (const char* t : cells)
            e.Cells[size_t(c++)] = QString::fromUtf8(t);
        return n;
    }
    ModelStore& s_;
    int material_ = 0, section_ = 0;
};

// nx x ny columns of nz - 1 storeys, with beams along X and Y at every
// level: 1 m bays and storeys, each line in `divisions` bars.
void Lattice(ModelStore& s, int nx, int ny, int nz, int divisions) {
    s.Units.Model3D = 1;
    Model m(s);
    std::vector<int> p(size_t(nx) * ny * nz);
    auto at = [&](int i, int j, int k) -> int& { return p[(size_t(k) * ny + j) * nx + i]; };
    for (int k = 0; k < nz; ++k)
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i)
                at(i, j, k) = m.Point(float(i), float(j), float(k));
    for (int k = 0; k < nz; ++k)
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i) {
                if (i + 1 < nx) m.Line(at(i, j, k), at(i + 1, j, k), divisions);
                if (j + 1 < ny) m.Line(at(i, j, k), at(i, j + 1, k), divisions);
                if (k + 1 < nz) m.Line(at(i, j, k), at(i, j, k + 1), divisions);
            }
}

// n x n squares of 1 m in a 2D model.
void PlaneGrid(ModelStore& s, int n) {
    s.Units.Model3D = 0;
    Model m(s);
    const int side = n + 1;
    std::vector<int> p(size_t(side) * side);
    for (int j = 0; j < side; ++j)
        for (int i = 0; i < side; ++i)
            p[size_t(j) * side + i] = m.Point(float(i), float(j), 0);
    for (int j = 0; j < side; ++j)
        for (int i = 0; i < side; ++i) {
            if (i + 1 < side) m.Line(p[size_t(j) * side + i], p[size_t(j) * side + i + 1], 1);
            if (j + 1 < side) m.Line(p[size_t(j) * side + i], p[size_t(j + 1) * side + i], 1);
        }
}

double Run(const char* name, void (*make)(ModelStore&, int, int, int, int), int a, int b, int c, int d) {
    ModelStore s;
    make(s, a, b, c, d);
    Neighbours nb = Neighbours::Defaults();
    MeshShown editor;
    nb.Install(editor);
    MeshGenerator gen(nb);
    s.UndoEnabled = true;
    const auto ts = std::chrono::steady_clock::now();
    KopiaDanych(s, nb); // the snapshot the model's last edit left
    const double snapshot = Seconds(ts);
    int lines = 0;
    for (int i = 1; i <= s.Header.N; ++i)
        lines += s.Obj(i).Kind == KindLine;
    const auto t0 = std::chrono::steady_clock::now();
    gen.GenerujSiatke(s);
    const double t = Seconds(t0);
    std::printf("%s_lines: %d lines\n", name, lines);
    std::printf("%s_time: %.3f s\n", name, t);
    std::printf("%s_undo_snapshot_alone: %.3f s\n", name, snapshot);
    std::printf("%s_nodes: %d nodes\n", name, s.Counters.NN);
    std::printf("%s_elements: %d elements\n", name, s.Counters.NE);
    std::printf("%s_error_flag: %d flag\n", name, int(s.MeshErrorFlag));
    {
        // The snapshot beside its anchors: its bytes copied into fresh and
        // into reused memory, and a snapshot into the block a cleared
        // history kept (as after a model is read and then changed).
        const std::vector<ModelObject> copies = s.CopyObjects(); // the snapshot's records in one block
        const size_t bytes = copies.size() * sizeof(ModelObject);
        const bench::CopyAnchors a = bench::TimeCopies(copies.data(), bytes, 2);
        s.Undo.Clear();
        const auto tr = std::chrono::steady_clock::now();
        KopiaDanych(s, nb);
        const double reused = Seconds(tr);
        std::printf("%s_undo_snapshot_bytes: %.1f MiB\n", name, double(bytes) / 1048576.0);
        std::printf("%s_undo_snapshot_fresh_copy: %.3f s\n", name, a.freshMs / 1e3);
        std::printf("%s_undo_snapshot_warm_copy: %.3f s\n", name, a.warmMs / 1e3);
        std::printf("%s_undo_snapshot_reused_block: %.3f s\n", name, reused);
        std::printf("%s_undo_snapshot_alone_vs_fresh_copy: %.2f ratio\n", name, snapshot / (a.freshMs / 1e3));
        std::printf("%s_undo_snapshot_reused_vs_warm_copy: %.2f ratio\n", name, reused / (a.warmMs / 1e3));
    }
    {
        // The part of the run that is the system handing out fresh memory
        // for as many records (no meshing), for reading the time above.
        const int records = std::max(s.Counters.NN, s.Counters.NE);
        ModelStore fresh;
        fresh.UndoEnabled = false;
        const auto tm = std::chrono::steady_clock::now();
        for (int i = 1; i <= records; ++i)
            fresh.NewMesh(i, true);
        std::printf("%s_fresh_records_alone: %.3f s\n", name, Seconds(tm));
    }
    std::fflush(stdout);
    return t;
}

void LatticeRun(ModelStore& s, int nx, int ny, int nz, int divisions) {
    Lattice(s, nx, ny, nz, divisions);
}
void GridRun(ModelStore& s, int n, int, int, int) {
    PlaneGrid(s, n);
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args = benchcli::Read(
        argc, argv,
        {"The full mesh run on models of lines: a 3D lattice and a plane grid, each also at a tenth.",
         {{"MODELS", "tenth: the tenths alone; lattice or grid: that full model alone (for profiling)"},
          {"ALONE", "with tenth, lattice: the lattice's tenth alone"}},
         {}});

    // "tenth" runs the small models only, "lattice" or "grid" one full
    // model alone (for profiling).
    const std::string only =
        args.empty() ? "" : benchcli::Word(args[0], {"tenth", "lattice", "grid"}, "MODELS");
    if (only == "lattice") {
        Run("lattice_full", LatticeRun, 60, 60, 10, 10);
        return 0;
    }
    if (only == "grid") {
        Run("plane_grid_full", GridRun, 1000, 0, 0, 0);
        return 0;
    }
    const bool tenthOnly = only == "tenth";
    // About 10,000 and 100,000 lines of 10 bars: the plan grows, the height stays.
    const double l1 = Run("lattice_tenth", LatticeRun, 19, 19, 10, 10);
    if (tenthOnly) {
        if (args.size() > 1 && benchcli::Word(args[1], {"lattice"}, "ALONE") == "lattice") return 0;
        Run("plane_grid_tenth", GridRun, 316, 0, 0, 0);
        return 0;
    }
    const double l10 = Run("lattice_full", LatticeRun, 60, 60, 10, 10);
    std::printf("lattice_growth: %.2f ratio\n", l10 / l1);
    // About 200,000 and 2,002,000 one-bar lines.
    const double g1 = Run("plane_grid_tenth", GridRun, 316, 0, 0, 0);
    const double g10 = Run("plane_grid_full", GridRun, 1000, 0, 0, 0);
    std::printf("plane_grid_growth: %.2f ratio\n", g10 / g1);
    return 0;
}
