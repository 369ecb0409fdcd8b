#include "core/coincidence_grid.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

#include "core/coincidence_grid_3d.h"
#include "core/element_types.h"
#include "core/geometry_vectors.h"
#include "core/language.h"
#include "core/model_store.h"
#include "core/neighbours.h"
#include "core/numbers.h"

namespace kelta {

namespace {

// Cells along one side: Round(extent / 10t) + 2, at most 502; an empty or
// broken extent counts as 0.
int SideCells(double extent, double t) {
    if (!std::isfinite(extent) || extent < 0) extent = 0;
    const double n = std::min(extent / (10 * t), double(XYGridIndex::MaxCells));
    return int(std::min<int64_t>(num::Round(n) + 2, XYGridIndex::MaxCells));
}

// Cell size of one side. A size that is not positive becomes 10t; one below
// 2t (a box narrower than its margins) becomes 2t, so that two positions
// within t never lie more than one cell apart.
float CellSize(double extent, int cells, double t) {
    double d = (std::isfinite(extent) && extent > 0) ? extent / (cells - 1) : 0;
    if (!(d > 0)) d = 10 * t;
    return float(std::max(d, 2 * t));
}

int Clamped(double v, int n) {
    if (!std::isfinite(v)) return 0;
    v = std::clamp(v, -1.0, double(n));
    return std::clamp(int(num::Round(v)), 0, n - 1);
}

// Within t: a squared distance well above t squared is refused at once, the
// rest decided by the single-precision distance like everywhere else.
inline bool Near(const TPoint3D& a, const TPoint3D& b, float t) {
    const double dx = double(a.X) - b.X, dy = double(a.Y) - b.Y, dz = double(a.Z) - b.Z;
    const double d2 = dx * dx + dy * dy + dz * dz, t2 = double(t) * t;
    if (d2 > t2 * (1 + 1e-5)) return false;
    return OdlRec(a, b) <= t;
}

// How far from a position Near can accept an item.
inline double Reach(float t) {
    return double(t) * 1.00001;
}

bool IsNode(const ModelStore& s, int i) {
    return i >= 1 && i <= s.Counters.NN && s.HasMeshRecord(i);
}
bool IsObject(const ModelStore& s, int i) {
    return i >= 1 && i <= s.Header.N && s.HasObjectRecord(i);
}

// Every item is among the numbers of the given reference lists (list l of
// each object); the count of those numbers equals the item count.
class NumberSet {
  public:
    void Add(int32_t v) { v_.push_back(v); }
    void Seal() { std::sort(v_.begin(), v_.end()); }
    size_t Size() const { return v_.size(); }
    bool Has(int32_t v) const { return std::binary_search(v_.begin(), v_.end(), v); }

