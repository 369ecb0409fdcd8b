#pragma once
// The linear element of each type: its forces are K u, K its initial
// stiffness. Each type's class lists its freedoms when it is built (and so
// checks the element's data, throwing ModuleError naming the element) and
// answers its initial stiffness, mass, rotary inertia, equivalent loads and
// linear results itself: the bars in frame_elements.cpp, the plane
// elements, shells and solids in their files, the inert types in
// linear_element.cpp.

#include "elements/nonlinear_element.h"

#include <memory>

namespace modul {

class LinearElement : public NonlinearElement {
  public:
    using NonlinearElement::NonlinearElement;
    void InitialStiffness(Eigen::MatrixXd& k) const override = 0;
    void Mass(bool lumped, Eigen::MatrixXd& m) const override = 0;
    bool RotaryInertia(Eigen::VectorXd& m) const override {
        (void)m;
        return false;
    }
    bool Loads(const LoadCase& lc, Eigen::VectorXd& f) const override {
        (void)lc, (void)f;
        return false;
    }
    void LinearResults(const LoadCase& lc, const Eigen::VectorXd& u, PointResults& out) const override = 0;
    void Trial(const ModelState& s, Eigen::VectorXd& f, Eigen::MatrixXd* k, bool secant) override;
    void Results(const ModelState& s, const LoadCase& lc, PointResults& out) const override;
    bool Linear() const override { return true; }

  private:
    Eigen::MatrixXd k_;
};

// The linear element of each family, for the element types of its family.
// TRUS-3D, SPRING, BEAM-3D (FRICT as BEAM-3D, friction aside), BRZEG-3D.
std::unique_ptr<LinearElement> MakeLinearBar(const ElementContext& c, int number);
// TR-PSN, QU-PSN, PSN-4wP, TR-PSO, QU-PSO, PSO-4wP.
std::unique_ptr<LinearElement> MakeLinearPlane(const ElementContext& c, int number);
// TR-SHELL, QU-SHELL, SH-4wP, PL-4wP.
std::unique_ptr<LinearElement> MakeLinearShell(const ElementContext& c, int number);
// BOD-8w.
std::unique_ptr<LinearElement> MakeLinearSolid(const ElementContext& c, int number);

// The linear element of the element's type, or nullptr when the module
// does not compute the type.
std::unique_ptr<NonlinearElement> MakeLinearElement(const ElementContext& c, int number);

} // namespace modul
