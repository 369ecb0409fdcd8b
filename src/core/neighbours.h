#pragma once
// What the core, the register, the view and the mesher need of the later
// subsystems (analysis bridge, results display, entry tool windows, the model
// window's editor, the solid 3D view). Each later subsystem implements its
// interface and installs it in the Neighbours block; until then the do-nothing
// defaults stand in, so the earlier subsystems build and are tested alone.

#include <QRect>
#include <QSize>
#include <QString>
#include <array>

#include "core/modes.h"
#include "core/point3d.h"

namespace kelta {

class ModelStore;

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
    // Run tray stop request, polled by long operations.
    virtual bool StopRequested() const { return false; }
    // The main window's monitor button: shows the monitor window (caret at the
    // end of its log) or hides it.
    virtual void ToggleMonitor() {}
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
    // Shows both palettes in front (the program restored from the task bar).
    virtual void ShowPalettes() {}
    virtual int MapQuality() const { return 0; } // element palette track bar position
    virtual bool GlobalAxesResults() const { return false; }
};

// Entry tool windows.
class EntryServices {
public:
    virtual ~EntryServices() = default;
    // Centre of a surface and of a solid from their boundary objects.
    virtual TPoint3D SrodekMultiPowierzchni(const ModelStore&, int /*num*/) { return {}; }
    virtual TPoint3D SrodekMultiBryly(const ModelStore&, int /*num*/) { return {}; }
    // Closes (slides out) every open tool window.
    virtual void CollapseToolWindows() {}
    // Index of the tool window that is open (0 none), and reopening it.
    virtual int OpenToolWindow() const { return 0; }
    virtual void ReopenToolWindow(int /*which*/) {}
    virtual void ActivateWindows() {} // re-caption the entry windows
    virtual void RefillGroupList(const ModelStore&) {}
    virtual void ResetSupport2DCounters(int /*button*/) {}
    virtual void SetMaxElementSizeEdits(const QString& /*text*/) {}
    // Makes the points, lines, surfaces, solids, copy/move and group windows
    // visible again (after a model was opened).
    virtual void ShowToolWindows() {}
    // Parks the six tool windows as strips of width 0 at the model window's
    // right edge - 10 (group 170, copy/move 210, points 250, lines 290,
    // surfaces 330, solids 370 pixels below its top).
    virtual void ParkToolWindows(const QRect& /*modelWindowFrame*/) {}
    // Closes the 2D support window when it is visible.
    virtual void CloseSupport2D() {}
    // The hint window's four lines (an empty line stays hidden).
    virtual void ShowHints(const std::array<QString, 4>& /*lines*/) {}
    virtual void HideHints() {}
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
    virtual void Repaint() {}  // the repaint pipeline
    virtual void FitAndRepaint() {}
    virtual int CurrentScheme() const { return 1; }
    virtual bool SolidViewOn() const { return false; }
    virtual void ActivateWindows() {}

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
    // The model window's part of a new model: controls, scheme and group
    // lists, ribbon tabs, recent items, an empty drawing.
    virtual void PrepareNewModel(const std::array<QString, 4>& /*recentCaptions*/) {}
    // Undo of the last operation (the application's error handler).
    virtual void Undelete2() {}
    // "Zapisz model": saves the model (Save As for a model without a name);
    // false when it was not saved.
    virtual bool SaveModel() { return true; }
};

// Solid 3D view.
class SolidViewServices {
public:
    virtual ~SolidViewServices() = default;
    virtual void UstawPrzeslanianie() {}
    virtual void UstawKolejnoscElementow(ModelStore&) {}
};

// Mesh generation, as the core asks for it after an edit or a read.
class MeshServices {
public:
    virtual ~MeshServices() = default;
    // Silent run: the coarse mesh for drawing.
    virtual void GenerujSiatkeSilent(ModelStore&) {}
};

// The installed implementations; each pointer is never null.
struct Neighbours {
    AnalysisServices* Analysis;
    ResultsServices* Results;
    EntryServices* Entry;
    EditorServices* Editor;
    SolidViewServices* SolidView;
    MeshServices* Mesh;

    // The do-nothing set.
    static Neighbours& Defaults();
};

} // namespace kelta
