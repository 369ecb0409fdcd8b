#pragma once
// The material catalogue of standard classes: concrete, reinforcing steel,
// structural steel and timber in ten sections, loaded once at start from the
// program's data file "material-catalogue.txt" (157 lines of fixed columns
// 10 characters wide, numbers with the decimal comma) and checked. Line 0
// holds the 1-based line of each section's first class; class i of section
// k is that line + i. A material entry records its class by the definition
// code "%2dx%2d" (section, class index), which the steel check reads back.
//
// Program data: the application owns one catalogue and hands it by reference
// to the material window and to the steel check.

#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "core/model_records.h"
#include "register/catalogue_problem.h"
#include "register/unit_factors.h"

namespace kelta {

inline constexpr int MaterialSectionCount = 10;
inline constexpr int MaterialCatalogueLines = 157;

struct MaterialSection {
    const char* ListTitle;      // the title beside the section's list
    const char* TableTitle;     // the title line before the column titles (sections 5 to 10)
    int Columns;                // fields of a class row, the class name included
    int Rows;                   // classes
    int FirstLine;              // 1-based line of the first class
    int E, Alfa, Density, V, G; // fields (1-based) of the values OK reads; G 0 when none
};
// Section k (1..10); the table is fixed.
const MaterialSection& MaterialSectionInfo(int section);
// The list texts of section k in list order; sections 5 and 7 end with an
// empty item that selects no class.
QStringList MaterialClassList(int section);
// The headings and subtitles that group the lists (Polish in both languages).
struct MaterialHeading {
    const char* Heading;
    const char* Subtitle;
    int FirstSection, LastSection;
};
const std::array<MaterialHeading, 4>& MaterialHeadings();

// The definition code: " 1x 0" for the first class of section 1.
QString MaterialDefinitionCode(int section, int item);
// Section and item of a code; nothing for a text of another form.
std::optional<std::pair<int, int>> ParseMaterialDefinitionCode(const QString& code);

// The acceleration of gravity (m/s2) that turns a class's density into its
// unit weight.
inline constexpr double StandardGravity = 9.81;

// One class with the values the program uses, in MPa, 1/°C and t/m3.
struct MaterialClass {
    int Section = 0; // 1..10
    int Item = 0;    // 0-based
    QString ListText;
    double E = 0, Alfa = 0, Density = 0, V = 0;
    std::optional<double> Gmean;  // timber (sections 9 and 10)
    std::optional<double> Re, Rm; // structural steel (sections 7 and 8)
};
// Structural steel sections, whose classes carry Re and Rm.
inline bool IsStructuralSteelSection(int section) {
    return section == 7 || section == 8;
}
inline bool IsTimberSection(int section) {
    return section == 9 || section == 10;
}

class MaterialCatalogue {
  public:
    bool Load(const QString& path);
    bool LoadLines(const QStringList& lines, const QString& path);
    bool Available() const { return !problem_ && !lines_.isEmpty(); }
    const CatalogueProblem& Problem() const { return problem_; }

    // Field c (1-based) of 1-based line l as a number; nothing when the line
    // or field is out of range or holds no number.
    std::optional<float> WezWartosc(int l, int c) const;
    // Class item of section k; nothing outside the catalogue.
    std::optional<MaterialClass> Class(int section, int item) const;
    // The class a definition code names; nothing for a code that names no
    // class.
    std::optional<MaterialClass> ByCode(const QString& code) const;
    // Re and Rm of a structural steel class named by a code; nothing for any
    // other code, so that a concrete or timber entry is never read as steel.
    std::optional<MaterialClass> SteelByCode(const QString& code) const;

  private:
    std::optional<double> Field(int line, int field) const; // 0-based line, 1-based field
    QStringList lines_;
    CatalogueProblem problem_ = NotLoaded();
};

// The cells of a material entry that the catalogue's OK writes, by cell
// number (nothing: the cell is left as it is). Values are turned into the
// model's units; G is Gmean for timber, "auto" for the other sections in
// direct-entry mode, and in register mode also when the entry's previous
// code named a timber class, whose Gmean must not stay as the G of a steel
// or concrete.
std::array<std::optional<QString>, RegisterCells> MaterialEntryCells(const MaterialClass& c,
                                                                     const MaterialUnitFactors& units,
                                                                     bool directEntry,
                                                                     const QString& previousCode);

} // namespace kelta
