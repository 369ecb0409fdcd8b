// Loads and supports of lines: each segment between two division points of
// a line hands its load to the bar between them, or, when the segment is not
// a bar of the mesh, to the nodes of the elements under its ends.

#include <cmath>
#include <functional>
#include <utility>

#include "core/element_types.h"
#include "core/geometry_division.h"
#include "core/geometry_lines.h"
#include "core/geometry_vectors.h"
#include "core/model_store.h"
#include "mesh/load_generation.h"
#include "mesh/mesh_run.h"
#include "mesh/nodal_entries.h"
#include "mesh/nodal_load_generators.h"

namespace kelta {

namespace {

enum WarningKind { NotAttachedToLine = 10, RelocatedOnLine, SkippedOnLine, NotAttachedOnLine };

TPoint3D Unit(const TPoint3D& v) {
    const double l = std::sqrt(double(Dot(v, v)));
    return l > 0 ? TPoint3D(float(v.X / l), float(v.Y / l), float(v.Z / l)) : TPoint3D{};
}

double Projected(const TPoint3D& d, int c) {
    switch ((c - 1) % 3) {
    case 0:
        return std::sqrt(double(d.Y) * d.Y + double(d.Z) * d.Z);
    case 1:
        return std::sqrt(double(d.X) * d.X + double(d.Z) * d.Z);
    default:
        return std::sqrt(double(d.X) * d.X + double(d.Y) * d.Y);
    }
}

int FirstAttached(const ModelStore& s, int object, int group, int kind) {
    int found = 0;
    ForEachEntry(std::as_const(s).Obj(object).Registers, [&](int n) {
        if (!found && n <= std::min(s.Register.Count, RegisterSize) && s.Register.Entry(n).Group == group &&
            s.Register.Entry(n).Kind == kind)
            found = n;
    });
    return found;
}

} // namespace

namespace {

// The end values q1, q2 of a trapezoidal load (kinds 3 and 5) at the
// segment's ends a and b, interpolated between its two points; false when
// its points or values are not usable.
bool TrapezoidEnds(LoadRun& lr, int n, const TPoint3D& a, const TPoint3D& b, SegmentLoad& out, double& q1,
                   double& q2) {
    ModelStore& s = lr.S;
    const float t = s.Settings.MergePrecision;
    const auto A = lr.Integer(n, 3), B = lr.Integer(n, 5);
    const auto qA = lr.Number(n, 2), qB = lr.Number(n, 4);
    if (!A || !B || !qA || !qB || !lr.IsObject(*A, KindPoint) || !lr.IsObject(*B, KindPoint)) return false;
    const TPoint3D PA = s.Obj(*A).Point, PB = s.Obj(*B).Point;
    const double Lab = OdlRec(PA, PB);
    if (Lab <= t) return false;
    const ModelSettings settings = s.Settings;
    out.At = [=](const TPoint3D& X) {
        float x, y, z, off;
        Rzut_Punktu_na_Prosta(settings, PA, PB, X, x, y, z, off);
        return *qA + (*qB - *qA) * double(off) / Lab;
    };
    q1 = out.At(a), q2 = out.At(b);
    out.Intensity = {q1, q2};
    out.Valued = true;
    return true;
}

// A load along global components: the uniform load (kind 2) and the
// gravity of the bar (4) shared out to the segment's nodes, the trapezoidal
// load (3) as its consistent end forces, and kind 5 as the values set at the
// segment's ends.
SegmentLoad ComponentLoads(LoadRun& lr, int line, int n, const TPoint3D& delta, double length, int P,
                           bool trapezoid, double q1, double q2, const std::vector<int>& comps,
                           SegmentLoad out) {
    ModelStore& s = lr.S;
    const RegisterEntry& e = s.Register.Entry(n);
    const float t = s.Settings.MergePrecision;
    if (!trapezoid) {
        const auto value = lr.Number(n, 2);
        if (!value) return out.Status = 2, out;
        out.Intensity = {*value, *value};
        out.Valued = true;
        double gravity = 0; // gamma * g * A
        if (e.Kind == 4) {
            const int material = lr.MaterialOf(std::as_const(s).Obj(line).Registers);
            const int section = FirstAttached(s, line, 2, 2);
            const auto gamma = material ? lr.Number(material, 3) : std::nullopt;
            const auto area = section ? lr.Number(section, 1) : std::nullopt;
            if (!gamma || !area) return out.Status = 2, out;
            gravity = *gamma * *value * *area;
            out.Intensity = {gravity, gravity};
        }
        const std::vector<double> shares = BarShares(P);
        for (int c : comps) {
            const double L = e.Kind == 2 ? Projected(delta, c) : length;
            if (t >= L) {
                out.Status = 2;
                out.ShortLength = true;
                break;
            }
            const double total = e.Kind == 2 ? *value * L : gravity * L;
            out.Add.push_back({0, c, total * shares.front()});
            out.Add.push_back({1, c, total * shares.back()});
            for (size_t g = 1; g + 1 < shares.size(); ++g)
                out.Add.push_back({int(1 + g), c, total * shares[g]});
        }
        return out;
    }
    for (int c : comps) {
        const double L = e.Kind == 3 ? Projected(delta, c) : 1.0;
        if (e.Kind == 3 && t >= L) {
            out.Status = 2;
            out.ShortLength = true;
            break;
        }
        if (e.Kind == 3) {
            out.Add.push_back({0, c, L * (q1 / 3 + q2 / 6)});
            out.Add.push_back({1, c, L * (q1 / 6 + q2 / 3)});
        } else {
            out.Set.push_back({0, c, q1});
            out.Set.push_back({1, c, q2});
        }
    }
    return out;
}

// A load whose keyword gives a direction at each end of the segment: across
// the bar (kinds 1 and 3: the normal of the bar's plane, of a surface, or
// towards a line), along a line (2 and 4), or towards a point or a line;
// each end's force along its direction.
SegmentLoad KeywordLoads(LoadRun& lr, int line, int numABC, int n, const TPoint3D& a, const TPoint3D& b,
                         double length, int kind, bool trapezoid, double q1, double q2, SegmentLoad out) {
    ModelStore& s = lr.S;
    const float t = s.Settings.MergePrecision;
    const int q = (kind == 3 || kind == 4 || kind == 6) ? 3 : 0;
    double J1, J2;
    int r;
    bool reference = true;
    if (!trapezoid) {
        const auto value = lr.Number(n, 2);
        if (!value) return out.Status = 2, out;
        J1 = J2 = *value * length / 2;
        out.Intensity = {*value, *value};
        const auto cell = lr.Integer(n, 4);
        r = cell ? *cell : line;
        if (!lr.IsObject(r)) return out.Status = 2, out;
    } else {
        J1 = (q1 / 3 + q2 / 6) * length;
        J2 = (q1 / 6 + q2 / 3) * length;
        const auto cell = lr.Integer(n, 7);
        r = cell ? *cell : numABC;
        reference = lr.IsObject(r);
    }
    int G = reference ? std::as_const(s).Obj(r).Kind : 3;
    if (kind == 2 || kind == 4) G = 2;
    const bool section = FirstAttached(s, line, 2, 2) != 0;
    TPoint3D d1, d2;
    auto toLine = [&](const TPoint3D& p, int l) {
        float x, y, z, off;
        Rzut_Punktu_na_Prosta(s.Settings, std::as_const(s).Obj(std::as_const(s).Obj(l).Ref(1, 1)).Point, std::as_const(s).Obj(std::as_const(s).Obj(l).Ref(1, 2)).Point, p,
                              x, y, z, off);
        return TPoint3D(x, y, z) - p;
    };
    auto barNormal = [&](TPoint3D& d) {
        TPoint3D T;
        if (!NormalThirdPoint(lr, line, a, b, T)) return false;
        float D;
        Plaszczyzna(a, b, T, d, D);
        return true;
    };
    if (kind == 1 || kind == 3) {
        if (!trapezoid) {
            if (G == 2 || !section) {
                if (!barNormal(d1)) return out.Status = 2, out;
            } else if (G == 3 && lr.IsObject(r, KindSurface)) {
                const ModelObject& f = std::as_const(s).Obj(r);
                for (int k = 1; k <= 3; ++k)
                    if (!lr.IsObject(f.Ref(1, k), KindPoint)) return out.Status = 2, out;
                float D;
                Plaszczyzna(std::as_const(s).Obj(f.Ref(1, 1)).Point, std::as_const(s).Obj(f.Ref(1, 2)).Point, std::as_const(s).Obj(f.Ref(1, 3)).Point, d1,
                            D);
            } else {
                return out.Status = 2, out;
            }
            d2 = d1;
        } else if (G == 3) {
            if (!barNormal(d1)) return out.Status = 2, out;
            d2 = d1;
        } else if (G == 2 && lr.IsObject(r, KindLine)) {
            const TPoint3D v1 = toLine(a, r), v2 = toLine(b, r);
            const bool near1 = std::sqrt(double(Dot(v1, v1))) <= t,
                       near2 = std::sqrt(double(Dot(v2, v2))) <= t;
            d1 = Unit(near1 ? v2 : v1);
            d2 = Unit(near2 ? v1 : v2);
        } else {
            lr.Warn(NotAttachedOnLine, n, line,
                    QStringLiteral("OSTRZEŻENIE: Obciążenie %1 nie przydzielone w linii %2")
                        .arg(lr.Name(n))
                        .arg(line),
                    QStringLiteral("WARNING: Load %1 not attached on line %2").arg(lr.Name(n)).arg(line));
            return out.Status = 2, out;
        }
    } else if (kind == 2 || kind == 4) {
        if (reference && lr.IsObject(r, KindLine))
            Prosta(std::as_const(s).Obj(std::as_const(s).Obj(r).Ref(1, 1)).Point, std::as_const(s).Obj(std::as_const(s).Obj(r).Ref(1, 2)).Point, d1);
        else if (!trapezoid)
            return out.Status = 2, out;
        else
            Prosta(a, b, d1);
        d2 = d1;
    } else {
        if (reference && lr.IsObject(r, KindPoint)) {
            d1 = Unit(std::as_const(s).Obj(r).Point - a);
            d2 = Unit(std::as_const(s).Obj(r).Point - b);
        } else if (reference && lr.IsObject(r, KindLine)) {
            d1 = Unit(toLine(a, r));
            d2 = Unit(toLine(b, r));
        } else {
            return out.Status = 2, out;
        }
    }
    if (Dot(d1, d1) == 0 || Dot(d2, d2) == 0) return out.Status = 2, out;
    out.Keyword = true;
    out.Valued = true;
    out.First = q + 1;
    out.Dir = {d1, d2};
    for (int k = 0; k < 3; ++k) {
        const float c1 = k == 0 ? d1.X : k == 1 ? d1.Y : d1.Z, c2 = k == 0 ? d2.X : k == 1 ? d2.Y : d2.Z;
        out.Add.push_back({0, q + 1 + k, J1 * c1});
        out.Add.push_back({1, q + 1 + k, J2 * c2});
    }
    return out;
}

} // namespace

SegmentLoad OneSegment(LoadRun& lr, int line, int numABC, int n, const TPoint3D& a, const TPoint3D& b,
                       int P) {
    ModelStore& s = lr.S;
    SegmentLoad out;
    const RegisterEntry& e = s.Register.Entry(n);
    const TPoint3D delta = b - a;
    const double length = std::sqrt(double(Dot(delta, delta)));
    const auto scheme = lr.Scheme(n);
    if (!scheme) return out.Status = 2, out;
    const bool trapezoid = e.Kind == 3 || e.Kind == 5;
    const QString keyword = e.Cells[size_t(trapezoid ? 6 : 3)];
    const std::vector<int> comps = LoadComponents(keyword);
    const int kind = LoadKindKeyword(keyword);
    double q1 = 0, q2 = 0;
    if (trapezoid && !TrapezoidEnds(lr, n, a, b, out, q1, q2)) return out.Status = 2, out;
    if (!comps.empty()) return ComponentLoads(lr, line, n, delta, length, P, trapezoid, q1, q2, comps, out);
    return KeywordLoads(lr, line, numABC, n, a, b, length, kind, trapezoid, q1, q2, out);
}

namespace {

class LineWalk {
  public:
    LineWalk(LoadRun& lr, int line) : lr_(lr), s_(lr.S), line_(line) {}

