// The roads that read, import and save a model, as the running program wires
// them: what each leaves in the captions, the save name, the recent list, the
// working folder and the picture.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <fcntl.h>
#include <functional>
#include <unistd.h>
#include <utility>

#include "analysis/ui/analysis_bridge.h"
#include "analysis/ui/monitor_window.h"
#include "analysis/wyn_builder.h"
#include "app_fixture.h"
#include "core/batch_import.h"
#include "core/model_builder.h"
#include "core/model_file.h"
#include "core/model_store.h"
#include "core/quiet_services.h"
#include "core/ui/file_dialogs.h"
#include "core/ui/main_window.h"
#include "core/ui/text_editor_window.h"
#include "editor/ui/model_window.h"
#include "editor/ui/ribbon_bar.h"
#include "register/ui/units_window.h"
#include "support/cut_when_mapped.h"
#include "view/ui/drawing_area.h"
#include "view/ui/model_view.h"

using namespace kelta;

namespace {

QByteArray ReadBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A model of one line from a to b, in the given language.
bool WriteLineModel(const QString& path, TPoint3D a, TPoint3D b, uint8_t language = 0) {
    ModelStore s;
    s.Language = language;
    for (TPoint3D p : {a, b}) {
        const int n = s.AddObject(KindPoint);
        s.Obj(n).Point = p;
        s.Obj(n).Groups = SetofByte{0};
    }
    const int n = s.AddObject(KindLine);
    ModelObject& o = s.Obj(n);
    o.Ref(1, 1) = 1;
    o.Ref(1, 2) = 2;
    o.Len(1) = 2;
    o.Ref(2, 1) = n;
    o.Len(2) = 1;
    o.Groups = SetofByte{0};
    o.Point = (a + b) * 0.5;
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(SerializeModel(s)) > 0;
}

struct ModelRoads : ::testing::Test {
    bool appReady = (test::App(), true);
    QTemporaryDir dir;
    ModelStore store;
    ApplicationWindows windows{store, {}};
    test::FakeMessages messages;
    TForm1& f1 = *windows.Form1;
    TForm2& f2 = *windows.Form2;
    const std::function<QString()> realOpenDialog = f1.AskModelFile; // before a test replaces it

    ModelRoads() {
        f1.Timer2->stop();
        windows.Links.Install(messages);
    }
    ~ModelRoads() override {
        windows.Opis->hide();
        windows.Help1->hide();
        f2.hide();
        f1.hide();
    }
    bool OpenThroughDialog(const QString& path) {
        f1.AskModelFile = [path] { return path; };
        f1.Open1Click();
        return store.ModelFileName == path;
    }
    int MessageTen() const {
        return int(messages.texts.count(QString::fromUtf8("Dane nie zapisane. Czy zapisać?")));
    }
};

} // namespace

// An imported model has no file: its caption is "Noname1.klt", it is unsaved,
// and Save asks for a name instead of writing over the model open before.
TEST_F(ModelRoads, BatchImportNamesTheModelNoname1AndTheFirstSaveAsksForAName) {
    ASSERT_TRUE(QFile::exists(ConverterPath(KELTA_BINARY_DIR)))
        << "converter not built: the tests that run it depend on it";
    store.ProgramFolder = QStringLiteral(KELTA_BINARY_DIR);
    const QString old = dir.filePath("old.klt");
    ASSERT_TRUE(WriteLineModel(old, {0, 0, 0}, {1, 0, 0}));
    ASSERT_TRUE(OpenThroughDialog(old));
    const QByteArray before = ReadBytes(old);
    EXPECT_EQ(f2.SaveName(), old);

    // A cancelled dialog says so and changes nothing.
    f1.AskBatchFile = [] { return QString(); };
    f1.PlikWsadowy->trigger();
    EXPECT_EQ(messages.texts.value(0), "Podaj zbiór danych");
    EXPECT_EQ(f1.ModelPath(), old);

    const QString batch = dir.filePath("frame.dan");
    ASSERT_TRUE(QFile::copy(QStringLiteral(KELTA_SOURCE_DIR "/data/frame.dan"), batch));
    f1.AskBatchFile = [batch] { return batch; };
    f1.PlikWsadowy->trigger();
    EXPECT_EQ(f1.windowTitle(), "Noname1.klt");
    EXPECT_EQ(f2.windowTitle(), "Noname1.klt");
    EXPECT_EQ(f1.ModelPath(), "Noname1.klt");
    EXPECT_TRUE(f2.SaveName().isEmpty());
    EXPECT_TRUE(f2.ModelCommands().Save->isChecked()); // "Zapisz model": unsaved
    EXPECT_TRUE(f2.Frame().QuickSave->isVisible());
    EXPECT_GT(store.Header.N, 2);

    int asked = 0;
    f2.AskSaveName = [&] { return ++asked, QString(); }; // the user cancels
    EXPECT_FALSE(f2.SaveModel());
    EXPECT_EQ(asked, 1);
    // Closing with Yes to message 10 takes the same road.
    messages.answer = mrYes;
    EXPECT_FALSE(f1.AskSaveChanges());
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(ReadBytes(old), before);
}

