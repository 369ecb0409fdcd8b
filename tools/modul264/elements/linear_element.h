#pragma once
// The linear element of each type: its forces are K u, K its initial
// stiffness. Each type's class lists its freedoms when it is built (and so
// checks the element's data, throwing ModuleError naming the element) and
// answers its initial stiffness, mass, rotary inertia, equivalent loads and
// linear results itself: the plane elements, shells and solids in their
// files, the inert types in linear_element.cpp. The bars (TRUS-3D, SPRING,
// BEAM-3D, FRICT) are the one bar element in its linear geometry with its
// elastic section (bar_elements.h); the support springs (BRZEG-3D) are in
// curve_springs.cpp.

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

// A plane element, shell or solid of another formulation (large
// displacements, a plastic law): its initial answers are those of the
// linear element of its type, which it keeps from its construction (the
// linear element checks the data and lists the freedoms).
class OverLinearElement : public Element {
  public:
    OverLinearElement(const ElementContext& c, int number);
    void InitialStiffness(Eigen::MatrixXd& k) const override { linear_->InitialStiffness(k); }
    void Mass(bool lumped, Eigen::MatrixXd& m) const override { linear_->Mass(lumped, m); }
    bool RotaryInertia(Eigen::VectorXd& m) const override { return linear_->RotaryInertia(m); }
    bool Loads(const LoadCase& lc, Eigen::VectorXd& f) const override { return linear_->Loads(lc, f); }
    void LinearResults(const LoadCase& lc, const Eigen::VectorXd& u, PointResults& out) const override {
        linear_->LinearResults(lc, u, out);
    }

  protected:
    std::unique_ptr<Element> linear_;
};

// The linear element of each family, for the element types of its family.
// TRUS-3D, SPRING, BEAM-3D (FRICT as BEAM-3D, friction aside): the bar
// element; BRZEG-3D: the support spring.
std::unique_ptr<Element> MakeLinearBar(const ElementContext& c, int number);
// TR-PSN, QU-PSN, PSN-4wP, TR-PSO, QU-PSO, PSO-4wP.
std::unique_ptr<LinearElement> MakeLinearPlane(const ElementContext& c, int number);
// TR-SHELL, QU-SHELL, SH-4wP, PL-4wP.
std::unique_ptr<LinearElement> MakeLinearShell(const ElementContext& c, int number);
// BOD-8w.
std::unique_ptr<LinearElement> MakeLinearSolid(const ElementContext& c, int number);

// The results of a contact node that is open: a contact force of 0, its
// node's translations u.
void OpenContactResults(const Eigen::VectorXd& u, PointResults& out);

// The linear element of the element's type, or nullptr when the module
// does not compute the type.
std::unique_ptr<Element> MakeLinearElement(const ElementContext& c, int number);

} // namespace modul
