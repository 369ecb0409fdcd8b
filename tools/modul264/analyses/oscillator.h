#pragma once
// The exact response of one damped oscillator
//     u'' + 2 zeta omega u' + omega^2 u = p(t)
// over a step in which p varies linearly (the recurrence of Nigam and
// Jennings): the state (u, u') at the step's end from the state at its
// start and p at its two ends. Its coefficients are the exponential of the
// oscillator's state matrix extended by p and its slope, so one form holds
// for every damping, under, over and at the critical one, and every step.
// Used by modal superposition (one oscillator a mode) and by the response
// spectra (one a period).

namespace modul {

struct OscillatorStep {
    // u1 = a[0][0] u0 + a[0][1] v0 + a[0][2] p0 + a[0][3] p1, v1 likewise.
    double a[2][4] = {};

    void Advance(double& u, double& v, double p0, double p1) const {
        const double u1 = a[0][0] * u + a[0][1] * v + a[0][2] * p0 + a[0][3] * p1;
        const double v1 = a[1][0] * u + a[1][1] * v + a[1][2] * p0 + a[1][3] * p1;
        u = u1;
        v = v1;
    }
};

OscillatorStep ExactStep(double omega, double zeta, double dt);

// Where the step keeps its digits in double precision: its coefficients
// (the exponential of the oscillator's matrix over dt) lose them as omega dt
// and zeta omega dt grow. Measured against the coefficients in 80 digits,
// they stay within about 1e-7 of their size up to omega dt = 200 (undamped,
// the worst case) for damping ratios up to 1000; beyond, the error grows
// fast (1e-4 at omega dt = 1000 undamped) and at last gives no number.
constexpr double MaxOmegaStep = 200;

} // namespace modul
