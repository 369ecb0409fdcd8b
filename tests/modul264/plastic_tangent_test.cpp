// The tangent of the plastic bricks and quadrilaterals against central
// differences of their internal forces, in a state past first yield: the
// condensed incompatible modes keep it consistent.

#include "base/model.h"
#include "elements/nonlinear_elements.h"
#include "materials/continuum_plasticity.h"
#include "ziv_builder.h"

#include <gtest/gtest.h>

#include <Eigen/Eigenvalues>
#include <cmath>

namespace {

modul::PhysicalLaw Hardening() {
    modul::PhysicalLaw l;
    l.criterion = modul::Criterion::VonMises;
    l.curve.eps = {250.0 / 200000, 0.05};
    l.curve.sigma = {250, 450};
    l.curve.code = {0, 1};
    return l;
}

// Coulomb-Mohr (phi = 30 deg, c = 100 hardening) with a non-associated
// flow (psi = 10 deg): the points' tangent is not symmetric, and so is the
// modes' block the element condenses. (Perfectly plastic points give the
// modes' Newton matrix a share of their lost stiffness on purpose.)
modul::PhysicalLaw NonAssociated() {
    modul::PhysicalLaw l;
    l.criterion = modul::Criterion::CoulombMohr;
    l.phi = 30;
    l.psi = 10;
    l.curve.eps = {100.0 / 200000, 0.05};
    l.curve.sigma = {100, 300};
    l.curve.code = {0, 1};
    return l;
}

TEST(PlasticTangent, AgreesWithDifferencesOfTheForces) {
    for (const modul::PhysicalLaw& law : {Hardening(), NonAssociated()})
    for (int type : {modul::BOD8W, modul::QUPSN, modul::QUPSO}) {
        SCOPED_TRACE(type);
        SCOPED_TRACE(law.psi);
        testziv::Model t;
        const int mat = t.AddMaterial(200000, 0.3);
        testziv::Element e;
        e.type = type;
        e.materialWord = testziv::MaterialWord(mat);
        if (type == modul::BOD8W) {
            const double x[8][3] = {{0, 0, 0}, {1, 0.1, 0}, {1.1, 1, 0}, {0, 0.9, 0.1},
                                    {0, 0, 1}, {1, 0, 1.2}, {1, 1, 1},   {0.1, 1, 1}};
            for (const auto& p : x)
                e.nodes.push_back(t.AddNode(p[0], p[1], p[2]));
        } else {
            const double x[4][2] = {{0, 0}, {1.2, 0.1}, {1, 1}, {-0.1, 0.8}};
            for (const auto& p : x)
                e.nodes.push_back(t.AddNode(p[0], p[1], 0));
            e.value[0] = 0.1;
        }
        t.Add(e);
        const modul::Model m = modul::ParseSolverInput(t.Text());
        const modul::ElementContext c{m};
        auto el = modul::MakePlasticContinuum(c, 1, law);
        modul::ModelState s;
        s.node.resize(m.nodeCount);
        const int n = el->Freedoms().count;
        // The elastic tangent, at rest: the state below must have left it.
        Eigen::VectorXd f0;
        Eigen::MatrixXd k0;
        modul::MakePlasticContinuum(c, 1, law)->Trial(s, f0, &k0, false);
        // A committed plastic state, then a further trial.
        // (Coulomb-Mohr: a compressed shear with a bend, on its faces and
        // edges rather than at the apex, where a perfectly plastic point
        // has no stiffness.)
        for (int i = 0; i < n; ++i) {
            const double* x = m.Coord(i + 1);
            s.node[static_cast<size_t>(i)].u =
                law.psi == 0 ? Eigen::Vector3d(0.002 * (i % 3), 0.003 * ((i + 1) % 4),
                                               type == modul::BOD8W ? -0.001 * (i / 4) : 0)
                             : Eigen::Vector3d(-0.003 * x[0] + 0.002 * x[1] + 0.001 * x[0] * x[1],
                                               0.001 * x[0] + 0.001 * x[1] - 0.0008 * x[0] * x[0],
                                               type == modul::BOD8W ? 0.002 * x[2] + 0.0005 * x[0] : 0);
        }
        Eigen::VectorXd f, fp, fm;
        Eigen::MatrixXd k;
        el->Trial(s, f, &k, false);
        el->Commit();
        for (int i = 0; i < n; ++i)
            s.node[static_cast<size_t>(i)].u *= 1.5;
        el->Trial(s, f, &k, false);
        // Past first yield: the tangent is no longer the elastic one.
        ASSERT_GT((k - k0).cwiseAbs().maxCoeff(), 0.01 * k0.cwiseAbs().maxCoeff())
            << "the points did not yield";
        Eigen::MatrixXd fd(k.rows(), k.cols());
        const double h = 1e-9;
        for (int i = 0; i < n; ++i)
            for (int d = 0; d < 3; ++d) {
                auto& u = s.node[static_cast<size_t>(i)].u[d];
                u += h;
                el->Trial(s, fp, nullptr, false);
                u -= 2 * h;
                el->Trial(s, fm, nullptr, false);
                u += h;
                fd.col(3 * i + d) = (fp - fm) / (2 * h);
            }
        EXPECT_LE((k - fd).cwiseAbs().maxCoeff(), 1e-5 * k.cwiseAbs().maxCoeff()) << k << "\n\n" << fd;
    }
}

} // namespace

