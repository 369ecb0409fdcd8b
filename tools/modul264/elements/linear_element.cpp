// The linear element: forces K u, with K its initial stiffness; the element
// objects of a linear analysis.

#include "base/messages.h"
#include "elements/element_table.h"
#include "elements/nonlinear_elements.h"

namespace modul {

Eigen::Vector3d Position(const Model& m, int node) {
    const double* p = m.Coord(node);
    return Eigen::Vector3d(p[0], p[1], p[2]);
}

namespace {

class LinearElement : public NonlinearElement {
  public:
    LinearElement(const ElementContext& c, int number) : NonlinearElement(c, number) {
        FormulationOf(c.model.Elem(number).type)->Freedoms(c, number, freedoms_);
    }
    void Trial(const ModelState& s, Eigen::VectorXd& f, Eigen::MatrixXd* k, bool) override {
        // Computed at the first trial and kept: a linear analysis, which
        // takes the initial stiffness only, keeps no matrix per element.
        if (k_.size() == 0 && freedoms_.count > 0) InitialStiffness(k_);
        f = k_ * GatherState(s, freedoms_);
        if (k) *k = k_;
    }
    void Results(const ModelState& s, const LoadCase& lc, PointResults& out) const override {
        LinearResults(lc, GatherState(s, freedoms_), out);
    }
    bool Linear() const override { return true; }

  private:
    Eigen::MatrixXd k_;
};

} // namespace

std::unique_ptr<NonlinearElement> MakeLinearElement(const ElementContext& c, int number) {
    return std::make_unique<LinearElement>(c, number);
}

ElementList BuildLinearElements(const ElementContext& c) {
    const Model& m = c.model;
    ElementList list;
    list.reserve(static_cast<size_t>(m.elementCount));
    for (int e = 1; e <= m.elementCount; ++e) {
        const int type = m.Elem(e).type;
        if (!FormulationOf(type)) {
            throw ModuleError(CodeElementType,
                              std::string("Typ elementu ") + TypeRowOf(type)->name +
                                  " nie jest obliczany przez ten moduł (element nr " + std::to_string(e) +
                                  ")",
                              std::string("The element type ") + TypeRowOf(type)->name +
                                  " is not computed by this module (element no. " + std::to_string(e) + ")");
        }
        list.push_back(MakeLinearElement(c, e));
    }
    return list;
}

} // namespace modul
