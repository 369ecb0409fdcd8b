#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "analysis/text_results.h"
#include "core/model_store.h"
#include "results/global_axes.h"

namespace kelta {
namespace {

using M3 = std::array<std::array<double, 3>, 3>;

// A random rotation: its rows are the local axes in global coordinates.
M3 RandomRotation(std::mt19937& rng) {
    std::normal_distribution<double> n;
    std::array<double, 4> q{n(rng), n(rng), n(rng), n(rng)};
    double l = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
    for (double& c : q) c /= l;
    const double w = q[0], x = q[1], y = q[2], z = q[3];
    return {{{1 - 2 * (y * y + z * z), 2 * (x * y - w * z), 2 * (x * z + w * y)},
             {2 * (x * y + w * z), 1 - 2 * (x * x + z * z), 2 * (y * z - w * x)},
             {2 * (x * z - w * y), 2 * (y * z + w * x), 1 - 2 * (x * x + y * y)}}};
}

// Places an element of the given type with its nodes at local positions
// (in the frame of R around origin o) and returns its number.
struct Placer {
    ModelStore s;
    int nodes = 0;
    int Element(int type, const M3& R, const std::array<double, 3>& o, const std::vector<std::array<double, 3>>& local) {
        const int e = ++elements;
        std::vector<int> numbers;
        for (const auto& p : local) {
            std::array<double, 3> g = o;
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j) g[size_t(j)] += p[size_t(i)] * R[size_t(i)][size_t(j)];
            const int n = 1000 + ++nodes;
            s.NewMesh(n, true);
            s.Mesh(n).Coordinates = TPoint3D(float(g[0]), float(g[1]), float(g[2]));
            numbers.push_back(n);
        }
        s.Counters.NN = 1000 + nodes;
        s.NewMesh(e, false);
        s.Mesh(e).Type = type;
        for (size_t k = 0; k < numbers.size(); ++k) s.Mesh(e).Nodes[k] = numbers[k];
        return e;
    }
    int elements = 0;
};

// sigma_global = R^T S R with S from (xx, yy, zz, xy, yz, xz).
std::array<double, 6> Rotate(const M3& R, const float* s) {
    const double S[3][3] = {{s[0], s[3], s[5]}, {s[3], s[1], s[4]}, {s[5], s[4], s[2]}};
    double G[3][3] = {};
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b)
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j) G[a][b] += R[size_t(i)][size_t(a)] * S[i][j] * R[size_t(j)][size_t(b)];
    return {G[0][0], G[1][1], G[2][2], G[0][1], G[1][2], G[0][2]};
}

std::array<double, 3> RotateVector(const M3& R, const float* v) {
    std::array<double, 3> g{};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) g[size_t(j)] += R[size_t(i)][size_t(j)] * v[i];
    return g;
}

