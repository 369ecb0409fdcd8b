#include "app/application.h"

#include <new>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <exception>

#include "analysis/run_watch.h"
#include "analysis/ui/analysis_bridge.h"
#include "analysis/ui/analysis_dialog.h"
#include "analysis/ui/monitor_window.h"
#include "platform/memory_release.h"
#include "platform/memory_status.h"
#include <QCalendarWidget>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QTimer>

#include <QPushButton>
#include <QStatusBar>

#include "analysis/binary_results.h"
#include "analysis/module_run.h"
#include "analysis/results_loading.h"
#include "analysis/results_view_controls.h"
#include "app/result_commands_wiring.h"
#include "app/wiring_animation.h"
#include "app/wiring_charts.h"
#include "core/appearance_profile.h"
#include "core/batch_import.h"
#include "core/file_names.h"
#include "core/geometry_division.h"
#include "core/load_maxima.h"
#include "core/model_cleaning.h"
#include "core/model_file.h"
#include "core/model_store.h"
#include "core/ui/about_box.h"
#include "core/ui/appearance_keeper.h"
#include "core/ui/appearance_targets.h"
#include "core/ui/batch_import_command.h"
#include "core/ui/file_dialogs.h"
#include "core/ui/hint_window.h"
#include "core/ui/main_window.h"
#include "core/ui/message_dialog.h"
#include "core/ui/options_dialog.h"
#include "core/ui/qt_translations.h"
#include "core/ui/screen_fit.h"
#include "core/ui/text_editor_window.h"
#include "core/undo_history.h"
#include "core/unit_names.h"
#include "editor/ui/model_window.h"
#include "editor/ui/model_window_appearance.h"
#include "editor/ui/pointer_host.h"
#include "editor/ui/ribbon_bar.h"
#include "editor/ui/ribbon_commands.h"
#include "entry/ui/annotation_windows.h"
#include "entry/ui/dimension_bar.h"
#include "entry/ui/entry_windows.h"
#include "entry/ui/floating_label.h"
#include "entry/ui/group_list_window.h"
#include "entry/ui/start_values.h"
#include "entry/ui/support2d_window.h"
#include "entry/ui/value_window.h"
#include "mesh/mesh_generator.h"
#include "mesh/ui/mesh_tray.h"
#include "platform/program_launch.h"
#include "register/register_close.h"
#include "register/register_ops.h"
#include "register/ui/material_window.h"
#include "register/ui/register_window.h"
#include "register/ui/section_window.h"
#include "register/ui/units_window.h"
#include "results/chart_commands.h"
#include "results/palette_state.h"
#include "results/scheme_switch.h"
#include "results/stress_commands.h"
#include "results/ui/animation_windows.h"
#include "results/ui/chart_window.h"
#include "results/ui/palette_windows.h"
#include "results/ui/report_window.h"
#include "results/ui/results_display.h"
#include "results/ui/scheme_calculator_window.h"
#include "results/ui/scheme_chooser_window.h"
#include "results/ui/section_window.h"
#include "solidview/solid_view.h"
#include "view/ui/drawing_area.h"
#include "view/ui/drawing_commands.h"
#include "view/ui/model_view.h"
#include "view/ui/view_buttons.h"

namespace kelta {

namespace {

// Runs a call after each time the watched window is shown, once the window
// system has placed it.
class ShownWatch : public QObject {
  public:
    ShownWatch(QObject* parent, std::function<void()> call) : QObject(parent), call_(std::move(call)) {}
    bool eventFilter(QObject*, QEvent* event) override {
        // A window shown maximized or resized gets its final size after the
        // show: both call, once the events in hand are done.
        if (event->type() == QEvent::Show || event->type() == QEvent::Resize)
            QTimer::singleShot(0, this, [this] { call_(); });
        return false;
    }

  private:
    std::function<void()> call_;
};

} // namespace

KeltaApplication::KeltaApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool KeltaApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::bad_alloc&) {
        if (OutOfMemoryHandler)
            OutOfMemoryHandler();
        else if (ErrorHandler)
            ErrorHandler(QStringLiteral("Out of memory"));
    } catch (const std::exception& e) {
        if (ErrorHandler) ErrorHandler(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        if (ErrorHandler) ErrorHandler(QStringLiteral("Unknown error"));
    }
    return false;
}

