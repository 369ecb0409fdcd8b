// The eigenproblem K x = omega^2 M x: its lowest modes (shift and invert on
// the factor of K), written as one result set each, scaled so that the
// largest translation is 1, with the frequencies and periods table. The
// same modes serve the modal superposition of the dynamics.

#include "analyses/analysis.h"
#include "analyses/factorize.h"
#include "analyses/mass.h"
#include "base/messages.h"
#include "base/text_format.h"
#include "io/results_writer.h"
#include "solvers/linear_solver.h"

#include <Spectra/SymGEigsShiftSolver.h>
#include <algorithm>
#include <chrono>
#include <cmath>

namespace modul {

namespace {

struct FactorOp {
    using Scalar = double;
    const LinearSolver* factor;
    Eigen::Index n;
    Eigen::Index rows() const { return n; }
    Eigen::Index cols() const { return n; }
    void set_shift(double) {}
    void perform_op(const double* in, double* out) const { factor->Solve(in, out); }
};

struct MassOp {
    using Scalar = double;
    const SparseMatrix* m;
    Eigen::Index rows() const { return m->rows(); }
    Eigen::Index cols() const { return m->cols(); }
    void perform_op(const double* in, double* out) const { SymmetricProduct(*m, in, out); }
};

} // namespace

Modes LowestModes(const AssembledModel& a, const LinearSolver& factor, const SparseMatrix& mass, int nev,
                  int maxit, double tol, const Log& log) {
    const Eigen::Index neq = a.map.equations;
    Modes modes;
    Eigen::VectorXd lambda;
    Eigen::MatrixXd vectors;
    if (neq <= 600) {
        // Small models: all modes of the dense problem through K = L L^T,
        // the symmetric standard problem of L^-1 M L^-T and the modes
        // taken back by L^-T. The reduction needs the triangle L itself;
        // the handed factor only solves with K (in its own ordering), so
        // this dense factor is part of the eigen decomposition.
        const SparseMatrix kfull = a.k.selfadjointView<Eigen::Upper>();
        const SparseMatrix mfull = mass.selfadjointView<Eigen::Upper>();
        const Eigen::MatrixXd kd(kfull), md(mfull);
        Eigen::LLT<Eigen::MatrixXd> llt(kd);
        Eigen::MatrixXd c = llt.matrixL().solve(md);
        c = llt.matrixL().solve(c.transpose()).transpose();
        Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> es(0.5 * (c + c.transpose()));
        const Eigen::VectorXd mu = es.eigenvalues();
        const double top = mu.maxCoeff();
        int finite = 0;
        for (Eigen::Index i = 0; i < mu.size(); ++i)
            finite += mu[i] > 1e-12 * top;
        if (nev > finite) {
            log.Line("Model ma tylko " + PolishCount(finite, "postać", "postacie", "postaci") +
                         " drgań o skończonej częstości",
                     "The model has only " + std::to_string(finite) + " modes of finite frequency");
            nev = finite;
        }
        lambda.resize(nev);
        vectors.resize(neq, nev);
        for (int i = 0; i < nev; ++i) {
            const Eigen::Index col = mu.size() - 1 - i;
            lambda[i] = 1.0 / mu[col];
            vectors.col(i) = llt.matrixU().solve(es.eigenvectors().col(col));
        }
    } else {
        FactorOp op{&factor, neq};
        MassOp bop{&mass};
        if (nev >= neq) nev = static_cast<int>(neq - 1);
        const int ncv = static_cast<int>(std::min<Eigen::Index>(neq, std::max(2 * nev + 1, nev + 20)));
        Spectra::SymGEigsShiftSolver<FactorOp, MassOp, Spectra::GEigsMode::ShiftInvert> geigs(op, bop, nev,
                                                                                              ncv, 0.0);
        geigs.init();
        const int nconv = static_cast<int>(
            geigs.compute(Spectra::SortRule::LargestMagn, maxit, tol, Spectra::SortRule::SmallestAlge));
        if (geigs.info() != Spectra::CompInfo::Successful || nconv < nev)
            throw ModuleError(
                CodeEigensolver,
                "Zagadnienie własne nie zbiegło się w " +
                    PolishCount(maxit, "iteracji", "iteracjach", "iteracjach") +
                    " (zbieżnych postaci: " + std::to_string(nconv) + " z " + std::to_string(nev) + ")",
                "The eigenproblem did not converge in " + std::to_string(maxit) + " iterations (" +
                    std::to_string(nconv) + " of " + std::to_string(nev) + " modes converged)");
        const Eigen::VectorXd ev = geigs.eigenvalues();
        const Eigen::MatrixXd evec = geigs.eigenvectors();
        std::vector<int> order(static_cast<size_t>(ev.size()));
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = static_cast<int>(i);
        std::sort(order.begin(), order.end(), [&](int x, int y) { return ev[x] < ev[y]; });
        lambda.resize(nev);
        vectors.resize(neq, nev);
        for (int i = 0; i < nev; ++i) {
            lambda[i] = ev[order[static_cast<size_t>(i)]];
            vectors.col(i) = evec.col(order[static_cast<size_t>(i)]);
        }
    }
    // Unit modal mass.
    Eigen::VectorXd mx(neq);
    for (int i = 0; i < nev; ++i) {
        SymmetricProduct(mass, vectors.col(i).data(), mx.data());
        const double mm = vectors.col(i).dot(mx);
        if (mm > 0) vectors.col(i) /= std::sqrt(mm);
    }
    modes.lambda = lambda;
    modes.vectors = std::move(vectors);
    return modes;
}

void SolveEigenproblem(const AssembledModel& a, const RunParameters& p, const Log& log, StageTimes& times,
                       ResultsWriter& out) {
    const std::unique_ptr<LinearSolver> solver = Factorize(a, a.k, times);
    const LinearSolver& factor = *solver;
    const auto t0 = std::chrono::steady_clock::now();
    const SparseMatrix mass = AssembleMassMatrix(a, !p.ConsistentMass());
    const int nev = std::max(1, p.EigenVectors());
    const double tol = p.Precision() > 0 ? p.Precision() : 1e-10;
    const int maxit = p.EigenIterationLimit() > 0 ? p.EigenIterationLimit() : 1000;
    Modes modes = LowestModes(a, factor, mass, nev, maxit, tol, log);
    const FreedomMap& map = a.map;
    const Eigen::Index count = modes.lambda.size();
    std::vector<double> frequency;
    // The frequencies count cycles in the model's time unit t, which the
    // module is not told: Hz when it is the second.
    log.Line("Częstości własne w 1/t, t: jednostka czasu modelu (w Hz, gdy jest nią sekunda)",
             "Eigenfrequencies in 1/t, t the model's time unit (in Hz when it is the second)");
    for (Eigen::Index i = 0; i < count; ++i) {
        auto v = modes.vectors.col(i);
        // Modes are scaled so that their largest translation is 1.
        double top = 0;
        for (size_t q = 0; q < map.equation.size(); ++q)
            if (map.equation[q] >= 0 && q % 6 < 3) top = std::max(top, std::fabs(v[map.equation[q]]));
        if (top == 0) top = v.cwiseAbs().maxCoeff();
        double sign = 1;
        for (Eigen::Index q = 0; q < v.size(); ++q)
            if (std::fabs(v[q]) >= 0.999 * top) {
                sign = v[q] < 0 ? -1 : 1;
                break;
            }
        v *= sign / top;
        frequency.push_back(std::sqrt(std::max(0.0, modes.lambda[i])) / (2 * M_PI));
        log.Line("Postać " + std::to_string(i + 1) + ": f = " + CommaFixed(frequency.back(), 6) + " 1/t",
                 "Mode " + std::to_string(i + 1) + ": f = " + Fixed(frequency.back(), 6) + " 1/t");
    }
    times.solve = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();

    const Model& m = a.model;
    ResultsHead head;
    head.title = "ZAGADNIENIE WLASNE / EIGENPROBLEM";
    head.sets = count;
    for (const LoadScheme& sc : m.schemes)
        head.loads.push_back({sc.number, sc.category, sc.name, SchemeLoads(sc)});
    head.frequencies = frequency;
    out.Begin(head, &a.map);
    for (Eigen::Index i = 0; i < count; ++i)
        out.Set(modes.vectors.col(i).data(), nullptr, nullptr, LoadCase{});
}

} // namespace modul