TEST(GlobalAxes, MatchAnIndependentRotationForEveryFamily) {
    std::mt19937 rng(99);
    std::uniform_real_distribution<float> u(-100, 100);
    const std::vector<std::array<double, 3>> quad = {{0, 0, 0}, {2, 0, 0}, {2, 1.5, 0}, {0, 1.5, 0}};
    const std::vector<std::array<double, 3>> brick = {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0},
                                                      {0, 0, 1}, {2, 0, 1}, {2, 1, 1}, {0, 1, 1}};
    for (int trial = 0; trial < 20; ++trial) {
        const M3 R = RandomRotation(rng);
        Placer p;
        const std::array<double, 3> o{u(rng), u(rng), u(rng)};
        const int truss = p.Element(1, R, o, {{0, 0, 0}, {3, 0, 0}});
        const int beam = p.Element(2, R, o, {{0, 0, 0}, {3, 0, 0}, {1, 2, 0}});
        const int plane = p.Element(4, R, o, quad);
        const int shell = p.Element(6, R, o, quad);
        const int solid = p.Element(10, R, o, brick);
        ResultBlock s;
        for (float& v : s) v = u(rng);
        ResultBlock g;
        auto near = [](double a, double b) { return std::fabs(a - b) <= 1e-3 * (1 + std::fabs(b)); };
        SigmaToGlob(p.s, 1, truss, s, g);
        for (int pt = 0; pt < 2; ++pt) {
            float axial[3] = {s[size_t(pt * 18)], 0, 0};
            const auto want = RotateVector(R, axial);
            for (int k = 0; k < 3; ++k) EXPECT_TRUE(near(g[size_t(pt * 18 + k)], want[size_t(k)]));
            for (int k = 3; k < 18; ++k) EXPECT_EQ(g[size_t(pt * 18 + k)], 0.0f);
        }
        SigmaToGlob(p.s, 2, beam, s, g);
        for (int pt = 0; pt < 2; ++pt)
            for (int first : {0, 3}) {
                const auto want = RotateVector(R, &s[size_t(pt * 18 + first)]);
                for (int k = 0; k < 3; ++k) EXPECT_TRUE(near(g[size_t(pt * 18 + first + k)], want[size_t(k)]));
            }
        for (auto [type, e, corners] : {std::tuple{4, plane, 4}, std::tuple{6, shell, 4}, std::tuple{10, solid, 8}}) {
            SCOPED_TRACE(type);
            SigmaToGlob(p.s, type, e, s, g);
            for (int pt = 0; pt < corners; ++pt) {
                const auto want = Rotate(R, &s[size_t(pt * 18 + 6)]);
                for (int k = 0; k < 6; ++k) EXPECT_TRUE(near(g[size_t(pt * 18 + 6 + k)], want[size_t(k)]));
                if (type == 4)
                    for (int k = 0; k < 3; ++k) {
                        EXPECT_EQ(g[size_t(pt * 18 + k)], g[size_t(pt * 18 + 6 + k)]);
                        EXPECT_EQ(g[size_t(pt * 18 + 3 + k)], g[size_t(pt * 18 + 6 + k)]);
                    }
            }
        }
        // The same block may be given as both arguments.
        ResultBlock same = s;
        SigmaToGlob(p.s, 10, solid, same, same);
        SigmaToGlob(p.s, 10, solid, s, g);
        EXPECT_EQ(same, g);
    }
}

// A tilted shell and a tilted plate with in-plane shear and twisting moment,
// their corner values stored as the results conversion stores them: each
// surface turns as its whole plane tensor, the upper one with the shear
// txy + 6 mxy / t^2 and the lower one with txy - 6 mxy / t^2, and the moments
// as the tensor (mxx, myy, mxy), all checked against a rotation by hand.
TEST(GlobalAxes, ShellSurfacesAndMomentsTurnWithTheirShear) {
    const double a = 0.5, b = 0.35; // tilted about X, then turned about Z
    const M3 Rx{{{1, 0, 0}, {0, std::cos(a), std::sin(a)}, {0, -std::sin(a), std::cos(a)}}};
    const M3 Rz{{{std::cos(b), std::sin(b), 0}, {-std::sin(b), std::cos(b), 0}, {0, 0, 1}}};
    M3 R{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k)
                R[size_t(i)][size_t(j)] += Rx[size_t(i)][size_t(k)] * Rz[size_t(k)][size_t(j)];
    const std::vector<std::array<double, 3>> quad = {{0, 0, 0}, {2, 0, 0}, {2, 1.5, 0}, {0, 1.5, 0}};
    const float t = 0.2f, k = 6 / (t * t);
    struct Case {
        int Type;
        std::vector<float> Values; // one corner as the module writes it (displacements after)
        float Sx, Sy, Txy, Mxx, Myy, Mxy;
    };
    const Case cases[] = {
        {6, {10, -4, 2, 0.3f, -0.1f, 0.05f, 0, 0, 0, 0, 0, 0}, 10, -4, 2, 0.3f, -0.1f, 0.05f},
        {13, {0.3f, -0.1f, 0.05f, 0, 0, 0, 0, 0, 0}, 0, 0, 0, 0.3f, -0.1f, 0.05f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Type);
        Placer p;
        const int e = p.Element(c.Type, R, {1, 2, 3}, quad);
        p.s.Mesh(e).SpringStiffness[0] = t;
        ElementResultRecord rec;
        for (int pt = 1; pt <= 4; ++pt)
            StorePointEntry(c.Type, pt, c.Values.data(), t * t / 6, rec);
        ResultBlock local;
        std::copy(rec.Stresses.begin(), rec.Stresses.begin() + 144, local.begin());
        ResultBlock g;
        MomentShears shears;
        shears.fill(-1);
        SigmaToGlob(p.s, c.Type, e, local, g, &shears);
        const float upper[6] = {c.Sx + k * c.Mxx, c.Sy + k * c.Myy, 0, c.Txy + k * c.Mxy, 0, 0};
        const float lower[6] = {c.Sx - k * c.Mxx, c.Sy - k * c.Myy, 0, c.Txy - k * c.Mxy, 0, 0};
        const float moments[6] = {c.Mxx, c.Myy, 0, c.Mxy, 0, 0};
        const auto wantUpper = Rotate(R, upper), wantLower = Rotate(R, lower),
                   wantMoments = Rotate(R, moments);
        for (int pt = 0; pt < 4; ++pt)
            for (int j = 0; j < 3; ++j) {
                EXPECT_NEAR(g[size_t(pt * 18 + j)], wantUpper[size_t(j)],
                            1e-4 * (1 + std::fabs(wantUpper[size_t(j)])));
                EXPECT_NEAR(g[size_t(pt * 18 + 3 + j)], wantLower[size_t(j)],
                            1e-4 * (1 + std::fabs(wantLower[size_t(j)])));
                EXPECT_NEAR(g[size_t(pt * 18 + 15 + j)], wantMoments[size_t(j)], 1e-6);
                // The tensor's mxy, myz and mxz beside the block.
                EXPECT_NEAR(shears[size_t(pt * 3 + j)], wantMoments[size_t(3 + j)], 1e-6);
            }
        // Points past the corners have none.
        for (size_t i = 12; i < shears.size(); ++i)
            EXPECT_EQ(shears[i], 0) << i;
    }
}

