#pragma once
// The hover index: the screen pixels of the pickable items of the picture on
// show (model objects at their points, result-point labels, mesh nodes at
// their displaced positions, mesh elements at their drawn centres and over
// the boxes of their drawn bodies), bucketed in square cells of the drawing
// area. The hover search asks it for the items
// near the pointer instead of projecting every item on every move; it checks
// each of them as the full scan would, so it finds what the scan finds.
//
// A layer is built at its first use after the picture changed (a new picture
// serial) or after anything changed that moves the items' pixels (the view,
// the counts). Items whose projection fails or whose pixel lies outside the
// drawing area are not entered: they can never be hit.

#include <QPoint>
#include <QSize>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "view/view_state.h"

namespace kelta {

class ModelStore;
class ResultPointCache;
struct MeshRecord;

// The pixels of an element's corners as the hover marks them (displaced by
// its nodes' or its own displacements), unclipped; false when the element
// has no type, a corner names no node or does not project.
bool ElementCornerPixels(const ModelStore& store, const ViewState& view, const MeshRecord& element,
                         std::vector<QPoint>& out);

class HoverIndex {
  public:
    enum Layer { Objects, Labels, Nodes, Elements };
    static constexpr int LayerCount = 4;
    static constexpr int CellSize = 8;

    // Declares the picture the next queries are about; layers built for an
    // earlier picture are dropped.
    void SetPicture(const ModelStore& store, const ViewState& view, const ResultPointCache* labels,
                    quint64 pictureSerial);

    // Every entered item of the layer whose pixel lies within `reach` pixels
    // of `at` on both axes: f(number, pixel). Builds the layer first when
    // needed.
    template <class F> void Near(Layer layer, QPoint at, int reach, F&& f) {
        const Grid& g = Ensure(layer);
        if (g.Cols == 0 || at.x() + reach < 0 || at.y() + reach < 0) return;
        const int c0 = std::max(0, (at.x() - reach) / CellSize),
                  c1 = std::min(g.Cols - 1, (at.x() + reach) / CellSize);
        const int r0 = std::max(0, (at.y() - reach) / CellSize),
                  r1 = std::min(g.Rows - 1, (at.y() + reach) / CellSize);
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) {
                const size_t cell = size_t(r) * size_t(g.Cols) + size_t(c);
                for (uint32_t k = g.Start[cell]; k < g.Start[cell + 1]; ++k) {
                    const QPoint p(g.X[k], g.Y[k]);
                    if (std::abs(p.x() - at.x()) <= reach && std::abs(p.y() - at.y()) <= reach)
                        f(g.Number[k], p);
                }
            }
    }

    // Every element whose drawn body may lie under `at`: those whose box of
    // corner pixels, widened by `BodyReach`, holds the cell of `at`, each
    // cell's in number order, then the elements too large for cells (in
    // number order too). f(number). Builds the layer first when needed.
    static constexpr int BodyReach = 5;
    template <class F> void Bodies(QPoint at, F&& f) {
        const BodyGrid& g = EnsureBodies();
        if (g.Cols == 0 || at.x() < 0 || at.y() < 0 || at.x() >= g.Cols * CellSize ||
            at.y() >= g.Rows * CellSize)
            return;
        const size_t cell = size_t(at.y() / CellSize) * size_t(g.Cols) + size_t(at.x() / CellSize);
        for (uint32_t k = g.Start[cell]; k < g.Start[cell + 1]; ++k)
            f(g.Number[k]);
        for (int32_t e : g.Wide)
            f(e);
    }

    // Builds every layer of the picture now (the benchmark times it).
    void BuildAll();
    // How many times a layer has been built (tests check reuse).
    int Builds() const { return builds_; }

  private:
    struct Grid {
        bool Built = false;
        int Cols = 0, Rows = 0;
        std::vector<uint32_t> Start; // items of cell i: [Start[i], Start[i + 1])
        std::vector<int32_t> Number;
        std::vector<int16_t> X, Y;
    };
    struct BodyGrid {
        bool Built = false;
        int Cols = 0, Rows = 0;
        std::vector<uint32_t> Start; // elements of cell i: [Start[i], Start[i + 1])
        std::vector<int32_t> Number;
        std::vector<int32_t> Wide; // boxes over more cells than it pays to fill
    };
    // What the pixels depend on besides the picture serial.
    struct Key {
        quint64 Serial = ~0ull;
        int N = -1, NN = -1, NE = -1, Unused = -1, Labels = -1, W = -1, H = -1, Reserve = -1;
        float Scale = 0, DeformationScale = 0;
        int PanX = 0, PanY = 0;
        Matrix3 R;
        TPoint3D Min, Max;
        const void* LabelCache = nullptr;
        bool ElementDisplacements = false;
        bool operator==(const Key& o) const;
    };
    const Grid& Ensure(Layer layer);
    const BodyGrid& EnsureBodies();
    // Empties a grid and sizes it to the view's area in cells (counting the
    // build); false when there is no model or view, or the area is empty or
    // too large to index.
    template <class G> bool Restart(G& g);
    void BuildBodies();
    void Build(Layer layer, Grid& g);

    const ModelStore* store_ = nullptr;
    const ViewState* view_ = nullptr;
    const ResultPointCache* labels_ = nullptr;
    Key key_;
    std::array<Grid, LayerCount> grids_;
    BodyGrid bodies_;
    int builds_ = 0;
};

} // namespace kelta
