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
#include "sections/beam_section.h"
#include "sections/section_fibres.h"

#include <Eigen/Dense>
#include <memory>
#include <vector>

namespace modul {

class FibreSection final : public BeamSection {
  public:
    // The fibres (shared by the sections of a bar) with the law at each,
    // its modulus e.
    FibreSection(std::shared_ptr<const std::vector<Fibre>> fibres, const PhysicalLaw& law, double e);

    M3 ElasticStiffness() const override { return ks0_; }
    void Trial(const V3& de, const V3& committed, V3& forces, M3& flexibility) override;
    void Commit(const V3& de) override;
    void Revert() override;
    void Reset() override;
    // Each fibre's densities times its area, w and L.
    void AddEnergy(double w, double L, double& elastic, double& dissipated) const override;
    double PlasticStrain() const override;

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
