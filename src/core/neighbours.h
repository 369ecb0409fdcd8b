#pragma once
// What the core, the register, the view and the mesher need of the later
// subsystems (analysis bridge, results display, entry tool windows, the model
// window's editor, the solid 3D view). Each later subsystem implements its
// interface and installs it in the Neighbours block; until then the do-nothing
// defaults stand in, so the earlier subsystems build and are tested alone.

#include <QPoint>
#include <QRgb>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/modes.h"
#include "core/tool_window_setups.h"

#include "core/point3d.h"
#include "core/set_of_byte.h"

namespace kelta {

class ModelStore;
class MessagePresenter;
struct SchemeControls;
class LoadPainter; // the view's painter of the load generators' drawing mode

// Analysis bridge: compute command, monitor log, analysis dialog, run tray.
class AnalysisServices {
  public:
    virtual ~AnalysisServices() = default;
    // Appends one line at the end of the monitor window's log; never fails.
    virtual void MonitorAppend(const QString& /*line*/) {}
    virtual bool MonitorVisible() const { return false; }
    // The analysis dialog's activation (re-captions it in the current language).
    virtual void AnalysisDialogActivate() {}
    // Sets the analysis dialog's input-file edit.
    virtual void SetAnalysisInputName(const QString& /*name*/) {}
    // True while the computation watch reads the status file (the program
    // then refuses to close).
    virtual bool WatchBusy() const { return false; }
    // Closing the program: false keeps it open (a computation still runs and
    // the user chose not to stop it).
    virtual bool MayClose() { return !WatchBusy(); }
    // The compute command: mesh generation, then the bandwidth reduction when
    // the options ask for it; reads MeshErrorFlag afterwards.
    virtual void Obliczenia19(ModelStore&) {}
    // Writes the computation module's input file (the model's name with ".ZIV").
    virtual bool EksportToKelta(ModelStore&) { return false; }
    // Starts the computation module with its parameter file.
    virtual void Uruchom_analizer(ModelStore&) {}
    // After an interactive mesh run: the largest nodal loads of the shown
    // scheme, by which the load symbols scale their arrows (by default the
    // core's computation of NodeValueMaxima).
    virtual void UstawMaxMinForce(ModelStore& store);
    // Results loading: reads the model that belongs to the results.
    virtual void GrafikaWynikowCzytaj(ModelStore&) {}
    virtual void Zbior31Click(ModelStore&) {}
    // The results loader: bez 0 asks for a ".WYN" or ".BIT", 1 loads name
    // (the model window's "Wyniki" and the end of a computation).
    virtual void GrafikaWynikowPobierz(ModelStore&, int /*bez*/, const QString& /*name*/) {}
    // Rewrites the open results file from the store (the group commands in
    // the results view), with the scheme held in memory appended when Dopisz
    // is 1 (superposition, extremes, combinations, envelopes). A failure is
    // reported to the user and leaves the old file open and whole: false.
    virtual bool DopiszSchematDoBin(ModelStore&, int /*Dopisz*/) { return false; }
    // Shows or hides the monitor window and moves the caret to the log's end.
    virtual void Monitor() {}
    // Closes the analysis dialog and the run tray when they are visible.
    virtual void CloseWindows() {}
};

// Results display.
class ResultsServices {
  public:
    virtual ~ResultsServices() = default;
    // Paints the mesh or results scene into the off-screen bitmap.
    virtual void GrafikaWynikow() {}
    virtual void ZmianaSchematu() {}
    virtual void ZmianaSchematuSilent() {}
    virtual void Czysc_PowtorzWykres() {}
    virtual void PowiekszWykresPoProstej(float /*factor*/) {}
    virtual bool RepeatDiagramEnabled() const { return false; }
    // Collapses the node- and element-results palettes to their side tabs.
    virtual void CollapsePalettes() {}
    virtual void ActivateWindows() {} // re-caption the result windows
    virtual void CloseCombinationCalculator() {}
    // Parks both palettes as 30-pixel tabs at the model window's right edge
    // (node palette at top + 380, element palette at top + 180).
    virtual void ParkPalettes(const QRect& /*modelWindowFrame*/) {}
    virtual int MapQuality() const { return 0; } // element palette track bar position
    virtual bool GlobalAxesResults() const { return false; }
    // The node- and element-results palettes: shown and brought to the front
    // (element palette first) while results are loaded; collapsed one by one
    // to their side tabs; expanded while their tag is 1.
    virtual void ShowPalettes() {}
    virtual void Form14Zwin() {}
    virtual void Form15Zwin() {}
    virtual bool Form14Expanded() const { return false; }
    virtual bool Form15Expanded() const { return false; }
    // The element palette's vector switch, unticked by "Przerysuj" and the
    // load filter operations.
    virtual void UntickVectorSwitch() {}
    // Releases the 18 component buttons of the element palette.
    virtual void CheckFalse() {}
    // The "Multi" buttons of both palettes and the element palette's "Mesh"
    // button, mirrored by the options dialog.
    virtual void SetMultiButtons(bool /*nodeMulti*/, bool /*elementMulti*/, bool /*mesh*/) {}
    // The animation window's common-scale box and delay, mirrored by the options.
    virtual void SetAnimationOptions(bool /*commonScale*/, int /*delay*/) {}
    // Re-caption of the palettes, chart, animation and section diagram windows.
    virtual void ActivateForm14() {}
    virtual void ActivateForm15() {}
    virtual void ActivateForm3() {}
    virtual void ActivateForm17() {}
    virtual void ActivateUnitWykres() {}
    // "Przekrój": shows the section diagram window over the model window.
    virtual void ShowSectionWindow() {}
    // Hides the pages of the combination calculator and closes it.
    virtual void TOblicz_OKBtnClick() {}
    // The node-mode byte and the colour-map modes of the results view.
    virtual void SetNodeMode(bool /*on*/) {}
    virtual void SetNodeColourMapMode(int /*mode*/) {}
    // The end of a results load: the element palette's stress button "s"
    // pressed and its action run, the node palette's "przemieszczenia"
    // checked, both palettes shown with the element palette in front, its
    // "Map" pressed for results with other elements than bars, else "Diag".
    virtual void ResultsStateDisplay(bool /*otherThanBars*/) {}
    // Closing the model while results are loaded: both palettes slide out
    // and take their buttons' start states (their FormClose).
    virtual void ClosePalettes() {}
    // The screen point (x, y) of result point record e (1-based), false when
    // there is none.
    virtual bool ResultPoint(int /*e*/, int& /*x*/, int& /*y*/) const { return false; }
    // "Wyczyść" of the node-results palette: the node-result display cleared.
    virtual void Form14BitBtn2Click() {}
    // "Wyczyść" of the element-results palette: the element-result display
    // cleared and the view redrawn.
    virtual void Form15BitBtn2Click() {}
    // The model view's pop-up on the item under the cursor (its tag):
    // "Kasuj  podporę/obc/przegub/materiał" marks object tag selected for its
    // sub-items; "Kasuj" deletes the view annotation a tag below minus the
    // element count names.
    virtual void Kasuj1Click(int /*tag*/) {}
    virtual void Kasuj2Click(int /*tag*/) {}
    // The pages of the combination calculator: "Superpozycja",
    // "Ekstremalne", "Kombinacje" and "Obwiednia".
    virtual void Zestawienieschematow1Click() {}
    virtual void Ekstremalne1Click() {}
    virtual void Kombinacjaobcie1Click() {}
    virtual void Obwiednia1Click() {}
    // "Pręt kratownicy klasycznej ściskany/rozciągany osiowo " of the
    // pop-up's "Project": the steel member check of the element under the
    // cursor (the tag: minus the element number).
    virtual void Pret_stalowy(int /*tag*/) {}
};

// The six slide-in tool windows, numbered as their forms: what
// OpenToolWindow reports and ReopenToolWindow takes.
enum ToolWindowId : int {
    NoToolWindow = 0,
    PointToolWindow = 4,
    CopyMoveToolWindow = 6,
    CommandToolWindow = 7,
    LineToolWindow = 8,
    SurfaceToolWindow = 9,
    SolidToolWindow = 11,
};

// Entry tool windows.
class EntryServices {
  public:
    virtual ~EntryServices() = default;

