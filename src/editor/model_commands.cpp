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
void EnterMeshDisplay(ModelStore& s, Neighbours& nb, const MeshCommandHooks& h) {
    EditorServices& ed = *nb.Editor;
    Call(h.CollapseToolWindows);
    s.Settings.SavedButtonStates[0] = (h.UndoButtonEnabled && h.UndoButtonEnabled()) ? 1 : 0;
    ed.SetSaveButtonDown(false);
    Call(h.ReleaseShowLoads);
    ed.SetUndoButtons(false, false);
    s.Counters.LoadFilter.Clear();
    s.Counters.SupportFilter = ed.ShowSupportsDown() ? SetofByte{0} : SetofByte{};
}

void ReportGenerated(ModelStore& s, Neighbours& nb, RepaintGate& gate, const MeshCommandHooks& h) {
    EditorServices& ed = *nb.Editor;
    gate.Tag = 0;
    ShowGeneratedElements(s);
    nb.Results->ZmianaSchematu();
    ed.ShowComputeButton(true);
    if (h.ShowCaption) h.ShowCaption(true);
    const QString ok = Tr(s, "Generacja siatki OK.", "Mesh generation OK.");
    ed.SetStatusText(ok);
    nb.Analysis->MonitorAppend(ok);
    if (s.MeshErrorFlag == 2) {
        // The warning stays in the status bar: " OK." would hide it.
        ed.SetStatusText(Tr(s, "Generacja obciążeń i warunków brzegowych - OSTRZEŻENIE.",
                            "Mesh, loads and boundary generation - WARNING."));
        nb.Analysis->MonitorAppend(Tr(s, "Generacja obciążeń i warunków brzegowych - OSTRZEŻENIE !!!.",
                                      "Mesh, loads and boundary generation - WARNING !!!."));
        MessageOut(s, nb, 41);
        return;
    }
    ed.SetStatusText(QStringLiteral(" OK."));
}

void ReportFailed(ModelStore& s, Neighbours& nb, RepaintGate& gate, const MeshCommandHooks& h) {
    EditorServices& ed = *nb.Editor;
    if (h.EnableExport) h.EnableExport(false);
    ed.SetStatusText(Tr(s, "Generacja siatki - BŁĄD.", "Mesh generation - ERROR."));
    nb.Analysis->MonitorAppend(Tr(s, "Błędy w generacji siatki !!!.", "Mesh generation - ERROR !!!."));
    MessageOut(s, nb, 40);
    if (h.EnableExport) h.EnableExport(false);
    nb.Tray->Hide();
    gate.Tag = 0;
    ShowGeneratedElements(s);
    ed.Repaint();
    if (!nb.Analysis->MonitorVisible()) nb.Analysis->Monitor();
}

// A generation that threw: the mesh display is kept when the generation got
// as far as switching to it (the next click goes back to the model), else
// the model stays shown with the button released.
void ReportThrown(ModelStore& s, Neighbours& nb, RepaintGate& gate, const MeshCommandHooks& h) {
    s.MeshErrorFlag = 1;
    const bool meshShown = !s.Settings.ModelView && nb.Editor->MeshButtonDown();
    if (meshShown)
        EnterMeshDisplay(s, nb, h);
    else
        nb.Editor->SetMeshButtonDown(false);
    ReportFailed(s, nb, gate, h);
}

void ShowMesh(ModelStore& s, Neighbours& nb, RepaintGate& gate, const MeshCommandHooks& h) {
    try {
        Call(h.Generate);
    } catch (...) {
        ReportThrown(s, nb, gate, h);
        return;
    }
    if (!nb.Editor->MeshButtonDown()) return; // the save question was cancelled
    EnterMeshDisplay(s, nb, h);
    if (s.MeshErrorFlag == 0 || s.MeshErrorFlag == 2)
        ReportGenerated(s, nb, gate, h);
    else
        ReportFailed(s, nb, gate, h);
}

