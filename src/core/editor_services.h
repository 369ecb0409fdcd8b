#pragma once
// What the earlier subsystems ask of the model window, in groups by purpose:
// each caller names the groups it uses (Uses in neighbours.h). The model
// window implements them all; core/quiet_services.h holds the do-nothing
// implementations that stand in until it is installed.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <array>
#include <cstdint>

#include "core/modes.h"
#include "core/point3d.h"

namespace kelta {

class ModelStore;
struct SchemeControls;

// The model window's part in opening, saving, pasting and closing a model,
// and the window itself as the main window shows and frames it.
class ModelFileControls {
  public:
    virtual ~ModelFileControls() = default;
    // Closes the current model (asks to save a changed one); false when the
    // user cancelled.
    virtual bool CloseModel() = 0;
    virtual void SetSaveButtonDown(bool down) = 0; // "Zapisz model"
    virtual bool SaveButtonDown() const = 0;
    // "Zapisz model": saves the model (Save As for a model without a name);
    // false when it was not saved.
    virtual bool SaveModel() = 0;
    // Window caption := path, ribbon caption "OKNO EDYCJI    " + path.
    virtual void SetModelCaption(const QString& path) = 0;
    // The model window's part of a new model: controls, scheme and group
    // lists, ribbon tabs, recent items, an empty drawing.
    virtual void PrepareNewModel(const std::array<QString, 4>& recentCaptions) = 0;
    // After a model file was read: captions, save name, scheme and group lists.
    virtual void ModelRead(const QString& path, const SchemeControls& controls) = 0;
    // Another model opened or made anew: the analysis kind the program
    // started with, not the one chosen for the model before it.
    virtual void StartAnalysisKind() = 0;
    // Resets the editing controls for a new model.
    virtual void Button1Click() = 0;
    // The window shown, enabled or disabled, and its frame on the screen.
    virtual void ShowModelWindow() = 0;
    virtual bool ModelWindowVisible() const = 0;
    virtual void SetModelWindowEnabled(bool enabled) = 0;
    virtual QRect ModelWindowFrame() const = 0;
};

// The drawing area: repaints, its size, the view angles and the orientation
// marks.
class ModelViewControls {
  public:
    virtual ~ModelViewControls() = default;
    virtual void Repaint() = 0; // the repaint pipeline
    virtual void FitAndRepaint() = 0;
    virtual bool SolidViewOn() const = 0;
    // The three view-angle labels (" Fx=..." and so on).
    virtual void ShowViewAngles(const QString& fx, const QString& fy, const QString& fz) = 0;
    virtual QSize DrawingAreaSize() const = 0;
    // Tag of the repaint button: -1 until the first paint is allowed.
    virtual void SetRepaintTag(int tag) = 0;
    virtual int RepaintTag() const = 0;
    // Draws the orientation marks over the off-screen bitmap.
    virtual void Orientacja1Click() = 0;
    // Whether the first three corners of object num turn the other way on the
    // screen (callers then swap its first two corners).
    virtual bool OrientacjaPowBrylModel(const ModelStore&, int num) = 0;
    // Whether the straight line num runs right to left (or downwards) on the
    // screen (the line tool then swaps its end points).
    virtual bool OrientacjaPretaModel(const ModelStore&, int num) = 0;
    // True while "Zdjęcie" copies the picture: the legend and the annotation
    // texts are then painted on white instead of the background colour.
    virtual bool SnapshotInProgress() const = 0;
    // The window's cursor back to the default.
    virtual void ResetCursor() = 0;
};

// The load-scheme toolbar (scheme spin edit, scheme and category lists) and
// the group list of the model window.
class SchemeListControls {
  public:
    virtual ~SchemeListControls() = default;
    virtual void OdtworzComboBox12() = 0; // rebuild the load-scheme list
    virtual void UstawComboBox3() = 0;    // rebuild the group list
    virtual void PokazgrupeModelu() = 0;
    virtual int CurrentScheme() const = 0;
    // The scheme spin edit: minimum 1, a value out of range goes to the
    // maximum, and that scheme is selected in the scheme list.
    virtual void ClampSchemeSpin() = 0;
    // After the register window closed: the scheme list rebuilt; with
    // "DODAJ" down the spin box goes to the highest scheme, otherwise the
    // list selects the spin box's scheme (0 selects "NONE").
    virtual void ShowSchemesAfterRegister() = 0;
    // Shows the shown scheme's category in the category list.
    virtual void ShowSchemeCategory() = 0;
    // Refills the load-scheme category lists (the model window's and the
    // register window's) from the store's category names, keeping the
    // category of the chosen scheme selected.
    virtual void RefillCategoryList() = 0;
    virtual void SetSchemeSpinValue(int value) = 0;
    // The scheme spin edit: its maximum, its range (a value outside moves
    // inside), the count label beside it (Label16), and the name of the
    // scheme it holds as its hint and the caption of Label44.
    virtual int SchemeSpinMaximum() const = 0;
    virtual void SetSchemeSpinRange(int minimum, int maximum) = 0;
    virtual void SetSchemeCountLabel(const QString& text) = 0;
    virtual void SetSchemeNameLabel(const QString& text) = 0;
};

// The controls that follow the mesh display: "Gen. MES", "Oblicz",
// "Scalaj", "Redukuj półpasmo" and the entry buttons.
class MeshDisplayControls {
  public:
    virtual ~MeshDisplayControls() = default;
    virtual bool MeshButtonDown() const = 0;
    // "Gen. MES" pressed (interactive mesh run) or released (back to the model).
    virtual void SpeedButton6Click(bool down) = 0;
    // What the mesh generator and the return to the model change in the
    // window. "Gen. MES" set down or released without running anything.
    virtual void SetMeshButtonDown(bool down) = 0;
    // The controls of the mesh display (mesh true: the scheme toolbar's
    // entry and group buttons hidden, "Scalaj", "Redukuj półpasmo" and the
    // solver export enabled, the mesh numbering boxes enabled and the model
    // numbering boxes disabled, the quick-access "Zapisz" hidden) or of the
    // model display (the reverse, "Oblicz" hidden, "Redukuj półpasmo" and the
    // export disabled).
    virtual void ShowMeshDisplay(bool mesh) = 0;
    // "Oblicz" shown (after a mesh generated without error) or hidden.
    virtual void ShowComputeButton(bool shown) = 0;
    virtual bool ComputeButtonShown() const = 0;
    virtual void SetMergeEnabled(bool enabled) = 0;
    // "Redukuj półpasmo macierzy" (the action RedukujPolpasmo): an interactive
    // mesh run enables it, the renumbering and the return to the model
    // disable it; the compute command renumbers while it is enabled.
    virtual void SetBandwidthReductionEnabled(bool enabled) = 0;
    virtual bool BandwidthReductionEnabled() const = 0;
    // The four entry buttons "DODAJ", "USUN", "EDIT", "+GRAV".
    virtual void ShowEntryButtons() = 0;
};

// The numbering switches and the loads-and-supports group, with the redraws
// they run.
class LabelSwitches {
  public:
    virtual ~LabelSwitches() = default;
    // "Pokaż obciążenia", "Pokaż podpory" and the vector switch of the loads.
    virtual void SpeedButton50Click() = 0;
    virtual void SpeedButton51Click() = 0;
    virtual bool ShowLoadsDown() const = 0;
    virtual bool ShowSupportsDown() const = 0;
    // Unticks every check box of the "Numerowanie" group.
    virtual void SpeedButton13Click() = 0;
    // The distance mode with the dimensions bar shown (the bar's own
    // distance button runs it too).
    virtual void Odleglosc1Click() = 0;
    // Ticks the division-marks box (after the divisions were rebuilt).
    virtual void ShowDivisionMarks() = 0;
};

// The status bar, the hints, the idle hint and the quick-access toolbar.
class StatusControls {
  public:
    virtual ~StatusControls() = default;
    // Status bar text and the mode buttons after a mode change (core/modes.h).
    virtual void SetStatusText(const QString& text) = 0;
    virtual void ShowModeButtons(const ModeChange& change) = 0;
    // "Podpowiedzi": the hint window is shown only while it is checked.
    virtual bool HintsOn() const = 0;
    virtual void ClearInfoLabel() = 0;
    virtual void StartIdleHint() = 0; // Timer2
    // The first editing action stops the idle hint before it shows (a press
    // on the drawing area of a model with objects, "DODAJ", "EDIT", the
    // add-object openers, copy and move).
    virtual void StopIdleHint() = 0;
    // The idle hint (Timer2) is running (StopIdleHint stops it).
    virtual bool IdleHintRunning() const = 0;
    virtual void ShowQuickAccessItem() = 0;
    virtual void RebuildQuickAccess() = 0;
    // The number precision that other windows follow.
    virtual int NumberPrecision() const = 0;
};

// Undo and redo as the model window shows them.
class UndoControls {
  public:
    virtual ~UndoControls() = default;
    // Undo of the last operation (the application's error handler).
    virtual void Undelete2() = 0;
    // "Cofnij" and "Ponów" with their quick-access items (the toolbar rebuilt).
    virtual void SetUndoButtons(bool canUndo, bool canRedo) = 0;
    // Closes the other open windows and parks the tool windows, as the main
    // window does before undo and redo.
    virtual void CloseOtherWindows() = 0;
};

// The language, the ribbon looks and the options as the model window follows
// them.
class CaptionsAndLooks {
  public:
    virtual ~CaptionsAndLooks() = default;
    // Re-captions the model window in the current language (the language
    // switch).
    virtual void ApplyCaptions() = 0;
    // The ribbon looks (profiles "Luna.log", "Obsidian.log", "Silver.log").
    virtual void Wyglad1Execute() = 0;
    virtual void Wyglad2Execute() = 0;
    virtual void Wyglad3Execute() = 0;
    // The options changed: the model window's load-values and support-values
    // boxes and its number precision follow store.Options again.
    virtual void OptionsChanged() = 0;
};

// The register window that the model window opens.
class RegisterWindowLink {
  public:
    virtual ~RegisterWindowLink() = default;
    // The register command ("Rejestr").
    virtual void DodajMaterial() = 0;
    // Refreshes the register window's grid when it has a kind selected.
    virtual void RefreshRegisterWindow() = 0;
    // What the model cleaning asks of the register: delete the entries no
    // object or mesh item uses (groups 1 to 5) with the "CLEAR" command, and
    // empty the register window's grid and collapse its tree.
    virtual void ClearUnusedRegisterEntries(ModelStore&) = 0;
    virtual void ResetRegisterWindow() = 0;
};

// The pointer state of the drawing area (the model window holds it).
struct PointerState {
    // The pointer state of the drawing area, shared by its press, move and
    // release handlers, the context menu, the inspection windows and the
    // wheel. Item numbers: 0 nothing; in the model view 1..N an object; in
    // the mesh and results view 1..NN a node, NN + k result-point label k,
    // -1..-NE an element; below -NE text annotation k (newest 1) as -NE - k.
    struct MouseState {
        int32_t PickedItem = 0;     // found by the last hover search
        int32_t AnchorItem = 0;     // first item of a two-step action (distance, copy from)
        int32_t ContextItem = 0;    // the item the context menu and its commands act on
        uint8_t TipLineCount = 0;   // value lines (1..6) the value-labels window shows
        uint8_t ButtonDown = 0;     // 1 from a left or middle press to the release
        uint8_t HoverMarkShown = 0; // the highlight and read-out of PickedItem are shown
        QPoint PressPoint;          // where the button went down; pan and rotation move it along
        QPoint LastPoint;           // where the rubber line or box ends now
        TPoint3D PressPoint3D;      // CursorPoint3D at the press (a section line's start)
        TPoint3D CursorPoint3D;     // model point under the cursor, snapped to the grid
        TPoint3D DragPoint3D;       // CursorPoint3D at each drag step and at the release
    };
    MouseState Mouse;
};

} // namespace kelta
