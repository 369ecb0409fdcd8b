#include "core/object_layout.h"

#include <algorithm>

#include "core/geometry_lines.h"

namespace kelta {

namespace {

bool Touches(const std::array<int32_t, 2>& e, int32_t p) {
    return e[0] == p || e[1] == p;
}

template <class T> bool AllDifferent(std::vector<T> v) {
    std::sort(v.begin(), v.end());
    return std::adjacent_find(v.begin(), v.end()) == v.end();
}

template <class T> bool SameSet(std::vector<T> a, std::vector<T> b) {
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    return a == b;
}

// A laid-out face: side k joins corner k and corner k + 1.
struct Face {
    const SurfaceParts* Parts;
    std::array<int32_t, 2> Ends(size_t k) const {
        const size_t n = Parts->Corners.size();
        return {Parts->Corners[k], Parts->Corners[(k + 1) % n]};
    }
    bool HasSide(int32_t line) const {
        return std::find(Parts->Sides.begin(), Parts->Sides.end(), line) != Parts->Sides.end();
    }
    // The side other than `other` that ends at corner p, and its far end.
    std::optional<std::pair<int32_t, int32_t>> SideAt(int32_t p, int32_t other) const {
        for (size_t k = 0; k < Parts->Sides.size(); ++k) {
            const auto e = Ends(k);
            if (Parts->Sides[k] != other && Touches(e, p))
                return std::pair{Parts->Sides[k], e[0] == p ? e[1] : e[0]};
        }
        return std::nullopt;
    }
    // The side joining the corners a and b.
    std::optional<int32_t> SideJoining(int32_t a, int32_t b) const {
        for (size_t k = 0; k < Parts->Sides.size(); ++k) {
            const auto e = Ends(k);
            if ((e[0] == a && e[1] == b) || (e[0] == b && e[1] == a)) return Parts->Sides[k];
        }
        return std::nullopt;
    }
};

} // namespace

std::optional<SurfaceParts> LayOutSurface(const std::vector<int32_t>& sides,
                                          const std::vector<std::array<int32_t, 2>>& ends) {
    const size_t n = sides.size();
    if ((n != 3 && n != 4) || ends.size() != n) return std::nullopt;
    for (const auto& e : ends)
        if (e[0] == e[1]) return std::nullopt;
    // Start along the first line so that it runs into the second when they
    // meet there.
    int32_t start = ends[0][0], at = ends[0][1];
    if (!Touches(ends[1], at) && Touches(ends[1], start)) std::swap(start, at);
    SurfaceParts s;
    s.Corners = {start};
    s.Sides = {sides[0]};
    std::vector<bool> used(n);
    used[0] = true;
    while (s.Sides.size() < n) {
        size_t next = 0;
        for (size_t j = 1; j < n && !next; ++j)
            if (!used[j] && Touches(ends[j], at)) next = j;
        if (!next) return std::nullopt;
        used[next] = true;
        s.Corners.push_back(at);
        s.Sides.push_back(sides[next]);
        at = ends[next][0] == at ? ends[next][1] : ends[next][0];
    }
    if (at != start || !AllDifferent(s.Corners) || !AllDifferent(s.Sides)) return std::nullopt;
    return s;
}

std::optional<SolidParts> LayOutSolid(const std::vector<int32_t>& faces,
                                      const std::function<const SurfaceParts*(int32_t)>& face,
                                      const std::function<TPoint3D(int32_t)>& position) {
    const size_t n = faces.size();
    if (n != 4 && n != 6) return std::nullopt;
    const size_t corners = n == 4 ? 3 : 4;
    if (!AllDifferent(faces)) return std::nullopt;
    std::vector<Face> given;
    for (int32_t f : faces) {
        const SurfaceParts* p = face(f);
        if (!p || p->Corners.size() != corners || p->Sides.size() != corners) return std::nullopt;
        given.push_back({p});
    }

    SolidParts s;
    s.Points = given[0].Parts->Corners;
    s.Lines = given[0].Parts->Sides;
    // Which given face is F1..Fn.
    std::vector<size_t> at(n, 0);
    std::vector<bool> used(n);
    used[0] = true;
    // The side faces stand on the base's sides in order: on L1..L3 the faces
    // F2..F4 of a tetrahedron, on L1..L4 the faces F3..F6 of a hexahedron.
    const size_t firstSide = n == 4 ? 1 : 2;
    for (size_t k = 0; k < corners; ++k) {
        size_t found = 0;
        for (size_t j = 1; j < n && !found; ++j)
            if (!used[j] && given[j].HasSide(s.Lines[k])) found = j;
        if (!found) return std::nullopt;
        used[found] = true;
        at[firstSide + k] = found;
    }
    auto F = [&](size_t k) { return given[at[k - 1]]; }; // face Fk

    if (n == 4) {
        const int32_t p1 = s.Points[0], p2 = s.Points[1], p3 = s.Points[2];
        int32_t p4 = 0;
        for (int32_t c : F(2).Parts->Corners)
            if (c != p1 && c != p2) p4 = c;
        if (!p4) return std::nullopt;
        const auto l4 = F(2).SideJoining(p1, p4), l5 = F(2).SideJoining(p2, p4),
                   l6 = F(3).SideJoining(p3, p4);
        if (!l4 || !l5 || !l6) return std::nullopt;
        s.Points.push_back(p4);
        s.Lines.insert(s.Lines.end(), {*l4, *l5, *l6});
        const auto& L = s.Lines;
        if (!SameSet(F(3).Parts->Sides, {L[1], L[5], L[4]}) ||
            !SameSet(F(4).Parts->Sides, {L[2], L[3], L[5]}))
            return std::nullopt;
    } else {
        for (size_t j = 1; j < n; ++j)
            if (!used[j]) at[1] = j; // F2, the face opposite the base
        const auto& P = s.Points;
        // F3 on L1 gives the rising edges L9 at p1 and L10 at p2 and the top
        // edge L5; F4 on L2 rises by L11 at p3, F5 on L3 by L12 at p4.
        const auto l9 = F(3).SideAt(P[0], s.Lines[0]), l10 = F(3).SideAt(P[1], s.Lines[0]),
                   l11 = F(4).SideAt(P[2], s.Lines[1]), l12 = F(5).SideAt(P[3], s.Lines[2]);
        if (!l9 || !l10 || !l11 || !l12) return std::nullopt;
        const int32_t p5 = l9->second, p6 = l10->second, p7 = l11->second, p8 = l12->second;
        const auto l5 = F(3).SideJoining(p5, p6), l6 = F(4).SideJoining(p6, p7),
                   l7 = F(5).SideJoining(p7, p8), l8 = F(6).SideJoining(p8, p5);
        if (!l5 || !l6 || !l7 || !l8) return std::nullopt;
        s.Points.insert(s.Points.end(), {p5, p6, p7, p8});
        s.Lines.insert(s.Lines.end(), {*l5, *l6, *l7, *l8, l9->first, l10->first, l11->first, l12->first});
        const auto& L = s.Lines;
        // Every face must be exactly the one of the numbering.
        const std::vector<std::vector<int32_t>> sidesOf = {
            {L[0], L[1], L[2], L[3]},  {L[4], L[5], L[6], L[7]},   {L[0], L[9], L[4], L[8]},
            {L[1], L[10], L[5], L[9]}, {L[2], L[11], L[6], L[10]}, {L[3], L[8], L[7], L[11]}};
        for (size_t k = 1; k <= 6; ++k)
            if (!SameSet(F(k).Parts->Sides, sidesOf[k - 1])) return std::nullopt;
    }
    if (!AllDifferent(s.Points) || !AllDifferent(s.Lines)) return std::nullopt;
    for (size_t k = 1; k <= n; ++k)
        s.Faces.push_back(faces[at[k - 1]]);

    // The remaining points belong on the positive side of the base's plane.
    TPoint3D abc;
    float d = 0;
    Plaszczyzna(position(s.Points[0]), position(s.Points[1]), position(s.Points[2]), abc, d);
    const TPoint3D q = position(s.Points[n == 4 ? 3 : 4]);
    const double side = double(abc.X) * q.X + double(abc.Y) * q.Y + double(abc.Z) * q.Z + d;
    if (side < 0) {
        auto pick = [](const std::vector<int32_t>& v, std::initializer_list<int> order) {
            std::vector<int32_t> r;
            for (int k : order)
                r.push_back(v[size_t(k - 1)]);
            return r;
        };
        if (n == 4) {
            s.Points = pick(s.Points, {1, 3, 2, 4});
            s.Lines = pick(s.Lines, {3, 2, 1, 4, 6, 5});
            s.Faces = pick(s.Faces, {1, 4, 3, 2});
        } else {
            s.Points = pick(s.Points, {5, 6, 7, 8, 1, 2, 3, 4});
            s.Lines = pick(s.Lines, {5, 6, 7, 8, 1, 2, 3, 4, 9, 10, 11, 12});
            s.Faces = pick(s.Faces, {2, 1, 3, 4, 5, 6});
        }
    }
    return s;
}

} // namespace kelta
