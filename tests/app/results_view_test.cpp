// A results file loaded through the windows: the model window switches to
// its results view (pages, caption, editing controls out of reach, loads and
// supports shown), the scheme spin box and the analysis kind follow the run,
// and turning the spin box loads the set it shows.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <array>
#include <cmath>
#include <string_view>

#include "analysis/binary_results.h"
#include "analysis/ui/analysis_bridge.h"
#include "analysis/wyn_builder.h"
#include "app_fixture.h"
#include "core/model_file.h"
#include "core/model_store.h"
#include "core/quiet_services.h"
#include "core/support_springs.h"
#include "core/ui/main_window.h"
#include "editor/ui/model_window.h"
#include "editor/ui/ribbon_bar.h"
#include "results/palette_state.h"
#include "results/scheme_switch.h"
#include "results/ui/element_palette.h"
#include "results/ui/node_palette.h"
#include "results/ui/palette_windows.h"

using namespace kelta;

namespace {

void Write(const QString& path, const QByteArray& text) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

struct ResultsView : ::testing::Test {
    QTemporaryDir dir;
    ModelStore store;
    std::unique_ptr<ApplicationWindows> windows;
    test::FakeMessages messages;
    ResultsView() {
        test::App();
        windows = std::make_unique<ApplicationWindows>(store, QStringList{});
        windows->Form1->Timer2->stop();
        windows->Links.Install(messages);
        messages.answer = mrYes;
    }
    TForm2& f2() { return *windows->Form2; }
    // Loads a text results file with a model beside it.
    void Load(const test::WynBuilder& b, const QString& name = QStringLiteral("rama")) {
        Write(dir.filePath(name + ".WYN"), b.Text());
        ASSERT_TRUE(test::WriteModel(dir.filePath(name + ".klt")));
        windows->LoadResults(store, 1, dir.filePath(name + ".WYN"));
        ASSERT_EQ(store.ResultsLoaded, 1) << messages.texts.join("|").toStdString();
    }
};

TEST_F(ResultsView, ATextResultsFileSwitchesTheModelWindowToItsResultsView) {
    test::WynBuilder b = test::SmallFrame();
    b.Sets = 3; // two load schemes, then a set without loads
    Load(b);
    TForm2& w = f2();
    // Only "Widok" and "Ustaw", "Widok" in front; the caption names the model.
    for (const char* page : {"Model", "Edycja", "Parametry", "Widok", "Ustaw"})
        EXPECT_EQ(w.Frame().Bar->PageVisible(QString::fromLatin1(page)),
                  std::string_view(page) == "Widok" || std::string_view(page) == "Ustaw")
            << page;
    EXPECT_EQ(w.Frame().Bar->ActivePage(), QStringLiteral("Widok"));
    EXPECT_EQ(w.Frame().Caption->text(), "OKNO WYNIKÓW    " + dir.filePath("rama.klt"));
    EXPECT_TRUE(w.isVisible());
    // The mesh with its results; the model's editing controls out of reach.
    EXPECT_EQ(store.Settings.MeshView, 1);
    EXPECT_EQ(store.Settings.ModelView, 0);
    EXPECT_TRUE(w.ModelCommands().Mesh->isChecked());
    EXPECT_TRUE(w.Numbering().ShowLoads->isChecked());
    EXPECT_TRUE(w.Numbering().ShowSupports->isChecked());
    for (QToolButton* hidden :
         {w.SchemeBar().Add, w.SchemeBar().Delete, w.SchemeBar().Edit, w.SchemeBar().Gravity})
        EXPECT_TRUE(hidden->isHidden()) << hidden->objectName().toStdString();
    EXPECT_FALSE(w.ModelCommands().Undo->isEnabled());
    EXPECT_FALSE(w.ModelCommands().Redo->isEnabled());
    EXPECT_FALSE(w.ModelCommands().Save->isChecked());
    EXPECT_FALSE(w.Frame().Merge->isEnabled());
    EXPECT_FALSE(w.Frame().BandwidthReduction->isEnabled());
    EXPECT_TRUE(w.Numbering().MeshElements->isEnabled());
    EXPECT_FALSE(windows->Form1->Label21->isVisible());
    // The spin box over the three sets, the first scheme's name beside it.
    const ResultsFileInfo& info = windows->OpenResults->Info();
    ASSERT_EQ(info.SetNames.size(), 3u);
    EXPECT_EQ(w.Side().Scheme->minimum(), 1);
    EXPECT_EQ(w.Side().Scheme->maximum(), 3);
    EXPECT_EQ(w.Side().Scheme->value(), 1);
    EXPECT_TRUE(w.Side().Scheme->isEnabled());
    EXPECT_EQ(w.Side().SchemeCount->text(), "3");
    EXPECT_EQ(w.Side().SchemeName->text(), info.SetNames[0]);
    EXPECT_TRUE(info.SetNames[0].contains("Ciezar wlasny"));
    EXPECT_EQ(w.AnalysisParameters().Kind->currentIndex(), 0);
    EXPECT_EQ(store.Mesh(2).ShownResults[0], 20.0f); // set 1, node 2, X
    EXPECT_FLOAT_EQ(store.Mesh(2).ShownLoads[1], 2.1f);

    // Turning the spin box loads the set it shows: loads, node values, label.
    w.Side().Scheme->setValue(2);
    EXPECT_EQ(store.Mesh(2).ShownResults[0], 1020.0f);
    EXPECT_FLOAT_EQ(store.Mesh(2).ShownLoads[1], -2.1f);
    EXPECT_TRUE(w.Side().SchemeName->text().contains("Wiatr  z lewej"));
    EXPECT_EQ(w.Side().Scheme->toolTip(), w.Side().SchemeName->text());
    EXPECT_EQ(w.SchemeBar().Categories->currentIndex(), 2); // its category: wind
    // A set beyond the load schemes: no loads, no name.
    w.Side().Scheme->setValue(3);
    EXPECT_EQ(store.Mesh(2).ShownResults[0], 2020.0f);
    EXPECT_EQ(store.Mesh(2).ShownLoads[1], 0.0f);
    EXPECT_TRUE(w.Side().SchemeName->text().isEmpty());
    // Beyond the maximum the box stays at the last set.
    w.Side().Scheme->setValue(99);
    EXPECT_EQ(w.Side().Scheme->value(), 3);
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join("|").toStdString();

    // The rewriter as the commands reach it keeps the file's size.
    const qint64 size = QFileInfo(info.Path).size();
    EXPECT_TRUE(windows->Links.Get<ResultsFileCommands>().DopiszSchematDoBin(store, 0));
    EXPECT_EQ(QFileInfo(windows->OpenResults->Info().Path).size(), size);
    EXPECT_TRUE(windows->OpenResults->IsOpen());

    // The language switch keeps the results caption.
    windows->Form1->English1Click();
    EXPECT_EQ(w.Frame().Caption->text(), "RESULTS WINDOW    " + dir.filePath("rama.klt"));
    EXPECT_EQ(w.AnalysisParameters().Kind->itemText(0), "Linear statics");
    EXPECT_EQ(w.AnalysisParameters().Kind->currentIndex(), 0);
}

// The analysis kind and the spin box follow the run: an eigenproblem lists
// its modes, a spectral run shows one disabled set and no count. The binary
// road reopens the same view in the run's language.
TEST_F(ResultsView, TheRunChoosesTheAnalysisKindAndTheSpinBox) {
    struct Case {
        int kind;
        std::vector<double> frequencies;
        int item;
        bool enabled;
        const char* count;
    };
    const Case cases[] = {
        {1, {2.0, 5.0, 9.0}, 4, true, "3"},
        {2, {}, 5, false, ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        test::WynBuilder b = test::SmallFrame();
        b.RunKind = c.kind;
        b.Frequencies = c.frequencies;
        b.Sets = c.frequencies.empty() ? 1 : int(c.frequencies.size());
        Load(b, QStringLiteral("run%1").arg(++n));
        EXPECT_EQ(f2().AnalysisParameters().Kind->currentIndex(), c.item);
        EXPECT_EQ(f2().Side().Scheme->isEnabled(), c.enabled);
        EXPECT_EQ(f2().Side().SchemeCount->text(), c.count);
    }

    // The eigenproblem's ".BIT", written by an English run, read back while
    // the user works in Polish: the results are shown, the language stays
    // the user's.
    test::WynBuilder b = test::SmallFrame();
    b.RunKind = 1;
    b.Frequencies = {2.0, 5.0};
    b.Sets = 2;
    b.Language = 1;
    Load(b, QStringLiteral("modes"));
    const QString bit = windows->OpenResults->Info().Path;
    windows->Form1->Polish1Click();
    windows->LoadResults(store, 1, bit);
    ASSERT_EQ(store.ResultsLoaded, 1) << messages.texts.join("|").toStdString();
    EXPECT_EQ(store.Language, 0);
    EXPECT_EQ(f2().AnalysisParameters().Kind->currentIndex(), 4);
    EXPECT_EQ(f2().AnalysisParameters().Kind->itemText(4), QString::fromUtf8("Zagadnienie własne"));
    EXPECT_EQ(f2().Side().Scheme->maximum(), 2);
    EXPECT_TRUE(f2().Side().SchemeName->text().startsWith("n = "));
    EXPECT_TRUE(f2().Frame().Caption->text().startsWith(QString::fromUtf8("OKNO WYNIKÓW    ")));
    EXPECT_TRUE(f2().ModelCommands().Mesh->isChecked());
}

// The end of a load: bar results show diagrams with the coarse section
// graph out of reach; results with plates show maps in the colours of the
// group chosen, whatever the file before left. Both start on stresses and
// displacements, the element palette in front.
TEST_F(ResultsView, TheEndOfALoadShowsDiagramsForBarsAndMapsForOtherElements) {
    Load(test::SmallFrame(), QStringLiteral("bars"));
    TForm14& f14 = *windows->Palettes->Form14;
    TForm15& f15 = *windows->Palettes->Form15;
    ResultViewState& state = *windows->ResultView;
    QToolButton* coarse = f2().RibbonControl<QToolButton>(Ribbon::SpeedButton110);
    ASSERT_NE(coarse, nullptr);
    EXPECT_TRUE(f15.SpeedButton2->isChecked());
    EXPECT_FALSE(f15.SpeedButton10->isChecked());
    EXPECT_EQ(state.ElementColourMode, 0);
    EXPECT_FALSE(coarse->isEnabled());
    EXPECT_TRUE(f15.SpeedButton30->isChecked());
    EXPECT_TRUE(f14.Families[0]->isChecked());
    EXPECT_TRUE(f14.isVisible() && f15.isVisible());
    const QObjectList& stack = f2().children();
    EXPECT_GT(stack.indexOf(&f15), stack.indexOf(&f14)); // the element palette in front
    for (int c = 1; c <= 18; ++c)
        EXPECT_EQ(f15.Components[size_t(c - 1)]->isEnabled(), c <= 6) << c;

    // What the user leaves: strains, velocities' neighbour box, 64 grey levels.
    f15.SpeedButton31->click();
    f15.RadioGroup1->Clicked(1);
    f14.Boxes[2]->click();
    test::WynBuilder plate = test::SmallFrame();
    plate.Nodes.push_back({4, 0, 0});
    plate.Codes.push_back({1, 1, 1, 1, 1, 1});
    plate.Elements.push_back({4, 6, 0, 0x01000201, 0, {1, 5, 3, 2}, 0.1, {0}});
    Load(plate, QStringLiteral("plate"));
    EXPECT_TRUE(f15.SpeedButton10->isChecked());
    EXPECT_FALSE(f15.SpeedButton2->isChecked());
    EXPECT_EQ(state.ElementColourMode, -64);
    EXPECT_EQ(state.DiagramScale, 1.0f);
    EXPECT_TRUE(coarse->isEnabled());
    EXPECT_EQ(state.Palettes.Element.StrainBlock, 0);
    EXPECT_TRUE(f15.SpeedButton30->isChecked());
    EXPECT_EQ(f15.Components[6]->text(), QStringLiteral("σ"));
    EXPECT_TRUE(f15.Components[6]->isEnabled()); // the shell's stresses
    for (QCheckBox* b : f14.Boxes)
        EXPECT_FALSE(b->isChecked());
}

// Velocities and accelerations are refused while the analysis kind list
// names a run that has none; a dynamics run offers them.
TEST_F(ResultsView, TheNodeFamiliesFollowTheAnalysisKindList) {
    Load(test::SmallFrame());
    TForm14& f14 = *windows->Palettes->Form14;
    ASSERT_EQ(f2().AnalysisParameters().Kind->currentIndex(), 0); // "Statyka liniowa"
    struct Case {
        int item, family, expected;
    };
    const Case cases[] = {{0, 2, 1}, {1, 3, 1}, {4, 2, 1}, {5, 3, 1}, {2, 2, 2}, {3, 3, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.item << " family " << c.family);
        f2().AnalysisParameters().Kind->setCurrentIndex(c.item);
        f14.Families[0]->click();
        f14.Families[size_t(c.family - 1)]->click();
        EXPECT_EQ(store.Counters.ResultFamily, c.expected);
        EXPECT_TRUE(f14.Families[size_t(c.expected - 1)]->isChecked());
    }
}

// "Gen. MES" released in the results view clears both palettes' results.
TEST_F(ResultsView, LeavingTheResultsPictureClearsBothPalettes) {
    Load(test::SmallFrame());
    TForm14& f14 = *windows->Palettes->Form14;
    TForm15& f15 = *windows->Palettes->Form15;
    f14.SpeedButton10->click(); // a map of the translation
    ASSERT_EQ(store.Counters.NodeComponent, 7);
    f15.Components[4]->click();
    ASSERT_EQ(store.Counters.ElementComponent, 5);
    ASSERT_TRUE(f2().ModelCommands().Mesh->isChecked());
    f2().ModelCommands().Mesh->click();
    EXPECT_EQ(store.Settings.ModelView, 1);
    EXPECT_EQ(store.Counters.NodeComponent, 0);
    EXPECT_EQ(store.Counters.ElementComponent, 0);
    EXPECT_EQ(store.Counters.MinimumItem, 0);
    EXPECT_EQ(store.Counters.MaximumItem, 0);
    EXPECT_TRUE(windows->ResultView->NodeMode);
    EXPECT_FALSE(f14.SpeedButton10->isChecked());
    EXPECT_TRUE(f14.SpeedButton2->isChecked());
    for (QCheckBox* b : f14.Boxes)
        EXPECT_FALSE(b->isChecked());
    for (QToolButton* b : f15.Components)
        EXPECT_FALSE(b->isChecked());
    // "Przekrój" stays: its window takes a line without a map.
    EXPECT_TRUE(f2().Charts().Section->isEnabled());
    for (RibbonName name : {Ribbon::SpeedButton110, Ribbon::SpeedButton113}) {
        auto* b = f2().RibbonControl<QToolButton>(name);
        if (b) {
            EXPECT_FALSE(b->isEnabled()) << name;
        }
    }
}

} // namespace

// "Główne 2-D" and "Von Mises" run from their own buttons on the page
// "Ustaw": the shell's corner values become sigma 1 and the reduced stress
// of the loaded state (Mohr's circle, plane stress), shown as component 7.
TEST_F(ResultsView, TheStressButtonsOfThePageUstawRunTheirCommands) {
    test::WynBuilder plate = test::SmallFrame();
    plate.Nodes.push_back({4, 0, 0});
    plate.Codes.push_back({1, 1, 1, 1, 1, 1});
    plate.Elements.push_back({4, 6, 0, 0x01000201, 0, {1, 5, 3, 2}, 0.1, {0}});
    Load(plate, QStringLiteral("plate"));
    for (RibbonName name : {Ribbon::SpeedButton131, Ribbon::SpeedButton130})
        EXPECT_EQ(f2().findChildren<QObject*>(name.Name()).size(), 1) << name;
    f2().Frame().Bar->SetActivePage(QStringLiteral("Ustaw"));
    QWidget* page = f2().Frame().Bar->Page(f2().Frame().Bar->ActivePage());
    ASSERT_TRUE(page->isAncestorOf(f2().Charts().PrincipalStress));
    ASSERT_TRUE(page->isAncestorOf(f2().Charts().VonMises));
    const std::array<float, 144> stored = store.Mesh(4).ElementResults();
    auto at = [](int p, int c) { return size_t(18 * (p - 1) + c - 1); };
    ResultViewState& state = *windows->ResultView;

    f2().Charts().PrincipalStress->click();
    EXPECT_EQ(store.Counters.ElementComponent, 7);
    EXPECT_FALSE(state.NodeMode);
    EXPECT_EQ(state.PrincipalValuesFlag, 1);
    EXPECT_EQ(state.ChartData.Tytul, QStringLiteral("WYKRES NAPRĘŻEŃ"));
    EXPECT_EQ(state.ChartData.TytulX1, QStringLiteral("Odległość [m]")); // the unit without its padding
    for (int p = 1; p <= 4; ++p) {
        const double sx = stored[at(p, 7)], sy = stored[at(p, 8)], t = stored[at(p, 10)];
        const double s1 = (sx + sy) / 2 + std::hypot((sx - sy) / 2, t);
        EXPECT_NEAR(store.Mesh(4).ElementResults()[at(p, 7)], s1, 1e-3 * std::fabs(s1)) << p;
    }

    f2().Charts().VonMises->click();
    EXPECT_EQ(state.ChartData.Tytul, QStringLiteral("NAPRĘŻENIA ZREDUKOWANE (Mises)"));
    for (int p = 1; p <= 4; ++p) {
        const double sx = stored[at(p, 7)], sy = stored[at(p, 8)], sz = stored[at(p, 9)],
                     t = stored[at(p, 10)];
        const double vm = std::sqrt(
            0.5 * ((sx - sy) * (sx - sy) + (sy - sz) * (sy - sz) + (sz - sx) * (sz - sx)) + 3 * t * t);
        EXPECT_NEAR(store.Mesh(4).ElementResults()[at(p, 7)], vm, 1e-3 * vm) << p;
    }
}

// The modes of an eigenproblem whose model has two load schemes, stepped
// with the scheme spin's arrow key: every mode shows its own name (its
// frequency) in the label and the scheme list, the third one too, and no
// mode carries a load scheme's loads or category.
TEST_F(ResultsView, EveryModeIsShownWithItsNameAndWithoutLoads) {
    const test::WynBuilder b = test::SmallFrameModes(); // load schemes "Ciezar wlasny" and "Wiatr  z lewej"
    Load(b, QStringLiteral("modes"));
    TForm2& w = f2();
    const ResultsFileInfo& info = windows->OpenResults->Info();
    ASSERT_EQ(info.Sets, 3);
    ASSERT_EQ(info.LoadSets, 2);
    w.Side().Scheme->setFocus();
    for (int mode = 1; mode <= 3; ++mode) {
        SCOPED_TRACE(mode);
        if (mode > 1) QTest::keyClick(w.Side().Scheme, Qt::Key_Up);
        ASSERT_EQ(w.Side().Scheme->value(), mode);
        const QString name = info.SetNames[size_t(mode - 1)];
        EXPECT_TRUE(name.startsWith(QStringLiteral("n = "))) << name.toStdString();
        EXPECT_EQ(w.Side().SchemeName->text(), name);
        EXPECT_EQ(w.SchemeBar().Schemes->currentIndex(), mode);
        EXPECT_EQ(w.SchemeBar().Schemes->currentText(), name);
        // A mode has no category: "Typ" shows none, not the category of
        // the load scheme of the same number.
        EXPECT_EQ(w.SchemeBar().Categories->currentIndex(), -1)
            << w.SchemeBar().Categories->currentText().toStdString();
        for (int n = 1; n <= store.Counters.NN; ++n)
            if (store.HasMeshRecord(n)) {
                EXPECT_EQ(store.Mesh(n).ShownLoads, (std::array<float, 6>{})) << n;
            }
    }
}

namespace {

// A model of one point with two named load schemes, written beside a
// results file.
void WriteModelWithSchemes(const QString& path) {
    ModelStore s;
    s.AddObject(KindPoint);
    s.Obj(1).Point = {0, 0, 0};
    s.Obj(1).Groups = SetofByte{0};
    for (const auto& [name, number] : {std::pair{"Schem1", "1"}, std::pair{"Schem2", "2"}}) {
        RegisterEntry& e = s.Register.Entry(++s.Register.Count);
        e.Group = 3;
        e.Kind = 9;
        e.Cells[0] = QString::fromLatin1(name);
        e.Cells[1] = QString::fromLatin1(number);
        e.Cells[2] = QString::fromUtf8("Stałe");
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(SerializeModel(s));
}

} // namespace

// Back from the results with "Model": the analysis kind is the one the user
// chose before, whatever the run's was, and the scheme spin, the scheme's
// name and the scheme list name one scheme.
TEST_F(ResultsView, BackFromTheResultsTheKindAndTheSchemeAreTheUsers) {
    TForm2& w = f2();
    const QString model = dir.filePath("rama.klt");
    WriteModelWithSchemes(model);
    windows->Form1->SetModelPath(model);
    ASSERT_TRUE(windows->Form1->SpeedButton2Click());
    w.AnalysisParameters().Kind->setFocus();
    w.AnalysisParameters().Kind->setCurrentIndex(0);
    for (int k = 0; k < 4; ++k)
        QTest::keyClick(w.AnalysisParameters().Kind, Qt::Key_Down);
    ASSERT_EQ(w.AnalysisParameters().Kind->currentIndex(), 4); // "Zagadnienie własne"

    for (const int runKind : {1, 0}) { // the eigenproblem, then linear statics
        SCOPED_TRACE(runKind);
        test::WynBuilder b = test::SmallFrame();
        b.RunKind = runKind;
        if (runKind == 1) b.Frequencies = {2.0, 5.0};
        Write(dir.filePath("rama.WYN"), b.Text());
        windows->LoadResults(store, 1, dir.filePath("rama.WYN"));
        ASSERT_EQ(store.ResultsLoaded, 1) << messages.texts.join("|").toStdString();
        EXPECT_EQ(w.AnalysisParameters().Kind->currentIndex(), runKind == 1 ? 4 : 0);
        QTest::keyClick(w.Side().Scheme, Qt::Key_Up);
        ASSERT_EQ(w.Side().Scheme->value(), 2);

        auto* back = w.RibbonControl<QToolButton>(Ribbon::SpeedButton100);
        ASSERT_TRUE(back);
        QTest::mouseClick(back, Qt::LeftButton);
        QCoreApplication::processEvents();
        ASSERT_EQ(store.Settings.ModelView, 1);
        EXPECT_EQ(w.AnalysisParameters().Kind->currentIndex(), 4);
        const int scheme = w.Side().Scheme->value();
        ASSERT_GE(scheme, 1);
        EXPECT_EQ(w.SchemeBar().Schemes->currentIndex(), scheme);
        EXPECT_EQ(w.SchemeBar().Schemes->currentText(), QStringLiteral("Schem%1").arg(scheme));
        EXPECT_TRUE(w.Side().SchemeName->text().isEmpty() ||
                    w.Side().SchemeName->text() == w.SchemeBar().Schemes->currentText())
            << w.Side().SchemeName->text().toStdString() << " beside spin " << scheme;
    }
}

// A fixed-base frame: each column foot is held by a support spring to a
// node of its own beside it, which does not move. The extremes of the node
// results are the structure's alone.
TEST_F(ResultsView, SupportSpringNodesGiveNoExtremes) {
    test::WynBuilder b;
    b.Nodes = {{0, 0, 0}, {0, 0, 3}, {4, 0, 3}, {4, 0, 0}, {-0.36, 0, 0}, {4.36, 0, 0}};
    b.Codes = {{1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1},
               {1, 1, 1, 1, 1, 1}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}};
    b.GroupNames = {"Slupy", "Reakcje-Sys"};
    b.Elements = {{1, 2, 0, 0x01000201, 1 << 8, {1, 2, 3}, 0.1, {0, 1}},
                  {2, 2, 0, 0x01000201, 1 << 8, {2, 3, 1}, 0.1, {0, 1}},
                  {3, 2, 0, 0x01000201, 1 << 8, {4, 3, 1}, 0.1, {0, 1}},
                  {4, 19, 0, 0x00000100, 0, {1, 5}, 0.0, {0, 2}},
                  {5, 19, 0, 0x00000100, 0, {4, 6}, 0.0, {0, 2}}};
    b.Schemes = {{1, "Wiatr", [](int n, int d) { return d == 0 && n == 2 ? 1.0 : 0.0; }}};
    b.Sets = 1;
    // The sway: the feet move a little, the tops most; the springs' far
    // nodes stay put.
    b.NodeValue = [](int, int n, int d) {
        const double sway[] = {0, 0.001, 0.02, 0.02, 0.001, 0, 0};
        return d == 0 && n >= 1 && n <= 6 ? sway[n] : 0.0;
    };
    Load(b);
    TForm14& f14 = *windows->Palettes->Form14;
    f14.SpeedButton10->click(); // the translation of every node
    ASSERT_EQ(store.Counters.NodeComponent, 7);
    EXPECT_EQ(store.Counters.MinimumItem, 1); // a foot, not a spring's far node
    EXPECT_FLOAT_EQ(store.Counters.NodeMinimum, 0.001f);
    EXPECT_EQ(store.Counters.MaximumItem, 2);
    EXPECT_FLOAT_EQ(store.Counters.NodeMaximum, 0.02f);
    // The node numbers of the mesh view leave out the same nodes.
    EXPECT_EQ(SupportSpringHelperNodes(store), (std::vector<bool>{false, false, false, false, false, true, true}));
}
