#pragma once
// The point window's logic: the add (DodajWezly) from the three coordinate
// texts, with the duplicate check and the offer to merge the new point into
// a straight line through it, and the conversion of the texts between
// Cartesian and cylindrical coordinates (Wybierzwspolrzedne).

#include <QString>
#include <array>
#include <optional>

#include "core/neighbours.h"
#include "core/point3d.h"

namespace kelta {

class ModelStore;

constexpr double DegreesPerRadian = 57.29577951;

// What the point window holds when its add runs.
struct PointRequest {
    std::array<QString, 3> Fields; // X, Y, Z, or R, angle in degrees, Z
    bool Cylindrical = false;
    QString Group;       // the group list's text
    QString ElementType; // the element type list's text
    bool FitView = true; // "Nie centruj modelu" not ticked: fit, else only repaint
};

enum class PointOutcome {
    Added,
    BadNumber,    // a field is no number (those fields are listed)
    OutOfRange,   // a field lies beyond the model's coordinate range (listed too)
    Exists,       // a point lies there already
    GroupRefused, // no room for the new group the text names
    Cancelled,    // Cancel in a merge offer: the model is as it was
};

struct PointResult {
    PointOutcome Outcome = PointOutcome::Added;
    int Point = 0;                         // the new point
    int Group = 0;                         // the group used
    std::array<bool, 3> BadFields{};       // the fields that held no number or one out of range
    int MergedLine = 0;                    // the line the point was merged into
};

using PointEntryUses = Uses<ModelFileControls, ModelViewControls, SchemeListControls, UndoControls,
                            SolidViewServices, MeshServices, MessagePresenter>;
// The add. One undo step; the mesh is regenerated only when a line was
// divided; the view is fitted or repainted after an add or a refusal. A
// field beyond the coordinate range the model file keeps (±1e18) is refused
// with a message naming it before anything, a new group included, is made.
PointResult DodajWezly(ModelStore& store, PointEntryUses nb, const PointRequest& request);

// The Cartesian point of cylindrical R, angle a (degrees), z.
TPoint3D CylindricalToXYZ(double R, double a, double z);
// R and the angle a in degrees (0 <= a < 360) of x, y.
std::array<double, 2> XYZToCylindrical(double x, double y);

// Wybierzwspolrzedne: the three texts converted to the other system (toCylindrical:
// from X, Y, Z to R, Alpha, Z), each as fixed text of 4 decimals; empty when a
// text is no number.
std::optional<std::array<QString, 3>> ConvertCoordinates(const std::array<QString, 3>& fields, bool toCylindrical);

// A coordinate as the entry windows write it: fixed, 4 decimals, the comma.
QString CoordinateText(double v);

} // namespace kelta
