// Nonlinear statics as a user runs it, with the computation module built
// beside the program: a cantilever drawn in the entry windows, a "P-Delta"
// entry made in the register window and attached to it with the command
// window, "STATYKA NIELINIOWA" picked in the analysis dialog with its steps
// and its "Parametry NL" page, "Oblicz"; every written step loads and shows
// with its name, its tip deflection that of second-order theory. A shallow
// two-bar truss loaded beyond its snap-through with " STOP jeżeli
// przekroczone" ticked reports the module's message, and the sets of the
// steps completed before load from the item "Wyniki" > "Grafika" offers and
// from the ribbon's "Wyniki".

#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QSpinBox>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <cmath>

#include "editor/ui/ribbon_bar.h"
#include "windows_run_fixture.h"

using namespace kelta;
using namespace kelta::test;

// A cantilever 3 m along X, held at x = 0, under an axial compression P of
// about half its buckling load and a lateral force H at its tip, in 4 steps,
// each written. Second-order theory: the tip moves
// H (tan kL - kL) / (P k), k = sqrt(P / EI), at every λ with λP and λH.
TEST(NonlinearStaticsRun, APDeltaCantileverComputedFromTheWindowsShowsEveryStep) {
    ASSERT_TRUE(Program::ModuleBuilt())
        << "the computation module is not built: the tests that run it depend on it";
    Program p("Slup");
    ModelStore& store = p.store;
    const double L = 3, I = 1e-5, P = 280, H = 10;
    Entry(store, 1, 1, {"Stal", "210000000", "0,3", "78,5", "7,85", "0,000012", "auto"});
    Entry(store, 2, 2, {"Rura", "0,01", "0", "0", "0,00002", "0,00001", "0,00001"});
    Entry(store, 3, 1, {"P", "1", "-280", "x"});
    Entry(store, 3, 1, {"H", "1", "10", "y"});
    store.Header.SchemeCount = 1;
    p.Show();
    p.Points({{0, 0}, {L, 0}});
    p.Lines({{1, 2}}, false, 10, "Stal", "Rura");
    ASSERT_EQ(store.Header.N, 3);
    p.RegisterEntryOfKind(QString::fromUtf8("Nieliniowość"), "P-Delta");
    const int pdelta = store.Register.Count;
    ASSERT_EQ(store.Register.Entry(pdelta).Group, 5);
    ASSERT_EQ(store.Register.Entry(pdelta).Kind, 4);
    const QString pdeltaName = store.Register.Entry(pdelta).Cells[0];

    p.OpenAttachCommand();
    TForm7& commands = *p.windows.Entry->Form7;
    p.SelectAll(2);                         // the lines
    p.Attach(commands.BitBtn5, pdeltaName); // "NL"
    EXPECT_TRUE(store.Obj(3).Registers.Contains(pdelta - 1));
    p.QuickSupport(1, 3);
    p.OpenAttachCommand();
    p.SelectPoint(2);
    p.PickScheme(1);
    p.Attach(commands.BitBtn6, "P");
    p.Attach(commands.BitBtn6, "H");
    EXPECT_TRUE(store.Obj(2).Registers.Contains(2));
    EXPECT_TRUE(store.Obj(2).Registers.Contains(3));
    ASSERT_TRUE(p.answers.texts.isEmpty()) << p.answers.texts.join('|').toStdString();

    p.ComputeNonlinear(4, 1, false);
    ASSERT_TRUE(p.AwaitResults());
    // Only the question whether to save the model before computing.
    EXPECT_LE(p.answers.texts.size(), 1) << p.answers.texts.join('\n').toStdString();

    const ResultsFileInfo& info = p.windows.OpenResults->Info();
    ASSERT_EQ(info.Sets, 4);
    const std::vector<QString> names = {"Schemat 1  lambda = 0,25", "Schemat 1  lambda = 0,50",
                                        "Schemat 1  lambda = 0,75", "Schemat 1  lambda = 1,00"};
    ASSERT_EQ(info.SetNames.size(), names.size());
    TForm2& w = *p.windows.Form2;
    EXPECT_EQ(w.Side().Scheme->maximum(), 4);
    const int tip = p.MeshNodeAt(L, 0);
    ASSERT_GT(tip, 0);
    const double EI = E * I;
    w.Side().Scheme->setFocus();
    for (int set = 1; set <= 4; ++set) {
        SCOPED_TRACE(set);
        if (set > 1) QTest::keyClick(w.Side().Scheme, Qt::Key_Up);
        ASSERT_EQ(w.Side().Scheme->value(), set);
        EXPECT_EQ(info.SetNames[size_t(set - 1)].trimmed(), names[size_t(set - 1)]);
        EXPECT_EQ(w.Side().SchemeName->text().trimmed(), names[size_t(set - 1)]);
        const double lambda = 0.25 * set, k = std::sqrt(lambda * P / EI);
        const double expected = lambda * H * (std::tan(k * L) - k * L) / (lambda * P * k);
        EXPECT_NEAR(store.Mesh(tip).ShownResults[1], expected, 0.01 * expected);
        EXPECT_FLOAT_EQ(store.Mesh(tip).ShownLoads[1], float(lambda * H));
    }
}

