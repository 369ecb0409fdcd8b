/*
 * Builds a tetrahedron or hexahedron from corner points or edge lines, or changes the type of an
 * existing solid. AddSolid checks the request, then MakeEdges, MakeFaces and PutSolid hand on
 * vectors of object numbers whose positions follow the 1-based numbering of one SolidTables. The
 * new solid is already in the store when EqualSolid looks for a twin, and is cut off again if one
 * is found. OrientSolid comes last and permutes the stored lists by the same numbering, so a
 * change to a table has to be carried into its permutations too.
 */
#include "entry/solid_entry.h"

#include <algorithm>
#include <utility>

#include "core/coincidence_grid.h"
#include "core/element_types.h"
#include "core/geometry_lines.h"
#include "core/messages.h"
#include "core/model_store.h"
#include "core/neighbours.h"
#include "entry/entry_command.h"
#include "entry/entry_groups.h"
#include "entry/entry_texts.h"
#include "entry/flip.h"
#include "entry/surface_entry.h"

namespace kelta {

namespace {

constexpr uint8_t InputWrongMessage = 9;
constexpr EntryText LineNumberError{"Błędny numer linii we wprowadzonych danych!", "Error of line number!"};
constexpr EntryText PointInsteadOfLine{"Błąd. Podano numer punktu zamiast linii!",
                                       "Error. Point number instead line number has given!"};

// The range is tested first, so 0 or a number past Header.N gives false without an object being
// looked up.
bool IsKind(const ModelStore& s, int i, uint8_t kind) {
    return i >= 1 && i <= s.Header.N && std::as_const(s).Obj(i).Kind == kind;
}

// For a multiline this is the first point of its whole chain; 0 stands for an object that has no
// ends.
int First(const ModelStore& s, int line) {
    const std::vector<int> e = LineEnds(s, line);
    return e.empty() ? 0 : e.front();
}

int Last(const ModelStore& s, int line) {
    const std::vector<int> e = LineEnds(s, line);
    return e.empty() ? 0 : e.back();
}

// First and Last give 0 when there are no ends, so p must not be 0; otherwise two failed lookups
// would count as a meeting.
bool HasEnd(const ModelStore& s, int line, int p) {
    return p != 0 && (First(s, line) == p || Last(s, line) == p);
}

// The corner points read from the lines of the rings and the vertical
// edges; false when they do not meet.
bool CornersFromLines(const ModelStore& s, bool hexahedron, const std::vector<int>& L, std::vector<int>& p) {
    p.assign(hexahedron ? 8 : 4, 0);
    // Corner k+1 is the end that line k shares with the next line, and corner k is its other end.
    // With L1 through 7 and 9 and L2 through 9 and 4, p1 is 7 and p2 is 9, whichever way L1 was
    // drawn.
    auto ring = [&](int k) { // the pair (Lk, Lk+1), 1-based
        const int a = L[size_t(k - 1)], b = L[size_t(k)];
        if (HasEnd(s, b, Last(s, a))) {
            p[size_t(k - 1)] = First(s, a);
            p[size_t(k)] = Last(s, a);
        } else if (HasEnd(s, b, First(s, a))) {
            p[size_t(k - 1)] = Last(s, a);
            p[size_t(k)] = First(s, a);
        } else {
            return false;
        }
        return true;
    };
    // The direction in which a line was drawn does not matter here, only the pair of its ends.
    auto joins = [&](int line, int a, int b) {
        return (First(s, line) == a && Last(s, line) == b) || (First(s, line) == b && Last(s, line) == a);
    };
    if (!hexahedron) {
        if (!ring(1) || !ring(2)) return false;
        // The two ring calls have filled p1 to p3. L4 must start from p1, its other end becomes
        // the apex p4, and L5 and L6 must both reach that apex.
        const int l4 = L[3];
        if (!HasEnd(s, l4, p[0])) return false;
        p[3] = First(s, l4) == p[0] ? Last(s, l4) : First(s, l4);
        return HasEnd(s, L[4], p[3]) && HasEnd(s, L[5], p[3]);
    }
    // Pair 4 is left out because L4 and L5 belong to different rings. Pairs 1 to 3 give p1 to p4,
    // and pairs 5 to 7 give p5 to p8.
    for (int k : {1, 2, 3, 5, 6, 7})
        if (!ring(k)) return false;
    // Each upright edge must join a base corner to the one above it: for k = 0 that is L9 between
    // p1 and p5.
    for (int k = 0; k < 4; ++k)
        if (!joins(L[size_t(8 + k)], p[size_t(k)], p[size_t(4 + k)])) return false;
    return true;
}

// order[k] is the old 1-based position of the item that moves to position k+1, so {1, 3, 2, 4}
// turns 10, 20, 30, 40 into 10, 30, 20, 40. The old list is copied first, since writing in place
// would overwrite references still to be read.
void Reorder(ModelObject& o, int l, const std::vector<int>& order) {
    std::vector<int32_t> old(order.size());
    for (size_t k = 0; k < order.size(); ++k)
        old[k] = o.Ref(l, int(k) + 1);
    for (size_t k = 0; k < order.size(); ++k)
        o.Ref(l, int(k) + 1) = old[size_t(order[k] - 1)];
}

} // namespace

// Only the three base edges have an inner list; the 0 entries make L4 to L6 run straight from
// corner to corner when the solid is entered on points. In each face, line m joins point m to the
// next point, the last one closing back to the first.
const SolidTables& TetrahedronTables() {
    static const SolidTables t{4,
                               6,
                               4,
                               {{1, 2}, {2, 3}, {3, 1}, {1, 4}, {2, 4}, {3, 4}},
                               {1, 2, 3, 0, 0, 0},
                               {{1, 2, 3}, {1, 2, 4}, {2, 3, 4}, {3, 1, 4}},
                               {{1, 2, 3}, {1, 5, 4}, {2, 6, 5}, {3, 4, 6}}};
    return t;
}

// Inner lists belong to the eight ring edges, and the uprights L9 to L12 have none. OrientSolid
// relies on this order of edges and faces when it exchanges the two rings.
const SolidTables& HexahedronTables() {
    static const SolidTables t{
        8,
        12,
        6,
        {{1, 2}, {2, 3}, {3, 4}, {4, 1}, {5, 6}, {6, 7}, {7, 8}, {8, 5}, {1, 5}, {2, 6}, {3, 7}, {4, 8}},
        {1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0, 0},
        {{1, 2, 3, 4}, {5, 6, 7, 8}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 4, 8, 7}, {4, 1, 5, 8}},
        {{1, 2, 3, 4}, {5, 6, 7, 8}, {1, 10, 5, 9}, {2, 11, 6, 10}, {3, 12, 7, 11}, {4, 9, 8, 12}}};
    return t;
}

