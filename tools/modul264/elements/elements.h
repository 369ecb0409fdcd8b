#pragma once
// What every element object takes and gives (elements/element.h):
// the model and the log's notes it reads, the nodes whose freedoms it
// works, the load case acting on it, and its results at the points that
// the text results list for its type.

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

// The temperature a node carries in a temperature scheme: the first of its
// six values that is not zero.
double NodeTemperature(const LoadScheme& s, int node);

} // namespace modul
