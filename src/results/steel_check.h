#pragma once
// The steel member check of an axially loaded bar (EN 1993-1-1): the bar's
// axial forces in the scheme on the spin, its length, steel class and
// section gathered into the design report page, the check of flexural
// buckling (compression, 6.3.1) or of the tension resistance (6.2.3) from the
// design parameters of the page's editor, the verdict on the page and a value
// label pinned beside the bar.

#include <QImage>
#include <QString>
#include <QStringList>
#include <vector>

#include "core/view_annotation.h"
#include "results/report_page.h"
#include "results/steel_section_defaults.h"

namespace kelta {

class ModelStore;
class ResultsFile;
class MaterialCatalogue;
class SteelProfileCatalogue;

// The check kind (the report page's Tag): compression when the true axial
// force at the bar's first end is not positive (or not a number), tension
// when it is positive (the computation module writes tension positive).
int SteelCheckKindOf(float trueNx);

// What ends the command before the page opens.
enum class SteelMemberRefusal {
    None,
    NotChecked,   // not a bar type the check takes, no material or section entry: nothing happens
    GeneralUnits, // "qL" or "L": no factor turns the catalogue's strengths into the model's units
    NoSteelClass, // the material's cell 9 names no steel class of the catalogue
    NoResults,    // the element's record of the scheme cannot be read
    Class4Tube,   // a circular hollow section of class 4: outside EN 1993-1-1's member check (EN 1993-1-6)
    TooThick,     // the section's thickest plate is beyond the grade's thickness steps
};
// The message of a refusal (empty for NotChecked).
QString SteelMemberRefusalText(SteelMemberRefusal r, int language);

// The bar as gathered from the model and the results.
struct SteelMember {
    int Element = 0;
    int Node1 = 0, Node2 = 0;
    int Kind = 0;
    float N1 = 0, N2 = 0; // Nx at points 1 and 2 as stored (local axes)
    float L = 0;
    int MaterialEntry = 0, SectionEntry = 0;
    double fy = 0, fu = 0; // in the model's units
    SteelGrade Grade;      // the steel as the standard's tables name it (fy in MPa)
    // The steel as the page names it: the catalogue row of the thickest
    // plate's step, or the grade with the thickness and EN 10025-2 above
    // 80 mm; empty for a steel without thickness steps (the material's own
    // description is shown).
    QString SteelText;
    double Thickness = 0; // mm, the section's thickest plate (0 unknown)
    // The grade's number (235 ... 460; 0 another steel) and its strengths
    // up to 40 mm (MPa), which choose the column of Table 6.2.
    int GradeNumber = 0;
    double Fy40 = 0, Fu40 = 0;
    // The profile catalogue the section's design values take an angle's
    // principal axes from (none: from its outline).
    const SteelProfileCatalogue* Profiles = nullptr;
};

// The element types the command takes (TRUS-3D, SPRING, BRZEG-3D, CONTACT).
bool SteelCheckType(int type);

// Gathers element e of scheme `scheme` of the open results file. The forces
// are always the local-axis values stored in the file, whatever the
// palettes show.
SteelMemberRefusal GatherSteelMember(const ModelStore& store, ResultsFile& file,
                                     const MaterialCatalogue& catalogue, int e, int scheme, SteelMember& out,
                                     const SteelProfileCatalogue* profiles = nullptr);

// Fills the page from the bar (the title, forces, length, units, material and
// section values), hides both notes and sets the kind. The forces are kept
// unrounded for the check and shown as true values (end 2 negated) with
// precision decimals; the class, the imperfection factor and the second
// moments are those the standard gives the section (DesignDefaults).
void FillReportPage(ReportPage& page, const ModelStore& store, const SteelMember& m, int precision);
// Takes the verdict and the utilisation off the page: it shows no result
// and is not printed until a check succeeds.
void ClearReportVerdict(ReportPage& page);

// The design-parameter editor's rows (key, value), filled from the page.
struct EditorRow {
    QString Key, Value;
};
std::vector<EditorRow> EditorRows(const ReportPage& page);

// The result of the check.
struct SteelCheckResult {
    bool Done = false;
    int RefusedRow = 0; // 1-based editor row that does not parse or is no usable divisor
    double n = 0;       // utilisation
    bool Passed = false;
    bool NetSection = false; // tension: the net section governs
};

// The check (TForm13.Button1_1Click) from the editor's values by position
// and the page's unrounded forces (the larger end force in the sense of the
// kind): the rows copied to the page's fields, the utilisation and the
// verdict on the page. A refusal leaves the page as it was.
SteelCheckResult Button1_1Click(ReportPage& page, const QStringList& values, int precision);

// The utilisation label pinned beside the bar (kind 5): its text, colour
// (supports colour when passed, loads colour when not), font and place.
struct SteelLabelPlace {
    int AnchorItem = 0;
    int X = 0, Y = 0; // the element's drawn centre in pixels
    int Scheme = 1;
};
ViewAnnotation SteelCheckAnnotation(const ModelStore& store, const ReportPage& page, const SteelCheckResult& r,
                                    int element, const SteelLabelPlace& place);

// "Akceptuj" takes out the label the previous check pinned: the record equal
// to it nearest the head. False when it is gone.
bool RemoveAnnotation(ModelStore& store, const ViewAnnotation& made);

// The messages of "Print": a page without a verdict (its check refused) is
// not written; a written report is named to the user.
QString ReportNotCheckedText(int language);
QString ReportWrittenText(const QString& path, int language);

// The name of the next report: "Page" + n + ".pdf" in folder, n the first
// number above counter whose file does not exist; counter takes n.
QString NextReportName(const QString& folder, int& counter);

} // namespace kelta
