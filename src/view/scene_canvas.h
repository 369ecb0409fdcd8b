#pragma once
// What the mesh drawing, the labels and the load and support symbols draw on:
// the off-screen bitmap with a painter on it, the view, the colours and the
// label font. Also the small helpers they share: text written on a box of the
// background colour, filled dots and numbers stamped straight into the
// bitmap, and the displayed position of mesh nodes and element corners.
//
// The drawing reads the model store and never writes it.

#include <QFont>
#include <QImage>
#include <QPointF>
#include <QPainter>
#include <QRect>
#include <QString>
#include <array>
#include <optional>
#include <vector>

#include "core/drawing_colours.h"
#include "core/point3d.h"
#include "view/label_box.h"

namespace kelta {

class ModelStore;
class ViewState;
class OffscreenBitmap;
class ModelDrawingHost;
struct MeshRecord;
struct RasterTarget;

// The bitmap's resolution: 96 dots per inch, so that a point size gives the
// same pixel size on every machine.
constexpr int BitmapDotsPerMeter = 3780;

// The label font (FontDialog1's font) as the bitmap draws it: no
// antialiasing, and full hinting so that digits have whole-pixel advances.
QFont LabelFontOf(const FontSetting& setting);

// A text written on the canvas, as a test or a caller may collect them.
struct WrittenText {
    int X = 0, Y = 0;
    QString Text;
    QRgb Colour = 0;
    bool operator==(const WrittenText&) const = default;
};

// A label waiting for the figures of its picture: where it wants to stand
// and what it says.
struct HeldLabel {
    QPoint At;              // its top-left corner as LabelNear takes it
    bool Beyond = false;    // placed beyond From along Away first
    QPoint From;
    QPointF Away;
    QString Text, Exponent;
    QPoint ExponentAt;
    QRgb Colour = 0;
};

struct SceneCanvas {
    SceneCanvas(const ViewState& view, const DrawingColours& colours, OffscreenBitmap& bitmap,
                QPainter& painter, const QFont& labelFont);

    const ViewState& View;
    const ModelStore& Store;
    const DrawingColours& Colours;
    OffscreenBitmap& Bitmap;
    QPainter& Painter; // on Bitmap.Image()
    // Depth-tested drawing (support patches and arrows of the solid view).
    RasterTarget* Raster = nullptr;
    // The points of line objects for drawing (arcs subdivided).
    ModelDrawingHost* Lines = nullptr;
    // When set, every text written is also recorded here.
    std::vector<WrittenText>* Written = nullptr;

    QRgb Colour(ColourSlot s) const { return Colours[s]; }
    const QFont& LabelFont() const { return labelFont_; }
    // h: the absolute height of the label font in pixels of the bitmap.
    int LabelHeight() const { return pixelSize_; }
    int TextHeight() const { return height_; }
    int TextWidth(const QString& s) const;

