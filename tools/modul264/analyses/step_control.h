#pragma once
// The step control that the nonlinear statics and the nonlinear dynamics
// share. A step (of the load factor λ, or of time) is first tried whole; a
// try whose equilibrium iterations do not converge is taken back and cut in
// half, up to five times, and the rest of the step goes on in tries of the
// cut size (the next step starts whole again). Past the fifth cut the run
// stops (i6 < 0, or forces that are no numbers whatever i6: the caller
// writes what it has and names the step) or the try is accepted (i6 > 0):
// the log names it, the step joins the steps that did not converge (the
// run's closing warning names the first and counts them) and the next
// written set is marked.

#include "analyses/nonlinear_engine.h"
#include "analyses/stage_times.h"

#include <array>
#include <functional>
#include <string>

namespace modul {

class Log;

// How a step ended.
struct StepOutcome {
    bool stopped = false;   // a try failed past the last cut and the run stops (i6 < 0, or no numbers)
    bool accepted = false;  // a try was accepted without converging (i6 > 0)
    int iterations = 0;     // the corrections of every try, failed ones too
    int cuts = 0;           // the halvings of the step
    double end = 0;         // stopped: where the try that failed would have ended
    double reached = 0;     // stopped: where the last piece kept ended (the state the run reached)
    IterationReport report; // the last try that failed
};

class StepController {
  public:
    static constexpr int CutLimit = 5;

    // `unconverged` gets the steps accepted without converging.
    StepController(NonlinearEngine& engine, const IterationOptions& o, const Log& log,
                   UnconvergedSteps& unconverged)
        : engine_(engine), o_(o), log_(log), unconverged_(unconverged) {}

    // Tries a piece of a step from `at` of length `h` on the engine's trial
    // state: true when it converged, `residual` the ratio reached, `used` the
    // corrections.
    using Try = std::function<bool(double at, double h, double& residual, int& used)>;
    // Keeps a piece tried (converged or accepted): commits the engine.
    using Keep = std::function<void(double at, double h)>;
    // The log's name of a piece ending at `end` ("Schemat 1, krok 2 (λ = 0,4)",
    // "Scheme 1, step 2 (λ = 0,4)").
    using Where = std::function<std::array<std::string, 2>(double end)>;

    // Advances from `from` to `to` in tries of at most `size`; the step is
    // done when less than `slack` of it is left. `label` names the step in
    // the list of the steps that did not converge. `keep` defaults to the
    // engine's commit.
    StepOutcome Advance(double from, double to, double size, double slack, const Try& attempt,
                        const Where& where, const std::array<std::string, 2>& label, const Keep& keep = {});

    // Whether a step was accepted without converging since the last call:
    // the set written now is marked.
    bool TakeMark() {
        const bool m = mark_;
        mark_ = false;
        return m;
    }

  private:
    NonlinearEngine& engine_;
    IterationOptions o_;
    const Log& log_;
    UnconvergedSteps& unconverged_;
    bool mark_ = false;
};

} // namespace modul
