// The three geometries of a bar part.
//
// Linear: the basic deformations are the local end displacements' linear
// combinations (elongation, end rotations from the chord, twist).
//
// P-Delta: the same deformations, and the consistent geometric stiffness
// of the cubic bending shape (Przemieniecki, Theory of Matrix Structural
// Analysis, ch. 15) under the part's current axial force, which is the
// basic axial force: the elastic bar's of its current elongation, a fibre
// section's of its fibres. A chord-only part (an end release, a fibre
// part) takes the geometric stiffness of a straight string (N / L across
// the bar), which needs no end rotation (OpenSees's PDeltaCrdTransf).
//
// Corotational: the element-independent corotational formulation (Rankin
// and Nour-Omid; in the form of Crisfield, Non-linear Finite Element
// Analysis of Solids and Structures, vol. 2, ch. 17, and Battini and
// Pacoste, 2002; for a chord-only part, OpenSees's CorotCrdTransf3d). A frame follows the part: its x axis
// through the current end points, its y axis from the mean of the ends' turned y axes. The ends' rotations
// relative to that frame, the twist and the elongation of the shallow arch (the chord's lengthening plus that
// of the bent axis, (2 a² - a b + 2 b²) / 30 of the length in each plane for end rotations a and b) are the
// basic deformations; their variation carries the basic forces back to the nodes. With the arch's elongation
// the axial force stiffens or softens the part's own bending (its P-delta), not only through the turning of
// its chord: with one part a bar, a column's second-order sway matches that of the consistent geometric
// stiffness. The tangent is the basic tangent carried by that variation plus the variation's own change under
// the basic forces held (the geometric stiffness), the latter by central differences.

#include "elements/bar_geometry.h"

#include "elements/rotation.h"

#include <cmath>

namespace modul {

using V3 = Eigen::Vector3d;
using M3 = Eigen::Matrix3d;
using V6 = Eigen::Matrix<double, 6, 1>;
using M6 = Eigen::Matrix<double, 6, 6>;

Eigen::Matrix<double, 6, 12> BasicOfLocal(double L) {
    Eigen::Matrix<double, 6, 12> g = Eigen::Matrix<double, 6, 12>::Zero();
    g(0, 0) = -1;
    g(0, 6) = 1;
    for (int r : {1, 2}) {
        g(r, 1) = 1 / L;
        g(r, 7) = -1 / L;
        g(r + 2, 2) = -1 / L;
        g(r + 2, 8) = 1 / L;
    }
    g(1, 5) = 1;
    g(2, 11) = 1;
    g(3, 4) = 1;
    g(4, 10) = 1;
    g(5, 3) = -1;
    g(5, 9) = 1;
    return g;
}

M3 AxesAlong(const V3& x1, const V3& x2) {
    const V3 e = (x2 - x1).normalized();
    const V3 other = std::abs(e.x()) < 0.9 ? V3::UnitX() : V3::UnitY();
    const V3 z = e.cross(other).normalized();
    M3 r;
    r.row(0) = e;
    r.row(1) = z.cross(e);
    r.row(2) = z;
    return r;
}

namespace {

// The geometry in small displacements: linear, or P-Delta with the
// geometric stiffness of the axial force.
class SmallGeometry : public BarGeometry {
  public:
    SmallGeometry(bool pdelta, const M3& axes, const V3& x1, const V3& x2, double polarOverArea, bool string)
        : pdelta_(pdelta), string_(string), polar_(polarOverArea), axes_(axes) {
        length_ = (x2 - x1).norm();
        t_.setZero();
        for (int k = 0; k < 4; ++k)
            t_.block<3, 3>(3 * k, 3 * k) = axes;
        gt_ = BasicOfLocal(length_) * t_;
    }
    BarKinematics Kinematics() const override {
        return pdelta_ ? BarKinematics::PDelta : BarKinematics::Linear;
    }
    static EndVector Gather(const NodeState& a, const NodeState& b) {
        EndVector u;
        u << a.u, a.theta, b.u, b.theta;
        return u;
    }
    BasicVector Deformations(const NodeState& a, const NodeState& b) const override {
        return gt_ * Gather(a, b);
    }
    void Forces(const NodeState& a, const NodeState& b, const BasicVector& q, const BasicMatrix& kb,
                EndVector& f, EndMatrix* k) const override {
        f = gt_.transpose() * q;
        if (k) *k = gt_.transpose() * kb * gt_;
        SecondOrder(a, b, q[0], f, k);
    }
    EndVector LocalEndForces(const NodeState& a, const NodeState& b, const BasicVector& q) const override {
        EndVector f = BasicOfLocal(length_).transpose() * q;
        if (pdelta_) f += Geometric(q[0]) * (t_ * Gather(a, b));
        return f;
    }
    void SecondOrder(const NodeState& a, const NodeState& b, double n, EndVector& f,
                     EndMatrix* k) const override {
        if (!pdelta_) return;
        const EndMatrix kg = t_.transpose() * Geometric(n) * t_;
        f += kg * Gather(a, b);
        if (k) *k += kg;
    }
    double Elongation(const NodeState& a, const NodeState& b) const override {
        return axes_.row(0).dot(b.u - a.u);
    }
    void AxialForces(const NodeState& a, const NodeState& b, double n, double ka,
                     Eigen::Matrix<double, 6, 1>& f, Eigen::Matrix<double, 6, 6>* k) const override {
        const V3 e = axes_.row(0).transpose();
        f.head<3>() = -n * e;
        f.tail<3>() = n * e;
        M3 kk = ka * e * e.transpose();
        if (pdelta_) {
            const M3 g = n / length_ * (M3::Identity() - e * e.transpose());
            const V3 du = b.u - a.u;
            f.head<3>() -= g * du;
            f.tail<3>() += g * du;
            kk += g;
        }
        if (!k) return;
        k->block<3, 3>(0, 0) = kk;
        k->block<3, 3>(3, 3) = kk;
        k->block<3, 3>(0, 3) = -kk;
        k->block<3, 3>(3, 0) = -kk;
    }

