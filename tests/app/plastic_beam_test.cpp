// A simply supported beam of a square section entered as a user does (its
// points and BEAM-3D line through the point and line windows, the section
// typed in the section window, a pin and a roller and a distributed load
// through the quick 2D window), a "Fizyczna" entry attached with the
// command window's attach command, meshed with "Gen. MES" and computed by
// the computation module with "Statyka nieliniowa". The midspan moment of
// the yielded beam is the statics' q L² / 8, from the fibres' stresses, the
// log lists the yielded elements, and the midspan deflection exceeds the
// elastic one.

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <algorithm>
#include <cmath>

#include "analysis/binary_results.h"
#include "analysis/ui/monitor_window.h"
#include "app_session.h"
#include "entry/ui/command_window.h"

using namespace kelta;
using test::Cell;
using test::Type;

namespace {

struct PlasticBeam : ::testing::Test, test::BeamSession {};

} // namespace

TEST_F(PlasticBeam, AYieldedSimplySupportedBeamCarriesTheStaticsMoment) {
    ASSERT_TRUE(test::ModuleBuilt())
        << "the computation module is not built: the tests that run it depend on it";
    const double L = 4.0, q = 10.0, b = 0.1;

    // The two points and the beam between them, its section a square b × b.
    ASSERT_NO_FATAL_FAILURE(EnterBeam(L, [this] {
        Type(windows.Przekroj->Edit[1], QStringLiteral("0,1"));
        Type(windows.Przekroj->Edit[2], QStringLiteral("0,1"));
        QTest::mouseClick(windows.Przekroj->BitBtn1, Qt::LeftButton);
    }));
    const int beam = Beam;
    const int material = store.Obj(beam).Material, section = store.Obj(beam).Section;
    ASSERT_TRUE(store.Register.Entry(section).Cells[9].startsWith(QString::fromUtf8("Prostokątny")))
        << store.Register.Entry(section).Cells[9].toStdString();
    const double E = Cell(store, material, 1), I = b * b * b * b / 12;
    ASSERT_GT(E, 0);
    ASSERT_NEAR(Cell(store, section, 1), b * b, 1e-9);

    ShowPermanentScheme();
    TForm2& w = *windows.Form2;

    // The yield stress puts q L² / 8 at 1.2 times the elastic moment (the
    // square's plastic moment is 1.5 times it): the beam yields and stands.
    const double moment = q * L * L / 8, fy = moment / (1.2 * b * b * b / 6);
    RegisterEntry& plast = store.Register.Entry(++store.Register.Count);
    plast.Group = 5;
    plast.Kind = 1;
    plast.Cells[0] = QStringLiteral("Plast1");
    plast.Cells[1] = QStringLiteral("Symmetry");
    plast.Cells[2] = QStringLiteral("VonMises");
    plast.Cells[3] = num::FormatFixedComma(fy, 1);

    // The quick 2D window: a pin, a roller and the distributed load.
    SupportAndLoad(QStringLiteral("10,0"));

    // The physical entry attached to the beam with the attach command.
    for (int i = 1; i <= store.Header.N; ++i)
        store.Obj(i).Selected = i == beam;
    QTest::mouseClick(w.RibbonControl<QToolButton>(Ribbon::SpeedButton69), Qt::LeftButton);
    TForm7& commands = *windows.Entry->Form7;
    ASSERT_EQ(commands.Command(), 9);
    QTest::mouseClick(commands.BitBtn5, Qt::LeftButton); // "NL"
    commands.EntryList->setCurrentIndex(commands.EntryList->findText("Plast1"));
    ASSERT_GT(commands.EntryList->currentIndex(), 0);
    QTest::mouseClick(commands.BitBtn2, Qt::LeftButton);
    ASSERT_TRUE(store.Obj(beam).Registers.Contains(store.Register.Count - 1));

    // "Gen. MES", the solver input, "STATYKA NIELINIOWA", the results.
    QToolButton* nonlinear = nullptr;
    for (QToolButton* k : windows.Form19->KindButtons)
        if (k->text() == "STATYKA NIELINIOWA") nonlinear = k;
    ASSERT_TRUE(nonlinear);
    ASSERT_NO_FATAL_FAILURE(Compute(nonlinear));
    windows.Info1->Flush();
    EXPECT_TRUE(windows.Info1->Text().contains("uplastycznione elementy"))
        << windows.Info1->Text().toStdString();

    const int last = windows.OpenResults->Info().Sets;
    ASSERT_GT(last, 0);
    std::vector<float> u;
    ASSERT_TRUE(windows.OpenResults->ReadNodeSet(NodeFamily::Displacements, last, u));
    auto at = [&](const TPoint3D& p, double x) {
        return std::fabs(p.X - x) < 1e-4 && std::fabs(p.Y) < 1e-4 && std::fabs(p.Z) < 1e-4;
    };
    int mid = 0;
    for (int n = 1; n <= store.Counters.NN; ++n)
        if (store.HasMeshRecord(n) && at(store.Mesh(n).Coordinates, L / 2)) mid = n;
    ASSERT_GT(mid, 0);
    const double elastic = 5 * q * std::pow(L, 4) / (384 * E * I);
    EXPECT_GT(std::fabs(u[size_t(mid - 1) * 6 + 1]), elastic);

    // The bending moment at midspan, at the end of the bar that meets it.
    double shown = 0;
    for (int e = 1; e <= store.Counters.NE; ++e) {
        if (!store.HasMeshRecord(e) || store.Mesh(e).Type != 2) continue;
        std::array<float, 144> block{};
        ASSERT_TRUE(windows.OpenResults->ReadElementBlock(last, e, false, block));
        for (int end = 0; end < 2; ++end)
            if (at(store.Mesh(store.Mesh(e).Nodes[size_t(end)]).Coordinates, L / 2))
                shown = std::max({shown, double(std::fabs(block[size_t(18 * end + 4)])),
                                  double(std::fabs(block[size_t(18 * end + 5)]))});
    }
    // (Nodal loads of a mesh of n parts give q L² / 8 (1 - 1 / n²) at most.)
    EXPECT_NEAR(shown, moment, 0.02 * moment);
}
