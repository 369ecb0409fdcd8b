#pragma once
// The searches of the line splitter answered from an index kept for one
// command that splits many lines: position to the lowest point object there,
// a set of points to the lowest line on exactly them, a line to the
// multilines that hold it, and the lowest surface or solid on exactly the
// given points (and lines). The index is built once from the model and kept
// current as the splits append and change objects; every answer is checked
// against the objects themselves, so it is always the linear searches' own.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "entry/line_splitter.h"

namespace kelta {

class LineIndex : public SplitLookup {
  public:
    explicit LineIndex(const ModelStore& store);

    int PointAt(const ModelStore& store, const TPoint3D& p) override;
    int LineWithPoints(const ModelStore& store, std::span<const int32_t> points) override;
    void Holders(const ModelStore& store, int line, int last, std::vector<int>& out) override;
    void Changed(const ModelStore& store, int object) override;
    // The lowest surface whose point list holds exactly these points and
    // whose line list exactly these lines; the lowest solid on exactly these
    // points. 0 none.
    int SurfaceWith(const ModelStore& store, std::span<const int32_t> points, std::span<const int32_t> lines);
    int SolidWith(const ModelStore& store, std::span<const int32_t> points);

  private:
    void Add(const ModelStore& store, int object);
    uint64_t CellKey(int64_t x, int64_t y, int64_t z) const;
    int64_t Cell(float v) const;
    static uint64_t PointsKey(std::span<const int32_t> points);

    float cell_ = 0.001f;
    std::unordered_map<uint64_t, std::vector<int>> points_; // grid cell -> point objects
    std::unordered_map<uint64_t, std::vector<int>> lines_;  // sorted points -> lines
    std::unordered_map<int, std::vector<int>> holders_;     // line -> multilines holding it
    std::unordered_map<uint64_t, std::vector<int>> surfaces_; // sorted points and lines -> surfaces
    std::unordered_map<uint64_t, std::vector<int>> solids_;   // sorted points -> solids
};

} // namespace kelta
