// Shells and solids computed by the module and by CalculiX on the same
// models: a cantilever plate of QU-SHELL (S4) with two load schemes and its
// lowest frequencies, a shell L-bracket (S4) and a cantilever block of BOD-8w
// (C3D8I) with two load schemes each. Translations within 1%; stresses at
// named corners within 2%, CalculiX's taken from its integration points
// (with their coordinates) and extrapolated to the corners as the module
// extrapolates its own.

#include "../../bench/calculix_input.h"
#include "element_axes.h"
#include "module_fixture.h"

#include <Eigen/Dense>
#include <cmath>
#include <sstream>

using namespace testziv;

namespace {

constexpr double E = 210e9, Nu = 0.3, Rho = 7850;

int Shell(Model& m, std::vector<int> nodes, int mat, double t) {
    Element e;
    e.type = modul::QUSHELL;
    e.materialWord = MaterialWord(mat);
    e.nodes = std::move(nodes);
    e.value = {t, 0, 0, 0, 0, 0};
    return m.Add(e);
}

// A plate 2 m x 1 m, 0.02 m thick, in the X-Y plane, clamped along x = 0;
// scheme 1 a line of downward forces at the free edge, scheme 2 forces in
// its plane. (Under a twisting pair the plate is about 3% softer than
// CalculiX's S4, which CalculiX expands into one layer of bricks through the
// thickness; the twisting modes differ by as much, see below.)
Model CantileverPlate(int nx, int ny) {
    Model m;
    const int mat = m.AddMaterial(E, Nu, Rho);
    std::vector<int> id;
    for (int j = 0; j <= ny; ++j)
        for (int i = 0; i <= nx; ++i)
            id.push_back(m.AddNode(2.0 * i / nx, 1.0 * j / ny, 0,
                                   i == 0 ? std::array<int, 6>{1, 1, 1, 1, 1, 1} : std::array<int, 6>{}));
    auto at = [&](int i, int j) { return id[static_cast<size_t>(j * (nx + 1) + i)]; };
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i)
            Shell(m, {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)}, mat, 0.02);
    Scheme& s1 = m.AddScheme(0, 1, "Pionowe");
    for (int j = 0; j <= ny; ++j)
        s1.loads[at(nx, j)] = {0, 0, -100.0 * ((j == 0 || j == ny) ? 0.5 : 1.0), 0, 0, 0};
    Scheme& s2 = m.AddScheme(0, 4, "W plaszczyznie");
    s2.loads[at(nx, 0)] = {20000, 5000, 0, 0, 0, 0};
    s2.loads[at(nx, ny)] = {20000, 5000, 0, 0, 0, 0};
    return m;
}

// A block 4 m x 1 m x 0.5 m of bricks, fixed at x = 0; scheme 1 a downward
// end load, scheme 2 an end load along Y and a pull along X.
Model CantileverBlock(int nx, int ny, int nz) {
    Model m;
    const int mat = m.AddMaterial(E, Nu, Rho);
    auto id = [&](int i, int j, int k) { return 1 + i + (nx + 1) * (j + (ny + 1) * k); };
    for (int k = 0; k <= nz; ++k)
        for (int j = 0; j <= ny; ++j)
            for (int i = 0; i <= nx; ++i)
                m.AddNode(4.0 * i / nx, 1.0 * j / ny, 0.5 * k / nz,
                          i == 0 ? std::array<int, 6>{1, 1, 1, 1, 1, 1}
                                 : std::array<int, 6>{0, 0, 0, 1, 1, 1});
    for (int k = 0; k < nz; ++k)
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i) {
                Element e;
                e.type = modul::BOD8W;
                e.materialWord = MaterialWord(mat);
                e.nodes = {
                    id(i, j, k),     id(i + 1, j, k),     id(i + 1, j + 1, k),     id(i, j + 1, k),
                    id(i, j, k + 1), id(i + 1, j, k + 1), id(i + 1, j + 1, k + 1), id(i, j + 1, k + 1)};
                m.Add(e);
            }
    m.AddScheme(0, 1, "Pionowe");
    m.AddScheme(0, 4, "Boczne");
    for (int k = 0; k <= nz; ++k)
        for (int j = 0; j <= ny; ++j) {
            m.schemes[0].loads[id(nx, j, k)] = {0, 0, -1000, 0, 0, 0};
            m.schemes[1].loads[id(nx, j, k)] = {5000, 800, 0, 0, 0, 0};
        }
    return m;
}