QString SolidTypeQuestion(int language) {
    return language == 1 ? QStringLiteral("Didn't select type of body.\rDo you want to select type of body?")
                         : QStringLiteral("Nie podano typu bryły.\rCzy chcesz wybrać typ bryły?");
}

// An existing surface on the same points and lines is returned as it is, which lets two adjoining
// solids share one face. Only a new surface gets group 0, cleared section and material, and a
// computed centre.
int TworzMultiPowierzchnie(ModelStore& s, const std::vector<int>& points, const std::vector<int>& lines) {
    const std::vector<int32_t> p(points.begin(), points.end()), l(lines.begin(), lines.end());
    if (const int found = SprawdzPowierzchnie(s, 1, 0, p, l)) return found;
    const int f = s.AddObject(KindSurface);
    ModelObject& o = s.Obj(f);
    for (size_t k = 0; k < points.size(); ++k)
        o.Ref(1, int(k) + 1) = points[k];
    for (size_t k = 0; k < lines.size(); ++k)
        o.Ref(2, int(k) + 1) = lines[k];
    o.Len(1) = uint8_t(points.size());
    o.Len(2) = uint8_t(lines.size());
    // The third list of a surface names the surface itself, as the fourth list of a solid does in
    // PutSolid.
    o.Ref(3, 1) = f;
    o.Len(3) = 1;
    o.Groups = SetofByte{0};
    o.Section = o.Material = 0;
    s.Obj(f).Point = SurfaceCentre(s, f);
    return f;
}

