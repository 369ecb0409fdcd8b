// A model computed, its results visited, and the model again, as a user
// goes: the result-set list of the results view switches the picture after
// the attach window was used, "Gen. MES" afterwards draws the whole mesh at
// once, and the language chosen stays through the results and back.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QSpinBox>
#include <QTest>
#include <cmath>

#include "windows_run_fixture.h"

using namespace kelta;
using namespace kelta::test;

namespace {

constexpr double L = 3, I = 1e-5;

// A cantilever 3 m along X clamped at its root with a tip force along Y in
// each of two schemes (10 kN, then -20 kN), attached with the attach window;
// computed by "Oblicz".
void ComputedCantilever(Program& p) {
    DrawCantilever(p, {{"H", "1", "10", "y"}, {"V", "2", "-20", "y"}});
    p.OpenAndCloseRegister();
    p.PickScheme(1);
    p.QuickSupport(1, 3);
    for (auto [scheme, load] : {std::pair{1, "H"}, std::pair{2, "V"}}) {
        p.PickScheme(scheme);
        p.OpenAttachCommand();
        p.SelectPoint(2);
        p.Attach(p.windows.Entry->Form7->BitBtn6, load);
    }
    p.ComputeLinear();
    ASSERT_TRUE(p.AwaitResults());
}

double TipDeflection(double F) {
    return F * L * L * L / (3 * E * I);
}

} // namespace

TEST(ResultsReturn, TheSetListSwitchesThePictureAfterTheAttachWindowWasUsed) {
    ASSERT_TRUE(Program::ModuleBuilt())
        << "the computation module is not built: the tests that run it depend on it";
    Program p("Wspornik");
    ComputedCantilever(p);
    ModelStore& store = p.store;
    TForm2& f2 = *p.windows.Form2;
    const int tip = p.MeshNodeAt(L, 0);
    ASSERT_GT(tip, 0);
    QComboBox* sets = f2.SchemeBar().Schemes;
    ASSERT_GE(sets->count(), 3); // "NONE" and the two sets
    const double expected[] = {TipDeflection(10), TipDeflection(-20)};
    // The picture follows the list: each set draws its own.
    p.area = p.windows.View->Area;
    QCoreApplication::processEvents();
    QImage pictures[2];
    pictures[0] = p.area->ScreenImage().copy();
    // The sets picked, then the attach window opened over the results and
    // folded again, then the sets picked once more.
    for (int set : {2, 1, 2, 0, 1, 2, 1}) {
        if (set == 0) {
            auto* attach = f2.RibbonControl<QToolButton>(Ribbon::SpeedButton69);
            ASSERT_TRUE(attach);
            attach->click();
            TForm7& commands = *p.windows.Entry->Form7;
            QTest::mouseClick(commands.BitBtn6, Qt::LeftButton);
            QTest::mouseClick(commands.BitBtn10, Qt::LeftButton);
            continue;
        }
        SCOPED_TRACE(set);
        sets->setFocus();
        QTest::keyClick(sets, set > sets->currentIndex() ? Qt::Key_Down : Qt::Key_Up);
        ASSERT_EQ(sets->currentIndex(), set);
        EXPECT_EQ(f2.Side().Scheme->value(), set);
        EXPECT_NEAR(store.Mesh(tip).ShownResults[1], expected[set - 1], 1e-3 * std::abs(expected[set - 1]));
        QCoreApplication::processEvents();
        const QImage now = p.area->ScreenImage().copy();
        if (pictures[set - 1].isNull()) pictures[set - 1] = now;
        EXPECT_EQ(now, pictures[set - 1]);
        EXPECT_NE(now, pictures[2 - set]);
    }
}