// An L-bracket of QU-SHELL: a web in the X-Z plane (2 m long, 0.6 m deep)
// and a flange in the X-Y plane (0.4 m wide) along the web's top edge, 10 mm
// thick, clamped at x = 0. Scheme 1 a downward load along the flange's free
// end (bending and twisting), scheme 2 a sideways load at the web's bottom
// end corner and a pull along X.
Model LBracket(int nx, int nz, int ny) {
    Model m;
    const int mat = m.AddMaterial(E, Nu, Rho);
    const double L = 2, H = 0.6, B = 0.4, t = 0.01;
    const std::array<int, 6> clamp = {1, 1, 1, 1, 1, 1}, free{};
    std::vector<int> web, flange;
    for (int k = 0; k <= nz; ++k)
        for (int i = 0; i <= nx; ++i)
            web.push_back(m.AddNode(L * i / nx, 0, H * k / nz, i == 0 ? clamp : free));
    auto w = [&](int i, int k) { return web[static_cast<size_t>(k * (nx + 1) + i)]; };
    for (int j = 0; j <= ny; ++j)
        for (int i = 0; i <= nx; ++i)
            flange.push_back(j == 0 ? w(i, nz) : m.AddNode(L * i / nx, B * j / ny, H, i == 0 ? clamp : free));
    auto f = [&](int i, int j) { return flange[static_cast<size_t>(j * (nx + 1) + i)]; };
    for (int k = 0; k < nz; ++k)
        for (int i = 0; i < nx; ++i)
            Shell(m, {w(i, k), w(i + 1, k), w(i + 1, k + 1), w(i, k + 1)}, mat, t);
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i)
            Shell(m, {f(i, j), f(i + 1, j), f(i + 1, j + 1), f(i, j + 1)}, mat, t);
    Scheme& s1 = m.AddScheme(0, 1, "Pionowe");
    for (int j = 0; j <= ny; ++j)
        s1.loads[f(nx, j)] = {0, 0, -400.0 * ((j == 0 || j == ny) ? 0.5 : 1.0), 0, 0, 0};
    Scheme& s2 = m.AddScheme(0, 4, "Boczne");
    s2.loads[w(nx, 0)] = {30000, 300, 0, 0, 0, 0};
    return m;
}

void CompareTranslations(const ModuleRun& run, const ccxref::Printed& ref, int sets, double tolerance) {
    ASSERT_EQ(static_cast<int>(ref.displacements.size()), sets);
    for (int set = 0; set < sets; ++set) {
        double largest = 0;
        for (auto& [n, v] : ref.displacements[static_cast<size_t>(set)])
            largest = std::max(largest, Eigen::Vector3d(v[0], v[1], v[2]).norm());
        ASSERT_GT(largest, 1e-8);
        for (auto& [n, v] : ref.displacements[static_cast<size_t>(set)]) {
            const Eigen::Vector3d want(v[0], v[1], v[2]);
            const Eigen::Vector3d got(run.results.Disp(set, n, 0), run.results.Disp(set, n, 1),
                                      run.results.Disp(set, n, 2));
            EXPECT_LE((got - want).norm(), tolerance * want.norm() + 2e-3 * largest)
                << "set " << set + 1 << " node " << n << " got " << got.transpose() << " want "
                << want.transpose();
        }
    }
}