// The folder of a model read is the working folder, and the file dialogs
// start there with a title in the current language.
TEST_F(ModelRoads, OpeningSetsTheWorkingFolderWhereTheDialogsStart) {
    QDir(dir.path()).mkdir("sub");
    const QString a = dir.filePath("a.klt"), b = dir.filePath("sub/b.klt");
    ASSERT_TRUE(test::WriteModel(a));
    ASSERT_TRUE(test::WriteModel(b));
    // Every road keeps the folder in one form, with a trailing separator.
    ASSERT_TRUE(OpenThroughDialog(a));
    EXPECT_EQ(store.WorkingFolder, dir.path() + '/');
    f1.SetRecent({b, a, "", ""});
    f1.RecentClick(1);
    EXPECT_EQ(store.WorkingFolder, dir.filePath("sub/"));

    // The real dialogs: the open dialog of a model, the batch file's and the
    // save dialog start in the working folder.
    QString seenFolder, seenTitle;
    int tries = 0;
    // Looks at the file dialog once it is up; types name and accepts, or
    // cancels when name is empty. A dialog that stays up is cancelled, so a
    // failing check cannot hang the test.
    std::function<void(const QString&)> look = [&](const QString& name) {
        QTimer::singleShot(20, [&, name] {
            QFileDialog* d = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* fd = qobject_cast<QFileDialog*>(w); fd && fd->isVisible()) d = fd;
            if (!d && ++tries < 100) return look(name); // not up yet
            if (!d) return;
            seenFolder = d->directory().absolutePath();
            seenTitle = d->windowTitle();
            if (!name.isEmpty()) {
                // Typed into the name field, as the user would.
                if (auto* edit = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                    edit->setText(name);
                QMetaObject::invokeMethod(d, "accept");
            }
            QTimer::singleShot(name.isEmpty() ? 0 : 1000, d, [d] {
                if (d->isVisible()) d->reject();
            });
        });
    };
    look("");
    EXPECT_TRUE(realOpenDialog().isEmpty());
    EXPECT_EQ(seenFolder, dir.filePath("sub"));
    EXPECT_EQ(seenTitle, QString::fromUtf8("Otwórz model"));
    seenFolder.clear();
    look("");
    f1.AskBatchFile();
    EXPECT_EQ(seenFolder, dir.filePath("sub"));
    EXPECT_EQ(seenTitle, QString::fromUtf8("Wczytaj zbiór danych"));
    // A name typed without an extension comes back with ".klt".
    store.Language = 1;
    look(QStringLiteral("frame"));
    EXPECT_EQ(f2.AskSaveName(), dir.filePath("sub/frame.klt"));
    EXPECT_EQ(seenTitle, "Save model as");
}

// Text typed into an open description or help editor is unsaved work: the
// question comes before another model replaces it.
TEST_F(ModelRoads, UnsavedEditorTextIsAskedAboutBeforeAnotherModelIsOpened) {
    const QString a = dir.filePath("a.klt"), b = dir.filePath("b.klt");
    ASSERT_TRUE(test::WriteModel(a));
    ASSERT_TRUE(test::WriteModel(b));
    ASSERT_TRUE(OpenThroughDialog(a));
    EXPECT_FALSE(f2.ModelCommands().Save->isChecked());

    windows.Opis->show();
    windows.Opis->RichEdit1->textCursor().insertText("Rama portalowa");
    f1.SetRecent({b, a, "", ""});
    messages.answer = mrCancel;
    f1.RecentClick(1);
    EXPECT_EQ(MessageTen(), 1);
    EXPECT_EQ(f1.ModelPath(), a); // cancelled: nothing read
    EXPECT_TRUE(f2.ModelCommands().Save->isChecked());
    EXPECT_EQ(store.Description, "Rama portalowa");

    // Yes saves the description with the model before b is read.
    messages.answer = mrYes;
    f1.RecentClick(1);
    EXPECT_EQ(MessageTen(), 2);
    EXPECT_EQ(f1.ModelPath(), b);
    ModelFileContents saved;
    ASSERT_FALSE(ParseModelFile(ReadBytes(a), saved));
    EXPECT_EQ(saved.Description, "Rama portalowa");

    // The help editor's text: Yes saves it to its own file.
    windows.Help1->show();
    windows.Help1->RichEdit1->textCursor().insertText("uwagi");
    const QString notes = dir.filePath("notes.txt");
    windows.Help1->AskSaveName = [notes] { return notes; };
    f1.SetRecent({a, b, "", ""});
    f1.RecentClick(1);
    EXPECT_EQ(MessageTen(), 3);
    EXPECT_TRUE(ReadBytes(notes).contains("uwagi"));
    EXPECT_EQ(f1.ModelPath(), a);
}

