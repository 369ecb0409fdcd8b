// The elastic beam and the axial bars, each part through its geometry.

#include "elements/bar_elements.h"

#include "base/messages.h"
#include "elements/bar_section.h"
#include "elements/element_table.h"
#include "elements/nonlinear_elements.h"

#include <cmath>

namespace modul {

using V3 = Eigen::Vector3d;
using M3 = Eigen::Matrix3d;

BarKinematics KinematicsOf(bool large, bool pdelta) {
    if (large) return BarKinematics::Corotational;
    return pdelta ? BarKinematics::PDelta : BarKinematics::Linear;
}

bool BasicReleases(const BarSection& b, size_t g, size_t parts, BasicMask& released) {
    released.fill(false);
    bool basic = true;
    for (int end = 0; end < 2; ++end) {
        // Only the bar's first part has its end 1, its last its end 2.
        if ((end == 0 && g != 0) || (end == 1 && g + 1 != parts)) continue;
        for (int bit = 0; bit < 6; ++bit) {
            if (!((b.release[end] >> bit) & 1u)) continue;
            // The released direction in local axes.
            const V3 d = b.releaseLocal ? V3(V3::Unit(bit % 3)) : V3(b.axes * V3::Unit(bit % 3));
            int axis = 0;
            d.cwiseAbs().maxCoeff(&axis);
            if (std::fabs(std::fabs(d[axis]) - 1) > 1e-9) {
                basic = false;
                continue;
            }
            if (bit < 3) {
                // Along the bar: the axial force; across it: no basic force.
                if (axis == 0)
                    released[0] = true;
                else
                    basic = false;
                continue;
            }
            const int force[3][2] = {{5, 5}, {3, 4}, {1, 2}}; // about x, y, z at ends 1 and 2
            released[static_cast<size_t>(force[axis][end])] = true;
        }
    }
    return basic;
}

BasicMask BasicReleasesOrRefuse(const BarSection& b, int number, size_t g, size_t parts) {
    BasicMask m;
    if (!BasicReleases(b, g, parts, m))
        throw ModuleError(
            CodeModelData,
            "Element nr " + std::to_string(number) +
                ": zwolnienie przesunięcia w poprzek pręta albo obrotu wokół osi innej niż osie "
                "lokalne pręta nie jest liczone w analizie nieliniowej",
            "Element no. " + std::to_string(number) +
                ": a release of a translation across the bar, or of a turn about an axis that is "
                "none of the bar's local axes, is not computed in a nonlinear analysis");
    return m;
}

BasicMatrix CondenseBasic(const BasicMatrix& k, const BasicMask& released) {
    std::vector<int> r, kept;
    for (int i = 0; i < 6; ++i)
        (released[static_cast<size_t>(i)] ? r : kept).push_back(i);
    if (r.empty()) return k;
    const Eigen::Index nr = static_cast<Eigen::Index>(r.size());
    Eigen::MatrixXd krr(nr, nr), kr(nr, 6);
    for (Eigen::Index i = 0; i < nr; ++i) {
        kr.row(i) = k.row(r[static_cast<size_t>(i)]);
        for (Eigen::Index j = 0; j < nr; ++j)
            krr(i, j) = k(r[static_cast<size_t>(i)], r[static_cast<size_t>(j)]);
    }
    // A released force without stiffness (a part whose torsion is released
    // at both ends) takes nothing from the others.
    const Eigen::MatrixXd inv = krr.completeOrthogonalDecomposition().pseudoInverse();
    BasicMatrix c = k - kr.transpose() * inv * kr;
    for (int i : r) {
        c.row(i).setZero();
        c.col(i).setZero();
    }
    return c;
}

namespace {

// BEAM-3D (and FRICT without friction) in P-Delta or large displacements.
// In P-Delta its forces are the linear bar's (with its end releases) plus
// the second-order forces of each part's axial force (that of its current
// elongation), and its results the linear bar's plus the end forces of
// those; in large displacements each part's elastic basic forces go
// through the corotational geometry. Each part's basic stiffness is its
// elastic section's, integrated exactly over the prismatic part.
class ElasticBeam : public NonlinearElement {
  public:
    ElasticBeam(const ElementContext& c, int number, BarKinematics kind, const BarSection& b,
                const ElasticSection& section)
        : NonlinearElement(c, number), kind_(kind) {
        linear_ = MakeLinearElement(c, number);
        freedoms_ = linear_->Freedoms();
        chain_ = b.chain;
        parts_ = static_cast<int>(chain_.size()) - 1;
        for (int g = 0; g < parts_; ++g) {
            const V3 x1 = Position(c.model, chain_[static_cast<size_t>(g)]),
                     x2 = Position(c.model, chain_[static_cast<size_t>(g + 1)]);
            part_.push_back(MakeBarGeometry(kind, b.axes, x1, x2, (b.Jy + b.Jz) / b.A, b.released));
            // The part's elastic basic stiffness, its end releases condensed
            // in the basic system (in small displacements the linear bar
            // condenses them; its axial force is the one condensed here).
            const size_t gi = static_cast<size_t>(g), n = static_cast<size_t>(parts_);
            BasicMask released;
            if (kind == BarKinematics::Corotational)
                released = BasicReleasesOrRefuse(b, number, gi, n);
            else
                BasicReleases(b, gi, n, released);
            kb_.push_back(CondenseBasic(PrismaticBasicStiffness(section, part_.back()->Length()), released));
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
            const int a = 6 * ChainNodeBlock(g, parts_), b = 6 * ChainNodeBlock(g + 1, parts_);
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

// A truss or spring: elastic (E A / L, a spring's stiffness) or of a
// uniaxial point.
class AxialBar : public PlasticElement {
  public:
    AxialBar(const ElementContext& c, int number, BarKinematics kind, std::unique_ptr<MaterialPoint> point,
             double gauge, double area)
        : PlasticElement(c, number), point_(std::move(point)), gauge_(gauge), area_(area) {
        auto linear = MakeLinearElement(c, number);
        freedoms_ = linear->Freedoms();
        const V3 x1 = Position(c.model, freedoms_.node[0]), x2 = Position(c.model, freedoms_.node[1]);
        geometry_ = MakeBarGeometry(kind, AxesAlong(x1, x2), x1, x2);
        if (!point_) {
            // The linear bar's axial stiffness: E A / L of a truss, a
            // spring's stiffness.
            Eigen::MatrixXd k;
            linear->InitialStiffness(k);
            ea_ = k.block<3, 3>(0, 0).trace();
            linear_ = std::move(linear);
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
    const int type = c.model.Elem(number).type;
    if (type == TRUS3D || type == SPRING) return std::make_unique<AxialBar>(c, number, kind, nullptr, 1, 1);
    const BarSection b = BeamSectionOf(c, number);
    return std::make_unique<ElasticBeam>(c, number, kind, b, ElasticSectionOf(b));
}

std::unique_ptr<NonlinearElement> MakeAxialBar(const ElementContext& c, int number, BarKinematics kind,
                                               std::unique_ptr<MaterialPoint> point, double gauge,
                                               double area) {
    return std::make_unique<AxialBar>(c, number, kind, std::move(point), gauge, area);
}

} // namespace modul
