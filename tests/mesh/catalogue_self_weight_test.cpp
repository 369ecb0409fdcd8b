// A material taken from the catalogue weighs what it weighs and has the mass
// it has, in whatever units the model is drawn: a steel and a concrete
// cantilever under the self-weight of the gravity command ("+GRAV") carry
// rho g A L to their support, and the first frequency their cells give is
// the one of the same cantilever in SI, in metres, centimetres and
// millimetres.

#include <cmath>
#include <numbers>

#include "core/numbers.h"
#include "editor/scheme_toolbar.h"
#include "mesh/nodal_entries.h"
#include "register/material_catalogue.h"
#include "register/unit_factors.h"
#include "run_fixture.h"

namespace kelta {
namespace {

// One model: the fixture's store, register and generator.
struct CantileverModel : test::RunFixture {
    void TestBody() override {}
};

TEST(CatalogueSelfWeight, ReactionsAreRhoGALAndTheFrequencyIsTheSameInEveryUnit) {
    MaterialCatalogue catalogue;
    ASSERT_TRUE(catalogue.Load(QStringLiteral(KELTA_SOURCE_DIR "/data/material-catalogue.txt")));
    // Hand values in SI: EN 1991-1-1 densities of the catalogue (steel 7850,
    // concrete 2500 kg/m3), g = 9,81 m/s2, a 4 m cantilever.
    struct Material {
        const char* what;
        int section, item; // the catalogue's class
        double rho, E;     // kg/m3, Pa
        double A, I;       // m2, m4 (about the axis it vibrates around)
    };
    const Material materials[] = {
        {"S235", 8, 0, 7850, 210e9, 28.5e-4, 1943e-8},             // IPE200
        {"C30/37", 5, 4, 2500, 32e9, 0.3 * 0.5, 0.3 * 0.125 / 12}, // 30 x 50 cm
    };
    const double L = 4, g = 9.81;
    struct Unit {
        int force, length;
        double fF, fL; // N and m to the model's force and length unit
    };
    const Unit units[] = {{1, 2, 1e-3, 1}, {1, 1, 1e-3, 1e2}, {0, 0, 1, 1e3}};
    for (const Material& m : materials) {
        double frequency[3] = {};
        for (int u = 0; u < 3; ++u) {
            const Unit& k = units[u];
            SCOPED_TRACE(std::string(m.what) + " length unit " + std::to_string(k.length));
            CantileverModel model;
            ModelStore& store = model.store;
            store.Units.ForceUnit = k.force;
            store.Units.LengthUnit = k.length;
            store.Settings.MeshStale = 1;
            // The material as the catalogue's OK writes it.
            const auto factors = MaterialFactors(k.force, k.length, 1);
            ASSERT_TRUE(factors);
            const auto cls = catalogue.Class(m.section, m.item);
            ASSERT_TRUE(cls);
            const int material = model.Entry(1, 1, {"M"});
            const auto cells = MaterialEntryCells(*cls, *factors, true, QString());
            for (int c = 0; c < RegisterCells; ++c)
                if (cells[size_t(c)]) store.Register.Entry(material).Cells[size_t(c)] = *cells[size_t(c)];
            const double A = m.A * k.fL * k.fL, I = m.I * std::pow(k.fL, 4);
            const QString a = num::FormatGeneralComma(A, 15), i = num::FormatGeneralComma(I, 15);
            const int section = model.Entry(2, 2, {"S"});
            RegisterEntry& s = store.Register.Entry(section);
            s.Cells[1] = a;
            s.Cells[2] = "0";
            s.Cells[4] = i;
            s.Cells[5] = i;
            s.Cells[6] = i;
            model.Entry(3, 9, {"Ciezar", "1", "Stałe"});
            store.Header.SchemeCount = 1;
            const int p0 = model.build.Point(0, 0, 0), p1 = model.build.Point(float(L * k.fL), 0, 0);
            const int bar = model.build.Line({p0, p1}, 4, 2);
            model.Attach(bar, material);
            model.Attach(bar, section);
            ASSERT_EQ(UstawGrawitacje(store, model.nb, 1, true, true), GravityChange::Added);
            model.RunFull();
            ASSERT_NE(store.MeshErrorFlag, 1) << model.log.lines.join('\n').toStdString();

            // The loads on the nodes add up to the weight, which the
            // support carries (a statics sum over the whole bar).
            double down = 0;
            for (int n = 1; n <= store.Counters.NN; ++n)
                if (const float* v = NodeSchemeLoad(store.Mesh(n), 1, 3)) down += *v;
            const double weight = m.rho * g * m.A * L * k.fF; // N in the model's force unit
            EXPECT_NEAR(-down, weight, weight * 1e-3);        // the cells keep 4 digits

            // The first bending frequency of the cantilever from the cells the
            // module takes: E (cell 1), the mass density (cell 4), A and I.
            const double E = *num::ParseComma(store.Register.Entry(material).Cells[1]);
            const double mass = *num::ParseComma(store.Register.Entry(material).Cells[4]);
            const double beta = 1.875104, l = L * k.fL;
            frequency[u] =
                beta * beta / (2 * std::numbers::pi) * std::sqrt(E * I / (mass * A * std::pow(l, 4)));
        }
        const double SI = 1.875104 * 1.875104 / (2 * std::numbers::pi) *
                          std::sqrt(m.E * m.I / (m.rho * m.A * L * L * L * L));
        for (double f : frequency)
            EXPECT_NEAR(f, SI, SI * 1e-3) << m.what;
    }
}

} // namespace
} // namespace kelta
