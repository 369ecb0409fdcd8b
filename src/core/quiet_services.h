/*
 * Answers the service interfaces with constants and empty bodies, so code that calls a window runs
 * without one. The Quiet classes declare no data: a setter never changes what the matching getter
 * returns, and the order of calls makes no difference. Two members do more than that: Kasuj2Typ
 * edits the store it is given, and MayClose asks WatchBusy. Each group of members is a class of
 * its own, and multiple inheritance joins the groups into one object per window, which
 * Neighbours::Defaults creates once and installs.
 */
#pragma once
// The do-nothing implementations of the service interfaces: what stands in
// for a window before the composition root installs it (and after it is
// gone), and what tests start from when they fake a few members and need
// the rest quiet. What a window is asked gets a plain answer: a close or a
// save goes ahead, scheme 1 is shown, a window is closed or hidden, three
// digits. Nothing here is a default of an interface: a window that leaves
// an interface member unimplemented does not compile, and the application's
// test checks that once its windows are made no slot holds one of these.

#include "core/messages.h"
#include "core/neighbours.h"

namespace kelta {

// --- the model window ---------------------------------------------------------

class QuietModelFileControls : public ModelFileControls {
  public:
    // Like SaveModel below, reports success without touching a model or a file, so a caller that
    // must close or save first carries on. A test of the refused or failed path has to override it
    // with false.
    bool CloseModel() override { return true; }
    void SetSaveButtonDown(bool) override {}
    // Stays false even after SetSaveButtonDown(true); a test that reads the button back must
    // override both members and keep the state itself.
    bool SaveButtonDown() const override { return false; }
    bool SaveModel() override { return true; }
    void SetModelCaption(const QString&) override {}
    // Takes the array of four texts that NewModelHints in core/startup.cpp returns, and drops it.
    void PrepareNewModel(const std::array<QString, 4>&) override {}
    void ModelRead(const QString&, const SchemeControls&) override {}
    void StartAnalysisKind() override {}
    void Button1Click() override {}
    void ShowModelWindow() override {}
    // ShowModelWindow does not turn this to true, so code that shows the window and then asks
    // still finds it hidden.
    bool ModelWindowVisible() const override { return false; }
    void SetModelWindowEnabled(bool) override {}
    // A default QRect has its corner at 0, 0 and width and height 0, which makes right() and
    // bottom() -1. Positions worked out from this frame therefore land around the screen origin.
    QRect ModelWindowFrame() const override { return {}; }
};

// Stands for a view without a drawing area: repaints are dropped, and no solid view or snapshot is
// ever reported as active.
class QuietModelViewControls : public ModelViewControls {
  public:
    void Repaint() override {}
    void FitAndRepaint() override {}
    bool SolidViewOn() const override { return false; }
    void ShowViewAngles(const QString&, const QString&, const QString&) override {}
    // A default QSize is -1 by -1, not 0 by 0, so test it with isEmpty() or isValid() rather than
    // against zero. Passed to NewModelFittedScale with an extent of 10 it still gives a positive
    // scale, 0.8 * 1.414 / 10, about 0.113, because the sides are squared.
    QSize DrawingAreaSize() const override { return {}; }
    void SetRepaintTag(int) override {}
    // Reads 0 whatever SetRepaintTag was given, so a tag set before a repaint can't be recovered
    // here.
    int RepaintTag() const override { return 0; }
    void Orientacja1Click() override {}
    // Both orientation calls answer false for any number and never look into the model.
    bool OrientacjaPowBrylModel(const ModelStore&, int) override { return false; }
    bool OrientacjaPretaModel(const ModelStore&, int) override { return false; }
    bool SnapshotInProgress() const override { return false; }
    void ResetCursor() override {}
};

// The lists, the spin box and the labels are not kept, so a test that checks what was shown has to
// record the calls in its own override.
class QuietSchemeListControls : public SchemeListControls {
  public:
    void OdtworzComboBox12() override {}
    void UstawComboBox3() override {}
    void PokazgrupeModelu() override {}
    // Schemes count from 1 here, so the answer can serve as a scheme number without a special case
    // for none.
    int CurrentScheme() const override { return 1; }
    void ClampSchemeSpin() override {}
    void ShowSchemesAfterRegister() override {}
    void ShowSchemeCategory() override {}
    void RefillCategoryList() override {}
    void SetSchemeSpinValue(int) override {}
    // A constant that SetSchemeSpinRange does not move and that is not tied to CurrentScheme; a
    // test that steps through schemes should override the two together.
    int SchemeSpinMaximum() const override { return 0; }
    void SetSchemeSpinRange(int, int) override {}
    void SetSchemeCountLabel(const QString&) override {}
    void SetSchemeNameLabel(const QString&) override {}
};

// Mesh display and its options read as off, and remain so after any of the setters or
// SpeedButton6Click(true).
class QuietMeshDisplayControls : public MeshDisplayControls {
  public:
    bool MeshButtonDown() const override { return false; }
    void SpeedButton6Click(bool) override {}
    void SetMeshButtonDown(bool) override {}
    void ShowMeshDisplay(bool) override {}
    void ShowComputeButton(bool) override {}
    bool ComputeButtonShown() const override { return false; }
    void SetMergeEnabled(bool) override {}
    void SetBandwidthReductionEnabled(bool) override {}
    bool BandwidthReductionEnabled() const override { return false; }
    void ShowEntryButtons() override {}
};

// The click members toggle nothing, so loads and supports stay switched off; a test that wants
// them drawn overrides ShowLoadsDown or ShowSupportsDown.
class QuietLabelSwitches : public LabelSwitches {
  public:
    void SpeedButton50Click() override {}
    void SpeedButton51Click() override {}
    bool ShowLoadsDown() const override { return false; }
    bool ShowSupportsDown() const override { return false; }
    void SpeedButton13Click() override {}
    void Odleglosc1Click() override {}
    void ShowDivisionMarks() override {}
};

class QuietStatusControls : public StatusControls {
  public:
    void SetStatusText(const QString&) override {}
    void ShowModeButtons(const ModeChange&) override {}
    // With hints off, and IdleHintRunning false even right after StartIdleHint, no caller finds a
    // hint that it would have to stop.
    bool HintsOn() const override { return false; }
    void ClearInfoLabel() override {}
    void StartIdleHint() override {}
    void StopIdleHint() override {}
    bool IdleHintRunning() const override { return false; }
    void ShowQuickAccessItem() override {}
    void RebuildQuickAccess() override {}
    // Not 0 like the other quiet numbers, since a precision of 0 would strip the decimals from
    // texts formatted with it.
    int NumberPrecision() const override { return 3; }
};

class QuietUndoControls : public UndoControls {
  public:
    // Restores nothing: the model stays as the last operation left it.
    void Undelete2() override {}
    void SetUndoButtons(bool, bool) override {}
    void CloseOtherWindows() override {}
};

class QuietCaptionsAndLooks : public CaptionsAndLooks {
  public:
    void ApplyCaptions() override {}
    void Wyglad1Execute() override {}
    void Wyglad2Execute() override {}
    void Wyglad3Execute() override {}
    void OptionsChanged() override {}
};

class QuietRegisterWindowLink : public RegisterWindowLink {
  public:
    void DodajMaterial() override {}
    void RefreshRegisterWindow() override {}
    // The store arrives by non-const reference but keeps its unused entries, so register counts
    // are the same before and after the call.
    void ClearUnusedRegisterEntries(ModelStore&) override {}
    void ResetRegisterWindow() override {}
};

// The model window's groups together, for tests that fake a few of its members.
class QuietModelWindow : public QuietModelFileControls,
                         public QuietModelViewControls,
                         public QuietSchemeListControls,
                         public QuietMeshDisplayControls,
                         public QuietLabelSwitches,
                         public QuietStatusControls,
                         public QuietUndoControls,
                         public QuietCaptionsAndLooks,
                         public QuietRegisterWindowLink,
                         public PointerState {};

// --- the entry tool windows ---------------------------------------------------

class QuietToolWindowControls : public ToolWindowControls {
  public:
    void CollapseToolWindows() override {}
    // 0 whichever window was reopened or activated before; ToolWindowTag likewise gives 0 for any
    // window number.
    int OpenToolWindow() const override { return 0; }
    void ReopenToolWindow(int) override {}
    void ActivateWindows() override {}
    void Form8Panel3Click() override {}
    void Form9Panel3Click() override {}
    void ShowToolWindows() override {}
    void ParkToolWindows(const QRect&) override {}
    int ToolWindowTag(int) const override { return 0; }
    void ToolWindowPanel3Click(int) override {}
    void ActivateToolWindow(int) override {}
    void BringToolWindowToFront(int) override {}
};

// Stands for entry fields nobody has filled in: the material and section choices read 0, and
// values written to the fields are lost.
class QuietObjectWindowFields : public ObjectWindowFields {
  public:
    void SetMaxElementSizeEdits(const QString&) override {}
    void SetLineWindowLists(int, int) override {}
    void SetSurfaceWindowMaterial(int) override {}
    int LineWindowMaterial() const override { return 0; }
    int LineWindowSection() const override { return 0; }
    int SurfaceWindowMaterial() const override { return 0; }
    bool LineElementsEA() const override { return false; }
    // The parameter is a reference to an array of exactly six bools, so an array of another length
    // or a plain pointer does not compile; an override in a test must repeat this form.
    void SetCopyOptions(const bool (&)[6]) override {}
    void ZamknijForm10() override {}
    void SetNoNumbering(int, bool) override {}
    void SetUpCopyWindow(const CopyWindowSetup&) override {}
    void FocusMoveButton() override {}
    void EditObject(const ObjectEditFields&) override {}
};

class QuietGroupWindowControls : public GroupWindowControls {
  public:
    void RefillGroupList(const ModelStore&) override {}
    // False with no list window to close, unlike CloseModel, whose true means that the caller may
    // go on.
    bool CloseGroupListWindow() override { return false; }
    void Form5Activate() override {}
    void SetObjectTypeChoice(int) override {}
    bool GroupWindowSearching() const override { return false; }
    // Starts at 1 and stays there, whatever SetGroupWindowSpinValue or SetUpGroupWindow passes in.
    int GroupWindowSpinValue() const override { return 1; }
    void SetUpGroupWindow(const GroupWindowSetup&) override {}
    void ShowGroupWindow() override {}
    void SetGroupWindowSpinValue(int) override {}
    // The group stays in the store, as do the flags or selections that Flip and
    // Wybierzwszystkiegrupy might be expected to change; none of the three touches the model.
    void UsunGrupe(ModelStore&, int, const QString&) override {}
    void Flip(ModelStore&) override {}
    void ShowGroupList(const QStringList&, const std::vector<bool>&, const QPoint&) override {}
    void Wybierzwszystkiegrupy(ModelStore&) override {}
    int GroupWindowCommand() const override { return 0; }
};

class QuietQuickSupportControls : public QuickSupportControls {
  public:
    void ResetSupport2DCounters(int) override {}
    void CloseSupport2D() override {}
    int Support2DTag() const override { return 0; }
    // False even after ShowSupport2D, and consistent with the empty size and frame that this class
    // reports.
    bool Support2DVisible() const override { return false; }
    void SetSupport2DTag(int) override {}
    QSize Support2DSize() const override { return {}; }
    void PlaceSupport2D(const QPoint&) override {}
    void EnableSupport2DButton(const QString&, bool) override {}
    void Support2DBitBtn10Click() override {}
    void Support2DBitBtn11Click() override {}
    void Support2DBitBtn12Click() override {}
    void SetSupport2DGravity(bool) override {}
    void ShowSupport2D() override {}
    // An empty rectangle contains no point, so a hit test on this frame with contains() fails
    // wherever the cursor is.
    QRect Support2DFrame() const override { return {}; }
    void FocusSupport2D() override {}
};

// The one quiet class with a real effect: Kasuj2Typ changes the annotations of the store. Code
// that relies on old annotations being gone before new ones are made therefore gets the same
// result with or without the window.
class QuietDimensionControls : public DimensionControls {
  public:
    // Deletes every annotation whose kind is in the set, and every one made
    // outside the model view, as the dimension window does.
    void Kasuj2Typ(ModelStore& store, const SetofByte& kinds) override;
    void SpeedButton30Click2() override {}
    bool DimensionBarVisible() const override { return false; }
    void ShowDimensionTool() override {}
    void ActivateLabelWindows() override {}
    // True for any switch number, and DimensionWindowVisible is true as well, while
    // DimensionBarVisible is false. Code that depends on a dimension switch thus takes its drawing
    // path by default; a test of the switched-off case overrides this.
    bool DimensionSwitch(int) const override { return true; }
    bool DimensionWindowVisible() const override { return true; }
    void ShowDimensionBar(const QString&) override {}
    // The empty optional says that there is no position at all, which a QPoint of 0, 0 could not
    // express; callers must check it before they read the point.
    std::optional<QPoint> EditAnnotationText(int) override { return std::nullopt; }
    void AddFreeText() override {}
};

class QuietOverlayLabels : public OverlayLabels {
  public:
    void SetValueLabelsTitle(const QString&) override {}
    void SetValueLabelsLine(int, const QString&) override {}
    // The empty frame is neutral when joined to another: united() with a null QRect returns the
    // other rectangle unchanged.
    QRect ShowValueLabels(const QPoint&, int) override { return {}; }
    void HideValueLabels() override {}
    int ValueLabelsTag() const override { return 0; }
    QRect ShowFloatingLabel(const FloatingLabel&) override { return {}; }
    void HideFloatingLabel() override {}
    bool FloatingLabelVisible() const override { return false; }
};

class QuietDrawingAreaPicks : public DrawingAreaPicks {
  public:
    void SetPickField(PickWindow, int, const QString&) override {}
    void ResetPickField(PickWindow, int) override {}
    void AddShiftListItem(PickWindow, int, int) override {}
    // 0 for any window and list, even after AddShiftListItem has been called for that list.
    int PickWindowChoice(PickWindow, int) const override { return 0; }
    void SetPointTexts(const QString&, const QString&, const QString&) override {}
    // Neither this nor AddLineFromFields adds anything to the store, as there are no fields to
    // read coordinates from.
    void DodajWezly(ModelStore&) override {}
    void AddLineFromFields(ModelStore&) override {}
    bool SnapToGrid() const override { return false; }
    QString GridStepX() const override { return QStringLiteral("1,0"); }
    QString GridStepY() const override { return QStringLiteral("1,0"); }
};

// The entry windows' groups together, for tests that fake a few of their members.
class QuietEntryWindows : public QuietToolWindowControls,
                          public QuietObjectWindowFields,
                          public QuietGroupWindowControls,
                          public QuietQuickSupportControls,
                          public QuietDimensionControls,
                          public QuietOverlayLabels,
                          public QuietDrawingAreaPicks {};

// --- the results windows ------------------------------------------------------

class QuietResultScene : public ResultScene {
  public:
    void GrafikaWynikow() override {}
    void ZmianaSchematu() override {}
    void ZmianaSchematuSilent() override {}
    // Leaves x and y unwritten, so a caller may read them only after a true answer.
    bool ResultPoint(int, int&, int&) const override { return false; }
};

// Both palettes count as collapsed, and neither ShowPalettes nor the Zwin calls change that.
class QuietResultPaletteWindows : public ResultPaletteWindows {
  public:
    void CollapsePalettes() override {}
    void ParkPalettes(const QRect&) override {}
    void ShowPalettes() override {}
    void Form14Zwin() override {}
    void Form15Zwin() override {}
    bool Form14Expanded() const override { return false; }
    bool Form15Expanded() const override { return false; }
    void ActivateForm14() override {}
    void ActivateForm15() override {}
    void ClosePalettes() override {}
};

class QuietResultPaletteSwitches : public ResultPaletteSwitches {
  public:
    // Track bar position 0, the same answer before and after a results load, since
    // ResultsStateDisplay keeps nothing.
    int MapQuality() const override { return 0; }
    bool GlobalAxesResults() const override { return false; }
    void UntickVectorSwitch() override {}
    void CheckFalse() override {}
    void SetMultiButtons(bool, bool, bool) override {}
    void SetNodeMode(bool) override {}
    void SetNodeColourMapMode(int) override {}
    void ResultsStateDisplay(bool) override {}
    void Form14BitBtn2Click() override {}
    void Form15BitBtn2Click() override {}
};

class QuietResultCharts : public ResultCharts {
  public:
    void Czysc_PowtorzWykres() override {}
    void PowiekszWykresPoProstej(float) override {}
    // False from the start, so Czysc_PowtorzWykres has no state to reset here.
    bool RepeatDiagramEnabled() const override { return false; }
    void ShowSectionWindow() override {}
    void ActivateForm3() override {}
    void ActivateUnitWykres() override {}
};

class QuietAnimationOptionsWindow : public AnimationOptionsWindow {
  public:
    void SetAnimationOptions(bool, int) override {}
    void ActivateForm17() override {}
};

// The calculator's pages never open, which makes closing it harmless in any order.
class QuietSchemeCalculatorCommands : public SchemeCalculatorCommands {
  public:
    void CloseCombinationCalculator() override {}
    void TOblicz_OKBtnClick() override {}
    void Zestawienieschematow1Click() override {}
    void Ekstremalne1Click() override {}
    void Kombinacjaobcie1Click() override {}
    void Obwiednia1Click() override {}
};

// The tag is ignored, so neither an annotation nor an element is looked up, whatever its sign or
// size.
class QuietResultPopupCommands : public ResultPopupCommands {
  public:
    void Kasuj1Click(int) override {}
    void Kasuj2Click(int) override {}
    void Pret_stalowy(int) override {}
};

// The results windows' groups together, for tests that fake a few of their members.
class QuietResultWindows : public QuietResultScene,
                           public QuietResultPaletteWindows,
                           public QuietResultPaletteSwitches,
                           public QuietResultCharts,
                           public QuietAnimationOptionsWindow,
                           public QuietSchemeCalculatorCommands,
                           public QuietResultPopupCommands {};

// --- the analysis bridge, the solid view, the mesher, the tray ----------------

class QuietMonitorLog : public MonitorLog {
  public:
    // The text is dropped, not buffered; a test that checks the log collects it in an override.
    void MonitorAppend(const QString&) override {}
    bool MonitorVisible() const override { return false; }
    void Monitor() override {}
};

class QuietAnalysisWindows : public AnalysisWindows {
  public:
    void AnalysisDialogActivate() override {}
    void SetAnalysisInputName(const QString&) override {}
    void CloseWindows() override {}
    bool WatchBusy() const override { return false; }
    // Goes through the virtual WatchBusy instead of returning a plain true: a test that fakes only
    // WatchBusy as true gets false here, and the two answers can't contradict each other.
    bool MayClose() override { return !WatchBusy(); }
};

class QuietComputeCommands : public ComputeCommands {
  public:
    void Obliczenia19(ModelStore&) override {}
    // Writes no file and says so with false, so a caller that needs the export must treat it as
    // not done.
    bool EksportToKelta(ModelStore&) override { return false; }
};

class QuietResultsFileCommands : public ResultsFileCommands {
  public:
    void GrafikaWynikowPobierz(ModelStore&, int, const QString&) override {}
    // False with no scheme appended; GrafikaWynikowPobierz likewise leaves the store without
    // results.
    bool DopiszSchematDoBin(ModelStore&, int) override { return false; }
};

// The analysis bridge's groups together, for tests that fake a few of its members.
class QuietAnalysis : public QuietMonitorLog,
                      public QuietAnalysisWindows,
                      public QuietComputeCommands,
                      public QuietResultsFileCommands {};

class QuietSolidView : public SolidViewServices {
  public:
    void UstawPrzeslanianie() override {}
    void UstawKolejnoscElementow(ModelStore&) override {}
    // Default arguments of a virtual function are taken from the static type of the call, not from
    // the object. The defaults written here apply to calls made through QuietSolidView itself, so
    // keep them equal to those of the interface.
    bool Widok3D(ModelStore&, int, std::span<const float>, int, float, float, bool = false,
                 SolidPlainColours = {}) override {
        return false;
    }
};

class QuietMesh : public MeshServices {
  public:
    void GenerujSiatkeSilent(ModelStore&) override {}
    // Never calls the painter, so a LoadPainter that counts or records its calls sees none,
    // matching the 0 returned.
    int DrawSchemeLoads(ModelStore&, LoadPainter&) override { return 0; }
    void GenerujSiatke(ModelStore&) override {}
};

class QuietTray : public ProgressTrayServices {
  public:
    void Open(const QString&, const QString&, const QString&, const QString&) override {}
    void SetProgress(int) override {}
    // Never asks for a stop, so a long loop that polls it runs to its natural end.
    bool StopRequested() const override { return false; }
    void ClearStop() override {}
    // Does not run the event loop, so no click or timer can re-enter the caller in the middle of
    // its work.
    void ProcessEvents() override {}
    // Returns at once whatever the argument, so code that waits between steps takes no extra time
    // in tests.
    void Wait(int) override {}
    void Hide() override {}
    void ApplyLanguage(int) override {}
};

} // namespace kelta
