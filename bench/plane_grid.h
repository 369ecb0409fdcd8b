#pragma once
// The model the entry benchmarks work on: n x n points one metre apart in
// the plane z = 0 and the straight lines between neighbours, each in group 0.

#include <functional>

#include "core/model_store.h"

namespace kelta::bench {

inline int AddGridPoint(ModelStore& s, float x, float y) {
    const int p = s.AddObject(KindPoint);
    s.Obj(p).Ref(1, 1) = p;
    s.Obj(p).Len(1) = 1;
    s.Obj(p).Point = {x, y, 0};
    s.Obj(p).Groups = SetofByte{0};
    return p;
}

// made(line, i, j, horizontal) is told of every line as it is made: the
// horizontal one from point (j, i) to (j + 1, i), the vertical one from
// (i, j) to (i, j + 1).
inline void PlaneGrid(ModelStore& s, int n, int divisions, int elementType,
                      const std::function<void(int line, int i, int j, bool horizontal)>& made = {}) {
    s.Settings.ModelView = 1;
    s.Settings.ModelLoaded = 1;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            AddGridPoint(s, float(j), float(i));
    auto line = [&](int a, int b) {
        const int l = s.AddObject(KindLine);
        ModelObject& o = s.Obj(l);
        o.Ref(1, 1) = a;
        o.Ref(1, 2) = b;
        o.Len(1) = 2;
        o.Ref(2, 1) = l;
        o.Len(2) = 1;
        o.Divisions = int16_t(divisions);
        o.ElementType = uint8_t(elementType);
        o.Groups = SetofByte{0};
        o.Point = (s.Obj(a).Point + s.Obj(b).Point) * 0.5;
        return l;
    };
    for (int i = 0; i < n; ++i)
        for (int j = 0; j + 1 < n; ++j) {
            const int h = line(1 + i * n + j, 1 + i * n + j + 1);
            if (made) made(h, i, j, true);
            const int v = line(1 + j * n + i, 1 + (j + 1) * n + i);
            if (made) made(v, i, j, false);
        }
    s.Header.ExtentMin = {0, 0, 0};
    s.Header.ExtentMax = {float(n), float(n), 0};
}

} // namespace kelta::bench
