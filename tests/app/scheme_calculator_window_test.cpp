// The calculator of load schemes and the scheme chooser as a user works them:
// the ribbon command opens a page, rows are ticked and factors typed, "&Oblicz"
// appends the scheme, which the model window then lists and shows.

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <string_view>

#include "analysis/binary_results.h"
#include "analysis/wyn_builder.h"
#include "app/result_commands_wiring.h"
#include "app_fixture.h"
#include "core/model_file.h"
#include "core/model_store.h"
#include "core/quiet_services.h"
#include "core/ui/main_window.h"
#include "editor/ui/model_window.h"
#include "editor/ui/ribbon_bar.h"
#include "results/scheme_switch.h"
#include "results/ui/chart_window.h"
#include "results/ui/scheme_calculator_window.h"
#include "results/ui/scheme_chooser_window.h"
#include "view/ui/model_view.h"

using namespace kelta;

namespace {

struct CalculatorWindow : ::testing::Test {
    QTemporaryDir dir;
    ModelStore store;
    std::unique_ptr<ApplicationWindows> windows;
    test::FakeMessages messages;
    CalculatorWindow() {
        test::App();
        windows = std::make_unique<ApplicationWindows>(store, QStringList{});
        windows->Form1->Timer2->stop();
        windows->Links.Install(messages);
        messages.answer = mrYes;
    }
    ~CalculatorWindow() override {
        windows->Oblicz->close();
        windows->Obwiednia->close();
    }
    TForm2& f2() { return *windows->Form2; }
    TOblicz& calc() { return *windows->Oblicz; }
    void Load(int sets) {
        test::WynBuilder b = test::SmallFrame();
        b.Sets = sets;
        {
            QFile f(dir.filePath("rama.WYN"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(b.Text());
        }
        ASSERT_TRUE(test::WriteModel(dir.filePath("rama.klt")));
        windows->LoadResults(store, 1, dir.filePath("rama.WYN"));
        ASSERT_EQ(store.ResultsLoaded, 1) << messages.texts.join("|").toStdString();
    }
    // The ribbon's button of a command on the page "Ustaw", clicked.
    void Command(const char* name) {
        const std::pair<const char*, RibbonName> buttons[] = {
            {"Zestawienieschematow1", Ribbon::SpeedButton121},
            {"Ekstremalne1", Ribbon::SpeedButton112},
            {"Kombinacjaobcie1", Ribbon::SpeedButton123},
            {"Obwiednia1", Ribbon::SpeedButton122}};
        QToolButton* button = nullptr;
        for (auto [command, control] : buttons)
            if (std::string_view(command) == name) button = f2().RibbonControl<QToolButton>(control);
        ASSERT_TRUE(button);
        f2().Frame().Bar->SetActivePage(QStringLiteral("Ustaw"));
        if (button->isVisible())
            QTest::mouseClick(button, Qt::LeftButton);
        else
            button->click();
    }
    // A row of a check list ticked with the keyboard.
    static void Tick(QListWidget* list, int row) {
        list->setFocus();
        list->setCurrentRow(row);
        QTest::keyClick(list, Qt::Key_Space);
    }
    // A value typed into a cell of an editor.
    static void Type(QTableWidget* table, int row, const QString& text) {
        table->setFocus();
        table->setCurrentCell(row, 1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // earlier editors gone
        QTest::keyClick(table, Qt::Key_F2);
        auto* editor = table->findChild<QLineEdit*>();
        ASSERT_TRUE(editor);
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents(); // the view commits the editor's text queued
    }
};

TEST_F(CalculatorWindow, SuperpositionFromTheRibbonIsListedAndShown) {
    Load(2);
    Command("Zestawienieschematow1");
    ASSERT_TRUE(calc().isVisible());
    EXPECT_EQ(calc().PageControl1->currentWidget(), calc().TabSheet1);
    EXPECT_EQ(calc().Label2->text(), "3");
    EXPECT_EQ(calc().Edit4->text(), "#SUPER");
    ASSERT_EQ(calc().CheckListBox7->count(), 2);
    EXPECT_EQ(calc().ValueListEditor1->item(1, 1)->text(), "1,00");

    // A point in the factor: refused, the cell selected, the window open.
    Tick(calc().CheckListBox7, 1);
    EXPECT_EQ(calc().CheckListBox7->item(1)->checkState(), Qt::Checked);
    Type(calc().ValueListEditor1, 1, "1.5");
    EXPECT_EQ(calc().ValueListEditor1->item(1, 1)->text(), "1.5");
    QTest::mouseClick(calc().BitBtn4, Qt::LeftButton);
    ASSERT_FALSE(messages.texts.isEmpty());
    EXPECT_TRUE(messages.texts.last().contains("Nieprawidłowa wartość"));
    EXPECT_EQ(calc().ValueListEditor1->currentRow(), 1);
    EXPECT_TRUE(calc().isVisible());
    EXPECT_EQ(windows->OpenResults->Info().Sets, 2);

    Type(calc().ValueListEditor1, 1, "1,5");
    QTest::mouseClick(calc().BitBtn4, Qt::LeftButton);
    EXPECT_FALSE(calc().isVisible());
    const QString name = "#SUPER +2(*1,5*1,00)";
    EXPECT_EQ(windows->OpenResults->Info().Sets, 3);
    EXPECT_EQ(f2().SchemeBar().Schemes->itemText(f2().SchemeBar().Schemes->count() - 1), name);
    EXPECT_EQ(f2().Side().Scheme->maximum(), 3);
    EXPECT_EQ(f2().Side().Scheme->value(), 3);
    EXPECT_EQ(f2().Side().SchemeName->text(), name);
    EXPECT_EQ(f2().Side().Scheme->toolTip(), name);
    // The new scheme is the one shown: 1.5 times set 2 at node 2.
    EXPECT_FLOAT_EQ(store.Mesh(2).ShownResults[0], 1.5f * 1020.0f);

    // Opened again: the tick and the factor text are remembered.
    Command("Zestawienieschematow1");
    ASSERT_EQ(calc().CheckListBox7->count(), 3);
    EXPECT_EQ(calc().CheckListBox7->item(1)->checkState(), Qt::Checked);
    EXPECT_EQ(calc().ValueListEditor1->item(1, 1)->text(), "1,5");
    EXPECT_EQ(calc().ValueListEditor1->item(2, 1)->text(), "1,00");
    EXPECT_EQ(calc().Label2->text(), "4");
}

TEST_F(CalculatorWindow, EnvelopesAreShownTogetherThroughTheChooser) {
    Load(2);
    Command("Obwiednia1");
    ASSERT_TRUE(calc().isVisible());
    EXPECT_EQ(calc().PageControl1->currentWidget(), calc().TabSheet4);
    // Schemes with a category are ticked, the permanent one fixed.
    EXPECT_EQ(calc().CheckListBox4->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(calc().CheckListBox5->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(calc().CheckListBox5->item(1)->checkState(), Qt::Unchecked);
    EXPECT_TRUE(calc().LabelRule->text().startsWith("EN 1990: 6.10a/6.10b"));
    QTest::mouseClick(calc().BitBtn9, Qt::LeftButton);
    EXPECT_FALSE(calc().isVisible());
    const ResultsFileInfo& info = windows->OpenResults->Info();
    ASSERT_EQ(info.Sets, 4);
    EXPECT_TRUE(info.SetNames[2].startsWith("Obwiednia MAX Nx "));
    EXPECT_TRUE(info.SetNames[3].startsWith("Obwiednia MIN Nx "));
    // Multi-graph mode with the chooser's last two rows, the MIN scheme on the spin.
    EXPECT_TRUE(store.Options.Multigraph);
    EXPECT_EQ(windows->ResultView->Chooser.CheckedSchemes(), (std::vector<int>{3, 4}));
    EXPECT_EQ(f2().Side().Scheme->value(), 4);
    EXPECT_EQ(store.Counters.ElementComponent, 1);
    EXPECT_TRUE(windows->ResultView->ChartData.TytulY1.startsWith("Obwiednia Nx "));
    EXPECT_FALSE(windows->Obwiednia->isVisible());
    // Down the spin: the MAX envelope keeps the heading, a scheme of the
    // analysis has the component's own again.
    QSpinBox* spin = f2().Side().Scheme;
    spin->setFocus();
    const QString own = QString::fromUtf8("Siła N ");
    for (int scheme : {3, 2, 1}) {
        QTest::keyClick(spin, Qt::Key_Down);
        windows->Obwiednia->close(); // the chooser a component opens in multi-graph mode
        ASSERT_EQ(spin->value(), scheme);
        EXPECT_EQ(windows->ResultView->ChartData.TytulY1.startsWith("Obwiednia"), scheme == 3) << scheme;
        if (scheme < 3) {
            EXPECT_EQ(windows->ResultView->ChartData.TytulY1, own) << scheme;
        }
    }
}

// A combination result ("#KOMB ...", category "Zmienne") holds its
// schemes' loads again: the envelope page never ticks it by itself, nor does
// its "tick the categories" button; the user's own tick takes it.
TEST_F(CalculatorWindow, TheEnvelopeNeverTicksACombinationResultByItself) {
    Load(2);
    Command("Kombinacjaobcie1");
    ASSERT_EQ(calc().PageControl1->currentWidget(), calc().TabSheet3);
    QTest::mouseClick(calc().BitBtn7, Qt::LeftButton); // every scheme
    QTest::mouseClick(calc().BitBtn12, Qt::LeftButton);
    const ResultsFileInfo& info = windows->OpenResults->Info();
    ASSERT_EQ(info.Sets, 3) << messages.texts.join("|").toStdString();
    ASSERT_TRUE(info.SetNames[2].startsWith("#KOMB")) << info.SetNames[2].toStdString();
    ASSERT_NE(store.Settings.SchemeCategory[3], 0);
    calc().close();
    Command("Obwiednia1");
    ASSERT_EQ(calc().CheckListBox4->count(), 3);
    EXPECT_EQ(calc().CheckListBox4->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(calc().CheckListBox4->item(2)->checkState(), Qt::Unchecked);
    QTest::mouseClick(calc().BitBtn11, Qt::LeftButton);
    EXPECT_EQ(calc().CheckListBox4->item(2)->checkState(), Qt::Unchecked);
    Tick(calc().CheckListBox4, 2);
    EXPECT_EQ(calc().CheckListBox4->item(2)->checkState(), Qt::Checked);
}

TEST_F(CalculatorWindow, ChooserOkByItsTag) {
    Load(34);
    TObwiednia& chooser = *windows->Obwiednia;
    std::vector<std::string> calls;
    std::vector<int> chart;
    const SchemeChooserHooks real = chooser.Hooks;
    chooser.Hooks.DrawElementComponent = [&] { calls.push_back("draw"); };
    chooser.Hooks.Repaint = [&] { calls.push_back("repaint"); };
    chooser.Hooks.SectionChart = [&](const std::vector<int>& s) {
        calls.push_back("chart");
        chart = s;
    };
    for (int tag : {0, 10, 20}) {
        chooser.SetOkTag(tag);
        chooser.Show();
        ASSERT_EQ(chooser.CheckListBox1->count(), 34);
        for (int row : {2, 5, 7})
            CalculatorWindow::Tick(chooser.CheckListBox1, row);
        QTest::mouseClick(chooser.BitBtn1, Qt::LeftButton);
        EXPECT_FALSE(chooser.isVisible());
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"draw", "repaint", "chart"}));
    EXPECT_EQ(chart, (std::vector<int>{3, 6, 8}));

    // 33 rows ticked: the box, and the chooser stays open.
    chooser.Show();
    QTest::mouseClick(chooser.Button1, Qt::LeftButton);
    CalculatorWindow::Tick(chooser.CheckListBox1, 0); // 33 of 34
    const int before = int(messages.texts.size());
    QTest::mouseClick(chooser.BitBtn1, Qt::LeftButton);
    ASSERT_EQ(int(messages.texts.size()), before + 1);
    EXPECT_EQ(messages.texts.last(), "Zaznacz maksymalnie 32 schematy");
    EXPECT_TRUE(chooser.isVisible());
    EXPECT_EQ(calls.size(), 3u);

    // Tag 0 for real: the element component drawn over the ticked schemes,
    // and afterwards the records hold the spin's scheme again.
    chooser.Hooks = real;
    store.Options.Multigraph = true;
    f2().Side().Scheme->setValue(5);
    windows->ResultView->NodeMode = false;
    store.Counters.ElementComponent = 1;
    const auto spin = store.Mesh(1).ElementResults();
    chooser.SetOkTag(0);
    chooser.Show();
    CalculatorWindow::Tick(chooser.CheckListBox1, 0);
    CalculatorWindow::Tick(chooser.CheckListBox1, 9);
    QTest::mouseClick(chooser.BitBtn1, Qt::LeftButton);
    EXPECT_EQ(store.Mesh(1).ElementResults(), spin);
    EXPECT_NE(store.Counters.ElementMaximum, store.Counters.ElementMinimum);
}

// "Powtórz" in multi-graph mode asks the chooser for the schemes of a
// section chart; its OK samples the section line once a ticked scheme, each
// scheme shown in turn, and leaves multi-graph mode.
TEST_F(CalculatorWindow, ChooserSamplesTheSectionOfEachTickedScheme) {
    Load(3);
    ResultViewState& state = *windows->ResultView;
    windows->View->View.SetSize(400, 300);
    state.NodeMode = false;
    state.ElementColourMode = 16;
    store.Options.Multigraph = true;
    state.ChartData.x1 = {50, 150};
    state.ChartData.x2 = {350, 150};
    for (QString& legend : state.ChartData.Numer)
        legend.clear();

    QToolButton* repeat = f2().Charts().Repeat;
    repeat->setEnabled(true);
    f2().Frame().Bar->SetActivePage(QStringLiteral("Ustaw"));
    if (repeat->isVisible())
        QTest::mouseClick(repeat, Qt::LeftButton);
    else
        repeat->click(); // a page narrower than its buttons folds it away
    TObwiednia& chooser = *windows->Obwiednia;
    ASSERT_TRUE(chooser.isVisible());
    EXPECT_EQ(chooser.Tag, 20);
    ASSERT_EQ(chooser.CheckListBox1->count(), 3);
    CalculatorWindow::Tick(chooser.CheckListBox1, 0);
    CalculatorWindow::Tick(chooser.CheckListBox1, 2);
    QTest::mouseClick(chooser.BitBtn1, Qt::LeftButton);

    EXPECT_FALSE(chooser.isVisible());
    EXPECT_FALSE(store.Options.Multigraph);
    // Series 1 and 2 were sampled with schemes 1 and 3 shown; the last one
    // stays on the spin. (The frame's bars paint no map, so the samples are
    // zero and the chart window does not stay open.)
    EXPECT_TRUE(state.ChartData.Numer[1].startsWith(QStringLiteral("Schemat 1: ")))
        << state.ChartData.Numer[1].toStdString();
    EXPECT_TRUE(state.ChartData.Numer[2].startsWith(QStringLiteral("Schemat 3: ")))
        << state.ChartData.Numer[2].toStdString();
    EXPECT_TRUE(state.ChartData.Numer[3].isEmpty());
    EXPECT_EQ(f2().Side().Scheme->value(), 3);
    windows->Form3->close();
}

TEST_F(CalculatorWindow, PopupDeleteRemovesTheAnnotationAndClosingTheOtherWindowsClosesTheCalculator) {
    Load(2);
    ViewAnnotation a;
    a.Text = "n = 50 %";
    store.Annotations = {a, a};
    windows->Links.Get<ResultPopupCommands>().Kasuj2Click(-(store.Counters.NE + 2));
    EXPECT_EQ(store.Annotations.size(), 1u);
    Command("Kombinacjaobcie1");
    ASSERT_TRUE(calc().isVisible());
    windows->Links.Get<SchemeCalculatorCommands>().TOblicz_OKBtnClick();
    EXPECT_FALSE(calc().isVisible());
}

} // namespace

namespace {

// The small frame's results beside a model whose register names its two
// load schemes, the second of category 0 ("Inne").
void LoadWithOtherScheme(const QTemporaryDir& dir, ApplicationWindows& windows, ModelStore& store) {
    test::WynBuilder b = test::SmallFrame();
    b.Schemes[1].Category = 0;
    {
        QFile f(dir.filePath("rama.WYN"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b.Text());
    }
    ModelStore model;
    model.AddObject(KindPoint);
    model.Obj(1).Groups = SetofByte{0};
    for (auto [number, category] : {std::pair{"1", "Stałe"}, std::pair{"2", "Inne"}}) {
        RegisterEntry& e = model.Register.Entry(++model.Register.Count);
        e.Group = 3;
        e.Kind = 9;
        e.Cells[0] = QStringLiteral("Schemat ") + QString::fromLatin1(number);
        e.Cells[1] = QString::fromLatin1(number);
        e.Cells[2] = QString::fromUtf8(category);
    }
    {
        QFile f(dir.filePath("rama.klt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(SerializeModel(model));
    }
    windows.LoadResults(store, 1, dir.filePath("rama.WYN"));
    ASSERT_EQ(store.ResultsLoaded, 1);
}

// "No scheme chosen !!!" says why, on a line below, in the current
// language: nothing ticked on the superposition page; on the envelope page
// schemes of the categories exist but none is ticked.
TEST_F(CalculatorWindow, NoSchemeChosenSaysWhy) {
    LoadWithOtherScheme(dir, *windows, store);
    for (int language : {0, 1}) {
        SCOPED_TRACE(language);
        store.Language = uint8_t(language);
        const bool en = language == 1;
        Command("Zestawienieschematow1");
        ASSERT_TRUE(calc().isVisible());
        QTest::mouseClick(calc().BitBtn2, Qt::LeftButton); // "Deselect ALL"
        messages.texts.clear();
        QTest::mouseClick(calc().BitBtn4, Qt::LeftButton); // "RUN"
        ASSERT_EQ(messages.texts.size(), 1);
        QStringList lines = messages.texts[0].split('\n');
        ASSERT_EQ(lines.size(), 2) << messages.texts[0].toStdString();
        EXPECT_EQ(lines[0], en ? "No scheme chosen !!!" : QString::fromUtf8("Nie wybrano żadnego schematu !!!"));
        EXPECT_TRUE(lines[1].startsWith(en ? "No row of the list is ticked" : QString::fromUtf8("Żaden wiersz")))
            << lines[1].toStdString();
        EXPECT_EQ(windows->OpenResults->Info().Sets, 2);

        Command("Obwiednia1");
        QTest::mouseClick(calc().BitBtn10, Qt::LeftButton); // "Unselect ALL"
        messages.texts.clear();
        QTest::mouseClick(calc().BitBtn9, Qt::LeftButton); // "RUN"
        ASSERT_EQ(messages.texts.size(), 1);
        lines = messages.texts[0].split('\n');
        ASSERT_EQ(lines.size(), 2) << messages.texts[0].toStdString();
        EXPECT_TRUE(lines[1].contains(en ? "Permanent, Wind, Snow, Variable or Temp is ticked"
                                         : QString::fromUtf8("Stałe, Wiatr, Śnieg, Zmienne ani Temp")))
            << lines[1].toStdString();
        EXPECT_EQ(windows->OpenResults->Info().Sets, 2);
        calc().close();
    }
}

} // namespace

// A tick on a scheme of category "Inne" on the envelope page is undone with
// a message naming the category and where to change it; "Typ" beside the
// scheme spin of the results view changes the category, which the register
// and the results file keep, and the page then takes the scheme.
TEST_F(CalculatorWindow, OtherSchemesAreExplainedAndTheirTypeCanBeChanged) {
    LoadWithOtherScheme(dir, *windows, store);
    ASSERT_EQ(windows->OpenResults->Info().SetCategories[1], 0);
    Command("Obwiednia1");
    ASSERT_TRUE(calc().isVisible());
    EXPECT_EQ(calc().CheckListBox4->item(1)->checkState(), Qt::Unchecked);
    messages.texts.clear();
    Tick(calc().CheckListBox4, 1);
    EXPECT_EQ(calc().CheckListBox4->item(1)->checkState(), Qt::Unchecked);
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].contains(QString::fromUtf8("„Inne”"))) << messages.texts[0].toStdString();
    EXPECT_TRUE(messages.texts[0].contains(QString::fromUtf8("„Typ”"))) << messages.texts[0].toStdString();
    calc().close();

    // Scheme 2 shown, "Wiatr" chosen in "Typ" with the keyboard.
    f2().Side().Scheme->setValue(2);
    QComboBox* type = f2().SchemeBar().Categories;
    ASSERT_EQ(type->currentIndex(), 0);
    type->setFocus();
    QTest::keyClick(type, Qt::Key_Down);
    QTest::keyClick(type, Qt::Key_Down);
    EXPECT_EQ(type->currentIndex(), 2);
    EXPECT_EQ(store.Settings.SchemeCategory[2], 2);
    EXPECT_EQ(windows->OpenResults->Info().SetCategories[1], 2);
    int entry = 0;
    for (int e = 1; e <= store.Register.Count; ++e)
        if (store.Register.Entry(e).Group == 3 && store.Register.Entry(e).Cells[1] == "2") entry = e;
    ASSERT_GT(entry, 0);
    EXPECT_EQ(store.Register.Entry(entry).Cells[2], type->itemText(2));
    // The results file read afresh holds it in its scheme table and register.
    LoadedResults again;
    ResultsProblem problem;
    ASSERT_TRUE(ReadBinaryResults(windows->OpenResults->Info().Path, again, problem));
    EXPECT_EQ(again.Info.SetCategories[1], 2);
    ASSERT_TRUE(again.Register);
    EXPECT_EQ(again.Register->Entry(entry).Cells[2], type->itemText(2));
    // Another scheme on the spin and back: the category stays.
    f2().Side().Scheme->setValue(1);
    f2().Side().Scheme->setValue(2);
    EXPECT_EQ(type->currentIndex(), 2);
    Command("Obwiednia1");
    EXPECT_EQ(calc().CheckListBox4->item(1)->checkState(), Qt::Checked);
}
