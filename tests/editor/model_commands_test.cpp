// "Gen. MES", "Oblicz" and "Wyniki" as the model window runs them, against
// recording stand-ins for the windows and the generator.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <stdexcept>

#include "core/messages.h"
#include "core/model_store.h"
#include "core/neighbours.h"
#include "core/quiet_services.h"
#include "editor/model_commands.h"
#include "view/repaint.h"

using namespace kelta;

namespace {

using Log = QStringList;

// The model window reduced to plain fields: the commands set the buttons through the overrides and
// the tests read the fields. Save, undo and redo start as true and compute as false, so a command
// that forgets to change them is noticed. Only steps whose order matters go to the log.
struct Editor : QuietModelWindow {
    Log& log;
    bool meshDown = false, saveDown = true, supportsDown = false, enabled = true, closes = true;
    bool undo = true, redo = true, compute = false;
    QString status;
    explicit Editor(Log& l) : log(l) {}
    bool MeshButtonDown() const override { return meshDown; }
    void SetMeshButtonDown(bool d) override { meshDown = d; }
    void SetSaveButtonDown(bool d) override { saveDown = d; }
    bool ShowSupportsDown() const override { return supportsDown; }
    void SetModelWindowEnabled(bool e) override { enabled = e; }
    void SetUndoButtons(bool u, bool r) override { undo = u, redo = r; }
    void ShowComputeButton(bool s) override { compute = s; }
    void SetStatusText(const QString& t) override { status = t; }
    void Repaint() override { log << "repaint"; }
    void SpeedButton13Click() override { log << "unselect"; }
    // Setting closes to false plays a user who cancels the close.
    bool CloseModel() override {
        log << "close";
        return closes;
    }
};

// Each call logs the gate's tag at that moment, so the tests can check the state of the gate
// during a step and not only at the end. The gate pointer starts null and must be set before any
// of these is called.
struct Results : QuietResultWindows {
    Log& log;
    RepaintGate* gate = nullptr;
    explicit Results(Log& l) : log(l) {}
    void ZmianaSchematu() override { log << QStringLiteral("scheme gate %1").arg(gate->Tag); }
    void Form14BitBtn2Click() override { log << QStringLiteral("clear nodes gate %1").arg(gate->Tag); }
    void Form15BitBtn2Click() override { log << QStringLiteral("clear elements gate %1").arg(gate->Tag); }
};

// The monitor's lines are kept apart from the log of steps, so their text and the order of the
// steps can be compared separately. The monitor starts hidden, and opening it shows up as a step.
struct Analysis : QuietAnalysis {
    Log& log;
    Log monitor;
    bool visible = false;
    explicit Analysis(Log& l) : log(l) {}
    void MonitorAppend(const QString& line) override { monitor << line; }
    bool MonitorVisible() const override { return visible; }
    void Monitor() override { log << "monitor opened"; }
    void Obliczenia19(ModelStore&) override { log << "compute"; }
};

struct Entry : QuietEntryWindows {
    Log& log;
    explicit Entry(Log& l) : log(l) {}
    void Kasuj2Typ(ModelStore&, const SetofByte& kinds) override {
        // Joins the kinds in ascending order without separators, so the set of 0, 5, 6 and 7 is
        // logged as 0567.
        QString k;
        for (int b = 0; b < 256; ++b)
            if (kinds.Contains(b)) k += QString::number(b);
        log << "delete annotations " + k;
    }
};

// Collects the texts and answers OK at once, so no test waits for a user.
struct Messages : SilentMessagePresenter {
    Log texts;
    int32_t ShowMessage(MessageKind, const QString&, const QString& text, MessageButtons, int) override {
        texts << text;
        return mrOk;
    }
};

struct Tray : QuietTray {
    Log& log;
    explicit Tray(Log& l) : log(l) {}
    void Hide() override { log << "tray hidden"; }
};

struct Solid : QuietSolidView {
    Log& log;
    explicit Solid(Log& l) : log(l) {}
    void UstawKolejnoscElementow(ModelStore&) override { log << "depth order"; }
};

// How the stand-in generation ends.
enum class Ends { Ok, Error, Warning, Throws, Cancelled };

struct Rig {
    ModelStore store;
    Log log;
    Editor editor{log};
    Results results{log};
    Analysis analysis{log};
    Entry entry{log};
    Messages messages;
    Tray tray{log};
    Solid solid{log};
    Neighbours nb = Neighbours::Defaults();
    RepaintGate gate;
    MeshCommandHooks hooks;
    Ends ends = Ends::Ok;
    bool undoEnabledBefore = true;

