#pragma once
// A 3D frame of beams and columns for the benchmarks of the model's
// editing commands: points on a lattice, a line between each pair of
// neighbours, every line a BEAM-3D with a steel and a section entry.

#include <initializer_list>

#include "core/geometry_vectors.h"
#include "core/model_store.h"

namespace kelta::bench {

inline int AddEntry(ModelStore& s, uint8_t group, uint8_t kind, std::initializer_list<const char*> cells) {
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
// along Z; every doubled-th line is entered twice (0: none).
inline void BuildFrame(ModelStore& s, int n, int h, int doubled = 100) {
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
        for (int copy = 0; copy < (doubled > 0 && ++made % doubled == 0 ? 2 : 1); ++copy) {
            const int o = s.AddObject(KindLine);
            ModelObject& l = s.Obj(o);
            l.Ref(1, 1) = a, l.Ref(1, 2) = b, l.Len(1) = 2;
            l.Ref(2, 1) = o, l.Len(2) = 1;
            // A line stands in the merge grid at its midpoint, as entered.
            l.Point = (s.Obj(a).Point + s.Obj(b).Point) * 0.5;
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

} // namespace kelta::bench
