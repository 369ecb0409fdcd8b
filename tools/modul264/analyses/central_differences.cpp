// Central differences: explicit, on a diagonal mass. A consistent mass is
// lumped by row sums (the translations' rows over the translations, the
// rotations' over the rotations), and the log says so. With the lumped mass
// the turns of a bar's ends, which it leaves without inertia, get the
// rotational inertia of the half bars; a freedom still without mass (a node
// joined only by springs, a shell's turn about its normal) gets the mass
// that puts its own frequency at half the stable limit of the step, and the
// log counts them. Damping: the mass part at the step's centre, the stiffness
// part with the velocity of the half step before (which keeps the mass
// diagonal). Before the first step the highest frequency of the model is
// found (Lanczos on M^-1/2 K M^-1/2) and a step above the stable limit
//     dt <= 2 / omega (sqrt(1 + zeta^2) - zeta),  zeta = r4 omega / 2,
// is refused (code 6) naming the largest stable step.

#include "analyses/assembled_model.h"
#include "analyses/dynamics.h"
#include "analyses/mass.h"
#include "analyses/stage_times.h"
#include "base/messages.h"
#include "base/text_format.h"
#include "elements/element_table.h"

#include <Spectra/SymEigsSolver.h>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace modul {

namespace {

// The diagonal of K.
double Diagonal(const SparseMatrix& k, Index j) {
    return k.valuePtr()[k.outerIndexPtr()[j + 1] - 1];
}

// y = D K D x with D = diag(d).
struct ScaledStiffness {
    using Scalar = double;
    const SparseMatrix* k;
    const Eigen::VectorXd* d;
    mutable Eigen::VectorXd work;
    Eigen::Index rows() const { return k->rows(); }
    Eigen::Index cols() const { return k->cols(); }
    void perform_op(const double* in, double* out) const {
        work = d->cwiseProduct(Eigen::Map<const Eigen::VectorXd>(in, rows()));
        SymmetricProduct(*k, work.data(), out);
        Eigen::Map<Eigen::VectorXd>(out, rows()).array() *= d->array();
    }
};

} // namespace

// The highest omega^2 of K x = omega^2 diag(m) x.
void RefuseUnstableStep(double dt, double stable) {
    if (dt > stable)
        throw ModuleError(CodeModelData,
                          "Krok całkowania " + CommaNumber(dt) +
                              " s przekracza największy stateczny krok metody różnic centralnych " +
                              CommaNumber(stable) + " s",
                          "The time step " + Number(dt) +
                              " s exceeds the largest stable step of central differences " + Number(stable) +
                              " s");
}

double HighestEigenvalue(const SparseMatrix& k, const Eigen::VectorXd& m) {
    const Eigen::VectorXd d = m.cwiseSqrt().cwiseInverse();
    const Eigen::Index n = k.rows();
    if (n <= 200) {
        const SparseMatrix full = k.selfadjointView<Eigen::Upper>();
        const Eigen::MatrixXd a = d.asDiagonal() * Eigen::MatrixXd(full) * d.asDiagonal();
        return Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd>(a, Eigen::EigenvaluesOnly)
            .eigenvalues()
            .maxCoeff();
    }
    ScaledStiffness op{&k, &d, Eigen::VectorXd(n)};
    Spectra::SymEigsSolver<ScaledStiffness> eigs(op, 1, std::min<Eigen::Index>(n, 30));
    eigs.init();
    eigs.compute(Spectra::SortRule::LargestAlge, 2000, 1e-10);
    if (eigs.info() == Spectra::CompInfo::Successful) return eigs.eigenvalues()[0];
    // Not converged: a bound never below it (the largest row sum).
    double top = 0;
    Eigen::VectorXd rows = Eigen::VectorXd::Zero(n);
    for (Index j = 0; j < n; ++j)
        for (Index q = k.outerIndexPtr()[j]; q < k.outerIndexPtr()[j + 1]; ++q) {
            const Index i = k.innerIndexPtr()[q];
            const double v = std::fabs(k.valuePtr()[q]) * d[i] * d[j];
            rows[j] += v;
            if (i != j) rows[i] += v;
        }
    top = rows.maxCoeff();
    return top;
}

