// Second-order theory (P-Delta) of bars: the linear bar plus the geometric
// stiffness of its axial force (the consistent one of the cubic bending
// shape, Przemieniecki, Theory of Matrix Structural Analysis, ch. 15), the
// axial force taken from the current elongation of each part, so that the
// iterations reach the axial forces of the deformed state. A part with an
// end release takes the geometric stiffness of a straight string (N / L
// across the bar), which needs no end rotation. Also here: the linear
// element as a nonlinear one, and the corotational truss.

#include "elements/element_table.h"
#include "elements/nonlinear_elements.h"
#include "io/messages.h"

namespace modul {

Eigen::Vector3d Position(const Model& m, int node) {
    const double* p = m.Coord(node);
    return Eigen::Vector3d(p[0], p[1], p[2]);
}

namespace {

using V3 = Eigen::Vector3d;
using M3 = Eigen::Matrix3d;
using M12 = Eigen::Matrix<double, 12, 12>;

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

// The geometric stiffness of a bar part in its local axes for the axial
// force n (tension positive).
M12 GeometricStiffness(double n, double L, double polarOverArea, bool string) {
    M12 g = M12::Zero();
    if (string) {
        for (int d : {1, 2}) {
            g(d, d) = g(6 + d, 6 + d) = n / L;
            g(d, 6 + d) = g(6 + d, d) = -n / L;
        }
        return g;
    }
    const double c = n / (30 * L);
    const double base[4][4] = {{36, 3 * L, -36, 3 * L},
                               {3 * L, 4 * L * L, -3 * L, -L * L},
                               {-36, -3 * L, 36, -3 * L},
                               {3 * L, -L * L, -3 * L, 4 * L * L}};
    const int v[4] = {1, 5, 7, 11}, w[4] = {2, 4, 8, 10};
    const double sw[4] = {1, -1, 1, -1};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            g(v[i], v[j]) = c * base[i][j];
            g(w[i], w[j]) = c * base[i][j] * sw[i] * sw[j];
        }
    const double t = n * polarOverArea / L;
    g(3, 3) = g(9, 9) = t;
    g(3, 9) = g(9, 3) = -t;
    return g;
}

M12 Transform(const M3& r) {
    M12 t = M12::Zero();
    for (int k = 0; k < 4; ++k)
        t.block<3, 3>(3 * k, 3 * k) = r;
    return t;
}

int Block(int g, int parts) {
    return g == 0 ? 0 : (g == parts ? 1 : g + 1);
}

class PDeltaBeam : public NonlinearElement {
  public:
    PDeltaBeam(const ElementContext& c, int number) : NonlinearElement(number), linear_(c, number) {
        b_ = BeamSectionOf(c, number);
        freedoms_ = linear_.Freedoms();
        t_ = Transform(b_.axes);
        for (size_t g = 0; g + 1 < b_.chain.size(); ++g)
            length_.push_back((Position(c.model, b_.chain[g + 1]) - Position(c.model, b_.chain[g])).norm());
    }

    // The axial force of part g and its displacements (global axes).
    double PartState(const ModelState& s, int g, Eigen::Matrix<double, 12, 1>& u) const {
        const NodeState& a = s.Node(b_.chain[static_cast<size_t>(g)]);
        const NodeState& b = s.Node(b_.chain[static_cast<size_t>(g + 1)]);
        u << a.u, a.theta, b.u, b.theta;
        const double L = length_[static_cast<size_t>(g)];
        return b_.E * b_.A / L * b_.axes.row(0).dot(b.u - a.u);
    }

    M12 PartGeometric(double n, int g) const {
        const double L = length_[static_cast<size_t>(g)];
        return t_.transpose() * GeometricStiffness(n, L, (b_.Jy + b_.Jz) / b_.A, b_.released) * t_;
    }

    void Trial(const ModelState& s, Eigen::VectorXd& f, Eigen::MatrixXd* k, bool secant) override {
        linear_.Trial(s, f, k, secant);
        const int parts = static_cast<int>(length_.size());
        Eigen::Matrix<double, 12, 1> u;
        for (int g = 0; g < parts; ++g) {
            const M12 kg = PartGeometric(PartState(s, g, u), g);
            const Eigen::Matrix<double, 12, 1> fg = kg * u;
            const int a = 6 * Block(g, parts), b = 6 * Block(g + 1, parts);
            f.segment<6>(a) += fg.head<6>();
            f.segment<6>(b) += fg.tail<6>();
            if (!k) continue;
            k->block<6, 6>(a, a) += kg.block<6, 6>(0, 0);
            k->block<6, 6>(a, b) += kg.block<6, 6>(0, 6);
            k->block<6, 6>(b, a) += kg.block<6, 6>(6, 0);
            k->block<6, 6>(b, b) += kg.block<6, 6>(6, 6);
        }
    }

    // The linear bar's results plus the end forces of the geometric
    // stiffness (local axes).
    void Results(const ModelState& s, const LoadCase& lc, PointResults& out) const override {
        linear_.Results(s, lc, out);
        const int parts = static_cast<int>(length_.size());
        Eigen::Matrix<double, 12, 1> u;
        for (int end = 0; end < 2; ++end) {
            const int g = end == 0 ? 0 : parts - 1;
            const Eigen::Matrix<double, 12, 1> fl = t_ * (PartGeometric(PartState(s, g, u), g) * u);
            for (int k = 0; k < 6; ++k)
                out.value[end][k] -= fl[6 * end + k];
        }
    }

