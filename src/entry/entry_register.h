#pragma once
// The register entries the line and surface windows make on the spot ("+"
// beside their material and section lists): an entry appended for the
// material catalogue or the section window to fill, and what follows when
// they filled it: its name, and the offer to take an equal entry made
// before instead of a second copy.

#include "core/neighbours.h"

namespace kelta {

class ModelStore;

// Appends an empty entry of group.kind with its default cells for a window
// to fill, and returns its number; 0 when the register is full (the
// refusal is shown and nothing changes).
int AppendPendingEntry(ModelStore& store, Uses<MessagePresenter> nb, int group, int kind);

// The material catalogue filled pending entry n: it is named by its
// description up to and including its first blank. When an earlier material
// has the same cells 1..9, message 44 offers it: OK takes the earlier one
// and drops entry n, NO keeps entry n under a name of its own. Returns the
// entry chosen.
int SettleNewMaterial(ModelStore& store, Uses<MessagePresenter> nb, int n);

// The section window filled pending entry n: the same with message 46 and
// the entries of group 2.
int SettleNewSection(ModelStore& store, Uses<MessagePresenter> nb, int n);

} // namespace kelta
