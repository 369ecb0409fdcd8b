// The elastic beam and the axial bars, each part through its geometry.

#include "elements/bar_elements.h"

#include "elements/bar_section.h"
#include "elements/element_table.h"
#include "elements/nonlinear_elements.h"
#include "io/messages.h"

namespace modul {

using V3 = Eigen::Vector3d;
using M3 = Eigen::Matrix3d;

BarKinematics KinematicsOf(bool large, bool pdelta) {
    if (large) return BarKinematics::Corotational;
    return pdelta ? BarKinematics::PDelta : BarKinematics::Linear;
}

namespace {

// Row block of chain node g in the element's vectors (the corners first).
int Block(int g, int parts) {
    return g == 0 ? 0 : (g == parts ? 1 : g + 1);
}

// BEAM-3D (and FRICT without friction) in P-Delta or large displacements.
// In P-Delta its forces are the linear bar's (with its end releases) plus
// the second-order forces of each part's axial force (that of its current
// elongation), and its results the linear bar's plus the end forces of
// those; in large displacements each part's elastic basic forces go
// through the corotational geometry.
class ElasticBeam : public NonlinearElement {
  public:
    ElasticBeam(const ElementContext& c, int number, BarKinematics kind)
        : NonlinearElement(number), kind_(kind) {
        const BarSection b = BeamSectionOf(c, number);
        if (b.released && kind == BarKinematics::Corotational)
            throw ModuleError(CodeModelData,
                              "Element nr " + std::to_string(number) +
                                  ": przeguby na końcach pręta nie są liczone w dużych przemieszczeniach",
                              "Element no. " + std::to_string(number) +
                                  ": end releases are not computed in large displacements");
        linear_ = MakeLinearElement(c, number);
        freedoms_ = linear_->Freedoms();
        chain_ = b.chain;
        parts_ = static_cast<int>(chain_.size()) - 1;
        for (int g = 0; g < parts_; ++g) {
            const V3 x1 = Position(c.model, chain_[static_cast<size_t>(g)]),
                     x2 = Position(c.model, chain_[static_cast<size_t>(g + 1)]);
            part_.push_back(MakeBarGeometry(kind, b.axes, x1, x2, (b.Jy + b.Jz) / b.A, b.released));
            // The part's elastic basic stiffness: its axial, bending (about z
            // and y, end moments of the end rotations) and torsional terms.
            const double L = part_.back()->Length();
            const EndMatrix k = BeamPartStiffness(b, L);
            BasicMatrix kb = BasicMatrix::Zero();
            kb(0, 0) = k(0, 0);
            kb(1, 1) = k(5, 5), kb(1, 2) = k(5, 11), kb(2, 1) = k(11, 5), kb(2, 2) = k(11, 11);
            kb(3, 3) = k(4, 4), kb(3, 4) = k(4, 10), kb(4, 3) = k(10, 4), kb(4, 4) = k(10, 10);
            kb(5, 5) = k(3, 3);
            kb_.push_back(kb);
        }
    }

    const NodeState& A(const ModelState& s, int g) const { return s.Node(chain_[static_cast<size_t>(g)]); }
    const NodeState& B(const ModelState& s, int g) const {
        return s.Node(chain_[static_cast<size_t>(g + 1)]);
    }
    BasicVector BasicForces(const ModelState& s, int g) const {
        return kb_[static_cast<size_t>(g)] * part_[static_cast<size_t>(g)]->Deformations(A(s, g), B(s, g));
    }

    void Trial(const ModelState& s, Eigen::VectorXd& f, Eigen::MatrixXd* k, bool secant) override {
        const bool small = kind_ != BarKinematics::Corotational;
        if (small) {
            linear_->Trial(s, f, k, secant);
        } else {
            f.setZero(6 * (parts_ + 1));
            if (k) k->setZero(f.size(), f.size());
        }
        EndVector fp;
        EndMatrix kp;
        for (int g = 0; g < parts_; ++g) {
            const BarGeometry& geo = *part_[static_cast<size_t>(g)];
            const BasicVector q = BasicForces(s, g);
            if (small) {
                fp.setZero();
                kp.setZero();
                geo.SecondOrder(A(s, g), B(s, g), q[0], fp, k ? &kp : nullptr);
            } else {
                geo.Forces(A(s, g), B(s, g), q, kb_[static_cast<size_t>(g)], fp, k ? &kp : nullptr);
            }
            const int a = 6 * Block(g, parts_), b = 6 * Block(g + 1, parts_);
            f.segment<6>(a) += fp.head<6>();
            f.segment<6>(b) += fp.tail<6>();
            if (!k) continue;
            k->block<6, 6>(a, a) += kp.block<6, 6>(0, 0);
            k->block<6, 6>(a, b) += kp.block<6, 6>(0, 6);
            k->block<6, 6>(b, a) += kp.block<6, 6>(6, 0);
            k->block<6, 6>(b, b) += kp.block<6, 6>(6, 6);
        }
    }

