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
    if (overlays && !screen_.isNull()) {
        QPainter p(&screen_);
        overlays(p);
    }
    if (!painting_) update();
}

void DrawingArea::DrawInverted(const std::function<void(QPainter&)>& figure) {
    if (screen_.isNull() || !figure) return;
    {
        QPainter p(&screen_);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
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