// "Wyniki" of the page "Model" clicked: its tab clicked first, its group
// dropped down from its button where the page has no room for it.
void ClickResults(Program& p) {
    auto* wyniki = p.windows.Form2->RibbonControl<QToolButton>(Ribbon::SpeedButton45);
    ASSERT_TRUE(wyniki);
    QTabBar* tabs = p.windows.Form2->Frame().Bar->Tabs();
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabText(i) == QStringLiteral("Model"))
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(i).center());
    RibbonGroup* group = nullptr;
    for (QWidget* w = wyniki->parentWidget(); w && !group; w = w->parentWidget())
        group = qobject_cast<RibbonGroup*>(w);
    if (!wyniki->isVisible() && group && group->CurrentFit() == RibbonGroup::Dropped)
        QTest::mouseClick(group->DropButton(), Qt::LeftButton);
    ASSERT_TRUE(wyniki->isVisible());
    QTest::mouseClick(wyniki, Qt::LeftButton);
}

// Two bars of 1 m half-span rising 0.1 m to the loaded apex, in large
// displacements: the apex load of the corotational truss is
// P(w) = 2 EA (L0 - l) / L0 (h - w) / l, l = sqrt(a² + (h - w)²), which
// peaks at about 80 kN. 150 kN in 10 steps: steps 1 to 5 converge, step 6
// is past the peak and stops the run. The sets of the steps completed load
// by either road a user takes to them: the item "Wyniki" > "Grafika" offers,
// or the ribbon's "Wyniki", which loads the model's last results as after a
// run that completed.
enum class StoppedRunRoad { MenuItem, RibbonResults };

class NonlinearStaticsStopped : public testing::TestWithParam<StoppedRunRoad> {};

