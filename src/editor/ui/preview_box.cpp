/*
 * Keeps the preview as an image that Show draws and paintEvent merely copies to the screen, so
 * repaints need no sketch. Resizing carries the old picture over, and before the first sketch the
 * box follows the palette's window colour.
 */
#include "editor/ui/preview_box.h"

#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QResizeEvent>

#include "editor/item_preview.h"

namespace kelta {

PreviewBox::PreviewBox(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PaintBox3"));
    // Qt then erases nothing before a paint, so image_ must cover the whole box at every size.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(20, 20);
    resize(100, 100);
    image_ = QImage(size(), QImage::Format_RGB32);
    image_.fill(palette().color(QPalette::Window));
}

void PreviewBox::Show(const PreviewSketch& sketch) {
    if (!sketch.Drawn) return;
    if (image_.size() != size()) image_ = QImage(size(), QImage::Format_RGB32);
    sketched_ = true;
    image_.fill(QColor::fromRgb(sketch.Background));
    QPainter p(&image_);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    p.setPen(QPen(QColor::fromRgb(sketch.Ink), 1));
    for (const PreviewSketch::Segment& s : sketch.Lines)
        p.drawLine(s.From, s.To);
    QFont f = font();
    f.setPixelSize(std::max(sketch.FontHeight, 1));
    p.setFont(f);
    // drawText takes the baseline, not the top: with an ascent of 9, a text whose top is at 10 is
    // drawn at 19.
    const int ascent = QFontMetrics(f, &image_).ascent();
    // Each text with its top left corner at its pixel.
    for (const PreviewSketch::Text& t : sketch.Texts)
        p.drawText(t.TopLeft.x(), t.TopLeft.y() + ascent, t.Value);
    p.end();
    update();
}

void PreviewBox::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    QImage next(e->size(), QImage::Format_RGB32);
    next.fill(palette().color(QPalette::Window));
    // The old picture stays unscaled at the top left; growing from 100 to 140 leaves 40 pixels of
    // background.
    QPainter(&next).drawImage(0, 0, image_);
    image_ = next;
}

void PreviewBox::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    // Until the first sketch the box shows the colour it is given (the
    // drawing's background), never a white square on a dark panel.
    if (e->type() == QEvent::PaletteChange && !sketched_) image_.fill(palette().color(QPalette::Window));
}

void PreviewBox::paintEvent(QPaintEvent*) {
    QPainter(this).drawImage(0, 0, image_);
}

} // namespace kelta
