// Closing the model from the model window's own buttons, and "Info", as the
// running program wires them.

#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "analysis/ui/analysis_bridge.h"
#include "core/model_store.h"
#include "core/ui/main_window.h"
#include "editor/scheme_toolbar.h"
#include "editor/ui/model_window.h"
#include "model_window_fixture.h"

using namespace kelta;

namespace {

// Adds to the window fixture a count of how often the unsaved-changes question was put. It looks
// for the Polish text, so it counts only while the program speaks Polish.
struct ModelClose : test::ModelWindowTest {
    int MessageTen() const {
        return int(messages.texts.count(QString::fromUtf8("Dane nie zapisane. Czy zapisać?")));
    }
};

TEST_F(ModelClose, CancelKeepsTheModelAndNoClosesIt) {
    OpenModel();
    // The angle, the list and the Save button are all moved away from the values expected after
    // closing, so that the reset can be seen.
    store.Header.ViewAngles[0] = 30;
    f2.ShowAngleBox(1, QStringLiteral("30"));
    f2.EditCommands().ObjectType->setCurrentIndex(2);
    // The checked Save button is what makes closing ask.
    f2.ModelCommands().Save->setChecked(true); // unsaved changes
    auto* close = f2.RibbonControl<QToolButton>(Ribbon::SpeedButton61);
    ASSERT_TRUE(close);

    // Cancel is tried first, as the model must still be whole for the second click.
    messages.answer = mrCancel;
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_EQ(MessageTen(), 1);
    EXPECT_TRUE(f2.isVisible());
    EXPECT_EQ(store.Header.N, 1);
    EXPECT_TRUE(f2.ModelCommands().Save->isChecked());

    messages.answer = mrNo;
    QTest::mouseClick(close, Qt::LeftButton);
    // The count runs on from the first click, so 2 means one question for each click.
    EXPECT_EQ(MessageTen(), 2);
    EXPECT_FALSE(f2.isVisible());
    EXPECT_EQ(store.Header.N, 0);
    EXPECT_EQ(f2.Gate.Tag, -1);
    EXPECT_EQ(f2.RibbonControl<QLineEdit>(Ribbon::Edit9)->text(), "0");
    EXPECT_EQ(f2.EditCommands().ObjectType->currentIndex(), 0); // "All"
    EXPECT_FALSE(f2.ModelCommands().Save->isChecked());
}

TEST_F(ModelClose, CancelledCloseStopsTheNewModel) {
    OpenModel();
    f2.ModelCommands().Save->setChecked(true);
    messages.answer = mrCancel;
    QTest::mouseClick(f2.RibbonControl<QToolButton>(Ribbon::SpeedButton17), Qt::LeftButton); // "Nowy"
    EXPECT_EQ(MessageTen(), 1);
    // The old name and the one object show that "Nowy" stopped before it touched the model.
    EXPECT_EQ(store.ModelFileName, dir.filePath("rama.klt"));
    EXPECT_EQ(store.Header.N, 1);
}

// "Nowy" starts the new model with the scheme bar at rest but for "DODAJ",
// down for the first scheme's name: the closed model's "+GRAV" is up, as
// the new model has no gravity.
TEST_F(ModelClose, NewModelStartsWithTheClosedModelsSchemeButtonsUp) {
    OpenModel();
    const SchemeToolbar& bar = f2.SchemeBar();
    QTest::mouseClick(bar.Add, Qt::LeftButton);
    QLineEdit* name = bar.Schemes->lineEdit();
    // Selected so that the typed name replaces what the field holds instead of being added to it.
    name->selectAll();
    QTest::keyClicks(name, "Ciezar");
    // The list needs the focus before the Down key can move its choice.
    bar.Categories->setFocus();
    QTest::keyClick(bar.Categories, Qt::Key_Down); // "Stałe"
    QTest::mouseClick(bar.Accept, Qt::LeftButton);
    QTest::mouseClick(bar.Gravity, Qt::LeftButton);
    // Without these two checks the test could pass on a gravity button that never went down.
    ASSERT_TRUE(bar.Gravity->isChecked());
    ASSERT_TRUE(SchemeHasGravity(store, 1));

    // An empty callback, so that nothing is put up for the units while the click is being handled.
    f1.ShowUnitsForNewModel = [] {};
    messages.answer = mrNo;
    QTest::mouseClick(f2.RibbonControl<QToolButton>(Ribbon::SpeedButton17), Qt::LeftButton); // "Nowy"
    // The later checks speak of the new model only if the old one is really gone.
    ASSERT_EQ(store.Header.N, 0);
    ASSERT_TRUE(f2.isVisible());
    EXPECT_TRUE(bar.Add->isChecked());
    for (const QToolButton* b : {bar.Gravity, bar.Edit, bar.Delete})
        EXPECT_FALSE(b->isChecked()) << b->text().toStdString();
    EXPECT_FALSE(SchemeHasGravity(store, 1));
}

TEST_F(ModelClose, InfoWritesItsReportIntoTheMonitorAndLeavesTheClipboard) {
    OpenModel();
    store.ProgramFolder = QStringLiteral(KELTA_BINARY_DIR);
    // A known text, to be found unchanged after the report.
    QGuiApplication::clipboard()->setText(QStringLiteral("the user's text"));
    QAction* info = f2.RibbonControl<QAction>(Ribbon::Info);
    ASSERT_TRUE(info);
    info->trigger();
    // Held by reference, so the wait below sees lines that are added later.
    const QStringList& log = windows.Analysis->Log();
    EXPECT_TRUE(log.contains(QString::fromUtf8("Liczba obiektów    = 1")));
    EXPECT_TRUE(log.contains("Memory status"));
    // The program's own lines follow once it has ended.
    EXPECT_TRUE(test::WaitFor([&] { return log.contains("System information"); }, 10000));
    EXPECT_EQ(log.filter(QRegularExpression("^Cores: ")).size(), 1);
    EXPECT_TRUE(messages.texts.isEmpty());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "the user's text");

    // Without the program: its dialog, and nothing after the memory block.
    store.ProgramFolder = dir.path();
    // The size is taken before the second run, since the log still holds the first report and its
    // contents alone would not show a new one.
    const qsizetype before = log.size();
    info->trigger();
    EXPECT_TRUE(test::WaitFor([&] { return !messages.texts.isEmpty(); }, 10000));
    EXPECT_EQ(messages.texts, QStringList{"The specified file was not found."});
    // The empty line that ends the memory block is the last one, so nothing was written after it.
    EXPECT_EQ(windows.Analysis->Log().last(), QString());
    EXPECT_GT(windows.Analysis->Log().size(), before);
}

} // namespace
