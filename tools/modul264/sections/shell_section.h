#pragma once
// A shell's section as the shell element integrates it at each of its
// integration points: the resultants (N, M) and their tangent for an
// increment of the middle surface's membrane strain and curvature from its
// committed state, with its history. The layered section answers it.
//
// A layered section of a shell or plate of a plastic material: nine layers
// through the thickness t at the points of the composite Simpson rule
// (z = -t/2 ... t/2 in eight equal intervals, weights h/3 (1 4 2 4 2 4 2 4
// 1), h = t/8), each a plane-stress material point of the law. A layer's
// strain is the middle surface's membrane strain plus z times the
// curvature; the resultants are N = sum w sigma, M = sum w z sigma, and
// their consistent tangent sum w [D, z D; z D, z² D] of the layers'
// tangents. The rule integrates the elastic section exactly (a cubic in z)
// and the fully plastic one too (|z| is linear on each of its panels), and
// it has points on both faces, where a bent section yields first. The shell
// element takes one section at each of its integration points.

#include "materials/material_law.h"
#include "materials/material_point.h"

#include <Eigen/Dense>
#include <memory>
#include <vector>

namespace modul {

class ShellSection {
  public:
    using V6 = Eigen::Matrix<double, 6, 1>; // membrane strain and curvature, or N and M
    using M6 = Eigen::Matrix<double, 6, 6>;

    virtual ~ShellSection() = default;
    // The resultants (N, M) and their tangent for the increment `step` of
    // the generalised strain (membrane strain, curvature) from the
    // committed state.
    virtual V6 Trial(const V6& step, M6& tangent) = 0;
    virtual void Commit() = 0;
    virtual void Revert() = 0;
    // Back to the virgin state.
    virtual void Reset() = 0;
    // The largest equivalent plastic strain of its points (committed).
    virtual double PlasticStrain() const = 0;
};

class LayeredShellSection final : public ShellSection {
  public:
    static constexpr int Layers = 9;

    // The section of thickness t of the law, its modulus e and Poisson's
    // ratio nu.
    LayeredShellSection(double t, const PhysicalLaw& law, double e, double nu);

    V6 Trial(const V6& step, M6& tangent) override;
    void Commit() override;
    void Revert() override;
    void Reset() override;
    double PlasticStrain() const override;

  private:
    double z_[Layers], w_[Layers];
    std::vector<std::unique_ptr<MaterialPoint>> layers_;
};

} // namespace modul
