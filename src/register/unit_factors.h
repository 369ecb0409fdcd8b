#pragma once
// The factors between catalogue units and the model's units: the
// cross-section window's length, area and inertia factors, the material
// catalogue's force and length factors, and the millimetre factor with which
// the solid view turns profile dimensions into model lengths. The general
// units ("qL" and "L") have no factors: every function gives nothing for them.

#include <QString>
#include <optional>

namespace kelta {

// Catalogue sections (cm, cm2, cm4) against the model's length unit.
struct SectionUnitFactors {
    double kL = 1;         // model length to cm
    double kA = 1;         // cm2 to model area
    double kI = 1;         // cm4 to model inertia
    double kW = 1;         // cm3 to model section modulus
    const char* Note = ""; // the unit note of cell 7 ("mm4", "cm4", "m4")
};
std::optional<SectionUnitFactors> SectionFactors(int lengthUnit);

// Material catalogue (MPa, t/m3) against the model's force, length and
// time units.
struct MaterialUnitFactors {
    double fF = 1; // MN to the model's force unit
    double fL = 1; // m to the model's length unit
    double fT = 1; // s to the model's time unit
};
std::optional<MaterialUnitFactors> MaterialFactors(int forceUnit, int lengthUnit, int timeUnit);

// A length in millimetres times this factor is the length in the model's
// unit ("mm" 1, "cm" 0,1, "m " 0,001).
std::optional<double> MillimetreFactor(int lengthUnit);

// The units the profile branch and the material catalogue need, named in a
// message when the model's units have no factors.
QString SectionUnitsNeededMessage(int language);
QString MaterialUnitsNeededMessage(int language);

} // namespace kelta
