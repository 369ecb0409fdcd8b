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
#include "platform/write_signals.h"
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

KeltaApplication::KeltaApplication(int& argc, char** argv) : QApplication(argc, argv) {
    // A save past the file-size limit fails and is reported; the model stays.
    platform::CatchFailedWriteSignals();
}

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
    : Links(Neighbours::Defaults()), Messages(std::make_unique<QtMessagePresenter>()), resultsRoad_(Links) {
    Links.Install(*Messages);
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
    store.ResetHooks.push_back([this](ModelStore&) { Przekroj->Reset(); });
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
    Form2 = std::make_unique<TForm2>(store, *Form1, Links);
    Links.Install(*Form2);
    // Whatever is made with the installed set is made here, and each
    // implementation is installed as soon as it exists; the wiring functions
    // get the services they use, named in their signatures.
    auto* area = new DrawingArea(Form2.get());
    auto* axes = new AxisBox(Form2->Side().Panel);
    View = std::make_unique<ModelViewPane>(store, Links, area, Form2->Gate, axes);
    InstallModelView(store);
    Entry = std::make_unique<EntryWindows>(store, Links, Form2.get());
    Links.Install(*Entry);
    InstallEntry(store, Links);
    Mesh = std::make_unique<MeshGenerator>(Links);
    Links.Install(*Mesh);
    Tray = std::make_unique<MeshTray>(Form1.get());
    Links.Install(*Tray);
    InstallMesh(store, Links);
    Analysis = std::make_unique<AnalysisBridge>(store, Links, Form2.get());
    Links.Install(*Analysis);
    InstallAnalysis(store, Links);
    InstallResults(store, Links);
    Links.Set<ResultScene>(*Display);
    InstallCharts(store, Links);
    Links.Set<ResultCharts>(*ChartServices);
    InstallResultCommands(store, Links);
    Links.Install(*PaletteServices);
    Solid = std::make_unique<SolidView>(store);
    Links.Install(*Solid);
    InstallSolidView(store, Links);
    Pointer = std::make_unique<ModelWindowPointer>(store, Links, *Form1, *Form2, *View);
    InstallPointer(store, Links);
    InstallSchemeCalculator(store, Links);
    InstallSteelCheck(store, Links);
    InstallEditorCommands(store, Links);
    Animations = std::make_unique<AnimationWiring>(*this, store, Links);
    Animation = Animations.get();
    Links.Set<AnimationOptionsWindow>(*Animations);

    WireWindows(store, Links);
    WireBatchImport(store, Links);
}

void ApplicationWindows::HideModelWindows() {
    if (ToolWindowStarts) ToolWindowStarts->Restore();
    Analysis->CloseWindows();
    Form12->hide();
    resultsRoad_.Get<ResultPaletteWindows>().ClosePalettes();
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

ApplicationWindows::~ApplicationWindows() {
    // The windows kept off the ribbon ask this model window for it.
    SetKeptClear(nullptr);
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
