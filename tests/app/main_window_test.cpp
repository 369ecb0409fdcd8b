/*
 * Drives the main window on its own, with recording fakes in place of the model window and the
 * message box. A test sets the answer the fake message box will give, calls a handler of the form
 * directly, then reads the counters, the message texts and the store. The fakes reach the form
 * through the shared links, so a test that installs another service there has to put the old one
 * back before its local object dies. Real files are used only in the temporary folder.
 */
#include <gtest/gtest.h>

#include <new>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <stdexcept>

#include "app_fixture.h"
#include "core/model_store.h"
#include "core/quiet_services.h"
#include "core/ui/hint_window.h"
#include "core/ui/main_window.h"
#include "editor/ui/model_window.h"

using namespace kelta;

namespace {

// The model window as the main window sees it, recording what it is asked.
struct FakeEditor : QuietModelWindow {
    // Stands for unsaved changes: while it is true, commands that would drop the model ask first.
    bool saveDown = false;
    bool saveResult = true;
    int saves = 0, undos = 0, shown = 0, reads = 0;
    QString status;
    ModeChange lastModes;
    bool SaveButtonDown() const override { return saveDown; }
    void SetSaveButtonDown(bool d) override { saveDown = d; }
    bool SaveModel() override {
        ++saves;
        // A save that succeeds lifts the button, so the next command does not ask again; a failed
        // one leaves it down.
        if (saveResult) saveDown = false;
        return saveResult;
    }
    void Undelete2() override { ++undos; }
    void SetStatusText(const QString& t) override { status = t; }
    void ShowModeButtons(const ModeChange& c) override { lastModes = c; }
    void ShowModelWindow() override { ++shown; }
    void ModelRead(const QString&, const SchemeControls&) override { ++reads; }
};

// The order of the members matters: each is built from those above it, and the form is destroyed
// before the store, fakes and links it uses.
struct MainWindowTest : ::testing::Test {
    // The comma expression runs test::App() before any other member is built, as a widget needs
    // the application object to exist.
    bool appReady = (test::App(), true);
    ModelStore store;
    FakeEditor editor;
    test::FakeMessages messages;
    // Starts from the default services and replaces just the two that the tests watch.
    Neighbours links = [this] {
        Neighbours n = Neighbours::Defaults();
        n.Install(editor);
        n.Install(messages);
        return n;
    }();
    TForm1 form{store, links};
    QTemporaryDir dir;
};

} // namespace

TEST_F(MainWindowTest, ErrorHandlerAsksAndUndoesOnlyOnOk) {
    // The question is put in both rounds, which is why two texts are expected below but only one
    // undo.
    messages.answer = mrNo;
    form.ApplicationEvents1Exception("Range check error");
    EXPECT_EQ(editor.undos, 0);
    messages.answer = mrOk;
    store.Language = 1;
    form.ApplicationEvents1Exception("Range check error");
    EXPECT_EQ(editor.undos, 1);
    ASSERT_EQ(messages.texts.size(), 2);
    // The first text is Polish because the language was changed only after it, so the form reads
    // the language anew for each message.
    EXPECT_EQ(messages.texts[0], QString::fromUtf8("Range check error: --> Czy cofnąć ostatnią operację?"));
    EXPECT_EQ(messages.texts[1], "Range check error: --> Do you want to back last operation?");
}

TEST_F(MainWindowTest, ErrorThrownByAHandlerReachesTheQuestionNotTheEventLoop) {
    // The handler captures this test's form, so it is cleared again before the fixture goes away.
    test::App().ErrorHandler = [this](const QString& m) { form.ApplicationEvents1Exception(m); };
    messages.answer = mrOk;
    // The throw happens inside the event loop that WaitFor runs, not in the test body, so it takes
    // the path of a real handler's error.
    QTimer::singleShot(0, &form, [] { throw std::runtime_error("boom"); });
    EXPECT_TRUE(test::WaitFor([&] { return editor.undos == 1; }));
    test::App().ErrorHandler = nullptr;
    ASSERT_FALSE(messages.texts.isEmpty());
    EXPECT_TRUE(messages.texts.back().startsWith("boom: -->"));
}

TEST_F(MainWindowTest, OutOfMemoryInAHandlerGoesToTheMemoryMessageNotTheUndoQuestion) {
    int outOfMemory = 0;
    test::App().ErrorHandler = [this](const QString& m) { form.ApplicationEvents1Exception(m); };
    test::App().OutOfMemoryHandler = [&outOfMemory] { ++outOfMemory; };
    // std::bad_alloc is also a std::exception, so it has to be told apart before the general case,
    // or it would end in the undo question.
    QTimer::singleShot(0, &form, [] { throw std::bad_alloc(); });
    EXPECT_TRUE(test::WaitFor([&] { return outOfMemory == 1; }));
    test::App().ErrorHandler = nullptr;
    test::App().OutOfMemoryHandler = nullptr;
    EXPECT_TRUE(messages.texts.isEmpty());
    EXPECT_EQ(editor.undos, 0);
}

