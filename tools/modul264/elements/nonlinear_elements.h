#pragma once
// The nonlinear elements of the engine, one file each: the large-
// displacement continua and shells, the springs of a force-deformation
// curve, the contact node and the friction bar (the linear element of each
// type is in linear_element.h, the bar element of each geometry and
// response in bar_elements.h).

#include "elements/bar_geometry.h"
#include "elements/element.h"
#include "elements/linear_element.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace modul {

// The coordinates of a node as written in the solver input.
Eigen::Vector3d Position(const Model& m, int node);

// Plane elements and solids in large displacements (total Lagrangian, St
// Venant-Kirchhoff, or with a plastic law its material points on the
// Green-Lagrange strain): the types it computes, and the element.
bool TotalLagrangianType(int type);
struct PhysicalLaw;
std::unique_ptr<Element> MakeTotalLagrangian(const ElementContext& c, int number,
                                             const PhysicalLaw* law = nullptr);
// The small-strain core of a shell in its own local axes (u v w tx ty tz
// per node): forces and tangent for its deformational displacements, the
// history of its material, and the values of its results from the
// committed state.
class ShellCore {
  public:
    virtual ~ShellCore() = default;
    virtual void Forces(const Eigen::VectorXd& d, Eigen::VectorXd& f, Eigen::MatrixXd* k) = 0;
    virtual void Commit() = 0;
    virtual void Revert() = 0;
    virtual void Reset() = 0;
    // The stresses and moments at the corners (count, values and value of
    // `out`; the displacements are the element's).
    virtual void Values(PointResults& out) const = 0;
    virtual double PlasticStrain() const = 0;
    // True when its tangent is not symmetric (a non-associated flow).
    virtual bool UnsymmetricTangent() const { return false; }
};
// TR-SHELL, QU-SHELL, SH-4wP and PL-4wP in large displacements: the linear
// shell as the core, or the one given (the layered plastic section).
std::unique_ptr<Element> MakeCorotationalShell(const ElementContext& c, int number,
                                               std::unique_ptr<ShellCore> core = nullptr);

// Whether the element type is a plane or solid element that integrates a
// material point at each integration point when its law is plastic.
bool PlasticContinuumType(int type);
// That element, with the law at every integration point (small strain).
std::unique_ptr<Element> MakePlasticContinuum(const ElementContext& c, int number, const PhysicalLaw& law);

// The shells and plates (`ShellType`): the layered shell of the law
// (small strain); TauYZ and TauXZ, which limit the elastic transverse shear,
// are refused with code 4.
std::unique_ptr<Element> MakeLayeredShell(const ElementContext& c, int number, const PhysicalLaw& law);
// Its layered section as the core of the corotational shell (large
// displacements, small strains), with the same refusal.
std::unique_ptr<ShellCore> MakeLayeredCore(const ElementContext& c, int number, const PhysicalLaw& law);

class Log;
// The log's line of the largest equivalent plastic strains of the plastic
// plane, solid and layered shell elements after a scheme (their results
// have no room for it): up to ten elements, largest first; nothing when
// none yielded. It lists the elements whose `PlasticStrain` is positive
// (the plastic bars keep a line of their own and give theirs elsewhere).
void LogContinuumPlasticStrains(const std::vector<std::unique_ptr<Element>>& elements, int scheme,
                                const Log& log);

// The plane-strain constant-strain triangles (TR-PSO of order 1) whose law
// flows at a constant or a tied volume (von Mises, Tresca, Drucker-Prager,
// Coulomb-Mohr) and that yielded: a mesh of them locks in plastic flow
// (each triangle's one strain cannot flow without a change of volume), so
// it carries loads above the structure's limit load (a thick cylinder of
// 4 × 8 quadrilaterals split into triangles carried 1.05 of its Tresca
// limit as converged steps). Their count (committed plastic strains), and
// the run's warning naming it.
int LockingTriangles(const Model& m, const std::vector<std::unique_ptr<Element>>& elements);
std::array<std::string, 2> LockingTrianglesWarning(int count);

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

// SPRING (along its line, in the geometry `kind`) or BRZEG-3D (along or
// about its fixed line, small displacements) following a curve: nonlinear
// elastic, unloading along the curve.
std::unique_ptr<Element> MakeCurveSpring(const ElementContext& c, int number, const SpringCurve& curve,
                                         BarKinematics kind);
// BRZEG-3D: its stiffness V1, or the curve given, along or about its line.
std::unique_ptr<Element> MakeSupportSpring(const ElementContext& c, int number, const SpringCurve* curve);

// The faces of a contact zone with the spatial index that finds those near
// a point, shared by the CONTACT elements of the zone.
class ContactZone;
std::shared_ptr<ContactZone> MakeContactZone(const Model& m, int group);
bool ZoneHasFaces(const ContactZone& z);
// Whether the node is a corner of one of the zone's faces.
bool ZoneHasNode(const ContactZone& z, int node);
// CONTACT: node-to-surface penalty contact without friction.
std::unique_ptr<Element> MakeContact(const ElementContext& c, int number, std::shared_ptr<ContactZone> zone,
                                     double stiffness);
// FRICT with a friction entry: a BEAM-3D whose transverse shear resultant
// across its chord slides at the limit vgr, in the geometry `kind`.
std::unique_ptr<Element> MakeFrictionBar(const ElementContext& c, int number, double vgr, BarKinematics kind);

} // namespace modul
