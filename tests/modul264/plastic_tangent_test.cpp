// The tangent of the plastic bricks and quadrilaterals against central
// differences of their internal forces, in a state past first yield: the
// condensed incompatible modes keep it consistent.

#include "materials/continuum_plasticity.h"
#include "model.h"
#include "ziv_builder.h"

#include <gtest/gtest.h>

namespace {

modul::PhysicalLaw Hardening() {
    modul::PhysicalLaw l;
    l.criterion = modul::Criterion::VonMises;
    l.curve.eps = {250.0 / 200000, 0.05};
    l.curve.sigma = {250, 450};
    l.curve.code = {0, 1};
    return l;
}

TEST(PlasticTangent, AgreesWithDifferencesOfTheForces) {
    for (int type : {10, 4, 8}) {
        SCOPED_TRACE(type);
        testziv::Model t;
        const int mat = t.AddMaterial(200000, 0.3);
        testziv::Element e;
        e.type = type;
        e.materialWord = mat | (1 << 16) | (1 << 24);
        if (type == 10) {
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
        auto el = modul::MakePlasticContinuum(c, 1, Hardening());
        modul::ModelState s;
        s.node.resize(m.nodeCount);
        const int n = el->Freedoms().count;
        // The elastic tangent, at rest: the state below must have left it.
        Eigen::VectorXd f0;
        Eigen::MatrixXd k0;
        modul::MakePlasticContinuum(c, 1, Hardening())->Trial(s, f0, &k0, false);
        // A committed plastic state, then a further trial.
        for (int i = 0; i < n; ++i)
            s.node[static_cast<size_t>(i)].u =
                Eigen::Vector3d(0.002 * (i % 3), 0.003 * ((i + 1) % 4), type == 10 ? -0.001 * (i / 4) : 0);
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
