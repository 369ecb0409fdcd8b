#pragma once
// The design parameters the steel member check proposes for a bar's section
// from the section's own data (its definition text and its register cells),
// after EN 1993-1-1: the buckling curve of Table 6.2 about each axis, the
// cross-section class in compression of Table 5.2 and, for an angle, the
// second moment about the minor principal axis. The user may change each of
// them on the report page.

#include <QString>
#include <optional>

namespace kelta {

class SteelProfileCatalogue;

struct RegisterEntry;

enum class BucklingCurve : int { a0, a, b, c, d };
// The imperfection factor of a curve (Table 6.1).
double ImperfectionFactor(BucklingCurve c);
// "a0", "a", "b", "c", "d".
QString CurveName(BucklingCurve c);

// The steel of the bar, as Table 6.2 and Table 5.2 need it. S460 takes
// Table 6.2's column of S460, which holds only for a steel with S460's
// strengths (fy 460 MPa up to 40 mm); every other steel takes the column of
// S235 to S420.
struct SteelGrade {
    double fy = 235; // MPa
    bool S460 = false;
};

// The row of Table 6.2 (or the assumption) a section's buckling curves
// come from.
enum class CurveRow : int {
    Unread,             // the definition was not read: curve d, the safest
    RolledSlender,      // rolled I, h/b > 1,2, tf <= 40 mm
    RolledSlenderThick, // rolled I, h/b > 1,2, 40 < tf <= 100 mm
    RolledStocky,       // rolled I, h/b <= 1,2, tf <= 100 mm
    RolledHeavy,        // rolled I, tf > 100 mm
    WeldedI,            // welded I, tf <= 40 mm
    WeldedIThick,       // welded I, tf > 40 mm
    ChannelTee,         // U, T and Z sections (Z taken as U)
    Angle,              // L sections
    Tube,               // circular hollow, manufacture not known: cold-formed
    Box,                // welded box
    Solid,              // solid sections
};

struct SectionDesignDefaults {
    bool Known = false; // the definition text was read; otherwise the safest curve and class 1
    int Class = 1;      // in compression
    BucklingCurve CurveY = BucklingCurve::d, CurveZ = BucklingCurve::d;
    // The page has one imperfection factor for both axes: the larger one.
    // With equal buckling lengths the weaker axis, whose curve this is for
    // every shape of Table 6.2, governs, so the result is the standard's.
    double Alpha = 0.76;
    // The effective area in compression (model units): the gross area,
    // less what local buckling takes from the plates of a class 4 section
    // (a tube of class 4 keeps its gross area: it has no plates).
    double Aeff = 0;
    bool Angle = false;
    // The second moments (model units) for the page: the section's own,
    // and for an angle Jz the minor principal one.
    double Jy = 0, Jz = 0;
    // The thickest plate of the section (mm), which sets the steel's
    // strengths; 0 when the definition was not read.
    double Thickness = 0;
    bool Tube = false; // a circular hollow section
    CurveRow Row = CurveRow::Unread;
};

// The strengths (MPa) of a structural steel grade (S235, S275, S355, S460)
// at a nominal thickness t (mm). Up to 80 mm the two steps of EN 1993-1-1
// Table 3.1 (the catalogue's rows), above them EN 10025-2's steps up to
// 250 mm (S460 only to 80 mm). Nothing for another grade or a thicker plate.
struct ThicknessStrength {
    double fy = 0, fu = 0;
    bool ProductStandard = false; // above 80 mm: EN 10025-2
};
std::optional<ThicknessStrength> StrengthAtThickness(int grade, double t);

// What the report page says of the curves taken, in the language given
// (0 Polish, 1 English, in the page's letters): the curves about y and z,
// the row of Table 6.2 and why it was taken, and its column with the
// steel that chose it (grade, its yield strength up to 40 mm, fu).
QString BucklingCurveNote(const SectionDesignDefaults& d, const SteelGrade& steel, int grade, double fy40,
                          double fu40, int language);

// section: the register entry of the cross-section (kind 2.2) with its area
// (cell 1), inertias (cells 5 and 6) and definition (cell 9) in the model's
// length unit lengthUnit. With the profile catalogue, an unequal angle of it
// takes its minor principal second moment from the catalogue's Iy, Iz and
// tan α (MinorPrincipalInertia); otherwise from the rectangle outline.
SectionDesignDefaults DesignDefaults(const RegisterEntry& section, int lengthUnit, const SteelGrade& steel,
                                     const SteelProfileCatalogue* profiles = nullptr);

// The minor principal second moment of a section whose second moments about
// two perpendicular axes are iy and iz and whose principal axes are turned
// from them by an angle of tangent tanAlpha (not 1: an equal angle's
// principal axes are fixed by its symmetry, whatever its inertias).
// Nothing when tanAlpha is 1 or the result is not positive.
std::optional<double> MinorPrincipalInertia(double iy, double iz, double tanAlpha);

// Minor principal second moment of an angle of legs a and b and thickness t
// as a fraction of the sum of its second moments about axes parallel to the
// legs (a rectangle outline without radii: within 1 % of the published
// values of EN 10056-1).
double AngleMinorFraction(double a, double b, double t);

} // namespace kelta
