// BEAM-3D (and FRICT, and TRUS-3D) in large displacements with small
// strains: the element-independent corotational formulation (Rankin and
// Nour-Omid; in the form of Crisfield, Non-linear Finite Element Analysis
// of Solids and Structures, vol. 2, ch. 17, and Battini and Pacoste, 2002).
// A frame follows each bar part: its x axis through the current end
// points, its y axis from the mean of the ends' turned y axes. The ends'
// rotations relative to that frame and the part's elongation are the
// deformations of the linear bar (its small-strain core); their forces are
// carried back to the nodes by the variation of the deformations. The
// tangent is the central difference of those forces.

#include "elements/bar_section.h"
#include "elements/element_table.h"
#include "elements/nonlinear_elements.h"
#include "elements/rotation.h"
#include "io/messages.h"

namespace modul {

namespace {

using V3 = Eigen::Vector3d;
using M3 = Eigen::Matrix3d;
using V12 = Eigen::Matrix<double, 12, 1>;

// Row block of chain node g in the element's vectors (the corners first).
int Block(int g, int parts) {
    return g == 0 ? 0 : (g == parts ? 1 : g + 1);
}

} // namespace

CorotationalPart::CorotationalPart(const BarSection& b, const V3& x1, const V3& x2)
    : x1_(x1), x2_(x2), r0_(b.axes.transpose()) {
    length_ = (x2 - x1).norm();
    const Eigen::Matrix<double, 12, 12> k = BeamPartStiffness(b, length_);
    ea_ = k(0, 0);
    gj_ = k(3, 3);
    // Bending about y and z: the end moments of the end rotations.
    by_ << k(4, 4), k(4, 10), k(10, 4), k(10, 10);
    bz_ << k(5, 5), k(5, 11), k(11, 5), k(11, 11);
}

CorotationalPart::Frame CorotationalPart::FrameOf(const NodeState& a, const NodeState& b) const {
    Frame f;
    f.d = x2_ + b.u - x1_ - a.u;
    f.ln = f.d.norm();
    const V3 e1 = f.d / f.ln;
    const M3 t1 = a.rot * r0_, t2 = b.rot * r0_;
    f.q1 = t1.col(1), f.q2 = t2.col(1);
    const V3 e3 = e1.cross(0.5 * (f.q1 + f.q2)).normalized();
    const V3 e2 = e3.cross(e1);
    f.rr.col(0) = e1, f.rr.col(1) = e2, f.rr.col(2) = e3;
    f.th1 = RotationVector(f.rr.transpose() * t1), f.th2 = RotationVector(f.rr.transpose() * t2);
    return f;
}

double CorotationalPart::Energy(const NodeState& a, const NodeState& b) const {
    const Frame f = FrameOf(a, b);
    const double ay = f.th1.y(), byr = f.th2.y(), az = f.th1.z(), bzr = f.th2.z();
    const double bow = (2 * ay * ay - ay * byr + 2 * byr * byr + 2 * az * az - az * bzr + 2 * bzr * bzr) / 30;
    const double e = f.ln - length_ + length_ * bow, twist = f.th2.x() - f.th1.x();
    const Eigen::Vector2d y(ay, byr), z(az, bzr);
    return 0.5 * ea_ * e * e + 0.5 * gj_ * twist * twist + 0.5 * y.dot(by_ * y) + 0.5 * z.dot(bz_ * z);
}

V12 CorotationalPart::Force(const NodeState& a, const NodeState& b, V12* localEnd) const {
    const Frame fr = FrameOf(a, b);
    const V3& q1 = fr.q1;
    const V3& q2 = fr.q2;
    const V3 q = 0.5 * (q1 + q2);
    const M3& rr = fr.rr;
    const V3& th1 = fr.th1;
    const V3& th2 = fr.th2;
    const double ln = fr.ln;
    // The small-strain core: the bar of the shallow arch, whose axial strain
    // takes the lengthening of its bent axis, (2 a² - a b + 2 b²) / 30 in
    // each plane for end rotations a and b. Its axial force thus stiffens
    // or softens the bending of the part itself (the P-delta of the bar's
    // own deflection), not only through the turning of its chord: with one
    // part a bar, a column's second-order sway matches that of the
    // consistent geometric stiffness instead of the chord's alone.
    const double ay = th1.y(), byr = th2.y(), az = th1.z(), bzr = th2.z();
    const double bow = (2 * ay * ay - ay * byr + 2 * byr * byr + 2 * az * az - az * bzr + 2 * bzr * bzr) / 30;
    const double n = ea_ * (ln - length_ + length_ * bow);
    const double nl = n * length_ / 30;
    const double tq = gj_ * (th2.x() - th1.x());
    const V3 m1(-tq, by_(0, 0) * ay + by_(0, 1) * byr + nl * (4 * ay - byr),
                bz_(0, 0) * az + bz_(0, 1) * bzr + nl * (4 * az - bzr));
    const V3 m2(tq, by_(1, 0) * ay + by_(1, 1) * byr + nl * (4 * byr - ay),
                bz_(1, 0) * az + bz_(1, 1) * bzr + nl * (4 * bzr - az));
    // The frame's spin from the nodes' motions (local components).
    const V3 ql = rr.transpose() * q, q1l = rr.transpose() * q1, q2l = rr.transpose() * q2;
    const double eta = ql.x() / ql.y(), e11 = q1l.x() / ql.y(), e12 = q1l.y() / ql.y(),
                 e21 = q2l.x() / ql.y(), e22 = q2l.y() / ql.y();
    Eigen::Matrix<double, 3, 12> gt = Eigen::Matrix<double, 3, 12>::Zero();
    gt(0, 2) = eta / ln, gt(0, 3) = e12 / 2, gt(0, 4) = -e11 / 2;
    gt(0, 8) = -eta / ln, gt(0, 9) = e22 / 2, gt(0, 10) = -e21 / 2;
    gt(1, 2) = 1 / ln, gt(1, 8) = -1 / ln;
    gt(2, 1) = -1 / ln, gt(2, 7) = 1 / ln;
    Eigen::Matrix<double, 6, 12> p = Eigen::Matrix<double, 6, 12>::Zero();
    p.block<3, 3>(0, 3).setIdentity();
    p.block<3, 3>(3, 9).setIdentity();
    p.topRows<3>() -= gt;
    p.bottomRows<3>() -= gt;
    // Moments conjugate to the spins: J^-T m.
    Eigen::Matrix<double, 6, 1> mw;
    mw.head<3>() = SpinJacobian(th1).transpose().inverse() * m1;
    mw.tail<3>() = SpinJacobian(th2).transpose().inverse() * m2;
    V12 fl = p.transpose() * mw;
    fl.segment<3>(0) -= n * V3::UnitX();
    fl.segment<3>(6) += n * V3::UnitX();
    V12 f;
    for (int k = 0; k < 4; ++k)
        f.segment<3>(3 * k) = rr * fl.segment<3>(3 * k);
    if (localEnd) {
        const double vy = (m1.z() + m2.z()) / ln, vz = -(m1.y() + m2.y()) / ln;
        localEnd->segment<3>(0) = V3(-n, vy, vz);
        localEnd->segment<3>(3) = m1;
        localEnd->segment<3>(6) = V3(n, -vy, -vz);
        localEnd->segment<3>(9) = m2;
    }
    return f;
}

namespace {

class CorotationalBeam : public NonlinearElement {
  public:
    CorotationalBeam(const ElementContext& c, int number) : NonlinearElement(number) {
        const BarSection b = BeamSectionOf(c, number);
        if (b.released)
            throw ModuleError(CodeModelData,
                              "Element nr " + std::to_string(number) +
                                  ": przeguby na końcach pręta nie są liczone w dużych przemieszczeniach",
                              "Element no. " + std::to_string(number) +
                                  ": end releases are not computed in large displacements");
        parts_ = static_cast<int>(b.chain.size()) - 1;
        freedoms_.dofs = 6;
        freedoms_.count = parts_ + 1;
        freedoms_.node[0] = b.chain.front();
        freedoms_.node[1] = b.chain.back();
        for (int g = 1; g < parts_; ++g)
            freedoms_.node[1 + g] = b.chain[static_cast<size_t>(g)];
        for (int g = 0; g < parts_; ++g) {
            chain_.push_back(b.chain[static_cast<size_t>(g)]);
            part_.emplace_back(b, Position(c.model, b.chain[static_cast<size_t>(g)]),
                               Position(c.model, b.chain[static_cast<size_t>(g + 1)]));
        }
        chain_.push_back(b.chain.back());
    }

