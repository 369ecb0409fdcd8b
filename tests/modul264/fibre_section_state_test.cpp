// The fibre section a beam is handed: its elastic stiffness and its fully
// plastic moment against a rectangle's closed forms, and its history when
// its fibres' trials wait for the commit (within their linear range) and
// when a trial is reverted.

#include "materials/material_law.h"
#include "sections/fibre_section.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using modul::FibreSection;
using V3 = Eigen::Vector3d;

constexpr double E = 210e6, Fy = 235e3, B = 0.1, H = 0.2;
constexpr int Strips = 20; // along y (the width b lies along z)

// A b × h rectangle in strips across y, each one fibre at its middle.
std::shared_ptr<const std::vector<modul::Fibre>> Rectangle() {
    auto fibres = std::make_shared<std::vector<modul::Fibre>>();
    for (int i = 0; i < Strips; ++i)
        fibres->push_back({(i + 0.5) * H / Strips - H / 2, 0, B * H / Strips});
    return fibres;
}

modul::PhysicalLaw SteelLaw() {
    modul::PhysicalLaw law;
    law.curve = modul::Characteristic::Perfect(Fy, E);
    law.fromValue = true;
    return law;
}

// Forces of a trial from the committed state (forces `committed`) to the
// deformation increment de.
V3 TrialForces(FibreSection& s, const V3& de, const V3& committed) {
    V3 forces;
    Eigen::Matrix3d flexibility;
    s.Trial(de, committed, forces, flexibility);
    return forces;
}

TEST(FibreSectionState, ElasticStiffnessAndPlasticMomentOfARectangle) {
    FibreSection s(Rectangle(), SteelLaw(), E);
    const double n = Strips;
    // The midpoint sum of y² over the strips: b h³ / 12 (1 - 1/n²).
    EXPECT_NEAR(s.ElasticStiffness()(0, 0), E * B * H, 1e-9 * E * B * H);
    EXPECT_NEAR(s.ElasticStiffness()(1, 1), E * B * H * H * H / 12 * (1 - 1 / (n * n)),
                1e-9 * E * B * H * H * H);
    // Past yield in every strip the moment is fy b h² / 4 (exact for an
    // even number of strips), the axial force zero.
    const double ky = Fy / E / (H / 2);
    const V3 f = TrialForces(s, V3(0, 40 * ky, 0), V3::Zero());
    EXPECT_NEAR(f[1], Fy * B * H * H / 4, 1e-9 * Fy * B * H * H);
    EXPECT_NEAR(f[0], 0, 1e-9 * Fy * B * H);
}

// A monotonic path through an elastic step (its fibres' trials deferred to
// the commit) reaches the forces of one step to the same deformations; a
// reverted trial leaves no trace.
TEST(FibreSectionState, DeferredAndRevertedTrialsKeepTheHistory) {
    const double ky = Fy / E / (H / 2);
    const V3 e1(0, 0.3 * ky, 0), e2(2e-4, 3 * ky, 0);

    FibreSection direct(Rectangle(), SteelLaw(), E);
    const V3 expected = TrialForces(direct, e2, V3::Zero());

    FibreSection stepped(Rectangle(), SteelLaw(), E);
    const V3 s1 = TrialForces(stepped, e1, V3::Zero());
    EXPECT_NEAR(s1[1], E * 0.3 * ky * B * H * H * H / 12 * (1 - 1.0 / (Strips * Strips)), 1e-6 * s1[1]);
    stepped.Commit(e1);
    // A trial far beyond, reverted, changes nothing.
    TrialForces(stepped, V3(0, -20 * ky, 0), s1);
    stepped.Revert();
    const V3 s2 = TrialForces(stepped, e2 - e1, s1);
    EXPECT_NEAR((s2 - expected).norm(), 0, 1e-9 * expected.norm());
}

} // namespace