// Whether something other than the background lies within 2 pixels of the
// middle of every bar of the mesh.
bool BarsDrawn(Program& p) {
    const ModelStore& s = p.store;
    const QImage image = p.area->ScreenImage().copy();
    const QRgb background = s.Appearance.Colours[ColourSlot::Background] | 0xff000000u;
    int bars = 0;
    for (int e = 1; e <= s.Counters.NE; ++e) {
        const MeshRecord& m = s.Mesh(e);
        if (m.Nodes[0] < 1 || m.Nodes[1] < 1 || m.Type == 18) continue; // springs are not the bars
        const TPoint3D& a = s.Mesh(m.Nodes[0]).Coordinates;
        const TPoint3D& b = s.Mesh(m.Nodes[1]).Coordinates;
        QPoint at;
        if (!p.windows.View->View.XYZ({(a.X + b.X) / 2, (a.Y + b.Y) / 2, (a.Z + b.Z) / 2}, at)) return false;
        bool drawn = false;
        for (int dx = -2; dx <= 2 && !drawn; ++dx)
            for (int dy = -2; dy <= 2 && !drawn; ++dy)
                if (image.rect().contains(at + QPoint(dx, dy)))
                    drawn = (image.pixel(at + QPoint(dx, dy)) | 0xff000000u) != background;
        if (!drawn) return false;
        ++bars;
    }
    return bars > 0;
}

// Back to the model by the results view's "Model" or by "Oblicz", then
// "Gen. MES": the bars are drawn, as "Przerysuj" draws them.
TEST(ResultsReturn, GenMesDrawsTheMeshAfterTheResultsWereVisited) {
    ASSERT_TRUE(Program::ModuleBuilt())
        << "the computation module is not built: the tests that run it depend on it";
    for (RibbonName back : {Ribbon::SpeedButton100, Ribbon::SpeedButton11}) {
        SCOPED_TRACE(back);
        Program p("Wspornik");
        ComputedCantilever(p);
        ModelStore& store = p.store;
        TForm2& f2 = *p.windows.Form2;
        auto* model = f2.RibbonControl<QToolButton>(back);
        ASSERT_TRUE(model);
        model->click();
        ASSERT_TRUE(
            test::WaitFor([&] { return !store.ResultsLoaded && store.Header.N > 0 && f2.isVisible(); }));
        p.area = p.windows.View->Area;
        QTest::mouseClick(f2.ModelCommands().Mesh, Qt::LeftButton);
        ASSERT_EQ(store.Settings.MeshView, 1);
        QCoreApplication::processEvents();
        EXPECT_TRUE(BarsDrawn(p));
        const QImage generated = p.area->ScreenImage().copy();
        auto* redraw = f2.RibbonControl<QToolButton>(Ribbon::SpeedButton15);
        ASSERT_TRUE(redraw);
        redraw->click();
        QCoreApplication::processEvents();
        EXPECT_TRUE(BarsDrawn(p));
        EXPECT_EQ(generated, p.area->ScreenImage().copy());
    }
}

// English chosen before the model is computed: the results, the return to
// the model and the results loaded again by "Results" all keep it, in the
// store and in the model window's captions.
TEST(ResultsReturn, EnglishStaysThroughTheResultsAndBack) {
    ASSERT_TRUE(Program::ModuleBuilt())
        << "the computation module is not built: the tests that run it depend on it";
    Program p("Wspornik");
    ModelStore& store = p.store;
    TForm2& f2 = *p.windows.Form2;
    p.windows.Form1->English1->trigger();
    ASSERT_EQ(store.Language, 1);
    ComputedCantilever(p);
    auto english = [&](const char* where) {
        SCOPED_TRACE(where);
        EXPECT_EQ(store.Language, 1);
        EXPECT_EQ(f2.SchemeBar().Add->text(), "ADD");
        auto* model = f2.RibbonControl<QToolButton>(Ribbon::SpeedButton100);
        ASSERT_TRUE(model);
        EXPECT_EQ(model->text(), "Model");
        auto* results = f2.RibbonControl<QToolButton>(Ribbon::SpeedButton45);
        ASSERT_TRUE(results);
        EXPECT_EQ(results->text(), "Results");
    };
    english("results");
    f2.RibbonControl<QToolButton>(Ribbon::SpeedButton100)->click(); // "Model"
    ASSERT_TRUE(test::WaitFor([&] { return !store.ResultsLoaded && store.Header.N > 0 && f2.isVisible(); }));
    english("model");
    f2.RibbonControl<QToolButton>(Ribbon::SpeedButton45)->click(); // "Results"
    ASSERT_TRUE(p.AwaitResults());
    english("results again");
    f2.RibbonControl<QToolButton>(Ribbon::SpeedButton100)->click();
    ASSERT_TRUE(test::WaitFor([&] { return !store.ResultsLoaded && f2.isVisible(); }));
    english("model again");
}
