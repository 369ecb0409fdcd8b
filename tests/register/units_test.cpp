#include <gtest/gtest.h>

#include "core/model_store.h"
#include "register/units.h"

using namespace kelta;

TEST(Units, DerivedLabelsByForceAndLength) {
    struct Case {
        int force, length;
        const char *modulus, *area, *inertia, *pressure, *mass, *density;
    };
    const Case cases[] = {
        {0, 0, "N/mm2", "mm2", "mm4", "N/mm2", "kg", "kg/mm3"},
        {0, 1, "N/cm2", "cm2", "cm4", "N/cm2", "kg", "kg/cm3"},
        {0, 2, "Pa", "m2", "m4", "N/m2", "kg", "kg/m3"},
        {1, 0, "kN/mm2", "mm2", "mm4", "kN/mm2", "Tona", "T/mm3"},
        {1, 1, "kN/cm2", "cm2", "cm4", "kN/cm2", "Tona", "T/cm3"},
        {1, 2, "kPa", "m2", "m4", "kN/m2", "Tona", "T/m3"},
        {2, 0, "MN/mm2", "mm2", "mm4", "MN/mm2", "kT", "kT/mm3"},
        {2, 2, "MPa", "m2", "m4", "MN/m2", "kT", "kT/m3"},
        {3, 1, "GN/cm2", "cm2", "cm4", "GN/cm2", "MT", "MT/cm3"},
        {3, 2, "GPa", "m2", "m4", "GN/m2", "MT", "MT/m3"},
    };
    for (const Case& c : cases) {
        DerivedUnitLabels l;
        UpdateDerivedLabels(l, c.force, c.length, 1);
        EXPECT_EQ(l.Modulus, c.modulus) << c.force << c.length;
        EXPECT_EQ(l.Stress, c.modulus) << c.force << c.length;
        EXPECT_EQ(l.Area, c.area) << c.force << c.length;
        EXPECT_EQ(l.Inertia, c.inertia) << c.force << c.length;
        EXPECT_EQ(l.Pressure, c.pressure) << c.force << c.length;
        EXPECT_EQ(l.Mass, c.mass) << c.force << c.length;
        EXPECT_EQ(l.Density, c.density) << c.force << c.length;
        EXPECT_EQ(l.Temperature, "°C");
    }
}

TEST(Units, VelocityAndAccelerationByLengthAndTime) {
    struct Case {
        int length, time;
        const char *velocity, *acceleration;
    };
    const Case cases[] = {
        {0, 0, "mm/ms", "mm/ms2"}, {0, 1, "mm/s", "mm/s2"}, {1, 2, "cm/min", "cm/min2"},
        {2, 0, "m/ms", "m/ms2"},   {2, 1, "m/s", "m/s2"},   {2, 2, "m/min", "m/min2"},
    };
    for (const Case& c : cases) {
        DerivedUnitLabels l;
        UpdateDerivedLabels(l, 1, c.length, c.time);
        EXPECT_EQ(l.Velocity, c.velocity);
        EXPECT_EQ(l.Acceleration, c.acceleration);
    }
}

TEST(Units, GeneralUnitsLeaveLabelsAsTheyWere) {
    DerivedUnitLabels initial;
    EXPECT_EQ(initial.Modulus, "kPa");
    EXPECT_EQ(initial.Mass, "Tona");
    DerivedUnitLabels l;
    UpdateDerivedLabels(l, 0, 0, 0); // N, mm, ms
    DerivedUnitLabels before = l;
    UpdateDerivedLabels(l, 4, 0, 1); // force qL: force labels stay, time still follows
    EXPECT_EQ(l.Modulus, before.Modulus);
    EXPECT_EQ(l.Density, before.Density);
    EXPECT_EQ(l.Velocity, "mm/s");
    UpdateDerivedLabels(l, 1, 3, 2); // length L: everything stays
    EXPECT_EQ(l.Modulus, before.Modulus);
    EXPECT_EQ(l.Velocity, "mm/s");
}

TEST(Units, EyeOffsetAndResolutionCaption) {
    EXPECT_FLOAT_EQ(EyeOffsetZ(0), 1000000);
    EXPECT_FLOAT_EQ(EyeOffsetZ(1), 100000);
    EXPECT_FLOAT_EQ(EyeOffsetZ(2), 1000);
    EXPECT_FLOAT_EQ(EyeOffsetZ(3), 1000);
    ModelStore store;
    store.Units.LengthUnit = 0;
    UnitsChanged(store);
    EXPECT_FLOAT_EQ(store.Settings.EyeOffset.Z, 1000000);
    EXPECT_EQ(ResolutionCaption(2, 0), "[m ]        Rozdzielczość");
    EXPECT_EQ(ResolutionCaption(0, 1), "[mm]        Resolution");
}

TEST(Units, GeneralUnitEntriesAddedOnceAndOnlyWhenTheyFit) {
    ModelStore store;
    store.Register.Count = 1;
    store.Register.Entry(1).Cells[0] = "St3";
    EXPECT_EQ(AddGeneralUnitEntries(store, false), GeneralEntries::Added);
    ASSERT_EQ(store.Register.Count, 5);
    const RegisterEntry& m2 = store.Register.Entry(3);
    EXPECT_EQ(m2.Group, 1);
    EXPECT_EQ(m2.Kind, 1);
    EXPECT_EQ(m2.Cells[0], "2EJ");
    EXPECT_EQ(m2.Cells[1], "2,0");
    EXPECT_EQ(m2.Cells[2], "0,5");
    EXPECT_EQ(m2.Cells[5], "0,0");
    EXPECT_EQ(m2.Cells[6], "auto");
    const RegisterEntry& a = store.Register.Entry(5);
    EXPECT_EQ(a.Group, 2);
    EXPECT_EQ(a.Kind, 2);
    EXPECT_EQ(a.Cells[0], "A1");
    EXPECT_EQ(a.Cells[1], "10000,0");
    EXPECT_EQ(a.Cells[3], "0");
    EXPECT_EQ(a.Cells[6], "1,0");
    EXPECT_EQ(a.Cells[9], "DEF");
    EXPECT_TRUE(a.Cells[7].isEmpty());

    EXPECT_EQ(AddGeneralUnitEntries(store, false), GeneralEntries::AlreadyThere);
    EXPECT_EQ(store.Register.Count, 5);

    ModelStore trusses;
    AddGeneralUnitEntries(trusses, true);
    EXPECT_EQ(trusses.Register.Entry(1).Cells[0], "1EA");

    ModelStore full;
    full.Register.Count = RegisterSize - 3;
    EXPECT_EQ(AddGeneralUnitEntries(full, false), GeneralEntries::RegisterFull);
    EXPECT_EQ(full.Register.Count, RegisterSize - 3);
}
