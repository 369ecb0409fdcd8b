#pragma once
// What the core, the register, the view and the mesher need of the later
// subsystems (analysis bridge, results display, entry tool windows, the model
// window's editor, the solid 3D view), as small interfaces grouped by
// purpose. Each later subsystem implements its interfaces and installs them in
// the Neighbours block; each consumer names the interfaces it uses in a Uses
// and reaches nothing else. Until a window is installed, the do-nothing
// implementations of core/quiet_services.h stand in, so the earlier
// subsystems build and are tested alone.

#include <QString>

#include <concepts>
#include <span>
#include <tuple>
#include <type_traits>

#include "core/editor_services.h"
#include "core/entry_services.h"
#include "core/messages.h"
#include "core/results_services.h"

namespace kelta {

class ModelStore;
class MessagePresenter;
class LoadPainter; // the view's painter of the load generators' drawing mode

// The monitor window's log.
class MonitorLog {
  public:
    virtual ~MonitorLog() = default;
    // Appends one line at the end of the monitor window's log; never fails.
    virtual void MonitorAppend(const QString& line) = 0;
    virtual bool MonitorVisible() const = 0;
    // Shows or hides the monitor window and moves the caret to the log's end.
    virtual void Monitor() = 0;
};

// The analysis dialog and the run tray, and whether the program may close
// while a computation runs.
class AnalysisWindows {
  public:
    virtual ~AnalysisWindows() = default;
    // The analysis dialog's activation (re-captions it in the current language).
    virtual void AnalysisDialogActivate() = 0;
    // Sets the analysis dialog's input-file edit.
    virtual void SetAnalysisInputName(const QString& name) = 0;
    // Closes the analysis dialog and the run tray when they are visible.
    virtual void CloseWindows() = 0;
    // True while the computation watch reads the status file (the program
    // then refuses to close).
    virtual bool WatchBusy() const = 0;
    // Closing the program: false keeps it open (a computation still runs and
    // the user chose not to stop it).
    virtual bool MayClose() = 0;
};

// The compute command and the computation module's input file.
class ComputeCommands {
  public:
    virtual ~ComputeCommands() = default;
    // The compute command: mesh generation, then the bandwidth reduction when
    // the options ask for it; reads MeshErrorFlag afterwards.
    virtual void Obliczenia19(ModelStore& store) = 0;
    // Writes the computation module's input file (the model's name with ".ZIV").
    virtual bool EksportToKelta(ModelStore& store) = 0;
    // After an interactive mesh run: the largest nodal loads of the shown
    // scheme, by which the load symbols scale their arrows (by default the
    // core's computation of NodeValueMaxima).
    virtual void UstawMaxMinForce(ModelStore& store);
};

// The results files: loading one and rewriting the open one.
class ResultsFileCommands {
  public:
    virtual ~ResultsFileCommands() = default;
    // The results loader: bez 0 asks for a ".WYN" or ".BIT", 1 loads name
    // (the model window's "Wyniki" and the end of a computation).
    virtual void GrafikaWynikowPobierz(ModelStore& store, int bez, const QString& name) = 0;
    // Rewrites the open results file from the store (the group commands in
    // the results view), with the scheme held in memory appended when Dopisz
    // is 1 (superposition, extremes, combinations, envelopes). A failure is
    // reported to the user and leaves the old file open and whole: false.
    virtual bool DopiszSchematDoBin(ModelStore& store, int Dopisz) = 0;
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
    virtual void UstawPrzeslanianie() = 0;
    virtual void UstawKolejnoscElementow(ModelStore& store) = 0;
    // Draws mesh element num with its real shape; false when nothing was
    // drawn. values: one per point of the element (1-based at [k - 1]), or
    // empty for a plain element shaded from plain.Brush and outlined in
    // plain.Pen; the faces take their colours from the values by the colour
    // rule with mode, minimum and maximum. pair: the second member of a
    // double profile, drawn turned by 180 degrees about the bar's axis (the
    // mesh records are never moved for it).
    virtual bool Widok3D(ModelStore& store, int num, std::span<const float> values, int colourMode,
                         float minimum, float maximum, bool pair = false, SolidPlainColours plain = {}) = 0;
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
    virtual void GenerujSiatkeSilent(ModelStore& store) = 0;
    // The drawing mode (Sily false) of the surface, line and point load
    // generators, in this order: the loads of the shown scheme are drawn
    // through the painter and nothing is generated. Returns the generators'
    // results or-ed (0 all went well, 2 a warning was logged).
    virtual int DrawSchemeLoads(ModelStore& store, LoadPainter& painter) = 0;
    // The mesh generator as every other caller runs it: the form follows
    // "Gen. MES" (down: the full run with the tray, loads and supports).
    // The outcome is in MeshErrorFlag.
    virtual void GenerujSiatke(ModelStore& store) = 0;
};

// The progress and run tray as long operations use it: opened with a title,
// the caption of its run button ("OBLICZ"; hidden when empty), a text and the
// caption of its close button ("Przerwij" asks to stop, "Zamknij" hides it).
class ProgressTrayServices {
  public:
    virtual ~ProgressTrayServices() = default;
    virtual void Open(const QString& title, const QString& runCaption, const QString& text,
                      const QString& closeCaption) = 0;
    virtual void SetProgress(int position) = 0; // 0..100
    // The stop request set by "Przerwij" (the tray's Tag), and its reset.
    virtual bool StopRequested() const = 0;
    virtual void ClearStop() = 0;
    // Lets pending events run with user input blocked, except for the
    // tray's stop button, so that a press on it is seen.
    virtual void ProcessEvents() = 0;
    // Waits milliseconds the same way.
    virtual void Wait(int milliseconds) = 0;
    virtual void Hide() = 0;
    // The language was switched: the texts on the tray follow it.
    virtual void ApplyLanguage(int language) = 0;
};

// The installed implementations: one slot for each service interface, filled
// by the composition root as the windows that implement them are made. A
// slot is never null: Defaults() holds the do-nothing set.
struct Neighbours {
    using Slots = std::tuple<
        // the model window
        ModelFileControls*, ModelViewControls*, SchemeListControls*, MeshDisplayControls*, LabelSwitches*,
        StatusControls*, UndoControls*, CaptionsAndLooks*, RegisterWindowLink*, PointerState*,
        // the entry tool windows
        ToolWindowControls*, ObjectWindowFields*, GroupWindowControls*, QuickSupportControls*,
        DimensionControls*, OverlayLabels*, DrawingAreaPicks*,
        // the results windows
        ResultScene*, ResultPaletteWindows*, ResultPaletteSwitches*, ResultCharts*, AnimationOptionsWindow*,
        SchemeCalculatorCommands*, ResultPopupCommands*,
        // the analysis bridge
        MonitorLog*, AnalysisWindows*, ComputeCommands*, ResultsFileCommands*,
        // the solid view, the mesher, the message dialogs and hint window
        // (MessageOut), the progress and run tray
        SolidViewServices*, MeshServices*, MessagePresenter*, ProgressTrayServices*>;