  private:
    std::vector<int32_t> v_;
};

bool HoldsAll(const NumberSet& set, Items items) {
    for (int32_t it : items)
        if (!set.Has(it)) return false;
    return true;
}

bool ListMatches(const ModelObject& o, int l, Items items) {
    if (items.empty() || o.Len(l) != items.size()) return false;
    NumberSet set;
    for (int k = 1; k <= std::min<int>(o.Len(l), ObjectListSize); ++k)
        set.Add(o.Ref(l, k));
    set.Seal();
    return HoldsAll(set, items);
}

// The points of the objects named by list 2 (the sides of a surface, the
// faces of a solid), counted per object.
bool SidePointsMatch(const ModelStore& s, const ModelObject& o, Items items) {
    if (items.empty()) return false;
    NumberSet set;
    for (int k = 1; k <= std::min<int>(o.Len(2), ObjectListSize); ++k) {
        const int side = o.Ref(2, k);
        if (!IsObject(s, side)) return false;
        const ModelObject& so = std::as_const(s).Obj(side);
        for (int j = 1; j <= std::min<int>(so.Len(1), ObjectListSize); ++j)
            set.Add(so.Ref(1, j));
    }
    if (set.Size() != items.size()) return false;
    set.Seal();
    return HoldsAll(set, items);
}

QString PrecisionText(float t) {
    return num::FormatFixedComma(t, 4, 7);
}

} // namespace

void XYGridIndex::InitXYMac(const ModelStore& store) {
    FreeXYMac();
    const double t = store.Settings.MergePrecision > 0 ? store.Settings.MergePrecision : 0.001;
    const ModelHeader& h = store.Header;
    const double w = double(h.ExtentMax.X) - h.ExtentMin.X, hh = double(h.ExtentMax.Y) - h.ExtentMin.Y;
    Columns = SideCells(w, t);
    Rows = SideCells(hh, t);
    dx = CellSize(w, Columns, t);
    dy = CellSize(hh, Rows, t);
    xmin = std::isfinite(h.ExtentMin.X) && w >= 0 ? h.ExtentMin.X : 0;
    ymin = std::isfinite(h.ExtentMin.Y) && hh >= 0 ? h.ExtentMin.Y : 0;
    CellCount = Columns * Rows;
    cells_.assign(size_t(CellCount), {});
}

void XYGridIndex::FreeXYMac() {
    cells_.clear();
    cells_.shrink_to_fit();
    CellCount = Rows = Columns = 0;
}

int XYGridIndex::RowOf(float y) const {
    return Clamped((double(y) - ymin) / dy, Rows);
}
int XYGridIndex::ColumnOf(float x) const {
    return Clamped((double(x) - xmin) / dx, Columns);
}

void XYGridIndex::Enter(const TPoint3D& p, int32_t item) {
    if (!Exists()) return;
    auto& cell = cells_[size_t(RowOf(p.Y)) * size_t(Columns) + size_t(ColumnOf(p.X))];
    // Items usually come in number order: then a larger number than the last
    // cannot be listed yet, and only out-of-order entries need the scan.
    if (cell.empty() || item > cell.back().Num ||
        std::none_of(cell.begin(), cell.end(), [&](const GridItem& g) { return g.Num == item; }))
        cell.push_back({item, p});
}

void XYGridIndex::EnterMany(const std::vector<GridItem>& items) {
    if (!Exists()) return;
    std::vector<int32_t> where(items.size());
    std::vector<int32_t> count(size_t(CellCount), 0);
    for (size_t k = 0; k < items.size(); ++k) {
        where[k] = RowOf(items[k].P.Y) * Columns + ColumnOf(items[k].P.X);
        ++count[size_t(where[k])];
    }
    for (int32_t c = 0; c < CellCount; ++c)
        if (count[size_t(c)]) cells_[size_t(c)].reserve(cells_[size_t(c)].size() + size_t(count[size_t(c)]));
    for (size_t k = 0; k < items.size(); ++k)
        cells_[size_t(where[k])].push_back(items[k]);
}

bool XYGridIndex::Remove(const TPoint3D& p, int32_t item) {
    if (!Exists()) return false;
    auto& cell = cells_[size_t(RowOf(p.Y)) * size_t(Columns) + size_t(ColumnOf(p.X))];
    const auto it = std::find_if(cell.begin(), cell.end(), [&](const GridItem& g) { return g.Num == item; });
    if (it == cell.end()) return false;
    cell.erase(it);
    return true;
}

bool XYGridIndex::Rename(const TPoint3D& p, int32_t from, int32_t to) {
    if (!Exists()) return false;
    auto& cell = cells_[size_t(RowOf(p.Y)) * size_t(Columns) + size_t(ColumnOf(p.X))];
    const auto it = std::find_if(cell.begin(), cell.end(), [&](const GridItem& g) { return g.Num == from; });
    if (it == cell.end()) return false;
    it->Num = to;
    return true;
}

int32_t XYGridIndex::LowestNear(const TPoint3D& p, float t, int32_t below) const {
    if (!Exists()) return 0;
    const int r = RowOf(p.Y), c = ColumnOf(p.X);
    int r0 = std::max(0, r - 1), r1 = std::min(Rows - 1, r + 1);
    int c0 = std::max(0, c - 1), c1 = std::min(Columns - 1, c + 1);
    // Cells that no position within t of p falls into are passed over.
    constexpr double slack = 1e-6;
    const double u = (double(p.X) - xmin) / dx, v = (double(p.Y) - ymin) / dy;
    const double ru = Reach(t) / dx + slack, rv = Reach(t) / dy + slack;
    if (u - ru > c - 0.5) c0 = c;
    if (u + ru < c + 0.5) c1 = c;
    if (v - rv > r - 0.5) r0 = r;
    if (v + rv < r + 0.5) r1 = r;
    int32_t best = 0;
    for (int rr = r0; rr <= r1; ++rr)
        for (int cc = c0; cc <= c1; ++cc)
            for (const GridItem& item : Cell(rr, cc))
                if (item.Num < below && (!best || item.Num < best) && Near(item.P, p, t)) best = item.Num;
    return best;
}

void XYGridIndex::XYMacData(const ModelStore& store, int Num) {
    if (IsObject(store, Num)) Enter(std::as_const(store).Obj(Num).Point, Num);
}

void XYGridIndex::XYMacMesh(const ModelStore& store, int Num) {
    if (store.HasMeshRecord(Num)) Enter(store.Mesh(Num).Coordinates, Num);
}

int SprawdzWezelClassic(const ModelStore& store, int n1, int n2, const TPoint3D& xy) {
    const float t = store.Settings.MergePrecision;
    for (int i = std::max(1, n1); i <= std::min(n2, store.Counters.NN); ++i)
        if (store.HasMeshRecord(i) && OdlRec(store.Mesh(i).Coordinates, xy) <= t) return i;
    return 0;
}

int SprawdzWezel(const ModelStore& store, const XYGridIndex& grid, const TPoint3D& xy, int bez,
                 bool GNodeTest) {
    const float t = store.Settings.MergePrecision;
    return grid.Search(
        xy,
        [&](const GridItem& g) {
            if (g.Num == bez || !Near(g.P, xy, t) || !IsNode(store, g.Num)) return false;
            const MeshRecord& n = store.Mesh(g.Num);
            if (!GNodeTest && n.NodeGroups.Empty()) return false;
            return OdlRec(n.Coordinates, xy) <= t;
        },
        Reach(t));
}

int SprawdzPunkt(const ModelStore& store, const TPoint3D& xy, int bez) {
    const float t = store.Settings.MergePrecision;
    for (int i = 1; i <= store.Header.N && store.HasObjectRecord(i); ++i) {
        const ModelObject& o = std::as_const(store).Obj(i);
        if (i != bez && o.Kind == KindPoint && OdlRec(o.Point, xy) <= t) return i;
    }
    return 0;
}

int SprawdzPunkt2(ModelStore& store, const XYGridIndex& grid, const TPoint3D& xy, int bez) {
    IfMinMaxData(store, xy);
    const float t = store.Settings.MergePrecision;
    return grid.Search(
        xy,
        [&](const GridItem& g) {
            if (g.Num == bez || !Near(g.P, xy, t) || !IsObject(store, g.Num)) return false;
            const ModelObject& o = std::as_const(store).Obj(g.Num);
            return o.Kind == KindPoint && OdlRec(o.Point, xy) <= t;
        },
        Reach(t));
}

std::vector<int32_t> ItemNumbers(const QStringList& items) {
    std::vector<int32_t> v;
    v.reserve(size_t(items.size()));
    for (const QString& s : items) {
        const auto n = num::ParseInt(s);
        v.push_back(n && *n >= INT32_MIN && *n <= INT32_MAX ? int32_t(*n) : 0);
    }
    return v;
}

int SprawdzLinie(const ModelStore& store, int od, int bez, Items items) {
    for (int i = std::max(1, od); i <= store.Header.N && store.HasObjectRecord(i); ++i) {
        const ModelObject& o = std::as_const(store).Obj(i);
        if (i != bez && o.Kind == KindLine && ListMatches(o, 1, items)) return i;
    }
    return 0;
}

int SprawdzLinie(const ModelStore& store, int od, int bez, const QStringList& items) {
    return SprawdzLinie(store, od, bez, ItemNumbers(items));
}

// The first object of the given kind in the grid cells around xy, other than
// bez, that the test accepts; 0 when there is none or nothing to match.
template <typename Test>
int SearchObjectsNear(const ModelStore& store, const XYGridIndex& grid, const TPoint3D& xy, int bez,
                      uint8_t kind, Items items, Test test) {
    if (items.empty()) return 0;
    return grid.Search(xy, [&](const GridItem& g) {
        const int i = g.Num;
        if (i == bez || !IsObject(store, i)) return false;
        const ModelObject& o = std::as_const(store).Obj(i);
        return o.Kind == kind && test(o);
    });
}

int SprawdzLinie2(const ModelStore& store, const XYGridIndex& grid, const TPoint3D& xy, int bez,
                  Items items) {
    return SearchObjectsNear(store, grid, xy, bez, KindLine, items,
                             [&](const ModelObject& o) { return ListMatches(o, 1, items); });
}

int SprawdzPowierzchnie(const ModelStore& store, int od, int bez, Items items, Items items2) {
    for (int i = std::max(1, od); i <= store.Header.N && store.HasObjectRecord(i); ++i) {
        const ModelObject& o = std::as_const(store).Obj(i);
        if (i != bez && o.Kind == KindSurface && ListMatches(o, 1, items) && ListMatches(o, 2, items2))
            return i;
    }
    return 0;
}

int SprawdzPowierzchnie(const ModelStore& store, int od, int bez, const QStringList& items,
                        const QStringList& items2) {
    return SprawdzPowierzchnie(store, od, bez, ItemNumbers(items), ItemNumbers(items2));
}

int SprawdzPowierzchnie2(const ModelStore& store, const XYGridIndex& grid, const TPoint3D& xy, int bez,
                         Items items) {
    return SearchObjectsNear(store, grid, xy, bez, KindSurface, items,
                             [&](const ModelObject& o) { return SidePointsMatch(store, o, items); });
}

int SprawdzBryly(ModelStore& store, int od, int bez, Items items) {
    for (int i = std::max(1, od); i <= store.Header.N && store.HasObjectRecord(i); ++i) {
        const ModelObject& o = std::as_const(store).Obj(i);
        if (i == bez || o.Kind != KindSolid || items.empty() || o.Len(1) != items.size()) continue;
        store.MeshErrorFlag = 0;
        if (ListMatches(o, 1, items)) return i;
    }
    return 0;
}

int SprawdzBryly(ModelStore& store, int od, int bez, const QStringList& items) {
    return SprawdzBryly(store, od, bez, ItemNumbers(items));
}

int SprawdzBryly2(const ModelStore& store, const XYGridIndex& grid, const TPoint3D& xy, int bez,
                  Items items) {
    return SearchObjectsNear(store, grid, xy, bez, KindSolid, items,
                             [&](const ModelObject& o) { return SidePointsMatch(store, o, items); });
}

namespace {

// The distinct point numbers an object must hold to match a list of points:
// a line's list 1, a surface's or solid's side points. False when it can
// match no list (a side that is no object).
bool KeyPoints(const ModelStore& s, const ModelObject& o, std::vector<int32_t>& out) {
    out.clear();
    if (o.Kind == KindLine) {
        for (int k = 1; k <= std::min<int>(o.Len(1), ObjectListSize); ++k)
            out.push_back(o.Ref(1, k));
    } else {
        for (int k = 1; k <= std::min<int>(o.Len(2), ObjectListSize); ++k) {
            const int side = o.Ref(2, k);
            if (!IsObject(s, side)) return false;
            const ModelObject& so = std::as_const(s).Obj(side);
            for (int j = 1; j <= std::min<int>(so.Len(1), ObjectListSize); ++j)
                out.push_back(so.Ref(1, j));
        }
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return true;
}

// The answer of SearchObjectsNear found among the users of the first item:
// of the users that pass the test and lie in the 3 x 3 block of cells around
// xy, the one the grid would visit first (the cell of xy, then the block row
// by row and column by column, each cell in number order).
template <typename Test, typename Fallback>
int SearchUsersNear(const ModelStore& store, const XYGridIndex& grid, const PointUsers& users,
                    const TPoint3D& xy, int bez, uint8_t kind, Items items, Test test, Fallback fallback) {
    if (items.empty() || !grid.Exists()) return 0;
    if (!users.Covers(items[0])) return fallback();
    const int r = grid.RowOf(xy.Y), c = grid.ColumnOf(xy.X);
    int best = 0, bestRank = 0;
    for (const int32_t i : users.Of(items[0])) {
        if (i == bez || !IsObject(store, i)) continue;
        const ModelObject& o = std::as_const(store).Obj(i);
        if (o.Kind != kind) continue;
        const int rr = grid.RowOf(o.Point.Y), cc = grid.ColumnOf(o.Point.X);
        if (std::abs(rr - r) > 1 || std::abs(cc - c) > 1) continue;
        const int rank = rr == r && cc == c ? 0 : 1 + (rr - r + 1) * 3 + (cc - c + 1);
        // Users come in number order: a later one of the same rank is visited later.
        if (best && rank >= bestRank) continue;
        if (!test(o)) continue;
        best = i;
        bestRank = rank;
    }
    return best;
}

} // namespace

void PointUsers::Build(const ModelStore& store, uint8_t kind) {
    const int n = std::max(0, store.Header.N);
    first_.assign(size_t(n) + 2, 0);
    users_.clear();
    std::vector<int32_t> keys;
    auto each = [&](auto&& f) {
        for (int i = 1; i <= n && store.HasObjectRecord(i); ++i) {
            const ModelObject& o = std::as_const(store).Obj(i);
            if (o.Kind != kind || !KeyPoints(store, o, keys)) continue;
            for (const int32_t p : keys)
                if (p >= 1 && p <= n) f(i, p);
        }
    };
    each([&](int, int32_t p) { ++first_[size_t(p) + 1]; });
    for (size_t p = 1; p < first_.size(); ++p)
        first_[p] += first_[p - 1];
    users_.resize(size_t(first_.back()));
    std::vector<int64_t> fill(first_.begin(), first_.end() - 1);
    each([&](int i, int32_t p) { users_[size_t(fill[size_t(p)]++)] = i; });
}

int SprawdzLinie2(const ModelStore& store, const XYGridIndex& grid, const PointUsers& users,
                  const TPoint3D& xy, int bez, Items items) {
    return SearchUsersNear(
        store, grid, users, xy, bez, KindLine, items,
        [&](const ModelObject& o) { return ListMatches(o, 1, items); },
        [&] { return SprawdzLinie2(store, grid, xy, bez, items); });
}

int SprawdzPowierzchnie2(const ModelStore& store, const XYGridIndex& grid, const PointUsers& users,
                         const TPoint3D& xy, int bez, Items items) {
    return SearchUsersNear(
        store, grid, users, xy, bez, KindSurface, items,
        [&](const ModelObject& o) { return SidePointsMatch(store, o, items); },
        [&] { return SprawdzPowierzchnie2(store, grid, xy, bez, items); });
}

int SprawdzBryly2(const ModelStore& store, const XYGridIndex& grid, const PointUsers& users,
                  const TPoint3D& xy, int bez, Items items) {
    return SearchUsersNear(
        store, grid, users, xy, bez, KindSolid, items,
        [&](const ModelObject& o) { return SidePointsMatch(store, o, items); },
        [&] { return SprawdzBryly2(store, grid, xy, bez, items); });
}

namespace {

// Working lists kept from call to call give their memory back once a call
// has made them large (a whole-mesh pass), not after the small calls.
template <class... V> struct ScratchTrim {
    std::tuple<V&...> lists;
    explicit ScratchTrim(V&... v) : lists(v...) {}
    ~ScratchTrim() {
        std::apply([](auto&... v) { (Trim(v), ...); }, lists);
    }
    template <class T> static void Trim(std::vector<T>& v) {
        if (v.capacity() > (size_t(1) << 16)) std::vector<T>().swap(v);
    }
};

} // namespace

bool MoveNodes(ModelStore& store, const std::vector<int>& map, int first) {
    first = std::max(1, first);
    if (int(map.size()) - 1 < first) return true;
    return MoveNodesInRange(store, std::span<const int>(map).subspan(size_t(first)), first);
}

bool MoveNodesInRange(ModelStore& store, std::span<const int> range, int first) {
    first = std::max(1, first);
    const int last = first + int(range.size()) - 1;
    if (last < first) return true;
    auto map = [&](int i) { return range[size_t(i - first)]; };
    // Check the map and find the records that receive no node. (The working
    // lists are kept from call to call: the mesh generator calls this once
    // per object.)
    thread_local std::vector<uint8_t> taken, done;
    thread_local std::vector<int> to, freed;
    const ScratchTrim trim(taken, done, to, freed);
    taken.assign(size_t(last - first + 1), 0);
    for (int i = first; i <= last; ++i) {
        if (!store.HasMeshRecord(i)) return false;
        const int to = map(i);
        if (to == 0) continue;
        if (to < first || to > last || taken[size_t(to - first)]) return false;
        taken[size_t(to - first)] = 1;
    }
    // Complete the map to a permutation of the range: the dropped nodes go,
    // in order, to the records that receive nothing, which are cleared after.
    to.assign(range.begin(), range.end());
    freed.clear();
    for (int k = 0; k < int(taken.size()); ++k)
        if (!taken[size_t(k)]) freed.push_back(first + k);
    for (size_t k = 0, f = 0; k < to.size(); ++k)
        if (to[k] == 0) to[k] = freed[f++];
    // Follow each cycle: its first record swaps with the next place of the
    // cycle, and the next, until the node part that belongs there comes round.
    done.assign(to.size(), 0);
    for (size_t k = 0; k < to.size(); ++k) {
        if (done[k]) continue;
        done[k] = 1;
        MeshRecord& start = store.Mesh(first + int(k));
        for (size_t j = size_t(to[k] - first); j != k; j = size_t(to[j] - first)) {
            start.SwapNodePart(store.Mesh(first + int(j)));
            done[j] = 1;
        }
    }
    for (int f : freed) {
        MeshRecord& r = store.Mesh(f);
        r.ClearNodePart();
        r.SchemeLoads.reset();
    }
    return true;
}

void RenumberElementNodes(ModelStore& s, int el1, int el2, const std::vector<int>& map, int firstMapped) {
    firstMapped = std::max(0, firstMapped);
    if (int(map.size()) <= firstMapped) return;
    RenumberElementNodesInRange(s, el1, el2, std::span<const int>(map).subspan(size_t(firstMapped)),
                                firstMapped);
}

void RenumberElementNodesInRange(ModelStore& s, int el1, int el2, std::span<const int> range,
                                 int firstMapped) {
    const int64_t last = int64_t(firstMapped) + int64_t(range.size()) - 1;
    for (int e = std::max(1, el1); e <= std::min(el2, s.Counters.NE); ++e) {
        if (!s.HasMeshRecord(e)) continue;
        MeshRecord& r = s.Mesh(e);
        const int n = IsElementType(r.Type) ? ElementNodeCount(r.Type, std::max<int>(1, r.Order)) : 0;
        for (int k = 0; k < n; ++k) {
            int32_t& node = r.Nodes[size_t(k)];
            if (node >= firstMapped && node <= last) node = range[size_t(node - firstMapped)];
        }
    }
}

void ShowSchemeLoads(ModelStore& store, int scheme) {
    for (int i = 1; i <= store.Counters.NN && store.HasMeshRecord(i); ++i) {
        MeshRecord& r = store.Mesh(i);
        r.ShownLoads = {};
        if (r.SchemeLoads && scheme >= 1 && size_t(scheme) * 6 <= r.SchemeLoads->size())
            for (size_t k = 0; k < 6; ++k)
                r.ShownLoads[k] = (*r.SchemeLoads)[size_t(scheme - 1) * 6 + k];
    }
}

namespace {

// The merge, through either grid: both answer LowestNear, Remove, Rename and
// Enter alike.
template <class Grid>
int MergeNewNodes(ModelStore& store, Grid& grid, int w1, int w2, int el1, int el2,
                  std::span<const int32_t> moreElements) {
    const int NN = store.Counters.NN;
    w1 = std::max(1, w1);
    w2 = std::min(w2, NN);
    if (w1 > w2) return 0;
    const float t = store.Settings.MergePrecision;
    // Final number of every node from w1 on (a merged node's is its survivor's).
    // The working lists are kept from call to call (one call per object).
    thread_local std::vector<int> final, moveTo;
    thread_local std::vector<int32_t> survivorRecord;
    const ScratchTrim trim(final, moveTo, survivorRecord);
    // Record still holding each new survivor, by final number - w1. Until
    // the first merge every node keeps its number and record, so both lists
    // are filled in only then (a large solid mostly merges nothing here).
    final.clear();
    survivorRecord.clear();
    int merged = 0;
    for (int i = w1; i <= w2; ++i) {
        MeshRecord& node = store.Mesh(i);
        const TPoint3D p = node.Coordinates;
        // Every surviving node before i is listed under its final number,
        // which is below i; the new nodes after i, if listed, are not.
        const int32_t w = grid.LowestNear(p, t, i);
        if (w) {
            if (!merged) {
                final.assign(size_t(NN - w1 + 1), 0);
                survivorRecord.resize(size_t(i - w1));
                for (int k = w1; k < i; ++k)
                    final[size_t(k - w1)] = survivorRecord[size_t(k - w1)] = k;
            }
            MeshRecord& into = store.Mesh(w < w1 ? w : survivorRecord[size_t(w - w1)]);
            into.NodeRegisters.Unite(node.NodeRegisters);
            into.MidsideNode |= node.MidsideNode;
            grid.Remove(p, i);
            final[size_t(i - w1)] = w;
            ++merged;
            continue;
        }
        const int32_t f = i - merged;
        if (merged) {
            final[size_t(i - w1)] = f;
            survivorRecord.push_back(i);
        }
        if (!grid.Rename(p, i, f)) grid.Enter(p, f);
    }
    if (!merged) return 0;
    for (int i = w2 + 1; i <= NN; ++i) {
        final[size_t(i - w1)] = i - merged;
        grid.Rename(store.Mesh(i).Coordinates, i, i - merged);
    }
    // The survivors close up; the merged nodes' data are dropped.
    moveTo.assign(final.size(), 0);
    for (size_t k = 0; k < survivorRecord.size(); ++k)
        moveTo[size_t(survivorRecord[k] - w1)] = w1 + int(k);
    for (int i = w2 + 1; i <= NN; ++i)
        moveTo[size_t(i - w1)] = i - merged;
    MoveNodesInRange(store, moveTo, w1);
    store.Counters.NN = NN - merged;

    el1 = std::max(1, el1);
    el2 = std::min(el2, store.Counters.NE);
    RenumberElementNodesInRange(store, el1, el2, final, w1);
    std::vector<int32_t> more(moreElements.begin(), moreElements.end());
    std::sort(more.begin(), more.end());
    more.erase(std::unique(more.begin(), more.end()), more.end());
    for (int32_t e : more)
        if (e < el1 || e > el2) RenumberElementNodesInRange(store, e, e, final, w1);
    return merged;
}

} // namespace

int ScalXYMacGen(ModelStore& store, XYGridIndex& grid, int w1, int w2, int el1, int el2,
                 std::span<const int32_t> moreElements) {
    return MergeNewNodes(store, grid, w1, w2, el1, el2, moreElements);
}

int ScalXYMacGen(ModelStore& store, XYZGridIndex& grid, int w1, int w2, int el1, int el2,
                 std::span<const int32_t> moreElements) {
    return MergeNewNodes(store, grid, w1, w2, el1, el2, moreElements);
}

MeshMergeResult ScalMesh(ModelStore& store, Uses<SchemeListControls, MonitorLog> nb) {
    MeshMergeResult res;
    const bool pl = store.Language == 0;
    const float t = store.Settings.MergePrecision;
    const QString tText = PrecisionText(t);
    nb.Get<MonitorLog>().MonitorAppend(pl ? QStringLiteral("Scalanie siatki... ")
                                          : QStringLiteral("Merging mesh... "));

    const int NN = store.Counters.NN;
    XYGridIndex grid;
    grid.InitXYMac(store);
    {
        std::vector<GridItem> items;
        items.reserve(size_t(std::max(0, NN)));
        for (int i = 1; i <= NN; ++i)
            if (store.HasMeshRecord(i)) items.push_back({i, store.Mesh(i).Coordinates});
        grid.EnterMany(items);
    }
    std::vector<int> map(size_t(NN) + 1);
    for (int i = 0; i <= NN; ++i)
        map[size_t(i)] = i;

    for (int bez = 1; bez <= NN; ++bez) {
        if (!store.HasMeshRecord(bez) || store.Mesh(bez).NodeGroups.Empty()) continue;
        for (int round = 0; round < 10; ++round) {
            const int c = SprawdzWezel(store, grid, store.Mesh(bez).Coordinates, bez, false);
            if (!c) break;
            MeshRecord& s = store.Mesh(bez);
            MeshRecord& m = store.Mesh(c);
            map[size_t(c)] = bez;
            // The survivor keeps its own position.
            s.NodeRegisters = s.NodeRegisters + m.NodeRegisters;
            s.NodeGroups = s.NodeGroups + m.NodeGroups;
            if (s.SchemeLoads && m.SchemeLoads) {
                auto& a = *s.SchemeLoads;
                auto& b = *m.SchemeLoads;
                for (size_t k = 0; k < std::min(a.size(), b.size()); ++k) {
                    a[k] += b[k];
                    b[k] = 0;
                }
            }
            m.NodeGroups.Clear();
            ++res.Merged;
            if (res.Survivors.empty() || res.Survivors.back() != bez) res.Survivors.push_back(bez);
            nb.Get<MonitorLog>().MonitorAppend(
                pl ? QStringLiteral("Scalono węzły z dokładnością %1. Węzły %2 i %3")
                         .arg(tText)
                         .arg(bez)
                         .arg(c)
                   : QStringLiteral("Merged nodes with precision %1. Nodes %2 and %3")
                         .arg(tText)
                         .arg(bez)
                         .arg(c));
        }
    }
    grid.FreeXYMac();

    res.NewNumber.assign(size_t(NN) + 1, 0);
    if (res.Merged) {
        // Survivors close up in order; a merged node follows its survivor,
        // through any chain of merges, wherever the survivor lies.
        std::vector<int> moveTo(size_t(NN) + 1, 0); // merged nodes' data are dropped
        int gone = 0;
        for (int i = 1; i <= NN; ++i) {
            if (map[size_t(i)] != i) {
                ++gone;
                continue;
            }
            res.NewNumber[size_t(i)] = moveTo[size_t(i)] = i - gone;
        }
        MoveNodes(store, moveTo);
        for (int i = 1; i <= NN; ++i) {
            int w = i;
            for (int guard = 0; map[size_t(w)] != w && guard <= NN; ++guard)
                w = map[size_t(w)];
            res.NewNumber[size_t(i)] = res.NewNumber[size_t(w)];
        }
        RenumberElementNodes(store, 1, store.Counters.NE, res.NewNumber, 1);
        store.Counters.NN = NN - res.Merged;
        ShowSchemeLoads(store, nb.Get<SchemeListControls>().CurrentScheme());
    } else {
        for (int i = 1; i <= NN; ++i)
            res.NewNumber[size_t(i)] = i;
    }

    auto& log = nb.Get<MonitorLog>();
    if (pl) {
        log.MonitorAppend(QStringLiteral("Scalono %1 z dokładnością %2")
                              .arg(PolishCount(res.Merged, "węzeł", "węzły", "węzłów"), tText));
        log.MonitorAppend(QStringLiteral("Połączone węzły zaznaczono na rysunku."));
        log.MonitorAppend(QStringLiteral("Liczba węzłów = %1. Liczba elementów = %2.")
                              .arg(store.Counters.NN)
                              .arg(store.Counters.NE));
    } else {
        log.MonitorAppend(QStringLiteral("Merged %1 nodes with precision %2").arg(res.Merged).arg(tText));
        log.MonitorAppend(QStringLiteral("Merged nodes are showing on the model."));
        log.MonitorAppend(QStringLiteral("Number of nodes = %1. Number of elements = %2.")
                              .arg(store.Counters.NN)
                              .arg(store.Counters.NE));
    }
    log.MonitorAppend(QStringLiteral("=>"));
    return res;
}

} // namespace kelta
