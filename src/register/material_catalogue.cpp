#include "register/material_catalogue.h"

#include "core/numbers.h"
#include "register/steel_profiles.h"

namespace kelta {

namespace {

using What = CatalogueProblem::What;
constexpr int FieldWidth = 10;

// Sections 1 to 10 at [0..9].
constexpr std::array<MaterialSection, MaterialSectionCount> kSections{{
    {"Beton wg PN-76/B-03264", "", 12, 11, 4, 9, 10, 11, 12, 0},
    {"Stal zbrojeniowa wg PN-76/B-03264", "", 8, 11, 17, 5, 6, 7, 8, 0},
    {"Beton wg PN-B-03264/1999", "", 12, 11, 30, 9, 10, 11, 12, 0},
    {"Stal zbrojeniowa wg PN-B-03264/1999", "", 8, 11, 43, 5, 6, 7, 8, 0},
    {"Beton wg EuroCode", "Beton wg EuroCode", 11, 14, 57, 8, 9, 10, 11, 0},
    {"Stal zbrojeniowa wg EuroCode", "Stal zbrojeniowa EC2", 7, 7, 74, 4, 5, 6, 7, 0},
    {"Stal konstrukcyjna wg PN-90/B-03200", "Stal konstrukcyjna - polska", 9, 34, 84, 6, 7, 8, 9, 0},
    {"Stal konstrukcyjna wg EuroCode", "Stal konstrukcyjna - EC2", 7, 8, 121, 4, 5, 6, 7, 0},
    {"Drewno konstrukcyjne wg PN-EN-338.2004", "Drewno konstrukcyjne - EC5", 13, 18, 132, 9, 10, 11, 12, 13},
    {"Drewno klejone warstwowo wg PN-EN 14080", "Drewno klejone - EC5", 13, 4, 153, 9, 10, 11, 12, 13},
}};

constexpr std::array<MaterialHeading, 4> kHeadings{{
    {"Żelbet", "Konstrukcje betonowe, żelbetowe i sprężone", 1, 6},
    {"Stal konstrukcyjna", "Konstrukcje stalowe. Obliczenia statyczne i projektowanie", 7, 8},
    {"Drewno konstrukcyjne - tarcica iglasta i liściasta", "Drewno konstrukcyjne- klasy wytrzymałości", 9, 9},
    {"Drewno konstrukcyjne - drewno klejone", "Konstrukcje drewniane. Drewno klejone warstwowo", 10, 10},
}};

QStringList StructuralSteelPolish() {
    const QString t16 = QStringLiteral("t <= 16 mm"), t40 = QStringLiteral("16 mm < t <= 40 mm"),
                  t100 = QStringLiteral("40 mm < t <= 100 mm"), t30 = QStringLiteral("16 mm < t <= 30 mm"),
                  t50 = QStringLiteral("30 mm < t <= 50 mm");
    auto pad = [](const char* name) { return QString::fromLatin1(name).leftJustified(9); };
    QStringList list;
    for (const char* n : {"St0S"})
        list << pad(n) + t16 << pad(n) + t40;
    for (const char* n : {"St3SX", "St3SY", "St3S", "St3V", "St3W"})
        list << pad(n) + t16 << pad(n) + t40 << pad(n) + t100;
    for (const char* n : {"St4VX", "St4VY", "St4V", "St4W"})
        list << pad(n) + t16 << pad(n) + t40;
    for (const char* n : {"18G2", "18G2A", "18G2AV"})
        list << pad(n) + t16 << pad(n) + t30 << pad(n) + t50;
    list << QString();
    return list;
}

std::optional<int> ParseTwo(const QString& text) {
    const auto v = num::ParseInt(text);
    if (!v || *v < -9 || *v > 99) return std::nullopt;
    return int(*v);
}

} // namespace

const MaterialSection& MaterialSectionInfo(int section) {
    return kSections.at(size_t(section - 1));
}

const std::array<MaterialHeading, 4>& MaterialHeadings() {
    return kHeadings;
}

QStringList MaterialClassList(int section) {
    switch (section) {
    case 1:
        return {"B7,5 ", "B10 ", "B12,5 ", "B15 ", "B17,5 ", "B20 ", "B25 ", "B30 ", "B35 ", "B40 ", "B50 "};
    case 2:
        return {
            "A-0     St0S    fi 5.5÷40 mm", "A-I     St3SX   fi 5.5÷40 mm", "A-I     St3SY   fi 5.5÷40 mm",
            "A-II    St50B   fi 6÷18 mm",   "A-II    St50B   fi 20÷32 mm",  "A-II    18G2    fi 6÷25 mm",
            "A-II    18G2    fi 28÷32 mm",  "A-III   34GS    fi 6÷28 mm",   "A-III   34GS    fi 32 mm",
            "A-IIIN  20G2VY  fi 6÷18 mm",   "D-I Drut zwykły fi 2.5÷5.5 mm"};
    case 3:
        return {"B15 ", "B20 ", "B25 ", "B30 ", "B37 ", "B45 ", "B50 ", "B55 ", "B60 ", "B65 ", "B70 "};
    case 4:
        return {
            "A-0     St0S-b   fi 5.5÷40 mm", "A-I     St3SX-b  fi 5.5÷40 mm", "A-I     St3SY-b  fi 5.5÷40 mm",
            "A-I     St3S-b   fi 5.5÷40 mm", "A-II    St50B    fi 6÷32 mm",   "A-II    18G2-b   fi 6÷32 mm",
            "A-II    20G2Y-b  fi 6÷28 mm",   "A-III   25G2S    fi 6÷40 mm",   "A-III   35G2Y    fi 6÷20 mm",
            "A-III   34GS     fi 6÷32 mm",   "A-IIIN  20G2VY-b fi 6÷28 mm"};
    case 5:
        return {"C12/15 ", "C16/20 ", "C20/25 ", "C25/30 ", "C30/37 ", "C35/45 ",  "C40/50 ", "C45/55 ",
                "C50/60 ", "C55/67 ", "C60/75 ", "C70/85 ", "C80/95 ", "C90/105 ", ""};
    case 6:
        return {"B500A ", "B500B ", "B500SP ", "BSt500S ", "BSt500WR ", "RB500W ", "St-500-b "};
    case 7:
        return StructuralSteelPolish();
    case 8:
        return {"S235   t <= 40 mm",          "S235   40 mm <= t <= 80 mm", "S275   t <= 40 mm",
                "S275   40 mm <= t <= 80 mm", "S355   t <= 40 mm",          "S355   40 mm <= t <= 80 mm",
                "S460   t <= 40 mm",          "S460   40 mm <= t <= 80 mm"};
    case 9:
        return {"C14 ", "C16 ", "C18 ", "C20 ", "C22 ", "C24 ", "C27 ", "C30 ", "C35 ",
                "C40 ", "C45 ", "C50 ", "D30 ", "D35 ", "D40 ", "D50 ", "D60 ", "D70 "};
    case 10:
        return {"G24 ", "G28 ", "G32 ", "G36 "};
    default:
        return {};
    }
}

QString MaterialDefinitionCode(int section, int item) {
    return QString::asprintf("%2dx%2d", section, item);
}

std::optional<std::pair<int, int>> ParseMaterialDefinitionCode(const QString& code) {
    if (code.size() != 5 || code[2] != QLatin1Char('x')) return std::nullopt;
    const auto k = ParseTwo(code.left(2));
    const auto i = ParseTwo(code.mid(3, 2));
    if (!k || !i) return std::nullopt;
    return std::make_pair(*k, *i);
}

bool MaterialCatalogue::Load(const QString& path) {
    QStringList lines;
    if (!ReadCatalogueLines(path, lines, problem_)) {
        lines_.clear();
        return false;
    }
    return LoadLines(lines, path);
}

bool MaterialCatalogue::LoadLines(const QStringList& lines, const QString& path) {
    lines_.clear();
    problem_ = {};
    problem_.Path = path;
    auto fail = [&](What what, int line, int field = 0) {
        problem_.Problem = what;
        problem_.Line = line + 1;
        problem_.Field = field;
        return false;
    };
    auto field = [&](int line, int f) { return lines[line].mid((f - 1) * FieldWidth, FieldWidth).trimmed(); };
    auto isNumber = [&](int line, int f) { return ParseCatalogueNumber(field(line, f)).has_value(); };
    // Fields beyond the last column must be empty.
    auto fieldsEnd = [&](int line, int columns) {
        return lines[line].mid(columns * FieldWidth).trimmed().isEmpty();
    };

    const int last = std::min<int>(int(lines.size()), MaterialCatalogueLines);
    auto needLine = [&](int line) { return line < last; };
    if (!needLine(0)) return fail(What::EndsEarly, 0);
    for (int k = 1; k <= MaterialSectionCount; ++k) {
        const auto v = ParseCatalogueNumber(field(0, k));
        if (!v || *v != kSections[size_t(k - 1)].FirstLine) return fail(What::NotANumber, 0, k);
    }
    if (!fieldsEnd(0, MaterialSectionCount)) return fail(What::FieldCount, 0);
    for (int k = 1; k <= MaterialSectionCount; ++k) {
        const MaterialSection& s = kSections[size_t(k - 1)];
        const int first = s.FirstLine - 1;
        // Column titles before the classes, and for the later sections a title before them.
        if (!needLine(first - 1)) return fail(What::EndsEarly, first - 1);
        if (field(first - 1, 1).isEmpty()) return fail(What::WrongHeader, first - 1);
        if (*s.TableTitle && lines[first - 2].trimmed() != QString::fromUtf8(s.TableTitle))
            return fail(What::WrongHeader, first - 2);
        if (!lines[first - 2 - (*s.TableTitle ? 1 : 0)].trimmed().isEmpty())
            return fail(What::NotEmpty, first - 2 - (*s.TableTitle ? 1 : 0));
        for (int i = 0; i < s.Rows; ++i) {
            const int line = first + i;
            if (!needLine(line)) return fail(What::EndsEarly, line);
            if (field(line, 1).isEmpty()) return fail(What::NoName, line);
            for (int f = 2; f <= s.Columns; ++f)
                if (!isNumber(line, f)) return fail(What::NotANumber, line, f);
            if (!fieldsEnd(line, s.Columns)) return fail(What::NotANumber, line, s.Columns + 1);
        }
        if (!needLine(first + s.Rows)) return fail(What::EndsEarly, first + s.Rows);
        if (!lines[first + s.Rows].trimmed().isEmpty()) return fail(What::NotEmpty, first + s.Rows);
    }
    if (lines.size() < MaterialCatalogueLines) return fail(What::EndsEarly, int(lines.size()));
    if (lines.size() > MaterialCatalogueLines) return fail(What::ExtraLine, MaterialCatalogueLines);
    lines_ = lines;
    return true;
}

std::optional<double> MaterialCatalogue::Field(int line, int f) const {
    if (line < 0 || line >= lines_.size() || f < 1) return std::nullopt;
    return ParseCatalogueNumber(lines_[line].mid((f - 1) * FieldWidth, FieldWidth).trimmed());
}

std::optional<float> MaterialCatalogue::WezWartosc(int l, int c) const {
    if (l < 1 || l > 255 || c < 1 || c > 255) return std::nullopt;
    const auto v = Field(l - 1, c);
    if (!v) return std::nullopt;
    return float(*v);
}

std::optional<MaterialClass> MaterialCatalogue::Class(int section, int item) const {
    if (!Available() || section < 1 || section > MaterialSectionCount) return std::nullopt;
    const MaterialSection& s = kSections[size_t(section - 1)];
    if (item < 0 || item >= s.Rows) return std::nullopt;
    const int line = s.FirstLine - 1 + item;
    MaterialClass c;
    c.Section = section;
    c.Item = item;
    c.ListText = MaterialClassList(section).value(item);
    // The loader checked every field of every class row.
    c.E = *Field(line, s.E);
    c.Alfa = *Field(line, s.Alfa);
    c.Density = *Field(line, s.Density);
    c.V = *Field(line, s.V);
    if (s.G) c.Gmean = Field(line, s.G);
    if (IsStructuralSteelSection(section)) {
        c.Re = Field(line, 2);
        c.Rm = Field(line, 3);
    }
    return c;
}

std::optional<MaterialClass> MaterialCatalogue::ByCode(const QString& code) const {
    const auto k = ParseMaterialDefinitionCode(code);
    if (!k) return std::nullopt;
    return Class(k->first, k->second);
}

std::optional<MaterialClass> MaterialCatalogue::SteelByCode(const QString& code) const {
    auto c = ByCode(code);
    if (!c || !IsStructuralSteelSection(c->Section)) return std::nullopt;
    return c;
}

std::array<std::optional<QString>, RegisterCells> MaterialEntryCells(const MaterialClass& c,
                                                                     const MaterialUnitFactors& u,
                                                                     bool directEntry,
                                                                     const QString& previousCode) {
    std::array<std::optional<QString>, RegisterCells> cells;
    const double stress = u.fF / (u.fL * u.fL);
    cells[1] = num::Format4(c.E * stress);
    cells[5] = num::Format4(c.Alfa);
    // The catalogue's density in t/m3 is 1/1000 MN s2/m4. Cell 3 is the
    // weight of a unit volume (density x g, force per length cubed), which the
    // gravity entries take as their unit; cell 4 the mass of a unit volume in
    // the mass unit the model's force, length and time make consistent
    // (force time2 per length to the fourth), which the computation module
    // takes into its masses.
    const double L3 = u.fL * u.fL * u.fL;
    cells[3] = num::Format4(c.Density * StandardGravity * u.fF / 1000 / L3);
    cells[4] = num::Format4(c.Density * u.fF * u.fT * u.fT / 1000 / (L3 * u.fL));
    cells[2] = num::Format4(c.V);
    if (c.Gmean) {
        cells[6] = num::Format4(*c.Gmean * stress);
    } else {
        const auto before = ParseMaterialDefinitionCode(previousCode);
        if (directEntry || (before && IsTimberSection(before->first))) cells[6] = QStringLiteral("auto");
    }
    cells[7] = c.ListText;
    cells[9] = MaterialDefinitionCode(c.Section, c.Item);
    return cells;
}

} // namespace kelta
