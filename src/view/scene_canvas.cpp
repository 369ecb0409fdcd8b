/*
 * Writes the labels, dots and digit stamps of the scene and finds each label a place clear of
 * those before it. LabelNear and LabelBeyond put a label in the held list or place it at once;
 * Place tries positions in a fixed order, and WriteAt tests one, writes the text and records its
 * box. A label that comes earlier therefore has the wider choice. Dots and digits bypass the
 * painter and set pixels directly, and the functions at the end give node and corner positions
 * with scaled displacements added.
 */
#include "view/scene_canvas.h"

#include <QFontMetrics>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/model_store.h"
#include "view/canvas.h"
#include "view/drawing_colours.h"
#include "view/raster.h"
#include "view/view_state.h"

namespace kelta {

namespace {

// At least one pixel each way, since a QImage of zero size is null and cannot be painted on. The
// resolution is set because fonts sized in points are measured by it. The pixels start undefined,
// so an image must be filled before it is read.
QImage SizedImage(int w, int h) {
    QImage img(std::max(w, 1), std::max(h, 1), QImage::Format_RGB32);
    img.setDotsPerMeterX(BitmapDotsPerMeter);
    img.setDotsPerMeterY(BitmapDotsPerMeter);
    return img;
}

// The pixels the painter's filled ellipse covers in a box of half-size h,
// relative to its centre; made once per size by painting it.
const std::vector<QPoint>& DotMask(int half) {
    constexpr int MaxHalf = 16;
    static std::array<std::vector<QPoint>, MaxHalf + 1> masks;
    static std::array<bool, MaxHalf + 1> made{};
    // The clamp keeps the index inside the tables; a larger half-size gets the mask of 16.
    half = std::clamp(half, 0, MaxHalf);
    if (!made[size_t(half)]) {
        // Leaves two spare pixels around the ellipse: half 3 gives an image 10 wide with its
        // centre at 5 and the ellipse's box from 2 to 8. The same offset is taken off again when
        // the points are stored.
        const int size = 2 * half + 4;
        QImage img = SizedImage(size, size);
        img.fill(Qt::white);
        {
            // The inner block ends the painter before the pixels are read.
            QPainter p(&img);
            p.setRenderHint(QPainter::Antialiasing, false);
            SetCanvasPen(p, qRgb(0, 0, 0), 1);
            SetCanvasBrush(p, qRgb(0, 0, 0));
            const int c = half + 2;
            CanvasEllipse(p, c - half, c - half, c + half, c + half);
        }
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                if (img.pixel(x, y) != qRgb(255, 255, 255))
                    masks[size_t(half)].push_back({x - half - 2, y - half - 2});
        made[size_t(half)] = true;
    }
    return masks[size_t(half)];
}

} // namespace

QFont LabelFontOf(const FontSetting& setting) {
    QFont f = FontOf(setting);
    f.setStyleStrategy(QFont::NoAntialias);
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

SceneCanvas::SceneCanvas(const ViewState& view, const DrawingColours& colours, OffscreenBitmap& bitmap,
                         QPainter& painter, const QFont& labelFont)
    : View(view), Store(view.Store()), Colours(colours), Bitmap(bitmap), Painter(painter),
      labelFont_(labelFont) {
    Painter.setRenderHint(QPainter::Antialiasing, false);
    Painter.setFont(labelFont_);
    const QFontMetrics fm(labelFont_, Painter.device());
    ascent_ = fm.ascent();
    height_ = fm.height();
    // QFontInfo reports the font really chosen, whose size can differ from the one asked for.
    pixelSize_ = QFontInfo(Painter.font()).pixelSize();
}

int SceneCanvas::TextWidth(const QString& s) const {
    return QFontMetrics(labelFont_, Painter.device()).horizontalAdvance(s);
}

// Without a font of its own the text uses the painter's current one, which the constructor set to
// the label font. The cached ascent belongs to that font, so whoever changes the painter's font
// must put it back. Pen and font are restored here for the same reason.
void SceneCanvas::Text(int x, int y, const QString& s, QRgb colour, const QFont* font) {
    if (s.isEmpty()) return;
    // The record holds the top-left corner as passed in, not the baseline.
    if (Written) Written->push_back({x, y, s, colour});
    QPainter& p = Painter;
    const QPen pen = p.pen();
    const QFont old = p.font();
    if (font) p.setFont(*font);
    p.setPen(QColor::fromRgb(colour));
    p.setBackgroundMode(Qt::OpaqueMode);
    p.setBackground(QColor::fromRgb(Colour(ColourSlot::Background)));
    const int ascent = font ? QFontMetrics(*font, p.device()).ascent() : ascent_;
    p.drawText(x, y + ascent, s);
    p.setBackgroundMode(Qt::TransparentMode);
    p.setPen(pen);
    if (font) p.setFont(old);
}

// Box encloses the widened stroke and serves as a quick test; the ends and the half width are kept
// so that Meets can test the stroke itself.
LabelBox LabelBox::StrokeOf(QPoint a, QPoint b, int half) {
    LabelBox l;
    l.Box = QRect(a, b).normalized().adjusted(-half, -half, half, half);
    l.Stroke = true;
    l.A = a;
    l.B = b;
    l.Half = half;
    return l;
}

// A diagonal stroke leaves most of its box free. From (0,0) to (10,10) with Half 0, against a box
// over columns 8 to 9 and rows 0 to 1, the columns leave t from 0.8 to 0.9 but the rows end at
// 0.1, so they do not meet.
bool LabelBox::Meets(const QRect& r) const {
    if (!Box.intersects(r)) return false;
    if (!Stroke) return true;
    // The stroke clipped to the box widened by its half width (Liang and
    // Barsky): it meets the box when a part of it is left.
    const double xmin = r.left() - Half, xmax = r.right() + Half;
    const double ymin = r.top() - Half, ymax = r.bottom() + Half;
    const double x0 = A.x(), y0 = A.y(), dx = B.x() - x0, dy = B.y() - y0;
    double t0 = 0, t1 = 1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 - xmin, xmax - x0, y0 - ymin, ymax - y0};
    for (int k = 0; k < 4; ++k) {
        // The stroke runs parallel to this side, so there is nothing to divide by: it lies wholly
        // within the side or wholly outside. A stroke of zero length passes here four times and is
        // tested as a point.
        if (p[k] == 0) {
            if (q[k] < 0) return false;
            continue;
        }
        const double t = q[k] / p[k];
        // A negative p means the stroke enters across this side and raises the start; a positive
        // one means it leaves and lowers the end.
        if (p[k] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    return true;
}

// The same text in exactly the same box does not block, so a label can be written again in its
// place. Boxes recorded without a text block every label that meets them.
bool SceneCanvas::LabelFree(const QRect& box, const QString& text) const {
    for (const LabelBox& b : Boxes())
        if (b.Meets(box) && !(b.Box == box && b.Text == text && !text.isEmpty())) return false;
    return true;
}

// Tries this one place only, and writes at once even while other labels are being held. The result
// tells whether the text was written; an empty text counts as not written.
bool SceneCanvas::Label(int x, int y, const QString& s, QRgb colour, const QFont* font) {
    if (s.isEmpty()) return false;
    const QFontMetrics m =
        font ? QFontMetrics(*font, Painter.device()) : QFontMetrics(labelFont_, Painter.device());
    const QRect box(x, y, m.horizontalAdvance(s), m.height());
    if (!LabelFree(box, s)) return false;
    Text(x, y, s, colour, font);
    KeepLabel(box, s);
    return true;
}

void SceneCanvas::LabelNear(int x, int y, const QString& s, QRgb colour, const QString& exponent,
                            QPoint exponentAt) {
    if (s.isEmpty()) return;
    HeldLabel l;
    l.At = {x, y};
    HoldOrPlace(std::move(l), s, colour, exponent, exponentAt);
}

// Only the direction of away matters, as Place divides by its length. With a zero length the label
// is treated like one near the point from.
void SceneCanvas::LabelBeyond(QPoint from, QPointF away, const QString& s, QRgb colour, const QString& exponent,
                              QPoint exponentAt) {
    if (s.isEmpty()) return;
    HeldLabel l;
    l.At = from;
    l.Beyond = true;
    l.From = from;
    l.Away = away;
    HoldOrPlace(std::move(l), s, colour, exponent, exponentAt);
}

// A held label is neither measured nor tested yet, so it will keep clear of boxes recorded up to
// the time it is written.
void SceneCanvas::HoldOrPlace(HeldLabel l, const QString& s, QRgb colour, const QString& exponent,
                              QPoint exponentAt) {
    l.Text = s;
    l.Exponent = exponent;
    l.ExponentAt = exponentAt;
    l.Colour = colour;
    if (HeldLabels)
        HeldLabels->push_back(std::move(l));
    else
        Place(l);
}

// The list is emptied before anything is written, so a second call does not write the same labels
// again. List order decides who chooses first.
void SceneCanvas::WriteHeldLabels(std::vector<HeldLabel>& held) {
    std::vector<HeldLabel> labels;
    labels.swap(held);
    for (const HeldLabel& l : labels)
        Place(l);
}

// The text and its exponent are tested and recorded as one box, so they are written together or
// not at all. On false nothing has been drawn and the caller may try elsewhere. With inBitmap
// unset a label may hang over the edge.
bool SceneCanvas::WriteAt(QPoint at, const QRect& shape, const HeldLabel& l, bool inBitmap) {
    const QRect box = shape.translated(at);
    const QRect bitmap =
        Painter.device() ? QRect(0, 0, Painter.device()->width(), Painter.device()->height()) : QRect();
    if (inBitmap && !bitmap.contains(box)) return false;
    if (!LabelFree(box, l.Text)) return false;
    Text(at.x(), at.y(), l.Text, l.Colour);
    if (!l.Exponent.isEmpty()) Text(at.x() + l.ExponentAt.x(), at.y() + l.ExponentAt.y(), l.Exponent, l.Colour);
    KeepLabel(box, l.Text);
    return true;
}

// Tries places beyond or beside the figure's end first, if asked, then rows below and above. The
// first free place ends the search; when none is free the label is left out of the picture.
void SceneCanvas::Place(const HeldLabel& l) {
    const QFontMetrics m(labelFont_, Painter.device());
    const QRect text(0, 0, m.horizontalAdvance(l.Text), m.height());
    // An exponent set higher than the text gives the shape a negative top, which is why its left
    // and top are taken into account below.
    const QRect shape =
        l.Exponent.isEmpty() ? text : text.united(QRect(l.ExponentAt, QSize(m.horizontalAdvance(l.Exponent), m.height())));
    const QRect bitmap =
        Painter.device() ? QRect(0, 0, Painter.device()->width(), Painter.device()->height()) : QRect();
    int x = l.At.x(), y = l.At.y();
    const double len = std::hypot(l.Away.x(), l.Away.y());
    if (l.Beyond && len > 0) {
        // The box is set beyond the figure's end: its centre on the line of
        // `away` far enough that the box's nearest side stands gap pixels
        // past the end, then further out while that place is taken.
        // Where the drawing ends before that, the box stands beside the end
        // instead, on either side of the figure's way.
        const double ax = l.Away.x() / len, ay = l.Away.y() / len;
        // Outwards first, then the two perpendiculars. A figure pointing right, (1,0), tries right
        // of its end, then below it, then above it.
        const double ways[3][2] = {{ax, ay}, {-ay, ax}, {ay, -ax}};
        constexpr int Gap = 3;
        constexpr int Steps = 6;
        QPoint first;
        for (int w = 0; w < 3; ++w) {
            const double ux = ways[w][0], uy = ways[w][1];
            // Half the box's extent along the direction: a box 40 wide and 12 high needs 20 to the
            // right but 6 downwards.
            const double half = std::fabs(ux) * shape.width() / 2.0 + std::fabs(uy) * shape.height() / 2.0;
            for (int k = 0; k <= Steps; ++k) {
                // Each step moves out by half a text height. With that 40 by 12 box, a text height
                // of 12 and a way to the right, the centre goes from 23 to 59 pixels past the end.
                const double d = Gap + half + k * (text.height() / 2.0);
                const QPoint at(int(std::lround(l.From.x() + ux * d - shape.width() / 2.0 - shape.left())),
                                int(std::lround(l.From.y() + uy * d - shape.height() / 2.0 - shape.top())));
                // The nearest outward place is remembered as the start for the rows if none of
                // these fits.
                if (w == 0 && k == 0) first = at;
                if (WriteAt(at, shape, l, true)) return;
            }
        }
        x = first.x();
        y = first.y();
        // The rows below stay on the drawing.
        if (!bitmap.isEmpty() && shape.width() <= bitmap.width() && shape.height() <= bitmap.height()) {
            // The size test above keeps the lower bound from exceeding the upper one, which
            // std::clamp requires.
            x = std::clamp(x, bitmap.left() - shape.left(), bitmap.right() - shape.right());
            y = std::clamp(y, bitmap.top() - shape.top(), bitmap.bottom() - shape.bottom());
        }
    }
    // A label that starts on the drawing but would run past its side is
    // moved in, so that it shows whole.
    if (bitmap.contains(QPoint(x, y)) && shape.width() <= bitmap.width())
        x = std::clamp(x, bitmap.left() - shape.left(), bitmap.right() - shape.right());
    // Rows tried: the label's own, then down to MaxRows rows below it, then
    // up as far; a row moved off the bitmap is no place for it.
    constexpr int MaxRows = 8;
    for (int k = 0; k <= 2 * MaxRows; ++k) {
        // k from 1 to 8 gives the rows below, 9 gives row -1 and 16 gives row -8.
        const int row = k == 0 ? 0 : k <= MaxRows ? k : MaxRows - k;
        // Row 0 need not lie inside the bitmap, so a label whose own place is partly off the
        // drawing is still written there.
        if (WriteAt(QPoint(x, y + row * text.height()), shape, l, row != 0)) return;
    }
}

void SceneCanvas::Line(QPoint a, QPoint b) {
    Painter.drawLine(a, b);
}

// Tells whether two 32-byte masks have a set bit in common: 5 and 4 share one, 5 and 2 do not.
// Both pointers need 32 readable bytes; memcpy lets them start at any alignment.
bool Meets(const uint8_t* a, const uint8_t* b) {
    uint64_t acc = 0;
    for (int k = 0; k < 32; k += 8) {
        uint64_t x, y;
        std::memcpy(&x, a + k, 8);
        std::memcpy(&y, b + k, 8);
        acc |= x & y;
    }
    return acc != 0;
}

void FilledDot(OffscreenBitmap& bitmap, int x, int y, int half, QRgb colour) {
    const int w = bitmap.Width(), h = bitmap.Height();
    // A dot wholly outside is dropped before its mask is fetched; one across the edge is clipped
    // pixel by pixel below.
    if (x + half < 0 || y + half < 0 || x - half >= w || y - half >= h) return;
    const qsizetype stride = bitmap.Image().bytesPerLine() / 4;
    QRgb* base = reinterpret_cast<QRgb*>(bitmap.Image().bits());
    for (const QPoint& d : DotMask(half)) {
        const int xx = x + d.x(), yy = y + d.y();
        if (xx >= 0 && yy >= 0 && xx < w && yy < h) base[yy * stride + xx] = colour;
    }
}

// Paints the ten digits once into a strip, from which Draw copies them. The strip exists only when
// usable_ is true, so Draw depends on that.
DigitStamps::DigitStamps(const QFont& font, QRgb colour, QRgb background) {
    QImage probe = SizedImage(1, 1);
    const QFontMetrics fm(font, &probe);
    width_ = fm.horizontalAdvance(QLatin1Char('0'));
    height_ = fm.height();
    usable_ = width_ > 0 && height_ > 0;
    // All digits must be as wide as the 0, because Draw finds digit d at d * width_ and advances
    // by the same width.
    for (char c = '1'; c <= '9' && usable_; ++c)
        usable_ = fm.horizontalAdvance(QLatin1Char(c)) == width_;
    if (!usable_) return;
    digits_ = SizedImage(10 * width_, height_);
    digits_.fill(background);
    QPainter p(&digits_);
    p.setFont(font);
    p.setPen(QColor::fromRgb(colour));
    p.setBackgroundMode(Qt::OpaqueMode);
    p.setBackground(QColor::fromRgb(background));
    for (int d = 0; d < 10; ++d)
        p.drawText(d * width_, fm.ascent(), QString(QChar(u'0' + d)));
}

// The digits are collected from the last to the first and read backwards: 305 is stored as 503.
// The loop runs at least once, so 0 is drawn as one digit, and a negative n is drawn as 0.
void DigitStamps::Draw(OffscreenBitmap& bitmap, int x, int y, int n) const {
    char text[16];
    int len = 0;
    unsigned v = unsigned(std::max(n, 0));
    do {
        text[len++] = char('0' + v % 10);
        v /= 10;
    } while (v != 0 && len < 16);
    const int w = bitmap.Width(), h = bitmap.Height();
    QImage& img = bitmap.Image();
    for (int k = 0; k < len; ++k) {
        const int d = text[len - 1 - k] - '0';
        const int x0 = x + k * width_;
        const int left = std::max(x0, 0), right = std::min(x0 + width_, w);
        if (left >= right) continue;
        for (int row = 0; row < height_; ++row) {
            const int yy = y + row;
            if (yy < 0 || yy >= h) continue;
            // Skips the columns cut off at the left: a digit 7 wide at x0 -3 is copied from its
            // column 3, four pixels wide. The copy relies on strip and bitmap sharing one pixel
            // format.
            const QRgb* src =
                reinterpret_cast<const QRgb*>(digits_.constScanLine(row)) + d * width_ + (left - x0);
            QRgb* dst = reinterpret_cast<QRgb*>(img.scanLine(yy)) + left;
            std::memcpy(dst, src, size_t(right - left) * sizeof(QRgb));
        }
    }
}

// The shown results are multiplied by the scale and added: X 2 with result 0.003 and scale 100
// gives 2.3. A node without a record gives a default point.
TPoint3D NodePosition(const ModelStore& store, int i) {
    if (!store.HasMeshRecord(i)) return {};
    const MeshRecord& n = store.Mesh(i);
    const float s = store.Counters.DeformationScale;
    return {n.Coordinates.X + s * n.ShownResults[0], n.Coordinates.Y + s * n.ShownResults[1],
            n.Coordinates.Z + s * n.ShownResults[2]};
}

// j counts from 1. The element's own displacements may differ from those of its neighbours, so
// corners at one node can come out at different places.
TPoint3D CornerPosition(const ModelStore& store, const MeshRecord& element, int j,
                        bool elementDisplacements) {
    const int node = element.Nodes[size_t(j - 1)];
    if (!elementDisplacements) return NodePosition(store, node);
    if (!store.HasMeshRecord(node)) return {};
    const float s = store.Counters.DeformationScale;
    const TPoint3D c = store.Mesh(node).Coordinates;
    // Six values are stored for each corner and the first three are used: corner 3 starts at index
    // 12.
    const float* d = element.PointDisplacements().data() + size_t(j - 1) * 6;
    return {c.X + s * d[0], c.Y + s * d[1], c.Z + s * d[2]};
}

} // namespace kelta
