// Modal superposition: the i9 lowest modes (normalised to unit mass), each
// modal equation
//     q'' + 2 zeta omega q' + omega^2 q = phi' p(t)
// integrated exactly for a load linear within the step; one damping ratio
// for every mode from the logarithmic decrement r4, zeta = d / sqrt(4 pi^2 +
// d^2). The log names the share of the total mass the modes carry in X, Y
// and Z.

#include "analyses/analysis.h"
#include "analyses/assembled_model.h"
#include "analyses/dynamics.h"
#include "analyses/factorize.h"
#include "analyses/mass.h"
#include "analyses/oscillator.h"
#include "analyses/stage_times.h"
#include "base/messages.h"
#include "base/text_format.h"
#include "solvers/linear_solver.h"

#include <chrono>
#include <cmath>
#include <cstdio>

namespace modul {

namespace {

std::string Percent(double v) {
    return Fixed(100 * v, 1);
}
std::string CommaPercent(double v) {
    return CommaFixed(100 * v, 1);
}

} // namespace

void ModalSuperposition(const AssembledModel& a, const RunParameters& p, const DynamicsRun& run,
                        const Log& log, StageTimes& times, ResultsWriter& out) {
    const double decrement = p.DampingDecrement();
    if (!(decrement >= 0))
        throw ModuleError(CodeModelData, "Dekrement tłumienia (r4) jest ujemny",
                          "The damping decrement (r4) is negative");
    const double zeta = decrement / std::sqrt(4 * M_PI * M_PI + decrement * decrement);
    const std::unique_ptr<LinearSolver> solver = Factorize(a, a.k, times);
    const LinearSolver& factor = *solver;
    const SparseMatrix mass = AssembleMassMatrix(a, !p.ConsistentMass());
    const int wanted = std::max(1, p.EigenVectors());
    const double tol = p.Precision() > 0 ? p.Precision() : 1e-10;
    const int maxit = p.EigenIterationLimit() > 0 ? p.EigenIterationLimit() : 1000;
    const Modes modes = LowestModes(a, factor, mass, wanted, maxit, tol, log);
    const Eigen::MatrixXd& phi = modes.vectors;
    const Eigen::Index count = modes.lambda.size(), n = a.map.equations;
    const Eigen::VectorXd omega = modes.lambda.cwiseMax(0.0).cwiseSqrt();
    // The exact recurrence of each mode over the step holds its digits up
    // to omega dt = MaxOmegaStep: a longer step is refused, as the direct
    // integrations refuse theirs, rather than giving no numbers.
    if (count > 0 && !(omega[count - 1] * run.dt <= MaxOmegaStep)) {
        const double w = omega[count - 1], longest = MaxOmegaStep / w;
        throw ModuleError(CodeModelData,
                          "Krok całkowania (r1 = " + CommaNumber(run.dt) + ") jest za długi dla postaci " +
                              std::to_string(count) + " (omega = " + CommaNumber(w) +
                              " rad/s): rekurencja jest dokładna do kroku " + CommaNumber(longest) + " s",
                          "The time step (r1 = " + Number(run.dt) + ") is too long for mode " +
                              std::to_string(count) + " (omega = " + Number(w) +
                              " rad/s): the recurrence is accurate up to a step of " + Number(longest) +
                              " s");
    }

    // The share of the mass the modes carry in each direction.
    {
        std::string pl = "Postacie (" + std::to_string(count) + ") niosą masy całkowitej:",
                    en = "The modes (" + std::to_string(count) + ") carry of the total mass:";
        Eigen::VectorXd iota(n), miota(n);
        for (int d = 0; d < 3; ++d) {
            for (Eigen::Index q = 0; q < n; ++q)
                iota[q] = a.map.owner[static_cast<size_t>(q)] % 6 == d ? 1.0 : 0.0;
            SymmetricProduct(mass, iota.data(), miota.data());
            const double total = iota.dot(miota);
            const double carried = total > 0 ? (phi.transpose() * miota).squaredNorm() / total : 0;
            const char* axis = DirectionName(d);
            pl += std::string(d ? "," : "") + " " + axis + " " + CommaPercent(carried) + " %";
            en += std::string(d ? "," : "") + " " + axis + " " + Percent(carried) + " %";
        }
        log.Line(pl + "; tłumienie " + CommaPercent(zeta) + " % krytycznego",
                 en + "; damping " + Percent(zeta) + " % of critical");
    }

    const auto t0 = std::chrono::steady_clock::now();
    // The loads on the modes: each scheme's and the constant part.
    std::vector<Eigen::VectorXd> schemeOnModes;
    for (const auto& f : run.schemeLoads)
        schemeOnModes.push_back(phi.transpose() * Eigen::VectorXd(f));
    const Eigen::VectorXd constantOnModes = phi.transpose() * run.constant;
    auto modalLoad = [&](double t, Eigen::VectorXd& q) {
        q = constantOnModes;
        for (size_t s = 0; s < run.schemes.size(); ++s)
            if (const double f = TimeFunction(*run.schemes[s], t); f != 0) q += f * schemeOnModes[s];
    };
    Eigen::VectorXd work(n);
    SymmetricProduct(mass, run.u0.data(), work.data());
    Eigen::VectorXd q = phi.transpose() * work;
    SymmetricProduct(mass, run.v0.data(), work.data());
    Eigen::VectorXd qd = phi.transpose() * work;
    std::vector<OscillatorStep> stepOf(static_cast<size_t>(count));
    for (Eigen::Index j = 0; j < count; ++j)
        stepOf[static_cast<size_t>(j)] = ExactStep(omega[j], zeta, run.dt);

    ResultsHead head =
        DynamicsHead(a, run, "DYNAMIKA LINIOWA - ANALIZA MODALNA / LINEAR DYNAMICS - MODAL ANALYSIS");
    out.Begin(head, &a.map);
    const LoadCase lc = DynamicsCase();
    Eigen::VectorXd p0, p1, qdd(count), u(n), v(n), acc(n);
    modalLoad(run.start, p0);
    size_t nextWritten = 0;
    for (int step = 1; step <= run.steps; ++step) {
        modalLoad(run.Time(step), p1);
        for (Eigen::Index j = 0; j < count; ++j)
            stepOf[static_cast<size_t>(j)].Advance(q[j], qd[j], p0[j], p1[j]);
        p0.swap(p1);
        if (nextWritten < run.written.size() && run.written[nextWritten] == step) {
            ++nextWritten;
            for (Eigen::Index j = 0; j < count; ++j)
                qdd[j] = p0[j] - 2 * zeta * omega[j] * qd[j] - omega[j] * omega[j] * q[j];
            u.noalias() = phi * q;
            v.noalias() = phi * qd;
            acc.noalias() = phi * qdd;
            const auto w0 = std::chrono::steady_clock::now();
            out.Set(u.data(), v.data(), acc.data(), lc);
            times.solve -= std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
        }
    }
    times.steps = run.steps;
    times.solve += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

} // namespace modul
