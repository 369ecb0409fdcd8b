#pragma once
// The model window's view with its model scene: the view pane whose model
// drawing is RysujBudynek, the small axis box (PaintBox2 in Panel4, under the
// label "Uklad") that shows the global axes as the view turns them, and the
// colour, font, picture and print commands working on this view.

#include <QImage>
#include <QRect>
#include <QWidget>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "core/neighbours.h"
#include "register/units.h"
#include "view/model_drawing.h"
#include "view/scene_canvas.h"
#include "view/ui/view_pane.h"

class QLabel;

namespace kelta {

class DrawingCommands;
struct OverlayFigure;
struct SceneCanvas;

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
    ModelViewPane(ModelStore& store, Services neighbours, DrawingArea* area, RepaintGate& gate,
                  AxisBox* axisBox);
    ~ModelViewPane() override;

    AxisBox* Axes;
    // Panel4: the axis box under its label "Uklad", to be placed in the
    // model window's side panel.
    QWidget* Panel4 = nullptr;
    // The axis box's caption "Uklad" ("Axes"), set with the language.
    QLabel* AxesCaption = nullptr;
    std::unique_ptr<DrawingCommands> Commands2;

    // The points of a line for drawing (arcs subdivided); the geometry
    // kernel's line points by default.
    std::function<int(int num, TPoint3R& pts)> LinePointsOf;
    // Check boxes of the group "Numerowanie" and the label painters.
    std::function<bool(LabelLayer)> LayerChecked;
    std::function<void(LabelLayer)> PaintLayer;

    // The mesh numbers' check boxes "Węzły" (kind 1) and "Elementy" (kind 2).
    std::function<bool(int kind)> MeshNumbersChecked;
    // The units window's unit labels (gravity, mass, temperature).
    std::function<DerivedUnitLabels()> UnitLabels;
    // "Zdjęcie" taking a picture: texts of annotations on white.
    std::function<bool()> SnapshotInProgress;
    // The results palette's "View mode" (loads shown as arrows with results).
    std::function<bool()> ViewModeChecked;
    // The places of the drawing area that bars cover (the load-scheme
    // toolbar), in its pixels: no label is written there.
    std::function<std::vector<QRect>()> KeptFree;

    // RysujOsieGlobalne on the axis box.
    void RysujOsieGlobalne();
    // What is on the drawing area now, overlays included.
    QImage ScreenPicture() const;

    // The results scene: f runs once with a canvas and the depth-tested
    // target on the bitmap (the buffer cleared), and the overlays it calls
    // paint with the same painter.
    void PaintResultsScene(const std::function<void(SceneCanvas&, RasterTarget&)>& f);
    // While a canvas is open on the bitmap (the results scene among them):
    // its target and painter, through which drawing called from inside it
    // (the solid view's elements) paints; null otherwise.
    RasterTarget* CurrentRaster() const { return canvasRaster_; }
    QPainter* CurrentPainter() const { return canvasPainter_; }
    // Label layer l painted into the bitmap with its operation.
    void DrawLabelLayer(LabelLayer l);
    // ObciazeniaPokaz and WarBrzegPokaz into the bitmap.
    void ObciazeniaPokaz(int NumEl);
    void PaintSupportStrokes();
    // PokazZaznaczenie: the selection over the picture on the screen (Num 0:
    // all), inverting for Tryb not 0 in the model view.
    void PokazZaznaczenie(int Num, int Tryb);
    // Overlay figures drawn inverting on the screen picture (twice removes them).
    void DrawInvertedFigures(std::span<const OverlayFigure> figures);
    // Podswietl: the highlight of one item, inverting (twice removes it).
    void Podswietl(int a);
    // HighlightUnderCursor: removes the hover mark before item a is marked.
    void HighlightUnderCursor(int a, std::span<const QPoint> remembered);
    // The hover mark of item a drawn inverting; returns the points that its
    // removal needs.
    std::vector<QPoint> DrawHoverMark(int a);
    // The node (1) or element (2) numbers written on the drawing area at once.
    void DrawMeshNumbersOnScreen(int kind);
    // The newest annotation drawn inverting (a label being dragged).
    void DrawNewestAnnotation();
    // The picture on the screen taken into the bitmap, the support symbols of
    // every object drawn over it, and the bitmap shown.
    void RedrawSupportsOverPicture();
    // The same for the loads: with the model shown the loads of the objects
    // with their values, else the load symbols of the mesh unless the load
    // filter is empty.
    void RedrawLoadsOverPicture();

    // RepaintHost
    void ClearBitmap() override;
    void HoldLabels() override;
    void WriteHeldLabels() override;
    void PaintModel() override; // RysujBudynek
    bool ShowLoadsDown() const override;
    bool ShowSupportsDown() const override;
    void PaintLoadLabels() override; // NumerowanieObciazenALL
    void PaintSupportLabels(int typ, int n1, int n2) override;
    void DrawSelection() override; // PokazZaznaczenie(0, 1)
    void ClearHoverMark() override;
    // ModelDrawingHost
    int LinePoints(int num, TPoint3R& pts) override;
    bool LabelLayerChecked(LabelLayer l) const override { return LayerChecked && LayerChecked(l); }
    void PaintLabelLayer(LabelLayer l) override {
        if (PaintLayer)
            PaintLayer(l);
        else
            DrawLabelLayer(l);
    }

    // The labels of the last picture, where they were written, with the
    // places kept free (those without a text).
    const std::vector<LabelBox>& DrawnLabels() const { return labelBoxes_; }

  private:
    // The picture on the screen taken into the bitmap, to be drawn over.
    void TakeScreenIntoBitmap();
    ModelDrawingTarget Target2(QPainter& bitmap, QPainter* axes);
    void SyncColours();
    // Runs f with a canvas on the bitmap: the painter of the scene being
    // painted, or a new one.
    void WithCanvas(const std::function<void(SceneCanvas&)>& f);
    QPainter* scenePainter_ = nullptr;
    RasterTarget* canvasRaster_ = nullptr;
    QPainter* canvasPainter_ = nullptr;
    // The boxes of the labels of the picture being drawn, from its clearing
    // on, with the places kept free.
    std::vector<LabelBox> labelBoxes_;
    // The labels of the repaint under way, written after its last figure.
    std::vector<HeldLabel> heldLabels_;
    bool holdingLabels_ = false;
};

} // namespace kelta