ApplicationWindows::ApplicationWindows(ModelStore& store, const QStringList& arguments)
    : Links(Neighbours::Defaults()), Messages(std::make_unique<QtMessagePresenter>()) {
    Links.Messages = Messages.get();
    // The off-screen pictures, the window's backing store and the frames are
    // remade at every resize: their memory is reused, not faulted in anew.
    platform::KeepPictureSizedBlocks();
    // Whatever place a window had (a profile made on a larger screen, a
    // default size), it opens on the screen the user has.
    KeepWindowsOnScreen();
    Catalogue.Load(QCoreApplication::applicationDirPath() + QStringLiteral("/data"));
    // Created in this order, each once:
    // TForm1, TAboutBox, TBeton, TPrzekroj, TForm11, TForm8, TForm9, TForm4,
    // TFiszka, TForm7, THelp1, Tinfo1, TJednostki, TCalc, TForm6, TForm12,
    // TObwiednia, TPagesDlg, TOpis, TPdf, TForm13, TTacka, TTacka1, TForm5,
    // TForm14, TForm10, TForm15, TUnitStop, TSupport2D, TForm2, TForm3,
    // TOblicz, TForm16, TForm17, TForm19, TLabelUnit, TTextUnit, TText2Unit,
    // TUnitWykres, TUnitWymiary.
    Form1 = std::make_unique<TForm1>(store, Links, arguments);
    AboutBox = std::make_unique<TAboutBox>(store, Form1.get());
    Beton = std::make_unique<TBeton>(store, Links, Catalogue.Materials, Form1.get());
    Przekroj = std::make_unique<TPrzekroj>(store, Links, Catalogue.Profiles, Form1.get());
    Fiszka = std::make_unique<TFiszka>(store);
    Form1->Fiszka = Fiszka.get();
    Help1 = std::make_unique<THelp1>(store);
    Info1 = std::make_unique<Tinfo1>(store);
    Jednostki = std::make_unique<TJednostki>(store, Links, Form1.get());
    Calc = std::make_unique<TCalc>();
    Form12 = std::make_unique<TForm12>(store, Links, *Przekroj, *Beton, Form1.get());
    PagesDlg = std::make_unique<TPagesDlg>(store, Links);
    PagesDlg->LineDivision = kelta::LineDivision;
    Opis = std::make_unique<TOpis>(store);
    Form2 = std::make_unique<TForm2>(store, *Form1);
    Links.Editor = Form2.get();
    InstallModelView(store);
    InstallEntry(store);
    InstallMesh(store);
    InstallAnalysis(store);
    InstallResults(store);
    InstallCharts(store);
    InstallResultCommands(store);
    InstallSolidView(store);
    InstallPointer(store);
    InstallSchemeCalculator(store);
    InstallSteelCheck(store);
    InstallEditorCommands(store);
    InstallAnimation(store);

    TForm1& f1 = *Form1;
    // Qt's own dialogs speak the program's language from the start.
    UseQtTranslations(store.Language);
    Messages->SetParent(Form1.get());
    Messages->HintWindow = [this](const QString& a, const QString& b, const QString& c, const QString& d) {
        Form1->UstawFiszka(a, b, c, d);
    };
    Messages->HideHintWindow = [this] { Form1->HideHints(); };
    // "Jednostki" of the model window opens and closes the units window.
    Form2->UnitsHook = [this] { Jednostki->Toggle(); };
    // "Opis projektu" of the model window shows the description editor, or
    // hides it (closing it, so a changed text marks the model as changed).
    Form2->DescriptionHook = [this] {
        if (Opis->isVisible()) {
            Opis->close();
            return;
        }
        Opis->show();
        Opis->raise();
        Opis->activateWindow();
    };
    // "Rejestr" opens the register window over the model window.
    Form2->RegisterHook = [this] { Form12->DodajMaterial(Form2.get(), OpenedFromModel); };
    Form2->RegisterRefreshHook = [this] {
        if (Form12->isVisible()) Form12->Refresh();
    };
    Form2->RegisterResetHook = [this] { Form12->Reset(); };
    Form2->RegisterClearHook = [this, &store] {
        NotUsedMaterials(store, Links, SetofByte{1, 2, 3, 4, 5}, true);
        if (Form12->isVisible()) Form12->Refresh();
    };
    f1.SetWindowCloser(TForm1::OtherWindow::Form12, [this] {
        if (Form12->isVisible()) Form12->ZamknijMaterial();
    });
    f1.ShowDescription = [this](const QString& text) { Opis->SetText(text); };
    // The description editor's text is the model's description.
    QObject::connect(Opis->RichEdit1, &QPlainTextEdit::textChanged, Opis.get(),
                     [this, &store] { store.Description = Opis->Text(); });
    QObject::connect(f1.PlikWsadowy, &QAction::triggered, Form1.get(), [this, &store] {
        if (!Form1->AskSaveChanges()) return;
        BatchImportCommandContext context;
        context.ProgramFolder = store.ProgramFolder;
        const QSize area = Form2->DrawingAreaSize();
        context.DrawingDiagonal = std::hypot(double(area.width()), double(area.height()));
        context.SetStatus = [this](const QString& text) { Form2->SetStatusText(text); };
        context.AskFile = Form1->AskBatchFile;
        context.SetCaption = [this](const QString& path) {
            Form1->SetModelPath(path);
            Form2->SetModelCaption(path);
        };
        context.ForgetSaveName = [this] { Form2->ForgetSaveName(); };
        context.ShowModelWindow = [this] { Form2->ShowModelWindow(); };
        context.CloseResults = [this, &store] { CloseResultsView(store); };
        ImportujPlikTekstowy(store, Links, context);
    });
    f1.ShowAbout = [this] { AboutBox->exec(); };
    f1.ShowHelp = [this] {
        Help1->show();
        Help1->raise();
    };
    f1.ShowOptions = [this] { PagesDlg->ShowAtPage(TPagesDlg::ModelPage); };
    f1.ShowUnitsForNewModel = [this] { Jednostki->ShowForNewModel(); };
    // Hints about the units window sit beside it, over no control.
    Jednostki->Shown = [this] { Fiszka->MoveBeside(Jednostki->frameGeometry()); };
    // A model read from a file brings its units: labels and eye distance follow.
    f1.ReaderServices.UnitsChanged = [this](ModelStore&) { Jednostki->UstawJednostki(); };
    // A model read from a file is cleaned: dead objects go, the table is packed.
    f1.ReaderServices.FullCleaning = [this](ModelStore& s) { kelta::FullCleaning(s, Links); };
    f1.ClearDescription = [this] { Opis->FileNew(); };
    f1.SetWindowCloser(TForm1::OtherWindow::Opis, [this] {
        if (Opis->isVisible()) Opis->close();
    });
    f1.SetWindowCloser(TForm1::OtherWindow::Beton, [this] {
        if (Beton->isVisible()) Beton->BitBtn1Click();
    });
    // The cross-section window closes through its Cancel, in both of its places.
    for (auto which : {TForm1::OtherWindow::Przekroj, TForm1::OtherWindow::PrzekrojCancel})
        f1.SetWindowCloser(which, [this] {
            if (Przekroj->isVisible()) Przekroj->ClosePrzekroj();
        });
    f1.SetWindowCloser(TForm1::OtherWindow::Jednostki, [this] {
        if (Jednostki->isVisible()) Jednostki->close(); // closing is its Cancel
    });
    WireAppearance(store);
    // A colour or font command applies the look again, as the profile does
    // without a file.
    View->Commands2->ApplyAppearance = [this, view = View->Commands2->ApplyAppearance] {
        view();
        Appearance->Load(QString());
    };
    f1.CloseOptionsIfActive = [this] {
        if (QApplication::activeWindow() == PagesDlg.get()) PagesDlg->close();
    };
    Help1->ShowAbout = f1.ShowAbout;
    Opis->ShowAbout = f1.ShowAbout;
    Opis->MarkModelChanged = [this] { Form2->SetSaveButtonDown(true); };
    // Unsaved text in an open description or help editor is unsaved work.
    f1.CommitDescription = [this] {
        if (Opis->isVisible()) Opis->CommitToModel();
    };
    f1.UnsavedHelpText = [this] { return Help1->isVisible() && Help1->Modified(); };
    f1.SaveHelpText = [this] {
        Help1->FileSave();
        return !Help1->Modified();
    };
    // The tool windows' fields as the start shows them, for every model after.
    ToolWindowStarts = std::make_unique<StartValues>();
    for (int id = 0; id < 12; ++id)
        ToolWindowStarts->Keep(Entry->Window(ToolWindowId(id)));
    ToolWindowStarts->Keep(Entry->Form5);
    // The side panel's read-outs of the cursor and the hovered item.
    for (QLabel* l : {Form2->ReadoutLabels[0], Form2->ReadoutLabels[1], Form2->ReadoutLabels[2],
                      Form2->Label7, Form2->Label8, Form2->Label30})
        ToolWindowStarts->KeepLabel(l);
    for (QLabel* l : Form2->SchemeLines)
        ToolWindowStarts->KeepLabel(l);
    // "Pokaż obciążenia" of both pages, which "Gen. MES" releases.
    for (QWidget* b :
         {static_cast<QWidget*>(Form2->SpeedButton50), static_cast<QWidget*>(Form2->SpeedButton106)})
        if (b) ToolWindowStarts->KeepField(b);
}

