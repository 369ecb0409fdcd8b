#pragma once
// Numbering of the free freedoms, and assembly of the stiffness and mass
// matrices (upper triangle, compressed columns) from the element
// formulations.

#include "elements/elements.h"
#include "model.h"

#include <Eigen/SparseCore>
#include <SuiteSparse_config.h>
#include <cstdint>
#include <vector>

namespace modul {

using Index = SuiteSparse_long;
using SparseMatrix = Eigen::SparseMatrix<double, Eigen::ColMajor, Index>;

class Log;

// The freedoms of the model and where each element's freedoms go.
struct FreedomMap {
    int equations = 0;
    std::vector<int64_t> equation; // 6 per node: equation number, -1 when fixed
    std::vector<int64_t> owner;    // per equation: 6 (node - 1) + freedom
    // Per element: its freedom nodes (offsets into nodes) and freedoms per node.
    std::vector<uint32_t> elementStart; // elementCount + 1
    std::vector<int32_t> nodes;
    std::vector<uint8_t> dofs;

    int64_t Equation(int node, int dof) const { return equation[6 * static_cast<size_t>(node - 1) + dof]; }
};

// Checks every element (throws ModuleError for an unsupported type or bad
// data), numbers the free freedoms that an element works and reports the
// free ones that none works (fixed, and named in the log; refused when a
// load acts there).
FreedomMap NumberFreedoms(const ElementContext& c, const Log& log);

// The upper-triangle pattern of the coupled freedoms.
SparseMatrix Pattern(const Model& m, const FreedomMap& map);

// Adds the elements' stiffness (or mass) into a matrix of that pattern.
void AssembleStiffness(const ElementContext& c, const FreedomMap& map, SparseMatrix& k);
void AssembleMass(const ElementContext& c, const FreedomMap& map, bool lumped, SparseMatrix& m);

// Element results need the element's displacements gathered from the
// solution (fixed freedoms 0).
void GatherElement(const FreedomMap& map, int element, const double* solution, Eigen::VectorXd& u);

} // namespace modul
