#pragma once
// What the core, the register, the view and the mesher need of the later
// subsystems (analysis bridge, results display, entry tool windows, the model
// window's editor, the solid 3D view). Each later subsystem implements its
// interface and installs it in the Neighbours block; until then the do-nothing
// defaults stand in, so the earlier subsystems build and are tested alone.

#include <QRect>
#include <QString>

#include <span>

#include "core/editor_services.h"
#include "core/entry_services.h"

namespace kelta {

class ModelStore;
class MessagePresenter;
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

// Entry tool windows: every group the earlier subsystems use, implemented
// together by the entry windows.
class EntryServices : public ObjectCentres,
                      public ToolWindowControls,
                      public ObjectWindowFields,
                      public GroupWindowControls,
                      public QuickSupportControls,
                      public DimensionControls,
                      public OverlayLabels,
                      public DrawingAreaPicks {};

// The model window's editor: every group the earlier subsystems use,
// implemented together by the model window.
class EditorServices : public ModelFileControls,
                       public ModelViewControls,
                       public SchemeListControls,
                       public MeshDisplayControls,
                       public LabelSwitches,
                       public StatusControls,
                       public UndoControls,
                       public CaptionsAndLooks,
                       public RegisterWindowLink,
                       public PointerState {};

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