    // The do-nothing set (core/quiet_services.h): the message dialogs show
    // nothing and answer with the most cautious button.
    static Neighbours& Defaults();

    template <class I> I& Get() const { return *std::get<I*>(slots_); }
    template <class I> void Set(I& implementation) { std::get<I*>(slots_) = &implementation; }
    // Puts the implementation in the slot of every service interface it
    // implements.
    template <class W> void Install(W& implementation) {
        std::apply([&](auto*&... slot) { (Fill(slot, implementation), ...); }, slots_);
    }
    // The number of slots that hold the same implementation as other's.
    int SlotsSharedWith(const Neighbours& other) const {
        return [&]<size_t... k>(std::index_sequence<k...>) {
            return ((std::get<k>(slots_) == std::get<k>(other.slots_) ? 1 : 0) + ...);
        }
        (std::make_index_sequence<std::tuple_size_v<Slots>>{});
    }

  private:
    template <class I, class W> static void Fill(I*& slot, W& implementation) {
        if constexpr (std::is_convertible_v<W*, I*>) slot = &implementation;
    }
    Slots slots_{};
};

template <class T, class... I>
concept NamedIn = (std::same_as<T, I> || ...);

// What a piece of logic, a window or a wiring file uses of its neighbours:
// the service interfaces it names, and nothing else. Made from the installed
// set, whose slots it reads at each call (so that a window installed after it
// was made is reached), or from a Uses that names at least the same
// interfaces. Cheap to copy: pass it by value.
template <class... I> class Uses {
  public:
    Uses(const Neighbours& installed) : installed_(&installed) {}
    Uses(const Neighbours&&) = delete; // the installed set outlives its users
    template <class... J>
    requires(NamedIn<I, J...>&&...) Uses(const Uses<J...>& wider) : installed_(wider.installed_) {}

    template <class T>
    requires NamedIn<T, I...> T& Get() const { return installed_->Get<T>(); }

  private:
    template <class...> friend class Uses;
    const Neighbours* installed_;
};

} // namespace kelta
