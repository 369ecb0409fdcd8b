#pragma once
// A fibre section of a beam: the fibres of its shape, each a uniaxial
// material point of the strain eps0 - y kz + z ky, answering the section's
// forces (N, Mz, My) and flexibility for its deformations (eps0, kz, ky).
//
// While every fibre stays within the linear range its committed state
// gives, the section answers from its committed forces and that range's
// stiffness, and its fibres' trials wait for the commit: most sections of
// a frame are elastic, and in a hinge most fibres are elastic or unloading.
// The fibres share the section's law and keep only their committed states
// (a total strain each, and the plastic history of those that have one):
// a frame's millions of fibres took some 300 bytes each as points of
// their own. A trial is not kept either: the commit computes every
// fibre's state from its committed one and the increment the last trial
// was given, which is the state that trial reached.

#include "materials/material_law.h"
#include "materials/material_point.h"
#include "sections/beam_section.h"
#include "sections/section_fibres.h"

#include <Eigen/Dense>
#include <cstdint>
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
    // The committed states of the fibres: each fibre's total strain, and
    // the rest of the state for the fibres that have a plastic history
    // (the others' is the virgin one).
    struct History {
        double epsP = 0, kappa = 0, work = 0;
        uint32_t fibre = 0;
        bool broken = false, flowing = false;
    };
    // A section's forces and stiffness summed over its fibres in scalars
    // that stay in registers: a fibre of lever r = (1, -y, z) adds x r for
    // its force share x and (v r) rᵀ for its stiffness share v, each entry
    // rounded as the vector and matrix sums round it.
    struct Sums {
        double s[3] = {0, 0, 0};
        double k[3][3] = {}; // k[row][column]
        void Start(const M3& m) {
            for (int a = 0; a < 3; ++a)
                for (int b = 0; b < 3; ++b)
                    k[a][b] = m(a, b);
        }
        void Force(double x, const Fibre& f) {
            s[0] += x;
            s[1] += x * -f.y;
            s[2] += x * f.z;
        }
        void Stiffness(double v, const Fibre& f) {
            const double r[3] = {1, -f.y, f.z}, vr[3] = {v, v * r[1], v * r[2]};
            for (int a = 0; a < 3; ++a)
                for (int b = 0; b < 3; ++b)
                    k[a][b] += vr[a] * r[b];
        }
        M3 K() const {
            M3 m;
            for (int a = 0; a < 3; ++a)
                for (int b = 0; b < 3; ++b)
                    m(a, b) = k[a][b];
            return m;
        }
    };
    // Calls f(j, state) for every fibre j in order with its committed state.
    template <class F> void ForEachCommitted(F&& f) const;
    M3 KeptCore(const V3& de) const;
    void AddRange(size_t j, const UniaxialState& c, double& margin, Sums& ranged);
    void TakeMargin(double margin);
    void RefreshLinear();

    std::shared_ptr<const std::vector<Fibre>> fibres_;
    UniaxialLaw law_;
    std::vector<double> eps_;      // per fibre
    std::vector<History> history_; // ascending by fibre
    bool tried_ = false;           // a trial since the last commit or revert
    M3 ks0_;
    double reach_[2] = {0, 0}; // the fibres' largest |y| and |z|
    // The linear range from the committed state: its margin, the section's
    // stiffness and flexibility there, and the stiffness of the fibres that
    // have a linear range.
    struct Linear {
        double margin = 0;
        M3 k = M3::Zero(), f = M3::Zero();
        M3 kRanged = M3::Zero();
    };
    Linear linear_;
};

} // namespace modul
