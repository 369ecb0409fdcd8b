/*
 * Builds the mass matrix on a copy of K's pattern, so that its values line up with K's entry by
 * entry and the two can be combined by index. Element masses go in first, then point masses, then
 * the held directions are cleared.
 */
#include "analyses/mass.h"

#include "base/messages.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace modul {

namespace {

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
                // The upper triangle is stored by columns, so the diagonal is a column's last
                // entry: with outer indices 0, 1, 3, column 1 has it at 3 - 1 = 2.
                mass.valuePtr()[mass.outerIndexPtr()[j + 1] - 1] += s.loads[i];
            }
        }
    }
}

} // namespace

SparseMatrix AssembleMassMatrix(const AssembledModel& a, bool lumped, const ElementList* elements) {
    SparseMatrix mass = a.k;
    std::fill(mass.valuePtr(), mass.valuePtr() + mass.nonZeros(), 0.0);
    AssembleMass(elements ? *elements : *a.map.elements, a.map, lumped, mass);
    AddPointMasses(a.model, a.map, mass);
    // Must follow the point masses, or theirs would stay along these directions.
    RemoveMassAlong(a.unstiffened, mass);
    double total = 0;
    for (Index j = 0; j < mass.rows(); ++j)
        total += std::fabs(mass.valuePtr()[mass.outerIndexPtr()[j + 1] - 1]);
    // Written negated so that a NaN sum is refused too.
    if (!(total > 0))
        throw ModuleError(CodeModelData, "Model nie ma masy: podaj gęstość masy materiału lub masy w węzłach",
                          "The model has no mass: give the material's mass density or masses at nodes");
    return mass;
}

} // namespace modul
