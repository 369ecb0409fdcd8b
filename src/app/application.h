#pragma once
// The running program: the application object that turns an error escaping
// any event handler into the main window's undo question, and the windows,
// created once in their fixed order and wired to each other.

#include <QApplication>
#include <QPoint>
#include <array>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "core/neighbours.h"
#include "core/ui/batch_import_command.h"
#include "register/catalogues.h"
#include "results/result_windows.h"

class QAction;
class QLabel;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace kelta {

class ModelStore;
struct SchemeDrawing;
struct ShowCommandHooks;
struct ResultCommandHooks;
class TForm1;
class TForm2;
class TAboutBox;
class TFiszka;
class TCalc;
class TOpis;
class THelp1;
class QtMessagePresenter;
class AppearanceKeeper;
class MainWindowAppearance;
class ModelWindowAppearance;
class TPagesDlg;
class TJednostki;
class TBeton;
class TPrzekroj;
class TForm12;
class ModelViewPane;
class ResultsDisplay;
class MeshGenerator;
class MeshTray;
class AnalysisBridge;
class ResultsFile;
class ModuleRun;
class Tinfo1;
class TForm19;
struct ResultsRoadNames;
struct RunParameters;
struct ResultViewState;
class PaletteWindows;
class PaletteResultsServices;
class ModelWindowPointer;
class EntryWindows;
class ChartResultsServices;
class TForm3;
class TUnitWykres;
struct SectionChartHooks;
class TOblicz;
class TObwiednia;
class TPdf;
class SolidView;
class AnimationWiring;
class StartValues;

class KeltaApplication : public QApplication {
  public:
    // A write that cannot be done (past the file-size limit, into a pipe
    // nobody reads) fails from here on and is reported; it never ends the
    // program (platform/write_signals.h).
    KeltaApplication(int& argc, char** argv);
    // Every event passes here: an error thrown by a handler is shown with
    // the undo question and never crosses the event loop.
    bool notify(QObject* receiver, QEvent* event) override;
    std::function<void(const QString& message)> ErrorHandler;
    // Running out of memory is not offered for undo: it is reported with the
    // catalogue's out-of-memory message, which ends the program.
    std::function<void()> OutOfMemoryHandler;
};

// The program's windows, created in start-up order; each lives until the end.
class ApplicationWindows {
  public:
    // arguments: the command-line arguments after the program's own name.
    ApplicationWindows(ModelStore& store, const QStringList& arguments);
    ~ApplicationWindows();

    // Shows the main window and finishes start-up (the model window waits
    // for its first paint, the display mode).
    void Start();

  private:
    // The appearance profile's keeper and what it needs of the windows
    // (wiring_appearance.cpp).
    void WireAppearance(ModelStore& store);
    // The main and model windows' ties to the tool windows (wiring_windows.cpp),
    // with the register's purge and the cleaning of a model read.
    using WindowTiesUses =
        Uses<ModelFileControls, StatusControls, UndoControls, RegisterWindowLink, MonitorLog>;
    void WireWindows(ModelStore& store, WindowTiesUses links);
    // The batch import command of the main window.
    void WireBatchImport(ModelStore& store, BatchImportCommandUses links);

