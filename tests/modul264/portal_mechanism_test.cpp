// A steel portal frame of welded I sections, its columns under a constant
// axial load, pushed sideways to 10 % drift far past the forming of its
// sway mechanism: with a light beam (the usual strong-column, weak-beam
// frame) the hinges form at the beam's ends and the columns' feet, with a
// beam as strong as the columns at the columns' feet and tops. Past the
// peak the lateral force follows the mechanism's line of the plastic hinge
// theory, derived here, with P-Delta, in large displacements and with
// plasticity alone, and each step converges in a few iterations, the
// columns' loads held by springs of a flat curve or by yielded springs.

#include "module_fixture.h"
#include "welded_i.h"

#include <cmath>
#include <cstdio>
#include <string>

using namespace testziv;

namespace {

constexpr std::array<int, 6> Fixed = {1, 1, 1, 1, 1, 1}, Planar = {0, 0, 1, 1, 1, 0};
constexpr double E = 200e9, Fy = 235e6;
constexpr double Height = 4, Span = 6;

const WeldedI Column = {0.4, 0.3, 0.02, 0.014};
const WeldedI LightBeam = {0.3, 0.15, 0.012, 0.008};
const double P = 0.25 * Fy * Column.Area();

struct Frame {
    Model m;
    int pusher = 0, leftTop = 0;
};

// How a column's load P is held constant while the scheme's factor grows:
// by a spring of a flat curve ("Sprężystość sprężyny") or by a spring of a
// "Fizyczna" entry yielding at P (a plastic spring on its plateau, as a
// user builds it in the windows), each pulled down far past its knee.
enum class Hold { FlatCurve, YieldedSpring };

// Columns and beam in four fibre beams each, bending in the frame's plane;
// each column under P held constant by a spring (the scheme's factor does
// not reach it), the left joint pushed by `push` in `steps` steps.
// geometricKind: EntryKind::PDelta, EntryKind::Geometrical, or 0 for
// plasticity alone.
Frame Portal(const WeldedI& beam, int geometricKind, int steps, double push, Hold hold) {
    Frame f;
    Model& m = f.m;
    const int mat = m.AddMaterial(E, 0.3);
    m.nonlinear.push_back({EntryKind::Physical, Cells({-3, -7, Fy})});
    if (geometricKind) m.nonlinear.push_back({geometricKind, {}});
    const int word = geometricKind ? NonlinearWord({1, 2}) : NonlinearWord({1});
    std::string shapes;
    // The members with their section's ordinal in section 11.
    std::vector<std::pair<int, int>> fibres;
    auto member = [&](const std::vector<int>& chain, const WeldedI& s, int shape) {
        const Node& first = m.nodes[static_cast<size_t>(chain[0]) - 1];
        const int orient = m.AddNode(first.x, first.y, 1, Fixed);
        for (size_t i = 0; i + 1 < chain.size(); ++i) {
            fibres.push_back(
                {m.Beam(chain[i], chain[i + 1], orient, mat, s.Area(), 1e-6, s.Inertia(), s.Weak()), shape});
            m.elements.back().attribute = word;
        }
    };
    const int n = 4;
    std::vector<int> left, right, span;
    for (int i = 0; i <= n; ++i) {
        left.push_back(m.AddNode(0, Height * i / n, 0, i == 0 ? Fixed : Planar));
        right.push_back(m.AddNode(Span, Height * i / n, 0, i == 0 ? Fixed : Planar));
    }
    span.push_back(left.back());
    for (int i = 1; i < n; ++i)
        span.push_back(m.AddNode(Span * i / n, Height, 0, Planar));
    span.push_back(right.back());
    member(left, Column, 1);
    member(right, Column, 1);
    member(span, beam, 2);
    f.leftTop = left.back();
    if (hold == Hold::FlatCurve) {
        const int curve = m.ConstantForceCurve(P);
        for (int top : {left.back(), right.back()})
            m.HoldDown(top, mat, curve, 0.02 * steps);
    } else {
        // Yield force P on its stiffness E A / L, yielding at 0.1 mm as
        // the flat curve's knee.
        m.nonlinear.push_back({EntryKind::Physical, Cells({-3, -1, P})});
        const int entry = static_cast<int>(m.nonlinear.size());
        for (int top : {left.back(), right.back()}) {
            const size_t spring = m.elements.size();
            m.HoldDown(top, mat, NonlinearWord({entry}), 0.02 * steps);
            m.elements[spring].value[0] = P / (E * 1e-4);
        }
    }
    const double k = 1e12;
    f.pusher = m.BoundarySpring(f.leftTop, {push, 0, 0}, k, false, 3, {push * k, 0, 0});
    m.AddScheme();
    m.after = "    2\r\n    1  1.000000E-03  " + Column.Text() + "\r\n    2  1.000000E-03  " + beam.Text() +
              "\r\n" + I(static_cast<long long>(fibres.size()), 5) + "\r\n";
    for (const auto& [e, shape] : fibres)
        m.after += I(e, 5) + I(shape, 5) + "\r\n";
    return f;
}

// The sway mechanism's lateral force at the drift d, by statics of each
// column in the deformed state: V_i h = M_foot + M_top - N_i d, the feet
// hinged at M_p,N of their own axial force; the tops' moments are the
// beam's plastic moment at its axial force (a weak beam hinges at its
// ends), or the columns' own (a strong beam stays elastic and the columns
// hinge at their tops). The beam's shear (V = sum of its end moments over
// the span) takes from the windward column's load what it adds to the
// leeward one's; the beam's axial force is the leeward column's shear.
// These depend on one another weakly: a few rounds settle them. With
// plasticity alone (no geometry, `secondOrder` false) the loads do no work
// on the sway: the line is flat, d counts for nothing.
double MechanismLine(const WeldedI& beam, bool weakBeam, double d, bool secondOrder) {
    if (!secondOrder) d = 0;
    double shear = 0, beamAxial = 0, H = 0;
    for (int round = 0; round < 20; ++round) {
        const double nl = P - shear, nr = P + shear;
        const double topL = weakBeam ? beam.PlasticMoment(beamAxial) : Column.PlasticMoment(nl);
        const double topR = weakBeam ? beam.PlasticMoment(beamAxial) : Column.PlasticMoment(nr);
        const double vl = (Column.PlasticMoment(nl) + topL - nl * d) / Height;
        const double vr = (Column.PlasticMoment(nr) + topR - nr * d) / Height;
        H = vl + vr;
        shear = (topL + topR) / Span;
        beamAxial = vr;
    }
    return H;
}

struct Pushed {
    ModuleRun run;
    modul::RunTimes times;
};

Pushed Push(const Frame& f, int steps) {
    TempFolder dir;
    const std::string in = dir / "model.ZIV", out = dir / "model.WYN", par = dir / "AST1.TMP";
    WriteFile(in, f.m.Text());
    Params p = Params::NonlinearStatics(steps);
    WriteFile(par, p.Text(in, out));
    Pushed r;
    r.run.outcome = modul::RunModule(par, &r.times, true);
    if (std::filesystem::exists(out) && r.run.outcome.code == 0) r.run.results = testwyn::Read(ReadFile(out));
    return r;
}

} // namespace