    void Trial(const ModelState& s, Eigen::VectorXd& f, Eigen::MatrixXd* k, bool) override {
        f.setZero(6 * (parts_ + 1));
        if (k) k->setZero(f.size(), f.size());
        Eigen::MatrixXd kp;
        for (int g = 0; g < parts_; ++g) {
            const CorotationalPart& part = part_[static_cast<size_t>(g)];
            const int a = 6 * Block(g, parts_), b = 6 * Block(g + 1, parts_);
            const V12 fp = part.Force(s.Node(chain_[static_cast<size_t>(g)]),
                                      s.Node(chain_[static_cast<size_t>(g + 1)]), nullptr);
            f.segment<6>(a) += fp.head<6>();
            f.segment<6>(b) += fp.tail<6>();
            if (!k) continue;
            FreedomNodes fn;
            fn.count = 2;
            fn.dofs = 6;
            fn.node[0] = chain_[static_cast<size_t>(g)];
            fn.node[1] = chain_[static_cast<size_t>(g + 1)];
            DifferenceTangent(
                s, fn, 1e-7 * part.Length(), part.Length(),
                [&part](const NodeState* n, Eigen::VectorXd& out) { out = part.Force(n[0], n[1], nullptr); },
                kp);
            k->block<6, 6>(a, a) += kp.block<6, 6>(0, 0);
            k->block<6, 6>(a, b) += kp.block<6, 6>(0, 6);
            k->block<6, 6>(b, a) += kp.block<6, 6>(6, 0);
            k->block<6, 6>(b, b) += kp.block<6, 6>(6, 6);
        }
    }