  public:
    // The steel profile and material catalogues, program data loaded once
    // at start from the "data" folder beside the program.
    Catalogues Catalogue;
    Neighbours Links;
    std::unique_ptr<QtMessagePresenter> Messages;
    std::unique_ptr<TForm1> Form1;
    std::unique_ptr<TAboutBox> AboutBox;
    std::unique_ptr<TBeton> Beton;       // the material catalogue
    std::unique_ptr<TPrzekroj> Przekroj; // the cross-section window
    std::unique_ptr<TFiszka> Fiszka;     // the hint window
    std::unique_ptr<THelp1> Help1;
    std::unique_ptr<Tinfo1> Info1; // the monitor
    std::unique_ptr<TJednostki> Jednostki;
    std::unique_ptr<TCalc> Calc;
    std::unique_ptr<TForm12> Form12; // the register window
    std::unique_ptr<TPagesDlg> PagesDlg;
    std::unique_ptr<TOpis> Opis;
    std::unique_ptr<TForm2> Form2;
    // The entry tool windows (child overlays of the model window) and the
    // services they give the rest of the program.
    std::unique_ptr<EntryWindows> Entry;
    // The appearance profile: read at start, written at the end.
    std::unique_ptr<AppearanceKeeper> Appearance;
    std::unique_ptr<MainWindowAppearance> Form1Appearance;
    std::unique_ptr<ModelWindowAppearance> Form2Appearance;
    // The model window's view (its drawing area, axis box and drawing
    // commands); ends before the window that holds its widgets.
    std::unique_ptr<ModelViewPane> View;
    // The mesh generator and its progress tray.
    std::unique_ptr<MeshGenerator> Mesh;
    std::unique_ptr<MeshTray> Tray;
    std::unique_ptr<AnalysisBridge> Analysis;
    // The one open results file, the names of the results road and the
    // results view's display state.
    std::unique_ptr<ResultsFile> OpenResults;
    std::unique_ptr<ResultsRoadNames> ResultsNames;
    std::unique_ptr<ResultViewState> ResultView;
    // The node and element result palettes, and the results services that
    // pass their palette operations to them.
    std::unique_ptr<PaletteWindows> Palettes;
    std::unique_ptr<PaletteResultsServices> PaletteServices;
    // The animation window and the scheme chooser as the palettes and the
    // component commands call them; until they are built, windows that do
    // nothing stand in.
    AnimationWindow* Animation = &noAnimation_;
    SchemeChooserWindow* SchemeChooser = &noChooser_;
    // The result picture of the model window (the results display).
    std::unique_ptr<ResultsDisplay> Display;
    // The pointer on the model window's drawing area.
    std::unique_ptr<ModelWindowPointer> Pointer;
    // The solid 3D view ("Widok 3D") and the state of its button.
    std::unique_ptr<SolidView> Solid;
    bool Widok3DDown() const;
    // The chart window, the section diagram window, and the results
    // services with their chart operations.
    std::unique_ptr<TForm3> Form3;
    std::unique_ptr<TUnitWykres> UnitWykres;
    std::unique_ptr<ChartResultsServices> ChartServices;
    // What the section chart commands ask of the windows.
    SectionChartHooks SectionHooks(ModelStore& store, Uses<ResultScene> links);
    // Spektr1Click .. Spektr7Click.
    void SpektrClick(ModelStore& store, int k);
    // The calculator of load schemes and the scheme chooser.
    std::unique_ptr<TOblicz> Oblicz;
    std::unique_ptr<TObwiednia> Obwiednia;
    // The design report page of the steel member check, with its editor.
    std::unique_ptr<TPdf> Pdf;
    // The element component drawn as its command draws it (SilyWewRysuj).
    std::function<void()> DrawElementComponent;
    // The section chart of several schemes, one series a scheme along the
    // line held in the chart record (the chooser's OK with tag 20).
    std::function<void(const std::vector<int>& schemes)> MultiSchemeSectionChart;
    // Loads a results file: bez 0 asks for it, 1 takes name.
    void LoadResults(ModelStore& store, int bez, const QString& name);
    // The results view after a load: the results state, the first set and
    // the view switch; and the scheme in the spin box loaded and drawn.
    void ShowLoadedResults(ModelStore& store);
    void ShowScheme(ModelStore& store, const SchemeDrawing& drawing);
    // Leaves what results shown before leave in the windows, when a model
    // made by a batch import replaces them (the register stays): the results
    // file closed, the palettes and the run tray hidden, the result display
    // reset, and the model's ribbon and scheme and group lists again.
    void CloseResultsView(ModelStore& store);
    // The computation module's run started by "Oblicz", with its "Przerwij".
    std::unique_ptr<ModuleRun> Run;
    QPushButton* StopButton = nullptr; // "Przerwij" beside Label21 while the module runs
    // The analysis dialog; its "Oblicz" starts the module through StartModule.
    std::unique_ptr<TForm19> Form19;
    // The folder of the computation module; empty: the program's folder.
    QString ModuleFolder;
    // The compute road's launch: the dialog's "Oblicz" on the input just
    // written, without showing the dialog; back to the model when nothing runs.
    void LaunchModule(ModelStore& store);
    // The analysis settings kept between runs of the program (the dialog's
    // kind and parameters, the nonlinear options): read after the profile at
    // start, into the dialog, the options and the ribbon that mirrors them;
    // written with the profile at the end.
    void RestoreAnalysisSettings(ModelStore& store);
    bool KeepAnalysisSettings(ModelStore& store, QString& path, QString& reason);
    // Starts the module on the given files; false when refused (reported).
    using ModuleRunUses = Uses<StatusControls, MessagePresenter>;
    bool StartModule(ModelStore& store, const QString& input, const QString& output, const RunParameters& p,
                     ModuleRunUses links);
    // The items of "Wyniki" > "Tekst" and "Grafika" that name the last
    // results file (above their "Pobierz"; hidden until they name one).
    std::array<QAction*, 2> LastResultsItems{};
    // Every tick of the main window's Timer1: the start picture and the
    // calendar take turns, and the model window's memory label is refreshed.
    void Timer1Timer();
    QWidget* Image1 = nullptr;    // the start picture of the main window
    QWidget* Calendar1 = nullptr; // the calendar in its place every other second
    QLabel* Label74 = nullptr;    // "Free MEMx32 = " on the model window
    // The displacement animation with its options window and stop tray; it
    // ends before the windows it uses.
    std::unique_ptr<AnimationWiring> Animations;