void ApplicationWindows::InstallModelView(ModelStore& store) {
    auto* area = new DrawingArea(Form2.get());
    auto* axes = new AxisBox(Form2->Panel1);
    View = std::make_unique<ModelViewPane>(store, Links, area, Form2->Gate, axes);
    Form2->SetDrawingArea(area);
    // The model window fits and draws the view once after its own resize.
    View->FitOnResize = false;
    // No label is written under the load-scheme toolbar over the drawing.
    View->KeptFree = [this, area]() -> std::vector<QRect> {
        QWidget* bar = Form2->Panel9;
        if (!bar || !bar->isVisible() || !area->isVisible()) return {};
        return {QRect(area->mapFromGlobal(bar->mapToGlobal(QPoint(0, 0))), bar->size())};
    };
    Form1->RebuildViewMatrix = [this] { View->View.MatrixRotate(); };
    Form2->SetAxisPanel(View->Panel4);
    DrawingCommands& cmd = *View->Commands2;
    Form2->RepaintHook = [this] {
        View->Commands2->ApplyCaptions();
        View->SpeedButton24OK();
    };
    Form2->CaptionsHook = [this, &store] {
        View->Commands2->ApplyCaptions();
        if (auto* axes = View->Panel4->findChild<QLabel*>(QStringLiteral("Label_Uklad")))
            axes->setText(store.Language == 1 ? QStringLiteral("Axes") : QStringLiteral("Uklad"));
    };
    // A turned view shows its angles in the model window's side panel.
    View->AngleLabelsShown = [this](const QString& fx, const QString& fy, const QString& fz) {
        Form2->ShowViewAngles(fx, fy, fz);
    };
    View->AngleBoxShown = [this](int axis, const QString& text) { Form2->ShowAngleBox(axis, text); };
    Form2->FitHook = [this] { View->Commands.CentrujRysujBudynek(); };
    // The rotation timer's steps, the wheel's zoom and the selection that
    // "Select" shows.
    Form2->RotateHook = [this](int direction) {
        using Step = void (ViewCommands::*)();
        static constexpr Step steps[6] = {
            &ViewCommands::RotPlusXRysujBudynek, &ViewCommands::RotMinusXRysujBudynek,
            &ViewCommands::RotPlusYRysujBudynek, &ViewCommands::RotMinusYRysujBudynek,
            &ViewCommands::RotPlusZRysujBudynek, &ViewCommands::RotMinusZRysujBudynek};
        if (direction >= 1 && direction <= 6) (View->Commands.*steps[direction - 1])();
    };
    Form2->ZoomHook = [this](bool in) {
        if (in)
            View->Commands.PowiekszRysujBudynek();
        else
            View->Commands.PomniejszRysujBudynek();
    };
    Form2->SelectionOverlayHook = [this] { View->PokazZaznaczenie(0, 1); };
    // "Zdjęcie": the picture painted again while its flag is up, then taken
    // from the drawing area and the axis box.
    View->SnapshotInProgress = [this] { return Form2->SnapshotInProgress(); };
    View->ViewModeChecked = [this] { return Form2->CheckBox17->isChecked(); };
    Form2->SnapshotRepaint = [this] { View->SpeedButton24OK(); };
    Form2->SnapshotScreen = [this] { return View->ScreenPicture(); };
    Form2->SnapshotAxes = [this] { return View->Axes->Image(); };
    Form2->ClearDrawingHook = [this] {
        View->ClearBitmap();
        View->FormPaint();
    };
    // The switches of the model window that the drawing reads, and the
    // drawing its handlers ask for.
    View->LayerChecked = [this](LabelLayer l) { return Form2->LabelLayerChecked(l); };
    View->MeshNumbersChecked = [this](int kind) { return Form2->MeshNumbersChecked(kind); };
    View->UnitLabels = [this] { return Jednostki->Labels(); };
    Form2->MeshNumbersHook = [this](int kind) { View->DrawMeshNumbersOnScreen(kind); };
    Form2->ShownView = [this] { return &View->View; };
    Form2->ShownBitmap = [this] { return &View->Area->Bitmap(); };
    Form2->SupportValuesHook = [this] { View->RedrawSupportsOverPicture(); };
    Form2->LoadArrowsHook = [this](int element) {
        View->ObciazeniaPokaz(element);
        View->FormPaint();
    };
    Form2->SupportStrokesHook = [this](int) {
        View->PaintSupportStrokes();
        View->FormPaint();
    };
    // "    Zapisz" of the groups "Plik" on the pages "Model" (SpeedButton42)
    // and "Widok" (SpeedButton34), the printing commands in the application
    // menu's "Drukuj", the colour and font commands in its "Ustaw pulpit".
    ConnectViewButtons(Form2.get(), View->Commands);
    BindRibbonAction(*Form2->Ribbon, cmd.SpeedButton42);
    BindRibbonAction(*Form2->Ribbon, cmd.SpeedButton34);
    for (QAction* a : {cmd.Drukuj_obraz, cmd.Ustaw_druk, cmd.ZrzucObrazy, cmd.FontKanwy})
        AdoptMenuAction(*Form2->Ribbon, a);
    for (QAction* a : cmd.ColourActions)
        AdoptMenuAction(*Form2->Ribbon, a, "MenuUstawPulpit");
    Form2->ApplyCaptions(); // hints of the buttons just connected
    QObject::connect(Form2->RibbonApplicationMenuBar1, &QMenu::aboutToShow, &cmd,
                     [this] { View->Commands2->ApplyCaptions(); });
    // The main window stays clear of the model window's drawing area each
    // time the model window opens.
    Form2->installEventFilter(new ShownWatch(Form2.get(), [this] { KeepMainWindowClear(); }));
    if (QWidget* area = Form2->DrawingArea())
        area->installEventFilter(new ShownWatch(area, [this] { KeepMainWindowClear(); }));
}

