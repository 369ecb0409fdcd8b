#pragma once
// The node index of a mesh run: a uniform bucket grid over the model's extent
// box in X, Y and Z. The X-Y grid beside it (coincidence_grid.h) lumps every
// position of one X-Y cell together whatever its height, so a tall solid
// block puts a whole column of nodes into each cell and every search scans
// it. Here a cell is a box of at least ten merge precisions along each axis
// (larger where the box would need too many cells), so the items within the
// merge precision of a position are always in the 3 x 3 x 3 block of cells
// around it, and usually in its own cell alone.
//
// The cells' lists share one pool of entries linked by index: no allocation
// per cell, and entries freed by Remove are used again. A cell lists its
// items newest first, and an item is not entered twice in a row into its
// cell, as in the X-Y grid, so the two answer every question alike.
//
// Positions outside the box fall into the nearest edge cell, so every item
// is entered and found again whatever its position.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "core/coincidence_grid.h"
#include "core/point3d.h"
#include "platform/memory_status.h"

namespace kelta {

class ModelStore;

class XYZGridIndex {
  public:
    // At most this many cells (4 bytes each), whatever the box.
    static constexpr int64_t MaxCells = int64_t(1) << 20;

    // Builds an empty grid over the store's extent box.
    void Init(const ModelStore& store);
    void Free();
    bool Exists() const { return cellCount_ > 0; }

    // Enters item at p; an item already listed in its cell is not entered twice.
    void Enter(const TPoint3D& p, int32_t item);
    // Enters many items at once (numbers ascending, each once), each cell's
    // entries side by side in the pool.
    void EnterMany(std::span<const GridItem> items);
    // Room for `more` entries beyond those listed, so that a mesher about to
    // make many nodes does not regrow the pool step by step.
    void Reserve(size_t more);
    // Takes item out of the cell of p; false when it is not listed there.
    bool Remove(const TPoint3D& p, int32_t item);
    // Lists item from under the number to in the cell of p; false when from
    // is not listed there.
    bool Rename(const TPoint3D& p, int32_t from, int32_t to);
    // The lowest item number below `below` whose entered position is within
    // t of p; 0 when there is none.
    int32_t LowestNear(const TPoint3D& p, float t, int32_t below = INT32_MAX) const;
    // Calls f(item) for every item entered within reach of p, and perhaps for
    // a few further ones (the caller tests the distance).
    template <typename F> void ForEachNear(const TPoint3D& p, double reach, F&& f) const {
        if (!Exists()) return;
        int lo[3], hi[3];
        Block(p, reach, lo, hi);
        for (int k = lo[2]; k <= hi[2]; ++k)
            for (int j = lo[1]; j <= hi[1]; ++j)
                for (int i = lo[0]; i <= hi[0]; ++i)
                    for (int32_t e = heads_[CellAt(i, j, k)]; e; e = pool_[size_t(e)].Next)
                        f(static_cast<const GridItem&>(pool_[size_t(e)]));
    }

    // Cells along X, Y and Z, their sizes and the box corner the grid was built at.
    int Cells[3] = {0, 0, 0};
    float Size[3] = {0, 0, 0};
    float Min[3] = {0, 0, 0};
    // Cell index (0-based) along axis a of coordinate v, clamped to the grid.
    int CellOf(int a, float v) const {
        double u = (double(v) - Min[a]) / Size[a];
        if (!std::isfinite(u)) return 0;
        u = std::clamp(u, -1.0, double(Cells[a]));
        return std::clamp(int(std::nearbyint(u)), 0, Cells[a] - 1);
    }
    // Items listed in the cell of p, newest first.
    std::vector<int32_t> ItemsInCellOf(const TPoint3D& p) const;

  private:
    struct Entry : GridItem {
        int32_t Next; // the cell's next entry; 0 ends the list
    };
    size_t CellAt(int i, int j, int k) const {
        return (size_t(k) * size_t(Cells[1]) + size_t(j)) * size_t(Cells[0]) + size_t(i);
    }
    size_t CellOfPoint(const TPoint3D& p) const {
        return CellAt(CellOf(0, p.X), CellOf(1, p.Y), CellOf(2, p.Z));
    }
    // The cells a position within reach of p can lie in.
    void Block(const TPoint3D& p, double reach, int lo[3], int hi[3]) const;
    int32_t NewEntry();

    int64_t cellCount_ = 0;
    // Both on large pages where the system offers them: a big index is
    // written once per node, and page faults would cost more than the writes.
    std::vector<int32_t, platform::LargeBlockAllocator<int32_t>> heads_; // first entry of each cell, 0: empty
    std::vector<Entry, platform::LargeBlockAllocator<Entry>> pool_;      // entry 0 unused
    int32_t free_ = 0;                                                   // removed entries, linked by Next
};

// The merge of ScalXYMacGen (coincidence_grid.h) through the X-Y-Z grid.
int ScalXYMacGen(ModelStore& store, XYZGridIndex& grid, int w1, int w2, int el1, int el2,
                 std::span<const int32_t> moreElements = {});

} // namespace kelta
