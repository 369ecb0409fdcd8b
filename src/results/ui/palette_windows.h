#pragma once
// The two result palettes as the rest of the program reaches them: shown,
// collapsed and parked with the model window, re-captioned, cleared, and
// their buttons mirrored from the options dialog. The results services of
// the model window pass their palette operations here.

#include <QRect>
#include <memory>

class QWidget;

#include "results/palette_handlers.h"

namespace kelta {

class TForm14;
class TForm15;

class PaletteWindows {
  public:
    PaletteWindows(ModelStore& store, ResultViewState& state, QWidget* modelWindow);
    ~PaletteWindows();

    PaletteHooks Hooks;
    std::unique_ptr<TForm14> Form14;
    std::unique_ptr<TForm15> Form15;

    // Shown at the model window's right edge and raised (element palette
    // first) while results are loaded.
    void ShowPalettes();
    void CollapsePalettes();
    // TForm1.WsunInneOkna: both slid out and parked at top + 380 and + 180.
    void ParkPalettes();
    void Form14Zwin();
    void Form15Zwin();
    bool Form14Expanded() const;
    bool Form15Expanded() const;
    void UntickVectorSwitch();
    void CheckFalse(); // the element palette's 18 component buttons released
    void SetMultiButtons(bool nodeMulti, bool elementMulti, bool mesh);
    void ActivateForm14();
    void ActivateForm15();
    void SetNodeMode(bool on);
    void SetNodeColourMapMode(int mode);
    int MapQuality() const;
    bool GlobalAxesResults() const;
    void ClearNodeResults();    // TForm14.BitBtn2Click
    void ClearElementResults(); // TForm15.BitBtn2Click
    // The end of a results load: the components the file offers, the
    // stress block, displacements, a map (or a diagram for bars alone), both
    // palettes parked and shown with the element palette in front.
    void ResultsStateDisplay(const std::array<int32_t, 18>& flags, bool otherThanBars);
    // CloseModel while results are loaded: both palettes reset.
    void ClosePalettes();
    // The availability flags of the loaded results (component 1..18 at [c - 1]).
    void SetComponentFlags(const std::array<int32_t, 18>& flags);

  private:
    ModelStore& store_;
    ResultViewState& state_;
    QWidget* window_;
};

} // namespace kelta
