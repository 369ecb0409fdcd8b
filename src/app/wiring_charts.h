#pragma once
// The chart windows wired to the model window: the results services with
// the chart operations (the repeat button, the re-projection after a zoom,
// the section window, the captions) and everything else passed on to the
// results scene installed before.

#include <QPoint>
#include <functional>

#include "core/neighbours.h"

namespace kelta {

class ChartResultsServices : public ResultsServices {
  public:
    explicit ChartResultsServices(ResultsServices& scene) : scene_(scene) {}

    // The chart operations, filled by the wiring.
    std::function<void()> DisableRepeat;
    std::function<void()> Reproject;
    std::function<bool()> RepeatEnabled;
    std::function<void()> ActivateCharts;
    std::function<void()> ActivateSection;
    std::function<void()> ShowSection;

    void Czysc_PowtorzWykres() override {
        if (DisableRepeat) DisableRepeat();
    }
    void PowiekszWykresPoProstej(float) override {
        if (Reproject) Reproject();
    }
    bool RepeatDiagramEnabled() const override { return RepeatEnabled && RepeatEnabled(); }
    void ActivateForm3() override {
        if (ActivateCharts) ActivateCharts();
    }
    void ActivateUnitWykres() override {
        if (ActivateSection) ActivateSection();
    }
    void ShowSectionWindow() override {
        if (ShowSection) ShowSection();
    }
    void ActivateWindows() override {
        scene_.ActivateWindows();
        ActivateForm3();
        ActivateUnitWykres();
    }

    // The scene's.
    void GrafikaWynikow() override { scene_.GrafikaWynikow(); }
    void ZmianaSchematu() override { scene_.ZmianaSchematu(); }
    void ZmianaSchematuSilent() override { scene_.ZmianaSchematuSilent(); }
    void CollapsePalettes() override { scene_.CollapsePalettes(); }
    void CloseCombinationCalculator() override { scene_.CloseCombinationCalculator(); }
    void ParkPalettes(const QRect& frame) override { scene_.ParkPalettes(frame); }
    int MapQuality() const override { return scene_.MapQuality(); }
    bool GlobalAxesResults() const override { return scene_.GlobalAxesResults(); }
    void ShowPalettes() override { scene_.ShowPalettes(); }
    void Form14Zwin() override { scene_.Form14Zwin(); }
    void Form15Zwin() override { scene_.Form15Zwin(); }
    bool Form14Expanded() const override { return scene_.Form14Expanded(); }
    bool Form15Expanded() const override { return scene_.Form15Expanded(); }
    void UntickVectorSwitch() override { scene_.UntickVectorSwitch(); }
    void CheckFalse() override { scene_.CheckFalse(); }
    void SetMultiButtons(bool node, bool element, bool mesh) override { scene_.SetMultiButtons(node, element, mesh); }
    void SetAnimationOptions(bool commonScale, int delay) override { scene_.SetAnimationOptions(commonScale, delay); }
    void ActivateForm14() override { scene_.ActivateForm14(); }
    void ActivateForm15() override { scene_.ActivateForm15(); }
    void ActivateForm17() override { scene_.ActivateForm17(); }
    void TOblicz_OKBtnClick() override { scene_.TOblicz_OKBtnClick(); }
    void SetNodeMode(bool on) override { scene_.SetNodeMode(on); }
    void SetNodeColourMapMode(int mode) override { scene_.SetNodeColourMapMode(mode); }
    void ResultsStateDisplay(bool otherThanBars) override { scene_.ResultsStateDisplay(otherThanBars); }
    void ClosePalettes() override { scene_.ClosePalettes(); }
    bool ResultPoint(int e, int& x, int& y) const override { return scene_.ResultPoint(e, x, y); }
    void Form14BitBtn2Click() override { scene_.Form14BitBtn2Click(); }
    void Form15BitBtn2Click() override { scene_.Form15BitBtn2Click(); }

  private:
    ResultsServices& scene_;
};

} // namespace kelta
