/*
 * Puts the loads of one case into a plain vector over the equations, and stops a statics run whose
 * schemes it cannot take before any assembly is done.
 */
#include "analyses/case_loads.h"

#include "base/messages.h"

#include <string>

namespace modul {

// Accumulates into f without clearing it, so the caller must pass a vector that is already
// initialised, as PrepareDynamics does with its zeroed constant loads.
void AddCaseLoads(const AssembledModel& a, const LoadCase& lc, double* f) {
    CaseLoads(a.ctx, a.map, lc, nullptr, nullptr, [f](int64_t q, double v) { f[q] += v; });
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

} // namespace modul
