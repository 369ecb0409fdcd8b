#pragma once
// PaintBox3: the preview box under "Element" in the model window's side
// panel. It keeps its picture until the next sketch of a hovered item.

#include <QImage>
#include <QWidget>

namespace kelta {

struct PreviewSketch;

class PreviewBox : public QWidget {
    Q_OBJECT
  public:
    explicit PreviewBox(QWidget* parent = nullptr);
    // DrawObjectPreview's sketch painted into the box (nothing for a sketch
    // that draws nothing).
    void Show(const PreviewSketch& sketch);
    const QImage& Picture() const { return image_; }

  protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;

  private:
    QImage image_;
    bool sketched_ = false; // a sketch was drawn
};

} // namespace kelta
