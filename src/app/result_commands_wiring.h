#pragma once
// The results services of the model window that the two result palettes and
// the calculator of load schemes give: the palette operations passed to the
// palettes, and the calculator's pages, the pop-up's delete items and the
// steel member check installed with their windows.

#include <array>
#include <cstdint>
#include <functional>

#include "core/neighbours.h"

namespace kelta {

class PaletteWindows;

class PaletteResultsServices : public ResultPaletteWindows,
                               public ResultPaletteSwitches,
                               public SchemeCalculatorCommands,
                               public ResultPopupCommands {
  public:
    explicit PaletteResultsServices(PaletteWindows& palettes) : palettes_(palettes) {}

    // The palettes'.
    void CollapsePalettes() override;
    void ParkPalettes(const QRect& modelWindowFrame) override;
    int MapQuality() const override;
    bool GlobalAxesResults() const override;
    void ShowPalettes() override;
    void Form14Zwin() override;
    void Form15Zwin() override;
    bool Form14Expanded() const override;
    bool Form15Expanded() const override;
    void UntickVectorSwitch() override;
    void CheckFalse() override;
    void SetMultiButtons(bool nodeMulti, bool elementMulti, bool mesh) override;
    void ActivateForm14() override;
    void ActivateForm15() override;
    void SetNodeMode(bool on) override;
    void SetNodeColourMapMode(int mode) override;
    void ClosePalettes() override;
    void ResultsStateDisplay(bool otherThanBars) override;
    void Form14BitBtn2Click() override;
    void Form15BitBtn2Click() override;
    // The availability flags of the open results file (component c at [c - 1]).
    std::function<std::array<int32_t, 18>()> ComponentFlags;

    // The combination calculator, the pop-up's delete items and the steel
    // member check, installed with their windows.
    struct CalculatorEntries {
        std::function<void()> Close;
        std::function<void(int tag)> Kasuj1Click, Kasuj2Click;
        std::function<void()> Zestawienieschematow1Click, Ekstremalne1Click, Kombinacjaobcie1Click, Obwiednia1Click;
        std::function<void(int tag)> Pret_stalowy;
    };
    CalculatorEntries Calculator;
    void CloseCombinationCalculator() override { Run(Calculator.Close); }
    void TOblicz_OKBtnClick() override { Run(Calculator.Close); }
    void Kasuj1Click(int tag) override { Run(Calculator.Kasuj1Click, tag); }
    void Kasuj2Click(int tag) override { Run(Calculator.Kasuj2Click, tag); }
    void Zestawienieschematow1Click() override { Run(Calculator.Zestawienieschematow1Click); }
    void Ekstremalne1Click() override { Run(Calculator.Ekstremalne1Click); }
    void Kombinacjaobcie1Click() override { Run(Calculator.Kombinacjaobcie1Click); }
    void Obwiednia1Click() override { Run(Calculator.Obwiednia1Click); }
    void Pret_stalowy(int tag) override { Run(Calculator.Pret_stalowy, tag); }

  private:
    template <class F, class... A>
    static void Run(const F& f, A... a) {
        if (f) f(a...);
    }
    PaletteWindows& palettes_;
};

} // namespace kelta
