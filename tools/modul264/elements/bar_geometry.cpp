// The three geometries of a bar part.
//
// Linear: the basic deformations are the local end displacements' linear
// combinations (elongation, end rotations from the chord, twist).
//
// P-Delta: the same deformations; the chord adds the string stiffness of
// its axial force (N / L across the part, OpenSees's PDeltaCrdTransf), and
// the part's own bending the rest of the consistent geometric stiffness of
// the cubic bending shape (Przemieniecki, Theory of Matrix Structural
// Analysis, ch. 15): N L / 30 [4 -1; -1 4] on the end rotations relative
// to the chord in each plane and N (Jy + Jz) / (A L) on the twist, so that
// string and bending together are the cubic shape's whole geometric
// stiffness. The axial force is the part's current basic one: the elastic
// bar's of its current elongation, a fibre section's of its fibres.
//
// Corotational: the element-independent corotational formulation (Rankin
// and Nour-Omid; in the form of Crisfield, Non-linear Finite Element
// Analysis of Solids and Structures, vol. 2, ch. 17, and Battini and
// Pacoste, 2002; OpenSees's CorotCrdTransf3d). A frame follows the part:
// its x axis through the current end points, its y axis from the mean of
// the ends' turned y axes. The ends' rotations relative to that frame, the
// twist and the chord's elongation are the basic deformations; their
// variation carries the basic forces back to the nodes. The part's own
// bending is the shallow arch's: its section's elongation adds that of the
// bent axis, (2 a² - a b + 2 b²) / 30 of the length in each plane for end
// rotations a and b, so that its axial force also stiffens or softens the
// part's bending (its P-delta), not only through the turning of its chord:
// with one part a bar, a column's second-order sway matches that of the
// consistent geometric stiffness. The tangent is the basic tangent carried
// by the variation plus the variation's own change under the basic forces
// held (the chord's geometric stiffness), the latter by central
// differences.
//
// A truss or spring works along its line: its elongation (along its
// initial line in small displacements, the change of its length in large
// ones) and its axial force along the line, with the string stiffness of
// that force across it in P-Delta and large displacements.

#include "elements/bar_geometry.h"

#include "elements/rotation.h"

#include <cmath>

