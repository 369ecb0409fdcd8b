/*
 * Paints the figures of the result picture into the off-screen bitmap. Thin lines, outlines, fills
 * and dots go straight to the bitmap, wide lines, cleared boxes and texts go through a QPainter on
 * the same image, and the value and shaded primitives are handed to the raster functions. The
 * canvas keeps references to the raster target and the painter, so both must outlive it.
 */
#include "view/result_canvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "view/canvas.h"
#include "view/glyphs.h"
#include "view/raster.h"
#include "view/scene_canvas.h"

namespace kelta {

// The size is set in pixels, so the legend does not grow or shrink with the resolution of the
// device.
QFont LegendFont(int pixelSize) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixelSize);
    f.setStyleStrategy(QFont::NoAntialias);
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

// Each row collects its crossings with the edges, sorts them and fills between pairs. The square
// (0,0), (4,0), (4,4), (0,4) fills columns 0 to 3 of rows 0 to 3. Fewer than three points fill
// nothing.
void FillConvexPolygon(OffscreenBitmap& bitmap, std::span<const QPoint> pts, QRgb colour, bool hatch) {
    const int n = int(pts.size());
    if (n < 3) return;
    const int w = bitmap.Width(), h = bitmap.Height();
    int ymin = pts[0].y(), ymax = pts[0].y();
    for (const QPoint& p : pts) {
        ymin = std::min(ymin, p.y());
        ymax = std::max(ymax, p.y());
    }
    // Rows are clipped here and columns at each span, so corners may lie outside the bitmap.
    ymin = std::max(ymin, 0);
    ymax = std::min(ymax, h - 1);
    if (ymin > ymax || w <= 0) return;
    // The stride is counted in pixels, which relies on four bytes for each of them.
    const qsizetype stride = bitmap.Image().bytesPerLine() / 4;
    QRgb* base = reinterpret_cast<QRgb*>(bitmap.Image().bits());
    // Even-odd crossings of the scan line through the pixel centres; a small
    // fixed array, so a fill allocates nothing.
    constexpr int MaxCrossings = 32;
    double xs[MaxCrossings];
    for (int y = ymin; y <= ymax; ++y) {
        const double yc = y + 0.5;
        int k = 0;
        for (int i = 0; i < n && k < MaxCrossings; ++i) {
            const QPoint& a = pts[size_t(i)];
            const QPoint& b = pts[size_t((i + 1) % n)];
            // An edge counts when exactly one end is at or above the row. This skips horizontal
            // edges, so the division below never meets a zero height, and a corner where the
            // outline passes on downwards is counted once.
            if ((a.y() + 0.5 <= yc) == (b.y() + 0.5 <= yc)) continue;
            // Pixel centres of the corners are at +0.5 as well.
            const double t = (yc - (a.y() + 0.5)) / double(b.y() - a.y());
            xs[k++] = a.x() + t * (b.x() - a.x());
        }
        std::sort(xs, xs + k);
        QRgb* row = base + y * stride;
        for (int j = 0; j + 1 < k; j += 2) {
            // The small tolerance absorbs rounding: a crossing at 7.0000000001 still starts at
            // pixel 7, not 8. The span ends one pixel before its right crossing, so two polygons
            // with a common side do not both paint it.
            int x0 = int(std::ceil(xs[j] - 1e-9));
            int x1 = int(std::ceil(xs[j + 1] - 1e-9)) - 1;
            x0 = std::max(x0, 0);
            x1 = std::min(x1, w - 1);
            if (hatch) {
                for (int x = x0; x <= x1; ++x)
                    if (HatchPixel(x, y)) row[x] = colour;
            } else {
                for (int x = x0; x <= x1; ++x)
                    row[x] = colour;
            }
        }
    }
}

// A box with no entries to meet is free. Unlike SceneCanvas::LabelFree, an equal box with the same
// text still blocks.
bool ResultCanvas::BoxFree(const QRect& box) const {
    const std::vector<LabelBox>& taken = TakenBoxes();
    return std::none_of(taken.begin(), taken.end(),
                        [&box](const LabelBox& t) { return t.Meets(box); });
}

BitmapResultCanvas::BitmapResultCanvas(RasterTarget& raster, QPainter& painter, const QFont& labelFont,
                                       GlyphContext* glyphs)
    : raster_(raster), painter_(painter), glyphs_(glyphs) {
    // The order must follow TextFont, because Font uses the enumerator as the index: Legend10 is 2
    // and finds the 10 pixel font.
    fonts_[0] = labelFont;
    fonts_[1] = LegendFont(15);
    fonts_[2] = LegendFont(10);
    fonts_[3] = LegendFont(11);
    fonts_[4] = LegendFont(8);
    painter_.setRenderHint(QPainter::Antialiasing, false);
}

