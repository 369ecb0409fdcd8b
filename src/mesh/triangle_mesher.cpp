// The triangle mesher (rows parallel to a base side, shrinking towards the
// opposite corner) and the fallback split into fan triangles around the
// surface's centre.

#include <QStringLiteral>
#include <algorithm>
#include <cmath>
#include <utility>

#include "core/element_types.h"
#include "core/geometry_lines.h"
#include "core/geometry_vectors.h"
#include "core/model_store.h"
#include "mesh/mesh_run.h"
#include "mesh/surface_meshing.h"

namespace kelta {

namespace {

double Distance(const TPoint3D& a, const TPoint3D& b) {
    const double x = double(a.X) - b.X, y = double(a.Y) - b.Y, z = double(a.Z) - b.Z;
    return std::sqrt(x * x + y * y + z * z);
}

TPoint3D Along(const TPoint3D& a, const TPoint3D& b, int k, int n) {
    return PointAlong(a, b, k, n);
}

bool IsArc(const ModelObject& line) {
    return line.Len(2) <= 1 && line.Len(1) == 3;
}

// Lays the elements of one triangle surface.
class TrianglePaving {
  public:
    TrianglePaving(MeshRun& run, int index, const SurfaceWords& w)
        : run_(run), s_(run.Store), index_(index), w_(w) {
        const int type = std::as_const(s_).Obj(index).ElementType;
        quadType_ = type;
        triType_ = TriangleTwin(type);
        splitQuads_ = HasThreeCorners(type);
        noTwin_ = IsElementType(triType_) && ElementType(triType_).Corners == 4;
    }

    int Node(const TPoint3D& p) { return run_.NewNode(p); }
    TPoint3D At(int n) const { return s_.Mesh(n).Coordinates; }

    // A quadrilateral of the pattern, or two triangles along its shorter diagonal.
    void Quad(int k1, int k2, int k3, int k4) {
        if (!splitQuads_) {
            AddSurfaceElement(run_, index_, w_, quadType_, k1, k2, k3, k4);
            return;
        }
        if (Distance(At(k2), At(k4)) < Distance(At(k1), At(k3))) {
            Triangle(k2, k4, k1);
            Triangle(k4, k2, k3);
        } else {
            Triangle(k3, k4, k1);
            Triangle(k1, k2, k3);
        }
    }
    void Triangle(int k1, int k2, int k3) { AddSurfaceElement(run_, index_, w_, triType_, k1, k2, k3, k3); }
    // A triangle of the pattern that a quadrilateral type without a triangle
    // twin keeps; in the regular pattern each such one is reported.
    void PatternTriangle(int k1, int k2, int k3, bool regular) {
        Triangle(k1, k2, k3);
        if (regular && noTwin_ && !splitQuads_) {
            warned_ = true;
            run_.Log(QStringLiteral("Ostrzeżenie przy generacji powierzchni nr %1").arg(index_),
                     QStringLiteral("Warning of generation of surface no. %1").arg(index_));
            run_.Log(QStringLiteral("Zamieniono na trójkątne elementy"),
                     QStringLiteral("has changed on triangular elements"));
        }
    }
    bool Warned() const { return warned_; }

