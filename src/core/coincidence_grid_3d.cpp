#include "core/coincidence_grid_3d.h"

#include <utility>

#include "core/model_store.h"

namespace kelta {

namespace {

// Within t, decided exactly as the X-Y grid's searches decide it: a squared
// distance well above t squared is refused at once, the rest by the
// single-precision distance.
inline bool Near(const TPoint3D& a, const TPoint3D& b, float t) {
    const double dx = double(a.X) - b.X, dy = double(a.Y) - b.Y, dz = double(a.Z) - b.Z;
    const double d2 = dx * dx + dy * dy + dz * dz, t2 = double(t) * t;
    if (d2 > t2 * (1 + 1e-5)) return false;
    return float(std::sqrt(d2)) <= t;
}

// How far from a position Near can accept an item.
inline double Reach(float t) {
    return double(t) * 1.00001;
}

double SaneExtent(double e) {
    return std::isfinite(e) && e > 0 ? e : 0;
}

// Cells along one side for cells of about h: Round(extent / h) + 2.
int64_t SideCells(double extent, double h) {
    const double n = std::min(extent / h, double(XYZGridIndex::MaxCells));
    return int64_t(std::nearbyint(n)) + 2;
}

double CellProduct(const double e[3], double h) {
    return double(SideCells(e[0], h)) * double(SideCells(e[1], h)) * double(SideCells(e[2], h));
}

} // namespace

void XYZGridIndex::Init(const ModelStore& store) {
    Free();
    const double t = store.Settings.MergePrecision > 0 ? store.Settings.MergePrecision : 0.001;
    const ModelHeader& hd = store.Header;
    const double lo[3] = {hd.ExtentMin.X, hd.ExtentMin.Y, hd.ExtentMin.Z};
    const double up[3] = {hd.ExtentMax.X, hd.ExtentMax.Y, hd.ExtentMax.Z};
    double e[3];
    for (int a = 0; a < 3; ++a)
        e[a] = SaneExtent(up[a] - lo[a]);
    // Cells of ten merge precisions where the box allows; otherwise the
    // smallest common size that keeps within MaxCells (found by bisection:
    // the count falls as the size grows, and at the box's largest side it
    // is at most 27).
    double h = 10 * t;
    if (CellProduct(e, h) > double(MaxCells)) {
        double a = h, b = std::max({e[0], e[1], e[2], h});
        for (int k = 0; k < 200 && b > a * (1 + 1e-9); ++k) {
            const double m = std::sqrt(a * b);
            (CellProduct(e, m) > double(MaxCells) ? a : b) = m;
        }
        h = b;
    }
    for (int a = 0; a < 3; ++a) {
        Cells[a] = int(SideCells(e[a], h));
        // A side of no extent gets cells of 10t; none is below 2t, so that
        // two positions within t never lie more than one cell apart.
        double d = e[a] > 0 ? e[a] / (Cells[a] - 1) : 10 * t;
        Size[a] = float(std::max(d, 2 * t));
        Min[a] = std::isfinite(lo[a]) && std::isfinite(up[a]) && up[a] >= lo[a] ? float(lo[a]) : 0.0f;
    }
    cellCount_ = int64_t(Cells[0]) * Cells[1] * Cells[2];
    try {
        heads_.assign(size_t(cellCount_), 0);
        pool_.assign(1, Entry{});
    } catch (...) {
        Free();
        throw;
    }
    free_ = 0;
}

void XYZGridIndex::Free() {
    decltype(heads_)().swap(heads_);
    decltype(pool_)().swap(pool_);
    free_ = 0;
    cellCount_ = 0;
    Cells[0] = Cells[1] = Cells[2] = 0;
}

void XYZGridIndex::Block(const TPoint3D& p, double reach, int lo[3], int hi[3]) const {
    // Cell k holds positions whose scaled coordinate rounds to k, that is
    // within k - 0.5 .. k + 0.5 (the edge cells reach further): a neighbour
    // cell that no position within reach falls into is passed over.
    constexpr double slack = 1e-6;
    const float v[3] = {p.X, p.Y, p.Z};
    for (int a = 0; a < 3; ++a) {
        const int c = CellOf(a, v[a]);
        lo[a] = std::max(0, c - 1);
        hi[a] = std::min(Cells[a] - 1, c + 1);
        const double u = (double(v[a]) - Min[a]) / Size[a], r = reach / Size[a] + slack;
        if (u - r > c - 0.5) lo[a] = c;
        if (u + r < c + 0.5) hi[a] = c;
    }
}

int32_t XYZGridIndex::NewEntry() {
    if (free_) {
        const int32_t e = free_;
        free_ = pool_[size_t(e)].Next;
        return e;
    }
    if (pool_.size() >= size_t(INT32_MAX)) throw std::bad_alloc();
    pool_.push_back(Entry{});
    return int32_t(pool_.size() - 1);
}

void XYZGridIndex::Enter(const TPoint3D& p, int32_t item) {
    if (!Exists()) return;
    int32_t& head = heads_[CellOfPoint(p)];
    // Items usually come in number order: then a larger number than the
    // newest cannot be listed yet, and only out-of-order entries need the scan.
    if (head && item <= pool_[size_t(head)].Num)
        for (int32_t e = head; e; e = pool_[size_t(e)].Next)
            if (pool_[size_t(e)].Num == item) return;
    const int32_t e = NewEntry();
    Entry& n = pool_[size_t(e)];
    n.Num = item;
    n.P = p;
    n.Next = head;
    head = e;
}

void XYZGridIndex::EnterMany(std::span<const GridItem> items) {
    if (!Exists() || items.empty()) return;
    std::vector<std::pair<size_t, uint32_t>> order(items.size());
    for (size_t k = 0; k < items.size(); ++k)
        order[k] = {CellOfPoint(items[k].P), uint32_t(k)};
    std::sort(order.begin(), order.end());
    pool_.reserve(pool_.size() + items.size());
    for (const auto& [cell, k] : order) {
        const int32_t e = NewEntry();
        Entry& n = pool_[size_t(e)];
        n.Num = items[k].Num;
        n.P = items[k].P;
        n.Next = heads_[cell];
        heads_[cell] = e;
    }
}

void XYZGridIndex::Reserve(size_t more) {
    if (!Exists()) return;
    const size_t need = pool_.size() + more;
    if (need > pool_.capacity()) pool_.reserve(std::max(need, pool_.capacity() + pool_.capacity() / 2));
}

// Remove and Rename act on the oldest entry of the item in its cell (the last
// in the list), as the X-Y grid does on the first of its list; the two
// differ only where an item was entered twice at different positions.
bool XYZGridIndex::Remove(const TPoint3D& p, int32_t item) {
    if (!Exists()) return false;
    int32_t* found = nullptr;
    for (int32_t* link = &heads_[CellOfPoint(p)]; *link; link = &pool_[size_t(*link)].Next)
        if (pool_[size_t(*link)].Num == item) found = link;
    if (!found) return false;
    const int32_t e = *found;
    *found = pool_[size_t(e)].Next;
    pool_[size_t(e)].Next = free_;
    free_ = e;
    return true;
}

bool XYZGridIndex::Rename(const TPoint3D& p, int32_t from, int32_t to) {
    if (!Exists()) return false;
    int32_t found = 0;
    for (int32_t e = heads_[CellOfPoint(p)]; e; e = pool_[size_t(e)].Next)
        if (pool_[size_t(e)].Num == from) found = e;
    if (!found) return false;
    pool_[size_t(found)].Num = to;
    return true;
}

int32_t XYZGridIndex::LowestNear(const TPoint3D& p, float t, int32_t below) const {
    int32_t best = 0;
    ForEachNear(p, Reach(t), [&](const GridItem& item) {
        if (item.Num < below && (!best || item.Num < best) && Near(item.P, p, t)) best = item.Num;
    });
    return best;
}

std::vector<int32_t> XYZGridIndex::ItemsInCellOf(const TPoint3D& p) const {
    std::vector<int32_t> v;
    if (Exists())
        for (int32_t e = heads_[CellOfPoint(p)]; e; e = pool_[size_t(e)].Next)
            v.push_back(pool_[size_t(e)].Num);
    return v;
}

} // namespace kelta
