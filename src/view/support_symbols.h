#pragma once
// Boundary conditions shown on the view: on the model the symbol of each
// boundary-condition entry at the object that carries it (engineering support
// symbols in a 2D model, blocks in a 3D model) with optional labels; on the
// mesh one short stroke per restrained direction at each node. Also where the
// quick 2D supports window goes beside a picked object, and the popup menu's
// three delete commands that it runs.

#include <QPoint>
#include <QSize>
#include <QString>
#include <utility>
#include <vector>

namespace kelta {

class QuickSupportControls;
class ModelStore;
class ViewState;
struct RegisterEntry;
struct SceneCanvas;

// One figure of a 2D support symbol, in pixels: a filled triangle, a
// rectangle drawn with the pen and the brush (its right and bottom edge
// excluded, as the canvas draws boxes) or a line.
struct SupportFigure {
    enum Kind { Triangle, Rectangle, Line } Shape;
    std::vector<QPoint> Points;
    bool operator==(const SupportFigure&) const = default;
};
// The 2D symbol of a fixed-support entry at (x, y) by its "X", "Y", "fiZ"
// restraints and orientation code o (0..3); empty for a combination or code
// that has no symbol.
std::vector<SupportFigure> Support2DSymbol(bool X, bool Y, bool fiZ, int o, int x, int y);

// The label of a fixed-support entry (without its closing bracket): the
// name, "(" and the restrained directions, "x", ",y", ",fz" of a 2D symbol,
// or "x", ",y", ",z", ",fx", ",fy", ",fz" of a block.
QString FixedSupportLabel(const RegisterEntry& e, bool block);
// The label of a spring entry on an object of the given kind: the name,
// "= ", its stiffness and its unit (force per length on a point, per length
// squared on a line, per length cubed on a surface).
QString SpringSupportLabel(const ModelStore& store, const RegisterEntry& e, uint8_t objectKind);
// The label of a prescribed displacement: the name, "=", its value along
// the one axis it has, with its sign, or the length of its vector when it
// has several (6 significant digits, the decimals of "Precyzja liczb"), and
// the length unit.
QString DisplacementSupportLabel(const ModelStore& store, const RegisterEntry& e);

// NumerowanieWarunkowBrzegowych: the symbols of the boundary-condition
// entries of the objects N1..N2; Typ 0 all kinds, 1 to 5 only kind 4.Typ.
// values: "Wartości" of the loads-and-supports group, which writes labels.
void NumerowanieWarunkowBrzegowych(SceneCanvas& c, int Typ, int N1, int N2, bool values);
// WarBrzegPokaz: a stroke per restrained direction at every visible node, by
// the support filter; the strokes keep their screen length at every zoom.
void WarBrzegPokaz(SceneCanvas& c, int N1, int N2);

// The 2D supports window's top-left corner in the model window: beside the
// object's pixel on the drawing area (whose top-left corner in the window is
// area), moved to the other side of the object where it would reach beyond
// the window's client area.
QPoint Support2DPosition(QPoint objectPixel, QPoint area, QSize windowSize, QSize clientSize);
// Its buttons enabled or disabled by the kind of the object (names of the
// buttons); other kinds change nothing.
std::vector<std::pair<QString, bool>> Support2DButtonStates(int objectKind);
// PodporyPrzegubySily2D: places the window beside the object of its tag and
// sets its buttons.
void PodporyPrzegubySily2D(const ModelStore& store, const ViewState& view, QuickSupportControls& entry,
                           QPoint area, QSize clientSize);
// Podpory2Click, Obciazenia3Click, Przegub2Click: the popup menu's tag (the
// object picked) becomes the window's tag and its "Kasuj podporę", "Kasuj
// obciążenie" or "Kasuj przegub" button runs.
void Podpory2Click(QuickSupportControls& entry, int popupTag);
void Obciazenia3Click(QuickSupportControls& entry, int popupTag);
void Przegub2Click(QuickSupportControls& entry, int popupTag);

} // namespace kelta
