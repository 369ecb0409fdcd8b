#pragma once
// The two delete items of the model view's pop-up menu, which act on the
// item under the cursor when the menu opened (the pop-up's tag): an object
// number in the model view; a node (positive), an element (negative) or a
// view annotation (below minus the element count) in the mesh and results
// views.

namespace kelta {

class ModelStore;

// "Kasuj  podporę/obc/przegub/materiał": marks object tag selected, so its
// sub-items act on it. A tag that names no object does nothing.
void Kasuj1Click(ModelStore& store, int tag);

// "Kasuj": a tag below minus the element count NE deletes the view
// annotation with index |tag| - NE - 1 (0 the newest). True when one was
// deleted (the floating label is then hidden and the view repainted).
bool Kasuj2Click(ModelStore& store, int tag);

} // namespace kelta
