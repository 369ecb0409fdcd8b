#pragma once
// An elastic beam section: its axial, bending (about the bar's local z and
// y) and torsion stiffness, E A, E Jz, E Jy and G Js. It answers the beam
// section's questions as any section does, and its exact integral over a
// prismatic part is the part's basic stiffness, the elastic bar's written
// once (BasicStiffness).

#include "sections/beam_section.h"

#include <Eigen/Dense>

namespace modul {

class ElasticSection final : public BeamSection {
  public:
    double ea = 0, eiz = 0, eiy = 0, gj = 0;

    ElasticSection() = default;
    // E and G of the material; A, Jz, Jy and Js of the section.
    ElasticSection(double e, double g, double a, double jz, double jy, double js)
        : ea(e * a), eiz(e * jz), eiy(e * jy), gj(g * js) {}

    // The basic stiffness of a part of length L whose section this is all
    // along it, in the basic forces' order N, Mz1, Mz2, My1, My2, T (end
    // moments of the end rotations relative to the chord). The integration
    // is exact: the section forces vary linearly along the part, so its
    // flexibility integrates to L / EA, L / (6 EI) [2 -1; -1 2] and L / GJ,
    // whose inverse is E A / L, E I / L [4 2; 2 4] and G J / L.
    Eigen::Matrix<double, 6, 6> BasicStiffness(double L) const;

    M3 ElasticStiffness() const override { return V3(ea, eiz, eiy).asDiagonal(); }
    // Its forces are its stiffness times its deformations; its flexibility
    // the inverse of that stiffness (a stiffness of 0 has none: infinite).
    void Trial(const V3& de, const V3& committed, V3& forces, M3& flexibility) override;
    void Commit(const V3& de) override;
    void Revert() override {}
    void Reset() override { committed_.setZero(); }
    // ½ eᵀ k e of the committed deformations e, times w L.
    void AddEnergy(double w, double L, double& elastic, double& dissipated) const override;
    double PlasticStrain() const override { return 0; }

  private:
    V3 committed_ = V3::Zero();
};

} // namespace modul
