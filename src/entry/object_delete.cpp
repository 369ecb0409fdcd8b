#include "entry/object_delete.h"

#include <algorithm>
#include <array>
#include <deque>
#include <utility>

#include "core/geometry_division.h"
#include "core/geometry_vectors.h"
#include "core/model_cleaning.h"
#include "core/model_store.h"
#include "core/neighbours.h"
#include "core/numbers.h"
#include "entry/entry_texts.h"

namespace kelta {

namespace {

// The lists of an object that hold its parts: its points, its lines (a
// multiline's segments, a surface's or solid's sides) and a solid's faces.
template <class F> void EachPart(const ModelStore& s, int i, F f) {
    const ModelObject& o = std::as_const(s).Obj(i);
    const int lists = o.Kind == KindSolid ? 3 : o.Kind == KindSurface || o.Kind == KindLine ? 2 : 1;
    for (int l = 1; l <= lists; ++l)
        for (int k = 1; k <= o.Len(l); ++k) {
            const int r = o.Ref(l, k);
            if (r >= 1 && r <= s.Header.N && r != i) f(r);
        }
}

int NamedGroupExactly(const ModelStore& s, const QString& text) {
    for (int g = 1; g <= s.Counters.GroupCount && g <= 255; ++g)
        if (s.Register.GroupName(g) == text) return g;
    return 0;
}

void Erase(ModelObject& o) {
    o.Kind = KindDeleted;
    o.Selected = 0;
    o.Groups = SetofByte{};
    o.Registers = SetofByte{};
    o.ElementType = 0;
    o.ListLength = {};
    o.SpareWord = 0;
}

// The fields Erase clears: with them an erased object is put back exactly as
// it was (its lists and the rest stay in the record).
struct ErasedFields {
    uint8_t Kind = 0, Selected = 0, ElementType = 0;
    std::array<uint8_t, 4> ListLength{};
    SetofByte Groups, Registers;
    int32_t SpareWord = 0;

