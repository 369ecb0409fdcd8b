// The linear element as a nonlinear one: forces K u, results through its
// formulation.

#include "elements/element_table.h"
#include "elements/nonlinear_elements.h"
#include "io/messages.h"

namespace modul {

Eigen::Vector3d Position(const Model& m, int node) {
    const double* p = m.Coord(node);
    return Eigen::Vector3d(p[0], p[1], p[2]);
}

namespace {

class LinearElement : public NonlinearElement {
  public:
    LinearElement(const ElementContext& c, int number) : NonlinearElement(number), ctx_(c) {
        const Formulation* f = FormulationOf(c.model.Elem(number).type);
        f->Freedoms(c, number, freedoms_);
        f->Stiffness(c, number, k_);
    }
    void Trial(const ModelState& s, Eigen::VectorXd& f, Eigen::MatrixXd* k, bool) override {
        f = k_ * GatherState(s, freedoms_);
        if (k) *k = k_;
    }
    void Results(const ModelState& s, const LoadCase& lc, PointResults& out) const override {
        FormulationOf(ctx_.model.Elem(number_).type)
            ->Results(ctx_, number_, lc, GatherState(s, freedoms_), out);
    }
    bool Linear() const override { return true; }

  private:
    ElementContext ctx_;
    Eigen::MatrixXd k_;
};

} // namespace

std::unique_ptr<NonlinearElement> MakeLinearElement(const ElementContext& c, int number) {
    return std::make_unique<LinearElement>(c, number);
}

} // namespace modul