namespace {

// The element type row of a name; 0 for none.
int TypeRowNamed(const QString& name) {
    // Rows count from 1, which leaves 0 free to mean that no type was chosen; AddSolid asks its
    // question on that value.
    for (int row = 1; row <= 21; ++row)
        if (name == QString::fromLatin1(ElementType(row).Name)) return row;
    return 0;
}

// The solid's corners and edges: edges made through the given corners (and
// the inner points of each edge), or corners found at the ends of the given
// lines; false when an edge or the corners cannot be made.
bool MakeEdges(ModelStore& s, Uses<ModelViewControls, MessagePresenter> nb, const SolidRequest& rq,
               const SolidTables& t, std::vector<int>& points, std::vector<int>& lines) {
    if (!rq.OnLines) {
        points.assign(rq.Fields.begin(), rq.Fields.begin() + t.Points);
        for (int e = 0; e < t.Edges; ++e) {
            // The chain runs from the edge's first corner through its inner points to its second
            // corner: hexahedron edge 4 is p4, the points of Inner[3], p1. The inner points must
            // therefore be listed in that direction.
            std::vector<int> chain{points[size_t(t.Edge[size_t(e)][0] - 1)]};
            if (const int list = t.EdgeList[size_t(e)])
                chain.insert(chain.end(), rq.Inner[size_t(list - 1)].begin(),
                             rq.Inner[size_t(list - 1)].end());
            chain.push_back(points[size_t(t.Edge[size_t(e)][1] - 1)]);
            const int edge = TworzMultiliniePunkty(s, nb, chain, rq.EdgeShape);
            if (edge == 0) return false;
            lines.push_back(edge);
        }
        return true;
    }
    // On lines, each edge may have inner entries, uprights included. They are further lines to be
    // joined behind the field's own line, and a field without any is used as it stands.
    for (int e = 0; e < t.Edges; ++e) {
        std::vector<int> chain{rq.Fields[size_t(e)]};
        chain.insert(chain.end(), rq.Inner[size_t(e)].begin(), rq.Inner[size_t(e)].end());
        const int edge = TworzMultilinieLinie(s, chain, rq.EdgeShape.ManualCount);
        if (edge == 0) return false;
        lines.push_back(edge);
    }
    // Corners can be read only now, because a field joined with inner lines gets its ends from the
    // finished multiline.
    return CornersFromLines(s, rq.Hexahedron, lines, points);
}

// The solid's faces, each through its corners and edges.
std::vector<int> MakeFaces(ModelStore& s, const SolidTables& t, const std::vector<int>& points,
                           const std::vector<int>& lines) {
    std::vector<int> faces;
    for (int f = 0; f < t.Faces; ++f) {
        std::vector<int> fp, fl;
        for (int p : t.FacePoints[size_t(f)])
            fp.push_back(points[size_t(p - 1)]);
        for (int l : t.FaceLines[size_t(f)])
            fl.push_back(lines[size_t(l - 1)]);
        // Faces are kept in table order, since OrientSolid later moves them by position.
        faces.push_back(TworzMultiPowierzchnie(s, fp, fl));
    }
    return faces;
}

// The solid object of those corners, edges and faces in group g, its parts
// (and the lines of a multiline edge) joining the group, its centre placed.
int PutSolid(ModelStore& s, const std::vector<int>& points, const std::vector<int>& lines,
             const std::vector<int>& faces, int g, int type) {
    const int S = s.AddObject(KindSolid);
    {
        ModelObject& o = s.Obj(S);
        auto put = [&o](int l, const std::vector<int>& v) {
            for (size_t k = 0; k < v.size(); ++k)
                o.Ref(l, int(k) + 1) = v[k];
            o.Len(l) = uint8_t(v.size());
        };
        // List 1 holds points, list 2 lines, list 3 faces and list 4 the solid itself. Reorder is
        // called with the same list numbers.
        put(1, points);
        put(2, lines);
        put(3, faces);
        put(4, {S});
        o.Groups = SetofByte{0};
        o.Groups.Include(g);
        o.ElementType = uint8_t(type);
        o.Section = o.Material = 0;
    }
    for (const std::vector<int>* parts : {&points, &lines, &faces})
        for (int p : *parts) {
            s.Obj(p).Groups.Include(g);
            // Lines of a multiline edge join as well.
            const ModelObject& o = std::as_const(s).Obj(p);
            if (o.Kind == KindLine && o.Len(2) >= 2)
                for (int m = 1; m <= o.Len(2); ++m)
                    s.Obj(o.Ref(2, m)).Groups.Include(g);
        }
    s.Obj(S).Point = SolidCentre(s, S);
    return S;
}

// An earlier solid equal to solid S: the same points and every one of its
// lines among S's; 0 for none.
int EqualSolid(ModelStore& s, int S, const std::vector<int>& points, const std::vector<int>& lines) {
    const std::vector<int32_t> items(points.begin(), points.end());
    // Equal corners alone do not settle it, as one solid may have a straight edge where the other
    // has a multiline. After such a near match the search goes on from the next object.
    for (int other = SprawdzBryly(s, 1, S, items); other != 0; other = SprawdzBryly(s, other + 1, S, items)) {
        const ModelObject& o = std::as_const(s).Obj(other);
        bool same = true;
        for (int m = 1; m <= o.Len(2) && same; ++m)
            same = std::find(lines.begin(), lines.end(), o.Ref(2, m)) != lines.end();
        if (same) return other;
    }
    return 0;
}

// The far corners go on the non-negative side of the plane through the
// first three (a degenerate base counts as the negative side), and the
// faces are turned as the model's orientation of solids asks.
void OrientSolid(ModelStore& s, Uses<ModelViewControls> nb, int S, const std::vector<int>& points,
                 bool hexahedron) {
    TPoint3D n;
    float D = 0;
    Plaszczyzna(std::as_const(s).Obj(points[0]).Point, std::as_const(s).Obj(points[1]).Point, std::as_const(s).Obj(points[2]).Point, n, D);
    const TPoint3D far = std::as_const(s).Obj(points[hexahedron ? 4 : 3]).Point;
    // The sign tells the side of the base plane. With normal (0, 0, 1), D 0 and a far corner at Z
    // = -2 the value is -2, so the solid is renumbered.
    const double side = double(n.X) * far.X + double(n.Y) * far.Y + double(n.Z) * far.Z + D;
    const bool degenerate = n.X == 0 && n.Y == 0 && n.Z == 0;
    if (side < 0 || degenerate) {
        ModelObject& o = s.Obj(S);
        if (hexahedron) {
            // The two rings change places, so their edges and faces 1 and 2 do too. Uprights keep
            // their positions, because L9 still joins p1 and p5 after the exchange.
            Reorder(o, 1, {5, 6, 7, 8, 1, 2, 3, 4});
            Reorder(o, 2, {5, 6, 7, 8, 1, 2, 3, 4, 9, 10, 11, 12});
            Reorder(o, 3, {2, 1, 3, 4, 5, 6});
        } else {
            // Exchanging p2 and p3 reverses the base normal. Edges and faces must follow: the new
            // L1 joins the old p1 and p3, so the old L3 moves to first place, and faces 2 and 4
            // trade places.
            Reorder(o, 1, {1, 3, 2, 4});
            Reorder(o, 2, {3, 2, 1, 4, 6, 5});
            Reorder(o, 3, {1, 4, 3, 2});
        }
    }
    if (nb.Get<ModelViewControls>().OrientacjaPowBrylModel(s, S)) {
        // The flip works on the selection, so everything else is deselected first and S is left as
        // the only object it turns.
        for (int i = 1; i <= s.Header.N; ++i)
            if (std::as_const(s).Obj(i).Selected) s.Obj(i).Selected = 0;
        s.Obj(S).Selected = 1;
        FlipSelectedObjects(s);
    }
}

} // namespace

