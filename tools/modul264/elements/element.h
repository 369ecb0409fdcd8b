#pragma once
// The element: the one object of a mesh element that every analysis works
// with. The linear analyses and every dynamics take its initial answers
// (stiffness, mass, rotary inertia, equivalent loads, results from
// displacements); the nonlinear analyses (the load stepping of the
// nonlinear statics and the time integrators of nonlinear dynamics) take
// its internal forces and tangent for a trial state of its nodes and commit
// or revert its history, integrating material points
// (materials/material_point.h) where it has a material law. A geometric
// formulation (corotational, P-Delta) wraps an element's small-strain core;
// each one lives in a file of its own behind this class.

#include "elements/elements.h"
#include "materials/material_point.h"

#include <Eigen/Dense>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace modul {

// A node's state: its translations, its rotation as the sum of the rotation
// increments (what the results show, and what the small-rotation elements
// take), and its rotation matrix, updated by each increment multiplicatively
// (what the large-rotation elements take).
struct NodeState {
    Eigen::Vector3d u = Eigen::Vector3d::Zero();
    Eigen::Vector3d theta = Eigen::Vector3d::Zero();
    Eigen::Matrix3d rot = Eigen::Matrix3d::Identity();
};

// The state of every node of the model, 1-based.
struct ModelState {
    std::vector<NodeState> node;
    long generation = 0; // counts the changes of the state
    const NodeState& Node(int n) const { return node[static_cast<size_t>(n - 1)]; }
    NodeState& Node(int n) { return node[static_cast<size_t>(n - 1)]; }
};

// The root of every element: its freedoms; its initial stiffness, mass,
// rotary inertia, equivalent loads and linear results (what the linear
// analyses and every dynamics take), which every element answers from its
// own state; its trial forces and tangent, commit, revert and reset (what
// the nonlinear analyses step).
class Element {
  public:
    Element(const ElementContext& c, int number) : ctx_(c), number_(number) {}
    virtual ~Element() = default;
    int Number() const { return number_; }
    // The element's freedoms, as the model's numbering took them.
    const FreedomNodes& Freedoms() const { return freedoms_; }
    // The stiffness of the undeformed, virgin element over its freedoms
    // (global axes).
    virtual void InitialStiffness(Eigen::MatrixXd& k) const = 0;
    // Lumped (diagonal) or consistent mass over the same freedoms.
    virtual void Mass(bool lumped, Eigen::MatrixXd& m) const = 0;
    // The rotational inertia that the lumped mass leaves out (the turns of
    // a bar's ends), as a diagonal over the freedoms; false when none.
    virtual bool RotaryInertia(Eigen::VectorXd& m) const {
        (void)m;
        return false;
    }
    // Equivalent nodal loads of the load case on the element; false when
    // none.
    virtual bool Loads(const LoadCase& lc, Eigen::VectorXd& f) const {
        (void)lc, (void)f;
        return false;
    }
    // Results of a linear analysis from the element's displacements u
    // (global axes, ordered as the freedoms).
    virtual void LinearResults(const LoadCase& lc, const Eigen::VectorXd& u, PointResults& out) const = 0;
    // Internal forces over the freedoms (global axes) for the trial state of
    // the nodes, and the tangent (or, where the element has one and
    // `secant` asks for it, the secant stiffness) when `k` is given.
    virtual void Trial(const ModelState& s, Eigen::VectorXd& f, Eigen::MatrixXd* k, bool secant) = 0;
    // Other nodes whose diagonal blocks the element adds to (a contact
    // node's reaction on the face it touches): forces and 3 × 3 blocks of
    // their translations, filled by the last Trial.
    struct NodeForce {
        int node = 0;
        Eigen::Vector3d f = Eigen::Vector3d::Zero();
        Eigen::Matrix3d k = Eigen::Matrix3d::Zero();
    };
    virtual const std::vector<NodeForce>* OtherNodes() const { return nullptr; }
    // The stiffness of a penalty spring the last Trial found closed at the
    // element's first node (a contact in touch), 0 where there is none: an
    // explicit integration checks its step against it the moment it closes.
    virtual double ClosedStiffness() const { return 0; }
    // The share of a correction du of the freedoms (global axes, ordered as
    // the forces) that the element's points follow on the edges of their
    // yield surfaces where the last Trial (with its tangent) held them: past
    // it a point leaves its edge, whose Newton matrix only borrowed
    // stiffness across it. Infinity where no point bounds it.
    virtual double Reach(const Eigen::VectorXd& du) const {
        (void)du;
        return INFINITY;
    }
    virtual void Commit() {}
    virtual void Revert() {}
    virtual void Reset() {}
    // Results from the committed state.
    virtual void Results(const ModelState& s, const LoadCase& lc, PointResults& out) const = 0;
    // The elastic energy stored in the committed state and the work its
    // material dissipated up to it (plastic work, friction slip). False
    // where the element does not split its work: the engine then counts the
    // work of its forces, elastic for an element without history.
    virtual bool Energy(const ModelState& s, double& elastic, double& dissipated) const {
        (void)s;
        (void)elastic;
        (void)dissipated;
        return false;
    }
    // The largest equivalent plastic strain of the committed state over
    // the element's material points (0 where none yielded or the element
    // has none), for the log.
    virtual double PlasticStrain() const { return 0; }
    // A bar whose points can yield: the largest equivalent plastic strain of
    // its points (committed), which the bars' log lists apart from the
    // continua's; negative for any other element.
    virtual double BarPlasticStrain() const { return -1; }
    // Whether the tangent the element gives is not symmetric (a
    // non-associated plastic flow): the engine then factorises it as it is.
    virtual bool UnsymmetricTangent() const { return false; }

  protected:
    ElementContext ctx_;
    int number_;
    FreedomNodes freedoms_;
};

// The element objects of a mesh, element e at index e - 1.
using ElementList = std::vector<std::unique_ptr<Element>>;
// The linear element of every element of the model, in order: refuses a
// type the module does not compute and, through the elements, bad element
// data (the first element at fault is named).
ElementList BuildLinearElements(const ElementContext& c);

// The element's displacements over its freedoms from the node states
// (translations and the summed rotations).
Eigen::VectorXd GatherState(const ModelState& s, const FreedomNodes& fn);

// The tangent of an element's internal forces by central differences of
// its force routine (which takes the states of the element's freedom nodes
// in order): translations step additively by `step`, rotations by a spin of
// `step / length` of the node's rotation, as the Newton update turns them;
// the tangent is made symmetric.
using ForceRoutine = std::function<void(const NodeState* nodes, Eigen::VectorXd& f)>;
void DifferenceTangent(const ModelState& s, const FreedomNodes& fn, double step, double length,
                       const ForceRoutine& force, Eigen::MatrixXd& k);

} // namespace modul