  private:
    MeshRun& run_;
    ModelStore& s_;
    int index_;
    SurfaceWords w_;
    int quadType_ = 0, triType_ = 0;
    bool splitQuads_ = false, noTwin_ = false, warned_ = false;
};

// The triangle mesher. A fan triangle of the fallback may take an arc side
// as its base when that side has the fewest segments: its other two sides
// are the straight lines to the centre, divided alike for every fan.
int MeshTriangleRows(MeshRun& run, int Index, int D1, int D2, int D3, const SurfaceWords& w, bool arcBase) {
    ModelStore& s = run.Store;
    const ModelObject& o = std::as_const(s).Obj(Index);
    if (o.Len(1) < 3 || o.Len(2) < 3) return MesherRefused;
    const int D[3] = {D1, D2, D3};
    SidePoints L[3];
    bool arc[3];
    for (int i = 0; i < 3; ++i) {
        const int p = o.Ref(1, i + 1), line = o.Ref(2, i + 1);
        if (p < 1 || p > s.Header.N || line < 1 || line > s.Header.N) return MesherRefused;
        L[i] = SideList(s, line, std::as_const(s).Obj(p).Point, std::max(0, D[i]));
        if (L[i].size() < 2) return MesherRefused;
        arc[i] = IsArc(std::as_const(s).Obj(line));
    }
    const int S[3] = {int(L[0].size()) - 1, int(L[1].size()) - 1, int(L[2].size()) - 1};

    // The base side: the one with fewest segments that is not an arc.
    int r1 = -1;
    for (int i = 0; i < 3 && r1 < 0; ++i)
        if (S[i] <= std::min(S[(i + 1) % 3], S[(i + 2) % 3]) && !arc[i]) r1 = i;
    for (int i = 0; i < 3 && r1 < 0; ++i)
        if (!arc[i]) r1 = i;
    if (arcBase && r1 >= 0 && S[r1] > std::min(S[(r1 + 1) % 3], S[(r1 + 2) % 3]))
        for (int i = 0; i < 3; ++i)
            if (S[i] <= std::min(S[(i + 1) % 3], S[(i + 2) % 3])) {
                r1 = i;
                break;
            }
    if (r1 < 0) {
        run.Log(QStringLiteral("Jeden z boków musi być linią prostą"),
                QStringLiteral("One of sides must be a straight line"));
        return MesherFailed;
    }
    const int r2 = (r1 + 1) % 3, r3 = (r1 + 2) % 3;
    const SidePoints &base = L[r1], &L2 = L[r2], &L3 = L[r3];
    const int n = S[r1], p = S[r2], q = S[r3];
    if (n > std::min(p, q)) {
        run.Log(QStringLiteral("Linia łamana - zmień podział na większy"),
                QStringLiteral("Broken line - change division to large"));
        return MesherFailed;
    }
    const int64_t span = int64_t(std::max(p, q)) + 2;
    if (!MeshRecordsFit(int64_t(n + 2) * span * 3)) return MesherRefused;

    TrianglePaving pave(run, Index, w);
    const bool regular = n == p && n == q;

    // Rows on the chords between the points of sides r3 and r2 at the same
    // level; each row has as many segments as the one before (ordinary) or
    // one fewer (reducing), until a row of one segment is left.
    std::vector<int> prev;
    for (const TPoint3D& pt : base)
        prev.push_back(pave.Node(pt));
    int m = n, level = 0;
    const int lastLevel = std::min(p, q) - 1;
    double R0 = Distance(L2[0], L3[size_t(q)]);
    const double rho = double(n - 1) / n;
    bool reduceNext = false;
    while (m > 1) {
        ++level;
        const int rowsLeft = lastLevel - level + 1;
        const bool reduce = reduceNext || m - 1 >= rowsLeft;
        if (reduce) --m;
        const TPoint3D A = L3[size_t(q - level)], B = L2[size_t(level)];
        std::vector<int> cur;
        cur.reserve(size_t(m + 1));
        for (int k = 0; k <= m; ++k)
            cur.push_back(pave.Node(Along(A, B, k, m)));
        for (int k = 1; k <= m; ++k)
            pave.Quad(prev[size_t(k - 1)], prev[size_t(k)], cur[size_t(k)], cur[size_t(k - 1)]);
        if (reduce) pave.PatternTriangle(prev[size_t(m)], prev[size_t(m + 1)], cur[size_t(m)], regular);
        const double Li = Distance(A, B);
        reduceNext = m > 1 && R0 > 0 && Li / R0 < rho;
        if (reduceNext) R0 = Li;
        prev = std::move(cur);
    }

    // The closing strip, two nodes wide, from the last row to the corner
    // opposite the base.
    int left = prev[0], right = prev[1];
    if (p == q) {
        for (int l = level + 1; l <= p - 1; ++l) {
            const int a = pave.Node(L3[size_t(q - l)]), b = pave.Node(L2[size_t(l)]);
            if (Distance(pave.At(right), pave.At(a)) < Distance(pave.At(left), pave.At(b))) {
                pave.PatternTriangle(right, a, left, regular);
                pave.PatternTriangle(a, right, b, regular);
            } else {
                pave.PatternTriangle(b, a, left, regular);
                pave.PatternTriangle(left, right, b, regular);
            }
            left = a;
            right = b;
        }
    } else {
        // The longer side's extra points are taken up where the new diagonal
        // is the shorter one.
        int il = q - level - 1, ir = level + 1;
        while (il >= 1 || ir <= p - 1) {
            bool goLeft;
            if (il < 1)
                goLeft = false;
            else if (ir > p - 1)
                goLeft = true;
            else
                goLeft = Distance(L3[size_t(il)], pave.At(right)) < Distance(pave.At(left), L2[size_t(ir)]);
            if (goLeft) {
                const int a = pave.Node(L3[size_t(il--)]);
                pave.PatternTriangle(left, right, a, false);
                left = a;
            } else {
                const int b = pave.Node(L2[size_t(ir++)]);
                pave.PatternTriangle(left, right, b, false);
                right = b;
            }
        }
    }
    const int apex = pave.Node(L2[size_t(p)]);
    pave.PatternTriangle(left, right, apex, regular);
    return pave.Warned() ? MesherWarned : MesherDone;
}

} // namespace

int MeshTriangleSurface(MeshRun& run, int Index, int D1, int D2, int D3, const SurfaceWords& w) {
    return MeshTriangleRows(run, Index, D1, D2, D3, w, false);
}

int MeshSurfaceFallbackSplit(MeshRun& run, int Index, const SurfaceWords& w, const int D[4]) {
    ModelStore& s = run.Store;
    const int k = std::as_const(s).Obj(Index).Len(1);
    if ((k != 3 && k != 4) || std::as_const(s).Obj(Index).Len(2) < k) return MesherRefused;
    s.Settings.FallbackMeshMark = 1;

    TPoint3D corner[4];
    double cx = 0, cy = 0, cz = 0;
    for (int i = 0; i < k; ++i) {
        corner[i] = std::as_const(s).Obj(std::as_const(s).Obj(Index).Ref(1, i + 1)).Point;
        cx += corner[i].X, cy += corner[i].Y, cz += corner[i].Z;
    }
    TPoint3D normal;
    float offset;
    Plaszczyzna(corner[0], corner[1], corner[2], normal, offset);

    // The centre all fan triangles meet in: the mean of the corners, which
    // lies inside every convex surface whatever its stored centre says.
    const int C = s.AddObject(KindPoint);
    s.Obj(C).Ref(1, 1) = C;
    s.Obj(C).Len(1) = 1;
    s.Obj(C).Point = TPoint3D(float(cx / k), float(cy / k), float(cz / k));

    int g = 1;
    for (int i = 0; i < k; ++i)
        g = std::max(g, D[i]);

    auto newLine = [&](int from) {
        const int l = s.AddObject(KindLine);
        ModelObject& o = s.Obj(l);
        o.Ref(1, 1) = from;
        o.Ref(1, 2) = C;
        o.Len(1) = 2;
        o.Ref(2, 1) = l;
        o.Len(2) = 1;
        o.Divisions = int16_t(std::min(g, 32000));
        o.Groups = std::as_const(s).Obj(Index).Groups;
        o.Point = Along(std::as_const(s).Obj(from).Point, std::as_const(s).Obj(C).Point, 1, 2);
        return l;
    };

    int result = MesherDone;
    for (int i = 0; i < k; ++i) {
        const int side = std::as_const(s).Obj(Index).Ref(2, i + 1);
        if (side < 1 || side > s.Header.N) return MesherRefused;
        std::vector<std::pair<int, int>> segments; // line, divisions
        if (std::as_const(s).Obj(side).Len(2) > 1) {
            for (int j = 1; j <= s.Obj(side).Len(2); ++j) {
                const int seg = std::as_const(s).Obj(side).Ref(2, j);
                if (seg < 1 || seg > s.Header.N) return MesherRefused;
                segments.push_back({seg, std::max<int>(1, std::as_const(s).Obj(seg).Divisions)});
            }
        } else {
            segments.push_back({side, std::max(1, D[i])});
        }
        for (const auto& [seg, h] : segments) {
            const ModelObject& l = std::as_const(s).Obj(seg);
            if (l.Len(1) < 2) return MesherRefused;
            const int a = l.Ref(1, 1), b = l.Ref(1, 2);
            if (a < 1 || a > s.Header.N || b < 1 || b > s.Header.N) return MesherRefused;
            const int A = newLine(a), B = newLine(b);
            const int T = s.AddObject(KindSurface);
            {
                ModelObject& t = s.Obj(T);
                const ModelObject& d = std::as_const(s).Obj(Index);
                int c[3] = {a, b, C}, sides[3] = {seg, B, A};
                // Every fan triangle turns like the surface.
                const TPoint3D pa = s.Obj(a).Point, pb = s.Obj(b).Point, pc = s.Obj(C).Point;
                if (Dot(Cross(pb - pa, pc - pa), normal) < 0) {
                    std::swap(c[0], c[1]);
                    std::swap(sides[1], sides[2]);
                }
                for (int j = 0; j < 3; ++j) {
                    t.Ref(1, j + 1) = c[j];
                    t.Ref(2, j + 1) = sides[j];
                }
                t.Len(1) = 3;
                t.Len(2) = 3;
                t.Ref(3, 1) = T;
                t.Len(3) = 1;
                t.ElementType = d.ElementType;
                t.Groups = d.Groups;
                t.Section = d.Section;
                t.Material = d.Material;
                t.Point = (pa + pb + pc) / 3.0;
            }
            const int status = MeshTriangleRows(run, T, h, g, g, w, true);
            if (status == MesherFailed || status == MesherRefused) {
                if (result != MesherRefused) result = status;
                break;
            }
        }
    }
    return result;
}

} // namespace kelta