TEST_F(MainWindowTest, RecentEntryWithoutFileShowsTheMissingFileMessage) {
    // Entries are numbered from 1: RecentClick(1) below opens Recent()[0].
    form.RecentClick(2); // caption "&2. " only: an empty name
    ASSERT_EQ(messages.texts.size(), 1);
    // The two spaces are where the empty name stands.
    EXPECT_EQ(messages.texts[0], "Plik  nie istnieje!");
    form.SetRecent({"/nowhere/a.klt", "", "", ""});
    form.RecentClick(1);
    EXPECT_EQ(messages.texts.last(), "Plik /nowhere/a.klt nie istnieje!");
    // A missing file does not cost the entry its place in the list.
    EXPECT_EQ(form.Recent()[0], "/nowhere/a.klt");
}

TEST_F(MainWindowTest, OpeningRecentEntryMovesItToTopAndARefusedFileKeepsTheModel) {
    const QString a = dir.filePath("a.klt"), b = dir.filePath("b.klt"), c = dir.filePath("c.klt");
    for (const QString& p : {a, b, c})
        ASSERT_TRUE(test::WriteModel(p));
    form.SetModelPath(a);
    form.SetRecent({a, b, c, ""});
    // Entry 3 is c, so {a, b, c} becomes {c, a, b}: the opened file goes first and the others keep
    // their order.
    form.RecentClick(3);
    EXPECT_EQ(editor.reads, 1);
    EXPECT_EQ(store.Header.N, 1);
    EXPECT_EQ(form.ModelPath(), c);
    EXPECT_EQ(form.windowTitle(), c);
    EXPECT_EQ(form.Recent(), (RecentEntries{c, a, b, ""}));
    // Opening the model also leaves a backup beside it.
    EXPECT_TRUE(QFile::exists(dir.filePath("c.bak")));

    // A damaged file: refused with a message naming it; c stays the model.
    {
        // The inner block closes the file, so the damaged contents are on disk before the form
        // reads them.
        QFile f(b);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("not a model");
    }
    // After the reordering, entry 3 is b, the file just damaged.
    form.RecentClick(3);
    EXPECT_EQ(editor.reads, 1);
    EXPECT_EQ(form.ModelPath(), c);
    EXPECT_EQ(store.Header.N, 1);
    EXPECT_EQ(form.Recent(), (RecentEntries{c, a, b, ""}));
    ASSERT_FALSE(messages.texts.isEmpty());
    EXPECT_TRUE(messages.texts.last().contains("b.klt"));
}

TEST_F(MainWindowTest, UnsavedModelIsNeverDroppedWithoutAsking) {
    const QString current = dir.filePath("current.klt");
    ASSERT_TRUE(test::WriteModel(current));
    form.SetModelPath(current);
    editor.saveDown = true;

    messages.answer = mrCancel; // Cancel stops the command
    form.SpeedButton2Click();
    EXPECT_EQ(editor.reads, 0);
    form.NowyModelOgolny();
    EXPECT_EQ(form.ModelPath(), current);

    messages.answer = mrYes; // Yes saves first; a save that did not happen stops
    editor.saveResult = false;
    form.SpeedButton2Click();
    EXPECT_EQ(editor.saves, 1);
    EXPECT_EQ(editor.reads, 0);
    editor.saveResult = true;
    // The failed save left the button down, so the question comes again and a second save is
    // tried.
    form.SpeedButton2Click();
    EXPECT_EQ(editor.saves, 2);
    EXPECT_EQ(editor.reads, 1);

    // The save that succeeded lifted the button; it is put down again so that there is something
    // to ask about.
    editor.saveDown = true;
    messages.answer = mrNo; // No drops the changes
    form.NowyModelOgolny();
    EXPECT_EQ(form.ModelPath(), "Noname1.klt");
    // Two questions answered Cancel, two answered Yes and one answered No.
    EXPECT_EQ(messages.texts.size(), 5);
    EXPECT_EQ(messages.texts[0], QString::fromUtf8("Dane nie zapisane. Czy zapisać?"));
}