namespace {

// The layered 8-node quadrilateral (QU-SHELL of order 2) at rest, elastic,
// square and distorted: its stiffness has no zero-energy mode but the six
// rigid motions. A spurious bending or shear mode would let a collapse
// mechanism form below its load (at 2 x 2 points with its tied shear it
// had one in the square).
TEST(PlasticTangent, LayeredEightNodeShellHasNoSpuriousBendingMode) {
    const double shapes[2][4][2] = {{{0, 0}, {1, 0}, {1, 1}, {0, 1}},
                                    {{0, 0}, {1.2, 0.1}, {1, 1}, {-0.1, 0.8}}};
    for (const auto& corner : shapes) {
        testziv::Model t;
        const int mat = t.AddMaterial(210e9, 0.3);
        testziv::Element e;
        e.type = modul::QUSHELL;
        e.materialWord = testziv::MaterialWord(mat, 2);
        e.value[0] = 0.05;
        for (const auto& p : corner)
            e.nodes.push_back(t.AddNode(p[0], p[1], 0));
        // Mid-side node h on the edge from corner h - 1 (corner 4 for h = 1).
        for (int h = 0; h < 4; ++h) {
            const auto& a = corner[(h + 3) % 4];
            const auto& b = corner[h];
            e.nodes.push_back(t.AddNode(0.5 * (a[0] + b[0]), 0.5 * (a[1] + b[1]), 0));
        }
        t.Add(e);
        const modul::Model m = modul::ParseSolverInput(t.Text());
        const modul::ElementContext c{m};
        modul::PhysicalLaw law;
        law.criterion = modul::Criterion::VonMises;
        law.curve = modul::Characteristic::Perfect(250e6, 210e9);
        auto el = modul::MakeLayeredShell(c, 1, law);
        modul::ModelState s;
        s.node.resize(m.nodeCount);
        Eigen::VectorXd f;
        Eigen::MatrixXd k;
        el->Trial(s, f, &k, false);
        const Eigen::VectorXd ev = Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd>(k).eigenvalues();
        // The drilling spring is 1e-3 G t A: far softer than the rest, far
        // above round-off.
        int zero = 0;
        for (Eigen::Index i = 0; i < ev.size(); ++i)
            zero += std::fabs(ev[i]) < 1e-9 * ev.maxCoeff();
        EXPECT_EQ(zero, 6) << ev.head(10).transpose();
    }
}

} // namespace
