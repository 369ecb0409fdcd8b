#include "register/units.h"

#include <array>

#include "core/model_store.h"
#include "core/unit_names.h"

namespace kelta {

namespace {

constexpr int ForceQL = 4;
constexpr int LengthL = 3;

struct ForceLabels {
    const char* Modulus[3]; // by length mm, cm, m
    const char* Density[3];
    const char* Mass;
};

// Rows by force N, kN, MN, GN. The mass goes with the density's numerator.
constexpr std::array<ForceLabels, 4> kForce{{
    {{"N/mm2", "N/cm2", "Pa"}, {"kg/mm3", "kg/cm3", "kg/m3"}, "kg"},
    {{"kN/mm2", "kN/cm2", "kPa"}, {"T/mm3", "T/cm3", "T/m3"}, "Tona"},
    {{"MN/mm2", "MN/cm2", "MPa"}, {"kT/mm3", "kT/cm3", "kT/m3"}, "kT"},
    {{"GN/mm2", "GN/cm2", "GPa"}, {"MT/mm3", "MT/cm3", "MT/m3"}, "MT"},
}};

constexpr std::array<const char*, 3> kLength{"mm", "cm", "m"};

} // namespace

void UpdateDerivedLabels(DerivedUnitLabels& l, int force, int length, int time) {
    if (length < 0 || length >= LengthL) return; // "L" leaves every label as it is
    const QString len = QString::fromLatin1(kLength[size_t(length)]);
    if (force >= 0 && force < ForceQL) {
        const ForceLabels& f = kForce[size_t(force)];
        l.Modulus = l.Stress = QString::fromLatin1(f.Modulus[length]);
        l.Area = len + QStringLiteral("2");
        l.Inertia = len + QStringLiteral("4");
        l.Pressure = UnitName(ForceUnitNames, force) + QStringLiteral("/") + len + QStringLiteral("2");
        l.Mass = QString::fromLatin1(f.Mass);
        l.Density = QString::fromLatin1(f.Density[length]);
    }
    if (time >= 0 && time < int(TimeUnitNames.size())) {
        const QString t = UnitName(TimeUnitNames, time);
        l.Velocity = len + QStringLiteral("/") + t;
        l.Acceleration = len + QStringLiteral("/") + t + QStringLiteral("2");
    }
}

float EyeOffsetZ(int length) {
    switch (length) {
    case 0:
        return 1000000.0f;
    case 1:
        return 100000.0f;
    default:
        return 1000.0f;
    }
}

QString ResolutionCaption(int length, int language) {
    return QStringLiteral("[") + UnitName(LengthUnitNames, length) +
           (language == 1 ? QStringLiteral("]        Resolution") : QStringLiteral("]        Rozdzielczość"));
}

void UnitsChanged(ModelStore& store) {
    store.Settings.EyeOffset.Z = EyeOffsetZ(store.Units.LengthUnit);
}

GeneralEntries AddGeneralUnitEntries(ModelStore& store, bool trussNames) {
    PropertyRegister& reg = store.Register;
    for (int n = 1; n <= reg.Count; ++n)
        if (reg.Entry(n).Cells[0] == QLatin1String("A1")) return GeneralEntries::AlreadyThere;
    if (reg.Count + 4 > RegisterSize) return GeneralEntries::RegisterFull;

    const QString suffix = trussNames ? QStringLiteral("EA") : QStringLiteral("EJ");
    for (int k = 1; k <= 3; ++k) {
        RegisterEntry& e = reg.Entry(++reg.Count);
        e.Group = 1;
        e.Kind = 1;
        e.Cells[0] = QString::number(k) + suffix;
        e.Cells[1] = QString::number(k) + QStringLiteral(",0");
        e.Cells[2] = QStringLiteral("0,5");
        e.Cells[3] = e.Cells[4] = e.Cells[5] = QStringLiteral("0,0");
        e.Cells[6] = QStringLiteral("auto");
    }
    RegisterEntry& a = reg.Entry(++reg.Count);
    a.Group = 2;
    a.Kind = 2;
    a.Cells[0] = QStringLiteral("A1");
    a.Cells[1] = QStringLiteral("10000,0");
    a.Cells[2] = QStringLiteral("0,0");
    a.Cells[3] = QStringLiteral("0");
    a.Cells[4] = a.Cells[5] = a.Cells[6] = QStringLiteral("1,0");
    a.Cells[9] = QStringLiteral("DEF");
    return GeneralEntries::Added;
}

} // namespace kelta
