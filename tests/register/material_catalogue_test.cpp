// The material catalogue against the standards its sections name, the cells
// its OK writes, the definition codes and damaged files.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QFile>
#include <QTemporaryDir>
#include <cmath>

#include "register/material_catalogue.h"
#include "register/steel_profiles.h"

using namespace kelta;

namespace {

QString CataloguePath() {
    return QStringLiteral(KELTA_SOURCE_DIR "/data/material-catalogue.txt");
}

const MaterialCatalogue& Catalogue() {
    static MaterialCatalogue c = [] {
        MaterialCatalogue cat;
        cat.Load(CataloguePath());
        return cat;
    }();
    return c;
}

// Field f of class i of section k, as the steel check reads it.
double Field(int k, int i, int f) {
    const float start = *Catalogue().WezWartosc(1, k);
    const auto v = Catalogue().WezWartosc(int(std::lround(start)) + i, f);
    EXPECT_TRUE(v) << k << " " << i << " " << f;
    return v.value_or(-1);
}

} // namespace

TEST(MaterialCatalogue, LoadsAndReadsByLineAndField) {
    ASSERT_TRUE(Catalogue().Available())
        << CatalogueProblemMessage(CatalogueKind::Materials, Catalogue().Problem(), 1).toStdString();
    // Line 1 holds the first class line of every section.
    const int starts[] = {4, 17, 30, 43, 57, 74, 84, 121, 132, 153};
    for (int k = 1; k <= 10; ++k) {
        EXPECT_EQ(*Catalogue().WezWartosc(1, k), starts[k - 1]);
        EXPECT_EQ(MaterialClassList(k).size(), MaterialSectionInfo(k).Rows + (k == 5 || k == 7 ? 1 : 0));
    }
    // The first class of section 1, whole.
    const double b75[] = {5.7, 0.72, 4.4, 0.48, 3.6, 0.38, 0, 14700, 0.00001, 2.5, 0.16};
    for (int f = 2; f <= 12; ++f)
        EXPECT_FLOAT_EQ(Field(1, 0, f), float(b75[f - 2]));
    // Nothing for a field that is no number, a line or field out of range.
    EXPECT_FALSE(Catalogue().WezWartosc(4, 1)); // the class name
    EXPECT_FALSE(Catalogue().WezWartosc(2, 1)); // an empty line
    EXPECT_FALSE(Catalogue().WezWartosc(0, 1));
    EXPECT_FALSE(Catalogue().WezWartosc(158, 1));
    EXPECT_FALSE(Catalogue().WezWartosc(4, 0));
    EXPECT_FALSE(Catalogue().WezWartosc(4, 256));
}

TEST(MaterialCatalogue, EurocodeConcreteFollowsTable31) {
    const QStringList names = MaterialClassList(5);
    for (int i = 0; i < 14; ++i) {
        // fck and fck,cube from the class name "C30/37 ".
        const QStringList parts = names[i].trimmed().mid(1).split('/');
        const double fck = parts[0].toDouble(), cube = parts[1].toDouble();
        const double fcm = fck + 8;
        const double fctm = fck <= 50 ? 0.30 * std::pow(fck, 2.0 / 3) : 2.12 * std::log(1 + fcm / 10);
        EXPECT_EQ(Field(5, i, 2), fck);
        EXPECT_EQ(Field(5, i, 3), cube);
        EXPECT_EQ(Field(5, i, 4), fcm);
        // The table rounds to 0,1 MPa, its fractiles from the rounded fctm.
        EXPECT_NEAR(Field(5, i, 5), fctm, 0.051) << names[i].toStdString();
        EXPECT_NEAR(Field(5, i, 6), 0.7 * fctm, 0.1) << names[i].toStdString();
        EXPECT_NEAR(Field(5, i, 7), 1.3 * fctm, 0.1) << names[i].toStdString();
        // Ecm = 22 (fcm / 10)^0,3 GPa to whole GPa; C30/37 keeps 32000.
        const double ecm = names[i] == "C30/37 " ? 32000 : 1000 * std::round(22 * std::pow(fcm / 10, 0.3));
        EXPECT_EQ(Field(5, i, 8), ecm) << names[i].toStdString();
    }
}

