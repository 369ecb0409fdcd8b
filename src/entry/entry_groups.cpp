#include "entry/entry_groups.h"

#include "core/element_types.h"
#include "core/model_store.h"
#include "core/neighbours.h"
#include "entry/entry_texts.h"

namespace kelta {

namespace {
const QString All = QStringLiteral("ALL");
} // namespace

QString NormaliseGroupText(const QString& text) {
    if (text.isEmpty() || text.front() == QLatin1Char(' ')) return All;
    return text;
}

std::optional<int> GroupForAdd(ModelStore& store, Uses<SchemeListControls, MessagePresenter> nb,
                               const QString& text) {
    // Names are kept to 20 characters, and a long name typed again finds the
    // group it made the first time.
    const QString name = NormaliseGroupText(text).left(GroupNameLength);
    if (name.toUpper() == All) return 0;
    const int count = store.Counters.GroupCount;
    for (int g = 1; g <= count && g <= MaxGroups; ++g)
        if (store.Register.GroupName(g) == name) return g;
    if (count >= MaxGroups) {
        ShowEntryError(store, nb, entry_text::GroupsFull);
        return std::nullopt;
    }
    const int g = count + 1;
    store.Counters.GroupCount = g;
    store.Register.GroupName(g) = name;
    nb.Get<SchemeListControls>().UstawComboBox3();
    return g;
}

int NamedGroup(const ModelStore& store, const QString& text) {
    if (text.size() < 2) return 0;
    for (int g = 1; g <= store.Counters.GroupCount && g <= MaxGroups; ++g)
        if (store.Register.GroupName(g) == text) return g;
    return 0;
}

QStringList GroupNames(const ModelStore& store) {
    QStringList names{All};
    for (int g = 1; g <= store.Counters.GroupCount && g <= MaxGroups; ++g)
        names << store.Register.GroupName(g);
    return names;
}

int ElementTypeByName(const QString& text) {
    for (int row = 1; row <= ElementTypeCount; ++row)
        if (text == QString::fromLatin1(ElementType(row).Name)) return row;
    return 0;
}

} // namespace kelta
