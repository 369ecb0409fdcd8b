#include "view/mesh_drawing.h"

#include <vector>

#include "core/element_types.h"
#include "core/geometry_vectors.h"
#include "core/model_store.h"
#include "core/support_springs.h"
#include "view/glyphs.h"
#include "view/raster.h"
#include "view/scene_canvas.h"
#include "view/view_state.h"

namespace kelta {

namespace {

constexpr uint8_t Unknown = 0, Projected = 1, Undrawable = 2;

bool ElementVisible(const ModelStore& store, const MeshRecord& e) {
    return Meets(e.ElementGroups.Bytes().data(), store.Settings.VisibleGroups.Bytes().data());
}

} // namespace

MeshDrawing::MeshDrawing(SceneCanvas& canvas, bool elementDisplacements)
    : c_(canvas), elementDisplacements_(elementDisplacements && canvas.Store.Counters.DeformationScale != 0) {
    const int nn = std::max(c_.Store.Counters.NN, 0);
    pixels_.assign(size_t(nn) + 1, QPoint());
    state_.assign(size_t(nn) + 1, Unknown);
}

bool MeshDrawing::Corner(const MeshRecord& element, int j, QPoint& pixel) {
    const int node = element.Nodes[size_t(j - 1)];
    if (elementDisplacements_ || node < 1 || node >= int(state_.size()))
        return c_.View.XYZ(CornerPosition(c_.Store, element, j, elementDisplacements_), pixel);
    uint8_t& s = state_[size_t(node)];
    if (s == Unknown)
        s = c_.View.XYZ(NodePosition(c_.Store, node), pixels_[size_t(node)]) ? Projected : Undrawable;
    pixel = pixels_[size_t(node)];
    return s == Projected;
}

void MeshDrawing::RysujSiatke(int N1, int N2, int Typ) {
    const ModelStore& store = c_.Store;
    N1 = std::max(N1, 1);
    N2 = std::min(N2, store.Counters.NE);
    for (int i = N1; i <= N2; ++i) {
        if (!store.HasMeshRecord(i)) continue;
        const MeshRecord& e = store.Mesh(i);
        if (e.Type <= 0 || !IsElementType(e.Type)) continue;
        if (Typ != 0 && e.Type != Typ) continue;
        if (!ElementVisible(store, e)) continue;
        DrawElement(e);
    }
}

void MeshDrawing::DrawElement(const MeshRecord& e) {
    const ElementTypeRow& row = ElementType(e.Type);
    const int n = std::min(row.Corners, 8);
    const QRgb mesh = c_.Colour(ColourSlot::Mesh);
    OffscreenBitmap& bm = c_.Bitmap;
    QPoint p[8];
    auto corners = [&] {
        for (int j = 1; j <= n; ++j)
            if (!Corner(e, j, p[j - 1])) return false;
        return true;
    };
    auto centreDot = [&](int half) {
        QPoint s;
        if (c_.View.XYZ(e.DrawnCentre, s)) FilledDot(bm, s.x(), s.y(), half, mesh);
    };
    switch (row.Family) {
    case 2: {
        const int code = (e.MaterialWord >> 8) & 0xFF;
        if (e.Type == BoundarySpringType && code >= 1 && code <= 3) {
            DrawSupportSpring(e, code);
            return;
        }
        if (!corners()) return;
        bm.Line(p[0], p[1], mesh);
        if (e.Type == 1 || e.Type == 18 || e.Type == BoundarySpringType) {
            centreDot(2);
        } else {
            FilledDot(bm, p[0].x(), p[0].y(), 3, mesh);
            FilledDot(bm, p[1].x(), p[1].y(), 3, mesh);
        }
        return;
    }
    case 3:
        if (!corners()) return;
        for (int j = 0; j < n; ++j)
            bm.Line(p[j], p[(j + 1) % n], mesh);
        centreDot(1);
        return;
    case 4: {
        if (n < 8 || !corners()) return;
        static constexpr int Edges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 4}, {4, 5},
                                             {5, 6}, {6, 7}, {7, 4}, {1, 5}, {2, 6}, {3, 7}};
        for (const auto& ed : Edges)
            bm.Line(p[ed[0]], p[ed[1]], mesh);
        centreDot(1);
        return;
    }
    default:
        return; // the single-node contact element and the empty row draw nothing
    }
}

void MeshDrawing::DrawSupportSpring(const MeshRecord& e, int code) {
    // The spring's second node is drawn where the deformation puts it; the
    // node itself stays where it is.
    const TPoint3D first = CornerPosition(c_.Store, e, 1, elementDisplacements_);
    const TPoint3D second = CornerPosition(c_.Store, e, 2, elementDisplacements_);
    Pnts3D_Add(glyph_, 1, second);
    Pnts3D_Add(glyph_, 2, first);
    const float scale = c_.Store.Header.Scale;
    const float size = code == 1 && scale != 0 ? 5.0f / scale : 0.0f;
    GlyphContext g(c_.View, c_.Colours, c_.Painter, c_.Raster);
    g.LimitLoadScale = c_.Store.Options.LimitLoadScale;
    DrawArrowGlyph(g, glyph_, GlyphSupport, size);
}

void DrawMeshNumbers(SceneCanvas& c, int kind) {
    if (kind != 1 && kind != 2) return;
    const ModelStore& store = c.Store;
    const QRgb background = c.Colour(ColourSlot::Background) | 0xFF000000u;
    const QRgb colour = c.Colour(kind == 1 ? ColourSlot::Points : ColourSlot::Mesh);
    const DigitStamps stamps(c.LabelFont(), colour, background);
    OffscreenBitmap& bm = c.Bitmap;
    const uint8_t* visible = store.Settings.VisibleGroups.Bytes().data();
    // A number whose box would cover a label written before (a neighbour's
    // number, a load value) is left out.
    auto write = [&](int x, int y, int n) {
        const QString text = QString::number(n);
        if (!stamps.Usable()) {
            c.Label(x, y, text, colour);
            return;
        }
        const QRect box(x, y, stamps.DigitWidth() * int(text.size()), stamps.Height());
        if (!c.LabelFree(box, text)) return;
        stamps.Draw(bm, x, y, n);
        c.KeepLabel(box, text);
        if (c.Written) c.Written->push_back({x, y, text, colour});
    };
    if (kind == 1) {
        // The far ends of support springs are no nodes of the structure.
        const std::vector<bool> helpers = SupportSpringHelperNodes(store);
        const int last = store.Counters.NN - store.Counters.UnusedNodeCount;
        for (int i = 1; i <= last; ++i) {
            if (!store.HasMeshRecord(i) || !Meets(store.Mesh(i).NodeGroups.Bytes().data(), visible)) continue;
            if (size_t(i) < helpers.size() && helpers[size_t(i)]) continue;
            QPoint s;
            if (!c.View.XYZ(NodePosition(store, i), s) || !bm.Contains(s.x(), s.y())) continue;
            if (bm.Pixel(s.x(), s.y()) != background) write(s.x() + 2, s.y() + 2, i);
        }
        return;
    }
    for (int i = 1; i <= store.Counters.NE; ++i) {
        if (!store.HasMeshRecord(i)) continue;
        const MeshRecord& e = store.Mesh(i);
        if (e.Type <= 0 || !Meets(e.ElementGroups.Bytes().data(), visible)) continue;
        QPoint s;
        if (!c.View.XYZ(e.DrawnCentre, s) || !bm.Contains(s.x(), s.y())) continue;
        if (e.Type > 2 || bm.Pixel(s.x(), s.y()) != background) write(s.x(), s.y(), i);
    }
}

} // namespace kelta
