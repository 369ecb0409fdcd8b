/*
 * Builds and edits lines (straight, arc and multiline) and gives them their element type, division
 * count, material and section. AddLine drives the command: it settles the group and the section,
 * has OKDodajLinie check the points, find or build the line and offer the crossings, then writes
 * the attributes to the lines collected in AddedLines and generates the mesh. Numbers may change
 * when the add is cleaned up, so the collected lines are renumbered before AddLine uses them. A
 * cancelled offer comes back as an outcome, and AddLine is the one that rolls the command back.
 */
#include "entry/line_entry.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "core/coincidence_grid.h"
#include "core/geometry_division.h"
#include "core/geometry_lines.h"
#include "core/geometry_vectors.h"
#include "core/model_cleaning.h"
#include "core/model_store.h"
#include "core/neighbours.h"
#include "core/numbers.h"
#include "entry/entry_groups.h"
#include "entry/entry_texts.h"
#include "entry/line_splitter.h"
#include "entry/nearby_objects.h"
#include "register/register_ops.h"

namespace kelta {

namespace {

constexpr double Pi = 3.14159265358979323846;

// The range is tested first, so 0 or a number past the last object never reaches Obj.
bool IsPoint(const ModelStore& s, int i) {
    return i >= 1 && i <= s.Header.N && std::as_const(s).Obj(i).Kind == KindPoint;
}

// Makes no check of its own: the number must have passed IsPoint or come from a line's own point
// list.
const TPoint3D& At(const ModelStore& s, int point) {
    return std::as_const(s).Obj(point).Point;
}

} // namespace

// Gives the length the automatic division count is based on. An arc is sampled at 101 points and
// its 100 chords are added up, which falls very slightly short of the true arc length. Fewer than
// two points give 0, which AutomaticDivisions turns into 1 division. The store is not const
// because the sampling can widen the extent kept in the header.
double LineRuleLength(ModelStore& s, int Num) {
    const ModelObject& o = std::as_const(s).Obj(Num);
    const int n = o.Len(1);
    if (n < 2) return 0;
    if (n == 3 && o.Len(2) == 1) {
        TPoint3R we, wy;
        Pnts3D_Create(we);
        Pnts3D_Create(wy);
        for (int k = 1; k <= 3; ++k)
            Pnts3D_Add(we, k, At(s, o.Ref(1, k)));
        Punkty_na_okregu(s, we, wy, 100);
        double L = 0;
        for (int k = 1; k <= 100; ++k)
            L += OdlRec(Pnts3D_Get(wy, k), Pnts3D_Get(wy, k + 1));
        return L;
    }
    // A straight line: its ends; a multiline: the chord from first to last.
    return OdlRec(At(s, o.Ref(1, 1)), At(s, o.Ref(1, n)));
}

namespace {

LineBuilt Refused(const ModelStore& s, Uses<MessagePresenter> nb, const EntryText& text) {
    ShowEntryError(s, nb, text);
    return {};
}

// Three points do not settle the shape: an arc has three points and one segment, a multiline over
// the same points has two. Without this test a request for one could be answered with the other.
bool FoundShapeFits(const ModelObject& o, bool arc) {
    const bool isArc = o.Len(1) == 3 && o.Len(2) == 1;
    return arc == isArc;
}

// The lowest line on exactly these points and of this shape; every such
// line holds the first point, which lies in the box gathered around them.
int FindLine(const ModelStore& s, const NearbyObjects& near, const std::vector<int32_t>& points, bool arc) {
    for (int i : near.Lines(s, s.Header.N + 1))
        if (LineHoldsPoints(std::as_const(s).Obj(i), points) && FoundShapeFits(std::as_const(s).Obj(i), arc)) return i;
    return 0;
}

// The box of the given points.
std::pair<TPoint3D, TPoint3D> BoxOf(const ModelStore& s, const std::vector<int32_t>& points) {
    // The list must not be empty, as its first point starts the box. For an arc the centre is in
    // the list too, so the box also takes in the centre.
    TPoint3D lo = At(s, points.front()), hi = lo;
    for (int p : points) {
        const TPoint3D& q = At(s, p);
        lo = {std::min(lo.X, q.X), std::min(lo.Y, q.Y), std::min(lo.Z, q.Z)};
        hi = {std::max(hi.X, q.X), std::max(hi.Y, q.Y), std::max(hi.Z, q.Z)};
    }
    return {lo, hi};
}

} // namespace

// Makes a line of one segment, which is the line itself: Ref(2, 1) holds its own number. It makes
// no checks, so the caller must have tested both points. The points and the type have to be in
// place before LineDivisionCount is called, because the count is worked out from them.
int NewStraightLine(ModelStore& s, Uses<ModelViewControls> nb, int a, int b, int type, int group,
                    const LineShape& shape) {
    const int L = s.AddObject(KindLine);
    ModelObject& o = s.Obj(L);
    o.Ref(1, 1) = a;
    o.Ref(1, 2) = b;
    o.Len(1) = 2;
    o.Ref(2, 1) = L;
    o.Len(2) = 1;
    o.Groups = SetofByte{0};
    o.Groups.Include(group);
    o.ElementType = uint8_t(type);
    o.Section = o.Material = 0;
    // A true answer means the ends are to be exchanged. The midpoint below is taken from a and b,
    // so it is the same either way.
    if (nb.Get<ModelViewControls>().OrientacjaPretaModel(s, L)) std::swap(o.Ref(1, 1), o.Ref(1, 2));
    o.Point = (At(s, a) + At(s, b)) * 0.5;
    o.Divisions = int16_t(LineDivisionCount(s, L, shape));
    return L;
}

namespace {

// Cell 2 holds the rotation as text; a text that gives no finite number counts as 0, an unturned
// section.
double Rotation(const RegisterEntry& e) {
    const auto v = num::ParseComma(e.Cells[2]);
    return v && std::isfinite(*v) ? *v : 0.0;
}

// The first entry of the kinds named name; 0 none.
int EntryNamed(const ModelStore& s, const QString& name, std::initializer_list<std::pair<int, int>> kinds) {
    // Register numbers start at 1, which leaves 0 free to mean no match. The name must match
    // exactly, case included.
    for (int n = 1; n <= s.Register.Count; ++n) {
        const RegisterEntry& e = s.Register.Entry(n);
        if (e.Cells[0] != name) continue;
        for (auto [g, k] : kinds)
            if (e.Group == g && e.Kind == k) return n;
    }
    return 0;
}

QStringList Choices(const ModelStore& s, std::initializer_list<std::pair<int, int>> kinds) {
    QStringList names;
    for (int n = 1; n <= s.Register.Count; ++n) {
        const RegisterEntry& e = s.Register.Entry(n);
        for (auto [g, k] : kinds)
            if (e.Group == g && e.Kind == k) names << e.Cells[0];
    }
    return names;
}

// The section turned by `rotation` as the register must hold it: the chosen
// entry itself, or its "@" copy (an existing one with that rotation is used
// again). copyName is set when a new copy is needed.
struct TurnedSection {
    int Entry = 0;    // the entry to attach, when no copy is needed
    QString CopyName; // the name of the copy to append
};

// Only reads the register, so AddLine can test for a free place before anything is made. With
// chosen 0 both fields stay empty and no section is attached.
TurnedSection SectionFor(const ModelStore& s, int chosen, int rotation) {
    TurnedSection t;
    if (chosen == 0) return t;
    const RegisterEntry& e = s.Register.Entry(chosen);
    if (std::fabs(Rotation(e) - rotation) <= s.Settings.MergePrecision) {
        t.Entry = chosen;
        return t;
    }
    // Only the text before the first @ is kept, so suffixes do not pile up: A@30 turned to 45
    // becomes A@45, not A@30@45.
    const QString base = e.Cells[0].section(QLatin1Char('@'), 0, 0);
    const QString name = base + QLatin1Char('@') + QString::number(rotation);
    for (int n = 1; n <= s.Register.Count; ++n) {
        const RegisterEntry& c = s.Register.Entry(n);
        if (n == chosen || c.Group != 2 || c.Kind != 2 || c.Cells[0] != name) continue;
        // The rotation in cell 2 is compared as a number, within the merge precision, and the
        // other cells as text. An entry that merely has the right name but other data is not
        // reused.
        bool same = std::fabs(Rotation(c) - rotation) <= s.Settings.MergePrecision;
        for (int cell : {1, 3, 4, 5, 6, 7, 8, 9})
            same = same && c.Cells[size_t(cell)] == e.Cells[size_t(cell)];
        if (same) {
            t.Entry = n;
            return t;
        }
    }
    t.CopyName = name;
    return t;
}

// Appends the "@" copy of entry `chosen`; deletes the chosen entry when no
// object uses it any more. Returns the copy's register number.
int AppendTurnedCopy(ModelStore& s, Uses<RegisterWindowLink> nb, int chosen, int rotation,
                     const QString& name) {
    const NewEntry made = BeginNewEntry(s.Register, 2, 2, NewEntryContext{});
    if (made.Status != NewEntryStatus::Ok) return 0; // room was checked before the add
    RegisterEntry& copy = s.Register.Entry(made.Number);
    const RegisterEntry& from = s.Register.Entry(chosen);
    copy.Group = 2;
    copy.Kind = 2;
    for (int cell = 1; cell <= 9; ++cell)
        copy.Cells[size_t(cell)] = from.Cells[size_t(cell)];
    copy.Cells[2] = QString::number(rotation);
    copy.Cells[0] = name;
    copy.Cells[0] = IsNameofMaterial(s.Register, name, made.Number - 1);
    // UsunMaterial below takes out an entry that stands before the copy, so made.Number can no
    // longer be relied on after it. The name is kept here to find the copy again.
    const QString kept = copy.Cells[0];
    // Registers holds entry numbers less one, hence chosen - 1. Deleted objects are passed over,
    // so what is left in their sets does not keep the entry in the register.
    bool used = false;
    for (int i = 1; i <= s.Header.N && !used; ++i)
        used = std::as_const(s).Obj(i).Kind != KindDeleted && std::as_const(s).Obj(i).Registers.Contains(chosen - 1);
    if (!used) {
        UsunMaterial(s, nb.Get<RegisterWindowLink>(), chosen - 1);
        return EntryNamed(s, kept, {{2, 2}});
    }
    return made.Number;
}

// Covers both kinds that MaterialChoices lists, so giving a line a material of one kind also
// clears one of the other.
bool IsMaterial(const RegisterEntry& e) {
    return e.Group == 1 && (e.Kind == 1 || e.Kind == 3);
}

bool IsSection(const RegisterEntry& e) {
    return e.Group == 2 && e.Kind == 2;
}

} // namespace

// Goes through the register and not through the object's set, because the set holds bare numbers
// and the kind is known only from the entry.
void ClearRegisterKinds(ModelStore& s, ModelObject& o, bool (*of)(const RegisterEntry&)) {
    for (int n = 1; n <= s.Register.Count; ++n)
        if (of(s.Register.Entry(n))) o.Registers.Exclude(n - 1);
}

void StripAttributes(ModelStore& s, int k) {
    ModelObject& o = s.Obj(k);
    o.ElementType = 0;
    o.Section = 0;
    o.Material = 0;
    ClearRegisterKinds(s, o, [](const RegisterEntry& e) {
        return e.Group == 1 || (e.Group == 2 && (e.Kind == 1 || e.Kind == 2)) || e.Group == 5;
    });
    // Mesh elements carry their own section and material. AddLine leaves the mesh as it is after
    // stripping a line, so the elements made from that line are cleared here. The loop stops at
    // the first element without a record.
    for (int e = 1; e <= s.Counters.NE; ++e) {
        if (!s.HasMeshRecord(e)) break;
        MeshRecord& m = s.Mesh(e);
        if (m.SourceObject == k) m.Section = m.Material = 0;
    }
}

// Rounds the number of elements that fit: a length of 2.6 with a maximum of 0.5 gives 5.2 and so
// 5, while 0.1 gives 0.2, rounded to 0 and raised to 1. A maximum that is zero, negative or NaN,
// or a length that is not finite, gives 1 with no division done. Rounding in 64 bits lets a huge
// count reach the clamp instead of wrapping.
int AutomaticDivisions(double L, double maxElementSize) {
    if (!(maxElementSize > 0) || !std::isfinite(L)) return 1;
    const int64_t n = num::Round(L / maxElementSize);
    return int(std::clamp<int64_t>(n, 1, MaxDivisions));
}

// The element type is asked first, so a single-element type gets 1 even when a manual count is
// given. The type must therefore be on the object before the call.
int LineDivisionCount(ModelStore& store, int Num, const LineShape& shape) {
    if (SingleElementType(std::as_const(store).Obj(Num).ElementType)) return 1;
    if (shape.ManualDivision) return std::clamp(shape.ManualCount, 1, MaxDivisions);
    return AutomaticDivisions(LineRuleLength(store, Num), store.Settings.MaxElementSize);
}

QStringList MaterialChoices(const ModelStore& store) {
    return Choices(store, {{1, 1}, {1, 3}});
}

QStringList SectionChoices(const ModelStore& store) {
    return Choices(store, {{2, 2}});
}

int MaterialEntry(const ModelStore& store, const QString& name) {
    return EntryNamed(store, name, {{1, 1}, {1, 3}});
}

int SectionEntry(const ModelStore& store, const QString& name) {
    return EntryNamed(store, name, {{2, 2}});
}

// Makes one line, or finds the one already there, and offers the crossings. It does not undo
// anything: when the outcome is Cancelled after an offer, the new line and the splits accepted so
// far are still in the model, and the caller has to roll them back.
LineBuilt OKDodajLinie(ModelStore& store, OKDodajLinieUses nb, const LineConstruction& rq,
                       OfferMemory& memory) {
    // Only selected records are written: a record reached for writing
    // counts as changed, and the snapshot compares every piece so reached.
    for (int i = 1; i <= store.Header.N; ++i)
        if (std::as_const(store).Obj(i).Selected) store.Obj(i).Selected = 0;
    store.Header.PickFieldIndexLine = 0;
    // The memory is shared by the offers of one command, so a Cancel given earlier stops the next
    // line before it is built.
    if (memory == mrCancel) {
        LineBuilt cancelled;
        cancelled.Outcome = LineOutcome::Cancelled;
        return cancelled;
    }

    // A side of a surface is not built as an arc even if the shape asks for one; the centre is
    // then neither checked nor used.
    const bool arc = rq.Shape.Arc && !rq.SurfaceSide;
    // Everything is checked before anything changes.
    if (store.Header.N < 2 || !IsPoint(store, rq.First) || !IsPoint(store, rq.Second) ||
        (arc && !IsPoint(store, rq.Centre)))
        return Refused(store, nb, entry_text::NoSuchPoint);
    // Filled in the order along the line: first point, inner points, second point. An arc's centre
    // is appended only after the spacing test, because it is no neighbour along the line.
    std::vector<int32_t> points{rq.First};
    if (!arc) {
        for (int p : rq.Inner) {
            if (!IsPoint(store, p)) return Refused(store, nb, entry_text::NoSuchPoint);
            points.push_back(p);
        }
    }
    points.push_back(rq.Second);
    const float t = store.Settings.MergePrecision;
    // Only neighbours are compared, so a multiline may return to a point it has already passed.
    for (size_t k = 1; k < points.size(); ++k)
        if (OdlRec(At(store, points[k - 1]), At(store, points[k])) <= t)
            return Refused(store, nb, entry_text::PointsTooClose);
    if (int(points.size()) > ObjectListSize) return Refused(store, nb, entry_text::MultilineTooLong);
    if (arc) {
        const TPoint3D S = At(store, rq.First), E = At(store, rq.Second), C = At(store, rq.Centre);
        const double R1 = OdlRec(S, C), R2 = OdlRec(E, C);
        if (!(R1 > t && R2 > t && std::fabs(R1 - R2) <= t)) return Refused(store, nb, entry_text::ArcEnds);
        // A half circle or more, a chord over the diameter and a centre on
        // the chord's line define no arc of less than half a turn.
        const double q = 0.5 * OdlRec(S, E) / R1;
        float x, y, z, off;
        const float fromChord = Rzut_Punktu_na_Prosta(store.Settings, S, E, C, x, y, z, off);
        if (!(q < 1) || !(2 * std::asin(q) < Pi) || fromChord <= t)
            return Refused(store, nb, entry_text::ArcCollinear);
        points.push_back(rq.Centre);
    }

    // Done before the search for an existing line, so the points join the group even when no new
    // line is made.
    for (int p : points)
        store.Obj(p).Groups.Include(rq.Group);

    // The add reaches only the objects near its points: they are gathered
    // once, and the searches and the cleaning below look at them alone.
    const auto [lo, hi] = BoxOf(store, points);
    NearbyObjects near(store, lo, hi);
    LineBuilt built;
    // A line already on these points is returned at once, with no crossings offered. It is still
    // put in Added, so AddLine gives it the requested attributes.
    if (const int found = FindLine(store, near, points, arc)) {
        ModelObject& o = store.Obj(found);
        o.Groups.Include(rq.Group);
        if (SingleElementType(o.ElementType)) o.Divisions = 1;
        built.Outcome = LineOutcome::Found;
        built.Line = found;
        built.Added.Add(found);
        return built;
    }

    const int L = store.AddObject(KindLine);
    built.Added.Add(L);
    {
        ModelObject& o = store.Obj(L);
        for (size_t k = 0; k < points.size(); ++k)
            o.Ref(1, int(k) + 1) = points[k];
        o.Len(1) = uint8_t(points.size());
        o.Groups = SetofByte{0};
        o.Groups.Include(rq.Group);
        o.Section = o.Material = 0;
        // A first value only: both branches below set the count again once the type and the
        // segments are known.
        o.Divisions = int16_t(std::clamp(rq.Shape.ManualCount, 1, MaxDivisions));
    }
    const bool multiline = !arc && points.size() > 2;
    if (multiline) {
        const int segments = int(points.size()) - 1;
        store.Obj(L).Len(2) = uint8_t(segments);
        // The type goes to the segments here and the multiline itself stays at 0; AddLine writes
        // the type to it later with the other added lines.
        store.Obj(L).ElementType = 0;
        store.Obj(L).Divisions = int16_t(LineDivisionCount(store, L, rq.Shape));
        for (int i = 1; i <= segments; ++i) {
            const int32_t pair[2] = {points[size_t(i - 1)], points[size_t(i)]};
            // A segment that already exists as a line is shared, not doubled. It joins the group
            // but is not put in Added here, so its type, material and section are not overwritten
            // on account of this loop.
            int seg = near.LineWithPoints(store, pair);
            if (seg != 0) {
                store.Obj(seg).Groups.Include(rq.Group);
            } else {
                seg = NewStraightLine(store, nb, pair[0], pair[1], rq.ElementType, rq.Group, rq.Shape);
                built.Added.Add(seg);
            }
            store.Obj(L).Ref(2, i) = seg;
        }
    } else {
        ModelObject& o = store.Obj(L);
        o.Ref(2, 1) = L;
        o.Len(2) = 1;
        o.ElementType = uint8_t(rq.ElementType);
        // Only a straight line may have its ends exchanged; an arc keeps the order start, end,
        // centre.
        if (!arc && nb.Get<ModelViewControls>().OrientacjaPretaModel(store, L))
            std::swap(o.Ref(1, 1), o.Ref(1, 2));
        o.Divisions = int16_t(LineDivisionCount(store, L, rq.Shape));
        if (arc) {
            TPoint3R we, wy;
            Pnts3D_Create(we);
            Pnts3D_Create(wy);
            for (int k = 1; k <= 3; ++k)
                Pnts3D_Add(we, k, At(store, o.Ref(1, k)));
            Punkty_na_okregu(store, we, wy, o.Divisions); // its points widen the extent
        }
    }
    store.Obj(L).Point = SrodekMultiLinii(store, L);
    built.Outcome = LineOutcome::Made;
    built.Line = L;

    // The scan starts at L, and segments made above come after it, so they are searched as well.
    // Added and near are both kept up to date by the splits, and the cleaning below relies on
    // that.
    built.Divided = Czy_linia_przecina_linie_lub_punkt(store, nb, L, rq.Group, rq.SurfaceSide, memory,
                                                       &built.Added, &near);
    if (memory == mrCancel) {
        built.Outcome = LineOutcome::Cancelled;
        return built;
    }
    if (built.Divided) {
        // Cleaning renumbers: the line and the lines made are followed.
        std::vector<int32_t>& map = built.Renumbered;
        CleaningAfterAdd(store, nb, near.Start(), near.Touched(), &map);
        built.Added.Renumber(map);
        // The map leads from old to new numbers; a number beyond its end is kept as it is.
        built.Line = L < int(map.size()) ? map[size_t(L)] : L;
    }
    return built;
}

// There are three ways through: an edited line with type 0 is stripped of its attributes and the
// function returns, an edited line with a type gets a new division count, and without an edited
// line a new one is built. The last two meet again at the attributes, which are written to
// whatever lines are in added.
LineResult AddLine(ModelStore& store, AddLineUses nb, const LineRequest& rq) {
    LineResult r;
    EntryCommand command(store, nb);
    const int type = ElementTypeByName(rq.ElementType);
    const auto group = GroupForAdd(store, nb, rq.Group);
    if (!group) return r;
    r.Group = *group;

    const int chosenSection = rq.SectionIndex > 0 ? SectionEntry(store, rq.Section) : 0;
    const TurnedSection turned = SectionFor(store, chosenSection, rq.Rotation);
    // The copy's place is checked before anything is made.
    if (type > 0 && !turned.CopyName.isEmpty() && store.Register.Count >= RegisterSize) {
        ShowEntryMessage(store, nb, MessageKind::Error, RegisterFullMessage(store.Language));
        return r;
    }

    const int k = rq.EditedLine;
    if (k > 0 && (k > store.Header.N || std::as_const(store).Obj(k).Kind != KindLine)) return r;
    if (k > 0 && type == 0) {
        StripAttributes(store, k);
        r.Outcome = LineOutcome::Found;
        r.Line = k;
        r.CloseWindow = true;
        command.Finish();
        nb.Get<PointerState>().Mouse.PickedItem = 0;
        if (nb.Get<ModelViewControls>().SolidViewOn()) nb.Get<ModelViewControls>().Repaint();
        return r;
    }
    for (int i = 1; i <= store.Header.N; ++i)
        if (std::as_const(store).Obj(i).Selected) store.Obj(i).Selected = 0;

    AddedLines added;
    if (k > 0) {
        ModelObject& o = store.Obj(k);
        // A type below 0 leaves the line's own type in place, and the attribute block further down
        // is then passed over too. The type is written before the count because the count depends
        // on it.
        if (type > 0) o.ElementType = uint8_t(type);
        o.Divisions = int16_t(LineDivisionCount(store, k, rq.Shape));
        added.Add(k);
        r.Outcome = LineOutcome::Found;
        r.Line = k;
        r.CloseWindow = true;
    } else {
        // Starts afresh with each add, so an answer given during an earlier command does not carry
        // over.
        OfferMemory memory = 0;
        LineConstruction c;
        c.First = rq.First;
        c.Second = rq.Second;
        c.Centre = rq.Centre;
        c.Inner = rq.Inner;
        c.ElementType = type;
        c.Group = r.Group;
        c.Shape = rq.Shape;
        LineBuilt built = OKDodajLinie(store, nb, c, memory);
        r.Outcome = built.Outcome;
        r.Line = built.Line;
        if (built.Outcome == LineOutcome::Cancelled) {
            // The number in r.Line belonged to an object that the rollback takes back, so it is
            // reset to 0 for the caller.
            command.RollBack();
            nb.Get<ModelViewControls>().Repaint();
            r.Line = 0;
            return r;
        }
        added = std::move(built.Added);
    }

    const bool made = r.Outcome == LineOutcome::Made || r.Outcome == LineOutcome::Found;
    if (made && type > 0) {
        const int material = rq.MaterialIndex > 0 ? MaterialEntry(store, rq.Material) : 0;
        int section = turned.Entry;
        // The copy is appended only now, when the add has gone through, so a refused or cancelled
        // add puts no new entry in the register.
        if (!turned.CopyName.isEmpty()) {
            section = AppendTurnedCopy(store, nb, chosenSection, rq.Rotation, turned.CopyName);
            r.NewSection = section ? store.Register.Entry(section).Cells[0] : QString();
        }
        for (int l : added.Lines()) {
            ModelObject& o = store.Obj(l);
            o.ElementType = uint8_t(type);
            o.Selected = 1;
            if (o.Kind != KindLine) continue;
            // The multiline object had its count worked out while its type was 0, so a
            // single-element type has to bring it down to 1 here.
            if (SingleElementType(type)) o.Divisions = 1;
            // An index of 0 or less means no choice was made and leaves the line's material alone.
            // With a choice made the old entries are cleared first, so the line ends with at most
            // one. Registers takes the entry number less one, Material the number itself; the
            // section below works the same way.
            if (rq.MaterialIndex > 0) {
                ClearRegisterKinds(store, o, IsMaterial);
                if (material) o.Registers.Include(material - 1);
                o.Material = uint8_t(material);
            }
            if (rq.SectionIndex > 0) {
                ClearRegisterKinds(store, o, IsSection);
                if (section) o.Registers.Include(section - 1);
                o.Section = uint8_t(section);
            }
        }
    }
    command.Finish();
    // The splits were made without remeshing, so this one pass brings the mesh up to date for the
    // line and all its parts. A refused add comes through here as well; only the returns above
    // skip it.
    store.Settings.MeshStale = 1;
    nb.Get<MeshServices>().GenerujSiatke(store);
    nb.Get<SolidViewServices>().UstawKolejnoscElementow(store);
    nb.Get<ModelViewControls>().Repaint();
    return r;
}

} // namespace kelta
