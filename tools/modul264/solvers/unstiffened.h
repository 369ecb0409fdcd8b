#pragma once
// Directions at a node that no element stiffens: the rotations of a node
// joined only by springs, a rotation released at every bar of a hinge, the
// normal of a plane wall or of a node where coplanar bars meet. Such a
// direction is a zero-energy mode of that node alone, in any direction (a
// wall in a tilted plane has one along its normal, mixing X, Y and Z). It is
// held by a stiffness along it and carries no mass, so that it neither
// makes the matrix singular nor shows up as a spurious mode; a load acting
// along it is a mechanism. The directions are found and held by the
// assembly's store (`AssemblyTarget`, assembly_target.h), which owns them;
// here is what they are made of.

#include "solvers/assembly.h"

#include <Eigen/Dense>
#include <string>
#include <vector>

namespace modul {

class Log;

struct UnstiffenedDirection {
    int node = 0;
    int count = 0;         // free equations of the group (translations or rotations)
    int64_t equation[3]{}; // consecutive equations of the node
    double v[3]{};         // unit direction over those equations
    double stiffness = 0;  // the stiffness along it that holds it
    // A translation of a large-displacement element's node in a model with
    // prescribed displacements: the prestress they give may stiffen it, so
    // a load along it is judged on the path (`CheckStiffenedAlongPath`).
    bool path = false;
};

// The nodes of the elements computed in large displacements (a
// "Geometryczna" entry) when some support spring prescribes a displacement,
// else none: a string or cable between them, slack in the linear matrix,
// may be stretched taut by the prescribed displacement.
std::vector<char> PathStiffenedNodes(const Model& m);

// After the prescribed displacements of `scheme` were applied (with the
// path directions held), `tangent` the tangent there without the holds:
// refuses the run (code 7) when a load of the scheme acts along a path
// direction that the tangent still does not stiffen.
void CheckStiffenedAlongPath(const Model& m, const FreedomMap& map, const LoadScheme& scheme,
                             const SparseMatrix& tangent, const std::vector<UnstiffenedDirection>& dirs);

// The nodes that only plane elements and springs work; the directions of
// one node's group (translations or rotations) from its diagonal block
// over the group's free equations, each with the stiffness that holds it
// (the largest of the group, or 1 where the group has none at all); the
// refusal of a load of a static or kinematic scheme along one (code 7);
// a direction named in messages ("node n in direction d", Polish or
// English).
std::vector<char> PlaneOnlyNodes(const Model& m, const FreedomMap& map);
void FindAtNode(int node, int count, const int64_t* equations, const Eigen::Matrix3d& block, bool planeOnly,
                std::vector<UnstiffenedDirection>& dirs);
void CheckLoadsAlong(const Model& m, const FreedomMap& map, const std::vector<UnstiffenedDirection>& dirs);
std::string DescribeDirection(const FreedomMap& map, const UnstiffenedDirection& u, bool polish);

// Removes the mass along the directions: M := P M P with P the projection
// off them (a matrix of K's pattern, upper triangle).
void RemoveMassAlong(const std::vector<UnstiffenedDirection>& dirs, SparseMatrix& mass);

// Removes the components along the directions from a vector over the
// equations (initial values, for instance).
void RemoveAlong(const std::vector<UnstiffenedDirection>& dirs, double* x);

} // namespace modul
