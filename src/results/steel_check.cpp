#include "results/steel_check.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "analysis/binary_results.h"
#include "core/element_types.h"
#include "core/geometry_vectors.h"
#include "core/model_store.h"
#include "core/numbers.h"
#include "core/unit_names.h"
#include "register/material_catalogue.h"
#include "register/units.h"
#include "results/bar_sign.h"

namespace kelta {

namespace {

constexpr int Compression = 1, Tension = 2;
constexpr uint8_t MaterialGroup = 1, IsotropicMaterial = 1, SectionGroup = 2, CrossSection = 2;

// The first entry of a group and kind attached to the object.
int AttachedEntry(const ModelStore& store, const ModelObject& o, uint8_t group, uint8_t kind) {
    for (int n = 1; n <= RegisterSize; ++n) {
        const RegisterEntry& r = store.Register.Entry(n);
        if (r.Group == group && r.Kind == kind && o.Registers.Contains(n - 1)) return n;
    }
    return 0;
}

QString Fixed(double v, int precision) {
    return num::FormatFixedComma(v, std::clamp(precision, 0, 15), 7);
}

// A force or a length on the page: the number precision's decimals, but at
// least the four significant digits a small value needs (400 kN in GN is
// "0,0004000", not "0,000"), and no more than the seven a float holds (a
// 5000 mm bar at precision 8 is "5000,000", not a row of zeros cut by its
// box).
QString ReportNumber(double v, int precision) {
    int decimals = std::clamp(precision, 0, 15);
    if (!std::isfinite(v) || v == 0) return Fixed(v, decimals);
    const int e = int(std::floor(std::log10(std::fabs(v))));
    decimals = std::max(decimals, 3 - e);
    decimals = std::min(decimals, std::max(0, 6 - e));
    return num::FormatFixedComma(v, std::clamp(decimals, 0, 15), 7);
}

// A value field: the text shown and the unrounded value behind it.
void SetValue(ReportPage& page, const char* field, double value, const QString& shown) {
    page.SetText(field, shown);
    page.Exact[QString::fromLatin1(field)] = value;
}

// A value field showing a register cell: the cell's own text, and its
// number when it holds one (a cell that does not parse is refused by the
// check as the user would have typed it).
void SetCell(ReportPage& page, const char* field, const QString& cell) {
    page.SetText(field, cell);
    const auto v = num::ParseComma(cell);
    if (v && std::isfinite(*v))
        page.Exact[QString::fromLatin1(field)] = *v;
    else
        page.Exact.remove(QString::fromLatin1(field));
}

// The page's field of each editor row: compression rows 1..16, tension 1..9.
const char* const CompressionRowFields[16] = {"PRLabel39", "PRLabel17", "PRLabel22", "PRLabel16",
                                              "PRLabel15", "PRLabel25", "PRLabel41", "PRLabel29",
                                              "PRLabel52", "PRLabel47", "PRLabel44", "PRLabel32",
                                              "PRLabel34", "PRLabel36", "PRLabel49", "PRLabel55"};
const char* const CompressionRowKeys[15] = {"PRLabel38", "PRLabel8",  "PRLabel13", "PRLabel23", "PRLabel9",
                                            "PRLabel26", "PRLabel42", "PRLabel30", "PRLabel53", "PRLabel48",
                                            "PRLabel45", "PRLabel33", "PRLabel35", "PRLabel37", "PRLabel50"};
const char* const TensionRowFields[9] = {"PRLabel39", "PRLabel17", "PRLabel22", "PRLabel16", "PRLabel15",
                                         "PRLabel25", "PRLabel32", "PRLabel34", "PRLabel36"};
const char* const TensionRowKeys[9] = {"PRLabel38", "PRLabel8", "PRLabel13", "PRLabel23", "PRLabel9",
                                       "PRLabel26", "PRLabel33", "PRLabel35", "PRLabel37"};

const char* const Passing = "Warunek nosnosci jest spelniony";
const char* const Failing = "Przekroczono warunek nosnosci";

// χ of flexural buckling (EN 1993-1-1 6.3.1.2) at the slenderness of a
// member of buckling length Lw and second moment J; λ in single precision.
double BucklingFactor(double Lw, double E, double J, double A, double fy, double alpha) {
    const double Ncr = std::pow(std::numbers::pi / Lw, 2) * E * J;
    const float lambda = float(std::sqrt(A * fy / Ncr));
    const double Phi = 0.5 * (1 + alpha * (lambda - 0.2) + double(lambda) * lambda);
    const double chi = 1 / (Phi + std::sqrt(Phi * Phi - double(lambda) * lambda));
    return chi > 1 || std::isnan(chi) ? 1.0 : chi;
}

// The force the check takes: the larger of the two ends' true forces in the
// sense of the page's kind (compression or tension), unrounded; not a number
// when either end is not.
double DesignForce(const ReportPage& page) {
    const double sense = page.Tag == Compression ? -1.0 : 1.0;
    const double n1 = sense * page.N1, n2 = sense * page.N2;
    if (std::isnan(n1) || std::isnan(n2)) return std::nan("");
    return std::max({n1, n2, 0.0});
}

} // namespace

int SteelCheckKindOf(float trueNx) {
    return trueNx > 0 ? Tension : Compression;
}

bool SteelCheckType(int type) {
    return type == 1 || type == 18 || type == 19 || type == 21;
}

QString SteelMemberRefusalText(SteelMemberRefusal r, int language) {
    const bool en = language == 1;
    switch (r) {
    case SteelMemberRefusal::GeneralUnits:
        return en ? QStringLiteral("The member check needs the units N, kN, MN or GN and mm, cm or m.")
                  : QStringLiteral("Sprawdzenie pręta wymaga jednostek N, kN, MN lub GN i mm, cm lub m.");
    case SteelMemberRefusal::NoSteelClass:
        return en ? QStringLiteral("The material names no steel class of the catalogue.")
                  : QStringLiteral("Materiał nie wskazuje klasy stali z katalogu.");
    case SteelMemberRefusal::Class4Tube:
        return en ? QStringLiteral(
                        "The tube's section is of class 4: the member check of EN 1993-1-1 does not cover "
                        "it (its local buckling is checked to EN 1993-1-6).")
                  : QStringLiteral(
                        "Przekrój rury jest klasy 4: sprawdzenie pręta wg EN 1993-1-1 go nie obejmuje "
                        "(jej miejscową stateczność sprawdza się wg EN 1993-1-6).");
    case SteelMemberRefusal::TooThick:
        return en ? QStringLiteral(
                        "The section's thickest plate is beyond the thicknesses for which the steel grade's "
                        "yield strength is given (EN 1993-1-1 Table 3.1, EN 10025-2).")
                  : QStringLiteral(
                        "Najgrubsza ścianka przekroju przekracza grubości, dla których podano granicę "
                        "plastyczności gatunku stali (EN 1993-1-1 tabl. 3.1, EN 10025-2).");
    case SteelMemberRefusal::NoResults:
        return en ? QStringLiteral("The bar's results cannot be read from the results file.")
                  : QStringLiteral("Nie można odczytać wyników pręta ze zbioru wyników.");
    default:
        return {};
    }
}

SteelMemberRefusal GatherSteelMember(const ModelStore& store, ResultsFile& file,
                                     const MaterialCatalogue& catalogue, int e, int scheme, SteelMember& out,
                                     const SteelProfileCatalogue* profiles) {
    if (e < 1 || e > store.Counters.NE || !store.HasMeshRecord(e)) return SteelMemberRefusal::NotChecked;
    const MeshRecord& r = store.Mesh(e);
    if (!SteelCheckType(r.Type)) return SteelMemberRefusal::NotChecked;
    const int object = r.SourceObject;
    if (object < 1 || object > store.Header.N || !store.HasObjectRecord(object)) return SteelMemberRefusal::NotChecked;
    const ModelObject& o = std::as_const(store).Obj(object);
    const int material = AttachedEntry(store, o, MaterialGroup, IsotropicMaterial);
    if (!material || ElementType(r.Type).Family != 2) return SteelMemberRefusal::NotChecked;
    const int section = AttachedEntry(store, o, SectionGroup, CrossSection);
    if (!section) return SteelMemberRefusal::NotChecked;
    const auto factors = MaterialFactors(store.Units.ForceUnit, store.Units.LengthUnit, store.Units.TimeUnit);
    if (!factors) return SteelMemberRefusal::GeneralUnits;
    const auto steel = catalogue.SteelByCode(store.Register.Entry(material).Cells[9]);
    if (!steel || !steel->Re || !steel->Rm) return SteelMemberRefusal::NoSteelClass;
    const int n1 = r.Nodes[0], n2 = r.Nodes[1];
    if (!store.HasMeshRecord(n1) || !store.HasMeshRecord(n2)) return SteelMemberRefusal::NotChecked;
    std::vector<ElementResultRecord> record;
    if (!file.ReadElementRecords(scheme, e, 1, record)) return SteelMemberRefusal::NoResults;

    out = SteelMember();
    out.Element = e;
    out.Node1 = n1;
    out.Node2 = n2;
    out.N1 = record[0].Stress(1, 1);
    out.N2 = record[0].Stress(2, 1);
    out.Kind = SteelCheckKindOf(BarTrueValue(out.N1, 1));
    out.L = OdlRec(store.Mesh(n1).Coordinates, store.Mesh(n2).Coordinates);
    out.MaterialEntry = material;
    out.SectionEntry = section;
    out.Profiles = profiles;
    const double stress = factors->fF / (factors->fL * factors->fL);
    out.fy = *steel->Re * stress;
    out.fu = *steel->Rm * stress;
    out.Grade.fy = *steel->Re;
    // Table 6.2's column of S460 belongs to S460's strengths (460 MPa up to
    // 40 mm); the catalogue's "S460" carries S450's (440, 550), whose
    // curves are those of S235 to S420, the safe side whichever was meant.
    const int grade = steel->Section == 8 ? steel->ListText.mid(1, 3).toInt() : 0;
    out.GradeNumber = grade;
    out.Fy40 = *steel->Re;
    out.Fu40 = *steel->Rm;
    if (const auto s40 = grade ? StrengthAtThickness(grade, 40) : std::nullopt) {
        out.Fy40 = s40->fy;
        out.Fu40 = s40->fu;
    }
    out.Grade.S460 = out.Fy40 >= 460;

    // The strengths of the section's thickest plate: a grade of EN 10025
    // takes the step of that thickness, whichever row the material names.
    const RegisterEntry& sectionEntry = store.Register.Entry(section);
    const SectionDesignDefaults d = DesignDefaults(sectionEntry, store.Units.LengthUnit, out.Grade, profiles);
    out.Thickness = d.Thickness;
    if (grade && d.Thickness > 0) {
        const auto s = StrengthAtThickness(grade, d.Thickness);
        if (!s) return SteelMemberRefusal::TooThick;
        out.fy = s->fy * stress;
        out.fu = s->fu * stress;
        out.Grade.fy = s->fy;
        if (!s->ProductStandard) {
            // The catalogue's row of the step (t <= 40 or 40 < t <= 80 mm).
            const auto row = catalogue.Class(8, steel->Item / 2 * 2 + (d.Thickness > 40 ? 1 : 0));
            out.SteelText = row ? row->ListText.simplified() : QString();
        } else {
            out.SteelText = QStringLiteral("S%1 t = %2 mm EN 10025-2")
                                .arg(grade)
                                .arg(num::FormatGeneralComma(d.Thickness, 4));
        }
    }
    // A class 4 tube is refused, not computed with its gross area.
    if (d.Tube && DesignDefaults(sectionEntry, store.Units.LengthUnit, out.Grade).Class == 4)
        return SteelMemberRefusal::Class4Tube;
    return SteelMemberRefusal::None;
}

void ClearReportVerdict(ReportPage& page) {
    page.Checked = false;
    page.VerdictRed = false;
    page.SetText("PRLabel3", QString());
    page.SetText("PRLabel31", QString());
}

void FillReportPage(ReportPage& page, const ModelStore& store, const SteelMember& m, int precision) {
    const bool compression = m.Kind == Compression;
    page.Tag = m.Kind;
    page.Language = store.Language == 1 ? 1 : 0;
    page.TensionNote = page.CompressionNote = false;
    // No verdict of an earlier bar stays on the page: the check of this one
    // writes its own, and a refused check leaves none.
    page.Exact.clear();
    ClearReportVerdict(page);
    page.SetText(
        "PRLabel1",
        QString::fromLatin1(compression ? "Pret sciskany osiowo nr " : "Pret rozciagany osiowo nr ") +
            QString::number(m.Element) + QStringLiteral(". Wezly  ") + QString::number(m.Node1) +
            QStringLiteral("  -  ") + QString::number(m.Node2));
    // End 2 is stored with the opposite sign of its true value.
    page.N1 = BarTrueValue(m.N1, 1);
    page.N2 = BarTrueValue(m.N2, 2);
    page.SetText("PRLabel5", ReportNumber(page.N1, precision));
    page.SetText("PRLabel4", ReportNumber(page.N2, precision));
    // The length as the model holds it; the page shows it rounded.
    const QString length = ReportNumber(m.L, precision);
    SetValue(page, "PRLabel6", m.L, length);
    SetValue(page, "PRLabel29", m.L, length);
    if (compression) SetValue(page, "PRLabel52", m.L, length);

    const QString force = UnitName(ForceUnitNames, store.Units.ForceUnit);
    const QString lengthUnit = UnitName(LengthUnitNames, store.Units.LengthUnit);
    DerivedUnitLabels units;
    UpdateDerivedLabels(units, store.Units.ForceUnit, store.Units.LengthUnit, store.Units.TimeUnit);
    for (const char* f : {"PRLabel10", "PRLabel11"})
        page.SetText(f, force);
    page.SetText("PRLabel12", lengthUnit);
    for (const char* f : {"PRLabel20", "PRLabel19", "PRLabel21"})
        page.SetText(f, units.Stress);
    for (const char* f : {"PRLabel24", "PRLabel18"})
        page.SetText(f, units.Area);
    if (compression) {
        page.SetText("PRLabel56", lengthUnit);
        page.SetText("PRLabel28", lengthUnit + QStringLiteral(" w plaszczyznie"));
        page.SetText("PRLabel51", lengthUnit + QStringLiteral(" z plaszczyzny"));
        page.SetText("PRLabel40", units.Area);
        page.SetText("PRLabel43", units.Inertia + QStringLiteral(" z plaszczyzny"));
        page.SetText("PRLabel46", units.Inertia + QStringLiteral(" w plaszczyznie"));
    } else {
        page.SetText("PRLabel28", lengthUnit);
    }

    const RegisterEntry& material = store.Register.Entry(m.MaterialEntry);
    const RegisterEntry& section = store.Register.Entry(m.SectionEntry);
    page.SetText("PRLabel58", section.Cells[0]);
    // The steel and the thickness step its strengths were taken from.
    page.SetText("PRLabel14", m.SteelText.isEmpty() ? material.Cells[7] : m.SteelText);
    SetCell(page, "PRLabel17", material.Cells[1]);
    SetCell(page, "PRLabel15", section.Cells[1]);
    SetCell(page, "PRLabel25", section.Cells[1]);
    const SectionDesignDefaults d = DesignDefaults(section, store.Units.LengthUnit, m.Grade, m.Profiles);
    page.SetText("PRLabel39", QString::number(d.Class));
    if (compression) {
        SetCell(page, "PRLabel47", section.Cells[5]);
        // An angle buckles about its minor principal axis.
        if (d.Angle)
            SetValue(page, "PRLabel44", d.Jz, num::Format4(d.Jz));
        else
            SetCell(page, "PRLabel44", section.Cells[6]);
        if (d.Class == 4)
            SetValue(page, "PRLabel41", d.Aeff, num::Format4(d.Aeff));
        else
            SetCell(page, "PRLabel41", section.Cells[1]);
        SetValue(page, "PRLabel49", d.Alpha, num::FormatGeneralComma(d.Alpha, 15));
    }
    // Which curves were taken and why, beside the buckling data.
    for (int language : {0, 1})
        page.CurveNote[size_t(language)] =
            compression ? BucklingCurveNote(d, m.Grade, m.GradeNumber, m.Fy40, m.Fu40, language) : QString();
    SetValue(page, "PRLabel22", m.fy, num::FormatGeneralComma(m.fy, 15));
    SetValue(page, "PRLabel16", m.fu, num::FormatGeneralComma(m.fu, 15));
    // The note of the kind, and the buckling data for compression only
    // (panel b moved off the page for tension).
    page.CompressionNote = compression;
    page.TensionNote = !compression;
    page.PanelLeft = compression ? ReportPanelLeft : -ReportPanelWidth - ReportMargin;
}

std::vector<EditorRow> EditorRows(const ReportPage& page) {
    std::vector<EditorRow> rows;
    if (page.Tag == Compression) {
        for (int i = 0; i < 15; ++i)
            rows.push_back({ShownReportText(page, CompressionRowKeys[i]), page.Text(CompressionRowFields[i])});
        rows.push_back({QStringLiteral("e->"), page.Text("PRLabel55")});
    } else if (page.Tag == Tension) {
        for (int i = 0; i < 9; ++i)
            rows.push_back({ShownReportText(page, TensionRowKeys[i]), page.Text(TensionRowFields[i])});
    }
    return rows;
}

SteelCheckResult Button1_1Click(ReportPage& page, const QStringList& values, int precision) {
    SteelCheckResult r;
    const bool compression = page.Tag == Compression;
    if (!compression && page.Tag != Tension) return r;
    // Every row the page prints must be a number; the class an integer.
    const int rows = compression ? 15 : 9;
    const char* const* fields = compression ? CompressionRowFields : TensionRowFields;
    std::vector<double> v(size_t(rows + 1), 0.0);
    for (int row = 1; row <= rows; ++row) {
        const QString text = values.value(row - 1);
        // A row the user left as shown is the unrounded value behind it;
        // only a typed text is read.
        const QString field = QString::fromLatin1(fields[row - 1]);
        if (row > 1 && page.Exact.contains(field) && text == page.Texts.value(field)) {
            v[size_t(row)] = page.Exact.value(field);
            continue;
        }
        if (row == 1) {
            const auto c = num::ParseInt(text);
            if (!c) {
                r.RefusedRow = 1;
                return r;
            }
            v[1] = double(*c);
            continue;
        }
        const auto x = num::ParseComma(text);
        if (!x || !std::isfinite(*x)) {
            r.RefusedRow = row;
            return r;
        }
        v[size_t(row)] = *x;
    }
    // Divisors must be positive.
    const bool classic = v[1] == 1 || v[1] == 2 || v[1] == 3;
    std::vector<int> divisors;
    if (compression)
        divisors = {2, 3, classic ? 5 : 7, 8, 9, 10, 11, 13}; // E, fy, A or Aeff, Lwy, Lwz, Jy, Jz, γM1
    else
        divisors = {3, 4, 5, 6, 7, 9}; // fy, fu, A, Anet, γM0, γM2
    for (int row : divisors)
        if (!(v[size_t(row)] > 0)) {
            r.RefusedRow = row;
            return r;
        }

    // The values used go back onto the page, a typed one with its value.
    for (int row = 1; row <= rows; ++row) {
        const QString field = QString::fromLatin1(fields[row - 1]);
        if (values.value(row - 1) != page.Texts.value(field)) {
            page.Texts[field] = values.value(row - 1);
            if (row > 1)
                page.Exact[field] = v[size_t(row)];
            else
                page.Exact.remove(field);
        }
    }
    const double N = DesignForce(page);
    if (compression) {
        // Gross section for classes 1 to 3, effective section for class 4
        // (EN 1993-1-1 6.3.1.1(3)); holes do not lower buckling resistance.
        const double E = v[2], fy = v[3], A = classic ? v[5] : v[7], gammaM1 = v[13], alpha = v[15];
        const double chiY = BucklingFactor(v[8], E, v[10], A, fy, alpha);
        const double chiZ = BucklingFactor(v[9], E, v[11], A, fy, alpha);
        r.n = std::max(N / (chiY * A * fy / gammaM1), N / (chiZ * A * fy / gammaM1));
    } else {
        // The smaller of the gross and the net section's resistance
        // (EN 1993-1-1 6.2.3(2)).
        const double fy = v[3], fu = v[4], A = v[5], Anet = v[6], gammaM0 = v[7], gammaM2 = v[9];
        const double gross = A * fy / gammaM0, net = 0.9 * Anet * fu / gammaM2;
        r.NetSection = net < gross;
        r.n = N / std::min(gross, net);
    }
    r.Done = true;
    page.Checked = true;
    r.Passed = r.n <= 1;
    const QString suffix = r.NetSection ? QStringLiteral(" Anet") : QString();
    page.SetText("PRLabel3", QString::fromLatin1(r.Passed ? Passing : Failing) + suffix);
    page.VerdictRed = !r.Passed;
    page.SetText("PRLabel31", QStringLiteral("n = ") + Fixed(100 * r.n, precision) + QStringLiteral(" %"));
    return r;
}

ViewAnnotation SteelCheckAnnotation(const ModelStore& store, const ReportPage& page, const SteelCheckResult& r,
                                    int element, const SteelLabelPlace& place) {
    ViewAnnotation a;
    a.Text = (page.Text("PRLabel31") + QStringLiteral(" (pr.EC3-'N')(s.") + QString::number(place.Scheme) +
              QStringLiteral(")"))
                 .left(80);
    a.Item1 = place.AnchorItem;
    a.Item2 = -element;
    a.ModelView = store.Settings.ModelView;
    a.Kind = 5;
    a.LabelX = place.X + 10;
    a.LabelY = place.Y + 10;
    const DrawingColours& colours = store.Appearance.Colours;
    a.Colour = RgbToPlatform(colours[r.Passed ? ColourSlot::Supports : ColourSlot::Loads]);
    // The label font of the model window.
    const FontSetting& font = store.Appearance.Fonts[2];
    a.FontStyle = uint8_t(font.StyleFlags & 0x0F);
    a.FontHeight = -int32_t(std::lround(font.Size * 96.0 / 72.0));
    a.FontCharset = 1;
    return a;
}

bool RemoveAnnotation(ModelStore& store, const ViewAnnotation& made) {
    auto same = [&](const ViewAnnotation& a) {
        return a.Item1 == made.Item1 && a.Item2 == made.Item2 && a.LabelX == made.LabelX && a.LabelY == made.LabelY &&
               a.Kind == made.Kind && a.Text == made.Text && a.Colour == made.Colour && a.ModelView == made.ModelView &&
               a.FontStyle == made.FontStyle && a.FontHeight == made.FontHeight;
    };
    const auto it = std::find_if(store.Annotations.begin(), store.Annotations.end(), same);
    if (it == store.Annotations.end()) return false;
    store.Annotations.erase(it);
    return true;
}

QString ReportNotCheckedText(int language) {
    return language == 1
               ? QStringLiteral("The check of this bar was refused: the page has no verdict to print.\n"
                                "Correct the value in the editor and accept it.")
               : QStringLiteral("Sprawdzenie tego pręta zostało odrzucone: strona nie ma wyniku do "
                                "wydruku.\nPopraw wartość w edytorze i zaakceptuj ją.");
}

QString ReportWrittenText(const QString& path, int language) {
    const QString shown = QDir::toNativeSeparators(path);
    return language == 1 ? QStringLiteral("The report was written to the file\n%1").arg(shown)
                         : QStringLiteral("Raport zapisano w pliku\n%1").arg(shown);
}

QString NextReportName(const QString& folder, int& counter) {
    QString path;
    do {
        ++counter;
        path = folder + QStringLiteral("Page") + QString::number(counter) + QStringLiteral(".pdf");
    } while (QFileInfo::exists(path));
    return path;
}

} // namespace kelta