// "Opis projektu" opens the description editor with the model's text; a
// second press hides it, and a changed text then marks the model unsaved.
TEST_F(ModelRoads, DescriptionButtonShowsAndHidesTheDescriptionEditor) {
    const QString a = dir.filePath("a.klt");
    ASSERT_TRUE(test::WriteModel(a));
    ASSERT_TRUE(OpenThroughDialog(a));
    ASSERT_NE(f2.ModelCommands().Description, nullptr);
    EXPECT_EQ(f2.ModelCommands().Description->text(), "Opis &projektu");
    EXPECT_FALSE(windows.Opis->isVisible());
    f2.ModelCommands().Description->click();
    EXPECT_TRUE(windows.Opis->isVisible());
    EXPECT_EQ(windows.Opis->Text(), store.Description);
    f2.ModelCommands().Description->click();
    EXPECT_FALSE(windows.Opis->isVisible());
    EXPECT_FALSE(f2.ModelCommands().Save->isChecked()); // nothing changed
    f2.ModelCommands().Description->click();
    windows.Opis->RichEdit1->textCursor().insertText("Hala stalowa");
    f2.ModelCommands().Description->click();
    EXPECT_FALSE(windows.Opis->isVisible());
    EXPECT_TRUE(f2.ModelCommands().Save->isChecked());
    EXPECT_EQ(store.Description, "Hala stalowa");
}

// A damaged file named on the command line is refused: the caption names no
// file and the recent list stays as it was.
TEST_F(ModelRoads, RefusedCommandLineFileLeavesCaptionAndRecentList) {
    const QString damaged = dir.filePath("damaged.klt");
    {
        QFile f(damaged);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a model");
    }
    const RecentEntries recent{dir.filePath("x.klt"), "", "", ""};
    f1.SetRecent(recent);
    f1.LoadProfile = nullptr;
    f1.Arguments = QStringList{damaged};
    f1.Timer2Timer();
    EXPECT_EQ(f1.windowTitle(), "Kelta Free - v.0.29");
    EXPECT_TRUE(f1.ModelPath().isEmpty());
    EXPECT_EQ(f1.Recent(), recent);
    ASSERT_FALSE(messages.texts.isEmpty());
    EXPECT_TRUE(messages.texts.last().contains("damaged.klt"));

    // A good one is read and becomes recent entry 1.
    const QString good = dir.filePath("good.klt");
    ASSERT_TRUE(test::WriteModel(good));
    f1.Arguments = QStringList{good};
    f1.Timer2Timer();
    EXPECT_EQ(f1.windowTitle(), good);
    EXPECT_EQ(f1.Recent()[0], good);
}

// A model named on a system with the Windows-1250 code page: its name holds
// the byte 0xB3 ("ł"), which is not UTF-8. Qt gives the program such a path
// with U+FFFD in place of the byte (the command line, a desktop's dialog),
// and its own dialog does not list the file at all; the parameter file of
// a run is UTF-8 by its format. The program cannot carry the name and says
// why, naming the file, where it said "does not exist" or nothing; the
// model open stays as it was.
TEST_F(ModelRoads, AModelNamedOutsideUtf8IsToldWhyItCannotBeOpened) {
    const QString open = dir.filePath("a.klt");
    ASSERT_TRUE(WriteLineModel(open, {0, 0, 0}, {2, 0, 0}));
    ASSERT_TRUE(OpenThroughDialog(open));
    const QByteArray raw = QFile::encodeName(dir.path()) + "/most\xB3.klt";
    {
        const QByteArray model = SerializeModel(ModelStore());
        const int fd = ::open(raw.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, model.constData(), size_t(model.size())), model.size());
        ::close(fd);
    }
    // As the command line gives it (Qt decodes the arguments as UTF-8).
    const QString given = QString::fromLocal8Bit(raw);
    ASSERT_TRUE(given.endsWith(QString::fromUtf8("most\uFFFD.klt")));
    const QString cannotCarry =
        QString::fromUtf8(
            "Nie można odczytać pliku \"%1\": jego nazwa (lub nazwa folderu) nie jest zapisana w "
            "UTF-8, np. pochodzi z systemu o stronie kodowej Windows-1250, a program przekazuje "
            "nazwy plików tylko w UTF-8; zmień nazwę, aby go otworzyć. Model nie został zmieniony.")
            .arg(given);
    auto kept = [&] {
        EXPECT_EQ(store.ModelFileName, open);
        EXPECT_EQ(f1.ModelPath(), open);
        EXPECT_EQ(store.Header.N, 3);
        EXPECT_EQ(f1.Recent()[0], open);
    };
    f1.LoadProfile = nullptr;
    f1.Arguments = QStringList{given};
    f1.Timer2Timer();
    ASSERT_FALSE(messages.texts.isEmpty());
    EXPECT_EQ(messages.texts.last(), cannotCarry);
    kept();

    // A desktop's dialog that lists the file gives the same path.
    f1.AskModelFile = [given] { return given; };
    messages.texts.clear();
    f1.Open1Click();
    EXPECT_EQ(messages.texts, QStringList{cannotCarry});
    kept();

    // The program's own dialog leaves the file out; a user who found no
    // model there and gave up is told why, the file named as Windows-1250
    // reads it.
    f1.AskModelFile = realOpenDialog;
    // The names the dialog lists, once it lists a.klt (its folder is read
    // in the background); it is then cancelled.
    QStringList listed;
    int looks = 0;
    std::function<void()> look = [&] {
        QFileDialog* d = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* fd = qobject_cast<QFileDialog*>(w); fd && fd->isVisible()) d = fd;
        listed.clear();
        if (d)
            if (auto* list = d->findChild<QAbstractItemView*>(QStringLiteral("listView")))
                for (int r = 0; r < list->model()->rowCount(list->rootIndex()); ++r)
                    listed << list->model()->index(r, 0, list->rootIndex()).data().toString();
        if ((!d || !listed.contains("a.klt")) && ++looks < 100) {
            QTimer::singleShot(50, look);
            return;
        }
        if (d) d->reject();
    };
    QTimer::singleShot(50, look);
    messages.texts.clear();
    f1.Open1Click();
    EXPECT_TRUE(listed.contains("a.klt")) << listed.join('|').toStdString();
    EXPECT_FALSE(listed.join('|').contains("most")) << listed.join('|').toStdString();
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_EQ(
        messages.texts[0],
        QString::fromUtf8("Folder \"%1\" zawiera pliki, których nazwy nie są zapisane w UTF-8, lecz np. w "
                          "stronie kodowej Windows-1250, w której czytają się: \"mostł.klt\". Program "
                          "przekazuje nazwy plików tylko w UTF-8, więc nie może ich pokazać ani otworzyć: "
                          "zmień ich nazwy.")
            .arg(dir.path()));
    kept();
    ::unlink(raw.constData()); // Qt cannot remove what it cannot name
}

