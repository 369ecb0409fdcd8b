// The fibre section a beam is handed: its elastic stiffness and its fully
// plastic moment against a rectangle's closed forms, its history when its
// fibres' trials wait for the commit (within their linear range) and when a
// trial is reverted, its packed fibre states against the fibres' own
// points, one copy of equal fibres for the sections that hold them, and the
// plateau stress of a yielded fibre against the return mapping's.

#include "materials/material_law.h"
#include "sections/fibre_section.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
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

// The section keeps its fibres' states packed (a strain each, the rest only
// for the fibres with a plastic history) and computes them anew at the
// commit. Along a cyclic path through yield, rupture and unloading, with
// reverted trials, a step tried twice before its commit and a reset, it
// answers what the fibres' own points give summed fibre by fibre: forces,
// the largest plastic strain and the energies, for laws with a linear range
// (perfect, hardening to rupture) and without one (compression only).
TEST(FibreSectionState, PackedFibresFollowTheirOwnPointsAlongACyclicPath) {
    const double ey = Fy / E, ky = ey / (H / 2);
    modul::PhysicalLaw perfect = SteelLaw();
    modul::PhysicalLaw rupture = SteelLaw();
    rupture.curve.eps = {ey, 10 * ey};
    rupture.curve.sigma = {Fy, 1.2 * Fy};
    rupture.curve.code = {modul::Characteristic::Straight, modul::Characteristic::Rupture};
    modul::PhysicalLaw compression = SteelLaw();
    compression.direction = modul::Direction::Compression;
    // Deformations (eps0, kz, ky) the path goes through, committed in turn.
    const std::vector<V3> path = {V3(0, 0.2 * ky, 0),  V3(0, 0.5 * ky, 0.1 * ky), V3(1e-4, 3 * ky, 0.5 * ky),
                                  V3(2e-4, 8 * ky, 0), V3(0, 2 * ky, 0),          V3(-3e-4, -6 * ky, -ky),
                                  V3(0, -0.5 * ky, 0), V3(5e-4, 14 * ky, 2 * ky), V3(5e-4, 14.1 * ky, 2 * ky),
                                  V3(0, -14 * ky, 0)};
    for (const modul::PhysicalLaw* law : {&perfect, &rupture, &compression}) {
        SCOPED_TRACE(law == &perfect ? "perfect" : law == &rupture ? "rupture" : "compression");
        const auto fibres = Rectangle();
        FibreSection section(fibres, *law, E);
        std::vector<std::unique_ptr<modul::MaterialPoint>> points;
        for (size_t j = 0; j < fibres->size(); ++j)
            points.push_back(modul::MakeUniaxialPoint(*law, E));
        for (int pass = 0; pass < 2; ++pass) {
            V3 committed = V3::Zero(), forces = V3::Zero();
            for (size_t k = 0; k < path.size(); ++k) {
                SCOPED_TRACE("pass " + std::to_string(pass) + ", point " + std::to_string(k));
                const V3 de = path[k] - committed;
                // A trial far off, reverted; then the step tried twice.
                TrialForces(section, V3(3e-3, -20 * ky, 5 * ky), forces);
                section.Revert();
                TrialForces(section, 0.5 * de, forces);
                const V3 trial = TrialForces(section, de, forces);
                section.Commit(de);
                // The fibres' own points under their strain increments.
                V3 sum = V3::Zero();
                double top = 0, elastic = 0, dissipated = 0;
                for (size_t j = 0; j < fibres->size(); ++j) {
                    const modul::Fibre& f = (*fibres)[j];
                    const V3 r(1, -f.y, f.z);
                    const double d = r.dot(de);
                    double sigma = 0;
                    points[j]->Trial(&d, &sigma, nullptr);
                    points[j]->Commit();
                    sum += sigma * f.area * r;
                    top = std::max(top, points[j]->PlasticStrain());
                    elastic += f.area * points[j]->StoredEnergy();
                    dissipated += f.area * points[j]->DissipatedWork();
                }
                // Within the section's own stiffness share (1e-9 of the
                // elastic one) where it answered from its linear range.
                EXPECT_NEAR((trial - sum).norm(), 0, 1e-8 * (sum.norm() + Fy * B * H));
                EXPECT_EQ(section.PlasticStrain(), top);
                double e = 0, w = 0;
                section.AddEnergy(1, 1, e, w);
                EXPECT_NEAR(e, elastic, 1e-12 * (elastic + Fy * ey * B * H));
                EXPECT_NEAR(w, dissipated, 1e-12 * (dissipated + Fy * ey * B * H));
                committed = path[k];
                forces = sum;
            }
            EXPECT_GT(section.PlasticStrain(), 0);
            // A new load path from the virgin state.
            section.Reset();
            for (auto& p : points)
                p->Reset();
        }
    }
}

