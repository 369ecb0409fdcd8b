#include "register/units.h"

#include <array>
#include <cstdint>

#include "core/model_store.h"
#include "core/unit_names.h"

namespace kelta {

namespace {

constexpr int ForceQL = 4;
constexpr int LengthL = 3;

// The modulus and stress by force N, kN, MN, GN and length mm, cm, m.
constexpr std::array<std::array<const char*, 3>, 4> kModulus{{
    {"N/mm2", "N/cm2", "Pa"},
    {"kN/mm2", "kN/cm2", "kPa"},
    {"MN/mm2", "MN/cm2", "MPa"},
    {"GN/mm2", "GN/cm2", "GPa"},
}};

constexpr std::array<const char*, 3> kLength{"mm", "cm", "m"};

// Powers of ten of a kilogram: the force by index (N 10^0 .. GN 10^9), the
// length (mm 10^-3, cm 10^-2, m 10^0) and the square of the time (ms 10^-6,
// s 10^0; a minute squared is 3600 s2, kept apart).
constexpr std::array<int, 4> kForcePower{0, 3, 6, 9};
constexpr std::array<int, 3> kLengthPower{-3, -2, 0};
constexpr std::array<int, 3> kTimeSquaredPower{-6, 0, 0};
constexpr int TimeMinute = 2;

// The mass units by thousands of a kilogram, from 10^-6 kg.
constexpr std::array<const char*, 7> kMassNames{"mg", "g", "kg", "t", "kt", "Mt", "Gt"};
constexpr int KilogramAt = 2;

} // namespace

QString ConsistentMassUnit(int force, int length, int time) {
    if (force < 0 || force >= ForceQL || length < 0 || length >= LengthL || time < 0 ||
        time >= int(TimeUnitNames.size()))
        return {};
    // F = m a: the mass unit is the force unit times the time unit squared
    // over the length unit, 10^power kg times 3600 for minutes.
    const int power =
        kForcePower[size_t(force)] - kLengthPower[size_t(length)] + kTimeSquaredPower[size_t(time)];
    int thousands = power >= 0 ? power / 3 : -((2 - power) / 3);
    int64_t factor = 1;
    for (int k = power - 3 * thousands; k > 0; --k)
        factor *= 10;
    if (time == TimeMinute) factor *= 3600;
    // A factor of whole thousands goes into the name ("360 t", not "360000 kg").
    while (factor % 1000 == 0 && KilogramAt + thousands + 1 < int(kMassNames.size())) {
        factor /= 1000;
        ++thousands;
    }
    const QString name = QString::fromLatin1(kMassNames[size_t(KilogramAt + thousands)]);
    return factor == 1 ? name : QString::number(factor) + QLatin1Char(' ') + name;
}

void UpdateDerivedLabels(DerivedUnitLabels& l, int force, int length, int time) {
    if (length < 0 || length >= LengthL) return; // "L" leaves every label as it is
    const QString len = QString::fromLatin1(kLength[size_t(length)]);
    const bool timed = time >= 0 && time < int(TimeUnitNames.size());
    if (force >= 0 && force < ForceQL) {
        l.Modulus = l.Stress = QString::fromLatin1(kModulus[size_t(force)][size_t(length)]);
        l.Area = len + QStringLiteral("2");
        l.Inertia = len + QStringLiteral("4");
        l.Pressure = UnitName(ForceUnitNames, force) + QStringLiteral("/") + len + QStringLiteral("2");
        if (timed) {
            l.Mass = ConsistentMassUnit(force, length, time);
            l.Density = l.Mass + QStringLiteral("/") + len + QStringLiteral("3");
        }
    }
    if (timed) {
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
