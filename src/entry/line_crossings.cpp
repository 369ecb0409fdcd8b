#include "entry/line_crossings.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "core/geometry_division.h"
#include "core/geometry_lines.h"
#include "core/geometry_vectors.h"
#include "core/model_store.h"
#include "core/neighbours.h"
#include "entry/entry_texts.h"
#include "entry/line_splitter.h"
#include "entry/nearby_objects.h"

namespace kelta {

bool AddedLines::Has(int line) const {
    return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

void AddedLines::Add(int line) {
    if (line > 0 && !Has(line)) lines_.push_back(line);
}

void AddedLines::Split(int line, int firstHalf, int secondHalf) {
    if (!Has(line)) return;
    Add(firstHalf);
    Add(secondHalf);
}

void AddedLines::Renumber(const std::vector<int32_t>& oldToNew) {
    std::vector<int> kept;
    for (int l : lines_) {
        const int n = l >= 0 && l < int(oldToNew.size()) ? oldToNew[size_t(l)] : l;
        if (n > 0 && std::find(kept.begin(), kept.end(), n) == kept.end()) kept.push_back(n);
    }
    lines_ = std::move(kept);
}

namespace {

struct Straight {
    int P1 = 0, P2 = 0;
    TPoint3D A, B;
};

// The two points of a straight line (two points, one segment).
bool StraightLine(const ModelStore& s, int i, Straight& l) {
    if (i < 1 || i > s.Header.N) return false;
    const ModelObject& o = std::as_const(s).Obj(i);
    if (o.Kind != KindLine || o.Len(1) != 2 || o.Len(2) != 1) return false;
    l.P1 = o.Ref(1, 1);
    l.P2 = o.Ref(1, 2);
    for (int p : {l.P1, l.P2})
        if (p < 1 || p > s.Header.N || std::as_const(s).Obj(p).Kind != KindPoint) return false;
    l.A = std::as_const(s).Obj(l.P1).Point;
    l.B = std::as_const(s).Obj(l.P2).Point;
    return true;
}

struct Arc {
    TPoint3D S, E, C;
};

bool ArcLine(const ModelStore& s, int i, Arc& a) {
    if (i < 1 || i > s.Header.N) return false;
    const ModelObject& o = std::as_const(s).Obj(i);
    if (o.Kind != KindLine || o.Len(1) != 3 || o.Len(2) != 1) return false;
    TPoint3D* p[3] = {&a.S, &a.E, &a.C};
    for (int k = 1; k <= 3; ++k) {
        const int n = o.Ref(1, k);
        if (n < 1 || n > s.Header.N || std::as_const(s).Obj(n).Kind != KindPoint) return false;
        *p[k - 1] = std::as_const(s).Obj(n).Point;
    }
    return true;
}

// The boxes of two segments, widened by t, overlap: a cheap test before the
// crossing itself.
bool BoxesMeet(const Straight& a, const Straight& b, float t) {
    auto apart = [t](float a1, float a2, float b1, float b2) {
        return std::max(a1, a2) + t < std::min(b1, b2) || std::max(b1, b2) + t < std::min(a1, a2);
    };
    return !apart(a.A.X, a.B.X, b.A.X, b.B.X) && !apart(a.A.Y, a.B.Y, b.A.Y, b.B.Y) &&
           !apart(a.A.Z, a.B.Z, b.A.Z, b.B.Z);
}

double Angle(const TPoint3D& u, const TPoint3D& v) {
    const double c = Dot(u, v) / (double(OdlRec(u, TPoint3D())) * OdlRec(v, TPoint3D()));
    return std::acos(std::clamp(c, -1.0, 1.0));
}

// Where the straight segment A B pierces arc k: X on the arc (its circle
// within the merge precision, inside its span) and on the segment, away from
// all four ends. u is the fraction along the arc at which the splitter cuts
// exactly through X (its cut runs along the division chords, then out to the
// circle).
bool SegmentPiercesArc(ModelStore& s, int k, const TPoint3D& A, const TPoint3D& B, TPoint3D& X, double& u) {
    Arc a;
    if (!ArcLine(s, k, a)) return false;
    const float t = s.Settings.MergePrecision;
    TPoint3D n;
    float D = 0;
    Plaszczyzna(a.S, a.C, a.E, n, D);
    if (OdlRec(n, TPoint3D()) < 0.5f) return false; // no plane: the three points on one line
    // A line in the arc's plane or parallel to it never pierces it.
    const double along = Dot(n, B - A);
    if (std::fabs(along) <= 1e-9 * std::max(1.0, double(OdlRec(A, B)))) return false;
    if (!Przeciecie_Prostej_z_Plaszczyzna(A, B, n, D, X)) return false;
    const double AB = OdlRec(A, B), AX = OdlRec(A, X), XB = OdlRec(X, B);
    if (!(AX > t && XB > t) || std::fabs(AX + XB - AB) > t) return false;
    const double R = OdlRec(a.C, a.S);
    if (std::fabs(OdlRec(a.C, X) - R) > t || OdlRec(a.S, X) <= t || OdlRec(a.E, X) <= t) return false;
    const TPoint3D cs = a.S - a.C, ce = a.E - a.C, cx = X - a.C;
    const double theta = Angle(cs, ce), alpha = Angle(cs, cx), beta = Angle(cx, ce);
    if (std::fabs(alpha + beta - theta) > 1e-4 || !(theta > 0)) return false;

    // The splitter's walk: equal chords, the cut on chord j moved out to the
    // circle. Find the chord of X and the point on it that lies on the ray C X.
    const int count = std::max<int>(1, std::as_const(s).Obj(k).Divisions);
    TPoint3R we, wy;
    Pnts3D_Create(we);
    Pnts3D_Create(wy);
    Pnts3D_Add(we, 1, a.S);
    Pnts3D_Add(we, 2, a.E);
    Pnts3D_Add(we, 3, a.C);
    ModelHeader keep = s.Header; // sampling widens the extent; the cut itself will do it
    Punkty_na_okregu(s, we, wy, count);
    s.Header = keep;
    double total = 0;
    for (int j = 1; j <= count; ++j)
        total += OdlRec(Pnts3D_Get(wy, j), Pnts3D_Get(wy, j + 1));
    const int j = std::clamp(int(alpha / theta * count) + 1, 1, count);
    double before = 0;
    for (int m = 1; m < j; ++m)
        before += OdlRec(Pnts3D_Get(wy, m), Pnts3D_Get(wy, m + 1));
    const TPoint3D q0 = Pnts3D_Get(wy, j), q1 = Pnts3D_Get(wy, j + 1);
    const TPoint3D d = q1 - q0, w = X - a.C;
    const double den = Dot(Cross(d, w), n);
    const double f = std::fabs(den) > 0 ? std::clamp(-Dot(Cross(q0 - a.C, w), n) / den, 0.0, 1.0) : 0.5;
    u = (before + f * OdlRec(q0, q1)) / total;
    return u > 0 && u < 1;
}

QString PointOnLineText(const ModelStore& s, int point) {
    return s.Language == 1 ? QStringLiteral("Line passes through point no. %1. Merge them?").arg(point)
                           : QStringLiteral("Linia przechodzi przez punkt nr %1. Czy scalić punkt z linią?").arg(point);
}

QString CrossingText(const ModelStore& s, int line, int other) {
    return s.Language == 1 ? QStringLiteral("Line %1 passes through line no. %2. Divide them?").arg(line).arg(other)
                           : QStringLiteral("Linia %1 przecina linię nr %2. Czy je podzielić?").arg(line).arg(other);
}

// One split inside the routine: the mesh waits for the end of the command.
LineSplit Split(ModelStore& s, Uses<SolidViewServices, MeshServices, MessagePresenter> nb, int line,
                double rr, bool mulin, AddedLines* added, NearbyObjects& near) {
    SplitOptions o;
    o.Remesh = false;
    o.Lookup = &near;
    const LineSplit made = DzielLinie(s, nb, line, rr, mulin, o);
    if (made && added) added->Split(line, made.FirstHalf, made.SecondHalf);
    return made;
}

} // namespace

bool SegmentsCross(const ModelStore& store, const TPoint3D& A, const TPoint3D& B, const TPoint3D& C,
                   const TPoint3D& D, TPoint3D& X) {
    if (!Przeciecie_Prostych_3D_w_przedziale(store.Settings, A, B, C, D, false, X)) return false;
    // The crossing counts by its distance from the ends: a fraction of a long
    // line compared with a length would keep a crossing near an end from
    // ever being offered, and the two lines would cross without a node.
    const float t = store.Settings.MergePrecision;
    return OdlRec(A, X) > t && OdlRec(X, B) > t && OdlRec(C, X) > t && OdlRec(X, D) > t;
}

namespace {

// The box of the points of the new lines from ww on.
std::optional<std::pair<TPoint3D, TPoint3D>> NewLinesBox(const ModelStore& s, int ww,
                                                         const AddedLines* added) {
    std::optional<std::pair<TPoint3D, TPoint3D>> box;
    for (int L = std::max(1, ww); L <= s.Header.N; ++L) {
        const ModelObject& o = std::as_const(s).Obj(L);
        if ((added && !added->Has(L)) || o.Kind != KindLine) continue;
        for (int k = 1; k <= std::min<int>(o.Len(1), ObjectListSize); ++k) {
            const int p = o.Ref(1, k);
            if (p < 1 || p > s.Header.N) continue;
            const TPoint3D& at = std::as_const(s).Obj(p).Point;
            if (!box) box.emplace(at, at);
            box->first = {std::min(box->first.X, at.X), std::min(box->first.Y, at.Y),
                          std::min(box->first.Z, at.Z)};
            box->second = {std::max(box->second.X, at.X), std::max(box->second.Y, at.Y),
                           std::max(box->second.Z, at.Z)};
        }
    }
    return box;
}

} // namespace

bool Czy_linia_przecina_linie_lub_punkt(ModelStore& store, LineCrossingsUses nb, int ww, int group,
                                        bool surfaceSide, OfferMemory& memory, AddedLines* added,
                                        NearbyObjects* nearGiven) {
    const float t = store.Settings.MergePrecision;
    bool divided = false;
    auto cancelled = [&] {
        memory = mrCancel;
        return false;
    };

    // The new lines: those of the add and the parts they are cut into. Lines
    // of the model cut on the way (their halves come after ww too) are not
    // searched again: what they cross was there before this add.
    auto isNew = [&](int L) { return !added || added->Has(L); };

    std::optional<NearbyObjects> own;
    if (!nearGiven) {
        const auto box = NewLinesBox(store, ww, added);
        if (!box) return false; // no new line with points: nothing to search
        own.emplace(store, box->first, box->second);
    }
    NearbyObjects& near = nearGiven ? *nearGiven : *own;

    // Stage 1: points lying on the new straight lines.
    for (int L = std::max(1, ww); L <= store.Header.N; ++L) {
        Straight l;
        if (!isNew(L) || !StraightLine(store, L, l)) continue;
        const float len = OdlRec(l.A, l.B);
        for (int i : near.Points(store)) {
            if (i == l.P1 || i == l.P2 || std::as_const(store).Obj(i).Kind != KindPoint) continue;
            float x, y, z, off;
            const float d = Rzut_Punktu_na_Prosta(store.Settings, l.A, l.B, std::as_const(store).Obj(i).Point, x, y, z, off);
            if (!(d <= t && off > 0 && off < len)) continue;
            const OfferAnswer answer = AskOffer(store, nb, PointOnLineText(store, i), memory);
            if (answer == OfferAnswer::Cancel) return cancelled();
            if (answer == OfferAnswer::Refuse) continue;
            divided = true;
            const LineSplit made = Split(store, nb, L, double(off) / len, surfaceSide, added, near);
            if (made.Point == i) store.Obj(i).Groups.Include(group);
            // A line cut here is done with; its halves come later in the scan.
            if (made) break;
        }
    }

    // Stage 2: existing lines that the new lines cross. Every new line is
    // searched, the segments of a new multiline and both halves of a line
    // cut in stage 1 included.
    for (int L = std::max(1, ww); L <= store.Header.N; ++L) {
        Straight l;
        if (!isNew(L) || !StraightLine(store, L, l)) continue;
        const double AB = OdlRec(l.A, l.B);
        for (int k : near.Lines(store, L)) {
            TPoint3D X;
            double u = 0;
            Straight m;
            const bool straight = StraightLine(store, k, m);
            if (straight) {
                if (!BoxesMeet(l, m, t) || !SegmentsCross(store, l.A, l.B, m.A, m.B, X)) continue;
                u = OdlRec(m.A, X) / double(OdlRec(m.A, m.B));
            } else if (!SegmentPiercesArc(store, k, l.A, l.B, X, u)) {
                continue;
            }
            const OfferAnswer answer = AskOffer(store, nb, CrossingText(store, L, k), memory);
            if (answer == OfferAnswer::Cancel) return cancelled();
            if (answer == OfferAnswer::Refuse) continue;
            divided = true;
            const LineSplit cut = Split(store, nb, k, u, true, added, near);
            if (!cut) continue;
            store.Obj(cut.Point).Groups.Include(group);
            // The new line is cut through the very point made on the other.
            const double s = OdlRec(l.A, std::as_const(store).Obj(cut.Point).Point) / AB;
            if (Split(store, nb, L, s, surfaceSide, added, near)) break;
        }
    }
    return divided;
}

} // namespace kelta