    // Hides every window that belongs to the model, and sets the tool
    // windows' fields back to their start: at its close and when another
    // model replaces it.
    void HideModelWindows();
    std::unique_ptr<StartValues> ToolWindowStarts;

  private:
    // Each wiring function below takes the services that it and the hooks it
    // sets call, handed in by the constructor from the installed set; none
    // reaches into that set itself.
    // What the results road uses after the wiring: the loading, the scheme
    // shown and the closing of the results view (wiring_results.cpp), and
    // the palettes closed with the model's windows.
    using ResultsRoadUses =
        Uses<ResultPaletteWindows, ResultPaletteSwitches, MonitorLog, SolidViewServices, MessagePresenter>;
    ResultsRoadUses resultsRoad_;
    using ResultsWiringUses = Uses<QuickSupportControls, DimensionControls, ResultScene, ResultPaletteWindows,
                                   SolidViewServices, MessagePresenter>;
    void InstallResults(ModelStore& store, ResultsWiringUses links); // wiring_results.cpp
    using ChartWiringUses = Uses<ResultScene, MessagePresenter>;
    void InstallCharts(ModelStore& store, ChartWiringUses links);
    void InstallChartWindowHooks(ModelStore& store, Uses<MessagePresenter> links);
    void InstallSectionWindow(ModelStore& store, ChartWiringUses links);
    void InstallChartServices(ModelStore& store, Uses<ResultScene> links);
    void InstallSpectrumMenu(ModelStore& store);
    void InstallChartPicks(ModelStore& store, Uses<ResultScene> links);
    // The result commands of the model window and the result palettes.
    using ResultCommandUses = Uses<DimensionControls, ResultScene, ResultPaletteWindows, SolidViewServices>;
    void InstallResultCommands(ModelStore& store, ResultCommandUses links);
    void InstallPaletteHooks(ModelStore& store,
                             Uses<DimensionControls, ResultScene, SolidViewServices> links);
    void InstallSchemeSwitch(ModelStore& store,
                             Uses<DimensionControls, ResultScene, SolidViewServices> links);
    ShowCommandHooks ResultShowHooks(ModelStore& store, Uses<SolidViewServices> links);
    ResultCommandHooks ResultCommandHooksFor(ModelStore& store, Uses<ResultScene, SolidViewServices> links);
    // The calculator of load schemes with its ribbon commands, the scheme
    // chooser and the pop-up's delete items.
    void InstallSchemeCalculator(
        ModelStore& store,
        Uses<ModelViewControls, ResultScene, SchemeCalculatorCommands, SolidViewServices, MessagePresenter>
            links);
    // The steel member check and its report page.
    void InstallSteelCheck(ModelStore& store, Uses<StatusControls, PointerState, MessagePresenter> links);
    void EnableSectionTools(std::initializer_list<QToolButton*> buttons, bool on);
    void InstallModelView(ModelStore& store); // wiring_model_view.cpp
    // The pointer handlers of the drawing area (wiring_editor.cpp).
    void InstallPointer(ModelStore& store, Uses<PointerState> links);
    void InstallMesh(ModelStore& store, Uses<ComputeCommands> links); // wiring_mesh.cpp
    void InstallAnalysis(
        ModelStore& store,
        Uses<StatusControls, ResultPaletteWindows, MessagePresenter> links); // wiring_analysis.cpp
    void LinkMirroredSpins();
    // The dialog field a ribbon spin edit mirrors ("TPagesDlg.SpinEdit5",
    // "TForm19.SpinEdit1" ...); null for a name no dialog has.
    QSpinBox* MirroredField(const QString& field) const;
    // Moves the main window off the model window's drawing area, unless the
    // user moved it since it was last placed.
    void KeepMainWindowClear();
    bool mainWindowPlaced_ = false;
    // The analysis kind of the model window's list before results were shown.
    int kindBeforeResults_ = -1;
    QPoint mainWindowPlace_;
    // The model window's editing commands, shortcuts and openers (wiring_editor.cpp).
    void InstallEditorCommands(ModelStore& store, Uses<QuickSupportControls> links);
    void InstallEntry(
        ModelStore& store,
        Uses<ObjectWindowFields, ResultScene, SolidViewServices, MessagePresenter> links); // wiring_entry.cpp
    void InstallAnnotations(ModelStore& store);                         // wiring_annotations.cpp
    void InstallCopyWindow(ModelStore& store);                          // wiring_copy.cpp
    void InstallSolidView(ModelStore& store, Uses<MeshServices> links); // wiring_solid.cpp
    AnimationWindow noAnimation_;
    SchemeChooserWindow noChooser_;
};

} // namespace kelta
