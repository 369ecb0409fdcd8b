// Files the program writes, as a user meets them: "Oblicz" in a model folder
// where someone planted links under the names a run writes, and "Zapisz"
// under a file-size limit (ulimit -f).

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>

#include "analysis/module_run.h"
#include "app_fixture.h"
#include "core/model_file.h"
#include "core/ui/main_window.h"
#include "editor/ui/model_window.h"
#include "editor/ui/ribbon_bar.h"
#include "windows_run_fixture.h"

using namespace kelta;
using namespace kelta::test;

namespace {

// The writer's temporaries left in a folder.
QStringList Temporaries(const QString& folder) {
    return QDir(folder).entryList({".kelta-*"}, QDir::Files | QDir::Hidden);
}

} // namespace

// "Gen. MES" and "Oblicz" with links planted at the module's input and at
// the run's parameter file, naming a file of the user's elsewhere: the input
// was written through the link (QSaveFile follows it), and the user's file
// then held the module's input. The links are replaced, the user's file
// stays as it was, and the run computes and shows its results.
TEST(WrittenFilesWindow, ObliczOverLinksPlantedAtTheRunsNamesLeavesTheFilesTheyName) {
    ASSERT_TRUE(Program::ModuleBuilt())
        << "the computation module is not built: the tests that run it depend on it";
    Program p("Wspornik");
    TipLoadedCantilever(p);
    QTemporaryDir elsewhere;
    const QString victim = QDir(elsewhere.path()).filePath("precious.txt");
    {
        QFile f(victim);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("the user's own file\n");
    }
    const QString input = QDir(p.dir.path()).filePath("Wspornik.ZIV"), parameters = ParameterFilePath();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(parameters).absolutePath()));
    for (const QString& name : {input, parameters}) {
        QFile::remove(name);
        ASSERT_TRUE(QFile::link(victim, name)) << name.toStdString();
    }
    QTest::mouseClick(p.windows.Form2->ModelCommands().Mesh, Qt::LeftButton); // "Gen. MES"
    ASSERT_EQ(p.store.MeshErrorFlag, 0);
    p.ComputeLinear(); // "Oblicz"
    ASSERT_TRUE(p.AwaitResults());
    EXPECT_EQ(FileBytes(victim), "the user's own file\n");
    EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"precious.txt"}));
    // The parameter file is the run's own and gone with the run.
    for (const QString& name : {input, parameters})
        EXPECT_FALSE(QFileInfo(name).isSymLink()) << name.toStdString();
    EXPECT_TRUE(FileBytes(input).startsWith("    1\r\n"));
    EXPECT_EQ(Temporaries(p.dir.path()), QStringList());
}

// "Zapisz" of a model larger than the file-size limit: SIGXFSZ ended the
// program, the edit was lost and the save's temporary left beside the
// model. The save now fails with a message naming the file and the limit,
// leaves the old file whole and no temporary, and the program goes on with
// the edit: a second "Zapisz" once the limit is raised writes it. Run in a
// child started by fork and exec, since it sets the limit of its process.
TEST(WrittenFilesWindow, ASaveUnderAFileSizeLimitIsReportedAndTheModelStays) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto child = [] {
        App();
        QTemporaryDir dir;
        const QString path = dir.filePath("rama.klt");
        if (!WriteModel(path)) std::exit(2);
        ModelStore store;
        ApplicationWindows windows{store, {}};
        windows.Form1->Timer2->stop();
        FakeMessages messages;
        windows.Links.Install(messages);
        windows.Form1->AskModelFile = [path] { return path; };
        windows.Form1->Open1Click();
        TForm2& f2 = *windows.Form2;
        f2.show();
        if (store.ModelFileName != path || !QTest::qWaitForWindowExposed(&f2)) std::exit(3);
        QTabBar* tabs = f2.Frame().Bar->Tabs();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center()); // the page "Model"
        const QByteArray before = FileBytes(path);
        store.Obj(1).Point = {7, 8, 9}; // the edit, not saved yet
        f2.SetSaveButtonDown(true);
        QWidget* save = f2.ModelCommands().Save;
        if (!WaitFor([save] { return save->isVisible(); })) std::exit(4);

        rlimit normal{};
        getrlimit(RLIMIT_FSIZE, &normal);
        rlimit limited = normal;
        limited.rlim_cur = rlim_t(before.size() / 2);
        setrlimit(RLIMIT_FSIZE, &limited);
        QTest::mouseClick(save, Qt::LeftButton); // "Zapisz model"
        setrlimit(RLIMIT_FSIZE, &normal);
        const QString told = messages.texts.isEmpty() ? QString() : messages.texts.last();
        const bool named = told.contains(path) && told.contains(QStringLiteral("ulimit -f"));
        const bool kept = store.Obj(1).Point == TPoint3D(7, 8, 9) && f2.ModelCommands().Save->isChecked();
        const bool whole = FileBytes(path) == before;
        const qsizetype left = Temporaries(dir.path()).size();

        QTest::mouseClick(save, Qt::LeftButton); // again, the limit raised
        ModelFileContents saved;
        const bool again = !ParseModelFile(FileBytes(path), saved) && saved.Objects.size() == 1 &&
                           saved.Objects[0]->Point.X == 7.0f && !f2.ModelCommands().Save->isChecked();
        std::fprintf(stderr, "outcome: told %d, kept %d, whole %d, left %d, saved again %d\n%s\n", int(named),
                     int(kept), int(whole), int(left), int(again), told.toUtf8().constData());
        std::fflush(stderr);
        std::exit(0);
    };
    EXPECT_EXIT(child(), testing::ExitedWithCode(0),
                "outcome: told 1, kept 1, whole 1, left 0, saved again 1");
}
