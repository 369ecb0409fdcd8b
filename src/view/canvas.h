#pragma once
// Small helpers that draw on a QPainter the way the model view's figures are
// specified: boxes given by two corners with the right and bottom edge
// excluded, pens and brushes set from a colour, no antialiasing.

#include <QPainter>
#include <QPen>
#include <QRgb>
#include <span>

namespace kelta {

inline void SetCanvasPen(QPainter& p, QRgb colour, int width, Qt::PenStyle style = Qt::SolidLine) {
    QPen pen(QColor::fromRgb(colour), width < 1 ? 1 : width, style, Qt::RoundCap, Qt::RoundJoin);
    // A one-pixel pen is drawn as a cosmetic line, exactly one pixel wide.
    if (width <= 1) pen.setWidth(0);
    p.setPen(pen);
}

inline void SetCanvasPenColour(QPainter& p, QRgb colour) {
    QPen pen = p.pen();
    pen.setColor(QColor::fromRgb(colour));
    p.setPen(pen);
}

inline void SetCanvasPenWidth(QPainter& p, int width) {
    QPen pen = p.pen();
    pen.setWidth(width <= 1 ? 0 : width);
    p.setPen(pen);
}

inline void SetCanvasBrush(QPainter& p, QRgb colour) {
    p.setBrush(QColor::fromRgb(colour));
}

// The ellipse inside the box from (x1, y1) to (x2, y2), the right and bottom
// edge excluded, outlined with the pen and filled with the brush.
inline void CanvasEllipse(QPainter& p, int x1, int y1, int x2, int y2) {
    p.drawEllipse(QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1));
}

inline void CanvasRectangle(QPainter& p, int x1, int y1, int x2, int y2) {
    p.drawRect(QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1));
}

inline void CanvasPolyline(QPainter& p, std::span<const QPoint> pts) {
    if (pts.size() >= 2) p.drawPolyline(pts.data(), int(pts.size()));
}

inline void CanvasLine(QPainter& p, QPoint a, QPoint b) {
    p.drawLine(a, b);
}

} // namespace kelta