namespace modul {

using V3 = Eigen::Vector3d;
using M3 = Eigen::Matrix3d;
using V6 = Eigen::Matrix<double, 6, 1>;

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

BasicVector BasicOfLocal(const EndVector& u, double L) {
    const double v = (u[1] - u[7]) / L, w = (u[8] - u[2]) / L;
    BasicVector b;
    b << u[6] - u[0], u[5] + v, u[11] + v, u[4] + w, u[10] + w, u[9] - u[3];
    return b;
}

EndVector LocalOfBasic(const BasicVector& q, double L) {
    const double vy = (q[1] + q[2]) / L, vz = (q[3] + q[4]) / L;
    EndVector f;
    f << -q[0], vy, -vz, -q[5], q[3], q[1], q[0], -vy, vz, q[5], q[4], q[2];
    return f;
}

EndVector GlobalOfLocal(const M3& axes, const EndVector& local) {
    EndVector g;
    for (int k = 0; k < 4; ++k)
        g.segment<3>(3 * k) = axes.transpose() * local.segment<3>(3 * k);
    return g;
}

EndVector LocalOfGlobal(const M3& axes, const EndVector& global) {
    EndVector l;
    for (int k = 0; k < 4; ++k)
        l.segment<3>(3 * k) = axes * global.segment<3>(3 * k);
    return l;
}

EndMatrix GlobalOfLocal(const M3& axes, const EndMatrix& local) {
    EndMatrix g;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            g.block<3, 3>(3 * i, 3 * j).noalias() = axes.transpose() * local.block<3, 3>(3 * i, 3 * j) * axes;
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

EndVector Gather(const NodeState& a, const NodeState& b) {
    EndVector u;
    u << a.u, a.theta, b.u, b.theta;
    return u;
}

// The geometry in small displacements: linear, or P-Delta.
class SmallGeometry : public BarGeometry {
  public:
    SmallGeometry(bool pdelta, const M3& axes, const V3& x1, const V3& x2, double polarOverArea, bool axial)
        : pdelta_(pdelta), axial_(axial), polar_(polarOverArea), axes_(axes) {
        length_ = (x2 - x1).norm();
    }
    BarKinematics Kinematics() const override {
        return pdelta_ ? BarKinematics::PDelta : BarKinematics::Linear;
    }
    BasicVector Deformations(const NodeState& a, const NodeState& b) const override {
        if (axial_) {
            BasicVector v = BasicVector::Zero();
            v[0] = axes_.row(0).dot(b.u - a.u);
            return v;
        }
        return BasicOfLocal(LocalOfGlobal(axes_, Gather(a, b)), length_);
    }
    void Forces(const NodeState& a, const NodeState& b, const BasicVector& q, const BasicMatrix& kb,
                EndVector& f, EndMatrix* k) const override {
        EndVector fl = LocalOfBasic(q, length_);
        EndMatrix kl;
        if (k) {
            const Eigen::Matrix<double, 6, 12> g = BasicOfLocal(length_);
            kl.noalias() = g.transpose() * kb * g;
        }
        if (pdelta_) String(q[0], LocalOfGlobal(axes_, Gather(a, b)), fl, k ? &kl : nullptr);
        f = GlobalOfLocal(axes_, fl);
        if (k) *k = GlobalOfLocal(axes_, kl);
    }
    EndVector LocalEndForces(const NodeState& a, const NodeState& b, const BasicVector& q) const override {
        EndVector f = LocalOfBasic(q, length_);
        if (pdelta_) String(q[0], LocalOfGlobal(axes_, Gather(a, b)), f, nullptr);
        return f;
    }
    // The cubic shape's geometric stiffness beyond the string's, in the
    // basic system; the axial force its section's (the tangent holds it).
    void Unbend(const BasicVector& v, BasicVector& q, BasicMatrix* k) const override {
        if (!pdelta_ || axial_) return;
        const double c = q[0] * length_ / 30, t = q[0] * polar_ / length_;
        q[1] += c * (4 * v[1] - v[2]);
        q[2] += c * (4 * v[2] - v[1]);
        q[3] += c * (4 * v[3] - v[4]);
        q[4] += c * (4 * v[4] - v[3]);
        q[5] += t * v[5];
        if (!k) return;
        for (int i : {1, 3}) {
            (*k)(i, i) += 4 * c;
            (*k)(i + 1, i + 1) += 4 * c;
            (*k)(i, i + 1) -= c;
            (*k)(i + 1, i) -= c;
        }
        (*k)(5, 5) += t;
    }

  private:
    // The axial force n across the part's chord, whose ends' local
    // displacements are u: the forces n / L of their difference across it,
    // and that stiffness.
    void String(double n, const EndVector& u, EndVector& f, EndMatrix* k) const {
        const double s = n / length_;
        for (int d : {1, 2}) {
            const double across = s * (u[6 + d] - u[d]);
            f[d] -= across;
            f[6 + d] += across;
            if (!k) continue;
            (*k)(d, d) += s;
            (*k)(6 + d, 6 + d) += s;
            (*k)(d, 6 + d) -= s;
            (*k)(6 + d, d) -= s;
        }
    }

    bool pdelta_ = false, axial_ = false;
    double polar_ = 0;
    M3 axes_;
};

// The corotational beam part.
class CorotationalGeometry : public BarGeometry {
  public:
    CorotationalGeometry(const M3& axes, const V3& x1, const V3& x2)
        : x1_(x1), x2_(x2), r0_(axes.transpose()) {
        length_ = (x2 - x1).norm();
    }
    BarKinematics Kinematics() const override { return BarKinematics::Corotational; }

    BasicVector Deformations(const NodeState& a, const NodeState& b) const override {
        const Frame f = FrameOf(a, b);
        BasicVector v;
        v << f.ln - length_, f.th1.z(), f.th2.z(), f.th1.y(), f.th2.y(), f.th2.x() - f.th1.x();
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

    double ChordLength(const BasicVector& v) const override { return length_ + v[0]; }

    // The shallow arch: its elongation adds length × bow(v), and the
    // axial force works on the bow's change with the end rotations.
    BasicVector Bend(const BasicVector& v) const override {
        BasicVector s = v;
        s[0] += length_ * Bow(v);
        return s;
    }
    void Unbend(const BasicVector& v, BasicVector& q, BasicMatrix* k) const override {
        // The bow's gradient over the end rotations, times the length.
        BasicVector g = BasicVector::Zero();
        const double c = length_ / 30;
        g[1] = c * (4 * v[1] - v[2]);
        g[2] = c * (4 * v[2] - v[1]);
        g[3] = c * (4 * v[3] - v[4]);
        g[4] = c * (4 * v[4] - v[3]);
        const double n = q[0];
        if (k) {
            // J = I + e0 gᵀ: J^T k J, and the axial force on the bow's
            // curvature.
            BasicMatrix j = BasicMatrix::Identity();
            j.row(0) += g.transpose();
            *k = (j.transpose() * *k * j).eval();
            for (int i : {1, 3}) {
                (*k)(i, i) += 4 * c * n;
                (*k)(i + 1, i + 1) += 4 * c * n;
                (*k)(i, i + 1) -= c * n;
                (*k)(i + 1, i) -= c * n;
            }
        }
        q += n * g;
        q[0] = n;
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
    static double Bow(const BasicVector& v) {
        const double az = v[1], bz = v[2], ay = v[3], by = v[4];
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
        const double n = q[0], tq = q[5];
        const V3 m1(-tq, q[3], q[1]);
        const V3 m2(tq, q[4], q[2]);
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

    V3 x1_, x2_;
    M3 r0_; // columns: the local axes at the start
};

// The corotational truss or spring: its elongation is the change of its
// length, its force acts along its current line.
class CorotationalAxial : public BarGeometry {
  public:
    CorotationalAxial(const V3& x1, const V3& x2) : x1_(x1), x2_(x2) { length_ = (x2 - x1).norm(); }
    BarKinematics Kinematics() const override { return BarKinematics::Corotational; }
    BasicVector Deformations(const NodeState& a, const NodeState& b) const override {
        BasicVector v = BasicVector::Zero();
        v[0] = (x2_ + b.u - x1_ - a.u).norm() - length_;
        return v;
    }
    void Forces(const NodeState& a, const NodeState& b, const BasicVector& q, const BasicMatrix& kb,
                EndVector& f, EndMatrix* k) const override {
        const V3 d = x2_ + b.u - x1_ - a.u;
        const double l = d.norm(), n = q[0];
        const V3 e = d / l;
        f.setZero();
        f.segment<3>(0) = -n * e;
        f.segment<3>(6) = n * e;
        if (!k) return;
        const M3 kk = kb(0, 0) * e * e.transpose() + n / l * (M3::Identity() - e * e.transpose());
        k->setZero();
        k->block<3, 3>(0, 0) = kk;
        k->block<3, 3>(6, 6) = kk;
        k->block<3, 3>(0, 6) = -kk;
        k->block<3, 3>(6, 0) = -kk;
    }
    EndVector LocalEndForces(const NodeState&, const NodeState&, const BasicVector& q) const override {
        EndVector f = EndVector::Zero();
        f[0] = -q[0];
        f[6] = q[0];
        return f;
    }

  private:
    V3 x1_, x2_;
};

} // namespace

std::unique_ptr<BarGeometry> MakeBarGeometry(BarKinematics kind, const M3& axes, const V3& x1, const V3& x2,
                                             double polarOverArea, bool axial) {
    if (kind == BarKinematics::Corotational) {
        if (axial) return std::make_unique<CorotationalAxial>(x1, x2);
        return std::make_unique<CorotationalGeometry>(axes, x1, x2);
    }
    return std::make_unique<SmallGeometry>(kind == BarKinematics::PDelta, axes, x1, x2, polarOverArea, axial);
}

} // namespace modul
