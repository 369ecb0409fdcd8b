#pragma once
// A beam's section as the bar element integrates it: its forces (N, Mz,
// My) and flexibility for its deformations (eps0, kz, ky) from its
// committed state, with its history. The elastic section
// (elastic_section.h) and the fibre section (fibre_section.h) answer it; a
// beam part is handed its sections with the points and weights of its
// integration (beam_integration.h), as OpenSees's force-based element takes
// its sections and its beam integration.

#include <Eigen/Dense>

namespace modul {

class BeamSection {
  public:
    using V3 = Eigen::Vector3d;
    using M3 = Eigen::Matrix3d;

    virtual ~BeamSection() = default;
    // The section's elastic stiffness.
    virtual M3 ElasticStiffness() const = 0;
    // The forces and flexibility at the deformation increment de from the
    // committed state, whose forces are `committed`.
    virtual void Trial(const V3& de, const V3& committed, V3& forces, M3& flexibility) = 0;
    // Takes the last trial, whose deformation increment from the committed
    // state was de, as the committed state.
    virtual void Commit(const V3& de) = 0;
    virtual void Revert() = 0;
    // Back to the virgin state.
    virtual void Reset() = 0;
    // The committed stored energy and dissipated work of the section at a
    // point of weight w along a part of length L.
    virtual void AddEnergy(double w, double L, double& elastic, double& dissipated) const = 0;
    // The largest equivalent plastic strain of its points (committed).
    virtual double PlasticStrain() const = 0;
};

} // namespace modul
