// A push-over of fibre beams under a prescribed displacement: the run goes
// on along the plastic plateau, the force staying at the collapse load of
// the plastic hinge theory.

#include "module_fixture.h"

#include <cmath>

using namespace testziv;

namespace {

constexpr std::array<int, 6> Fixed = {1, 1, 1, 1, 1, 1};
constexpr std::array<int, 6> Planar = {0, 0, 1, 1, 1, 0};
constexpr double E = 200e9, Fy = 235e6;

// A beam of span L fixed at both ends (n fibre beams bending about their
// strong axis in the X-Y plane), its midspan node pushed down by 10 times
// its first-yield deflection through a stiff prescribed-displacement
// spring. A central point load first yields the ends and midspan together
// at P_y = 8 M_y / L (moments P L / 8 there), deflecting P_y L³ / (192 E I);
// the mechanism of three hinges needs P_c = 8 M_p / L (the hinges' axial
// elongations cancel, so the fixed ends add no axial force). A 100 × 200
// rectangle (M_p = 1,5 M_y), an IPE 300 (the catalogue's I, W_el and W_pl;
// its fibres give W_pl within 1 %) and a T of a 200 × 40 flange and a
// 40 × 260 web, whose fully yielded sections cycled in the element's
// iteration (code 8, "residual nan", at 7 δ_y).
TEST(FibrePushover, FixedBeamStaysAtCollapseLoadOnItsPlateau) {
    struct Section {
        const char* text;
        double A, I, Iz, Wel, Wpl;
    };
    const double b = 0.1, h = 0.2;
    // The T by parallel axes from its flange's face: centroid zc; the
    // plastic axis halves the area 0,0184 at 0,04 + 0,0012 / 0,04 = 0,07.
    const double At = 0.008 + 0.0104, zc = (0.008 * 0.02 + 0.0104 * 0.17) / At;
    const double It = 0.2 * 0.04 * 0.04 * 0.04 / 12 + 0.008 * (zc - 0.02) * (zc - 0.02) +
                      0.04 * 0.26 * 0.26 * 0.26 / 12 + 0.0104 * (0.17 - zc) * (0.17 - zc);
    const double WplT = 0.008 * 0.05 + 0.04 * 0.03 * 0.015 + 0.04 * 0.23 * 0.115;
    const Section sections[] = {
        {"Rectangular 0,1x0,2", b * h, b * h * h * h / 12, h * b * b * b / 12, b * h * h / 6, b * h * h / 4},
        {"Profile 7-9xh = 300 mmxs = 150 mmxt = 10,7 mmxg = 7,1 mm", 53.8e-4, 8360e-8, 604e-8, 557e-6,
         628e-6},
        {"T-shape 0,2x0,3x0,04x0x0,04x0", At, It, 2.8e-5, It / (0.3 - zc), WplT},
    };
    const double L = 4;
    const int n = 8, steps = 10;
    for (const Section& c : sections) {
        SCOPED_TRACE(c.text);
        const double Py = 8 * Fy * c.Wel / L, Pc = 8 * Fy * c.Wpl / L,
                     deltaY = Py * L * L * L / (192 * E * c.I);
        Model m;
        const int mat = m.AddMaterial(E, 0.3);
        std::vector<int> nodes, bars;
        for (int i = 0; i <= n; ++i)
            nodes.push_back(m.AddNode(L * i / n, 0, 0, i == 0 || i == n ? Fixed : Planar));
        const int orient = m.AddNode(0, 0, 1, Fixed);
        for (int i = 0; i < n; ++i) {
            bars.push_back(m.Beam(nodes[size_t(i)], nodes[size_t(i) + 1], orient, mat, c.A, 1e-6, c.I, c.Iz));
            m.elements.back().attribute = NonlinearWord({1});
        }
        const double push = 10 * deltaY, k = 1e12;
        const int mid = nodes[n / 2];
        const int spring = m.BoundarySpring(mid, {0, -push, 0}, k, false, 3, {0, -push * k, 0});
        m.nonlinear.push_back({EntryKind::Physical, Cells({-3, -7, Fy})});
        m.AddScheme();
        m.after = "    1\r\n    3  1.000000E-03  " + std::string(c.text) + "\r\n" + I(n, 5) + "\r\n";
        for (int e : bars)
            m.after += I(e, 5) + "    3\r\n";
        ModuleRun r = RunModel(m, Params::NonlinearStatics(steps));
        ASSERT_EQ(r.outcome.code, 0) << r.outcome.message;
        ASSERT_EQ(r.results.displacements.size(), size_t(steps));
        // Set s holds (s + 1) δ_y: the first is elastic; from 4 δ_y on the
        // force is on the plateau (within the section's approach to M_p),
        // never above.
        for (int s = 0; s < steps; ++s) {
            const double d = -r.results.Disp(s, mid, 1), P = std::fabs(r.results.Value(s, spring, 1, 0));
            EXPECT_NEAR(d / (push * (s + 1) / steps), 1, 1e-3) << s;
            if (s == 0) {
                EXPECT_NEAR(P / (192 * E * c.I * d / (L * L * L)), 1, 0.01);
            }
            if (d >= 4 * deltaY) {
                EXPECT_NEAR(P / Pc, 1, 0.02) << d / deltaY;
            }
            EXPECT_LE(P, Pc * 1.01) << d / deltaY;
        }
        EXPECT_NEAR(std::fabs(r.results.Value(steps - 1, spring, 1, 0)) / Pc, 1, 0.01);
    }
}

// A cantilever column (h = 4 m, a 100 × 200 rectangle bending about its
// strong axis, four fibre beams, plasticity alone) pushed sideways at its
// top by a prescribed displacement to 10 % drift, 0.4 m, some 20 times its
// first-yield drift: its displacement stays that of the elastic column
// under the same prescribed displacement, so it is no runaway of a load
// past its limit. Every step converges ("Analysis OK", no warning) and the
// force stays on the plastic hinge's plateau M_p / h, M_p = f_y b h² / 4.
TEST(FibrePushover, CantileverPushedToTenPercentDriftIsNoRunaway) {
    const double b = 0.1, d = 0.2, h = 4, A = b * d, Iy = b * d * d * d / 12;
    const double Mp = Fy * b * d * d / 4, drift = 0.1 * h;
    const int n = 4, steps = 20;
    Model m;
    const int mat = m.AddMaterial(E, 0.3);
    std::vector<int> nodes, bars;
    for (int i = 0; i <= n; ++i)
        nodes.push_back(m.AddNode(0, h * i / n, 0, i == 0 ? Fixed : Planar));
    const int orient = m.AddNode(0, 0, 1, Fixed);
    for (int i = 0; i < n; ++i) {
        bars.push_back(
            m.Beam(nodes[size_t(i)], nodes[size_t(i) + 1], orient, mat, A, 1e-6, Iy, d * b * b * b / 12));
        m.elements.back().attribute = NonlinearWord({1});
    }
    const double k = 1e12;
    const int spring = m.BoundarySpring(nodes.back(), {drift, 0, 0}, k, false, 3, {drift * k, 0, 0});
    m.nonlinear.push_back({EntryKind::Physical, Cells({-3, -7, Fy})});
    m.AddScheme();
    m.after = "    1\r\n    3  1.000000E-03  Rectangular 0,1x0,2\r\n" + I(n, 5) + "\r\n";
    for (int e : bars)
        m.after += I(e, 5) + "    3\r\n";
    Params p = Params::NonlinearStatics(steps);
    p.i[16] = 0;
    const ModuleRun r = RunModel(m, p);
    ASSERT_EQ(r.outcome.code, 0) << r.outcome.message;
    EXPECT_EQ(r.outcome.message, "Analiza OK");
    ASSERT_EQ(r.results.displacements.size(), size_t(steps));
    const double top = r.results.Disp(steps - 1, nodes.back(), 0);
    EXPECT_NEAR(top / drift, 1, 1e-3);
    EXPECT_NEAR(std::fabs(r.results.Value(steps - 1, spring, 1, 0)) * h / Mp, 1, 0.02);
}

} // namespace