  private:
    LinearElement linear_;
    BarSection b_;
    M12 t_;
    std::vector<double> length_;
};

// The axial data of a TRUS-3D.
struct TrussData {
    V3 x1, x2;
    double ea = 0, L = 0;
};

TrussData Truss(const ElementContext& c, int number) {
    const Element& e = c.model.Elem(number);
    const int32_t* nodes = c.model.Nodes(e);
    TrussData d;
    d.x1 = Position(c.model, nodes[0]);
    d.x2 = Position(c.model, nodes[1]);
    d.L = (d.x2 - d.x1).norm();
    d.ea = c.model.materials[static_cast<size_t>(e.MaterialOrdinal() - 1)].E() * e.value[0];
    return d;
}

// A truss with the geometric stiffness of its axial force (small
// displacements).
class PDeltaTruss : public NonlinearElement {
  public:
    PDeltaTruss(const ElementContext& c, int number) : NonlinearElement(number), linear_(c, number) {
        freedoms_ = linear_.Freedoms();
        d_ = Truss(c, number);
    }
    double Force(const ModelState& s) const {
        return d_.ea / d_.L *
               ((d_.x2 - d_.x1) / d_.L).dot(s.Node(freedoms_.node[1]).u - s.Node(freedoms_.node[0]).u);
    }
    M3 Geometric(double n) const {
        const V3 x = (d_.x2 - d_.x1) / d_.L;
        return n / d_.L * (M3::Identity() - x * x.transpose());
    }
    void Trial(const ModelState& s, Eigen::VectorXd& f, Eigen::MatrixXd* k, bool secant) override {
        linear_.Trial(s, f, k, secant);
        const M3 g = Geometric(Force(s));
        const V3 du = s.Node(freedoms_.node[1]).u - s.Node(freedoms_.node[0]).u;
        f.segment<3>(0) -= g * du;
        f.segment<3>(3) += g * du;
        if (!k) return;
        k->block<3, 3>(0, 0) += g;
        k->block<3, 3>(3, 3) += g;
        k->block<3, 3>(0, 3) -= g;
        k->block<3, 3>(3, 0) -= g;
    }
    void Results(const ModelState& s, const LoadCase& lc, PointResults& out) const override {
        linear_.Results(s, lc, out);
    }

  private:
    LinearElement linear_;
    TrussData d_;
};

// A truss in large displacements: the axial force of the engineering
// strain of its current length, along its current line.
class CorotationalTruss : public NonlinearElement {
  public:
    CorotationalTruss(const ElementContext& c, int number) : NonlinearElement(number) {
        FormulationOf(TRUS3D)->Freedoms(c, number, freedoms_);
        d_ = Truss(c, number);
    }
    double Axial(const ModelState& s, V3& e, double& l) const {
        const V3 d = d_.x2 + s.Node(freedoms_.node[1]).u - d_.x1 - s.Node(freedoms_.node[0]).u;
        l = d.norm();
        e = d / l;
        return d_.ea * (l - d_.L) / d_.L;
    }
    void Trial(const ModelState& s, Eigen::VectorXd& f, Eigen::MatrixXd* k, bool) override {
        V3 e;
        double l;
        const double n = Axial(s, e, l);
        f.resize(6);
        f.segment<3>(0) = -n * e;
        f.segment<3>(3) = n * e;
        if (!k) return;
        const M3 kk = d_.ea / d_.L * e * e.transpose() + n / l * (M3::Identity() - e * e.transpose());
        k->resize(6, 6);
        k->block<3, 3>(0, 0) = kk;
        k->block<3, 3>(3, 3) = kk;
        k->block<3, 3>(0, 3) = -kk;
        k->block<3, 3>(3, 0) = -kk;
    }
    // ½ E A (l - L)² / L: the energy of its elongation, whose derivative
    // is its axial force.
    bool Energy(const ModelState& s, double& elastic, double& dissipated) const override {
        V3 e;
        double l;
        Axial(s, e, l);
        elastic = 0.5 * d_.ea * (l - d_.L) * (l - d_.L) / d_.L;
        dissipated = 0;
        return true;
    }
    void Results(const ModelState& s, const LoadCase&, PointResults& out) const override {
        V3 e;
        double l;
        const double n = Axial(s, e, l);
        out.points = 2;
        out.values = 1;
        out.value[0][0] = n;
        out.value[1][0] = -n;
        for (int end = 0; end < 2; ++end)
            for (int k = 0; k < 6; ++k)
                out.disp[end][k] = k < 3 ? s.Node(freedoms_.node[end]).u[k] : 0.0;
    }

  private:
    TrussData d_;
};

} // namespace

std::unique_ptr<NonlinearElement> MakeLinearElement(const ElementContext& c, int number) {
    return std::make_unique<LinearElement>(c, number);
}

std::unique_ptr<NonlinearElement> MakeCorotationalTruss(const ElementContext& c, int number) {
    return std::make_unique<CorotationalTruss>(c, number);
}

std::unique_ptr<NonlinearElement> MakePDeltaBar(const ElementContext& c, int number) {
    if (c.model.Elem(number).type == TRUS3D) return std::make_unique<PDeltaTruss>(c, number);
    return std::make_unique<PDeltaBeam>(c, number);
}

} // namespace modul
