#pragma once
// The nonlinear elements of the engine, one file each: the linear element
// as a nonlinear one, the corotational bars, the P-Delta bars, the springs
// of a force-deformation curve, the contact node and the friction bar.

#include "elements/bar_section.h"
#include "elements/nonlinear_element.h"

#include <memory>

namespace modul {

// The coordinates of a node as written in the solver input.
Eigen::Vector3d Position(const Model& m, int node);

// One straight part of a corotational bar between two nodes.
class CorotationalPart {
  public:
    CorotationalPart(const BarSection& b, const Eigen::Vector3d& x1, const Eigen::Vector3d& x2);
    // The part's forces on its two nodes (global axes, conjugate to the
    // translations and the spins of the nodes); `localEnd` receives its end
    // forces in the part's current frame.
    Eigen::Matrix<double, 12, 1> Force(const NodeState& a, const NodeState& b,
                                       Eigen::Matrix<double, 12, 1>* localEnd) const;
    double Length() const { return length_; }
    // The strain energy its deformations store: ½ EA e², the torsion's
    // ½ GJ φ², the bending's ½ θᵀ B θ in each plane (e the shallow arch's
    // elongation, whose derivatives are the forces above).
    double Energy(const NodeState& a, const NodeState& b) const;

  private:
    // The part's current frame (columns) and its ends' rotations relative
    // to it; `d` the chord, `q1`, `q2` the ends' turned y axes.
    struct Frame {
        Eigen::Vector3d d, q1, q2, th1, th2;
        Eigen::Matrix3d rr;
        double ln = 0;
    };
    Frame FrameOf(const NodeState& a, const NodeState& b) const;
    Eigen::Vector3d x1_, x2_;
    Eigen::Matrix3d r0_; // columns: the local axes at the start
    double length_ = 0, ea_ = 0, gj_ = 0;
    Eigen::Matrix2d by_, bz_;
};

// Any linear element through its formulation: forces K u.
std::unique_ptr<NonlinearElement> MakeLinearElement(const ElementContext& c, int number);
// BEAM-3D (and FRICT without friction) in large displacements.
std::unique_ptr<NonlinearElement> MakeCorotationalBeam(const ElementContext& c, int number);
// TRUS-3D in large displacements.
std::unique_ptr<NonlinearElement> MakeCorotationalTruss(const ElementContext& c, int number);
// Plane elements and solids in large displacements (total Lagrangian, St
// Venant-Kirchhoff): the types it computes, and the element.
bool TotalLagrangianType(int type);
std::unique_ptr<NonlinearElement> MakeTotalLagrangian(const ElementContext& c, int number);
// TR-SHELL, QU-SHELL, SH-4wP and PL-4wP in large displacements.
std::unique_ptr<NonlinearElement> MakeCorotationalShell(const ElementContext& c, int number);
// BEAM-3D or TRUS-3D with the geometric stiffness of its axial force.
std::unique_ptr<NonlinearElement> MakePDeltaBar(const ElementContext& c, int number);

} // namespace modul

namespace modul {

// A force-deformation curve: slope[0] from 0 to eps[0], slope[i] from
// eps[i-1] to eps[i], the last slope beyond the last strain; the same in
// tension and compression, or carrying one sense only.
struct SpringCurve {
    enum Sense { Both, CompressionOnly, TensionOnly };
    std::vector<double> eps;   // ascending, positive
    std::vector<double> slope; // eps.size() + 1
    Sense sense = Both;
    double scale = 1; // a support spring's factor

    // The force at deformation d (elongation positive) and its slope.
    double Force(double d, double* tangent) const;
};

// SPRING (along its line) or BRZEG-3D (along or about its line) following a
// curve: nonlinear elastic, unloading along the curve.
std::unique_ptr<NonlinearElement> MakeCurveSpring(const ElementContext& c, int number,
                                                  const SpringCurve& curve);

// The faces of a contact zone with the spatial index that finds those near
// a point, shared by the CONTACT elements of the zone.
class ContactZone;
std::shared_ptr<ContactZone> MakeContactZone(const Model& m, int group);
bool ZoneHasFaces(const ContactZone& z);
// Whether the node is a corner of one of the zone's faces.
bool ZoneHasNode(const ContactZone& z, int node);
// CONTACT: node-to-surface penalty contact without friction.
std::unique_ptr<NonlinearElement> MakeContact(const ElementContext& c, int number,
                                              std::shared_ptr<ContactZone> zone, double stiffness);
// FRICT with a friction entry: a BEAM-3D whose transverse shear resultant
// slides at the limit vgr.
std::unique_ptr<NonlinearElement> MakeFrictionBar(const ElementContext& c, int number, double vgr);

} // namespace modul
