#include "mesh/surface_meshing.h"

#include <QStringLiteral>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <utility>

#include "core/element_types.h"
#include "core/geometry_division.h"
#include "core/geometry_lines.h"
#include "core/geometry_vectors.h"
#include "core/messages.h"
#include "core/model_store.h"
#include "mesh/mesh_run.h"
#include "platform/memory_status.h"

namespace kelta {

namespace {

bool IsObjectOfKind(const ModelStore& s, int i, uint8_t kind) {
    return i >= 1 && i <= s.Header.N && s.HasObjectRecord(i) && std::as_const(s).Obj(i).Kind == kind;
}

double Distance(const TPoint3D& a, const TPoint3D& b) {
    const double x = double(a.X) - b.X, y = double(a.Y) - b.Y, z = double(a.Z) - b.Z;
    return std::sqrt(x * x + y * y + z * z);
}

// Takes back everything appended since the node and element counts were k and l.
void Rewind(MeshRun& run, int k, int l) {
    ModelStore& s = run.Store;
    if (s.Counters.NN > k) run.Nodes.Drop(k + 1);
    s.Counters.NN = k;
    s.Counters.NE = l;
}

void LogNumber(MeshRun& run, int Index) {
    run.Log(QStringLiteral("no. %1").arg(Index));
}

// A surface the meshers cannot take: message 39, its text and the number in
// the log, and the error flag.
void Refuse(MeshRun& run, int Index) {
    ModelStore& s = run.Store;
    s.MeshErrorFlag = 1;
    MessageOut(s, run.Nb, 39);
    run.Log(MessageText(39, s.Language));
    LogNumber(run, Index);
}

} // namespace

// ---- shared by the meshers ----

SidePoints SideList(ModelStore& s, int line, const TPoint3D& from, int divisions) {
    SidePoints out;
    if (!IsObjectOfKind(s, line, KindLine)) return out;
    TPoint3R pts;
    Pnts3D_Create(pts);
    int dlug = divisions;
    Punkty_Wielolinia_podzial(s, line, dlug, pts, false, false);
    if (dlug < 2) return out;
    out.reserve(size_t(dlug));
    for (int k = 1; k <= dlug; ++k)
        out.push_back(Pnts3D_Get(pts, k));
    if (Distance(out.front(), from) > s.Settings.MergePrecision) std::reverse(out.begin(), out.end());
    return out;
}

int TriangleTwin(int type) {
    switch (type) {
    case 4:
        return 3;
    case 6:
        return 5;
    case 8:
        return 7;
    default:
        return type;
    }
}

bool HasThreeCorners(int type) {
    return IsElementType(type) && ElementType(type).Corners == 3;
}

int AddSurfaceElement(MeshRun& run, int surface, const SurfaceWords& w, int type, int k1, int k2, int k3,
                      int k4) {
    ModelStore& s = run.Store;
    const int e = run.NewElement();
    MeshRecord& r = s.Mesh(e);
    const ModelObject& o = std::as_const(s).Obj(surface);
    r.Type = type;
    r.NonlinearWord = w.Nonlinear;
    r.MaterialWord = w.Material;
    r.BlockWord = w.Source;
    r.Nodes = {k1, k2, k3, k4, 0, 0, 0, 0};
    r.ElementGroups = o.Groups;
    r.Section = o.Section;
    r.Material = o.Material;
    return e;
}

int CopyElement(MeshRun& run, int e, int k1, int k2, int k3, int k4) {
    ModelStore& s = run.Store;
    const int n = run.NewElement();
    const MeshRecord& a = s.Mesh(e);
    MeshRecord& r = s.Mesh(n);
    r.Type = a.Type;
    r.NonlinearWord = a.NonlinearWord;
    r.MaterialWord = a.MaterialWord;
    r.BlockWord = a.BlockWord;
    r.ElementGroups = a.ElementGroups;
    r.ElementRegisters = a.ElementRegisters;
    r.Section = a.Section;
    r.Material = a.Material;
    r.SourceObject = a.SourceObject;
    r.Nodes = {k1, k2, k3, k4, 0, 0, 0, 0};
    return n;
}

void SplitAlongShorterDiagonal(MeshRun& run, int e, int type) {
    ModelStore& s = run.Store;
    const auto k = s.Mesh(e).Nodes;
    auto at = [&](int i) { return s.Mesh(k[size_t(i)]).Coordinates; };
    s.Mesh(e).Type = type;
    if (Distance(at(1), at(3)) < Distance(at(0), at(2))) {
        s.Mesh(e).Nodes = {k[0], k[1], k[3], k[3], 0, 0, 0, 0};
        CopyElement(run, e, k[1], k[2], k[3], k[3]);
    } else {
        s.Mesh(e).Nodes = {k[0], k[1], k[2], k[2], 0, 0, 0, 0};
        CopyElement(run, e, k[0], k[2], k[3], k[3]);
    }
}

bool SplitWarpedQuadrilaterals(MeshRun& run, int surface, int first, const QString& digit, bool log) {
    ModelStore& s = run.Store;
    const int last = s.Counters.NE;
    const float t = s.Settings.MergePrecision;
    bool split = false;
    for (int e = first; e <= last; ++e) {
        const int type = s.Mesh(e).Type;
        if (!IsElementType(type) || ElementType(type).Corners != 4) continue;
        const auto k = s.Mesh(e).Nodes;
        auto at = [&](int i) { return s.Mesh(k[size_t(i)]).Coordinates; };
        TPoint3D n;
        float d;
        Plaszczyzna(at(0), at(1), at(3), n, d);
        const double off = std::fabs(Dot(n, at(2)) + d);
        if (off <= t) continue;
        if (!split && log)
            run.Log(
                digit + QStringLiteral("Niektóre elementy powierzchni nr %1 nie są płaskie. Zamieniono je na "
                                       "trójkąty")
                            .arg(surface),
                digit +
                    QStringLiteral("Some elements of surface no. %1 are not plane. Changed they to triangle")
                        .arg(surface));
        split = true;
        SplitAlongShorterDiagonal(run, e, TriangleTwin(type));
    }
    return split;
}

bool MeshRecordsFit(int64_t records) {
    if (records < 0) return false;
    // A record and what the heap keeps beside it; the scheme loads are few
    // while meshing.
    constexpr int64_t perRecord = int64_t(sizeof(MeshRecord)) + 96;
    constexpr int64_t most = int64_t(INT32_MAX) - 2;
    if (records > most) return false;
    const int64_t free = platform::AvailableMemoryBytes();
    return free < 0 || records * perRecord < free;
}

// ---- the choice of a mesher ----

namespace {

struct SurfaceGeometry {
    int Corners = 0;
    TPoint3D Corner[4];
    int Side[4] = {0, 0, 0, 0};
    bool Flagged[4] = {false, false, false, false};
    bool Straight = true; // every side a two-point line
};

bool ReadGeometry(ModelStore& s, int Index, SurfaceGeometry& g) {
    const ModelObject& o = std::as_const(s).Obj(Index);
    g.Corners = o.Len(1);
    if ((g.Corners != 3 && g.Corners != 4) || o.Len(2) < g.Corners) return false;
    for (int k = 0; k < g.Corners; ++k) {
        const int p = o.Ref(1, k + 1), l = o.Ref(2, k + 1);
        if (!IsObjectOfKind(s, p, KindPoint) || !IsObjectOfKind(s, l, KindLine)) return false;
        g.Corner[k] = std::as_const(s).Obj(p).Point;
        g.Side[k] = l;
    }
    TPoint3D n;
    float d;
    Plaszczyzna(g.Corner[0], g.Corner[1], g.Corner[2], n, d);
    for (int k = 0; k < g.Corners; ++k) {
        const ModelObject& l = std::as_const(s).Obj(g.Side[k]);
        const bool multi = l.Len(2) > 1;
        const bool arc = !multi && l.Len(1) == 3;
        if (multi || l.Len(1) != 2) g.Straight = false;
        if (arc || multi) {
            const TPoint3D c = SrodekMultiLinii(s, g.Side[k]);
            g.Flagged[k] = std::fabs(Dot(n, c) + d) > s.Settings.MergePrecision;
        }
    }
    return true;
}

// Runs a mesher whose failure by exception leads to the fallback split.
template <typename F>
int Protected(MeshRun& run, int Index, const SurfaceWords& w, const int D[4], F&& mesher) {
    ModelStore& s = run.Store;
    const int k = s.Counters.NN, l = s.Counters.NE;
    try {
        return mesher();
    } catch (const std::exception&) {
        Rewind(run, k, l);
        return MeshSurfaceFallbackSplit(run, Index, w, D);
    }
}

int MeshQuadrilateral(MeshRun& run, int Index, const SurfaceWords& w, const SurfaceGeometry& g,
                      const int D[4]) {
    ModelStore& s = run.Store;
    const bool flagged = g.Flagged[0] || g.Flagged[1] || g.Flagged[2] || g.Flagged[3];
    const bool mapped = D[0] == D[2] && D[1] == D[3];
    if (!flagged) {
        if (mapped)
            return Protected(run, Index, w, D, [&] {
                return g.Straight ? MeshQuadSurfaceStraight(run, Index, D[0], D[1], w)
                                  : MeshQuadSurfaceCurved(run, Index, D[0], D[1], w);
            });
        const int P = std::max(D[0], D[2]), Q = std::max(D[1], D[3]);
        if (P < 1 || Q < 1 || P / Q > 3 || Q / P > 3) return MesherRefused;
        return Protected(run, Index, w, D, [&] { return MeshQuadSurfaceTransition(run, Index, w); });
    }
    if (mapped) return MeshQuadSurfaceCurved(run, Index, D[0], D[1], w);
    if ((D[0] + D[1] + D[2] + D[3]) % 2 != 0 || std::abs(D[0] - D[2]) > 2 || std::abs(D[1] - D[3]) > 2) {
        // No quadrilateral pattern fits: triangles around the centre, with a warning.
        run.Log(QStringLiteral("Ostrzeżenie przy generacji powierzchni nr %1").arg(Index),
                QStringLiteral("Warning of generation of surface no. %1").arg(Index));
        run.Log(QStringLiteral("Zamieniono na trójkątne elementy"),
                QStringLiteral("has changed on triangular elements"));
        const int status = MeshSurfaceFallbackSplit(run, Index, w, D);
        if (status == MesherDone && s.MeshErrorFlag == 0) s.MeshErrorFlag = 2;
        return status == MesherDone ? MesherWarned : status;
    }
    return MeshQuadSurfaceTransition(run, Index, w);
}

} // namespace

int MeshSurface(MeshRun& run, int Index, const SurfaceWords& w, int D1, int D2, int D3, int D4) {
    ModelStore& s = run.Store;
    // The helper point at the surface's centre, appended on every call.
    const TPoint3D centre = std::as_const(s).Obj(Index).Point;
    const int helper = s.AddObject(KindPoint);
    s.Obj(helper).Ref(1, 1) = helper;
    s.Obj(helper).Len(1) = 1;
    s.Obj(helper).Point = centre;

    const int k = s.Counters.NN, l = s.Counters.NE;
    // A line without a division count is one segment, as its points are.
    D1 = std::max(1, D1), D2 = std::max(1, D2), D3 = std::max(1, D3), D4 = std::max(1, D4);
    const int D[4] = {D1, D2, D3, D4};
    SurfaceGeometry g;
    int status = MesherRefused;
    if (ReadGeometry(s, Index, g)) {
        if (std::all_of(g.Flagged, g.Flagged + g.Corners, [](bool f) { return f; })) {
            run.Log(QStringLiteral("Jeden z boków musi być linią prostą"),
                    QStringLiteral("One of sides must be a straight line"));
            status = MesherFailed;
        } else if (g.Corners == 3) {
            status =
                Protected(run, Index, w, D, [&] { return MeshTriangleSurface(run, Index, D1, D2, D3, w); });
        } else {
            status = MeshQuadrilateral(run, Index, w, g, D);
        }
    }
    if (status != MesherRefused && status != MesherFailed && s.Counters.NE == l) status = MesherRefused;
    if (status == MesherRefused) {
        Rewind(run, k, l);
        Refuse(run, Index);
    } else if (status == MesherFailed) {
        Rewind(run, k, l);
        s.MeshErrorFlag = 1;
        LogNumber(run, Index);
    }
    return status;
}

} // namespace kelta
