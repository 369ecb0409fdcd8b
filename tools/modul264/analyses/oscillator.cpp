#include "analyses/oscillator.h"

#include <Eigen/Dense>
#include <unsupported/Eigen/MatrixFunctions>

namespace modul {

OscillatorStep ExactStep(double omega, double zeta, double dt) {
    // The state (u, v, p, p') moves as z' = A z with p' constant over the
    // step; its end state is exp(A dt) z.
    Eigen::Matrix4d a = Eigen::Matrix4d::Zero();
    a(0, 1) = 1;
    a(1, 0) = -omega * omega;
    a(1, 1) = -2 * zeta * omega;
    a(1, 2) = 1;
    a(2, 3) = 1;
    const Eigen::Matrix4d e = (a * dt).exp();
    OscillatorStep s;
    for (int r = 0; r < 2; ++r) {
        // p' = (p1 - p0) / dt.
        s.a[r][0] = e(r, 0);
        s.a[r][1] = e(r, 1);
        s.a[r][2] = e(r, 2) - e(r, 3) / dt;
        s.a[r][3] = e(r, 3) / dt;
    }
    return s;
}

} // namespace modul