    // Centre of a surface and of a solid from their boundary objects; by
    // default the core's SurfaceCentre and SolidCentre.
    virtual TPoint3D SrodekMultiPowierzchni(const ModelStore&, int num);
    virtual TPoint3D SrodekMultiBryly(const ModelStore&, int num);
    // Closes (slides out) every open tool window.
    virtual void CollapseToolWindows() {}
    // Index of the tool window that is open (0 none), and reopening it.
    virtual int OpenToolWindow() const { return 0; }
    virtual void ReopenToolWindow(int /*which*/) {}
    virtual void ActivateWindows() {} // re-caption the entry windows
    virtual void RefillGroupList(const ModelStore&) {}
    virtual void ResetSupport2DCounters(int /*button*/) {}
    virtual void SetMaxElementSizeEdits(const QString& /*text*/) {}
    // Closes the group list window when it is open; true when it was.
    virtual bool CloseGroupListWindow() { return false; }
    // View annotations: deletes every record whose kind is in the set, and
    // every annotation made outside the model view.
    virtual void Kasuj2Typ(ModelStore& store, const SetofByte& kinds);
    // Hides the dimensions and labels bar and finishes a pending pick.
    virtual void SpeedButton30Click2() {}
    virtual bool DimensionBarVisible() const { return false; }
    // Shows the dimension tool window (while results are loaded).
    virtual void ShowDimensionTool() {}
    // Slides one tool window out (points, lines, surfaces, solids, copy and
    // move, groups) and clears its pick fields.
    virtual void Form4Zwin() {}
    virtual void Form8Zwin() {}
    virtual void Form9Zwin() {}
    virtual void Form11Zwin() {}
    virtual void Form6Zwin() {}
    virtual void Form7Zwin() {}
    // Toggles the add-lines and add-surfaces windows.
    virtual void Form8Panel3Click() {}
    virtual void Form9Panel3Click() {}
    // Sets the item indexes of the line window's material and section lists
    // and of the surface window's material list.
    virtual void SetLineWindowLists(int /*material*/, int /*section*/) {}
    virtual void SetSurfaceWindowMaterial(int /*material*/) {}
    // The item indexes those lists hold now.
    virtual int LineWindowMaterial() const { return 0; }
    virtual int LineWindowSection() const { return 0; }
    virtual int SurfaceWindowMaterial() const { return 0; }
    // True while the line window's "EA" element button is down.
    virtual bool LineElementsEA() const { return false; }
    // The six check boxes of the copy and move window, mirrored by the options.
    virtual void SetCopyOptions(const bool (&/*boxes*/)[6]) {}
    // The group list window.
    virtual void Form5Activate() {}
    virtual void AnulujZamknijWyborGrup() {}
    virtual void ListBox1KasujGrupy(ModelStore&) {}
    // Closes the element type window and the quick 2D supports window.
    virtual void ZamknijForm10() {}
    virtual void CloseSupport2D() {}
    // Re-caption of the floating label, the dimensions window, the value-labels
    // window and the snap tray.
    virtual void ActivateLabelWindows() {}
    // Makes the points, lines, surfaces, solids, copy/move and group windows
    // visible again (after a model was opened).
    virtual void ShowToolWindows() {}
    // Parks the six tool windows as strips of width 0 at the model window's
    // right edge - 10 (group 170, copy/move 210, points 250, lines 290,
    // surfaces 330, solids 370 pixels below its top).
    virtual void ParkToolWindows(const QRect& /*modelWindowFrame*/) {}
    // The quick 2D supports window (TSupport2D, a child overlay of the model
    // window): its tag (the object it works on), its size, placing its
    // top-left corner in the model window's coordinates, enabling one of its
    // buttons by name, and its three delete buttons "Kasuj podporę",
    // "Kasuj przegub" and "Kasuj obciążenie".
    virtual int Support2DTag() const { return 0; }
    virtual bool Support2DVisible() const { return false; }
    virtual void SetSupport2DTag(int /*object*/) {}
    virtual QSize Support2DSize() const { return {}; }
    virtual void PlaceSupport2D(const QPoint& /*topLeft*/) {}
    virtual void EnableSupport2DButton(const QString& /*name*/, bool /*enabled*/) {}
    virtual void Support2DBitBtn10Click() {}
    virtual void Support2DBitBtn11Click() {}
    virtual void Support2DBitBtn12Click() {}
    // The quick 2D window's gravity button "GRAW" takes the state of the load
    // scheme toolbar's "+GRAV".
    virtual void SetSupport2DGravity(bool /*down*/) {}
    // The dimension window's three show switches (1 dimension lines, 2 free
    // and pinned labels of kinds 5 and 6, 3 labels of kinds 0 and 7), checked
    // at start, and whether the window is shown (ShowDimensionTool shows it).
    virtual bool DimensionSwitch(int /*which*/) const { return true; }
    virtual bool DimensionWindowVisible() const { return true; }
    // The object-type choice ("TYP OBIEKTU") of the group window and of the
    // copy window: each takes item (0 all .. 4 solids) when it shows another.
    virtual void SetObjectTypeChoice(int /*item*/) {}
    // The group window is set up for a search (command 6 or 7).
    virtual bool GroupWindowSearching() const { return false; }

