#include "register/register_kinds.h"

#include "core/language.h"

namespace kelta {

namespace {

using P = PickListId;
using D = CellDefault;

const char* const Nazwa = "Nazwa";
const char* const Name = "Name";

// The value columns shared by several kinds.
RegisterColumn Scheme() {
    return {1, "Schemat", "Scheme", "", P::None, D::Scheme};
}
RegisterColumn Comment(uint8_t cell) {
    return {cell, "Komentarz", "Description", ""};
}
RegisterColumn Continuation() {
    return {10, "kontynuacja", "continuation", ""};
}
RegisterColumn Zero(uint8_t cell, const char* pl, const char* en = nullptr) {
    return {cell, pl, en, "0,0"};
}

// Kinds 3.1, 3.2, 3.4, 3.6 and 3.8: scheme, value, direction, parameter, comment.
std::vector<RegisterColumn> PointLoad(const char* value, const char* direction, PickListId pick) {
    return {Scheme(),
            {2, "Wartość", "Value", value},
            {3, "Kierunek", "Direction", direction, pick},
            {4, "[Param]", nullptr, ""},
            Comment(5)};
}

std::vector<RegisterKindInfo> BuildKinds() {
    std::vector<RegisterKindInfo> k;
    // Group 1: materials.
    k.push_back({1,
                 1,
                 "Isotropia",
                 "Isotropy",
                 "Iso",
                 {Zero(1, "E"),
                  Zero(2, "v"),
                  Zero(3, "Ciężar objętościowy", "Material density"),
                  Zero(4, "Gęstość masy", "Mass density"),
                  Zero(5, "alpha"),
                  {6, "G", nullptr, "auto"},
                  Comment(7),
                  {9, "Definicja", "Definition", ""},
                  Continuation()}});
    k.push_back({1,
                 2,
                 "Ortotropia",
                 "Orthotropy",
                 "Orto",
                 {Zero(1, "Kąt fiX", "Angle fiX"), Zero(2, "Kąt fiY", "Angle fiY"),
                  Zero(3, "Kąt fiZ", "Angle fiZ"), Continuation()}});
    k.push_back(
        {1,
         3,
         "Tarcie",
         "Friction",
         "M-tar",
         {Zero(1, "E osiowe", "E axial"), Zero(2, "E zgięciowe", "E beam"), Zero(3, "Ks"), Zero(4, "Kk")}});
    k.push_back({1,
                 4,
                 "Wentyl",
                 "Wents",
                 "Went",
                 {Zero(1, "Masa gazu", "Mass of gas"),
                  {2, "Cd", nullptr, "1,0"},
                  {3, "Izentropa", "Isentrope", "1,4"},
                  {4, "Pat", nullptr, "101,3"},
                  {5, "Po", nullptr, "101,3"},
                  Zero(6, "Ro"),
                  Zero(7, "Rb/Ru"),
                  Zero(8, "Vu/Vb")}});
    // Group 2: parameters.
    k.push_back({2,
                 1,
                 "Grubość elementu",
                 "Thickness",
                 "t",
                 {Zero(1, "Grubość", "Thickness"), Zero(2, "[t2]"), Zero(3, "[t3]"), Zero(4, "[t4]"),
                  Comment(5), Continuation()}});
    k.push_back({2,
                 2,
                 "Pole przekroju pręta/belki",
                 "Area of truss/beam section",
                 "AJ",
                 {Zero(1, "A"),
                  Zero(2, "Obrót przekroju", "Area rotation"),
                  {3, "Węzeł kierunkowy", "Direction-node", "0"},
                  Zero(4, "Js"),
                  Zero(5, "Jy (oś kierunkowa)", "Jy (direction axis)"),
                  Zero(6, "Jz"),
                  Comment(7),
                  {9, "Definicja", "Definition", "DEF"},
                  Continuation()}});
    k.push_back({2,
                 3,
                 "Przeguby",
                 "Hinges",
                 "Hinge",
                 {{1, "Węzeł, linia lub grupa", "Node, line or group", "1"},
                  {2, "X", nullptr, "No", P::NoYes},
                  {3, "Y", nullptr, "No", P::NoYes},
                  {4, "Z", nullptr, "No", P::NoYes},
                  {5, "fiX", nullptr, "No", P::NoYes},
                  {6, "fiY", nullptr, "No", P::NoYes},
                  {7, "fiZ", nullptr, "No", P::NoYes},
                  {8, "Coord. system", nullptr, "global", P::GlobalLocal}}});
    k.push_back({2,
                 4,
                 "Temperatura w elemencie",
                 "Temperature in elements",
                 "Te",
                 {Zero(1, "Temp"), Zero(2, "d Temp"), Continuation()}});
    k.push_back({2,
                 5,
                 "Translacja",
                 "Translation",
                 "Comp",
                 {{1, nullptr, nullptr, "0"}, {2, nullptr, nullptr, "0"}}});
    k.push_back({2,
                 6,
                 "Liczba punktów Gaussa",
                 "Numbers of Gauss points",
                 "Gauss",
                 {{1, "Liczba punktów Gaussa", "Number of Gauss points", "0"},
                  {2, "Stopień aproksymacji", "Number of approximation", "1"}}});
    // Group 3: loads; cell 1 of every kind but 3.7 is the load scheme.
    k.push_back({3, 1, "Siła skupiona", "Force", "P", PointLoad("0,0", "x", P::LoadDirection)});
    k.push_back({3, 2, "Ciśnienie równomierne", "Rectangular pressure", "q",
                 PointLoad("0,0", "x", P::LoadDirection)});
    k.push_back({3,
                 3,
                 "Ciśnienie trapezowe",
                 "Trapezoidal pressure",
                 "qt",
                 {Scheme(),
                  Zero(2, "Wartość", "Value"),
                  {3, "Punkt", "Point", "0"},
                  Zero(4, "Wartość", "Value"),
                  {5, "Punkt", "Point", "0"},
                  {6, "Kierunek", "Direction", "x", P::LoadDirection},
                  {7, "[Param]", nullptr, ""},
                  Comment(8)}});
    k.push_back({3, 4, "Grawitacja", "Gravitation", "G", PointLoad("1,0", "x", P::GravityDirection)});
    k.push_back({3,
                 5,
                 "Temperatura w punktach",
                 "Temperature in points",
                 "T",
                 {Scheme(),
                  Zero(2, "Wartość", "Value"),
                  {3, "Punkt", "Point", "0"},
                  Zero(4, "Wartość", "Value"),
                  {5, "Punkt", "Point", "0"},
                  {6, "[Param]", nullptr, ""},
                  Comment(7)}});
    k.push_back(
        {3, 6, "Obc. kinematyczne", "Kinematical load", "a", PointLoad("1,0", "x", P::MassDirection)});
    k.push_back({3, 7, "Obc. sejsmiczne", "Seismic load", "", {}});
    k.push_back({3, 8, "Masy skupione", "Point masses", "m", PointLoad("0,0", "trans", P::MassDirection)});
    k.push_back({3,
                 9,
                 "Nazwa schematu obciążeń",
                 "Name of scheme",
                 "",
                 {Scheme(), {2, "Rodzaj", "Kind", "", P::SchemeCategory, D::Category}}});
    k.push_back({3,
                 10,
                 "Funkcja czasu",
                 "Function of time",
                 "Fun",
                 {Scheme(),
                  {2, "Zbiór danych", "Data file", "", P::None, D::DataFile},
                  {3, "Ile pomiarów", "Number of data", "", P::None, D::DataCount},
                  {4, "Mnożnik", "Multiplier", "1,0"},
                  Comment(5)}});
    k.push_back({3,
                 11,
                 "Funkcja położenia",
                 "Function of moving",
                 "Move",
                 {Scheme(),
                  {2, "Kroków", "Steps", "1"},
                  Zero(3, "X przyrost", "X increment"),
                  Zero(4, "Y przyrost", "Y increment"),
                  Zero(5, "Z przyrost", "Z increment"),
                  Comment(6)}});
    k.push_back({3,
                 12,
                 "Funkcja wybuchu gazu",
                 "Function of gas explosion",
                 "Expl",
                 {Scheme(),
                  {2, "Gaz", "Gas", "methane", P::Gas},
                  Zero(3, "V"),
                  {4, "Po", nullptr, "101,3"},
                  Zero(5, "ro"),
                  {6, "Lmax/Lmin", nullptr, "1,0"},
                  {7, "Wsp. presprężenia", "pre-compressed", "1,0"},
                  {8, "Wsp. turbulizacji", "Turbulence factor", "2,65"},
                  {9, "Wsp. stężenia", "Concentration coef.", "1,0"},
                  Zero(10, "Czas startu", "From time")}});
    k.push_back({3,
                 13,
                 "Funkcja wentyla",
                 "Function of vent area",
                 "Av",
                 {Scheme(),
                  Zero(2, "Av"),
                  Zero(3, "Pv"),
                  Zero(4, "Bezwładność", "Inertia"),
                  {5, "Pat", nullptr, "101,3"},
                  Zero(6, "Rb/Ru"),
                  Zero(7, "Vu/Vb"),
                  {8, "Cd", nullptr, "1,0"}}});
    // Group 4: boundary conditions.
    k.push_back({4,
                 1,
                 "Podpory sztywne",
                 "Fixed",
                 "S",
                 {{1, "X", nullptr, "No", P::NoYes},
                  {2, "Y", nullptr, "No", P::NoYes},
                  {3, "Z", nullptr, "", P::NoYes, D::Support2D},
                  {4, "fiX", nullptr, "", P::NoYes, D::Support2D},
                  {5, "fiY", nullptr, "", P::NoYes, D::Support2D},
                  {6, "fiZ", nullptr, "No", P::NoYes}}});
    k.push_back(
        {4,
         2,
         "Pokaż reakcje w podporze",
         "Reactions",
         "R",
         {Zero(1, "dX"), Zero(2, "dY"), Zero(3, "dZ"), {4, "Rotacyjne", "Rotation", "No", P::NoYes}}});
    k.push_back({4,
                 3,
                 "Więzy sprężyste",
                 "Stiffnesses ",
                 "k",
                 {Zero(1, "dX"),
                  Zero(2, "dY"),
                  Zero(3, "dZ"),
                  {4, "Rotacyjne", "Rotation", "No", P::NoYes},
                  Zero(5, "Sztywność", "Rigidity")}});
    k.push_back(
        {4,
         4,
         "Przemieszczenia",
         "Displacements",
         "d",
         {Zero(1, "Ux"), Zero(2, "Uy"), Zero(3, "Uz"), {4, "Rotacyjne", "Rotation", "No", P::NoYes}}});
    k.push_back({4,
                 5,
                 "Zagęszczanie siatki",
                 "Mesh compaction",
                 "Comp",
                 {{1, "Stopień zagęszczenia", "Compaction level", "1"}, {2, "Metoda", "Method", "1"}}});
    // Group 5: nonlinearity.
    k.push_back({5,
                 1,
                 "Fizyczna",
                 "Physical",
                 "Plast",
                 {{1, "Kierunek", "Direction", "Symmetry", P::YieldDirection},
                  {2, "Kryterium", "Criterion", "VonMises", P::YieldCriterion},
                  {3, "Charakterystyka lub wartość", "Characteristic or value", "1"},
                  {4, "Par1", nullptr, ""},
                  {5, "Par2", nullptr, ""},
                  {6, "Par3", nullptr, ""},
                  {7, "Par4", nullptr, ""},
                  {8, "Par5", nullptr, ""},
                  {9, "Par6", nullptr, ""},
                  {10, "Par7", nullptr, ""}}});
    k.push_back({5, 2, "Geometryczna", "Geometrical", "Geom", {}});
    k.push_back({5,
                 3,
                 "Kontakt",
                 "Contact",
                 "Cont",
                 {{1, "Strefa kontaktu", "Zone of contact", ""},
                  {2, "Sztywność kontaktu", "Stiffness of contact", "10000,0"}}});
    k.push_back({5, 4, "P-Delta", "P-Delta", "PDel", {}});
    // The check on acceptance wants an integer in "Vgr", so a new entry gets
    // one and can be accepted as it stands.
    k.push_back({5, 5, "Tarcie", "Friction", "Fric", {{1, "Vgr", nullptr, "0"}}});
    std::vector<RegisterColumn> characteristic;
    for (uint8_t c = 1; c <= 9; c += 3) {
        characteristic.push_back(Zero(c, "sigma"));
        characteristic.push_back(Zero(uint8_t(c + 1), "eps"));
        characteristic.push_back({uint8_t(c + 2), "kod", "code", "0"});
    }
    characteristic.push_back(Continuation());
    k.push_back({5, 6, "Charakterystyka", "Characteristic", "Char", characteristic});
    std::vector<RegisterColumn> spring{Zero(1, "Ko")};
    for (uint8_t c = 2; c <= 9; c += 2) {
        spring.push_back(Zero(c, "k"));
        spring.push_back(Zero(uint8_t(c + 1), "eps"));
    }
    spring.push_back(Continuation());
    k.push_back({5, 7, "Sprężystość sprężyny", "Spring stiffness", "Stiff", spring});
    k.push_back({5, 8, "Ruch swobodny", "Free moving", "Mot", {}});
    return k;
}

const RegisterColumn* FindColumn(const RegisterKindInfo& info, int cell) {
    for (const auto& c : info.Columns)
        if (c.Cell == cell) return &c;
    return nullptr;
}

QString Pick(const char* pl, const char* en, int language) {
    return QString::fromUtf8(language == 1 && en ? en : pl);
}

} // namespace

const std::vector<RegisterKindInfo>& RegisterKinds() {
    static const std::vector<RegisterKindInfo> kinds = BuildKinds();
    return kinds;
}

const RegisterKindInfo* FindRegisterKind(int group, int kind) {
    for (const auto& k : RegisterKinds())
        if (k.Group == group && k.Kind == kind) return &k;
    return nullptr;
}

int RegisterKindCount(int group) {
    int n = 0;
    for (const auto& k : RegisterKinds())
        if (k.Group == group) ++n;
    return n;
}

QString RegisterGroupCaption(int group, int language) {
    static const char* const captions[RegisterGroupCount][2] = {{"Materiały", "Materials"},
                                                                {"Parametry", "Parameters"},
                                                                {"Obciążenia", "Loads"},
                                                                {"Warunki brzegowe", "Boundary conditions"},
                                                                {"Nieliniowość", "Nonlinearity"}};
    if (group < 1 || group > RegisterGroupCount) return {};
    return QString::fromUtf8(captions[group - 1][language == 1 ? 1 : 0]);
}

QString RegisterKindCaption(int group, int kind, int language) {
    const RegisterKindInfo* k = FindRegisterKind(group, kind);
    return k ? Pick(k->Polish, k->English, language) : QString();
}

QString RegisterKindPrefix(int group, int kind) {
    const RegisterKindInfo* k = FindRegisterKind(group, kind);
    return k ? QString::fromUtf8(k->Prefix) : QString();
}

QString RegisterColumnCaption(int group, int kind, int cell, int language) {
    const RegisterKindInfo* k = FindRegisterKind(group, kind);
    if (!k || (group == 3 && kind == 7)) return {};
    if (cell == 0) return Pick(Nazwa, Name, language);
    const RegisterColumn* c = FindColumn(*k, cell);
    return c && c->Polish ? Pick(c->Polish, c->English, language) : QString();
}

QStringList SchemeCategoryNames(int language) {
    QStringList names;
    for (const QString& name : SchemeCategoryNames(uint8_t(language == 1 ? 1 : 0))) names << name;
    return names;
}

QStringList PickListItems(PickListId id, int language) {
    switch (id) {
    case P::None:
        return {};
    case P::NoYes:
        return {"No", "Yes"};
    case P::GlobalLocal:
        return {"global", "local"};
    case P::LoadDirection:
        return {"x",        "y",         "z",         "fix",      "fiy",       "fiz",
                "normal-F", "tangent-F", "onPoint-F", "normal-M", "tangent-M", "onPoint-M"};
    case P::GravityDirection:
        return {"x", "y", "z"};
    case P::MassDirection:
        return {"trans", "x", "y", "z", "rotate", "fix", "fiy", "fiz", "all"};
    case P::SchemeCategory:
        return SchemeCategoryNames(language);
    case P::Gas:
        return {"methane", "propane", "hydrogen"};
    case P::YieldDirection:
        return {"Compression", "Extension", "Symmetry"};
    case P::YieldCriterion:
        return {"SigmaX",   "SigmaY", "SigmaZ",         "TauXY",        "TauYZ",  "TauXZ",
                "VonMises", "Tresca", "Drucker-Prager", "Coulomb-Mohr", "Rankine"};
    }
    return {};
}

QStringList RegisterPickList(int group, int kind, int cell, int language) {
    const RegisterKindInfo* k = FindRegisterKind(group, kind);
    const RegisterColumn* c = k ? FindColumn(*k, cell) : nullptr;
    return c ? PickListItems(c->Pick, language) : QStringList();
}

std::array<QString, RegisterCells> DefaultCells(int group, int kind, const NewEntryContext& context) {
    std::array<QString, RegisterCells> cells;
    const RegisterKindInfo* k = FindRegisterKind(group, kind);
    if (!k) return cells;
    for (const RegisterColumn& c : k->Columns) {
        QString& cell = cells[c.Cell];
        switch (c.Rule) {
        case D::Text:
            cell = QString::fromUtf8(c.Default);
            break;
        case D::Scheme:
            cell = QString::number(context.Scheme);
            break;
        case D::Support2D:
            cell = context.Model3D ? QStringLiteral("No") : QStringLiteral("Yes");
            break;
        case D::Category:
            cell = context.Category;
            break;
        case D::DataFile:
            cell = context.DataFile;
            break;
        case D::DataCount:
            cell = QString::number(context.DataFile.isEmpty() ? 0 : context.DataCount);
            break;
        }
    }
    return cells;
}

} // namespace kelta
