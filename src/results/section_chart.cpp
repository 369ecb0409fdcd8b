#include "results/section_chart.h"

#include <array>
#include <cmath>

#include "core/element_types.h"
#include "core/geometry_lines.h"
#include "core/geometry_polygons.h"
#include "core/geometry_vectors.h"
#include "core/model_store.h"
#include "core/numbers.h"
#include "results/element_values.h"
#include "results/result_points.h"
#include "results/scheme_switch.h"
#include "view/raster.h"
#include "view/view_state.h"

namespace kelta {

void SectionDirection(QPoint x1, QPoint x2, float& A, float& B) {
    if (x1.x() == x2.x()) {
        A = 0;
        B = x2.y() < x1.y() ? -1.0f : 1.0f;
        return;
    }
    const double u = std::atan(double(x1.y() - x2.y()) / double(x2.x() - x1.x()));
    const bool rightwards = x1.x() < x2.x();
    if (u >= 0) {
        A = float(rightwards ? std::cos(u) : -std::cos(u));
        B = float(rightwards ? -std::sin(u) : std::sin(u));
    } else {
        const double v = std::fabs(u);
        A = float(rightwards ? std::cos(v) : -std::cos(v));
        B = float(rightwards ? std::sin(v) : -std::sin(v));
    }
}

QString SectionLegend(int language, int scheme, const QString& name) {
    return (language == 1 ? QStringLiteral("Scheme ") : QStringLiteral("Schemat ")) + QString::number(scheme) +
           QStringLiteral(": ") + name;
}

void SectionValueRange(const ModelStore& store, const ResultViewState& state, float& minimum, float& maximum) {
    if (state.NodeMode) {
        minimum = store.Counters.NodeMinimum;
        maximum = store.Counters.NodeMaximum;
    } else {
        minimum = store.Counters.ElementMinimum;
        maximum = store.Counters.ElementMaximum;
    }
}

void Rysuj_Wykres_Pojedynczy(TDataWykres& t, int n, const DepthBuffer& buffer, float minimum, float maximum,
                             const QString& legend) {
    if (n < 1 || n > MaxChartSeries) return;
    SectionDirection(t.x1, t.x2, t.A, t.B);
    t.Numer[size_t(n)] = legend;
    t.dr = (maximum - minimum) / float(MaxLevel);
    const double L = std::hypot(double(t.x2.x() - t.x1.x()), double(t.x2.y() - t.x1.y()));
    std::vector<float>& xs = t.Data[0];
    std::vector<float>& vs = t.Data[size_t(n)];
    xs.clear();
    vs.clear();
    t.IleData = 0;
    // The first series starts the map's range; the others widen it.
    if (n == 1) t.MapFirst = t.MapLast = 0;
    // Both ends on one pixel: there is no line to walk.
    if (L < 0.5) {
        t.ll = 0;
        return;
    }
    t.oo = float(OdlRec(t.xx1, t.xx2) / L);
    t.ll = int(num::Round(L));
    xs.reserve(size_t(t.ll) + 1);
    vs.reserve(size_t(t.ll) + 1);
    const int w = buffer.Width(), h = buffer.Height();
    for (int s = 0; s <= t.ll; ++s) {
        float value = 0;
        if (buffer.Allocated() && w >= 1 && h >= 1) {
            const int px = std::clamp(int(num::Round(s * double(t.A))) + t.x1.x(), 1, w);
            const int py = std::clamp(int(num::Round(s * double(t.B))) + t.x1.y(), 1, h);
            const int level = buffer.Level(px, py);
            if (level >= 0) {
                value = float(level) * t.dr + minimum;
                const int point = s + 1;
                if (t.MapFirst == 0 || point < t.MapFirst) t.MapFirst = point;
                t.MapLast = std::max(t.MapLast, point);
            }
        }
        xs.push_back(float(s * double(t.oo)));
        vs.push_back(value);
    }
    t.IleData = int(xs.size());
}

float Odwrotne_wsp_rzedne_tarcza(const ModelSettings& s, std::span<const TPoint3D> P, int n, int flag,
                                 const TPoint3D& X) {
    if (n != 4 || P.size() < 4) return 0;
    double t = 0, step = 0.1, previous = 1e6;
    for (int i = 0; i < 100000; ++i) {
        TPoint3D a, b;
        if (flag == 1) {
            a = P[0] + (P[3] - P[0]) * t;
            b = P[1] + (P[2] - P[1]) * t;
        } else {
            a = P[0] + (P[1] - P[0]) * t;
            b = P[3] + (P[2] - P[3]) * t;
        }
        float fx, fy, fz, offset;
        const float d = Rzut_Punktu_na_Prosta(s, a, b, X, fx, fy, fz, offset);
        if (d <= s.MergePrecision) return float((t - 0.5) * 2);
        if (d > previous) step /= -10;
        t += step;
        previous = d;
    }
    return 0;
}

namespace {

// One crossed element: its two crossing points and their values.
struct CrossedPair {
    TPoint3D P, Q;
    float S = 0, R = 0;
    int Element = 0;
};

// The crossings of one element as the walk over its edges or faces finds
// them, and the start point that moves out to the farthest of them.
struct Crossings {
    const ModelSettings& Settings;
    TPoint3D& Start;
    const TPoint3D End;
    int Hits = 0;
    TPoint3D P;
    float S = 0;

