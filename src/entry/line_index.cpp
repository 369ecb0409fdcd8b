#include "entry/line_index.h"

#include <algorithm>
#include <cmath>

#include "core/geometry_vectors.h"
#include "core/model_store.h"

namespace kelta {

namespace {

uint64_t Mix(uint64_t h, uint64_t v) {
    // Boost's hash combine with a 64-bit constant.
    return h ^ (v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
}

// List l of o holds exactly the given items (as many, each of them).
bool SameItems(const ModelObject& o, int l, std::span<const int32_t> items) {
    if (o.Len(l) != items.size()) return false;
    for (int32_t p : items) {
        bool found = false;
        for (int k = 1; k <= std::min<int>(o.Len(l), ObjectListSize) && !found; ++k)
            found = o.Ref(l, k) == p;
        if (!found) return false;
    }
    return true;
}

bool SamePoints(const ModelObject& o, std::span<const int32_t> points) {
    return SameItems(o, 1, points);
}

std::span<const int32_t> List(const ModelObject& o, int l) {
    return std::span(o.Lists[size_t(l - 1)].data(), size_t(std::min<int>(o.Len(l), ObjectListSize)));
}

} // namespace

LineIndex::LineIndex(const ModelStore& store) {
    cell_ = std::max(store.Settings.MergePrecision, 1e-6f);
    for (int i = 1; i <= store.Header.N; ++i)
        Add(store, i);
}

int64_t LineIndex::Cell(float v) const {
    const double c = std::floor(double(v) / cell_);
    return int64_t(std::clamp(c, -4e18, 4e18));
}

uint64_t LineIndex::CellKey(int64_t x, int64_t y, int64_t z) const {
    return Mix(Mix(Mix(0, uint64_t(x)), uint64_t(y)), uint64_t(z));
}

uint64_t LineIndex::PointsKey(std::span<const int32_t> points) {
    int32_t sorted[ObjectListSize];
    const size_t n = std::min<size_t>(points.size(), ObjectListSize);
    std::copy_n(points.begin(), n, sorted);
    std::sort(sorted, sorted + n);
    uint64_t h = n;
    for (size_t k = 0; k < n; ++k)
        h = Mix(h, uint64_t(uint32_t(sorted[k])));
    return h;
}

void LineIndex::Add(const ModelStore& store, int i) {
    const ModelObject& o = store.Obj(i);
    if (o.Kind == KindPoint) {
        points_[CellKey(Cell(o.Point.X), Cell(o.Point.Y), Cell(o.Point.Z))].push_back(i);
    } else if (o.Kind == KindSurface) {
        surfaces_[Mix(PointsKey(List(o, 1)), PointsKey(List(o, 2)))].push_back(i);
    } else if (o.Kind == KindSolid) {
        solids_[PointsKey(List(o, 1))].push_back(i);
    } else if (o.Kind == KindLine) {
        lines_[PointsKey(List(o, 1))].push_back(i);
        if (o.Len(2) >= 2)
            for (int k = 1; k <= std::min<int>(o.Len(2), ObjectListSize); ++k) {
                std::vector<int>& h = holders_[o.Ref(2, k)];
                if (std::find(h.begin(), h.end(), i) == h.end()) h.push_back(i);
            }
    }
}

void LineIndex::Changed(const ModelStore& store, int object) {
    // New entries are added; ones that no longer hold are skipped when asked.
    Add(store, object);
}

int LineIndex::PointAt(const ModelStore& store, const TPoint3D& p) {
    const float t = store.Settings.MergePrecision;
    const int64_t cx = Cell(p.X), cy = Cell(p.Y), cz = Cell(p.Z);
    int best = 0;
    for (int64_t dx = -1; dx <= 1; ++dx)
        for (int64_t dy = -1; dy <= 1; ++dy)
            for (int64_t dz = -1; dz <= 1; ++dz) {
                const auto it = points_.find(CellKey(cx + dx, cy + dy, cz + dz));
                if (it == points_.end()) continue;
                for (int i : it->second) {
                    if (best != 0 && i >= best) continue;
                    const ModelObject& o = store.Obj(i);
                    if (o.Kind == KindPoint && OdlRec(o.Point, p) <= t) best = i;
                }
            }
    return best;
}

int LineIndex::LineWithPoints(const ModelStore& store, std::span<const int32_t> points) {
    const auto it = lines_.find(PointsKey(points));
    if (it == lines_.end()) return 0;
    int best = 0;
    for (int i : it->second) {
        if (best != 0 && i >= best) continue;
        const ModelObject& o = store.Obj(i);
        if (o.Kind == KindLine && SamePoints(o, points)) best = i;
    }
    return best;
}

int LineIndex::SurfaceWith(const ModelStore& store, std::span<const int32_t> points,
                           std::span<const int32_t> lines) {
    if (points.empty() || lines.empty()) return 0;
    const auto it = surfaces_.find(Mix(PointsKey(points), PointsKey(lines)));
    if (it == surfaces_.end()) return 0;
    int best = 0;
    for (int i : it->second) {
        if (best != 0 && i >= best) continue;
        const ModelObject& o = store.Obj(i);
        if (o.Kind == KindSurface && SameItems(o, 1, points) && SameItems(o, 2, lines)) best = i;
    }
    return best;
}

int LineIndex::SolidWith(const ModelStore& store, std::span<const int32_t> points) {
    if (points.empty()) return 0;
    const auto it = solids_.find(PointsKey(points));
    if (it == solids_.end()) return 0;
    int best = 0;
    for (int i : it->second) {
        if (best != 0 && i >= best) continue;
        const ModelObject& o = store.Obj(i);
        if (o.Kind == KindSolid && SamePoints(o, points)) best = i;
    }
    return best;
}

void LineIndex::Holders(const ModelStore& store, int line, int last, std::vector<int>& out) {
    out.clear();
    const auto it = holders_.find(line);
    if (it == holders_.end()) return;
    for (int j : it->second) {
        if (j == line || j > last) continue;
        const ModelObject& o = store.Obj(j);
        if (o.Kind != KindLine || o.Len(2) < 2) continue;
        for (int k = 1; k <= std::min<int>(o.Len(2), ObjectListSize); ++k)
            if (o.Ref(2, k) == line) {
                out.push_back(j);
                break;
            }
    }
    std::sort(out.begin(), out.end());
}

} // namespace kelta
