// End releases (hinges) in every bar geometry and response: a portal frame
// whose beam is pinned to both columns, elastic in each geometry against
// the pinned-beam frame's closed form, and of fibre beams with P-Delta
// pushed past its collapse along the mechanism line of its column hinges;
// a release the basic system cannot hold is refused.

#include "module_fixture.h"

#include <cmath>

using namespace testziv;

namespace {

constexpr std::array<int, 6> Fixed = {1, 1, 1, 1, 1, 1};
constexpr std::array<int, 6> Planar = {0, 0, 1, 1, 1, 0};
constexpr double E = 200e9, Fy = 235e6;

// A release word of a bar: end 1 and end 2's turns about global Z (the
// frame's plane is X-Y), six bits an end.
long long PinnedAboutZ(bool end1, bool end2) {
    return (end1 ? 1LL << 5 : 0) | (end2 ? 1LL << 11 : 0);
}

// A one-bay portal in the X-Y plane: columns h high at x = 0 and span, a
// beam between their tops pinned to both, each member of `n` bars of the
// same 100 × 200 rectangle bending in the frame's plane (each bar's
// orientation node off its line along Z); every bar's word `word`.
struct Portal {
    Model m;
    std::vector<int> left, right, beam; // nodes
    std::vector<int> bars, beamBars;
};

constexpr double H = 3, Span = 4, B = 0.1, D = 0.2, A = B * D, Iz = B * D * D * D / 12;

Portal MakePortal(int n, int word) {
    Portal p;
    const int mat = p.m.AddMaterial(E, 0.3);
    for (int i = 0; i <= n; ++i) {
        p.left.push_back(p.m.AddNode(0, H * i / n, 0, i == 0 ? Fixed : Planar));
        p.right.push_back(p.m.AddNode(Span, H * i / n, 0, i == 0 ? Fixed : Planar));
    }
    p.beam.push_back(p.left.back());
    for (int i = 1; i < n; ++i)
        p.beam.push_back(p.m.AddNode(Span * i / n, H, 0, Planar));
    p.beam.push_back(p.right.back());
    auto chain = [&](const std::vector<int>& nodes, std::vector<int>* list) {
        const Node& first = p.m.nodes[size_t(nodes[0]) - 1];
        const int orient = p.m.AddNode(first.x, first.y, 1, Fixed);
        for (size_t i = 0; i + 1 < nodes.size(); ++i) {
            p.bars.push_back(p.m.Beam(nodes[i], nodes[i + 1], orient, mat, A, 1e-6, Iz, D * B * B * B / 12));
            p.m.elements.back().attribute = word;
            if (list) list->push_back(p.bars.back());
        }
    };
    chain(p.left, nullptr);
    chain(p.right, nullptr);
    chain(p.beam, &p.beamBars);
    p.m.elements[size_t(p.beamBars.front()) - 1].release[0] = PinnedAboutZ(true, p.beamBars.size() == 1);
    p.m.elements[size_t(p.beamBars.back()) - 1].release[0] |= PinnedAboutZ(p.beamBars.size() == 1, true);
    return p;
}

// The elastic frame under a lateral force F at the left joint: the pinned
// beam carries the force N over to the other column, and each column is a
// cantilever of stiffness kc = 3 E I / h³, the left one under F - N, the
// right one under N; the beam shortens by N L / (E A) between them, so
// N = F / (2 + kc L / (E A)): the sways (F - N) / kc and N / kc, the foot
// moments (F - N) h and N h, the beam's end moments 0. Linear statics, and the nonlinear elastic bars
// in P-Delta and in large displacements (the force small enough for their
// geometry to stay linear: a sway of h / 30,000), in one bar a member and
// in four.
TEST(BarHinges, ElasticPinnedBeamFrameMatchesItsClosedFormInEveryGeometry) {
    const double F = 1000, kc = 3 * E * Iz / (H * H * H), N = F / (2 + kc * Span / (E * A));
    struct Case {
        const char* name;
        int geometry; // 0 linear statics, else the entry's kind
        int parts;
    };
    for (const Case& c :
         {Case{"linear statics", 0, 1}, Case{"linear statics, 4 bars", 0, 4},
          Case{"P-Delta", EntryKind::PDelta, 1}, Case{"P-Delta, 4 bars", EntryKind::PDelta, 4},
          Case{"large displacements", EntryKind::Geometrical, 1},
          Case{"large displacements, 4 bars", EntryKind::Geometrical, 4}}) {
        SCOPED_TRACE(c.name);
        Portal p = MakePortal(c.parts, c.geometry ? NonlinearWord({1}) : 0);
        if (c.geometry) p.m.nonlinear.push_back({c.geometry, {}});
        p.m.AddScheme().loads[p.left.back()] = {F, 0, 0, 0, 0, 0};
        ModuleRun r = RunModel(p.m, c.geometry ? Params::NonlinearStatics(1) : Params::Statics());
        ASSERT_EQ(r.outcome.code, 0) << r.outcome.message;
        EXPECT_NEAR(r.results.Disp(0, p.left.back(), 0) / ((F - N) / kc), 1, 1e-5);
        EXPECT_NEAR(r.results.Disp(0, p.right.back(), 0) / (N / kc), 1, 1e-5);
        // The columns' foot moments (point 1 of their first bars; about the
        // local y axis, global Z) and the beam's end moments.
        EXPECT_NEAR(std::fabs(r.results.Value(0, p.bars[0], 1, 4)) / ((F - N) * H), 1, 1e-5);
        EXPECT_NEAR(std::fabs(r.results.Value(0, p.bars[size_t(c.parts)], 1, 4)) / (N * H), 1, 1e-5);
        EXPECT_LT(std::fabs(r.results.Value(0, p.beamBars.front(), 1, 4)), 1e-6 * F * H);
        EXPECT_LT(std::fabs(r.results.Value(0, p.beamBars.back(), 2, 4)), 1e-6 * F * H);
    }
}

// The same frame of fibre beams (four a member), each column under
// P = 0,3 N_p held constant by a flat spring, its beam pushed sideways at
// the left joint up to 0,2 m, with P-Delta. The pinned beam carries no
// moment, so the mechanism hinges the columns at their feet alone, each at
// M_p,N = M_p (1 - (P / N_p)²) under its own P (the beam carries no shear,
// so neither column's axial force changes): past the peak the lateral force
// follows H h = 2 M_p,N - 2 P δ (the two axial loads' overturning), which
// crosses zero at δ = 0,15 m: beyond it the frame must be held back. The
// line is met within 3 % of the frame's plastic capacity 2 M_p,N / h.
TEST(BarHinges, FibrePortalWithPinnedBeamFollowsItsColumnHingeMechanism) {
    const double Np = Fy * A, P = 0.3 * Np, Mp = Fy * B * D * D / 4, MpN = Mp * (1 - 0.09);
    const int n = 4, steps = 20;
    const double push = 0.2;
    Portal p = MakePortal(n, NonlinearWord({1, 2}));
    p.m.nonlinear.push_back({EntryKind::Physical, Cells({-3, -7, Fy})});
    p.m.nonlinear.push_back({EntryKind::PDelta, {}});
    const int mat = 1;
    const int curve = p.m.ConstantForceCurve(P);
    for (int top : {p.left.back(), p.right.back()})
        p.m.HoldDown(top, mat, curve, 0.02 * steps);
    const double k = 1e12;
    const int pusher = p.m.BoundarySpring(p.left.back(), {push, 0, 0}, k, false, 3, {push * k, 0, 0});
    p.m.AddScheme();
    p.m.after = "    1\r\n    3  1.000000E-03  Rectangular 0,1x0,2\r\n" +
                I(static_cast<long long>(p.bars.size()), 5) + "\r\n";
    for (int e : p.bars)
        p.m.after += I(e, 5) + "    3\r\n";
    ModuleRun r = RunModel(p.m, Params::NonlinearStatics(steps));
    ASSERT_EQ(r.outcome.code, 0) << r.outcome.message;
    ASSERT_EQ(r.results.displacements.size(), size_t(steps));
    double peak = 0;
    const double sense = r.results.Value(0, pusher, 1, 0) > 0 ? 1 : -1, capacity = 2 * MpN / H;
    for (int set = 0; set < steps; ++set) {
        const double delta = r.results.Disp(set, p.left.back(), 0),
                     F = sense * r.results.Value(set, pusher, 1, 0);
        peak = std::max(peak, F);
        // From half the push on (four times the first yield's sway) the
        // feet have hinged: the mechanism line.
        if (set >= steps / 2 - 1) {
            EXPECT_NEAR(F, (2 * MpN - 2 * P * delta) / H, 0.03 * capacity) << delta;
        }
        // The beam's ends carry no moment.
        EXPECT_LT(std::fabs(r.results.Value(set, p.beamBars.front(), 1, 4)), 1e-3 * Mp) << set;
        EXPECT_LT(std::fabs(r.results.Value(set, p.beamBars.back(), 2, 4)), 1e-3 * Mp) << set;
    }
    // The frame never carried more than its columns' plastic moments allow.
    EXPECT_LT(peak, capacity);
}

// A release the bar's basic system cannot hold (a translation across the
// bar, a turn about a global axis that is none of the bar's) is refused
// with code 6 naming the element wherever the bar is computed in its basic
// system: large displacements, "Fizyczna" (the fibre beam), "Tarcie"
// (FRICT). A cantilever along X, its local y along Y; its end 2 released
// along global Y (across it), or, its local y turned towards (0, 1, 1),
// about global Y.
TEST(BarHinges, ReleaseTheBasicSystemCannotHoldIsRefused) {
    struct Case {
        const char* name;
        int type, kind; // the element's type, its entry's kind
        long long release;
    };
    const long long acrossY = 1LL << 7;
    const long long aboutY = 1LL << 10;
    for (const Case& c : {Case{"large displacements", modul::BEAM3D, EntryKind::Geometrical, acrossY},
                          Case{"Fizyczna", modul::BEAM3D, EntryKind::Physical, acrossY},
                          Case{"Tarcie", modul::FRICT, EntryKind::Friction, acrossY},
                          Case{"Tarcie, turned axes", modul::FRICT, EntryKind::Friction, aboutY}}) {
        SCOPED_TRACE(c.name);
        Model m;
        const int mat = m.AddMaterial(E, 0.3);
        const int foot = m.AddNode(0, 0, 0, Fixed), head = m.AddNode(2, 0, 0);
        // Turned axes: the orientation node towards (0, 1, 1), so that the
        // global Y about which end 2 turns is none of the bar's axes.
        const bool turned = c.release == aboutY;
        const int orient = m.AddNode(0, 1, turned ? 1 : 0, Fixed);
        const int bar = m.Beam(foot, head, orient, mat, A, 1e-6, Iz, Iz);
        Element& e = m.elements.back();
        e.type = c.type;
        e.release[0] = c.release;
        e.attribute = NonlinearWord({1});
        m.nonlinear.push_back({c.kind, c.kind == EntryKind::Physical   ? Cells({-3, -7, Fy})
                                       : c.kind == EntryKind::Friction ? Cells({1e3})
                                                                       : Cells({})});
        m.after = "    1\r\n    3  1.000000E-03  Rectangular 0,1x0,2\r\n    1\r\n" + I(bar, 5) + "    3\r\n";
        m.AddScheme().loads[head] = {0, 0, 100, 0, 0, 0};
        Params params = Params::NonlinearStatics(1);
        params.i[16] = 1; // the messages in English
        const ModuleRun r = RunLogged(m, params).run;
        EXPECT_EQ(r.outcome.code, 6) << r.outcome.message;
        EXPECT_NE(r.outcome.message.find("Element no. 1: a release"), std::string::npos) << r.outcome.message;
        EXPECT_FALSE(r.resultsWritten);
    }
}

} // namespace
