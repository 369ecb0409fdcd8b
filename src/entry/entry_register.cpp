#include "entry/entry_register.h"

#include "core/messages.h"
#include "core/model_store.h"
#include "core/neighbours.h"
#include "entry/entry_texts.h"
#include "register/register_ops.h"

namespace kelta {

namespace {

constexpr uint8_t RepeatedMaterialMessage = 44;
constexpr uint8_t RepeatedParameterMessage = 46;

// Entry n against the earlier entries of its group: the one offered, or n
// kept under a name no other entry has.
int Settle(ModelStore& store, Uses<MessagePresenter> nb, int n, uint8_t message) {
    PropertyRegister& reg = store.Register;
    const int group = reg.Entry(n).Group;
    const int equal = RepeatedMaterial(reg, SetofByte{group}, n - 1);
    if (equal != 0 && MessageOut(store, nb, message) == mrOk) {
        CancelNewEntry(reg, n);
        return equal;
    }
    reg.Entry(n).Cells[0] = IsNameofMaterial(reg, reg.Entry(n).Cells[0], n - 1);
    return n;
}

} // namespace

int AppendPendingEntry(ModelStore& store, Uses<MessagePresenter> nb, int group, int kind) {
    const NewEntry made = BeginNewEntry(store.Register, group, kind, NewEntryContext{});
    if (made.Status != NewEntryStatus::Ok) {
        ShowEntryMessage(store, nb, MessageKind::Error, RegisterFullMessage(store.Language));
        return 0;
    }
    RegisterEntry& e = store.Register.Entry(made.Number);
    e.Group = uint8_t(group);
    e.Kind = uint8_t(kind);
    e.Cells = made.Cells;
    return made.Number;
}

int SettleNewMaterial(ModelStore& store, Uses<MessagePresenter> nb, int n) {
    RegisterEntry& e = store.Register.Entry(n);
    const QString description = e.Cells[7];
    const int blank = description.indexOf(QLatin1Char(' '));
    if (!description.isEmpty()) e.Cells[0] = blank < 0 ? description : description.left(blank + 1);
    return Settle(store, nb, n, RepeatedMaterialMessage);
}

int SettleNewSection(ModelStore& store, Uses<MessagePresenter> nb, int n) {
    return Settle(store, nb, n, RepeatedParameterMessage);
}

} // namespace kelta
