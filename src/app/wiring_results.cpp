// The results road of the windows: the open results file, its loading and
// the results view it shows, the scheme change, the principal and von Mises
// stress commands, and the items of "Wyniki" that name the last files.

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QSpinBox>
#include <algorithm>

#include "analysis/binary_results.h"
#include "analysis/results_loading.h"
#include "analysis/results_view_controls.h"
#include "analysis/ui/analysis_bridge.h"
#include "analysis/ui/analysis_dialog.h"
#include "app/application.h"
#include "core/load_maxima.h"
#include "core/model_store.h"
#include "core/ui/main_window.h"
#include "core/ui/message_dialog.h"
#include "core/ui/text_file_viewer.h"
#include "core/unit_names.h"
#include "editor/ui/model_window.h"
#include "entry/ui/entry_windows.h"
#include "mesh/ui/mesh_tray.h"
#include "results/palette_state.h"
#include "results/scheme_switch.h"
#include "results/stress_commands.h"
#include "results/ui/results_display.h"
#include "view/ui/model_view.h"

#include "analysis/module_run.h"
#include "core/batch_import.h"
#include "core/geometry_division.h"
namespace kelta {

namespace {

// The solid view's drawing order is usable: every draw-order slot of the
// elements names an element.
bool CompleteDrawOrder(const ModelStore& store) {
    const int NE = store.Counters.NE;
    if (NE < 1) return false;
    for (int k = 1; k <= NE; ++k) {
        if (!store.HasMeshRecord(k)) return false;
        const int e = store.Mesh(k).DrawOrder;
        if (e < 1 || e > NE) return false;
    }
    return true;
}

} // namespace

void ApplicationWindows::InstallResults(ModelStore& store, ResultsWiringUses links) {
    OpenResults = std::make_unique<ResultsFile>();
    // The compute command's "results exist" road and "Wyniki" load through here.
    Analysis->ResultsLoader = [this](ModelStore& s, int bez, const QString& name) {
        LoadResults(s, bez, name);
    };
    Analysis->Hooks.LoadResults = [this, &store](const QString& path) { LoadResults(store, 1, path); };
    Form2->LoadResultsHook = [this, &store](const QString& path) { LoadResults(store, 1, path); };
    Run = std::make_unique<ModuleRun>();
    Analysis->Hooks.Launch = [this, &store] { LaunchModule(store); };
    Analysis->ModuleBusy = [this] { return Run->Running(); };
    ResultsNames = std::make_unique<ResultsRoadNames>();
    ResultView = std::make_unique<ResultViewState>();
    Analysis->Rewriter = [this, links](ModelStore& s, bool append) {
        return RewriteResults(s, *OpenResults, append, links.Get<MessagePresenter>());
    };
    // The analysis kind list presets the analysis dialog's kind.
    Form2->AnalysisKindHook = [this](int kind) {
        if (Form19) Form19->PressKind(kind);
    };
    // ... and its integration methods, the first one chosen.
    Form2->AnalysisMethodsHook = [this](const QStringList& items) {
        if (Form19) Form19->SetMethodItems(items);
    };

    Form2->SchemeHook = [links] { links.Get<ResultScene>().ZmianaSchematu(); };
    Form2->UncheckMultipleHook = [&store] { store.Options.Multigraph = false; };
    Form2->SchemeCategoryHook = [this, &store](int k) {
        return SchemeCategoryOf(store, &OpenResults->Info(), k);
    };
    // "Typ" in the results view: the set's category kept in the register and
    // in the results file.
    Form2->SchemeCategoryChangeHook = [this, &store, links](int k, int category) {
        if (!OpenResults->IsOpen() || category < 0) return;
        // A mode or a time step has no category to change.
        if (SchemeCategoryOf(store, &OpenResults->Info(), k) < 0) return Form2->ShowResultsCategory();
        ChangeSetCategory(store, *OpenResults, k, category, Form2->SchemeBar().Categories->itemText(category),
                          links.Get<MessagePresenter>());
    };
    Form2->Support2DVisibleHook = [links] { return links.Get<QuickSupportControls>().Support2DVisible(); };
    Display = std::make_unique<ResultsDisplay>(*View, *ResultView, *OpenResults);
    Display->Switches = [this, &store] {
        PictureSwitches w;
        // The solid view draws in its depth order; while none has been
        // computed (every slot names an element) the elements are drawn in
        // number order rather than not at all.
        w.SolidView = Form2->SolidViewOn() && CompleteDrawOrder(store);
        w.Widok3D = Widok3DDown();
        w.ShowLoads = Form2->ShowLoadsDown();
        w.ShowSupports = Form2->ShowSupportsDown();
        // "Wartości" writes the reactions' values as it writes the supports'.
        w.ReactionValues = store.Options.SupportValues;
        w.ViewMode = View->ViewModeChecked && View->ViewModeChecked();
        w.Snapshot = View->SnapshotInProgress && View->SnapshotInProgress();
        w.GeneralUnits = store.Units.GeneralUnits != 0;
        w.ForceUnit = QString::fromLatin1(ForceUnitNames[size_t(std::clamp(store.Units.ForceUnit, 0, 4))]);
        w.LengthUnit = QString::fromLatin1(LengthUnitNames[size_t(std::clamp(store.Units.LengthUnit, 0, 3))]);
        return w;
    };
    // "Główne 2-D" and "Von Mises" of the group "Oblicz naprężenia" on the
    // page "Ustaw": the model window's own buttons run the commands.
    auto stressHooks = [this, &store, links] {
        StressCommandHooks h;
        h.Axes.AxesLabel = [this](const QString& t) {
            if (Form2->Side().Axes) Form2->Side().Axes->setText(t);
        };
        h.Axes.PaletteActivate = [links] { links.Get<ResultPaletteWindows>().ActivateForm15(); };
        h.Axes.Repaint = [this] { View->SpeedButton24OK(); };
        h.Show.ShowMesh = [this] { Form2->SetMeshButtonDown(true); };
        h.Show.ReleaseSolidView = [&store, links] { links.Get<SolidViewServices>().ReleaseSolidView(store); };
        h.Show.SrodkiElementow = [&store, links] {
            SrodkiElementow(store, links, store.Options.ElementDisplacements);
        };
        h.Show.Repaint = [this] { View->SpeedButton24OK(); };
        h.Show.ForceMode = [this] { Form1->UstawTryb(Force); };
        h.Show.LengthUnit =
            QString::fromLatin1(LengthUnitNames[size_t(std::clamp(store.Units.LengthUnit, 0, 3))]).trimmed();
        return h;
    };
    Form2->PrincipalStressHook = [this, &store, stressHooks] {
        if (!store.ResultsLoaded) return;
        Naprezeniaglowne2D1Click(store, *ResultView, OpenResults.get(), Display->Buffers.Averages,
                                 stressHooks());
    };
    Form2->VonMisesHook = [this, &store, stressHooks] {
        if (!store.ResultsLoaded) return;
        VonMises2Click(store, *ResultView, OpenResults.get(), Display->Buffers.Averages, stressHooks());
    };
    Display->ResultsScheme = [this, &store, links] {
        // Until the palettes hand in their drawing, a scheme change repaints
        // what it loaded.
        SchemeDrawing drawing;
        drawing.Repaint = [this] { Form2->Repaint(); };
        drawing.ElementComponent = [this](int) { Form2->Repaint(); };
        drawing.NodeComponent = [this] { Form2->Repaint(); };
        drawing.DeleteAnnotations = [&store, links] {
            links.Get<DimensionControls>().Kasuj2Typ(store, SetofByte{0, 5, 6, 7});
        };
        drawing.RepaintUnderWay = [this] { return Form2->Gate.Tag > 0; };
        ShowScheme(store, drawing);
    };
    TForm1& f1 = *Form1;
    // "zbior2" and "zbior31" above "Pobierz" of "Grafika", "Zbior1" above
    // "Pobierz" of "Tekst": hidden until they name a file.
    auto item = [&f1](QMenu* menu, QAction* before, const char* name) {
        auto* a = new QAction(&f1);
        a->setObjectName(QString::fromLatin1(name));
        a->setVisible(false);
        menu->insertAction(before, a);
        return a;
    };
    QAction* zbior2 = item(f1.Grafika1, f1.Pobierz1, "zbior2");
    QAction* zbior31 = item(f1.Grafika1, f1.Pobierz1, "zbior31");
    QAction* zbior1 = item(f1.Zbirwynikw1, f1.Pobierz2, "Zbior1");
    LastResultsItems = {zbior1, zbior2};
    auto named = [](QAction* a, const QString& path) {
        if (path.isEmpty()) return;
        a->setText(path);
        a->setVisible(true);
    };
    auto load = [this, &store, zbior2, zbior31, named](int bez, const QString& name) {
        // The results come with the model they were computed for, read in
        // place of the one open: its changes are offered for saving first.
        if (!Form1->AskSaveChanges()) return;
        LoadResults(store, bez, name);
        named(zbior2, ResultsNames->LastText);
        named(zbior31, ResultsNames->LastBinary);
    };
    QObject::connect(f1.Pobierz1, &QAction::triggered, &f1, [load] { load(0, QString()); });
    QObject::connect(zbior2, &QAction::triggered, &f1, [load, zbior2] { load(1, zbior2->text()); });
    QObject::connect(zbior31, &QAction::triggered, &f1, [load, zbior31] { load(1, zbior31->text()); });
    // "Tekst" > "Pobierz": the chosen text file in the desktop's viewer.
    QObject::connect(f1.Pobierz2, &QAction::triggered, &f1, [this, &store, links, zbior1, named] {
        const QString path =
            QFileDialog::getOpenFileName(Form1.get(), QStringLiteral("Podaj nazwe zbioru wyników"),
                                         store.WorkingFolder, QStringLiteral("*.wyn *.WYN *.bit *.BIT;;*.*"));
        if (path.isEmpty()) return;
        named(zbior1, path);
        ResultsNames->TextPath = path;
        ShowTextFile(links, path, store.Language);
    });
    QObject::connect(zbior1, &QAction::triggered, &f1,
                     [&store, links, zbior1] { ShowTextFile(links, zbior1->text(), store.Language); });
}

void ApplicationWindows::LoadResults(ModelStore& store, int bez, const QString& name) {
    auto show = [this, &store](MessageKind kind, const QString& text, MessageButtons buttons) {
        return resultsRoad_.Get<MessagePresenter>().ShowMessage(kind, QString(), text, buttons,
                                                                store.Language);
    };
    ResultsRoadHooks h;
    h.AskForFile = [this, &store] {
        return QFileDialog::getOpenFileName(Form1.get(), QStringLiteral("Podaj nazwe zbioru wyników"),
                                            store.WorkingFolder,
                                            QStringLiteral("*.wyn *.WYN *.bit *.BIT;;*.*"));
    };
    h.ReadModel = [this](const QString& path) {
        Form1->SetModelPath(path);
        return Form1->ReadModelAgain();
    };
    h.ContinueWithoutModel = [show, &store](const QString& modelPath) {
        return show(MessageKind::Information, ResultsRoadText("noModel", store.Language).arg(modelPath),
                    mbYes | mbNo) == mrYes;
    };
    h.Error = [show](const QString& text) { show(MessageKind::Error, text, mbOK); };
    h.Information = [show](const QString& text) { show(MessageKind::Information, text, mbOK); };
    h.Monitor = [this](const QString& line) { resultsRoad_.Get<MonitorLog>().MonitorAppend(line); };
    h.BackToModel = [this] {
        OpenResults->Close();
        Form1->ReturnToModel();
    };
    h.Status = [this](const QString& text) {
        Form1->Label21->setText(text);
        Form1->Label21->setVisible(!text.isEmpty());
    };
    h.Verdict = [this](const QString& text) { Form1->ShowVerdict(text); };
    h.ShowResultsView = [this, &store] { ShowLoadedResults(store); };
    GrafikaWynikowPobierz(store, *OpenResults, *ResultsNames, bez, name, h);
}

void ApplicationWindows::ShowLoadedResults(ModelStore& store) {
    const ResultsFileInfo& info = OpenResults->Info();
    const bool converted = ResultsNames->Kind == ResultsFileKind::Text;
    // The results state: the display state reset, the model's editing
    // controls out of reach.
    ResetResultViewState(*ResultView, store);
    Form2->ApplyControlSettings(
        ResultsStateSettings(converted ? ResultsRoadKind::Conversion : ResultsRoadKind::Binary));
    if (!converted) Form1->UstawTryb(Zoom);
    // The run's language, the analysis kind and the sets in the spin box.
    Form1->SwitchLanguage(store.Language);
    // The list shows the run's kind while its results are shown; the kind
    // the user chose comes back with the model.
    if (kindBeforeResults_ < 0) kindBeforeResults_ = Form2->AnalysisParameters().Kind->currentIndex();
    Form2->ShowAnalysisKind(AnalysisKindItem(info.RunIntegers));
    const SchemeSpinSetup spin = SchemeSpinFor(info);
    Form2->ShowResultsSchemes(spin, ResultsSchemeList(info));
    ResultView->SchemeMin = spin.Minimum;
    ResultView->SchemeMax = spin.Maximum;
    ResultView->Scheme = spin.Value;
    // The switch of the model window: the mesh with its results.
    store.Settings.ShownElementCount = store.Counters.NE;
    store.Settings.VisibleGroups = SetofByte{0};
    store.Settings.MeshView = 1;
    store.Settings.ModelView = 0;
    Form2->ShowResultsView(ResultsNames->ModelPath);
    // The first set with its element-wise displacements.
    if (!info.Spectral()) ZmianaSchematuSilent(store, *OpenResults, *ResultView, 1, resultsRoad_, true);
    UstawMaxMinForce(store);
    Form2->Side().SchemeName->setText(ResultView->SchemeLabel);
    // The results-state display: diagrams for bars, maps for other elements
    // (the palettes set their buttons, the diagram scale and the colours).
    Form1->RefreshForms();
    Form2->SetModelWindowEnabled(true);
    Form2->ApplyControlSettings(ResultsDisplayControls(info.OtherThanBars));
    store.Counters.DiagramZoom = 1.0f;
    resultsRoad_.Get<ResultPaletteWindows>().ShowPalettes();
    resultsRoad_.Get<ResultPaletteSwitches>().ResultsStateDisplay(info.OtherThanBars);
    Form2->SetRepaintTag(0);
    Form2->FitAndRepaint();
}

void ApplicationWindows::CloseResultsView(ModelStore& store) {
    OpenResults->Close();
    resultsRoad_.Get<ResultPaletteWindows>().ClosePalettes();
    if (kindBeforeResults_ >= 0) Form2->ShowAnalysisKind(kindBeforeResults_);
    kindBeforeResults_ = -1;
    Tray->Hide();
    ResetResultViewState(*ResultView, store);
    ResultView->Chooser = SchemeChooserList();
    Display->Buffers.Cache.Free(store);
    Display->Buffers.Averages.Free();
    Form2->ModelRead(TextModelName, RefreshSchemeTables(store));
}

void ApplicationWindows::ShowScheme(ModelStore& store, const SchemeDrawing& drawing) {
    ResultViewState& v = *ResultView;
    v.CommonScale = store.Options.CommonScale;
    v.MultiDiagram = store.Options.Multigraph;
    v.Trace = store.Options.Trace;
    v.Scheme = Form2->Side().Scheme->value();
    v.SchemeMin = Form2->Side().Scheme->minimum();
    v.SchemeMax = Form2->Side().Scheme->maximum();
    const bool underWay = drawing.RepaintUnderWay();
    const bool ok = ZmianaSchematu(store, *OpenResults, v, resultsRoad_, drawing) || underWay;
    Form2->SetSchemeNameLabel(v.SchemeLabel);
    Form2->Side().SchemeName->setText(v.SchemeLabel);
    if (!ok)
        resultsRoad_.Get<MessagePresenter>().ShowMessage(MessageKind::Error, QString(),
                                                         ResultsRoadText("binaryUnreadable", store.Language) +
                                                             QStringLiteral("\n") + OpenResults->Info().Path,
                                                         mbOK, store.Language);
}

} // namespace kelta
