/*
 * Turns the run's numeric switches into one AnalysisKind, which Solve then uses to choose its
 * checks and its solver. KindOf tests combinations of kind, method and the two nonlinear switches
 * from the most specific to the most general, and throws for what no branch takes. Once the kind
 * is settled it may log that the chosen solver gives way to the direct one; that message does not
 * alter the returned kind.
 */
#include "analyses/analysis_kind.h"

#include "base/messages.h"

#include <string>

namespace modul {

AnalysisKind KindOf(const RunParameters& p, const Log& log) {
    AnalysisKind kind;
    // Either switch being nonzero makes the run nonlinear.
    const bool linear = p.StiffnessMatrix() == 0 && p.NonlinearIterations() == 0;
    const int method = p.Method();
    // The order of the branches matters. Kind 1 with method 1 or 2 is Dynamics when linear and
    // falls through to NonlinearDynamics otherwise, while method 4 is nonlinear even with both
    // switches zero. Kind 0 further down catches whatever this test rejects, so a nonzero method
    // alone also gives NonlinearStatics.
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

} // namespace modul