TEST(GlobalAxes, EdgeCases) {
    Placer p;
    const M3 I{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    ResultBlock s{}, g;
    // A truss along Y with Nx = 10.
    const int truss = p.Element(1, I, {0, 0, 0}, {{0, 0, 0}, {0, 4, 0}});
    s[0] = 10;
    SigmaToGlob(p.s, 1, truss, s, g);
    EXPECT_NEAR(g[0], 0, 1e-6);
    EXPECT_NEAR(g[1], 10, 1e-5);
    EXPECT_NEAR(g[2], 0, 1e-6);
    // A plane element in XY with its first edge along X changes nothing.
    const int flat = p.Element(3, I, {0, 0, 0}, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    s = {};
    s[6] = 5, s[7] = -2, s[8] = 0, s[9] = 3;
    SigmaToGlob(p.s, 3, flat, s, g);
    EXPECT_NEAR(g[6], 5, 1e-5);
    EXPECT_NEAR(g[7], -2, 1e-5);
    EXPECT_NEAR(g[9], 3, 1e-5);
    EXPECT_NEAR(g[0], 5, 1e-5);
    EXPECT_NEAR(g[4], -2, 1e-5);
    // First edge along +Y, third node on the -X side: x and y swap, tau xy
    // changes sign.
    const int swapped = p.Element(3, I, {0, 0, 0}, {{0, 0, 0}, {0, 1, 0}, {-1, 1, 0}});
    SigmaToGlob(p.s, 3, swapped, s, g);
    EXPECT_NEAR(g[6], -2, 1e-5);
    EXPECT_NEAR(g[7], 5, 1e-5);
    EXPECT_NEAR(g[9], -3, 1e-5);
    // CONTACT, type 9 and an element whose axes cannot be built: all zero.
    for (float& v : s) v = 1;
    const int contact = p.Element(21, I, {0, 0, 0}, {{0, 0, 0}});
    const int spring = p.Element(18, I, {0, 0, 0}, {{1, 1, 1}, {1, 1, 1}});
    const int inLine = p.Element(2, I, {0, 0, 0}, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    for (auto [type, e] : {std::pair{21, contact}, std::pair{9, contact}, std::pair{18, spring}, std::pair{2, inLine}}) {
        SigmaToGlob(p.s, type, e, s, g);
        for (float v : g) ASSERT_EQ(v, 0.0f) << type;
    }
    // TR-SHELL: corner 3 keeps its own values.
    const int tri = p.Element(5, I, {0, 0, 0}, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    s = {};
    s[18 + 6] = 2;     // point 2
    s[2 * 18 + 6] = 7; // point 3
    SigmaToGlob(p.s, 5, tri, s, g);
    EXPECT_NEAR(g[18 + 6], 2, 1e-6);
    EXPECT_NEAR(g[2 * 18 + 6], 7, 1e-6);
}

} // namespace
} // namespace kelta
