#include "editor/model_commands.h"

#include <exception>

#include "core/file_names.h"
#include "core/language.h"
#include "core/messages.h"
#include "core/model_store.h"
#include "core/neighbours.h"
#include "view/repaint.h"

namespace kelta {

namespace {

void Call(const std::function<void()>& f) {
    if (f) f();
}

// The mesh as generated becomes the picture's element count, so a mesh
// without results is drawn at all.
void ShowGeneratedElements(ModelStore& s) {
    if (s.Counters.NE > 0) s.Settings.ShownElementCount = s.Counters.NE;
}

// The state of the mesh display after a full run: undo and redo wait, loads
// start hidden, supports follow "Pokaż podpory".
void EnterMeshDisplay(ModelStore& s, Uses<ModelFileControls, LabelSwitches, UndoControls> nb,
                      const MeshCommandHooks& h) {
    Call(h.CollapseToolWindows);
    s.Settings.SavedButtonStates[0] = (h.UndoButtonEnabled && h.UndoButtonEnabled()) ? 1 : 0;
    nb.Get<ModelFileControls>().SetSaveButtonDown(false);
    Call(h.ReleaseShowLoads);
    nb.Get<UndoControls>().SetUndoButtons(false, false);
    s.Counters.LoadFilter.Clear();
    s.Counters.SupportFilter = nb.Get<LabelSwitches>().ShowSupportsDown() ? SetofByte{0} : SetofByte{};
}

void ReportGenerated(ModelStore& s,
                     Uses<MeshDisplayControls, StatusControls, ResultScene, MonitorLog, MessagePresenter> nb,
                     RepaintGate& gate, const MeshCommandHooks& h) {
    gate.Tag = 0;
    ShowGeneratedElements(s);
    nb.Get<ResultScene>().ZmianaSchematu();
    nb.Get<MeshDisplayControls>().ShowComputeButton(true);
    if (h.ShowCaption) h.ShowCaption(true);
    const QString ok = Tr(s, "Generacja siatki OK.", "Mesh generation OK.");
    nb.Get<StatusControls>().SetStatusText(ok);
    nb.Get<MonitorLog>().MonitorAppend(ok);
    if (s.MeshErrorFlag == 2) {
        // The warning stays in the status bar: " OK." would hide it.
        nb.Get<StatusControls>().SetStatusText(Tr(s,
                                                  "Generacja obciążeń i warunków brzegowych - OSTRZEŻENIE.",
                                                  "Mesh, loads and boundary generation - WARNING."));
        nb.Get<MonitorLog>().MonitorAppend(Tr(s,
                                              "Generacja obciążeń i warunków brzegowych - OSTRZEŻENIE !!!.",
                                              "Mesh, loads and boundary generation - WARNING !!!."));
        MessageOut(s, nb, 41);
        return;
    }
    nb.Get<StatusControls>().SetStatusText(QStringLiteral(" OK."));
}

void ReportFailed(
    ModelStore& s,
    Uses<ModelViewControls, StatusControls, MonitorLog, MessagePresenter, ProgressTrayServices> nb,
    RepaintGate& gate, const MeshCommandHooks& h) {
    if (h.EnableExport) h.EnableExport(false);
    nb.Get<StatusControls>().SetStatusText(Tr(s, "Generacja siatki - BŁĄD.", "Mesh generation - ERROR."));
    nb.Get<MonitorLog>().MonitorAppend(
        Tr(s, "Błędy w generacji siatki !!!.", "Mesh generation - ERROR !!!."));
    MessageOut(s, nb, 40);
    if (h.EnableExport) h.EnableExport(false);
    nb.Get<ProgressTrayServices>().Hide();
    gate.Tag = 0;
    ShowGeneratedElements(s);
    nb.Get<ModelViewControls>().Repaint();
    if (!nb.Get<MonitorLog>().MonitorVisible()) nb.Get<MonitorLog>().Monitor();
}

// A generation that threw: the mesh display is kept when the generation got
// as far as switching to it (the next click goes back to the model), else
// the model stays shown with the button released.
void ReportThrown(ModelStore& s,
                  Uses<ModelFileControls, ModelViewControls, MeshDisplayControls, LabelSwitches,
                       StatusControls, UndoControls, MonitorLog, MessagePresenter, ProgressTrayServices>
                      nb,
                  RepaintGate& gate, const MeshCommandHooks& h) {
    s.MeshErrorFlag = 1;
    const bool meshShown = !s.Settings.ModelView && nb.Get<MeshDisplayControls>().MeshButtonDown();
    if (meshShown)
        EnterMeshDisplay(s, nb, h);
    else
        nb.Get<MeshDisplayControls>().SetMeshButtonDown(false);
    ReportFailed(s, nb, gate, h);
}

void ShowMesh(ModelStore& s,
              Uses<ModelFileControls, ModelViewControls, MeshDisplayControls, LabelSwitches, StatusControls,
                   UndoControls, ResultScene, MonitorLog, MessagePresenter, ProgressTrayServices>
                  nb,
              RepaintGate& gate, const MeshCommandHooks& h) {
    try {
        Call(h.Generate);
    } catch (...) {
        ReportThrown(s, nb, gate, h);
        return;
    }
    if (!nb.Get<MeshDisplayControls>().MeshButtonDown()) return; // the save question was cancelled
    EnterMeshDisplay(s, nb, h);
    if (s.MeshErrorFlag == 0 || s.MeshErrorFlag == 2)
        ReportGenerated(s, nb, gate, h);
    else
        ReportFailed(s, nb, gate, h);
}

void BackToModel(ModelStore& s,
                 Uses<ModelFileControls, MeshDisplayControls, StatusControls, UndoControls, MonitorLog,
                      SolidViewServices, MessagePresenter, ProgressTrayServices>
                     nb,
                 RepaintGate& gate, const MeshCommandHooks& h) {
    gate.Tag = 0;
    s.Settings.MeshStale = 1;
    // The mesh display hid the loads; the model shows them as before.
    Call(h.RestoreShowLoads);
    Call(h.ShowModel);
    nb.Get<MeshDisplayControls>().ShowComputeButton(false);
    nb.Get<ProgressTrayServices>().Hide();
    try {
        Call(h.Generate);
        nb.Get<SolidViewServices>().UstawKolejnoscElementow(s);
    } catch (...) {
        s.MeshErrorFlag = 1;
        nb.Get<StatusControls>().SetStatusText(Tr(s, "Generacja siatki - BŁĄD.", "Mesh generation - ERROR."));
        nb.Get<MonitorLog>().MonitorAppend(
            Tr(s, "Błędy w generacji siatki !!!.", "Mesh generation - ERROR !!!."));
        MessageOut(s, nb, 40);
    }
    if (h.ShowCaption) h.ShowCaption(false);
    // "Cofnij" as it was before the mesh was made; "Ponów" from the history
    // (the generation's own snapshot ended any redo). "Zapisz model" keeps
    // the answer given at the generator's save question: changes the user
    // declined to save stay marked, so closing the model still asks.
    nb.Get<UndoControls>().SetUndoButtons(s.Settings.SavedButtonStates[0] != 0, s.Undo.CanRedo());
    nb.Get<ModelFileControls>().SetSaveButtonDown(s.Settings.ModelModifiedMark == 1);
}

// With results loaded the button only switches the display.
void SwitchResultsDisplay(ModelStore& s,
                          Uses<MeshDisplayControls, DimensionControls, ResultScene, ResultPaletteSwitches> nb,
                          RepaintGate& gate) {
    if (nb.Get<MeshDisplayControls>().MeshButtonDown()) {
        s.Settings.MeshView = 1;
        s.Settings.ModelView = 0;
        gate.Tag = 0;
        nb.Get<ResultScene>().ZmianaSchematu();
    } else {
        s.Settings.MeshView = 0;
        s.Settings.ModelView = 1;
        nb.Get<ResultPaletteSwitches>().Form14BitBtn2Click();
        gate.Tag = 0;
        nb.Get<ResultPaletteSwitches>().Form15BitBtn2Click();
    }
    nb.Get<DimensionControls>().Kasuj2Typ(s, SetofByte{0, 5, 6, 7});
}

} // namespace

void SpeedButton6Click(ModelStore& s, SpeedButton6ClickUses nb, RepaintGate& gate,
                       const MeshCommandHooks& h) {
    // Repaints wait while the command runs; the gate is lowered again on
    // every way out.
    RepaintSuspension suspended(gate);
    Call(h.ZoomMode);
    if (s.ResultsLoaded) {
        SwitchResultsDisplay(s, nb, gate);
        return;
    }
    if (s.Header.N < 1) {
        nb.Get<MeshDisplayControls>().SetMeshButtonDown(false);
        return;
    }
    nb.Get<ModelFileControls>().SetModelWindowEnabled(false);
    struct EndSteps {
        ModelStore& s;
        Uses<ModelViewControls, ModelFileControls> nb;
        ~EndSteps() {
            nb.Get<ModelViewControls>().ResetCursor();
            nb.Get<ModelFileControls>().SetModelWindowEnabled(true);
            s.MeshErrorFlag = 0;
        }
    } end{s, nb};
    if (s.Settings.ModelView)
        ShowMesh(s, nb, gate, h);
    else
        BackToModel(s, nb, gate, h);
}

void SpeedButton11MouseUp(ModelStore& s, Uses<LabelSwitches, ComputeCommands> nb) {
    if (s.Header.N < 1) return;
    nb.Get<LabelSwitches>().SpeedButton13Click();
    nb.Get<ComputeCommands>().Obliczenia19(s);
}

bool SpeedButton45Click(ModelStore& s, SpeedButton45ClickUses nb, const ResultsCommandHooks& h) {
    // The name is taken first: the close resets the model.
    const QString model = s.ModelFileName;
    if (!s.ResultsLoaded && s.Settings.ModelLoaded) {
        const QString text = ResultsRefusal(s, nb.Get<ModelFileControls>(), nb.Get<MeshDisplayControls>());
        if (!text.isEmpty()) {
            nb.Get<MessagePresenter>().ShowMessage(MessageKind::Information,
                                                   MessageTitle(MessageKind::Information, s.Language), text,
                                                   mbOK, s.Language);
            return false;
        }
    }
    if (!nb.Get<ModelFileControls>().CloseModel()) return false;
    if (h.Wait) h.Wait(300);
    // The last run's results: its text results when it stopped after the
    // steps it completed and wrote no results file.
    if (h.LoadResults) h.LoadResults(ResultsFileToLoad(model));
    return true;
}

} // namespace kelta
