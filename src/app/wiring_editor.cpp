// The editor's wiring: the pointer handlers of the model window's drawing
// area, with what they read of the results view and the units window; and
// the model window's editing commands, shortcuts and openers wired to the
// windows and the view they act on.

#include <QPainter>

#include "analysis/ui/analysis_dialog.h"
#include "app/application.h"
#include "core/model_store.h"
#include "core/ui/main_window.h"
#include "core/ui/options_dialog.h"
#include "editor/ui/model_window.h"
#include "editor/ui/pointer_host.h"
#include "register/ui/units_window.h"
#include "results/scheme_switch.h"
#include "results/ui/results_display.h"
#include "view/support_symbols.h"
#include "view/ui/drawing_area.h"
#include "view/ui/model_view.h"

namespace kelta {

void ApplicationWindows::InstallPointer(ModelStore& store, Uses<PointerState> links) {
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
    // A model reset and every model read leave nothing picked or marked,
    // and no read-out of the pointer or of an object hovered in the model
    // before (its coordinates, its kind and number).
    store.ResetHooks.push_back([this, links](ModelStore&) {
        links.Get<PointerState>().Mouse.PickedItem = 0;
        links.Get<PointerState>().Mouse.HoverMarkShown = 0;
        for (int label : {1, 2, 3, 7, 8})
            Form2->SetPanelText(label, QString());
    });
}

void ApplicationWindows::InstallEditorCommands(ModelStore& store, Uses<QuickSupportControls> links) {
    TForm2& f2 = *Form2;
    f2.PagesDlg = PagesDlg.get();
    f2.Form19 = Form19.get();
    f2.DivisionCountsHook = [this] { View->DrawLabelLayer(LabelLayer::LineDivisions); };
    f2.FormPaintHook = [this] { View->FormPaint(); };
    f2.LoadValuesHook = [this] { View->RedrawLoadsOverPicture(); };
    f2.HighlightHook = [this](int object) { View->Podswietl(object); };
    f2.SelectionHook = [this] { View->PokazZaznaczenie(0, 0); };
    f2.PlaceSupport2DHook = [this, &store, links] {
        const QPoint area = Form2->DrawingArea()->mapTo(Form2.get(), QPoint(0, 0));
        PodporyPrzegubySily2D(store, View->View, links.Get<QuickSupportControls>(), area, Form2->size());
    };
    // The merged nodes circled in the supports colour over the picture.
    f2.MarkNodesHook = [this, &store](const std::vector<int>& nodes) {
        QImage& image = View->Area->Bitmap().Image();
        if (image.isNull()) return;
        {
            QPainter p(&image);
            p.setPen(QPen(QColor(store.Appearance.Colours[ColourSlot::Supports]), 2));
            p.setBrush(Qt::NoBrush);
            for (int n : nodes) {
                QPoint pixel;
                if (store.HasMeshRecord(n) && View->View.XYZ(store.Mesh(n).Coordinates, pixel))
                    p.drawEllipse(pixel, 3, 3);
            }
        }
        View->FormPaint();
    };
}

} // namespace kelta
