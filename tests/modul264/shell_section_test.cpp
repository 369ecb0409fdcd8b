// The layered section a shell is handed: its elastic membrane and bending
// stiffness against the plate's closed forms, and its fully plastic moment
// in uniaxial bending of von Mises layers.

#include "materials/material_law.h"
#include "sections/shell_section.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using modul::LayeredShellSection;
using V6 = LayeredShellSection::V6;
using M6 = LayeredShellSection::M6;

constexpr double E = 210e6, Nu = 0.3, Fy = 235e3, T = 0.02;

modul::PhysicalLaw VonMisesSteel() {
    modul::PhysicalLaw law;
    law.criterion = modul::Criterion::VonMises;
    law.curve = modul::Characteristic::Perfect(Fy, E);
    law.fromValue = true;
    return law;
}

// Elastic: the membrane stiffness E t / (1 - v²) [1 v 0; v 1 0; 0 0 (1 - v)
// / 2], the bending stiffness the same times t² / 12, and no coupling of
// membrane and bending in a section symmetric about its middle surface.
TEST(ShellSection, ElasticMembraneAndBendingStiffnessOfAPlate) {
    LayeredShellSection s(T, VonMisesSteel(), E, Nu);
    M6 c;
    const V6 r = s.Trial(V6::Zero(), c);
    EXPECT_EQ(r, V6::Zero());
    const double m = E * T / (1 - Nu * Nu), b = m * T * T / 12;
    Eigen::Matrix3d d;
    d << 1, Nu, 0, Nu, 1, 0, 0, 0, (1 - Nu) / 2;
    const Eigen::Matrix3d membrane = c.topLeftCorner<3, 3>(), bending = c.bottomRightCorner<3, 3>();
    const Eigen::Matrix3d coupling = c.topRightCorner<3, 3>(), coupled = c.bottomLeftCorner<3, 3>();
    EXPECT_LT((membrane - m * d).norm(), 1e-12 * m);
    EXPECT_LT((bending - b * d).norm(), 1e-12 * b);
    EXPECT_LT(coupling.norm(), 1e-12 * m * T);
    EXPECT_LT(coupled.norm(), 1e-12 * m * T);
}

// Bent about one axis, My held at zero by the curvature across (Newton on
// the section's tangent) and the membrane strain zero: first yield at
// fy t² / 6, and, bent far past it, every layer off the middle surface at
// sigma x = fy, sigma y = 0 (von Mises' uniaxial yield), so the moment
// reaches the fully plastic fy t² / 4 with no axial force.
TEST(ShellSection, UniaxialBendingOfVonMisesLayersReachesThePlasticMoment) {
    LayeredShellSection s(T, VonMisesSteel(), E, Nu);
    const double ky = 2 * Fy / (E * T); // the curvature of first yield in uniaxial stress
    V6 committed = V6::Zero(), r = V6::Zero();
    M6 c;
    const int steps = 200;
    double firstYield = 0;
    for (int i = 1; i <= steps; ++i) {
        V6 strain = committed;
        strain[3] = ky * 100.0 * i / steps;
        for (int it = 0; it < 50; ++it) {
            r = s.Trial(strain - committed, c);
            if (std::fabs(r[4]) <= 1e-12 * Fy * T * T) break;
            strain[4] -= r[4] / c(4, 4);
        }
        ASSERT_LE(std::fabs(r[4]), 1e-10 * Fy * T * T) << "step " << i;
        s.Commit();
        committed = strain;
        if (i == steps / 100) firstYield = r[3];
    }
    // At the curvature of first yield the section is still elastic: the
    // curvature across is -v times the bending one.
    EXPECT_NEAR(firstYield, Fy * T * T / 6, 1e-9 * Fy * T * T);
    EXPECT_NEAR(r[3], Fy * T * T / 4, 1e-6 * Fy * T * T);
    EXPECT_NEAR(r[0], 0, 1e-9 * Fy * T);
    EXPECT_NEAR(r[1], 0, 1e-9 * Fy * T);
    EXPECT_NEAR(r[5], 0, 1e-9 * Fy * T * T);
    EXPECT_GT(s.PlasticStrain(), 0);
}

} // namespace
