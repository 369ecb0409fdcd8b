#pragma once
// The coincidence grid: a uniform bucket grid over the X-Y extent of the
// model (Z ignored) with cells of about ten merge precisions, at most
// 502 x 502, so that the items within the merge precision of a position are
// always in the 3 x 3 block of cells around it. Built, used and freed within
// one operation; it knows nothing of the store but the numbers put into it.
//
// Positions outside the box the grid was built over fall into the nearest
// edge cell, so every item is entered and found again whatever its position.
//
// Beside it: the searches for an existing node, point, line, surface or solid
// (linear forms and grid forms), and the merges of mesh nodes.

#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "core/neighbours.h"
#include "core/point3d.h"

namespace kelta {

class ModelStore;

// An item of a cell: its number and the position it was entered at, so that
// distance tests need not reach into the model's records.
struct GridItem {
    int32_t Num;
    TPoint3D P;
};

class XYGridIndex {
  public:
    static constexpr int MaxCells = 502;

    // Builds an empty grid over the store's extent box.
    void InitXYMac(const ModelStore& store);
    void FreeXYMac();
    bool Exists() const { return CellCount > 0; }

    // Enter model object Num by its position, mesh node Num by its coordinates;
    // an item already listed in its cell is not entered twice.
    void XYMacData(const ModelStore& store, int Num);
    void XYMacMesh(const ModelStore& store, int Num);
    void Enter(const TPoint3D& p, int32_t item);
    // Enters many items at once (numbers ascending, each once), laying the
    // cells out in memory in grid order so that neighbouring cells are near.
    void EnterMany(const std::vector<GridItem>& items);
    // Takes item out of the cell of p; false when it is not listed there.
    bool Remove(const TPoint3D& p, int32_t item);

    // Lists item from under the number to in the cell of p; false when from
    // is not listed there.
    bool Rename(const TPoint3D& p, int32_t from, int32_t to);
    // The lowest item number below `below` whose entered position is within
    // t of p (the answer of a search through the items in number order);
    // 0 when there is none.
    int32_t LowestNear(const TPoint3D& p, float t, int32_t below = INT32_MAX) const;

    // Row and column (0-based) of a position, clamped to the grid.
    int RowOf(float y) const;
    int ColumnOf(float x) const;
    const std::vector<GridItem>& Cell(int row, int column) const {
        return cells_[size_t(row) * size_t(Columns) + size_t(column)];
    }

    // Visits the items near p: first the cell of p in list order, then the
    // 3 x 3 block around it row by row, column by column (the centre cell
    // again). Stops at the first item for which accept (given the GridItem)
    // returns true and returns its number; 0 when none does.
    //
    // With reach >= 0, accept takes only items within reach of p: cells of
    // the block that no such item can lie in are passed over, which changes
    // no result. The centre cell, having accepted nothing the first time,
    // cannot accept now and is passed over as well.
    template <typename Accept> int32_t Search(const TPoint3D& p, Accept&& accept, double reach = -1) const {
        if (!Exists()) return 0;
        const int r = RowOf(p.Y), c = ColumnOf(p.X);
        for (const GridItem& item : Cell(r, c))
            if (accept(item)) return item.Num;
        int r0 = std::max(0, r - 1), r1 = std::min(Rows - 1, r + 1);
        int c0 = std::max(0, c - 1), c1 = std::min(Columns - 1, c + 1);
        if (reach >= 0) {
            // Cell k holds positions whose scaled coordinate rounds to k, that
            // is within k - 0.5 .. k + 0.5 (the edge cells reach further).
            constexpr double slack = 1e-6;
            const double u = (double(p.X) - xmin) / dx, v = (double(p.Y) - ymin) / dy;
            const double ru = reach / dx + slack, rv = reach / dy + slack;
            if (u - ru > c - 0.5) c0 = c;
            if (u + ru < c + 0.5) c1 = c;
            if (v - rv > r - 0.5) r0 = r;
            if (v + rv < r + 0.5) r1 = r;
        }
        for (int rr = r0; rr <= r1; ++rr)
            for (int cc = c0; cc <= c1; ++cc) {
                if (rr == r && cc == c) continue;
                for (const GridItem& item : Cell(rr, cc))
                    if (accept(item)) return item.Num;
            }
        return 0;
    }