  private:
    // The geometric stiffness in the local axes for the axial force n.
    EndMatrix Geometric(double n) const {
        const double L = length_;
        EndMatrix g = EndMatrix::Zero();
        if (string_) {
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
        const double t = n * polar_ / L;
        g(3, 3) = g(9, 9) = t;
        g(3, 9) = g(9, 3) = -t;
        return g;
    }

    bool pdelta_ = false, string_ = false;
    double polar_ = 0;
    M3 axes_;
    EndMatrix t_;
    Eigen::Matrix<double, 6, 12> gt_;
};

class CorotationalGeometry : public BarGeometry {
  public:
    CorotationalGeometry(const M3& axes, const V3& x1, const V3& x2, bool arch)
        : arch_(arch), x1_(x1), x2_(x2), r0_(axes.transpose()) {
        length_ = (x2 - x1).norm();
    }
    BarKinematics Kinematics() const override { return BarKinematics::Corotational; }

    BasicVector Deformations(const NodeState& a, const NodeState& b) const override {
        const Frame f = FrameOf(a, b);
        BasicVector v;
        v << f.ln - length_ + length_ * Bow(f), f.th1.z(), f.th2.z(), f.th1.y(), f.th2.y(),
            f.th2.x() - f.th1.x();
        return v;
    }

    void Forces(const NodeState& a, const NodeState& b, const BasicVector& q, const BasicMatrix& kb,
                EndVector& f, EndMatrix* k) const override {
        const Frame fr = FrameOf(a, b);
        f = Map(fr, q, nullptr);
        if (!k) return;
        // The variation of the deformations: its columns are the end forces
        // of unit basic forces.
        Eigen::Matrix<double, 12, 6> bt;
        for (int i = 0; i < 6; ++i)
            bt.col(i) = Map(fr, BasicVector::Unit(i), nullptr);
        // The geometric stiffness: the change of the end forces of q held,
        // translations stepping additively, rotations by a spin, as the
        // Newton update turns them.
        EndMatrix kg;
        const double step = 1e-7 * length_;
        NodeState n[2] = {a, b};
        for (int i = 0; i < 2; ++i)
            for (int d = 0; d < 6; ++d) {
                const NodeState keep = n[i];
                const double h = d < 3 ? step : step / length_;
                EndVector fp, fm;
                for (int sign : {1, -1}) {
                    if (d < 3) {
                        n[i].u[d] += sign * h;
                    } else {
                        V3 w = V3::Zero();
                        w[d - 3] = sign * h;
                        n[i].rot = RotationOf(w) * keep.rot;
                        n[i].theta[d - 3] += sign * h;
                    }
                    (sign > 0 ? fp : fm) = Map(FrameOf(n[0], n[1]), q, nullptr);
                    n[i] = keep;
                }
                kg.col(6 * i + d) = (fp - fm) / (2 * h);
            }
        *k = bt * kb * bt.transpose() + 0.5 * (kg + kg.transpose());
    }

