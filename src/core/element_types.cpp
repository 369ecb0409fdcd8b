/*
 * A constant table indexed by row number answers for each element type's nodes, result components
 * and integration setting. The functions check the row first: ElementType throws on a bad number,
 * while the others fall back to zero or false. Row 9 holds only zeros, so it passes the check yet
 * yields no nodes and no components.
 */
#include "core/element_types.h"

#include <algorithm>
#include <stdexcept>

namespace kelta {

namespace {

// clang-format off
constexpr ElementTypeRow Rows[ElementTypeCount] = {
    // family corners list dof  A  step  B  integ  local    global  mask   name
    {2, 2, 3, 3, 1, 1,  4, 1,      2,     14, 0x0E, "TRUS-3D"},
    {2, 2, 3, 6, 6, 1,  2, 2,    126,    126, 0x7E, "BEAM-3D"},
    {3, 3, 3, 3, 2, 3,  1, 3,   1408,   8064, 0x0E, "TR-PSN"},
    {3, 4, 4, 3, 2, 4,  1, 2,   1408,   8064, 0x0E, "QU-PSN"},
    {3, 3, 3, 6, 6, 3,  1, 3, 198016, 466816, 0x7E, "TR-SHELL"},
    {3, 4, 4, 6, 6, 4,  1, 2, 198016, 466816, 0x7E, "QU-SHELL"},
    {3, 3, 3, 3, 2, 3,  1, 3,   1408,   8064, 0x0E, "TR-PSO"},
    {3, 4, 4, 3, 2, 4,  1, 2,   1408,   8064, 0x0E, "QU-PSO"},
    {0, 0, 0, 0, 0, 0,  0, 0,      0,      0, 0x00, "----"},
    {4, 8, 8, 3, 3, 12, 1, 2,   8064,   8064, 0x0E, "BOD-8w"},
    {3, 4, 4, 3, 2, 0,  3, 0,   1408,   8064, 0x0E, "PSN-4wP"},
    {3, 4, 4, 3, 2, 0,  3, 0,   1408,   8064, 0x0E, "PSO-4wP"},
    {3, 4, 4, 6, 6, 0,  3, 0, 720896, 516096, 0x7E, "PL-4wP"},
    {3, 4, 4, 6, 6, 0,  3, 0, 198016, 524160, 0x7E, "SH-4wP"},
    {4, 8, 8, 3, 3, 0,  4, 0,   8064,   8064, 0x0E, "BOD-8wCub"},
    {4, 8, 8, 3, 3, 0,  4, 0,   8064,   8064, 0x0E, "MZLA3D"},
    {3, 4, 4, 3, 3, 0,  4, 0,     68,    126, 0x0E, "MPASM"},
    {2, 2, 2, 3, 1, 0,  4, 0,      2,     14, 0x7E, "SPRING"},
    {2, 2, 2, 3, 1, 0,  4, 0,      2,      2, 0x00, "BRZEG-3D"},
    {2, 2, 3, 6, 6, 0, 15, 0,    126,    126, 0x7E, "FRICT"},
    {1, 1, 1, 3, 1, 0,  4, 0,      2,      2, 0x00, "CONTACT"},
    {3, 4, 4, 3, 2, 0,  1, 0,   1408,   8064, 0x0E, "PSN-4wPO"},
};
// clang-format on

} // namespace

bool IsElementType(int row) { return row >= 1 && row <= ElementTypeCount; }

const ElementTypeRow& ElementType(int row) {
    if (!IsElementType(row)) throw std::out_of_range("element type row");
    return Rows[row - 1];
}

int ElementNodeCount(int row, int order) {
    if (!IsElementType(row)) return 0;
    const auto& r = Rows[row - 1];
    // An order below 1 counts as 1. At order 2, row 3 gives 3 + 3 = 6, while row 10 gives 8 + 12 =
    // 20, cut to 8.
    const int n = r.ListLength + r.PerOrderStep * (std::max(order, 1) - 1);
    return std::clamp(n, 0, 8);
}

bool HasLocalComponent(int row, int k) {
    // k is tested before the shift, which is undefined for negative counts or 32 and more. Row 3's
    // 1408 has bits 7, 8 and 10 set.
    return IsElementType(row) && k >= 1 && k <= 18 && (Rows[row - 1].LocalComponents >> k) & 1u;
}

bool HasGlobalComponent(int row, int k) {
    return IsElementType(row) && k >= 1 && k <= 18 && (Rows[row - 1].GlobalComponents >> k) & 1u;
}

int32_t ExportMaterialWord(int row, int32_t materialWord) {
    if (materialWord == -1) return materialWord; // no material: the word stays -1
    auto w = uint32_t(materialWord);
    uint32_t b1 = (w >> 8) & 0xFF, b2 = (w >> 16) & 0xFF;
    if (b2 == 0) b2 = 1;
    // Byte 2 needs its default before this maximum: row 4 with word 5 gets byte 2 = 1, then byte 1
    // = max(2, 1) = 2, so 0x00010205.
    if (b1 == 0) b1 = uint32_t(std::max<int>(IsElementType(row) ? Rows[row - 1].Integration : 0, int(b2)));
    w = (w & 0xFF0000FFu) | (b1 << 8) | (b2 << 16);
    return int32_t(w);
}

} // namespace kelta
