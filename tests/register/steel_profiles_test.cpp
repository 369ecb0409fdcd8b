// The steel profile catalogue file: its layout, its rows against published
// EN 10365 values and closed forms, channel pairs against Steiner's theorem,
// and damaged files.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <cmath>
#include <numbers>

#include "core/numbers.h"
#include "register/section_entry.h"
#include "register/steel_profiles.h"

using namespace kelta;

namespace {

QString CataloguePath() {
    // The preprocessor joins the macro and the literal, so the path is fixed at build time and the
    // tests can be started from any working directory.
    return QStringLiteral(KELTA_SOURCE_DIR "/data/steel-profiles.tsv");
}

// The catalogue is loaded on the first call and shared by the tests after that. Load's result is
// dropped here; a failed load shows in the first test, which asserts Available() and prints the
// problem's message.
const SteelProfileCatalogue& Catalogue() {
    static SteelProfileCatalogue c = [] {
        SteelProfileCatalogue cat;
        cat.Load(CataloguePath());
        return cat;
    }();
    return c;
}

// Family and Item stay -1 and Row stays null when no family has the name. Row points into the
// static catalogue, so it can be used until the program ends.
struct Found {
    int Family = -1, Item = -1;
    const SteelProfile* Row = nullptr;
};
// The first family holding the name wins. The comparison is exact, blanks included, so the angle
// stored as "90x60x8 " is not found without its last blank.
Found ByName(const QString& name) {
    for (int k = 0; k < ProfileFamilyCount; ++k) {
        const QStringList names = Catalogue().Names(k);
        const int i = int(names.indexOf(name));
        if (i >= 0) return {k, i, Catalogue().Find(k, i)};
    }
    return {};
}

// The tolerance is relative to the published value: 0.005 on 53.81 allows about 0.27. A published
// zero would allow no deviation at all, which is why callers skip zeros.
void ExpectWithin(double actual, double published, double tol, const char* what) {
    EXPECT_NEAR(actual, published, std::abs(published) * tol) << what;
}

// Index i of the list is line i + 1 of the file, the numbering the damage messages below are
// checked against.
QStringList FileLines() {
    QFile f(CataloguePath());
    // ASSERT_TRUE would not compile here, because it returns nothing from a function that must
    // return a list.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    QStringList lines = QString::fromUtf8(f.readAll()).split('\n');
    // The newline ending the last row makes split() give one more, empty piece. Without this
    // removal the damaged copies written below would end in a blank line.
    lines.removeLast();
    return lines;
}

} // namespace

TEST(SteelProfileCatalogue, LoadsEveryRowAtItsLine) {
    ASSERT_TRUE(Catalogue().Available())
        << CatalogueProblemMessage(CatalogueKind::SteelProfiles, Catalogue().Problem(), 1).toStdString();
    // Both name lists are indexed by family number, so a change in the order of the families means
    // reordering them too.
    const char* first[] = {"L20x20x3", "45x30x4", "UPN50",   "UPE80",      "T30",      "Z80",
                           "IPN80",    "IPEAA80", "HE100AA", "HD260x54,1", "HP200x43", "ø20,0x2,3"};
    const char* last[] = {"L250x250x35", "L200x100x14", "UE200",   "UPE400",     "T80",       "Z100",
                          "IPN550",      "IPE750x196",  "HL1100R", "HD400x1086", "HP400x231", "ø508,0x30,0"};
    const QStringList lines = FileLines();
    int rows = 0;
    for (int k = 0; k < ProfileFamilyCount; ++k) {
        const ProfileFamily& f = ProfileFamilies()[size_t(k)];
        const QStringList names = Catalogue().Names(k);
        // An assertion rather than an expectation, because front() and back() below must not be
        // called on an empty list and the row loop indexes names by f.Rows.
        ASSERT_EQ(names.size(), f.Rows) << k;
        EXPECT_EQ(names.front(), QString::fromUtf8(first[k]));
        EXPECT_EQ(names.back(), QString::fromUtf8(last[k]));
        for (int i = 0; i < f.Rows; ++i)
            EXPECT_TRUE(lines[f.FirstRow() + i].startsWith(names[i] + '\t'));
        rows += int(names.size());
    }
    EXPECT_EQ(rows, ProfileRowCount);
    // Trimming the names on loading would break the row check above, which expects the name to be
    // followed directly by the tab.
    EXPECT_EQ(Catalogue().Names(1)[5], "90x60x8 "); // its blank before the tab stays
    EXPECT_EQ(Catalogue().Find(2, 0)->Texts[FieldF], "7,12");
    // A family or an item outside the catalogue gives a null row, not a neighbouring one. Families
    // run from 0 to 11 here, so 12 is the first number past them.
    EXPECT_EQ(Catalogue().Find(12, 0), nullptr);
    EXPECT_EQ(Catalogue().Find(2, 25), nullptr);
}

