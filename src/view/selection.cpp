#include "view/selection.h"

#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <utility>

#include "core/drawing_colours.h"
#include "core/element_types.h"
#include "core/geometry_vectors.h"
#include "core/model_store.h"
#include "core/neighbours.h"
#include "view/canvas.h"
#include "view/model_drawing.h"
#include "view/scene_canvas.h"
#include "view/view_state.h"

namespace kelta {

namespace {

constexpr QRgb Red = 0xFFFF0000u;

bool ModelViewShown(const ModelStore& s) {
    return s.Settings.ModelView != 0;
}

OverlayFigure Circle(QPoint c, int r, QRgb pen, int width, bool filled = false, QRgb brush = 0) {
    OverlayFigure f;
    f.Shape = OverlayFigure::Ellipse;
    f.Points = {{c.x() - r, c.y() - r}, {c.x() + r, c.y() + r}};
    f.Pen = pen;
    f.Width = width;
    f.Filled = filled;
    f.Brush = brush;
    return f;
}

OverlayFigure Path(std::vector<QPoint> pts, QRgb pen, int width) {
    OverlayFigure f;
    f.Points = std::move(pts);
    f.Pen = pen;
    f.Width = width;
    return f;
}

std::vector<TPoint3D> LinePoints(const OverlayContext& c, int num) {
    std::vector<TPoint3D> out;
    if (!c.Lines || !c.View.Store().HasObjectRecord(num)) return out;
    TPoint3R pts;
    const int n = c.Lines->LinePoints(num, pts);
    for (int k = 1; k <= n; ++k)
        out.push_back(Pnts3D_Get(pts, k));
    return out;
}

bool Project(const OverlayContext& c, const std::vector<TPoint3D>& pts, std::vector<QPoint>& out) {
    out.clear();
    for (const TPoint3D& p : pts) {
        QPoint s;
        if (!c.View.XYZ(p, s)) return false;
        out.push_back(s);
    }
    return true;
}

// The outline of a surface or solid through the lines of its list 2: from its
// first point, each line reversed when its first point is farther than the
// merge precision from the chain's end, the first point of each line dropped.
std::vector<TPoint3D> ChainedOutline(const OverlayContext& c, const ModelObject& o) {
    const ModelStore& s = c.View.Store();
    std::vector<TPoint3D> chain;
    const int first = o.Ref(1, 1);
    if (!s.HasObjectRecord(first)) return chain;
    chain.push_back(std::as_const(s).Obj(first).Point);
    for (int k = 1; k <= std::min<int>(o.Len(2), ObjectListSize); ++k) {
        std::vector<TPoint3D> line = LinePoints(c, o.Ref(2, k));
        if (line.empty()) continue;
        if (OdlRec(line.front(), chain.back()) > s.Settings.MergePrecision)
            std::reverse(line.begin(), line.end());
        chain.insert(chain.end(), line.begin() + 1, line.end());
    }
    return chain;
}

// The corner path of an element: closed for bars and faces; for solids the
// edge path of 4 or 8 corners.
std::vector<int> CornerPath(int family, int corners) {
    if (family == 2 || family == 3) {
        std::vector<int> path;
        for (int j = 0; j < corners; ++j)
            path.push_back(j);
        path.push_back(0);
        return path;
    }
    if (family == 4 && corners == 4) return {0, 1, 2, 3, 0, 2, 1, 3};
    if (family == 4 && corners == 8) return {0, 1, 2, 3, 0, 4, 5, 6, 7, 4, 5, 1, 2, 6, 7, 3};
    return {};
}

const ElementTypeRow* RowOf(const MeshRecord& e) {
    return IsElementType(e.Type) ? &ElementType(e.Type) : nullptr;
}

// Projected corners of an element at its undeformed coordinates.
bool UndeformedCorners(const OverlayContext& c, const MeshRecord& e, int n, std::vector<QPoint>& out) {
    const ModelStore& s = c.View.Store();
    out.clear();
    for (int j = 0; j < n; ++j) {
        const int node = e.Nodes[size_t(j)];
        QPoint p;
        if (!s.HasMeshRecord(node) || !c.View.XYZ(s.Mesh(node).Coordinates, p)) return false;
        out.push_back(p);
    }
    return true;
}

std::vector<QPoint> Along(const std::vector<QPoint>& corners, const std::vector<int>& path) {
    std::vector<QPoint> out;
    for (int j : path)
        if (j < int(corners.size())) out.push_back(corners[size_t(j)]);
    return out;
}

bool IsMeshElement(const ModelStore& s, int e) {
    return e >= 1 && e <= s.Counters.NE && s.HasMeshRecord(e);
}

bool IsMeshNode(const ModelStore& s, int n) {
    return n >= 1 && n <= s.Counters.NN && s.HasMeshRecord(n);
}

// The figure of a model object as the highlight and the hover mark draw it.
void ObjectMark(const OverlayContext& c, int a, int width, std::vector<OverlayFigure>& out,
                bool circleFirst) {
    const ModelStore& s = c.View.Store();
    if (a < 1 || a > s.Header.N) return;
    const ModelObject& o = std::as_const(s).Obj(a);
    QPoint centre;
    const bool hasCentre = c.View.XYZ(o.Point, centre);
    const OverlayFigure circle = Circle(centre, 4, Red, width);
    if (hasCentre && circleFirst) out.push_back(circle);
    if (!s.DepthOrderRefresh && o.Kind != KindPoint) {
        std::vector<QPoint> pts;
        if (o.Kind == KindLine) {
            if (Project(c, LinePoints(c, a), pts) && pts.size() >= 2) out.push_back(Path(pts, Red, width));
        } else if (o.Kind == KindSurface || (o.Kind == KindSolid && circleFirst)) {
            if (Project(c, ChainedOutline(c, o), pts) && pts.size() >= 2) {
                OverlayFigure f = Path(pts, Red, width);
                f.Shape = OverlayFigure::Polygon;
                f.Filled = true;
                f.Brush = HighlightBrush(c.Colours[ColourSlot::Background]);
                out.push_back(f);
            }
        } else if (o.Kind == KindSolid) {
            for (int k = 1; k <= std::min<int>(o.Len(2), ObjectListSize); ++k)
                if (Project(c, LinePoints(c, o.Ref(2, k)), pts) && pts.size() >= 2)
                    out.push_back(Path(pts, Red, width));
        }
    }
    if (hasCentre && !circleFirst && o.Kind != KindDeleted) out.push_back(circle);
}

} // namespace

QRgb HighlightBrush(QRgb background) {
    return PlatformToRgb((RgbToPlatform(background) + 1000) & 0xFFFFFF);
}

bool SelectionInverted(const ModelStore& store, int Tryb) {
    return ModelViewShown(store) && Tryb != 0;
}

std::vector<OverlayFigure> SelectionFigures(const OverlayContext& c, int Num) {
    const ModelStore& s = c.View.Store();
    const QRgb panel = c.Colours[ColourSlot::Panel];
    std::vector<OverlayFigure> out;
    std::vector<QPoint> pts;
    if (ModelViewShown(s)) {
        const int from = Num == 0 ? 1 : Num, to = Num == 0 ? s.Header.N : std::min(Num, s.Header.N);
        for (int i = std::max(from, 1); i <= to; ++i) {
            const ModelObject& o = std::as_const(s).Obj(i);
            if (!o.Selected) continue;
            switch (o.Kind) {
            case KindPoint: {
                QPoint p;
                if (c.View.XYZ(o.Point, p)) out.push_back(Circle(p, 3, panel, 3, true, panel));
                break;
            }
            case KindLine:
                if (Project(c, LinePoints(c, i), pts) && pts.size() >= 2) out.push_back(Path(pts, panel, 4));
                break;
            case KindSurface:
                if (Project(c, ChainedOutline(c, o), pts) && pts.size() >= 2) {
                    OverlayFigure f = Path(pts, panel, 1);
                    f.Shape = OverlayFigure::Polygon;
                    f.Filled = true;
                    f.Hatched = true;
                    f.Brush = panel;
                    out.push_back(f);
                }
                break;
            case KindSolid:
                for (int k = 1; k <= std::min<int>(o.Len(2), ObjectListSize); ++k)
                    if (Project(c, LinePoints(c, o.Ref(2, k)), pts) && pts.size() >= 2)
                        out.push_back(Path(pts, panel, 3));
                break;
            default:
                break;
            }
        }
        return out;
    }
    const int from = Num == 0 ? 1 : Num, to = Num == 0 ? s.Counters.NE : std::min(Num, s.Counters.NE);
    for (int i = std::max(from, 1); i <= to; ++i) {
        if (!s.HasMeshRecord(i)) continue;
        const MeshRecord& e = s.Mesh(i);
        const ElementTypeRow* row = RowOf(e);
        if (!e.Selected || !row) continue;
        if (row->Family == 1) {
            QPoint p;
            if (c.View.XYZ(e.DrawnCentre, p)) out.push_back(Circle(p, 3, panel, 3));
            continue;
        }
        const int n = std::min(row->Corners, MeshNodesPerElement);
        if (UndeformedCorners(c, e, n, pts)) {
            const std::vector<QPoint> path = Along(pts, CornerPath(row->Family, n));
            if (path.size() >= 2) out.push_back(Path(path, panel, 3));
        }
    }
    return out;
}

std::vector<OverlayFigure> HighlightFigures(const OverlayContext& c, int a) {
    const ModelStore& s = c.View.Store();
    std::vector<OverlayFigure> out;
    if (ModelViewShown(s)) {
        ObjectMark(c, a, 3, out, true);
        return out;
    }
    if (a >= 1) {
        QPoint p;
        if (IsMeshNode(s, a) && c.View.XYZ(NodePosition(s, a), p)) out.push_back(Circle(p, 4, Red, 3));
        return out;
    }
    const int e = -a;
    if (!IsMeshElement(s, e)) return out;
    const MeshRecord& el = s.Mesh(e);
    QPoint p;
    if (c.View.XYZ(el.DrawnCentre, p)) out.push_back(Circle(p, 4, Red, 3));
    const ElementTypeRow* row = RowOf(el);
    if (!row || row->Family < 2) return out;
    const int n = std::min(row->Corners, MeshNodesPerElement);
    std::vector<QPoint> corners;
    if (UndeformedCorners(c, el, n, corners)) {
        const std::vector<QPoint> path = Along(corners, CornerPath(row->Family, n));
        if (path.size() >= 2) out.push_back(Path(path, Red, 3));
    }
    return out;
}

std::vector<QPoint> HoverPoints(const OverlayContext& c, int a) {
    const ModelStore& s = c.View.Store();
    std::vector<QPoint> out;
    if (ModelViewShown(s) || a == 0) return out;
    QPoint p;
    if (a > 0) {
        if (IsMeshNode(s, a) && c.View.XYZ(NodePosition(s, a), p)) out.push_back(p);
        return out;
    }
    if (!IsMeshElement(s, -a)) return out;
    const MeshRecord& e = s.Mesh(-a);
    const ElementTypeRow* row = RowOf(e);
    if (row) UndeformedCorners(c, e, std::min(row->Corners, MeshNodesPerElement), out);
    return out;
}

std::vector<OverlayFigure> ObjectHoverFigures(const OverlayContext& c, int a) {
    std::vector<OverlayFigure> out;
    ObjectMark(c, a, 2, out, false);
    return out;
}

OverlayFigure MarkCircle(QPoint centre, QRgb pen, int width) {
    return Circle(centre, 4, pen, width);
}

std::vector<OverlayFigure> ElementMarkFigures(int family, std::span<const QPoint> corners,
                                              const QPoint* centre) {
    std::vector<OverlayFigure> out;
    const int n = int(corners.size());
    const std::vector<QPoint> pts(corners.begin(), corners.end());
    if (family == 2) {
        if (n >= 2) out.push_back(Path(pts, Red, 2));
    } else if (family == 3) {
        const std::vector<QPoint> outline = Along(pts, CornerPath(3, n));
        if (outline.size() >= 2) out.push_back(Path(outline, Red, 2));
    } else if (family == 4 && n == 8) {
        out.push_back(Path(Along(pts, {0, 1, 2, 3, 0, 4, 5, 6, 7, 4}), Red, 2));
        for (auto [from, to] : {std::pair{1, 5}, std::pair{2, 6}, std::pair{3, 7}})
            out.push_back(Path({pts[size_t(from)], pts[size_t(to)]}, Red, 2));
    } else if (family == 4 && n == 4) {
        out.push_back(Path(Along(pts, CornerPath(4, 4)), Red, 2));
    } else {
        return out;
    }
    if (centre) out.push_back(Circle(*centre, 4, Red, 2));
    return out;
}

namespace {

bool NearSegment(QPoint a, QPoint b, QPoint at, int reach2) {
    const double dx = b.x() - a.x(), dy = b.y() - a.y(), l2 = dx * dx + dy * dy;
    const double t =
        l2 > 0 ? std::clamp(((at.x() - a.x()) * dx + (at.y() - a.y()) * dy) / l2, 0.0, 1.0) : 0.0;
    const double ex = a.x() + t * dx - at.x(), ey = a.y() + t * dy - at.y();
    return ex * ex + ey * ey <= reach2;
}

bool NearPath(const std::vector<QPoint>& path, QPoint at, int reach2) {
    for (size_t k = 1; k < path.size(); ++k)
        if (NearSegment(path[k - 1], path[k], at, reach2)) return true;
    return path.size() == 1 && NearSegment(path[0], path[0], at, reach2);
}

// The convex hull of the points (Andrew's monotone chain), counter-clockwise.
std::vector<QPoint> Hull(std::vector<QPoint> p) {
    std::sort(p.begin(), p.end(),
              [](QPoint a, QPoint b) { return a.x() != b.x() ? a.x() < b.x() : a.y() < b.y(); });
    if (p.size() < 3) return p;
    const auto cross = [](QPoint o, QPoint a, QPoint b) {
        return qint64(a.x() - o.x()) * (b.y() - o.y()) - qint64(a.y() - o.y()) * (b.x() - o.x());
    };
    std::vector<QPoint> h(2 * p.size());
    size_t k = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= 0)
            --k;
        h[k++] = p[i];
    }
    for (size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(h[k - 2], h[k - 1], p[i - 1]) <= 0)
            --k;
        h[k++] = p[i - 1];
    }
    h.resize(k - 1);
    return h;
}

} // namespace

