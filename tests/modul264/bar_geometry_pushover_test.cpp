// Fibre beams with P-Delta and in large displacements: a column under a
// constant axial load pushed sideways past the formation of its hinge
// follows the mechanism line of the plastic hinge theory, the axial load's
// overturning moment taken off its lateral force.

#include "module_fixture.h"

#include <cmath>

using namespace testziv;

namespace {

constexpr std::array<int, 6> Fixed = {1, 1, 1, 1, 1, 1};
constexpr std::array<int, 6> Planar = {0, 0, 1, 1, 1, 0};
constexpr double E = 200e9, Fy = 235e6;

// A cantilever column along Y, L = 2 m, a 100 × 200 rectangle bending
// about its strong axis in the X-Y plane, in four fibre beams. Its top
// carries P = 0,3 N_p through a spring whose characteristic is flat past
// 0,1 mm, compressed by a node driven down 20 mm a step: the spring's force
// stays P from the first step on, whatever the scheme's factor (the loads
// of a scheme grow together). A stiff prescribed-displacement spring pushes
// the top sideways by 0,5 δ_y a step up to 6 δ_y, δ_y = M_y,N L² / (3 E I)
// the first-order top displacement at first yield under P, M_y,N = (f_y -
// P / A) W. Once the hinge has formed at the foot, equilibrium in the
// deformed state gives H L + P δ = M_p,N with M_p,N = M_p (1 - (P / N_p)²)
// (the rectangle's interaction), so H = (M_p,N - P δ) / L with P-Delta and
// in large displacements (the top's drop, L (1 - cos φ), is 0,05 % of L
// here), and H = M_p,N / L in small displacements.
TEST(BarGeometryPushover, ColumnUnderAxialLoadFollowsMechanismLine) {
    const double L = 2, b = 0.1, h = 0.2, A = b * h, Iy = b * h * h * h / 12;
    const double Np = Fy * A, P = 0.3 * Np, Mp = Fy * b * h * h / 4, MpN = Mp * (1 - 0.09);
    const double MyN = (Fy - P / A) * b * h * h / 6, deltaY = MyN * L * L / (3 * E * Iy);
    const int n = 4, steps = 12;
    struct Case {
        const char* name;
        int geometricKind;  // 4 P-Delta, 2 large displacements, 0 none
        double overturning; // the share of P δ the mechanism line takes off
    };
    for (const Case& c : {Case{"P-Delta", 4, 1}, Case{"large displacements", 2, 1}, Case{"small", 0, 0}}) {
        SCOPED_TRACE(c.name);
        Model m;
        const int mat = m.AddMaterial(E, 0.3);
        std::vector<int> nodes, bars;
        for (int i = 0; i <= n; ++i)
            nodes.push_back(m.AddNode(0, L * i / n, 0, i == 0 ? Fixed : Planar));
        const int orient = m.AddNode(0, 0, 1, Fixed), top = nodes.back();
        m.nonlinear.push_back({EntryKind::Physical, Cells({-3, -7, Fy})});
        if (c.geometricKind) m.nonlinear.push_back({c.geometricKind, {}});
        const int word = c.geometricKind ? NonlinearWord({1, 2}) : NonlinearWord({1});
        for (int i = 0; i < n; ++i) {
            bars.push_back(
                m.Beam(nodes[size_t(i)], nodes[size_t(i) + 1], orient, mat, A, 1e-6, Iy, h * b * b * b / 12));
            m.elements.back().attribute = word;
        }
        // The axial load: a spring from the top to a node driven down.
        m.HoldDown(top, mat, m.ConstantForceCurve(P), 0.02 * steps);
        const double k = 1e12;
        const double push = 6 * deltaY;
        const int pusher = m.BoundarySpring(top, {push, 0, 0}, k, false, 3, {push * k, 0, 0});
        m.AddScheme();
        m.after = "    1\r\n    3  1.000000E-03  Rectangular 0,1x0,2\r\n" + I(n, 5) + "\r\n";
        for (int e : bars)
            m.after += I(e, 5) + "    3\r\n";
        ModuleRun r = RunModel(m, Params::NonlinearStatics(steps));
        ASSERT_EQ(r.outcome.code, 0) << r.outcome.message;
        ASSERT_EQ(r.results.displacements.size(), size_t(steps));
        // Sets 6 and 12 hold 3 δ_y and 6 δ_y.
        for (int set : {5, 11}) {
            const double d = r.results.Disp(set, top, 0), H = std::fabs(r.results.Value(set, pusher, 1, 0));
            EXPECT_NEAR(d / (push * (set + 1) / steps), 1, 1e-3) << set;
            const double expected = (MpN - c.overturning * P * d) / L;
            EXPECT_NEAR(H / expected, 1, 0.03) << d / deltaY;
        }
    }
}

// A portal frame (columns 3 m, beam 4 m, all the same 100 × 200 rectangle
// in four fibre beams each, bending in the frame's plane), each column
// under P = 0,3 N_p held constant by a flat spring as above, its beam
// pushed sideways at the left joint up to 0,2 m. The columns are weaker
// than the beam under their axial load, so the sway mechanism hinges both
// columns at their feet and tops: H h = Σ M_p,N - 2 P δ with P-Delta (the
// two axial loads' overturning), H h = Σ M_p,N in small displacements. The
// beam's shear, the sum of the column tops' moments over the span, takes
// V from the windward column's axial force and adds it to the leeward
// one's: M_p,N of each column is taken at its own axial force.
TEST(BarGeometryPushover, PortalFrameSwayMechanismWithPDelta) {
    const double h = 3, span = 4, b = 0.1, d = 0.2, A = b * d, Iy = b * d * d * d / 12;
    const double Np = Fy * A, P = 0.3 * Np, Mp = Fy * b * d * d / 4;
    auto mpn = [&](double n) { return Mp * (1 - (n / Np) * (n / Np)); };
    const double V = 2 * mpn(P) / span, sumMp = 2 * (mpn(P - V) + mpn(P + V));
    const int n = 4, steps = 20;
    const double push = 0.2;
    std::vector<double> peak(2, 0.0);
    for (const bool pdelta : {true, false}) {
        SCOPED_TRACE(pdelta ? "P-Delta" : "small");
        Model m;
        const int mat = m.AddMaterial(E, 0.3);
        m.nonlinear.push_back({EntryKind::Physical, Cells({-3, -7, Fy})});
        if (pdelta) m.nonlinear.push_back({EntryKind::PDelta, {}});
        const int word = pdelta ? NonlinearWord({1, 2}) : NonlinearWord({1});
        std::vector<int> bars;
        // Each bar's orientation node lies off its line along Z: the
        // section's height in the frame's plane.
        auto chain = [&](std::vector<int> nodes) {
            const Node& first = m.nodes[size_t(nodes[0]) - 1];
            const int orient = m.AddNode(first.x, first.y, 1, Fixed);
            for (size_t i = 0; i + 1 < nodes.size(); ++i) {
                bars.push_back(m.Beam(nodes[i], nodes[i + 1], orient, mat, A, 1e-6, Iy, d * b * b * b / 12));
                m.elements.back().attribute = word;
            }
        };
        std::vector<int> left, right, beam;
        for (int i = 0; i <= n; ++i) {
            left.push_back(m.AddNode(0, h * i / n, 0, i == 0 ? Fixed : Planar));
            right.push_back(m.AddNode(span, h * i / n, 0, i == 0 ? Fixed : Planar));
        }
        beam.push_back(left.back());
        for (int i = 1; i < n; ++i)
            beam.push_back(m.AddNode(span * i / n, h, 0, Planar));
        beam.push_back(right.back());
        chain(left);
        chain(right);
        chain(beam);
        const double k = 1e12;
        const int curve = m.ConstantForceCurve(P);
        for (int top : {left.back(), right.back()})
            m.HoldDown(top, mat, curve, 0.02 * steps);
        const int pusher = m.BoundarySpring(left.back(), {push, 0, 0}, k, false, 3, {push * k, 0, 0});
        m.AddScheme();
        m.after = "    1\r\n    3  1.000000E-03  Rectangular 0,1x0,2\r\n" +
                  I(static_cast<long long>(bars.size()), 5) + "\r\n";
        for (int e : bars)
            m.after += I(e, 5) + "    3\r\n";
        ModuleRun r = RunModel(m, Params::NonlinearStatics(steps));
        ASSERT_EQ(r.outcome.code, 0) << r.outcome.message;
        ASSERT_EQ(r.results.displacements.size(), size_t(steps));
        // From half the push on, the mechanism has formed.
        for (int set = steps / 2 - 1; set < steps; ++set) {
            const double delta = r.results.Disp(set, left.back(), 0),
                         H = std::fabs(r.results.Value(set, pusher, 1, 0));
            const double expected = (sumMp - (pdelta ? 2 * P * delta : 0)) / h;
            EXPECT_NEAR(H / expected, 1, 0.03) << delta;
            peak[pdelta ? 0 : 1] = std::max(peak[pdelta ? 0 : 1], H);
        }
    }
    // P-Delta takes at least its overturning at half the push off the peak.
    EXPECT_LT(peak[0], peak[1] - 2 * P * (push / 2) / h * 0.97);
}

// Nonlinear dynamics takes the same combinations: a stiff fibre beam
// (yield far out of reach) in large displacements with free motion, pinned
// at one end and carrying a point mass at the other, released 45° from the
// vertical under gravity, swings as a pendulum with the period
// 4 sqrt(L / g) K(sin 22,5°) (K the complete elliptic integral of the first
// kind) over three periods and keeps its length. The bob's rotations carry
// no mass: it turns with the bar, at the angular velocity and acceleration
// of its translations (r × v / L², r × a / L²). While every step started
// these rotations where their Newmark motion took them, the run stopped
// after 1,3 periods with an indefinite tangent, and the written rotational
// accelerations wandered by up to twice the true ones.
TEST(BarGeometryDynamics, FibrePendulumSwingsWithItsLargeSwingPeriod) {
    const double L = 1, mass = 2, g = 9.81, dt = 0.005, pi = 3.14159265358979323846;
    const double start = pi / 4, c0 = std::cos(start), s0 = std::sin(start);
    double a = 1, b = std::cos(start / 2); // AGM for K(sin 22,5°)
    for (int i = 0; i < 20; ++i) {
        const double mean = 0.5 * (a + b);
        b = std::sqrt(a * b);
        a = mean;
    }
    const double period = 4 * std::sqrt(L / g) * pi / (2 * a);
    const int steps = static_cast<int>(3.1 * period / dt);
    Model m;
    const int mat = m.AddMaterial(210e9, 0.3);
    const int pin = m.AddNode(0, 0, 0, {1, 1, 1, 1, 0, 1}), bob = m.AddNode(L * c0, 0, -L * s0);
    const int orient = m.AddNode(0, 1, 0, Fixed);
    const double s = 0.05;
    m.Beam(pin, bob, orient, mat, s * s, 0.1406 * s * s * s * s, s * s * s * s / 12, s * s * s * s / 12);
    m.elements.back().attribute = NonlinearWord({1, 2, 3});
    m.nonlinear.push_back({EntryKind::Physical, Cells({-3, -7, 1e15})});
    m.nonlinear.push_back({EntryKind::Geometrical, {}});
    m.nonlinear.push_back({EntryKind::FreeMoving, {}});
    m.AddScheme(1, 0, "Masa").loads[bob] = {mass, mass, mass, 0, 0, 0};
    m.AddScheme(0, 0, "Ciezar").loads[bob] = {0, 0, -mass * g, 0, 0, 0};
    m.after =
        "    1\r\n    3  1.000000E-03  Rectangular 0,05x0,05\r\n" + I(1, 5) + "\r\n" + I(1, 5) + "    3\r\n";
    const Params p = Params::NonlinearDynamics(4, dt, steps, 1);
    const ModuleRun run = RunModel(m, p);
    ASSERT_EQ(run.outcome.code, 0) << run.outcome.message;
    const auto& r = run.results;
    ASSERT_EQ(r.displacements.size(), static_cast<size_t>(steps));
    std::vector<double> crossings; // the bob passing below the pin towards -X
    const double peakAcceleration = g / L * s0;
    for (int k = 0; k < steps; ++k) {
        const double x = L * c0 + r.Disp(k, bob, 0), z = -L * s0 + r.Disp(k, bob, 2);
        EXPECT_NEAR(std::hypot(x, z), L, 1e-4 * L) << k;
        const auto& v = r.velocities[static_cast<size_t>(k)][static_cast<size_t>(bob - 1)];
        const auto& a = r.accelerations[static_cast<size_t>(k)][static_cast<size_t>(bob - 1)];
        EXPECT_NEAR(v[4], (z * v[0] - x * v[2]) / (L * L), 1e-3 * std::sqrt(g / L)) << k;
        EXPECT_NEAR(a[4], (z * a[0] - x * a[2]) / (L * L), 0.03 * peakAcceleration) << k;
        if (k > 0) {
            const double x0 = L * c0 + r.Disp(k - 1, bob, 0);
            if (x0 > 0 && x <= 0) crossings.push_back(dt * (k + x0 / (x0 - x)));
        }
    }
    ASSERT_GE(crossings.size(), 2u);
    const double measured =
        (crossings.back() - crossings.front()) / static_cast<double>(crossings.size() - 1);
    EXPECT_NEAR(measured, period, 0.005 * period);
}

} // namespace
