/*
 * Turns line objects into numbered point lists and derives from them division counts and the
 * centres of lines, surfaces, solids and mesh elements. DrawingPoints and DivisionPoints share one
 * scheme: a simple line is worked out from its two or three defining points, while a multiline
 * goes through ChainMembers, which calls back for its members one level deeper. Arcs in both end
 * in Punkty_na_okregu, which also widens the extent box. Surface centres read the stored positions
 * of lines, and six-faced solids those of faces, so these must be up to date first.
 */
#include "core/geometry_division.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/element_types.h"
#include "core/geometry_lines.h"
#include "core/geometry_vectors.h"
#include "core/model_store.h"
#include "core/neighbours.h"
#include "core/numbers.h"

namespace kelta {

namespace {

constexpr int MaxChainDepth = 16; // multilines of multilines; guards a line that names itself

bool IsObject(const ModelStore& s, int i) {
    return i >= 1 && i <= s.Header.N && s.HasObjectRecord(i);
}

bool IsLine(const ModelStore& s, int i) {
    return IsObject(s, i) && std::as_const(s).Obj(i).Kind == KindLine;
}

// List 1 of a line holds its points and list 2 its member lines. ChainMembers reads members 1 and
// 2 without checking the count, so only a line with at least two may be sent there.
bool IsSimpleLine(const ModelStore& s, int i) {
    return IsLine(s, i) && std::as_const(s).Obj(i).Len(2) <= 1;
}

// The defining points of a simple line (2 straight, 3 arc: start, end,
// centre); 0 when a point reference is broken.
int DefiningPoints(const ModelStore& s, int Num, TPoint3D (&p)[3], int (&nums)[3]) {
    const ModelObject& o = std::as_const(s).Obj(Num);
    const int n = o.Len(1);
    if (n != 2 && n != 3) return 0;
    // The arrays are filled up to the first broken reference, so the caller may read them only
    // when the result is not 0.
    for (int k = 0; k < n; ++k) {
        nums[k] = o.Ref(1, k + 1);
        if (!IsObject(s, nums[k])) return 0;
        p[k] = std::as_const(s).Obj(nums[k]).Point;
    }
    return n;
}

void EnsureList(TPoint3R& l) {
    if (PntsCapacity(l) == 0) Pnts3D_Create(l);
}

bool Touch(const ModelStore& s, const TPoint3D& a, const TPoint3D& b) {
    return OdlRec(a, b) <= s.Settings.MergePrecision;
}

// The point lists of the multilines and arcs met in one pass over an
// unchanged model, each computed once: a multiline may name the same member,
// or a multiline of many members, again and again, and recomputing it at
// every mention would cost the product of the member counts of every level.
using PointMemo = std::unordered_map<int, std::vector<TPoint3D>>;

// The remembered list of line Num into out; its count, or -1 when none.
int Recall(const PointMemo* memo, int Num, TPoint3R& out) {
    // -1 means not computed yet, while 0 is a remembered answer, "no points", which callers accept
    // so that a failed line is not tried again. The key is the line number alone, so one memo must
    // not serve both DrawingPoints and DivisionPoints, or calls with different flags.
    if (!memo) return -1;
    const auto it = memo->find(Num);
    if (it == memo->end()) return -1;
    const int n = int(it->second.size());
    for (int k = 0; k < n; ++k)
        Pnts3D_Add(out, k + 1, it->second[size_t(k)]);
    return n;
}

// Only the first n points are copied, because the list may hold more: after a gap ChainMembers
// returns 0 with the points chained so far still in it.
int Remember(PointMemo* memo, int Num, const TPoint3R& pts, int n) {
    if (memo)
        memo->emplace(Num, std::vector<TPoint3D>(pts.Points.begin(), pts.Points.begin() + std::max(n, 0)));
    return n;
}

// Produces the points of one member line into a list and returns their count.
using MemberPoints = std::function<int(int member, TPoint3R& pts)>;

// Chains the members of multiline Num: the first oriented towards the second,
// every further one appended in its own order or reversed, shared points once.
int ChainMembers(const ModelStore& s, int Num, const MemberPoints& produce, TPoint3R& out) {
    const ModelObject& o = std::as_const(s).Obj(Num);
    const int members = o.Len(2);
    TPoint3R first, next;
    Pnts3D_Create(first);
    Pnts3D_Create(next);
    const int n1 = produce(o.Ref(2, 1), first);
    if (n1 == 0) return 0;
    int n2 = produce(o.Ref(2, 2), next);
    if (n2 == 0) return 0;
    const TPoint3D s2 = Pnts3D_Get(next, 1), e2 = Pnts3D_Get(next, n2);
    const TPoint3D last1 = Pnts3D_Get(first, n1);
    // Only the last point of the first member is tested. If member 1 runs (1, 0) to (0, 0) and
    // member 2 runs (1, 0) to (2, 0), then (0, 0) touches neither end of member 2, so member 1 is
    // copied reversed. Whether its other end really touches is found out in the loop below, which
    // returns 0 on a gap.
    const bool ownOrder = Touch(s, last1, s2) || Touch(s, last1, e2);
    EnsureList(out);
    int dlug = 0;
    for (int k = 1; k <= n1; ++k)
        Pnts3D_Add(out, ++dlug, Pnts3D_Get(first, ownOrder ? k : n1 - k + 1));
    for (int m = 2; m <= members; ++m) {
        // Member 2 is already in next from the orientation test, so it is not produced a second
        // time. From member 3 on the list is reused, and n alone tells how many of its entries are
        // valid.
        int n = n2;
        if (m > 2) n = produce(o.Ref(2, m), next);
        if (n == 0) return 0;
        const TPoint3D end = Pnts3D_Get(out, dlug);
        if (Touch(s, Pnts3D_Get(next, 1), end)) {
            // Starting at 2 leaves out the shared point: members of 3 and 4 points chain to 6.
            for (int k = 2; k <= n; ++k)
                Pnts3D_Add(out, ++dlug, Pnts3D_Get(next, k));
        } else if (Touch(s, Pnts3D_Get(next, n), end)) {
            for (int k = n - 1; k >= 1; --k)
                Pnts3D_Add(out, ++dlug, Pnts3D_Get(next, k));
        } else {
            return 0;
        }
    }
    return dlug;
}

int DrawingPoints(ModelStore& s, int Num, bool Bez_Luku, TPoint3R& out, int depth, PointMemo* memo) {
    // A line that names itself, directly or through others, ends here with 0. ChainMembers passes
    // that 0 up through the levels above, so the whole chain yields no points.
    if (!IsLine(s, Num) || depth > MaxChainDepth) return 0;
    EnsureList(out);
    if (const int n = Recall(memo, Num, out); n >= 0) return n;
    if (std::as_const(s).Obj(Num).Len(2) >= 2) {
        const int n = ChainMembers(
            s, Num, [&](int m, TPoint3R& pts) { return DrawingPoints(s, m, Bez_Luku, pts, depth + 1, memo); },
            out);
        return Remember(memo, Num, out, n);
    }
    TPoint3D p[3];
    int nums[3];
    const int n = DefiningPoints(s, Num, p, nums);
    if (n == 2) {
        if (OdlRec(p[0], p[1]) < s.Settings.MergePrecision) return 0;
        Pnts3D_Add(out, 1, p[0]);
        Pnts3D_Add(out, 2, p[1]);
        return 2;
    }
    if (n != 3) return 0;
    // With the centre in the middle, the first and last points are still the arc's ends, which is
    // what ChainMembers needs to join it to its neighbours.
    if (Bez_Luku) {
        Pnts3D_Add(out, 1, p[0]);
        Pnts3D_Add(out, 2, p[2]);
        Pnts3D_Add(out, 3, p[1]);
        return 3;
    }
    const float t = s.Settings.MergePrecision;
    if (OdlRec(p[0], p[1]) < t || OdlRec(p[1], p[2]) < t) return 0;
    // A stored count of 0 or less still gives one segment; 8 divisions give 9 points.
    const int div = std::max<int>(1, std::as_const(s).Obj(Num).Divisions);
    TPoint3R we;
    Pnts3D_Create(we);
    for (int k = 0; k < 3; ++k)
        Pnts3D_Add(we, k + 1, p[k]);
    Punkty_na_okregu(s, we, out, div); // drawing moves no point
    return Remember(memo, Num, out, div + 1);
}

int DivisionPoints(ModelStore& s, int Num, int dlugIn, TPoint3R& out, bool meshDown, bool moveEnd, int depth,
                   PointMemo* memo) {
    if (!IsLine(s, Num) || depth > MaxChainDepth) return 0;
    EnsureList(out);
    const ModelObject& o = std::as_const(s).Obj(Num);
    if (o.Len(2) >= 2) {
        // Members (taken with their own division counts) are remembered; the
        // line asked for is not, as its count may be asked for anew.
        if (const int n = depth > 0 ? Recall(memo, Num, out) : -1; n >= 0) return n;
        const int n = ChainMembers(
            s, Num,
            [&](int m, TPoint3R& pts) {
                // The 0 makes a member use its own stored count, so the dlugIn given for a
                // multiline has no effect.
                return DivisionPoints(s, m, 0, pts, meshDown, moveEnd, depth + 1, memo);
            },
            out);
        return depth > 0 ? Remember(memo, Num, out, n) : n;
    }
    TPoint3D p[3];
    int nums[3];
    const int n = DefiningPoints(s, Num, p, nums);
    if (n == 0) return 0;
    // At least one segment, whatever the stored count says.
    const int dlug = std::max(2, dlugIn == 0 ? int(o.Divisions) + 1 : dlugIn + 1);
    if (n == 3) {
        TPoint3R we;
        Pnts3D_Create(we);
        for (int k = 0; k < 3; ++k)
            Pnts3D_Add(we, k + 1, p[k]);
        Punkty_na_okregu(s, we, out, dlug - 1, moveEnd ? nums[1] : 0);
        return dlug;
    }
    const TPoint3D A = p[0], B = p[1];
    struct Station {
        double offset;
        TPoint3D point;
    };
    // Stations stay sorted by their distance from A, because the mesh nodes below are placed by
    // binary search.
    std::vector<Station> st;
    st.reserve(size_t(dlug));
    const double L = OdlRec(A, B);
    for (int k = 0; k < dlug; ++k) {
        const double f = double(k) / (dlug - 1);
        st.push_back(
            {f * L, TPoint3D(float(A.X + (double(B.X) - A.X) * f), float(A.Y + (double(B.Y) - A.Y) * f),
                             float(A.Z + (double(B.Z) - A.Z) * f))});
    }
    if (meshDown) {
        const float t = s.Settings.MergePrecision;
        for (int j = 1; j <= s.Counters.NN; ++j) {
            if (!s.HasMeshRecord(j)) continue;
            const TPoint3D q = s.Mesh(j).Coordinates;
            float x, y, z, off;
            const float h = Rzut_Punktu_na_Prosta(s.Settings, A, B, q, x, y, z, off);
            // A node must lie within the merge precision of the line and between its ends, more
            // than t beyond A.
            if (h > t || !(off > t) || !(off < L)) continue;
            // The station at L is in the list too, so a node within t of B is dropped here
            // although the test above lets it through. Nodes already inserted also count, so of
            // two nodes at the same place the lower number is used.
            const bool taken = std::any_of(st.begin(), st.end(),
                                           [&](const Station& a) { return std::fabs(a.offset - off) <= t; });
            if (taken) continue;
            // Inserting in order keeps the polyline from running back on itself. On a line of
            // length 3 cut in three, a node at 1.4 goes between the stations at 1 and 2, and the
            // function returns 5 points instead of 4. The node's own coordinates are stored, so
            // the new bar ends exactly on it.
            const auto at = std::upper_bound(st.begin(), st.end(), double(off),
                                             [](double v, const Station& a) { return v < a.offset; });
            st.insert(at, {double(off), q});
        }
    }
    for (size_t k = 0; k < st.size(); ++k)
        Pnts3D_Add(out, int(k) + 1, st[k].point);
    return int(st.size());
}

// Half-length point of a polyline, or false when there are no points.
bool HalfLengthPoint(ModelStore& s, int Num, TPoint3D& result, PointMemo* memo) {
    // A straight line's is its midpoint, worked out as below but without a
    // point list: a model's centres pass meets mostly straight lines.
    if (IsSimpleLine(s, Num) && std::as_const(s).Obj(Num).Len(1) == 2) {
        TPoint3D p[3];
        int nums[3];
        if (DefiningPoints(s, Num, p, nums) != 2) return false;
        const TPoint3D a = p[0], b = p[1];
        const double len = OdlRec(a, b);
        if (len < s.Settings.MergePrecision) return false;
        // A zero length gets this far only when the merge precision is not positive; the start
        // point then serves as the centre.
        result = !(len > 0) ? a
                            : TPoint3D(float(a.X + (double(b.X) - a.X) * 0.5), float(a.Y + (double(b.Y) - a.Y) * 0.5),
                                       float(a.Z + (double(b.Z) - a.Z) * 0.5));
        return true;
    }
    TPoint3R pts;
    Pnts3D_Create(pts);
    const int dlug = DrawingPoints(s, Num, false, pts, 0, memo);
    if (dlug == 0) return false;
    double total = 0;
    for (int k = 1; k < dlug; ++k)
        total += OdlRec(Pnts3D_Get(pts, k), Pnts3D_Get(pts, k + 1));
    result = Pnts3D_Get(pts, 1);
    const double h = total / 2;
    double acc = 0;
    // Walks the segments until half the length is reached and interpolates inside that one. With
    // segments of 1 and 3 the half is 2: the first brings acc to 1, and in the second f = (2 - 1)
    // / 3, a third of the way along. Segments of zero length are passed over, as f would divide by
    // zero; if all are, the first point stays the result.
    for (int k = 1; k < dlug; ++k) {
        const TPoint3D a = Pnts3D_Get(pts, k), b = Pnts3D_Get(pts, k + 1);
        const double len = OdlRec(a, b);
        if (len > 0 && acc + len >= h) {
            const double f = (h - acc) / len;
            result = TPoint3D(float(a.X + (double(b.X) - a.X) * f), float(a.Y + (double(b.Y) - a.Y) * f),
                              float(a.Z + (double(b.Z) - a.Z) * f));
            return true;
        }
        acc += len;
    }
    return true;
}

} // namespace

void Punkty_na_okregu(ModelStore& store, const TPoint3R& we, TPoint3R& wy, int n, int Point2) {
    EnsureList(wy);
    n = std::max(1, n);
    const TPoint3D A = Pnts3D_Get(we, 1), B = Pnts3D_Get(we, 2), C = Pnts3D_Get(we, 3);
    const double t = store.Settings.MergePrecision;
    const double R = OdlRec(A, C), chord = OdlRec(A, B);
    const TPoint3D dir = (B - A) / chord;
    // Distance of the centre from the chord's line: zero for three collinear points.
    const double off = chord > 0 ? OdlRec(Cross(C - A, dir), TPoint3D()) : 0.0;
    // A half circle from (-1, 0) to (1, 0) about (0, 0) has chord = 2R but off = 0: its three
    // points fix no plane, so it takes the straight branch.
    const bool arc = R > t && chord > t && chord <= 2 * R && off > t;
    if (!arc) {
        for (int g = 0; g <= n; ++g) {
            const double f = double(g) / n;
            const TPoint3D p(float(A.X + (double(B.X) - A.X) * f), float(A.Y + (double(B.Y) - A.Y) * f),
                             float(A.Z + (double(B.Z) - A.Z) * f));
            Pnts3D_Add(wy, g + 1, p);
            IfMinMaxData(store, p);
        }
        // Returning here skips the Point2 step, so points that define no arc never move the end
        // point object.
        return;
    }
    // The arcsine gives at most a right angle, so theta is at most pi, the short way round. beta
    // is the angle at A in the isosceles triangle formed by C and the chord.
    const double theta = 2 * std::asin(chord / (2 * R));
    const double phi = theta / n, beta = (M_PI - theta) / 2;
    Pnts3D_Add(wy, 1, A);
    IfMinMaxData(store, A);
    for (int g = 1; g <= n; ++g) {
        // Where the ray from C at the angle g*phi from CA meets the chord,
        // pushed out to the circle.
        const double u = R * std::sin(g * phi) / std::sin(g * phi + beta);
        const double X[3] = {A.X + u * dir.X, A.Y + u * dir.Y, A.Z + u * dir.Z};
        const double v[3] = {X[0] - C.X, X[1] - C.Y, X[2] - C.Z};
        const double lv = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        const TPoint3D p = lv > 0 ? TPoint3D(float(C.X + R * v[0] / lv), float(C.Y + R * v[1] / lv),
                                             float(C.Z + R * v[2] / lv))
                                  : TPoint3D(float(X[0]), float(X[1]), float(X[2]));
        Pnts3D_Add(wy, g + 1, p);
        IfMinMaxData(store, p);
    }
    // At g = n the ray passes through B, so the last point is B moved to the distance R from C. If
    // A is 2 from the centre and B is 2.1, the end object is pulled in by 0.1, because the radius
    // is taken from A alone.
    if (Point2 > 0 && IsObject(store, Point2)) {
        const TPoint3D last = Pnts3D_Get(wy, n + 1);
        if (OdlRec(store.Obj(Point2).Point, last) > t) store.Obj(Point2).Point = last;
    }
}

int LineDivision(ModelStore& store, int Num) {
    const ModelSettings& st = store.Settings;
    // Written as !(size > 0), the test also refuses a size that is not a number.
    if (!st.ModelView || !st.ModelLoaded || !(st.MaxElementSize > 0) || !IsSimpleLine(store, Num)) return 0;
    ModelObject& o = store.Obj(Num);
    TPoint3D p[3];
    int nums[3];
    const int n = DefiningPoints(store, Num, p, nums);
    if (n == 0) return 0;
    int count = 1;
    if (n == 2) {
        const int type = o.ElementType;
        // Straight lines with element type 1 or 18 to 21 keep a single division, whatever their
        // length; an arc's type is not looked at.
        if (type != 1 && !(type >= 18 && type <= 21)) {
            // The length on the merge-precision grid, cut into the fewest
            // equal bars of at most the element size: the merge precision is
            // the slack that keeps a length a hair over a whole number of
            // steps from getting one more bar. Rounding the quotient instead
            // made bars up to half a step too long (0.3 m at 0.2 m in one bar).
            const double t = st.MergePrecision;
            // With t = 0.001 and an element size of 0.2, a length of 0.3 gives m = 300 and q = 0.3
            // / 0.201 = 1.49, so 2 bars. A length of 1.003 gives q = 4.99 and stays at 5 bars.
            const double L = OdlRec(p[0], p[1]);
            const double m = double(num::Round(L / t));
            const double q = m * t / (double(st.MaxElementSize) + t);
            // The small relative allowance keeps rounding noise in a quotient that should be whole
            // from adding a bar.
            const double c = std::ceil(q - 1e-9 * std::max(1.0, q));
            // The cap comes before the conversion, since turning a double beyond the range of int
            // into an int is undefined.
            count = c > 32767 ? 32767 : int(c);
        }
    } else {
        TPoint3R we, wy;
        Pnts3D_Create(we);
        Pnts3D_Create(wy);
        for (int k = 0; k < 3; ++k)
            Pnts3D_Add(we, k + 1, p[k]);
        // The arc is measured as 100 chords. Point2 is left at 0, so measuring moves no point
        // object, though the extent box is still widened.
        Punkty_na_okregu(store, we, wy, 100);
        double len = 0;
        for (int k = 1; k <= 100; ++k)
            len += OdlRec(Pnts3D_Get(wy, k), Pnts3D_Get(wy, k + 1));
        count = int(std::trunc(float(len) / st.MaxElementSize));
    }
    // Divisions is a 16-bit field, hence the upper limit; the lower one gives a line shorter than
    // one element a single division.
    count = std::clamp(count, 1, 32767);
    o.Divisions = int16_t(count);
    return count;
}

void Punkty_Wielolinia(ModelStore& store, int Num, int& dlug, bool Bez_Luku, TPoint3R& Pnts2) {
    dlug = 0;
    // The memo lives for one call only, since the model may change before the next.
    PointMemo memo;
    dlug = DrawingPoints(store, Num, Bez_Luku, Pnts2, 0, &memo);
}

void Punkty_Wielolinia_podzial(ModelStore& store, int Num, int& dlug, TPoint3R& Pnts2, bool meshButtonDown,
                               bool moveArcEnd) {
    PointMemo memo;
    // dlug is both the request and the answer. A call that asks for 4 divisions of a simple line
    // returns 5 in it, and passing that variable on unchanged would ask for 6 points, so set it
    // again before each call.
    dlug = DivisionPoints(store, Num, dlug, Pnts2, meshButtonDown, moveArcEnd, 0, &memo);
}

TPoint3D SrodekMultiLinii(ModelStore& store, int Num) {
    TPoint3D p;
    PointMemo memo;
    return HalfLengthPoint(store, Num, p, &memo) ? p : TPoint3D();
}

TPoint3D SurfaceCentre(const ModelStore& s, int Num) {
    if (!IsObject(s, Num)) return {};
    const ModelObject& o = std::as_const(s).Obj(Num);
    const int sides = o.Len(2);
    // The sides' stored positions are used, not their points, so the lines need their centres set
    // before the surface. A broken reference counts as (0, 0, 0).
    auto pos = [&](int k) {
        const int l = o.Ref(2, k);
        return IsObject(s, l) ? std::as_const(s).Obj(l).Point : TPoint3D();
    };
    if (sides == 3) return TPoint3D(pos(1) + pos(2) + pos(3)) / 3.0;
    if (sides != 4) return o.Point;
    // Ranks a pair of opposite sides: 1 when neither has more than two defining points, 2 when one
    // of them is a multiline, 3 otherwise, as with an arc. The midpoint is taken between the pair
    // with the higher rank, and a tie goes to sides 2 and 4. With arcs on 1 and 3 and straight
    // sides on 2 and 4, ranks 3 and 1 choose sides 1 and 3.
    auto rank = [&](int a, int b) {
        auto pts = [&](int k) { return IsObject(s, o.Ref(2, k)) ? int(std::as_const(s).Obj(o.Ref(2, k)).Len(1)) : 0; };
        auto segs = [&](int k) { return IsObject(s, o.Ref(2, k)) ? int(std::as_const(s).Obj(o.Ref(2, k)).Len(2)) : 0; };
        if (pts(a) <= 2 && pts(b) <= 2) return 1;
        if (segs(a) > 1 || segs(b) > 1) return 2;
        return 3;
    };
    if (rank(2, 4) >= rank(1, 3)) return (pos(2) + pos(4)) * 0.5;
    return (pos(1) + pos(3)) * 0.5;
}

TPoint3D SolidCentre(const ModelStore& s, int Num) {
    if (!IsObject(s, Num)) return {};
    const ModelObject& o = std::as_const(s).Obj(Num);
    // A solid lists its points, its lines and its faces (list 3).
    auto face = [&](int k) {
        const int f = o.Ref(3, k);
        return IsObject(s, f) ? std::as_const(s).Obj(f).Point : TPoint3D();
    };
    if (o.Len(3) == 6) {
        // Faces are paired as 1-2, 3-5 and 4-6, so the result depends on their order in list 3.
        // The centre is the midpoint of the pair whose positions lie closest together, and on a
        // tie the earlier pair is used.
        const double d1 = OdlRec(face(1), face(2)), d2 = OdlRec(face(3), face(5)),
                     d3 = OdlRec(face(4), face(6));
        if (d1 <= d2 && d1 <= d3) return (face(1) + face(2)) * TPoint3D(0.5f, 0.5f, 0.5f);
        if (d2 <= d3) return (face(3) + face(5)) * TPoint3D(0.5f, 0.5f, 0.5f);
        return (face(4) + face(6)) * TPoint3D(0.5f, 0.5f, 0.5f);
    }
    if (o.Len(3) == 4 && o.Len(1) >= 4) {
        double x = 0, y = 0, z = 0;
        for (int k = 1; k <= 4; ++k) {
            const int p = o.Ref(1, k);
            const TPoint3D q = IsObject(s, p) ? std::as_const(s).Obj(p).Point : TPoint3D();
            x += q.X, y += q.Y, z += q.Z;
        }
        return {float(x / 4), float(y / 4), float(z / 4)};
    }
    return o.Point;
}

void PrefetchLinePoints(const ModelStore& store, int j) {
    if (!IsObject(store, j)) return;
    const ModelObject& o = std::as_const(store).Obj(j);
    if (o.Kind != KindLine) return;
    // A prefetch is only a hint and changes no result. The range check in IsObject lets the caller
    // look ahead past the last object.
    for (int k = 1; k <= std::min<int>(o.Len(1), 3); ++k)
        if (IsObject(store, o.Ref(1, k))) __builtin_prefetch(&std::as_const(store).Obj(o.Ref(1, k)).Point);
}

void SrodkiObjektow(ModelStore& store, Uses<SolidViewServices> nb) {
    if (!store.Settings.ModelView) return;
    // One pass: the lines' points stay as they are, so each multiline's list
    // is computed once however often other multilines name it.
    PointMemo memo;
    const int n = store.Header.N;
    constexpr int Ahead = 8;
    for (int i = 1; i <= n; ++i) {
        // The pass ends at the first number without a record, unlike the mesh loops, which skip
        // such numbers.
        if (!store.HasObjectRecord(i)) break;
        PrefetchLinePoints(store, i + Ahead);
        ModelObject& o = store.Obj(i);
        switch (o.Kind) {
        case KindLine: {
            TPoint3D p;
            // A line without points keeps its old position. Writing a line's centre leaves the
            // memo valid, because the lists are built from the positions of the objects in list 1,
            // not from the line's own.
            if (HalfLengthPoint(store, i, p, &memo)) store.Obj(i).Point = p;
            break;
        }
        case KindSurface:
            o.Point = SurfaceCentre(store, i);
            break;
        case KindSolid:
            o.Point = SolidCentre(store, i);
            break;
        default:
            break;
        }
    }
    if (store.DepthOrderRefresh) nb.Get<SolidViewServices>().UstawKolejnoscElementow(store);
}

void SrodkiElementow(ModelStore& store, Uses<SolidViewServices> nb, bool elementDisplacements) {
    if (!store.Settings.MeshView) return;
    const double scale = store.Counters.DeformationScale;
    for (int e = 1; e <= store.Counters.NE; ++e) {
        // Elements and nodes share the record numbers: record e holds element e here, and the same
        // store is read by node number below.
        if (!store.HasMeshRecord(e)) continue;
        MeshRecord& r = store.Mesh(e);
        if (!InAny(r.ElementGroups, store.Settings.VisibleGroups) || !IsElementType(r.Type)) continue;
        // The limit keeps j inside the per-element node array.
        const int corners = std::min(ElementType(r.Type).Corners, MeshNodesPerElement);
        double dx = 0, dy = 0, dz = 0;
        for (int j = 0; j < corners; ++j) {
            if (elementDisplacements) {
                // Displacements are stored six to a corner, and the first three are used as x, y
                // and z.
                dx += r.PointDisplacements()[size_t(j) * 6];
                dy += r.PointDisplacements()[size_t(j) * 6 + 1];
                dz += r.PointDisplacements()[size_t(j) * 6 + 2];
            } else {
                const int node = r.Nodes[size_t(j)];
                // A node left out here still counts in the division by corners below, as if it had
                // not moved.
                if (node < 1 || node > store.Counters.NN || !store.HasMeshRecord(node)) continue;
                const auto& u = store.Mesh(node).ShownResults;
                dx += u[0], dy += u[1], dz += u[2];
            }
        }
        if (corners > 0) {
            dx /= corners, dy /= corners, dz /= corners;
        }
        // The result goes to DrawnCentre and Centre stays as it was, so repeated calls do not add
        // up. If one of 4 corners moves 0.4 in x, the mean is 0.1, and a scale of 10 shifts the
        // drawn centre by 1.
        r.DrawnCentre = TPoint3D(float(r.Centre.X + scale * dx), float(r.Centre.Y + scale * dy),
                                 float(r.Centre.Z + scale * dz));
    }
    if (store.DepthOrderRefresh) nb.Get<SolidViewServices>().UstawKolejnoscElementow(store);
}

} // namespace kelta