    // --- what the model window's commands set up and open ------------------
    // The tag of a tool window by its form number: 4 points, 6 copy and
    // move, 7 groups, 8 lines, 9 surfaces, 11 solids; 0 closed, 1 open (for
    // adding), n + 1 editing object n.
    virtual int ToolWindowTag(int /*form*/) const { return 0; }
    // Its open-or-close toggle (Panel3Click), its captions in the current
    // language (FormActivate) and bringing it to the front.
    virtual void ToolWindowPanel3Click(int /*form*/) {}
    virtual void ActivateToolWindow(int /*form*/) {}
    virtual void BringToolWindowToFront(int /*form*/) {}
    // The "Nie numeruj" box of the points (4), lines (8) or surfaces (9) window.
    virtual void SetNoNumbering(int /*form*/, bool /*on*/) {}
    // The group tool window: its command code (the tag of its main button)
    // and its spin edit's value; a set-up applied (height, captions, strip,
    // controls, code); made visible before it slides in; the spin value set.
    virtual int GroupWindowSpinValue() const { return 1; }
    virtual void SetUpGroupWindow(const GroupWindowSetup& /*setup*/) {}
    virtual void ShowGroupWindow() {}
    virtual void SetGroupWindowSpinValue(int /*value*/) {}
    // The copy and move window: a set-up applied (strip; unless only the
    // strip is written, both group boxes, their remembered positions and the
    // unchecked pick box), and the focus on its move button.
    virtual void SetUpCopyWindow(const CopyWindowSetup& /*setup*/) {}
    virtual void FocusMoveButton() {}
    // Deletes every selected object whose kind passes kindFilter (0 all) and
    // that lies in the named group ("ALL" or no group name: any), asking
    // about objects that register entries name; what was built on a deleted
    // object goes too. Objects go as deleted records (kind 0) until the
    // cleaning.
    virtual void UsunGrupe(ModelStore& /*store*/, int /*kindFilter*/, const QString& /*group*/) {}
    // Reverses the selected lines and surfaces, regenerates the mesh,
    // repaints and draws the orientation marks.
    virtual void Flip(ModelStore& /*store*/) {}
    // The group list window at a place with its items (group i + 1 at item i)
    // checked as given, shown; and "ALL": every group visible, the list closed.
    virtual void ShowGroupList(const QStringList& /*names*/, const std::vector<bool>& /*checked*/,
                               const QPoint& /*at*/) {}
    virtual void Wybierzwszystkiegrupy(ModelStore& /*store*/) {}
    // The dimensions and labels bar with its caption as a title, shown.
    virtual void ShowDimensionBar(const QString& /*caption*/) {}
    // The quick 2D window shown, its frame on the screen, and the focus.
    virtual void ShowSupport2D() {}
    virtual QRect Support2DFrame() const { return {}; }
    virtual void FocusSupport2D() {}
    // The group window's command code (the Tag of its main button; 2 group).
    virtual int GroupWindowCommand() const { return 0; }

