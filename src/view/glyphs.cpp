#include "view/glyphs.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "core/geometry_vectors.h"
#include "core/model_store.h"
#include "view/canvas.h"
#include "view/raster.h"

namespace kelta {

namespace {

constexpr double DegPerRad = 57.29577951;
constexpr QRgb Grey = 0xFF808080u;

// Positions of the point list.
constexpr int PosTail = 1, PosTip = 2, PosBase = 3, PosBaseCentre = 7, PosArc = 11, PosEye = 19;

double Length(const TPoint3D& a) {
    return std::sqrt(double(a.X) * a.X + double(a.Y) * a.Y + double(a.Z) * a.Z);
}

// The elementary turn about a screen axis (1 X, 2 Y, 3 Z) by fi degrees with
// the cosine and sine in single precision, as the view's rotations build it.
Matrix3 Elementary(int axis, double fi) {
    const float c = float(std::cos(fi / DegPerRad)), s = float(std::sin(fi / DegPerRad));
    Matrix3 e;
    if (axis == 1) e.M = {{{1, 0, 0}, {0, c, -s}, {0, s, c}}};
    if (axis == 2) e.M = {{{c, 0, s}, {0, 1, 0}, {-s, 0, c}}};
    if (axis == 3) e.M = {{{c, -s, 0}, {s, c, 0}, {0, 0, 1}}};
    return e;
}

// e.m, column by column (each column rounded to single precision).
Matrix3 Compose(const Matrix3& e, const Matrix3& m) {
    Matrix3 r;
    for (int j = 1; j <= 3; ++j) {
        const TPoint3D col = e.Apply({m(1, j), m(2, j), m(3, j)});
        r(1, j) = col.X;
        r(2, j) = col.Y;
        r(3, j) = col.Z;
    }
    return r;
}

bool IsMomentKind(int kind) {
    return kind == GlyphMoment || kind == GlyphMomentShort || kind == GlyphSupportMoment;
}
bool IsForceKind(int kind) {
    return kind == GlyphForce || kind == GlyphForceShort || kind == GlyphMeshForce || kind == GlyphSupport ||
           kind == GlyphSupportForce;
}

// Pixel of a view-coordinate point in the axis box.
QPoint AxisBoxPixel(const TPoint3D& p, QSize box) {
    return {int(std::nearbyint(p.X)) + box.width() / 2, box.height() / 2 - int(std::nearbyint(p.Y))};
}

// The four edges from the tip to the base corners.
void HeadEdges(QPainter& p, const QPoint (&s)[8]) {
    for (int k = PosBase; k < PosBaseCentre; ++k)
        CanvasLine(p, s[PosTip], s[k]);
}

void HeadBase(QPainter& p, const QPoint (&s)[8]) {
    const QPoint base[4] = {s[3], s[4], s[5], s[6]};
    p.drawPolygon(base, 4);
}

// The half width a label keeps from a stroke of the given pen.
int StrokeHalf(const QPainter& p) {
    return std::max(1, (p.pen().width() + 1) / 2);
}

void KeepStroke(GlyphContext& ctx, QPoint a, QPoint b, int half) {
    if (ctx.Figures) ctx.Figures->push_back(LabelBox::StrokeOf(a, b, half));
}

void KeepBox(GlyphContext& ctx, const QRect& box) {
    if (ctx.Figures) ctx.Figures->push_back({box, QString()});
}

// The head: its tip and the four corners of its base.
QRect HeadBox(const QPoint (&s)[8]) {
    QRect box(s[PosTip], QSize(1, 1));
    for (int k = PosBase; k < PosBaseCentre; ++k)
        box |= QRect(s[k], QSize(1, 1));
    return box.adjusted(-1, -1, 1, 1);
}

} // namespace

int GlyphKindOf(int kind) {
    // Callers mark a kind by its sign only for the supports' force arrow.
    return kind < 0 && kind != GlyphSupportForce ? -kind : kind;
}

GlyphStyle GlyphStyleOf(int kind, const DrawingColours& colours, bool thin, bool limitLoadScale) {
    kind = GlyphKindOf(kind);
    const int a = thin ? 1 : 2;
    GlyphStyle s;
    switch (kind) {
    case GlyphAxis:
        s = {true, colours[ColourSlot::Axes], 0, 0};
        break;
    case GlyphForce:
    case GlyphMoment:
        s = {true, colours[ColourSlot::Loads], a, 150};
        break;
    case GlyphForceShort:
    case GlyphMomentShort:
        s = {true, colours[ColourSlot::Loads], a, 100};
        break;
    case GlyphMeshForce:
        s = {true, colours[ColourSlot::Mesh], 1, 50};
        break;
    case GlyphMass:
        s = {true, colours[ColourSlot::Axes], 1, 0};
        break;
    case GlyphSupport:
        s = {true, colours[ColourSlot::Supports], a, 100};
        break;
    case GlyphTemperature:
        s = {true, colours[ColourSlot::Loads], 1, 0};
        break;
    case GlyphSupportMoment:
        s = {true, colours[ColourSlot::Supports], a, 50};
        break;
    case GlyphSupportForce:
        s = {true, colours[ColourSlot::Supports], a, 150};
        break;
    default:
        return GlyphStyle{};
    }
    if (!limitLoadScale && s.Limit > 0) s.Limit = UnlimitedGlyphLength;
    return s;
}

GlyphAngles GlyphDirectionAngles(const TPoint3D& tail, const TPoint3D& tip) {
    const double dx = double(tip.X) - tail.X, dy = double(tip.Y) - tail.Y, dz = double(tip.Z) - tail.Z;
    GlyphAngles a;
    if (dz != 0) {
        a.Azimuth = std::atan(dx / dz) * DegPerRad;
        if (dz < 0) a.Azimuth += 180;
    } else {
        a.Azimuth = dx > 0 ? 90 : dx < 0 ? 270 : 0;
    }
    const double l = std::sqrt(dx * dx + dy * dy + dz * dz);
    // Rounding can leave dy / l a hair above 1 for a vertical arrow.
    a.Elevation = l > 0 ? std::asin(std::clamp(dy / l, -1.0, 1.0)) * DegPerRad : 0;
    return a;
}

Matrix3 GlyphHeadRotation(const GlyphAngles& a) {
    return Compose(Elementary(2, a.Azimuth - 90), Compose(Elementary(3, a.Elevation), Matrix3{}));
}

std::array<TPoint3D, 5> GlyphHead(const TPoint3D& tail, const TPoint3D& tip, float d, int kind) {
    const float k = (kind == GlyphAxis ? 2.0f : 3.0f) * d;
    // Built along +X relative to the tip.
    const std::array<TPoint3D, 5> local{{{-k, -d, d}, {-k, d, d}, {-k, d, -d}, {-k, -d, -d}, {-k, 0, 0}}};
    const Matrix3 r = GlyphHeadRotation(GlyphDirectionAngles(tail, tip));
    std::array<TPoint3D, 5> out;
    for (std::size_t i = 0; i < local.size(); ++i)
        out[i] = r.Apply(local[i]) + tip;
    return out;
}

QPoint GlyphShaftStart(QPoint s1, QPoint s2, int limit, int kind) {
    const double m = std::hypot(double(s1.x()) - s2.x(), double(s1.y()) - s2.y());
    const double f = limit;
    if (!(f < m) || kind == GlyphSupport) return s1;
    const double t = f / m;
    return {int(std::nearbyint(t * (s1.x() - s2.x()) + s2.x())),
            int(std::nearbyint(t * (s1.y() - s2.y()) + s2.y()))};
}

TPoint3D GlyphSegmentStart(const TPoint3D& tail, const TPoint3D& tip, double screenLength, int limit) {
    if (limit >= screenLength || screenLength <= 0) return tail;
    return tip + (tail - tip) * (limit / screenLength);
}

std::array<TPoint3D, 7> MomentArcPoints(const TPoint3D& tail, const TPoint3D& tip, float scale, int limit) {
    const TPoint3D dir = tip - tail;
    const double len = Length(dir);
    const TPoint3D v = len > 0 ? dir / len : TPoint3D{};
    double r = len;
    // A view of scale 0 has no screen length to limit.
    if (scale > 0 && std::nearbyint(len * scale) > limit) r = limit / double(scale);
    std::array<TPoint3D, 7> p;
    p[0] = tip;
    // The start offset: (v.z, v.x, v.y) without its part along v, scaled to
    // r, so that the arc keeps its radius in the plane normal to the arrow
    // for every direction (for (1, 1, 1) that vector is v itself). Axis
    // directions are perpendicular to it already.
    double wx = v.Z, wy = v.X, wz = v.Y;
    const double along = wx * v.X + wy * v.Y + wz * v.Z;
    wx -= along * v.X;
    wy -= along * v.Y;
    wz -= along * v.Z;
    double wl = std::sqrt(wx * wx + wy * wy + wz * wz);
    if (wl < 1e-6) {
        // Any perpendicular: v crossed with the axis it is least along.
        const double ax = std::fabs(v.X), ay = std::fabs(v.Y), az = std::fabs(v.Z);
        const TPoint3D e = ax <= ay && ax <= az ? TPoint3D{1, 0, 0}
                           : ay <= az           ? TPoint3D{0, 1, 0}
                                                : TPoint3D{0, 0, 1};
        wx = double(v.Y) * e.Z - double(v.Z) * e.Y;
        wy = double(v.Z) * e.X - double(v.X) * e.Z;
        wz = double(v.X) * e.Y - double(v.Y) * e.X;
        wl = std::sqrt(wx * wx + wy * wy + wz * wz);
    }
    const TPoint3D w =
        wl > 0 ? TPoint3D{float(wx / wl * r), float(wy / wl * r), float(wz / wl * r)} : TPoint3D{};
    p[1] = tip + ViewState::MatrixRotateWokolDowolnejOsi(v, w, 25);
    for (int k = 2; k < 7; ++k)
        p[k] = tip + ViewState::MatrixRotateWokolDowolnejOsi(v, p[k - 1] - tip, 15);
    return p;
}

void DrawArrowGlyph(GlyphContext& ctx, TPoint3R& Pnts, int kind, float d) {
    kind = GlyphKindOf(kind);
    const ModelStore& store = ctx.View.Store();
    const bool solid = store.DepthOrderRefresh != 0;
    const bool thin = store.Units.Model3D != 0 || solid;
    const GlyphStyle style = GlyphStyleOf(kind, ctx.Colours, thin, ctx.LimitLoadScale);
    const QRgb background = ctx.Colours[ColourSlot::Background];
    auto finish = [&] {
        SetCanvasBrush(ctx.Bitmap, background);
        SetCanvasPenWidth(ctx.Bitmap, 1);
    };
    if (!style.Draws || (kind == GlyphAxis && !ctx.AxisBox)) return finish();
    QPainter& p = kind == GlyphAxis ? *ctx.AxisBox : ctx.Bitmap;
    SetCanvasPenColour(p, style.Colour);
    if (style.PenWidth > 0) SetCanvasPenWidth(p, style.PenWidth);
    SetCanvasBrush(p, style.Colour);

    const TPoint3D tail = Pnts3D_Get(Pnts, PosTail), tip = Pnts3D_Get(Pnts, PosTip);

    if (kind == GlyphTemperature || kind == GlyphMass) {
        QPoint s1;
        if (ctx.View.XYZ(tail, s1)) {
            const int h = kind == GlyphMass ? 10 : 7;
            if (kind == GlyphMass)
                CanvasEllipse(p, s1.x() - h, s1.y() - h, s1.x() + h, s1.y() + h);
            else
                CanvasRectangle(p, s1.x() - h, s1.y() - h, s1.x() + h, s1.y() + h);
            KeepBox(ctx, QRect(s1.x() - h, s1.y() - h, 2 * h + 1, 2 * h + 1));
        }
        return finish();
    }

    if (IsMomentKind(kind)) {
        const std::array<TPoint3D, 7> arc = MomentArcPoints(tail, tip, store.Header.Scale, style.Limit);
        QPoint s[7];
        bool ok = true;
        for (int k = 0; k < 7; ++k) {
            Pnts3D_Add(Pnts, PosArc + k, arc[std::size_t(k)]);
            ok = ok && ctx.View.XYZ(arc[std::size_t(k)], s[k]);
        }
        if (ok) {
            CanvasPolyline(p, s);
            for (int k = 1; k < 7; ++k)
                KeepStroke(ctx, s[k - 1], s[k], StrokeHalf(p));
        }
        Pnts3D_Add(Pnts, PosTail, arc[5]);
        Pnts3D_Add(Pnts, PosTip, arc[6]);
        DrawArrowGlyph(ctx, Pnts, kind == GlyphSupportMoment ? GlyphSupportForce : GlyphForce, d);
        return finish();
    }

    // Head, turned onto the direction.
    const std::array<TPoint3D, 5> head = GlyphHead(tail, tip, d, kind);
    for (int k = 0; k < 5; ++k)
        Pnts3D_Add(Pnts, PosBase + k, head[std::size_t(k)]);

    QPoint s[8];
    bool ok = true;
    float eyeTail, eyeTip;
    const TPoint3D eye = store.Settings.EyeOffset;
    if (kind == GlyphAxis) {
        for (int k = PosTail; k <= PosBaseCentre; ++k)
            s[k] = AxisBoxPixel(Pnts3D_Get(Pnts, k), ctx.AxisBoxSize);
        eyeTail = float(Length(tail - eye));
        eyeTip = float(Length(tip - eye));
    } else {
        for (int k = PosTail; k <= PosBaseCentre; ++k)
            ok = ctx.View.XYZ(Pnts3D_Get(Pnts, k), s[k]) && ok;
        eyeTail = float(Length(ctx.View.MRotRec(tail) - eye));
        eyeTip = float(Length(ctx.View.MRotRec(tip) - eye));
    }
    Pnts3D_Add(Pnts, PosEye, {eyeTail, eyeTip, 0});

    if (kind == GlyphAxis) {
        if (!(eyeTip < eyeTail)) {
            HeadEdges(p, s);
            SetCanvasBrush(p, Grey);
            CanvasLine(p, s[PosTail], s[PosBaseCentre]);
            HeadBase(p, s);
        } else {
            SetCanvasBrush(p, background);
            HeadBase(p, s);
            CanvasLine(p, s[PosTail], s[PosBaseCentre]);
            HeadEdges(p, s);
        }
        return finish();
    }

    if (IsForceKind(kind)) {
        double m = std::hypot(double(s[PosTail].x()) - s[PosTip].x(), double(s[PosTail].y()) - s[PosTip].y());
        if (solid && ctx.Raster) {
            if (!ok) {
                const TPoint3D a = ctx.View.XYZ_Real(tail), b = ctx.View.XYZ_Real(tip);
                m = std::hypot(double(a.X) - b.X, double(a.Y) - b.Y);
            }
            const TPoint3D from = GlyphSegmentStart(tail, tip, m, style.Limit);
            DrawSegment3D(*ctx.Raster, from, tip, style.Colour, true);
            QPoint a, b;
            if (ctx.View.XYZ(from, a) && ctx.View.XYZ(tip, b)) KeepStroke(ctx, a, b, 2);
            return finish();
        }
        if (!ok) return finish();
        const QPoint start = GlyphShaftStart(s[PosTail], s[PosTip], style.Limit, kind);
        KeepStroke(ctx, start, s[PosBaseCentre], StrokeHalf(p));
        KeepBox(ctx, HeadBox(s));
        if (eyeTip > eyeTail) {
            HeadEdges(p, s);
            SetCanvasBrush(p, Grey);
            HeadBase(p, s);
            CanvasLine(p, start, s[PosBaseCentre]);
        } else {
            CanvasLine(p, start, s[PosBaseCentre]);
            SetCanvasBrush(p, background);
            HeadBase(p, s);
            HeadEdges(p, s);
        }
    }
    finish();
}

} // namespace kelta
