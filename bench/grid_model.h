#pragma once
// The model the file benchmarks work on.

#include <QString>

#include "core/model_store.h"

namespace kelta::bench {

// Points on a grid and lines between neighbours, half and half, with a few
// register entries and groups so that every record is fully populated.
inline void BuildModel(ModelStore& s, int objects) {
    s.Register.Count = 3;
    s.Register.Entry(1).Group = 1;
    s.Register.Entry(1).Kind = 1;
    s.Register.Entry(1).Cells[0] = QStringLiteral("Stal");
    s.Register.Entry(2).Group = 2;
    s.Register.Entry(2).Kind = 2;
    s.Register.Entry(2).Cells[0] = QStringLiteral("AJ1");
    s.Register.Entry(3).Group = 3;
    s.Register.Entry(3).Kind = 9;
    s.Register.Entry(3).Cells[0] = QStringLiteral("Ciężar własny");
    s.Register.Entry(3).Cells[1] = QStringLiteral("1");
    s.Counters.GroupCount = 1;
    s.Register.GroupName(1) = QStringLiteral("Słupy");
    const int points = objects / 2;
    for (int i = 1; i <= points; ++i) {
        const int o = s.AddObject(KindPoint);
        s.Obj(o).Point = TPoint3D(float(i % 500), float(i / 500), 0);
        s.Obj(o).Groups.Include(0);
    }
    for (int i = points + 1; i <= objects; ++i) {
        const int o = s.AddObject(KindLine);
        ModelObject& l = s.Obj(o);
        l.Ref(1, 1) = i - points;
        l.Ref(1, 2) = i - points == points ? 1 : i - points + 1;
        l.Len(1) = 2;
        l.Groups.Include(0);
        l.Groups.Include(1);
        l.Registers.Include(0);
        l.Registers.Include(1);
        l.ElementType = 2;
        l.Section = 2;
        l.Material = 1;
        l.Divisions = 1;
    }
    s.Header.ExtentMin = TPoint3D(-1, -1, -1);
    s.Header.ExtentMax = TPoint3D(501, 201, 1);
    s.Description = QStringLiteral("Benchmark model");
}

} // namespace kelta::bench
