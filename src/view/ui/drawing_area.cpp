#include "view/ui/drawing_area.h"

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <cstring>
#include <exception>

namespace kelta {

DrawingArea::DrawingArea(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::WheelFocus);
}

void DrawingArea::ResizeBitmap() {
    // Both keep their memory for the new size when it fits: a window being
    // resized touches no fresh pages.
    bitmap_.Resize(width(), height(), background_);
    buffer_.StressBufNew(width(), height());
}

void DrawingArea::PresentBitmap(const std::function<void(QPainter&)>& overlays) {
    CopyToScreen(bitmap_.Image());
    ++pictureSerial_;
    if (overlays && !screen_.isNull()) {
        QPainter p(&screen_);
        overlays(p);
    }
    if (!painting_) update();
    emit PicturePresented();
}

void DrawingArea::ShowPicture(const QImage& picture) {
    CopyToScreen(picture);
    if (!painting_) update();
}

void DrawingArea::CopyToScreen(const QImage& picture) {
    // Into the screen image's own memory while the size holds: a picture
    // every repaint must not cost fresh pages each time. A screen image
    // shared with a copy taken elsewhere gets memory of its own.
    const bool same = screen_.size() == picture.size() && screen_.format() == picture.format();
    if (!picture.isNull() && picture.format() == QImage::Format_RGB32 && !(same && screen_.isDetached())) {
        // A new size: the block of the earlier screen image is reused when
        // it is large enough and nothing else holds it.
        screen_ = QImage();
        screenBlock_.Resize(picture.width(), picture.height(), background_);
        screen_ = std::move(screenBlock_.Image());
    }
    if (!picture.isNull() && screen_.size() == picture.size() && screen_.format() == picture.format() &&
        screen_.isDetached()) {
        const qsizetype row = qsizetype(picture.width()) * picture.depth() / 8;
        for (int y = 0; y < picture.height(); ++y) std::memcpy(screen_.scanLine(y), picture.constScanLine(y), size_t(row));
        screen_.setDotsPerMeterX(picture.dotsPerMeterX());
        screen_.setDotsPerMeterY(picture.dotsPerMeterY());
    } else {
        screen_ = picture.copy();
    }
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
