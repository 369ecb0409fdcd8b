#include "analysis.h"

#include "element_table.h"
#include "messages.h"
#include "sparse_solver.h"
#include "unstiffened.h"

#include <Spectra/SymGEigsShiftSolver.h>
#include <algorithm>
#include <chrono>
#include <cmath>

namespace modul {

namespace {

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

std::pair<std::string, std::string> Describe(const FreedomMap& map, int64_t eq) {
    if (eq < 0 || eq >= static_cast<int64_t>(map.owner.size()))
        return {"równanie " + std::to_string(eq), "equation " + std::to_string(eq)};
    const int64_t i = map.owner[static_cast<size_t>(eq)];
    const std::string node = std::to_string(i / 6 + 1);
    const char* dir = DirectionName(static_cast<int>(i % 6));
    return {"węzeł " + node + " w kierunku " + dir, "node " + node + " in direction " + dir};
}

struct FactorOp {
    using Scalar = double;
    const StiffnessFactor* factor;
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
    void perform_op(const double* in, double* out) const {
        Eigen::Map<const Eigen::VectorXd> x(in, m->rows());
        Eigen::Map<Eigen::VectorXd> y(out, m->rows());
        y.noalias() = m->selfadjointView<Eigen::Upper>() * x;
    }
};

void AddPointMasses(const Model& m, const FreedomMap& map, SparseMatrix& mass) {
    for (const LoadScheme& s : m.schemes) {
        if (s.code != SchemeMasses) continue;
        for (size_t i = 0; i < map.equation.size(); ++i) {
            const int64_t j = map.equation[i];
            if (j >= 0 && s.loads[i] != 0) {
                if (s.loads[i] < 0)
                    throw ModuleError(CodeModelData,
                                      "Ujemna masa w schemacie " + std::to_string(s.number) + ", węzeł " +
                                          std::to_string(i / 6 + 1),
                                      "A negative mass in scheme " + std::to_string(s.number) + ", node " +
                                          std::to_string(i / 6 + 1));
                mass.valuePtr()[mass.outerIndexPtr()[j + 1] - 1] += s.loads[i];
            }
        }
    }
}

// Equations are numbered node by node: each node's run of equations is one
// block of the ordering.
std::vector<Index> NodeBlocks(const FreedomMap& map) {
    std::vector<Index> start;
    const Index n = map.equations;
    for (Index j = 0; j < n; ++j)
        if (j == 0 || map.owner[static_cast<size_t>(j)] / 6 != map.owner[static_cast<size_t>(j - 1)] / 6)
            start.push_back(j);
    start.push_back(n);
    return start;
}

} // namespace

FactorForecast ForecastFactor(const Model& m) {
    Diagnostics diag;
    Log log;
    log.Silence(true);
    const ElementContext ctx{m, &diag};
    const FreedomMap map = NumberFreedoms(ctx, log);
    FactorForecast f;
    f.equations = map.equations;
    if (map.equations == 0) return f;
    const SparseMatrix k = Pattern(m, map);
    StiffnessFactor factor;
    factor.Analyse(k, NodeBlocks(map));
    f.bytes = factor.Info().predictedBytes;
    f.flops = factor.Info().flops;
    return f;
}

AnalysisKind KindOf(const RunParameters& p, const Log& log) {
    AnalysisKind kind;
    if (p.i[1] == 0 && p.i[2] == 0 && p.i[10] == 0 && p.i[13] == 0)
        kind = AnalysisKind::Statics;
    else if (p.i[1] == 1 && p.i[2] == 0)
        kind = AnalysisKind::Eigenproblem;
    else {
        std::string pl = "statyka nieliniowa", en = "nonlinear statics";
        if (p.i[1] == 1) pl = "dynamika", en = "dynamics";
        if (p.i[1] == 2) pl = "analiza spektralna", en = "spectral analysis";
        if (p.i[1] < 0 || p.i[1] > 2) pl = "nieznany rodzaj analizy", en = "an unknown analysis kind";
        throw ModuleError(CodeAnalysisKind,
                          "Ten moduł nie oblicza tego rodzaju analizy (" + pl +
                              "): liczy statykę liniową i zagadnienie własne",
                          "This module does not compute this kind of analysis (" + en +
                              "): it computes linear statics and the eigenproblem");
    }
    if (p.i[7] != 0)
        log.Line(
            "Wybrano rozwiązanie blokowe lub iteracyjne: obliczono metodą dokładną (rozkład Cholesky'ego)",
            "A block or iterative solver was chosen: computed with the direct solver (Cholesky factor)");
    return kind;
}

void NodeDisplacements(const Solution& s, int set, int node, double out[6]) {
    for (int d = 0; d < 6; ++d) {
        const int64_t q = s.map.Equation(node, d);
        out[d] = q >= 0 ? s.x(q, set) : 0.0;
    }
}

Solution Solve(const Model& m, const RunParameters& p, AnalysisKind kind, Diagnostics& diag, const Log& log,
               StageTimes& times) {
    Solution sol;
    sol.kind = kind;
    const ElementContext ctx{m, &diag};
    if (kind == AnalysisKind::Statics) {
        if (m.schemeCount == 0)
            throw ModuleError(CodeModelData, "Brak schematów obciążeń: nie ma czego liczyć",
                              "No load scheme: there is nothing to compute");
        for (const LoadScheme& s : m.schemes) {
            if (s.code == SchemeKinematic)
                throw ModuleError(CodeModelData,
                                  "Schemat " + std::to_string(s.number) + " (" + s.name +
                                      ") to obciążenie kinematyczne, liczone tylko w dynamice",
                                  "Scheme " + std::to_string(s.number) + " (" + s.name +
                                      ") is a kinematic load, computed by the dynamics only");
        }
    }
    auto t0 = std::chrono::steady_clock::now();
    sol.map = NumberFreedoms(ctx, log);
    const FreedomMap& map = sol.map;
    if (map.equations == 0)
        throw ModuleError(CodeMechanism, "Model nie ma swobodnych stopni swobody",
                          "The model has no free freedoms");
    SparseMatrix k = Pattern(m, map);
    AssembleStiffness(ctx, map, k);
    const std::vector<UnstiffenedDirection> unstiffened = HoldUnstiffened(m, map, k, log);
    times.assemble = Seconds(t0);
    log.Line("Liczba równań: " + std::to_string(map.equations) +
                 ", niezerowych wyrazów macierzy: " + std::to_string(k.nonZeros()),
             "Equations: " + std::to_string(map.equations) +
                 ", matrix entries: " + std::to_string(k.nonZeros()));

    StiffnessFactor factor;
    factor.Factorize(
        k, [&](int64_t eq) { return Describe(map, eq); }, NodeBlocks(map));
    times.order = factor.Info().analyseSeconds;
    times.factorize = factor.Info().numericSeconds;
    times.ordering = factor.Info().ordering;
    times.flops = factor.Info().flops;
    sol.factorBytes = factor.Info().factorBytes;
    sol.factorNonzeros = factor.Info().factorNonzeros;

    t0 = std::chrono::steady_clock::now();
    const Eigen::Index neq = map.equations;
    if (kind == AnalysisKind::Statics) {
        const int sets = m.schemeCount;
        sol.x.setZero(neq, sets);
        Eigen::VectorXd fe;
        for (int s = 0; s < sets; ++s) {
            const LoadScheme& sc = m.schemes[static_cast<size_t>(s)];
            LoadCase lc;
            lc.scheme = &sc;
            if (sc.code == SchemeMasses) {
                log.Line("Schemat " + std::to_string(sc.number) + " to masy: jego wyniki w statyce są zerowe",
                         "Scheme " + std::to_string(sc.number) +
                             " holds masses: its statics results are zero");
                sol.cases.push_back(lc);
                continue;
            }
            lc.thermal = sc.code == SchemeTemperature;
            lc.penalty = true;
            sol.cases.push_back(lc);
            auto col = sol.x.col(s);
            if (!lc.thermal) {
                for (size_t i = 0; i < map.equation.size(); ++i)
                    if (map.equation[i] >= 0) col[map.equation[i]] += sc.loads[i];
            }
            for (int e = 1; e <= m.elementCount; ++e) {
                const Element& el = m.Elem(e);
                if (!lc.thermal && el.type != BRZEG3D) continue;
                if (!FormulationOf(el.type)->Loads(ctx, e, lc, fe)) continue;
                const uint32_t b = map.elementStart[static_cast<size_t>(e - 1)],
                               en = map.elementStart[static_cast<size_t>(e)];
                const int dofs = map.dofs[static_cast<size_t>(e - 1)];
                int r = 0;
                for (uint32_t i = b; i < en; ++i)
                    for (int d = 0; d < dofs; ++d, ++r) {
                        const int64_t q = map.Equation(map.nodes[i], d);
                        if (q >= 0) col[q] += fe[r];
                    }
            }
        }
        factor.Solve(sol.x);
        for (int s = 0; s < sets; ++s)
            if (m.schemes[static_cast<size_t>(s)].code == SchemeMasses) sol.x.col(s).setZero();
    } else {
        const bool lumped = p.i[11] == 0;
        SparseMatrix mass = k;
        std::fill(mass.valuePtr(), mass.valuePtr() + mass.nonZeros(), 0.0);
        AssembleMass(ctx, map, lumped, mass);
        AddPointMasses(m, map, mass);
        RemoveMassAlong(unstiffened, mass);
        double total = 0;
        for (Index j = 0; j < mass.rows(); ++j)
            total += std::fabs(mass.valuePtr()[mass.outerIndexPtr()[j + 1] - 1]);
        if (!(total > 0))
            throw ModuleError(CodeModelData,
                              "Model nie ma masy: podaj gęstość masy materiału lub masy w węzłach",
                              "The model has no mass: give the material's mass density or masses at nodes");
        int nev = static_cast<int>(std::max<long long>(1, p.i[9]));
        const double tol = p.r[7] > 0 ? p.r[7] : 1e-10;
        const int maxit = p.i[8] > 0 ? static_cast<int>(p.i[8]) : 1000;
        Eigen::VectorXd lambda;
        Eigen::MatrixXd vectors;
        if (neq <= 600) {
            // Small models: all modes of the dense problem through K = L L^T.
            const SparseMatrix kfull = k.selfadjointView<Eigen::Upper>();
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
                log.Line("Model ma tylko " + std::to_string(finite) + " postaci drgań o skończonej częstości",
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
            Spectra::SymGEigsShiftSolver<FactorOp, MassOp, Spectra::GEigsMode::ShiftInvert> geigs(
                op, bop, nev, ncv, 0.0);
            geigs.init();
            const int nconv = static_cast<int>(
                geigs.compute(Spectra::SortRule::LargestMagn, maxit, tol, Spectra::SortRule::SmallestAlge));
            if (geigs.info() != Spectra::CompInfo::Successful || nconv < nev)
                throw ModuleError(CodeEigensolver,
                                  "Zagadnienie własne nie zbiegło się w " + std::to_string(maxit) +
                                      " iteracjach (zbieżnych postaci: " + std::to_string(nconv) + " z " +
                                      std::to_string(nev) + ")",
                                  "The eigenproblem did not converge in " + std::to_string(maxit) +
                                      " iterations (" + std::to_string(nconv) + " of " + std::to_string(nev) +
                                      " modes converged)");
            const Eigen::VectorXd ev = geigs.eigenvalues();
            const Eigen::MatrixXd evec = geigs.eigenvectors();
            std::vector<int> order(static_cast<size_t>(ev.size()));
            for (size_t i = 0; i < order.size(); ++i)
                order[i] = static_cast<int>(i);
            std::sort(order.begin(), order.end(), [&](int a, int b) { return ev[a] < ev[b]; });
            lambda.resize(nev);
            vectors.resize(neq, nev);
            for (int i = 0; i < nev; ++i) {
                lambda[i] = ev[order[static_cast<size_t>(i)]];
                vectors.col(i) = evec.col(order[static_cast<size_t>(i)]);
            }
        }
        sol.x.resize(neq, nev);
        for (int i = 0; i < nev; ++i) {
            Eigen::VectorXd v = vectors.col(i);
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
            sol.x.col(i) = v * (sign / top);
            sol.frequency.push_back(std::sqrt(std::max(0.0, lambda[i])) / (2 * M_PI));
            sol.cases.push_back(LoadCase{});
        }
    }
    times.solve = Seconds(t0);
    return sol;
}

} // namespace modul
