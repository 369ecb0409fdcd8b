#include "editor/orientation.h"

#include <cmath>
#include <limits>
#include <utility>

#include "core/element_types.h"
#include "core/model_store.h"
#include "view/raster.h"
#include "view/view_state.h"

namespace kelta {

namespace {

// Rounds to a 64-bit integer, halves to even; values beyond its range (or
// not finite) are held at its ends, so that every test still decides.
int64_t Round64(double v) {
    constexpr double limit = 9.0e18;
    if (!(v == v)) return 0;
    if (v >= limit) return int64_t(limit);
    if (v <= -limit) return -int64_t(limit);
    return int64_t(std::nearbyint(v));
}

bool IsStraightLine(const ModelObject& o) {
    return o.Kind == KindLine && o.Len(2) == 1 && o.Len(1) >= 2;
}

bool HasObject(const ModelStore& s, int num) {
    return num >= 1 && num <= s.Header.N && s.HasObjectRecord(num);
}

bool ObjectPoint(const ModelStore& s, int num, TPoint3D& p) {
    if (!HasObject(s, num)) return false;
    p = std::as_const(s).Obj(num).Point;
    return true;
}

bool NodePoint(const ModelStore& s, int node, TPoint3D& p) {
    if (node < 1 || node > s.Counters.NN || !s.HasMeshRecord(node)) return false;
    p = s.Mesh(node).Coordinates;
    return true;
}

int FamilyOf(int type) {
    return IsElementType(type) ? ElementType(type).Family : 0;
}

} // namespace

ScreenPixel PixelOf(const ViewState& view, const TPoint3D& p) {
    const TPoint3D q = view.MRotRec(p - view.Centre());
    const ModelHeader& h = view.Store().Header;
    const double x = double(view.MiddleX()) + h.PanX + std::nearbyint(double(q.X) * h.Scale);
    const double y = double(view.Height() / 2) + h.PanY - std::nearbyint(double(q.Y) * h.Scale);
    return {Round64(x), Round64(y)};
}

bool LineRunsBackwards(ScreenPixel p1, ScreenPixel p2) {
    if (p2.X != p1.X) return p2.X < p1.X;
    return p1.Y <= p2.Y;
}

bool TurnsClockwise(ScreenPixel p1, ScreenPixel p2, ScreenPixel p3, bool single) {
    const double dx = double(p2.X) - double(p1.X);
    const double dy = double(p2.Y) - double(p1.Y);
    double f;
    if (single) {
        const float a = float(dy / (dx == 0 ? 1e-7 : dx));
        const float b = float(double(p1.Y) - double(a) * double(p1.X));
        f = double(p3.Y) - double(a) * double(p3.X) - double(b);
    } else {
        const double a = dy / (dx == 0 ? 1e-7 : dx);
        const double b = double(p1.Y) - a * double(p1.X);
        f = double(p3.Y) - a * double(p3.X) - b;
    }
    return (f >= 0 && dx >= 0) || (f < 0 && dx < 0);
}

bool OrientacjaPretaModel(const ModelStore& store, const ViewState& view, int num) {
    if (!HasObject(store, num) || !IsStraightLine(std::as_const(store).Obj(num))) return false;
    const ModelObject& o = std::as_const(store).Obj(num);
    TPoint3D a, b;
    if (!ObjectPoint(store, o.Ref(1, 1), a) || !ObjectPoint(store, o.Ref(1, 2), b)) return false;
    return LineRunsBackwards(PixelOf(view, a), PixelOf(view, b));
}

bool OrientacjaPretaSiatka(const ModelStore& store, const ViewState& view, int num) {
    if (num < 1 || num > store.Counters.NE || !store.HasMeshRecord(num)) return false;
    const MeshRecord& e = store.Mesh(num);
    TPoint3D a, b;
    if (!NodePoint(store, e.Nodes[0], a) || !NodePoint(store, e.Nodes[1], b)) return false;
    const ScreenPixel p1 = PixelOf(view, a), p2 = PixelOf(view, b);
    const double dx = double(p2.X - p1.X), dy = double(p2.Y - p1.Y);
    if (std::sqrt(dx * dx + dy * dy) >= 10) return LineRunsBackwards(p1, p2);
    // A short bar: the difference of the unrounded screen positions, a
    // hundred times larger, rounded. Taken from the nodes' difference, it
    // stays exact far from the origin.
    const TPoint3D d = view.MRotRec(b - a);
    const double scale = view.Store().Header.Scale;
    return LineRunsBackwards({0, 0},
                             {Round64(100.0 * double(d.X) * scale), Round64(-100.0 * double(d.Y) * scale)});
}

bool OrientacjaPowBrylModel(const ModelStore& store, const ViewState& view, int num) {
    if (!HasObject(store, num)) return false;
    const ModelObject& o = std::as_const(store).Obj(num);
    if ((o.Kind != KindSurface && o.Kind != KindSolid) || o.Len(1) < 3) return false;
    TPoint3D p[3];
    for (int k = 0; k < 3; ++k)
        if (!ObjectPoint(store, o.Ref(1, k + 1), p[k])) return false;
    return TurnsClockwise(PixelOf(view, p[0]), PixelOf(view, p[1]), PixelOf(view, p[2]), false);
}

bool OrientacjaPowBrylSiatka(const ModelStore& store, const ViewState& view, int num) {
    if (num < 1 || num > store.Counters.NE || !store.HasMeshRecord(num)) return false;
    const MeshRecord& e = store.Mesh(num);
    TPoint3D p[3];
    for (int k = 0; k < 3; ++k)
        if (!NodePoint(store, e.Nodes[size_t(k)], p[k])) return false;
    return TurnsClockwise(PixelOf(view, p[0]), PixelOf(view, p[1]), PixelOf(view, p[2]), true);
}

void Orientacja1Click(const ModelStore& store, const ViewState& view, OffscreenBitmap& bitmap) {
    const SetofByte& visible = store.Settings.VisibleGroups;
    auto mark = [&](const TPoint3D& at, bool test) {
        QPoint c;
        if (!view.XYZ(at, c)) return; // a point the view refuses gets no mark
        bitmap.FillRect(c.x() - 3, c.y() - 3, c.x() + 3, c.y() + 3,
                        test ? OrientationTrue : OrientationFalse);
    };
    if (!store.Settings.MeshView || store.Settings.ModelView) {
        for (int i = 1; i <= store.Header.N; ++i) {
            if (!HasObject(store, i)) continue;
            const ModelObject& o = std::as_const(store).Obj(i);
            if ((o.Groups * visible).Empty()) continue;
            if (IsStraightLine(o))
                mark(o.Point, OrientacjaPretaModel(store, view, i));
            else if (o.Kind == KindSurface || o.Kind == KindSolid)
                mark(o.Point, OrientacjaPowBrylModel(store, view, i));
        }
        return;
    }
    for (int i = 1; i <= store.Counters.NE; ++i) {
        if (!store.HasMeshRecord(i)) continue;
        const MeshRecord& e = store.Mesh(i);
        if ((e.ElementGroups * visible).Empty()) continue;
        const int family = FamilyOf(e.Type);
        if (family == 2)
            mark(e.DrawnCentre, OrientacjaPretaSiatka(store, view, i));
        else if (family == 3 || family == 4)
            mark(e.DrawnCentre, OrientacjaPowBrylSiatka(store, view, i));
    }
}

} // namespace kelta
