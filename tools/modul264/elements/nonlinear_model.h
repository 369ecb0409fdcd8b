#pragma once
// The nonlinear elements of a model: each element's nonlinear word names up
// to four entries of the input's section 10 (1-based ordinals packed from
// the lowest byte); their kinds choose the element's formulation.

#include "base/nonlinear_entries.h"
#include "elements/element.h"

#include <array>
#include <memory>
#include <vector>

namespace modul {

class Log;

// One formulation per element (index e - 1), checking the entries: a word
// naming an entry the input lacks (code 3), a kind not computed here
// (physical nonlinearity of a type no formulation computes it for, and
// characteristics an element names itself, code 4), a formulation not
// computed for the type (code 5), bad entry values (code 6).
std::vector<std::unique_ptr<Element>> BuildNonlinearElements(const ElementContext& c, const Log& log);

// Linear analyses compute CONTACT as inert and FRICT as BEAM-3D: the log
// names them.
void LogLinearStandIns(const Model& m, const Log& log);

} // namespace modul
