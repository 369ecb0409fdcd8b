// The initial answers (stiffness, mass, equivalent temperature loads,
// results from displacements) of the large-displacement and plastic plane
// elements, solids and shells, each against closed forms of elasticity on
// one distorted element: rigid motions take no force and the temperature
// loads no resultant, a uniform strain stores the energy of its stress, the
// mass of a translation is the element's, and the corner stresses of a
// uniform strain are those of Hooke's law.

#include "base/model.h"
#include "elements/nonlinear_elements.h"
#include "materials/continuum_plasticity.h"
#include "ziv_builder.h"

#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <cmath>
#include <functional>
#include <memory>

namespace {

constexpr double E = 200e9, Nu = 0.3, Rho = 7850, Alpha = 1.2e-5;
constexpr double T = 20;          // the nodes' temperature
constexpr double V5 = 5, V6 = 30; // a shell's own uniform change and difference
constexpr double Thick = 0.05;    // plane elements and shells
constexpr double Quad[4][2] = {{0, 0}, {1.2, 0.1}, {1, 1}, {-0.1, 0.8}};

enum class Family { PlaneStress, PlaneStrain, Solid, Shell };

struct Case {
    const char* name;
    int type;
    Family family;
    // The element of a model's element 1.
    std::function<std::unique_ptr<modul::Element>(const modul::ElementContext&)> make;
};

modul::PhysicalLaw Plastic() {
    modul::PhysicalLaw l;
    l.criterion = modul::Criterion::VonMises;
    l.curve = modul::Characteristic::Perfect(250e6, E);
    return l;
}

// Element 1 of the type: the distorted quadrilateral in the X-Y plane, or a
// frustum of a square pyramid (a 1.2 square below, a 0.8 square 1 above:
// faces plane, its map not affine).
testziv::Model OneElement(int type) {
    testziv::Model t;
    const int mat = t.AddMaterial(E, Nu, Rho, Alpha);
    testziv::Element e;
    e.type = type;
    e.materialWord = testziv::MaterialWord(mat);
    if (type == modul::BOD8W) {
        for (double z : {0.0, 1.0}) {
            const double lo = z == 0 ? 0 : 0.2, hi = z == 0 ? 1.2 : 1.0;
            for (const auto& p : {std::array<double, 2>{lo, lo}, {hi, lo}, {hi, hi}, {lo, hi}})
                e.nodes.push_back(t.AddNode(p[0], p[1], z));
        }
    } else {
        for (const auto& p : Quad)
            e.nodes.push_back(t.AddNode(p[0], p[1], 0));
        e.value[0] = Thick;
        e.value[4] = V5, e.value[5] = V6;
    }
    t.Add(e);
    testziv::Scheme& s = t.AddScheme(modul::SchemeTemperature, 0, "T");
    for (size_t n = 1; n <= t.nodes.size(); ++n)
        s.loads[static_cast<int>(n)] = {T, 0, 0, 0, 0, 0};
    return t;
}

double Volume(Family f) {
    if (f == Family::Solid) return (1.2 * 1.2 + 1.2 * 0.8 + 0.8 * 0.8) / 3;
    double area = 0;
    for (int i = 0; i < 4; ++i)
        area += 0.5 * (Quad[i][0] * Quad[(i + 1) % 4][1] - Quad[(i + 1) % 4][0] * Quad[i][1]);
    return area * Thick;
}

// The element's freedoms under a field: per node its translation of the
// position x and, on the shells, its rotation.
using Field = std::function<void(const Eigen::Vector3d& x, Eigen::Vector3d& u, Eigen::Vector3d& theta)>;
Eigen::VectorXd Motion(const modul::Model& m, const modul::Element& el, const Field& field) {
    const modul::FreedomNodes& fn = el.Freedoms();
    Eigen::VectorXd v(fn.count * fn.dofs);
    for (int i = 0; i < fn.count; ++i) {
        const double* p = m.Coord(fn.node[i]);
        Eigen::Vector3d u, theta;
        field(Eigen::Vector3d(p[0], p[1], p[2]), u, theta);
        v.segment<3>(fn.dofs * i) = u;
        if (fn.dofs == 6) v.segment<3>(fn.dofs * i + 3) = theta;
    }
    return v;
}

const Case Cases[] = {
    {"large displacements, plane stress", modul::QUPSN, Family::PlaneStress,
     [](const modul::ElementContext& c) { return modul::MakeTotalLagrangian(c, 1); }},
    {"large displacements, solid", modul::BOD8W, Family::Solid,
     [](const modul::ElementContext& c) { return modul::MakeTotalLagrangian(c, 1); }},
    {"plastic, plane strain", modul::QUPSO, Family::PlaneStrain,
     [](const modul::ElementContext& c) { return modul::MakePlasticContinuum(c, 1, Plastic()); }},
    {"plastic, solid", modul::BOD8W, Family::Solid,
     [](const modul::ElementContext& c) { return modul::MakePlasticContinuum(c, 1, Plastic()); }},
    {"corotational shell", modul::QUSHELL, Family::Shell,
     [](const modul::ElementContext& c) { return modul::MakeCorotationalShell(c, 1); }},
    {"layered shell", modul::QUSHELL, Family::Shell,
     [](const modul::ElementContext& c) { return modul::MakeLayeredShell(c, 1, Plastic()); }},
};

TEST(InitialAnswers, AgreeWithClosedFormsOfElasticity) {
    for (const Case& k : Cases) {
        SCOPED_TRACE(k.name);
        const modul::Model m = modul::ParseSolverInput(OneElement(k.type).Text());
        const modul::ElementContext c{m};
        const std::unique_ptr<modul::Element> el = k.make(c);
        const bool solid = k.family == Family::Solid, shell = k.family == Family::Shell;
        const double V = Volume(k.family);

        Eigen::MatrixXd K;
        el->InitialStiffness(K);
        ASSERT_EQ(K.rows(), el->Freedoms().count * el->Freedoms().dofs);
        const double scale = K.cwiseAbs().maxCoeff();

        // Rigid motions: three translations and three small rotations.
        std::vector<Eigen::VectorXd> rigid;
        for (int d = 0; d < 6; ++d)
            rigid.push_back(
                Motion(m, *el, [d](const Eigen::Vector3d& x, Eigen::Vector3d& u, Eigen::Vector3d& th) {
                    const Eigen::Vector3d unit = Eigen::Vector3d::Unit(d % 3);
                    u = d < 3 ? unit : Eigen::Vector3d(unit.cross(x));
                    th = d < 3 ? Eigen::Vector3d::Zero() : unit;
                }));
        for (size_t d = 0; d < rigid.size(); ++d)
            EXPECT_LE((K * rigid[d]).norm(), 1e-9 * scale * rigid[d].norm()) << "rigid motion " << d;

        // A uniform strain (and on the shells a uniform curvature, w = -(a x²
        // + b y²) / 2 with the rotations that keep the shear zero) stores
        // u K u = strain D strain V.
        const double exx = 1e-3, eyy = -4e-4, gxy = 6e-4, ezz = 2e-4, gyz = -3e-4, gxz = 5e-4;
        const double kx = 2e-3, ky = -1e-3;
        const Eigen::VectorXd u =
            Motion(m, *el, [&](const Eigen::Vector3d& x, Eigen::Vector3d& d, Eigen::Vector3d& th) {
                d = Eigen::Vector3d(exx * x[0] + 0.5 * gxy * x[1], 0.5 * gxy * x[0] + eyy * x[1], 0);
                th.setZero();
                if (solid) {
                    d += Eigen::Vector3d(0.5 * gxz * x[2], 0.5 * gyz * x[2],
                                         0.5 * gxz * x[0] + 0.5 * gyz * x[1] + ezz * x[2]);
                } else if (shell) {
                    d[2] = -0.5 * (kx * x[0] * x[0] + ky * x[1] * x[1]);
                    th = Eigen::Vector3d(-ky * x[1], kx * x[0], 0);
                }
            });
        // Hooke's law written out: the plane's stresses, the solid's six.
        const double lame = E * Nu / ((1 + Nu) * (1 - 2 * Nu)), G = E / (2 * (1 + Nu));
        double energy = 0, thermal = 0;
        if (solid) {
            const double tr = exx + eyy + ezz;
            energy = V * (lame * tr * tr + 2 * G * (exx * exx + eyy * eyy + ezz * ezz) +
                          G * (gxy * gxy + gyz * gyz + gxz * gxz));
            thermal = V * E / (1 - 2 * Nu) * Alpha * T * tr;
        } else {
            const bool strain = k.family == Family::PlaneStrain;
            // Biaxial modulus and the shear's: plane stress E / (1 - v²),
            // plane strain lame + 2 G.
            const double d11 = strain ? lame + 2 * G : E / (1 - Nu * Nu), d12 = strain ? lame : Nu * d11;
            auto quadratic = [&](double a, double b, double g) {
                return d11 * (a * a + b * b) + 2 * d12 * a * b + G * g * g;
            };
            energy = V * quadratic(exx, eyy, gxy);
            const double free = strain ? (1 + Nu) * Alpha * T : Alpha * (T + (shell ? V5 : 0));
            thermal = V * (d11 + d12) * free * (exx + eyy);
            if (shell) {
                energy += V * Thick * Thick / 12 * quadratic(kx, ky, 0);
                thermal += V * Thick * Thick / 12 * (d11 + d12) * Alpha * V6 / Thick * (kx + ky);
            }
        }
        EXPECT_NEAR(u.dot(K * u), energy, 1e-9 * energy);

        // Temperatures: the loads do the work of the initial stresses and
        // carry no resultant.
        modul::LoadCase lc;
        lc.scheme = &m.schemes.at(0);
        lc.thermal = true;
        Eigen::VectorXd f;
        ASSERT_TRUE(el->Loads(lc, f));
        EXPECT_NEAR(f.dot(u), thermal, 1e-9 * std::fabs(thermal));
        for (size_t d = 0; d < rigid.size(); ++d)
            EXPECT_LE(std::fabs(f.dot(rigid[d])), 1e-9 * f.norm() * rigid[d].norm()) << "rigid motion " << d;

        // The mass of each translation is the element's, lumped or not.
        for (bool lumped : {false, true}) {
            Eigen::MatrixXd M;
            el->Mass(lumped, M);
            for (int d = 0; d < 3; ++d)
                EXPECT_NEAR(rigid[static_cast<size_t>(d)].dot(M * rigid[static_cast<size_t>(d)]), Rho * V,
                            1e-9 * Rho * V)
                    << (lumped ? "lumped " : "consistent ") << d;
        }

        // Equal strains along two directions (frame-free): the corners'
        // first stress, and on the shells their first moment.
        const double e = 1e-3;
        const Eigen::VectorXd even =
            Motion(m, *el, [&](const Eigen::Vector3d& x, Eigen::Vector3d& d, Eigen::Vector3d& th) {
                d = e * x;
                if (!solid) d[2] = 0;
                th.setZero();
                if (shell) {
                    d[2] = -0.5 * kx * (x[0] * x[0] + x[1] * x[1]);
                    th = Eigen::Vector3d(-kx * x[1], kx * x[0], 0);
                }
            });
        modul::PointResults r;
        el->LinearResults(modul::LoadCase{}, even, r);
        ASSERT_GT(r.points, 0);
        const double firstStress = solid                             ? E / (1 - 2 * Nu) * e
                                   : k.family == Family::PlaneStrain ? E / ((1 + Nu) * (1 - 2 * Nu)) * e
                                                                     : E / (1 - Nu) * e;
        for (int p = 0; p < r.points; ++p) {
            EXPECT_NEAR(r.value[p][0], firstStress, 1e-8 * firstStress) << "corner " << p;
            if (shell) {
                const double moment = E * Thick * Thick * Thick / (12 * (1 - Nu)) * kx;
                EXPECT_NEAR(r.value[p][3], moment, 1e-8 * moment) << "corner " << p;
            }
        }
    }
}

} // namespace
