#pragma once
// The command window's group and ungroup commands: the selected objects
// (or, while the mesh is shown, the selected elements) join a named group,
// made on the spot from a new name, or leave one.

#include <QString>

#include "core/neighbours.h"

namespace kelta {

class ModelStore;

using WykonajGrupujElementyUses = Uses<ModelViewControls, SchemeListControls, ResultsFileCommands,
                                       SolidViewServices, MeshServices, MessagePresenter>;
// Group (WykonajGrupujElementy). The text must be a name of two or more
// characters other than "ALL"; a new name makes a group (at most 255). The
// mesh shown: the selected elements and their corner nodes join it (and the
// results file is rewritten when results are loaded). Otherwise each
// selected object's points join it, and the object itself when the filter
// (0 all) lets its kind through. The group alone is then drawn; only the
// model view regenerates the mesh, so grouping in the mesh or results view
// keeps the mesh the groups were given to. False when refused.
bool WykonajGrupujElementy(ModelStore& store, WykonajGrupujElementyUses nb, const QString& text, int filter);

using WykonajRozGrupujElementyUses = Uses<ModelViewControls, SolidViewServices, MessagePresenter>;
// Ungroup (WykonajRozGrupujElementy): the selected objects and every object
// of their lists leave the named group ("ALL": they are left in "ALL"
// alone), and their selection is cleared. False when the text names no group.
bool WykonajRozGrupujElementy(ModelStore& store, WykonajRozGrupujElementyUses nb, const QString& text);

} // namespace kelta
