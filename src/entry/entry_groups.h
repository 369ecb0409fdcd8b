#pragma once
// What every entry window reads from its group and element type lists: the
// group an add goes into (made on the spot from a new name, at most 255
// groups besides "ALL"), the element type row a name stands for, and the
// names the group lists show.

#include <QString>
#include <QStringList>
#include <optional>

#include "core/neighbours.h"

namespace kelta {

class ModelStore;

constexpr int MaxGroups = 255; // named groups besides group 0 "ALL"

// The text a group list keeps after an edit: an empty text, or one that
// begins with a blank, becomes "ALL".
QString NormaliseGroupText(const QString& text);

// The group an add goes into. "ALL" in any case is group 0; otherwise the
// first of groups 1..count whose name equals the text exactly; otherwise a
// new group named by the text cut to 20 characters (the model window's group
// list is refilled). With 255 groups already, a new name is refused with a
// message and the result is empty: the add must not run.
std::optional<int> GroupForAdd(ModelStore& store, Uses<SchemeListControls, MessagePresenter> nb,
                               const QString& text);

// The group a command's group field names: the first of groups 1..count whose
// name equals a text of at least two characters, else 0 (no restriction).
int NamedGroup(const ModelStore& store, const QString& text);

// Names of groups 0..count ("ALL" first), as the group lists show them.
QStringList GroupNames(const ModelStore& store);

// The first element type row 1..22 whose name equals the text; 0 for any
// other text ("BRAK", "NONE", ...).
int ElementTypeByName(const QString& text);

} // namespace kelta
