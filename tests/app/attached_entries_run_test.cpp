// Supports and loads attached in the windows as a user attaches them, then
// computed by the module: a support attached while the scheme spin stands at
// 0 holds in every scheme, and a load attached after the mesh was generated
// reaches the computation; on a new model whose schemes came from the
// register, the scheme list switches the result sets.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QSpinBox>
#include <QTest>
#include <cmath>
#include <vector>

#include "windows_run_fixture.h"

using namespace kelta;
using namespace kelta::test;

namespace {

constexpr double L = 3, I = 1e-5;

// The cantilever with the register's loads "H" 10 kN along Y in scheme 1,
// "V" -20 kN along Y in scheme 2 and "H2" 5 kN along Y in scheme 1.
void Cantilever(Program& p) {
    DrawCantilever(p, {{"H", "1", "10", "y"}, {"V", "2", "-20", "y"}, {"H2", "1", "5", "y"}});
}

void AttachLoad(Program& p, const char* name) {
    p.OpenAttachCommand();
    p.SelectPoint(2);
    p.Attach(p.windows.Entry->Form7->BitBtn6, name);
}

// The tip of a cantilever under a tip force F: F L³ / (3 EI).
double TipDeflection(double F) {
    return F * L * L * L / (3 * E * I);
}

} // namespace

TEST(AttachedEntriesRun, ASupportAttachedAtSchemeZeroHoldsInEveryScheme) {
    ASSERT_TRUE(Program::ModuleBuilt())
        << "the computation module is not built: the tests that run it depend on it";
    Program p("Wspornik");
    ModelStore& store = p.store;
    store.Units.Model3D = 1; // the supports are written as node codes, not springs
    Cantilever(p);
    ASSERT_EQ(p.windows.Form2->Side().Scheme->value(), 0);
    p.QuickSupport(1, 3); // clamped, no scheme chosen
    p.OpenAndCloseRegister();
    p.PickScheme(1);
    AttachLoad(p, "H");
    p.PickScheme(2);
    AttachLoad(p, "V");
    ASSERT_TRUE(p.answers.texts.isEmpty()) << p.answers.texts.join('|').toStdString();

    p.ComputeLinear();
    ASSERT_TRUE(p.AwaitResults());
    const int root = p.MeshNodeAt(0, 0), tip = p.MeshNodeAt(L, 0);
    ASSERT_GT(root, 0);
    ASSERT_GT(tip, 0);
    EXPECT_EQ(p.InputCodes(root), std::vector<int>(6, 1));
    QSpinBox* spin = p.windows.Form2->Side().Scheme;
    spin->setFocus();
    const double expected[] = {TipDeflection(10), TipDeflection(-20)};
    for (int set = 1; set <= 2; ++set) {
        SCOPED_TRACE(set);
        if (set > 1) QTest::keyClick(spin, Qt::Key_Up);
        ASSERT_EQ(spin->value(), set);
        EXPECT_NEAR(store.Mesh(tip).ShownResults[1], expected[set - 1], 1e-3 * std::abs(expected[set - 1]));
        EXPECT_EQ(store.Mesh(root).ShownResults[1], 0);
    }
}

TEST(AttachedEntriesRun, ALoadAttachedAfterTheMeshReachesTheComputation) {
    ASSERT_TRUE(Program::ModuleBuilt())
        << "the computation module is not built: the tests that run it depend on it";
    Program p("Wspornik2");
    ModelStore& store = p.store;
    Cantilever(p);
    p.OpenAndCloseRegister();
    p.PickScheme(1);
    p.QuickSupport(1, 3);
    AttachLoad(p, "H");
    QTest::mouseClick(p.windows.Form2->ModelCommands().Mesh, Qt::LeftButton); // "Gen. MES"
    ASSERT_EQ(store.MeshErrorFlag, 0);
    QTest::mouseClick(p.windows.Form2->ModelCommands().Mesh, Qt::LeftButton); // back to the model
    ASSERT_EQ(store.Settings.ModelView, 1);
    AttachLoad(p, "H2");
    EXPECT_EQ(store.Settings.MeshStale, 1);

    p.ComputeLinear();
    ASSERT_TRUE(p.AwaitResults());
    const int tip = p.MeshNodeAt(L, 0);
    ASSERT_GT(tip, 0);
    EXPECT_NEAR(store.Mesh(tip).ShownResults[1], TipDeflection(15), 1e-3 * TipDeflection(15));
}

// "Nowy" leaves "DODAJ" down for the first scheme's name; the schemes here
// come from the register and the attach window instead. After the run a set
// picked in the scheme list is shown: the spin, the values and the picture
// follow the pick.
TEST(AttachedEntriesRun, ANewModelsSchemeListSwitchesTheResultSets) {
    ASSERT_TRUE(Program::ModuleBuilt())
        << "the computation module is not built: the tests that run it depend on it";
    Program p("Nowy");
    ModelStore& store = p.store;
    TForm2& w = *p.windows.Form2;
    p.windows.Form1->ShowUnitsForNewModel = [] {};
    p.windows.Form1->New1->trigger();
    ASSERT_TRUE(test::WaitFor([&] { return w.isVisible(); }));
    ASSERT_TRUE(w.SchemeBar().Add->isChecked()); // "DODAJ" waits for a name
    Cantilever(p);
    p.QuickSupport(1, 3);
    p.OpenAndCloseRegister();
    p.PickScheme(1);
    AttachLoad(p, "H");
    p.PickScheme(2);
    AttachLoad(p, "V");
    p.ComputeLinear();
    ASSERT_TRUE(p.AwaitResults());
    const int tip = p.MeshNodeAt(L, 0);
    ASSERT_GT(tip, 0);

    // Picks in the list's drop-down: set 2, then set 1 again.
    QComboBox* list = w.SchemeBar().Schemes;
    for (int set : {2, 1}) {
        SCOPED_TRACE(set);
        ASSERT_GT(list->count(), set);
        QCoreApplication::processEvents();
        const QImage before = p.area->ScreenImage().copy();
        QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(list->width() - 8, list->height() / 2));
        QAbstractItemView* view = list->view();
        ASSERT_TRUE(test::WaitFor([&] { return view->isVisible(); }));
        // The list ignores a release as quick as a double click after it opened.
        QTest::qWait(QApplication::doubleClickInterval() + 100);
        const QModelIndex item = view->model()->index(set, 0);
        view->scrollTo(item);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(item).center());
        ASSERT_TRUE(test::WaitFor([&] { return !view->isVisible(); }));
        EXPECT_EQ(w.Side().Scheme->value(), set);
        const double expected = set == 1 ? TipDeflection(10) : TipDeflection(-20);
        EXPECT_NEAR(store.Mesh(tip).ShownResults[1], expected, 1e-3 * std::abs(expected));
        QCoreApplication::processEvents();
        EXPECT_NE(p.area->ScreenImage(), before) << "the picture stayed as it was";
    }
}