    int32_t CellCount = 0;
    int Rows = 0;
    int Columns = 0;
    float dx = 0, dy = 0;
    float xmin = 0, ymin = 0; // the box corner the grid was built at

  private:
    std::vector<std::vector<GridItem>> cells_;
};

// ---- searches (t = merge precision; within t = at a distance not above t) ----

// Lowest node in n1..n2 within t of xy.
int SprawdzWezelClassic(const ModelStore& store, int n1, int n2, const TPoint3D& xy);
// A node within t of xy other than bez; nodes with an empty group set only
// when GNodeTest is true.
int SprawdzWezel(const ModelStore& store, const XYGridIndex& grid, const TPoint3D& xy, int bez,
                 bool GNodeTest);
// Lowest point object within t of xy other than bez.
int SprawdzPunkt(const ModelStore& store, const TPoint3D& xy, int bez);
// A point object within t of xy other than bez, through the grid; first widens
// the extent box by xy.
int SprawdzPunkt2(ModelStore& store, const XYGridIndex& grid, const TPoint3D& xy, int bez);

// Items are object numbers; a list with no items never matches, order is
// ignored. The text forms take the list-box texts of the entry windows.
using Items = std::span<const int32_t>;
std::vector<int32_t> ItemNumbers(const QStringList& items);

// Lowest line from od on, other than bez, with as many points as items, all of them items.
int SprawdzLinie(const ModelStore& store, int od, int bez, Items items);
int SprawdzLinie(const ModelStore& store, int od, int bez, const QStringList& items);
int SprawdzLinie2(const ModelStore& store, const XYGridIndex& grid, const TPoint3D& xy, int bez, Items items);
// Lowest surface from od on, other than bez, whose points are items and lines items2.
int SprawdzPowierzchnie(const ModelStore& store, int od, int bez, Items items, Items items2);
int SprawdzPowierzchnie(const ModelStore& store, int od, int bez, const QStringList& items,
                        const QStringList& items2);
// A surface near xy whose lines' points are the items (counted per line).
int SprawdzPowierzchnie2(const ModelStore& store, const XYGridIndex& grid, const TPoint3D& xy, int bez,
                         Items items);
// Lowest solid from od on with the given points; sets MeshErrorFlag to 0 at
// each solid of matching point count.
int SprawdzBryly(ModelStore& store, int od, int bez, Items items);
int SprawdzBryly(ModelStore& store, int od, int bez, const QStringList& items);
// A solid near xy whose faces' lines' points are the items.
int SprawdzBryly2(const ModelStore& store, const XYGridIndex& grid, const TPoint3D& xy, int bez, Items items);

// The lines (by the points of list 1), or the surfaces or solids (by the
// points of their sides' lists), listed under every point number they hold.
// A line, surface or solid that matches a list of points holds its first
// one, so a merge asks the few objects listed under it instead of every
// object in the grid cells around a position: in a tall model one X-Y cell
// holds a whole column of objects. Valid while no list of those objects or
// their sides changes.
class PointUsers {
  public:
    void Build(const ModelStore& store, uint8_t kind);
    // Whether point p is one the table lists users of (1..the count built over).
    bool Covers(int32_t p) const { return p >= 1 && size_t(p) + 1 < first_.size(); }
    std::span<const int32_t> Of(int32_t p) const {
        return {users_.data() + first_[size_t(p)], users_.data() + first_[size_t(p) + 1]};
    }