// The fields are compared as text, so the decimal comma and the closing zeros count: "2,890" read
// as "2,89" would fail although the number is the same.
TEST(SteelProfileCatalogue, ReferenceRowsAsGiven) {
    // Fields 0 to 5 and 14 to 19; HE300C carries F 225 and UPN100 ey 15,5,
    // the published values, where the reference gave 68,48 and 20,3.
    const QStringList rows[] = {
        {"L20x20x3", "1,12", "0,879", "0,388", "0,388", "0,033", "20", "20", "3", "3", "5,96", "5,96"},
        {"45x30x4", "2,88", "2,26", "5,81", "2,06", "0,150", "45", "30", "4", "4", "7,2", "14,8"},
        {"UPN100", "13,5", "10,6", "206", "29,3", "2,890", "100", "50", "6", "8,5", "15,5", "50"},
        {"Z80", "11,9", "9,4", "195,43", "23,03", "1,645", "80", "65", "6", "6", "63", "40"},
        {"HE300C", "225", "177", "40950", "13736", "598,300", "320", "305", "16", "29", "152,5", "160"},
        {"ø20,0x2,3", "1,28", "1", "0,51", "0,51", "1,019", "20", "20", "2,3", "2,3", "10", "10"},
    };
    for (const QStringList& want : rows) {
        const Found f = ByName(want[0]);
        ASSERT_NE(f.Row, nullptr) << want[0].toStdString();
        QStringList got;
        // These indices must stay in step with the columns of the rows above: twelve fields
        // picked, twelve strings in each row.
        for (int i : {0, 1, 2, 3, 4, 5, 14, 15, 16, 17, 18, 19})
            got << f.Row->Texts[size_t(i)];
        EXPECT_EQ(got, want);
    }
}

TEST(SteelProfileCatalogue, RowsAgainstPublishedValues) {
    struct Published {
        const char* name;
        double A, Iy, Iz, Wy, Wz, Wyp, Wzp, It; // cm2, cm4, cm3; 0: not checked
    };
    // EN 10365 (ArcelorMittal sales programme tables).
    const Published table[] = {
        {"IPE300", 53.81, 8356, 603.8, 557.1, 80.5, 628.4, 125.2, 20.12},
        {"HE200B", 78.08, 5696, 2003, 569.6, 200.3, 642.5, 305.8, 59.28},
        {"UPN100", 13.5, 206, 29.3, 41.2, 8.49, 0, 0, 0},
        {"L100x100x10", 19.2, 177, 177, 24.6, 0, 0, 0, 0},
    };
    for (const Published& p : table) {
        const Found f = ByName(p.name);
        ASSERT_NE(f.Row, nullptr) << p.name;
        const SteelProfile& r = *f.Row;
        ExpectWithin(r.F, p.A, 0.005, p.name);
        ExpectWithin(r.Iy, p.Iy, 0.005, p.name);
        ExpectWithin(r.Iz, p.Iz, 0.005, p.name);
        ExpectWithin(r.Wy, p.Wy, 0.005, p.name);
        // The zeros in the table mean that no value was typed in, so they are tested before the
        // comparison and not taken as published values.
        if (p.Wz) ExpectWithin(r.Wz, p.Wz, 0.005, p.name);
        if (p.Wyp) ExpectWithin(r.Wyp, p.Wyp, 0.005, p.name);
        if (p.Wzp) ExpectWithin(r.Wzp, p.Wzp, 0.005, p.name);
        // The torsion constant gets 2 % where the other values get 0.5 %: for IPE300 that is 20.12
        // give or take 0.40.
        if (p.It) ExpectWithin(r.Is, p.It, 0.02, p.name);
    }
    // The table above leaves out UPN100's torsion constant and has no column for ey, so both are
    // checked here. ey is in millimetres.
    EXPECT_DOUBLE_EQ(ByName("UPN100").Row->ey, 15.5);
    EXPECT_DOUBLE_EQ(ByName("UPN100").Row->Is, 2.890);
    EXPECT_NEAR(ByName("L100x100x10").Row->ey, 28.2, 0.05);
}

