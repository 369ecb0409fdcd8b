#pragma once
// The view part of the model window: the drawing area together with the view
// state, the repaint gate, the view commands and the repaint pipeline wired
// to it. The model window owns one and overrides the scene hooks (the model
// drawing, the load and support labels, the selection) as those parts exist.

#include <QPainter>
#include <functional>

#include "core/neighbours.h"
#include "view/raster.h"
#include "view/repaint.h"
#include "view/view_commands.h"
#include "view/view_state.h"

namespace kelta {

class DrawingArea;
class ModelStore;

class ViewPane : public RepaintHost, public ViewCommandHost {
  public:
    // What it uses of the other windows.
    using Services =
        Uses<ModelViewControls, SchemeListControls, MeshDisplayControls, LabelSwitches, PointerState,
             DimensionControls, ResultScene, ResultCharts, MonitorLog, SolidViewServices, MeshServices>;

    // The area is owned by its parent widget and the gate by the model
    // window; both must outlive the pane.
    ViewPane(ModelStore& store, Services neighbours, DrawingArea* area, RepaintGate& gate);
    ~ViewPane() override;
    ViewPane(const ViewPane&) = delete;
    ViewPane& operator=(const ViewPane&) = delete;

    ModelStore& Store;
    Services Neighbour;
    DrawingArea* Area;
    ViewState View;
    RepaintGate& Gate;
    ViewCommands Commands;

    // Colours read by the primitives; the switches "Ślad" and "Siatka na
    // mapach" come from the options in the store.
    QRgb MeshColour = qRgb(0, 128, 0);
    QRgb LoadsColour = qRgb(255, 0, 0);
    // The screen overlays redrawn after every copy (dimension lines and
    // pinned labels).
    std::function<void(QPainter&)> ScreenOverlays;
    // Where the turned view's angles are shown: the model window's three
    // angle labels (" Fx=..") and its angle box of one axis (1..3).
    std::function<void(const QString&, const QString&, const QString&)> AngleLabelsShown;
    std::function<void(int axis, const QString& text)> AngleBoxShown;
    // A new size of the area fits the view and draws it, unless the window
    // that holds the area does so itself after its own resize.
    bool FitOnResize = true;

    // The one repaint of the model window.
    RepaintScene SpeedButton24OK();
    // The primitives' target on this pane's bitmap and buffer.
    RasterTarget Target();

    // RepaintHost
    void ClearBitmap() override;
    void FormPaint() override;
    bool GenMesDown() const override; // "Gen. MES" of the model window
    // ViewCommandHost
    void Repaint() override { SpeedButton24OK(); }
    void RecomputeCentres() override;
    int RotationStep() const override;
    bool Model2D() const override;
    void ShowAngleLabels(const QString& fx, const QString& fy, const QString& fz) override {
        if (AngleLabelsShown) AngleLabelsShown(fx, fy, fz);
    }
    void ShowAngleBox(int axis, const QString& text) override {
        if (AngleBoxShown) AngleBoxShown(axis, text);
    }

  private:
    void AreaResized();
};

} // namespace kelta
