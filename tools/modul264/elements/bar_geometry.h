#pragma once
// The geometry of a bar part: how the motions of its two end nodes become
// the basic deformations of its chord, and how basic forces go back to the
// nodes, with the stiffness the geometry itself adds. Every bar takes its
// geometry from its entries: linear (small displacements), P-Delta (small
// displacements with the geometric stiffness of the current axial force)
// or corotational (large displacements, small strains); the bar's basic
// response (its section, its law, its slip) is the other half of the
// element (the coordinate transformations of OpenSees's CrdTransf play
// this part there).
//
// The basic deformations of a part, in its chord's frame: the elongation,
// the rotations about z at ends 1 and 2 and about y at ends 1 and 2, each
// relative to the chord, and the twist; its basic forces are conjugate to
// them: the axial force (tension positive), the end moments about z and y,
// and the torque. A truss or spring works its translations alone: its
// elongation and axial force.
//
// What the geometry adds lives inside it, in two places. The chord's own:
// the axial force turning with the chord (the string stiffness N / L
// across the part in P-Delta; the corotational frame's motion in large
// displacements), added by Forces. The part's own bending under its axial
// force (the cubic shape's P-delta in P-Delta, the shallow arch's
// lengthening in large displacements), which acts on the deformations the
// part's section or law works on, not on its chord's: a response whose
// part bends as the geometry assumes (an elastic part without end
// releases, and the friction bar on its deformations less its slip) takes
// it through Bend and Unbend; a part with end releases and a fibre part,
// whose end rotations follow no such shape, take the chord's alone.

#include "elements/element.h"

#include <Eigen/Dense>
#include <memory>

namespace modul {

enum class BarKinematics { Linear, PDelta, Corotational };

using BasicVector = Eigen::Matrix<double, 6, 1>;
using BasicMatrix = Eigen::Matrix<double, 6, 6>;
using EndVector = Eigen::Matrix<double, 12, 1>;
using EndMatrix = Eigen::Matrix<double, 12, 12>;

class BarGeometry {
  public:
    virtual ~BarGeometry() = default;
    virtual BarKinematics Kinematics() const = 0;
    // The part's initial length.
    double Length() const { return length_; }

    // The basic deformations of the chord for the states of the end nodes.
    virtual BasicVector Deformations(const NodeState& a, const NodeState& b) const = 0;
    // The end forces (global axes, conjugate to the translations and the
    // rotations of the nodes) of the basic forces q, and, when k is given,
    // the tangent: the basic tangent kb carried to the nodes plus the
    // chord's stiffness under q.
    virtual void Forces(const NodeState& a, const NodeState& b, const BasicVector& q, const BasicMatrix& kb,
                        EndVector& f, EndMatrix* k) const = 0;
    // The end forces of q in the part's current local axes (for the
    // results: the internal forces at the ends).
    virtual EndVector LocalEndForces(const NodeState& a, const NodeState& b, const BasicVector& q) const = 0;
    // The chord's length at the basic deformations v: the part's in small
    // displacements, its current one in large ones (the forces across the
    // chord are its end moments' sum over it).
    virtual double ChordLength(const BasicVector& v) const {
        (void)v;
        return length_;
    }

    // The part's own bending under its axial force. Bend: the deformations
    // its section works on for its own deformations v (the shallow arch
    // adds the lengthening of its bent axis to the elongation). Unbend:
    // from the section's forces q (in: at Bend(v); out: the part's) and,
    // when given, its tangent k, the part's, with the work of the axial
    // force on that bending. Neither changes anything in the linear
    // geometry.
    virtual BasicVector Bend(const BasicVector& v) const { return v; }
    virtual void Unbend(const BasicVector& v, BasicVector& q, BasicMatrix* k) const {
        (void)v, (void)q, (void)k;
    }

  protected:
    double length_ = 0;
};

// The geometry of the part from x1 to x2 whose local axes (rows, in global
// coordinates) are `axes`. `polarOverArea` is (Jy + Jz) / A, which the
// P-Delta bending takes for the twist. `axial`: a truss or spring, whose
// geometry works its ends' translations alone (its elongation along its
// current line in large displacements).
std::unique_ptr<BarGeometry> MakeBarGeometry(BarKinematics kind, const Eigen::Matrix3d& axes,
                                             const Eigen::Vector3d& x1, const Eigen::Vector3d& x2,
                                             double polarOverArea, bool axial);

// Local axes (rows) whose x runs from x1 to x2, for a truss or spring,
// whose geometry takes its x axis alone.
Eigen::Matrix3d AxesAlong(const Eigen::Vector3d& x1, const Eigen::Vector3d& x2);

// The basic deformations of a part of length L from its end displacements
// in its local axes (the linear transformation, the same for every part);
// its transpose carries basic forces to local end forces.
Eigen::Matrix<double, 6, 12> BasicOfLocal(double L);
BasicVector BasicOfLocal(const EndVector& local, double L);
EndVector LocalOfBasic(const BasicVector& q, double L);

// The end vector (global axes) of one in the part's local axes `axes`
// (rows), and back; an end matrix from local to global axes, block by
// block.
EndVector GlobalOfLocal(const Eigen::Matrix3d& axes, const EndVector& local);
EndVector LocalOfGlobal(const Eigen::Matrix3d& axes, const EndVector& global);
EndMatrix GlobalOfLocal(const Eigen::Matrix3d& axes, const EndMatrix& local);

} // namespace modul