Eigen::VectorXd DiagonalMass(const AssembledModel& a, const RunParameters& p, double dt, const Log& log,
                             const ElementList* elements) {
    const Model& m = a.model;
    const FreedomMap& map = a.map;
    const Eigen::Index n = map.equations;
    Eigen::VectorXd mass = Eigen::VectorXd::Zero(n);
    if (p.ConsistentMass()) {
        const SparseMatrix full = AssembleMassMatrix(a, false, elements);
        auto rotation = [&](Index q) { return map.owner[static_cast<size_t>(q)] % 6 >= 3; };
        for (Index j = 0; j < n; ++j)
            for (Index q = full.outerIndexPtr()[j]; q < full.outerIndexPtr()[j + 1]; ++q) {
                const Index i = full.innerIndexPtr()[q];
                if (rotation(i) != rotation(j)) continue;
                mass[j] += full.valuePtr()[q];
                if (i != j) mass[i] += full.valuePtr()[q];
            }
        log.Line("Metoda różnic centralnych: pełna macierz mas skupiona przez sumy wierszy",
                 "Central differences: the consistent mass lumped by row sums");
    } else {
        const SparseMatrix lumped = AssembleMassMatrix(a, true, elements);
        for (Index j = 0; j < n; ++j)
            mass[j] = Diagonal(lumped, j);
        Eigen::VectorXd inertia;
        for (int e = 1; e <= m.elementCount; ++e) {
            const Element& element =
                elements ? *(*elements)[static_cast<size_t>(e - 1)] : map.ElementObject(e);
            if (!element.RotaryInertia(inertia)) continue;
            const uint32_t b = map.elementStart[static_cast<size_t>(e - 1)];
            const uint32_t en = map.elementStart[static_cast<size_t>(e)];
            const int dofs = map.dofs[static_cast<size_t>(e - 1)];
            int r = 0;
            for (uint32_t i = b; i < en; ++i)
                for (int d = 0; d < dofs; ++d, ++r) {
                    const int64_t q = map.Equation(map.nodes[i], d);
                    if (q >= 0) mass[q] += inertia[r];
                }
        }
    }
    long massless = 0;
    for (Index j = 0; j < n; ++j)
        if (!(mass[j] > 0)) {
            mass[j] = 4 * Diagonal(a.k, j) * dt * dt;
            ++massless;
            // Neither mass nor stiffness (a node left to move freely that
            // carries no mass): a mechanism, as Newmark's factor finds it.
            if (!(mass[j] > 0)) {
                auto [pl, en] = Describe(map, j);
                throw ModuleError(CodeMechanism,
                                  "Macierz sztywności osobliwa - mechanizm: " + pl +
                                      " może się swobodnie przemieszczać (nie ma ani masy, ani sztywności)",
                                  "Singular stiffness matrix - a mechanism: " + en +
                                      " is free to move (it has neither mass nor stiffness)");
            }
        }
    if (massless > 0)
        log.Line("Stopni swobody bez masy: " + std::to_string(massless) +
                     "; nadano im masę dającą połowę częstości granicznej kroku",
                 "Freedoms without mass: " + std::to_string(massless) +
                     "; given the mass that puts them at half the step's limiting frequency");

    return mass;
}

void CentralDifferences(const AssembledModel& a, const RunParameters& p, const DynamicsRun& run,
                        const Log& log, StageTimes& times, ResultsWriter& out) {
    const FreedomMap& map = a.map;
    const Eigen::Index n = map.equations;
    const double dt = run.dt, r3 = run.massDamping, r4 = run.stiffnessDamping;
    const auto t0 = std::chrono::steady_clock::now();
    const Eigen::VectorXd mass = DiagonalMass(a, p, dt, log);

    const double omega = std::sqrt(std::max(0.0, HighestEigenvalue(a.k, mass)));
    const double zeta = r4 * omega / 2;
    const double stable = omega > 0 ? 2 / omega * (std::sqrt(1 + zeta * zeta) - zeta) : INFINITY;
    log.Line("Metoda różnic centralnych: najwyższa częstość " + CommaNumber(omega) +
                 " rad/s, największy stateczny krok " + CommaNumber(stable) + " s",
             "Central differences: highest frequency " + Number(omega) + " rad/s, the largest stable step " +
                 Number(stable) + " s");
    RefuseUnstableStep(dt, stable);
    times.factorize = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();

    const auto t1 = std::chrono::steady_clock::now();
    Eigen::VectorXd load(n), ku(n), work(n);
    Eigen::VectorXd u = run.u0;
    Eigen::VectorXd acc;
    if (run.accelerationsGiven) {
        acc = run.a0;
    } else {
        run.LoadAt(run.start, load.data());
        SymmetricProduct(a.k, u.data(), ku.data());
        Eigen::VectorXd r = load - ku - r3 * mass.cwiseProduct(run.v0);
        if (r4 != 0) {
            SymmetricProduct(a.k, run.v0.data(), work.data());
            r -= r4 * work;
        }
        acc = r.cwiseQuotient(mass);
    }
    Eigen::VectorXd previous = u - dt * run.v0 + 0.5 * dt * dt * acc;
    Eigen::VectorXd next(n);
    const Eigen::ArrayXd lead = mass.array() * (1 + r3 * dt / 2);
    const double trail = 1 - r3 * dt / 2;

    ResultsHead head =
        DynamicsHead(a, run, "DYNAMIKA LINIOWA - ROZNICE CENTRALNE / LINEAR DYNAMICS - CENTRAL DIFFERENCES");
    out.Begin(head, &a.map);
    const LoadCase lc = DynamicsCase();
    size_t nextWritten = 0;
    Eigen::VectorXd velocity(n), acceleration(n);
    for (int step = 0; step <= run.steps; ++step) {
        run.LoadAt(run.Time(step), load.data());
        // The stiffness with its damping at the half step before.
        work = u + (r4 / dt) * (u - previous);
        SymmetricProduct(a.k, work.data(), ku.data());
        next = ((load - ku) * (dt * dt) + mass.cwiseProduct(2 * u - trail * previous)).array() / lead;
        RemoveAlong(a.unstiffened, next.data());
        if (nextWritten < run.written.size() && run.written[nextWritten] == step) {
            ++nextWritten;
            velocity = (next - previous) / (2 * dt);
            acceleration = (next - 2 * u + previous) / (dt * dt);
            const auto w0 = std::chrono::steady_clock::now();
            out.Set(u.data(), velocity.data(), acceleration.data(), lc);
            times.solve -= std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
        }
        previous.swap(u);
        u.swap(next);
    }
    times.steps = run.steps;
    times.solve += std::chrono::duration<double>(std::chrono::steady_clock::now() - t1).count();
}

} // namespace modul
