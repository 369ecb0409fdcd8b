#pragma once
// Which objects a command of the command window works on: the selected
// objects of a kind the object-type filter admits (0 all, 1 points, 2 lines,
// 3 surfaces, 4 solids) that belong to the group the group field names.

#include <QString>

namespace kelta {

class ModelStore;

struct CommandScope {
    int Group = 0;  // 0: no group restriction
    int Filter = 0; // the object-type filter

    // The scope of the division, split, search and attach commands: the
    // group is looked up only for a text of at least two characters.
    static CommandScope Of(const ModelStore& store, const QString& groupText, int filter);

    // Object i exists, is selected, is in the group and passes the filter.
    bool TakesPart(const ModelStore& store, int i) const;
};

} // namespace kelta
