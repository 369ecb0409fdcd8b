#include "editor/model_close.h"

#include <QDir>
#include <QFile>

#include "core/messages.h"
#include "core/model_file.h"
#include "core/model_store.h"
#include "view/repaint.h"

namespace kelta {

namespace {

void Call(const std::function<void()>& f) {
    if (f) f();
}

} // namespace

int DeleteAnimationFiles(const QString& folder, int resultSets) {
    const QDir dir(folder);
    int deleted = 0;
    for (int n = 1; n <= resultSets; ++n) {
        const QString name = dir.filePath(QStringLiteral("AnimPrzemStress%1.tmp").arg(n));
        if (QFile::exists(name) && QFile::remove(name)) ++deleted;
    }
    return deleted;
}

bool CloseModel(ModelStore& s, RepaintGate& gate, const CloseModelHooks& h) {
    // 1. Unsaved changes are offered for saving; Cancel, or a save that did
    // not happen, keeps the model open and changes nothing.
    const bool changedModel = s.Settings.ModelView && h.SaveButtonDown && h.SaveButtonDown();
    const bool changedMesh = s.Settings.ModelModifiedMark && s.Settings.MeshView;
    // Whatever is shown, a model that a save would write otherwise than its
    // file is offered too (a label pinned beside the results).
    if ((changedModel || changedMesh || ModelDiffersFromSaved(s)) && h.AskSave) {
        const int32_t answer = h.AskSave();
        if (answer == mrCancel) return false;
        if (answer == mrYes && !(h.Save && h.Save())) return false;
    }

    gate.Tag = 1;
    Call(h.ReleaseSaveButton);
    // Each picture is drawn by a painter of its own: no pen or brush of the
    // closed model's drawing is left to reset.
    Call(h.HideModelWindows);

    // 5. The initial view.
    s.Settings.ViewAxis1 = {1, 0, 0};
    s.Settings.ViewAxis2 = {0, 1, 0};
    s.Settings.ViewAxis3 = {0, 0, 1};
    for (float& a : s.Header.ViewAngles)
        a = 0;
    Call(h.ResetView);

    Call(h.ClearMesh);
    Call(h.ClearPicture);

    // 7. Out of the results view (the model is read again first, so the
    // reset below starts from the model that belongs to the results) or out
    // of the mesh view.
    if (s.ResultsLoaded) {
        Call(h.LeaveResults);
        Call(h.ReleaseSaveButton);
        if (h.ReReadModel) h.ReReadModel();
        s.ResultsLoaded = 1;
    } else if (s.Settings.MeshView) {
        Call(h.ShowModel);
    }

    // 8 and 9. The temporary files of the last computation and animation.
    if (!h.ParameterFile.isEmpty() && !(h.ModuleRunning && h.ModuleRunning()) &&
        QFile::exists(h.ParameterFile))
        QFile::remove(h.ParameterFile);
    if (!s.WorkingFolder.isEmpty()) DeleteAnimationFiles(s.WorkingFolder, s.Counters.ResultSetCount);

    // 10. No result display switch is left on.
    s.Settings.VisibleGroups = SetofByte{0};
    s.Counters.ElementComponent = 0;
    s.Counters.NodeComponent = 0;
    s.Counters.ResultFamily = 1;
    s.Counters.LoadFilter.Clear();
    s.Counters.SupportFilter.Clear();
    s.DepthOrderRefresh = 0;
    Call(h.ResetResultControls);

    Call(h.DisableUndo);
    Call(h.ReleaseResultsFile);
    Call(h.CloseOtherWindows);
    gate.Tag = -1;
    s.Inicjuj();
    Call(h.Finish);
    return true;
}

} // namespace kelta
