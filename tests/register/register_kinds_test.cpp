// The register kinds table: groups and kinds, captions, prefixes, defaults
// and pick lists.

#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "register/register_kinds.h"

using namespace kelta;

TEST(RegisterKinds, ThirtySixKindsInFiveGroups) {
    EXPECT_EQ(RegisterKinds().size(), 36u);
    const int counts[] = {4, 6, 13, 5, 8};
    for (int g = 1; g <= 5; ++g)
        EXPECT_EQ(RegisterKindCount(g), counts[g - 1]) << g;
    EXPECT_EQ(RegisterKindCount(0), 0);
    EXPECT_EQ(FindRegisterKind(3, 14), nullptr);
    EXPECT_EQ(FindRegisterKind(6, 1), nullptr);
    EXPECT_EQ(RegisterGroupCaption(4, 0), QString("Warunki brzegowe"));
    EXPECT_EQ(RegisterGroupCaption(5, 1), QString("Nonlinearity"));
    EXPECT_EQ(RegisterKindCaption(2, 2, 0), QString("Pole przekroju pręta/belki"));
    EXPECT_EQ(RegisterKindCaption(4, 3, 1), QString("Stiffnesses "));
    // Every name prefix appears only where the table gives it.
    struct {
        int g, k;
        const char* prefix;
    } prefixes[] = {{1, 1, "Iso"},  {1, 3, "M-tar"}, {2, 2, "AJ"},    {2, 5, "Comp"}, {3, 7, ""}, {3, 9, ""},
                    {3, 10, "Fun"}, {4, 5, "Comp"},  {5, 7, "Stiff"}, {5, 8, "Mot"},  {7, 1, ""}};
    for (const auto& p : prefixes)
        EXPECT_EQ(RegisterKindPrefix(p.g, p.k), QString(p.prefix)) << p.g << "." << p.k;
}

TEST(RegisterKinds, ColumnCaptions) {
    EXPECT_EQ(RegisterColumnCaption(1, 1, 0, 0), QString("Nazwa"));
    EXPECT_EQ(RegisterColumnCaption(5, 2, 0, 1), QString("Name"));
    EXPECT_TRUE(RegisterColumnCaption(3, 7, 0, 0).isEmpty()); // seismic load has no columns
    EXPECT_EQ(RegisterColumnCaption(1, 1, 3, 1), QString("Material density"));
    EXPECT_TRUE(RegisterColumnCaption(1, 1, 8, 0).isEmpty());
    EXPECT_EQ(RegisterColumnCaption(2, 2, 5, 0), QString("Jy (oś kierunkowa)"));
    EXPECT_EQ(RegisterColumnCaption(2, 3, 8, 1), QString("Coord. system"));
    EXPECT_TRUE(RegisterColumnCaption(2, 5, 1, 0).isEmpty());
    EXPECT_EQ(RegisterColumnCaption(3, 9, 1, 0), QString("Schemat"));
    EXPECT_EQ(RegisterColumnCaption(3, 10, 3, 1), QString("Number of data"));
    EXPECT_EQ(RegisterColumnCaption(5, 1, 10, 0), QString("Par7"));
    EXPECT_EQ(RegisterColumnCaption(5, 6, 9, 1), QString("code"));
    EXPECT_EQ(RegisterColumnCaption(5, 7, 8, 0), QString("k"));
    EXPECT_EQ(RegisterColumnCaption(5, 7, 9, 0), QString("eps"));
}

