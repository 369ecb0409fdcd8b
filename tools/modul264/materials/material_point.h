#pragma once
// The interface of a material point, which the elements integrate and every
// material law implements: a uniaxial point for bars, springs and fibres, a
// multiaxial one for plane elements, shell layers and solids. It returns its
// stress and consistent tangent for a strain increment from its committed
// state and keeps its history until it is committed or reverted.

#include <cmath>

namespace modul {

// A uniaxial or multiaxial material point: `Components()` strains in,
// as many stresses out, and their tangent (row-major, Components()²).
class MaterialPoint {
  public:
    virtual ~MaterialPoint() = default;
    virtual int Components() const = 0;
    // Stress and consistent tangent for the strain increment from the
    // committed state (the trial state is kept until Commit or Revert).
    virtual void Trial(const double* strainIncrement, double* stress, double* tangent) = 0;
    // The secant stiffness (stress over strain) where the law has one;
    // false where it has none, and the tangent is taken.
    virtual bool Secant(double* secant) const {
        (void)secant;
        return false;
    }
    // The equivalent plastic strain of the committed state (0 where the
    // point has none), for the results.
    virtual double PlasticStrain() const { return 0; }
    // The committed stress and total strain in six components (xx yy zz
    // xy yz xz, engineering shears): a plane point's out-of-plane stress
    // and strain included, a uniaxial point's in the first component and 0
    // in the others. False (nothing written) where the point keeps no
    // stress of its own.
    virtual bool Committed(double* stress6, double* strain6) const {
        (void)stress6;
        (void)strain6;
        return false;
    }
    // The committed state's stored elastic energy and the work dissipated
    // up to it, per unit of the point's measure (volume, or 1 for a spring
    // whose "strain" is its elongation); 0 where the point keeps none.
    virtual double StoredEnergy() const { return 0; }
    virtual double DissipatedWork() const { return 0; }
    // A one-component point: the strain increments from the committed
    // state, lo to hi, over which it answers linearly with the modulus
    // (the stress its committed stress plus modulus times the increment,
    // the tangent the modulus). False where the point cannot say (its
    // trial must be computed).
    virtual bool LinearRange(double& lo, double& hi, double& modulus) const {
        (void)lo;
        (void)hi;
        (void)modulus;
        return false;
    }
    // Whether the last trial's return held the point on an edge of its
    // yield surface, whose Newton matrix borrows stiffness across the edge,
    // and the share of a further strain change (Components() values) over
    // which it stays there (infinity: no bound).
    virtual bool OnEdge() const { return false; }
    virtual double Reach(const double* strainChange) const {
        (void)strainChange;
        return INFINITY;
    }
    virtual void Commit() = 0;
    virtual void Revert() = 0;
    // Back to the virgin state (a new load path).
    virtual void Reset() = 0;
};

} // namespace modul
