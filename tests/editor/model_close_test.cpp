// Closing the model: the save question, the order of the steps, the state
// left behind and the temporary files, with recording hooks for the windows.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/messages.h"
#include "core/model_store.h"
#include "editor/model_close.h"
#include "view/repaint.h"

using namespace kelta;

namespace {

// Holds the store, the gate and a log in which every hook writes its step. As built, it is a model
// view with two objects, no results, the save button up and No as the answer, so a test sets only
// what differs.
struct CloseFixture {
    ModelStore store;
    RepaintGate gate;
    QStringList log;
    bool saveDown = false;
    int32_t answer = mrNo;
    bool saveWorks = true;
    bool moduleRunning = false;
    QString parameterFile;

    // Values that a close must change: two objects, angles other than zero and a gate at 0, so
    // both an untouched and a reset state can be recognised.
    CloseFixture() {
        store.AddObject(KindPoint);
        store.AddObject(KindLine);
        store.Settings.ModelView = 1;
        store.Header.ViewAngles[0] = 30;
        store.Header.ViewAngles[1] = 45;
        gate.Tag = 0;
    }

    // The hooks capture this fixture, so it has to outlive them. Most read its fields when they
    // are called, but the parameter file's name is copied here and must be set before Close.
    CloseModelHooks Hooks() {
        CloseModelHooks h;
        // Makes a hook that does nothing except log its name.
        auto step = [this](const char* name) { return [this, name] { log << QString::fromLatin1(name); }; };
        h.SaveButtonDown = [this] { return saveDown; };
        h.AskSave = [this] {
            log << "ask";
            return answer;
        };
        h.Save = [this] {
            log << "save";
            return saveWorks;
        };
        h.ReleaseSaveButton = step("release save");
        h.HideModelWindows = step("hide windows");
        h.ResetView = step("view");
        h.ClearMesh = step("clear mesh");
        h.ClearPicture = step("clear picture");
        h.LeaveResults = step("leave results");
        h.ReReadModel = [this] {
            // The model is read while the store still holds it.
            log << QStringLiteral("re-read with %1 objects").arg(store.Header.N);
            return true;
        };
        h.ShowModel = step("show model");
        h.ParameterFile = parameterFile;
        h.ModuleRunning = [this] { return moduleRunning; };
        h.ResetResultControls = step("result controls");
        h.DisableUndo = step("undo off");
        h.ReleaseResultsFile = step("release results");
        h.CloseOtherWindows = step("close others");
        // Records the gate and the object count at the moment the last hook runs, which proves in
        // one line that the store was emptied and the gate set before it.
        h.Finish = [this] { log << QStringLiteral("finish gate %1 objects %2").arg(gate.Tag).arg(store.Header.N); };
        return h;
    }

