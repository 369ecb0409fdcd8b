#include "register/steel_profiles.h"

#include "core/numbers.h"

namespace kelta {

namespace {

using What = CatalogueProblem::What;

constexpr std::array<ProfileFamily, ProfileFamilyCount> kFamilies{{
    {"L", "Kątowniki równoramienne", 0, 103, "Kątownik"},
    {"L", "Kątowniki nierównoramienne", 105, 39, "Kątownik"},
    {"UPN", "Ceowniki europejskie zwykłe UPN oraz ekonomiczne UE", 146, 25, "Ceownik"},
    {"UP", "Ceowniki o stopkach równoległych UPE", 173, 14, "Ceownik"},
    {"T", "Teowniki", 189, 7, "Teownik"},
    {"Z", "Zetowniki", 198, 2, "Zetownik"},
    {"IPN", "Dwuteowniki normalne IPN", 202, 17, "Dwuteownik"},
    {"IPE", "Dwuteowniki europejskie IPE, IPEA, IPEAA, IPEO", 221, 62, "Dwuteownik"},
    {"HE", "Dwuteowniki szerokostopowe HEA, HEAA, HEB, HEC, HEM, HL", 285, 163, "Dwuteownik"},
    {"HD", "Kształtowniki słupowe szerokostopowe HD", 450, 38, "Dwuteownik"},
    {"HP", "Szerokostopowe pale nośne", 490, 31, "Dwuteownik"},
    {"ø", "Rury walcowane na gorąco", 523, 398, "Rurowy"},
}};

// The lines after the last family that must stay empty.
constexpr int FirstTrailingLine = 923;

// Each family's rows end where the next family's header (or the empty tail)
// begins.
constexpr bool BlocksTouch() {
    for (int k = 0; k < ProfileFamilyCount; ++k) {
        const int next = k + 1 < ProfileFamilyCount ? kFamilies[size_t(k + 1)].HeaderLine : FirstTrailingLine;
        if (kFamilies[size_t(k)].HeaderLine + 2 + kFamilies[size_t(k)].Rows != next) return false;
    }
    return true;
}
static_assert(BlocksTouch());

QStringList HeaderFields(const QString& tag) {
    return {tag,   "F", "G", "Iy", "Iz", "Is", "tga", "Wy", "Wz", "Wyp",
            "Wzp", "",  "",  "",   "h",  "s",  "g",   "t",  "ey", "ez"};
}

QStringList UnitFields(int family) {
    const QString first = family <= 1 ? QString(8, QLatin1Char(' ')) : QString();
    return {first, "cm2", "kg/m", "cm4", "cm4", "cm4", "",   "cm3", "cm3", "cm3",
            "cm3", "",    "",     "",    "mm",  "mm",  "mm", "mm",  "mm",  "mm"};
}

// Fields that hold numbers; field 11 may hold a 0 or nothing, 12 and 13
// nothing.
bool NumberField(int f) {
    return (f >= 1 && f <= 10) || (f >= 14 && f <= 19);
}

} // namespace

std::optional<double> ParseCatalogueNumber(const QString& text) {
    if (text.contains(QLatin1Char('.'))) return std::nullopt;
    return num::ParseComma(text);
}

const std::array<ProfileFamily, ProfileFamilyCount>& ProfileFamilies() {
    return kFamilies;
}

int ProfileFamilyRows(int family) {
    return family >= 0 && family < ProfileFamilyCount ? kFamilies[size_t(family)].Rows : 0;
}

std::vector<ProfileDimension> ProfileDimensions(const SteelProfile& r, int family) {
    const auto& x = r.Texts;
    if (family == 0) return {{"a", x[FieldS]}, {"a", x[FieldS]}, {"g", x[FieldT]}};
    if (family == 1) return {{"b", x[FieldH]}, {"a", x[FieldS]}, {"g", x[FieldT]}};
    if (family == 11) return {{"D", x[FieldH]}, {"g", x[FieldT]}};
    return {{"h", x[FieldH]}, {"s", x[FieldS]}, {"t", x[FieldT]}, {"g", x[FieldGWeb]}};
}

bool SteelProfileCatalogue::Load(const QString& path) {
    QStringList lines;
    if (!ReadCatalogueLines(path, lines, problem_)) {
        for (auto& f : rows_)
            f.clear();
        return false;
    }
    return LoadLines(lines, path);
}

bool SteelProfileCatalogue::LoadLines(const QStringList& lines, const QString& path) {
    for (auto& f : rows_)
        f.clear();
    problem_ = {};
    problem_.Path = path;
    auto fail = [&](What what, int line, int field = 0, int count = 0, int expected = 0) {
        problem_.Problem = what;
        problem_.Line = line + 1;
        problem_.Field = field;
        problem_.Count = count;
        problem_.Expected = expected;
        for (auto& f : rows_)
            f.clear();
        return false;
    };
    auto fieldsOf = [&](int line, QStringList& fields) {
        if (line >= lines.size()) return fail(What::EndsEarly, line);
        fields = lines[line].split(QLatin1Char('\t'));
        if (fields.size() != ProfileFieldCount)
            return fail(What::FieldCount, line, 0, int(fields.size()), ProfileFieldCount);
        return true;
    };

    std::array<std::vector<SteelProfile>, ProfileFamilyCount> rows;
    for (int k = 0; k < ProfileFamilyCount; ++k) {
        const ProfileFamily& fam = kFamilies[size_t(k)];
        QStringList fields;
        if (!fieldsOf(fam.HeaderLine, fields)) return false;
        if (fields != HeaderFields(QString::fromUtf8(fam.Tag)))
            return fail(What::WrongHeader, fam.HeaderLine);
        if (!fieldsOf(fam.HeaderLine + 1, fields)) return false;
        if (fields != UnitFields(k)) return fail(What::WrongHeader, fam.HeaderLine + 1);
        rows[size_t(k)].reserve(size_t(fam.Rows));
        for (int i = 0; i < fam.Rows; ++i) {
            const int line = fam.FirstRow() + i;
            if (!fieldsOf(line, fields)) return false;
            SteelProfile p;
            for (int f = 0; f < ProfileFieldCount; ++f)
                p.Texts[size_t(f)] = fields[f];
            p.Name = fields[0];
            if (p.Name.trimmed().isEmpty()) return fail(What::NoName, line);
            double v[ProfileFieldCount] = {};
            for (int f = 1; f < ProfileFieldCount; ++f) {
                if (NumberField(f)) {
                    const auto n = ParseCatalogueNumber(fields[f]);
                    if (!n) return fail(What::NotANumber, line, f + 1);
                    v[f] = *n;
                } else if (!fields[f].isEmpty() && !(f == 11 && fields[f] == QLatin1String("0"))) {
                    return fail(What::NotANumber, line, f + 1);
                }
            }
            p.F = v[1], p.G = v[2], p.Iy = v[3], p.Iz = v[4], p.Is = v[5], p.tga = v[6];
            p.Wy = v[7], p.Wz = v[8], p.Wyp = v[9], p.Wzp = v[10];
            p.h = v[14], p.s = v[15], p.g = v[16], p.t = v[17], p.ey = v[18], p.ez = v[19];
            rows[size_t(k)].push_back(std::move(p));
        }
    }
    for (int line = FirstTrailingLine; line < ProfileCatalogueLines; ++line) {
        if (line >= lines.size()) return fail(What::EndsEarly, line);
        if (!lines[line].trimmed().isEmpty()) return fail(What::NotEmpty, line);
    }
    if (lines.size() > ProfileCatalogueLines) return fail(What::ExtraLine, ProfileCatalogueLines);
    rows_ = std::move(rows);
    return true;
}

const SteelProfile* SteelProfileCatalogue::Find(int family, int item) const {
    if (!Available() || family < 0 || family >= ProfileFamilyCount) return nullptr;
    const auto& f = rows_[size_t(family)];
    if (item < 0 || item >= int(f.size())) return nullptr;
    return &f[size_t(item)];
}

QStringList SteelProfileCatalogue::Names(int family) const {
    QStringList names;
    if (!Available() || family < 0 || family >= ProfileFamilyCount) return names;
    for (const SteelProfile& p : rows_[size_t(family)])
        names << p.Name;
    return names;
}

} // namespace kelta