TEST(MaterialCatalogue, StructuralSteelFollowsTheStandards) {
    // EN 1993-1-1 Table 3.1 as corrected by AC:2009 (t <= 40 mm, 40 < t <= 80
    // mm; S355's fu 490, not the 510 printed before the corrigendum); S460 as
    // kept: the table's S450, 440/550 and 410/550.
    const double en[8][2] = {{235, 360}, {215, 360}, {275, 430}, {255, 410},
                             {355, 490}, {335, 470}, {440, 550}, {410, 550}};
    for (int i = 0; i < 8; ++i) {
        const auto c = Catalogue().SteelByCode(MaterialDefinitionCode(8, i));
        ASSERT_TRUE(c);
        EXPECT_EQ(*c->Re, en[i][0]);
        EXPECT_EQ(*c->Rm, en[i][1]);
        EXPECT_EQ(c->E, 210000);
    }
    const auto st3v = Catalogue().SteelByCode(" 7x12");
    ASSERT_TRUE(st3v);
    EXPECT_EQ(st3v->ListText, "St3V     16 mm < t <= 40 mm");
    EXPECT_EQ(*st3v->Re, 225);
    EXPECT_EQ(*st3v->Rm, 375);
    // Concrete and timber are never read as steel; a code naming no class gives nothing.
    EXPECT_FALSE(Catalogue().SteelByCode(" 5x 3"));
    EXPECT_TRUE(Catalogue().ByCode(" 5x 3"));
    EXPECT_FALSE(Catalogue().SteelByCode(" 9x 5"));
    EXPECT_FALSE(Catalogue().ByCode(" 7x34")); // the empty last item
    EXPECT_FALSE(Catalogue().ByCode(" 5x14"));
    EXPECT_FALSE(Catalogue().ByCode("11x 0"));
    EXPECT_FALSE(Catalogue().ByCode("C24"));
}

TEST(MaterialCatalogue, TimberFollowsEn338) {
    // EN 338:2003: E0,mean (kN/mm2), rho,mean (kg/m3), Gmean (kN/mm2).
    const double en338[18][3] = {{7, 350, 0.44},  {8, 370, 0.50},  {9, 380, 0.56},    {9.5, 390, 0.59},
                                 {10, 410, 0.63}, {11, 420, 0.69}, {11.5, 450, 0.72}, {12, 460, 0.75},
                                 {13, 480, 0.81}, {14, 500, 0.88}, {15, 520, 0.94},   {16, 550, 1.00},
                                 {10, 640, 0.60}, {10, 670, 0.65}, {11, 700, 0.70},   {14, 780, 0.88},
                                 {17, 840, 1.06}, {20, 1080, 1.25}};
    for (int i = 0; i < 18; ++i) {
        const auto c = Catalogue().Class(9, i);
        ASSERT_TRUE(c);
        EXPECT_DOUBLE_EQ(c->E, en338[i][0] * 1000);
        EXPECT_NEAR(c->Density, en338[i][1] / 1000, 1e-9);
        EXPECT_NEAR(*c->Gmean, en338[i][2] * 1000, 1e-9);
        EXPECT_DOUBLE_EQ(c->V, 0.3);
        EXPECT_DOUBLE_EQ(c->Alfa, 0.000005);
    }
}

TEST(MaterialCatalogue, CellsWrittenByOk) {
    struct Case {
        int section, item, force, length, time;
        bool direct;
        const char *e, *v, *weight, *mass, *g, *code, *text;
    };
    // Cell 3 the unit weight rho g (g = 9,81 m/s2) in force per length
    // cubed, cell 4 the mass density in force time2 per length to the
    // fourth: B20 2,5 t/m3 is 24,53 kN/m3 and 2,5 kN s2/m4, 2,453E-05 N/mm3
    // and 2,5E-09 N s2/mm4 = 2,5E-03 N ms2/mm4 (g/mm3); S355 7,85 t/m3 is
    // 7,85 kN s2/m4 = 7,85 / 3600 kN min2/m4 (3600 t/m3).
    const Case cases[] = {
        {1, 5, 1, 2, 1, false, "2,7E07", "0,16", "24,53", "2,5", nullptr, " 1x 5", "B20 "},
        {1, 5, 0, 0, 1, false, "2,7E04", "0,16", "2,453E-05", "2,5E-09", nullptr, " 1x 5", "B20 "},
        {1, 5, 0, 0, 0, false, "2,7E04", "0,16", "2,453E-05", "0,0025", nullptr, " 1x 5", "B20 "},
        {9, 5, 1, 2, 1, false, "1,1E07", "0,3", "4,12", "0,42", "6,9E05", " 9x 5", "C24 "},
        {9, 5, 1, 2, 1, true, "1,1E07", "0,3", "4,12", "0,42", "6,9E05", " 9x 5", "C24 "},
        {8, 4, 1, 2, 1, true, "2,1E08", "0,3", "77,01", "7,85", "auto", " 8x 4", "S355   t <= 40 mm"},
        {8, 4, 1, 2, 1, false, "2,1E08", "0,3", "77,01", "7,85", nullptr, " 8x 4", "S355   t <= 40 mm"},
        {8, 4, 1, 2, 2, false, "2,1E08", "0,3", "77,01", "0,002181", nullptr, " 8x 4", "S355   t <= 40 mm"},
        {8, 4, 3, 1, 1, false, "0,021", "0,3", "7,701E-11", "7,85E-14", nullptr, " 8x 4",
         "S355   t <= 40 mm"},
    };
    for (const Case& c : cases) {
        const auto cls = Catalogue().Class(c.section, c.item);
        ASSERT_TRUE(cls);
        const auto cells =
            MaterialEntryCells(*cls, *MaterialFactors(c.force, c.length, c.time), c.direct, QString());
        EXPECT_EQ(*cells[1], c.e);
        EXPECT_EQ(*cells[2], c.v);
        EXPECT_EQ(*cells[3], c.weight);
        EXPECT_EQ(*cells[4], c.mass);
        EXPECT_EQ(*cells[5], c.section == 9 ? "5E-06" : c.section == 8 ? "1,2E-05" : "1E-05");
        EXPECT_EQ(cells[6].has_value(), c.g != nullptr);
        if (c.g) {
            EXPECT_EQ(*cells[6], c.g);
        }
        EXPECT_EQ(*cells[7], c.text);
        EXPECT_EQ(*cells[9], c.code);
        EXPECT_FALSE(cells[0] || cells[8] || cells[10]);
    }
    // A timber entry changed to a steel class in register mode loses its Gmean.
    const auto s235 = Catalogue().Class(8, 0);
    EXPECT_EQ(*MaterialEntryCells(*s235, *MaterialFactors(1, 2, 1), false, " 9x 5")[6], "auto");
    EXPECT_FALSE(MaterialEntryCells(*s235, *MaterialFactors(1, 2, 1), false, " 5x 5")[6]);
    // The general units have no factors.
    EXPECT_FALSE(MaterialFactors(4, 2, 1));
    EXPECT_FALSE(MaterialFactors(1, 3, 1));
    EXPECT_TRUE(MaterialFactors(3, 0, 1)); // GN is accepted
}

