#include "solidview/element_faces.h"

#include <QPoint>
#include <climits>
#include <cmath>
#include <utility>

#include "core/element_types.h"
#include "core/model_store.h"
#include "core/numbers.h"
#include "view/view_state.h"

namespace kelta {

namespace {

constexpr double DegPerRad = 57.29577951;

TPoint3D Cross(const TPoint3D& a, const TPoint3D& b) {
    return {float(double(a.Y) * b.Z - double(a.Z) * b.Y), float(double(a.Z) * b.X - double(a.X) * b.Z),
            float(double(a.X) * b.Y - double(a.Y) * b.X)};
}

double Length(const TPoint3D& a) {
    return std::sqrt(double(a.X) * a.X + double(a.Y) * a.Y + double(a.Z) * a.Z);
}

std::optional<TPoint3D> Unit(const TPoint3D& a) {
    const double l = Length(a);
    if (!(l > 0) || !std::isfinite(l)) return std::nullopt;
    return a / l;
}

bool Finite(const TPoint3D& p) {
    return std::isfinite(p.X) && std::isfinite(p.Y) && std::isfinite(p.Z);
}

// A point of the model's objects: the position of point object p.
const TPoint3D* ObjectPoint(const ModelStore& s, int p) {
    if (p < 1 || p > s.Header.N || !s.HasObjectRecord(p)) return nullptr;
    return &std::as_const(s).Obj(p).Point;
}

// The source object of an element, when the model objects are in memory.
const ModelObject* SourceObject(const ModelStore& s, const MeshRecord& r) {
    const int o = r.SourceObject;
    if (o < 1 || o > s.Header.N || !s.HasObjectRecord(o)) return nullptr;
    return &std::as_const(s).Obj(o);
}

// Turns a section axis by a node's rotations: about the global X, then Y,
// then Z axis, each by the arctangent of the rotation.
TPoint3D TurnByNode(TPoint3D a, const TPoint3D& r) {
    a = ViewState::MatrixRotateWokolDowolnejOsi({1, 0, 0}, a, float(std::atan(r.X) * DegPerRad));
    a = ViewState::MatrixRotateWokolDowolnejOsi({0, 1, 0}, a, float(std::atan(r.Y) * DegPerRad));
    return ViewState::MatrixRotateWokolDowolnejOsi({0, 0, 1}, a, float(std::atan(r.Z) * DegPerRad));
}

struct NodePoints {
    std::array<TPoint3D, 9> Rest{}, Drawn{}, Turns{}; // 1-based
};

bool BuildBar(const ModelStore& s, const MeshRecord& r, NodePoints& p, bool pair,
              SectionOutlineCache& sections, ElementFaces& out) {
    if (r.Type == BoundarySpringType || r.Section == 0) return false;
    const int on = r.Nodes[2];
    if (on < 1 || on > s.Counters.NN || !s.HasMeshRecord(on)) return false;
    const TPoint3D o = s.Mesh(on).Coordinates;
    const bool results = s.ResultsLoaded != 0;
    const bool objects = s.Settings.ModelLoaded != 0;
    // With results the orientation point follows the bar's first end as
    // drawn, at the offset it has from the line's first point (or from the
    // first node when the results carry no model objects).
    if (results && objects) {
        const ModelObject* src = SourceObject(s, r);
        const TPoint3D* first = src ? ObjectPoint(s, src->Ref(1, 1)) : nullptr;
        if (!first) return false;
        p.Drawn[3] = p.Drawn[1] + (o - *first);
        p.Rest[3] = p.Rest[1] + (o - *first);
    } else if (results) {
        p.Drawn[3] = p.Drawn[1] + (o - p.Rest[1]);
        p.Rest[3] = p.Drawn[3];
    } else {
        p.Drawn[3] = p.Rest[3] = o;
    }
    if (r.Section > s.Register.Count) return false;
    const SectionOutline* outline = sections.Outline(s, r.Section);
    if (!outline) return false;

    // Simple shapes and tubes take their axes from the rest points; the
    // other profiles from the drawn points unless results are loaded.
    const bool fromRest = !outline->Profile || outline->TubeAxes || results;
    const auto& base = fromRest ? p.Rest : p.Drawn;
    auto u = PerpendicularTowards(base[1], base[2], base[3]);
    auto n = PlaneNormal(base[1], base[2], base[3]);
    if (!u || !n) return false;
    if (pair) {
        *u = -*u;
        *n = -*n;
    }
    const bool turn = results || outline->TubeAxes;
    for (int e = 0; e < 2; ++e) {
        out.WidthAxis[size_t(e)] = turn ? TurnByNode(*u, p.Turns[size_t(e + 1)]) : *u;
        out.NormalAxis[size_t(e)] = turn ? TurnByNode(*n, p.Turns[size_t(e + 1)]) : *n;
    }
    std::array<std::array<TPoint3D, MaxOutlineCorners>, 2> at;
    for (int e = 0; e < 2; ++e)
        for (int k = 0; k < outline->CornerCount; ++k) {
            const OutlinePoint c = outline->Corners[size_t(k)];
            at[size_t(e)][size_t(k)] =
                p.Drawn[size_t(e + 1)] + out.WidthAxis[size_t(e)] * c.U + out.NormalAxis[size_t(e)] * c.N;
        }
    out.FaceCount = outline->FaceCount;
    for (int f = 0; f < outline->FaceCount; ++f) {
        const OutlineFace& of = outline->Faces[size_t(f)];
        const size_t a = of.From, b = of.To;
        SolidFace& face = out.Faces[size_t(f)];
        face.FaceCode = 0;
        if (of.Reversed)
            face.Corners = {at[1][a], at[0][a], at[0][b], at[1][b]};
        else
            face.Corners = {at[0][a], at[1][a], at[1][b], at[0][b]};
    }
    out.SectionRadius = outline->Radius;
    out.CapCount = outline->CapCount;
    for (int e = 0; e < 2; ++e)
        for (int q = 0; q < outline->CapCount; ++q)
            for (int k = 0; k < 4; ++k)
                out.Caps[size_t(e)][size_t(q)][size_t(k)] =
                    at[size_t(e)][outline->Caps[size_t(q)][size_t(k)]];
    return true;
}

bool BuildShell(const ModelStore& s, const MeshRecord& r, const NodePoints& p, ElementFaces& out) {
    if (r.Section == 0 || r.Section > s.Register.Count) return false;
    const auto t = num::ParseComma(s.Register.Entry(r.Section).Cells[1]);
    if (!t || !(*t > 0) || !std::isfinite(*t)) return false;
    const auto n = PlaneNormal(p.Drawn[1], p.Drawn[2], p.Drawn[3]);
    if (!n) return false;
    const TPoint3D off = *n * (0.5 * *t);
    const bool quad = out.Corners == 4;
    const int c = quad ? 4 : 3;
    auto& top = out.Faces[0].Corners;
    auto& bottom = out.Faces[1].Corners;
    for (int k = 0; k < 4; ++k) {
        const TPoint3D d = p.Drawn[size_t(std::min(k + 1, c))];
        top[size_t(k)] = d + off;
        bottom[size_t(k)] = d - off;
    }
    // The rims: one face per edge of the outline, k to k + 1.
    for (int k = 0; k < c; ++k) {
        const size_t a = size_t(k), b = size_t((k + 1) % c);
        out.Faces[size_t(2 + k)].Corners = {top[a], top[b], bottom[b], bottom[a]};
    }
    out.FaceCount = 2 + c;
    for (int f = 0; f < out.FaceCount; ++f)
        out.Faces[size_t(f)].FaceCode = 0;
    return true;
}

// The faces of the 8-node and the 4-node solid, as corner numbers.
constexpr std::array<std::array<int, 4>, 6> HexFaces{
    {{1, 2, 3, 4}, {5, 6, 7, 8}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 4, 8, 7}, {4, 1, 5, 8}}};
constexpr std::array<std::array<int, 4>, 4> TetFaces{
    {{1, 2, 3, 3}, {1, 2, 4, 4}, {2, 3, 4, 4}, {3, 1, 4, 4}}};

void BuildSolid(const NodePoints& p, ElementFaces& out) {
    const bool hex = out.Corners == 8;
    out.FaceCount = hex ? 6 : 4;
    for (int f = 0; f < out.FaceCount; ++f) {
        const auto& c = hex ? HexFaces[size_t(f)] : TetFaces[size_t(f)];
        SolidFace& face = out.Faces[size_t(f)];
        for (int k = 0; k < 4; ++k)
            face.Corners[size_t(k)] = p.Drawn[size_t(c[size_t(k)])];
        face.FaceCode = f + 1;
    }
}

bool AllFinite(const ElementFaces& f) {
    for (int i = 0; i < f.FaceCount; ++i)
        for (const TPoint3D& c : f.Faces[size_t(i)].Corners)
            if (!Finite(c)) return false;
    for (int e = 0; e < 2; ++e)
        for (int q = 0; q < f.CapCount; ++q)
            for (const TPoint3D& c : f.Caps[size_t(e)][size_t(q)])
                if (!Finite(c)) return false;
    return true;
}

} // namespace

