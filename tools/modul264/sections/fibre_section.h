#pragma once
// A fibre section of a beam: the fibres of its shape, each a uniaxial
// material point of the strain eps0 - y kz + z ky, answering the section's
// forces (N, Mz, My) and flexibility for its deformations (eps0, kz, ky).
//
// While every fibre stays within the linear range its committed state
// gives, the section answers from its committed forces and that range's
// stiffness, and its fibres' trials wait for the commit: most sections of
// a frame are elastic, and in a hinge most fibres are elastic or unloading.

#include "materials/material_law.h"
#include "materials/material_point.h"
#include "sections/section_fibres.h"

#include <Eigen/Dense>
#include <memory>
#include <vector>

namespace modul {

class FibreSection {
  public:
    using V3 = Eigen::Vector3d;
    using M3 = Eigen::Matrix3d;

    // The fibres (shared by the sections of a bar) with the law at each,
    // its modulus e.
    FibreSection(std::shared_ptr<const std::vector<Fibre>> fibres, const PhysicalLaw& law, double e);

    // The elastic stiffness of the section.
    const M3& ElasticStiffness() const { return ks0_; }
    // The forces and flexibility at the deformation increment de from the
    // committed state, whose forces are `committed`.
    void Trial(const V3& de, const V3& committed, V3& forces, M3& flexibility);
    // Takes the last trial, whose deformation increment from the committed
    // state was de, as the committed state.
    void Commit(const V3& de);
    void Revert();
    // Back to the virgin state.
    void Reset();

    // The committed stored energy and dissipated work of the fibres at a
    // point of weight w along a part of length L (each fibre's density
    // times its area, w and L).
    void AddEnergy(double w, double L, double& elastic, double& dissipated) const;
    // The largest equivalent plastic strain of its fibres (committed).
    double PlasticStrain() const;

  private:
    M3 KeptCore(const V3& de) const;
    void RefreshLinear();

    std::shared_ptr<const std::vector<Fibre>> fibres_;
    std::vector<std::unique_ptr<MaterialPoint>> points_;
    M3 ks0_;
    double reach_[2] = {0, 0}; // the fibres' largest |y| and |z|
    // The linear range from the committed state, and whether the last trial
    // took any fibre from its linear range (those fibres' trials then wait
    // for the commit).
    struct Linear {
        double margin = 0;
        M3 k = M3::Zero(), f = M3::Zero();
        bool deferred = false;
        // The stiffness of the fibres with a linear range.
        M3 kRanged = M3::Zero();
    };
    Linear linear_;
    // Per fibre: its linear range from the committed state (strain
    // increments lo to hi; empty, lo > hi, where the point cannot say), its
    // committed stress and its modulus there.
    struct FibreRange {
        double lo = 1, hi = -1, sigma = 0, modulus = 0;
    };
    std::vector<FibreRange> ranges_;
};

} // namespace modul
