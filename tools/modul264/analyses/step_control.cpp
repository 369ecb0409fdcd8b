#include "analyses/step_control.h"

#include "base/messages.h"

#include <algorithm>

namespace modul {

StepOutcome StepController::Advance(double from, double to, double size, double slack, const Try& attempt,
                                    const Where& where, const std::array<std::string, 2>& label,
                                    const Keep& keep) {
    StepOutcome out;
    double at = from, worst = 0;
    std::array<std::string, 2> firstWhy; // the test the first try accepted failed
    while (at < to - slack) {
        const double h = std::min(size, to - at);
        double residual = 0;
        int used = 0;
        const bool converged = attempt(at, h, residual, used);
        out.iterations += used;
        if (!converged) {
            out.report = engine_.Report();
            if (out.cuts < CutLimit) {
                engine_.Revert();
                ++out.cuts;
                size /= 2;
                continue;
            }
            // A state whose forces are no numbers is no state at all: it
            // stops the run whether or not STOP is ticked (accepted, it
            // spoiled every later step and no results could be written).
            if (o_.stop || out.report.end == IterationReport::NotFinite) {
                out.stopped = true;
                out.end = at + h;
                out.reached = at;
                return out;
            }
            const auto why = DescribeFailure(out.report, o_.tolerance);
            const auto name = where(at + h);
            log_.Line(name[0] + ": brak zbieżności, krok przyjęto; " + why[0],
                      name[1] + ": not converged, the step is accepted; " + why[1]);
            if (!out.accepted || !(residual <= worst)) worst = residual;
            if (!out.accepted) firstWhy = why;
            out.accepted = true;
        }
        if (keep)
            keep(at, h);
        else
            engine_.Commit();
        at += h;
    }
    if (out.accepted) {
        unconverged_.Add(label[0] + ": " + firstWhy[0], label[1] + ": " + firstWhy[1], worst);
        mark_ = true;
    }
    return out;
}

} // namespace modul