    EndVector LocalEndForces(const NodeState& a, const NodeState& b, const BasicVector& q) const override {
        EndVector local;
        Map(FrameOf(a, b), q, &local);
        return local;
    }

    void SecondOrder(const NodeState&, const NodeState&, double, EndVector&, EndMatrix*) const override {}

    double Elongation(const NodeState& a, const NodeState& b) const override {
        return (x2_ + b.u - x1_ - a.u).norm() - length_;
    }
    void AxialForces(const NodeState& a, const NodeState& b, double n, double ka,
                     Eigen::Matrix<double, 6, 1>& f, Eigen::Matrix<double, 6, 6>* k) const override {
        const V3 d = x2_ + b.u - x1_ - a.u;
        const double l = d.norm();
        const V3 e = d / l;
        f.head<3>() = -n * e;
        f.tail<3>() = n * e;
        if (!k) return;
        const M3 kk = ka * e * e.transpose() + n / l * (M3::Identity() - e * e.transpose());
        k->block<3, 3>(0, 0) = kk;
        k->block<3, 3>(3, 3) = kk;
        k->block<3, 3>(0, 3) = -kk;
        k->block<3, 3>(3, 0) = -kk;
    }

  private:
    // The part's current frame (columns) and its ends' rotations relative
    // to it; `d` the chord, `q1`, `q2` the ends' turned y axes.
    struct Frame {
        V3 d, q1, q2, th1, th2;
        M3 rr;
        double ln = 0;
    };
    Frame FrameOf(const NodeState& a, const NodeState& b) const {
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
    double Bow(const Frame& f) const {
        if (!arch_) return 0;
        const double ay = f.th1.y(), by = f.th2.y(), az = f.th1.z(), bz = f.th2.z();
        return (2 * ay * ay - ay * by + 2 * by * by + 2 * az * az - az * bz + 2 * bz * bz) / 30;
    }

    // The end forces (global axes) of the basic forces q in the frame f;
    // `local` receives them in the frame's axes.
    EndVector Map(const Frame& fr, const BasicVector& q, EndVector* local) const {
        const V3& q1 = fr.q1;
        const V3& q2 = fr.q2;
        const V3 qm = 0.5 * (q1 + q2);
        const M3& rr = fr.rr;
        const V3& th1 = fr.th1;
        const V3& th2 = fr.th2;
        const double ln = fr.ln;
        const double ay = th1.y(), by = th2.y(), az = th1.z(), bz = th2.z();
        const double n = q[0], nl = arch_ ? n * length_ / 30 : 0, tq = q[5];
        // The end moments: the basic ones plus the axial force's work on the
        // arch's elongation.
        const V3 m1(-tq, q[3] + nl * (4 * ay - by), q[1] + nl * (4 * az - bz));
        const V3 m2(tq, q[4] + nl * (4 * by - ay), q[2] + nl * (4 * bz - az));
        // The frame's spin from the nodes' motions (local components).
        const V3 ql = rr.transpose() * qm, q1l = rr.transpose() * q1, q2l = rr.transpose() * q2;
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
        V6 mw;
        mw.head<3>() = SpinJacobian(th1).transpose().inverse() * m1;
        mw.tail<3>() = SpinJacobian(th2).transpose().inverse() * m2;
        EndVector fl = p.transpose() * mw;
        fl.segment<3>(0) -= n * V3::UnitX();
        fl.segment<3>(6) += n * V3::UnitX();
        EndVector f;
        for (int k = 0; k < 4; ++k)
            f.segment<3>(3 * k) = rr * fl.segment<3>(3 * k);
        if (local) {
            const double vy = (m1.z() + m2.z()) / ln, vz = -(m1.y() + m2.y()) / ln;
            local->segment<3>(0) = V3(-n, vy, vz);
            local->segment<3>(3) = m1;
            local->segment<3>(6) = V3(n, -vy, -vz);
            local->segment<3>(9) = m2;
        }
        return f;
    }

    bool arch_ = true;
    V3 x1_, x2_;
    M3 r0_; // columns: the local axes at the start
};

} // namespace

std::unique_ptr<BarGeometry> MakeBarGeometry(BarKinematics kind, const M3& axes, const V3& x1, const V3& x2,
                                             double polarOverArea, bool chordOnly) {
    if (kind == BarKinematics::Corotational)
        return std::make_unique<CorotationalGeometry>(axes, x1, x2, !chordOnly);
    return std::make_unique<SmallGeometry>(kind == BarKinematics::PDelta, axes, x1, x2, polarOverArea,
                                           chordOnly);
}

} // namespace modul
