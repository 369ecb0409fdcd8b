/*
 * Checks how the chosen units become label texts, view settings and register entries. The units
 * are passed as list indices: force 0 to 3 for N, kN, MN and GN, length 0 to 2 for mm, cm and m,
 * time 0 to 2 for ms, s and min, with force 4 and length 3 as the general units qL and L. The
 * label tests fill a DerivedUnitLabels directly, while the last tests work on a ModelStore, whose
 * settings and register the functions change in place.
 */
#include <gtest/gtest.h>

#include "core/model_store.h"
#include "register/units.h"

using namespace kelta;

TEST(Units, DerivedLabelsByForceAndLength) {
    struct Case {
        int force, length;
        const char *modulus, *area, *inertia, *pressure;
    };
    // With metres the modulus takes the pascal names, while the pressure keeps the force over m2:
    // kPa beside kN/m2. With mm and cm the two labels are the same.
    const Case cases[] = {
        {0, 0, "N/mm2", "mm2", "mm4", "N/mm2"},   {0, 1, "N/cm2", "cm2", "cm4", "N/cm2"},
        {0, 2, "Pa", "m2", "m4", "N/m2"},         {1, 0, "kN/mm2", "mm2", "mm4", "kN/mm2"},
        {1, 1, "kN/cm2", "cm2", "cm4", "kN/cm2"}, {1, 2, "kPa", "m2", "m4", "kN/m2"},
        {2, 0, "MN/mm2", "mm2", "mm4", "MN/mm2"}, {2, 2, "MPa", "m2", "m4", "MN/m2"},
        {3, 1, "GN/cm2", "cm2", "cm4", "GN/cm2"}, {3, 2, "GPa", "m2", "m4", "GN/m2"},
    };
    for (const Case& c : cases) {
        DerivedUnitLabels l;
        UpdateDerivedLabels(l, c.force, c.length, 1);
        EXPECT_EQ(l.Modulus, c.modulus) << c.force << c.length;
        // Stress has no column of its own, because it must carry the same label as the modulus.
        EXPECT_EQ(l.Stress, c.modulus) << c.force << c.length;
        EXPECT_EQ(l.Area, c.area) << c.force << c.length;
        EXPECT_EQ(l.Inertia, c.inertia) << c.force << c.length;
        EXPECT_EQ(l.Pressure, c.pressure) << c.force << c.length;
        EXPECT_EQ(l.Temperature, "°C");
    }
}

// The mass is what the force gives the acceleration in the model's units,
// m = F / a: with N, mm and s, 1 N / (1 mm/s2) = 1000 kg, a tonne, and the
// density t/mm3, the unit the computation module takes (steel 7,85E-09);
// with cm a unit of 100 kg, named so. Worked out here from the sizes of
// the units in kg, m and s.
TEST(Units, MassAndDensityAreTheOnesForceLengthAndTimeMakeConsistent) {
    struct Case {
        int force, length, time;
        const char *mass, *density;
    };
    const Case cases[] = {
        // Every force and length, in seconds.
        {0, 0, 1, "t", "t/mm3"},
        {0, 1, 1, "100 kg", "100 kg/cm3"},
        {0, 2, 1, "kg", "kg/m3"},
        {1, 0, 1, "kt", "kt/mm3"},
        {1, 1, 1, "100 t", "100 t/cm3"},
        {1, 2, 1, "t", "t/m3"},
        {2, 0, 1, "Mt", "Mt/mm3"},
        {2, 1, 1, "100 kt", "100 kt/cm3"},
        {2, 2, 1, "kt", "kt/m3"},
        {3, 0, 1, "Gt", "Gt/mm3"},
        {3, 1, 1, "100 Mt", "100 Mt/cm3"},
        {3, 2, 1, "Mt", "Mt/m3"},
        // Milliseconds: 1 N ms2/mm = 1 g, 1 N ms2/m = 1 mg.
        {0, 0, 0, "g", "g/mm3"},
        {0, 1, 0, "100 mg", "100 mg/cm3"},
        {0, 2, 0, "mg", "mg/m3"},
        {3, 2, 0, "t", "t/m3"},
        // Minutes: 1 kN min2/m = 3600 t, 1 N min2/cm = 360 t.
        {1, 2, 2, "3600 t", "3600 t/m3"},
        {0, 1, 2, "360 t", "360 t/cm3"},
        {0, 2, 2, "3600 kg", "3600 kg/m3"},
        {3, 0, 2, "3600 Gt", "3600 Gt/mm3"},
    };
    // These arrays are indexed by the same numbers as the unit lists, so their order must follow
    // the lists. The sizes are in N, m and s, which makes the quotient below come out in kg.
    const double force[] = {1, 1e3, 1e6, 1e9}, length[] = {1e-3, 1e-2, 1}, time[] = {1e-3, 1, 60};
    const std::pair<const char*, double> kilograms[] = {{"mg", 1e-6}, {"g", 1e-3}, {"kg", 1},   {"t", 1e3},
                                                        {"kt", 1e6},  {"Mt", 1e9}, {"Gt", 1e12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.force << " " << c.length << " " << c.time);
        DerivedUnitLabels l;
        UpdateDerivedLabels(l, c.force, c.length, c.time);
        EXPECT_EQ(l.Mass, c.mass);
        EXPECT_EQ(l.Density, c.density);
        // The label's size in kg is the force over the acceleration unit.
        const QStringList parts = QString::fromLatin1(c.mass).split(' ');
        // A label such as "100 kg" splits into a count and a name; a bare "kg" has one part and
        // counts as 1.
        double size = parts.size() == 2 ? parts[0].toDouble() : 1;
        for (const auto& [name, kg] : kilograms)
            if (parts.back() == name) size *= kg;
        // For kN, m and min this is 1000 / (1 / 3600) = 3.6e6 kg, the 3600 t of the table.
        const double consistent = force[c.force] / (length[c.length] / (time[c.time] * time[c.time]));
        // The ratio is compared with 1 because the masses run from 1e-6 kg to beyond 1e12 kg,
        // where one absolute tolerance could not serve them all.
        EXPECT_NEAR(size / consistent, 1, 1e-12);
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
        // The force is held at kN, as neither label contains a force.
        UpdateDerivedLabels(l, 1, c.length, c.time);
        EXPECT_EQ(l.Velocity, c.velocity);
        EXPECT_EQ(l.Acceleration, c.acceleration);
    }
}