bool ElementBodyHit(int family, std::span<const QPoint> corners, QPoint at, int reach2) {
    const std::vector<QPoint> pts(corners.begin(), corners.end());
    if (pts.empty()) return false;
    if (family == 2) return NearPath(pts, at, reach2);
    if (family == 3) {
        const std::vector<QPoint> outline = Along(pts, CornerPath(3, int(pts.size())));
        return QPolygon(QList<QPoint>(outline.begin(), outline.end())).containsPoint(at, Qt::OddEvenFill) ||
               NearPath(outline, at, reach2);
    }
    if (family == 4) {
        std::vector<QPoint> hull = Hull(pts);
        if (hull.size() < 3) return NearPath(hull, at, reach2);
        hull.push_back(hull.front());
        return QPolygon(QList<QPoint>(hull.begin(), hull.end())).containsPoint(at, Qt::OddEvenFill) ||
               NearPath(hull, at, reach2);
    }
    return false;
}

QRect FiguresBounds(std::span<const OverlayFigure> figures) {
    QRect r;
    for (const OverlayFigure& f : figures) {
        if (f.Points.empty()) continue;
        int x0 = f.Points[0].x(), x1 = x0, y0 = f.Points[0].y(), y1 = y0;
        for (const QPoint& p : f.Points) {
            x0 = std::min(x0, p.x());
            x1 = std::max(x1, p.x());
            y0 = std::min(y0, p.y());
            y1 = std::max(y1, p.y());
        }
        // A wide pen reaches half its width beyond the points, and the
        // rasteriser may round one pixel further.
        const int m = f.Width / 2 + 2;
        r |= QRect(QPoint(x0 - m, y0 - m), QPoint(x1 + m, y1 + m));
    }
    return r;
}