// Bars of one section definition hold one copy of its fibres while any
// holds it (a frame's thousands of bars held a copy each).
TEST(FibreSectionState, EqualFibresAreHeldOnce) {
    const auto a = modul::SharedFibres(*Rectangle());
    const auto b = modul::SharedFibres(*Rectangle());
    EXPECT_EQ(a.get(), b.get());
    std::vector<modul::Fibre> other = *Rectangle();
    other.back().area *= 2;
    const auto c = modul::SharedFibres(other);
    EXPECT_NE(c.get(), a.get());
    EXPECT_EQ(c->back().area, other.back().area);
    ASSERT_EQ(a->size(), static_cast<size_t>(Strips));
    EXPECT_EQ((*a)[3].y, (*Rectangle())[3].y);
}

// A yielded fibre loading on where its hardening has ended takes the
// plateau's stress without the return mapping's iteration. Along a cyclic
// path, at every committed state and for increments either way, that
// stress must be the return mapping's own (the section's sums and the
// results rest on it) and the curve's plateau: fy for a yield stress, the
// last point's stress for a curve that hardens to it (ending plastic, or
// straight and held past its last point), answered only once the plastic
// strain has passed the hardening (eps2 - sigma2 / E). A curve that
// ruptures, or acts in one sense, is always left to the return mapping.
TEST(FibreSectionState, PlateauStressIsTheReturnMappingsOnItsPlateau) {
    const double ey = Fy / E;
    struct Case {
        const char* name;
        std::vector<double> eps, sigma;
        std::vector<int> code;
        modul::Direction direction;
        double plateau, from; // -1: never answered
    };
    using C = modul::Characteristic;
    const double hardened = 5 * ey - 1.2 * Fy / E;
    const std::vector<Case> cases = {
        {"perfect", {ey}, {Fy}, {C::Plastic}, modul::Direction::Symmetry, Fy, 0},
        {"hardening, then plastic",
         {ey, 5 * ey},
         {Fy, 1.2 * Fy},
         {C::Straight, C::Plastic},
         modul::Direction::Symmetry,
         1.2 * Fy,
         hardened},
        {"hardening, held past the last point",
         {ey, 5 * ey},
         {Fy, 1.2 * Fy},
         {C::Straight, C::Straight},
         modul::Direction::Symmetry,
         1.2 * Fy,
         hardened},
        {"rupture",
         {ey, 10 * ey},
         {Fy, 1.2 * Fy},
         {C::Straight, C::Rupture},
         modul::Direction::Symmetry,
         -1,
         0},
        {"compression only", {ey}, {Fy}, {C::Plastic}, modul::Direction::Compression, -1, 0},
    };
    const std::vector<double> path = {2 * ey, 4.5 * ey, 8 * ey, 3 * ey, -10 * ey, -2 * ey, 20 * ey};
    const std::vector<double> increments = {-3 * ey, -0.5 * ey, -1e-3 * ey, 0, 1e-3 * ey, 0.5 * ey, 3 * ey};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        modul::PhysicalLaw pl = SteelLaw();
        pl.curve.eps = k.eps;
        pl.curve.sigma = k.sigma;
        pl.curve.code = k.code;
        pl.direction = k.direction;
        const modul::UniaxialLaw law(pl, E);
        modul::UniaxialState c, t;
        int answered = 0;
        for (double target : path) {
            // Committed states on the way to the target, in small steps.
            for (int step = 0; step < 8; ++step) {
                double sigma = 0;
                law.Trial(c, (target - c.eps) / (8 - step), t, &sigma, nullptr);
                c = t;
                for (double d : increments) {
                    double plateau = 0, full = 0, tangent = -1;
                    if (!law.PlateauStress(c, d, plateau)) continue;
                    ++answered;
                    law.Trial(c, d, t, &full, &tangent);
                    EXPECT_EQ(plateau, full);
                    EXPECT_EQ(tangent, 0);
                    EXPECT_EQ(std::fabs(plateau), k.plateau);
                    EXPECT_GT(c.kappa, k.from - 1e-12 * ey);
                }
            }
        }
        if (k.plateau > 0)
            EXPECT_GT(answered, 20);
        else
            EXPECT_EQ(answered, 0);
    }
}

} // namespace