TEST(Units, GeneralUnitsLeaveLabelsAsTheyWere) {
    DerivedUnitLabels initial;
    EXPECT_EQ(initial.Modulus, "kPa");
    EXPECT_EQ(initial.Mass, "t"); // kN, m and s
    DerivedUnitLabels l;
    // Starting from units other than the defaults makes a label that was wrongly reset differ from
    // one that was kept.
    UpdateDerivedLabels(l, 0, 0, 0); // N, mm, ms
    DerivedUnitLabels before = l;
    UpdateDerivedLabels(l, 4, 0, 1); // force qL: force labels stay, time still follows
    EXPECT_EQ(l.Modulus, before.Modulus);
    // The density depends on time as well, yet it keeps the value for milliseconds: without a real
    // force unit there is no mass to derive.
    EXPECT_EQ(l.Density, before.Density);
    EXPECT_EQ(l.Velocity, "mm/s");
    UpdateDerivedLabels(l, 1, 3, 2); // length L: everything stays
    EXPECT_EQ(l.Modulus, before.Modulus);
    // The time passed was minutes, so a velocity worked out again would end in "/min".
    EXPECT_EQ(l.Velocity, "mm/s");
}

TEST(Units, EyeOffsetAndResolutionCaption) {
    EXPECT_FLOAT_EQ(EyeOffsetZ(0), 1000000);
    EXPECT_FLOAT_EQ(EyeOffsetZ(1), 100000);
    EXPECT_FLOAT_EQ(EyeOffsetZ(2), 1000);
    // The general length L takes the same offset as the metre.
    EXPECT_FLOAT_EQ(EyeOffsetZ(3), 1000);
    ModelStore store;
    store.Units.LengthUnit = 0;
    // UnitsChanged reads the length unit from the store, so the unit has to be set before the
    // call.
    UnitsChanged(store);
    EXPECT_FLOAT_EQ(store.Settings.EyeOffset.Z, 1000000);
    // The unit is padded to two characters, so the caption starts at the same column for "m" as
    // for "mm".
    EXPECT_EQ(ResolutionCaption(2, 0), "[m ]        Rozdzielczość");
    EXPECT_EQ(ResolutionCaption(0, 1), "[mm]        Resolution");
}

TEST(Units, GeneralUnitEntriesAddedOnceAndOnlyWhenTheyFit) {
    ModelStore store;
    // One entry is there beforehand, to show that the new ones are appended after it. Entries are
    // numbered from 1, so the four added are 2 to 5.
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

    // The second call finds the entries in place and reports that, leaving the count at 5 instead
    // of 9.
    EXPECT_EQ(AddGeneralUnitEntries(store, false), GeneralEntries::AlreadyThere);
    EXPECT_EQ(store.Register.Count, 5);

    ModelStore trusses;
    // The flag for trusses changes the entries: the first one is then named 1EA.
    AddGeneralUnitEntries(trusses, true);
    EXPECT_EQ(trusses.Register.Entry(1).Cells[0], "1EA");

    ModelStore full;
    // Three free places cannot take four entries. The unchanged count shows that none is added
    // when they do not all fit.
    full.Register.Count = RegisterSize - 3;
    EXPECT_EQ(AddGeneralUnitEntries(full, false), GeneralEntries::RegisterFull);
    EXPECT_EQ(full.Register.Count, RegisterSize - 3);
}