TEST_F(MainWindowTest, NewModelSetsDefaultsAndLeavesTheStartupTimerOff) {
    // Values unlike the defaults go in first, so that the checks below show a reset and not an
    // untouched store.
    store.Settings.SetMergePrecision(0.5f);
    store.AddObject(KindPoint);
    form.NowyModelOgolny();
    EXPECT_FALSE(form.Timer2->isActive());
    EXPECT_EQ(store.Header.N, 0);
    EXPECT_EQ(store.Settings.ModelLoaded, 1);
    EXPECT_FLOAT_EQ(store.Settings.MergePrecision, 0.001f);
    EXPECT_FLOAT_EQ(store.Header.ExtentMax.X, 3.0f);
    EXPECT_EQ(store.Header.Scale, store.Header.FittedScale);
    EXPECT_EQ(form.windowTitle(), "Noname1.klt");
    EXPECT_TRUE(form.SpeedButton2->isVisibleTo(&form));
    EXPECT_EQ(editor.shown, 1);
}

TEST_F(MainWindowTest, ModeChangeReachesTheModelWindow) {
    store.Language = 1;
    form.UstawTryb(DodajPP);
    EXPECT_EQ(editor.status, " Points... (Click,Middle,Alt)");
    EXPECT_EQ(editor.lastModes.Pressed, ModeButton::None);
    form.UstawTryb(Select);
    EXPECT_TRUE(editor.lastModes.ObjectTypeEnabled);
}

TEST_F(MainWindowTest, ExitDoesNothingWhileTheStatusFileIsRead) {
    struct BusyAnalysis : QuietAnalysis {
        bool WatchBusy() const override { return true; }
    } busy;
    // The busy service is local and the form outlives it, so the links are copied here and put
    // back at the end.
    const Neighbours before = links;
    links.Install(busy);
    // The form has to be shown first, or its staying visible would prove nothing.
    form.show();
    form.Exit1Click();
    EXPECT_TRUE(form.isVisible());
    links = before;
    form.hide();
}

TEST_F(MainWindowTest, HintWindowFollowsTheHintsSwitchAndClosingOtherWindowsHidesIt) {
    struct Editor : FakeEditor {
        bool on = false;
        bool HintsOn() const override { return on; }
    } editorWithHints;
    links.Install(editorWithHints);
    TFiszka hints(store);
    form.Fiszka = &hints;
    form.UstawFiszka("a");
    EXPECT_FALSE(hints.isVisible()); // hints off: the window stays as it was
    editorWithHints.on = true;
    form.UstawFiszka("a", "", "c");
    ASSERT_TRUE(hints.isVisible());
    EXPECT_EQ(hints.windowTitle(), QString::fromUtf8("Podpowiedzi    (możesz wyłączyć poleceniem POMOC)"));
    EXPECT_EQ(hints.pos(), QPoint(10, 40));
    EXPECT_TRUE(hints.Lines[0]->isVisible());
    EXPECT_FALSE(hints.Lines[1]->isVisible());
    EXPECT_EQ(hints.Lines[2]->text(), "c");
    EXPECT_FALSE(hints.Lines[3]->isVisible());
    // A later fill hides the lines it does not give.
    form.UstawFiszka("b");
    EXPECT_FALSE(hints.Lines[2]->isVisible());

    QStringList closed;
    // Registered units first, yet called description first: the closing order does not follow the
    // order of registration.
    form.SetWindowCloser(TForm1::OtherWindow::Jednostki, [&] { closed << "units"; });
    form.SetWindowCloser(TForm1::OtherWindow::Opis, [&] { closed << "description"; });
    form.ZamknijInneOkna();
    EXPECT_EQ(closed, (QStringList{"description", "units"}));
    EXPECT_FALSE(hints.isVisible());
    // The hint window is local and dies before the form, so the form must not keep its address.
    form.Fiszka = nullptr;
    links.Install(editor);
}

TEST_F(MainWindowTest, BatchImportIsTheItemPlikWsadowyUnderImport) {
    ASSERT_NE(form.Import1, nullptr);
    ASSERT_NE(form.PlikWsadowy, nullptr);
    EXPECT_TRUE(form.Import1->actions().contains(form.PlikWsadowy));
    // A submenu appears among its parent's actions as its menuAction(), not as the menu itself.
    EXPECT_TRUE(form.File1->actions().contains(form.Import1->menuAction()));
    const std::pair<uint8_t, const char*> cases[] = {{0, "Plik wsadowy"}, {1, "Batch file"}};
    for (const auto& [language, caption] : cases) {
        store.Language = language;
        // The language is set straight in the store here, so the captions are renewed by this
        // call.
        form.ApplyCaptions();
        EXPECT_EQ(form.Import1->title(), "&Import...");
        EXPECT_EQ(form.PlikWsadowy->text(), caption);
    }
}
