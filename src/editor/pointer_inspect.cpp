// The context menu's inspections, shown through the pointer's value-labels
// window: what each shows is decided in editor/inspection.

#include "core/model_store.h"
#include "core/neighbours.h"
#include "editor/inspection.h"
#include "editor/pointer.h"

namespace kelta {

namespace {

// The area unit comes from an optional callback. Without one, AreaUnit keeps the default its
// struct gives it and the inspection is still built.
InspectionInputs InputsOf(const PointerHost& host, const std::function<DerivedUnitLabels()>& units) {
    InspectionInputs in;
    in.Label7 = host.PanelText(7);
    in.Label8 = host.PanelText(8);
    in.Label9 = host.PanelText(9);
    if (units) in.AreaUnit = units().Area;
    return in;
}

} // namespace

// The three menu commands end here with a finished Inspection. The tip's lines are settled before
// its window opens, so the order of the last two steps matters.
void PointerHandlers::ShowInspection(const Inspection& r) {
    PointerState::MouseState& m = nb_.Get<PointerState>().Mouse;
    nb_.Get<DimensionControls>().ShowDimensionBar(r.BarCaption);
    host_.Podswietl(m.ContextItem);
    host_.UstawTryb(r.Mode);
    if (r.Tip.Prepared)
        PrepareTip(r.Tip);
    else
        m.TipLineCount = uint8_t(r.Tip.LineCount);
    // The window needs a pixel to stand at. An inspection without one has still set the bar
    // caption, the highlight and the mode by this point.
    if (r.Shown && r.HasPixel) PokazDymek1(r.Pixel);
}

void PointerHandlers::Wlasciwoci1Click() {
    ShowInspection(InfoOf(store_, view_, nb_.Get<PointerState>().Mouse.ContextItem, Settings(),
                          InputsOf(host_, UnitLabels)));
}

void PointerHandlers::Przemieszczenia2Click() {
    ShowInspection(DisplacementsOf(store_, view_, nb_.Get<PointerState>().Mouse.ContextItem, Settings(),
                                   InputsOf(host_, UnitLabels)));
}

void PointerHandlers::Silywewnetrzne1Click() {
    ShowInspection(InternalForcesOf(store_, view_, nb_.Get<PointerState>().Mouse.ContextItem, Settings()));
}

} // namespace kelta