const SectionOutline* SectionOutlineCache::Outline(const ModelStore& store, int entry) {
    if (entry < 1 || entry > 256 || entry > store.Register.Count) return nullptr;
    Slot& slot = slots_[size_t(entry)];
    const QString& text = store.Register.Entry(entry).Cells[9];
    const int unit = store.Units.LengthUnit;
    if (!slot.Filled || slot.Unit != unit || slot.Text != text) {
        slot.Filled = true;
        slot.Unit = unit;
        slot.Text = text;
        slot.Outline = OutlineOfSection(text, unit);
        // Found once for the entry, not for every bar drawn with it.
        if (slot.Outline) slot.Outline->Radius = SectionRadius(*slot.Outline);
    }
    return slot.Outline ? &*slot.Outline : nullptr;
}

std::optional<TPoint3D> PerpendicularTowards(const TPoint3D& p1, const TPoint3D& p2, const TPoint3D& p3) {
    // (P1 - P2) x ((P1 - P2) x (P2 - P3)) lies in the plane, across the
    // line, on the side of P3.
    const TPoint3D a = p1 - p2;
    return Unit(Cross(a, Cross(a, p2 - p3)));
}

std::optional<TPoint3D> PlaneNormal(const TPoint3D& p1, const TPoint3D& p2, const TPoint3D& p3) {
    return Unit(Cross(p1 - p2, p2 - p3));
}