    // In large displacements: the energy its parts' deformations store; no
    // work is dissipated.
    bool Energy(const ModelState& s, double& elastic, double& dissipated) const override {
        if (kind_ != BarKinematics::Corotational) return false;
        elastic = dissipated = 0;
        for (int g = 0; g < parts_; ++g) {
            const BasicVector v = part_[static_cast<size_t>(g)]->Deformations(A(s, g), B(s, g));
            elastic += 0.5 * v.dot(kb_[static_cast<size_t>(g)] * v);
        }
        return true;
    }

    void Results(const ModelState& s, const LoadCase& lc, PointResults& out) const override {
        if (kind_ != BarKinematics::Corotational) linear_->Results(s, lc, out);
        out.points = 2;
        out.values = 6;
        for (int end = 0; end < 2; ++end) {
            const int g = end == 0 ? 0 : parts_ - 1;
            const BarGeometry& geo = *part_[static_cast<size_t>(g)];
            if (kind_ != BarKinematics::Corotational) {
                // The end forces of the second-order forces, in local axes.
                const BasicVector q = BasicForces(s, g);
                BasicVector axial = BasicVector::Zero();
                axial[0] = q[0];
                const EndVector fl = geo.LocalEndForces(A(s, g), B(s, g), axial) -
                                     BasicOfLocal(geo.Length()).transpose() * axial;
                for (int k = 0; k < 6; ++k)
                    out.value[end][k] -= fl[6 * end + k];
                continue;
            }
            const EndVector fl = geo.LocalEndForces(A(s, g), B(s, g), BasicForces(s, g));
            const NodeState& ns = s.Node(end == 0 ? chain_.front() : chain_.back());
            for (int k = 0; k < 6; ++k) {
                out.value[end][k] = -fl[6 * end + k];
                out.disp[end][k] = k < 3 ? ns.u[k] : ns.theta[k - 3];
            }
        }
    }

  private:
    BarKinematics kind_;
    std::unique_ptr<NonlinearElement> linear_;
    int parts_ = 1;
    std::vector<int> chain_;
    std::vector<std::unique_ptr<BarGeometry>> part_;
    std::vector<BasicMatrix> kb_;
};

// Local axes whose x runs from x1 to x2 (a truss or spring uses x alone).
M3 AxisAlong(const V3& x1, const V3& x2) {
    const V3 e = (x2 - x1).normalized();
    const V3 other = std::abs(e.x()) < 0.9 ? V3::UnitX() : V3::UnitY();
    const V3 z = e.cross(other).normalized();
    M3 r;
    r.row(0) = e;
    r.row(1) = z.cross(e);
    r.row(2) = z;
    return r;
}

// A truss or spring: elastic (E A / L) or of a uniaxial point.
class AxialBar : public PlasticElement {
  public:
    AxialBar(const ElementContext& c, int number, BarKinematics kind, std::unique_ptr<MaterialPoint> point,
             double gauge, double area)
        : PlasticElement(number), point_(std::move(point)), gauge_(gauge), area_(area) {
        const Formulation* f = FormulationOf(c.model.Elem(number).type);
        f->Freedoms(c, number, freedoms_);
        const V3 x1 = Position(c.model, freedoms_.node[0]), x2 = Position(c.model, freedoms_.node[1]);
        geometry_ = MakeBarGeometry(kind, AxisAlong(x1, x2), x1, x2);
        if (!point_) {
            linear_ = MakeLinearElement(c, number);
            const Element& e = c.model.Elem(number);
            ea_ = c.model.materials[static_cast<size_t>(e.MaterialOrdinal() - 1)].E() * e.value[0] /
                  geometry_->Length();
        }
    }