void BackToModel(ModelStore& s, Neighbours& nb, RepaintGate& gate, const MeshCommandHooks& h) {
    EditorServices& ed = *nb.Editor;
    gate.Tag = 0;
    s.Settings.MeshStale = 1;
    Call(h.ShowModel);
    ed.ShowComputeButton(false);
    nb.Tray->Hide();
    try {
        Call(h.Generate);
        nb.SolidView->UstawKolejnoscElementow(s);
    } catch (...) {
        s.MeshErrorFlag = 1;
        ed.SetStatusText(Tr(s, "Generacja siatki - BŁĄD.", "Mesh generation - ERROR."));
        nb.Analysis->MonitorAppend(Tr(s, "Błędy w generacji siatki !!!.", "Mesh generation - ERROR !!!."));
        MessageOut(s, nb, 40);
    }
    if (h.ShowCaption) h.ShowCaption(false);
    // "Cofnij" as it was before the mesh was made; "Ponów" from the history
    // (the generation's own snapshot ended any redo). "Zapisz model" keeps
    // the answer given at the generator's save question: changes the user
    // declined to save stay marked, so closing the model still asks.
    ed.SetUndoButtons(s.Settings.SavedButtonStates[0] != 0, s.Undo.CanRedo());
    ed.SetSaveButtonDown(s.Settings.ModelModifiedMark == 1);
}

// With results loaded the button only switches the display.
void SwitchResultsDisplay(ModelStore& s, Neighbours& nb, RepaintGate& gate) {
    if (nb.Editor->MeshButtonDown()) {
        s.Settings.MeshView = 1;
        s.Settings.ModelView = 0;
        gate.Tag = 0;
        nb.Results->ZmianaSchematu();
    } else {
        s.Settings.MeshView = 0;
        s.Settings.ModelView = 1;
        nb.Results->Form14BitBtn2Click();
        gate.Tag = 0;
        nb.Results->Form15BitBtn2Click();
    }
    nb.Entry->Kasuj2Typ(s, SetofByte{0, 5, 6, 7});
}

} // namespace

void SpeedButton6Click(ModelStore& s, Neighbours& nb, RepaintGate& gate, const MeshCommandHooks& h) {
    EditorServices& ed = *nb.Editor;
    // Repaints wait while the command runs; the gate is lowered again on
    // every way out.
    RepaintSuspension suspended(gate);
    Call(h.ZoomMode);
    if (s.ResultsLoaded) {
        SwitchResultsDisplay(s, nb, gate);
        return;
    }
    if (s.Header.N < 1) {
        ed.SetMeshButtonDown(false);
        return;
    }
    ed.SetModelWindowEnabled(false);
    struct EndSteps {
        ModelStore& s;
        EditorServices& ed;
        ~EndSteps() {
            ed.ResetCursor();
            ed.SetModelWindowEnabled(true);
            s.MeshErrorFlag = 0;
        }
    } end{s, ed};
    if (s.Settings.ModelView)
        ShowMesh(s, nb, gate, h);
    else
        BackToModel(s, nb, gate, h);
}

void SpeedButton11MouseUp(ModelStore& s, Neighbours& nb) {
    if (s.Header.N < 1) return;
    nb.Editor->SpeedButton13Click();
    nb.Analysis->Obliczenia19(s);
}

bool SpeedButton45Click(ModelStore& s, Neighbours& nb, const ResultsCommandHooks& h) {
    // The name is taken first: the close resets the model.
    const QString model = s.ModelFileName;
    if (!s.ResultsLoaded && s.Settings.ModelLoaded) {
        const QString text = ResultsRefusal(s, *nb.Editor, *nb.Editor);
        if (!text.isEmpty()) {
            nb.Messages->ShowMessage(MessageKind::Information,
                                     MessageTitle(MessageKind::Information, s.Language), text, mbOK,
                                     s.Language);
            return false;
        }
    }
    if (!nb.Editor->CloseModel()) return false;
    if (h.Wait) h.Wait(300);
    // The last run's results: its text results when it stopped after the
    // steps it completed and wrote no results file.
    if (h.LoadResults) h.LoadResults(ResultsFileToLoad(model));
    return true;
}

} // namespace kelta
