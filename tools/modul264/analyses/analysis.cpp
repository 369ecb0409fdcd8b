#include "analyses/analysis.h"
#include "analyses/case_loads.h"

#include "base/messages.h"
#include "base/text_format.h"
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
            const ElementRecord& el = m.Elem(e);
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
    log.Line("Ta analiza jest liczona w jednym procesie (" +
                 PolishCount(Size(), "uruchomiony", "uruchomione", "uruchomionych") + ")",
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
