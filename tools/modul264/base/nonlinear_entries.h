#pragma once
// The nonlinear entries of the solver input (its section 10) as the
// elements' words name them: their kinds, the ordinals an element names and
// the entry that continues a curve. The material laws and the elements both
// read them.

#include "base/model.h"

#include <array>
#include <string>

namespace modul {

// Kinds of the nonlinear entries.
enum NonlinearKind {
    KindPhysical = 1,
    KindGeometric = 2,
    KindContact = 3,
    KindPDelta = 4,
    KindFriction = 5,
    KindCharacteristic = 6,
    KindSpring = 7,
    KindFreeMotion = 8,
};

// The 1-based ordinals of the nonlinear entries element e's word names,
// one a byte from the lowest; 0 names none.
std::array<int, 4> NonlinearOrdinals(const ElementRecord& e);
// The first nonlinear entry of the given kind that element e names, 0 when
// it names none; an ordinal beyond the entries the model holds names none.
int NonlinearEntryOfKind(const Model& m, const ElementRecord& e, int kind);

// Refuses nonlinear entry `entry` (1-based) with the code, its number
// leading the texts.
[[noreturn]] void RefuseEntry(int code, int entry, const std::string& pl, const std::string& en);

// The entry that continues a curve (a "Charakterystyka" or a spring
// characteristic): cell 10 of entry `ordinal` holds nothing (0) or the
// name of the entry that goes on, written as its negative ordinal. Gives
// that ordinal or 0; any other number, or a name the input lacks, is
// damage (code 3).
int ContinuationOf(const Model& m, int ordinal, double cell);

} // namespace modul