TEST(RegisterKinds, DefaultCells) {
    NewEntryContext ctx;
    ctx.Scheme = 3;
    auto iso = DefaultCells(1, 1, ctx);
    EXPECT_EQ(iso[1], QString("0,0"));
    EXPECT_EQ(iso[6], QString("auto"));
    EXPECT_TRUE(iso[0].isEmpty());
    EXPECT_TRUE(iso[9].isEmpty());
    auto section = DefaultCells(2, 2, ctx);
    EXPECT_EQ(section[3], QString("0"));
    EXPECT_EQ(section[9], QString("DEF"));
    auto gravity = DefaultCells(3, 4, ctx);
    EXPECT_EQ(gravity[1], QString("3"));
    EXPECT_EQ(gravity[2], QString("1,0")); // a factor of the unit weight
    EXPECT_EQ(gravity[3], QString("x"));
    EXPECT_EQ(DefaultCells(3, 8, ctx)[3], QString("trans"));
    EXPECT_EQ(DefaultCells(3, 6, ctx)[2], QString("1,0"));
    EXPECT_EQ(DefaultCells(3, 12, ctx)[8], QString("2,65"));
    EXPECT_EQ(DefaultCells(5, 3, ctx)[2], QString("10000,0"));
    auto chr = DefaultCells(5, 6, ctx);
    EXPECT_EQ(chr[1], QString("0,0"));
    EXPECT_EQ(chr[3], QString("0"));
    EXPECT_EQ(chr[9], QString("0"));
    for (const QString& c : DefaultCells(3, 7, ctx))
        EXPECT_TRUE(c.isEmpty());
    for (const QString& c : DefaultCells(9, 9, ctx))
        EXPECT_TRUE(c.isEmpty());

    // Fixed supports: Z, fiX, fiY held in a 2D model, free in 3D.
    const char* twoD[] = {"", "No", "No", "Yes", "Yes", "Yes", "No"};
    auto s2 = DefaultCells(4, 1, ctx);
    ctx.Model3D = true;
    auto s3 = DefaultCells(4, 1, ctx);
    for (int c = 1; c <= 6; ++c) {
        EXPECT_EQ(s2[c], QString(twoD[c])) << c;
        EXPECT_EQ(s3[c], QString("No")) << c;
    }

    // Scheme name: no name, the current scheme, the chosen category.
    ctx.Category = "Wiatr";
    auto name = DefaultCells(3, 9, ctx);
    EXPECT_TRUE(name[0].isEmpty());
    EXPECT_EQ(name[1], QString("3"));
    EXPECT_EQ(name[2], QString("Wiatr"));

    // Time function: the chosen file and its pair count, "0" without a file.
    EXPECT_EQ(DefaultCells(3, 10, ctx)[3], QString("0"));
    ctx.DataFile = "/tmp/f.txt";
    ctx.DataCount = 12;
    auto fun = DefaultCells(3, 10, ctx);
    EXPECT_EQ(fun[2], QString("/tmp/f.txt"));
    EXPECT_EQ(fun[3], QString("12"));
    EXPECT_EQ(fun[4], QString("1,0"));
}

TEST(RegisterKinds, PickLists) {
    EXPECT_EQ(RegisterPickList(2, 3, 4, 0), (QStringList{"No", "Yes"}));
    EXPECT_EQ(RegisterPickList(2, 3, 8, 0), (QStringList{"global", "local"}));
    EXPECT_EQ(RegisterPickList(3, 1, 3, 0).size(), 12);
    EXPECT_EQ(RegisterPickList(3, 3, 6, 0).last(), QString("onPoint-M"));
    EXPECT_EQ(RegisterPickList(3, 4, 3, 0), (QStringList{"x", "y", "z"}));
    EXPECT_EQ(RegisterPickList(3, 8, 3, 0).first(), QString("trans"));
    EXPECT_EQ(RegisterPickList(3, 8, 3, 0).size(), 9);
    EXPECT_EQ(RegisterPickList(3, 9, 2, 0),
              (QStringList{"Inne", "Stałe", "Wiatr", "Śnieg", "Zmienne", "Temp"}));
    EXPECT_EQ(RegisterPickList(3, 9, 2, 1),
              (QStringList{"Other", "Permanent", "Wind", "Snow", "Variable", "Temp"}));
    EXPECT_EQ(RegisterPickList(3, 12, 2, 0), (QStringList{"methane", "propane", "hydrogen"}));
    EXPECT_EQ(RegisterPickList(5, 1, 2, 0).size(), 11);
    EXPECT_EQ(RegisterPickList(4, 1, 6, 1), (QStringList{"No", "Yes"}));
    EXPECT_TRUE(RegisterPickList(1, 1, 1, 0).isEmpty());
}

