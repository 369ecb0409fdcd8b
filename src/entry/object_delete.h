#pragma once
// The command window's delete (UsunGrupe): the selected objects go, with
// what is built on them; an object that a register entry names is deleted
// only when the user says so, and one that stays keeps its parts. The
// deleted objects are left as deleted records for the cleaning.

#include <QString>
#include <vector>

#include "core/neighbours.h"

namespace kelta {

class ModelStore;

// Objects that register entries name (at [i], 1-based): an object-number
// cell of the cleaning's table holding i, or a hinge's first cell holding
// the name of a group that i belongs to.
std::vector<bool> NamedObjects(const ModelStore& store);

// Deletes the objects that take part (selected, of the filter's kind (0
// all), in the group the text names exactly, when it names one) and every
// object with more than 25 points, then what uses a deleted object. The
// question "Obiekt nr ... występuje w parametrach. Czy skasować?" is asked
// for named objects only; its No keeps the object with its parts, "No to
// all" and "Yes to all" hold for the rest of the run, Cancel keeps every
// object not yet decided. Objects nobody names are deleted.
void UsunGrupe(ModelStore& store, Uses<MessagePresenter> nb, int filter, const QString& groupText);

// Delete mesh elements (WykonajUsunElementy): the selected elements go, the
// others move down in order with everything of theirs (their source object,
// order and results too); the node groups are rebuilt from the elements
// left, and the nodes no element uses go, the others moving down with their
// loads, the elements' node lists following. No remesh, no undo step.
void WykonajUsunElementy(ModelStore& store, Uses<ModelViewControls> nb);

// The model extent after a delete: the points and the inner division points
// of the lines; a model with no point left gets the extent of a new model.
void ExtentAfterDelete(ModelStore& store);

} // namespace kelta
