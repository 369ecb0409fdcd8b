#pragma once
// The kind of analysis a run's parameters ask for.

#include "base/run_parameters.h"

namespace modul {

class Log;

enum class AnalysisKind { Statics, Eigenproblem, Dynamics, Spectrum, NonlinearStatics, NonlinearDynamics };

// The kind the run parameters ask for, refusing (code 4) what this module
// does not compute: a modal superposition with nonlinear iterations.
AnalysisKind KindOf(const RunParameters& p, const Log& log);

} // namespace modul
