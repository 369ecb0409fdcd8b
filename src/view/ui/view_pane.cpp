/*
 * Joins the drawing area to the view state and the view commands, and serves both the commands and
 * the repaint as their host. A resize passes the new size to the view, then fits the model, which
 * ends in a repaint. The area holds callbacks into the pane for as long as the pane lives, so
 * construction and destruction mirror each other.
 */
#include "view/ui/view_pane.h"

#include <QObject>
#include <algorithm>

#include "core/geometry_division.h"
#include "core/model_store.h"
#include "core/neighbours.h"
#include "view/ui/drawing_area.h"

namespace kelta {

// View is declared before Commands in the class and so is built first; the ViewCommands
// constructor already calls view.Store().
ViewPane::ViewPane(ModelStore& store, Services neighbours, DrawingArea* area, RepaintGate& gate)
    : Store(store), Neighbour(neighbours), Area(area), View(store), Gate(gate),
      Commands(View, neighbours, *this) {
    area->ResizeBitmap();
    View.SetSize(area->width(), area->height());
    area->RepaintRequested = [this] { SpeedButton24OK(); };
    QObject::connect(area, &DrawingArea::AreaResized, area, [this](QSize) {
        // A resize runs inside the event loop: nothing may escape from here.
        try {
            AreaResized();
        } catch (const std::exception&) {
        }
    });
}

// The area lives on after the pane while its callbacks hold this pane's pointer. The connection's
// context is the area, so it would not end with the pane by itself.
ViewPane::~ViewPane() {
    Area->RepaintRequested = nullptr;
    QObject::disconnect(Area, &DrawingArea::AreaResized, Area, nullptr);
}

// The size goes in first because the fit computes its scale from the view's width and height.
void ViewPane::AreaResized() {
    View.SetSize(Area->width(), Area->height());
    // A new size shows the model fitted to it.
    if (FitOnResize) Commands.CentrujRysujBudynek();
}

RepaintScene ViewPane::SpeedButton24OK() {
    return kelta::SpeedButton24OK(Store, Gate, Neighbour, *this);
}

RasterTarget ViewPane::Target() {
    RasterTarget t{Area->Bitmap(), Area->Buffer(), View};
    t.BackgroundColour = Area->Background();
    t.MeshColour = MeshColour;
    t.LoadsColour = LoadsColour;
    t.MeshOnMaps = Store.Options.MeshOnMaps;
    return t;
}

void ViewPane::ClearBitmap() {
    Area->Bitmap().WyczyscImage1(Area->Background(), Store.Options.Trace);
}

void ViewPane::RecomputeCentres() {
    // The solid view's depth order follows the turned view.
    SrodkiElementow(Store, Neighbour, Store.Options.ElementDisplacements);
    SrodkiObjektow(Store, Neighbour);
}

// Clamped here as well, since a step of 0 would make the rotation buttons do nothing: 0 gives 1,
// and 200 gives 180.
int ViewPane::RotationStep() const {
    // The options dialog keeps the step within 1..180 degrees.
    return std::clamp(Store.Options.RotationStep, 1, 180);
}

bool ViewPane::Model2D() const {
    return Store.Units.Model3D == 0;
}

bool ViewPane::GenMesDown() const {
    return Neighbour.Get<MeshDisplayControls>().MeshButtonDown();
}

void ViewPane::FormPaint() {
    Area->PresentBitmap(ScreenOverlays);
}

} // namespace kelta