    // The value-labels window (TForm16, a child overlay of the model window):
    // its title, value lines 1..6, shown with its first `lines` lines and its
    // top-left corner at a point of the model window (it returns its frame
    // in the model window, empty when it was not shown; its Tag becomes 1),
    // hidden with its title and lines emptied (Tag 0), and its Tag.
    virtual void SetValueLabelsTitle(const QString& /*title*/) {}
    virtual void SetValueLabelsLine(int /*line*/, const QString& /*text*/) {}
    virtual QRect ShowValueLabels(const QPoint& /*topLeft*/, int /*lines*/) { return {}; }
    virtual void HideValueLabels() {}
    virtual int ValueLabelsTag() const { return 0; }
    // The floating label (TLabelUnit, a child overlay of the model window):
    // shown with its text and top-left corner in the model window, fitted to
    // the text (its frame returned, empty when not shown), and hidden.
    struct FloatingLabel {
        QString Text;
        int FontHeight = 0;      // 0 keeps the label's font height
        QRgb FontColour = 0;     // used when SetColours is true
        QRgb WindowColour = 0;
        bool SetColours = false;
        QPoint TopLeft;
    };
    virtual QRect ShowFloatingLabel(const FloatingLabel& /*label*/) { return {}; }
    virtual void HideFloatingLabel() {}
    virtual bool FloatingLabelVisible() const { return false; }

    // --- the context menu's edits of an object and of a label ---------------
    // "Edytuj": the lines, surfaces or solids window opened for editing the
    // object (its Tag the object + 1) with the fields filled; Window 0 opens
    // nothing.
    virtual void EditObject(const ObjectEditFields& /*fields*/) {}
    // "Edytuj wpis": the annotation's text in the dimensions bar's edit with
    // its commit button, whose Tag is the annotation number; the edit's top
    // left on the screen, none when nothing was shown.
    virtual std::optional<QPoint> EditAnnotationText(int /*number*/) { return std::nullopt; }
    // The bar's "Dodaj tekst" (its Tekst1Click): a free text floats at the
    // pointer in the label font of height 24.
    virtual void AddFreeText() {}

