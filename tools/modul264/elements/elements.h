#pragma once
// The interface every element formulation implements: the nodes whose
// freedoms it works, its stiffness and mass over them in global axes, the
// equivalent loads of a load case acting on the element itself, and its
// results at the points that the text results list for its type.

#include "base/model.h"

#include <Eigen/Dense>
#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

namespace modul {

// The freedoms an element works: up to 27 nodes, each with its first `dofs`
// freedoms (3: translations; 6: translations and rotations), in the order of
// the rows of its matrices.
struct FreedomNodes {
    int count = 0;
    int dofs = 6;
    int node[27] = {};
};

// What acts on the elements in one result set.
struct LoadCase {
    const LoadScheme* scheme = nullptr; // nullptr for a mode shape
    bool thermal = false;               // a temperature scheme: node and element temperatures act
    bool penalty = false;               // prescribed displacements act (static sets)
    double factor = 1;                  // the share of the loads acting (a nonlinear load step)
};

// Results of one element in one set: per point its values in the order the
// text results give them, the point's six displacements (global axes), and
// the values that follow the displacements (the strains of plane elements).
struct PointResults {
    int points = 0;
    int values = 0;
    int valuesAfter = 0;
    double value[8][12] = {};
    double disp[8][6] = {};
    double after[8][4] = {};
};

// Defined fallbacks taken while computing, gathered for the log. Element
// routines run several times per element (numbering, stiffness, mass,
// results of every set): each element counts once per key.
class Diagnostics {
  public:
    void Note(const std::string& key, int element);
    struct Entry {
        std::string key;
        long count = 0;
        std::vector<int> first; // the lowest few element numbers, ascending
    };
    std::vector<Entry> Entries() const;

  private:
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
    std::vector<std::unordered_set<int>> noted_; // per entry
};

struct ElementContext {
    const Model& model;
    Diagnostics* diagnostics = nullptr;
};

class Formulation {
  public:
    virtual ~Formulation() = default;
    // Checks the element's data (throws ModuleError naming the element) and
    // lists the nodes whose freedoms it works.
    virtual void Freedoms(const ElementContext& c, int number, FreedomNodes& out) const = 0;
    virtual void Stiffness(const ElementContext& c, int number, Eigen::MatrixXd& k) const = 0;
    // Lumped (diagonal) or consistent mass over the same freedoms.
    virtual void Mass(const ElementContext& c, int number, bool lumped, Eigen::MatrixXd& m) const = 0;
    // The rotational inertia that the lumped mass leaves out (the turns of a
    // bar's ends), as a diagonal over the element's freedoms; false when
    // the element has none to add.
    virtual bool RotaryInertia(const ElementContext& c, int number, Eigen::VectorXd& m) const {
        (void)c, (void)number, (void)m;
        return false;
    }
    // Equivalent nodal loads of the load case on the element; false when none.
    virtual bool Loads(const ElementContext& c, int number, const LoadCase& lc, Eigen::VectorXd& f) const {
        (void)c, (void)number, (void)lc, (void)f;
        return false;
    }
    // Results from the element's displacements u (global axes, ordered as the
    // freedoms).
    virtual void Results(const ElementContext& c, int number, const LoadCase& lc, const Eigen::VectorXd& u,
                         PointResults& out) const = 0;
};

// The formulation of an element type, or nullptr when the module does not
// compute the type.
const Formulation* FormulationOf(int type);

// The temperature a node carries in a temperature scheme: the first of its
// six values that is not zero.
double NodeTemperature(const LoadScheme& s, int node);

} // namespace modul
