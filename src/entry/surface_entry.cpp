/*
 * Enters surfaces with three or four corners, given as points or as side lines, and supplies the
 * line helpers that solid entry uses too. AddSurface settles group and type, then either takes the
 * edited surface or lets Construct make the sides, derive the corners and find or add the surface;
 * material and thickness entries are attached afterwards. Making a side can renumber objects, so
 * Construct passes the numbers it holds through Follow after each one. A cancel, or a failure once
 * sides were begun, is reported back in Built, and AddSurface then rolls the whole command back.
 */
#include "entry/surface_entry.h"

#include <algorithm>
#include <utility>

#include "core/coincidence_grid.h"
#include "core/geometry_division.h"
#include "core/geometry_vectors.h"
#include "core/messages.h"
#include "core/model_store.h"
#include "core/neighbours.h"
#include "entry/entry_groups.h"
#include "entry/entry_register.h"
#include "entry/entry_texts.h"
#include "entry/flip.h"
#include "entry/line_splitter.h"
#include "register/register_ops.h"

namespace kelta {

namespace {

constexpr uint8_t InputWrongMessage = 9;

// A 0 or a number past Header.N gives false before any object is looked up, so fields can be
// passed in unchecked.
bool IsKind(const ModelStore& s, int i, uint8_t kind) {
    return i >= 1 && i <= s.Header.N && std::as_const(s).Obj(i).Kind == kind;
}

// The lines a side is made of: itself, or a multiline's segments.
std::vector<int> SideLines(const ModelStore& s, int side) {
    std::vector<int> lines{side};
    const ModelObject& o = std::as_const(s).Obj(side);
    if (o.Kind == KindLine && o.Len(2) >= 2)
        for (int k = 1; k <= o.Len(2); ++k)
            lines.push_back(o.Ref(2, k));
    return lines;
}

// The same test decides which names are offered and which entries AddSurface clears from the
// surface, so the two stay in step.
bool SurfaceMaterial(const RegisterEntry& e) {
    return e.Group == 1 && (e.Kind == 1 || e.Kind == 2);
}

// This must match the group and kind that ThicknessEntry asks for, or an old thickness would stay
// attached beside the new one.
bool Thickness(const RegisterEntry& e) {
    return e.Group == 2 && e.Kind == 1;
}

// Entries count from 1, so 0 means no such name. Where a name occurs twice, the first entry wins.
int SurfaceMaterialEntry(const ModelStore& s, const QString& name) {
    for (int n = 1; n <= s.Register.Count; ++n)
        if (SurfaceMaterial(s.Register.Entry(n)) && s.Register.Entry(n).Cells[0] == name) return n;
    return 0;
}

// An empty map means nothing was renumbered, and a number outside the map stays as it is. With the
// map {0, 1, 3, 2}, object 2 becomes 3.
int Follow(const std::vector<int32_t>& map, int o) {
    return map.empty() || o < 0 || o >= int(map.size()) ? o : map[size_t(o)];
}

// The chain of points through the lines, each line in its own direction or
// reversed; empty when they do not join end to end.
std::vector<int> Chain(const ModelStore& s, const std::vector<int>& lines) {
    std::vector<int> chain = LineEnds(s, lines[0]);
    if (chain.empty() || lines.size() < 2) return chain;
    const std::vector<int> second = LineEnds(s, lines[1]);
    auto touches = [](const std::vector<int>& pts, int p) { return !pts.empty() && (pts.front() == p || pts.back() == p); };
    if (!touches(second, chain.back())) {
        if (!touches(second, chain.front())) return {};
        std::reverse(chain.begin(), chain.end());
    }
    for (size_t m = 1; m < lines.size(); ++m) {
        std::vector<int> pts = LineEnds(s, lines[m]);
        if (pts.empty()) return {};
        // A line drawn against the chain is turned so that it starts at the chain's tail. Its
        // first point is then skipped on insertion, so that the joint is listed once.
        if (pts.back() == chain.back()) std::reverse(pts.begin(), pts.end());
        if (pts.front() != chain.back()) return {};
        chain.insert(chain.end(), pts.begin() + 1, pts.end());
    }
    return chain;
}

// The list 4, 7, 9 matches 4, 7, 9 and 9, 7, 4 but not 7, 4, 9. Both directions are followed in
// one pass, and differing lengths end the comparison at once.
bool SameOrReversed(const ModelObject& o, int l, const std::vector<int>& items) {
    if (o.Len(l) != items.size()) return false;
    const int n = int(items.size());
    bool same = true, reversed = true;
    for (int k = 0; k < n; ++k) {
        same = same && o.Ref(l, k + 1) == items[size_t(k)];
        reversed = reversed && o.Ref(l, k + 1) == items[size_t(n - 1 - k)];
    }
    return same || reversed;
}

// Carries the result of Construct to AddSurface. A Cancelled outcome leads to a rollback by
// itself, while a Refused one does so only with Failed set.
struct Built {
    SurfaceOutcome Outcome = SurfaceOutcome::Refused;
    int Surface = 0;
    bool Failed = false; // a side or corner failed after something changed
};

// Pass failed as false only while nothing has been changed. AddSurface then goes on to its closing
// steps with Surface 0, which skips the attributes.
Built Refuse(ModelStore& s, Uses<MessagePresenter> nb, bool failed) {
    MessageOut(s, nb, InputWrongMessage);
    Built b;
    b.Failed = failed;
    return b;
}

// OKDodajPowierzchnie: the sides, the corners and the surface.
Built Construct(ModelStore& s,
                Uses<ModelViewControls, StatusControls, RegisterWindowLink, MonitorLog, SolidViewServices,
                     MeshServices, MessagePresenter>
                    nb,
                const SurfaceRequest& rq, int type, int g, OfferMemory& memory) {
    // Any corner count other than 3 is taken as 4; with three corners the last slot of the arrays
    // stays out of use.
    const int n = rq.Corners == 3 ? 3 : 4;
    std::array<int, 4> c = rq.Fields;
    const uint8_t kind = rq.OnLines ? KindLine : KindPoint;
    if (s.Header.N < n) return Refuse(s, nb, false);
    for (int k = 0; k < n; ++k)
        if (!IsKind(s, c[size_t(k)], kind)) return Refuse(s, nb, false);

    std::array<int, 4> sides{};
    std::array<std::vector<int>, 4> inner = rq.Inner;
    if (!rq.OnLines) {
        for (int k = 0; k < n; ++k) {
            LineConstruction side;
            side.First = c[size_t(k)];
            // The last side closes back to the first corner: with n = 3, side 2 runs from corner 2
            // to corner 0.
            side.Second = c[size_t((k + 1) % n)];
            side.Inner = inner[size_t(k)];
            side.SurfaceSide = true; // straight or multiline, and one object wherever cut
            side.Shape = rq.SideShape;
            side.Shape.Arc = false;
            LineBuilt made = OKDodajLinie(s, nb, side, memory);
            // A cancel is tested before the missing line, so that it returns without the message
            // that Refuse shows.
            if (made.Outcome == LineOutcome::Cancelled) {
                Built b;
                b.Outcome = SurfaceOutcome::Cancelled;
                return b;
            }
            if (made.Line == 0) return Refuse(s, nb, true);
            // A cleaning after divisions renumbers what was made so far.
            for (int& corner : c)
                corner = Follow(made.Renumbered, corner);
            // Only the sides before k are mapped; made.Line is stored as returned.
            for (int j = 0; j < k; ++j)
                sides[size_t(j)] = Follow(made.Renumbered, sides[size_t(j)]);
            // Later sides still take their corners and inner points from these lists, so a stale
            // number would span them on the wrong objects.
            for (auto& list : inner)
                for (int& p : list)
                    p = Follow(made.Renumbered, p);
            sides[size_t(k)] = made.Line;
        }
        // Inner points join the group here because the later steps reach only the corners and the
        // lines of the sides.
        for (const auto& list : inner)
            for (int p : list)
                if (IsKind(s, p, KindPoint)) s.Obj(p).Groups.Include(g);
    } else {
        for (int k = 0; k < n; ++k) {
            std::vector<int> lines{c[size_t(k)]};
            lines.insert(lines.end(), inner[size_t(k)].begin(), inner[size_t(k)].end());
            sides[size_t(k)] = TworzMultilinieLinie(s, lines, rq.SideShape.ManualCount);
            if (sides[size_t(k)] == 0) return Refuse(s, nb, true);
        }
        // Corner k: the end of side k that the next side does not share.
        for (int k = 0; k < n; ++k) {
            // Sides 7-9, 9-4 and 4-7 give corners 7, 9 and 4. The last side is compared with the
            // first, so an open outline is refused, as are two neighbours that share both ends or
            // none.
            const std::vector<int> a = LineEnds(s, sides[size_t(k)]), b = LineEnds(s, sides[size_t((k + 1) % n)]);
            auto shared = [&b](int p) { return p == b.front() || p == b.back(); };
            if (shared(a.back()) && !shared(a.front()))
                c[size_t(k)] = a.front();
            else if (shared(a.front()) && !shared(a.back()))
                c[size_t(k)] = a.back();
            else
                return Refuse(s, nb, true);
        }
    }

    const std::vector<int32_t> corners(c.begin(), c.begin() + n), sideList(sides.begin(), sides.begin() + n);
    // Groups are set before the search for an equal surface, so the corners and sides join even
    // when an existing surface is returned.
    for (int p : corners)
        s.Obj(p).Groups.Include(g);
    for (int side : sideList)
        for (int l : SideLines(s, side))
            s.Obj(l).Groups.Include(g);
    Built b;
    if (const int found = SprawdzPowierzchnie(s, 1, 0, corners, sideList)) {
        s.Obj(found).Groups.Include(g);
        b.Outcome = SurfaceOutcome::Found;
        b.Surface = found;
        return b;
    }
    const int S = s.AddObject(KindSurface);
    {
        ModelObject& o = s.Obj(S);
        for (int k = 0; k < n; ++k) {
            o.Ref(1, k + 1) = corners[size_t(k)];
            o.Ref(2, k + 1) = sideList[size_t(k)];
        }
        o.Len(1) = o.Len(2) = uint8_t(n);
        o.Ref(3, 1) = S;
        o.Len(3) = 1;
        o.Groups = SetofByte{0};
        o.Groups.Include(g);
        o.ElementType = uint8_t(type);
        o.Section = o.Material = 0;
    }
    s.Obj(S).Point = SurfaceCentre(s, S);
    // S has to be the only selected object before the orientation check, since the flip acts on
    // whatever is selected.
    for (int i = 1; i <= s.Header.N; ++i)
        if (std::as_const(s).Obj(i).Selected) s.Obj(i).Selected = 0;
    s.Obj(S).Selected = 1;
    if (nb.Get<ModelViewControls>().OrientacjaPowBrylModel(s, S)) FlipSelectedObjects(s);
    b.Outcome = SurfaceOutcome::Made;
    b.Surface = S;
    return b;
}

} // namespace

// A simple line gives its two ends, a multiline all its points in order, so front and back are the
// ends in both cases. The result is empty for anything that is not a line and for a simple line
// with fewer than two points, and callers have to test for that.
std::vector<int> LineEnds(const ModelStore& s, int line) {
    if (!IsKind(s, line, KindLine)) return {};
    const ModelObject& o = std::as_const(s).Obj(line);
    if (o.Len(2) <= 1) {
        if (o.Len(1) < 2) return {};
        return {o.Ref(1, 1), o.Ref(1, 2)}; // an arc's centre is no end
    }
    std::vector<int> pts;
    for (int k = 1; k <= o.Len(1); ++k)
        pts.push_back(o.Ref(1, k));
    return pts;
}

int TworzMultilinieLinie(ModelStore& s, const std::vector<int>& lines, int divisions) {
    if (lines.empty() || int(lines.size()) > ObjectListSize) return 0;
    for (int l : lines)
        if (!IsKind(s, l, KindLine)) return 0;
    // A single line needs no multiline and is returned as it is, its own divisions unchanged.
    if (lines.size() == 1) return lines[0];
    const std::vector<int> chain = Chain(s, lines);
    // Simple lines give a chain with one point more than there are lines, so the points can exceed
    // ObjectListSize even when the lines fit.
    if (chain.empty() || int(chain.size()) > ObjectListSize) return 0;
    // A multiline that runs the other way counts as the same one, but both its lines and its
    // points must match.
    for (int i = 1; i <= s.Header.N; ++i) {
        const ModelObject& o = std::as_const(s).Obj(i);
        if (o.Kind == KindLine && SameOrReversed(o, 2, lines) && SameOrReversed(o, 1, chain)) return i;
    }
    const int m = s.AddObject(KindLine);
    ModelObject& o = s.Obj(m);
    for (size_t k = 0; k < chain.size(); ++k)
        o.Ref(1, int(k) + 1) = chain[k];
    for (size_t k = 0; k < lines.size(); ++k)
        o.Ref(2, int(k) + 1) = lines[k];
    o.Len(1) = uint8_t(chain.size());
    o.Len(2) = uint8_t(lines.size());
    // The count is held between 1 and MaxDivisions, so a request for 0 gives 1.
    o.Divisions = int16_t(std::clamp(divisions, 1, MaxDivisions));
    o.Groups = SetofByte{};
    o.Section = o.Material = 0;
    s.Obj(m).Point = SrodekMultiLinii(s, m);
    return m;
}

int TworzMultiliniePunkty(ModelStore& s, Uses<ModelViewControls, MessagePresenter> nb,
                          const std::vector<int>& points, const LineShape& shape) {
    if (points.size() < 2) return 0;
    for (int p : points)
        if (!IsKind(s, p, KindPoint)) return 0;
    const float t = s.Settings.MergePrecision;
    // Only neighbouring points are compared, and a distance exactly equal to the precision already
    // counts as too close. These checks come before anything is added, so a refusal here leaves
    // the store unchanged.
    for (size_t k = 1; k < points.size(); ++k)
        if (OdlRec(std::as_const(s).Obj(points[k - 1]).Point, std::as_const(s).Obj(points[k]).Point) <= t) {
            ShowEntryError(s, nb, entry_text::PointsTooClose);
            return 0;
        }
    if (int(points.size()) > ObjectListSize) {
        ShowEntryError(s, nb, entry_text::MultilineTooLong);
        return 0;
    }
    const std::vector<int32_t> items(points.begin(), points.end());
    if (const int found = SprawdzLinie(s, 1, 0, items)) return found;
    LineShape straight = shape;
    straight.Arc = false;
    // Two points make an ordinary line; the multiline below is for three or more.
    if (points.size() == 2) return NewStraightLine(s, nb, points[0], points[1], 0, 0, straight);
    const int m = s.AddObject(KindLine);
    {
        ModelObject& o = s.Obj(m);
        for (size_t k = 0; k < points.size(); ++k)
            o.Ref(1, int(k) + 1) = points[k];
        o.Len(1) = uint8_t(points.size());
        o.Len(2) = uint8_t(points.size() - 1);
        o.Groups = SetofByte{0};
        o.Section = o.Material = 0;
        o.Divisions = int16_t(LineDivisionCount(s, m, straight));
    }
    for (size_t k = 1; k < points.size(); ++k) {
        // Segment k joins points k and k+1, and an existing line between them is reused. The
        // multiline was added first, so each segment's number is written into it once known.
        const int32_t pair[2] = {points[k - 1], points[k]};
        int seg = SprawdzLinie(s, 1, 0, pair);
        if (seg == 0) seg = NewStraightLine(s, nb, pair[0], pair[1], 0, 0, straight);
        s.Obj(m).Ref(2, int(k)) = seg;
    }
    s.Obj(m).Point = SrodekMultiLinii(s, m);
    return m;
}

QStringList SurfaceMaterialChoices(const ModelStore& s) {
    QStringList names;
    for (int n = 1; n <= s.Register.Count; ++n)
        if (SurfaceMaterial(s.Register.Entry(n))) names << s.Register.Entry(n).Cells[0];
    return names;
}

int ThicknessEntry(ModelStore& s, Uses<MessagePresenter> nb, const QString& thickness) {
    const int n = AppendPendingEntry(s, nb, 2, 1);
    if (n == 0) return 0;
    RegisterEntry& e = s.Register.Entry(n);
    e.Cells = {};
    e.Cells[0] = NumMaterStr(s.Register, QStringLiteral("t"));
    e.Cells[1] = thickness;
    e.Cells[2] = e.Cells[3] = e.Cells[4] = QStringLiteral("0,0");
    // The number returned here is the one to attach; it need not be taken as equal to n.
    return SettleNewSection(s, nb, n);
}

SurfaceResult AddSurface(ModelStore& s, SurfaceEntryUses nb, const SurfaceRequest& rq) {
    SurfaceResult r;
    EntryCommand command(s, nb);
    const int type = ElementTypeByName(rq.ElementType);
    const auto group = GroupForAdd(s, nb, rq.Group);
    if (!group) return r;
    r.Group = *group;
    const int k = rq.EditedSurface;
    if (k > 0 && !IsKind(s, k, KindSurface)) return r;
    // An edit without a type strips the surface's attributes and returns before the mesh steps
    // further down.
    if (k > 0 && type == 0) {
        StripAttributes(s, k);
        r.Outcome = SurfaceOutcome::Found;
        r.Surface = k;
        r.CloseWindow = true;
        command.Finish();
        nb.Get<PointerState>().Mouse.PickedItem = 0;
        if (nb.Get<ModelViewControls>().SolidViewOn()) nb.Get<ModelViewControls>().Repaint();
        return r;
    }
    // The thickness entry needs a place in the register: none, nothing made.
    if (type > 0 && s.Register.Count >= RegisterSize) {
        ShowEntryMessage(s, nb, MessageKind::Error, RegisterFullMessage(s.Language));
        return r;
    }
    for (int i = 1; i <= s.Header.N; ++i)
        if (std::as_const(s).Obj(i).Selected) s.Obj(i).Selected = 0;

    // An edit leaves corners and sides alone; only type, material and thickness change below.
    if (k > 0) {
        r.Outcome = SurfaceOutcome::Found;
        r.Surface = k;
        r.CloseWindow = true;
    } else {
        // One memory is passed by reference through every side, so what one side records is there
        // for the next.
        OfferMemory memory = 0;
        const Built b = Construct(s, nb, rq, type, r.Group, memory);
        if (b.Outcome == SurfaceOutcome::Cancelled || b.Failed) {
            // Whatever the offers and the sides made goes: back to the
            // snapshot before the command.
            command.RollBack();
            nb.Get<ModelViewControls>().Repaint();
            r.Outcome = b.Failed ? SurfaceOutcome::Refused : SurfaceOutcome::Cancelled;
            return r;
        }
        r.Outcome = b.Outcome;
        r.Surface = b.Surface;
    }

    if (r.Surface > 0 && type > 0) {
        // Kept for the comparison at the end of an edit: if the set goes from {2, 5} to {2, 7},
        // the difference is 5, and only that entry is handed over for purging.
        const SetofByte before = std::as_const(s).Obj(r.Surface).Registers;
        ModelObject& o = s.Obj(r.Surface);
        o.ElementType = uint8_t(type);
        o.Selected = 1;
        // Index 0 leaves the present material attached.
        if (rq.MaterialIndex > 0) {
            const int material = SurfaceMaterialEntry(s, rq.Material);
            ClearRegisterKinds(s, o, SurfaceMaterial);
            // The set counts from 0 while Material and Section count from 1: entry 3 is member 2
            // of Registers but is stored as 3 in the field.
            if (material) o.Registers.Include(material - 1);
            o.Material = uint8_t(material);
        }
        const int thickness = ThicknessEntry(s, nb, rq.Thickness);
        ModelObject& t = s.Obj(r.Surface);
        // The old thickness goes even when no new entry could be made; Section is then 0.
        ClearRegisterKinds(s, t, Thickness);
        if (thickness) t.Registers.Include(thickness - 1);
        t.Section = uint8_t(thickness);
        // An edit clears away the material and thickness it replaced once
        // nothing uses them; the register's other entries stay.
        if (k > 0)
            PurgeReplacedEntries(s, nb.Get<RegisterWindowLink>(),
                                 before - std::as_const(s).Obj(r.Surface).Registers);
    }
    command.Finish();
    s.Settings.MeshStale = 1;
    nb.Get<MeshServices>().GenerujSiatke(s);
    nb.Get<SolidViewServices>().UstawKolejnoscElementow(s);
    // The surface was marked selected while its attributes were set, so the selection is emptied
    // again before the repaint.
    for (int i = 1; i <= s.Header.N; ++i)
        if (std::as_const(s).Obj(i).Selected) s.Obj(i).Selected = 0;
    nb.Get<ModelViewControls>().Repaint();
    return r;
}

} // namespace kelta