TEST(MaterialCatalogue, DefinitionCodesBothWays) {
    const std::tuple<int, int, const char*> codes[] = {
        {1, 5, " 1x 5"}, {10, 3, "10x 3"}, {7, 33, " 7x33"}, {1, 0, " 1x 0"}};
    for (const auto& [k, i, text] : codes) {
        EXPECT_EQ(MaterialDefinitionCode(k, i), text);
        const auto parsed = ParseMaterialDefinitionCode(text);
        ASSERT_TRUE(parsed) << text;
        EXPECT_EQ(parsed->first, k);
        EXPECT_EQ(parsed->second, i);
    }
    for (const char* bad : {"", "1x5", " 1x 5 ", " 1-x5", "ab x 5", "B20 ", " 1x  "})
        EXPECT_FALSE(ParseMaterialDefinitionCode(bad)) << bad;
}

TEST(MaterialCatalogue, DamagedFilesAreRefused) {
    QFile f(CataloguePath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QStringList good = QString::fromUtf8(f.readAll()).split('\n');
    good.removeLast();
    QTemporaryDir dir;
    const QString path = dir.filePath("material-catalogue.txt");
    auto load = [&](const QStringList& lines) {
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write((lines.join('\n') + '\n').toUtf8());
        out.close();
        MaterialCatalogue c;
        EXPECT_FALSE(c.Load(path));
        EXPECT_FALSE(c.Available());
        EXPECT_FALSE(c.ByCode(" 1x 5"));
        EXPECT_FALSE(c.WezWartosc(4, 9));
        return CatalogueProblemMessage(CatalogueKind::Materials, c.Problem(), 1);
    };
    EXPECT_EQ(load(good.mid(0, 100)),
              "The material catalogue is damaged: " + path + ", line 101: the file ends too early");
    QStringList point = good;
    point[8].replace("27000", "27.00");
    EXPECT_EQ(load(point),
              "The material catalogue is damaged: " + path + ", line 9: field 9 is not a number");
    QStringList shifted = good;
    shifted.insert(20, shifted[20]);
    EXPECT_EQ(load(shifted),
              "The material catalogue is damaged: " + path + ", line 28: the line should be empty");
}

// A catalogue path that names a pipe, a device or a folder is refused at
// once (a pipe would hold the start of the program, /dev/zero feed it for
// ever), and so is a file far larger than a catalogue; the message names the
// file. The steel profile catalogue reads through the same reader.
TEST(MaterialCatalogue, ACatalogueThatIsNoRegularFileIsRefusedAtOnce) {
    QTemporaryDir dir;
    const QString pipe = dir.filePath("pipe.txt"), big = dir.filePath("big.txt");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(MaxCatalogueBytes + 1));
    }
    const char* notRegular = "it is not a regular file (but a folder, a pipe or a device)";
    const std::pair<QString, const char*> cases[] = {
        {pipe, notRegular},
        {QStringLiteral("/dev/zero"), notRegular},
        {dir.path(), notRegular},
        {big, "the file is larger than a catalogue can be"},
    };
    for (const auto& [path, detail] : cases) {
        SCOPED_TRACE(path.toStdString());
        MaterialCatalogue materials;
        EXPECT_FALSE(materials.Load(path));
        EXPECT_EQ(CatalogueProblemMessage(CatalogueKind::Materials, materials.Problem(), 1),
                  "The material catalogue is damaged: " + path + ": " + detail);
        SteelProfileCatalogue profiles;
        EXPECT_FALSE(profiles.Load(path));
        EXPECT_TRUE(profiles.Problem());
    }
}