// "Wyniki > Grafika" and the results named there: the text results cut to a
// tenth while they are converted (cut here from a second thread once the
// conversion has mapped them). A 77 MB file cut so ended the program by
// SIGBUS; now the user is told the file was cut short and is damaged, the
// model window shows the model again, no results file is left, and the
// program goes on: another model opens.
TEST_F(ModelRoads, ResultsCutWhileTheyAreLoadedAreRefusedAndTheProgramGoesOn) {
    const QString model = dir.filePath("rama.klt"), wyn = dir.filePath("rama.WYN");
    ASSERT_TRUE(WriteLineModel(model, {0, 0, 0}, {2, 0, 0}));
    ASSERT_TRUE(OpenThroughDialog(model));
    const QByteArray text = test::BarChain(6000, 3).Text(); // some megabytes
    {
        QFile f(wyn);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    auto* named = f1.findChild<QAction*>(QStringLiteral("zbior2"));
    ASSERT_TRUE(named);
    named->setText(wyn);
    test::CutWhenMapped cutter(wyn, text.size() / 10);
    messages.texts.clear();
    named->trigger();
    ASSERT_TRUE(cutter.Finish()) << "the results were converted before they were cut: make them larger";
    EXPECT_TRUE(messages.texts.contains(QString::fromUtf8("Nie można odczytać pliku \"%1\": plik został "
                                                          "skrócony w trakcie odczytu i jest uszkodzony.")
                                            .arg(wyn)))
        << messages.texts.join('\n').toStdString();
    EXPECT_EQ(store.ResultsLoaded, 0);
    EXPECT_EQ(store.ModelFileName, model);
    EXPECT_EQ(store.Header.N, 3);
    EXPECT_TRUE(f2.isVisible());
    QStringList files = QDir(dir.path()).entryList({"rama.*", ".*rama*"}, QDir::Files | QDir::Hidden);
    files.sort();
    EXPECT_EQ(files, (QStringList{"rama.WYN", "rama.bak", "rama.klt"}));

    const QString other = dir.filePath("inny.klt");
    ASSERT_TRUE(WriteLineModel(other, {0, 0, 0}, {0, 3, 0}));
    EXPECT_TRUE(OpenThroughDialog(other));
    EXPECT_EQ(store.Header.N, 3);
}

// The monitor's log is one line an entry, whatever name a line carries: a
// results file planted as "x\nAnaliza OK.WYN" and refused, or an entry name
// with a terminal's escape, shows what it held and adds no line of its own,
// in the window and in the log saved from it.
TEST_F(ModelRoads, ANameKeepsToItsLineOfTheMonitor) {
    const QString wyn = dir.filePath("x\nAnaliza OK.WYN");
    {
        QFile f(wyn);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("1 damaged");
    }
    auto* named = f1.findChild<QAction*>(QStringLiteral("zbior2"));
    ASSERT_TRUE(named);
    named->setText(wyn);
    messages.answer = mrYes; // go on without the model beside it
    named->trigger();
    windows.Analysis->MonitorAppend(QString::fromUtf8("Przegub H\x1b[2J (1): brak grupy"));
    windows.Info1->Flush();
    const QStringList lines = windows.Info1->Text().split('\n');
    const QString shown = dir.filePath(QString::fromUtf8("x␊Analiza OK.WYN"));
    EXPECT_EQ(lines.filter(QStringLiteral("Analiza OK")).size(), 1) << lines.join('|').toStdString();
    EXPECT_TRUE(lines.filter(QStringLiteral("Analiza OK")).value(0).startsWith(shown))
        << lines.join('|').toStdString();
    EXPECT_EQ(lines.last(), QString::fromUtf8("Przegub H␛[2J (1): brak grupy"));
}

// Open, the recent entries and New model re-apply the language through the
// language command: other windows close and the category list follows the
// language, also the language a file brings.
TEST_F(ModelRoads, ModelCommandsReapplyTheLanguageThroughTheLanguageCommand) {
    const QString english = dir.filePath("english.klt");
    ASSERT_TRUE(test::WriteModel(english, 1));
    windows.Jednostki->show();
    ASSERT_TRUE(OpenThroughDialog(english));
    EXPECT_FALSE(windows.Jednostki->isVisible());
    EXPECT_EQ(store.Language, 1);
    EXPECT_EQ(f2.SchemeBar().Categories->itemText(1), "Permanent");

    f1.SwitchLanguage(0);
    EXPECT_EQ(f2.SchemeBar().Categories->itemText(1), QString::fromUtf8("Stałe"));
    windows.Opis->show();
    f1.SetRecent({english, "", "", ""});
    f1.RecentClick(1);
    EXPECT_FALSE(windows.Opis->isVisible());
    EXPECT_EQ(f2.SchemeBar().Categories->itemText(1), "Permanent");
}

// Every road that reads a model ends with the repaint gate down and the new
// model drawn; a view command then redraws it.
TEST_F(ModelRoads, EveryOpenRoadDrawsTheNewModelAndTheViewStaysLive) {
    const QString a = dir.filePath("a.klt"), b = dir.filePath("b.klt"), c = dir.filePath("c.klt");
    ASSERT_TRUE(WriteLineModel(a, {0, 0, 0}, {4, 0, 0}));
    ASSERT_TRUE(WriteLineModel(b, {0, 0, 0}, {0, 4, 0}));
    ASSERT_TRUE(WriteLineModel(c, {0, 0, 0}, {3, 3, 0}));
    f1.SetModelPath(a);
    ASSERT_TRUE(f1.SpeedButton2Click()); // "Geometria" shows the first model
    ASSERT_TRUE(test::WaitFor([&] { return f2.isVisible(); }));
    const QRgb line = store.Appearance.Colours[ColourSlot::Lines];
    const QRgb background = store.Appearance.Colours[ColourSlot::Background];
    auto pixel = [&](TPoint3D p) {
        QPoint px;
        EXPECT_TRUE(windows.View->View.XYZ(p, px));
        return windows.View->ScreenPicture().pixel(px);
    };
    ASSERT_EQ(pixel({2, 0, 0}), line);

    struct Road {
        const char* name;
        QString path;
        TPoint3D on;
        std::function<void()> open;
    };
    const Road roads[] = {
        {"open dialog", b, {0, 2, 0}, [&] { OpenThroughDialog(b); }},
        {"recent entry",
         c,
         {1.5f, 1.5f, 0},
         [&] {
             f1.SetRecent({c, a, b, ""});
             f1.RecentClick(1);
         }},
        {"model window's recent item",
         a,
         {2, 0, 0},
         [&] {
             f1.SetRecent({c, a, b, ""});
             f2.Frame().RecentItems[1]->trigger();
         }},
    };
    for (const Road& r : roads) {
        r.open();
        EXPECT_EQ(f1.ModelPath(), r.path) << r.name;
        EXPECT_EQ(f2.Gate.Tag, 0) << r.name;
        EXPECT_EQ(pixel(r.on), line) << r.name;
        const QImage before = windows.View->ScreenPicture();
        f2.RibbonControl<QToolButton>(Ribbon::SpeedButton55)->click(); // turn about Z
        EXPECT_NE(windows.View->ScreenPicture(), before) << r.name;
    }
    // A refused file leaves the gate down too, and the model open drawn.
    {
        QFile f(b);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("damaged");
    }
    OpenThroughDialog(b);
    EXPECT_EQ(f2.Gate.Tag, 0);
    f2.RibbonControl<QToolButton>(Ribbon::SpeedButton53)->click(); // zoom in
    EXPECT_EQ(pixel({2, 0, 0}), line);
    EXPECT_EQ(pixel({0, 2, 0}), background);
}

// A failed "Zapisz jako..." keeps the model's name everywhere; a name typed
// without an extension is saved with ".klt".
TEST_F(ModelRoads, SaveAsRenamesOnlyAfterTheFileIsWrittenAndAddsTheExtension) {
    const QString a = dir.filePath("a.klt");
    ASSERT_TRUE(test::WriteModel(a));
    ASSERT_TRUE(OpenThroughDialog(a));
    const RecentEntries recent = f1.Recent();

    f2.AskSaveName = [this] { return dir.filePath("missing/x.klt"); };
    EXPECT_FALSE(f2.SaveModelAs());
    EXPECT_EQ(f1.ModelPath(), a);
    EXPECT_EQ(f1.windowTitle(), a);
    EXPECT_EQ(f2.windowTitle(), a);
    EXPECT_EQ(f2.SaveName(), a);
    EXPECT_EQ(f1.Recent(), recent);
    ASSERT_FALSE(messages.texts.isEmpty());
    EXPECT_TRUE(messages.texts.last().contains("missing/x.klt"));

    f2.AskSaveName = [this] { return dir.filePath("frame"); };
    EXPECT_TRUE(f2.SaveModelAs());
    const QString saved = dir.filePath("frame.klt");
    EXPECT_TRUE(QFile::exists(saved));
    EXPECT_FALSE(QFile::exists(dir.filePath("frame")));
    EXPECT_EQ(f1.ModelPath(), saved);
    EXPECT_EQ(f2.SaveName(), saved);
    EXPECT_EQ(f1.Recent()[0], saved);
}

TEST(FileDialogs, FilterExtensionIsAddedOnlyToANameWithoutOne) {
    const struct {
        const char *name, *filter, *result;
    } cases[] = {
        {"/m/frame", "*.klt (*.klt)", "/m/frame.klt"},
        {"/m/frame", "*.klt", "/m/frame.klt"},
        {"/m/frame.klt", "*.klt (*.klt)", "/m/frame.klt"},
        {"/m/frame.bak", "*.klt (*.klt)", "/m/frame.bak"},
        {"/m/pic", "Obraz (*.bmp *.png *.jpg)", "/m/pic.bmp"},
        {"/m/notes", "All Files (*.*) (*)", "/m/notes"},
        {"/m/notes", "*.* (*)", "/m/notes"},
        {"/m.d/frame", "*.klt (*.klt)", "/m.d/frame.klt"},
        {"", "*.klt", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AddFilterExtension(c.name, c.filter), c.result) << c.name << " " << c.filter;
}

namespace {

// Opens the ribbon's application menu with a real click and clicks item
// action of submenu "Model" in it.
void ClickModelMenuItem(TForm2& f2, RibbonName action) {
    QToolButton* button = f2.Frame().Bar->ApplicationButton();
    QMenu* menu = f2.Frame().Bar->ApplicationMenu();
    QMenu* model = f2.RibbonControl<QMenu>(Ribbon::MenuModel);
    QAction* item = f2.RibbonControl<QAction>(action);
    ASSERT_TRUE(model && item);
    bool clicked = false;
    QTimer::singleShot(0, menu, [&] {
        ASSERT_TRUE(test::WaitFor([menu] { return menu->isVisible(); }));
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(model->menuAction()).center());
        ASSERT_TRUE(test::WaitFor([model] { return model->isVisible(); }));
        QTest::mouseClick(model, Qt::LeftButton, {}, model->actionGeometry(item).center());
        clicked = true;
    });
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(test::WaitFor([&] { return clicked && !menu->isVisible(); }));
}

ModelFileContents ParsedFile(const QString& path) {
    ModelFileContents c;
    EXPECT_FALSE(ParseModelFile(ReadBytes(path), c)) << path.toStdString();
    return c;
}

} // namespace

// ☰ > Model > "Zapisz model" writes the model to its file and "Zapisz
// jako..." to the name the user gives, as the ribbon's buttons do.
TEST_F(ModelRoads, SaveItemsOfTheApplicationMenuWriteTheModel) {
    const QString a = dir.filePath("a.klt");
    ASSERT_TRUE(test::WriteModel(a));
    ASSERT_TRUE(OpenThroughDialog(a));
    f2.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f2));

    // Saved without "Zapisz model" down too: the menu item always saves.
    store.Obj(1).Point = {7, 8, 9};
    ASSERT_FALSE(f2.ModelCommands().Save->isChecked());
    ClickModelMenuItem(f2, Ribbon::Zapisz1);
    ModelFileContents saved = ParsedFile(a);
    ASSERT_EQ(saved.Objects.size(), 1u);
    EXPECT_EQ(saved.Objects[0]->Point.X, 7.0f);

    // The quick-access item and the ribbon's button, shown while unsaved.
    QuickAccessBar* quick = f2.Frame().Bar->QuickAccess();
    const std::pair<const char*, std::function<QWidget*()>> others[] = {
        {"quick-access \"Zapisz\"", [&] { return quick->widgetForAction(f2.Frame().QuickSave); }},
        {"ribbon \"Zapisz model\"", [&] { return static_cast<QWidget*>(f2.ModelCommands().Save); }},
    };
    QTabBar* tabs = f2.Frame().Bar->Tabs();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center()); // the page "Model"
    ASSERT_EQ(f2.Frame().Bar->ActivePage(), "Model");
    float x = 7;
    for (const auto& [what, control] : others) {
        SCOPED_TRACE(what);
        store.Obj(1).Point.X = ++x;
        f2.SetSaveButtonDown(true);
        QWidget* w = control();
        ASSERT_TRUE(w && test::WaitFor([w] { return w->isVisible(); }));
        QTest::mouseClick(w, Qt::LeftButton);
        EXPECT_EQ(ParsedFile(a).Objects[0]->Point.X, x);
        EXPECT_FALSE(f2.ModelCommands().Save->isChecked());
    }

    store.Obj(1).Point = {4, 5, 6};
    f2.ModelCommands().Save->setChecked(true); // unsaved changes
    const QString b = dir.filePath("b.klt");
    f2.AskSaveName = [b] { return b; };
    ClickModelMenuItem(f2, Ribbon::ZapiszJako1);
    saved = ParsedFile(b);
    ASSERT_EQ(saved.Objects.size(), 1u);
    EXPECT_EQ(saved.Objects[0]->Point.X, 4.0f);
    EXPECT_EQ(ParsedFile(a).Objects[0]->Point.X, x); // the first file stays
    EXPECT_FALSE(f2.ModelCommands().Save->isChecked());
    EXPECT_EQ(f2.SaveName(), b);
    EXPECT_EQ(f1.ModelPath(), b);
}