// Mean over an element's corners of its sx, sy and txy (value positions 0,
// 1, 2 of a shell; 0, 1, 3 of a plane element), and the
// reference's mean stress of the element turned into the element's local
// axes (x from node 1 to node 2, y towards node 4), compared within 2% of the
// largest reference value of the set.
void CompareMembraneStresses(const Model& m, const ModuleRun& run, const ccxref::Printed& ref, int sets,
                             const std::vector<int>& elements, std::array<int, 3> at = {0, 1, 2}) {
    ASSERT_GE(static_cast<int>(ref.stresses.size()), sets);
    for (int set = 0; set < sets; ++set) {
        const auto& rs = ref.stresses[static_cast<size_t>(set)];
        std::vector<Eigen::Vector3d> want;
        double largest = 0;
        for (int e : elements) {
            const Element& el = m.elements[static_cast<size_t>(e - 1)];
            auto p = [&](int k) {
                const Node& n = m.nodes[static_cast<size_t>(el.nodes[static_cast<size_t>(k)] - 1)];
                return Eigen::Vector3d(n.x, n.y, n.z);
            };
            const Eigen::Vector3d x = (p(1) - p(0)).normalized();
            const Eigen::Vector3d y = ((p(3) - p(0)) - (p(3) - p(0)).dot(x) * x).normalized();
            auto it = rs.find(e);
            ASSERT_NE(it, rs.end()) << "no reference stress of element " << e;
            const auto& v = it->second; // sxx syy szz sxy syz sxz
            Eigen::Matrix3d sg;
            sg << v[0], v[3], v[5], v[3], v[1], v[4], v[5], v[4], v[2];
            want.emplace_back(x.dot(sg * x), y.dot(sg * y), x.dot(sg * y));
            largest = std::max(largest, want.back().cwiseAbs().maxCoeff());
        }
        ASSERT_GT(largest, 0);
        for (size_t i = 0; i < elements.size(); ++i) {
            for (int k = 0; k < 3; ++k) {
                double got = 0;
                for (int c = 1; c <= 4; ++c)
                    got += run.results.Value(set, elements[i], c, at[static_cast<size_t>(k)]) / 4;
                EXPECT_NEAR(got, want[i][k], 0.02 * largest)
                    << "set " << set + 1 << " element " << elements[i] << " component " << k;
            }
        }
    }
}

// The axes in which CalculiX prints a shell's stresses: 1 the projection of
// global X on the element's plane (of global Z when X is within 0.1 degree
// of the normal), 3 the normal, 2 = 3 x 1. Found by loading one tilted S4
// element in uniaxial tension: the printed tensor is the exact one in these
// axes, not in global ones. Bricks print in global axes.
Eigen::Matrix3d CalculixShellAxes(const Eigen::Vector3d& normal) {
    Eigen::Vector3d first = Eigen::Vector3d::UnitX();
    if (std::fabs(normal.dot(first)) > std::cos(0.1 * M_PI / 180)) first = Eigen::Vector3d::UnitZ();
    first = (first - first.dot(normal) * normal).normalized();
    Eigen::Matrix3d r;
    r.row(0) = first;
    r.row(1) = normal.cross(first);
    r.row(2) = normal;
    return r;
}

