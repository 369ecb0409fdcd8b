#include "entry/line_splitter.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/coincidence_grid.h"
#include "core/geometry_division.h"
#include "core/geometry_lines.h"
#include "core/geometry_vectors.h"
#include "core/model_store.h"
#include "core/neighbours.h"
#include "core/numbers.h"
#include "entry/entry_texts.h"

namespace kelta {

int SplitLookup::PointAt(const ModelStore& store, const TPoint3D& p) {
    return SprawdzPunkt(store, p, 0);
}

int SplitLookup::LineWithPoints(const ModelStore& store, std::span<const int32_t> points) {
    return SprawdzLinie(store, 1, 0, points);
}

void SplitLookup::Holders(const ModelStore& store, int line, int last, std::vector<int>& out) {
    out.clear();
    for (int j = 1; j <= last; ++j) {
        const ModelObject& o = std::as_const(store).Obj(j);
        if (j == line || o.Kind != KindLine || o.Len(2) < 2) continue;
        const int n = std::min<int>(o.Len(2), ObjectListSize);
        for (int k = 1; k <= n; ++k)
            if (o.Ref(2, k) == line) {
                out.push_back(j);
                break;
            }
    }
}

bool SingleElementType(int elementType) {
    return elementType == 1 || (elementType >= 18 && elementType <= 20);
}

int16_t HalfDivisions(int count, double rr, int elementType) {
    if (SingleElementType(elementType)) return 1;
    const int64_t n = num::Round(rr * count);
    return int16_t(std::clamp<int64_t>(n, 1, MaxDivisions));
}

namespace {

bool IsPoint(const ModelStore& s, int i) {
    return i >= 1 && i <= s.Header.N && std::as_const(s).Obj(i).Kind == KindPoint;
}

// A straight line (2 points) or an arc (start, end, centre) of one segment,
// its points all point objects.
bool IsSplittable(const ModelStore& s, int i) {
    if (i < 1 || i > s.Header.N) return false;
    const ModelObject& o = std::as_const(s).Obj(i);
    if (o.Kind != KindLine || o.Len(2) != 1 || (o.Len(1) != 2 && o.Len(1) != 3)) return false;
    for (int k = 1; k <= o.Len(1); ++k)
        if (!IsPoint(s, o.Ref(1, k))) return false;
    return true;
}

TPoint3D Lerp(const TPoint3D& a, const TPoint3D& b, double f) {
    return {float(a.X + (double(b.X) - a.X) * f), float(a.Y + (double(b.Y) - a.Y) * f),
            float(a.Z + (double(b.Z) - a.Z) * f)};
}

// A half of line `from`: an existing line with the same points keeps its own
// division count and takes the line's groups; otherwise a new line with the
// line's attributes.
int MakeHalf(ModelStore& s, SplitLookup& look, int from, std::span<const int32_t> points, int16_t divisions) {
    if (const int found = look.LineWithPoints(s, points)) {
        s.Obj(found).Groups = s.Obj(from).Groups;
        look.Changed(s, found);
        return found;
    }
    const ModelObject src = std::as_const(s).Obj(from);
    const int h = s.AddObject(KindLine);
    ModelObject& o = s.Obj(h);
    for (size_t k = 0; k < points.size(); ++k)
        o.Ref(1, int(k) + 1) = points[k];
    o.Len(1) = uint8_t(points.size());
    o.Ref(2, 1) = h;
    o.Len(2) = 1;
    o.Groups = src.Groups;
    o.Registers = src.Registers;
    o.Section = src.Section;
    o.Material = src.Material;
    o.ElementType = src.ElementType;
    o.Divisions = divisions;
    if (points.size() == 3)
        o.Point = SrodekMultiLinii(s, h); // an arc's half: the middle of its chords
    else
        o.Point = Lerp(std::as_const(s).Obj(points[0]).Point, std::as_const(s).Obj(points[1]).Point, 0.5);
    look.Changed(s, h);
    return h;
}

} // namespace

TPoint3D PointAlongLine(ModelStore& store, int Num, double rr) {
    const ModelObject& o = std::as_const(store).Obj(Num);
    const int a = o.Ref(1, 1), b = o.Ref(1, 2);
    if (o.Len(1) != 3) return Lerp(std::as_const(store).Obj(a).Point, std::as_const(store).Obj(b).Point, rr);
    const int c = o.Ref(1, 3);
    TPoint3R we, wy;
    Pnts3D_Create(we);
    Pnts3D_Create(wy);
    Pnts3D_Add(we, 1, std::as_const(store).Obj(a).Point);
    Pnts3D_Add(we, 2, std::as_const(store).Obj(b).Point);
    Pnts3D_Add(we, 3, std::as_const(store).Obj(c).Point);
    const int n = std::max<int>(1, o.Divisions);
    // The end point object is put on the circle where it strayed from it.
    Punkty_na_okregu(store, we, wy, n, b);
    double length = 0;
    for (int j = 1; j <= n; ++j)
        length += OdlRec(Pnts3D_Get(wy, j), Pnts3D_Get(wy, j + 1));
    const double s = rr * length;
    TPoint3D p = Pnts3D_Get(wy, n + 1);
    double before = 0;
    for (int j = 1; j <= n; ++j) {
        const TPoint3D q0 = Pnts3D_Get(wy, j), q1 = Pnts3D_Get(wy, j + 1);
        const double cj = OdlRec(q0, q1);
        if (s <= before + cj) {
            p = cj > 0 ? Lerp(q0, q1, (s - before) / cj) : q0;
            break;
        }
        before += cj;
    }
    const TPoint3D C = std::as_const(store).Obj(c).Point;
    TPoint3D u;
    Prosta(C, p, u);
    return C + u * double(OdlRec(C, std::as_const(store).Obj(a).Point));
}

LineSplit DzielLinie(ModelStore& store, LineSplitterUses nb, int Num, double rr, bool mulin,
                     const SplitOptions& options, SplitRefusal* refusal) {
    SplitLookup plain;
    SplitLookup& look = options.Lookup ? *options.Lookup : plain;
    auto refuse = [&](SplitRefusal why, const EntryText* text) {
        if (refusal) *refusal = why;
        if (text && options.Report) ShowEntryError(store, nb, *text);
        return LineSplit{};
    };
    if (refusal) *refusal = SplitRefusal::None;
    if (!(rr > 0 && rr < 1)) return refuse(SplitRefusal::Fraction, &entry_text::FractionError);
    if (!IsSplittable(store, Num)) return refuse(SplitRefusal::NotALine, nullptr);

    const int N0 = store.Header.N;
    const bool arc = std::as_const(store).Obj(Num).Len(1) == 3;
    const int a = store.Obj(Num).Ref(1, 1), b = store.Obj(Num).Ref(1, 2);
    const int c = arc ? std::as_const(store).Obj(Num).Ref(1, 3) : 0;
    const TPoint3D P = PointAlongLine(store, Num, rr);
    const float t = store.Settings.MergePrecision;
    if (OdlRec(std::as_const(store).Obj(a).Point, P) <= t || OdlRec(std::as_const(store).Obj(b).Point, P) <= t)
        return refuse(SplitRefusal::TooDense, &entry_text::TooDense);

    // Every multiline that holds the line must take one more point and
    // segment; one that cannot refuses the split before anything changes.
    std::vector<int> holders;
    if (mulin) {
        look.Holders(store, Num, N0, holders);
        for (int j : holders)
            if (std::as_const(store).Obj(j).Len(2) > ObjectListSize - 1 || std::as_const(store).Obj(j).Len(1) > ObjectListSize - 1)
                return refuse(SplitRefusal::NoRoom, &entry_text::SizeError);
    }

    LineSplit made;
    made.Point = look.PointAt(store, P);
    if (made.Point == 0) {
        made.Point = store.AddObject(KindPoint);
        ModelObject& p = store.Obj(made.Point);
        p.Ref(1, 1) = made.Point;
        p.Len(1) = 1;
        p.Groups = std::as_const(store).Obj(Num).Groups;
        p.Section = p.Material = p.ElementType = 0;
        p.Point = P;
        look.Changed(store, made.Point);
    }
    const int count = std::as_const(store).Obj(Num).Divisions;
    const int type = std::as_const(store).Obj(Num).ElementType;
    const int32_t first[3] = {a, made.Point, c};
    made.FirstHalf = MakeHalf(store, look, Num, std::span(first, arc ? 3 : 2), HalfDivisions(count, rr, type));
    const int firstCount = std::as_const(store).Obj(made.FirstHalf).Divisions;
    const int16_t secondCount =
        SingleElementType(type) ? int16_t(1) : int16_t(std::clamp(count - firstCount, 1, MaxDivisions));
    const int32_t second[3] = {made.Point, b, c};
    made.SecondHalf = MakeHalf(store, look, Num, std::span(second, arc ? 3 : 2), secondCount);

    ModelObject& line = store.Obj(Num);
    if (mulin) {
        line.Ref(1, 1) = a;
        line.Ref(1, 2) = made.Point;
        line.Ref(1, 3) = b;
        line.Len(1) = 3;
        line.Ref(2, 1) = made.FirstHalf;
        line.Ref(2, 2) = made.SecondHalf;
        line.Len(2) = 2;
        line.Registers = SetofByte{};
        line.Selected = 0;
        look.Changed(store, Num);
        for (int j : holders) {
            ModelObject& m = store.Obj(j);
            const int segments = m.Len(2), points = m.Len(1);
            int h = 1;
            while (h <= segments && m.Ref(2, h) != Num)
                ++h;
            for (int k = segments; k > h; --k)
                m.Ref(2, k + 1) = m.Ref(2, k);
            for (int k = points; k > h; --k)
                m.Ref(1, k + 1) = m.Ref(1, k);
            m.Ref(1, h + 1) = made.Point;
            const bool backwards = m.Ref(1, h) == b;
            m.Ref(2, h) = backwards ? made.SecondHalf : made.FirstHalf;
            m.Ref(2, h + 1) = backwards ? made.FirstHalf : made.SecondHalf;
            m.Len(1) = uint8_t(points + 1);
            m.Len(2) = uint8_t(segments + 1);
            look.HolderExtended(store, j, made.FirstHalf, made.SecondHalf);
        }
    } else {
        line.Kind = KindDeleted;
        look.Changed(store, Num);
    }
    store.Settings.MeshStale = 1;
    if (options.Remesh) {
        nb.Get<MeshServices>().GenerujSiatke(store);
        nb.Get<SolidViewServices>().UstawKolejnoscElementow(store);
    }
    return made;
}

} // namespace kelta
