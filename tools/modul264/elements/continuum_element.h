#pragma once
// A plane element, shell or solid of any formulation (linear, large
// displacements, a plastic law): what it answers whatever its formulation,
// from the mesh's data. Each family (the plane elements, the shells, the
// solids) gives its routines in its own file; the linear element of the
// family and its large-displacement and plastic elements answer with the
// same ones, each from its own context and number.

#include "elements/element.h"

namespace modul {

struct ContinuumFamily {
    // The element's freedoms; listing them checks its data (material,
    // thickness, order, shape), throwing ModuleError naming the element.
    void (*freedoms)(const ElementContext& c, int number, FreedomNodes& fn);
    // The stiffness of the undeformed, virgin element (global axes).
    void (*stiffness)(const ElementContext& c, int number, Eigen::MatrixXd& k);
    // Lumped or consistent mass.
    void (*mass)(const ElementContext& c, int number, bool lumped, Eigen::MatrixXd& m);
    // Equivalent nodal loads of the load case (its temperatures); false
    // when none.
    bool (*loads)(const ElementContext& c, int number, const LoadCase& lc, Eigen::VectorXd& f);
    // Results of a linear analysis from the element's displacements.
    void (*results)(const ElementContext& c, int number, const LoadCase& lc, const Eigen::VectorXd& u,
                    PointResults& out);
};

// TR-PSN, QU-PSN, PSN-4wP, TR-PSO, QU-PSO, PSO-4wP (plane_elements.cpp).
extern const ContinuumFamily PlaneFamily;
// TR-SHELL, QU-SHELL, SH-4wP, PL-4wP (shell_elements.cpp).
extern const ContinuumFamily ShellFamily;
// BOD-8w of 8 and 20 nodes (solid_elements.cpp).
extern const ContinuumFamily SolidFamily;

class ContinuumElement : public Element {
  public:
    ContinuumElement(const ElementContext& c, int number, const ContinuumFamily& family)
        : Element(c, number), family_(&family) {
        family.freedoms(c, number, freedoms_);
    }
    void InitialStiffness(Eigen::MatrixXd& k) const override { family_->stiffness(ctx_, number_, k); }
    void Mass(bool lumped, Eigen::MatrixXd& m) const override { family_->mass(ctx_, number_, lumped, m); }
    bool Loads(const LoadCase& lc, Eigen::VectorXd& f) const override {
        return family_->loads(ctx_, number_, lc, f);
    }
    void LinearResults(const LoadCase& lc, const Eigen::VectorXd& u, PointResults& out) const override {
        family_->results(ctx_, number_, lc, u, out);
    }

  private:
    const ContinuumFamily* family_;
};

} // namespace modul
