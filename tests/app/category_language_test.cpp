// Load-scheme categories survive a change of language: the categories of
// schemes named in one language are shown in the other after a switch and
// after a model whose register keeps the first language's words is opened
// in the second; the solver input carries them and the results take part
// in the envelope by category.

#include <gtest/gtest.h>

#include <QListWidget>
#include <QTableWidget>
#include <QTest>

#include "core/language.h"
#include "core/model_file.h"
#include "register/register_kinds.h"
#include "register/ui/register_window.h"
#include "results/ui/scheme_calculator_window.h"
#include "windows_run_fixture.h"

using namespace kelta;
using namespace kelta::test;

namespace {

constexpr double L = 3;

// The category number the solver input gives scheme sc on its scheme line
// ("sc rows code category name"), -1 when the line has none.
int InputCategory(const QString& input, int sc) {
    QFile f(input);
    if (!f.open(QIODevice::ReadOnly)) return -2;
    for (const QByteArray& line : f.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() == 5 && fields[0].toInt() == sc && fields[4] == (sc == 1 ? "G" : "W")) {
            bool ok = false;
            const int c = fields[3].toInt(&ok);
            return ok ? c : -1;
        }
    }
    return -1;
}

// The register's records as the model file holds them (the header is left
// out: reading widens the extent anew).
QByteArray RegisterBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll().mid(ModelFileHeaderSize, 256 * RegisterRecordSize);
}

// The category column of the register window's scheme names, as "Rejestr"
// shows it with the kind picked in its tree; the window closed again.
QStringList RegisterSchemeCategories(Program& p) {
    QTest::mouseClick(p.windows.Form2->ModelCommands().Register, Qt::LeftButton);
    TForm12& reg = *p.windows.Form12;
    QTreeWidget* tree = reg.TreeView;
    QTreeWidgetItem* loads = tree->topLevelItem(2);
    QTreeWidgetItem* names = nullptr;
    for (int i = 0; loads && i < loads->childCount(); ++i)
        if (loads->child(i)->text(0) == RegisterKindCaption(3, 9, p.store.Language)) names = loads->child(i);
    QStringList shown;
    if (names) {
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(loads).center());
        tree->scrollToItem(names);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(names).center());
        for (int row = 0; row < reg.StringGrid1->rowCount(); ++row)
            shown << reg.StringGrid1->item(row, 2)->text();
    }
    QTest::mouseClick(reg.BitBtn4, Qt::LeftButton); // "Zamknij"
    return shown;
}

} // namespace

class CategoryLanguage : public ::testing::TestWithParam<std::pair<uint8_t, uint8_t>> {};

