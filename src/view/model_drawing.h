#pragma once
// The model scene of the model window: the geometry of the model (not the
// finite-element mesh) painted into the off-screen bitmap. Simple lines, the
// outlines of surfaces and solids through their lines, hinge symbols, points,
// the global axis triad in the small axis box, and the label layers chosen by
// the check boxes of the ribbon group "Numerowanie". Nothing is cached
// between repaints: everything comes from the model store.

#include <QFont>
#include <QPainter>
#include <QSize>
#include <span>

#include "core/point3d.h"

namespace kelta {

class ViewState;
struct DrawingColours;

// The label layers, in the order they are painted (later ones over earlier).
enum class LabelLayer {
    Points,              // CheckBox1 "Punktów"
    Lines,               // CheckBox3 "Linii"
    LineDivisions,       // CheckBox10 "Podziału linii"
    Multilines,          // CheckBox6 "Multilinii"
    Surfaces,            // CheckBox7 "Powierzchni"
    Solids,              // CheckBox9 "Brył"
    ObjectTypes,         // CheckBox11 "Typ obiektu"
    Orientation,         // CheckBox12 "Orientacja"
    Materials,           // CheckBox13 "Materiał"
    MaterialColours,     // CheckBox14 "Materiał kolor"
    Parameters,          // CheckBox15 "Parametry"
    NonlinearParameters, // CheckBox16 "Parametry NL"
};

struct LabelLayerInfo {
    LabelLayer Layer;
    const char* CheckBox;  // the check box of the group "Numerowanie"
    const char* Caption;   // its caption
    const char* Operation; // the operation that paints the layer
};
std::span<const LabelLayerInfo> LabelLayers();

// What the model drawing needs of the model window and its neighbours.
class ModelDrawingHost {
  public:
    virtual ~ModelDrawingHost() = default;
    // The points of line object num for drawing, arcs subdivided (Punkty_
    // Wielolinia without Bez_Luku): fills positions 1..n of pts (Pnts3D_Add) and returns n,
    // 0 when the line yields none.
    virtual int LinePoints(int /*num*/, TPoint3R& /*pts*/) { return 0; }
    // Whether a label layer's check box is checked, and painting the layer.
    virtual bool LabelLayerChecked(LabelLayer) const { return false; }
    virtual void PaintLabelLayer(LabelLayer) {}
};

// The surfaces the model scene paints on.
struct ModelDrawingTarget {
    ModelDrawingTarget(const ViewState& view, const DrawingColours& colours, QPainter& bitmap)
        : View(view), Colours(colours), Bitmap(bitmap) {}
    const ViewState& View;
    const DrawingColours& Colours;
    QPainter& Bitmap;            // painter on the off-screen bitmap
    QPainter* AxisBox = nullptr; // painter on the axis box PaintBox2 (none: not painted)
    QSize AxisBoxSize;
    QFont AxisFont;          // font of the axis letters
    bool AxisLetters = true; // the letters "X", "Y", "Z" beside the axis arrows
};

// RysujBudynek: the whole model scene into the bitmap, the axis box and the
// checked label layers.
void RysujBudynek(ModelDrawingTarget& t, ModelDrawingHost& host);
// RysujPrzeguby: the hinge symbols of the register's hinge entries.
void RysujPrzeguby(ModelDrawingTarget& t, ModelDrawingHost& host);
// RysujOsieGlobalne: the axis box, filled with the background and showing the
// global axes X, Y, Z as turned by the view.
void RysujOsieGlobalne(ModelDrawingTarget& t);

} // namespace kelta