TEST(SteelProfileCatalogue, TubesFollowTheirClosedForm) {
    const double Pi = std::numbers::pi;
    const QStringList names = Catalogue().Names(11);
    for (int i = 0; i < names.size(); ++i) {
        const SteelProfile& r = *Catalogue().Find(11, i);
        // For the tube 20,0x2,3 this gives D = 2, t = 0.23 and d = 1.54, hence A = 1.279 and I =
        // 0.509, which the row holds rounded as 1,28 and 0,51.
        const double D = r.h / 10, t = r.t / 10, d = D - 2 * t; // cm
        const double A = Pi / 4 * (D * D - d * d), I = Pi / 64 * (std::pow(D, 4) - std::pow(d, 4));
        // Half a unit of the second decimal is 0.005; the extra 0.0001 leaves room for values that
        // lie right at the rounding limit.
        EXPECT_NEAR(r.F, A, 0.0051) << names[i].toStdString();
        EXPECT_NEAR(r.Iy, I, 0.0051) << names[i].toStdString();
        EXPECT_DOUBLE_EQ(r.Iy, r.Iz);
        if (i > 0) { // the reference row keeps its 1,019
            // For a circular tube the torsion constant is the polar moment, the sum of two equal
            // moments of inertia, hence 2 I.
            EXPECT_NEAR(r.Is, 2 * I, 0.0006) << names[i].toStdString();
        }
        // The pipe shape of the same diameters gives the same area and inertia.
        const SectionResult pipe = ComputeShape(SectionShape::Pipe, std::vector<double>{D, d});
        ASSERT_TRUE(pipe.Ok());
        EXPECT_NEAR(pipe.Properties.A, r.F, 0.0051);
        EXPECT_NEAR(pipe.Properties.Jy, r.Iy, 0.0051);
    }
}

