#pragma once
// The nonlinear elements of a model: each element's nonlinear word names up
// to four entries of the input's section 10 (1-based ordinals packed from
// the lowest byte); their kinds choose the element's formulation.

#include "analyses/analysis.h"
#include "elements/nonlinear_element.h"

#include <array>
#include <memory>
#include <vector>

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
std::array<int, 4> NonlinearOrdinals(const Element& e);
// The first nonlinear entry of the given kind that element e names, 0 when
// it names none; an ordinal beyond the entries the model holds names none.
int NonlinearEntryOfKind(const Model& m, const Element& e, int kind);

// One formulation per element (index e - 1), checking the entries: a word
// naming an entry the input lacks (code 3), a kind not computed here
// (physical nonlinearity of a type no formulation computes it for, and
// characteristics an element names itself, code 4), a formulation not
// computed for the type (code 5), bad entry values (code 6).
std::vector<std::unique_ptr<NonlinearElement>> BuildNonlinearElements(const AssembledModel& a,
                                                                      const Log& log);

// The entry that continues a curve (a "Charakterystyka" or a spring
// characteristic): cell 10 of entry `ordinal` holds nothing (0) or the
// name of the entry that goes on, written as its negative ordinal. Gives
// that ordinal or 0; any other number, or a name the input lacks, is
// damage (code 3).
int ContinuationOf(const Model& m, int ordinal, double cell);

// Linear analyses compute CONTACT as inert and FRICT as BEAM-3D: the log
// names them.
void LogLinearStandIns(const Model& m, const Log& log);

} // namespace modul