    Rig() {
        // Replaces the default neighbours by the recording ones; those not replaced here keep
        // their defaults.
        nb.Install(editor);
        nb.Install(results);
        nb.Install(analysis);
        nb.Install(entry);
        nb.Install(messages);
        nb.Install(tray);
        nb.Install(solid);
        results.gate = &gate;
        gate.Tag = 0;
        store.AddObject(KindPoint);
        hooks.Generate = [this] { Generate(); };
        hooks.ShowModel = [this] {
            log << "show model";
            store.Settings.ModelView = 1;
            store.Settings.MeshView = 0;
        };
        // The caption names where the next click leads: "Model" while the mesh is shown, "Gen.
        // MES" while the model is.
        hooks.ShowCaption = [this](bool mesh) { log << (mesh ? "caption Model" : "caption Gen. MES"); };
        // Stands for the undo button as it was before the mesh was shown, which the way back has
        // to restore.
        hooks.UndoButtonEnabled = [this] { return undoEnabledBefore; };
        hooks.ReleaseShowLoads = [this] { log << "loads released"; };
        hooks.CollapseToolWindows = [this] { log << "tool windows collapsed"; };
    }

    // What the generator leaves: a full run while the button is down switches
    // the display to the mesh of five elements.
    void Generate() {
        // The button's state selects the run. On the way back it is already up, so the generator
        // is called again but leaves the display alone.
        if (!editor.meshDown) {
            log << "silent run";
            return;
        }
        log << "full run";
        // A cancelled generation releases the button itself and changes nothing else; the command
        // recognises the cancel by that.
        if (ends == Ends::Cancelled) {
            editor.meshDown = false;
            return;
        }
        // The display changes before the throw below, so Ends::Throws fails with the mesh already
        // on the screen and without an error flag.
        store.Settings.MeshView = 1;
        store.Settings.ModelView = 0;
        store.Counters.NE = 5;
        // Five elements exist but none is marked as shown; the command has to raise this count to
        // 5.
        store.Settings.ShownElementCount = 0;
        if (ends == Ends::Throws) throw std::runtime_error("generation failed");
        // The flag is 1 for an error and 2 for a warning, and 0 means the mesh is good.
        store.MeshErrorFlag = ends == Ends::Error ? 1 : ends == Ends::Warning ? 2 : 0;
    }

