#pragma once
// What the earlier subsystems ask of the results windows, in groups by
// purpose: the result picture, the two result palettes, the chart windows,
// the animation's options window, the calculator of load schemes and the
// pop-up's result items. Each caller names the groups it uses (Uses in
// neighbours.h); core/quiet_services.h holds the do-nothing implementations
// that stand in until the windows are installed.

#include <QRect>

namespace kelta {

// The result picture of the model window's drawing area.
class ResultScene {
  public:
    virtual ~ResultScene() = default;
    // Paints the mesh or results scene into the off-screen bitmap.
    virtual void GrafikaWynikow() = 0;
    // The shown scheme changed: its loads (before results are loaded) or its
    // results drawn again; the silent form only prepares them.
    virtual void ZmianaSchematu() = 0;
    virtual void ZmianaSchematuSilent() = 0;
    // The screen point (x, y) of result point record e (1-based), false when
    // there is none.
    virtual bool ResultPoint(int e, int& x, int& y) const = 0;
};

// The node- and element-results palettes as windows: shown and brought to
// the front (element palette first) while results are loaded, collapsed one
// by one to their side tabs, expanded while their tag is 1, parked and
// closed with the model, re-captioned in the current language.
class ResultPaletteWindows {
  public:
    virtual ~ResultPaletteWindows() = default;
    // Collapses both palettes to their side tabs.
    virtual void CollapsePalettes() = 0;
    // Parks both palettes as 30-pixel tabs at the model window's right edge
    // (node palette at top + 380, element palette at top + 180).
    virtual void ParkPalettes(const QRect& modelWindowFrame) = 0;
    virtual void ShowPalettes() = 0;
    virtual void Form14Zwin() = 0;
    virtual void Form15Zwin() = 0;
    virtual bool Form14Expanded() const = 0;
    virtual bool Form15Expanded() const = 0;
    // Re-caption of the node and the element palette.
    virtual void ActivateForm14() = 0;
    virtual void ActivateForm15() = 0;
    // Closing the model while results are loaded: both palettes slide out
    // and take their buttons' start states (their FormClose).
    virtual void ClosePalettes() = 0;
};

// The palettes' switches that other windows read or set.
class ResultPaletteSwitches {
  public:
    virtual ~ResultPaletteSwitches() = default;
    virtual int MapQuality() const = 0; // element palette track bar position
    virtual bool GlobalAxesResults() const = 0;
    // The element palette's vector switch, unticked by "Przerysuj" and the
    // load filter operations.
    virtual void UntickVectorSwitch() = 0;
    // Releases the 18 component buttons of the element palette.
    virtual void CheckFalse() = 0;
    // The "Multi" buttons of both palettes and the element palette's "Mesh"
    // button, mirrored by the options dialog.
    virtual void SetMultiButtons(bool nodeMulti, bool elementMulti, bool mesh) = 0;
    // The node-mode byte and the colour-map modes of the results view.
    virtual void SetNodeMode(bool on) = 0;
    virtual void SetNodeColourMapMode(int mode) = 0;
    // The end of a results load: the element palette's stress button "s"
    // pressed and its action run, the node palette's "przemieszczenia"
    // checked, both palettes shown with the element palette in front, its
    // "Map" pressed for results with other elements than bars, else "Diag".
    virtual void ResultsStateDisplay(bool otherThanBars) = 0;
    // "Wyczyść" of the node-results palette: the node-result display cleared.
    virtual void Form14BitBtn2Click() = 0;
    // "Wyczyść" of the element-results palette: the element-result display
    // cleared and the view redrawn.
    virtual void Form15BitBtn2Click() = 0;
};

// The chart window and the section diagram window.
class ResultCharts {
  public:
    virtual ~ResultCharts() = default;
    // "Powtórz" disabled (the last section chart no longer repeats).
    virtual void Czysc_PowtorzWykres() = 0;
    // A zoom step: the line that "Powtórz" samples projected again.
    virtual void PowiekszWykresPoProstej(float factor) = 0;
    virtual bool RepeatDiagramEnabled() const = 0;
    // "Przekrój": shows the section diagram window over the model window.
    virtual void ShowSectionWindow() = 0;
    // Re-caption of the chart and the section diagram window.
    virtual void ActivateForm3() = 0;
    virtual void ActivateUnitWykres() = 0;
};

// The animation's options window, as the options dialog and the language
// switch reach it.
class AnimationOptionsWindow {
  public:
    virtual ~AnimationOptionsWindow() = default;
    // The common-scale box and the delay, mirrored by the options.
    virtual void SetAnimationOptions(bool commonScale, int delay) = 0;
    // Re-caption of the window.
    virtual void ActivateForm17() = 0;
};

// The calculator of load schemes: its pages "Superpozycja",
// "Ekstremalne", "Kombinacje" and "Obwiednia", and closing it.
class SchemeCalculatorCommands {
  public:
    virtual ~SchemeCalculatorCommands() = default;
    virtual void CloseCombinationCalculator() = 0;
    // Hides the pages of the calculator and closes it.
    virtual void TOblicz_OKBtnClick() = 0;
    virtual void Zestawienieschematow1Click() = 0;
    virtual void Ekstremalne1Click() = 0;
    virtual void Kombinacjaobcie1Click() = 0;
    virtual void Obwiednia1Click() = 0;
};

// The model view's pop-up items on the item under the cursor (its tag).
class ResultPopupCommands {
  public:
    virtual ~ResultPopupCommands() = default;
    // "Kasuj  podporę/obc/przegub/materiał" marks object tag selected for its
    // sub-items; "Kasuj" deletes the view annotation a tag below minus the
    // element count names.
    virtual void Kasuj1Click(int tag) = 0;
    virtual void Kasuj2Click(int tag) = 0;
    // "Pręt kratownicy klasycznej ściskany/rozciągany osiowo " of the
    // pop-up's "Project": the steel member check of the element under the
    // cursor (the tag: minus the element number).
    virtual void Pret_stalowy(int tag) = 0;
};

} // namespace kelta
