// A density typed by the unit the units window shows gives the structure
// its real mass in every unit system. The IPE200 steel cantilever of 4 m,
// its steel typed as 7850 kg/m3 converted into the mass density label of
// each force and length unit ("t/mm3" with N and mm, "100 kg/cm3" with N
// and cm, ...), is meshed, written and computed by the computation module
// built beside the program: its first frequency is the same in all twelve
// systems, and that of beam theory, 1.875^2 / (2 pi L^2) sqrt(EI / (rho A)).

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "analysis/module_run.h"
#include "analysis/run_parameters.h"
#include "analysis/solver_input.h"
#include "analysis/text_results.h"
#include "converted_results.h"
#include "core/numbers.h"
#include "core/options.h"
#include "core/unit_names.h"
#include "mesh/run_fixture.h"
#include "register/units.h"

namespace kelta {
namespace {

struct Cantilever : test::RunFixture {
    void TestBody() override {}
};

// The size in kg of a mass unit as the window names it: an optional whole
// factor and one of the units of mass ("100 kg" is 100 kg).
double KilogramsOf(const QString& label) {
    static const std::pair<const char*, double> units[] = {{"mg", 1e-6}, {"g", 1e-3}, {"kg", 1},   {"t", 1e3},
                                                           {"kt", 1e6},  {"Mt", 1e9}, {"Gt", 1e12}};
    const QStringList parts = label.split(QLatin1Char(' '));
    double size = parts.size() == 2 ? parts[0].toDouble() : 1;
    for (const auto& [name, kg] : units)
        if (parts.back() == QLatin1String(name)) return size * kg;
    return std::nan("");
}

// The first frequency the module writes: the first set's name "n = <f> Hz ...".
std::optional<double> FirstFrequency(const QString& wyn) {
    QFile f(wyn);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray text = f.readAll();
    TextResultsReader reader(text.constData(), size_t(text.size()));
    const TextResultsHead& h = reader.ReadHead();
    if (h.SetNames.empty()) return std::nullopt;
    static const QRegularExpression n(QStringLiteral("n =\\s*([-+0-9.Ee]+)"));
    const QRegularExpressionMatch m = n.match(h.SetNames[0]);
    if (!m.hasMatch()) return std::nullopt;
    return m.captured(1).toDouble();
}

TEST(MassUnits, ACantileverTypedByTheDensityLabelHasTheSameFrequencyInEveryUnitSystem) {
    // SI: S235 and IPE200 vibrating about its weak axis, a 4 m cantilever.
    const double rho = 7850, E = 210e9, A = 28.5e-4, Iy = 1943e-8, Iz = 142e-8, Js = 6.98e-8, L = 4;
    const double beta = 1.8751040687;
    const double closedForm = beta * beta / (2 * std::numbers::pi * L * L) * std::sqrt(E * Iz / (rho * A));
    ASSERT_NEAR(closedForm, 4.0378, 1e-4);

    const double forceSize[] = {1, 1e3, 1e6, 1e9}, lengthSize[] = {1e-3, 1e-2, 1};
    auto cell = [](double v) { return num::FormatGeneralComma(v, 12).toUtf8(); };
    std::vector<double> frequencies;
    for (int force = 0; force < 4; ++force)
        for (int length = 0; length < 3; ++length) {
            const double F = forceSize[force], m = lengthSize[length];
            DerivedUnitLabels labels;
            UpdateDerivedLabels(labels, force, length, 1);
            SCOPED_TRACE(
                QStringLiteral("%1, %2: density in %3")
                    .arg(UnitName(ForceUnitNames, force), UnitName(LengthUnitNames, length), labels.Density)
                    .toStdString());
            // The density label is the mass label per the length unit cubed.
            const QString lengthName = UnitName(LengthUnitNames, length).trimmed();
            ASSERT_TRUE(labels.Density.endsWith(QLatin1Char('/') + lengthName + QLatin1Char('3')));
            const QString mass = labels.Density.chopped(lengthName.size() + 2);
            ASSERT_EQ(mass, labels.Mass);
            const double typedDensity = rho / KilogramsOf(mass) * m * m * m;
            ASSERT_TRUE(std::isfinite(typedDensity));

            Cantilever model;
            ModelStore& store = model.store;
            QTemporaryDir dir;
            store.Units.ForceUnit = force;
            store.Units.LengthUnit = length;
            store.ModelFileName = dir.filePath(QStringLiteral("wspornik.klt"));
            const QByteArray e = cell(E / F * m * m), density = cell(typedDensity);
            const int steel =
                model.Entry(1, 1, {"S235", e.constData(), "0,3", "0", density.constData(), "0", "auto"});
            const QByteArray a = cell(A / (m * m)), js = cell(Js / std::pow(m, 4)),
                             iy = cell(Iy / std::pow(m, 4)), iz = cell(Iz / std::pow(m, 4));
            const int ipe = model.Entry(
                2, 2, {"IPE200", a.constData(), "0", "0", js.constData(), iy.constData(), iz.constData()});
            const int clamp = model.Entry(4, 1, {"S", "Yes", "Yes", "Yes", "Yes", "Yes", "Yes"});
            model.Entry(3, 9, {"Drgania", "1", "Inne"});
            store.Header.SchemeCount = 1;
            const int p0 = model.build.Point(0, 0, 0), p1 = model.build.Point(float(L / m), 0, 0);
            const int bar = model.build.Line({p0, p1}, 20, 2);
            model.Attach(bar, steel);
            model.Attach(bar, ipe);
            model.Attach(p0, clamp);
            model.RunFull();
            ASSERT_NE(store.MeshErrorFlag, 1) << model.log.lines.join('\n').toStdString();

            SolverInputSettings settings;
            settings.AnalysisKind = EigenproblemKind;
            const SolverInputResult input = EksportToKelta(store, model.nb, settings);
            ASSERT_TRUE(input.Ok) << model.log.lines.join('\n').toStdString();
            AnalysisDialogValues values;
            values.Kind = Eigenproblem;
            const auto run = GatherRunParameters(values, OptionsSettings(), 0);
            ASSERT_TRUE(run);
            const QString output = dir.filePath(QStringLiteral("wspornik.WYN"));
            ASSERT_TRUE(test::RunBuiltModule(dir.path(), input.Path, output, *run));
            const std::optional<double> f = FirstFrequency(output);
            ASSERT_TRUE(f);
            // Twenty beams with lumped masses: within 0.2 % of beam theory.
            EXPECT_NEAR(*f, closedForm, closedForm * 2e-3);
            frequencies.push_back(*f);
        }
    // One structure: the same number in every system, to the digits written.
    ASSERT_EQ(frequencies.size(), 12u);
    const auto [low, high] = std::minmax_element(frequencies.begin(), frequencies.end());
    EXPECT_LE(*high - *low, 1e-5 * *high);
}

} // namespace
} // namespace kelta
