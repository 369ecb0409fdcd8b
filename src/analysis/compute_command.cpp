#include "analysis/compute_command.h"

#include <QFileInfo>
#include <exception>

#include "analysis/module_run.h"
#include "analysis/plane_model_check.h"
#include "analysis/results_loading.h"
#include "analysis/results_record.h"
#include "analysis/results_view_controls.h"
#include "core/file_names.h"
#include "core/messages.h"
#include "core/model_store.h"
#include "core/neighbours.h"
#include "mesh/bandwidth.h"
#include "platform/file_access.h"

namespace kelta {

namespace {

int32_t Ask(ModelStore& s, Uses<MessagePresenter> nb, uint8_t code) {
    const MessageEntry& m = FindMessage(code);
    return nb.Get<MessagePresenter>().ShowMessage(m.Kind, MessageTitle(m.Kind, s.Language),
                                                  MessageText(code, s.Language),
                                                  MessageButtonsFor(code, s.Language), s.Language);
}

void Call(const std::function<void()>& f) {
    if (f) f();
}

enum class KindAnswer { Load, DoNotLoad, Unreadable };

// The results at path, the file that will load, are of the analysis kind
// chosen, or the user, told which kind they are, asked to load them anyway.
// A file that cannot be read at all (gone, no regular file: a pipe put in
// its place in a shared folder) is named with the reason, and nothing is
// loaded; results whose head is damaged are left to the results road, which
// reports them.
KindAnswer LoadOtherKind(const ModelStore& s, Uses<MessagePresenter> nb, const QString& path, int chosen) {
    platform::FileFault fault = platform::FileFault::None;
    const auto run = ResultsRunIntegers(path, &fault);
    if (fault != platform::FileFault::None) {
        nb.Get<MessagePresenter>().ShowMessage(
            MessageKind::Error, MessageTitle(MessageKind::Error, s.Language),
            platform::ReadFaultMessage(fault, path, s.Language), mbOK, s.Language);
        return KindAnswer::Unreadable;
    }
    const int kind = run ? AnalysisKindItem(*run) : -1;
    if (kind < 0 || kind == chosen) return KindAnswer::Load;
    const QStringList kinds = AnalysisKindItems(s.Language);
    const QString text =
        (s.Language == 1
             ? QStringLiteral("The existing results are those of \"%1\", not of \"%2\" chosen.\r\r"
                              "[YES] - read the results of \"%1\",\r[NO] - read nothing.")
             : QStringLiteral("Istniejące wyniki są wynikami analizy „%1”, a nie wybranej „%2”.\r\r"
                              "[TAK] - wczytaj wyniki analizy „%1”,\r[NIE] - nie wczytuj niczego."))
            .arg(kinds.value(kind), kinds.value(chosen));
    return nb.Get<MessagePresenter>().ShowMessage(MessageKind::Confirmation,
                                                  MessageTitle(MessageKind::Confirmation, s.Language), text,
                                                  mbYes | mbNo, s.Language) == mrYes
               ? KindAnswer::Load
               : KindAnswer::DoNotLoad;
}

enum class PlaneChoice { Compute, Stop, Failed };

// A 2D model whose loads act in the directions it holds, or whose structure
// leaves its plane, would be computed wrong without a word: the user is
// told what was found and chooses. Yes makes the model 3D and its mesh
// again (bars are oriented and loads turned by the model's dimension), No
// computes it as it is, Cancel stops.
PlaneChoice PlaneModelChecked(ModelStore& s, ComputeCommandUses nb) {
    const PlaneModelLeak leak = FindPlaneModelLeak(s);
    if (!leak.Found()) return PlaneChoice::Compute;
    const int32_t answer = nb.Get<MessagePresenter>().ShowMessage(
        MessageKind::Confirmation, MessageTitle(MessageKind::Confirmation, s.Language),
        PlaneModelQuestion(s, leak), mbYes | mbNo | mbCancel, s.Language);
    if (answer == mrNo) return PlaneChoice::Compute;
    if (answer != mrYes) return PlaneChoice::Stop;
    s.Units.Model3D = 1;
    // The units travel with the model file: the model has changed, and is
    // saved before its input is written (the mark counts while the mesh is
    // shown, the button while the model is).
    nb.Get<ModelFileControls>().SetSaveButtonDown(true);
    s.Settings.ModelModifiedMark = 1;
    nb.Get<MeshDisplayControls>().SetMeshButtonDown(true);
    nb.Get<MeshServices>().GenerujSiatke(s);
    if (!nb.Get<MeshDisplayControls>().MeshButtonDown()) return PlaneChoice::Stop;
    return s.MeshErrorFlag == 1 ? PlaneChoice::Failed : PlaneChoice::Compute;
}

} // namespace

ComputeOutcome Obliczenia19(ModelStore& s, ComputeCommandUses nb, const ComputeCommandHooks& hooks) {
    auto failed = [&] {
        Call(hooks.GenMes);
        return ComputeOutcome::Failed;
    };
    s.MeshErrorFlag = 0;

    // Results on screen: back to the model, nothing is computed.
    if (s.ResultsLoaded) {
        Call(hooks.CloseModelWindow);
        Call(hooks.Geometria);
        return ComputeOutcome::BackToModel;
    }

    // Results of this model exist already: compute anew, load them, or stop.
    const QString bit = FindWithExtensionCase(ReplaceExtension(s.ModelFileName, QStringLiteral(".BIT")));
    const QString wyn = FindWithExtensionCase(ReplaceExtension(s.ModelFileName, QStringLiteral(".WYN")));
    if (!bit.isEmpty() || !wyn.isEmpty()) {
        const int32_t answer = Ask(s, nb, 90);
        if (answer == mrCancel) return ComputeOutcome::Cancelled;
        if (answer == mrNo) {
            // As "Wyniki": results that are not those of the model as it is
            // are not loaded, and the model stays open with its changes.
            const QString refusal =
                ResultsRefusal(s, nb.Get<ModelFileControls>(), nb.Get<MeshDisplayControls>());
            if (!refusal.isEmpty()) {
                nb.Get<MessagePresenter>().ShowMessage(MessageKind::Information,
                                                       MessageTitle(MessageKind::Information, s.Language),
                                                       refusal, mbOK, s.Language);
                return ComputeOutcome::Cancelled;
            }
            // The file that loads is the one "Wyniki" loads: the last run's
            // results, which may be its text results beside an older
            // results file (a run stopped after the steps it completed);
            // only a ".WYN" left: it is converted, the ".BIT" road could
            // only fail. Its kind, not another file's, is the one named.
            const QString last = ResultsFileToLoad(s.ModelFileName);
            const QString toLoad = QFileInfo(last).isFile() || wyn.isEmpty() ? last : wyn;
            // Results of another kind than the one chosen are loaded only
            // when the user, told which kind they are, asks for them.
            if (LoadOtherKind(s, nb, toLoad, hooks.Export.AnalysisKind) != KindAnswer::Load)
                return ComputeOutcome::Cancelled;
            // A cancelled save question keeps the model: nothing is loaded.
            if (!nb.Get<ModelFileControls>().CloseModel()) return ComputeOutcome::Cancelled;
            try {
                if (hooks.LoadResults) hooks.LoadResults(toLoad);
            } catch (const std::exception&) {
                s.MeshErrorFlag = 1;
            }
            return ComputeOutcome::ResultsLoaded;
        }
    }

    // The model's name goes into the parameter file of the run (its input
    // and results are the model's name with another extension): one that
    // cannot stand on its line there is refused before anything is written.
    for (const QString& path : {s.ModelFileName, hooks.Export.Path})
        if (const QString refusal = ParameterFileNameRefusal(path, s.Language); !refusal.isEmpty()) {
            nb.Get<MessagePresenter>().ShowMessage(
                MessageKind::Error, MessageTitle(MessageKind::Error, s.Language), refusal, mbOK, s.Language);
            return ComputeOutcome::Cancelled;
        }

    try {
        // With the model shown, the mesh is made whole with its nodal loads
        // and supports, as "Gen. MES" makes it: the mesh kept for drawing the
        // model has neither, and the loads or supports may have changed since.
        if (s.Settings.ModelView) {
            nb.Get<MeshDisplayControls>().SetMeshButtonDown(true);
            nb.Get<MeshServices>().GenerujSiatke(s);
            // The save question was cancelled: nothing is computed.
            if (!nb.Get<MeshDisplayControls>().MeshButtonDown()) return ComputeOutcome::Cancelled;
        }
    } catch (const std::exception&) {
        return failed();
    }
    const QString caption = hooks.ModelCaption ? hooks.ModelCaption() : s.ModelFileName;
    if (s.MeshErrorFlag == 1 || QFileInfo(caption).fileName() == QLatin1String("Noname1.klt") || caption.isEmpty())
        return failed();

    try {
        switch (PlaneModelChecked(s, nb)) {
        case PlaneChoice::Stop:
            return ComputeOutcome::Cancelled;
        case PlaneChoice::Failed:
            return failed();
        case PlaneChoice::Compute:
            break;
        }
    } catch (const std::exception&) {
        return failed();
    }

    if (nb.Get<MonitorLog>().MonitorVisible()) Call(hooks.CloseMonitor);

    if (nb.Get<MeshDisplayControls>().BandwidthReductionEnabled()) {
        try {
            Optymalizujpolpasmo2(s, nb);
        } catch (const std::exception&) {
            return failed();
        }
    }
    if (s.MeshErrorFlag == 1) return failed();

    // The input, the saved model and the results must belong together: a
    // changed model is saved before its input is written.
    if (UnsavedChanges(s, nb.Get<ModelFileControls>())) {
        if (Ask(s, nb, 10) != mrYes) return ComputeOutcome::Cancelled;
        if (!nb.Get<ModelFileControls>().SaveModel()) return ComputeOutcome::Cancelled;
        s.Settings.ModelModifiedMark = 0;
    }

    try {
        if (!EksportToKelta(s, nb, hooks.Export).Ok) return failed();
    } catch (const std::exception&) {
        return failed();
    }

    try {
        if (!nb.Get<ModelFileControls>().CloseModel()) return ComputeOutcome::Cancelled;
        Call(hooks.ShowMainWindow);
    } catch (const std::exception&) {
        return ComputeOutcome::Launched;
    }
    try {
        Call(hooks.Launch);
    } catch (const std::exception&) {
    }
    return ComputeOutcome::Launched;
}

bool TrayRunsCompute(const QString& runCaption, int objectCount) {
    return objectCount >= 1 && (runCaption == QLatin1String("OBLICZ") || runCaption == QLatin1String("RUN"));
}

TrayCloseAction TrayCloseButton(const QString& caption) {
    if (caption == QLatin1String("Zamknij") || caption == QLatin1String("Close")) return TrayCloseAction::Hide;
    if (caption == QLatin1String("Przerwij") || caption == QLatin1String("Break")) return TrayCloseAction::Stop;
    return TrayCloseAction::Nothing;
}

} // namespace kelta
