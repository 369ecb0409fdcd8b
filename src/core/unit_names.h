#pragma once
// The texts of the unit lists of the units window, by list index. Other
// windows label values with them (the options dialog's length labels, the
// cross-section window's unit labels).

#include <QString>
#include <array>

namespace kelta {

inline constexpr std::array<const char*, 5> ForceUnitNames{"N", "kN", "MN", "GN", "qL"};
inline constexpr std::array<const char*, 4> LengthUnitNames{"mm", "cm", "m ", "L"}; // "m " keeps its blank
inline constexpr std::array<const char*, 3> TimeUnitNames{"ms", "s", "min"};

// The text of a list index, empty when it is out of range.
template <size_t N> QString UnitName(const std::array<const char*, N>& names, int index) {
    return index >= 0 && index < int(N) ? QString::fromLatin1(names[size_t(index)]) : QString();
}

} // namespace kelta
