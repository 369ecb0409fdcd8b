#pragma once
// The geometry of a bar part: how the motions of its two end nodes become
// the deformations its section or material works on, and how the forces of
// those deformations go back to the nodes, with the stiffness the geometry
// itself adds. Every bar takes its geometry from its entries: linear (small
// displacements), P-Delta (small displacements with the geometric
// stiffness of the current axial force) or corotational (large
// displacements, small strains); the bar's section or material is the other
// half of the element (the coordinate transformations of OpenSees's
// CrdTransf play this part there).
//
// The basic deformations of a part, in its own frame: the elongation, the
// rotations about z at ends 1 and 2 and about y at ends 1 and 2, each
// relative to the chord, and the twist; its basic forces are conjugate to
// them: the axial force (tension positive), the end moments about z and y,
// and the torque. A truss or spring works its translations alone: its
// elongation and axial force.

#include "elements/nonlinear_element.h"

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

    // The basic deformations for the states of the end nodes.
    virtual BasicVector Deformations(const NodeState& a, const NodeState& b) const = 0;
    // The end forces (global axes, conjugate to the translations and the
    // rotations of the nodes) of the basic forces q, and, when k is given,
    // the tangent: the basic tangent kb carried to the nodes plus the
    // stiffness of the geometry under q.
    virtual void Forces(const NodeState& a, const NodeState& b, const BasicVector& q, const BasicMatrix& kb,
                        EndVector& f, EndMatrix* k) const = 0;
    // The end forces of q in the part's current local axes (for the
    // results: the internal forces at the ends).
    virtual EndVector LocalEndForces(const NodeState& a, const NodeState& b, const BasicVector& q) const = 0;

    // In small displacements (linear and P-Delta) the end forces are those
    // of the linear bar plus the second-order forces of the axial force n,
    // which this gives (global axes; adds its tangent to k when given):
    // nothing for the linear geometry.
    virtual void SecondOrder(const NodeState& a, const NodeState& b, double n, EndVector& f,
                             EndMatrix* k) const = 0;

    // A truss or spring: its elongation, and the forces (global axes, the
    // ends' translations) of the axial force n and its tangent of the
    // axial stiffness ka (n over elongation's derivative).
    virtual double Elongation(const NodeState& a, const NodeState& b) const = 0;
    virtual void AxialForces(const NodeState& a, const NodeState& b, double n, double ka,
                             Eigen::Matrix<double, 6, 1>& f, Eigen::Matrix<double, 6, 6>* k) const = 0;

  protected:
    double length_ = 0;
};

// The geometry of the part from x1 to x2 whose local axes (rows, in global
// coordinates) are `axes`. `polarOverArea` is (Jy + Jz) / A, which the
// P-Delta geometry's twist takes. `chordOnly` leaves out the axial force's
// work on the part's own bending (the cubic shape's in P-Delta, the shallow
// arch's in large displacements) and keeps that of its chord (a straight
// string): for a part whose end rotations do not follow a cubic shape (an
// end release), and for the force-based fibre part, whose end sections
// carry the end moments themselves (with the cubic shape's terms a hinge
// at an end would carry more than its plastic moment); such a part takes
// its own bending's P-delta from a finer division of the bar.
std::unique_ptr<BarGeometry> MakeBarGeometry(BarKinematics kind, const Eigen::Matrix3d& axes,
                                             const Eigen::Vector3d& x1, const Eigen::Vector3d& x2,
                                             double polarOverArea = 0, bool chordOnly = false);

// Local axes (rows) whose x runs from x1 to x2, for a truss or spring,
// whose geometry takes its x axis alone.
Eigen::Matrix3d AxesAlong(const Eigen::Vector3d& x1, const Eigen::Vector3d& x2);

// The basic deformations of a part of length L from its local end
// displacements (the linear transformation).
Eigen::Matrix<double, 6, 12> BasicOfLocal(double L);

} // namespace modul
