// A simply supported beam entered as a user does: its two points and its
// BEAM-3D line through the point and line windows, a pinned support, a
// roller and a distributed load through the quick 2D window, meshed with
// "Gen. MES" and computed by the computation module built beside the
// program. The midspan deflection is checked against 5qL^4/(384EI) and each
// reaction against qL/2, and a dimension line placed between the supports
// survives saving and opening.

#include <gtest/gtest.h>

#include <QLabel>
#include <algorithm>
#include <cmath>

#include "analysis/binary_results.h"
#include "app_session.h"
#include "core/modes.h"
#include "entry/ui/dimension_bar.h"
#include "entry/ui/value_window.h"

using namespace kelta;
using test::Cell;

namespace {

struct QuickSupportsBeam : ::testing::Test, test::BeamSession {};

} // namespace

TEST_F(QuickSupportsBeam, DeflectionOfASimplySupportedBeamAndItsDimensionLine) {
    ASSERT_TRUE(test::ModuleBuilt())
        << "the computation module is not built: the tests that run it depend on it";
    const double L = 4.0, q = 10.0;

    // The two points and the beam between them.
    ASSERT_NO_FATAL_FAILURE(EnterBeam(L, [this] { windows.Przekroj->Button2Click(); }));
    const int beam = Beam;
    const int material = store.Obj(beam).Material, section = store.Obj(beam).Section;
    // Both bending inertias alike, so the plane of bending does not matter.
    store.Register.Entry(section).Cells[5] = QStringLiteral("0,0002");
    store.Register.Entry(section).Cells[6] = QStringLiteral("0,0002");
    const double E = Cell(store, material, 1), I = 0.0002;
    ASSERT_GT(E, 0);

    ShowPermanentScheme();
    TForm2& w = *windows.Form2;

    // The quick 2D window: a pin at the left end, a roller at the right, the
    // distributed load on the beam ("y" negative at the first click).
    SupportAndLoad(QStringLiteral("10,0"));
    ASSERT_FALSE(windows.Entry->Annot->Support2D->isVisible());
    const RegisterEntry& load = store.Register.Entry(store.Register.Count);
    ASSERT_EQ(load.Cells[2], QStringLiteral("-10,0"));
    ASSERT_EQ(load.Cells[3], QStringLiteral("y"));

    // A dimension line between the supports: the distance mode from the
    // bar, the read-out of the second point as the hover fills it, and the
    // " Lx = " line dragged onto the view.
    windows.Entry->ShowDimensionTool();
    QTest::mouseClick(windows.Entry->Annot->UnitWymiary->SpeedButton31, Qt::LeftButton);
    ASSERT_EQ(store.MouseMode, PokazOdl);
    w.Mouse.AnchorItem = 1;
    w.Mouse.PickedItem = 2;
    windows.Entry->SetValueLabelsTitle(QStringLiteral("Odległość"));
    const QString lx = QStringLiteral(" Lx = ") + num::FormatFixedComma(L, 3) + QStringLiteral(" m");
    for (int k = 1; k <= 4; ++k)
        windows.Entry->SetValueLabelsLine(k, k == 2 ? lx : QStringLiteral(" L  = 0"));
    windows.Entry->ShowValueLabels({300, 200}, 4);
    QTest::mousePress(windows.Entry->Annot->Form16->Lines[1], Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseMove(&w, QPoint(380, 330));
    QTest::mouseRelease(&w, Qt::LeftButton, {}, QPoint(380, 330));
    ASSERT_EQ(store.Annotations.size(), 1u);

    // "Gen. MES", the solver input, the module, the results.
    ASSERT_NO_FATAL_FAILURE(Compute(windows.Form19->KindButtons[0])); // linear statics
    std::vector<float> u;
    ASSERT_TRUE(windows.OpenResults->ReadNodeSet(NodeFamily::Displacements, 1, u));
    int mid = 0;
    for (int n = 1; n <= store.Counters.NN; ++n)
        if (store.HasMeshRecord(n) && std::fabs(store.Mesh(n).Coordinates.X - L / 2) < 1e-4 &&
            std::fabs(store.Mesh(n).Coordinates.Y) < 1e-4 && std::fabs(store.Mesh(n).Coordinates.Z) < 1e-4)
            mid = n; // on the beam, not its orientation node beside it
    ASSERT_GT(mid, 0);
    const double expected = 5 * q * std::pow(L, 4) / (384 * E * I);
    EXPECT_NEAR(-u[size_t(mid - 1) * 6 + 1], expected, 0.005 * expected);

    // The reactions: the supports of a 2D model reach the module as boundary
    // elements, whose axial force is the reaction. The pin's horizontal one
    // carries nothing; the two vertical ones qL/2 each.
    std::vector<double> reactions;
    for (int e = 1; e <= store.Counters.NE; ++e) {
        if (!store.HasMeshRecord(e) || store.Mesh(e).Type != 19) continue; // BRZEG-3D
        std::array<float, 144> block{};
        ASSERT_TRUE(windows.OpenResults->ReadElementBlock(1, e, false, block));
        reactions.push_back(std::fabs(block[0]));
    }
    std::sort(reactions.begin(), reactions.end());
    ASSERT_EQ(reactions.size(), 3u);
    EXPECT_NEAR(reactions[0], 0, 1e-3 * q * L);
    for (size_t k : {1u, 2u})
        EXPECT_NEAR(reactions[k], q * L / 2, 0.005 * q * L / 2);
    // The model saved with its dimension line opens with it, in place.
    ModelStore reopened;
    ASSERT_TRUE(OtworzZbiorKelta(reopened, model, windows.Links).Ok());
    ASSERT_EQ(reopened.Annotations.size(), 1u);
    const ViewAnnotation& dim = reopened.Annotations[0];
    EXPECT_EQ(dim.Kind, 2);
    EXPECT_EQ(dim.Text, lx);
    EXPECT_EQ(num::ParseComma(dim.Text.mid(6).chopped(2)).value_or(0), L);
    EXPECT_EQ(dim.D.X - dim.C.X, L);
}