    explicit ErasedFields(const ModelObject& o)
        : Kind(o.Kind), Selected(o.Selected), ElementType(o.ElementType), ListLength(o.ListLength),
          Groups(o.Groups), Registers(o.Registers), SpareWord(o.SpareWord) {}
    void PutBack(ModelObject& o) const {
        o.Kind = Kind;
        o.Selected = Selected;
        o.ElementType = ElementType;
        o.ListLength = ListLength;
        o.Groups = Groups;
        o.Registers = Registers;
        o.SpareWord = SpareWord;
    }
};

} // namespace

std::vector<bool> NamedObjects(const ModelStore& s) {
    const int N = s.Header.N;
    std::vector<bool> named(size_t(N) + 1, false);
    for (int n = 1; n <= std::min(s.Register.Count, RegisterSize); ++n) {
        const RegisterEntry& e = s.Register.Entry(n);
        for (const ObjectCells& row : ObjectNumberCells()) {
            if (row.Group != e.Group || row.Kind != e.Kind) continue;
            auto mark = [&](int cell) {
                const QString& text = e.Cells[size_t(cell)];
                const auto v = num::ParseInt(text);
                if (v && *v >= 1 && *v <= N) {
                    named[size_t(*v)] = true;
                } else if (row.Group == 2 && row.Kind == 3 && cell == 1) {
                    // A hinge given to a group names every member.
                    if (const int g = NamedGroupExactly(s, text.trimmed()); g > 0)
                        for (int i = 1; i <= N; ++i)
                            if (s.Obj(i).Groups.Contains(g)) named[size_t(i)] = true;
                }
            };
            for (int c : row.MustBeInteger)
                mark(c);
            for (int c : row.MayBeText)
                mark(c);
        }
    }
    return named;
}

void UsunGrupe(ModelStore& s, Uses<MessagePresenter> nb, int filter, const QString& groupText) {
    const int N = s.Header.N;
    const std::vector<bool> named = NamedObjects(s);
    const int g = NamedGroupExactly(s, groupText);
    int32_t A = mrYes;
    bool cancelled = false;
    // Whether object i goes; asked for named objects while no "to all" holds.
    auto decide = [&](int i) {
        if (cancelled) return false;
        if (!named[size_t(i)]) return true;
        if (A != mrYesToAll && A != mrNoToAll) {
            const QString q = Tr(s, "Obiekt nr ", "Object no. ") + QString::number(i) +
                              Tr(s, " występuje w parametrach. Czy skasować?", " is in parameters. Delete it?");
            A = ShowEntryMessage(s, nb, MessageKind::Confirmation, q,
                                 mbYes | mbNo | mbCancel | mbNoToAll | mbYesToAll);
            if (A != mrYes && A != mrNo && A != mrYesToAll && A != mrNoToAll) {
                cancelled = true;
                return false;
            }
        }
        return A == mrYes || A == mrYesToAll;
    };

    std::vector<char> gone(size_t(N) + 1, 0), kept(size_t(N) + 1, 0);
    for (int i = 1; i <= N; ++i) {
        const ModelObject& o = std::as_const(s).Obj(i);
        const bool takesPart = o.Kind > 0 && o.Selected && (g == 0 || o.Groups.Contains(g)) &&
                               (filter == 0 || filter == o.Kind);
        if (!takesPart && o.Len(1) <= 25) continue;
        (decide(i) ? gone : kept)[size_t(i)] = 1;
    }
    // What Erase clears of the objects erased here is kept aside (only
    // that: a copy of the whole model, or of every erased record, would cost
    // as much as the command), so that a kept object can take its parts back.
    std::vector<int> savedAt(size_t(N) + 1, -1);
    std::vector<ErasedFields> saved;
    saved.reserve(size_t(std::count(gone.begin(), gone.end(), 1)));
    auto eraseSaved = [&](int i) {
        savedAt[size_t(i)] = int(saved.size());
        saved.emplace_back(std::as_const(s).Obj(i));
        Erase(s.Obj(i));
        gone[size_t(i)] = 1;
    };
    for (int i = 1; i <= N; ++i)
        if (gone[size_t(i)]) eraseSaved(i);
    // An object that stays keeps everything it is built on: the parts this
    // run deleted come back, and parts not decided yet stay without a
    // question (each object is walked once in the run).
    std::vector<char> held(size_t(N) + 1, 0);
    auto restoreParts = [&](int from) {
        held[size_t(from)] = 1;
        std::deque<int> todo{from};
        while (!todo.empty()) {
            const int i = todo.front();
            todo.pop_front();
            EachPart(s, i, [&](int r) {
                if (held[size_t(r)]) return;
                held[size_t(r)] = 1;
                if (gone[size_t(r)]) {
                    saved[size_t(savedAt[size_t(r)])].PutBack(s.Obj(r));
                    gone[size_t(r)] = 0;
                }
                todo.push_back(r);
            });
        }
    };
    for (int i = 1; i <= N; ++i)
        if (kept[size_t(i)]) restoreParts(i);

    // What uses a deleted object, and what uses that: one walk over the
    // reverse references.
    // The users of each object in one flat table: counted, then filled.
    std::vector<int> first(size_t(N) + 2, 0);
    for (int i = 1; i <= N; ++i)
        if (s.Obj(i).Kind > 0) EachPart(s, i, [&](int r) { ++first[size_t(r) + 1]; });
    for (int i = 1; i <= N; ++i)
        first[size_t(i) + 1] += first[size_t(i)];
    std::vector<int> users(size_t(first[size_t(N) + 1]));
    {
        std::vector<int> fill(first.begin(), first.end() - 1);
        for (int i = 1; i <= N; ++i)
            if (s.Obj(i).Kind > 0) EachPart(s, i, [&](int r) { users[size_t(fill[size_t(r)]++)] = i; });
    }
    std::vector<char> dependant(size_t(N) + 1, 0);
    std::deque<int> queue;
    for (int i = 1; i <= N; ++i)
        if (gone[size_t(i)]) queue.push_back(i);
    while (!queue.empty()) {
        const int r = queue.front();
        queue.pop_front();
        for (int k = first[size_t(r)]; k < first[size_t(r) + 1]; ++k)
            if (const int u = users[size_t(k)]; !dependant[size_t(u)] && std::as_const(s).Obj(u).Kind > 0) {
                dependant[size_t(u)] = 1;
                queue.push_back(u);
            }
    }
    for (int i = 1; i <= N; ++i) {
        if (!dependant[size_t(i)] || held[size_t(i)]) continue;
        if (decide(i)) {
            eraseSaved(i);
        } else {
            restoreParts(i);
        }
    }
}

void WykonajUsunElementy(ModelStore& s, Uses<ModelViewControls> nb) {
    MeshCounters& c = s.Counters;
    const int NE = c.NE, NN = c.NN;
    std::vector<char> marked(size_t(NE) + 1, 0);
    for (int e = 1; e <= NE; ++e) {
        if (!s.HasMeshRecord(e)) continue;
        MeshRecord& el = s.Mesh(e);
        marked[size_t(e)] = el.Type > 0 && el.Selected;
        el.Selected = 0;
    }
    int k = 0;
    for (int e = 1; e <= NE; ++e) {
        if (marked[size_t(e)] || !s.HasMeshRecord(e)) continue;
        if (++k != e) s.Mesh(k).TakeElementPart(s.Mesh(e));
    }
    // The records left behind are emptied.
    for (int e = k + 1; e <= NE; ++e)
        if (s.HasMeshRecord(e)) {
            s.Mesh(e).ClearElementPart();
            s.Mesh(e).Order = s.Mesh(e).SpareByte = s.Mesh(e).Mark = 0;
        }
    c.NE = k;
    s.Settings.ShownElementCount = std::min(s.Settings.ShownElementCount, k);

    // The node groups from the elements left.
    auto eachNode = [&](int e, auto f) {
        for (int32_t& n : s.Mesh(e).Nodes)
            if (n >= 1 && n <= NN && s.HasMeshRecord(n)) f(n);
    };
    for (int n = 1; n <= NN; ++n)
        if (s.HasMeshRecord(n)) s.Mesh(n).NodeGroups.Clear();
    for (int e = 1; e <= c.NE; ++e)
        eachNode(e, [&](int32_t& n) { s.Mesh(n).NodeGroups.Unite(s.Mesh(e).ElementGroups); });
    std::vector<int32_t> to(size_t(NN) + 1, 0);
    int m = 0;
    for (int n = 1; n <= NN; ++n) {
        if (!s.HasMeshRecord(n) || s.Mesh(n).NodeGroups.Empty()) continue;
        to[size_t(n)] = ++m;
        if (m != n) s.Mesh(m).SwapNodePart(s.Mesh(n));
    }
    if (m < NN) {
        for (int n = m + 1; n <= NN; ++n)
            if (s.HasMeshRecord(n)) {
                s.Mesh(n).ClearNodePart();
                s.Mesh(n).SchemeLoads = SchemeLoadStore{};
            }
        c.NN = m;
        for (int e = 1; e <= c.NE; ++e)
            for (int32_t& n : s.Mesh(e).Nodes)
                if (n >= 1 && n <= NN) n = to[size_t(n)];
    }
    nb.Get<ModelViewControls>().Repaint();
}

void ExtentAfterDelete(ModelStore& s) {
    ModelHeader& h = s.Header;
    ResetExtent(h);
    bool any = false;
    // One point list for all lines: each line's points are read up to its
    // own count.
    TPoint3R pts;
    constexpr int Ahead = 8;
    for (int i = 1; i <= h.N; ++i) {
        PrefetchLinePoints(s, i + Ahead);
        const ModelObject& o = std::as_const(s).Obj(i);
        if (o.Kind == KindPoint) {
            IfMinMaxData(s, o.Point);
            any = true;
        } else if (o.Kind == KindLine) {
            int n = 0;
            Punkty_Wielolinia_podzial(s, i, n, pts, false);
            for (int k = 2; k < n; ++k)
                IfMinMaxData(s, Pnts3D_Get(pts, k));
        }
    }
    if (!any) {
        // Nothing left to measure: the extent of a new model, which the fit
        // and the coincidence grid can divide by.
        const ModelHeader fresh;
        h.ExtentMin = fresh.ExtentMin;
        h.ExtentMax = fresh.ExtentMax;
    }
}

} // namespace kelta