    // The energy its parts' deformations store; no work is dissipated.
    bool Energy(const ModelState& s, double& elastic, double& dissipated) const override {
        elastic = dissipated = 0;
        for (int g = 0; g < parts_; ++g)
            elastic += part_[static_cast<size_t>(g)].Energy(s.Node(chain_[static_cast<size_t>(g)]),
                                                            s.Node(chain_[static_cast<size_t>(g + 1)]));
        return true;
    }

    void Results(const ModelState& s, const LoadCase&, PointResults& out) const override {
        out.points = 2;
        out.values = 6;
        for (int end = 0; end < 2; ++end) {
            const int g = end == 0 ? 0 : parts_ - 1;
            V12 fl;
            part_[static_cast<size_t>(g)].Force(s.Node(chain_[static_cast<size_t>(g)]),
                                                s.Node(chain_[static_cast<size_t>(g + 1)]), &fl);
            const NodeState& ns = s.Node(end == 0 ? chain_.front() : chain_.back());
            for (int k = 0; k < 6; ++k) {
                out.value[end][k] = -fl[6 * end + k];
                out.disp[end][k] = k < 3 ? ns.u[k] : ns.theta[k - 3];
            }
        }
    }

  private:
    int parts_ = 1;
    std::vector<int> chain_;
    std::vector<CorotationalPart> part_;
};

} // namespace

std::unique_ptr<NonlinearElement> MakeCorotationalBeam(const ElementContext& c, int number) {
    return std::make_unique<CorotationalBeam>(c, number);
}

} // namespace modul