    // TextOut: the text with its top-left corner at (x, y) in the colour, on
    // a box of the background colour; in the given font when one is given.
    void Text(int x, int y, const QString& s, QRgb colour, const QFont* font = nullptr);
    // A label: written as Text unless its box would cover a label already
    // written or a place kept free (a toolbar over the drawing area); false
    // when it is left out.
    bool Label(int x, int y, const QString& s, QRgb colour, const QFont* font = nullptr);
    // A value that must be read: written at (x, y) when its box is free,
    // else on the nearest free row below it, else above it (rows of the
    // text's height, within the bitmap), so that crowded loads keep every
    // value, each clear of the others and of the figures drawn. An exponent
    // is written beside it, exponentAt from the text's top-left corner, and
    // its box is kept with the text's. While labels are held (a repaint
    // under way) the label is placed and written when the repaint writes
    // them, after every figure of the picture is drawn.
    void LabelNear(int x, int y, const QString& s, QRgb colour, const QString& exponent = {},
                   QPoint exponentAt = {});
    // The value of an arrow or a symbol's stroke that ends at `from`: put
    // beyond it along `away` (the direction from the figure to its end), so
    // that no part of the text lies on the figure it names, then as
    // LabelNear from there when that place is taken.
    void LabelBeyond(QPoint from, QPointF away, const QString& s, QRgb colour, const QString& exponent = {},
                     QPoint exponentAt = {});
    // The box is free of labels and kept places (the same label written
    // again at its place finds it free); a written label keeps its box.
    bool LabelFree(const QRect& box, const QString& text = {}) const;
    void KeepLabel(const QRect& box, const QString& text = {}) { Boxes().push_back({box, text}); }
    // A figure drawn that labels keep clear of: a box, or a stroke from a to
    // b of the given half width.
    void KeepFigure(const QRect& box) { Boxes().push_back({box, QString()}); }
    void KeepStroke(QPoint a, QPoint b, int half) { Boxes().push_back(LabelBox::StrokeOf(a, b, half)); }
    // The list the figures go to, for the glyphs drawn on this canvas.
    std::vector<LabelBox>* FigureBoxes() { return &Boxes(); }
    // The boxes labels keep clear of: those written, and the places of the
    // drawing area the host keeps free. A host that draws one picture with
    // several canvases hands them all its own list; else the canvas keeps
    // one of its own.
    std::vector<LabelBox>* LabelBoxes = nullptr;
    // Labels held until every figure of the picture is drawn; none: each is
    // written at once.
    std::vector<HeldLabel>* HeldLabels = nullptr;
    // Places and writes the labels held, in the order they came.
    void WriteHeldLabels(std::vector<HeldLabel>& held);
    // A line of the pen's colour and width on the painter.
    void Line(QPoint a, QPoint b);

  private:
    void Place(const HeldLabel& l);
    // Fills in the label's text and colour, then holds it for the end of the
    // picture when labels are held, or places it at once.
    void HoldOrPlace(HeldLabel l, const QString& s, QRgb colour, const QString& exponent, QPoint exponentAt);
    bool WriteAt(QPoint at, const QRect& shape, const HeldLabel& l, bool inBitmap);
    std::vector<LabelBox>& Boxes() { return LabelBoxes ? *LabelBoxes : ownBoxes_; }
    const std::vector<LabelBox>& Boxes() const { return LabelBoxes ? *LabelBoxes : ownBoxes_; }
    std::vector<LabelBox> ownBoxes_;
    QFont labelFont_;
    int pixelSize_ = 0;
    int ascent_ = 0;
    int height_ = 0;
};

// True when the two sets meet (an item is visible when its group set meets
// the visible groups).
bool Meets(const uint8_t* a, const uint8_t* b);

// The filled dot of the pen and brush of one colour in the box from
// (x - half, y - half) to (x + half, y + half), right and bottom edges
// excluded, written straight into the bitmap: the same pixels as the painter's
// ellipse in that box.
void FilledDot(OffscreenBitmap& bitmap, int x, int y, int half, QRgb colour);

// The decimal numbers of the label font stamped from ten cached digit images,
// each on its box of the background colour: pixel for pixel what TextOut
// writes, many times faster.
class DigitStamps {
  public:
    DigitStamps(const QFont& font, QRgb colour, QRgb background);
    // Writes n >= 0 with its top-left corner at (x, y).
    void Draw(OffscreenBitmap& bitmap, int x, int y, int n) const;
    int DigitWidth() const { return width_; }
    int Height() const { return height_; }
    // False when the font's digits differ in advance: TextOut must write them.
    bool Usable() const { return usable_; }

  private:
    QImage digits_;
    int width_ = 0;
    int height_ = 0;
    bool usable_ = false;
};

// The displayed position of node i: its coordinates plus the deformation
// scale times its translations.
TPoint3D NodePosition(const ModelStore& store, int i);
// The displayed position of corner j (1-based) of an element: as the node's,
// or with the element's own point displacements of point j when "Przemieszczenia
// elementowe" is checked. A node number outside the mesh gives (0, 0, 0).
TPoint3D CornerPosition(const ModelStore& store, const MeshRecord& element, int j, bool elementDisplacements);

} // namespace kelta