TEST_P(NonlinearStaticsStopped, ASnapThroughStoppedRunReportsAndItsCompletedStepsLoad) {
    ASSERT_TRUE(Program::ModuleBuilt())
        << "the computation module is not built: the tests that run it depend on it";
    Program p("Kratka");
    ModelStore& store = p.store;
    const double a = 1, h = 0.1, EA = E * 0.001, load = 150;
    SnapThroughTruss(p, a, h);
    ASSERT_EQ(store.Header.N, 5);
    ASSERT_TRUE(p.answers.texts.isEmpty()) << p.answers.texts.join('|').toStdString();

    p.ComputeNonlinear(10, 1, true);
    auto error = [&] {
        for (const QString& t : p.answers.texts)
            if (t.startsWith(QString::fromUtf8("ERROR: "))) return t;
        return QString();
    };
    ASSERT_TRUE(test::WaitFor([&] { return !error().isEmpty(); }, 60000))
        << p.answers.texts.join('\n').toStdString();
    const QString message = error();
    EXPECT_TRUE(message.startsWith(QString::fromUtf8("ERROR: "))) << message.toStdString();
    for (const char* part : {"schemat 1, krok 6", "0,6", "5 kroków"})
        EXPECT_TRUE(message.contains(QString::fromUtf8(part))) << part << " in " << message.toStdString();
    EXPECT_EQ(store.ResultsLoaded, 0);
    const QString results = p.dir.filePath("Kratka.WYN");
    ASSERT_TRUE(QFile::exists(results));
    // The stopped run wrote no results file of its own.
    EXPECT_FALSE(QFile::exists(p.dir.filePath("Kratka.BIT")));
    // The message says where the completed steps are, and "Wyniki" >
    // "Grafika" offers the file by its name.
    EXPECT_TRUE(message.contains(results)) << message.toStdString();
    auto* offered = p.windows.Form1->findChild<QAction*>("zbior2");
    ASSERT_TRUE(offered);
    EXPECT_TRUE(offered->isVisible());
    ASSERT_EQ(offered->text(), results);
    ASSERT_TRUE(test::WaitFor([&] { return p.windows.Form2->isVisible() && store.Header.N == 5; }))
        << "back to the model";
    p.answers.texts.clear();
    if (GetParam() == StoppedRunRoad::MenuItem) {
        offered->trigger();
    } else {
        ClickResults(p);
    }
    ASSERT_TRUE(p.AwaitResults());
    // Loaded as after a run that completed: no refusal, no unreadable file.
    EXPECT_TRUE(p.answers.texts.isEmpty()) << p.answers.texts.join('\n').toStdString();
    const ResultsFileInfo& info = p.windows.OpenResults->Info();
    ASSERT_EQ(info.Sets, 5);
    ASSERT_EQ(info.SetNames.size(), 5u);

    // Below the peak each set lies on the truss's load path.
    const double L0 = std::hypot(a, h);
    auto force = [&](double w) {
        const double l = std::hypot(a, h - w);
        return 2 * EA * (L0 - l) / L0 * (h - w) / l;
    };
    TForm2& w = *p.windows.Form2;
    const int apex = p.MeshNodeAt(a, h);
    ASSERT_GT(apex, 0);
    w.Side().Scheme->setFocus();
    for (int set = 1; set <= 5; ++set) {
        SCOPED_TRACE(set);
        if (set > 1) QTest::keyClick(w.Side().Scheme, Qt::Key_Up);
        const double lambda = 0.1 * set;
        const QString name = QStringLiteral("Schemat 1  lambda = 0,%1").arg(set * 10);
        ASSERT_EQ(w.Side().Scheme->value(), set);
        EXPECT_EQ(info.SetNames[size_t(set - 1)].trimmed(), name);
        EXPECT_EQ(w.Side().SchemeName->text().trimmed(), name);
        double lo = 0, hi = 0.0423; // the rising branch, up to the peak
        for (int k = 0; k < 60; ++k)
            (force(0.5 * (lo + hi)) < lambda * load ? lo : hi) = 0.5 * (lo + hi);
        const double expected = -0.5 * (lo + hi);
        EXPECT_NEAR(store.Mesh(apex).ShownResults[1], expected, 0.01 * std::abs(expected));
    }
    // Back to the model, the ribbon's "Wyniki" now reads the results file
    // the conversion wrote.
    if (GetParam() == StoppedRunRoad::RibbonResults) {
        ASSERT_TRUE(p.BackToModel());
        EXPECT_TRUE(QFile::exists(p.dir.filePath("Kratka.BIT")));
        ClickResults(p);
        ASSERT_TRUE(p.AwaitResults());
        EXPECT_EQ(p.windows.OpenResults->Info().Sets, 5);
        EXPECT_TRUE(p.answers.texts.isEmpty()) << p.answers.texts.join('\n').toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Roads, NonlinearStaticsStopped,
                         testing::Values(StoppedRunRoad::MenuItem, StoppedRunRoad::RibbonResults),
                         [](const testing::TestParamInfo<StoppedRunRoad>& i) {
                             return i.param == StoppedRunRoad::MenuItem ? std::string("MenuItem")
                                                                        : std::string("RibbonResults");
                         });

// "Parametry NL" beside the steps of "STATYKA NIELINIOWA" opens the options
// dialog on its "Nieliniowość" page, whichever page was shown last.
TEST(NonlinearStaticsRun, NonlinearParametersOpenTheNonlinearityPage) {
    Program p("Opcje");
    p.windows.PagesDlg->ShowAtPage(TPagesDlg::GraphicsPage);
    p.windows.PagesDlg->hide();
    p.windows.Form1->Obliczenia->trigger();
    TForm19& d = *p.windows.Form19;
    QTest::mouseClick(d.KindButtons[1], Qt::LeftButton);
    QTest::mouseClick(d.Button1, Qt::LeftButton);
    ASSERT_TRUE(p.windows.PagesDlg->isVisible());
    auto* pages = p.windows.PagesDlg->findChild<QTabWidget*>("PageControl1");
    ASSERT_TRUE(pages);
    EXPECT_EQ(pages->currentIndex(), int(TPagesDlg::NonlinearPage));
    EXPECT_EQ(pages->tabText(pages->currentIndex()), QString::fromUtf8("Nieliniowość"));
}
