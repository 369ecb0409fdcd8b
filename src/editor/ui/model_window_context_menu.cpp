// The drawing area's context menu (PopupMenu1): built once from the item
// table of editor/context_menu, opened by a right click, re-captioned and
// filtered at every opening, and its items' commands. Commands that need
// an object take ContextItem and check it themselves.

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QMouseEvent>
#include <utility>

#include "core/model_store.h"
#include "core/modes.h"
#include "core/neighbours.h"
#include "core/ui/main_window.h"
#include "core/undo_history.h"
#include "editor/context_menu.h"
#include "editor/pointer.h"
#include "editor/ui/model_window.h"
#include "platform/cursor.h"

namespace kelta {

void TForm2::BuildContextMenu() {
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    std::map<QString, QMenu*> menus{{QString(), PopupMenu1}};
    for (const ContextMenuItem& item : ContextMenuItems()) {
        const QString name = QString::fromLatin1(item.Name);
        QMenu* parent = menus.at(item.Parent ? QString::fromLatin1(item.Parent) : QString());
        QAction* action = nullptr;
        if (!item.Polish) {
            action = parent->addSeparator();
        } else {
            const bool hasItems = std::any_of(
                ContextMenuItems().begin(), ContextMenuItems().end(),
                [&](const ContextMenuItem& i) { return i.Parent && name == QLatin1StringView(i.Parent); });
            if (hasItems) {
                QMenu* sub = parent->addMenu(QString::fromUtf8(item.Polish));
                sub->setObjectName(name + QStringLiteral("Menu"));
                menus[name] = sub;
                action = sub->menuAction();
            } else {
                action = parent->addAction(QString::fromUtf8(item.Polish));
            }
        }
        action->setObjectName(name);
        // Items that keep their form caption in every language say so.
        action->setProperty("keepsCaption", item.KeepsCaption);
        contextActions_[name] = action;
    }
    // "Po prostej" is switched with its ribbon twin by the results road.
    contextStraightChart_ = contextActions_.at(QStringLiteral("Poprostej1"));
    connect(PopupMenu1, &QMenu::aboutToHide, this, [this] { PopupMenu1Close(); });
    // Opening "Linia" selects the line; opening "Kasuj podporę/obc/przegub"
    // marks the object for its items.
    connect(menus.at(QStringLiteral("Kasuj1")), &QMenu::aboutToShow, this,
            [this] { nb_.Get<ResultPopupCommands>().Kasuj1Click(Mouse.ContextItem); });
    connect(menus.at(QStringLiteral("Linia1")), &QMenu::aboutToShow, this, [this] { Linia1Click(); });
    // The section-line chart prepares as the menu does.
    ContextMenuPrepareHook = [this] { PopupMenu1Popup(); };

    auto on = [this](const char* name, std::function<void()> run) {
        connect(contextActions_.at(QString::fromLatin1(name)), &QAction::triggered, this, std::move(run));
    };
    const auto target = [this] { return Mouse.ContextItem; };
    on("DodajPunkt1", [this] { DodajPunkt(); });
    on("DodajLinie1", [this] { DodajLinie(); });
    on("DodajPowierzchnie1", [this] { DodajPowierzchnie(); });
    on("DodajBry1", [this] { DodajBryle(); });
    on("tablicamaterialow1", [this] { DodajMaterial(); });
    on("Wyszukajobiekt1", [this] { Wyszukaj1Click(); });
    on("Odlego1", [this] { Odleglosc1Click(); });
    on("EditFont1", [this, target] { EditFont1Click(target()); });
    on("Dodaj3", [this, target] { Dodaj3Click(target()); });
    on("Dzielliniewspczynnikiem1", [this] { Dziellinie1Click(); });
    on("Dziellinienaczci1", [this] { NaCzesci1Click(); });
    on("Dyskretyzacjaprzezliczb1", [this, target] { PodzialLinii1(target()); });
    on("Dyskretyzacjaprzezrozmiar1", [this] { przezRozmiar2Click(); });
    on("Flipline1", [this, target] { Flipline1Click(target()); });
    on("Poprostej1", [this] { Dodawan(); });
    on("Poschematach2", [this] { Poschematach1Wykres(); });
    on("Kopiuj2", [this, target] { Kopiuj2Click(target()); });
    on("Przesu2", [this, target] { Przesu2Click(target()); });
    on("Przydziel1", [this, target] { Przydziel1Click(target()); });
    on("Grupuj3", [this, target] { Grupuj3Click(target()); });
    on("przezLiczb1", [this, target] { PodzialLinii1(target()); });
    on("przezRozmiar1", [this] { przezRozmiar2Click(); });
    on("wspczynnikiem1", [this] { Dziellinie1Click(); });
    on("naczci1", [this] { NaCzesci1Click(); });
    on("Flip2", [this] { Flip1Click(); });
    on("Usu2", [this, target] { Usu2Click(target()); });
    on("Tekst2", [this] { Tekst1Click(); });
    on("Edytuj1", [this] { Edytuj1Click(); });
    on("Copy1", [this] { Copy1Click(); });
    on("Edytujwpis1", [this] { Edytujwpis1Click(); });
    on("Wlasciwoci1", [this] {
        if (Pointer) Pointer->Wlasciwoci1Click();
    });
    on("Przemieszczenia2", [this] {
        if (Pointer) Pointer->Przemieszczenia2Click();
    });
    on("Silywewnetrzne1", [this] {
        if (Pointer) Pointer->Silywewnetrzne1Click();
    });
    on("Kasuj2", [this] { nb_.Get<ResultPopupCommands>().Kasuj2Click(Mouse.ContextItem); });
    // The quick 2D window's delete buttons on the object under the menu.
    // The button is called on the quick-support group itself: a member
    // pointer of a base group called through the whole services object is
    // a call on the wrong object's type.
    auto support2D = [this](void (QuickSupportControls::*button)()) {
        QuickSupportControls& quick = nb_.Get<QuickSupportControls>();
        quick.SetSupport2DTag(Mouse.ContextItem);
        (quick.*button)();
    };
    on("Podpory2", [support2D] { support2D(&QuickSupportControls::Support2DBitBtn10Click); });
    on("Obciazenia3", [support2D] { support2D(&QuickSupportControls::Support2DBitBtn12Click); });
    on("Przegub2", [support2D] { support2D(&QuickSupportControls::Support2DBitBtn11Click); });
    on("Materia3", [this] { Materia3Click(); });
    on("Kopiujz1", [this] { Kopiujz1Click(0); });
    on("Obcienia1", [this] { Kopiujz1Click(1); });
    on("Podpory3", [this] { Kopiujz1Click(2); });
    on("Prtkratownicyklasycznejciskanyrozciganyosiowo1",
       [this] { nb_.Get<ResultPopupCommands>().Pret_stalowy(Mouse.ContextItem); });
    on("Superpozycja1", [this] { nb_.Get<SchemeCalculatorCommands>().Zestawienieschematow1Click(); });
    on("Ekstremalne2", [this] { nb_.Get<SchemeCalculatorCommands>().Ekstremalne1Click(); });
    on("Kombinacje1", [this] { nb_.Get<SchemeCalculatorCommands>().Kombinacjaobcie1Click(); });
}

QAction* TForm2::ContextAction(const QString& name) const {
    const auto it = contextActions_.find(name);
    return it == contextActions_.end() ? nullptr : it->second;
}

void TForm2::OpenPopupMenu1(const QPoint& global) {
    if (!PopupMenu1) return;
    PopupMenu1Popup();
    // Nothing to offer (the model view over results): no menu.
    for (QAction* a : PopupMenu1->actions())
        if (a->isVisible()) {
            PopupMenu1->popup(global);
            return;
        }
    PopupMenu1Close();
}

void TForm2::PopupMenu1Popup() {
    const ContextMenuPlan plan = PopupMenu1Plan(store_, Mouse.PickedItem);
    for (const ContextMenuItem& item : ContextMenuItems())
        if (!item.Parent) contextActions_.at(QString::fromLatin1(item.Name))->setVisible(false);
    for (const ContextMenuItem& item : ContextMenuItems())
        if (item.Polish && !item.KeepsCaption)
            contextActions_.at(QString::fromLatin1(item.Name))
                ->setText(ContextMenuCaption(item, store_.Language, plan.NothingPicked));
    platform::MoveCursor(QCursor::pos() + QPoint(10, 10));
    if (!plan.SetsContext) return;
    Mouse.ContextItem = plan.ContextItem;
    Mouse.PickedItem = plan.PickedItem;
    if (plan.SetsAnchor) Mouse.AnchorItem = plan.ContextItem;
    if (plan.ClearSelection) {
        bool any = false;
        for (int i = 1; i <= store_.Header.N && store_.HasObjectRecord(i); ++i) {
            ModelObject& o = store_.Obj(i);
            any = any || o.Selected;
            o.Selected = 0;
        }
        // The marks of the selection go with the picture drawn afresh.
        if (any) Repaint();
    }
    for (const char* name : plan.Visible)
        contextActions_.at(QString::fromLatin1(name))->setVisible(true);
}

void TForm2::PopupMenu1Close() {
    Mouse.HoverMarkShown = 0;
}

void TForm2::Tekst1Click() {
    // One "Dodaj tekst": the dimensions bar's.
    nb_.Get<DimensionControls>().AddFreeText();
}

void TForm2::Materia3Click() {
    const int n = Mouse.ContextItem;
    nb_.Get<QuickSupportControls>().SetSupport2DTag(n);
    if (!RemoveMaterial(store_, n)) return;
    KopiaDanych(store_, nb_);
    Repaint();
}

} // namespace kelta
