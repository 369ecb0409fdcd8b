#include "sections/beam_integration.h"

namespace modul {

BeamIntegration LobattoIntegration() {
    // Abscissae on [0, 1] and weights summing to 1.
    return {{0, 0.5 - 0.5 * 0.6546536707079771, 0.5, 0.5 + 0.5 * 0.6546536707079771, 1},
            {0.05, 49.0 / 180.0, 32.0 / 90.0, 49.0 / 180.0, 0.05}};
}

} // namespace modul
