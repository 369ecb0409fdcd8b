#include "results/steel_section_defaults.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "core/model_records.h"
#include "core/numbers.h"
#include "register/section_definition.h"
#include "register/steel_profiles.h"
#include "register/unit_factors.h"

namespace kelta {

namespace {

using C = BucklingCurve;

// A plate part of the section in compression: its width c and thickness t
// (mm) and whether it is internal (held along both edges) or an outstand.
struct Part {
    double c, t;
    bool internal;
    int count = 1; // equal parts of the section
};

// The class of one part in compression (Table 5.2, sheets 1 and 2).
int PartClass(const Part& p, double eps) {
    const double ratio = p.c / p.t;
    const double limits[3] = {p.internal ? 33.0 : 9.0, p.internal ? 38.0 : 10.0, p.internal ? 42.0 : 14.0};
    for (int k = 0; k < 3; ++k)
        if (ratio <= limits[k] * eps) return k + 1;
    return 4;
}

// The class of a section: that of its most slender part.
int PartsClass(const std::vector<Part>& parts, double eps) {
    int k = 1;
    for (const Part& p : parts)
        if (p.t > 0) k = std::max(k, PartClass(p, eps));
    return k;
}

// Angles (sheet 3): class 3 when h / t <= 15 eps and (b + h) / 2t <= 11.5 eps,
// otherwise class 4.
int AngleClass(double a, double b, double t, double eps) {
    const double h = std::max(a, b);
    return h / t <= 15 * eps && (a + b) / (2 * t) <= 11.5 * eps ? 3 : 4;
}

// Circular hollow sections (sheet 3): d / t against 50, 70 and 90 eps².
int TubeClass(double D, double t, double eps) {
    const double ratio = D / t, e2 = eps * eps;
    return ratio <= 50 * e2 ? 1 : ratio <= 70 * e2 ? 2 : ratio <= 90 * e2 ? 3 : 4;
}

struct Curves {
    C y, z;
    CurveRow row = CurveRow::Unread;
};

// Rolled I and H sections (Table 6.2). A flange thicker than 100 mm takes
// the heavy row (d, S460 c) whatever h/b: the table gives no lighter curve
// for it, and the heaviest H sections (HD 400 x 900 and up) have h/b just
// above 1.2.
Curves RolledI(double h, double b, double tf, bool s460) {
    if (tf > 100)
        return s460 ? Curves{C::c, C::c, CurveRow::RolledHeavy} : Curves{C::d, C::d, CurveRow::RolledHeavy};
    if (h / b > 1.2) {
        if (tf <= 40)
            return s460 ? Curves{C::a0, C::a0, CurveRow::RolledSlender}
                        : Curves{C::a, C::b, CurveRow::RolledSlender};
        return s460 ? Curves{C::a, C::a, CurveRow::RolledSlenderThick}
                    : Curves{C::b, C::c, CurveRow::RolledSlenderThick};
    }
    return s460 ? Curves{C::a, C::a, CurveRow::RolledStocky} : Curves{C::b, C::c, CurveRow::RolledStocky};
}

// Welded I sections.
Curves WeldedI(double tf) {
    return tf <= 40 ? Curves{C::b, C::c, CurveRow::WeldedI} : Curves{C::c, C::d, CurveRow::WeldedIThick};
}

// The root radius of a rolled I section with parallel flanges, from the
// area its four fillets add to the plates.
double RootRadius(double A, double h, double b, double tw, double tf) {
    const double plates = 2 * b * tf + (h - 2 * tf) * tw;
    const double r = std::sqrt(std::max(0.0, (A - plates) / (4 - std::numbers::pi)));
    return std::min(r, 2 * tf);
}

// The area a class 4 section loses to local buckling in uniform
// compression (EN 1993-1-5 4.4, ψ = 1): internal parts kσ = 4, ρ = (λp -
// 0.22)/λp² above λp = 0.673; outstands kσ = 0.43, ρ = (λp - 0.188)/λp²
// above 0.748; λp = (c/t) / (28.4 ε sqrt(kσ)).
double IneffectiveArea(const std::vector<Part>& parts, double eps) {
    double lost = 0;
    for (const Part& p : parts) {
        if (!(p.t > 0 && p.c > 0)) continue;
        const double lambda = p.c / p.t / (28.4 * eps * std::sqrt(p.internal ? 4.0 : 0.43));
        const double rho = p.internal ? (lambda > 0.673 ? (lambda - 0.22) / (lambda * lambda) : 1.0)
                                      : (lambda > 0.748 ? (lambda - 0.188) / (lambda * lambda) : 1.0);
        lost += p.count * (1 - std::min(rho, 1.0)) * p.c * p.t;
    }
    return lost;
}

struct Classified {
    double Thickness = 0; // mm, the thickest plate
    int Class = 1;
    std::vector<Part> Parts; // the plates in compression, for the class and the effective area
    Curves Curve{C::d, C::d};
    bool Angle = false;
    double a = 0, b = 0, t = 0; // an angle's legs and thickness
    bool Tube = false;
};

// A catalogue profile of family k; dimensions in mm, A in mm².
bool Profile(const SectionDefinition& d, double A, const SteelGrade& s, double eps, Classified& out) {
    auto dim = [&](const char* symbol) { return d.Dimension(QString::fromLatin1(symbol)).value_or(0.0); };
    const int k = d.Family;
    if (k == 0 || k == 1) { // angles: curve b
        out.a = k == 0 ? dim("a") : dim("b");
        out.b = dim("a");
        out.t = dim("g");
        if (!(out.t > 0)) return false;
        out.Thickness = out.t;
        out.Angle = true;
        out.Class = AngleClass(out.a, out.b, out.t, eps);
        // An angle's leg is an outstand of its full length h (Table 5.2
        // sheet 3; EN 1993-1-5 4.4 takes b = h for angles), not the leg less
        // the other's thickness.
        out.Parts = {{out.a, out.t, false}, {out.b, out.t, false}};
        out.Curve = {C::b, C::b, CurveRow::Angle};
        return true;
    }
    if (k == 11) { // tubes
        const double D = dim("D"), t = dim("g");
        if (!(t > 0)) return false;
        out.Thickness = t;
        out.Tube = true;
        out.Class = TubeClass(D, t, eps);
        // The catalogue's sizes (219,0, 406,0) are not those of EN 10210's
        // hot-finished tubes, and nothing tells how a tube was made: the
        // cold-formed row, curve c, is on the safe side for either.
        out.Curve = {C::c, C::c, CurveRow::Tube};
        return true;
    }
    const double h = dim("h"), b = dim("s"), tf = dim("t"), tw = dim("g");
    if (!(h > 0 && b > 0 && tf > 0 && tw > 0)) return false;
    out.Thickness = std::max(tf, tw);
    if (k >= 6) { // IPN, IPE, HE and HL, HD, HP: rolled I and H sections
        const double r = RootRadius(A, h, b, tw, tf);
        out.Parts = {{h - 2 * tf - 2 * r, tw, true}, {(b - tw - 2 * r) / 2, tf, false, 4}};
        out.Curve = RolledI(h, b, tf, s.S460);
        return true;
    }
    // Channels, tees and Z sections: curve c (Table 6.2 has no row for Z
    // sections; they are taken as channels).
    out.Curve = {C::c, C::c, CurveRow::ChannelTee};
    if (k == 4)
        out.Parts = {{(b - tw) / 2, tf, false, 2}, {h - tf, tw, false}};
    else
        out.Parts = {{h - 2 * tf, tw, true}, {b - tw, tf, false, 2}};
    return true;
}

// One of the window's shapes, dimensions in mm.
bool Shape(const SectionDefinition& d, double toMm, double eps, Classified& out) {
    std::vector<double> v;
    for (double x : d.Values)
        v.push_back(x * toMm);
    switch (d.Shape) {
    case SectionShape::Rectangle:
    case SectionShape::Circle: // solid sections: their smaller side or diameter
        if (v.empty()) return false;
        out.Thickness = d.Shape == SectionShape::Rectangle && v.size() > 1 ? std::min(v[0], v[1]) : v[0];
        out.Curve = {C::c, C::c, CurveRow::Solid};
        return true;
    case SectionShape::Box: { // b, h, t1, t2, tw: a welded box
        if (v.size() < 5) return false;
        out.Thickness = std::max({v[2], v[3], v[4]});
        out.Parts = {{v[0] - 2 * v[4], v[2], true},
                     {v[0] - 2 * v[4], v[3], true},
                     {v[1] - v[2] - v[3], v[4], true, 2}};
        out.Curve = {C::b, C::b, CurveRow::Box};
        return true;
    }
    case SectionShape::TShape: { // b1, h, t1, t2, tw, b2: welded tee or I
        if (v.size() < 6) return false;
        const double b1 = v[0], h = v[1], t1 = v[2], t2 = v[3], tw = v[4], b2 = v[5];
        out.Thickness = std::max({t1, t2, tw});
        if (b2 > tw && t2 > 0) {
            out.Parts = {
                {(b1 - tw) / 2, t1, false, 2}, {(b2 - tw) / 2, t2, false, 2}, {h - t1 - t2, tw, true}};
            out.Curve = WeldedI(std::max(t1, t2));
        } else {
            out.Parts = {{(b1 - tw) / 2, t1, false, 2}, {h - t1, tw, false}};
            out.Curve = {C::c, C::c, CurveRow::ChannelTee};
        }
        return true;
    }
    case SectionShape::Pipe: { // D, d: the way it was made is not known, so cold-formed
        if (v.size() < 2 || !(v[0] > v[1])) return false;
        out.Thickness = (v[0] - v[1]) / 2;
        out.Tube = true;
        out.Class = TubeClass(v[0], (v[0] - v[1]) / 2, eps);
        out.Curve = {C::c, C::c, CurveRow::Tube};
        return true;
    }
    case SectionShape::Profile:
        break;
    }
    return false;
}

} // namespace

std::optional<ThicknessStrength> StrengthAtThickness(int grade, double t) {
    // EN 1993-1-1 Table 3.1 as corrected by AC:2009 (S355: fu 490 up to
    // 40 mm): t <= 40 and 40 < t <= 80 mm.
    struct Grade {
        int name;
        double fy[2], fu[2];
        // EN 10025-2 above 80 mm: 80-100, 100-150,
        // 150-200, 200-250 mm; fu for 80-100, 100-150 and above.
        double fyThick[4], fuThick[3];
        double limit; // mm
    };
    static constexpr Grade grades[] = {
        {235, {235, 215}, {360, 360}, {215, 195, 185, 175}, {360, 350, 340}, 250},
        {275, {275, 255}, {430, 410}, {235, 225, 215, 205}, {410, 400, 380}, 250},
        {355, {355, 335}, {490, 470}, {315, 295, 285, 275}, {470, 450, 450}, 250},
        // S460 has no EN 10025-2 steps: Table 3.1 only.
        {460, {440, 410}, {550, 550}, {0, 0, 0, 0}, {0, 0, 0}, 80},
    };
    for (const Grade& g : grades) {
        if (g.name != grade) continue;
        if (!(t > 0) || t > g.limit) return std::nullopt;
        if (t <= 80) return ThicknessStrength{g.fy[t > 40], g.fu[t > 40], false};
        const int step = t <= 100 ? 0 : t <= 150 ? 1 : t <= 200 ? 2 : 3;
        return ThicknessStrength{g.fyThick[step], g.fuThick[std::min(step, 2)], true};
    }
    return std::nullopt;
}

QString BucklingCurveNote(const SectionDesignDefaults& d, const SteelGrade& steel, int grade, double fy40,
                          double fu40, int language) {
    const bool en = language == 1;
    // The row of Table 6.2, in the page's letters.
    struct RowText {
        const char *Pl, *En;
    };
    static const RowText rows[] = {
        {"przekroj nieopisany: najbezpieczniejsza krzywa d", "section not described: the safest curve, d"},
        {"dwuteownik walcowany, h/b > 1,2, tf <= 40 mm", "rolled I, h/b > 1.2, tf <= 40 mm"},
        {"dwuteownik walcowany, h/b > 1,2, 40 < tf <= 100 mm", "rolled I, h/b > 1.2, 40 < tf <= 100 mm"},
        {"dwuteownik walcowany, h/b <= 1,2, tf <= 100 mm", "rolled I, h/b <= 1.2, tf <= 100 mm"},
        {"dwuteownik walcowany, tf > 100 mm", "rolled I, tf > 100 mm"},
        {"dwuteownik spawany, tf <= 40 mm", "welded I, tf <= 40 mm"},
        {"dwuteownik spawany, tf > 40 mm", "welded I, tf > 40 mm"},
        {"ceownik, teownik lub zetownik", "channel, tee or Z section"},
        {"katownik", "angle"},
        {"rura: sposob wykonania nieznany, przyjeto rure formowana na zimno (bezpieczniej niz "
         "goraco wykonczona)",
         "tube: how it was made is not known, taken as cold-formed (on the safe side of "
         "hot-finished)"},
        {"skrzynka spawana", "welded box"},
        {"przekroj pelny", "solid section"},
    };
    const RowText& row = rows[std::clamp(int(d.Row), 0, int(std::size(rows)) - 1)];
    const bool one = d.CurveY == d.CurveZ;
    const QString curves =
        one ? (en ? QStringLiteral("Buckling curve %1") : QStringLiteral("Krzywa wyboczeniowa %1"))
                  .arg(CurveName(d.CurveY))
            : (en ? QStringLiteral("Buckling curves: y - %1, z - %2")
                  : QStringLiteral("Krzywe wyboczeniowe: y - %1, z - %2"))
                  .arg(CurveName(d.CurveY), CurveName(d.CurveZ));
    QString text = (en ? QStringLiteral("%1 (EN 1993-1-1 Table 6.2: %2). ")
                       : QStringLiteral("%1 (EN 1993-1-1 tab. 6.2: %2). "))
                       .arg(curves, QString::fromUtf8(en ? row.En : row.Pl));
    // Only rolled I sections have curves of their own for S460; a steel
    // named S460 is told about whatever its section.
    const bool rolled = d.Row == CurveRow::RolledSlender || d.Row == CurveRow::RolledSlenderThick ||
                        d.Row == CurveRow::RolledStocky || d.Row == CurveRow::RolledHeavy;
    if (!rolled && grade < 460) return text;
    const QString column = steel.S460 ? QStringLiteral("S460") : QStringLiteral("S235-S420");
    const QString fy = num::FormatGeneralComma(fy40, 4), fu = num::FormatGeneralComma(fu40, 4);
    if (!steel.S460 && grade >= 460)
        text +=
            en ? QStringLiteral("Column %1: the steel named S%2 has fy = %3, fu = %4 MPa, the strengths of "
                                "S450 (EN 10025-2), not those of S460.")
                     .arg(column)
                     .arg(grade)
                     .arg(fy, fu)
               : QStringLiteral("Kolumna %1: stal nazwana S%2 ma fy = %3, fu = %4 MPa, wytrzymalosci S450 "
                                "(EN 10025-2), nie S460.")
                     .arg(column)
                     .arg(grade)
                     .arg(fy, fu);
    else
        text += (en ? QStringLiteral("Column %1: fy = %2 MPa up to 40 mm.")
                    : QStringLiteral("Kolumna %1: fy = %2 MPa do 40 mm."))
                    .arg(column, fy);
    return text;
}

double ImperfectionFactor(BucklingCurve c) {
    constexpr double alpha[5] = {0.13, 0.21, 0.34, 0.49, 0.76};
    return alpha[int(c)];
}

QString CurveName(BucklingCurve c) {
    constexpr const char* names[5] = {"a0", "a", "b", "c", "d"};
    return QString::fromLatin1(names[int(c)]);
}

double AngleMinorFraction(double a, double b, double t) {
    // Leg a along y from the corner, leg b along x; two rectangles.
    struct R {
        double x0, y0, x1, y1;
    };
    const R rects[2] = {{0, 0, t, a}, {t, 0, b, t}};
    double A = 0, sx = 0, sy = 0;
    for (const R& r : rects) {
        const double ar = (r.x1 - r.x0) * (r.y1 - r.y0);
        A += ar;
        sx += ar * (r.x0 + r.x1) / 2;
        sy += ar * (r.y0 + r.y1) / 2;
    }
    const double xc = sx / A, yc = sy / A;
    double Ix = 0, Iy = 0, Ixy = 0;
    for (const R& r : rects) {
        const double w = r.x1 - r.x0, h = r.y1 - r.y0, ar = w * h;
        const double dx = (r.x0 + r.x1) / 2 - xc, dy = (r.y0 + r.y1) / 2 - yc;
        Ix += w * h * h * h / 12 + ar * dy * dy;
        Iy += h * w * w * w / 12 + ar * dx * dx;
        Ixy += ar * dx * dy;
    }
    const double mean = (Ix + Iy) / 2, radius = std::hypot((Ix - Iy) / 2, Ixy);
    return (mean - radius) / (Ix + Iy);
}

std::optional<double> MinorPrincipalInertia(double iy, double iz, double tanAlpha) {
    // Turned by α, Iu = (Iy - Iz tan²α) / (1 - tan²α) and Iv = (Iz - Iy
    // tan²α) / (1 - tan²α); the smaller is the minor one.
    const double t2 = tanAlpha * tanAlpha;
    if (!std::isfinite(t2) || std::fabs(1 - t2) < 1e-9) return std::nullopt;
    const double v = std::min(iy - iz * t2, iz - iy * t2) / (1 - t2);
    if (!(v > 0)) return std::nullopt;
    return v;
}

SectionDesignDefaults DesignDefaults(const RegisterEntry& section, int lengthUnit, const SteelGrade& steel,
                                     const SteelProfileCatalogue* profiles) {
    SectionDesignDefaults out;
    out.Aeff = num::ParseComma(section.Cells[1]).value_or(0.0);
    out.Jy = num::ParseComma(section.Cells[5]).value_or(0.0);
    out.Jz = num::ParseComma(section.Cells[6]).value_or(0.0);
    const auto mm = MillimetreFactor(lengthUnit); // mm to model length
    const auto definition = ReadSectionDefinition(section.Cells[9]);
    if (!mm || !definition || !(steel.fy > 0)) return out;
    const double toMm = 1 / *mm;
    const double A = num::ParseComma(section.Cells[1]).value_or(0.0) * toMm * toMm;
    const double eps = std::sqrt(235 / steel.fy);
    Classified c;
    const bool known = definition->Shape == SectionShape::Profile ? Profile(*definition, A, steel, eps, c)
                                                                  : Shape(*definition, toMm, eps, c);
    if (!known) return out;
    if (!c.Parts.empty() && !c.Angle) c.Class = PartsClass(c.Parts, eps);
    out.Known = true;
    out.Thickness = c.Thickness;
    out.Tube = c.Tube;
    out.Class = c.Class;
    if (c.Class == 4 && !c.Parts.empty())
        out.Aeff = std::max(0.0, A - IneffectiveArea(c.Parts, eps)) / (toMm * toMm);
    out.CurveY = c.Curve.y;
    out.CurveZ = c.Curve.z;
    out.Row = c.Curve.row;
    out.Alpha = std::max(ImperfectionFactor(c.Curve.y), ImperfectionFactor(c.Curve.z));
    out.Angle = c.Angle;
    if (c.Angle) {
        // The catalogue's own Iy, Iz and tan α where it has them (unequal
        // angles); the outline without radii is up to 1,2 % off.
        const SteelProfile* row = profiles && definition->Shape == SectionShape::Profile
                                      ? profiles->Find(definition->Family, definition->Item)
                                      : nullptr;
        const auto minor = row && c.a != c.b ? MinorPrincipalInertia(out.Jy, out.Jz, row->tga) : std::nullopt;
        out.Jz = minor ? *minor : (out.Jy + out.Jz) * AngleMinorFraction(c.a, c.b, c.t);
    }
    return out;
}

} // namespace kelta
