#pragma once
// The analysis bridge as the other windows reach it: the compute command,
// the solver input export ("Export do KELTa"), the analysis dialog and the
// monitor log, which the monitor window shows when it is given one.

#include <QStringList>

#include "analysis/compute_command.h"
#include "core/neighbours.h"

class QAction;
class QWidget;

namespace kelta {

class Tinfo1;
class TForm19;

class AnalysisBridge : public MonitorLog,
                       public AnalysisWindows,
                       public ComputeCommands,
                       public ResultsFileCommands {
  public:
    // What it uses of the other windows.
    using Services = Uses<ModelFileControls, SchemeListControls, MeshDisplayControls, StatusControls,
                          MonitorLog, AnalysisWindows, MeshServices, MessagePresenter>;

    AnalysisBridge(ModelStore& store, Services nb, QWidget* dialogParent);

    void MonitorAppend(const QString& line) override;
    bool MonitorVisible() const override;
    void Monitor() override;
    void AnalysisDialogActivate() override;
    void CloseWindows() override;
    bool MayClose() override;
    // The run's status file is read within one tick of the run watch's
    // timer, so a close request never meets a read under way.
    bool WatchBusy() const override { return false; }
    // The windows of the bridge, once they exist (the application makes them).
    Tinfo1* MonitorWindow = nullptr;
    TForm19* Dialog = nullptr;
    // Asks whether to stop a running computation and close the program
    // (true: stop it); the application's message box, replaced by tests.
    std::function<bool(const QString& question)> AskStopAndClose;
    // Ends the running computation without reporting it (the program closes).
    std::function<void()> AbandonRun;
    // The input written last: the dialog's input and, beside it, its output.
    void SetAnalysisInputName(const QString& name) override;
    // "Export do SAP4".
    bool EksportToSAP4(ModelStore& store);
    void Obliczenia19(ModelStore& store) override;
    bool EksportToKelta(ModelStore& store) override;
    void GrafikaWynikowPobierz(ModelStore& store, int bez, const QString& name) override {
        if (ResultsLoader) ResultsLoader(store, bez, name);
    }
    bool DopiszSchematDoBin(ModelStore& store, int Dopisz) override {
        return Rewriter && Rewriter(store, Dopisz == 1);
    }
    // The rewriter of the open results file; set by the application.
    std::function<bool(ModelStore&, bool append)> Rewriter;
    // True while a computation module started by "Oblicz" runs: the
    // command is then refused before anything is written.
    std::function<bool()> ModuleBusy;
    // The results road of the windows; set by the application.
    std::function<void(ModelStore&, int, const QString&)> ResultsLoader;

    // What the windows around the command give it; set by the application.
    ComputeCommandHooks Hooks;
    // The model window's analysis kind list (0 linear statics .. 5).
    std::function<int()> AnalysisKind;
    // Sets "Gen. MES" up with its caption; the export on its own calls it
    // when the user stops at an undefined load scheme.
    std::function<void()> ReleaseMeshButton;

    const QStringList& Log() const { return log_; }
    const QString& InputName() const { return inputName_; }

  private:
    SolverInputSettings ExportSettings();

    ModelStore& store_;
    Services nb_;
    QWidget* parent_;
    QStringList log_;
    QString inputName_;
    bool monitorVisible_ = false;
};

} // namespace kelta