    // --- picks from the drawing area (the pointer's release) ---------------
    // The pick fields that the drawing area's clicks fill, numbered as the
    // windows' own fields (the points window's Edit1..Edit3, the SpinEditN
    // fields of the lines, surfaces and solids windows, the copy window's
    // SpinEdit2): a field set from a number's text and shown filled (lime,
    // bold), a field reset (the background colour, normal font, the Shift
    // list under it emptied), and a number appended to the Shift list under
    // a field (shown, 17 pixels a row). A window that is not built takes
    // nothing.
    enum class PickWindow {
        Points = PointToolWindow,
        Copy = CopyMoveToolWindow,
        Lines = LineToolWindow,
        Surfaces = SurfaceToolWindow,
        Solids = SolidToolWindow,
    };
    virtual void SetPickField(PickWindow /*w*/, int /*field*/, const QString& /*text*/) {}
    virtual void ResetPickField(PickWindow /*w*/, int /*field*/) {}
    virtual void AddShiftListItem(PickWindow /*w*/, int /*field*/, int /*number*/) {}
    // Item index of a radio group of a pick window: the lines window's "Typ
    // linii" (group 1: 0 "Prosta", 1 "Łuk"), the surfaces window's
    // "Rozpięta" (1: 0 "Na punktach", 1 "Na liniach") and "Powierzchnia" (2:
    // 0 "Trójkątna", 1 "Czworokątna"), the solids window's "Rozpięta" (1) and
    // "Bryła" (2: 0 "Czworościan", 1 "Sześcian").
    virtual int PickWindowChoice(PickWindow /*w*/, int /*group*/) const { return 0; }
    // The points window's X, Y, Z texts, and its "Dodaj" (DodajWezly: adds
    // the point, refusing a duplicate with its own message).
    virtual void SetPointTexts(const QString& /*x*/, const QString& /*y*/, const QString& /*z*/) {}
    virtual void DodajWezly(ModelStore&) {}
    // The lines window's "Dodaj" (BitBtn1Click): adds the line of its fields.
    virtual void AddLineFromFields(ModelStore&) {}
    // The snap tray: "Przyciągaj do siatki" (ticked while the tray is shown)
    // and the grid steps along X and Y as typed; a step counts only when it
    // is a positive finite number (SnapStep).
    virtual bool SnapToGrid() const { return false; }
    virtual QString GridStepX() const { return QStringLiteral("1,0"); }
    virtual QString GridStepY() const { return QStringLiteral("1,0"); }
};

// The model window's editor.
class EditorServices {
  public:
    virtual ~EditorServices() = default;
    // Closes the current model (asks to save a changed one); false when the
    // user cancelled.
    virtual bool CloseModel() { return true; }
    virtual void OdtworzComboBox12() {} // rebuild the load-scheme list
    virtual void UstawComboBox3() {}    // rebuild the group list
    virtual void PokazgrupeModelu() {}
    virtual void SetSaveButtonDown(bool /*down*/) {} // "Zapisz model"
    virtual bool SaveButtonDown() const { return false; }
    virtual void Repaint() {} // the repaint pipeline
    virtual void FitAndRepaint() {}
    virtual int CurrentScheme() const { return 1; }
    virtual bool SolidViewOn() const { return false; }
    virtual void ActivateWindows() {}
    // Closes the other open windows and parks the tool windows, as the main
    // window does before undo and redo.
    virtual void CloseOtherWindows() {}
    // "Cofnij" and "Ponów" with their quick-access items (the toolbar rebuilt).
    virtual void SetUndoButtons(bool /*canUndo*/, bool /*canRedo*/) {}
    // The three view-angle labels (" Fx=..." and so on).
    virtual void ShowViewAngles(const QString& /*fx*/, const QString& /*fy*/, const QString& /*fz*/) {}
    // The scheme spin edit: minimum 1, a value out of range goes to the
    // maximum, and that scheme is selected in the scheme list.
    virtual void ClampSchemeSpin() {}
    // Shows the shown scheme's category in the category list.
    virtual void ShowSchemeCategory() {}
    // Refreshes the register window's grid when it has a kind selected.
    virtual void RefreshRegisterWindow() {}
    // What the model cleaning asks of the register: delete the entries no
    // object or mesh item uses (groups 1 to 5) with the "CLEAR" command, and
    // empty the register window's grid and collapse its tree.
    virtual void ClearUnusedRegisterEntries(ModelStore&) {}
    virtual void ResetRegisterWindow() {}
    // Ticks the division-marks box (after the divisions were rebuilt).
    virtual void ShowDivisionMarks() {}
    // The options changed: the model window's load-values and support-values
    // boxes and its number precision follow store.Options again.
    virtual void OptionsChanged() {}
    // Closing the model window: offers to save, closes the tool windows,
    // resets the editor and hides the window.
    virtual void FormClose() {}
    // Model paste: reads a second model file into the current one.
    virtual void Wklejmodel1Click() {}
    // Resets the editing controls for a new model.
    virtual void Button1Click() {}
    // Lays the model window and its left panel out again.
    virtual void FormResize() {}
    // Allows a repaint waiting for its first paint, then fits the view.
    virtual void SpeedButton65Click() {}
    // "Gen. MES" pressed (interactive mesh run) or released (back to the model).
    virtual void SpeedButton6Click(bool /*down*/) {}
    virtual bool MeshButtonDown() const { return false; }
    // The register command ("Rejestr") and the units command ("Jednostki").
    virtual void DodajMaterial() {}
    virtual void Jednostkimiar1Click() {}
    // Model window controls that other windows set or read.
    virtual int NumberPrecision() const { return 3; } // SpinEdit5
    virtual void SetNumberPrecision(int /*digits*/) {}
    virtual void SetMaxElementSizeEdit(const QString& /*text*/) {} // Edit1
    virtual void ShowQuickAccessItem() {}
    virtual void StartIdleHint() {} // Timer2
    // The first editing action stops the idle hint before it shows (a press
    // on the drawing area of a model with objects, "DODAJ", "EDIT", the
    // add-object openers, copy and move).
    virtual void StopIdleHint() {}
    // The load-scheme toolbar: current scheme, its list and category.
    virtual void SetCurrentScheme(int /*scheme*/) {}
    virtual void SetSchemeRange(int /*highest*/) {}
    virtual bool AddingScheme() const { return false; } // "DODAJ" down
    // Re-captions the model window in the current language (the language
    // switch).
    virtual void ApplyCaptions() {}
    // Refills the load-scheme category lists (the model window's and the
    // register window's) from the store's category names, keeping the
    // category of the chosen scheme selected.
    virtual void RefillCategoryList() {}
    // The ribbon looks (profiles "Luna.log", "Obsidian.log", "Silver.log").
    virtual void Wyglad1Execute() {}
    virtual void Wyglad2Execute() {}
    virtual void Wyglad3Execute() {}
    // Draws the orientation marks over the off-screen bitmap.
    virtual void Orientacja1Click() {}
    // Whether the first three corners of object num turn the other way on the
    // screen (callers then swap its first two corners).
    virtual bool OrientacjaPowBrylModel(const ModelStore&, int /*num*/) { return false; }
    // Whether the straight line num runs right to left (or downwards) on the
    // screen (the line tool then swaps its end points).
    virtual bool OrientacjaPretaModel(const ModelStore&, int /*num*/) { return false; }
    // "Wartości" of the loads-and-supports group.
    virtual void CheckBox5Click() {}
    // "Pokaż obciążenia", "Pokaż podpory" and the vector switch of the loads.
    virtual void SpeedButton50Click() {}
    virtual void SpeedButton51Click() {}
    virtual bool ShowLoadsDown() const { return false; }
    virtual bool ShowSupportsDown() const { return false; }
    virtual void Wektor1Click() {}
    // Unticks every check box of the "Numerowanie" group.
    virtual void SpeedButton13Click() {}
    // The redraws that other windows run after changing a numbering switch
    // (the snap tray's numbering buttons, the group window's close, the way
    // back from the results): points, lines, line divisions, multilines,
    // surfaces, solids.
    virtual void Punktow1Click() {}
    virtual void Linii2Click() {}
    virtual void Podzialulinii1Click() {}
    virtual void Multilinie1Click() {}
    virtual void Powierzchni1Click() {}
    virtual void Bryl1Click() {}
    // The distance mode with the dimensions bar shown (the bar's own
    // distance button runs it too).
    virtual void Odleglosc1Click() {}
    // True while "Zdjęcie" copies the picture: the legend and the annotation
    // texts are then painted on white instead of the background colour.
    virtual bool SnapshotInProgress() const { return false; }

