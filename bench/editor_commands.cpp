// The model window's commands that change a large model at once: "Scal
// model" in the model view and "Usuń obiekty" of the context menu over one
// line, on a 3D frame of about 1,000,000 line objects (1 % of them doubled)
// with a material and a section, each beside its anchor in the same run:
//  - merge_model_ms against merge_clean_anchor_ms, the merge and the
//    cleaning alone on a fresh copy of the same model;
//  - delete_one_object_ms against silent_mesh_ms, the silent mesh run of
//    the same model.
// The group window's deletion stands in as a scan that deletes the selected
// objects, which is the least the real one does; the repaint is left out
// (no window).

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "core/geometry_vectors.h"
#include "core/model_cleaning.h"
#include "core/model_store.h"
#include "core/neighbours.h"
#include "editor/editor_commands.h"
#include "mesh/mesh_generator.h"

using namespace kelta;

namespace {

double Ms(std::chrono::steady_clock::time_point from) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from).count();
}

struct DeleteSelected : EntryServices {
    void UsunGrupe(ModelStore& s, int, const QString&) override {
        for (int i = 1; i <= s.Header.N; ++i)
            if (s.Obj(i).Selected) s.Obj(i).Kind = KindDeleted;
    }
};

int AddEntry(ModelStore& s, uint8_t group, uint8_t kind, std::initializer_list<const char*> cells) {
    const int n = ++s.Register.Count;
    RegisterEntry& e = s.Register.Entry(n);
    e.Group = group;
    e.Kind = kind;
    int k = 0;
    for (const char* c : cells)
        e.Cells[size_t(k++)] = QString::fromLatin1(c);
    return n;
}

// A lattice of n x n x h points joined by beams along X and Y and columns
// along Z, every hundredth line entered twice.
void BuildFrame(ModelStore& s, int n, int h) {
    s.Settings.SetMergePrecision(0.001f);
    s.Settings.ModelView = 1;
    s.Settings.ModelLoaded = 1;
    s.Units.Model3D = 1;
    s.Units.LengthUnit = 2; // "m "
    const int material = AddEntry(s, 1, 1, {"Stal", "210000000"});
    const int section = AddEntry(s, 2, 2, {"IPE", "0,01", "0", "0", "1e-6", "1e-5", "1e-5"});
    ResetExtent(s.Header);
    auto point = [n](int i, int j, int k) { return 1 + (k * n + i) * n + j; };
    for (int k = 0; k < h; ++k)
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                const int o = s.AddObject(KindPoint);
                s.Obj(o).Point = {float(j), float(i), float(k)};
                s.Obj(o).Groups = SetofByte{0};
                IfMinMaxData(s, s.Obj(o).Point);
            }
    int made = 0;
    auto line = [&](int a, int b) {
        for (int copy = 0; copy < (++made % 100 == 0 ? 2 : 1); ++copy) {
            const int o = s.AddObject(KindLine);
            ModelObject& l = s.Obj(o);
            l.Ref(1, 1) = a, l.Ref(1, 2) = b, l.Len(1) = 2;
            l.Ref(2, 1) = o, l.Len(2) = 1;
            l.Divisions = 1;
            l.ElementType = 2; // "BEAM-3D"
            l.Material = uint8_t(material);
            l.Section = uint8_t(section);
            l.Registers.Include(material - 1);
            l.Registers.Include(section - 1);
            l.Groups = SetofByte{0};
        }
    };
    for (int k = 0; k < h; ++k)
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                if (j + 1 < n) line(point(i, j, k), point(i, j + 1, k));
                if (i + 1 < n) line(point(i, j, k), point(i + 1, j, k));
                if (k + 1 < h) line(point(i, j, k), point(i, j, k + 1));
            }
}

} // namespace

int main(int argc, char** argv) {
    // About 1,000,000 lines: 3 lines per point of a 60 x 60 x 93 lattice.
    const int n = argc > 1 ? std::atoi(argv[1]) : 60;
    const int h = argc > 2 ? std::atoi(argv[2]) : 93;

    double mergeMs = 0, anchorMs = 0;
    int lines = 0;
    {
        ModelStore s;
        BuildFrame(s, n, h);
        for (int i = 1; i <= s.Header.N; ++i)
            lines += s.Obj(i).Kind == KindLine;
        Neighbours nb = Neighbours::Defaults();
        const auto t0 = std::chrono::steady_clock::now();
        Scalaj1Click(s, nb, {});
        mergeMs = Ms(t0);
    }
    {
        ModelStore s;
        BuildFrame(s, n, h);
        Neighbours nb = Neighbours::Defaults();
        const auto t0 = std::chrono::steady_clock::now();
        PorzadkujData(s, nb, s.Options, 1, s.Header.N);
        FullCleaning(s, nb);
        anchorMs = Ms(t0);
    }
    double deleteMs = 0, meshMs = 0;
    {
        ModelStore s;
        BuildFrame(s, n, h);
        Neighbours nb = Neighbours::Defaults();
        DeleteSelected entry;
        MeshGenerator mesh(nb);
        nb.Entry = &entry;
        nb.Mesh = &mesh;
        mesh.GenerujSiatke(s); // the mesh the model shows before the deletion
        int target = s.Header.N;
        while (target > 0 && s.Obj(target).Kind != KindLine)
            --target;
        auto t0 = std::chrono::steady_clock::now();
        Usu2Click(s, nb, target, {});
        deleteMs = Ms(t0);
        s.Settings.MeshStale = 1;
        t0 = std::chrono::steady_clock::now();
        mesh.GenerujSiatke(s);
        meshMs = Ms(t0);
    }
    std::printf("line_objects: %d count\n", lines);
    std::printf("merge_model_ms: %.1f ms\n", mergeMs);
    std::printf("merge_clean_anchor_ms: %.1f ms\n", anchorMs);
    std::printf("merge_ratio: %.2f x\n", mergeMs / anchorMs);
    std::printf("delete_one_object_ms: %.1f ms\n", deleteMs);
    std::printf("silent_mesh_ms: %.1f ms\n", meshMs);
    std::printf("delete_ratio: %.2f x\n", deleteMs / meshMs);
    return 0;
}
