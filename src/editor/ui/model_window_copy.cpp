// "Kopiuj z...": the context menu's three items enter the copy mode on the
// right-clicked object, and the release handler hands the mode's clicks
// here (KopiujZRelease). What a copy changes is decided in
// editor/copy_attributes.

#include <QAbstractButton>
#include <QSpinBox>
#include <QToolButton>

#include "core/modes.h"
#include "core/model_store.h"
#include "core/ui/main_window.h"
#include "core/undo_history.h"
#include "editor/copy_attributes.h"
#include "editor/ui/model_window.h"

namespace kelta {

void TForm2::Kopiujz1Click(int tag) {
    CopyFromTag = tag;
    form1_.ZamknijInneOkna();
    form1_.UstawTryb(Kopiuj_z);
    Mouse.AnchorItem = Mouse.ContextItem;
    StartCopyFrom(store_, Mouse.AnchorItem);
    const std::array<QString, 4> hints = CopyFromHints(store_.Language);
    form1_.UstawFiszka(hints[0], hints[1], hints[2], hints[3]);
    // The loads or supports to copy are drawn.
    QToolButton* shown = tag == 1 ? numbering_.ShowLoads : tag == 2 ? numbering_.ShowSupports : nullptr;
    if (shown && !shown->isChecked()) {
        shown->setChecked(true);
        if (tag == 1)
            SpeedButton50Click();
        else
            SpeedButton51Click();
    }
    setCursor(Qt::PointingHandCursor);
    Mouse.HoverMarkShown = 0;
    if (SpeedButton25) SpeedButton25->setChecked(true);
    Repaint();
}

void TForm2::KopiujZRelease(bool shift) {
    form1_.HideHints();
    const CopyWhat what = CopyWhat(CopyFromTag);
    const int scheme = SpinEdit1 ? SpinEdit1->value() : 0;
    switch (KopiujZClick(store_, Mouse.AnchorItem, Mouse.PickedItem, shift, what, scheme)) {
    case CopyClick::Added:
        Mouse.HoverMarkShown = 0;
        Repaint();
        break;
    case CopyClick::Left:
        form1_.UstawTryb(Zoom);
        unsetCursor();
        break;
    case CopyClick::Ignored:
        break;
    case CopyClick::Copied: {
        KopiaDanych(store_, nb_);
        Mouse.HoverMarkShown = 0;
        form1_.UstawTryb(Zoom);
        unsetCursor();
        store_.Settings.MeshStale = 1;
        nb_.Get<MeshServices>().GenerujSiatke(store_);
        nb_.Get<SolidViewServices>().UstawKolejnoscElementow(store_);
        // The new element types, materials and parameters are written on
        // the view.
        if (what == CopyWhat::MaterialAndParameters)
            for (LabelLayer layer : {LabelLayer::ObjectTypes, LabelLayer::Materials, LabelLayer::Parameters})
                if (QCheckBox* box = numbering_.Labels[size_t(layer)]) box->setChecked(true);
        Repaint();
        break;
    }
    }
}

} // namespace kelta