    // The model window as the main window's commands use it.
    // Status bar text and the mode buttons after a mode change (core/modes.h).
    virtual void SetStatusText(const QString& /*text*/) {}
    virtual void ShowModeButtons(const ModeChange& /*change*/) {}
    // "Podpowiedzi": the hint window is shown only while it is checked.
    virtual bool HintsOn() const { return false; }
    virtual void ClearInfoLabel() {}
    // Window caption := path, ribbon caption "OKNO EDYCJI    " + path.
    virtual void SetModelCaption(const QString& /*path*/) {}
    virtual void ShowModelWindow() {}
    virtual bool ModelWindowVisible() const { return false; }
    virtual void SetModelWindowEnabled(bool /*enabled*/) {}
    virtual QRect ModelWindowFrame() const { return {}; }
    virtual QSize DrawingAreaSize() const { return {}; }
    // Tag of the repaint button: -1 until the first paint is allowed.
    virtual void SetRepaintTag(int /*tag*/) {}
    virtual int RepaintTag() const { return 0; }
    virtual void RebuildQuickAccess() {}
    // The four entry buttons "DODAJ", "USUN", "EDIT", "+GRAV".
    virtual void ShowEntryButtons() {}
    virtual void SetSchemeSpinValue(int /*value*/) {}
    virtual void SetMergeEnabled(bool /*enabled*/) {}
    // "Redukuj półpasmo macierzy" (the action RedukujPolpasmo): an interactive
    // mesh run enables it, the renumbering and the return to the model
    // disable it; the compute command renumbers while it is enabled.
    virtual void SetBandwidthReductionEnabled(bool /*enabled*/) {}
    virtual bool BandwidthReductionEnabled() const { return false; }
    // The model window's part of a new model: controls, scheme and group
    // lists, ribbon tabs, recent items, an empty drawing.
    virtual void PrepareNewModel(const std::array<QString, 4>& /*recentCaptions*/) {}
    // After a model file was read: captions, save name, scheme and group lists.
    virtual void ModelRead(const QString& /*path*/, const SchemeControls& /*controls*/) {}
    // Another model opened or made anew: the analysis kind the program
    // started with, not the one chosen for the model before it.
    virtual void StartAnalysisKind() {}
    // Undo of the last operation (the application's error handler).
    virtual void Undelete2() {}
    // "Zapisz model": saves the model (Save As for a model without a name);
    // false when it was not saved.
    virtual bool SaveModel() { return true; }

