// A string of two corotational trusses, slack across in the linear matrix,
// stretched taut by a prescribed displacement of its end in the same scheme
// as a point load across its middle: computed in large displacements
// against the closed form of its equilibrium, and refused as a mechanism
// where nothing stiffens it.

#include "module_fixture.h"

#include <cmath>

using namespace testziv;

namespace {

constexpr double E = 200e9, A = 1e-4, L = 2, Penalty = 1e13;

struct String {
    Model m;
    int middle = 0, end = 0;
};

// Trusses 0-L/2-L along X in the X-Y plane; the end at L held across and
// moved along X by `stretch` through a stiff prescribed-displacement spring;
// a load P across at the middle. `large`: the trusses name a "Geometryczna"
// entry.
String MakeString(double stretch, double P, bool large) {
    String s;
    const int mat = s.m.AddMaterial(E, 0.3);
    const int a = s.m.AddNode(0, 0, 0, {1, 1, 1, 1, 1, 1});
    s.middle = s.m.AddNode(L / 2, 0, 0, {0, 0, 1, 1, 1, 1});
    s.end = s.m.AddNode(L, 0, 0, {0, 1, 1, 1, 1, 1});
    for (auto [n1, n2] : {std::pair{a, s.middle}, std::pair{s.middle, s.end}}) {
        s.m.Truss(n1, n2, mat, A);
        s.m.elements.back().attribute = large ? NonlinearWord({1}) : 0;
    }
    if (large) s.m.nonlinear.push_back({EntryKind::Geometrical, {}});
    s.m.BoundarySpring(s.end, {stretch, 0, 0}, Penalty, false, 3, {stretch * Penalty, 0, 0});
    s.m.AddScheme().loads[s.middle] = {0, -P, 0, 0, 0, 0};
    return s;
}

// The deflection w of the middle under P: each half, of length a = L / 2,
// spans a + stretch / 2 along X and w across; its force is E A (l - a) / a
// (the corotational truss's engineering strain), and 2 N w / l = P.
double Deflection(double stretch, double P) {
    const double a = L / 2, span = a + stretch / 2;
    double lo = 0, hi = a;
    for (int i = 0; i < 200; ++i) {
        const double w = 0.5 * (lo + hi), l = std::hypot(span, w);
        (2 * E * A * (l - a) / a * w / l < P ? lo : hi) = w;
    }
    return 0.5 * (lo + hi);
}

// Prestressed by 5 mm (a tension of 1e5 N), loaded to 2e4 N and 1e5 N: the
// middle's deflection at every step against the closed form, within the
// penalty spring's give.
TEST(TautString, PrescribedDisplacementStiffensStringForPointLoad) {
    const double stretch = 0.005;
    for (const double P : {2e4, 1e5}) {
        SCOPED_TRACE(P);
        String s = MakeString(stretch, P, true);
        ModuleRun r = RunModel(s.m, Params::NonlinearStatics(4, 1e-9));
        ASSERT_EQ(r.outcome.code, 0) << r.outcome.message;
        ASSERT_EQ(r.results.displacements.size(), 4u);
        for (int k = 1; k <= 4; ++k) {
            const double w = Deflection(stretch, P * k / 4);
            EXPECT_NEAR(-r.results.Disp(k - 1, s.middle, 1) / w, 1, 1e-4) << k;
            EXPECT_NEAR(r.results.Disp(k - 1, s.end, 0) / stretch, 1, 1e-4) << k;
        }
    }
}

// Where nothing stiffens the middle across, a load along it is still a
// mechanism (code 7 naming the node): a prescribed shortening (the string
// goes slack), and a stretch without large displacements (the linear
// string has no stiffness across).
TEST(TautString, SlackStringIsRefusedAsMechanism) {
    for (auto [stretch, large] : {std::pair{-0.005, true}, std::pair{0.005, false}}) {
        SCOPED_TRACE(stretch);
        String s = MakeString(stretch, 1e4, large);
        ModuleRun r = RunText(s.m.Text(), Params::NonlinearStatics(4, 1e-9));
        EXPECT_EQ(r.outcome.code, 7) << r.outcome.message;
        EXPECT_NE(r.outcome.message.find("węzeł 2"), std::string::npos) << r.outcome.message;
        EXPECT_FALSE(r.resultsWritten);
    }
}

} // namespace
