// The editor's wiring: the pointer handlers of the model window's drawing
// area, with what they read of the results view and the units window.

#include "app/application.h"
#include "core/model_store.h"
#include "core/ui/main_window.h"
#include "editor/ui/model_window.h"
#include "editor/ui/pointer_host.h"
#include "register/ui/units_window.h"
#include "results/scheme_switch.h"
#include "results/ui/results_display.h"
#include "view/ui/model_view.h"

namespace kelta {

void ApplicationWindows::InstallPointer(ModelStore& store) {
    Pointer = std::make_unique<ModelWindowPointer>(store, Links, *Form1, *Form2, *View);
    PointerHandlers& h = Pointer->Handlers;
    h.Results = ResultView.get();
    h.Points = &Display->Buffers.Cache;
    h.UnitLabels = [this] { return Jednostki->Labels(); };
    // The charts picked on the view: the end of a section line and the
    // step of the chart over the load schemes.
    h.Hooks.SectionLineFinished = [this](const PointerEvent&) {
        if (Form2->SectionLineFinished) Form2->SectionLineFinished();
    };
    h.Hooks.SchemeChartRelease = [this](const PointerEvent& e) {
        if (Form2->SchemeChartRelease) Form2->SchemeChartRelease(e.At.x(), e.At.y(), e.Shift);
    };
    h.Hooks.KopiujZClick = [this](const PointerEvent& e) { Form2->KopiujZRelease(e.Shift); };
    // A model reset and every model read leave nothing picked or marked.
    store.ResetHooks.push_back([this](ModelStore&) {
        Links.Editor->Mouse.PickedItem = 0;
        Links.Editor->Mouse.HoverMarkShown = 0;
    });
}

} // namespace kelta