    // What the mesh generator and the return to the model change in the
    // window. "Gen. MES" set down or released without running anything.
    virtual void SetMeshButtonDown(bool /*down*/) {}
    // The controls of the mesh display (mesh true: the scheme toolbar's
    // entry and group buttons hidden, "Scalaj", "Redukuj półpasmo" and the
    // solver export enabled, the mesh numbering boxes enabled and the model
    // numbering boxes disabled, the quick-access "Zapisz" hidden) or of the
    // model display (the reverse, "Oblicz" hidden, "Redukuj półpasmo" and the
    // export disabled).
    virtual void ShowMeshDisplay(bool /*mesh*/) {}
    // The scheme spin edit: its maximum, its range (a value outside moves
    // inside), the count label beside it (Label16), and the name of the
    // scheme it holds as its hint and the caption of Label44.
    virtual int SchemeSpinMaximum() const { return 0; }
    virtual void SetSchemeSpinRange(int /*minimum*/, int /*maximum*/) {}
    virtual void SetSchemeCountLabel(const QString& /*text*/) {}
    virtual void SetSchemeNameLabel(const QString& /*text*/) {}
    // The window's cursor back to the default.
    virtual void ResetCursor() {}
    // "Oblicz" shown (after a mesh generated without error) or hidden.
    virtual void ShowComputeButton(bool /*shown*/) {}
    virtual bool ComputeButtonShown() const { return false; }

