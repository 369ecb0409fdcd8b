/*
 * Decides which element types a requester may choose, turns the type window's panel choices into a
 * type number, and assigns a type to the selected objects. AssignElementType changes the objects
 * in the store first and then records the whole pass as one undo step.
 */
#include "entry/type_assignment.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/element_types.h"
#include "core/geometry_vectors.h"
#include "core/model_store.h"
#include "core/neighbours.h"
#include "core/undo_history.h"
#include "entry/line_entry.h"
#include "entry/line_splitter.h"

namespace kelta {

bool TypeFitsRequester(int t, TypeRequester requester, int corners) {
    if (t == 0) return true;
    if (!IsElementType(t)) return false;
    const ElementTypeRow& row = ElementType(t);
    switch (requester) {
    case TypeRequester::Points:
        return row.Family == 1;
    case TypeRequester::Lines:
        return row.Family == 2;
    case TypeRequester::Surfaces:
        return row.Family == 3 && row.Corners == corners;
    case TypeRequester::Solids:
        return row.Family == 4 && row.Corners == corners;
    case TypeRequester::CommandWindow:
        return true;
    }
    return false;
}

int PanelType(const PanelChoice& c) {
    switch (c.Panel) {
    case 2:
        return 1; // "TRUS-3D"
    case 3:
        return 2; // "BEAM-3D"
    case 4:
        return c.PlaneStrain ? (c.FourNodes ? 8 : 7) : (c.FourNodes ? 4 : 3);
    case 5:
        return c.FourNodes ? 6 : 5;
    case 6:
        // The clamp keeps an item outside the list within types 11 to 22: item 0 gives 11, item 3
        // gives 14, and -1 gives 11 too.
        return std::clamp(c.Special, 0, 11) + 11;
    case 7:
        return 10; // "BOD-8w"; the tetrahedron item stays disabled
    default:
        return 0;
    }
}

int AssignElementType(ModelStore& store, Uses<ModelFileControls, UndoControls> nb, const CommandScope& scope,
                      int t) {
    const int family = IsElementType(t) ? ElementType(t).Family : 0;
    int changed = 0;
    for (int i = 1; i <= store.Header.N; ++i) {
        if (!scope.TakesPart(store, i)) continue;
        ModelObject& o = store.Obj(i);
        if (t == 0) {
            StripAttributes(store, i);
            ++changed;
            continue;
        }
        // Objects of another kind are passed over and not counted.
        if (family != o.Kind) continue;
        o.ElementType = uint8_t(t);
        if (SingleElementType(t) || t == 21) {
            o.Divisions = 1;
        } else if (o.Len(1) >= 2) {
            // The count a 16-bit field holds: within 1..32000.
            const double d = OdlRec(std::as_const(store).Obj(o.Ref(1, 1)).Point, std::as_const(store).Obj(o.Ref(1, 2)).Point);
            const double size = store.Settings.MaxElementSize;
            // An exact multiple still gets one more part: d = 6 with size 2 gives 4, and so does d
            // = 7. A size of zero or less gives 1, which avoids the division.
            const double n = size > 0 ? std::trunc(d / size) + 1 : 1;
            // Clamped while still a double, because a huge quotient would not fit the 16-bit cast.
            o.Divisions = int16_t(std::clamp(n, 1.0, double(MaxDivisions)));
        }
        ++changed;
    }
    store.UndoEnabled = true;
    // Runs even when no object was changed.
    KopiaDanych(store, nb);
    store.Settings.MeshStale = 1;
    return changed;
}

} // namespace kelta