// CalculiX's stress field inside one element: the trilinear field through
// its eight integration points (a shell's points lie on two levels through
// the thickness of the brick CalculiX expands it into), in the element's
// local axes with the origin at its centre. Evaluating it at a corner is the
// usual extrapolation from the Gauss points, as the module does for its own.
class ReferenceField {
  public:
    ReferenceField(const Model& m, int e, const std::vector<ccxref::Point>& points)
        : axes_(Axes(m, e)), printed_(m.elements[static_cast<size_t>(e - 1)].type == modul::BOD8W
                                          ? Eigen::Matrix3d::Identity()
                                          : CalculixShellAxes(axes_.row(2).transpose())) {
        const Element& el = m.elements[static_cast<size_t>(e - 1)];
        centre_.setZero();
        const int corners = el.type == modul::BOD8W ? 8 : 4;
        for (int k = 0; k < corners; ++k)
            centre_ += Position(m, el.nodes[static_cast<size_t>(k)]) / corners;
        EXPECT_EQ(points.size(), 8u) << "element " << e;
        Eigen::Matrix<double, 8, 8> a = Eigen::Matrix<double, 8, 8>::Zero();
        Eigen::Matrix<double, 8, 6> b = Eigen::Matrix<double, 8, 6>::Zero();
        for (size_t i = 0; i < std::min<size_t>(points.size(), 8); ++i) {
            const auto& q = points[i];
            a.row(static_cast<Eigen::Index>(i)) =
                Basis(ToLocal(Eigen::Vector3d(q.at[0], q.at[1], q.at[2]))).transpose();
            for (int k = 0; k < 6; ++k)
                b(static_cast<Eigen::Index>(i), k) = q.stress[static_cast<size_t>(k)];
        }
        coefficients_ = a.fullPivLu().solve(b);
    }

    static Eigen::Vector3d Position(const Model& m, int node) {
        const Node& n = m.nodes[static_cast<size_t>(node - 1)];
        return Eigen::Vector3d(n.x, n.y, n.z);
    }
    Eigen::Vector3d ToLocal(const Eigen::Vector3d& global) const { return axes_ * (global - centre_); }

    // The stress tensor in local axes at a local point, and its rate along
    // the local z axis (the bending part of a shell).
    Eigen::Matrix3d At(const Eigen::Vector3d& p) const { return Tensor(Basis(p)); }
    Eigen::Matrix3d SlopeZ(const Eigen::Vector3d& p) const {
        Eigen::Matrix<double, 8, 1> d;
        d << 0, 0, 0, 1, 0, p.y(), p.x(), p.x() * p.y();
        return Tensor(d);
    }

  private:
    static Eigen::Matrix<double, 8, 1> Basis(const Eigen::Vector3d& p) {
        Eigen::Matrix<double, 8, 1> v;
        v << 1, p.x(), p.y(), p.z(), p.x() * p.y(), p.y() * p.z(), p.z() * p.x(), p.x() * p.y() * p.z();
        return v;
    }
    Eigen::Matrix3d Tensor(const Eigen::Matrix<double, 8, 1>& basis) const {
        const Eigen::Matrix<double, 6, 1> v = coefficients_.transpose() * basis; // sxx syy szz sxy syz sxz
        Eigen::Matrix3d sg;
        sg << v[0], v[3], v[5], v[3], v[1], v[4], v[5], v[4], v[2];
        const Eigen::Matrix3d turn = axes_ * printed_.transpose();
        return turn * sg * turn.transpose();
    }

    Eigen::Matrix3d axes_, printed_;
    Eigen::Vector3d centre_;
    Eigen::Matrix<double, 8, 6> coefficients_;
};

// A comparison point: an element's corner, named by where it lies.
struct CornerPoint {
    std::string name;
    int element;
    int corner; // 1-based
};

// Calls f(point, element, CalculiX's field, the corner in local axes) for
// each comparison point of result set `set`.
template <class F>
void ForEachCorner(const Model& m, const ccxref::Printed& ref, int set,
                   const std::vector<CornerPoint>& points, F f) {
    ASSERT_GT(static_cast<int>(ref.points.size()), set);
    for (const CornerPoint& c : points) {
        SCOPED_TRACE(testing::Message() << "set " << set + 1 << ", " << c.name);
        const Element& el = m.elements[static_cast<size_t>(c.element - 1)];
        const auto it = ref.points[static_cast<size_t>(set)].find(c.element);
        ASSERT_NE(it, ref.points[static_cast<size_t>(set)].end());
        const ReferenceField field(m, c.element, it->second);
        f(c, el, field,
          field.ToLocal(ReferenceField::Position(m, el.nodes[static_cast<size_t>(c.corner - 1)])));
    }
}

