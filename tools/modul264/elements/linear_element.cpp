// The linear element: forces K u, with K its initial stiffness; the element
// objects of a linear analysis: the plane elements, shells and solids by
// their family's answers, and the inert types.

#include "elements/linear_element.h"

#include "base/messages.h"
#include "elements/continuum_element.h"
#include "elements/element_table.h"
#include "elements/nonlinear_elements.h"

namespace modul {

Eigen::Vector3d Position(const Model& m, int node) {
    const double* p = m.Coord(node);
    return Eigen::Vector3d(p[0], p[1], p[2]);
}

namespace {

// The forces K u of an element of its initial stiffness K, computed at the
// first trial and kept in `kept`: a linear analysis, which takes the
// initial stiffness only, keeps no matrix per element.
void LinearForces(const Element& e, const ModelState& s, Eigen::MatrixXd& kept, Eigen::VectorXd& f,
                  Eigen::MatrixXd* k) {
    if (kept.size() == 0 && e.Freedoms().count > 0) e.InitialStiffness(kept);
    f = kept * GatherState(s, e.Freedoms());
    if (k) *k = kept;
}

// The linear plane element, shell or solid: its family's answers, its
// forces K u.
class LinearContinuum final : public ContinuumElement {
  public:
    using ContinuumElement::ContinuumElement;
    void Trial(const ModelState& s, Eigen::VectorXd& f, Eigen::MatrixXd* k, bool) override {
        LinearForces(*this, s, k_, f, k);
    }
    void Results(const ModelState& s, const LoadCase& lc, PointResults& out) const override {
        LinearResults(lc, GatherState(s, freedoms_), out);
    }

  private:
    Eigen::MatrixXd k_;
};

} // namespace

void LinearElement::Trial(const ModelState& s, Eigen::VectorXd& f, Eigen::MatrixXd* k, bool) {
    LinearForces(*this, s, k_, f, k);
}

void LinearElement::Results(const ModelState& s, const LoadCase& lc, PointResults& out) const {
    LinearResults(lc, GatherState(s, freedoms_), out);
}

void OpenContactResults(const Eigen::VectorXd& u, PointResults& out) {
    out.points = 1;
    out.values = 1;
    out.value[0][0] = 0;
    for (int k = 0; k < 6; ++k)
        out.disp[0][k] = k < 3 ? u[k] : 0.0;
}

namespace {

// The empty type "----": the program writes it without nodes or material; it
// works no freedom and has no result points.
class Inert final : public LinearElement {
  public:
    using LinearElement::LinearElement;
    void InitialStiffness(Eigen::MatrixXd& k) const override { k.resize(0, 0); }
    void Mass(bool, Eigen::MatrixXd& m) const override { m.resize(0, 0); }
    void LinearResults(const LoadCase&, const Eigen::VectorXd&, PointResults& out) const override {
        out.points = 0;
    }
};

// CONTACT outside the nonlinear statics: its node's translations, no
// stiffness, no mass, a contact force of 0.
class InertContact final : public LinearElement {
  public:
    InertContact(const ElementContext& c, int number) : LinearElement(c, number) {
        freedoms_.count = 1;
        freedoms_.dofs = 3;
        freedoms_.node[0] = c.model.Nodes(c.model.Elem(number))[0];
    }
    void InitialStiffness(Eigen::MatrixXd& k) const override { k.setZero(3, 3); }
    void Mass(bool, Eigen::MatrixXd& m) const override { m.setZero(3, 3); }
    void LinearResults(const LoadCase&, const Eigen::VectorXd& u, PointResults& out) const override {
        OpenContactResults(u, out);
    }
};

} // namespace

std::unique_ptr<Element> MakeLinearElement(const ElementContext& c, int number) {
    switch (KindOfType(c.model.Elem(number).type)) {
    case AsTruss:
    case AsBeam:
    case AsFrictionBar: // a BEAM-3D of its section and material, friction aside
    case AsSpring:
    case AsSupportSpring:
        return MakeLinearBar(c, number);
    case AsPlaneStress:
    case AsPlaneStrain:
        return std::make_unique<LinearContinuum>(c, number, PlaneFamily);
    case AsShell:
        return std::make_unique<LinearContinuum>(c, number, ShellFamily);
    case AsBrick:
        return std::make_unique<LinearContinuum>(c, number, SolidFamily);
    case AsContactNode:
        return std::make_unique<InertContact>(c, number);
    case AsEmpty:
        return std::make_unique<Inert>(c, number);
    case AsNotComputed:
        break;
    }
    return nullptr;
}

ElementList BuildLinearElements(const ElementContext& c) {
    const Model& m = c.model;
    ElementList list;
    list.reserve(static_cast<size_t>(m.elementCount));
    for (int e = 1; e <= m.elementCount; ++e) {
        auto element = MakeLinearElement(c, e);
        if (!element) {
            const int type = m.Elem(e).type;
            throw ModuleError(CodeElementType,
                              std::string("Typ elementu ") + TypeRowOf(type)->name +
                                  " nie jest obliczany przez ten moduł (element nr " + std::to_string(e) +
                                  ")",
                              std::string("The element type ") + TypeRowOf(type)->name +
                                  " is not computed by this module (element no. " + std::to_string(e) + ")");
        }
        list.push_back(std::move(element));
    }
    return list;
}

} // namespace modul