    // The button changes before its handler runs, as with a real toggle button, and the handler
    // acts on the new state. Two presses therefore lead to the mesh and back.
    void Press() {
        editor.meshDown = !editor.meshDown;
        SpeedButton6Click(store, nb, gate, hooks);
    }
    // Looks up the expected text by its code in the store's language, so the tests do not repeat
    // the wording of the messages.
    QString Text(uint8_t code) const { return MessageText(code, store.Language); }
};

struct MeshCommandFixture : ::testing::Test, Rig {};

TEST_F(MeshCommandFixture, GenerationOutcomesSetTheDisplayAndReportEachOnce) {
    struct Case {
        Ends ends;
        QString status;
        Log monitor;
        std::vector<uint8_t> messages;
        bool computeShown;
        bool captionModel;
    };
    const QString ok = "Generacja siatki OK.";
    const QString warnStatus = "Generacja obciążeń i warunków brzegowych - OSTRZEŻENIE.";
    const QString warnLog = "Generacja obciążeń i warunków brzegowych - OSTRZEŻENIE !!!.";
    const QString errStatus = "Generacja siatki - BŁĄD.";
    const QString errLog = "Błędy w generacji siatki !!!.";
    // A warning still leaves a usable mesh: it logs the OK line as well as its own and shows the
    // compute button. A throw must look exactly like an error that the generator reported itself.
    const Case cases[] = {
        {Ends::Ok, " OK.", {ok}, {}, true, true},
        {Ends::Warning, warnStatus, {ok, warnLog}, {41}, true, true},
        {Ends::Error, errStatus, {errLog}, {40}, false, false},
        {Ends::Throws, errStatus, {errLog}, {40}, false, false},
    };
    for (const Case& c : cases) {
        Rig f;
        f.ends = c.ends;
        // Starts at -1 so that the final 0 has to come from the command.
        f.gate.Tag = -1;
        // Only the successful case has the supports button down, so the table covers both results:
        // the filter becomes {0} with the button down and empty with it up.
        f.editor.supportsDown = c.ends == Ends::Ok;
        // Both filters start with contents that must not survive, so a filter that is never reset
        // fails the checks below.
        f.store.Counters.LoadFilter = SetofByte{0};
        f.store.Counters.SupportFilter = SetofByte{3};
        f.Press();
        const std::string name = "case " + std::to_string(int(c.ends));
        EXPECT_EQ(f.editor.status, c.status) << name;
        EXPECT_EQ(f.analysis.monitor, c.monitor) << name;
        Log expected;
        for (uint8_t m : c.messages)
            expected << f.Text(m);
        // The whole list is compared, so a message shown twice fails as well as a missing one.
        EXPECT_EQ(f.messages.texts, expected) << name;
        EXPECT_EQ(f.editor.compute, c.computeShown) << name;
        EXPECT_EQ(f.log.contains("caption Model"), c.captionModel) << name;
        // The mesh view starts without loads; supports as "Pokaż podpory" says.
        EXPECT_TRUE(f.store.Counters.LoadFilter.Empty()) << name;
        EXPECT_EQ(f.store.Counters.SupportFilter, f.editor.supportsDown ? SetofByte{0} : SetofByte{}) << name;
        EXPECT_TRUE(f.log.contains("loads released")) << name;
        // Undo and redo wait while the mesh is shown; "Zapisz model" released.
        EXPECT_FALSE(f.editor.undo) << name;
        EXPECT_FALSE(f.editor.redo) << name;
        EXPECT_FALSE(f.editor.saveDown) << name;
        EXPECT_EQ(f.store.Settings.SavedButtonStates[0], 1) << name;
        // The button stays down: the next click goes back to the model.
        EXPECT_TRUE(f.editor.meshDown) << name;
        // The end steps ran, a throw included.
        EXPECT_TRUE(f.editor.enabled) << name;
        EXPECT_EQ(f.gate.Tag, 0) << name;
        EXPECT_EQ(f.store.MeshErrorFlag, 0) << name;
        // The generated mesh is drawn with all its elements.
        EXPECT_EQ(f.store.Settings.ShownElementCount, 5) << name;
        // The gate was -1 at the start, so a tag of 0 in this entry proves that it was opened
        // before the scheme was redrawn. After an error the mesh is only repainted and the monitor
        // opened.
        if (c.computeShown)
            EXPECT_TRUE(f.log.contains("scheme gate 0")) << name;
        else
            EXPECT_TRUE(f.log.contains("repaint") && f.log.contains("monitor opened") &&
                        f.log.contains("tray hidden"))
                << name;
    }
}

TEST_F(MeshCommandFixture, BackToTheModelRestoresUndoFromBeforeAndRedoFromTheHistory) {
    // Undo and redo are expected to be opposite in each run, so a command that mixes up their
    // sources fails in both.
    for (const bool undoBefore : {true, false}) {
        Rig f;
        f.undoEnabledBefore = undoBefore;
        // A history that can be redone in one of the two runs.
        f.store.Undo.Take(f.store, 0);
        f.store.Undo.Take(f.store, 0);
        // Of the two snapshots taken, undoing one leaves a step to redo; without the undo there is
        // none.
        if (!undoBefore) {
            ASSERT_TRUE(f.store.Undo.Undo(f.store));
        }
        ASSERT_EQ(f.store.Undo.CanRedo(), !undoBefore);
        f.Press(); // to the mesh
        ASSERT_EQ(f.store.Settings.ModelView, 0);
        // From here the log holds only the steps of the way back.
        f.log.clear();
        // The user declined to save at the generator's question.
        f.store.Settings.ModelModifiedMark = 1;
        f.Press(); // back
        // The model is shown before the silent run, and the depth order is set after it.
        EXPECT_EQ(f.log, Log({"show model", "tray hidden", "silent run", "depth order", "caption Gen. MES"}));
        EXPECT_EQ(f.editor.undo, undoBefore);
        EXPECT_EQ(f.editor.redo, !undoBefore);
        EXPECT_FALSE(f.editor.compute);
        EXPECT_EQ(f.store.Settings.MeshStale, 1);
        // The declined save stays marked, so the close still asks.
        EXPECT_TRUE(f.editor.saveDown);
        EXPECT_TRUE(f.editor.enabled);
        EXPECT_EQ(f.gate.Tag, 0);
    }
}

TEST_F(MeshCommandFixture, EmptyModelAndCancelledSaveLeaveTheModelShown) {
    Rig empty;
    empty.store.Inicjuj();
    empty.gate.Tag = 0;
    // A leftover flag tells the two ways apart: the empty model returns before the flag is
    // touched, while the cancelled run below clears it.
    empty.store.MeshErrorFlag = 2;
    empty.Press();
    // The press put the button down, so the command has to release it; otherwise the next click
    // would be taken for the way back.
    EXPECT_FALSE(empty.editor.meshDown);
    EXPECT_EQ(empty.gate.Tag, 0);
    EXPECT_FALSE(empty.log.contains("full run"));
    EXPECT_EQ(empty.store.MeshErrorFlag, 2); // the empty-model way leaves the flag

    Rig cancelled;
    cancelled.ends = Ends::Cancelled;
    cancelled.store.MeshErrorFlag = 1;
    cancelled.Press();
    EXPECT_FALSE(cancelled.editor.meshDown);
    EXPECT_EQ(cancelled.store.Settings.ModelView, 1);
    EXPECT_TRUE(cancelled.editor.enabled);
    EXPECT_EQ(cancelled.store.MeshErrorFlag, 0);
    // A cancel is not a failure, so it leaves neither a status text nor a message.
    EXPECT_TRUE(cancelled.editor.status.isEmpty());
    EXPECT_TRUE(cancelled.messages.texts.isEmpty());
}

TEST_F(MeshCommandFixture, ThrowBeforeTheMeshIsShownReleasesTheButton) {
    // Throws before the display changes, unlike Ends::Throws. The model is still on the screen, so
    // the button must come up, whereas after a throw with the mesh shown it stays down for the way
    // back. The error message is the same in both cases.
    hooks.Generate = [this] {
        log << "full run";
        throw std::runtime_error("no memory for the mesh");
    };
    Press();
    EXPECT_FALSE(editor.meshDown);
    EXPECT_EQ(store.Settings.ModelView, 1);
    EXPECT_EQ(messages.texts, Log({Text(40)}));
    EXPECT_TRUE(editor.enabled);
    EXPECT_EQ(gate.Tag, 0);
}

TEST_F(MeshCommandFixture, WithResultsLoadedTheButtonOnlySwitchesTheDisplay) {
    store.ResultsLoaded = 1;
    // Must still be 2 at the end, which shows that the switch of display does not go through the
    // generation and its clearing of the flag.
    store.MeshErrorFlag = 2;
    Press(); // pressed: results on the mesh
    EXPECT_EQ(log, Log({"scheme gate 0", "delete annotations 0567"}));
    EXPECT_EQ(store.Settings.MeshView, 1);
    EXPECT_EQ(store.Settings.ModelView, 0);
    log.clear();
    Press(); // released: the plain model, both result displays cleared
    // The gate is at 1 while the nodes are cleared and back at 0 for the elements, so the order of
    // these two calls matters.
    EXPECT_EQ(log, Log({"clear nodes gate 1", "clear elements gate 0", "delete annotations 0567"}));
    EXPECT_EQ(store.Settings.MeshView, 0);
    EXPECT_EQ(store.Settings.ModelView, 1);
    EXPECT_EQ(gate.Tag, 0);
    EXPECT_EQ(store.MeshErrorFlag, 2);
}

// The selection is dropped before the computation starts. With an empty model the command returns
// before either step, so the log stays empty.
TEST_F(MeshCommandFixture, ComputeUnselectsFirstAndNeedsAnObject) {
    SpeedButton11MouseUp(store, nb);
    EXPECT_EQ(log, Log({"unselect", "compute"}));
    log.clear();
    store.Inicjuj();
    SpeedButton11MouseUp(store, nb);
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(MeshCommandFixture, ResultsFindTheModelsOwnFileWhateverTheExtensionsCase) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    QDir root(tmp.path());
    ASSERT_TRUE(root.mkdir("Modele"));
    const QString model = root.filePath("Modele/Rama.klt");
    // Decoys that an upper-cased path would name.
    for (const char* decoy : {"RAMA.BIT"})
        QFile(root.filePath(QString("Modele/") + decoy)).open(QIODevice::WriteOnly);

    struct Case {
        const char* file; // the results file beside the model, or none
        QString expected;
    };
    const Case cases[] = {
        {"Rama.bit", root.filePath("Modele/Rama.bit")},
        {"Rama.BIT", root.filePath("Modele/Rama.BIT")},
        {nullptr, root.filePath("Modele/Rama.BIT")}, // missing: the import reports it
    };
    for (const Case& c : cases) {
        // Both spellings are removed first, so a file from the previous pass cannot be found in
        // place of the one under test.
        QFile::remove(root.filePath("Modele/Rama.bit"));
        QFile::remove(root.filePath("Modele/Rama.BIT"));
        if (c.file) {
            // Opening for writing creates the empty file, and the temporary object closes it at
            // the end of the statement.
            ASSERT_TRUE(QFile(root.filePath(QString("Modele/") + c.file)).open(QIODevice::WriteOnly));
        }
        // Set again for each pass, since the command takes the results path from this name.
        store.ModelFileName = model;
        log.clear();
        QStringList loaded;
        ResultsCommandHooks h;
        // Records the wait instead of sleeping, so the 300 ms are checked without slowing the
        // test.
        h.Wait = [this](int ms) { log << QStringLiteral("wait %1").arg(ms); };
        h.LoadResults = [&](const QString& path) {
            log << "load";
            loaded << path;
        };
        // The close resets the model's name; the command took it before.
        editor.closes = true;
        EXPECT_TRUE(SpeedButton45Click(store, nb, h));
        // The old model has to be closed before the wait and the load.
        EXPECT_EQ(log, Log({"close", "wait 300", "load"}));
        // The path keeps the case of the folder and the model's name; only the extension follows
        // the file that exists, and it falls back to .BIT when there is none.
        EXPECT_EQ(loaded, Log({c.expected})) << (c.file ? c.file : "none");
    }
}

TEST_F(MeshCommandFixture, ResultsLoadNothingWhenTheCloseIsCancelled) {
    store.ModelFileName = "/tmp/Rama.klt";
    // The command must return false before it loads, or the results would replace a model that the
    // user chose to keep.
    editor.closes = false;
    bool loaded = false;
    ResultsCommandHooks h;
    h.LoadResults = [&](const QString&) { loaded = true; };
    EXPECT_FALSE(SpeedButton45Click(store, nb, h));
    EXPECT_FALSE(loaded);
}

} // namespace