// The whole table, typed from the program's design: the captions and name
// prefixes of all 36 kinds, and every column's captions, default and pick
// list. A cell not listed has no caption, no default and no pick list.
namespace {

struct KindRow {
    int g, k;
    const char *polish, *english, *prefix;
};

const KindRow kKinds[] = {
    {1, 1, "Isotropia", "Isotropy", "Iso"},
    {1, 2, "Ortotropia", "Orthotropy", "Orto"},
    {1, 3, "Tarcie", "Friction", "M-tar"},
    {1, 4, "Wentyl", "Wents", "Went"},
    {2, 1, "Grubość elementu", "Thickness", "t"},
    {2, 2, "Pole przekroju pręta/belki", "Area of truss/beam section", "AJ"},
    {2, 3, "Przeguby", "Hinges", "Hinge"},
    {2, 4, "Temperatura w elemencie", "Temperature in elements", "Te"},
    {2, 5, "Translacja", "Translation", "Comp"},
    {2, 6, "Liczba punktów Gaussa", "Numbers of Gauss points", "Gauss"},
    {3, 1, "Siła skupiona", "Force", "P"},
    {3, 2, "Ciśnienie równomierne", "Rectangular pressure", "q"},
    {3, 3, "Ciśnienie trapezowe", "Trapezoidal pressure", "qt"},
    {3, 4, "Grawitacja", "Gravitation", "G"},
    {3, 5, "Temperatura w punktach", "Temperature in points", "T"},
    {3, 6, "Obc. kinematyczne", "Kinematical load", "a"},
    {3, 7, "Obc. sejsmiczne", "Seismic load", ""},
    {3, 8, "Masy skupione", "Point masses", "m"},
    {3, 9, "Nazwa schematu obciążeń", "Name of scheme", ""},
    {3, 10, "Funkcja czasu", "Function of time", "Fun"},
    {3, 11, "Funkcja położenia", "Function of moving", "Move"},
    {3, 12, "Funkcja wybuchu gazu", "Function of gas explosion", "Expl"},
    {3, 13, "Funkcja wentyla", "Function of vent area", "Av"},
    {4, 1, "Podpory sztywne", "Fixed", "S"},
    {4, 2, "Pokaż reakcje w podporze", "Reactions", "R"},
    {4, 3, "Więzy sprężyste", "Stiffnesses ", "k"},
    {4, 4, "Przemieszczenia", "Displacements", "d"},
    {4, 5, "Zagęszczanie siatki", "Mesh compaction", "Comp"},
    {5, 1, "Fizyczna", "Physical", "Plast"},
    {5, 2, "Geometryczna", "Geometrical", "Geom"},
    {5, 3, "Kontakt", "Contact", "Cont"},
    {5, 4, "P-Delta", "P-Delta", "PDel"},
    {5, 5, "Tarcie", "Friction", "Fric"},
    {5, 6, "Charakterystyka", "Characteristic", "Char"},
    {5, 7, "Sprężystość sprężyny", "Spring stiffness", "Stiff"},
    {5, 8, "Ruch swobodny", "Free moving", "Mot"},
};

// english nullptr: the same text in both languages. picks: items joined
// by "|", Polish (the English list is the same unless a test below says).
struct CellRow {
    int g, k, cell;
    const char *polish, *english, *value, *picks;
};

const char* const NoYes = "No|Yes";
const char* const Directions = "x|y|z|fix|fiy|fiz|normal-F|tangent-F|onPoint-F|normal-M|tangent-M|onPoint-M";
const char* const MassDirections = "trans|x|y|z|rotate|fix|fiy|fiz|all";

// The load-scheme number of a new entry in the fixture's context.
const char* const Scheme = "3";

const CellRow kCells[] = {
    {1, 1, 1, "E", nullptr, "0,0", ""},
    {1, 1, 2, "v", nullptr, "0,0", ""},
    {1, 1, 3, "Ciężar objętościowy", "Material density", "0,0", ""},
    {1, 1, 4, "Gęstość masy", "Mass density", "0,0", ""},
    {1, 1, 5, "alpha", nullptr, "0,0", ""},
    {1, 1, 6, "G", nullptr, "auto", ""},
    {1, 1, 7, "Komentarz", "Description", "", ""},
    {1, 1, 9, "Definicja", "Definition", "", ""},
    {1, 1, 10, "kontynuacja", "continuation", "", ""},
    {1, 2, 1, "Kąt fiX", "Angle fiX", "0,0", ""},
    {1, 2, 2, "Kąt fiY", "Angle fiY", "0,0", ""},
    {1, 2, 3, "Kąt fiZ", "Angle fiZ", "0,0", ""},
    {1, 2, 10, "kontynuacja", "continuation", "", ""},
    {1, 3, 1, "E osiowe", "E axial", "0,0", ""},
    {1, 3, 2, "E zgięciowe", "E beam", "0,0", ""},
    {1, 3, 3, "Ks", nullptr, "0,0", ""},
    {1, 3, 4, "Kk", nullptr, "0,0", ""},
    {1, 4, 1, "Masa gazu", "Mass of gas", "0,0", ""},
    {1, 4, 2, "Cd", nullptr, "1,0", ""},
    {1, 4, 3, "Izentropa", "Isentrope", "1,4", ""},
    {1, 4, 4, "Pat", nullptr, "101,3", ""},
    {1, 4, 5, "Po", nullptr, "101,3", ""},
    {1, 4, 6, "Ro", nullptr, "0,0", ""},
    {1, 4, 7, "Rb/Ru", nullptr, "0,0", ""},
    {1, 4, 8, "Vu/Vb", nullptr, "0,0", ""},

    {2, 1, 1, "Grubość", "Thickness", "0,0", ""},
    {2, 1, 2, "[t2]", nullptr, "0,0", ""},
    {2, 1, 3, "[t3]", nullptr, "0,0", ""},
    {2, 1, 4, "[t4]", nullptr, "0,0", ""},
    {2, 1, 5, "Komentarz", "Description", "", ""},
    {2, 1, 10, "kontynuacja", "continuation", "", ""},
    {2, 2, 1, "A", nullptr, "0,0", ""},
    {2, 2, 2, "Obrót przekroju", "Area rotation", "0,0", ""},
    {2, 2, 3, "Węzeł kierunkowy", "Direction-node", "0", ""},
    {2, 2, 4, "Js", nullptr, "0,0", ""},
    {2, 2, 5, "Jy (oś kierunkowa)", "Jy (direction axis)", "0,0", ""},
    {2, 2, 6, "Jz", nullptr, "0,0", ""},
    {2, 2, 7, "Komentarz", "Description", "", ""},
    {2, 2, 9, "Definicja", "Definition", "DEF", ""},
    {2, 2, 10, "kontynuacja", "continuation", "", ""},
    {2, 3, 1, "Węzeł, linia lub grupa", "Node, line or group", "1", ""},
    {2, 3, 2, "X", nullptr, "No", NoYes},
    {2, 3, 3, "Y", nullptr, "No", NoYes},
    {2, 3, 4, "Z", nullptr, "No", NoYes},
    {2, 3, 5, "fiX", nullptr, "No", NoYes},
    {2, 3, 6, "fiY", nullptr, "No", NoYes},
    {2, 3, 7, "fiZ", nullptr, "No", NoYes},
    {2, 3, 8, "Coord. system", nullptr, "global", "global|local"},
    {2, 4, 1, "Temp", nullptr, "0,0", ""},
    {2, 4, 2, "d Temp", nullptr, "0,0", ""},
    {2, 4, 10, "kontynuacja", "continuation", "", ""},
    {2, 5, 1, "", nullptr, "0", ""},
    {2, 5, 2, "", nullptr, "0", ""},
    {2, 6, 1, "Liczba punktów Gaussa", "Number of Gauss points", "0", ""},
    {2, 6, 2, "Stopień aproksymacji", "Number of approximation", "1", ""},

    // Loads: cell 1 is the scheme number in every kind but 3.7.
    {3, 1, 1, "Schemat", "Scheme", Scheme, ""},
    {3, 1, 2, "Wartość", "Value", "0,0", ""},
    {3, 1, 3, "Kierunek", "Direction", "x", Directions},
    {3, 1, 4, "[Param]", nullptr, "", ""},
    {3, 1, 5, "Komentarz", "Description", "", ""},
    {3, 2, 1, "Schemat", "Scheme", Scheme, ""},
    {3, 2, 2, "Wartość", "Value", "0,0", ""},
    {3, 2, 3, "Kierunek", "Direction", "x", Directions},
    {3, 2, 4, "[Param]", nullptr, "", ""},
    {3, 2, 5, "Komentarz", "Description", "", ""},
    {3, 3, 1, "Schemat", "Scheme", Scheme, ""},
    {3, 3, 2, "Wartość", "Value", "0,0", ""},
    {3, 3, 3, "Punkt", "Point", "0", ""},
    {3, 3, 4, "Wartość", "Value", "0,0", ""},
    {3, 3, 5, "Punkt", "Point", "0", ""},
    {3, 3, 6, "Kierunek", "Direction", "x", Directions},
    {3, 3, 7, "[Param]", nullptr, "", ""},
    {3, 3, 8, "Komentarz", "Description", "", ""},
    {3, 4, 1, "Schemat", "Scheme", Scheme, ""},
    {3, 4, 2, "Wartość", "Value", "1,0", ""},
    {3, 4, 3, "Kierunek", "Direction", "x", "x|y|z"},
    {3, 4, 4, "[Param]", nullptr, "", ""},
    {3, 4, 5, "Komentarz", "Description", "", ""},
    {3, 5, 1, "Schemat", "Scheme", Scheme, ""},
    {3, 5, 2, "Wartość", "Value", "0,0", ""},
    {3, 5, 3, "Punkt", "Point", "0", ""},
    {3, 5, 4, "Wartość", "Value", "0,0", ""},
    {3, 5, 5, "Punkt", "Point", "0", ""},
    {3, 5, 6, "[Param]", nullptr, "", ""},
    {3, 5, 7, "Komentarz", "Description", "", ""},
    {3, 6, 1, "Schemat", "Scheme", Scheme, ""},
    {3, 6, 2, "Wartość", "Value", "1,0", ""},
    {3, 6, 3, "Kierunek", "Direction", "x", MassDirections},
    {3, 6, 4, "[Param]", nullptr, "", ""},
    {3, 6, 5, "Komentarz", "Description", "", ""},
    {3, 8, 1, "Schemat", "Scheme", Scheme, ""},
    {3, 8, 2, "Wartość", "Value", "0,0", ""},
    {3, 8, 3, "Kierunek", "Direction", "trans", MassDirections},
    {3, 8, 4, "[Param]", nullptr, "", ""},
    {3, 8, 5, "Komentarz", "Description", "", ""},
    {3, 9, 1, "Schemat", "Scheme", Scheme, ""},
    {3, 9, 2, "Rodzaj", "Kind", "Wiatr", "Inne|Stałe|Wiatr|Śnieg|Zmienne|Temp"},
    {3, 10, 1, "Schemat", "Scheme", Scheme, ""},
    {3, 10, 2, "Zbiór danych", "Data file", "", ""},
    {3, 10, 3, "Ile pomiarów", "Number of data", "0", ""},
    {3, 10, 4, "Mnożnik", "Multiplier", "1,0", ""},
    {3, 10, 5, "Komentarz", "Description", "", ""},
    {3, 11, 1, "Schemat", "Scheme", Scheme, ""},
    {3, 11, 2, "Kroków", "Steps", "1", ""},
    {3, 11, 3, "X przyrost", "X increment", "0,0", ""},
    {3, 11, 4, "Y przyrost", "Y increment", "0,0", ""},
    {3, 11, 5, "Z przyrost", "Z increment", "0,0", ""},
    {3, 11, 6, "Komentarz", "Description", "", ""},
    {3, 12, 1, "Schemat", "Scheme", Scheme, ""},
    {3, 12, 2, "Gaz", "Gas", "methane", "methane|propane|hydrogen"},
    {3, 12, 3, "V", nullptr, "0,0", ""},
    {3, 12, 4, "Po", nullptr, "101,3", ""},
    {3, 12, 5, "ro", nullptr, "0,0", ""},
    {3, 12, 6, "Lmax/Lmin", nullptr, "1,0", ""},
    {3, 12, 7, "Wsp. presprężenia", "pre-compressed", "1,0", ""},
    {3, 12, 8, "Wsp. turbulizacji", "Turbulence factor", "2,65", ""},
    {3, 12, 9, "Wsp. stężenia", "Concentration coef.", "1,0", ""},
    {3, 12, 10, "Czas startu", "From time", "0,0", ""},
    {3, 13, 1, "Schemat", "Scheme", Scheme, ""},
    {3, 13, 2, "Av", nullptr, "0,0", ""},
    {3, 13, 3, "Pv", nullptr, "0,0", ""},
    {3, 13, 4, "Bezwładność", "Inertia", "0,0", ""},
    {3, 13, 5, "Pat", nullptr, "101,3", ""},
    {3, 13, 6, "Rb/Ru", nullptr, "0,0", ""},
    {3, 13, 7, "Vu/Vb", nullptr, "0,0", ""},
    {3, 13, 8, "Cd", nullptr, "1,0", ""},

    // Supports in a 2D model: Z, fiX and fiY held.
    {4, 1, 1, "X", nullptr, "No", NoYes},
    {4, 1, 2, "Y", nullptr, "No", NoYes},
    {4, 1, 3, "Z", nullptr, "Yes", NoYes},
    {4, 1, 4, "fiX", nullptr, "Yes", NoYes},
    {4, 1, 5, "fiY", nullptr, "Yes", NoYes},
    {4, 1, 6, "fiZ", nullptr, "No", NoYes},
    {4, 2, 1, "dX", nullptr, "0,0", ""},
    {4, 2, 2, "dY", nullptr, "0,0", ""},
    {4, 2, 3, "dZ", nullptr, "0,0", ""},
    {4, 2, 4, "Rotacyjne", "Rotation", "No", NoYes},
    {4, 3, 1, "dX", nullptr, "0,0", ""},
    {4, 3, 2, "dY", nullptr, "0,0", ""},
    {4, 3, 3, "dZ", nullptr, "0,0", ""},
    {4, 3, 4, "Rotacyjne", "Rotation", "No", NoYes},
    {4, 3, 5, "Sztywność", "Rigidity", "0,0", ""},
    {4, 4, 1, "Ux", nullptr, "0,0", ""},
    {4, 4, 2, "Uy", nullptr, "0,0", ""},
    {4, 4, 3, "Uz", nullptr, "0,0", ""},
    {4, 4, 4, "Rotacyjne", "Rotation", "No", NoYes},
    {4, 5, 1, "Stopień zagęszczenia", "Compaction level", "1", ""},
    {4, 5, 2, "Metoda", "Method", "1", ""},

    {5, 1, 1, "Kierunek", "Direction", "Symmetry", "Compression|Extension|Symmetry"},
    {5, 1, 2, "Kryterium", "Criterion", "VonMises",
     "SigmaX|SigmaY|SigmaZ|TauXY|TauYZ|TauXZ|VonMises|Tresca|Drucker-Prager|Coulomb-Mohr|Rankine"},
    {5, 1, 3, "Charakterystyka lub wartość", "Characteristic or value", "1", ""},
    {5, 1, 4, "Par1", nullptr, "", ""},
    {5, 1, 5, "Par2", nullptr, "", ""},
    {5, 1, 6, "Par3", nullptr, "", ""},
    {5, 1, 7, "Par4", nullptr, "", ""},
    {5, 1, 8, "Par5", nullptr, "", ""},
    {5, 1, 9, "Par6", nullptr, "", ""},
    {5, 1, 10, "Par7", nullptr, "", ""},
    {5, 3, 1, "Strefa kontaktu", "Zone of contact", "", ""},
    {5, 3, 2, "Sztywność kontaktu", "Stiffness of contact", "10000,0", ""},
    // Acceptance takes only a whole number here, so a new entry starts with one.
    {5, 5, 1, "Vgr", nullptr, "0", ""},
    {5, 6, 1, "sigma", nullptr, "0,0", ""},
    {5, 6, 2, "eps", nullptr, "0,0", ""},
    {5, 6, 3, "kod", "code", "0", ""},
    {5, 6, 4, "sigma", nullptr, "0,0", ""},
    {5, 6, 5, "eps", nullptr, "0,0", ""},
    {5, 6, 6, "kod", "code", "0", ""},
    {5, 6, 7, "sigma", nullptr, "0,0", ""},
    {5, 6, 8, "eps", nullptr, "0,0", ""},
    {5, 6, 9, "kod", "code", "0", ""},
    {5, 6, 10, "kontynuacja", "continuation", "", ""},
    {5, 7, 1, "Ko", nullptr, "0,0", ""},
    {5, 7, 2, "k", nullptr, "0,0", ""},
    {5, 7, 3, "eps", nullptr, "0,0", ""},
    {5, 7, 4, "k", nullptr, "0,0", ""},
    {5, 7, 5, "eps", nullptr, "0,0", ""},
    {5, 7, 6, "k", nullptr, "0,0", ""},
    {5, 7, 7, "eps", nullptr, "0,0", ""},
    {5, 7, 8, "k", nullptr, "0,0", ""},
    {5, 7, 9, "eps", nullptr, "0,0", ""},
    {5, 7, 10, "kontynuacja", "continuation", "", ""},
};

} // namespace

