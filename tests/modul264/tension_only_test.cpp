// Bars that carry one sense only ("Extension" or "Compression" in their
// physical entry) in every geometry: an X-braced panel whose other
// diagonal drops out, against the statics of its one working diagonal.

#include "module_fixture.h"

#include <cmath>
#include <tuple>

using namespace testziv;

namespace {

constexpr double E = 210e9, Nu = 0.3;
constexpr int Small = 0, PDelta = EntryKind::PDelta, Large = EntryKind::Geometrical;

// The panel: feet A (0, 0) and B (a, 0) pinned, heads C (0, h) and D (a, h)
// held vertically and joined by a strut; diagonals A-D and B-C of
// stiffness k = E Ad / L (L = 5, cos = a / L = 0.8); a leaning column from a
// pinned foot at (2a, 0) to a head F joined to D by a second strut,
// carrying P down. H pushes C along X. Only the diagonal stretched (an
// "Extension" brace) or shortened (a "Compression" brace) by the sway
// works, and the sway u of its head balances H:
//   small displacements: H = k cos² u;
//   P-Delta (the string stiffness N / L of the working diagonal across it,
//   the leaning column's -P / h): H = k cos² u + s k cos sin² u² / L - P' u / h,
//   s = +1 for the stretched diagonal, -1 for the shortened one;
//   large displacements: H = N(u) c(u) - P' u / h', the diagonal's force
//   N = k (l - L) along its turned line of length l, c its cosine to X, the
//   column's height h' = h (1 - P / (E Ac)) shortened by P.
// The struts (ks = E As / a each) stretch under the column's shear: with n
// struts between the working head and F, F sways u / (1 - n q), q =
// P / (h ks), and the column pushes the head with P' = P / (1 - n q).
constexpr double Pa = 4, Ph = 3, PL = 5, Ad = 1e-3, As = 100, Ac = 100;
constexpr double K = E * Ad / PL, Cos = Pa / PL, Sin = Ph / PL;

// The working head's sway |u| under |H| with its diagonal stretched (s = 1)
// or shortened (s = -1), n struts from the column's head.
double Sway(int geometry, double H, double P, int s, int n) {
    if (geometry == Small) return H / (K * Cos * Cos);
    const double h = geometry == Large ? Ph * (1 - P / (E * Ac)) : Ph;
    P /= 1 - n * P / (Ph * E * As / Pa);
    const double beta = K * Cos * Cos - P / h;
    if (geometry == PDelta) {
        const double alpha = s * K * Cos * Sin * Sin / PL;
        return 2 * H / (beta + std::sqrt(beta * beta + 4 * alpha * H));
    }
    // The working diagonal's far end moves by u along X, towards its other
    // end's side (shortened) or away from it (stretched).
    const auto balance = [&](double u) {
        const double dx = Pa + s * u, l = std::hypot(dx, Ph);
        return s * K * (l - PL) * dx / l - P * u / h - H;
    };
    // Newton from the first-order sway, the slope by central differences.
    double u = H / beta;
    for (int it = 0; it < 20; ++it) {
        const double d = 1e-6 * u;
        u -= 2 * d * balance(u) / (balance(u + d) - balance(u - d));
    }
    return u;
}

TEST(TensionOnlyBars, XBracedPanelSwaysOnItsWorkingDiagonalInEveryGeometry) {
    const double H = 1e4, P = 0.5 * K * Cos * Cos * Ph; // P / h half the brace's sway stiffness
    for (int sense : {-2, -1}) { // "Extension", "Compression"
        for (int geometry : {Small, PDelta, Large}) {
            SCOPED_TRACE((sense == -2 ? "Extension, geometry " : "Compression, geometry ") +
                         std::to_string(geometry));
            Model m;
            const int mat = m.AddMaterial(E, Nu);
            const std::array<int, 6> pinned = {1, 1, 1, 1, 1, 1}, sway = {0, 1, 1, 1, 1, 1},
                                     head = {0, 0, 1, 1, 1, 1};
            const int A = m.AddNode(0, 0, 0, pinned), B = m.AddNode(Pa, 0, 0, pinned);
            const int C = m.AddNode(0, Ph, 0, sway), D = m.AddNode(Pa, Ph, 0, sway);
            const int foot = m.AddNode(2 * Pa, 0, 0, pinned), F = m.AddNode(2 * Pa, Ph, 0, head);
            m.nonlinear.push_back({EntryKind::Physical, Cells({static_cast<double>(sense), -7, 1e15})});
            if (geometry) m.nonlinear.push_back({geometry, {}});
            const int g = geometry ? 2 : 0;
            const int ad = m.Truss(A, D, mat, Ad), bc = m.Truss(B, C, mat, Ad);
            m.elements[static_cast<size_t>(ad - 1)].attribute = NonlinearWord({1, g});
            m.elements[static_cast<size_t>(bc - 1)].attribute = NonlinearWord({1, g});
            for (auto [n1, n2, area] : {std::tuple{C, D, As}, std::tuple{D, F, As}, std::tuple{foot, F, Ac}}) {
                const int e = m.Truss(n1, n2, mat, area);
                if (g) m.elements[static_cast<size_t>(e - 1)].attribute = NonlinearWord({g});
            }
            m.AddScheme().loads = {{C, {H, 0, 0, 0, 0, 0}}, {F, {0, -P, 0, 0, 0, 0}}};
            m.AddScheme().loads = {{C, {-H, 0, 0, 0, 0, 0}}, {F, {0, -P, 0, 0, 0, 0}}};
            const int steps = 8;
            // The stiff struts and column leave a residual of some 3e-8 of
            // the load in large displacements (their elongations are
            // differences of lengths).
            ModuleRun r = RunModel(m, Params::NonlinearStatics(steps, geometry == Large ? 1e-7 : 1e-10, steps));
            ASSERT_EQ(r.outcome.code, 0) << r.outcome.message;
            ASSERT_EQ(r.results.displacements.size(), 2u);
            // Pushed along +X the stretched diagonal is A-D, the shortened
            // one B-C; pulled back, the other way round.
            const int s = sense == -2 ? 1 : -1;
            for (int set = 0; set < 2; ++set) {
                const bool adWorks = (set == 0) == (s == 1);
                const int works = adWorks ? ad : bc, idle = adWorks ? bc : ad;
                const double sign = set == 0 ? 1 : -1;
                const double u = Sway(geometry, H, geometry == Small ? 0.0 : P, s, adWorks ? 1 : 2);
                EXPECT_NEAR(r.results.Disp(set, adWorks ? D : C, 0) / (sign * u), 1, 1e-6) << "set " << set;
                EXPECT_EQ(r.results.Value(set, idle, 1, 0), 0) << "set " << set;
                // The working diagonal's force: k times its elongation (in
                // large displacements that of its turned length).
                const double n = geometry == Large ? K * (std::hypot(Pa + s * u, Ph) - PL) : s * K * u * Cos;
                EXPECT_NEAR(r.results.Value(set, works, 1, 0) / n, 1, 1e-6) << "set " << set;
            }
        }
    }
}

} // namespace
