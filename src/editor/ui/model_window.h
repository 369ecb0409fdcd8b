#pragma once
// TForm2: the model window, where a model is edited, meshed and its results
// shown. This is its frame: the ribbon (built from the command table of
// ribbon_commands.cpp), the side panel with its read-out lines and the scheme
// block, the load-scheme toolbar floating over the drawing area, the drawing
// area and the status bar, with the services the main window's commands call.
// The view, the editor's commands and the results display fill it in.

#include <QFont>
#include <QMainWindow>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "analysis/results_view_controls.h"
#include "core/drawing_colours.h"
#include "core/neighbours.h"
#include "editor/model_close.h"
#include "editor/model_commands.h"
#include "editor/object_edit.h"
#include "editor/system_info.h"
#include "editor/ui/model_window_parts.h"
#include "editor/ui/ribbon_commands.h"
#include "editor/view_controls.h"
#include "view/model_drawing.h"
#include "view/repaint.h"
#include "view/ui/view_buttons.h"

class QAction;
class QCheckBox;
class QCloseEvent;
class QFrame;
class QMoveEvent;
class QResizeEvent;
class QHideEvent;
class QShowEvent;
class QTimer;
class QWheelEvent;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMouseEvent;
class QSpinBox;
class QSplitter;
class QToolButton;
class QVBoxLayout;

