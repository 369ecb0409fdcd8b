#include "entry/group_commands.h"

#include <utility>

#include "core/element_types.h"
#include "core/model_store.h"
#include "core/neighbours.h"
#include "entry/entry_groups.h"
#include "entry/entry_texts.h"

namespace kelta {

namespace {

constexpr EntryText GroupNameMissing{"Podaj nazwę grupy, do której chcesz grupować!",
                                     "Give name of group, to which you want to group!"};
constexpr EntryText UngroupNameMissing{"Podaj nazwę grupy, z której chcesz odgrupować!",
                                       "Give name of group, from which you want to ungroup!"};

// Calls f on every object of list l of object i.
template <class F> void EachOfList(ModelStore& s, int i, int l, F f) {
    const ModelObject& o = std::as_const(s).Obj(i);
    for (int k = 1; k <= o.Len(l); ++k) {
        const int r = o.Ref(l, k);
        if (r >= 1 && r <= s.Header.N) f(s.Obj(r));
    }
}

void GroupMesh(ModelStore& s, int b) {
    for (int e = 1; e <= s.Counters.NE; ++e) {
        if (!s.HasMeshRecord(e)) continue;
        MeshRecord& el = s.Mesh(e);
        if (el.Type <= 0 || !el.Selected) continue;
        el.ElementGroups.Include(b);
        const int corners = IsElementType(el.Type) ? ElementType(el.Type).Corners : 0;
        for (int k = 0; k < corners && k < int(el.Nodes.size()); ++k) {
            const int n = el.Nodes[size_t(k)];
            if (n >= 1 && n <= s.Counters.NN && s.HasMeshRecord(n)) s.Mesh(n).NodeGroups.Include(b);
        }
        el.Selected = 0;
    }
}

void GroupModel(ModelStore& s, int b, int filter) {
    for (int i = 1; i <= s.Header.N; ++i) {
        ModelObject& o = s.Obj(i);
        if (o.Kind == 0 || !o.Selected) continue;
        if (o.Kind == KindPoint) o.Groups.Include(b);
        EachOfList(s, i, 1, [b](ModelObject& p) { p.Groups.Include(b); });
        if (filter != 0 && filter != o.Kind) continue;
        // A line's own number (or a multiline's segments), a surface's and a
        // solid's own number; their lines and faces are not grouped.
        const int own = o.Kind == KindLine ? 2 : o.Kind == KindSurface ? 3 : o.Kind == KindSolid ? 4 : 0;
        if (own) EachOfList(s, i, own, [b](ModelObject& p) { p.Groups.Include(b); });
    }
}

} // namespace

bool WykonajGrupujElementy(ModelStore& s, WykonajGrupujElementyUses nb, const QString& text, int filter) {
    if (text.size() <= 1 || text.toUpper() == QStringLiteral("ALL")) {
        ShowEntryError(s, nb, GroupNameMissing);
        return false;
    }
    const std::optional<int> group = GroupForAdd(s, nb, text);
    if (!group || *group < 1) return false;
    const int b = *group;
    if (s.Settings.MeshView) {
        GroupMesh(s, b);
        // The stored mesh records carry the groups.
        if (s.ResultsLoaded) nb.Get<ResultsFileCommands>().DopiszSchematDoBin(s, 0);
    } else {
        GroupModel(s, b, filter);
    }
    s.Settings.VisibleGroups = SetofByte{b};
    nb.Get<SchemeListControls>().UstawComboBox3();
    if (s.Settings.ModelView) {
        s.Settings.MeshStale = 1;
        nb.Get<MeshServices>().GenerujSiatke(s);
    }
    nb.Get<SolidViewServices>().UstawKolejnoscElementow(s);
    nb.Get<ModelViewControls>().Repaint();
    nb.Get<SchemeListControls>().PokazgrupeModelu();
    return true;
}

bool WykonajRozGrupujElementy(ModelStore& s, WykonajRozGrupujElementyUses nb, const QString& text) {
    int c = -1;
    if (text == QStringLiteral("ALL")) c = 0;
    for (int g = 1; c < 0 && g <= s.Counters.GroupCount && g <= MaxGroups; ++g)
        if (s.Register.GroupName(g) == text) c = g;
    if (c < 0) {
        ShowEntryError(s, nb, UngroupNameMissing);
        return false;
    }
    for (int i = 1; i <= s.Header.N; ++i) {
        ModelObject& o = s.Obj(i);
        if (o.Kind == 0 || !o.Selected) continue;
        auto leave = [c](ModelObject& p) {
            if (c > 0)
                p.Groups.Exclude(c);
            else
                p.Groups = SetofByte{0};
        };
        leave(o);
        for (int l = 1; l <= 4; ++l)
            EachOfList(s, i, l, leave);
        o.Selected = 0;
    }
    if (nb.Get<ModelViewControls>().SolidViewOn())
        nb.Get<SolidViewServices>().UstawPrzeslanianie();
    else
        nb.Get<ModelViewControls>().Repaint();
    return true;
}

} // namespace kelta
