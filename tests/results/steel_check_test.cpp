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
    double E = 210e6, fy = 355000, fu = 510000, A = 0, Anet = 0, Aeff = 0, Lwy = 1, Lwz = 1, Jy = 0, Jz = 0,
           gM0 = 1, gM1 = 1, gM2 = 1.25, alpha = 0.21;
    QStringList Rows() const {
        return {Class,      Comma(E),    Comma(fy),  Comma(fu),  Comma(A),   Comma(Anet),  Comma(Aeff), Comma(Lwy),
                Comma(Lwz), Comma(Jy),   Comma(Jz),  Comma(gM0), Comma(gM1), Comma(gM2), Comma(alpha), "0"};
    }
};

ReportPage PageWithForce(int kind, double N) {
    ReportPage page;
    page.Tag = kind;
    page.SetText("PRLabel5", num::FormatFixedComma(N, 3, 7));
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
        {"S355, A / Anet = 1.03", 355000, 510000, 1.03 * A, A, 300,
         300 / std::min(355000 * 1.03 * A, 0.9 * 510000 * A / 1.25), false},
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

} // namespace
} // namespace kelta