namespace kelta {

struct SchemeBlockSizes;
class ModelStore;
class OffscreenBitmap;
class PointerHandlers;
class PreviewBox;
class QuickAccessBar;
class RibbonBar;
class ViewState;
class TForm1;
class TForm19;
class TPagesDlg;

class TForm2 : public QMainWindow,
               public ModelFileControls,
               public ModelViewControls,
               public SchemeListControls,
               public MeshDisplayControls,
               public LabelSwitches,
               public StatusControls,
               public UndoControls,
               public CaptionsAndLooks,
               public RegisterWindowLink,
               public PointerState {
    Q_OBJECT
  public:
    // What it uses of the other windows.
    using Services = Uses<ModelFileControls, ModelViewControls, SchemeListControls, MeshDisplayControls,
                          LabelSwitches, StatusControls, UndoControls, RegisterWindowLink, PointerState,
                          ToolWindowControls, ObjectWindowFields, GroupWindowControls, QuickSupportControls,
                          DimensionControls, OverlayLabels, ResultScene, ResultPaletteSwitches, ResultCharts,
                          SchemeCalculatorCommands, ResultPopupCommands, MonitorLog, ComputeCommands,
                          SolidViewServices, MeshServices, MessagePresenter, ProgressTrayServices>;

    TForm2(ModelStore& store, TForm1& form1, Services nb, QWidget* parent = nullptr);
    ~TForm2() override;

    // Re-captions the window in the current language.
    void ApplyCaptions() override;
    // Refills the category list with the store's category names.
    void RefillCategoryList() override;

    // --- appearance profile -------------------------------------------------
    // The ribbon looks: load "Luna.log", "Obsidian.log" or "Silver.log".
    void Wyglad1Execute() override;
    void Wyglad2Execute() override;
    void Wyglad3Execute() override;
    // "Zapisz swój profil" and "Ładuj swój profil": write or read a profile
    // chosen in a file dialog, then repaint.
    void Zapiszswjprofil1Click();
    void Ladujprofil1Click();
    std::function<void(int look)> LoadLookHook;
    std::function<void()> SaveProfileHook;
    std::function<void()> LoadProfileHook;
    // "Ustaw font linii wymiarowych" (font 4) and "Ustaw font panelu
    // bocznego" (font 2): the font dialog; a chosen font is applied as the
    // profile is without a file, the side panel laid out again, the view
    // redrawn. A cancelled dialog changes nothing.
    void FontWymiarExecute();
    void Panelboczny1Click();
    std::function<bool(FontSetting& font)> AskFont; // the font dialog, replaced by tests
    std::function<void()> ApplySettingsHook;        // the appearance applied without a file
    // The ribbon look shown (0 Luna, 1 Obsidian, 2 Silver).
    int Look() const { return look_; }
    void SetLook(int look);
    void ChooseLook(int look); // the three looks of "Ustaw pulpit"
    // Puts the view's drawing area in place of the placeholder.
    void SetDrawingArea(QWidget* area);
    QWidget* DrawingArea() const { return PaintBox1; }
    // The part of the drawing area, in screen coordinates, that the scheme
    // toolbar floating over its top leaves free; empty while the window is
    // hidden. The run tray stands in it.
    QRect DrawingAreaBelowSchemeBar() const;

    // --- the services it gives the earlier subsystems ----------------------
    void SetSaveButtonDown(bool down) override;
    bool SaveButtonDown() const override;
    // Presses "Zapisz model" when a save would write the model otherwise than
    // its file: whatever command changed what the file holds, the mark
    // follows. Never releases it. Runs after each click and key of the user
    // and each repaint (queued, so the command has done its work); the mesh
    // view keeps the mark of its own question.
    void RefreshModifiedMark();
    void Repaint() override;
    void FitAndRepaint() override;
    int CurrentScheme() const override;
    // The solid-view flag of the store ("Widok 3D", the element palette's
    // "Diag").
    bool SolidViewOn() const override;
    void SetStatusText(const QString& text) override;
    void ShowModeButtons(const ModeChange& change) override;
    bool HintsOn() const override;
    void ClearInfoLabel() override;
    void SetModelCaption(const QString& path) override;
    void ShowModelWindow() override;
    bool ModelWindowVisible() const override;
    void SetModelWindowEnabled(bool enabled) override;
    QRect ModelWindowFrame() const override;
    QSize DrawingAreaSize() const override;
    void SetRepaintTag(int tag) override;
    int RepaintTag() const override;
    void RebuildQuickAccess() override;
    // The quick-access item "Zapisz" shown.
    void ShowQuickAccessItem() override;
    // The digits after the decimal comma that the options set (the ribbon's
    // "Precyzja liczb" mirrors them).
    int NumberPrecision() const override;
    // "Podziału linii" ticked (it redraws).
    void ShowDivisionMarks() override;
    void ShowEntryButtons() override;
    void SetSchemeSpinValue(int value) override;
    void SetMergeEnabled(bool enabled) override;
    void SetBandwidthReductionEnabled(bool enabled) override;
    bool BandwidthReductionEnabled() const override;
    void PrepareNewModel(const std::array<QString, 4>& recentCaptions) override;
    void StartAnalysisKind() override;
    void Undelete2() override;
    void CloseOtherWindows() override;
    // "Cofnij" with its quick-access item, and "Ponów".
    void SetUndoButtons(bool canUndo, bool canRedo) override;
    // The scheme and group lists rebuilt from the register after undo and
    // redo, the scheme spin edit kept within the schemes that exist, and the
    // category of the shown scheme.
    void OdtworzComboBox12() override;
    void UstawComboBox3() override;
    void ClampSchemeSpin() override;
    void ShowSchemesAfterRegister() override;
    void ShowSchemeCategory() override;
    // The angle labels Label4..Label6 and the angle box of one axis (1..3).
    void ShowViewAngles(const QString& fx, const QString& fy, const QString& fz) override;
    void ShowAngleBox(int axis, const QString& text);
    // The redo command ("Ponów").
    void PonowUndelete();
    bool SaveModel() override;
    void ModelRead(const QString& path, const SchemeControls& controls) override;
    // "Jednostki": shows the units window, or hides it when it is shown.
    void Jednostkimiar1Click();
    // "Opis projektu": shows the description editor, or hides it when shown.
    void OpisProjektu1Click();
    // "Rejestr": opens the register window; and what register changes made
    // elsewhere ask of it.
    void DodajMaterial() override;
    void RefreshRegisterWindow() override;
    void ResetRegisterWindow() override;
    void ClearUnusedRegisterEntries(ModelStore& store) override;

    // What the mesh generator and the return to the model change here.
    bool MeshButtonDown() const override;
    void SetMeshButtonDown(bool down) override;
    void ShowMeshDisplay(bool mesh) override;
    int SchemeSpinMaximum() const override;
    void SetSchemeSpinRange(int minimum, int maximum) override;
    void SetSchemeCountLabel(const QString& text) override;
    void SetSchemeNameLabel(const QString& text) override;
    void ResetCursor() override;
    void ShowComputeButton(bool shown) override;
    bool ComputeButtonShown() const override;

    // Save As ("Zapisz jako..."): asks for a name, then writes; false when
    // nothing was written.
    bool SaveModelAs();
    // The file name held by the save dialog (empty for a new model).
    const QString& SaveName() const { return saveName_; }
    // The model has no file yet (a batch import): the first save asks for a name.
    void ForgetSaveName();
    // The save dialog, replaced by tests; empty when cancelled.
    std::function<QString()> AskSaveName;

    // --- numbering, loads and supports (model_window_labels.cpp) ------------
    // The group "Numerowanie" on the page "Model", the group "Obciążenia i
    // podpory" and "Przerysuj" on the page "Edycja", their twins on "Widok".
    bool LabelLayerChecked(LabelLayer l) const;
    bool MeshNumbersChecked(int kind) const; // 1 "Węzły", 2 "Elementy"
    bool ShowLoadsDown() const override;
    bool ShowSupportsDown() const override;
    void SpeedButton50Click() override; // "Pokaż obciążenia"
    void SpeedButton51Click() override; // "Pokaż podpory"
    void CheckBox5Click();              // "Wartości" of the supports
    void SpeedButton13Click() override; // "Unselect" of "Numerowanie"
    void OptionsChanged() override;
    // The orientation marks and tests of the view on screen.
    void Orientacja1Click() override;
    bool OrientacjaPowBrylModel(const ModelStore& store, int num) override;
    bool OrientacjaPretaModel(const ModelStore& store, int num) override;
    // The view and bitmap they work on (the model window's view pane).
    std::function<const ViewState*()> ShownView;
    std::function<OffscreenBitmap*()> ShownBitmap;
    void NumerowanieWezlow();
    void NumerowanieElementow();
    // "Przerysuj": drops the marks, the pinned labels and the selection and
    // draws the plain model or mesh again.
    void PokazSamaSiatke();
    // The nine load filter operations (ObciazeniaAllPokaz {0} .. Rotate1Click
    // {8}) and the seven support filter operations (WBWszystkiePokaz {0},
    // WBXpokaz .. WBFiZPokaz add 1..6); no control invokes them.
    void ShowLoadFilter(int member);
    void ShowSupportFilter(int member);
    // "Podpowiedzi" toggles its own checked state.
    void PodpowiedziExecute();
    std::function<void(int kind)> MeshNumbersHook;      // the numbers written on the area at once
    std::function<void()> SupportValuesHook;            // the supports drawn over the picture
    std::function<void(int NumEl)> LoadArrowsHook;      // ObciazeniaPokaz into the bitmap, then shown
    std::function<void(int member)> SupportStrokesHook; // WarBrzegPokaz into the bitmap, then shown
    void CheckBox8Click();
    void CheckBox19Click();
    void CheckBox22Click();
    void CheckBox12Click();
    // The redraws that other windows ask for after they change a numbering
    // switch.
    void Punktow1Click() { Repaint(); }
    void Linii2Click() { Repaint(); }
    void Podzialulinii1Click() { Repaint(); }
    void Multilinie1Click() { Repaint(); }
    void Powierzchni1Click() { Repaint(); }
    void Bryl1Click() { Repaint(); }
    // The loads' values drawn over the picture on the screen.
    std::function<void()> LoadValuesHook;

    // --- the road to the results (model_window_commands.cpp) -----------------
    // "Gen. MES" set to the given state, then its command run (the button's
    // own click runs it with the state the click left).
    void SpeedButton6Click(bool down) override;
    // "Oblicz", released over the button.
    void SpeedButton11MouseUp();
    // "Wyniki" (page "Model") and the three small results buttons of the
    // page "Parametry".
    void SpeedButton45Click();
    // "Zdjęcie" of the pages "Model" and "Widok": the drawing area's picture
    // on the clipboard.
    void SpeedButton44Click();
    bool SnapshotInProgress() const override { return SnapshotTag == 1; }
    int SnapshotTag = 0; // the Tag of "Zdjęcie": 1 while its picture is taken
    // The rows at the top of the drawing area that a toolbar lies over.
    int CoveredRows() const;
    // What the commands need of the generator, the results loading and the view.
    MeshCommandHooks MeshHooks;
    std::function<void(const QString& path)> LoadResultsHook;
    std::function<void()> SnapshotRepaint;  // the whole picture painted again, overlays included
    std::function<QImage()> SnapshotScreen; // the drawing area as shown
    std::function<QImage()> SnapshotAxes;   // the axis box's picture
    // "Główne 2-D" and "Von Mises" of the group "Oblicz naprężenia".
    std::function<void()> PrincipalStressHook;
    std::function<void()> VonMisesHook;
    // The section-graph commands; their own handlers enable them.
    // The release handler's hand-over of the charts picked on the view: the
    // end of a section line dragged in the Wykres mode (after its rubber
    // line is erased), and every release in the Po_schematach mode.
    std::function<void()> SectionLineFinished;
    std::function<void(int x, int y, bool shift)> SchemeChartRelease;
    // --- the results view (model_window_results.cpp) -----------------------
    // Sets the controls named in the list that exist (buttons, actions,
    // check boxes); others are left alone.
    void ApplyControlSettings(const std::vector<ControlSetting>& settings);
    // The switch to the results view: the ribbon caption with the model's
    // path, the pages "Widok" and "Ustaw" only, "Gen. MES" pressed, the
    // window shown, "Pokaż obciążenia" and "Pokaż podpory" pressed with
    // their actions run.
    void ShowResultsView(const QString& modelPath);
    // The scheme spin box with its count, the first set's name as its hint
    // and in Label44, and the scheme list.
    void ShowResultsSchemes(const SchemeSpinSetup& spin, const QStringList& schemeList);
    // "Typ" shows the category of the shown result set, none when it has none.
    void ShowResultsCategory();
    // The analysis kind list selects item (nothing when it is -1).
    void ShowAnalysisKind(int item);
    // The scheme spin box changed, and the analysis kind list changed.
    void SpinEdit1Change();
    void ComboBox4Change();
    std::function<void()> SchemeHook;                  // ZmianaSchematu of the results view
    std::function<void()> UncheckMultipleHook;         // "Wykres wielokrotny" unchecked
    std::function<int(int scheme)> SchemeCategoryHook; // the category of a set
    // A category chosen for the shown set in the results view ("Typ").
    std::function<void(int scheme, int category)> SchemeCategoryChangeHook;
    std::function<bool()> Support2DVisibleHook;                  // the quick 2D supports window is open
    std::function<void(int kind)> AnalysisKindHook;              // the analysis dialog follows the kind
    std::function<void(const QStringList&)> AnalysisMethodsHook; // its method list, first item chosen
    int ComboBox4Tag = 0;                                        // the kind chosen before
    int KindAtStart = 0; // the kind the program started with (kept between runs), each model's first
    // The side panel's axes labels: Label34 "Siły wewnętrzne" and Label19,
    // the axes the element results are shown in. A double click on either
    // applies the axes shown again (while the mesh with results is shown).
    void UkladLokalnyDblClick();
    std::function<void()> AxesSwitchHook; // Ukladlokalny1Click for the axes "Coor" says
    // --- result commands (model_window_result_commands.cpp) -------------------------
    // "Typ obiektów": the group and copy windows take the choice; the Select
    // mode follows unless the group window is set up for a search.
    void RadioGroup1Click();
    // The 24 node result commands, in the three family menus "Przemieszczenia",
    // "Prędkości" and "Przyspieszenia"; each action is named as its command
    // (translacyjne1, Rotacyjne2, X1, ...).
    QMenu* NodeResultMenu(int family) const { return nodeResultMenus_[size_t(family - 1)]; }
    std::function<void(int family, int component)> NodeResultCommandHook;
    // "Do węzłów" and "Uśredniaj" of the element palette's averaging rule.
    std::function<void()> Dowezlow1Hook;
    std::function<void()> U1Hook;
    // The wheel of the model window, to which the drawing area and the
    // result palettes pass their wheel events; ResultsWheelHook is its
    // results half (WheelTarget 1), true when it scaled the result shown.
    void FormMouseWheelUp();
    void FormMouseWheelDown();
    std::function<bool(bool up)> ResultsWheelHook;

    // --- editing commands (model_window_edit_commands.cpp) ------------------
    // Set-ups of the group tool window (group, ungroup, attach, delete,
    // division, flip, search) and of the copy and move window; the
    // immediate deletion, flip, merge and distance mode; the recent models.
    // The handlers reached from the context menu take its item (0 none,
    // else an object number, checked before use).
    void Grupuj2Click();
    void Grupuj3Click(int target);
    void Odgrupuj1Click();
    void PrzydzielElementy();
    void Przydziel1Click(int target);
    void SpeedButton9Click(); // "Usuń obiekty" of the ribbon
    void Usu1Click();
    void Usuelementy1Click();
    void Usu2Click(int target); // "Usuń obiekty" of the context menu
    void SpeedButton2Click();   // "Kopiuj/Przesuń"
    void Kopiuj2Click(int target);
    void KopiujGrupy();
    void Przesu2Click(int target);
    void Przesu1Click();
    void PokazgrupeModelu() override;
    void PodzialLinii1(int target = 0);
    void przezRozmiar2Click();
    void Dziellinie1Click();
    void NaCzesci1Click();
    void Flip1Click();
    void Wyszukaj1Click();
    void Flipline1Click(int target);
    void Scalaj1Click();
    void Odleglosc1Click() override;
    // F1Execute .. F4Execute: the model window closes (it may ask to save),
    // then recent model k (1..4) opens; nothing when the close is refused.
    void RecentExecute(int k);
    void F1Execute() { RecentExecute(1); }
    void F2Execute() { RecentExecute(2); }
    void F3Execute() { RecentExecute(3); }
    void F4Execute() { RecentExecute(4); }
    // What these commands draw on the view.
    std::function<void()> DivisionCountsHook;                   // NumerujPodziallinii into the bitmap
    std::function<void()> FormPaintHook;                        // the bitmap copied to the screen
    std::function<void(const std::vector<int>&)> MarkNodesHook; // merged nodes circled on the screen

    // --- register and settings shortcuts (model_window_settings.cpp) --------
    void Monitor();           // toggles the monitor window
    void UstawieniaExecute(); // the options dialog: shown, or closed by its OK
    // The ribbon's numeric edits Edit1 .. Edit14 (Edit12 .. Edit14, the
    // view angles of "Widok", checked as Edit9 .. Edit11): the number
    // checked and copied into the field it mirrors.
    void EditChange(int number);
    void Edit1DblClick(); // "Rebuild ALL" of the options dialog
    // "Edit Font" over a text label of the view (target: the context item).
    void EditFont1Click(int target);
    void SetMaxElementSizeEdit(const QString& text);
    QLineEdit* RibbonEdit(int number) const; // Edit1 .. Edit14
    // The windows whose fields the edits mirror; set by the application.
    TPagesDlg* PagesDlg = nullptr;
    TForm19* Form19 = nullptr;
    // The font dialog of the text labels (FontDialog3); empty when cancelled.
    std::function<std::optional<QFont>(const QFont&)> AskLabelFont;

    // --- tool-window openers and option buttons (model_window_openers.cpp) --
    void DodajPunkt();
    void DodajLinie();
    void DodajPowierzchnie();
    void DodajBryle();
    void Dodaj3Click(int target); // the quick 2D window on the context item
    void Linia1Click();           // the object under the cursor selected
    void Dodawan();               // "Zgrubny": the section-line chart mode
    void Poschematach1Wykres();   // "Po schematach": chart over the schemes
    void Powsp1Click();           // "Przekrój": the section-diagram window
    void SpeedButton40Click();
    void SpeedButton41Click();
    void Button2Click();       // "Parametry NL"
    void SpeedButton61Click(); // "Zamknij": the model window closes
    void SpeedButton65Click();
    void Action3Execute(); // an application submenu opens: fit and redraw
    // The analysis option buttons of "Parametry" by object name.
    void AnalysisOptionClick(const QString& button);
    void SpeedButton68Click() { AnalysisOptionClick(QStringLiteral("SpeedButton68")); }
    void SpeedButton71Click() { AnalysisOptionClick(QStringLiteral("SpeedButton71")); }
    void SpeedButton70Click() { AnalysisOptionClick(QStringLiteral("SpeedButton70")); }
    void SpeedButton73Click() { AnalysisOptionClick(QStringLiteral("SpeedButton73")); }
    void SpeedButton72Click() { AnalysisOptionClick(QStringLiteral("SpeedButton72")); }
    void SpeedButton67Click() { AnalysisOptionClick(QStringLiteral("SpeedButton67")); }
    void SpeedButton66Click() { AnalysisOptionClick(QStringLiteral("SpeedButton66")); }
    // What the openers ask of the view, the pointer and the results display.
    std::function<void(int object)> HighlightHook; // Podswietl
    std::function<void()> PlaceSupport2DHook;      // PodporyPrzegubySily2D
    std::function<void()> SelectionHook;           // PokazZaznaczenie(0, 0)
    std::function<void()> ContextMenuPrepareHook;  // PopupMenu1Popup
    // --- closing the model and "Info" (model_window_close.cpp) -----------------
    // Ends the work on the model: the save question, the windows of the
    // model hidden, the view and display switches reset, the temporary files
    // deleted, the store emptied and the window hidden. False when the user
    // cancelled the question or the save failed: then nothing changed.
    bool CloseModel() override;
    // "Nowy", "Otwórz" and "Zamknij program": the model closed first; a
    // cancelled close stops them.
    void NowyExecute();
    void OtworzExecute();
    void ZamknijallExecute();
    // The steps of the close that belong to other windows (hiding them,
    // leaving the results, releasing the results file); the window fills in
    // its own steps each time it closes.
    CloseModelHooks CloseHooks;
    std::function<QString()> ParameterFileHook; // the launch's parameter file
    // "Info" of the application menu: the model's counts, the memory and the
    // host's report in the monitor.
    void Info1Click();
    // "Help OnLine" and "Historia" of "Pomoc": nothing changes.
    void HelpOnLine1Click();
    void HistoriaExecute();

    // --- the load-scheme toolbar (model_window_schemes.cpp) -----------------------
    // "DODAJ" and "EDIT" lock the window for typing a name; "AKCEPTUJ" adds
    // or renames the scheme and returns the toolbar to rest; "USUŃ" deletes
    // the current scheme with its loads; "+GRAV" sets or removes the
    // scheme's gravity; the fold button alternates the bar between 40 and
    // 24 pixels.
    void SpeedButton30Click();
    void SpeedButton32Click();
    void Button1Click();
    void SpeedButton31Click();
    void SpeedButton35Click();
    void SpeedButton37Click();
    // The scheme list, the category list (snaps back outside typing) and the
    // group filter.
    void ComboBox1Change();
    void ComboBox2Change();
    void ComboBox3Change();
    std::function<void()> ElementResultsHook; // the element results drawn again
    // The ribbon's spin edits and the dialog fields ("TForm19.SpinEdit7",
    // "TPagesDlg.SpinEdit5", ...) each copies its value into.
    static std::span<const std::pair<const char*, const char*>> MirroredSpinEdits();
    std::function<void(const QString& field, int value)> MirrorSpinHook;

    // --- the pointer on the drawing area (model_window_pointer.cpp) ---------
    // The drawing area's events go to the pointer handlers (when installed).
    void PaintBox1MouseDown(QMouseEvent* e);
    void PaintBox1MouseMove(QMouseEvent* e);
    void PaintBox1MouseUp(QMouseEvent* e);
    PointerHandlers* Pointer = nullptr;
    // The Tag of the drawing area: 1 while the load-scheme toolbar takes a
    // typed scheme name (press and move are then ignored).
    int DrawingAreaTag = 0;
    // The side panel's read-out labels, by number: Label1..Label3 (the
    // cursor's or item's coordinates), Label7 (the kind), Label8 (the
    // number), Label9..Label14 and Label20..Label25 (values), Label30 (the
    // face), all of them the side panel's own labels.
    void SetPanelText(int label, const QString& text);
    // "Kopiuj z...": the items "Materiał i parametry" (tag 0), "Obciążenia"
    // (1) and "Podpory" (2) enter the copy mode on ContextItem; the release
    // handler hands the mode's clicks to KopiujZRelease
    // (model_window_copy.cpp). CopyFromTag is what the mode copies.
    int CopyFromTag = 0;
    void Kopiujz1Click(int tag);
    void KopiujZRelease(bool shift);
    QString PanelText(int label) const;

    // --- the context menu (model_window_context_menu.cpp) -------------------
    // PopupMenu1 opens on a right click over the drawing area; its items
    // carry the object names of editor/context_menu's table (a submenu's
    // item is its menu action; the menu itself is named with "Menu" after).
    QAction* ContextAction(const QString& name) const;
    void OpenPopupMenu1(const QPoint& global);
    void PopupMenu1Popup();
    void PopupMenu1Close();
    void Tekst1Click();   // "Dodaj tekst": the dimensions bar's, a free label at the pointer
    void Materia3Click(); // "Materiał": the object's material and parameters removed

    // --- object edit, label copy and edit, undo (model_window_object_edit.cpp)
    void Edytuj1Click();     // the tool window of the object under the menu, on it
    void Copy1Click();       // a view label's text to the clipboard
    void Edytujwpis1Click(); // a view label's text edited in the dimensions bar
    void CofnijExecute();    // the quick-access "Cofnij", while "Cofnij" is on

    // --- model paste and node import (model_window_paste.cpp) ---------------
    // "Wklej model" and "Dodaj punkty"; PasteCounter (the Tag of the action
    // Wklejmodel) numbers their prefixes and group names. The file dialogs
    // can be replaced (tests).
    int PasteCounter = 0;
    void Wklejmodel1Click();
    void Czytajwezly1Click();
    std::function<QString()> AskPasteFileName;
    std::function<QString()> AskNodeFileName;

    // --- what later parts plug in --------------------------------------------
    std::function<void()> RepaintHook;          // the repaint pipeline
    std::function<void()> FitHook;              // fit the view and repaint
    std::function<void()> ClearDrawingHook;     // clear the off-screen bitmap and show it
    std::function<void()> UnitsHook;            // toggles the units window
    std::function<void()> DescriptionHook;      // toggles the description editor
    std::function<void()> RegisterHook;         // opens the register window
    std::function<void()> RegisterRefreshHook;  // lists the chosen kind again
    std::function<void()> RegisterResetHook;    // empties its grid, collapses its tree
    std::function<void()> RegisterClearHook;    // its "CLEAR"
    std::function<void()> CaptionsHook;         // re-captions the commands other parts add

    // --- the ribbon ---------------------------------------------------------------
    // A control the ribbon's builder made for a row of the command table
    // (nullptr when it is not of that type), by its typed name: a name the
    // table does not hold does not compile. The wiring reaches what it needs
    // through the parts below.
    template <class T> T* RibbonControl(RibbonName name) const { return ribbonMade_.Get<T>(name); }
    // The caption that control shows (its text, or the caption beside a field).
    QString RibbonCaption(RibbonName name) const { return RibbonControlCaption(ribbonMade_, name); }
    // An action made elsewhere, on the button of its Action row.
    bool BindRibbonAction(QAction* action) const { return kelta::BindRibbonAction(ribbonMade_, action); }
    // An action made elsewhere, in its submenu of the application menu: at
    // its row's place when the menu table lists it, else at the end of menu.
    void AdoptMenuAction(QAction* action, RibbonName menu = {}) const {
        kelta::AdoptMenuAction(ribbonMade_, action, menu);
    }
    // The parts of the ribbon the wiring uses.
    const SolidViewButtons& SolidViewSwitch() const { return solidViewButtons_; }
    const AnalysisParameterGroups& AnalysisParameters() const { return analysisGroups_; }
    const ResultsSetupGroups& ResultsSetup() const { return resultsGroups_; }
    const ExportMenuItems& Exports() const { return exportItems_; }
    // The zoom, rotation, home and perspective buttons of the pages "Edycja"
    // and "Widok".
    const ViewGroupButtons& ViewGroup() const { return viewGroup_; }
    const ModelCommandButtons& ModelCommands() const { return modelCommands_; }
    const EditCommandControls& EditCommands() const { return editCommands_; }
    const NumberingSwitches& Numbering() const { return numbering_; }
    const ResultChartControls& Charts() const { return charts_; }
    const RibbonFrame& Frame() const { return frame_; }
    const ViewAngleBoxes& AngleBoxes() const { return angleBoxes_; }
    // The automatic rotation started by a double click on a rotation button
    // is running.
    bool RotationRunning() const;

    // --- layout and resizing (model_window_layout.cpp) ------------------------------
    // The window's resize: while it is shown the run tray and the scheme
    // toolbar are put back in place, the tool windows parked and the view
    // fitted and drawn (the drawing area remakes its own buffers when its
    // size changes); always the recent items of the application menu are
    // refreshed from the main window's recent-file menu.
    void FormResize();
    // The window moved: a resize, unless the chart window is shown.
    void FormMoved();
    // Lays out the six read-out lines of Panel2 for its height.
    void Panel2Resize();
    // The side panel's lines take the side-panel font, then Panel2 and the
    // scheme block are laid out again.
    void Panel3Resize();
    // Places the scheme block's parts for Panel3's height and the scheme
    // name's length; run again whenever a text of the block changes.
    void PlaceSchemeBlock();
    // The heights of the scheme block's parts in their present fonts, the
    // scheme's whole name wrapped to its width.
    SchemeBlockSizes SchemeSizes() const;
    // Gives Panel2, Panel5 and the scheme block the least heights their
    // lines take.
    void KeepSidePanelWhole();
    // The side panel's width and Panel2's height, as the appearance profile
    // keeps them; Panel2 then lays its lines out for the height.
    void SetSidePanelSizes(int width, int panel2Height);
    // Puts the view's axis box panel (Panel4) at the foot of the side panel.
    void SetAxisPanel(QWidget* panel4);
    // The chart window is shown (a move then leaves the window alone).
    std::function<bool()> ChartWindowVisibleHook;
    // Moves the run tray to the given screen point (the drawing area's
    // top-left corner plus 10 pixels each way).
    std::function<void(const QPoint&)> PlaceRunTrayHook;

    // --- view buttons, wheel, rotation timer and idle hint (model_window_view.cpp)
    // "Unselect": every object's selection flag cleared, then a redraw.
    void SpeedButton7Click();
    // A double click on a rotation button (direction 1 +X, 2 -X, 3 +Y, 4 -Y,
    // 5 +Z, 6 -Z) starts the automatic rotation; any release of the mouse
    // button that pressed it stops it, as does hiding the window.
    void SpeedButtonRotationDblClick(int direction);
    void SpeedButton8MouseUp();
    // A tick of Timer1: ten rotation steps in the direction of its tag.
    void Timer1Timer();
    int Timer1Tag = 0;        // the rotation in progress, 0 none
    // A wheel event over the window or its drawing area: the angle summed
    // into steps of 120, each step one FormMouseWheelUp or Down.
    void WheelTurned(QWheelEvent* event);
    // "Skaluj obciążenia": enlarge and reduce the load arrows by 1.5.
    void SpinButton1UpClick();
    void SpinButton1DownClick();
    // The idle hint: Timer2 (4000 ms, once) shows the hint window's four
    // lines unless an editing action stops it first.
    void StartIdleHint() override;
    void StopIdleHint() override;
    bool IdleHintRunning() const override;
    void Timer2Timer();
    // "Model" of the page "Widok": back from the results to the model.
    void SpeedButton100Click();
    std::function<void(int direction)> RotateHook; // one rotation step and a redraw
    std::function<void(bool in)> ZoomHook;         // zoom in or out by 1.1 and redraw
    std::function<void()> SelectionOverlayHook;    // the selection drawn over the view

    // Controls that other parts of the program use directly.
    // A recent item captioned from the main window's caption "&k. path",
    // shown only when it names a file.
    void ShowRecentItem(int k, const QString& caption);
    // The four items captioned from the main window's recent-file list.
    void ShowRecentItems();
    // The side panel: Panel2 (read-out lines Label1..Label6, the last three
    // the view angles), Panel5 (Label7, Label8, Label30), Panel3 (the scheme
    // block), then the element preview box (Panel6) and the axis box (Panel4)
    // at its foot. Splitter1 lies between it and the drawing area.
    const SidePanel& Side() const { return side_; }
    // The load-scheme toolbar over the drawing area.
    const SchemeToolbar& SchemeBar() const { return schemeBar_; }
    // The repaint gate (the Tag of SpeedButton24): above 0 suspended, -1
    // waiting for the first paint.
    RepaintGate Gate;
    const StatusLine& Status() const { return status_; }

  protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QTimer* Timer1 = nullptr; // the automatic rotation's tick: 300 ms, off at start
    QTimer* Timer2 = nullptr; // the idle hint: 4000 ms, once
    QMenu* PopupMenu1 = nullptr;
    // The appearance profile paints the window's own panels.
    friend class ModelWindowAppearance;
    RibbonControls ribbonMade_;
    // The same by a name made from another table's row or counted
    // ("Edit%1"), for the window's own construction only.
    template <class T> T* RibbonControl(const char* name) const {
        return ribbonMade_.Get<T>(QString::fromLatin1(name));
    }
    void BuildParts();
    SolidViewButtons solidViewButtons_;
    AnalysisParameterGroups analysisGroups_;
    ResultsSetupGroups resultsGroups_;
    ExportMenuItems exportItems_;
    ViewGroupButtons viewGroup_;
    ModelCommandButtons modelCommands_;
    EditCommandControls editCommands_;
    NumberingSwitches numbering_;
    ResultChartControls charts_;
    RibbonFrame frame_;
    ViewAngleBoxes angleBoxes_;
    SchemeToolbar schemeBar_;
    SidePanel side_;
    StatusLine status_;
    QLabel* StatusText = nullptr;
    QWidget* PaintBox1 = nullptr; // the drawing area
    QWidget* Panel1 = nullptr;
    QWidget* Panel2 = nullptr;
    QWidget* Panel3 = nullptr;
    QWidget* Panel4 = nullptr;
    QWidget* Panel5 = nullptr;
    PreviewBox* PaintBox3 = nullptr;        // the element preview box
    QSplitter* SidePanelSplitter = nullptr; // its handles are Splitter2 and Splitter3
    std::array<QLabel*, 6> ReadoutLabels{}; // Label1 .. Label6
    std::array<QLabel*, 3> AngleLabels{};   // Label4, Label5, Label6
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label30 = nullptr;
    std::array<QLabel*, 12> SchemeLines{}; // Label9 .. Label14, Label20 .. Label25
    QLabel* Label15 = nullptr;             // "Schemat"
    QSpinBox* SpinEdit1 = nullptr;         // current load scheme
    QLabel* Label16 = nullptr;             // its number
    QLabel* Label44 = nullptr;             // the current scheme's name
    QLabel* Label34 = nullptr;             // "Siły wewnętrzne"
    QLabel* Label19 = nullptr;             // the axes of the element results
    QFrame* Panel9 = nullptr;              // load-scheme and group toolbar over the drawing area
    QComboBox* ComboBox1 = nullptr;        // scheme list
    QComboBox* ComboBox2 = nullptr;        // category list
    QComboBox* ComboBox3 = nullptr;        // group list
    QToolButton* SpeedButton30 = nullptr;  // "DODAJ"
    QToolButton* SpeedButton31 = nullptr;  // "USUŃ"
    QToolButton* SpeedButton32 = nullptr;  // "EDIT"
    QToolButton* SpeedButton35 = nullptr;  // "+GRAV"
    QToolButton* SpeedButton1 = nullptr;   // "AKCEPTUJ"
    QToolButton* SpeedButton37 = nullptr;  // folds the toolbar
    QToolButton* SpeedButton38 = nullptr;  // "GRUPUJ"
    // The mode buttons "Select", "Zoom", "Move", "Rotate", each on the pages
    // "Edycja" and "Widok".
    std::array<std::array<QToolButton*, 2>, 4> modeButtons_{};
    QLineEdit* ribbonEdits_[14] = {}; // Edit1 .. Edit14
    // Each control of the page "Widok" named as one of "Edycja" with "Widok"
    // after, beside that control: the twin shows its hint.
    std::vector<std::pair<QWidget*, QWidget*>> hintTwins_;
    std::array<QLabel*, 2> modalCaptions_{};      // beside SpinEdit15 and SpinEdit14
    std::vector<QToolButton*> nodeFamilyButtons_; // the three family menus' buttons
    std::vector<QAction*> displacementActions_;   // in the order of DisplacementCommands
    QToolButton* SpeedButton68 = nullptr;         // "Różnic centralnych"
    QToolButton* SpeedButton70 = nullptr;         // "ANALIZA MODALNA"
    // The controls only the window's own commands use.
    QAction* Wyglad1 = nullptr;
    QAction* Wyglad2 = nullptr;
    QAction* Wyglad3 = nullptr;
    QAction* Zapiszswjprofil1 = nullptr;
    QAction* Ladujprofil1 = nullptr;
    QCheckBox* CheckBox5 = nullptr;            // "Wartości" of the supports
    QToolButton* SpeedButton109 = nullptr;     // twin of SpeedButton51 on "Widok"
    QToolButton* SpeedButton15 = nullptr;      // "Przerysuj" on "Edycja"
    QToolButton* SpeedButton86 = nullptr;      // "Przerysuj" on "Widok"
    QCheckBox* CheckBox19 = nullptr;           // its twin on "Widok"
    QCheckBox* CheckBox22 = nullptr;           // twin of CheckBox5 on "Widok"
    QCheckBox* CheckBox23 = nullptr;           // "Elementy" on "Widok", twin of CheckBox20
    QCheckBox* CheckBox24 = nullptr;           // "Węzły" on "Widok", twin of CheckBox21
    QCheckBox* CheckBox18 = nullptr;           // "Bez tła" on "Widok", twin of CheckBox2
    QToolButton* SpeedButton45 = nullptr;      // "Wyniki"
    QToolButton* SpeedButton43 = nullptr;      // results of "Statyka nieliniowa"
    QToolButton* SpeedButton75 = nullptr;      // results of "Zagadnienie własne"
    QToolButton* SpeedButton74 = nullptr;      // results of "Dynamika liniowa"
    QToolButton* Grupuj2 = nullptr;            // "Grupuj" on "Edycja"
    QToolButton* Grupuj2Widok = nullptr;       // "Grupuj" on "Widok"
    QToolButton* Odgrupuj1 = nullptr;          // "Odgrupuj"
    QToolButton* SpeedButton69 = nullptr;      // "Przydziel"
    QToolButton* EdytujGrupe = nullptr;        // "Edytuj grupę" on "Edycja"
    QToolButton* EdytujGrupeWidok = nullptr;   // "Edytuj grupę" on "Widok"
    QToolButton* Flip1 = nullptr;              // "Flip" on "Edycja"
    QToolButton* Flip1Widok = nullptr;         // "Flip" on "Widok"
    QToolButton* SpeedButton18Widok = nullptr; // "Szukaj" on "Widok"
    QToolButton* SpeedButton33 = nullptr;      // "Wymiary" on "Edycja"
    QToolButton* SpeedButton33Widok = nullptr; // "Wymiary" on "Widok"
    QToolButton* Scalaj1 = nullptr;            // "Scal model", the action Scalaj's button
    QAction* QuickMonitor = nullptr;           // quick-access "Monitor"
    QToolButton* MonitorModel = nullptr;       // "Monitor" on "Model"
    QToolButton* MonitorWidok = nullptr;       // "Monitor" on "Widok"
    std::array<QToolButton*, 4> AddButtons{};  // "Dodaj punkt", "linię", "powierzchnię", "bryłę"
    QToolButton* SpeedButton119 = nullptr;     // "Po schematach"
    QToolButton* SpeedButton61 = nullptr;      // "Zamknij" on "Model"
    QToolButton* SpeedButton85 = nullptr;      // "Zamknij" on "Widok"
    QToolButton* Button2Dynamika = nullptr;    // "Parametry NL" of "Dynamika liniowa"
    std::array<QLabel*, 31> PanelLabels{};
    QToolButton* SpeedButton25 = nullptr; // Select
    QToolButton* SpeedButton26 = nullptr; // Zoom
    QToolButton* SpeedButton27 = nullptr; // Move
    QToolButton* SpeedButton28 = nullptr; // Rotate
    QToolButton* SpeedButton46 = nullptr; // "Zapisz jako..."
    QToolButton* SpeedButton24 = nullptr; // "Odśwież"
    QAction* Help = nullptr;
    QAction* OProgramie = nullptr;
    QWidget* Panel6 = nullptr;
    QLabel* Label18 = nullptr; // "Element", the preview box's caption
    QSplitter* Splitter1 = nullptr;
    std::array<QLineEdit*, 3> AngleEditsWidok{}; // Edit12, Edit13, Edit14 of the page "Widok"
    QWidget* InfoPanel = nullptr;
    QLabel* InfoLabel = nullptr;
    QToolButton* SpeedButton39 = nullptr; // "ROZGRUPUJ"
    QToolButton* SpeedButton40 = nullptr; // more grouping options
    QToolButton* SpeedButton41 = nullptr; // "ALL"
    void BuildEditCommands();
    void BuildSettingsCommands();
    void BuildOpeners();
    void AddToggleTwins();
    // The common set-up of the group window for a trigger (GroupTrigger)
    // and the context menu's item; the copy (false) or move (true) set-up.
    void RunGroupSetup(int trigger, int target = 0);
    void RunCopySetup(bool move);
    // A set-up reached from the context menu over an object: the object
    // filter shows its kind and it is selected.
    void ApplyPopupTarget(int target);
    void OpenAddWindow(int form);
    // True while the model is shown; otherwise says why a model command does
    // not run and how to get back to the model.
    bool ModelShownOrTell();
    void ShowModalRows(bool shown); // the rows of the modal analysis on "Parametry"
    void SetOptionsBox(QCheckBox* TPagesDlg::*box, bool on, bool& setting);
    void BuildContextMenu();
    void BuildPasteCommands();
    QString AskPasteFile();
    QString AskNodeFile();
    std::map<QString, QAction*> contextActions_;
    QAction* contextStraightChart_ = nullptr; // "Po prostej" of the context menu
    // Numbers the side panel's read-out labels for SetPanelText.
    void BindReadoutLabels();
    void BuildResultCommands();
    void ApplyResultCommandCaptions();
    void FormMouseWheel(bool up);
    std::array<QMenu*, 3> nodeResultMenus_{};
    void BuildRoadCommands();
    void BuildLabelControls();
    void BuildRibbon();
    void BuildSidePanel();
    // The side panel's width before a profile gives one.
    int DefaultSidePanelWidth() const;
    void BuildSchemeBar();
    void PlaceSchemeBar();
    void ShowModelPages(); // "Model" and "Edycja" shown, "Edycja" active
    void BuildViewControls();
    void BuildCloseCommands();
    void BuildSchemeCommands();
    void ChooseModelFont(int slot);
    bool SchemeTyping() const; // a scheme's name is being typed on the bar
    void LockForSchemeName(bool locked);
    // The category list takes a choice only where the choice is kept: while
    // a scheme's name is typed and, with results, as the shown set's
    // category; elsewhere it only shows the scheme's category.
    void ShowCategoryListState();
    void RegisterFullMessage();
    // True when the spin shows a scheme; without any scheme the user is told
    // where the first one is made.
    bool SchemeExists();
    // The list and the spin on the scheme just added (the highest).
    void ShowAddedScheme();
    // With no scheme yet: asks, and makes scheme 1 on Yes. True when a
    // scheme exists afterwards.
    bool MakeFirstScheme();
    void ShowSpinScheme();
    void WatchWheelTarget(QWidget* w); // the pointer over it points the wheel at the panels
    void ScaleLoadArrows(float factor);
    WheelSteps wheelSteps_;
    static void KeepHintsUp(); // every hint of the program stays up
    // RefreshModifiedMark once the events waiting now are handled: after
    // each click and key of the user, and after each repaint a command asks.
    void FollowUserActions();
    void QueueMarkRefresh();
    bool markRefreshQueued_ = false;
    void BuildResultsControls();
    // The controls a setting of the results road changes.
    std::vector<QObject*> ResultsControlObjects(ResultsControl control) const;
    void ApplyResultsCaptions();
    QToolButton* SchemeButton(const char* name, bool checkable);

    ModelStore& store_;
    TForm1& form1_;
    Services nb_;
    QVBoxLayout* centreLayout_ = nullptr;
    QVBoxLayout* workLayout_ = nullptr;
    QWidget* work_ = nullptr; // the drawing area with the scheme toolbar over it
    bool laying_ = false;     // Panel2Resize is setting Panel2's height
    int look_ = 0;
    // While a command that changes the window's whole appearance runs, the
    // repaints and fits it asks for are held and done once at its end.
    int drawsHeld_ = 0;
    bool fitHeld_ = false, repaintHeld_ = false;
    void BuildProfileCommands();
    QString saveName_;
    // The bar is locked while a name is typed after "DODAJ" or "EDIT".
    bool namingLocked_ = false;
    QString resultsModelPath_; // the model of the results shown
    bool WriteModel(const QString& path);
};

} // namespace kelta
