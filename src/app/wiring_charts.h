#pragma once
// The chart windows wired to the model window: the results services of the
// charts (the repeat button, the re-projection after a zoom, the section
// window, the captions).

#include <QPoint>
#include <functional>

#include "core/neighbours.h"

namespace kelta {

class ChartResultsServices : public ResultCharts {
  public:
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
};

} // namespace kelta
