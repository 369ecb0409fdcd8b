#include "view/ui/drawing_area.h"

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <exception>

namespace kelta {

DrawingArea::DrawingArea(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::WheelFocus);
}

void DrawingArea::ResizeBitmap() {
    bitmap_.Resize(width(), height(), background_);
    buffer_.StressBufFree();
    buffer_.StressBufNew(width(), height());
}

void DrawingArea::PresentBitmap(const std::function<void(QPainter&)>& overlays) {
    screen_ = bitmap_.Image().copy();
    ++pictureSerial_;
    if (overlays && !screen_.isNull()) {
        QPainter p(&screen_);
        overlays(p);
    }
    if (!painting_) update();
}

void DrawingArea::DrawInverted(const std::function<void(QPainter&)>& figure) {
    DrawInverted(figure, QRect(QPoint(0, 0), screen_.size()));
}

void DrawingArea::DrawInverted(const std::function<void(QPainter&)>& figure, const QRect& bounds) {
    if (screen_.isNull() || !figure) return;
    const QRect r = bounds & QRect(QPoint(0, 0), screen_.size());
    if (r.isEmpty()) return;
    QImage layer(r.size(), QImage::Format_ARGB32);
    layer.setDotsPerMeterX(screen_.dotsPerMeterX());
    layer.setDotsPerMeterY(screen_.dotsPerMeterY());
    layer.fill(Qt::transparent);
    {
        QPainter p(&layer);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setRenderHint(QPainter::TextAntialiasing, false);
        // Whole pixels only: the figure lands on the same pixels as on a
        // layer of the whole area.
        p.translate(-r.left(), -r.top());
        figure(p);
    }
    // Not-xor with the figure's colour: dst = ~(src ^ dst) on the colour bits.
    for (int y = 0; y < layer.height(); ++y) {
        const QRgb* src = reinterpret_cast<const QRgb*>(layer.constScanLine(y));
        QRgb* dst = reinterpret_cast<QRgb*>(screen_.scanLine(y + r.top())) + r.left();
        for (int x = 0; x < layer.width(); ++x)
            if (qAlpha(src[x]) != 0) dst[x] = 0xFF000000u | (~(src[x] ^ dst[x]) & 0x00FFFFFFu);
    }
    if (!painting_) update(r);
}

void DrawingArea::DrawOnScreen(const std::function<void(QPainter&)>& figure) {
    if (screen_.isNull() || !figure) return;
    {
        QPainter p(&screen_);
        p.setRenderHint(QPainter::Antialiasing, false);
        figure(p);
    }
    if (!painting_) update();
}

void DrawingArea::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    ResizeBitmap();
    emit AreaResized(e->size());
}

void DrawingArea::paintEvent(QPaintEvent* e) {
    // The screen image keeps the picture between repaints, so an ordinary
    // paint event only shows it again; a repaint runs when there is no picture
    // of this size yet.
    if (screen_.size() != size() && RepaintRequested) {
        painting_ = true;
        try {
            RepaintRequested();
        } catch (const std::exception&) {
            // The old picture stays; a failed scene must not leave the event loop.
        }
        painting_ = false;
    }
    QPainter p(this);
    if (!screen_.isNull()) p.drawImage(e->rect().topLeft(), screen_, e->rect());
    const QRect shown = screen_.isNull() ? QRect() : QRect(QPoint(0, 0), screen_.size());
    const QRegion rest = QRegion(e->rect()) - QRegion(shown);
    for (const QRect& r : rest)
        p.fillRect(r, QColor::fromRgb(background_));
}

} // namespace kelta
