// A minimal reading of a physical entry, enough for the plastic continuum
// elements to link and run until the full reading of the entries lands:
// the direction and criterion from their pick-list positions, cell 3 a
// yield stress or a single curve entry of three points, Par1 and Par2 the
// friction and dilatancy angles.

#include "material_law.h"
#include "messages.h"
#include "nonlinear_model.h"

#include <string>

namespace modul {

PhysicalLaw PhysicalLawOf(const Model& m, int ordinal, double e) {
    const NonlinearEntry& n = m.nonlinear[static_cast<size_t>(ordinal - 1)];
    PhysicalLaw law;
    law.entry = ordinal;
    if (n.cell[0] == -1) law.direction = Direction::Compression;
    if (n.cell[0] == -2) law.direction = Direction::Extension;
    const int pick = static_cast<int>(-n.cell[1]);
    if (pick >= 1 && pick <= 11) law.criterion = static_cast<Criterion>(pick - 1);
    for (int i = 0; i < 7; ++i)
        law.par[i] = n.cell[static_cast<size_t>(3 + i)];
    law.phi = n.cell[3];
    law.psi = n.cell[4] == 0 ? law.phi : n.cell[4];
    const std::string no = std::to_string(ordinal);
    if (n.cell[2] > 0) {
        law.curve = Characteristic::Perfect(n.cell[2], e);
        law.fromValue = true;
    } else {
        const int o = static_cast<int>(-n.cell[2]);
        if (o < 1 || o > static_cast<int>(m.nonlinear.size()) ||
            m.nonlinear[static_cast<size_t>(o - 1)].kind != 6)
            throw ModuleError(CodeModelData, "Wpis nieliniowy nr " + no + ": brak charakterystyki",
                              "Nonlinear entry no. " + no + ": no characteristic");
        const NonlinearEntry& c = m.nonlinear[static_cast<size_t>(o - 1)];
        for (int i = 0; i < 3 && c.cell[static_cast<size_t>(3 * i + 1)] > 0; ++i) {
            law.curve.sigma.push_back(c.cell[static_cast<size_t>(3 * i)]);
            law.curve.eps.push_back(c.cell[static_cast<size_t>(3 * i + 1)]);
            law.curve.code.push_back(static_cast<int>(c.cell[static_cast<size_t>(3 * i + 2)]));
        }
    }
    if (law.curve.eps.empty() || !(law.curve.sigma[0] > 0) || law.phi < 0 || law.phi > 89)
        throw ModuleError(CodeModelData, "Wpis nieliniowy nr " + no + ": błędna charakterystyka",
                          "Nonlinear entry no. " + no + ": a wrong characteristic");
    return law;
}

} // namespace modul
