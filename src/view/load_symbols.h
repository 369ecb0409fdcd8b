#pragma once
// Loads shown on the view. On the mesh (or with results) ObciazeniaPokaz
// draws the nodal loads of the shown scheme as force and moment arrows with
// their values, chosen by the load filter. On the model
// NumerowanieObciazenALL runs the load generators in their drawing mode,
// which draw the loads at the objects and describe each one through
// NumerowanieObciazenALL_opis.

#include <QPoint>
#include <QString>
#include <span>

#include "core/drawing_colours.h"
#include "core/neighbours.h"
#include "register/units.h"
#include "view/load_painter.h"

namespace kelta {

class ModelStore;
struct RegisterEntry;
struct SceneCanvas;
class RepaintGate;

// The nine operations that show one member of the load filter
// (ObciazeniaAllPokaz {0} .. Rotate1Click {8}).
struct LoadFilterOperation {
    const char* Operation;
    int Member;
};
std::span<const LoadFilterOperation> LoadFilterOperations();
// What each of them does to the store: the filter holds only the member and
// the arrow scale is 1 again.
void ShowLoadFilterMember(ModelStore& store, int member);

// What the load drawing reads besides the store and its options.
struct LoadLabelSettings {
    int Scheme = 1;            // the scheme spin edit
    bool ShowLoadsDown = true; // "Pokaż obciążenia"
    DerivedUnitLabels Units;   // the units window's mass and temperature texts
};

// A value as the load symbols write it: fixed with 7 significant digits and
// the decimals of "Precyzja liczb", then " qL" in general units or a blank
// and the force unit; a moment's unit is a blank, the force and the length
// unit, or in general units " qL" with the exponent " 2" written beside it.
struct LoadValueText {
    QString Text;
    QString Exponent; // written after the text, 4 pixels higher; empty for none
};
LoadValueText NodalLoadText(const ModelStore& store, double v, bool moment);

// ObciazeniaPokaz: the nodal load arrows by the load filter; with NumEl >= 1
// the component arrows only at the corner nodes of element NumEl.
void ObciazeniaPokaz(SceneCanvas& c, int NumEl);

// The description of one load entry: its text and the colour it is written
// in (loads, mesh for gravity, axes for point masses).
struct LoadDescription {
    QString Text;
    bool Moment = false; // a point moment (kind 3.1 with a moment direction)
    ColourSlot Colour = ColourSlot::Loads;
};
LoadDescription LoadDescriptionText(const ModelStore& store, const RegisterEntry& entry, bool onSurface,
                                    const DerivedUnitLabels& units);
// Where the description goes: its top-left corner for the screen point at
// of the load, e loads described before on the same object, and a text of
// the given width and height; with general units a point moment is split
// into the text without its final "2" and the "2" as an exponent.
struct LoadDescriptionPlace {
    QString Text;
    QPoint At;
    QString Exponent;
    QPoint ExponentAt;
};
LoadDescriptionPlace PlaceLoadDescription(const ModelStore& store, const RegisterEntry& entry,
                                          const LoadDescription& d, QPoint at, int e, int textWidth,
                                          int textHeight);

// NumerowanieObciazenALL_opis: writes the description of load entry j
// (0-based register index) on object i at the load's screen point.
void NumerowanieObciazenALL_opis(SceneCanvas& c, int i, int j, QPoint at, const LoadLabelSettings& s);

// The load generators' painter on the bitmap.
class BitmapLoadPainter : public LoadPainter {
  public:
    BitmapLoadPainter(SceneCanvas& c, const LoadLabelSettings& s) : c_(c), s_(s) {}
    int ShownScheme() const override;
    float ArrowScale() const override;
    bool LimitLoadScale() const override;
    bool XYZ(const TPoint3D& p, QPoint& pixel) const override;
    void Line(QPoint a, QPoint b) override;
    void Glyph(TPoint3R& pts, int kind, float size) override;
    void Describe(int i, int j, QPoint at) override;

  private:
    SceneCanvas& c_;
    const LoadLabelSettings& s_;
};

// NumerowanieObciazenALL: the surface, line and point load generators in
// drawing mode; their result is or-ed into MeshErrorFlag, and while the
// window waits for its first paint a warning shows the monitor window.
void NumerowanieObciazenALL(SceneCanvas& c, ModelStore& store, Uses<MonitorLog, MeshServices> nb,
                            RepaintGate& gate, const LoadLabelSettings& s);

} // namespace kelta
