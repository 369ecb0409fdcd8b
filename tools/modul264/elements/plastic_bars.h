#pragma once
// The bars and springs of a physical entry: TRUS-3D and SPRING with the
// uniaxial law (the truss also corotational in large displacements), and
// BEAM-3D as a force-based fibre beam.

#include "analyses/analysis.h"
#include "elements/nonlinear_element.h"
#include "io/messages.h"
#include "materials/material_law.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace modul {

// An element whose material points keep plastic strains.
class PlasticElement : public NonlinearElement {
  public:
    using NonlinearElement::NonlinearElement;
    // The largest equivalent plastic strain of its points (committed).
    virtual double LargestPlasticStrain() const = 0;
};

// The element of physical entry `physical` for a TRUS-3D, SPRING or BEAM-3D,
// or nullptr for any other type; `large` asks for large displacements (the
// truss follows them; the fibre beam is computed in small displacements and
// counts itself in notes["plastic-small"]).
std::unique_ptr<NonlinearElement> MakePhysicalBar(const ElementContext& c, int number, int physical,
                                                  bool large, std::map<std::string, int>& notes);

// The ordinal of the spring characteristic (kind 7) that cell 3 of physical
// entry `physical` names, or 0.
int SpringCurveNamed(const Model& m, int physical);

// The log of a load scheme's last step: the elements whose points yielded,
// the largest equivalent plastic strain of each (the largest first).
void LogPlasticStrains(const std::vector<std::unique_ptr<NonlinearElement>>& elements, int scheme,
                       const Log& log);

} // namespace modul