    void Trial(const ModelState& s, Eigen::VectorXd& f, Eigen::MatrixXd* k, bool) override {
        const NodeState& a = s.Node(freedoms_.node[0]);
        const NodeState& b = s.Node(freedoms_.node[1]);
        const double elongation = geometry_->Elongation(a, b);
        double n = 0, ka = 0;
        if (point_) {
            const double strain = elongation / gauge_, increment = strain - committedStrain_;
            double sigma = 0, et = 0;
            point_->Trial(&increment, &sigma, &et);
            trialStrain_ = strain;
            n = sigma * area_;
            ka = et * area_ / gauge_;
        } else {
            n = ea_ * elongation;
            ka = ea_;
        }
        trialForce_ = n;
        Eigen::Matrix<double, 6, 1> fe;
        Eigen::Matrix<double, 6, 6> ke;
        geometry_->AxialForces(a, b, n, ka, fe, k ? &ke : nullptr);
        f = fe;
        if (k) *k = ke;
    }
    void Commit() override {
        if (point_) point_->Commit();
        committedStrain_ = trialStrain_;
        committedForce_ = trialForce_;
    }
    void Revert() override {
        if (point_) point_->Revert();
    }
    void Reset() override {
        if (point_) point_->Reset();
        committedStrain_ = trialStrain_ = committedForce_ = trialForce_ = 0;
    }
    void Results(const ModelState& s, const LoadCase& lc, PointResults& out) const override {
        // An elastic truss in small displacements shows the linear bar's.
        if (!point_ && geometry_->Kinematics() != BarKinematics::Corotational) {
            linear_->Results(s, lc, out);
            return;
        }
        const double n =
            point_ ? committedForce_
                   : ea_ * geometry_->Elongation(s.Node(freedoms_.node[0]), s.Node(freedoms_.node[1]));
        out.points = 2;
        out.values = 1;
        out.value[0][0] = n;
        out.value[1][0] = -n;
        for (int end = 0; end < 2; ++end)
            for (int k = 0; k < 6; ++k)
                out.disp[end][k] = k < 3 ? s.Node(freedoms_.node[end]).u[k] : 0.0;
    }
    double LargestPlasticStrain() const override { return point_ ? point_->PlasticStrain() : 0; }
    bool Yields() const override { return point_ != nullptr; }
    // The point's densities over the bar's volume (A L; 1 for a spring);
    // an elastic truss in large displacements stores ½ E A e² / L.
    bool Energy(const ModelState& s, double& elastic, double& dissipated) const override {
        if (point_) {
            elastic = point_->StoredEnergy() * area_ * gauge_;
            dissipated = point_->DissipatedWork() * area_ * gauge_;
            return true;
        }
        if (geometry_->Kinematics() != BarKinematics::Corotational) return false;
        const double e = geometry_->Elongation(s.Node(freedoms_.node[0]), s.Node(freedoms_.node[1]));
        elastic = 0.5 * ea_ * e * e;
        dissipated = 0;
        return true;
    }

  private:
    std::unique_ptr<BarGeometry> geometry_;
    std::unique_ptr<MaterialPoint> point_;
    std::unique_ptr<NonlinearElement> linear_;
    double gauge_ = 1, area_ = 1, ea_ = 0;
    double committedStrain_ = 0, trialStrain_ = 0, committedForce_ = 0, trialForce_ = 0;
};

} // namespace

std::unique_ptr<NonlinearElement> MakeElasticBar(const ElementContext& c, int number, BarKinematics kind) {
    if (kind == BarKinematics::Linear) return MakeLinearElement(c, number);
    if (c.model.Elem(number).type == TRUS3D)
        return std::make_unique<AxialBar>(c, number, kind, nullptr, 1, 1);
    return std::make_unique<ElasticBeam>(c, number, kind);
}

std::unique_ptr<NonlinearElement> MakeAxialBar(const ElementContext& c, int number, BarKinematics kind,
                                               std::unique_ptr<MaterialPoint> point, double gauge,
                                               double area) {
    return std::make_unique<AxialBar>(c, number, kind, std::move(point), gauge, area);
}

} // namespace modul