// A damaged model whose cleaning removes objects: the user reads how many of
// which kinds in a message box before the model window shows the model, and
// the file stays as it was.
TEST_F(ModelRoads, DamagedModelSaysWhatTheReadRemovedBeforeItIsShown) {
    const QString a = dir.filePath("a.klt");
    ASSERT_TRUE(test::WriteModel(a));
    ASSERT_TRUE(OpenThroughDialog(a));

    ModelStore model;
    test::ModelBuilder b(model);
    const int p1 = b.Point(0, 0), p2 = b.Point(4, 0), p3 = b.Point(4, 3), p4 = b.Point(0, 3);
    const int l1 = b.Line({p1, p2}), l2 = b.Line({p2, p3}), l3 = b.Line({p3, p4}), l4 = b.Line({p4, p1});
    b.Line({p1, b.Point(-2, -2)});
    b.Surface({p1, p2, p3, p4}, {l1, l2, l3, l4});
    QByteArray bytes = SerializeModel(model);
    // The group byte of point 1 flipped: it belongs to no group.
    bytes[ModelFileHeaderSize + RegisterSize * RegisterRecordSize + 412] = 0;
    const QString damaged = dir.filePath("damaged.klt");
    {
        QFile f(damaged);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
    }

    struct Recording : SilentMessagePresenter {
        std::function<void(const QString&)> shown;
        int32_t ShowMessage(MessageKind kind, const QString&, const QString& text, MessageButtons,
                            int) override {
            EXPECT_EQ(kind, MessageKind::Information);
            shown(text);
            return mrOk;
        }
    } boxes;
    QString text, titleThen;
    boxes.shown = [&](const QString& t) { text = t, titleThen = f2.windowTitle(); };
    windows.Links.Install(boxes);
    ASSERT_TRUE(OpenThroughDialog(damaged));
    windows.Links.Install(messages);

    EXPECT_EQ(text,
              QString("Model odczytany z pliku \"%1\" został poprawiony. Usunięto obiekty: 5 (punkty: 1, "
                      "linie: 3, powierzchnie: 1). Plik pozostaje bez zmian, dopóki model nie zostanie "
                      "zapisany.")
                  .arg(damaged));
    EXPECT_EQ(titleThen, a); // the window still showed the model before
    EXPECT_EQ(f2.windowTitle(), damaged);
    EXPECT_EQ(store.Header.N, 6);
    EXPECT_EQ(ReadBytes(damaged), bytes);
}

