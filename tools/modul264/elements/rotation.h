#pragma once
// Finite rotations: the skew matrix of a vector, the exponential and
// logarithmic maps between rotation vectors and matrices, and the Jacobian
// that turns a rotation vector's increment into the spin it causes.

#include <Eigen/Dense>
#include <cmath>

namespace modul {

inline Eigen::Matrix3d Skew(const Eigen::Vector3d& v) {
    Eigen::Matrix3d s;
    s << 0, -v.z(), v.y(), v.z(), 0, -v.x(), -v.y(), v.x(), 0;
    return s;
}

// exp(Skew(v)) by Rodrigues' formula.
inline Eigen::Matrix3d RotationOf(const Eigen::Vector3d& v) {
    const double t = v.norm();
    if (t < 1e-12) return Eigen::Matrix3d::Identity() + Skew(v);
    return Eigen::AngleAxisd(t, v / t).toRotationMatrix();
}

// The rotation vector of a rotation matrix (angle up to pi).
inline Eigen::Vector3d RotationVector(const Eigen::Matrix3d& r) {
    const Eigen::AngleAxisd aa(r);
    return aa.angle() * aa.axis();
}

// The spin w of R exp(Skew(v)) -> (dR) R^T = Skew(w) for R = exp(Skew(v)):
// w = J(v) dv with J the left Jacobian of the rotation group.
inline Eigen::Matrix3d SpinJacobian(const Eigen::Vector3d& v) {
    const double t = v.norm();
    const Eigen::Matrix3d s = Skew(v);
    if (t < 1e-6) return Eigen::Matrix3d::Identity() + 0.5 * s + s * s / 6.0;
    return Eigen::Matrix3d::Identity() + (1 - std::cos(t)) / (t * t) * s +
           (t - std::sin(t)) / (t * t * t) * s * s;
}

} // namespace modul