TEST(SteelProfileCatalogue, ChannelPairsFollowSteiner) {
    const Found upn = ByName("UPN100");
    // The family and item numbers are pinned because the description checked further down spells
    // them out as "2-3".
    ASSERT_EQ(upn.Family, 2);
    ASSERT_EQ(upn.Item, 3);
    // Published UPN 100: A 13,5 cm2, Iz 29,3 cm4, ey 1,55 cm, flange 5 cm.
    const double A = 13.5, Iz = 29.3, ey = 1.55, flange = 5.0, half = 5.0; // e = 0,1 m
    // d is the distance in cm from a channel's own centroid to the axis midway between the two; jz
    // is the text expected in the register cell.
    struct Case {
        PairArrangement pair;
        double d;
        const char* jz;
    };
    // Inward gives d = 5 + 5 - 1.55 = 8.45 and 2 (29.3 + 13.5 x 8.45^2) = 1986 cm4. Back to back
    // gives d = 5 + 1.55 = 6.55 and 1217 cm4.
    const Case cases[] = {{PairArrangement::FlangesInward, half + flange - ey, "1,986E-05"},
                          {PairArrangement::BackToBack, half + ey, "1,217E-05"}};
    for (const Case& c : cases) {
        SectionInput in;
        in.Shape = SectionShape::Profile;
        in.Family = upn.Family;
        in.Item = upn.Item;
        in.Pair = c.pair;
        in.Spacing = "0,1";
        const SectionOutcome o = ComputeSectionEntry(in, Catalogue(), 2, 1, {});
        ASSERT_TRUE(o.Ok());
        // The factor 1e-8 takes cm4 to m4, since length unit 2 is the metre.
        EXPECT_NEAR(o.Properties.Jz, 2 * (Iz + A * c.d * c.d) * 1e-8, 1e-12);
        EXPECT_EQ(*o.Cells[6], c.jz);
        // The area and the two inertias below are plain doubles of one channel, the same in both
        // arrangements: 2 x 13.5 cm2 = 0.0027 m2, 2 x 2.89 cm4 and 2 x 206 cm4. The spacing
        // changes only Jz.
        EXPECT_EQ(*o.Cells[1], "0,0027");
        EXPECT_EQ(*o.Cells[4], "5,78E-08");
        EXPECT_EQ(*o.Cells[5], "4,12E-06");
        EXPECT_EQ(*o.Cells[0], "2xUPN100");
        EXPECT_EQ(*o.Cells[7], "m4");
    }
    SectionInput in;
    in.Shape = SectionShape::Profile;
    in.Family = upn.Family;
    in.Item = upn.Item;
    in.Pair = PairArrangement::FlangesInward;
    in.Spacing = "0,100";
    // The spacing appears at the end as it was typed, so "0,100" keeps its zeros.
    EXPECT_EQ(*ComputeSectionEntry(in, Catalogue(), 2, 1, {}).Cells[9],
              "Profile 2-3xh = 100 mmxs = 50 mmxt = 8,5 mmxg = 6 mmxd1 = 0,100");
    // In mm a spacing of 100 counts as 5 cm on each side; areas and inertias
    // are scaled by 100 and 10000.
    in.Spacing = "100";
    const SectionOutcome mm = ComputeSectionEntry(in, Catalogue(), 0, 1, {});
    EXPECT_NEAR(mm.Properties.Jz, 2 * (Iz + A * (half + flange - ey) * (half + flange - ey)) * 1e4, 1e-6);
    EXPECT_EQ(*mm.Cells[1], "2700");
    EXPECT_EQ(*mm.Cells[7], "mm4");
    // The spacing is still "100" here, yet a single profile gives the values of one channel, 1350
    // mm2 and 206 cm4, and its name loses the "2x".
    in.Pair = PairArrangement::Single;
    const SectionOutcome single = ComputeSectionEntry(in, Catalogue(), 0, 1, {});
    EXPECT_EQ(*single.Cells[1], "1350");
    EXPECT_EQ(*single.Cells[5], "2,06E06");
    EXPECT_EQ(*single.Cells[0], "UPN100");
    // A spacing that is not a number, and the general units, refuse the profile.
    in.Pair = PairArrangement::BackToBack;
    in.Spacing = "abc";
    EXPECT_EQ(ComputeSectionEntry(in, Catalogue(), 2, 1, {}).State, SectionOutcome::Status::BadSpacing);
    // A valid spacing is put back first, so that length unit 3 is the one remaining reason for the
    // refusal.
    in.Spacing = "0,1";
    EXPECT_EQ(ComputeSectionEntry(in, Catalogue(), 3, 1, {}).State, SectionOutcome::Status::NoUnits);
}

