#include "register/register_close.h"

#include <algorithm>

#include "core/messages.h"
#include "core/model_file.h"
#include "core/model_store.h"
#include "core/neighbours.h"
#include "register/register_kinds.h"
#include "register/register_ops.h"

namespace kelta {

namespace {

constexpr uint8_t LoadGroup = 3, SchemeNameKind = 9;
constexpr int UnusedEntriesMessage = 43;

// Whether a scheme-name entry names scheme i already.
bool SchemeHasName(const PropertyRegister& reg, int i) {
    for (int n = 1; n <= std::min(reg.Count, RegisterSize); ++n) {
        const RegisterEntry& e = reg.Entry(n);
        if (e.Group == LoadGroup && e.Kind == SchemeNameKind && SchemeNumber(e) == i) return true;
    }
    return false;
}

// "Schem" and the number, or, when an entry holds that name already, the
// first of "Schem<i>_2", "Schem<i>_3", ... that none holds.
QString FreeSchemeName(const PropertyRegister& reg, int i) {
    const QString base = QStringLiteral("Schem") + QString::number(i);
    auto taken = [&reg](const QString& name) {
        for (int n = 1; n <= std::min(reg.Count, RegisterSize); ++n)
            if (reg.Entry(n).Cells[0] == name) return true;
        return false;
    };
    QString name = base;
    for (int k = 2; taken(name); ++k)
        name = base + QLatin1Char('_') + QString::number(k);
    return name;
}

void ReopenToolWindow(Uses<ToolWindowControls, ObjectWindowFields> nb, int opening) {
    if (opening == OpenedFromLineMaterials || opening == OpenedFromLineSections) {
        const int material = nb.Get<ObjectWindowFields>().LineWindowMaterial(),
                  section = nb.Get<ObjectWindowFields>().LineWindowSection();
        nb.Get<ToolWindowControls>().Form8Panel3Click();
        nb.Get<ObjectWindowFields>().SetLineWindowLists(material, section);
    } else if (opening == OpenedFromSurfaceMaterials) {
        const int material = nb.Get<ObjectWindowFields>().SurfaceWindowMaterial();
        nb.Get<ToolWindowControls>().Form9Panel3Click();
        nb.Get<ObjectWindowFields>().SetSurfaceWindowMaterial(material);
    }
}

} // namespace

int CreateNamedSchemes(ModelStore& store, Uses<SchemeListControls, MessagePresenter> nb) {
    PropertyRegister& reg = store.Register;
    const int existing = reg.Count;
    const QString category = SchemeCategoryNames(store.Language).value(0);
    int created = 0;
    bool full = false;
    for (int n = 1; n <= existing && !full; ++n) {
        // Kind 3.7 and any cell that is no scheme number name no scheme.
        const auto s = SchemeNumber(reg.Entry(n));
        if (!s || *s <= store.Header.SchemeCount) continue;
        int h = store.Header.SchemeCount;
        for (int i = h + 1; i <= *s; ++i) {
            // A scheme named already (an entry kept from before an import, or
            // made by hand) gets no second name.
            if (SchemeHasName(reg, i)) {
                h = i;
                continue;
            }
            if (reg.Count >= RegisterSize) {
                full = true;
                break;
            }
            const QString name = FreeSchemeName(reg, i);
            RegisterEntry& e = reg.Entry(++reg.Count);
            e.ClearEntry();
            e.Group = LoadGroup;
            e.Kind = SchemeNameKind;
            e.Cells[0] = name;
            e.Cells[1] = QString::number(i);
            e.Cells[2] = category;
            store.Settings.SchemeNameTable[size_t(i)] = e.Cells[0];
            store.Settings.SchemeCategory[size_t(i)] = 0;
            h = i;
            ++created;
        }
        if (h == store.Header.SchemeCount) continue;
        store.Header.SchemeCount = h;
        store.Counters.NLS = h;
        nb.Get<SchemeListControls>().OdtworzComboBox12();
        nb.Get<SchemeListControls>().SetSchemeSpinRange(0, h);
        nb.Get<SchemeListControls>().SetSchemeSpinValue(h);
        nb.Get<SchemeListControls>().SetSchemeCountLabel(QString::number(h));
        nb.Get<SchemeListControls>().ShowSchemeCategory();
    }
    if (full) {
        const auto k = MessageKind::Error;
        nb.Get<MessagePresenter>().ShowMessage(k, MessageTitle(k, store.Language),
                                               RegisterFullMessage(store.Language), mbOK, store.Language);
    }
    return created;
}

void ZamknijMaterial(ModelStore& store, RegisterCloseUses nb, int opening,
                     const std::function<void()>& closeWindow) {
    if (store.ResultsLoaded) {
        if (closeWindow) closeWindow();
        return;
    }
    ReopenToolWindow(nb, opening);
    CreateNamedSchemes(store, nb);

    nb.Get<SchemeListControls>().ShowSchemesAfterRegister();

    // Entries made to be attached next are no leftovers: the report of
    // unused entries waits until the model has been through a mesh run.
    const bool unused = NotUsedMaterials(store, nb, SetofByte{1, 2, 3, 4, 5}, false);
    if (unused && store.FullMeshRunMade && !store.Settings.MeshView && !store.ResultsLoaded)
        MessageOut(store, nb, UnusedEntriesMessage);

    store.Settings.MeshStale = 1;
    nb.Get<MeshServices>().GenerujSiatke(store);
    nb.Get<SolidViewServices>().UstawPrzeslanianie();
    if (closeWindow) closeWindow();
    nb.Get<ModelViewControls>().Repaint();
}

} // namespace kelta
