#pragma once
// The steel profile catalogue: rolled steel profiles in 12 families, loaded
// once at start from the program's data file "steel-profiles.tsv" (928 lines
// of tab-separated fields with decimal commas: per family a header line, a
// units line and the rows) and checked line by line. Item n of family k is
// line (first row line of k) + n; stored section definitions refer to
// profiles by family and item, so the layout of the file is fixed.
//
// The catalogue is program data: the application owns one and hands it by
// reference to the windows and to the readers of section definitions.

#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

#include "register/catalogue_problem.h"

namespace kelta {

// One row: the name (the profile list's text) and the numbers, with the
// field texts that the summary labels and section definitions copy as they
// stand.
struct SteelProfile {
    QString Name;
    double F = 0;                            // cm2
    double G = 0;                            // kg/m
    double Iy = 0;                           // cm4
    double Iz = 0;                           // cm4
    double Is = 0;                           // cm4, torsion constant
    double tga = 0;                          // tangent of the principal-axis angle
    double Wy = 0, Wz = 0, Wyp = 0, Wzp = 0; // cm3
    double h = 0, s = 0, g = 0, t = 0;       // mm
    double ey = 0, ez = 0;                   // mm, centroid distances
    std::array<QString, 20> Texts;           // the 20 fields as they stand in the file
};

// Field numbers of a row (0-based).
enum ProfileField : int {
    FieldName = 0,
    FieldF = 1,
    FieldG = 2,
    FieldIy = 3,
    FieldIz = 4,
    FieldIs = 5,
    FieldH = 14,
    FieldS = 15,
    FieldGWeb = 16,
    FieldT = 17,
    FieldEy = 18,
    FieldEz = 19,
};

struct ProfileFamily {
    const char* Tag;     // first field of the header line
    const char* Name;    // the family chooser's text (Polish in both languages)
    int HeaderLine;      // 0-based line of the header
    int Rows;            // rows of the family
    const char* Picture; // caption of the family's picture
    int FirstRow() const { return HeaderLine + 2; }
};

inline constexpr int ProfileFamilyCount = 12;
inline constexpr int ProfileCatalogueLines = 928;
inline constexpr int ProfileRowCount = 899;
inline constexpr int ProfileFieldCount = 20;
const std::array<ProfileFamily, ProfileFamilyCount>& ProfileFamilies();
// The rows of family k (0 outside 0..11); no catalogue needed.
int ProfileFamilyRows(int family);
// Families 2 and 3 are channels, which can be paired.
inline bool IsChannelFamily(int family) {
    return family == 2 || family == 3;
}

// One dimension of the summary and of the definition text: "h = 100 mm".
struct ProfileDimension {
    QString Symbol; // "a", "b", "h", "s", "t", "g", "D"
    QString Value;  // the catalogue text, millimetres
};
// The dimensions that family k shows and records, in the definition text's
// order: angles a (or b), a, g; channels, T, Z, I and H sections h, s, t, g;
// tubes D, g.
std::vector<ProfileDimension> ProfileDimensions(const SteelProfile& row, int family);

class SteelProfileCatalogue {
  public:
    // Reads and checks the file. On a problem the catalogue stays empty and
    // unavailable and the problem is kept.
    bool Load(const QString& path);
    // Checks lines already read (the file's lines without their line ends).
    bool LoadLines(const QStringList& lines, const QString& path);

    bool Available() const { return !problem_ && !rows_.empty(); }
    const CatalogueProblem& Problem() const { return problem_; }

    // Item n (0-based) of family k; nullptr outside the catalogue.
    const SteelProfile* Find(int family, int item) const;
    // The names of family k in list order.
    QStringList Names(int family) const;

  private:
    std::array<std::vector<SteelProfile>, ProfileFamilyCount> rows_;
    CatalogueProblem problem_ = NotLoaded();
};

// A number of a catalogue file: decimal comma only, optional sign and
// exponent; a decimal point is not taken.
std::optional<double> ParseCatalogueNumber(const QString& text);

} // namespace kelta