// Each of the six values within 2% of the largest wanted one.
void ExpectWithinLargest(const Eigen::Matrix<double, 6, 1>& got, const Eigen::Matrix<double, 6, 1>& want,
                         bool surfaces) {
    const double largest = want.cwiseAbs().maxCoeff();
    ASSERT_GT(largest, 0);
    for (int k = 0; k < 6; ++k)
        EXPECT_NEAR(got[k], want[k], 0.02 * largest)
            << (surfaces ? (k < 3 ? "upper surface, component " : "lower surface, component ") : "component ")
            << (surfaces ? k % 3 : k) << "; got " << got.transpose() << " want " << want.transpose();
}

// A shell's upper and lower surface stresses sx sy txy at a corner, in its
// local axes: from the module's membrane stresses and moments, and from
// CalculiX's field. Each within 2% of the largest of the six at that corner.
void CompareShellCorners(const Model& m, const ModuleRun& run, const ccxref::Printed& ref, int set,
                         const std::vector<CornerPoint>& points) {
    ForEachCorner(
        m, ref, set, points,
        [&](const CornerPoint& c, const Element& el, const ReferenceField& field, Eigen::Vector3d p) {
            const double t = el.value[0];
            p.z() = 0;
            const Eigen::Matrix3d s = field.At(p), m3 = field.SlopeZ(p) * (t * t * t / 12);
            Eigen::Matrix<double, 6, 1> want, got;
            auto v = [&](int k) { return run.results.Value(set, c.element, c.corner, k); };
            for (int side = 0; side < 2; ++side) {
                const double f = (side == 0 ? 6 : -6) / (t * t);
                want.segment<3>(3 * side) << s(0, 0) + f * m3(0, 0), s(1, 1) + f * m3(1, 1),
                    s(0, 1) + f * m3(0, 1);
                got.segment<3>(3 * side) << v(0) + f * v(3), v(1) + f * v(4), v(2) + f * v(5);
            }
            ExpectWithinLargest(got, want, true);
        });
}

// A brick's six stresses at a corner, in its local axes, each within 2% of
// the largest of the six there.
void CompareBrickCorners(const Model& m, const ModuleRun& run, const ccxref::Printed& ref, int set,
                         const std::vector<CornerPoint>& points) {
    ForEachCorner(
        m, ref, set, points,
        [&](const CornerPoint& c, const Element&, const ReferenceField& field, const Eigen::Vector3d& p) {
            const Eigen::Matrix3d s = field.At(p);
            Eigen::Matrix<double, 6, 1> want, got;
            want << s(0, 0), s(1, 1), s(2, 2), s(0, 1), s(1, 2), s(0, 2);
            for (int k = 0; k < 6; ++k)
                got[k] = run.results.Value(set, c.element, c.corner, k);
            ExpectWithinLargest(got, want, false);
        });
}

// The comparison point at a node: the corner there of the first element
// that has one (a corner's extrapolated stresses belong to its element).
CornerPoint CornerAt(const Model& m, const std::string& name, double x, double y, double z) {
    for (size_t e = 0; e < m.elements.size(); ++e) {
        const Element& el = m.elements[e];
        for (int c = 1; c <= (el.type == modul::BOD8W ? 8 : 4); ++c)
            if ((ReferenceField::Position(m, el.nodes[static_cast<size_t>(c - 1)]) - Eigen::Vector3d(x, y, z))
                    .norm() < 1e-9)
                return {name, static_cast<int>(e + 1), c};
    }
    ADD_FAILURE() << "no corner at " << name;
    return {name, 1, 1};
}

class CalculixSurface : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!ccxref::Available()) GTEST_SKIP() << "ccx is not installed";
    }
};

