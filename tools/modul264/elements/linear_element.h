#pragma once
// The linear element of each type: its forces are K u, K its initial
// stiffness. Each type's class lists its freedoms when it is built (and so
// checks the element's data, throwing ModuleError naming the element) and
// answers its initial stiffness, mass, rotary inertia, equivalent loads and
// linear results itself: the plane elements, shells and solids by their
// family's routines (continuum_element.h), the inert types in
// linear_element.cpp. The bars (TRUS-3D, SPRING, BEAM-3D, FRICT) are the
// one bar element in its linear geometry with its elastic section
// (bar_elements.h); the support springs (BRZEG-3D) are in curve_springs.cpp.

#include "elements/element.h"

#include <memory>

namespace modul {

class LinearElement : public Element {
  public:
    using Element::Element;
    void Trial(const ModelState& s, Eigen::VectorXd& f, Eigen::MatrixXd* k, bool secant) override;
    void Results(const ModelState& s, const LoadCase& lc, PointResults& out) const override;

  private:
    Eigen::MatrixXd k_;
};

// The linear bar of the element types of its family: TRUS-3D, SPRING,
// BEAM-3D (FRICT as BEAM-3D, friction aside): the bar element; BRZEG-3D:
// the support spring.
std::unique_ptr<Element> MakeLinearBar(const ElementContext& c, int number);

// The results of a contact node that is open: a contact force of 0, its
// node's translations u.
void OpenContactResults(const Eigen::VectorXd& u, PointResults& out);

// The linear element of the element's type, or nullptr when the module
// does not compute the type.
std::unique_ptr<Element> MakeLinearElement(const ElementContext& c, int number);

} // namespace modul