    bool Close() { return CloseModel(store, gate, Hooks()); }
};

// In the model view the save button decides whether the question is asked; in the mesh view the
// modified mark does, and the button is ignored, as the row with the button down and the mark
// clear shows. Cancel or a failed save keeps the model open.
TEST(ModelClose, SaveQuestionDecidesWhetherTheModelCloses) {
    struct Row {
        const char* what;
        bool modelView, saveDown, meshView, mark;
        int32_t answer;
        bool saveWorks;
        bool asked, saved, closed;
    };
    const Row rows[] = {
        {"model view, nothing to save", true, false, false, false, mrYes, true, false, false, true},
        {"model view, Yes", true, true, false, false, mrYes, true, true, true, true},
        {"model view, No", true, true, false, false, mrNo, true, true, false, true},
        {"model view, Cancel", true, true, false, false, mrCancel, true, true, false, false},
        {"model view, Yes but the save fails", true, true, false, false, mrYes, false, true, true, false},
        {"mesh view, mark clear", false, true, true, false, mrYes, true, false, false, true},
        {"mesh view, mark set, Yes", false, false, true, true, mrYes, true, true, true, true},
        {"mesh view, mark set, No", false, false, true, true, mrNo, true, true, false, true},
        {"mesh view, mark set, Cancel", false, false, true, true, mrCancel, true, true, false, false},
        {"mesh view, mark set, save fails", false, false, true, true, mrYes, false, true, true, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // A new fixture for each row, because a close that succeeds empties the store.
        CloseFixture f;
        f.store.Settings.ModelView = r.modelView;
        f.store.Settings.MeshView = r.meshView;
        f.store.Settings.ModelModifiedMark = r.mark;
        f.saveDown = r.saveDown;
        f.answer = r.answer;
        f.saveWorks = r.saveWorks;
        EXPECT_EQ(f.Close(), r.closed);
        EXPECT_EQ(f.log.contains("ask"), r.asked);
        // The list compares whole entries, so "release save" does not count as "save".
        EXPECT_EQ(f.log.contains("save"), r.saved);
        if (!r.closed) {
            // Nothing was touched: the model, the view and the gate are as they were.
            EXPECT_EQ(f.store.Header.N, 2);
            EXPECT_EQ(f.store.Header.ViewAngles[1], 45.f);
            EXPECT_EQ(f.gate.Tag, 0);
            EXPECT_FALSE(f.log.contains("finish gate -1 objects 0"));
        }
    }
}

TEST(ModelClose, LeavesAnEmptyStoreTheInitialViewAndTheGateWaiting) {
    CloseFixture f;
    f.store.Settings.ViewAxis1 = {0, 1, 0};
    f.store.Settings.VisibleGroups = SetofByte{0, 3};
    f.store.Counters.ElementComponent = 5;
    ASSERT_TRUE(f.Close());
    // The complete order. There is no question because the save button is up, and no leaving,
    // reading or showing again because the close starts from the model view without results.
    EXPECT_EQ(f.log, (QStringList{"release save", "hide windows", "view", "clear mesh", "clear picture",
                                  "result controls", "undo off", "release results", "close others",
                                  "finish gate -1 objects 0"}));
    EXPECT_EQ(f.store.Header.N, 0);
    EXPECT_EQ(f.store.ResultsLoaded, 0);
    for (float a : f.store.Header.ViewAngles)
        EXPECT_EQ(a, 0.f);
    EXPECT_EQ(f.gate.Tag, -1);
}

TEST(ModelClose, FromTheResultsTheModelIsReadAgainBeforeTheStoreEmpties) {
    // Both the results and the mesh view are set, and the results decide which way is taken.
    CloseFixture f;
    f.store.ResultsLoaded = 1;
    f.store.Settings.MeshView = 1;
    ASSERT_TRUE(f.Close());
    const qsizetype leave = f.log.indexOf("leave results");
    // The count in this entry is the point of the test: the model has to be read while its two
    // objects are still in the store.
    const qsizetype reread = f.log.indexOf("re-read with 2 objects");
    // A step that is absent has index -1. This check, together with the two comparisons after it,
    // therefore also fails if the reading or the release never happened.
    ASSERT_GE(leave, 0);
    EXPECT_GT(reread, leave);
    EXPECT_LT(reread, f.log.indexOf("release results"));
    EXPECT_FALSE(f.log.contains("show model")); // the results road, not the mesh road
    EXPECT_EQ(f.store.ResultsLoaded, 0);
}

// Without results, MeshView alone makes the close show the model again.
TEST(ModelClose, FromTheMeshTheModelIsShownAgain) {
    CloseFixture f;
    f.store.Settings.MeshView = 1;
    ASSERT_TRUE(f.Close());
    EXPECT_TRUE(f.log.contains("show model"));
    EXPECT_FALSE(f.log.contains("leave results"));
}

TEST(ModelClose, TemporaryFilesGoPastAGapAndTheParameterFileStaysWhileTheModuleRuns) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Creates an empty file. The assertion leaves only this lambda, not the test.
    auto touch = [&](const QString& name) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    };
    // Number 3 is missing on purpose: deletion must go on through all result sets and not stop at
    // the first absent file.
    for (int n : {1, 2, 4})
        touch(QStringLiteral("AnimPrzemStress%1.tmp").arg(n));
    touch(QStringLiteral("AnimPrzemStress5.tmp")); // beyond the result sets: not ours
    touch(QStringLiteral("AST1.TMP"));
    const QString parameters = dir.filePath(QStringLiteral("AST1.TMP"));

    CloseFixture running;
    running.store.WorkingFolder = dir.path();
    // The count limits the deletion to numbers 1 to 4, which is why file 5 survives.
    running.store.Counters.ResultSetCount = 4;
    running.parameterFile = parameters;
    running.moduleRunning = true;
    ASSERT_TRUE(running.Close());
    for (int n : {1, 2, 4})
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("AnimPrzemStress%1.tmp").arg(n)))) << n;
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("AnimPrzemStress5.tmp"))));
    EXPECT_TRUE(QFile::exists(parameters)); // the running module reads it

    // The second close has no working folder or result sets, only the parameter file's path, and
    // its module is not running, so now the file goes.
    CloseFixture idle;
    idle.parameterFile = parameters;
    ASSERT_TRUE(idle.Close());
    EXPECT_FALSE(QFile::exists(parameters));
}

} // namespace
