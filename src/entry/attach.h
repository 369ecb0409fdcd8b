#pragma once
// Attaching property register entries to the objects that take part in the
// command window's attach command, and detaching them: materials,
// parameters (sections, thicknesses, hinges, ...), loads, boundary
// conditions and nonlinear parameters. An object records an attached entry
// as a bit of its register-entry set; a material, thickness or section
// entry also becomes its material or section index, which its mesh
// elements copy at once.

#include <QString>
#include <QStringList>
#include <vector>

#include "core/neighbours.h"

namespace kelta {

class ModelStore;
struct ModelObject;

// The register group the attach panel works on (the panel's AttachGroup).
enum AttachGroup : int {
    AttachMaterials = 1,
    AttachParameters = 2,
    AttachLoads = 3,
    AttachBoundary = 4,
    AttachNonlinear = 5,
};

// The panel's entry list: "ALL", then the names of the group's entries in
// register order; Positions[k - 1] is the 0-based register position of item
// k. Scheme names, time and position functions, gas explosions and valve
// functions (loads 9 to 13) and characteristics (nonlinear 6) are left out.
struct AttachList {
    QStringList Items;
    std::vector<int> Positions;
};
// Fills the list of a group; the position of item k is written into the
// third byte of register entry k + 1 as well, as the model file keeps it.
AttachList UstawComboBoxForm13(ModelStore& store, int group);

// Whether an entry of the group and kind may go to the object: chosen alone,
// or as one of all the listed entries ("ALL").
bool AttachFits(int group, int kind, const ModelObject& object, bool all);

struct AttachRequest {
    int Group = AttachMaterials;
    int Item = 0;               // the list's item, 0 "ALL"
    std::vector<int> Positions; // the list's mapping (UstawComboBoxForm13)
    QString GroupText;          // the command window's group field
    int Filter = 0;             // its object-type filter
    int Scheme = 1;             // the model window's load scheme
};

enum class AttachOutcome {
    Done,         // attached
    NoObjects,    // no object takes part: nothing attached, the user told
    Stopped,      // No to the question about an untyped object: what came before stays
    RegisterFull, // the load copies would not fit: nothing attached, the message shown
};

using AttachUses =
    Uses<ModelFileControls, ModelViewControls, UndoControls, SolidViewServices, MessagePresenter>;
// "Przydziel": attaches the chosen entry (or every listed one) to each
// object that takes part, where it fits. A load entry of another scheme
// than the current one goes as a copy of its own per object, named after it
// with "." and the scheme; the copies are counted first and, when the
// register cannot take them, nothing is attached. An untyped object asks
// before materials, parameters and nonlinear entries (Yes, No, Yes to all).
// Ends with one undo snapshot.
AttachOutcome PrzydzielMaterObcPar(ModelStore& store, AttachUses nb, const AttachRequest& request);

// "Kasuj": detaches the chosen entry (or every entry of the group) from the
// objects that take part; a detached material or section entry clears the
// index that named it. Ends with one undo snapshot. False (and a message)
// when no object takes part.
bool KasujMaterial(ModelStore& store, AttachUses nb, const AttachRequest& request);

// The mesh elements made from object num take its section and material
// indexes; the mesh is marked out of date and a solid view is let go.
void AktualizujWidok3D(ModelStore& store, Uses<ModelViewControls, SolidViewServices> nb, int num);

} // namespace kelta
