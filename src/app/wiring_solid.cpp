// The solid 3D view's wiring: the two "Widok 3D" buttons of the model window,
// what the switch reads of the result palettes, and the bitmap the elements
// are drawn into (the picture being painted on the model window's view).

#include <QCheckBox>
#include <QToolButton>

#include "app/application.h"
#include "core/model_store.h"
#include "editor/ui/model_window.h"
#include "mesh/mesh_generator.h"
#include "results/ui/element_palette.h"
#include "results/ui/node_palette.h"
#include "results/ui/palette_windows.h"
#include "solidview/solid_view.h"
#include "view/ui/model_view.h"

namespace kelta {

bool ApplicationWindows::Widok3DDown() const {
    QToolButton* b = Form2 ? Form2->SolidViewSwitch().Edit : nullptr;
    return b && b->isChecked();
}

void ApplicationWindows::InstallSolidView(ModelStore& store, Uses<MeshServices> links) {
    // With the mesh or results shown and "Widok 3D" down, the faces' grid
    // borders take the mesh colour.
    Solid->Raster = [this, &store] {
        RasterTarget* t = View ? View->CurrentRaster() : nullptr;
        if (t) t->GridBordersIn3D = !store.Settings.ModelView && Widok3DDown();
        return t;
    };
    Solid->Painter = [this] { return View ? View->CurrentPainter() : nullptr; };
    Solid->Options = [this] {
        SolidDrawOptions o;
        o.ViewCen = Form2->Charts().ViewCen && Form2->Charts().ViewCen->isChecked();
        o.MeshButtonDown = Form2->MeshButtonDown();
        return o;
    };
    QToolButton* edit = Form2->SolidViewSwitch().Edit;
    QToolButton* view = Form2->SolidViewSwitch().View;
    SolidSwitchHooks& h = Solid->Switch;
    h.ButtonDown = [this] { return Widok3DDown(); };
    h.SetTwinDown = [view](bool down) {
        if (view) view->setChecked(down);
    };
    h.SetButtonsDown = [edit, view](bool down) {
        for (QToolButton* b : {edit, view})
            if (b) b->setChecked(down);
    };
    h.ElementMapDown = [this] { return Palettes && Palettes->Form15->SpeedButton10->isChecked(); };
    h.NodeMapDown = [this] { return Palettes && Palettes->Form14->SpeedButton10->isChecked(); };
    h.ShowModel = [this, &store] { Mesh->PokazModel(store, true); };
    h.GenerateMesh = [&store, links] { links.Get<MeshServices>().GenerujSiatke(store); };
    h.Repaint = [this] { View->SpeedButton24OK(); };
    if (edit)
        QObject::connect(edit, &QToolButton::clicked, Form2.get(), [this] { Solid->UstawPrzeslanianie(); });
    // The page "Widok"'s button sets its twin like itself, then runs the switch.
    if (view && edit)
        QObject::connect(view, &QToolButton::clicked, Form2.get(), [this, edit, view] {
            edit->setChecked(view->isChecked());
            Solid->UstawPrzeslanianie();
        });
}

} // namespace kelta
