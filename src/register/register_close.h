#pragma once
// Closing the register window ("Zamknij"): the point at which register
// changes reach the rest of the model. Load schemes that load entries name
// but the model does not know yet are created, the scheme list is rebuilt,
// unused entries are reported, the mesh is regenerated, the solid view
// refreshed and the view repainted.

#include <functional>

#include "core/neighbours.h"

namespace kelta {

class ModelStore;

// Where the register window was opened from: the model window, or the line
// tool window's material or section list, or the surface tool window's
// material list, which are opened again on closing.
enum RegisterOpening : int {
    OpenedFromModel = 0,
    OpenedFromLineMaterials = 21,
    OpenedFromLineSections = 22,
    OpenedFromSurfaceMaterials = 31,
};

// Creates the schemes that the load entries name above the highest scheme,
// one scheme-name entry each ("Schem" and the number, category "Inne" /
// "Other"), as far as the register has room; a full register is reported
// once. Returns the number of schemes created.
int CreateNamedSchemes(ModelStore& store, Uses<SchemeListControls, MessagePresenter> nb);

using RegisterCloseUses =
    Uses<ModelFileControls, ModelViewControls, SchemeListControls, UndoControls, RegisterWindowLink,
         ToolWindowControls, ObjectWindowFields, SolidViewServices, MeshServices, MessagePresenter>;
// ZamknijMaterial. closeWindow hides the register window; it runs before the
// repaint, and alone while results are loaded.
void ZamknijMaterial(ModelStore& store, RegisterCloseUses nb, int opening,
                     const std::function<void()>& closeWindow);

} // namespace kelta
