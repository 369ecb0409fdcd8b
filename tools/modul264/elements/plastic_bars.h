#pragma once
// The bars and springs of a physical entry: TRUS-3D and SPRING with the
// uniaxial law, and BEAM-3D as a force-based fibre beam, each the bar
// element (bar_elements.h) in the geometry its entries ask for (linear,
// P-Delta or corotational) with that law as its response.

#include "base/messages.h"
#include "elements/bar_elements.h"
#include "elements/bar_geometry.h"
#include "elements/element.h"
#include "materials/material_law.h"
#include "sections/beam_integration.h"
#include "sections/beam_section.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace modul {

// The element of physical entry `physical` for a TRUS-3D, SPRING or BEAM-3D
// in the geometry `kind`, or nullptr for any other type.
std::unique_ptr<Element> MakePhysicalBar(const ElementContext& c, int number, int physical,
                                         BarKinematics kind);
// The same in small displacements, or in large ones when `large` (the
// notes are kept for the callers that count what an element leaves out:
// a bar leaves out nothing).
std::unique_ptr<Element> MakePhysicalBar(const ElementContext& c, int number, int physical, bool large,
                                         std::map<std::string, int>& notes);

// A force-based beam part of the sections handed to it, one at each point
// of its integration (at most ten), its torsion elastic of stiffness gj
// (G Js): the fibre beam's part, and a part of any beam section.
std::unique_ptr<BarResponse> MakeForceBasedPart(std::vector<std::unique_ptr<BeamSection>> sections,
                                                std::shared_ptr<const BeamIntegration> integration,
                                                const BarPart& part, double gj);

// The ordinal of the spring characteristic (kind 7) that cell 3 of physical
// entry `physical` names, or 0.
int SpringCurveNamed(const Model& m, int physical);

// The log of a load scheme's last step: the elements whose points yielded,
// the largest equivalent plastic strain of each (the largest first).
void LogPlasticStrains(const std::vector<std::unique_ptr<Element>>& elements, int scheme, const Log& log);

} // namespace modul
