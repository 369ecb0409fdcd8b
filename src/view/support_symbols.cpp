#include "view/support_symbols.h"

#include <QPolygon>
#include <algorithm>
#include <cmath>
#include <utility>

#include "core/geometry_vectors.h"
#include "core/model_store.h"
#include "core/neighbours.h"
#include "core/numbers.h"
#include "core/unit_names.h"
#include "view/canvas.h"
#include "view/glyphs.h"
#include "view/raster.h"
#include "view/scene_canvas.h"
#include "view/view_state.h"

namespace kelta {

namespace {

constexpr uint8_t SupportGroup = 4;

bool Yes(const QString& cell) {
    return cell == QLatin1String("Yes");
}
bool No(const QString& cell) {
    return cell == QLatin1String("No");
}

using F = SupportFigure;

F Tri(QPoint a, QPoint b, QPoint c) {
    return {F::Triangle, {a, b, c}};
}
F Rect(int x1, int y1, int x2, int y2) {
    return {F::Rectangle, {{x1, y1}, {x2, y2}}};
}
F Seg(int x1, int y1, int x2, int y2) {
    return {F::Line, {{x1, y1}, {x2, y2}}};
}

// The hinge triangle of orientation o, its apex at (x, y).
F HingeTriangle(int o, int x, int y) {
    switch (o) {
    case 0:
        return Tri({x, y}, {x - 8, y + 20}, {x + 8, y + 20});
    case 1:
        return Tri({x, y}, {x - 20, y - 8}, {x - 20, y + 8});
    case 2:
        return Tri({x, y}, {x - 8, y - 20}, {x + 8, y - 20});
    default:
        return Tri({x, y}, {x + 20, y - 8}, {x + 20, y + 8});
    }
}

// The 4-pixel bar of a fixed end.
F Bar(int o, int x, int y) {
    switch (o) {
    case 0:
        return Rect(x - 4, y - 10, x, y + 10);
    case 1:
        return Rect(x - 10, y - 4, x + 10, y);
    case 2:
        return Rect(x, y - 10, x + 4, y + 10);
    default:
        return Rect(x - 10, y, x + 10, y + 4);
    }
}

// Three hatch strokes from the points (x0 + k.sx, y0 + k.sy), k = -1, 0, 1
// in the order the symbol lists them, each to (dx, dy) from its start.
void Hatches(std::vector<F>& out, QPoint first, QPoint step, int dx, int dy) {
    for (int k = 0; k < 3; ++k) {
        const QPoint a = first + step * k;
        out.push_back(Seg(a.x(), a.y(), a.x() + dx, a.y() + dy));
    }
}

void FixedEnd(std::vector<F>& out, int o, int x, int y) {
    out.push_back(Bar(o, x, y));
    switch (o) {
    case 0:
        Hatches(out, {x - 4, y + 8}, {0, -8}, -6, -3);
        break;
    case 1:
        Hatches(out, {x + 8, y - 4}, {-8, 0}, -3, -6);
        break;
    case 2:
        Hatches(out, {x + 4, y + 8}, {0, -8}, 6, -3);
        break;
    default:
        Hatches(out, {x + 8, y + 4}, {-8, 0}, -3, 6);
        break;
    }
}

int ParseCode(const QString& cell, int fallback) {
    const auto v = num::ParseInt(cell);
    return v && *v >= INT32_MIN && *v <= INT32_MAX ? int(*v) : fallback;
}

TPoint3D CellVector(const RegisterEntry& e) {
    auto cell = [&](int k) { return float(num::ParseComma(e.Cells[size_t(k)]).value_or(0.0)); };
    return {cell(1), cell(2), cell(3)};
}

QString LengthUnit(const ModelStore& s) {
    return UnitName(LengthUnitNames, s.Units.LengthUnit).trimmed();
}

// Draws the figures and keeps each on the canvas for the labels to keep
// clear of.
void DrawFigures(SceneCanvas& c, const std::vector<SupportFigure>& figures) {
    QPainter& p = c.Painter;
    const int half = std::max(1, (p.pen().width() + 1) / 2);
    for (const SupportFigure& f : figures) {
        switch (f.Shape) {
        case F::Triangle: {
            p.drawPolygon(f.Points.data(), int(f.Points.size()));
            QRect box;
            for (const QPoint& q : f.Points)
                box |= QRect(q, QSize(1, 1));
            c.KeepFigure(box.adjusted(-half, -half, half, half));
            break;
        }
        case F::Rectangle:
            CanvasRectangle(p, f.Points[0].x(), f.Points[0].y(), f.Points[1].x(), f.Points[1].y());
            c.KeepFigure(QRect(f.Points[0], f.Points[1]).normalized().adjusted(-half, -half, half, half));
            break;
        case F::Line:
            CanvasLine(p, f.Points[0], f.Points[1]);
            c.KeepStroke(f.Points[0], f.Points[1], half);
            break;
        }
    }
}

// A box drawn around (x, y) from x - r to x + r, kept for the labels.
void KeepAround(SceneCanvas& c, QPoint at, int r) {
    const int half = std::max(1, (c.Painter.pen().width() + 1) / 2);
    c.KeepFigure(QRect(at.x() - r - half, at.y() - r - half, 2 * (r + half) + 1, 2 * (r + half) + 1));
}

// The block of a fixed support in the solid view: a cube where the rotation
// about Z is restrained, a pyramid (with a plate under it when a translation
// is free) otherwise, painted with depth.
void SupportBlock3D(SceneCanvas& c, const TPoint3D& P, const RegisterEntry& e) {
    const ModelStore& s = c.Store;
    const TPoint3D ext = s.Header.ExtentMax - s.Header.ExtentMin;
    const float a = (std::fabs(ext.X) + std::fabs(ext.Y) + std::fabs(ext.Z)) / 3;
    const float h = a / 40;
    const QRgb supports = c.Colour(ColourSlot::Supports);
    auto patch = [&](std::initializer_list<TPoint3D> corners, QRgb colour) {
        const std::vector<TPoint3D> v(corners);
        DrawSupportPatch(*c.Raster, v, colour);
    };
    auto at = [&](float dx, float dy, float dz) { return TPoint3D{P.X + dx, P.Y + dy, P.Z + dz}; };
    if (!No(e.Cells[6])) {
        for (float z : {-h, h})
            patch({at(-h, -h, z), at(h, -h, z), at(h, h, z), at(-h, h, z)}, supports);
        for (float y : {-h, h})
            patch({at(-h, y, -h), at(h, y, -h), at(h, y, h), at(-h, y, h)}, qRgb(100, 100, 180));
        for (float x : {-h, h})
            patch({at(x, -h, -h), at(x, h, -h), at(x, h, h), at(x, -h, h)}, qRgb(100, 100, 120));
        return;
    }
    patch({at(-h, -h, -h), at(h, -h, -h), at(h, h, -h), at(-h, h, -h)}, supports);
    for (float y : {-h, h})
        patch({at(-h, y, -h), at(h, y, -h), P, P}, qRgb(160, 150, 180));
    for (float x : {-h, h})
        patch({at(x, -h, -h), at(x, h, -h), P, P}, qRgb(160, 150, 120));
    if (No(e.Cells[1]) || No(e.Cells[2])) {
        const float q = a / 30;
        patch({at(-q, -q, -q), at(q, -q, -q), at(q, q, -q), at(-q, q, -q)}, supports);
    }
}

} // namespace

std::vector<SupportFigure> Support2DSymbol(bool X, bool Y, bool fiZ, int o, int x, int y) {
    std::vector<F> out;
    if (o < 0 || o > 3) return out;
    const bool even = o == 0 || o == 2;
    if (X && Y && !fiZ) {
        out.push_back(HingeTriangle(o, x, y));
    } else if (!X && Y && !fiZ) {
        if (!even) return out;
        out.push_back(HingeTriangle(o, x, y));
        const int yy = o == 0 ? y + 26 : y - 26;
        out.push_back(Seg(x - 11, yy, x + 11, yy));
    } else if (X && !Y && !fiZ) {
        if (even) return out;
        out.push_back(HingeTriangle(o, x, y));
        const int xx = o == 1 ? x - 26 : x + 26;
        out.push_back(Seg(xx, y - 11, xx, y + 11));
    } else if (X && Y && fiZ) {
        FixedEnd(out, o, x, y);
    } else if (X && !Y && fiZ) {
        if (!even) return out;
        const int g = o == 0 ? x - 8 : x + 8;
        out.push_back(Bar(o, x, y));
        out.push_back(Seg(g, y + 10, g, y - 10));
        Hatches(out, {g, y + 8}, {0, -8}, o == 0 ? -6 : 6, -3);
    } else if (!X && Y && fiZ) {
        if (even) return out;
        const int g = o == 1 ? y - 8 : y + 8;
        out.push_back(Bar(o, x, y));
        out.push_back(Seg(x - 10, g, x + 10, g));
        Hatches(out, {x + 8, g}, {-8, 0}, -3, o == 1 ? -6 : 6);
    } else if (!X && !Y && fiZ) {
        static constexpr int Wedge[4][4] = {
            {0, -40, 5, -40}, {40, 0, 40, 5}, {0, 40, -5, 40}, {-40, 0, -40, -5}};
        const int* w = Wedge[o];
        out.push_back(Tri({x, y}, {x + w[0], y + w[1]}, {x + w[2], y + w[3]}));
    }
    return out;
}

QString FixedSupportLabel(const RegisterEntry& e, bool block) {
    QString t = e.Cells[0] + QLatin1Char('(');
    if (!block) {
        if (Yes(e.Cells[1])) t += QLatin1Char('x');
        if (Yes(e.Cells[2])) t += QStringLiteral(",y");
        if (Yes(e.Cells[6])) t += QStringLiteral(",fz");
        return t;
    }
    static const char* const Parts[6] = {"x", ",y", ",z", ",fx", ",fy", ",fz"};
    for (int k = 1; k <= 6; ++k)
        if (Yes(e.Cells[size_t(k)])) t += QLatin1String(Parts[k - 1]);
    return t;
}

QString SpringSupportLabel(const ModelStore& s, const RegisterEntry& e, uint8_t objectKind) {
    // The mesh takes the stiffness whole at a point, per unit length along
    // a line (half a bar's length to each end) and per unit area over a
    // surface (each node's tributary area): force per length, per length
    // squared and per length cubed.
    const QString power = objectKind == KindPoint  ? QString()
                          : objectKind == KindLine ? QStringLiteral("2")
                                                   : QStringLiteral("3");
    return e.Cells[0] + QStringLiteral("= ") + e.Cells[5] + QLatin1Char(' ') +
           UnitName(ForceUnitNames, s.Units.ForceUnit) + QLatin1Char('/') + LengthUnit(s) + power;
}

QString DisplacementSupportLabel(const ModelStore& s, const RegisterEntry& e) {
    const TPoint3D d = CellVector(e);
    const double c[3] = {d.X, d.Y, d.Z};
    // Along one axis the displacement keeps its sign (a settlement of
    // -0,1 m is no lift of 0,1 m); a vector of several components has only
    // its length.
    double value = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
    if (int(c[0] != 0) + int(c[1] != 0) + int(c[2] != 0) == 1) value = c[0] + c[1] + c[2];
    return e.Cells[0] + QLatin1Char('=') +
           num::FormatFixedComma(value, std::clamp(s.Options.DigitsPrecision, 0, 15), 6) + QLatin1Char(' ') +
           LengthUnit(s);
}

void NumerowanieWarunkowBrzegowych(SceneCanvas& c, int Typ, int N1, int N2, bool values) {
    const ModelStore& s = c.Store;
    QPainter& p = c.Painter;
    const QRgb supports = c.Colour(ColourSlot::Supports), background = c.Colour(ColourSlot::Background);
    const bool model2D = s.Units.Model3D == 0;
    const bool solid = s.DepthOrderRefresh != 0;
    const int h = c.LabelHeight();
    const int count = std::clamp(s.Register.Count, 0, RegisterSize);
    const float scale = s.Header.Scale;
    GlyphContext glyph(c.View, c.Colours, p, c.Raster);
    glyph.LimitLoadScale = s.Options.LimitLoadScale;
    glyph.Figures = c.FigureBoxes();
    TPoint3R pts;
    auto pen = [&] {
        SetCanvasPen(p, supports, 2);
        SetCanvasBrush(p, supports);
    };
    // Each label clear of every other label of the picture (a load's value,
    // a bar's force): on the nearest free row when its own place is taken.
    auto label = [&](int x, int y, const QString& t) {
        if (values) c.LabelNear(x, y, t, supports);
    };
    // The label of an arrow-like symbol from the point to its far end: past
    // that end (the point itself when the symbol has no length).
    auto beyond = [&](QPoint end, QPoint point, const QString& t) {
        if (!values) return;
        const QPointF away(end.x() - point.x(), end.y() - point.y());
        c.LabelBeyond(end, away.isNull() ? QPointF(1, 1) : away, t, supports);
    };
    N1 = std::max(N1, 1);
    N2 = std::min(N2, s.Header.N);
    for (int i = N1; i <= N2; ++i) {
        const ModelObject& o = std::as_const(s).Obj(i);
        if (o.Kind == KindDeleted || !InAny(o.Groups, s.Settings.VisibleGroups)) continue;
        QPoint xy;
        if (!c.View.XYZ(o.Point, xy)) continue;
        const int x = xy.x(), y = xy.y();
        const TPoint3D P = o.Point;
        int n = 0;
        for (int k = 1; k <= count; ++k) {
            const RegisterEntry& e = s.Register.Entry(k);
            if (e.Group != SupportGroup || !o.Registers.Contains(k - 1)) continue;
            // A 2D model's supports were computed as springs: while its
            // results are shown they are not drawn as supports.
            if (e.Kind == 1 && s.ResultsLoaded && s.SupportEntriesHidden) continue;
            ++n;
            const bool typ = Typ == 0 || Typ == e.Kind;
            if (!typ) continue;
            pen();
            switch (e.Kind) {
            case 1: {
                const int code = ParseCode(e.Cells[7], model2D ? 0 : -1);
                const bool block = !model2D || code < 0;
                if (!block) {
                    DrawFigures(
                        c, Support2DSymbol(Yes(e.Cells[1]), Yes(e.Cells[2]), Yes(e.Cells[6]), code, x, y));
                } else if (solid && c.Raster) {
                    SupportBlock3D(c, P, e);
                } else if (!No(e.Cells[6])) {
                    CanvasRectangle(p, x - 12, y - 12, x + 12, y + 12);
                    KeepAround(c, {x, y}, 12);
                } else {
                    const QPoint tri[3] = {{x, y}, {x + 8, y + 20}, {x - 8, y + 20}};
                    p.drawPolygon(tri, 3);
                    c.KeepFigure(QRect(x - 9, y - 1, 19, 23));
                }
                label(x + n * h, y + n * h, FixedSupportLabel(e, block) + QLatin1Char(')'));
                break;
            }
            case 2:
            case 3: {
                if (s.ResultsLoaded) break;
                const TPoint3D far = P + CellVector(e);
                const bool rotation = !No(e.Cells[4]);
                Pnts3D_Add(pts, 1, far);
                Pnts3D_Add(pts, 2, P);
                const float size = e.Kind == 2 && !rotation && scale != 0 ? 5.0f / scale : 0.0f;
                DrawArrowGlyph(glyph, pts, GlyphSupport, size);
                pen();
                QPoint end;
                if (!c.View.XYZ(far, end)) break;
                if (e.Kind == 3) {
                    // A long spring keeps its circle and label 150 pixels from the point.
                    const double d = std::hypot(double(end.x()) - x, double(end.y()) - y);
                    if (d > 150)
                        end = {int(std::lround(x + (end.x() - x) * 150 / d)),
                               int(std::lround(y + (end.y() - y) * 150 / d))};
                }
                const int r = e.Kind == 2 ? 3 : 6;
                if (rotation) {
                    CanvasEllipse(p, end.x() - r, end.y() - r, end.x() + r, end.y() + r);
                    KeepAround(c, end, r);
                }
                const QString t = e.Kind == 2 ? e.Cells[0] : SpringSupportLabel(s, e, o.Kind);
                // Past the far end, away from the point: never on the
                // symbol it names nor on a neighbour's.
                beyond(end, {x, y}, t);
                break;
            }
            case 4: {
                SetCanvasBrush(p, background);
                const TPoint3D far = P + CellVector(e);
                const bool free = No(e.Cells[4]);
                Pnts3D_Add(pts, 1, P);
                Pnts3D_Add(pts, 2, far);
                DrawArrowGlyph(glyph, pts, GlyphSupport, free && scale != 0 ? 5.0f / scale : 0.0f);
                pen();
                SetCanvasBrush(p, background);
                QPoint end;
                if (!c.View.XYZ(far, end)) break;
                if (Yes(e.Cells[4])) {
                    CanvasEllipse(p, end.x() - 4, end.y() - 4, end.x() + 4, end.y() + 4);
                    KeepAround(c, end, 4);
                }
                beyond(end, {x, y}, DisplacementSupportLabel(s, e));
                break;
            }
            case 5:
                label(x + 3, y + 2, e.Cells[0]);
                break;
            default:
                break;
            }
        }
    }
    SetCanvasPenWidth(p, 1);
}

void WarBrzegPokaz(SceneCanvas& c, int, int) {
    const ModelStore& s = c.Store;
    QPainter& p = c.Painter;
    const QRgb supports = c.Colour(ColourSlot::Supports), background = c.Colour(ColourSlot::Background);
    const SetofByte& filter = s.Counters.SupportFilter;
    const double D = OdlRec(s.Header.ExtentMin, s.Header.ExtentMax);
    const double g = D >= 1e6 ? 1 : 0.03 * D;
    const double k = s.Header.Scale;
    if (k == 0) return;
    const double L = s.Header.FittedScale * g / k;
    const int count = std::clamp(s.Register.Count, 0, RegisterSize);
    const uint8_t* visible = s.Settings.VisibleGroups.Bytes().data();
    SetCanvasPen(p, supports, 1);
    for (int i = 1; i <= s.Counters.NN; ++i) {
        if (!s.HasMeshRecord(i)) continue;
        const MeshRecord& node = s.Mesh(i);
        if (!Meets(node.NodeGroups.Bytes().data(), visible)) continue;
        const TPoint3D P = NodePosition(s, i);
        QPoint from;
        if (!c.View.XYZ(P, from)) continue;
        for (int j = 1; j <= 6; ++j) {
            if (!filter.Contains(0) && !filter.Contains(j)) continue;
            bool restrained = false;
            if (s.ResultsLoaded) {
                restrained = node.NodeRegisters.Contains(j);
            } else {
                for (int r = 1; r <= count && !restrained; ++r) {
                    const RegisterEntry& e = s.Register.Entry(r);
                    restrained = e.Group == SupportGroup && e.Kind == 1 &&
                                 node.NodeRegisters.Contains(r - 1) && Yes(e.Cells[size_t(j)]);
                }
            }
            if (!restrained) continue;
            const int axis = (j - 1) % 3;
            const TPoint3D end =
                P + TPoint3D{axis == 0 ? 1.0f : 0.0f, axis == 1 ? 1.0f : 0.0f, axis == 2 ? 1.0f : 0.0f} * L;
            QPoint to;
            if (!c.View.XYZ(end, to)) continue;
            CanvasLine(p, from, to);
            if (j <= 3) {
                SetCanvasBrush(p, background);
                CanvasRectangle(p, to.x() - 5, to.y() - 5, to.x() + 5, to.y() + 5);
            } else {
                SetCanvasBrush(p, supports);
                CanvasEllipse(p, to.x() - 3, to.y() - 3, to.x() + 3, to.y() + 3);
            }
        }
    }
}

QPoint Support2DPosition(QPoint objectPixel, QPoint area, QSize windowSize, QSize clientSize) {
    int left = area.x() + objectPixel.x() + 24;
    int top = area.y() + objectPixel.y() + 20;
    if (left > clientSize.width() - windowSize.width() - 10) left -= windowSize.width() + 8;
    if (top > clientSize.height() - windowSize.height() - 10) top -= windowSize.height() + 4;
    return {left, top};
}

std::vector<std::pair<QString, bool>> Support2DButtonStates(int kind) {
    auto b = [](const char* name, bool on) { return std::pair{QString::fromLatin1(name), on}; };
    switch (kind) {
    case KindPoint:
        return {b("BitBtn6", true),  b("BitBtn8", true),  b("BitBtn9", true),  b("BitBtn11", true),
                b("BitBtn14", true), b("BitBtn15", true), b("BitBtn13", false)};
    case KindLine:
        return {b("BitBtn13", true), b("BitBtn6", true),   b("BitBtn8", true),
                b("BitBtn9", true),  b("BitBtn14", false), b("BitBtn15", false)};
    case KindSurface:
    case KindSolid:
        return {b("BitBtn13", true),  b("BitBtn6", false),  b("BitBtn8", false), b("BitBtn9", false),
                b("BitBtn11", false), b("BitBtn14", false), b("BitBtn15", false)};
    default:
        return {};
    }
}

void PodporyPrzegubySily2D(const ModelStore& store, const ViewState& view, QuickSupportControls& entry,
                           QPoint area, QSize clientSize) {
    entry.ResetSupport2DCounters(0);
    const int object = entry.Support2DTag();
    if (object < 1 || object > store.Header.N) return;
    const ModelObject& o = std::as_const(store).Obj(object);
    QPoint xy;
    if (view.XYZ(o.Point, xy))
        entry.PlaceSupport2D(Support2DPosition(xy, area, entry.Support2DSize(), clientSize));
    for (const auto& [name, on] : Support2DButtonStates(o.Kind))
        entry.EnableSupport2DButton(name, on);
}

void Podpory2Click(QuickSupportControls& entry, int popupTag) {
    entry.SetSupport2DTag(popupTag);
    entry.Support2DBitBtn10Click();
}

void Obciazenia3Click(QuickSupportControls& entry, int popupTag) {
    entry.SetSupport2DTag(popupTag);
    entry.Support2DBitBtn12Click();
}

void Przegub2Click(QuickSupportControls& entry, int popupTag) {
    entry.SetSupport2DTag(popupTag);
    entry.Support2DBitBtn11Click();
}

} // namespace kelta