    void NotAttached(int n) {
        lr_.Warn(NotAttachedToLine, n, line_,
                 QStringLiteral("OSTRZEŻENIE: Obciążenie %1 nie przydzielone dla linii %2")
                     .arg(lr_.Name(n))
                     .arg(line_),
                 QStringLiteral("WARNING: Load %1 not attached for line %2").arg(lr_.Name(n)).arg(line_));
    }
    void Skipped(int n) {
        lr_.Warn(
            SkippedOnLine, n, line_,
            QStringLiteral("ERROR: Błąd w opisie obciążeń, pominięto obciążenie w linii nr = %1").arg(line_),
            QStringLiteral("ERROR: Mistake in loads description, load in line no. = %1 skipped").arg(line_));
    }

    // The segment between nodes w and B, on bar `bar` (0: none found).
    void OnBar(int n, int w, int B, int bar) {
        if (!bar) return Skipped(n);
        const MeshRecord& r = s_.Mesh(bar);
        const bool isBar = IsElementType(r.Type) && ElementType(r.Type).Family == 2;
        int P = isBar ? std::clamp<int>(r.Order, 1, 6) : 1;
        std::vector<int> targets = {w, B};
        for (int g = 1; g < P; ++g) {
            const int m = r.Nodes[size_t(2 + g)];
            if (m < 1 || m > s_.Counters.NN) {
                // Without its internal nodes the bar takes its load at the ends.
                P = 1;
                targets.resize(2);
                NotAttached(n);
                break;
            }
            targets.push_back(m);
        }
        const SegmentLoad seg =
            OneSegment(lr_, line_, 0, n, s_.Mesh(w).Coordinates, s_.Mesh(B).Coordinates, P);
        const auto scheme = lr_.Scheme(n);
        if (scheme) {
            for (const auto& v : seg.Add)
                lr_.Add(targets[size_t(v.Slot)], *scheme, v.C, v.V);
            for (const auto& v : seg.Set)
                lr_.Set(targets[size_t(v.Slot)], *scheme, v.C, v.V);
        }
        if (seg.Status) NotAttached(n);
    }