void ApplicationWindows::KeepMainWindowClear() {
    QWidget* area = Form2->DrawingArea();
    if (!area || !Form2->isVisible() || !Form1->isVisible()) return;
    // A place the user chose stays.
    if (mainWindowPlaced_ && Form1->frameGeometry().topLeft() != mainWindowPlace_) return;
    QScreen* screen = Form1->screen() ? Form1->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect clear(area->mapToGlobal(QPoint(0, 0)), area->size());
    const QRect frame = Form1->frameGeometry();
    const QRect placed = PlaceClearOf(frame, clear, screen->availableGeometry());
    if (placed.topLeft() != frame.topLeft()) Form1->move(placed.topLeft());
    mainWindowPlaced_ = true;
    // The place asked for: the frame reports it only once the window system
    // has moved the window, and a stale report would read as a user's move.
    mainWindowPlace_ = placed.topLeft();
}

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

void ApplicationWindows::InstallResults(ModelStore& store) {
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
    Analysis->Rewriter = [this](ModelStore& s, bool append) {
        return RewriteResults(s, *OpenResults, append, *Links.Messages);
    };
    // The analysis kind list presets the analysis dialog's kind.
    Form2->AnalysisKindHook = [this](int kind) {
        if (Form19) Form19->PressKind(kind);
    };
    // ... and its integration methods, the first one chosen.
    Form2->AnalysisMethodsHook = [this](const QStringList& items) {
        if (Form19) Form19->SetMethodItems(items);
    };

    Form2->SchemeHook = [this] { Links.Results->ZmianaSchematu(); };
    Form2->UncheckMultipleHook = [&store] { store.Options.Multigraph = false; };
    Form2->SchemeCategoryHook = [this, &store](int k) {
        return SchemeCategoryOf(store, &OpenResults->Info(), k);
    };
    // "Typ" in the results view: the set's category kept in the register and
    // in the results file.
    Form2->SchemeCategoryChangeHook = [this, &store](int k, int category) {
        if (!OpenResults->IsOpen() || category < 0) return;
        ChangeSetCategory(store, *OpenResults, k, category, Form2->ComboBox2->itemText(category),
                          *Links.Messages);
    };
    Form2->Support2DVisibleHook = [this] { return Links.Entry->Support2DVisible(); };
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
        w.ViewMode = View->ViewModeChecked && View->ViewModeChecked();
        w.Snapshot = View->SnapshotInProgress && View->SnapshotInProgress();
        w.GeneralUnits = store.Units.GeneralUnits != 0;
        w.ForceUnit = QString::fromLatin1(ForceUnitNames[size_t(std::clamp(store.Units.ForceUnit, 0, 4))]);
        w.LengthUnit = QString::fromLatin1(LengthUnitNames[size_t(std::clamp(store.Units.LengthUnit, 0, 3))]);
        return w;
    };
    if (Links.Results == Neighbours::Defaults().Results) Links.Results = Display.get();
    // "Główne 2-D" and "Von Mises" of the group "Oblicz naprężenia" on the
    // page "Ustaw": the model window's own buttons run the commands.
    auto stressHooks = [this, &store] {
        StressCommandHooks h;
        h.Axes.AxesLabel = [this](const QString& t) {
            if (auto* l = Form2->findChild<QLabel*>(QStringLiteral("Label19"))) l->setText(t);
        };
        h.Axes.PaletteActivate = [this] { Links.Results->ActivateForm15(); };
        h.Axes.Repaint = [this] { View->SpeedButton24OK(); };
        h.Show.ShowMesh = [this] { Form2->SetMeshButtonDown(true); };
        h.Show.ReleaseSolidView = [this, &store] { Links.SolidView->ReleaseSolidView(store); };
        h.Show.SrodkiElementow = [this, &store] {
            SrodkiElementow(store, Links, store.Options.ElementDisplacements);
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
    Display->ResultsScheme = [this, &store] {
        // Until the palettes hand in their drawing, a scheme change repaints
        // what it loaded.
        SchemeDrawing drawing;
        drawing.Repaint = [this] { Form2->Repaint(); };
        drawing.ElementComponent = [this](int) { Form2->Repaint(); };
        drawing.NodeComponent = [this] { Form2->Repaint(); };
        drawing.DeleteAnnotations = [this, &store] { Links.Entry->Kasuj2Typ(store, SetofByte{0, 5, 6, 7}); };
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
    auto named = [](QAction* a, const QString& path) {
        if (path.isEmpty()) return;
        a->setText(path);
        a->setVisible(true);
    };
    auto load = [this, &store, zbior2, zbior31, named](int bez, const QString& name) {
        LoadResults(store, bez, name);
        named(zbior2, ResultsNames->LastText);
        named(zbior31, ResultsNames->LastBinary);
    };
    QObject::connect(f1.Pobierz1, &QAction::triggered, &f1, [load] { load(0, QString()); });
    QObject::connect(zbior2, &QAction::triggered, &f1, [load, zbior2] { load(1, zbior2->text()); });
    QObject::connect(zbior31, &QAction::triggered, &f1, [load, zbior31] { load(1, zbior31->text()); });
    // "Tekst" > "Pobierz": the chosen text file in the desktop's viewer.
    QObject::connect(f1.Pobierz2, &QAction::triggered, &f1, [this, &store, zbior1, named] {
        const QString path =
            QFileDialog::getOpenFileName(Form1.get(), QStringLiteral("Podaj nazwe zbioru wyników"),
                                         store.WorkingFolder, QStringLiteral("*.wyn *.WYN *.bit *.BIT;;*.*"));
        if (path.isEmpty()) return;
        named(zbior1, path);
        ResultsNames->TextPath = path;
        platform::OpenInTextViewer(path);
    });
    QObject::connect(zbior1, &QAction::triggered, &f1,
                     [zbior1] { platform::OpenInTextViewer(zbior1->text()); });
}

namespace {

// Back to the model beside the output, in whatever case its extension is;
// without one the caption changes and nothing opens.
void BackToModel(TForm1& form1, const QString& output) {
    const QString model = FindWithExtensionCase(ReplaceExtension(output, QStringLiteral(".KLT")));
    form1.SetModelPath(model.isEmpty() ? ReplaceExtension(output, QStringLiteral(".KLT")) : model);
    if (!model.isEmpty()) form1.SpeedButton2Click();
}

} // namespace

void ApplicationWindows::LaunchModule(ModelStore& store) {
    const QString input = Analysis->InputName();
    const QString output = ReplaceExtension(input, QStringLiteral(".WYN"));
    Form19->Edit1->setText(input);
    Form19->Edit2->setText(output);
    Form19->Uruchom_analizer();
    // The model is closed on this road: a run that did not start brings it back.
    if (!Run->Running()) BackToModel(*Form1, output);
    (void)store;
}

bool ApplicationWindows::StartModule(ModelStore& store, const QString& input, const QString& output,
                                     const RunParameters& parameters) {
    const int lang = store.Language;
    ModuleRun::Request r;
    r.ModulePath =
        ModuleProgramPath(ModuleFolder.isEmpty() ? QCoreApplication::applicationDirPath() : ModuleFolder);
    r.ParameterFile = ParameterFilePath();
    r.InputPath = input;
    r.OutputPath = output;
    r.Parameters = parameters;
    r.Language = lang;
    auto message = [this, lang](const QString& text) {
        Links.Messages->ShowMessage(MessageKind::Error, QString(), text, mbOK, lang);
    };
    QLabel* label = Form1->Label21;
    if (!StopButton) {
        StopButton = new QPushButton(label->parentWidget());
        StopButton->setObjectName(QStringLiteral("StopButton"));
        StopButton->hide();
        if (auto* layout = label->parentWidget()->layout()) layout->addWidget(StopButton);
        QObject::connect(StopButton, &QPushButton::clicked, StopButton, [this] { Run->Break(); });
    }
    QPushButton* stop = StopButton;
    stop->setText(lang == 1 ? QStringLiteral("Break") : QStringLiteral("Przerwij"));
    Analysis->MonitorAppend(lang == 1 ? QStringLiteral("Calculating modules was lunched. ")
                                      : QStringLiteral("Uruchomiono moduł obliczeniowy. "));
    Analysis->MonitorAppend((lang == 1 ? QStringLiteral("Input:  => ") : QStringLiteral("Dane:   => ")) +
                            input);
    Analysis->MonitorAppend((lang == 1 ? QStringLiteral("Output: => ") : QStringLiteral("Wyniki: => ")) +
                            output);
    Analysis->MonitorAppend(QStringLiteral("=>"));
    Run->OnLog = [this](const QString& line) { Analysis->MonitorAppend(line); };
    Run->OnFinished = [this, &store, output, message, label, stop](const ModuleRun::Outcome& o) {
        label->hide();
        stop->hide();
        // "Tekst" and "Grafika" of "Wyniki" name the output.
        auto offerOutput = [this, output] {
            for (const char* name : {"Zbior1", "zbior2"}) {
                if (auto* a = Form1->findChild<QAction*>(QString::fromLatin1(name))) {
                    a->setText(output);
                    a->setVisible(true);
                }
            }
        };
        if (o.Success) {
            Form1->statusBar()->showMessage(o.Warning             ? o.StatusMessage
                                            : store.Language == 1 ? QStringLiteral(" Analysis  OK")
                                                                  : QStringLiteral(" Analiza  OK"));
            offerOutput();
            store.SetWorkingFolder(QFileInfo(output).absolutePath());
            Analysis->GrafikaWynikowPobierz(store, 1, output);
            // Results written with steps out of equilibrium: the module's line
            // stays in the status bar and is shown once the results are up.
            if (o.Warning) {
                Form1->statusBar()->showMessage(o.StatusMessage);
                Links.Messages->ShowMessage(MessageKind::Information, QString(), o.StatusMessage, mbOK,
                                            store.Language);
            }
        } else {
            if (!o.StatusMessage.isEmpty() && o.StatusCode != 0)
                Form1->statusBar()->showMessage(o.StatusMessage);
            // A run stopped at a step that did not converge wrote the sets of
            // the steps before it: the menu offers them and the message says where.
            const bool completedSteps = o.HasStatus && o.StatusCode == 8 && o.ResultsWritten;
            if (completedSteps) offerOutput();
            message(completedSteps ? o.Text + QLatin1Char('\n') +
                                         ModuleRun::Text("completedSteps", store.Language).arg(output)
                                   : o.Text);
            BackToModel(*Form1, output);
        }
        Links.Editor->RebuildQuickAccess();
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

void ApplicationWindows::LoadResults(ModelStore& store, int bez, const QString& name) {
    auto show = [this, &store](MessageKind kind, const QString& text, MessageButtons buttons) {
        return Links.Messages->ShowMessage(kind, QString(), text, buttons, store.Language);
    };
    ResultsRoadHooks h;
    h.AskForFile = [this, &store] {
        return QFileDialog::getOpenFileName(Form1.get(), QStringLiteral("Podaj nazwe zbioru wyników"),
                                            store.WorkingFolder,
                                            QStringLiteral("*.wyn *.WYN *.bit *.BIT;;*.*"));
    };
    h.ReadModel = [this](const QString& path) {
        Form1->SetModelPath(path);
        return Form1->OtworzZbiorKelta(false);
    };
    h.ContinueWithoutModel = [show, &store] {
        return show(MessageKind::Information, ResultsRoadText("noModel", store.Language), mbYes | mbNo) ==
               mrYes;
    };
    h.Error = [show](const QString& text) { show(MessageKind::Error, text, mbOK); };
    h.Information = [show](const QString& text) { show(MessageKind::Information, text, mbOK); };
    h.Monitor = [this](const QString& line) { Links.Analysis->MonitorAppend(line); };
    h.BackToModel = [this] {
        OpenResults->Close();
        Form1->SpeedButton2Click();
    };
    h.Status = [this](const QString& text) {
        Form1->Label21->setText(text);
        Form1->Label21->setVisible(!text.isEmpty());
    };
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
    if (kindBeforeResults_ < 0) kindBeforeResults_ = Form2->ComboBox4->currentIndex();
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
    if (!info.Spectral()) ZmianaSchematuSilent(store, *OpenResults, *ResultView, 1, Links, true);
    UstawMaxMinForce(store);
    Form2->Label44->setText(ResultView->SchemeLabel);
    // The results-state display: diagrams for bars, maps for other elements
    // (the palettes set their buttons, the diagram scale and the colours).
    Form1->RefreshForms();
    Form2->SetModelWindowEnabled(true);
    Form2->ApplyControlSettings(ResultsDisplayControls(info.OtherThanBars));
    store.Counters.DiagramZoom = 1.0f;
    Links.Results->ShowPalettes();
    Links.Results->ResultsStateDisplay(info.OtherThanBars);
    Form2->SetRepaintTag(0);
    Form2->FitAndRepaint();
}

void ApplicationWindows::CloseResultsView(ModelStore& store) {
    OpenResults->Close();
    Links.Results->ClosePalettes();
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
    v.Scheme = Form2->SpinEdit1->value();
    v.SchemeMin = Form2->SpinEdit1->minimum();
    v.SchemeMax = Form2->SpinEdit1->maximum();
    const bool underWay = drawing.RepaintUnderWay();
    const bool ok = ZmianaSchematu(store, *OpenResults, v, Links, drawing) || underWay;
    Form2->SetSchemeNameLabel(v.SchemeLabel);
    Form2->Label44->setText(v.SchemeLabel);
    if (!ok)
        Links.Messages->ShowMessage(MessageKind::Error, QString(),
                                    ResultsRoadText("binaryUnreadable", store.Language) +
                                        QStringLiteral("\n") + OpenResults->Info().Path,
                                    mbOK, store.Language);
}

void ApplicationWindows::InstallMesh(ModelStore& store) {
    Mesh = std::make_unique<MeshGenerator>(Links);
    Links.Mesh = Mesh.get();
    Tray = std::make_unique<MeshTray>(Form1.get());
    Links.Tray = Tray.get();
    auto compute = [this, &store] {
        if (store.Header.N >= 1) Links.Analysis->Obliczenia19(store);
    };
    Tray->Compute = compute;
    // The run tray stays within the model window's drawing area.
    Tray->Area = [this]() -> QRect {
        QWidget* area = Form2->DrawingArea();
        if (!Form2->isVisible() || !area) return {};
        return {area->mapToGlobal(QPoint(0, 0)), area->size()};
    };
    Form2->PlaceRunTrayHook = [this](const QPoint&) { Tray->Place(); };
    // "Gen. MES" of the model window drives the generator.
    MeshCommandHooks& mh = Form2->MeshHooks;
    mh.ZoomMode = [this] { Form1->UstawTryb(Zoom); };
    mh.CollapseToolWindows = [this] { Form1->WsunInneOkna(); };
    mh.ShowCaption = [this, &store](bool meshShown) {
        QToolButton* b = Form2->SpeedButton6;
        // As wide as its widest caption: the button keeps its size, so no
        // neighbour moves under the pointer when the caption changes. The
        // width only grows: measured in a collapsed group's smaller type it
        // would shrink the button under the pointer.
        int widest = b->minimumWidth();
        for (const char* caption : {"Model", "Gen. FEM", "Gen. MES"}) {
            b->setText(QString::fromLatin1(caption));
            widest = std::max(widest, b->sizeHint().width());
        }
        b->setMinimumWidth(widest);
        b->setText(meshShown             ? QStringLiteral("Model")
                   : store.Language == 1 ? QStringLiteral("Gen. FEM")
                                         : QStringLiteral("Gen. MES"));
    };
    mh.ShowCaption(false);
    mh.Generate = [this, &store] { Mesh->GenerujSiatke(store); };
    mh.ShowModel = [this, &store] { Mesh->PokazModel(store, true); };
    mh.UndoButtonEnabled = [this] { return Form2->SpeedButton16->isEnabled(); };
    mh.ReleaseShowLoads = [this] {
        for (QToolButton* b : {Form2->SpeedButton50, Form2->SpeedButton106})
            if (b) b->setChecked(false);
    };
}

// Each ribbon spin edit shows its dialog field's range and value from the
// start, and follows the field when the dialog changes it; the ribbon's own
// changes reach the field through MirrorSpinHook. Setting an equal value
// emits nothing, so the two never call each other back and forth.
void ApplicationWindows::LinkMirroredSpins() {
    for (const auto& [box, target] : TForm2::MirroredSpinEdits()) {
        auto* ribbon = Form2->RibbonControl<QSpinBox>(box);
        const QString field = QString::fromLatin1(target);
        QWidget* dialog = field.startsWith(QLatin1String("TPagesDlg."))
                              ? static_cast<QWidget*>(PagesDlg.get())
                              : static_cast<QWidget*>(Form19.get());
        auto* source = dialog->findChild<QSpinBox*>(field.section(QLatin1Char('.'), 1));
        if (!ribbon || !source) continue;
        {
            const QSignalBlocker quiet(ribbon);
            ribbon->setRange(source->minimum(), source->maximum());
            ribbon->setValue(source->value());
        }
        QObject::connect(source, &QSpinBox::valueChanged, ribbon, &QSpinBox::setValue);
    }
}

void ApplicationWindows::InstallAnalysis(ModelStore& store) {
    Analysis = std::make_unique<AnalysisBridge>(store, Links, Form2.get());
    Links.Analysis = Analysis.get();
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
        QWidget* dialog = field.startsWith(QLatin1String("TPagesDlg."))
                              ? static_cast<QWidget*>(PagesDlg.get())
                              : static_cast<QWidget*>(Form19.get());
        if (auto* spin = dialog->findChild<QSpinBox*>(field.section(QLatin1Char('.'), 1)))
            spin->setValue(value);
    };
    LinkMirroredSpins();
    Form2->ElementResultsHook = [this] {
        if (DrawElementComponent) DrawElementComponent();
    };
    TForm19& d = *Form19;
    d.ModuleBusy = [this] { return Run && Run->Running(); };
    d.StatusText = [this](const QString& text) { Form1->statusBar()->showMessage(text); };
    d.Information = [this, &store](const QString& text) {
        Links.Messages->ShowMessage(MessageKind::Information, QString(), text, mbOK, store.Language);
    };
    d.FolderChosen = [&store](const QString& folder) { store.SetWorkingFolder(folder); };
    // "Parametry NL" turns the options dialog to its "Nieliniowość" page.
    d.ShowNonlinearOptions = [this] { PagesDlg->ShowAtPage(TPagesDlg::NonlinearPage); };
    d.Launch = [this, &store](const QString& input, const QString& output, const RunParameters& p) {
        return StartModule(store, input, output, p);
    };
    // The compute road writes the input with the dialog's kind.
    Analysis->AnalysisKind = [this] { return std::max(0, Form19->Kind()); };
    // "&Analiza" > "Oblic&zenia" presses the kind of the model window's
    // list, and a kind button of the dialog sets the list (its change
    // handler follows).
    QObject::connect(Form1->Obliczenia, &QAction::triggered, Form1.get(),
                     [this] { Form19->ObliczeniaClick(Form2->ComboBox4->currentIndex()); });
    d.KindChanged = [this](int kind) { Form2->ComboBox4->setCurrentIndex(kind); };
    Analysis->AbandonRun = [this] {
        if (Run) Run->Abandon();
    };

    // The start picture and the calendar take turns in the main window; the
    // memory label sits in the model window's status bar.
    if (auto* row = qobject_cast<QBoxLayout*>(Form1->centralWidget()->layout())) {
        auto* picture = new QLabel(QStringLiteral("Kelta Free"), Form1->centralWidget());
        picture->setObjectName(QStringLiteral("Image1"));
        auto* calendar = new QCalendarWidget(Form1->centralWidget());
        calendar->setObjectName(QStringLiteral("Calendar1"));
        calendar->setLocale(ProgramLocale(store.Language));
        calendar->setMaximumHeight(150);
        calendar->hide();
        row->insertWidget(0, calendar);
        row->insertWidget(0, picture);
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
    close.LeaveResults = [this] {
        Links.Results->ClosePalettes();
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
    h.GenMes = [this] { Form2->SpeedButton6->click(); };
    h.ModelCaption = [this] { return Form2->windowTitle(); };
    h.ShowMainWindow = [this] {
        Form1->show();
        KeepMainWindowClear();
        Form1->raise();
    };
    h.CloseMonitor = [this] { Analysis->Monitor(); };
    Analysis->ReleaseMeshButton = [this] {
        Form2->SpeedButton6->setChecked(false);
        if (Form2->MeshHooks.ShowCaption) Form2->MeshHooks.ShowCaption(false);
    };
    // "Export do KELTa" of the application menu: while the mesh is shown.
    QAction* exportAction = Form2->RibbonControl<QAction>("ExporttoKelta");
    QObject::connect(exportAction, &QAction::triggered, Form2.get(),
                     [this, &store] { Analysis->EksportToKelta(store); });
    QObject::connect(Form2->RibbonApplicationMenuBar1, &QMenu::aboutToShow, exportAction,
                     [exportAction, &store] {
                         exportAction->setEnabled(store.Settings.MeshView && store.Counters.NE > 0 &&
                                                  !store.ResultsLoaded);
                     });
    // "Export do SAP4": the mesh in SAP IV's layout, while the mesh is shown.
    QAction* sapAction = Form2->RibbonControl<QAction>("ExporttoSAP4");
    QObject::connect(sapAction, &QAction::triggered, Form2.get(),
                     [this, &store] { Analysis->EksportToSAP4(store); });
    QObject::connect(Form2->RibbonApplicationMenuBar1, &QMenu::aboutToShow, sapAction, [sapAction, &store] {
        sapAction->setEnabled(store.Settings.MeshView && store.Counters.NE > 0 && !store.ResultsLoaded);
    });
}

void ApplicationWindows::HideModelWindows() {
    if (ToolWindowStarts) ToolWindowStarts->Restore();
    Analysis->CloseWindows();
    Form12->hide();
    Links.Results->ClosePalettes();
    Tray->Hide();
    // The child overlays of the model window are hidden for good: left
    // merely unseen with their window, they would come back with the next
    // model.
    AnnotationWindows& a = *Entry->Annot;
    if (!a.Support2D->isHidden()) a.Support2D->FormClose();
    for (QWidget* w : {static_cast<QWidget*>(a.UnitWymiary), static_cast<QWidget*>(a.Form16),
                       static_cast<QWidget*>(a.LabelUnit)})
        w->hide();
    Form1->HideHints();
    if (Animations) {
        // A running animation of the model stops with it.
        if (!Animations->UnitStop->isHidden()) Animations->Run.Stop();
        Animations->HideOptions();
        Animations->ShowTray(false);
    }
    for (QWidget* w : {static_cast<QWidget*>(Form3.get()), static_cast<QWidget*>(UnitWykres.get()),
                       static_cast<QWidget*>(Pdf.get()), static_cast<QWidget*>(Oblicz.get()),
                       static_cast<QWidget*>(Obwiednia.get())})
        if (w) w->hide();
}

void ApplicationWindows::WireAppearance(ModelStore& store) {
    ProfileFolders folders;
    folders.ProgramFolder = QCoreApplication::applicationDirPath();
    folders.ConfigFolder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    Appearance = std::make_unique<AppearanceKeeper>(folders);
    Form1Appearance = std::make_unique<MainWindowAppearance>(*Form1, store);
    Form2Appearance = std::make_unique<ModelWindowAppearance>(*Form2, store);
    AppearanceKeeper& keeper = *Appearance;
    keeper.AddTarget(Form1Appearance.get());
    keeper.AddTarget(Form2Appearance.get());
    keeper.AddWindow(ProfileWindow::Options, PagesDlg.get());
    keeper.AddWindow(ProfileWindow::Register, Form12.get());
    keeper.Limits = [this] {
        PositionLimits lim;
        lim.ModelWidth = Form2->width();
        lim.ModelHeight = Form2->height();
        return lim;
    };
    keeper.ModelFrame = [this] { return Form2->frameGeometry(); };
    keeper.CloseOtherWindows = [this] { Form1->ZamknijInneOkna(); };
    keeper.AfterApply = [this] {
        Form2->FormResize();
        Form2->Repaint();
    };
    keeper.Damaged = [this, &store](const QString& path, int line) {
        const auto k = MessageKind::Information;
        Messages->ShowMessage(k, MessageTitle(k, store.Language),
                              ProfileDamagedMessage(store.Language, path, line), mbOK, store.Language);
    };
    keeper.Refused = [this, &store](const QString& path, platform::FileFault fault) {
        const auto k = MessageKind::Error;
        Messages->ShowMessage(k, MessageTitle(k, store.Language),
                              platform::ReadFaultMessage(fault, path, store.Language), mbOK, store.Language);
    };
    auto reportWrite = [this, &store](bool ok, const QString& path, platform::FileFault fault) {
        if (ok) return;
        const auto k = MessageKind::Error;
        const QString reason = platform::FileFaultText(fault, store.Language);
        Messages->ShowMessage(k, MessageTitle(k, store.Language),
                              ProfileWriteFailedMessage(store.Language, path, reason), mbOK, store.Language);
    };
    Form1->LoadProfile = [this] { Appearance->LoadDefault(); };
    Form1->WriteProfile = [this, reportWrite] {
        platform::FileFault fault = platform::FileFault::None;
        const bool ok = Appearance->SaveDefault(&fault);
        reportWrite(ok, Appearance->Folders().WritePath(QString::fromLatin1(DefaultProfileName)), fault);
    };
    Form2->LoadLookHook = [this](int look) { Appearance->LoadLook(look); };
    Form2->ApplySettingsHook = [this] { Appearance->Load(QString()); };
    const QString filter = QStringLiteral("*.log (*.log);;*.* (*)");
    Form2->SaveProfileHook = [this, filter, reportWrite, &store] {
        const QString start = Appearance->Folders().WritePath(QString::fromLatin1(DefaultProfileName));
        const QString path = AskSaveFileName(
            Form2.get(), DialogTitleText(DialogTitle::SaveProfile, store.Language), start, filter);
        if (path.size() < 2) return;
        platform::FileFault fault = platform::FileFault::None;
        reportWrite(Appearance->Save(path, &fault), path, fault);
    };
    Form2->LoadProfileHook = [this, filter, &store] {
        const QString start = Appearance->Folders().ConfigFolder;
        const QString path = AskOpenFileName(
            Form2.get(), DialogTitleText(DialogTitle::LoadProfile, store.Language), start, filter);
        if (!path.isEmpty()) Appearance->Load(path);
    };
}

ApplicationWindows::~ApplicationWindows() {
    // The main window refers to the links that the model window fills.
    Links = Neighbours::Defaults();
}

void ApplicationWindows::Start() {
    Form1->show();
    Form1->WindowsCreated();
    // The model window's first mode is Zoom.
    Form1->UstawTryb(0);
}

} // namespace kelta