// The frame pushed to 0.4 m (10 % of its height; first yield near 0.02 m)
// in 40 steps: from 0.1 m on the lateral force lies within 3 % of the
// mechanism's line (at 0.4 m the line is 45 % of its start; the fibre
// hinges' spread along the bars and the frame's elastic bending ride on
// it, some 2 % there), and no step after the first (which also puts the
// columns' loads on) takes more than 20 iterations. The push-over stopped
// near 0.12 m with a light beam (a tangent not positive definite with
// P-Delta, an element whose forces were no numbers in small displacements:
// a fully yielded section's fibres gave it no stiffness at all, so a
// hinge's axial stiffness was gone), and a strong beam's late steps took
// over 200 iterations and five cuts each (a fibre at a hinge's neutral
// axis turning elastic and plastic in turn). With the loads held by
// yielded "Fizyczna" springs the steps took 34 to 93 iterations with their
// cuts, most past the peak 70 to 90 (the first correction of each step had
// the yielded springs' elastic stiffness and pulled the columns down by
// the step's whole drive); the iterations of a step count its cut tries
// too, so at most 20 a step is at most 20 on average past the peak.
struct MechanismCase {
    const char* name;
    bool weakBeam;
    int kind; // EntryKind::PDelta, EntryKind::Geometrical, 0: plasticity alone
    Hold hold = Hold::FlatCurve;
};

class PortalMechanism : public testing::TestWithParam<MechanismCase> {};

// Each case a test of its own, so that the runs go side by side.
TEST_P(PortalMechanism, FollowsItsMechanismLineToTenPercentDrift) {
    const MechanismCase& c = GetParam();
    const int steps = 40;
    const double push = 0.1 * Height;
    // The light beam is weaker than the columns under their loads.
    ASSERT_LT(LightBeam.PlasticMoment(0), 0.5 * Column.PlasticMoment(P));
    const WeldedI& beam = c.weakBeam ? LightBeam : Column;
    const Frame f = Portal(beam, c.kind, steps, push, c.hold);
    const Pushed r = Push(f, steps);
    ASSERT_EQ(r.run.outcome.code, 0) << r.run.outcome.message;
    ASSERT_EQ(r.run.results.displacements.size(), static_cast<size_t>(steps));
    ASSERT_EQ(r.times.stepIterations.size(), static_cast<size_t>(steps));
    for (int k = 1; k < steps; ++k)
        EXPECT_LE(r.times.stepIterations[static_cast<size_t>(k)], 20) << "step " << k + 1;
    for (int k = steps / 4 - 1; k < steps; ++k) {
        const double d = r.run.results.Disp(k, f.leftTop, 0);
        const double H = std::fabs(r.run.results.Value(k, f.pusher, 1, 0));
        EXPECT_NEAR(d, push * (k + 1) / steps, 1e-4 * push);
        EXPECT_NEAR(H / MechanismLine(beam, c.weakBeam, d, c.kind != 0), 1, 0.03) << "drift " << d;
    }
}

INSTANTIATE_TEST_SUITE_P(
    WeakAndStrongBeam, PortalMechanism,
    testing::Values(MechanismCase{"WeakBeamPDelta", true, EntryKind::PDelta},
                    MechanismCase{"WeakBeamLargeDisplacements", true, EntryKind::Geometrical},
                    MechanismCase{"StrongBeamPDelta", false, EntryKind::PDelta},
                    MechanismCase{"StrongBeamLargeDisplacements", false, EntryKind::Geometrical},
                    MechanismCase{"WeakBeamPDeltaYieldedSprings", true, EntryKind::PDelta,
                                  Hold::YieldedSpring},
                    MechanismCase{"StrongBeamLargeDisplacementsYieldedSprings", false, EntryKind::Geometrical,
                                  Hold::YieldedSpring},
                    MechanismCase{"WeakBeamPlasticityAloneYieldedSprings", true, 0, Hold::YieldedSpring},
                    MechanismCase{"StrongBeamPlasticityAloneYieldedSprings", false, 0, Hold::YieldedSpring}),
    [](const testing::TestParamInfo<MechanismCase>& i) { return std::string(i.param.name); });
