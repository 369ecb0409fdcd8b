#pragma once
// "Edytuj" of the context menu: the tool window that matches the object
// (lines, surfaces, solids) opened on it with its data, so that its "Dodaj"
// changes the object instead of adding one. What the window's fields get is
// decided here; the window applies it.

#include "core/tool_window_setups.h"

namespace kelta {

class ModelStore;
struct ViewAnnotation;

// The object the edit works on: the whole context item, an object 1..N of
// the model view that is not deleted; 0 otherwise.
int EditTarget(const ModelStore& store, int contextItem);

// The fields of the tool window for object n (ObjectEditFields.Window 0:
// nothing to open, for a point or no object).
ObjectEditFields EditFieldsOf(const ModelStore& store, int n);

// The label j (1 newest) that a context item below minus the element count
// names, or nullptr when the list is shorter or the item is no label.
const ViewAnnotation* LabelOfItem(const ModelStore& store, int contextItem);

} // namespace kelta