TEST_P(CategoryLanguage, NamedInOneLanguageShownAndComputedInTheOther) {
    ASSERT_TRUE(Program::ModuleBuilt())
        << "the computation module is not built: the tests that run it depend on it";
    const auto [named, shown] = GetParam();
    Program p("Wspornik");
    ModelStore& store = p.store;
    TForm1& f1 = *p.windows.Form1;
    TForm2& f2 = *p.windows.Form2;
    (named == LanguageEnglish ? f1.English1 : f1.Polish1)->trigger();
    ASSERT_EQ(store.Language, named);

    // Two schemes named in the register as its window names them in the
    // language: "G" permanent and "W" wind, a tip force in each.
    Entry(store, 1, 1, {"Stal", "210000000", "0,3", "78,5", "7,85", "0,000012", "auto"});
    Entry(store, 2, 2, {"Rura", "0,01", "0", "0", "0,00002", "0,00001", "0,00001"});
    const int g = Entry(store, 3, 9, {"G", "1", ""}), w = Entry(store, 3, 9, {"W", "2", ""});
    store.Register.Entry(g).Cells[2] = SchemeCategoryName(named, 1);
    store.Register.Entry(w).Cells[2] = SchemeCategoryName(named, 2);
    Entry(store, 3, 1, {"P", "1", "10", "y"});
    Entry(store, 3, 1, {"Q", "2", "-5", "y"});
    p.Show();
    p.Points({{0, 0}, {L, 0}});
    p.Lines({{1, 2}}, false, 4, "Stal", "Rura");
    p.OpenAndCloseRegister();
    p.PickScheme(1);
    p.QuickSupport(1, 3);
    for (auto [scheme, load] : {std::pair{1, "P"}, std::pair{2, "Q"}}) {
        p.PickScheme(scheme);
        p.OpenAttachCommand();
        p.SelectPoint(2);
        p.Attach(p.windows.Entry->Form7->BitBtn6, load);
    }

    // The other language from the menu: the toolbar and the register name
    // the categories in it.
    (shown == LanguageEnglish ? f1.English1 : f1.Polish1)->trigger();
    ASSERT_EQ(store.Language, shown);
    auto showsCategories = [&] {
        for (int scheme : {1, 2}) {
            SCOPED_TRACE(scheme);
            p.PickScheme(scheme);
            EXPECT_EQ(f2.SchemeBar().Categories->currentText(), SchemeCategoryName(shown, scheme));
            EXPECT_EQ(store.Settings.SchemeCategory[size_t(scheme)], scheme);
        }
        // The register keeps the words it was given, so a model read and
        // saved again is the same file; its window shows them in the
        // language.
        EXPECT_EQ(store.Register.Entry(g).Cells[2], SchemeCategoryName(named, 1));
        EXPECT_EQ(store.Register.Entry(w).Cells[2], SchemeCategoryName(named, 2));
        EXPECT_EQ(RegisterSchemeCategories(p),
                  QStringList({SchemeCategoryName(shown, 1), SchemeCategoryName(shown, 2)}));
    };
    showsCategories();

    // Saved, the register keeping the words of the first language in a file
    // of the second; opened again from the main window (the file's language
    // stays the second) and saved again unchanged: the same bytes.
    ASSERT_TRUE(f2.SaveModel());
    const QByteArray saved = RegisterBytes(p.model);
    f1.AskModelFile = [&p] { return p.model; };
    f1.Open1->trigger();
    ASSERT_TRUE(test::WaitFor([&] { return store.Header.N > 0 && f2.isVisible(); }));
    ASSERT_EQ(store.Language, shown);
    showsCategories();
    ASSERT_TRUE(f2.SaveModel());
    EXPECT_EQ(RegisterBytes(p.model), saved);

    p.ComputeLinear();
    ASSERT_TRUE(p.AwaitResults());
    EXPECT_EQ(InputCategory(p.windows.Analysis->InputName(), 1), 1);
    EXPECT_EQ(InputCategory(p.windows.Analysis->InputName(), 2), 2);
    const ResultsFileInfo& info = p.windows.OpenResults->Info();
    ASSERT_GE(info.SetCategories.size(), 2u);
    EXPECT_EQ(info.SetCategories[0], 1);
    EXPECT_EQ(info.SetCategories[1], 2);

    // The envelope page ticks both schemes, the permanent one fixed, and
    // computes the two envelope sets.
    auto* envelope = f2.RibbonControl<QToolButton>(Ribbon::SpeedButton122);
    ASSERT_TRUE(envelope);
    envelope->click();
    TOblicz& calc = *p.windows.Oblicz;
    ASSERT_TRUE(calc.isVisible());
    ASSERT_EQ(calc.CheckListBox4->count(), 2);
    EXPECT_EQ(calc.CheckListBox4->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(calc.CheckListBox4->item(1)->checkState(), Qt::Checked);
    EXPECT_EQ(calc.CheckListBox5->item(0)->checkState(), Qt::Checked);
    p.answers.texts.clear();
    QTest::mouseClick(calc.BitBtn9, Qt::LeftButton);
    EXPECT_TRUE(p.answers.texts.isEmpty()) << p.answers.texts.join('\n').toStdString();
    EXPECT_EQ(p.windows.OpenResults->Info().Sets, 4);
}

INSTANTIATE_TEST_SUITE_P(BothWays, CategoryLanguage,
                         ::testing::Values(std::pair<uint8_t, uint8_t>{LanguageEnglish, LanguagePolish},
                                           std::pair<uint8_t, uint8_t>{LanguagePolish, LanguageEnglish}));
