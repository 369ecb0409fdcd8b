#pragma once
// The finite-element types the program generates, exports and shows: 21 types
// and the empty row 9. Rows are read by number (1..22), never searched.

#include <QString>
#include <cstdint>

namespace kelta {

struct ElementTypeRow {
    int32_t Family;        // 1 single node, 2 bar, 3 surface, 4 solid, 0 empty
    int32_t Corners;
    int32_t ListLength;    // nodes at order 1
    int32_t DofPerNode;
    int32_t SolverA;       // written to the solver input unchanged
    int32_t PerOrderStep;  // extra nodes per order above 1
    int32_t SolverB;       // written to the solver input unchanged
    int32_t Integration;   // default integration setting
    uint32_t LocalComponents;  // bit k: result component k (1..18) in local axes
    uint32_t GlobalComponents; // the same in global axes
    uint8_t DofMask;       // bit 1 Ux .. bit 6 Rz
    const char* Name;
};

constexpr int ElementTypeCount = 22;
constexpr int EmptyElementType = 9;
constexpr int BoundarySpringType = 19; // "BRZEG-3D", added for supports

// Row r, 1..22. Throws std::out_of_range for any other number.
const ElementTypeRow& ElementType(int row);
bool IsElementType(int row);

// Nodes of an element of the given type and interpolation order (at least 1),
// never more than the eight a mesh record holds.
int ElementNodeCount(int row, int order);

// True when the type delivers result component k (1..18).
bool HasLocalComponent(int row, int k);
bool HasGlobalComponent(int row, int k);

// The integration setting written to the solver input for a material word:
// byte 2 of 0 becomes 1, and byte 1 of 0 becomes the larger of the type's
// integration column and byte 2. Returns the adjusted material word.
int32_t ExportMaterialWord(int row, int32_t materialWord);

} // namespace kelta