  private:
    std::vector<int64_t> first_; // users of point p: users_[first_[p] .. first_[p + 1])
    std::vector<int32_t> users_;
};

// SprawdzLinie2, SprawdzPowierzchnie2 and SprawdzBryly2 through the users of
// the first item: the same answer as the grid's search through the cells
// around xy (the grid holding the objects in number order, as a whole-model
// merge enters them), at the cost of the few objects listed.
int SprawdzLinie2(const ModelStore& store, const XYGridIndex& grid, const PointUsers& users,
                  const TPoint3D& xy, int bez, Items items);
int SprawdzPowierzchnie2(const ModelStore& store, const XYGridIndex& grid, const PointUsers& users,
                         const TPoint3D& xy, int bez, Items items);
int SprawdzBryly2(const ModelStore& store, const XYGridIndex& grid, const PointUsers& users,
                  const TPoint3D& xy, int bez, Items items);

// ---- moving and merging mesh nodes ----

// Moves node data by a map of old to new node numbers, whether the map
// reorders the nodes or packs them. For every old node i in first..last
// (last = map.size() - 1), the node part of record i goes to record map[i]:
// coordinates, register and group sets, the loads of every scheme, the shown
// loads and results, and the selection mark (one byte that node i and
// element i share; it travels with the node). map[i] == 0 drops node i.
//
// The new numbers that are not 0 must be distinct and lie in first..last:
// then the map is a permutation of the range, or a compaction when some
// nodes are dropped. Records of the range that receive no node keep an
// empty node part and no scheme loads (a packed table's freed tail). Nodes
// below first and every element part stay where they are; element node
// lists are not touched (RenumberElementNodes renumbers them, through the
// map that follows merged nodes to their survivors).
//
// Returns false and moves nothing when the map breaks these rules or a
// record of the range was never made.
bool MoveNodes(ModelStore& store, const std::vector<int>& map, int first = 1);
// The same with the map of the range alone: range[k] is the new number of
// node first + k.
bool MoveNodesInRange(ModelStore& store, std::span<const int> range, int first);

// Renumbers every node position of elements el1..el2 whose number lies in
// firstMapped..map.size() - 1 through the map; other numbers stay.
void RenumberElementNodes(ModelStore& store, int el1, int el2, const std::vector<int>& map, int firstMapped);
// The same with the map of the range alone: range[k] is the new number of
// node firstMapped + k.
void RenumberElementNodesInRange(ModelStore& store, int el1, int el2, std::span<const int> range,
                                 int firstMapped);

// Sets the shown loads of nodes 1..NN from their loads of the scheme (1..NLS
// of what each node holds); nodes without loads of that scheme show none.
void ShowSchemeLoads(ModelStore& store, int scheme);

// Merges the new nodes w1..w2 with the older nodes held by the grid and with
// each other: each new node in turn joins the lowest-numbered surviving node
// below it within the merge precision, which takes its register set. The
// survivors close up, and the nodes of elements el1..el2 and of the further
// elements listed (each once) follow (every node number from w1 on). The new
// nodes may already be in the grid or not; afterwards the grid holds every
// surviving node from w1 on under its final number. Returns the number merged.
int ScalXYMacGen(ModelStore& store, XYGridIndex& grid, int w1, int w2, int el1, int el2,
                 std::span<const int32_t> moreElements = {});

// Merges every group of coincident nodes of a finished mesh. Each survivor
// keeps its own position and takes the merged nodes' register and group sets
// and loads; elements are renumbered, the node table is packed. Log lines go
// to the monitor. The window around it draws the marks, disables its merge
// action and shows the monitor; the result names the survivors to mark.
struct MeshMergeResult {
    int Merged = 0;
    std::vector<int> Survivors; // node numbers before packing
    std::vector<int> NewNumber; // NewNumber[i]: number of old node i after packing (index 0 unused)
};
MeshMergeResult ScalMesh(ModelStore& store, Uses<SchemeListControls, MonitorLog> nb);

} // namespace kelta