// Stresses at corners away from the clamped edge, the loaded end and the
// loaded corners, where both fields are smooth; a mesh of 16 x 8 elements
// still leaves 1-3% between the two elements' extrapolated corners there.
TEST_F(CalculixSurface, CantileverPlateStatics) {
    const Model m = CantileverPlate(32, 16);
    const ModuleRun run = RunModel(m);
    ASSERT_EQ(run.outcome.code, 0);
    TempFolder dir;
    ccxref::Options o;
    o.printStresses = true;
    const ccxref::Printed ref = ccxref::Run(dir.Path(), ccxref::Input(modul::ParseSolverInput(m.Text()), o));
    ASSERT_TRUE(ref.ok) << ReadFile(dir / "ref.log");
    CompareTranslations(run, ref, 2, 0.01);
    const std::vector<CornerPoint> points = {
        CornerAt(m, "x = 0.5 m on the edge y = 0", 0.5, 0, 0),
        CornerAt(m, "x = 0.5 m on the centre line y = 0.5 m", 0.5, 0.5, 0),
        CornerAt(m, "mid-span x = 1 m on the edge y = 0", 1, 0, 0),
        CornerAt(m, "mid-span x = 1 m on the centre line", 1, 0.5, 0),
        CornerAt(m, "x = 1.25 m, y = 0.75 m", 1.25, 0.75, 0),
    };
    for (int set = 0; set < 2; ++set)
        CompareShellCorners(m, run, ref, set, points);
}

TEST_F(CalculixSurface, CantileverPlateFrequencies) {
    const Model m = CantileverPlate(16, 8);
    const ModuleRun run = RunModel(m, Params::Eigen(5, true));
    ASSERT_EQ(run.outcome.code, 0);
    ccxref::Options o;
    o.frequencies = 5;
    TempFolder dir;
    const ccxref::Printed ref = ccxref::Run(dir.Path(), ccxref::Input(modul::ParseSolverInput(m.Text()), o));
    ASSERT_GE(ref.frequencies.size(), 5u) << ReadFile(dir / "ref.log");
    // Modes 1, 3 and 5 bend the plate, 2 and 4 twist it.
    const double tolerance[5] = {0.01, 0.03, 0.01, 0.03, 0.01};
    for (size_t k = 0; k < 5; ++k) {
        const double got = std::atof(run.results.frequencyColumns[k].first.c_str());
        EXPECT_NEAR(got, ref.frequencies[k], tolerance[k] * ref.frequencies[k]) << "mode " << k + 1;
    }
}

// The surface stresses at corners of the middle part of the span, away from
// the clamped end (where the restrained warping of the twisted section
// changes the stresses over a short length), the loaded end and the fold.
TEST_F(CalculixSurface, ShellLBracketStatics) {
    // On a mesh half as fine the web's sideways translations are still 4 to
    // 10% larger than CalculiX's; here both agree.
    const Model m = LBracket(40, 12, 8);
    const ModuleRun run = RunModel(m);
    ASSERT_EQ(run.outcome.code, 0);
    TempFolder dir;
    ccxref::Options o;
    o.printStresses = true;
    const ccxref::Printed ref = ccxref::Run(dir.Path(), ccxref::Input(modul::ParseSolverInput(m.Text()), o));
    ASSERT_TRUE(ref.ok) << ReadFile(dir / "ref.log");
    CompareTranslations(run, ref, 2, 0.01);
    std::vector<CornerPoint> points;
    for (const char* x : {"0.75", "1", "1.25"}) {
        const std::string at = std::string(", x = ") + x + " m";
        const double v = std::atof(x);
        points.push_back(CornerAt(m, "web, free lower edge" + at, v, 0, 0));
        points.push_back(CornerAt(m, "web, mid-depth" + at, v, 0, 0.3));
        points.push_back(CornerAt(m, "flange, mid-width" + at, v, 0.2, 0.6));
        points.push_back(CornerAt(m, "flange, free edge" + at, v, 0.4, 0.6));
    }
    for (int set = 0; set < 2; ++set)
        CompareShellCorners(m, run, ref, set, points);
}

