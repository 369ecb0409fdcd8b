// Newmark's average acceleration (beta = 1/4, gamma = 1/2): unconditionally
// stable, no numerical damping, one factor of
//     K + M / (beta dt^2) + gamma C / (beta dt)
// for the whole run (C = r3 M + r4 K, Rayleigh), so that a step costs two
// products with the sparse matrices and one solve with the factor.

#include "analyses/assembled_model.h"
#include "analyses/dynamics.h"
#include "analyses/factorize.h"
#include "analyses/mass.h"
#include "analyses/stage_times.h"
#include "base/messages.h"
#include "solvers/linear_solver.h"

#include <chrono>
#include <utility>

namespace modul {

// The initial accelerations from equilibrium, M a0 = r; freedoms without
// mass have none.
Eigen::VectorXd InitialAccelerations(const SparseMatrix& mass, const FreedomMap& map,
                                     const Eigen::VectorXd& r, bool lumped) {
    const Eigen::Index n = r.size();
    Eigen::VectorXd a = Eigen::VectorXd::Zero(n);
    if (lumped) {
        for (Eigen::Index j = 0; j < n; ++j) {
            const double m = mass.valuePtr()[mass.outerIndexPtr()[j + 1] - 1];
            if (m > 0) a[j] = r[j] / m;
        }
        return a;
    }
    // A consistent mass is symmetric positive definite over the freedoms
    // that have mass: the run's symmetric solver factorises it. Rows
    // without mass stand apart with a unit diagonal and no load.
    SparseMatrix m = mass;
    Eigen::VectorXd b = r;
    for (Eigen::Index j = 0; j < n; ++j) {
        double& d = m.valuePtr()[m.outerIndexPtr()[j + 1] - 1];
        if (d <= 0) {
            for (Index q = m.outerIndexPtr()[j]; q < m.outerIndexPtr()[j + 1]; ++q)
                m.valuePtr()[q] = 0;
            d = 1;
            b[j] = 0;
        }
    }
    const std::unique_ptr<LinearSolver> solver = MakeSolver(MatrixKind::Symmetric, map);
    solver->FactorizeTaking(std::move(m));
    solver->Solve(b.data(), a.data());
    return a;
}

void Newmark(const AssembledModel& a, const RunParameters& p, const DynamicsRun& run, const Log& log,
             StageTimes& times, ResultsWriter& out) {
    constexpr double Beta = 0.25, Gamma = 0.5;
    const double dt = run.dt, r3 = run.massDamping, r4 = run.stiffnessDamping;
    const bool lumped = !p.ConsistentMass();
    const SparseMatrix mass = AssembleMassMatrix(a, lumped);
    const double a1 = 1 / (Beta * dt * dt), a2 = 1 / (Beta * dt), a3 = 1 / (2 * Beta) - 1;
    const double a4 = Gamma / (Beta * dt), a5 = Gamma / Beta - 1, a6 = dt * (Gamma / (2 * Beta) - 1);
    SparseMatrix effective = a.k;
    {
        double* e = effective.valuePtr();
        const double* k = a.k.valuePtr();
        const double* m = mass.valuePtr();
        for (Index q = 0; q < effective.nonZeros(); ++q)
            e[q] = (1 + a4 * r4) * k[q] + (a1 + a4 * r3) * m[q];
    }
    const std::unique_ptr<LinearSolver> solver = Factorize(a, effective, times);
    const LinearSolver& factor = *solver;
    log.Line("Metoda Newmarka (średnie przyspieszenie), macierz mas " +
                 std::string(lumped ? "diagonalna" : "pełna"),
             "Newmark's method (average acceleration), " + std::string(lumped ? "lumped" : "consistent") +
                 " mass");

    const auto t0 = std::chrono::steady_clock::now();
    const Eigen::Index n = a.map.equations;
    Eigen::VectorXd u = run.u0, v = run.v0, acc, load(n), w1(n), w2(n), mw(n), kw(n), rhs(n), next(n);
    if (run.accelerationsGiven) {
        acc = run.a0;
    } else {
        run.LoadAt(run.start, load.data());
        SymmetricProduct(a.k, u.data(), kw.data());
        Eigen::VectorXd r = load - kw;
        if (r3 != 0 || r4 != 0) {
            SymmetricProduct(mass, v.data(), mw.data());
            SymmetricProduct(a.k, v.data(), kw.data());
            r -= r3 * mw + r4 * kw;
        }
        acc = InitialAccelerations(mass, a.map, r, lumped);
    }
    ResultsHead head = DynamicsHead(a, run, "DYNAMIKA LINIOWA - NEWMARK / LINEAR DYNAMICS - NEWMARK");
    out.Begin(head, &a.map);
    const LoadCase lc = DynamicsCase();
    size_t nextWritten = 0;
    for (int step = 1; step <= run.steps; ++step) {
        run.LoadAt(run.Time(step), load.data());
        w1 = a1 * u + a2 * v + a3 * acc;
        w2 = a4 * u + a5 * v + a6 * acc;
        mw = w1 + r3 * w2;
        SymmetricProduct(mass, mw.data(), rhs.data());
        rhs += load;
        if (r4 != 0) {
            SymmetricProduct(a.k, w2.data(), kw.data());
            rhs += r4 * kw;
        }
        factor.Solve(rhs.data(), next.data());
        Eigen::VectorXd accNext = a1 * (next - u) - a2 * v - a3 * acc;
        v += dt * ((1 - Gamma) * acc + Gamma * accNext);
        acc.swap(accNext);
        u.swap(next);
        if (nextWritten < run.written.size() && run.written[nextWritten] == step) {
            ++nextWritten;
            const auto w0 = std::chrono::steady_clock::now();
            out.Set(u.data(), v.data(), acc.data(), lc);
            times.solve -= std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
        }
    }
    times.steps = run.steps;
    times.solve += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

} // namespace modul