    // The pointer state of the drawing area, shared by its press, move and
    // release handlers, the context menu, the inspection windows and the
    // wheel. Item numbers: 0 nothing; in the model view 1..N an object; in
    // the mesh and results view 1..NN a node, NN + k result-point label k,
    // -1..-NE an element; below -NE text annotation k (newest 1) as -NE - k.
    struct MouseState {
        int32_t PickedItem = 0;  // found by the last hover search
        int32_t AnchorItem = 0;  // first item of a two-step action (distance, copy from)
        int32_t ContextItem = 0; // the item the context menu and its commands act on
        uint8_t TipLineCount = 0; // value lines (1..6) the value-labels window shows
        uint8_t ButtonDown = 0;   // 1 from a left or middle press to the release
        uint8_t HoverMarkShown = 0; // the highlight and read-out of PickedItem are shown
        QPoint PressPoint;        // where the button went down; pan and rotation move it along
        QPoint LastPoint;         // where the rubber line or box ends now
        TPoint3D PressPoint3D;    // CursorPoint3D at the press (a section line's start)
        TPoint3D CursorPoint3D;   // model point under the cursor, snapped to the grid
        TPoint3D DragPoint3D;     // CursorPoint3D at each drag step and at the release
    };
    MouseState Mouse;
    // The idle hint (Timer2) is running (StopIdleHint stops it).
    virtual bool IdleHintRunning() const { return false; }
};

// The colours of an element the solid view draws plain (without values): its
// faces are shaded from the brush and outlined in the pen.
struct SolidPlainColours {
    unsigned int Brush = 0xFF808080u; // 0xAARRGGBB, as QRgb
    unsigned int Pen = 0xFF000000u;
};

// Solid 3D view.
class SolidViewServices {
  public:
    virtual ~SolidViewServices() = default;
    virtual void UstawPrzeslanianie() {}
    virtual void UstawKolejnoscElementow(ModelStore&) {}
    // Draws mesh element num with its real shape; false when nothing was
    // drawn. values: one per point of the element (1-based at [k - 1]), or
    // empty for a plain element shaded from plain.Brush and outlined in
    // plain.Pen; the faces take their colours from the values by the colour
    // rule with mode, minimum and maximum. pair: the second member of a
    // double profile, drawn turned by 180 degrees about the bar's axis (the
    // mesh records are never moved for it).
    virtual bool Widok3D(ModelStore&, int /*num*/, std::span<const float> /*values*/, int /*colourMode*/,
                         float /*minimum*/, float /*maximum*/, bool /*pair*/ = false,
                         SolidPlainColours /*plain*/ = {}) {
        return false;
    }
    // Releases "Widok 3D" (an interactive mesh run and the return to the model).
    virtual void ReleaseSolidView(ModelStore& store);
    // Sets or clears the solid-view flag alone (the element palette's "Diag"
    // and "Wyczyść"); the depth order follows when the element centres are
    // computed next.
    virtual void SetSolidViewOn(ModelStore& store, bool on);
};

// Mesh generation, as the core asks for it after an edit or a read.
class MeshServices {
  public:
    virtual ~MeshServices() = default;
    // The run after an edit, an undo or a read, while the model is shown
    // ("Gen. MES" up): the coarse mesh for drawing, no tray, no loads.
    virtual void GenerujSiatkeSilent(ModelStore&) {}
    // The drawing mode (Sily false) of the surface, line and point load
    // generators, in this order: the loads of the shown scheme are drawn
    // through the painter and nothing is generated. Returns the generators'
    // results or-ed (0 all went well, 2 a warning was logged).
    virtual int DrawSchemeLoads(ModelStore&, LoadPainter&) { return 0; }
    // The mesh generator as every other caller runs it: the form follows
    // "Gen. MES" (down: the full run with the tray, loads and supports).
    // The outcome is in MeshErrorFlag.
    virtual void GenerujSiatke(ModelStore&) {}
};

// The progress and run tray as long operations use it: opened with a title,
// the caption of its run button ("OBLICZ"; hidden when empty), a text and the
// caption of its close button ("Przerwij" asks to stop, "Zamknij" hides it).
class ProgressTrayServices {
  public:
    virtual ~ProgressTrayServices() = default;
    virtual void Open(const QString& /*title*/, const QString& /*runCaption*/, const QString& /*text*/,
                      const QString& /*closeCaption*/) {}
    virtual void SetProgress(int /*position*/) {} // 0..100
    // The stop request set by "Przerwij" (the tray's Tag), and its reset.
    virtual bool StopRequested() const { return false; }
    virtual void ClearStop() {}
    // Lets pending events run with user input blocked, except for the
    // tray's stop button, so that a press on it is seen.
    virtual void ProcessEvents() {}
    // Waits milliseconds the same way.
    virtual void Wait(int /*milliseconds*/) {}
    virtual void Hide() {}
    // The language was switched: the texts on the tray follow it.
    virtual void ApplyLanguage(int /*language*/) {}
};

// The installed implementations; each pointer is never null.
struct Neighbours {
    AnalysisServices* Analysis;
    ResultsServices* Results;
    EntryServices* Entry;
    EditorServices* Editor;
    SolidViewServices* SolidView;
    MeshServices* Mesh;
    // The message dialogs and the hint window (MessageOut); the default shows
    // nothing and answers with the most cautious button.
    MessagePresenter* Messages = SilentMessages();
    // The progress and run tray.
    ProgressTrayServices* Tray = NoTray();

    // The do-nothing set.
    static Neighbours& Defaults();
    static MessagePresenter* SilentMessages();
    static ProgressTrayServices* NoTray();
};

} // namespace kelta