    // A segment whose ends are not both nodes: each end value goes to the
    // node at that end or to the nodes of the element under it.
    void Relocate(int n, const TPoint3D& a, const TPoint3D& b) {
        const RegisterEntry& e = s_.Register.Entry(n);
        if (e.Group != 3) return NotAttached(n);
        const SegmentLoad seg = OneSegment(lr_, line_, 0, n, a, b, 1);
        const auto scheme = lr_.Scheme(n);
        if (seg.Status || !scheme) return NotAttached(n);
        lr_.Warn(
            RelocatedOnLine, n, line_,
            QStringLiteral("OSTRZEŻENIE: Obciążenie ciągłe %1 rozłożono na węzły elementowe")
                .arg(lr_.Name(n)),
            QStringLiteral("WARNING: Pressure load %1 was relocated to element nodes ").arg(lr_.Name(n)));
        const TPoint3D ends[2] = {a, b};
        for (int k = 0; k < 2; ++k) {
            std::vector<NodalShare> shares;
            if (const int node = lr_.NodeAt(ends[k])) {
                shares.push_back({node, 1.0});
            } else {
                float offset;
                if (const int el = lr_.FindElement(ends[k], 0, offset)) shares = lr_.SharesAt(el, ends[k]);
            }
            if (shares.empty()) {
                Skipped(n);
                continue;
            }
            for (const auto& v : seg.Add)
                if (v.Slot == k)
                    for (const NodalShare& sh : shares)
                        lr_.Add(sh.Node, *scheme, v.C, v.V * sh.Weight);
            for (const auto& v : seg.Set)
                if (v.Slot == k)
                    for (const NodalShare& sh : shares)
                        lr_.Set(sh.Node, *scheme, v.C, seg.At ? seg.At(s_.Mesh(sh.Node).Coordinates) : v.V);
        }
    }