namespace {

// The recent item of a menu whose caption ends with the file's name.
QAction* RecentItemNaming(const std::array<QAction*, 4>& items, const QString& file) {
    for (QAction* a : items)
        if (a->isVisible() && a->text().endsWith(QLatin1Char('/') + file)) return a;
    return nullptr;
}

// Opens the ribbon's application menu with a real click and clicks its
// recent item captioned with the file's name; false when no item names it.
bool ClickRecentItemOfModelWindow(TForm2& f2, const QString& file) {
    QToolButton* button = f2.Frame().Bar->ApplicationButton();
    QMenu* menu = f2.Frame().Bar->ApplicationMenu();
    bool found = false, clicked = false;
    QTimer::singleShot(0, menu, [&] {
        if (!test::WaitFor([menu] { return menu->isVisible(); })) return;
        QAction* item = RecentItemNaming(f2.Frame().RecentItems, file);
        found = item != nullptr;
        if (found)
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        else
            menu->close();
        clicked = true;
    });
    QTest::mouseClick(button, Qt::LeftButton);
    return test::WaitFor([&] { return clicked && !menu->isVisible(); }) && found;
}

// "&Plik" of the main window opened with a real click, its recent item
// captioned with the file's name clicked.
bool ClickRecentItemOfMainWindow(TForm1& f1, const QString& file) {
    QMenuBar* bar = f1.menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(f1.File1->menuAction()).center());
    if (!test::WaitFor([&] { return f1.File1->isVisible(); })) return false;
    QAction* item = RecentItemNaming(f1.RecentItems, file);
    if (!item) {
        f1.File1->close();
        return false;
    }
    QTest::mouseClick(f1.File1, Qt::LeftButton, {}, f1.File1->actionGeometry(item).center());
    return true;
}

} // namespace