    void MoveStart(const TPoint3D& x) {
        if (OdlRec(x, End) > OdlRec(Start, End)) Start = x;
    }
    // A crossing with its value; true when it completes the pair (the
    // second point, distinct from the first).
    bool Add(const TPoint3D& x, float value, CrossedPair& out) {
        if (Hits == 0) {
            P = x;
            S = value;
            MoveStart(x);
            Hits = 1;
            return false;
        }
        if (OdlRec(P, x) < Settings.MergePrecision) return false; // a corner met twice
        MoveStart(x);
        out.P = P;
        out.Q = x;
        out.S = S;
        out.R = value;
        return true;
    }
};

// Whether the element's corners all lie farther from the line than a
// corner can reach: then the line cannot cross it.
bool FarFromLine(const TPoint3D* c, int count, const TPoint3D& a, const TPoint3D& unit, double t) {
    TPoint3D centre;
    for (int i = 0; i < count; ++i)
        centre += c[i];
    centre = centre / double(count);
    double radius = 0;
    for (int i = 0; i < count; ++i)
        radius = std::max(radius, double(OdlRec(c[i], centre)));
    const TPoint3D d = centre - a;
    const TPoint3D cr = Cross(d, unit);
    return std::sqrt(Dot(cr, cr)) > radius + t;
}

constexpr std::array<std::array<int, 4>, 6> SolidFaces{{
    {1, 2, 3, 4},
    {5, 6, 7, 8},
    {1, 2, 6, 5},
    {2, 3, 7, 6},
    {3, 4, 8, 7},
    {4, 1, 5, 8},
}};

} // namespace

int Rysuj_Wykres_Pojedynczy_po_elementach(TDataWykres& t, int n, const ModelStore& store,
                                          const ResultViewState& state, const NodeAverageBuffers& averages,
                                          const QString& legend) {
    if (n < 1 || n > MaxChartSeries) return 0;
    t.Numer[size_t(n)] = legend;
    float minimum = 0, maximum = 0;
    SectionValueRange(store, state, minimum, maximum);
    t.dr = (maximum - minimum) / float(MaxLevel);
    t.IleData = 0;
    const ModelSettings& settings = store.Settings;
    const double tol = settings.MergePrecision;
    // The section line stays the line through the ends as given; only the
    // start point from which x is measured moves.
    const TPoint3D L1 = t.xx1, L2 = t.xx2;
    TPoint3D unit = L2 - L1;
    NormalizeVector(unit);
    std::vector<CrossedPair> pairs;
    for (int e = 1; e <= store.Counters.NE; ++e) {
        if (!store.HasMeshRecord(e)) continue;
        const MeshRecord& rec = store.Mesh(e);
        if (!IsElementType(rec.Type)) continue;
        const ElementTypeRow& row = ElementType(rec.Type);
        const int family = row.Family;
        if (family != 3 && family != 4) continue;
        const int corners = std::min(row.Corners, 8);
        if (family == 4 && corners != 8) continue;
        if (corners < 3) continue;
        std::array<TPoint3D, 8> c;
        std::array<int32_t, 9> nodes{};
        bool ok = true;
        for (int k = 1; k <= corners; ++k) {
            nodes[size_t(k)] = rec.Nodes[size_t(k - 1)];
            if (!store.HasMeshRecord(nodes[size_t(k)])) {
                ok = false;
                break;
            }
            c[size_t(k - 1)] = store.Mesh(nodes[size_t(k)]).Coordinates;
        }
        if (!ok || FarFromLine(c.data(), corners, L1, unit, tol)) continue;
        std::array<float, 9> v{};
        Podaj_wartosci_sil(store, state, averages, e, family, v, nodes);
        Crossings hits{settings, t.xx1, t.xx2, 0, {}, 0};
        CrossedPair pair;
        pair.Element = e;
        bool complete = false;
        if (family == 3) {
            for (int k = 0; k < corners && !complete; ++k) {
                const int a = k == 0 ? corners : k, b = k == 0 ? 1 : k + 1;
                const TPoint3D& pa = c[size_t(a - 1)];
                const TPoint3D& pb = c[size_t(b - 1)];
                TPoint3D x;
                if (!Przeciecie_Prostych_3D_w_przedziale(settings, L1, L2, pa, pb, true, x)) continue;
                const float va = v[size_t(a)], vb = v[size_t(b)];
                const float value = va + OdlRec(pa, x) * (vb - va) / std::max(OdlRec(pa, pb), 0.00001f);
                complete = hits.Add(x, value, pair);
            }
            if (!complete) continue;
            // An element whose crossing repeats a pair already found (the
            // line along an edge two elements share) is left out.
            const float xP = OdlRec(pair.P, t.xx1), xQ = OdlRec(pair.Q, t.xx1);
            auto near = [tol, xP, xQ](float x) { return std::fabs(x - xP) < tol || std::fabs(x - xQ) < tol; };
            bool repeated = false;
            for (const CrossedPair& p : pairs)
                if (near(OdlRec(p.P, t.xx1)) && near(OdlRec(p.Q, t.xx1))) {
                    repeated = true;
                    break;
                }
            if (repeated) continue;
        } else {
            for (const auto& face : SolidFaces) {
                TPoint3R quad;
                std::array<TPoint3D, 4> q;
                for (int k = 0; k < 4; ++k) {
                    q[size_t(k)] = c[size_t(face[size_t(k)] - 1)];
                    Pnts3D_Add(quad, k + 1, q[size_t(k)]);
                }
                quad.Count = 4;
                TPoint3D abc, x;
                float d = 0;
                Plaszczyzna(q[0], q[1], q[2], abc, d);
                if (!Przeciecie_Prostej_z_Plaszczyzna(L1, L2, abc, d, x)) continue;
                if (!If_wewnatrz_Wielokata_3D(settings, quad, 4, x)) continue;
                const float xi = Odwrotne_wsp_rzedne_tarcza(settings, q, 4, 0, x);
                const float eta = Odwrotne_wsp_rzedne_tarcza(settings, q, 4, 1, x);
                const float f1 = v[size_t(face[0])], f2 = v[size_t(face[1])], f3 = v[size_t(face[2])],
                            f4 = v[size_t(face[3])];
                const float value = ((1 - xi) * (1 - eta) * f1 + (1 + xi) * (1 - eta) * f2 +
                                     (1 + xi) * (1 + eta) * f3 + (1 - xi) * (1 + eta) * f4) /
                                    4;
                if ((complete = hits.Add(x, value, pair))) break;
            }
            if (!complete) continue;
        }
        pairs.push_back(pair);
    }
    // Every x is measured from the final start point, so that two elements
    // meeting at a crossing meet at one x.
    std::vector<float>& xs = t.Data[0];
    std::vector<float>& vs = t.Data[size_t(n)];
    xs.assign(pairs.size() * 2, 0);
    vs.assign(pairs.size() * 2, 0);
    t.NumEl.assign(pairs.size() * 2 + 1, 0);
    for (size_t k = 0; k < pairs.size(); ++k) {
        xs[2 * k] = OdlRec(pairs[k].P, t.xx1);
        xs[2 * k + 1] = OdlRec(pairs[k].Q, t.xx1);
        vs[2 * k] = pairs[k].S;
        vs[2 * k + 1] = pairs[k].R;
        t.NumEl[2 * k + 1] = t.NumEl[2 * k + 2] = pairs[k].Element;
    }
    t.IleData = int(xs.size());
    return int(pairs.size());
}

void ReprojectSectionLine(TDataWykres& t, const ViewState& view) {
    QPoint a = t.x1, b = t.x2;
    if (!view.XYZ(t.xx1, a) || !view.XYZ(t.xx2, b)) return;
    t.x1 = a;
    t.x2 = b;
    t.ll = int(num::Round(std::hypot(double(b.y() - a.y()), double(b.x() - a.x()))));
    if (t.ll == 0) return; // nothing to walk: the rest of the line stays
    t.oo = OdlRec(t.xx2, t.xx1) / float(t.ll);
    SectionDirection(a, b, t.A, t.B);
}

SectionSymbolPlace SectionSymbolAt(QPoint x1, QPoint x2, int w, int h) {
    double u = 1.5707964;
    if (x1.x() != x2.x()) u = std::atan(double(x1.y() - x2.y()) / std::fabs(double(x2.x() - x1.x())));
    SectionSymbolPlace p;
    p.Orientation = int(num::Round(u * 572.9577951));
    const double a = std::sin(2 * u) * h / 2, b = w / 2.0;
    p.ShiftLeft = int(num::Round(std::sqrt(a * a + b * b)));
    p.ShiftUp = int(num::Round(h / 2.0 * std::cos(2 * u)));
    return p;
}

} // namespace kelta