// A wall 2 m x 1 m, 0.1 m thick, of QU-PSN (plane stress) and of QU-PSO
// (plane strain), clamped at x = 0, under an end shear and under an end
// pull with a bending pair. CalculiX expands its plane elements into full
// integration bricks, which lock in bending; the reference is therefore
// one layer of C3D8I bricks over the same mesh, free to thin (plane
// stress) or held in z (plane strain), with each load split between its
// two faces.
TEST_F(CalculixSurface, PlaneStressAndStrainWall) {
    const int nx = 16, ny = 8;
    const double L = 2, H = 1, t = 0.1;
    for (int type : {modul::QUPSN, modul::QUPSO}) {
        SCOPED_TRACE(type == modul::QUPSN ? "plane stress" : "plane strain");
        Model m;
        const int mat = m.AddMaterial(E, Nu, Rho);
        auto id = [&](int i, int j) { return 1 + i + (nx + 1) * j; };
        for (int j = 0; j <= ny; ++j)
            for (int i = 0; i <= nx; ++i)
                m.AddNode(L * i / nx, H * j / ny, 0,
                          i == 0 ? std::array<int, 6>{1, 1, 1, 1, 1, 1}
                                 : std::array<int, 6>{0, 0, 1, 1, 1, 1});
        std::vector<int> elements;
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i) {
                Element e;
                e.type = type;
                e.materialWord = MaterialWord(mat);
                e.nodes = {id(i, j), id(i + 1, j), id(i + 1, j + 1), id(i, j + 1)};
                e.value = {t, 0, 0, 0, 0, 0};
                elements.push_back(m.Add(e));
            }
        m.AddScheme(0, 1, "Scinanie");
        m.AddScheme(0, 4, "Rozciaganie");
        Scheme& s1 = m.schemes[0];
        Scheme& s2 = m.schemes[1];
        for (int j = 0; j <= ny; ++j) {
            const double share = (j == 0 || j == ny) ? 0.5 : 1.0;
            s1.loads[id(nx, j)] = {0, -80000.0 * share / ny, 0, 0, 0, 0};
            s2.loads[id(nx, j)] = {(200000.0 + 300000.0 * (j - ny / 2.0) / ny) * share / ny, 0, 0, 0, 0, 0};
        }
        const ModuleRun run = RunModel(m);
        ASSERT_EQ(run.outcome.code, 0);

        // The reference: node n at z = -t/2, node n + N at z = +t/2.
        const int N = static_cast<int>(m.nodes.size());
        std::ostringstream in;
        in << "*NODE\n";
        for (int side = 0; side < 2; ++side)
            for (int n = 1; n <= N; ++n) {
                const Node& q = m.nodes[static_cast<size_t>(n - 1)];
                in << n + side * N << "," << q.x << "," << q.y << "," << (side ? t / 2 : -t / 2) << "\n";
            }
        in << "*ELEMENT,TYPE=C3D8I,ELSET=ALL\n";
        for (int e : elements) {
            const auto& nd = m.elements[static_cast<size_t>(e - 1)].nodes;
            in << e;
            for (int side = 0; side < 2; ++side)
                for (int k = 0; k < 4; ++k)
                    in << "," << nd[static_cast<size_t>(k)] + side * N;
            in << "\n";
        }
        in << "*MATERIAL,NAME=M1\n*ELASTIC\n" << E << "," << Nu << "\n*SOLID SECTION,ELSET=ALL,MATERIAL=M1\n";
        in << "*NSET,NSET=NPRINT,GENERATE\n1," << N << ",1\n*BOUNDARY\n";
        for (int j = 0; j <= ny; ++j)
            for (int side = 0; side < 2; ++side)
                in << id(0, j) + side * N << ",1,2\n";
        if (type == modul::QUPSO)
            for (int n = 1; n <= 2 * N; ++n)
                in << n << ",3,3\n";
        else
            in << id(0, 0) << ",3,3\n";
        for (const Scheme& sc : m.schemes) {
            in << "*STEP\n*STATIC\n*CLOAD,OP=NEW\n";
            for (const auto& [n, f] : sc.loads)
                for (int d = 0; d < 2; ++d)
                    if (f[static_cast<size_t>(d)] != 0)
                        for (int side = 0; side < 2; ++side)
                            in << n + side * N << "," << d + 1 << "," << f[static_cast<size_t>(d)] / 2
                               << "\n";
            in << "*NODE PRINT,NSET=NPRINT\nU\n*EL PRINT,ELSET=ALL\nS\n*END STEP\n";
        }
        TempFolder dir;
        ccxref::Printed ref = ccxref::Run(dir.Path(), in.str());
        ASSERT_TRUE(ref.ok) << ReadFile(dir / "ref.log");
        // The faces thin (or not) across the thickness; the wall's own
        // translations are in its plane.
        for (auto& set : ref.displacements)
            for (auto& [n, v] : set)
                v[2] = 0;
        CompareTranslations(run, ref, 2, 0.01);
        CompareMembraneStresses(m, run, ref, 2, elements, {0, 1, 3});
    }
}

