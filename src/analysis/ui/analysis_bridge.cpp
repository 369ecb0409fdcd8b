/*
 * Joins the rest of the program to the analysis dialog and the monitor window, and stands guard
 * before the compute command. Both windows are plain pointers that may be null, so names, log
 * lines and the monitor's on/off state are also kept here and the calls work without them. A
 * compute request is first refused if a module is running, then passes to the free function with a
 * fresh copy of the hooks. The export settings for computing and for exporting alone come from one
 * helper, so both ask the same block question.
 */
#include "analysis/ui/analysis_bridge.h"

#include "analysis/module_run.h"
#include "analysis/sap4_export.h"
#include "analysis/ui/analysis_dialog.h"
#include "analysis/ui/monitor_window.h"
#include "core/file_names.h"
#include "core/line_text.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "core/messages.h"
#include "core/model_store.h"

namespace kelta {

AnalysisBridge::AnalysisBridge(ModelStore& store, Services nb, QWidget* dialogParent)
    : store_(store), nb_(nb), parent_(dialogParent) {}

void AnalysisBridge::MonitorAppend(const QString& line) {
    // One line, whatever names it carries: a line break or another control
    // character in a file's or an entry's name is shown, not obeyed, so it
    // can neither split the line nor add a line of its own to the log.
    const QString shown = LineControlsShown(line);
    // Kept here too, so lines appended before a monitor window is set remain in Log().
    log_ << shown;
    if (MonitorWindow) MonitorWindow->AppendLine(shown);
}

// The name is kept even without a dialog. The results name is derived from it by extension alone:
// most.ZIV gives most.WYN.
void AnalysisBridge::SetAnalysisInputName(const QString& name) {
    inputName_ = name;
    if (!Dialog) return;
    Dialog->SetWrittenInput(name, ReplaceExtension(name, QStringLiteral(".WYN")));
}

bool AnalysisBridge::EksportToSAP4(ModelStore& store) {
    // The namespace prefix is needed: inside the class the member of the same name hides the free
    // function.
    return kelta::EksportToSAP4(store, nb_).Ok;
}

bool AnalysisBridge::MonitorVisible() const {
    return MonitorWindow ? MonitorWindow->isVisible() : monitorVisible_;
}

// Toggles the monitor. Without a window it flips a flag that MonitorVisible() reports; once a
// window is set, the window's own state counts and the flag is ignored.
void AnalysisBridge::Monitor() {
    if (!MonitorWindow) {
        monitorVisible_ = !monitorVisible_;
        return;
    }
    if (MonitorWindow->isVisible()) MonitorWindow->close();
    else MonitorWindow->ShowAtEnd();
}

void AnalysisBridge::AnalysisDialogActivate() {
    if (Dialog) Dialog->FormActivate();
}

void AnalysisBridge::CloseWindows() {
    if (Dialog && Dialog->isVisible()) Dialog->Anuluj();
}

bool AnalysisBridge::MayClose() {
    // With no run under way there is nothing to ask, and only the watch could hold up closing.
    if (!ModuleBusy || !ModuleBusy()) return !WatchBusy();
    const QString question = store_.Language == 1 ? QStringLiteral("A computation is running. Stop it and close the program?")
                                                  : QStringLiteral("Obliczenia trwają. Przerwać je i zamknąć program?");
    bool stop = false;
    if (AskStopAndClose) stop = AskStopAndClose(question);
    else
        stop = nb_.Get<MessagePresenter>().ShowMessage(MessageKind::Confirmation, QString(), question,
                                                       mbYes | mbNo, store_.Language) == mrYes;
    if (!stop) return false;
    // Reached only after a yes, so a refused close leaves the run going.
    if (AbandonRun) AbandonRun();
    return true;
}

SolverInputSettings AnalysisBridge::ExportSettings() {
    // A copy, so what is added below does not stay in Hooks. The question captures this bridge, so
    // the settings must not outlive it.
    SolverInputSettings settings = Hooks.Export;
    if (AnalysisKind) settings.AnalysisKind = AnalysisKind();
    // The block question offers "Yes to all", which the catalogue's dialogs lack.
    settings.AskYesNoAll = [this](const QString& text) {
        QMessageBox box(QMessageBox::Information, MessageTitle(MessageKind::Information, store_.Language), text,
                        QMessageBox::NoButton, parent_);
        QPushButton* yes = box.addButton(MessageButtonCaption(mbYes, store_.Language), QMessageBox::YesRole);
        QPushButton* no = box.addButton(MessageButtonCaption(mbNo, store_.Language), QMessageBox::NoRole);
        QPushButton* all = box.addButton(store_.Language == 1 ? QStringLiteral("Yes to all")
                                                              : QStringLiteral("Tak dla wszystkich"),
                                         QMessageBox::YesRole);
        box.setDefaultButton(yes);
        box.exec();
        // Compared by button, since two of them share YesRole. The No button is the only one with
        // a rejecting role, so Qt makes it the escape button and closing the box answers mrNo.
        if (box.clickedButton() == all) return int32_t(mrYesToAll);
        return box.clickedButton() == no ? int32_t(mrNo) : int32_t(mrYes);
    };
    return settings;
}

void AnalysisBridge::Obliczenia19(ModelStore& store) {
    if (ModuleBusy && ModuleBusy()) {
        nb_.Get<MessagePresenter>().ShowMessage(MessageKind::Information, QString(),
                                                ModuleRun::Text("running", store.Language), mbOK,
                                                store.Language);
        return;
    }
    ComputeCommandHooks hooks = Hooks;
    hooks.Export = ExportSettings();
    kelta::Obliczenia19(store, nb_, hooks);
}

bool AnalysisBridge::EksportToKelta(ModelStore& store) {
    SolverInputSettings settings = ExportSettings();
    // Set here and not in Obliczenia19, because an export on its own has no compute command around
    // it to restore the button.
    settings.ReleaseMeshButton = ReleaseMeshButton;
    return kelta::EksportToKelta(store, nb_, settings).Ok;
}

} // namespace kelta
