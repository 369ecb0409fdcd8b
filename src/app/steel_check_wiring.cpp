// The steel member check wired to the model window: the pop-up's entry, the
// label's place and the location picture from the model view, the scheme
// spin and the number precision.

#include <QCheckBox>
#include <QPainter>
#include <QSpinBox>

#include "analysis/binary_results.h"
#include "app/application.h"
#include "app/result_commands_wiring.h"
#include "core/model_store.h"
#include "editor/ui/model_window.h"
#include "results/ui/report_window.h"
#include "view/snapshot_picture.h"
#include "view/ui/model_view.h"

namespace kelta {

void ApplicationWindows::InstallSteelCheck(ModelStore& store,
                                           Uses<StatusControls, PointerState, MessagePresenter> links) {
    Pdf = std::make_unique<TPdf>(store, *OpenResults, Catalogue.Materials, links);
    Pdf->Profiles = &Catalogue.Profiles;
    SteelCheckHooks& h = Pdf->Hooks;
    h.Scheme = [this] { return Form2->Side().Scheme->value(); };
    h.Precision = [links] { return links.Get<StatusControls>().NumberPrecision(); };
    h.DrawnCentre = [this, &store](int e) {
        QPoint pixel;
        if (store.HasMeshRecord(e)) View->View.XYZ(store.Mesh(e).DrawnCentre, pixel);
        return pixel;
    };
    // The picture is composed apart: the clipboard and the view stay as they were.
    h.LocationPicture = [this, &store](int e) {
        QImage screen = View->ScreenPicture();
        if (!screen.isNull()) {
            QPoint centre;
            if (store.HasMeshRecord(e) && View->View.XYZ(store.Mesh(e).DrawnCentre, centre)) {
                QPainter p(&screen);
                p.setRenderHint(QPainter::Antialiasing);
                p.setPen(Qt::NoPen);
                p.setBrush(Qt::blue);
                p.drawEllipse(centre, 10, 10);
            }
        }
        return SnapshotPicture(screen, Form2->CoveredRows(), View->Axes->Image(),
                               Form2->Charts().NoBackground->isChecked(),
                               store.Appearance.Colours[ColourSlot::Background]);
    };
    h.AnchorItem = [] { return 0; };
    h.Repaint = [this] { View->SpeedButton24OK(); };
    h.ClearPickedItem = [links] { links.Get<PointerState>().Mouse.PickedItem = 0; };
    PaletteServices->Calculator.Pret_stalowy = [this](int tag) { Pdf->Pret_stalowy(-tag); };
}

} // namespace kelta