TEST(RegisterKinds, EveryKindAndEveryColumnOfTheTable) {
    ASSERT_EQ(std::size(kKinds), RegisterKinds().size());
    NewEntryContext ctx;
    ctx.Scheme = 3;
    ctx.Category = QString::fromUtf8("Wiatr");
    for (const KindRow& kind : kKinds) {
        SCOPED_TRACE(std::to_string(kind.g) + "." + std::to_string(kind.k));
        EXPECT_EQ(RegisterKindCaption(kind.g, kind.k, 0), QString::fromUtf8(kind.polish));
        EXPECT_EQ(RegisterKindCaption(kind.g, kind.k, 1), QString::fromUtf8(kind.english));
        EXPECT_EQ(RegisterKindPrefix(kind.g, kind.k), QString::fromUtf8(kind.prefix));
        // Column 0 is the name in every kind but the seismic load.
        const bool seismic = kind.g == 3 && kind.k == 7;
        EXPECT_EQ(RegisterColumnCaption(kind.g, kind.k, 0, 0), seismic ? QString() : QString("Nazwa"));
        EXPECT_EQ(RegisterColumnCaption(kind.g, kind.k, 0, 1), seismic ? QString() : QString("Name"));
        const auto defaults = DefaultCells(kind.g, kind.k, ctx);
        EXPECT_TRUE(defaults[0].isEmpty());
        for (int cell = 1; cell < RegisterCells; ++cell) {
            SCOPED_TRACE(cell);
            const CellRow* row = nullptr;
            for (const CellRow& c : kCells)
                if (c.g == kind.g && c.k == kind.k && c.cell == cell) row = &c;
            const QString polish = row ? QString::fromUtf8(row->polish) : QString();
            const QString english = row && row->english ? QString::fromUtf8(row->english) : polish;
            EXPECT_EQ(RegisterColumnCaption(kind.g, kind.k, cell, 0), polish);
            EXPECT_EQ(RegisterColumnCaption(kind.g, kind.k, cell, 1), english);
            EXPECT_EQ(defaults[size_t(cell)], row ? QString::fromUtf8(row->value) : QString());
            const QStringList picks =
                row && *row->picks ? QString::fromUtf8(row->picks).split('|') : QStringList();
            EXPECT_EQ(RegisterPickList(kind.g, kind.k, cell, 0), picks);
            // Only the scheme categories have words of their own in English.
            if (kind.g == 3 && kind.k == 9 && cell == 2)
                EXPECT_EQ(RegisterPickList(kind.g, kind.k, cell, 1),
                          (QStringList{"Other", "Permanent", "Wind", "Snow", "Variable", "Temp"}));
            else
                EXPECT_EQ(RegisterPickList(kind.g, kind.k, cell, 1), picks);
        }
    }
}
