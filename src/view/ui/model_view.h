#pragma once
// The model window's view with its model scene: the view pane whose model
// drawing is RysujBudynek, the small axis box (PaintBox2 in Panel4, under the
// label "Uklad") that shows the global axes as the view turns them, and the
// colour, font, picture and print commands working on this view.

#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>

#include "view/model_drawing.h"
#include "view/ui/view_pane.h"

class QLabel;

namespace kelta {

class DrawingCommands;

// PaintBox2: the axis box. It keeps its picture in an image that the model
// drawing paints into; its own paint event paints the axes anew.
class AxisBox : public QWidget {
    Q_OBJECT
  public:
    explicit AxisBox(QWidget* parent = nullptr);
    QImage& Image() { return image_; }
    std::function<void()> PaintRequested; // PaintBox2Paint: RysujOsieGlobalne

  protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

  private:
    QImage image_;
};

class ModelViewPane : public ViewPane, public ModelDrawingHost {
  public:
    // The area and the axis box belong to their parent widgets and must
    // outlive the pane.
    ModelViewPane(ModelStore& store, Neighbours& neighbours, DrawingArea* area, RepaintGate& gate,
                  AxisBox* axisBox);
    ~ModelViewPane() override;

    AxisBox* Axes;
    // Panel4: the axis box under its label "Uklad", to be placed in the
    // model window's side panel.
    QWidget* Panel4 = nullptr;
    std::unique_ptr<DrawingCommands> Commands2;

    // The points of a line for drawing (arcs subdivided); the geometry
    // kernel's line points by default.
    std::function<int(int num, TPoint3R& pts)> LinePointsOf;
    // Check boxes of the group "Numerowanie" and the label painters.
    std::function<bool(LabelLayer)> LayerChecked;
    std::function<void(LabelLayer)> PaintLayer;

    // RysujOsieGlobalne on the axis box.
    void RysujOsieGlobalne();
    // What is on the drawing area now, overlays included.
    QImage ScreenPicture() const;

    // RepaintHost
    void ClearBitmap() override;
    void PaintModel() override; // RysujBudynek
    // ModelDrawingHost
    int LinePoints(int num, TPoint3R& pts) override;
    bool LabelLayerChecked(LabelLayer l) const override { return LayerChecked && LayerChecked(l); }
    void PaintLabelLayer(LabelLayer l) override {
        if (PaintLayer) PaintLayer(l);
    }

  private:
    ModelDrawingTarget Target2(QPainter& bitmap, QPainter* axes);
    void SyncColours();
};

} // namespace kelta
