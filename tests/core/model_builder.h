#pragma once
// A small model builder for the geometry and cleaning tests: points, lines,
// arcs, multilines, surfaces and solids appended to a store, every object in
// group 0.

#include <initializer_list>

#include "core/model_store.h"

namespace kelta::test {

class ModelBuilder {
  public:
    explicit ModelBuilder(ModelStore& s, float precision = 0.001f) : s_(s) {
        s_.Settings.SetMergePrecision(precision);
        s_.Settings.ModelView = 1;
        s_.Settings.ModelLoaded = 1;
    }
    int Point(float x, float y, float z = 0) {
        const int i = Add(KindPoint);
        s_.Obj(i).Point = TPoint3D(x, y, z);
        return i;
    }
    // A straight line (two points) or an arc (start, end, centre).
    int Line(std::initializer_list<int> points, int divisions = 1, int type = 2) {
        const int i = Add(KindLine);
        SetList(i, 1, points);
        SetList(i, 2, {i});
        s_.Obj(i).Divisions = int16_t(divisions);
        s_.Obj(i).ElementType = uint8_t(type);
        return i;
    }
    int Multiline(std::initializer_list<int> lines) {
        const int i = Add(KindLine);
        SetList(i, 2, lines);
        return i;
    }
    int Surface(std::initializer_list<int> points, std::initializer_list<int> lines) {
        const int i = Add(KindSurface);
        SetList(i, 1, points);
        SetList(i, 2, lines);
        SetList(i, 3, {i});
        return i;
    }
    int Solid(std::initializer_list<int> points, std::initializer_list<int> lines,
              std::initializer_list<int> faces) {
        const int i = Add(KindSolid);
        SetList(i, 1, points);
        SetList(i, 2, lines);
        SetList(i, 3, faces);
        SetList(i, 4, {i});
        return i;
    }
    void SetList(int i, int l, std::initializer_list<int> refs) {
        int k = 0;
        for (int r : refs)
            s_.Obj(i).Ref(l, ++k) = r;
        s_.Obj(i).Len(l) = uint8_t(k);
    }

  private:
    int Add(uint8_t kind) {
        const int i = s_.AddObject(kind);
        s_.Obj(i).Groups = SetofByte{0};
        return i;
    }
    ModelStore& s_;
};

} // namespace kelta::test