TEST(SteelProfileCatalogue, DamagedFilesAreRefusedWithFileAndLine) {
    QTemporaryDir dir;
    const QStringList good = FileLines();
    // The same path is overwritten for each case. The local QFile closes when the lambda returns,
    // so the whole text is on disk before the catalogue loads it.
    auto write = [&](const QStringList& lines) {
        const QString path = dir.filePath("steel-profiles.tsv");
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write((lines.join('\n') + '\n').toUtf8());
        return path;
    };
    struct Case {
        const char* what;
        // The list is taken by value, so each case damages its own copy and the good lines serve
        // the next one.
        std::function<QStringList(QStringList)> damage;
        const char* english; // after "<file>"
    };
    const Case cases[] = {
        {"truncated", [](QStringList l) { return l.mid(0, 600); }, ", line 601: the file ends too early"},
        {"missing tab",
         [](QStringList l) {
             l[151].replace("15,5\t50", "15,5 50");
             return l;
         },
         ", line 152: 19 fields instead of 20"},
        {"decimal point",
         [](QStringList l) {
             // The message counts fields from 1, so ey, at index 18 of Texts, is reported as field
             // 19.
             l[151].replace("15,5\t50", "15.5\t50");
             return l;
         },
         ", line 152: field 19 is not a number"},
        {"row out of place",
         [](QStringList l) {
             l.insert(160, l[151]);
             return l;
         },
         ", line 174: a header line is missing or out of place"},
    };
    for (const Case& c : cases) {
        const QString path = write(c.damage(good));
        SteelProfileCatalogue cat;
        EXPECT_FALSE(cat.Load(path)) << c.what;
        EXPECT_FALSE(cat.Available());
        // UPN100 must be missing even where the damage lies after its row, as in the truncated
        // file: a refused file leaves no rows behind from the part already read.
        EXPECT_EQ(cat.Find(2, 3), nullptr);
        EXPECT_EQ(CatalogueProblemMessage(CatalogueKind::SteelProfiles, cat.Problem(), 1),
                  "The steel profile catalogue is damaged: " + path + c.english)
            << c.what;
    }
    SteelProfileCatalogue missing;
    EXPECT_FALSE(missing.Load(dir.filePath("none.tsv")));
    EXPECT_EQ(CatalogueProblemMessage(CatalogueKind::SteelProfiles, missing.Problem(), 0),
              "Katalog kształtowników jest uszkodzony: " + dir.filePath("none.tsv") +
                  ": brak pliku lub nie można go odczytać");
    // Shapes 0 to 4 do without the catalogue; profiles say it is unavailable.
    SectionInput rect;
    rect.Boxes = {"0,2", "0,5"};
    EXPECT_TRUE(ComputeSectionEntry(rect, missing, 2, 0, {}).Ok());
    SectionInput profile;
    profile.Shape = SectionShape::Profile;
    profile.Family = 7;
    profile.Item = 0;
    EXPECT_EQ(ComputeSectionEntry(profile, missing, 2, 0, {}).State, SectionOutcome::Status::NoCatalogue);
}

// Every tee of the catalogue against EN 10055's table, typed from the
// standard: A (cm2), Iy about the axis parallel to the flange, Iz (cm4), Wy,
// Wz (cm3) and the centroid's distance e from the flange's face (mm); the
// mass is 0,785 A.
TEST(SteelProfiles, TeesAreThoseOfEN10055) {
    struct Tee {
        const char* name;
        double A, Iy, Iz, Wy, Wz, e;
    };
    const Tee tees[] = {
        {"T30", 2.26, 1.72, 0.87, 0.80, 0.58, 8.5},  {"T35", 2.97, 3.10, 1.57, 1.23, 0.90, 9.9},
        {"T40", 3.77, 5.28, 2.58, 1.84, 1.29, 11.2}, {"T50", 5.66, 12.1, 6.06, 3.36, 2.42, 13.9},
        {"T60", 7.94, 23.8, 12.2, 5.48, 4.07, 16.6}, {"T70", 10.6, 44.5, 22.1, 8.79, 6.32, 19.4},
        {"T80", 13.6, 73.7, 37.0, 12.8, 9.25, 22.2},
    };
    // The family must hold as many tees as the table, or a tee added to the catalogue would go
    // unchecked.
    EXPECT_EQ(Catalogue().Names(ByName("T30").Family).size(), 7);
    for (const Tee& t : tees) {
        SCOPED_TRACE(t.name);
        const SteelProfile* p = ByName(QString::fromLatin1(t.name)).Row;
        ASSERT_TRUE(p);
        EXPECT_DOUBLE_EQ(p->F, t.A);
        // One cm2 of steel weighs 0.785 kg per metre, so T30 with 2.26 cm2 comes to 1.77 kg/m.
        EXPECT_NEAR(p->G, 0.785 * t.A, 0.005 * p->G); // the table rounds A to three digits
        EXPECT_DOUBLE_EQ(p->Iy, t.Iy);
        EXPECT_DOUBLE_EQ(p->Iz, t.Iz);
        EXPECT_DOUBLE_EQ(p->Wy, t.Wy);
        EXPECT_DOUBLE_EQ(p->Wz, t.Wz);
        EXPECT_DOUBLE_EQ(p->ez, t.e);
        // The section moduli are the second moments over the extreme fibres.
        EXPECT_NEAR(p->Wy, t.Iy / (p->h / 10 - t.e / 10), 0.01 * p->Wy);
        // s is the flange width in mm, so s / 20 is half of it in cm: 0.87 / 1.5 = 0.58 for T30.
        EXPECT_NEAR(p->Wz, t.Iz / (p->s / 20), 0.01 * p->Wz);
    }
}