const QFont& BitmapResultCanvas::Font(TextFont f) const {
    return fonts_[int(f)];
}

int BitmapResultCanvas::Width() const {
    return raster_.Bitmap.Width();
}

int BitmapResultCanvas::Height() const {
    return raster_.Bitmap.Height();
}

void BitmapResultCanvas::ClearDepth() {
    raster_.Buffer.StressBufClear(raster_.Bitmap.Width(), raster_.Bitmap.Height());
}

void BitmapResultCanvas::Line(QPoint a, QPoint b, QRgb colour, int width) {
    if (width <= 1) {
        raster_.Bitmap.Line(a, b, colour);
        return;
    }
    SetCanvasPen(painter_, colour, width);
    painter_.drawLine(a, b);
    // The painter is left with a one pixel pen in this colour, not with the pen it had before.
    SetCanvasPen(painter_, colour, 1);
}

// The fill comes first so that the outline lies over its border. The modulo joins the last point
// to the first.
void BitmapResultCanvas::Polygon(std::span<const QPoint> pts, QRgb pen, FillStyle fill, QRgb brush) {
    if (pts.empty()) return;
    if (fill != FillStyle::None) FillConvexPolygon(raster_.Bitmap, pts, brush, fill == FillStyle::Hatch);
    const size_t n = pts.size();
    for (size_t i = 0; i < n; ++i)
        raster_.Bitmap.Line(pts[i], pts[(i + 1) % n], pen);
}

void BitmapResultCanvas::Polyline(std::span<const QPoint> pts, QRgb colour) {
    for (size_t i = 1; i < pts.size(); ++i)
        raster_.Bitmap.Line(pts[i - 1], pts[i], colour);
}

void BitmapResultCanvas::ClearBox(const QRect& box, QRgb colour) {
    painter_.fillRect(box, QColor::fromRgb(colour));
}

void BitmapResultCanvas::Dot(QPoint centre, int radius, QRgb colour) {
    FilledDot(raster_.Bitmap, centre.x(), centre.y(), radius, colour);
}

// The painter places text by its baseline, so the ascent is added to turn the top edge y into one.
// The font and pen stay set afterwards, while the background mode goes back to transparent for
// later texts.
void BitmapResultCanvas::Text(int x, int y, const QString& s, TextFont font, QRgb colour,
                              std::optional<QRgb> background) {
    if (s.isEmpty()) return;
    QPainter& p = painter_;
    const QFont& f = Font(font);
    p.setFont(f);
    p.setPen(QColor::fromRgb(colour));
    if (background) {
        p.setBackgroundMode(Qt::OpaqueMode);
        p.setBackground(QColor::fromRgb(*background));
    }
    p.drawText(x, y + QFontMetrics(f, p.device()).ascent(), s);
    p.setBackgroundMode(Qt::TransparentMode);
}

// Measured with the font and device that Text uses, so a box reserved from this size matches the
// written text.
QSize BitmapResultCanvas::TextSize(const QString& s, TextFont font) const {
    const QFontMetrics fm(Font(font), painter_.device());
    return {fm.horizontalAdvance(s), fm.height()};
}

// The limits are passed on with vmin ahead of vmax, the reverse of this method's own order;
// ValueFace does the same.
void BitmapResultCanvas::ValueLine(QPointF a, QPointF b, double vA, double vB, int mode, double vmax,
                                   double vmin) {
    DrawDepthTestedLine(raster_, a, b, vA, vB, mode, vmin, vmax);
}

void BitmapResultCanvas::ValueFace(int count, std::span<const TPoint2D> screen, std::span<const TPoint3D> model,
                                   int elementTimes10, int mode, double vmax, double vmin,
                                   std::span<const float> values, std::span<const float> depths) {
    FillPolygonWithDepth(raster_, count, screen, model, elementTimes10, mode, vmin, vmax, values, depths);
}

void BitmapResultCanvas::ShadedQuad(int element, std::span<const TPoint3D> corners, int shade, bool forward) {
    DrawShadedQuad(raster_, element, corners, shade, forward);
}

void BitmapResultCanvas::ArrowGlyph(TPoint3R& pts, int kind, float size) {
    if (glyphs_) DrawArrowGlyph(*glyphs_, pts, kind, size);
}

// The test is needed because calling an empty std::function throws.
void BitmapResultCanvas::MeshOutline(int element) {
    if (MeshOutlineHook) MeshOutlineHook(element);
}

} // namespace kelta