// Translations within 1%, and each brick's stresses (the mean of its eight
// corners, which for its trilinear field is the mean of its Gauss points;
// its local axes are the global ones here) within 2% of the largest.
TEST_F(CalculixSurface, CantileverBlockStatics) {
    const Model m = CantileverBlock(16, 4, 2);
    const ModuleRun run = RunModel(m);
    ASSERT_EQ(run.outcome.code, 0);
    TempFolder dir;
    ccxref::Options o;
    o.printStresses = true;
    const ccxref::Printed ref = ccxref::Run(dir.Path(), ccxref::Input(modul::ParseSolverInput(m.Text()), o));
    ASSERT_TRUE(ref.ok) << ReadFile(dir / "ref.log");
    CompareTranslations(run, ref, 2, 0.01);
    // Corners of the middle of the span, away from the fixed and the loaded
    // end: a bottom edge, the middle of the section and a top edge.
    const std::vector<CornerPoint> points = {
        CornerAt(m, "x = 1 m, lower edge y = 0, z = 0", 1, 0, 0),
        CornerAt(m, "x = 2 m, centre of the section", 2, 0.5, 0.25),
        CornerAt(m, "x = 2 m, upper edge y = 1 m, z = 0.5 m", 2, 1, 0.5),
        CornerAt(m, "x = 3 m, upper edge y = 0, z = 0.5 m", 3, 0, 0.5),
    };
    for (int set = 0; set < 2; ++set)
        CompareBrickCorners(m, run, ref, set, points);
    ASSERT_EQ(ref.stresses.size(), 2u);
    for (int set = 0; set < 2; ++set) {
        double largest = 0;
        for (auto& [e, v] : ref.stresses[static_cast<size_t>(set)])
            for (double x : v)
                largest = std::max(largest, std::fabs(x));
        ASSERT_GT(largest, 0);
        ASSERT_EQ(ref.stresses[static_cast<size_t>(set)].size(), m.elements.size());
        for (auto& [e, want] : ref.stresses[static_cast<size_t>(set)]) {
            for (int k = 0; k < 6; ++k) {
                double got = 0;
                for (int p = 1; p <= 8; ++p)
                    got += run.results.Value(set, e, p, k) / 8;
                EXPECT_NEAR(got, want[static_cast<size_t>(k)], 0.02 * largest)
                    << "set " << set + 1 << " element " << e << " component " << k;
            }
        }
    }
}

} // namespace
