#pragma once
// The model window's context menu (PopupMenu1): its items as a table of
// object names, captions in both languages and submenu parents, and the
// popup's decision of which items show for the item under the cursor and
// what the view shows. The model window builds its menu from the table and
// shows what the decision names.

#include <QString>
#include <span>
#include <vector>

namespace kelta {

class ModelStore;

struct ContextMenuItem {
    const char* Name;     // the item's object name
    const char* Polish;   // nullptr for a separator
    const char* English;
    const char* Parent;   // the submenu it sits in; nullptr at the top level
    bool KeepsCaption;    // the popup leaves its caption as the form has it
};

// Every item of the menu in the order shown, submenus after their parent.
std::span<const ContextMenuItem> ContextMenuItems();

// The caption of an item in a language (0 Polish, 1 English); "Po
// schematach" carries "[+Shift]" when the menu opened over empty space.
QString ContextMenuCaption(const ContextMenuItem& item, int language, bool nothingPicked);

// What the popup decides.
struct ContextMenuPlan {
    std::vector<const char*> Visible; // top-level items shown, in table order
    int ContextItem = 0;              // the item the commands act on
    int PickedItem = 0;               // PickedItem afterwards
    bool SetsContext = false;         // false: the menu stays empty and ContextItem keeps its value
    bool ClearSelection = false;      // an object was right-clicked: the selection goes first
    bool SetsAnchor = false;          // a node: AnchorItem := the node
    bool NothingPicked = false;
};

// The popup for the picked item (PickedItem) as the store's view stands:
// the mesh and results branch or the model branch.
ContextMenuPlan PopupMenu1Plan(const ModelStore& store, int picked);

// "Materiał" of "Kasuj podporę/obc/przegub": object n loses every material
// entry and every parameter entry but hinges, its element type, section
// and material bytes and its selection; the mesh elements made from it
// lose their section and material. False when n names no object.
bool RemoveMaterial(ModelStore& store, int n);

} // namespace kelta