std::vector<OverlayFigure> HoverFigures(const OverlayContext& c, int a, std::span<const QPoint> remembered) {
    const ModelStore& s = c.View.Store();
    if (ModelViewShown(s)) return ObjectHoverFigures(c, a);
    if (a > 0) {
        if (!remembered.empty()) return {MarkCircle(remembered[0])};
        return {};
    }
    if (!IsMeshElement(s, -a)) return {};
    const MeshRecord& e = s.Mesh(-a);
    const ElementTypeRow* row = RowOf(e);
    QPoint p;
    const bool centre = c.View.XYZ(e.DrawnCentre, p);
    if (!row) return centre ? std::vector<OverlayFigure>{Circle(p, 4, Red, 2)} : std::vector<OverlayFigure>{};
    const int n = std::min<int>(row->Corners, int(remembered.size()));
    std::vector<OverlayFigure> out =
        ElementMarkFigures(row->Family, remembered.first(size_t(n)), centre ? &p : nullptr);
    if (out.empty() && centre) out.push_back(Circle(p, 4, Red, 2));
    return out;
}

std::vector<OverlayFigure> HighlightUnderCursor(const OverlayContext& c, int a, int& PickedItem,
                                                uint8_t& HoverMarkShown, std::span<const QPoint> remembered) {
    const ModelStore& s = c.View.Store();
    if (a == PickedItem) return {};
    if (ModelViewShown(s) ? !HoverMarkShown : PickedItem == 0) return {};
    std::vector<OverlayFigure> out = HoverFigures(c, PickedItem, remembered);
    HoverMarkShown = 0;
    PickedItem = 0;
    return out;
}

