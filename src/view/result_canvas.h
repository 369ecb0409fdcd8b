#pragma once
// What the result picture draws with. The results library decides every
// figure (which line, polygon, dot and text, where and in which colour) and
// hands it to this small interface; the bitmap canvas below paints it into
// the off-screen bitmap and its depth buffer, and tests record the calls.

#include <QFont>
#include <QPoint>
#include <QPointF>
#include <QRgb>
#include <QSize>
#include <QString>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "core/point3d.h"
#include "view/label_box.h"

class QPainter;

namespace kelta {

class OffscreenBitmap;
class DepthBuffer;
struct RasterTarget;
struct GlyphContext;
using TPoint3R = GrowablePointList<TPoint3D>;

// How a polygon is filled: not at all (an outline), in one colour, or with
// the cross-hatch of the diagrams (a fixed pixel pattern of crossing
// diagonals over the unchanged background).
enum class FillStyle { None, Solid, Hatch };

// The fonts of the picture: the model window's label font, and the legend's
// sans-serif font at 15, 10, 11 and 8 pixels.
enum class TextFont { Label, Legend15, Legend10, Legend11, Legend8 };

class ResultCanvas {
  public:
    virtual ~ResultCanvas() = default;

    virtual int Width() const = 0;
    virtual int Height() const = 0;

    // Every level to -1 and every depth to "empty", before each scheme.
    virtual void ClearDepth() = 0;

    // A straight line of the given width, both ends included.
    virtual void Line(QPoint a, QPoint b, QRgb colour, int width = 1) = 0;
    // A closed polygon outlined in pen and filled as asked.
    virtual void Polygon(std::span<const QPoint> pts, QRgb pen, FillStyle fill, QRgb brush) = 0;
    // An open polyline through the points.
    virtual void Polyline(std::span<const QPoint> pts, QRgb colour) = 0;
    // The box, both edges included, filled in one colour: whatever lay there
    // is gone.
    virtual void ClearBox(const QRect& box, QRgb colour) = 0;
    // A filled dot in the box from (x - r, y - r) to (x + r, y + r), right
    // and bottom edges excluded.
    virtual void Dot(QPoint centre, int radius, QRgb colour) = 0;
    // A text with its top-left corner at (x, y), on a box of the background
    // colour when one is given, else over the picture.
    virtual void Text(int x, int y, const QString& s, TextFont font, QRgb colour,
                      std::optional<QRgb> background) = 0;
    virtual QSize TextSize(const QString& s, TextFont font) const = 0;

    // The value primitives of the depth buffer (maximum before minimum, as
    // the primitives take it).
    virtual void ValueLine(QPointF a, QPointF b, double vA, double vB, int mode, double vmax, double vmin) = 0;
    // depths: the corners' eye distances when the caller has them, else empty.
    virtual void ValueFace(int count, std::span<const TPoint2D> screen, std::span<const TPoint3D> model,
                           int elementTimes10, int mode, double vmax, double vmin, std::span<const float> values,
                           std::span<const float> depths = {}) = 0;
    virtual void ShadedQuad(int element, std::span<const TPoint3D> corners, int shade, bool forward) = 0;
    // An arrow glyph from point 1 to point 2 of the list (1-based).
    virtual void ArrowGlyph(TPoint3R& pts, int kind, float size) = 0;
    // The mesh outline of one element, as the mesh drawing draws it.
    virtual void MeshOutline(int element) = 0;

    // The boxes every label of the picture keeps clear of, and joins once
    // written: values, loads, supports, marks, the legend and the places kept
    // free. One list for the whole picture, so that no label covers
    // another's; a host that writes labels with other canvases too hands
    // them all its own list, else the canvas keeps one of its own.
    std::vector<LabelBox>* LabelBoxes = nullptr;
    std::vector<LabelBox>& TakenBoxes() { return LabelBoxes ? *LabelBoxes : ownBoxes_; }
    const std::vector<LabelBox>& TakenBoxes() const { return LabelBoxes ? *LabelBoxes : ownBoxes_; }
    bool BoxFree(const QRect& box) const;
    void Take(const QRect& box, const QString& text = {}) { TakenBoxes().push_back({box, text}); }

  private:
    std::vector<LabelBox> ownBoxes_;
};

// The canvas on the off-screen bitmap and its depth buffer.
class BitmapResultCanvas : public ResultCanvas {
  public:
    // painter: on raster.Bitmap.Image(); labelFont: the model window's label
    // font. The glyph context may be null (no arrows drawn).
    BitmapResultCanvas(RasterTarget& raster, QPainter& painter, const QFont& labelFont,
                       GlyphContext* glyphs = nullptr);

    // RysujSiatke of one element; none by default.
    std::function<void(int element)> MeshOutlineHook;

    int Width() const override;
    int Height() const override;
    void ClearDepth() override;
    void Line(QPoint a, QPoint b, QRgb colour, int width = 1) override;
    void Polygon(std::span<const QPoint> pts, QRgb pen, FillStyle fill, QRgb brush) override;
    void Polyline(std::span<const QPoint> pts, QRgb colour) override;
    void ClearBox(const QRect& box, QRgb colour) override;
    void Dot(QPoint centre, int radius, QRgb colour) override;
    void Text(int x, int y, const QString& s, TextFont font, QRgb colour, std::optional<QRgb> background) override;
    QSize TextSize(const QString& s, TextFont font) const override;
    void ValueLine(QPointF a, QPointF b, double vA, double vB, int mode, double vmax, double vmin) override;
    void ValueFace(int count, std::span<const TPoint2D> screen, std::span<const TPoint3D> model,
                   int elementTimes10, int mode, double vmax, double vmin, std::span<const float> values,
                   std::span<const float> depths = {}) override;
    void ShadedQuad(int element, std::span<const TPoint3D> corners, int shade, bool forward) override;
    void ArrowGlyph(TPoint3R& pts, int kind, float size) override;
    void MeshOutline(int element) override;

    const QFont& Font(TextFont f) const;

  private:
    RasterTarget& raster_;
    QPainter& painter_;
    GlyphContext* glyphs_;
    QFont fonts_[5];
};

// The legend's font at a pixel size: DejaVu Sans without antialiasing.
QFont LegendFont(int pixelSize);

// Scan-line fill of a convex polygon (a triangle or a quadrilateral) in one
// colour, or in the cross-hatch pattern, straight into the bitmap: the
// pixels whose centres lie inside, with the left and top edges included.
void FillConvexPolygon(OffscreenBitmap& bitmap, std::span<const QPoint> pts, QRgb colour, bool hatch);

// Whether the cross-hatch sets pixel (x, y): two families of diagonals, four
// pixels apart.
inline bool HatchPixel(int x, int y) {
    return ((x + y) & 3) == 0 || ((x - y) & 3) == 0;
}

} // namespace kelta
