// The steel member check against EN 1993-1-1: flexural buckling with the
// published reduction factors, the tension resistance of the gross and the
// net section, the unit factors, and the bar's forces and kind as the
// results file gives them.

#include <gtest/gtest.h>

#include <QDir>
#include <cmath>
#include <numbers>

#include "calculator_fixture.h"
#include "core/numbers.h"
#include "register/material_catalogue.h"
#include "register/section_entry.h"
#include "register/steel_profiles.h"
#include "results/steel_check.h"

namespace kelta {
namespace {

using test::CalculatorFixture;
using test::TrussFixture;

using test::Data;

QString Comma(double v) {
    return num::FormatGeneralComma(v, 15);
}

// The compression editor's rows: class, E, fy, fu, A, Anet, Aeff, Lwy, Lwz,
// Jy, Jz, γM0, γM1, γM2, α, e.
struct Compression {
    QString Class = "1";
    double E = 210e6, fy = 355000, fu = 490000, A = 0, Anet = 0, Aeff = 0, Lwy = 1, Lwz = 1, Jy = 0, Jz = 0,
           gM0 = 1, gM1 = 1, gM2 = 1.25, alpha = 0.21;
    QStringList Rows() const {
        return {Class,      Comma(E),    Comma(fy),  Comma(fu),  Comma(A),   Comma(Anet),  Comma(Aeff), Comma(Lwy),
                Comma(Lwz), Comma(Jy),   Comma(Jz),  Comma(gM0), Comma(gM1), Comma(gM2), Comma(alpha), "0"};
    }
};

// A page of the kind with the force N at both ends (compression negative).
ReportPage PageWithForce(int kind, double N) {
    ReportPage page;
    page.Tag = kind;
    page.N1 = page.N2 = kind == 1 ? -N : N;
    page.SetText("PRLabel5", num::FormatFixedComma(page.N1, 3, 7));
    return page;
}

// HE200B from the profile catalogue, in m2 and m4.
struct Profile {
    double A = 0, Iy = 0, Iz = 0;
};
Profile HE200B() {
    SteelProfileCatalogue c;
    EXPECT_TRUE(c.Load(Data("steel-profiles.tsv")));
    for (int family = 0; family < ProfileFamilyCount; ++family) {
        const QStringList names = c.Names(family);
        const int i = int(names.indexOf("HE200B"));
        if (i < 0) continue;
        const SteelProfile* p = c.Find(family, i);
        return {p->F * 1e-4, p->Iy * 1e-8, p->Iz * 1e-8};
    }
    ADD_FAILURE() << "HE200B not in the catalogue";
    return {};
}

TEST(SteelCheck, BucklingAtRelativeSlendernessOneMatchesTheBucklingCurves) {
    const Profile s = HE200B();
    ASSERT_NEAR(s.A, 78.1e-4, 1e-9);
    Compression c;
    c.A = c.Anet = c.Aeff = s.A;
    c.Jy = s.Iy;
    c.Jz = s.Iz;
    // λ = 1 about the weak axis; the strong axis is short.
    c.Lwz = std::numbers::pi * std::sqrt(c.E * s.Iz / (s.A * c.fy));
    c.Lwy = 1;
    // EN 1993-1-1 Table 6.1 curves a0, a, b, c, d and χ at λ = 1 (Table 6.2).
    const double alphas[] = {0.13, 0.21, 0.34, 0.49, 0.76};
    const double chis[] = {0.7253, 0.6656, 0.5970, 0.5399, 0.4671};
    for (int i = 0; i < 5; ++i) {
        c.alpha = alphas[i];
        ReportPage page = PageWithForce(1, chis[i] * s.A * c.fy / c.gM1);
        const SteelCheckResult r = Button1_1Click(page, c.Rows(), 3);
        ASSERT_TRUE(r.Done);
        EXPECT_NEAR(r.n, 1.0, 1e-4) << alphas[i]; // 100 % within 0,01 % (χ is published to four digits)
        const QString shown = page.Text("PRLabel31");
        ASSERT_TRUE(shown.startsWith("n = ") && shown.endsWith(" %")) << shown.toStdString();
        EXPECT_NEAR(*num::ParseComma(shown.mid(4, shown.size() - 6)), 100.0, 0.01) << shown.toStdString();
    }
    // A stocky bar (λ < 0.2): χ = 1.
    c.Lwz = c.Lwy = 0.1 * std::numbers::pi * std::sqrt(c.E * s.Iz / (s.A * c.fy));
    ReportPage stocky = PageWithForce(1, s.A * c.fy);
    EXPECT_NEAR(Button1_1Click(stocky, c.Rows(), 3).n, 1.0, 1e-6);
    // Each length governs once: the strong axis when it is long enough.
    c.alpha = 0.34;
    c.Lwz = 1;
    c.Lwy = std::numbers::pi * std::sqrt(c.E * s.Iy / (s.A * c.fy));
    ReportPage strong = PageWithForce(1, 0.5970 * s.A * c.fy);
    EXPECT_NEAR(Button1_1Click(strong, c.Rows(), 3).n, 1.0, 1e-4);
    // Class 4 takes the effective area, classes 1 to 3 the gross one.
    c.Class = "4";
    c.Aeff = s.A / 2;
    c.Lwy = c.Lwz = 0.01;
    ReportPage slender = PageWithForce(1, s.A * c.fy / 2);
    EXPECT_NEAR(Button1_1Click(slender, c.Rows(), 3).n, 1.0, 1e-6);
    // The net area never enters buckling.
    c.Class = "2";
    c.Anet = s.A / 3;
    ReportPage holes = PageWithForce(1, s.A * c.fy);
    EXPECT_NEAR(Button1_1Click(holes, c.Rows(), 3).n, 1.0, 1e-6);
}

TEST(SteelCheck, TensionTakesTheSmallerOfGrossAndNetResistance) {
    // kN and m, γM0 1.0, γM2 1.25; the rows: class, E, fy, fu, A, Anet, γM0, γM1, γM2.
    struct Case {
        const char* what;
        double fy, fu, A, Anet, N;
        double n;
        bool net;
    };
    const double A = 10e-4; // 10 cm2
    const Case cases[] = {
        {"S235, A = Anet: the gross section", 235000, 360000, A, A, 117.5, 0.5, false},
        {"S460, A = Anet: 396 kN per 10 cm2", 440000, 550000, A, A, 396, 1.0, true},
        // 0,9 fu Anet / γM2 = 352,8 kN below A fy = 365,7 kN: the net section.
        {"S355, A / Anet = 1.03", 355000, 490000, 1.03 * A, A, 300,
         300 / std::min(355000 * 1.03 * A, 0.9 * 490000 * A / 1.25), true},
        {"over the net resistance", 440000, 550000, A, A, 400, 400.0 / 396, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReportPage page = PageWithForce(2, c.N);
        const QStringList rows = {"1", "210000000", Comma(c.fy), Comma(c.fu), Comma(c.A), Comma(c.Anet), "1", "1", "1,25"};
        const SteelCheckResult r = Button1_1Click(page, rows, 3);
        ASSERT_TRUE(r.Done);
        EXPECT_NEAR(r.n, c.n, 1e-6);
        EXPECT_EQ(r.NetSection, c.net);
        const QString verdict = page.Text("PRLabel3");
        EXPECT_EQ(verdict.endsWith(" Anet"), c.net) << verdict.toStdString();
        EXPECT_EQ(verdict.startsWith("Warunek nosnosci jest spelniony"), r.n <= 1);
        EXPECT_EQ(page.VerdictRed, r.n > 1);
        // The values used are on the page.
        EXPECT_EQ(page.Text("PRLabel25"), Comma(c.Anet));
    }
}

TEST(SteelCheck, EditorRowsThatCannotGiveAResultAreRefused) {
    Compression c;
    c.A = c.Anet = c.Aeff = 78.1e-4;
    c.Jy = c.Jz = 2000e-8;
    struct Case {
        int row;
        QString text;
    };
    for (const Case& k : {Case{1, "1,5"}, Case{5, "0"}, Case{13, "0"}, Case{8, "-2"}, Case{3, "abc"}}) {
        QStringList rows = c.Rows();
        rows[k.row - 1] = k.text;
        ReportPage page = PageWithForce(1, 100);
        const ReportPage before = page;
        const SteelCheckResult r = Button1_1Click(page, rows, 3);
        EXPECT_FALSE(r.Done) << k.row;
        EXPECT_EQ(r.RefusedRow, k.row);
        EXPECT_EQ(page.Texts, before.Texts) << k.row;
    }
}

TEST(SteelCheck, KindAndForcesComeFromTheFileWhateverThePalettesShow) {
    for (float nx : {5.0f, 0.0f, -5.0f}) {
        TrussFixture t;
        t.Nx(2, nx);
        ASSERT_TRUE(t.Reload());
        for (bool shown : {false, true}) {
            // "e" and "Coor": the loaded blocks are strains in global axes.
            t.f.View.Palettes.Element.StrainBlock = shown;
            t.f.View.Palettes.Element.Coor = shown;
            ZmianaSchematuSilent(t.f.Store, t.f.File, t.f.View, 2, t.f.Links);
            SteelMember m;
            ASSERT_EQ(GatherSteelMember(t.f.Store, t.f.File, t.catalogue, 1, 2, m), SteelMemberRefusal::None);
            EXPECT_EQ(m.N1, nx);
            EXPECT_EQ(m.N2, -nx);
            EXPECT_EQ(m.Kind, nx > 0 ? 2 : 1) << nx; // tension is positive at the first end
            EXPECT_FLOAT_EQ(m.L, 1.0f);
        }
    }
}

TEST(SteelCheck, StrengthsInTheModelsUnitsAndRefusals) {
    struct Case {
        int force, length;
        QString cell9;
        SteelMemberRefusal refusal;
        double fy;
    };
    const Case cases[] = {
        {1, 2, " 8x 4", SteelMemberRefusal::None, 355000}, // kN and m
        {0, 0, " 8x 4", SteelMemberRefusal::None, 355},    // N and mm
        {2, 1, " 8x 6", SteelMemberRefusal::None, 440e-4}, // MN and cm: S460
        {4, 2, " 8x 4", SteelMemberRefusal::GeneralUnits, 0},
        {1, 3, " 8x 4", SteelMemberRefusal::GeneralUnits, 0},
        {1, 2, "355", SteelMemberRefusal::NoSteelClass, 0},
        {1, 2, "7x", SteelMemberRefusal::NoSteelClass, 0},
        {1, 2, " 1x 0", SteelMemberRefusal::NoSteelClass, 0}, // a concrete
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell9.toStdString());
        TrussFixture t;
        t.f.Store.Units.ForceUnit = c.force;
        t.f.Store.Units.LengthUnit = c.length;
        t.f.Store.Register.Entry(3).Cells[9] = c.cell9;
        SteelMember m;
        ASSERT_EQ(GatherSteelMember(t.f.Store, t.f.File, t.catalogue, 1, 1, m), c.refusal);
        if (c.refusal == SteelMemberRefusal::None) {
            EXPECT_NEAR(m.fy, c.fy, c.fy * 1e-12);
        } else {
            EXPECT_FALSE(SteelMemberRefusalText(c.refusal, 0).isEmpty());
        }
    }
    // Not a truss type, no section: nothing happens.
    TrussFixture t;
    SteelMember m;
    EXPECT_EQ(GatherSteelMember(t.f.Store, t.f.File, t.catalogue, 2, 1, m), SteelMemberRefusal::NotChecked);
    t.f.Store.Obj(1).Registers.Exclude(4);
    EXPECT_EQ(GatherSteelMember(t.f.Store, t.f.File, t.catalogue, 1, 1, m), SteelMemberRefusal::NotChecked);
}

TEST(SteelCheck, TheLabelOfTheCheck) {
    TrussFixture t;
    ReportPage page = PageWithForce(2, 100);
    page.SetText("PRLabel31", "n = 42,000 %");
    SteelCheckResult passed;
    passed.Done = passed.Passed = true;
    SteelLabelPlace place{7, 100, 50, 2};
    const ViewAnnotation a = SteelCheckAnnotation(t.f.Store, page, passed, 1, place);
    EXPECT_EQ(a.Text, "n = 42,000 % (pr.EC3-'N')(s.2)");
    EXPECT_EQ(a.Kind, 5);
    EXPECT_EQ(a.Item1, 7);
    EXPECT_EQ(a.Item2, -1);
    EXPECT_EQ(a.LabelX, 110);
    EXPECT_EQ(a.LabelY, 60);
    const DrawingColours& colours = t.f.Store.Appearance.Colours;
    EXPECT_EQ(a.Colour, RgbToPlatform(colours[ColourSlot::Supports]));
    SteelCheckResult failed = passed;
    failed.Passed = false;
    EXPECT_EQ(SteelCheckAnnotation(t.f.Store, page, failed, 1, place).Colour,
              RgbToPlatform(colours[ColourSlot::Loads]));
    page.SetText("PRLabel31", "n = " + QString(90, '9') + " %");
    EXPECT_EQ(SteelCheckAnnotation(t.f.Store, page, passed, 1, place).Text.size(), 80);
}

// --- the force checked -------------------------------------------------------------

// The bar of the truss fixture as a section entry of the real register and a
// steel class of the catalogue, L metres long.
void SetSection(TrussFixture& t, const SectionInput& in, const char* steel, double L = 1) {
    SteelProfileCatalogue profiles;
    ASSERT_TRUE(profiles.Load(Data("steel-profiles.tsv")));
    RegisterEntry& section = t.f.Store.Register.Entry(5);
    const SectionOutcome o = ComputeSectionEntry(in, profiles, t.f.Store.Units.LengthUnit, 0, section.Cells);
    ASSERT_TRUE(o.Ok()) << int(o.State);
    section.Cells = {};
    for (int c = 0; c < RegisterCells; ++c)
        if (o.Cells[size_t(c)]) section.Cells[size_t(c)] = *o.Cells[size_t(c)];
    t.f.Store.Register.Entry(3).Cells[9] = QString::fromLatin1(steel);
    const MeshRecord& bar = t.f.Store.Mesh(1);
    t.f.Store.Mesh(bar.Nodes[1]).Coordinates.X = t.f.Store.Mesh(bar.Nodes[0]).Coordinates.X + float(L);
}

SectionInput ProfileNamed(const char* name) {
    SteelProfileCatalogue profiles;
    EXPECT_TRUE(profiles.Load(Data("steel-profiles.tsv")));
    SectionInput in;
    in.Shape = SectionShape::Profile;
    for (int family = 0; family < ProfileFamilyCount; ++family) {
        const int i = int(profiles.Names(family).indexOf(QString::fromUtf8(name)));
        if (i < 0) continue;
        in.Family = family;
        in.Item = i;
        return in;
    }
    ADD_FAILURE() << name << " not in the catalogue";
    return in;
}

SectionInput ShapeOf(SectionShape shape, QStringList boxes) {
    SectionInput in;
    in.Shape = shape;
    in.Boxes = std::move(boxes);
    return in;
}

// The command as the page runs it: the bar gathered, the page filled, the
// editor filled from the page and accepted unchanged.
SteelCheckResult CheckAsShown(TrussFixture& t, int precision, ReportPage& page) {
    SteelMember m;
    EXPECT_EQ(GatherSteelMember(t.f.Store, t.f.File, t.catalogue, 1, 1, m), SteelMemberRefusal::None);
    FillReportPage(page, t.f.Store, m, precision);
    QStringList values;
    for (const EditorRow& row : EditorRows(page))
        values << row.Value;
    return Button1_1Click(page, values, precision);
}

TEST(SteelCheck, TheUtilisationComesFromTheStoredForceNotItsRoundedText) {
    // L50x50x5 (4,80 cm2) in S235 in tension: A fy = 112,8 kN; A = Anet, so
    // the gross section governs (0.9 fu Anet / 1.25 = 124,4 kN).
    struct Case {
        int force, length, precision;
        double N;          // in the model's force unit
        const char* shown; // what the page shows of it
    };
    const Case cases[] = {
        // The page shows the precision's decimals, with at least four
        // significant digits and at most seven.
        {3, 2, 3, 400e-6, "0,0004000"}, // GN: 400 kN
        {2, 2, 1, 0.149, "0,1490"},     // MN: 149 kN
        {1, 2, 0, 112.9, "112,9"},      // kN: just over the resistance
        {1, 2, 0, 112.7, "112,7"},      // just under it
        {0, 0, 3, 400000, "400000,0"},  // N and mm
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        TrussFixture t;
        t.Nx(1, float(c.N));
        ASSERT_TRUE(t.Reload());
        t.f.Store.Units.ForceUnit = c.force;
        t.f.Store.Units.LengthUnit = c.length;
        SetSection(t, ProfileNamed("L50x50x5"), " 8x 0");
        ReportPage page;
        const SteelCheckResult r = CheckAsShown(t, c.precision, page);
        ASSERT_TRUE(r.Done);
        EXPECT_EQ(page.Text("PRLabel5"), QString::fromLatin1(c.shown));
        const double kN = c.N * (c.force == 3 ? 1e6 : c.force == 2 ? 1e3 : c.force == 0 ? 1e-3 : 1);
        const double n = kN / (4.80e-4 * 235e3);
        EXPECT_NEAR(r.n, n, n * 1e-6);
        EXPECT_EQ(r.Passed, n <= 1);
        EXPECT_EQ(page.Text("PRLabel31"), "n = " + num::FormatFixedComma(100 * n, c.precision, 7) + " %");
    }
}

TEST(SteelCheck, EndTwoIsShownAndCheckedWithItsTrueSign) {
    struct Case {
        float stored1, stored2; // as the results file holds them
        const char *end1, *end2;
        double N; // the force checked, kN
    };
    const Case cases[] = {
        {-1234.568f, 1234.568f, "-1234,568", "-1234,568", 1234.568}, // constant compression
        {100, -150, "100,000", "150,000", 150},                      // tension growing to end 2
        {-100, 300, "-100,000", "-300,000", 300},                    // compression growing to end 2
        {-100, -20, "-100,000", "20,000", 100},                      // end 2 in tension: not compression
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.end2);
        TrussFixture t;
        std::vector<float> v(144, 0.0f);
        v[0] = c.stored1;
        v[18] = c.stored2;
        ASSERT_TRUE(t.f.SetBlock(1, 1, 0, v));
        ASSERT_TRUE(t.Reload());
        ReportPage page;
        const SteelCheckResult r = CheckAsShown(t, 3, page);
        ASSERT_TRUE(r.Done);
        EXPECT_EQ(page.Text("PRLabel5"), QString::fromLatin1(c.end1));
        EXPECT_EQ(page.Text("PRLabel4"), QString::fromLatin1(c.end2));
        // Tension: the smaller of A fy = 0,00781 x 355000 kN and 0,9 A fu /
        // 1,25 with fu = 490000 (the net section, without holes);
        // compression at 1 m: the stocky HE200B's χ from its own rows.
        if (page.Tag == 2) {
            EXPECT_NEAR(r.n, c.N / std::min(0.00781 * 355000, 0.9 * 0.00781 * 490000 / 1.25), r.n * 1e-7);
        } else {
            ReportPage unit = page;
            QStringList values;
            for (const EditorRow& row : EditorRows(page))
                values << row.Value;
            unit.N1 = unit.N2 = -1;
            const double perKn = Button1_1Click(unit, values, 3).n;
            EXPECT_NEAR(r.n, c.N * perKn, r.n * 1e-7);
        }
    }
}

// --- the defaults of the section ------------------------------------------------------

// χ of EN 1993-1-1 6.3.1.2 written out: Ncr = π² E I / L², λ = sqrt(A fy /
// Ncr), Φ = 0.5 (1 + α (λ - 0.2) + λ²), χ = 1 / (Φ + sqrt(Φ² - λ²)) <= 1.
double Chi(double L, double E, double I, double A, double fy, double alpha) {
    const double Ncr = std::numbers::pi * std::numbers::pi * E * I / (L * L);
    const double lambda = std::sqrt(A * fy / Ncr);
    const double Phi = 0.5 * (1 + alpha * (lambda - 0.2) + lambda * lambda);
    return std::min(1.0, 1 / (Phi + std::sqrt(Phi * Phi - lambda * lambda)));
}

TEST(SteelCheck, CompressionDefaultsFollowTheStandardForTheSection) {
    // kN and m, E = 210 GPa, γM1 = 1,0. Hand values: the curve of Table 6.2
    // about the axis that governs, the second moment about that axis.
    struct Member {
        const char* name;
        const char* steel;
        double L, fy, A, I, alpha; // m, kPa, m2, m4 (the governing axis)
        int sectionClass;
    };
    const Member members[] = {
        // Angle: curve b about the minor principal axis, Iv = 72,2 cm4
        // (not 177 cm4 about a leg); h/t = 10 <= 15, (b + h)/2t = 10 <= 11,5: class 3.
        {"L100x100x10", " 8x 0", 2, 235e3, 19.2e-4, 72.2e-8, 0.34, 3},
        // HE200B in S355: h/b = 1 <= 1,2, tf = 15 <= 100: curve c about z;
        // web (200 - 30 - 36)/9 = 14,9 <= 33 ε, flange 77,5/15 = 5,2 <= 9 ε: class 1.
        {"HE200B", " 8x 4", 4, 355e3, 78.1e-4, 2000e-8, 0.49, 1},
        // IPE300 in S235: h/b = 2 > 1,2, tf = 10,7 <= 40: curves a (y), b (z);
        // web (300 - 21,4 - 30)/7,1 = 35,0 in (33, 38]: class 2.
        {"IPE300", " 8x 0", 3, 235e3, 53.8e-4, 604e-8, 0.34, 2},
    };
    for (const Member& m : members) {
        SCOPED_TRACE(m.name);
        TrussFixture t;
        const double N = 100;
        t.Nx(1, float(-N));
        ASSERT_TRUE(t.Reload());
        SetSection(t, ProfileNamed(m.name), m.steel, m.L);
        ReportPage page;
        const SteelCheckResult r = CheckAsShown(t, 3, page);
        ASSERT_TRUE(r.Done);
        EXPECT_EQ(page.Text("PRLabel39"), QString::number(m.sectionClass));
        EXPECT_EQ(*num::ParseComma(page.Text("PRLabel49")), m.alpha);
        const double n = N / (Chi(m.L, 210e6, m.I, m.A, m.fy, m.alpha) * m.A * m.fy);
        EXPECT_NEAR(r.n, n, n * 2e-3);
    }
}

TEST(SteelCheck, BucklingCurveAndClassOfEveryShape) {
    using C = BucklingCurve;
    struct Case {
        const char* what;
        SectionInput in;
        SteelGrade steel;
        int sectionClass;
        C y, z;
    };
    const SteelGrade S235{235, false}, S355{355, false}, S460{440, true};
    using S = SectionShape;
    const Case cases[] = {
        // Rolled I and H: h/b > 1,2 with tf <= 40 a/b (S460 a0/a0), with
        // 40 < tf <= 100 b/c; h/b <= 1,2 b/c (S460 a/a).
        {"IPE300 S460: web 35,0 > 42 ε = 30,7", ProfileNamed("IPE300"), S460, 4, C::a0, C::a0},
        {"HE200B S460", ProfileNamed("HE200B"), S460, 1, C::a, C::a},
        {"HE600x337: tf = 46", ProfileNamed("HE600x337"), S235, 1, C::b, C::c},
        // Channels, tees: c; Z sections taken as channels.
        {"UPN200: web 177/8,5, flange 66,5/11,5", ProfileNamed("UPN200"), S235, 1, C::c, C::c},
        {"T50: flange 22/6, stem 44/6", ProfileNamed("T50"), S235, 1, C::c, C::c},
        {"Z80: flange (65 - 6)/6 = 9,8 in (9, 10]", ProfileNamed("Z80"), S235, 2, C::c, C::c},
        // Angles: b; class 3 or 4 by h/t <= 15 ε and (b + h)/2t <= 11,5 ε.
        {"L200x200x16 S355: 12,5 > 15 ε = 12,2", ProfileNamed("L200x200x16"), S355, 4, C::b, C::b},
        {"L120x80x8: (120 + 80)/16 = 12,5 > 11,5", ProfileNamed("L120x80x8"), S235, 4, C::b, C::b},
        // Catalogue tubes, whose make is not known: cold-formed, c in both
        // columns; d/t against 50, 70, 90 ε².
        {"ø168x5 S355: 33,6 in (33,1, 46,3]", ProfileNamed("ø168,0x5,0"), S355, 2, C::c, C::c},
        {"ø508x11 S460: 46,2 in (37,4, 48,1]", ProfileNamed("ø508,0x11,0"), S460, 3, C::c, C::c},
        // The window's shapes, in metres: solid c; welded box b; welded I
        // b/c (tf <= 40); welded tee c; a tube of unknown make c.
        {"rectangle", ShapeOf(S::Rectangle, {"0,1", "0,2"}), S235, 1, C::c, C::c},
        {"circle", ShapeOf(S::Circle, {"0,1"}), S235, 1, C::c, C::c},
        {"box S355: 280/10 in (26,9, 30,9]", ShapeOf(S::Box, {"0,3", "0,3", "0,01", "0,01", "0,01"}), S355, 2,
         C::b, C::b},
        {"welded I: web 460/10 > 42", ShapeOf(S::TShape, {"0,3", "0,5", "0,02", "0,02", "0,01", "0,3"}), S235,
         4, C::b, C::c},
        {"welded tee: stem 180/20 = 9", ShapeOf(S::TShape, {"0,2", "0,2", "0,02", "0", "0,02", "0"}), S235, 1,
         C::c, C::c},
        {"pipe: D/t = 100 > 90", ShapeOf(S::Pipe, {"0,5", "0,49"}), S235, 4, C::c, C::c},
    };
    SteelProfileCatalogue profiles;
    ASSERT_TRUE(profiles.Load(Data("steel-profiles.tsv")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RegisterEntry section;
        const SectionOutcome o = ComputeSectionEntry(c.in, profiles, 2, 0, section.Cells);
        ASSERT_TRUE(o.Ok()) << int(o.State);
        for (int k = 0; k < RegisterCells; ++k)
            if (o.Cells[size_t(k)]) section.Cells[size_t(k)] = *o.Cells[size_t(k)];
        const SectionDesignDefaults d = DesignDefaults(section, 2, c.steel);
        EXPECT_TRUE(d.Known);
        EXPECT_EQ(d.Class, c.sectionClass);
        EXPECT_EQ(CurveName(d.CurveY), CurveName(c.y));
        EXPECT_EQ(CurveName(d.CurveZ), CurveName(c.z));
        EXPECT_EQ(d.Alpha, std::max(ImperfectionFactor(c.y), ImperfectionFactor(c.z)));
    }
    // Class 4: the effective area of EN 1993-1-5 4.4 (ψ = 1), ρ = (λp - 0.22)/λp²
    // for an internal part, λp = (c/t) / (28.4 ε sqrt(4)); the outstands here keep ρ = 1.
    struct Effective {
        const char* what;
        SectionInput in;
        SteelGrade steel;
        double A, c, t, eps; // mm2, the web's width and thickness (mm)
    };
    const Effective effective[] = {
        {"welded I: web 460 x 10", ShapeOf(S::TShape, {"0,3", "0,5", "0,02", "0,02", "0,01", "0,3"}), S235,
         16600, 460, 10, 1},
        {"IPE300 S460 (r = 15 mm)", ProfileNamed("IPE300"), S460, 5380, 300 - 2 * 10.7 - 2 * 15, 7.1,
         std::sqrt(235 / 440.0)},
    };
    for (const Effective& e : effective) {
        SCOPED_TRACE(e.what);
        RegisterEntry section;
        const SectionOutcome o = ComputeSectionEntry(e.in, profiles, 2, 0, section.Cells);
        ASSERT_TRUE(o.Ok());
        for (int k = 0; k < RegisterCells; ++k)
            if (o.Cells[size_t(k)]) section.Cells[size_t(k)] = *o.Cells[size_t(k)];
        const double lambda = e.c / e.t / (28.4 * e.eps * 2);
        const double rho = (lambda - 0.22) / (lambda * lambda);
        const double Aeff = (e.A - (1 - rho) * e.c * e.t) * 1e-6;
        EXPECT_NEAR(DesignDefaults(section, 2, e.steel).Aeff, Aeff, Aeff * 2e-3);
    }
    // Table 6.1.
    EXPECT_EQ(ImperfectionFactor(C::a0), 0.13);
    EXPECT_EQ(ImperfectionFactor(C::d), 0.76);
    // A section without a definition: the safest curve, its own inertias.
    RegisterEntry plain;
    plain.Cells[5] = "2";
    plain.Cells[6] = "1";
    const SectionDesignDefaults d = DesignDefaults(plain, 2, S235);
    EXPECT_FALSE(d.Known);
    EXPECT_EQ(d.Alpha, 0.76);
    EXPECT_EQ(d.Jz, 1);
    // An unequal angle's minor principal axis against the catalogue's own
    // principal angle (L120x80x8: Iy 226, Iz 80,8 cm4, tan α = 0,437):
    // Iyz = (Iy - Iz)/2 tan 2α, Iv = (Iy + Iz)/2 - sqrt(((Iy - Iz)/2)² + Iyz²).
    const double tan2a = 2 * 0.437 / (1 - 0.437 * 0.437), half = (226 - 80.8) / 2;
    const double Iv = (226 + 80.8) / 2 - std::hypot(half, half * tan2a);
    EXPECT_NEAR(AngleMinorFraction(120, 80, 8) * (226 + 80.8), Iv, Iv * 0.01);
}

} // namespace
} // namespace kelta