void PaintOverlay(QPainter& p, std::span<const OverlayFigure> figures) {
    p.setRenderHint(QPainter::Antialiasing, false);
    for (const OverlayFigure& f : figures) {
        SetCanvasPen(p, f.Pen, f.Width);
        if (f.Filled)
            p.setBrush(QBrush(QColor::fromRgb(f.Brush), f.Hatched ? Qt::DiagCrossPattern : Qt::SolidPattern));
        else
            p.setBrush(Qt::NoBrush);
        switch (f.Shape) {
        case OverlayFigure::Ellipse:
            if (f.Points.size() == 2)
                CanvasEllipse(p, f.Points[0].x(), f.Points[0].y(), f.Points[1].x(), f.Points[1].y());
            break;
        case OverlayFigure::Polyline:
            p.drawPolyline(f.Points.data(), int(f.Points.size()));
            break;
        case OverlayFigure::Polygon:
            p.drawPolygon(f.Points.data(), int(f.Points.size()));
            break;
        }
    }
}

bool PokazSamaSiatkeStore(ModelStore& store, Uses<PointerState, DimensionControls> nb) {
    nb.Get<PointerState>().Mouse.HoverMarkShown = 0;
    store.DepthOrderRefresh = 0;
    nb.Get<DimensionControls>().Kasuj2Typ(store, SetofByte{0, 5, 6, 7});
    if (ModelViewShown(store)) {
        for (int i = 1; i <= store.Header.N; ++i)
            store.Obj(i).Selected = 0;
        return true;
    }
    const int last = std::max(store.Counters.NN, store.Counters.NE);
    for (int i = 1; i <= last; ++i)
        if (store.HasMeshRecord(i)) store.Mesh(i).Selected = 0;
    return false;
}

} // namespace kelta
