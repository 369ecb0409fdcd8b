#pragma once
// Finding one object, node or element by its number (commands 6 and 7 of the
// command window): where to put the mark, or why there is none.

#include <QString>

#include "core/point3d.h"

namespace kelta {

class ModelStore;

enum class SearchOutcome {
    Found,      // marked at Where
    Hidden,     // in range, but deleted, in another group or filtered out: no mark, no message
    OutOfRange, // "Błędny numer obiektu!"
};

struct SearchMark {
    SearchOutcome Outcome = SearchOutcome::OutOfRange;
    TPoint3D Where;
};

// Object n (command 6): its point or centre, when it exists, holds the group
// the text names (two characters at least; otherwise group 0, "ALL") and
// passes the filter.
SearchMark WyszukajObiekt(const ModelStore& store, int n, const QString& groupText, int filter);
// Node n or element n (command 7): the node's coordinates or the element's
// drawn centre, when its group set holds the group.
SearchMark WyszukajElementy(const ModelStore& store, int n, const QString& groupText, bool elements);

// "Błędny numer obiektu!" / "Incorrect object's number!".
QString SearchRangeMessage(int language);

} // namespace kelta