namespace kelta {
namespace {

// Every value the check takes is the model's own, never the page's rounded
// text: a bar whose length, shown at the number precision, reads shorter
// (4.449 m shown "4,4", 1.149 m shown "1,1") is checked at its true length,
// at every precision and in every unit. The hand values: EN 1993-1-1
// 6.3.1.2 with the catalogue's section values of EN 10365 and EN 10056-1.
TEST(SteelCheck, NoInputIsReadBackFromTheShownText) {
    struct Member {
        const char* name;
        double L, A, I, alpha; // m, m2, m4 (the axis that governs), the curve's α
        double N;              // kN, negative in compression
    };
    const Member members[] = {
        // IPE300: h/b = 2 > 1,2, tf = 10,7 <= 40: curve b about z, Iz = 604 cm4.
        {"IPE300", 4.449, 53.8e-4, 604e-8, 0.34, -300},
        // L50x50x5: curve b about the minor principal axis, Iv = 4,59 cm4
        // (the page's Iv is computed without the root radius, 2,2 % lower:
        // n within 2 %, against 5 % for the length shown "1,1").
        {"L50x50x5", 1.149, 4.80e-4, 4.59e-8, 0.34, -40},
        // In tension the gross section: n = N / (A fy).
        {"L50x50x5", 1.149, 4.80e-4, 0, 0, 100},
    };
    const double fF[] = {1e6, 1e3, 1, 1e-3}, fL[] = {1e3, 1e2, 1};
    for (const Member& b : members)
        for (int force = 0; force < 4; ++force)
            for (int length = 0; length < 3; ++length) {
                TrussFixture t;
                const float N = float(b.N * fF[force] / 1e3); // the model's force unit
                t.Nx(1, N);
                ASSERT_TRUE(t.Reload());
                t.f.Store.Units.ForceUnit = force;
                t.f.Store.Units.LengthUnit = length;
                t.f.Store.Register.Entry(3).Cells[1] = Comma(210000 * fF[force] / (fL[length] * fL[length]));
                SetSection(t, ProfileNamed(b.name), " 8x 0", b.L * fL[length]);
                for (int precision = 0; precision <= 8; ++precision) {
                    SCOPED_TRACE(std::string(b.name) + " force " + std::to_string(force) + " length " +
                                 std::to_string(length) + " precision " + std::to_string(precision));
                    ReportPage page;
                    const SteelCheckResult r = CheckAsShown(t, precision, page);
                    ASSERT_TRUE(r.Done);
                    // In kN and m, from the float the model holds.
                    const double Nk = std::fabs(double(N)) * 1e3 / fF[force], fy = 235e3;
                    const float L = float(b.L * fL[length]);
                    const double chi =
                        b.N < 0 ? Chi(double(L) / fL[length], 210e6, b.I, b.A, fy, b.alpha) : 1.0;
                    const double n = Nk / (chi * b.A * fy);
                    EXPECT_NEAR(r.n, n, n * (b.name[0] == 'L' && b.N < 0 ? 2e-2 : 2e-6));
                }
            }
}

// The cells of a section entry of the real register, in metres.
RegisterEntry SectionOf(const SectionInput& in) {
    SteelProfileCatalogue profiles;
    EXPECT_TRUE(profiles.Load(Data("steel-profiles.tsv")));
    RegisterEntry section;
    const SectionOutcome o = ComputeSectionEntry(in, profiles, 2, 0, section.Cells);
    EXPECT_TRUE(o.Ok()) << int(o.State);
    for (int k = 0; k < RegisterCells; ++k)
        if (o.Cells[size_t(k)]) section.Cells[size_t(k)] = *o.Cells[size_t(k)];
    return section;
}

// Class 4 angles: each leg an outstand of its full length h in EN 1993-1-5
// 4.4 (kσ = 0,43, ρ = (λp - 0,188)/λp² above 0,748, λp = (h/t) / (28,4 ε
// sqrt(kσ))), as EN 1993-1-1 Table 5.2 sheet 3 measures the angle by h.
TEST(SteelCheck, AClass4AngleLosesAreaOverItsFullLegs) {
    struct Case {
        const char* name;
        double fy, A, a, b, t; // MPa, mm2, legs and thickness in mm
    };
    const Case cases[] = {
        {"L200x200x16", 355, 6180, 200, 200, 16},
        {"L120x80x8", 235, 1550, 120, 80, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double eps = std::sqrt(235 / c.fy);
        double lost = 0;
        for (double h : {c.a, c.b}) {
            const double lambda = h / c.t / (28.4 * eps * std::sqrt(0.43));
            const double rho = lambda > 0.748 ? (lambda - 0.188) / (lambda * lambda) : 1.0;
            lost += (1 - rho) * h * c.t;
        }
        const RegisterEntry section = SectionOf(ProfileNamed(c.name));
        const SectionDesignDefaults d = DesignDefaults(section, 2, SteelGrade{c.fy, false});
        EXPECT_EQ(d.Class, 4);
        const double A = *num::ParseComma(section.Cells[1]) * 1e6;
        EXPECT_NEAR(A, c.A, 1);
        EXPECT_NEAR(d.Aeff * 1e6, c.A - lost, 0.5);
    }
}

// Table 6.2: rolled H sections with flanges over 100 mm take curve d (S460
// c) about both axes; HD 400 x 900 to x 1086 have h/b of 1,20 to 1,25.
TEST(SteelCheck, HeavyHSectionsTakeCurveD) {
    using C = BucklingCurve;
    for (const char* name : {"HD400x900", "HD400x990", "HD400x1086"}) {
        SCOPED_TRACE(name);
        const RegisterEntry section = SectionOf(ProfileNamed(name));
        const SectionDesignDefaults steel = DesignDefaults(section, 2, SteelGrade{295, false});
        EXPECT_EQ(CurveName(steel.CurveY), CurveName(C::d));
        EXPECT_EQ(CurveName(steel.CurveZ), CurveName(C::d));
        EXPECT_EQ(steel.Alpha, 0.76);
        const SectionDesignDefaults s460 = DesignDefaults(section, 2, SteelGrade{410, true});
        EXPECT_EQ(CurveName(s460.CurveZ), CurveName(C::c));
    }
}

// The yield strength is that of the section's thickest plate: EN 1993-1-1
// Table 3.1 up to 80 mm, EN 10025-2 above, whichever row of the grade the
// material names; the page says which step it took.
TEST(SteelCheck, TheYieldStrengthIsThatOfTheThickestPlate) {
    // EN 10025-2 Table 7 and EN 1993-1-1 Table 3.1 as corrected by AC:2009,
    // typed from the standards.
    struct Step {
        int grade;
        double t, fy, fu;
    };
    const Step steps[] = {{355, 16, 355, 490},  {355, 40, 355, 490},  {355, 41, 335, 470},
                          {355, 80, 335, 470},  {355, 90, 315, 470},  {355, 125, 295, 450},
                          {355, 180, 285, 450}, {355, 250, 275, 450}, {235, 120, 195, 350},
                          {275, 60, 255, 410},  {275, 220, 205, 380}, {460, 30, 440, 550},
                          {460, 70, 410, 550}};
    for (const Step& s : steps) {
        const auto got = StrengthAtThickness(s.grade, s.t);
        ASSERT_TRUE(got) << s.grade << " " << s.t;
        EXPECT_EQ(got->fy, s.fy) << s.grade << " " << s.t;
        EXPECT_EQ(got->fu, s.fu) << s.grade << " " << s.t;
    }
    EXPECT_FALSE(StrengthAtThickness(355, 260));
    EXPECT_FALSE(StrengthAtThickness(460, 90));

    // HD400x1086 (tf = 125 mm) of "S355 t <= 40 mm" at 8 m in compression:
    // fy = 295 MPa, curve d, class 1 (flange (454 - 78 - 2 x 15)/2 / 125 < 9 ε),
    // Iz = 196000 cm4, A = 1386 cm2.
    struct Member {
        const char* name;
        const char* steel;
        double L, fy, A, I, alpha;
        const char* shown; // the step named on the page
    };
    const Member members[] = {
        {"HD400x1086", " 8x 4", 8, 295e3, 1386e-4, 196000e-8, 0.76, "S355 t = 125 mm EN 10025-2"},
        // HE600x337, tf = 46 mm: the second row; h/b = 2,0, 40 < tf <= 100: curve c about z.
        {"HE600x337", " 8x 4", 6, 335e3, 429e-4, 22900e-8, 0.49, "S355 40 mm <= t <= 80 mm"},
        // HE200B of the second row: its 15 mm take the first (curve c, class 1).
        {"HE200B", " 8x 5", 4, 355e3, 78.1e-4, 2000e-8, 0.49, "S355 t <= 40 mm"},
    };
    for (const Member& m : members) {
        SCOPED_TRACE(m.name);
        TrussFixture t;
        const double N = 1000;
        t.Nx(1, float(-N));
        ASSERT_TRUE(t.Reload());
        SetSection(t, ProfileNamed(m.name), m.steel, m.L);
        ReportPage page;
        const SteelCheckResult r = CheckAsShown(t, 3, page);
        ASSERT_TRUE(r.Done);
        EXPECT_EQ(*num::ParseComma(page.Text("PRLabel22")), m.fy);
        EXPECT_EQ(page.Text("PRLabel14"), QString::fromLatin1(m.shown));
        const double n = N / (Chi(m.L, 210e6, m.I, m.A, m.fy, m.alpha) * m.A * m.fy);
        EXPECT_NEAR(r.n, n, n * 3e-3);
    }
}

// A class 4 circular tube is outside EN 1993-1-1's member check: refused with
// a message naming the class. D/t = 100 > 90 ε² = 59,6 in S355.
TEST(SteelCheck, AClass4TubeIsRefused) {
    TrussFixture t;
    t.Nx(1, -100.0f);
    ASSERT_TRUE(t.Reload());
    SetSection(t, ShapeOf(SectionShape::Pipe, {"0,5", "0,49"}), " 8x 4");
    SteelMember m;
    EXPECT_EQ(GatherSteelMember(t.f.Store, t.f.File, t.catalogue, 1, 1, m), SteelMemberRefusal::Class4Tube);
    for (int language : {0, 1}) {
        const QString text = SteelMemberRefusalText(SteelMemberRefusal::Class4Tube, language);
        EXPECT_TRUE(text.contains(language == 1 ? "class 4" : "klasy 4")) << text.toStdString();
    }
    // D/t = 50 <= 59,6: class 3, checked.
    SetSection(t, ShapeOf(SectionShape::Pipe, {"0,5", "0,48"}), " 8x 4");
    EXPECT_EQ(GatherSteelMember(t.f.Store, t.f.File, t.catalogue, 1, 1, m), SteelMemberRefusal::None);
}

// An unequal angle's minor principal second moment comes from the
// catalogue's own Iy, Iz and tan α, for each of the 39: Iyz = (Iy - Iz)/2
// tan 2α and Iv = (Iy + Iz)/2 - sqrt(((Iy - Iz)/2)² + Iyz²), worked here. The
// check of L100x65x10 in S235 (class 3, curve b) at 1,5 m buckles about it.
TEST(SteelCheck, AnUnequalAngleBucklesAboutTheCataloguesMinorAxis) {
    SteelProfileCatalogue profiles;
    ASSERT_TRUE(profiles.Load(Data("steel-profiles.tsv")));
    auto minor = [](const SteelProfile& p) {
        const double tan2a = 2 * p.tga / (1 - p.tga * p.tga), half = (p.Iy - p.Iz) / 2;
        return ((p.Iy + p.Iz) / 2 - std::hypot(half, half * tan2a)) * 1e-8; // m4
    };
    int rows = 0;
    for (int item = 0; item < ProfileFamilyRows(1); ++item) {
        const SteelProfile* p = profiles.Find(1, item);
        ASSERT_TRUE(p);
        SectionInput in;
        in.Shape = SectionShape::Profile;
        in.Family = 1;
        in.Item = item;
        const SectionDesignDefaults d = DesignDefaults(SectionOf(in), 2, SteelGrade{235, false}, &profiles);
        EXPECT_TRUE(d.Angle);
        EXPECT_NEAR(d.Jz, minor(*p), minor(*p) * 1e-3) << p->Name.toStdString();
        ++rows;
    }
    EXPECT_EQ(rows, 39);

    TrussFixture t;
    const double N = 200, A = 15.6e-4;
    t.Nx(1, float(-N));
    ASSERT_TRUE(t.Reload());
    SetSection(t, ProfileNamed("L100x65x10"), " 8x 0", 1.5);
    SteelMember m;
    ASSERT_EQ(GatherSteelMember(t.f.Store, t.f.File, t.catalogue, 1, 1, m, &profiles),
              SteelMemberRefusal::None);
    ReportPage page;
    FillReportPage(page, t.f.Store, m, 3);
    QStringList values;
    for (const EditorRow& row : EditorRows(page))
        values << row.Value;
    const SteelCheckResult r = Button1_1Click(page, values, 3);
    ASSERT_TRUE(r.Done);
    EXPECT_EQ(page.Text("PRLabel39"), "3");
    const SteelProfile* angle = profiles.Find(1, int(profiles.Names(1).indexOf("L100x65x10")));
    ASSERT_TRUE(angle);
    const double n = N / (Chi(1.5, 210e6, minor(*angle), A, 235e3, 0.34) * A * 235e3);
    EXPECT_NEAR(r.n, n, n * 1e-3);
}

// The net section in tension takes fu of EN 1993-1-1 Table 3.1 as corrected
// by AC:2009 (S355 490 MPa up to 40 mm, 470 above; S235 360; S275 430 up to
// 40 mm, 410 above): 0,9 fu Anet / γM2 with γM2 1,25, worked here.
TEST(SteelCheck, NetSectionTensionTakesTheCorrectedTensileStrength) {
    struct Case {
        const char* profile;
        const char* steel;
        double N, Anet, fu; // kN, m2, kPa
    };
    const Case cases[] = {
        {"IPE300", " 8x 4", 1500, 45e-4, 490e3},
        {"L80x80x8", " 8x 4", 300, 10.5e-4, 490e3},
        {"IPE300", " 8x 0", 1000, 45e-4, 360e3},
        {"IPE300", " 8x 2", 1000, 45e-4, 430e3},
        // Flanges of 46 mm: the second thickness step, whichever row is named.
        {"HE600x337", " 8x 4", 10000, 350e-4, 470e3},
        {"HE600x337", " 8x 2", 10000, 350e-4, 410e3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.profile << c.steel);
        TrussFixture t;
        t.Nx(1, float(c.N));
        ASSERT_TRUE(t.Reload());
        SetSection(t, ProfileNamed(c.profile), c.steel);
        SteelMember m;
        ASSERT_EQ(GatherSteelMember(t.f.Store, t.f.File, t.catalogue, 1, 1, m), SteelMemberRefusal::None);
        ReportPage page;
        FillReportPage(page, t.f.Store, m, 3);
        QStringList values;
        for (const EditorRow& row : EditorRows(page))
            values << row.Value;
        values[5] = Comma(c.Anet);
        const SteelCheckResult r = Button1_1Click(page, values, 3);
        ASSERT_TRUE(r.Done);
        EXPECT_TRUE(r.NetSection);
        EXPECT_EQ(*num::ParseComma(page.Text("PRLabel16")), c.fu);
        const double n = c.N / (0.9 * c.fu * c.Anet / 1.25);
        EXPECT_NEAR(r.n, n, n * 1e-6);
    }
}

// Table 6.2 of EN 1993-1-1 for rolled I and H sections, worked out here:
// h/b > 1,2 with tf <= 40 mm a/b (S460 a0/a0), with 40 < tf <= 100 mm b/c
// (S460 a/a); h/b <= 1,2 with tf <= 100 mm b/c (S460 a/a); tf > 100 mm d/d
// (S460 c/c). The imperfection factors of Table 6.1.
std::pair<double, double> Table62RolledI(double h, double b, double tf, bool s460Column) {
    const double a0 = 0.13, a = 0.21, bb = 0.34, c = 0.49, d = 0.76;
    if (tf > 100) return s460Column ? std::pair{c, c} : std::pair{d, d};
    if (h / b > 1.2 && tf <= 40) return s460Column ? std::pair{a0, a0} : std::pair{a, bb};
    return s460Column ? std::pair{a, a} : std::pair{bb, c};
}

// The catalogue's "S460" carries S450's strengths (fy 440 up to 40 mm, fu
// 550): its curves are those of the column of S235 to S420, and the page
// says so. HE300A (h 290, b 300, tf 14, A 112 cm², Iz 6310 cm4) at 8 m
// under 2000 kN: the table's row h/b <= 1,2 gives b about y and c about z
// (not S460's a and a), the page's one imperfection factor the larger,
// 0,49: n = 1,362 (1,156 with S460's curve a).
TEST(SteelCheck, TheCatalogueS460TakesTheCurvesOfItsStrengths) {
    TrussFixture t;
    t.Nx(1, -2000);
    ASSERT_TRUE(t.Reload());
    SetSection(t, ProfileNamed("HE300A"), " 8x 6", 8);
    ReportPage page;
    const SteelCheckResult r = CheckAsShown(t, 3, page);
    ASSERT_TRUE(r.Done);
    const auto [alphaY, alphaZ] = Table62RolledI(290, 300, 14, false);
    EXPECT_EQ(*num::ParseComma(page.Text("PRLabel49")), std::max(alphaY, alphaZ));
    const double A = 112e-4, Iz = 6310e-8, fy = 440e3;
    const double n = 2000 / (Chi(8, 210e6, Iz, A, fy, std::max(alphaY, alphaZ)) * A * fy);
    EXPECT_NEAR(r.n, n, n * 1e-4);
    EXPECT_NEAR(n, 1.362, 1e-3);
    EXPECT_FALSE(r.Passed);
    // S460's column would have passed it: the fault this mends.
    const double s460 = 2000 / (Chi(8, 210e6, Iz, A, fy, Table62RolledI(290, 300, 14, true).second) * A * fy);
    EXPECT_LT(s460, 1.16);
    // The page says which column was taken and why, in both languages.
    EXPECT_TRUE(page.CurveNote[0].contains("Kolumna S235-S420")) << page.CurveNote[0].toStdString();
    EXPECT_TRUE(page.CurveNote[0].contains("wytrzymalosci S450")) << page.CurveNote[0].toStdString();
    EXPECT_TRUE(page.CurveNote[0].startsWith("Krzywe wyboczeniowe: y - b, z - c"))
        << page.CurveNote[0].toStdString();
    EXPECT_TRUE(page.CurveNote[1].contains("Column S235-S420")) << page.CurveNote[1].toStdString();
    // The designed strengths stay.
    EXPECT_EQ(*num::ParseComma(page.Text("PRLabel22")), 440000);
    EXPECT_EQ(*num::ParseComma(page.Text("PRLabel16")), 550000);
    // S355 takes the same column, and the page names its strength.
    SetSection(t, ProfileNamed("HE300A"), " 8x 4", 8);
    ReportPage s355;
    ASSERT_TRUE(CheckAsShown(t, 3, s355).Done);
    EXPECT_TRUE(s355.CurveNote[0].contains("Kolumna S235-S420: fy = 355 MPa"))
        << s355.CurveNote[0].toStdString();
}

// One tube, one answer: a catalogue tube and the same tube drawn as the
// window's pipe shape are both taken as cold-formed (curve c, α 0,49),
// their make not being known. ø406x10 in S355 (fy 355 up to 40 mm) at 6 m
// under 2500 kN, by hand: A = π (D - t) t, I = π (D⁴ - d⁴) / 64, χ of
// EN 1993-1-1 6.3.1.2: n = 0,7002; hot-finished (curve a) would give 0,626.
TEST(SteelCheck, ATubeOfUnknownMakeIsColdFormedWhereverItComesFrom) {
    const double D = 0.406, tw = 0.010, d = D - 2 * tw, pi = std::numbers::pi;
    const double A = pi * (D - tw) * tw, I = pi * (std::pow(D, 4) - std::pow(d, 4)) / 64, fy = 355e3;
    const double hand = 2500 / (Chi(6, 210e6, I, A, fy, 0.49) * A * fy);
    EXPECT_NEAR(hand, 0.7002, 1e-4);
    for (const SectionInput& in :
         {ProfileNamed("ø406,0x10,0"), ShapeOf(SectionShape::Pipe, {"0,406", "0,386"})}) {
        SCOPED_TRACE(in.Shape == SectionShape::Pipe ? "pipe shape" : "catalogue");
        TrussFixture t;
        t.Nx(1, -2500);
        ASSERT_TRUE(t.Reload());
        SetSection(t, in, " 8x 4", 6);
        ReportPage page;
        const SteelCheckResult r = CheckAsShown(t, 3, page);
        ASSERT_TRUE(r.Done);
        EXPECT_EQ(*num::ParseComma(page.Text("PRLabel49")), 0.49);
        // The catalogue's A and I are rounded to its digits.
        EXPECT_NEAR(r.n, hand, hand * 5e-4);
        EXPECT_TRUE(page.CurveNote[0].contains("przyjeto rure formowana na zimno"))
            << page.CurveNote[0].toStdString();
        EXPECT_TRUE(page.CurveNote[1].contains("taken as cold-formed")) << page.CurveNote[1].toStdString();
    }
    // A tube named S460: curve c whatever the column, and the page says the
    // strengths are S450's.
    TrussFixture t;
    t.Nx(1, -500);
    ASSERT_TRUE(t.Reload());
    SetSection(t, ProfileNamed("ø219,0x6,3"), " 8x 6", 5);
    ReportPage page;
    ASSERT_TRUE(CheckAsShown(t, 3, page).Done);
    EXPECT_EQ(*num::ParseComma(page.Text("PRLabel49")), 0.49);
    EXPECT_TRUE(page.CurveNote[0].contains("wytrzymalosci S450")) << page.CurveNote[0].toStdString();
}

} // namespace
} // namespace kelta
