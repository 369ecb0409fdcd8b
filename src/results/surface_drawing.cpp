#include "results/surface_drawing.h"

#include <QPoint>
#include <array>
#include <cmath>

#include "core/drawing_colours.h"
#include "core/geometry_lines.h"
#include "core/model_store.h"
#include "core/neighbours.h"
#include "core/numbers.h"
#include "results/result_picture.h"
#include "results/scheme_switch.h"
#include "view/result_canvas.h"
#include "view/view_state.h"

namespace kelta {

namespace {

// The element's points as the value primitives take them (from index 0).
struct FacePoints {
    std::array<TPoint2D, MaxElementPoints> Screen{};
    std::array<TPoint3D, MaxElementPoints> Model{};
    std::array<float, MaxElementPoints> Values{};
    std::array<float, MaxElementPoints> Depths{};
    int Count = 0;
};

FacePoints Face(const ElementFigure& e) {
    FacePoints f;
    f.Count = std::min(e.Count, MaxElementPoints);
    for (int k = 1; k <= f.Count; ++k) {
        f.Screen[size_t(k - 1)] = {double(e.Screen[size_t(k)].x()), double(e.Screen[size_t(k)].y())};
        f.Model[size_t(k - 1)] = e.Undeformed[size_t(k)];
        f.Values[size_t(k - 1)] = e.Values[size_t(k)];
        f.Depths[size_t(k - 1)] = e.Depths[size_t(k)];
    }
    return f;
}

void ColourFace(PictureContext& pc, const ElementFigure& e, int mode, double vmax, double vmin) {
    const FacePoints f = Face(e);
    pc.Canvas.ValueFace(f.Count, std::span(f.Screen).first(size_t(f.Count)),
                        std::span(f.Model).first(size_t(f.Count)), 10 * e.F, mode, vmax, vmin,
                        std::span(f.Values).first(size_t(f.Count)), std::span(f.Depths).first(size_t(f.Count)));
}

std::span<const QPoint> Corners(const ElementFigure& e, int n) {
    return std::span(e.Screen).subspan(1, size_t(n));
}

// The mean of the corner screen points (K, J).
QPointF Centre(const ElementFigure& e) {
    double x = 0, y = 0;
    const int n = std::max(e.Corners, 1);
    for (int k = 1; k <= n; ++k) {
        x += e.Screen[size_t(k)].x();
        y += e.Screen[size_t(k)].y();
    }
    return {x / n, y / n};
}

QRgb TextColour(const PictureContext& pc) {
    return pc.Switches.LabelFontColour;
}

void Write(PictureContext& pc, double x, double y, const QString& s) {
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    pc.Canvas.Text(int(num::Round(x)), int(num::Round(y)), s, TextFont::Label, TextColour(pc), std::nullopt);
}

// The corner values written beside their corners, each moved 15 pixels
// towards the centre and, when the centre lies left of (above) the corner,
// a text width further left (a line higher), so that it runs into the
// element.
void CornerValues(PictureContext& pc, const ElementFigure& e) {
    const QPointF c = Centre(e);
    const double K = c.x(), J = c.y();
    for (int k = 1; k <= e.Corners; ++k) {
        const double X = e.Screen[size_t(k)].x(), Y = e.Screen[size_t(k)].y();
        double d = std::hypot(K - X, J - Y);
        if (d == 0) d = 1e-8;
        double x = X + 15 * (K - X) / d;
        if (K < X) x -= 30;
        double y = Y + 15 * (J - Y) / d;
        if (J < Y) y -= 8;
        Write(pc, x, y, QStringLiteral("  ") + FormatValue(pc, e.Values[size_t(k)]));
    }
}

// The raised surface diagram: each corner lifted along the element's normal
// by its value, the tips kept for the hover search, the raised face in aqua.
void SurfaceDiagram(PictureContext& pc, ElementFigure& e) {
    const QRgb background = pc.Colour(int(ColourSlot::Background));
    const QRgb mesh = pc.Colour(int(ColourSlot::Mesh));
    const int n = e.Corners;
    if (pc.State.Palettes.Element.Mesh) pc.Canvas.Polygon(Corners(e, n), mesh, FillStyle::Solid, background);
    TPoint3D normal;
    float D = 0;
    Plaszczyzna(e.Deformed[1], e.Deformed[2], e.Deformed[3], normal, D);
    // Corners on one line have no normal: no diagram can stand on them.
    const double length = std::sqrt(normal.X * normal.X + normal.Y * normal.Y + normal.Z * normal.Z);
    if (!(length > 0.5)) return;
    const double s = DiagramFactor(pc);
    std::array<QPoint, MaxElementPoints + 1> raised{};
    for (int k = 1; k <= n; ++k) {
        const TPoint3D tip = e.Undeformed[size_t(k)] + normal * (s * e.Values[size_t(k)] / 100.0);
        if (!std::isfinite(tip.X) || !std::isfinite(tip.Y) || !std::isfinite(tip.Z)) return;
        if (!pc.View.XYZ(tip, raised[size_t(k)])) return;
    }
    for (int k = 1; k <= n; ++k) {
        e.Screen[size_t(k)] = raised[size_t(k)];
        AddResultPoint(pc, raised[size_t(k)], e.Values[size_t(k)], e, e.Nodes[size_t(k)]);
    }
    pc.Canvas.Polygon(Corners(e, n), mesh, FillStyle::Solid, qRgb(0, 255, 255));
}

void SurfaceElementMode(PictureContext& pc, ElementFigure& e) {
    const ElementPaletteState& ep = pc.State.Palettes.Element;
    const int mode = pc.State.ElementColourMode;
    if (!((mode != 0 || ep.Diag) && e.ComponentInSet)) return;
    const double vmax = pc.Store.Counters.ElementMaximum, vmin = pc.Store.Counters.ElementMinimum;
    FillElementValues(pc, e);
    if (ep.Node) {
        if (ep.Map) ColourFace(pc, e, mode, vmax, vmin);
        if (ep.Value) CornerValues(pc, e);
        if (ep.Diag) SurfaceDiagram(pc, e);
        return;
    }
    // One value for the whole element, at its centre.
    ColourFace(pc, e, mode, vmax, vmin);
    if (ep.Value) {
        const QPointF c = Centre(e);
        Write(pc, c.x(), c.y(), QStringLiteral("  ") + FormatValue(pc, e.Values[1]));
    }
}

// A surface element in the node mode without a map: its slab, its polygon
// or its deformed outline with the centre dot.
void SurfaceNodeShape(PictureContext& pc, ElementFigure& e) {
    ModelStore& s = pc.Store;
    if (pc.Switches.SolidView && pc.Switches.Widok3D) {
        // The slab is shaded from the brush (0, p, p), outlined in the mesh colour.
        pc.Solid.Widok3D(s, e.F, {}, 0, 0, 0, false, {qRgb(0, e.Shade, e.Shade), pc.Colour(int(ColourSlot::Mesh))});
        return;
    }
    const int n = e.Corners;
    if (pc.Switches.SolidView) {
        // The closed polygon: a triangle repeats its first corner.
        std::array<TPoint3D, 4> q{e.Deformed[1], e.Deformed[2], e.Deformed[3], e.Deformed[1]};
        if (n >= 4) q[3] = e.Deformed[4];
        pc.Canvas.ShadedQuad(e.F, q, 0, false);
        return;
    }
    const QRgb mesh = pc.Colour(int(ColourSlot::Mesh));
    std::array<QPoint, MaxElementPoints + 1> closed{};
    for (int k = 1; k <= n; ++k)
        closed[size_t(k - 1)] = e.Screen[size_t(k)];
    closed[size_t(n)] = e.Screen[1];
    pc.Canvas.Polyline(std::span(closed).first(size_t(n + 1)), mesh);
    if (s.Settings.ModelView) return;
    int x = 0, y = 0;
    for (int k = 1; k <= n; ++k) {
        x += e.Screen[size_t(k)].x();
        y += e.Screen[size_t(k)].y();
    }
    pc.Canvas.Dot(QPoint(x / n, y / n), 1, mesh);
}

void SurfaceNodeMode(PictureContext& pc, ElementFigure& e) {
    ModelStore& s = pc.Store;
    const int mode = pc.State.NodeColourMode;
    const bool chosen = s.Counters.NodeComponent > 0;
    const bool values = chosen && pc.State.Palettes.Node.Value;
    if (mode != 0 && chosen) {
        FillElementValues(pc, e);
        ColourFace(pc, e, mode, s.Counters.NodeMaximum, s.Counters.NodeMinimum);
    } else {
        if (values) FillElementValues(pc, e);
        SurfaceNodeShape(pc, e);
    }
    // "Value" writes the chosen component at the corners over the map and
    // over the deformed shape alike.
    if (values)
        for (int k = 1; k <= e.Corners; ++k) {
            const QPoint p = e.Screen[size_t(k)] + QPoint(5, 0);
            Write(pc, p.x(), p.y(), FormatValue(pc, e.Values[size_t(k)]));
        }
}

std::span<const float> PointValues(const ElementFigure& e) {
    return std::span(e.Values).subspan(1, size_t(e.Count));
}

} // namespace

void DrawSurfaceElement(PictureContext& pc, ElementFigure& e) {
    if (e.Corners < 3 || e.Count < e.Corners) return;
    if (pc.State.NodeMode)
        SurfaceNodeMode(pc, e);
    else
        SurfaceElementMode(pc, e);
}

void DrawSolidElement(PictureContext& pc, ElementFigure& e) {
    ModelStore& s = pc.Store;
    const bool solidView = pc.Switches.SolidView;
    // A plain solid is shaded from the brush (p, 0, p); its pen is the
    // surface colour (element results) or the solid colour (node results)
    // with "Widok 3D" down, (p, 0, p) otherwise.
    const QRgb shade = qRgb(e.Shade, 0, e.Shade);
    auto plain = [&](ColourSlot down) {
        const bool own = pc.Switches.Widok3D && !(s.Settings.ModelView && down == ColourSlot::Surfaces);
        return SolidPlainColours{shade, own ? pc.Colour(int(down)) : shade};
    };
    if (!pc.State.NodeMode) {
        const int mode = pc.State.ElementColourMode;
        if (mode != 0 && (e.ComponentInSet || solidView)) {
            if (e.ComponentInSet) {
                FillElementValues(pc, e);
                pc.Solid.Widok3D(s, e.F, PointValues(e), mode, s.Counters.ElementMinimum, s.Counters.ElementMaximum);
            } else {
                pc.Solid.Widok3D(s, e.F, {}, 0, 0, 0, false, plain(ColourSlot::Surfaces));
            }
            return;
        }
        if (mode != 0) return;
        if (solidView)
            pc.Solid.Widok3D(s, e.F, {}, 0, 0, 0, false, plain(ColourSlot::Surfaces));
        else
            pc.Canvas.MeshOutline(e.F);
        return;
    } else if (pc.State.NodeColourMode != 0 && s.Counters.NodeComponent > 0) {
        FillElementValues(pc, e);
        pc.Solid.Widok3D(s, e.F, PointValues(e), pc.State.NodeColourMode, s.Counters.NodeMinimum,
                         s.Counters.NodeMaximum);
        return;
    }
    if (solidView)
        pc.Solid.Widok3D(s, e.F, {}, 0, 0, 0, false, plain(ColourSlot::Solids));
    else
        pc.Canvas.MeshOutline(e.F);
}

} // namespace kelta
