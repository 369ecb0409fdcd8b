#include "analyses/analysis.h"

#include "base/messages.h"
#include "elements/element_table.h"
#include "elements/nonlinear_model.h"
#include "io/results_writer.h"
#include "solvers/linear_solver.h"
#include "solvers/process_group.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

namespace modul {

namespace {

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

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
    const bool linear = p.StiffnessMatrix() == 0 && p.NonlinearIterations() == 0;
    const int method = p.Method();
    if (p.Kind() == 0 && method == 0 && linear)
        kind = AnalysisKind::Statics;
    else if (p.Kind() == 1 && method == 0)
        kind = AnalysisKind::Eigenproblem;
    else if (p.Kind() == 1 && linear && (method == 1 || method == 2 || method == 5))
        kind = AnalysisKind::Dynamics;
    else if (p.Kind() == 1 && (method == 1 || method == 2 || method == 4))
        kind = AnalysisKind::NonlinearDynamics;
    else if (p.Kind() == 2)
        kind = AnalysisKind::Spectrum;
    else if (p.Kind() == 0)
        kind = AnalysisKind::NonlinearStatics;
    else
        throw ModuleError(CodeAnalysisKind,
                          "Ten moduł nie oblicza tego rodzaju analizy (i1 = " + std::to_string(p.Kind()) +
                              ", i2 = " + std::to_string(method) +
                              "): dynamikę nieliniową liczy metodą różnic centralnych (i2 = 1) i "
                              "Newmarka (i2 = 4), superpozycja modalna jest liniowa",
                          "This module does not compute this kind of analysis (i1 = " +
                              std::to_string(p.Kind()) + ", i2 = " + std::to_string(method) +
                              "): it computes nonlinear dynamics by central differences (i2 = 1) and "
                              "Newmark (i2 = 4), the modal superposition is linear");
    // The iterative solvers serve linear statics; the block solver is the
    // direct one.
    const bool iterative = p.Solver() == 3 || p.Solver() == 4;
    if (p.Solver() == 1 || (iterative && kind != AnalysisKind::Statics && kind != AnalysisKind::Spectrum))
        log.Line(
            "Wybrano rozwiązanie " + std::string(iterative ? "iteracyjne" : "blokowe") +
                ": ta analiza jest liczona metodą dokładną (rozkład Cholesky'ego)",
            "A" + std::string(iterative ? "n iterative" : " block") +
                " solver was chosen: this analysis is computed with the direct solver (Cholesky factor)");
    return kind;
}

AssembledModel Assemble(const Model& m, Diagnostics& diag, const Log& log, StageTimes& times,
                        const std::vector<char>* freeNodes, const std::vector<char>* pathNodes) {
    const auto t0 = std::chrono::steady_clock::now();
    AssembledModel a{m, ElementContext{m, &diag}, {}, {}, {}};
    a.map = NumberFreedoms(a.ctx, log);
    if (a.map.equations == 0)
        throw ModuleError(CodeMechanism, "Model nie ma swobodnych stopni swobody",
                          "The model has no free freedoms");
    a.k = Pattern(m, a.map);
    AssembleStiffness(*a.map.elements, a.map, a.k);
    a.unstiffened = HoldUnstiffened(m, a.map, a.k, log, freeNodes, pathNodes);
    times.assemble = Seconds(t0);
    times.equations = a.map.equations;
    log.Line("Liczba równań: " + std::to_string(a.map.equations) +
                 ", niezerowych wyrazów macierzy: " + std::to_string(a.k.nonZeros()),
             "Equations: " + std::to_string(a.map.equations) +
                 ", matrix entries: " + std::to_string(a.k.nonZeros()));
    return a;
}

std::unique_ptr<LinearSolver> Factorize(const AssembledModel& a, const SparseMatrix& matrix,
                                        StageTimes& times) {
    std::unique_ptr<LinearSolver> factor = MakeSolver(MatrixKind::Symmetric, a.map);
    Factorize(*factor, matrix, times);
    return factor;
}

namespace {

void KeepFactorTimes(const LinearSolver& factor, StageTimes& times) {
    times.order = factor.Info().analyseSeconds;
    times.factorize = factor.Info().numericSeconds;
    times.ordering = factor.Info().ordering;
    times.flops = factor.Info().flops;
    times.factorBytes = factor.Info().factorBytes;
}

} // namespace

void Factorize(LinearSolver& factor, const SparseMatrix& matrix, StageTimes& times) {
    factor.Factorize(matrix);
    KeepFactorTimes(factor, times);
}

void FactorizeTaking(LinearSolver& factor, SparseMatrix&& matrix, StageTimes& times) {
    factor.FactorizeTaking(std::move(matrix));
    KeepFactorTimes(factor, times);
}

SparseMatrix AssembleMassMatrix(const AssembledModel& a, bool lumped, const ElementList* elements) {
    SparseMatrix mass = a.k;
    std::fill(mass.valuePtr(), mass.valuePtr() + mass.nonZeros(), 0.0);
    AssembleMass(elements ? *elements : *a.map.elements, a.map, lumped, mass);
    AddPointMasses(a.model, a.map, mass);
    RemoveMassAlong(a.unstiffened, mass);
    double total = 0;
    for (Index j = 0; j < mass.rows(); ++j)
        total += std::fabs(mass.valuePtr()[mass.outerIndexPtr()[j + 1] - 1]);
    if (!(total > 0))
        throw ModuleError(CodeModelData, "Model nie ma masy: podaj gęstość masy materiału lub masy w węzłach",
                          "The model has no mass: give the material's mass density or masses at nodes");
    return mass;
}

void AddCaseLoads(const AssembledModel& a, const LoadCase& lc, double* f) {
    CaseLoads(a.ctx, a.map, lc, nullptr, nullptr, [f](int64_t q, double v) { f[q] += v; });
}

void SymmetricProduct(const SparseMatrix& a, const double* x, double* y) {
    const Index n = a.cols();
    const Index* outer = a.outerIndexPtr();
    const Index* inner = a.innerIndexPtr();
    const double* v = a.valuePtr();
    std::fill(y, y + n, 0.0);
    for (Index j = 0; j < n; ++j) {
        double sum = 0;
        const double xj = x[j];
        const Index end = outer[j + 1];
        for (Index p = outer[j]; p < end; ++p) {
            const Index i = inner[p];
            sum += v[p] * x[i];
            if (i != j) y[i] += v[p] * xj;
        }
        y[j] += sum;
    }
}

void CheckStaticSchemes(const Model& m) {
    if (m.schemeCount == 0)
        throw ModuleError(CodeModelData, "Brak schematów obciążeń: nie ma czego liczyć",
                          "No load scheme: there is nothing to compute");
    for (const LoadScheme& s : m.schemes)
        if (s.code == SchemeKinematic)
            throw ModuleError(CodeModelData,
                              "Schemat " + std::to_string(s.number) + " (" + s.name +
                                  ") to obciążenie kinematyczne, liczone tylko w dynamice",
                              "Scheme " + std::to_string(s.number) + " (" + s.name +
                                  ") is a kinematic load, computed by the dynamics only");
}

// A nonlinear run in which nothing acts computes nothing: the nonlinear
// statics leaves the mass schemes out, so with only those it has no load
// path; the nonlinear dynamics moves only under a load scheme's loads, a
// prescribed displacement of a support spring or initial values. Both are
// refused as a run without load schemes is.
static void CheckSomethingActs(const Model& m, AnalysisKind kind) {
    bool acts = false;
    for (const LoadScheme& s : m.schemes)
        acts = acts || s.code != SchemeMasses;
    if (kind == AnalysisKind::NonlinearDynamics) {
        acts = acts || !m.initial.empty();
        for (int e = 1; e <= m.elementCount && !acts; ++e) {
            const Element& el = m.Elem(e);
            acts = el.type == BRZEG3D && ((el.materialWord >> 8) & 0xFF) == 3 &&
                   (el.value[1] != 0 || el.value[2] != 0 || el.value[3] != 0);
        }
    }
    if (acts) return;
    if (m.schemes.empty())
        throw ModuleError(CodeModelData, "Brak schematów obciążeń: nie ma czego liczyć",
                          "No load scheme: there is nothing to compute");
    throw ModuleError(CodeModelData, "Brak schematów obciążeń (są tylko schematy mas): nie ma czego liczyć",
                      "No load scheme (only mass schemes): there is nothing to compute");
}

void OnOneProcess(const Log& log) {
    if (Size() <= 1) return;
    ReleaseWorkers(Order::Stop);
    log.Line("Ta analiza jest liczona w jednym procesie (" + std::to_string(Size()) + " uruchomionych)",
             "This analysis is computed on one process (" + std::to_string(Size()) + " were started)");
}

void Solve(const Model& m, const RunParameters& p, AnalysisKind kind, Diagnostics& diag, const Log& log,
           StageTimes& times, ResultsWriter& out) {
    if (kind == AnalysisKind::Statics || kind == AnalysisKind::NonlinearStatics) CheckStaticSchemes(m);
    if (kind == AnalysisKind::NonlinearStatics || kind == AnalysisKind::NonlinearDynamics)
        CheckSomethingActs(m, kind);
    // The results' size is known before anything is computed.
    {
        long long sets = m.schemeCount, blocks = m.schemeCount;
        if (kind == AnalysisKind::Eigenproblem) sets = std::max(1, p.EigenVectors());
        if (kind == AnalysisKind::NonlinearStatics) sets = blocks = NonlinearSetCount(m, p);
        if (kind == AnalysisKind::Dynamics || kind == AnalysisKind::NonlinearDynamics) {
            const int every = p.PrintInterval();
            sets = blocks = every > 0 ? std::max(1, p.Steps() / every) : 1;
        }
        out.CheckDiskSpace(sets, blocks,
                           kind == AnalysisKind::Dynamics || kind == AnalysisKind::NonlinearDynamics);
    }
    // The statics choose their solver themselves (on several processes the
    // statics never come here: each reads its share).
    if (kind == AnalysisKind::Statics) {
        SolveStatics(m, p, diag, log, times, out);
        return;
    }
    OnOneProcess(log);
    const bool nonlinear = kind == AnalysisKind::NonlinearStatics || kind == AnalysisKind::NonlinearDynamics;
    if (!nonlinear) LogLinearStandIns(m, log);
    const std::vector<char> free =
        kind == AnalysisKind::NonlinearDynamics ? FreeMotionNodes(m) : std::vector<char>();
    const std::vector<char> path =
        kind == AnalysisKind::NonlinearStatics ? PathStiffenedNodes(m) : std::vector<char>();
    const AssembledModel a =
        Assemble(m, diag, log, times, free.empty() ? nullptr : &free, path.empty() ? nullptr : &path);
    switch (kind) {
    case AnalysisKind::Statics:
        break; // above
    case AnalysisKind::Eigenproblem:
        SolveEigenproblem(a, p, log, times, out);
        break;
    case AnalysisKind::Dynamics:
        SolveDynamics(a, p, log, times, out);
        break;
    case AnalysisKind::NonlinearStatics:
        SolveNonlinearStatics(a, p, log, times, out);
        break;
    case AnalysisKind::NonlinearDynamics:
        SolveNonlinearDynamics(a, p, log, times, out);
        break;
    case AnalysisKind::Spectrum:
        break; // computed without a model
    }
}

} // namespace modul
