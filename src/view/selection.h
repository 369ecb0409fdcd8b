#pragma once
// Marks drawn on the drawing area's own picture over the copy of the bitmap:
// the selected objects and elements, the highlighted item and the hover mark.
// They are figures: the overlay of the drawing area paints them, in copy mode
// or inverting (not-xor), so that an inverted figure drawn twice is gone.
// Also the store's part of "Przerysuj", which drops all of this state.

#include <QPoint>
#include <QRect>
#include <QRgb>
#include <span>
#include <vector>

#include "core/neighbours.h"

class QPainter;

namespace kelta {

class ModelDrawingHost;
class ModelStore;
class ViewState;
struct DrawingColours;

// One figure of an overlay, in pixels of the drawing area.
struct OverlayFigure {
    enum Kind { Ellipse, Polyline, Polygon } Shape = Polyline;
    std::vector<QPoint> Points; // an ellipse: the corners of its box (right and bottom excluded)
    QRgb Pen = 0;
    int Width = 1;
    bool Filled = false; // an ellipse or polygon filled with the brush
    QRgb Brush = 0;
    bool Hatched = false; // the brush's diagonal cross hatch
};

// What the overlays read.
struct OverlayContext {
    const ViewState& View;
    const DrawingColours& Colours;
    ModelDrawingHost* Lines = nullptr; // the points of line objects
};

// The figures of PokazZaznaczenie: the selected items, Num only or all for 0.
// Objects in the model view, elements at their undeformed corners in the
// mesh view, in the panel colour.
std::vector<OverlayFigure> SelectionFigures(const OverlayContext& c, int Num);
// Whether PokazZaznaczenie draws inverting (model view with Tryb not 0) or
// in copy mode (Tryb 0, and always in the mesh view).
bool SelectionInverted(const ModelStore& store, int Tryb);
// The figures of Podswietl: object a in the model view; in the mesh view node
// a (a >= 1) or element -a. Pure red, width 3.
std::vector<OverlayFigure> HighlightFigures(const OverlayContext& c, int a);
// The hover mark of item a as the mouse-move handler draws it and
// HighlightUnderCursor removes it: red, width 2. In the mesh view the figure
// goes through the remembered screen points (an element's corners, or the
// node's point) that HoverPoints gives when the mark is drawn.
std::vector<OverlayFigure> HoverFigures(const OverlayContext& c, int a, std::span<const QPoint> remembered);
std::vector<QPoint> HoverPoints(const OverlayContext& c, int a);
// The hover mark of model object a: its line, its outline filled with the
// highlight brush, or its edge lines (none of these while the solid view is
// on), then the circle of radius 4 at its point; red, width 2.
std::vector<OverlayFigure> ObjectHoverFigures(const OverlayContext& c, int a);
// The circle of radius 4 around a pixel that marks a node or a result-point
// label (red, width 2).
OverlayFigure MarkCircle(QPoint centre, QRgb pen = 0xFFFF0000u, int width = 2);
// The marker of a mesh element of a family (2 bar, 3 surface, 4 solid) from
// its corner pixels: the bar's polyline, the surface's closed outline, the
// twelve edges of an eight-corner solid, then the circle around its drawn
// centre (when centre is given); nothing for other families.
std::vector<OverlayFigure> ElementMarkFigures(int family, std::span<const QPoint> corners,
                                              const QPoint* centre);
// Whether a pixel lies on the drawn body of an element of a family, given
// its corner pixels: within the squared distance reach2 of a bar's polyline
// or of a surface's outline, inside a surface's outline, or inside the
// outline of a solid's projected corners. Other families have no body.
bool ElementBodyHit(int family, std::span<const QPoint> corners, QPoint at, int reach2);
// The rectangle holding every pixel the figures paint (their pen included).
QRect FiguresBounds(std::span<const OverlayFigure> figures);
// HighlightUnderCursor: the figures that remove the hover mark before the
// item a is marked, and the mark cleared (PickedItem and HoverMarkShown 0);
// nothing when a is the item marked now or no mark is shown.
std::vector<OverlayFigure> HighlightUnderCursor(const OverlayContext& c, int a, int& PickedItem,
                                                uint8_t& HoverMarkShown, std::span<const QPoint> remembered);

// The brush of highlighted surfaces and solids: the background colour's value
// plus 1000 (its low 24 bits; red in the low byte).
QRgb HighlightBrush(QRgb background);

// Paints the figures with the painter as it is set (composition mode).
void PaintOverlay(QPainter& p, std::span<const OverlayFigure> figures);

// The store's part of "Przerysuj" (PokazSamaSiatke): the hover mark is
// cleared, the solid view is off, the annotations of kinds 0, 5, 6 and 7 go,
// and the selected marks of all objects (model view) or all mesh records
// (mesh view) are cleared. True when the model view's branch was taken.
bool PokazSamaSiatkeStore(ModelStore& store, Uses<PointerState, DimensionControls> nb);

} // namespace kelta
