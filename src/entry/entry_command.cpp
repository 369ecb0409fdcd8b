#include "entry/entry_command.h"

#include <algorithm>
#include <utility>

#include "core/messages.h"
#include "core/model_store.h"
#include "core/neighbours.h"
#include "core/undo_history.h"
#include "entry/entry_texts.h"
#include "platform/memory_status.h"

namespace kelta {

EntryCommand::EntryCommand(ModelStore& store, Services nb) : store_(store), nb_(nb) {
    startCount_ = store.Header.N;
    selection_.reserve(size_t(startCount_));
    for (int i = 1; i <= startCount_; ++i)
        selection_.push_back(std::as_const(store).Obj(i).Selected);
    if (store.Undo.Position() < 1 || !store.Undo.Slot(store.Undo.Position()).Used)
        store.Undo.Take(store, platform::MemoryLoadPercent());
    store.UndoEnabled = false;
}

EntryCommand::~EntryCommand() {
    if (!ended_) store_.UndoEnabled = true;
}

void EntryCommand::Finish() {
    ended_ = true;
    store_.UndoEnabled = true;
    KopiaDanych(store_, nb_);
}

void EntryCommand::RollBack() {
    ended_ = true;
    store_.UndoEnabled = true;
    store_.Undo.RestoreCurrent(store_);
    const int n = std::min<int>(store_.Header.N, int(selection_.size()));
    for (int i = 1; i <= n; ++i)
        if (std::as_const(store_).Obj(i).Selected != selection_[size_t(i - 1)])
            store_.Obj(i).Selected = selection_[size_t(i - 1)];
    store_.Settings.MeshStale = 1;
    nb_.Get<MeshServices>().GenerujSiatke(store_);
    nb_.Get<SolidViewServices>().UstawKolejnoscElementow(store_);
    nb_.Get<SchemeListControls>().UstawComboBox3();
}

OfferAnswer AskOffer(const ModelStore& store, Uses<MessagePresenter> nb, const QString& text,
                     OfferMemory& memory) {
    if (memory != mrYesToAll && memory != mrNoToAll)
        memory = ShowEntryMessage(store, nb, MessageKind::Confirmation, text,
                                  mbYes | mbNo | mbCancel | mbNoToAll | mbYesToAll);
    switch (memory) {
    case mrYes:
    case mrYesToAll:
        return OfferAnswer::Accept;
    case mrCancel:
        return OfferAnswer::Cancel;
    default:
        return OfferAnswer::Refuse;
    }
}

} // namespace kelta
