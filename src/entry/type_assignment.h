#pragma once
// The element type window's two uses: the type it offers a tool window (which
// list entry a chosen type selects there, if any), and the assignment of a
// type to the selected objects at once from the command window.

#include <QString>

#include "core/neighbours.h"
#include "entry/command_scope.h"

namespace kelta {

class ModelStore;

// Who asked for the element type window.
enum class TypeRequester { CommandWindow = 0, Points = 1, Lines = 2, Surfaces = 3, Solids = 4 };

// Whether type t (0 none) may be chosen for the requester's list: points
// family 1, lines family 2, surfaces family 3 with the window's corner count
// (3 or 4), solids family 4 with its corner count (4 or 8). Type 0 always.
bool TypeFitsRequester(int t, TypeRequester requester, int corners);

// The panels of the window: the type a panel with its radio choices stands
// for. Panel numbers are the design's: 1 none, 2 truss, 3 beam, 4 plane
// stress or strain, 5 shell, 6 special elements, 7 solid.
struct PanelChoice {
    int Panel = 1;
    bool PlaneStrain = false; // panel 4: "Płaski Stan Odkształcenia"
    bool FourNodes = true;    // panels 4 and 5: "Czterowęzłowe"
    int Special = 0;          // panel 6: the special element's item
};
int PanelType(const PanelChoice& choice);

// Requester 0: every object taking part gets type t when the type's family
// is its kind; t = 0 strips type, material and section (and their register
// entries) instead. A line's division count follows: 1 for a truss, spring,
// boundary, friction or contact element, else Trunc(d / element size) + 1
// within 1..32000, d the distance of its first two points. One undo step;
// the mesh is marked out of date. Returns the objects changed.
int AssignElementType(ModelStore& store, Uses<ModelFileControls, UndoControls> nb, const CommandScope& scope,
                      int t);

} // namespace kelta