SolidResult AddSolid(ModelStore& s, SolidEntryUses nb, const SolidRequest& rq) {
    SolidResult r;
    const int type = TypeRowNamed(rq.ElementType);
    const int k = rq.EditedSolid;
    // An edit takes neither the type question nor the field checks, and returns without rebuilding
    // the mesh. A number that is not a solid gives Refused before a command is opened.
    if (k > 0) {
        if (!IsKind(s, k, KindSolid)) return r;
        EntryCommand command(s, nb);
        // Only the type changes: no entry is replaced, and the register's
        // entries, attached or not, stay.
        s.Obj(k).ElementType = uint8_t(type);
        command.Finish();
        r.Outcome = SolidOutcome::Found;
        r.Solid = k;
        r.CloseWindow = true;
        return r;
    }
    // The question comes before the command is opened, so Yes leaves the model untouched. Any
    // other answer goes on with type 0.
    if (type == 0 && ShowEntryMessage(s, nb, MessageKind::Confirmation, SolidTypeQuestion(s.Language),
                                      mbYes | mbNo) == mrYes) {
        r.Outcome = SolidOutcome::AskedForType;
        return r;
    }

    EntryCommand command(s, nb);
    // Each return from here on passes through this step, refusals included. It hands back a copy
    // of r, so the outcome must be filled in before the call.
    auto finish = [&] {
        s.Settings.MeshStale = 1;
        nb.Get<MeshServices>().GenerujSiatke(s);
        nb.Get<SolidViewServices>().UstawKolejnoscElementow(s);
        nb.Get<ModelViewControls>().Repaint();
        return r;
    };
    const auto group = GroupForAdd(s, nb, rq.Group);
    if (!group) return finish();
    const int g = r.Group = *group;

    const SolidTables& t = rq.Hexahedron ? HexahedronTables() : TetrahedronTables();
    const int fields = rq.OnLines ? t.Edges : t.Points;
    const uint8_t kind = rq.OnLines ? KindLine : KindPoint;
    bool outOfRange = s.Header.N < fields, wrongKind = false;
    for (int f = 0; f < fields; ++f) {
        outOfRange = outOfRange || rq.Fields[size_t(f)] > s.Header.N || rq.Fields[size_t(f)] < 1;
        wrongKind = wrongKind || !IsKind(s, rq.Fields[size_t(f)], kind);
    }
    if (outOfRange || wrongKind) {
        // A field out of range also fails IsKind and sets both flags, so the range error has to be
        // chosen first.
        ShowEntryError(s, nb, outOfRange ? LineNumberError : PointInsteadOfLine);
        return finish();
    }

    std::vector<int> points, lines;
    if (!MakeEdges(s, nb, rq, t, points, lines)) {
        // A failure once something is made goes back to the model before.
        MessageOut(s, nb, InputWrongMessage);
        command.RollBack();
        return finish();
    }
    const std::vector<int> faces = MakeFaces(s, t, points, lines);
    const int S = PutSolid(s, points, lines, faces, g, type);
    if (const int other = EqualSolid(s, S, points, lines)) {
        // S was added after its edges and faces, so it is the last object and cutting back to S -
        // 1 drops nothing else. The parts stay, with the group they have just joined.
        s.TruncateObjects(S - 1);
        s.Header.N = S - 1;
        r.Outcome = SolidOutcome::Found;
        r.Solid = other;
        command.Finish();
        return finish();
    }
    OrientSolid(s, nb, S, points, rq.Hexahedron);
    r.Outcome = SolidOutcome::Made;
    r.Solid = S;
    command.Finish();
    return finish();
}

} // namespace kelta
