#pragma once
// The results services of the model window with the palette operations
// passed to the two result palettes; everything else goes on to the results
// scene that was installed before.

#include <array>
#include <cstdint>
#include <functional>

#include "core/neighbours.h"

namespace kelta {

class PaletteWindows;

class PaletteResultsServices : public ResultsServices {
  public:
    PaletteResultsServices(ResultsServices& scene, PaletteWindows& palettes)
        : scene_(scene), palettes_(palettes) {}

    // The scene's own operations.
    void GrafikaWynikow() override { scene_.GrafikaWynikow(); }
    // While results are loaded the scheme switch loads the set from the
    // results file and draws the chosen component; before that the scene's
    // scheme loads are shown.
    void ZmianaSchematu() override {
        if (!ResultsSchemeSwitch || !ResultsSchemeSwitch(false)) scene_.ZmianaSchematu();
    }
    void ZmianaSchematuSilent() override {
        if (!ResultsSchemeSwitch || !ResultsSchemeSwitch(true)) scene_.ZmianaSchematuSilent();
    }
    std::function<bool(bool silent)> ResultsSchemeSwitch;
    void Czysc_PowtorzWykres() override { scene_.Czysc_PowtorzWykres(); }
    void PowiekszWykresPoProstej(float factor) override { scene_.PowiekszWykresPoProstej(factor); }
    bool RepeatDiagramEnabled() const override { return scene_.RepeatDiagramEnabled(); }
    void ActivateWindows() override;
    void CloseCombinationCalculator() override {
        if (Calculator.Close)
            Calculator.Close();
        else
            scene_.CloseCombinationCalculator();
    }
    void SetAnimationOptions(bool commonScale, int delay) override {
        scene_.SetAnimationOptions(commonScale, delay);
    }
    void ActivateForm3() override { scene_.ActivateForm3(); }
    void ActivateForm17() override { scene_.ActivateForm17(); }
    void ActivateUnitWykres() override { scene_.ActivateUnitWykres(); }
    void ShowSectionWindow() override { scene_.ShowSectionWindow(); }
    void TOblicz_OKBtnClick() override {
        if (Calculator.Close)
            Calculator.Close();
        else
            scene_.TOblicz_OKBtnClick();
    }
    bool ResultPoint(int e, int& x, int& y) const override { return scene_.ResultPoint(e, x, y); }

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
    ResultsServices& scene_;
    PaletteWindows& palettes_;
};

} // namespace kelta
