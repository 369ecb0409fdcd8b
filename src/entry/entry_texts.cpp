#include "entry/entry_texts.h"

#include "core/model_store.h"
#include "core/neighbours.h"

namespace kelta {

QString Tr(int language, const EntryText& text) {
    return QString::fromUtf8(language == 1 ? text.English : text.Polish);
}

QString Tr(const ModelStore& store, const EntryText& text) {
    return Tr(store.Language, text);
}

int32_t ShowEntryMessage(const ModelStore& store, Uses<MessagePresenter> nb, MessageKind kind,
                         const QString& text, MessageButtons buttons) {
    return nb.Get<MessagePresenter>().ShowMessage(kind, MessageTitle(kind, store.Language), text, buttons,
                                                  store.Language);
}

} // namespace kelta
