// The computation's road through the windows: the analysis bridge and its
// dialog, the ribbon's spin edits mirrored in the dialogs' fields, the run of
// the computation module with its "Przerwij", the monitor, and what closing
// the model window ends.

#include <QAction>
#include <QBoxLayout>
#include <QCalendarWidget>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <algorithm>

#include "analysis/module_run.h"
#include "analysis/results_loading.h"
#include "analysis/results_record.h"
#include "analysis/run_watch.h"
#include "analysis/ui/analysis_bridge.h"
#include "analysis/ui/analysis_dialog.h"
#include "analysis/ui/monitor_window.h"
#include "app/application.h"
#include "core/file_names.h"
#include "core/model_store.h"
#include "core/ui/main_window.h"
#include "core/ui/message_dialog.h"
#include "core/ui/options_dialog.h"
#include "core/ui/qt_translations.h"
#include "editor/ui/model_window.h"
#include "mesh/mesh_generator.h"
#include "platform/memory_status.h"
#include "results/ui/results_display.h"

#include "core/batch_import.h"
namespace kelta {

namespace {

// Back to the model beside the output, in whatever case its extension is;
// without one the caption changes and nothing opens.
void BackToModel(TForm1& form1, const QString& output) {
    const QString model = FindWithExtensionCase(ReplaceExtension(output, QStringLiteral(".KLT")));
    form1.SetModelPath(model.isEmpty() ? ReplaceExtension(output, QStringLiteral(".KLT")) : model);
    if (!model.isEmpty()) form1.ReturnToModel();
}

} // namespace

void ApplicationWindows::LaunchModule(ModelStore& store) {
    const QString input = Analysis->InputName();
    const QString output = ReplaceExtension(input, QStringLiteral(".WYN"));
    // The names of the input just written; a spectral analysis keeps its
    // accelerogram in the input field (the model's input is none).
    Form19->SetWrittenInput(input, output);
    Form19->Uruchom_analizer();
    // The model is closed on this road: a run that did not start brings it back.
    if (!Run->Running()) BackToModel(*Form1, output);
    (void)store;
}

bool ApplicationWindows::StartModule(ModelStore& store, const QString& input, const QString& output,
                                     const RunParameters& parameters, ModuleRunUses links) {
    const int lang = store.Language;
    ModuleRun::Request r;
    r.ModulePath =
        ModuleProgramPath(ModuleFolder.isEmpty() ? QCoreApplication::applicationDirPath() : ModuleFolder);
    r.ParameterFile = ParameterFilePath();
    r.InputPath = input;
    r.OutputPath = output;
    r.Parameters = parameters;
    r.Language = lang;
    auto message = [links, lang](const QString& text) {
        links.Get<MessagePresenter>().ShowMessage(MessageKind::Error, QString(), text, mbOK, lang);
    };
    QLabel* label = Form1->Label21;
    if (!StopButton) {
        StopButton = new QPushButton(label->parentWidget());
        StopButton->setObjectName(QStringLiteral("StopButton"));
        StopButton->hide();
        // Beside the progress text.
        if (auto* layout = qobject_cast<QBoxLayout*>(label->parentWidget()->layout()))
            layout->insertWidget(layout->indexOf(label) + 1, StopButton);
        QObject::connect(StopButton, &QPushButton::clicked, StopButton, [this] { Run->Break(); });
    }
    QPushButton* stop = StopButton;
    stop->setText(lang == 1 ? QStringLiteral("Break") : QStringLiteral("Przerwij"));
    Analysis->MonitorAppend(lang == 1 ? QStringLiteral("Calculating modules was launched. ")
                                      : QStringLiteral("Uruchomiono moduł obliczeniowy. "));
    Analysis->MonitorAppend((lang == 1 ? QStringLiteral("Input:  => ") : QStringLiteral("Dane:   => ")) +
                            input);
    Analysis->MonitorAppend((lang == 1 ? QStringLiteral("Output: => ") : QStringLiteral("Wyniki: => ")) +
                            output);
    Analysis->MonitorAppend(QStringLiteral("=>"));
    Run->OnLog = [this, &store](const QString& line) {
        Analysis->MonitorAppend(LogLineInModelUnits(line, store.Units));
    };
    Run->OnFinished = [this, &store, links, output, message, label, stop](const ModuleRun::Outcome& o) {
        label->hide();
        stop->hide();
        // "Tekst" and "Grafika" of "Wyniki" name the output.
        auto offerOutput = [this, output] {
            for (QAction* a : LastResultsItems) {
                if (!a) continue;
                a->setText(output);
                a->setVisible(true);
            }
        };
        // Text results this run wrote are named as its own beside the model.
        if (o.Success || (o.HasStatus && o.StatusCode == 8 && o.ResultsWritten))
            RecordOutputWritten(ModelBeside(output));
        if (o.Success) {
            offerOutput();
            store.SetWorkingFolder(QFileInfo(output).absolutePath());
            // "Computation is in progress" goes with the run; the verdict
            // follows the results road, which reads the model again (and
            // tells its own refusal when it loads nothing).
            Form1->statusBar()->clearMessage();
            Analysis->GrafikaWynikowPobierz(store, 1, output);
            if (store.ResultsLoaded)
                Form1->statusBar()->showMessage(o.Warning             ? o.StatusMessage
                                                : store.Language == 1 ? QStringLiteral(" Analysis  OK")
                                                                      : QStringLiteral(" Analiza  OK"));
            // Results written with steps out of equilibrium: the module's line
            // stays in the status bar and is shown once the results are up.
            if (o.Warning)
                links.Get<MessagePresenter>().ShowMessage(MessageKind::Information, QString(),
                                                          o.StatusMessage, mbOK, store.Language);
        } else {
            // A run stopped at a step that did not converge wrote the sets of
            // the steps before it: the menu offers them and the message says where.
            const bool completedSteps = o.HasStatus && o.StatusCode == 8 && o.ResultsWritten;
            if (completedSteps) offerOutput();
            message(completedSteps ? o.Text + QLatin1Char('\n') +
                                         ModuleRun::Text("completedSteps", store.Language).arg(output)
                                   : o.Text);
            BackToModel(*Form1, output);
            // The run's outcome after the model is back (its read clears the line).
            Form1->statusBar()->showMessage(!o.StatusMessage.isEmpty() && o.StatusCode != 0 ? o.StatusMessage
                                                                                            : QString());
        }
        links.Get<StatusControls>().RebuildQuickAccess();
    };
    QString refusal;
    if (!Run->Start(r, refusal)) {
        message(refusal);
        return false;
    }
    label->setText(lang == 1 ? QStringLiteral("Calculation in progress. Please wait...")
                             : QStringLiteral("Obliczenia w toku.  Proszę czekać..."));
    label->show();
    stop->show();
    return true;
}

void ApplicationWindows::Timer1Timer() {
    if (Image1 && Calendar1) {
        const bool picture = Image1->isVisible() || !Calendar1->isVisible();
        Image1->setVisible(!picture);
        Calendar1->setVisible(picture);
    }
    if (Label74) Label74->setText(FreeMemoryText(platform::AvailableMemoryBytes()));
}

QSpinBox* ApplicationWindows::MirroredField(const QString& field) const {
    if (field == QLatin1String("TPagesDlg.SpinEdit5")) return PagesDlg->SpinEdit5;
    const TForm19& d = *Form19;
    const std::pair<const char*, QSpinBox*> fields[] = {
        {"TForm19.SpinEdit1", d.SpinEditT[0]}, {"TForm19.SpinEdit2", d.SpinEditT[1]},
        {"TForm19.SpinEdit3", d.SpinEditT[2]}, {"TForm19.SpinEdit4", d.SpinEditT[3]},
        {"TForm19.SpinEdit5", d.SpinEdit5},    {"TForm19.SpinEdit6", d.SpinEdit6},
        {"TForm19.SpinEdit7", d.SpinEdit7},    {"TForm19.SpinEdit8", d.SpinEdit8},
        {"TForm19.SpinEdit9", d.SpinEdit9},    {"TForm19.SpinEdit10", d.SpinEdit10},
        {"TForm19.SpinEdit11", d.SpinEdit11},  {"TForm19.SpinEdit12", d.SpinEdit12},
        {"TForm19.SpinEdit13", d.SpinEdit13}};
    for (const auto& [name, spin] : fields)
        if (field == QLatin1String(name)) return spin;
    return nullptr;
}

// Each ribbon spin edit shows its dialog field's range and value from the
// start, and follows the field when the dialog changes it; the ribbon's own
// changes reach the field through MirrorSpinHook. Setting an equal value
// emits nothing, so the two never call each other back and forth.
void ApplicationWindows::LinkMirroredSpins() {
    const std::vector<QSpinBox*>& spins = Form2->AnalysisParameters().MirroredSpins;
    for (size_t k = 0; k < spins.size(); ++k) {
        QSpinBox* ribbon = spins[k];
        QSpinBox* source = MirroredField(QString::fromLatin1(TForm2::MirroredSpinEdits()[k].second));
        if (!ribbon || !source) continue;
        {
            const QSignalBlocker quiet(ribbon);
            ribbon->setRange(source->minimum(), source->maximum());
            ribbon->setValue(source->value());
        }
        QObject::connect(source, &QSpinBox::valueChanged, ribbon, &QSpinBox::setValue);
    }
}

void ApplicationWindows::InstallAnalysis(ModelStore& store,
                                         Uses<StatusControls, ResultPaletteWindows, MessagePresenter> links) {
    Analysis->MonitorWindow = Info1.get();
    Info1->ShowAbout = [this] { Form1->Oprogramie1Click(); };
    Info1->RefreshGate = &Form2->Gate;

    // The analysis dialog, reached by "&Analiza" > "Oblic&zenia" and run
    // without being shown by the compute command.
    // A window of its own, like the program's other windows: as a child of
    // the main window its controls would be taken for the main window's.
    Form19 = std::make_unique<TForm19>(store);
    Analysis->Dialog = Form19.get();
    // The ribbon's spin edits of the analysis groups and "Precyzja liczb"
    // write into the dialog fields the run parameters are read from.
    Form2->MirrorSpinHook = [this](const QString& field, int value) {
        if (QSpinBox* spin = MirroredField(field)) spin->setValue(value);
    };
    LinkMirroredSpins();
    Form2->ElementResultsHook = [this] {
        if (DrawElementComponent) DrawElementComponent();
    };
    TForm19& d = *Form19;
    d.ModuleBusy = [this] { return Run && Run->Running(); };
    d.StatusText = [this](const QString& text) { Form1->statusBar()->showMessage(text); };
    d.Information = [&store, links](const QString& text) {
        links.Get<MessagePresenter>().ShowMessage(MessageKind::Information, QString(), text, mbOK,
                                                  store.Language);
    };
    d.FolderChosen = [&store](const QString& folder) { store.SetWorkingFolder(folder); };
    // "Parametry NL" turns the options dialog to its "Nieliniowość" page.
    d.ShowNonlinearOptions = [this] { PagesDlg->ShowAtPage(TPagesDlg::NonlinearPage); };
    d.Launch = [this, &store, links](const QString& input, const QString& output, const RunParameters& p) {
        return StartModule(store, input, output, p, links);
    };
    // The dialog's "Oblicz" on the model open computes it as the ribbon's does.
    d.ComputeModel = [this] { Form2->SpeedButton11MouseUp(); };
    // The compute road writes the input with the dialog's kind.
    Analysis->AnalysisKind = [this] { return std::max(0, Form19->Kind()); };
    // "&Analiza" > "Oblic&zenia" presses the kind of the model window's
    // list, and a kind button of the dialog sets the list (its change
    // handler follows).
    QObject::connect(Form1->Obliczenia, &QAction::triggered, Form1.get(),
                     [this] { Form19->ObliczeniaClick(Form2->AnalysisParameters().Kind->currentIndex()); });
    d.KindChanged = [this](int kind) { Form2->AnalysisParameters().Kind->setCurrentIndex(kind); };
    Analysis->AbandonRun = [this] {
        if (Run) Run->Abandon();
    };

    // The start picture and the calendar take turns in the main window, in
    // one place that keeps the size of the larger of the two whichever is
    // shown: were the place sized by the one shown, every first showing of
    // the calendar would raise the window's minimum height and grow it for
    // good (the window never shrinks back to the picture). The memory label
    // sits in the model window's status bar.
    if (auto* row = qobject_cast<QBoxLayout*>(Form1->centralWidget()->layout())) {
        auto* place = new QWidget(Form1->centralWidget());
        place->setObjectName(QStringLiteral("PictureOrCalendar"));
        auto* cell = new QGridLayout(place);
        cell->setContentsMargins(0, 0, 0, 0);
        auto* picture = new QLabel(QStringLiteral("Kelta Free"), place);
        picture->setObjectName(QStringLiteral("Image1"));
        auto* calendar = new QCalendarWidget(place);
        calendar->setObjectName(QStringLiteral("Calendar1"));
        calendar->setLocale(ProgramLocale(store.Language));
        calendar->setMaximumHeight(150);
        for (QWidget* w : {static_cast<QWidget*>(picture), static_cast<QWidget*>(calendar)}) {
            QSizePolicy keep = w->sizePolicy();
            keep.setRetainSizeWhenHidden(true);
            w->setSizePolicy(keep);
            cell->addWidget(w, 0, 0);
        }
        calendar->hide();
        row->insertWidget(0, place);
        Image1 = picture;
        Calendar1 = calendar;
    }
    Label74 = new QLabel(Form2.get());
    Label74->setObjectName(QStringLiteral("Label74"));
    Form2->statusBar()->addPermanentWidget(Label74);
    QObject::connect(Form1->Timer1, &QTimer::timeout, Form1.get(), [this] { Timer1Timer(); });
    // Closing the model window ends the model: the last run's parameter file
    // goes with it, unless the module still runs; the windows of the model
    // hide, and the results file is released.
    Form2->ParameterFileHook = [] { return ParameterFilePath(); };
    CloseModelHooks& close = Form2->CloseHooks;
    close.ModuleRunning = [this] { return Run && Run->Running(); };
    close.HideModelWindows = [this] { HideModelWindows(); };
    // A model that replaces another (opened, re-read, new) starts without
    // the windows of the one before.
    Form1->CloseModelWindows = [this] { HideModelWindows(); };
    close.ClearMesh = [this, &store] { Mesh->ZerujMES(store); };
    close.ClearPicture = [this] {
        if (Form2->ClearDrawingHook) Form2->ClearDrawingHook();
    };
    close.ShowModel = [this, &store] { Mesh->PokazModel(store, false); };
    close.LeaveResults = [this, links] {
        links.Get<ResultPaletteWindows>().ClosePalettes();
        if (kindBeforeResults_ >= 0) Form2->ShowAnalysisKind(kindBeforeResults_);
        kindBeforeResults_ = -1;
    };
    close.ReleaseResultsFile = [this] {
        OpenResults->Close();
        if (Display) Display->Buffers.Averages.Free();
    };

    ComputeCommandHooks& h = Analysis->Hooks;
    h.CloseModelWindow = [this] { Form2->close(); };
    h.Geometria = [this] { Form1->SpeedButton2Click(); };
    // "Gen. MES" clicked: with the mesh shown it goes back to the model.
    h.GenMes = [this] { Form2->ModelCommands().Mesh->click(); };
    h.ModelCaption = [this] { return Form2->windowTitle(); };
    h.ShowMainWindow = [this] {
        Form1->show();
        KeepMainWindowClear();
        Form1->raise();
    };
    h.CloseMonitor = [this] { Analysis->Monitor(); };
    Analysis->ReleaseMeshButton = [this] {
        Form2->ModelCommands().Mesh->setChecked(false);
        if (Form2->MeshHooks.ShowCaption) Form2->MeshHooks.ShowCaption(false);
    };
    // "Export do KELTa" of the application menu: while the mesh is shown.
    QAction* exportAction = Form2->Exports().Kelta;
    QObject::connect(exportAction, &QAction::triggered, Form2.get(),
                     [this, &store] { Analysis->EksportToKelta(store); });
    QObject::connect(Form2->Frame().ApplicationMenu, &QMenu::aboutToShow, exportAction,
                     [exportAction, &store] {
                         exportAction->setEnabled(store.Settings.MeshView && store.Counters.NE > 0 &&
                                                  !store.ResultsLoaded);
                     });
    // "Export do SAP4": the mesh in SAP IV's layout, while the mesh is shown.
    QAction* sapAction = Form2->Exports().Sap4;
    QObject::connect(sapAction, &QAction::triggered, Form2.get(),
                     [this, &store] { Analysis->EksportToSAP4(store); });
    QObject::connect(Form2->Frame().ApplicationMenu, &QMenu::aboutToShow, sapAction, [sapAction, &store] {
        sapAction->setEnabled(store.Settings.MeshView && store.Counters.NE > 0 && !store.ResultsLoaded);
    });
}

} // namespace kelta
