// Every plastic plane and solid element of order 2 (the 6-node triangle and
// the 8-node quadrilateral in plane stress and in plane strain, the
// 20-node brick) in every geometry, past its first yield, against the
// closed forms of a uniform pull. The elements in plane strain and the
// brick take B-bar: once every point flowed without stiffness along its
// flow, the Newton matrix of the mean dilatation had modes without
// stiffness (a field whose volumetric strain varies about a zero mean),
// and the 8-node quadrilateral and the 20-node brick stopped at the first
// step past yield with "the tangent matrix is not positive definite",
// where order 1 and large displacements went on.
//
// A block 1 × 1 (× 1) of 2 × 2 (× 2) cells (the brick in large
// displacements one cell), von Mises, fy = 1, E = 1000,
// ν = 0, held along X on x = 0 and pulled along X by a uniform traction s
// on x = 1 (consistent nodal forces); across it:
// - uniaxial strain (plane strain held along Y, the brick along Y and Z):
//   the lateral stresses stay equal, σ − σ_lateral = fy and the mean stress
//   K ε past yield, so s = K ε + 2 fy / 3 with K = E / 3: no limit;
// - one lateral direction held, the other free of stress (plane stress
//   held along Y, plane strain free along Y, the brick held along Z): the
//   held direction's stress t grows with the plastic flow, the stresses
//   (s, t) run along the Mises ellipse s² − s t + t² = fy² to its plane
//   strain point t = s / 2, s = 2 fy / √3, the limit. On the ellipse
//   s = fy (cos α + sin α / √3), t = 2 fy sin α / √3; the held strain t / E
//   + εp_t = 0 and the flow's ratio dεp_s / dεp_t = (2 s − t) / (2 t − s)
//   give dεp_s = (2 fy / (√3 E)) cos²α / cos(α + π/3) dα, whose integral is
//   below (a tabulated form in β = α + π/3).
// In large displacements (total Lagrangian) the law holds between the
// second Piola-Kirchhoff stress and the Green-Lagrange strain: the stretch
// λ along X has (λ² − 1) / 2 the law's strain of S = s_nominal / λ.

#include "module_fixture.h"

#include <cmath>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

using namespace testziv;