// After "Zapisz jako..." the recent items of both menus name the files they
// open: an item clicked by its caption opens that file, also when the user
// answers "Nie" to the save question the model window's item asks first
// (the items of the application menu kept their old captions while they
// opened the entries of the main window's updated list).
TEST_F(ModelRoads, RecentItemsOfBothMenusOpenTheFilesTheyNameAfterSaveAs) {
    const QString cb1 = dir.filePath("cb1.klt"), cb2 = dir.filePath("cb2.klt"), cb4 = dir.filePath("cb4.klt");
    ASSERT_TRUE(WriteLineModel(cb1, {0, 0, 0}, {1, 0, 0}));
    ASSERT_TRUE(WriteLineModel(cb2, {0, 0, 0}, {2, 0, 0}));
    ASSERT_TRUE(OpenThroughDialog(cb1));
    ASSERT_TRUE(OpenThroughDialog(cb2));
    f1.show();
    f2.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f2));
    f2.AskSaveName = [cb4] { return cb4; };
    ClickModelMenuItem(f2, Ribbon::ZapiszJako1);
    ASSERT_EQ(f1.ModelPath(), cb4);
    ASSERT_EQ(f1.Recent(), (RecentEntries{cb4, cb2, cb1, QString()}));
    // Both menus caption every item from the list the items act on.
    for (int k = 0; k < 3; ++k) {
        const QString file = QFileInfo(f1.Recent()[size_t(k)]).fileName();
        EXPECT_TRUE(f1.RecentItems[size_t(k)]->text().endsWith(file)) << k;
        EXPECT_TRUE(f2.Frame().RecentItems[size_t(k)]->text().endsWith(file)) << k;
    }
    const QByteArray cb1Bytes = ReadBytes(cb1), cb2Bytes = ReadBytes(cb2);

    struct Road {
        const char* name;
        QString file;
        float tipX; // where the line of the model opened ends
        std::function<bool(const QString&)> click;
    };
    const Road roads[] = {
        {"model window's item", cb1, 1,
         [&](const QString& f) { return ClickRecentItemOfModelWindow(f2, f); }},
        {"main window's item", cb2, 2, [&](const QString& f) { return ClickRecentItemOfMainWindow(f1, f); }},
    };
    for (const Road& r : roads) {
        SCOPED_TRACE(r.name);
        // An edit not saved: the save question comes, "Nie" drops the edit.
        store.Obj(1).Point = {9, 9, 0};
        f2.ModelCommands().Save->setChecked(true);
        messages.texts.clear();
        messages.answer = mrNo;
        ASSERT_TRUE(r.click(QFileInfo(r.file).fileName()));
        ASSERT_TRUE(test::WaitFor([&] { return f1.ModelPath() == r.file && f2.isVisible(); }));
        EXPECT_EQ(MessageTen(), 1) << messages.texts.join('|').toStdString();
        ASSERT_EQ(store.Header.N, 3);
        EXPECT_EQ(store.Obj(2).Point.X, r.tipX);
        EXPECT_EQ(f2.windowTitle(), r.file);
        // Opened first in the list, and both menus say so.
        EXPECT_EQ(f1.Recent()[0], r.file);
        EXPECT_TRUE(f1.RecentItems[0]->text().endsWith(QFileInfo(r.file).fileName()));
        EXPECT_TRUE(f2.Frame().RecentItems[0]->text().endsWith(QFileInfo(r.file).fileName()));
    }
    // Nothing was written over the files opened.
    EXPECT_EQ(ReadBytes(cb1), cb1Bytes);
    EXPECT_EQ(ReadBytes(cb2), cb2Bytes);
}
