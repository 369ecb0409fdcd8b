#pragma once
// What the core, the register, the view and the mesher need of the later
// subsystems (analysis bridge, results display, entry tool windows, the model
// window's editor, the solid 3D view). Each later subsystem implements its
// interface and installs it in the Neighbours block; until then the do-nothing
// defaults stand in, so the earlier subsystems build and are tested alone.

#include <QString>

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
    // Closes the group list window when it is open; true when it was.
    virtual bool CloseGroupListWindow() { return false; }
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