  private:
    LoadRun& lr_;
    ModelStore& s_;
    int line_;
};

} // namespace

int NodalLoadGenerators::LineLoads(MeshRun& run) {
    ModelStore& s = run.Store;
    if (s.Register.Count <= 0 || s.Settings.ModelView) return 0;
    LoadRun& lr = For(run);
    const int count = std::min(s.Register.Count, RegisterSize);
    TPoint3R P;
    Pnts3D_Create(P);
    for (int i = 1; i <= s.Header.N; ++i) {
        const ModelObject& o = std::as_const(s).Obj(i);
        if (o.Kind != KindLine || o.Len(2) != 1) continue;
        int d = -1;
        LineWalk walk(lr, i);
        ForEachEntry(o.Registers, [&](int n) {
            if (n > count) return;
            const RegisterEntry& e = s.Register.Entry(n);
            const bool load = e.Group == 3 && e.Kind >= 2 && e.Kind <= 5;
            if (!load && e.Group != 4) return;
            if (d < 0) {
                d = 0;
                Punkty_Wielolinia_podzial(s, i, d, P);
            }
            if (d == 0) return walk.NotAttached(n);
            int w = lr.NodeAt(Pnts3D_Get(P, 1));
            for (int k = 2; k <= d; ++k) {
                const TPoint3D a = Pnts3D_Get(P, k - 1), b = Pnts3D_Get(P, k);
                const int B = lr.NodeAt(b, w);
                if (w >= 1 && B >= 1 && load) {
                    if (s.Mesh(B).MidsideNode) continue;
                    int bar = lr.BarBetween(w, B);
                    if (!bar) {
                        float offset;
                        bar = lr.FindElement((a + b) * 0.5f, 0, offset);
                    }
                    walk.OnBar(n, w, B, bar);
                } else if (w >= 1 && B >= 1) {
                    for (int node : {w, B})
                        s.Mesh(node).NodeRegisters = s.Mesh(node).NodeRegisters + o.Registers;
                    if (e.Kind == 3) {
                        const double half = 0.5 * OdlRec(s.Mesh(w).Coordinates, s.Mesh(B).Coordinates);
                        for (int node : {w, B})
                            if (!AddSupportSpringElement(run, node, n - 1, e.Cells[5], half, i)) lr.Fail();
                    }
                } else {
                    walk.Relocate(n, a, b);
                }
                w = B;
            }
        });
    }
    Pnts3D_Free(P);
    return lr.Status;
}

} // namespace kelta
