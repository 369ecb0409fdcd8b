/*
 * Looks up conversion factors by the model's unit indexes. Each lookup checks its indexes first
 * and returns an empty optional when one lies outside the tables, as "qL" and "L" do; the two
 * message functions supply the text for telling the user which units to choose.
 */
#include "register/unit_factors.h"

#include <array>

namespace kelta {

namespace {

// By length index "mm", "cm", "m ".
constexpr std::array<SectionUnitFactors, 3> kSection{{
    {0.1, 100, 10000, 1000, "mm4"},
    {1, 1, 1, 1, "cm4"},
    {100, 0.0001, 0.00000001, 0.000001, "m4"},
}};
// By force index "N", "kN", "MN", "GN".
constexpr std::array<double, 4> kForce{1000000, 1000, 1, 0.001};
// Counted from one metre, whereas kMillimetre below counts from one millimetre.
constexpr std::array<double, 3> kLength{1000, 100, 1};
// By time index "ms", "s", "min".
constexpr std::array<double, 3> kTime{1000, 1, 1.0 / 60};
constexpr std::array<double, 3> kMillimetre{1, 0.1, 0.001};

// Must come before the cast to size_t, which would turn a negative index into a huge one. Index 3,
// "L", fails here.
bool LengthHasFactor(int length) {
    return length >= 0 && length < 3;
}

} // namespace

// With mm, an area of 10 cm2 times kA 100 is 1000 mm2. kL runs the other way: 50 mm times 0.1 is 5
// cm.
std::optional<SectionUnitFactors> SectionFactors(int lengthUnit) {
    if (!LengthHasFactor(lengthUnit)) return std::nullopt;
    return kSection[size_t(lengthUnit)];
}

// One index out of range empties the whole result. For kN and cm, 200 MPa becomes 200 * 1000 /
// 100^2 = 20 kN/cm2.
std::optional<MaterialUnitFactors> MaterialFactors(int forceUnit, int lengthUnit, int timeUnit) {
    if (!LengthHasFactor(lengthUnit) || forceUnit < 0 || forceUnit >= int(kForce.size()) || timeUnit < 0 ||
        timeUnit >= int(kTime.size()))
        return std::nullopt;
    return MaterialUnitFactors{kForce[size_t(forceUnit)], kLength[size_t(lengthUnit)],
                               kTime[size_t(timeUnit)]};
}

// For example, 250 mm gives 25 with cm and 0.25 with m.
std::optional<double> MillimetreFactor(int lengthUnit) {
    if (!LengthHasFactor(lengthUnit)) return std::nullopt;
    return kMillimetre[size_t(lengthUnit)];
}

QString SectionUnitsNeededMessage(int language) {
    return language == 1 ? QStringLiteral("Steel profiles need the length unit \"mm\", \"cm\" or \"m\". "
                                          "Choose one in the units window.")
                         : QStringLiteral("Kształtowniki stalowe wymagają jednostki długości \"mm\", \"cm\" "
                                          "lub \"m\". Wybierz ją w oknie jednostek.");
}

QString MaterialUnitsNeededMessage(int language) {
    return language == 1
               ? QStringLiteral(
                     "The material catalogue needs the force unit \"N\", \"kN\", \"MN\" or \"GN\" "
                     "and the length unit \"mm\", \"cm\" or \"m\". Choose them in the units window.")
               : QStringLiteral(
                     "Katalog materiałów wymaga jednostki siły \"N\", \"kN\", \"MN\" lub \"GN\" "
                     "i jednostki długości \"mm\", \"cm\" lub \"m\". Wybierz je w oknie jednostek.");
}

} // namespace kelta
