#include "editor/hover_index.h"

#include <algorithm>
#include <utility>

#include "core/element_types.h"
#include "core/model_store.h"
#include "results/result_points.h"
#include "view/scene_canvas.h"

namespace kelta {

bool ElementCornerPixels(const ModelStore& store, const ViewState& view, const MeshRecord& element,
                         std::vector<QPoint>& out) {
    out.clear();
    if (!IsElementType(element.Type)) return false;
    const int n = std::min(ElementType(element.Type).Corners, MeshNodesPerElement);
    for (int i = 1; i <= n; ++i) {
        const int node = element.Nodes[size_t(i - 1)];
        QPoint p;
        if (node < 1 || node > store.Counters.NN || !store.HasMeshRecord(node) ||
            !view.XYZ(CornerPosition(store, element, i, store.Options.ElementDisplacements), p))
            return false;
        out.push_back(p);
    }
    return n > 0;
}

bool HoverIndex::Key::operator==(const Key& o) const {
    return Serial == o.Serial && N == o.N && NN == o.NN && NE == o.NE && Unused == o.Unused &&
           Labels == o.Labels && W == o.W && H == o.H && Reserve == o.Reserve && Scale == o.Scale &&
           DeformationScale == o.DeformationScale && PanX == o.PanX && PanY == o.PanY && R.M == o.R.M &&
           Min == o.Min && Max == o.Max && LabelCache == o.LabelCache &&
           ElementDisplacements == o.ElementDisplacements;
}

void HoverIndex::SetPicture(const ModelStore& store, const ViewState& view, const ResultPointCache* labels,
                            quint64 pictureSerial) {
    Key k;
    k.Serial = pictureSerial;
    k.N = store.Header.N;
    k.NN = store.Counters.NN;
    k.NE = store.Counters.NE;
    k.Unused = store.Counters.UnusedNodeCount;
    k.Labels = labels ? labels->Count() : 0;
    k.W = view.Width();
    k.H = view.Height();
    k.Reserve = view.LeftReserve();
    k.Scale = store.Header.Scale;
    k.DeformationScale = store.Counters.DeformationScale;
    k.PanX = store.Header.PanX;
    k.PanY = store.Header.PanY;
    k.R = view.R();
    k.Min = store.Header.ExtentMin;
    k.Max = store.Header.ExtentMax;
    k.LabelCache = labels;
    k.ElementDisplacements = store.Options.ElementDisplacements;
    store_ = &store;
    view_ = &view;
    labels_ = labels;
    if (k == key_) return;
    key_ = k;
    for (Grid& g : grids_)
        g.Built = false;
    bodies_.Built = false;
}

const HoverIndex::Grid& HoverIndex::Ensure(Layer layer) {
    Grid& g = grids_[size_t(layer)];
    if (!g.Built) Build(layer, g);
    return g;
}

void HoverIndex::BuildAll() {
    for (int l = 0; l < LayerCount; ++l)
        Ensure(Layer(l));
    EnsureBodies();
}

const HoverIndex::BodyGrid& HoverIndex::EnsureBodies() {
    if (!bodies_.Built) BuildBodies();
    return bodies_;
}

template <class G> bool HoverIndex::Restart(G& g) {
    g = G();
    g.Built = true;
    ++builds_;
    if (!store_ || !view_) return false;
    const int W = view_->Width(), H = view_->Height();
    if (W <= 0 || H <= 0 || W > 32767 || H > 32767) return false;
    g.Cols = (W + CellSize - 1) / CellSize;
    g.Rows = (H + CellSize - 1) / CellSize;
    return true;
}

void HoverIndex::BuildBodies() {
    BodyGrid& g = bodies_;
    if (!Restart(g)) return;
    const ModelStore& s = *store_;
    const ViewState& v = *view_;
    const int W = v.Width(), H = v.Height();
    // Each element's box of cells (from the corners as the hover marks
    // them), or none when a corner does not project.
    struct Box {
        int32_t Number;
        int16_t C0, R0, C1, R1;
    };
    constexpr int WideCells = 256;
    std::vector<Box> boxes;
    boxes.reserve(size_t(std::max(s.Counters.NE, 0)));
    std::vector<QPoint> corners;
    for (int e = 1; e <= s.Counters.NE && s.HasMeshRecord(e); ++e) {
        if (!ElementCornerPixels(s, v, s.Mesh(e), corners)) continue;
        int x0 = corners[0].x(), y0 = corners[0].y(), x1 = x0, y1 = y0;
        for (const QPoint& p : corners) {
            x0 = std::min(x0, p.x());
            y0 = std::min(y0, p.y());
            x1 = std::max(x1, p.x());
            y1 = std::max(y1, p.y());
        }
        x0 = std::max(x0 - BodyReach, 0);
        y0 = std::max(y0 - BodyReach, 0);
        x1 = std::min(x1 + BodyReach, W - 1);
        y1 = std::min(y1 + BodyReach, H - 1);
        if (x0 > x1 || y0 > y1) continue;
        const Box b{e, int16_t(x0 / CellSize), int16_t(y0 / CellSize), int16_t(x1 / CellSize),
                    int16_t(y1 / CellSize)};
        if ((b.C1 - b.C0 + 1) * (b.R1 - b.R0 + 1) > WideCells)
            g.Wide.push_back(e);
        else
            boxes.push_back(b);
    }
    // Counting sort by cell keeps the number order within each cell.
    const size_t cells = size_t(g.Cols) * size_t(g.Rows);
    g.Start.assign(cells + 1, 0);
    const auto each = [&](const Box& b, auto&& f) {
        for (int r = b.R0; r <= b.R1; ++r)
            for (int c = b.C0; c <= b.C1; ++c)
                f(size_t(r) * size_t(g.Cols) + size_t(c));
    };
    for (const Box& b : boxes)
        each(b, [&](size_t cell) { ++g.Start[cell + 1]; });
    for (size_t c = 0; c < cells; ++c)
        g.Start[c + 1] += g.Start[c];
    g.Number.resize(g.Start[cells]);
    std::vector<uint32_t> next(g.Start.begin(), g.Start.end() - 1);
    for (const Box& b : boxes)
        each(b, [&](size_t cell) { g.Number[next[cell]++] = b.Number; });
}

void HoverIndex::Build(Layer layer, Grid& g) {
    if (!Restart(g)) return;
    const ModelStore& s = *store_;
    const ViewState& v = *view_;
    const int W = v.Width(), H = v.Height();

    // The pixels of the layer's items in number order; those that do not
    // project into the area are left out.
    std::vector<int32_t> numbers;
    std::vector<QPoint> pixels;
    auto add = [&](int32_t n, QPoint p) {
        if (p.x() < 0 || p.y() < 0 || p.x() >= W || p.y() >= H) return;
        numbers.push_back(n);
        pixels.push_back(p);
    };
    auto project = [&](int32_t n, const TPoint3D& at) {
        QPoint p;
        if (v.XYZ(at, p)) add(n, p);
    };
    switch (layer) {
    case Objects:
        for (int i = 1; i <= s.Header.N && s.HasObjectRecord(i); ++i)
            if (std::as_const(s).Obj(i).Kind != KindDeleted) project(i, std::as_const(s).Obj(i).Point);
        break;
    case Labels:
        if (labels_)
            for (int k = 1; k <= labels_->Count(); ++k)
                add(k, QPoint(labels_->Record(k).X, labels_->Record(k).Y));
        break;
    case Nodes: {
        const int last = s.Counters.NN - s.Counters.UnusedNodeCount;
        numbers.reserve(size_t(std::max(last, 0)));
        pixels.reserve(size_t(std::max(last, 0)));
        for (int i = 1; i <= last && s.HasMeshRecord(i); ++i)
            project(i, NodePosition(s, i));
        break;
    }
    case Elements:
        numbers.reserve(size_t(std::max(s.Counters.NE, 0)));
        pixels.reserve(size_t(std::max(s.Counters.NE, 0)));
        for (int i = 1; i <= s.Counters.NE && s.HasMeshRecord(i); ++i)
            project(i, s.Mesh(i).DrawnCentre);
        break;
    }

    // Counting sort by cell keeps the number order within each cell.
    const size_t cells = size_t(g.Cols) * size_t(g.Rows);
    g.Start.assign(cells + 1, 0);
    auto cellOf = [&](QPoint p) {
        return size_t(p.y() / CellSize) * size_t(g.Cols) + size_t(p.x() / CellSize);
    };
    for (const QPoint& p : pixels)
        ++g.Start[cellOf(p) + 1];
    for (size_t c = 0; c < cells; ++c)
        g.Start[c + 1] += g.Start[c];
    g.Number.resize(numbers.size());
    g.X.resize(numbers.size());
    g.Y.resize(numbers.size());
    std::vector<uint32_t> next(g.Start.begin(), g.Start.end() - 1);
    for (size_t k = 0; k < numbers.size(); ++k) {
        const uint32_t at = next[cellOf(pixels[k])]++;
        g.Number[at] = numbers[k];
        g.X[at] = int16_t(pixels[k].x());
        g.Y[at] = int16_t(pixels[k].y());
    }
}

} // namespace kelta
