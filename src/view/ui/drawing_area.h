#pragma once
// The model window's drawing area (PaintBox1): it owns the off-screen bitmap
// and its depth buffer and shows a screen image, a copy of the bitmap with the
// overlays that live only on the screen (dimension lines, labels, selection).
// Marks that come and go without a repaint are drawn on the screen image with
// the inverting raster operation, so drawing a figure twice removes it.

#include <QImage>
#include <QWidget>
#include <functional>

#include "view/raster.h"

class QPainter;

namespace kelta {

class DrawingArea : public QWidget {
    Q_OBJECT
  public:
    explicit DrawingArea(QWidget* parent = nullptr);

    OffscreenBitmap& Bitmap() { return bitmap_; }
    DepthBuffer& Buffer() { return buffer_; }
    const QImage& ScreenImage() const { return screen_; }

    // Background of a freshly sized bitmap (the background drawing colour).
    void SetBackground(QRgb c) { background_ = c; }
    QRgb Background() const { return background_; }

    // Sizes the bitmap to the area, fills it with the background and makes
    // the depth buffer anew at that size.
    void ResizeBitmap();

    // The copy half of the repaint: the screen image becomes a copy of the
    // bitmap, then overlays (if given) are drawn on it in copy mode.
    void PresentBitmap(const std::function<void(QPainter&)>& overlays = {});
    // A finished picture (an animation frame) shown as it is; a picture of
    // the screen's size and format is copied into it without allocating.
    void ShowPicture(const QImage& picture);

    // Draws a figure on the screen image with the inverting pen (not-xor),
    // without antialiasing. The figure is painted on a layer of its own and
    // every pixel it covers is inverted once with its colour, so drawing the
    // same figure again restores the image byte for byte, whatever painter
    // calls make it up (a filled outline, overlapping strokes).
    void DrawInverted(const std::function<void(QPainter&)>& figure);
    // The same for a figure that paints only inside bounds (pixels of the
    // area): the layer, the inversion and the update cover that rectangle
    // alone, with the same pixels as the whole-area form.
    void DrawInverted(const std::function<void(QPainter&)>& figure, const QRect& bounds);
    // Counts the pictures shown: every copy of the bitmap to the screen image
    // adds one. Marks drawn on a picture belong to it; a new number means
    // they are gone.
    quint64 PictureSerial() const { return pictureSerial_; }
    // Draws a figure on the screen image in copy mode (marks that stay until
    // the next repaint).
    void DrawOnScreen(const std::function<void(QPainter&)>& figure);

    // Called from a paint event that finds no picture of the area's size yet
    // (the first paint, a new size); the model window runs its repaint here.
    std::function<void()> RepaintRequested;

  signals:
    // A new picture was copied to the screen (PictureSerial went up).
    void PicturePresented();
    void AreaResized(QSize size);
    void MousePressed(QMouseEvent* e);
    void MouseMoved(QMouseEvent* e);
    void MouseReleased(QMouseEvent* e);
    void MouseDoubleClicked(QMouseEvent* e);
    void WheelTurned(QWheelEvent* e);

  protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override { emit MousePressed(e); }
    void mouseMoveEvent(QMouseEvent* e) override { emit MouseMoved(e); }
    void mouseReleaseEvent(QMouseEvent* e) override { emit MouseReleased(e); }
    void mouseDoubleClickEvent(QMouseEvent* e) override { emit MouseDoubleClicked(e); }
    void wheelEvent(QWheelEvent* e) override { emit WheelTurned(e); }

  private:
    OffscreenBitmap bitmap_;
    DepthBuffer buffer_;
    QImage screen_;
    OffscreenBitmap screenBlock_; // the memory the screen image reuses
    void CopyToScreen(const QImage& picture);
    QRgb background_ = qRgb(255, 255, 255);
    bool painting_ = false;
    quint64 pictureSerial_ = 0;
};

} // namespace kelta
