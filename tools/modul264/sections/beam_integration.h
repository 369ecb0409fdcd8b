#pragma once
// The points along a beam part at which its sections are integrated, and
// their weights, handed to the beam with its sections (as OpenSees's
// force-based element takes its beam integration).

#include <vector>

namespace modul {

struct BeamIntegration {
    std::vector<double> at;     // abscissae on [0, 1], ascending
    std::vector<double> weight; // summing to 1
    int Points() const { return static_cast<int>(at.size()); }
};

// Five Gauss-Lobatto points: the two ends among them, where a frame's
// moments peak and a hinge forms.
BeamIntegration LobattoIntegration();

} // namespace modul