bool BuildElementFaces(const ModelStore& s, const ViewState& view, int width, int height, int num, bool pair,
                       SectionOutlineCache& sections, ElementFaces& out) {
    out.FaceCount = 0;
    out.CapCount = 0;
    // Profiles need a millimetre factor and the simple shapes a length:
    // the general unit "L" has neither.
    if (s.Units.LengthUnit < 0 || s.Units.LengthUnit > 2) return false;
    if (num < 1 || num > s.Counters.NE || !s.HasMeshRecord(num)) return false;
    const MeshRecord& r = s.Mesh(num);
    if (r.MaterialWord < 0) return false;
    if (!IsElementType(r.Type)) return false;
    const ElementTypeRow& row = ElementType(r.Type);
    out.Family = row.Family;
    out.Corners = std::min(row.Corners, 8);
    if (out.Family < 2 || out.Family > 4 || out.Corners < 2) return false;
    if (out.Family > 2 && out.Corners < 3) return false;

    NodePoints p;
    const float scale = s.Counters.DeformationScale;
    const bool own = s.Options.ElementDisplacements;
    int x1 = INT_MAX, y1 = INT_MAX, x2 = INT_MIN, y2 = INT_MIN;
    for (int k = 1; k <= out.Corners; ++k) {
        const int node = r.Nodes[size_t(k - 1)];
        if (node < 1 || node > s.Counters.NN || !s.HasMeshRecord(node)) return false;
        const MeshRecord& nr = s.Mesh(node);
        const auto& v = nr.ShownResults;
        TPoint3D u{v[0], v[1], v[2]};
        if (own) {
            const auto& d = r.PointDisplacements();
            const size_t at = size_t(k - 1) * 6;
            u = {d[at], d[at + 1], d[at + 2]};
        }
        p.Rest[size_t(k)] = nr.Coordinates;
        p.Drawn[size_t(k)] = nr.Coordinates + u * scale;
        p.Turns[size_t(k)] = TPoint3D{v[3], v[4], v[5]} * scale;
        QPoint px;
        if (!view.XYZ(p.Drawn[size_t(k)], px)) return false;
        x1 = std::min(x1, px.x());
        x2 = std::max(x2, px.x());
        y1 = std::min(y1, px.y());
        y2 = std::max(y2, px.y());
    }
    // Left out only when the nodes' box lies wholly off the bitmap: a bar
    // seen close up crosses it with both ends outside.
    if (x2 < 1 || y2 < 1 || x1 >= width || y1 >= height) return false;

    bool built = false;
    if (out.Family == 2)
        built = BuildBar(s, r, p, pair, sections, out);
    else if (out.Family == 3)
        built = BuildShell(s, r, p, out);
    else {
        BuildSolid(p, out);
        built = true;
    }
    if (!built || !AllFinite(out)) {
        out.FaceCount = 0;
        out.CapCount = 0;
        return false;
    }
    return true;
}

} // namespace kelta
