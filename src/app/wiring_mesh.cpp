// The mesh generator, its run tray and the "Gen. MES" command of the model
// window.

#include <QToolButton>
#include <algorithm>
#include <memory>

#include "analysis/ui/analysis_bridge.h"
#include "app/application.h"
#include "core/model_store.h"
#include "core/ui/main_window.h"
#include "editor/ui/model_window.h"
#include "mesh/mesh_generator.h"
#include "mesh/ui/mesh_tray.h"

namespace kelta {

void ApplicationWindows::InstallMesh(ModelStore& store, Uses<ComputeCommands> links) {
    auto compute = [&store, links] {
        if (store.Header.N >= 1) links.Get<ComputeCommands>().Obliczenia19(store);
    };
    Tray->Compute = compute;
    // The run tray stays within the model window's drawing area, below the
    // scheme toolbar that floats over the area's top.
    Tray->Area = [this] { return Form2->DrawingAreaBelowSchemeBar(); };
    Form2->PlaceRunTrayHook = [this](const QPoint&) { Tray->Place(); };
    // "Gen. MES" of the model window drives the generator.
    MeshCommandHooks& mh = Form2->MeshHooks;
    mh.ZoomMode = [this] { Form1->UstawTryb(Zoom); };
    mh.CollapseToolWindows = [this] { Form1->WsunInneOkna(); };
    mh.ShowCaption = [this, &store](bool meshShown) {
        QToolButton* b = Form2->ModelCommands().Mesh;
        // As wide as its widest caption: the button keeps its size, so no
        // neighbour moves under the pointer when the caption changes. The
        // width only grows: measured in a collapsed group's smaller type it
        // would shrink the button under the pointer.
        int widest = b->minimumWidth();
        for (const char* caption : {"Model", "Gen. FEM", "Gen. MES"}) {
            b->setText(QString::fromLatin1(caption));
            widest = std::max(widest, b->sizeHint().width());
        }
        b->setMinimumWidth(widest);
        b->setText(meshShown             ? QStringLiteral("Model")
                   : store.Language == 1 ? QStringLiteral("Gen. FEM")
                                         : QStringLiteral("Gen. MES"));
    };
    mh.ShowCaption(false);
    mh.Generate = [this, &store] { Mesh->GenerujSiatke(store); };
    mh.ShowModel = [this, &store] { Mesh->PokazModel(store, true); };
    mh.UndoButtonEnabled = [this] { return Form2->ModelCommands().Undo->isEnabled(); };
    // Whether the mesh display took "Pokaż obciążenia" up, so that the way
    // back to the model puts it down again.
    auto released = std::make_shared<bool>(false);
    mh.ReleaseShowLoads = [this, released] {
        QToolButton* shown = Form2->Numbering().ShowLoads;
        *released = shown && shown->isChecked();
        for (QToolButton* b : {Form2->Numbering().ShowLoads, Form2->Numbering().ShowLoadsView})
            if (b) b->setChecked(false);
    };
    mh.RestoreShowLoads = [this, released] {
        if (!*released) return;
        *released = false;
        for (QToolButton* b : {Form2->Numbering().ShowLoads, Form2->Numbering().ShowLoadsView})
            if (b) b->setChecked(true);
    };
}

} // namespace kelta