namespace {

constexpr double E = 1000, Fy = 1, Pi = 3.14159265358979323846;
constexpr int Small = 0, PDelta = EntryKind::PDelta, Large = EntryKind::Geometrical;

// The strain along X under the stress s, uniaxial strain.
double UniaxialStrain(double s) {
    return s <= Fy ? s / E : 3 * (s - 2 * Fy / 3) / E;
}

// The strain along X under the stress s, one lateral direction held and
// the other free (s below 2 fy / √3).
double HeldAcross(double s) {
    if (s <= Fy) return s / E;
    const double r3 = std::sqrt(3.0);
    // ∫ cos²(β − π/3) / (2 cos β) dβ.
    auto primitive = [&](double b) {
        return -0.25 * std::sin(b) - r3 / 4 * std::cos(b) + 0.375 * std::log(1 / std::cos(b) + std::tan(b));
    };
    const double beta = std::asin(r3 * s / (2 * Fy));
    return s / E + 4 * Fy / (r3 * E) * (primitive(beta) - primitive(Pi / 3));
}

// The root of an increasing function between lo and hi.
double Root(const std::function<double(double)>& f, double lo, double hi) {
    for (int i = 0; i < 200; ++i) {
        const double mid = 0.5 * (lo + hi);
        (f(mid) < 0 ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi);
}

// The displacement of the face x = 1 under the nominal traction `load`.
double Stretch(bool uniaxial, int geometry, double load) {
    const auto law = uniaxial ? UniaxialStrain : HeldAcross;
    if (geometry != Large) return law(load);
    const double top = uniaxial ? load : std::min(load, 2 * Fy / std::sqrt(3.0) * (1 - 1e-12));
    const double s = Root([&](double s) { return std::sqrt(1 + 2 * law(s)) * s - load; }, 0, top);
    return std::sqrt(1 + 2 * law(s)) - 1;
}

struct Cell {
    const char* name;
    int type;
    bool uniaxial; // uniaxial strain; else one lateral direction held
    int geometry;
};

// Nodes on the block's grid (spacing 1 / N: a cell of order 2 spans two steps),
// made as they are asked for; held along X on x = 0, along Y on y = 0 and
// along Z on z = 0, and as the cell's restraint asks on the far faces.
struct Block {
    Model m;
    std::map<std::array<int, 3>, int> id;
    int face = 0; // a node of the face x = 1
};

Block MakeBlock(const Cell& c, double load) {
    const bool brick = c.type == modul::BOD8W;
    // Grid steps a side: two cells; the brick in large displacements one
    // (the state is uniform, which one brick holds exactly, and its 120
    // steps of eight bricks cost a minute under the sanitizers).
    const int N = brick && c.geometry == Large ? 2 : 4;
    Block b;
    Model& m = b.m;
    const int mat = m.AddMaterial(E, 0);
    m.nonlinear.push_back({EntryKind::Physical, Cells({-3, -7, Fy})});
    std::vector<int> word = {1};
    if (c.geometry) {
        m.nonlinear.push_back({c.geometry, {}});
        word.push_back(2);
    }
    int packed = 0;
    for (size_t k = 0; k < word.size(); ++k)
        packed |= word[k] << (8 * k);
    const bool planeStress = modul::KindOfType(c.type) == modul::AsPlaneStress;
    // Held along Y everywhere: uniaxial strain, plane stress; the brick's Z
    // everywhere: always (plane strain of a brick).
    const bool heldY = c.uniaxial || planeStress;
    auto node = [&](int i, int j, int k) {
        auto [it, made] = b.id.try_emplace({i, j, k}, 0);
        if (made)
            it->second =
                m.AddNode(i / double(N), j / double(N), k / double(N),
                          {i == 0, j == 0 || heldY, !brick || k == 0 || c.uniaxial || !heldY, 1, 1, 1});
        return it->second;
    };
    using P = std::array<int, 3>;
    auto at = [&](P p) { return node(p[0], p[1], p[2]); };
    auto mid = [&](P p, P q) { return node((p[0] + q[0]) / 2, (p[1] + q[1]) / 2, (p[2] + q[2]) / 2); };
    Scheme& s = m.AddScheme();
    const double h = 2.0 / N; // a cell's side
    const int layers = brick ? N / 2 : 1;
    for (int i = 0; i < N; i += 2)
        for (int j = 0; j < N; j += 2)
            for (int k = 0; k < 2 * layers; k += 2) {
                const P A{i, j, k}, B{i + 2, j, k}, C{i + 2, j + 2, k}, D{i, j + 2, k};
                std::vector<std::vector<int>> lists;
                if (modul::TypeRowOf(c.type)->corners == 3) {
                    lists = {{at(A), at(B), at(C), mid(C, A), mid(A, B), mid(B, C)},
                             {at(A), at(C), at(D), mid(D, A), mid(A, C), mid(C, D)}};
                } else if (!brick) {
                    lists = {{at(A), at(B), at(C), at(D), mid(D, A), mid(A, B), mid(B, C), mid(C, D)}};
                } else {
                    const P A2{i, j, k + 2}, B2{i + 2, j, k + 2}, C2{i + 2, j + 2, k + 2},
                        D2{i, j + 2, k + 2};
                    lists = {{at(A),       at(B),      at(C),       at(D),       at(A2),
                              at(B2),      at(C2),     at(D2),      mid(D, A),   mid(A, B),
                              mid(B, C),   mid(C, D),  mid(D2, A2), mid(A2, B2), mid(B2, C2),
                              mid(C2, D2), mid(A, A2), mid(B, B2),  mid(C, C2),  mid(D, D2)}};
                }
                for (const auto& nodes : lists) {
                    Element e;
                    e.type = c.type;
                    e.materialWord = MaterialWord(mat, 2);
                    e.attribute = packed;
                    e.nodes = nodes;
                    e.value = {1, 0, 0, 0, 0, 0};
                    m.Add(e);
                }
                if (i + 2 != N) continue;
                // The traction on the cell's side on x = 1: an edge's nodes
                // 1/6, 2/3, 1/6 of its length, a face's corners -1/12 and
                // mid-sides 1/3 of its area.
                for (int a = 0; a <= 2; ++a)
                    for (int z = 0; z <= (brick ? 2 : 0); ++z) {
                        double share = (a == 1 ? 2.0 / 3 : 1.0 / 6) * h;
                        if (brick) {
                            if (a == 1 && z == 1) continue;
                            share = (a == 1 || z == 1 ? 1.0 / 3 : -1.0 / 12) * h * h;
                        }
                        s.loads[node(N, j + a, k + z)][0] += load * share;
                    }
            }
    b.face = node(N, 0, 0);
    return b;
}

void PrintTo(const Cell& c, std::ostream* os) {
    *os << c.name;
}

class OrderTwoPlastic : public testing::TestWithParam<Cell> {};

// The face's displacement after `steps` equal steps to `load`, every step
// written.
std::vector<double> Pulled(const Cell& c, double load, int steps) {
    const Block b = MakeBlock(c, load);
    const ModuleRun r = RunText(b.m.Text(), Params::NonlinearStatics(steps));
    EXPECT_EQ(r.outcome.code, 0) << r.outcome.message;
    std::vector<double> face;
    for (size_t k = 0; k < r.results.displacements.size(); ++k)
        face.push_back(r.results.Disp(static_cast<int>(k), b.face, 0));
    EXPECT_EQ(face.size(), static_cast<size_t>(steps));
    return face;
}

// Uniaxial strain to 1.2 fy in 20 steps: the deviator keeps its direction,
// so the return (backward Euler) is exact at every step. The held path to
// 1.1 fy (0.95 of its limit): the stresses turn along the ellipse, and
// backward Euler's flow at each step's end makes an error of the order of
// the step; in 40 and in 80 steps the error falls by half and the two
// extrapolate (2 u80 - u40, Richardson) to the closed form.
TEST_P(OrderTwoPlastic, FollowsItsClosedFormPastYield) {
    const Cell& c = GetParam();
    if (c.uniaxial) {
        const int steps = 20;
        const std::vector<double> face = Pulled(c, 1.2, steps);
        for (size_t k = 0; k < face.size(); ++k)
            EXPECT_NEAR(face[k] / Stretch(true, c.geometry, 1.2 * double(k + 1) / steps), 1, 2e-6)
                << "step " << k + 1;
        return;
    }
    const double load = 1.1, exact = Stretch(false, c.geometry, load);
    const std::vector<double> coarse = Pulled(c, load, 40), fine = Pulled(c, load, 80);
    ASSERT_TRUE(!coarse.empty() && !fine.empty());
    const double e40 = coarse.back() / exact - 1, e80 = fine.back() / exact - 1;
    EXPECT_GT(e40, 0);
    EXPECT_NEAR(e80 / e40, 0.5, 0.1) << e40 << " " << e80;
    EXPECT_NEAR((2 * fine.back() - coarse.back()) / exact, 1, 1e-3) << e40 << " " << e80;
    // The elastic steps exact, to the results' seven digits.
    EXPECT_NEAR(fine[39] / Stretch(false, c.geometry, load / 2), 1, 1e-6);
}

const Cell Cells_[] = {
    {"TrPsn2HeldAcross", modul::TRPSN, false, Small},
    {"TrPsn2HeldAcrossPDelta", modul::TRPSN, false, PDelta},
    {"TrPsn2HeldAcrossLarge", modul::TRPSN, false, Large},
    {"QuPsn2HeldAcross", modul::QUPSN, false, Small},
    {"QuPsn2HeldAcrossPDelta", modul::QUPSN, false, PDelta},
    {"QuPsn2HeldAcrossLarge", modul::QUPSN, false, Large},
    {"TrPso2Uniaxial", modul::TRPSO, true, Small},
    {"TrPso2UniaxialPDelta", modul::TRPSO, true, PDelta},
    {"TrPso2UniaxialLarge", modul::TRPSO, true, Large},
    {"TrPso2FreeAcross", modul::TRPSO, false, Small},
    {"TrPso2FreeAcrossPDelta", modul::TRPSO, false, PDelta},
    {"TrPso2FreeAcrossLarge", modul::TRPSO, false, Large},
    {"QuPso2Uniaxial", modul::QUPSO, true, Small},
    {"QuPso2UniaxialPDelta", modul::QUPSO, true, PDelta},
    {"QuPso2UniaxialLarge", modul::QUPSO, true, Large},
    {"QuPso2FreeAcross", modul::QUPSO, false, Small},
    {"QuPso2FreeAcrossPDelta", modul::QUPSO, false, PDelta},
    {"QuPso2FreeAcrossLarge", modul::QUPSO, false, Large},
    {"Bod8w20Uniaxial", modul::BOD8W, true, Small},
    {"Bod8w20UniaxialPDelta", modul::BOD8W, true, PDelta},
    {"Bod8w20UniaxialLarge", modul::BOD8W, true, Large},
    {"Bod8w20HeldAcross", modul::BOD8W, false, Small},
    {"Bod8w20HeldAcrossPDelta", modul::BOD8W, false, PDelta},
    {"Bod8w20HeldAcrossLarge", modul::BOD8W, false, Large},
};

INSTANTIATE_TEST_SUITE_P(PlasticOrderTwo, OrderTwoPlastic, testing::ValuesIn(Cells_),
                         [](const testing::TestParamInfo<Cell>& i) { return std::string(i.param.name); });

// Past the limit 2 fy / √3 of the held path no state carries the load: in
// small displacements (and "P-Delta", which leaves these elements small)
// the run stops (code 8) before 1.01 of it, its last written step at or
// below the limit.
class OrderTwoPastTheLimit : public testing::TestWithParam<Cell> {};

TEST_P(OrderTwoPastTheLimit, StopsAtTheLimit) {
    const Cell& c = GetParam();
    const double limit = 2 * Fy / std::sqrt(3.0);
    const int steps = 10;
    const ModuleRun r = RunText(MakeBlock(c, 1.01 * limit).m.Text(), Params::NonlinearStatics(steps));
    EXPECT_EQ(r.outcome.code, 8) << r.outcome.message;
}

const Cell PastTheLimit[] = {
    {"TrPsn2", modul::TRPSN, false, Small},  {"QuPsn2", modul::QUPSN, false, Small},
    {"TrPso2", modul::TRPSO, false, Small},  {"QuPso2", modul::QUPSO, false, PDelta},
    {"Bod8w20", modul::BOD8W, false, Small},
};

INSTANTIATE_TEST_SUITE_P(PlasticOrderTwo, OrderTwoPastTheLimit, testing::ValuesIn(PastTheLimit),
                         [](const testing::TestParamInfo<Cell>& i) { return std::string(i.param.name); });

} // namespace
